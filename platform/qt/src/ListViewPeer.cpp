// A list view: the rows on screen with their cells, check boxes and grid
// lines where the model places them.
#include "PaintedPeer.h"

#include <algorithm>

#include "qtpresenter/Peers.h"

namespace qtpresenter
{

// Paints the list view from what the control answers at that moment, keeping nothing between
// calls. It settles colours and the view mode first, then walks the rows from the top index down:
// selection fill, cells left to right, then the row's bottom grid line. Every rectangle is asked
// of the control, so what is drawn lies where the control hit-tests.
void ListViewPeer::Paint(QPainter& p, const RECT& client)
{
    QPalette pal = widget_->palette();
    const COLORREF back = ListView_GetBkColor(hwnd_);
    const COLORREF fore = ListView_GetTextColor(hwnd_);
    // CLR_NONE and CLR_DEFAULT are markers rather than colours, so the palette's base stands in
    // for them.
    p.fillRect(ToQt(client), back != CLR_NONE && back != CLR_DEFAULT ? QBrush(ColorOf(back)) : pal.base());
    const QColor text = fore != CLR_DEFAULT && fore != CLR_NONE ? ColorOf(fore) : pal.color(QPalette::Text);
    const DWORD ex = ListView_GetExtendedListViewStyle(hwnd_);
    const int count = ListView_GetItemCount(hwnd_);
    HWND header = ListView_GetHeader(hwnd_);
    const int columns = header != nullptr ? Header_GetItemCount(header) : 0;
    const int report = (StyleOf(hwnd_) & LVS_TYPEMASK) == LVS_REPORT;
    const int top = ListView_GetTopIndex(hwnd_);
    // The count per page covers whole rows only; the extra one is the row cut off at the bottom
    // edge.
    const int page = ListView_GetCountPerPage(hwnd_) + 1;
    for (int i = std::max(0, top); i < count && i < top + page; ++i)
    {
        RECT bounds{};
        if (!ListView_GetItemRect(hwnd_, i, &bounds, LVIR_BOUNDS))
            continue;
        const QRect row = ToQt(bounds);
        if (row.top() >= client.bottom)
            break;
        const UINT state = ListView_GetItemState(hwnd_, i, LVIS_SELECTED | LVIS_STATEIMAGEMASK);
        const bool selected = (state & LVIS_SELECTED) != 0;
        if (selected)
            p.fillRect(row, pal.highlight());
        // Only report view has subitems; with no header columns the item's label is still drawn.
        const int shown = report ? std::max(columns, 1) : 1;
        for (int c = 0; c < shown; ++c)
        {
            RECT cell{};
            if (c == 0)
                ListView_GetItemRect(hwnd_, i, &cell, LVIR_LABEL);
            else if (!ListView_GetSubItemRect(hwnd_, i, c, LVIR_BOUNDS, &cell))
                continue;
            char buffer[512] = {};
            ListView_GetItemText(hwnd_, i, c, buffer, sizeof buffer);
            QRect r = ToQt(cell);
            if (c == 0 && (ex & LVS_EX_CHECKBOXES))
            {
                auto o = Option<QStyleOptionButton>(QRect(row.left() + 2, row.top() + (row.height() - 13) / 2, 13, 13));
                // The state image index sits in bits 12 to 15, and index 2 is checked: 0x2000 >>
                // 12 = 2 draws on, 0x1000 gives 1 and draws off.
                o.state |= ((state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? QStyle::State_On : QStyle::State_Off;
                Style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &p, widget_);
            }
            LVCOLUMNA col{};
            col.mask = LVCF_FMT;
            ListView_GetColumn(hwnd_, c, &col);
            const Qt::Alignment align = (col.fmt & LVCFMT_RIGHT)    ? Qt::AlignRight
                                        : (col.fmt & LVCFMT_CENTER) ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
            // Set anew for each cell, because the grid line below leaves its own pen in the
            // painter.
            p.setPen(selected ? pal.color(QPalette::HighlightedText) : text);
            // Three pixels stay free on each side, so a 100 px cell elides its text at 94.
            p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | align,
                       p.fontMetrics().elidedText(FromAnsi(buffer), Qt::ElideRight, std::max(0, r.width() - 6)));
            if (ex & LVS_EX_GRIDLINES)
            {
                p.setPen(pal.color(QPalette::Midlight));
                p.drawLine(r.topRight(), r.bottomRight());
            }
        }
        if (ex & LVS_EX_GRIDLINES)
        {
            p.setPen(pal.color(QPalette::Midlight));
            p.drawLine(row.bottomLeft(), row.bottomRight());
        }
    }
}

} // namespace qtpresenter
