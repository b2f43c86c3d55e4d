// The active-users catalog against the real server with two clients:
// rolescat_server_test.sh starts hestor, logs a second client on as user
// 1002 "Petrov Ivan Ilyich" (phase "second", which holds its connection
// until the server ends it) and then runs the watching administrator
// (phase "watch"): both are listed, the filter narrows the list to one
// user, the administrator disconnects the second client, whose row goes
// for good. Elsewhere it is skipped.
#include "tests/PanelServerSupport.h"
#include "tests/TradeRolesCatalogTestSupport.h"
#include "users/tests/ActiveUsersTestSupport.h"

#include "users/catalog/CatalogActiveUsers.h"
#include "users/catalog/DlgActiveUsers.h"
#include "kit/DlgEditBase.h"

#include "velcore/rights/MyRolePerms.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace korrin_test;
using server_test::Env;
using win32ui::testing::AdvanceClock;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::PumpMessages;

namespace
{
constexpr int SECOND_USER = 1002;

// The filter whose user pick answers the second client's user: the pick
// itself is the user selection dialog, tested on its own.
class PickingFilter : public CDlgActiveUsersFilter
{
public:
    using CDlgActiveUsersFilter::CDlgActiveUsersFilter;

protected:
    bool ChooseUser(int, int& chosen) override
    {
        chosen = SECOND_USER;
        return true;
    }
};

class WatchedCatalog : public CCatalogActiveUsers
{
public:
    using CCatalogActiveUsers::CCatalogActiveUsers;
    CDlgFilters* GetDlgFilters() override
    {
        if (!m_dlgFilters && ListWindow())
            m_dlgFilters = new PickingFilter(this, m_globalInfo);
        return CCatalog::GetDlgFilters();
    }
    using CCatalogActiveUsers::GetDlgFilters;
    HWND List() const { return ListWindow(); }
};

class ActiveUsersServer : public PanelServerTest
{
protected:
    void SetUp() override
    {
        if (!Started("ROLESCAT_SERVER_PHASE", "rolescat_server_test.sh"))
            return;
        if (phase != "watch")
            GTEST_SKIP() << "another phase";
        PushedAlerts::Install();
        MyRolePerms::Instance().RequestServer();
    }
    void TearDown() override
    {
        if (catalog)
        {
            plugin.RemoveCatalog(catalog);
            delete catalog;
        }
        PushedAlerts::Uninstall();
        PanelServerTest::TearDown();
    }
    void Deliver(const std::string& function) { PushedAlerts::DeliverTo(plugin, function); }
    std::vector<int> Shown() { return ShownActiveUsers(catalog->List()); }
    int RowOf(int id)
    {
        const std::vector<int> ids = Shown();
        const auto at = std::find(ids.begin(), ids.end(), id);
        return at == ids.end() ? -1 : static_cast<int>(at - ids.begin()) + GetNFixedRows(catalog->List());
    }
    std::string Cell(int id, int column)
    {
        char buffer[128] = {};
        catalog->GetCellData(&catalog->Rows().at(id), column, buffer, sizeof buffer);
        return buffer;
    }

    WatchedCatalog* catalog = nullptr;
};

TEST_F(ActiveUsersServer, TwoClientsAreListedAndTheSecondIsDisconnected)
{
    const int admin = std::atoi(Env("ROLESCAT_ADMIN_ID").c_str());
    catalog = new WatchedCatalog(plugin.GetPluginGlobalInfo(), true);
    plugin.AddCatalog(catalog);
    ASSERT_TRUE(template_test::ShowInHost(*catalog, host));
    Deliver("GetTable");
    catalog->Fill();
    ASSERT_EQ(catalog->Rows().count(SECOND_USER), 1u) << "the second client is not listed";
    ASSERT_EQ(catalog->Rows().count(admin), 1u) << "the watching administrator is not listed";
    EXPECT_EQ(Cell(SECOND_USER, 2), "Petrov");
    EXPECT_EQ(Cell(SECOND_USER, 3), "Ivan");
    EXPECT_EQ(Cell(SECOND_USER, 4), "Ilyich");
    EXPECT_EQ(Cell(SECOND_USER, 7), "Tarvel");
    EXPECT_EQ(Cell(admin, 7), "Tarvel");
    EXPECT_NE(Cell(SECOND_USER, 5).find("127.0.0.1"), std::string::npos);

    // The role users the filter may offer.
    std::vector<int> roleUsers;
    ASSERT_TRUE(catalog->GetRoleUsers(roleUsers));
    EXPECT_NE(std::find(roleUsers.begin(), roleUsers.end(), admin), roleUsers.end());
    EXPECT_NE(std::find(roleUsers.begin(), roleUsers.end(), SECOND_USER), roleUsers.end());

    // Filtered to the second client's user, then to everyone again.
    CDlgFilters* filters = catalog->GetDlgFilters();
    ASSERT_NE(filters, nullptr);
    ASSERT_NE(filters->GetHwnd(), nullptr);
    SendMessageA(filters->GetHwnd(), WM_COMMAND, MAKEWPARAM(CDlgActiveUsersFilter::IDC_CHOOSE, BN_CLICKED), 0);
    EXPECT_EQ(korrin::edit::WindowText(GetDlgItem(filters->GetHwnd(), CDlgActiveUsersFilter::IDC_USER)),
              "(UID 1002) Petrov Ivan Ilyich");
    AdvanceClock(CDlgActiveUsersFilter::REFILL_MS + 10);
    PumpMessages();
    EXPECT_EQ(Shown(), (std::vector<int>{SECOND_USER}));
    SendMessageA(filters->GetHwnd(), WM_COMMAND, MAKEWPARAM(CDlgActiveUsersFilter::IDC_NO_USER, BN_CLICKED), 0);
    AdvanceClock(CDlgActiveUsersFilter::REFILL_MS + 10);
    PumpMessages();
    EXPECT_EQ(Shown().size(), catalog->Rows().size());

    // The full administrator may disconnect the second client, not himself.
    ASSERT_TRUE(MyRolePerms::Instance().IsTarvel());
    catalog->GetTable()->SetSelectedRow(RowOf(admin), 1);
    EXPECT_FALSE(catalog->IsEnableMenuItem(CATALOG_COMMAND_DELETE));
    catalog->GetTable()->SetSelectedRow(RowOf(SECOND_USER), 1);
    EXPECT_TRUE(catalog->IsEnableMenuItem(CATALOG_COMMAND_DELETE));
    ExpectMessageBox(IDYES, "Attention!", "Disconnect user (1002) \"Petrov Ivan Ilyich\" ?");
    catalog->ListVKey(VK_DELETE);
    Deliver("DeleteFromTable");
    // The leaving is pushed as well; whichever comes second finds it gone.
    for (std::string& alert : PushedAlerts::TakeUntil([](const std::vector<std::string>&) { return true; }))
        plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
    EXPECT_EQ(RowOf(SECOND_USER), -1);
    EXPECT_EQ(catalog->Rows().count(SECOND_USER), 0u);
    catalog->Fill();
    EXPECT_EQ(RowOf(SECOND_USER), -1);
    std::printf("disconnected %d\n", SECOND_USER);

    // The watcher's own connection going: the rows go, the filter is off.
    catalog->OnConnectionEvent(0);
    EXPECT_TRUE(Shown().empty());
    for (int id :
         {CDlgActiveUsersFilter::IDC_CHOOSE, CDlgActiveUsersFilter::IDC_NO_USER, CDlgActiveUsersFilter::IDC_CLEAR})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(filters->GetHwnd(), id))) << id;
}

// The second client: logged on and started as the program starts the
// plug-in, says so, and holds the connection until the server ends it (at
// most a minute).
class ActiveUsersServerSecond : public PanelServerTest
{
protected:
    void SetUp() override
    {
        StartOnServer("ROLESCAT_SERVER_PHASE", "rolescat_server_test.sh");
        if (!Stopped() && phase != "second")
            GTEST_SKIP() << "another phase";
    }
};

TEST_F(ActiveUsersServerSecond, HoldsItsConnectionUntilTheServerEndsIt)
{
    std::ofstream(std::filesystem::path(Env("ROLESCAT_SYNC")) / "ready") << "ready\n";
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        CAlert pair;
        pair << std::string("TABLENAME") << std::string("ROLE_PERM");
        CAlert body;
        body << pair;
        CAlert alert;
        alert << std::string("MIVO") << std::string("GetTable") << 900000 + i << body;
        void* reply = nullptr;
        std::int32_t size = 0;
        if (MA_SendRecv(alert.get_data(), static_cast<std::int32_t>(alert.get_size()), &reply, &size, 5000) != 1)
            ended = true;
        MA_FreeRdata(reply);
    }
    EXPECT_TRUE(ended) << "the connection was never ended";
    if (ended)
        std::printf("connection ended\n");
}
} // namespace
