// The wait callback as the connection library calls it, once per empty
// second of a request: the dialog on its own thread, its marquee, its
// Cancel; and on the real server the Cancel that disconnects the client.
#include "ServerTestSupport.h"
#include "WindowTestSupport.h"

#include "velcore/dialogs/DlgWait.h"
#include "velcore/helpers/Helpers.h"

#include "commctrl.h"
#include "win32ui/Input.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace
{

// The window model's windows of the dialog thread change under the test's
// eyes: look until the condition holds, for at most ten seconds.
bool Eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 1000; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

HWND WaitWindow()
{
    return win32ui::testing::FindTopWindow("Waiting for server reply");
}

class WaitDialog : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        SetThreadLocale(1033);
        testwindows::RegisterTestClass("AfxFrameOrView140s", DefWindowProcA);
        main_ = CreateWindowExA(0, "AfxFrameOrView140s", "Tarvel", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 640, 480,
                                nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // Whatever a failed test left open is closed, and the count is reset.
        AskCallback(nullptr, true);
        DestroyWindow(main_);
        ModelTest::TearDown();
    }
    // The empty slices of a request that never gets its reply.
    void Slices(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(AskCallback(nullptr, false)) << "slice " << i + 1;
    }

    HWND main_ = nullptr;
};

TEST_F(WaitDialog, TenEmptySlicesShowNothingAndTheEleventhOpensTheDialogOnItsOwnThread)
{
    Slices(10);
    EXPECT_EQ(WaitWindow(), nullptr);
    Slices(1);
    ASSERT_TRUE(Eventually([] { return WaitWindow() != nullptr && IsWindowVisible(WaitWindow()); }));
    HWND dialog = WaitWindow();
    EXPECT_NE(GetWindowThreadProcessId(dialog, nullptr), GetCurrentThreadId());
    char text[128] = {};
    GetDlgItemTextA(dialog, CDlgWait::ID_TEXT, text, sizeof(text));
    EXPECT_STREQ(text, "For disconnect from server press \"Cancel\"");
    bool on = false;
    UINT period = 0;
    ASSERT_TRUE(Eventually(
        [&] {
            return win32ui::comctl::GetProgressMarquee(GetDlgItem(dialog, CDlgWait::ID_PROGRESS), &on, &period) && on;
        }));
    EXPECT_EQ(period, 10u);
    // Centred on the monitor of the main window.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    RECT mainRect{};
    GetWindowRect(main_, &mainRect);
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromRect(&mainRect, MONITOR_DEFAULTTONEAREST), &monitor));
    ASSERT_TRUE(Eventually(
        [&]
        {
            RECT rect{};
            GetWindowRect(WaitWindow(), &rect);
            return std::abs((rect.left + rect.right) - (monitor.rcMonitor.left + monitor.rcMonitor.right)) <= 1 &&
                   std::abs((rect.top + rect.bottom) - (monitor.rcMonitor.top + monitor.rcMonitor.bottom)) <= 1;
        }));
    // More empty slices keep the one dialog.
    Slices(3);
    EXPECT_EQ(WaitWindow(), dialog);

    // The reply: the dialog is gone once the call returns, and the count
    // starts again.
    EXPECT_TRUE(AskCallback(nullptr, true));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(WaitWindow(), nullptr);
    Slices(10);
    EXPECT_EQ(WaitWindow(), nullptr);
    EXPECT_TRUE(AskCallback(nullptr, true));
}

TEST_F(WaitDialog, CancelGivesTheWaitUpAtTheNextSlice)
{
    Slices(11);
    // The dialog's window comes before its buttons.
    ASSERT_TRUE(Eventually([] { return WaitWindow() != nullptr && GetDlgItem(WaitWindow(), IDCANCEL) != nullptr; }));
    HWND dialog = WaitWindow();
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    ASSERT_NE(cancel, nullptr);
    char label[32] = {};
    GetWindowTextA(cancel, label, sizeof(label));
    EXPECT_STREQ(label, "Cancel");
    EXPECT_NE(GetWindowLongA(cancel, GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
    win32ui::input::Click(cancel);
    ASSERT_TRUE(Eventually([&] { return !IsWindow(dialog); }));
    EXPECT_FALSE(AskCallback(nullptr, false));
    // Torn down: the next request starts from a fresh count.
    Slices(10);
    EXPECT_EQ(WaitWindow(), nullptr);
}

TEST_F(WaitDialog, EscapeCancelsAsTheButtonDoes)
{
    Slices(11);
    ASSERT_TRUE(Eventually([] { return WaitWindow() != nullptr && GetDlgItem(WaitWindow(), IDCANCEL) != nullptr; }));
    HWND dialog = WaitWindow();
    win32ui::input::PressKey(GetDlgItem(dialog, IDCANCEL), VK_ESCAPE);
    ASSERT_TRUE(Eventually([&] { return !IsWindow(dialog); }));
    EXPECT_FALSE(AskCallback(nullptr, false));
}

// ------------------------------------------------------------ real server

std::atomic<int> gLastStatus{-1};

void OnStatus(std::int32_t status)
{
    gLastStatus.store(status);
}

class WaitServer : public WaitDialog
{
protected:
    void SetUp() override
    {
        if (server_test::Env("VELCORE_SERVER_PORT").empty())
            GTEST_SKIP() << "needs the server the test script starts";
        WaitDialog::SetUp();
        ASSERT_TRUE(server_test::ConnectToServer());
        MA_SetConnectionStatus(&OnStatus);
        gLastStatus.store(-1);
    }
    void TearDown() override
    {
        if (server_test::Env("VELCORE_SERVER_PORT").empty())
            return;
        WaitDialog::TearDown();
        MA_SetConnectionStatus(nullptr);
        MA_DisConnect();
        MA_Destroy();
    }
};

TEST_F(WaitServer, CancelDisconnectsTheClientFromTheServer)
{
    // The connection library's own slices call the same function.
    G_SetCallbackAddr(nullptr, &AskCallback);
    Slices(11);
    ASSERT_TRUE(Eventually([] { return WaitWindow() != nullptr && GetDlgItem(WaitWindow(), IDCANCEL) != nullptr; }));
    HWND dialog = WaitWindow();
    win32ui::input::Click(GetDlgItem(dialog, IDCANCEL));
    ASSERT_TRUE(Eventually([&] { return !IsWindow(dialog); }));
    EXPECT_FALSE(AskCallback(nullptr, false));
    EXPECT_TRUE(Eventually([] { return gLastStatus.load() == 0; })) << "status " << gLastStatus.load();
    G_SetCallbackAddr(nullptr, nullptr);
}

TEST_F(WaitServer, AReplyWithinTenSlicesKeepsTheConnection)
{
    Slices(10);
    EXPECT_TRUE(AskCallback(nullptr, true));
    EXPECT_EQ(WaitWindow(), nullptr);
    EXPECT_NE(gLastStatus.load(), 0);
}

} // namespace
