// The header control: the titled, sized columns above a list. Items keep a
// text, a width, a format and the caller's data, laid out left to right in
// their display order. A change by HDM_SETITEMA is asked of the parent
// (HDN_ITEMCHANGING) and told (HDN_ITEMCHANGED); a person drags dividers
// (HDN_BEGINTRACK, HDN_TRACK, HDN_ENDTRACK) and clicks items
// (HDN_ITEMCLICK), as at home.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/common/CommonSupport.h"

namespace win32ui::comctl
{
namespace
{

// How near a divider the mouse must be to grab it.
constexpr int kDividerGrip = 4;
// Added both above and below the text, so a font 16 high gives a header 24 high.
constexpr int kVerticalPad = 4;

// One column, stored by its index. Where it appears on screen is kept apart in Header::order, so
// moving a column leaves its index alone. The bitmap is held as a plain handle that is handed back
// as given.
struct HeaderItem
{
    std::string text;
    int width = 0;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM param = 0;
    int image = -1;
    HBITMAP bitmap = nullptr;
    UINT state = 0;
};

// The state of one header window. Inserting and deleting keep order holding each index of items
// once; ItemRect and HitTest use its entries as subscripts without checking them.
struct Header
{
    std::vector<HeaderItem> items;
    std::vector<int> order; // item indices, left to right
    HIMAGELIST images = nullptr;
    FontSlot font;
    int tracking = -1; // the item whose divider is dragged
    // Client x of the dragged item's left edge, set when the drag starts. It means something only
    // while tracking is not negative.
    int trackLeft = 0;
    int pressed = -1; // the item pressed as a button
    int hotDivider = -1;
};

int Height(const Header& h)
{
    return h.font.metrics.height + 2 * kVerticalPad;
}

// Adds up the widths of the items shown before i. With widths 100 and 50 and order {1, 0}, item 0
// spans x 50 to 150. An index that is not in order gives an empty rectangle.
RECT ItemRect(HWND hwnd, const Header& h, int i)
{
    int x = 0;
    for (int index : h.order)
    {
        if (index == i)
            return RECT{x, 0, x + h.items[static_cast<std::size_t>(i)].width, ClientSize(hwnd).cy};
        x += h.items[static_cast<std::size_t>(index)].width;
    }
    return RECT{};
}

bool Valid(const Header& h, int i)
{
    return i >= 0 && i < static_cast<int>(h.items.size());
}

// Returns an item index or -1, with the reason in flags if the caller wants it. A point outside
// the client area gets only direction flags, two of them at a corner, and no item.
int HitTest(HWND hwnd, const Header& h, POINT pt, UINT* flags)
{
    const SIZE client = ClientSize(hwnd);
    UINT f = 0;
    if (pt.y < 0)
        f |= HHT_ABOVE;
    if (pt.y >= client.cy)
        f |= HHT_BELOW;
    if (pt.x < 0)
        f |= HHT_TOLEFT;
    if (pt.x >= client.cx)
        f |= HHT_TORIGHT;
    int found = -1;
    if (f == 0)
    {
        // Dividers first, from the right, so a zero-width item's divider
        // can still be grabbed.
        int x = 0;
        // Pairs of item index and right edge, in display order. Widths 100, 0 and 50 give edges
        // 100, 100 and 150. A press at x 98 is tried against 150, then against the second 100, so
        // it finds the zero-width item and reports HHT_ONDIVOPEN. The grip runs from 4 pixels left
        // of an edge to 3 right of it.
        std::vector<std::pair<int, int>> edges;
        for (int index : h.order)
        {
            x += h.items[static_cast<std::size_t>(index)].width;
            edges.emplace_back(index, x);
        }
        for (auto it = edges.rbegin(); it != edges.rend() && found < 0; ++it)
            if (pt.x >= it->second - kDividerGrip && pt.x < it->second + kDividerGrip)
            {
                found = it->first;
                f = h.items[static_cast<std::size_t>(found)].width == 0 ? HHT_ONDIVOPEN : HHT_ONDIVIDER;
            }
        // Dividers have first claim, so an item's body is only what their grips leave over.
        if (found < 0)
            for (int index : h.order)
                if (InRect(ItemRect(hwnd, h, index), pt))
                {
                    found = index;
                    f = HHT_ONHEADER;
                    break;
                }
        if (found < 0)
            f = HHT_NOWHERE;
    }
    if (flags != nullptr)
        *flags = f;
    return found;
}

// Writes only the fields the caller's mask asks for. The display position is passed in because the
// item itself does not know it.
void Fill(const HeaderItem& item, int order, HDITEMA& out)
{
    if ((out.mask & HDI_TEXT) != 0)
        CopyOut(item.text, out.pszText, out.cchTextMax);
    if ((out.mask & HDI_WIDTH) != 0)
        out.cxy = item.width;
    if ((out.mask & HDI_FORMAT) != 0)
        out.fmt = item.fmt;
    if ((out.mask & HDI_LPARAM) != 0)
        out.lParam = item.param;
    if ((out.mask & HDI_IMAGE) != 0)
        out.iImage = item.image;
    if ((out.mask & HDI_BITMAP) != 0)
        out.hbm = item.bitmap;
    if ((out.mask & HDI_ORDER) != 0)
        out.iOrder = order;
    if ((out.mask & HDI_STATE) != 0)
        out.state = item.state;
}

// Copies only the masked fields. HDI_ORDER is left to the callers, since the order belongs to the
// Header and not to the item.
void Apply(HeaderItem& item, const HDITEMA& in)
{
    // LPSTR_TEXTCALLBACKA is a marker value and not a readable string, so it must be caught before
    // the text is copied.
    if ((in.mask & HDI_TEXT) != 0)
        item.text = in.pszText == LPSTR_TEXTCALLBACKA ? std::string() : TextArg(in.pszText);
    if ((in.mask & HDI_WIDTH) != 0)
        item.width = std::max(0, in.cxy);
    if ((in.mask & HDI_FORMAT) != 0)
        item.fmt = in.fmt;
    if ((in.mask & HDI_LPARAM) != 0)
        item.param = in.lParam;
    if ((in.mask & HDI_IMAGE) != 0)
        item.image = in.iImage;
    if ((in.mask & HDI_BITMAP) != 0)
        item.bitmap = in.hbm;
    if ((in.mask & HDI_STATE) != 0)
        item.state = in.state;
}

// The reverse of a lookup in order: from an item index to its display position, or -1 if it is
// absent.
int OrderOf(const Header& h, int i)
{
    for (std::size_t n = 0; n < h.order.size(); ++n)
        if (h.order[n] == i)
            return static_cast<int>(n);
    return -1;
}

// Takes i out before clamping, so positions count the other items only. Moving 0 to position 2 in
// {0, 1, 2} leaves {1, 2}, then gives {1, 2, 0}. It also serves for an index not yet in order, as
// on insertion.
void MoveToOrder(Header& h, int i, int order)
{
    h.order.erase(std::remove(h.order.begin(), h.order.end(), i), h.order.end());
    order = std::clamp(order, 0, static_cast<int>(h.order.size()));
    h.order.insert(h.order.begin() + order, i);
}

// The result is the parent's answer. Callers read a nonzero one as a refusal for the changing,
// begin-track and track codes, and ignore it for the others.
LRESULT Notify(HWND hwnd, UINT code, int item, HDITEMA* pitem, int button = 0)
{
    NMHEADERA nm{};
    nm.iItem = item;
    nm.iButton = button;
    nm.pitem = pitem;
    return SendNotify(hwnd, code, &nm.hdr);
}

// HDM_SETITEMA and a person's resizing: asked, applied, told.
bool ChangeItem(HWND hwnd, int i, const HDITEMA& in)
{
    // The parent gets a copy, so fields it rewrites there do not alter what is applied below.
    HDITEMA copy = in;
    if (Notify(hwnd, HDN_ITEMCHANGINGA, i, &copy) != 0)
        return false;
    // The parent's handler can delete items or destroy the window, so the state is looked up and
    // the index checked again after the call.
    Header* h = StateOf<Header>(hwnd);
    if (h == nullptr || !Valid(*h, i))
        return false;
    Apply(h->items[static_cast<std::size_t>(i)], in);
    if ((in.mask & HDI_ORDER) != 0)
        MoveToOrder(*h, i, in.iOrder);
    NotifyChange(hwnd, Change::State);
    copy = in;
    Notify(hwnd, HDN_ITEMCHANGEDA, i, &copy);
    return true;
}

// Either the window's style or the item's own format can forbid dragging. The index must already
// be valid.
bool Resizable(HWND hwnd, const Header& h, int i)
{
    return (StyleOf(hwnd) & HDS_NOSIZING) == 0 && (h.items[static_cast<std::size_t>(i)].fmt & HDF_FIXEDWIDTH) == 0;
}

LRESULT Handle(HWND hwnd, Header& h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case HDM_GETITEMCOUNT:
        return static_cast<LRESULT>(h.items.size());
    case HDM_INSERTITEMA:
    {
        const auto* in = reinterpret_cast<const HDITEMA*>(lParam);
        const int at = static_cast<int>(wParam);
        if (in == nullptr || at < 0)
            return -1;
        // An index past the end appends.
        const int i = std::min(at, static_cast<int>(h.items.size()));
        HeaderItem item;
        Apply(item, *in);
        h.items.insert(h.items.begin() + i, item);
        // Indices at or after the new item move up by one to make room for it. Inserting at 1 with
        // order {1, 0} first gives {2, 0}; without a requested position the item then goes to
        // display position 1, giving {2, 1, 0}.
        for (int& index : h.order)
            if (index >= i)
                ++index;
        MoveToOrder(h, i, (in->mask & HDI_ORDER) != 0 && in->iOrder >= 0 ? in->iOrder : i);
        NotifyChange(hwnd, Change::State);
        return i;
    }
    case HDM_DELETEITEM:
    {
        const int i = static_cast<int>(wParam);
        if (!Valid(h, i))
            return FALSE;
        h.items.erase(h.items.begin() + i);
        h.order.erase(std::remove(h.order.begin(), h.order.end(), i), h.order.end());
        // Closes the gap in the numbering. Deleting item 0 from order {2, 0, 1} leaves {2, 1},
        // which becomes {1, 0}.
        for (int& index : h.order)
            if (index > i)
                --index;
        NotifyChange(hwnd, Change::State);
        return TRUE;
    }
    case HDM_GETITEMA:
    {
        auto* out = reinterpret_cast<HDITEMA*>(lParam);
        const int i = static_cast<int>(wParam);
        if (out == nullptr || !Valid(h, i))
            return FALSE;
        Fill(h.items[static_cast<std::size_t>(i)], OrderOf(h, i), *out);
        return TRUE;
    }
    case HDM_SETITEMA:
    {
        const auto* in = reinterpret_cast<const HDITEMA*>(lParam);
        const int i = static_cast<int>(wParam);
        if (in == nullptr || !Valid(h, i))
            return FALSE;
        return ChangeItem(hwnd, i, *in) ? TRUE : FALSE;
    }
    case HDM_LAYOUT:
    {
        auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
        if (layout == nullptr || layout->prc == nullptr || layout->pwpos == nullptr)
            return FALSE;
        // A hidden header takes no height, so the caller's rectangle stays as it was.
        const int height = (StyleOf(hwnd) & HDS_HIDDEN) != 0 ? 0 : Height(h);
        RECT& rc = *layout->prc;
        WINDOWPOS& pos = *layout->pwpos;
        pos.hwnd = hwnd;
        pos.hwndInsertAfter = nullptr;
        pos.x = rc.left;
        pos.y = rc.top;
        pos.cx = rc.right - rc.left;
        pos.cy = height;
        pos.flags = SWP_NOZORDER | SWP_NOACTIVATE;
        // The header's strip is cut from the top of the caller's rectangle, leaving the rest for
        // the list. This must follow the reading of rc.top into pos.y. Nothing is moved here; the
        // caller applies pos itself.
        rc.top += height;
        return TRUE;
    }
    case HDM_HITTEST:
    {
        auto* hit = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (hit == nullptr)
            return -1;
        hit->iItem = HitTest(hwnd, h, hit->pt, &hit->flags);
        return hit->iItem;
    }
    case HDM_GETITEMRECT:
    {
        auto* out = reinterpret_cast<RECT*>(lParam);
        const int i = static_cast<int>(wParam);
        if (out == nullptr || !Valid(h, i))
            return FALSE;
        *out = ItemRect(hwnd, h, i);
        return TRUE;
    }
    case HDM_SETIMAGELIST:
    {
        HIMAGELIST old = h.images;
        h.images = reinterpret_cast<HIMAGELIST>(lParam);
        NotifyChange(hwnd, Change::State);
        return reinterpret_cast<LRESULT>(old);
    }
    case HDM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(h.images);
    case HDM_ORDERTOINDEX:
    {
        const int order = static_cast<int>(wParam);
        // A position out of range is returned unchanged.
        return order >= 0 && order < static_cast<int>(h.order.size()) ? h.order[static_cast<std::size_t>(order)]
                                                                      : order;
    }
    case HDM_GETORDERARRAY:
        return WriteOrderArray(h.order, wParam, lParam);
    case HDM_SETORDERARRAY:
    {
        if (!ReadOrderArray(wParam, lParam, h.items.size(), h.order))
            return FALSE;
        NotifyChange(hwnd, Change::State);
        return TRUE;
    }
    case HDM_SETHOTDIVIDER:
    {
        // A nonzero wParam means lParam packs a point to hit-test; zero means lParam is the item
        // index itself.
        h.hotDivider = wParam != 0 ? HitTest(hwnd, h, PointArg(lParam), nullptr) : static_cast<int>(lParam);
        NotifyChange(hwnd, Change::State);
        return h.hotDivider;
    }
    case WM_SETFONT:
        h.font.Set(reinterpret_cast<HFONT>(wParam));
        NotifyChange(hwnd, Change::State);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(h.font.font);
    case WM_LBUTTONDOWN:
    {
        UINT flags = 0;
        const int i = HitTest(hwnd, h, PointArg(lParam), &flags);
        if (i < 0)
            return 0;
        // On an item that may not be resized, a divider press falls through and does nothing,
        // because its flags do not include HHT_ONHEADER.
        if ((flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) != 0 && Resizable(hwnd, h, i))
        {
            HDITEMA item{};
            item.mask = HDI_WIDTH;
            item.cxy = h.items[static_cast<std::size_t>(i)].width;
            if (Notify(hwnd, HDN_BEGINTRACKA, i, &item) != 0)
                return 0;
            // The parent has just run its own code, so h is not used again here; the drag starts
            // only if the window's state and the item are still there.
            Header* now = StateOf<Header>(hwnd);
            if (now == nullptr || !Valid(*now, i))
                return 0;
            now->tracking = i;
            now->trackLeft = ItemRect(hwnd, *now, i).left;
            // Capture keeps the mouse messages coming when the pointer leaves the header during
            // the drag.
            SetCapture(hwnd);
            return 0;
        }
        if ((flags & HHT_ONHEADER) != 0 && (StyleOf(hwnd) & HDS_BUTTONS) != 0)
        {
            // Set only under HDS_BUTTONS, so without that style no HDN_ITEMCLICK is sent.
            h.pressed = i;
            SetCapture(hwnd);
            NotifyChange(hwnd, Change::State);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (h.tracking >= 0)
        {
            const int i = h.tracking;
            HDITEMA item{};
            item.mask = HDI_WIDTH;
            // The width is the distance from the item's left edge: an edge at 100 and the mouse at
            // 175 give 75. Under capture x can be left of the edge or negative, which gives 0.
            item.cxy = std::max(0, GET_X_LPARAM(lParam) - h.trackLeft);
            if (Notify(hwnd, HDN_TRACKA, i, &item) != 0)
            {
                // A nonzero answer ends the drag; no width is applied for this move.
                if (Header* now = StateOf<Header>(hwnd))
                    now->tracking = -1;
                ReleaseCapture();
                return 0;
            }
            // With HDS_FULLDRAG the item resizes as the mouse moves, each step going through
            // ChangeItem, where the parent can refuse it. Otherwise the width is set only on
            // release.
            if ((StyleOf(hwnd) & HDS_FULLDRAG) != 0)
                ChangeItem(hwnd, i, item);
        }
        return 0;
    case WM_LBUTTONUP:
        if (h.tracking >= 0)
        {
            // The index is saved first because ReleaseCapture sends WM_CAPTURECHANGED at once, and
            // that handler clears tracking and pressed. It leaves trackLeft alone, so the final
            // width can still be worked out.
            const int i = h.tracking;
            h.tracking = -1;
            ReleaseCapture();
            HDITEMA item{};
            item.mask = HDI_WIDTH;
            item.cxy = std::max(0, GET_X_LPARAM(lParam) - h.trackLeft);
            Notify(hwnd, HDN_ENDTRACKA, i, &item);
            // The answer to HDN_ENDTRACK is not consulted, but the item may be gone by now.
            // ChangeItem still asks the parent before the width is kept.
            if (Header* now = StateOf<Header>(hwnd); now != nullptr && Valid(*now, i))
                ChangeItem(hwnd, i, item);
            return 0;
        }
        if (h.pressed >= 0)
        {
            const int i = h.pressed;
            h.pressed = -1;
            ReleaseCapture();
            NotifyChange(hwnd, Change::State);
            // It is a click only if the button comes up over the item that was pressed; sliding
            // off first cancels it.
            if (HitTest(hwnd, h, PointArg(lParam), nullptr) == i)
                Notify(hwnd, HDN_ITEMCLICKA, i, nullptr);
        }
        return 0;
    case WM_LBUTTONDBLCLK:
    {
        UINT flags = 0;
        const int i = HitTest(hwnd, h, PointArg(lParam), &flags);
        if (i < 0)
            return 0;
        // A double click on a divider is only reported; any resizing to fit is up to the parent.
        if ((flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) != 0)
            Notify(hwnd, HDN_DIVIDERDBLCLICKA, i, nullptr);
        else
            Notify(hwnd, HDN_ITEMDBLCLICKA, i, nullptr);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing capture to another window, or to none, drops a drag or press without telling the
        // parent. If the header itself is the new holder, the state is kept.
        if (reinterpret_cast<HWND>(lParam) != hwnd)
        {
            h.tracking = -1;
            h.pressed = -1;
        }
        return 0;
    case WM_RBUTTONUP:
        SendSimpleNotify(hwnd, NM_RCLICK);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

// The window procedure. RunProc supplies the window's Header, and Handle does the work for each
// message.
LRESULT CALLBACK HeaderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunProc<Header>(hwnd, msg, wParam, lParam, [&](Header& h) { return Handle(hwnd, h, msg, wParam, lParam); });
}

} // namespace win32ui::comctl
