// A one-line tab strip wider than its control: the model's arrows are shown
// at the strip's right end, a click on them scrolls the tabs the peer draws,
// and a click on a tab the peer shows selects the model's tab there.
#include "PresenterFixture.h"

#include <cstdio>

#include <commctrl.h>

namespace qtpresenter::testing
{
namespace
{

constexpr int kTabs = 31;

class TabStripPresenterTest : public PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        RegisterWindowClass("PresenterTabStrip", DefWindowProcA, FaceBrush());
        top_ = CreateWindowExA(0, "PresenterTabStrip", "Tabs", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 20, 460,
                               200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(top_, nullptr);
        tabs_ = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 420, 130, top_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabs)), nullptr, nullptr);
        ASSERT_NE(tabs_, nullptr);
        for (int i = 0; i < 9; ++i)
        {
            char text[32];
            snprintf(text, sizeof(text), "Catalog %d", i + 1);
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            TabCtrl_InsertItem(tabs_, i, &item);
        }
        Pump();
    }
    void TearDown() override
    {
        DestroyWindow(top_);
        Sync();
        PresenterTest::TearDown();
    }
    HWND Arrows() const { return FindWindowExA(tabs_, nullptr, UPDOWN_CLASSA, nullptr); }
    RECT ItemRect(int i) const
    {
        RECT r{};
        TabCtrl_GetItemRect(tabs_, i, &r);
        return r;
    }
    // A click on one of the arrows' peer halves.
    void ClickArrow(bool right)
    {
        QWidget* arrows = PeerOf(Arrows());
        ASSERT_NE(arrows, nullptr);
        const QPoint at(right ? arrows->width() * 3 / 4 : arrows->width() / 4, arrows->height() / 2);
        QTest::mouseClick(arrows, Qt::LeftButton, {}, at);
        Pump();
    }

    HWND top_ = nullptr;
    HWND tabs_ = nullptr;
};

TEST_F(TabStripPresenterTest, TheArrowsScrollTheTabsThePeerShows)
{
    // The model's arrows have a peer where the model has them, over the strip.
    ASSERT_NE(Arrows(), nullptr);
    ASSERT_TRUE(IsWindowVisible(Arrows()));
    QWidget* arrows = PeerOf(Arrows());
    ASSERT_NE(arrows, nullptr);
    EXPECT_TRUE(arrows->isVisible());
    RECT model{};
    GetWindowRect(Arrows(), &model);
    POINT at{model.left, model.top};
    ScreenToClient(tabs_, &at);
    EXPECT_EQ(arrows->parentWidget(), PeerOf(tabs_));
    EXPECT_EQ(arrows->geometry(), QRect(at.x, at.y, model.right - model.left, model.bottom - model.top));
    EXPECT_EQ(ItemRect(0).left, 2);

    // The right arrow on the peer: the second tab is shown first.
    ClickArrow(true);
    EXPECT_EQ(ItemRect(1).left, 2);
    ClickArrow(false);
    EXPECT_EQ(ItemRect(0).left, 2);

    // The last tab chosen by code is brought into view, drawn, and a click
    // on the peer where it is drawn finds it; so does one on a tab that was
    // scrolled in with the arrows.
    TabCtrl_SetCurSel(tabs_, 8);
    Pump();
    const RECT last = ItemRect(8);
    EXPECT_LE(last.right, at.x);
    EXPECT_LE(ItemRect(0).right, 0) << "the first tab is scrolled out of view";
    Shot(top_, "tab-strip-arrows");
    ClickArrow(false);
    const RECT back = ItemRect(7);
    ASSERT_GE(back.left, 0);
    const QPoint middle((back.left + back.right) / 2, (back.top + back.bottom) / 2);
    QTest::mouseClick(PeerOf(tabs_), Qt::LeftButton, {}, middle);
    Pump();
    EXPECT_EQ(TabCtrl_GetCurSel(tabs_), 7);

    // Room for every tab: the arrows go and the strip starts at its first tab.
    SetWindowPos(tabs_, nullptr, 0, 0, 900, 130, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(top_, nullptr, 0, 0, 940, 200, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_FALSE(IsWindowVisible(Arrows()));
    EXPECT_FALSE(arrows->isVisible());
    EXPECT_EQ(ItemRect(0).left, 2);
}

} // namespace
} // namespace qtpresenter::testing
