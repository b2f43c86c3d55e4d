// A tree view: expand boxes, check boxes, pictures and labels of the
// visible items where the model places them.
#include "PaintedPeer.h"

#include <algorithm>

#include "qtpresenter/Peers.h"

namespace qtpresenter
{

void TreePeer::Paint(QPainter& p, const RECT& client)
{
    const QPalette& pal = widget_->palette();
    p.fillRect(ToQt(client), pal.base());
    const DWORD style = StyleOf(hwnd_);
    const int indent = std::max(1, static_cast<int>(TreeView_GetIndent(hwnd_)));
    HTREEITEM caret = TreeView_GetSelection(hwnd_);
    // The pictures of the normal image list, left of each label where
    // the model keeps their room.
    HIMAGELIST images = TreeView_GetImageList(hwnd_, TVSIL_NORMAL);
    int iconW = 0, iconH = 0;
    if (images != nullptr)
        ImageList_GetIconSize(images, &iconW, &iconH);
    for (HTREEITEM item = TreeView_GetFirstVisible(hwnd_); item != nullptr; item = TreeView_GetNextVisible(hwnd_, item))
    {
        RECT r{};
        if (!TreeView_GetItemRect(hwnd_, item, &r, TRUE))
            continue;
        if (r.top >= client.bottom)
            break;
        char text[512] = {};
        TVITEMA tv{};
        tv.mask = TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        tv.hItem = item;
        tv.pszText = text;
        tv.cchTextMax = sizeof text;
        tv.stateMask = 0xFFFF;
        TreeView_GetItem(hwnd_, &tv);
        const QRect label = ToQt(r);
        const bool selected = item == caret || (tv.state & TVIS_SELECTED);
        // The expand box left of the text, where the model hit-tests it.
        const bool root = TreeView_GetParent(hwnd_, item) == nullptr;
        if ((style & TVS_HASBUTTONS) && tv.cChildren != 0 && (!root || (style & TVS_LINESATROOT)))
        {
            auto o = Option<QStyleOption>(QRect(label.left() - iconW - indent, label.top(), indent, label.height()));
            o.state |= QStyle::State_Children;
            if (tv.state & TVIS_EXPANDED)
                o.state |= QStyle::State_Open;
            Style()->drawPrimitive(QStyle::PE_IndicatorBranch, &o, &p, widget_);
        }
        if ((style & TVS_CHECKBOXES) != 0)
        {
            auto o =
                Option<QStyleOptionButton>(QRect(label.left() - 16, label.top() + (label.height() - 13) / 2, 13, 13));
            const UINT check = (tv.state & TVIS_STATEIMAGEMASK) >> 12;
            o.state |= check == 2 ? QStyle::State_On : QStyle::State_Off;
            Style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &p, widget_);
        }
        if (images != nullptr)
        {
            const int index = selected ? tv.iSelectedImage : tv.iImage;
            IMAGEINFO info{};
            if (index >= 0 && ImageList_GetImageInfo(images, index, &info))
            {
                const QImage picture = BitmapImage(info.hbmImage).copy(ToQt(info.rcImage));
                p.drawImage(QPoint(label.left() - iconW, label.top() + (label.height() - iconH) / 2), picture);
            }
        }
        // The model measures a label in its own fixed metrics; the font
        // on screen may be wider, and a label is never cut for that.
        const QString shown = FromAnsi(text);
        QRect room = label;
        room.setWidth(std::max(label.width(), p.fontMetrics().horizontalAdvance(shown) + 4));
        if (selected)
            p.fillRect(room, pal.highlight());
        p.setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        p.drawText(room.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }
}

} // namespace qtpresenter
