// A person's mouse on a list window: the middle of a row's first cell, and a
// mouse message made there as a person makes it.
#pragma once

#include <rowvane.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

namespace korrin_test
{
inline POINT CellPoint(HWND list, int displayRow)
{
    RECT r{};
    EXPECT_TRUE(GetItemRect(list, displayRow, 0, &r)) << displayRow;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The cursor first, then the message posted and the queue pumped.
inline void Mouse(HWND list, UINT message, WPARAM keys, POINT client)
{
    POINT screen = client;
    ClientToScreen(list, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageA(list, message, keys, MAKELPARAM(client.x, client.y));
    win32ui::testing::PumpMessages();
}
} // namespace korrin_test
