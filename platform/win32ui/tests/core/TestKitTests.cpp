// The test kit itself: the reset between tests, nested modal scripts, the
// scripted system dialogs and the window-tree dump.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "win32ui/Input.h"
#include "win32ui/Presenter.h"

using namespace coretest;
namespace kit = win32ui::testing;

namespace
{

// Two identical tests: whichever runs second sees what the first left.
void StartsClean()
{
    // The clock is moved by hand in tests and starts at 0. The advance by 500 further down would
    // show here if it were not undone.
    EXPECT_TRUE(win32ui::GetClock().IsManual());
    EXPECT_EQ(win32ui::GetClock().NowMs(), 0u);
    int windows = 0;
    EnumThreadWindows(
        static_cast<DWORD>(GetCurrentThreadId()),
        [](HWND, LPARAM p)
        {
            // The callback is a plain function pointer, so the lambda cannot capture and the
            // counter travels through the LPARAM. Returning TRUE keeps the enumeration going.
            ++*reinterpret_cast<int*>(p);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    EXPECT_EQ(windows, 0);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    EXPECT_EQ(GetThreadLocale(), 1049u);
    // Leave things behind for the other one.
    MakeTop("left over", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // A timer without a window is not removed by destroying windows, so it is a leftover of its
    // own kind.
    SetTimer(nullptr, 0, 10, nullptr);
    SetThreadLocale(1033);
    kit::Clock().Advance(500);
    // The answer is queued and used up at once, so what stays behind is an entry in the message
    // box log and not a pending answer.
    kit::ExpectMessageBox(IDOK);
    MessageBoxA(nullptr, "x", "y", MB_OK);
}

// These two are plain TESTs without the CoreTest fixture, so neither its SetUp nor its TearDown
// runs for them.
TEST(TestKitReset, FirstOfTwo)
{
    StartsClean();
}

TEST(TestKitReset, SecondOfTwo)
{
    StartsClean();
}

class TestKitTest : public CoreTest
{
};

// The first step opens the inner dialog and stays blocked in that call while the second and third
// steps run. Escape in the third ends the inner dialog, the first step returns, and only then does
// the fourth get the outer dialog again.
TEST_F(TestKitTest, StepsFollowTheInnermostModalLoop)
{
    TemplateBuilder t;
    t.Dialog(WS_POPUP | WS_CAPTION, 0, 0, 100, 50, "Outer");
    t.Item("CoreButton", 0, IDOK, "OK", WS_VISIBLE | WS_TABSTOP | 1, 0, 0, 40, 14);
    // The dialogs read their templates from these byte buffers, so both are kept for the whole
    // run.
    const auto outer = t.Bytes();
    TemplateBuilder u;
    u.Dialog(WS_POPUP | WS_CAPTION, 0, 0, 80, 40, "Inner");
    u.Item("CoreButton", 0, IDCANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 0, 0, 40, 14);
    const auto inner = u.Bytes();
    INT_PTR innerResult = 0;
    std::vector<std::string> seenBy;
    auto caption = [](HWND h)
    {
        char text[32];
        GetWindowTextA(h, text, sizeof text);
        return std::string(text);
    };
    INT_PTR r = kit::RunModal(
        [&]
        {
            return DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(outer.data()), nullptr,
                                           EndingDialogProc, 0);
        },
        {
            [&](HWND dlg)
            {
                seenBy.push_back(caption(dlg));
                // A step may open a nested dialog: the next steps serve it.
                innerResult = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(inner.data()), dlg,
                                                      EndingDialogProc, 0);
            },
            [&](HWND dlg)
            {
                seenBy.push_back(caption(dlg));
                // The answer has to be queued before MessageBoxA is called. The box does not use
                // up a step: the next one still gets the inner dialog, which is why "Inner" is
                // expected twice.
                kit::ExpectMessageBox(IDOK, "Inner");
                MessageBoxA(dlg, "from the inner dialog", "Inner says", MB_OK);
            },
            [&](HWND dlg)
            {
                seenBy.push_back(caption(dlg));
                // Escape gives the inner dialog IDCANCEL and Return below gives the outer one
                // IDOK. Two different results show that neither is mistaken for the other.
                win32ui::input::PressKey(dlg, VK_ESCAPE);
            },
            [&](HWND dlg)
            {
                seenBy.push_back(caption(dlg));
                win32ui::input::PressKey(dlg, VK_RETURN);
            },
        });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_EQ(seenBy, (std::vector<std::string>{"Outer", "Inner", "Inner", "Outer"}));
}

TEST_F(TestKitTest, StepsLeftOverFailTheRun)
{
    TemplateBuilder t;
    t.Dialog(WS_POPUP | WS_CAPTION, 0, 0, 100, 50, "Short");
    const auto bytes = t.Bytes();
    // The first step ends the dialog with 5, so the second never gets a turn and one step is left.
    // The macro wants exactly one non-fatal failure containing the given text, and keeps it from
    // failing this test.
    EXPECT_NONFATAL_FAILURE(kit::RunModal(
                                [&]
                                {
                                    return DialogBoxIndirectParamA(nullptr,
                                                                   reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                                                   nullptr, EndingDialogProc, 0);
                                },
                                {kit::EndWith(5), kit::EndWith(6)}),
                            "1 step(s) of the modal script did not run");
    // A modal dialog with no script at all fails and is ended.
    INT_PTR r = 0;
    EXPECT_NONFATAL_FAILURE(r = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                                        nullptr, EndingDialogProc, 0),
                            "no script");
    // The statement inside the macro may assign to a local, so the result of the ended dialog can
    // be checked here.
    EXPECT_EQ(r, IDCANCEL);
}

TEST_F(TestKitTest, SystemDialogsAnswerInOrderAndRecordTheCalls)
{
    win32ui::ISystemDialogs* d = win32ui::GetSystemDialogs();
    ASSERT_NE(d, nullptr);
    // Answers are kept in one queue for all kinds of dialogs, and the calls below must come in the
    // same order: file, folder, menu command, cancelled.
    kit::ExpectFileDialog("/tmp/report.xlsx", 2);
    kit::ExpectFolderDialog("/tmp/out");
    kit::ExpectMenuCommand(301);
    kit::ExpectCancelledDialog();
    DWORD index = 1;
    std::string path;
    // The filter has zero bytes inside, so its length is given: 5 + 1 for "Excel" and 6 + 1 for
    // the pattern make 13. Without it the string would end after "Excel". The index goes in as 1
    // and comes back as the answer's 2.
    EXPECT_TRUE(d->ChooseFile(nullptr, true, "Save as", std::string("Excel\0*.xlsx\0", 13), index, path, 0));
    EXPECT_EQ(path, "/tmp/report.xlsx");
    EXPECT_EQ(index, 2u);
    EXPECT_TRUE(d->ChooseFolder(nullptr, "Folder", "", path));
    EXPECT_EQ(path, "/tmp/out");
    EXPECT_EQ(d->ChooseMenuCommand(nullptr, nullptr, POINT{3, 4}, 0), 301u);
    EXPECT_EQ(d->ChooseMenuCommand(nullptr, nullptr, POINT{}, 0), 0u) << "the cancelled one";
    // Starts as true so that the false checked below must come from the call.
    bool ok = true;
    EXPECT_NONFATAL_FAILURE(ok = d->ChooseFile(nullptr, false, "Open the key", "", index, path, 0),
                            "Unexpected an open-file dialog (title \"Open the key\")");
    EXPECT_FALSE(ok);
    const auto calls = kit::SystemDialogCalls();
    // Four answered calls and the unexpected one: a call without an answer is recorded too. The
    // assertion also guards the indexing that follows.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, kit::SystemDialogCall::Kind::SaveFile);
    EXPECT_EQ(calls[0].title, "Save as");
    EXPECT_EQ(calls[2].at.x, 3);
}

TEST_F(TestKitTest, UnusedAnswersFailTheFixture)
{
    // What TearDown checks, checked here so the failure is expected.
    kit::ExpectMessageBox(IDOK);
    EXPECT_EQ(kit::PendingMessageBoxAnswers(), 1u);
    // Drops the unused answer; left in the queue, it would fail this test at TearDown.
    kit::ResetModel();
    EXPECT_EQ(kit::PendingMessageBoxAnswers(), 0u);
}

TEST_F(TestKitTest, FindingWindowsAndTheTree)
{
    HWND top = MakeTop("Main & more", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND button = CreateWindowExA(0, "CoreButton", "&Save", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 1, 2, 30, 10, top,
                                  reinterpret_cast<HMENU>(77), nullptr, nullptr);
    EXPECT_EQ(kit::FindControl(top, 77), button);
    // The control is found without the mnemonic mark in "&Save", while the window title is matched
    // with its ampersand in place.
    EXPECT_EQ(kit::FindControlByText(top, "Save"), button);
    EXPECT_EQ(kit::FindTopWindow("Main & more"), top);
    const std::string tree = kit::WindowTree(top);
    EXPECT_NE(tree.find("CoreRecorder \"Main & more\" WS_VISIBLE|WS_CLIPSIBLINGS|WS_CAPTION|WS_SYSMENU"),
              std::string::npos)
        << tree;
    // The two leading spaces are the indentation of a child below its parent, so this checks the
    // nesting as well as the line itself.
    EXPECT_NE(tree.find("  CoreButton id=77 \"&Save\" WS_CHILD|WS_VISIBLE|WS_TABSTOP|0x0000 visible enabled"),
              std::string::npos)
        << tree;
    EXPECT_NE(kit::WindowTree().find("Main & more"), std::string::npos);
    // This only requests the quit. The code can be read after the message pump has taken the
    // request out of the queue.
    PostQuitMessage(4);
    kit::PumpMessages();
    EXPECT_EQ(kit::QuitCode(), 4);
}

} // namespace
