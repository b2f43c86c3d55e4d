// The derivatives operations page mounted on the tests' form: the firm
// grid opened on the host's main firm, firms added and deleted, days to
// expiry, the portfolio-value bits, the switches and the base assets.
#include <gtest/gtest.h>

#include "PageSteps.h"
#include "frames/InstrumentValueFrames.h"
#include "frames/lists/ClientCodeFrames.h"
#include "frames/lists/TagFrames.h"
#include "model/CodeLists.h"
#include "pages/securities/DerivativesPage.h"
#include "tests/pages/PagesFixture.h"
#include "grids/EditorWindow.h"
#include "vcl/testing/FormKit.h"

namespace scrivel::testing
{
namespace
{

// Runs the derivatives page against a model that each test prepares itself. SetUp only names the
// host's main firm and fills the options tree; the page does not exist until a test calls
// MountPage, so model fields it should open with are set before that call, and fields changed
// later need FillDerivativesPage. Check boxes mostly store on the click, while the days edit, the
// portfolio-value pair and the base assets are stored when the focus leaves them. Refusals are
// seen as an expected message box and an unchanged model.
class DerivativesPageTest : public PagesTest
{
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // F2 and not the first firm, so that opening on the main firm differs from opening on the
        // top row.
        host->mainFirm = "F2";
        vcl::TTreeNodes& nodes = TformDealerEdit::Instance()->treeOptions->Items();
        // Node kNode exists only once there are kNode + 1 nodes, hence "<=". A refused base-asset
        // list selects that node.
        while (nodes.Count() <= TDerivativesPage::kNode)
            nodes.Add(nullptr, "node " + std::to_string(nodes.Count()));
    }
    // Firms go into the model before the page is mounted, so the firm grid is filled from them on
    // opening. An empty list mounts the page with no firms added.
    void MountPage(std::initializer_list<const char*> firms)
    {
        for (const char* firm : firms)
            model->ChangeFutClientCodesSection.push_back(NewFutFirmEntry(firm));
        page = MountDerivativesPage(form->tsOthers, *model);
        ShowOthers();
    }
    void AddFirm(const std::string& code)
    {
        // The dialog's steps are handed over together with the click, because a modal dialog does
        // not let the click return until it is closed.
        ClickModal(*page->bBtnRTSFirmCodeAdd, {TypeInto("edtValue", code), Click("btnOk")});
        win32ui::testing::PumpMessages();
    }
    std::vector<std::string> Firms() const
    {
        std::vector<std::string> codes;
        for (const auto& firm : model->ChangeFutClientCodesSection)
            codes.push_back(firm->code);
        return codes;
    }
    // Null until MountPage has run, so no test may use it earlier.
    TDerivativesPage* page = nullptr;
};

TEST_F(DerivativesPageTest, ThePageOpensOnTheMainFirmAndBindsItsClientCodes)
{
    MountPage({"F1", "F2", "F3"});
    vcl::TStringGrid& grid = *page->strRTSFirmCodes;
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("[Код фирмы]"), "F1", "F2", "F3"}));
    // A firm's row is its index plus one, as row 0 is the title: F2 has index 1 and row 2.
    EXPECT_EQ(grid.Row(), 2);
    // Compares addresses, not contents: the page works on the model's own list, so edits of client
    // codes need no copying back.
    EXPECT_EQ(page->CurrentFutClientCodes, &model->ChangeFutClientCodesSection[1]->codes);
    EXPECT_TRUE(page->pnlRTSClientCodes->Enabled());
    // Another row binds that firm's codes.
    grid.SetFocus();
    grid.FocusCell(0, 3);
    EXPECT_EQ(page->CurrentFutClientCodes, &model->ChangeFutClientCodesSection[2]->codes);
}

TEST_F(DerivativesPageTest, AListedFirmIsNotAddedAndANewOneIsSelected)
{
    MountPage({"F1", "F2"});
    ExpectMessageBox(IDOK, "", Cp1251("Фирма с кодом F1 уже существует!"));
    AddFirm("F1");
    EXPECT_EQ(Firms(), (std::vector<std::string>{"F1", "F2"}));
    // A new firm is sorted in and selected; the refused characters never
    // reach its code.
    AddFirm("A;=,[] 0");
    // The typed "A;=,[] 0" loses its punctuation and its space and leaves A0. That sorts before
    // F1, so it gets index 0 and row 1.
    EXPECT_EQ(Firms(), (std::vector<std::string>{"A0", "F1", "F2"}));
    EXPECT_EQ(page->strRTSFirmCodes->Row(), 1);
    // The binding has to follow the selection, or client codes entered next would go to the firm
    // that was selected before.
    EXPECT_EQ(page->CurrentFutClientCodes, &model->ChangeFutClientCodesSection[0]->codes);
    EXPECT_FALSE(model->ChangeFutClientCodesSection[0]->flag);
}

TEST_F(DerivativesPageTest, AClientCodeAddedToAFirmLeavesWhichFirmTheMainSectionNames)
{
    MountPage({"F1", "F2"});
    // Refers to the entry the model owns, so changes made through the page show up here.
    TFutFirmEntry& f2 = *model->ChangeFutClientCodesSection[1];
    ASSERT_NE(page->frmRTSClientCodes, nullptr);
    // No row is chosen first: the page opens on the main firm F2, so the code goes to F2.
    ClickModal(*page->frmRTSClientCodes->bBtnClientCodeAdd, {TypeInto("edtValue", "C1"), Click("btnOk")});
    win32ui::testing::PumpMessages();
    EXPECT_EQ(f2.codes.GetCount(), 1);
    // The page itself keeps track of which firms were edited, apart from the flag in the record.
    EXPECT_TRUE(page->FirmCodesChanged(&f2));
    // The record's own flag marks the firm the main section names; an edit
    // of its codes must not make it that firm.
    EXPECT_FALSE(f2.flag);
    EXPECT_FALSE(page->FirmCodesChanged(model->ChangeFutClientCodesSection[0].get()));
}

TEST_F(DerivativesPageTest, DeletingTheOnlyFirmLeavesAnEmptyGridAndNoCodes)
{
    // The main firm F2 is not in this list, yet F1 is the firm that Delete acts on.
    MountPage({"F1"});
    vcl::TStringGrid& grid = *page->strRTSFirmCodes;
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данные по этой фирме?"));
    page->bBtnRTSFirmCodeDel->Click();
    EXPECT_EQ(Firms(), (std::vector<std::string>{"F1"}));
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данные по этой фирме?"));
    page->bBtnRTSFirmCodeDel->Click();
    win32ui::testing::PumpMessages();
    EXPECT_TRUE(Firms().empty());
    // The title changes from square brackets to round ones once no firm is left.
    EXPECT_EQ(Rows(grid), (std::vector<std::string>{Cp1251("(Код фирмы)")}));
    // With only the title row remaining, in-place editing is switched off so that the title cannot
    // be typed over.
    EXPECT_EQ(grid.Options() & vcl::goEditing, 0);
    EXPECT_FALSE(page->pnlRTSClientCodes->Enabled());
    // The codes went away with their firm, so a pointer still kept here would dangle.
    EXPECT_EQ(page->CurrentFutClientCodes, nullptr);
}

TEST_F(DerivativesPageTest, DaysToExpiryTakeOnlyAnInteger)
{
    struct Case
    {
        const char* typed;
        // Null means that no box is expected for the case.
        const char* message;
        int stored;
        const char* shown;
    };
    // The order matters, as the cases share one model: the empty text turns 7 into 0, "12" stores
    // 12, and the two refused texts then leave that 12. A refused text stays in the edit for the
    // user to correct, while an empty one is shown as "0".
    const Case cases[] = {
        {"", nullptr, 0, "0"},
        {"12", nullptr, 12, "12"},
        {"1.5", "Недопустимый формат значения\rдней до экспирации!", 12, "1.5"},
        {"-3", "Недопустимый формат значения\rдней до экспирации!", 12, "-3"},
    };
    // The days edit is enabled only under expiry control, so it could not take the focus without
    // this.
    model->ControlExpiry = true;
    model->DaysToExpiry = 7;
    MountPage({});
    EXPECT_EQ(page->edtDaysToExpiry->Text(), "7");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // Set as a paste would, past the key filter.
        page->edtDaysToExpiry->SetFocus();
        page->edtDaysToExpiry->SetText(c.typed);
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        form->edtOther->SetFocus();
        win32ui::testing::PumpMessages();
        EXPECT_EQ(model->DaysToExpiry, c.stored);
        EXPECT_EQ(page->edtDaysToExpiry->Text(), c.shown);
    }
}

TEST_F(DerivativesPageTest, TheDaysMessageHasTwoLinesInTheEnglishBuildToo)
{
    UseLanguage(kEnglish);
    model->ControlExpiry = true;
    MountPage({});
    page->edtDaysToExpiry->SetFocus();
    page->edtDaysToExpiry->SetText("1.5");
    ExpectMessageBox(IDOK, "", "Inadmissible format of number of\rdays before expiry!");
    form->edtOther->SetFocus();
    win32ui::testing::PumpMessages();
    // The field was never set in this test, so 0 is its starting value, left alone by the refusal.
    EXPECT_EQ(model->DaysToExpiry, 0);
}

TEST_F(DerivativesPageTest, LeavingTheAssetsSumKeepsTheHigherBits)
{
    struct Case
    {
        int mode;
        bool plus;
        bool minus;
        int stored;
    };
    // Bit 1 is the plus box and bit 2 the minus box; the rest must survive. 6 is 4 + 2: both boxes
    // off leave 4, both on give 7. 9 is 8 + 1: minus alone gives 8 + 2 = 10. 3 with plus alone
    // gives 1.
    const Case cases[] = {{6, false, false, 4}, {6, true, true, 7}, {9, false, true, 10}, {3, true, false, 1}};
    MountPage({});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        model->PortfolioValueMode = c.mode;
        // The mode was changed after mounting, so the boxes have to be filled again to show it.
        page->FillDerivativesPage();
        EXPECT_EQ(page->cBoxPortfolioValueModePlus->Checked(), (c.mode & 1) != 0);
        EXPECT_EQ(page->cBoxPortfolioValueModeMinus->Checked(), (c.mode & 2) != 0);
        page->cBoxPortfolioValueModePlus->SetChecked(c.plus);
        page->cBoxPortfolioValueModeMinus->SetChecked(c.minus);
        // Leaving the plus box is enough to store both bits, the minus one included.
        Leave(*page->cBoxPortfolioValueModePlus);
        EXPECT_EQ(model->PortfolioValueMode, c.stored);
    }
}

TEST_F(DerivativesPageTest, SwitchesStoreTheirFieldsAndGateTheirControls)
{
    MountPage({});
    struct Case
    {
        vcl::TCheckBox* TDerivativesPage::*box;
        bool TOptDealer::*field;
    };
    const Case cases[] = {
        {&TDerivativesPage::cBoxUsePGO, &TOptDealer::UsePGO},
        {&TDerivativesPage::cBoxDerivativesClearingMode, &TOptDealer::DerivativesClearingMode},
        {&TDerivativesPage::cBoxUseFullPortfolioValue, &TOptDealer::UseFullPortfolioValue},
        {&TDerivativesPage::CboxCalcDerivativesPosPrice, &TOptDealer::CalcDerivativesPosPrice},
    };
    for (const Case& c : cases)
    {
        // Read before the click, so the case holds whichever value the field starts with.
        const bool before = model.get()->*c.field;
        ClickOn(*(page->*c.box));
        EXPECT_EQ(model.get()->*c.field, !before);
        EXPECT_EQ((page->*c.box)->Checked(), !before);
    }
    // Var-margin classes: switched off, the frames are disabled and keep
    // their lists.
    model->CalcVarMargin = true;
    model->ClassesWithVarMarginCalc.Add("SPBFUT");
    page->FillDerivativesPage();
    ASSERT_NE(page->frameClassesWithVarMarginCalc, nullptr);
    EXPECT_EQ(page->frameClassesWithVarMarginCalc->mmClassesWithVarMarginCalc->Text(), "SPBFUT");
    ClickOn(*page->cBoxCalcVarMargin);
    EXPECT_FALSE(model->CalcVarMargin);
    EXPECT_FALSE(page->frameClassesWithVarMarginCalc->mmClassesWithVarMarginCalc->Enabled());
    // Switching the calculation off does not empty the list, so its classes are there when it is
    // switched on again.
    EXPECT_EQ(model->ClassesWithVarMarginCalc.Count(), 1);
    // Expiry control gates the days edit.
    ClickOn(*page->cBoxControlExpiry);
    EXPECT_TRUE(page->edtDaysToExpiry->Enabled());
}

TEST_F(DerivativesPageTest, BaseAssetsAreStoredOnlyWithoutRepeatsAndEmptySpotAssets)
{
    // Returns an owning pointer, which the model's list can take over directly.
    auto pair = [](const char* key, const char* value)
    {
        auto item = std::make_unique<TTwoStringsItem>();
        item->key = key;
        item->value = value;
        return item;
    };
    model->DerivativesBaseAssets.push_back(pair("SI", "USD"));
    MountPage({});
    ASSERT_NE(page->frmDerivativesBaseAssets, nullptr);
    vcl::TStringGrid& grid = *page->frmDerivativesBaseAssets->strGrid;
    struct Case
    {
        std::vector<std::vector<std::string>> rows;
        const char* message;
        std::vector<std::string> stored;
    };
    // The refused cases come first, while the list still holds only the SI=USD set before
    // mounting. The last case also shows trimming: " USD " is stored as "USD", and BR=BRENT is
    // added after it.
    const Case cases[] = {
        {{{"SI", "USD"}, {"SI", "EUR"}}, "Повторение значения: SI", {"SI=USD"}},
        {{{"SI", "USD"}, {"BR", ""}}, "Допускаются только непустые значения!", {"SI=USD"}},
        {{{"SI", " USD "}, {"BR", "BRENT"}}, nullptr, {"SI=USD", "BR=BRENT"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rows.size());
        SetRows(grid, c.rows);
        if (c.message != nullptr)
            ExpectMessageBox(IDOK, "", Cp1251(c.message));
        // The grid must hold the focus first, or moving to edtOther would not be a leave and
        // nothing would be checked.
        grid.SetFocus();
        win32ui::testing::PumpMessages();
        form->edtOther->SetFocus();
        win32ui::testing::PumpMessages();
        std::vector<std::string> stored;
        for (const auto& item : model->DerivativesBaseAssets)
            stored.push_back(item->key + "=" + item->value);
        EXPECT_EQ(stored, c.stored);
        if (c.message != nullptr)
        {
            // Stops the test when nothing was selected, because back() on an empty vector is
            // undefined.
            ASSERT_FALSE(SelectedNodes().empty());
            EXPECT_EQ(SelectedNodes().back(), TDerivativesPage::kNode);
        }
    }
}

} // namespace
} // namespace scrivel::testing
