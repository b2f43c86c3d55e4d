#include "system/gdi/GdiObjects.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "internal/Gdi.h"
#include "system/gdi/RegionMath.h"

namespace win32ui::gdi
{

// Selecting a region is SelectClipRgn's business (DeviceContext.cpp).
int SelectClipLocked(DcObject& dc, const RegionObject* region, int mode);

namespace
{

struct Table
{
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<Object>> objects;
    HGDIOBJ stock[DC_PEN + 1] = {};
    HGDIOBJ defaultBitmap = nullptr;
    HGDIOBJ sysColorBrush[COLOR_MENUBAR + 1] = {};
};

// Never destroyed: windows and libraries may still free their objects while
// the process ends.
Table& TheTable()
{
    static Table* table = new Table;
    return *table;
}

std::atomic<std::uintptr_t> g_nextHandle{0x10000};

std::uintptr_t Key(const void* handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

LOGFONTA MakeLogFont(LONG height, LONG width, LONG weight, BYTE charSet, BYTE pitch, const char* face)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    lf.lfCharSet = charSet;
    lf.lfPitchAndFamily = pitch;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

HGDIOBJ InsertStock(std::shared_ptr<Object> o)
{
    o->stock = true;
    std::uintptr_t h = NewHandleValue();
    TheTable().objects[h] = std::move(o);
    return reinterpret_cast<HGDIOBJ>(h);
}

std::shared_ptr<BrushObject> SolidBrush(COLORREF c)
{
    auto b = std::make_shared<BrushObject>();
    b->logBrush.lbStyle = BS_SOLID;
    b->logBrush.lbColor = c & 0xFFFFFF;
    return b;
}

std::shared_ptr<BrushObject> NullBrush()
{
    auto b = std::make_shared<BrushObject>();
    b->logBrush.lbStyle = BS_NULL;
    return b;
}

std::shared_ptr<PenObject> MakePen(UINT style, int width, COLORREF c)
{
    auto p = std::make_shared<PenObject>();
    p->logPen.lopnStyle = style;
    p->logPen.lopnWidth = POINT{width < 0 ? 0 : width, 0};
    p->logPen.lopnColor = c & 0xFFFFFF;
    return p;
}

std::shared_ptr<Object> MakeStock(int index)
{
    switch (index)
    {
    case WHITE_BRUSH:
        return SolidBrush(RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return SolidBrush(RGB(192, 192, 192));
    case GRAY_BRUSH:
        return SolidBrush(RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return SolidBrush(RGB(64, 64, 64));
    case BLACK_BRUSH:
        return SolidBrush(RGB(0, 0, 0));
    case NULL_BRUSH:
        return NullBrush();
    case WHITE_PEN:
        return MakePen(PS_SOLID, 0, RGB(255, 255, 255));
    case BLACK_PEN:
        return MakePen(PS_SOLID, 0, RGB(0, 0, 0));
    case NULL_PEN:
        return MakePen(PS_NULL, 0, 0);
    case DEFAULT_PALETTE:
        return std::make_shared<PaletteObject>();
    case DC_BRUSH:
    {
        auto b = SolidBrush(RGB(255, 255, 255));
        b->dcBrush = true;
        return b;
    }
    case DC_PEN:
    {
        auto p = MakePen(PS_SOLID, 0, 0);
        p->dcPen = true;
        return p;
    }
#define STOCK_FONT(idx, height, width, weight, charset, pitch, face)                                                   \
    case idx:                                                                                                          \
    {                                                                                                                  \
        auto f = std::make_shared<FontObject>();                                                                       \
        f->logFont = MakeLogFont(height, width, weight, charset, pitch, face);                                         \
        return f;                                                                                                      \
    }
#include "system/gdi/StockFonts.def"
#undef STOCK_FONT
    default:
        return nullptr;
    }
}

// The colour of a system colour index; false for an index with none.
bool SysColorOf(int index, COLORREF& out)
{
    switch (index)
    {
#define SYS_COLOR(idx, r, g, b)                                                                                        \
    case idx:                                                                                                          \
        out = RGB(r, g, b);                                                                                            \
        return true;
#include "system/gdi/SysColors.def"
#undef SYS_COLOR
    default:
        return false;
    }
}

template <class T>
int CopyOut(const T& value, int size, LPVOID out)
{
    if (!out)
        return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T)))
        return 0;
    std::memcpy(out, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

} // namespace

std::unique_lock<std::mutex> Lock()
{
    return std::unique_lock<std::mutex>(TheTable().mutex);
}

std::uintptr_t NewHandleValue()
{
    return g_nextHandle.fetch_add(4);
}

HGDIOBJ Insert(std::shared_ptr<Object> object)
{
    std::uintptr_t h = NewHandleValue();
    TheTable().objects[h] = std::move(object);
    return reinterpret_cast<HGDIOBJ>(h);
}

std::shared_ptr<Object> Find(const void* handle)
{
    if (!handle)
        return nullptr;
    auto& t = TheTable();
    auto it = t.objects.find(Key(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

bool Erase(const void* handle)
{
    return TheTable().objects.erase(Key(handle)) != 0;
}

HGDIOBJ StockHandle(int index)
{
    if (index < 0 || index > DC_PEN)
        return nullptr;
    auto& t = TheTable();
    if (!t.stock[index])
    {
        auto o = MakeStock(index);
        if (!o)
            return nullptr;
        t.stock[index] = InsertStock(std::move(o));
    }
    return t.stock[index];
}

HGDIOBJ DefaultBitmapHandle()
{
    auto& t = TheTable();
    if (!t.defaultBitmap)
        t.defaultBitmap = InsertStock(NewBitmap(1, 1, 1));
    return t.defaultBitmap;
}

std::shared_ptr<BitmapObject> DetachedCopy(const BitmapObject& bitmap)
{
    auto c = std::make_shared<BitmapObject>(bitmap);
    c->stock = false;
    c->dibSection = false;
    c->selectedInto = nullptr;
    return c;
}

std::shared_ptr<BitmapObject> NewBitmap(int width, int height, int bitsPerPixel)
{
    auto b = std::make_shared<BitmapObject>();
    b->width = width;
    b->height = height;
    b->bitsPerPixel = bitsPerPixel;
    b->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    return b;
}

int CharHeightOf(const LOGFONTA& font)
{
    // A positive height is the cell (character plus internal leading).
    if (font.lfHeight < 0)
        return font.lfHeight == INT_MIN ? INT_MAX : -font.lfHeight;
    if (font.lfHeight > 0)
        return std::max(1, static_cast<int>(font.lfHeight) - FontMetrics{}.internalLeading);
    return 0;
}

FontMetrics MetricsOf(const LOGFONTA& font)
{
    // Heights beyond any screen are cut so the arithmetic stays sound.
    return MetricsForHeight(std::min(CharHeightOf(font), 10000));
}

const LOGFONTA& DefaultGuiLogFont()
{
    static const LOGFONTA lf =
        MakeLogFont(-11, 0, FW_NORMAL, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
    return lf;
}

FontMetrics DcMetrics(const DcObject& dc)
{
    if (dc.state.font)
        return MetricsOf(dc.state.font->logFont);
    return MetricsOf(DefaultGuiLogFont());
}

std::shared_ptr<BrushObject> ResolveBrush(HBRUSH brush)
{
    std::uintptr_t v = Key(brush);
    if (v != 0 && v <= COLOR_MENUBAR + 1)
    {
        COLORREF c = 0;
        if (!SysColorOf(static_cast<int>(v) - 1, c))
            return nullptr;
        return SolidBrush(c);
    }
    return FindAs<BrushObject>(brush, Kind::Brush);
}

} // namespace win32ui::gdi

using namespace win32ui::gdi;

namespace win32ui::internal
{

int FontCharHeight(HFONT font)
{
    auto lock = Lock();
    auto f = FindAs<FontObject>(font, Kind::Font);
    return f ? CharHeightOf(f->logFont) : 0;
}

} // namespace win32ui::internal

// ------------------------------------------------------------------ colours

DWORD GetSysColor(int index)
{
    COLORREF c = 0;
    return SysColorOf(index, c) ? c : 0;
}

HBRUSH GetSysColorBrush(int index)
{
    COLORREF c = 0;
    if (!SysColorOf(index, c))
        return nullptr;
    auto lock = Lock();
    auto& t = TheTable();
    if (!t.sysColorBrush[index])
        t.sysColorBrush[index] = InsertStock(SolidBrush(c));
    return static_cast<HBRUSH>(t.sysColorBrush[index]);
}

// ------------------------------------------------------------------ objects

HGDIOBJ GetStockObject(int index)
{
    auto lock = Lock();
    return StockHandle(index);
}

HFONT CreateFontIndirectA(const LOGFONTA* font)
{
    if (!font)
        return nullptr;
    auto f = std::make_shared<FontObject>();
    f->logFont = *font;
    f->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    auto lock = Lock();
    return static_cast<HFONT>(Insert(std::move(f)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face)
{
    LOGFONTA lf = MakeLogFont(height, width, weight, static_cast<BYTE>(charSet), static_cast<BYTE>(pitchAndFamily),
                              face ? face : "");
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    return CreateFontIndirectA(&lf);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto lock = Lock();
    return static_cast<HBRUSH>(Insert(SolidBrush(color)));
}

HBRUSH CreatePatternBrush(HBITMAP pattern)
{
    auto lock = Lock();
    auto bmp = FindAs<BitmapObject>(pattern, Kind::Bitmap);
    if (!bmp || bmp->width <= 0 || bmp->height <= 0)
        return nullptr;
    auto b = std::make_shared<BrushObject>();
    b->logBrush.lbStyle = BS_PATTERN;
    b->logBrush.lbHatch = reinterpret_cast<ULONG_PTR>(pattern);
    // The brush keeps its own copy: the bitmap may be deleted right away.
    b->pattern = DetachedCopy(*bmp);
    return static_cast<HBRUSH>(Insert(std::move(b)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return nullptr;
    switch (brush->lbStyle)
    {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
    {
        auto lock = Lock();
        return static_cast<HBRUSH>(Insert(NullBrush()));
    }
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
        return nullptr;
    }
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    UINT s = static_cast<UINT>(style) & PS_STYLE_MASK;
    if (s > PS_INSIDEFRAME)
        return nullptr;
    auto lock = Lock();
    return static_cast<HPEN>(Insert(MakePen(s, width, color)));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen)
        return nullptr;
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    auto o = Find(object);
    if (!dc || !o)
        return nullptr;
    DcState& s = dc->state;
    HGDIOBJ previous = nullptr;
    switch (o->kind)
    {
    case Kind::Font:
        previous = s.fontHandle;
        s.fontHandle = object;
        s.font = std::static_pointer_cast<FontObject>(o);
        return previous;
    case Kind::Brush:
        previous = s.brushHandle;
        s.brushHandle = object;
        s.brush = std::static_pointer_cast<BrushObject>(o);
        return previous;
    case Kind::Pen:
        previous = s.penHandle;
        s.penHandle = object;
        s.pen = std::static_pointer_cast<PenObject>(o);
        return previous;
    case Kind::Bitmap:
    {
        auto bmp = std::static_pointer_cast<BitmapObject>(o);
        // Only a memory DC holds a bitmap, and a bitmap is in one DC at a
        // time (the stock one may be in any number).
        if (dc->dcKind != DcKind::Memory)
            return nullptr;
        if (!bmp->stock && bmp->selectedInto && bmp->selectedInto != dc.get())
            return nullptr;
        previous = s.bitmapHandle;
        if (s.bitmap && s.bitmap != bmp)
            s.bitmap->selectedInto = nullptr;
        s.bitmapHandle = object;
        s.bitmap = bmp;
        if (!bmp->stock)
            bmp->selectedInto = dc.get();
        return previous;
    }
    case Kind::Region:
    {
        int kind = SelectClipLocked(*dc, static_cast<const RegionObject*>(o.get()), RGN_COPY);
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(kind));
    }
    case Kind::Palette:
        return StockHandle(DEFAULT_PALETTE);
    default:
        return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ object)
{
    auto lock = Lock();
    auto o = Find(object);
    if (!o)
        return FALSE;
    if (o->stock)
        return TRUE;
    switch (o->kind)
    {
    case Kind::Bitmap:
        if (static_cast<BitmapObject*>(o.get())->selectedInto)
            return FALSE;
        break;
    case Kind::Region:
        if (static_cast<RegionObject*>(o.get())->ownedByWindow)
            return FALSE;
        break;
    case Kind::Dc:
    case Kind::Icon:
        return FALSE;
    default:
        break;
    }
    // A pen, brush or font still selected stays alive in its DC until it
    // is deselected; the handle is gone now.
    Erase(object);
    return TRUE;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID out)
{
    auto lock = Lock();
    auto o = Find(object);
    if (!o || size < 0)
        return 0;
    switch (o->kind)
    {
    case Kind::Font:
    {
        const LOGFONTA& lf = static_cast<FontObject*>(o.get())->logFont;
        if (!out)
            return static_cast<int>(sizeof(LOGFONTA));
        // As at home, a short buffer gets the start of the description.
        int n = std::min(size, static_cast<int>(sizeof(LOGFONTA)));
        std::memcpy(out, &lf, static_cast<std::size_t>(n));
        return n;
    }
    case Kind::Brush:
    {
        auto* b = static_cast<BrushObject*>(o.get());
        return CopyOut(b->logBrush, size, out);
    }
    case Kind::Pen:
        return CopyOut(static_cast<PenObject*>(o.get())->logPen, size, out);
    case Kind::Palette:
    {
        WORD entries = 20;
        return CopyOut(entries, size, out);
    }
    case Kind::Bitmap:
    {
        auto* b = static_cast<BitmapObject*>(o.get());
        BITMAP bm{};
        bm.bmType = 0;
        bm.bmWidth = b->width;
        bm.bmHeight = b->height;
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(b->bitsPerPixel);
        // Row sizes in 64 bits: the widest bitmap allowed overflows an int.
        const long long rowBits = static_cast<long long>(b->width) * b->bitsPerPixel;
        if (b->dibSection)
        {
            bm.bmWidthBytes = static_cast<LONG>(((rowBits + 31) / 32) * 4);
            bm.bmBits = b->pixels.data();
            if (out && size >= static_cast<int>(sizeof(DIBSECTION)))
            {
                DIBSECTION ds{};
                ds.dsBm = bm;
                ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
                ds.dsBmih.biWidth = b->width;
                ds.dsBmih.biHeight = b->bottomUp ? b->height : -b->height;
                ds.dsBmih.biPlanes = 1;
                ds.dsBmih.biBitCount = static_cast<WORD>(b->bitsPerPixel);
                ds.dsBmih.biCompression = BI_RGB;
                ds.dsBmih.biSizeImage = static_cast<DWORD>(static_cast<long long>(bm.bmWidthBytes) * b->height);
                return CopyOut(ds, size, out);
            }
        }
        else
        {
            bm.bmWidthBytes = static_cast<LONG>(((rowBits + 15) / 16) * 2);
        }
        return CopyOut(bm, size, out);
    }
    default:
        return 0;
    }
}

DWORD GetObjectType(HGDIOBJ object)
{
    auto lock = Lock();
    auto o = Find(object);
    if (!o)
        return 0;
    if (o->kind == Kind::Dc)
        return static_cast<DcObject*>(o.get())->dcKind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    if (o->kind == Kind::Icon)
        return 0;
    return static_cast<DWORD>(o->kind);
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT kind)
{
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    if (!dc)
        return nullptr;
    switch (kind)
    {
    case OBJ_FONT:
        return dc->state.fontHandle;
    case OBJ_BRUSH:
        return dc->state.brushHandle;
    case OBJ_PEN:
        return dc->state.penHandle;
    case OBJ_BITMAP:
        return dc->state.bitmapHandle;
    case OBJ_PAL:
        return StockHandle(DEFAULT_PALETTE);
    default:
        return nullptr;
    }
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    long long n = static_cast<long long>(a) * b;
    bool negative = (n < 0) != (c < 0);
    unsigned long long un = n < 0 ? static_cast<unsigned long long>(-n) : static_cast<unsigned long long>(n);
    unsigned long long uc =
        c < 0 ? static_cast<unsigned long long>(-static_cast<long long>(c)) : static_cast<unsigned long long>(c);
    unsigned long long q = (un + uc / 2) / uc;
    if (q > static_cast<unsigned long long>(INT_MAX) + (negative ? 1u : 0u))
        return -1;
    return negative ? static_cast<int>(-static_cast<long long>(q)) : static_cast<int>(q);
}
