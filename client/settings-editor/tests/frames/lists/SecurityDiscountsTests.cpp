// The security discounts frame: the new row, the row check on leaving a
// row and on leaving the frame, the base coefficients, the collateral cell
// greyed and refused under a short position, Delete and Escape.
#include <gtest/gtest.h>

#include "../GridFrameFixture.h"
#include "DiscountFramesFixture.h"
#include "RecordLists.h"
#include "vcl/Clipbrd.h"
#include "vcl/Graphics.h"

namespace scrivel::testing
{
namespace
{

// Binds the discounts frame to records and coefficients owned by the fixture, then compares cells,
// selection and records after each step. Discount makes a record with both K coefficients at 1 and
// the given D long and short-position flag; -1 means a value is not set and shows as an empty
// cell. Bind passes the addresses of the list and the coefficients, so accepted edits appear in
// the fixture's own fields. Edits are checked when a row, an edit or the whole frame is left, and
// any message box has to be expected before that step.
std::unique_ptr<TSecurityDiscounts> Discount(const char* code, double dLong = -1, int shortPosition = 0)
{
    auto record = std::make_unique<TSecurityDiscounts>();
    record->code = code;
    record->KLong = 1;
    record->KShort = 1;
    record->DLong = dLong;
    record->flagB = shortPosition;
    return record;
}

// The template arguments pick the form's frame and the grid inside it, which the cases reach as
// frame and grid.
class SecurityDiscountsTest
    : public GridFrameTest<DiscountFramesTest, &TDiscountFramesTestForm::frmSecurityDiscountsGlobal,
                           &TTFrameSecurityDiscounts::strGrdSecurityDiscounts>
{
protected:
    // Mind the order: K rel comes before K short. Both are pointers to double, so swapping them
    // would still compile.
    void Bind() { frame->SetDataAndRefill(&list, &kLong, Node(1), &kRel, &kShort); }
    // Gives the codes in list order, not grid order, so it shows whether the list was sorted.
    std::string Codes() const
    {
        return ListedText(list, [](const auto& record) -> std::string { return record.code; });
    }
    // Whether the collateral cell of the row is painted in the button face.
    bool Greyed(int row)
    {
        // Looks through the cell's drawing steps for a fill in that colour. Column 8 is the
        // collateral cell. The system colour is turned into RGB because the recorded brush is
        // compared as RGB.
        for (const vcl::TDrawStep& step : grid->DrawCell(8, row))
            if (step.kind == vcl::TDrawStep::Kind::FillRect && step.brush == vcl::ColorToRGB(vcl::clBtnFace))
                return true;
        return false;
    }

    TSecurityDiscountList list;
    // The three values differ, so coefficients shown in the wrong edits would be noticed: -1 gives
    // an empty edit, the others "2" and "50".
    double kLong = -1;
    double kShort = 2;
    double kRel = 50;
};

TEST_F(SecurityDiscountsTest, AnEmptyListShowsTheTitlesAloneAndTheCoefficientsInTheirEdits)
{
    Bind();
    EXPECT_EQ(Rows(*grid), (std::vector<std::string>{
                               Cp1251("(Инструмент|Д long|Д short|Д min long|Д min short|К long|К short|Валюта риска|"
                                      "Обеспечение|Короткая позиция)")}));
    EXPECT_EQ(frame->edtKLong->Text(), "");
    EXPECT_EQ(frame->edtKShort->Text(), "2");
    EXPECT_EQ(frame->edtKRel->Text(), "50");
    EXPECT_TRUE(grid->Enabled());
}

TEST_F(SecurityDiscountsTest, ANewRowHasCoefficientsOneAndNoDiscountsAndPassesUnchanged)
{
    // S2 sorts after the S1 added next, so the new row standing at row 2 shows that nothing is
    // sorted until the frame is left.
    list.push_back(Discount("S2"));
    Bind();
    AddThroughPrompt(*frame->bBtnSecurityDiscountsAdd, "S1");
    ASSERT_EQ(list.size(), 2u);
    // The four discounts are empty because they are -1, the coefficients show 1 and both flags
    // read as No.
    EXPECT_EQ(Rows(*grid).back(), Cp1251("S1|||||1|1||Нет|Нет"));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_TRUE(grid->EditorMode());
    // A code already in the grid selects its row instead.
    AddThroughPrompt(*frame->bBtnSecurityDiscountsAdd, "S2");
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 0);
    Leave();
    // Sorted by code, the new record as it was made.
    ASSERT_EQ(Codes(), "S1 S2");
    EXPECT_EQ(list[0]->KLong, 1);
    EXPECT_EQ(list[0]->KShort, 1);
    EXPECT_EQ(list[0]->DLong, -1);
    EXPECT_EQ(list[0]->DMinShort, -1);
    EXPECT_EQ(list[0]->flagA, 0);
}

// Writes one cell per case and leaves the frame. A bad value must keep the list's values and
// order, and a good one is stored and the list sorted by code.
TEST_F(SecurityDiscountsTest, LeavingTheFrameReadsEveryRowAndKeepsTheListOnABadOne)
{
    struct Case
    {
        const char* name;
        int col;
        const char* text;
        const char* message; // null: passes
        LANGID language = kRussian;
    };
    // The limit of 1 holds for D long and D min long but not for D short, where 1.5 passes. Blanks
    // inside a number are dropped, so " 0 .5" reads as 0.5.
    const Case cases[] = {
        {"D long above 1", 1, "1.5",
         "Имеются недопустимые значения по бумаге S1\rОшибка: Величина Д long не может превышать 1"},
        {"D short above 1", 2, "1.5", nullptr},
        {"blanks inside a value", 1, " 0 .5", nullptr},
        {"D min long above 1", 3, "2",
         "Имеются недопустимые значения по бумаге S1\rОшибка: Величина Д min long не может превышать 1"},
        {"a negative D min short", 4, "-0.1",
         "Имеются недопустимые значения по бумаге S1\rОшибка: Недопустимая величина Д min short"},
        {"K short that is no number", 6, "1.2.3",
         "Имеются недопустимые значения по бумаге S1\rОшибка: Недопустимая величина К short"},
        // The frame's own words stay Russian; the reason is the build's.
        {"the English build", 1, "1.5",
         "Имеются недопустимые значения по бумаге S1\rОшибка: Value of D long can not be more than 1", kEnglish},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLanguage(c.language);
        list.clear();
        // S1 stands before S0 on purpose: the order stays "S1 S0" after a refusal and becomes "S0
        // S1" after a good exit.
        list.push_back(Discount("S1", 0.25));
        list.push_back(Discount("S0"));
        Bind();
        grid->SetCells(c.col, 1, c.text);
        grid->SetFocus();
        win32ui::testing::PumpMessages();
        // Forgets the nodes selected in earlier rounds, so the check below sees only this refusal.
        SelectedNodes().clear();
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        Leave();
        if (c.message != nullptr)
        {
            EXPECT_EQ(Codes(), "S1 S0");
            EXPECT_EQ(list[0]->DLong, 0.25);
            EXPECT_EQ(grid->Row(), 1);
            // The editor opens in column 1 whichever cell was bad, even for K short in column 6.
            EXPECT_EQ(grid->Col(), 1);
            EXPECT_TRUE(grid->EditorMode());
            EXPECT_EQ(SelectedNodes(), std::vector<int>{1});
            EXPECT_TRUE(frame->SkipRefill);
            // The refusal leaves this flag raised; it is lowered before the frame is bound again.
            frame->SkipRefill = false;
        }
        else
        {
            ASSERT_EQ(Codes(), "S0 S1");
            // After sorting, S1 is at index 1. The passing cases are column 1 with 0.5 and column
            // 2 with 1.5.
            EXPECT_EQ(c.col == 1 ? list[1]->DLong : list[1]->DShort, c.col == 1 ? 0.5 : 1.5);
        }
        // Unbinds the frame before the next round clears the list, so it does not keep pointers to
        // destroyed records.
        frame->SetDataAndRefill(nullptr, nullptr, nullptr, nullptr, nullptr);
        Leave();
    }
}

TEST_F(SecurityDiscountsTest, ABadRowKeepsTheSelectionAndItsRecordUntilItReads)
{
    list.push_back(Discount("S1", 0.25));
    list.push_back(Discount("S2"));
    Bind();
    Edit(*grid, 1, 1);
    Type(*grid, "9");
    ExpectMessageBox(
        IDOK, "", Cp1251("Имеются недопустимые значения по бумаге S1\rОшибка: Величина Д long не может превышать 1"));
    // The refused move returns false and the record keeps 0.25; the typed 9 is only in the grid.
    // Once the cell reads 0.75, the same move passes and stores it.
    EXPECT_FALSE(grid->FocusCell(1, 2));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(list[0]->DLong, 0.25);
    grid->SetCells(1, 1, "0.75");
    EXPECT_TRUE(grid->FocusCell(1, 2));
    EXPECT_EQ(list[0]->DLong, 0.75);
}

TEST_F(SecurityDiscountsTest, TwoRowsOfOneCodeAreRefusedAndTheListStaysAsItWas)
{
    list.push_back(Discount("S1"));
    list.push_back(Discount("S2"));
    list.push_back(Discount("S3"));
    Bind();
    // Only the grid gets the second S1; the record is still S3, and must be after the refusal. The
    // later of the equal rows is then selected at its code.
    grid->SetCells(0, 3, "S1");
    grid->SetFocus();
    win32ui::testing::PumpMessages();
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: (S1)"));
    Leave();
    EXPECT_EQ(Codes(), "S1 S2 S3");
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 0);
}

TEST_F(SecurityDiscountsTest, ACoefficientIsAboveZeroAndAtMostAHundredOrNotSet)
{
    struct Case
    {
        const char* text;
        bool stored;
        double value;
    };
    // Zero is outside the range and 100 inside it. An empty text is accepted and stores -1.
    const Case cases[] = {
        {"0", false, 0}, {"100", true, 100}, {"100.5", false, 0}, {"", true, -1}, {"2.5", true, 2.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Set anew each round, so a refused text is seen to leave exactly 50 behind.
        kRel = 50;
        Bind();
        frame->edtKRel->SetFocus();
        frame->edtKRel->SetText(c.text);
        win32ui::testing::PumpMessages();
        if (!c.stored)
            ExpectMessageBox(IDOK, "",
                             Cp1251("Недопустимое значение ") + c.text +
                                 Cp1251(". Значение должно быть в диапазоне от 0 (не включая) до 100 или может быть "
                                        "не задано."));
        // Moving to another edit is what triggers the check; a refusal brings the focus back.
        frame->edtKLong->SetFocus();
        win32ui::testing::PumpMessages();
        EXPECT_EQ(kRel, c.stored ? c.value : 50);
        EXPECT_EQ(frame->edtKRel->Focused(), !c.stored);
        // The bad text stays in the edit: leaving it again tells again.
        if (!c.stored)
            frame->edtKRel->SetText("50");
        Leave();
    }
    // The K long edit was entered and left empty, which must keep its coefficient not set.
    EXPECT_EQ(kLong, -1);
}

TEST_F(SecurityDiscountsTest, AShortPositionGreysTheCollateralCellAndRefusesIt)
{
    list.push_back(Discount("S1"));
    list.push_back(Discount("S2"));
    Bind();
    grid->SetFocus();
    EXPECT_FALSE(Greyed(2));
    // The short-position combo over the last row's cell: "Да".
    ASSERT_TRUE(grid->FocusCell(9, 2));
    ASSERT_TRUE(frame->CBoxShortPos->Visible());
    // Item 1 is Yes. Row 2 belongs to the record at index 1, whose flag must change at once,
    // before the row is left.
    frame->CBoxShortPos->SetItemIndex(1);
    win32ui::testing::PumpMessages();
    EXPECT_FALSE(frame->CBoxShortPos->Visible());
    EXPECT_EQ(grid->Cells(9, 2), Cp1251("Да"));
    EXPECT_EQ(list[1]->flagB, 1);
    EXPECT_TRUE(Greyed(2));
    EXPECT_FALSE(Greyed(1));
    // Refusing the cell also keeps its combo hidden, so collateral cannot be chosen there.
    EXPECT_FALSE(grid->FocusCell(8, 2));
    EXPECT_FALSE(frame->cBoxCollateral->Visible());
    // The other row's collateral cell still takes its combo.
    ASSERT_TRUE(grid->FocusCell(8, 1));
    EXPECT_TRUE(frame->cBoxCollateral->Visible());
}

TEST_F(SecurityDiscountsTest, DeleteAndEscapeTakeTheRecordWithTheRow)
{
    list.push_back(Discount("S1"));
    list.push_back(Discount("S2"));
    list.push_back(Discount("S3"));
    Bind();
    grid->SetFocus();
    ASSERT_TRUE(grid->FocusCell(0, 2));
    // The question names the code of the selected row. No leaves all three records, and Yes
    // removes S2 from both list and grid.
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данный элемент? (S2)"));
    frame->bBtnSecurityDiscountsDel->Click();
    EXPECT_EQ(Codes(), "S1 S2 S3");
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный элемент? (S2)"));
    frame->bBtnSecurityDiscountsDel->Click();
    EXPECT_EQ(Codes(), "S1 S3");
    EXPECT_EQ(Rows(*grid).size(), 3u);
    // A row whose code is emptied and escaped goes with its record: the
    // rows below keep storing into their own records.
    Edit(*grid, 0, 1);
    grid->InplaceEditor()->SetText("");
    // No message box is expected here: Escape on the emptied code removes the row without a
    // question.
    Press(*grid, VK_ESCAPE);
    EXPECT_EQ(Codes(), "S3");
    ASSERT_EQ(grid->RowCount(), 2);
    // Row 1 now stands for S3, so the 0.5 has to end up in that record on leaving.
    grid->SetCells(1, 1, "0.5");
    Leave();
    ASSERT_EQ(Codes(), "S3");
    EXPECT_EQ(list[0]->DLong, 0.5);
}

TEST_F(SecurityDiscountsTest, TheKeysPasteANumberAddAndDeleteOnlyBesideAClosedEditor)
{
    list.push_back(Discount("S1"));
    Bind();
    grid->SetFocus();
    ASSERT_TRUE(grid->FocusCell(2, 1));
    // The decimal comma is turned into a point when pasted, so the cell reads "0.5".
    vcl::Clipboard()->SetAsText("0,5");
    win32ui::input::PressKey(grid->Handle(), 'V', false, true);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(grid->Cells(2, 1), "0.5");
    // Delete stays in an open editor on a row with its code.
    Edit(*grid, 3, 1);
    Press(*grid, VK_DELETE);
    EXPECT_EQ(list.size(), 1u);
    grid->SetEditorMode(false);
    // Answering No keeps S1, so the Insert below brings the list to two records.
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данный элемент? (S1)"));
    Press(*grid, VK_DELETE);
    AnswerPrompt([&] { Press(*grid, VK_INSERT); }, "S0");
    ASSERT_EQ(list.size(), 2u);
    // The row left for the new one was stored first.
    EXPECT_EQ(list[0]->DShort, 0.5);
    Leave();
    EXPECT_EQ(Codes(), "S0 S1");
}

} // namespace
} // namespace scrivel::testing
