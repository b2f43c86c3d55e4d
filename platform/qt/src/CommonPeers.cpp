// The peers of the common controls and the tick control. The model knows
// where every part of these controls is (tabs, tree items, list rows,
// header items, buttons): the peers draw each part with the Qt style at the
// model's own rectangle, so a click on a part reaches the model exactly on
// the part it hit.
#include <commctrl.h>

#include <algorithm>
#include <functional>

#include "Host.h"
#include "PaintedPeer.h"
#include "Peers.h"
#include "qtpresenter/Peers.h"
#include "widgor.h"

namespace qtpresenter
{
namespace
{

// A RECT's right and bottom lie just outside it, so the differences are the width and height QRect
// wants: (10, 5, 30, 25) becomes a 20 by 20 QRect at (10, 5), whose right() is 29, not 30.
QRect ToQt(const RECT& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

std::string TabItemText(HWND tab, int index)
{
    // Zeroed, so a query that writes nothing gives an empty string. The control gets the buffer
    // size and longer labels are cut to fit.
    char text[256] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    TabCtrl_GetItem(tab, index, &item);
    return text;
}

// Returns the text and leaves the format flags in item for the caller, which needs them for
// alignment and the sort arrow.
std::string HeaderItemText(HWND header, int index, HDITEMA& item)
{
    char text[256] = {};
    item = HDITEMA{};
    item.mask = HDI_TEXT | HDI_FORMAT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    Header_GetItem(header, index, &item);
    // The text buffer dies with this call while item lives on in the caller, so the pointer must
    // not leave with it.
    item.pszText = nullptr;
    return text;
}

namespace
{
// ------------------------------------------------------------- progress

class ProgressPeer : public Peer
{
public:
    using Peer::Peer;
    // A real QProgressBar does the drawing here, so Refresh has to push the model's values into
    // it; the painted peers below read the model while they paint.
    void Build(QWidget* parent) override
    {
        auto* bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        Adopt(bar);
    }
    void Refresh() override
    {
        auto* bar = qobject_cast<QProgressBar*>(widget_);
        if (bar == nullptr)
            return;
        const DWORD style = StyleOf(hwnd_);
        bar->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        if (style & PBS_MARQUEE)
        {
            // Qt shows a range of 0 to 0 as a busy bar without an end, which is what a marquee is.
            // Position and colour are not read in this mode.
            bar->setRange(0, 0);
            return;
        }
        PBRANGE range{};
        SendMessageA(hwnd_, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
        // The range goes in before the value because QProgressBar ignores a value outside its
        // current range. A high end below the low one is raised to it: 50 and 20 give 50 to 50.
        bar->setRange(range.iLow, std::max(range.iLow, range.iHigh));
        bar->setValue(static_cast<int>(SendMessageA(hwnd_, PBM_GETPOS, 0, 0)));
        const auto color = static_cast<COLORREF>(SendMessageA(hwnd_, PBM_GETBARCOLOR, 0, 0));
        // Starts from the application's palette, not the bar's own, so a bar colour set earlier
        // disappears once the model goes back to CLR_DEFAULT.
        QPalette pal = QApplication::palette(bar);
        if (color != CLR_DEFAULT)
            pal.setColor(QPalette::Highlight, ColorOf(color));
        bar->setPalette(pal);
    }
    bool TakesWheel() const override { return false; }
};

// ---------------------------------------------------------------- tabs

class TabPeer : public PaintedPeer
{
public:
    using PaintedPeer::PaintedPeer;

protected:
    // Works in two passes over the tabs: the first finds where their row ends, the second draws
    // them over the page frame, which has to be down already.
    void Paint(QPainter& p) override
    {
        RECT client{};
        GetClientRect(hwnd_, &client);
        const int n = TabCtrl_GetItemCount(hwnd_);
        const int current = TabCtrl_GetCurSel(hwnd_);
        // The page area below the row of tabs.
        int rowBottom = 0;
        // The lowest bottom edge counts, so several rows of tabs push the page down together.
        // Without tabs rowBottom stays 0 and the frame fills the client area.
        for (int i = 0; i < n; ++i)
        {
            RECT r{};
            if (TabCtrl_GetItemRect(hwnd_, i, &r))
                rowBottom = std::max(rowBottom, static_cast<int>(r.bottom));
        }
        auto frame = Option<QStyleOptionTabWidgetFrame>(ToQt(client).adjusted(0, rowBottom, 0, 0));
        Style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, widget_);
        for (int i = 0; i < n; ++i)
        {
            RECT r{};
            if (!TabCtrl_GetItemRect(hwnd_, i, &r))
                continue;
            const std::string text = TabItemText(hwnd_, i);
            // The current tab stands out over the frame, as at home.
            auto o = Option<QStyleOptionTab>(ToQt(r).adjusted(0, i == current ? -2 : 0, 0, i == current ? 1 : 0));
            o.shape = QTabBar::RoundedNorth;
            // Styles shape the outer corners by position. The single tab is tested first, since
            // index 0 of 1 would otherwise count as Beginning.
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
            // The clip is the option's rectangle, which for the current tab includes the 2 pixels
            // added above and the 1 below.
            p.setClipRect(o.rect);
            Style()->drawControl(QStyle::CE_TabBarTabShape, &o, &p, widget_);
            // Takes the clip off again before the label, which is drawn with the unshifted
            // rectangle.
            p.restore();
            // The label in the model's own rectangle, whatever padding the
            // style would give it.
            p.setPen(widget_->palette().color(QPalette::WindowText));
            p.drawText(ToQt(r), Qt::AlignCenter | Qt::TextShowMnemonic, FromAnsi(text));
        }
    }
    bool TakesWheel() const override { return false; }
};

// ----------------------------------------------------------------- tree

class TreePeer : public PaintedPeer
{
public:
    using PaintedPeer::PaintedPeer;

protected:
    // Walks the items from the first visible one down and draws each row in layers: expand box,
    // check box, picture, then highlight and text.
    void Paint(QPainter& p) override
    {
        RECT client{};
        GetClientRect(hwnd_, &client);
        const QPalette& pal = widget_->palette();
        p.fillRect(ToQt(client), pal.base());
        const DWORD style = StyleOf(hwnd_);
        // At least 1, so the expand box below has a width even when the model reports no indent.
        const int indent = std::max(1, static_cast<int>(TreeView_GetIndent(hwnd_)));
        HTREEITEM caret = TreeView_GetSelection(hwnd_);
        // The pictures of the normal image list, left of each label where
        // the model keeps their room.
        HIMAGELIST images = TreeView_GetImageList(hwnd_, TVSIL_NORMAL);
        int iconW = 0, iconH = 0;
        if (images != nullptr)
            ImageList_GetIconSize(images, &iconW, &iconH);
        // The next visible item is the next one not hidden in a collapsed branch, and it may lie
        // below the window; the break on client.bottom ends the walk there.
        for (HTREEITEM item = TreeView_GetFirstVisible(hwnd_); item != nullptr;
             item = TreeView_GetNextVisible(hwnd_, item))
        {
            // TRUE asks for the rectangle of the label text alone, not the whole row. The boxes
            // and the picture are placed leftwards from it.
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
            // The mask lets the selected and expanded bits through as well as the state image
            // index in bits 12 to 15.
            tv.stateMask = 0xFFFF;
            TreeView_GetItem(hwnd_, &tv);
            const QRect label = ToQt(r);
            // The caret item counts as selected even if its state bit is not set.
            const bool selected = item == caret || (tv.state & TVIS_SELECTED);
            // The expand box left of the text, where the model hit-tests it.
            const bool root = TreeView_GetParent(hwnd_, item) == nullptr;
            // Root items get a box only with TVS_LINESATROOT; deeper ones need just
            // TVS_HASBUTTONS.
            if ((style & TVS_HASBUTTONS) && tv.cChildren != 0 && (!root || (style & TVS_LINESATROOT)))
            {
                // The box ends where the picture begins: a label at 60 with 16 pixel icons and an
                // indent of 19 puts it at x = 25, reaching up to 44. Without an image list iconW
                // is 0 and it touches the label.
                auto o =
                    Option<QStyleOption>(QRect(label.left() - iconW - indent, label.top(), indent, label.height()));
                o.state |= QStyle::State_Children;
                if (tv.state & TVIS_EXPANDED)
                    o.state |= QStyle::State_Open;
                // State_Children makes the style draw the box, and State_Open chooses its expanded
                // form.
                Style()->drawPrimitive(QStyle::PE_IndicatorBranch, &o, &p, widget_);
            }
            if ((style & TVS_CHECKBOXES) != 0)
            {
                // A 13 pixel box centred on the row's height: a 17 pixel row gives (17 - 13) / 2 =
                // 2 pixels above it.
                auto o = Option<QStyleOptionButton>(
                    QRect(label.left() - 16, label.top() + (label.height() - 13) / 2, 13, 13));
                // The check mark is kept as a one-based state image index: 0x2000 >> 12 is 2,
                // checked, and 0x1000 gives 1, unchecked. An index of 0 is drawn unchecked too.
                const UINT check = (tv.state & TVIS_STATEIMAGEMASK) >> 12;
                o.state |= check == 2 ? QStyle::State_On : QStyle::State_Off;
                Style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &p, widget_);
            }
            if (images != nullptr)
            {
                const int index = selected ? tv.iSelectedImage : tv.iImage;
                IMAGEINFO info{};
                // A negative index, as for an item whose picture is left to a callback, or a
                // failed query leaves the room empty; the label does not move.
                if (index >= 0 && ImageList_GetImageInfo(images, index, &info))
                {
                    // The list may keep many pictures in one bitmap, so this one is cut out by its
                    // rectangle.
                    const QImage picture = BitmapImage(info.hbmImage).copy(ToQt(info.rcImage));
                    p.drawImage(QPoint(label.left() - iconW, label.top() + (label.height() - iconH) / 2), picture);
                }
            }
            // The model measures a label in its own fixed metrics; the font
            // on screen may be wider, and a label is never cut for that.
            const QString shown = FromAnsi(text);
            QRect room = label;
            // The wider of the two wins: a 50 pixel label whose text needs 60 gets 60 + 4 = 64.
            // The highlight uses the same width, so it reaches behind the whole text.
            room.setWidth(std::max(label.width(), p.fontMetrics().horizontalAdvance(shown) + 4));
            if (selected)
                p.fillRect(room, pal.highlight());
            p.setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
            p.drawText(room.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, shown);
        }
    }
};

// ------------------------------------------------------------ list view

class ListViewPeer : public PaintedPeer
{
public:
    using PaintedPeer::PaintedPeer;

protected:
    // Draws the rows from the top index down to the window's end, cell by cell, with the colours
    // set on the list where there are some and the palette's otherwise.
    void Paint(QPainter& p) override
    {
        RECT client{};
        GetClientRect(hwnd_, &client);
        QPalette pal = widget_->palette();
        const COLORREF back = ListView_GetBkColor(hwnd_);
        const COLORREF fore = ListView_GetTextColor(hwnd_);
        // CLR_NONE and CLR_DEFAULT are markers, not colours, and must not reach ColorOf; the
        // palette's base stands in for them.
        p.fillRect(ToQt(client), back != CLR_NONE && back != CLR_DEFAULT ? QBrush(ColorOf(back)) : pal.base());
        const QColor text = fore != CLR_DEFAULT && fore != CLR_NONE ? ColorOf(fore) : pal.color(QPalette::Text);
        const DWORD ex = ListView_GetExtendedListViewStyle(hwnd_);
        const int count = ListView_GetItemCount(hwnd_);
        HWND header = ListView_GetHeader(hwnd_);
        const int columns = header != nullptr ? Header_GetItemCount(header) : 0;
        // The view type is a number within LVS_TYPEMASK, so it is compared whole. LVS_LIST is 3
        // and contains the report bit, so a plain bit test would take it for a report.
        const int report = (StyleOf(hwnd_) & LVS_TYPEMASK) == LVS_REPORT;
        const int top = ListView_GetTopIndex(hwnd_);
        // The count per page covers whole rows; one more takes in a row cut off at the bottom.
        // With top 10 and 8 per page, rows 10 to 18 are tried.
        const int page = ListView_GetCountPerPage(hwnd_) + 1;
        for (int i = std::max(0, top); i < count && i < top + page; ++i)
        {
            RECT bounds{};
            if (!ListView_GetItemRect(hwnd_, i, &bounds, LVIR_BOUNDS))
                continue;
            const QRect row = ToQt(bounds);
            if (row.top() >= client.bottom)
                break;
            // One query brings both the selection and the check mark, which sits in the state
            // image bits.
            const UINT state = ListView_GetItemState(hwnd_, i, LVIS_SELECTED | LVIS_STATEIMAGEMASK);
            const bool selected = (state & LVIS_SELECTED) != 0;
            if (selected)
                p.fillRect(row, pal.highlight());
            // Outside report view a row has one cell, its label. A report without columns also
            // draws one.
            const int shown = report ? std::max(columns, 1) : 1;
            for (int c = 0; c < shown; ++c)
            {
                RECT cell{};
                // Column 0 asks for its label: LVIR_BOUNDS for subitem 0 means the whole row, and
                // its text would run under the other columns.
                if (c == 0)
                    ListView_GetItemRect(hwnd_, i, &cell, LVIR_LABEL);
                else if (!ListView_GetSubItemRect(hwnd_, i, c, LVIR_BOUNDS, &cell))
                    continue;
                char buffer[512] = {};
                ListView_GetItemText(hwnd_, i, c, buffer, sizeof buffer);
                QRect r = ToQt(cell);
                if (c == 0 && (ex & LVS_EX_CHECKBOXES))
                {
                    // The box is placed from the row's left edge, not from the label's rectangle,
                    // which starts further right.
                    auto o =
                        Option<QStyleOptionButton>(QRect(row.left() + 2, row.top() + (row.height() - 13) / 2, 13, 13));
                    // State image 2 is checked, as in the tree above; 1 and 0 are drawn unchecked.
                    o.state |= ((state & LVIS_STATEIMAGEMASK) >> 12) == 2 ? QStyle::State_On : QStyle::State_Off;
                    Style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &p, widget_);
                }
                LVCOLUMNA col{};
                col.mask = LVCF_FMT;
                ListView_GetColumn(hwnd_, c, &col);
                const Qt::Alignment align = (col.fmt & LVCFMT_RIGHT)    ? Qt::AlignRight
                                            : (col.fmt & LVCFMT_CENTER) ? Qt::AlignHCenter
                                                                        : Qt::AlignLeft;
                p.setPen(selected ? pal.color(QPalette::HighlightedText) : text);
                // The text is shortened to the same width it is drawn in, 3 pixels off at either
                // side: a 100 pixel cell leaves 94. In a cell narrower than 6 the width is held at
                // 0.
                p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | align,
                           p.fontMetrics().elidedText(FromAnsi(buffer), Qt::ElideRight, std::max(0, r.width() - 6)));
                if (ex & LVS_EX_GRIDLINES)
                {
                    // This changes the pen, which is why the text pen is set anew for each cell.
                    p.setPen(pal.color(QPalette::Midlight));
                    p.drawLine(r.topRight(), r.bottomRight());
                }
            }
            if (ex & LVS_EX_GRIDLINES)
            {
                // The horizontal line comes after the cells, so the selection fill does not cover
                // it.
                p.setPen(pal.color(QPalette::Midlight));
                p.drawLine(row.bottomLeft(), row.bottomRight());
            }
        }
    }
};

// --------------------------------------------------------------- header

class HeaderPeer : public PaintedPeer
{
public:
    using PaintedPeer::PaintedPeer;

protected:
    void Paint(QPainter& p) override
    {
        RECT client{};
        GetClientRect(hwnd_, &client);
        // The background goes over the full width first; the sections then cover their part and
        // the rest shows as empty header.
        auto empty = Option<QStyleOptionHeader>(ToQt(client));
        Style()->drawControl(QStyle::CE_HeaderEmptyArea, &empty, &p, widget_);
        const int n = Header_GetItemCount(hwnd_);
        for (int i = 0; i < n; ++i)
        {
            RECT r{};
            if (!Header_GetItemRect(hwnd_, i, &r))
                continue;
            HDITEMA item{};
            // Fills item as well as returning the text, so it must run before the fmt tests below.
            const std::string text = HeaderItemText(hwnd_, i, item);
            auto o = Option<QStyleOptionHeader>(ToQt(r));
            o.text = FromAnsi(text);
            o.section = i;
            o.textAlignment = (item.fmt & HDF_RIGHT)    ? Qt::AlignRight | Qt::AlignVCenter
                              : (item.fmt & HDF_CENTER) ? Qt::AlignCenter
                                                        : Qt::AlignLeft | Qt::AlignVCenter;
            // The names cross on purpose: HDF_SORTUP marks ascending order, and Qt's own header
            // view shows ascending order with SortDown.
            o.sortIndicator = (item.fmt & HDF_SORTUP)     ? QStyleOptionHeader::SortDown
                              : (item.fmt & HDF_SORTDOWN) ? QStyleOptionHeader::SortUp
                                                          : QStyleOptionHeader::None;
            Style()->drawControl(QStyle::CE_Header, &o, &p, widget_);
        }
    }
    bool TakesWheel() const override { return false; }
};

// ------------------------------------------------------ date-time picker

class DateTimePeer : public PaintedPeer
{
public:
    using PaintedPeer::PaintedPeer;

protected:
    // Paints in layers: base fill, combo frame with its button, the parent's background over the
    // field, and the text on top.
    void Paint(QPainter& p) override
    {
        RECT client{};
        GetClientRect(hwnd_, &client);
        const QRect all = ToQt(client);
        auto o = Option<QStyleOptionComboBox>(all);
        o.editable = true;
        o.frame = false;
        SYSTEMTIME st{};
        const DWORD got = DateTime_GetSystemtime(hwnd_, &st);
        const DWORD style = StyleOf(hwnd_);
        std::string text = TextOf(hwnd_);
        // The window text has precedence. The time is formatted here only when that is empty and
        // the picker holds a valid one; with GDT_NONE the field stays blank.
        if (text.empty() && got == GDT_VALID)
        {
            char buffer[64];
            // DTS_TIMEFORMAT is 9 and shares its lowest bit with DTS_UPDOWN, so both bits are
            // compared; a simple bit test would show a date picker with up-down arrows as a time.
            if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
                std::snprintf(buffer, sizeof buffer, "%u:%02u:%02u", st.wHour, st.wMinute, st.wSecond);
            else
                std::snprintf(buffer, sizeof buffer, "%02u.%02u.%04u", st.wDay, st.wMonth, st.wYear);
            text = buffer;
        }
        // The picker asks its parent for its colours as an edit field does.
        const CtlColors colors = AskColors(hwnd_, isEnabled() ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
        p.fillRect(all, widget_->palette().base());
        // An up-down picker has no drop-down button, so no combo box is drawn for it.
        if (!(style & DTS_UPDOWN))
            Style()->drawComplexControl(QStyle::CC_ComboBox, &o, &p, widget_);
        if (colors.back.isValid())
        {
            // The field on the parent's brush, the drop-down button kept.
            const int button = (style & DTS_UPDOWN) ? 0 : 20;
            // Leaves 2 pixels around the edge and 20 more for the button: a field 120 by 24 gets a
            // fill of 96 by 20. With DTS_UPDOWN the fill runs on to the right, 116 wide.
            p.fillRect(all.adjusted(2, 2, -2 - button, -2), colors.back);
        }
        // The parent's text colour wins even when the control is disabled; the greyed palette
        // colour is used when the parent gives none.
        p.setPen(colors.text.isValid() ? colors.text
                                       : widget_->palette().color(isEnabled() ? QPalette::Text
                                                                              : QPalette::PlaceholderText));
        p.drawText(all.adjusted(4, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft, FromAnsi(text));
    }
    // Asks the model's window, not the Qt widget, so painting and the choice of colour message
    // agree with the model.
    bool isEnabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
};

// --------------------------------------------------------------- up-down

class UpDownPeer : public PaintedPeer
{
public:
    using PaintedPeer::PaintedPeer;

protected:
    // Splits the client area into two buttons, side by side or one above the other, and puts an
    // arrow on each.
    void Paint(QPainter& p) override
    {
        RECT client{};
        GetClientRect(hwnd_, &client);
        const QRect all = ToQt(client);
        const bool horizontal = (StyleOf(hwnd_) & UDS_HORZ) != 0;
        const QRect first = horizontal ? QRect(all.left(), all.top(), all.width() / 2, all.height())
                                       : QRect(all.left(), all.top(), all.width(), all.height() / 2);
        // The second half takes the odd pixel, so no gap is left: a height of 21 gives 10 and 11.
        // QRect's bottom() is the last row inside, hence the + 1.
        const QRect second = horizontal
                                 ? QRect(first.right() + 1, all.top(), all.width() - first.width(), all.height())
                                 : QRect(all.left(), first.bottom() + 1, all.width(), all.height() - first.height());
        const QStyle::PrimitiveElement arrows[2] = {
            horizontal ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowUp,
            horizontal ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowDown};
        const QRect parts[2] = {first, second};
        for (int i = 0; i < 2; ++i)
        {
            auto b = Option<QStyleOptionButton>(parts[i]);
            Style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &b, &p, widget_);
            // The arrow is inset by 2 pixels and drawn after the bevel, which would cover it.
            auto a = Option<QStyleOption>(parts[i].adjusted(2, 2, -2, -2));
            Style()->drawPrimitive(arrows[i], &a, &p, widget_);
        }
    }
    bool TakesWheel() const override { return false; }
};

// ------------------------------------------------------------ status bar

class StatusBarPeer : public PaintedPeer
{
public:
    using PaintedPeer::PaintedPeer;

protected:
    void Paint(QPainter& p) override
    {
        RECT client{};
        GetClientRect(hwnd_, &client);
        p.fillRect(ToQt(client), widget_->palette().window());
        int edges[64] = {};
        // The answer may be greater than the 64 edges there is room for, so it is clamped before
        // it limits the loop over the array.
        const int n =
            std::clamp(static_cast<int>(SendMessageA(hwnd_, SB_GETPARTS, 64, reinterpret_cast<LPARAM>(edges))), 0, 64);
        int left = 0;
        // A bar without parts is still drawn as one part over the full width; edges is not read in
        // that case.
        for (int i = 0; i < std::max(n, 1); ++i)
        {
            // An edge of -1 means up to the right border. Edges 100, 250, -1 in a client 400 wide
            // give the parts 0 to 100, 100 to 250 and 250 to 400.
            const int right = n == 0 || edges[i] < 0 ? client.right : edges[i];
            const QRect part(left, 0, right - left, client.bottom);
            // The length is in the low word; the high word carries the drawing type and would make
            // the length far too large.
            const auto len = LOWORD(SendMessageA(hwnd_, SB_GETTEXTLENGTHA, static_cast<WPARAM>(i), 0));
            // Room for the terminator SB_GETTEXTA writes; the resize below takes it off again.
            std::string text(static_cast<std::size_t>(len) + 1, '\0');
            SendMessageA(hwnd_, SB_GETTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            text.resize(len);
            p.setPen(widget_->palette().color(QPalette::Mid));
            p.drawRect(part.adjusted(1, 2, -2, -2));
            p.setPen(widget_->palette().color(QPalette::WindowText));
            p.drawText(part.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, FromAnsi(text));
            // The model reports right edges only, so the next part starts where this one ended.
            left = right;
        }
    }
    bool TakesWheel() const override { return false; }
};

// --------------------------------------------------------------- toolbar

class ToolbarPeer : public PaintedPeer
{
public:
    using PaintedPeer::PaintedPeer;

protected:
    // Draws the buttons one by one at the model's rectangles. Separators and buttons without a
    // drop-down are finished early; the rest of the loop body is for those with an arrow.
    void Paint(QPainter& p) override
    {
        RECT client{};
        GetClientRect(hwnd_, &client);
        p.fillRect(ToQt(client), widget_->palette().window());
        const int n = static_cast<int>(SendMessageA(hwnd_, TB_BUTTONCOUNT, 0, 0));
        const auto exStyle = static_cast<DWORD>(SendMessageA(hwnd_, TB_GETEXTENDEDSTYLE, 0, 0));
        for (int i = 0; i < n; ++i)
        {
            TBBUTTON b{};
            RECT r{};
            // Both queries must succeed; without the button's data or its place nothing is drawn
            // for it.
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
            // This message wants the command identifier, not the index used by the two queries
            // above. A button without text leaves the zeroed buffer empty.
            SendMessageA(hwnd_, TB_GETBUTTONTEXTA, static_cast<WPARAM>(b.idCommand), reinterpret_cast<LPARAM>(text));
            auto o = Option<QStyleOptionToolButton>(at);
            o.text = PlainLabel(text);
            o.toolButtonStyle = Qt::ToolButtonTextOnly;
            o.subControls = QStyle::SC_ToolButton;
            if (!(b.fsState & TBSTATE_ENABLED))
                o.state &= ~QStyle::State_Enabled;
            // Checked and pressed look the same here: on and sunken.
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
            // QRect's right() is the last pixel inside, hence the + 1: for a button at 0, 40 wide,
            // 39 - 14 + 1 = 26, and the arrow covers 26 to 39.
            const QRect arrow(at.right() - kArrowWidth + 1, at.top(), kArrowWidth, at.height());
            const QString label = o.text;
            // The button's body is drawn without text over the full width, then the label alone in
            // what the arrow leaves, 0 to 25 in the example above. With the text left in, the
            // label would appear twice, at two different places.
            o.text.clear();
            Style()->drawComplexControl(QStyle::CC_ToolButton, &o, &p, widget_);
            o.rect = at.adjusted(0, 0, -kArrowWidth, 0);
            o.text = label;
            Style()->drawControl(QStyle::CE_ToolButtonLabel, &o, &p, widget_);
            if (split)
            {
                p.setPen(widget_->palette().color(QPalette::Mid));
                // The dividing line stops 3 pixels short of the top and bottom edges.
                p.drawLine(arrow.topLeft() + QPoint(0, 3), arrow.bottomLeft() - QPoint(0, 3));
            }
            auto a = Option<QStyleOption>(arrow.adjusted(3, 0, -3, 0));
            a.state = o.state; // greyed with a disabled button
            Style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &a, &p, widget_);
        }
    }
    bool TakesWheel() const override { return false; }
};

// ------------------------------------------------------------------ tick

// The tick control: a dial whose hand goes round once a minute and the
// time shown beside it, on the background colour the control keeps.
class TickPeer : public PaintedPeer
{
public:
    using PaintedPeer::PaintedPeer;

protected:
    // Takes a snapshot of the control's state and paints from that alone: background, dial, hand
    // and time.
    void Paint(QPainter& p) override
    {
        widgorns::wtick::State s;
        // Without a state there is no colour or time to show, so nothing is painted.
        if (!widgorns::wtick::GetState(hwnd_, &s))
            return;
        RECT client{};
        GetClientRect(hwnd_, &client);
        const QRect all = ToQt(client);
        p.fillRect(all, ColorOf(s.backColor));
        p.setRenderHint(QPainter::Antialiasing);
        // Keeps a pen's width free on both sides, so the circle's stroke stays inside. A control
        // 100 by 40 with a pen of 2 gives 40 - 4 = 36.
        const int side = std::min(all.width(), all.height()) - 2 * std::max(1, s.penWidth);
        // Too small for a dial, and so for the time beside it: the background is what remains.
        if (side <= 4)
            return;
        // The left margin is computed from the height too, so it equals the top margin and the
        // dial sits at the left end: 2 and 2 in the example, not centred in the width.
        const QRectF dial(all.left() + (all.height() - side) / 2.0, all.top() + (all.height() - side) / 2.0, side,
                          side);
        const QColor ink(0x2b, 0x4a, 0x73);
        p.setPen(QPen(ink, std::max(1, s.penWidth)));
        p.drawEllipse(dial);
        const std::uint64_t seconds = s.shownMs / 1000;
        // Six degrees a second make a full turn in a minute: 75 s leaves 15, so 90 degrees, and
        // the hand points right.
        const double angle = (seconds % 60) * 6.0;
        p.save();
        // Moves the origin to the dial's centre before turning, so that the hand turns about the
        // centre and not the widget's corner. The restore below brings back the usual coordinates
        // for the label.
        p.translate(dial.center());
        p.rotate(angle);
        // Drawn straight up, the position for second 0, and ending 3 pixels inside the rim: 15
        // long with a side of 36.
        p.drawLine(QPointF(0, 0), QPointF(0, -side / 2.0 + 3));
        p.restore();
        char text[32];
        // Hours are not wrapped at 24. 3725 s is shown as 1:02:05.
        std::snprintf(text, sizeof text, "%u:%02u:%02u", static_cast<unsigned>(seconds / 3600),
                      static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
        const QRect label(static_cast<int>(dial.right()) + 4, all.top(), all.width(), all.height());
        // The time is left out when hardly any room is left beside the dial. At 100 by 40 the
        // label starts at 42, below 99 - 10 = 89, and is drawn; at 40 by 40 it would start beyond
        // the edge.
        if (label.left() < all.right() - 10)
        {
            p.setPen(ink);
            p.drawText(label, Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(text));
        }
    }
    bool TakesWheel() const override { return false; }
};

} // namespace

// Chooses the peer class by kind and hands the kind on to it. Other kinds give null, so the caller
// has to check the result. A new peer in this file needs its own case here, or it is not created.
std::unique_ptr<Peer> MakeCommonPeer(HWND hwnd, Kind kind)
{
    switch (kind)
    {
    case Kind::Progress:
        return std::make_unique<ProgressPeer>(hwnd, kind);
    case Kind::Tab:
        return std::make_unique<TabPeer>(hwnd, kind);
    case Kind::Tree:
        return std::make_unique<TreePeer>(hwnd, kind);
    case Kind::ListView:
        return std::make_unique<ListViewPeer>(hwnd, kind);
    case Kind::Header:
        return std::make_unique<HeaderPeer>(hwnd, kind);
    case Kind::DateTime:
        return std::make_unique<DateTimePeer>(hwnd, kind);
    case Kind::UpDown:
        return std::make_unique<UpDownPeer>(hwnd, kind);
    case Kind::StatusBar:
        return std::make_unique<StatusBarPeer>(hwnd, kind);
    case Kind::Toolbar:
        return std::make_unique<ToolbarPeer>(hwnd, kind);
    case Kind::Tick:
        return std::make_unique<TickPeer>(hwnd, kind);
    default:
        return nullptr;
    }
}

} // namespace qtpresenter
