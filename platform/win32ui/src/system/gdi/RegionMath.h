// Region arithmetic on lists of rectangles (right and bottom edges
// excluded, as at home). Every result is banded: rectangles that do not
// overlap, in bands of rows from the top, sorted left to right within a
// band, with equal neighbouring bands merged, so two equal areas always
// have equal lists.
#pragma once

#include <vector>

#include "win32ui/windef.h"

namespace win32ui::gdi
{

using Rects = std::vector<RECT>;

// The banded form of any rectangles (overlapping or empty ones allowed).
Rects Normalize(const Rects& any);
// RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY (a) of two banded lists.
Rects Combine(const Rects& a, const Rects& b, int mode);
// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionKind(const Rects& rects);
RECT Bounds(const Rects& rects);
bool Contains(const Rects& rects, int x, int y);
bool Intersects(const Rects& rects, const RECT& r);
Rects Offset(Rects rects, int dx, int dy);
// A rectangle with corners rounded by an ellipse of the given size, and an
// ellipse filling its box.
Rects RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

} // namespace win32ui::gdi
