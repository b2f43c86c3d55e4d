// The users page's voice-trade commission by class or group: adding a
// class (once), the delete question, and the rows stored when the panel is
// left, refused whole when a code is unknown.
#include <gtest/gtest.h>

#include "PeopleFixture.h"
#include "frames/commission/CommissionByClassFrames.h"
#include "model/CodeLists.h"
#include "pages/PageGrids.h"
#include "vcl/testing/FormKit.h"

namespace scrivel::testing
{
namespace
{

// Each test starts with user 5 selected and the sheet of commissions by class shown, its grid
// still without data rows.
class UsersVoiceCommissionTest : public PeopleTest
{
protected:
    void SetUp() override
    {
        PeopleTest::SetUp();
        model->CheckUser = true;
        // The record is added before the page is mounted, so the page has a user to select and the
        // panel is enabled.
        model->Users.push_back(NewUserDE(5, "Petrov Ivan I"));
        MountUsers();
        users->pcUserSettings->SetActivePage(users->tsVoiceCommByClasses);
        win32ui::testing::PumpMessages();
    }
    vcl::TStringGrid& Grid() { return *users->frmVoiceCommByClasses->strGrdComisTypeOnClasses; }
    void AddClass(const char* code)
    {
        // The class is set first because the handler asks the host for it while it runs. The
        // handler also opens a dialog, so it is called inside RunModal, where btnChoice0 answers
        // it.
        host->classChoice = code;
        RunModal(
            [&]
            {
                users->btnAddVoiceCommByClassesClick(users->btnAddVoiceCommByClasses);
                return INT_PTR(0);
            },
            {Click("btnChoice0")});
    }
};

TEST_F(UsersVoiceCommissionTest, AClassIsAddedOnceWithTheVoiceTitles)
{
    ASSERT_NE(users->frmVoiceCommByClasses, nullptr);
    EXPECT_TRUE(users->pnlVoiceCommByClasses->Enabled());
    AddClass("TQBR");
    ASSERT_EQ(Grid().RowCount(), 2);
    EXPECT_EQ(Grid().Cells(0, 1), "TQBR");
    EXPECT_EQ(Grid().Cells(3, 1), "");
    EXPECT_EQ(Grid().Cells(0, 0), Cp1251("Класс/Группа"));
    EXPECT_EQ(Grid().Cells(2, 0), Cp1251("Ставка в %"));
    EXPECT_EQ(Grid().Cells(3, 0), Cp1251("Ставка за поручение"));
    // The same class again selects its row.
    AddClass("SPBFUT");
    // TQBR, SPBFUT and TQBR again make two data rows, so the count with the title is 3. The cursor
    // goes to the row already there, in column 2, where the rate is typed.
    AddClass("TQBR");
    EXPECT_EQ(Grid().RowCount(), 3);
    EXPECT_EQ(Grid().Cells(0, Grid().Row()), "TQBR");
    EXPECT_EQ(Grid().Col(), 2);
}

TEST_F(UsersVoiceCommissionTest, LeavingThePanelStoresTheRowsOrNothing)
{
    struct Case
    {
        const char* code;
        const char* rate;
        const char* message; // empty: stored
        std::size_t stored;
    };
    // The second case relies on the first: XXXX is refused, so the one row stored before it, TQBR,
    // has to be there still.
    const Case cases[] = {
        {"TQBR", "0.5", "", 1},
        {"XXXX", "0.5",
         "Наименование XXXX не обнаружено в справочнике классов и настройке \"Группы инструментов и классов\"", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        // The row is added on the first pass; the second overwrites its cells.
        if (Grid().RowCount() < 2)
            AddClass("TQBR");
        Grid().SetCells(0, 1, c.code);
        Grid().SetCells(2, 1, c.rate);
        ExpectRefusal(c.message);
        // The exit handler is called directly, so the outcome does not depend on where the focus
        // is.
        users->pnlVoiceCommByClassesExit(users->pnlVoiceCommByClasses);
        ASSERT_EQ(model->Users[0].CommissionByClassInstr.size(), c.stored);
        EXPECT_EQ(model->Users[0].CommissionByClassInstr[0]->classCode, "TQBR");
    }
    EXPECT_NE(Saved("u5").find("TQBR"), std::string::npos) << Saved("u5");
}

TEST_F(UsersVoiceCommissionTest, DeletingAsksByTheClassInBothBuilds)
{
    // The pass ends with the row deleted, so the English pass starts from an empty grid and its
    // AddClass makes a new row. Answering No first shows that the row stays, with a count of 2 for
    // the title and TQBR.
    for (const auto& [build, question] :
         {std::pair{kRussian, "Удалить класс/группу TQBR?"}, std::pair{kEnglish, "Delete the class/group TQBR?"}})
    {
        UseLanguage(build);
        AddClass("TQBR");
        ExpectMessageBox(IDNO, "", Cp1251(question));
        users->btnDelVoiceCommByClassesClick(users->btnDelVoiceCommByClasses);
        EXPECT_EQ(Grid().RowCount(), 2);
        ExpectMessageBox(IDYES, "", Cp1251(question));
        users->btnDelVoiceCommByClassesClick(users->btnDelVoiceCommByClasses);
        EXPECT_FALSE(scrivel::HasDataRows(Grid()));
    }
}

} // namespace
} // namespace scrivel::testing
