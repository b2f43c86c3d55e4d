// The securities-by-class lists of commission templates: the allowed and
// restricted classes and the classes restricted for opening positions,
// edited as the clients page edits a client's and stored into the
// template's section.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TemplatesFixture.h"
#include "RecordingEditorWindow.h"
#include "dialogs/ClassDialogs.h"
#include "pages/PageGrids.h"
#include "grids/EditorWindow.h"

namespace scrivel::testing
{
namespace
{

const std::vector<std::string> kTemplates =
    TwoCommissionTemplates({"TQBR_RESTSECURITY=SBER", "<ALL>_RESTRICTOPEN=LKOH"});

class TemplateSecurityListsTest : public TemplatesTest
{
protected:
    static void AddRow(TAllowedSecurityList& list, const char* code)
    {
        auto item = std::make_unique<TAllowedSecurity>();
        item->classCode = code;
        list.push_back(std::move(item));
    }
};

TEST_F(TemplateSecurityListsTest, AnAddedClassKeepsItsInstrumentsInTheTemplatesSection)
{
    Load(kTemplates, 0);
    Select("T2");
    vcl::TStringGrid& grid = *page->strGrdTemplateCAS;
    EXPECT_EQ(grid.Cells(0, 0), Cp1251("<нет классов>"));
    EXPECT_FALSE(page->memTemplateCAS->Enabled());
    host->classChoice = "TQBR";
    page->bBtnTemplateCASAdd->Click();
    ASSERT_EQ(General("T2").Security.size(), 1u);
    EXPECT_EQ(grid.Cells(0, 1), "TQBR");
    EXPECT_TRUE(page->memTemplateCAS->Enabled());
    page->memTemplateCAS->SetText("SBER, GAZP\r\nAFLT");
    Leave(*page->memTemplateCAS);
    EXPECT_EQ(General("T2").Security[0]->list, "AFLT,GAZP,SBER");
    EXPECT_NE(Section("clT2_Client_Template").find("TQBR_SECURITY=AFLT, GAZP, SBER"), std::string::npos)
        << Section("clT2_Client_Template");
    // The other template shows its own lists, this one its class again.
    Select("T1");
    EXPECT_EQ(page->strGrdTemplateCAS->Cells(0, 0), Cp1251("<нет классов>"));
    EXPECT_EQ(page->strGrdTemplateCRS->Cells(0, 1), "TQBR");
    EXPECT_EQ(page->memTemplateCRS->Text(), "SBER\r\n");
    Select("T2");
    EXPECT_EQ(grid.Cells(0, 1), "TQBR");

    // Deleting asks first; No keeps the class.
    ExpectMessageBox(IDNO, "", Cp1251("Вы действительно хотите удалить данный класс?"));
    page->bBtnTemplateCASDel->Click();
    EXPECT_EQ(General("T2").Security.size(), 1u);
    ExpectMessageBox(IDYES, "", Cp1251("Вы действительно хотите удалить данный класс?"));
    page->bBtnTemplateCASDel->Click();
    EXPECT_TRUE(General("T2").Security.empty());
    EXPECT_FALSE(page->memTemplateCAS->Enabled());
}

TEST_F(TemplateSecurityListsTest, AnUnknownClassIsShownInItsOwnGridWhileAllClassesPassForOpening)
{
    Load(kTemplates, 0);
    // A class the host no longer knows (the reader refuses one).
    AddRow(General("T1").RestSecurity, "XXXX");
    Select("T2");
    Select("T1");
    // The window's option tree reaches the commission templates' node.
    vcl::TTreeNodes& nodes = TformDealerEdit::Instance()->treeOptions->Items();
    while (nodes.Count() <= TTemplatesPage::kCommissionNode)
        nodes.Add(nullptr, "node " + std::to_string(nodes.Count()));
    page->pcTemplateSomeSecurities->SetActivePage(page->tsTemplateCRS);
    win32ui::testing::PumpMessages();
    ExpectUnknownClassToldOnlyWhenRestricted(*page->strGrdTemplateCROS, *page->strGrdTemplateCRS,
                                             TTemplatesPage::kCommissionNode);
}

TEST_F(TemplateSecurityListsTest, OpeningRestrictionsOfferAllClassesAndARepeatOnlySelectsItsRow)
{
    Load(kTemplates, 0);
    Select("T1");
    // "<ALL>" is listed already: choosing it again adds nothing.
    RunModal(
        [&]
        {
            page->bBtnTemplateCROSAdd->Click();
            return INT_PTR(0);
        },
        {Inspect<TformInputNewClassCodeOrAll>([](TformInputNewClassCodeOrAll& f)
                                              { f.rGrpClassType->SetItemIndex(0); }),
         vcl::testing::Click("btnOk")});
    EXPECT_EQ(General("T1").RestrictOpen.size(), 1u);
    EXPECT_EQ(page->strGrdTemplateCROS->Row(), 1);
}

TEST_F(TemplateSecurityListsTest, AUserTemplateHoldsNoClassLists)
{
    Load(kTemplates, 0);
    Select("T1");
    EXPECT_TRUE(page->pnlTemplateCRS->Enabled());
    page->CBoxVoiceCommissionTemplate->SetChecked(true);
    for (vcl::TPanel* panel : {page->pnlTemplateCAS, page->pnlTemplateCRS, page->pnlTemplateCROS})
        EXPECT_FALSE(panel->Enabled()) << panel->Name();
    page->CBoxVoiceCommissionTemplate->SetChecked(false);
    EXPECT_TRUE(page->pnlTemplateCROS->Enabled());
}

} // namespace
} // namespace scrivel::testing
