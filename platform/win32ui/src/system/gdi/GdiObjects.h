// The objects behind GDI's handles: one table for pens, brushes, fonts,
// bitmaps, regions, icons and device contexts, keyed by handle numbers that
// are never reused. The table's lock guards every object in it; the calls
// take it for their whole work and never call out (no message is sent)
// while they hold it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "win32ui/Metrics.h"
#include "win32ui/winsys.h"

namespace win32ui::gdi
{

enum class Kind
{
    Pen = OBJ_PEN,
    Brush = OBJ_BRUSH,
    Font = OBJ_FONT,
    Bitmap = OBJ_BITMAP,
    Region = OBJ_REGION,
    Palette = OBJ_PAL,
    Dc = OBJ_DC,
    Icon = 100, // no GDI object kind at home: GetObjectType answers 0
};

struct Object
{
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false; // never deleted
};

// A pixel as a 32-bit DIB holds it: blue in the low byte, then green, red
// and alpha. GDI's own drawing writes alpha 0, as at home.
inline std::uint32_t PixelOf(COLORREF c)
{
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF ColorOf(std::uint32_t px)
{
    return ((px >> 16) & 0xFFu) | (px & 0xFF00u) | ((px & 0xFFu) << 16);
}

// Black or white, as a black-and-white bitmap keeps a colour.
inline std::uint32_t FitMono(std::uint32_t px)
{
    unsigned sum = ((px >> 16) & 0xFFu) + ((px >> 8) & 0xFFu) + (px & 0xFFu);
    return sum >= 3u * 128u ? 0x00FFFFFFu : 0u;
}

struct BitmapObject : Object
{
    BitmapObject() : Object(Kind::Bitmap) {}
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32; // as reported; pixels are kept as 32-bit values
    bool dibSection = false;
    bool bottomUp = false; // a DIB section's rows as its header said
    std::vector<std::uint32_t> pixels;
    SIZE dimension{0, 0};
    const void* selectedInto = nullptr; // the memory DC holding it

    // Rows counted from the top, whatever the storage order.
    std::uint32_t* Row(int y)
    {
        return pixels.data() + static_cast<std::size_t>(bottomUp ? height - 1 - y : y) * width;
    }
    const std::uint32_t* Row(int y) const
    {
        return pixels.data() + static_cast<std::size_t>(bottomUp ? height - 1 - y : y) * width;
    }
    // A value as this bitmap can hold it (a 1-bit bitmap is black or white).
    std::uint32_t Fit(std::uint32_t px) const { return bitsPerPixel == 1 ? FitMono(px) : px; }
};

struct FontObject : Object
{
    FontObject() : Object(Kind::Font) {}
    LOGFONTA logFont{};
};

struct BrushObject : Object
{
    BrushObject() : Object(Kind::Brush) {}
    LOGBRUSH logBrush{};
    std::shared_ptr<BitmapObject> pattern; // BS_PATTERN: a copy of the bitmap
    bool dcBrush = false;                  // DC_BRUSH: the DC's brush colour
};

struct PenObject : Object
{
    PenObject() : Object(Kind::Pen) {}
    LOGPEN logPen{};
    bool dcPen = false; // DC_PEN: the DC's pen colour
};

struct PaletteObject : Object
{
    PaletteObject() : Object(Kind::Palette) {}
};

// Rectangles that do not overlap, in bands from the top: each band one run
// of rows, its rectangles sorted left to right; equal neighbouring bands
// merged.
struct RegionObject : Object
{
    RegionObject() : Object(Kind::Region) {}
    std::vector<RECT> rects;
    bool ownedByWindow = false; // SetWindowRgn took it: DeleteObject refuses
};

struct IconObject : Object
{
    IconObject() : Object(Kind::Icon) {}
    bool isIcon = true;
    POINT hotspot{0, 0};
    std::shared_ptr<BitmapObject> color; // 32-bit with alpha
    std::shared_ptr<BitmapObject> mask;  // 1-bit: white where transparent
    bool shared = false;                 // LR_SHARED / LoadIcon: never destroyed
    int systemId = 0;                    // IDC_/IDI_ number of a system image
};

enum class DcKind
{
    Screen,
    Client, // GetDC, BeginPaint
    Window, // GetWindowDC
    Memory,
};

struct DcState
{
    HGDIOBJ fontHandle = nullptr;
    std::shared_ptr<FontObject> font;
    HGDIOBJ brushHandle = nullptr;
    std::shared_ptr<BrushObject> brush;
    HGDIOBJ penHandle = nullptr;
    std::shared_ptr<PenObject> pen;
    HGDIOBJ bitmapHandle = nullptr;
    std::shared_ptr<BitmapObject> bitmap; // memory DCs only
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = 0;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    COLORREF dcBrushColor = 0xFFFFFF;
    COLORREF dcPenColor = 0;
    POINT position{0, 0};
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};
    bool hasClip = false;
    std::vector<RECT> clip; // device coordinates, banded as a region
};

struct DcObject : Object
{
    DcObject() : Object(Kind::Dc) {}
    DcKind dcKind = DcKind::Screen;
    HWND hwnd = nullptr;
    SIZE size{0, 0}; // the surface of a screen or window DC
    DcState state;
    std::vector<DcState> saved;
};

// The table. Lock() guards every object and the table itself.
std::unique_lock<std::mutex> Lock();
// A new handle number, shared with the menus so that no two kinds of handle
// ever meet.
std::uintptr_t NewHandleValue();
HGDIOBJ Insert(std::shared_ptr<Object> object);
// The object of a handle, or null; with the lock held.
std::shared_ptr<Object> Find(const void* handle);
template <class T>
std::shared_ptr<T> FindAs(const void* handle, Kind kind)
{
    auto o = Find(handle);
    if (!o || o->kind != kind)
        return nullptr;
    return std::static_pointer_cast<T>(o);
}
bool Erase(const void* handle);

// The stock objects, made on first use (with the lock held).
HGDIOBJ StockHandle(int index);
// The 1-by-1 black-and-white bitmap every memory DC starts with.
HGDIOBJ DefaultBitmapHandle();

// Fonts: the metrics of a description on the fixed model.
int CharHeightOf(const LOGFONTA& font);
FontMetrics MetricsOf(const LOGFONTA& font);
const LOGFONTA& DefaultGuiLogFont();
// The metrics of the DC's font (with the lock held).
FontMetrics DcMetrics(const DcObject& dc);

// A brush handle or a system colour index plus one, with the lock held;
// null for neither.
std::shared_ptr<BrushObject> ResolveBrush(HBRUSH brush);

// A new bitmap of 32-bit (or 1-bit) pixels, all 0.
std::shared_ptr<BitmapObject> NewBitmap(int width, int height, int bitsPerPixel);
// A copy of a bitmap's pixels that belongs to no DC and is no stock
// object or DIB section: what a brush, an icon or GetIconInfo keeps.
std::shared_ptr<BitmapObject> DetachedCopy(const BitmapObject& bitmap);

} // namespace win32ui::gdi
