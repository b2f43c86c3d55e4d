// The list's messages (row height, cell into window text, refresh), its
// geometry on the model's metrics, cell properties and styles, blinking on
// the manual clock, and what a presenter hears.
#include "ListFixture.h"
#include "win32ui/Presenter.h"

#ifndef WHEEL_DELTA
#define WHEEL_DELTA 120
#endif

namespace rowvane::testing
{
namespace
{

// Rows are addressed in two ways in these tests. By display row, 0 is the title and the data rows
// start at 1. By their datum, the three rows added here have 0, 1 and 2, so datum 1 is the "b"
// row, shown at display row 2 until a sort or filter moves it.
class RowvaneWindow : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        SetUpColumns({"First", "Second", "Third"});
        AddRows({{"a1", "a2", "a3"}, {"b1", "b2", "b3"}, {"c1", "c2", "c3"}});
    }
};

TEST_F(RowvaneWindow, TheRowHeightMessageAndTheRowsThatFit)
{
    EXPECT_EQ(SendMessageA(list_, ROWVANE_MSG_GETROWHEIGHT, 0, 0), 17);
    ASSERT_TRUE(SetLineHeight(list_, 20, 25));
    EXPECT_EQ(SendMessageA(list_, ROWVANE_MSG_GETROWHEIGHT, 0, 0), 20);
    // A height of 0 is refused and leaves the 20 in place, which the sums below rely on.
    EXPECT_FALSE(SetLineHeight(list_, 0, 25));
    for (int i = 0; i < 30; ++i)
        AddRows({{"x"}});
    ListReader reader(list_);
    // A page counts whole rows only, while Visible().count rounds up (the + 19) so that a row cut
    // off at the bottom edge counts too. Both leave out the 25 pixels of the title row.
    EXPECT_EQ(reader.PageRows(), (kHeight - 25) / 20);
    EXPECT_EQ(reader.Visible().first, 1);
    EXPECT_EQ(reader.Visible().count, (kHeight - 25 + 19) / 20);
    // A smaller window shows fewer rows.
    MoveWindow(list_, 0, 0, kWidth, 105, FALSE);
    // 105 - 25 leaves 80 pixels, exactly four rows of 20, so here no row is cut and both counts
    // agree.
    EXPECT_EQ(ListReader(list_).Visible().count, 4);
    EXPECT_EQ(ListReader(list_).PageRows(), 4);
}

// The list's bars stand in its frame while what they scroll does not fit,
// so that the rows counted on a page are those a person sees between them.
TEST_F(RowvaneWindow, ItsBarsStandInItsFrameWhileWhatTheyScrollDoesNotFit)
{
    Pump();
    // Reads the style afresh at each call and masks it to the two bar bits, so the comparisons are
    // exact whatever other styles the window has.
    const auto bars = [&] { return static_cast<DWORD>(GetWindowLongA(list_, GWL_STYLE)) & (WS_VSCROLL | WS_HSCROLL); };
    RECT client{};
    EXPECT_EQ(bars(), 0u) << "three rows of three columns fit";
    for (int i = 0; i < 30; ++i)
        AddRows({{"x"}});
    Pump();
    EXPECT_EQ(bars(), static_cast<DWORD>(WS_VSCROLL));
    GetClientRect(list_, &client);
    EXPECT_EQ(client.right, kWidth - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.bottom, kHeight);
    // A column wider than the list: the rows' strip loses the bar's height.
    SetColumnWidth(list_, 0, kWidth);
    Pump();
    EXPECT_EQ(bars(), static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL));
    GetClientRect(list_, &client);
    EXPECT_EQ(client.bottom, kHeight - GetSystemMetrics(SM_CYHSCROLL));
    ListReader reader(list_);
    EXPECT_EQ(reader.PageRows(), (client.bottom - reader.TitleHeight()) / reader.RowHeight());
    // Narrow again, the bar goes and the rows take its strip back.
    SetColumnWidth(list_, 0, 40);
    Pump();
    EXPECT_EQ(bars(), static_cast<DWORD>(WS_VSCROLL));
    // The page is asked of a new reader. The title and row heights may still come from the earlier
    // one, since narrowing a column changes neither.
    EXPECT_EQ(ListReader(list_).PageRows(), (kHeight - reader.TitleHeight()) / reader.RowHeight());
}

TEST_F(RowvaneWindow, MessageTwoThousandTwentySixPutsACellIntoTheWindowText)
{
    struct Case
    {
        WPARAM row;
        LPARAM column;
        // Row 0 answers with the column's heading. A row or column that does not exist gives an
        // empty text.
        const char* text;
    } cases[] = {{0, 1, "Second"}, {2, 2, "b3"}, {3, 0, "c1"}, {9, 0, ""}, {1, 7, ""}};
    for (const Case& c : cases)
    {
        // The old text makes the empty cases meaningful: the message has to clear it, not merely
        // leave the window alone.
        SetWindowTextA(list_, "stale");
        SendMessageA(list_, ROWVANE_MSG_CELLTOWINDOWTEXT, c.row, c.column);
        char text[64];
        GetWindowTextA(list_, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.row << "," << c.column;
    }
    // In display order: sorted, the second row shown is another one.
    SORTFIELD descending{0, ROWVANE_SORT_DESCENDING};
    // Descending on the first column gives c1, b1, a1, so display row 1 now holds c1.
    ASSERT_TRUE(ListSetSortFields(list_, 1, &descending));
    SendMessageA(list_, ROWVANE_MSG_CELLTOWINDOWTEXT, 1, 0);
    char text[64];
    GetWindowTextA(list_, text, sizeof text);
    EXPECT_STREQ(text, "c1");
}

TEST_F(RowvaneWindow, TheRefreshMessageAsksTheCellsAgainThenSendsTwentyFour)
{
    // The parent sees the rows as they are when it hears 24: here the
    // checked ones, as the check lists read them.
    LONG_PTR keys[] = {1};
    SetCheckedKeys(list_, keys, 1);
    int checkedAtNotice = -1;
    onNotice_ = [&](const Notice& n)
    {
        // The count is taken inside the notice, while SendMessageA is still running, so it shows
        // what a parent would read at that moment and not the state afterwards.
        if (n.code == ROWVANE_N_REFRESHED)
            checkedAtNotice = GetCheckedCount(list_);
    };
    SORTFIELD field{0, ROWVANE_SORT_ASCENDING};
    ListSetSortFields(list_, 1, &field);
    GetNRows(list_);
    // The text changes in the source alone, with no call to the list. "zz" sorts after b1 and c1,
    // so once the refresh has read the cells again the row with datum 0 belongs at display row 3,
    // not 1.
    source_.texts[0][0] = "zz";
    EXPECT_EQ(SendMessageA(list_, ROWVANE_MSG_REFRESH, 0, 0), 1);
    // The comparison is with the whole list of codes, so it also shows that checking keys and
    // setting the sort from code sent no notice of their own.
    EXPECT_EQ(Codes(), std::vector<WPARAM>{ROWVANE_N_REFRESHED});
    EXPECT_EQ(checkedAtNotice, 1);
    // The changed cell took its new place.
    EXPECT_EQ(GetUserDataByCurrentRow(list_, 3), 0);
}

TEST_F(RowvaneWindow, CellRectanglesFollowTheColumnWidthsAndTheScroll)
{
    ASSERT_TRUE(SetColumnWidth(list_, 1, 50));
    EXPECT_EQ(GetColumnWidth(list_, 1), 50);
    EXPECT_EQ(GetColumnWidth(list_, 3), -1);
    // The refused widths must change nothing: the rectangles below still count on 80, 50 and 80
    // pixels.
    EXPECT_FALSE(SetColumnWidth(list_, 1, -5));
    EXPECT_FALSE(SetColumnWidth(list_, 4, 10));
    struct Case
    {
        // A column starts one pixel past the end of the one before: 0 to 80, then 81 to 131, then
        // 132 to 212. Rows follow each other without a gap, so display row 3 starts at 3 * 17 =
        // 51.
        int displayRow;
        int column;
        RECT rect;
    } cases[] = {
        {0, 0, {0, 0, 80, 17}},    // the title row
        {1, 1, {81, 17, 131, 34}}, // each column is its width and one line
        {3, 2, {132, 51, 212, 68}},
    };
    for (const Case& c : cases)
    {
        RECT r{};
        ASSERT_TRUE(GetItemRect(list_, c.displayRow, c.column, &r));
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.top, c.rect.top);
        EXPECT_EQ(r.right, c.rect.right);
        EXPECT_EQ(r.bottom, c.rect.bottom);
    }
    RECT r{};
    EXPECT_FALSE(GetItemRect(list_, 4, 0, &r));
    // y = 20 falls in 17 to 34, the first data row. The rectangle is optional, as the null calls
    // below show.
    EXPECT_EQ(GetRowByPoint(list_, 20, &r), 1);
    EXPECT_EQ(r.top, 17);
    EXPECT_EQ(GetRowByPoint(list_, 5, nullptr), 0);
    EXPECT_EQ(GetRowByPoint(list_, 200, nullptr), -1); // below the last row
    EXPECT_EQ(GetColumnByPoint(list_, 100, nullptr), 1);
    EXPECT_EQ(GetColumnByPoint(list_, 390, nullptr), -1);

    // Wide columns scroll sideways; the first column stays when fixed.
    ASSERT_TRUE(SetColumnWidth(list_, 2, 600));
    ASSERT_TRUE(SetFixed(list_, 1, 1));
    // Columns 0 and the title row are fixed, so only columns 1 and 2 move. Column 1 takes 50 + 1
    // pixels, so a scroll of 100 passes it entirely and column 2 is the first one seen.
    SendMessageA(list_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
    int first = -1;
    int offset = -1;
    EXPECT_EQ(GetXScroll(list_, &first, &offset), 100);
    EXPECT_EQ(offset, 100);
    EXPECT_EQ(first, 2);
    ASSERT_TRUE(GetItemRect(list_, 1, 0, &r));
    EXPECT_EQ(r.left, 0);
    ASSERT_TRUE(GetItemRect(list_, 1, 1, &r));
    // A hidden cell is no failure: GetItemRect answers true with an empty rectangle. It answers
    // false only for a cell that does not exist, like row 4 above.
    EXPECT_EQ(r.left, r.right); // scrolled under the fixed column: nothing seen
    ASSERT_NE(Last(ROWVANE_N_VIEWMOVED), nullptr);
}

TEST_F(RowvaneWindow, VerticalScrollAndRowsScrolledOutOfView)
{
    for (int i = 0; i < 100; ++i)
        AddRows({{"more"}});
    ASSERT_TRUE(ScrollIn(list_, 60));
    int top = GetYScroll(list_);
    EXPECT_GT(top, 1);
    EXPECT_LE(top, 60);
    RECT r{};
    ASSERT_TRUE(GetItemRect(list_, 1, 0, &r));
    EXPECT_EQ(r.top, r.bottom); // out of view
    ASSERT_TRUE(SetYScroll(list_, 10));
    EXPECT_EQ(GetYScroll(list_), 10);
    ASSERT_TRUE(SetYScroll(list_, 100000)); // held to the last page
    // There are 103 data rows and the title, so display rows run from 0 to 103. With a page of 10,
    // for example, the last top row would be 94, showing 94 to 103.
    EXPECT_EQ(GetYScroll(list_), 104 - ListReader(list_).PageRows());
    // Datum 0 is display row 1, which lies above the view, so it becomes the top row. A datum that
    // no row has is refused.
    EXPECT_TRUE(ScrollInWithData(list_, 0));
    EXPECT_EQ(GetYScroll(list_), 1);
    EXPECT_FALSE(ScrollInWithData(list_, 5000));
}

// The order of precedence is cell, row, column, list. Row index -1 stands for every row and column
// index -1 for every column. Where a row and a column both have a setting, the row wins.
TEST_F(RowvaneWindow, TheMostSpecificPropertyHolds)
{
    struct Set
    {
        int row;
        int column;
        COLORREF colour;
    } sets[] = {{-1, -1, RGB(1, 1, 1)}, {-1, 1, RGB(2, 2, 2)}, {2, -1, RGB(3, 3, 3)}, {2, 1, RGB(4, 4, 4)}};
    for (const Set& s : sets)
        ASSERT_TRUE(SetProperty(list_, s.row, s.column, ROWVANE_P_BACKCOLOR, s.colour));
    struct Case
    {
        int row;
        int column;
        COLORREF colour;
    } cases[] = {{1, 0, RGB(1, 1, 1)}, {1, 1, RGB(2, 2, 2)},   {2, 0, RGB(3, 3, 3)},
                 {2, 1, RGB(4, 4, 4)}, {-1, -1, RGB(1, 1, 1)}, {-1, 1, RGB(2, 2, 2)}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<COLORREF>(GetProperty(list_, c.row, c.column, ROWVANE_P_BACKCOLOR)), c.colour)
            << c.row << "," << c.column;
    EXPECT_EQ(ListReader(list_).Look(2, 1).back, RGB(4, 4, 4));
    // No colour of its own: the cell falls back to its row.
    ASSERT_TRUE(SetProperty(list_, 2, 1, ROWVANE_P_BACKCOLOR, ROWVANE_COLOR_NONE));
    // The answer is the row's colour and not RGB(2, 2, 2) of column 1, which shows that the row is
    // asked before the column.
    EXPECT_EQ(static_cast<COLORREF>(GetProperty(list_, 2, 1, ROWVANE_P_BACKCOLOR)), RGB(3, 3, 3));
    EXPECT_FALSE(SetProperty(list_, 9, 0, ROWVANE_P_BACKCOLOR, 0));
    EXPECT_FALSE(SetProperty(list_, 1, 5, ROWVANE_P_BACKCOLOR, 0));
    EXPECT_EQ(GetProperty(list_, 9, 0, ROWVANE_P_BACKCOLOR), ROWVANE_NO_DATA);

    // Cell data: -2 until a cell has its own; the row's datum with column -1.
    EXPECT_EQ(GetProperty(list_, 1, 2, ROWVANE_P_DATA), ROWVANE_CELL_NO_DATA);
    ASSERT_TRUE(SetProperty(list_, 1, 2, ROWVANE_P_DATA, 77));
    EXPECT_EQ(GetProperty(list_, 1, 2, ROWVANE_P_DATA), 77);
    EXPECT_EQ(GetProperty(list_, 1, -1, ROWVANE_P_DATA), 0);
    EXPECT_EQ(GetProperty(list_, -1, -1, ROWVANE_P_DATA), reinterpret_cast<LONG_PTR>(&source_));
    // This call names the row by its datum, so 2 is display row 3, where the next line reads the
    // colour back.
    ASSERT_TRUE(SetPropertyWithData(list_, 2, 0, ROWVANE_P_TEXTCOLOR, RGB(9, 9, 9)));
    EXPECT_EQ(static_cast<COLORREF>(GetProperty(list_, 3, 0, ROWVANE_P_TEXTCOLOR)), RGB(9, 9, 9));
    EXPECT_FALSE(SetPropertyWithData(list_, 55, 0, ROWVANE_P_TEXTCOLOR, 0));

    // The font: the window's until a property says otherwise.
    HFONT windowFont = reinterpret_cast<HFONT>(static_cast<LONG_PTR>(0x1234));
    SendMessageA(list_, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont), 0);
    EXPECT_EQ(GetProperty(list_, -1, -1, ROWVANE_P_FONT), reinterpret_cast<LONG_PTR>(windowFont));
    EXPECT_EQ(SendMessageA(list_, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(windowFont));
}

TEST_F(RowvaneWindow, EachStyleBitComesFromItsMostSpecificSetting)
{
    ASSERT_TRUE(SetStyle(list_, -1, -1, 0x8000 | 0x200, 0x8000 | 0x200));
    // The first number is the mask of bits being set, the second their values. 0x200 is in the
    // mask but not in the value, so column 1 switches it off, while 0x8000 is outside the mask and
    // still comes from the list: 0x8000 + 0x508 = 0x8508.
    ASSERT_TRUE(SetStyle(list_, -1, 1, 0x788, 0x508));
    // Row 0 decides bit 8 alone, and ahead of the column: 0x8508 becomes 0x8500 at (0, 1), while
    // (1, 1) keeps the bit.
    ASSERT_TRUE(SetStyle(list_, 0, -1, 8, 0));
    struct Case
    {
        int row;
        int column;
        DWORD style;
    } cases[] = {{-1, -1, 0x8200}, {-1, 0, 0x8200}, {-1, 1, 0x8508}, {1, 1, 0x8508}, {0, 1, 0x8500}};
    for (const Case& c : cases)
        EXPECT_EQ(GetStyle(list_, c.row, c.column), c.style) << c.row << "," << c.column;

    ASSERT_TRUE(SetStyleEx(list_, -1, -1, 0, 2, 0x800080, 1, -1, -1, 2, 0x1000000));
    // Takes away a bit that was only inherited. What remains is 0x800000 from the general setting
    // plus 0x1000000 from the specific one, 0x1800000, and index 0 keeps 0x800080.
    ASSERT_TRUE(ResetStyleEx(list_, 1, -1, -1, 2, 0x80));
    EXPECT_EQ(GetStyleEx(list_, 0, -1, 2), 0x800080u);
    EXPECT_EQ(GetStyleEx(list_, 1, -1, 2), 0x1800000u);
    EXPECT_EQ(GetStyleEx(list_, 1, 2, 2), 0x1800000u);
    EXPECT_EQ(GetStyleEx(list_, 1, -1, 3), 0u);
}

TEST_F(RowvaneWindow, ARowBlinksTheTimesAskedOnTheClock)
{
    ASSERT_TRUE(BlinkWithData(list_, 1, RGB(255, 187, 187), 255, 150, 3));
    // The first sample is taken before the clock moves, as the blink starts lit. With 150 ms a
    // phase the row is lit at 0, 300 and 600, dark at 150, 450 and 750, and stays dark at 900.
    std::vector<COLORREF> seen{ListReader(list_).Look(2, 0).back};
    for (int tick = 0; tick < 6; ++tick)
    {
        win32ui::testing::AdvanceClock(150);
        seen.push_back(ListReader(list_).Look(2, 0).back);
    }
    const COLORREF on = RGB(255, 187, 187);
    const COLORREF off = ROWVANE_COLOR_NONE;
    EXPECT_EQ(seen, (std::vector<COLORREF>{on, off, on, off, on, off, off}));
    EXPECT_EQ(ListReader(list_).Look(1, 0).back, off); // other rows never blink
    EXPECT_FALSE(BlinkWithData(list_, 99, on, 255, 150, 3));
    EXPECT_FALSE(BlinkWithData(list_, 1, on, 255, 0, 3));
}

// Counts what a presenter hears of the list.
class Listener : public win32ui::IWindowObserver
{
public:
    explicit Listener(HWND list) : list_(list) { win32ui::AddWindowObserver(this); }
    // The observer is registered by its address, so it must be taken off before the object goes.
    ~Listener() override { win32ui::RemoveWindowObserver(this); }
    void OnWindowChange(HWND hwnd, win32ui::Change what) override
    {
        // Changes are reported for other windows and of other kinds as well, so both are compared
        // before counting.
        if (hwnd == list_ && what == win32ui::Change::State)
            ++changes;
    }
    int changes = 0;

private:
    HWND list_;
};

TEST_F(RowvaneWindow, APresenterHearsOnceForABurstOfChangesAndNotWhileRedrawIsOff)
{
    // Lets the changes made by SetUp be told before the listener exists, so its count starts from
    // nothing.
    Pump();
    Listener listener(list_);
    for (int i = 0; i < 50; ++i)
        AddRows({{"x"}});
    SetSelection(list_, 3, TRUE);
    SetColumnWidth(list_, 0, 33);
    EXPECT_EQ(listener.changes, 0); // told when the thread pumps
    Pump();
    EXPECT_EQ(listener.changes, 1);

    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    AddRows({{"y"}});
    Pump();
    EXPECT_EQ(listener.changes, 1);
    // The row added while redraw was off is not lost: turning redraw on again brings one report at
    // the next pump.
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    Pump();
    EXPECT_EQ(listener.changes, 2);
    Pump();
    EXPECT_EQ(listener.changes, 2); // nothing new, nothing told
}

TEST_F(RowvaneWindow, StripesCheckBoxesAndTheCurrentRowAsThePresenterReadsThem)
{
    const STRIPOPTIONS strip{20, 1, 0xF0F0F0, 0, 0};
    ASSERT_TRUE(SetStripOptions(list_, &strip));
    ASSERT_TRUE(SetStyleEx(list_, 0, -1, -1, 2, 0x25C024C));
    LONG_PTR keys[] = {1};
    SetCheckedKeys(list_, keys, 1);
    SetSelection(list_, 3, TRUE);
    ListReader reader(list_);
    EXPECT_EQ(reader.Look(1, 1).back, ROWVANE_COLOR_NONE);
    EXPECT_EQ(reader.Look(2, 1).back, 0xF0F0F0u);          // every other data row
    EXPECT_EQ(reader.Look(0, 1).back, ROWVANE_COLOR_NONE); // never the title row
    EXPECT_TRUE(reader.Look(2, 0).checkBox);
    EXPECT_TRUE(reader.Look(2, 0).checked);
    EXPECT_FALSE(reader.Look(2, 1).checkBox);
    EXPECT_FALSE(reader.Look(0, 0).checkBox);
    EXPECT_TRUE(reader.Look(3, 1).selected);
    EXPECT_EQ(reader.CurrentDisplayRow(), 3);
    EXPECT_EQ(reader.CellText(2, 1), "b2");
    EXPECT_EQ(reader.CellText(0, 2), "Third");
    // The parent is a window but not a list. The reader says so and answers 0 rows.
    EXPECT_FALSE(ListReader(parent_).Valid());
    EXPECT_EQ(ListReader(parent_).RowCount(), 0);
}

TEST_F(RowvaneWindow, APersonsEditsAreToldAsTheirNotices)
{
    // "Not equal to b1" hides display row 2, the very row selected below, so applying the filter
    // also loses the selection and sends all three notices, in this order.
    HLISTCONDITION condition = CreateCondition(ROWVANE_CONDITION_VALUE, ROWVANE_CMP_NOTEQUAL, "b1", -1);
    HLISTFILTER filter = CreateFilter(ROWVANE_VALUES_BY_COLUMN);
    SetFilterField(filter, 0);
    FilterSetConditions(filter, &condition, 1);
    SetSelection(list_, 2, TRUE); // the row the filter hides

    ASSERT_TRUE(rowvane::PersonSetFilters(list_, 1, &filter));
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{ROWVANE_N_FILTERCHANGED, ROWVANE_N_ROWSCHANGED, ROWVANE_N_SELCHANGE}));
    EXPECT_EQ(GetSelection(list_), -1);
    notices_.clear();
    ASSERT_TRUE(rowvane::PersonSetFilters(list_, 1, &filter)); // the same again: the rows stay
    EXPECT_EQ(Codes(), std::vector<WPARAM>{ROWVANE_N_FILTERCHANGED});

    notices_.clear();
    ASSERT_TRUE(rowvane::PersonSetFormatting(list_, 0, nullptr));
    EXPECT_EQ(Codes(), std::vector<WPARAM>{ROWVANE_N_FORMATCHANGED});
    notices_.clear();
    ASSERT_TRUE(rowvane::PersonSetColumnWidth(list_, 1, 120));
    EXPECT_EQ(Codes(), std::vector<WPARAM>{ROWVANE_N_VIEWMOVED});
    EXPECT_FALSE(rowvane::PersonSetColumnWidth(list_, 9, 120));
    FreeFilter(filter);
    FreeCondition(condition);

    // The wheel scrolls three rows a notch.
    for (int i = 0; i < 50; ++i)
        AddRows({{"w"}});
    notices_.clear();
    // The turn is the signed high word of wParam, and negative means down. Two notches of three
    // rows move the top from 1 to 7, with a single notice for the whole message.
    SendMessageA(list_, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), 0);
    EXPECT_EQ(GetYScroll(list_), 1 + 6);
    EXPECT_EQ(Codes(), std::vector<WPARAM>{ROWVANE_N_VIEWMOVED});
}

// A dialog template in memory with one "MultiList" control.
std::vector<WORD> DialogWithList(WORD id)
{
    // The template is a run of 16-bit words, with 32-bit values stored low word first and texts as
    // zero-terminated wide characters.
    std::vector<WORD> t;
    auto dword = [&t](DWORD v)
    {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    auto text = [&t](const char* s)
    {
        for (; *s; ++s)
            t.push_back(static_cast<WORD>(*s));
        t.push_back(0);
    };
    dword(WS_POPUP | WS_VISIBLE); // style
    dword(0);                     // extended style
    t.push_back(1);               // one item
    for (short v : {0, 0, 200, 100})
        t.push_back(static_cast<WORD>(v));
    t.push_back(0); // no menu
    t.push_back(0); // the dialog class
    t.push_back(0); // no title
    // The header above comes to 12 words, so nothing is added now. The check keeps the item
    // aligned if the header changes length.
    if (t.size() % 2)
        t.push_back(0); // items start on a DWORD
    dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    dword(0);
    for (short v : {5, 5, 150, 80})
        t.push_back(static_cast<WORD>(v));
    t.push_back(id);
    text("MultiList");
    t.push_back(0); // no title
    t.push_back(0); // no creation data
    return t;
}

INT_PTR CALLBACK PlainDialog(HWND, UINT msg, WPARAM, LPARAM)
{
    // TRUE at WM_INITDIALOG lets the system set the focus. FALSE leaves every other message to the
    // default dialog handling.
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

TEST_F(RowvaneWindow, ListsComeFromDialogTemplatesAndFromTheClassName)
{
    std::vector<WORD> tpl = DialogWithList(3304);
    HWND dialog =
        CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(tpl.data()), parent_, PlainDialog, 0);
    // Without DS_NOFAILCREATE in the style, the dialog itself fails if one of its controls cannot
    // be made, so this also checks that the "MultiList" class is registered.
    ASSERT_NE(dialog, nullptr);
    HWND inDialog = GetDlgItem(dialog, 3304);
    ASSERT_NE(inDialog, nullptr);
    char name[32];
    GetClassNameA(inDialog, name, sizeof name);
    EXPECT_STREQ(name, "MultiList");
    EXPECT_GE(InsLineWithData(inDialog, 5), 0);
    EXPECT_EQ(GetDefaultIndex(inDialog, 5), 0);
    DestroyWindow(dialog);
    // The list went with its dialog. A call on the dead handle answers 0 rows.
    EXPECT_EQ(GetNRows(inDialog), 0);

    // The class name in any case, as the client compares it.
    HWND other =
        CreateWindowExA(0, "multilist", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, parent_, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(GetNRows(other), 0);
    EXPECT_EQ(InsLineWithData(other, 1), 0);
    EXPECT_EQ(CreateListClientEx(nullptr, nullptr, 2), nullptr);
    EXPECT_EQ(ListReader(list_).Kind(), 2);
}

} // namespace
} // namespace rowvane::testing
