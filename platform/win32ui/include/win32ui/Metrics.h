// Fixed text metrics of the model. Without a presenter there are no real
// fonts: every character of a font is as wide as the font's average
// character, and a line is the font's height tall. Dialog units, text
// extents, DrawText and the controls' own sizes are all computed on these,
// so layouts are the same on every machine; exact pixels are the
// presenter's.
#pragma once

#include "win32ui/windef.h"

namespace win32ui
{

struct FontMetrics
{
    int height = 13;       // cell height: ascent + descent
    int ascent = 11;
    int descent = 2;
    int internalLeading = 2;
    int aveCharWidth = 6;  // every character's advance
    int maxCharWidth = 12;
};

// The metrics of a font of the given character height in pixels (the
// absolute value of a LOGFONT height; 0 means the default GUI font, 11 px:
// 8 points at 96 DPI).
FontMetrics MetricsForHeight(int charHeightPx);

// Dialog base units of a dialog font (face name unused: all faces share the
// metrics), points at 96 DPI: cx = average character width, cy = height.
SIZE DialogBaseUnits(int pointSize);
// A rectangle in dialog units to pixels with the base units.
RECT DialogUnitsToPixels(const RECT& dlu, SIZE baseUnits);

// The width of a text of n bytes in the font (multi-byte-free: code page
// 1251 has one byte per character).
inline int TextWidth(const FontMetrics& m, std::size_t n)
{
    return static_cast<int>(n) * m.aveCharWidth;
}

} // namespace win32ui
