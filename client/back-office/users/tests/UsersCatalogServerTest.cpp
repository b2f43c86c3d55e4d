// The users catalog against the real server: usercat_server_test.sh seeds
// 250 users (page size 100), writes the users the server should list to
// USERCAT_EXPECTED and runs this with USERCAT_SERVER_PHASE set; elsewhere
// it is skipped. Opening, the records of the first page, the blocked-users
// filter, the server-side search and the delete of user 142 go through the
// real connection library to hestor.
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"

#include "common/catalogs/CatalogMivoUsers.h"
#include "users/catalog/UserListLoader.h"

#include "ServerTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include "velcore/rights/MyRolePerms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace korrin_test;

namespace
{
struct Expected
{
    std::string last;
    std::string first;
    std::string mode;
};

// The script's listing: id|last|first|mode, one user a line.
std::map<int, Expected> ReadExpected()
{
    std::map<int, Expected> users;
    std::ifstream in(server_test::Env("USERCAT_EXPECTED"));
    std::string line;
    while (std::getline(in, line))
    {
        std::stringstream fields(line);
        std::string id;
        Expected user;
        std::getline(fields, id, '|');
        std::getline(fields, user.last, '|');
        std::getline(fields, user.first, '|');
        std::getline(fields, user.mode, '|');
        if (!id.empty())
            users[std::stoi(id)] = user;
    }
    return users;
}

class UsersCatalogServer : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        if (server_test::Env("USERCAT_SERVER_PHASE").empty())
            GTEST_SKIP() << "runs under usercat_server_test.sh";
        template_test::RegisterWindowClasses();
        ASSERT_TRUE(server_test::ConnectToServer());
        PushedAlerts::Install();
        host = template_test::CreateHost(1200);
        names.SetInternalDBName("MIVO");
        TestMivo::Launch launch;
        launch.window = host;
        launch.names = &names;
        plugin.StartAs(launch);
        SetThePlugin(&plugin);
        // The server's options, its page size among them.
        plugin.GetOptions();
        expected = ReadExpected();
        ASSERT_EQ(expected.size(), 250u);
    }
    void TearDown() override
    {
        if (!server_test::Env("USERCAT_SERVER_PHASE").empty())
        {
            UserListLoader::Instance().Join();
            UserListLoader::Instance().Reset();
            PushedAlerts::Uninstall();
            if (host != nullptr)
                DestroyWindow(host);
            MA_Destroy();
        }
        SetThePlugin(nullptr);
        KorrinModelTest::TearDown();
    }
    // The replies pushed meanwhile handed to the plug-in as the program does.
    void DeliverReplyOf(const std::string& function) { PushedAlerts::DeliverTo(plugin, function); }

    std::map<int, Expected> expected;
    TestMivo plugin;
    CZntPluginNameInfo names;
    HWND host = nullptr;
};

TEST_F(UsersCatalogServer, PagingFilteringSearchingAndDeletingThroughTheServer)
{
    ASSERT_EQ(plugin.GetPageSize(), 100);
    CCatalogMivoUsers* users = plugin.GetUsersCatalog(0);
    ASSERT_NE(users, nullptr);
    // The first page: the total, 100 identifiers, and their records.
    EXPECT_EQ(users->GetTotal(), 250);
    ASSERT_EQ(users->GetIds().size(), 100u);
    auto first = expected.begin();
    for (int i = 0; i < 100; ++i, ++first)
    {
        const int id = users->GetIds()[static_cast<std::size_t>(i)];
        EXPECT_EQ(id, first->first);
        const Mivo::CInfoUser* user = users->FindUserById(id, false);
        ASSERT_NE(user, nullptr) << id;
        EXPECT_EQ(std::string(user->Person.Name.LastName), first->second.last) << id;
        EXPECT_EQ(std::string(user->Person.Name.FirstName), first->second.first) << id;
    }
    _SHOW_CATALOG_PARAMS params;
    params.parent = host;
    params.title = "Users";
    ASSERT_TRUE(users->ShowWndCatalog(&params, nullptr));

    // The blocked users, as the server filters them.
    korrin::UserFilterParams blocked;
    blocked.rights[0] = korrin::CRITERION_TRUE;
    users->ApplyFilter(blocked);
    DeliverReplyOf("CommandOnTable");
    for (const win32ui::MessageBoxRecord& box : win32ui::MessageBoxLog())
        ADD_FAILURE() << "box: " << box.caption << ": " << box.text;
    std::vector<int> wanted;
    for (const auto& [id, user] : expected)
        if (user.mode.find('l') != std::string::npos)
            wanted.push_back(id);
    EXPECT_EQ(users->GetTotal(), static_cast<int>(wanted.size()));
    EXPECT_EQ(users->GetIds(), wanted);

    // Back to everyone.
    users->ApplyFilter(korrin::UserFilterParams());
    DeliverReplyOf("CommandOnTable");
    EXPECT_EQ(users->GetTotal(), 250);

    // The server-side search.
    UserListLoader& loader = UserListLoader::Instance();
    loader.Find(users, "Ivan", false, false, false);
    loader.Join();
    EXPECT_EQ(loader.GetFound(), (std::vector<int32_t>{204, 209, 217}));
    EXPECT_NE(users->FindUserById(217, false), nullptr);
    win32ui::testing::PumpMessages();

    // The delete of user 142, confirmed.
    users->Paginator().LoadPage(142);
    ASSERT_NE(users->FindUserById(142, false), nullptr);
    users->GetTable()->SetSelectedObject(reinterpret_cast<const void*>(static_cast<std::intptr_t>(142)), 1);
    ASSERT_EQ(reinterpret_cast<std::intptr_t>(users->GetTable()->GetSelectedObject()), 142);
    const Mivo::CInfoUser* doomed = users->FindUserById(142, false);
    win32ui::testing::ExpectMessageBox(
        IDYES, "Attention!", "Do you really want remove the user\"" + doomed->Person.Name.GetFullName() + "\"[142]?");
    users->OnRowDelete();
    DeliverReplyOf("DeleteFromTable");
    EXPECT_EQ(users->GetTotal(), 249);
    EXPECT_EQ(std::count(users->GetIds().begin(), users->GetIds().end(), 142), 0);
    users->Refresh();
    EXPECT_EQ(users->GetTotal(), 249);
    users->Paginator().LoadPage(143);
    EXPECT_EQ(std::count(users->GetIds().begin(), users->GetIds().end(), 142), 0);
    plugin.RemoveCatalog(users);
    delete users;
}
} // namespace

// Another window's "More" button: the users window opens over the program's
// window listing exactly the users given, with their records.
TEST_F(UsersCatalogServer, ShowingUsersByIdsListsExactlyThoseUsers)
{
    MyRolePerms::Instance().RequestServer();
    ASSERT_TRUE(MyRolePerms::Instance().CanRead(101));
    std::vector<int> some;
    for (const auto& [id, user] : expected)
        if (some.size() < 3 && id % 7 == 0)
            some.push_back(id);
    ASSERT_EQ(some.size(), 3u);
    ASSERT_NE(plugin.ShowUsersByIds({some[2], some[0], some[1]}), 0);
    auto* users = dynamic_cast<CCatalogMivoUsers*>(plugin.FindCatalogByTable(CCatalogMivoUsers::TABLE_NAME));
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->GetIds(), some);
    EXPECT_EQ(users->GetTotal(), 3);
    for (int id : some)
    {
        const Mivo::CInfoUser* user = users->FindUserById(id, false);
        ASSERT_NE(user, nullptr) << id;
        EXPECT_EQ(std::string(user->Person.Name.LastName), expected.at(id).last) << id;
    }
    ASSERT_NE(users->HWnd(), nullptr);
    EXPECT_EQ(GetAncestor(users->HWnd(), GA_ROOT), host) << "the window is in the program's main window";
}
