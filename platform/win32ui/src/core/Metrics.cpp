#include "win32ui/Metrics.h"

#include <cstdlib>

namespace win32ui
{

FontMetrics MetricsForHeight(int charHeightPx)
{
    int h = std::abs(charHeightPx);
    if (h == 0)
        h = 11;
    FontMetrics m;
    m.internalLeading = 2;
    m.height = h + m.internalLeading;
    m.descent = (m.height + 5) / 6;
    m.ascent = m.height - m.descent;
    m.aveCharWidth = (h + 1) / 2;
    m.maxCharWidth = m.aveCharWidth * 2;
    return m;
}

SIZE DialogBaseUnits(int pointSize)
{
    if (pointSize <= 0)
        pointSize = 8;
    // Points to pixels at 96 DPI, rounded as MulDiv rounds.
    int px = (pointSize * 96 + 36) / 72;
    FontMetrics m = MetricsForHeight(px);
    return SIZE{m.aveCharWidth, m.height};
}

RECT DialogUnitsToPixels(const RECT& dlu, SIZE bu)
{
    auto conv = [](LONG v, LONG base, int div) -> LONG {
        // MulDiv rounding, as the dialog manager converts.
        long long p = static_cast<long long>(v) * base;
        return static_cast<LONG>(p >= 0 ? (p + div / 2) / div : -((-p + div / 2) / div));
    };
    return RECT{conv(dlu.left, bu.cx, 4), conv(dlu.top, bu.cy, 8), conv(dlu.right, bu.cx, 4),
                conv(dlu.bottom, bu.cy, 8)};
}

} // namespace win32ui
