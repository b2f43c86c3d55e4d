// The log window against the real server: log_server_test.sh seeds events
// of January 2024 in audit.AUDIT_LOG, starts hestor with the main and the
// audit module and runs these tests; the count, a page and an export of
// the window must hold what the database holds. The second test runs after
// the script took the log's right away. Elsewhere the tests are skipped.
#include "AuditorTestSupport.h"
#include "PushedAlerts.h"

#include "CatalogLog.h"
#include "WorkTask.h"

#include "velcore/MyRolePerms.h"
#include "velcore/PluginDescriptors.h"

#include "Domain/CInfoAuditLogFilter.h"

#include "ServerTestSupport.h"

#include <win32ui/Resources.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

using namespace auditor_test;
using server_test::Env;

namespace
{
// The window with the plug-in's own sending; what it sent last is the
// plug-in's newest pending request.
class AuditLogServer : public AuditorModelTest
{
protected:
    void SetUp() override
    {
        AuditorModelTest::SetUp();
        if (Env("AUDITOR_LOG_PHASE").empty())
            GTEST_SKIP() << "runs under log_server_test.sh";
        ASSERT_TRUE(server_test::ConnectToServer());
        PushedAlerts::Install();
        library = dlopen(AUDITOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        plugin = std::make_unique<TestAuditor>(win32ui::ModuleOf(dlsym(library, "PLUGIN_Init")));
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
        if (!Env("AUDITOR_LOG_PHASE").empty())
        {
            PushedAlerts::Uninstall();
            MA_Destroy();
        }
        if (library != nullptr)
            dlclose(library);
        AuditorModelTest::TearDown();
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

    void* library = nullptr;
    std::unique_ptr<TestAuditor> plugin;
    std::unique_ptr<Maudit::CCatalogLog> log;
};

// Tells the script the plug-in is started and waits (bounded) for its go.
bool Stage()
{
    std::ofstream(Env("AUDITOR_LOG_READY")) << "ready\n";
    for (int look = 0; look < 1200; ++look)
    {
        if (std::ifstream(Env("AUDITOR_LOG_GO")).good())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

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

TEST_F(AuditLogServer, WithoutTheRightTheCountIsRefused)
{
    // The audit module admits the plug-in only with the right; the script
    // takes it away once the plug-in runs.
    ASSERT_TRUE(Stage()) << "the script never took the right away";
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "sufficient permission to perform this operation");
    log->ApplyLogFilter(January(), true);
    ASSERT_EQ(log->GetLoadState(), Maudit::CCatalogLog::STATE_COUNTING);
    ASSERT_TRUE(PushedAlerts::DeliverUntil(*plugin, log->PendingCount()));
    EXPECT_EQ(log->GetLoadState(), Maudit::CCatalogLog::STATE_IDLE);
    EXPECT_EQ(log->GetTotal(), 0);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}
