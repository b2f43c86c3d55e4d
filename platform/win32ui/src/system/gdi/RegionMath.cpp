#include "system/gdi/RegionMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "win32ui/wingdi.h"

namespace win32ui::gdi
{
namespace
{

using Spans = std::vector<std::pair<LONG, LONG>>; // [left, right) sorted

bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The spans of the rectangles that cover the rows [y0, y1), merged.
Spans SpansAt(const Rects& rects, LONG y0, LONG y1)
{
    Spans s;
    for (const RECT& r : rects)
        if (r.top <= y0 && r.bottom >= y1 && !Empty(r))
            s.emplace_back(r.left, r.right);
    std::sort(s.begin(), s.end());
    Spans merged;
    for (const auto& sp : s)
    {
        if (!merged.empty() && sp.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, sp.second);
        else
            merged.push_back(sp);
    }
    return merged;
}

bool Inside(const Spans& s, LONG x0, LONG x1)
{
    for (const auto& sp : s)
        if (sp.first <= x0 && sp.second >= x1)
            return true;
    return false;
}

Spans CombineSpans(const Spans& a, const Spans& b, int mode)
{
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
    std::size_t previousStart = 0;
    LONG previousBottom = 0;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i)
    {
        Spans s = CombineSpans(SpansAt(a, ys[i], ys[i + 1]), SpansAt(b, ys[i], ys[i + 1]), mode);
        if (s.empty())
        {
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
    if (mode == RGN_COPY)
        return a;
    return Banded(a, b, mode);
}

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
    for (const RECT& r : rects)
        if (std::max(r.left, q.left) < std::min(r.right, q.right) &&
            std::max(r.top, q.top) < std::min(r.bottom, q.bottom))
            return true;
    return false;
}

Rects Offset(Rects rects, int dx, int dy)
{
    for (RECT& r : rects)
    {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
    return rects;
}

Rects RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    int w = right - left;
    int h = bottom - top;
    int ew = std::min(std::abs(ellipseWidth), w);
    int eh = std::min(std::abs(ellipseHeight), h);
    if (w <= 0 || h <= 0)
        return {};
    if (ew < 2 || eh < 2)
        return Rects{RECT{left, top, right, bottom}};
    double rx = ew / 2.0;
    double ry = eh / 2.0;
    Rects rows;
    for (int y = top; y < bottom; ++y)
    {
        // Distance of the row's centre from the corner ellipses' centre
        // line; rows between the corners are full.
        double cy = y + 0.5;
        double dy = 0;
        if (cy < top + ry)
            dy = top + ry - cy;
        else if (cy > bottom - ry)
            dy = cy - (bottom - ry);
        int inset = 0;
        if (dy > 0)
        {
            double t = 1.0 - (dy / ry) * (dy / ry);
            double dx = t > 0 ? rx * std::sqrt(t) : 0;
            inset = static_cast<int>(std::lround(rx - dx));
        }
        if (left + inset < right - inset)
            rows.push_back(RECT{left + inset, y, right - inset, y + 1});
    }
    return Normalize(rows);
}

} // namespace win32ui::gdi
