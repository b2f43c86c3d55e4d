// Another library chosen in the editor window's library box while a
// session runs: the question about the current one, its save or release,
// and the load of the new one.
#include "EditorWindowFixture.h"

namespace scrivel::testing
{
namespace
{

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

// The messages of W2 held by another user and of a library without its
// file (UTF-8).
constexpr char kHeldByOther[] =
    "Настройки для фирмы W2 уже редактируются другим пользователем!\rРедактирование невозможно. Настройки будут "
    "открыты только для просмотра.";
constexpr char kMissing[] = "Не найден файл с настройками библиотеки расчёта лимитов!";

TEST_F(LibraryChange, EachAnswerSavesReleasesOrKeepsTheCurrentLibrary)
{
    const ChangeCase cases[] = {
#define LIBRARY_CHANGE(name, viewOnly, pick, answer, checkPasses, saveAnswer, w2, closes, library, comboIndex,         \
                       editLocked, caption, savesOfW1, unlocksOfW1, unlocksOfW2, fetchesOfW2, ...)                     \
    {name,    viewOnly,   pick,       answer,  checkPasses, saveAnswer,  W2Is::w2,    {__VA_ARGS__}, closes,           \
     library, comboIndex, editLocked, caption, savesOfW1,   unlocksOfW1, unlocksOfW2, fetchesOfW2},
#include "LibraryChangeCases.def"
#undef LIBRARY_CHANGE
    };
    for (const ChangeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ResolveWithTwoLibraries());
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
        DropWindow();
        host->reportedPath.reset();
    }
}

} // namespace
} // namespace scrivel::testing
