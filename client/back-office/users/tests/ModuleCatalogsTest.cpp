// The client and technological module catalogs on the window model and the
// connection library's test peer: the three-table chain, the kind each
// window shows, the cells, the menu and its enabling, the bulk commands and
// the saves as they go over the wire. The tables on the real server are
// ModuleCatalogsServerTest's.
#include "tests/ModuleCatalogsTestSupport.h"

#include "common/catalogs/CatalogPluginModules.h"
#include "users/catalog/CatalogUserMivoModules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace modcat_test;

namespace
{
// Two client modules (one of them particular), a technological one, a
// second row of the first module (kept out) and a plug-in.
void SeedChain(int user)
{
    SetTable("PLUGINS", Rows()
                            .Row(1905, 1072, 0, std::string("Terminal"), std::string("Trading terminal"))
                            .Row(3001, 7, 0, std::string("Charts"), std::string())
                            .Row(1607, 9, 1, std::string("Gate"), std::string("Exchange gate"))
                            .Row(1905, 1072, 1, std::string("Again"), std::string("Second row"))
                            .Row(3001, 8, 0, std::string("Plugin news"), std::string("News plugin")));
    SetTable("PLUGIN_PERMS", Rows()
                                 .Row(1072, 1905, 1, std::string("Orders"))
                                 .Row(7, 3001, 2, std::string("Draw"))
                                 .Row(55, 3001, 1, std::string("Nobody's")));
    SetTable("USER_PP", Rows()
                            .Row(user, 1072, 1905, 0, 2)
                            .Row(user, 1072, 1905, 1, 1)
                            .Row(user, 7, 3001, 3, 1)
                            .Row(user, 55, 3001, 0, 1));
}

std::vector<int> Ids(const std::vector<const CInfoMivoModule*>& modules)
{
    std::vector<int> ids;
    for (const CInfoMivoModule* module : modules)
        ids.push_back(module ? module->m_moduleId : -100);
    return ids;
}

const CInfoMivoModule* Find(const CCatalogPluginModules& catalog, int id, int type)
{
    for (const CInfoMivoModule& module : catalog.GetModules())
        if (module.m_moduleId == id && module.m_moduleType == type)
            return &module;
    return nullptr;
}

class ModuleCatalogs : public ModcatPeer
{
protected:
    template <class Catalog>
    Catalog& Loaded(int user)
    {
        SeedChain(user);
        auto& catalog = MakeRead<Catalog>(user);
        EXPECT_TRUE(catalog.IsDataLoaded());
        return catalog;
    }
};
} // namespace

TEST_F(ModuleCatalogs, EachWindowListsItsKindFromTheSameThreeTables)
{
    auto& client = Loaded<CCatalogUserMivoModules>(-1);
    EXPECT_EQ(TakeAskedTables(), (std::vector<std::string>{"PLUGINS", "PLUGIN_PERMS", "USER_PP"}));
    auto& tech = Loaded<CCatalogTechMivoModules>(-1);
    EXPECT_EQ(TakeAskedTables(), (std::vector<std::string>{"PLUGINS", "PLUGIN_PERMS", "USER_PP"}));

    EXPECT_EQ(Ids(ListedRecords<CInfoMivoModule>(client)), (std::vector<int>{7, 8, 1072}));
    EXPECT_EQ(Ids(ListedRecords<CInfoMivoModule>(tech)), (std::vector<int>{9}));
    EXPECT_EQ(client.GetCatalogTitle(), "Client modules");
    EXPECT_EQ(tech.GetCatalogTitle(), "Technological modules");
    EXPECT_EQ(client.GetCatalogPermId(), 131);
    EXPECT_EQ(tech.GetCatalogPermId(), 132);
    // Both hold every module; the repeated row of 1072 kept the first.
    EXPECT_EQ(client.GetModules().size(), 4u);
    ASSERT_NE(Find(client, 1072, 1905), nullptr);
    EXPECT_EQ(Find(client, 1072, 1905)->m_name, "Terminal");
}

TEST_F(ModuleCatalogs, TheChainSetsValuesAndCreatesUnlistedPermissions)
{
    auto& catalog = Loaded<CCatalogUserMivoModules>(1002);
    const CInfoMivoModule* terminal = Find(catalog, 1072, 1905);
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(terminal->m_value, 2);
    EXPECT_EQ(terminal->m_userId, 1002);
    ASSERT_EQ(terminal->m_perms.count(1), 1u);
    EXPECT_EQ(terminal->m_perms.at(1).m_desc, "Orders");
    EXPECT_EQ(terminal->m_perms.at(1).m_value, 1);

    // A user value of a permission PLUGIN_PERMS did not list: made, unnamed.
    const CInfoMivoModule* charts = Find(catalog, 7, 3001);
    ASSERT_NE(charts, nullptr);
    ASSERT_EQ(charts->m_perms.count(3), 1u);
    EXPECT_EQ(charts->m_perms.at(3).m_desc, "");
    EXPECT_EQ(charts->m_perms.at(3).m_value, 1);
    EXPECT_EQ(charts->m_perms.at(2).m_value, 0);
    // Rows of a module the list does not hold are skipped.
    EXPECT_EQ(Find(catalog, 55, 3001), nullptr);

    // The particular module's second copy takes only its own value.
    ASSERT_EQ(catalog.GetParticularModules().size(), 1u);
    const CInfoMivoModule& particular = *catalog.GetParticularModules().begin();
    EXPECT_EQ(particular.m_moduleId, 1072);
    EXPECT_EQ(particular.m_value, 2);
    EXPECT_EQ(particular.m_perms.at(1).m_value, 0);
}

TEST_F(ModuleCatalogs, CellsNameTheTypeAndSayYesForEveryNonzeroValue)
{
    auto& catalog = Loaded<CCatalogUserMivoModules>(-1);
    struct CellCase
    {
        int id;
        int type;
        int column;
        const char* text;
    };
    const CellCase cases[] = {
        {1072, 1905, 1, "Mivo application"},
        {7, 3001, 1, "Plugin"},
        {9, 1607, 1, "Component Mivo"},
        {1072, 1905, 2, "Trading terminal"},
        {7, 3001, 2, "Charts"},
        {1072, 1905, 3, "Yes"},
        {7, 3001, 3, "No"},
        {1072, 1905, 0, ""},
        {1072, 1905, 9, ""},
    };
    for (const CellCase& c : cases)
    {
        const CInfoMivoModule* module = Find(catalog, c.id, c.type);
        ASSERT_NE(module, nullptr) << c.id;
        EXPECT_EQ(Cell(catalog, module, c.column), c.text) << c.id << " column " << c.column;
    }
    CInfoMivoModule unknown;
    unknown.m_moduleType = 4242;
    EXPECT_EQ(Cell(catalog, &unknown, 1), "Unknown");
    // Cut to the caller's buffer, ending in its zero.
    EXPECT_EQ(Cell(catalog, Find(catalog, 1072, 1905), 1, 5), "Mivo");
    EXPECT_EQ(Cell(catalog, nullptr, 1), "");
}

TEST_F(ModuleCatalogs, TheMenuAndItsEnabling)
{
    auto& empty = Make<CCatalogUserMivoModules>(-1);
    ASSERT_TRUE(Show(empty));
    GiveRights({"1=1", "131=3"});
    // An empty list: nothing to enable, disable or export.
    for (int command : {2026, 2029, 50116})
        EXPECT_FALSE(empty.IsEnableMenuItem(command)) << command;

    auto& catalog = Loaded<CCatalogUserMivoModules>(-1);
    {
        MenuChooser chooser;
        catalog.OnListContextMenu(1, 0, 2);
        ASSERT_EQ(chooser.opened, 1);
        EXPECT_EQ(chooser.items, (std::vector<std::string>{"Edit", "Enable all", "Disable all", "", "Export table"}));
    }
    // Without the edit right of the window's kind the bulk commands are off.
    auto& tech = Loaded<CCatalogTechMivoModules>(-1);
    EXPECT_FALSE(tech.IsEnableMenuItem(2026));
    EXPECT_FALSE(tech.IsEnableMenuItem(2029));
    EXPECT_TRUE(tech.IsEnableMenuItem(50116));
    GiveRights({"1=1"});
    EXPECT_FALSE(catalog.IsEnableMenuItem(2026)) << "the right was taken away";
    GiveRights({"1=1", "131=3"});
    EXPECT_TRUE(catalog.IsEnableMenuItem(2026));
    // Disconnected: off again.
    m_plugin->OnConnectionEvent(0);
    EXPECT_FALSE(catalog.IsEnableMenuItem(2029));
}

TEST_F(ModuleCatalogs, EnableAllWithASearchTextChangesTheShownAndSendsAll)
{
    auto& catalog = Loaded<CCatalogUserMivoModules>(-1);
    GiveRights({"1=1", "131=3"});
    // Only the plug-ins are shown.
    ASSERT_TRUE(catalog.Filter("PLUGIN", 0));
    ASSERT_EQ(Ids(ListedRecords<CInfoMivoModule>(catalog)), (std::vector<int>{7, 8}));
    TakeAskedTables();
    {
        MenuChooser chooser;
        chooser.choice = CCatalogPluginModules::COMMAND_ENABLE_ALL;
        catalog.OnListContextMenu(1, 0, 2);
    }
    EXPECT_EQ(Find(catalog, 7, 3001)->m_value, 1);
    EXPECT_EQ(Find(catalog, 7, 3001)->m_perms.at(2).m_value, 1);
    EXPECT_EQ(Find(catalog, 8, 3001)->m_value, 1);
    EXPECT_EQ(Find(catalog, 1072, 1905)->m_value, 2) << "not shown: kept";
    EXPECT_EQ(Find(catalog, 9, 1607)->m_value, 0) << "the other kind: kept";

    const std::vector<Sent> sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].function, "ReplaceTable");
    EXPECT_EQ(Describe(sent[0].data), "{KEYROW:{{USER_ID:-1}}},{TABLENAME:\"USER_PP\"},{NEWROW:{"
                                      "{{MODULE_ID:7},{MODULE_TYPE:3001},{PERM_ID:0},{VALUE:1}},"
                                      "{{MODULE_ID:7},{MODULE_TYPE:3001},{PERM_ID:2},{VALUE:1}},"
                                      "{{MODULE_ID:7},{MODULE_TYPE:3001},{PERM_ID:3},{VALUE:1}},"
                                      "{{MODULE_ID:8},{MODULE_TYPE:3001},{PERM_ID:0},{VALUE:1}},"
                                      "{{MODULE_ID:9},{MODULE_TYPE:1607},{PERM_ID:0},{VALUE:0}},"
                                      "{{MODULE_ID:1072},{MODULE_TYPE:1905},{PERM_ID:0},{VALUE:2}},"
                                      "{{MODULE_ID:1072},{MODULE_TYPE:1905},{PERM_ID:1},{VALUE:1}}}}");
    // The reply of the bulk save reads the whole chain again.
    for (int step = 0; step < 3; ++step)
        Exchange(1);
    EXPECT_EQ(TakeAskedTables(), (std::vector<std::string>{"PLUGINS", "PLUGIN_PERMS", "USER_PP"}));
}

TEST_F(ModuleCatalogs, APanelSaveBelongsToTheCatalogsUser)
{
    auto& catalog = Loaded<CCatalogUserMivoModules>(1002);
    // A module the user held no row of: its values are still his once set.
    CInfoMivoModule edited(*Find(catalog, 8, 3001));
    ASSERT_EQ(edited.m_userId, -1);
    edited.m_value = 1;
    catalog.SendAlert(&edited);
    const std::vector<Sent> sent = Exchange(1);
    ASSERT_EQ(sent.size(), 1u);
    const std::string data = Describe(sent[0].data);
    EXPECT_NE(data.find("{KEYROW:{{USER_ID:1002}}}"), std::string::npos) << data;
    EXPECT_NE(data.find("{{MODULE_ID:8},{MODULE_TYPE:3001},{PERM_ID:0},{VALUE:1}}"), std::string::npos) << data;
    // The other user's rows are left out: 9 was never his.
    EXPECT_EQ(data.find("{MODULE_ID:9}"), std::string::npos) << data;
    // The reply puts the saved module in place, nothing read again.
    TakeAskedTables();
    EXPECT_EQ(Find(catalog, 8, 3001)->m_value, 1);
    EXPECT_TRUE(TakeAskedTables().empty());
}

TEST_F(ModuleCatalogs, RepliesOfOtherSendersAreRefusedAndTheSavedStateNamesTheKind)
{
    auto& catalog = Loaded<CCatalogTechMivoModules>(-1);
    CRequestInfo foreign(30, "MIVO", "", "PLUGINS", this);
    CAlert rows = Rows().Row(1905, 1, 1, std::string("X"), std::string()).Take();
    EXPECT_FALSE(catalog.OnGetTableReply(&foreign, rows, 1));
    EXPECT_FALSE(catalog.OnGetTableReply(nullptr, rows, 1));
    EXPECT_FALSE(catalog.IsOwnRequest(&foreign));
    EXPECT_EQ(catalog.GetModules().size(), 4u);
    for (int type : {30, 31, 32})
    {
        CRequestInfo own(type, "MIVO", "", "PLUGINS", static_cast<const ICatalog*>(&catalog));
        EXPECT_TRUE(catalog.IsOwnRequest(&own)) << type;
    }
    CRequestInfo other(33, "MIVO", "", "PLUGINS", static_cast<const ICatalog*>(&catalog));
    EXPECT_FALSE(catalog.IsOwnRequest(&other));

    // The saved layout: its version, then the module class.
    void* data = nullptr;
    int size = 0;
    ASSERT_GT(catalog.GetCatalogData(&data, &size), 8);
    int moduleClass = -1;
    std::memcpy(&moduleClass, static_cast<const char*>(data) + 4, sizeof moduleClass);
    std::free(data);
    EXPECT_EQ(moduleClass, 1);
}
