// The catalog controller and its edit dialog against the real server: run by
// catalog_server_test.sh, which starts hestor on a database of the throwaway
// cluster, gives the administrator a role over the news agencies at level
// VELCORE_CATALOG_LEVEL (1 or 3) and passes the facts in the environment;
// elsewhere skipped. The script checks afterwards that the agency saved at
// level 3 is in dbo.NEWS_AGENCY.
#include "CatalogTestSupport.h"

#include "velcore/rights/MyRolePerms.h"

#include "ServerTestSupport.h"

#include <win32ui/Input.h>
#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace catalog_test;

namespace
{
using server_test::Env;

// The agency the edit dialog saves; the script looks for it.
constexpr const char* SAVED_CODE = "TAS";
constexpr const char* SAVED_NAME = "Telegraph O'Hara";

class CatalogServer : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        if (Env("VELCORE_SERVER_PORT").empty() || Env("VELCORE_CATALOG_LEVEL").empty())
            GTEST_SKIP() << "runs under catalog_server_test.sh";
        level = std::atoi(Env("VELCORE_CATALOG_LEVEL").c_str());
        plugin_test::ProgramLog::Instance().Reset();
        CatalogLog::Instance().Reset();
        win32ui::ClearMessageBoxLog();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        ASSERT_TRUE(server_test::ConnectToServer());

        // The start-up as the program makes it: the plug-in's version is the
        // library's, beside the project's program.
        plugin.UseInstance(win32ui::ModuleOf(reinterpret_cast<const void*>(&GetUniqueRequestNumber)));
        RegisterTableClass();
        host = CreateWindowExA(0, "Static", NEWS_TITLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                               nullptr, plugin_test::TestModule(), nullptr);
        module.firstWindow = host;
        module.secondWindow = host;
        std::snprintf(module.exeName, sizeof module.exeName, "%s", "hestor");
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = CatalogProgram();
        handle = plugin.Init(&out, &program, &module, nullptr, false);
        ASSERT_NE(handle, nullptr);
        plugin.Table().EventNotify(handle, EVENT_NOTIFY_CONNECT, 0, 0, 0);
        // The edit form is a template of the test program.
        plugin.UseInstance(plugin_test::TestModule());
        MyRolePerms::Instance().RequestServer();

        catalog = new NewsCatalog(plugin.GetPluginGlobalInfo());
        plugin.AddCatalog(catalog);
        // Whatever the catalog sends goes to the server; the reply is read
        // as the program hands replies to the plug-in.
        catalog->sender = [this](NewsCatalog&, const CAlert& alert)
        {
            void* reply = nullptr;
            std::int32_t size = 0;
            ASSERT_EQ(MA_SendRecv(const_cast<CAlert&>(alert).get_data(),
                                  static_cast<std::int32_t>(const_cast<CAlert&>(alert).get_size()), &reply, &size,
                                  60000),
                      1);
            int result = 0;
            replies.push_back(plugin.ParseAlert(static_cast<char*>(reply), size, &result));
            MA_FreeRdata(reply);
        };
        _SHOW_CATALOG_PARAMS params;
        params.parent = host;
        params.title = NEWS_TITLE;
        params.filtering = true;
        params.formatting = true;
        ASSERT_TRUE(catalog->ShowWndCatalog(&params, nullptr));
        catalog->QueryCatalog(true);
    }

    void TearDown() override
    {
        if (catalog)
        {
            plugin.RemoveCatalog(catalog);
            delete catalog;
        }
        if (host)
            DestroyWindow(host);
        MA_Destroy();
        ModelTest::TearDown();
    }

    bool Enabled(int command) { return catalog->IsEnableMenuItem(command); }
    bool ControlEnabled(int id) { return IsWindowEnabled(GetDlgItem(catalog->Edit()->GetHwnd(), id)) != FALSE; }
    std::string LastTitle()
    {
        const auto& titles = CatalogLog::Instance().titles;
        return titles.empty() ? std::string() : titles.back().second;
    }
    void SelectAgency(const std::string& code)
    {
        ASSERT_NE(catalog->Find(code), nullptr) << code;
        catalog->SetSelectedObject(catalog->Find(code), 1);
        catalog->OnRowEdit(true);
    }

    int level = 0;
    _MODULE module;
    NewsPlugin plugin;
    void* handle = nullptr;
    HWND host = nullptr;
    NewsCatalog* catalog = nullptr;
    std::vector<bool> replies;
};

TEST_F(CatalogServer, TheTableReplyFillsOneRowPerAgency)
{
    const auto expected = static_cast<std::size_t>(std::atoi(Env("VELCORE_EXPECT_AGENCIES").c_str()));
    EXPECT_EQ(catalog->GetCatalogReqInfo()->GetFunction(), "GetTable");
    EXPECT_EQ(catalog->GetCatalogReqInfo()->GetTableName(), "NEWS");
    EXPECT_EQ(catalog->Rows().size(), expected);
    std::vector<std::string> shown = catalog->ShownCodes();
    EXPECT_EQ(shown.size(), expected);
    for (const char* code : {"RTR", "IFX"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), code), shown.end()) << code;
    ASSERT_NE(catalog->Find("RTR"), nullptr);
    EXPECT_EQ(catalog->Find("RTR")->m_name, "Wire service");
    EXPECT_EQ(plugin.PendingCount(), 0u);
}

TEST_F(CatalogServer, TheRightsOfTheRoleDecideMenusAndTheEditDialog)
{
    const bool edit = level >= 3;
    // Nothing selected: Add follows the insert right, Edit and Delete need a row.
    catalog->GetTable()->SetSelectedRow(-1, 1);
    EXPECT_EQ(Enabled(CATALOG_COMMAND_ADD), edit);
    EXPECT_FALSE(Enabled(CATALOG_COMMAND_EDIT));
    EXPECT_FALSE(Enabled(CATALOG_COMMAND_DELETE));
    catalog->ListVKey(VK_INSERT);
    EXPECT_EQ(catalog->adds, 0) << "Insert does nothing without a selected row";

    SelectAgency("IFX");
    EXPECT_EQ(Enabled(CATALOG_COMMAND_EDIT), edit);
    EXPECT_EQ(Enabled(CATALOG_COMMAND_DELETE), edit);
    EXPECT_EQ(ControlEnabled(IDC_CATALOG_SAVE), edit);
    EXPECT_TRUE(ControlEnabled(IDC_CATALOG_CANCEL_CHANGES));
    EXPECT_EQ(LastTitle(), edit ? "Edit (News agencies)" : "View (News agencies)");
    EXPECT_EQ(CatalogLog::Instance().titles.back().first, catalog->Edit()->GetHwnd());

    // The table window answers the host's menu question the same way.
    bool enabled = !edit;
    EXPECT_EQ(SendMessageA(catalog->GetWndTable(), 0x4CD, CATALOG_COMMAND_DELETE, reinterpret_cast<LPARAM>(&enabled)),
              1);
    EXPECT_EQ(enabled, edit);
}

TEST_F(CatalogServer, AnAgencyTypedAndSavedIsStoredAndSelected)
{
    SendMessageA(catalog->GetWndTable(), WM_COMMAND, MAKEWPARAM(CATALOG_COMMAND_ADD, 0), 0);
    ASSERT_EQ(catalog->adds, 1);
    HWND dialog = catalog->Edit()->GetHwnd();
    // Typed characters reach the focus window: each field is typed out
    // before the next one takes the focus.
    win32ui::input::Type(GetDlgItem(dialog, IDC_NEWS_CODE), SAVED_CODE);
    win32ui::testing::PumpMessages();
    win32ui::input::Type(GetDlgItem(dialog, IDC_NEWS_NAME), SAVED_NAME);
    win32ui::testing::PumpMessages();
    win32ui::input::Click(GetDlgItem(dialog, IDC_CATALOG_SAVE));
    win32ui::testing::PumpMessages();
    if (level < 3)
    {
        // Without the insert right the disabled Save takes no click.
        EXPECT_TRUE(catalog->sentFunctions.empty());
        EXPECT_EQ(LastTitle(), "View (News agencies)");
        return;
    }
    ASSERT_EQ(catalog->sentFunctions, std::vector<std::string>{"InsertIntoTable"});
    EXPECT_EQ(replies, std::vector<bool>{true});
    ASSERT_EQ(catalog->sentRows.size(), 1u);
    EXPECT_EQ(catalog->sentRows[0].m_code, SAVED_CODE);
    EXPECT_EQ(catalog->sentRows[0].m_name, SAVED_NAME);
    CInfoNews* saved = catalog->Find(SAVED_CODE);
    ASSERT_NE(saved, nullptr) << catalog->Rows().size() << " rows";
    EXPECT_EQ(saved->m_name, SAVED_NAME);
    EXPECT_EQ(catalog->SelectedCode(), SAVED_CODE);
    EXPECT_EQ(GetDefaultIndex(catalog->List(), reinterpret_cast<LONG_PTR>(catalog->EmptyRow())), -1);
    EXPECT_EQ(LastTitle(), "Edit (News agencies)");
    EXPECT_TRUE(catalog->catalogUpdates.empty());
}

TEST_F(CatalogServer, ARowChangedElsewhereFollowsTheFilterText)
{
    SetDlgItemTextA(catalog->Filters()->GetHwnd(), IDC_FILTER_TEXT, "wire");
    ASSERT_TRUE(catalog->Filters()->ApplyToCatalog(false));
    ASSERT_EQ(catalog->ShownCodes(), std::vector<std::string>{"RTR"});
    if (level < 3)
        return; // read only: no change can be made elsewhere by this administrator
    const struct
    {
        const char* name;
        std::vector<std::string> shown;
    } cases[] = {
        {"Wire of Interfax", {"RTR", "IFX"}},
        {"Interfax", {"RTR"}},
    };
    catalog->sendAsOther = true;
    for (const auto& c : cases)
    {
        CInfoNews changed = *catalog->Find("IFX");
        changed.m_name = c.name;
        catalog->GetCatalogReqInfo()->SetFunction("UpdateTable");
        catalog->SendAlert(&changed);
        EXPECT_EQ(catalog->Find("IFX")->m_name, c.name);
        std::vector<std::string> shown = catalog->ShownCodes();
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << c.name;
    }
}

TEST_F(CatalogServer, TheSavedLayoutOpensTheWindowAgain)
{
    void* data = nullptr;
    int size = 0;
    ASSERT_GT(catalog->GetCatalogData(&data, &size), 0);
    const std::string bytes(static_cast<const char*>(data), static_cast<std::size_t>(size));
    std::free(data);
    ASSERT_EQ(bytes.substr(0, 4), std::string("\x65\x00\x00\x00", 4));

    // The plug-in base reads it back (it needs the read right the role
    // gives): a restored window of the saved title, layout version 101.
    auto* restored = new NewsCatalog(plugin.GetPluginGlobalInfo());
    _SHOW_CATALOG_PARAMS params;
    params.parent = host;
    params.savedState = reinterpret_cast<const unsigned char*>(bytes.data());
    params.savedStateLength = static_cast<int>(bytes.size());
    params.lastValue = 7;
    EXPECT_EQ(plugin.AddAndShowCatalog(restored, &params, nullptr), 1);
    EXPECT_EQ(params.restored, 1);
    EXPECT_EQ(restored->GetVersion(), 101u);
    if (restored->GetWndTable())
    {
        char caption[64] = {};
        GetWindowTextA(restored->GetWndTable(), caption, sizeof caption);
        // The program may mark the title; the saved title stays in it.
        EXPECT_NE(std::string(caption).find(NEWS_TITLE), std::string::npos) << caption;
    }
    else
        ADD_FAILURE() << "no window";
    ASSERT_FALSE(CatalogLog::Instance().created.empty());
    EXPECT_EQ(CatalogLog::Instance().created.back().catalog, restored);
    EXPECT_EQ(CatalogLog::Instance().created.back().lastValue, 0) << "a restored window sends no last value";
    plugin.RemoveCatalog(restored);
    delete restored;
}

TEST_F(CatalogServer, ADisconnectionKeepsTheRowsOnlyWhenTheSettingsSaySo)
{
    ProgramSettings settings;
    const std::size_t rows = catalog->Rows().size();
    ASSERT_GT(rows, 0u);
    settings.Write("[General]\nClearTablesOnDisconnect=1\n");
    plugin.Table().EventNotify(handle, EVENT_NOTIFY_DISCONNECT, 0, 0, 0);
    EXPECT_EQ(catalog->ShownCodes().size(), rows) << "kept";
    // Back as it was, without asking the server again.
    plugin.SetConnected(true);
    catalog->Fill();
    catalog->SetDataLoaded(true);
    ASSERT_EQ(catalog->ShownCodes().size(), rows);

    settings.Write("[General]\n");
    plugin.Table().EventNotify(handle, EVENT_NOTIFY_DISCONNECT, 0, 0, 0);
    EXPECT_TRUE(catalog->ShownCodes().empty()) << "cleared without the key";
    EXPECT_FALSE(catalog->IsDataLoaded());
}

TEST_F(CatalogServer, CloseKeepsTheWindowWhileTheEditDialogRefuses)
{
    SelectAgency("IFX");
    catalog->Edit()->keepChanges = true;
    HWND table = catalog->GetWndTable();
    SendMessageA(table, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(table));
    SendMessageA(table, WM_CLOSE, 1, 0);
    EXPECT_FALSE(IsWindow(table));
    EXPECT_EQ(catalog->GetWndTable(), nullptr);
}

// The same administrator made a sub-broker in the server's sub-broker file
// (the script's last run, VELCORE_SUBBROKER=1): the server refuses a
// sub-broker every change of the news agencies, whatever his role allows.
class CatalogSubBroker : public CatalogServer
{
protected:
    void SetUp() override
    {
        if (Env("VELCORE_SUBBROKER").empty())
            GTEST_SKIP() << "runs under catalog_server_test.sh as a sub-broker";
        CatalogServer::SetUp();
    }
};

TEST_F(CatalogSubBroker, TheRefusedInsertShowsOneBoxAndLeavesNothingPending)
{
    SendMessageA(catalog->GetWndTable(), WM_COMMAND, MAKEWPARAM(CATALOG_COMMAND_ADD, 0), 0);
    ASSERT_EQ(catalog->adds, 1);
    HWND dialog = catalog->Edit()->GetHwnd();
    win32ui::input::Type(GetDlgItem(dialog, IDC_NEWS_CODE), "SBR");
    win32ui::testing::PumpMessages();
    win32ui::input::Type(GetDlgItem(dialog, IDC_NEWS_NAME), "Sub-broker wire");
    win32ui::testing::PumpMessages();
    win32ui::testing::ExpectMessageBox(IDOK, "Error");
    win32ui::input::Click(GetDlgItem(dialog, IDC_CATALOG_SAVE));
    win32ui::testing::PumpMessages();

    ASSERT_EQ(catalog->sentFunctions, std::vector<std::string>{"InsertIntoTable"});
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].caption, "Error");
    EXPECT_EQ(log[0].text, "Error #2 occured while executing request.\n"
                           "\"sufficient permission to perform this operation\"\n"
                           "Request Type: InsertIntoTable.\n"
                           "Catalog: NEWS.");
    EXPECT_EQ(plugin.PendingCount(), 0u) << "the refused request is no longer waited for";
    EXPECT_EQ(catalog->Find("SBR"), nullptr);
}

} // namespace
