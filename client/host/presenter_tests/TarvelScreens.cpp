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
