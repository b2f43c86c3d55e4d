// The restriction templates page of the editor window under the presenter,
// in both languages: two templates, the first selected with its clients,
// leverage values, complex instruments and ISIN codes, its restricted
// securities, the additional ("Soft_") sheet and the allowed securities,
// for people to look at.
#include <map>
#include <string>

#include "EditorWindowPresenter.h"
#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "dialogs/ErrorsOnLoading.h"
#include "pages/templates/RestrictionTemplatesPage.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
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
    std::map<std::string, int> shots;
    InBothBuildsOnPage<TRestrictionTemplatesPage>(
        kLibrary, {"TQBR", "EQBR", "SPBFUT"}, &TformDealerEditor::tabTemplateRestrictions,
        [&](TRestrictionTemplatesPage& page, HWND modal, const std::string& language)
        {
            EXPECT_EQ(page.CurrentTemplateCode(), "R1");
            EXPECT_EQ(page.edtIncludeClientWithLeverageRestrTempl->Text(), "1, 2.5, 3");
            // The hard, the soft and the allowed securities' sheets.
            for (const auto& [sheet, kind] :
                 {std::pair{page.tsTRSecurityRestricted, ""}, std::pair{page.tsTRAddSecurityRestricted, "soft-"},
                  std::pair{page.tsTRSecurityAllowed, "allowed-"}})
            {
                page.pcTemplateRestrictSomeSecurities->SetActivePage(sheet);
                Pump();
                Shot(modal, std::string("scrivel-restriction-templates-") + kind + language);
                ++shots[language];
            }
        });
    EXPECT_EQ(shots, (std::map<std::string, int>{{"ru", 3}, {"en", 3}}));
}

} // namespace
} // namespace scrivel::testing
