// The light-red tint of a field whose value the edit panel refuses: the
// control prints itself into a memory bitmap of its client size, the
// background-coloured pixels of that picture are tinted, and the picture is
// copied onto the control. The colour rules work on a plain pixel buffer so
// that they can be checked without any display.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace korrin::paint
{
// A picture of a window's client area, row by row from the top; each pixel
// is a COLORREF (RGB macro order).
struct PixelBuffer
{
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    PixelBuffer() = default;
    PixelBuffer(int w, int h, COLORREF fill = 0)
        : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)
    {
    }
    COLORREF& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Which rule tints a control's picture.
enum class TintRule
{
    // A "Button": every dark enough pixel gets its red part full.
    Button,
    // Any other control: the background-coloured pixels inside a 2-pixel
    // margin turn light red.
    Field,
    // A date or time picker with a drop-down button: as Field, and the
    // 32 pixels of the button at the right stay as they are.
    PickerWithDropDown,
};

// The rule for a window, from its class name and style.
TintRule TintRuleFor(HWND control);

// Tints the picture by the rule against the system window colour given
// (GetSysColor(COLOR_WINDOW) when painting).
void TintPixels(PixelBuffer& picture, TintRule rule, COLORREF windowColour);

// One pixel of the Button rule: a dark enough pixel with its red part full.
COLORREF TintButtonPixel(COLORREF pixel);

// One pixel of the Field rule, for a pixel known to lie in the tinted area:
// unchanged unless each of its parts lies within 127 of the window colour.
COLORREF TintFieldPixel(COLORREF pixel, COLORREF windowColour);

// Prints the control (client, non-client and children) into a memory
// bitmap of its client size, tints it when the control is visible, and
// copies it to the device context at (0, 0). Nothing for a bad window or
// device context, or an empty client area.
void PaintInvalidControl(HWND control, HDC dc);
} // namespace korrin::paint

// The edit panels call it by its plain name.
using korrin::paint::PaintInvalidControl;
