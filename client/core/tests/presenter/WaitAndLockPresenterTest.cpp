// The two "please wait" pictures of the client core under the presenter: the
// wait dialog a plug-in shows while the server keeps silent, and a dialog
// locked by the lock splash over a long request. Each is checked on its
// peers and written as a screenshot for people to look at.
#include "ClientMainWindowFixture.h"

#include "velcore/dialogs/DlgSelect.h"
#include "velcore/dialogs/DlgWait.h"
#include "velcore/helpers/Helpers.h"

#include "commctrl.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <string>
#include <vector>

namespace qtpresenter::testing
{
namespace
{

// The order form of WaitAndLock.rc.def.
constexpr unsigned long kOrderForm = 62300;
constexpr int kSecurityEdit = 62301;
constexpr int kQuantityEdit = 62302;
constexpr int kAccountsList = 62303;

// The top-level windows of the thread of a window class.
std::vector<HWND> ThreadWindowsOf(const char* className)
{
    struct Search
    {
        std::string name;
        std::vector<HWND> found;
    } search{className, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL
        {
            auto* s = reinterpret_cast<Search*>(param);
            char cls[64] = {};
            GetClassNameA(hwnd, cls, sizeof cls);
            if (s->name == cls)
                s->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

RECT WindowRect(HWND hwnd)
{
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return rc;
}

// The order form as a select dialog, which locks itself over a long
// request.
class OrderForm : public CDlgSelect
{
public:
    OrderForm() : CDlgSelect(kOrderForm, nullptr) {}
    using CDlgSelect::Lock;
    using CDlgSelect::Unlock;
};

using WaitAndLockPresenter = ClientMainWindowTest;

// The wait dialog opened with the calls its own thread makes: made from
// template 1100 under the desktop, shown, centred on the main window's
// monitor; the marquee starts as the dialog initialises.
TEST_F(WaitAndLockPresenter, TheWaitDialogReadsItsHintAndRunsItsMarquee)
{
    CDlgWait wait(nullptr);
    RECT mainRect = WindowRect(main_);
    ASSERT_EQ(FindClientMainWindow(), main_);
    HWND dialog = wait.CreateDlg(GetDesktopWindow(), 1);
    ASSERT_NE(dialog, nullptr);
    CenterWindowOnMonitor(dialog, &mainRect);
    Pump();

    QWidget* window = PeerAs<QWidget>(dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Waiting for server reply"));

    auto* hint = PeerAs<QLabel>(GetDlgItem(dialog, CDlgWait::ID_TEXT));
    ASSERT_NE(hint, nullptr) << win32ui::testing::WindowTree(dialog);
    EXPECT_EQ(hint->text(), QStringLiteral("For disconnect from server press \"Cancel\""));
    EXPECT_TRUE(hint->isVisible());
    // The whole hint fits its rectangle in the font the person sees.
    EXPECT_LE(hint->fontMetrics().horizontalAdvance(hint->text()), hint->width());

    // A running marquee is Qt's busy bar: a range of nothing.
    HWND progress = GetDlgItem(dialog, CDlgWait::ID_PROGRESS);
    bool on = false;
    UINT period = 0;
    ASSERT_TRUE(win32ui::comctl::GetProgressMarquee(progress, &on, &period));
    EXPECT_TRUE(on);
    auto* bar = PeerAs<QProgressBar>(progress);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 0);

    auto* cancel = PeerAs<QPushButton>(GetDlgItem(dialog, IDCANCEL));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_TRUE(cancel->isDefault());
    Shot(dialog, "wait-dialog");

    // A person's click on the Cancel peer gives the wait up, as the button.
    EXPECT_FALSE(wait.IsCancelled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    Pump();
    EXPECT_TRUE(wait.IsCancelled());
    EXPECT_FALSE(wait.IsRunning());
    // What the dialog's thread does once it sees the flag.
    wait.EndDialog(1);
    Pump();
    EXPECT_FALSE(IsWindow(dialog));
}

// A dialog locked over a long request: its controls greyed, the
// half-transparent overlay over it and the turning timer in its middle.
TEST_F(WaitAndLockPresenter, ADialogUnderTheLockSplashIsGreyedWithTheTimerTurningOverIt)
{
    OrderForm form;
    HWND dialog = form.CreateDlg(main_, 1);
    ASSERT_NE(dialog, nullptr);
    SetWindowPos(dialog, nullptr, 160, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND list = GetDlgItem(dialog, kAccountsList);
    for (const char* account : {"Client 1001", "Client 1002", "House"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(account));
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    Pump();
    const std::vector<int> controls = {kSecurityEdit, kQuantityEdit, kAccountsList, IDOK, IDCANCEL};
    for (int id : controls)
    {
        QWidget* peer = PeerAs<QWidget>(GetDlgItem(dialog, id));
        ASSERT_NE(peer, nullptr) << id;
        EXPECT_TRUE(peer->isEnabled()) << id;
    }
    const QImage before(QString::fromStdString(Shot(dialog, "dialog-before-lock-splash")));
    ASSERT_FALSE(before.isNull());

    // Over its list, as a select dialog locks itself: the overlay covers
    // the dialog, the list's parent.
    form.Lock(list);
    // The timer has counted a few seconds: its hand has left the top.
    win32ui::testing::AdvanceClock(7000);
    Pump();

    for (int id : controls)
        EXPECT_FALSE(PeerAs<QWidget>(GetDlgItem(dialog, id))->isEnabled()) << id;
    const std::vector<HWND> overlays = ThreadWindowsOf("TarvelLockSplash");
    ASSERT_EQ(overlays.size(), 1u) << win32ui::testing::WindowTree();
    const std::vector<HWND> timers = ThreadWindowsOf("wtick");
    ASSERT_EQ(timers.size(), 1u) << win32ui::testing::WindowTree();
    QWidget* overlay = PeerAs<QWidget>(overlays[0]);
    QWidget* timer = PeerAs<QWidget>(timers[0]);
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(timer->isVisible());
    // Both stand over the dialog as windows of their own, the timer in the
    // middle of the overlay, which covers the dialog caption and all.
    EXPECT_TRUE(overlay->isWindow());
    EXPECT_TRUE(timer->isWindow());
    const RECT covered = WindowRect(overlays[0]);
    const RECT whole = WindowRect(dialog);
    EXPECT_EQ(covered.left, whole.left);
    EXPECT_EQ(covered.top, whole.top);
    EXPECT_EQ(covered.right, whole.right);
    EXPECT_EQ(covered.bottom, whole.bottom);
    const QRect t = timer->geometry();
    EXPECT_LE(std::abs(2 * t.center().x() - (whole.left + whole.right)), 2);
    EXPECT_LE(std::abs(2 * t.center().y() - (whole.top + whole.bottom)), 2);
    const QImage locked(QString::fromStdString(Shot(dialog, "dialog-under-lock-splash")));
    ASSERT_FALSE(locked.isNull());
    // The dialog shows through the overlay, paled: its dark caption is
    // lighter, but not gone.
    const QPoint caption(200, 6);
    EXPECT_GT(locked.pixelColor(caption).red(), before.pixelColor(caption).red() + 0x30);
    EXPECT_LT(locked.pixelColor(caption).red(), 0xE0);

    // The client is not connected: the overlay goes, the controls stay
    // greyed until the plug-in connects again.
    form.Unlock();
    Pump();
    EXPECT_TRUE(ThreadWindowsOf("TarvelLockSplash").empty());
    EXPECT_TRUE(ThreadWindowsOf("wtick").empty());
    EXPECT_FALSE(PeerAs<QWidget>(GetDlgItem(dialog, kSecurityEdit))->isEnabled());
    form.DestroyWindow();
}

} // namespace
} // namespace qtpresenter::testing
