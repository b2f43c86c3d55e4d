// Cells through the text callback: asked only for what is drawn, sorted or
// filtered; sorting by the callback's texts and numbers; filters hiding rows.
#include <algorithm>
#include <functional>
#include <set>

#include "ListFixture.h"
#include "win32ui/Presenter.h"

namespace rowvane::testing
{
namespace
{

// Draws the visible cells whenever the list says its state changed, as a
// presenter does.
class DrawingObserver : public win32ui::IWindowObserver
{
public:
    // The initialiser sets list_ before the body registers the observer, so a notice can be
    // compared with it from the first one on. The destructor unregisters, so an observer local to
    // a test hears nothing once its scope ends.
    explicit DrawingObserver(HWND list) : list_(list) { win32ui::AddWindowObserver(this); }
    ~DrawingObserver() override { win32ui::RemoveWindowObserver(this); }
    void OnWindowChange(HWND hwnd, win32ui::Change what) override
    {
        // Notices for other windows and of other kinds are dropped, so stateChanges counts just
        // this list's state notices.
        if (hwnd != list_ || what != win32ui::Change::State)
            return;
        ++stateChanges;
        ListReader reader(list_);
        VisibleRows visible = reader.Visible();
        // The fixed rows lie outside the visible range, so they are read in a loop of their own.
        // With one title row the range starts at row 1.
        for (int r = 0; r < reader.FixedRows(); ++r)
            for (int c = 0; c < reader.ColumnCount(); ++c)
                reader.CellText(r, c);
        for (int r = visible.first; r < visible.first + visible.count; ++r)
            for (int c = 0; c < reader.ColumnCount(); ++c)
                reader.CellText(r, c);
        // Kept so that a test can compare the range drawn last with the one it works out itself.
        drawn = visible;
    }
    int stateChanges = 0;
    VisibleRows drawn;

private:
    HWND list_;
};

// Each test starts with text columns 0 and 1 and a title row at row 0. The row counts below
// therefore include one row more than the data, and in a plain fill datum d stands at row d + 1.
class RowvaneCells : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        SetUpColumns({"Name", "Code"});
    }
};

TEST_F(RowvaneCells, FillingAsksNoCellAndDrawingAsksOnlyTheVisibleRows)
{
    // Created before the fill, so that it would hear every notice the fill caused, not just the
    // last.
    DrawingObserver presenter(list_);
    source_.texts.assign(10000, {"cell", "x"});
    for (LONG_PTR i = 0; i < 10000; ++i)
        ASSERT_GE(InsLineWithData(list_, i), 0);
    // Checked before and after the count: with no sort field or filter set, neither inserting rows
    // nor counting them needs a cell's text.
    EXPECT_EQ(source_.calls, 0);
    EXPECT_EQ(GetNRows(list_), 10001);
    EXPECT_EQ(source_.calls, 0);

    // The change notice is deferred until the thread handles its messages, so nothing has been
    // drawn before this call.
    Pump();
    // One notice for the whole fill, and only the rows that fit were asked.
    EXPECT_EQ(presenter.stateChanges, 1);
    ListReader reader(list_);
    // Divides rounding up, because a row cut off at the bottom edge is drawn too. With 100 pixels
    // left under the title and rows of 16, (100 + 15) / 16 gives 7: six whole rows and a strip of
    // 4 pixels.
    int fit = (kHeight - reader.TitleHeight() + reader.RowHeight() - 1) / reader.RowHeight();
    EXPECT_EQ(presenter.drawn.first, 1);
    EXPECT_EQ(presenter.drawn.count, fit);
    // Two columns for each row that fits. The observer reads the title row's cells as well, so
    // this count also shows that those do not go through the callback.
    EXPECT_EQ(source_.calls, fit * 2);
    // Display rows 1 to fit hold data 0 to fit - 1, so any datum from fit up would be a row out of
    // view.
    for (const auto& [datum, calls] : source_.callsByDatum)
        EXPECT_LT(datum, fit) << datum;

    // Scrolling asks the rows that come into view, and only those.
    source_.callsByDatum.clear();
    // The position travels in the high word of wParam, which has 16 bits; 5000 fits. It counts
    // from the first row below the title, so datum 5000 comes to the top.
    SendMessageA(list_, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5000), 0);
    Pump();
    // Without this the loop below would pass on an empty map, that is, if scrolling drew nothing.
    ASSERT_FALSE(source_.callsByDatum.empty());
    for (const auto& [datum, calls] : source_.callsByDatum)
    {
        EXPECT_GE(datum, 5000);
        EXPECT_LT(datum, 5000 + fit);
    }
}

TEST_F(RowvaneCells, SortFieldsOrderTheRowsByTheCallbacksTextsOrNumbers)
{
    // Column 1 is a number column: its cells sort by the callback's number.
    DelLines(list_, 0, -1);
    ROWVANE_COLUMNTYPE number{ROWVANE_TYPE_DOUBLE, 0, 1};
    // The 3 returned is the number of columns, so the new number column has index 2, the field the
    // cases below sort by.
    ASSERT_EQ(AddColumn(list_, 60, &number), 3);
    // The texts of column 2 would order differently from its numbers: as text "10", "100", "9",
    // "9", as numbers 9, 9, 10, 100. Data 1 and 3 tie in both sorted columns, which shows whether
    // the sort is stable.
    source_.texts = {{"pear", "", "10"}, {"Apple", "", "9"}, {"fig", "", "100"}, {"apple", "", "9"}};
    source_.numbers = {{0, 0, 10}, {0, 0, 9}, {0, 0, 100}, {0, 0, 9}};
    ASSERT_GE(InsLineWithData(list_, 0), 0); // title row again
    for (LONG_PTR i = 0; i < 4; ++i)
        ASSERT_GE(InsLineWithData(list_, i), 0);

    struct Case
    {
        std::vector<SORTFIELD> fields;
        // Descending is not ascending read backwards: for names that would give 0, 2, 3, 1, but
        // the tied data 1 and 3 keep their order, so 0, 2, 1, 3 is expected. In the last case the
        // names cannot part the two nines either, so they too stay as inserted.
        std::vector<LONG_PTR> order; // data by display row
    } cases[] = {
        {{}, {0, 1, 2, 3}},
        {{{0, ROWVANE_SORT_ASCENDING}}, {1, 3, 2, 0}}, // case does not count; equal ones keep their order
        {{{0, ROWVANE_SORT_DESCENDING}}, {0, 2, 1, 3}},
        {{{2, ROWVANE_SORT_ASCENDING}}, {1, 3, 0, 2}}, // 9, 9, 10, 100 as numbers
        {{{2, ROWVANE_SORT_DESCENDING}, {0, ROWVANE_SORT_DESCENDING}}, {2, 0, 1, 3}},
    };
    for (const Case& c : cases)
    {
        // The first case passes a count of 0, which must succeed and leave the rows in default
        // order.
        ASSERT_TRUE(ListSetSortFields(list_, static_cast<int>(c.fields.size()), c.fields.data()));
        std::vector<LONG_PTR> order;
        // Starts at 1 because the title row stays on top and takes no part in the sort.
        for (int r = 1; r < GetNRows(list_); ++r)
            order.push_back(GetUserDataByCurrentRow(list_, r));
        EXPECT_EQ(order, c.order) << c.fields.size();
        // Rows keep their default place: only what is seen moves.
        for (LONG_PTR d = 0; d < 4; ++d)
            EXPECT_EQ(GetDefaultIndex(list_, d), d + 1);
    }
}

TEST_F(RowvaneCells, AFilterHidesTheRowsItDoesNotLetThrough)
{
    AddRows({{"abc", "1"}, {"xyz", "2"}, {"xaby", "3"}, {"b", "4"}});
    // The value is upper case and the cells are lower case, so "abc" and "xaby" match only if case
    // is ignored.
    HLISTCONDITION contains = CreateCondition(ROWVANE_CONDITION_VALUE, ROWVANE_CMP_CONTAINS, "AB", -1);
    HLISTFILTER filter = CreateFilter(ROWVANE_VALUES_BY_COLUMN);
    ASSERT_TRUE(SetFilterField(filter, 0));
    ASSERT_TRUE(FilterSetConditions(filter, &contains, 1));
    ASSERT_TRUE(ListSetFiltersEx2(list_, 1, &filter));
    // Both handles are freed before the rows are first counted, so the filtering below has to work
    // without the caller's handles.
    FreeFilter(filter);
    FreeCondition(contains);

    ASSERT_EQ(GetNRows(list_), 3);
    EXPECT_EQ(GetUserDataByCurrentRow(list_, 1), 0);
    EXPECT_EQ(GetUserDataByCurrentRow(list_, 2), 2);
    // A hidden row has no default index, unlike a row that a sort has merely moved.
    EXPECT_EQ(GetDefaultIndex(list_, 1), -1);
    // Hidden, the row is still there: a caller that updates rows must not
    // add it a second time.
    EXPECT_TRUE(HasLineWithData(list_, 1));
    EXPECT_TRUE(HasLineWithData(list_, 2));
    EXPECT_FALSE(HasLineWithData(list_, 9));
    EXPECT_EQ(UpdateLineWithData(list_, 1), -1);
    // Datum 2 is now at display row 2, since the hidden datum 1 no longer takes a place before it.
    // Unfiltered it would be at row 3.
    EXPECT_EQ(UpdateLineWithData(list_, 2), 2);
    EXPECT_FALSE(SetSelectionWithData(list_, 3, TRUE));
    // Hidden rows still count as checked, and go with the rest when the
    // list is emptied.
    LONG_PTR keys[] = {1, 2};
    // Key 1 is hidden and key 2 is shown, so the count of 2 below needs both kinds.
    ASSERT_TRUE(SetCheckedKeys(list_, keys, 2));
    EXPECT_TRUE(IsCheckedWithData(list_, 1));
    EXPECT_EQ(GetCheckedCount(list_), 2);
    // Two data rows are on show, yet four are deleted: the range to the end takes the hidden ones
    // along.
    EXPECT_EQ(DelLines(list_, 1, -1), 4);
    // The filter has to go before the count, or rows left behind but hidden would not be noticed.
    ASSERT_TRUE(ListSetFiltersEx2(list_, 0, nullptr));
    EXPECT_EQ(GetNRows(list_), 1);
    EXPECT_EQ(GetCheckedCount(list_), 0);
}

TEST_F(RowvaneCells, FilterConditionsCompareAsTheColumnOrTheFilterSays)
{
    DelLines(list_, 0, -1);
    ROWVANE_COLUMNTYPE number{ROWVANE_TYPE_DOUBLE, 0, 1};
    ASSERT_EQ(AddColumn(list_, 60, &number), 3);
    // Cyrillic in code page 1251: "\xC0\xC1" is upper case of "\xE0\xE1".
    source_.texts = {{"Alpha", "\xE0\xE1\xE2", "9"}, {"beta", "x", "10"}, {"alphabet", "\xC0\xC1", "100"}};
    source_.numbers = {{0, 0, 9}, {0, 0, 10}, {0, 0, 100}};
    ASSERT_GE(InsLineWithData(list_, 0), 0);
    for (LONG_PTR i = 0; i < 3; ++i)
        ASSERT_GE(InsLineWithData(list_, i), 0);

    struct ConditionCase
    {
        int compare;
        const char* value;
    };
    struct Case
    {
        int field;
        int type;
        // False asks that all conditions hold, true that at least one does. On column 2, "at least
        // 10 and less than 100" leaves datum 1, while "at most 9 or equal to 100" leaves data 0
        // and 2.
        bool useOr;
        std::vector<ConditionCase> conditions;
        // By column, field 2 compares as numbers: 10 and 100 exceed "9,5", whose comma is read as
        // the decimal sign. As text, only "9" comes after "5", because "10" and "100" begin with a
        // smaller character.
        std::vector<LONG_PTR> shown;
    } cases[] = {
        {0, ROWVANE_VALUES_BY_COLUMN, false, {{ROWVANE_CMP_EQUAL, "ALPHA"}}, {0}},
        {0, ROWVANE_VALUES_BY_COLUMN, false, {{ROWVANE_CMP_NOTEQUAL, "alpha"}}, {1, 2}},
        {0, ROWVANE_VALUES_BY_COLUMN, false, {{ROWVANE_CMP_BEGINSWITH, "al"}}, {0, 2}},
        {0, ROWVANE_VALUES_BY_COLUMN, false, {{ROWVANE_CMP_ENDSWITH, "ET"}}, {2}},
        {0, ROWVANE_VALUES_BY_COLUMN, false, {{ROWVANE_CMP_NOTCONTAINS, "pha"}}, {1}},
        {1, ROWVANE_VALUES_BY_COLUMN, false, {{ROWVANE_CMP_CONTAINS, "\xC0\xC1"}}, {0, 2}},
        {2, ROWVANE_VALUES_BY_COLUMN, false, {{ROWVANE_CMP_GREATER, "9,5"}}, {1, 2}}, // numbers
        {2, ROWVANE_VALUES_AS_TEXT, false, {{ROWVANE_CMP_GREATER, "5"}}, {0}},        // "9" only
        {2, ROWVANE_VALUES_BY_COLUMN, false, {{ROWVANE_CMP_GREATEREQUAL, "10"}, {ROWVANE_CMP_LESS, "100"}}, {1}},
        {2, ROWVANE_VALUES_BY_COLUMN, true, {{ROWVANE_CMP_LESSEQUAL, "9"}, {ROWVANE_CMP_EQUAL, "100"}}, {0, 2}},
        {0, ROWVANE_VALUES_BY_COLUMN, false, {{ROWVANE_CMP_NONE, "zzz"}}, {0, 1, 2}}, // no condition
    };
    for (const Case& c : cases)
    {
        std::vector<HLISTCONDITION> conditions;
        for (const ConditionCase& cc : c.conditions)
            conditions.push_back(CreateCondition(ROWVANE_CONDITION_VALUE, cc.compare, cc.value, -1));
        HLISTFILTER filter = CreateFilter(c.type);
        SetFilterField(filter, c.field);
        FilterUseOrLogic(filter, c.useOr);
        ASSERT_TRUE(FilterSetConditions(filter, conditions.data(), static_cast<int>(conditions.size())));
        ASSERT_TRUE(ListSetFiltersEx2(list_, 1, &filter));
        std::vector<LONG_PTR> shown;
        for (int r = 1; r < GetNRows(list_); ++r)
            shown.push_back(GetUserDataByCurrentRow(list_, r));
        EXPECT_EQ(shown, c.shown) << c.field << " " << c.conditions.front().value;
        // Disabled, the filter lets everything through.
        SetFilterEnabled(filter, FALSE);
        // The filter is handed over again after the change, so the test does not rely on a changed
        // handle reaching the list by itself.
        ASSERT_TRUE(ListSetFiltersEx2(list_, 1, &filter));
        // The title row and all three data rows, whichever case is running.
        EXPECT_EQ(GetNRows(list_), 4);
        FreeFilter(filter);
        for (HLISTCONDITION condition : conditions)
            FreeCondition(condition);
    }
}

TEST_F(RowvaneCells, AColumnConditionComparesWithAnotherCellOfTheRow)
{
    AddRows({{"same", "same"}, {"one", "two"}});
    // For this kind of condition the last argument names the column to compare with, here 1, and
    // there is no value. The value conditions pass -1 there.
    HLISTCONDITION condition = CreateCondition(ROWVANE_CONDITION_COLUMN_TEXT, ROWVANE_CMP_EQUAL, nullptr, 1);
    HLISTFILTER filter = CreateFilter(ROWVANE_VALUES_BY_COLUMN);
    SetFilterField(filter, 0);
    FilterSetConditions(filter, &condition, 1);
    ASSERT_TRUE(ListSetFiltersEx2(list_, 1, &filter));
    ASSERT_EQ(GetNRows(list_), 2);
    EXPECT_EQ(GetUserDataByCurrentRow(list_, 1), 0);
    FreeFilter(filter);
    FreeCondition(condition);
}

TEST_F(RowvaneCells, ConditionalFormattingColoursTheCellsItsConditionHolds)
{
    AddRows({{"red", "1"}, {"plain", "2"}});
    HLISTCONDITION condition = CreateCondition(ROWVANE_CONDITION_VALUE, ROWVANE_CMP_EQUAL, "red", -1);
    HLISTFORMATSETTINGS settings = CreateFormatSettings(nullptr);
    SetFormattingBackColor(settings, RGB(255, 0, 0));
    // A selected row takes its own background colour, so the two differ to show which one was
    // used.
    SetFormattingSelBackColor(settings, RGB(128, 0, 0));
    HLISTFORMATTING formatting = CreateFormatting(ROWVANE_VALUES_BY_COLUMN);
    SetFormattingField(formatting, 0);
    ASSERT_TRUE(FormattingSetConditions(formatting, &condition, &settings, 1));
    ASSERT_TRUE(ListSetFormattingEx2(list_, 1, &formatting));

    ListReader reader(list_);
    EXPECT_EQ(reader.Look(1, 0).back, RGB(255, 0, 0));
    EXPECT_EQ(reader.Look(1, 1).back, ROWVANE_COLOR_NONE); // not the whole row
    EXPECT_EQ(reader.Look(2, 0).back, ROWVANE_COLOR_NONE);
    SetSelection(list_, 1, TRUE);
    EXPECT_EQ(ListReader(list_).Look(1, 0).back, RGB(128, 0, 0));

    // The changed settings pass through the formatting and on to the list again before the next
    // look.
    FormattingApplyToRow(settings, TRUE);
    FormattingSetConditions(formatting, &condition, &settings, 1);
    ListSetFormattingEx2(list_, 1, &formatting);
    // Clears the selection; row 1 would otherwise show the selected colour instead of the plain
    // one expected next.
    SetSelection(list_, -1, TRUE);
    // Cell (1, 1) holds "1" and does not match itself; it is coloured because column 0 of its row
    // does.
    EXPECT_EQ(ListReader(list_).Look(1, 1).back, RGB(255, 0, 0));
    FreeFormatting(formatting);
    FreeFormatSettings(settings);
    FreeCondition(condition);
}

// A callback that does g_firstAsk to the list g_asked the first time it is
// asked (g_asked is null again once it did).
HWND g_asked = nullptr;
std::function<void(HWND)> g_firstAsk;
int CALLBACK FirstAskText(LONG_PTR, int, LONG_PTR, int, char* buffer, int, ROWVANE_NUMBER*)
{
    if (g_asked)
    {
        HWND list = g_asked;
        // Cleared before the action runs, because the action calls into the list, which may ask
        // this callback again. The second ask then just answers.
        g_asked = nullptr;
        g_firstAsk(list);
    }
    // Every cell reads "a", so all sort keys tie and a condition "equal to a" holds for each row.
    buffer[0] = 'a';
    buffer[1] = '\0';
    return 1;
}

TEST_F(RowvaneCells, ACallbackThatEmptiesTheListWhileItIsAskedDoesNoHarm)
{
    // Row 0 is spared, so an emptied list still counts one row.
    g_firstAsk = [](HWND list) { DelLines(list, 1, -1); };
    ASSERT_TRUE(ListSortEnable(list_, FirstAskText, 0));
    ASSERT_TRUE(ListFilteringEnable(list_, FirstAskText, 0));
    ASSERT_TRUE(ListFormattingEnable(list_, FirstAskText, 0));
    ASSERT_TRUE(SetProperty(list_, -1, -1, ROWVANE_P_TEXTCALLBACK, reinterpret_cast<LONG_PTR>(&FirstAskText)));
    ASSERT_TRUE(SetProperty(list_, 0, -1, ROWVANE_P_TEXTCALLBACK, 0));
    HLISTCONDITION condition = CreateCondition(ROWVANE_CONDITION_VALUE, ROWVANE_CMP_EQUAL, "a", -1);
    HLISTFORMATSETTINGS settings = CreateFormatSettings(nullptr);
    HLISTFORMATTING formatting = CreateFormatting(0);
    SetFormattingField(formatting, 0);
    FormattingSetConditions(formatting, &condition, &settings, 1);
    HLISTFILTER filter = CreateFilter(0);
    SetFilterField(filter, 0);
    FilterSetConditions(filter, &condition, 1);

    // Asked while the list orders its rows, the callback finds the list
    // empty and deletes nothing; asked at any other time it empties it.
    struct Ask
    {
        std::function<void()> ask;
        // Whether the rows are gone afterwards: 1 row is expected if so, else 51, the title and
        // the 50 added.
        bool emptied;
    };
    const std::vector<Ask> asks = {
        {[&] { SearchString(list_, TRUE, "b", FALSE, 0, TRUE, TRUE); }, true},
        {[&]
         {
             SORTFIELD field{0, ROWVANE_SORT_ASCENDING};
             ListSetSortFields(list_, 1, &field);
             // Setting the fields does not order the rows yet; asking for the count does, and that
             // is when the callback runs.
             GetNRows(list_);
             ListSetSortFields(list_, 0, nullptr);
         },
         false},
        {[&]
         {
             ListSetFiltersEx2(list_, 1, &filter);
             GetNRows(list_);
             ListSetFiltersEx2(list_, 0, nullptr);
         },
         false},
        {[&]
         {
             ListSetFormattingEx2(list_, 1, &formatting);
             // The condition is on column 0, so looking at cell (1, 1) asks the callback, which
             // deletes the very row being looked at.
             ListReader(list_).Look(1, 1);
             ListSetFormattingEx2(list_, 0, nullptr);
         },
         true},
    };
    for (const Ask& ask : asks)
    {
        DelLines(list_, 1, -1);
        for (int i = 0; i < 50; ++i)
            AddRows({{"a", "b"}});
        // Armed only once the rows are in, so that filling the list cannot use up the one action.
        g_asked = list_;
        ask.ask();
        // Proves that the callback was asked at all. Without it the cases that expect 51 rows
        // would also pass if nothing had happened.
        EXPECT_EQ(g_asked, nullptr);
        EXPECT_EQ(GetNRows(list_), ask.emptied ? 1 : 51);
        for (int r = 1; r < GetNRows(list_); ++r)
            EXPECT_NE(GetUserDataByCurrentRow(list_, r), ROWVANE_NO_DATA);
    }
    FreeFilter(filter);
    FreeFormatting(formatting);
    FreeFormatSettings(settings);
    FreeCondition(condition);
    g_firstAsk = nullptr;
}

// What a callback replaces of what the list orders or colours by (its sort
// fields, filters, formatting) while it serves them is used from the next
// time on.
TEST_F(RowvaneCells, ACallbackThatReplacesTheSortFieldsFiltersOrFormattingItServesDoesNoHarm)
{
    ASSERT_TRUE(ListSortEnable(list_, FirstAskText, 0));
    ASSERT_TRUE(ListFilteringEnable(list_, FirstAskText, 0));
    ASSERT_TRUE(ListFormattingEnable(list_, FirstAskText, 0));
    HLISTCONDITION condition = CreateCondition(ROWVANE_CONDITION_VALUE, ROWVANE_CMP_EQUAL, "a", -1);
    HLISTFORMATSETTINGS settings = CreateFormatSettings(nullptr);
    SetFormattingBackColor(settings, RGB(1, 2, 3));
    HLISTFORMATTING formatting[2] = {CreateFormatting(0), CreateFormatting(0)};
    HLISTFILTER filters[2] = {CreateFilter(0), CreateFilter(0)};
    // One filter and one formatting for each of columns 0 and 1, so the list still has a second
    // entry to go through when the callback takes them away at the first.
    for (int i = 0; i < 2; ++i)
    {
        SetFormattingField(formatting[i], i);
        FormattingSetConditions(formatting[i], &condition, &settings, 1);
        SetFilterField(filters[i], i);
        FilterSetConditions(filters[i], &condition, 1);
    }
    for (int i = 0; i < 20; ++i)
        AddRows({{"a", "a"}});

    // The sort fields change from one to two while the keys are read.
    const SORTFIELD one{0, ROWVANE_SORT_ASCENDING};
    // More fields than before, so keys read for one field would not be enough if the comparison
    // went by the new ones.
    const SORTFIELD two[2] = {{1, ROWVANE_SORT_DESCENDING}, {0, ROWVANE_SORT_ASCENDING}};
    // Captures two by reference, so the function must not be called after this test; it is reset
    // at the end.
    g_firstAsk = [&](HWND list) { ListSetSortFields(list, 2, two); };
    ASSERT_TRUE(ListSetSortFields(list_, 1, &one));
    g_asked = list_;
    // g_asked is set after the sort fields, so the replacement happens inside this count. All 20
    // rows and the title must still be there.
    EXPECT_EQ(GetNRows(list_), 21);
    // With no room given for fields the call just returns how many are set, here the two from the
    // callback.
    EXPECT_EQ(ListGetSortFields(list_, 0, nullptr), 2);
    // Removed so that reading sort keys cannot use up the action meant for the filters.
    ListSetSortFields(list_, 0, nullptr);

    // The filters go while the first row is tested; then they let all through.
    g_firstAsk = [&](HWND list) { ListSetFiltersEx2(list, 0, nullptr); };
    ASSERT_TRUE(ListSetFiltersEx2(list_, 2, filters));
    g_asked = list_;
    EXPECT_EQ(GetNRows(list_), 21);
    // Every row passes the old filters too, so the count of 21 shows that no row was lost, and
    // this line that the filters went.
    EXPECT_EQ(ListGetFiltersEx2(list_, 0, nullptr), 0);

    // The formatting goes while a cell is coloured by it.
    g_firstAsk = [&](HWND list) { ListSetFormattingEx2(list, 0, nullptr); };
    ASSERT_TRUE(ListSetFormattingEx2(list_, 2, formatting));
    g_asked = list_;
    // The colour from this look is not checked, because the formatting disappears in the middle of
    // it. The next look must find no colour.
    ListReader(list_).Look(1, 1);
    EXPECT_EQ(ListGetFormattingEx2(list_, 0, nullptr), 0);
    EXPECT_EQ(ListReader(list_).Look(1, 1).back, ROWVANE_COLOR_NONE);

    g_firstAsk = nullptr;
    for (int i = 0; i < 2; ++i)
    {
        FreeFilter(filters[i]);
        FreeFormatting(formatting[i]);
    }
    FreeFormatSettings(settings);
    FreeCondition(condition);
}

} // namespace
} // namespace rowvane::testing
