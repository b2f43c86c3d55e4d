// Windows of another thread under the presenter: a dialog made and pumped
// on a worker thread gets its peers on the Qt thread, its changes are drawn
// there, a click on a peer reaches the worker as the model's own input, and
// its destruction on the worker takes its peers away.
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "PresenterFixture.h"

namespace qtpresenter::testing
{
namespace
{

// The test's asks of the worker, posted to its dialog.
constexpr UINT kSetLabel = WM_APP + 1;
constexpr UINT kDestroy = WM_APP + 2;

// What the worker's dialog procedure heard, and on which thread.
struct Worker
{
    std::mutex mutex;
    std::condition_variable cv;
    HWND dialog = nullptr;
    bool made = false;
    std::atomic<DWORD> thread{0};
    std::atomic<DWORD> clickThread{0};
    std::atomic<bool> clicked{false};
};
Worker* g_worker = nullptr;

HWND FirstStatic(HWND dialog)
{
    for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
    {
        char name[32] = {};
        GetClassNameA(c, name, sizeof name);
        if (std::string(name) == "Static")
            return c;
    }
    return nullptr;
}

INT_PTR CALLBACK WorkerProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg)
    {
    case WM_INITDIALOG:
        return TRUE;
    case kSetLabel:
        SetWindowTextA(FirstStatic(dialog), "Orders: 3");
        return TRUE;
    case kDestroy:
        DestroyWindow(dialog);
        PostQuitMessage(0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED)
        {
            g_worker->clickThread = static_cast<DWORD>(GetCurrentThreadId());
            g_worker->clicked = true;
            // The click ends the worker's loop, the dialog with it.
            DestroyWindow(dialog);
            PostQuitMessage(0);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// The worker: makes the dialog, shows it, pumps until its loop is ended.
void RunWorker(Worker* w)
{
    w->thread = static_cast<DWORD>(GetCurrentThreadId());
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(100), nullptr, WorkerProc, 0);
    if (dialog != nullptr)
    {
        SetWindowPos(dialog, nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(dialog, SW_SHOW);
    }
    {
        std::lock_guard<std::mutex> lock(w->mutex);
        w->dialog = dialog;
        w->made = true;
    }
    w->cv.notify_all();
    if (dialog == nullptr)
        return;
    MSG m{};
    while (GetMessageA(&m, nullptr, 0, 0) > 0)
        if (!IsWindow(dialog) || !IsDialogMessageA(dialog, &m))
        {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    if (IsWindow(dialog))
        DestroyWindow(dialog);
}

class ThreadWindowsPresenter : public PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        g_worker = &worker_;
    }
    void TearDown() override
    {
        if (thread_.joinable())
        {
            // A failed test leaves the worker pumping: end it.
            if (IsWindow(worker_.dialog))
                PostMessageA(worker_.dialog, kDestroy, 0, 0);
            thread_.join();
        }
        Sync();
        g_worker = nullptr;
        PresenterTest::TearDown();
    }

    HWND StartWorker()
    {
        thread_ = std::thread(RunWorker, &worker_);
        std::unique_lock<std::mutex> lock(worker_.mutex);
        worker_.cv.wait(lock, [this] { return worker_.made; });
        return worker_.dialog;
    }

    // The worker changes its windows on its own clock: the Qt thread turns
    // its loop until the condition holds, for at most ten seconds.
    static bool Eventually(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 2000; ++i)
        {
            Sync();
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        Sync();
        return condition();
    }

    Worker worker_;
    std::thread thread_;
};

TEST_F(ThreadWindowsPresenter, ADialogOfAnotherThreadIsDrawnAndAClickOnItsButtonReachesThatThread)
{
    HWND dialog = StartWorker();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(GetWindowThreadProcessId(dialog, nullptr), static_cast<DWORD>(GetCurrentThreadId()));

    // Its peers come on the Qt thread, with the worker's texts.
    ASSERT_TRUE(Eventually([&] { return PeerOf(dialog) != nullptr && PeerOf(dialog)->isVisible(); }));
    QPointer<QWidget> window = PeerOf(dialog);
    EXPECT_EQ(window->thread(), QThread::currentThread());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Platform"));
    HWND label = FirstStatic(dialog);
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(Eventually([&] { return qobject_cast<QLabel*>(PeerOf(label)) != nullptr; }));
    EXPECT_EQ(qobject_cast<QLabel*>(PeerOf(label))->text(), QStringLiteral("Name:"));
    HWND ok = GetDlgItem(dialog, IDOK);
    ASSERT_TRUE(Eventually([&] { return qobject_cast<QPushButton*>(PeerOf(ok)) != nullptr; }));
    EXPECT_EQ(qobject_cast<QPushButton*>(PeerOf(ok))->text(), QStringLiteral("OK"));

    // The worker changes its static's text: the peer draws the new one.
    PostMessageA(dialog, kSetLabel, 0, 0);
    EXPECT_TRUE(Eventually(
        [&]
        {
            auto* peer = qobject_cast<QLabel*>(PeerOf(label));
            return peer != nullptr && peer->text() == QStringLiteral("Orders: 3");
        }));
    Shot(dialog, "dialog-of-another-thread");

    // A person's click on the OK peer is the worker's BN_CLICKED, which
    // ends its loop; the dialog destroyed there takes its peers away.
    EXPECT_FALSE(worker_.clicked);
    QPointer<QPushButton> button = qobject_cast<QPushButton*>(PeerOf(ok));
    QTest::mouseClick(button.data(), Qt::LeftButton);
    thread_.join();
    EXPECT_TRUE(worker_.clicked);
    EXPECT_EQ(worker_.clickThread.load(), worker_.thread.load());
    EXPECT_FALSE(IsWindow(dialog));
    Sync();
    EXPECT_EQ(PeerOf(dialog), nullptr);
    EXPECT_EQ(PeerOf(ok), nullptr);
    EXPECT_EQ(PeerOf(label), nullptr);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(button.isNull());
}

// A dialog that comes and goes on its thread before the Qt thread turns
// its loop leaves no peer behind.
TEST_F(ThreadWindowsPresenter, ADialogDestroyedBeforeItsNoticesAreTakenLeavesNoPeer)
{
    HWND dialog = StartWorker();
    ASSERT_NE(dialog, nullptr);
    HWND ok = GetDlgItem(dialog, IDOK);
    PostMessageA(dialog, kDestroy, 0, 0);
    thread_.join();
    EXPECT_FALSE(IsWindow(dialog));
    Sync();
    EXPECT_EQ(PeerOf(dialog), nullptr);
    EXPECT_EQ(PeerOf(ok), nullptr);
}

} // namespace
} // namespace qtpresenter::testing
