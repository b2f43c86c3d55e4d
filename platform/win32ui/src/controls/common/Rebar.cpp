// The rebar: bands in rows, each with an optional child window it places.
// The bar sizes itself to its rows (across its parent unless told
// otherwise) and tells the window it notifies when its height changes
// (RBN_HEIGHTCHANGE). The children's WM_COMMAND and WM_NOTIFY messages
// reach that window through it, as at home.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/common/CommonSupport.h"

namespace win32ui::comctl
{
namespace
{

constexpr int kBandPadY = 2;  // above and below a band's child
constexpr int kGripper = 9;   // the gripper at a band's left
constexpr int kHeaderPad = 4; // after the gripper, the image and the text
constexpr int kRowBorder = 2; // between rows with RBS_BANDBORDERS

struct Band
{
    UINT style = 0;
    COLORREF fore = CLR_DEFAULT;
    COLORREF back = CLR_DEFAULT;
    std::string text;
    int image = -1;
    HWND child = nullptr;
    HWND childParent = nullptr; // the child's parent before the band took it
    UINT cxMinChild = 0;
    UINT cyMinChild = 0;
    UINT cx = 0;
    HBITMAP background = nullptr;
    UINT id = 0;
    UINT cyChild = 0;
    UINT cyMaxChild = 0;
    UINT cyIntegral = 0;
    UINT cxIdeal = 0;
    LPARAM param = 0;
    int cxHeader = -1; // -1: from the gripper, image and text
    RECT rect{};       // laid out
    RECT childRect{};
    int row = 0;
};

struct Rebar
{
    std::vector<Band> bands;
    HIMAGELIST images = nullptr;
    COLORREF bk = CLR_DEFAULT;
    COLORREF text = CLR_DEFAULT;
    HWND notify = nullptr;
    FontSlot font;
    int height = 0;
    int rows = 0;
    bool laying = false;
};

bool Visible(const Band& b)
{
    return (b.style & RBBS_HIDDEN) == 0;
}

int HeaderWidth(const Rebar& rb, const Band& b, int visibleBands)
{
    if (b.cxHeader >= 0)
        return b.cxHeader;
    int w = 0;
    const bool gripper = (b.style & RBBS_NOGRIPPER) == 0 &&
                         ((b.style & RBBS_GRIPPERALWAYS) != 0 || (visibleBands > 1 && (b.style & RBBS_FIXEDSIZE) == 0));
    if (gripper)
        w += kGripper;
    if (b.image >= 0 && rb.images != nullptr)
        w += ImageSize(rb.images).cx + kHeaderPad;
    if (!b.text.empty() && (b.style & RBBS_HIDETITLE) == 0)
        w += TextWidthOf(rb.font, b.text) + kHeaderPad;
    return w;
}

int ChildHeight(HWND hwnd, const Band& b)
{
    int h = static_cast<int>(b.cyMinChild);
    if ((StyleOf(hwnd) & RBS_VARHEIGHT) != 0 && (b.style & RBBS_VARIABLEHEIGHT) != 0)
        h = std::max(h, static_cast<int>(b.cyChild));
    return h;
}

HWND NotifyWindow(HWND hwnd, const Rebar& rb)
{
    return rb.notify != nullptr ? rb.notify : GetParent(hwnd);
}

// Places the bands, their children and the bar itself; tells of a new
// height.
void Layout(HWND hwnd)
{
    Rebar* rb = StateOf<Rebar>(hwnd);
    if (rb == nullptr || rb->laying)
        return;
    rb->laying = true;
    const DWORD style = StyleOf(hwnd);
    int width = ClientSize(hwnd).cx;
    HWND parent = GetParent(hwnd);
    RECT pr{};
    if (parent != nullptr)
        GetClientRect(parent, &pr);
    if ((style & CCS_NORESIZE) == 0 && (style & CCS_NOPARENTALIGN) == 0)
        width = pr.right - pr.left;

    int visible = 0;
    for (const Band& b : rb->bands)
        if (Visible(b))
            ++visible;
    // Rows: a band with RBBS_BREAK starts one.
    std::vector<std::vector<std::size_t>> rows;
    for (std::size_t i = 0; i < rb->bands.size(); ++i)
    {
        if (!Visible(rb->bands[i]))
            continue;
        if (rows.empty() || (rb->bands[i].style & RBBS_BREAK) != 0)
            rows.emplace_back();
        rows.back().push_back(i);
    }
    int y = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        int rowHeight = 0;
        for (std::size_t i : rows[r])
            rowHeight = std::max(rowHeight, ChildHeight(hwnd, rb->bands[i]) + 2 * kBandPadY);
        int x = 0;
        for (std::size_t n = 0; n < rows[r].size(); ++n)
        {
            Band& b = rb->bands[rows[r][n]];
            const int header = HeaderWidth(*rb, b, visible);
            int w = std::max(static_cast<int>(b.cx), header + static_cast<int>(b.cxMinChild));
            if (n + 1 == rows[r].size())
                w = std::max(w, width - x); // the last band of a row takes the rest
            b.rect = RECT{x, y, x + w, y + rowHeight};
            b.row = static_cast<int>(r);
            const int ch = ChildHeight(hwnd, b);
            b.childRect = RECT{x + header, y + (rowHeight - ch) / 2, x + w - kBandPadY, y + (rowHeight - ch) / 2 + ch};
            x += w;
        }
        y += rowHeight;
        if ((style & RBS_BANDBORDERS) != 0 && r + 1 < rows.size())
            y += kRowBorder;
    }
    rb->rows = static_cast<int>(rows.size());
    const int oldHeight = rb->height;
    rb->height = y;

    // The children, each offered its place first (RBN_CHILDSIZE).
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < rb->bands.size(); ++i)
        if (Visible(rb->bands[i]) && rb->bands[i].child != nullptr)
            order.push_back(i);
    for (std::size_t i : order)
    {
        rb = StateOf<Rebar>(hwnd);
        if (rb == nullptr || i >= rb->bands.size())
            return;
        NMREBARCHILDSIZE nm{};
        nm.uBand = static_cast<UINT>(i);
        nm.wID = rb->bands[i].id;
        nm.rcChild = rb->bands[i].childRect;
        nm.rcBand = rb->bands[i].rect;
        HWND child = rb->bands[i].child;
        SendNotify(hwnd, NotifyWindow(hwnd, *rb), RBN_CHILDSIZE, &nm.hdr);
        if (IsWindow(child))
            SetWindowPos(child, nullptr, nm.rcChild.left, nm.rcChild.top, nm.rcChild.right - nm.rcChild.left,
                         nm.rcChild.bottom - nm.rcChild.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    rb = StateOf<Rebar>(hwnd);
    if (rb == nullptr)
        return;
    if ((style & CCS_NORESIZE) == 0)
    {
        RECT own{};
        GetWindowRect(hwnd, &own);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&own), 2);
        int x = own.left;
        int top = own.top;
        if ((style & CCS_NOPARENTALIGN) == 0)
        {
            x = 0;
            if ((style & CCS_NOMOVEY) == 0)
                top = (style & CCS_BOTTOM) == CCS_BOTTOM ? pr.bottom - rb->height : 0;
        }
        SetWindowPos(hwnd, nullptr, x, top, width, rb->height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    rb = StateOf<Rebar>(hwnd);
    if (rb == nullptr)
        return;
    rb->laying = false;
    NotifyChange(hwnd, Change::State);
    if (rb->height != oldHeight)
    {
        NMHDR hdr{};
        SendNotify(hwnd, NotifyWindow(hwnd, *rb), RBN_HEIGHTCHANGE, &hdr);
    }
}

void Apply(HWND hwnd, Band& b, const REBARBANDINFOA& in)
{
    const UINT mask = in.fMask;
    auto has = [&](std::size_t end) { return in.cbSize >= end; };
    if ((mask & RBBIM_STYLE) != 0)
        b.style = in.fStyle;
    if ((mask & RBBIM_COLORS) != 0)
    {
        b.fore = in.clrFore;
        b.back = in.clrBack;
    }
    if ((mask & RBBIM_TEXT) != 0)
        b.text = TextArg(in.lpText);
    if ((mask & RBBIM_IMAGE) != 0)
        b.image = in.iImage;
    if ((mask & RBBIM_CHILD) != 0 && in.hwndChild != b.child)
    {
        if (b.child != nullptr && IsWindow(b.child) && b.childParent != nullptr)
            SetParent(b.child, b.childParent);
        b.child = in.hwndChild;
        b.childParent = nullptr;
        if (b.child != nullptr && IsWindow(b.child))
        {
            b.childParent = GetParent(b.child);
            SetParent(b.child, hwnd);
            ShowWindow(b.child, Visible(b) ? SW_SHOWNOACTIVATE : SW_HIDE);
        }
    }
    if ((mask & RBBIM_CHILDSIZE) != 0)
    {
        b.cxMinChild = in.cxMinChild;
        b.cyMinChild = in.cyMinChild;
        if (has(offsetof(REBARBANDINFOA, cyIntegral) + sizeof(UINT)))
        {
            b.cyChild = in.cyChild;
            b.cyMaxChild = in.cyMaxChild;
            b.cyIntegral = in.cyIntegral;
        }
    }
    if ((mask & RBBIM_SIZE) != 0)
        b.cx = in.cx;
    if ((mask & RBBIM_BACKGROUND) != 0)
        b.background = in.hbmBack;
    if ((mask & RBBIM_ID) != 0)
        b.id = in.wID;
    if ((mask & RBBIM_IDEALSIZE) != 0 && has(offsetof(REBARBANDINFOA, cxIdeal) + sizeof(UINT)))
        b.cxIdeal = in.cxIdeal;
    if ((mask & RBBIM_LPARAM) != 0 && has(offsetof(REBARBANDINFOA, lParam) + sizeof(LPARAM)))
        b.param = in.lParam;
    if ((mask & RBBIM_HEADERSIZE) != 0 && has(offsetof(REBARBANDINFOA, cxHeader) + sizeof(UINT)))
        b.cxHeader = static_cast<int>(in.cxHeader);
}

void Fill(const Rebar& rb, const Band& b, REBARBANDINFOA& out)
{
    const UINT mask = out.fMask;
    auto has = [&](std::size_t end) { return out.cbSize >= end; };
    if ((mask & RBBIM_STYLE) != 0)
        out.fStyle = b.style;
    if ((mask & RBBIM_COLORS) != 0)
    {
        out.clrFore = b.fore;
        out.clrBack = b.back;
    }
    if ((mask & RBBIM_TEXT) != 0)
        CopyOut(b.text, out.lpText, static_cast<int>(out.cch));
    if ((mask & RBBIM_IMAGE) != 0)
        out.iImage = b.image;
    if ((mask & RBBIM_CHILD) != 0)
        out.hwndChild = b.child;
    if ((mask & RBBIM_CHILDSIZE) != 0)
    {
        out.cxMinChild = b.cxMinChild;
        out.cyMinChild = b.cyMinChild;
        if (has(offsetof(REBARBANDINFOA, cyIntegral) + sizeof(UINT)))
        {
            out.cyChild = b.cyChild;
            out.cyMaxChild = b.cyMaxChild;
            out.cyIntegral = b.cyIntegral;
        }
    }
    if ((mask & RBBIM_SIZE) != 0)
        out.cx = b.cx;
    if ((mask & RBBIM_BACKGROUND) != 0)
        out.hbmBack = b.background;
    if ((mask & RBBIM_ID) != 0)
        out.wID = b.id;
    if ((mask & RBBIM_IDEALSIZE) != 0 && has(offsetof(REBARBANDINFOA, cxIdeal) + sizeof(UINT)))
        out.cxIdeal = b.cxIdeal;
    if ((mask & RBBIM_LPARAM) != 0 && has(offsetof(REBARBANDINFOA, lParam) + sizeof(LPARAM)))
        out.lParam = b.param;
    if ((mask & RBBIM_HEADERSIZE) != 0 && has(offsetof(REBARBANDINFOA, cxHeader) + sizeof(UINT)))
        out.cxHeader = static_cast<UINT>(b.cxHeader >= 0 ? b.cxHeader : HeaderWidth(rb, b, 2));
}

bool ValidInfo(const REBARBANDINFOA* info)
{
    return info != nullptr && info->cbSize >= REBARBANDINFOA_V3_SIZE && info->cbSize <= sizeof(REBARBANDINFOA);
}

LRESULT NotifyBand(HWND hwnd, const Rebar& rb, UINT code, int i)
{
    NMREBAR nm{};
    const Band& b = rb.bands[static_cast<std::size_t>(i)];
    nm.dwMask = RBNM_ID | RBNM_STYLE | RBNM_LPARAM;
    nm.uBand = static_cast<UINT>(i);
    nm.fStyle = b.style;
    nm.wID = b.id;
    nm.lParam = b.param;
    return SendNotify(hwnd, NotifyWindow(hwnd, rb), code, &nm.hdr);
}

LRESULT Handle(HWND hwnd, Rebar& rb, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
        rb.notify = GetParent(hwnd);
        Layout(hwnd);
        return 0;
    case WM_NCDESTROY:
        for (Band& b : rb.bands)
            if (b.child != nullptr && IsWindow(b.child) && b.childParent != nullptr && IsWindow(b.childParent))
                SetParent(b.child, b.childParent);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SIZE:
        Layout(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_COMMAND:
    case WM_NOTIFY:
        if (HWND to = NotifyWindow(hwnd, rb))
            return SendMessageA(to, msg, wParam, lParam);
        return 0;
    case WM_SETFONT:
        rb.font.Set(reinterpret_cast<HFONT>(wParam));
        Layout(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(rb.font.font);
    case RB_INSERTBANDA:
    {
        const auto* info = reinterpret_cast<const REBARBANDINFOA*>(lParam);
        if (!ValidInfo(info))
            return FALSE;
        const int count = static_cast<int>(rb.bands.size());
        int at = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (at < 0 || at > count)
            at = count;
        Band band;
        Apply(hwnd, band, *info);
        rb.bands.insert(rb.bands.begin() + at, band);
        Layout(hwnd);
        return TRUE;
    }
    case RB_DELETEBAND:
    {
        const int i = static_cast<int>(wParam);
        if (i < 0 || i >= static_cast<int>(rb.bands.size()))
            return FALSE;
        NotifyBand(hwnd, rb, RBN_DELETINGBAND, i);
        Rebar* now = StateOf<Rebar>(hwnd);
        if (now == nullptr || i >= static_cast<int>(now->bands.size()))
            return FALSE;
        Band gone = now->bands[static_cast<std::size_t>(i)];
        if (gone.child != nullptr && IsWindow(gone.child))
        {
            ShowWindow(gone.child, SW_HIDE);
            if (gone.childParent != nullptr && IsWindow(gone.childParent))
                SetParent(gone.child, gone.childParent);
        }
        now->bands.erase(now->bands.begin() + i);
        NMREBAR nm{};
        nm.dwMask = RBNM_ID | RBNM_STYLE | RBNM_LPARAM;
        nm.uBand = static_cast<UINT>(i);
        nm.fStyle = gone.style;
        nm.wID = gone.id;
        nm.lParam = gone.param;
        SendNotify(hwnd, NotifyWindow(hwnd, *now), RBN_DELETEDBAND, &nm.hdr);
        Layout(hwnd);
        return TRUE;
    }
    case RB_SETBANDINFOA:
    {
        const auto* info = reinterpret_cast<const REBARBANDINFOA*>(lParam);
        const int i = static_cast<int>(wParam);
        if (!ValidInfo(info) || i < 0 || i >= static_cast<int>(rb.bands.size()))
            return FALSE;
        Apply(hwnd, rb.bands[static_cast<std::size_t>(i)], *info);
        Layout(hwnd);
        return TRUE;
    }
    case RB_GETBANDINFOA:
    {
        auto* info = reinterpret_cast<REBARBANDINFOA*>(lParam);
        const int i = static_cast<int>(wParam);
        if (!ValidInfo(info) || i < 0 || i >= static_cast<int>(rb.bands.size()))
            return FALSE;
        Fill(rb, rb.bands[static_cast<std::size_t>(i)], *info);
        return TRUE;
    }
    case RB_GETBANDCOUNT:
        return static_cast<LRESULT>(rb.bands.size());
    case RB_GETROWCOUNT:
        return rb.rows;
    case RB_GETROWHEIGHT:
    {
        const int i = static_cast<int>(wParam);
        if (i < 0 || i >= static_cast<int>(rb.bands.size()))
            return 0;
        const Band& b = rb.bands[static_cast<std::size_t>(i)];
        return b.rect.bottom - b.rect.top;
    }
    case RB_GETBARHEIGHT:
        return rb.height;
    case RB_GETRECT:
    {
        auto* out = reinterpret_cast<RECT*>(lParam);
        const int i = static_cast<int>(wParam);
        if (out == nullptr || i < 0 || i >= static_cast<int>(rb.bands.size()))
            return FALSE;
        *out = rb.bands[static_cast<std::size_t>(i)].rect;
        return TRUE;
    }
    case RB_GETBANDBORDERS:
    {
        auto* out = reinterpret_cast<RECT*>(lParam);
        const int i = static_cast<int>(wParam);
        if (out == nullptr || i < 0 || i >= static_cast<int>(rb.bands.size()))
            return FALSE;
        const Band& b = rb.bands[static_cast<std::size_t>(i)];
        *out = RECT{b.childRect.left - b.rect.left, b.childRect.top - b.rect.top, b.rect.right - b.childRect.right,
                    b.rect.bottom - b.childRect.bottom};
        return TRUE;
    }
    case RB_IDTOINDEX:
        for (std::size_t i = 0; i < rb.bands.size(); ++i)
            if (rb.bands[i].id == static_cast<UINT>(wParam))
                return static_cast<LRESULT>(i);
        return -1;
    case RB_SHOWBAND:
    {
        const int i = static_cast<int>(wParam);
        if (i < 0 || i >= static_cast<int>(rb.bands.size()))
            return FALSE;
        Band& b = rb.bands[static_cast<std::size_t>(i)];
        b.style = lParam != 0 ? (b.style & ~RBBS_HIDDEN) : (b.style | RBBS_HIDDEN);
        if (b.child != nullptr && IsWindow(b.child))
            ShowWindow(b.child, lParam != 0 ? SW_SHOWNOACTIVATE : SW_HIDE);
        Layout(hwnd);
        return TRUE;
    }
    case RB_MINIMIZEBAND:
    case RB_MAXIMIZEBAND:
    {
        const int i = static_cast<int>(wParam);
        if (i < 0 || i >= static_cast<int>(rb.bands.size()))
            return 0;
        Band& b = rb.bands[static_cast<std::size_t>(i)];
        if (msg == RB_MINIMIZEBAND)
            b.cx = 0;
        else
            b.cx = lParam != 0 && b.cxIdeal != 0 ? b.cxIdeal : static_cast<UINT>(ClientSize(hwnd).cx);
        Layout(hwnd);
        return 0;
    }
    case RB_MOVEBAND:
    {
        const int from = static_cast<int>(wParam);
        const int to = static_cast<int>(lParam);
        const int count = static_cast<int>(rb.bands.size());
        if (from < 0 || from >= count || to < 0 || to >= count)
            return FALSE;
        Band b = rb.bands[static_cast<std::size_t>(from)];
        rb.bands.erase(rb.bands.begin() + from);
        rb.bands.insert(rb.bands.begin() + to, b);
        Layout(hwnd);
        return TRUE;
    }
    case RB_SETBARINFO:
    {
        const auto* info = reinterpret_cast<const REBARINFO*>(lParam);
        if (info == nullptr || info->cbSize < sizeof(REBARINFO))
            return FALSE;
        if ((info->fMask & RBIM_IMAGELIST) != 0)
            rb.images = info->himl;
        Layout(hwnd);
        return TRUE;
    }
    case RB_GETBARINFO:
    {
        auto* info = reinterpret_cast<REBARINFO*>(lParam);
        if (info == nullptr || info->cbSize < sizeof(REBARINFO))
            return FALSE;
        if ((info->fMask & RBIM_IMAGELIST) != 0)
            info->himl = rb.images;
        return TRUE;
    }
    case RB_SETPARENT:
    {
        HWND old = rb.notify;
        rb.notify = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case RB_SETBKCOLOR:
    case RB_SETTEXTCOLOR:
    {
        COLORREF& slot = msg == RB_SETBKCOLOR ? rb.bk : rb.text;
        const COLORREF old = slot;
        slot = static_cast<COLORREF>(lParam);
        NotifyChange(hwnd, Change::State);
        return old;
    }
    case RB_GETBKCOLOR:
        return rb.bk;
    case RB_GETTEXTCOLOR:
        return rb.text;
    case RB_SIZETORECT:
        Layout(hwnd);
        return TRUE;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK RebarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunProc<Rebar>(hwnd, msg, wParam, lParam, [&](Rebar& rb) { return Handle(hwnd, rb, msg, wParam, lParam); });
}

} // namespace win32ui::comctl
