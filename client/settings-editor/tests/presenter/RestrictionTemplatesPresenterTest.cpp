// The restriction templates page of the editor window under the presenter,
// in both languages: two templates, the first selected with its clients,
// leverage values, complex instruments and ISIN codes, its restricted
// securities, the additional ("Soft_") sheet and the allowed securities,
// for people to look at.
#include "EditorWindowPresenter.h"
#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "dialogs/ErrorsOnLoading.h"
#include "pages/templates/RestrictionTemplatesPage.h"
#include "resources/Texts.h"
#include "shell/EditorWindow.h"
#include "shell/HostCallbacks.h"
#include "shell/HostServices.h"
#include "win32ui/SystemSettings.h"
#include "window/DealerEditor.h"

namespace scrivel::testing
{
namespace
{

class RestrictionTemplatesPresenter : public EditorWindowPresenterTest
{
};

constexpr char kLibrary[] = "[GENERAL]\r\n"
                            "CheckSoftRestrictions=1\r\n"
                            "[clR1_Restriction_Template]\r\n"
                            "TemplateDescription=Retail\r\n"
                            "Clients=C1,C2\r\n"
                            "IncludeClientsWithLeverage=1,2.5,3\r\n"
                            "QualifiedInvestors=1\r\n"
                            "AccessToComplexInstruments=BONDS, FUTURES\r\n"
                            "AllowedISINPrefix=RU000A*, US*\r\n"
                            "SecurityRestricted_SBER,B=TQBR\r\n"
                            "SecurityRestricted_GAZP=<ALL>\r\n"
                            "ProhibitREPOByFirstPartSideAndTerm_LKOH,S,7=EQBR\r\n"
                            "Soft_SecurityRestricted_VTBR,S=TQBR\r\n"
                            "SecurityAllowed_SBER=TQBR, EQBR\r\n"
                            "RestrictREPOByFirstPartSide_EQBR,B=SBER, GAZP\r\n"
                            "[clR2_Restriction_Template]\r\n"
                            "TemplateDescription=Professional\r\n"
                            "Clients=C3\r\n";

TEST_F(RestrictionTemplatesPresenter, TheRestrictionTemplatesPage)
{
    win32ui::SetRegionalSetting("sDecimal", ".");
    RegisterEditorWindowClass<TformDealerEditor>();
    for (const auto& [build, suffix] : {std::pair{kRussian, "ru"}, std::pair{kEnglish, "en"}})
    {
        const std::string language = suffix;
        SetBuildLanguage(build);
        vcl::SetTextLanguage(build);
        RecordingHost host;
        host.fileFolder = win32ui::testing::TestFolder();
        host.libraries = {"W1"};
        host.libraryFiles = {{"W1", kLibrary}};
        int id = 1;
        for (const char* code : {"TQBR", "EQBR", "SPBFUT"})
            host.classesEx.push_back(ClassInfoEx(id++, code, code, code));
        AnsiString path;
        bool held = false;
        auto* window = OpenW1(host, path, held);
        ASSERT_NE(window, nullptr);
        int shots = 0;
        RunWithSteps([&] { return window->EditLibrary(path, "W1", 0, held, false) ? 1 : 0; },
                     {[&](HWND modal)
                      {
                          Pump();
                          window->SelectNode(TRestrictionTemplatesPage::kNode);
                          Pump();
                          vcl::TTabSheet* sheet = window->tabTemplateRestrictions;
                          ASSERT_EQ(window->pageOptions->ActivePage(), sheet);
                          TRestrictionTemplatesPage* page = nullptr;
                          for (int i = 0; i < sheet->ControlCount() && page == nullptr; ++i)
                              page = dynamic_cast<TRestrictionTemplatesPage*>(sheet->Controls(i));
                          ASSERT_NE(page, nullptr);
                          EXPECT_EQ(page->CurrentTemplateCode(), "R1");
                          EXPECT_EQ(page->edtIncludeClientWithLeverageRestrTempl->Text(), "1, 2.5, 3");
                          page->pcTemplateRestrictSomeSecurities->SetActivePage(page->tsTRSecurityRestricted);
                          Pump();
                          Shot(modal, "scrivel-restriction-templates-" + language);
                          ++shots;
                          page->pcTemplateRestrictSomeSecurities->SetActivePage(page->tsTRAddSecurityRestricted);
                          Pump();
                          Shot(modal, "scrivel-restriction-templates-soft-" + language);
                          ++shots;
                          page->pcTemplateRestrictSomeSecurities->SetActivePage(page->tsTRSecurityAllowed);
                          Pump();
                          Shot(modal, "scrivel-restriction-templates-allowed-" + language);
                          ++shots;
                          window->bBtnCancel->Click();
                      }});
        EXPECT_EQ(shots, 3);
        DestroyEditorWindow();
        delete ErrorsOnLoadingWindow();
        EXPECT_TRUE(host.AllHandedBack());
    }
}

} // namespace
} // namespace scrivel::testing
