// Images from PNG resources and files, icons, cursors and their sizes at
// the DPI.
#include <cstdio>
#include <fstream>
#include <string>

#include "Fixtures.h"
#include "win32ui/Resources.h"

namespace
{
const unsigned char win32ui_res_tiny_png[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xB6, 0x0D, 0x24, 0x00, 0x00, 0x00, 0x13, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x0C, 0x81, 0x34, 0x88, 0x60, 0x00, 0x00, 0x3F,
    0xD2, 0x05, 0xFB, 0xCB, 0x17, 0xA6, 0xCE, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
const std::size_t win32ui_res_tiny_png_size = sizeof(win32ui_res_tiny_png);
// The same image cut short inside its pixel data.
const unsigned char* const win32ui_res_cut_png = win32ui_res_tiny_png;
// Only this size makes the image a cut one; the pointer above leads to the full array.
const std::size_t win32ui_res_cut_png_size = 50;
const unsigned char win32ui_res_not_png[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
const std::size_t win32ui_res_not_png_size = sizeof(win32ui_res_not_png);
} // namespace

// One PNG serves as bitmap 560, icon 561 and cursor 552, so the type in the row decides how it is
// loaded. 562 and 563 hold the bad data for BrokenImagesAreRefused, which also needs 999 to stay
// unused.
WIN32UI_RESOURCES_BEGIN
RC_DATA(RT_BITMAP, 560, 1033, tiny_png)
RC_DATA(RT_GROUP_ICON, 561, 1033, tiny_png)
RC_DATA(RT_GROUP_CURSOR, 552, 1033, tiny_png)
RC_DATA(RT_BITMAP, 562, 1033, cut_png)
RC_DATA(RT_BITMAP, 563, 1033, not_png)
WIN32UI_RESOURCES_END

namespace
{

// Hands ModuleOf an address from inside this program, which is how the module holding the rows
// above is found.
HINSTANCE ThisModule()
{
    return win32ui::ModuleOf(reinterpret_cast<const void*>(&ThisModule));
}

// Measures the icon by its colour bitmap. GetIconInfo makes new bitmaps for the caller, so both
// are deleted here or each call would leak two. A handle that is no longer an icon gives 0 by 0,
// which SharedImagesAreOneHandleAndStay uses to tell whether an icon still lives.
SIZE IconSize(HICON icon)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return SIZE{0, 0};
    BITMAP bm{};
    GetObjectA(info.hbmColor, sizeof(bm), &bm);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// Checks three of the four pixels: GetPixel reports no alpha, so the clear one at (1, 1) is left
// to the callers. The old bitmap is selected back before the DC goes, which leaves b free for
// GetDIBits or DeleteObject afterwards.
void ExpectTinyPixels(HBITMAP b)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
}

TEST(Images, ABitmapResourceKeepsItsSizeAndPixels)
{
    auto b = static_cast<HBITMAP>(LoadImageA(ThisModule(), MAKEINTRESOURCE(560), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(b, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(b, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    ExpectTinyPixels(b);
    // The clear pixel keeps its alpha 0; the others are opaque.
    std::uint32_t bits[4] = {};
    BITMAPINFO bi{};
    // The height of -2 asks for rows from the top down, so bits[0] is the top left pixel and
    // bits[3] the bottom right. Each value reads as alpha, red, green, blue from the high byte
    // down: opaque red is 0xFFFF0000 here, while RGB(255, 0, 0) has red in the low byte.
    bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDIBits(screen, b, 0, 2, bits, &bi, DIB_RGB_COLORS), 2);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(bits[0], 0xFFFF0000u);
    EXPECT_EQ(bits[3] >> 24, 0u);
    EXPECT_TRUE(DeleteObject(b));

    HBITMAP viaLoadBitmap = LoadBitmapA(ThisModule(), MAKEINTRESOURCE(560));
    ASSERT_NE(viaLoadBitmap, nullptr);
    DeleteObject(viaLoadBitmap);
    // A size other than zero scales the image; the zeros used above keep its own 2 by 2.
    auto stretched = static_cast<HBITMAP>(LoadImageA(ThisModule(), MAKEINTRESOURCE(560), IMAGE_BITMAP, 8, 6, 0));
    GetObjectA(stretched, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 6);
    DeleteObject(stretched);
}

TEST(Images, BrokenImagesAreRefused)
{
    EXPECT_EQ(LoadImageA(ThisModule(), MAKEINTRESOURCE(562), IMAGE_BITMAP, 0, 0, 0), nullptr);
    EXPECT_EQ(LoadImageA(ThisModule(), MAKEINTRESOURCE(563), IMAGE_BITMAP, 0, 0, 0), nullptr);
    EXPECT_EQ(LoadImageA(ThisModule(), MAKEINTRESOURCE(999), IMAGE_BITMAP, 0, 0, 0), nullptr);
    // The resource exists, but 7 is none of the image types (bitmap 0, icon 1, cursor 2).
    EXPECT_EQ(LoadImageA(ThisModule(), MAKEINTRESOURCE(560), 7, 0, 0, 0), nullptr);
}

TEST(Images, IconSizesFollowTheDpi)
{
    // With no size and no flag the image keeps its own 2 pixels. LR_DEFAULTSIZE gives 32 * dpi /
    // 96, so 120 gives 40 and 144 gives 48. A size asked for outright, such as 16, isn't scaled by
    // the DPI.
    struct Row
    {
        UINT dpi;
        int cx, cy;
        UINT flags;
        LONG want;
    } rows[] = {
        {96, 0, 0, 0, 2},
        {96, 0, 0, LR_DEFAULTSIZE, 32},
        {120, 0, 0, LR_DEFAULTSIZE, 40},
        {144, 0, 0, LR_DEFAULTSIZE, 48},
        {120, 16, 16, 0, 16},
    };
    for (const Row& r : rows)
    {
        win32ui::SetDpi(r.dpi);
        auto icon = static_cast<HICON>(LoadImageA(ThisModule(), MAKEINTRESOURCE(561), IMAGE_ICON, r.cx, r.cy, r.flags));
        ASSERT_NE(icon, nullptr) << r.dpi;
        EXPECT_EQ(IconSize(icon).cx, r.want) << r.dpi << " " << r.flags;
        EXPECT_TRUE(DestroyIcon(icon));
        // Without LR_SHARED the icon was the caller's and is really gone, so a second destroy
        // fails. Compare the shared icon in the next test.
        EXPECT_FALSE(DestroyIcon(icon));
    }
    win32ui::SetDpi(120);
    // LoadIconA takes no size and uses the default one, 32 * 120 / 96 = 40. Its handle is shared,
    // so it isn't destroyed here.
    HICON loaded = LoadIconA(ThisModule(), MAKEINTRESOURCE(561));
    EXPECT_EQ(IconSize(loaded).cx, 40);
    // The DPI outlasts the test, and 120 left behind could change the sizes that later tests
    // measure.
    win32ui::SetDpi(0);
}

TEST(Images, SharedImagesAreOneHandleAndStay)
{
    HICON a = LoadIconA(ThisModule(), MAKEINTRESOURCE(561));
    HICON b = LoadIconA(ThisModule(), MAKEINTRESOURCE(561));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // Destroying a shared icon reports success but leaves it in place, as the size read next
    // shows.
    EXPECT_TRUE(DestroyIcon(a));
    EXPECT_NE(IconSize(a).cx, 0);
    HCURSOR c = LoadCursorA(ThisModule(), MAKEINTRESOURCE(552));
    ASSERT_NE(c, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(c, &info));
    EXPECT_FALSE(info.fIcon);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST(Images, DrawIconExBlendsIntoTheBitmap)
{
    auto icon = static_cast<HICON>(LoadImageA(ThisModule(), MAKEINTRESOURCE(561), IMAGE_ICON, 0, 0, 0));
    systest::DibCanvas c(2, 2);
    RECT all{0, 0, 2, 2};
    HBRUSH grey = CreateSolidBrush(RGB(50, 50, 50));
    FillRect(c.dc, &all, grey);
    // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size, here 2 by 2,
    // which covers the whole canvas.
    EXPECT_TRUE(DrawIconEx(c.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(50, 50, 50)); // clear: the background shows
    DeleteObject(grey);
    DestroyIcon(icon);
}

TEST(Images, CopiesAndIconsMadeFromBitmaps)
{
    auto b = static_cast<HBITMAP>(LoadImageA(ThisModule(), MAKEINTRESOURCE(560), IMAGE_BITMAP, 0, 0, 0));
    // LR_COPYDELETEORG deletes b once the copy is made, so from here on only big needs deleting.
    auto big = static_cast<HBITMAP>(CopyImage(b, IMAGE_BITMAP, 4, 4, LR_COPYDELETEORG));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(GetObjectType(b), 0u); // the original went
    BITMAP bm{};
    GetObjectA(big, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 4);

    HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
    ICONINFO ii{TRUE, 0, 0, mask, big};
    HICON icon = CreateIconIndirect(&ii);
    ASSERT_NE(icon, nullptr);
    // The icon keeps copies: the bitmaps are the caller's still.
    EXPECT_TRUE(DeleteObject(mask));
    EXPECT_TRUE(DeleteObject(big));
    EXPECT_EQ(IconSize(icon).cx, 4);
    HICON copy = CopyIcon(icon);
    EXPECT_NE(copy, icon);
    // The source goes first, so the size read from the copy proves that it stands alone.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(IconSize(copy).cx, 4);
    EXPECT_TRUE(DestroyIcon(copy));
    // An icon can't be made without a mask bitmap.
    ICONINFO none{TRUE, 0, 0, nullptr, nullptr};
    EXPECT_EQ(CreateIconIndirect(&none), nullptr);
}

TEST(Images, LoadFromFile)
{
    std::string path = ::testing::TempDir() + "sysgdi_tiny.png";
    {
        // The inner scope closes the stream, so the bytes are on disk before LoadImageA opens the
        // file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(win32ui_res_tiny_png), sizeof(win32ui_res_tiny_png));
    }
    auto b = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(b, nullptr);
    ExpectTinyPixels(b);
    DeleteObject(b);
    std::remove(path.c_str());
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
}

TEST(Cursors, SystemCursorsAreSharedAndKnownById)
{
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_WAIT), wait);
    EXPECT_NE(wait, arrow);
    EXPECT_EQ(win32ui::SystemCursorId(wait), 32514);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCE(1)), nullptr);
    // SetCursor returns the cursor it replaces. That one is kept and put back below, because the
    // current cursor outlives this test.
    HCURSOR before = SetCursor(wait);
    EXPECT_EQ(SetCursor(arrow), wait);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(win32ui::CurrentCursor(), arrow);
    SetCursor(before);
    int shown = win32ui::CursorDisplayCount();
    // ShowCursor returns the new count. Checking against the starting value avoids assuming what
    // it was, and the hide and show pair leaves it unchanged.
    EXPECT_EQ(ShowCursor(FALSE), shown - 1);
    EXPECT_EQ(ShowCursor(TRUE), shown);
    EXPECT_NE(LoadIconA(nullptr, IDI_ERROR), nullptr);
    EXPECT_EQ(IconSize(LoadIconA(nullptr, IDI_QUESTION)).cx, 32);
}

} // namespace
