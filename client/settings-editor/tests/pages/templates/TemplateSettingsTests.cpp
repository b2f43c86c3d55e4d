// The settings of the selected template on the templates page: the
// commission scale and the tariff plan of commission templates, the
// switches, values, limit kinds and "ignore" boxes of leverage templates,
// and the user-template caption in both builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "TemplatesFixture.h"
#include "vcl/Graphics.h"
#include "vcl/testing/FormKit.h"

namespace scrivel::testing
{
namespace
{

// Loads a few template lines, works the page's controls as a user would, and checks the outcome in
// the controls, in the model and in the text of the template's section. Commission lines are
// loaded with 0 as the second argument, leverage lines with 1. Table-driven tests load again for
// each case, so no choice carries over. Lists put straight into the model are followed by
// FillTemplatesPage, which brings the page up to date. An expected message is registered before
// the step that raises it.
const std::vector<std::string> kCommission = {
    "[GENERAL]",
    "UseCommissionScale=1",
    "[clT1_Client_Template]",
    "CommissionType=2",
    "TemplateDescription=Scale",
};

// M1's section comes last on purpose: tests that copy these lines and append a key extend M1, not
// the general section. M1 has no LimitKinds of its own, and the general 0,1 is what makes a second
// kind, "T1", selectable.
const std::vector<std::string> kLeverage = {
    "[GENERAL]",
    "LimitKinds=0,1",
    "[clM1_Margin_Template]",
    "MinMargin=2",
};

class TemplateSettingsTest : public TemplatesTest
{
protected:
    // The lookup result is dereferenced unchecked, so the code must belong to a loaded template.
    TClientCommissionScale& ScaleOf(const char* code) { return *model->FastTemplateComisScale->FindByCode(code); }
    // Searches the margin templates by code and throws when none matches, so a wrong code fails
    // the test instead of yielding a bad reference.
    TDEClientMargin& BaseOf(const char* code)
    {
        for (auto& m : model->TemplateMargins)
            if (m->Code.str() == code)
                return *m;
        throw std::runtime_error("no margin template");
    }
    // Keeps the stored order, so comparing the result also checks the sorting. A row with
    // threshold 100 and rate 0.3 becomes "100=0.3".
    static std::vector<std::string> Thresholds(const TClientCommissionScale& scale)
    {
        std::vector<std::string> out;
        for (const auto& row : scale.rows)
            out.push_back(vcl::FloatToStr(row->threshold) + "=" + vcl::FloatToStr(row->rate));
        return out;
    }
};

TEST_F(TemplateSettingsTest, ScaleRowsAreSortedWhenThePanelIsLeftAndBadOnesStoreNothing)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> rows;
        std::vector<std::string> stored;
        const char* message; // empty: stored
    };
    const Case cases[] = {
        {{{"1000", "0.1"}, {"100", "0.3"}, {"500", "0.2"}}, {"100=0.3", "500=0.2", "1000=0.1"}, ""},
        // A row without an amount is dropped; equal amounts are both kept
        // (in either order).
        {{{"100", "0.3"}, {"", "0.5"}, {"100", "0.2"}}, {"100=0.2", "100=0.3"}, ""},
        {{{"100", "x"}}, {}, "Неверное значение процента: x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        Load(kCommission, 0);
        ASSERT_TRUE(page->sBoxTemplateComisScale->Enabled());
        vcl::TStringGrid& grid = *page->strGrdTemplateComisScale;
        grid.SetTag(1);
        // One row more than the data, for the header: three amounts give four rows, with the data
        // in rows 1 to 3. The count is set before the fixed row because a VCL grid needs more rows
        // than fixed ones.
        grid.SetRowCount(static_cast<int>(c.rows.size()) + 1);
        grid.SetFixedRows(1);
        for (std::size_t i = 0; i < c.rows.size(); ++i)
        {
            grid.SetCells(0, static_cast<int>(i) + 1, c.rows[i].first);
            grid.SetCells(1, static_cast<int>(i) + 1, c.rows[i].second);
        }
        grid.SetTag(0);
        ExpectRefusal(c.message);
        // The exit handler is called directly, so the case does not depend on moving the focus.
        // Sorting, dropping and refusing are all expected to happen within this call.
        page->pnlTemplateComisScaleExit(page->pnlTemplateComisScale);
        std::vector<std::string> stored = Thresholds(ScaleOf("T1"));
        // Evens out the free order of equal amounts. "100=0.3" and "100=0.2" share the first four
        // characters "100=", so the pair is sorted before comparing. The three-row case never gets
        // here, and its order stays under test.
        if (stored.size() == 2 && stored[0].substr(0, 4) == stored[1].substr(0, 4))
            std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, c.stored);
    }
}

TEST_F(TemplateSettingsTest, ATariffPlanClearsTheScaleAndAnAddedRowDropsThePlan)
{
    Load(kCommission, 0);
    auto plan = std::make_unique<TTariffPlan>();
    plan->name = "TP1";
    model->CommissionScaleBoardsGroups.push_back(std::move(plan));
    auto row = std::make_unique<TCommissionScaleRow>();
    row->threshold = 100;
    row->rate = 0.5;
    ScaleOf("T1").rows.push_back(std::move(row));
    // The plan and the row were added behind the page's back; without this refill the combo would
    // not offer TP1 and the grid would not show 100.
    page->FillTemplatesPage("T1");
    vcl::TComboBox& plans = *page->cBoxTemplateComisTPName;
    ASSERT_EQ(plans.Items().Count(), 2);
    EXPECT_EQ(plans.ItemIndex(), 0);
    EXPECT_EQ(plans.Text(), Cp1251("По умолчанию"));
    EXPECT_EQ(page->strGrdTemplateComisScale->Cells(0, 1), "100");

    // Choosing the plan is enough to store it: the name goes to the model and the section, and the
    // row with threshold 100 is removed. A plan and scale rows of the template's own exclude each
    // other.
    plans.SetItemIndex(1);
    EXPECT_EQ(model->FastTemplateGeneral->FindByCode("T1")->TPName, "TP1");
    EXPECT_TRUE(ScaleOf("T1").rows.empty());
    EXPECT_NE(Section("clT1_Client_Template").find("TPName=TP1"), std::string::npos);
    EXPECT_EQ(plans.ItemIndex(), 1);

    page->bBtnTemplateComisScaleAddClick(page->bBtnTemplateComisScaleAdd);
    EXPECT_EQ(plans.ItemIndex(), 0);
    EXPECT_EQ(model->FastTemplateGeneral->FindByCode("T1")->TPName, "");
    // The header and the one added row; the row removed by the plan does not come back.
    EXPECT_EQ(page->strGrdTemplateComisScale->RowCount(), 2);

    // Another type shows no plan at all and drops the plan and the jump,
    // which a save would keep otherwise.
    plans.SetItemIndex(1);
    model->FastTemplateGeneral->FindByCode("T1")->CommissionScaleJump = 1;
    // Shows that a jump of 1 is written, so that its absence after the type change means
    // something.
    EXPECT_NE(Section("clT1_Client_Template").find("CommissionScaleJump=1"), std::string::npos);
    page->cBoxTemplateComisType->SetItemIndex(0);
    // -1 is no selection at all, unlike 0, which is the default entry used while the type still
    // has a scale.
    EXPECT_EQ(page->cBoxTemplateComisTPName->ItemIndex(), -1);
    EXPECT_FALSE(page->cBoxTemplateComisTPName->Enabled());
    EXPECT_EQ(model->FastTemplateGeneral->FindByCode("T1")->TPName, "");
    EXPECT_EQ(model->FastTemplateGeneral->FindByCode("T1")->CommissionScaleJump, -1);
    const std::string section = Section("clT1_Client_Template");
    EXPECT_EQ(section.find("TPName"), std::string::npos) << section;
    EXPECT_EQ(section.find("CommissionScaleJump"), std::string::npos) << section;
}

TEST_F(TemplateSettingsTest, LeverageChoicesStoreTheirForms)
{
    struct Case
    {
        const char* combo;
        int chosen;
        const char* key; // written with its value
    };
    // Index and written value are not related in one way. GrossLimit writes the index less one (3
    // gives 2, 1 gives 0), while CheckNegDealOnReport writes 1 for index 1 and
    // UseSecurityDiscounts writes 0 for index 2. Index 0 is the global setting in each of these
    // combos.
    const Case cases[] = {
        {"cBoxTemplateGrossLimit", 3, "GrossLimit=2"},
        {"cBoxTemplateGrossLimit", 1, "GrossLimit=0"},
        {"cBoxMDPlusDefaultNettingTypeTemplate", 2, "MDPlusDefaultNettingType=1"},
        {"cBoxTemplatesNegativeMoneyToShort", 2, "NegativeMoneyToShort=1"},
        {"cBoxTemplateUseSecurityDiscounts", 2, "UseSecurityDiscounts=0"},
        {"cBoxTemplateCheckNegDealOnReport", 1, "CheckNegDealOnReport=1"},
        {"cBoxInformClientsAboutShortPosTemplate", 2, "InformClientsAboutShortPos=0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.combo) + " " + std::to_string(c.chosen));
        Load(kLeverage, 1);
        auto* combo = vcl::testing::ComponentOf<vcl::TComboBox>(*page, c.combo);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->ItemIndex(), 0);
        EXPECT_EQ(combo->Items().Strings(0), Cp1251("Глобальная настройка"));
        combo->SetItemIndex(c.chosen);
        const std::string section = Section("clM1_Margin_Template");
        EXPECT_NE(section.find(c.key), std::string::npos) << section;
    }
    // The tags of negative money go with a choice above "off" only.
    Load(kLeverage, 1);
    page->cBoxTemplatesNegativeMoneyToShort->SetItemIndex(3);
    EXPECT_TRUE(page->edtTemplatesNegativeMoneyToShortTags->Enabled());
    // The blanks around the tag are dropped and it is joined to the value: index 3 gives 2, hence
    // "2,EQTV". Going back to index 1 must also empty the edit, not just grey it.
    page->edtTemplatesNegativeMoneyToShortTags->SetText(" EQTV ");
    EXPECT_NE(Section("clM1_Margin_Template").find("NegativeMoneyToShort=2,EQTV"), std::string::npos);
    page->cBoxTemplatesNegativeMoneyToShort->SetItemIndex(1);
    EXPECT_FALSE(page->edtTemplatesNegativeMoneyToShortTags->Enabled());
    EXPECT_EQ(page->edtTemplatesNegativeMoneyToShortTags->Text(), "");
}

TEST_F(TemplateSettingsTest, BaseOnlySwitchesAreGreyedForAnotherLimitKind)
{
    Load(kLeverage, 1);
    EXPECT_TRUE(page->cBoxTemplateCheckNegDealOnReport->Enabled());
    EXPECT_TRUE(page->cBoxTemplateGrossLimit->Enabled());
    page->cBoxTemplateLimitKindType->SetItemIndex(1);
    win32ui::testing::PumpMessages();
    // Stops the test if the switch did not take place, since the checks below would then describe
    // the base kind. The gross limit stays enabled and shows that the page is not greyed as a
    // whole.
    ASSERT_EQ(page->cBoxTemplateLimitKindType->Text(), "T1");
    EXPECT_FALSE(page->cBoxTemplateCheckNegDealOnReport->Enabled());
    EXPECT_FALSE(page->cBoxMDPlusDefaultNettingTypeTemplate->Enabled());
    EXPECT_FALSE(page->edtTemplateMDPlusMinMarginCalcRate->Enabled());
    EXPECT_TRUE(page->cBoxTemplateGrossLimit->Enabled());
}

TEST_F(TemplateSettingsTest, LeverageValueEditsFollowTheirRules)
{
    struct Case
    {
        const char* edit;
        const char* typed;
        const char* message; // empty: stored
        const char* key;     // in the section after it; "" for none
    };
    // 1.5 is a proper number and is refused just as "x" is, so the rule covers the range as well
    // as the format.
    const Case cases[] = {
        {"edtTemplateMinDiscRateLong", "0.3", "", "MinDiscRateLong=0.3"},
        {"edtTemplateMinDiscRateShort", "1.5", "Недопустимый формат корректировки минимального дисконта", ""},
        {"edtTemplateMinDiscRateShort", "x", "Недопустимый формат корректировки минимального дисконта", ""},
        {"edtTemplateMDPlusMinMarginCalcRate", "0.75", "", "MDPlusMinMarginCalcRate=0.75"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        Load(kLeverage, 1);
        auto* edit = vcl::testing::ComponentOf<vcl::TEdit>(*page, c.edit);
        ASSERT_NE(edit, nullptr);
        ExpectRefusal(c.message);
        TypeAndLeave(*edit, c.typed);
        const std::string section = Section("clM1_Margin_Template");
        if (*c.key)
            EXPECT_NE(section.find(c.key), std::string::npos) << section;
        else
            EXPECT_EQ(section, "Clients=|MinMargin=2") << section;
        // Takes the refused text out of the edit. An empty rate is accepted as not given, so
        // leaving the edit later has nothing to refuse.
        if (*c.message)
            edit->SetText("");
    }
}

// A template without its own minimum discount rate takes the global one (a
// further limit kind its base's): the edit is empty and the section holds
// no line; a rate of 0 is one of its own.
TEST_F(TemplateSettingsTest, AMinimumDiscountRateNotSetShowsEmptyAndAZeroIsKept)
{
    std::vector<std::string> lines = kLeverage;
    // Has to come before the limit-kind header below, or the rate would land in that kind's
    // section instead of M1's.
    lines.push_back("MinDiscRateShort=0");
    // A hand-made -1 (the global rate in a limit-kind section) is shown as
    // it stands.
    lines.push_back("[clM1_Margin_Template_LimitKind_1]");
    lines.push_back("MinDiscRateLong=-1");
    Load(lines, 1);
    EXPECT_EQ(page->edtTemplateMinDiscRateLong->Text(), "");
    EXPECT_EQ(page->edtTemplateMinDiscRateShort->Text(), "0");
    EXPECT_EQ(Section("clM1_Margin_Template"), "Clients=|MinDiscRateShort=0|MinMargin=2");
    TypeAndLeave(*page->edtTemplateMinDiscRateShort, "");
    EXPECT_EQ(BaseOf("M1").MinDiscRateShort, kRateNotGiven);
    TypeAndLeave(*page->edtTemplateMinDiscRateLong, "0");
    // Checks two things at once: the cleared short rate has lost its line, and the long rate of 0
    // is written rather than taken for not given.
    EXPECT_EQ(Section("clM1_Margin_Template"), "Clients=|MinDiscRateLong=0|MinMargin=2");

    page->cBoxTemplateLimitKindType->SetItemIndex(1);
    win32ui::testing::PumpMessages();
    ASSERT_EQ(page->cBoxTemplateLimitKindType->Text(), "T1");
    // The 0 typed for the base does not reach this kind, which shows the -1 from its own section.
    EXPECT_EQ(page->edtTemplateMinDiscRateLong->Text(), "-1");
    EXPECT_EQ(page->edtTemplateMinDiscRateShort->Text(), "");
}

TEST_F(TemplateSettingsTest, TheLimitKindListIsCheckedAndStoredNormalised)
{
    Load(kLeverage, 1);
    EXPECT_EQ(page->cBoxTemplateLimitKinds->ItemIndex(), 0);
    EXPECT_FALSE(page->edtTemplateLimitKinds->Enabled());
    std::vector<std::string> lines = kLeverage;
    // Falls into M1's section and gives the template a list of its own, which moves the combo to
    // index 1 and enables the edit.
    lines.push_back("LimitKinds=0,2");
    Load(lines, 1);
    EXPECT_EQ(page->cBoxTemplateLimitKinds->ItemIndex(), 1);
    EXPECT_EQ(page->edtTemplateLimitKinds->Text(), "T0, T2");
    ASSERT_TRUE(page->edtTemplateLimitKinds->Enabled());
    ExpectMessageBox(IDOK, "", Cp1251("Введено недопустимое значение"));
    TypeAndLeave(*page->edtTemplateLimitKinds, "T0, X");
    // One bad entry refuses the whole text: the valid T0 is not stored alone, and the earlier list
    // stays.
    EXPECT_EQ(BaseOf("M1").LimitKinds, "0,2");
    // The kinds are put in ascending order, stored as "0,3" and shown again as "T0, T3". Kind 3 is
    // accepted although the general list has only 0 and 1.
    TypeAndLeave(*page->edtTemplateLimitKinds, "T3, T0");
    EXPECT_EQ(BaseOf("M1").LimitKinds, "0,3");
    EXPECT_EQ(page->edtTemplateLimitKinds->Text(), "T0, T3");
    // The global setting: no list of its own.
    page->cBoxTemplateLimitKinds->SetItemIndex(0);
    EXPECT_EQ(BaseOf("M1").LimitKinds, "");
    EXPECT_EQ(Section("clM1_Margin_Template").find("LimitKinds"), std::string::npos);
}

TEST_F(TemplateSettingsTest, AnIgnoreBoxNeedsTheGlobalListAndNoListOfItsOwn)
{
    Load(kLeverage, 1);
    EXPECT_FALSE(page->cBoxTemplateIgnoreLimitSecurity->Enabled());
    EXPECT_FALSE(page->cBoxTemplateIgnoreGlobalDiscounts->Enabled());
    auto global = std::make_unique<TAllowedSecurity>();
    global->classCode = "TQBR";
    model->LimitAllowedSecurity.push_back(std::move(global));
    // An entry with nothing filled in is enough to make the global discounts count as present.
    model->SecurityDiscounts.push_back(std::make_unique<TSecurityDiscounts>());
    page->FillTemplatesPage("M1");
    ASSERT_TRUE(page->cBoxTemplateIgnoreLimitSecurity->Enabled());
    EXPECT_TRUE(page->cBoxTemplateIgnoreAssetSecurity->Enabled());
    // Still greyed after both additions, so the boxes are not enabled as one group.
    EXPECT_FALSE(page->cBoxTemplateIgnoreRestShortSecurity->Enabled());
    EXPECT_TRUE(page->cBoxTemplateIgnoreGlobalDiscounts->Enabled());
    page->cBoxTemplateIgnoreLimitSecurity->SetChecked(true);
    EXPECT_TRUE(BaseOf("M1").IgnoreLimitSecurity);
    EXPECT_NE(Section("clM1_Margin_Template").find("IgnoreLimitSecurity=1"), std::string::npos);

    // A template with margin securities of its own cannot ignore the
    // global list: the box is greyed and cleared.
    auto own = std::make_unique<TAllowedSecurity>();
    own->classCode = "TQBR";
    BaseOf("M1").MutableLists().classValues.push_back(std::move(own));
    // Refilling does more than display: it also resets the IgnoreLimitSecurity flag that was set
    // in the model above.
    page->FillTemplatesPage("M1");
    EXPECT_FALSE(page->cBoxTemplateIgnoreLimitSecurity->Enabled());
    EXPECT_FALSE(page->cBoxTemplateIgnoreLimitSecurity->Checked());
    EXPECT_FALSE(BaseOf("M1").IgnoreLimitSecurity);
}

TEST_F(TemplateSettingsTest, TheUserTemplateCaptionReadsOnInBothBuilds)
{
    for (const int build : {kRussian, kEnglish})
    {
        SCOPED_TRACE(build);
        // Set before loading, so that the page is filled under the build being checked.
        UseLanguage(build);
        Load(kCommission, 0);
        vcl::TCheckBox& box = *page->CBoxVoiceCommissionTemplate;
        vcl::TLabel& rest = *page->lblVoiceCommissionTemplate;
        vcl::TCanvas canvas;
        // Measures with the box's own font, as any other would give a different width. A caption
        // 100 wide allows a box of 116 to 130.
        canvas.Font().Assign(box.Font());
        const int caption = canvas.TextWidth(box.Caption());
        // The box is as wide as its caption needs, the rest follows it.
        EXPECT_GE(box.Width(), caption + 16);
        EXPECT_LE(box.Width(), caption + 30);
        // The label starts exactly at the box's right edge, so the two texts read as one sentence
        // whatever the caption's length.
        EXPECT_EQ(rest.Left(), box.Left() + box.Width());
    }
}

} // namespace
} // namespace scrivel::testing
