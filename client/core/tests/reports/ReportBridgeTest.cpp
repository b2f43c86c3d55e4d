// The report bridge call: the runtime check (a stand-in libreportrt.so in
// the program's folder for the test), the bridge's own check and the
// CrystalReport call, against test bridges that write down what they were
// called with.
#include "velcore/reports/Reports.h"

#include "HelpersTestText.h"
#include "PluginTestSupport.h"
#include "ReportTestSupport.h"

#include "velcore/plugin/GlobalInfo.h"

#include "windows.h"

#include "win32ui/Presenter.h"
#include "win32ui/testing/TestKit.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using win32ui::testing::ExpectMessageBox;

namespace
{
namespace fs = std::filesystem;

using BridgeReport = report_test::QuietReport;

// Each test builds a report over m_info, hands Init a path from Bridge(), and then reads two
// records: the log file the bridges write, through Calls(), and the message boxes, through
// Boxes().
class ReportBridge : public report_test::ReportTest
{
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // A program folder of this test's own, holding copies of the test
        // bridges: the tests run as parallel processes of one program, and
        // a runtime one of them places must not be seen by another.
        const std::string built = fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
        m_program = win32ui::testing::TestFolder() + "/program/";
        fs::create_directories(m_program);
        // Only these three names exist in the test's folder, so a path built from another name,
        // such as no_such_bridge, leads to a file that cannot be loaded.
        for (const char* name : {"velcore_test_bridge", "velcore_test_bridge_refuses", "velcore_test_bridge_noshow"})
            fs::copy_file(built + "lib" + name + ".so", m_program + "lib" + name + ".so");
        PathAndName::str_workingDirectory = m_program;
        m_runtime = m_program + "libreportrt.so";
        m_log = win32ui::testing::TestFolder() + "/bridge.log";
        // A bridge is a separately loaded library that gets no path from the test, so the
        // environment tells it where to log. This has to be set before Init first calls into one.
        setenv("VELCORE_TEST_BRIDGE_LOG", m_log.c_str(), 1);
        char cwd[4096] = {};
        // Init moves the process to the program's folder, so the present folder is kept here for
        // TearDown to return to.
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        m_cwd = cwd;

        m_window =
            CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // The tests compare the owner of the boxes with this window.
        m_plugin.GetPluginModule().secondWindow = m_window;
        m_info = std::make_unique<CGlobalInfo>(&m_plugin, nullptr);
    }
    void TearDown() override
    {
        // The flag is set only after a successful copy, so a runtime that was already there when
        // PlaceRuntime stopped is not deleted.
        if (m_placedRuntime)
            fs::remove(m_runtime);
        unsetenv("VELCORE_TEST_BRIDGE_LOG");
        // The current folder belongs to the whole process and would otherwise carry over into the
        // next test run in it.
        EXPECT_EQ(chdir(m_cwd.c_str()), 0);
        m_info.reset();
        DestroyWindow(m_window);
        ReportTest::TearDown();
    }

    // Any loadable library serves as the runtime's stand-in: the check only
    // loads it.
    void PlaceRuntime()
    {
        // An ASSERT in a helper ends the helper alone: the test goes on, with the failure recorded
        // and m_placedRuntime still false.
        ASSERT_FALSE(fs::exists(m_runtime)) << "a runtime the test did not place";
        fs::copy_file(Bridge("velcore_test_bridge_noshow"), m_runtime);
        m_placedRuntime = true;
    }
    std::string Bridge(const char* name) const { return m_program + "lib" + name + ".so"; }
    // Gives the lines in the order the bridges wrote them. When no bridge has written anything
    // there is no file to open and the result is empty, which is how a test sees that a bridge was
    // not asked.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    static std::size_t Boxes() { return win32ui::MessageBoxLog().size(); }

    plugin_test::TestPlugin m_plugin;
    std::unique_ptr<CGlobalInfo> m_info;
    HWND m_window = nullptr;
    std::string m_program;
    std::string m_runtime;
    std::string m_log;
    std::string m_cwd;
    bool m_placedRuntime = false;
};

TEST_F(ReportBridge, InitPassesWithTheRuntimeAndAWillingBridge)
{
    PlaceRuntime();
    BridgeReport report(m_info.get());
    EXPECT_TRUE(report.Init(Bridge("velcore_test_bridge").c_str()));
    EXPECT_EQ(Calls(), std::vector<std::string>{"CheckCrystalReport"});
    EXPECT_EQ(Boxes(), 0u);
    char cwd[4096] = {};
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // getcwd gives no slash at the end while m_program has one, so one is added before comparing.
    EXPECT_EQ(std::string(cwd) + "/", m_program) << "the bridge reads its texts from the program's folder";
}

TEST_F(ReportBridge, ShowInCrystalReportsPassesTheThreadsLocale)
{
    PlaceRuntime();
    BridgeReport report(m_info.get());
    ASSERT_TRUE(report.Init(Bridge("velcore_test_bridge").c_str()));
    // The locale is set after Init and changed between the two calls, so each call has to read it
    // afresh. In the log it stands between the two numbers passed in: 12 and 3 become 12|1049|3.
    SetThreadLocale(MAKELCID(1049, SORT_DEFAULT));
    report.ShowInCrystalReports("/r/data.xml", "/r/data.xsd", 12, 3);
    SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    report.ShowInCrystalReports("a.xml", "a.xsd", 1, 0);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"CheckCrystalReport", "CrystalReport /r/data.xml|/r/data.xsd|12|1049|3",
                                        "CrystalReport a.xml|a.xsd|1|1033|0"}));
    EXPECT_EQ(Boxes(), 0u);
}

TEST_F(ReportBridge, ABridgeThatRefusesShowsTheInitializationError)
{
    PlaceRuntime();
    BridgeReport report(m_info.get());
    // The expected box is announced before the call that opens it.
    ExpectMessageBox(IDOK, "Error", "Error of Crystal Reports initilization.");
    EXPECT_FALSE(report.Init(Bridge("velcore_test_bridge_refuses").c_str()));
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].owner, m_window);
    // The mask keeps the icon bits alone, so the buttons of the box do not matter to the
    // comparison.
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));

    // A library that cannot be loaded ends in the same box as one that refuses. The log still has
    // a single line, left by the refusing bridge, which was asked before it said no.
    ExpectMessageBox(IDOK, "Error", "Error of Crystal Reports initilization.");
    EXPECT_FALSE(report.Init(Bridge("no_such_bridge").c_str())) << "a bridge that does not load";
    EXPECT_EQ(Calls(), std::vector<std::string>{"CheckCrystalReport"});
}

TEST_F(ReportBridge, WithoutTheRuntimeTheBridgeIsNotAsked)
{
    // The bridge named below exists and would agree, so the absent runtime is the only thing that
    // can make Init fail.
    BridgeReport report(m_info.get());
    ExpectMessageBox(IDOK, "Information", ".Net Framework v4.0 or later is needed to show reports !");
    EXPECT_FALSE(report.Init(Bridge("velcore_test_bridge").c_str()));
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].caption, "Information");
    EXPECT_EQ(win32ui::MessageBoxLog()[0].owner, m_window);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ReportBridge, ABridgeWithoutCrystalReportShowsTheModuleError)
{
    PlaceRuntime();
    BridgeReport report(m_info.get());
    // This bridge passes the check, so Init succeeds and the lack of the show function comes out
    // only when a report is shown.
    ASSERT_TRUE(report.Init(Bridge("velcore_test_bridge_noshow").c_str()));
    ExpectMessageBox(IDOK, "Error", "Error of crystal report module!");
    report.ShowInCrystalReports("a.xml", "a.xsd", 1, 0);

    BridgeReport missing(m_info.get());
    ExpectMessageBox(IDOK, "Error", "Error of crystal report module!");
    missing.ShowInCrystalReports("a.xml", "a.xsd", 1, 0) /* never initialised: no bridge path */;
    EXPECT_EQ(Boxes(), 2u);
    EXPECT_EQ(Calls(), std::vector<std::string>{"CheckCrystalReport"});
}

TEST_F(ReportBridge, NoDataMessageIsAnInformationBoxOfTheMainWindow)
{
    // No runtime is placed and Init is not called: the message depends on neither.
    BridgeReport report(m_info.get());
    ExpectMessageBox(IDOK, "Information", "There is no information for such report in database!");
    report.GetNoDataMessage();
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].owner, m_window);
}

TEST_F(ReportBridge, TheTextsAreThereInRussian)
{
    SetThreadLocale(MAKELCID(1049, SORT_DEFAULT));
    BridgeReport report(m_info.get());
    // Only the answer is given here; the texts are compared afterwards from the box log, as 1251
    // bytes.
    ExpectMessageBox(IDOK);
    report.GetNoDataMessage();
    ASSERT_EQ(Boxes(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].caption, To1251("Информация"));
    EXPECT_EQ(win32ui::MessageBoxLog()[0].text, To1251("Отсутствуют данные для построения отчета!"));
}
} // namespace
