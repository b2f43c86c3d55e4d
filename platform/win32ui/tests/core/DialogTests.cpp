// The dialog manager on templates of our own classes: layout in dialog
// units, tab order, Enter / Esc, the default button, modal runs and their
// owner, malformed templates, GetDlgItemInt.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "win32ui/Input.h"
#include "win32ui/Presenter.h"
#include "win32ui/Resources.h"

using namespace coretest;
using win32ui::testing::PumpMessages;
using win32ui::testing::RunModal;
using win32ui::testing::Step;

namespace
{

constexpr int kName = 100;
constexpr int kCity = 101;
constexpr int kLabel = 102;
constexpr int kNotes = 103;

// WS_VISIBLE is left out: a modal run shows the dialog by itself, while the modeless test has to
// call ShowWindow.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The order of the items is the tab order: name, city, OK, Cancel, notes, with the label passed
// over because it lacks WS_TABSTOP. Style bit 1 makes OK the default button, and 4 makes the notes
// edit multi-line, so that it takes every key. The tab tests and the edited item count in
// MalformedTemplatesFailCleanly depend on this list of six.
std::vector<BYTE> FormTemplate(bool extended, DWORD extraStyle = 0)
{
    TemplateBuilder t(extended);
    t.Dialog(kDialogStyle | extraStyle, 10, 10, 200, 120, "Form");
    t.Item("CoreEdit", 0, kName, "", WS_TABSTOP | WS_GROUP | WS_VISIBLE, 7, 7, 100, 14);
    t.Item("CoreEdit", 0, kCity, "", WS_TABSTOP | WS_VISIBLE, 7, 25, 100, 14);
    t.Item("CoreRecorder", 0, kLabel, "Label", WS_VISIBLE, 7, 43, 100, 8);
    t.Item("CoreButton", 0, IDOK, "OK", WS_TABSTOP | WS_GROUP | WS_VISIBLE | 1, 40, 100, 50, 14);
    t.Item("CoreButton", 0, IDCANCEL, "Cancel", WS_TABSTOP | WS_VISIBLE, 95, 100, 50, 14);
    t.Item("CoreEdit", 0, kNotes, "", WS_TABSTOP | WS_VISIBLE | 4, 110, 7, 80, 40);
    return t.Bytes();
}

// Runs each test on the plain and on the extended layout, the parameter being the extended flag of
// FormTemplate. tpl_ owns the bytes that the dialog calls read through a bare pointer, so it has
// to stay unchanged while a dialog is being created.
class DialogTest : public CoreTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        // The base comes first: it clears the logs and registers the classes that the owner and
        // the template's controls need.
        CoreTest::SetUp();
        tpl_ = FormTemplate(GetParam());
        owner_ = MakeTop("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    }

    // The steps play while DialogBoxIndirectParamA is still running, and its return value, the
    // number given to EndDialog, is handed back.
    INT_PTR Run(std::vector<Step> steps)
    {
        const auto* tpl = reinterpret_cast<LPCDLGTEMPLATEA>(tpl_.data());
        return RunModal([&] { return DialogBoxIndirectParamA(nullptr, tpl, owner_, EndingDialogProc, 0); },
                        std::move(steps));
    }

    std::vector<BYTE> tpl_;
    HWND owner_ = nullptr;
};

Step Focus(int id, const char* why)
{
    // The step runs after this function has returned, so id and why are captured by value.
    return [id, why](HWND dlg) { EXPECT_EQ(GetFocus(), GetDlgItem(dlg, id)) << why; };
}

TEST_P(DialogTest, TabOrderEnterAndTheOwnerDuringTheRun)
{
    HWND owner = owner_;
    // A key pressed in one step is checked in the next, because the dialog's message loop has to
    // handle it in between.
    INT_PTR r = Run({
        [owner](HWND dlg)
        {
            EXPECT_FALSE(IsWindowEnabled(owner)) << "the owner waits while the dialog runs";
            EXPECT_TRUE(IsWindowVisible(dlg));
            EXPECT_EQ(GetWindow(dlg, GW_OWNER), owner);
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kName)) << "WM_INITDIALOG TRUE: the first tab stop";
            // 8-point font: base units 6 x 13, so (7,7,100,14) DLU is
            // (11,11,150,23) px, MulDiv-rounded per coordinate.
            RECT r;
            HWND name = GetDlgItem(dlg, kName);
            GetClientRect(name, &r);
            EXPECT_EQ(r.right, 150);
            EXPECT_EQ(r.bottom, 23);
            POINT p{0, 0};
            MapWindowPoints(name, dlg, &p, 1);
            EXPECT_EQ(p.x, 11);
            EXPECT_EQ(p.y, 11);
            GetClientRect(dlg, &r);
            // The template asks for 200 x 120 units: 200 * 6 / 4 = 300 and 120 * 13 / 8 = 195.
            EXPECT_EQ(r.right, 300);
            EXPECT_EQ(r.bottom, 195);
            win32ui::input::PressKey(dlg, VK_TAB);
        },
        [](HWND dlg)
        {
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kCity));
            win32ui::input::PressKey(dlg, VK_TAB);
        },
        Focus(IDOK, "the label is no tab stop"),
        [](HWND dlg)
        {
            // Two presses in one step: from OK to Cancel, then from Cancel to the notes edit.
            win32ui::input::PressKey(dlg, VK_TAB);
            win32ui::input::PressKey(dlg, VK_TAB);
        },
        Focus(kNotes, "after Cancel"),
        [](HWND dlg) { win32ui::input::PressKey(dlg, VK_TAB); },
        [](HWND dlg)
        {
            HWND notes = GetDlgItem(dlg, kNotes);
            EXPECT_EQ(GetFocus(), notes) << "an edit that wants every key keeps the Tab";
            char text[8];
            GetWindowTextA(notes, text, sizeof text);
            EXPECT_STREQ(text, "\t");
            EXPECT_EQ(GetNextDlgTabItem(dlg, notes, FALSE), GetDlgItem(dlg, kName)) << "the order wraps";
            // Tab cannot leave the notes edit, so the focus is put on the first stop by hand
            // before Shift+Tab is tried.
            SetFocus(GetDlgItem(dlg, kName));
            win32ui::input::PressKey(dlg, VK_TAB, true);
        },
        Focus(kNotes, "Shift+Tab from the first stop goes to the last"),
        [](HWND dlg) { win32ui::input::Type(GetDlgItem(dlg, kCity), "x"); },
        [](HWND dlg) { win32ui::input::PressKey(dlg, VK_RETURN); },
    });
    EXPECT_EQ(r, IDOK);
    // The list holds one entry for the whole run: moving the focus sends no command, and Enter
    // presses OK once.
    EXPECT_EQ(Commands(), std::vector<int>{IDOK});
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_EQ(GetActiveWindow(), owner_) << "the owner is active again";
    // "#32770" is the system's class name for dialogs.
    EXPECT_EQ(FindWindowA("#32770", "Form"), nullptr) << "the dialog is gone";
}

TEST_P(DialogTest, EscapeCancelsAndAMultiLineEditKeepsEnter)
{
    EXPECT_EQ(Run({win32ui::testing::PressKey(VK_ESCAPE)}), IDCANCEL);
    // The Esc run has just recorded IDCANCEL, and the next run checks that Enter in the notes edit
    // adds no command.
    Commands().clear();
    // WM_NEXTDLGCTL with TRUE takes wParam as the window to focus; with FALSE it would be a
    // direction.
    INT_PTR r = Run({
        [](HWND dlg) { SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, kNotes)), TRUE); },
        [](HWND dlg)
        {
            EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kNotes));
            win32ui::input::PressKey(dlg, VK_RETURN);
        },
        [](HWND dlg)
        {
            char text[16];
            GetDlgItemTextA(dlg, kNotes, text, sizeof text);
            EXPECT_STREQ(text, "\r") << "DLGC_WANTALLKEYS: the edit got the Enter";
            EXPECT_TRUE(Commands().empty());
        },
        win32ui::testing::EndWith(42),
    });
    // 42 is neither IDOK nor IDCANCEL, so it can only come from the last step and not from the
    // Enter.
    EXPECT_EQ(r, 42);
}

TEST_P(DialogTest, EnterGoesToTheDefaultOrTheFocusedButton)
{
    INT_PTR r = Run({
        [](HWND dlg)
        {
            EXPECT_EQ(LOWORD(SendMessageA(dlg, DM_GETDEFID, 0, 0)), IDOK) << "the template's default button";
            EXPECT_EQ(HIWORD(SendMessageA(dlg, DM_GETDEFID, 0, 0)), DC_HASDEFID);
            SendMessageA(dlg, DM_SETDEFID, IDCANCEL, 0);
            // Changing the default id also restyles both buttons: ButtonProc gets BM_SETSTYLE and
            // writes the new type into the low style bits, 1 for Cancel and 0 for OK.
            EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg, IDCANCEL), GWL_STYLE) & 0xF, 1) << "it looks default now";
            EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg, IDOK), GWL_STYLE) & 0xF, 0);
            // The focus is still in the name edit, so Enter goes to the default button, which is
            // Cancel by now.
            win32ui::input::PressKey(dlg, VK_RETURN);
        },
    });
    EXPECT_EQ(r, IDCANCEL);
    Commands().clear();
    // This is a fresh dialog from the same template, so OK is its default again. Here Cancel takes
    // over merely by receiving the focus, without DM_SETDEFID.
    r = Run({
        [](HWND dlg) { SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dlg, IDCANCEL)), TRUE); },
        [](HWND dlg)
        {
            EXPECT_EQ(GetWindowLongA(GetDlgItem(dlg, IDCANCEL), GWL_STYLE) & 0xF, 1)
                << "a focused push button looks default";
            win32ui::input::PressKey(dlg, VK_RETURN);
        },
    });
    EXPECT_EQ(r, IDCANCEL);
}

TEST_P(DialogTest, CloseBecomesCancelAndAScriptThatRunsOutEndsTheDialog)
{
    // EndingDialogProc returns FALSE for WM_CLOSE, so the dialog manager's own handling turns it
    // into an IDCANCEL command.
    EXPECT_EQ(Run({[](HWND dlg) { PostMessageA(dlg, WM_CLOSE, 0, 0); }}), IDCANCEL);
    INT_PTR r = 0;
    // An empty script is a test failure by design, and the macro passes only if that failure is
    // reported with this text. It takes a statement and yields no value, so r is assigned inside
    // it.
    EXPECT_NONFATAL_FAILURE(r = Run({}), "The modal script ran out");
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

TEST_P(DialogTest, ModelessDialogGetsTabThroughThePump)
{
    const auto* tpl = reinterpret_cast<LPCDLGTEMPLATEA>(tpl_.data());
    HWND dlg = CreateDialogIndirectParamA(nullptr, tpl, owner_, EndingDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner_)) << "a modeless dialog leaves its owner alone";
    EXPECT_FALSE(IsWindowVisible(dlg)) << "no WS_VISIBLE in the template";
    ShowWindow(dlg, SW_SHOW);
    // Showing the dialog activates it, and that puts the focus on the first tab stop.
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kName));
    win32ui::input::PressKey(dlg, VK_TAB);
    // No modal loop is running here, so the Tab takes effect once PumpMessages has passed it to
    // the dialog manager.
    PumpMessages();
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kCity));
    // Deactivation keeps the focus for when the dialog comes back.
    SetActiveWindow(owner_);
    EXPECT_EQ(GetFocus(), owner_);
    SetActiveWindow(dlg);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, kCity));
    DestroyWindow(dlg);
}

// Registers each DialogTest twice; the lambda ends the test names in Plain for false and Extended
// for true.
INSTANTIATE_TEST_SUITE_P(Layouts, DialogTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Extended" : "Plain"; });

class DialogManagerTest : public CoreTest
{
};

TEST_F(DialogManagerTest, CenteredDialogAndDialogResultOfNotify)
{
    TemplateBuilder t(true);
    t.Dialog(kDialogStyle | DS_CENTER, 0, 0, 100, 50, "Centered");
    auto bytes = t.Bytes();
    HWND dlg = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                          EndingDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    RECT r;
    GetWindowRect(dlg, &r);
    // Centred in the work area, above the task bar.
    EXPECT_EQ(r.left, (1920 - (r.right - r.left)) / 2);
    // The work area is 1920 x 1040, so the vertical centre is taken from 1040.
    EXPECT_EQ(r.top, (1040 - (r.bottom - r.top)) / 2);
    RECT dlu{0, 0, 4, 8};
    // 4 horizontal and 8 vertical units make exactly one base unit each way, so the result is the
    // font's base units, 6 and 13.
    ASSERT_TRUE(MapDialogRect(dlg, &dlu));
    EXPECT_EQ(dlu.right, 6);
    EXPECT_EQ(dlu.bottom, 13);
    // A dialog procedure answers WM_NOTIFY through DWLP_MSGRESULT.
    SetWindowLongPtrA(dlg, DWLP_DLGPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND d, UINT msg, WPARAM, LPARAM) -> INT_PTR
                                                 {
                                                     if (msg != WM_NOTIFY)
                                                         return FALSE;
                                                     // TRUE merely says that the message was handled;
                                                     // what SendMessageA returns is the value stored
                                                     // here.
                                                     SetWindowLongPtrA(d, DWLP_MSGRESULT, 1234);
                                                     return TRUE;
                                                 }));
    NMHDR nm{};
    EXPECT_EQ(SendMessageA(dlg, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm)), 1234);
    EXPECT_TRUE(win32ui::IsDialogWindow(dlg));
    DestroyWindow(dlg);
}

TEST_F(DialogManagerTest, ControlThatCannotBeMadeFailsTheDialogUnlessNoFailCreate)
{
    HWND owner = MakeTop("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The first pass is the strict case, the second adds DS_NOFAILCREATE; the template is
    // otherwise the same.
    for (DWORD extra : {0ul, static_cast<unsigned long>(DS_NOFAILCREATE)})
    {
        TemplateBuilder t;
        t.Dialog(kDialogStyle | extra, 0, 0, 100, 50, "Missing");
        t.Item("NoSuchControlClass", 0, 5, "", WS_VISIBLE, 0, 0, 10, 10);
        t.Item("CoreButton", 0, IDOK, "OK", WS_VISIBLE | WS_TABSTOP, 0, 20, 10, 10);
        auto bytes = t.Bytes();
        const auto* tpl = reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data());
        // In the strict case the unregistered class makes creation fail with -1 before any modal
        // loop starts, so no script is needed. With DS_NOFAILCREATE the missing control is
        // skipped, and Enter still reaches OK.
        if (extra == 0)
        {
            EXPECT_EQ(DialogBoxIndirectParamA(nullptr, tpl, owner, EndingDialogProc, 0), -1);
            EXPECT_TRUE(IsWindowEnabled(owner)) << "a dialog that failed gives its owner back";
            EXPECT_EQ(FindWindowA("#32770", "Missing"), nullptr);
        }
        else
            EXPECT_EQ(RunModal([&] { return DialogBoxIndirectParamA(nullptr, tpl, owner, EndingDialogProc, 0); },
                               {win32ui::testing::PressKey(VK_RETURN)}),
                      IDOK);
    }
}

// Templates cut short or garbled, served from a resource so their size is
// known: each makes creation fail cleanly, and reading stays inside the
// bytes given (the address sanitizer watches each copy's exact bounds).
TEST_F(DialogManagerTest, MalformedTemplatesFailCleanly)
{
    const std::vector<BYTE> good = FormTemplate(false);
    const std::vector<BYTE> goodEx = FormTemplate(true);
    struct Case
    {
        const char* name;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases;
    // The plain header has 18 fixed bytes, so 17 stops one short. 20 ends after the menu word, 30
    // lacks the terminator of "Form", which ends at 32, half the size ends among the items, and
    // size - 3 cuts into the last item's closing words.
    for (std::size_t n : {std::size_t{0}, std::size_t{3}, std::size_t{17}, std::size_t{20}, std::size_t{30},
                          good.size() / 2, good.size() - 3})
        cases.push_back({"plain cut", std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(n))});
    // The extended header has 26 fixed bytes, so 25 is one short. 40 ends right after the title,
    // where the font fields should follow, and size - 2 loses the last item's creation data
    // length.
    for (std::size_t n : {std::size_t{25}, std::size_t{40}, goodEx.size() - 2})
        cases.push_back({"extended cut", std::vector<BYTE>(goodEx.begin(), goodEx.begin() + static_cast<long>(n))});
    {
        // The title runs to the end without its terminator.
        std::vector<BYTE> b(good.begin(), good.begin() + 22);
        // The 22 bytes kept are 18 fixed ones, the menu word and the class word, so the title
        // starts here: a single 16-bit 'T' and then the end.
        b.push_back('T');
        b.push_back(0);
        cases.push_back({"unterminated title", b});
    }
    {
        TemplateBuilder t;
        t.Dialog(kDialogStyle, 0, 0, 10, 10, "Bad class");
        // The predefined control classes are 0x0080 to 0x0085, so 0x0099 names none of them.
        t.Item(nullptr, 0x0099, 1, "", WS_VISIBLE, 0, 0, 1, 1);
        cases.push_back({"unknown predefined class", t.Bytes()});
    }
    {
        TemplateBuilder t;
        t.Dialog(kDialogStyle, 0, 0, 10, 10, "No class");
        // With ordinal 0 the class is written as text, here a lone terminator.
        t.Item("", 0, 1, "", WS_VISIBLE, 0, 0, 1, 1);
        cases.push_back({"control without a class", t.Bytes()});
    }
    {
        // More controls promised than there are.
        std::vector<BYTE> b = good;
        // Byte 8, after the two DWORDs of styles, is the low byte of the item count: 6 becomes 40,
        // and reading runs out after the sixth control.
        b[8] = 40;
        cases.push_back({"count too high", b});
    }
    {
        // Creation data longer than what is left.
        TemplateBuilder t;
        t.Dialog(kDialogStyle, 0, 0, 10, 10, "Data");
        t.Item("CoreButton", 0, 1, "x", WS_VISIBLE, 0, 0, 1, 1);
        std::vector<BYTE> b = t.Bytes();
        // The last word is the creation data length. Its low byte now claims 0x40, or 64 bytes,
        // and none follow.
        b[b.size() - 2] = 0x40;
        cases.push_back({"creation data past the end", b});
    }
    std::vector<win32ui::resources::Row> rows;
    // The rows point into the byte vectors owned by cases, so cases must not change while the
    // table is in use. The extra slot is for the empty row that closes the list.
    rows.reserve(cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        win32ui::resources::Row r;
        r.kind = win32ui::resources::Kind::Data;
        r.id = static_cast<long>(700 + i);
        r.type = RT_DIALOG;
        // data() of an empty vector may or may not be null, so the zero-length case passes null
        // explicitly.
        r.bytes = cases[i].bytes.empty() ? nullptr : cases[i].bytes.data();
        r.size = cases[i].bytes.size();
        rows.push_back(r);
    }
    rows.push_back(win32ui::resources::Row{});
    win32ui::resources::Table table(rows.data(), rows.size(), rows.data());
    HWND owner = MakeTop("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(std::string(cases[i].name) + " (" + std::to_string(cases[i].bytes.size()) + " bytes)");
        const LPCSTR id = MAKEINTRESOURCEA(700 + i);
        // The same address was the table's last constructor argument; here it leads to the module
        // handle under which the rows are looked up.
        HMODULE self = win32ui::ModuleOf(rows.data());
        HRSRC found = FindResourceA(self, id, RT_DIALOG);
        if (cases[i].bytes.empty())
        {
            // An empty resource may be missing altogether or be found with size 0; both are
            // accepted.
            EXPECT_EQ(found == nullptr || SizeofResource(self, found) == 0, true);
        }
        EXPECT_EQ(CreateDialogParamA(self, id, owner, EndingDialogProc, 0), nullptr);
        // The modal call reports failure as -1 where the modeless one returns null. It is also the
        // one that disables the owner, so the owner's state is checked after it.
        EXPECT_EQ(DialogBoxParamA(self, id, owner, EndingDialogProc, 0), -1);
        EXPECT_TRUE(IsWindowEnabled(owner));
        EXPECT_EQ(GetWindow(owner, GW_ENABLEDPOPUP), nullptr);
    }
    // The same bytes whole make a dialog.
    HWND dlg =
        CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(good.data()), owner, EndingDialogProc, 0);
    EXPECT_NE(dlg, nullptr);
}

TEST_F(DialogManagerTest, GetDlgItemIntParsesAsAtHome)
{
    TemplateBuilder t;
    t.Dialog(kDialogStyle, 0, 0, 100, 50, "Numbers");
    t.Item("CoreEdit", 0, 5, "", WS_VISIBLE, 0, 0, 50, 10);
    auto bytes = t.Bytes();
    HWND dlg = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                          EndingDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    struct Case
    {
        const char* text;
        BOOL isSigned;
        BOOL ok;
        UINT value;
    };
    // Blanks around the number are accepted; a plus sign, inner blanks, trailing letters and a
    // minus in unsigned mode are not. The long rows stand at the limits: 2147483647 and
    // -2147483648 signed, 4294967295 unsigned, with one step beyond each giving 0 and FALSE.
    const Case cases[] = {
        {"123", TRUE, TRUE, 123},
        {"   42", TRUE, TRUE, 42},
        {"42   ", FALSE, TRUE, 42},
        {"007", FALSE, TRUE, 7},
        {"0", TRUE, TRUE, 0},
        {"-17", TRUE, TRUE, static_cast<UINT>(-17)},
        {"-17", FALSE, FALSE, 0},
        {"+5", TRUE, FALSE, 0},
        {"12abc", TRUE, FALSE, 0},
        {"1 2", TRUE, FALSE, 0},
        {"", TRUE, FALSE, 0},
        {"   ", FALSE, FALSE, 0},
        {"-", TRUE, FALSE, 0},
        {"2147483647", TRUE, TRUE, 2147483647u},
        {"2147483648", TRUE, FALSE, 0},
        {"-2147483648", TRUE, TRUE, 0x80000000u},
        {"-2147483649", TRUE, FALSE, 0},
        {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0},
        {"99999999999999999999", FALSE, FALSE, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.text + "\" " + (c.isSigned ? "signed" : "unsigned"));
        SetDlgItemTextA(dlg, 5, c.text);
        // 2 is neither TRUE nor FALSE, so the comparison also proves that the call wrote the flag.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(dlg, 5, &ok, c.isSigned), c.value);
        EXPECT_EQ(ok, c.ok);
    }
    BOOL ok = TRUE;
    // There is no control 999; ok starts as TRUE so that its change to FALSE can be seen.
    EXPECT_EQ(GetDlgItemInt(dlg, 999, &ok, TRUE), 0u);
    EXPECT_FALSE(ok);
    char text[32];
    // The last argument decides how the 32 bits are printed: the UINT made from -5 comes out as
    // "-5" when signed, while 4294967295 below stays positive when unsigned.
    SetDlgItemInt(dlg, 5, static_cast<UINT>(-5), TRUE);
    GetDlgItemTextA(dlg, 5, text, sizeof text);
    EXPECT_STREQ(text, "-5");
    SetDlgItemInt(dlg, 5, 4294967295u, FALSE);
    GetDlgItemTextA(dlg, 5, text, sizeof text);
    EXPECT_STREQ(text, "4294967295");
    EXPECT_EQ(SendDlgItemMessageA(dlg, 5, WM_GETTEXTLENGTH, 0, 0), 10);
    DestroyWindow(dlg);
}

TEST_F(DialogManagerTest, ArrowsMoveWithinAGroupAndRadioChecksGoThroughBmSetCheck)
{
    TemplateBuilder t;
    t.Dialog(kDialogStyle, 0, 0, 100, 80, "Groups");
    // WS_GROUP opens a group that lasts until the next item carrying it, so a, b and c belong
    // together and d starts another.
    t.Item("CoreButton", 0, 10, "a", WS_VISIBLE | WS_TABSTOP | WS_GROUP, 0, 0, 10, 10);
    t.Item("CoreButton", 0, 11, "b", WS_VISIBLE, 0, 10, 10, 10);
    t.Item("CoreButton", 0, 12, "c", WS_VISIBLE, 0, 20, 10, 10);
    t.Item("CoreButton", 0, 20, "d", WS_VISIBLE | WS_TABSTOP | WS_GROUP, 0, 30, 10, 10);
    auto bytes = t.Bytes();
    HWND dlg = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                          EndingDialogProc, 0);
    ASSERT_NE(dlg, nullptr);
    HWND a = GetDlgItem(dlg, 10), b = GetDlgItem(dlg, 11), c = GetDlgItem(dlg, 12);
    EXPECT_EQ(GetNextDlgGroupItem(dlg, a, FALSE), b);
    EXPECT_EQ(GetNextDlgGroupItem(dlg, c, FALSE), a) << "wraps within the group";
    EXPECT_EQ(GetNextDlgGroupItem(dlg, a, TRUE), c);
    // b and c have no WS_TABSTOP: Tab goes from a straight to d, and only the arrows reach them.
    EXPECT_EQ(GetNextDlgTabItem(dlg, a, FALSE), GetDlgItem(dlg, 20));
    ShowWindow(dlg, SW_SHOW);
    SetFocus(a);
    win32ui::input::PressKey(dlg, VK_DOWN);
    PumpMessages();
    EXPECT_EQ(GetFocus(), b);
    EnableWindow(c, FALSE);
    // With c disabled, the step after b wraps round to a.
    EXPECT_EQ(GetNextDlgGroupItem(dlg, b, FALSE), a) << "a disabled control is passed by";
    // The check calls go to the buttons as BM_SETCHECK / BM_GETCHECK.
    EXPECT_TRUE(CheckRadioButton(dlg, 10, 12, 11));
    // Of the range 10 to 12, just 11 is checked and the others are cleared. ButtonProc keeps each
    // state in its "check" property, which is read back here.
    EXPECT_EQ(IsDlgButtonChecked(dlg, 11), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 10), 0u);
    EXPECT_TRUE(CheckDlgButton(dlg, 10, 1));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 10), 1u);
    // No control has the id 99, so the call fails.
    EXPECT_FALSE(CheckDlgButton(dlg, 99, 1));
    DestroyWindow(dlg);
}

} // namespace
