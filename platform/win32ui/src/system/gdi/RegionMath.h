// Region arithmetic on lists of rectangles (right and bottom edges
// excluded, as at home). Every result is banded: rectangles that do not
// overlap, in bands of rows from the top, sorted left to right within a
// band, with equal neighbouring bands merged, so two equal areas always
// have equal lists.
#pragma once

#include <utility>
#include <vector>

#include "win32ui/windef.h"

namespace win32ui::gdi
{

using Rects = std::vector<RECT>;

// The rectangle with its corners ordered: left <= right, top <= bottom.
inline RECT Ordered(RECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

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
// A rectangle with corners rounded by an ellipse of the given size (an
// ellipse filling its box when the size is the box's), row by row: every
// row of it is one run of pixels.
class RoundedBox
{
public:
    RoundedBox(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    const RECT& Box() const { return box_; }
    // The pixels [first, second) of row y; an empty run outside the shape.
    std::pair<LONG, LONG> Row(LONG y) const;
    // The end of the rows from y on known to have y's run without working
    // each out: the rows between the corners are all full.
    LONG SameRowsEnd(LONG y) const;

private:
    RECT box_;
    double rx_ = 0; // the corner ellipses' radii; 0: square corners
    double ry_ = 0;
};

// The banded rectangles of a RoundedBox.
Rects RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

} // namespace win32ui::gdi
