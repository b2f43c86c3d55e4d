// The server management panel follows the administrator's right 103 as the
// test peer gives it: without the edit right the list stays readable and the
// mode, Add, Remove and the rights boxes are disabled; the client program's
// full administrator edits whatever his rights map holds.
#include "tests/ModuleCatalogsTestSupport.h"

#include "common/catalogs/CatalogVENDLE.h"
#include "vendles/DlgVENDLE.h"
#include "vendles/tests/PanelVendleSupport.h"

#include "velcore/rights/MyRolePerms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class SrvPanelsRights : public modcat_test::ModcatPeer
{
};
} // namespace

TEST_F(SrvPanelsRights, TheEditRightOpensTheModeTheListAndTheRights)
{
    const struct
    {
        std::vector<std::string> rights;
        bool list;
        bool edit;
    } cases[] = {
        {{"Admin=0", "SubBroker=0", "1=1", "103=1"}, true, false},
        {{"Admin=0", "SubBroker=0", "1=1", "103=3"}, true, true},
        {{"Admin=0", "SubBroker=0", "1=1"}, false, false},
        // The client program's full administrator manages the servers.
        {{"Admin=1", "SubBroker=0", "1=1"}, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rights.back());
        GiveRights(c.rights);
        auto& catalog = Make<PanelVendle>();
        ASSERT_TRUE(Show(catalog));
        CDlgVENDLE* panel = catalog.Panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->GetHwnd(), nullptr);
        // An administrator of two listed servers, the first selected.
        Mivo::CInfoVendle record(8003);
        record.Servers[8001] = Mivo::CInfoVendleServer(8001);
        record.Servers[8001].Perms = 1;
        record.Servers[8002] = Mivo::CInfoVendleServer(8002);
        record.Servers[8002].Perms = 7;
        ASSERT_TRUE(panel->SetInfo(&record, false));
        ASSERT_EQ(panel->SelectedServer(), 8001);
        HWND window = panel->GetHwnd();
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(window, CDlgVENDLE::IDC_LIST)) != FALSE, c.list);
        for (int id : {CDlgVENDLE::IDC_ALL_SERVERS, CDlgVENDLE::IDC_LISTED_SERVERS, CDlgVENDLE::IDC_ADD,
                       CDlgVENDLE::IDC_REMOVE, CDlgVENDLE::IDC_VIEW, CDlgVENDLE::IDC_ADMINISTRATION,
                       CDlgVENDLE::IDC_BUSINESS, CDlgVENDLE::IDC_NO_PERMISSIONS, CDlgVENDLE::IDC_ALL_PERMISSIONS})
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(window, id)) != FALSE, c.edit) << id;
        ASSERT_TRUE(panel->SetInfo(nullptr, false));
    }
}
