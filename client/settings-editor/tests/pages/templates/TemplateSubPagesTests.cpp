// The list sub-pages of commission templates: the order price limits with
// their middle-price combos (the soft ones only with soft restrictions on),
// the commission types by class, and what a user template greys.
#include <gtest/gtest.h>

#include <cstdint>

#include "TemplatesFixture.h"
#include "frames/commission/CommissionByClassFrames.h"
#include "frames/EnumeratedColumnFrames.h"
#include "frames/classes/TableClassesOneColumn.h"
#include "pages/PageGrids.h"
#include "vcl/testing/FormKit.h"

namespace scrivel::testing
{
namespace
{

// Kept as separate lines so that a test can add a setting to its own copy before loading it.
const std::vector<std::string> kTemplates = TwoCommissionTemplates();

// Adds nothing to the shared fixture but a suite name. These tests mostly call the page's handlers
// directly instead of moving the focus from control to control.
class TemplateSubPagesTest : public TemplatesTest
{
};

TEST_F(TemplateSubPagesTest, MiddlePriceCombosStoreTheirKindsAndShowThemAgain)
{
    Load(kTemplates, 0);
    struct Case
    {
        const char* name;
        vcl::TComboBox* TTemplatesPage::*combo;
        int item;
        // Not always the item's index. The instrument combos lack the theoretical price, so their
        // last item, 5, is stored as kind 6, the number that item 6 has in the class combos.
        int stored;
    };
    const Case cases[] = {
        {"by class", &TTemplatesPage::rGrpTemplateMiddle, 5, 5},
        {"by instrument, bid and offer", &TTemplatesPage::rGrpTemplateSecMiddle, 5, 6},
        {"credit by class", &TTemplatesPage::rGrpTemplateCreditMiddle, 6, 6},
        {"credit by instrument", &TTemplatesPage::rGrpTemplateCreditSecMiddle, 5, 6},
        {"soft by class", &TTemplatesPage::rGrpTemplateAddMiddle, 1, 1},
        {"soft by instrument", &TTemplatesPage::rGrpTemplateAddSecMiddle, 5, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Select("T1");
        vcl::TComboBox& combo = *(page->*c.combo);
        // The instrument combos have no theoretical price.
        EXPECT_EQ(combo.Items().Count(), combo.Tag() == 1 ? 6 : 7);
        combo.SetItemIndex(c.item);
        // With this library the soft combos are grey, as a later test shows, but the handler is
        // called directly and stores their kinds all the same.
        page->TemplateMiddleComboChange(&combo);
        TDEClient& t = General("T1");
        // Each combo has its own place in the record. For the ordinary and the soft limits the
        // getter is shared, and its first argument tells them apart: 0 ordinary, 1 soft.
        const int stored =
            c.combo == &TTemplatesPage::rGrpTemplateMiddle            ? t.GetPriceLimit_MIDDLE(0, -1)
            : c.combo == &TTemplatesPage::rGrpTemplateSecMiddle       ? t.GetSecPriceLimit_MIDDLE(0, -1)
            : c.combo == &TTemplatesPage::rGrpTemplateCreditMiddle    ? t.PriceLimits().CreditPriceLimit_MIDDLE
            : c.combo == &TTemplatesPage::rGrpTemplateCreditSecMiddle ? t.PriceLimits().CreditSecPriceLimit_MIDDLE
            : c.combo == &TTemplatesPage::rGrpTemplateAddMiddle       ? t.GetPriceLimit_MIDDLE(1, -1)
                                                                      : t.GetSecPriceLimit_MIDDLE(1, -1);
        EXPECT_EQ(stored, c.stored);
        // Going to T2 and back fills the combo from the record, so the check below covers the way
        // back too: a stored 6 must show as item 5 in an instrument combo.
        Select("T2");
        Select("T1");
        EXPECT_EQ(combo.ItemIndex(), c.item);
    }
}

// One bad row keeps the whole frame from being stored: with TQBR entered as 5 and again as 6, not
// even the first limit reaches the template's section.
TEST_F(TemplateSubPagesTest, APriceLimitFrameIsStoredOnlyWhenEveryRowReads)
{
    Load(kTemplates, 0);
    ASSERT_NE(page->frmMiddlePriceTemplatePriceLimit, nullptr);
    ASSERT_NE(page->frmMiddlePriceTemplateSecPriceLimit, nullptr);
    struct Case
    {
        const char* name;
        TfrmMiddlePrice* TTemplatesPage::*frame;
        std::vector<std::vector<const char*>> rows;
        const char* message; // empty: stored
        const char* line;    // in the template's section when stored
    };
    const Case cases[] = {
        {"an instrument", &TTemplatesPage::frmMiddlePriceTemplateSecPriceLimit, {{"SBER", "10"}}, "",
         "SecPriceLimit_SBER=10"},
        {"a class", &TTemplatesPage::frmMiddlePriceTemplatePriceLimit, {{"TQBR", "5"}}, "", "PriceLimit_TQBR=5"},
        {"an unknown class", &TTemplatesPage::frmMiddlePriceTemplatePriceLimit, {{"XXXX", "5"}},
         "Кода XXXX не существует", ""},
        {"a repeated class", &TTemplatesPage::frmMiddlePriceTemplatePriceLimit, {{"TQBR", "5"}, {"TQBR", "6"}},
         "Повторение значения: TQBR", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Loaded again for each case, so that a limit stored by an earlier one cannot be found in
        // the section of a refused one.
        Load(kTemplates, 0);
        TfrmMiddlePrice& frame = *(page->*c.frame);
        SetRows(*frame.strGrid, c.rows);
        ExpectRefusal(c.message);
        page->TemplatePriceFrameExit(&frame);
        const std::string section = Section("clT1_Client_Template");
        // The search in the refused cases also finds "SecPriceLimit_", which contains the same
        // text, so it rules out limits by class and by instrument alike.
        if (*c.line)
            EXPECT_NE(section.find(c.line), std::string::npos) << section;
        else
            EXPECT_EQ(section.find("PriceLimit_"), std::string::npos) << section;
    }
}

TEST_F(TemplateSubPagesTest, TheSoftPriceLimitsNeedSoftRestrictions)
{
    Load(kTemplates, 0);
    EXPECT_TRUE(page->rGrpTemplateMiddle->Enabled());
    EXPECT_FALSE(page->rGrpTemplateAddMiddle->Enabled());
    std::vector<std::string> lines = kTemplates;
    // The switch goes into a copy as its second line; kTemplates itself stays as it was for the
    // other tests.
    lines.insert(lines.begin() + 1, "CheckSoftRestrictions=1");
    Load(lines, 0);
    EXPECT_TRUE(page->rGrpTemplateAddMiddle->Enabled());
    // A user template holds no accounts and no price limits.
    page->CBoxVoiceCommissionTemplate->SetChecked(true);
    EXPECT_TRUE(General("T1").UserTemplate);
    EXPECT_FALSE(page->rGrpTemplateMiddle->Enabled());
    EXPECT_FALSE(page->rGrpTemplateAddMiddle->Enabled());
    EXPECT_FALSE(page->strGrdTemplateCTA->Enabled());
    // Commission types by class remain open to a user template, unlike the price limits and the
    // accounts.
    EXPECT_TRUE(page->bBtnTemplateComisTypeOnClassAdd->Enabled());
    page->CBoxVoiceCommissionTemplate->SetChecked(false);
    EXPECT_TRUE(page->rGrpTemplateMiddle->Enabled());
    // The soft combo opens again as well, because the soft restrictions loaded above are still on.
    EXPECT_TRUE(page->rGrpTemplateAddMiddle->Enabled());
}

TEST_F(TemplateSubPagesTest, CommissionTypesByClassAreStoredWhenThePanelIsLeft)
{
    Load(kTemplates, 0);
    ASSERT_NE(page->frmTemplateComisTypeOnClass, nullptr);
    vcl::TStringGrid& grid = *page->frmTemplateComisTypeOnClass->strGrdComisTypeOnClasses;
    struct Case
    {
        const char* code;
        const char* message; // empty: stored
        std::size_t stored;
    };
    const Case cases[] = {
        {"TQBR", "", 1},
        {"XXXX", "Наименование XXXX не обнаружено в справочнике классов и настройке \"Группы инструментов и классов\"",
         1},
    };
    // The cases build on each other and must keep their order. TQBR is stored first, and the
    // refused XXXX then has to leave that one entry in place, which is why both expect a count of
    // 1.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        grid.SetRowCount(2);
        grid.SetFixedRows(1);
        grid.SetCells(0, 1, c.code);
        // The type column is read through its object: with a null one the row is saved under the
        // name TQBR_FIXED.
        grid.SetObjects(1, 1, nullptr);
        grid.SetCells(2, 1, "0.3");
        ExpectRefusal(c.message);
        page->pnlTemplateComisTypeOnClassExit(page->pnlTemplateComisTypeOnClass);
        ASSERT_EQ(General("T1").ClassCommissions.size(), c.stored);
        EXPECT_EQ(General("T1").ClassCommissions[0]->classCode, "TQBR");
    }
    EXPECT_NE(Section("clT1_Client_Template").find("TQBR_FIXED=0.3"), std::string::npos)
        << Section("clT1_Client_Template");
    // Another template shows its own (none), the first its row again.
    Select("T2");
    EXPECT_FALSE(scrivel::HasDataRows(grid));
    // The grid last held the refused XXXX for T1. TQBR appears now because the rows are filled
    // from the record, not from what was typed.
    Select("T1");
    EXPECT_EQ(grid.Cells(0, 1), "TQBR");

    // Deleting asks first.
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данный класс?"));
    page->bBtnTemplateComisTypeOnClassDelClick(page->bBtnTemplateComisTypeOnClassDel);
    EXPECT_TRUE(scrivel::HasDataRows(grid));
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс?"));
    page->bBtnTemplateComisTypeOnClassDelClick(page->bBtnTemplateComisTypeOnClassDel);
    EXPECT_FALSE(scrivel::HasDataRows(grid));
}

TEST_F(TemplateSubPagesTest, AClassListIsTakenOverUnlessAClassRepeats)
{
    Load(kTemplates, 0);
    ASSERT_NE(page->frmTemplateTransferBoard, nullptr);
    ASSERT_NE(page->frmTemplateProhibitStopOrders, nullptr);
    EXPECT_EQ(page->lblTemplateTransferBoard->Caption(), Cp1251("Классы вывода\r\nсредств"));
    struct Case
    {
        const char* name;
        vcl::TPanel* TTemplatesPage::*panel;
        TfrmTableClassesOneColumn* TTemplatesPage::*frame;
        // Points into the record's lists, so that one loop can check whichever list the case's
        // panel stores.
        vcl::TStringList TClientLists::*field;
        std::vector<std::vector<const char*>> rows;
        const char* message; // empty: stored
        const char* stored;
    };
    const Case cases[] = {
        {"withdrawal",
         &TTemplatesPage::pnlTemplateTransferBoard,
         &TTemplatesPage::frmTemplateTransferBoard,
         &TClientLists::TransferBoard,
         {{"TQBR", ""}, {"", ""}, {"SPBFUT", ""}},
         "",
         "TQBR,SPBFUT"},
        {"stop orders",
         &TTemplatesPage::pnlTemplateProhibitStopOrders,
         &TTemplatesPage::frmTemplateProhibitStopOrders,
         &TClientLists::ProhibitStopOrders,
         {{"TQBR", ""}},
         "",
         "TQBR"},
        {"a repeat",
         &TTemplatesPage::pnlTemplateTransferBoard,
         &TTemplatesPage::frmTemplateTransferBoard,
         &TClientLists::TransferBoard,
         {{"SPBFUT", ""}, {"SPBFUT", ""}},
         "Повторение значения: SPBFUT",
         "TQBR,SPBFUT"},
    };
    // The template is not reloaded between cases. The repeat at the end is refused, so the
    // withdrawal list still holds what the first case stored.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        vcl::TStringGrid& grid = *(page->*c.frame)->strGrdClasses;
        SetRows(grid, c.rows);
        ExpectRefusal(c.message);
        page->TemplateClassListExit(page->*c.panel);
        EXPECT_EQ((General("T1").Lists().*c.field).CommaText(), c.stored);
    }
    // Another template shows its own lists.
    Select("T2");
    EXPECT_FALSE(scrivel::HasDataRows(*page->frmTemplateTransferBoard->strGrdClasses));
    Select("T1");
    // SPBFUT was typed in the third data row. It is in the second now because the blank row
    // between the classes was dropped when the list was stored.
    EXPECT_EQ(page->frmTemplateTransferBoard->strGrdClasses->Cells(0, 2), "SPBFUT");
}

TEST_F(TemplateSubPagesTest, SettleCodesAndPartnersAreAllOrASortedList)
{
    Load(kTemplates, 0);
    vcl::TRadioGroup& allowed = *page->rGrpTemplateAllowedSettleCodes;
    vcl::TRadioGroup& partners = *page->rGrpTemplateProhibitedPartners;
    vcl::TMemo& partnersMemo = *page->memTemplateProhibitedPartners;
    EXPECT_EQ(allowed.Items().Strings(0), Cp1251("все коды расчётов"));
    EXPECT_EQ(partners.Items().Strings(0), Cp1251("все контрагенты"));
    // "All" greys and empties the memo, "by list" opens it.
    allowed.SetItemIndex(0);
    page->TemplateRadioListClick(&allowed);
    EXPECT_FALSE(page->memTemplateAllowedSettleCodes->Enabled());
    // The click handler only sets the state of the memo; the value reaches the template when the
    // panel is left.
    page->TemplateRadioListExit(page->pnlTemplateAllowedSettleCodes);
    EXPECT_EQ(General("T1").AllowedSettleCodes, "<ALL>");
    EXPECT_NE(Section("clT1_Client_Template").find("AllowedSettleCodes=<ALL>"), std::string::npos);

    partners.SetItemIndex(1);
    page->TemplateRadioListClick(&partners);
    ASSERT_TRUE(partnersMemo.Enabled());
    char key = ';';
    page->TemplateRadioListMemoKeyPress(&partnersMemo, key);
    EXPECT_EQ(key, 0);
    // Line breaks and spaces both part the codes. From B2, A1, A1 the stored text must begin with
    // A1, contain B2 and have no second A1: sorted, with the repeat removed.
    partnersMemo.SetText("B2\r\nA1 A1");
    page->TemplateRadioListExit(page->pnlTemplateProhibitedPartners);
    const AnsiString stored = General("T1").ProhibitedPartners;
    EXPECT_EQ(stored.find("A1"), 0u) << stored;
    EXPECT_NE(stored.find("B2"), AnsiString::npos) << stored;
    // The search starts at position 1, past the A1 found at 0, so any hit would be a repeat.
    EXPECT_EQ(stored.find("A1", 1), AnsiString::npos) << stored;

    // Shown again as stored; a user template greys the lists.
    Select("T2");
    // Coming back from T2 rebuilds both groups from the record: "all" with a grey memo for the
    // settle codes, the list with an open memo for the partners.
    Select("T1");
    EXPECT_EQ(allowed.ItemIndex(), 0);
    EXPECT_FALSE(page->memTemplateAllowedSettleCodes->Enabled());
    EXPECT_TRUE(partnersMemo.Enabled());
    page->CBoxVoiceCommissionTemplate->SetChecked(true);
    EXPECT_FALSE(partnersMemo.Enabled());
    EXPECT_FALSE(partners.Enabled());
}

} // namespace
} // namespace scrivel::testing
