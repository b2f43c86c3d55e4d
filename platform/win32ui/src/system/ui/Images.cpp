// Images: PNG resources (and PNG or BMP files) decoded into 32-bit bitmaps
// with their alpha, icons and cursors over them, the system's own cursors
// and icons, drawing icons, and the cursor state.
#include <png.h>

#include <cctype>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "system/gdi/Surface.h"
#include "win32ui/SystemState.h"

using namespace win32ui::gdi;

namespace
{

// Turns PNG or BMP bytes into top-down 32-bit pixels and wraps them as bitmap, icon or cursor
// objects behind handles. LoadImageA is the main path: it gathers the bytes from a resource or a
// path, then Decode, MakeImage and InsertIcon produce the handle. System images skip decoding and
// come from SystemImage. Copying and drawing go back from stored objects to plain pixels through
// ImageOfBitmap and IconImage. Objects are reached under the gdi lock, while the two handle caches
// and the cursor state each have a mutex of their own; where a cache mutex and the gdi lock are
// held together, the cache mutex is taken first.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data; // top-down, blue in the low byte, alpha high
};

// Images beyond this size are refused rather than decoded or scaled to.
constexpr long long kMaxImagePixels = 1LL << 24;

// The product is formed in 64 bits, so two large 32-bit sides do not wrap before the comparison. A
// 4096 by 4096 image is exactly 1 << 24 pixels and passes; 4097 by 4096 is refused, as is a zero
// or negative side.
bool SizeAllowed(long long width, long long height)
{
    return width > 0 && height > 0 && width * height <= kMaxImagePixels;
}

// A copy at another size is held to the limit; one at its own size is not.
bool ScaleAllowed(int fromWidth, int fromHeight, int width, int height)
{
    return (width == fromWidth && height == fromHeight) || SizeAllowed(width, height);
}

// A read position over bytes owned by the caller, which must outlive the decode. PngRead keeps at
// no greater than size, so size - at cannot wrap.
struct PngSource
{
    const BYTE* data;
    std::size_t size;
    std::size_t at;
};

// The decoder's read callback has no return value for a short read, so running out of bytes is
// reported through png_error, which does not return here. The copy below it therefore runs only
// when all the requested bytes exist.
void PngRead(png_structp png, png_bytep out, png_size_t length)
{
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > src->size - src->at)
        png_error(png, "truncated");
    std::memcpy(out, src->data + src->at, length);
    src->at += length;
}

// Given to the decoder so that warnings are dropped instead of going through libpng's default
// handler, which prints them; decoding simply goes on.
void PngWarning(png_structp, png_const_charp)
{
}

// libpng requires that an error handler does not return. This one jumps to the setjmp in
// DecodePng, which also serves the png_error calls made by PngRead and by DecodePng itself.
void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Returns false for anything that is not a complete, readable PNG, and assigns out only at the
// very end, so a failed decode leaves the caller's image as it was and DecodeBmp can still be
// tried.
bool DecodePng(const BYTE* data, std::size_t size, Image& out)
{
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // What the decoder writes lives on the heap: a failed decode jumps back
    // here past no object made after this point.
    auto result = std::make_unique<Image>();
    auto rows = std::make_unique<std::vector<png_bytep>>();
    PngSource src{data, size, 0};
    // setjmp returns 0 on the first pass and nonzero when PngError jumps back, so this block is
    // the one cleanup for each failure below. It has to come before the first read, because that
    // read can already fail.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, PngRead);
    png_read_info(png, info);
    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    // Checked on the header alone, before the pixel buffer is allocated, so a tiny input that
    // declares huge sides costs no memory.
    if (!SizeAllowed(w, h))
        png_error(png, "size");
    // These transforms bring the PNG colour types to one layout: palette and low-depth grey are
    // expanded, 16-bit samples cut to 8, grey spread to three channels, a missing alpha filled
    // with 0xFF, and red and blue swapped. In memory each pixel is then blue, green, red, alpha,
    // which a little-endian 32-bit read sees with blue in the low byte.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers set up below are spaced w 32-bit pixels apart. If the transforms gave any
    // other row length the decoder would write outside its row, so a mismatch ends the decode
    // here.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4)
        png_error(png, "format");
    result->width = static_cast<int>(w);
    result->height = static_cast<int>(h);
    result->data.assign(static_cast<std::size_t>(w) * h, 0u);
    rows->resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        (*rows)[y] = reinterpret_cast<png_bytep>(result->data.data() + static_cast<std::size_t>(y) * w);
    png_read_image(png, rows->data());
    // Reads the chunks behind the pixels too, so an error found there fails the whole decode even
    // though the rows are already filled.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    out = std::move(*result);
    return true;
}

// A BMP file of 24 or 32 bits without compression.
bool DecodeBmp(const BYTE* data, std::size_t size, Image& out)
{
    // Neither of these little-endian readers checks bounds. They are called only after the 54-byte
    // test below, and the highest byte they touch is 33.
    auto u16 = [&](std::size_t at) { return static_cast<unsigned>(data[at] | (data[at + 1] << 8)); };
    auto u32 = [&](std::size_t at)
    {
        return static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
               (static_cast<std::uint32_t>(data[at + 2]) << 16) | (static_cast<std::uint32_t>(data[at + 3]) << 24);
    };
    if (size < 54 || data[0] != 'B' || data[1] != 'M')
        return false;
    std::uint32_t offBits = u32(10);
    std::int32_t w = static_cast<std::int32_t>(u32(18));
    std::int32_t h = static_cast<std::int32_t>(u32(22));
    unsigned bpp = u16(28);
    std::uint32_t compression = u32(30);
    if (w <= 0 || h == 0 || h == INT32_MIN || (bpp != 24 && bpp != 32) || compression != BI_RGB)
        return false;
    // A negative height marks a file whose rows run from the top down. The sign is dropped in 64
    // bits, and the sign of h is looked at again when the rows are copied.
    long long height = h < 0 ? -static_cast<long long>(h) : h;
    if (!SizeAllowed(w, height))
        return false;
    // BMP rows are padded to a multiple of four bytes. For 3 pixels of 24 bits: (72 + 31) / 32 = 3
    // units, so the stride is 12 bytes for 9 bytes of colour.
    std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
    // Dividing what remains after offBits by the stride compares whole rows without a
    // multiplication that could overflow. The first test must come first, since it keeps size -
    // offBits from wrapping.
    if (offBits > size || (size - offBits) / stride < static_cast<std::size_t>(height))
        return false;
    out.width = w;
    out.height = static_cast<int>(height);
    out.data.assign(static_cast<std::size_t>(w) * height, 0u);
    for (long long y = 0; y < height; ++y)
    {
        // Files with positive height store the bottom row first: with height 3, output row 0 is
        // read from file row 2 and output row 2 from file row 0.
        long long srcRow = h > 0 ? height - 1 - y : y;
        const BYTE* row = data + offBits + static_cast<std::size_t>(srcRow) * stride;
        for (int x = 0; x < w; ++x)
        {
            const BYTE* p = row + static_cast<std::size_t>(x) * (bpp / 8);
            std::uint32_t a = bpp == 32 ? p[3] : 0xFF;
            out.data[static_cast<std::size_t>(y) * w + x] = p[0] | (p[1] << 8) | (p[2] << 16) | (a << 24);
        }
    }
    return true;
}

// PNG is tried first. Each decoder rejects foreign data by its leading bytes, so the order does
// not change which one accepts an input.
bool Decode(const BYTE* data, std::size_t size, Image& out)
{
    return DecodePng(data, size, out) || DecodeBmp(data, size, out);
}

// Nearest-pixel scaling that samples at the centre of each target pixel, in integers. Going from 4
// columns to 2, x = 0 reads 1 * 4 / 4 = 1 and x = 1 reads 3 * 4 / 4 = 3. The source index stays
// below the source size, because (2x + 1) / (2 * width) is less than 1. Callers check the target
// size first.
Image Scaled(const Image& in, int width, int height)
{
    if (width == in.width && height == in.height)
        return in;
    Image out;
    out.width = width;
    out.height = height;
    out.data.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
    {
        int sy = static_cast<int>((2LL * y + 1) * in.height / (2LL * height));
        for (int x = 0; x < width; ++x)
        {
            int sx = static_cast<int>((2LL * x + 1) * in.width / (2LL * width));
            out.data[static_cast<std::size_t>(y) * width + x] = in.data[static_cast<std::size_t>(sy) * in.width + sx];
        }
    }
    return out;
}

// Each pixel goes through the bitmap's own Fit, so one loop serves both the 32-bit and the 1-bit
// bitmaps asked for in this code. A row is addressed as one 32-bit value per pixel at either
// depth.
std::shared_ptr<BitmapObject> BitmapOf(const Image& p, int bpp)
{
    auto b = NewBitmap(p.width, p.height, bpp);
    for (int y = 0; y < p.height; ++y)
    {
        std::uint32_t* row = b->Row(y);
        for (int x = 0; x < p.width; ++x)
            row[x] = b->Fit(p.data[static_cast<std::size_t>(y) * p.width + x]);
    }
    return b;
}

// The mask of an image with alpha: white where it is fully transparent.
std::shared_ptr<BitmapObject> MaskOf(const Image& p)
{
    auto m = NewBitmap(p.width, p.height, 1);
    for (int y = 0; y < p.height; ++y)
    {
        std::uint32_t* row = m->Row(y);
        for (int x = 0; x < p.width; ++x)
            row[x] = (p.data[static_cast<std::size_t>(y) * p.width + x] >> 24) == 0 ? 0x00FFFFFFu : 0u;
    }
    return m;
}

// The bitmaps are built before the gdi lock is taken, so only the insertion runs under it. A
// systemId of 0 means the image is not one of the system's, which is what SystemCursorId reports
// for it.
HICON InsertIcon(const Image& p, bool isIcon, POINT hotspot, bool shared, int systemId)
{
    auto icon = std::make_shared<IconObject>();
    icon->isIcon = isIcon;
    icon->hotspot = hotspot;
    icon->color = BitmapOf(p, 32);
    icon->mask = MaskOf(p);
    icon->shared = shared;
    icon->systemId = systemId;
    auto lock = Lock();
    return static_cast<HICON>(Insert(std::move(icon)));
}

// ------------------------------------------------------ system images

struct SystemImages
{
    std::mutex mutex;
    std::map<std::pair<int, UINT>, HICON> byId; // (id, dpi) -> handle
};

// Allocated once and not destroyed, so the cache stays usable by code that runs while static
// objects are being torn down. TheShared and TheCursor do the same.
SystemImages& TheSystemImages()
{
    static SystemImages* s = new SystemImages;
    return *s;
}

bool IsSystemCursor(int id)
{
    switch (id)
    {
    case OCR_NORMAL:
    case OCR_IBEAM:
    case OCR_WAIT:
    case OCR_CROSS:
    case OCR_UP:
    case 32640: // IDC_SIZE
    case 32641: // IDC_ICON
    case OCR_SIZENWSE:
    case OCR_SIZENESW:
    case OCR_SIZEWE:
    case OCR_SIZENS:
    case OCR_SIZEALL:
    case OCR_NO:
    case OCR_HAND:
    case OCR_APPSTARTING:
    case 32651: // IDC_HELP
        return true;
    default:
        return false;
    }
}

bool IsSystemIcon(int id)
{
    return id >= OIC_SAMPLE && id <= 32518;
}

// The system's cursors and icons are shared images of the metric's size;
// their pictures are the presenter's (it knows them by their id), so here
// they are clear.
HICON SystemImage(int id, bool cursor)
{
    if (cursor ? !IsSystemCursor(id) : !IsSystemIcon(id))
        return nullptr;
    UINT dpi = win32ui::GetDpi();
    auto& s = TheSystemImages();
    std::lock_guard lock(s.mutex);
    // Cursor and icon numbers overlap: OCR_NORMAL and OIC_SAMPLE are both 32512. Negating icon ids
    // keeps them apart in one map. The dpi is part of the key because the size asked for below may
    // differ with it.
    auto key = std::make_pair(cursor ? id : -id, dpi);
    auto it = s.byId.find(key);
    if (it != s.byId.end())
        return it->second;
    int size = GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON);
    Image p;
    p.width = p.height = size;
    p.data.assign(static_cast<std::size_t>(size) * size, 0u);
    // The mutex of the cache stays held across the insertion, so two threads asking for the same
    // id and dpi get one handle. The image is marked shared, so DestroyIcon leaves it alone and
    // the cached handle is not erased that way.
    HICON h = InsertIcon(p, !cursor, cursor ? POINT{0, 0} : POINT{size / 2, size / 2}, true, id);
    s.byId[key] = h;
    return h;
}

// ------------------------------------------------------ shared images

struct SharedKey
{
    HINSTANCE instance;
    std::string name;
    UINT type;
    int width;
    int height;
    bool operator<(const SharedKey& o) const
    {
        return std::tie(instance, name, type, width, height) < std::tie(o.instance, o.name, o.type, o.width, o.height);
    }
};

struct Shared
{
    std::mutex mutex;
    std::map<SharedKey, HANDLE> images;
};

Shared& TheShared()
{
    static Shared* s = new Shared;
    return *s;
}

// Gives equal keys to names that differ only in case. A numeric name becomes text, so resource 5
// has the key \"#5\" and needs no separate field.
std::string NameKey(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
    {
        std::string key(1, '#');
        key += std::to_string(reinterpret_cast<std::uintptr_t>(name));
        return key;
    }
    std::string s(name);
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Copies the resource's bytes out unparsed; they must then be a PNG or BMP file image for Decode
// to accept them. For icons and cursors the group kind is tried before the single one, and a kind
// that is missing or empty just moves on to the next.
bool ReadResource(HINSTANCE instance, LPCSTR name, UINT type, std::vector<BYTE>& out)
{
    std::vector<LPCSTR> kinds;
    switch (type)
    {
    case IMAGE_BITMAP:
        kinds = {RT_BITMAP};
        break;
    case IMAGE_ICON:
        kinds = {RT_GROUP_ICON, RT_ICON};
        break;
    case IMAGE_CURSOR:
        kinds = {RT_GROUP_CURSOR, RT_CURSOR};
        break;
    default:
        return false;
    }
    for (LPCSTR kind : kinds)
    {
        HRSRC res = FindResourceA(instance, name, kind);
        if (!res)
            continue;
        HGLOBAL data = LoadResource(instance, res);
        const void* bytes = data ? LockResource(data) : nullptr;
        DWORD size = SizeofResource(instance, res);
        if (!bytes || size == 0)
            continue;
        out.assign(static_cast<const BYTE*>(bytes), static_cast<const BYTE*>(bytes) + size);
        return true;
    }
    return false;
}

bool ReadImageFile(LPCSTR path, std::vector<BYTE>& out)
{
    // A name below 65536 is a resource number rather than a pointer, and must not be read as a
    // path string.
    if (!path || IS_INTRESOURCE(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // Image files larger than this are no images of ours.
    if (size <= 0 || size > (64 << 20))
        return false;
    in.seekg(0);
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    // A read that ends early sets the stream's fail state, so a partly filled buffer is reported
    // as failure.
    return static_cast<bool>(in);
}

// A side of 0 means the image's own size, or for icons and cursors with LR_DEFAULTSIZE the system
// metric. Each side is settled separately: a 48 by 48 icon asked for at width 16 and height 0
// without that flag becomes 16 by 48.
HANDLE MakeImage(Image p, UINT type, int width, int height, UINT flags)
{
    if (width == 0)
        width = (type != IMAGE_BITMAP && (flags & LR_DEFAULTSIZE))
                    ? GetSystemMetrics(type == IMAGE_ICON ? SM_CXICON : SM_CXCURSOR)
                    : p.width;
    if (height == 0)
        height = (type != IMAGE_BITMAP && (flags & LR_DEFAULTSIZE))
                     ? GetSystemMetrics(type == IMAGE_ICON ? SM_CYICON : SM_CYCURSOR)
                     : p.height;
    // Beyond limiting memory, this guarantees at least one pixel, which p.data.front() below
    // depends on.
    if (!SizeAllowed(width, height))
        return nullptr;
    p = Scaled(p, width, height);
    if (type == IMAGE_BITMAP)
    {
        if (flags & LR_LOADTRANSPARENT)
        {
            // The first pixel's colour becomes the window colour.
            std::uint32_t key = p.data.front() & 0x00FFFFFFu;
            std::uint32_t window = PixelOf(GetSysColor(COLOR_WINDOW));
            for (std::uint32_t& px : p.data)
                if ((px & 0x00FFFFFFu) == key)
                    px = (px & 0xFF000000u) | window;
        }
        // LR_MONOCHROME wins over LR_CREATEDIBSECTION: the bitmap is then 1 bit deep, and the
        // branch below asks for 32.
        auto b = BitmapOf(p, (flags & LR_MONOCHROME) ? 1 : 32);
        if ((flags & LR_CREATEDIBSECTION) && b->bitsPerPixel == 32)
        {
            // A DIB section of the image keeps its rows bottom-up, as a
            // bitmap resource's are.
            auto dib = NewBitmap(p.width, p.height, 32);
            dib->dibSection = true;
            dib->bottomUp = true;
            for (int y = 0; y < p.height; ++y)
                std::memcpy(dib->Row(y), b->Row(y), static_cast<std::size_t>(p.width) * 4);
            b = dib;
        }
        auto lock = Lock();
        return Insert(std::move(b));
    }
    bool isIcon = type == IMAGE_ICON;
    return InsertIcon(p, isIcon, isIcon ? POINT{width / 2, height / 2} : POINT{0, 0}, (flags & LR_SHARED) != 0, 0);
}

std::shared_ptr<IconObject> IconOf(HICON icon)
{
    return FindAs<IconObject>(icon, Kind::Icon);
}

// Copies 32 bits per pixel whatever the bitmap's depth, because rows are held that way. The result
// is independent of the object, so it can be used after the gdi lock is released.
Image ImageOfBitmap(const BitmapObject& b)
{
    Image p;
    p.width = b.width;
    p.height = b.height;
    p.data.resize(static_cast<std::size_t>(b.width) * b.height);
    for (int y = 0; y < b.height; ++y)
        std::memcpy(p.data.data() + static_cast<std::size_t>(y) * b.width, b.Row(y),
                    static_cast<std::size_t>(b.width) * 4);
    return p;
}

// The colour pixels of an icon with the mask folded into the alpha (a
// colour bitmap without alpha takes it from the mask).
Image IconImage(const IconObject& icon)
{
    Image p = ImageOfBitmap(*icon.color);
    bool anyAlpha = false;
    for (std::uint32_t px : p.data)
        anyAlpha = anyAlpha || (px >> 24) != 0;
    // Used only when each alpha byte is zero; a single nonzero one means the picture carries its
    // own transparency. The mask may be taller than the colours, but not narrower or wider. Colour
    // 0x00112233 becomes 0xFF112233 where the mask is 0 and stays clear where it is set.
    if (!anyAlpha && icon.mask && icon.mask->width == p.width && icon.mask->height >= p.height)
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
            {
                std::uint32_t& px = p.data[static_cast<std::size_t>(y) * p.width + x];
                px = (px & 0x00FFFFFFu) | (icon.mask->Row(y)[x] ? 0u : 0xFF000000u);
            }
    return p;
}

struct CursorState
{
    std::mutex mutex;
    HCURSOR cursor = nullptr;
    int displayCount = 0;
};

CursorState& TheCursor()
{
    static CursorState* c = new CursorState;
    return *c;
}

} // namespace

// A null instance selects the system's images, whose size comes from the metrics, so width, height
// and flags have no effect there. Otherwise the bytes are read first, the shared cache is
// consulted next, and only a miss is decoded.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags)
{
    if (type > IMAGE_CURSOR || width < 0 || height < 0 || !name)
        return nullptr;
    std::vector<BYTE> bytes;
    if (flags & LR_LOADFROMFILE)
    {
        if (!ReadImageFile(name, bytes))
            return nullptr;
    }
    else if (!instance)
    {
        // The system's own images by number.
        if (!IS_INTRESOURCE(name) || type == IMAGE_BITMAP)
            return nullptr;
        int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
        return SystemImage(id, type == IMAGE_CURSOR);
    }
    else if (!ReadResource(instance, name, type, bytes))
        return nullptr;

    // The key holds the size as requested, not as produced: asking for 0 by 0 and for 32 by 32
    // makes two entries even if both images end up 32 by 32.
    SharedKey key{instance, NameKey(name), type, width, height};
    bool shared = (flags & LR_SHARED) && !(flags & LR_LOADFROMFILE);
    if (shared)
    {
        auto& s = TheShared();
        std::lock_guard lock(s.mutex);
        auto it = s.images.find(key);
        if (it != s.images.end())
        {
            // A cached handle counts only while it still names an object. If it does not, control
            // falls through, the image is decoded anew and the entry is overwritten at the end.
            auto glock = Lock();
            if (Find(it->second))
                return it->second;
        }
    }
    Image p;
    if (!Decode(bytes.data(), bytes.size(), p))
        return nullptr;
    HANDLE h = MakeImage(std::move(p), type, width, height, flags);
    if (h && shared)
    {
        if (type == IMAGE_BITMAP)
        {
            auto lock = Lock();
            if (auto o = Find(h))
                o->stock = true; // a shared bitmap is never deleted either
        }
        auto& s = TheShared();
        std::lock_guard lock(s.mutex);
        s.images[key] = h;
    }
    return h;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (!instance)
        return IS_INTRESOURCE(name) ? SystemImage(static_cast<int>(reinterpret_cast<std::uintptr_t>(name)), true)
                                    : nullptr;
    // With size 0 and LR_DEFAULTSIZE the image takes the system's cursor size, and LR_SHARED makes
    // repeated loads return the same handle while it is alive. LoadIconA works alike.
    return static_cast<HCURSOR>(LoadImageA(instance, name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    if (!instance)
        return IS_INTRESOURCE(name) ? SystemImage(static_cast<int>(reinterpret_cast<std::uintptr_t>(name)), false)
                                    : nullptr;
    return static_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    if (!instance)
        return nullptr;
    return static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, 0));
}

// Size 0 keeps the source's side, or takes the metric for icons with LR_DEFAULTSIZE. With
// LR_COPYRETURNORG and an unchanged size the source handle itself comes back, before the deletion
// step, so the handle returned is not destroyed as the original.
HANDLE CopyImage(HANDLE image, UINT type, int width, int height, UINT flags)
{
    if (width < 0 || height < 0)
        return nullptr;
    HANDLE copy = nullptr;
    bool original = false;
    {
        auto lock = Lock();
        if (type == IMAGE_BITMAP)
        {
            auto b = FindAs<BitmapObject>(image, Kind::Bitmap);
            if (!b)
                return nullptr;
            int w = width ? width : b->width;
            int h = height ? height : b->height;
            if ((flags & LR_COPYRETURNORG) && w == b->width && h == b->height)
                return image;
            if (!ScaleAllowed(b->width, b->height, w, h))
                return nullptr;
            Image p = Scaled(ImageOfBitmap(*b), w, h);
            copy = Insert(BitmapOf(p, (flags & LR_MONOCHROME) ? 1 : b->bitsPerPixel));
            // Decided while the lock is held: a stock bitmap, or one selected into a device
            // context, is kept even when LR_COPYDELETEORG asks for its removal.
            original = !b->stock && !b->selectedInto;
        }
        else if (type == IMAGE_ICON || type == IMAGE_CURSOR)
        {
            auto icon = IconOf(static_cast<HICON>(image));
            if (!icon)
                return nullptr;
            Image p = IconImage(*icon);
            // -1 marks a side to be filled from the metrics once the lock has been released; 0
            // cannot serve, since it already means that no size was given.
            int w = width ? width : ((flags & LR_DEFAULTSIZE) ? -1 : p.width);
            int h = height ? height : ((flags & LR_DEFAULTSIZE) ? -1 : p.height);
            // InsertIcon takes the lock itself, so it is given up here. The shared pointer keeps
            // the icon object alive and p already owns its pixels, so neither depends on the
            // handle any more.
            lock.unlock();
            if (w < 0)
                w = GetSystemMetrics(type == IMAGE_ICON ? SM_CXICON : SM_CXCURSOR);
            if (h < 0)
                h = GetSystemMetrics(type == IMAGE_ICON ? SM_CYICON : SM_CYCURSOR);
            if ((flags & LR_COPYRETURNORG) && w == p.width && h == p.height)
                return image;
            if (!ScaleAllowed(p.width, p.height, w, h))
                return nullptr;
            POINT hot = icon->isIcon ? POINT{w / 2, h / 2} : icon->hotspot;
            copy = InsertIcon(Scaled(p, w, h), icon->isIcon, hot, false, icon->systemId);
            original = !icon->shared;
        }
        else
            return nullptr;
    }
    // Runs after the block above has released the lock, since DestroyIcon takes it for itself.
    if ((flags & LR_COPYDELETEORG) && original)
    {
        if (type == IMAGE_BITMAP)
            DeleteObject(image);
        else
            DestroyIcon(static_cast<HICON>(image));
    }
    return copy;
}

// Passing IMAGE_ICON is right for cursors too: CopyImage takes isIcon, and for a cursor the
// hotspot, from the source object and not from the type.
HICON CopyIcon(HICON icon)
{
    return static_cast<HICON>(CopyImage(icon, IMAGE_ICON, 0, 0, 0));
}

BOOL DestroyIcon(HICON icon)
{
    auto lock = Lock();
    auto i = IconOf(icon);
    if (!i)
        return FALSE;
    // A shared image belongs to the system: destroying it does nothing.
    if (!i->shared)
        Erase(icon);
    return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    return DestroyIcon(cursor);
}

HICON CreateIconIndirect(PICONINFO info)
{
    if (!info)
        return nullptr;
    auto lock = Lock();
    auto mask = FindAs<BitmapObject>(info->hbmMask, Kind::Bitmap);
    auto color = info->hbmColor ? FindAs<BitmapObject>(info->hbmColor, Kind::Bitmap) : nullptr;
    if (!mask || (info->hbmColor && !color))
        return nullptr;
    auto icon = std::make_shared<IconObject>();
    icon->isIcon = info->fIcon != FALSE;
    // The icon gets copies of the caller's bitmaps, so the caller still owns both and may delete
    // them afterwards.
    icon->mask = DetachedCopy(*mask);
    if (color)
        icon->color = DetachedCopy(*color);
    else
    {
        // A black-and-white icon: the mask's upper half is the AND mask,
        // its lower half the image.
        int h = mask->height / 2;
        if (h <= 0)
            return nullptr;
        icon->color = NewBitmap(mask->width, h, 32);
        auto andMask = NewBitmap(mask->width, h, 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < mask->width; ++x)
            {
                andMask->Row(y)[x] = mask->Row(y)[x];
                // A set mask bit leaves the pixel's alpha 0 and a clear one makes it opaque. With
                // a mask 64 rows high, h is 32, and row 0 of the icon takes its transparency from
                // mask row 0 and its colour from mask row 32.
                icon->color->Row(y)[x] = mask->Row(y + h)[x] | (mask->Row(y)[x] ? 0u : 0xFF000000u);
            }
        icon->mask = andMask;
    }
    icon->hotspot = icon->isIcon ? POINT{icon->color->width / 2, icon->color->height / 2}
                                 : POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
    return static_cast<HICON>(Insert(std::move(icon)));
}

// Each success creates two new bitmap handles. Both bitmaps are there for icons made by InsertIcon
// or CreateIconIndirect, which fill in colour and mask alike, even for a black-and-white source.
BOOL GetIconInfo(HICON icon, PICONINFO out)
{
    if (!out)
        return FALSE;
    auto lock = Lock();
    auto i = IconOf(icon);
    if (!i)
        return FALSE;
    // Copies the caller deletes, as at home.
    out->fIcon = i->isIcon ? TRUE : FALSE;
    out->xHotspot = static_cast<DWORD>(i->hotspot.x);
    out->yHotspot = static_cast<DWORD>(i->hotspot.y);
    out->hbmColor = static_cast<HBITMAP>(Insert(DetachedCopy(*i->color)));
    out->hbmMask = static_cast<HBITMAP>(Insert(DetachedCopy(*i->mask)));
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH background, UINT flags)
{
    // Asked for before the gdi lock is taken, as CopyImage also leaves the lock before it asks for
    // metrics.
    int defaultW = GetSystemMetrics(SM_CXICON);
    int defaultH = GetSystemMetrics(SM_CYICON);
    auto lock = Lock();
    auto dc = FindAs<DcObject>(hdc, Kind::Dc);
    auto i = IconOf(icon);
    if (!dc || !i)
        return FALSE;
    if (flags == 0)
        flags = DI_NORMAL;
    Image p = IconImage(*i);
    int w = width ? width : ((flags & DI_DEFAULTSIZE) ? defaultW : p.width);
    int h = height ? height : ((flags & DI_DEFAULTSIZE) ? defaultH : p.height);
    if (w <= 0 || h <= 0)
        return TRUE;
    if (!ScaleAllowed(p.width, p.height, w, h))
        return FALSE;
    Image s = Scaled(p, w, h);
    RECT device = ToDevice(*dc, RECT{x, y, x + w, y + h});
    // The background covers the whole rectangle before any icon pixel is drawn, so the blend below
    // mixes with the brush instead of the old contents. A brush that cannot be resolved is
    // skipped.
    if (background)
        if (auto b = ResolveBrush(background))
            FillDevice(*dc, device, *b);
    ForEachPixel(*dc, device,
                 [&](std::uint32_t& px, int dx, int dy)
                 {
                     std::uint32_t src = s.data[static_cast<std::size_t>(dy - device.top) * w + (dx - device.left)];
                     unsigned a = src >> 24;
                     if ((flags & DI_NORMAL) == DI_MASK)
                     {
                         // The mask alone: black where the icon is, the destination kept
                         // where it is clear.
                         if (a != 0)
                             px &= 0xFF000000u;
                         return;
                     }
                     if ((flags & DI_NORMAL) == DI_IMAGE)
                     {
                         px = src;
                         return;
                     }
                     std::uint32_t out = 0;
                     for (int shift = 0; shift < 24; shift += 8)
                     {
                         unsigned sc = (src >> shift) & 0xFF;
                         unsigned dcv = (px >> shift) & 0xFF;
                         // Adding 127 rounds the division to the nearest value. With source 200,
                         // alpha 128 and destination 100: (25600 + 12700 + 127) / 255 = 150. Alpha
                         // 0 gives back the destination and 255 the source, and the destination's
                         // own alpha byte is kept below.
                         out |= ((sc * a + dcv * (255 - a) + 127) / 255) << shift;
                     }
                     px = out | (px & 0xFF000000u);
                 });
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

// Stores the handle without checking it and returns the previous one, so a caller can put it back
// later. The cursor is one value for the whole process, not one per thread.
HCURSOR SetCursor(HCURSOR cursor)
{
    auto& c = TheCursor();
    std::lock_guard lock(c.mutex);
    HCURSOR previous = c.cursor;
    c.cursor = cursor;
    return previous;
}

HCURSOR GetCursor()
{
    auto& c = TheCursor();
    std::lock_guard lock(c.mutex);
    return c.cursor;
}

// A running count, not a switch: it starts at 0, so two hides give -2 and need two shows to return
// to 0.
int ShowCursor(BOOL show)
{
    auto& c = TheCursor();
    std::lock_guard lock(c.mutex);
    c.displayCount += show ? 1 : -1;
    return c.displayCount;
}

namespace win32ui
{

HCURSOR CurrentCursor()
{
    return GetCursor();
}

int CursorDisplayCount()
{
    auto& c = TheCursor();
    std::lock_guard lock(c.mutex);
    return c.displayCount;
}

// Gives 0 for an unknown handle, for an icon and for a cursor loaded from a resource. A copy made
// by CopyImage keeps the number of the system cursor it came from.
int SystemCursorId(HCURSOR cursor)
{
    auto lock = gdi::Lock();
    auto i = gdi::FindAs<gdi::IconObject>(cursor, gdi::Kind::Icon);
    return i && !i->isIcon ? i->systemId : 0;
}

} // namespace win32ui
