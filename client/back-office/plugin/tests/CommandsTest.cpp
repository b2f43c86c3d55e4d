// The menus, their states and the command switch on the window model.
#include "common/catalogs/CatalogMivoUsers.h"
#include "plugin/CommandSwitch.h"
#include "tests/KorrinTestSupport.h"

#include "velcore/records/ReferenceRecords.h"
#include "velcore/records/ReportRecords.h"
#include "velcore/rights/MyRolePerms.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace korrin_test;

namespace
{
// Both flags together: an item counts as greyed in these tests when it has the two of them, and as
// enabled when it has neither.
constexpr UINT GREYED = MF_GRAYED | MF_DISABLED;

// A report that does nothing but occupy its kind in the plug-in's list: it prepares no request, so
// adding it sends nothing.
class PendingReport : public CReportInterface
{
public:
    PendingReport(CGlobalInfo* info, int kind) : CReportInterface(info) { m_info.m_reportType = kind; }
    bool PrepareRequest(CAlert*, unsigned) override { return false; }
    bool TakeReply(CAlert*) override { return true; }
};

// The item of the menu tree with that text: its menu and position.
bool FindItem(HMENU menu, const std::string& text, HMENU& owner, int& position)
{
    // An item is compared before its sub-menu is searched, so where a sub-menu and an item inside
    // it share a text, the sub-menu is found. The texts must match exactly, trailing spaces
    // included. For a handle that is no menu the count is -1 and the loop does not run.
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
    {
        // Cleared on each pass, so an item without text compares as empty and not as the one
        // before it.
        char buffer[256] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), buffer, sizeof buffer, MF_BYPOSITION);
        if (text == buffer)
        {
            owner = menu;
            position = i;
            return true;
        }
        // The outputs are written on a match alone, so a branch searched in vain leaves them as
        // they were.
        if (HMENU sub = GetSubMenu(menu, i))
            if (FindItem(sub, text, owner, position))
                return true;
    }
    return false;
}

bool HasItem(HMENU menu, const std::string& text)
{
    HMENU owner = nullptr;
    int position = 0;
    return FindItem(menu, text, owner, position);
}

UINT StateOf(HMENU menu, const std::string& text)
{
    HMENU owner = nullptr;
    int position = 0;
    // A missing item gives all bits set, which equals neither 0 nor GREYED, so an expectation of
    // either state fails instead of passing by chance.
    if (!FindItem(menu, text, owner, position))
        return ~0u;
    // The mask drops the other flags and, for an item that opens a sub-menu, the number of its
    // items, which Windows returns in the high byte.
    return GetMenuState(owner, static_cast<UINT>(position), MF_BYPOSITION) & GREYED;
}

class KorrinCommands : public KorrinFolderTest
{
protected:
    KorrinCommands() : KorrinFolderTest("korrin_commands") {}

    // The program's menu bar with the plug-in's main menu merged into it.
    HMENU MergedMenu(TestMivo& plugin)
    {
        // The bar belongs to the caller, who destroys it at the end of the test.
        HMENU bar = CreateMenu();
        char title[64] = {};
        EXPECT_EQ(plugin.CreateMenu(bar, title, sizeof title), 1);
        EXPECT_STREQ(title, "MIVO server");
        return bar;
    }
};
} // namespace

TEST(KorrinCommandMap, RowsAndDuplicates)
{
    const korrin::CommandToPermMap map = korrin::MakeCommandToPermMap();
    EXPECT_EQ(map.Rows().size(), 47u);
    // Commands 2022 and 40068 share right 136: a right may serve several commands, while a command
    // has one right.
    const std::pair<int, int> some[] = {{40009, 101}, {40042, 117}, {40031, 106}, {40017, 105},
                                        {40205, 153}, {2022, 136},  {40068, 136}, {40431, 223}};
    for (const auto& [command, right] : some)
        EXPECT_EQ(map.Rows().at(command), right) << command;
    EXPECT_EQ(map.Rows().count(40066), 0u) << "the editor command has no right of its own";
    // The insert is tried on a copy. It must throw and leave the row alone: 40009 still has right
    // 101 afterwards, not the 1 that was offered.
    korrin::CommandToPermMap copy = map;
    try
    {
        copy.Insert(40009, 1);
        FAIL() << "a second row for a command was taken";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "CommandToPermMap::Insert: Already have such command identifier.");
    }
    EXPECT_EQ(copy.Rows().at(40009), 101);
}

TEST_F(KorrinCommands, MainMenuIsMergedWithDeniedItemsGreyed)
{
    TestMivo plugin;
    plugin.StartOffline();
    // Without rights every mapped command is denied; then some are granted.
    plugin.ApplyModulePerms(false, nullptr);
    EXPECT_FALSE(plugin.IsCommandEnabled(40042));
    EXPECT_FALSE(plugin.IsCommandEnabled(-1));
    EXPECT_TRUE(plugin.IsCommandEnabled(50100)) << "commands outside the map are never denied this way";
    // Merged after the rights were applied and checked without UpdateMenuStates, so the greying
    // seen below is done by the merge itself.
    HMENU bar = MergedMenu(plugin);
    EXPECT_TRUE(HasItem(bar, "Users"));
    EXPECT_TRUE(HasItem(bar, "Save rights on news agencies "));
    EXPECT_EQ(StateOf(bar, "Report on transactions..."), GREYED);
    DestroyMenu(bar);
}

TEST_F(KorrinCommands, MenuStatesFollowRightsAndSwitches)
{
    TestMivo plugin;
    plugin.StartOffline(Settings("[MIVO]\nCryptoPro=0\n"));
    HMENU bar = MergedMenu(plugin);
    ASSERT_TRUE(HasItem(bar, "CryptoPro keys")) << "the merge keeps it; the states pass removes it";
    // Denied after the merge, so the item still has its earlier state until the states pass runs.
    plugin.Deny(40042);
    const UINT whole = plugin.UpdateMenuStates(bar);
    // One denied item does not grey the whole: the result speaks for the menu as a unit, and other
    // items in the bar are still enabled.
    EXPECT_EQ(whole & GREYED, 0u);
    EXPECT_FALSE(HasItem(bar, "CryptoPro keys"));
    EXPECT_TRUE(HasItem(bar, "SignalCom keys"));
    EXPECT_EQ(StateOf(bar, "Report on transactions..."), GREYED);
    EXPECT_EQ(StateOf(bar, "Statistics on transactions..."), 0u);

    // A sub-menu whose items are all greyed is greyed itself.
    HMENU owner = nullptr;
    int position = 0;
    ASSERT_TRUE(FindItem(bar, "Calendars", owner, position));
    // These two commands are the whole content of the sub-menu as far as its state goes: with both
    // denied nothing enabled is left in it.
    plugin.Deny(4060);
    plugin.Deny(4120);
    HMENU calendars = GetSubMenu(owner, position);
    ASSERT_NE(calendars, nullptr) << "the sub-menu comes before its item of the same name";
    EXPECT_EQ(plugin.UpdateMenuStates(calendars), GREYED);
    // A null menu and, below, an empty one count as greyed as well, since neither has an item that
    // could be chosen.
    EXPECT_EQ(plugin.UpdateMenuStates(nullptr), GREYED);
    HMENU empty = CreatePopupMenu();
    EXPECT_EQ(plugin.UpdateMenuStates(empty), GREYED);
    DestroyMenu(empty);
    DestroyMenu(bar);
}

TEST_F(KorrinCommands, SwitchSettingKeepsTheCatalog)
{
    TestMivo plugin;
    // The value 5 is enough to keep the item, so the setting is not compared with 1. The test
    // before shows that 0 removes it.
    plugin.StartOffline(Settings("[MIVO]\nCryptoPro=5\n"));
    HMENU bar = MergedMenu(plugin);
    plugin.UpdateMenuStates(bar);
    EXPECT_TRUE(HasItem(bar, "CryptoPro keys"));
    DestroyMenu(bar);
}

TEST_F(KorrinCommands, NothingLoadsWhileDisconnected)
{
    TestMivo plugin;
    // Asked before StartOffline, so each command is refused whatever the rights are. Afterwards
    // 40009 can be loaded, while 40062 depends on the role as well.
    for (unsigned id : {40009u, 40062u, 40082u})
        EXPECT_EQ(plugin.CanLoadMenuItem(id), 0) << id;
    plugin.StartOffline();
    EXPECT_EQ(plugin.CanLoadMenuItem(40009), 1);
    EXPECT_EQ(plugin.CanLoadMenuItem(40062), MyRolePerms::Instance().IsTarvel() ? 1 : 0);
    // The role is read from an object shared by the whole program, so the expectation follows it
    // instead of assuming one.
    if (!MyRolePerms::Instance().IsTarvel())
    {
        EXPECT_EQ(plugin.GetSettingsMenu(), nullptr) << "the settings menu is the program administrators'";
    }
}

TEST_F(KorrinCommands, PendingReportRefusesASecondOne)
{
    TestMivo plugin;
    plugin.StartOffline();
    struct Case
    {
        int pendingKind;
        int command;
        bool refused;
    };
    // Refusal does not depend on the same kind alone: 40042 makes a report of kind 8 and is also
    // refused while kind 10 is pending. Kind 2 does not hold up 40041, which makes kind 7, nor
    // does kind 7 hold up 40022, which makes kind 1.
    const Case cases[] = {{2, 40029, true},  {7, 40041, true},  {8, 40042, true},
                          {10, 40042, true}, {2, 40041, false}, {7, 40022, false}};
    // A report that is not refused would ask for its parameters in a
    // dialog: here it is one that cannot be made, so nothing starts.
    std::map<int, korrin::ReportCreator> builtIn;
    for (int command : {40041, 40022})
    {
        // The creators are registered for the whole program. The built-in ones are kept here and
        // put back after the loop, or later tests would get no report from these commands.
        builtIn[command] = korrin::FindReportCreator(command);
        korrin::RegisterReportCreator(command, [](CPluginMivo&, int) -> CReportInterface* { return nullptr; });
    }
    for (const Case& c : cases)
    {
        auto* report = new PendingReport(plugin.GetPluginGlobalInfo(), c.pendingKind);
        plugin.ReportAdd(report);
        EXPECT_TRUE(plugin.IsReportPending(c.pendingKind));
        if (c.refused)
            win32ui::testing::ExpectMessageBox(
                IDOK, "Error", "Report generation is already pending. Wait until operation is finished.");
        EXPECT_EQ(plugin.OnPluginMenuCommand(nullptr, c.command), 0);
        // The command returns 0 whether it is refused or not, so the message tells the two apart:
        // an expected answer still waiting here would mean that no box was shown.
        EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u) << c.command;
        // Taken out of the list, the report is gone.
        plugin.ReportRemove(report);
    }
    for (const auto& [command, creator] : builtIn)
        korrin::RegisterReportCreator(command, creator);
}

TEST_F(KorrinCommands, SwitchTable)
{
    TestMivo plugin;
    plugin.StartOffline();
    // Static, so that the creator below can write to it without a capture. It starts at 0 and
    // afterwards holds the command the creator was called with.
    static int created = 0;
    const korrin::CatalogCreator builtIn = korrin::FindCatalogCreator(40004);
    ASSERT_NE(builtIn, nullptr) << "the menu's markets open the markets catalog";
    korrin::RegisterCatalogCreator(40004,
                                   [](CPluginMivo&, int command) -> CCatalog*
                                   {
                                       created = command;
                                       return nullptr;
                                   });
    // The catalog commands return 0 even when no catalog comes of them, while the commands further
    // down that open none return 1.
    EXPECT_EQ(plugin.OnPluginMenuCommand(nullptr, 40004), 0) << "a catalog that could not be made shows nothing";
    EXPECT_EQ(created, 40004);
    // Every catalog command has its catalog: one is taken away for a while.
    const korrin::CatalogCreator keys = korrin::FindCatalogCreator(40205);
    ASSERT_NE(keys, nullptr);
    korrin::RegisterCatalogCreator(40205, nullptr);
    EXPECT_EQ(plugin.OnPluginMenuCommand(nullptr, 40205), 0) << "an unregistered catalog is a null catalog";
    korrin::RegisterCatalogCreator(40205, keys);
    EXPECT_EQ(plugin.OnPluginMenuCommand(nullptr, 50100), 1) << "Update reaches the switch and does nothing";
    EXPECT_EQ(plugin.OnPluginMenuCommand(nullptr, 50095), 1) << "no focused catalog window: nothing to forward";
    EXPECT_EQ(plugin.OnPluginMenuCommand(nullptr, 99999), 1);
    // Put back because the table of creators is shared with the tests that follow, which open the
    // same command.
    korrin::RegisterCatalogCreator(40004, builtIn);
}

// The menu's catalogs, each of its own type.
TEST_F(KorrinCommands, MenuCommandsMakeTheirCatalogs)
{
    TestMivo plugin;
    plugin.StartOffline();
    // Each pair is a menu command and the type its catalog must report. The types all differ, so a
    // command wired to another row's creator would show.
    const std::pair<int, int> rows[] = {{3920, 35}, {4200, 73}, {40064, 34}, {40082, 56}, {40089, 65},
                                        {40005, 1},  {4120, 70}, {4060, 71}};
    for (const auto& [command, type] : rows)
    {
        const korrin::CatalogCreator creator = korrin::FindCatalogCreator(command);
        ASSERT_NE(creator, nullptr) << command;
        std::unique_ptr<CCatalog> made(creator(plugin, command));
        ASSERT_NE(made, nullptr) << command;
        EXPECT_EQ(made->GetCatalogReqInfo()->GetCatalogType(), type) << command;
        // Creating a catalog may list it with the plug-in, and the unique_ptr deletes it at the
        // end of this round, so it is taken off the list first.
        plugin.RemoveCatalog(made.get());
    }
}

// The plain tables open from their rows: the menu command (none for the
// persons, whom the client program asks for) and a saved window's type make
// the catalog over the row's table and type.
TEST_F(KorrinCommands, PlainTablesOpenFromTheirRows)
{
    TestMivo plugin;
    plugin.StartOffline();
    struct Row
    {
        int command;
        int type;
        const char* table;
    };
    const Row rows[] = {
        {40004, 2, "MARKETS"},
        {40007, 3, "NEWS"},
        {40003, 4, "MIVO.ORGANIZATIONS"},
        {0, 5, "PERSONS"},
        {40024, 7, "ORG_CONN_RESTRICTIONS"},
        {40025, 8, "VENDLE_CONN_RESTRICTIONS"},
        {4200, 73, "SECURITY_TAGS"},
    };
    for (const Row& row : rows)
    {
        std::vector<std::unique_ptr<CCatalog>> made;
        // Command 0 marks a row without a menu command; such a table is tested through its saved
        // window type alone.
        if (row.command != 0)
        {
            const korrin::CatalogCreator fromMenu = korrin::FindCatalogCreator(row.command);
            ASSERT_NE(fromMenu, nullptr) << row.command;
            made.emplace_back(fromMenu(plugin, row.command));
        }
        const korrin::SavedCatalogCreator saved = korrin::FindSavedCatalogCreator(row.type);
        ASSERT_NE(saved, nullptr) << row.type;
        _SHOW_CATALOG_PARAMS params;
        // The second way to the same catalog. Both results go through the same checks below, so
        // the menu and a restored window cannot drift apart in type or table.
        made.emplace_back(saved(plugin, row.type, params));
        for (const auto& catalog : made)
        {
            ASSERT_NE(catalog, nullptr) << row.table;
            EXPECT_EQ(catalog->GetCatalogReqInfo()->GetCatalogType(), row.type) << row.table;
            EXPECT_EQ(catalog->GetCatalogReqInfo()->GetTableName(), row.table);
            // Off the list before the vector deletes it at the end of the round.
            plugin.RemoveCatalog(catalog.get());
        }
    }
}

// Each report command makes the report of its kind, whose parameters are
// kept for the next run of that kind.
TEST_F(KorrinCommands, ReportCommandsMakeTheirKinds)
{
    TestMivo plugin;
    plugin.StartOffline();
    const std::pair<int, int> rows[] = {{40022, 1}, {40029, 2}, {40039, 3}, {40038, 4},  {40044, 5}, {40040, 6},
                                        {40041, 7}, {40042, 8}, {40043, 9}, {40079, 12}, {40207, 15}};
    for (const auto& [command, kind] : rows)
    {
        const korrin::ReportCreator creator = korrin::FindReportCreator(command);
        ASSERT_NE(creator, nullptr) << command;
        std::unique_ptr<CReportInterface> first(creator(plugin, command));
        ASSERT_NE(first, nullptr) << command;
        EXPECT_EQ(first->m_info.m_reportType, kind) << command;
        // The holder exists once the first report has been made. It belongs to the plug-in and not
        // to the report, which is how parameters can carry over to the next run.
        CZntReportData* kept = plugin.FindReportData(kind);
        ASSERT_NE(kept, nullptr) << command;
        std::unique_ptr<CReportInterface> second(creator(plugin, command));
        // The pointers are compared, so a second report that replaced the holder with an equal one
        // would fail here too.
        EXPECT_EQ(plugin.FindReportData(kind), kept) << command << ": one holder per kind";
    }
}

TEST_F(KorrinCommands, ProgramAsksForTheEditorMenuId)
{
    TestMivo plugin;
    plugin.StartOffline();
    HMENU bar = MergedMenu(plugin);
    // Looked up after the merge, in the program's numbering and not the plug-in's. The program's
    // command 3124 must then be answered with this same number.
    const int editor = plugin.FindAppMenuIdByPluginMenuId(40066);
    EXPECT_GT(editor, 0);
    EXPECT_EQ(plugin.OnCommand(nullptr, 3124, nullptr, 0), editor);
    DestroyMenu(bar);
}

namespace
{
// Kept in a function so that the refresher below reaches it without a capture. It lasts for the
// whole program, so the test clears it before use.
std::vector<std::set<int>>& RolesCatalogSaw()
{
    static std::vector<std::set<int>> saw;
    return saw;
}
} // namespace

TEST_F(KorrinCommands, ServicesForOtherPlugins)
{
    korrin_test::DropStaleFindDialog();
    TestMivo plugin;
    plugin.StartOffline();
    RolesCatalogSaw().clear();
    CPluginMivo::SetRolesCatalogRefresher([](CPluginMivo&, const std::set<int>& modules)
                                          { RolesCatalogSaw().push_back(modules); });

    int module = 42;
    // The calling convention of all these requests: data points to the caller's record, and its
    // address is passed on. The same record serves for input and for the answer.
    void* data = &module;
    EXPECT_EQ(plugin.GetInternalData(korrin::NEIGHBOUR_REGISTER_MODULE, &data), 1);
    const int first[] = {1, 2};
    const int second[] = {3};
    // The record carries a group, a number of modules and a pointer to them. The number must agree
    // with the array, and the array must live until the call returns.
    korrin::ModuleGroupRecord group{5, 2, first};
    data = &group;
    EXPECT_EQ(plugin.GetInternalData(korrin::NEIGHBOUR_MODULE_GROUP, &data), 1);
    // The same group 5 with other modules: the call is answered with 1 as before, but the set {1,
    // 2} stays and 3 is not added.
    group = {5, 1, second};
    EXPECT_EQ(plugin.GetInternalData(korrin::NEIGHBOUR_MODULE_GROUP, &data), 1);
    EXPECT_EQ(plugin.GetModuleGroupsMap().at(5), (std::set<int>{1, 2})) << "the first set of a group stays";
    EXPECT_EQ(plugin.RegisteredModules(), std::set<int>{42});

    korrin::FirmCodesRecord firms;
    firms.codes = {"stale"};
    data = &firms;
    // The answer is 0, yet the record has been worked on: the delimiter is set and the stale code
    // is gone, so a caller cannot count on its old content after a 0.
    EXPECT_EQ(plugin.GetInternalData(korrin::NEIGHBOUR_FIRM_CODES, &data), 0);
    EXPECT_EQ(firms.delimiter, '/');
    EXPECT_TRUE(firms.codes.empty());

    // The lists of the shared catalogs, and users by identifier.
    std::vector<CInfoSecClass> classes(1);
    data = &classes;
    EXPECT_EQ(plugin.GetInternalData(korrin::NEIGHBOUR_CLASS_LIST, &data), 1);
    EXPECT_TRUE(classes.empty()) << "nothing loaded offline: the stale entry goes";
    std::vector<CInfoMarket> markets(1);
    data = &markets;
    EXPECT_EQ(plugin.GetInternalData(korrin::NEIGHBOUR_MARKET_LIST, &data), 1);
    EXPECT_TRUE(markets.empty());
    Mivo::CInfoUser known;
    known.UserId = 77;
    std::snprintf(known.Login, sizeof known.Login, "%s", "ops");
    CCatalogMivoUsers* users = plugin.GetUsersCatalog(1);
    ASSERT_NE(users, nullptr);
    // Put straight into the catalog's store, because without a connection no user could be loaded.
    // The search below can then find 77 and must miss 78.
    ASSERT_TRUE(users->Store().Put(77, -1, known));
    Mivo::CInfoUser asked;
    asked.UserId = 77;
    data = &asked;
    EXPECT_EQ(plugin.GetInternalData(korrin::NEIGHBOUR_FIND_USER, &data), 1);
    EXPECT_EQ(std::string(asked.Login), "ops");
    Mivo::CInfoUser unknown;
    unknown.UserId = 78;
    std::snprintf(unknown.Login, sizeof unknown.Login, "%s", "kept");
    data = &unknown;
    EXPECT_EQ(plugin.GetInternalData(korrin::NEIGHBOUR_FIND_USER, &data), 1) << "answered also when not found";
    EXPECT_EQ(std::string(unknown.Login), "kept");
    // The users picker given up hands back nothing.
    Mivo::CInfoUser picked;
    picked.UserId = 77;
    std::snprintf(picked.Login, sizeof picked.Login, "%s", "before");
    data = &picked;
    // The picker is modal, so the call returns once the scripted click on Cancel has closed it.
    // The answer 0 and the login "before" show that the caller's record was not touched.
    const INT_PTR pickedAnswer = win32ui::testing::RunModal(
        [&] { return static_cast<INT_PTR>(plugin.GetInternalData(korrin::NEIGHBOUR_PICK_USER, &data)); },
        {win32ui::testing::ClickControl(IDCANCEL)});
    EXPECT_EQ(pickedAnswer, 0);
    EXPECT_EQ(std::string(picked.Login), "before");

    // This request throws, unlike the two numbers below, which are merely answered with 0.
    EXPECT_THROW(plugin.GetInternalData(korrin::NEIGHBOUR_USER_LIST, &data), std::runtime_error);
    EXPECT_EQ(plugin.GetInternalData(8, &data), 0);
    EXPECT_EQ(plugin.GetInternalData(12, &data), 0);
    // Two different nulls: first a valid address that holds a null record, then no address at all.
    // Both are refused with 0 and without an exception.
    void* none = nullptr;
    EXPECT_EQ(plugin.GetInternalData(korrin::NEIGHBOUR_REGISTER_MODULE, &none), 0);
    EXPECT_EQ(plugin.GetInternalData(korrin::NEIGHBOUR_REGISTER_MODULE, nullptr), 0);

    // A disconnect drops the registered modules and the groups, so other plug-ins have to register
    // again after it.
    plugin.OnDisconnect();
    EXPECT_TRUE(plugin.RegisteredModules().empty());
    EXPECT_TRUE(plugin.GetModuleGroupsMap().empty());
    ASSERT_FALSE(RolesCatalogSaw().empty());
    EXPECT_TRUE(RolesCatalogSaw().back().empty()) << "a disconnect hands the roles catalogs the empty set";
    // The refresher is static and serves every plug-in object, so it is taken away before other
    // tests disconnect theirs.
    CPluginMivo::SetRolesCatalogRefresher(nullptr);
}
