/*
 * Checks image lists by building source bitmaps in memory, handing them to the ImageList_ calls
 * and reading pixels, counts and return values back. Strip makes the bitmaps and PixelOf samples
 * one pixel of a finished bitmap. The fixture holds no state, so a test creates its own list and
 * destroys it. Source bitmaps and icons are deleted right after being added, which makes the later
 * checks depend on the list's own copy.
 */
#include "CommonTestSupport.h"

#include <cstdint>

namespace
{

class ImageLists : public win32ui::testing::ModelTest
{
protected:
    // A strip of n cx-wide images, image k filled with colours[k].
    static HBITMAP Strip(int cx, int cy, const std::vector<COLORREF>& colours)
    {
        const int width = cx * static_cast<int>(colours.size());
        std::vector<std::uint32_t> px(static_cast<std::size_t>(width * cy));
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Integer division picks the slice: with cx 16, x 0 to 15 gives colour 0 and x 16
                // to 31 gives colour 1.
                const COLORREF c = colours[static_cast<std::size_t>(x / cx)];
                // COLORREF keeps red in its low byte, while a 32-bit pixel keeps blue there, so
                // the channels are swapped: RGB(255, 0, 0) is 0x0000FF and is stored as 0xFF0000.
                px[static_cast<std::size_t>(y * width + x)] =
                    (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
        // CreateBitmap copies the pixels, so px may go out of scope. The caller owns the bitmap
        // and must delete it.
        return CreateBitmap(width, cy, 1, 32, px.data());
    }
    static COLORREF PixelOf(HBITMAP bitmap, int x, int y)
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        const COLORREF c = GetPixel(dc, x, y);
        // The bitmap has to leave the DC before the caller can delete it or select it into another
        // DC.
        SelectObject(dc, old);
        DeleteDC(dc);
        return c;
    }
};

TEST_F(ImageLists, AStripAddsOneImagePerSliceAndIsCopied)
{
    HIMAGELIST himl = ImageList_Create(16, 16, ILC_COLOR32, 4, 4);
    ASSERT_NE(nullptr, himl);
    HBITMAP strip = Strip(16, 16, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)});
    // The count comes from the width, 48 / 16 = 3 images, and the answer is the index of the first
    // one added.
    EXPECT_EQ(0, ImageList_Add(himl, strip, nullptr));
    DeleteObject(strip); // the list keeps its own copy
    EXPECT_EQ(3, ImageList_GetImageCount(himl));
    IMAGEINFO info{};
    ASSERT_TRUE(ImageList_GetImageInfo(himl, 1, &info));
    // The rectangle of image 1 starts at 0, 0, so the pixel is read without adding a slice offset.
    EXPECT_EQ(RGB(0, 255, 0), PixelOf(info.hbmImage, 5, 5));
    EXPECT_EQ((RECT{0, 0, 16, 16}), info.rcImage);
    HBITMAP one = Strip(16, 16, {RGB(9, 9, 9)});
    EXPECT_EQ(3, ImageList_Add(himl, one, nullptr));
    DeleteObject(one);
    int cx = 0;
    int cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(himl, &cx, &cy));
    EXPECT_EQ(16, cx);
    EXPECT_TRUE(ImageList_Remove(himl, 0));
    EXPECT_EQ(3, ImageList_GetImageCount(himl));
    // Removing image 0 moves the later ones down by one, so green is now at index 0 and the info
    // must be fetched again.
    ImageList_GetImageInfo(himl, 0, &info);
    EXPECT_EQ(RGB(0, 255, 0), PixelOf(info.hbmImage, 0, 0));
    EXPECT_TRUE(ImageList_RemoveAll(himl));
    EXPECT_EQ(0, ImageList_GetImageCount(himl));
    EXPECT_TRUE(ImageList_Destroy(himl));
}

TEST_F(ImageLists, AMaskColourDrawsTransparent)
{
    HIMAGELIST himl = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 0);
    // Left half red, right half the mask colour.
    std::vector<std::uint32_t> px(16);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            px[static_cast<std::size_t>(y * 4 + x)] = x < 2 ? 0xFF0000u : 0xFF00FFu;
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, px.data());
    ASSERT_EQ(0, ImageList_AddMasked(himl, bitmap, RGB(255, 0, 255)));
    DeleteObject(bitmap);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = Strip(4, 4, {RGB(0, 0, 200)});
    HGDIOBJ old = SelectObject(dc, target);
    // Columns 0 and 1 are red and columns 2 and 3 are masked, so (0, 0) is painted and (3, 3)
    // keeps the target's blue.
    ASSERT_TRUE(ImageList_Draw(himl, 0, dc, 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(RGB(255, 0, 0), GetPixel(dc, 0, 0));
    EXPECT_EQ(RGB(0, 0, 200), GetPixel(dc, 3, 3)); // the background shows through
    ASSERT_TRUE(ImageList_Draw(himl, 0, dc, 0, 0, ILD_NORMAL));
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    ImageList_Destroy(himl);
}

TEST_F(ImageLists, IconsAreCopiedIn)
{
    HIMAGELIST himl = ImageList_Create(8, 8, ILC_COLOR32 | ILC_MASK, 1, 0);
    HBITMAP colour = Strip(8, 8, {RGB(10, 20, 30)});
    HBITMAP mask = CreateBitmap(8, 8, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(0, ImageList_AddIcon(himl, icon));
    // CreateIconIndirect copies both bitmaps and the list copies the icon, so all three sources
    // can go before the image is read back.
    DestroyIcon(icon);
    DeleteObject(colour);
    DeleteObject(mask);
    HICON back = ImageList_GetIcon(himl, 0, ILD_NORMAL);
    ASSERT_NE(nullptr, back);
    // ImageList_GetIcon makes a new icon that the caller must destroy.
    DestroyIcon(back);
    EXPECT_EQ(-1, ImageList_ReplaceIcon(himl, 5, nullptr));
    ImageList_Destroy(himl);
}

TEST_F(ImageLists, ABadHandleFailsEveryCall)
{
    HIMAGELIST himl = ImageList_Create(16, 16, ILC_COLOR32, 0, 0);
    // Destroying the list first leaves a stale handle for the calls below.
    ImageList_Destroy(himl);
    EXPECT_FALSE(ImageList_Destroy(himl));
    EXPECT_EQ(0, ImageList_GetImageCount(himl));
    EXPECT_EQ(-1, ImageList_Add(himl, nullptr, nullptr));
    EXPECT_FALSE(ImageList_Remove(himl, -1));
    int cx = 0;
    int cy = 0;
    EXPECT_FALSE(ImageList_GetIconSize(himl, &cx, &cy));
    EXPECT_EQ(nullptr, ImageList_Create(0, 16, ILC_COLOR32, 0, 0));

    HIMAGELIST live = ImageList_Create(16, 16, ILC_COLOR32, 0, 0);
    // The setter answers the previous colour, which is CLR_NONE for a new list.
    EXPECT_EQ(static_cast<COLORREF>(CLR_NONE), ImageList_SetBkColor(live, RGB(1, 1, 1)));
    EXPECT_EQ(RGB(1, 1, 1), ImageList_GetBkColor(live));
    EXPECT_TRUE(ImageList_SetImageCount(live, 3));
    EXPECT_EQ(3, ImageList_GetImageCount(live));
    EXPECT_TRUE(ImageList_SetIconSize(live, 13, 13)); // drops the images, as at home
    EXPECT_EQ(0, ImageList_GetImageCount(live));
    EXPECT_FALSE(ImageList_Remove(live, 0));
    ImageList_Destroy(live);
}

} // namespace
