// The class lists that may mean all classes.
#include <gtest/gtest.h>

#include "../FrameFixture.h"
#include "../GridFrameFixture.h"

namespace scrivel::testing
{
namespace
{

// Runs two frames over one shared class list and checks how that list changes as the user picks
// all classes, adds or deletes a class, or loads the exchange's classes. SetUp fills the list with
// two codes and shows both frames; each test then hands the list to a frame with FillClassTable
// before it touches a control, because the frames edit it in place. A message box has to be
// announced with ExpectMessageBox before the action that raises it.
class ClassListTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // As in the VCL, the duplicates setting works only on a sorted list, so both are set. A
        // repeated Add is then dropped silently, and the expected texts can rely on code order.
        classes.SetSorted(true);
        classes.SetDuplicates(vcl::dupIgnore);
        classes.Add("C1");
        classes.Add("C2");
        currencies->Show();
        radio->Show();
    }
    static const char* kQuestion() { return "Вы действительно хотите использовать функционал для всех классов?"; }

    vcl::TStringList classes;
    FormControl<&TFrameTestForm::frmClassesWithDifferentCurrencies> currencies{form};
    FormControl<&TFrameTestForm::frmClassesWithACICommission> radio{form};
};

TEST_F(ClassListTest, AllClassesAnsweredNoLeavesTheListAndYesReplacesIt)
{
    bool changed = false;
    radio->Changed = &changed;
    radio->FillClassTable(&classes, true);
    EXPECT_EQ(radio->rgrAll->ItemIndex(), 1);
    ExpectMessageBox(IDNO, "", Cp1251(kQuestion()));
    radio->rgrAll->SetItemIndex(0);
    EXPECT_EQ(Lines(classes), "C1|C2");
    // No puts the radio group back to item 1 and leaves the change flag alone.
    EXPECT_EQ(radio->rgrAll->ItemIndex(), 1);
    EXPECT_FALSE(changed);
    ExpectMessageBox(IDYES, "", Cp1251(kQuestion()));
    radio->rgrAll->SetItemIndex(0);
    EXPECT_EQ(Lines(classes), "<ALL>");
    EXPECT_FALSE(radio->strGrdClasses->Enabled());
    EXPECT_FALSE(radio->bBtnClassAdd->Enabled());
    EXPECT_TRUE(changed);
    // Yes has dropped C1 and C2 for good, so going back to the list takes out the marker and
    // leaves nothing to show but the placeholder.
    radio->rgrAll->SetItemIndex(1);
    EXPECT_EQ(classes.Count(), 0);
    EXPECT_TRUE(radio->strGrdClasses->Enabled());
    EXPECT_EQ(Rows(*radio->strGrdClasses), (std::vector<std::string>{Cp1251("(<нет классов>)")}));
    // A list that holds the marker is shown as all classes without a question.
    classes.Add("<ALL>");
    radio->FillClassTable(&classes, true);
    EXPECT_EQ(radio->rgrAll->ItemIndex(), 0);
    EXPECT_FALSE(radio->bBtnClassAdd->Enabled());
}

TEST_F(ClassListTest, AListedClassIsToldByTheRadioGroupFrame)
{
    radio->FillClassTable(&classes, false);
    host->classChoice = "C2";
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование класса: C2"));
    radio->bBtnClassAddClick(radio->bBtnClassAdd);
    // C2 has index 1 in the sorted list, and the title row shifts it to grid row 2.
    EXPECT_EQ(radio->strGrdClasses->Row(), 2);
    host->classChoice = "EQBR";
    radio->bBtnClassAddClick(radio->bBtnClassAdd);
    EXPECT_EQ(Lines(classes), "C1|C2|EQBR");
    // The new code sorts to index 2, thus row 3; it stays selected, so Delete below asks about
    // EQBR.
    EXPECT_EQ(radio->strGrdClasses->Row(), 3);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс (EQBR)?"));
    radio->bBtnClassDelClick(radio->bBtnClassDel);
    EXPECT_EQ(Lines(classes), "C1|C2");
}

TEST_F(ClassListTest, TheDifferentCurrenciesFrameKeepsItsClassesBesideAll)
{
    currencies->FillClassTable(&classes);
    EXPECT_TRUE(currencies->RB_ByList->Checked());
    ExpectMessageBox(IDYES, "", Cp1251(kQuestion()));
    currencies->RB_ALL->SetChecked(true);
    // The marker sorts before the letters. C1 and C2 stay behind it, which lets RB_ByList bring
    // them back, unlike in the radio group frame.
    EXPECT_EQ(Lines(classes), "<ALL>|C1|C2");
    EXPECT_FALSE(currencies->bBtnAddMOEXClasses->Enabled());
    currencies->RB_ByList->SetChecked(true);
    EXPECT_EQ(Lines(classes), "C1|C2");
    EXPECT_TRUE(currencies->bBtnAddMOEXClasses->Enabled());
    // No keeps the list by list.
    ExpectMessageBox(IDNO, "", Cp1251(kQuestion()));
    currencies->RB_ALL->SetChecked(true);
    EXPECT_EQ(Lines(classes), "C1|C2");
    EXPECT_TRUE(currencies->RB_ByList->Checked());
}

TEST_F(ClassListTest, TheExchangeClassesTwiceListEachCodeOnce)
{
    currencies->FillClassTable(&classes);
    currencies->bBtnAddMOEXClassesClick(currencies->bBtnAddMOEXClasses);
    currencies->bBtnAddMOEXClassesClick(currencies->bBtnAddMOEXClasses);
    // The second click adds nothing; the grid has one row more than the list, for its title.
    EXPECT_EQ(classes.Count(), 52);
    EXPECT_EQ(currencies->strGrdClasses->RowCount(), 53);
    EXPECT_GE(classes.IndexOf("TQQD"), 0);
    EXPECT_GE(classes.IndexOf("AUBB_BND"), 0);
}

} // namespace
} // namespace scrivel::testing
