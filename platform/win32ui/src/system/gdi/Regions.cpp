// Region handles over the region arithmetic.
#include <cstdlib>
#include <functional>
#include <new>

#include "system/gdi/GdiObjects.h"
#include "system/gdi/RegionMath.h"

using namespace win32ui::gdi;

namespace
{

// The shape is worked out before the lock is taken, so a large region does not hold up other
// calls; only Insert needs the lock. An empty rectangle still gets a handle, to a region with no
// rectangles.
HRGN NewRegion(const std::function<Rects()>& make)
{
    // A region too large to hold is a failed call, as at home.
    try
    {
        auto r = std::make_shared<RegionObject>();
        r->rects = Normalize(make());
        auto lock = Lock();
        return static_cast<HRGN>(Insert(std::move(r)));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

// Call with the lock held. A handle of another kind gives null, just as an unknown one does.
std::shared_ptr<RegionObject> RegionOf(HRGN region)
{
    return FindAs<RegionObject>(region, Kind::Region);
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Reversed corners make the same rectangle, as at home.
    return NewRegion([&] { return Rects{Ordered(RECT{left, top, right, bottom})}; });
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    if (!rect)
        return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse)
{
    return NewRegion([&] { return RoundRect(left, top, right, bottom, widthEllipse, heightEllipse); });
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    // Corner ellipses as large as the box meet in the middle and leave no straight sides, which
    // makes the shape an ellipse.
    return NewRegion([&]
                     { return RoundRect(left, top, right, bottom, std::abs(right - left), std::abs(bottom - top)); });
}

HRGN CreateEllipticRgnIndirect(const RECT* rect)
{
    if (!rect)
        return nullptr;
    return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    if (mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    auto lock = Lock();
    auto d = RegionOf(dest);
    auto a = RegionOf(src1);
    // RGN_COPY does not use src2, which may then be null; a stands in for it so that the check
    // below passes.
    auto b = mode == RGN_COPY ? a : RegionOf(src2);
    if (!d || !a || !b)
        return ERROR;
    // dest may also be a source: Combine returns a new list before anything is assigned. dest must
    // be an existing region, as none is created here.
    d->rects = Combine(a->rects, b->rects, mode);
    return RegionKind(d->rects);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    auto lock = Lock();
    auto r = RegionOf(region);
    if (!r)
        return FALSE;
    // Normalize turns an empty rectangle into an empty list, which RegionKind later reports as
    // NULLREGION.
    r->rects = Normalize(Rects{Ordered(RECT{left, top, right, bottom})});
    return TRUE;
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    auto lock = Lock();
    auto r = RegionOf(region);
    if (!r)
        return ERROR;
    r->rects = Offset(r->rects, dx, dy);
    return RegionKind(r->rects);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    auto lock = Lock();
    auto r = RegionOf(region);
    return r && Contains(r->rects, x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    if (!rect)
        return FALSE;
    auto lock = Lock();
    auto r = RegionOf(region);
    return r && Intersects(r->rects, *rect) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    auto lock = Lock();
    auto ra = RegionOf(a);
    auto rb = RegionOf(b);
    // ERROR is 0, the same value as FALSE, so a caller cannot tell a bad handle from unequal
    // regions.
    if (!ra || !rb)
        return ERROR;
    // Comparing the lists entry by entry is a comparison of areas only because both are banded;
    // every change to rects has to keep that form.
    if (ra->rects.size() != rb->rects.size())
        return FALSE;
    for (std::size_t i = 0; i < ra->rects.size(); ++i)
    {
        const RECT& x = ra->rects[i];
        const RECT& y = rb->rects[i];
        if (x.left != y.left || x.top != y.top || x.right != y.right || x.bottom != y.bottom)
            return FALSE;
    }
    return TRUE;
}

int GetRgnBox(HRGN region, LPRECT out)
{
    if (!out)
        return ERROR;
    auto lock = Lock();
    auto r = RegionOf(region);
    if (!r)
        return ERROR;
    *out = Bounds(r->rects);
    // A region with no rectangles gives the box (0, 0, 0, 0) and NULLREGION, which is a success
    // and not ERROR.
    return RegionKind(r->rects);
}
