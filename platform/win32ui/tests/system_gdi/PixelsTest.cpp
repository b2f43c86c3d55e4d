// Pixels of memory bitmaps: fills, lines, text backgrounds, blits, DIB
// bits, regions and clip, and a window printed into a bitmap.
#include <cstring>
#include <vector>

#include "Fixtures.h"
#include "internal/Gdi.h"

namespace
{

using systest::DibCanvas;

// As a COLORREF this is 0x000A0AC8, with red in the low byte. The 32-bit DIB pixels hold it the
// other way round as 0x00C80A0A, which is the value the printed window is checked against.
constexpr COLORREF kRed = RGB(200, 10, 10);

// The same pixels are checked twice, once as raw memory and once through GetPixel, so the two byte
// orders are held against each other. 10, 20, 30 is 0x0A141E in the bits, but 0x1E140A as a
// COLORREF.
TEST(Pixels, FillRectWritesTheDibBits)
{
    DibCanvas c(4, 3);
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    // Right and bottom are exclusive: {1, 1, 3, 2} covers just (1, 1) and (2, 1), which are
    // bits[5] and bits[6] of the 4-wide bitmap.
    RECT r{1, 1, 3, 2};
    EXPECT_EQ(FillRect(c.dc, &r, brush), 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            bool inside = x >= 1 && x < 3 && y == 1;
            // GDI writes alpha 0, as at home.
            EXPECT_EQ(c.bits[y * 4 + x], inside ? 0x000A141Eu : 0u) << x << "," << y;
            EXPECT_EQ(GetPixel(c.dc, x, y), inside ? RGB(10, 20, 30) : RGB(0, 0, 0));
        }
    // The columns run from 0 to 3, so x = 4 is the first one outside and gives CLR_INVALID instead
    // of a colour.
    EXPECT_EQ(GetPixel(c.dc, 4, 0), CLR_INVALID);
    DeleteObject(brush);
}

// Drawing coordinates stay top-down whatever the row order in memory. In this 2 by 2 bitmap (0, 0)
// is the start of the second stored row, index 2, while index 0 holds the pixel (0, 1).
TEST(Pixels, ABottomUpDibKeepsItsRowsBottomUp)
{
    DibCanvas c(2, 2, true);
    EXPECT_EQ(SetPixel(c.dc, 0, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
    // Row 0 of the picture is the last row of the bits.
    EXPECT_EQ(c.bits[2], 0x00010203u);
    EXPECT_EQ(c.bits[0], 0u);
}

TEST(Pixels, SystemColourBrushesAndTheDcBrush)
{
    DibCanvas c(2, 1);
    RECT r{0, 0, 1, 1};
    // A system colour passed as a brush is its index plus one, so that index 0 does not turn into
    // a null handle. Such a value is not a GDI object and must not be deleted.
    FillRect(c.dc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), 0xF0F0F0u);
    // The stock DC_BRUSH has no colour of its own: the fill takes the one set in the context, so
    // this call has to come before the FillRect that uses the brush.
    SetDCBrushColor(c.dc, RGB(5, 6, 7));
    r = RECT{1, 0, 2, 1};
    FillRect(c.dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    EXPECT_EQ(GetPixel(c.dc, 1, 0), RGB(5, 6, 7));
    // A small handle value beyond the system colours names no brush, and the fill reports 0.
    EXPECT_EQ(FillRect(c.dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(26 + 100))), 0);
}

// A line from (0, 2) to (4, 2) colours x = 0 to 3, yet the current position moves on to 4. Joined
// LineTo calls therefore do not draw the shared point twice.
TEST(Pixels, LinesLeaveOutTheirEndPoint)
{
    DibCanvas c(5, 5);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ old = SelectObject(c.dc, pen);
    MoveToEx(c.dc, 0, 2, nullptr);
    LineTo(c.dc, 4, 2);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(GetPixel(c.dc, x, 2), x < 4 ? kRed : RGB(0, 0, 0)) << x;
    POINT p{};
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 4);
    // The pen has to leave the context before it is deleted, because GDI does not delete a pen
    // that is still selected.
    SelectObject(c.dc, old);
    DeleteObject(pen);
}

// Right and bottom are exclusive, so the frame of a 4 by 4 rectangle lies on rows and columns 0
// and 3, and the brush gets the 2 by 2 pixels inside. No pen is selected here, so the frame comes
// from the context's default black one.
TEST(Pixels, RectangleFramesWithThePenAndFillsWithTheBrush)
{
    DibCanvas c(4, 4);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldBrush = SelectObject(c.dc, brush);
    Rectangle(c.dc, 0, 0, 4, 4);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 3, 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 1, 2), RGB(0, 0, 255));
    SelectObject(c.dc, oldBrush);
    DeleteObject(brush);
}

TEST(Pixels, EllipseOutlinesItsRegionWithThePen)
{
    DibCanvas c(12, 8);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HGDIOBJ oldBrush = SelectObject(c.dc, brush);
    HGDIOBJ oldPen = SelectObject(c.dc, pen);
    ASSERT_TRUE(Ellipse(c.dc, 0, 0, 12, 8));
    // The outline is the region's pixels with a neighbour outside it; the
    // brush fills the rest of the region, the corners stay.
    HRGN shape = CreateEllipticRgn(0, 0, 12, 8);
    // Points outside the bitmap may be asked for too, such as x = -1 from the neighbour checks
    // below. They lie outside the region and answer false, which makes region pixels at the
    // bitmap's edge part of the outline.
    auto in = [&](int x, int y) { return PtInRegion(shape, x, y) != FALSE; };
    int outline = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
        {
            COLORREF want = RGB(0, 0, 0);
            // Four neighbours count, not the diagonal ones. A pixel with left, right, upper and
            // lower neighbours all in the region is interior and blue.
            if (in(x, y))
                want = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1) ? kRed : RGB(0, 0, 255);
            outline += want == kRed;
            EXPECT_EQ(GetPixel(c.dc, x, y), want) << x << "," << y;
        }
    // Without this the loop could pass with no red pixel expected at all, and the pen would go
    // unchecked.
    EXPECT_GT(outline, 0);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 6, 4), RGB(0, 0, 255));
    // Far larger than the bitmap, and on a context without pixels: only
    // what lies on a surface is walked.
    EXPECT_TRUE(Ellipse(c.dc, -2000000, -2000000, 2000000, 2000000));
    // The origin is now deep inside the huge ellipse, so the corner that stayed black before takes
    // the brush colour.
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(0, 0, 255));
    HDC screen = GetDC(nullptr);
    EXPECT_TRUE(Ellipse(screen, -100000000, -100000000, 100000000, 100000000));
    EXPECT_TRUE(Rectangle(screen, -100000000, -100000000, 100000000, 100000000));
    ReleaseDC(nullptr, screen);
    // The region was never selected into a context, so it can go at once. The pen and the brush
    // must first be replaced by the old objects.
    DeleteObject(shape);
    SelectObject(c.dc, oldPen);
    SelectObject(c.dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(Pixels, OpaqueTextPaintsItsBackgroundOnly)
{
    DibCanvas c(40, 20);
    // The font fixes the size of the text cell, so the pixel positions checked further down depend
    // on this selection.
    SelectObject(c.dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkColor(c.dc, RGB(9, 9, 9));
    RECT r{0, 0, 10, 5};
    // The home idiom of a solid fill: an opaque, empty text output.
    ExtTextOutA(c.dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    // The rectangle ends before x = 10, so (9, 4) is its last pixel and (10, 4) is the first one
    // left untouched.
    EXPECT_EQ(GetPixel(c.dc, 9, 4), RGB(9, 9, 9));
    EXPECT_EQ(GetPixel(c.dc, 10, 4), RGB(0, 0, 0));
    // Opaque text: its cell, 6 by 13 per character, in the background colour.
    SetBkColor(c.dc, RGB(7, 7, 7));
    TextOutA(c.dc, 20, 0, "ab", 2);
    // Two characters of width 6 starting at x = 20 cover x = 20 to 31, and a height of 13 covers y
    // = 0 to 12. This is the last pixel of the cell, and x = 32 already lies outside.
    EXPECT_EQ(GetPixel(c.dc, 31, 12), RGB(7, 7, 7));
    EXPECT_EQ(GetPixel(c.dc, 32, 12), RGB(0, 0, 0));
    SetBkMode(c.dc, TRANSPARENT);
    SetBkColor(c.dc, RGB(1, 1, 1));
    TextOutA(c.dc, 20, 0, "ab", 2);
    // In transparent mode the new background colour 1, 1, 1 is not painted, so the cell keeps the
    // colour of the earlier opaque output.
    EXPECT_EQ(GetPixel(c.dc, 20, 0), RGB(7, 7, 7));
}

// The clip starts as the four pixels (1, 1) to (2, 2) and then loses (2, 2). The three that remain
// form an L, which one rectangle cannot describe, hence COMPLEXREGION.
TEST(Pixels, ClipLimitsEveryFill)
{
    DibCanvas c(4, 4);
    EXPECT_EQ(IntersectClipRect(c.dc, 1, 1, 3, 3), SIMPLEREGION);
    EXPECT_EQ(ExcludeClipRect(c.dc, 2, 2, 3, 3), COMPLEXREGION);
    RECT all{0, 0, 4, 4};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    int white = 0;
    for (int i = 0; i < 16; ++i)
        white += c.bits[i] == 0x00FFFFFFu;
    EXPECT_EQ(white, 3);
    // Index 10 is (2, 2), the excluded pixel.
    EXPECT_EQ(c.bits[2 * 4 + 2], 0u);
    RECT box{};
    // The box is the bounds of the clip, so it still spans 1 to 3 although a corner is cut out.
    // The return value is what tells that the clip is not a plain rectangle.
    EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 3);
    // A null region removes the clip altogether, and the next fill reaches (0, 0) again.
    EXPECT_EQ(SelectClipRgn(c.dc, nullptr), SIMPLEREGION);
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(c.bits[0], 0x00FFFFFFu);
}

// SaveDC returns the level it stored, 1 for the first. RestoreDC takes either such a level or a
// negative count from the top, so -1 goes back to the latest save and uses it up.
TEST(Pixels, SaveAndRestoreBringBackTheState)
{
    DibCanvas c(2, 2);
    int level = SaveDC(c.dc);
    EXPECT_EQ(level, 1);
    SetTextColor(c.dc, RGB(1, 2, 3));
    SetViewportOrgEx(c.dc, 1, 1, nullptr);
    SetPixel(c.dc, 0, 0, RGB(4, 5, 6)); // lands on (1, 1)
    // With the viewport origin at (1, 1), logical (0, 0) is device (1, 1), which is index 1 * 2 +
    // 1 = 3.
    EXPECT_EQ(c.bits[3], 0x00040506u);
    EXPECT_TRUE(RestoreDC(c.dc, -1));
    EXPECT_EQ(GetTextColor(c.dc), 0u);
    POINT org{};
    GetViewportOrgEx(c.dc, &org);
    EXPECT_EQ(org.x, 0);
    // Level 1 was already taken off by the restore above, so there is nothing left to go back to.
    EXPECT_FALSE(RestoreDC(c.dc, 1));
}

TEST(Bitmaps, BlitsCopyAndCombine)
{
    DibCanvas src(2, 1), dst(2, 1);
    SetPixel(src.dc, 0, 0, RGB(0xF0, 0x0F, 0xFF));
    SetPixel(src.dc, 1, 0, RGB(1, 1, 1));
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0xF0, 0x0F, 0xFF));
    // The destination already equals the source here, and a value XORed with itself gives black.
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, SRCINVERT));
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_TRUE(PatBlt(dst.dc, 0, 0, 2, 1, WHITENESS));
    EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(255, 255, 255));
    // DSTINVERT works on the destination alone, so a null source context is accepted. SRCCOPY
    // below needs source pixels and fails without them.
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 2, 1, nullptr, 0, 0, DSTINVERT));
    EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(0, 0, 0));
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 2, 1, nullptr, 0, 0, SRCCOPY));
}

TEST(Bitmaps, BlackAndWhiteSourcesTakeTheDestinationsColours)
{
    // White bits become the background colour, black ones the text colour,
    // as a mask blitted at home.
    const BYTE rows[] = {0x80, 0x00};
    // The rows given to CreateBitmap are padded to 16 bits, so one row of two pixels takes two
    // bytes. 0x80 sets the first pixel, the top bit, and leaves the second one clear.
    HBITMAP mask = CreateBitmap(2, 1, 1, 1, rows);
    HDC monoDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(monoDc, mask);
    DibCanvas dst(2, 1);
    // The colours come from the destination context; those of the monochrome context play no part
    // in this direction.
    SetTextColor(dst.dc, RGB(255, 0, 0));
    SetBkColor(dst.dc, RGB(0, 255, 0));
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 2, 1, monoDc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(255, 0, 0));
    // And back: the source's background colour becomes white.
    SetBkColor(dst.dc, RGB(255, 0, 0));
    // Now the colour context is the source, and its background colour is red. The green pixel
    // differs from it and turns black, the red one matches and turns white, so the mask comes back
    // inverted.
    EXPECT_TRUE(BitBlt(monoDc, 0, 0, 2, 1, dst.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(monoDc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(monoDc, 1, 0), RGB(255, 255, 255));
    SelectObject(monoDc, old);
    DeleteDC(monoDc);
    DeleteObject(mask);
}

TEST(Bitmaps, StretchAndTransparentBlits)
{
    DibCanvas src(2, 1), dst(4, 2);
    SetPixel(src.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(src.dc, 1, 0, RGB(0, 255, 0));
    // Twice the width and height: source column 0 fills destination columns 0 and 1, column 1
    // fills 2 and 3, and the single source row is repeated in both rows.
    EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc, 2, 0), RGB(0, 255, 0));
    // Mirrored.
    EXPECT_TRUE(StretchBlt(dst.dc, 3, 0, -4, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
    // A start of 3 with a width of -4 runs from column 3 down to 0, so the leftmost pixel now
    // shows the right end of the source.
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 255, 0));
    PatBlt(dst.dc, 0, 0, 4, 2, BLACKNESS);
    EXPECT_TRUE(TransparentBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 2, 1, RGB(255, 0, 0)));
    // Red is the transparent key, so this pixel keeps the black laid down before the blit, while
    // the green one is copied.
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dst.dc, 1, 0), RGB(0, 255, 0));
}

TEST(Bitmaps, ASourceRectangleBeyondTheBitmapReadsOnlyTheBitmap)
{
    DibCanvas src(2, 2), dst(4, 4);
    SetPixel(src.dc, 0, 0, RGB(1, 2, 3));
    SetPixel(src.dc, 1, 1, RGB(4, 5, 6));
    // White marks the untouched pixels: the source is black apart from the two set above, so black
    // would not tell a copied pixel from a skipped one.
    PatBlt(dst.dc, 0, 0, 4, 4, WHITENESS);
    // A huge blit reads the source's four pixels and leaves the rest of
    // the destination as it was.
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1 << 30, 1 << 30, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(4, 5, 6));
    EXPECT_EQ(GetPixel(dst.dc, 2, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dst.dc, 3, 3), RGB(255, 255, 255));
    // A source starting left of the bitmap: its pixels land where they
    // fall.
    PatBlt(dst.dc, 0, 0, 4, 4, WHITENESS);
    // Destination (x, y) reads source (x - 1, y - 1). Source (0, 0) therefore lands on (1, 1) and
    // source (1, 1) on (2, 2), while destination (0, 0) has no source pixel and stays white.
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 4, 4, src.dc, -1, -1, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dst.dc, 2, 2), RGB(4, 5, 6));
    // A stretch from a rectangle that misses the bitmap changes nothing.
    EXPECT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 1000000, 1000000, 1 << 29, 1 << 29, SRCCOPY));
    // This is still the pixel of the blit before.
    EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(1, 2, 3));
}

TEST(Bitmaps, AlphaBlendWeighsTheSource)
{
    DibCanvas src(1, 1), dst(1, 1);
    // Premultiplied means the colour is already scaled by its alpha, so red may not exceed 0x80
    // here.
    src.bits[0] = 0x80800000u; // premultiplied red at half alpha
    dst.bits[0] = 0x000000FFu; // blue
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    EXPECT_TRUE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, perPixel));
    // The sum is source + destination * (255 - 128) / 255: red stays 0x80 and blue becomes 255 *
    // 127 / 255 = 127, or 0x7F. The alpha byte is masked out of the comparison.
    EXPECT_EQ(dst.bits[0] & 0x00FFFFFFu, 0x0080007Fu);
    BLENDFUNCTION outside{AC_SRC_OVER, 0, 255, 0};
    // The source rectangle is 2 wide on a bitmap 1 wide. AlphaBlend refuses that, unlike BitBlt,
    // which copies the part that exists.
    EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, outside));
}

TEST(Bitmaps, CompatibleBitmapsFollowTheirDc)
{
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateCompatibleBitmap(screen, 3, 2);
    HDC mem = CreateCompatibleDC(screen);
    // A fresh memory DC holds a black-and-white bitmap: so is its
    // compatible bitmap, as at home.
    HBITMAP mono = CreateCompatibleBitmap(mem, 3, 2);
    BITMAP bm{};
    // On success GetObject returns the number of bytes written.
    ASSERT_EQ(GetObjectA(colour, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // A compatible bitmap is not a DIB section, so it offers no pointer to its pixels.
    EXPECT_EQ(bm.bmBits, nullptr);
    GetObjectA(mono, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(mem, colour);
    // Selected in one DC, a bitmap is refused by another and not deleted.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, colour), nullptr);
    EXPECT_FALSE(DeleteObject(colour));
    // Once the old bitmap is back in the context, the same DeleteObject that was refused above
    // succeeds.
    SelectObject(mem, old);
    EXPECT_TRUE(DeleteObject(colour));
    DeleteObject(mono);
    DeleteDC(other);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

TEST(Bitmaps, GetAndSetDibBits)
{
    HDC screen = GetDC(nullptr);
    HBITMAP b = CreateCompatibleBitmap(screen, 2, 2);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // With a null buffer and a bit count of 0 the call copies no pixels. It fills the header with
    // the bitmap's own format, which the calls below then reuse.
    EXPECT_EQ(GetDIBits(screen, b, 0, 2, nullptr, &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(bi.bmiHeader.biWidth, 2);
    EXPECT_EQ(bi.bmiHeader.biBitCount, 32);
    std::uint32_t in[4] = {0x00010101u, 0x00020202u, 0x00030303u, 0x00040404u}; // bottom row first
    // A positive height means the first row in memory is the bottom one. So in[2] becomes (0, 0)
    // and in[1] becomes (1, 1), as the two GetPixel checks confirm.
    bi.bmiHeader.biHeight = 2;
    bi.bmiHeader.biCompression = BI_RGB;
    EXPECT_EQ(SetDIBits(screen, b, 0, 2, in, &bi, DIB_RGB_COLORS), 2);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, b);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(3, 3, 3));
    EXPECT_EQ(GetPixel(mem, 1, 1), RGB(2, 2, 2));
    // GetDIBits requires that the bitmap is not selected into a context, so it is taken out first.
    SelectObject(mem, old);
    std::uint32_t out[4] = {};
    // A negative height asks for the rows top-down, so the same picture comes out with its two
    // rows swapped: out[0] is now (0, 0) and out[3] is (1, 1).
    bi.bmiHeader.biHeight = -2;
    EXPECT_EQ(GetDIBits(screen, b, 0, 2, out, &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(out[0], 0x00030303u);
    EXPECT_EQ(out[3], 0x00020202u);
    // Scan lines past the bitmap, however far, are none.
    for (UINT start : {2u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu})
    {
        // The large values matter because start + 2 wraps in 32 bits: 0xFFFFFFFF + 2 is 1, which
        // would look like a line inside the bitmap if the sum were compared.
        EXPECT_EQ(GetDIBits(screen, b, start, 2, out, &bi, DIB_RGB_COLORS), 0) << start;
        EXPECT_EQ(SetDIBits(screen, b, start, 2, in, &bi, DIB_RGB_COLORS), 0) << start;
    }
    // The count is cut to what remains after the start, one line of two. Here 1 + 0xFFFFFFFF wraps
    // to 0, so a plain sum would give no lines.
    EXPECT_EQ(GetDIBits(screen, b, 1, 0xFFFFFFFFu, out, &bi, DIB_RGB_COLORS), 1);
    EXPECT_EQ(out[0], 0x00010101u); // the bottom row, scan line 1 top-down
    DeleteDC(mem);
    DeleteObject(b);
    ReleaseDC(nullptr, screen);
}

TEST(Bitmaps, BadDibSectionsAreRefused)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 4;
    bi.bmiHeader.biHeight = 4;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    // The pointer starts as something other than null, so that the check below shows the failing
    // call clearing it.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    bi.bmiHeader.biBitCount = 32;
    // 2^20 by 2^20 pixels of 4 bytes are 2^42 bytes. In 32-bit arithmetic that size would wrap to
    // 0 and look acceptable.
    bi.bmiHeader.biWidth = 1 << 20;
    bi.bmiHeader.biHeight = 1 << 20;
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(CreateBitmap(2, 2, 1, 7, nullptr), nullptr);
}

TEST(Regions, CombineAndTest)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn does not create its result: the destination must be an existing region, and its
    // former content is replaced. An empty rectangle serves, and the same handle is reused
    // throughout.
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(d, 12, 12));
    // (12, 2) is within the bounding box of the union but in neither square, so the shape itself
    // has to be tested and not its box.
    EXPECT_FALSE(PtInRegion(d, 12, 2));
    RECT box{};
    GetRgnBox(d, &box);
    EXPECT_EQ(box.right, 15);
    EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), SIMPLEREGION);
    GetRgnBox(d, &box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.bottom, 10);
    EXPECT_EQ(CombineRgn(d, a, a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(CombineRgn(d, a, b, RGN_XOR), COMPLEXREGION);
    // (7, 7) is in both squares, and XOR drops what they share.
    EXPECT_FALSE(PtInRegion(d, 7, 7));
    // The corners are given in reverse and are put in order, so this equals the first square.
    HRGN same = CreateRectRgn(10, 10, 0, 0);
    EXPECT_TRUE(EqualRgn(a, same));
    EXPECT_EQ(CombineRgn(d, a, nullptr, RGN_AND), ERROR);
    for (HRGN r : {a, b, d, same})
        DeleteObject(r);
}

TEST(Regions, RoundedCornersAreCut)
{
    HRGN r = CreateRoundRectRgn(0, 0, 20, 20, 10, 10);
    // The corner ellipse is 10 by 10, so each corner is rounded within 5 pixels. (0, 0) and (19,
    // 19) are cut off, while the middles of the top and left edges stay.
    EXPECT_FALSE(PtInRegion(r, 0, 0));
    EXPECT_FALSE(PtInRegion(r, 19, 19));
    EXPECT_TRUE(PtInRegion(r, 10, 0));
    EXPECT_TRUE(PtInRegion(r, 0, 10));
    EXPECT_TRUE(PtInRegion(r, 10, 10));
    RECT box{};
    EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 20);
    DeleteObject(r);

    // A tall box keeps its corners and one band between them, made without
    // walking the rows between.
    r = CreateRoundRectRgn(0, -1000000000, 20, 1000000000, 10, 10);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(PtInRegion(r, 0, -1000000000));
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    // This row is 10 above the exclusive bottom and clear of the 5-pixel corner, so the right edge
    // is present. Row 999999999 is the very last one, and its corner is cut.
    EXPECT_TRUE(PtInRegion(r, 19, 999999990));
    EXPECT_FALSE(PtInRegion(r, 19, 999999999));
    EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
    EXPECT_EQ(box.top, -1000000000);
    EXPECT_EQ(box.bottom, 1000000000);
    DeleteObject(r);
}

TEST(Regions, AWindowKeepsItsRegion)
{
    HWND w = systest::MakeWindow(10, 10, 40, 40);
    ASSERT_NE(w, nullptr);
    HRGN r = CreateRoundRectRgn(0, 0, 40, 40, 36, 36);
    EXPECT_EQ(SetWindowRgn(w, r, TRUE), 1);
    // The window owns it now.
    EXPECT_FALSE(DeleteObject(r));
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(w, copy), COMPLEXREGION);
    // The handle can still be read while the window owns it, just not deleted.
    EXPECT_TRUE(EqualRgn(copy, r));
    std::vector<RECT> rects;
    EXPECT_TRUE(win32ui::GetWindowRegionRects(w, rects));
    EXPECT_GT(rects.size(), 1u);
    // Setting no region gives up the old one, and the window's ownership ends with the region
    // being freed. That is why its handle has type 0 afterwards and is not deleted here.
    EXPECT_EQ(SetWindowRgn(w, nullptr, TRUE), 1);
    EXPECT_EQ(GetWindowRgn(w, copy), ERROR);
    EXPECT_EQ(GetObjectType(r), 0u);
    DeleteObject(copy);
    DestroyWindow(w);
}

// Answers the erase with red and the client print with a black line over x = 0 to 4 of the top
// row. It sets handled for these two messages and leaves the flag alone for others. Both draw into
// the context in wParam, so the picture goes wherever the sender points it.
LRESULT RedPainter(HWND hwnd, UINT msg, WPARAM wParam, LPARAM, bool& handled)
{
    if (msg == WM_ERASEBKGND)
    {
        RECT r{};
        GetClientRect(hwnd, &r);
        HBRUSH b = CreateSolidBrush(kRed);
        FillRect(reinterpret_cast<HDC>(wParam), &r, b);
        DeleteObject(b);
        handled = true;
        return 1;
    }
    if (msg == WM_PRINTCLIENT)
    {
        HDC dc = reinterpret_cast<HDC>(wParam);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 5, 0);
        SelectObject(dc, old);
        DeleteObject(pen);
        handled = true;
        return 0;
    }
    return 0;
}

TEST(Print, AWindowPrintedIntoABitmapGivesItsPixels)
{
    HWND w = systest::MakeWindow(0, 0, 20, 10, RedPainter);
    ASSERT_NE(w, nullptr);
    RECT client{};
    GetClientRect(w, &client);
    HDC wdc = GetDC(w);
    HDC mem = CreateCompatibleDC(wdc);
    // Made for the window's context and not for the memory one, whose initial bitmap is black and
    // white and would give a monochrome result.
    HBITMAP bmp = CreateCompatibleBitmap(wdc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessageA(w, WM_PRINT, reinterpret_cast<WPARAM>(mem),
                 PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
    // Black here also shows the order: the erase came first and the client print drew over it. The
    // other way round, the red fill would have covered the line.
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 0)); // the line of WM_PRINTCLIENT
    EXPECT_EQ(GetPixel(mem, 5, 0), kRed);         // its end point left out
    EXPECT_EQ(GetPixel(mem, 19, 9), kRed);        // the erased background
    SelectObject(mem, old);
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(client.right) * client.bottom);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = client.right;
    // Negative for top-down rows, so the last element read back is the bottom right pixel.
    bi.bmiHeader.biHeight = -client.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    ASSERT_EQ(GetDIBits(mem, bmp, 0, client.bottom, bits.data(), &bi, DIB_RGB_COLORS), client.bottom);
    EXPECT_EQ(bits.back(), 0x00C80A0Au);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(w, wdc);
    DestroyWindow(w);
}

// The painter is a plain function with no link to the test body, so the count passes through this
// global. The test sets it to 0 before the window exists.
int g_erases = 0;

// Returning 1 for the erase message says the background is done, which is why BeginPaint then
// reports fErase as false. The paint branch must pair BeginPaint with EndPaint, and BeginPaint is
// what clears the update region the test looks at afterwards.
LRESULT CountingPainter(HWND hwnd, UINT msg, WPARAM, LPARAM, bool& handled)
{
    if (msg == WM_ERASEBKGND)
    {
        ++g_erases;
        handled = true;
        return 1;
    }
    if (msg == WM_PAINT)
    {
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        EXPECT_NE(dc, nullptr);
        EXPECT_EQ(ps.hdc, dc);
        EXPECT_FALSE(ps.fErase);
        EXPECT_EQ(ps.rcPaint.right, 30);
        EndPaint(hwnd, &ps);
        handled = true;
        return 0;
    }
    return 0;
}

TEST(Paint, BeginPaintErasesAndValidates)
{
    g_erases = 0;
    HWND w = systest::MakeWindow(0, 0, 30, 20, CountingPainter);
    ASSERT_NE(w, nullptr);
    InvalidateRect(w, nullptr, TRUE);
    // Sends the pending WM_PAINT at once, so its effects can be checked without running a message
    // loop.
    UpdateWindow(w);
    EXPECT_GE(g_erases, 1);
    RECT update{};
    // False means no area is left to paint.
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    DestroyWindow(w);
}

LRESULT ColouringParent(HWND, UINT msg, WPARAM wParam, LPARAM, bool& handled)
{
    // Static because the handle is used after this function has returned. The receiver of the
    // answer does not delete the brush, so making one per message would pile them up.
    static HBRUSH brush = CreateSolidBrush(RGB(255, 204, 204));
    if (msg == WM_CTLCOLORSTATIC)
    {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(255, 48, 48));
        SetBkMode(dc, TRANSPARENT);
        handled = true;
        return reinterpret_cast<LRESULT>(brush);
    }
    return 0;
}

TEST(ControlColors, ComeFromTheParentsAnswer)
{
    HWND parent = systest::MakeWindow(0, 0, 100, 100, ColouringParent);
    HWND child = systest::MakeWindow(0, 0, 10, 10, nullptr, 0, WS_CHILD | WS_VISIBLE, parent);
    ASSERT_NE(child, nullptr);
    // The child's message goes to the parent, which sets the text colour and mode in the context
    // and returns the brush. The result gathers all three.
    auto c = win32ui::internal::QueryControlColors(child, WM_CTLCOLORSTATIC);
    EXPECT_TRUE(c.answered);
    EXPECT_EQ(c.text, RGB(255, 48, 48));
    EXPECT_EQ(c.backgroundMode, TRANSPARENT);
    EXPECT_EQ(c.brushColor, RGB(255, 204, 204));
    // The parent does not handle this message, so the system's window colours come back.
    auto edit = win32ui::internal::QueryControlColors(child, WM_CTLCOLOREDIT);
    EXPECT_EQ(edit.background, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(edit.text, GetSysColor(COLOR_WINDOWTEXT));
    // The child goes with its parent and needs no call of its own.
    DestroyWindow(parent);
}

TEST(Edges, DrawEdgeUsesTheSystemColours)
{
    DibCanvas c(4, 4);
    RECT r{0, 0, 4, 4};
    EXPECT_TRUE(DrawEdge(c.dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST | BF_MIDDLE));
    // A sunken edge has two rings one pixel wide, and BF_ADJUST shrinks the rectangle past both:
    // left goes from 0 to 2 and right from 4 to 2, leaving no middle in a 4 by 4 box.
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 2);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(c.dc, 3, 3), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(c.dc, 1, 1), GetSysColor(COLOR_3DDKSHADOW));
    // A new rectangle is needed because DrawEdge has shrunk the first one to nothing.
    RECT f{0, 0, 4, 4};
    InvertRect(c.dc, &f);
    // Inverting flips the 24 colour bits, the same as an XOR with 0xFFFFFF.
    EXPECT_EQ(GetPixel(c.dc, 0, 0), GetSysColor(COLOR_BTNSHADOW) ^ 0xFFFFFFu);
}

} // namespace
