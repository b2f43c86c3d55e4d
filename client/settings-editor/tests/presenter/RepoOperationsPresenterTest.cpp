// The negotiated-deal and REPO operations page of the editor window under
// the presenter, in both languages: firm-wide lists, a REPO prohibition and
// the REPO classes on the hard node, and the soft node with what has no
// soft twin hidden; screenshots for people to look at.
#include "EditorWindowPresenter.h"
#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "dialogs/ErrorsOnLoading.h"
#include "frames/classes/ClassesWithSecuritiesFrames.h"
#include "frames/lists/PartnersAndSettleCodesFrame.h"
#include "pages/securities/AllowedRPCPage.h"
#include "resources/Texts.h"
#include "grids/EditorWindow.h"
#include "host/HostCallbacks.h"
#include "host/HostServices.h"
#include "vcl/Controls.h"
#include "window/DealerEditor.h"

namespace scrivel::testing
{
namespace
{

// Opens the editor on a library with a single option, writes the REPO lists straight into the
// model of the open window, and then goes from the hard node to the soft one, taking three
// pictures in each language. The model is filled before either node is selected, so that the page
// has something to show. Both nodes share one tab sheet, and the window's soft mode tells which of
// them is on view.
class RepoOperationsPresenter : public EditorWindowPresenterTest
{
};

void FillRepoSettings(TOptDealer& model)
{
    model.AllowedSettleCodes = "B0, T0, Y2";
    model.ProhibitedSettleCodes = "<ALL>";
    model.AllowedPartners = "<ALL>";
    model.ProhibitedPartners = "MC0001, MC0002";
    model.IgnorePartnerRestrictions = "EQBR, TQBR";
    model.RepoClassesRestIfRecDateInTerm.Add("EQRP");
    model.RepoClassesRestIfRecDateInTerm.Add("PSRP");
    // Mode 0 is the hard list and mode 1 the soft one, the same numbers the test expects from
    // AllowedRPCSoftMode. SBER goes into the first and GAZP into the second, so a picture shows
    // which list the page took.
    for (int mode : {0, 1})
    {
        auto record = std::make_unique<TSecuritySideTermAndClassCodes>();
        record->security = mode == 0 ? "SBER" : "GAZP";
        record->classes = "EQRP, PSRP";
        record->side = 'B';
        record->term = 30;
        model.ProhibitREPOByFirstPartSideAndTerm.Ref(mode, nullptr)->push_back(std::move(record));
    }
    for (const char* code : {"EQRP", "PSRP"})
    {
        auto partners = std::make_unique<TPartnersAndSettleCodes>();
        partners->classCode = code;
        partners->settleCodes.Add("Y0");
        // Drops whatever a new record starts with, leaving MC0001 as its only partner; the
        // settlement codes above are added without such a clearing.
        partners->partners.Clear();
        partners->partners.Add("MC0001");
        partners->side = "B";
        partners->term = 7;
        model.AllowedPartnersAndSettleCodes.push_back(std::move(partners));
    }
}

TEST_F(RepoOperationsPresenter, TheRepoPageOnItsHardAndSoftNodes)
{
    InBothBuildsEditW1("[GENERAL]\r\nCheckSoftRestrictions=1\r\n", {},
                       [&](TformDealerEditor& window, HWND modal, const std::string& language)
                       {
                           // The stem of all three pictures: for "ru" they are
                           // scrivel-repo-operations-ru, then the same with -by-class and with
                           // -soft.
                           const std::string name = "scrivel-repo-operations-" + language;
                           // The next line dereferences the model, so a missing one has to end the
                           // body here.
                           ASSERT_NE(window.OptDealer(), nullptr);
                           FillRepoSettings(*window.OptDealer());
                           window.SelectNode(TAllowedRPCPage::kHardNode);
                           Pump();
                           EXPECT_EQ(window.pageOptions->ActivePage(), window.tabAllowedRPC);
                           EXPECT_EQ(window.AllowedRPCSoftMode(), 0);
                           Shot(modal, name);
                           auto* page = PageOn<TAllowedRPCPage>(*window.tabAllowedRPC);
                           ASSERT_NE(page, nullptr);
                           page->pcRPCandREPO->SetActivePage(page->tabRPCByClass);
                           Pump();
                           Shot(modal, name + "-by-class");
                           // Back to the common sheet before the node changes, or the by-class
                           // sheet would still be the active one when the soft node is selected.
                           page->pcRPCandREPO->SetActivePage(page->tabRPCCOmmonRPC);
                           window.SelectNode(TAllowedRPCPage::kSoftNode);
                           Pump();
                           // The active sheet is the same as on the hard node, so this check alone
                           // would not show that the node changed; the soft mode going from 0 to 1
                           // does.
                           EXPECT_EQ(window.pageOptions->ActivePage(), window.tabAllowedRPC);
                           EXPECT_EQ(window.AllowedRPCSoftMode(), 1);
                           Shot(modal, name + "-soft");
                       });
}

} // namespace
} // namespace scrivel::testing
