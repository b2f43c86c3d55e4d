// The transactions report (menu command 40042) against the real server that
// trans_report_server_test.sh started: the administrator chooses classes A
// and B of the four seeded ones in dialog 193, hestor builds the report from
// its tables and sends it in parts, and the plug-in writes what it received.
// The seeded transactions, all of the administrator on 20 January 2026:
// 5001 and 5002 of class A, 5003 of class B, 5004 and 5005 of class C, 5007
// of class O'K, and 5006 of class A a day later. Only 5001, 5002 and 5003
// may be listed for A and B.
// Outside the script the test is skipped.
#include "reports/DlgSelectTransaction.h"
#include "tests/ExportTestSupport.h"
#include "tests/PanelServerSupport.h"
#include "tests/ProgramFolderSupport.h"
#include "reports/ReportParamDialogs.h"
#include "reports/ReportTrans.h"

#include "velcore/reports/Reports.h"

#include "rowvane.h"

#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using korrin_test::PushedAlerts;
using win32ui::testing::ClickControl;
using win32ui::testing::Step;
using Trans = CDlgSelectTransaction;

namespace
{
class TransReportServer : public korrin_test::PanelServerTest
{
protected:
    void SetUp() override
    {
        if (!Started("TRANSREP_SERVER_PHASE", "trans_report_server_test.sh"))
            return;
        adminId = server_test::Env("TRANSREP_ADMIN_ID");
        m_program.emplace(true);
        m_folder = m_program->Path();
        PushedAlerts::Install();
    }
    void TearDown() override
    {
        PushedAlerts::Uninstall();
        m_program.reset();
        korrin_test::PanelServerTest::TearDown();
    }

    // The dialog as a person fills it: every user, the seeded day, only the
    // classes of those codes; then the closing steps (Show, or Save As ...).
    void AskForClasses(const std::vector<std::string>& codes, std::vector<Step> closing)
    {
        std::vector<Step> steps = {ClickControl(Trans::IDC_ALL_USERS), SetDay(Trans::IDC_DAY_FROM),
                                   SetDay(Trans::IDC_DAY_TO), ClickControl(Trans::IDC_CLEAR_ALL)};
        for (const std::string& code : codes)
            steps.push_back(Check(code));
        const std::string count = "Selected: " + std::to_string(codes.size());
        steps.push_back(
            [count](HWND dialog)
            {
                char shown[64] = {};
                GetDlgItemTextA(dialog, Trans::IDC_COUNT, shown, sizeof shown);
                EXPECT_EQ(shown, count);
            });
        steps.insert(steps.end(), closing.begin(), closing.end());
        win32ui::testing::RunModal([&] { return static_cast<INT_PTR>(plugin.OnPluginMenuCommand(host, 40042)); },
                                   std::move(steps));
        // Every part and the reply, in the order the server sent them.
        for (std::string& alert : PushedAlerts::TakeReplyOf("GetReport"))
            plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), nullptr);
    }
    void AskForClassesAAndB(std::vector<Step> closing) { AskForClasses({"A", "B"}, std::move(closing)); }

    static Step SetDay(int pickerId)
    {
        return [pickerId](HWND dialog)
        {
            SYSTEMTIME day = {};
            day.wYear = 2026;
            day.wMonth = 1;
            day.wDay = 20;
            korrin::reportdlg::SetPickerTime(dialog, pickerId, day);
        };
    }

    // Checks the class row of that code, as a person does: the row
    // selected, then the space bar.
    static Step Check(std::string code)
    {
        return [code](HWND dialog)
        {
            HWND list = GetDlgItem(dialog, Trans::IDC_CLASSES);
            for (int row = 1; row < GetNRows(list); ++row)
            {
                char cell[256] = {};
                GetCellText(list, row, 1, cell, sizeof cell);
                if (code == cell)
                {
                    SetSelection(list, row, TRUE);
                    SetFocus(list);
                    win32ui::input::PressKey(list, VK_SPACE);
                    return;
                }
            }
            ADD_FAILURE() << "no class row " << code;
        };
    }

    std::string Under(const char* folder, const std::string& name) const
    {
        return (m_folder / "Reports" / folder / name).string();
    }
    std::string FirstBox() const
    {
        return win32ui::MessageBoxLog().empty() ? std::string() : win32ui::MessageBoxLog()[0].text;
    }

    std::string adminId;
    std::filesystem::path m_folder;
    std::optional<korrin_test::ProgramFolder> m_program;
};

std::vector<std::string> Sorted(std::vector<std::string> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

// One transaction as the server writes it into the XML report, with the
// data block's end tag at the place where "closed" stands.
std::string ServerXml(const std::string& closed)
{
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ROOT_TRANS><Params DayFrom=\"2026-01-20\" "
           "ClassCodes=\"&apos;A&apos;\" /><Data><UserInfo  UID=\"1\" Name1=\"\" Name2=\"\" Name3=\"Administrator\" "
           "OrgCode=\"1\" OrgName=\"Broker\"><Trans TransNum=\"5001\" UID=\"1\" TransID=\"1\" SessionID=\"1\" "
           "Status=\"o\" MivoTime=\"2026-01-20T10:00:00\" ReplyTime=\"1900-01-01T00:00:00\"><TextData>AAAA</TextData>"
           "<Reply></Reply><TransData ClassID=\"8991\" ClassCode=\"A\" ClassName=\"Shares\" Description=\"Order in "
           "A\"><Field Number=\"0\" Name=\"SECCODE\" Value=\"AAAA\"/>" +
           closed +
           "<UsedKey></UsedKey><UsedPIN></UsedPIN><RespondTrans><Respond TransNum=\"-1\" Action=\"-1\"><TextData/> "
           "<Reply/></Respond></RespondTrans></Trans></UserInfo></Data></ROOT_TRANS>";
}

// The numbers of the transactions an XML report lists (the answers to them
// carry numbers of their own).
std::vector<std::string> TransNumbers(const std::string& xml)
{
    std::vector<std::string> numbers;
    const std::string key = "<Trans TransNum=\"";
    for (std::size_t at = xml.find(key); at != std::string::npos; at = xml.find(key, at + 1))
    {
        const std::size_t start = at + key.size();
        numbers.push_back(xml.substr(start, xml.find('"', start) - start));
    }
    return numbers;
}

// The lines of a text output, each cut at its ";" into the values.
std::vector<std::vector<std::string>> Rows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF: " << text.substr(start);
        if (end == std::string::npos)
            end = text.size();
        std::vector<std::string> values;
        std::string line = text.substr(start, end - start);
        EXPECT_EQ(line.empty() ? ' ' : line.back(), ';') << line;
        std::stringstream cells(line);
        for (std::string value; std::getline(cells, value, ';');)
            values.push_back(value);
        rows.push_back(values);
        start = end + 2;
    }
    return rows;
}
} // namespace

TEST_F(TransReportServer, TheWorkbookHoldsOnlyTheChosenClasses)
{
    if (Stopped())
        return;
    AskForClassesAAndB({ClickControl(IDOK)});
    ASSERT_EQ(win32ui::testing::ShellLaunches().size(), 1u) << FirstBox();
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << FirstBox();
    const std::string workbook = win32ui::testing::ShellLaunches()[0].second;
    EXPECT_EQ(workbook, Under("XLSX", "Report_MIVO_TRANS1.xlsx"));

    // The workbook holds the transactions of A and B, each under its own
    // title, and names the types of A and B only.
    std::string cells = export_test::ZipEntry(workbook, "xl/sharedStrings.xml");
    for (int sheet = 1; sheet <= 4; ++sheet)
        cells += export_test::ZipEntry(workbook, "xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
    EXPECT_NE(cells.find("Order in A"), std::string::npos) << cells;
    EXPECT_NE(cells.find("Order in B"), std::string::npos) << cells;
    EXPECT_EQ(cells.find("Order in C"), std::string::npos) << "class C was not chosen";
    // The apostrophe may stand escaped in the cells.
    EXPECT_EQ(cells.find("Order in O"), std::string::npos) << "class O'K was not chosen";
    for (const char* listed : {"5001", "5002", "5003"})
        EXPECT_NE(cells.find(listed), std::string::npos) << listed << cells;
    for (const char* left : {"5004", "5005", "5006"})
        EXPECT_EQ(cells.find(left), std::string::npos) << left << cells;
}

TEST_F(TransReportServer, TheXmlFileIsTheReceivedReportOfTheChosenClasses)
{
    if (Stopped())
        return;
    const std::string chosen = (m_folder / "Transactions.xml").string();
    win32ui::testing::ExpectFileDialog(chosen);
    AskForClassesAAndB({ClickControl(Trans::IDC_SAVE_AS)});
    EXPECT_TRUE(win32ui::testing::ShellLaunches().empty()) << "an XML output opens no workbook";
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << FirstBox();

    // The copy of the parts kept under Reports: the request's class list,
    // the transactions of A and B in the period, the data block of each
    // with its class.
    const std::string xml = export_test::FileBytes(chosen);
    EXPECT_EQ(xml, export_test::FileBytes(Under("XML", "Report_MIVO_TRANS1.xml")));
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << xml;
    EXPECT_NE(xml.find("ClassCodes=\"&apos;A&apos;,&apos;B&apos;\""), std::string::npos) << xml;
    EXPECT_EQ(Sorted(TransNumbers(xml)), (std::vector<std::string>{"5001", "5002", "5003"})) << xml;
    EXPECT_EQ(Sorted(export_test::AttributeValues(xml, "ClassCode")), (std::vector<std::string>{"A", "A", "B"})) << xml;
    EXPECT_NE(xml.rfind("</ROOT_TRANS>"), std::string::npos) << "the last part is the reply's";
}

// The text output is made by reading the received XML back: one line per
// data block of the chosen classes.
TEST_F(TransReportServer, TheTextFileHasOneLinePerTransactionOfTheChosenClasses)
{
    if (Stopped())
        return;
    const std::string text = (m_folder / "Transactions.txt").string();
    win32ui::testing::ExpectFileDialog(text);
    AskForClassesAAndB({ClickControl(Trans::IDC_SAVE_AS)});
    EXPECT_TRUE(win32ui::testing::ShellLaunches().empty()) << "a text output opens no workbook";
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << FirstBox();

    // One line per data block: user, names, type, class code, description,
    // times, status, reply and the transaction's text, each ended by ";".
    const std::vector<std::vector<std::string>> rows = Rows(export_test::FileBytes(text));
    ASSERT_EQ(rows.size(), 3u) << "the text file: " << export_test::FileBytes(text) << "\nthe XML it was made of: "
                               << export_test::FileBytes(Under("XML", "Report_MIVO_TRANS1.xml"));
    std::vector<std::string> classes;
    for (const std::vector<std::string>& row : rows)
    {
        ASSERT_EQ(row.size(), 12u);
        EXPECT_EQ(row[0], adminId);
        EXPECT_EQ(row[4], row[5] == "A" ? "1" : "2") << "the type of the class's transactions";
        EXPECT_EQ(row[6], "Order in " + row[5]);
        EXPECT_EQ(row[7].substr(0, 10), "2026-01-20") << row[7];
        classes.push_back(row[5]);
    }
    EXPECT_EQ(Sorted(classes), (std::vector<std::string>{"A", "A", "B"}));
}

// A class code with an apostrophe goes doubled ('O''K'), as the server's
// code lists read it, and finds its class.
TEST_F(TransReportServer, AClassCodeWithAnApostropheListsItsTransactions)
{
    if (Stopped())
        return;
    AskForClasses({"O'K"}, {ClickControl(IDOK)});
    ASSERT_EQ(win32ui::testing::ShellLaunches().size(), 1u) << FirstBox();
    std::string cells = export_test::ZipEntry(win32ui::testing::ShellLaunches()[0].second, "xl/sharedStrings.xml");
    EXPECT_NE(cells.find("Order in O"), std::string::npos) << cells;
    EXPECT_EQ(cells.find("Order in A"), std::string::npos) << cells;
}

// Without the server: the text output of the server's XML shape, and an
// XML whose data block is left open, which no reader accepts.
TEST(TransReportServerXml, TheServersShapeGivesOneLinePerDataBlockOnceTheBlockIsClosed)
{
    const std::filesystem::path folder = std::filesystem::path(win32ui::testing::TestFolder()) / "server-xml";
    std::filesystem::create_directories(folder);
    const std::string xml = (folder / "report.xml").string();
    const std::string text = (folder / "report.txt").string();
    std::filesystem::remove(text);

    std::ofstream(xml, std::ios::binary) << ServerXml("</TransData>");
    korrin::reports::TransDocument document;
    ASSERT_TRUE(korrin::reports::ReadTransDocument(xml, document));
    ASSERT_TRUE(korrin::reports::WriteTransText(text, document));
    EXPECT_EQ(export_test::FileBytes(text),
              "1;Administrator;;;1;A;Order in A;2026-01-20T10:00:00;1900-01-01T00:00:00;o;;AAAA;\r\n");

    std::ofstream(xml, std::ios::binary | std::ios::trunc) << ServerXml("");
    korrin::reports::TransDocument open;
    EXPECT_FALSE(korrin::reports::ReadTransDocument(xml, open));
    EXPECT_TRUE(open.empty());
}
