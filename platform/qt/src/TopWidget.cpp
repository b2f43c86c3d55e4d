#include "TopWidget.h"

#include "Host.h"

namespace qtpresenter
{

TopWidget::TopWidget(HWND hwnd, QWidget* owner)
    : QWidget(owner, owner != nullptr ? Qt::Dialog : Qt::Window), hwnd_(hwnd)
{
    client_ = new QWidget(this);
}

void TopWidget::SetBar(QMenuBar* bar)
{
    // The old bar may have a menu open (the refresh came from its
    // owner's WM_INITMENUPOPUP): it goes when Qt's loop turns.
    if (bar_ != nullptr)
    {
        bar_->hide();
        bar_->setParent(nullptr);
        bar_->deleteLater();
    }
    bar_ = bar;
    Lay();
}

void TopWidget::resizeEvent(QResizeEvent* e)
{
    Lay();
    // A person resized the window: the model's window takes the size,
    // with its own non-client area around the new client area.
    // Only for the Qt thread's own windows: the model would run
    // another thread's window procedure here.
    if (e->spontaneous() && !Host::Instance()->Syncing() &&
        GetWindowThreadProcessId(hwnd_, nullptr) == static_cast<DWORD>(GetCurrentThreadId()))
    {
        RECT wr{}, cr{};
        GetWindowRect(hwnd_, &wr);
        GetClientRect(hwnd_, &cr);
        const int ncx = (wr.right - wr.left) - (cr.right - cr.left);
        const int ncy = (wr.bottom - wr.top) - (cr.bottom - cr.top);
        // The scroll bars' strips are the model's non-client area too.
        SetWindowPos(hwnd_, nullptr, 0, 0, width() - VerticalStrip() + ncx,
                     height() - BarHeight() - HorizontalStrip() + ncy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TopWidget::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    // The window manager moved the window: the model's window moves as
    // well, or the next placing (after a resize) would put it back.
    if (e->spontaneous() && !Host::Instance()->Syncing() &&
        GetWindowThreadProcessId(hwnd_, nullptr) == static_cast<DWORD>(GetCurrentThreadId()))
    {
        RECT wr{};
        GetWindowRect(hwnd_, &wr);
        POINT origin{0, 0};
        ClientToScreen(hwnd_, &origin);
        const int dx = geometry().x() - origin.x;
        const int dy = geometry().y() + BarHeight() - origin.y;
        if (dx != 0 || dy != 0)
            SetWindowPos(hwnd_, nullptr, wr.left + dx, wr.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TopWidget::closeEvent(QCloseEvent* e)
{
    // Closing is the model's to decide (WM_CLOSE may refuse).
    e->ignore();
    PostMessageA(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

int TopWidget::VerticalStrip() const
{
    return (GetWindowLongA(hwnd_, GWL_STYLE) & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
}

int TopWidget::HorizontalStrip() const
{
    return (GetWindowLongA(hwnd_, GWL_STYLE) & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
}

void TopWidget::ShowScrollBars()
{
    const int strips[] = {VerticalStrip(), HorizontalStrip()};
    QPointer<QScrollBar>* bars[] = {&vert_, &horz_};
    for (int i = 0; i < 2; ++i)
    {
        QPointer<QScrollBar>& bar = *bars[i];
        if (strips[i] == 0)
        {
            if (bar != nullptr)
                bar->hide();
            continue;
        }
        if (bar == nullptr)
        {
            bar = new QScrollBar(i == 0 ? Qt::Vertical : Qt::Horizontal, this);
            bar->setSingleStep(20);
            ForwardScrollBar(bar, hwnd_, i == 0 ? WM_VSCROLL : WM_HSCROLL);
        }
        ShowModelBar(bar, hwnd_, i == 0 ? SB_VERT : SB_HORZ);
        bar->show();
    }
    if (strips[0] != 0 && strips[1] != 0)
    {
        if (corner_ == nullptr)
        {
            corner_ = new QWidget(this);
            corner_->setAutoFillBackground(true);
        }
        corner_->show();
    }
    else if (corner_ != nullptr)
        corner_->hide();
    Lay();
}

void TopWidget::Lay()
{
    const int bar = BarHeight();
    const int v = VerticalStrip(), h = HorizontalStrip();
    if (bar_ != nullptr)
        bar_->setGeometry(0, 0, width(), bar);
    client_->setGeometry(0, bar, width() - v, height() - bar - h);
    if (vert_ != nullptr && v != 0)
        vert_->setGeometry(width() - v, bar, v, height() - bar - h);
    if (horz_ != nullptr && h != 0)
        horz_->setGeometry(0, height() - h, width() - v, h);
    if (corner_ != nullptr && v != 0 && h != 0)
        corner_->setGeometry(width() - v, height() - h, v, h);
}

} // namespace qtpresenter
