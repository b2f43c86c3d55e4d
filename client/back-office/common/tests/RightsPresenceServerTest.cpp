// The rights presence report (menu command 40038) against the real server
// that import_server_test.sh started: the administrator picks "Trades" and
// "Stop orders" on class A1 in dialog 192, the server builds the report from
// its tables and the workbook lands in its numbered file. The seeded users:
// "Holder" holds both rights on A1, "Partial" only trades on A1, "Elsewhere"
// both on B9; only the holder is listed. Outside the script the test is
// skipped.
#include "tests/DialogStepsSupport.h"
#include "common/pickers/DlgSelectUserRightsAndClasses.h"
#include "tests/ExportTestSupport.h"
#include "tests/ImportServerSupport.h"
#include "tests/ProgramFolderSupport.h"

#include "velcore/reports/Reports.h"

#include "rowvane.h"

#include <win32ui/testing/TestKit.h>

#include <filesystem>
#include <optional>

using korrin_test::PushedAlerts;
using korrin_test::dialog_steps::ToggleRow;

namespace
{
class RightsPresenceServer : public korrin_test::ImportServerTest
{
protected:
    void SetUp() override
    {
        ImportServerTest::SetUp();
        if (Stopped())
            return;
        m_program.emplace();
        m_folder = m_program->Path();
    }
    void TearDown() override
    {
        m_program.reset();
        ImportServerTest::TearDown();
    }

    std::filesystem::path m_folder;
    std::optional<korrin_test::ProgramFolder> m_program;
};

} // namespace

TEST_F(RightsPresenceServer, TheReportListsTheHolderOfBothRightsOnTheChosenClass)
{
    if (Stopped())
        return;
    using Presence = CDlgSelectUserRightsAndClasses;
    win32ui::testing::RunModal([&] { return static_cast<INT_PTR>(plugin.OnPluginMenuCommand(host, 40038)); },
                               {ToggleRow(Presence::IDC_RIGHTS, 1, "Trades"),
                                ToggleRow(Presence::IDC_RIGHTS, 1, "Stop orders"),
                                ToggleRow(Presence::IDC_CLASSES, 1, "A1"), win32ui::testing::ClickControl(IDOK)});
    for (std::string& alert : PushedAlerts::TakeReplyOf("GetReport"))
        plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
    ASSERT_EQ(win32ui::testing::ShellLaunches().size(), 1u)
        << (win32ui::MessageBoxLog().empty() ? std::string() : win32ui::MessageBoxLog()[0].text);
    const std::string workbook = win32ui::testing::ShellLaunches()[0].second;
    std::string cells = export_test::ZipEntry(workbook, "xl/sharedStrings.xml");
    cells += export_test::ZipEntry(workbook, "xl/worksheets/sheet1.xml");
    EXPECT_NE(cells.find("Holder"), std::string::npos);
    EXPECT_EQ(cells.find("Partial"), std::string::npos) << "trades alone are not both rights";
    EXPECT_EQ(cells.find("Elsewhere"), std::string::npos) << "B9 was not chosen";
}
