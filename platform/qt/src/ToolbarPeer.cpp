// A toolbar: separators and buttons with their states and drop-down arrows.
#include "PaintedPeer.h"

#include "qtpresenter/Peers.h"

namespace qtpresenter
{

void ToolbarPeer::Paint(QPainter& p, const RECT& client)
{
    p.fillRect(ToQt(client), widget_->palette().window());
    const int n = static_cast<int>(SendMessageA(hwnd_, TB_BUTTONCOUNT, 0, 0));
    const auto exStyle = static_cast<DWORD>(SendMessageA(hwnd_, TB_GETEXTENDEDSTYLE, 0, 0));
    for (int i = 0; i < n; ++i)
    {
        TBBUTTON b{};
        RECT r{};
        if (!SendMessageA(hwnd_, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b)) ||
            !SendMessageA(hwnd_, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)))
            continue;
        const QRect at = ToQt(r);
        if (b.fsStyle & BTNS_SEP)
        {
            auto o = Option<QStyleOption>(at);
            Style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &o, &p, widget_);
            continue;
        }
        char text[256] = {};
        SendMessageA(hwnd_, TB_GETBUTTONTEXTA, static_cast<WPARAM>(b.idCommand), reinterpret_cast<LPARAM>(text));
        auto o = Option<QStyleOptionToolButton>(at);
        o.text = PlainLabel(text);
        o.toolButtonStyle = Qt::ToolButtonTextOnly;
        o.subControls = QStyle::SC_ToolButton;
        if (!(b.fsState & TBSTATE_ENABLED))
            o.state &= ~QStyle::State_Enabled;
        if (b.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED))
            o.state |= QStyle::State_On | QStyle::State_Sunken;
        o.state |= QStyle::State_AutoRaise | QStyle::State_Raised;
        // A drop-down shows its arrow at the right: a part of its own
        // behind a line when the strip draws split arrows (the model
        // made the button that much wider), inside the button for a
        // whole drop-down. A plain BTNS_DROPDOWN without split arrows
        // shows none, as at home.
        const bool split = (b.fsStyle & BTNS_DROPDOWN) != 0 && (exStyle & TBSTYLE_EX_DRAWDDARROWS) != 0;
        const bool whole = !split && (b.fsStyle & BTNS_WHOLEDROPDOWN) != 0;
        if (!split && !whole)
        {
            Style()->drawComplexControl(QStyle::CC_ToolButton, &o, &p, widget_);
            continue;
        }
        constexpr int kArrowWidth = 14;
        const QRect arrow(at.right() - kArrowWidth + 1, at.top(), kArrowWidth, at.height());
        const QString label = o.text;
        o.text.clear();
        Style()->drawComplexControl(QStyle::CC_ToolButton, &o, &p, widget_);
        o.rect = at.adjusted(0, 0, -kArrowWidth, 0);
        o.text = label;
        Style()->drawControl(QStyle::CE_ToolButtonLabel, &o, &p, widget_);
        if (split)
        {
            p.setPen(widget_->palette().color(QPalette::Mid));
            p.drawLine(arrow.topLeft() + QPoint(0, 3), arrow.bottomLeft() - QPoint(0, 3));
        }
        auto a = Option<QStyleOption>(arrow.adjusted(3, 0, -3, 0));
        a.state = o.state; // greyed with a disabled button
        Style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &a, &p, widget_);
    }
}

} // namespace qtpresenter
