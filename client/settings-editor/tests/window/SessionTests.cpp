// One editing session of the editor window on the recording host: what is
// written, handed over and given back at its end, and its caption.
#include "EditorWindowFixture.h"
#include "shell/ShowEditor.h"

namespace scrivel::testing
{
namespace
{

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class EditorSession : public EditorWindowTest
{
};

// How a session ends, and what the host then sees.
struct SessionCase
{
    const char* name;
    bool viewOnly;
    // The window is opened for editing, but the host reports the library as held by someone else,
    // so the session ends like a viewed one.
    bool heldByOther;
    const char* button;
    // What the host answers to SaveDL: 1 takes the upload, 0 refuses it.
    int saveAnswer;
    // The messages the end shows, in order (UTF-8).
    std::vector<const char*> messages;
    // The result of Open. It follows the button, not the outcome: OK gives true even when the
    // edits are ignored or the upload is refused.
    bool accepted;
    int saves;
    // Expected UnlockDL calls for W1. The hold is given back once on Cancel or after a refused
    // upload; a successful save needs no separate unlock, and a session without the hold must not
    // release it.
    int unlocks;
    // Whether the local copy still exists afterwards: Cancel leaves it, OK removes it.
    bool fileLeft;
};

TEST_F(EditorSession, EachEndHandsOverOrGivesBackAsTheHoldAllows)
{
    const SessionCase cases[] = {
        {"held, cancelled", false, false, "bBtnCancel", 1, {}, false, 0, 1, true},
        {"held, accepted", false, false, "bBtnOK", 1, {}, true, 1, 0, false},
        {"viewed, accepted",
         true,
         false,
         "bBtnOK",
         1,
         {"Результаты редактирования проигнорированы!"},
         true,
         0,
         0,
         false},
        {"viewed, cancelled", true, false, "bBtnCancel", 1, {}, false, 0, 0, true},
        {"held by another, accepted",
         false,
         true,
         "bBtnOK",
         1,
         {"Результаты редактирования проигнорированы!"},
         true,
         0,
         0,
         false},
        {"held, the upload refused",
         false,
         false,
         "bBtnOK",
         0,
         {"При сохранении настроек возникла ошибка!"},
         true,
         1,
         1,
         false},
    };
    for (const SessionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ResolveWithTwoLibraries());
        host->saveAnswer = c.saveAnswer;
        if (c.heldByOther)
        {
            host->heldByOther = {"W1"};
        }
        // The counter is static and outlives the window, so it is set back for each case.
        TCheckedDealerEditor::Checks() = 0;
        // Queued in the order shown and before Open, because the whole session, boxes included,
        // runs inside that call.
        for (const char* message : c.messages)
        {
            ExpectMessageBox(IDOK, "", Cp1251(message));
        }
        const bool accepted = Open("W1", c.viewOnly, {Click(c.button)});
        EXPECT_EQ(accepted, c.accepted);
        // The check runs on OK even when the library is only viewed, and not at all on Cancel.
        EXPECT_EQ(TCheckedDealerEditor::Checks(), std::string(c.button) == "bBtnOK" ? 1 : 0);
        EXPECT_EQ(host->CallCount("SaveDL"), c.saves);
        EXPECT_EQ(Calls("UnlockDL(W1)"), c.unlocks);
        EXPECT_EQ(std::filesystem::exists(path), c.fileLeft);
        if (c.fileLeft)
        {
            EXPECT_EQ(ReadWhole(path), kW1File) << "nothing is written over a session not handed over";
        }
        if (c.saves > 0)
        {
            // The host is handed the path of the local copy, and the text it kept is examined
            // below because the file itself is gone by now.
            EXPECT_EQ(Calls("SaveDL(W1," + path + ")"), 1);
            // The writer's file, read again from the model.
            EXPECT_NE(host->saved["W1"].find("CheckUser=1"), std::string::npos) << host->saved["W1"];
        }
        if (c.accepted)
        {
            // An accepted session lets go of the model, so the window must not be asked for
            // settings after this point.
            EXPECT_EQ(window->OptDealer(), nullptr);
        }
        DropWindow();
    }
}

TEST_F(EditorSession, EscAndTheSystemMenuEndTheSessionAsCancel)
{
    const std::pair<const char*, Step> ends[] = {
        {"Esc", vcl::testing::PressKey("treeOptions", VK_ESCAPE)},
        {"the system menu", [](HWND modal) { PostMessageA(modal, WM_CLOSE, 0, 0); }},
    };
    for (const auto& [name, end] : ends)
    {
        SCOPED_TRACE(name);
        // The fixture's call log runs on across the loop, so it is emptied to count the unlock of
        // this ending alone.
        host->calls.clear();
        EXPECT_FALSE(Open("W1", false, {end}));
        EXPECT_EQ(Calls("UnlockDL(W1)"), 1);
        EXPECT_EQ(host->CallCount("SaveDL"), 0);
        EXPECT_EQ(TCheckedDealerEditor::Checks(), 0);
        DropWindow();
    }
}

TEST_F(EditorSession, AFailedCheckKeepsTheWindowOpenUntilItPasses)
{
    // Makes the first OK fail. The step between the two clicks then sees the window still open and
    // lets the second one pass.
    TCheckedDealerEditor::Passes() = false;
    const bool accepted = Open("W1", false,
                               {Click("bBtnOK"),
                                Look(
                                    [](TformDealerEditor& w)
                                    {
                                        EXPECT_TRUE(IsWindowVisible(w.Handle()));
                                        EXPECT_FALSE(w.Accepted());
                                        TCheckedDealerEditor::Passes() = true;
                                    }),
                                Click("bBtnOK")});
    EXPECT_TRUE(accepted);
    // One check for each click on OK, but a single upload, since the failed check stops the
    // session from ending.
    EXPECT_EQ(TCheckedDealerEditor::Checks(), 2);
    EXPECT_EQ(host->CallCount("SaveDL"), 1);
}

TEST_F(EditorSession, AFileThatCannotBeWrittenIsNotHandedOverAndTheHoldIsGivenBack)
{
    // The local copy's folder becomes a plain file while the window is open:
    // neither the old copy's deletion nor the new file can happen.
    const std::filesystem::path folder = std::filesystem::path(host->fileFolder) / "copy";
    // The copy gets a folder of its own so that the step below can remove it whole without
    // touching the host's other files.
    std::filesystem::create_directories(folder);
    host->reportedPath = (folder / "DLFile.tmp").string();
    {
        // The block closes the stream, so the content is on disk before the session reads it.
        std::ofstream out(*host->reportedPath, std::ios::binary);
        out << kW1File;
    }
    // Two boxes in this order: the failed write itself, then the general failure to save that
    // follows from it.
    ExpectMessageBox(IDOK, "", Cp1251("Ошибка записи!"));
    ExpectMessageBox(IDOK, "", Cp1251("При сохранении настроек возникла ошибка!"));
    Open("W1", false,
         {[&](HWND)
          {
              std::filesystem::remove_all(folder);
              std::ofstream(folder.string(), std::ios::binary) << "in the way";
          },
          Click("bBtnOK")});
    // Without a written file there is nothing to upload, yet the hold must still be released, or
    // the library would stay locked.
    EXPECT_EQ(host->CallCount("SaveDL"), 0);
    EXPECT_EQ(Calls("UnlockDL(W1)"), 1);
}

TEST_F(EditorSession, TheCaptionSaysWhetherTheLibraryIsEditedOrOnlyViewed)
{
    struct CaptionCase
    {
        LANGID build;
        bool viewOnly;
        const char* caption;
    };
    const CaptionCase cases[] = {
        {kRussian, false, "Редактирование настроек дилерской библиотеки W1"},
        {kRussian, true, "Просмотр настроек дилерской библиотеки W1 (изменения невозможны)"},
        {kEnglish, false, "Editing dealer library settings W1"},
        {kEnglish, true, "Viewing the settings of dealer library W1 (no modifications allowed)"},
    };
    for (const CaptionCase& c : cases)
    {
        SCOPED_TRACE(c.caption);
        SetBuildLanguage(c.build);
        // The build language and the text language are separate settings, so both are switched for
        // the caption and the buttons to agree.
        vcl::SetTextLanguage(c.build);
        const bool russian = c.build == kRussian;
        std::string caption;
        std::string buttons;
        Open("W1", c.viewOnly,
             {Look(
                  [&](TformDealerEditor& w)
                  {
                      // Copied while the window is up and compared after Open returns, once the
                      // session has ended.
                      caption = w.Caption();
                      buttons = w.bBtnOK->Caption() + "|" + w.bBtnOK->Hint() + "|" + w.bBtnCancel->Caption() + "|" +
                                w.bBtnCancel->Hint();
                  }),
              Click("bBtnCancel")});
        EXPECT_EQ(caption, Cp1251(c.caption));
        EXPECT_EQ(buttons, Cp1251(russian ? "Принять|Принять изменения и закрыть окно|Отменить|Отменить изменения и "
                                            "закрыть окно"
                                          : "Accept|Accept changes and close the window|Cancel|Cancel the changes "
                                            "and close the window"));
        DropWindow();
    }
    // The text language is a global setting that outlasts the test, so it is put back for whatever
    // runs next.
    vcl::SetTextLanguage(kRussian);
}

// A file the reader reports on, given up in the load-errors window, opens
// no window (or closes it after a change of library) and gives the hold
// back; kept, it is edited as usual.
TEST_F(EditorSession, ALibraryGivenUpAfterItsLoadErrorsIsNeverShown)
{
    const char* faulty = "[GENERAL]\r\nDetailedDebugLog=3,x\r\n";
    // Both libraries are faulty, so the load-errors window appears for W1 now and for W2 in the
    // second half.
    host->libraryFiles = {{"W1", faulty}, {"W2", faulty}};
    // The script ends with the load-errors window: an editor window shown
    // after it would be a modal run left without steps, which fails.
    EXPECT_FALSE(Open("W1", false, {Click("bBtnAbort")}));
    // The hold is taken before the file is read, so giving the library up has to return it even
    // though no editor window was shown.
    EXPECT_EQ(Calls("UnlockDL(W1)"), 1);
    EXPECT_TRUE(std::filesystem::exists(path));

    // Kept: the window opens on it; another library given up closes it.
    host->calls.clear();
    // Only W1 is repaired. W2 keeps its faulty file, which makes the change of library below run
    // into the load-errors window.
    host->libraryFiles["W1"] = kW1File;
    EXPECT_FALSE(Open("W1", false,
                      {Look(
                           [&](TformDealerEditor& w)
                           {
                               ExpectMessageBox(IDNO, "", Cp1251("Вы хотите сохранить изменения"));
                               // Choosing W2 asks about saving W1, answered No, and then loads W2.
                               // The next step aborts its load-errors window, which closes the
                               // editor, so each library is unlocked once.
                               w.cBoxLibrary->SetItemIndex(1);
                           }),
                       Click("bBtnAbort")}));
    EXPECT_EQ(Calls("UnlockDL(W1)"), 1);
    EXPECT_EQ(Calls("UnlockDL(W2)"), 1);
    EXPECT_EQ(host->CallCount("SaveDL"), 0);
}

TEST_F(EditorSession, TheChooserOpensTheEditorsOwnWindow)
{
    // Must come before ShowEditor, which is given only a language and so has to learn the window
    // class from this registration.
    RegisterEditorWindowClass<TformDealerEditor>();
    std::string caption;
    // The steps follow the nested windows: OK in the chooser opens the editor, the next step
    // inspects it, the first Cancel closes it, and the second closes the chooser that comes back.
    win32ui::testing::RunModal([] { return ShowEditor(kRussian); },
                               {Click("bBtnOK"),
                                [&](HWND modal)
                                {
                                    // The cast proves that the modal window is the registered
                                    // editor and not the chooser still waiting; on failure the
                                    // window tree is printed.
                                    auto* editor = dynamic_cast<TformDealerEditor*>(vcl::TControl::FromHandle(modal));
                                    ASSERT_NE(editor, nullptr) << win32ui::testing::WindowTree(modal);
                                    caption = editor->Caption();
                                    EXPECT_EQ(editor->cBoxLibrary->Items().Count(), 2);
                                    EXPECT_EQ(editor->cBoxLibrary->ItemIndex(), 0);
                                },
                                Click("bBtnCancel"), Click("bBtnCancel")});
    EXPECT_EQ(caption, Cp1251("Редактирование настроек дилерской библиотеки W1"));
    EXPECT_EQ(Calls("UnlockDL(W1)"), 1);
    // No editor instance may remain once the chooser has returned.
    EXPECT_EQ(TformDealerEdit::Instance(), nullptr);
}

} // namespace
} // namespace scrivel::testing
