/*
 * Runs the column checks, grid fillers, row readers and control-state helpers against a shown form
 * with one grid. A failing check moves the selection to the bad cell and opens its editor; where
 * it also raises a box, the answer must be scripted before the call, because the box is modal, and
 * its text is read from the log afterwards. The fillers are judged by cell texts, titles in both
 * build languages and the records kept as cell objects. The later fixtures add nothing of their
 * own and share this set-up.
 */
#include <memory>

#include "ShownGridFixture.h"
#include "grids/GridUtils.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

// A small form with one grid, shown, as the pages hold theirs.
class GridTest : public ShownGridTest
{
protected:
    void SetUp() override
    {
        ShownGridTest::SetUp();
        // The log must start empty, because the message is read back only when exactly one box is
        // in it.
        win32ui::ClearMessageBoxLog();
        MakeGridForm(3, 280);
        // Shown last, with the grid in place: a window that is not visible cannot take the focus,
        // and the checks open an editor in the grid.
        form->Show();
    }
    // Data rows from row 1, in column col.
    void Column(int col, std::initializer_list<const char*> cells)
    {
        // The grid shrinks or grows to the cells given, so a shorter list leaves no rows of the
        // one before it. Other columns keep their texts.
        grid->SetRowCount(static_cast<int>(cells.size()) + 1);
        int row = 1;
        for (const char* cell : cells)
        {
            grid->SetCells(col, row++, cell);
        }
    }
    // The one message box the check raised, answered.
    std::string AnsweredMessage()
    {
        // The log is copied before it is cleared. With no box or several, the text is a count such
        // as "boxes: 2", so the comparison fails and says how many there were.
        const auto log = win32ui::MessageBoxLog();
        win32ui::ClearMessageBoxLog();
        return log.size() == 1 ? log[0].text : "boxes: " + std::to_string(log.size());
    }
    void ExpectOnCell(int col, int row)
    {
        EXPECT_EQ(grid->Col(), col);
        EXPECT_EQ(grid->Row(), row);
        // Editing is off where the column cases begin, so this also proves that the check itself
        // turned it on.
        EXPECT_TRUE(grid->Options() & goEditing);
        EXPECT_TRUE(grid->EditorMode());
    }
};

TEST_F(GridTest, ClientCodesShowTheGlobalEntryInTheBuildLanguage)
{
    TFastDEClientGeneral index(17);
    for (const char* code : {"<GENERAL>", "C1"})
    {
        TDEClient* client = NewGeneralClient();
        // The entry "<GENERAL>" is the global one; the filler shows it under a title in the build
        // language, while an ordinary code is shown as it is.
        client->Code = code;
        index.Add(client);
    }
    for (const auto& [language, shown] : {std::pair{kRussian, "  [Глобально]  "}, std::pair{kEnglish, "  [Global]  "}})
    {
        SetBuildLanguage(language);
        FillClientCodesWithGlobalGrid(index, *grid, true);
        EXPECT_EQ(grid->RowCount(), 3);
        EXPECT_EQ(grid->FixedRows(), 1);
        EXPECT_EQ(grid->Cells(0, 1), Cp1251(shown));
        // The row carries its record as an object, so the client is found again although the
        // cell's text is only a title.
        EXPECT_EQ(grid->Objects(0, 1), index.GetItem(0));
        EXPECT_EQ(grid->Cells(0, 2), "C1");
        EXPECT_EQ(grid->Row(), 1);
    }
    // The plain filler knows no global entry and writes the stored code.
    FillClientCodesGrid(index, *grid, false);
    EXPECT_EQ(grid->Cells(0, 1), "<GENERAL>");
}

TEST_F(GridTest, ColumnChecksStopOnTheFirstBadCellWithItsEditorOpen)
{
    struct Case
    {
        std::initializer_list<const char*> cells;
        std::function<bool(TStringGrid&)> check;
        int badRow; // 0: passes
        const char* message;
    };
    // Rows are counted from 1, below the title. Empty cells pass unless the check asks for a
    // value, and a limit itself passes: 100 of 100, or 12 characters of 12. 4294967296 is 2 to the
    // power 32, too large for the 32-bit check but not for the 64-bit one. In the limit kind list
    // "T1, T2" passes, while a bare "1" lacks the T.
    const Case cases[] = {
        {{"", "0", "100.5"},
         [](TStringGrid& g) { return CheckGridPercentColumn(g, 1, 100, 0); },
         3,
         "Неверное значение процента: 100.5"},
        {{"x"},
         [](TStringGrid& g) { return CheckGridPercentColumn(g, 1, 100, 0); },
         1,
         "Неверное значение процента: x"},
        {{"", "0", "100"}, [](TStringGrid& g) { return CheckGridPercentColumn(g, 1, 100, 0); }, 0, ""},
        {{"ABCDEFGHIJKL", "ABCDEFGHIJKLM"},
         [](TStringGrid& g) { return CheckGridTextColumn(g, 1, 12, false); },
         2,
         "Слишком длинная строка: ABCDEFGHIJKLM"},
        {{"A", ""}, [](TStringGrid& g) { return CheckGridTextColumn(g, 1, 12, true); }, 2, "Не введено значение!"},
        {{"-5", "4294967296"}, [](TStringGrid& g) { return CheckGridIntColumn(g, 1, "Bad:"); }, 2, "Bad: 4294967296"},
        {{"-5", "4294967296"}, [](TStringGrid& g) { return CheckGridInt64Column(g, 1, "Bad:"); }, 0, ""},
        {{"1", "x"}, [](TStringGrid& g) { return CheckGridTermColumn(g, 1); }, 2, "Неверное значение срока: x"},
        {{"T1, T2", "1"},
         [](TStringGrid& g) { return CheckGridLimitKindColumn(g, 1); },
         2,
         "Неверное значение вида лимита: 1"},
        {{"a", " "},
         [](TStringGrid& g) { return CheckGridNotEmptyColumn(g, 1); },
         2,
         "Допускаются только непустые значения!"},
    };
    for (const Case& c : cases)
    {
        // Switched off again for each case, since a failed check leaves editing on and would hide
        // a later check that does not turn it on.
        grid->SetOptions(grid->Options() & ~goEditing);
        Column(1, c.cells);
        if (c.badRow)
        {
            // An answer is scripted only where a box is due; the passing cases are held to an
            // empty log instead.
            win32ui::testing::ExpectMessageBox(IDOK);
        }
        EXPECT_EQ(c.check(*grid), c.badRow == 0) << c.message;
        if (c.badRow)
        {
            EXPECT_EQ(AnsweredMessage(), Cp1251(c.message));
            ExpectOnCell(1, c.badRow);
            // The editor is closed before the next case writes its cells, so that the next check
            // has to open it anew.
            grid->SetEditorMode(false);
        }
        else
        {
            EXPECT_TRUE(win32ui::MessageBoxLog().empty());
        }
    }
}

TEST_F(GridTest, ClassColumnNamesTheFirstUnknownClass)
{
    grid->SetRowCount(3);
    grid->SetCells(0, 1, "B");
    grid->SetCells(1, 1, "TQBR, XXXX");
    grid->SetCells(0, 2, "A");
    grid->SetCells(1, 2, "<ALL>");
    // Only XXXX is unknown. In "TQBR, XXXX" the first class passes, so the message must name the
    // second one and then quote the whole cell.
    const TClassCheck check = [](const AnsiString& code) { return code != "XXXX"; };
    win32ui::testing::ExpectMessageBox(IDOK);
    EXPECT_FALSE(CheckGridClassColumn(*grid, 1, false, true, check));
    // Sorted by the first column first: the bad row is now row 2.
    EXPECT_EQ(AnsweredMessage(), Cp1251("Имеется недопустимый класс \"XXXX\" в перечне: TQBR, XXXX"));
    ExpectOnCell(1, 2);
}

TEST_F(GridTest, RepeatsAndRowTexts)
{
    Column(0, {"A,B", "C, A", "B"});
    AnsiString text;
    // Row 2 holds "C, A" and its A already stands in row 1; the blank after the comma does not
    // count. With true the text is the repeated entry, with false the whole cell that had it
    // first, "A,B".
    EXPECT_EQ(FindRepeatedListEntry(*grid, 0, true, text), 2);
    EXPECT_EQ(text, "A");
    EXPECT_EQ(FindRepeatedListEntry(*grid, 0, false, text), 2);
    EXPECT_EQ(text, "A,B");
    Column(0, {"ABC"});
    // The search ignores case. A column the grid does not have and a null grid both give -1, so a
    // caller need not test for them first.
    EXPECT_EQ(FindGridRowText(grid, 0, "abc"), 1);
    EXPECT_EQ(FindGridRowText(grid, 7, "abc"), -1);
    EXPECT_EQ(FindGridRowText(nullptr, 0, "abc"), -1);
    // The row passed is the one left out of the search: "ABC" stands in row 1, so it is a
    // duplicate for row 2 but not for row 1 itself.
    EXPECT_TRUE(FindGridDuplicate(*grid, 2, "ABC"));
    EXPECT_FALSE(FindGridDuplicate(*grid, 1, "ABC"));
}

TEST_F(GridTest, FillersTitleEmptyGridsAndKeepRecordsAsObjects)
{
    // A null list leaves just the title row, and its first cell says that there are no classes.
    FillClassOrInstrumentGrid(*grid, nullptr, false, "", Cp1251("Значение"), Cp1251("Классы"), true);
    EXPECT_EQ(grid->Cells(0, 0), Cp1251("<нет классов>"));
    EXPECT_EQ(grid->RowCount(), 1);
    // A value of -1 means that none is set and shows as an empty cell. The rows keep the order of
    // the list: TQBR stays before EQBR.
    std::vector<TClassOrInstrumentRow> rows = {{"TQBR", -1, "RUB"}, {"EQBR", 5, ""}};
    FillClassOrInstrumentGrid(*grid, &rows, false, Cp1251("Валюта"), Cp1251("Значение"), Cp1251("Классы"), true);
    EXPECT_EQ(grid->Cells(1, 1), "");
    EXPECT_EQ(grid->Cells(2, 1), "RUB");
    EXPECT_EQ(grid->Cells(1, 2), "5");
    EXPECT_EQ(grid->FixedCols(), 1);

    TOwnedList<TMinClientAssets> assets;
    assets.push_back(std::make_unique<TMinClientAssets>());
    assets.back()->code = "C1";
    assets.back()->value = 1.5;
    FillMinClientAssetsGrid(*grid, assets);
    EXPECT_EQ(grid->Cells(0, 0), Cp1251("Коды клиентов"));
    EXPECT_EQ(grid->Cells(1, 1), "1.5");
    // The grid holds only the pointer; the list still owns the record and must outlive any use of
    // it through the cell.
    EXPECT_EQ(grid->Objects(0, 1), assets[0].get());

    SetBuildLanguage(kEnglish);
    TOwnedList<TLimitKindClasses> kinds;
    kinds.push_back(std::make_unique<TLimitKindClasses>());
    kinds.back()->limitKind = 2;
    kinds.back()->classes.Add("TQBR");
    kinds.back()->classes.Add("EQBR");
    // Kind 2 is written as "T2" and the classes are joined with a comma and a blank.
    FillLimitKindGrid(kinds, *grid, "Classes");
    EXPECT_EQ(grid->Cells(0, 0), "Limit kind");
    EXPECT_EQ(grid->Cells(0, 1), "T2");
    EXPECT_EQ(grid->Cells(1, 1), "TQBR, EQBR");
}

TEST_F(GridTest, ClientTypeFourActivatesTheBrokerAndPerTradeFieldsOnly)
{
    TClientTypeControls controls;
    std::vector<TEdit*> edits;
    for (TControl** field :
         {&controls.brokerEdit, &controls.tradeEdit, &controls.lotEdit, &controls.oneSecEdit, &controls.repoEdit})
    {
        auto* edit = new TEdit(form.get());
        edit->SetParent(form.get());
        // All five edits start with the same text, so the one that is emptied later stands out.
        edit->SetText("7");
        *field = edit;
        edits.push_back(edit);
    }
    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    controls.brokerLabel = label;
    // Type 4 leaves the broker, trade and REPO edits open. The lot and one-second edits are
    // disabled and take the colour of the form, so that they look closed as well.
    ShowClientTypeControls(controls, false, 4);
    EXPECT_TRUE(controls.brokerEdit->Enabled());
    EXPECT_TRUE(controls.tradeEdit->Enabled());
    EXPECT_FALSE(controls.lotEdit->Enabled());
    EXPECT_FALSE(controls.oneSecEdit->Enabled());
    EXPECT_TRUE(controls.repoEdit->Enabled());
    EXPECT_EQ(controls.lotEdit->Color(), clBtnFace);
    EXPECT_EQ(controls.brokerEdit->Color(), clWindow);
    EXPECT_EQ(label->Font().Color(), clWindowText);
    ShowClientTypeControls(controls, true, -1);
    EXPECT_FALSE(controls.brokerEdit->Enabled());
    EXPECT_EQ(label->Font().Color(), clGrayText);
    EXPECT_TRUE(label->Enabled()); // a label only changes colour
    // Entry 0 is the broker edit and entry 4 the REPO one, in the order of the loop above: the
    // call with true empties the first and leaves the text of the other.
    EXPECT_EQ(edits[0]->Text(), "");
    EXPECT_EQ(edits[4]->Text(), "7");
}

TEST_F(GridTest, ContainersPassTheStateToTheirChildren)
{
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    auto* edit = new TEdit(form.get());
    edit->SetParent(panel);
    auto* memo = new TMemo(form.get());
    memo->SetParent(panel);
    // Only the panel is named; the edit and the memo are reached as its children. The edit turns
    // grey even though it stays enabled.
    SetControlEnabled(*panel, false, false);
    EXPECT_TRUE(edit->Enabled()); // edits take the state only when asked
    EXPECT_EQ(edit->Color(), clBtnFace);
    EXPECT_FALSE(memo->Enabled()); // memos always
    EXPECT_TRUE(memo->ReadOnly());
    // With the last argument true the edits would follow as well; the memo has to lose both its
    // disabled and its read-only state.
    SetControlEnabled(*panel, true, true);
    EXPECT_TRUE(memo->Enabled());
    EXPECT_FALSE(memo->ReadOnly());
    ShowTextInMemo("text", *memo);
    EXPECT_EQ(Lines(memo->Lines()), "text");
}

TEST_F(GridTest, TheScalePanelKeepsItsValuesAndTheFromPriceFlag)
{
    const auto edit = [this]
    {
        auto* e = new TEdit(form.get());
        e->SetParent(form.get());
        return e;
    };
    TEdit* minimum = edit();
    TEdit* maximum = edit();
    TEdit* trade = edit();
    TEdit* turnover = edit();
    auto* fromPrice = new TCheckBox(form.get());
    fromPrice->SetParent(form.get());
    // The maximum of -1 stands for no value and is shown as an empty box; read back, an empty box
    // gives -1 again, as the trade commission shows.
    TCommissionScaleSettings settings{1, -1, 5, 0, true, true};
    ShowCommissionScaleSettings(&settings, *minimum, *maximum, nullptr, *fromPrice, *trade, *turnover);
    EXPECT_EQ(minimum->Text(), "1");
    EXPECT_EQ(maximum->Text(), "");
    EXPECT_EQ(trade->Text(), "");
    EXPECT_TRUE(fromPrice->Checked());
    maximum->SetText(" 7 ");
    // A null answer means that every box was read. Blanks around the number are dropped, so " 7 "
    // gives 7. ConsiderRepoTerm goes in as true and comes back false, as null is passed in place
    // of one control.
    EXPECT_EQ(ReadCommissionScaleSettings(settings, *minimum, *maximum, nullptr, *fromPrice, *trade, *turnover),
              nullptr);
    EXPECT_EQ(settings.MaxValue, 7);
    EXPECT_EQ(settings.TradeCommission, -1);
    EXPECT_TRUE(settings.CommissionScaleFromPrice);
    EXPECT_FALSE(settings.ConsiderRepoTerm);

    turnover->SetText("x");
    win32ui::testing::ExpectMessageBox(IDOK);
    // On a bad value the answer is the control that holds it, so the caller knows where to put the
    // focus.
    EXPECT_EQ(ReadCommissionScaleSettings(settings, *minimum, *maximum, nullptr, *fromPrice, *trade, *turnover),
              turnover);
    EXPECT_EQ(AnsweredMessage(), Cp1251("Неверная величина минимального оборота!"));

    // -1 is the undecided state; after the out-of-range 5 the box still reads grayed.
    SetCheckBoxTriState(*fromPrice, -1);
    EXPECT_EQ(fromPrice->State(), cbGrayed);
    SetCheckBoxTriState(*fromPrice, 5);
    EXPECT_EQ(fromPrice->State(), cbGrayed);
}

TEST_F(GridTest, CoefficientAndDiscountRowsRefuseBadCells)
{
    grid->SetColCount(10);
    grid->SetRowCount(2);
    const auto row = [this](std::initializer_list<const char*> cells)
    {
        int col = 0;
        for (const char* cell : cells)
        {
            grid->SetCells(col++, 1, cell);
        }
    };
    TSecurityWeight weight;
    // The last cell is the deviation: 100.5 percent is more than allowed and the reader throws.
    row({"SBER", "-2", "0.5", "", "1 000", "100.5"});
    try
    {
        ReadSecurityWeightRow(*grid, 1, weight);
        // Reached only if nothing was thrown; without it the case would pass when the reader
        // accepts the row.
        ADD_FAILURE() << "the deviation passed";
    }
    catch (const EInvalidArgument& e)
    {
        EXPECT_EQ(e.Message(), Cp1251("Недопустимая величина % отклонения дисконта"));
    }
    row({"SBER", "-2", "0.5", "", "1 000", "5"});
    ReadSecurityWeightRow(*grid, 1, weight);
    // The negative -2 is read as a weight of 1, the empty volume as -1 for none, and "1 000" as
    // 1000 with the blank between the digits dropped.
    EXPECT_EQ(weight.longWeight, 1);
    EXPECT_EQ(weight.longVolume, -1);
    EXPECT_EQ(weight.shortVolume, 1000);

    auto* comboA = new TComboBox(form.get());
    comboA->SetParent(form.get());
    auto* comboB = new TComboBox(form.get());
    comboB->SetParent(form.get());
    for (TComboBox* combo : {comboA, comboB})
    {
        // The flags are read with the help of these lists: "1" is item 1 and gives flag 1, the
        // empty text is item 0 and gives flag 0.
        combo->Items().Add("");
        combo->Items().Add("1");
    }
    TSecurityDiscounts discount;
    // D long may be at most 1, so 1.5 throws, and the same row with 0.5 passes. Cells 8 and 9
    // carry the two flags.
    row({"SBER", "1.5", "", "", "", "", "", "t", "1", ""});
    try
    {
        ReadSecurityDiscountRow(*grid, *comboA, *comboB, discount, 1);
        ADD_FAILURE() << "D long above 1 passed";
    }
    catch (const EInvalidArgument& e)
    {
        EXPECT_EQ(e.Message(), Cp1251("Величина Д long не может превышать 1"));
    }
    row({"SBER", "0.5", "", "", "", "", "", "t", "1", ""});
    ReadSecurityDiscountRow(*grid, *comboA, *comboB, discount, 1);
    EXPECT_EQ(discount.DLong, 0.5);
    EXPECT_EQ(discount.flagA, 1);
    EXPECT_EQ(discount.flagB, 0);
}

} // namespace
} // namespace scrivel::testing

namespace scrivel::testing
{
namespace
{

class PageGridTest : public GridTest
{
};

TEST_F(PageGridTest, OptionOrderRowsPassWhenEmptyAndStopOnABadTerm)
{
    grid->SetColCount(5);
    grid->SetRowCount(3);
    grid->SetCells(0, 1, "Si");
    grid->SetCells(0, 2, "RTS");
    // A row with nothing but its instrument code passes: the other four cells may be empty.
    EXPECT_TRUE(CheckOptionOrderRestrictions(*grid));
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    grid->SetCells(1, 2, "31.12.2027");
    grid->SetCells(2, 2, "1 000.5");
    grid->SetCells(4, 2, "-1");
    // The date and "1 000.5" are accepted, and the -1 in the last column stops the check. No box
    // is scripted here; one raised all the same would make the next AnsweredMessage report two.
    EXPECT_FALSE(CheckOptionOrderRestrictions(*grid));
    ExpectOnCell(4, 2);
    grid->SetEditorMode(false);
    // The bad cell of row 2 is emptied, so the blank inside the code in row 1 is the one fault
    // left.
    grid->SetCells(4, 2, "");
    grid->SetCells(0, 1, "A B");
    win32ui::testing::ExpectMessageBox(IDOK);
    EXPECT_FALSE(CheckOptionOrderRestrictions(*grid));
    EXPECT_EQ(AnsweredMessage(), Cp1251("Код инструмента не должен содержать пробелы"));
    ExpectOnCell(0, 1);
}

TEST_F(PageGridTest, QuantityAndCurrencyGrids)
{
    grid->SetColCount(5);
    grid->SetRowCount(3);
    // XXXX passes in the first row only: the check is asked with the row.
    grid->SetCells(0, 1, "XXXX");
    grid->SetCells(0, 2, "TQBR,XXXX");
    grid->SetCells(2, 1, "10");
    grid->SetCells(2, 2, "10");
    const TGridRowClassCheck check = [](int row, const AnsiString& code) { return code != "XXXX" || row == 1; };
    // Row 1 passes with XXXX and row 2 fails on it, although its first class is fine. The check
    // moves to that cell without a box.
    EXPECT_FALSE(CheckMinOrderQuantityGrid(*grid, false, check));
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    ExpectOnCell(0, 2);
    grid->SetEditorMode(false);
    // Dropping row 2 takes the refused class away, so that the next failure comes from column 3.
    grid->SetRowCount(2);
    grid->SetCells(0, 1, "TQBR");
    grid->SetCells(3, 1, "1.5");
    win32ui::testing::ExpectMessageBox(IDOK);
    EXPECT_FALSE(CheckMinOrderQuantityGrid(*grid, true, check));
    EXPECT_EQ(AnsweredMessage(), Cp1251("Неверное значение количества 1.5"));
    ExpectOnCell(3, 1);
    grid->SetEditorMode(false);
    // The quantity is required; the interval and the count are not, and a
    // row without a class is none.
    grid->SetCells(3, 1, "");
    grid->SetCells(2, 1, "");
    win32ui::testing::ExpectMessageBox(IDOK);
    EXPECT_FALSE(CheckMinOrderQuantityGrid(*grid, true, check));
    // The bad text is added to the end of the message; here it is empty, so the message ends in a
    // blank.
    EXPECT_EQ(AnsweredMessage(), Cp1251("Неверное значение количества "));
    ExpectOnCell(2, 1);
    grid->SetEditorMode(false);
    grid->SetCells(2, 1, "5");
    EXPECT_TRUE(CheckMinOrderQuantityGrid(*grid, true, check));
    // The missing quantity would fail the row, but a class cell of blanks alone makes it no row at
    // all.
    grid->SetCells(2, 1, "");
    grid->SetCells(0, 1, " ");
    EXPECT_TRUE(CheckMinOrderQuantityGrid(*grid, true, check));

    grid->SetCells(0, 1, "");
    win32ui::testing::ExpectMessageBox(IDOK);
    EXPECT_FALSE(CheckCurrencyGrid(*grid));
    EXPECT_EQ(AnsweredMessage(), Cp1251("Код валюты не может быть пустым"));
}

TEST_F(PageGridTest, TwoColumnCorrelationAndMemoFillers)
{
    // The rows are sorted by their first text, so A comes to row 1 and B, with its "2", to row 2.
    FillTwoColumnGridByKind({{"B", "2"}, {"A", "1"}}, *grid, 2);
    EXPECT_EQ(grid->Cells(0, 0), Cp1251("Информационный лимит"));
    EXPECT_EQ(grid->Cells(0, 1), "A");
    EXPECT_EQ(grid->Cells(1, 2), "2");

    grid->SetColCount(6);
    TOwnedList<TCorrelationItem> correlations;
    correlations.push_back(std::make_unique<TCorrelationItem>(TCorrelationItem{"SBER", "GAZP", 0, "RUB", 0.5, 1}));
    FillOpenCloseGrid(correlations, *grid);
    // The third field's 0 is shown as the word OPEN, and the closing 1 of the record as 0 in the
    // last column.
    EXPECT_EQ(grid->RowTexts(1), (std::vector<AnsiString>{"SBER", "GAZP", "OPEN", "RUB", "0.5", "0"}));
    EXPECT_EQ(grid->Cells(5, 0), "Spread HC");

    auto* group = new TRadioGroup(form.get());
    group->SetParent(form.get());
    group->Items().Add("all");
    group->Items().Add("list");
    auto* memo = new TMemo(form.get());
    memo->SetParent(form.get());
    // Blanks around the mark are ignored. It selects the first item and closes the memo, since a
    // list has no meaning there.
    ShowAllOrListInMemo(" <all> ", *group, *memo);
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_FALSE(memo->Enabled());
    // The list is sorted and its second b dropped before it is shown, and the memo opens for
    // editing.
    ShowAllOrListInMemo("b,a, b", *group, *memo);
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(memo->Text(), "a, b");
    EXPECT_TRUE(memo->Enabled());
}

TEST_F(PageGridTest, PlanComboLimitKindComboAndTheLossLimitPanel)
{
    auto* combo = new TComboBox(form.get());
    combo->SetParent(form.get());
    TOwnedList<TTariffPlan> plans;
    for (const char* name : {"P1", "P2"})
    {
        plans.push_back(std::make_unique<TTariffPlan>());
        plans.back()->name = name;
    }
    FillBrokerCommissionCombo(*combo, plans, plans[1].get());
    EXPECT_EQ(combo->Items().Count(), 3);
    EXPECT_EQ(combo->Items().Strings(0), Cp1251("По умолчанию"));
    // The default stands at item 0, so each plan is one place further down than in the list:
    // plans[1] is item 2.
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Items().Objects(2), plans[1].get());
    TTariffPlan other;
    // A plan that is not in the list selects the default and not an empty combo.
    FillBrokerCommissionCombo(*combo, plans, &other);
    EXPECT_EQ(combo->ItemIndex(), 0);

    // The list "0,2,10" becomes T0, T2 and T10, so T2 is item 1. A kind that is not listed, such
    // as T7, falls back to item 0.
    FillLimitKindCombo(*combo, "T2", "0,2,10");
    EXPECT_EQ(combo->Items().Strings(2), "T10");
    EXPECT_EQ(combo->ItemIndex(), 1);
    FillLimitKindCombo(*combo, "T7", "0,2");
    EXPECT_EQ(combo->ItemIndex(), 0);

    auto* units = new TComboBox(form.get());
    units->SetParent(form.get());
    units->Items().Add("%");
    units->Items().Add("amount");
    auto* value = new TEdit(form.get());
    value->SetParent(form.get());
    auto* unit = new TEdit(form.get());
    unit->SetParent(form.get());
    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    struct Changes
    {
        int count = 0;
        void Change(TObject*) { ++count; }
    } changes;
    units->OnChange = TNotifyEvent(&changes, &Changes::Change);
    // A unit other than "%" means an amount: item 1 is selected and the unit's name goes to its
    // own edit.
    ShowValueWithUnit("USD", *value, *unit, *units, 5);
    EXPECT_EQ(units->ItemIndex(), 1);
    EXPECT_EQ(unit->Text(), "USD");
    EnableLossLimitEdit(*label, *unit, *units);
    EXPECT_TRUE(unit->Enabled());
    ShowValueWithUnit("%", *value, *unit, *units, 5);
    EXPECT_EQ(units->ItemIndex(), 0);
    EXPECT_EQ(value->Text(), "5");
    // This depends on the item chosen just before: for percent the unit has no use, so its edit is
    // closed and emptied.
    EnableLossLimitEdit(*label, *unit, *units);
    EXPECT_FALSE(unit->Enabled());
    EXPECT_EQ(unit->Text(), "");
    // -1 again stands for no value and leaves the edit empty.
    ShowValueWithUnit("%", *value, *unit, *units, -1);
    EXPECT_EQ(value->Text(), "");
    EXPECT_GE(changes.count, 3); // raised each time, changed or not
}

} // namespace
} // namespace scrivel::testing

namespace scrivel::testing
{
namespace
{

class FrameFillerTest : public GridTest
{
};

TEST_F(FrameFillerTest, ClassGridFramesInBothLanguages)
{
    grid->SetColCount(4);
    TClassGridFrame frame{grid, ""};
    // The title is also kept in the frame, so it is there even when a null list gives the grid no
    // rows.
    FillClassValueFrame(frame, nullptr, 2, Cp1251("Процент"));
    EXPECT_EQ(frame.valueTitle, Cp1251("Процент"));
    EXPECT_EQ(grid->Cells(0, 0), Cp1251("<нет классов>"));

    TOwnedList<TPriceLimitByTimeRow> limits;
    limits.push_back(std::make_unique<TPriceLimitByTimeRow>());
    limits.back()->classes.Add("TQBR");
    limits.back()->classes.Add("TQBS");
    // The unset deviation becomes an empty cell, the middle of 1 the word for the last price, and
    // the reject flag a yes.
    limits.back()->deviation = -1;
    limits.back()->middle = 1;
    limits.back()->reject = true;
    // The classes are joined by a bare comma here, without the blank that the limit kind grid puts
    // after it.
    FillPriceLimitByTimeFrame(frame, limits);
    EXPECT_EQ(grid->RowTexts(1), (std::vector<AnsiString>{"TQBR,TQBS", "", Cp1251("последняя"), Cp1251("Да")}));
    EXPECT_EQ(grid->FixedCols(), 0);
    SetBuildLanguage(kEnglish);
    FillPriceLimitByTimeFrame(frame, limits);
    EXPECT_EQ(grid->Cells(2, 0), "The center of the price range");
    EXPECT_EQ(grid->Cells(3, 1), Cp1251("Да")); // the frame's choice stays Russian

    TOwnedList<TClassListRow> quantities;
    quantities.push_back(std::make_unique<TClassListRow>());
    quantities.back()->classes.Add("SPBFUT");
    quantities.back()->value = 10;
    quantities.back()->text = "60";
    FillClassSecListWithValueFrame(frame, quantities);
    EXPECT_EQ(grid->Cells(1, 0), "Quantity");
    // The number comes from the row's value, 10, and not from its text, "60".
    EXPECT_EQ(grid->RowTexts(1)[1], "10");
}

} // namespace
} // namespace scrivel::testing

namespace scrivel::testing
{
namespace
{

class ModelGridTest : public GridTest
{
};

TEST_F(ModelGridTest, PretradeSubBrokerAndTemplateGrids)
{
    grid->SetColCount(5);
    TOwnedList<TPretradeClientTag> tags;
    // With no tags the title is the only row, so the selection can only stand on row 0.
    FillClientTagGrid(tags, *grid, nullptr);
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->Cells(4, 0), Cp1251("Единица количества"));
    for (const char* client : {"C1", "C2"})
    {
        tags.push_back(std::make_unique<TPretradeClientTag>());
        tags.back()->client = client;
        tags.back()->amount = 1.5;
    }
    tags[1]->quantityUnit = true;
    // The record passed last is the one to select: the second tag stands in row 2, and the
    // selection goes to its column 1.
    FillClientTagGrid(tags, *grid, tags[1].get());
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Cells(4, 2), Cp1251("в штуках"));
    EXPECT_EQ(grid->Cells(2, 1), "1.5");

    TOwnedList<TPretradeFloodControl> floods;
    floods.push_back(std::make_unique<TPretradeFloodControl>());
    floods.back()->client = "C1";
    floods.back()->transactions = 10;
    // With rows but no record to select, the selection goes to the first data row, column 0.
    FillFloodControlGrid(floods, *grid, nullptr);
    EXPECT_EQ(grid->RowTexts(1), (std::vector<AnsiString>{"C1", "10", "0", "0", Cp1251("Не контролировать")}));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 0);

    TOwnedList<TSubBrokerData> brokers;
    brokers.push_back(std::make_unique<TSubBrokerData>());
    brokers.back()->code = "SB1";
    SetBuildLanguage(kEnglish);
    FillSubBrokersGrid(brokers, *grid);
    EXPECT_EQ(grid->Cells(0, 0), "Subbrokers:");
    EXPECT_EQ(grid->Cells(0, 1), "SB1");

    TFastDEClientComposite templates(17);
    auto* entry = new TDEClientCompositeItem("T1");
    std::unique_ptr<TDEClient> general(NewGeneralClient());
    general->TemplateDescription = "first";
    // The entry gets a plain pointer; the record stays owned by the case, which frees it at its
    // end.
    entry->general = general.get();
    templates.Add(entry);
    FillTemplatesGrid(templates, nullptr, *grid, true, 0);
    EXPECT_EQ(grid->Cells(1, 0), "Description");
    EXPECT_EQ(grid->Cells(0, 1), "T1");
    EXPECT_EQ(grid->Cells(1, 1), "first");
    // The entry hangs on the description cell in column 1, so code that looks for it must ask that
    // column.
    EXPECT_EQ(grid->Objects(1, 1), entry);
}

} // namespace
} // namespace scrivel::testing
