// Image lists: numbered images of one size, each kept as a bitmap (and a
// mask) of our own, copied from what the caller gave, so the caller may
// delete its bitmap or icon after adding it, as at home. Handles are never
// reused; a handle that names no live list fails every call.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "controls/common/CommonSupport.h"
#include "win32ui/winsys.h"

namespace win32ui::comctl
{
namespace
{

// Plain handles with no destructor, so copying an Image copies ownership. Once a copy is in a
// list, that list frees it. Call Free before overwriting or erasing a slot, or the GDI objects
// leak.
struct Image
{
    HBITMAP bitmap = nullptr; // cx x cy, 32 bits a pixel
    HBITMAP mask = nullptr;   // cx x cy, 1 bit: set where the image is transparent
    HICON icon = nullptr;     // the icon it was added from, if any
};

// One size and one set of flags for the images in it. ILC_MASK in flags decides whether Slice
// builds masks at all. The images hold no size of their own, so a change of cx or cy has to drop
// them, as ImageList_SetIconSize does.
struct List
{
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    COLORREF bk = CLR_NONE;
    std::vector<Image> images;
    int overlays[16] = {};
};

// Guards g_lists, g_next and the contents of every List. It is not recursive: ImageCount,
// ImageSize and the ImageList_ functions take it themselves, so none of them may be called while
// it is held.
std::mutex g_mutex;
std::unordered_map<HIMAGELIST, std::unique_ptr<List>> g_lists;
// Handles are counter values used as map keys, not pointers, so a stale one is looked up and not
// dereferenced. The first list gets 0x5000, the next 0x5010.
std::uintptr_t g_next = 0x5000;

// The list of a handle; the lock must be held.
List* Find(HIMAGELIST himl)
{
    auto it = g_lists.find(himl);
    return it == g_lists.end() ? nullptr : it->second.get();
}

// Releases what the slot owns and resets it to null handles, so a second Free on the same slot
// does nothing.
void Free(Image& image)
{
    if (image.bitmap != nullptr)
        DeleteObject(image.bitmap);
    if (image.mask != nullptr)
        DeleteObject(image.mask);
    if (image.icon != nullptr)
        DestroyIcon(image.icon);
    image = Image{};
}

// The pixels of a bitmap, 32 bits each, rows top down.
bool ReadPixels(HBITMAP bitmap, int& width, int& height, std::vector<std::uint32_t>& pixels)
{
    // GetObjectA gives the size and also rejects a handle that is no bitmap. A height of zero or
    // less fails here too.
    BITMAP info{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof(info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0)
        return false;
    width = info.bmWidth;
    height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    // A negative height asks GetDIBits for rows top down, so pixel (x, y) is at y * width + x. The
    // conversion to 32 bits also works for 1-bit masks, whose pixels arrive as black or white.
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    const int lines = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &bmi, DIB_RGB_COLORS);
    DeleteDC(dc);
    // A partial read counts as failure, so callers don't build an image from half-filled pixels.
    return lines == height;
}

// Cuts the cx by cy cell that starts at column x0 out of a wider pixel array. The height follows
// from the array's size. Where the source is smaller than the cell, the rest stays 0: a 10 pixel
// wide source in a 16 pixel cell leaves six black columns on the right.
HBITMAP MakeColor(const std::vector<std::uint32_t>& px, int width, int x0, int cx, int cy)
{
    std::vector<std::uint32_t> slice(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy), 0);
    const int height = static_cast<int>(px.size() / static_cast<std::size_t>(width));
    for (int y = 0; y < cy && y < height; ++y)
        for (int x = 0; x < cx && x0 + x < width; ++x)
            slice[static_cast<std::size_t>(y * cx + x)] = px[static_cast<std::size_t>(y * width + x0 + x)];
    return CreateBitmap(cx, cy, 1, 32, slice.data());
}

// A 1-bit mask, set where transparent(pixel) holds; rows are WORD-aligned.
template <class Pred>
HBITMAP MakeMask(int cx, int cy, Pred transparent)
{
    // Bytes per row, rounded up to whole 16-bit words as CreateBitmap expects: 16 pixels need 2
    // bytes, 17 need 4. The leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1.
    const int stride = ((cx + 15) / 16) * 2;
    std::vector<BYTE> bits(static_cast<std::size_t>(stride) * static_cast<std::size_t>(cy), 0);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (transparent(x, y))
                bits[static_cast<std::size_t>(y * stride + x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
    return CreateBitmap(cx, cy, 1, 1, bits.data());
}

// A COLORREF holds red in its low byte, a 32-bit DIB pixel holds blue there, so the channels must
// be swapped before comparing. RGB(255, 0, 128) is 0x008000FF as a COLORREF and becomes 0xFF0080.
std::uint32_t ToPixel(COLORREF c)
{
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}

// The images a bitmap holds for the list, with their masks: from a mask
// bitmap, from a colour that stands for transparent, or none.
std::vector<Image> Slice(const List& list, HBITMAP image, HBITMAP mask, const COLORREF* maskColor)
{
    std::vector<Image> out;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> px;
    // An empty result means the bitmap could not be read; a readable one yields at least one
    // image.
    if (!ReadPixels(image, width, height, px))
        return out;
    int maskWidth = 0;
    int maskHeight = 0;
    std::vector<std::uint32_t> mpx;
    const bool haveMask = mask != nullptr && ReadPixels(mask, maskWidth, maskHeight, mpx);
    // Whole cells across the width, and at least one. With cx = 16, a 70 pixel strip gives 4
    // images and its last 6 columns are dropped; a 10 pixel strip gives one padded image.
    const int count = std::max(1, width / std::max(1, list.cx));
    for (int n = 0; n < count; ++n)
    {
        const int x0 = n * list.cx;
        Image img;
        std::vector<std::uint32_t> local = px;
        // Without ILC_MASK, or with neither a mask bitmap nor a colour, the mask stays null and
        // the image draws opaque.
        if ((list.flags & ILC_MASK) != 0 && (haveMask || maskColor != nullptr))
        {
            // Takes coordinates inside the cell and adds x0 to reach the strip. Pixels outside the
            // source count as opaque. It reads px, not local, so blacking out pixels in local
            // below can't change a later answer.
            auto transparentAt = [&](int x, int y)
            {
                const int sx = x0 + x;
                // The mask bitmap wins over the colour if both are given. A white mask pixel means
                // transparent.
                if (haveMask)
                    return sx < maskWidth && y < maskHeight &&
                           (mpx[static_cast<std::size_t>(y * maskWidth + sx)] & 0xFFFFFF) != 0;
                return sx < width && y < height &&
                       (px[static_cast<std::size_t>(y * width + sx)] & 0xFFFFFF) == ToPixel(*maskColor);
            };
            img.mask = MakeMask(list.cx, list.cy, transparentAt);
            // The masked pixels of the image become black, so the image
            // ORs onto the masked background.
            for (int y = 0; y < list.cy && y < height; ++y)
                for (int x = 0; x < list.cx && x0 + x < width; ++x)
                    if (transparentAt(x, y))
                        local[static_cast<std::size_t>(y * width + x0 + x)] = 0;
        }
        img.bitmap = MakeColor(local, width, x0, list.cx, list.cy);
        out.push_back(img);
    }
    return out;
}

// Keeps a copy of the icon next to a bitmap and mask cut from it. The pixels are cropped or padded
// to the list's size, not scaled. A null icon in the result means the copy failed, which is what
// ImageList_ReplaceIcon tests.
Image FromIcon(const List& list, HICON icon)
{
    Image img;
    img.icon = CopyIcon(icon);
    if (img.icon == nullptr)
        return img;
    ICONINFO info{};
    // GetIconInfo creates new bitmaps for the caller, so both are deleted below once their pixels
    // are read.
    if (GetIconInfo(icon, &info))
    {
        int w = 0;
        int h = 0;
        std::vector<std::uint32_t> px;
        if (info.hbmColor != nullptr && ReadPixels(info.hbmColor, w, h, px))
            img.bitmap = MakeColor(px, w, 0, list.cx, list.cy);
        std::vector<std::uint32_t> mpx;
        int mw = 0;
        int mh = 0;
        if (info.hbmMask != nullptr && ReadPixels(info.hbmMask, mw, mh, mpx))
            img.mask =
                MakeMask(list.cx, list.cy,
                         [&](int x, int y)
                         { return x < mw && y < mh && (mpx[static_cast<std::size_t>(y * mw + x)] & 0xFFFFFF) != 0; });
        if (info.hbmColor != nullptr)
            DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr)
            DeleteObject(info.hbmMask);
    }
    return img;
}

// Shared by ImageList_Add and ImageList_AddMasked. Adds all the images of a strip or none, and
// returns the index of the first: a strip of 3 added to a list of 5 returns 5 and fills slots 5 to
// 7.
int Append(HIMAGELIST himl, HBITMAP image, HBITMAP mask, const COLORREF* maskColor)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    List* list = Find(himl);
    if (list == nullptr || image == nullptr)
        return -1;
    std::vector<Image> added = Slice(*list, image, mask, maskColor);
    if (added.empty())
        return -1;
    const int first = static_cast<int>(list->images.size());
    // The handles pass to the list here, so the temporary vector is dropped without freeing them.
    list->images.insert(list->images.end(), added.begin(), added.end());
    return first;
}

} // namespace

// Answers 0 for a dead handle as well as for an empty list.
int ImageCount(HIMAGELIST himl)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const List* list = Find(himl);
    return list != nullptr ? static_cast<int>(list->images.size()) : 0;
}

// Answers 0 by 0 for a dead handle, so layout code can use the result without a test.
SIZE ImageSize(HIMAGELIST himl)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const List* list = Find(himl);
    return list != nullptr ? SIZE{list->cx, list->cy} : SIZE{0, 0};
}

} // namespace win32ui::comctl

using namespace win32ui::comctl;

// The new list has no images, whatever initial says.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow)
{
    (void)grow;
    if (cx <= 0 || cy <= 0 || initial < 0)
        return nullptr;
    auto list = std::make_unique<List>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    // The initial count is a hint for capacity, capped at 4096 so that a huge value can't reserve
    // a huge block.
    list->images.reserve(static_cast<std::size_t>(std::min(initial, 4096)));
    std::lock_guard<std::mutex> lock(g_mutex);
    HIMAGELIST h = reinterpret_cast<HIMAGELIST>(g_next);
    g_next += 0x10;
    g_lists[h] = std::move(list);
    return h;
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    // The list leaves the map under the lock, and its GDI objects are freed after the lock is
    // released. Once it is erased, no other call can find it, and destroying the same handle again
    // returns FALSE.
    std::unique_ptr<List> gone;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_lists.find(himl);
        if (it == g_lists.end())
            return FALSE;
        gone = std::move(it->second);
        g_lists.erase(it);
    }
    for (Image& image : gone->images)
        Free(image);
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    return ImageCount(himl);
}

// Grows or shrinks the list. New slots are empty: ImageList_DrawEx draws nothing for them and
// ImageList_GetIcon returns null until they are replaced.
BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT count)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    List* list = Find(himl);
    if (list == nullptr)
        return FALSE;
    // The surplus images are freed one by one first, because resize would drop the Image structs
    // without deleting their handles.
    while (list->images.size() > count)
    {
        Free(list->images.back());
        list->images.pop_back();
    }
    list->images.resize(count);
    return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask)
{
    return Append(himl, image, mask, nullptr);
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF maskColor)
{
    return Append(himl, image, nullptr, &maskColor);
}

BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP image, HBITMAP mask)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    List* list = Find(himl);
    if (list == nullptr || i < 0 || i >= static_cast<int>(list->images.size()) || image == nullptr)
        return FALSE;
    // The new image is made before the old one is freed, so a bitmap that can't be read leaves the
    // slot as it was.
    std::vector<Image> made = Slice(*list, image, mask, nullptr);
    if (made.empty())
        return FALSE;
    // A wide bitmap may give several images. The first one goes into the slot, so the rest are
    // freed here.
    for (std::size_t n = 1; n < made.size(); ++n)
        Free(made[n]);
    Free(list->images[static_cast<std::size_t>(i)]);
    list->images[static_cast<std::size_t>(i)] = made.front();
    return TRUE;
}

// An index of -1 appends; a valid index replaces that image and returns it. The slot is freed
// after the icon was copied, so a failed copy changes nothing.
int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON icon)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    List* list = Find(himl);
    if (list == nullptr || icon == nullptr || i < -1 || i >= static_cast<int>(list->images.size()))
        return -1;
    Image img = FromIcon(*list, icon);
    if (img.icon == nullptr)
        return -1;
    if (i == -1)
    {
        list->images.push_back(img);
        return static_cast<int>(list->images.size()) - 1;
    }
    Free(list->images[static_cast<std::size_t>(i)]);
    list->images[static_cast<std::size_t>(i)] = img;
    return i;
}

// An index of -1 removes every image. Removing one moves those behind it down by one, so indices
// the caller keeps past i must drop by one too.
BOOL ImageList_Remove(HIMAGELIST himl, int i)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    List* list = Find(himl);
    if (list == nullptr || i < -1 || i >= static_cast<int>(list->images.size()))
        return FALSE;
    if (i == -1)
    {
        for (Image& image : list->images)
            Free(image);
        list->images.clear();
        return TRUE;
    }
    Free(list->images[static_cast<std::size_t>(i)]);
    list->images.erase(list->images.begin() + i);
    return TRUE;
}

// Returns the colour set before. CLR_NONE is both the answer for a dead handle and the value a new
// list starts with.
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF color)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    List* list = Find(himl);
    if (list == nullptr)
        return CLR_NONE;
    const COLORREF old = list->bk;
    list->bk = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const List* list = Find(himl);
    return list != nullptr ? list->bk : CLR_NONE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const List* list = Find(himl);
    if (list == nullptr || cx == nullptr || cy == nullptr)
        return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

// Drops all the images, even when the size is the one already set, because the bitmaps were cut to
// the old size. The caller has to add them again.
BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    List* list = Find(himl);
    if (list == nullptr || cx <= 0 || cy <= 0)
        return FALSE;
    for (Image& image : list->images)
        Free(image);
    list->images.clear();
    list->cx = cx;
    list->cy = cy;
    return TRUE;
}

// Hands out the list's own handles without copying them. They belong to the list and die when the
// image is replaced or removed, so the caller must not delete them. The rectangle starts at 0, 0
// because each image has its own bitmap.
BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* info)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const List* list = Find(himl);
    if (list == nullptr || info == nullptr || i < 0 || i >= static_cast<int>(list->images.size()))
        return FALSE;
    const Image& image = list->images[static_cast<std::size_t>(i)];
    info->hbmImage = image.bitmap;
    info->hbmMask = image.mask;
    info->rcImage = RECT{0, 0, list->cx, list->cy};
    return TRUE;
}

// Gives the caller a new icon to destroy: a copy of the icon the image came from, or one built
// from its bitmap and mask.
HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags)
{
    (void)flags;
    std::lock_guard<std::mutex> lock(g_mutex);
    const List* list = Find(himl);
    if (list == nullptr || i < 0 || i >= static_cast<int>(list->images.size()))
        return nullptr;
    const Image& image = list->images[static_cast<std::size_t>(i)];
    if (image.icon != nullptr)
        return CopyIcon(image.icon);
    if (image.bitmap == nullptr)
        return nullptr;
    HBITMAP mask = image.mask;
    HBITMAP made = nullptr;
    // An icon needs a mask. For an opaque image one is made with no bit set, which shows every
    // pixel.
    if (mask == nullptr)
        mask = made = MakeMask(list->cx, list->cy, [](int, int) { return false; });
    ICONINFO info{TRUE, 0, 0, mask, image.bitmap};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies the bitmaps, so the temporary mask can go. The list's own mask is
    // left alone.
    if (made != nullptr)
        DeleteObject(made);
    return icon;
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                      UINT style)
{
    (void)fg;
    std::lock_guard<std::mutex> lock(g_mutex);
    const List* list = Find(himl);
    if (list == nullptr || i < 0 || i >= static_cast<int>(list->images.size()) || hdc == nullptr)
        return FALSE;
    const Image& image = list->images[static_cast<std::size_t>(i)];
    // A width or height of zero or less stands for the list's own size, which is how
    // ImageList_Draw asks for the whole image.
    const int w = dx > 0 ? dx : list->cx;
    const int h = dy > 0 ? dy : list->cy;
    if (image.bitmap == nullptr)
        return TRUE; // an image slot with nothing in it draws nothing
    HDC mem = CreateCompatibleDC(hdc);
    // The mask is used when the style asks for it or the background is CLR_NONE; otherwise the
    // image is copied as an opaque block.
    const bool transparent = image.mask != nullptr && ((style & ILD_TRANSPARENT) != 0 || bk == CLR_NONE);
    if ((style & ILD_MASK) != 0 && image.mask != nullptr)
    {
        HGDIOBJ old = SelectObject(mem, image.mask);
        BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
    }
    else if (transparent)
    {
        HGDIOBJ old = SelectObject(mem, image.mask);
        // With black text on a white background, the DC's defaults, a set mask bit blits as white
        // and a clear one as black. The AND therefore keeps the target where the image is
        // transparent and blackens it elsewhere; the OR then lays the image into the black part.
        BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCAND);
        SelectObject(mem, image.bitmap);
        BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCPAINT);
        // Puts back the bitmap the DC started with. The list's bitmap must not stay selected,
        // since a selected bitmap can't be deleted later.
        SelectObject(mem, old);
    }
    else
    {
        HGDIOBJ old = SelectObject(mem, image.bitmap);
        BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
    }
    DeleteDC(mem);
    return TRUE;
}

// Passes CLR_DEFAULT, which is not CLR_NONE, so the mask applies here just when the style has
// ILD_TRANSPARENT.
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdc, int x, int y, UINT style)
{
    return ImageList_DrawEx(himl, i, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_SetOverlayImage(HIMAGELIST himl, int image, int overlay)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    List* list = Find(himl);
    // The number indexes the 16 entries directly, so 15 is the highest that fits.
    if (list == nullptr || overlay < 1 || overlay > 15)
        return FALSE;
    list->overlays[overlay] = image;
    return TRUE;
}

// Loads a resource or file and builds a list from it. The loaded bitmap or icon is deleted on both
// success and failure, since the list holds its own copies. Types other than bitmap and icon give
// null.
HIMAGELIST ImageList_LoadImageA(HINSTANCE instance, LPCSTR name, int cx, int grow, COLORREF maskColor, UINT type,
                                UINT flags)
{
    if (type == IMAGE_BITMAP)
    {
        HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, flags));
        if (bitmap == nullptr)
            return nullptr;
        BITMAP info{};
        GetObjectA(bitmap, sizeof(info), &info);
        const int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
        // Without a width the images are taken as square: a 64 by 16 strip with cx = 0 makes four
        // 16 by 16 images.
        const int width = cx > 0 ? cx : height;
        HIMAGELIST himl = nullptr;
        if (width > 0 && height > 0)
        {
            // A mask colour turns on ILC_MASK; without that flag Slice would ignore the colour.
            const UINT ilc = ILC_COLOR32 | (maskColor != CLR_NONE ? ILC_MASK : 0);
            himl = ImageList_Create(width, height, ilc, info.bmWidth / width, grow);
            const int added = maskColor != CLR_NONE ? ImageList_AddMasked(himl, bitmap, maskColor)
                                                    : ImageList_Add(himl, bitmap, nullptr);
            if (added < 0)
            {
                ImageList_Destroy(himl);
                himl = nullptr;
            }
        }
        DeleteObject(bitmap);
        return himl;
    }
    if (type == IMAGE_ICON)
    {
        HICON icon = static_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, cx, cx, flags));
        if (icon == nullptr)
            return nullptr;
        ICONINFO info{};
        int size = cx;
        // With no size asked for, the icon's own width is used. The colour bitmap is measured if
        // there is one, otherwise the mask, and both bitmaps that GetIconInfo made are then
        // deleted.
        if (size <= 0 && GetIconInfo(icon, &info))
        {
            BITMAP bm{};
            GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
            size = bm.bmWidth;
            if (info.hbmColor != nullptr)
                DeleteObject(info.hbmColor);
            if (info.hbmMask != nullptr)
                DeleteObject(info.hbmMask);
        }
        HIMAGELIST himl = size > 0 ? ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 1, grow) : nullptr;
        if (himl != nullptr && ImageList_ReplaceIcon(himl, -1, icon) < 0)
        {
            ImageList_Destroy(himl);
            himl = nullptr;
        }
        DestroyIcon(icon);
        return himl;
    }
    return nullptr;
}
