// The partners-and-settle-codes frame with the routines the main window
// forwards its events to; the test's window binds them as the editor's
// does.
#include <gtest/gtest.h>

#include "tests/frames/FrameFixture.h"
#include "tests/frames/GridFrameFixture.h"
#include "frames/PartnersHelpers.h"

namespace scrivel::testing
{
namespace
{

// The main window's handlers of one instance.
struct PartnersWindow : vcl::TObject
{
    // Neither the frame nor the list is owned here. Both must be set before an event fires, since
    // the handlers dereference them unchecked.
    TfrmPartnersAndSettleCodes* frame = nullptr;
    TPartnersList* list = nullptr;
    // Passed by reference to the key, add and delete routines, which report through it that the
    // data changed.
    bool changed = false;

    // A refusal already made stands; otherwise the row routine decides. The column plays no part.
    void SelectCell(vcl::TObject*, int, int row, bool& canSelect)
    {
        if (canSelect)
            canSelect = PartnersAndSettleCodesSelectRow(*frame, *list, row);
    }
    // Passes each edit on to the list at once, without waiting for the row to be left.
    void SetEditText(vcl::TObject*, int col, int row, const AnsiString& text)
    {
        PartnersAndSettleCodesSetCell(*frame, *list, col, row, text);
    }
    void KeyPress(vcl::TObject*, char& key) { PartnersAndSettleCodesKeyPress(*frame, changed, key); }
    void Add(vcl::TObject*) { PartnersAndSettleCodesAdd(*frame, *list, changed); }
    void Delete(vcl::TObject*) { PartnersAndSettleCodesDelete(*frame, *list, changed); }
};

// Holds the list and the window whose handlers the grid and buttons call. Cases either act on the
// controls or call the forwarded routines directly.
class PartnersTest : public FrameTest
{
protected:
    // The base set-up runs first because the frame belongs to its form. The window gets its
    // pointers before the events are bound, so no handler meets a null one.
    void SetUp() override
    {
        FrameTest::SetUp();
        frame->Show();
        window.frame = frame;
        window.list = &list;
        vcl::TStringGrid& grid = *frame->strGrdClasses;
        grid.OnSelectCell = vcl::TSelectCellEvent(&window, &PartnersWindow::SelectCell);
        grid.OnSetEditText = vcl::TSetEditEvent(&window, &PartnersWindow::SetEditText);
        grid.OnKeyPress = vcl::TKeyPressEvent(&window, &PartnersWindow::KeyPress);
        frame->bBtnClassAdd->OnClick = vcl::TNotifyEvent(&window, &PartnersWindow::Add);
        frame->bBtnClassDel->OnClick = vcl::TNotifyEvent(&window, &PartnersWindow::Delete);
    }
    // Appends a record that the list then owns. An empty partners text adds no partner. The grid
    // shows the record only after the case calls FillClassAndSettleCodes.
    void AddRecord(const char* classCode, const char* partners, const char* side = "", std::int64_t term = -1)
    {
        auto record = std::make_unique<TPartnersAndSettleCodes>();
        record->classCode = classCode;
        record->side = side;
        record->term = term;
        if (*partners)
            record->partners.Add(partners);
        list.push_back(std::move(record));
    }

    FormControl<&TFrameTestForm::frmProhibitedPartnersAndSettleCodes> frame{form};
    TPartnersList list;
    PartnersWindow window;
};

TEST_F(PartnersTest, AnEmptyOrAllSettleCodeTextMeansAllSettleCodes)
{
    AddRecord("C1", "<ALL>");
    frame->FillClassAndSettleCodes(&list);
    // An empty code between two commas, or <ALL> among other codes, is enough to make the whole
    // text mean all.
    for (const char* text : {"A,,B", "<ALL>", "", "A, <ALL>, B"})
    {
        SCOPED_TRACE(text);
        // Gives every round something to clear; without it a count of 0 would prove nothing.
        list[0]->settleCodes.Add("OLD");
        PartnersAndSettleCodesSetCell(*frame, list, 1, 1, text);
        EXPECT_EQ(list[0]->settleCodes.Count(), 0);
    }
    // Blanks around the codes are dropped, leaving Y0 and Z1.
    PartnersAndSettleCodesSetCell(*frame, list, 1, 1, " Y0 , Z1");
    EXPECT_EQ(Lines(list[0]->settleCodes), "Y0|Z1");
    // Column 0 is the class code, cut to 16 characters: the 18 letters up to R end at P.
    PartnersAndSettleCodesSetCell(*frame, list, 0, 1, "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(list[0]->classCode, "ABCDEFGHIJKLMNOP");
}

TEST_F(PartnersTest, ANegotiatedDealsRowShowsAnEmptyDisabledTerm)
{
    AddRecord("C1", "P1", "B", 30);
    // The term 7 is in the record, yet the edit must stay empty and disabled for this class.
    AddRecord("<ALL_NDM>", "<ALL>", "S", 7);
    frame->FillClassAndSettleCodes(&list);
    EXPECT_TRUE(PartnersAndSettleCodesSelectRow(*frame, list, 1));
    EXPECT_EQ(frame->editMaxRepoTerm->Text(), "30");
    EXPECT_TRUE(frame->editMaxRepoTerm->Enabled());
    // Side B is item 1 and S, in the next row, item 2. Named partners choose item 1 of the group,
    // while <ALL> chooses item 0 and disables the memo.
    EXPECT_EQ(frame->cmbSide->ItemIndex(), 1);
    EXPECT_EQ(frame->rGrpSecType->ItemIndex(), 1);
    EXPECT_EQ(frame->memSecurs->Text(), "P1");
    EXPECT_TRUE(PartnersAndSettleCodesSelectRow(*frame, list, 2));
    EXPECT_EQ(frame->editMaxRepoTerm->Text(), "");
    EXPECT_FALSE(frame->editMaxRepoTerm->Enabled());
    EXPECT_EQ(frame->cmbSide->ItemIndex(), 2);
    EXPECT_EQ(frame->rGrpSecType->ItemIndex(), 0);
    EXPECT_FALSE(frame->memSecurs->Enabled());
}

TEST_F(PartnersTest, DeletingARowSelectsTheLastRowOrTheRowAbove)
{
    // Each pair is the deleted row and the row selected afterwards. Of five rows four remain:
    // deleting row 2 or 1 selects the last, row 4, while deleting row 4 selects row 3 above it.
    for (const auto& [deleted, selected] : {std::pair{2, 4}, std::pair{1, 4}, std::pair{4, 3}})
    {
        SCOPED_TRACE(deleted);
        list.clear();
        for (const char* code : {"C1", "C2", "C3", "C4", "C5"})
            AddRecord(code, "<ALL>");
        frame->FillClassAndSettleCodes(&list);
        frame->strGrdClasses->FocusCell(0, deleted);
        ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс?"));
        // The flag lives through all rounds, so it is lowered here to show that this deletion
        // raised it.
        window.changed = false;
        PartnersAndSettleCodesDelete(*frame, list, window.changed);
        EXPECT_EQ(list.size(), 4u);
        EXPECT_EQ(frame->strGrdClasses->Row(), selected);
        EXPECT_TRUE(window.changed);
    }
}

TEST_F(PartnersTest, ALongCounterpartyIsToldAndThenBlocksTheExit)
{
    AddRecord("C1", "<ALL>");
    frame->FillClassAndSettleCodes(&list);
    // The second code has 13 characters, one more than allowed.
    frame->memSecurs->SetText("P1, ABCDEFGHIJKLM");
    ExpectMessageBox(IDOK, "",
                     Cp1251("Код контрагента не может превышать 12 символов. Исправьте коды: ABCDEFGHIJKLM"));
    // The refusal leaves the changed flag alone although the codes do reach the record, in sorted
    // order.
    EXPECT_FALSE(PartnersAndSettleCodesStorePartners(*frame, list, window.changed));
    EXPECT_FALSE(window.changed);
    // The codes stay stored until corrected, and the frame is not left.
    EXPECT_EQ(Lines(list[0]->partners), "ABCDEFGHIJKLM|P1");
    ExpectMessageBox(IDOK, "",
                     Cp1251("Код контрагента не может превышать 12 символов. Исправьте коды: ABCDEFGHIJKLM"));
    // A refused exit goes back to the given tree node, here 1, and keeps the row with the bad code
    // selected.
    EXPECT_FALSE(PartnersAndSettleCodesExit(*frame, list, TformDealerEdit::Instance()->treeOptions, 1));
    EXPECT_EQ(SelectedNodes(), std::vector<int>{1});
    EXPECT_EQ(frame->strGrdClasses->Row(), 1);
    frame->memSecurs->SetText("P1, P2");
    EXPECT_TRUE(PartnersAndSettleCodesStorePartners(*frame, list, window.changed));
    // With nothing to refuse, the exit passes with a null tree and node -1.
    EXPECT_TRUE(PartnersAndSettleCodesExit(*frame, list, nullptr, -1));
}

TEST_F(PartnersTest, TwoEqualRowsWithoutSettleCodesBlockEveryRowChange)
{
    AddRecord("C1", "<ALL>", "B", 5);
    AddRecord("C2", "<ALL>");
    // Rows 1 and 3 agree in class, side and term. Their partners differ, which does not stop them
    // from being a repeat.
    AddRecord("C1", "P1", "B", 5);
    frame->FillClassAndSettleCodes(&list);
    vcl::TStringGrid& grid = *frame->strGrdClasses;
    for (int target : {2, 1})
    {
        ExpectMessageBox(IDOK, "", Cp1251("Дублирование параметров ограничений для класса C1"));
        grid.FocusCell(0, target);
        EXPECT_EQ(grid.Row(), 3);
    }
    // A settle code in one of them only is no repeat.
    list[2]->settleCodes.Add("Y0");
    grid.FocusCell(0, 2);
    EXPECT_EQ(grid.Row(), 2);
    // One in common is.
    list[0]->settleCodes.Add("Y0");
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование параметров ограничений для класса C1"));
    grid.FocusCell(0, 1);
    // The move started from row 2, so the refusal does more than stay put: it selects row 3, the
    // later of the two equal rows.
    EXPECT_EQ(grid.Row(), 3);
}

TEST_F(PartnersTest, ATermThatIsNoWholeNumberIsRefused)
{
    AddRecord("C1", "<ALL>");
    frame->FillClassAndSettleCodes(&list);
    window.changed = true;
    // Text that does not read as a number never reaches the record, so the term remains -1, unlike
    // the negative number below.
    frame->editMaxRepoTerm->SetText("5-1");
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение: 5-1"));
    EXPECT_FALSE(PartnersAndSettleCodesStoreTerm(*frame, list, window.changed));
    EXPECT_EQ(list[0]->term, -1);
    // A negative number stays stored, and is refused.
    frame->editMaxRepoTerm->SetText("-3");
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение: -3"));
    EXPECT_FALSE(PartnersAndSettleCodesStoreTerm(*frame, list, window.changed));
    EXPECT_EQ(list[0]->term, -3);
    frame->editMaxRepoTerm->SetText("14");
    EXPECT_TRUE(PartnersAndSettleCodesStoreTerm(*frame, list, window.changed));
    EXPECT_EQ(list[0]->term, 14);
}

} // namespace
} // namespace scrivel::testing
