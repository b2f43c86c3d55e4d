// The wait dialog as the wait callback opens it, on a thread of its own,
// under the presenter: a person waiting on a silent server sees it, with its
// hint, its running marquee and its Cancel, and a click on that Cancel gives
// the wait up.
#include "ClientMainWindowFixture.h"

#include "velcore/dialogs/DlgWait.h"
#include "velcore/helpers/Helpers.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <functional>
#include <thread>

namespace qtpresenter::testing
{
namespace
{

HWND WaitWindow()
{
    return win32ui::testing::FindTopWindow("Waiting for server reply");
}

class WaitDialogThreadPresenter : public ClientMainWindowTest
{
protected:
    void TearDown() override
    {
        // Whatever a failed test left open is closed, and the count reset.
        AskCallback(nullptr, true);
        Sync();
        ClientMainWindowTest::TearDown();
    }

    // The empty slices of a request that gets no reply.
    static void Slices(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(AskCallback(nullptr, false)) << "slice " << i + 1;
    }

    // The dialog's thread changes its windows on its own clock: the Qt
    // thread turns its loop until the condition holds, for at most ten
    // seconds.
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
};

TEST_F(WaitDialogThreadPresenter, TheWaitDialogOfItsOwnThreadIsShownAndItsCancelGivesTheWaitUp)
{
    Slices(11);
    ASSERT_TRUE(Eventually([] { return WaitWindow() != nullptr && IsWindowVisible(WaitWindow()); }));
    HWND dialog = WaitWindow();
    EXPECT_NE(GetWindowThreadProcessId(dialog, nullptr), static_cast<DWORD>(GetCurrentThreadId()));

    // On the screen, with its hint, its busy bar and its Cancel.
    ASSERT_TRUE(Eventually([&] { return PeerOf(dialog) != nullptr && PeerOf(dialog)->isVisible(); }));
    QPointer<QWidget> window = PeerOf(dialog);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Waiting for server reply"));
    HWND hint = GetDlgItem(dialog, CDlgWait::ID_TEXT);
    ASSERT_TRUE(Eventually([&] { return qobject_cast<QLabel*>(PeerOf(hint)) != nullptr; }));
    EXPECT_EQ(qobject_cast<QLabel*>(PeerOf(hint))->text(),
              QStringLiteral("For disconnect from server press \"Cancel\""));
    // A running marquee is Qt's busy bar: a range of nothing.
    HWND progress = GetDlgItem(dialog, CDlgWait::ID_PROGRESS);
    EXPECT_TRUE(Eventually(
        [&]
        {
            auto* bar = qobject_cast<QProgressBar*>(PeerOf(progress));
            return bar != nullptr && bar->isVisible() && bar->minimum() == 0 && bar->maximum() == 0;
        }));
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    ASSERT_TRUE(Eventually([&] { return qobject_cast<QPushButton*>(PeerOf(cancel)) != nullptr; }));
    QPointer<QPushButton> button = qobject_cast<QPushButton*>(PeerOf(cancel));
    EXPECT_EQ(button->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(button->isEnabled());
    Shot(dialog, "wait-dialog-of-its-own-thread");

    // A person's click on the Cancel peer: the dialog's thread hears it,
    // ends the dialog, and the next slice gives the request up.
    QTest::mouseClick(button.data(), Qt::LeftButton);
    ASSERT_TRUE(Eventually([&] { return !IsWindow(dialog); }));
    EXPECT_FALSE(AskCallback(nullptr, false));
    Sync();
    EXPECT_EQ(PeerOf(dialog), nullptr);
    EXPECT_EQ(PeerOf(cancel), nullptr);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(button.isNull());
    // Torn down: the next request starts from a fresh count.
    Slices(10);
    EXPECT_EQ(WaitWindow(), nullptr);
}

} // namespace
} // namespace qtpresenter::testing
