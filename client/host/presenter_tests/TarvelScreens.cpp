// The program's windows as a person sees them, under the presenter with no
// display: the log-on dialog typed into through its peers, and the main
// window with a plug-in's menu and its catalog tab, and the options window
// with the program's fonts page and a plug-in's page.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "LogOn.h"
#include "Options.h"
#include "Texts.h"
#include "Program.h"
#include "TarvelIds.h"
#include "PresenterFixture.h"
#include "qtpresenter/Peers.h"
#include "qtpresenter/Presenter.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

extern "C" const char* __lsan_default_suppressions()
{
    // Fontconfig's cache lives as long as the process; not ours.
    return "leak:libfontconfig.so\n";
}

namespace tarvel
{
namespace
{

class TarvelScreens : public qtpresenter::testing::PresenterTest
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        // The program's English texts.
        UseLanguage(1033);
    }
    static void Shot(HWND top, const char* name)
    {
        EXPECT_TRUE(qtpresenter::SaveScreenshot(top, std::string(TARVEL_SCREENSHOTS) + "/" + name + ".png"));
        // What a person would see broken in it: a cut text, a child outside
        // its parent, a list without room for rows.
        for (const qtpresenter::LayoutFault& fault : qtpresenter::CheckLayout(top))
            ADD_FAILURE() << name << ": " << qtpresenter::Describe(fault);
    }
    // The last step of a dialog: its screenshot, then a click on its OK
    // button.
    static void ShotAndConfirm(HWND dialog, const char* name)
    {
        Shot(dialog, name);
        QTest::mouseClick(qtpresenter::PeerOf(GetDlgItem(dialog, IDOK)), Qt::LeftButton);
    }
    // A step past a dialog's last: it should have closed; it is cancelled.
    static bool StillOpen(HWND dialog, const char* what)
    {
        ADD_FAILURE() << what << " is still open";
        EndDialog(dialog, IDCANCEL);
        return true;
    }
    // The frame shown with the good test plug-in loaded (and the connection
    // up, when asked) and its Qt menu bar; null, with a failure, when the
    // frame or the plug-in could not be had.
    static QMenuBar* ShownWithPlugin(Program& program, bool connected)
    {
        if (!program.CreateFrame())
        {
            ADD_FAILURE() << "no frame";
            return nullptr;
        }
        program.Show();
        if (!program.LoadPlugin(ProgramFolder(), "tarvel_test_plugin_good"))
        {
            ADD_FAILURE() << "the test plug-in did not load";
            return nullptr;
        }
        if (connected)
            program.OnConnection(true);
        win32ui::testing::PumpMessages();
        qtpresenter::Sync();
        return qtpresenter::PeerOf(program.Frame())->findChild<QMenuBar*>();
    }
};

TEST_F(TarvelScreens, TheLogOnDialogIsFilledThroughItsPeers)
{
    LogOnData data;
    data.server = "127.0.0.1";
    data.port = 7001;
    std::size_t step = 0;
    win32ui::SetModalIdleHandler(
        [&step](HWND dialog)
        {
            qtpresenter::Sync();
            switch (step++)
            {
            case 0:
                QTest::mouseClick(qtpresenter::PeerOf(GetDlgItem(dialog, IDC_LOGON_USER)), Qt::LeftButton);
                QTest::keyClicks(qtpresenter::PeerOf(GetDlgItem(dialog, IDC_LOGON_USER)), QStringLiteral("admin"));
                QTest::mouseClick(qtpresenter::PeerOf(GetDlgItem(dialog, IDC_LOGON_PASSWORD)), Qt::LeftButton);
                QTest::keyClicks(qtpresenter::PeerOf(GetDlgItem(dialog, IDC_LOGON_PASSWORD)), QStringLiteral("s3cret"));
                return true;
            case 1:
            {
                // The password is shown as a password.
                auto* password = qobject_cast<QLineEdit*>(qtpresenter::PeerOf(GetDlgItem(dialog, IDC_LOGON_PASSWORD)));
                EXPECT_NE(password, nullptr);
                if (password != nullptr)
                {
                    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
                }
                ShotAndConfirm(dialog, "logon");
                return true;
            }
            default:
                return StillOpen(dialog, "the log-on dialog");
            }
        });
    EXPECT_EQ(RunLogOnDialog(nullptr, data), IDOK);
    win32ui::SetModalIdleHandler({});
    EXPECT_EQ(data.user, "admin");
    EXPECT_EQ(data.password, "s3cret");
}

TEST_F(TarvelScreens, TheMainWindowShowsThePluginsMenuAndItsCatalogTab)
{
    Settings settings;
    settings.address = "127.0.0.1";
    Program program(settings);
    // The plug-in's menu is on the Qt menu bar; choosing its item opens the
    // catalog tab.
    QMenuBar* bar = ShownWithPlugin(program, true);
    ASSERT_NE(bar, nullptr);
    QMenu* reference = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == QStringLiteral("&Reference"))
            reference = a->menu();
    ASSERT_NE(reference, nullptr);
    emit reference->aboutToShow();
    ASSERT_FALSE(reference->actions().isEmpty());
    reference->actions().first()->trigger();
    win32ui::testing::PumpMessages();
    qtpresenter::Sync();
    ASSERT_EQ(program.TabCount(), 1);
    EXPECT_NE(qtpresenter::PeerOf(program.ActiveWindow()), nullptr);
    EXPECT_TRUE(qtpresenter::PeerOf(program.ActiveWindow())->isVisible());
    Shot(program.Frame(), "tarvel-main");
}

// More catalog tabs than a 1366 by 768 main window's strip holds: the strip
// shows arrows, the current tab (the last opened) is in view, a click on a
// tab where the peer draws it chooses that tab, and the arrows scroll the
// tabs the peer draws.
TEST_F(TarvelScreens, TabsWiderThanTheMainWindowScrollIntoReach)
{
    Settings settings;
    Program program(settings);
    ASSERT_TRUE(program.CreateFrame());
    program.Show();
    SetWindowPos(program.Frame(), nullptr, 0, 0, 1366, 768, SWP_NOMOVE | SWP_NOZORDER);
    const char* names[] = {"Trade roles", "Sending messages", "Server management", "Active users", "Security classes",
                           "Markets",     "Organizations",    "News agencies",     "Audit log",    "Dealers",
                           "Users"};
    for (const char* name : names)
    {
        HWND window =
            CreateWindowExA(0, "Static", name, WS_CHILD, 0, 0, 10, 10, program.View(), nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        program.AddTab(window, std::string("[MIVO server] ") + name, nullptr);
    }
    win32ui::testing::PumpMessages();
    qtpresenter::Sync();
    HWND tabs = program.Tabs();
    HWND arrows = FindWindowExA(tabs, nullptr, UPDOWN_CLASSA, nullptr);
    ASSERT_NE(arrows, nullptr);
    ASSERT_TRUE(IsWindowVisible(arrows));
    QWidget* arrowsPeer = qtpresenter::PeerOf(arrows);
    ASSERT_NE(arrowsPeer, nullptr);
    EXPECT_TRUE(arrowsPeer->isVisible());
    RECT at{};
    GetWindowRect(arrows, &at);
    MapWindowPoints(nullptr, tabs, reinterpret_cast<POINT*>(&at), 2);
    auto rectOf = [tabs](int i)
    {
        RECT r{};
        TabCtrl_GetItemRect(tabs, i, &r);
        return r;
    };
    const int last = program.TabCount() - 1;
    EXPECT_EQ(program.ActiveTab(), last);
    EXPECT_GE(rectOf(last).left, 0);
    EXPECT_LE(rectOf(last).right, at.left);
    Shot(program.Frame(), "tarvel-many-tabs");

    // The tab before the current one, clicked where the peer draws it.
    const RECT before = rectOf(last - 1);
    QTest::mouseClick(qtpresenter::PeerOf(tabs), Qt::LeftButton, {},
                      QPoint((before.left + before.right) / 2, (before.top + before.bottom) / 2));
    win32ui::testing::PumpMessages();
    qtpresenter::Sync();
    EXPECT_EQ(program.ActiveTab(), last - 1);
    EXPECT_EQ(program.ActiveWindow(), program.TabAt(last - 1)->window);

    // The left arrow on its peer brings the tab before the first shown in.
    int firstShown = 0;
    while (rectOf(firstShown).left < 0)
        ++firstShown;
    ASSERT_GT(firstShown, 0);
    QTest::mouseClick(arrowsPeer, Qt::LeftButton, {}, QPoint(arrowsPeer->width() / 4, arrowsPeer->height() / 2));
    win32ui::testing::PumpMessages();
    qtpresenter::Sync();
    EXPECT_EQ(rectOf(firstShown - 1).left, 2);
}

TEST_F(TarvelScreens, TheOptionsWindowShowsAPluginsPageChosenInItsList)
{
    Settings settings;
    Program program(settings);
    QMenuBar* bar = ShownWithPlugin(program, false);
    ASSERT_NE(bar, nullptr);
    QAction* options = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == QStringLiteral("&File") && a->menu() != nullptr)
        {
            emit a->menu()->aboutToShow();
            for (QAction* item : a->menu()->actions())
                if (item->text() == QStringLiteral("&Options..."))
                    options = item;
        }
    ASSERT_NE(options, nullptr);

    std::size_t step = 0;
    HWND news = nullptr;
    win32ui::SetModalIdleHandler(
        [&](HWND dialog)
        {
            qtpresenter::Sync();
            HWND list = GetDlgItem(dialog, IDC_OPTIONS_PAGES);
            switch (step++)
            {
            case 0:
            {
                Shot(dialog, "options-fonts");
                // A click on the list's second entry shows the plug-in's page.
                RECT item{};
                SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
                QTest::mouseClick(qtpresenter::PeerOf(list), Qt::LeftButton, {},
                                  QPoint((item.left + item.right) / 2, (item.top + item.bottom) / 2));
                return true;
            }
            case 1:
            {
                EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
                news = win32ui::testing::FindControlByText(dialog, "News sources");
                EXPECT_NE(news, nullptr);
                HWND page = news != nullptr ? GetParent(news) : nullptr;
                HWND edit = page != nullptr ? GetDlgItem(page, 100) : nullptr;
                EXPECT_NE(edit, nullptr);
                if (edit == nullptr)
                {
                    EndDialog(dialog, IDCANCEL);
                    return true;
                }
                QWidget* peer = qtpresenter::PeerOf(edit);
                EXPECT_NE(peer, nullptr);
                if (peer != nullptr)
                {
                    EXPECT_TRUE(peer->isVisible());
                    QTest::mouseClick(peer, Qt::LeftButton);
                    QTest::keyClicks(peer, QStringLiteral(" news"));
                }
                return true;
            }
            case 2:
                ShotAndConfirm(dialog, "options-plugin-page");
                return true;
            default:
                return StillOpen(dialog, "the options window");
            }
        });
    options->trigger();
    win32ui::testing::PumpMessages();
    win32ui::SetModalIdleHandler({});
    EXPECT_EQ(step, 3u) << "the options window ran its steps";
    // OK saved the page that was shown: the plug-in keeps the typed text.
    HMODULE lib = GetModuleHandle((ProgramFolder() + "/libtarvel_test_plugin_good.so").c_str());
    ASSERT_NE(lib, nullptr);
    auto saved = GetProcAddressAs<const char* (*)(int)>(lib, "TestPluginSaved");
    ASSERT_NE(saved, nullptr);
    EXPECT_STREQ(saved(1), "Wire news");
}

} // namespace
} // namespace tarvel
