// The plug-in object without a server: its menu and the command's state,
// which alerts are its own, where table replies go, the catalog types it
// opens, its error texts and the library's exports.
#include "AuditorTestSupport.h"

#include "velcore/requests/DomainRequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include "Domain/CInfoAuditLog.h"
#include "Domain/CInfoAuditLogFilter.h"

#include <dlfcn.h>

#include <memory>

using namespace auditor_test;

namespace
{
// Both bits together, 1 | 2 = 3 in the Win32 headers. The tests mask a state with it and compare
// with GREYED or with 0, so an item carrying just one of the two bits passes neither comparison.
constexpr UINT GREYED = MF_GRAYED | MF_DISABLED;

// Adds nothing to the fixture but a name, so that these tests form a suite of their own on top of
// the shared set-up.
class AuditorPlugin : public AuditorModelTest
{
};

UINT StateOf(HMENU menu, int position)
{
    // Zeroed first, so a call that fills nothing in gives state 0, which the tests read as
    // enabled. Check that the item exists before trusting a 0.
    MENUITEMINFOA info{};
    // The size must be set before the call: Win32 uses it to tell which layout of the structure
    // the caller has. The mask below then asks for the state alone.
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
    return info.fState;
}

std::string TextOf(HMENU menu, int position)
{
    // Holds 127 characters and the closing zero. Zeroed, so an item without text gives an empty
    // string.
    char text[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// A request of the window's own, registered as QueryCatalog registers one.
int Register(TestAuditor& plugin, const void* sender, const char* table, const char* filter)
{
    // The database name is taken from the plug-in, so the request matches replies addressed to it.
    // The sender is the bare address by which a reply later finds its window. A null filter leaves
    // the key unset, which the case "no filter key" relies on.
    CDomainRequestInfo request(Maudit::CATALOG_LOG, plugin.GetDataBaseName(), "GetTable", table, sender);
    if (filter != nullptr)
        request.SetKey(Maudit::KEY_FILTER, filter);
    // The request is a local and gone on return. Callers keep only its number, put it into the
    // reply and look the registration up by it.
    plugin.RegisterAlert(&request);
    return request.GetRequestID();
}

// The rows of a count reply: one integer and nothing else. Total(4) is read back by the window as
// lastTotal 4, while Total(-5) makes the total that is turned down.
CAlert Total(int total)
{
    CAlert rows;
    rows << total;
    return rows;
}

// A log window that the factory makes and the test sees go.
int g_windowsDeleted = 0;
class CountedWindow : public CListlessCatalog<Maudit::CATALOG_LOG>
{
public:
    explicit CountedWindow(CGlobalInfo* info)
        : CListlessCatalog<Maudit::CATALOG_LOG>(info, nullptr, Maudit::CInfoAuditLogShort::TABLE_NAME, false, nullptr)
    {
    }
    // The count is the one trace a deleted window leaves. The plug-in creates and deletes it by
    // itself, so a test never has a pointer to ask.
    ~CountedWindow() override { ++g_windowsDeleted; }
    bool OnGetTableReply(const IRequestInfo*, CAlert&, int) override { return false; }
    int GetCatalogPermId() override { return Maudit::PERMISSION_LOG; }
};
} // namespace

TEST_F(AuditorPlugin, MenuIsMergedAndTheCommandFollowsTheLogRight)
{
    TestAuditor plugin;
    plugin.StartOffline();
    EXPECT_EQ(plugin.GetDataBaseName(), "MIVO");
    EXPECT_EQ(plugin.GetMenuResourceID(), 1009);

    // The items of the plug-in's popup join the program's menu, each under
    // a command number of the program's.
    HMENU program = CreatePopupMenu();
    char title[64] = {};
    EXPECT_EQ(plugin.CreateMenu(program, title, sizeof title), 1);
    EXPECT_STREQ(title, "&Audit") << "without a view name the menu's first item names the plug-in";
    ASSERT_EQ(GetMenuItemCount(program), 1);
    EXPECT_EQ(TextOf(program, 0), "Log");
    // The menu holds the program's number, not COMMAND_LOG. The two checks below take it there and
    // back: it lies at 41000 or above, and the plug-in maps it to its own command again.
    const int appId = static_cast<int>(GetMenuItemID(program, 0));
    EXPECT_GE(appId, 41000);
    EXPECT_EQ(plugin.FindPluginMenuIdByAppMenuId(appId), Maudit::COMMAND_LOG);
    // A bar is built around the popup because the update also greys the popup's own entry, and
    // that entry is an item of the menu above it: position 0 of the bar.
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(program), title);
    HMENU popup = program;

    // No rights object says the administrator may read the log here.
    ASSERT_FALSE(MyRolePerms::Instance().CanRead(Maudit::PERMISSION_LOG));
    // Starting succeeds without the right as well; the missing right shows only in the command's
    // state.
    EXPECT_EQ(plugin.PluginRun(), 1);
    EXPECT_FALSE(plugin.IsCommandEnabled(Maudit::COMMAND_LOG));
    // The menu handle travels as the event's first number. The cast needs a long as wide as a
    // pointer, as on 64-bit Linux.
    plugin.OnEventNotify(EVENT_NOTIFY_UPDATE_MENU, static_cast<long>(reinterpret_cast<std::intptr_t>(bar)), 0, 0);
    EXPECT_EQ(StateOf(popup, 0) & GREYED, GREYED);
    EXPECT_EQ(StateOf(bar, 0) & GREYED, GREYED) << "a popup whose items are all greyed is greyed";

    // A rights object of a neighbour that still lacks the right changes
    // nothing; -1 is never a command.
    void* rights = &MyRolePerms::Instance();
    // The argument is a pointer to the pointer of the rights object. The answer is 0 in each of
    // the three calls here: with an object, with a pointer to null, and with null itself.
    EXPECT_EQ(plugin.GetInternalData(Maudit::INTERNAL_RIGHTS, &rights), 0);
    EXPECT_FALSE(plugin.IsCommandEnabled(Maudit::COMMAND_LOG));
    EXPECT_FALSE(plugin.IsCommandEnabled(-1));
    void* none = nullptr;
    EXPECT_EQ(plugin.GetInternalData(Maudit::INTERNAL_RIGHTS, &none), 0);
    EXPECT_EQ(plugin.GetInternalData(Maudit::INTERNAL_RIGHTS, nullptr), 0);
    // Destroying the bar also destroys the popup attached to it, so the popup must not be
    // destroyed a second time.
    DestroyMenu(bar);
}

TEST_F(AuditorPlugin, MenuStatesCombineOverPopups)
{
    TestAuditor plugin;
    plugin.StartOffline();
    // A combined state is 0 as soon as one item is enabled and GREYED otherwise. A null menu and
    // an empty one have no enabled item, so both come out greyed.
    EXPECT_EQ(plugin.UpdateMenuStates(nullptr), GREYED);
    HMENU empty = CreatePopupMenu();
    EXPECT_EQ(plugin.UpdateMenuStates(empty), GREYED);

    HMENU program = CreateMenu();
    HMENU popup = CreatePopupMenu();
    // The title is optional: null with size 0 still merges the items.
    plugin.CreateMenu(popup, nullptr, 0);
    AppendMenuA(program, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), "&Audit");
    // Before the rights came the command is greyed.
    EXPECT_FALSE(plugin.IsCommandEnabled(Maudit::COMMAND_LOG));
    // Allowed, the popup keeps its state and the combined state is 0.
    plugin.Allow(Maudit::COMMAND_LOG);
    EXPECT_EQ(plugin.UpdateMenuStates(program), 0u);
    EXPECT_EQ(StateOf(popup, 0) & GREYED, 0u);
    EXPECT_EQ(StateOf(program, 0) & GREYED, 0u);

    // An item that is not the plug-in's is greyed beside an enabled one:
    // the popup stays enabled, the combined state is 0.
    AppendMenuA(popup, MF_STRING, 39999, "Foreign");
    EXPECT_EQ(plugin.UpdateMenuStates(program), 0u);
    EXPECT_EQ(StateOf(popup, 1) & GREYED, GREYED);
    EXPECT_EQ(StateOf(program, 0) & GREYED, 0u);

    plugin.Deny(Maudit::COMMAND_LOG);
    // Now both items are greyed, the foreign one and the denied Log, so GREYED passes from the
    // popup to its entry in the program's menu and on to the result.
    EXPECT_EQ(plugin.UpdateMenuStates(program), GREYED);
    EXPECT_EQ(StateOf(popup, 0) & GREYED, GREYED);
    EXPECT_EQ(StateOf(program, 0) & GREYED, GREYED);
    EXPECT_EQ(GetMenuItemCount(popup), 2) << "no item is removed";
    DestroyMenu(program);
    // This popup was never attached to another menu, so destroying the program's menu does not
    // reach it.
    DestroyMenu(empty);
}

TEST_F(AuditorPlugin, AlertsAreThePluginsByDatabaseNameInAnyCase)
{
    TestAuditor plugin;
    plugin.StartOffline();
    auto* window = new StandInLogWindow;
    plugin.AddCatalog(window);

    // Another database is not the plug-in's, even for a number it waits on.
    const int number = Register(plugin, window->Sender(), Maudit::CInfoAuditLogShort::TABLE_NAME,
                                Maudit::CInfoAuditLogFilter::GET_LOG_COUNT_FILTER);
    // One body serves all the replies of this test. What differs between them is the database name
    // and whether the number is still registered, so only these can explain the different answers.
    const CAlert body = TableBody(Maudit::CInfoAuditLogShort::TABLE_NAME, 1, Total(4));
    EXPECT_FALSE(Parse(plugin, Reply("MIVO_AUDIT", "GetTable", number, 0, body)));
    EXPECT_NE(plugin.FindRegisteredAlert(number), nullptr);
    EXPECT_EQ(window->counts, 0);

    // The lower-case name is accepted, and the registration is used up with it. That is why the
    // same reply under the upper-case name is refused next.
    EXPECT_TRUE(Parse(plugin, Reply("mivo", "GetTable", number, 0, body)));
    EXPECT_EQ(window->counts, 1);
    EXPECT_EQ(window->lastTotal, 4);
    EXPECT_EQ(plugin.FindRegisteredAlert(number), nullptr);

    // A number nobody waits on, and alerts that are not alerts.
    EXPECT_FALSE(Parse(plugin, Reply("MIVO", "GetTable", number, 0, body)));
    EXPECT_EQ(window->counts, 1);
    std::string garbage = "\x01\x02";
    EXPECT_FALSE(plugin.ParseAlert(garbage.data(), static_cast<int>(garbage.size()), nullptr));
    EXPECT_FALSE(plugin.ParseAlert(nullptr, 0, nullptr));
}

TEST_F(AuditorPlugin, TableRepliesGoToTheWindowThatAsked)
{
    TestAuditor plugin;
    plugin.StartOffline();
    auto* first = new StandInLogWindow;
    auto* second = new StandInLogWindow;
    plugin.AddCatalog(first);
    plugin.AddCatalog(second);
    const char* shortTable = Maudit::CInfoAuditLogShort::TABLE_NAME;
    const char* fullTable = Maudit::CInfoAuditLog::TABLE_NAME;

    struct Case
    {
        const char* what;
        StandInLogWindow* sender;
        const char* table;
        const char* filter;
        int firstCounts, firstPages, firstEvents, secondCounts, secondPages, secondEvents;
    };
    // The expected numbers are running totals, not the effect of one row. Row 1 gives the second
    // window its count, rows 2 and 3 give the first a page and an event; the last three rows
    // repeat 0, 1, 1, 1, 0, 0 because their table and filter do not match and nobody is told. A
    // row added or moved changes the numbers of the rows after it.
    const Case cases[] = {
        {"count of the second", second, shortTable, Maudit::CInfoAuditLogFilter::GET_LOG_COUNT_FILTER, 0, 0, 0, 1, 0,
         0},
        {"page of the first", first, shortTable, Maudit::CInfoAuditLogFilter::GET_LOG_PAGE_FILTER, 0, 1, 0, 1, 0, 0},
        {"event of the first", first, fullTable, Maudit::CInfoAuditLogByIdFilter::TABLE_NAME, 0, 1, 1, 1, 0, 0},
        {"no filter key", first, shortTable, nullptr, 0, 1, 1, 1, 0, 0},
        {"another filter", second, shortTable, "MAUDIT:SOMETHING", 0, 1, 1, 1, 0, 0},
        {"event without its filter", second, fullTable, Maudit::CInfoAuditLogFilter::GET_LOG_PAGE_FILTER, 0, 1, 1, 1, 0,
         0},
    };
    for (const Case& c : cases)
    {
        const int number = Register(plugin, c.sender->Sender(), c.table, c.filter);
        // True means that the alert was the plug-in's, not that a window took it: the three
        // unmatched rows expect true too.
        EXPECT_TRUE(Parse(plugin, Reply("MIVO", "GetTable", number, 0, TableBody(c.table, 1, Total(3))))) << c.what;
        EXPECT_EQ(plugin.FindRegisteredAlert(number), nullptr) << c.what << ": unregistered whoever took it";
        EXPECT_EQ(first->counts, c.firstCounts) << c.what;
        EXPECT_EQ(first->pages, c.firstPages) << c.what;
        EXPECT_EQ(first->events, c.firstEvents) << c.what;
        EXPECT_EQ(second->counts, c.secondCounts) << c.what;
        EXPECT_EQ(second->pages, c.secondPages) << c.what;
        EXPECT_EQ(second->events, c.secondEvents) << c.what;
    }
}

TEST_F(AuditorPlugin, LogQueriesCarryTheirSenderFilterAndData)
{
    TestAuditor plugin;
    plugin.StartOffline();
    auto* window = new StandInLogWindow;
    plugin.AddCatalog(window);
    Maudit::CAuditorPluginInfo* info = plugin.Info();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetPluginAuditor(), &plugin);

    Maudit::CInfoAuditLogFilter filter;
    plugin.SetConnected(false);
    EXPECT_EQ(info->QueryLogRows(window->Sender(), filter, Maudit::CInfoAuditLogFilter::GET_LOG_COUNT_FILTER), -1)
        << "nothing goes out without the connection";

    // Connected (the connection library has no server here, so the alert
    // goes nowhere): the request waits under its number.
    plugin.SetConnected(true);
    const int number = info->QueryLogRows(window->Sender(), filter, Maudit::CInfoAuditLogFilter::GET_LOG_COUNT_FILTER);
    const IRequestInfo* registered = plugin.FindRegisteredAlert(number);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->GetCatalogType(), Maudit::CATALOG_LOG);
    EXPECT_EQ(registered->GetTableName(), Maudit::CInfoAuditLogShort::TABLE_NAME);
    EXPECT_EQ(registered->GetFunction(), "GetTable");
    EXPECT_EQ(registered->GetFrom(), window->Sender());
    std::string key;
    ASSERT_TRUE(registered->GetKey(Maudit::KEY_FILTER, key));
    EXPECT_EQ(key, Maudit::CInfoAuditLogFilter::GET_LOG_COUNT_FILTER);
    // A count keeps no data with the request, even though a filter was handed in. Only the event
    // query below does.
    EXPECT_EQ(registered->GetData(), nullptr);

    const Maudit::CInfoAuditLogByIdFilter byId(Maudit::English, 5, false);
    info->QueryLogEvent(window->Sender(), byId);
    const IRequestInfo* event = plugin.NewestPending();
    ASSERT_NE(event, nullptr);
    // The count request is still waiting, so this makes sure that the newest one really is the
    // event's.
    ASSERT_NE(event, registered);
    EXPECT_EQ(event->GetCatalogType(), Maudit::CATALOG_LOG_EVENT);
    EXPECT_EQ(event->GetTableName(), Maudit::CInfoAuditLog::TABLE_NAME);
    ASSERT_TRUE(event->GetKey(Maudit::KEY_FILTER, key));
    EXPECT_EQ(key, Maudit::CInfoAuditLogByIdFilter::TABLE_NAME);
    const auto* kept = static_cast<const IDomain*>(event->GetData());
    ASSERT_NE(kept, nullptr) << "the identifier filter travels as the request's data";
    EXPECT_TRUE(kept->IsEqual(&byId));
    // The number is copied before the reply is parsed: parsing ends the registration, and the
    // pointer must not be used after that.
    const int eventNumber = event->GetRequestID();
    EXPECT_TRUE(Parse(
        plugin, Reply("MIVO", "GetTable", eventNumber, 0, TableBody(Maudit::CInfoAuditLog::TABLE_NAME, 1, CAlert()))));
    EXPECT_EQ(window->events, 1);
    EXPECT_NE(window->lastData, nullptr);
    EXPECT_EQ(window->counts, 0);
}

TEST_F(AuditorPlugin, RefusalsAndUnreadableTotalsAreShownAndTheWindowHears)
{
    TestAuditor plugin;
    plugin.StartOffline();
    auto* window = new StandInLogWindow;
    plugin.AddCatalog(window);
    const char* shortTable = Maudit::CInfoAuditLogShort::TABLE_NAME;

    int number = Register(plugin, window->Sender(), shortTable, Maudit::CInfoAuditLogFilter::GET_LOG_COUNT_FILTER);
    // The answer to the box has to be arranged before the reply is parsed, because the box comes
    // up inside that call.
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "sufficient permission to perform this operation");
    EXPECT_FALSE(
        Parse(plugin, Reply("MIVO", "GetTable", number, 1,
                            ErrorBody("GetTable", shortTable, 2, "sufficient permission to perform this operation"))));
    EXPECT_EQ(window->failures, 1);
    EXPECT_EQ(window->counts, 0);
    EXPECT_EQ(plugin.FindRegisteredAlert(number), nullptr);

    // A total the window cannot hold: shown, handled, nothing thrown on.
    number = Register(plugin, window->Sender(), shortTable, Maudit::CInfoAuditLogFilter::GET_LOG_COUNT_FILTER);
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "The total does not fit the window");
    // Unlike the refusal above, this reply reports success and only its content is unusable.
    // Parsing therefore answers true and the window's failures stay at 1.
    EXPECT_TRUE(Parse(plugin, Reply("MIVO", "GetTable", number, 0, TableBody(shortTable, 1, Total(-5)))));
    EXPECT_EQ(plugin.FindRegisteredAlert(number), nullptr);
    EXPECT_EQ(window->failures, 1);
}

TEST_F(AuditorPlugin, OnlyTheLogWindowIsOpened)
{
    TestAuditor plugin;
    plugin.StartOffline();
    _SHOW_CATALOG_PARAMS params;
    params.catalogType = Maudit::CATALOG_ACTION_DEFS;
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Unknown catalog type for loading.");
    EXPECT_EQ(plugin.LoadCatalog(&params), 0);
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].caption, "Error");
    EXPECT_EQ(log[0].text, "Unknown catalog type for loading.");
    EXPECT_NE(log[0].type & MB_ICONERROR, 0u);
    EXPECT_EQ(plugin.CountOfType(Maudit::CATALOG_ACTION_DEFS), 0);
    EXPECT_EQ(plugin.OnPluginMenuCommand(nullptr, 40003), 0);

    // Without the log window's class the command opens nothing.
    Maudit::CPluginAuditor::SetLogWindowFactory(nullptr);
    // 0 tells the caller that nothing was opened. The same command answers 1 further down, once a
    // factory is set.
    EXPECT_EQ(plugin.OnPluginMenuCommand(nullptr, Maudit::COMMAND_LOG), 0);

    // A window the base refuses to show (no right 7 here) is deleted and
    // the answer is still 1; the list options are those of the log window.
    static _SHOW_CATALOG_PARAMS* seen = nullptr;
    Maudit::CPluginAuditor::SetLogWindowFactory([](Maudit::CAuditorPluginInfo* info) -> CCatalog*
                                                { return new CountedWindow(info); });
    g_windowsDeleted = 0;
    _SHOW_CATALOG_PARAMS log361;
    log361.catalogType = Maudit::CATALOG_LOG;
    // Set to the opposite of what is expected, so that the false found later proves that loading
    // overwrote it.
    log361.filtering = true;
    seen = &log361;
    EXPECT_EQ(plugin.LoadCatalog(seen), 1);
    EXPECT_EQ(g_windowsDeleted, 1);
    EXPECT_FALSE(log361.filtering);
    EXPECT_TRUE(log361.formatting);
    EXPECT_EQ(plugin.CountOfType(Maudit::CATALOG_LOG), 0);
    EXPECT_EQ(plugin.OnPluginMenuCommand(nullptr, Maudit::COMMAND_LOG), 1);
    EXPECT_EQ(g_windowsDeleted, 2);
    // The factory belongs to the class, not to this plug-in object, so it would otherwise stay set
    // for the tests that run after this one.
    Maudit::CPluginAuditor::SetLogWindowFactory(nullptr);
}

TEST_F(AuditorPlugin, IsErrorReadsTheAuditModulesSuccess)
{
    struct Case
    {
        int success;
        const char* function;
        const char* table;
        const char* error;
        const char* databaseError;
        bool failed;
        const char* text;
    };
    // The text is the headline, a new line, the table, then the error, and the database's error
    // only if there is one: "T: e" or "T: e: d". Any success other than 0 fails, -4 as well as 1.
    // The function name is compared with case, so "commandontable" gets the headline about saving.
    const Case cases[] = {
        {0, "CommandOnTable", "AUDIT:AUDIT_LOG_SHORT", "boom", "", false, ""},
        {1, "CommandOnTable", "AUDIT:AUDIT_LOG_SHORT", "boom", "", true,
         "Error executing the command\nAUDIT:AUDIT_LOG_SHORT: boom"},
        {1, "CommandOnTable", "AUDIT:AUDIT_LOG_SHORT", "boom", "deadlock", true,
         "Error executing the command\nAUDIT:AUDIT_LOG_SHORT: boom: deadlock"},
        {-4, "GetTable", "T", "e", "", true, "Error saving changes in catalog.\nT: e"},
        {1, "commandontable", "T", "e", "d", true, "Error saving changes in catalog.\nT: e: d"},
    };
    TestAuditor plugin;
    for (const Case& c : cases)
    {
        CDomainRequestInfo request(Maudit::CATALOG_LOG, "MIVO", c.function, c.table, nullptr);
        request.SetSuccess(c.success);
        request.SetErrorDesc(c.error);
        request.SetDatabaseErrorDesc(c.databaseError);
        // Starts filled so that the successful row shows the text being cleared, not merely left
        // alone.
        std::string text = "stale";
        EXPECT_EQ(plugin.IsError(&request, text), c.failed) << c.function << " " << c.success;
        EXPECT_EQ(text, c.text) << c.function << " " << c.success;
    }
    std::string text = "stale";
    EXPECT_FALSE(plugin.IsError(nullptr, text));
    EXPECT_EQ(text, "");
}

TEST_F(AuditorPlugin, ClosingSavesTheSettingsAndCollectsTheTabs)
{
    TestAuditor plugin;
    plugin.StartOffline();
    const std::string path = plugin.GetSettingsFilePath();
    // rfind with position 0 asks whether the path begins with the test's folder, which keeps the
    // settings written here out of the user's own.
    ASSERT_EQ(path.rfind(m_folder.string(), 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - std::string("Tarvel/MAudit_2.0_settings.xml").size()),
              "Tarvel/MAudit_2.0_settings.xml");
    // A tab entry with no open window behind it, which closing has to drop, while the last filter
    // has to survive.
    plugin.Settings().tabs[4] = Maudit::CInfoAuditLogFilter();
    plugin.Settings().lastFilter.UserUid = 77;
    EXPECT_EQ(plugin.OnCloseApp(), 1);
    EXPECT_TRUE(plugin.Settings().tabs.empty()) << "only the open windows' filters are kept";
    ASSERT_TRUE(std::filesystem::exists(path));

    // A second object starts with settings of its own, so the 77 can reach it only through the
    // file. The first is still alive, which shows that OnCloseApp wrote the file and not the
    // destructor.
    TestAuditor again;
    again.StartOffline();
    EXPECT_EQ(again.PluginRun(), 1);
    EXPECT_EQ(again.Settings().lastFilter.UserUid, 77);
}

TEST_F(AuditorPlugin, LibraryExportsTheEightEntries)
{
    // RTLD_NOW resolves the library's functions at once, so a missing one fails here and not at a
    // later call. RTLD_LOCAL keeps its names out of the global scope that RTLD_DEFAULT searches
    // below.
    void* library = dlopen(AUDITOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"PLUGIN_Init", "PLUGIN_AlertRecieved", "PLUGIN_CheckDataBase", "PLUGIN_CreateMenu",
                             "PLUGIN_GetMivoOptiopnsTitle", "PLUGIN_OnCommand", "PLUGIN_OnKeyPush", "PLUGIN_SetFonts"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    // Nothing else of the plug-in leaves the library.
    EXPECT_EQ(dlsym(library, "PLUGIN_LoadCatalog"), dlsym(RTLD_DEFAULT, "PLUGIN_LoadCatalog"));
    // The mangled name of the plug-in class's constructor. It spells out namespace, class and
    // parameter, so it has to follow any change of these to keep checking the real symbol.
    EXPECT_EQ(dlsym(library, "_ZN6Maudit14CPluginAuditorC1EP11HINSTANCE__"), nullptr);
    using Forward = long (*)(void*);
    auto check = reinterpret_cast<Forward>(dlsym(library, "PLUGIN_CheckDataBase"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check(nullptr), -1) << "a null handle gets the core's fixed answer";
    // Closed last, since the function pointer above leads into the library.
    EXPECT_EQ(dlclose(library), 0);
}
