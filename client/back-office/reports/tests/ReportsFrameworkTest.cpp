// The report machinery on the window model: the request's standard pairs,
// the numbered files beside the program, the opener (recorded), the
// workbook that arrives in pieces, and what becomes of a listed report
// when its request fails or the connection goes.
#include "reports/ReportKinds.h"
#include "tests/ReportsTestSupport.h"

#include "velcore/reports/Reports.h"

#include <win32ui/SystemState.h>

#include <unistd.h>

using namespace reports_test;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::ShellLaunches;

namespace
{
// Stands in for a parameter dialog that was confirmed. Each parameter is a nested alert of key and
// value, and returning true lets the request go on.
bool AskNothing(CZntReportKind&, CAlert& pairs, CZntReportData*)
{
    CAlert pair;
    pair << "TYPE" << 2;
    pairs << pair;
    return true;
}

// Stands in for a cancelled dialog; false stops PrepareRequest.
bool AskCancelled(CZntReportKind&, CAlert&, CZntReportData*)
{
    return false;
}

// The partial reports below are created with an empty name, so this call gives the name that their
// pieces, replies and files are matched by.
bool AskCorrections(CZntReportPartialKind& report, CAlert&, CZntReportData*)
{
    report.Rename("CORR_LIMITS_MONEY");
    return true;
}

class ReportFiles : public ReportsTest
{
};

TEST_F(ReportFiles, RequestStartsWithTheLoginAndTheLocalTime)
{
    // Six numbers from the largest unit to the smallest. Vectors compare from the front, so a
    // smaller vector is an earlier time. The day of the week is left out because it would disturb
    // that order.
    const auto now = []
    {
        SYSTEMTIME time{};
        GetLocalTime(&time);
        return std::vector<int>{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
    };
    const std::vector<int> before = now();
    CZntReportKind report(m_plugin.Info(), 1, "MESSAGES", nullptr, &AskNothing);
    CAlert parameters;
    ASSERT_TRUE(report.PrepareRequest(&parameters, 0));
    const std::vector<ReadPair> pairs = ReadPairs(parameters);
    // The report's own pairs come first and those of the callback after them.
    ASSERT_EQ(Keys(pairs), (std::vector<std::string>{"USER_LOGIN", "CURRENT_TIME", "TYPE"}));
    EXPECT_FALSE(pairs[0].value.empty());
    // The login's length depends on the machine, so only its limits are checked.
    EXPECT_LE(pairs[0].value.size(), 256u);
    const std::vector<int> after = now();
    ASSERT_EQ(pairs[1].shorts.size(), 6u);
    // The request's time must lie between two readings of the clock, one taken before and one
    // after. This holds even when a second or a day turns over in between.
    EXPECT_LE(before, pairs[1].shorts);
    EXPECT_LE(pairs[1].shorts, after);
    EXPECT_EQ(pairs[2].value, "2");
}

TEST_F(ReportFiles, CancelledDialogSendsNothing)
{
    CZntReportKind report(m_plugin.Info(), 1, "MESSAGES", nullptr, &AskCancelled);
    CAlert parameters;
    EXPECT_FALSE(report.PrepareRequest(&parameters, 0));
    // Compared with the size of a new alert, not with zero, so the check holds whatever an empty
    // alert takes up.
    EXPECT_EQ(parameters.get_size(), CAlert().get_size());
}

// Numbers 1 and 2 are taken among the workbooks, so the new one gets 3, while the XML file gets 1:
// each folder is numbered by itself. Line ends in the XML become CR LF; the workbook's bytes are
// written unchanged.
TEST_F(ReportFiles, WorkbookTakesTheFirstFreeNumberAndIsOpened)
{
    WriteFileBytes(XlsxPath("Report_MIVO_MESSAGES1.xlsx"), "one");
    WriteFileBytes(XlsxPath("Report_MIVO_MESSAGES2.xlsx"), "two");
    CZntReportKind report(m_plugin.Info(), 1, "MESSAGES", nullptr, &AskNothing);
    // The length 12 is given because the bytes contain a zero, at which a plain literal would end:
    // 2 + 1 + 1 + 8.
    CAlert reply = ReportReply("MESSAGES", 1, "<a>\n<b/>\n</a>", std::string("PK\0\x03workbook", 12));
    EXPECT_TRUE(report.TakeReply(&reply));

    const std::string workbook = XlsxPath("Report_MIVO_MESSAGES3.xlsx");
    EXPECT_EQ(FileBytes(workbook), std::string("PK\0\x03workbook", 12));
    EXPECT_EQ(FileBytes(XmlPath("Report_MIVO_MESSAGES1.xml")), "<a>\r\n<b/>\r\n</a>");
    const auto launches = ShellLaunches();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].second, workbook);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

// The two parts are treated differently: an empty XML makes no file, while an empty workbook is
// written and even opened. A partial report does not open an empty workbook, as a later test
// shows.
TEST_F(ReportFiles, EmptyXmlWritesOnlyTheWorkbookAndEmptyWorkbookIsStillWritten)
{
    CZntReportKind report(m_plugin.Info(), 1, "MESSAGES", nullptr, &AskNothing);
    CAlert reply = ReportReply("MESSAGES", 1, "", "");
    EXPECT_TRUE(report.TakeReply(&reply));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Reports" / "XML" / "Report_MIVO_MESSAGES1.xml"));
    EXPECT_TRUE(std::filesystem::exists(XlsxPath("Report_MIVO_MESSAGES1.xlsx")));
    EXPECT_EQ(ShellLaunches().size(), 1u);
}

TEST_F(ReportFiles, NoDataIsToldAndWritesNothing)
{
    ExpectMessageBox(IDOK, "Information", "There is no information for such report in database!");
    CZntReportKind report(m_plugin.Info(), 1, "MESSAGES", nullptr, &AskNothing);
    CAlert reply = ReportReply("MESSAGES", 0);
    EXPECT_FALSE(report.TakeReply(&reply));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Reports" / "XLSX" / "Report_MIVO_MESSAGES1.xlsx"));
    EXPECT_TRUE(ShellLaunches().empty());
}

TEST_F(ReportFiles, OpenerThatCannotStartShowsThePath)
{
    // Replaces the launcher with one that reports failure, so OpenWithShell has to show the path
    // and return false.
    win32ui::SetShellLauncher([](const std::string&, const std::string&) { return false; });
    ExpectMessageBox(IDOK, "Information", "Can't open file /no/such.xlsx");
    EXPECT_FALSE(korrin::reports::OpenWithShell("/no/such.xlsx"));
}

// An unknown extension is told to the user, and the caller gets an empty string in place of a
// path.
TEST_F(ReportFiles, OtherExtensionGivesNoPath)
{
    ExpectMessageBox(IDOK, {}, "Extension error!");
    EXPECT_EQ(korrin::reports::ReportFilePath("Reports\\XML\\", "Report_MIVO_X", "txt"), "");
}

// ------------------------------------------------------------ in pieces

class PartialReport : public ReportsTest
{
protected:
    // Hands the caller a report whose request is prepared, which is when it begins to listen for
    // pieces. The caller owns it and can end it early with reset.
    std::unique_ptr<CZntReportPartialKind> Start()
    {
        auto report = std::make_unique<CZntReportPartialKind>(m_plugin.Info(), 2, "", nullptr, &AskCorrections);
        CAlert parameters;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // stand in a function that returns one. For the same reason the tests using StartListed
        // check HasFailure afterwards.
        EXPECT_TRUE(report->PrepareRequest(&parameters, 0));
        return report;
    }
    // Started on the plug-in's report list (which owns it), with the first
    // piece of its workbook received.
    CZntReportPartialKind* StartListed()
    {
        auto* report = new CZntReportPartialKind(m_plugin.Info(), 2, "", nullptr, &AskCorrections);
        m_plugin.ReportAdd(report);
        CAlert parameters;
        EXPECT_TRUE(report->PrepareRequest(&parameters, 0));
        PushWorkbookPiece(m_plugin, "CORR_LIMITS_MONEY", "half");
        return report;
    }
};

TEST_F(PartialReport, PiecesMakeTheWorkbookUnderTheNameTheDialogChose)
{
    auto report = Start();
    EXPECT_EQ(report->m_info.m_reportName, "CORR_LIMITS_MONEY");
    ASSERT_TRUE(report->IsSubscribed());
    // The first piece settles the file and its number, 1. Later pieces are added to that file,
    // whatever else appears in the folder.
    PushWorkbookPiece(m_plugin, "CORR_LIMITS_MONEY", "first-");
    // Another file of the prefix appearing meanwhile changes nothing.
    WriteFileBytes(XlsxPath("Report_MIVO_CORR_LIMITS_MONEY2.xlsx"), "other");
    PushWorkbookPiece(m_plugin, "CORR_LIMITS_MONEY", "second");
    // A piece under another report's name must not reach this workbook.
    PushWorkbookPiece(m_plugin, "OTHER_REPORT", "not ours");
    const std::string path = XlsxPath("Report_MIVO_CORR_LIMITS_MONEY1.xlsx");
    EXPECT_EQ(report->WorkbookPath(), path);

    // Once pieces have arrived, the workbook inside the reply is not used. The reply ends the
    // subscription and opens the file.
    CAlert reply = ReportReply("CORR_LIMITS_MONEY", 1, "", "ignored");
    EXPECT_TRUE(report->TakeReply(&reply));
    EXPECT_FALSE(report->IsSubscribed());
    EXPECT_EQ(FileBytes(path), "first-second");
    ASSERT_EQ(ShellLaunches().size(), 1u);
    EXPECT_EQ(ShellLaunches()[0].second, path);
    // The report is complete, so its end no longer removes the file.
    report.reset();
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(PartialReport, DestroyedWhileReceivingDeletesThePartialWorkbook)
{
    auto report = Start();
    PushWorkbookPiece(m_plugin, "CORR_LIMITS_MONEY", "half");
    // The path is read before the report is destroyed, since it cannot be asked for afterwards.
    const std::string path = report->WorkbookPath();
    ASSERT_TRUE(std::filesystem::exists(path));
    report.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
    // Nothing is subscribed any more: a late piece makes no file.
    PushWorkbookPiece(m_plugin, "CORR_LIMITS_MONEY", "late");
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A reply without data still finishes the reception. The file therefore survives the report's
// destruction, in contrast to the test above, where no reply came; it is not opened.
TEST_F(PartialReport, NoDataAfterPiecesKeepsThemAndTellsIt)
{
    auto report = Start();
    PushWorkbookPiece(m_plugin, "CORR_LIMITS_MONEY", "kept");
    ExpectMessageBox(IDOK, "Information", "There is no information");
    CAlert reply = ReportReply("CORR_LIMITS_MONEY", 0);
    EXPECT_FALSE(report->TakeReply(&reply));
    const std::string path = report->WorkbookPath();
    report.reset();
    EXPECT_EQ(FileBytes(path), "kept");
    EXPECT_TRUE(ShellLaunches().empty());
}

TEST_F(PartialReport, ReplyWithoutPiecesWritesItsOwnWorkbook)
{
    struct Case
    {
        const char* workbook;
        bool opened;
    } cases[] = {{"whole workbook", true}, {"", false}};
    // With no pieces received, the reply's own workbook counts: a filled one is written and
    // opened, an empty one brings the message and makes TakeReply return false.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.workbook);
        // Clears the files of the previous case, so the numbering starts at 1 again.
        std::filesystem::remove_all(m_folder / "Reports");
        // The record of launches grows over both cases, so the difference is compared.
        const std::size_t launched = ShellLaunches().size();
        auto report = Start();
        if (!c.opened)
            ExpectMessageBox(IDOK, {}, "There is no information");
        CAlert reply = ReportReply("CORR_LIMITS_MONEY", 1, "", c.workbook);
        EXPECT_EQ(report->TakeReply(&reply), c.opened);
        EXPECT_EQ(ShellLaunches().size() - launched, c.opened ? 1u : 0u);
        if (c.opened)
        {
            EXPECT_EQ(FileBytes(XlsxPath("Report_MIVO_CORR_LIMITS_MONEY1.xlsx")), c.workbook);
        }
    }
}

// ------------------------------------------- the plug-in's report list

TEST_F(PartialReport, RefusedRequestTakesTheReportOffTheList)
{
    CZntReportPartialKind* report = StartListed();
    ASSERT_FALSE(HasFailure());
    // Path and number are copied now, because the list owns the report and destroys it when the
    // refusal arrives; the pointer must not be used after ParseAlert.
    const std::string path = report->WorkbookPath();
    const int number = report->m_info.m_requestNumber;
    ASSERT_TRUE(m_plugin.IsReportPending(2));

    CAlert error;
    error << "GetReport"
          << "CORR_LIMITS_MONEY" << 122 << "No right";
    // The refusal carries the request's number, by which the plug-in finds the report it belongs
    // to.
    std::string alert = korrin_test::Reply("MIVO", "GetReport", number, 1, error);
    ExpectMessageBox(IDOK, {}, {});
    int result = 0;
    m_plugin.ParseAlert(alert.data(), static_cast<int>(alert.size()), &result);
    // Type 2 is free again, the number finds nothing, and the half workbook is deleted along with
    // the report.
    EXPECT_FALSE(m_plugin.IsReportPending(2));
    EXPECT_EQ(m_plugin.ReportFind(number), nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PartialReport, LostConnectionEndsEveryListedReport)
{
    CZntReportPartialKind* report = StartListed();
    ASSERT_FALSE(HasFailure());
    const std::string path = report->WorkbookPath();
    // No reply has come when the connection goes, so the report is destroyed while still
    // receiving, and its partial file goes with it. The pointer is dead from here on; only the
    // copied path is used.
    m_plugin.OnConnectionEvent(0);
    EXPECT_EQ(m_plugin.ReportCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(path));
}
} // namespace
