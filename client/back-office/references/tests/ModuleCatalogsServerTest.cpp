// The module, sending-messages and data sources catalogs against the real
// server, run by modcat_server_test.sh with MODCAT_SERVER_PHASE set (skipped
// elsewhere). The script seeds the tables, and after the phase checks
// dbo.USER_PLUGIN_PERMS, dbo.CLIENTS_OF and dbo.BASE_LINK.
#include "tests/ModuleCatalogsTestSupport.h"
#include "tests/PanelServerSupport.h"

#include "references/CatalogDataSources.h"
#include "common/catalogs/CatalogPluginModules.h"
#include "references/CatalogSendingMessages.h"
#include "users/catalog/CatalogUserMivoModules.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace korrin_test;
using modcat_test::ListedRecords;
using modcat_test::MenuChooser;
using win32ui::testing::ExpectMessageBox;

namespace
{
class ModuleCatalogsServer : public PanelServerTest
{
protected:
    void SetUp() override
    {
        if (!Started("MODCAT_SERVER_PHASE", "modcat_server_test.sh"))
            return;
        PushedAlerts::Install();
    }
    void TearDown() override
    {
        PushedAlerts::Uninstall();
        catalogs.Clear(plugin);
        PanelServerTest::TearDown();
    }

    // The catalog made with the arguments, shown in the host, read from the
    // server (the request waits for the reply) and filled.
    template <class Catalog, class... Args>
    Catalog& OpenRead(Args&&... args)
    {
        auto& catalog = catalogs.Make<Catalog>(plugin, std::forward<Args>(args)...);
        EXPECT_TRUE(template_test::ShowInHost(catalog, host));
        catalog.QueryCatalog(true);
        catalog.Fill();
        return catalog;
    }
    // The replies of requests sent without waiting, handed to the plug-in
    // as the program does, until one of that function came.
    void Deliver(const std::string& function) { PushedAlerts::DeliverTo(plugin, function); }

    template_test::PluginCatalogs catalogs;
};

std::vector<int> Ids(const std::vector<const CInfoMivoModule*>& modules)
{
    std::vector<int> ids;
    for (const CInfoMivoModule* module : modules)
        ids.push_back(module ? module->m_moduleId : -100);
    return ids;
}
} // namespace

TEST_F(ModuleCatalogsServer, ModulesEnableAllWithASearchText)
{
    if (phase != "all")
        GTEST_SKIP() << "phase " << phase;
    auto& tech = OpenRead<CCatalogTechMivoModules>(-1);
    ASSERT_TRUE(tech.IsDataLoaded());
    EXPECT_EQ(Ids(ListedRecords<CInfoMivoModule>(tech)), (std::vector<int>{9}));

    auto& client = OpenRead<CCatalogUserMivoModules>(-1);
    ASSERT_TRUE(client.IsDataLoaded());
    const auto listed = ListedRecords<CInfoMivoModule>(client);
    ASSERT_EQ(Ids(listed), (std::vector<int>{7, 8, 1072}));
    EXPECT_EQ(modcat_test::Cell(client, listed[2], 3), "Yes") << "value 2";
    EXPECT_EQ(modcat_test::Cell(client, listed[2], 2), "Trading terminal");
    EXPECT_EQ(modcat_test::Cell(client, listed[0], 3), "No");

    ASSERT_TRUE(client.Filter("PLUGIN", 0));
    ASSERT_EQ(Ids(ListedRecords<CInfoMivoModule>(client)), (std::vector<int>{7, 8}));
    {
        MenuChooser chooser;
        chooser.choice = CCatalogPluginModules::COMMAND_ENABLE_ALL;
        client.OnListContextMenu(1, 0, 2);
        ASSERT_EQ(chooser.opened, 1);
        EXPECT_EQ(chooser.items, (std::vector<std::string>{"Edit", "Enable all", "Disable all", "", "Export table"}));
    }
    Deliver("ReplaceTable");
    // The reply reads the chain again, one table after the other, in both
    // module windows (they show the same user), so the two chains' replies
    // come interleaved: they are handed over until the client window's
    // values stand (or no further reply comes).
    auto valuesStand = [&client]()
    {
        int standing = 0;
        for (const CInfoMivoModule& module : client.GetModules())
            standing += (module.m_moduleId == 7 || module.m_moduleId == 8) ? module.m_value == 1
                        : module.m_moduleId == 1072                         ? module.m_value == 2
                                                                            : 0;
        return standing == 3;
    };
    for (int step = 0; step < 6 && !valuesStand(); ++step)
        Deliver("GetTable");
    EXPECT_TRUE(client.IsDataLoaded());
    for (const CInfoMivoModule& module : client.GetModules())
    {
        if (module.m_moduleId == 7 || module.m_moduleId == 8)
        {
            EXPECT_EQ(module.m_value, 1) << module.m_moduleId;
        }
        else if (module.m_moduleId == 1072)
        {
            EXPECT_EQ(module.m_value, 2) << "not shown, kept";
        }
    }
}

TEST_F(ModuleCatalogsServer, SendingMessagesRowsRemovalAndExchange)
{
    if (phase != "all")
        GTEST_SKIP() << "phase " << phase;
    auto& catalog = OpenRead<CCatalogSendingMessages>(false);
    const auto listed = ListedRecords<CInfoSendMsg>(catalog);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]->m_client, 600);
    EXPECT_EQ(modcat_test::Cell(catalog, listed[0], 3), "2");
    EXPECT_EQ(listed[1]->m_client, 601);
    EXPECT_EQ(modcat_test::Cell(catalog, listed[1], 3), "1");
    EXPECT_EQ(modcat_test::Cell(catalog, listed[0], 2), "Sender S");

    ExpectMessageBox(IDYES, "Attention!", "\"Receiver R\"");
    catalog.OnRowDelete(2);
    Deliver("ReplaceTable");
    EXPECT_EQ(catalog.Records().count(601), 0u);

    ASSERT_TRUE(catalog.CanExchangeAll());
    ExpectMessageBox(IDOK, "Attention!", "This operation may take long time");
    catalog.ExchangeAll();
    Deliver("CommandOnTable");
    Deliver("GetTable");
    catalog.Fill();
    // Every user that may send now sends to every organization.
    EXPECT_GE(catalog.Records().size(), 2u);
}

TEST_F(ModuleCatalogsServer, DataSourcesInsertUpdateDelete)
{
    if (phase != "all")
        GTEST_SKIP() << "phase " << phase;
    auto& catalog = OpenRead<CCatalogDataSources>(false);
    const std::size_t before = catalog.Records().size();

    CInfoDataSource source(CCatalogDataSources::NEW_SOURCE);
    source.m_enabled = 1;
    source.m_dataType = "webMIVO";
    source.m_baseType = "MySQL";
    source.m_connType = "ODBC";
    source.m_maxConn = 4;
    source.m_authType = "login";
    source.m_login = "modcat";
    source.m_password = "modcat-pw";
    source.m_useCoding = 1;
    source.m_serverName = "srv";
    source.m_baseName = "base";
    source.m_filePath = "/data/file";
    source.m_param1 = "a";
    source.m_param2 = "b";
    source.m_param3 = "c";
    source.m_param4 = "d";
    catalog.DlgOnSave(&source, true);
    Deliver("InsertIntoTable");
    ASSERT_EQ(catalog.Records().size(), before + 1);
    int inserted = -1;
    for (const auto& [id, stored] : catalog.Records())
        if (stored.m_login == "modcat")
            inserted = id;
    ASSERT_GT(inserted, 0);

    CInfoDataSource changed = catalog.Records().at(inserted);
    changed.m_param2 = "b2";
    changed.m_login = "modcat2";
    catalog.DlgOnSave(&changed, false);
    Deliver("UpdateTable");
    EXPECT_EQ(catalog.Records().at(inserted).m_login, "modcat2");

    // A second source to delete, asked with its type. The edit panel knows
    // only the web type: another one would be refused when the row shows.
    CInfoDataSource doomed(CCatalogDataSources::NEW_SOURCE);
    doomed.m_dataType = "webMIVO";
    doomed.m_login = "doomed";
    catalog.DlgOnSave(&doomed, true);
    Deliver("InsertIntoTable");
    catalog.Fill();
    const auto listed = ListedRecords<CInfoDataSource>(catalog);
    int row = -1;
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (listed[i]->m_login == "doomed")
            row = static_cast<int>(i) + 1;
    ASSERT_GT(row, 0);
    ExpectMessageBox(IDYES, "Attention!", "Do you really want remove the data source \"webMIVO\"?");
    catalog.OnRowDelete(row);
    Deliver("DeleteFromTable");
    for (const auto& [id, stored] : catalog.Records())
        EXPECT_NE(stored.m_login, "doomed");
}
