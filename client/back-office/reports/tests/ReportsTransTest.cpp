// The transactions report without its dialog: the dialog's answer is
// handed in as the dialog hands it; the parts come as the server pushes
// them; the status line and the output files are checked.
#include "reports/ReportTrans.h"
#include "tests/ReportsTestSupport.h"

using namespace reports_test;
using korrin::reportparams::TransRequestInput;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::ShellLaunches;

namespace
{
// The first user has one transaction with two data blocks, split by an unrelated element and with
// a line break in its text, and one with no blocks, no session and no status. The second user has
// no transactions. The text output and document tests both count on this shape: two users, two
// transactions, two blocks.
const char* const TWO_BLOCKS = R"(<?xml version="1.0" encoding="UTF-8"?>
<ROOT_TRANS><Params/><Data>
<UserInfo UID="7" Name1="Ivan" Name2="Petrovich" Name3="Sidorov" OrgCode="3" OrgName="Org">
<Trans TransNum="1" UID="7" TransID="501" MivoTime="10:00:01" ReplyTime="10:00:02" Status="3">
<TextData>ACTION=NEW
CLASS=TQBR</TextData><Reply>done</Reply>
<TransData ClassID="1" ClassCode="TQBR" Description="Shares"/>
<Other/>
<TransData ClassID="2" ClassCode="SPBFUT" Description="Futures"/>
</Trans>
<Trans TransNum="2" UID="7" TransID="502"/>
</UserInfo>
<UserInfo UID="9" Name3="NoTrans"/>
</Data></ROOT_TRANS>
)";

class TransReport : public ReportsTest
{
protected:
    // An empty output asks for no file of the user's own, and the reply then opens the workbook.
    // Otherwise the path's extension picks the format, so "out.txt" gives "txt". A nonzero orders
    // turns the request into the ORDERS one.
    std::unique_ptr<CZntReportTrans> Start(const std::string& output, int orders = 0)
    {
        auto report = std::make_unique<CZntReportTrans>(m_plugin.Info(), &m_holder);
        TransRequestInput input;
        input.dayFrom = 20260101;
        input.dayTo = 20260131;
        input.params.orders = orders;
        // Some tests call this more than once, so each report gets an empty alert instead of the
        // pairs of the one before.
        m_pairs = CAlert();
        report->TakeDialogAnswer(m_pairs, input, output);
        return report;
    }

    // The report is given this object's address. As a fixture member it outlives the reports,
    // which are locals of the test bodies.
    CZntReportTransData m_holder;
    CAlert m_pairs;
};

TEST_F(TransReport, StatusLineFollowsTheCountAndTheProcessedParts)
{
    // With a total of 0 there is nothing to take a percentage of, so the 10 processed are not
    // shown and the general text appears. Otherwise the share is a whole number: 250 of 1000 gives
    // 25%, and 1 of 3, which is 33.3, gives 33%.
    struct Case
    {
        int total;
        int processed;
        std::string status;
    } cases[] = {
        {0, 10, "Transactions report: Report generation..."},
        {1000, 250, "Transactions report: Processed transactions: 250 of 1000 (25%)"},
        {3, 1, "Transactions report: Processed transactions: 1 of 3 (33%)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.status);
        // Every case gets its own report, so the line starts again from the counting text and no
        // total carries over from the case before.
        auto report = Start({});
        EXPECT_EQ(Statuses().back(), "Transactions report: Calculating transaction count...");
        PushTotal(m_plugin, "TRANS", c.total);
        if (c.total != 0)
        {
            EXPECT_EQ(Statuses().back(),
                      "Transactions report: Transaction count: " + std::to_string(c.total) + ". Receiving data...");
        }
        PushXmlPiece(m_plugin, "TRANS", "<x/>", c.processed);
        EXPECT_EQ(Statuses().back(), c.status);
        CAlert reply = ReportReply("TRANS", 1);
        PushWorkbookPiece(m_plugin, "TRANS", "wb");
        report->TakeReply(&reply);
        // The reply clears the line.
        EXPECT_EQ(Statuses().back(), "");
    }
}

// Parts are matched by report name, so once orders has changed the name to ORDERS, the server's
// parts and the reply must carry that name, and the part files are named after it too.
TEST_F(TransReport, OrdersRenameTheRequestAndTheFiles)
{
    auto report = Start({}, 1);
    EXPECT_EQ(report->m_info.m_reportType, 10);
    EXPECT_EQ(report->m_info.m_reportName, "ORDERS");
    EXPECT_TRUE(m_plugin.IsReportPending(10) == false); // not listed in this test
    PushWorkbookPiece(m_plugin, "ORDERS", "book");
    PushXmlPiece(m_plugin, "ORDERS", "<a>\n", 1);
    // If this piece were accepted, the workbook compared below would hold more than "book".
    PushWorkbookPiece(m_plugin, "TRANS", "not ours");
    EXPECT_EQ(report->WorkbookPartPath(), XlsxPath("Report_MIVO_ORDERS1.xlsx"));
    EXPECT_EQ(report->XmlPartPath(), XmlPath("Report_MIVO_ORDERS1.xml"));
    // The reply can bring the last piece of XML. It is appended to the part file, and the line
    // feed of the earlier piece is stored as CR LF, so "<a>\n" and "</a>" become "<a>\r\n</a>".
    CAlert reply = ReportReply("ORDERS", 1, "</a>");
    EXPECT_TRUE(report->TakeReply(&reply));
    EXPECT_EQ(FileBytes(XmlPath("Report_MIVO_ORDERS1.xml")), "<a>\r\n</a>");
    EXPECT_EQ(FileBytes(XlsxPath("Report_MIVO_ORDERS1.xlsx")), "book");
    ASSERT_EQ(ShellLaunches().size(), 1u);
    EXPECT_EQ(ShellLaunches()[0].second, XlsxPath("Report_MIVO_ORDERS1.xlsx"));
}

TEST_F(TransReport, TextOutputWritesOneLinePerDataBlock)
{
    const std::string output = (m_folder / "out.txt").string();
    // A text output is appended to, unlike an XML output, which refuses a file that exists. This
    // line must therefore still come first in the result.
    WriteFileBytes(output, "existing\r\n");
    auto report = Start(output);
    EXPECT_EQ(report->OutputFormat(), "txt");
    PushXmlPiece(m_plugin, "TRANS", TWO_BLOCKS, 2);
    CAlert reply = ReportReply("TRANS", 1);
    EXPECT_TRUE(report->TakeReply(&reply));
    // The transaction's values are repeated on both lines, and just the class code and description
    // differ. The last name, Name3, goes before Name1 and Name2, and the line break inside the
    // text becomes a space so that a block stays on one line. Transaction 502 and user 9 have no
    // blocks and so leave no line.
    EXPECT_EQ(FileBytes(output),
              "existing\r\n"
              "7;Sidorov;Ivan;Petrovich;501;TQBR;Shares;10:00:01;10:00:02;3;done;ACTION=NEW CLASS=TQBR;\r\n"
              "7;Sidorov;Ivan;Petrovich;501;SPBFUT;Futures;10:00:01;10:00:02;3;done;ACTION=NEW CLASS=TQBR;\r\n");
    EXPECT_TRUE(ShellLaunches().empty());
}

TEST_F(TransReport, TextOutputOfXmlThatCannotBeReadWritesNothing)
{
    const std::string output = (m_folder / "broken.txt").string();
    auto report = Start(output);
    // The elements are never closed, so reading the part file back fails. The output must then not
    // even be created, and the failure shows in the return value without a message box.
    PushXmlPiece(m_plugin, "TRANS", "<ROOT_TRANS><Data>", 1);
    CAlert reply = ReportReply("TRANS", 1);
    EXPECT_FALSE(report->TakeReply(&reply));
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

TEST_F(TransReport, XmlOutputCopiesThePartFileButNeverOverwrites)
{
    const std::string fresh = (m_folder / "copy.xml").string();
    auto report = Start(fresh);
    PushXmlPiece(m_plugin, "TRANS", "<ROOT_TRANS/>", 1);
    CAlert reply = ReportReply("TRANS", 1);
    EXPECT_TRUE(report->TakeReply(&reply));
    EXPECT_EQ(FileBytes(fresh), "<ROOT_TRANS/>");

    const std::string existing = (m_folder / "existing.xml").string();
    WriteFileBytes(existing, "mine");
    // The second report is built while the first still exists; the assignment destroys the first
    // afterwards.
    report = Start(existing);
    PushXmlPiece(m_plugin, "TRANS", "<ROOT_TRANS/>", 1);
    // The box appears inside TakeReply, so the answer to it has to be set up beforehand.
    ExpectMessageBox(IDOK, {}, "Can't open file " + existing);
    CAlert second = ReportReply("TRANS", 1);
    EXPECT_FALSE(report->TakeReply(&second));
    EXPECT_EQ(FileBytes(existing), "mine");
}

TEST_F(TransReport, UnloadWhileReceivingDeletesBothPartFilesAndClearsTheStatus)
{
    auto report = Start({});
    PushXmlPiece(m_plugin, "TRANS", "<a>", 1);
    PushWorkbookPiece(m_plugin, "TRANS", "half");
    // The paths are read now because the report is gone by the time the files are looked for.
    const std::string xml = report->XmlPartPath();
    const std::string workbook = report->WorkbookPartPath();
    // Without these two checks the test would also pass if the files had never been written.
    ASSERT_TRUE(std::filesystem::exists(xml));
    ASSERT_TRUE(std::filesystem::exists(workbook));
    // Destroying the report before any reply has come stands for the unload. After a reply the
    // part files stay, as the next test shows.
    report.reset();
    EXPECT_FALSE(std::filesystem::exists(xml));
    EXPECT_FALSE(std::filesystem::exists(workbook));
    EXPECT_EQ(Statuses().back(), "");
}

TEST_F(TransReport, NoDataKeepsThePartFiles)
{
    auto report = Start({});
    PushWorkbookPiece(m_plugin, "TRANS", "kept");
    ExpectMessageBox(IDOK, "Information", "There is no information");
    // A count of 0 makes the reply fail with the message, yet it still ends the receiving, so
    // destroying the report below does not delete the workbook part.
    CAlert reply = ReportReply("TRANS", 0);
    EXPECT_FALSE(report->TakeReply(&reply));
    const std::string workbook = report->WorkbookPartPath();
    report.reset();
    EXPECT_EQ(FileBytes(workbook), "kept");
}

TEST(TransDocument, MissingAttributesReadAsZeroOrEmpty)
{
    const std::string path = win32ui::testing::TestFolder() + "/doc.xml";
    WriteFileBytes(path, TWO_BLOCKS);
    korrin::reports::TransDocument document;
    ASSERT_TRUE(korrin::reports::ReadTransDocument(path, document));
    ASSERT_EQ(document.size(), 2u);
    ASSERT_EQ(document[0].transactions.size(), 2u);
    // The element between the two data blocks is not one of them.
    EXPECT_EQ(document[0].transactions[0].blocks.size(), 2u);
    // This transaction has just its number, user and ID. A missing number reads as 0 and a missing
    // text as empty, so neither makes the reading fail.
    const korrin::reports::Transaction& bare = document[0].transactions[1];
    EXPECT_EQ(bare.transId, 502);
    EXPECT_EQ(bare.sessionId, 0);
    EXPECT_EQ(bare.status, "");
    EXPECT_TRUE(bare.blocks.empty());
    // A user without transactions still gets an entry in the document.
    EXPECT_EQ(document[1].name1, "");
    EXPECT_EQ(document[1].uid, 9);
}
} // namespace
