// Message boxes: the box as a window, the answers the test kit gives, the
// log, and hooks that relabel the buttons before the box is answered.
#include <gtest/gtest-spi.h>
#include <algorithm>
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "win32ui/Presenter.h"

using namespace coretest;
using win32ui::testing::ExpectMessageBox;

namespace
{

// Adds nothing to CoreTest beyond the suite name. MessageBoxA returns only once the box is
// answered, so these tests queue an answer with ExpectMessageBox, or put a hook or idle handler in
// place, before the call, and read win32ui::MessageBoxLog after it.
class MessageBoxTest : public CoreTest
{
};

TEST_F(MessageBoxTest, ABoxWithNoAnswerQueuedFailsWithItsCaptionAndText)
{
    // EXPECT_NONFATAL_FAILURE, unlike its fatal sibling, may use locals in its statement, so the
    // answer given after the caught failure can still be checked.
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = MessageBoxA(nullptr, "The file is locked", "Saving", MB_OKCANCEL),
                            "caption \"Saving\", text \"The file is locked\"");
    EXPECT_EQ(answer, IDCANCEL);
    // A lone OK takes the cancel as OK, as Esc does at home.
    EXPECT_NONFATAL_FAILURE(answer = MessageBoxA(nullptr, "Done", "Report", MB_OK), "Report");
    EXPECT_EQ(answer, IDOK);
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].caption, "Saving");
    EXPECT_EQ(log[0].answer, IDCANCEL);
}

// What Observe read from the open box. The checks run after MessageBoxA has returned, when the box
// can no longer be asked.
struct Seen
{
    bool ownerDisabled = false;
    std::string text;
    bool icon = false;
    std::string defaultLabel;
    // Counts on with each dialog message and doubles as the guard that lets just the first one
    // fill the other fields.
    int calls = 0;
};
Seen g_seen;
// Must be set before the hook goes in, since Observe asks this window whether it is disabled.
HWND g_owner = nullptr;

LRESULT CALLBACK Observe(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // The counter goes up only when the code matches. Reading once is enough, and it keeps the
    // later messages of the same box from overwriting the first look.
    if (code == MSGF_DIALOGBOX && g_seen.calls++ == 0)
    {
        HWND box = msg->hwnd;
        g_seen.ownerDisabled = !IsWindowEnabled(g_owner);
        char text[64];
        // 0xFFFF is the id of the control holding the message text. A text of 64 characters or
        // more would be cut by this buffer; the one used here has 22.
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        g_seen.text = text;
        g_seen.icon = GetDlgItem(box, 20) != nullptr;
        // The reply carries the button id in its low word and a flag in its high word, hence
        // LOWORD below. For a Yes/No box with MB_DEFBUTTON2 the id is IDNO, whose label is "&No".
        LRESULT def = SendMessageA(box, DM_GETDEFID, 0, 0);
        GetDlgItemTextA(box, LOWORD(def), text, sizeof text);
        g_seen.defaultLabel = text;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MessageBoxTest, AnsweredYesReturnsSixAndIsLogged)
{
    g_owner = MakeTop("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The box is asked for by a child, which tells two things apart: the child's top-level window
    // is the one disabled, while the log keeps the child itself as owner.
    HWND child = MakeChild(g_owner, 1);
    g_seen = Seen{};
    HHOOK h = SetWindowsHookExA(WH_MSGFILTER, Observe, nullptr, static_cast<DWORD>(GetCurrentThreadId()));
    // The expected text need only occur in the box's text: "delete" is found in "Really delete the
    // row?".
    ExpectMessageBox(IDYES, "Confirm", "delete");
    const int answer =
        MessageBoxA(child, "Really delete the row?", "Confirm", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    UnhookWindowsHookEx(h);
    EXPECT_EQ(answer, 6);
    EXPECT_GT(g_seen.calls, 0);
    EXPECT_TRUE(g_seen.ownerDisabled) << "the owner's window waits while the box runs";
    EXPECT_EQ(g_seen.text, "Really delete the row?");
    EXPECT_TRUE(g_seen.icon);
    EXPECT_EQ(g_seen.defaultLabel, "&No");
    // Once the box is gone, the owner must be enabled and active again, or the user would be left
    // with a dead window.
    EXPECT_TRUE(IsWindowEnabled(g_owner));
    EXPECT_EQ(GetActiveWindow(), g_owner);
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].owner, child);
    EXPECT_EQ(log[0].caption, "Confirm");
    EXPECT_EQ(log[0].text, "Really delete the row?");
    EXPECT_EQ(log[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_EQ(log[0].buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_EQ(log[0].answer, IDYES);
}

TEST_F(MessageBoxTest, ButtonSetsAndCaptions)
{
    struct Case
    {
        UINT type;
        std::vector<std::string> labels;
        int answer;
    };
    // In four of the six rows the answer is not the first button, so a box that merely returned
    // its first button would fail here.
    const Case cases[] = {
        {MB_OK, {"OK"}, IDOK},
        {MB_OKCANCEL, {"OK", "Cancel"}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {"&Abort", "&Retry", "&Ignore"}, IDIGNORE},
        {MB_YESNOCANCEL, {"&Yes", "&No", "Cancel"}, IDNO},
        {MB_RETRYCANCEL, {"&Retry", "Cancel"}, IDRETRY},
        {MB_CANCELTRYCONTINUE, {"Cancel", "&Try Again", "&Continue"}, IDCONTINUE},
    };
    for (const Case& c : cases)
    {
        ExpectMessageBox(c.answer);
        EXPECT_EQ(MessageBoxA(nullptr, "text", nullptr, c.type), c.answer);
        // The log grows from case to case, so the newest entry is the one that belongs to this
        // row.
        const auto log = win32ui::MessageBoxLog();
        EXPECT_EQ(log.back().buttons, c.labels);
        EXPECT_EQ(log.back().caption, "Error") << "no caption: \"Error\"";
    }
    // No answer is queued for this call. Were a box opened all the same, it would fail the test as
    // an unanswered one.
    EXPECT_EQ(MessageBoxA(nullptr, "text", "bad", 0x0F), 0) << "no such button set";
}

TEST_F(MessageBoxTest, WrongExpectationsFail)
{
    ExpectMessageBox(IDOK, "Other caption");
    EXPECT_NONFATAL_FAILURE(MessageBoxA(nullptr, "text", "Caption", MB_OK), "caption lacks \"Other caption\"");
    // The mismatched expectation above was used up by its box. This one meets a Yes/No/Cancel box,
    // which has no Retry (id 4), so the box falls back to Cancel.
    ExpectMessageBox(IDRETRY);
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = MessageBoxA(nullptr, "text", "Caption", MB_YESNOCANCEL), "no button for answer 4");
    EXPECT_EQ(answer, IDCANCEL);
}

// The client's "Delete" box: a message filter relabels OK and Cancel as
// soon as the box's own window gets its first filtered message.
LRESULT CALLBACK Relabel(int code, WPARAM wParam, LPARAM lParam)
{
    auto* msg = reinterpret_cast<MSG*>(lParam);
    // Code 0 is MSGF_DIALOGBOX. The message must be for the box itself: a message for one of its
    // buttons names a window with no IDOK child and is passed over. On later messages the same
    // labels are simply set again.
    if (code == 0 && msg != nullptr && GetDlgItem(msg->hwnd, IDOK) != nullptr)
    {
        SetWindowTextA(GetDlgItem(msg->hwnd, IDOK), "Delete");
        SetWindowTextA(GetDlgItem(msg->hwnd, IDCANCEL), "Keep");
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MessageBoxTest, MessageFilterRelabelsTheButtonsBeforeTheAnswer)
{
    HHOOK h = SetWindowsHookExA(WH_MSGFILTER, Relabel, nullptr, static_cast<DWORD>(GetCurrentThreadId()));
    // The answer goes by id, not by label: IDOK still picks the button that now reads "Delete".
    // The log shows the new labels, so they are read after the filter has run.
    ExpectMessageBox(IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "Delete it?", "Rows", MB_ICONWARNING | MB_OKCANCEL), IDOK);
    UnhookWindowsHookEx(h);
    EXPECT_EQ(win32ui::MessageBoxLog().back().buttons, (std::vector<std::string>{"Delete", "Keep"}));
    // A later box without the hook keeps the standard labels.
    ExpectMessageBox(IDOK);
    MessageBoxA(nullptr, "Delete it?", "Rows", MB_ICONWARNING | MB_OKCANCEL);
    EXPECT_EQ(win32ui::MessageBoxLog().back().buttons, (std::vector<std::string>{"OK", "Cancel"}));
}

LRESULT CALLBACK RelabelOnActivate(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE)
    {
        // For HCBT_ACTIVATE, wParam is the window about to become active. The hook hears of other
        // windows on this thread too, so the dialog class "#32770" and a Yes button are both asked
        // for before a label is changed.
        HWND box = reinterpret_cast<HWND>(wParam);
        char cls[16] = {};
        GetClassNameA(box, cls, sizeof cls);
        if (std::string(cls) == "#32770" && GetDlgItem(box, IDYES) != nullptr)
            SetWindowTextA(GetDlgItem(box, IDYES), "&Sure");
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MessageBoxTest, ActivationHookSeesTheFinishedBox)
{
    HHOOK h = SetWindowsHookExA(WH_CBT, RelabelOnActivate, nullptr, static_cast<DWORD>(GetCurrentThreadId()));
    // Unlike the message filter, this hook gets its chance at activation. The new label can stick
    // only if the buttons exist by then.
    ExpectMessageBox(IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "Go on?", "Question", MB_YESNO), IDYES);
    UnhookWindowsHookEx(h);
    EXPECT_EQ(win32ui::MessageBoxLog().back().buttons, (std::vector<std::string>{"&Sure", "&No"}));
}

TEST_F(MessageBoxTest, WithNobodyToAskTheDefaultButtonAnswers)
{
    // With no idle handler and no queued answer, the box takes its default button instead of
    // failing the test: the second of Yes/No/Cancel is No, and without an MB_DEFBUTTON flag the
    // first one, OK, counts.
    win32ui::SetModalIdleHandler(nullptr);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "Caption", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "Caption", MB_OKCANCEL), IDOK);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 2u);
}

} // namespace

namespace
{

// The box as laid out while it is open, read from its idle turn.
struct BoxLook
{
    RECT window{};
    std::string shown;
};

// Opens a real box with the text and returns its size and the text it shows. The handler runs
// inside MessageBoxA, measures the box and then ends it, so no answer needs to be queued.
BoxLook LookOfBox(const std::string& text)
{
    BoxLook look;
    win32ui::SetModalIdleHandler(
        [&look](HWND box)
        {
            GetWindowRect(box, &look.window);
            const int n = GetWindowTextLengthA(GetDlgItem(box, 0xFFFF));
            // One more byte than the length, because GetDlgItemTextA counts the closing null in
            // its limit. The resize below drops it again.
            look.shown.assign(static_cast<std::size_t>(n) + 1, '\0');
            GetDlgItemTextA(box, 0xFFFF, look.shown.data(), n + 1);
            look.shown.resize(static_cast<std::size_t>(n));
            EndDialog(box, IDOK);
            return true;
        });
    MessageBoxA(nullptr, text.c_str(), "Import", MB_OK | MB_ICONERROR);
    // The handler holds a reference to the local look, so it must be gone before this function
    // returns, or a later box would write into a dead variable.
    win32ui::SetModalIdleHandler({});
    return look;
}

TEST_F(MessageBoxTest, ALongTextWrapsAndAWordLongerThanALineIsCutInTheBoxOnly)
{
    struct Case
    {
        std::string text;
        bool cut; // the box shows an ellipsis
    };
    // 60 sentences of 36 characters make 2160, enough to need wrapping but not cutting. The text
    // ends in a space, which the comparison below has to allow for.
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "The code was refused by the server. ";
    const Case cases[] = {
        {"The file is locked", false},
        {words, false},
        {"Code " + std::string(1 << 20, 'B') + " is not valid", true},
        {std::string(5000, 'x'), true},
        // More lines than a box shows: the last one ends in an ellipsis.
        {[] {
             std::string many;
             for (int i = 0; i < 200; ++i)
                 many += "line\n";
             return many;
         }(),
         true},
    };
    for (const Case& c : cases)
    {
        // Only the first 40 characters, since one of the texts is over a million long.
        SCOPED_TRACE(c.text.substr(0, 40));
        win32ui::ClearMessageBoxLog();
        const BoxLook look = LookOfBox(c.text);
        EXPECT_LE(look.window.right - look.window.left, 1024);
        EXPECT_LE(look.window.bottom - look.window.top, 700);
        // '\x85' is the ellipsis as a single byte in the Windows ANSI code pages.
        EXPECT_EQ(look.shown.find('\x85') != std::string::npos, c.cut) << look.shown.substr(0, 200);
        // Leaves just the short text: the 2160-character one comes back with line breaks in it and
        // cannot match as it stands.
        if (!c.cut && c.text.size() < 120)
        {
            EXPECT_EQ(look.shown, c.text) << "a text that fits is shown as it is";
        }
        // Every word of a wrapped text is still there, in order.
        if (!c.cut)
        {
            std::string flat = look.shown;
            // Wrapping puts a line break where a space was, so turning the breaks back into spaces
            // must give the original text, apart from spaces at its end.
            std::replace(flat.begin(), flat.end(), '\n', ' ');
            std::string expected = c.text;
            while (!expected.empty() && expected.back() == ' ')
                expected.pop_back();
            EXPECT_EQ(flat, expected);
        }
        const auto log = win32ui::MessageBoxLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].text, c.text) << "the log keeps the whole text";
    }
}

} // namespace
