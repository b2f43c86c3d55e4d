// A date-time picker: the date or time as text in a combo-box field, or
// beside an up-down.
#include "PaintedPeer.h"

#include <cstdio>

#include "qtpresenter/Peers.h"

namespace qtpresenter
{

void DateTimePeer::Paint(QPainter& p, const RECT& client)
{
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    const QRect all = ToQt(client);
    auto o = Option<QStyleOptionComboBox>(all);
    o.editable = true;
    o.frame = false;
    SYSTEMTIME st{};
    const DWORD got = DateTime_GetSystemtime(hwnd_, &st);
    const DWORD style = StyleOf(hwnd_);
    std::string text = TextOf(hwnd_);
    if (text.empty() && got == GDT_VALID)
    {
        char buffer[64];
        if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
            std::snprintf(buffer, sizeof buffer, "%u:%02u:%02u", st.wHour, st.wMinute, st.wSecond);
        else
            std::snprintf(buffer, sizeof buffer, "%02u.%02u.%04u", st.wDay, st.wMonth, st.wYear);
        text = buffer;
    }
    // The picker asks its parent for its colours as an edit field does.
    const CtlColors colors = AskColors(hwnd_, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    p.fillRect(all, widget_->palette().base());
    if (!(style & DTS_UPDOWN))
        Style()->drawComplexControl(QStyle::CC_ComboBox, &o, &p, widget_);
    if (colors.back.isValid())
    {
        // The field on the parent's brush, the drop-down button kept.
        const int button = (style & DTS_UPDOWN) ? 0 : 20;
        p.fillRect(all.adjusted(2, 2, -2 - button, -2), colors.back);
    }
    p.setPen(colors.text.isValid() ? colors.text
                                   : widget_->palette().color(enabled ? QPalette::Text : QPalette::PlaceholderText));
    p.drawText(all.adjusted(4, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft, FromAnsi(text));
}

} // namespace qtpresenter
