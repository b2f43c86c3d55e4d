// The sets of instruments with dependent prices: the rates and the option
// parameters with their ranges, the names and instruments checked on
// leaving, adding and the new set's defaults.
#include <gtest/gtest.h>

#include "../GridFrameFixture.h"
#include "../FrameSetFixture.h"
#include "model/RecordList.h"

namespace scrivel::testing
{
namespace
{

// The record the lists the cases bind belong to.
const TRecordLife testOwner;

// Adds the second grid, the instruments of the current set, to the grid of sets that the base
// provides.
class SetsTest : public GridFrameTest<FrameSetTest, &TFrameSetTestForm::frmGlobalSetsOfInstruments,
                                      &TfrmSetsOfInstruments::strGrdSets>
{
protected:
    // The base must run first, since it makes the frame from which the instruments grid is taken.
    void SetUp() override
    {
        GridFrameTest::SetUp();
        composition = frame->strGrdInstruments;
    }
    // Gives the frame the address of the fixture's list, so the cases read stored values straight
    // from their own records.
    void Bind() { frame->SetDataAndRefill(&testOwner, &list, false, Node(1)); }

    TSetsOfInstrumentsList list;
    vcl::TStringGrid* composition = nullptr;
};

TEST_F(SetsTest, RatesAreCutToEightDecimalsAndMustLieBetweenZeroAndOne)
{
    struct Case
    {
        const char* typed;
        double stored;
        const char* message; // null: the move passes
    };
    // The first rate is cut, not rounded: rounding to eight decimals would give 0.12345679. Both 0
    // and 1 belong to the range. A refused 1.5 is still stored, and only the move is stopped.
    const Case cases[] = {
        {"0.123456789", 0.12345678, nullptr},
        {"0", 0, nullptr},
        {"1", 1, nullptr},
        {"1.5", 1.5, "Недопустимое значение ставки: 1.5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        list.clear();
        // The second instrument provides a row to move to, since the rate is checked on leaving
        // its row.
        list.push_back(SetOfInstruments("S1", "IMOEX", {"GAZP", "SBER"}));
        Bind();
        Put(*composition, 1, 1, c.typed);
        // Empties the log so that its size counts only the boxes of this move.
        win32ui::ClearMessageBoxLog();
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        composition->SetRow(2);
        win32ui::testing::PumpMessages();
        EXPECT_DOUBLE_EQ(list[0]->rows[0]->relativeRiskRate, c.stored);
        EXPECT_EQ(composition->Row(), c.message != nullptr ? 1 : 2);
        EXPECT_EQ(win32ui::MessageBoxLog().size(), c.message != nullptr ? 1u : 0u);
        // Binds no list before the next round destroys the records the frame was showing.
        frame->SetDataAndRefill(&testOwner, nullptr, false, nullptr);
    }
}

TEST_F(SetsTest, TheOptionEditsKeepTheirRangesAndAnEmptyEditStoresNotSet)
{
    struct Case
    {
        // Pointers to members let one loop pair each edit with the field it stores into.
        vcl::TEdit* TfrmSetsOfInstruments::*edit;
        double TSetsOfInstruments::*field;
        const char* typed;
        bool refused;
        double stored;
    };
    using F = TfrmSetsOfInstruments;
    using S = TSetsOfInstruments;
    // The threshold takes 10 but neither 9.99 nor 100.01. The down scenario stops at 100, while
    // the up scenario takes 1000. Refused texts leave the 50 set beforehand, and an empty one
    // stores -1.
    const Case cases[] = {
        {&F::edtThresMarginCoeff, &S::ThresMarginCoeff, "9.99", true, 50},
        {&F::edtThresMarginCoeff, &S::ThresMarginCoeff, "100.01", true, 50},
        {&F::edtThresMarginCoeff, &S::ThresMarginCoeff, "10", false, 10},
        {&F::edtThresMarginCoeff, &S::ThresMarginCoeff, "", false, -1},
        {&F::edtVolUpScenarios, &S::VolatilityChangeScenarios1, "1000", false, 1000},
        {&F::edtVolDownScenarios, &S::VolatilityChangeScenarios2, "100.5", true, 50},
        {&F::edtVolDownScenarios, &S::VolatilityChangeScenarios2, "100", false, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        list.clear();
        list.push_back(SetOfInstruments("S1", "IMOEX"));
        (*list[0]).*c.field = 50;
        Bind();
        vcl::TEdit& edit = *(frame->*c.edit);
        edit.SetFocus();
        edit.SetText(c.typed);
        if (c.refused)
            ExpectMessageBox(IDOK, "", c.typed);
        Leave();
        EXPECT_DOUBLE_EQ((*list[0]).*c.field, c.stored);
        if (c.refused)
        {
            EXPECT_TRUE(edit.Focused());
            // An empty edit is accepted, so the focus can leave and the next round can start.
            edit.SetText("");
            Leave();
        }
    }
}

// Set names are compared without regard to case, so AB and ab clash, while the instruments x1 and
// X1 may stand together in one set.
TEST_F(SetsTest, NamesEqualButForCaseAreRefusedOnExitAndInstrumentsAreNot)
{
    list.push_back(SetOfInstruments("AB", "IMOEX", {"x1", "X1"}));
    list.push_back(SetOfInstruments("ab", "RTSI"));
    Bind();
    ExpectMessageBox(IDOK, "", Cp1251("Дублирование наименования множества: ab"));
    // Starts in the instruments grid, so leaving passes that panel's check before the names are
    // checked.
    composition->SetFocus();
    Leave();
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(SelectedNodes().back(), 1);
    // The instruments passed their own panel and were sorted there.
    EXPECT_EQ(list[0]->rows[0]->instrument, "X1");
    EXPECT_EQ(list[0]->rows[1]->instrument, "x1");

    // The rebinding that selecting the node causes keeps the grid once.
    list[1]->name = "AC";
    list[0]->name = "ZZ";
    frame->SetDataAndRefill(&testOwner, &list, false, Node(1));
    EXPECT_EQ(grid->Cells(0, 2), "ab");
    frame->SetDataAndRefill(&testOwner, &list, false, Node(1));
    EXPECT_EQ(grid->Cells(0, 2), "AC");
    Edit(*grid, 0, 1);
    // A good exit sorts the sets by name, which moves ZZ from row 1 to row 2, and the selection
    // follows it.
    Leave();
    EXPECT_EQ(list[0]->name, "AC");
    EXPECT_EQ(grid->Cells(0, grid->Row()), "ZZ"); // the current set stays selected
}

TEST_F(SetsTest, ANewSetStartsAtItsDefaultsAndAnEmptyNameIsOnlySelected)
{
    list.push_back(SetOfInstruments("S1", "IMOEX"));
    // Differs from the new set's value, so the empty edits below prove that they show the new set.
    list[0]->ThresMarginCoeff = 20;
    Bind();
    frame->bBtnSetsAdd->Click();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Rows(*grid),
              (std::vector<std::string>{Cp1251("[Наименование|Базовый индикатор|Тип неттинга]"),
                                        "S1|IMOEX|" + Cp1251("По умолчанию"), "||" + Cp1251("По умолчанию")}));
    EXPECT_EQ(frame->edtThresMarginCoeff->Text(), "");
    EXPECT_EQ(frame->edtVolUpScenarios->Text(), "");
    EXPECT_DOUBLE_EQ(list[1]->ThresMarginCoeff, -1);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(grid->EditorMode());

    grid->SetEditorMode(false);
    // Leaves the name column with the editor closed, so the second click must restore both.
    grid->SetCol(1);
    frame->bBtnSetsAdd->Click();
    win32ui::testing::PumpMessages();
    // The unnamed set is still there, so the click selects it and adds no third one.
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_TRUE(grid->EditorMode());
}

TEST_F(SetsTest, ANameOrBaseIndicatorIsStoredOnlyWhenItsCellPasses)
{
    list.push_back(SetOfInstruments("S1", "IMOEX"));
    list.push_back(SetOfInstruments("S2", "RTSI"));
    Bind();
    Put(*grid, 0, 1, "S-1");
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение: S-1"));
    grid->SetRow(2);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(grid->Row(), 1);
    // The refused text is only in the cell; the record keeps its old name until the check passes.
    EXPECT_EQ(list[0]->name, "S1");
    // The editor is still open after the refusal, so the corrected name is written straight into
    // it.
    grid->InplaceEditor()->SetText("S0");
    grid->SetRow(2);
    win32ui::testing::PumpMessages();
    EXPECT_EQ(list[0]->name, "S0");
    EXPECT_EQ(grid->Row(), 2);
}

// The number 7 matches no item, so the cell shows "7", and showing it must not alter the record.
TEST_F(SetsTest, AStoredNettingTypeWithoutAnItemShowsItsNumber)
{
    list.push_back(SetOfInstruments("S1", "IMOEX"));
    list[0]->NettingType = 7;
    Bind();
    EXPECT_EQ(grid->Cells(2, 1), "7");
    EXPECT_EQ(list[0]->NettingType, 7);
}

} // namespace
} // namespace scrivel::testing
