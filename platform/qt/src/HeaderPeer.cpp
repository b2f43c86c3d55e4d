// A header control: each item at the model's rectangle with its text,
// alignment and sort mark.
#include "PaintedPeer.h"

#include "qtpresenter/Peers.h"

namespace qtpresenter
{

void HeaderPeer::Paint(QPainter& p, const RECT& client)
{
    // The empty area covers the whole client first, so the items drawn later lie over it and any
    // strip they leave uncovered still looks like a header.
    auto empty = Option<QStyleOptionHeader>(ToQt(client));
    Style()->drawControl(QStyle::CE_HeaderEmptyArea, &empty, &p, widget_);
    const int n = Header_GetItemCount(hwnd_);
    for (int i = 0; i < n; ++i)
    {
        RECT r{};
        if (!Header_GetItemRect(hwnd_, i, &r))
            continue;
        HDITEMA item{};
        // The call must come before the alignment and sort mark, which read item.fmt.
        const std::string text = HeaderItemText(hwnd_, i, item);
        auto o = Option<QStyleOptionHeader>(ToQt(r));
        o.text = FromAnsi(text);
        o.section = i;
        // HDF_LEFT is zero and cannot be tested as a bit, so left is the fallback.
        o.textAlignment = (item.fmt & HDF_RIGHT)    ? Qt::AlignRight | Qt::AlignVCenter
                          : (item.fmt & HDF_CENTER) ? Qt::AlignCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter;
        // The names cross on purpose: Qt's own header view marks ascending order with SortDown,
        // and HDF_SORTUP is the usual mark for ascending.
        o.sortIndicator = (item.fmt & HDF_SORTUP)     ? QStyleOptionHeader::SortDown
                          : (item.fmt & HDF_SORTDOWN) ? QStyleOptionHeader::SortUp
                                                      : QStyleOptionHeader::None;
        Style()->drawControl(QStyle::CE_Header, &o, &p, widget_);
    }
}

} // namespace qtpresenter
