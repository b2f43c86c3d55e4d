// A tab control: the page frame and each tab at the model's rectangle. A
// one-line strip too wide for the control shows the model's up-down at its
// right end (a child window with a peer of its own, over this one): the
// tabs are drawn up to it and no further, as far as the model shows them.
#include "PaintedPeer.h"

#include <algorithm>

#include "qtpresenter/Peers.h"

namespace qtpresenter
{

void TabPeer::Paint(QPainter& p, const RECT& client)
{
    const int n = TabCtrl_GetItemCount(hwnd_);
    const int current = TabCtrl_GetCurSel(hwnd_);
    // The page area below the row of tabs.
    int rowBottom = 0;
    for (int i = 0; i < n; ++i)
    {
        RECT r{};
        if (TabCtrl_GetItemRect(hwnd_, i, &r))
            rowBottom = std::max(rowBottom, static_cast<int>(r.bottom));
    }
    auto frame = Option<QStyleOptionTabWidgetFrame>(ToQt(client).adjusted(0, rowBottom, 0, 0));
    Style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, widget_);
    QRect strip = ToQt(client);
    for (HWND c = GetWindow(hwnd_, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        if (IsWindowVisible(c) && ClassOf(c) == UPDOWN_CLASSA)
        {
            RECT arrows{};
            GetWindowRect(c, &arrows);
            POINT left{arrows.left, arrows.top};
            ScreenToClient(hwnd_, &left);
            strip.setRight(std::min(strip.right(), static_cast<int>(left.x) - 1));
        }
    for (int i = 0; i < n; ++i)
    {
        RECT r{};
        if (!TabCtrl_GetItemRect(hwnd_, i, &r) || r.right <= strip.left() || r.left > strip.right())
            continue;
        const std::string text = TabItemText(hwnd_, i);
        // The current tab stands out over the frame, as at home.
        auto o = Option<QStyleOptionTab>(ToQt(r).adjusted(0, i == current ? -2 : 0, 0, i == current ? 1 : 0));
        o.shape = QTabBar::RoundedNorth;
        o.position = n == 1       ? QStyleOptionTab::OnlyOneTab
                     : i == 0     ? QStyleOptionTab::Beginning
                     : i == n - 1 ? QStyleOptionTab::End
                                  : QStyleOptionTab::Middle;
        if (i == current)
            o.state |= QStyle::State_Selected;
        else
            o.state &= ~QStyle::State_Selected;
        // Some styles draw a current tab's shape on down into the page;
        // here the page is the model's and a tab stays in its own room.
        p.save();
        p.setClipRect(o.rect.intersected(strip));
        Style()->drawControl(QStyle::CE_TabBarTabShape, &o, &p, widget_);
        // The label in the model's own rectangle, whatever padding the
        // style would give it.
        p.setPen(widget_->palette().color(QPalette::WindowText));
        p.drawText(ToQt(r), Qt::AlignCenter | Qt::TextShowMnemonic, FromAnsi(text));
        p.restore();
    }
}

} // namespace qtpresenter
