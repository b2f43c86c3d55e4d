// The client-code and news-rights exports against the real server that
// exports_server_test.sh started on a seeded database: the dialog sends its
// request through the connection library, the server's replies (and its
// progress notices) come back as pushed alerts and go through the plug-in's
// ParseAlert, and the file is compared with what the script read from
// PostgreSQL. Outside the script the tests are skipped.
#include "common/catalogs/CatalogMivoUsers.h"
#include "export/DlgExportData.h"
#include "tests/ExportTestSupport.h"
#include "users/catalog/ExportUsers.h"
#include "tests/PanelServerSupport.h"

#include "tables/CatalogRows.h"

#include "rowvane.h"

#include <filesystem>
#include <set>
#include <sstream>

using korrin_test::PushedAlerts;
using win32ui::testing::ExpectMessageBox;

namespace
{
class ExportServer : public korrin_test::PanelServerTest
{
protected:
    void SetUp() override
    {
        if (!Started("EXPORTS_SERVER_PHASE", "exports_server_test.sh"))
            return;
        PushedAlerts::Install();
        PushedAlerts::Clear();
    }
    void TearDown() override
    {
        dialog.reset();
        PushedAlerts::Uninstall();
        korrin_test::PanelServerTest::TearDown();
    }

    // Clicks Save and hands every pushed alert to the plug-in until the
    // export's reply came.
    void SaveAndWait()
    {
        SendMessageA(dialog->GetHwnd(), WM_COMMAND, MAKEWPARAM(3225, BN_CLICKED), 0);
        ASSERT_TRUE(dialog->IsRunning());
        for (std::string& alert : PushedAlerts::TakeReplyOf("GetReport"))
            plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
        EXPECT_FALSE(dialog->IsRunning());
    }

    std::unique_ptr<CDlgExportData> dialog;
};

std::string Expected(const char* variable)
{
    // The script's lines, joined as the file joins them.
    std::string text = export_test::FileBytes(server_test::Env(variable));
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::string joined;
    for (char c : text)
    {
        if (c == '\n')
            joined += '\r';
        joined += c;
    }
    return joined;
}
} // namespace

TEST_F(ExportServer, ClientCodesFileIsTheServersLines)
{
    if (Stopped())
        return;
    dialog = std::make_unique<CDlgExportData>(plugin.GetPluginGlobalInfo(), CDlgExportData::KIND_CLIENT_CODES);
    ASSERT_NE(dialog->CreateDlg(host, 1), nullptr);
    // The folder is made on the way.
    const std::string path = server_test::Env("EXPORTS_OUT") + "/codes/CC.dat";
    SetDlgItemTextA(dialog->GetHwnd(), 3056, path.c_str());
    const std::string expected = Expected("EXPORTS_EXPECTED_CC");
    const std::size_t lines = std::count(expected.begin(), expected.end(), '\n') + 1;
    ExpectMessageBox(IDOK, "Attention!", "The data was saved in file (quantity=" + std::to_string(lines) + ").");
    SaveAndWait();
    EXPECT_EQ(export_test::FileBytes(path), expected);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(ExportServer, NewsRightsOfTheCheckedAgencies)
{
    if (Stopped())
        return;
    dialog = std::make_unique<CDlgExportData>(plugin.GetPluginGlobalInfo(), CDlgExportData::KIND_NEWS_RIGHTS);
    ASSERT_NE(dialog->CreateDlg(host, 1), nullptr);
    HWND window = dialog->GetHwnd();
    const std::string path = server_test::Env("EXPORTS_OUT") + "/NA.dat";
    SetDlgItemTextA(window, 3056, path.c_str());
    CheckDlgButton(window, 3228, BST_CHECKED);
    // The agencies of the server's news table, in code order: A1, B2, C3.
    HWND list = GetDlgItem(window, 3489);
    ASSERT_EQ(GetNRows(list), 4);
    const LONG_PTR checked[] = {1, 2};
    SetCheckedKeys(list, checked, 2);
    ASSERT_EQ(dialog->CheckedCodes(), (std::vector<std::string>{"A1", "B2"}));
    const std::string expected = Expected("EXPORTS_EXPECTED_NA");
    const std::size_t lines = std::count(expected.begin(), expected.end(), '\n') + 1;
    ExpectMessageBox(IDOK, "Attention!", "The data was saved in file (quantity=" + std::to_string(lines) + ").");
    SaveAndWait();
    EXPECT_EQ(export_test::FileBytes(path), expected);
}

TEST_F(ExportServer, AnAgencyWithoutRightsGivesNoData)
{
    if (Stopped())
        return;
    dialog = std::make_unique<CDlgExportData>(plugin.GetPluginGlobalInfo(), CDlgExportData::KIND_NEWS_RIGHTS);
    ASSERT_NE(dialog->CreateDlg(host, 1), nullptr);
    HWND window = dialog->GetHwnd();
    const std::string path = server_test::Env("EXPORTS_OUT") + "/empty-NA.dat";
    SetDlgItemTextA(window, 3056, path.c_str());
    CheckDlgButton(window, 3228, BST_CHECKED);
    const LONG_PTR checked[] = {3}; // C3: nobody's
    SetCheckedKeys(GetDlgItem(window, 3489), checked, 1);
    ExpectMessageBox(IDOK, "Error", "There are no any data of news agencies!");
    SaveAndWait();
    EXPECT_FALSE(export_test::FileExists(path));
}

TEST_F(ExportServer, EveryUsersPageToCsv)
{
    if (Stopped())
        return;
    // The server's options, its page size among them (the server keeps it
    // at 100 or more: the pages of 20 are the model tests').
    plugin.GetOptions();
    const unsigned pageSize = static_cast<unsigned>(plugin.GetPageSize());
    ASSERT_GE(pageSize, 1u);
    const unsigned pageCount = (95 + pageSize - 1) / pageSize;
    const unsigned lastRows = 95 - (pageCount - 1) * pageSize;
    CCatalogMivoUsers* users = plugin.GetUsersCatalog(0);
    ASSERT_NE(users, nullptr);
    _SHOW_CATALOG_PARAMS params;
    params.parent = host;
    params.title = "Users";
    ASSERT_TRUE(users->ShowWndCatalog(&params, nullptr));
    const std::string path = server_test::Env("EXPORTS_OUT") + "/users.csv";
    {
        ExportUsers dialog(plugin.GetPluginGlobalInfo(), users);
        win32ui::testing::RunModal([&] { return dialog.DoModal(host); },
                                   {[&](HWND modal)
                                    {
                                        // No filter applied: the server counts every user.
                                        EXPECT_EQ(dialog.GetTotalUsers(), 95u);
                                        char pages[64] = {};
                                        GetDlgItemTextA(modal, 4041, pages, sizeof pages);
                                        EXPECT_EQ(std::string(pages), "Total pages: " + std::to_string(pageCount));
                                        CheckRadioButton(modal, 4033, 4035, 4035);
                                        SendMessageA(modal, WM_COMMAND, MAKEWPARAM(4035, BN_CLICKED), 0);
                                        SetDlgItemTextA(modal, 4010, std::to_string(pageCount).c_str());
                                        EXPECT_EQ(dialog.CurrentRowsToExport(), lastRows);
                                        CheckRadioButton(modal, 4033, 4035, 4033);
                                        SendMessageA(modal, WM_COMMAND, MAKEWPARAM(4033, BN_CLICKED), 0);
                                        win32ui::testing::ExpectFileDialog(path, 2);
                                        SendMessageA(modal, WM_COMMAND, MAKEWPARAM(4052, BN_CLICKED), 0);
                                    },
                                    [&](HWND modal)
                                    {
                                        ExpectMessageBox(IDOK, "Export", "The export was successful.");
                                        SendMessageA(modal, WM_COMMAND, MAKEWPARAM(50039, BN_CLICKED), 0);
                                        EXPECT_TRUE(export_test::PumpUntil(
                                            [&] {
                                                return dialog.GetState() == korrin::exporting::STATE_IDLE &&
                                                       win32ui::testing::PendingMessageBoxAnswers() == 0;
                                            }));
                                    },
                                    [](HWND modal) { SendMessageA(modal, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); }});
    }
    // The header, then one line per user with PostgreSQL's identifiers.
    std::istringstream csv(export_test::FileBytes(path));
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    EXPECT_EQ(line.rfind("\"User ID\"", 0), 0u) << line;
    std::vector<std::string> ids;
    while (std::getline(csv, line))
        ids.push_back(line.substr(0, line.find(',')));
    std::istringstream wanted(export_test::FileBytes(server_test::Env("EXPORTS_EXPECTED_USERS")));
    std::vector<std::string> expected;
    while (std::getline(wanted, line))
        if (!line.empty())
            expected.push_back(line);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(ids.size(), 95u);
    // The catalog is the caller's to end, as the users catalog's own server
    // test ends it.
    plugin.RemoveCatalog(users);
    delete users;
}
