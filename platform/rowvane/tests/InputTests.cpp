// A person's clicks and keys, posted as real input: the current row and the
// selection move, check marks toggle, column titles sort, and the parent
// hears each as the notice the client reads.
#include "ListFixture.h"
#include "win32ui/Input.h"

namespace rowvane::testing
{
namespace
{

class RowvaneInput : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        SetUpColumns({"Mark", "Name"});
        for (int i = 0; i < 40; ++i)
            AddRows({{"", "row" + std::to_string(i)}});
        Pump();
        notices_.clear();
    }

    void Key(UINT vk, bool shift = false)
    {
        win32ui::input::PressKey(list_, vk, shift);
        Pump();
    }
};

TEST_F(RowvaneInput, NavigationKeysMoveTheSelectedRowAndKeepItInView)
{
    win32ui::input::ClickAt(list_, CellPoint(1, 1));
    Pump();
    ASSERT_EQ(GetSelection(list_), 1);
    const int page = (kHeight - 17) / 17 - 1; // rows that fit, less one
    struct Case
    {
        UINT vk;
        int row;
    } cases[] = {
        {VK_DOWN, 2},  {VK_DOWN, 3}, {VK_UP, 2}, {VK_NEXT, 2 + page}, {VK_END, 40},
        {VK_DOWN, 40}, {VK_HOME, 1}, {VK_UP, 1}, {VK_PRIOR, 1},
    };
    for (const Case& c : cases)
    {
        notices_.clear();
        Key(c.vk);
        EXPECT_EQ(GetSelection(list_), c.row) << c.vk;
        ASSERT_FALSE(notices_.empty());
        EXPECT_EQ(notices_.front().code, static_cast<WPARAM>(ROWVANE_N_KEY));
        EXPECT_EQ(notices_.front().record.x, static_cast<LONG>(c.vk));
        // The selected row can be seen.
        RECT cell{};
        ASSERT_TRUE(GetItemRect(list_, GetCurrentIndex(list_, GetUserDataByCurrentRow(list_, c.row)), 0, &cell));
        EXPECT_LT(cell.top, cell.bottom) << c.vk;
    }
    // Shift extends the selection from the anchor.
    Key(VK_DOWN, true);
    Key(VK_DOWN, true);
    EXPECT_EQ(GetSelectedCount(list_), 3);
    int rows[3] = {};
    EXPECT_EQ(GetSelectedItems(list_, rows, 3), 3);
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[2], 3);
}

TEST_F(RowvaneInput, TheInsertAndDeleteKeysReachTheParentAsKeyNotices)
{
    SetSelection(list_, 4, TRUE);
    for (UINT vk : {static_cast<UINT>(VK_INSERT), static_cast<UINT>(VK_DELETE)})
    {
        notices_.clear();
        SetFocus(list_);
        Key(vk);
        const Notice* key = Last(ROWVANE_N_KEY);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->record.x, static_cast<LONG>(vk));
        EXPECT_EQ(key->record.row, 4);
    }
}

TEST_F(RowvaneInput, AClickOnAColumnTitleSortsByItAndASecondTurnsItOver)
{
    for (int direction : {ROWVANE_SORT_ASCENDING, ROWVANE_SORT_DESCENDING})
    {
        notices_.clear();
        win32ui::input::ClickAt(list_, CellPoint(0, 1));
        Pump();
        SORTFIELD field{};
        ASSERT_EQ(ListGetSortFields(list_, 1, &field), 1);
        EXPECT_EQ(field.column, 1);
        EXPECT_EQ(field.direction, direction);
        ASSERT_NE(Last(ROWVANE_N_SORTCHANGED), nullptr);
        EXPECT_EQ(Last(ROWVANE_N_SORTCHANGED)->record.column, 1);
    }
    // Descending by text: "row9" comes first.
    EXPECT_EQ(GetUserDataByCurrentRow(list_, 1), 9);
}

TEST_F(RowvaneInput, ACheckBoxColumnTogglesItsRowsCheckOnAClickAndOnSpace)
{
    // The client core marks its check column so.
    ASSERT_TRUE(SetStyleEx(list_, 0, -1, -1, 2, 0x25C024C));
    win32ui::input::ClickAt(list_, CellPoint(3, 0));
    Pump();
    EXPECT_TRUE(IsCheckedWithData(list_, 2));
    const Notice* check = Last(ROWVANE_N_CHECKCHANGED);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->record.row, 3);
    EXPECT_EQ(check->record.column, 0);
    EXPECT_EQ(Codes(),
              (std::vector<WPARAM>{ROWVANE_N_CLICK, ROWVANE_N_SELCHANGE, ROWVANE_N_CHECKCHANGED, ROWVANE_N_CELLCLICK}));

    // A click in another column only selects.
    win32ui::input::ClickAt(list_, CellPoint(5, 1));
    Pump();
    EXPECT_FALSE(IsCheckedWithData(list_, 4));
    Key(VK_SPACE);
    EXPECT_TRUE(IsCheckedWithData(list_, 4));
    Key(VK_SPACE);
    EXPECT_FALSE(IsCheckedWithData(list_, 4));
    EXPECT_EQ(GetCheckedCount(list_), 1);
    LONG_PTR keys[4] = {};
    ASSERT_EQ(GetCheckedKeys(list_, nullptr, 0), 1);
    ASSERT_EQ(GetCheckedKeys(list_, keys, 4), 1);
    EXPECT_EQ(keys[0], 2);
    EXPECT_TRUE(IsChecked(list_, 3));
}

TEST_F(RowvaneInput, CheckedKeysSetExactlyTheRowsNamed)
{
    struct Case
    {
        std::vector<LONG_PTR> keys;
        int count;
    } cases[] = {{{1, 5, 7}, 3}, {{5}, 1}, {{}, 0}, {{5, 5, 99}, 1}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(SetCheckedKeys(list_, c.keys.data(), static_cast<int>(c.keys.size())));
        EXPECT_EQ(GetCheckedCount(list_), c.count);
        for (LONG_PTR key : c.keys)
            EXPECT_EQ(IsCheckedWithData(list_, key), key < 40 ? TRUE : FALSE);
    }
    EXPECT_FALSE(SetCheckedKeys(list_, nullptr, 2));
}

TEST_F(RowvaneInput, RightClicksDoubleClicksAndF5AreToldWithTheirRowAndColumn)
{
    POINT at = CellPoint(2, 1);
    struct Case
    {
        std::function<void()> act;
        std::vector<WPARAM> codes;
    } cases[] = {
        {[&] { win32ui::input::RightClickAt(list_, at); }, {ROWVANE_N_RCLICK, ROWVANE_N_CONTEXTMENU}},
        {[&] { win32ui::input::DoubleClickAt(list_, at); },
         {ROWVANE_N_CLICK, ROWVANE_N_SELCHANGE, ROWVANE_N_CELLCLICK, ROWVANE_N_DBLCLK}},
        {[&] { win32ui::input::PressKey(list_, VK_F5); }, {ROWVANE_N_KEY, ROWVANE_N_REFILL}},
        {[&] { win32ui::input::PressKey(list_, VK_RETURN); }, {ROWVANE_N_KEY, ROWVANE_N_DBLCLK}},
    };
    for (const Case& c : cases)
    {
        notices_.clear();
        c.act();
        Pump();
        EXPECT_EQ(Codes(), c.codes);
        for (const Notice& n : notices_)
        {
            if (n.code != ROWVANE_N_KEY)
            {
                EXPECT_EQ(n.record.row, 2) << n.code;
            }
        }
    }
    // The right click leaves the selection to the parent.
    SetSelection(list_, 5, TRUE);
    win32ui::input::RightClickAt(list_, at);
    Pump();
    EXPECT_EQ(GetSelection(list_), 5);
}

// A list longer than the 16 bits a scroll message carries: a thumb dragged
// past row 65,535 lands on the row it was dragged to, read from the bar's
// track position.
class RowvaneThumb : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        SetUpColumns({"Name"});
        source_.texts.assign(200000, {"cell"});
        for (LONG_PTR i = 0; i < 200000; ++i)
            ASSERT_GE(InsLineWithData(list_, i), 0);
        Pump();
    }
    int TopDataRow() const
    {
        ListReader r(list_);
        return r.Visible().first - r.FixedRows();
    }
};

TEST_F(RowvaneThumb, ADraggedThumbReachesRowsPastSixteenBitsAndCodeSentPositionsStayAsSent)
{
    // While the thumb moves, and once it is let go.
    win32ui::input::DragThumb(list_, SB_VERT, 100000, false);
    Pump();
    EXPECT_EQ(TopDataRow(), 100000);
    win32ui::input::DragThumb(list_, SB_VERT, 150000, true);
    Pump();
    EXPECT_EQ(TopDataRow(), 150000);
    // A position sent by code that is not where the thumb was held is
    // taken as the message says.
    SendMessageA(list_, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5000), 0);
    Pump();
    EXPECT_EQ(TopDataRow(), 5000);
    // Dragged past the end, the list stops at its last page.
    win32ui::input::DragThumb(list_, SB_VERT, 250000, true);
    Pump();
    EXPECT_GT(TopDataRow(), 190000);
    EXPECT_LT(TopDataRow(), 200000);
}

} // namespace
} // namespace rowvane::testing
