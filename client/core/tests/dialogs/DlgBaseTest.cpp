// The dialog base: windows from templates, the dispatcher, the modal run,
// the Escape question, the control helpers and the picker's list notices and
// lock.
#include "DlgTestSupport.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/dialogs/DlgSelect.h"

#include <win32ui/Input.h>

#include "rowvane.h"

#include <clocale>
#include <cmath>
#include <functional>

using namespace dlg_test;
using win32ui::testing::ClickControl;
using win32ui::testing::EndWith;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::PressKey;
using win32ui::testing::PumpMessages;
using win32ui::testing::RunModal;

namespace
{

// A dialog that shows what the base handed its handlers.
class ProbeDlg : public CDlg
{
public:
    using CDlg::CDlg;
    using CDlg::GetDlgItemCheck;
    using CDlg::GetDlgItemDouble;
    using CDlg::GetDlgItemFloat;
    using CDlg::GetDlgItemInt;
    using CDlg::IsDlgButtonChecked;
    using CDlg::OnCancelByEsc;
    using CDlg::SendDlgItemMessageA;
    using CDlg::SetDlgItemFloat;
    using CDlg::SetDlgItemInt;
    using CDlg::SetDlgItemTextA;
    // The text readers by id (one overload of the name is the base's own).
    UINT ReadText(int id, char* buffer, int size) { return GetDlgItemTextA(id, buffer, size); }
    UINT ReadText(int id, std::string* text) { return GetDlgItemTextA(id, text); }
    std::string ReadText(int id) { return GetDlgItemTextA(id); }

    // What the tests ask about is recorded before the base runs, because the base may end the
    // dialog for OK or Cancel. A nested modal run started from the callback also happens here,
    // ahead of the base's own handling.
    int OnCommand(unsigned id, HWND control, unsigned code) override
    {
        MSG queued{};
        // PM_NOREMOVE and the one-message filter make this a mere look into the queue. The
        // WM_NEXTDLGCTL stays queued, so the focus change is still carried out when the test pumps
        // messages.
        focusMovePosted = PeekMessageA(&queued, m_hWnd, WM_NEXTDLGCTL, WM_NEXTDLGCTL, PM_NOREMOVE) != 0;
        lastCommand = id;
        if (onCommand)
            onCommand(id);
        return CDlg::OnCommand(id, control, code);
    }
    // With escapeAsks set, Cancel goes through the save question for a table called NEWS, and the
    // answer decides how the dialog ends. Without it, the base's plain Cancel applies.
    int OnCancel() override
    {
        if (escapeAsks)
            return OnCancelByEsc("NEWS");
        return CDlg::OnCancel();
    }
    int OnOK() override
    {
        // Set before the base's OnOK, which may destroy the window, so the flag holds however the
        // dialog ends.
        okRan = true;
        return CDlg::OnOK();
    }
    // The flag is raised here and never lowered. A test that wants to see a refresh caused by its
    // own command has to clear it first.
    void EnableControls() override { enabledRefreshed = true; }
    void VKOnRowAdd(int listId) override { keys.push_back({VK_INSERT, listId}); }
    void VKOnRowDelete(int listId) override { keys.push_back({VK_DELETE, listId}); }

    // Overwritten by every command, so it describes the latest one alone and needs no reset
    // between two steps.
    bool focusMovePosted = false;
    unsigned lastCommand = 0;
    bool escapeAsks = false;
    bool okRan = false;
    bool enabledRefreshed = false;
    // Pairs of virtual key and list id, in the order the handlers were called.
    std::vector<std::pair<int, int>> keys;
    std::function<void(unsigned)> onCommand;
};

class DlgBase : public DialogTest
{
};

} // namespace

// ------------------------------------------------------- windows, dispatch

TEST_F(DlgBase, AClickMovesTheFocusBeforeTheHandlerAndAnEditChangeDoesNot)
{
    ProbeDlg dialog(IDD_BASE, &info);
    // The second argument decides whether the window is shown: 1 makes it visible at once, 0
    // leaves it hidden.
    HWND window = dialog.CreateDlg(nullptr, 1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dialog.GetHwnd(), window);
    EXPECT_TRUE(IsWindowVisible(window));

    HWND other = GetDlgItem(window, IDC_OTHER);
    HWND edit = GetDlgItem(window, IDC_TEXT);
    // The focus starts on the edit, so finding it on the other control later proves that the click
    // moved it.
    SetFocus(edit);
    win32ui::input::Click(other);
    PumpMessages();
    EXPECT_EQ(dialog.lastCommand, static_cast<unsigned>(IDC_OTHER));
    EXPECT_TRUE(dialog.focusMovePosted) << "posted before OnCommand ran";
    EXPECT_EQ(GetFocus(), other);

    // Cleared so that the id seen next can only come from the typing below.
    dialog.lastCommand = 0;
    win32ui::input::Type(edit, "x");
    PumpMessages();
    EXPECT_EQ(dialog.lastCommand, static_cast<unsigned>(IDC_TEXT)) << "the edit's change notice";
    EXPECT_FALSE(dialog.focusMovePosted);
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(DlgBase, OkWithoutAnOkControlKeepsTheDialogAndOtherIdsRefreshTheControls)
{
    ProbeDlg dialog(IDD_BARE, &info);
    HWND window = dialog.CreateDlg(nullptr, 1);
    ASSERT_NE(window, nullptr);
    // Cleared after creation, so only the two commands sent below can raise it.
    dialog.enabledRefreshed = false;
    EXPECT_EQ(SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0), 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(dialog.enabledRefreshed) << "id 1 is OnOK's, not a refresh";
    // The command is sent straight to the dialog with no control handle, so the id alone takes it
    // down the path that refreshes the controls.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(4711, BN_CLICKED), 0);
    EXPECT_TRUE(dialog.enabledRefreshed);
    // Called directly on a template without a Cancel control, it returns 0 and the window stays.
    // The system close ends the same template with IDCANCEL, so the two paths differ.
    EXPECT_EQ(dialog.OnCancel(), 0) << "no control 2 either";
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(DlgBase, AModelessDialogEndsByDestroyingItsWindow)
{
    ProbeDlg dialog(IDD_BASE, &info);
    HWND window = dialog.CreateDlg(nullptr, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window)) << "made hidden when asked";
    // The message carries the button's handle, as a real click does. SendMessageA returns after
    // the handler has finished, so the window is already gone at the checks below.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
    EXPECT_TRUE(dialog.okRan);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dialog.GetHwnd(), nullptr);
    EXPECT_EQ(dialog.DestroyWindow(), 0) << "nothing left to destroy";
}

TEST_F(DlgBase, TheDestructorClosesAWindowStillOpen)
{
    // Declared outside the block so that the handle can still be tested once the dialog object is
    // destroyed.
    HWND window = nullptr;
    {
        ProbeDlg dialog(IDD_BASE, &info);
        window = dialog.CreateDlg(nullptr, 1);
        ASSERT_NE(window, nullptr);
    }
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(DlgBase, AMissingTemplateMakesNoWindow)
{
    ProbeDlg dialog(63999, &info);
    EXPECT_EQ(dialog.CreateDlg(nullptr, 1), nullptr);
    // A failed modal run reports -1, the value the Windows dialog calls use for failure, and must
    // not leave the dialog behind as the current one.
    EXPECT_EQ(dialog.DoModal(nullptr), -1);
    EXPECT_EQ(CDlg::CurrModalDlg(), nullptr);
    EXPECT_EQ(dialog.GetID(), 63999u);
}

TEST_F(DlgBase, TheSystemCloseEndsWithCancel)
{
    ProbeDlg dialog(IDD_BARE, &info);
    // DoModal blocks, so the close request comes from a step that runs while the dialog is up. It
    // is posted, which lets the step return before the modal loop handles it.
    const INT_PTR result = RunModal([&] { return dialog.DoModal(nullptr); },
                                    {[](HWND modal) { PostMessageA(modal, WM_SYSCOMMAND, SC_CLOSE, 0); }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.GetHwnd(), nullptr);
}

TEST_F(DlgBase, AfterANestedModalRunNoDialogIsCurrent)
{
    ProbeDlg outer(IDD_BASE, &info);
    ProbeDlg inner(IDD_BARE, &info);
    CDlg* currentInside = nullptr;
    // Starts with a non-null pointer, so the null expected at the end proves that the handler ran
    // and stored it.
    CDlg* currentAfter = &outer;
    INT_PTR innerResult = 0;
    outer.onCommand = [&](unsigned id)
    {
        if (id != static_cast<unsigned>(IDC_OTHER))
            return;
        // This blocks inside the outer dialog's OnCommand. The outer handler continues only when
        // the inner dialog has ended, and the current dialog is read at that moment.
        innerResult = inner.DoModal(outer.GetHwnd());
        currentAfter = CDlg::CurrModalDlg();
    };
    CDlg* currentOuter = nullptr;
    // The steps run in order: read the current dialog while the outer one is up, click the control
    // whose handler opens the inner one, end the inner one with 5, then end the outer one with
    // IDCANCEL.
    const INT_PTR result = RunModal([&] { return outer.DoModal(nullptr); },
                                    {[&](HWND) { currentOuter = CDlg::CurrModalDlg(); }, ClickControl(IDC_OTHER),
                                     [&](HWND modal)
                                     {
                                         currentInside = CDlg::CurrModalDlg();
                                         EndDialog(modal, 5);
                                     },
                                     EndWith(IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(innerResult, 5);
    EXPECT_EQ(currentOuter, &outer);
    EXPECT_EQ(currentInside, &inner);
    // The outer dialog is not put back as the current one when the inner run ends. Code that asks
    // for the current modal dialog after a nested run must therefore expect null even though a
    // modal dialog is still open.
    EXPECT_EQ(currentAfter, nullptr) << "while the outer dialog still runs";
    EXPECT_EQ(CDlg::CurrModalDlg(), nullptr);
}

// ------------------------------------------------------------ Escape key

struct EscapeCase
{
    // The button id the message box returns when the question is asked.
    int answer;
    INT_PTR result; // the dialog's end; 0: still open after the question
    bool okRan;
};

class DlgEscape : public DialogTest, public ::testing::WithParamInterface<EscapeCase>
{
};

TEST_P(DlgEscape, TheQuestionDecides)
{
    const EscapeCase& c = GetParam();
    ProbeDlg dialog(IDD_BASE, &info);
    dialog.escapeAsks = true;
    // Set up before the run, because the question appears inside the blocking DoModal. The
    // expected title and text are given here too.
    ExpectMessageBox(c.answer, "Attention!", "Save changes in table \"NEWS\"?");
    bool openAfter = false;
    std::vector<win32ui::testing::Step> steps{PressKey(VK_ESCAPE)};
    // Only the Cancel answer leaves the dialog open, and then something else has to end the modal
    // run. The extra step notes that the window is still visible and ends it with 77, a value none
    // of the answers produces.
    if (c.result == 0)
        steps.push_back(
            [&](HWND modal)
            {
                openAfter = IsWindowVisible(modal) != 0;
                EndDialog(modal, 77);
            });
    const INT_PTR result = RunModal([&] { return dialog.DoModal(nullptr); }, steps);
    EXPECT_EQ(result, c.result == 0 ? 77 : c.result);
    EXPECT_EQ(openAfter, c.result == 0);
    EXPECT_EQ(dialog.okRan, c.okRan);
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    // The masks pick the button set and the icon out of the type, so further flags in the same
    // value do not matter to the checks.
    EXPECT_EQ(log[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
}

// Yes runs OnOK and ends with IDOK. No ends with IDCANCEL and never reaches OnOK. Cancel returns
// to the dialog, so its result of 0 makes the test add the closing step.
INSTANTIATE_TEST_SUITE_P(Answers, DlgEscape,
                         ::testing::Values(EscapeCase{IDYES, IDOK, true}, EscapeCase{IDNO, IDCANCEL, false},
                                           EscapeCase{IDCANCEL, 0, false}));

TEST_F(DlgBase, TheTableNameIsCutInTheQuestion)
{
    ProbeDlg dialog(IDD_BASE, &info);
    ASSERT_NE(dialog.CreateDlg(nullptr, 1), nullptr);
    ExpectMessageBox(IDCANCEL);
    // The Cancel answer comes back as 1. The name is 600 characters long so that it exceeds the
    // limit checked below.
    EXPECT_EQ(dialog.OnCancelByEsc(std::string(600, 'T')), 1);
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    // Of the 600 characters 511 remain, followed directly by the closing quote, so the cut falls
    // on the name and the rest of the question survives. The next search makes sure that no 512th
    // character slipped in.
    EXPECT_NE(log[0].text.find(std::string(511, 'T') + "\""), std::string::npos);
    EXPECT_EQ(log[0].text.find(std::string(512, 'T')), std::string::npos);
}

// ------------------------------------------------------------ numbers

struct NumberCase
{
    const char* text;
    // When false, the readers must fail and store 0, and the value field is not looked at.
    bool ok;
    double value;
};

class DlgNumbers : public DialogTest, public ::testing::WithParamInterface<NumberCase>
{
};

TEST_P(DlgNumbers, TextsReadAsNumbersWithEitherSeparator)
{
    const NumberCase& c = GetParam();
    ProbeDlg dialog(IDD_BASE, &info);
    ASSERT_NE(dialog.CreateDlg(nullptr, 1), nullptr);
    dialog.SetDlgItemTextA(IDC_NUMBER, c.text);
    // 99 is neither an expected number nor 0, so the checks show that the reader writes its result
    // on failure as well.
    double number = 99;
    EXPECT_EQ(dialog.GetDlgItemDouble(IDC_NUMBER, &number), c.ok) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(number, c.ok ? c.value : 0.0);
    float single = 99;
    EXPECT_EQ(dialog.GetDlgItemFloat(IDC_NUMBER, &single), c.ok);
    EXPECT_FLOAT_EQ(single, c.ok ? static_cast<float>(c.value) : 0.0f);
}

// The blanks around " 1,5 " are skipped and the comma counts as the decimal point, giving 1.5;
// "-3,5e2" is -3.5 times 100, so -350. Anything left over after the number spoils the whole text,
// as in "1,5,5", "1.5," and "1,5x". Empty and blank texts are failures, not a valid zero.
INSTANTIATE_TEST_SUITE_P(Texts, DlgNumbers,
                         ::testing::Values(NumberCase{" 1,5 ", true, 1.5}, NumberCase{"1,5,5", false, 0},
                                           NumberCase{"", false, 0}, NumberCase{"   ", false, 0},
                                           NumberCase{"2.25", true, 2.25}, NumberCase{"-3,5e2", true, -350},
                                           NumberCase{"1.5,", false, 0}, NumberCase{"1,5x", false, 0},
                                           NumberCase{"abc", false, 0}));

namespace
{
// The C runtime's numbers in another locale for the time of a test.
class NumericLocale
{
public:
    // Passing a null name only asks for the current setting. The answer is copied into a string
    // because a later setlocale call may overwrite the runtime's buffer.
    explicit NumericLocale(const char* name) : m_saved(std::setlocale(LC_NUMERIC, nullptr))
    {
        // A null result means the system does not have that locale and the setting is unchanged.
        // Set() reports this so that the caller can skip the case.
        m_set = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    // Puts the earlier setting back at the end of the scope, so the locale does not leak into the
    // next loop pass or into other tests.
    ~NumericLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
    bool Set() const { return m_set; }

private:
    std::string m_saved;
    bool m_set = false;
};
} // namespace

TEST_F(DlgBase, NumbersAreReadAndWrittenWithAFullStopWhateverTheRuntimeLocale)
{
    ProbeDlg dialog(IDD_BASE, &info);
    ASSERT_NE(dialog.CreateDlg(nullptr, 1), nullptr);
    // A null destination is answered with false by both readers.
    EXPECT_FALSE(dialog.GetDlgItemDouble(IDC_NUMBER, nullptr));
    EXPECT_FALSE(dialog.GetDlgItemFloat(IDC_NUMBER, nullptr));
    double missing = 4;
    // No control has this id: the reader fails and replaces the 4 with 0, as it does for a text
    // that is not a number.
    EXPECT_FALSE(dialog.GetDlgItemDouble(4711, &missing));
    EXPECT_EQ(missing, 0);

    // A locale whose decimal point is the comma changes nothing.
    for (const char* locale : {"C", "ru_RU.utf8"})
    {
        NumericLocale numbers(locale);
        // On a system without the Russian locale that pass is skipped, not failed, and only the
        // plain C locale is checked there. The continue still runs the destructor of the locale
        // object.
        if (!numbers.Set())
            continue;
        // The texts have at most six significant digits, as %g would give: 1234567 turns into
        // 1.23457e+06 and two thirds into 0.666667. Writing a number and reading it back can
        // therefore lose precision.
        const struct
        {
            double value;
            const char* text;
        } written[] = {{1.5, "1.5"}, {-0.25, "-0.25"}, {1234567.0, "1.23457e+06"}, {2.0 / 3.0, "0.666667"}};
        for (const auto& w : written)
        {
            dialog.SetDlgItemFloat(IDC_NUMBER, w.value);
            EXPECT_EQ(Text(GetDlgItem(dialog.GetHwnd(), IDC_NUMBER)), w.text) << locale;
        }
        // Both separators are tried in each locale, since a reader that relied on the runtime's
        // decimal point would refuse one of them when the locale changes.
        for (const char* text : {" 1,5 ", "1.5"})
        {
            dialog.SetDlgItemTextA(IDC_NUMBER, text);
            double value = 0;
            EXPECT_TRUE(dialog.GetDlgItemDouble(IDC_NUMBER, &value)) << locale << " " << text;
            EXPECT_DOUBLE_EQ(value, 1.5);
        }
    }
}

TEST_F(DlgBase, IntegersAreWrittenSignedOrUnsigned)
{
    ProbeDlg dialog(IDD_BASE, &info);
    ASSERT_NE(dialog.CreateDlg(nullptr, 1), nullptr);
    HWND number = GetDlgItem(dialog.GetHwnd(), IDC_NUMBER);
    // The value travels as unsigned and the last argument chooses how it is shown. The same 32
    // bits give "-5" with 1 and 4294967291, which is 2^32 - 5, with 0.
    dialog.SetDlgItemInt(IDC_NUMBER, static_cast<unsigned>(-5), 1);
    EXPECT_EQ(Text(number), "-5");
    dialog.SetDlgItemInt(IDC_NUMBER, static_cast<unsigned>(-5), 0);
    EXPECT_EQ(Text(number), "4294967291");
    BOOL translated = FALSE;
    // The edit now holds 4294967291. Reading it as unsigned accepts it, and the cast to int brings
    // back -5.
    EXPECT_EQ(static_cast<int>(dialog.GetDlgItemInt(IDC_NUMBER, &translated, 0)), -5);
    EXPECT_TRUE(translated);
}

TEST_F(DlgBase, HelpersOnAMissingControlAnswerNothing)
{
    ProbeDlg dialog(IDD_BASE, &info);
    ASSERT_NE(dialog.CreateDlg(nullptr, 1), nullptr);
    const int missing = 4711;
    // Filled beforehand to show that a read from a missing control empties the caller's buffer and
    // does not leave the old text in it.
    char buffer[8] = "keep";
    EXPECT_EQ(dialog.ReadText(missing, buffer, sizeof(buffer)), 0u);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(dialog.ReadText(missing), "");
    // Here the control exists but the destination is null: the reader reports a length of 0.
    EXPECT_EQ(dialog.ReadText(IDC_TEXT, static_cast<std::string*>(nullptr)), 0u);
    EXPECT_EQ(dialog.SetDlgItemTextA(missing, "x"), 0);
    EXPECT_EQ(dialog.SendDlgItemMessageA(missing, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(dialog.GetDlgItemCheck(missing), 0);
    EXPECT_EQ(dialog.IsDlgButtonChecked(missing), 0u);
    // Starts as TRUE, so the FALSE checked below must have been written by the call.
    BOOL translated = TRUE;
    EXPECT_EQ(dialog.GetDlgItemInt(missing, &translated, 1), 0u);
    EXPECT_FALSE(translated);

    // A text longer than any fixed buffer comes back whole.
    const std::string longText(3000, 'q');
    dialog.SetDlgItemTextA(IDC_TEXT, longText);
    std::string read;
    EXPECT_EQ(dialog.ReadText(IDC_TEXT, &read), longText.size());
    EXPECT_EQ(read, longText);
}

// ----------------------------------------------------------- list notices

TEST_F(DlgBase, ListKeysReachTheRowHandlersWithTheListsId)
{
    ProbeDlg dialog(IDD_BASE, &info);
    HWND window = dialog.CreateDlg(nullptr, 1);
    ASSERT_NE(window, nullptr);
    // Any child window serves here, because the notice names its sender by handle and the dialog
    // passes that window's control id to the row handlers.
    HWND list = GetDlgItem(window, IDC_NUMBER);
    ROWVANE_NOTIFY notice{};
    notice.code = ROWVANE_N_KEY;
    // The record stores the handle in a LONG. Window handles have 32 significant bits on 64-bit
    // Windows too, so narrowing it loses nothing.
    notice.list = static_cast<LONG>(reinterpret_cast<UINT_PTR>(list));
    // Insert and Delete each have a row handler. The letter A has none and must leave no entry, so
    // three notices give two records.
    for (UINT key : {UINT{VK_INSERT}, UINT{VK_DELETE}, UINT{'A'}})
    {
        notice.x = static_cast<LONG>(key);
        SendMessageA(window, ROWVANE_NOTIFY_MESSAGE, ROWVANE_N_KEY, reinterpret_cast<LPARAM>(&notice));
    }
    EXPECT_EQ(dialog.keys, (std::vector<std::pair<int, int>>{{VK_INSERT, IDC_NUMBER}, {VK_DELETE, IDC_NUMBER}}));
    // A notice without its record is ignored.
    EXPECT_EQ(SendMessageA(window, ROWVANE_NOTIFY_MESSAGE, ROWVANE_N_KEY, 0), 0);
}

// ------------------------------------------------------------- the picker

namespace
{

// A picker that records the button commands it receives and the selection changes it is told of,
// and opens its lock to the tests.
class ProbePicker : public CDlgSelect
{
public:
    using CDlgSelect::CDlgSelect;
    using CDlgSelect::Lock;
    using CDlgSelect::Unlock;

    int OnCommand(unsigned id, HWND control, unsigned code) override
    {
        // Notices such as an edit's text change arrive through OnCommand as well. The filter keeps
        // them out, so the list holds button presses only.
        if (code == BN_CLICKED)
            commands.push_back(id);
        return CDlgSelect::OnCommand(id, control, code);
    }
    void OnListSelChange(int row, int column) override { selections.push_back({row, column}); }

    std::vector<unsigned> commands;
    std::vector<std::pair<int, int>> selections;
};

struct DoubleClickCase
{
    unsigned long templateId;
    // The row in the notice; -1 means the double click hit no row, and then no button may be
    // pressed.
    int row;
    bool editEnabled;
    int expected; // the command sent, 0 for none
};

class DlgSelectDoubleClick : public DialogTest, public ::testing::WithParamInterface<DoubleClickCase>
{
};

} // namespace

TEST_P(DlgSelectDoubleClick, PressesTheEnabledEditButton)
{
    const DoubleClickCase& c = GetParam();
    ProbePicker picker(c.templateId, &info);
    HWND window = picker.CreateDlg(nullptr, 1);
    ASSERT_NE(window, nullptr);
    // The two templates give their edit button different ids, so the test must switch the one that
    // belongs to the template in use.
    const int editId = c.templateId == IDD_PICKER ? 50028 : 50029;
    EnableWindow(GetDlgItem(window, editId), c.editEnabled);
    ROWVANE_NOTIFY notice{};
    notice.code = ROWVANE_N_DBLCLK;
    notice.row = c.row;
    notice.column = 1;
    // Messages are not pumped afterwards, so the button's command has to arrive while the notice
    // is being handled.
    SendMessageA(window, ROWVANE_NOTIFY_MESSAGE, ROWVANE_N_DBLCLK, reinterpret_cast<LPARAM>(&notice));
    const std::vector<unsigned> expected =
        c.expected == 0 ? std::vector<unsigned>{} : std::vector<unsigned>{static_cast<unsigned>(c.expected)};
    EXPECT_EQ(picker.commands, expected);
}

// An enabled button is pressed for row 2 and also for row 0, so 0 counts as a row here. A disabled
// button or row -1 sends nothing.
INSTANTIATE_TEST_SUITE_P(Rows, DlgSelectDoubleClick,
                         ::testing::Values(DoubleClickCase{IDD_PICKER, 2, true, 50028},
                                           DoubleClickCase{IDD_PICKER, 2, false, 0},
                                           DoubleClickCase{IDD_PICKER, -1, true, 0},
                                           DoubleClickCase{IDD_PICKER_OTHER, 0, true, 50029}));

TEST_F(DlgBase, ThePickerHandsOnSelectionChanges)
{
    ProbePicker picker(IDD_PICKER, &info);
    HWND window = picker.CreateDlg(nullptr, 1);
    ASSERT_NE(window, nullptr);
    ROWVANE_NOTIFY notice{};
    notice.code = ROWVANE_N_SELCHANGE;
    notice.row = 3;
    notice.column = 2;
    SendMessageA(window, ROWVANE_NOTIFY_MESSAGE, ROWVANE_N_SELCHANGE, reinterpret_cast<LPARAM>(&notice));
    // The pair arrives as row first, then column, unchanged from the notice.
    EXPECT_EQ(picker.selections, (std::vector<std::pair<int, int>>{{3, 2}}));
}

class DlgSelectUnlock : public DialogTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(DlgSelectUnlock, EnablesTheControlsOnlyWhileConnected)
{
    const bool connected = GetParam();
    ProbePicker picker(IDD_PICKER, &info);
    HWND window = picker.CreateDlg(nullptr, 1);
    ASSERT_NE(window, nullptr);
    HWND text = GetDlgItem(window, IDC_PICKER_TEXT);
    // The control has the focus before the lock and is also handed to Lock, which lets the
    // connected case check that Unlock returns the focus to it.
    SetFocus(text);
    const int ids[] = {IDC_PICKER_TEXT, 50028, IDC_PICKER_ADD};

    picker.Lock(text);
    for (int id : ids)
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, id))) << id;

    // Set between Lock and Unlock: the controls are disabled either way, and the state at the time
    // of unlocking decides whether they come back.
    plugin.SetConnected(connected);
    picker.Unlock();
    for (int id : ids)
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(window, id)) != 0, connected) << id;
    if (connected)
    {
        EXPECT_EQ(GetFocus(), text) << "the focus is back";
    }
}

INSTANTIATE_TEST_SUITE_P(Connection, DlgSelectUnlock, ::testing::Bool());

// --------------------------------------------------------- free helpers

TEST_F(DlgBase, EnumEnableControlSwitchesEveryChild)
{
    ProbeDlg dialog(IDD_BASE, &info);
    HWND window = dialog.CreateDlg(nullptr, 1);
    ASSERT_NE(window, nullptr);
    // EnumChildWindows passes its last argument to the callback, where it is the wanted state, and
    // goes on only while the callback returns nonzero. Checking five controls shows that it does
    // not stop after the first one.
    EnumChildWindows(window, EnumEnableControl, FALSE);
    for (int id : {int{IDC_TEXT}, int{IDC_NUMBER}, int{IDC_OTHER}, IDOK, IDCANCEL})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, id))) << id;
    EnumChildWindows(window, EnumEnableControl, TRUE);
    for (int id : {int{IDC_TEXT}, int{IDC_NUMBER}, int{IDC_OTHER}, IDOK, IDCANCEL})
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, id))) << id;
}

TEST_F(DlgBase, TheDropDownShowsTheAskedNumberOfItems)
{
    ProbeDlg dialog(IDD_HELPERS, &info);
    HWND window = dialog.CreateDlg(nullptr, 1);
    ASSERT_NE(window, nullptr);
    HWND combo = GetDlgItem(window, IDC_COMBO);
    RECT client{};
    GetClientRect(combo, &client);
    // Item 0 asks for the height of a row in the list; -1 would ask for the selection field
    // instead.
    const int itemHeight = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(itemHeight, 0);
    RECT before{};
    GetWindowRect(combo, &before);
    SetDropDownHeight(combo, 5);
    RECT dropped{};
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // The dropped height is the closed control's client height plus the rows asked for. With a
    // client height of 20 and rows of 16, five items would give 20 + 5 * 16 = 100.
    EXPECT_EQ(dropped.bottom - dropped.top, (client.bottom - client.top) + 5 * itemHeight);
    RECT after{};
    GetWindowRect(combo, &after);
    // Changing the drop-down height must not move the closed combo box or change its width.
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    // A null window must be tolerated; there is nothing to check except that the call returns.
    SetDropDownHeight(nullptr, 5);
}

TEST_F(DlgBase, TheTunedEditShowsAScrollBarOnlyWhileTheTextNeedsIt)
{
    ProbeDlg dialog(IDD_HELPERS, &info);
    HWND window = dialog.CreateDlg(nullptr, 1);
    ASSERT_NE(window, nullptr);
    HWND edit = GetDlgItem(window, IDC_MULTILINE);
    // Reads the style afresh at each call, since the tuned edit is expected to switch WS_VSCROLL
    // on and off as its text changes.
    const auto vertical = [&] { return (GetWindowLongA(edit, GWL_STYLE) & WS_VSCROLL) != 0; };
    SetTuneScrollProc(edit);
    SetTuneScrollProc(edit); // a second call must not wrap the procedure twice
    EXPECT_FALSE(vertical());

    std::string lines;
    // Thirty lines are more than the edit can show, so the bar has to appear; the single short
    // line set afterwards has to remove it again.
    for (int i = 0; i < 30; ++i)
        lines += "line\r\n";
    SetWindowTextA(edit, lines.c_str());
    EXPECT_TRUE(vertical());
    SetWindowTextA(edit, "short");
    EXPECT_FALSE(vertical());

    // The last messages of the edit pass through the replaced window procedure too, so this checks
    // that the edit can still be destroyed after tuning.
    DestroyWindow(edit);
    EXPECT_FALSE(IsWindow(edit));
}

// ---------------------------------------------------------- fonts, copies

namespace
{
class BrushDlg : public CDlg
{
public:
    using CDlg::CDlg;
    // The dialog takes over the object: its destructor deletes it, so the caller must not delete
    // it again.
    void KeepBrush(HGDIOBJ brush) { m_gdiObject = brush; }
    HGDIOBJ Brush() const { return m_gdiObject; }
};
} // namespace

TEST_F(DlgBase, NewFontsReachTheDialogAndItsControls)
{
    ProbeDlg dialog(IDD_BASE, &info);
    HWND window = dialog.CreateDlg(nullptr, 1);
    ASSERT_NE(window, nullptr);
    ZNT_FONT_SETTINGS fonts;
    LOGFONTA look{};
    // A negative height asks for the character height of 17 units, while a positive one would mean
    // the whole cell.
    look.lfHeight = -17;
    std::snprintf(look.lfFaceName, sizeof(look.lfFaceName), "%s", "Tahoma");
    HFONT tahoma = CreateFontIndirectA(&look);
    fonts.FontDialogs(tahoma);
    // The caller's font is deleted at once, so everything below depends on the set having built a
    // font of its own from it.
    DeleteObject(tahoma);
    dialog.SetFontSettings(fonts);
    HFONT kept = dialog.GetFontSet().FontDialogs();
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, fonts.FontDialogs()) << "a copy of the set, with fonts of its own";
    // The controls must report the font from the dialog's own set, not the one in the caller's
    // set.
    for (int id : {int{IDC_TEXT}, IDOK})
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(window, id), WM_GETFONT, 0, 0)), kept) << id;
}

TEST_F(DlgBase, ACopyLeavesTheGdiObjectWithTheSource)
{
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    {
        BrushDlg source(IDD_BASE, &info);
        source.KeepBrush(brush);
        {
            // The copy takes over the template id but not the GDI object. If both held the handle,
            // the first one destroyed would delete it under the other.
            BrushDlg copy(source);
            EXPECT_EQ(copy.Brush(), nullptr);
            EXPECT_EQ(copy.GetID(), source.GetID());
            // Starts with another template, so the id checked after the assignment must have come
            // from the source.
            BrushDlg assigned(IDD_BARE, &info);
            assigned = source;
            EXPECT_EQ(assigned.Brush(), nullptr);
            EXPECT_EQ(assigned.GetID(), static_cast<unsigned long>(IDD_BASE));
        }
        // Both copies are gone by now and the source still lives. GetObjectType returns 0 for a
        // handle that is no longer valid, so a nonzero answer means the brush still exists.
        EXPECT_NE(GetObjectType(brush), 0u) << "the copies did not delete it";
    }
    EXPECT_EQ(GetObjectType(brush), 0u) << "the source deleted it";
}

// ------------------------------------------- a double click on a list row

namespace
{

// The clicks the list window was sent.
std::vector<LPARAM>& ListClicks()
{
    // Static because a window procedure gets no pointer to the test. It survives from one case to
    // the next, so each case has to clear it first.
    static std::vector<LPARAM> clicks;
    return clicks;
}
// The list's own procedure, to which the recorder passes every message. It must be set before the
// recorder receives one.
WNDPROC g_listProc = nullptr;

LRESULT CALLBACK RecordingListProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_LBUTTONDOWN)
        ListClicks().push_back(lparam);
    return CallWindowProcA(g_listProc, hwnd, message, wparam, lparam);
}

// A double click at one cell of a list, with or without the click style, and whether a single
// click should follow it.
struct ListClickCase
{
    int row;
    int column;
    bool clickStyle;
    bool clicked;
};

class DlgListDoubleClick : public DialogTest, public ::testing::WithParamInterface<ListClickCase>
{
};

} // namespace

TEST_P(DlgListDoubleClick, GoesOnAsAClickOnlyOnADataRowOfAClickList)
{
    const ListClickCase& c = GetParam();
    ListClicks().clear();
    ProbeDlg dialog(IDD_BASE, &info);
    HWND window = dialog.CreateDlg(nullptr, 1);
    ASSERT_NE(window, nullptr);
    // For a child window the menu argument carries the control id, here 63790.
    HWND list = CreateWindowExA(0, ROWVANE_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 60, window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(63790)), nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    const ROWVANE_COLUMNTYPE text{ROWVANE_TYPE_TEXT, 0, 0};
    ASSERT_EQ(AddColumn(list, 50, &text), 1);
    if (c.clickStyle)
    {
        ASSERT_TRUE(SetStyle(list, -1, 0, 0x200, 0x200));
    }
    // Installed after the column and the style are set. The call returns the earlier procedure,
    // which the recorder needs to pass messages on.
    g_listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingListProc)));

    ROWVANE_NOTIFY notice{};
    notice.code = ROWVANE_N_DBLCLK;
    notice.list = static_cast<LONG>(reinterpret_cast<UINT_PTR>(list));
    notice.x = 12;
    notice.y = 34;
    notice.row = c.row;
    notice.column = c.column;
    // With a row count of 3 the accepted rows are 1 and 2; row 0 and row 3 both lie outside the
    // data.
    notice.rowCount = 3;
    SendMessageA(window, ROWVANE_NOTIFY_MESSAGE, ROWVANE_N_DBLCLK, reinterpret_cast<LPARAM>(&notice));
    // The click must carry the notice's point: x in the low word and y in the high word, so 12 and
    // 34 give 34 * 65536 + 12 = 2228236.
    const std::vector<LPARAM> expected = c.clicked ? std::vector<LPARAM>{MAKELPARAM(12, 34)} : std::vector<LPARAM>{};
    EXPECT_EQ(ListClicks(), expected);
    // The list gets its own procedure back before the dialog is destroyed, so its closing messages
    // no longer go through the recorder.
    SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
}

// Rows 1 and 2 in column 0 go on as clicks. Row 0, row 3, column 1 and a list without the style
// each break one condition and send nothing.
INSTANTIATE_TEST_SUITE_P(Rows, DlgListDoubleClick,
                         ::testing::Values(ListClickCase{1, 0, true, true}, ListClickCase{2, 0, true, true},
                                           ListClickCase{0, 0, true, false}, ListClickCase{3, 0, true, false},
                                           ListClickCase{1, 1, true, false}, ListClickCase{1, 0, false, false}));
