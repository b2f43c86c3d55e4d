// A main window under the presenter: its menu bar, toolbar, tree, list
// view, status bar and tick control as peers; choices and clicks on them
// reaching the model as its own messages.
#include <commctrl.h>

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include "PresenterFixture.h"
#include "widgor.h"

namespace qtpresenter::testing
{
namespace
{

// Each id goes in as the child's menu handle when Fill creates the control, and Child finds the
// control by it again, so the six values must differ from one another.
constexpr int kTree = 10;
constexpr int kList = 11;
constexpr int kStatus = 12;
constexpr int kTool = 13;
constexpr int kTick = 14;
constexpr int kProgress = 15;

// MainProc is a plain function with no fixture to reach, so these point at the running test's
// vectors. They are null outside SetUp and TearDown, and MainProc then records nothing.
std::vector<UINT>* g_commands = nullptr;
std::vector<int>* g_selected = nullptr;

// Records what the tests ask about and then hands every message on to the default procedure, so
// recording does not change how the window behaves.
LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && g_commands != nullptr)
        g_commands->push_back(LOWORD(wParam));
    if (msg == WM_NOTIFY && g_selected != nullptr)
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // The tree and the toolbar notify this window as well. lParam points to an NMLISTVIEW only
        // for the list view's own codes, so the code is checked through the common header before
        // the wider cast.
        if (hdr->code == LVN_ITEMCHANGED)
        {
            auto* lv = reinterpret_cast<NMLISTVIEW*>(lParam);
            // One click can send several item changes, for focus as well as for selection. Only a
            // change that turns the selected bit on counts: from nothing to focused and selected
            // records the row, while selected to nothing, or a focus change on a row already
            // selected, does not.
            if ((lv->uNewState & LVIS_SELECTED) && !(lv->uOldState & LVIS_SELECTED))
                g_selected->push_back(lv->iItem);
        }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class WindowPresenterTest : public PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        // Set before the window exists, so that messages sent during its creation are recorded
        // too. GoogleTest makes a new fixture for each test, so both vectors start empty.
        g_commands = &commands_;
        g_selected = &selected_;
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        // Fill creates a window of the "wtick" class, so the class has to be registered before
        // that.
        ASSERT_NE(widgorns::wtick::Register(nullptr), 0);
        RegisterWindowClass("PresenterMain", MainProc, FaceBrush());
        // Created without WS_VISIBLE: the children are made first and ShowWindow then shows the
        // finished window. The menu bar comes from menu resource 200.
        main_ = CreateWindowExA(0, "PresenterMain", "Tarvel - back office", WS_OVERLAPPEDWINDOW, 40, 40, 700, 440,
                                nullptr, LoadMenuA(nullptr, MAKEINTRESOURCEA(200)), nullptr, nullptr);
        ASSERT_NE(main_, nullptr);
        Fill();
        ShowWindow(main_, SW_SHOW);
        Pump();
    }
    void TearDown() override
    {
        // main_ keeps its old value after a test has destroyed the window itself, and it is still
        // null if SetUp stopped early, so the handle is checked first.
        if (IsWindow(main_))
            DestroyWindow(main_);
        Sync();
        // Cleared after the window is gone, since destroying it still sends messages to MainProc,
        // and before the fixture dies with the vectors these point to.
        g_commands = nullptr;
        g_selected = nullptr;
        PresenterTest::TearDown();
    }

    HWND Child(int id) const { return GetDlgItem(main_, id); }

    // The File menu of the window's bar, opened as a person opens it (the
    // window asked first, then the model's items shown), and its Exit.
    static QAction* OpenedExit(QMenu* file)
    {
        // No popup is really shown here, so the signal is sent by hand. The actions are read after
        // it, because the menu may be filled in answer to it.
        emit file->aboutToShow();
        for (QAction* a : file->actions())
            if (a->text() == QStringLiteral("E&xit"))
                return a;
        return nullptr;
    }

    // Lays the parts out from the client area: the toolbar at the top, a 22 pixel status strip at
    // the bottom, the tree and the list between them. The toolbar has to come first, because its
    // measured height decides where the tree and list begin.
    void Fill()
    {
        RECT rc{};
        GetClientRect(main_, &rc);
        auto make = [this](const char* cls, DWORD style, DWORD ex, int x, int y, int w, int h, int id)
        {
            // For a child window the menu parameter carries the control's id, which is what
            // GetDlgItem looks for.
            return CreateWindowExA(ex, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, main_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        };
        HWND tool = make(TOOLBARCLASSNAMEA, TBSTYLE_FLAT | CCS_TOP, 0, 0, 0, rc.right, 26, kTool);
        // The toolbar must know the size of the button structure before any button is added.
        SendMessageA(tool, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        TBBUTTON buttons[4] = {};
        const char* labels[] = {"New", "Open", nullptr, "Refresh"};
        for (int i = 0; i < 4; ++i)
        {
            // The ids follow the index, separator included: New is 300, Open 301, the separator
            // 302 and Refresh 303.
            buttons[i].idCommand = 300 + i;
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].fsStyle = labels[i] != nullptr ? BTNS_BUTTON | BTNS_AUTOSIZE : BTNS_SEP;
            // iString holds the address of the label itself here, not an index into a string list
            // added earlier.
            buttons[i].iString = labels[i] != nullptr ? reinterpret_cast<INT_PTR>(labels[i]) : 0;
            buttons[i].iBitmap = I_IMAGENONE;
        }
        SendMessageA(tool, TB_ADDBUTTONSA, 4, reinterpret_cast<LPARAM>(buttons));
        SendMessageA(tool, TB_AUTOSIZE, 0, 0);
        RECT tr{};
        // Measured after TB_AUTOSIZE, which may change the height asked for above. The rectangle
        // is in screen coordinates, so only its height is used.
        GetWindowRect(tool, &tr);
        const int top = tr.bottom - tr.top;
        const int statusHeight = 22;
        const int bottom = rc.bottom - statusHeight;

        HWND tree = make(WC_TREEVIEWA, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                         WS_EX_CLIENTEDGE, 0, top, 180, bottom - top, kTree);
        // The first entry of a row is the group and the rest are its children, with null ending a
        // short row. The first row is full and has no null, so the loop below has to test i < 4
        // before it reads g[i].
        const char* groups[][4] = {{"Firms", "Broker A", "Dealer B", "Clearing C"},
                                   {"Instruments", "Shares", "Bonds", nullptr},
                                   {"News agencies", nullptr, nullptr, nullptr}};
        for (auto& g : groups)
        {
            TVINSERTSTRUCTA ins{};
            ins.hParent = TVI_ROOT;
            ins.hInsertAfter = TVI_LAST;
            ins.item.mask = TVIF_TEXT;
            ins.item.pszText = const_cast<char*>(g[0]);
            HTREEITEM parent = TreeView_InsertItem(tree, &ins);
            for (int i = 1; i < 4 && g[i] != nullptr; ++i)
            {
                // The same structure serves parent and children. hInsertAfter stays TVI_LAST, so
                // the children keep the order of the table.
                ins.hParent = parent;
                ins.item.pszText = const_cast<char*>(g[i]);
                TreeView_InsertItem(tree, &ins);
            }
            // Only "Firms" is opened. The click test needs this, as the tree gives no rectangle
            // for an item under a closed parent.
            if (&g == &groups[0])
                TreeView_Expand(tree, parent, TVE_EXPAND);
        }

        // The tree is 180 wide and the list starts at 182, which leaves a gap of two pixels
        // between them.
        HWND list = make(WC_LISTVIEWA, LVS_REPORT | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE, 182, top, rc.right - 182,
                         bottom - top, kList);
        ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        const char* columns[] = {"Code", "Name", "Status"};
        const int widths[] = {80, 260, 120};
        for (int c = 0; c < 3; ++c)
        {
            LVCOLUMNA col{};
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.pszText = const_cast<char*>(columns[c]);
            col.cx = widths[c];
            ListView_InsertColumn(list, c, &col);
        }
        const char* rows[][3] = {
            {"BRK01", "Broker A", "active"},
            {"DLR02", "Dealer B", "active"},
            {"CLR03", "Clearing C", "suspended"},
            {"BRK04", "\xcc\xee\xf1\xea\xee\xe2\xf1\xea\xe8\xe9 \xe1\xf0\xee\xea\xe5\xf0", "active"}};
        for (int r = 0; r < 4; ++r)
        {
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = r;
            item.pszText = const_cast<char*>(rows[r][0]);
            ListView_InsertItem(list, &item);
            // Inserting the item set the text of column 0, so the remaining columns start at 1.
            for (int c = 1; c < 3; ++c)
                ListView_SetItemText(list, r, c, const_cast<char*>(rows[r][c]));
        }

        HWND status = make(STATUSCLASSNAMEA, 0, 0, 0, bottom, rc.right, statusHeight, kStatus);
        // These are right edges, not widths: the parts run from 0 to 300, from 300 to 470, and
        // from there to the end of the bar, which -1 stands for.
        int parts[] = {300, 470, -1};
        SendMessageA(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
        SendMessageA(status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Connected to 127.0.0.1:7001"));
        SendMessageA(status, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("admin"));
        // The progress bar and the tick are children of the main window laid over the third part,
        // not of the status bar. The bar spans 475 to 585 and is 14 high, which leaves 4 pixels
        // above and below it.
        HWND progress = make(PROGRESS_CLASSA, 0, 0, 475, bottom + 4, 110, statusHeight - 8, kProgress);
        SendMessageA(progress, PBM_SETRANGE32, 0, 100);
        SendMessageA(progress, PBM_SETPOS, 60, 0);
        HWND tick = make("wtick", 0, 0, rc.right - 100, bottom + 2, 90, statusHeight - 4, kTick);
        widgorns::wtick::SwitchDrawProc(tick, 1);
        widgorns::wtick::SetBackColor(tick, RGB(240, 240, 240));
        widgorns::wtick::Start(tick, 10080000, 0, 1000);
        // Moves the model's clock by hand, so the tick has counted some time before a test starts
        // and no test has to wait for it.
        win32ui::testing::AdvanceClock(75000);
    }

    HWND main_ = nullptr;
    // The low word of each WM_COMMAND in order of arrival, whatever sent it. The tests therefore
    // look at the last entry or compare sizes.
    std::vector<UINT> commands_;
    // Rows that became selected, in order; deselections are not in it.
    std::vector<int> selected_;
};

TEST_F(WindowPresenterTest, TheMainWindowShowsEveryPartAndItsMenuChoicesPostCommands)
{
    QWidget* top = PeerOf(main_);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->isWindow());
    EXPECT_EQ(top->windowTitle(), QStringLiteral("Tarvel - back office"));
    for (int id : {kTree, kList, kStatus, kTool, kTick, kProgress})
        EXPECT_NE(PeerOf(Child(id)), nullptr) << id;
    // The header the list view made is a window of its own, with its peer.
    EXPECT_NE(PeerOf(ListView_GetHeader(Child(kList))), nullptr);
    EXPECT_EQ(PeerAs<QProgressBar>(Child(kProgress))->value(), 60);

    auto* bar = top->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("&File"));
    QMenu* file = bar->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    QAction* exit = OpenedExit(file);
    ASSERT_NE(exit, nullptr);
    // The choice reaches MainProc as a WM_COMMAND once Pump has run. The default procedure does
    // not act on it, so the window is still there for the picture below.
    exit->trigger();
    Pump();
    ASSERT_FALSE(commands_.empty());
    EXPECT_EQ(commands_.back(), 202u);

    Shot(main_, "main-window");
}

// A modal box disables the window it waits over: its menu bar then opens
// nothing, and a menu left open when the box came up runs no command.
TEST_F(WindowPresenterTest, AWindowAModalBoxWaitsOverTakesNoMenuChoice)
{
    QWidget* top = PeerOf(main_);
    ASSERT_NE(top, nullptr);
    auto* bar = top->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* fileTitle = bar->actions()[0];
    QMenu* file = fileTitle->menu();
    ASSERT_NE(file, nullptr);
    // Fetched while the window is still enabled, so that the action stands for one in a menu
    // already open when the box came up.
    QAction* exit = OpenedExit(file);
    ASSERT_NE(exit, nullptr);

    EnableWindow(main_, FALSE);
    Pump();
    // Counted after the Pump, so that anything the disabling itself brought about is not taken for
    // a menu choice.
    const std::size_t before = commands_.size();
    exit->trigger();
    Pump();
    EXPECT_EQ(commands_.size(), before);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileTitle).center());
    Pump();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(bar, Qt::Key_Down);
    Pump();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Once the box is gone the same click opens the menu again.
    EnableWindow(main_, TRUE);
    Pump();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileTitle).center());
    Pump();
    // This also proves the earlier checks: the same click at the same place does open the menu, so
    // the empty result above came from the disabled window and not from a click that missed.
    EXPECT_EQ(QApplication::activePopupWidget(), file);
    file->close();
    Pump();
}

// Alt hands the bar the keyboard: a person then sees which title the arrow
// keys stand on, and Down opens that menu.
TEST_F(WindowPresenterTest, AltMarksTheTitleTheKeyboardStandsOn)
{
    QWidget* top = PeerOf(main_);
    ASSERT_NE(top, nullptr);
    auto* bar = top->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // The Right key below needs a second title to move to.
    ASSERT_GE(bar->actions().size(), 2);
    top->activateWindow();
    // Keyboard focus can move to the bar only in an active window, and activation comes from the
    // window system some time after it is asked for.
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    // The pixels of a title drawn in the highlight colour.
    const auto marked = [&](QAction* title)
    {
        // The bar is drawn afresh for each count. Title geometry and picture share the bar's
        // origin, and their units agree at a device pixel ratio of one.
        const QImage picture = bar->grab().toImage();
        const QRect r = bar->actionGeometry(title);
        int n = 0;
        // QRect's bottom and right are the last pixels inside it, hence <=: a title with top 0 and
        // height 20 has bottom 19 and gives 20 rows.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += picture.pixelColor(x, y) == highlight ? 1 : 0;
        return n;
    };
    QAction* file = bar->actions()[0];
    QAction* second = bar->actions()[1];
    // Shows that an unmarked title has no pixel of this colour, without which the counts below
    // would mean nothing.
    EXPECT_EQ(marked(file), 0);

    // Keys go to the widget that has the focus, as they would from a real keyboard, or to the
    // window when nothing has it.
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : top;
    QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(target, Qt::Key_Alt, Qt::AltModifier);
    Pump();
    ASSERT_TRUE(bar->hasFocus()) << "Alt did not hand the bar the keyboard";
    // More pixels than the title is wide means more than one full line of colour. A title 40 wide
    // needs at least 41, so a few stray pixels do not pass.
    EXPECT_GT(marked(file), bar->actionGeometry(file).width()) << "Alt marks no title";
    EXPECT_EQ(marked(second), 0);

    QTest::keyClick(bar, Qt::Key_Right);
    Pump();
    EXPECT_EQ(marked(file), 0);
    EXPECT_GT(marked(second), bar->actionGeometry(second).width()) << "Right marks no title";
    Shot(main_, "main-window-alt-right");

    // Down opens the marked title's menu.
    QTest::keyClick(bar, Qt::Key_Down);
    Pump();
    EXPECT_EQ(QApplication::activePopupWidget(), second->menu());
    if (QApplication::activePopupWidget() != nullptr)
        QApplication::activePopupWidget()->close();
    QTest::keyClick(bar, Qt::Key_Escape);
    Pump();
}

TEST_F(WindowPresenterTest, AClickOnAListRowSelectsItInTheModelAndThePeerFollows)
{
    HWND list = Child(kList);
    RECT row{};
    // Row 2 is the third row. Its bounds span the three columns, 80 + 260 + 120 = 460, so the
    // middle lies at 230, in the Name column. A click there selects the row because Fill set
    // LVS_EX_FULLROWSELECT.
    ASSERT_TRUE(ListView_GetItemRect(list, 2, &row, LVIR_BOUNDS));
    // The model gives item rectangles in client coordinates, while the peer's own start outside
    // the two pixel edge: client point (100, 50) is (102, 52) on the peer.
    const QPoint offset = QPoint(2, 2); // WS_EX_CLIENTEDGE around the client area
    QTest::mouseClick(PeerOf(list), Qt::LeftButton, {},
                      QPoint((row.left + row.right) / 2, (row.top + row.bottom) / 2) + offset);
    Pump();
    EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 2);
    ASSERT_FALSE(selected_.empty());
    EXPECT_EQ(selected_.back(), 2);
    // A tree item the same way.
    HWND tree = Child(kTree);
    HTREEITEM firms = TreeView_GetRoot(tree);
    // The first child of "Firms" is "Broker A", so its next sibling is "Dealer B".
    HTREEITEM dealer = TreeView_GetNextSibling(tree, TreeView_GetChild(tree, firms));
    RECT item{};
    // TRUE asks for the rectangle of the text alone, so the click lands on the label and not on
    // the empty part of the line.
    ASSERT_TRUE(TreeView_GetItemRect(tree, dealer, &item, TRUE));
    QTest::mouseClick(PeerOf(tree), Qt::LeftButton, {},
                      QPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2) + offset);
    Pump();
    EXPECT_EQ(TreeView_GetSelection(tree), dealer);
    Shot(main_, "main-window-selected");
}

TEST_F(WindowPresenterTest, TheTickShowsTheTimeTheModelCounted)
{
    widgorns::wtick::State s;
    ASSERT_TRUE(widgorns::wtick::GetState(Child(kTick), &s));
    EXPECT_TRUE(s.running);
    EXPECT_GE(s.shownMs, 1000u);
    // The peer draws from the model: its picture changes when the model's
    // time moves on a step.
    QWidget* peer = PeerOf(Child(kTick));
    ASSERT_NE(peer, nullptr);
    // Brings the peer up to date first, so that the difference found below comes from the one step
    // of the clock and not from earlier changes still waiting.
    Sync();
    const QImage before = peer->grab().toImage();
    win32ui::testing::AdvanceClock(1000);
    Sync();
    EXPECT_NE(peer->grab().toImage(), before);
}

TEST_F(WindowPresenterTest, AMoveByTheWindowManagerReachesTheModelSoAResizeKeepsIt)
{
    QWidget* top = PeerOf(main_);
    ASSERT_NE(top, nullptr);
    // A widget has no window handle until its native window has been created.
    ASSERT_NE(top->windowHandle(), nullptr);
    RECT before{};
    GetWindowRect(main_, &before);
    // The desktop moves the window (a drag of its caption): the move comes
    // from the window system, not from the model.
    const QPoint moved = top->geometry().topLeft() + QPoint(120, 70);
    top->windowHandle()->setPosition(moved);
    // The move comes back as an event of the window system, which may take more than one turn of
    // the loop to reach the model.
    for (int i = 0; i < 5; ++i)
        Pump();
    RECT after{};
    GetWindowRect(main_, &after);
    // Distances are compared rather than positions, since the model's rectangle and the peer's
    // geometry need not be measured from the same corner of the frame.
    EXPECT_EQ(after.left - before.left, 120);
    EXPECT_EQ(after.top - before.top, 70);
    EXPECT_EQ(after.right - after.left, before.right - before.left) << "a move keeps the size";
    // The model's next resize places the peer where the person left it.
    SetWindowPos(main_, nullptr, 0, 0, 720, 460, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(top->geometry().topLeft(), moved);
}

TEST_F(WindowPresenterTest, AWindowDestroyedInTheModelTakesItsPeersAlong)
{
    // A QPointer turns null when its widget is deleted, which lets the test look at the peers
    // after they are gone.
    QPointer<QWidget> top = PeerOf(main_);
    QPointer<QWidget> list = PeerOf(Child(kList));
    ASSERT_TRUE(top && list);
    DestroyWindow(main_);
    Sync();
    EXPECT_TRUE(top.isNull());
    EXPECT_TRUE(list.isNull());
    EXPECT_EQ(PeerOf(main_), nullptr);
    // A window that is not one has no picture.
    EXPECT_FALSE(SaveScreenshot(main_, QTPRESENTER_SCREENSHOTS "/none.png"));
}

} // namespace
} // namespace qtpresenter::testing

namespace qtpresenter::testing
{
namespace
{

// Works without the main window of the tests above; its tests make the windows they need.
class ScreenPresenterTest : public PresenterTest
{
};

TEST_F(ScreenPresenterTest, TheModelsScreenIsTheDisplaysWhileThePresenterRuns)
{
    // Offscreen, the model keeps its fixed screen unless asked.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    // The screen choice is passed to Start, so the running presenter is stopped and started again
    // with it.
    Stop();
    Options options;
    options.systemDialogs = false;
    options.offscreenScreen = true;
    ASSERT_TRUE(Start(options));
    const QRect shown = QGuiApplication::primaryScreen()->geometry();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), shown.width());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), shown.height());
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.right - area.left, work.width());
    EXPECT_EQ(area.bottom - area.top, work.height());
    // A message box opens inside it.
    HWND box = nullptr;
    // MessageBoxA does not return until the box ends, so the checks and the EndDialog that ends it
    // have to run from this handler, set beforehand.
    win32ui::SetModalIdleHandler(
        [&box](HWND modal)
        {
            box = modal;
            RECT r{};
            GetWindowRect(modal, &r);
            EXPECT_GE(r.left, 0);
            EXPECT_GE(r.top, 0);
            EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
            EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYSCREEN));
            EndDialog(modal, IDOK);
            return true;
        });
    MessageBoxA(nullptr, "Inside the screen", "Screen", MB_OK);
    // The handler holds a reference to the local box, so it is taken away before that goes out of
    // scope.
    win32ui::SetModalIdleHandler({});
    // Without this the test would pass even if no box had come up, since the checks on its place
    // are made in the handler.
    EXPECT_NE(box, nullptr);
    // Stopped, the model has its own screen again.
    Stop();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    ASSERT_TRUE(Start(options));
}

// The bar of the given orientation among the widget's children, or null.
QScrollBar* BarOf(QWidget* widget, Qt::Orientation orientation)
{
    // findChildren goes down through all descendants and the first match is returned, so the
    // answer is clear only where one bar has that orientation.
    for (QScrollBar* bar : widget->findChildren<QScrollBar*>())
        if (bar->orientation() == orientation)
            return bar;
    return nullptr;
}

// A window's own scroll bar, a top-level window's or a child's, reaches as
// far as the model's: its last position is the range's end less the page
// but one (the end itself without a page), and it stands where the model's
// does, at the start or at that last position.
TEST_F(ScreenPresenterTest, AWindowsOwnScrollBarReachesWhereTheModelsDoes)
{
    struct Case
    {
        const char* what;
        bool child;
        int bar; // SB_VERT or SB_HORZ
        int min, max;
        UINT page;
    };
    const Case cases[] = {
        {"top-level, no page", false, SB_VERT, 0, 100, 0},
        {"top-level, a page", false, SB_VERT, 0, 599, 200},
        {"top-level across, a page of one", false, SB_HORZ, 0, 50, 1},
        {"child, no page", true, SB_VERT, 0, 100, 0},
        {"child, a page, from 10", true, SB_VERT, 10, 400, 90},
        {"child across, no page", true, SB_HORZ, 0, 300, 0},
    };
    RegisterWindowClass("PresenterScrollTop", DefWindowProcA, FaceBrush());
    RegisterWindowClass("PresenterScrollPane", DefWindowProcA, FaceBrush());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The style goes to the window under test: the pane when the case is a child's, otherwise
        // the top-level window, so each case has one window with a bar.
        const DWORD bars = c.bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
        HWND top = CreateWindowExA(0, "PresenterScrollTop", "Scrolling", WS_OVERLAPPEDWINDOW | (c.child ? 0 : bars), 40,
                                   40, 400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(top, nullptr);
        HWND scrolling = top;
        if (c.child)
            scrolling = CreateWindowExA(0, "PresenterScrollPane", "", WS_CHILD | WS_VISIBLE | bars, 10, 10, 200, 150,
                                        top, nullptr, nullptr, nullptr);
        ASSERT_NE(scrolling, nullptr);
        ShowWindow(top, SW_SHOW);
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = c.min;
        si.nMax = c.max;
        si.nPage = c.page;
        si.nPos = c.min;
        SetScrollInfo(scrolling, c.bar, &si, TRUE);
        // Asked past its end, the model's bar stands at its last position.
        SetScrollPos(scrolling, c.bar, c.max + 1000, TRUE);
        const int last = GetScrollPos(scrolling, c.bar);
        // The last position for a range ending at 599 with a page of 200 is 599 - 200 + 1 = 400. A
        // page of 0 counts as 1, so a range ending at 100 reaches 100. The page is cast to int
        // before the subtraction to keep it signed.
        ASSERT_EQ(last, c.max - static_cast<int>(std::max<UINT>(c.page, 1)) + 1);
        Pump();
        QWidget* peer = PeerOf(scrolling);
        ASSERT_NE(peer, nullptr);
        QScrollBar* bar = BarOf(peer, c.bar == SB_VERT ? Qt::Vertical : Qt::Horizontal);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->minimum(), c.min);
        // Qt's maximum is the last position the bar can take, while the model's range end includes
        // the page. For the range 10 to 400 with a page of 90 the peer must therefore show 311,
        // not 400.
        EXPECT_EQ(bar->maximum(), last);
        EXPECT_EQ(bar->value(), last);
        EXPECT_EQ(bar->pageStep(), static_cast<int>(std::max<UINT>(c.page, 1)));
        // Back at the start, the bar found earlier must follow the model without being looked up
        // again.
        SetScrollPos(scrolling, c.bar, c.min, TRUE);
        Pump();
        EXPECT_EQ(bar->value(), c.min);
        DestroyWindow(top);
        // Lets the peers go with their windows before the next case creates its own.
        Sync();
    }
}

} // namespace
} // namespace qtpresenter::testing
