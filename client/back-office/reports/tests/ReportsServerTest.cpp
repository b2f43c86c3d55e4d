// The reports against the real server that reports_server_test.sh started:
// the plug-in asks hestor for the messages report through libparlink, the
// reply's workbook lands in its numbered file and goes to the opener; an
// empty period is told; the users' activity report's workbook shows its
// rows in the plug-in's language and reaches the desktop's opener, or the
// box names it where there is none; a report the server refuses leaves the
// list so its kind can run again.
#include "tests/PanelServerSupport.h"
#include "tests/ProgramFolderSupport.h"
#include "reports/ReportKinds.h"
#include "tests/ReportsTestSupport.h"

#include "win32ui/SystemState.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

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

bool AskActivity(CZntReportKind&, CAlert& pairs, CZntReportData*)
{
    korrin::reportparams::AppendParams(pairs, {{"DAYFROM", 20260101}, {"DAYTO", 20260131}});
    return true;
}

// The workbook's cells as openpyxl reads them, one "<ref> <value>" line
// each, row by row (line ends inside a cell written as "|").
std::string WorkbookCells(const std::string& path)
{
    const std::string script = "import sys, openpyxl\n"
                               "for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
                               "    for row in ws.iter_rows():\n"
                               "        for c in row:\n"
                               "            if c.value is not None:\n"
                               "                print(c.coordinate, str(c.value).replace('\\n', '|'))\n";
    const std::string command = "PYTHONIOENCODING=utf-8 /usr/bin/python3 -c \"" + script + "\" '" + path + "' 2>&1";
    std::string text;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    EXPECT_EQ(::pclose(pipe), 0) << text;
    return text;
}

// PATH for the program's opener, for the test's length; the previous one
// comes back at the end.
class PathScope
{
public:
    explicit PathScope(const std::string& path) : m_previous(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathScope() { ::setenv("PATH", m_previous.c_str(), 1); }

private:
    std::string m_previous;
};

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
        m_language = static_cast<LANGID>(std::atoi(server_test::Env("REPORTS_LANGUAGE").c_str()));
        if (m_language != 1049)
            m_language = 1033;
        if (!Started("REPORTS_SERVER_PHASE", "reports_server_test.sh", m_language))
            return;
        m_program.emplace();
        m_folder = m_program->Path();
        PushedAlerts::Install();
    }
    void TearDown() override
    {
        PushedAlerts::Uninstall();
        m_program.reset();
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
    std::optional<korrin_test::ProgramFolder> m_program;
    LANGID m_language = 1033;
};

TEST_F(ReportsServer, MessagesAndRefusedReports)
{
    if (Stopped())
        return;
    if (phase == "messages")
    {
        WriteFileBytes(Xlsx("Report_MIVO_MESSAGES1.xlsx"), "one");
        WriteFileBytes(Xlsx("Report_MIVO_MESSAGES2.xlsx"), "two");
        korrin::reports::StartReport(plugin, new CZntReportKind(plugin.Info(), 1, "MESSAGES", nullptr, &AskMessages));
        EXPECT_TRUE(plugin.IsReportPending(1));
        DeliverReport();
        EXPECT_FALSE(plugin.IsReportPending(1));
        const std::string workbook = Xlsx("Report_MIVO_MESSAGES3.xlsx");
        ASSERT_EQ(ShellLaunches().size(), 1u) << win32ui::testing::WindowTree();
        EXPECT_EQ(ShellLaunches()[0].second, workbook);
        EXPECT_EQ(FileBytes(workbook).substr(0, 2), "PK");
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
    else if (phase == "activity")
    {
        const bool russian = m_language == 1049;
        const int admin = std::atoi(server_test::Env("REPORTS_ADMIN_ID").c_str());
        // The desktop's opener: a stand-in on PATH that notes what it was
        // given; the program starts it itself, as at home.
        const std::filesystem::path tools = m_folder / "opener";
        std::filesystem::create_directories(tools);
        const std::string noted = (m_folder / "opened.txt").string();
        WriteFileBytes((tools / "xdg-open").string(), "#!/bin/sh\nprintf '%s' \"$1\" > '" + noted + ".new' && /bin/mv '" +
                                                     noted + ".new' '" + noted + "'\n");
        std::filesystem::permissions(tools / "xdg-open", std::filesystem::perms::owner_all);
        win32ui::SetShellLauncher(nullptr);
        {
            PathScope path(tools.string());
            korrin::reports::StartReport(plugin,
                                         new CZntReportKind(plugin.Info(), 6, "USER_ACTIVITY", nullptr, &AskActivity));
            DeliverReport();
            for (int i = 0; i < 500 && !std::filesystem::exists(noted); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::string workbook = Xlsx("Report_MIVO_USER_ACTIVITY1.xlsx");
        EXPECT_EQ(FileBytes(noted), workbook);
        EXPECT_TRUE(win32ui::MessageBoxLog().empty());

        // A row per user and day under the captions, in the plug-in's
        // language; the trader's two transactions on the first day.
        const std::string captions =
            russian ? "A3 Торговый день\nB3 Идентификатор пользователя\nC3 Пользователь\nD3 Код организации\n"
                      "E3 Наименование организации\nF3 Общее количество минут за день\n"
                      "G3 Общее количество транзакций за день\n"
                    : "A3 Time and day of trading\nB3 User ID\nC3 User\nD3 Organization code\n"
                      "E3 Organization name\nF3 Total minutes in day\nG3 Total transactions in day\n";
        const std::string cells = WorkbookCells(workbook);
        EXPECT_EQ(cells.rfind(std::string("A1 ") +
                                  (russian ? "Отчет по активности пользователей" : "Report on users activities") +
                                  "\n" + captions,
                              0),
                  0u)
            << cells;
        struct Row
        {
            const char* day;
            int user;
            int minutes;
            int transactions;
        };
        std::vector<Row> rows = {{"15.01.2026", admin, 30, 0},
                                 {"15.01.2026", 8201, 45, 2},
                                 {"16.01.2026", admin, 20, 0},
                                 {"16.01.2026", 8201, 10, 0}};
        if (admin > 8201)
            std::swap(rows[0], rows[1]), std::swap(rows[2], rows[3]);
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            const std::string n = std::to_string(4 + i);
            EXPECT_NE(cells.find("A" + n + " " + rows[i].day + "\nB" + n + " " + std::to_string(rows[i].user) + "\n"),
                      std::string::npos)
                << n << "\n"
                << cells;
            EXPECT_NE(cells.find("F" + n + " " + std::to_string(rows[i].minutes) + "\nG" + n + " " +
                                 std::to_string(rows[i].transactions) + "\n"),
                      std::string::npos)
                << n << "\n"
                << cells;
            if (rows[i].user == 8201)
            {
                EXPECT_NE(cells.find("C" + n + " Trader|Ivan|Ilyich\n"), std::string::npos) << cells;
            }
        }
        EXPECT_EQ(cells.find("A8 "), std::string::npos) << cells;

        // No opener at all: the box names the saved file in full.
        if (!russian)
        {
            const std::filesystem::path empty = m_folder / "no-opener";
            std::filesystem::create_directories(empty);
            PathScope path(empty.string());
            const std::string second = Xlsx("Report_MIVO_USER_ACTIVITY2.xlsx");
            ExpectMessageBox(IDOK, "Information", "Can't open file " + second);
            korrin::reports::StartReport(plugin,
                                         new CZntReportKind(plugin.Info(), 6, "USER_ACTIVITY", nullptr, &AskActivity));
            DeliverReport();
            EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
            EXPECT_EQ(FileBytes(second).substr(0, 2), "PK");
        }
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
