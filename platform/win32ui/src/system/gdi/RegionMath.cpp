/*
 * Reduces lists of rectangles to banded lists by a sweep: Banded collects the distinct row edges
 * of both inputs, works out the spans of each strip between two neighbouring edges with SpansAt
 * and CombineSpans, and joins a strip to the band above when their spans are equal. Normalize and
 * Combine hand their work to that sweep, while the queries only scan a list. RoundedBox works out
 * a shape one row at a time, and RoundRect folds those rows into the same banded form. Nothing
 * here takes a lock or keeps state between calls.
 */
#include "system/gdi/RegionMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "win32ui/wingdi.h"

namespace win32ui::gdi
{
namespace
{

using Spans = std::vector<std::pair<LONG, LONG>>; // [left, right) sorted

// A reversed rectangle counts as empty too, so corners have to go through Ordered first if it is
// meant to cover anything.
bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The spans of the rectangles that cover the rows [y0, y1), merged.
Spans SpansAt(const Rects& rects, LONG y0, LONG y1)
{
    // Banded passes neighbouring row edges, so no rectangle starts or ends inside the strip: each
    // one covers all of it or none.
    Spans s;
    for (const RECT& r : rects)
        if (r.top <= y0 && r.bottom >= y1 && !Empty(r))
            s.emplace_back(r.left, r.right);
    std::sort(s.begin(), s.end());
    Spans merged;
    for (const auto& sp : s)
    {
        // Touching spans join as well as overlapping ones: [0, 5) and [5, 9) become [0, 9). The
        // max keeps a span nested in the last one from shortening it.
        if (!merged.empty() && sp.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, sp.second);
        else
            merged.push_back(sp);
    }
    return merged;
}

bool Inside(const Spans& s, LONG x0, LONG x1)
{
    // x0 and x1 are neighbouring edges of both span lists, so the interval lies wholly inside a
    // span or wholly outside it.
    for (const auto& sp : s)
        if (sp.first <= x0 && sp.second >= x1)
            return true;
    return false;
}

Spans CombineSpans(const Spans& a, const Spans& b, int mode)
{
    // Cuts the line at every edge of both lists and decides each piece by the mode. RGN_DIFF of
    // [0, 10) and [4, 6) has the edges 0, 4, 6, 10 and keeps [0, 4) and [6, 10).
    std::vector<LONG> xs;
    for (const auto& sp : a)
    {
        xs.push_back(sp.first);
        xs.push_back(sp.second);
    }
    for (const auto& sp : b)
    {
        xs.push_back(sp.first);
        xs.push_back(sp.second);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Spans out;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    {
        bool inA = Inside(a, xs[i], xs[i + 1]);
        bool inB = Inside(b, xs[i], xs[i + 1]);
        bool in = false;
        switch (mode)
        {
        case RGN_AND:
            in = inA && inB;
            break;
        case RGN_OR:
            in = inA || inB;
            break;
        case RGN_XOR:
            in = inA != inB;
            break;
        case RGN_DIFF:
            in = inA && !inB;
            break;
        default:
            in = inA;
            break;
        }
        if (!in)
            continue;
        // Pieces that touch are joined again; without this the RGN_OR of [0, 10) and [4, 6) would
        // stay three spans and equal areas would have unequal lists.
        if (!out.empty() && out.back().second == xs[i])
            out.back().second = xs[i + 1];
        else
            out.emplace_back(xs[i], xs[i + 1]);
    }
    return out;
}

Rects Banded(const Rects& a, const Rects& b, int mode)
{
    std::vector<LONG> ys;
    for (const Rects* list : {&a, &b})
        for (const RECT& r : *list)
            if (!Empty(r))
            {
                ys.push_back(r.top);
                ys.push_back(r.bottom);
            }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Rects out;
    Spans previous;
    // Where the last band's rectangles begin in out, so that all of them grow together when the
    // next strip has the same spans.
    std::size_t previousStart = 0;
    LONG previousBottom = 0;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i)
    {
        Spans s = CombineSpans(SpansAt(a, ys[i], ys[i + 1]), SpansAt(b, ys[i], ys[i + 1]), mode);
        if (s.empty())
        {
            // An empty strip ends the band, so equal spans below the gap start a new one.
            previous.clear();
            continue;
        }
        if (!previous.empty() && s == previous && previousBottom == ys[i])
        {
            // The same spans right below: the band grows.
            for (std::size_t k = previousStart; k < out.size(); ++k)
                out[k].bottom = ys[i + 1];
        }
        else
        {
            previousStart = out.size();
            for (const auto& sp : s)
                out.push_back(RECT{sp.first, ys[i], sp.second, ys[i + 1]});
            previous = s;
        }
        previousBottom = ys[i + 1];
    }
    return out;
}

} // namespace

Rects Normalize(const Rects& any)
{
    return Banded(any, Rects{}, RGN_OR);
}

Rects Combine(const Rects& a, const Rects& b, int mode)
{
    // The list is passed on as it is, so it must be banded already.
    if (mode == RGN_COPY)
        return a;
    return Banded(a, b, mode);
}

// Counting is enough only for a banded list: one rectangle stored as two halves would answer
// COMPLEXREGION.
int RegionKind(const Rects& rects)
{
    if (rects.empty())
        return NULLREGION;
    return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Bounds(const Rects& rects)
{
    if (rects.empty())
        return RECT{0, 0, 0, 0};
    RECT b = rects.front();
    for (const RECT& r : rects)
    {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Contains(const Rects& rects, int x, int y)
{
    for (const RECT& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

bool Intersects(const Rects& rects, const RECT& q)
{
    // Strict comparisons: rectangles that only share an edge do not meet, and an empty or reversed
    // q meets nothing.
    for (const RECT& r : rects)
        if (std::max(r.left, q.left) < std::min(r.right, q.right) &&
            std::max(r.top, q.top) < std::min(r.bottom, q.bottom))
            return true;
    return false;
}

Rects Offset(Rects rects, int dx, int dy)
{
    // Moving every rectangle by the same amount keeps their order and their bands, so the result
    // needs no Normalize.
    for (RECT& r : rects)
    {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    return rects;
}

RoundedBox::RoundedBox(int l, int t, int r, int b, int ellipseWidth, int ellipseHeight)
    : box_(Ordered(RECT{l, t, r, b}))
{
    const long long w = static_cast<long long>(box_.right) - box_.left;
    const long long h = static_cast<long long>(box_.bottom) - box_.top;
    // The ellipse is held to the size of the box, so the corners of opposite sides cannot overlap.
    const long long ew = std::min(std::llabs(static_cast<long long>(ellipseWidth)), w);
    const long long eh = std::min(std::llabs(static_cast<long long>(ellipseHeight)), h);
    // Both radii become 0 together when either axis is under 2, which lets Row and SameRowsEnd
    // test rx_ alone before dividing by ry_.
    rx_ = ew < 2 || eh < 2 ? 0.0 : static_cast<double>(ew) / 2.0;
    ry_ = ew < 2 || eh < 2 ? 0.0 : static_cast<double>(eh) / 2.0;
}

std::pair<LONG, LONG> RoundedBox::Row(LONG y) const
{
    if (y < box_.top || y >= box_.bottom || box_.right <= box_.left)
        return {0, 0};
    long long inset = 0;
    if (rx_ > 0)
    {
        // Distance of the row's centre from the corner ellipses' centre
        // line; rows between the corners are full.
        const double cy = static_cast<double>(y) + 0.5;
        double dy = 0;
        if (cy < box_.top + ry_)
            dy = box_.top + ry_ - cy;
        else if (cy > box_.bottom - ry_)
            dy = cy - (box_.bottom - ry_);
        if (dy > 0)
        {
            // For the box (0, 0, 10, 10) and a 10 by 10 ellipse, row 0 has dy 4.5, t 0.19 and dx
            // about 2.18; the inset rounds to 3 and the run is [3, 7).
            const double t = 1.0 - (dy / ry_) * (dy / ry_);
            const double dx = t > 0 ? rx_ * std::sqrt(t) : 0;
            inset = std::llround(rx_ - dx);
        }
    }
    const long long left = box_.left + inset;
    const long long right = box_.right - inset;
    if (left >= right)
        return {0, 0};
    return {static_cast<LONG>(left), static_cast<LONG>(right)};
}

LONG RoundedBox::SameRowsEnd(LONG y) const
{
    if (y < box_.top || y >= box_.bottom)
        return y + 1;
    if (rx_ <= 0)
        return box_.bottom;
    // A row is full when its centre lies between the corner ellipses'
    // centre lines.
    const double firstFull = std::ceil(box_.top + ry_ - 0.5);
    const double lastFull = std::floor(box_.bottom - ry_ - 0.5);
    // With 20 rows from 0 and ry_ 5, firstFull is 5 and lastFull 14, so any y from 5 to 14 answers
    // 15. Corner rows advance one at a time.
    if (y < firstFull || y > lastFull)
        return y + 1;
    return static_cast<LONG>(lastFull) + 1;
}

Rects RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    const RoundedBox shape(left, top, right, bottom, ellipseWidth, ellipseHeight);
    const RECT& box = shape.Box();
    // One run a row, from the top: the banded form is the rows with equal
    // neighbours merged.
    Rects out;
    for (LONG y = box.top; y < box.bottom;)
    {
        const auto [l, r] = shape.Row(y);
        const LONG end = shape.SameRowsEnd(y);
        if (l < r)
        {
            // Corner rows can round to the same run as their neighbour: in that 20-row box with
            // rx_ 5, row 4 has an inset of 0 and joins the full rows from 5.
            if (!out.empty() && out.back().bottom == y && out.back().left == l && out.back().right == r)
                out.back().bottom = end;
            else
                out.push_back(RECT{l, y, r, end});
        }
        y = end;
    }
    return out;
}

} // namespace win32ui::gdi
