// Device contexts: the screen's, a window's (client area or whole window),
// paint contexts and memory contexts, with the state a context keeps.
#include <cctype>
#include <cstring>

#include "internal/Gdi.h"
#include "system/gdi/Screen.h"
#include "system/gdi/Surface.h"
#include "win32ui/SystemState.h"

namespace win32ui::gdi
{

namespace
{

// Builds a context that has no handle yet; callers pass the result to Insert while holding the
// lock. hwnd stays null for screen and memory contexts. size counts only for the kinds other than
// Memory, because SurfaceBounds measures a memory context by its bitmap.
std::shared_ptr<DcObject> NewDc(DcKind kind, HWND hwnd, SIZE size)
{
    auto dc = std::make_shared<DcObject>();
    dc->dcKind = kind;
    dc->hwnd = hwnd;
    dc->size = size;
    DcState& s = dc->state;
    // A new context has the system font, a white brush and a black pen, as
    // at home; a memory context the 1-by-1 black-and-white bitmap.
    s.fontHandle = StockHandle(SYSTEM_FONT);
    // Handle and object are set as a pair throughout, so drawing code can use the object in the
    // state without looking the handle up again.
    s.font = FindAs<FontObject>(s.fontHandle, Kind::Font);
    s.brushHandle = StockHandle(WHITE_BRUSH);
    s.brush = FindAs<BrushObject>(s.brushHandle, Kind::Brush);
    s.penHandle = StockHandle(BLACK_PEN);
    s.pen = FindAs<PenObject>(s.penHandle, Kind::Pen);
    // Only memory contexts get a bitmap, which is why Pixels answers null for every other kind.
    if (kind == DcKind::Memory)
    {
        s.bitmapHandle = DefaultBitmapHandle();
        s.bitmap = FindAs<BitmapObject>(s.bitmapHandle, Kind::Bitmap);
    }
    return dc;
}

HDC NewScreenDc()
{
    auto lock = Lock();
    return static_cast<HDC>(Insert(NewDc(DcKind::Screen, nullptr, ScreenSize())));
}

// Makes a new context on each call, with the size the window has at this moment; a later resize
// does not change it. A null window means the screen.
HDC MakeWindowDc(HWND hwnd, bool whole)
{
    if (!hwnd)
        return NewScreenDc();
    RECT r{};
    if (whole ? !GetWindowRect(hwnd, &r) : !GetClientRect(hwnd, &r))
        return nullptr;
    // Only the extent is kept, so device point (0, 0) is the corner of the window or client area:
    // a window at {100, 50, 420, 290} gives 320 by 240.
    SIZE size{r.right - r.left, r.bottom - r.top};
    auto lock = Lock();
    return static_cast<HDC>(Insert(NewDc(whole ? DcKind::Window : DcKind::Client, hwnd, size)));
}

// The returned pointer points into the object that holder keeps alive, so it must not outlive
// holder. Call with the lock held.
DcState* StateOf(HDC hdc, std::shared_ptr<DcObject>& holder)
{
    holder = FindAs<DcObject>(hdc, Kind::Dc);
    return holder ? &holder->state : nullptr;
}

// Replaces the whole state while keeping each bitmap's selectedInto pointer in step with the
// context that holds it.
void Reselect(DcObject& dc, const DcState& restored)
{
    // Must come before the assignment below, which drops this state's reference to the old bitmap.
    if (dc.state.bitmap && dc.state.bitmap != restored.bitmap)
        dc.state.bitmap->selectedInto = nullptr;
    dc.state = restored;
    // A stock bitmap can sit in many contexts at once, so no single owner is recorded for it.
    if (dc.state.bitmap && !dc.state.bitmap->stock)
        dc.state.bitmap->selectedInto = &dc;
}

int ClipKind(const DcObject& dc)
{
    return RegionKind(EffectiveClip(dc));
}

// The region a new clip is combined with. Without a clip that is the whole surface, so excluding a
// rectangle from an unclipped context leaves the surface minus that rectangle.
Rects CurrentClip(const DcObject& dc)
{
    if (dc.state.hasClip)
        return dc.state.clip;
    return Rects{SurfaceBounds(dc)};
}

} // namespace

// The drawable area in device coordinates. For a memory context it follows the selected bitmap, so
// it changes with each selection.
RECT SurfaceBounds(const DcObject& dc)
{
    if (dc.dcKind == DcKind::Memory)
    {
        const auto& b = dc.state.bitmap;
        return b ? RECT{0, 0, b->width, b->height} : RECT{0, 0, 0, 0};
    }
    return RECT{0, 0, dc.size.cx, dc.size.cy};
}

// The stored clip may reach beyond the surface; the result here never does. On a 16 by 16 bitmap a
// clip of {10, 10, 40, 40} becomes {10, 10, 16, 16}. Code that indexes pixels after testing
// against this result relies on that.
Rects EffectiveClip(const DcObject& dc)
{
    Rects surface{SurfaceBounds(dc)};
    if (!dc.state.hasClip)
        return Normalize(surface);
    return Combine(dc.state.clip, Normalize(surface), RGN_AND);
}

// Mapping is a pure shift with no scaling. With window origin (10, 0) and viewport origin (3, 5),
// logical (12, 4) becomes (12 - 10 + 3, 4 - 0 + 5) = (5, 9), and ToLogical takes it back.
POINT ToDevice(const DcObject& dc, int x, int y)
{
    const DcState& s = dc.state;
    return POINT{x - s.windowOrg.x + s.viewportOrg.x, y - s.windowOrg.y + s.viewportOrg.y};
}

// Shifts both corners, so width and height stay the same. Swapped corners stay swapped; callers
// that need them in order pass the result through Ordered.
RECT ToDevice(const DcObject& dc, const RECT& r)
{
    POINT a = ToDevice(dc, r.left, r.top);
    POINT b = ToDevice(dc, r.right, r.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

POINT ToLogical(const DcObject& dc, int x, int y)
{
    const DcState& s = dc.state;
    return POINT{x + s.windowOrg.x - s.viewportOrg.x, y + s.windowOrg.y - s.viewportOrg.y};
}

// Null for screen and window contexts, which hold no pixels here. The pointer is owned by the
// state's bitmap and lasts only while that stays selected.
BitmapObject* Pixels(DcObject& dc)
{
    if (dc.dcKind != DcKind::Memory || !dc.state.bitmap)
        return nullptr;
    return dc.state.bitmap.get();
}

// Changes the stored clip and answers the kind of the part that lies on the surface. The region's
// rectangles are taken as device coordinates, and the caller must hold the lock.
int SelectClipLocked(DcObject& dc, const RegionObject* region, int mode)
{
    DcState& s = dc.state;
    if (!region)
    {
        // A null region only has a meaning for RGN_COPY, where it removes the clip.
        if (mode != RGN_COPY)
            return ERROR;
        // The flag tells "no clip" from "empty clip": an empty list with hasClip set hides
        // everything.
        s.hasClip = false;
        s.clip.clear();
        return SIMPLEREGION;
    }
    if (mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    // The rectangles are copied, so the caller may change or delete its region afterwards.
    if (mode == RGN_COPY)
        s.clip = region->rects;
    else
        s.clip = Combine(CurrentClip(dc), region->rects, mode);
    // Set only after the combination, since CurrentClip reads the flag to decide what to start
    // from.
    s.hasClip = true;
    return ClipKind(dc);
}

} // namespace win32ui::gdi

using namespace win32ui::gdi;

HDC GetDC(HWND hwnd)
{
    return MakeWindowDc(hwnd, false);
}

HDC GetWindowDC(HWND hwnd)
{
    return MakeWindowDc(hwnd, true);
}

// A window context whose clip is narrowed by a region. The region is consumed only when one of the
// two region flags is given; otherwise it stays the caller's. If both flags are set,
// DCX_INTERSECTRGN wins.
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags)
{
    HDC hdc = MakeWindowDc(hwnd, (flags & DCX_WINDOW) != 0);
    if (!clip || !(flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)))
        return hdc;
    // The region is deleted below even when no context could be made. The lock ends with this
    // block, before DeleteObject is called.
    if (hdc)
    {
        auto lock = Lock();
        auto dc = FindAs<DcObject>(hdc, Kind::Dc);
        auto rgn = FindAs<RegionObject>(clip, Kind::Region);
        if (dc && rgn)
            SelectClipLocked(*dc, rgn.get(), (flags & DCX_INTERSECTRGN) ? RGN_AND : RGN_DIFF);
    }
    // The region is the system's once handed over, as at home.
    DeleteObject(clip);
    return hdc;
}

// The window argument is ignored. Memory contexts are refused with 0 and have to go through
// DeleteDC.
int ReleaseDC(HWND, HDC hdc)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc || dc->dcKind == DcKind::Memory)
        return 0;
    Erase(hdc);
    return 1;
}

// Null means a bad handle as well as a screen or memory context.
HWND WindowFromDC(HDC hdc)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    return dc ? dc->hwnd : nullptr;
}

// Gathers the invalid rectangle, makes a client context clipped to it, validates the window and
// then asks for the background to be erased.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint)
{
    if (!paint || !IsWindow(hwnd))
        return nullptr;
    RECT update{};
    // Read before ValidateRect clears it. If nothing is invalid the rectangle is empty, and so is
    // the clip: the context then paints nothing.
    GetUpdateRect(hwnd, &update, FALSE);
    HDC hdc = MakeWindowDc(hwnd, false);
    if (!hdc)
        return nullptr;
    {
        // Held for this block only, so the erase handler below runs without the lock.
        auto lock = Lock();
        auto dc = FindAs<DcObject>(hdc, Kind::Dc);
        // Painting reaches only what was invalid.
        if (dc)
        {
            dc->state.hasClip = true;
            dc->state.clip = Normalize(Rects{update});
        }
    }
    std::memset(paint, 0, sizeof(*paint));
    paint->hdc = hdc;
    paint->rcPaint = update;
    bool erase = update.right > update.left && update.bottom > update.top;
    // Validated before the erase, so an erase handler that invalidates
    // again gets another WM_PAINT instead of losing it.
    ValidateRect(hwnd, nullptr);
    // fErase tells the program that the background is still to be erased, which is the case when
    // the handler answered 0.
    if (erase)
        paint->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    if (!paint)
        return FALSE;
    // The result is ignored, so a context that was already released still ends the paint with
    // TRUE.
    ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}

// The given context is only checked for validity; null is accepted. The new one has size 0 by 0
// because its surface is the bitmap selected into it.
HDC CreateCompatibleDC(HDC hdc)
{
    auto lock = Lock();
    if (hdc && !FindAs<DcObject>(hdc, Kind::Dc))
        return nullptr;
    return static_cast<HDC>(Insert(NewDc(DcKind::Memory, nullptr, SIZE{0, 0})));
}

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const void*)
{
    auto isDisplay = [](LPCSTR name)
    {
        if (!name)
            return false;
        // Skips a device prefix: "\\.\DISPLAY1" is compared as "DISPLAY1" and accepted, while
        // "DISPLAY2" fails the test at the end.
        if (std::strncmp(name, "\\\\.\\", 4) == 0)
            name += 4;
        const char* want = "DISPLAY";
        std::size_t i = 0;
        // A name shorter than "DISPLAY" stops here at its terminating zero, which matches no
        // letter, so nothing beyond it is read.
        for (; want[i]; ++i)
            if (std::toupper(static_cast<unsigned char>(name[i])) != want[i])
                return false;
        // "DISPLAY" or "DISPLAY1", the one monitor.
        return name[i] == '\0' || (name[i] == '1' && name[i + 1] == '\0');
    };
    // It is enough that one of the two names is the display.
    if (!isDisplay(driver) && !isDisplay(device))
        return nullptr;
    return NewScreenDc();
}

BOOL DeleteDC(HDC hdc)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc)
        return FALSE;
    // selectedInto is a plain pointer to this context and would dangle once the context is gone.
    if (dc->state.bitmap)
        dc->state.bitmap->selectedInto = nullptr;
    // Saved states can hold other bitmaps. One that has since been selected into a different
    // context belongs there, so only pointers to this context are cleared.
    for (auto& s : dc->saved)
        if (s.bitmap && s.bitmap->selectedInto == dc.get())
            s.bitmap->selectedInto = nullptr;
    Erase(hdc);
    return TRUE;
}

// Pushes a copy of the full state and answers the new depth: the first save gives 1, the second 2.
// That number is the level RestoreDC accepts.
int SaveDC(HDC hdc)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc)
        return FALSE;
    int count = static_cast<int>(dc->saved.size());
    // Negative values count back from the newest save: with three saved, -1 means level 3 and -3
    // means level 1, while -4 gives 0 and fails.
    int level = saved < 0 ? count + saved + 1 : saved;
    if (saved == 0 || level < 1 || level > count)
        return FALSE;
    // Copied out first, because the resize destroys this entry along with all newer ones.
    // Restoring level 2 of 3 leaves one saved state.
    DcState restored = dc->saved[static_cast<std::size_t>(level - 1)];
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    Reselect(*dc, restored);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    {
        // Only the handle's validity matters: the values below do not depend on the kind of
        // context, so a memory context reports the screen's.
        auto lock = Lock();
        if (!FindAs<DcObject>(hdc, Kind::Dc))
            return 0;
    }
    switch (index)
    {
    case HORZRES:
    case DESKTOPHORZRES:
        return ScreenSize().cx;
    case VERTRES:
    case DESKTOPVERTRES:
        return ScreenSize().cy;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return static_cast<int>(win32ui::GetDpi());
// Each entry of the included list becomes one case, so an index already handled above must not
// appear there: a duplicate case does not compile.
#define DEVICE_CAP(idx, value)                                                                                         \
    case idx:                                                                                                          \
        return value;
#include "system/gdi/DeviceCaps.def"
#undef DEVICE_CAP
    default:
        return 0;
    }
}

// ------------------------------------------------------------- coordinates

namespace
{

// Runs f on the context and its state with the lock held throughout. For a bad handle f is not
// called and the answer is FALSE.
template <class F>
BOOL WithState(HDC hdc, F f)
{
    auto lock = Lock();
    std::shared_ptr<DcObject> dc;
    DcState* s = StateOf(hdc, dc);
    if (!s)
        return FALSE;
    f(*dc, *s);
    return TRUE;
}

} // namespace

namespace
{

// Moves an origin to (x, y), or by them when relative, keeping the old one.
BOOL MoveOrigin(HDC hdc, POINT DcState::*origin, int x, int y, bool relative, LPPOINT old)
{
    return WithState(hdc,
                     [&](DcObject&, DcState& s)
                     {
                         POINT& o = s.*origin;
                         // Stored before the change. A relative move by (-2, 3) from (5, 5)
                         // reports (5, 5) and leaves (3, 8).
                         if (old)
                             *old = o;
                         o = relative ? POINT{o.x + x, o.y + y} : POINT{x, y};
                     });
}

BOOL ReadOrigin(HDC hdc, POINT DcState::*origin, LPPOINT out)
{
    if (!out)
        return FALSE;
    return WithState(hdc, [&](DcObject&, DcState& s) { *out = s.*origin; });
}

} // namespace

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return MoveOrigin(hdc, &DcState::viewportOrg, x, y, false, old);
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT out)
{
    return ReadOrigin(hdc, &DcState::viewportOrg, out);
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    return MoveOrigin(hdc, &DcState::viewportOrg, dx, dy, true, old);
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return MoveOrigin(hdc, &DcState::windowOrg, x, y, false, old);
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT out)
{
    return ReadOrigin(hdc, &DcState::windowOrg, out);
}

int SetMapMode(HDC hdc, int mode)
{
    // Only MM_TEXT: one logical unit is one pixel.
    if (mode != MM_TEXT)
        return 0;
    // The empty function only checks the handle. MM_TEXT is the one mode there is, so it is also
    // the previous mode to report.
    return WithState(hdc, [](DcObject&, DcState&) {}) ? MM_TEXT : 0;
}

int GetMapMode(HDC hdc)
{
    return WithState(hdc, [](DcObject&, DcState&) {}) ? MM_TEXT : 0;
}

namespace
{

// Converts the points in place with the given mapping. A count of 0 succeeds if the handle is
// valid; a negative one fails before the handle is looked at.
BOOL MapPoints(HDC hdc, LPPOINT points, int count, POINT (*map)(const DcObject&, int, int))
{
    if (!points || count < 0)
        return FALSE;
    return WithState(hdc,
                     [&](DcObject& dc, DcState&)
                     {
                         for (int i = 0; i < count; ++i)
                             points[i] = map(dc, points[i].x, points[i].y);
                     });
}

} // namespace

BOOL DPtoLP(HDC hdc, LPPOINT points, int count)
{
    return MapPoints(hdc, points, count, ToLogical);
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count)
{
    // ToDevice is overloaded; the parameter type of MapPoints selects the version for points.
    return MapPoints(hdc, points, count, ToDevice);
}

// -------------------------------------------------------------- attributes

namespace
{

// An attribute of the context's state set, answering the one it replaces,
// or failure for a bad context.
template <class T>
T SwapAttribute(HDC hdc, T DcState::*attribute, T value, T failure)
{
    // Keeps this value if WithState finds no context, which is how a bad handle is reported.
    T previous = failure;
    WithState(hdc,
              [&](DcObject&, DcState& s)
              {
                  previous = s.*attribute;
                  s.*attribute = value;
              });
    return previous;
}

template <class T>
T ReadAttribute(HDC hdc, T DcState::*attribute, T failure)
{
    T value = failure;
    WithState(hdc, [&](DcObject&, DcState& s) { value = s.*attribute; });
    return value;
}

} // namespace

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    return SwapAttribute(hdc, &DcState::textColor, color, CLR_INVALID);
}

COLORREF GetTextColor(HDC hdc)
{
    return ReadAttribute(hdc, &DcState::textColor, CLR_INVALID);
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    return SwapAttribute(hdc, &DcState::bkColor, color, CLR_INVALID);
}

COLORREF GetBkColor(HDC hdc)
{
    return ReadAttribute(hdc, &DcState::bkColor, CLR_INVALID);
}

int SetBkMode(HDC hdc, int mode)
{
    // Neither mode is 0, so 0 can stand for failure.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return SwapAttribute(hdc, &DcState::bkMode, mode, 0);
}

int GetBkMode(HDC hdc)
{
    return ReadAttribute(hdc, &DcState::bkMode, 0);
}

UINT SetTextAlign(HDC hdc, UINT align)
{
    // The flags are stored unchecked. Failure is GDI_ERROR because 0 is a valid alignment (left
    // and top).
    return SwapAttribute(hdc, &DcState::textAlign, align, static_cast<UINT>(GDI_ERROR));
}

UINT GetTextAlign(HDC hdc)
{
    return ReadAttribute(hdc, &DcState::textAlign, static_cast<UINT>(GDI_ERROR));
}

COLORREF SetDCBrushColor(HDC hdc, COLORREF color)
{
    // Takes effect without selecting anything: brushes marked dcBrush read this colour from the
    // context whenever they paint.
    return SwapAttribute(hdc, &DcState::dcBrushColor, color, CLR_INVALID);
}

COLORREF GetDCBrushColor(HDC hdc)
{
    return ReadAttribute(hdc, &DcState::dcBrushColor, CLR_INVALID);
}

COLORREF SetDCPenColor(HDC hdc, COLORREF color)
{
    return SwapAttribute(hdc, &DcState::dcPenColor, color, CLR_INVALID);
}

COLORREF GetDCPenColor(HDC hdc)
{
    return ReadAttribute(hdc, &DcState::dcPenColor, CLR_INVALID);
}

int SetROP2(HDC hdc, int rop)
{
    // The range R2_BLACK (1) to R2_WHITE (16) matters later: Rop2 subtracts one and uses the rest
    // as a four-bit table.
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    return SwapAttribute(hdc, &DcState::rop2, rop, 0);
}

int GetROP2(HDC hdc)
{
    return ReadAttribute(hdc, &DcState::rop2, 0);
}

int SetStretchBltMode(HDC hdc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return SwapAttribute(hdc, &DcState::stretchMode, mode, 0);
}

int GetStretchBltMode(HDC hdc)
{
    return ReadAttribute(hdc, &DcState::stretchMode, 0);
}

// ------------------------------------------------------------------- clip

int SelectClipRgn(HDC hdc, HRGN region)
{
    return ExtSelectClipRgn(hdc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC hdc, HRGN region, int mode)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc)
        return ERROR;
    std::shared_ptr<RegionObject> rgn;
    // A bad handle has to fail here; passed on as null it would remove the clip instead.
    if (region)
    {
        rgn = FindAs<RegionObject>(region, Kind::Region);
        if (!rgn)
            return ERROR;
    }
    return SelectClipLocked(*dc, rgn.get(), mode);
}

namespace
{

// A logical rectangle combined into the clip (RGN_AND or RGN_DIFF).
int ClipWithRect(HDC hdc, const RECT& logical, int mode)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc)
        return ERROR;
    RegionObject r;
    // The clip is kept in device coordinates, so moving an origin later does not move it. The
    // temporary region can live on the stack because its rectangles are copied.
    r.rects = Normalize(Rects{ToDevice(*dc, logical)});
    return SelectClipLocked(*dc, &r, mode);
}

} // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return ClipWithRect(hdc, RECT{left, top, right, bottom}, RGN_AND);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return ClipWithRect(hdc, RECT{left, top, right, bottom}, RGN_DIFF);
}

int GetClipBox(HDC hdc, LPRECT out)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc || !out)
        return ERROR;
    // Includes the surface's limits, so a context without a clip reports its whole surface.
    Rects clip = EffectiveClip(*dc);
    RECT b = Bounds(clip);
    POINT a = ToLogical(*dc, b.left, b.top);
    POINT c = ToLogical(*dc, b.right, b.bottom);
    *out = RECT{a.x, a.y, c.x, c.y};
    return RegionKind(clip);
}

int GetClipRgn(HDC hdc, HRGN region)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    auto rgn = FindAs<RegionObject>(region, Kind::Region);
    if (!dc || !rgn)
        return -1;
    // Reports only a clip that was set, not the surface: 0 for none, 1 for copied, -1 for a bad
    // handle. The copied rectangles are in device coordinates.
    if (!dc->state.hasClip)
        return 0;
    rgn->rects = dc->state.clip;
    return 1;
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc)
        return FALSE;
    POINT p = ToDevice(*dc, x, y);
    return Contains(EffectiveClip(*dc), p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc || !rect)
        return FALSE;
    return Intersects(EffectiveClip(*dc), ToDevice(*dc, *rect)) ? TRUE : FALSE;
}

// ---------------------------------------------------------- control colours

namespace win32ui::internal
{

// Asks a control's parent which colours to paint with by sending it the colour message with a
// temporary context, then reads back what the parent set there. System colours stand in when there
// is no parent, no context or no answer.
ControlColors QueryControlColors(HWND control, UINT ctlColorMsg)
{
    ControlColors out;
    // Edits and list boxes default to the window colour, scroll bars to their own, everything else
    // to the button face.
    bool window = ctlColorMsg == WM_CTLCOLOREDIT || ctlColorMsg == WM_CTLCOLORLISTBOX;
    int face = window ? COLOR_WINDOW : (ctlColorMsg == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : COLOR_BTNFACE);
    out.text = GetSysColor(COLOR_WINDOWTEXT);
    out.background = GetSysColor(face);
    out.backgroundMode = OPAQUE;
    out.brush = GetSysColorBrush(face);
    out.brushColor = out.background;

    HWND parent = GetParent(control);
    HDC hdc = GetDC(control);
    if (!parent || !hdc)
    {
        if (hdc)
            ReleaseDC(control, hdc);
        return out;
    }
    // Sent without the lock, since the handler will call back into these functions with hdc.
    LRESULT answer =
        SendMessageA(parent, ctlColorMsg, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(control));
    if (answer)
    {
        out.answered = true;
        out.brush = reinterpret_cast<HBRUSH>(answer);
        // The parent answers with a brush only; its colours arrive through SetTextColor,
        // SetBkColor and SetBkMode on hdc, so they must be read before the context is released.
        out.text = GetTextColor(hdc);
        out.background = GetBkColor(hdc);
        out.backgroundMode = GetBkMode(hdc);
        auto lock = Lock();
        auto brush = ResolveBrush(out.brush);
        // brushColor reduces the brush to one colour. A pattern brush has none, so the system
        // colour from above stays.
        if (brush && brush->logBrush.lbStyle == BS_SOLID && !brush->dcBrush)
            out.brushColor = brush->logBrush.lbColor;
        else if (brush && brush->dcBrush)
        {
            // A DC brush takes its colour from the context, where the parent may have set it
            // during the message.
            auto dc = FindAs<DcObject>(hdc, Kind::Dc);
            out.brushColor = dc ? dc->state.dcBrushColor : out.background;
        }
    }
    ReleaseDC(control, hdc);
    return out;
}

} // namespace win32ui::internal
