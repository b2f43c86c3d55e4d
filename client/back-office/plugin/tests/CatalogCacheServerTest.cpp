// The catalog cache against the real server: cache_server_test.sh starts
// hestor on a database of the throwaway cluster with the class "ABC" in a
// market, and runs these with the server's event log named in
// KORRIN_HESTOR_LOG; the GetTable requests are counted there, at the server.
// Elsewhere they are skipped.
#include "tests/KorrinTestSupport.h"

#include "common/catalogs/CatalogAuthorityValidity.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "common/tests/ServerPhaseTest.h"
#include "tables/CatalogRows.h"

#include "velcore/records/UserRecords.h"

#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace korrin_test;
using server_test::Env;

namespace
{
class CacheServerMivo : public TestMivo
{
public:
    void SetConnected(bool connected) { m_connected = connected ? 1 : 0; }
    void DeleteCatalogs()
    {
        for (ICatalog* catalog : std::vector<ICatalog*>(m_catalogs))
        {
            RemoveCatalog(catalog);
            delete catalog;
        }
    }
};

// The GetTable requests of the table the server has logged so far.
int LoggedGetTables(const std::string& table)
{
    std::ifstream log(Env("KORRIN_HESTOR_LOG"));
    const std::string mark = "New Request. Function[GetTable], TableName[" + table + "],";
    int count = 0;
    for (std::string line; std::getline(log, line);)
        if (line.find(mark) != std::string::npos)
            ++count;
    return count;
}

// The server writes its log beside its work, so the line of a request that
// was just answered can land a moment after the reply: the count is read
// again until it reaches what is expected or a generous number of looks
// has passed, and then answered as it stands.
int GetTablesAtServer(const std::string& table, int expected = 0)
{
    int count = LoggedGetTables(table);
    for (int look = 0; count < expected && look < 500; ++look)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        count = LoggedGetTables(table);
    }
    return count;
}

class KorrinCacheServer : public ServerPhaseTest<KorrinModelTest>
{
protected:
    KorrinCacheServer() : ServerPhaseTest("KORRIN_CACHE_PHASE", "cache_server_test.sh") {}

    void AfterLogOn() override
    {
        plugin = std::make_unique<CacheServerMivo>();
        plugin->StartWithDatabase();
    }

    void BeforeLogOff() override
    {
        if (plugin)
            plugin->DeleteCatalogs();
        plugin.reset();
    }

    std::unique_ptr<CacheServerMivo> plugin;
};
} // namespace

TEST_F(KorrinCacheServer, ClassesCrossTheWireOncePerLoad)
{
    const int before = GetTablesAtServer("SECCLASSES");
    CCatalogMivoClass* classes = plugin->GetSecClassesCatalog();
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(plugin->GetSecClassesCatalog(), classes);
    EXPECT_EQ(GetTablesAtServer("SECCLASSES", before + 1), before + 1);
    EXPECT_TRUE(classes->IsDataLoaded());

    CInfoSecClass found;
    ASSERT_TRUE(plugin->FindSecClassByCode("abc", &found));
    EXPECT_EQ(found.m_code, "ABC");
    EXPECT_EQ(found.m_id, 900);
    EXPECT_EQ(GetTablesAtServer("SECCLASSES", before + 1), before + 1);

    classes->Clear();
    EXPECT_EQ(plugin->GetSecClassesCatalog(), classes);
    EXPECT_EQ(GetTablesAtServer("SECCLASSES", before + 2), before + 2);
}

TEST_F(KorrinCacheServer, OpenMarketsWindowIsReused)
{
    const int before = GetTablesAtServer("MARKETS");
    auto* window = new CCatalogMivoMarket(plugin->Info(), false);
    plugin->AddCatalog(window);
    window->QueryCatalog(true);
    ASSERT_TRUE(window->IsDataLoaded());
    ASSERT_EQ(GetTablesAtServer("MARKETS", before + 1), before + 1);

    std::vector<CInfoMarket> markets;
    korrin::MarketsMap map;
    plugin->GetMarketsCatalog(&markets, &map);
    EXPECT_EQ(GetTablesAtServer("MARKETS", before + 1), before + 1);
    EXPECT_EQ(plugin->CountOfType(2), 1);
    ASSERT_EQ(map.count(900), 1u);
    EXPECT_EQ(map.at(900).m_name, "Cache market");
    EXPECT_EQ(markets.size(), map.size());
}

TEST_F(KorrinCacheServer, UsersAndExtraInformation)
{
    const std::pair<int, const Mivo::CInfoUser*> users[] = {
        {2147482647, &CCatalogMivoUsers::Placeholder()}, {0, nullptr}, {-5, nullptr}};
    for (const auto& [id, expected] : users)
        EXPECT_EQ(plugin->FindUser(id, true), expected) << id;
    // The administrator is on the first page the users catalog read.
    const int admin = std::atoi(Env("KORRIN_ADMIN_ID").c_str());
    const Mivo::CInfoUser* found = plugin->FindUser(admin, false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->UserId, admin);
    EXPECT_EQ(plugin->FindUserByPosition(0), found);
    EXPECT_EQ(plugin->FindUser(admin + 100000, true), nullptr) << "a user the server does not have";

    const int before = GetTablesAtServer("USER_EI");
    const int listed = plugin->CountOfType(16);
    CInfoUserExtra record;
    EXPECT_FALSE(plugin->GetUserExtraInfo(-1, &record));
    EXPECT_EQ(GetTablesAtServer("USER_EI"), before);
    EXPECT_EQ(plugin->CountOfType(16), listed);
}

TEST_F(KorrinCacheServer, AuthoritiesReadFailuresAreReported)
{
    // Not connected, the read fails: reported, and no catalog stays.
    plugin->SetConnected(false);
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Couldn't read data from server!");
    EXPECT_EQ(plugin->GetAuthorityValidityCatalog(false), nullptr);
    EXPECT_EQ(plugin->CountOfType(CCatalogAuthorityValidity::CATALOG_TYPE), 0);

    plugin->SetConnected(true);
    CCatalogAuthorityValidity* catalog = plugin->GetAuthorityValidityCatalog(false);
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(plugin->GetAuthorityValidityCatalog(false), catalog);

    // With the catalog open a failing reload is reported and the catalog
    // answered all the same.
    plugin->SetConnected(false);
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Couldn't read data from server!");
    EXPECT_EQ(plugin->GetAuthorityValidityCatalog(true), catalog);
    EXPECT_EQ(plugin->CountOfType(CCatalogAuthorityValidity::CATALOG_TYPE), 1);
    plugin->SetConnected(true);
}
