// The order price limits page in both variants: the centre-price combos,
// the four price-limit grids with Add, Delete and their collection, the
// class correspondences and main trading modes, the stop-order deviation,
// the two flags and the reference prices; what reaches the settings file.
#include <gtest/gtest.h>

#include "PageSteps.h"
#include "PriceLimitRows.h"
#include "../PricePagesFixture.h"
#include "RecordLists.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/InstrumentValueFrames.h"
#include "pages/limits/PriceLimitPage.h"
#include "vcl/testing/FormKit.h"
#include "win32ui/Input.h"

using vcl::TComboBox;
using vcl::TStringGrid;

namespace scrivel::testing
{
namespace
{

// Edits the controls of the price limits page in its hard and soft variants and checks what the
// model and its written sections then hold. A test prepares the model, calls Mount to build the
// page on it, and works on the controls. Combos and check boxes store their choice at once, while
// grids and edits store when the focus leaves them, which FocusOther brings about. Refused input
// is recognised by the old value in the model and the node the page selects.
class PriceLimitPageTest : public PriceLimitTest
{
protected:
    // The default of -1 for middle is for rows that do not set one.
    static TPriceLimitRow Row(const char* code, double value, int middle = -1)
    {
        return PriceLimitRow(code, value, middle);
    }
    static std::vector<std::string> Codes(const TPriceLimitList* list)
    {
        std::vector<std::string> codes;
        for (const TPriceLimitRow& row : *list)
            codes.push_back(row.code.str());
        return codes;
    }
    // The frame's grid left with these rows: its collection runs.
    void LeaveWith(TfrmMiddlePrice& frame, const std::vector<std::vector<std::string>>& rows)
    {
        // Entered first: leaving another grid of the page refills the page.
        Enter(*frame.strGrid);
        SetRows(*frame.strGrid, rows);
        // The rows are checked during this call, so a caller expecting a refusal queues its
        // message box before calling LeaveWith.
        FocusOther();
    }
};

TEST_F(PriceLimitPageTest, ClassAddShowsTheTitlesAndACancelledPickerOrANoAddsNothing)
{
    Mount();
    TfrmMiddlePrice& frame = *page->frmMiddlePricePriceLimit;
    // Without data the grid has a single row with a placeholder text; the first class added
    // replaces it with the titles.
    EXPECT_EQ(Rows(*frame.strGrid), (std::vector<std::string>{Cp1251("(<нет классов>||)")}));
    // An empty choice is how the host reports a picker that was cancelled.
    host->classChoice = "";
    frame.bBtnAdd->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(frame.strGrid->RowCount(), 1);

    host->classChoice = "TQBR";
    frame.bBtnAdd->Click();
    win32ui::testing::PumpMessages();
    ASSERT_EQ(frame.strGrid->RowCount(), 2);
    EXPECT_EQ(Rows(*frame.strGrid)[0], Cp1251("[Класс|Отклонение от цены, %|Тип отклонения]"));
    EXPECT_EQ(frame.strGrid->Cells(0, 1), "TQBR");
    // A class that was just added starts with a deviation of 0 rather than a blank one.
    EXPECT_EQ(frame.strGrid->Cells(1, 1), "0");

    // Delete asks first; No keeps the row, Yes takes it.
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данный класс инструментов?"));
    frame.bBtnDel->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(frame.strGrid->RowCount(), 2);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс инструментов?"));
    frame.bBtnDel->Click();
    win32ui::testing::PumpMessages();
    EXPECT_EQ(frame.strGrid->RowCount(), 1);
    FocusOther();
    // Leaving the grid after its last row was deleted must store an empty list, not a row made
    // from the placeholder.
    EXPECT_TRUE(model->GetPriceLimit(0)->empty());
}

TEST_F(PriceLimitPageTest, ASecurityAddAsksTheCode)
{
    Mount();
    TfrmMiddlePrice& frame = *page->frmMiddlePriceSecPriceLimit;
    // The code is asked in a modal dialog, so the steps to carry out in it are handed over
    // together with the click that opens it.
    ClickModal(*frame.bBtnAdd, {vcl::testing::TypeInto("edtValue", "SBER"), vcl::testing::Click("btnOk")});
    ASSERT_EQ(frame.strGrid->RowCount(), 2);
    EXPECT_EQ(Rows(*frame.strGrid)[0], Cp1251("[Инструмент|Отклонение от цены, %|Тип отклонения]"));
    FocusOther();
    EXPECT_EQ(Codes(model->GetSecPriceLimit(0)), (std::vector<std::string>{"SBER"}));

    // Confirming the dialog without typing a code adds no row: the count stays at 2, the titles
    // and SBER.
    ClickModal(*frame.bBtnAdd, {vcl::testing::Click("btnOk")});
    EXPECT_EQ(frame.strGrid->RowCount(), 2);
}

// Each centre-price combo: the item chosen, the line written under its
// section, and the item shown again after the file is read back.
struct ComboCase
{
    const char* name;
    TComboBox* TPriceLimitPage::*combo;
    int item;
    const char* section;
    const char* line;
};

// The same price has a different index in the two kinds of combo. The class combos list THEORPRICE
// at 5 and BIDOFFER at 6; the security combos lack the theoretical price, so BIDOFFER is at 5
// there.
const ComboCase kComboCases[] = {
    {"classes", &TPriceLimitPage::rGrpMiddle, 5, "PriceLimit", "MIDDLE=THEORPRICE"},
    {"securities bid/offer", &TPriceLimitPage::rGrpSecMiddle, 5, "SecPriceLimit", "MIDDLE=BIDOFFER"},
    {"securities close", &TPriceLimitPage::rGrpSecMiddle, 4, "SecPriceLimit", "MIDDLE=PREVPRICE"},
    {"credit classes", &TPriceLimitPage::rGrpCreditMiddle, 6, "CreditPriceLimit", "MIDDLE=BIDOFFER"},
    {"credit securities", &TPriceLimitPage::rGrpCreditSecMiddle, 5, "CreditSecPriceLimit", "MIDDLE=BIDOFFER"},
};

TEST_F(PriceLimitPageTest, ACentrePriceChoiceIsWrittenAndShownAgain)
{
    for (const ComboCase& c : kComboCases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a new model, because the one before was replaced by what was read
        // back.
        model = std::make_unique<TOptDealer>();
        model->SetDefaults();
        model->GetSecPriceLimit(0)->push_back(Row("SBER", 2));
        model->GetPriceLimit(0)->push_back(Row("TQBR", 2));
        model->CreditSecPriceLimit.push_back(Row("SBER", 2));
        model->CreditPriceLimit.push_back(Row("TQBR", 2));
        Mount();
        TComboBox& combo = *(page->*c.combo);
        // The section is read straight after this without leaving the combo, so the choice has to
        // reach the model on the change itself.
        combo.SetItemIndex(c.item);
        const std::string section = SectionOf(*model, c.section);
        EXPECT_NE(section.find(c.line), std::string::npos) << section;
        // The page is mounted again on the model read back, so the item shown next can come only
        // from the written text.
        model = ReadBack(*model);
        Mount();
        EXPECT_EQ((page->*c.combo)->ItemIndex(), c.item);
    }
    // The per-security combos offer no theoretical price.
    EXPECT_EQ(page->rGrpSecMiddle->Items().Count(), 6);
    // Seven items against six: the difference is the theoretical price. An item added to one kind
    // shifts the indexes in kComboCases.
    EXPECT_EQ(page->rGrpMiddle->Items().Count(), 7);
    EXPECT_EQ(page->rGrpSecMiddle->Items().Strings(5), Cp1251("Цены спроса/предложения"));
}

// A grid left with a fault: the message, the variant's node, the old list.
struct FaultCase
{
    const char* name;
    int softMode;
    bool classes;
    std::vector<std::vector<std::string>> rows;
    const char* message;
    // 19 is the node of the hard variant, 31 that of the soft one.
    int node;
};

// A good row does not get through beside a bad one: in the first case TQBR with 1 is valid, yet
// the list stays as it was because XXXX is unknown.
const FaultCase kFaultCases[] = {
    {"unknown class, hard", 0, true, {{"TQBR", "1"}, {"XXXX", "2"}}, "Кода XXXX не существует", 19},
    {"unknown class, soft", 1, true, {{"XXXX", "2"}}, "Кода XXXX не существует", 31},
    {"bad deviation", 0, false, {{"SBER", "x1"}}, "Неверное значение процента: x1", 19},
    {"repeated security, soft", 1, false, {{"SBER", "1"}, {"SBER", "2"}}, "Повторение значения: SBER", 31},
};

TEST_F(PriceLimitPageTest, AFaultyGridKeepsTheOldListAndSelectsTheVariantsNode)
{
    for (const FaultCase& c : kFaultCases)
    {
        SCOPED_TRACE(c.name);
        // The list belongs to the variant being mounted and is preset with EQBR, which none of the
        // faulty rows contain, so a partial takeover would be seen.
        TPriceLimitList* list = c.classes ? model->GetPriceLimit(c.softMode) : model->GetSecPriceLimit(c.softMode);
        *list = {Row("EQBR", 7)};
        Mount(c.softMode);
        // Cleared after mounting, so the first entry found below comes from the refusal and not
        // from building the page.
        SelectedNodes().clear();
        TfrmMiddlePrice& frame = c.classes ? *page->frmMiddlePricePriceLimit : *page->frmMiddlePriceSecPriceLimit;
        ExpectMessageBox(IDOK, "", Cp1251(c.message));
        LeaveWith(frame, c.rows);
        EXPECT_EQ(Codes(list), (std::vector<std::string>{"EQBR"}));
        // front() on an empty list is undefined, so the test stops here if no node was selected.
        ASSERT_FALSE(SelectedNodes().empty());
        EXPECT_EQ(SelectedNodes().front(), c.node);
        // The user's rows are still there to be corrected.
        EXPECT_EQ(frame.strGrid->Cells(0, 1), c.rows[0][0]);
        // Ends the cell editing before the next case mounts the page again.
        frame.strGrid->SetEditorMode(false);
    }
}

TEST_F(PriceLimitPageTest, TheSoftVariantShowsOnlyItsGridsAndChangesOnlyItsSections)
{
    model->GetPriceLimit(0)->push_back(Row("TQBR", 3));
    model->GetPriceLimit(1)->push_back(Row("EQBR", 4));
    model->CheckPriceBoard.Add("TQBR=EQBR");
    // The hard sections are kept as text before the soft page is touched and compared in full
    // later, so a change to any of their lines is noticed.
    const std::string hardClasses = SectionOf(*model, "PriceLimit");
    const std::string hardSecurities = SectionOf(*model, "SecPriceLimit");
    Mount(1);
    EXPECT_FALSE(page->tsCreditPriceLimit->TabVisible());
    EXPECT_FALSE(page->tsPriceLimitByTime->TabVisible());
    for (vcl::TControl* control :
         {static_cast<vcl::TControl*>(page->cBoxSecPricePrior), static_cast<vcl::TControl*>(page->pnlCheckPriceBoard),
          static_cast<vcl::TControl*>(page->pnlSecLotBoard), static_cast<vcl::TControl*>(page->edtMaxStopPriceLimit),
          static_cast<vcl::TControl*>(page->lblMaxStopPriceLimit),
          static_cast<vcl::TControl*>(page->cBoxCheckBuySellForPriceLimit),
          static_cast<vcl::TControl*>(page->cBoxDoNotUsePrevPriceOnCenterPriceAbsence)})
        EXPECT_FALSE(control->Visible()) << control->Name();
    EXPECT_TRUE(page->rGrpMiddle->Visible());
    EXPECT_TRUE(page->frmMiddlePriceSecPriceLimit->Visible());
    // EQBR is the class in the soft list and TQBR the one in the hard list, so this tells which
    // list filled the grid.
    EXPECT_EQ(page->frmMiddlePricePriceLimit->strGrid->Cells(0, 1), "EQBR");

    // Index 2 is written as MIDDLE=OPEN and index 5 of the security combo as MIDDLE=BIDOFFER, here
    // in the sections with the Soft_ prefix.
    page->rGrpMiddle->SetItemIndex(2);
    page->rGrpSecMiddle->SetItemIndex(5);
    host->classChoice = "SMAL";
    page->frmMiddlePricePriceLimit->bBtnAdd->Click();
    // The added row reaches the soft list when the grid is left, unlike the two combo choices,
    // which are already stored.
    FocusOther();
    EXPECT_EQ(Codes(model->GetPriceLimit(1)), (std::vector<std::string>{"EQBR", "SMAL"}));
    EXPECT_EQ(SectionOf(*model, "PriceLimit"), hardClasses);
    EXPECT_EQ(SectionOf(*model, "SecPriceLimit"), hardSecurities);
    const std::string soft = SectionOf(*model, "Soft_PriceLimit");
    EXPECT_NE(soft.find("MIDDLE=OPEN"), std::string::npos) << soft;
    EXPECT_NE(soft.find("SMAL"), std::string::npos) << soft;
    EXPECT_NE(SectionOf(*model, "Soft_SecPriceLimit").find("MIDDLE=BIDOFFER"), std::string::npos);

    // Back on the hard node every control shows again.
    Mount(0);
    EXPECT_TRUE(page->tsCreditPriceLimit->TabVisible());
    EXPECT_TRUE(page->cBoxSecPricePrior->Visible());
    EXPECT_TRUE(page->pnlCheckPriceBoard->Visible());
    EXPECT_EQ(page->frmMiddlePricePriceLimit->strGrid->Cells(0, 1), "TQBR");
}

// ---------------------------------------------------------- price checks

struct BoardCase
{
    const char* name;
    bool secLot;
    std::vector<std::vector<std::string>> rows;
    // Empty when the rows are taken. The cell position is checked only in the cases with a
    // message.
    const char* message;
    // The cell that must be open for correction. Rows count from the title row 0, so a fault in
    // the second data row is at row 2.
    int col, row;
    const char* stored;
};

// The message quotes the whole exporter cell, not just the unknown class. A row with a blank
// importer is dropped before its exporters are checked, so XXXX beside " " raises nothing. Rows
// that are taken keep their order and spacing: "EQBR, SMAL" stays as typed, and TQBR stays ahead
// of EQBR.
const BoardCase kBoardCases[] = {
    {"unknown exporter", false, {{"TQBR", "EQBR,XXXX"}}, "Имеется недопустимый класс (EQBR,XXXX)", 1, 1, "OLD=EQBR"},
    {"empty exporter", true, {{"TQBR", "EQBR"}, {"SMAL", ""}}, "Имеется недопустимый класс ()", 1, 2, "OLD=EQBR"},
    {"repeated importer", false, {{"TQBR", "EQBR"}, {"TQBR", "SMAL"}}, "Повторение значения: TQBR", 0, 2, "OLD=EQBR"},
    {"blank importer dropped", false, {{"TQBR", "EQBR, SMAL"}, {" ", "XXXX"}}, "", 0, 0, "TQBR=EQBR, SMAL"},
    {"trading modes taken",
     true,
     {{"TQBR", "EQBR"}, {"", ""}, {"EQBR", "TQBR,SMAL"}},
     "",
     0,
     0,
     "TQBR=EQBR|EQBR=TQBR,SMAL"},
};

TEST_F(PriceLimitPageTest, ACorrespondencePanelTakesItsRowsOnlyWhenEveryClassIsKnown)
{
    for (const BoardCase& c : kBoardCases)
    {
        SCOPED_TRACE(c.name);
        // Both lists get the same OLD entry whichever grid is tested, so a refusal is seen as
        // "OLD=EQBR" still being stored.
        model->CheckPriceBoard.Clear();
        model->CheckPriceBoard.Add("OLD=EQBR");
        model->SecLotBoard.clear();
        auto item = std::make_unique<TSecLotBoardItem>();
        item->key = "OLD";
        item->value = "EQBR";
        model->SecLotBoard.push_back(std::move(item));
        Mount();
        SelectedNodes().clear();
        TStringGrid& grid = c.secLot ? *page->strGrdSecLotBoard : *page->strGrdCheckPriceBoard;
        Enter(grid);
        SetRows(grid, c.rows);
        ExpectRefusal(c.message);
        FocusOther();
        // Brings the two kinds of list into one form, "key=value" joined with bars, so that a
        // single expected text serves both.
        std::string stored;
        if (c.secLot)
            stored = ListedText(
                model->SecLotBoard, [](const auto& row) -> std::string { return row.key + "=" + row.value; }, "|");
        else
            for (int i = 0; i < model->CheckPriceBoard.Count(); ++i)
                stored += (i ? "|" : "") + model->CheckPriceBoard.Strings(i);
        EXPECT_EQ(stored, c.stored);
        if (*c.message)
        {
            // One refusal selects the node exactly once; a second check of the same rows would
            // show up as a second entry.
            EXPECT_EQ(SelectedNodes(), (std::vector<int>{19}));
            EXPECT_EQ(grid.Col(), c.col);
            EXPECT_EQ(grid.Row(), c.row);
            EXPECT_TRUE(grid.EditorMode());
            grid.SetEditorMode(false);
        }
    }
    // The English build names the cell as a trading mode.
    UseLanguage(kEnglish);
    // The page is mounted again after the language change, before the text of the refusal is
    // tested.
    Mount();
    Enter(*page->strGrdCheckPriceBoard);
    SetRows(*page->strGrdCheckPriceBoard, {{"TQBR", "ZZ"}});
    ExpectMessageBox(IDOK, "", "There is an invalid tr. mode (ZZ)");
    FocusOther();
}

TEST_F(PriceLimitPageTest, TheImporterColumnsFilterWhatIsTyped)
{
    model->CheckPriceBoard.Add("TQBR=EQBR");
    auto item = std::make_unique<TSecLotBoardItem>();
    item->key = "TQBR";
    item->value = "EQBR";
    model->SecLotBoard.push_back(std::move(item));
    Mount();
    TStringGrid& prices = *page->strGrdCheckPriceBoard;
    win32ui::ClearBeepLog();
    // The importer of a price check cannot be typed: both keys beep and TQBR stays.
    TypeInCell(prices, 0, 1, "ab");
    EXPECT_EQ(prices.InplaceEditor()->Text(), "TQBR");
    EXPECT_EQ(win32ui::BeepLog().size(), 2u);
    prices.SetEditorMode(false);
    // The exporters can be typed. Letters are raised to upper case, the comma is kept and the
    // closing semicolon is dropped.
    TypeInCell(prices, 1, 1, "eqbr,smal;");
    EXPECT_EQ(prices.InplaceEditor()->Text(), "EQBR,SMAL");
    prices.SetEditorMode(false);

    TStringGrid& modes = *page->strGrdSecLotBoard;
    // In the trading modes grid the importer can be typed, and the first keys replace the TQBR
    // that was there.
    TypeInCell(modes, 0, 1, "abc");
    EXPECT_EQ(modes.InplaceEditor()->Text(), "ABC");
    // The editor is still open, so these nine letters follow the three before them and bring the
    // text to 12, the longest accepted.
    TypeInCell(modes, 0, 1, "defghijkl");
    EXPECT_EQ(modes.InplaceEditor()->Text(), "ABCDEFGHIJKL");
    win32ui::ClearBeepLog();
    // The thirteenth character is refused with a single beep and the text does not change.
    TypeInCell(modes, 0, 1, "M");
    EXPECT_EQ(modes.InplaceEditor()->Text(), "ABCDEFGHIJKL");
    EXPECT_EQ(win32ui::BeepLog().size(), 1u);
    modes.SetEditorMode(false);
    FocusOther();
}

struct StopCase
{
    const char* text;
    const char* message;
    // -1 means no limit. It is shown as a blank edit and left out of the file.
    double stored;
    const char* line;
};

// A blank text and "0" are different settings: the first stores -1 and writes no line, the second
// stores 0 and writes "MaxStopPriceLimit=0". The unreadable "1.2.3" leaves the 7 the model started
// with.
const StopCase kStopCases[] = {
    {"", "", -1, ""},
    {"2.5", "", 2.5, "MaxStopPriceLimit=2.5"},
    {"0", "", 0, "MaxStopPriceLimit=0"},
    {"1.2.3", "Недопустимый формат максимального отклонения цены!", 7, "MaxStopPriceLimit=7"},
};

TEST_F(PriceLimitPageTest, TheStopOrderDeviationIsStoredWhenLeftAndABlankOneIsNotWritten)
{
    for (const StopCase& c : kStopCases)
    {
        SCOPED_TRACE(c.text);
        // Starting from 7, which no accepted case stores, makes a refused text distinguishable
        // from a stored one.
        model->MaxStopPriceLimit = 7;
        Mount();
        EXPECT_EQ(page->edtMaxStopPriceLimit->Text(), "7");
        Enter(*page->edtMaxStopPriceLimit);
        page->edtMaxStopPriceLimit->SetText(c.text);
        ExpectRefusal(c.message);
        FocusOther();
        EXPECT_DOUBLE_EQ(model->MaxStopPriceLimit, c.stored);
        const std::string general = SectionOf(*model, "GENERAL");
        if (*c.line)
            EXPECT_NE(general.find(c.line), std::string::npos) << general;
        else
            EXPECT_EQ(general.find("MaxStopPriceLimit"), std::string::npos) << general;
        if (*c.message)
        {
            EXPECT_TRUE(page->edtMaxStopPriceLimit->Focused());
            // The edit holds on to the focus while its text cannot be read, so a valid one is put
            // in before it is left again.
            page->edtMaxStopPriceLimit->SetText("7");
            FocusOther();
        }
    }
    // The last case was refused, so the model still holds 7 when the page is filled here.
    Mount();
    EXPECT_EQ(page->edtMaxStopPriceLimit->Text(), "7");
    model->MaxStopPriceLimit = -1;
    Mount();
    EXPECT_EQ(page->edtMaxStopPriceLimit->Text(), "");
}

TEST_F(PriceLimitPageTest, TheCheckBoxesWriteThrough)
{
    Mount();
    ClickOn(*page->cBoxCheckBuySellForPriceLimit);
    ClickOn(*page->cBoxDoNotUsePrevPriceOnCenterPriceAbsence);
    ClickOn(*page->cBoxSecPricePrior);
    EXPECT_TRUE(model->CheckBuySellForPriceLimit);
    EXPECT_TRUE(model->DoNotUsePrevPriceOnCenterPriceAbsence);
    EXPECT_TRUE(model->SecPricePrior);
    // The second click turns the option off again, which shows that the box writes both states.
    ClickOn(*page->cBoxSecPricePrior);
    EXPECT_FALSE(model->SecPricePrior);
    // Filling the page stores nothing.
    model->CheckBuySellForPriceLimit = false;
    // The box was ticked before. After the model is changed behind the page, a new fill has to
    // take the model's false and not write the old tick back.
    Mount();
    EXPECT_FALSE(page->cBoxCheckBuySellForPriceLimit->Checked());
    EXPECT_FALSE(model->CheckBuySellForPriceLimit);
}

struct ReferenceCase
{
    const char* name;
    // The cells of a row are the instrument, the price and the kind, which may be blank.
    std::vector<std::vector<std::string>> rows;
    const char* message;
    std::vector<std::string> stored;
};

// As with the limits, one bad row holds back the good ones: SBER at 1 is valid but is not stored
// beside a row without an instrument. Accepted rows are sorted by instrument, so GAZP comes before
// SBER although it was typed after it.
const ReferenceCase kReferenceCases[] = {
    {"repeated instrument", {{"SBER", "1", ""}, {"SBER", "2", ""}}, "Повторение значения: SBER", {"OLD"}},
    {"empty instrument", {{"SBER", "1", ""}, {"", "2", ""}}, "Допускаются только непустые значения!", {"OLD"}},
    {"bad price", {{"SBER", "x", ""}}, "Неверное значение параметра: x", {"OLD"}},
    {"taken and sorted", {{"SBER", "250.5", "RUB"}, {"GAZP", "1", "USD"}}, "", {"GAZP", "SBER"}},
};

TEST_F(PriceLimitPageTest, ReferencePricesAreTakenOnlyWhenEveryRowReads)
{
    for (const ReferenceCase& c : kReferenceCases)
    {
        SCOPED_TRACE(c.name);
        model->ReferencePrice.clear();
        auto old = std::make_unique<TReferencePrice>();
        old->instrument = "OLD";
        old->price = 3;
        model->ReferencePrice.push_back(std::move(old));
        Mount();
        // The reference prices are on a sheet of their own, which is made the active one before
        // the grid is filled.
        page->pcPriceLimit->SetActivePage(page->tsPriceLimitByTime);
        SelectedNodes().clear();
        TStringGrid& grid = *page->frmReferencePrice->strGrid;
        SetRows(grid, c.rows);
        ExpectRefusal(c.message);
        // The collection is called directly instead of by leaving the grid, because its result
        // matters too: true when the rows were taken, false when a message was shown.
        EXPECT_EQ(page->CollectReferencePrices(), !*c.message);
        std::vector<std::string> stored;
        for (const auto& price : model->ReferencePrice)
            stored.push_back(price->instrument);
        EXPECT_EQ(stored, c.stored);
        if (*c.message)
        {
            EXPECT_EQ(SelectedNodes(), (std::vector<int>{19}));
            // The sheet with the faulty grid must still be in front after the node was selected,
            // so the user sees the cell to correct.
            EXPECT_EQ(page->pcPriceLimit->ActivePage(), page->tsPriceLimitByTime);
            grid.SetEditorMode(false);
        }
    }
    // The model still holds the last case, whose rows were taken. Index 1 is SBER after sorting,
    // so its price is 250.5 and the third cell, RUB, is its kind.
    EXPECT_DOUBLE_EQ(model->ReferencePrice[1]->price, 250.5);
    EXPECT_EQ(model->ReferencePrice[1]->kind, "RUB");
}

} // namespace
} // namespace scrivel::testing
