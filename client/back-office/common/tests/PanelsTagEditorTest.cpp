// The position codes editor on the window model: what comes back after OK,
// the limit of 2048 characters and its message, and the three ways out that
// leave the caller's text alone.
#include "common/panels/DlgTagEditor.h"
#include "kit/DlgEditBase.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>

using korrin::edit::WindowText;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::RunModal;
using win32ui::testing::Step;

namespace
{
// The text each editor starts with, and the text it must still hold after any way out but an
// accepted OK.
constexpr const char* INITIAL = "SPBFUT;TQBR";

// The plug-in over a host window of its own, the editor's owner.
class PanelsTagEditor : public template_test::HostedPluginTest
{
protected:
    PanelsTagEditor() : HostedPluginTest(900) {}

    // Runs the editor over INITIAL with the steps; answers DoModal's result.
    INT_PTR Run(CDlgTagEditor& editor, std::vector<Step> steps)
    {
        // DoModal blocks until the dialog closes, so the steps are run from inside it. The editor
        // object belongs to the test and outlives the window, which lets GetText be read
        // afterwards.
        return RunModal([&] { return editor.DoModal(host); }, std::move(steps));
    }

    // The field's text replaced at once, as a paste does.
    static Step Paste(std::string text)
    {
        // The text is captured by value because the step runs long after Paste has returned.
        return [text](HWND modal) { SetDlgItemTextA(modal, CDlgTagEditor::IDC_TEXT, text.c_str()); };
    }
};

TEST_F(PanelsTagEditor, OpensWithTheCallersTextInAFieldWithoutAPracticalLimit)
{
    CDlgTagEditor editor(INITIAL, plugin.GetPluginGlobalInfo());
    std::string shown;
    LRESULT limit = 0;
    const INT_PTR result = Run(editor, {[&](HWND modal)
                                        {
                                            HWND field = GetDlgItem(modal, CDlgTagEditor::IDC_TEXT);
                                            shown = WindowText(field);
                                            // Read while the dialog is open, since the field is
                                            // gone once DoModal returns.
                                            limit = SendMessageA(field, EM_GETLIMITTEXT, 0, 0);
                                        },
                                        win32ui::testing::ClickControl(IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(shown, INITIAL);
    // The field must be able to hold 2049 characters, or the refusal on OK could not be reached.
    // The cast keeps a very large limit from reading as negative.
    EXPECT_GT(static_cast<unsigned long>(limit), 2049u) << "the limit is checked on OK, not while typing";
}

struct AcceptedCase
{
    const char* name;
    std::string typed;
    std::string expected;
};

TEST_F(PanelsTagEditor, OkJoinsTheLinesWithoutSeparatorUpToTheLimit)
{
    // CR LF, a lone LF and a lone CR all count as line breaks and are dropped: the four pasted
    // codes of 6, 4, 4 and 4 characters come back as one run of 18. In the third case 2046
    // characters plus CR LF make exactly 2048, which still passes. An empty text is accepted too.
    const AcceptedCase cases[] = {
        {"exactly the limit", std::string(2048, 'x'), std::string(2048, 'x')},
        {"pasted lines", "SPBFUT\r\nTQBR\nEQNE\rRTSB\r\n", "SPBFUTTQBREQNERTSB"},
        // The limit is taken on the field's text, line breaks included.
        {"2048 with its line break", std::string(2046, 'y') + "\r\n", std::string(2046, 'y')},
        {"empty", "", ""},
    };
    for (const AcceptedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDlgTagEditor editor(INITIAL, plugin.GetPluginGlobalInfo());
        EXPECT_EQ(Run(editor, {Paste(c.typed), win32ui::testing::ClickControl(IDOK)}), IDOK);
        EXPECT_EQ(editor.GetText(), c.expected);
    }
    // None of the accepted texts may raise the limit message.
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

TEST_F(PanelsTagEditor, OneCharacterOverTheLimitIsRefusedAndTheDialogKeepsTheText)
{
    CDlgTagEditor editor(INITIAL, plugin.GetPluginGlobalInfo());
    const std::string typed(2049, 'z');
    std::string kept;
    // Announced before the run, because the box comes up inside the dialog's own loop, where the
    // test has no other chance to answer it.
    ExpectMessageBox(IDOK, "Attention!", "Have exceeded the maximum number of characters (count 2049 / 2048).");
    // The third step finds the field still there, which shows that the refused OK did not close
    // the dialog; Cancel then ends it.
    const INT_PTR result =
        Run(editor, {Paste(typed), win32ui::testing::ClickControl(IDOK),
                     [&](HWND modal) { kept = WindowText(GetDlgItem(modal, CDlgTagEditor::IDC_TEXT)); },
                     win32ui::testing::ClickControl(IDCANCEL)});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(kept, typed) << "the administrator shortens the typed text in place";
    // A refused OK stores nothing, so after Cancel the editor still answers with the text it was
    // given.
    EXPECT_EQ(editor.GetText(), INITIAL);
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "Have exceeded the maximum number of characters (count 2049 / 2048).");
    EXPECT_EQ(log[0].owner, host) << "owned by the plug-in's main window";
    // The type also carries the button bits, so it is masked down to the icon before the
    // comparison.
    EXPECT_EQ(log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(PanelsTagEditor, CancelEscapeAndTheCloseBoxLeaveTheTextAlone)
{
    struct WayOut
    {
        const char* name;
        Step step;
    };
    // The close box is imitated by a posted WM_CLOSE, which reaches the dialog through its message
    // loop as a user's click would.
    const WayOut ways[] = {
        {"Cancel", win32ui::testing::ClickControl(IDCANCEL)},
        {"Escape", win32ui::testing::PressKey(VK_ESCAPE)},
        {"close box", [](HWND modal) { PostMessageA(modal, WM_CLOSE, 0, 0); }},
    };
    for (const WayOut& way : ways)
    {
        SCOPED_TRACE(way.name);
        CDlgTagEditor editor(INITIAL, plugin.GetPluginGlobalInfo());
        // The field is changed first, so a way out that saved the text would show up as
        // "changedlines" in place of the initial text.
        EXPECT_EQ(Run(editor, {Paste("changed\r\nlines"), way.step}), IDCANCEL);
        EXPECT_EQ(editor.GetText(), INITIAL);
    }
}
} // namespace
