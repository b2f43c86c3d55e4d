// A status bar: its parts with their texts.
#include "PaintedPeer.h"

#include <algorithm>

#include "qtpresenter/Peers.h"

namespace qtpresenter
{

void StatusBarPeer::Paint(QPainter& p, const RECT& client)
{
    p.fillRect(ToQt(client), widget_->palette().window());
    int edges[64] = {};
    // The answer is the bar's full number of parts, which can exceed the room offered; the clamp
    // keeps the loop inside edges.
    const int n =
        std::clamp(static_cast<int>(SendMessageA(hwnd_, SB_GETPARTS, 64, reinterpret_cast<LPARAM>(edges))), 0, 64);
    int left = 0;
    for (int i = 0; i < std::max(n, 1); ++i)
    {
        // A negative edge means the part runs to the client's right end, as does the single part
        // drawn when the bar reports none. Edges 100, 250 and -1 in a client 400 wide give parts 0
        // to 100, 100 to 250 and 250 to 400.
        const int right = n == 0 || edges[i] < 0 ? client.right : edges[i];
        const QRect part(left, 0, right - left, client.bottom);
        const auto len = LOWORD(SendMessageA(hwnd_, SB_GETTEXTLENGTHA, static_cast<WPARAM>(i), 0));
        // One byte more than the length, for the terminating null that SB_GETTEXTA writes; the
        // resize takes it off again.
        std::string text(static_cast<std::size_t>(len) + 1, '\0');
        SendMessageA(hwnd_, SB_GETTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(len);
        p.setPen(widget_->palette().color(QPalette::Mid));
        p.drawRect(part.adjusted(1, 2, -2, -2));
        p.setPen(widget_->palette().color(QPalette::WindowText));
        p.drawText(part.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, FromAnsi(text));
        left = right;
    }
}

} // namespace qtpresenter
