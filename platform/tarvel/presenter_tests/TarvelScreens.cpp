// The program's windows as a person sees them, under the presenter with no
// display: the log-on dialog typed into through its peers, and the main
// window with a plug-in's menu and its catalog tab.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "LogOn.h"
#include "Program.h"
#include "TarvelIds.h"
#include "qtpresenter/Peers.h"
#include "qtpresenter/Presenter.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

// LeakSanitizer finds this hook by its exact unmangled name, hence extern "C"; in a build without
// the sanitizer nothing calls it.
extern "C" const char* __lsan_default_suppressions()
{
    // Fontconfig's cache lives as long as the process; not ours.
    return "leak:libfontconfig.so\n";
}

namespace tarvel
{
namespace
{

// Keeps the presenter running strictly inside the base fixture's lifetime: started after its
// SetUp, stopped before its TearDown.
class TarvelScreens : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Qt reads this variable when its application object is constructed, so it is set before
        // Start. The final 0 keeps a value already in the environment, so a run can choose another
        // platform.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        qtpresenter::Options options;
        options.systemDialogs = false;
        // A failure here skips the test body, but TearDown still runs and calls Stop.
        ASSERT_TRUE(qtpresenter::Start(options));
    }
    void TearDown() override
    {
        qtpresenter::Stop();
        ModelTest::TearDown();
    }
    static void Shot(HWND top, const char* name)
    {
        EXPECT_TRUE(qtpresenter::SaveScreenshot(top, std::string(TARVEL_SCREENSHOTS) + "/" + name + ".png"));
    }
};

TEST_F(TarvelScreens, TheLogOnDialogIsFilledThroughItsPeers)
{
    LogOnData data;
    data.server = "127.0.0.1";
    data.port = 7001;
    std::size_t step = 0;
    // RunLogOnDialog returns only once the dialog has closed, so the typing has to happen in this
    // handler, installed beforehand. Each call takes one step: call 0 types both fields, call 1
    // checks the echo mode and presses OK, and call 2 means that OK did not close the dialog.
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
                // The ASSERT macros return void and cannot be used in a lambda that returns bool,
                // so the null case is guarded by hand.
                if (password != nullptr)
                {
                    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
                }
                Shot(dialog, "logon");
                QTest::mouseClick(qtpresenter::PeerOf(GetDlgItem(dialog, IDOK)), Qt::LeftButton);
                return true;
            }
            default:
                ADD_FAILURE() << "the log-on dialog is still open";
                // Closes the dialog so that the test fails instead of hanging.
                EndDialog(dialog, IDCANCEL);
                return true;
            }
        });
    EXPECT_EQ(RunLogOnDialog(nullptr, data), IDOK);
    // The handler holds a reference to the local step, so it must not outlive this test.
    win32ui::SetModalIdleHandler({});
    EXPECT_EQ(data.user, "admin");
    EXPECT_EQ(data.password, "s3cret");
}

TEST_F(TarvelScreens, TheMainWindowShowsThePluginsMenuAndItsCatalogTab)
{
    Settings settings;
    settings.address = "127.0.0.1";
    // As a local, the program is destroyed before TearDown stops the presenter.
    Program program(settings);
    ASSERT_TRUE(program.CreateFrame());
    program.Show();
    ASSERT_TRUE(program.LoadPlugin(ProgramFolder(), "tarvel_test_plugin_good"));
    program.OnConnection(true);
    win32ui::testing::PumpMessages();
    qtpresenter::Sync();
    // The plug-in's menu is on the Qt menu bar; choosing its item opens the
    // catalog tab.
    auto* bar = qtpresenter::PeerOf(program.Frame())->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* reference = nullptr;
    // QAction::text() keeps the mnemonic's ampersand, so the comparison includes it.
    for (QAction* a : bar->actions())
        if (a->text() == QStringLiteral("&Reference"))
            reference = a->menu();
    ASSERT_NE(reference, nullptr);
    // Qt emits this signal when a menu is about to open; emitting it by hand runs whatever is
    // connected to it without a popup on screen.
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

} // namespace
} // namespace tarvel
