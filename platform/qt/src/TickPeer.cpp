// The tick control: a dial whose hand goes round once a minute and the
// time shown beside it, on the background colour the control keeps.
#include "PaintedPeer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "widgor.h"

namespace qtpresenter
{

// Draws from the state GetState copies out: the background first, then the dial and its hand, and
// last the h:mm:ss text right of the dial. When GetState fails it returns before drawing anything.
void TickPeer::Paint(QPainter& p, const RECT& client)
{
    widgorns::wtick::State s;
    if (!widgorns::wtick::GetState(hwnd_, &s))
        return;
    const QRect all = ToQt(client);
    p.fillRect(all, ColorOf(s.backColor));
    p.setRenderHint(QPainter::Antialiasing);
    // The dial is a square fitted to the shorter side, less the pen width at both edges: 100 by 24
    // with a pen of 1 gives 22. At 4 or less only the background stays.
    const int side = std::min(all.width(), all.height()) - 2 * std::max(1, s.penWidth);
    if (side <= 4)
        return;
    const QRectF dial(all.left() + (all.height() - side) / 2.0, all.top() + (all.height() - side) / 2.0, side, side);
    const QColor ink(0x2b, 0x4a, 0x73);
    p.setPen(QPen(ink, std::max(1, s.penWidth)));
    p.drawEllipse(dial);
    const std::uint64_t seconds = s.shownMs / 1000;
    // Six degrees a second: 75500 ms is 75 whole seconds, 15 past the minute, so the hand stands
    // at 90 degrees and the text reads 0:01:15.
    const double angle = (seconds % 60) * 6.0;
    p.save();
    p.translate(dial.center());
    p.rotate(angle);
    p.drawLine(QPointF(0, 0), QPointF(0, -side / 2.0 + 3));
    p.restore();
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", static_cast<unsigned>(seconds / 3600),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    const QRect label(static_cast<int>(dial.right()) + 4, all.top(), all.width(), all.height());
    if (label.left() < all.right() - 10)
    {
        p.setPen(ink);
        p.drawText(label, Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(text));
    }
}

} // namespace qtpresenter
