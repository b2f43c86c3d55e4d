// The reports against the real server that reports_server_test.sh started:
// the plug-in asks hestor for the messages report through libparlink, the
// reply's workbook lands in its numbered file and goes to the opener; an
// empty period is told; a report the server refuses leaves the list so its
// kind can run again.
#include "PanelServerSupport.h"
#include "ReportKinds.h"
#include "ReportsTestSupport.h"

using korrin_test::PushedAlerts;
using namespace reports_test;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::ShellLaunches;

namespace
{
int g_dayFrom = 20260101;
int g_dayTo = 20260131;

bool AskMessages(CZntReportKind&, CAlert& pairs, CZntReportData*)
{
    MessagesReportParams params;
    params.direction = 2;
    params.grouping = 1;
    params.firstDay = g_dayFrom;
    params.lastDay = g_dayTo;
    korrin::reportparams::AppendParams(pairs, korrin::reportparams::MessagesRequest(params));
    return true;
}

bool AskPositions(CZntReportPartialKind& report, CAlert& pairs, CZntReportData*)
{
    LoadLimitReportParams params;
    params.kind = 4;
    params.firstDay = g_dayFrom;
    params.lastDay = g_dayTo;
    report.Rename(korrin::reportparams::LoadLimitTarget(params.kind).reportName);
    korrin::reportparams::AppendParams(pairs, korrin::reportparams::LoadLimitRequest(params));
    return true;
}

class ReportsServer : public korrin_test::PanelServerTest
{
protected:
    void SetUp() override
    {
        StartOnServer("REPORTS_SERVER_PHASE", "reports_server_test.sh");
        if (Stopped())
            return;
        m_previousFolder = PathAndName::str_workingDirectory;
        m_folder = std::filesystem::path(win32ui::testing::TestFolder()) / "program";
        std::filesystem::create_directories(m_folder);
        PathAndName::str_workingDirectory = m_folder.string() + "/";
        PushedAlerts::Install();
    }
    void TearDown() override
    {
        PushedAlerts::Uninstall();
        if (!m_previousFolder.empty() || !m_folder.empty())
            PathAndName::str_workingDirectory = m_previousFolder;
        korrin_test::PanelServerTest::TearDown();
    }
    // Every alert up to the report's reply, as the program hands them on.
    void DeliverReport()
    {
        for (std::string& alert : PushedAlerts::TakeReplyOf("GetReport"))
            plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
    }
    std::string Xlsx(const std::string& name) const { return (m_folder / "Reports" / "XLSX" / name).string(); }

    std::filesystem::path m_folder;
    std::string m_previousFolder;
};

TEST_F(ReportsServer, MessagesAndRefusedReports)
{
    if (Stopped())
        return;
    if (phase == "messages")
    {
        WriteFile(Xlsx("Report_MIVO_MESSAGES1.xlsx"), "one");
        WriteFile(Xlsx("Report_MIVO_MESSAGES2.xlsx"), "two");
        korrin::reports::StartReport(plugin, new CZntReportKind(plugin.Info(), 1, "MESSAGES", nullptr, &AskMessages));
        EXPECT_TRUE(plugin.IsReportPending(1));
        DeliverReport();
        EXPECT_FALSE(plugin.IsReportPending(1));
        const std::string workbook = Xlsx("Report_MIVO_MESSAGES3.xlsx");
        ASSERT_EQ(ShellLaunches().size(), 1u) << win32ui::testing::WindowTree();
        EXPECT_EQ(ShellLaunches()[0].second, workbook);
        EXPECT_EQ(ReadFile(workbook).substr(0, 2), "PK");
        EXPECT_TRUE(win32ui::MessageBoxLog().empty());

        // A period without messages.
        g_dayFrom = 20200101;
        g_dayTo = 20200131;
        ExpectMessageBox(IDOK, "Information", "There is no information for such report in database!");
        korrin::reports::StartReport(plugin, new CZntReportKind(plugin.Info(), 1, "MESSAGES", nullptr, &AskMessages));
        DeliverReport();
        EXPECT_EQ(ShellLaunches().size(), 1u);
        EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
    }
    else if (phase == "withdrawn")
    {
        // Neither the messages right nor the positions right is there: the
        // server refuses, the error is shown, and the kind may run again.
        ExpectMessageBox(IDOK);
        korrin::reports::StartReport(plugin, new CZntReportPartialKind(plugin.Info(), 2, "", nullptr, &AskPositions));
        ASSERT_TRUE(plugin.IsReportPending(2));
        DeliverReport();
        EXPECT_FALSE(plugin.IsReportPending(2));
        EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
        EXPECT_TRUE(ShellLaunches().empty());
        EXPECT_FALSE(std::filesystem::exists(Xlsx("Report_MIVO_CORR_LIMITS_MONEY1.xlsx")));
    }
    else
        FAIL() << "unknown phase " << phase;
}
} // namespace
