// Another library chosen in the editor window's library box while a
// session runs: the question about the current one, its save or release,
// and the load of the new one.
#include "EditorWindowFixture.h"

namespace scrivel::testing
{
namespace
{

using vcl::testing::Click;
using win32ui::testing::ExpectMessageBox;

class LibraryChange : public EditorWindowTest
{
};

enum class W2Is
{
    There,
    HeldByOther,
    WithoutFile,    // the host answers no file
    MissingButHeld, // the host holds it and names a path where nothing is
};

struct ChangeCase
{
    const char* name;
    bool viewOnly;
    int pick;
    int answer; // to the save question; 0: no question
    bool checkPasses;
    int saveAnswer;
    W2Is w2;
    // Messages after the question (UTF-8), in order.
    std::vector<const char*> messages;
    bool closes;
    // What the window shows after the change, when it stays open.
    const char* library;
    int comboIndex;
    bool editLocked;
    const char* caption;
    // What the host saw by the end of the session (closed with Cancel).
    int savesOfW1;
    int unlocksOfW1;
    int unlocksOfW2;
    int fetchesOfW2;
};

TEST_F(LibraryChange, EachAnswerSavesReleasesOrKeepsTheCurrentLibrary)
{
    const char* heldByOther =
        "Настройки для фирмы W2 уже редактируются другим пользователем!\rРедактирование невозможно. Настройки будут "
        "открыты только для просмотра.";
    const char* missing = "Не найден файл с настройками библиотеки расчёта лимитов!";
    const ChangeCase cases[] = {
        {"the library already open",
         false,
         0,
         0,
         true,
         1,
         W2Is::There,
         {},
         false,
         "W1",
         0,
         true,
         "Редактирование настроек дилерской библиотеки W1",
         0,
         1,
         0,
         0},
        {"Cancel",
         false,
         1,
         IDCANCEL,
         true,
         1,
         W2Is::There,
         {},
         false,
         "W1",
         0,
         true,
         "Редактирование настроек дилерской библиотеки W1",
         0,
         1,
         0,
         0},
        {"Yes with a failing check",
         false,
         1,
         IDYES,
         false,
         1,
         W2Is::There,
         {},
         false,
         "W1",
         0,
         true,
         "Редактирование настроек дилерской библиотеки W1",
         0,
         1,
         0,
         0},
        {"Yes",
         false,
         1,
         IDYES,
         true,
         1,
         W2Is::There,
         {},
         false,
         "W2",
         1,
         true,
         "Редактирование настроек дилерской библиотеки W2",
         1,
         0,
         1,
         1},
        {"Yes with the upload refused",
         false,
         1,
         IDYES,
         true,
         0,
         W2Is::There,
         {"При сохранении настроек возникла ошибка!"},
         false,
         "W2",
         1,
         true,
         "Редактирование настроек дилерской библиотеки W2",
         1,
         1,
         1,
         1},
        {"No",
         false,
         1,
         IDNO,
         true,
         1,
         W2Is::There,
         {},
         false,
         "W2",
         1,
         true,
         "Редактирование настроек дилерской библиотеки W2",
         0,
         1,
         1,
         1},
        {"viewed",
         true,
         1,
         0,
         true,
         1,
         W2Is::There,
         {},
         false,
         "W2",
         1,
         false,
         "Просмотр настроек дилерской библиотеки W2 (изменения невозможны)",
         0,
         0,
         0,
         1},
        {"W2 held by another",
         false,
         1,
         IDNO,
         true,
         1,
         W2Is::HeldByOther,
         {heldByOther},
         false,
         "W2",
         1,
         false,
         "Просмотр настроек дилерской библиотеки W2 (изменения невозможны)",
         0,
         1,
         0,
         1},
        {"W2 without a file",
         false,
         1,
         IDNO,
         true,
         1,
         W2Is::WithoutFile,
         {heldByOther, missing},
         true,
         "",
         0,
         false,
         "",
         0,
         1,
         0,
         1},
        {"W2 held, its file missing",
         false,
         1,
         IDNO,
         true,
         1,
         W2Is::MissingButHeld,
         {missing},
         true,
         "",
         0,
         false,
         "",
         0,
         1,
         1,
         1},
    };
    for (const ChangeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ResolveHost());
        host->libraries = {"W1", "W2"};
        host->libraryFiles = {{"W1", kW1File}, {"W2", kW2File}};
        host->saveAnswer = c.saveAnswer;
        if (c.w2 == W2Is::HeldByOther)
        {
            host->heldByOther = {"W2"};
        }
        if (c.w2 == W2Is::WithoutFile)
        {
            host->libraryFiles.erase("W2");
        }
        TCheckedDealerEditor::Passes() = c.checkPasses;
        std::vector<Step> steps = {[&](HWND)
                                   {
                                       if (c.w2 == W2Is::MissingButHeld)
                                       {
                                           host->reportedPath = host->fileFolder + "/nothing-here.tmp";
                                       }
                                       if (c.answer != 0)
                                       {
                                           ExpectMessageBox(c.answer, "",
                                                            Cp1251("Вы хотите сохранить изменения в настройках "
                                                                   "текущей библиотеки?"));
                                       }
                                       for (const char* message : c.messages)
                                       {
                                           ExpectMessageBox(IDOK, "", Cp1251(message));
                                       }
                                       window->cBoxLibrary->SetItemIndex(c.pick);
                                   }};
        if (!c.closes)
        {
            steps.push_back(Look(
                [&](TformDealerEditor& w)
                {
                    EXPECT_EQ(w.LibraryName(), c.library);
                    EXPECT_EQ(w.cBoxLibrary->ItemIndex(), c.comboIndex);
                    EXPECT_EQ(w.EditLocked(), c.editLocked);
                    EXPECT_EQ(w.Caption(), Cp1251(c.caption));
                    EXPECT_FALSE(w.Accepted());
                    ASSERT_NE(w.OptDealer(), nullptr);
                    // The model is the library's now shown.
                    EXPECT_EQ(w.OptDealer()->CheckUser, std::string(c.library) == "W1");
                    EXPECT_EQ(w.pageOptions->ActivePage(), w.tabGeneral);
                }));
            steps.push_back(Click("bBtnCancel"));
        }
        EXPECT_FALSE(Open("W1", c.viewOnly, std::move(steps)));
        EXPECT_EQ(Calls("SaveDL(W1," + path + ")"), c.savesOfW1);
        EXPECT_EQ(Calls("UnlockDL(W1)"), c.unlocksOfW1);
        EXPECT_EQ(Calls("UnlockDL(W2)"), c.unlocksOfW2);
        EXPECT_EQ(host->CallCount("FindDL") - 1, c.fetchesOfW2);
        EXPECT_EQ(host->CallCount("SaveDL"), c.savesOfW1) << "W2 is never saved";
        DestroyEditorWindow();
        window = nullptr;
        host->reportedPath.reset();
    }
}

} // namespace
} // namespace scrivel::testing
