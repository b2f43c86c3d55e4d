// Menus and their id pairs, the bookmark prefix and unique titles, command
// rights, the reorder of catalog data, windows and the delete box.
#include "PluginTestSupport.h"

#include "velcore/plugin/DeleteBox.h"
#include "velcore/rights/MyRolePerms.h"

#include <afxstr.h>

#include <win32ui/Presenter.h>
#include <win32ui/SystemState.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace plugin_test;
using win32ui::testing::ExpectMessageBox;

namespace
{
// The first id has popups with commands; the other two both lead to the title of question marks.
constexpr int TEST_MENU = 61000;
constexpr int EMPTY_MENU = 61001;
constexpr int NO_MENU = 61999;

class PluginMenus : public PluginModelTest
{
protected:
    // Brings a plug-in to the state most tests need. Init gets null for the names, so there is no
    // view name and titles fall back to the menu's first item, "Point". The connection state is
    // set after Init and before a menu is built, because the merge depends on it.
    static void Start(TestPlugin& plugin, bool connected = true)
    {
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = RecordingProgram();
        _MODULE module;
        plugin.Init(&out, &program, &module, nullptr, true);
        plugin.SetConnected(connected);
    }

    // Reads the items by position, since separators and popups have no command id to look them up
    // by. A separator is given as "-", so one comparison covers both order and kind.
    static std::vector<std::string> Texts(HMENU menu)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
        {
            char text[64] = {};
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            texts.push_back((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) ? "-" : text);
        }
        return texts;
    }
};

TEST_F(PluginMenus, TheMenuIsMergedWithProgramIds)
{
    TestPlugin plugin(TEST_MENU);
    Start(plugin);
    // Must come before CreateMenu: the merge grays the item as it adds it, seen below at position
    // 2.
    plugin.Disabled().insert(61012);
    HMENU program = CreateMenu();
    char title[32] = {};
    EXPECT_EQ(plugin.CreateMenu(program, title, sizeof title), 1);

    EXPECT_STREQ(title, "&Point") << "no view name: the first item's text";
    // The popups' items, the nested popup kept.
    ASSERT_EQ(Texts(program), (std::vector<std::string>{"&Firms", "-", "&Markets", "&More", "&Users"}));
    // Program ids run from 1000 in menu order, one for each command: 61011 to 61014 become 1000 to
    // 1003. The separator and the popup use up no number.
    EXPECT_EQ(plugin.FindAppMenuIdByPluginMenuId(61011), 1000);
    EXPECT_EQ(plugin.FindAppMenuIdByPluginMenuId(61012), 1001);
    EXPECT_EQ(plugin.FindAppMenuIdByPluginMenuId(61013), 1002);
    EXPECT_EQ(plugin.FindPluginMenuIdByAppMenuId(1003), 61014);
    // -1 marks an id that the plug-in never mapped.
    EXPECT_EQ(plugin.FindPluginMenuIdByAppMenuId(5), -1);
    EXPECT_EQ(GetMenuItemID(program, 0), 1000u);
    EXPECT_TRUE(GetMenuState(program, 2, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(program, 0, MF_BYPOSITION) & MF_GRAYED);

    // The program heard of every command and the nested popup.
    const auto& items = ProgramLog::Instance().menuItems;
    // Four commands and one popup make five notices. The separator is not reported, which is why
    // "&More" stands at index 2 here but at position 3 in the menu.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_FALSE(items[0].popup);
    EXPECT_EQ(items[0].id, 1000);
    EXPECT_EQ(items[0].text, "&Firms");
    EXPECT_TRUE(items[2].popup);
    EXPECT_EQ(items[2].text, "&More");
    EXPECT_NE(items[3].value, 0) << "a nested item names its source popup";

    // Commands reach the plug-in by its own id; an id it did not map is a
    // neighbour's, which it leaves alone (0), so the program's other
    // plug-ins still get their commands.
    EXPECT_EQ(plugin.OnMenuCommand(nullptr, 1001), 7);
    // Disabling 61012 grays its item but does not stop the dispatch: program id 1001 still arrives
    // as 61012.
    EXPECT_EQ(plugin.lastCommand, 61012);
    plugin.lastCommand = 0;
    EXPECT_EQ(plugin.OnMenuCommand(nullptr, 4242), 0);
    EXPECT_EQ(plugin.lastCommand, 0);
    void* handle = static_cast<CPluginInterface*>(&plugin);
    // The table takes the plug-in as void*, which loses its type, so the handle is made from the
    // CPluginInterface base and not straight from the TestPlugin pointer.
    EXPECT_EQ(plugin.Table().IsCommandEnabled(handle, 1001), 0);
    EXPECT_EQ(plugin.Table().IsCommandEnabled(handle, 1000), 1);

    // The same plug-in id a second time is refused.
    EXPECT_THROW(plugin.AddMenuItemID(61011), std::runtime_error);
    // The menu was never attached to a window, so nothing else would destroy it.
    DestroyMenu(program);
}

TEST_F(PluginMenus, WhileDisconnectedOnlySeparatorsAreTaken)
{
    TestPlugin plugin(TEST_MENU);
    Start(plugin, false);
    HMENU program = CreateMenu();
    char title[32] = {};
    plugin.CreateMenu(program, title, sizeof title);
    // Commands and popups are skipped without a connection; the one separator has no such
    // condition.
    EXPECT_EQ(Texts(program), std::vector<std::string>{"-"});
    DestroyMenu(program);
}

TEST_F(PluginMenus, AnEmptyMenuGivesQuestionMarks)
{
    for (int menu : {EMPTY_MENU, NO_MENU})
    {
        TestPlugin plugin(menu);
        Start(plugin);
        char title[32] = "x";
        title[0] = '\0';
        // A null program menu is accepted: nothing is merged, but the title is still written.
        EXPECT_EQ(plugin.CreateMenu(nullptr, title, sizeof title), 1);
        EXPECT_STREQ(title, "?????") << menu;
        // Three bytes hold two marks and the terminator, so the title is cut to the buffer's size
        // and stays terminated.
        char small[3] = {};
        plugin.CreateMenu(nullptr, small, sizeof small);
        EXPECT_STREQ(small, "??");
    }
}

TEST_F(PluginMenus, TheViewNameIsTheTitleWhenThereIsOne)
{
    TestPlugin plugin(TEST_MENU);
    _CLIENT2PL_FUNC out{};
    _PL2CLIENT_FUNC program = RecordingProgram();
    _MODULE module;
    CZntPluginNameInfo names;
    names.SetEngViewName("Back office");
    names.SetRusViewName("Бэк-офис");
    names.SetInternalDBName("MIVO");
    plugin.Init(&out, &program, &module, &names, true);
    // Room for four characters and the terminator: "Back office" becomes "Back".
    char title[5] = {};
    plugin.CreateMenu(nullptr, title, sizeof title);
    EXPECT_STREQ(title, "Back");

    CString text;
    // -100, passed as unsigned, is no command id but asks for the plug-in's own name, which comes
    // back uncut because CString has no fixed size.
    EXPECT_EQ(plugin.GetTextByID(static_cast<unsigned>(-100), text), 1);
    EXPECT_STREQ(static_cast<LPCSTR>(text), "Back office");
}

TEST_F(PluginMenus, TextsOfCommandsComeFromThePluginsTable)
{
    TestPlugin plugin(TEST_MENU);
    Start(plugin);
    HMENU program = CreateMenu();
    char title[32] = {};
    // Program id 1000 exists only after the merge, so the menu has to be built before its text can
    // be asked for.
    plugin.CreateMenu(program, title, sizeof title);
    CString text;
    EXPECT_EQ(plugin.GetTextByID(1000, text), 1);
    // This is the command's description, not its menu label "&Firms".
    EXPECT_STREQ(static_cast<LPCSTR>(text), "Open the firms");
    // 999 lies just below the first mapped id, so there is no command to describe and the answer
    // is 0.
    EXPECT_EQ(plugin.GetTextByID(999, text), 0);
    DestroyMenu(program);
}

TEST_F(PluginMenus, UniqueTitlesCarryTheBookmarkPrefix)
{
    TestPlugin plugin(TEST_MENU);
    Start(plugin);
    // A positive number is appended as " #3" and 0 appends nothing. With -1 the program supplies
    // the suffix, which the log object stands in for below.
    EXPECT_EQ(plugin.MakeUniqueTitle("Firms", 3), "[Point] Firms #3");
    EXPECT_EQ(plugin.MakeUniqueTitle("Firms", 0), "[Point] Firms");
    ProgramLog::Instance().uniqueTitleSuffix = " (2)";
    EXPECT_EQ(plugin.MakeUniqueTitle("Firms", -1), "[Point] Firms (2)");
    // The log is one shared object, so the suffix would otherwise stay set for later calls.
    ProgramLog::Instance().uniqueTitleSuffix.clear();
    const std::string longTitle(300, 'x');
    // Prefix, 300 characters and " #5" are too long together; the result is cut to 127 characters.
    EXPECT_EQ(plugin.MakeUniqueTitle(longTitle, 5).size(), 127u);
}

TEST_F(PluginMenus, AOneLetterPrefixGivesTheShortForm)
{
    class OneLetter : public TestPlugin
    {
    public:
        using TestPlugin::TestPlugin;
        // The caller's buffer comes without its size, so an override has to stay short; this one
        // writes one letter and the terminator.
        void GetBookmarkTitlePart(char* dst) override { std::snprintf(dst, 64, "%s", "P"); }
    } plugin(TEST_MENU);
    Start(plugin);
    EXPECT_EQ(plugin.MakeUniqueTitle("Firms", 3), "[P] Firms #3");
}

TEST_F(PluginMenus, ModuleRightsDisableEveryCommandWithoutPerms)
{
    TestPlugin plugin(TEST_MENU);
    // Maps a command id to the right it needs. Both commands must end up disabled, as neither
    // right is granted.
    plugin.CommandRights()[61011] = 101;
    plugin.CommandRights()[61012] = 150;
    // Null perms count as having no rights and not as having no limits.
    plugin.ApplyModulePerms(true, nullptr);
    EXPECT_EQ(plugin.Disabled(), (std::set<int>{61011, 61012}));
    // The rights of a person who has logged on to nothing read nothing.
    plugin.Disabled().clear();
    // The set was emptied first, so the ids found in it now can only come from this call.
    plugin.ApplyModulePerms(true, &MyRolePerms::Instance());
    EXPECT_EQ(plugin.Disabled(), (std::set<int>{61011, 61012}));
}

// A reorder drops the pending requests but the kept ones, clears every
// catalog and asks each again; a catalog of type 20 gets its notice.
TEST_F(PluginMenus, AReorderKeepsTheLongLivedRequests)
{
    TestPlugin plugin(TEST_MENU);
    Start(plugin);
    auto* markets = new TestCatalog(plugin.GetPluginGlobalInfo(), 2, "MARKETS");
    auto* notices = new TestCatalog(plugin.GetPluginGlobalInfo(), 20, "NOTICES");
    plugin.AddCatalog(markets);
    plugin.AddCatalog(notices);
    std::vector<int> numbers;
    // 59 and 68 are the types that survive a reorder; 2 and 3 stand for ordinary requests.
    for (int type : {2, 59, 68, 3})
    {
        CRequestInfo request(type, "MIVO", "GetTable", "T", nullptr);
        plugin.RegisterAlert(&request);
        numbers.push_back(request.GetRequestID());
    }
    CRequestInfo kept(2, "MIVO", "GetTable", "T", nullptr);
    // Type 2 alone would be dropped, so it is the number, 27 below the largest int, that keeps
    // this request.
    kept.SetRequestID(2147483620);
    plugin.RegisterAlert(&kept);

    // With false the reorder covers every catalog, not just the one in the active window.
    plugin.ReorderSelectedCatalogData(false);

    std::set<int> left;
    for (const auto& [number, request] : plugin.Pending())
        left.insert(number);
    // Entries 1 and 2 are the requests of types 59 and 68; those of types 2 and 3 are gone.
    EXPECT_EQ(left, (std::set<int>{numbers[1], numbers[2], 2147483620}));
    EXPECT_EQ(markets->cleared, 1);
    EXPECT_EQ(markets->queried, 1);
    EXPECT_EQ(notices->cleared, 1);
    // A type 20 catalog is cleared like the others, but the notice with its type takes the place
    // of the query.
    EXPECT_EQ(notices->queried, 0);
    EXPECT_EQ(notices->notices, (std::vector<std::pair<int, int>>{{0, 20}}));
    EXPECT_EQ(plugin.calls["ClearGlobals"], 1);
}

// With no catalog window active the chosen type is 0: only type 0 is
// touched and nothing is shown.
TEST_F(PluginMenus, ASelectedReorderWithoutActiveWindowTouchesTypeZero)
{
    TestPlugin plugin(TEST_MENU);
    Start(plugin);
    auto* markets = new TestCatalog(plugin.GetPluginGlobalInfo(), 2, "MARKETS");
    plugin.AddCatalog(markets);
    CRequestInfo request(2, "MIVO", "GetTable", "MARKETS", nullptr);
    plugin.RegisterAlert(&request);
    // Gives the reorder something of type 0 to drop, so the test can tell a reorder of type 0 from
    // one that did nothing.
    CRequestInfo zero(0, "MIVO", "GetTable", "NONE", nullptr);
    plugin.RegisterAlert(&zero);
    plugin.ReorderSelectedCatalogData(true);
    // The request of type 2 survives although a catalog of that type exists, because the chosen
    // type is 0.
    EXPECT_NE(plugin.FindRegisteredAlert(request.GetRequestID()), nullptr);
    EXPECT_EQ(plugin.FindRegisteredAlert(zero.GetRequestID()), nullptr);
    EXPECT_EQ(markets->cleared, 0);
    EXPECT_EQ(markets->queried, 0);
    // The globals are shared by all catalogs, and a reorder of one type leaves them alone.
    EXPECT_EQ(plugin.calls["ClearGlobals"], 0);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

TEST_F(PluginMenus, ACatalogWithoutTheReadRightIsNotShown)
{
    TestPlugin plugin(TEST_MENU);
    Start(plugin);
    auto* markets = new TestCatalog(plugin.GetPluginGlobalInfo(), 2, "MARKETS");
    // Asks for a right that the test's user does not hold.
    markets->permId = 150;
    plugin.AddCatalog(markets);
    _SHOW_CATALOG_PARAMS params;
    EXPECT_FALSE(plugin.ShowCatalog(markets, &params, nullptr));
    EXPECT_FALSE(plugin.ShowCatalog(nullptr, &params, nullptr));
    EXPECT_EQ(markets->shown, 0);
    // The title is still empty, so the refusal comes before the parameters are filled in.
    EXPECT_EQ(params.title, "");
}

// Builds the bytes of a saved layout: version, title length, then the title without a terminator.
// For 105 and "[Point] Firms #4" that is 69 00 00 00, 10 00 00 00 and 16 characters, 24 bytes in
// all.
std::vector<unsigned char> SavedLayout(unsigned version, const std::string& title)
{
    std::vector<unsigned char> bytes;
    auto put = [&](unsigned value)
    {
        // Shifting writes the lowest byte first, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    put(version);
    put(static_cast<unsigned>(title.size()));
    bytes.insert(bytes.end(), title.begin(), title.end());
    return bytes;
}

TEST_F(PluginMenus, ACatalogOpensWithAUniqueTitle)
{
    TestPlugin plugin(TEST_MENU);
    Start(plugin);
    auto* firms = new TestCatalog(plugin.GetPluginGlobalInfo(), 4, "MIVO.ORGANIZATIONS");
    plugin.AddCatalog(firms);
    _SHOW_CATALOG_PARAMS params;
    // Starts at the opposite of the expected result, so the 0 below proves that the call resets it
    // when there is no saved state.
    params.restored = 1;
    EXPECT_TRUE(plugin.ShowCatalog(firms, &params, nullptr));
    EXPECT_EQ(firms->shown, 1);
    EXPECT_EQ(params.title, "[Point] Firms");
    EXPECT_EQ(params.restored, 0);
    // The first window is number 1, yet its title carries no " #1".
    EXPECT_EQ(params.windowNumber, 1);
    // With no layout to read a version from, the catalog reports 101.
    EXPECT_EQ(firms->GetVersion(), 101u);
}

// The saved layout: its version, then its title as a 32-bit length and the
// bytes; the window number comes from the saved title.
TEST_F(PluginMenus, ASavedLayoutGivesVersionAndNumber)
{
    TestPlugin plugin(TEST_MENU);
    Start(plugin);
    auto* firms = new TestCatalog(plugin.GetPluginGlobalInfo(), 4, "MIVO.ORGANIZATIONS");
    plugin.AddCatalog(firms);
    const std::vector<unsigned char> saved = SavedLayout(105, "[Point] Firms #4");
    _SHOW_CATALOG_PARAMS params;
    // The parameters hold a bare pointer into the vector, which therefore has to outlive the call.
    params.savedState = saved.data();
    params.savedStateLength = static_cast<int>(saved.size());
    EXPECT_TRUE(plugin.ShowCatalog(firms, &params, nullptr));
    // The version now comes from the layout and replaces the 101 of a window opened without one.
    EXPECT_EQ(firms->GetVersion(), 105u);
    EXPECT_EQ(params.restored, 1);
    EXPECT_EQ(params.title, "[Point] Firms #4");
    EXPECT_EQ(params.windowNumber, 4);

    // A layout cut short opens nothing.
    const std::vector<unsigned char> cut(saved.begin(), saved.begin() + 10);
    _SHOW_CATALOG_PARAMS broken;
    broken.savedState = cut.data();
    // Ten bytes are the version, the length and only two of the 16 title characters it promises.
    broken.savedStateLength = static_cast<int>(cut.size());
    EXPECT_FALSE(plugin.ShowCatalog(firms, &broken, nullptr));
    // Still 1 from the first, successful call.
    EXPECT_EQ(firms->shown, 1);
}

// A damaged layout whose title claims 768 MiB with ten bytes there opens
// nothing, and the claim is never allocated.
TEST_F(PluginMenus, ASavedLayoutClaimingAHugeTitleOpensNothingAndAllocatesLittle)
{
    TestPlugin plugin(TEST_MENU);
    Start(plugin);
    auto* firms = new TestCatalog(plugin.GetPluginGlobalInfo(), 4, "MIVO.ORGANIZATIONS");
    plugin.AddCatalog(firms);
    std::vector<unsigned char> saved = SavedLayout(105, "0123456789");
    // 768 << 20 is 0x30000000. The loop writes it over bytes 4 to 7, the title length, as 00 00 00
    // 30, while the ten title bytes stay as they are.
    const unsigned claim = 768u << 20;
    for (int i = 0; i < 4; ++i)
        saved[4 + i] = static_cast<unsigned char>(claim >> (8 * i));
    rusage before{};
    // The peak never falls, so the difference is what the call added to it. It counts touched
    // memory, which a zero-filled string of the claimed size would be.
    getrusage(RUSAGE_SELF, &before);
    _SHOW_CATALOG_PARAMS params;
    params.savedState = saved.data();
    params.savedStateLength = static_cast<int>(saved.size());
    EXPECT_FALSE(plugin.ShowCatalog(firms, &params, nullptr));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(firms->shown, 0);
    // ru_maxrss is in KiB: the peak grew by less than 64 MiB.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64L << 10);
}

// A tool window of the plug-in: a dialog that is also a tool.
class SearchTool : public CDlg, public IDlgTool
{
public:
    // The dialog id 61500 comes back below as the value reported to the program.
    explicit SearchTool(CGlobalInfo* info) : CDlg(61500, info) {}
    std::string GetTitle() override { return "Search"; }
    int GetPermId() override { return permId; }
    // Makes a plain window instead of loading a dialog template. The base class does not create
    // it, so m_modal and m_hWnd are set by hand; ShowToolDlg needs the handle to set the title and
    // to report the window.
    HWND CreateDlg(HWND parent, int) override
    {
        m_modal = 0;
        m_hWnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
        return m_hWnd;
    }
    // Keeps the values in order of arrival: 1 for a connect, 0 for a disconnect.
    void OnConnectionEvent(int connected) override { events.push_back(connected); }

    int permId = 0;
    std::vector<int> events;
};

TEST_F(PluginMenus, AToolWindowIsShownThroughTheProgram)
{
    TestPlugin plugin(TEST_MENU);
    Start(plugin);
    // Allocated with new because the plug-in takes the tool over and frees it in OnDestroy.
    auto* tool = new SearchTool(plugin.GetPluginGlobalInfo());
    _SHOW_TOOL_PARAMS params;
    params.text = "from the menu";
    EXPECT_EQ(plugin.ShowToolDlg(tool, &params), 5);
    char title[64] = {};
    GetWindowTextA(tool->GetHwnd(), title, sizeof title);
    EXPECT_STREQ(title, "[Point] Search");
    ASSERT_EQ(ProgramLog::Instance().tools.size(), 1u);
    const _PLUGIN_ITEM_PARAMS& shown = ProgramLog::Instance().tools[0];
    // SearchTool has two bases at different addresses, so the owner has to be compared as an
    // IDlgTool pointer; the CDlg address would not match.
    EXPECT_EQ(shown.owner, static_cast<void*>(static_cast<IDlgTool*>(tool)));
    EXPECT_EQ(shown.id, reinterpret_cast<std::intptr_t>(tool->GetHwnd()));
    EXPECT_EQ(shown.value, 61500);
    EXPECT_EQ(shown.text, "from the menu");
    EXPECT_FALSE(shown.popup);

    plugin.OnConnect();
    plugin.OnDisconnect();
    EXPECT_EQ(tool->events, (std::vector<int>{1, 0}));

    // Without the read right nothing is made.
    SearchTool refused(plugin.GetPluginGlobalInfo());
    refused.permId = 150;
    // This tool lives on the stack, so the refusal must also keep it off the plug-in's list:
    // OnDestroy would otherwise free it.
    EXPECT_EQ(plugin.ShowToolDlg(&refused, &params), 0);
    EXPECT_EQ(refused.GetHwnd(), nullptr);
    EXPECT_EQ(plugin.ShowToolDlg(nullptr, &params), 0);

    // Closing the plug-in destroys the tool and frees it.
    HWND window = tool->GetHwnd();
    // Frees the tool, so it must not be touched afterwards; that is why its window handle was
    // copied beforehand.
    plugin.OnDestroy();
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(PluginMenus, DialogsAndCatalogsAreKeptOnce)
{
    TestPlugin plugin(TEST_MENU);
    Start(plugin);
    auto* markets = new TestCatalog(plugin.GetPluginGlobalInfo(), 2, "MARKETS");
    plugin.AddCatalog(markets);
    // Adding the same catalog again has no effect: after a single RemoveCatalog below, none is
    // found. A null catalog is ignored as well.
    plugin.AddCatalog(markets);
    plugin.AddCatalog(nullptr);
    EXPECT_EQ(plugin.FindFirstCatalogByType(2), markets);
    EXPECT_EQ(plugin.FindFirstCatalogByType(3), nullptr);
    plugin.RemoveCatalog(markets);
    EXPECT_EQ(plugin.FindFirstCatalogByType(2), nullptr);
    plugin.AddCatalog(markets);

    // Closing the plug-in destroys its tool dialogs, not its catalogs.
    auto* dialog = new CDlg(1, plugin.GetPluginGlobalInfo());
    plugin.AddDialog(dialog, 0);
    // A dialog listed twice would be destroyed twice when the plug-in closes.
    plugin.AddDialog(dialog, 0);
    EXPECT_EQ(plugin.OnDestroy(), 0);
    EXPECT_EQ(plugin.FindFirstCatalogByType(2), markets);
}

TEST_F(PluginMenus, ControlTabIsLeftToTheProgram)
{
    TestPlugin plugin(TEST_MENU);
    win32ui::testing::ResetModel();
    MSG message{};
    message.message = WM_KEYDOWN;
    message.wParam = VK_TAB;
    // False means that the message was not consumed, so the program can still act on the key. A
    // null message gets the same answer.
    EXPECT_FALSE(plugin.DlgProcessMessage(&message));
    EXPECT_FALSE(plugin.DlgProcessMessage(nullptr));
}

// ------------------------------------------------------------ delete box

TEST_F(PluginMenus, TheDeleteBoxReadsDeleteAndCancel)
{
    std::string caption = "Firms";
    std::string text = "Delete the firm?";
    // The answer has to be set up before the box opens, as no user is there to press a button.
    ExpectMessageBox(IDOK, "Firms", "Delete the firm?");
    // The MB_OK passed in does not decide the buttons: the log below shows an OK/Cancel box with a
    // warning icon.
    EXPECT_EQ(OnDeleteMessageBox(nullptr, caption, text, MB_OK), IDOK);
    ExpectMessageBox(IDCANCEL);
    // A plain box opened right after shows whether the changed button labels were limited to the
    // delete box.
    MessageBoxA(nullptr, "later", "plain", MB_OKCANCEL);
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].buttons, (std::vector<std::string>{"Delete", "Cancel"}));
    EXPECT_EQ(log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    EXPECT_EQ(log[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_NE(log[1].buttons[0], "Delete") << "a later box keeps its standard labels";
}

TEST_F(PluginMenus, TheDeleteBoxSpeaksTheUsersLanguage)
{
    // 1049 is Russian; the box takes its button labels from the thread's locale.
    SetThreadLocale(MAKELCID(1049, SORT_DEFAULT));
    std::string caption = "Фирмы";
    std::string text = "Удалить?";
    ExpectMessageBox(IDCANCEL);
    EXPECT_EQ(OnDeleteMessageBox(nullptr, caption, text, MB_OK), IDCANCEL);
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    ASSERT_EQ(log[0].buttons.size(), 2u);
    // Checks that the label is translated and not empty, without fixing its wording.
    EXPECT_NE(log[0].buttons[0], "Delete");
    EXPECT_FALSE(log[0].buttons[0].empty());
}

// One scaling example: the window's DPI, a length at 96 DPI and the length expected from it.
struct DpiCase
{
    UINT dpi;
    unsigned length;
    unsigned scaled;
};

TEST_F(PluginMenus, LengthsScaleWithTheWindowsDpi)
{
    HWND window = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The length is multiplied by dpi / 96 and rounded down: 10 at 144 gives 15, and 7 at 120
    // gives 8.75, so 8. At 96 it stays the same, and 0 stays 0 at any DPI.
    for (const DpiCase& c : {DpiCase{144, 10, 15}, DpiCase{120, 7, 8}, DpiCase{96, 33, 33}, DpiCase{192, 0, 0}})
    {
        // The DPI changes while the same window stays open, so a value remembered from an earlier
        // round would fail.
        win32ui::SetDpi(c.dpi);
        EXPECT_EQ(GetWindowDpi(window), c.dpi);
        EXPECT_EQ(ScaleForWindowDpi(window, c.length), c.scaled) << c.dpi;
    }
    DestroyWindow(window);
}
} // namespace
