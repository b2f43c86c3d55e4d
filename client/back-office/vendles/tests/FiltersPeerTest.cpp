// What the administrator's own rights, as the connection library's test
// peer answers them, change in the filter panels and the user card's rights
// checks: an administrator of the administration server clicks the
// server-management panel's box and the list follows 750 ms later.
#include "common/catalogs/CatalogVENDLE.h"
#include "common/tests/OwnRoleReply.h"
#include "common/tests/ScriptedPeer.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"
#include "tests/VendleListSupport.h"
#include "users/catalog/UserCardHelpers.h"
#include "vendles/DlgVendleFilters.h"

#include "velcore/catalog/WndTable.h"
#include "velcore/rights/MyRolePerms.h"

#include <rowvane.h>
#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

using korrin_test::ListedAdministrators;
using win32ui::testing::AdvanceClock;
using win32ui::testing::PumpMessages;
using namespace korrin::vendlefilter;

namespace
{
// The rows the peer answers to the own-rights request.
std::mutex g_lock;
std::vector<std::string> g_rights;

std::string AnswerRights(const std::string& target, std::int32_t number, CAlert&)
{
    std::lock_guard<std::mutex> lock(g_lock);
    return korrin_test::OwnRoleReply(target, number, g_rights);
}

class FiltersPeer : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        std::map<std::string, parlink_test::ScriptedAnswer> script;
        script["GetTable"] = &AnswerRights;
        // The plug-in checks the database when it starts.
        script["CheckBase"] = korrin_test::CheckBaseAnswer(0);
        ASSERT_TRUE(m_peer.Connect(std::move(script)));
        m_host = template_test::CreateHost(900);
        korrin_test::TestMivo::Launch launch;
        launch.window = m_host;
        m_plugin.StartAs(launch);
        m_info = m_plugin.GetPluginGlobalInfo();
    }

    void TearDown() override
    {
        // The rights are the process's: the next test starts without any.
        Rights({});
        DestroyWindow(m_host);
        m_peer.Close();
        KorrinModelTest::TearDown();
    }

    static void Rights(std::vector<std::string> rows)
    {
        {
            std::lock_guard<std::mutex> lock(g_lock);
            g_rights = std::move(rows);
        }
        MyRolePerms::Instance().RequestServer();
    }

    korrin_test::ScriptedPeer m_peer{"filters-peer"};
    korrin_test::TestMivo m_plugin;
    CGlobalInfo* m_info = nullptr;
    HWND m_host = nullptr;
};

TEST_F(FiltersPeer, OnlyAnAdministratorOfTheAdministrationServerChangesTheBox)
{
    CCatalogVENDLE vendle(m_info, false);
    refcat_test::Rows rows;
    auto pair = [&rows](int server, int admin, const std::string& name, bool mode)
    {
        rows.Row(server, std::string(), std::string(), std::string("S") + std::to_string(server), 1, admin,
                 std::string(), std::string(), name, 2, std::string("Org"), 1, static_cast<short>(mode ? 1 : 0));
    };
    pair(1, 100, "Chief", true);
    pair(2, 101, "Deputy", false);
    ASSERT_TRUE(refcat_test::Load(vendle, rows));
    ASSERT_TRUE(template_test::ShowInHost(vendle, m_host));

    struct Case
    {
        std::vector<std::string> rights;
        bool enabled;
    };
    const Case cases[] = {{{"Admin=0", "1=1"}, false}, {{"Admin=1", "1=1"}, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rights.front());
        Rights(c.rights);
        CDlgVendleFilters panel(&vendle, m_info);
        HWND window = panel.CreateDlg(m_host, 1);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(window, kAdminBox)) != 0, c.enabled);
        panel.DestroyWindow();
    }

    // The administration server's administrator clicks through the states.
    CDlgVendleFilters panel(&vendle, m_info);
    HWND window = panel.CreateDlg(m_host, 1);
    HWND box = GetDlgItem(window, kAdminBox);
    struct Click
    {
        int state;
        std::vector<int> listed;
    };
    // From "either" an automatic three-state box goes to unchecked first.
    const Click clicks[] = {{BST_UNCHECKED, {101}}, {BST_CHECKED, {100}}, {BST_INDETERMINATE, {100, 101}}};
    std::vector<int> before = ListedAdministrators(vendle);
    ASSERT_EQ(before, (std::vector<int>{100, 101}));
    for (const Click& click : clicks)
    {
        win32ui::input::Click(box);
        PumpMessages();
        EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), click.state) << win32ui::testing::WindowTree(m_host);
        EXPECT_EQ(*static_cast<const int*>(panel.GetInfo()), click.state);
        AdvanceClock(749);
        EXPECT_EQ(ListedAdministrators(vendle), before) << "state " << click.state << " before the pause ends";
        AdvanceClock(1);
        EXPECT_EQ(ListedAdministrators(vendle), click.listed) << "state " << click.state;
        before = click.listed;
    }
    panel.DestroyWindow();
}

TEST_F(FiltersPeer, UserCardChecksAskTheAdministratorsRights)
{
    // Module rights for all, users read and written, client modules only
    // read, send rights neither.
    Rights({"1=1", "101=3", "131=1"});
    const MyRolePerms& rights = MyRolePerms::Instance();
    EXPECT_FALSE(korrin::CanEditBoth(rights, {131, 101}, false));
    EXPECT_TRUE(korrin::CanReadBoth(rights, {131, 101}));
    EXPECT_FALSE(korrin::CanReadBoth(rights, {101, 102}));
    EXPECT_TRUE(korrin::CanEditBoth(rights, {101, 101}, false));
}
} // namespace
