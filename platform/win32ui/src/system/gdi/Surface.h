// Drawing on the surface of a device context, with the table's lock held:
// device coordinates, the clip, and the pixels of a memory DC's bitmap.
// Screen and window DCs have no pixels here; drawing on them changes
// nothing but their state.
#pragma once

#include <algorithm>

#include "system/gdi/GdiObjects.h"
#include "system/gdi/RegionMath.h"

namespace win32ui::gdi
{

RECT SurfaceBounds(const DcObject& dc);
// The clip within the surface, banded.
Rects EffectiveClip(const DcObject& dc);
POINT ToDevice(const DcObject& dc, int x, int y);
RECT ToDevice(const DcObject& dc, const RECT& logical);
POINT ToLogical(const DcObject& dc, int x, int y);
// The bitmap a memory DC draws into, or null.
BitmapObject* Pixels(DcObject& dc);

// f(std::uint32_t& pixel, int x, int y) for each pixel of the device
// rectangle that lies in the clip; the bitmap's Fit is applied afterwards.
template <class F>
void ForEachPixel(DcObject& dc, const RECT& device, F f)
{
    BitmapObject* bmp = Pixels(dc);
    if (!bmp)
        return;
    for (const RECT& c : EffectiveClip(dc))
    {
        LONG l = std::max(c.left, device.left);
        LONG r = std::min(c.right, device.right);
        LONG t = std::max(c.top, device.top);
        LONG b = std::min(c.bottom, device.bottom);
        for (LONG y = t; y < b; ++y)
        {
            std::uint32_t* row = bmp->Row(static_cast<int>(y));
            for (LONG x = l; x < r; ++x)
            {
                f(row[x], static_cast<int>(x), static_cast<int>(y));
                row[x] = bmp->Fit(row[x]);
            }
        }
    }
}

// The colour a brush paints at a device pixel, or false for none (a null
// brush).
bool BrushPixel(const DcObject& dc, const BrushObject& brush, int x, int y, std::uint32_t& out);
void FillDevice(DcObject& dc, const RECT& device, const BrushObject& brush);
void FillDeviceColor(DcObject& dc, const RECT& device, COLORREF color);
// One pixel with a binary raster operation (SetROP2), clipped.
void PlotDevice(DcObject& dc, int x, int y, COLORREF color, int rop2);
// The pen's colour, or false for a null pen.
bool PenColor(const DcObject& dc, COLORREF& out, int& width);

} // namespace win32ui::gdi
