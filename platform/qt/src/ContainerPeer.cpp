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
    // A window that scrolls its children (WS_VSCROLL) takes the wheel.
    bool TakesWheel() const override { return (StyleOf(hwnd_) & WS_VSCROLL) != 0; }

private:
    // The window's own vertical scroll bar, in the strip the model keeps for
    // it right of the client area; a person's moves go to the model as
    // WM_VSCROLL, and the bar shows where the model says it stands.
    void ShowScrollBar()
    {
        if (frame_ == nullptr)
            return;
        if (!(StyleOf(hwnd_) & WS_VSCROLL))
        {
            if (bar_ != nullptr)
                bar_->hide();
            return;
        }
        if (bar_ == nullptr)
        {
            bar_ = new QScrollBar(Qt::Vertical, frame_);
            ForwardScrollBar(bar_, hwnd_, WM_VSCROLL);
        }
        RECT client{};
        GetClientRect(hwnd_, &client);
        const QPoint offset = ClientOffset(hwnd_);
        bar_->setGeometry(offset.x() + client.right, offset.y(), GetSystemMetrics(SM_CXVSCROLL), client.bottom);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(hwnd_, SB_VERT, &si);
        const QSignalBlocker quiet(bar_);
        bar_->setRange(si.nMin, std::max(si.nMin, si.nMax - static_cast<int>(si.nPage) + 1));
        bar_->setPageStep(static_cast<int>(std::max<UINT>(1, si.nPage)));
        bar_->setSingleStep(20);
        if (!bar_->isSliderDown())
            bar_->setValue(si.nPos);
        bar_->show();
        bar_->raise();
    }

    QPointer<QFrame> frame_;
    QPointer<QScrollBar> bar_;
};

} // namespace

std::unique_ptr<Peer> MakeContainerPeer(HWND hwnd, Kind kind)
{
    return std::make_unique<ContainerPeer>(hwnd, kind);
}

} // namespace qtpresenter
