// The editor window under the presenter on the securities node, with a few
// correlations and restricted instruments of a library: a screenshot for
// people to look at.
#include "EditorWindowPresenter.h"
#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "dialogs/ErrorsOnLoading.h"
#include "pages/securities/SecuritiesPage.h"
#include "resources/Texts.h"
#include "shell/EditorWindow.h"
#include "shell/HostCallbacks.h"
#include "shell/HostServices.h"
#include "window/DealerEditor.h"

namespace scrivel::testing
{
namespace
{

class SecuritiesPagePresenter : public EditorWindowPresenterTest
{
};

TEST_F(SecuritiesPagePresenter, TheSecuritiesNode)
{
    EditServedW1("[GENERAL]\r\nUseCorrelation=1\r\n"
                 "[AddCorrelation]\r\nSBER=SBERP,1,RUB,0.5,0\r\nGAZP=LKOH,0,USD,0,1.25\r\n"
                 "[RestrictSecuritiesPropotionInCollateral]\r\nSBER\r\nVTBR\r\n",
                 {},
                 [&](TformDealerEditor& window, HWND modal)
                 {
                     SelectOptionShowing(window, TSecuritiesPage::kNode, window.tabSecurs);
                     Shot(modal, "scrivel-securities-page");
                 });
}

} // namespace
} // namespace scrivel::testing
