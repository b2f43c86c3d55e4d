#include "kit/InvalidPaint.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace korrin::paint
{
namespace
{
constexpr int kMargin = 2;
// The drop-down button of a picker that is not an up-down one.
constexpr int kDropDownWidth = 32;
// A button pixel whose parts sum below this is dark enough to be a drawn
// part of the button (frame, text, check mark) and not its face.
constexpr int kButtonDarkSum = 576;
constexpr int kNearWindowColour = 127;
// The blue and green parts of a tinted pixel of a white field.
constexpr int kTintLevel = 187;

bool ClassIs(HWND window, const char* name)
{
    char buffer[257] = {};
    int n = GetClassNameA(window, buffer, sizeof buffer);
    return n > 0 && std::strcmp(buffer, name) == 0;
}

int Part(COLORREF c, int shift)
{
    return static_cast<int>((c >> shift) & 0xFF);
}
} // namespace

TintRule TintRuleFor(HWND control)
{
    if (ClassIs(control, "Button"))
        return TintRule::Button;
    if (ClassIs(control, DATETIMEPICK_CLASSA) && (GetWindowLongA(control, GWL_STYLE) & DTS_UPDOWN) == 0)
        return TintRule::PickerWithDropDown;
    return TintRule::Field;
}

COLORREF TintFieldPixel(COLORREF pixel, COLORREF windowColour)
{
    const int r = GetRValue(pixel), g = GetGValue(pixel), b = GetBValue(pixel);
    const int wr = GetRValue(windowColour), wg = GetGValue(windowColour), wb = GetBValue(windowColour);
    if (std::abs(r - wr) > kNearWindowColour || std::abs(g - wg) > kNearWindowColour ||
        std::abs(b - wb) > kNearWindowColour)
        return pixel;
    const int newB = std::min(255, b + kTintLevel - wb);
    const int newG = std::min(255, g + kTintLevel - wg);
    // Raising the red part by what the window colour lacks of full red,
    // wrapping as a byte would, which is full red whenever it overflows.
    const int newR = wr >= r ? ((r - wr - 1) % 256 + 256) % 256 : 255;
    return RGB(newR, newG, newB);
}

COLORREF TintButtonPixel(COLORREF pixel)
{
    if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < kButtonDarkSum)
        return RGB(255, GetGValue(pixel), GetBValue(pixel));
    return pixel;
}

void TintPixels(PixelBuffer& picture, TintRule rule, COLORREF windowColour)
{
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return;
    if (rule == TintRule::Button)
    {
        for (COLORREF& p : picture.pixels)
            p = TintButtonPixel(p);
        return;
    }
    const int right = picture.width - kMargin - (rule == TintRule::PickerWithDropDown ? kDropDownWidth : 0);
    const int bottom = picture.height - kMargin;
    for (int y = kMargin; y < bottom; ++y)
    {
        for (int x = kMargin; x < right; ++x)
            picture.At(x, y) = TintFieldPixel(picture.At(x, y), windowColour);
    }
}

void PaintInvalidControl(HWND control, HDC dc)
{
    if (!IsWindow(control) || !dc)
        return;
    RECT client{};
    if (!GetClientRect(control, &client))
        return;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    if (!bitmap)
    {
        DeleteDC(memory);
        return;
    }
    HGDIOBJ previous = SelectObject(memory, bitmap);
    SendMessageA(control, WM_PRINT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN);

    if (IsWindowVisible(control))
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top-down, as the buffer's rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // 32-bit DIB pixels are blue, green, red, unused in memory order.
        std::vector<std::uint32_t> bits(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        SelectObject(memory, previous);
        if (GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), bits.data(), &info, DIB_RGB_COLORS) == height)
        {
            PixelBuffer picture(width, height);
            for (std::size_t i = 0; i < bits.size(); ++i)
            {
                const std::uint32_t v = bits[i];
                picture.pixels[i] = RGB(Part(v, 16), Part(v, 8), Part(v, 0));
            }
            TintPixels(picture, TintRuleFor(control), GetSysColor(COLOR_WINDOW));
            for (std::size_t i = 0; i < bits.size(); ++i)
            {
                const COLORREF c = picture.pixels[i];
                bits[i] = static_cast<std::uint32_t>(GetRValue(c)) << 16 |
                          static_cast<std::uint32_t>(GetGValue(c)) << 8 | GetBValue(c);
            }
            SetDIBits(memory, bitmap, 0, static_cast<UINT>(height), bits.data(), &info, DIB_RGB_COLORS);
        }
        previous = SelectObject(memory, bitmap);
    }
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
}
} // namespace korrin::paint
