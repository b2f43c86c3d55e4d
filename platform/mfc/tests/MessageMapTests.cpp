// Message maps: dispatch by entry kind, a derived map falling through to its
// base, reflection to the child control, the binding of an object to its
// window before the window's first message, and scroll messages from
// controls that are no scroll bars.
#include <afxcmn.h>
#include <afxwin.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32ui/Input.h"
#include "win32ui/testing/TestKit.h"

namespace
{

// Falls in the WM_USER range (0x400 to 0x7FFF), so it meets neither a system message nor a number
// given out by RegisterWindowMessage, which start at 0xC000.
constexpr UINT kRowvaneNotice = 0xBD0;
// The control ids stay clear of 201 and of 400 to 410. BN_CLICKED and CN_COMMAND are both 0, so a
// button with an id in that range would also match the menu command entries.
constexpr int kChildButton = 500;
constexpr int kReflectingButton = 501;
constexpr int kNotifier = 300;

UINT RegisteredMessage()
{
    static const UINT message = ::RegisterWindowMessageA("MfcTests.Registered");
    return message;
}
// The number is known at run time only, and ON_REGISTERED_MESSAGE takes a variable, so the map
// below needs this name.
const UINT kRegistered = RegisteredMessage();

// Handlers append a line to log in the order they run, so a test can compare the whole sequence
// and notices a handler that ran twice, too early or not at all. Derived windows write to the same
// log.
class CBaseWnd : public CWnd
{
public:
    std::vector<std::string> log;

    void Note(const std::string& what) { log.push_back(what); }

protected:
    // The base's answer is passed on because FALSE here makes the creation of the window fail.
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT cs)
    {
        Note("nccreate");
        return CWnd::OnNcCreate(cs);
    }
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        // A window may be created without a title. Building a std::string from a null pointer is
        // undefined, so null is logged as an empty name.
        Note(std::string("create ") + (cs->lpszName != nullptr ? cs->lpszName : ""));
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        Note("base size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    afx_msg void OnTimer(UINT_PTR id) { Note("timer " + std::to_string(id)); }
    // ON_MESSAGE hands over both parameters uncracked, and the return value becomes the result of
    // SendMessage. With wParam 3 and lParam 77 the log gets "rowvane 3 77" and the sender gets
    // 1234.
    afx_msg LRESULT OnRowvaneNotice(WPARAM code, LPARAM record)
    {
        Note("rowvane " + std::to_string(code) + " " + std::to_string(record));
        return 1234;
    }
    afx_msg void OnMenuCommand() { Note("command 201"); }
    // Writes nothing to the log; the doubled wParam is the proof that it ran (21 gives 42).
    afx_msg LRESULT OnRegistered(WPARAM w, LPARAM) { return static_cast<LRESULT>(w) * 2; }
    afx_msg void OnDestroy()
    {
        Note("destroy");
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

// Entries for the handlers that CDerivedWnd inherits. A message with no match in the derived map
// is looked up here, and after that in CWnd's map.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_WM_NCCREATE()
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(kRowvaneNotice, OnRowvaneNotice)
ON_COMMAND(201, OnMenuCommand)
ON_REGISTERED_MESSAGE(kRegistered, OnRegistered)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd
{
public:
    // Copied by OnItemClick into its result, from where it must come back as the answer to
    // WM_NOTIFY. It is nonzero so that it differs from the 0 of an unhandled notice.
    LRESULT notifyAnswer = 5;

protected:
    // The search stops at the first matching entry, so the base handler runs only through this
    // explicit call. Without it the log would lack the "base size" line.
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        Note("derived size");
        CBaseWnd::OnSize(type, cx, cy);
    }
    // One handler serves the whole id range of its entry, so it is given the id to tell the
    // commands apart.
    afx_msg void OnRange(UINT id) { Note("range " + std::to_string(id)); }
    afx_msg void OnChildClicked() { Note("child clicked"); }
    // Has an entry in the map so that a click the child failed to take would show up in the log.
    // The reflection test expects this line to be absent.
    afx_msg void OnReflectingClicked() { Note("parent saw the reflected click"); }
    // The handler returns void; the answer to the sender travels through result.
    afx_msg void OnItemClick(NMHDR* header, LRESULT* result)
    {
        Note("notify " + std::to_string(header->idFrom));
        *result = notifyAnswer;
    }
    // 77 is no real brush, just a recognisable value that the test compares and nothing here
    // paints with. CReflectingButton answers 99, so the result tells which of the two replied.
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd* wnd, UINT ctlColor)
    {
        Note("ctlcolor " + std::to_string(ctlColor) + " " + std::to_string(wnd->GetDlgCtrlID()));
        return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(77));
    }
    DECLARE_MESSAGE_MAP()
};

// This map is searched before CBaseWnd's. WM_SIZE has an entry in both, and the one here wins;
// command 201 has none here and is found in the base map.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
ON_WM_SIZE()
ON_COMMAND_RANGE(400, 410, OnRange)
ON_BN_CLICKED(kChildButton, OnChildClicked)
ON_BN_CLICKED(kReflectingButton, OnReflectingClicked)
ON_NOTIFY(NM_CLICK, kNotifier, OnItemClick)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// A child that handles its own click (reflected from the parent) and its
// own colour.
class CReflectingButton : public CButton
{
public:
    // Borrowed, not owned. The handlers use it without a null check, so it has to be set before
    // the window is created and must stay valid as long as messages can arrive.
    std::vector<std::string>* log = nullptr;

protected:
    // A reflected handler that returns void counts as having handled the notice, so the parent's
    // own entry for this button is not tried.
    afx_msg void OnReflectedClick() { log->push_back("button took its own click"); }
    afx_msg HBRUSH CtlColor(CDC*, UINT ctlColor)
    {
        log->push_back("button colour " + std::to_string(ctlColor));
        return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(99));
    }
    DECLARE_MESSAGE_MAP()
};

// The reflect entries match messages that the parent received and handed back to the control, not
// messages sent to the button directly.
BEGIN_MESSAGE_MAP(CReflectingButton, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class MessageMapTest : public win32ui::testing::ModelTest
{
protected:
    // Builds the parent with two buttons: child, a plain CWnd over a BUTTON window, and
    // reflecting, which has a map of its own.
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr));
        // For a child window the menu argument carries the control id, hence the cast of
        // kChildButton to HMENU.
        ASSERT_TRUE(child.CreateEx(0, "BUTTON", "Child", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 5, 5, 60, 20,
                                   wnd.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kChildButton))));
        // Button and parent share one log, so a test sees which of them handled a message and in
        // what order. Set before Create because creation may already send messages to the button.
        reflecting.log = &wnd.log;
        ASSERT_TRUE(reflecting.Create("Reflecting", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(70, 5, 130, 25), &wnd,
                                      kReflectingButton));
        // Creating the windows logged "nccreate", "create Main" and more; each test starts from an
        // empty log.
        wnd.log.clear();
    }
    void TearDown() override
    {
        // Destroys the child windows along with the parent, and does so before the base fixture is
        // torn down.
        wnd.DestroyWindow();
        ModelTest::TearDown();
    }

    // Declared before reflecting and so destroyed after it: reflecting.log points into this
    // object.
    CDerivedWnd wnd;
    CWnd child;
    CReflectingButton reflecting;
};

TEST_F(MessageMapTest, ObjectIsBoundBeforeTheFirstMessage)
{
    CBaseWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "Second", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // At least two, not exactly two, since creation may go on to send messages such as WM_SIZE
    // that are logged as well. The assertion also guards the two index accesses that follow.
    ASSERT_GE(other.log.size(), 2u);
    EXPECT_EQ("nccreate", other.log[0]);
    EXPECT_EQ("create Second", other.log[1]);
    EXPECT_EQ(&other, CWnd::FromHandlePermanent(other.m_hWnd));
    // DestroyWindow clears m_hWnd, so the handle is kept here to check that the permanent map has
    // dropped it too.
    HWND hwnd = other.m_hWnd;
    other.DestroyWindow();
    EXPECT_EQ(nullptr, other.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hwnd));
    EXPECT_EQ("destroy", other.log.back());
}

// One row of a table-driven test: the message to send, the log lines it must leave and the result
// it must return. The name is printed when a row fails. An empty log is an expectation too: no
// logging handler may run.
struct DispatchCase
{
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<std::string> log;
    LRESULT result;
};

TEST_F(MessageMapTest, EntriesDispatchByKindThroughTheBaseChain)
{
    HWND childHwnd = child.m_hWnd;
    // WM_COMMAND answers 1 when an entry took it and 0 otherwise: 405 lies inside 400 to 410,
    // while 411 is one past the end. A control notice differs from a menu command by the control's
    // handle in lParam.
    const DispatchCase cases[] = {
        {"raw message number in the base map", kRowvaneNotice, 3, 77, {"rowvane 3 77"}, 1234},
        {"derived handler calls its base",
         WM_SIZE,
         SIZE_RESTORED,
         MAKELPARAM(120, 80),
         {"derived size", "base size 0 120x80"},
         0},
        {"menu command of the base map", WM_COMMAND, 201, 0, {"command 201"}, 1},
        {"command range", WM_COMMAND, 405, 0, {"range 405"}, 1},
        {"command outside the range", WM_COMMAND, 411, 0, {}, 0},
        {"control notice",
         WM_COMMAND,
         MAKEWPARAM(kChildButton, BN_CLICKED),
         reinterpret_cast<LPARAM>(childHwnd),
         {"child clicked"},
         1},
        {"registered message", kRegistered, 21, 0, {}, 42},
        {"unmapped message goes to DefWindowProc", WM_USER + 5, 0, 0, {}, 0},
    };
    for (const DispatchCase& c : cases)
    {
        // Cleared for each row, so that a row is compared with its own lines alone.
        wnd.log.clear();
        const LRESULT result = wnd.SendMessage(c.message, c.wParam, c.lParam);
        EXPECT_EQ(c.log, wnd.log) << c.name;
        EXPECT_EQ(c.result, result) << c.name;
    }
}

TEST_F(MessageMapTest, NoticeFromAChildReachesOnNotifyWithItsAnswer)
{
    // The handler reads idFrom from this record, which gives "notify 300".
    NMHDR header = {child.m_hWnd, static_cast<UINT_PTR>(kNotifier), static_cast<UINT>(NM_CLICK)};
    // The id is the sending window's own: the child's is kChildButton.
    ::SetWindowLongPtrA(child.m_hWnd, GWLP_ID, kNotifier);
    const LRESULT result = wnd.SendMessage(WM_NOTIFY, kNotifier, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ((std::vector<std::string>{"notify 300"}), wnd.log);
    EXPECT_EQ(5, result);
    wnd.log.clear();
    // Same control, but a code without an entry. The map must compare the code as well as the id,
    // so nothing is logged and the answer is 0, not 5.
    header.code = static_cast<UINT>(NM_DBLCLK);
    EXPECT_EQ(0, wnd.SendMessage(WM_NOTIFY, kNotifier, reinterpret_cast<LPARAM>(&header)));
    EXPECT_TRUE(wnd.log.empty());
}

TEST_F(MessageMapTest, ReflectedNoticeIsTakenByTheChildFirst)
{
    // The parent finds the control to reflect to by the handle in lParam. The log must hold the
    // button's line alone, though the parent has an entry for the same id.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(kReflectingButton, BN_CLICKED), reinterpret_cast<LPARAM>(reflecting.m_hWnd));
    EXPECT_EQ((std::vector<std::string>{"button took its own click"}), wnd.log);
}

TEST_F(MessageMapTest, ParentsOwnCtlColorWinsAndTheDefaultAsksTheChild)
{
    const LRESULT own = wnd.SendMessage(WM_CTLCOLORBTN, 0, reinterpret_cast<LPARAM>(reflecting.m_hWnd));
    // The parent's handler ran; its answer is the parent's own brush (it
    // does not ask the child: the child's reflection is CWnd::OnCtlColor's).
    EXPECT_EQ(77, own);
    // The 3 is CTLCOLOR_BTN, derived from WM_CTLCOLORBTN, and 501 is the id of the button whose
    // handle was in lParam.
    EXPECT_EQ((std::vector<std::string>{"ctlcolor 3 501"}), wnd.log);

    // A parent without its own handler lets the child answer.
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, "Plain", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CReflectingButton button;
    std::vector<std::string> log;
    // This parent is a bare CWnd without a log, so the button gets a local one.
    button.log = &log;
    ASSERT_TRUE(button.Create("B", WS_CHILD, CRect(0, 0, 10, 10), &plain, 7));
    // The colour type comes from the message and not from the kind of control: WM_CTLCOLORSTATIC
    // gives 6 (CTLCOLOR_STATIC) even though the sender named here is a button.
    EXPECT_EQ(99, plain.SendMessage(WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(button.m_hWnd)));
    EXPECT_EQ((std::vector<std::string>{"button colour 6"}), log);
    plain.DestroyWindow();
}

TEST_F(MessageMapTest, TimerThroughTheQueue)
{
    // With no callback given, the timer arrives as WM_TIMER and goes through the map.
    wnd.SetTimer(9, 100, nullptr);
    win32ui::testing::AdvanceClock(100);
    EXPECT_EQ((std::vector<std::string>{"timer 9"}), wnd.log);
    wnd.KillTimer(9);
    // Five more periods pass on the test clock, and the log must still hold the single earlier
    // tick.
    win32ui::testing::AdvanceClock(500);
    EXPECT_EQ(1u, wnd.log.size());
}

TEST_F(MessageMapTest, RunTimeClassInformation)
{
    EXPECT_TRUE(reflecting.IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_TRUE(reflecting.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(reflecting.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(wnd.IsKindOf(RUNTIME_CLASS(CButton)));
    // CReflectingButton declares no run-time class of its own, so it reports the one inherited
    // from CButton.
    EXPECT_STREQ("CButton", reflecting.GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CDialog, &wnd));
    // The object comes from the heap and belongs to the test, which deletes it below. No window is
    // created for it.
    CObject* made = RUNTIME_CLASS(CWnd)->CreateObject();
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
    delete made;
    // CDialog supports type checks but not dynamic creation, so CreateObject answers null.
    EXPECT_EQ(nullptr, RUNTIME_CLASS(CDialog)->CreateObject());
}

} // namespace

namespace
{

// A window that offers every command to a handler of its own before its map
// (as a dialog base of the client code does).
class CRoutingWnd : public CBaseWnd
{
public:
    // A null info means the command is to be carried out; otherwise the caller merely asks who
    // would handle it, and nothing may run. Returning TRUE ends the routing, so the inherited
    // entry for 201 is not reached. Everything else goes on to the normal map lookup.
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        if (info == nullptr && code == CN_COMMAND && id == 201)
        {
            Note("routed first");
            return TRUE;
        }
        return CBaseWnd::OnCmdMsg(id, code, extra, info);
    }
};

TEST_F(MessageMapTest, OnCmdMsgSeesCommandsBeforeTheMap)
{
    CRoutingWnd routing;
    ASSERT_TRUE(routing.CreateEx(0, nullptr, "Routing", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    routing.log.clear();
    EXPECT_EQ(1, routing.SendMessage(WM_COMMAND, 201, 0));
    EXPECT_EQ((std::vector<std::string>{"routed first"}), routing.log);
    // Asking who would handle a command finds the map's entry without
    // running it.
    AFX_CMDHANDLERINFO info = {};
    // Uses the fixture's window: 405 is inside its range entry, so the query succeeds and names
    // wnd as the target. 999 has no entry and gives FALSE.
    EXPECT_TRUE(wnd.OnCmdMsg(405, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(&wnd, info.pTarget);
    EXPECT_TRUE(wnd.log.empty());
    EXPECT_FALSE(wnd.OnCmdMsg(999, CN_COMMAND, nullptr, &info));
    routing.DestroyWindow();
}

} // namespace

namespace
{

// Records each handler's arguments as its entry cracked them.
class CCrackingWnd : public CWnd
{
public:
    std::vector<std::string> log;

protected:
    static std::string Pt(CPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    // Other windows are named by control id, so the expected text stays the same from run to run,
    // which a handle would not.
    static std::string Id(CWnd* w) { return w != nullptr ? std::to_string(w->GetDlgCtrlID()) : "none"; }
    afx_msg void OnLButtonDown(UINT flags, CPoint p)
    {
        log.push_back("lbuttondown " + std::to_string(flags) + " " + Pt(p));
    }
    afx_msg void OnMouseMove(UINT flags, CPoint p)
    {
        log.push_back("mousemove " + std::to_string(flags) + " " + Pt(p));
    }
    afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags)
    {
        log.push_back("keydown " + std::to_string(ch) + " " + std::to_string(repeat) + " " + std::to_string(flags));
    }
    afx_msg void OnContextMenu(CWnd* wnd, CPoint p) { log.push_back("contextmenu " + Id(wnd) + " " + Pt(p)); }
    afx_msg void OnShowWindow(BOOL show, UINT status)
    {
        log.push_back("showwindow " + std::to_string(show) + " " + std::to_string(status));
    }
    // Does not pass the command to CWnd. Default handling of SC_CLOSE would close the window in
    // the middle of the table.
    afx_msg void OnSysCommand(UINT id, LPARAM) { log.push_back("syscommand " + std::to_string(id)); }
    afx_msg void OnMove(int x, int y) { log.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    afx_msg void OnSetFocus(CWnd* old) { log.push_back("setfocus " + Id(old)); }
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized)
    {
        log.push_back("activate " + std::to_string(state) + " " + Id(other) + " " + std::to_string(minimized));
    }
    // The delta is signed: -120 is packed as the word 65416 and must come out as -120 again.
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint p)
    {
        log.push_back("wheel " + std::to_string(flags) + " " + std::to_string(delta) + " " + Pt(p));
        return TRUE;
    }
    afx_msg LRESULT OnNcHitTest(CPoint p)
    {
        log.push_back("nchittest " + Pt(p));
        return HTCAPTION;
    }
    afx_msg BOOL OnHelpInfo(HELPINFO* info)
    {
        log.push_back("help " + std::to_string(info->iCtrlId));
        return TRUE;
    }
    // Writes into the sender's own record through the pointer, so the test can read 321 back after
    // the send.
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info)
    {
        log.push_back("minmax");
        info->ptMinTrackSize.x = 321;
    }
    // Logs nothing; its row is checked by the returned value.
    afx_msg UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    DECLARE_MESSAGE_MAP()
};

// These macros take no arguments: each one expects a member with a fixed name and signature, so
// renaming a handler or changing its parameters breaks the entry.
BEGIN_MESSAGE_MAP(CCrackingWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_CONTEXTMENU()
ON_WM_SHOWWINDOW()
ON_WM_SYSCOMMAND()
ON_WM_MOVE()
ON_WM_SETFOCUS()
ON_WM_ACTIVATE()
ON_WM_MOUSEWHEEL()
ON_WM_NCHITTEST()
ON_WM_HELPINFO()
ON_WM_GETMINMAXINFO()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, HandlersGetTheirArgumentsCrackedFromTheMessage)
{
    CCrackingWnd cracking;
    ASSERT_TRUE(cracking.CreateEx(0, nullptr, "Cracking", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    HWND other = child.m_hWnd;
    // This record and minMax travel by address in lParam, so they have to outlive the loop that
    // sends the rows.
    HELPINFO help = {};
    help.cbSize = sizeof help;
    help.iCtrlId = 77;
    MINMAXINFO minMax = {};
    // Points must be sign-extended: -5 is packed as 65531 and has to arrive as -5. Other
    // parameters are split into words: for WM_KEYDOWN the low word 1 is the repeat count and the
    // high word 0x3D is the flags, logged as 61; for WM_ACTIVATE the low word 2 is the state and
    // the high word 1 says minimized.
    const DispatchCase cases[] = {
        {"signed client point", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 7), {"lbuttondown 1 -5,7"}, 0},
        {"mouse move", WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(300, 2), {"mousemove 4 300,2"}, 0},
        {"key with repeat and flags", WM_KEYDOWN, VK_F3, MAKELPARAM(1, 0x3D), {"keydown 114 1 61"}, 0},
        {"context menu from the keyboard",
         WM_CONTEXTMENU,
         reinterpret_cast<WPARAM>(other),
         MAKELPARAM(-1, -1),
         {"contextmenu 500 -1,-1"},
         0},
        {"show", WM_SHOWWINDOW, TRUE, 0, {"showwindow 1 0"}, 0},
        {"system command", WM_SYSCOMMAND, SC_CLOSE, 0, {"syscommand 61536"}, 0},
        {"signed move", WM_MOVE, 0, MAKELPARAM(-10, 20), {"move -10,20"}, 0},
        {"focus from a window", WM_SETFOCUS, reinterpret_cast<WPARAM>(other), 0, {"setfocus 500"}, 0},
        {"activation",
         WM_ACTIVATE,
         MAKEWPARAM(WA_CLICKACTIVE, 1),
         reinterpret_cast<LPARAM>(other),
         {"activate 2 500 1"},
         0},
        {"wheel",
         WM_MOUSEWHEEL,
         MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)),
         MAKELPARAM(3, 4),
         {"wheel 8 -120 3,4"},
         TRUE},
        {"hit test answer", WM_NCHITTEST, 0, MAKELPARAM(15, 16), {"nchittest 15,16"}, HTCAPTION},
        {"help", WM_HELP, 0, reinterpret_cast<LPARAM>(&help), {"help 77"}, TRUE},
        {"min-max record", WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&minMax), {"minmax"}, 0},
        {"dialog code", WM_GETDLGCODE, 0, 0, {}, DLGC_WANTALLKEYS},
    };
    for (const DispatchCase& c : cases)
    {
        cracking.log.clear();
        // The message is sent inside this check, so it has to come before the comparison of the
        // log.
        EXPECT_EQ(c.result, cracking.SendMessage(c.message, c.wParam, c.lParam)) << c.name;
        EXPECT_EQ(c.log, cracking.log) << c.name;
    }
    EXPECT_EQ(321, minMax.ptMinTrackSize.x);
    cracking.DestroyWindow();
}

} // namespace

namespace
{

class ScrollMessageTest : public win32ui::testing::ModelTest
{
};

// A tab control of the class library whose tabs overflow: its arrows (an
// up-down control, no scroll bar) send WM_HSCROLL through its message map,
// and the strip scrolls.
TEST_F(ScrollMessageTest, AnOverflowingTabControlScrollsThroughItsMessageMap)
{
    HWND parent =
        ::CreateWindowExA(0, "STATIC", "parent", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, parent);
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 190, 60), CWnd::FromHandle(parent), 100));
    for (int i = 0; i < 8; ++i)
        tabs.InsertItem(i, "Calendar");
    // The arrows exist only when the tabs do not fit. Eight "Calendar" tabs are meant to overflow
    // the 190 pixel width; if they did not, the assertion below would stop the test.
    HWND arrows = ::FindWindowExA(tabs.m_hWnd, nullptr, UPDOWN_CLASSA, nullptr);
    ASSERT_NE(nullptr, arrows);
    RECT size{};
    ::GetClientRect(arrows, &size);
    // Three quarters across is the middle of the right-hand arrow, the one that scrolls forward.
    win32ui::input::ClickAt(arrows, POINT{size.right * 3 / 4, size.bottom / 2});
    win32ui::testing::PumpMessages();
    RECT second{};
    tabs.GetItemRect(1, &second);
    // Tab 1 now begins at the left edge of the strip, so tab 0 has moved out of view: one click
    // scrolls by one tab.
    EXPECT_EQ(2, second.left);
    tabs.DestroyWindow();
    ::DestroyWindow(parent);
}

} // namespace
