// The server management panel against the real server: srvpanels_server_test.sh
// starts hestor with two access servers (8001, 8002), an administrator of
// all servers (8003) and a candidate who holds trading rights (8004), and
// runs this with SRVPANELS_SERVER_PHASE set; elsewhere it is skipped. The
// user picker is the one part replaced: it answers the user the test names.
// What the panel saved is read back from the server through a second
// catalog; the script checks the tables in PostgreSQL afterwards.
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/PanelServerSupport.h"

#include "common/UserFilterParams.h"
#include "common/catalogs/CatalogVENDLE.h"
#include "vendles/DlgVENDLE.h"
#include "vendles/tests/PanelVendleSupport.h"

#include "plugin/PluginMivo.h"
#include "ServerTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <rowvane.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

using namespace korrin_test;
using server_test::Env;
using win32ui::testing::ExpectMessageBox;

namespace
{
// The start as the server program makes it; once it stands, the panels'
// templates and texts come from the test program, which holds them.
constexpr int SERVER_A = 8001;
constexpr int SERVER_B = 8002;
constexpr int ALL_SERVERS_ADMIN = 8003;
constexpr int TRADER = 8004;

// The real server's checks; the picker answers the next user queued and
// records the filters it was opened with.
class PickerOnly : public CDlgVENDLE::Services
{
public:
    int PickUser(HWND, const korrin::UserFilterParams& filter) override
    {
        filters.push_back(filter);
        if (next.empty())
            return -1;
        const int chosen = next.front();
        next.erase(next.begin());
        return chosen;
    }

    std::vector<int> next;
    std::vector<korrin::UserFilterParams> filters;
};

class SrvPanelsVendleServer : public PanelServerTest
{
protected:
    void SetUp() override
    {
        if (!Started("SRVPANELS_SERVER_PHASE", "srvpanels_server_test.sh"))
            return;
        catalog = new PanelVendle(plugin.GetPluginGlobalInfo());
        plugin.AddCatalog(catalog);
        ASSERT_TRUE(template_test::ShowInHost(*catalog, host));
        ASSERT_TRUE(Query(*catalog));
        panel = catalog->Panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->GetHwnd(), nullptr);
        panel->SetServices(&services);
        win32ui::ClearMessageBoxLog();
    }

    void TearDown() override
    {
        if (panel)
            panel->SetServices(nullptr);
        for (CCatalog* each : {static_cast<CCatalog*>(catalog), static_cast<CCatalog*>(reader)})
            if (each)
            {
                plugin.RemoveCatalog(each);
                delete each;
            }
        PanelServerTest::TearDown();
    }

    // The catalog's records read from the server, waiting for the reply.
    bool Query(CCatalogVENDLE& each)
    {
        return plugin.GetPluginGlobalInfo()->QueryCatalog(each.GetCatalogReqInfo(), true, nullptr, 1);
    }
    HWND Item(int id) { return GetDlgItem(panel->GetHwnd(), id); }
    bool Enabled(int id) { return IsWindowEnabled(Item(id)) != FALSE; }
    bool Checked(int id) { return IsDlgButtonChecked(panel->GetHwnd(), id) == BST_CHECKED; }
    void Click(int id)
    {
        SendMessageA(panel->GetHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
        win32ui::testing::PumpMessages();
    }
    // A radio button or check box clicked as a person does: it changes
    // first, then tells the panel.
    void Tick(int id, bool on)
    {
        CheckDlgButton(panel->GetHwnd(), id, on ? BST_CHECKED : BST_UNCHECKED);
        Click(id);
    }
    void ChooseMode(bool all)
    {
        CheckRadioButton(panel->GetHwnd(), CDlgVENDLE::IDC_ALL_SERVERS, CDlgVENDLE::IDC_LISTED_SERVERS,
                         all ? CDlgVENDLE::IDC_ALL_SERVERS : CDlgVENDLE::IDC_LISTED_SERVERS);
        Click(all ? CDlgVENDLE::IDC_ALL_SERVERS : CDlgVENDLE::IDC_LISTED_SERVERS);
    }
    // The list's data rows: "<id cell>|<server cell>|<view>|<admin>|<business>".
    std::vector<std::string> Rows()
    {
        HWND list = panel->ServerList();
        std::vector<std::string> rows;
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        {
            std::string line;
            for (int column = 0; column < 5; ++column)
            {
                char cell[128] = {};
                GetCellText(list, row, column, cell, sizeof cell);
                line += (column > 0 ? "|" : "") + std::string(cell);
            }
            rows.push_back(line);
        }
        return rows;
    }
    // The administrator's record as the server holds it now (null: none).
    const Mivo::CInfoVendle* Stored(int administrator)
    {
        if (reader == nullptr)
        {
            reader = new CCatalogVENDLE(plugin.GetPluginGlobalInfo(), false);
            plugin.AddCatalog(reader);
        }
        EXPECT_TRUE(Query(*reader));
        return reader->FindById(administrator);
    }
    // The catalog's stored record, shown as selecting its row does.
    void ShowStored(int administrator)
    {
        // The panel lets go of the catalog's record before the catalog
        // reads its records anew.
        ASSERT_TRUE(panel->SetInfo(nullptr, false));
        ASSERT_TRUE(Query(*catalog));
        const Mivo::CInfoVendle* record = catalog->FindById(administrator);
        ASSERT_NE(record, nullptr) << administrator;
        ASSERT_TRUE(panel->SetInfo(record, false));
    }
    void ShowNew()
    {
        fresh = Mivo::CInfoVendle(CDlgVENDLE::NO_ADMINISTRATOR);
        ASSERT_TRUE(panel->SetInfo(&fresh, false));
    }

    PanelVendle* catalog = nullptr;
    CCatalogVENDLE* reader = nullptr;
    CDlgVENDLE* panel = nullptr;
    PickerOnly services;
    Mivo::CInfoVendle fresh{CDlgVENDLE::NO_ADMINISTRATOR};
};
} // namespace

TEST_F(SrvPanelsVendleServer, Editing)
{
    if (phase != "edit")
        GTEST_SKIP() << "phase " << phase;
    // All servers: one row "All" with its rights, Add disabled.
    ShowStored(ALL_SERVERS_ADMIN);
    EXPECT_TRUE(Checked(CDlgVENDLE::IDC_ALL_SERVERS));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"All|All|Yes|No|Yes"}));
    EXPECT_FALSE(Enabled(CDlgVENDLE::IDC_ADD));
    EXPECT_TRUE(Checked(CDlgVENDLE::IDC_VIEW));
    EXPECT_FALSE(Checked(CDlgVENDLE::IDC_ADMINISTRATION));
    EXPECT_TRUE(Enabled(CDlgVENDLE::IDC_ALL_PERMISSIONS));

    // Listed servers: the entry 0 is hidden; two servers picked, the picker
    // offered access servers only, the second gets every right.
    ChooseMode(false);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(Enabled(CDlgVENDLE::IDC_ADD));
    services.next = {SERVER_A, SERVER_B};
    Click(CDlgVENDLE::IDC_ADD);
    Tick(CDlgVENDLE::IDC_VIEW, true);
    Click(CDlgVENDLE::IDC_ADD);
    ASSERT_EQ(services.filters.size(), 2u);
    EXPECT_EQ(services.filters[0].rights[2], korrin::CRITERION_TRUE);
    EXPECT_EQ(services.filters[1].userIds, (std::vector<int>{0, SERVER_A}));
    EXPECT_EQ(panel->SelectedServer(), SERVER_B);
    Click(CDlgVENDLE::IDC_ALL_PERMISSIONS);
    EXPECT_EQ(panel->WorkingCopy().Servers.at(SERVER_B).Perms, 7);
    EXPECT_TRUE(Checked(CDlgVENDLE::IDC_BUSINESS));
    // Adding a listed server again changes nothing.
    services.next = {SERVER_A};
    Click(CDlgVENDLE::IDC_ADD);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[0], std::to_string(SERVER_A) + "|Server A|Yes|No|No");
    EXPECT_EQ(Rows()[1], std::to_string(SERVER_B) + "|Server B|Yes|Yes|Yes");

    Click(korrin::edit::IDC_SAVE);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << win32ui::MessageBoxLog()[0].text;
    // "No permissions" clears the selected server's rights (a record as
    // the save left it; the script reads the table itself).
    Mivo::CInfoVendle saved = *catalog->FindById(ALL_SERVERS_ADMIN);
    saved.Servers.clear();
    saved.Servers[SERVER_A] = Mivo::CInfoVendleServer(SERVER_A);
    saved.Servers[SERVER_A].Perms = 1;
    saved.Servers[SERVER_B] = Mivo::CInfoVendleServer(SERVER_B);
    saved.Servers[SERVER_B].Perms = 7;
    ASSERT_TRUE(panel->SetInfo(&saved, false));
    EXPECT_TRUE(Checked(CDlgVENDLE::IDC_LISTED_SERVERS));
    ASSERT_EQ(panel->SelectedServer(), SERVER_A);
    Click(CDlgVENDLE::IDC_NO_PERMISSIONS);
    EXPECT_EQ(panel->WorkingCopy().Servers.at(SERVER_A).Perms, 0);
    EXPECT_FALSE(Checked(CDlgVENDLE::IDC_VIEW));
    // Removing selects the row that stays.
    Click(CDlgVENDLE::IDC_REMOVE);
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(panel->WorkingCopy().Servers.count(SERVER_A), 0u);
}

TEST_F(SrvPanelsVendleServer, NewAdministrators)
{
    if (phase != "edit")
        GTEST_SKIP() << "phase " << phase;
    // Nobody chosen: 50148 on "Administrator", nothing sent.
    ShowNew();
    EXPECT_TRUE(Enabled(CDlgVENDLE::IDC_PICK_ADMIN));
    ExpectMessageBox(IDOK, "Error");
    Click(korrin::edit::IDC_SAVE);
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].text,
              "Value of field \"Administrator\" is not defined or equal space symbol(s).");
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(GetFocus(), Item(CDlgVENDLE::IDC_PICK_ADMIN));

    // The trader picked: the picker offered no access servers and left the
    // present administrators out; the pick shows the name and disables "...".
    services.next = {TRADER};
    Click(CDlgVENDLE::IDC_PICK_ADMIN);
    ASSERT_FALSE(services.filters.empty());
    EXPECT_EQ(services.filters.back().rights[2], korrin::CRITERION_FALSE);
    const std::vector<int>& offered = services.filters.back().userIds;
    EXPECT_NE(std::find(offered.begin(), offered.end(), ALL_SERVERS_ADMIN), offered.end());
    EXPECT_EQ(panel->WorkingCopy().AdminId, TRADER);
    EXPECT_EQ(korrin::edit::WindowText(Item(CDlgVENDLE::IDC_ADMIN_NAME)), "Trader T");
    EXPECT_FALSE(Enabled(CDlgVENDLE::IDC_PICK_ADMIN));
    ChooseMode(true);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"All|All|No|No|No"}));
    Click(CDlgVENDLE::IDC_ALL_PERMISSIONS);

    // Cancel and No (a new record has no stored one to fall back on) send
    // nothing and keep the panel on the record.
    for (int answer : {IDCANCEL, IDNO})
    {
        win32ui::ClearMessageBoxLog();
        ExpectMessageBox(answer, "Attention!", "Trading permissions of this user will be removed. Save changes?");
        Click(korrin::edit::IDC_SAVE);
        ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u) << answer;
        EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
        EXPECT_EQ(Stored(TRADER), nullptr) << answer;
        EXPECT_EQ(panel->WorkingCopy().AdminId, TRADER);
    }

    // Yes: the server removes the trading rights, then the record is stored.
    win32ui::ClearMessageBoxLog();
    ExpectMessageBox(IDYES, "Attention!");
    Click(korrin::edit::IDC_SAVE);
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u) << win32ui::MessageBoxLog().back().text;
    EXPECT_EQ(services.CheckTradeRights(TRADER), 0);
}
