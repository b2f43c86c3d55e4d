// The classes-with-securities frames and the list-and-memo routines the
// main window runs them with.
#include <gtest/gtest.h>

#include "../FrameFixture.h"
#include "../GridFrameFixture.h"
#include "RecordLists.h"
#include "frames/ListMemoHelpers.h"

namespace scrivel::testing
{
namespace
{

// Drives the list-and-memo routines over a list of records, a grid with one row per record and a
// memo with the securities of the current record. Grid row r stands for record r - 1, as row 0
// holds the title, so the tests fill the list and re-sort the grid before they select, store,
// delete or check. The selected row decides which record is stored or deleted. The checks return
// false after a message that names the failing record.
class ClassesWithSecuritiesTest
    : public GridFrameTest<FrameTest, &TFrameTestForm::frmCrossTradeRetry, &TfrmClassesWithAllSecurs::strGrdClasses>
{
protected:
    static void AddAllowed(TAllowedSecurityList& list, const char* code, const char* securities)
    {
        auto record = std::make_unique<TAllowedSecurity>();
        record->classCode = code;
        record->list = securities;
        // The same side that a record added through the picker gets.
        record->side = 1;
        list.push_back(std::move(record));
    }
    static void AddSideTerm(TSideTermList& list, const char* code, char side, int term, const char* classes)
    {
        auto record = std::make_unique<TSecuritySideTermAndClassCodes>();
        record->security = code;
        // Side is kept in one byte, as the character's code ('B' is 66), and term in two, so a
        // term has to fit -32768 to 32767.
        record->side = static_cast<std::uint8_t>(side);
        record->term = static_cast<std::int16_t>(term);
        record->classes = classes;
        list.push_back(std::move(record));
    }
    // The list of these classes and their securities, shown in the grid.
    void ShowAllowed(TAllowedSecurityList& list, std::initializer_list<std::pair<const char*, const char*>> rows)
    {
        for (const auto& [code, securities] : rows)
            AddAllowed(list, code, securities);
        // AddAllowed touches the list alone; this call brings the grid into line with it.
        ResortSecurityGrid(*grid, list, nullptr);
    }
    static std::string Codes(const TAllowedSecurityList& list)
    {
        return ListedText(
            list, [](const auto& r) -> std::string { return r.classCode; }, ",");
    }
};

TEST_F(ClassesWithSecuritiesTest, AddingAListedCodeOnlySelectsItsRow)
{
    TAllowedSecurityList list;
    AddAllowed(list, "C1", "<ALL>");
    AddAllowed(list, "C2", "SBER");
    bool changed = false;
    ResortSecurityGrid(*grid, list, nullptr);
    // Starts on the "<ALL>" row, where the radio group stands at 0 and the memo is disabled; a new
    // code has to turn both round.
    ClassesWithSecuritiesSelectRow(*frame, list, 1, true, changed, nullptr);
    host->classChoice = "c2";
    // The lookup ignores case, so "c2" finds C2. The result 0 tells the caller that no record was
    // added, 1 that one was.
    EXPECT_EQ(AddSecurityToGridList(list, *grid, *frame->memSecurs, frame->rGrpSecType, false, false, false), 0);
    EXPECT_EQ(Codes(list), "C1,C2");
    EXPECT_EQ(grid->Row(), 2);
    // A new code is added with its list to be typed.
    host->classChoice = "EQBR";
    EXPECT_EQ(AddSecurityToGridList(list, *grid, *frame->memSecurs, frame->rGrpSecType, false, false, false), 1);
    EXPECT_EQ(Codes(list), "C1,C2,EQBR");
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(frame->rGrpSecType->ItemIndex(), 1);
    EXPECT_TRUE(frame->memSecurs->Enabled());
    EXPECT_EQ(list[2]->side, 1);
}

TEST_F(ClassesWithSecuritiesTest, DeletingARowSelectsTheFirstOrTheRowAbove)
{
    // Each pair is the row deleted and the row selected afterwards. Deleting row 4 selects row 3,
    // but row 1 has only the title above it, so the selection stays at 1, where A2 has moved up.
    for (const auto& [deleted, selected] : {std::pair{2, 1}, std::pair{4, 3}, std::pair{1, 1}, std::pair{5, 4}})
    {
        SCOPED_TRACE(deleted);
        TAllowedSecurityList list;
        ShowAllowed(list, {{"A1", "X"}, {"A2", "X"}, {"A3", "X"}, {"A4", "X"}, {"A5", "X"}});
        grid->FocusCell(0, deleted);
        ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный элемент?"));
        EXPECT_EQ(DeleteGridListItem(list, *grid, frame->bBtnClassDel), 1);
        EXPECT_EQ(list.size(), 4u);
        EXPECT_EQ(grid->Row(), selected);
    }
    // No keeps the list; the only record deleted leaves no data row.
    TAllowedSecurityList one;
    ShowAllowed(one, {{"A1", "X"}});
    ExpectMessageBox(IDNO);
    EXPECT_EQ(DeleteGridListItem(one, *grid, frame->bBtnClassDel), 0);
    ExpectMessageBox(IDYES);
    EXPECT_EQ(DeleteGridListItem(one, *grid, frame->bBtnClassDel), 1);
    // A grid needs at least one row that is not fixed, so once only the title row is left it can
    // no longer be a fixed one.
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->FixedRows(), 0);
}

TEST_F(ClassesWithSecuritiesTest, AnAllListInAnyCaseCountsAsAllWhenTheRowIsEntered)
{
    TAllowedSecurityList list;
    ShowAllowed(list, {{"C1", "<all>"}, {"C2", "SBER, AFLT,SBER"}});
    bool changed = false;
    ClassesWithSecuritiesSelectRow(*frame, list, 1, true, changed, nullptr);
    EXPECT_EQ(frame->rGrpSecType->ItemIndex(), 0);
    EXPECT_FALSE(frame->memSecurs->Enabled());
    ClassesWithSecuritiesSelectRow(*frame, list, 2, true, changed, nullptr);
    EXPECT_EQ(frame->rGrpSecType->ItemIndex(), 1);
    EXPECT_TRUE(frame->memSecurs->Enabled());
    // Entering the row tidies the stored text: "SBER, AFLT,SBER" is split at the commas, trimmed,
    // sorted and rid of the second SBER.
    EXPECT_EQ(frame->memSecurs->Text(), "AFLT, SBER");
    // The radio group's first item stores "<ALL>".
    grid->FocusCell(0, 2);
    frame->rGrpSecType->SetItemIndex(0);
    // Storing goes to the record of the focused row, here row 2 and so list[1]. The radio group
    // outweighs the memo, and the securities give way to the marker.
    ClassesWithSecuritiesStoreRow(*frame, true, list);
    EXPECT_EQ(list[1]->list, "<ALL>");
}

TEST_F(ClassesWithSecuritiesTest, TheCodeGridOpensNoEditorAndTheKeysClickTheButtons)
{
    TAllowedSecurityList list;
    ShowAllowed(list, {{"C1", "X"}});
    grid->SetFocus();
    // Lets the focus change be handled before the keys are typed.
    win32ui::testing::PumpMessages();
    Type(*grid, "AB");
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(0, 1), "C1");
    // The main window binds the buttons; the keys click them.
    int adds = 0;
    int deletes = 0;
    // A TNotifyEvent binds an object and one of its methods, so the counting sits in a small
    // object that raises the int it points at.
    struct Counter : vcl::TObject
    {
        int* count = nullptr;
        void Click(vcl::TObject*) { ++*count; }
    } addCounter, delCounter;
    addCounter.count = &adds;
    delCounter.count = &deletes;
    for (TClassesMemoFrame* f : std::initializer_list<TClassesMemoFrame*>{frame, form->frmAllowedSecur})
    {
        f->bBtnClassAdd->OnClick = vcl::TNotifyEvent(&addCounter, &Counter::Click);
        f->bBtnClassDel->OnClick = vcl::TNotifyEvent(&delCounter, &Counter::Click);
        WORD key = VK_INSERT;
        f->strGrdClassesKeyDown(f->strGrdClasses, key, 0);
        // The handler takes the key by reference and may zero it, so the variable is set anew
        // before each call.
        key = VK_DELETE;
        f->strGrdClassesKeyDown(f->strGrdClasses, key, 0);
        // A Delete that clicked the button goes no further.
        EXPECT_EQ(key, 0) << f->Name();
    }
    // Two frames, each given one Insert and one Delete, make two clicks of either kind.
    EXPECT_EQ(adds, 2);
    EXPECT_EQ(deletes, 2);
}

TEST_F(ClassesWithSecuritiesTest, SideTermRecordsRepeatOnlyWithTheSameSideAndTerm)
{
    TfrmClassesSideTermWithAllSecurs& sideTerm = *form->frmProhibitREPOByFirstPartSideAndTerm;
    bool changed = false;
    TSideTermList list;
    // These two differ in side alone, which is enough for the check to let SBER stand twice.
    AddSideTerm(list, "SBER", 'B', 5, "C1");
    AddSideTerm(list, "SBER", 'S', 5, "C1");
    ResortSideTermGrid(*sideTerm.strGrdClasses, list, nullptr);
    EXPECT_TRUE(ClassesSideTermCheck(sideTerm, list, changed));
    // Security, side and term now match an earlier record; the different class list, C2 instead of
    // C1, does not make it a separate one.
    AddSideTerm(list, "SBER", 'S', 5, "C2");
    ResortSideTermGrid(*sideTerm.strGrdClasses, list, nullptr);
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: SBER"));
    EXPECT_FALSE(ClassesSideTermCheck(sideTerm, list, changed));
    // An empty class list is the next check.
    list.pop_back();
    // With the repeat gone the check gets as far as the class lists, where a single blank counts
    // as empty.
    list[0]->classes = " ";
    ResortSideTermGrid(*sideTerm.strGrdClasses, list, nullptr);
    ExpectMessageBox(IDOK, "", Cp1251("Для инструмента SBER установлен пустой список классов"));
    EXPECT_FALSE(ClassesSideTermCheck(sideTerm, list, changed));
}

TEST_F(ClassesWithSecuritiesTest, TheClassCheckNamesAnUnknownClassAndKeepsThePage)
{
    TAllowedSecurityList list;
    ShowAllowed(list, {{"C1", "SBER"}, {"ZZ", "SBER"}});
    bool changed = false;
    ExpectMessageBox(IDOK, "", Cp1251("Класса ZZ не существует"));
    EXPECT_FALSE(ClassesWithSecuritiesCheck(*frame, list, changed, TformDealerEdit::Instance()->treeOptions, false, 1));
    EXPECT_EQ(grid->Row(), 2);
    // The page number given as the last argument, 1, is the tree node that the failed check
    // selects.
    EXPECT_EQ(SelectedNodes(), std::vector<int>{1});
    // Rows of securities are not looked up; their empty list is named.
    list[1]->list = "";
    ExpectMessageBox(IDOK, "", Cp1251("Для бумаги ZZ установлен пустой список классов"));
    // With no tree and -1 for the page, only the message and the result matter here.
    EXPECT_FALSE(ClassesWithSecuritiesCheck(*frame, list, changed, nullptr, true, -1));
    // Both codes now exist and both lists are filled, so the repeated C1 is all that is left to
    // fail.
    list[1]->classCode = "C1";
    list[1]->list = "AFLT";
    ResortSecurityGrid(*grid, list, nullptr);
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: C1"));
    EXPECT_FALSE(ClassesWithSecuritiesCheck(*frame, list, changed, nullptr, false, -1));
}

} // namespace
} // namespace scrivel::testing
