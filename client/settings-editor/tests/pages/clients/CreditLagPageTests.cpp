// The margin-lending page: the switches and their effects, the choices, the
// value edits and their checks when left, the daily loss limit and the
// lending types of single clients; what reaches the settings file.
#include <gtest/gtest.h>

#include "PageSteps.h"
#include "../PricePagesFixture.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/lists/KeyToListFrames.h"
#include "frames/lists/SecurityDiscountsFrame.h"
#include "model/SectionIo.h"
#include "pages/clients/CreditLagPage.h"
#include "grids/GridEditing.h"
#include "vcl/testing/FormKit.h"

using vcl::TCheckBox;
using vcl::TEdit;
using vcl::TStringGrid;

namespace scrivel::testing
{
namespace
{

// Works the margin-lending page through its controls and checks what arrives in the TOptDealer
// model and, for some values, in the section text. Starting values go into the model first, and
// Mount fills the page from them. Check boxes and choices store at once, while edits and grids
// store only when the focus leaves them, so an expected message is announced before FocusOther is
// called. Tables of cases feed most of the loops, and after a refused entry a loop puts a valid
// one in so that the control can be left before the next round.
class CreditLagPageTest : public CreditLagTest
{
protected:
    // The edit given the text and left: its exit check runs.
    void LeaveWithText(TEdit& edit, const std::string& text)
    {
        // The edit must hold the focus before its text is set, since moving the focus elsewhere
        // runs the exit check only of the control being left.
        Enter(edit);
        edit.SetText(text);
        FocusOther();
    }
    // Adds a row through the button's prompt. The steps are handed over with the click because the
    // prompt is modal and has to be answered while it runs. The new row is in the grid only; the
    // model gets it when the focus leaves.
    void AddClient(const std::string& code)
    {
        ClickModal(*page->bBtnClientLagAdd, {vcl::testing::TypeInto("edtValue", code), vcl::testing::Click("btnOk")});
    }
};

// Ties a check box to the model flag it stores and to that flag's default. Member pointers let the
// table exist before there is a page or a model.
struct SwitchRow
{
    TCheckBox* TCreditLagPage::*control;
    bool TOptDealer::*field;
    bool fallback;
};

// The rows come from the page's own switch table, with the effect and both captions dropped, so a
// switch added there is tested here without further work.
const SwitchRow kSwitchRows[] = {
#define CREDIT_SWITCH(control, field, fallback, effect, russian, english)                                              \
    {&TCreditLagPage::control, &TOptDealer::field, fallback},
#include "pages/clients/CreditLagSwitches.def"
};

TEST_F(CreditLagPageTest, EverySwitchShowsItsDefaultAndStoresItsClick)
{
    Mount();
    // All defaults are compared before the first click, because a click can enable other boxes and
    // leaves the shared model changed.
    for (const SwitchRow& row : kSwitchRows)
    {
        // The table's default is the model's value for an absent key.
        EXPECT_EQ(model.get()->*row.field, row.fallback) << (page->*row.control)->Name();
        EXPECT_EQ((page->*row.control)->Checked(), row.fallback) << (page->*row.control)->Name();
    }
    for (const SwitchRow& row : kSwitchRows)
    {
        TCheckBox& box = *(page->*row.control);
        SCOPED_TRACE(box.Name());
        // Every box is reachable: the boxes it enables are enabled first.
        page->cBoxCheckMaxCredit->SetChecked(true);
        page->cBoxInformClientsAboutShortPos->SetChecked(true);
        // Read only now, since checking the two boxes above can already have changed this very
        // flag. The test expects a flip from the current value, not from the default, and the
        // second click puts it back.
        const bool before = model.get()->*row.field;
        ClickOn(box);
        EXPECT_EQ(model.get()->*row.field, !before);
        ClickOn(box);
        EXPECT_EQ(model.get()->*row.field, before);
    }
    // A fill stores nothing and shows the model.
    model->RstrTransfer = false;
    // Set in the model and not by a click, so the group enabled after Mount shows that filling the
    // page applies a switch's effect too.
    model->UseGlobalLimits = true;
    Mount();
    EXPECT_FALSE(page->cBoxRstrTransfer->Checked());
    EXPECT_TRUE(page->rGrpGLCheckingMode->Enabled());
    EXPECT_EQ(SectionOf(*model, "GENERAL").find("RstrTransfer=0") != std::string::npos, true);
}

TEST_F(CreditLagPageTest, TheSwitchEffectsEnableTheirDependants)
{
    // This box depends on two switches and stays enabled while either is on. Both start on: the
    // first click below leaves one, so nothing changes, and only the second click disables the
    // box.
    model->ProhibitShortIfNullOpenBal = true;
    model->CheckMaxCredit = true;
    model->CheckMaxTotalCredit = true;
    Mount();
    EXPECT_FALSE(page->rGrpGLCheckingMode->Enabled());
    EXPECT_FALSE(page->cBoxConsiderClientsRiskLevelWhenInforming->Enabled());
    EXPECT_TRUE(page->cBoxProhibitShortIfNullOpenBal->Enabled());
    ClickOn(*page->cBoxCheckMaxCredit);
    EXPECT_TRUE(page->cBoxProhibitShortIfNullOpenBal->Enabled());
    ClickOn(*page->cBoxCheckMaxTotalCredit);
    EXPECT_FALSE(page->cBoxProhibitShortIfNullOpenBal->Enabled());
    // Disabled, the box keeps what it stored.
    EXPECT_TRUE(model->ProhibitShortIfNullOpenBal);
    EXPECT_TRUE(page->cBoxProhibitShortIfNullOpenBal->Checked());
    ClickOn(*page->cBoxUseGlobalLimits);
    EXPECT_TRUE(page->rGrpGLCheckingMode->Enabled());
    ClickOn(*page->cBoxInformClientsAboutShortPos);
    EXPECT_TRUE(page->cBoxConsiderClientsRiskLevelWhenInforming->Enabled());
    ClickOn(*page->cBoxInformClientsAboutShortPos);
    EXPECT_FALSE(page->cBoxConsiderClientsRiskLevelWhenInforming->Enabled());
}

TEST_F(CreditLagPageTest, TheChoicesStoreTheirItems)
{
    // A value other than 0 is needed here, as item 0 empties the tags and there would be no "AB"
    // to show or to lose.
    model->NegativeMoneyToShort = 2;
    model->NegativeMoneyToShortClasses = "AB";
    Mount();
    EXPECT_EQ(page->cBoxCreditLagDefault->ItemIndex(), 0);
    EXPECT_EQ(page->cBoxCreditLagDefault->Items().Strings(2), Cp1251("Лимит на открытую позицию"));
    EXPECT_EQ(page->edtNegativeMoneyToShortTags->Text(), "AB");
    // Lending types count from 1, so item 5 stores 6 and the default type 1 shows as item 0. The
    // other choices changed below store the item index as it is.
    page->cBoxCreditLagDefault->SetItemIndex(5);
    EXPECT_EQ(model->CreditLag, 6);
    // A new default type also touches the client list, because a client whose type equals the
    // default is left out of its section.
    EXPECT_TRUE(page->ClientLagChanged);
    page->cBoxGrossLimit->SetItemIndex(2);
    EXPECT_EQ(model->GrossLimit, 2);
    page->cBoxMDPlusDefaultNettingType->SetItemIndex(1);
    EXPECT_EQ(model->MDPlusDefaultNettingType, 1);
    page->rGrpGLCheckingMode->SetItemIndex(2);
    EXPECT_EQ(model->GlobalLimitsCheckingMode, 2);
    // "Нет" empties and greys the tags.
    page->cBoxNegativeMoneyToShort->SetItemIndex(0);
    EXPECT_EQ(model->NegativeMoneyToShort, 0);
    EXPECT_EQ(page->edtNegativeMoneyToShortTags->Text(), "");
    // The model's tags are emptied by the choice itself; the edit was never entered or left.
    EXPECT_EQ(model->NegativeMoneyToShortClasses, "");
    EXPECT_FALSE(page->edtNegativeMoneyToShortTags->Enabled());
}

// An edit left with a text: the message (empty: none) and what is stored.
struct EditCase
{
    const char* name;
    TEdit* TCreditLagPage::*edit;
    const char* text;
    const char* message;
    double TOptDealer::*field;
    // The value before, kept after a refusal.
    double initial;
    // Equal to the initial value after a refusal. An accepted entry can also differ from what was
    // typed: an empty threshold stores 100.
    double stored;
};

// Empty text is not treated alike: the threshold falls back to 100, while a minimum discount is
// refused. The upper limits differ as well, since volatility up takes 1000 and volatility down
// refuses 101. The accepted MD+ rate is 0.75 because a rate below 0.5 brings up a question, which
// has its own test.
const EditCase kEditCases[] = {
    {"threshold below range", &TCreditLagPage::edtThresMarginCoeff, "5",
     "Недопустимое значение 5. Значение должно быть в диапазоне от 10 до 100", &TOptDealer::ThresMarginCoeff, 50, 50},
    {"threshold empty", &TCreditLagPage::edtThresMarginCoeff, "", "", &TOptDealer::ThresMarginCoeff, 50, 100},
    {"threshold taken", &TCreditLagPage::edtThresMarginCoeff, "12.5", "", &TOptDealer::ThresMarginCoeff, 50, 12.5},
    {"volatility up", &TCreditLagPage::edtVolUpScenarios, "1000", "", &TOptDealer::VolatilityChangeScenarios1, 50,
     1000},
    {"volatility down above range", &TCreditLagPage::edtVolDownScenarios, "101",
     "Недопустимое значение 101. Значение должно быть в диапазоне от 0 до 100", &TOptDealer::VolatilityChangeScenarios2,
     50, 50},
    {"share no number", &TCreditLagPage::edtMaxSecurityAssetPercent, "1.2.3",
     "Недопустимый формат максимальной доли бумаг", &TOptDealer::MaxSecurityAssetPercent, 50, 50},
    {"share taken", &TCreditLagPage::edtMaxSecurityAssetPercent, "70", "", &TOptDealer::MaxSecurityAssetPercent, 50,
     70},
    {"min discount above 1", &TCreditLagPage::edtMinDiscRateLong, "1.5",
     "Недопустимый формат корректировки минимального дисконта", &TOptDealer::MinDiscRateLong, 0.5, 0.5},
    {"min discount empty", &TCreditLagPage::edtMinDiscRateShort, "",
     "Недопустимый формат корректировки минимального дисконта", &TOptDealer::MinDiscRateShort, 0.5, 0.5},
    {"min discount taken", &TCreditLagPage::edtMinDiscRateShort, "0.25", "", &TOptDealer::MinDiscRateShort, 0.5, 0.25},
    {"MD+ rate above 1", &TCreditLagPage::edtMDPlusMinimumMarginCalculationRate, "2", "Неверное значение: 2",
     &TOptDealer::MDPlusMinMarginCalcRate, 0.5, 0.5},
    {"MD+ rate taken", &TCreditLagPage::edtMDPlusMinimumMarginCalculationRate, "0.75", "",
     &TOptDealer::MDPlusMinMarginCalcRate, 0.5, 0.75},
};

TEST_F(CreditLagPageTest, AValueEditStoresOnlyAValueThatPassesItsCheck)
{
    for (const EditCase& c : kEditCases)
    {
        SCOPED_TRACE(c.name);
        // Written before Mount, so that the page shows it and a refusal can be told from a stored
        // value.
        model.get()->*c.field = c.initial;
        Mount();
        TEdit& edit = *(page->*c.edit);
        ExpectRefusal(c.message);
        LeaveWithText(edit, c.text);
        EXPECT_DOUBLE_EQ(model.get()->*c.field, c.stored);
        if (*c.message)
        {
            EXPECT_TRUE(edit.Focused());
            // The refused edit has the focus back, so it gets a valid number before it is left;
            // otherwise the same message would come up again.
            edit.SetText(NumberText(c.initial));
            FocusOther();
        }
    }
}

TEST_F(CreditLagPageTest, TheMarketRiskLevelTakesWholeNumbersFromZero)
{
    Mount();
    EXPECT_EQ(page->edtUseDiscountsType->Text(), "3");
    Enter(*page->edtUseDiscountsType);
    page->edtUseDiscountsType->SetText("");
    win32ui::ClearBeepLog();
    // The key filter drops the minus with one beep and lets the 1 through.
    Type(*page->edtUseDiscountsType, "-1");
    EXPECT_EQ(page->edtUseDiscountsType->Text(), "1");
    EXPECT_EQ(win32ui::BeepLog().size(), 1u);
    // SetText goes past the key filter, so this time the exit check has to refuse the minus. The
    // model still holds 3 afterwards, because the 1 typed before was never left.
    page->edtUseDiscountsType->SetText("-1");
    ExpectMessageBox(IDOK, "", Cp1251("Недопустимый уровень ставки рыночного риска"));
    FocusOther();
    EXPECT_EQ(model->UseDiscountsType, 3);
    // Zero is the lowest level taken. The edit is not entered again, so this step relies on the
    // refusal having kept the focus there.
    page->edtUseDiscountsType->SetText("0");
    FocusOther();
    EXPECT_EQ(model->UseDiscountsType, 0);
}

TEST_F(CreditLagPageTest, AnMDPlusRateBelowHalfNeedsAYes)
{
    Mount();
    EXPECT_EQ(page->edtMDPlusMinimumMarginCalculationRate->Text(), "0.5");
    // Answering no is more than a refusal: the edit goes back to 0.5 by itself and keeps the
    // focus, so the second try can set its text without entering it again.
    ExpectMessageBox(IDNO, "", Cp1251("Установить значение меньше 0.5?"));
    LeaveWithText(*page->edtMDPlusMinimumMarginCalculationRate, "0.3");
    EXPECT_DOUBLE_EQ(model->MDPlusMinMarginCalcRate, 0.5);
    EXPECT_EQ(page->edtMDPlusMinimumMarginCalculationRate->Text(), "0.5");
    EXPECT_TRUE(page->edtMDPlusMinimumMarginCalculationRate->Focused());
    page->edtMDPlusMinimumMarginCalculationRate->SetText("0.3");
    ExpectMessageBox(IDYES, "", Cp1251("Установить значение меньше 0.5?"));
    FocusOther();
    EXPECT_DOUBLE_EQ(model->MDPlusMinMarginCalcRate, 0.3);
}

// What is put into the three controls of the loss limit, and the value and unit the model must
// hold after the panel is left. Style 0 is a percentage and style 1 a fixed sum in the given
// currency.
struct LossCase
{
    const char* name;
    const char* value;
    int style;
    const char* currency;
    const char* message;
    double stored;
    const char* unit;
};

// No value stores -1 with an empty unit, and a percentage stores "%" as its unit. The last case is
// refused and so keeps the 7 EUR that each round starts from.
const LossCase kLossCases[] = {
    {"empty", "", 0, "", "", -1, ""},
    {"percent", "5", 0, "", "", 5, "%"},
    {"fixed", "1000", 1, "USD", "", 1000, "USD"},
    {"fixed without currency", "1000", 1, "", "Не указана валюта!", 7, "EUR"},
};

TEST_F(CreditLagPageTest, TheDailyLossLimitIsStoredWhenItsPanelIsLeft)
{
    for (const LossCase& c : kLossCases)
    {
        SCOPED_TRACE(c.name);
        model->LossLimit = 7;
        model->LossLimitUnit = "EUR";
        Mount();
        EXPECT_EQ(page->edtLossLimitCurrency->Text(), "EUR");
        // The style is not stored by itself: a currency as the unit shows as a fixed sum.
        EXPECT_EQ(page->cBoxLossLimitStyle->ItemIndex(), 1);
        Enter(*page->edtLossLimitValue);
        page->edtLossLimitValue->SetText(c.value);
        // The controls are checked together when the panel is left, so they can pass through
        // unfinished states here without a message.
        page->cBoxLossLimitStyle->SetItemIndex(c.style);
        page->edtLossLimitCurrency->SetText(c.currency);
        ExpectRefusal(c.message);
        FocusOther();
        EXPECT_DOUBLE_EQ(model->LossLimit, c.stored);
        EXPECT_EQ(model->LossLimitUnit, c.unit);
        if (*c.message)
        {
            // An empty value means no limit and needs no currency, which lets the refused panel be
            // left.
            page->edtLossLimitValue->SetText("");
            FocusOther();
        }
    }
}

TEST_F(CreditLagPageTest, ANewClientRowStartsOnTheOtherLendingType)
{
    // A row of the default type would not be written, so a new row takes another one: default 1
    // gives type 2, and default 2 gives type 1.
    for (const auto& [creditLag, expected] : {std::pair{1, "По плечу"}, std::pair{2, "По лимитам"}})
    {
        SCOPED_TRACE(creditLag);
        model->ClientLag.clear();
        model->CreditLag = creditLag;
        Mount();
        EXPECT_EQ(Rows(*page->strGrdClientLag), (std::vector<std::string>{Cp1251("(Код клиента|Тип кредитования)")}));
        AddClient("C1");
        EXPECT_EQ(Rows(*page->strGrdClientLag),
                  (std::vector<std::string>{Cp1251("[Код клиента|Тип кредитования]"), "C1|" + Cp1251(expected)}));
        FocusOther();
        ASSERT_EQ(model->ClientLag.size(), 1u);
        EXPECT_EQ(model->ClientLag[0]->code.str(), "C1");
        EXPECT_DOUBLE_EQ(model->ClientLag[0]->value, creditLag == 1 ? 2 : 1);
    }
}

TEST_F(CreditLagPageTest, ClientRowsAreTakenSortedOnceEachAndOnlyOtherTypesWritten)
{
    Mount();
    AddClient("C2");
    AddClient("C1");
    // Adding a code twice brings no message at this point; the repeat is found only when the grid
    // is left.
    AddClient("C1");
    // Cleared so that the list holds only what the refusal selects.
    SelectedNodes().clear();
    ExpectMessageBox(IDOK, "", Cp1251("Повторение значения: C1"));
    FocusOther();
    // One repeated code holds back the whole list, C2 included.
    EXPECT_TRUE(model->ClientLag.empty());
    EXPECT_EQ(SelectedNodes(), (std::vector<int>{22}));
    TStringGrid& grid = *page->strGrdClientLag;
    grid.SetEditorMode(false);
    // The grid keeps its rows sorted as C1, C1, C2, so this removes the second C1 and moves C2 up
    // to row 2.
    DeleteGridRow(grid, 2);
    // The second client chooses "По лимитам", the default: not written.
    grid.SetObjects(1, 2, nullptr);
    // The type is taken from the cell's object and not from its text: null is item 0, which is
    // type 1, the default.
    FocusOther();
    ASSERT_EQ(model->ClientLag.size(), 2u);
    EXPECT_EQ(model->ClientLag[0]->code.str(), "C1");
    // Both clients are in the model, but C2 has the default type and is missing from the section.
    EXPECT_EQ(SectionOf(*model, "ClientLag"), "C1=2");
}

TEST_F(CreditLagPageTest, TheDiscountFramesShowTheLibraryWideLists)
{
    // Three different numbers, so that a mix-up between the long, short and third coefficient
    // would show.
    model->BaseDiscCoeff1 = 0.5;
    model->BaseDiscCoeff2 = 0.7;
    model->BaseDiscCoeff3 = 0.9;
    auto level = std::make_unique<TBoardTag>();
    level->key = "2";
    level->value = "TQBR";
    model->DiscountsTypeByClasses.push_back(std::move(level));
    Mount();
    ASSERT_NE(page->frmSecurityDiscountsGlobal, nullptr);
    EXPECT_EQ(page->frmSecurityDiscountsGlobal->edtKLong->Text(), "0.5");
    EXPECT_EQ(page->frmSecurityDiscountsGlobal->edtKShort->Text(), "0.7");
    EXPECT_EQ(page->frmSecurityDiscountsGlobal->edtKRel->Text(), "0.9");
    ASSERT_NE(page->frmMarketRiskRate, nullptr);
    // Despite the grid's name, its first column holds the keys of DiscountsTypeByClasses here.
    EXPECT_EQ(page->frmMarketRiskRate->strGrdCommissionCurrency->Cells(0, 1), "2");
    EXPECT_EQ(page->frmMarketRiskRate->OptionNode,
              TformDealerEdit::Instance()->treeOptions->Items().Item(TCreditLagPage::kNode));
}

// The cells put into the grid, the message expected on leaving it and the codes the model must
// then hold. OLD alone means that nothing was taken.
struct FuturesCase
{
    const char* name;
    std::vector<std::vector<std::string>> rows;
    const char* message;
    std::vector<std::string> stored;
};

// One bad row refuses all of them, even with a good SiH7 before it. The first message ends after
// its colon because the price it quotes is empty. A row blank in both cells is skipped without a
// message, and the rows taken are sorted, so RIH7 comes before SiH7.
const FuturesCase kFuturesCases[] = {
    {"empty price", {{"SiH7", "100"}, {"RIH7", ""}}, "Неверное значение: ", {"OLD"}},
    {"price out of range", {{"SiH7", "1e60"}}, "Неверное значение процента: 1e60", {"OLD"}},
    {"repeated instrument", {{"SiH7", "1"}, {"SiH7", "2"}}, "Повторение значения: SiH7", {"OLD"}},
    {"taken sorted", {{"SiH7", "100.25"}, {"", ""}, {"RIH7", "5"}}, "", {"RIH7", "SiH7"}},
};

TEST_F(CreditLagPageTest, FuturesLimitingPricesAreTakenOnlyWhenEveryRowReads)
{
    for (const FuturesCase& c : kFuturesCases)
    {
        SCOPED_TRACE(c.name);
        // Emptied before mounting so that OLD is the only price stored when the round begins.
        model->FutRiskLimitingPrice.clear();
        MountWithFuturesPrice("OLD", 3);
        TStringGrid& grid = *page->frmCreditLagFutPrices->strGrid;
        EXPECT_EQ(Rows(grid)[0], Cp1251("[Инструмент|Ограничительная цена]"));
        Enter(grid);
        SetRows(grid, c.rows);
        SelectedNodes().clear();
        ExpectRefusal(c.message);
        FocusOther();
        std::vector<std::string> stored;
        for (const auto& row : model->FutRiskLimitingPrice)
            stored.push_back(row->code);
        EXPECT_EQ(stored, c.stored);
        if (*c.message)
        {
            EXPECT_EQ(SelectedNodes(), (std::vector<int>{22}));
            grid.SetEditorMode(false);
            // A valid row replaces the refused ones so that the grid can be left before the next
            // round.
            SetRows(grid, {{"OLD", "3"}});
            FocusOther();
        }
    }
    // Reads what the last case stored, so that case has to stay last. Sorting put SiH7 at index 1,
    // and its price moved with it.
    EXPECT_DOUBLE_EQ(model->FutRiskLimitingPrice[1]->value, 100.25);
}

} // namespace
} // namespace scrivel::testing
