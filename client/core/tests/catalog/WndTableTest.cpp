// The table window: its rows and selection, the quiet flag and the delayed
// selection notice, the cell callback by column type, notices, commands,
// host messages, closing and the plug-in callback.
#include "WndTableTestSupport.h"

#include <commctrl.h>

using namespace table_test;
namespace kit = win32ui::testing;

namespace
{

// Adds nothing to TableFixture; it gives these tests a suite name of their own, since TEST_F uses
// the fixture's class name as the suite name.
class WndTableTest : public TableFixture
{
};

TEST_F(WndTableTest, CreationMakesAListChildAndTellsTheParent)
{
    EXPECT_TRUE(IsWindow(List()));
    EXPECT_EQ(Table()->GetHwnd(), GetParent(List()));
    EXPECT_STREQ(ROWVANE_CLASS,
                 [this]
                 {
                     // The buffer is static because EXPECT_STREQ reads the returned pointer after
                     // the lambda has ended; an automatic array would be gone by then.
                     static char name[32];
                     GetClassNameA(List(), name, sizeof(name));
                     return name;
                 }());
    EXPECT_GE(LayoutNotices(), 1);
    EXPECT_EQ(2, GetNColumns(List()));
    EXPECT_EQ(1, GetNRows(List())); // the title row
    EXPECT_NE(0u, GetWindowLongA(Table()->GetHwnd(), GWL_STYLE) & WS_BORDER);
    EXPECT_EQ(Table(), CWndBase::FromHandle(Table()->GetHwnd()));
}

TEST_F(WndTableTest, ObjectsOfRows)
{
    // Row 0 is the title row and carries no object, so data rows count from 1. The same call must
    // give null before and after rows exist.
    EXPECT_EQ(nullptr, Table()->GetObjectA(0));
    EXPECT_EQ(nullptr, Table()->GetObjectA(1)); // empty list
    EXPECT_EQ(nullptr, Table()->GetSelectedObject());
    EXPECT_EQ(0, Table()->GetSelectedRowKey());
    TestRow* a = Insert(*owner, "a");
    TestRow* b = Insert(*owner, "b");
    EXPECT_EQ(nullptr, Table()->GetObjectA(0));
    EXPECT_EQ(nullptr, Table()->GetObjectA(-3));
    EXPECT_EQ(a, Table()->GetObjectA(1));
    EXPECT_EQ(b, Table()->GetObjectA(2));
    EXPECT_EQ(b, Table()->GetObjectA(9)); // past the end: the last row
    EXPECT_TRUE(Table()->IsObjectInTable(a));
    // 0x77 is no real object, so the lookup has to compare addresses without reading through the
    // pointer.
    EXPECT_FALSE(Table()->IsObjectInTable(reinterpret_cast<void*>(0x77)));

    // The second argument 1 selects quietly; 0 would have the change reported to the owner.
    EXPECT_TRUE(Table()->SetSelectedObject(b, 1));
    EXPECT_EQ(2, Table()->GetSelectedRow());
    EXPECT_EQ(b, Table()->GetSelectedObject());
    EXPECT_EQ(b, GetSelectedObject(List()));
    // The row key is the row object's address as an integer, which is why 0 can stand for "nothing
    // selected" above.
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(b), Table()->GetSelectedRowKey());
}

TEST_F(WndTableTest, SelectionNoticesReachTheOwnerOnce100msAfterTheLast)
{
    Insert(*owner, "a");
    Insert(*owner, "b");
    Insert(*owner, "c");
    // The selections fall at 0, 40 and 80 ms and the loop ends at 120 ms, 40 ms after the last. A
    // delay counted from the first selection would have run out at 100 ms, so the zero count below
    // shows that each selection starts the wait again.
    for (int row : {1, 2, 3})
    {
        ASSERT_TRUE(Table()->SetSelectedRow(row, 0));
        kit::AdvanceClock(40);
    }
    EXPECT_EQ(0, owner->Count("OnRowEdit(false)"));
    kit::AdvanceClock(59); // 99 ms after the last notice
    EXPECT_EQ(0, owner->Count("OnRowEdit(false)"));
    kit::AdvanceClock(1);
    EXPECT_EQ(1, owner->Count("OnRowEdit(false)"));
    // Another 500 ms shows that the notice is given once and does not repeat.
    for (int i = 0; i < 5; ++i)
        kit::AdvanceClock(100);
    EXPECT_EQ(1, owner->Count("OnRowEdit(false)"));
    // OnRowEdit(true) is what a double click or the edit command produces; a mere change of
    // selection must not look like one.
    EXPECT_EQ(0, owner->Count("OnRowEdit(true)"));
}

TEST_F(WndTableTest, QuietSelectionsNeverReachTheOwner)
{
    TestRow* a = Insert(*owner, "a");
    TestRow* b = Insert(*owner, "b");
    EXPECT_TRUE(Table()->SetSelectedRow(1, 1));
    EXPECT_TRUE(Table()->SetSelectedObject(b, 1));
    // The flag the catalog raises around its own row changes: even a change
    // the list reports is not passed on.
    Table()->SetQuiet(true);
    // This goes to the list itself and not through the table, so no quiet argument is involved and
    // the flag alone has to hold the notice back.
    EXPECT_TRUE(SetSelection(List(), 1, FALSE));
    EXPECT_TRUE(DelLineWithData(List(), reinterpret_cast<LONG_PTR>(a)));
    Table()->SetQuiet(false);
    // The wait comes after the flag is lowered: a notice that had merely been postponed during the
    // quiet time would arrive within these 300 ms.
    for (int i = 0; i < 3; ++i)
        kit::AdvanceClock(100);
    EXPECT_EQ(0, owner->Count("OnRowEdit(false)"));
    EXPECT_FALSE(Table()->IsQuiet());

    // Not quiet: the object selection is reported.
    TestRow* c = Insert(*owner, "c");
    EXPECT_TRUE(Table()->SetSelectedObject(c, 0));
    kit::AdvanceClock(100);
    EXPECT_EQ(1, owner->Count("OnRowEdit(false)"));
}

// The cell callback hands numbers to the list by column type.
TEST_F(WndTableTest, CellCallbackByColumnType)
{
    struct Case
    {
        int type;
        double value;
        LONGLONG asInt64; // checked for the 64-bit types
        LONG asInt;       // checked for type 1
        double asDouble;  // checked for type 2
    };
    // Type 1 cuts toward zero: 3.9 gives 3 and -2.5 gives -2, not -3. In an LDT_INT64_A column 0
    // becomes -1 while 7 stays 7; in an LDT_INT64_B column -4 becomes -1; in an LDT_INT64_C column
    // 0.5 is cut to a plain 0. 5e12 does not fit 32 bits, so it would expose a narrowing step, and
    // 9e15 is still below 2^53, so the double holds it exactly.
    const Case cases[] = {
        {LDT_INT32, 3.9, 0, 3, 0},
        {LDT_INT32, -2.5, 0, -2, 0},
        {LDT_DOUBLE, 2.25, 0, 0, 2.25},
        {LDT_INT64, 5e12, 5000000000000LL, 0, 0},
        {LDT_INT64_A, 0, -1, 0, 0},
        {LDT_INT64_A, 7, 7, 0, 0},
        {LDT_INT64_B, -4, -1, 0, 0},
        {LDT_INT64_C, 0.5, 0, 0, 0},
        {LDT_INT64_C, 9e15, 9000000000000000LL, 0, 0},
    };
    // The row is never inserted into the list. The callback gets its address as the row data and
    // must work from that alone.
    TestRow row{"text", 0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " value " << c.value);
        // The type is changed in the owner's own column between calls, so the callback has to look
        // it up each time; a type remembered from an earlier call would fail the next case.
        owner->columns[1].type = c.type;
        row.number = c.value;
        ROWVANE_NUMBER number{};
        // 0x1234 is 4660, which no case expects, so a callback that writes nothing fails the
        // 64-bit cases instead of passing on a leftover zero.
        number.asInt64 = 0x1234;
        char buffer[64] = {};
        ASSERT_EQ(1,
                  CWndTable::TableDataCallBack(reinterpret_cast<LONG_PTR>(Table()), 1, reinterpret_cast<LONG_PTR>(&row),
                                               1, buffer, sizeof(buffer), &number));
        // Just the member that belongs to the column type is compared; the others have no promised
        // content.
        if (c.type == LDT_INT32)
            EXPECT_EQ(c.asInt, number.asInt);
        else if (c.type == LDT_DOUBLE)
            EXPECT_DOUBLE_EQ(c.asDouble, number.asDouble);
        else
            EXPECT_EQ(c.asInt64, number.asInt64);
    }

    // A text column: the text and nothing more.
    ROWVANE_NUMBER number{};
    // Here the preset value serves the opposite purpose: it must survive, because a text column
    // has no number to hand over.
    number.asInt64 = 0x1234;
    char buffer[64] = {};
    EXPECT_EQ(1, CWndTable::TableDataCallBack(reinterpret_cast<LONG_PTR>(Table()), 1, reinterpret_cast<LONG_PTR>(&row),
                                              0, buffer, sizeof(buffer), &number));
    EXPECT_STREQ("text", buffer);
    EXPECT_EQ(0x1234, number.asInt64);
    // No context: nothing asked.
    EXPECT_EQ(0,
              CWndTable::TableDataCallBack(0, 1, reinterpret_cast<LONG_PTR>(&row), 0, buffer, sizeof(buffer), &number));
}

TEST_F(WndTableTest, ZeroInATypeSevenColumnReachesTheListAsMinusOne)
{
    // The type is set before the rows go in, so the list never sees their numbers under another
    // column type.
    owner->columns[1].type = LDT_INT64_A;
    TestRow* zero = Insert(*owner, "zero", 0);
    TestRow* three = Insert(*owner, "three", 3);
    // A filter "number = -1" on the number column keeps the row whose value
    // the list was given as -1.
    HLISTFILTER filter = CreateFilter(ROWVANE_VALUES_AS_NUMBER);
    HLISTCONDITION condition = CreateCondition(ROWVANE_CONDITION_VALUE, ROWVANE_CMP_EQUAL, "-1", -1);
    ASSERT_TRUE(SetFilterField(filter, 1));
    ASSERT_TRUE(SetFilterEnabled(filter, TRUE));
    ASSERT_TRUE(FilterSetConditions(filter, &condition, 1));
    ASSERT_TRUE(ListSetFiltersEx2(List(), 1, &filter));
    // Condition and filter are freed after they have been handed on, and before the checks. The
    // list must therefore go on filtering without these two handles.
    FreeCondition(condition);
    FreeFilter(filter);
    // Two rows are the title row and the row "zero". The row "three" fails the comparison with -1
    // and is hidden.
    ASSERT_EQ(2, GetNRows(List()));
    EXPECT_EQ(zero, Table()->GetObjectA(1));
    // The hidden row is still one of the table's.
    EXPECT_TRUE(Table()->IsObjectInTable(three));
}

TEST_F(WndTableTest, NoticesGoToTheOwner)
{
    Insert(*owner, "a");
    Insert(*owner, "b");
    struct Case
    {
        int code;
        int row;
        int key;
        // The three numbers in ListContextMenu are the row as the notice gave it, the column, and
        // 1 for a click or 2 for a right click.
        std::string call; // expected last owner call, empty for none
        int currentRow;   // the tracker's row afterwards
    };
    // The order of the cases matters, because the tracker's row carries over from one to the next.
    // The right click sets it to 2 and later cases build on that: a double click on row 1 leaves
    // it at 2. A click on row 7 shows the two paths apart: the owner is told 7 as it came, while
    // the tracker is held to the last row, 2. A double click on the title row calls nobody.
    const Case cases[] = {
        {ROWVANE_N_CLICK, 1, 0, "ListContextMenu(1,0,1)", 1}, {ROWVANE_N_RCLICK, 2, 0, "ListContextMenu(2,0,2)", 2},
        {ROWVANE_N_CLICK, 0, 0, "ListContextMenu(0,0,1)", 2}, // the title row: the last row
        {ROWVANE_N_CLICK, 7, 0, "ListContextMenu(7,0,1)", 2}, // beyond the end: the last row
        {ROWVANE_N_DBLCLK, 1, 0, "OnRowEdit(true)", 2},       {ROWVANE_N_DBLCLK, 0, 0, "", 2},
        {ROWVANE_N_KEY, 1, VK_INSERT, "ListVKey(45)", 2},     {ROWVANE_N_REFILL, -1, 0, "Fill", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " row " << c.row);
        // Emptied for each case, so that the last call found below can come from this notice and
        // no earlier one.
        owner->calls.clear();
        Notice(c.code, c.row, 0, c.key);
        if (c.call.empty())
            EXPECT_TRUE(owner->calls.empty());
        else
        {
            // An assertion that ends the test, since back() on an empty vector is undefined.
            ASSERT_FALSE(owner->calls.empty());
            EXPECT_EQ(c.call, owner->calls.back());
        }
        EXPECT_EQ(c.currentRow, Table()->GetCurrentRow());
    }
    // Every notice but 9 answers 1.
    ROWVANE_NOTIFY record{};
    // Called directly and not through Notice, because the answer itself is being checked.
    EXPECT_EQ(0,
              Table()->OnRowvaneNotify(Table()->GetHwnd(), ROWVANE_N_SORTCHANGED, reinterpret_cast<LPARAM>(&record)));
    EXPECT_EQ(1,
              Table()->OnRowvaneNotify(Table()->GetHwnd(), ROWVANE_N_ROWSCHANGED, reinterpret_cast<LPARAM>(&record)));
    EXPECT_TRUE(Table()->IsSearchDirty());
}

TEST_F(WndTableTest, ClickOnAnEmptyListKeepsRowOne)
{
    // With no data rows, "the last row" would be the title row 0. The tracker must stay at 1, so
    // it never points at the title.
    Notice(ROWVANE_N_CLICK, 0, 0);
    EXPECT_EQ(1, Table()->GetCurrentRow());
}

TEST_F(WndTableTest, CommandsGoToTheOwner)
{
    struct Case
    {
        int id;
        std::string call;
    };
    // Add, edit, delete and export each answer to two ids: 1224 and 50095 both end in OnRowAdd.
    // Editing by command makes the same owner call as a double click.
    const Case cases[] = {
        {1224, "OnRowAdd"},         {50095, "OnRowAdd"},   {1225, "OnRowEdit(true)"},
        {50096, "OnRowEdit(true)"}, {1226, "OnRowDelete"}, {50097, "OnRowDelete"},
        {1228, "OnExport"},         {50116, "OnExport"},   {50101, "OnRowSelect"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        owner->calls.clear();
        // A zero high word together with a zero lParam is how Windows marks a command that comes
        // from a menu.
        SendMessageA(Table()->GetHwnd(), WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
        ASSERT_EQ(1u, owner->calls.size());
        EXPECT_EQ(c.call, owner->calls.front());
    }
    owner->calls.clear();
    // An id the table does not know must not reach the owner at all.
    SendMessageA(Table()->GetHwnd(), WM_COMMAND, MAKEWPARAM(4321, 0), 0);
    EXPECT_TRUE(owner->calls.empty());
}

TEST_F(WndTableTest, HostMessages)
{
    HWND window = Table()->GetHwnd();
    // The cast to ICatalogWindow* comes first because a base class may lie at another address than
    // the whole object. Turning owner straight into a number could give a value that the receiver
    // cannot use as that interface.
    EXPECT_EQ(reinterpret_cast<LRESULT>(static_cast<ICatalogWindow*>(owner)),
              SendMessageA(window, WM_TABLE_GETOWNER, 0, 0));
    owner->canClose = false;
    EXPECT_EQ(0, SendMessageA(window, WM_TABLE_CANCLOSE, 0, 0));
    owner->canClose = true;
    EXPECT_EQ(1, SendMessageA(window, WM_TABLE_CANCLOSE, 0, 0));

    for (int id : {50095, 50096, 50097, 50116})
    {
        SCOPED_TRACE(id);
        // The flag starts false and is expected true, then is expected false again. Each answer
        // differs from what the variable held before, so a handler that writes nothing is noticed.
        bool enabled = false;
        owner->enableMenu = true;
        EXPECT_EQ(1, SendMessageA(window, WM_TABLE_MENUSTATE, id, reinterpret_cast<LPARAM>(&enabled)));
        EXPECT_TRUE(enabled);
        owner->enableMenu = false;
        EXPECT_EQ(1, SendMessageA(window, WM_TABLE_MENUSTATE, id, reinterpret_cast<LPARAM>(&enabled)));
        EXPECT_FALSE(enabled);
    }
    bool untouched = true;
    owner->calls.clear();
    // For an id without a menu state the answer 0 means "not handled": the caller's flag keeps its
    // value and the owner is not asked.
    EXPECT_EQ(0, SendMessageA(window, WM_TABLE_MENUSTATE, 1227, reinterpret_cast<LPARAM>(&untouched)));
    EXPECT_TRUE(untouched);
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_EQ(0, SendMessageA(window, WM_TABLE_MENUSTATE, 50095, 0)); // no answer record
}

TEST_F(WndTableTest, CloseAsksTheOwnerUnlessForced)
{
    // The handle is kept in a local variable, because after the forced close there is no table
    // left to ask for it.
    HWND window = Table()->GetHwnd();
    owner->canClose = false;
    // With wParam 0 the owner is asked. Its refusal comes back as 1 and leaves both window and
    // table in place.
    EXPECT_EQ(1, SendMessageA(window, WM_CLOSE, 0, 0));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_NE(nullptr, owner->table);

    // Creation has already sent layout notices, so the close is measured against this count.
    const int layoutBefore = LayoutNotices();
    CallbackLog().clear();
    // canClose is still false here. A wParam of 1 closes the window without regard to it.
    SendMessageA(window, WM_CLOSE, 1, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, owner->table); // the owner deleted it
    EXPECT_EQ(nullptr, CWndBase::FromHandle(window));
    // Stops the test if there are fewer than two calls; size() - 2 would otherwise wrap round to a
    // huge index.
    ASSERT_GE(owner->calls.size(), 2u);
    // The dialogs have to go before WndTableDestroy, the last call, after which the owner no
    // longer has a table.
    EXPECT_EQ("DestroyDialogs", owner->calls[owner->calls.size() - 2]);
    EXPECT_EQ("WndTableDestroy", owner->calls.back());
    EXPECT_EQ(layoutBefore + 1, LayoutNotices());
    ASSERT_EQ(1u, CallbackLog().size());
    const CallbackCall& call = CallbackLog().front();
    EXPECT_EQ(owner->pluginHandle, call.plugin);
    EXPECT_EQ(TABLE_CALLBACK_DESTROYED, call.code);
    EXPECT_EQ(4u, call.value); // the toolbar type
    // The window no longer exists at this point; its handle serves as a value to compare and must
    // not be used for calls.
    EXPECT_EQ(static_cast<const void*>(window), call.recordPointer);
}

TEST_F(WndTableTest, ActivationTellsTheHost)
{
    HWND window = Table()->GetHwnd();
    // Losing activation is not reported; the log must still be empty before the two messages that
    // are.
    SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    EXPECT_TRUE(CallbackLog().empty());
    SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    SendMessageA(window, WM_CHILDACTIVATE, 0, 0);
    ASSERT_EQ(2u, CallbackLog().size());
    for (std::size_t i = 0; i < 2; ++i)
    {
        const CallbackCall& call = CallbackLog()[i];
        EXPECT_EQ(TABLE_CALLBACK_FOCUS, call.code);
        EXPECT_EQ(4u, call.value);
        // The size is asserted before the copy, as memcpy would read past the end of a shorter
        // record.
        ASSERT_EQ(sizeof(TABLE_FOCUS_NOTICE), call.record.size());
        TABLE_FOCUS_NOTICE notice{};
        std::memcpy(&notice, call.record.data(), sizeof(notice));
        EXPECT_EQ(window, notice.window);
        // WM_ACTIVATE is logged first with active 1, WM_CHILDACTIVATE second with active 0.
        EXPECT_EQ(i == 0 ? 1 : 0, notice.active);
    }
    // Activation also passes the keyboard focus on to the list, so keys work without a click.
    EXPECT_EQ(List(), GetFocus());

    // A tooltip request goes to the host with the control's id.
    CallbackLog().clear();
    // This is a bare header and not the full tooltip structure, so the table must pass the pointer
    // on without reading beyond the header.
    NMHDR header{};
    header.hwndFrom = List();
    header.idFrom = 77;
    header.code = static_cast<UINT>(TTN_GETDISPINFOA);
    EXPECT_EQ(0, SendMessageA(window, WM_NOTIFY, 77, reinterpret_cast<LPARAM>(&header)));
    ASSERT_EQ(1u, CallbackLog().size());
    EXPECT_EQ(TABLE_CALLBACK_TOOLTIP, CallbackLog()[0].code);
    EXPECT_EQ(77u, CallbackLog()[0].value);
    EXPECT_EQ(reinterpret_cast<LPARAM>(&header), CallbackLog()[0].data);
}

TEST_F(WndTableTest, SizeMakesTheListFillTheWindow)
{
    ASSERT_TRUE(MoveWindow(Table()->GetHwnd(), 5, 6, 250, 180, TRUE));
    RECT client{};
    RECT list{};
    GetClientRect(Table()->GetHwnd(), &client);
    GetWindowRect(List(), &list);
    // The list is compared with the client area, not with 250 by 180, because the window's border
    // takes part of that. The two rectangles use different origins, client and screen, so sizes
    // are compared and positions are not.
    EXPECT_EQ(client.right - client.left, list.right - list.left);
    EXPECT_EQ(client.bottom - client.top, list.bottom - list.top);
    EXPECT_LE(2, LayoutNotices()); // created, moved
}

// The base turns messages into its handlers.
class RecordingWnd : public CWndBase
{
public:
    // Every override records its name and arguments and returns a fixed answer. The tests compare
    // that answer with what SendMessageA gives back, which shows whether the base passes a
    // handler's result on or replaces it.
    LRESULT OnMove(int x, int y) override { return Log("OnMove " + P(x, y), 1); }
    LRESULT OnSize(UINT type, int cx, int cy) override
    {
        return Log("OnSize " + std::to_string(type) + " " + P(cx, cy), 1);
    }
    LRESULT OnCommand(HWND, int id, HWND, UINT code) override
    {
        return Log("OnCommand " + P(id, static_cast<int>(code)), 1);
    }
    LRESULT OnLButtonDown(UINT keys, POINT point) override
    {
        return Log("OnLButtonDown " + std::to_string(keys) + " " + P(point.x, point.y), -1);
    }
    LRESULT OnMouseMove(UINT, POINT point) override { return Log("OnMouseMove " + P(point.x, point.y), -1); }
    // SC_CLOSE is answered with 0 to keep it from the default procedure, which would close the
    // window in the middle of the test; other system commands get 1.
    LRESULT OnSysCommand(WPARAM wparam, LPARAM) override { return Log("OnSysCommand", wparam == SC_CLOSE ? 0 : 1); }
    void OnTimer(UINT_PTR id) override { Log("OnTimer " + std::to_string(id), 0); }
    LRESULT OnRowvaneNotify(HWND, WPARAM code, LPARAM) override
    {
        return Log("OnRowvaneNotify " + std::to_string(code), 1);
    }
    void ResizeBars() override { Log("ResizeBars", 0); }
    void OnPaint(HDC, PAINTSTRUCT*) override { Log("OnPaint", 0); }
    LRESULT OnActivate(WPARAM, LPARAM) override { return Log("OnActivate", 42); }
    void OnDestroy() override { Log("OnDestroy", 0); }

    std::vector<std::string> log;

private:
    static std::string P(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
    // Returns the given result so that an override can record and answer in one expression; the
    // void overrides drop it.
    LRESULT Log(const std::string& entry, LRESULT result)
    {
        log.push_back(entry);
        return result;
    }
};

TEST_F(WndTableTest, BaseDispatchesMessagesToItsHandlers)
{
    RecordingWnd wnd;
    // The 7 is the child id, read back below through GetDlgCtrlID.
    ASSERT_TRUE(wnd.Create(nullptr, host, g_szWndClassNameTable, "base", 7, WS_CHILD | WS_VISIBLE, 0, 0, 50, 40, 0));
    HWND window = wnd.GetHwnd();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(&wnd, CWndBase::FromHandle(window));
    EXPECT_EQ(7, GetDlgCtrlID(window));
    struct Case
    {
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
        std::string entry;
        LRESULT result; // checked when not 99
    };
    // OnSize and OnCommand return 1, yet the sender sees 0, while the 42 of OnActivate and the -1
    // of the mouse handlers arrive unchanged. Mouse coordinates are unpacked as unsigned words:
    // 0xFFFF reaches the handler as 65535 and not as -1, and 0xFFFE as 65534.
    const Case cases[] = {
        {WM_MOVE, 0, MAKELPARAM(10, 20), "OnMove 10,20", 1},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 40), "OnSize 0 30,40", 0}, // then the default procedure
        {WM_COMMAND, MAKEWPARAM(5, 7), 0, "OnCommand 5,7", 0},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0xFFFF, 5), "OnLButtonDown 1 65535,5", -1},
        {WM_MOUSEMOVE, 0, MAKELPARAM(3, 0xFFFE), "OnMouseMove 3,65534", -1},
        {WM_SYSCOMMAND, SC_CLOSE, 0, "OnSysCommand", 0},
        {WM_TIMER, 9, 0, "OnTimer 9", 99},
        {ROWVANE_NOTIFY_MESSAGE, 21, 0, "OnRowvaneNotify 21", 99},
        {WM_ACTIVATE, WA_ACTIVE, 0, "OnActivate", 42},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        wnd.log.clear();
        const LRESULT result = SendMessageA(window, c.message, c.wparam, c.lparam);
        ASSERT_FALSE(wnd.log.empty());
        // The first entry is compared and not the whole log, so a further handler call set off by
        // the same message does not fail the case.
        EXPECT_EQ(c.entry, wnd.log.front());
        if (c.result != 99)
        {
            EXPECT_EQ(c.result, result);
        }
    }
    EXPECT_TRUE(IsWindow(window)) << "the handler kept SC_CLOSE";

    wnd.log.clear();
    NMHDR header{};
    header.code = static_cast<UINT>(RBN_HEIGHTCHANGE);
    SendMessageA(window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(std::vector<std::string>{"ResizeBars"}, wnd.log);

    wnd.log.clear();
    InvalidateRect(window, nullptr, TRUE);
    // UpdateWindow sends WM_PAINT at once instead of leaving it in the queue, so the entry is in
    // the log when the call returns. The whole log is compared, which rules out a second paint.
    UpdateWindow(window);
    EXPECT_EQ(std::vector<std::string>{"OnPaint"}, wnd.log);

    // A plain message is left to the default procedure.
    wnd.log.clear();
    SendMessageA(window, WM_USER + 5, 0, 0);
    EXPECT_TRUE(wnd.log.empty());

    EXPECT_TRUE(wnd.Move(4, 6, TRUE));
    RECT rect{};
    GetWindowRect(window, &rect);
    // Move changes the position alone; the width of 50 from creation must remain.
    EXPECT_EQ(50, rect.right - rect.left);
    EXPECT_TRUE(wnd.SetSize(70, 20, FALSE));
    GetWindowRect(window, &rect);
    EXPECT_EQ(70, rect.right - rect.left);
    EXPECT_EQ(20, rect.bottom - rect.top);

    // wnd is a local object, so its window is destroyed here while the object can still take the
    // final OnDestroy call.
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ("OnDestroy", wnd.log.back());
    // The link from handle to object must be gone as well, or a later lookup would return a
    // pointer to a dead object.
    EXPECT_EQ(nullptr, CWndBase::FromHandle(window));
    EXPECT_EQ(-1, wnd.SendMsg(WM_USER, 0, 0));
}

TEST_F(WndTableTest, BaseCallsOnAGoneWindowDoNothing)
{
    // This object never had a window. Each call must notice that and report failure: -1 from
    // SendMsg, where 0 could be a real answer, and false or null from the rest.
    CWndBase base;
    EXPECT_EQ(-1, base.SendMsg(WM_USER, 0, 0));
    EXPECT_FALSE(base.DestroyWindow());
    EXPECT_FALSE(base.MoveWindow(1, 2, 3, 4, TRUE));
    // The overload that takes a rectangle gets a null one, which must not be read.
    EXPECT_FALSE(base.MoveWindow(nullptr, TRUE));
    EXPECT_FALSE(base.IsWindow());
    EXPECT_EQ(nullptr, base.GetPluginInfo());
}

} // namespace
