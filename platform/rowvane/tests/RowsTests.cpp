// Rows with user data: adding, finding, selecting and deleting them by their
// datum, the two orders rows are counted in, and calls on what is no list.
#include <thread>

#include "ListFixture.h"
#include "win32ui/Input.h"

namespace rowvane::testing
{
namespace
{

class RowvaneRows : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        SetUpColumns({"Name", "Code"});
    }
};

TEST_F(RowvaneRows, SelectingTheThirdOfFiveRowsTellsTheParentAndDeletingItLeavesNoSelection)
{
    AddRows({{"one", "1"}, {"two", "2"}, {"three", "3"}, {"four", "4"}, {"five", "5"}});
    ASSERT_EQ(GetNRows(list_), 6); // the title row and five data rows

    POINT at = CellPoint(3, 1);
    win32ui::input::ClickAt(list_, at);
    Pump();

    const Notice* selection = Last(ROWVANE_N_SELCHANGE);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->record.code, ROWVANE_N_SELCHANGE);
    EXPECT_EQ(RowvaneNotifyList(&selection->record), list_);
    EXPECT_EQ(selection->record.row, 3);
    EXPECT_EQ(selection->record.column, 1);
    EXPECT_EQ(selection->record.x, at.x);
    EXPECT_EQ(selection->record.y, at.y);
    EXPECT_EQ(selection->record.rowCount, 6);
    // The click is told before the selection it makes, the button's release
    // on the same cell after it.
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{ROWVANE_N_CLICK, ROWVANE_N_SELCHANGE, ROWVANE_N_CELLCLICK}));

    ASSERT_EQ(GetSelection(list_), 3);
    EXPECT_EQ(GetUserDataByCurrentRow(list_, GetSelection(list_)), 2); // the third datum

    EXPECT_TRUE(DelLineWithData(list_, 2));
    EXPECT_EQ(GetNRows(list_) - GetNFixedRows(list_), 4);
    EXPECT_EQ(GetSelection(list_), -1);
    EXPECT_EQ(GetUserDataByCurrentRow(list_, GetSelection(list_)), ROWVANE_NO_DATA);
    EXPECT_FALSE(DelLineWithData(list_, 2));
}

TEST_F(RowvaneRows, RowsAreFoundByTheirDatum)
{
    AddRows({{"a"}, {"b"}, {"c"}});
    EXPECT_EQ(GetDefaultIndex(list_, 0), 1);
    EXPECT_EQ(GetDefaultIndex(list_, 2), 3);
    EXPECT_EQ(GetDefaultIndex(list_, 7), -1);
    EXPECT_EQ(GetCurrentIndex(list_, 1), 2);
    EXPECT_EQ(GetProperty(list_, 2, -1, ROWVANE_P_DATA), 1);
    EXPECT_EQ(UpdateLineWithData(list_, 1), 2);
    EXPECT_EQ(UpdateLineWithData(list_, 9), -1);
    // The title row is no data row, whatever datum it was given.
    EXPECT_EQ(GetProperty(list_, 0, -1, ROWVANE_P_DATA), 0);
    EXPECT_EQ(GetDefaultIndex(list_, 0), 1);
}

TEST_F(RowvaneRows, AnswersForRowsThatDoNotExistOrCarryNoDatum)
{
    AddRows({{"a"}});
    ASSERT_EQ(InsLine(list_, 99), 2); // past the end: appended
    struct Case
    {
        int displayRow;
        LONG_PTR datum;
    } cases[] = {{1, 0}, {2, ROWVANE_NO_DATA}, {3, ROWVANE_NO_DATA}, {-1, ROWVANE_NO_DATA}};
    for (const Case& c : cases)
        EXPECT_EQ(GetUserDataByCurrentRow(list_, c.displayRow), c.datum) << c.displayRow;
    EXPECT_EQ(InsLine(list_, -1), -1);
    EXPECT_EQ(GetProperty(list_, 5, -1, ROWVANE_P_DATA), ROWVANE_NO_DATA);
}

TEST_F(RowvaneRows, AQuietSelectionSendsNoNotice)
{
    AddRows({{"a"}, {"b"}, {"c"}});
    struct Case
    {
        int row;
        BOOL quiet;
        BOOL result;
        std::size_t notices;
    } cases[] = {
        {2, FALSE, TRUE, 1},                        // a change, told
        {2, FALSE, TRUE, 0},                        // no change
        {3, TRUE, TRUE, 0},                         // quiet
        {0, FALSE, FALSE, 0},                       // the title row cannot be selected
        {9, FALSE, FALSE, 0}, {-1, FALSE, TRUE, 1}, // cleared
    };
    for (const Case& c : cases)
    {
        notices_.clear();
        EXPECT_EQ(SetSelection(list_, c.row, c.quiet), c.result) << c.row;
        std::size_t told = 0;
        for (const Notice& n : notices_)
            told += n.code == ROWVANE_N_SELCHANGE;
        EXPECT_EQ(told, c.notices) << c.row;
    }
    EXPECT_EQ(GetSelection(list_), -1);
    EXPECT_TRUE(SetSelectionWithData(list_, 1, TRUE));
    EXPECT_EQ(GetSelection(list_), 2);
    EXPECT_FALSE(SetSelectionWithData(list_, 42, TRUE));
}

TEST_F(RowvaneRows, DeletingARangeKeepsTheTitleRow)
{
    AddRows({{"a"}, {"b"}, {"c"}, {"d"}});
    EXPECT_EQ(DelLines(list_, 2, 3), 2);
    EXPECT_EQ(GetNRows(list_), 3);
    EXPECT_EQ(GetUserDataByCurrentRow(list_, 2), 3);
    EXPECT_EQ(DelLines(list_, 1, -1), 2);
    EXPECT_EQ(GetNRows(list_), 1);
    EXPECT_EQ(Text(0, 0), "Name");
    EXPECT_EQ(DelLines(list_, 5, -1), 0);
    EXPECT_EQ(DelLines(list_, -2, -1), -1);
}

TEST_F(RowvaneRows, ARowThatBecomesTheFixedRowIsNoLongerSelected)
{
    AddRows({{"a"}, {"b"}, {"c"}});
    ASSERT_TRUE(SetSelection(list_, 1, TRUE));
    // The title row goes: the first data row takes its place as the fixed row.
    EXPECT_EQ(DelLines(list_, 0, 0), 1);
    ASSERT_EQ(GetNRows(list_), 3);
    EXPECT_EQ(GetNFixedRows(list_), 1);
    EXPECT_EQ(GetSelection(list_), -1);
    EXPECT_EQ(GetSelectedCount(list_), 0);
    // The rows below it are still found by their data, the fixed one is not.
    EXPECT_EQ(GetDefaultIndex(list_, 0), -1);
    EXPECT_EQ(GetDefaultIndex(list_, 2), 2);
    EXPECT_TRUE(SetSelection(list_, 1, TRUE));
    EXPECT_EQ(GetSelectedCount(list_), 1);
}

// A default order from the caller's comparison: by the first cell's text.
int CALLBACK ByText(LONG_PTR context, LONG_PTR a, LONG_PTR b, int, const SORTFIELD*)
{
    auto* source = reinterpret_cast<CellSource*>(context);
    return source->texts[a][0].compare(source->texts[b][0]);
}

TEST_F(RowvaneRows, TheDefaultOrderFollowsTheComparisonAsRowsArrive)
{
    ASSERT_TRUE(ListDefSortEnableEx(list_, ByText, reinterpret_cast<LONG_PTR>(&source_), 0, 0));
    // A few rows placed one by one, then many at once (sorted and merged).
    for (int batch : {3, 40})
    {
        for (int i = 0; i < batch; ++i)
        {
            char text[16];
            std::snprintf(text, sizeof text, "%03d", (i * 37 + batch) % 101);
            AddRows({{text}});
        }
        int rows = GetNRows(list_);
        for (int r = 2; r < rows; ++r)
        {
            LONG_PTR before = GetUserDataByCurrentRow(list_, r - 1);
            LONG_PTR here = GetUserDataByCurrentRow(list_, r);
            EXPECT_LE(source_.texts[before][0], source_.texts[here][0]) << r;
            EXPECT_EQ(GetDefaultIndex(list_, here), r);
        }
    }
    // A row whose key changed moves when the list is told.
    LONG_PTR first = GetUserDataByCurrentRow(list_, 1);
    source_.texts[first][0] = "zzz";
    int last = GetNRows(list_) - 1;
    EXPECT_EQ(UpdateLineWithData(list_, first), last);
}

// "1 when either row is missing": no order at all for some pairs.
int CALLBACK NoOrder(LONG_PTR, LONG_PTR a, LONG_PTR b, int, const SORTFIELD*)
{
    return (a % 3 == 0 || b % 3 == 0) ? 1 : static_cast<int>(a - b);
}

TEST_F(RowvaneRows, AComparisonThatIsNoOrderStillGivesEveryRowOnce)
{
    ASSERT_TRUE(ListDefSortEnableEx(list_, NoOrder, 0, 0, 0));
    for (int i = 0; i < 200; ++i)
        ASSERT_GE(InsLineWithData(list_, i), 0);
    ASSERT_EQ(GetNRows(list_), 201);
    std::vector<bool> seen(200, false);
    for (int r = 1; r < 201; ++r)
    {
        LONG_PTR datum = GetUserDataByCurrentRow(list_, r);
        ASSERT_GE(datum, 0);
        ASSERT_LT(datum, 200);
        EXPECT_FALSE(seen[datum]);
        seen[datum] = true;
    }
}

TEST_F(RowvaneRows, CallsOnWhatIsNoListOfThisThreadFail)
{
    AddRows({{"a"}});
    for (HWND other : {parent_, static_cast<HWND>(nullptr), reinterpret_cast<HWND>(0x7777777)})
    {
        EXPECT_EQ(GetNRows(other), 0);
        EXPECT_EQ(InsLineWithData(other, 1), -1);
        EXPECT_FALSE(SetData(other, 0, 0, "x"));
        EXPECT_EQ(GetUserDataByCurrentRow(other, 1), ROWVANE_NO_DATA);
    }
    int rows = -1;
    LONG_PTR inserted = 0;
    std::thread other(
        [&]
        {
            rows = GetNRows(list_);
            inserted = InsLineWithData(list_, 5);
        });
    other.join();
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(inserted, -1);
    EXPECT_EQ(GetNRows(list_), 2);
}

TEST_F(RowvaneRows, TheParentMayEmptyOrDestroyTheListWhileItHandlesANotice)
{
    AddRows({{"a"}, {"b"}, {"c"}});
    onNotice_ = [this](const Notice& n)
    {
        if (n.code == ROWVANE_N_CLICK)
            DelLines(list_, 1, -1);
    };
    win32ui::input::ClickAt(list_, CellPoint(2, 0));
    Pump();
    EXPECT_EQ(GetNRows(list_), 1);
    EXPECT_EQ(GetSelection(list_), -1);

    AddRows({{"d"}});
    onNotice_ = [this](const Notice& n)
    {
        if (n.code == ROWVANE_N_SELCHANGE)
            DestroyWindow(list_);
    };
    win32ui::input::ClickAt(list_, CellPoint(1, 0));
    Pump();
    EXPECT_FALSE(IsWindow(list_));
    EXPECT_EQ(GetNRows(list_), 0);
}

} // namespace
} // namespace rowvane::testing
