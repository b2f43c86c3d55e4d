// Two texts on one line, and Ctrl+Tab between the panes of a window.
#include "velcore/WinApiHelper.h"

#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

namespace
{

// Its address gives a non-null instance handle. The windows here use the system classes STATIC and
// EDIT, so the handle need not name a loaded module.
int gModule;
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(&gModule);

class WinApiHelperTest : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        top_ = CreateWindowExA(0, "STATIC", "top", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr, kInstance,
                               nullptr);
    }
    void TearDown() override
    {
        // Destroying the parent also destroys its child windows, so tests need not clean up what
        // they get from Make.
        DestroyWindow(top_);
        ModelTest::TearDown();
    }
    HWND Make(HWND parent, const char* cls, DWORD style)
    {
        return CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20, parent, nullptr, kInstance,
                               nullptr);
    }
    HWND top_ = nullptr;
};

TEST_F(WinApiHelperTest, TwoTextsSplitTheLineFromTheLeftEdge)
{
    struct Case
    {
        RECT rect;
        int first;
        int second;
        // Expected x, in the coordinates of rect, where the first part ends and the second begins.
        LONG split;
    };
    const Case cases[] = {
        {{0, 0, 100, 20}, 40, 30, 40},
        {{0, 0, 50, 20}, 40, 30, 20},
        // Away from 0 the parts count from the left edge.
        {{200, 5, 300, 25}, 40, 30, 240},
        {{200, 5, 250, 25}, 40, 30, 220},
        // The second never reaches past the left edge.
        {{10, 0, 30, 20}, 40, 30, 10},
    };
    for (const Case& c : cases)
    {
        RECT left{};
        RECT right{};
        WinApiHelper::SplitTwoParts(c.rect, c.first, c.second, &left, &right);
        EXPECT_EQ(left.left, c.rect.left);
        EXPECT_EQ(left.right, c.split) << c.rect.left << ".." << c.rect.right;
        EXPECT_EQ(right.left, c.split);
        EXPECT_EQ(right.right, c.rect.right);
        EXPECT_EQ(left.top, c.rect.top);
        EXPECT_EQ(right.bottom, c.rect.bottom);
    }
}

TEST_F(WinApiHelperTest, DrawTextDrawsBothTransparentlyAndRestoresTheMode)
{
    HDC dc = GetDC(top_);
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 204, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, font);
    // The mode must differ from transparent beforehand, or the check after the call could not show
    // that it was restored.
    SetBkMode(dc, OPAQUE);
    const RECT rect{0, 0, 50, 20};
    EXPECT_GT(WinApiHelper::DrawTextA(dc, RGB(32, 64, 128), rect, "abcd", "xyz", 0), 0);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // Unlike the background mode, the text colour passed in stays selected after the call.
    EXPECT_EQ(GetTextColor(dc), RGB(32, 64, 128));
    // The font must leave the device context before DeleteObject, which fails on a selected font.
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(top_, dc);
}

TEST_F(WinApiHelperTest, CtrlTabGoesFromPaneToPaneOverEmptySlots)
{
    HWND a = Make(top_, "STATIC", 0);
    HWND b = Make(top_, "STATIC", 0);
    HWND aFirst = Make(a, "EDIT", WS_TABSTOP);
    HWND aLast = Make(a, "EDIT", WS_TABSTOP);
    HWND bFirst = Make(b, "EDIT", WS_TABSTOP);
    HWND bLast = Make(b, "EDIT", WS_TABSTOP);
    // The empty slot between the panes must be stepped over in both directions.
    const HWND panes[] = {a, nullptr, b};

    EXPECT_EQ(FindNextTabPane(panes, 3, aLast, 0), b);
    // The search wraps: forward from the last pane leads to the first, and backward from the first
    // (last argument 1) leads to the last.
    EXPECT_EQ(FindNextTabPane(panes, 3, bLast, 0), a);
    EXPECT_EQ(FindNextTabPane(panes, 3, aFirst, 0), nullptr) << "ordinary tabbing inside the pane";
    EXPECT_EQ(FindNextTabPane(panes, 3, aFirst, 1), b);
    EXPECT_EQ(FindNextTabPane(panes, 3, bFirst, 1), a);

    const HWND single[] = {a};
    // With a single pane there is no other to go to, even from its last control.
    EXPECT_EQ(FindNextTabPane(single, 1, aLast, 0), nullptr);
    const HWND other[] = {b};
    EXPECT_EQ(FindNextTabPane(other, 1, aLast, 0), nullptr) << "a pane not in the array";
    EXPECT_EQ(FindNextTabPane(panes, 3, top_, 0), nullptr);
}

} // namespace
