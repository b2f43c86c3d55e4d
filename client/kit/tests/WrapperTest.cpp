// The list wrapper on the window model: a real rowvane list under a parent
// that hands the list's notices to the wrapper, mouse input posted to the
// list as a person's input arrives (the cursor moved first, so the message
// carries its position), and what the person would see read back from the
// list: its selection, its cells' images, the cursor, the drag label.
#include "kit/RowvaneControl.h"
#include "kit/Vocabulary.h"

#include "win32ui/Resources.h"
#include "win32ui/SystemState.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kit = win32ui::testing;

namespace
{
// Two cell images of the tests' own, 8 x 8 PNGs: orange and grey.
constexpr int kHotImage = 7101;
constexpr int kPlainImage = 7102;
// Neither this number nor the next one, which a test also uses, has a row in kImageRows.
constexpr int kMissingImage = 7199;

const char kHotPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x08\x00\x00\x00\x08\x08\x06\x00\x00"
    "\x00\xc4\x0f\xbe\x8b\x00\x00\x00\x12\x49\x44\x41\x54\x78\xda\x63\xf8\xdf\xc0\xf0\x1f\x1f\x66\x18\x19\x0a\x00\x53"
    "\xd6\x9f\x81\xe9\xf1\x11\x8b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
const char kPlainPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x08\x00\x00\x00\x08\x08\x06\x00\x00"
    "\x00\xc4\x0f\xbe\x8b\x00\x00\x00\x12\x49\x44\x41\x54\x78\xda\x63\x68\x68\x68\xf8\x8f\x0f\x33\x8c\x0c\x05\x00\x35"
    "\x36\x9f\xc1\x89\x12\x42\x45\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

// Builds a row that points at the caller's bytes without copying them, so the arrays must outlive
// the table; both are static. The callers take the size from sizeof less the literal's closing
// NUL, because strlen would stop at the first zero byte.
win32ui::resources::Row Bitmap(int id, const char* png, std::size_t size)
{
    win32ui::resources::Row row;
    row.kind = win32ui::resources::Kind::Data;
    row.lang = 1033;
    row.id = id;
    row.type = RT_BITMAP;
    row.bytes = reinterpret_cast<const unsigned char*>(png);
    row.size = size;
    return row;
}
// Registered for the test program, where the wrapper loads its images from.
const win32ui::resources::Row kImageRows[] = {
    Bitmap(kHotImage, kHotPng, sizeof kHotPng - 1),
    Bitmap(kPlainImage, kPlainPng, sizeof kPlainPng - 1),
    win32ui::resources::Row{},
};
// The count of 3 includes the blank closing row. The table is defined after the rows it points to,
// and objects in one source file are initialised in that order.
const win32ui::resources::Table kImageTable(kImageRows, sizeof kImageRows / sizeof kImageRows[0], kImageRows);

// Two column numberings run through the tests. The ids 1 and 2 given here go to CellText,
// AddColumnEditor and AddColumnImages, while the list, CellPoint and SetCellAction count displayed
// columns from 0. Id 1 is thus displayed column 0, and id 2 is displayed column 1.
const _COLUMN_PARAM kColumns[] = {
    {0, 0, 0, LDT_NONE},
    {1, 0, 120, LDT_TEXT},
    {2, 0, 90, LDT_TEXT},
};

// Row datum d shows "name<d>" and "code<d>".
int CALLBACK CellText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size, tagROWVANE_NUMBER*)
{
    // Bounded by the buffer the list hands in. Column id 1 gives "name", every other id "code", so
    // datum 3 reads "name3" and "code3".
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s%ld", column == 1 ? "name" : "code",
                  static_cast<long>(datum));
    return 1;
}

// What the parent heard from the list and what the wrapper answered.
struct HeardLog
{
    // Null while no wrapper is attached; notices are then still logged, as not handled.
    RowvaneControl* wrapper = nullptr;
    std::vector<std::pair<int, bool>> notices; // code, handled
};
// The window procedure is a plain function and reaches the running test's log through this
// pointer. SetUp sets it and TearDown clears it.
HeardLog* g_heard = nullptr;

// Stands in for a dialog: it passes each list notice to the wrapper and logs the code together
// with the wrapper's answer. The list always gets 0 back, so the answer can be seen only in the
// log.
LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == ROWVANE_NOTIFY_MESSAGE && g_heard && lParam)
    {
        const auto* record = reinterpret_cast<const ROWVANE_NOTIFY*>(lParam);
        const bool handled = g_heard->wrapper && g_heard->wrapper->OnNotify(record);
        g_heard->notices.emplace_back(record->code, handled);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Each test runs against a real list in a real parent. MakePlain and MakeDnd create a new list
// with a wrapper and five rows, Mouse drives it, and the helpers below read back what the list
// then holds. At most one wrapper lives at a time, since NewList drops both kinds before it makes
// a list.
class WrapperTest : public kit::ModelTest
{
protected:
    static constexpr int kRows = 5; // data rows 1..5 carry the data 1..5

    void SetUp() override
    {
        ModelTest::SetUp();
        // Set before any window exists, so no notice is missed.
        g_heard = &heard;
        ASSERT_NE(0, RowvaneRegisterClass(nullptr));
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "WrapperTestParent";
        // The result isn't checked: a class that is still registered from an earlier test serves
        // as well, and the assert on the parent catches a class that is missing.
        RegisterClassExA(&wc);
        // Off the screen's corner, so that client and screen points differ.
        parent = CreateWindowExA(0, "WrapperTestParent", "", WS_POPUP | WS_VISIBLE, 100, 80, 420, 320, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(nullptr, parent);
        // Leaves a list without a wrapper for the tests that need only a window, such as the DPI
        // and text extent ones.
        NewList();
    }

    // Each wrapper gets a list of its own: a list set up twice would have
    // its columns twice.
    void NewList()
    {
        // The wrappers go while their list still exists; the old list is destroyed only after
        // that.
        dnd.reset();
        plain.reset();
        // Must be null before the old list is destroyed, or a notice sent on its way out would be
        // passed to a freed wrapper.
        heard.wrapper = nullptr;
        heard.notices.clear();
        // A test may have destroyed the list itself, so the stored handle can be stale.
        if (list && IsWindow(list))
            DestroyWindow(list);
        list = CreateWindowExA(0, ROWVANE_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 240, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(1001)), nullptr, nullptr);
        ASSERT_NE(nullptr, list);
    }

    void TearDown() override
    {
        // Wrappers first, then the parent, which takes the list with it. The log pointer is
        // cleared last, because ParentProc can still be called while the windows go.
        dnd.reset();
        plain.reset();
        heard.wrapper = nullptr;
        if (IsWindow(parent))
            DestroyWindow(parent);
        g_heard = nullptr;
        // The scaling test leaves a DPI of 192 behind; this puts the usual value back for the
        // tests that follow.
        win32ui::SetDpi(96);
        ModelTest::TearDown();
    }

    void Fill(RowvaneControl& wrapper, bool noHeader = false)
    {
        // A failed Init ends Fill here, which leaves the wrapper unattached and the list without
        // rows.
        ASSERT_TRUE(wrapper.Init(list, &CellText, kColumns, 3, nullptr, {-1}, nullptr, noHeader));
        for (int datum = 1; datum <= kRows; ++datum)
            wrapper.InsertRow(datum);
        // Attached last, so notices raised while the list is set up don't reach the wrapper.
        heard.wrapper = &wrapper;
    }
    // The reference is good until the next MakePlain or MakeDnd, or until the test resets plain.
    RowvaneControl& MakePlain(bool noHeader = false)
    {
        NewList();
        plain = std::make_unique<RowvaneControl>();
        Fill(*plain, noHeader);
        return *plain;
    }
    // The drag cursors 552 and 553 come from the kit's resources, compiled
    // into the module it is linked into (here the test program).
    DNDRowvaneControl& MakeDnd()
    {
        NewList();
        dnd = std::make_unique<DNDRowvaneControl>(korrin::PluginModule(), 552, 553);
        Fill(*dnd);
        // The handler only appends to drops, which nothing here clears, so a test with several
        // drags has to empty it itself.
        dnd->SetDropHandler([this](int source, int target) { drops.emplace_back(source, target); });
        return *dnd;
    }

    // The centre of a cell (display row, column) in the list's client area.
    POINT CellPoint(int displayRow, int column) const
    {
        RECT r{};
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // If the call fails the rectangle stays zero and the point is (0, 0).
        EXPECT_TRUE(GetItemRect(list, displayRow, column, &r)) << displayRow << "," << column;
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // A mouse message as a person makes it: the cursor moves there, the
    // message is posted with it and the queue is pumped.
    void Mouse(UINT message, WPARAM keys, POINT client)
    {
        POINT screen = client;
        // The cursor is set in screen coordinates while the message carries client ones. With the
        // parent at (100, 80) the two never coincide, so code that mixes them up misses the cell.
        ClientToScreen(list, &screen);
        SetCursorPos(screen.x, screen.y);
        PostMessageA(list, message, keys, MAKELPARAM(client.x, client.y));
        kit::PumpMessages();
    }
    // A person presses on the row's first cell and moves the mouse a little,
    // as a drag of the row starts.
    void StartDrag(int displayRow)
    {
        // The second point lies 4 pixels to the right, still in the same cell. A move to the very
        // same point would not start a drag.
        const POINT from = CellPoint(displayRow, 0);
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON, from);
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, POINT{from.x + 4, from.y});
    }
    std::vector<int> Selected() const
    {
        // Sized by the list's count first, then cut to the number of rows the list really wrote,
        // so no zero entries are left to be taken for row 0.
        std::vector<int> rows(static_cast<std::size_t>(GetSelectedCount(list)));
        rows.resize(static_cast<std::size_t>(GetSelectedItems(list, rows.data(), static_cast<int>(rows.size()))));
        return rows;
    }
    HBITMAP Image(int row, int column) const
    {
        // Takes the list's own row, not the displayed one; on a sorted list the two differ.
        return reinterpret_cast<HBITMAP>(GetProperty(list, row, column, ROWVANE_P_IMAGE));
    }
    // Tells only whether the notice arrived, whatever the wrapper answered.
    bool Heard(int code) const
    {
        for (const auto& [c, handled] : heard.notices)
            if (c == code)
                return true;
        return false;
    }
    // Hover images on both columns: the hot and the plain picture.
    void WithHoverImages(RowvaneControl& wrapper, int hover = kHotImage, int plainImage = kPlainImage)
    {
        // The pictures are given with column id 1 only and id 2 gets an empty list; the hover test
        // still expects the hot picture in the second column.
        wrapper.AddColumnImages(1, {kHotImage, kPlainImage});
        wrapper.AddColumnImages(2, {});
        // These are displayed columns, unlike the ids above. ACTION_ANY lets the action serve a
        // cell whatever its data.
        for (int column : {0, 1})
        {
            CellAction action;
            action.hoverImage = hover;
            action.plainImage = plainImage;
            wrapper.SetCellAction(column, RowvaneControl::ACTION_ANY, action);
        }
    }

    HWND parent = nullptr;
    HWND list = nullptr;
    HeardLog heard;
    std::unique_ptr<RowvaneControl> plain;
    std::unique_ptr<DNDRowvaneControl> dnd;
    std::vector<std::pair<int, int>> drops;
};

// ------------------------------------------------------------ set-up

TEST_F(WrapperTest, InitFixesTheHeaderRowAndSubclassesTheList)
{
    // The two window properties are how the subclass finds its wrapper and the procedure it
    // replaced. With a title row one row is fixed, and GetHeaderRow returns that same count.
    RowvaneControl& wrapper = MakePlain();
    EXPECT_EQ(&wrapper, GetPropA(list, RowvaneControl::WND_PROP));
    EXPECT_NE(nullptr, GetPropA(list, RowvaneControl::OLD_WND_PROP));
    EXPECT_EQ(1, GetNFixedRows(list));
    EXPECT_EQ(1, wrapper.GetHeaderRow());
    EXPECT_NE(0, GetWindowLongA(list, GWL_STYLE) & WS_CLIPCHILDREN);
    EXPECT_EQ(0x04800480u, GetStyleEx(list, -1, -1, 2) & 0x04800480u);
    EXPECT_EQ(6, GetProperty(list, 0, -1, ROWVANE_P_ALIGNMENT));
}

// No fixed row means that display row 0 is an ordinary data row, which the editing test below
// relies on.
TEST_F(WrapperTest, InitWithoutHeaderFixesNoRow)
{
    RowvaneControl& wrapper = MakePlain(true);
    EXPECT_EQ(0, GetNFixedRows(list));
    EXPECT_EQ(0, wrapper.GetHeaderRow());
}

// Init has to refuse without touching the property: if the second wrapper overwrote it, messages
// would go to a local object that is gone when the test ends.
TEST_F(WrapperTest, ASecondWrapperCannotTakeASubclassedList)
{
    MakePlain();
    RowvaneControl second;
    EXPECT_FALSE(second.Init(list, &CellText, kColumns, 3, nullptr, {-1}, nullptr, false));
    EXPECT_EQ(plain.get(), GetPropA(list, RowvaneControl::WND_PROP));
}

TEST_F(WrapperTest, ADestroyedListLetsGoOfTheWrapper)
{
    MakePlain();
    DestroyWindow(list);
    plain.reset(); // must not touch the destroyed list
    SUCCEED();
}

TEST_F(WrapperTest, ADestroyedWrapperLeavesTheListWorking)
{
    MakePlain();
    plain.reset();
    // The parent's log still pointed at the wrapper just freed, and the click below sends notices.
    heard.wrapper = nullptr;
    EXPECT_EQ(nullptr, GetPropA(list, RowvaneControl::WND_PROP));
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(2, 0));
    Mouse(WM_LBUTTONUP, 0, CellPoint(2, 0));
    EXPECT_EQ(2, GetSelection(list));
}

TEST_F(WrapperTest, AttachRefusesANullTable)
{
    // Not put into the fixture's dnd: it never gets a list and has to be destructible in that
    // state.
    DNDRowvaneControl control(korrin::PluginModule(), 552, 553);
    EXPECT_FALSE(control.Attach(nullptr));
}

// ------------------------------------------------------------ selection

// A right click (notice 2) on a row: what stays selected.
struct SelectionCase
{
    const char* name;
    std::vector<int> before; // rows selected by Ctrl+clicks first
    int clicked;
    std::vector<int> after;
};

// A right click keeps a selection of several rows only if the clicked row is part of it: {2, 4, 5}
// with a click on 4 stays whole, while {2, 4} with a click on 3 becomes {3}.
TEST_F(WrapperTest, RowClickInsideAMultipleSelectionKeepsIt)
{
    const SelectionCase cases[] = {
        {"nothing selected", {}, 3, {3}},
        {"one other selected", {2}, 4, {4}},
        {"the one selected", {2}, 2, {2}},
        {"inside a multiple selection", {2, 4, 5}, 4, {2, 4, 5}},
        {"outside a multiple selection", {2, 4}, 3, {3}},
    };
    for (const SelectionCase& c : cases)
    {
        MakePlain();
        // Clears the selection, so the case with no earlier clicks really starts from an empty
        // one.
        SetSelection(list, -1, TRUE);
        for (int row : c.before)
        {
            // Holding Ctrl adds each row to the ones already selected, which is how the cases
            // build theirs.
            Mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, CellPoint(row, 0));
            Mouse(WM_LBUTTONUP, MK_CONTROL, CellPoint(row, 0));
        }
        // Checks the starting point first; otherwise a failed Ctrl+click would look like a wrong
        // answer to the right click.
        ASSERT_EQ(c.before, Selected()) << c.name;
        // Drops the notices of the preparing clicks, so the right-click notice found below belongs
        // to this click.
        heard.notices.clear();
        Mouse(WM_RBUTTONDOWN, MK_RBUTTON, CellPoint(c.clicked, 1));
        EXPECT_EQ(c.after, Selected()) << c.name;
        EXPECT_TRUE(Heard(ROWVANE_N_RCLICK)) << c.name;
        plain.reset();
    }
}

// ------------------------------------------------------------ editing

struct EditCase
{
    const char* name;
    // Also decides what display row 0 is: the title row, or the first data row when this is set.
    bool noHeader;
    int displayRow;
    bool opens;
};

// The double-click notice arrives in every case; what differs is whether the wrapper opens an
// editor. Display row 0 is refused with a header and accepted without one, so the rule must look
// at the header and not at the number 0.
TEST_F(WrapperTest, DoubleClickOpensTheEditorExceptOnTheHeaderRow)
{
    const EditCase cases[] = {
        {"a data row", false, 2, true},
        {"header row 0", false, 0, false},
        {"row 0 of a list without header", true, 0, true},
    };
    for (const EditCase& c : cases)
    {
        RowvaneControl& wrapper = MakePlain(c.noHeader);
        // A data row whose datum is the title row's (0): only the header
        // rule keeps the title from being edited in its place.
        wrapper.InsertRow(0);
        // Column id 1 is displayed column 0, the cell double-clicked below.
        CellEditor* editor = wrapper.AddColumnEditor(1, CellEditor::TextEdit, true);
        ASSERT_NE(nullptr, editor) << c.name;
        Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(c.displayRow, 0));
        EXPECT_TRUE(Heard(ROWVANE_N_DBLCLK)) << c.name;
        EXPECT_EQ(c.opens, editor->TemporaryWindow() != nullptr) << c.name;
        if (c.opens)
        {
            EXPECT_EQ(list, GetParent(editor->TemporaryWindow())) << c.name;
            EXPECT_EQ(c.displayRow, editor->DisplayIndex()) << c.name;
        }
        plain.reset();
    }
}

// Two different gates are tried on one list. The row test refuses row 2 for the text editor, and
// the static editor refuses the cell in row 3 that was given data. The same static editor then
// opens in row 4, which shows that the data was the reason.
TEST_F(WrapperTest, TheRowTestAndTheEditorKindGateEditing)
{
    RowvaneControl& wrapper = MakePlain();
    CellEditor* locked = wrapper.AddColumnEditor(1, CellEditor::TextEdit, true);
    ASSERT_NE(nullptr, locked);
    locked->SetRowTest([](LONG_PTR row) { return row != 2; });
    // A static editor takes only cells without data of their own.
    CellEditor* label = wrapper.AddColumnEditor(2, CellEditor::StaticKind, true);
    ASSERT_NE(nullptr, label);
    SetProperty(list, 3, 1, ROWVANE_P_DATA, 17);

    Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(2, 0));
    EXPECT_EQ(nullptr, locked->TemporaryWindow());
    Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(3, 1));
    EXPECT_EQ(nullptr, label->TemporaryWindow());
    Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(4, 1));
    EXPECT_NE(nullptr, label->TemporaryWindow());
}

TEST_F(WrapperTest, TheEditorPanelTakesTheListsLastRowsAndShowsWithIt)
{
    RowvaneControl& wrapper = MakePlain();
    ASSERT_TRUE(wrapper.CreateEditorPanel());
    const int rowHeight = static_cast<int>(SendMessageA(list, ROWVANE_MSG_GETROWHEIGHT, 0, 0));
    ASSERT_GT(rowHeight, 0);
    const RECT& shortRect = wrapper.ShortenedListRect();
    // The integer division keeps whole rows only. With a row height of 18, for example, (240 - 18)
    // / 18 is 12 rows, or 216 pixels, and the 4 extra pixels make 220.
    EXPECT_EQ((240 - rowHeight) / rowHeight * rowHeight + 4, shortRect.bottom - shortRect.top);
    HWND panel = wrapper.GetPanelWnd();
    ASSERT_NE(nullptr, panel);
    EXPECT_FALSE(IsWindowVisible(panel));
    RECT listRect{};
    GetWindowRect(list, &listRect);
    // CreateEditorPanel only works out the shortened size; the list keeps its 240 pixels.
    EXPECT_EQ(240, listRect.bottom - listRect.top); // until the panel is shown

    wrapper.ShowEditorPanel();
    EXPECT_TRUE(IsWindowVisible(panel));
    GetWindowRect(list, &listRect);
    EXPECT_EQ(shortRect.bottom - shortRect.top, listRect.bottom - listRect.top);
    RECT panelRect{};
    GetWindowRect(panel, &panelRect);
    // Two pixels wider than the list's 400.
    EXPECT_EQ(402, panelRect.right - panelRect.left);
    EXPECT_EQ(6 + 23, panelRect.bottom - panelRect.top);

    // Only the list is hidden and shown here; the panel has to follow it, or it would be left
    // standing without its list.
    ShowWindow(list, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(panel));
    ShowWindow(list, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(panel));
}

TEST_F(WrapperTest, EditorsFollowTheirCellsWhenTheListScrolls)
{
    RowvaneControl& wrapper = MakePlain();
    // Five rows would fit into the list, so it gets 40 to make scrolling possible.
    for (int datum = kRows + 1; datum <= 40; ++datum)
        wrapper.InsertRow(datum);
    CellEditor* editor = wrapper.AddColumnEditor(2, CellEditor::TextEdit, true);
    ASSERT_NE(nullptr, editor);
    wrapper.ShowEditorPanel();
    // An editor has two windows: a persistent one that sits in the panel under its column, and a
    // temporary one that is laid over the double-clicked cell in the list.
    HWND persistent = editor->PersistentWindow();
    ASSERT_NE(nullptr, persistent);
    EXPECT_EQ(wrapper.GetPanelWnd(), GetParent(persistent));
    EXPECT_TRUE(IsWindowVisible(persistent));
    RECT placed{};
    GetWindowRect(persistent, &placed);
    // The rectangle is mapped as two points from the screen to the panel, so its left edge can be
    // compared with the column's width.
    MapWindowPoints(nullptr, wrapper.GetPanelWnd(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(GetColumnWidth(list, 0) + 1, placed.left); // under the second column

    Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, CellPoint(3, 1));
    HWND temporary = editor->TemporaryWindow();
    ASSERT_NE(nullptr, temporary);
    RECT cell{};
    ASSERT_TRUE(GetItemRect(list, 3, 1, &cell));
    RECT over{};
    GetWindowRect(temporary, &over);
    MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&over), 2);
    // The editor starts 2 pixels above the cell it covers.
    EXPECT_EQ(cell.top - 2, over.top);

    // Row 3 scrolls out of sight (notice 6): the editor goes with it.
    ASSERT_TRUE(SetYScroll(list, 10));
    EXPECT_TRUE(Heard(ROWVANE_N_VIEWMOVED));
    GetWindowRect(temporary, &over);
    MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&over), 2);
    // The editor isn't closed when its row scrolls away: the window still exists and is moved far
    // below the visible area.
    EXPECT_GT(over.top, 30000);
}

// ------------------------------------------------------------ hovering

TEST_F(WrapperTest, MovingBetweenHoverCellsRestoresTheFirstBeforeTheSecond)
{
    RowvaneControl& wrapper = MakePlain();
    WithHoverImages(wrapper);
    HBITMAP hot = wrapper.ImageBitmap(kHotImage);
    HBITMAP still = wrapper.ImageBitmap(kPlainImage);
    ASSERT_NE(nullptr, hot);
    ASSERT_NE(nullptr, still);
    // If both numbers gave one bitmap, the checks below could not tell a hovered cell from a
    // restored one.
    ASSERT_NE(hot, still);

    Mouse(WM_MOUSEMOVE, 0, CellPoint(2, 0));
    EXPECT_EQ(hot, Image(2, 0));
    int row = -1, column = -1;
    RowvaneControl::HoveredCell(list, row, column);
    EXPECT_EQ(2, row);
    EXPECT_EQ(0, column);

    // Straight from one cell to its neighbour, with no step outside. The first cell must get its
    // plain picture back and the second the hot one from the same message.
    Mouse(WM_MOUSEMOVE, 0, CellPoint(2, 1));
    EXPECT_EQ(still, Image(2, 0));
    EXPECT_EQ(hot, Image(2, 1));
    EXPECT_EQ(0x046F046Fu, GetStyleEx(list, 1, 2, 2) & 0x046F046Fu);

    Mouse(WM_MOUSEMOVE, 0, CellPoint(3, 1));
    EXPECT_EQ(still, Image(2, 1));
    EXPECT_EQ(hot, Image(3, 1));

    // Leaving the list: the next tick of the hover timer restores the cell.
    SetCursorPos(0, 0);
    // No mouse message reaches the list once the cursor is at the screen's corner, so the wrapper
    // can learn of it only from its timer. The clock is moved by one whole period to make the
    // timer due.
    kit::AdvanceClock(RowvaneControl::HOVER_TIMER_MS);
    kit::PumpMessages();
    EXPECT_EQ(still, Image(3, 1));
    RowvaneControl::HoveredCell(list, row, column);
    EXPECT_EQ(-1, row);
    EXPECT_EQ(-1, column);
}

TEST_F(WrapperTest, TheHeaderRowIsNotHovered)
{
    RowvaneControl& wrapper = MakePlain();
    WithHoverImages(wrapper);
    Mouse(WM_MOUSEMOVE, 0, CellPoint(0, 0));
    EXPECT_EQ(nullptr, Image(0, 0));
    // Starts at 0, so the -1 below shows that HoveredCell really wrote its answer.
    int row = 0, column = 0;
    RowvaneControl::HoveredCell(list, row, column);
    EXPECT_EQ(-1, row);
}

TEST_F(WrapperTest, AnImageNotInTheTableSetsNoneAndClearsToZero)
{
    RowvaneControl& wrapper = MakePlain();
    WithHoverImages(wrapper, kMissingImage, kMissingImage + 1);
    HBITMAP before = wrapper.ImageBitmap(kPlainImage);
    // Gives the cell a picture beforehand. Without it "nothing was set" and "cleared to none"
    // would look alike.
    SetProperty(list, 2, 0, ROWVANE_P_IMAGE, reinterpret_cast<LONG_PTR>(before));

    Mouse(WM_MOUSEMOVE, 0, CellPoint(2, 0));
    EXPECT_EQ(before, Image(2, 0)); // nothing set
    int row = -1, column = -1;
    RowvaneControl::HoveredCell(list, row, column);
    EXPECT_EQ(2, row); // the cell is hovered all the same

    Mouse(WM_MOUSEMOVE, 0, CellPoint(3, 0));
    // Leaving the cell writes the plain picture, which can't be found, so the cell ends up empty
    // and its earlier picture doesn't come back.
    EXPECT_EQ(nullptr, Image(2, 0));
}

// Sorted downwards, display row 1 shows the row with datum 5. The picture has to be set on the
// list's row 5; used untranslated, the display row would light up row 1, which is shown elsewhere.
TEST_F(WrapperTest, ASortedListTranslatesTheHoveredRowFirst)
{
    RowvaneControl& wrapper = MakePlain();
    WithHoverImages(wrapper);
    const SORTFIELD descending{0, ROWVANE_SORT_DESCENDING};
    ASSERT_TRUE(ListSetSortFields(list, 1, &descending));
    ASSERT_EQ(5, GetUserDataByCurrentRow(list, 1)); // "name5" is shown first

    Mouse(WM_MOUSEMOVE, 0, CellPoint(1, 0));
    EXPECT_EQ(wrapper.ImageBitmap(kHotImage), Image(5, 0));
    EXPECT_EQ(nullptr, Image(1, 0));
    int row = -1, column = -1;
    RowvaneControl::HoveredCell(list, row, column);
    EXPECT_EQ(5, row);
}

// The image a cell shows by its action's enabled test.
struct ImageCase
{
    const char* name;
    int enabled; // -1: no test; 0 refuses; 1 accepts
    // What the enabled test writes to its second argument; it matters only when the test refuses.
    bool hide;
    bool hovered;
    // The number of the picture, not a bitmap; -1 stands for none.
    int image;
};

// A refusal outweighs hovering: the hovered cell shows its plain picture, or none when the test
// also sets hide. The list is never drawn here, because CellImage gives the choice directly.
TEST_F(WrapperTest, TheEnabledTestChoosesTheImage)
{
    const ImageCase cases[] = {
        {"no test, hovered", -1, false, true, kHotImage},     {"no test, plain", -1, false, false, kPlainImage},
        {"accepted, hovered", 1, false, true, kHotImage},     {"refused shows plain", 0, false, true, kPlainImage},
        {"refused and hidden shows none", 0, true, true, -1},
    };
    RowvaneControl& wrapper = MakePlain();
    for (const ImageCase& c : cases)
    {
        CellAction action;
        action.hoverImage = kHotImage;
        action.plainImage = kPlainImage;
        if (c.enabled >= 0)
            action.enabled = [c](LONG_PTR, bool& hide)
            {
                hide = c.hide;
                return c.enabled == 1;
            };
        // One wrapper serves all cases: each round replaces the action on the same column and
        // kind.
        wrapper.SetCellAction(0, RowvaneControl::ACTION_ANY, action);
        EXPECT_EQ(c.image, wrapper.CellImage(2, 0, c.hovered)) << c.name;
    }
    // A column without an action shows none.
    EXPECT_EQ(-1, wrapper.CellImage(2, 1, true));
}

// ------------------------------------------------------------ cell clicks

struct ClickCase
{
    const char* name;
    LONG_PTR cellData;            // -2: none of its own
    std::vector<int> actionKinds; // kinds registered on column 0
    int enabled;                  // -1 no test, 0 refuses, 1 accepts
    bool handled;
    int calledKind; // which action ran, 0 none
};

// A cell without data runs kind 1. A cell with data runs kind 2 if there is one, otherwise kind 3,
// and never kind 1: data 33 with kinds {1, 3} runs 3, and with {1} alone nothing runs and the
// notice goes unhandled. A refusing test still counts as handled, though no action is called.
TEST_F(WrapperTest, ACellClickRunsTheActionForItsData)
{
    const ClickCase cases[] = {
        {"no action", -2, {}, -1, false, 0},
        {"kind 1 for a cell without data", -2, {1, 2}, -1, true, 1},
        {"kind 2 for a cell with data", 33, {1, 2}, -1, true, 2},
        {"kind 3 when the own kind is missing", 33, {1, 3}, -1, true, 3},
        {"kind 1 does not serve a cell with data", 33, {1}, -1, false, 0},
        {"an enabled test that refuses", -2, {1}, 0, true, 0},
        {"an enabled test that accepts", -2, {1}, 1, true, 1},
    };
    for (const ClickCase& c : cases)
    {
        RowvaneControl& wrapper = MakePlain();
        int called = 0;
        LONG_PTR calledWith = 0;
        for (int kind : c.actionKinds)
        {
            CellAction action;
            // The references to called and calledWith outlive the wrapper, which is reset at the
            // end of each round while both are still in scope.
            action.onClick = [&called, &calledWith, kind](LONG_PTR data, int)
            {
                called = kind;
                calledWith = data;
            };
            if (c.enabled >= 0)
                action.enabled = [c](LONG_PTR, bool&) { return c.enabled == 1; };
            wrapper.SetCellAction(0, kind, action);
        }
        // The cell is left alone for -2, so it really has no data of its own instead of having the
        // value -2 stored in it.
        if (c.cellData != -2)
            SetProperty(list, 2, 0, ROWVANE_P_DATA, c.cellData);
        heard.notices.clear();
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON, CellPoint(2, 0));
        Mouse(WM_LBUTTONUP, 0, CellPoint(2, 0));
        bool handled = false;
        for (const auto& [code, h] : heard.notices)
            if (code == ROWVANE_N_CELLCLICK)
                handled = h;
        EXPECT_EQ(c.handled, handled) << c.name;
        EXPECT_EQ(c.calledKind, called) << c.name;
        if (called)
        {
            // For a cell without data the handler is given -2 as well.
            EXPECT_EQ(c.cellData, calledWith) << c.name;
        }
        plain.reset();
    }
}

// ------------------------------------------------------------ menu, keys

TEST_F(WrapperTest, TheItemMenuRunsTheChosenItemWithTheClickedCell)
{
    RowvaneControl& wrapper = MakePlain();
    std::vector<std::pair<int, int>> ran;
    wrapper.AddMenuItem({true, 2400, [&](int row, int column) { ran.emplace_back(row, column); }});
    wrapper.AddMenuItem({false, 2401, [&](int, int) { ran.emplace_back(-9, -9); }});

    // Has to come before the release, because the menu opens and is answered while Mouse pumps the
    // messages.
    kit::ExpectMenuCommand(RowvaneControl::FIRST_MENU_COMMAND);
    Mouse(WM_RBUTTONDOWN, MK_RBUTTON, CellPoint(3, 1));
    Mouse(WM_RBUTTONUP, 0, CellPoint(3, 1));
    ASSERT_EQ(1u, ran.size());
    // The handler gets the cell that was clicked, row 3 and displayed column 1, although the
    // choice is made later in the menu.
    EXPECT_EQ(3, ran[0].first);
    EXPECT_EQ(1, ran[0].second);

    // Dismissed, or with the menu switched off: not handled, nothing runs.
    kit::ExpectMenuCommand(0);
    heard.notices.clear();
    Mouse(WM_RBUTTONUP, 0, CellPoint(3, 1));
    // The first release was answered with 0, a dismissed menu; this switches the menu off for the
    // second. Neither may add an entry to ran.
    wrapper.SetMenuEnabled(false);
    Mouse(WM_RBUTTONUP, 0, CellPoint(3, 1));
    EXPECT_EQ(1u, ran.size());
    for (const auto& [code, handled] : heard.notices)
    {
        if (code == ROWVANE_N_CONTEXTMENU)
        {
            EXPECT_FALSE(handled);
        }
    }
}

TEST_F(WrapperTest, AHotKeyReleasedOverTheListRunsItsHandler)
{
    RowvaneControl& wrapper = MakePlain();
    int ran = 0;
    wrapper.AddHotKey(VK_F2, [&] { ++ran; });
    // Key messages go to the window with the focus, so without this the wrapper would never see
    // them.
    SetFocus(list);
    kit::PressKey(VK_F2)(nullptr);
    kit::PumpMessages();
    // A key without a handler: the count must stay at 1.
    kit::PressKey('A')(nullptr);
    kit::PumpMessages();
    EXPECT_EQ(1, ran);
}

TEST_F(WrapperTest, F5RunsTheTypingHandler)
{
    RowvaneControl& wrapper = MakePlain();
    int ran = 0;
    wrapper.SetTypingHandler([&] { ++ran; });
    SetFocus(list);
    kit::PressKey(VK_F5)(nullptr);
    kit::PumpMessages();
    EXPECT_EQ(1, ran);
}

TEST_F(WrapperTest, NoticesOfAnotherListOrPastTheRowsAreIgnored)
{
    RowvaneControl& wrapper = MakePlain();
    ROWVANE_NOTIFY record{};
    record.code = ROWVANE_N_VIEWMOVED;
    // The record keeps the list as a LONG. The cast loses nothing on 64-bit Windows either, where
    // window handles use only 32 bits.
    record.list = static_cast<LONG>(reinterpret_cast<UINT_PTR>(list));
    record.row = 1;
    record.rowCount = GetNRows(list);
    // The untouched record is accepted first, so each refusal below comes from the one member
    // changed for it.
    EXPECT_TRUE(wrapper.OnNotify(&record));
    // Rows count from 0, so a row equal to rowCount is the first one past the end.
    record.row = record.rowCount;
    EXPECT_FALSE(wrapper.OnNotify(&record));
    // Set back to a valid row, so that the foreign window is the only thing left to refuse.
    record.row = 1;
    record.list = static_cast<LONG>(reinterpret_cast<UINT_PTR>(parent));
    EXPECT_FALSE(wrapper.OnNotify(&record));
    EXPECT_FALSE(wrapper.OnNotify(nullptr));
}

// ------------------------------------------------------------ drag and drop

TEST_F(WrapperTest, TheDragCursorsComeFromTheResources)
{
    DNDRowvaneControl& control = MakeDnd();
    EXPECT_NE(nullptr, control.AllowedCursor());
    EXPECT_NE(nullptr, control.ForbiddenCursor());
    EXPECT_NE(control.AllowedCursor(), control.ForbiddenCursor());
}

// A modified press on the header row.
struct PressCase
{
    const char* name;
    WPARAM keys;
    int displayRow;
    bool withDropHandler;
    bool swallowed;
};

// With drag and drop active, Ctrl or Shift on the title row must not reach the list at all: no
// click notice and no sort field. Without a drop handler, without a modifier or on a data row, the
// press goes through as usual.
TEST_F(WrapperTest, AModifiedPressOnTheHeaderRowIsSwallowed)
{
    const PressCase cases[] = {
        {"Ctrl on row 0", MK_CONTROL, 0, true, true},
        {"Shift on row 0", MK_SHIFT, 0, true, true},
        {"plain press on row 0", 0, 0, true, false},
        {"Ctrl on a data row", MK_CONTROL, 2, true, false},
        {"Ctrl on row 0 without drop handler", MK_CONTROL, 0, false, false},
    };
    for (const PressCase& c : cases)
    {
        DNDRowvaneControl& control = MakeDnd();
        if (!c.withDropHandler)
            control.SetDropHandler(nullptr);
        heard.notices.clear();
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON | c.keys, CellPoint(c.displayRow, 0));
        EXPECT_EQ(!c.swallowed, Heard(ROWVANE_N_CLICK)) << c.name;
        Mouse(WM_LBUTTONUP, c.keys, CellPoint(c.displayRow, 0));
        // Checked only for swallowed presses, since one that goes through may sort the list.
        if (c.swallowed)
        {
            EXPECT_EQ(0, ListGetSortFields(list, 0, nullptr)) << c.name; // no sort by the title
        }
        dnd.reset();
    }
}

TEST_F(WrapperTest, PressAndReleaseWithoutAMoveStartNoDrag)
{
    DNDRowvaneControl& control = MakeDnd();
    const POINT at = CellPoint(3, 0);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, at);
    // A mouse-move message can arrive without any movement, so the control has to compare the
    // position with that of the press and not trust the message alone.
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, at); // the same point: no move
    EXPECT_FALSE(control.IsDragging());
    EXPECT_EQ(nullptr, control.GetLabelWnd());
    Mouse(WM_LBUTTONUP, 0, at);
    EXPECT_FALSE(control.IsDragging());
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(3, GetSelection(list)); // an ordinary click
    EXPECT_TRUE(Heard(ROWVANE_N_CELLCLICK));
}

// A drag from one row to another.
struct DragCase
{
    const char* name;
    int source;
    int target;         // -1: below the last row
    int refusedDrag;    // the drag test refuses this row (0: no test)
    int refusedDrop;    // the drop test refuses this row (0: no test)
    bool allowedCursor; // over the target
    bool dropped;
};

// A drop needs three things: the source passes the drag test, the target passes the drop test, and
// the target is a data row. Dragging row 4 onto row 2 records (4, 2); onto the fixed row 0 or
// below the last row, nothing is recorded.
TEST_F(WrapperTest, ADragDropsOnlyWhereItIsAllowed)
{
    const DragCase cases[] = {
        {"fourth row onto the second", 4, 2, 0, 0, true, true},
        {"second row onto the last", 2, 5, 0, 0, true, true},
        {"a row the drag test refuses", 4, 2, 4, 0, false, false},
        {"onto the fixed row", 4, 0, 0, 0, false, false},
        {"onto a row the drop test refuses", 4, 3, 0, 3, false, false},
        {"below the last row", 4, -1, 0, 0, false, false},
    };
    for (const DragCase& c : cases)
    {
        // The list and the wrapper are new in every round, but drops belongs to the fixture and
        // would keep the last case's entry.
        drops.clear();
        DNDRowvaneControl& control = MakeDnd();
        if (c.refusedDrag)
            control.SetDragTest([c](int row) { return row != c.refusedDrag; });
        if (c.refusedDrop)
            control.SetDropTest([c](int row) { return row != c.refusedDrop; });
        // Read before the press, because the drag replaces the cursor and has to put this one back
        // at the end.
        const HCURSOR before = GetCursor();
        POINT to = c.target >= 0 ? CellPoint(c.target, 0) : CellPoint(kRows, 0);
        // Starts from the last row's cell and goes 60 pixels down, to where there is no row.
        if (c.target < 0)
            to.y += 60;

        StartDrag(c.source);
        // True even for a row the drag test refuses: the drag starts all the same, shows the
        // forbidden cursor throughout and drops nothing.
        ASSERT_TRUE(control.IsDragging()) << c.name;
        EXPECT_EQ(c.source, control.GetDragValue()) << c.name;
        EXPECT_EQ(list, GetCapture()) << c.name;
        EXPECT_EQ(c.refusedDrag ? control.ForbiddenCursor() : control.AllowedCursor(), GetCursor()) << c.name;

        Mouse(WM_MOUSEMOVE, MK_LBUTTON, to);
        EXPECT_EQ(c.allowedCursor ? control.AllowedCursor() : control.ForbiddenCursor(), GetCursor()) << c.name;

        Mouse(WM_LBUTTONUP, 0, to);
        // From here on everything the drag took must be given back, dropped or not: the label, the
        // mouse capture and the cursor.
        EXPECT_FALSE(control.IsDragging()) << c.name;
        EXPECT_EQ(nullptr, control.GetLabelWnd()) << c.name;
        EXPECT_EQ(nullptr, GetCapture()) << c.name;
        EXPECT_EQ(before, GetCursor()) << c.name;
        if (c.dropped)
        {
            ASSERT_EQ(1u, drops.size()) << c.name;
            EXPECT_EQ(c.source, drops[0].first) << c.name;
            EXPECT_EQ(c.target, drops[0].second) << c.name;
        }
        else
        {
            EXPECT_TRUE(drops.empty()) << c.name;
        }
        dnd.reset();
    }
}

TEST_F(WrapperTest, TheDragLabelShowsTheRowTranslucentUnderTheCursor)
{
    DNDRowvaneControl& control = MakeDnd();
    StartDrag(2);
    HWND label = control.GetLabelWnd();
    ASSERT_NE(nullptr, label);
    char className[64] = {};
    GetClassNameA(label, className, sizeof className);
    EXPECT_STREQ("DND_LABEL_WNDCLASS", className);
    char text[64] = {};
    GetWindowTextA(label, text, sizeof text);
    // The texts of the row's cells, joined by a space, as RowText returns them.
    EXPECT_STREQ("name2 code2", text);
    // The property is an untyped pointer and is read as the base class DragAndDropControl. The
    // compiler converts &control to that base for the comparison, since a base can lie at another
    // address than the whole object.
    EXPECT_EQ(&control, static_cast<DragAndDropControl*>(GetPropA(label, DragAndDropControl::LABEL_PROP)));
    EXPECT_NE(0, GetWindowLongA(label, GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_NE(0, GetWindowLongA(label, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(parent, GetWindow(label, GW_OWNER)); // a pop-up is owned by the top-level window
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(label, nullptr, &alpha, &flags));
    // Out of 255, so the label covers the rows below it by about 63 percent.
    EXPECT_EQ(160, alpha);

    const POINT to = CellPoint(4, 1);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, to);
    POINT screen = to;
    ClientToScreen(list, &screen);
    RECT labelRect{};
    GetWindowRect(label, &labelRect);
    // The label is placed 20 pixels right of the cursor and 16 below it, in screen coordinates.
    EXPECT_EQ(screen.x + 20, labelRect.left);
    EXPECT_EQ(screen.y + 16, labelRect.top);
    EXPECT_EQ(4, GetSelection(list)); // the target is selected while over it

    Mouse(WM_LBUTTONUP, 0, to);
    EXPECT_FALSE(IsWindow(label));

    // A label needs the control that makes it.
    EXPECT_EQ(nullptr, CreateWindowExA(WS_EX_LAYERED, DragAndDropControl::LABEL_CLASS, "x", WS_POPUP, 0, 0, 10, 10,
                                       parent, nullptr, nullptr, nullptr));
}

// Destroying the wrapper in the middle of a drag has to end the drag like a cancel: no label
// window, no captured mouse and no call of the drop handler.
TEST_F(WrapperTest, AWrapperDestroyedDuringADragTakesItsLabel)
{
    DNDRowvaneControl& control = MakeDnd();
    StartDrag(2);
    HWND label = control.GetLabelWnd();
    ASSERT_NE(nullptr, label);
    dnd.reset();
    EXPECT_FALSE(IsWindow(label));
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_TRUE(drops.empty());
}

TEST_F(WrapperTest, RowTextJoinsTheCellsAndRowAtPointFindsTheRow)
{
    DNDRowvaneControl& control = MakeDnd();
    EXPECT_EQ("name3 code3", control.RowText(3));
    POINT inside = CellPoint(3, 1);
    // RowAtPoint takes screen coordinates. The screen's corner (0, 0) lies outside the parent at
    // (100, 80) and gives -1.
    ClientToScreen(list, &inside);
    EXPECT_EQ(3, control.RowAtPoint(inside));
    EXPECT_EQ(-1, control.RowAtPoint(POINT{0, 0}));
}

// ------------------------------------------------------------ window functions

TEST(WrapperWindowFunctions, CompareNoCase)
{
    // Only the sign of a result is fixed. The last pair needs real case folding: by character code
    // 'B' (66) comes before 'a' (97), while without case b comes after a.
    const struct
    {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"abc", "ABC", 0}, {"abc", "abd", -1}, {"ab", "abc", -1}, {"abc", "ab", 1}, {"", "", 0}, {"B", "a", 1},
    };
    for (const auto& c : cases)
    {
        const int result = korrin::wnd::CompareNoCase(c.a, c.b);
        // Reduces a result of whatever size to -1, 0 or 1.
        EXPECT_EQ(c.sign, (result > 0) - (result < 0)) << c.a << " / " << c.b;
    }
}

TEST_F(WrapperTest, ScaleByDpiAndTheClassTest)
{
    const struct
    {
        UINT dpi;
        int pixels;
        int scaled;
    } cases[] = {{96, 23, 23}, {120, 23, 28}, {144, 23, 34}, {192, 16, 32}};
    // The scaled value is cut, not rounded: 23 * 120 / 96 is 28.75 and gives 28, and 23 * 144 / 96
    // is 34.5 and gives 34.
    for (const auto& c : cases)
    {
        win32ui::SetDpi(c.dpi);
        EXPECT_EQ(c.scaled, korrin::wnd::ScaleByDpi(list, c.pixels)) << c.dpi;
    }
    EXPECT_TRUE(korrin::wnd::IsWindowClass(list, "MultiList"));
    // The whole class name has to match, not just its beginning, and a null window matches no
    // class.
    EXPECT_FALSE(korrin::wnd::IsWindowClass(list, "MultiLis"));
    EXPECT_FALSE(korrin::wnd::IsWindowClass(nullptr, "MultiList"));
}

TEST_F(WrapperTest, GetTextExtentMeasuresInTheGivenFont)
{
    int width = 0, height = 0;
    korrin::wnd::GetTextExtent(list, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), "abcd", width, height);
    EXPECT_EQ(4 * 6, width); // the model's GUI font: 6 px a character, 13 a line
    EXPECT_EQ(13, height);
    korrin::wnd::GetTextExtent(nullptr, nullptr, "abcd", width, height);
    // Width still held 24 from the call above, so the 0 shows that it is written even when there
    // is no window to measure in.
    EXPECT_EQ(0, width);
}
} // namespace
