// Pixels: fills, frames, lines, shapes, edges, single pixels, bitmaps and
// the blits between memory contexts.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "system/gdi/Surface.h"

namespace win32ui::gdi
{

// Works out the brush's colour at a device point. False means the brush paints nothing there, and
// out is then left unset.
bool BrushPixel(const DcObject& dc, const BrushObject& brush, int x, int y, std::uint32_t& out)
{
    // Tested before the style, because this brush's colour lives in the context and not in
    // logBrush.
    if (brush.dcBrush)
    {
        out = PixelOf(dc.state.dcBrushColor);
        return true;
    }
    switch (brush.logBrush.lbStyle)
    {
    case BS_SOLID:
        out = PixelOf(brush.logBrush.lbColor);
        return true;
    case BS_PATTERN:
    {
        const BitmapObject& p = *brush.pattern;
        // The tile is anchored at device (0, 0), so neighbouring fills line up. Adding the width
        // handles negative coordinates: for x = -3 and width 8, -3 % 8 is -3, plus 8 is 5. A
        // pattern brush must have a pattern of nonzero size.
        int px = ((x % p.width) + p.width) % p.width;
        int py = ((y % p.height) + p.height) % p.height;
        std::uint32_t v = p.Row(py)[px];
        // A black-and-white pattern paints in the text and background
        // colours, as at home.
        if (p.bitsPerPixel == 1)
            v = PixelOf(v ? dc.state.bkColor : dc.state.textColor);
        out = v & 0x00FFFFFFu;
        return true;
    }
    default:
        return false;
    }
}

void FillDevice(DcObject& dc, const RECT& device, const BrushObject& brush)
{
    // A null brush paints nothing, so the walk over the pixels is skipped.
    if (brush.logBrush.lbStyle == BS_NULL && !brush.dcBrush)
        return;
    ForEachPixel(dc, device,
                 [&](std::uint32_t& px, int x, int y)
                 {
                     std::uint32_t v;
                     if (BrushPixel(dc, brush, x, y, v))
                         px = v;
                 });
}

// Like FillDevice for a single colour, worked out once before the loop.
void FillDeviceColor(DcObject& dc, const RECT& device, COLORREF color)
{
    std::uint32_t v = PixelOf(color);
    ForEachPixel(dc, device, [&](std::uint32_t& px, int, int) { px = v; });
}

namespace
{

std::uint32_t Rop2(int rop, std::uint32_t pen, std::uint32_t dest)
{
    // The binary codes: bit (2 * pen + dest) of (code - 1) gives the
    // result bit.
    unsigned table = static_cast<unsigned>(rop - 1) & 0xF;
    // Each set table bit adds the places where pen and destination have that combination.
    // R2_XORPEN is 7, so the table is 6 (binary 0110): bit 1 gives ~pen & dest, bit 2 gives pen &
    // ~dest, together the exclusive or.
    std::uint32_t r = 0;
    for (int i = 0; i < 4; ++i)
        if (table & (1u << i))
            r |= ((i & 2) ? pen : ~pen) & ((i & 1) ? dest : ~dest);
    return r & 0x00FFFFFFu;
}

std::uint32_t Rop3(DWORD rop, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    // The ternary codes: bit (4 * pattern + 2 * source + dest) of the
    // code's third byte gives the result bit.
    unsigned table = (rop >> 16) & 0xFF;
    // SRCCOPY has 0xCC as its third byte: bits 2, 3, 6 and 7, exactly those with the source bit
    // set, so the result is s. The top byte is combined like the others, which lets a copy carry
    // the source's alpha along.
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (table & (1u << i))
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}

bool RopNeedsSource(DWORD rop)
{
    unsigned t = (rop >> 16) & 0xFF;
    // Compares the table's entries for source 1 with those for source 0; if they agree, the source
    // has no influence. SRCCOPY (0xCC) gives 0x33 against 0x00 and needs it; PATCOPY (0xF0) gives
    // 0x30 twice and does not.
    return ((t >> 2) & 0x33) != (t & 0x33);
}

bool RopNeedsPattern(DWORD rop)
{
    unsigned t = (rop >> 16) & 0xFF;
    // The same test for the pattern, whose two halves are the upper and lower four bits: PATCOPY
    // (0xF0) gives 0xF against 0, DSTINVERT (0x55) gives 5 twice.
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}

std::shared_ptr<DcObject> DcOf(HDC hdc)
{
    return FindAs<DcObject>(hdc, Kind::Dc);
}

void FillLogical(DcObject& dc, const RECT& r, const BrushObject& brush)
{
    FillDevice(dc, ToDevice(dc, r), brush);
}

// Hands the four sides of a frame to fill as rectangles lying inside device. An empty or reversed
// rectangle yields no calls.
void Frame(const RECT& device, int width, const std::function<void(const RECT&)>& fill)
{
    RECT r = device;
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // min and max keep a thick side within the rectangle: a width of 5 on a height of 3 gives a
    // top strip of 3 rows.
    fill(RECT{r.left, r.top, r.right, std::min(r.bottom, r.top + width)});
    fill(RECT{r.left, std::max(r.top, r.bottom - width), r.right, r.bottom});
    fill(RECT{r.left, r.top, std::min(r.right, r.left + width), r.bottom});
    fill(RECT{std::max(r.left, r.right - width), r.top, r.right, r.bottom});
}

void DrawLineDevice(DcObject& dc, POINT a, POINT b, COLORREF color, int width)
{
    // Bresenham, the end point left out as at home.
    int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
    int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
    // dy is kept negative, so one error term serves both axes. From (0, 0) to (4, 2) it starts at
    // 4 - 2 = 2, and the loop plots (0, 0), (1, 1), (2, 1) and (3, 2).
    int err = dx + dy;
    int x = a.x, y = a.y;
    // A wide pen stamps a square at every step: width 3 covers offsets -1 to 1, width 4 covers -2
    // to 1.
    int half = width > 1 ? width / 2 : 0;
    // Stops before b is plotted, so joined lines do not draw their common point twice, and a line
    // from a point to itself draws nothing.
    while (x != b.x || y != b.y)
    {
        if (width > 1)
        {
            for (int oy = -half; oy < width - half; ++oy)
                for (int ox = -half; ox < width - half; ++ox)
                    PlotDevice(dc, x + ox, y + oy, color, dc.state.rop2);
        }
        else
        {
            PlotDevice(dc, x, y, color, dc.state.rop2);
        }
        int e2 = 2 * err;
        if (e2 >= dy)
        {
            err += dy;
            x += sx;
        }
        if (e2 <= dx)
        {
            err += dx;
            y += sy;
        }
    }
}

// The source pixels of a blit, fetched before anything is written so a
// bitmap can be blitted onto itself: the part of the source rectangle that
// lies within the source bitmap, however large the rectangle. A
// black-and-white source reads as the destination's text (black) and
// background (white) colours, a colour source into a black-and-white
// destination as white where it has the source's background colour.
struct SourceView
{
    // False when the source has no bitmap at all. A bitmap that the rectangle misses is still
    // present, with an empty have, and At then answers null everywhere.
    bool present = false;
    RECT have{0, 0, 0, 0}; // device coordinates of the source
    std::vector<std::uint32_t> pixels;

    // The pixel at a device point of the source, or null outside the bitmap.
    const std::uint32_t* At(long long x, long long y) const
    {
        // have is half-open. The coordinates are 64-bit so that a far-off source position plus an
        // offset cannot wrap into the valid range.
        if (x < have.left || x >= have.right || y < have.top || y >= have.bottom)
            return nullptr;
        return &pixels[static_cast<std::size_t>(y - have.top) * static_cast<std::size_t>(have.right - have.left) +
                       static_cast<std::size_t>(x - have.left)];
    }
};

// Copies the needed source pixels, already converted for the destination's depth, so the blit can
// work without looking at either bitmap's format.
SourceView ReadSource(DcObject* src, const RECT& device, DcObject& dest)
{
    SourceView v;
    if (!src)
        return v;
    BitmapObject* bmp = Pixels(*src);
    if (!bmp)
        return v;
    v.present = true;
    // Clipping here bounds the copy by the bitmap, not by the request: {-5, 0, 20, 10} on a 16 by
    // 8 bitmap reads {0, 0, 16, 8}.
    v.have = RECT{std::max(device.left, LONG{0}), std::max(device.top, LONG{0}),
                  std::min(device.right, LONG{bmp->width}), std::min(device.bottom, LONG{bmp->height})};
    if (v.have.right <= v.have.left || v.have.bottom <= v.have.top)
    {
        v.have = RECT{0, 0, 0, 0};
        return v;
    }
    BitmapObject* destBmp = Pixels(dest);
    bool destMono = destBmp && destBmp->bitsPerPixel == 1;
    // The background colour comes from the source context in this direction; for a black-and-white
    // source the colours come from the destination context.
    std::uint32_t srcBk = PixelOf(src->state.bkColor);
    v.pixels.reserve(static_cast<std::size_t>(v.have.right - v.have.left) *
                     static_cast<std::size_t>(v.have.bottom - v.have.top));
    for (LONG y = v.have.top; y < v.have.bottom; ++y)
    {
        const std::uint32_t* row = bmp->Row(static_cast<int>(y));
        for (LONG x = v.have.left; x < v.have.right; ++x)
        {
            std::uint32_t p = row[x];
            // Conversion happens only when the depths differ in kind. Two black-and-white bitmaps,
            // or two colour ones, pass their pixels through unchanged.
            if (bmp->bitsPerPixel == 1 && !destMono)
                p = PixelOf(p ? dest.state.bkColor : dest.state.textColor);
            else if (bmp->bitsPerPixel != 1 && destMono)
                p = (p & 0x00FFFFFFu) == srcBk ? 0x00FFFFFFu : 0u;
            v.pixels.push_back(p);
        }
    }
    return v;
}

// Maps each destination pixel of a stretched blit to its source pixel
// (nearest, from the pixel centres) and lets op combine them. Negative
// sizes mirror, as at home.
template <class Op>
bool Stretch(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int sx, int sy, int sw, int sh, bool needSource,
             Op op)
{
    // The lock is the caller's to hold for the whole call; this template does not take it.
    auto dest = DcOf(hdcDest);
    if (!dest)
        return false;
    std::shared_ptr<DcObject> src;
    if (hdcSrc)
    {
        // A source handle that is given must be valid, even if the operation turns out not to read
        // the source.
        src = DcOf(hdcSrc);
        if (!src)
            return false;
    }
    if (needSource && !src)
        return false;
    // A negative extent starts at the other end and mirrors.
    bool flipX = false, flipY = false;
    auto unmirror = [](int& at, int& extent, bool& flip)
    {
        // Position 10 with extent -4 becomes position 6 with extent 4, covering the same span. The
        // flip is toggled and not set, so negative extents on both source and destination cancel
        // out.
        if (extent < 0)
        {
            at += extent;
            extent = -extent;
            flip = !flip;
        }
    };
    unmirror(x, w, flipX);
    unmirror(y, h, flipY);
    unmirror(sx, sw, flipX);
    unmirror(sy, sh, flipY);
    // Nothing to draw counts as success. It also guards the divisions by w and h below.
    if (w == 0 || h == 0)
        return true;
    // ToDevice only shifts, so w and h are device sizes too and can be used in the pixel mapping.
    RECT destDev = ToDevice(*dest, RECT{x, y, x + w, y + h});
    RECT srcDev{0, 0, 0, 0};
    SourceView source;
    if (needSource)
    {
        if (sw == 0 || sh == 0)
            return true;
        srcDev = ToDevice(*src, RECT{sx, sy, sx + sw, sy + sh});
        // Read in full before the first write, which is what makes overlapping blits within one
        // bitmap work.
        source = ReadSource(src.get(), srcDev, *dest);
        // A screen or window context has no pixels here to read: the
        // destination keeps its own.
        if (!source.present)
            return true;
    }
    ForEachPixel(*dest, destDev,
                 [&](std::uint32_t& px, int dx, int dy)
                 {
                     std::uint32_t s = 0;
                     if (needSource)
                     {
                         // Measured from the unclipped destination, so a clip hides pixels without
                         // changing which source pixel the others get.
                         long long i = dx - destDev.left;
                         long long j = dy - destDev.top;
                         // Takes the source pixel under the destination pixel's centre. From 2 to
                         // 4 wide, i = 0 to 3 give 0, 0, 1, 1; from 4 to 2 wide, i = 0 and 1 give
                         // 1 and 3. With equal widths the result is i itself. 64-bit products keep
                         // large extents from overflowing.
                         int cx = static_cast<int>((2 * i + 1) * sw / (2LL * w));
                         int cy = static_cast<int>((2 * j + 1) * sh / (2LL * h));
                         if (flipX)
                             cx = sw - 1 - cx;
                         if (flipY)
                             cy = sh - 1 - cy;
                         const std::uint32_t* sp = source.At(static_cast<long long>(srcDev.left) + cx,
                                                             static_cast<long long>(srcDev.top) + cy);
                         // Destination pixels whose source lies outside the bitmap keep their
                         // value.
                         if (!sp)
                             return; // outside the source bitmap
                         s = *sp;
                     }
                     op(px, s, dx, dy, *dest);
                 });
    return true;
}

// The common path of BitBlt, StretchBlt and PatBlt: finds out which operands the raster code uses,
// then lets Stretch walk the pixels and Rop3 combine them.
bool RopBlit(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop)
{
    // These two are flags placed beside the raster code, not part of the operation.
    rop &= ~(NOMIRRORBITMAP | CAPTUREBLT);
    bool needSource = RopNeedsSource(rop);
    bool needPattern = RopNeedsPattern(rop);
    auto lock = Lock();
    auto destDc = DcOf(dest);
    // Sharing ownership keeps the brush alive through the blit. With a bad destination it stays
    // null, and Stretch then reports the failure.
    std::shared_ptr<BrushObject> brush = destDc ? destDc->state.brush : nullptr;
    return Stretch(dest, x, y, w, h, src, sx, sy, sw, sh, needSource,
                   [&](std::uint32_t& px, std::uint32_t s, int dx, int dy, DcObject& d)
                   {
                       std::uint32_t p = 0;
                       // With no brush selected, or one that paints nothing, a pattern operation
                       // leaves the pixel alone.
                       if (needPattern && (!brush || !BrushPixel(d, *brush, dx, dy, p)))
                           return;
                       px = Rop3(rop, p, s, px);
                   });
}

// Every pixel of a device rectangle with the pen's raster operation; only
// the part on the surface is walked.
void PlotRect(DcObject& dc, const RECT& device, COLORREF color)
{
    // Clamping the loop keeps a huge rectangle from costing more than the surface's size; the clip
    // is tested for each pixel in PlotDevice.
    const RECT surface = SurfaceBounds(dc);
    for (LONG y = std::max(device.top, surface.top); y < std::min(device.bottom, surface.bottom); ++y)
        for (LONG x = std::max(device.left, surface.left); x < std::min(device.right, surface.right); ++x)
            PlotDevice(dc, x, y, color, dc.state.rop2);
}

// The pixel of a memory DC's bitmap at a logical point within the clip, or
// null.
std::uint32_t* PixelAt(DcObject& dc, int x, int y, BitmapObject*& bmp)
{
    // Set even when the answer is null, so callers must test the returned pointer, not bmp.
    bmp = Pixels(dc);
    POINT p = ToDevice(dc, x, y);
    // The effective clip lies within the bitmap, so passing this test also makes the indexing
    // below valid.
    if (!bmp || !Contains(EffectiveClip(dc), p.x, p.y))
        return nullptr;
    return &bmp->Row(p.y)[p.x];
}

BYTE Channel(std::uint32_t px, int shift)
{
    return static_cast<BYTE>((px >> shift) & 0xFF);
}

} // namespace

// The pixel writer for pens: ignores points off the bitmap or outside the clip, and applies the
// raster operation to the pixel already there.
void PlotDevice(DcObject& dc, int x, int y, COLORREF color, int rop2)
{
    BitmapObject* bmp = Pixels(dc);
    if (!bmp || x < 0 || y < 0 || x >= bmp->width || y >= bmp->height)
        return;
    // The bounds were checked above, so the stored clip is enough here and no combined region has
    // to be built for every pixel.
    if (dc.state.hasClip && !Contains(dc.state.clip, x, y))
        return;
    std::uint32_t& px = bmp->Row(y)[x];
    // Fit is applied after the raster operation, so what is stored suits the bitmap and not just
    // the pen.
    px = bmp->Fit(Rop2(rop2, PixelOf(color), px));
}

// False for a missing or null pen, with out and width left untouched; callers must test the result
// before using either.
bool PenColor(const DcObject& dc, COLORREF& out, int& width)
{
    const auto& pen = dc.state.pen;
    // The mask strips the other bits of the pen style, which would otherwise hide a null pen.
    if (!pen || (pen->logPen.lopnStyle & PS_STYLE_MASK) == PS_NULL)
        return false;
    out = pen->dcPen ? dc.state.dcPenColor : pen->logPen.lopnColor;
    // A pen of width 0 draws one pixel wide.
    width = std::max(1, static_cast<int>(pen->logPen.lopnWidth.x));
    return true;
}

} // namespace win32ui::gdi

using namespace win32ui::gdi;

namespace
{

// f(dc, brush) for a rectangle's call on a context with a brush handle (or
// a system colour index plus one); 0 for a bad one of the three.
template <class F>
int WithBrush(HDC hdc, const RECT* rect, HBRUSH brush, F f)
{
    if (!rect)
        return 0;
    // Covers the brush lookup as well as f, so neither the context nor the brush can be changed by
    // another thread in between.
    auto lock = Lock();
    auto dc = DcOf(hdc);
    auto b = ResolveBrush(brush);
    if (!dc || !b)
        return 0;
    f(*dc, *b);
    return 1;
}

} // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    return WithBrush(hdc, rect, brush, [&](DcObject& dc, const BrushObject& b) { FillLogical(dc, *rect, b); });
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    // The frame is one device pixel wide and painted with the brush; the context's pen plays no
    // part.
    return WithBrush(hdc, rect, brush,
                     [&](DcObject& dc, const BrushObject& b)
                     { Frame(ToDevice(dc, *rect), 1, [&](const RECT& r) { FillDevice(dc, r, b); }); });
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    if (!rect)
        return FALSE;
    auto lock = Lock();
    auto dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    // Flips the three colour bytes and leaves the top byte: 0x00123456 becomes 0x00EDCBA9, and a
    // second call restores it.
    ForEachPixel(*dc, ToDevice(*dc, *rect), [](std::uint32_t& px, int, int) { px ^= 0x00FFFFFFu; });
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    if (!rect)
        return FALSE;
    auto lock = Lock();
    auto dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    // Every other pixel of the frame inverted, so a second call takes it
    // away again.
    RECT d = ToDevice(*dc, *rect);
    Frame(d, 1,
          [&](const RECT& r)
          {
              ForEachPixel(*dc, r,
                           [](std::uint32_t& px, int x, int y)
                           {
                               // The parity uses device coordinates, not the distance from the
                               // corner, so the same rectangle always hits the same pixels.
                               if (((x + y) & 1) == 0)
                                   px ^= 0x00FFFFFFu;
                           });
          });
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    auto lock = Lock();
    auto dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    // Callers may give the corners in any order; FillDevice and Frame expect left below right and
    // top below bottom.
    RECT d = Ordered(ToDevice(*dc, RECT{left, top, right, bottom}));
    // The fill comes first so that the outline lies on top. It ignores the context's raster
    // operation, which applies to the pen only and then sees the filled pixels.
    if (dc->state.brush)
        FillDevice(*dc, d, *dc->state.brush);
    COLORREF pen;
    int width;
    if (PenColor(*dc, pen, width))
        Frame(d, width, [&](const RECT& r) { PlotRect(*dc, r, pen); });
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    auto lock = Lock();
    auto dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    // A context without pixels here has nothing to draw on; on a bitmap,
    // only the rows on it are worked out.
    if (!Pixels(*dc))
        return TRUE;
    RECT d = Ordered(ToDevice(*dc, RECT{left, top, right, bottom}));
    // A rounded box whose corner ellipses are as large as the box itself is an ellipse. Row
    // answers the half-open run of columns inside the shape for one row.
    const RoundedBox shape(d.left, d.top, d.right, d.bottom, d.right - d.left, d.bottom - d.top);
    const RECT surface = SurfaceBounds(*dc);
    const LONG firstRow = std::max(d.top, surface.top);
    const LONG endRow = std::min(d.bottom, surface.bottom);
    if (dc->state.brush)
        for (LONG y = firstRow; y < endRow; ++y)
        {
            const auto [l, r] = shape.Row(y);
            // An empty run means the shape does not touch this row.
            if (l < r)
                FillDevice(*dc, RECT{l, y, r, y + 1}, *dc->state.brush);
        }
    COLORREF pen;
    int width;
    if (!PenColor(*dc, pen, width))
        return TRUE;
    // The outline: the pixels inside with a neighbour outside.
    auto inside = [](const std::pair<LONG, LONG>& run, LONG x) { return x >= run.first && x < run.second; };
    for (LONG y = firstRow; y < endRow; ++y)
    {
        // The neighbouring rows are taken from the shape, not from the surface. An ellipse cut off
        // by the bitmap's edge therefore gets no false outline along the cut.
        const auto above = shape.Row(y - 1);
        const auto row = shape.Row(y);
        const auto below = shape.Row(y + 1);
        // Only the columns on the surface are visited, while the neighbour test still uses the
        // unclipped runs.
        for (LONG x = std::max(row.first, surface.left); x < std::min(row.second, surface.right); ++x)
            if (!inside(row, x - 1) || !inside(row, x + 1) || !inside(above, x) || !inside(below, x))
                PlotDevice(*dc, x, y, pen, dc->state.rop2);
    }
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    // There is no source context to read, so SRCCOPY and the like fail, while PATCOPY, DSTINVERT
    // and BLACKNESS pass.
    if (RopNeedsSource(rop & ~(NOMIRRORBITMAP | CAPTUREBLT)))
        return FALSE;
    // The zero source extents are harmless, since Stretch looks at them only when the operation
    // needs a source.
    return RopBlit(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop) ? TRUE : FALSE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old)
{
    auto lock = Lock();
    auto dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->state.position;
    // Kept in logical units and converted only when a line is drawn, so a change of origin in
    // between shifts the starting point.
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    auto lock = Lock();
    auto dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    COLORREF pen;
    int width;
    // Without pixels or a pen there is nothing to draw, but the position below still moves, so
    // later lines start in the right place.
    if (Pixels(*dc) && PenColor(*dc, pen, width))
    {
        POINT a = ToDevice(*dc, dc->state.position.x, dc->state.position.y);
        POINT b = ToDevice(*dc, x, y);
        DrawLineDevice(*dc, a, b, pen, width);
    }
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out)
{
    if (!out)
        return FALSE;
    auto lock = Lock();
    auto dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    *out = dc->state.position;
    return TRUE;
}

// Draws up to two one-pixel rings from the outside in, each shrinking r, then optionally fills
// what is left and hands it back. With EDGE_RAISED and BF_RECT, {0, 0, 20, 10} goes to {1, 1, 19,
// 9} and then {2, 2, 18, 8}.
BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags)
{
    if (!rect)
        return FALSE;
    auto lock = Lock();
    auto dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    if (flags & BF_DIAGONAL)
        return TRUE;
    RECT r = *rect;
    // Lines are logical rectangles one unit thick, which is one pixel because the mapping does not
    // scale.
    auto line = [&](const RECT& lr, int color) { FillDeviceColor(*dc, ToDevice(*dc, lr), GetSysColor(color)); };
    // One ring of the edge: top and left in one colour, bottom and right in
    // the other, on the sides asked for; the rectangle shrinks by it.
    auto ring = [&](int topLeft, int bottomRight)
    {
        // BF_MONO takes precedence over BF_FLAT; either one replaces both colours of the ring.
        if (flags & BF_MONO)
            topLeft = bottomRight = COLOR_WINDOWFRAME;
        else if (flags & BF_FLAT)
            topLeft = bottomRight = COLOR_BTNSHADOW;
        if (flags & BF_TOP)
            line(RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
        if (flags & BF_LEFT)
            line(RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
        // Drawn after top and left, so the corners shared with them take the bottom and right
        // colour.
        if (flags & BF_BOTTOM)
            line(RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
        if (flags & BF_RIGHT)
            line(RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
        // The shrinking waits until all four sides are drawn, since each side is measured from the
        // full rectangle. Sides not asked for do not move.
        if (flags & BF_TOP)
            ++r.top;
        if (flags & BF_LEFT)
            ++r.left;
        if (flags & BF_BOTTOM)
            --r.bottom;
        if (flags & BF_RIGHT)
            --r.right;
    };
    // The outer ring must come before the inner one, which is drawn in the rectangle the first has
    // shrunk. If raised and sunken bits are both set, raised wins.
    if (edge & BDR_RAISEDOUTER)
        ring(COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    else if (edge & BDR_SUNKENOUTER)
        ring(COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    if (edge & BDR_RAISEDINNER)
        ring(COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    else if (edge & BDR_SUNKENINNER)
        ring(COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    if (flags & BF_MIDDLE)
        FillDeviceColor(*dc, ToDevice(*dc, r), GetSysColor(COLOR_BTNFACE));
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state)
{
    if (!rect)
        return FALSE;
    {
        // Only checks the handle; the lock is dropped before DrawEdge, which takes it itself.
        auto lock = Lock();
        if (!DcOf(hdc))
            return FALSE;
    }
    // The face of a push button; the glyphs of the other parts are the
    // presenter's to draw.
    if (type == DFC_BUTTON && (state & DFCS_BUTTONPUSH))
    {
        // DrawEdge shrinks the rectangle it gets because of BF_ADJUST, so it works on a copy. The
        // caller's rectangle changes only with DFCS_ADJUSTRECT.
        RECT r = *rect;
        DrawEdge(hdc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
        if (state & DFCS_ADJUSTRECT)
            *rect = r;
    }
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    auto lock = Lock();
    auto dc = DcOf(hdc);
    BitmapObject* bmp = nullptr;
    std::uint32_t* px = dc ? PixelAt(*dc, x, y, bmp) : nullptr;
    // CLR_INVALID covers a bad handle, a context without pixels and a point outside the clip
    // alike.
    return px ? ColorOf(*px) : CLR_INVALID;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    auto lock = Lock();
    auto dc = DcOf(hdc);
    BitmapObject* bmp = nullptr;
    std::uint32_t* px = dc ? PixelAt(*dc, x, y, bmp) : nullptr;
    if (!px)
        return CLR_INVALID;
    *px = bmp->Fit(PixelOf(color));
    // Answers the colour as stored, which can differ from the one asked for once Fit has been
    // applied.
    return ColorOf(*px);
}

// ------------------------------------------------------------------ bitmaps

namespace
{

// Sizes a bitmap may have: larger ones are refused instead of exhausting
// memory.
constexpr long long kMaxPixels = 1LL << 26;

HBITMAP InsertBitmap(std::shared_ptr<BitmapObject> b)
{
    return static_cast<HBITMAP>(Insert(std::move(b)));
}

std::shared_ptr<BitmapObject> TryNewBitmap(int width, int height, int bpp)
{
    // The product is formed in 64 bits, so it cannot wrap past the limit: 8192 by 8192 is exactly
    // 1 << 26 and passes, one more column is refused.
    if (width < 0 || height < 0 || static_cast<long long>(width) * height > kMaxPixels)
        return nullptr;
    // Running out of memory becomes a null result, so no exception leaves the API functions that
    // call this.
    try
    {
        return NewBitmap(width, height, bpp);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// The bytes of a row of width pixels padded to align bytes, in 64 bits so
// that no width a header can state overflows it.
std::size_t Stride(long long width, long long bpp, long long align)
{
    // Rounds the row up to whole units of align bytes. Three 24-bit pixels with align 4 are 72
    // bits: (72 + 31) / 32 = 3 units, 12 bytes.
    const long long bits = align * 8;
    return static_cast<std::size_t>(((width * bpp + bits - 1) / bits) * align);
}

// Pixel x of a row of 1-, 24- or 32-bit pixels (0 for another depth); a
// 1-bit pixel is mono[0] or mono[1].
std::uint32_t ReadPixel(const BYTE* row, int x, int bpp, const std::uint32_t (&mono)[2])
{
    switch (bpp)
    {
    case 1:
        // The leftmost pixel is the highest bit of a byte: x = 10 is in byte 1 under the mask 0x80
        // >> 2 = 0x20.
        return mono[(row[x / 8] & (0x80 >> (x % 8))) ? 1 : 0];
    case 24:
        // The bytes lie in the order blue, green, red, which gives 0x00RRGGBB.
        return static_cast<std::uint32_t>(row[x * 3]) | (static_cast<std::uint32_t>(row[x * 3 + 1]) << 8) |
               (static_cast<std::uint32_t>(row[x * 3 + 2]) << 16);
    case 32:
    {
        std::uint32_t px;
        // Copied bytewise because the caller's buffer need not be aligned. The top byte is kept.
        std::memcpy(&px, row + static_cast<std::size_t>(x) * 4, 4);
        return px;
    }
    default:
        return 0; // palette and 16-bit contents are not read
    }
}

// The scan lines [start, start + lines) that a bitmap of height rows has.
UINT LinesWithin(UINT start, UINT lines, int height)
{
    // Returning here also keeps the subtraction below from wrapping around.
    if (height <= 0 || start >= static_cast<UINT>(height))
        return 0;
    // With start 6, 10 lines asked for and a height of 8, two lines remain.
    return std::min(lines, static_cast<UINT>(height) - start);
}

} // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    auto lock = Lock();
    auto dc = DcOf(hdc);
    if (!dc || width < 0 || height < 0)
        return nullptr;
    // An empty size is not an error: it gives a 1 by 1 black-and-white bitmap.
    if (width == 0 || height == 0)
        return InsertBitmap(NewBitmap(1, 1, 1));
    // A memory context is compatible with the bitmap it holds: with its
    // first, black-and-white one, the new bitmap is black and white too.
    int bpp = 32;
    if (dc->dcKind == DcKind::Memory && dc->state.bitmap && dc->state.bitmap->bitsPerPixel == 1)
        bpp = 1;
    auto b = TryNewBitmap(width, height, bpp);
    return b ? InsertBitmap(std::move(b)) : nullptr;
}

// Checks the format, makes the bitmap and copies in the initial bits if there are any. Depths of
// 4, 8 and 16 are accepted, but their initial bits read as 0 in ReadPixel.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1 || width < 0 || height < 0)
        return nullptr;
    switch (bitsPerPixel)
    {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return nullptr;
    }
    auto lock = Lock();
    if (width == 0 || height == 0)
        return InsertBitmap(NewBitmap(1, 1, 1));
    auto b = TryNewBitmap(width, height, bitsPerPixel == 1 ? 1 : static_cast<int>(bitsPerPixel));
    if (!b)
        return nullptr;
    if (bits)
    {
        // Rows top-down, each padded to a WORD, as a device bitmap's are.
        const BYTE* in = static_cast<const BYTE*>(bits);
        // Widths of 10 and 17 at one bit per pixel take 2 and 4 bytes a row. The caller's buffer
        // must hold height rows of this size.
        const std::size_t stride = Stride(width, bitsPerPixel, 2);
        // These bits come without a colour table, so 0 is black and 1 is white.
        const std::uint32_t mono[2] = {0u, 0x00FFFFFFu};
        for (int y = 0; y < height; ++y)
        {
            const BYTE* row = in + static_cast<std::size_t>(y) * stride;
            std::uint32_t* out = b->Row(y);
            for (int x = 0; x < width; ++x)
                out[x] = ReadPixel(row, x, static_cast<int>(bitsPerPixel), mono);
        }
    }
    return InsertBitmap(std::move(b));
}

// Makes a 32-bit bitmap whose pixel memory the program can write directly. Other depths, file
// sections and palette colours are refused.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD)
{
    // Cleared first, so that every failure below leaves the caller with a null pointer.
    if (bits)
        *bits = nullptr;
    if (!info || section || usage != DIB_RGB_COLORS)
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // INT32_MIN is excluded because the height is negated further down, and that value has no
    // positive counterpart.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN ||
        h.biPlanes != 1 || h.biBitCount != 32)
        return nullptr;
    if (h.biCompression == BI_BITFIELDS)
    {
        // With BI_BITFIELDS three channel masks follow the header. Only the layout the bitmaps
        // already use, 0x00RRGGBB, is accepted, so no conversion is ever needed.
        const DWORD* masks = reinterpret_cast<const DWORD*>(info->bmiColors);
        if (masks[0] != 0x00FF0000 || masks[1] != 0x0000FF00 || masks[2] != 0x000000FF)
            return nullptr;
    }
    else if (h.biCompression != BI_RGB)
        return nullptr;
    auto lock = Lock();
    if (hdc && !DcOf(hdc))
        return nullptr;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    auto b = TryNewBitmap(h.biWidth, height, 32);
    if (!b)
        return nullptr;
    b->dibSection = true;
    // A positive height means that the first row in memory is the bottom one, a negative height
    // the top one.
    b->bottomUp = h.biHeight > 0;
    if (bits)
        *bits = b->pixels.data();
    return InsertBitmap(std::move(b));
}

// Copies scan lines out in the format the header asks for, or describes the bitmap when bits is
// null. Answers the number of lines copied, or the bitmap's height for a query.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage)
{
    if (!info || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    auto lock = Lock();
    auto b = FindAs<BitmapObject>(bitmap, Kind::Bitmap);
    if (!b || !DcOf(hdc))
        return 0;
    if (!bits)
    {
        // A query with a bit count already set leaves the header as it is and only answers the
        // height.
        if (h.biBitCount == 0)
        {
            // Only the header: the bitmap's own format.
            h.biWidth = b->width;
            h.biHeight = b->height;
            h.biPlanes = 1;
            h.biBitCount = static_cast<WORD>(b->bitsPerPixel);
            h.biCompression = BI_RGB;
            // Rows are padded to 4 bytes: 10 by 4 pixels at 32 bits give 40 * 4 = 160.
            h.biSizeImage =
                static_cast<DWORD>(Stride(b->width, b->bitsPerPixel, 4) * static_cast<std::size_t>(b->height));
            h.biClrUsed = 0;
            h.biClrImportant = 0;
        }
        return b->height;
    }
    int bpp = h.biBitCount;
    if ((bpp != 32 && bpp != 24 && bpp != 1) || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == INT32_MIN)
        return 0;
    int width = h.biWidth;
    // Rows beyond the bitmap do not exist, so a taller request is cut to its height.
    int height = std::min(h.biHeight < 0 ? -h.biHeight : h.biHeight, b->height);
    bool bottomUp = h.biHeight > 0;
    // Follows from the width in the header, not the bitmap's, because it describes the caller's
    // buffer.
    const std::size_t stride = Stride(width, bpp, 4);
    if (bpp == 1)
    {
        // Two-entry table for black and white; the caller's info must have room for both entries.
        info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        (&info->bmiColors[0])[1] = RGBQUAD{255, 255, 255, 0};
    }
    const UINT count = LinesWithin(start, lines, height);
    BYTE* out = static_cast<BYTE*>(bits);
    for (UINT k = 0; k < count; ++k)
    {
        const int line = static_cast<int>(start + k);
        // Scan line 0 is the bottom row of a bottom-up DIB.
        int y = bottomUp ? height - 1 - line : line;
        BYTE* row = out + static_cast<std::size_t>(k) * stride;
        // Clears the padding and any columns wider than the bitmap, and lets the one-bit case
        // below simply set bits.
        std::memset(row, 0, stride);
        const std::uint32_t* in = b->Row(y);
        for (int x = 0; x < width && x < b->width; ++x)
        {
            std::uint32_t px = in[x];
            if (bpp == 32)
                std::memcpy(row + x * 4, &px, 4);
            else if (bpp == 24)
            {
                row[x * 3] = Channel(px, 0);
                row[x * 3 + 1] = Channel(px, 8);
                row[x * 3 + 2] = Channel(px, 16);
            }
            else if (FitMono(px) != 0)
                row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    return static_cast<int>(count);
}

// The reverse of GetDIBits: writes scan lines from the caller's buffer into the bitmap. Here a
// null context is accepted, but a bad handle is not.
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    if (!info || !bits || usage != DIB_RGB_COLORS)
        return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int bpp = h.biBitCount;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || (bpp != 32 && bpp != 24 && bpp != 1) || h.biCompression != BI_RGB ||
        h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return 0;
    auto lock = Lock();
    auto b = FindAs<BitmapObject>(bitmap, Kind::Bitmap);
    if (!b || (hdc && !DcOf(hdc)))
        return 0;
    int width = h.biWidth;
    int height = std::min(h.biHeight < 0 ? -h.biHeight : h.biHeight, b->height);
    bool bottomUp = h.biHeight > 0;
    const std::size_t stride = Stride(width, bpp, 4);
    // Black and white unless the header is for one bit per pixel, whose own two colours then
    // replace them.
    std::uint32_t colors[2] = {0, 0x00FFFFFF};
    if (bpp == 1)
        for (int i = 0; i < 2; ++i)
        {
            const RGBQUAD& q = (&info->bmiColors[0])[i];
            colors[i] = static_cast<std::uint32_t>(q.rgbBlue) | (static_cast<std::uint32_t>(q.rgbGreen) << 8) |
                        (static_cast<std::uint32_t>(q.rgbRed) << 16);
        }
    const BYTE* in = static_cast<const BYTE*>(bits);
    const UINT count = LinesWithin(start, lines, height);
    for (UINT k = 0; k < count; ++k)
    {
        const int line = static_cast<int>(start + k);
        int y = bottomUp ? height - 1 - line : line;
        const BYTE* row = in + static_cast<std::size_t>(k) * stride;
        std::uint32_t* out = b->Row(y);
        // Columns beyond the bitmap are ignored, and bitmap columns beyond the header's width keep
        // their pixels. Fit adapts each value to the bitmap's depth.
        for (int x = 0; x < width && x < b->width; ++x)
            out[x] = b->Fit(ReadPixel(row, x, bpp, colors));
    }
    return static_cast<int>(count);
}

// Reads the size noted by SetBitmapDimensionEx, which is independent of the width and height in
// pixels.
BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE out)
{
    if (!out)
        return FALSE;
    auto lock = Lock();
    auto b = FindAs<BitmapObject>(bitmap, Kind::Bitmap);
    if (!b)
        return FALSE;
    *out = b->dimension;
    return TRUE;
}

BOOL SetBitmapDimensionEx(HBITMAP bitmap, int width, int height, LPSIZE old)
{
    auto lock = Lock();
    auto b = FindAs<BitmapObject>(bitmap, Kind::Bitmap);
    if (!b)
        return FALSE;
    if (old)
        *old = b->dimension;
    // Only the note changes; no pixels are resized or moved.
    b->dimension = SIZE{width, height};
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop)
{
    // The source gets the same extent as the destination, so pixels map one to one. A negative
    // width flips both sides, which cancels: BitBlt never mirrors.
    return RopBlit(dest, x, y, width, height, src, srcX, srcY, width, height, rop) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                DWORD rop)
{
    // The two extents are independent here, so their ratio scales and differing signs mirror.
    return RopBlit(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop) ? TRUE : FALSE;
}

// Blends a stretched source over the destination, by a constant alpha and optionally by each
// pixel's own.
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth, int srcHeight,
                BLENDFUNCTION blend)
{
    // Stretch would mirror for negative sizes, so they are refused before it is called.
    if (blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0)
        return FALSE;
    // Covers both the bounds check and the blit, so the source bitmap cannot change between them.
    auto lock = Lock();
    auto s = DcOf(src);
    if (!s)
        return FALSE;
    // The source rectangle must lie within the source bitmap, as at home.
    if (BitmapObject* sb = Pixels(*s))
    {
        RECT r = ToDevice(*s, RECT{srcX, srcY, srcX + srcWidth, srcY + srcHeight});
        if (r.left < 0 || r.top < 0 || r.right > sb->width || r.bottom > sb->height)
            return FALSE;
    }
    unsigned sca = blend.SourceConstantAlpha;
    bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    return Stretch(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, true,
                   [&](std::uint32_t& px, std::uint32_t sp, int, int, DcObject&)
                   {
                       std::uint32_t out = 0;
                       // The destination's weight is 255 - srcA. Adding 127 before dividing by 255
                       // rounds to nearest.
                       unsigned srcA = perPixel ? (Channel(sp, 24) * sca + 127) / 255 : sca;
                       // The top byte is blended with the same formula as the colours, so the
                       // destination's alpha is updated too.
                       for (int shift = 0; shift < 32; shift += 8)
                       {
                           unsigned sc = Channel(sp, shift);
                           unsigned dc = Channel(px, shift);
                           // A per-pixel source is premultiplied by its alpha;
                           // a constant alpha weighs both.
                           unsigned sPart = (sc * sca + 127) / 255;
                           // With a constant alpha of 128, source 255 over destination 100 gives
                           // 128 + (100 * 127 + 127) / 255 = 128 + 50 = 178.
                           unsigned v = sPart + (dc * (255 - srcA) + 127) / 255;
                           // The sum can exceed 255 if a source colour is larger than its alpha
                           // allows; without the limit it would spill into the next channel.
                           out |= static_cast<std::uint32_t>(std::min(v, 255u)) << shift;
                       }
                       px = out;
                   })
               ? TRUE
               : FALSE;
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                    int srcHeight, UINT transparent)
{
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0)
        return FALSE;
    // Only the three colour bytes take part in the comparison below, so a source pixel's alpha
    // does not keep it from matching.
    std::uint32_t key = PixelOf(transparent);
    auto lock = Lock();
    return Stretch(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, true,
                   [&](std::uint32_t& px, std::uint32_t sp, int, int, DcObject&)
                   {
                       // Stretch picks whole source pixels and never mixes them, so the key colour
                       // stays exact even when the image is scaled.
                       if ((sp & 0x00FFFFFFu) != key)
                           px = sp;
                   })
               ? TRUE
               : FALSE;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush)
{
    auto lock = Lock();
    auto dc = DcOf(hdc);
    auto rgn = FindAs<RegionObject>(region, Kind::Region);
    auto b = ResolveBrush(brush);
    if (!dc || !rgn || !b)
        return FALSE;
    // The rectangles are taken as logical and shifted by the origins, unlike those of a clip
    // region, which are device coordinates.
    for (const RECT& r : rgn->rects)
        FillLogical(*dc, r, *b);
    return TRUE;
}
