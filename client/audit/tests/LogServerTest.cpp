// The log window against the real server: log_server_test.sh seeds events
// of January 2024 in audit.AUDIT_LOG, starts hestor with the main and the
// audit module and runs these tests; the count, a page and an export of
// the window must hold what the database holds, and so must what its filter
// pane and details panel read. The second test runs after
// the script took the log's right away. Elsewhere the tests are skipped.
#include "AuditorServerSupport.h"

#include "CatalogLog.h"
#include "LogShownSupport.h"
#include "WorkTask.h"

#include "velcore/plugin/PluginDescriptors.h"
#include "velcore/rights/MyRolePerms.h"

#include "Domain/CInfoAuditLogFilter.h"

#include "ServerTestSupport.h"

#include <win32ui/Input.h>
#include <win32ui/Resources.h>
#include <win32ui/testing/TestKit.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

using namespace auditor_test;
using pushed_test::PushedAlerts;
using server_test::Env;

namespace
{
// The window with the plug-in's own sending; what it sent last is the
// plug-in's newest pending request.
class AuditLogServer : public AuditorServerTest
{
protected:
    AuditLogServer() : AuditorServerTest("AUDITOR_LOG_PHASE", "log_server_test.sh") {}

    void SetUp() override
    {
        AuditorServerTest::SetUp();
        if (!Ready())
            return;
        plugin = std::make_unique<TestAuditor>(module);
        CZntPluginNameInfo names;
        names.SetInternalDBName("MIVO_AUDIT");
        ASSERT_NE(plugin->InitAs(&names, false), nullptr) << "the audit module's Init";
        plugin->OnConnect();
        MyRolePerms::Instance().RequestServer();
        plugin->PluginRun();
        log = std::make_unique<Maudit::CCatalogLog>(plugin->Info());
        plugin->AddCatalog(log.get());
    }
    void TearDown() override
    {
        if (plugin && log)
            plugin->RemoveCatalog(log.get());
        log.reset();
        plugin.reset();
        AuditorServerTest::TearDown();
    }

    static Maudit::CInfoAuditLogFilter January()
    {
        Maudit::CInfoAuditLogFilter filter(Maudit::English);
        filter.BeginTime.FromString("2024.01.01 00:00:00", "%hu.%hu.%hu %hu:%hu:%hu");
        filter.EndTime.FromString("2024.01.31 00:00:00", "%hu.%hu.%hu %hu:%hu:%hu");
        filter.Actions = {1};
        return filter;
    }
    int Newest() const
    {
        const IRequestInfo* pending = plugin->NewestPending();
        return pending != nullptr ? pending->GetRequestID() : -1;
    }

    std::unique_ptr<TestAuditor> plugin;
    std::unique_ptr<Maudit::CCatalogLog> log;
};

std::vector<int> Numbers(const std::string& list)
{
    std::vector<int> numbers;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty())
            numbers.push_back(std::stoi(item));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
} // namespace

TEST_F(AuditLogServer, CountPageAndExportHoldTheSeededEvents)
{
    const std::vector<int> seeded = Numbers(Env("AUDITOR_LOG_IDS"));
    ASSERT_FALSE(seeded.empty());
    log->ApplyLogFilter(January(), true);
    ASSERT_EQ(log->GetLoadState(), Maudit::CCatalogLog::STATE_COUNTING);
    ASSERT_TRUE(PushedAlerts::DeliverUntil(*plugin, log->PendingCount()));
    ASSERT_EQ(log->GetLoadState(), Maudit::CCatalogLog::STATE_COUNTED);
    EXPECT_EQ(log->GetTotal(), static_cast<int>(seeded.size()));

    // Painting a cell of row 1 asks for the page: all the rows, under the
    // page's size.
    char cell[64] = {};
    log->GetCellData(log->RowAt(1), Maudit::CCatalogLog::COLUMN_TIME, cell, sizeof cell);
    ASSERT_TRUE(log->IsPageLoading());
    ASSERT_TRUE(PushedAlerts::DeliverUntil(*plugin, Newest()));
    EXPECT_FALSE(log->IsPageLoading());
    std::vector<int> shown;
    for (int row = 1; row <= log->GetTotal(); ++row)
    {
        ASSERT_NE(log->RowAt(row)->record, nullptr) << "row " << row;
        shown.push_back(log->RowAt(row)->record->GetID());
        EXPECT_EQ(log->RowAt(row)->record->GetRowNum(), row);
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, seeded);

    // The export of the same filter over the real connection.
    Maudit::WorkTask task;
    Maudit::ExportArgs args;
    args.info = plugin->Info();
    args.window = static_cast<const ICatalog*>(log.get());
    args.fileName = (m_folder / "log.xml").string();
    args.filter = log->GetFilter();
    args.rows = log->GetTotal();
    args.send = Maudit::ConnectionTransport();
    Maudit::ExportLogToXml(task, args);
    EXPECT_EQ(task.GetStatus(), 1) << task.GetMessage();
    std::ifstream file(args.fileName);
    std::vector<int> exported;
    for (std::string line; std::getline(file, line);)
        if (const auto at = line.find("<Event ID=\""); at != std::string::npos)
            exported.push_back(std::stoi(line.substr(at + 11)));
    std::sort(exported.begin(), exported.end());
    EXPECT_EQ(exported, seeded);
}

namespace
{
POINT Middle(const RECT& cell)
{
    return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

// The type list's row of a definition, -1 when it is not listed.
int TypeRow(HWND types, int id)
{
    for (int row = GetNFixedRows(types); row < GetNRows(types); ++row)
    {
        const LONG_PTR datum = GetUserDataByCurrentRow(types, row);
        if (datum != ROWVANE_NO_DATA && datum != 0 &&
            reinterpret_cast<const Maudit::CInfoAuditActionDef*>(datum)->ID == id)
            return row;
    }
    return -1;
}
} // namespace

TEST_F(AuditLogServer, ThePaneAndThePanelOverTheServer)
{
    using Maudit::CDlgLogDetails;
    using Maudit::CDlgLogFilter;
    using namespace win32ui::testing;
    SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    plugin->Settings().lastFilter = January();
    HWND host = MakeLogHost(1500, 780);
    ShowLogIn(*log, host);
    PumpMessages();
    CDlgLogFilter* pane = log->FilterPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->GetHwnd(), nullptr);

    // The pane read the definitions from the server: log-on (1) is listed
    // with its description, ticked from the last filter, and its parameters
    // are shown.
    HWND types = GetDlgItem(pane->GetHwnd(), CDlgLogFilter::ID_TYPES);
    const int logOn = TypeRow(types, 1);
    ASSERT_GE(logOn, 0);
    char text[256] = {};
    GetCellText(types, logOn, 1, text, sizeof text);
    EXPECT_STREQ(text, "An administrator logged on to the administration server");
    ASSERT_EQ(pane->ShownDefinition(), 1);
    HWND conditions = GetDlgItem(pane->GetHwnd(), CDlgLogFilter::ID_PARAMETERS);
    const int first = GetNFixedRows(conditions);
    GetCellText(conditions, first, 1, text, sizeof text);
    ASSERT_STREQ(text, "Client address");

    // Client address "p7", typed in place and ticked: one event matches.
    RECT cell{};
    ASSERT_TRUE(GetItemRect(conditions, first, 2, &cell));
    win32ui::input::DoubleClickAt(conditions, Middle(cell));
    PumpMessages();
    ASSERT_NE(pane->ValueEditor(), nullptr);
    win32ui::input::Type(pane->ValueEditor(), "p7");
    win32ui::input::PressKey(pane->ValueEditor(), VK_RETURN);
    PumpMessages();
    ASSERT_TRUE(GetItemRect(conditions, first, 0, &cell));
    win32ui::input::ClickAt(conditions, Middle(cell));
    PumpMessages();
    win32ui::input::Click(GetDlgItem(pane->GetHwnd(), CDlgLogFilter::ID_REQUEST));
    PumpMessages();
    ASSERT_EQ(log->GetLoadState(), Maudit::CCatalogLog::STATE_COUNTING);
    ASSERT_EQ(log->GetFilter().Parameters.size(), 1u);
    const unsigned clientAddress = log->GetFilter().Parameters.begin()->first;
    EXPECT_EQ(log->GetFilter().Parameters.begin()->second, "p7");
    ASSERT_TRUE(PushedAlerts::DeliverUntil(*plugin, log->PendingCount()));
    ASSERT_EQ(log->GetTotal(), 1);
    log->GetCellData(log->RowAt(1), Maudit::CCatalogLog::COLUMN_TIME, text, sizeof text);
    ASSERT_TRUE(PushedAlerts::DeliverUntil(*plugin, Newest()));
    ASSERT_NE(log->RowAt(1)->record, nullptr);
    EXPECT_EQ(log->RowAt(1)->record->GetParameters().at(clientAddress), "p7");

    // The panel shows the event with its parameters.
    log->OnRowEdit(false);
    CDlgLogDetails* details = log->Details();
    ASSERT_NE(details, nullptr);
    HWND panel = details->GetHwnd();
    GetDlgItemTextA(panel, CDlgLogDetails::ID_DESCRIPTION, text, sizeof text);
    EXPECT_STREQ(text, "An administrator logged on to the administration server");
    GetDlgItemTextA(panel, CDlgLogDetails::ID_MESSAGE, text, sizeof text);
    EXPECT_STREQ(text, "log-on 7");
    HWND parameters = GetDlgItem(panel, CDlgLogDetails::ID_LIST);
    GetCellText(parameters, GetNFixedRows(parameters), 0, text, sizeof text);
    EXPECT_STREQ(text, "Client address");
    GetCellText(parameters, GetNFixedRows(parameters), 1, text, sizeof text);
    EXPECT_STREQ(text, "p7");
    EXPECT_FALSE(details->RequestPending()) << "a log-on has no blob to fetch";

    // Only the dealer-library changes: the seeded one, whose full entry the
    // panel fetches with its blob, then offers View and Compare.
    const int change = TypeRow(types, 4);
    ASSERT_GE(change, 0);
    for (int row : {logOn, change})
    {
        // The list holds more types than it shows.
        ScrollIn(types, row);
        ASSERT_TRUE(GetItemRect(types, row, 0, &cell));
        win32ui::input::ClickAt(types, Middle(cell));
        PumpMessages();
    }
    ASSERT_EQ(pane->State().filter.Actions, (std::set<int>{4}));
    pane->OnRequest();
    ASSERT_TRUE(PushedAlerts::DeliverUntil(*plugin, log->PendingCount()));
    ASSERT_EQ(log->GetTotal(), 1);
    log->GetCellData(log->RowAt(1), Maudit::CCatalogLog::COLUMN_TIME, text, sizeof text);
    ASSERT_TRUE(PushedAlerts::DeliverUntil(*plugin, Newest()));
    log->OnRowEdit(false);
    ASSERT_EQ(details->Shown().GetID(), log->RowAt(1)->record->GetID());
    ASSERT_TRUE(details->RequestPending());
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel, CDlgLogDetails::ID_LOADING)));
    ASSERT_TRUE(PushedAlerts::DeliverUntil(*plugin, Newest()));
    ASSERT_NE(details->FullEntry(), nullptr);
    const std::vector<unsigned char>& blob = details->FullEntry()->GetBlob();
    EXPECT_EQ(std::string(blob.begin(), blob.end()), "[S]\nk=1\n");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel, CDlgLogDetails::ID_VIEW)));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(panel, CDlgLogDetails::ID_COMPARE)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(panel, CDlgLogDetails::ID_LOADING)));

    plugin->RemoveCatalog(log.get());
    log.reset();
    DestroyWindow(host);
}

TEST_F(AuditLogServer, WithoutTheRightTheCountIsRefused)
{
    // The audit module admits the plug-in only with the right; the script
    // takes it away once the plug-in runs.
    ASSERT_TRUE(Stage("AUDITOR_LOG_READY", "AUDITOR_LOG_GO")) << "the script never took the right away";
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "sufficient permission to perform this operation");
    log->ApplyLogFilter(January(), true);
    ASSERT_EQ(log->GetLoadState(), Maudit::CCatalogLog::STATE_COUNTING);
    ASSERT_TRUE(PushedAlerts::DeliverUntil(*plugin, log->PendingCount()));
    EXPECT_EQ(log->GetLoadState(), Maudit::CCatalogLog::STATE_IDLE);
    EXPECT_EQ(log->GetTotal(), 0);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}
