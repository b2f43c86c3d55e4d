// The peer of a child window whose class has no peer of its own.
#include "Peers.h"

#include <algorithm>

#include "Host.h"

namespace qtpresenter
{
namespace
{

// A child window of a class without a peer of its own: a plain area that
// shows its children, framed as its style says.
class ContainerPeer : public Peer
{
public:
    using Peer::Peer;
    void Build(QWidget* parent) override
    {
        frame_ = new QFrame(parent);
        Adopt(frame_);
    }
    void Refresh() override
    {
        const DWORD ex = ExStyleOf(hwnd_);
        if (ex & WS_EX_CLIENTEDGE)
            frame_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        else if ((StyleOf(hwnd_) & WS_BORDER) || (ex & WS_EX_STATICEDGE))
            frame_->setFrameStyle(QFrame::Box | QFrame::Plain);
        else
            frame_->setFrameStyle(QFrame::NoFrame);
        // A dialog, or a container of a class library that paints itself
        // in a colour of its own (a panel), answers WM_CTLCOLORDLG for
        // itself; others answer the system's face, the platform look.
        ApplyColors(frame_, AskColors(hwnd_, WM_CTLCOLORDLG), QPalette::Window);
        ShowScrollBar();
    }
    void Place() override
    {
        Peer::Place();
        ShowScrollBar();
    }
    // The bars lie in the strips beside the client area, above the
    // children that reach under them (a scroll box scrolled across).
    void ChildrenStacked() override
    {
        for (QWidget* w : {static_cast<QWidget*>(vert_.data()), static_cast<QWidget*>(horz_.data()), corner_.data()})
            if (w != nullptr)
                w->raise();
    }

private:
    // The window's own scroll bars, in the strips the model keeps for them
    // right of and below the client area; a person's moves go to the model
    // as WM_VSCROLL and WM_HSCROLL, and each bar shows where the model says
    // it stands.
    void ShowScrollBar()
    {
        if (frame_ == nullptr)
            return;
        const DWORD style = StyleOf(hwnd_);
        RECT client{};
        GetClientRect(hwnd_, &client);
        const QPoint offset = ClientOffset(hwnd_);
        ShowBar(vert_, Qt::Vertical, (style & WS_VSCROLL) != 0, SB_VERT,
                QRect(offset.x() + client.right, offset.y(), GetSystemMetrics(SM_CXVSCROLL), client.bottom));
        ShowBar(horz_, Qt::Horizontal, (style & WS_HSCROLL) != 0, SB_HORZ,
                QRect(offset.x(), offset.y() + client.bottom, client.right, GetSystemMetrics(SM_CYHSCROLL)));
        // The corner between two bars, in the face colour.
        if ((style & WS_VSCROLL) && (style & WS_HSCROLL))
        {
            if (corner_ == nullptr)
            {
                corner_ = new QWidget(frame_);
                corner_->setAutoFillBackground(true);
            }
            corner_->setGeometry(offset.x() + client.right, offset.y() + client.bottom, GetSystemMetrics(SM_CXVSCROLL),
                                 GetSystemMetrics(SM_CYHSCROLL));
            corner_->show();
            corner_->raise();
        }
        else if (corner_ != nullptr)
            corner_->hide();
        // A bar shown or hidden moves the client area's edge.
        ClipChildren();
    }

    void ShowBar(QPointer<QScrollBar>& bar, Qt::Orientation orientation, bool shown, int which, const QRect& place)
    {
        if (!shown)
        {
            if (bar != nullptr)
                bar->hide();
            return;
        }
        if (bar == nullptr)
        {
            bar = new QScrollBar(orientation, frame_);
            bar->setSingleStep(20);
            ForwardScrollBar(bar, hwnd_, which == SB_VERT ? WM_VSCROLL : WM_HSCROLL);
        }
        bar->setGeometry(place);
        ShowModelBar(bar, hwnd_, which);
        bar->show();
        bar->raise();
    }

    QPointer<QFrame> frame_;
    QPointer<QScrollBar> vert_;
    QPointer<QScrollBar> horz_;
    QPointer<QWidget> corner_;
};

} // namespace

std::unique_ptr<Peer> MakeContainerPeer(HWND hwnd, Kind kind)
{
    return std::make_unique<ContainerPeer>(hwnd, kind);
}

} // namespace qtpresenter
