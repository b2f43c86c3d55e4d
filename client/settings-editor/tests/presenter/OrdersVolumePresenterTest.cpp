// The order-volume page of the editor window under the presenter, in both
// languages: the volume restrictions (maximum order value, the limits by
// class, the turnover restriction with its base period, the limits by
// settlement currency) and the other restrictions (position, counterparty
// and non-competitive bid limits), one screenshot of each sheet for people
// to look at.
#include <map>
#include <string>

#include "EditorWindowPresenter.h"
#include "PresenterFixture.h"
#include "RecordingHost.h"
#include "dialogs/ErrorsOnLoading.h"
#include "pages/limits/OrdersVolumePage.h"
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

class OrdersVolumePresenter : public EditorWindowPresenterTest
{
};

constexpr char kLibrary[] = "[GENERAL]\r\n"
                            "OrderMaxValue=1500000, RUB\r\n"
                            "[OrderMaxValue]\r\n"
                            "TQBR_Instr_SBER_Time_10:00,18:00=500000,RUB\r\n"
                            "EQBR_TIME_10:00,18:45=1000.5, USD\r\n"
                            "[RestOrdVolumeByAvgTurnover]\r\n"
                            "BasePeriod=20\r\n"
                            "TQBR=1,2,X\r\n"
                            "[RestrictMaxValueForSettlementCurrency]\r\n"
                            "SettlementCurrency_USD_ClassList_TQBR_Side_<ALL>=1000\r\n"
                            "[MaxPositionLimit]\r\n"
                            "SBER=100,50\r\n"
                            "GAZP,LKOH=2000\r\n"
                            "[CounterpartyLimits]\r\n"
                            "P1=100,USD\r\n"
                            "[NonCompBidShareRestriction]\r\n"
                            "ExcludedTrdAccs=L01, L02\r\n"
                            "TQBR,SBER=25\r\n";

TEST_F(OrdersVolumePresenter, BothSheetsOfTheOrderVolumePage)
{
    win32ui::SetRegionalSetting("sDecimal", ".");
    std::map<std::string, int> shots;
    InBothBuildsOnPage<TOrdersVolumePage>(kLibrary, {"TQBR", "EQBR", "SPBFUT"}, &TformDealerEditor::tabOrdersVolume,
                                          [&](TOrdersVolumePage& page, HWND modal, const std::string& language)
                                          {
                                              EXPECT_EQ(page.edtOrderMaxValue->Text(), "1500000");
                                              EXPECT_EQ(page.edtRestOrdVolumeByAvgTurnoverBasePeriod->Text(), "20");
                                              Shot(modal, "scrivel-orders-volume-" + language);
                                              ++shots[language];
                                              page.pcVolumeRestrictions->SetActivePage(page.tsOtherRestrictions);
                                              Pump();
                                              Shot(modal, "scrivel-orders-volume-other-" + language);
                                              ++shots[language];
                                          });
    EXPECT_EQ(shots, (std::map<std::string, int>{{"ru", 2}, {"en", 2}}));
}

} // namespace
} // namespace scrivel::testing
