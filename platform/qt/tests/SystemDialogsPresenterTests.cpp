// The choices only a person makes, as real Qt dialogs: a file to open and a
// popup menu's command, answered here the way a person answers them.
#include <commdlg.h>

#include <QFileDialog>
#include <QMenu>

#include <cstdio>

#include "PresenterFixture.h"

namespace qtpresenter::testing
{
namespace
{

// Runs Win32 calls that block until a person answers, with the answer queued beforehand. Each test
// posts a zero-delay timer and then makes the call; the loop the Qt dialog or menu runs while open
// fires the timer, whose lambda finds the active widget and acts on it. The call then returns and
// its results are checked. The timer has to be set first, since nothing after the call runs until
// the choice is made.
class SystemDialogsTest : public PresenterTest
{
protected:
    void SetUp() override
    {
        // Calls the model's SetUp directly, passing over PresenterTest's, and starts the presenter
        // itself below.
        win32ui::testing::ModelTest::SetUp();
        // The last argument, 0, keeps a platform already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // This time the presenter answers the file and menu choices.
        ASSERT_TRUE(Start());
        owner_ = CreateWindowExA(0, "Static", "Owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
        Sync();
    }
    void TearDown() override
    {
        DestroyWindow(owner_);
        Sync();
        PresenterTest::TearDown();
    }

    HWND owner_ = nullptr;
};

TEST_F(SystemDialogsTest, AFileChosenInTheQtDialogIsWhatGetOpenFileNameAnswers)
{
    const std::string folder = win32ui::testing::TestFolder();
    const std::string file = folder + "/report.xml";
    // OFN_FILEMUSTEXIST below accepts only a file that exists, so an empty one is made first.
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    QString shownTitle;
    QStringList shownFilters;
    QTimer::singleShot(0,
                       [&]
                       {
                           auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                           // A failed ASSERT here leaves only the lambda, not the test; the dialog
                           // then stays open.
                           ASSERT_NE(dialog, nullptr);
                           shownTitle = dialog->windowTitle();
                           shownFilters = dialog->nameFilters();
                           dialog->selectFile(QString::fromStdString(file));
                           // What the Open button does.
                           QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
                       });
    char path[MAX_PATH] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner_;
    // Pairs of label and patterns, each ended by a null; the literal's own terminator adds the
    // second null that closes the list.
    ofn.lpstrFilter = "XML files (*.xml)\0*.xml;*.xsd\0All files\0*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrTitle = "Open the report";
    ofn.lpstrInitialDir = folder.c_str();
    ofn.Flags = OFN_FILEMUSTEXIST;
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(path), file);
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(shownTitle, QStringLiteral("Open the report"));
    // The patterns shown come from the second string of each pair: "*.xml;*.xsd" replaces the
    // "(*.xml)" of the label, with a space for the semicolon.
    EXPECT_EQ(shownFilters, (QStringList{QStringLiteral("XML files (*.xml *.xsd)"), QStringLiteral("All files (*)")}));
}

TEST_F(SystemDialogsTest, ACancelledQtDialogIsACancelledChoice)
{
    QTimer::singleShot(0,
                       []
                       {
                           if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
                               dialog->reject();
                       });
    char path[MAX_PATH] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner_;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    EXPECT_FALSE(GetSaveFileNameA(&ofn));
    // A cancelled choice leaves the caller's buffer as it was, here empty.
    EXPECT_EQ(path[0], '\0');
}

TEST_F(SystemDialogsTest, APopupMenuIsAQtMenuWhoseChoiceIsTheCommand)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 11, "&Copy");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 12, "&Paste");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 13, "&Refresh");
    QStringList shown;
    QTimer::singleShot(0,
                       [&shown]
                       {
                           auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                           ASSERT_NE(popup, nullptr);
                           for (QAction* a : popup->actions())
                               shown << (a->isSeparator() ? QStringLiteral("-")
                                                          : a->text() + (a->isEnabled() ? "" : " (off)"));
                           // Down, down (over the greyed one and the separator), Enter.
                           QTest::keyClick(popup, Qt::Key_Down);
                           // The first Down lands on Copy (11); this one must pass Paste (12) and
                           // the separator to reach Refresh (13).
                           QTest::keyClick(popup, Qt::Key_Down);
                           QTest::keyClick(popup, Qt::Key_Return);
                       });
    // TPM_RETURNCMD makes the call return the chosen item's id, 13, where it would otherwise send
    // WM_COMMAND to the owner.
    const BOOL command = TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner_, nullptr);
    EXPECT_EQ(command, 13);
    EXPECT_EQ(shown, (QStringList{"&Copy", "&Paste (off)", "-", "&Refresh"}));
    DestroyMenu(menu);
}

} // namespace
} // namespace qtpresenter::testing
