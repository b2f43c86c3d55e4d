// An up-down control: its two arrow buttons.
#include "PaintedPeer.h"

namespace qtpresenter
{

// Splits the control into two halves, side by side with UDS_HORZ and otherwise one above the
// other, and draws a button bevel with an arrow on it in each. The first half gets the left or up
// arrow, the second the right or down one.
void UpDownPeer::Paint(QPainter& p, const RECT& client)
{
    const QRect all = ToQt(client);
    const bool horizontal = (StyleOf(hwnd_) & UDS_HORZ) != 0;
    const QRect first = horizontal ? QRect(all.left(), all.top(), all.width() / 2, all.height())
                                   : QRect(all.left(), all.top(), all.width(), all.height() / 2);
    // The second half takes what the division left over: a width of 17 gives 8 and 9, so no pixel
    // column stays unpainted.
    const QRect second = horizontal ? QRect(first.right() + 1, all.top(), all.width() - first.width(), all.height())
                                    : QRect(all.left(), first.bottom() + 1, all.width(), all.height() - first.height());
    const QStyle::PrimitiveElement arrows[2] = {
        horizontal ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowUp,
        horizontal ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowDown};
    const QRect parts[2] = {first, second};
    for (int i = 0; i < 2; ++i)
    {
        auto b = Option<QStyleOptionButton>(parts[i]);
        Style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &b, &p, widget_);
        auto a = Option<QStyleOption>(parts[i].adjusted(2, 2, -2, -2));
        Style()->drawPrimitive(arrows[i], &a, &p, widget_);
    }
}

} // namespace qtpresenter
