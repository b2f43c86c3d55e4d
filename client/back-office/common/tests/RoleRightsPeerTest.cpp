// The reads of the trade-role panel on the wire, through the connection
// library to its scripted peer: a stored role shown without changes sends
// five GetTable requests in order, each FORCED 1 with its filter, and an
// answered read of the users in the role shows its number.
#include "tests/RoleRightsTestSupport.h"
#include "tests/TableReadSupport.h"

#include "common/panels/DlgRolePerm.h"

#include "common/tests/ScriptedPeer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

using namespace korrin_test;

namespace
{
std::mutex g_lock;
std::vector<std::string> g_reads;

// Records "<table> FORCED <n> FILTER <name> <params>" of the panel's reads
// and answers the users in the role with 5, every other table with no rows.
parlink_test::ScriptedAnswer RecordingReads()
{
    return [](const std::string& target, std::int32_t number, CAlert& data)
    {
        TableRead read = ReadOfTable(data);
        const std::string& table = read.table;
        const std::string params = read.hasParams ? AlertText(read.params) : std::string();
        CAlert list;
        int count = 0;
        if (table == "NUM_USERS_IN_ROLE")
        {
            CAlert row;
            row << 5;
            list << row;
            count = 1;
        }
        {
            std::lock_guard<std::mutex> guard(g_lock);
            // The catalog's own reads are not the panel's: the roles, the
            // user's role and the conflicts, which the catalog asks for once
            // as it is made, and whose request can reach the peer after the
            // test has cleared the record before it shows a role.
            if (table != "ROLE_PERM" && table != "MY_ROLE" && table != "CONFLICT_ROLES_INFO")
                g_reads.push_back(table + " FORCED " + std::to_string(read.forced) + " FILTER " + read.filter + " " +
                                  params);
        }
        CAlert body;
        body << table << 0 << count << 0 << list;
        return Reply(target, "GetTable", number, 0, body);
    };
}

class RoleRightsPeer : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        {
            std::lock_guard<std::mutex> guard(g_lock);
            g_reads.clear();
        }
        previousFactory = korrin::rights::SetPermsEditorFactory(
            [this](CGlobalInfo* globalInfo, int)
            {
                auto made = std::make_unique<RecordingEditor>(globalInfo);
                editor = made.get();
                return made;
            });
        std::map<std::string, parlink_test::ScriptedAnswer> script;
        script["GetTable"] = RecordingReads();
        script["CheckBase"] = korrin_test::CheckBaseAnswer(1);
        ASSERT_TRUE(peer.Connect(std::move(script)));
        host = template_test::CreateHost(800);
        plugin = std::make_unique<TestMivo>();
        plugin->StartOffline();
        plugin->OnConnect();
        SetThePlugin(plugin.get());
        catalog = new RoleCatalogForTest(plugin->GetPluginGlobalInfo());
        plugin->AddCatalog(catalog);
        ASSERT_TRUE(template_test::ShowInHost(*catalog, host));
        panel = catalog->Panel();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override
    {
        if (catalog)
        {
            plugin->RemoveCatalog(catalog);
            delete catalog;
        }
        if (host)
            DestroyWindow(host);
        SetThePlugin(nullptr);
        plugin.reset();
        peer.Close();
        korrin::rights::SetPermsEditorFactory(previousFactory);
        KorrinModelTest::TearDown();
    }

    korrin_test::ScriptedPeer peer{"korrin-role-rights-peer"};
    korrin::rights::PermsEditorFactory previousFactory;
    RecordingEditor* editor = nullptr;
    std::unique_ptr<TestMivo> plugin;
    HWND host = nullptr;
    RoleCatalogForTest* catalog = nullptr;
    CDlgRolePerm* panel = nullptr;
};
} // namespace

TEST_F(RoleRightsPeer, AStoredRoleIsReadInFiveForcedRequestsInOrder)
{
    Mivo::CInfoRolePerm role(7);
    role.Name = "Desk";
    catalog->GetObjectsMap()[7] = role;
    const int refills = editor->refills;
    {
        // The panel read the organizations when it opened.
        std::lock_guard<std::mutex> guard(g_lock);
        g_reads.clear();
    }
    ASSERT_TRUE(panel->SetInfo(&catalog->GetObjectsMap()[7], false));
    const std::string user = " [[\"USER_ID\" 7]]";
    {
        std::lock_guard<std::mutex> guard(g_lock);
        EXPECT_EQ(g_reads, (std::vector<std::string>{
                               "NUM_USERS_IN_ROLE FORCED 1 FILTER ReqType [1 7]", "USER_NA FORCED 1 FILTER USER" + user,
                               "USER_SP FORCED 1 FILTER USER" + user, "USER_SF FORCED 1 FILTER USER" + user,
                               "USER_ST FORCED 1 FILTER USER" + user}));
    }
    EXPECT_EQ(editor->refills, refills + 1);
    EXPECT_EQ(korrin::edit::WindowText(GetDlgItem(panel->GetHwnd(), CDlgRolePerm::IDC_USERS_LABEL)), "Role users: 5");

    // A new role reads nothing.
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_reads.clear();
    }
    const Mivo::CInfoRolePerm fresh;
    ASSERT_TRUE(panel->SetInfo(&fresh, false));
    std::lock_guard<std::mutex> guard(g_lock);
    EXPECT_TRUE(g_reads.empty());
}
