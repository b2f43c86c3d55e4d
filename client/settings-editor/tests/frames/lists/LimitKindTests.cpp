// The limit-kind frames, their exit checks and the row adders.
#include <gtest/gtest.h>

#include "../FrameFixture.h"
#include "../GridFrameFixture.h"
#include "RecordLists.h"
#include "frames/FrameChecks.h"
#include "frames/RowAdders.h"

namespace scrivel::testing
{
namespace
{

// Holds the two limit-kind frames of the shared test form, one keyed by classes or instruments,
// the other with settle codes as a third column.
class LimitKindTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Makes the second column hold class codes, which are checked against the known classes.
        // Cases on instruments switch it off.
        classes->ClassKeys = true;
        classes->Show();
        settle->Show();
        settle->SetTop(250);
    }
    // Writes each record as its bare number and its classes in stored order. "3:C2|C1" is the row
    // T3 with C2 before C1.
    static std::string Kinds(const TOwnedList<TLimitKindClasses>& list)
    {
        return ListedText(list,
                          [](const TLimitKindClasses& r) -> std::string
                          { return std::to_string(r.limitKind) + ":" + Lines(r.classes); });
    }

    FormControl<&TFrameTestForm::frmClassToLimitKind> classes{form};
    FormControl<&TFrameTestForm::frmSettleCodeToLimitKind> settle{form};
};

TEST_F(LimitKindTest, TypedLimitKindsBecomeLatinAndLeavingChecksThem)
{
    vcl::TStringGrid& grid = *classes->strGrid;
    FillRows(grid, {{"T1", "C1"}, {"T2", "C2"}});
    Edit(grid, 0, 1);
    grid.InplaceEditor()->SetText("");
    // The second letter is a Cyrillic т, hence the conversion to code page 1251. Both it and the
    // small Latin t end as the Latin capital T.
    Type(grid, Cp1251("t5, т6"));
    EXPECT_EQ(EditorText(grid), "T5, T6");
    Press(grid, VK_DOWN);
    EXPECT_EQ(grid.Row(), 2);
    // The first text repeats a kind within one cell, the second lacks the leading T. Both keep the
    // cursor on row 2.
    for (const char* bad : {"T5, T5", "5"})
    {
        SCOPED_TRACE(bad);
        Edit(grid, 0, 2);
        // Sets the text whole, so the check on leaving the cell meets it without the corrections
        // made while typing.
        grid.InplaceEditor()->SetText(bad);
        ExpectMessageBox(IDOK, "", std::string(Cp1251("Неверное значение вида лимита: ")) + bad);
        Press(grid, VK_UP);
        EXPECT_EQ(grid.Row(), 2);
    }
    // An unknown class in a class instance.
    grid.SetCells(0, 2, "T3");
    grid.SetCells(1, 2, "C1, ZZ");
    ExpectMessageBox(IDOK, "", Cp1251("Имеется недопустимый класс \"ZZ\" в перечне: C1, ZZ"));
    grid.FocusCell(0, 1);
    EXPECT_EQ(grid.Row(), 2);
    // Not in an instrument instance.
    classes->ClassKeys = false;
    grid.FocusCell(0, 1);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(LimitKindTest, EscapeGivesTheCellBackWhatItHeldAndAddInsertsT0ByNumber)
{
    vcl::TStringGrid& grid = *classes->strGrid;
    FillRows(grid, {{"T2", "C1"}, {"T10", "C2"}});
    Put(grid, 0, 1, "T7");
    Press(grid, VK_ESCAPE);
    EXPECT_EQ(EditorText(grid), "<closed>");
    EXPECT_EQ(grid.Cells(0, 1), "T2");
    Put(grid, 1, 2, "");
    // Escape restores an emptied cell too, not just a changed one.
    Press(grid, VK_ESCAPE);
    EXPECT_EQ(grid.Cells(1, 2), "C2");
    grid.SetEditorMode(false);
    win32ui::input::Click(classes->bBtnAdd->Handle());
    win32ui::testing::PumpMessages();
    // T0 goes to the top and T2 stays before T10. Compared as text, T10 would come before T2.
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Вид лимита|Классы]"), "T0|", "T2|C1", "T10|C2"}));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_TRUE(grid.EditorMode());
}

TEST_F(LimitKindTest, OnExitUntypedAndEmptyRowsDropOutAndTwoKindsInACellAreRefused)
{
    vcl::TStringGrid& grid = *classes->strGrid;
    TOwnedList<TLimitKindClasses> list;
    // "T" has no number and T4 has no classes, so these two rows are dropped without a message. T3
    // and T1 remain and are sorted by number, while the order C2, C1 inside the cell is kept.
    FillRows(grid, {{"T3", "C2, C1"}, {"T", "C1"}, {"T4", ""}, {"T1", "EQBR"}});
    vcl::TTreeView* tree = TformDealerEdit::Instance()->treeOptions;
    EXPECT_TRUE(LimitKindClassesFrameCheck(*classes, list, tree, 1));
    EXPECT_EQ(Kinds(list), "1:EQBR 3:C2|C1");
    // The grid is written again from the list, so the dropped rows vanish from view as well.
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Вид лимита|Классы]"), "T1|EQBR", "T3|C2, C1"}));
    // Two kinds in one cell pass the column but not the reading.
    grid.SetCells(0, 2, "T1,T2");
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение вида лимита: T1,T2"));
    EXPECT_FALSE(LimitKindClassesFrameCheck(*classes, list, tree, 1));
    // The refused reading leaves the list of the earlier pass in place.
    EXPECT_EQ(Kinds(list), "1:EQBR 3:C2|C1");
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 0);
    // A single entry shows that the passing check selected no page and the refused one selected
    // the node it was given.
    EXPECT_EQ(SelectedNodes(), std::vector<int>{1});
}

TEST_F(LimitKindTest, AnInstrumentKindOutsideTheAllowedKindsIsRefusedUnlessSkipped)
{
    vcl::TStringGrid& grid = *classes->strGrid;
    classes->ClassKeys = false;
    TOwnedList<TLimitKindClasses> list;
    FillRows(grid, {{"T7", "SBER"}});
    ExpectMessageBox(IDOK, "", Cp1251("Неверное значение вида лимита: T7"));
    // Kind 7 is not among the allowed 0, 1 and 2. The null tree and -1 mean there is no page to
    // select on refusal.
    EXPECT_FALSE(LimitKindInstrumentsFrameCheck(*classes, list, "0,1,2", false, nullptr, -1));
    EXPECT_TRUE(list.empty());
    // The same row passes once the flag tells the check to skip the allowed kinds.
    EXPECT_TRUE(LimitKindInstrumentsFrameCheck(*classes, list, "0,1,2", true, nullptr, -1));
    EXPECT_EQ(Kinds(list), "7:SBER");
}

TEST_F(LimitKindTest, SettleCodeRowsRepeatByKindAndClasses)
{
    vcl::TStringGrid& grid = *settle->strGrid;
    TOwnedList<TLimitKindSettleCodes> list;
    // The settle codes S1 and S2 differ but do not count: kind and classes alone make the key, and
    // T1 with C1 is there twice.
    FillRows(grid, {{"T1", "C1", "S1"}, {"T1", "C1", "S2"}});
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: T1, C1"));
    EXPECT_FALSE(LimitKindClassesSettleCodesFrameCheck(*settle, list, nullptr, -1));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(grid.Row(), 1);
    // With C2 on row 2 the pairs T1, C1 and T1, C2 differ, so kind T1 may stand twice in the list.
    grid.SetCells(1, 2, "C2");
    EXPECT_TRUE(LimitKindClassesSettleCodesFrameCheck(*settle, list, nullptr, -1));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Lines(list[1]->settleCodes), "S2");
}

TEST_F(LimitKindTest, TheAddersTitlesAndRepeats)
{
    vcl::TStringGrid& grid = *form->frmFutComisOnBase->strGrid;
    FillRows(grid, {{"USD", "1"}});
    // The prompt is given usd, and both the search and the message use USD. No row is added, so
    // the count stays at two.
    ExpectMessageBox(IDOK, "", Cp1251("Валюта с кодом USD уже существует!"));
    RunModal([&] { return INT_PTR(AddMultiCurrencyRow(grid)); }, {TypeInto("edtValue", "usd"), Click("btnOk")});
    EXPECT_EQ(grid.RowCount(), 2);
    // The term grid without rows and with them.
    vcl::TStringGrid& terms = *settle->strGrid;
    FillRows(terms, {});
    SetTermGridTitles(terms);
    EXPECT_EQ(terms.Cells(0, 0), Cp1251("<нет сроков>"));
    EXPECT_EQ(terms.Cells(1, 0), "%");
    // The flood-control row and its five titles.
    vcl::TStringGrid& flood = *form->frmMaxPositionLimit->strGrid;
    // The width is set before the row is added, so that each of the five titles and values has a
    // column.
    flood.SetColCount(5);
    FillRows(flood, {});
    EXPECT_TRUE(AddFloodControlClientRow(flood, "CL1"));
    EXPECT_EQ(Rows(flood), (std::vector<std::string>{Cp1251("[Код клиента|Количество транзакций|Интервал проверки, "
                                                            "мс|Интервал блокирования, мс|Программа]"),
                                                     Cp1251("CL1|0|0|0|Контролировать")}));
    // The cell shows a word but reads as the integer 1, so the number must be taken through
    // CellInteger and not parsed from the text.
    EXPECT_EQ(CellInteger(flood, 4, 1), 1);
    // The cursor lands on the first value after the client code.
    EXPECT_EQ(flood.Col(), 1);
}

} // namespace
} // namespace scrivel::testing
