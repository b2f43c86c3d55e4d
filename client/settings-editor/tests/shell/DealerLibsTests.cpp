// The library chooser through modal steps on the recording host and the
// recording main window: the list, the buttons the rights allow, opening
// for editing and for viewing, a library another user holds, a file that
// is not there, and a server without libraries, in both languages.
#include <algorithm>

#include "HostFixture.h"
#include "shell/DealerLibs.h"
#include "host/HostCallbacks.h"
#include "shell/ShowEditor.h"
#include "vcl/ExtCtrls.h"
#include "win32ui/Input.h"

namespace scrivel::testing
{
namespace
{

// Each test shapes the host's fields first and then calls Run, so the modal run meets the state
// the test wants. Results are read afterwards from the host's call record and the recorded
// sessions.
class DealerLibsTest : public HostTest
{
protected:
    // The base set-up goes first and the two libraries are filled in after it. Tests that need
    // another server state change these fields before they run the chooser.
    void SetUp() override
    {
        HostTest::SetUp();
        host->libraries = {"A", "B"};
        host->libraryFiles = {{"A", "[GENERAL]\r\nA=1\r\n"}, {"B", "[GENERAL]\r\nB=2\r\n"}};
    }
    // DL_ShowEditor in the build language with the steps, then the chooser
    // closed with its Close button.
    int Run(std::vector<Step> steps, LANGID language = kRussian)
    {
        host->RegisterAll();
        // The closing click is added to this function's own copy of the steps. The caller's steps
        // must therefore leave the chooser open, or this last click has no chooser to act on.
        steps.push_back(vcl::testing::Click("bBtnCancel"));
        return static_cast<int>(
            win32ui::testing::RunModal([language] { return ShowEditor(language); }, std::move(steps)));
    }
    // The cast gives null when the window on top is some other form. That is recorded as a failure
    // that does not stop the step, so callers test the pointer before using it.
    static TformDealerLibs* Chooser(HWND modal)
    {
        auto* chooser = dynamic_cast<TformDealerLibs*>(vcl::TControl::FromHandle(modal));
        EXPECT_NE(chooser, nullptr) << win32ui::testing::WindowTree(modal);
        return chooser;
    }
    // The point lies in the list's first row, so with the fixture's libraries this opens "A". The
    // click goes to the list's window as input, which also exercises a disabled list or missing
    // rights.
    static Step DoubleClickFirst()
    {
        return [](HWND modal)
        {
            if (TformDealerLibs* chooser = Chooser(modal))
                win32ui::input::DoubleClickAt(chooser->listDealers->Handle(), POINT{10, 6});
        };
    }
    // Only moves the selection, counted from 0, and opens nothing; a button click has to follow.
    // The index is captured by value because the step runs after this function has returned.
    static Step Select(int index)
    {
        return [index](HWND modal)
        {
            if (TformDealerLibs* chooser = Chooser(modal))
                chooser->listDealers->SetItemIndex(index);
        };
    }
    const std::vector<EditSession>& Sessions() { return TRecordingEditorWindow::Sessions(); }
};

TEST_F(DealerLibsTest, ListsTheLibrariesAndOpensOneForEditingAndAnotherForViewing)
{
    // The starting values differ from the expected ones, so a first step that never ran, or left
    // early at its ASSERT, still fails the checks below. An ASSERT inside a step leaves only that
    // step, not the test.
    std::string items;
    bool open = false;
    bool view = false;
    int selected = -1;
    const int result = Run({[&](HWND modal)
                            {
                                TformDealerLibs* chooser = Chooser(modal);
                                ASSERT_NE(chooser, nullptr);
                                // The separator goes before every item but the first: "" + "A",
                                // then "|" + "B", gives "A|B".
                                for (int i = 0; i < chooser->listDealers->Items().Count(); ++i)
                                    items += (i ? "|" : "") + chooser->listDealers->Items().Strings(i);
                                open = chooser->bBtnOK->Enabled();
                                view = chooser->bBtnView->Enabled();
                                selected = chooser->listDealers->ItemIndex();
                                EXPECT_EQ(chooser->bBtnOK->Caption(), Cp1251("Открыть"));
                                EXPECT_EQ(chooser->bBtnOK->Hint(), Cp1251("Изменить настройки выбранной БРЛ"));
                            },
                            DoubleClickFirst(), Select(1), vcl::testing::Click("bBtnView")});
    // Closing the chooser normally gives -1, by its button here and by Esc in a later test. An
    // error that ends the editor gives 0.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(items, "A|B");
    EXPECT_TRUE(open);
    EXPECT_TRUE(view);
    // The first library is selected as soon as the chooser shows, which is why other tests click
    // Open without a Select step.
    EXPECT_EQ(selected, 0);
    ASSERT_EQ(Sessions().size(), 2u);
    // The double click edits "A": held, the file as the host wrote it, the
    // library box filled; cancelled, the hold goes back.
    EXPECT_EQ(Sessions()[0].name, "A");
    EXPECT_EQ(Sessions()[0].index, 0);
    EXPECT_TRUE(Sessions()[0].held);
    EXPECT_FALSE(Sessions()[0].viewOnly);
    EXPECT_EQ(Sessions()[0].file, "[GENERAL]\r\nA=1\r\n");
    EXPECT_EQ(Sessions()[0].libraryBox, "A|B");
    EXPECT_EQ(Sessions()[1].name, "B");
    EXPECT_EQ(Sessions()[1].index, 1);
    EXPECT_FALSE(Sessions()[1].held);
    EXPECT_TRUE(Sessions()[1].viewOnly);
    EXPECT_FALSE(Sessions()[1].fileLeft);
    EXPECT_EQ(host->CallCount("GetDLList"), 1) << "the list is read once per showing";
    // Two sessions but one release: "A" was held for editing, while "B" was opened for viewing and
    // had no hold to give back.
    EXPECT_EQ(host->CallCount("UnlockDL"), 1);
    EXPECT_TRUE(host->held.empty());
    // A main window per library, none left.
    EXPECT_EQ(TRecordingEditorWindow::Made(), 2);
    EXPECT_EQ(TRecordingEditorWindow::Alive(), 0);
    EXPECT_EQ(TformDealerEdit::Instance(), nullptr);
}

TEST_F(DealerLibsTest, AnAcceptedHeldSessionHandsTheEditedFileToTheHost)
{
    // The text returned here stands for the accepted edit.
    TRecordingEditorWindow::Decide() = [](const EditSession&) { return std::string("[GENERAL]\r\nA=5\r\n"); };
    Run({vcl::testing::Click("bBtnOK")});
    ASSERT_EQ(Sessions().size(), 1u);
    EXPECT_TRUE(Sessions()[0].accepted);
    // Comparing with a filled optional fails both when no save was tried and when the save was
    // refused.
    EXPECT_EQ(Sessions()[0].saved, std::optional<bool>(true));
    EXPECT_EQ(host->saved["A"], "[GENERAL]\r\nA=5\r\n");
    // An accepted and saved session makes no separate release call, unlike the cancelled one in
    // the test above.
    EXPECT_EQ(host->CallCount("UnlockDL"), 0);
}

TEST_F(DealerLibsTest, ViewRightsOnlyLeaveOpenOffAndADoubleClickOpensForViewing)
{
    host->rights = 1;
    bool open = true;
    bool view = false;
    Run({[&](HWND modal)
         {
             if (TformDealerLibs* chooser = Chooser(modal))
             {
                 open = chooser->bBtnOK->Enabled();
                 view = chooser->bBtnView->Enabled();
             }
         },
         vcl::testing::Click("bBtnOK"), DoubleClickFirst()});
    EXPECT_FALSE(open);
    EXPECT_TRUE(view);
    ASSERT_EQ(Sessions().size(), 1u) << "the disabled button opens nothing";
    EXPECT_TRUE(Sessions()[0].viewOnly);
    EXPECT_FALSE(Sessions()[0].held);
    // The second argument tells the request apart: 1 asks for viewing, 0 for editing. The click on
    // the disabled Open button must leave no request of its own.
    EXPECT_EQ(std::count(host->calls.begin(), host->calls.end(), "FindDL(A,1)"), 1);
}

TEST_F(DealerLibsTest, ALibraryAnotherUserHoldsOpensForViewingAfterTheMessage)
{
    host->heldByOther = {"A"};
    struct Case
    {
        LANGID language;
        const char* text;
    };
    for (const Case& c :
         {Case{kRussian, "Настройки для фирмы A уже редактируются другим пользователем!\rРедактирование невозможно. "
                         "Настройки будут открыты только для просмотра."},
          Case{kEnglish, "Settings for a firm A being edited by another user!\rEditing not allowed. Settings will be "
                         "opened for viewing only."}})
    {
        SCOPED_TRACE(c.language);
        // The session list outlives a run, so without this the English round would count two
        // sessions.
        TRecordingEditorWindow::Sessions().clear();
        // The answer is queued before the run because the box appears inside it, while the steps
        // are being played.
        ExpectMessageBox(IDOK, "", Cp1251(c.text));
        Run({vcl::testing::Click("bBtnOK")}, c.language);
        ASSERT_EQ(Sessions().size(), 1u);
        EXPECT_FALSE(Sessions()[0].held);
        // Both flags are false here: editing was asked for and refused. A session opened for
        // viewing on request has viewOnly set instead.
        EXPECT_FALSE(Sessions()[0].viewOnly);
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    }
    EXPECT_EQ(host->CallCount("UnlockDL"), 0) << "nothing was held";
}

TEST_F(DealerLibsTest, AFileTheHostReportsButIsNotThereOpensNothingAndGivesTheHoldBack)
{
    host->reportedPath = host->fileFolder + "/gone.tmp";
    ExpectMessageBox(IDOK, "", Cp1251("Не найден файл с настройками библиотеки расчёта лимитов!"));
    Run({vcl::testing::Click("bBtnOK")});
    EXPECT_TRUE(Sessions().empty());
    // The last two calls show the order: the library is taken for editing, then released once its
    // file proves absent.
    const std::vector<std::string> tail(host->calls.end() - 2, host->calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"FindDL(A,0)", "UnlockDL(A)"}));
    EXPECT_TRUE(host->held.empty());

    // A library the host gives no file of: the same message, nothing held.
    host->reportedPath.reset();
    host->libraryFiles.erase("B");
    ExpectMessageBox(IDOK, "", "Can not find file with dealer library setings!");
    Run({Select(1), vcl::testing::Click("bBtnOK")}, kEnglish);
    EXPECT_TRUE(Sessions().empty());
    // Still the one release from the first half; the host's record runs on over both.
    EXPECT_EQ(host->CallCount("UnlockDL"), 1);
    EXPECT_EQ(TRecordingEditorWindow::Alive(), 0);
}

TEST_F(DealerLibsTest, AServerWithoutLibrariesDisablesTheListAndSaysSo)
{
    host->libraries.clear();
    // Both pairs need the same type for the braced list, hence the explicit std::string around the
    // English text.
    for (const auto& [language, text] :
         {std::pair{kRussian, Cp1251("На сервере отсутствуют дилерские библиотеки!")},
          std::pair{kEnglish, std::string("Dealer libraries are absent at the server!")}})
    {
        SCOPED_TRACE(language);
        ExpectMessageBox(IDOK, "", text);
        bool enabled = true;
        Run({[&](HWND modal)
             {
                 if (TformDealerLibs* chooser = Chooser(modal))
                     enabled =
                         chooser->listDealers->Enabled() || chooser->bBtnOK->Enabled() || chooser->bBtnView->Enabled();
             },
             DoubleClickFirst()},
            language);
        EXPECT_FALSE(enabled);
        EXPECT_TRUE(Sessions().empty());
        // The double click on the disabled, empty list must not reach the host.
        EXPECT_EQ(host->CallCount("FindDL"), 0);
    }
}

TEST_F(DealerLibsTest, TheChoosersLookInBothLanguages)
{
    struct Case
    {
        LANGID language;
        const char* caption;
        const char* open;
        const char* view;
        const char* close;
        const char* closeHint;
    };
    for (const Case& c :
         {Case{kRussian, "Библиотеки расчёта лимитов", "Открыть", "Открыть для чтения", "Закрыть", "Закрыть окно"},
          Case{kEnglish, "Dealer libraries", "Open", "Open Read-Only", "Close", "Close the window"}})
    {
        SCOPED_TRACE(c.language);
        Run({[&](HWND modal)
             {
                 TformDealerLibs* chooser = Chooser(modal);
                 ASSERT_NE(chooser, nullptr);
                 EXPECT_EQ(chooser->GetText(), Cp1251(c.caption));
                 EXPECT_EQ(chooser->bBtnOK->Caption(), Cp1251(c.open));
                 EXPECT_EQ(chooser->bBtnView->Caption(), Cp1251(c.view));
                 EXPECT_EQ(chooser->bBtnCancel->Caption(), Cp1251(c.close));
                 EXPECT_EQ(chooser->bBtnCancel->Hint(), Cp1251(c.closeHint));
                 // Enter presses the default button and Esc the cancel button, so these two
                 // properties give the dialog its keyboard handling.
                 EXPECT_TRUE(chooser->bBtnOK->Default());
                 EXPECT_TRUE(chooser->bBtnCancel->Cancel());
                 EXPECT_EQ(chooser->BorderStyle(), vcl::bsDialog);
                 EXPECT_EQ(chooser->ClientWidth(), 325);
                 EXPECT_EQ(chooser->ClientHeight(), 219);
             }},
            c.language);
    }
}

TEST_F(DealerLibsTest, EscClosesTheChooser)
{
    // Run is not used here because it would add a click on Close after Esc has already closed the
    // chooser.
    host->RegisterAll();
    const int result = static_cast<int>(
        win32ui::testing::RunModal([] { return DL_ShowEditor(); }, {vcl::testing::PressKey("listDealers", VK_ESCAPE)}));
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(Sessions().empty());
}

TEST_F(DealerLibsTest, WithoutAMainWindowClassNothingIsFetchedOrHeld)
{
    // A class under the main window's name that is no main window.
    vcl::RegisterComponentClass(kEditorWindowClass,
                                [](vcl::TComponent* owner) -> vcl::TComponent* { return new vcl::TPanel(owner); });
    // The person is told why Open does nothing.
    ExpectMessageBox(IDOK, "", Cp1251("Окно редактирования настроек недоступно в этой версии библиотеки."));
    Run({vcl::testing::Click("bBtnOK")});
    // The window class is checked before the library is asked for, so a failure at that point
    // leaves no hold to release.
    EXPECT_EQ(host->CallCount("FindDL"), 0);
    EXPECT_TRUE(host->held.empty());
    EXPECT_EQ(TformDealerEdit::Instance(), nullptr);
    // The class registration outlasts this test. Without putting the recording window back, later
    // tests would get the panel.
    TRecordingEditorWindow::Install();
}

TEST_F(DealerLibsTest, AnErrorNothingCaughtIsToldTheEditorEndsAndTheHostsWindowsComeBack)
{
    // The host's own window, which the chooser's modal run disables.
    auto program = std::make_unique<vcl::TForm>(vcl::Application);
    program->Show();
    // The absent file makes the editor release its hold, and that release is the call that throws.
    host->reportedPath = host->fileFolder + "/gone.tmp";
    host->unlockThrows = "the connection is gone";
    host->RegisterAll();
    // Only the exception's own text is expected: the release comes before the missing-file
    // message, which is therefore not reached.
    ExpectMessageBox(IDOK, "", "the connection is gone");
    const int result =
        static_cast<int>(win32ui::testing::RunModal([] { return DL_ShowEditor(); }, {vcl::testing::Click("bBtnOK")}));
    // No closing click is queued, since the error itself ends the chooser, and 0 sets this ending
    // apart from the -1 of a normal close.
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(IsWindowEnabled(program->Handle()));
    EXPECT_EQ(TformDealerEdit::Instance(), nullptr);
    EXPECT_EQ(vcl::TextLanguage(), kRussian);
}

} // namespace
} // namespace scrivel::testing
