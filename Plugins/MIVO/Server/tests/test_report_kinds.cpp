// The stop-order, transaction statistics and two-factor events reports on
// a module object of this process and a seeded database, their workbooks
// read back by openpyxl (those sent in parts joined as the client joins
// them); the two-factor builder's sheet breaks.
#include "ActivityReports.h"
#include "CertificateMaker.h"
#include "LimitReports.h"
#include "ReportModuleTest.h"
#include "ReportTestSupport.h"
#include "TMIVODB.h"
#include "TestServerCallbacks.h"
#include "TransactionRecords.h"
#include "Users2Auth.h"

#include "Domain/ChangeNotification.h"
#include "VanmoorTestEnv.h"

#include "FileUtils.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

using namespace vanmoortest;
using namespace reporttest;

namespace
{
// Each StatisticsReports test builds its own fixture, and the constructor hands this number to
// Start, so the tests reuse it one after another.
constexpr int kPort = 7453;

// The time the builders' own tests stamp their reports with.
SYSTEMTIME SecondOfJanuary()
{
    // Value-initialised, so the hours, minutes, seconds and milliseconds stay zero; only the date
    // is filled in below.
    SYSTEMTIME time = {};
    time.wYear = 2024;
    time.wMonth = 1;
    time.wDay = 2;
    return time;
}

// The last row any cell of each sheet uses, in sheet order.
std::vector<int> LastRows(const std::string& dump)
{
    // One entry per "sheet " line. The highest row is kept rather than the last one read, so the
    // result does not depend on the order in which the dump lists the cells.
    std::vector<int> rows;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line))
    {
        // rfind with position 0 is a prefix test. A new sheet starts at 0, so a sheet without
        // cells still shows up in the result. The emptiness check below keeps back() from being
        // called before the first sheet line, which would be undefined.
        if (line.rfind("sheet ", 0) == 0)
            rows.push_back(0);
        else if (line.rfind("cell ", 0) == 0 && !rows.empty())
        {
            // "cell <letters><row> ..."
            std::size_t pos = 5;
            // For "cell AB12 s 'x'" the loop moves pos from 5 to 7, and atoi then reads 12 and
            // stops at the space. The cast matters because isupper is undefined for negative char
            // values.
            while (pos < line.size() && std::isupper(static_cast<unsigned char>(line[pos])))
                ++pos;
            // Compared with the row so far, so a later cell in a higher row of the sheet cannot
            // lower the result.
            rows.back() = std::max(rows.back(), std::atoi(line.c_str() + pos));
        }
    }
    return rows;
}

// The workbook parts a report sent to the user, joined in order; every
// part must be a workbook part of that report.
std::vector<unsigned char> JoinedParts(const std::string& report)
{
    // Every alert recorded so far is read, whichever report sent it. A test that runs several such
    // reports has to call testserver::Clear() between them, or the parts of an earlier one are
    // joined in front or fail the name check.
    std::vector<unsigned char> joined;
    for (const testserver::UserAlert& sent : testserver::UserAlerts())
    {
        // The bytes are unwrapped in layers: the sent bytes form an alert, the alert converts to a
        // change notification, and the notification's data is again an alert that holds one byte
        // vector.
        CAlert alert(sent.bytes.data(), static_cast<unsigned>(sent.bytes.size()));
        ChangeNotification notice = ChangeNotification::ConvertFrom(alert);
        // EXPECT and not ASSERT, because the fatal macros return without a value and so do not
        // compile in a function that returns a vector.
        EXPECT_EQ(notice.GetTableName(), report);
        EXPECT_EQ(static_cast<int>(notice.GetActionType()), 1);
        CAlert data(notice.GetAlertData().get_data(), notice.GetAlertData().get_size());
        std::vector<unsigned char> part;
        data >> part;
        // Appended in the order sent. The workbook is one archive cut into pieces, so a different
        // order would leave bytes that openpyxl cannot open.
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Fixture for the reports that run against the module. The constructor seeds organisations,
// people, rights and transactions and then starts the module; a test adds its own rows afterwards,
// asks through Report and checks the XML and the workbook of the reply. ASSERT cannot be used in a
// constructor, so each test checks initialized first.
class StatisticsReports : public ReportModuleTest
{
protected:
    StatisticsReports()
    {
        // The ampersand and the Cyrillic name are deliberate: the tests expect "Firm &amp; Co" in
        // the XML, "Firm & Co" in the workbook, and the Cyrillic name unharmed in both.
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (1, 100, 'Firm & Co'), "
                      "(2, 200, 'Филиал')");
        // 2 reads both reports; 3 holds the module right only; 6 administers
        // the sub-broker of organisation 200; 10 and 12 trade and log on.
        const std::vector<SeededPerson> users = {
            {2, "", 1, "F2", "M2", "Reader"},   {3, "", 1, "F3", "M3", "Module"},
            {6, "", 2, "F6", "M6", "Broker"},   {10, "", 1, "F10", "M10", "Smith \"&\""},
            {12, "", 2, "F12", "M12", "Jones"}, {42, "", 1, "F42", "M42", "Answer"}};
        AddPeople(database, users);
        // User 3 shares the pair {1, 1} with this user and gets nothing else, so the refusals
        // tested for user 3 come from the other entries of this list.
        database.GrantRights(2, {{1, 1}, {116, 1}, {118, 1}, {119, 1}, {122, 1}, {124, 1}, {125, 1}, {127, 1}});
        database.GrantRights(3, {{1, 1}});
        // The returned text is passed to Start below, so the administrator has to be set up before
        // the module is started.
        const std::string brokers = AddSubBrokerAdministrator(database, folder, 6, 200, {1, 118, 119, 127});
        // 5 March: 17 transactions at various times, 4 of them licensed
        // (two of user 12); 6 March: 3; 7 March: 1, outside the period.
        std::string values;
        // Ids 100 to 116 at half past each hour from 00:30 to 16:30. Even i goes to user 10 (9
        // rows), odd i to user 12 (8 rows). The first four are licensed, two for each user. The
        // leading "0" keeps the hour at two digits.
        for (int i = 0; i < 17; ++i)
            values += (values.empty() ? "" : ", ") + std::string("(") + std::to_string(100 + i) + ", " +
                      (i % 2 == 0 ? "10" : "12") + ", '2024-03-05 " + (i < 10 ? "0" : "") + std::to_string(i) +
                      ":30:00', " + (i < 4 ? "1" : "0") + ")";
        // The two rows of user 10 sit at the very start and the last half second of 6 March, to
        // test both ends of the day. User 99 is nobody seeded. Row 300 is at the first instant
        // after the period. Together with the 17 above the period holds 20 rows, 11 of them of
        // user 10.
        values += ", (200, 10, '2024-03-06 00:00:00', 0), (201, 10, '2024-03-06 23:59:59.5', 0), "
                  "(202, 99, '2024-03-06 12:00:00', 0), (300, 10, '2024-03-07 00:00:00', 1)";
        database.Exec("INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, SERVER_TIME, LICENSED) VALUES " + values);
        std::vector<int> ids;
        for (const SeededPerson& user : users)
            ids.push_back(user.id);
        // Comes last, so the module starts on a database that already holds the people, rights and
        // transactions.
        Start(kPort, brokers, ids);
    }

    // Builds a request, runs it and parses the answer. params is inserted as it stands and must
    // already be alert text, or empty; only the name is quoted here. The answer is parsed as a
    // finished report, so tests that expect a refusal call db.GetReport directly and format the
    // alert themselves.
    ReportReply Report(int user, const std::string& name, const std::string& params, bool& result)
    {
        CAlert alert = alerttext::Parse("[\"REPORTNAME\" " + alerttext::Quote(name) + "] [\"REPORTPARAMS\" [" + params +
                                        " [\"CURRENT_TIME\" short:2024 short:3 short:8 short:9 short:0 "
                                        "short:0]]]");
        // Rewinds the alert so that GetReport reads it from its first field.
        alert.set_begin();
        // The same alert carries the request in and the reply out; after this call the request is
        // gone from it.
        result = db.GetReport(alert, user);
        return ReportReply(alert);
    }
};

TEST_F(StatisticsReports, TransactionsPerDayOfThePeriod)
{
    ASSERT_TRUE(initialized);
    // Day rows start at row 4 and the total follows them directly, so two days put it in row 6 and
    // one day in row 5. A day with nothing to count gets no row: 6 March is absent from the
    // licensed case, whose four rows are all on the 5th, and from the case of user 6, who sees the
    // 8 rows of user 12.
    const struct
    {
        int user;
        const char* params;
        const char* days;
        const char* total;
        const char* totalRow;
    } cases[] = {
        // Every transaction of the two days, the one of no known user too.
        {2, "", "cell A4 s '2024-03-05'\ncell B4 s '17'\ncell A5 s '2024-03-06'\ncell B5 s '3'\n", "20", "6"},
        {2, "[\"LICENSED\" 1]", "cell A4 s '2024-03-05'\ncell B4 s '4'\n", "4", "5"},
        // The sub-broker's administrator counts his users' only.
        {6, "", "cell A4 s '2024-03-05'\ncell B4 s '8'\n", "8", "5"},
    };
    for (const auto& c : cases)
    {
        bool result = false;
        const ReportReply reply = Report(
            c.user, "STAT_TRANS", std::string("[\"DAYFROM\" 20240305] [\"DAYTO\" 20240306] ") + c.params, result);
        ASSERT_TRUE(result) << c.params;
        EXPECT_EQ(reply.hasData, 1);
        // GroupBy is expected as 0 although the request does not name it, so 0 is the value of a
        // request without GROUPBY.
        EXPECT_NE(reply.xml.find(std::string("<Params DayFrom=\"2024-03-05\" DayTo=\"2024-03-06\" Total=\"") + c.total +
                                 "\" GroupBy=\"0\""),
                  std::string::npos)
            << reply.xml;
        // Counted by day, the report still carries one user element, with id 0 and count 0. The
        // per-user form does the reverse and carries one empty day record.
        EXPECT_NE(reply.xml.find("<User UserID=\"0\" CountTrans=\"0\""), std::string::npos) << reply.xml;
        const std::string sheets = Openpyxl(folder, reply.workbook);
        // The expected text is one unbroken run from the captions to the total, so an extra day, a
        // changed order or a total in another row makes the search fail.
        EXPECT_NE(sheets.find(std::string("cell A3 s 'Date'\ncell B3 s 'Quantity'\n") + c.days + "cell A" + c.totalRow +
                              " s 'Total transactions during period'\ncell B" + c.totalRow + " s '" + c.total + "'\n"),
                  std::string::npos)
            << c.user << " " << c.params << "\n"
            << sheets;
        // The LICENSED parameter changes the title as well as the count, so the expected title is
        // picked from the parameters. The doubled backslash stands for the two characters with
        // which the dump shows a line break inside a cell.
        const bool licensed = std::string(c.params).find("LICENSED") != std::string::npos;
        EXPECT_NE(sheets.find(licensed ? "cell A1 s 'Report on licensed transactions for the period\\nfrom 05.03.2024"
                                       : "cell A1 s 'Report on transactions statistics for the period\\nfrom "
                                         "05.03.2024 till 06.03.2024'"),
                  std::string::npos)
            << sheets;
    }
}

TEST_F(StatisticsReports, TransactionsPerUserAndEmptyPeriods)
{
    ASSERT_TRUE(initialized);
    bool result = false;
    // The same period as before, now split by user: 1 for the unknown user, 11 for user 10 and 8
    // for user 12 add up to the same 20.
    ReportReply reply = Report(2, "STAT_TRANS", "[\"DAYFROM\" 20240305] [\"DAYTO\" 20240306] [\"GROUPBY\" 1]", result);
    ASSERT_TRUE(result);
    // Ordered by user; the unknown user 99 comes as user 0 with no names.
    const std::string xml = Utf8(reply.xml);
    const std::size_t unknown = xml.find("<User UserID=\"0\" CountTrans=\"1\" UserName1=\"\"");
    // 11 is the 9 even rows of 5 March plus the two edge rows of 6 March. The quotes and
    // ampersands of the name and the organisation must be escaped here, while the workbook below
    // shows them as plain characters.
    const std::size_t smith = xml.find("<User UserID=\"10\" CountTrans=\"11\" UserName1=\"F10\" UserName2=\"M10\" "
                                       "UserName3=\"Smith &quot;&amp;&quot;\" OrgCode=\"100\" OrgName=\"Firm &amp; "
                                       "Co\" />");
    const std::size_t jones = xml.find("<User UserID=\"12\" CountTrans=\"8\"");
    EXPECT_NE(unknown, std::string::npos) << xml;
    EXPECT_NE(smith, std::string::npos) << xml;
    EXPECT_NE(jones, std::string::npos) << xml;
    EXPECT_LT(smith, jones);
    // The per-day list has nothing to say when grouping by user; it holds a single record with the
    // date 1900-01-01 and count 0.
    EXPECT_NE(xml.find("<Record ServerTime=\"1900-01-01\" TransCount=\"0\" />"), std::string::npos);
    const std::string sheets = Openpyxl(folder, reply.workbook);
    // The first block on the sheet is that of user 10, and the last name comes first, then the
    // first and middle names on lines of their own. User 0 is listed in the XML but does not take
    // this place.
    EXPECT_NE(sheets.find("cell A3 s 'User name'\ncell B3 s 'Smith \"&\"\\nF10\\nM10'\ncell A4 s 'User ID'\n"
                          "cell B4 s '10'\n"),
              std::string::npos)
        << sheets;

    // Nothing in the period: no data unless empty reports are asked for;
    // the sheet says so either way.
    for (const bool buildEmpty : {false, true})
    {
        // The file is rewritten while the module is running, and the next request is expected to
        // follow the new value. buildxmlreport has to be repeated because the whole file is
        // replaced.
        folder.Write("hestor.ini",
                     std::string("[General]\nbuildxmlreport=1\nbuildemptyreport=") + (buildEmpty ? "1" : "0") + "\n");
        // Both days lie before the earliest seeded transaction, so the query succeeds and finds
        // nothing; that is a true result and not an error.
        reply = Report(2, "STAT_TRANS", "[\"DAYFROM\" 20230101] [\"DAYTO\" 20230102]", result);
        ASSERT_TRUE(result);
        EXPECT_EQ(reply.hasData, buildEmpty ? 1 : 0);
        EXPECT_NE(Openpyxl(folder, reply.workbook).find("cell A3 s 'There are no records for this period.'"),
                  std::string::npos);
    }
}

TEST_F(StatisticsReports, TwoFactorEventsOfThePeriodByUser)
{
    ASSERT_TRUE(initialized);
    // User 12's events come first, user 10's around and after them.
    database.Exec("INSERT INTO audit.AUDIT_LOG (id, action_time, action, user_uid, db_user, action_details, "
                  "action_parameter0, action_parameter1, action_parameter2) VALUES "
                  "(1001, '2024-01-05 10:00:00', 'SRV_USER_LOGON', 12, 'mivo', 'in <ok>', 'pwd', '0', '10.0.0.12'), "
                  "(1002, '2024-01-06 10:00:00', 'SRV_USER_2AUTH', 10, 'mivo', 'sms', 'otp', '0', '10.0.0.10'), "
                  "(1003, '2024-01-07 10:00:00', 'SRV_USER_LOGOUT', 12, 'mivo', '', '', '0', '10.0.0.12'), "
                  "(1004, '2024-01-31 23:59:59', 'SRV_USER_LOGON', 10, 'mivo', 'late', '', '0', '10.0.0.10'), "
                  "(1005, '2024-02-01 00:00:00', 'SRV_USER_LOGOUT', 10, 'mivo', 'midnight', '', '0', '10.0.0.10'), "
                  "(1006, '2023-12-31 23:59:59', 'SRV_USER_LOGON', 10, 'mivo', 'before', '', '0', '10.0.0.10')");
    // Without TIMETO the period reaches up to and including the midnight after DAYTO, so event
    // 1005 at 2024-02-01 00:00:00 is listed. TIMETO 235959 ends it at the last second of the 31st,
    // which keeps 1004 and drops 1005. Event 1006 is one second too early in either case. User 6
    // administers the sub-broker of user 12 and must not see user 10.
    const struct
    {
        int user;
        const char* params;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {2,
         "[\"DAYFROM\" 20240101] [\"DAYTO\" 20240131]",
         {"ID=\"1004\"", "ID=\"1005\"", "ID=\"1001\""},
         {"ID=\"1006\""}},
        {2, "[\"DAYFROM\" 20240101] [\"DAYTO\" 20240131] [\"TIMETO\" 235959]", {"ID=\"1004\""}, {"ID=\"1005\""}},
        {2, "[\"USER\" 12] [\"DAYFROM\" 20240101] [\"DAYTO\" 20240131]", {"ID=\"1003\""}, {"UserID=\"10\""}},
        {6, "[\"DAYFROM\" 20240101] [\"DAYTO\" 20240131]", {"<User UserID=\"12\""}, {"<User UserID=\"10\""}},
    };
    for (const auto& c : cases)
    {
        bool result = false;
        const ReportReply reply = Report(c.user, "USER_2AUTH", c.params, result);
        ASSERT_TRUE(result) << c.params;
        EXPECT_EQ(reply.hasData, 1) << c.params;
        for (const char* part : c.present)
            EXPECT_NE(reply.xml.find(part), std::string::npos) << c.params << " " << part << "\n" << reply.xml;
        for (const char* part : c.absent)
            EXPECT_EQ(reply.xml.find(part), std::string::npos) << c.params << " " << part << "\n" << reply.xml;
    }

    bool result = false;
    const ReportReply reply =
        Report(2, "USER_2AUTH", "[\"DAYFROM\" 20240101] [\"DAYTO\" 20240131] [\"TIMETO\" 235959]", result);
    ASSERT_TRUE(result);
    // Event 1002 is followed directly by 1004, although 1003 of user 12 lies between them in time:
    // events are gathered under their user. User 10 comes before user 12 even though the earliest
    // event belongs to 12. The UserID of -1 in the parameters is what a request without USER
    // gives.
    EXPECT_NE(
        reply.xml.find("<Params UserID=\"-1\" DayFrom=\"2024-01-01T00:00:00\" DayTo=\"2024-01-31T23:59:59\" "
                       "/><Data><User UserID=\"10\" Name1=\"F10\" Name2=\"M10\" Name3=\"Smith &quot;&amp;&quot;\" "
                       "OrgCode=\"100\" OrgName=\"Firm &amp; Co\" ><Event ID=\"1002\" "
                       "action_time=\"2024-01-06T10:00:00\" action=\"SRV_USER_2AUTH\" db_user=\"mivo\" "
                       "Details=\"sms\" AuthType=\"otp\" Result=\"0\" UID=\"10\" IpAddress=\"10.0.0.10\" />"
                       "<Event ID=\"1004\""),
        std::string::npos)
        << reply.xml;
    EXPECT_NE(reply.xml.find("</User><User UserID=\"12\""), std::string::npos) << reply.xml;
    // The details of event 1001 contain angle brackets, which would break the document if they
    // were copied unescaped.
    EXPECT_NE(reply.xml.find("Details=\"in &lt;ok&gt;\""), std::string::npos) << reply.xml;
    const std::string sheets = Openpyxl(folder, reply.workbook);
    // The user takes rows 3 and 4 and the first event rows 5 to 9. Row 10 stays blank and the next
    // event starts at row 11, so each event uses six rows. The action code is replaced by a
    // readable text, while the XML keeps SRV_USER_2AUTH.
    EXPECT_NE(sheets.find("cell A1 s 'Report on Mivo two - factor authentication from 01.01.2024 00:00:00 to "
                          "31.01.2024 23:59:59'\ncell A3 s 'User ID'\ncell B3 s '10'\ncell A4 s 'User'\n"
                          "cell B4 s 'Smith \"&\"\\nF10\\nM10'\ncell A5 s 'Action Time'\n"
                          "cell B5 s '06.01.2024 10:00:00'\ncell A6 s 'Action'\n"
                          "cell B6 s 'Two-factor authentication is using'\ncell A7 s 'Data base name'\n"
                          "cell B7 s 'mivo'\ncell A8 s 'Details'\ncell B8 s 'sms'\ncell A9 s 'IpAddress'\n"
                          "cell B9 s '10.0.0.10'\ncell A11 s 'Action Time'\n"),
              std::string::npos)
        << sheets;
}

TEST_F(StatisticsReports, TwoFactorEventsWithoutTheProcedureOrWithoutTheRight)
{
    ASSERT_TRUE(initialized);
    // Takes away the function the report reads its events from. The report is then expected to
    // succeed with an empty Data element instead of failing.
    database.Exec("DROP FUNCTION dbo.db_get_user_2auth_report(integer, timestamp, timestamp)");
    for (const bool buildEmpty : {false, true})
    {
        folder.Write("hestor.ini",
                     std::string("[General]\nbuildxmlreport=1\nbuildemptyreport=") + (buildEmpty ? "1" : "0") + "\n");
        bool result = false;
        const ReportReply reply = Report(2, "USER_2AUTH", "[\"DAYFROM\" 20240101] [\"DAYTO\" 20240131]", result);
        ASSERT_TRUE(result);
        EXPECT_EQ(reply.hasData, buildEmpty ? 1 : 0);
        EXPECT_NE(reply.xml.find("<Data></Data></ROOT_USER_2AUTH>"), std::string::npos) << reply.xml;
        const std::string sheets = Openpyxl(folder, reply.workbook);
        // Compared with buildEmpty and not with true: this report writes the sentence on the sheet
        // only when empty reports are asked for, unlike the transaction statistics, which write it
        // either way.
        EXPECT_EQ(sheets.find("There are no records") != std::string::npos, buildEmpty) << sheets;
    }
    // Each report needs its own right; user 3 holds the module's only.
    for (const char* name : {"USER_2AUTH", "STAT_TRANS", "STOP_ORDERS", "LOAD_LIMITS_DEPO", "LOAD_LIMITS_MONEY",
                             "CORR_LIMITS_DEPO", "CORR_LIMITS_MONEY", "USER_ACTIVITY", "M2A_USERS", "TRANSVERIFY"})
    {
        // The parameters are empty on purpose. The answer has to be the refusal for every name in
        // the list, whatever each report would otherwise need.
        CAlert alert = alerttext::Parse(std::string("[\"REPORTNAME\" \"") + name + "\"] [\"REPORTPARAMS\" []]");
        alert.set_begin();
        EXPECT_FALSE(db.GetReport(alert, 3));
        // On refusal GetReport returns false and leaves an error reply in the alert, which is
        // compared as a whole, including the name of the report and code 2.
        EXPECT_EQ(alerttext::Format(alert), ErrorReplyText(name, 2, "sufficient permission to perform this operation"));
    }
}

// Stop orders of 5 March: 1 (user 10, set at the day's midnight, placed
// and expired yesterday, percent offset), 2 (user 12, cancelled, good till
// cancelled, its transaction missing), 3 (user 10, client code "XAB");
// 4 and 5 lie outside the day.
void SeedStopOrders(ModuleDatabase& database)
{
    // Order 1 refers to this transaction. Its time is weeks before the reported day, so the status
    // "o" expected in the report shows that the lookup is not limited to the period.
    database.Exec("INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, TRANS_STATUS, SERVER_TIME) VALUES "
                  "(500, 10, 'o', '2024-01-01 10:00:00')");
    // With SCALE 2 the whole numbers of order 1 read 12345 as 123.45, 10050 as 100.50 and the
    // offset 150 as 1.50. Its type 257 is 256 + 1 and is reported as 1. The expiry date is
    // relative to current_date, so the order has expired on whatever day the test runs. Orders 4
    // and 5 miss the day by one second or less on either side.
    database.Exec(
        "INSERT INTO dbo.STOP_ORDERS (STOP_ORDER_ID, USER_ID, SET_TIME, expiry_date, STATUS, stop_type, SCALE, "
        "CO_SCALE, STOP_PRICE, so_order_flags, \"offset\", condition, OPERATION, PRICE, VOLUME, client_code, "
        "GENERATED_TRANS_ID, TRDACC_ID, CLASS_CODE, SEC_CODE, RESULT_ORDER_NUM) VALUES "
        "(1, 10, '2024-03-05 00:00:00', current_date - 1, 'N', 257, 2, 0, 12345, 8, 150, '>', 'B', 10050, 7, "
        "'ABC', 500, 'ACC<1>', 'TQBR', 'SBER', 77), "
        "(2, 12, '2024-03-05 12:00:00', NULL, 'D', 4, 0, 0, 5, 0, 3, '<', 'S', 1, 1, 'AB', 999, '', '', '', 0), "
        "(3, 10, '2024-03-05 13:00:00', NULL, 'N', 6, 0, 0, 5, 0, 0, '>', 'S', 1, 1, 'XAB', 0, '', '', '', 0), "
        "(4, 10, '2024-03-06 00:00:00', NULL, 'N', 1, 0, 0, 5, 0, 0, '>', 'S', 1, 1, 'ABC', 0, '', '', '', 0), "
        "(5, 10, '2024-03-04 23:59:59', NULL, 'N', 1, 0, 0, 5, 0, 0, '>', 'S', 1, 1, 'ABC', 0, '', '', '', 0)");
}

TEST_F(StatisticsReports, StopOrdersInTheWideLayout)
{
    ASSERT_TRUE(initialized);
    SeedStopOrders(database);
    bool result = false;
    // SUBTYPE 8 selects the wide layout; the next test leaves it out and gets the two-column form,
    // whose title is in A1 instead of D2.
    const ReportReply reply =
        Report(2, "STOP_ORDERS", "[\"DAYFROM\" 20240305] [\"DAYTO\" 20240305] [\"SUBTYPE\" 8]", result);
    ASSERT_TRUE(result);
    EXPECT_EQ(reply.hasData, 1);
    // The workbook came ahead of the reply, in parts.
    EXPECT_TRUE(reply.workbook.empty());
    const std::vector<unsigned char> workbook = JoinedParts("STOP_ORDERS");
    ASSERT_FALSE(workbook.empty());

    // Order 1 is stored with status N, but its expiry date has passed, so it is reported as E.
    // Times and dates that are not set come as 1900-01-01. Order 2 names transaction 999, which
    // does not exist, and therefore has an empty TransStatus; its type 4 has no description.
    for (const char* part :
         {"<ROOT_STOP_ORDERS><Params UserID=\"-1\" DayFrom=\"2024-03-05\" DayTo=\"2024-03-05\" /><Data><User "
          "UserID=\"10\"",
          "<StopOrder StopOrderID=\"1\" SetTime=\"2024-03-05T00:00:00\" RunTime=\"1900-01-01T00:00:00\"",
          "GoodTillCancel=\"0\" Status=\"E\"", "StopType=\"1\" StopTypeDesc=\"Stop - limit\"",
          "<StopCondition Condition=\"&gt;\" StopPrice=\"12345\" StopPricePrepared=\"123.45\"",
          "Offset=\"150\" OffsetPrepared=\"1.50\" OffsetMode=\"0\"", "PricePrepared=\"100.50\"",
          "TrdAcc=\"ACC&lt;1&gt;\"", "TransStatus=\"o\"",
          "<StopOrder StopOrderID=\"2\" SetTime=\"2024-03-05T12:00:00\" RunTime=\"1900-01-01T00:00:00\" "
          "KillTime=\"1900-01-01T00:00:00\" ExpireDate=\"1900-01-01\" GoodTillCancel=\"1\" Status=\"D\"",
          "StopType=\"4\" StopTypeDesc=\"\"", "TransStatus=\"\"", "</User></Data></ROOT_STOP_ORDERS>"})
        EXPECT_NE(reply.xml.find(part), std::string::npos) << part << "\n" << reply.xml;
    // Order 4 is at midnight of 6 March and order 5 at the last second of 4 March, so neither end
    // of the day may take in its neighbour.
    EXPECT_EQ(reply.xml.find("StopOrderID=\"4\""), std::string::npos);
    EXPECT_EQ(reply.xml.find("StopOrderID=\"5\""), std::string::npos);
    // Users in the order of their first stop order, theirs in arrival order.
    EXPECT_LT(reply.xml.find("StopOrderID=\"3\""), reply.xml.find("<User UserID=\"12\""));

    const std::string sheets = Openpyxl(folder, workbook);
    // Each user has a sheet named by id. Only the first carries the title, in row 2, so its user
    // block starts at row 3 and its first order at row 8; on the sheet of user 12 both are one row
    // higher. An order takes ten rows, which puts order 3 at row 18, right after order 1.
    for (const char* part : {"sheet 10\n",
                             "cell D2 s 'Report on stop orders  for the period\\nfrom 05.03.2024 till 05.03.2024'\n",
                             "cell D3 s 'User'\ncell G3 s 'Smith \"&\"\\nF10\\nM10'\n",
                             "cell D6 s 'Organization code'\ncell G6 s '100'\n",
                             "cell A7 s 'ID'\n",
                             "cell A8 s '1'\n",
                             "cell D8 s 'Expired'\n",
                             "cell E8 s 'Type of order:'\n",
                             "cell F8 s 'Stop - limit'\n",
                             "cell G8 s 'Direction of order:'\ncell H8 s 'buy'\n",
                             "cell E9 s 'Stop order price:'\ncell F9 s '>123.45'\n",
                             "cell E13 s 'Offset:'\ncell F13 s '1.50%'\n",
                             "cell G14 s 'Status:'\ncell H14 s 'Executed by trading system successfully'\n",
                             "cell G16 s 'Number in TS:'\ncell H16 s '77'\n",
                             "cell A18 s '3'\n",
                             "sheet 12\n",
                             "cell D2 s 'User'\n",
                             "cell A6 s 'ID'\n",
                             "cell A7 s '2'\n",
                             "cell B9 s 'Expiry date:'\ncell C9 s 'GTC'\n"})
        EXPECT_NE(sheets.find(part), std::string::npos) << part << "\n" << sheets;
    EXPECT_NE(sheets.find(" A9:A16 "), std::string::npos) << sheets;
}

TEST_F(StatisticsReports, StopOrdersOfAClientCodeAUserOrASubBroker)
{
    ASSERT_TRUE(initialized);
    SeedStopOrders(database);
    // The client code matches from the beginning: "AB" finds ABC and AB, orders 1 and 2, but not
    // XAB of order 3. "A%" finds nothing, because the percent sign would have to be in the code
    // itself. User 6 gets order 2 alone, since it belongs to user 12.
    const struct
    {
        int user;
        std::string params;
        std::vector<int> listed;
    } cases[] = {
        {2, "", {1, 2, 3}},
        {2, "[\"CLIENT_CODE\" \"AB\"]", {1, 2}},
        {2, "[\"CLIENT_CODE\" \"ABC\"]", {1}},
        // Compared as a value: quotes and wildcards are plain characters.
        {2, "[\"CLIENT_CODE\" \"A' OR '1'='1\"]", {}},
        {2, "[\"CLIENT_CODE\" \"ABC'; DELETE FROM dbo.STOP_ORDERS; --\"]", {}},
        {2, "[\"CLIENT_CODE\" \"A%\"]", {}},
        {2, "[\"USER\" 12]", {2}},
        {6, "", {2}},
    };
    for (const auto& c : cases)
    {
        // Each run of this report sends its workbook as alerts, so those of the previous case are
        // dropped first.
        testserver::Clear();
        bool result = false;
        const ReportReply reply =
            Report(c.user, "STOP_ORDERS", "[\"DAYFROM\" 20240305] [\"DAYTO\" 20240305] " + c.params, result);
        ASSERT_TRUE(result) << c.params;
        EXPECT_EQ(reply.hasData, c.listed.empty() ? 0 : 1) << c.params;
        std::vector<int> listed;
        // The closing quote is part of the search, so an id cannot match as the start of a longer
        // one. Ids are tried in rising order, which makes the list independent of the order in the
        // report.
        for (int id = 1; id <= 5; ++id)
            if (reply.xml.find("StopOrderID=\"" + std::to_string(id) + "\"") != std::string::npos)
                listed.push_back(id);
        EXPECT_EQ(listed, c.listed) << c.user << " " << c.params;
    }
    // The statement inside one of the client codes above was compared as text and not run, so the
    // five seeded orders are still there.
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.STOP_ORDERS"), "5");

    // The two-column form shows the generated transaction's status text.
    testserver::Clear();
    bool result = false;
    // ABC leaves order 1, the one with an existing transaction, so the status text on the sheet
    // can only come from transaction 500.
    Report(2, "STOP_ORDERS", "[\"DAYFROM\" 20240305] [\"DAYTO\" 20240305] [\"CLIENT_CODE\" \"ABC\"]", result);
    const std::string sheets = Openpyxl(folder, JoinedParts("STOP_ORDERS"));
    for (const char* part :
         {"cell A1 s 'Report on stop orders  for the period\\nfrom 05.03.2024 till 05.03.2024'\n", "cell A3 s 'User'\n",
          "cell A7 s 'Stop order number'\ncell B7 s '1'\n", "s 'Transaction status'\ncell B",
          "s 'Executed by trading system successfully'\n", "s 'Stop order type'\ncell B", "s 'Stop - limit'\n"})
        EXPECT_NE(sheets.find(part), std::string::npos) << part << "\n" << sheets;

    // Without the right: refused.
    CAlert alert = alerttext::Parse("[\"REPORTNAME\" \"STOP_ORDERS\"] [\"REPORTPARAMS\" []]");
    // As in Report, the alert is rewound before it is handed over; the call is made directly
    // because the refusal is not a report.
    alert.set_begin();
    EXPECT_FALSE(db.GetReport(alert, 3));
    EXPECT_EQ(alerttext::Format(alert),
              ErrorReplyText("STOP_ORDERS", 2, "sufficient permission to perform this operation"));
}

// Limits of 5 March: cash limits of firm F1 (client "Клиент", scale 2,
// leverage 250; another with leverage -1 and no scale), depository limits
// of firms F1 and "F'2" with texts to escape, a correction of flags 0x021.
void SeedLimits(ModuleDatabase& database)
{
    // The blanks around the first firm are to be trimmed, so that both rows fall under one F1.
    // With scale 2 the balance 125 reads 1.25 and the limit 300 reads 3.00; leverage 250 is shown
    // as 2.5, while -1 is kept as it is. The row with no scale is reported with scale 2. The third
    // row is at midnight of the next day and stays out.
    database.Exec("INSERT INTO dbo.MONEY_LIMIT (FIRM_ID, CLIENT_CODE, SET_TIME, MSEC, OPENBAL, OPENLIMIT, LIMIT_KIND, "
                  "USER_ID, CURRCODE, TAG, LEVERAGE, QTY_SCALE) VALUES "
                  "(' F1 ', 'Клиент', '2024-03-05 10:00:00', 0, 125, 300, 1, 12, 'SUR', 'EQTV', 250, 2), "
                  "('F1', 'Клиент', '2024-03-05 11:00:00', 0, 5, 7, 0, 12, 'USD', 'EQTV', -1, NULL), "
                  "('F1', 'Клиент', '2024-03-06 00:00:00', 0, 5, 7, 0, 12, 'USD', 'EQTV', -1, NULL)");
    // The doubled apostrophe is SQL quoting; the stored firm is F'2. Together with A<1> and SBER&
    // it gives the XML an apostrophe, angle brackets and an ampersand to escape.
    database.Exec("INSERT INTO dbo.DEPO_LIMIT (FIRM_ID, CLIENT_CODE, SET_TIME, MSEC, OPENBAL, OPENLIMIT, LIMIT_KIND, "
                  "USER_ID, WA_PRICE_CURRCODE, TRDACCID, SECURITY_ID, AWG_PRICE) VALUES "
                  "('F1', 'C1', '2024-03-05 10:00:00', 0, 10, 20, 0, 10, '', 'A<1>', 'SBER&', 1.5), "
                  "('F''2', 'C1', '2024-03-05 10:00:00', 0, 10, 20, 2, 10, 'SUR', 'A2', 'GAZP', 2)");
    // The USER_SEQ value is the largest unsigned 64-bit number, which turns into -1 if it passes
    // through a signed type on its way to the report. FLAGS 33 is 32 + 1, written 0x021 in
    // hexadecimal.
    database.Exec("INSERT INTO dbo.MONEY_LIMIT_CORRECTION (FIRM_ID, CLIENT_CODE, SET_TIME, MSEC, OPENBAL, OPENLIMIT, "
                  "CURRENTBAL, CURRENTLIMIT, LIMIT_KIND, USER_SEQ, STATUS, FLAGS, USER_ID, CURRCODE, TAG, QTY_SCALE) "
                  "VALUES ('F1', 'C9', '2024-03-05 10:00:00', 0, 125, 1, 2, 3, 0, 18446744073709551615, 'o', 33, 12, "
                  "'SUR', 'EQTV', 2)");
}

TEST_F(StatisticsReports, LoadedAndCorrectedLimits)
{
    ASSERT_TRUE(initialized);
    SeedLimits(database);
    // Ends in a space so that further parameters can be appended directly.
    const std::string period = "[\"DAYFROM\" 20240305] [\"DAYTO\" 20240305] ";
    bool result = false;
    ReportReply reply = Report(2, "LOAD_LIMITS_MONEY", period + "[\"TYPE\" 2]", result);
    ASSERT_TRUE(result);
    EXPECT_EQ(reply.hasData, 1);
    EXPECT_TRUE(reply.workbook.empty());
    std::string xml = Utf8(reply.xml);
    for (const char* part :
         {"<Firm FirmID=\"F1\"><Client ClientCode=\"Клиент\"><LimitOperation OperationTime=\"2024-03-05T10:00:00\" "
          "LimitKind=\"1\" UserID=\"12\" CurrCode=\"SUR\" Balance=\"1.25\" Limit=\"3.00\" Tag=\"EQTV\" "
          "Leverage=\"2.5\" Scale=\"2\" ><UserInfo UserID=\"12\"",
          "OrgName=\"Филиал\" /></LimitOperation>", "Leverage=\"-1\" Scale=\"2\"",
          "</LimitOperation></Client></Firm></Data></ROOT_LOAD_LIMITS>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
    // Two, because the row of 6 March is outside the period. Closing tags begin with "</" and are
    // not counted.
    EXPECT_EQ(CountOf(xml, "<LimitOperation"), 2) << xml;
    std::string sheets = Openpyxl(folder, JoinedParts("LOAD_LIMITS_MONEY"));
    for (const char* part :
         {"cell A1 s 'Report on cash positions loaded for the period\\nfrom 05.03.2024 till "
          "05.03.2024'\n",
          "cell A3 s 'Firm code'\ncell B3 s 'F1'\ncell A4 s 'Client code'\ncell B4 s 'Клиент'\n",
          "cell A8 s 'Open balance'\ncell B8 s '1.25'\n", "cell A10 s 'Leverage'\ncell B10 s '2.5'\n",
          "cell A11 s 'Settlement period'\ncell B11 s 'T1'\n"})
        EXPECT_NE(sheets.find(part), std::string::npos) << part << "\n" << sheets;

    // Depository limits: a firm given with an apostrophe matches exactly;
    // the texts of the rows are escaped in the XML.
    const struct
    {
        std::string firm;
        std::vector<const char*> present;
        int operations;
    } depo[] = {
        {"", {"TrdAcc=\"A&lt;1&gt;\" SecCode=\"SBER&amp;\" AwgPrice=\"1.500000\"", "<Firm FirmID=\"F&apos;2\""}, 2},
        {"[\"FIRM\" \"F'2\"]", {"<Firm FirmID=\"F&apos;2\"", "CurrCode=\"SUR\""}, 1},
        {"[\"FIRM\" \"F' OR '1'='1\"]", {}, 0},
    };
    for (const auto& c : depo)
    {
        // Sent workbooks of the previous request are dropped, so nothing piles up from case to
        // case.
        testserver::Clear();
        reply = Report(2, "LOAD_LIMITS_DEPO", period + "[\"TYPE\" 1] " + c.firm, result);
        ASSERT_TRUE(result);
        EXPECT_EQ(CountOf(reply.xml, "<LimitOperation"), c.operations) << c.firm << "\n" << reply.xml;
        for (const char* part : c.present)
            EXPECT_NE(reply.xml.find(part), std::string::npos) << part << "\n" << reply.xml;
    }

    // JoinedParts below checks the report name of every recorded alert, so whatever the depository
    // reports sent has to be gone before this one runs.
    testserver::Clear();
    reply = Report(2, "CORR_LIMITS_MONEY", period + "[\"TYPE\" 2]", result);
    ASSERT_TRUE(result);
    EXPECT_EQ(reply.hasData, 1);
    xml = Utf8(reply.xml);
    // The flags come back whole as 33 and are also spelled out: UseOpenBalance is 1, the other
    // three are 0 and the operation type is 1. The sequence number must appear with all its
    // digits.
    EXPECT_NE(xml.find("<LimitOperation OperationTime=\"2024-03-05T10:00:00\" LimitKind=\"0\" "
                       "UserSeq=\"18446744073709551615\" Status=\"o\" OperationTypeFlag=\"33\" UserID=\"12\" "
                       "UseOpenBalance=\"1\" UseOpenLimit=\"0\" UseCurrentBalance=\"0\" UseCurentLimit=\"0\" "
                       "CurrCode=\"SUR\" OperationType=\"1\" OpenBalance=\"1.25\""),
              std::string::npos)
        << xml;
    sheets = Openpyxl(folder, JoinedParts("CORR_LIMITS_MONEY"));
    // The caption 'Open limit' is followed directly by the next cell of column A, so its value
    // cell is empty: UseOpenLimit is 0 for this correction. The open balance, which is in use, has
    // its 1.25.
    for (const char* part :
         {"s 'Open balance'\ncell B", "s '1.25'\ncell A", "s 'Open limit'\ncell A", "s 'Status'\ncell B",
          "s 'Successful'\n", "s 'Operation type'\ncell B", "s 'Correction'\n"})
        EXPECT_NE(sheets.find(part), std::string::npos) << part << "\n" << sheets;
}

TEST(LimitCorrections, RowsGroupByFirmThenClientInOrderOfFirstAppearance)
{
    // A zero time is enough, since the test looks at the grouping and never builds the document.
    SYSTEMTIME time = {};
    LimitFilter filter;
    filter.reportType = 1;
    CorrectLimit builder(filter, 1033, time, "admin", true, std::string());
    // The fourth row repeats the first pair after two others, so it has to be filed back into an
    // existing client instead of opening a new one.
    const std::pair<const char*, const char*> rows[] = {{"A", "1"}, {"B", "1"}, {"A", "2"}, {"A", "1"}};
    int n = 0;
    for (const auto& [firmId, clientCode] : rows)
    {
        CorrectLimit::Firm firm;
        firm.firmId = firmId;
        CorrectLimit::Client client;
        client.clientCode = clientCode;
        LimitOperation op;
        // limitKind serves as a tag here: it numbers the rows 1 to 4, so the shape below shows
        // where each one went.
        op.limitKind = ++n;
        builder.AddData(firm, client, op);
    }
    EXPECT_EQ(builder.dataCount, 4);
    std::string shape;
    for (const CorrectLimit::Firm& firm : builder.Firms())
        for (const CorrectLimit::Client& client : firm.clients)
        {
            shape += firm.firmId + "/" + client.clientCode + ":";
            for (const LimitOperation& op : client.operations)
                shape += std::to_string(op.limitKind);
            shape += " ";
        }
    // Rows 1 and 4 share A/1, row 3 opens A/2 under the same firm, and row 2 stands under B. Firm
    // A keeps its first place although B was added before A's second client.
    EXPECT_EQ(shape, "A/1:14 A/2:3 B/1:2 ");
}

TEST_F(StatisticsReports, UserActivityByTradingDay)
{
    ASSERT_TRUE(initialized);
    // Two connections lie inside January for user 10 and one for user 12. The rows of 1 February
    // and 31 December are one day outside on either side.
    database.Exec("INSERT INTO dbo.USER_CONNECT (USER_ID, TRADE_DATE, TRADE_TIME) VALUES (10, '2024-01-01', 30), "
                  "(12, '2024-01-01', 15), (10, '2024-01-31', 60), (10, '2024-02-01', 5), (10, '2023-12-31', 1)");
    // Transactions 900 and 901 give user 10 a total of 2 on 1 January. Transaction 902 falls on 2
    // January, when nobody was connected, so that day must not appear: the report follows the
    // connections and adds the transaction counts to them.
    database.Exec("INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, SERVER_TIME) VALUES (900, 10, '2024-01-01 09:00:00'), "
                  "(901, 10, '2024-01-01 23:59:59'), (902, 10, '2024-01-02 00:00:00')");
    bool result = false;
    ReportReply reply = Report(2, "USER_ACTIVITY", "[\"DAYFROM\" 20240101] [\"DAYTO\" 20240131]", result);
    ASSERT_TRUE(result);
    EXPECT_EQ(reply.hasData, 1);
    EXPECT_NE(reply.xml.find("<ROOT_USER_ACTIVITY><Params DayFrom=\"2024-01-01\" DayTo=\"2024-01-31\" /><Data>"
                             "<TradeDate Date=\"2024-01-01\"><User UserID=\"10\" UserName1=\"F10\" UserName2=\"M10\" "
                             "UserName3=\"Smith &quot;&amp;&quot;\" OrgCode=\"100\" OrgName=\"Firm &amp; Co\" "
                             "TotalTime=\"30\" TotalTrans=\"2\" /><User UserID=\"12\""),
              std::string::npos)
        << reply.xml;
    EXPECT_NE(reply.xml.find("TotalTime=\"15\" TotalTrans=\"0\" /></TradeDate><TradeDate Date=\"2024-01-31\"><User "
                             "UserID=\"10\""),
              std::string::npos)
        << reply.xml;
    EXPECT_NE(reply.xml.find("TotalTime=\"60\" TotalTrans=\"0\" /></TradeDate></Data></ROOT_USER_ACTIVITY>"),
              std::string::npos)
        << reply.xml;
    // Three connection rows lie in the period, and each gives one user entry; the user of 1 and 31
    // January is listed twice.
    EXPECT_EQ(CountOf(reply.xml, "<User "), 3);

    // The workbook shows the same rows under the captions, in the reader's
    // language.
    const struct
    {
        int language;
        const char* title;
        const char* captions;
    } languages[] = {
        {1033, "Report on users activities",
         "cell A3 s 'Time and day of trading'\ncell B3 s 'User ID'\ncell C3 s 'User'\n"
         "cell D3 s 'Organization code'\ncell E3 s 'Organization name'\ncell F3 s 'Total minutes in day'\n"
         "cell G3 s 'Total transactions in day'\n"},
        {1049, "Отчет по активности пользователей",
         "cell A3 s 'Торговый день'\ncell B3 s 'Идентификатор пользователя'\ncell C3 s 'Пользователь'\n"
         "cell D3 s 'Код организации'\ncell E3 s 'Наименование организации'\n"
         "cell F3 s 'Общее количество минут за день'\ncell G3 s 'Общее количество транзакций за день'\n"},
    };
    // Shared by both languages: the captions are translated, while dates, names and numbers stay
    // the same.
    const std::string rows = "cell A4 s '01.01.2024'\ncell B4 s '10'\ncell C4 s 'Smith \"&\"\\nF10\\nM10'\n"
                             "cell D4 s '100'\ncell E4 s 'Firm & Co'\ncell F4 s '30'\ncell G4 s '2'\n"
                             "cell A5 s '01.01.2024'\ncell B5 s '12'\ncell C5 s 'Jones\\nF12\\nM12'\n"
                             "cell D5 s '200'\ncell E5 s 'Филиал'\ncell F5 s '15'\ncell G5 s '0'\n"
                             "cell A6 s '31.01.2024'\ncell B6 s '10'\ncell C6 s 'Smith \"&\"\\nF10\\nM10'\n"
                             "cell D6 s '100'\ncell E6 s 'Firm & Co'\ncell F6 s '60'\ncell G6 s '0'\n";
    for (const auto& l : languages)
    {
        // 1033 is English and 1049 Russian. The setting belongs to the user, so the next request
        // picks it up without naming a language.
        db.SetUserLocale(2, l.language);
        reply = Report(2, "USER_ACTIVITY", "[\"DAYFROM\" 20240101] [\"DAYTO\" 20240131]", result);
        ASSERT_TRUE(result);
        const std::string sheets = Openpyxl(folder, reply.workbook);
        EXPECT_NE(sheets.find(std::string("print_rows $3:$3\nmerged A1:G1\n")), std::string::npos) << sheets;
        // Title, captions and rows are searched as one run, so nothing may stand between the
        // captions in row 3 and the data in rows 4 to 6.
        EXPECT_NE(sheets.find(std::string("cell A1 s '") + l.title + "'\n" + l.captions + rows), std::string::npos)
            << l.language << "\n"
            << sheets;
        // The braces make a vector with the single element 6: one sheet that ends at row 6.
        EXPECT_EQ(LastRows(sheets), std::vector<int>{6}) << sheets;
    }
    // Back to English, so the request below does not run in the language of the last case.
    db.SetUserLocale(2, 1033);

    // Nothing in the period: still a well-formed document, and a workbook
    // with its title alone.
    reply = Report(2, "USER_ACTIVITY", "[\"DAYFROM\" 20230101] [\"DAYTO\" 20230102]", result);
    ASSERT_TRUE(result);
    EXPECT_EQ(reply.hasData, 0);
    EXPECT_NE(reply.xml.find("/><Data></Data></ROOT_USER_ACTIVITY>"), std::string::npos) << reply.xml;
    EXPECT_EQ(reply.xml.find("TradeDate"), std::string::npos) << reply.xml;
    // Row 1 is the title. An empty period leaves out the captions as well as the data.
    EXPECT_EQ(LastRows(Openpyxl(folder, reply.workbook)), std::vector<int>{1});
}

TEST(UserActivityBuilder, EachSheetPastTheLimitBeginsWithTheCaptions)
{
    TempFolder folder;
    const SYSTEMTIME time = SecondOfJanuary();
    UserActivity builder(20240101, 20240131, 1033, time, "admin", false);
    // A small limit makes the builder break sheets after a handful of rows. The first sheet has
    // the title and captions in rows 1 to 3 and so has room for three entries; a following sheet
    // has captions in row 1 and room for five. The nine entries split as 3 + 5 + 1.
    builder.rowLimit = 6;
    // Rows 4 to 6 on the first sheet, then 2 to 6 on the next, then 2.
    for (int id = 1; id <= 9; ++id)
    {
        UserActivity::Activity row;
        row.userId = id;
        row.connectedTime = id * 10;
        // The "0" in front of the id gives a valid date for single digits, which is enough for the
        // nine rows.
        builder.AddData("2024-01-0" + std::to_string(id), row);
    }
    EXPECT_EQ(builder.dataCount, 9);
    EXPECT_EQ(CountOf(builder.Serialize(), "<User "), 9);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(builder.GetExcelBinary(bytes));
    const std::string sheets = Openpyxl(folder, bytes);
    // The parentheses keep the preprocessor from splitting the braced list at its commas.
    EXPECT_EQ(LastRows(sheets), (std::vector<int>{6, 6, 2})) << sheets;
    EXPECT_EQ(CountOf(sheets, "s 'Time and day of trading'"), 3) << sheets;
    // On following sheets the captions are in row 1, so that is the row repeated in print; on the
    // first sheet it is row 3.
    EXPECT_NE(sheets.find("print_rows $1:$1\n"), std::string::npos) << sheets;
    EXPECT_NE(sheets.find("cell A1 s 'Time and day of trading'\ncell B1 s 'User ID'"), std::string::npos) << sheets;
    // The ninth entry lands alone on the third sheet, in the row right below its captions.
    EXPECT_NE(sheets.find("cell A2 s '09.01.2024'\ncell B2 s '9'"), std::string::npos) << sheets;
}

TEST_F(StatisticsReports, TwoFactorSettingsListCodeWordsNeverPasswords)
{
    ASSERT_TRUE(initialized);
    // The word Secret is part of every stored password and of no other text, so a single search
    // finds any of them in a report. User 2 is entered as not confirmed and is expected to be left
    // out.
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_USERS_CFG_INFO (uid, methid, lastused, lastconfirmed, lastnotconfirmed, "
                  "serverpassword, userpassword, CONFIRMED) VALUES "
                  "(10, 2, '2024-01-02 03:04:05', NULL, NULL, 'SrvSecret10', 'UsrSecret10', 1), "
                  "(12, 1, NULL, NULL, NULL, 'SrvSecret12', 'UsrSecret12', 1), "
                  "(42, 3, NULL, NULL, NULL, 'SrvSecret42', 'UsrSecret42', 1), "
                  "(2, 4, NULL, NULL, NULL, 'SrvSecret2', 'UsrSecret2', 0)");
    // User 10 has two delivery rows; the report is expected to list this user once, with the code
    // word of the row whose sendmethodid is 3.
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_PWD_DELIVERY (uid, sendmethodid, codeword) VALUES (10, 3, 'alpha'), "
                  "(10, 1, 'other'), (12, 3, 'beta <&>'), (42, 3, 'gamma'), (2, 3, 'unconfirmed')");
    // The order 12, 10, 42 follows the methods 1, 2 and 3 and not the user ids. User 7 has no
    // settings, which gives an empty list and still a successful report.
    const struct
    {
        int user;
        const char* params;
        std::vector<int> listed;
    } cases[] = {{2, "", {12, 10, 42}}, {2, "[\"USER\" 42]", {42}}, {2, "[\"USER\" 7]", {}}};
    for (const auto& c : cases)
    {
        bool result = false;
        const ReportReply reply = Report(c.user, "M2A_USERS", c.params, result);
        ASSERT_TRUE(result);
        std::vector<int> listed;
        // The searched text is 14 characters long, so substr(pos + 14) starts at the id, and stoi
        // stops at the quote after it.
        for (std::size_t pos = reply.xml.find("<User UserID=\""); pos != std::string::npos;
             pos = reply.xml.find("<User UserID=\"", pos + 1))
            listed.push_back(std::stoi(reply.xml.substr(pos + 14)));
        EXPECT_EQ(listed, c.listed) << c.params << "\n" << reply.xml;
        EXPECT_EQ(reply.xml.find("Secret"), std::string::npos) << reply.xml;
        const std::string sheets = Openpyxl(folder, reply.workbook);
        EXPECT_EQ(sheets.find("Secret"), std::string::npos) << sheets;
        // Three listed users mean the request without a filter, the one case whose full contents
        // are known here.
        if (c.listed.size() == 3)
        {
            // The password attributes are present but empty. The two confirmation times are NULL
            // in the table and come as 1900-01-01.
            EXPECT_NE(reply.xml.find("<User UserID=\"10\" Name1=\"F10\" Name2=\"M10\" Name3=\"Smith "
                                     "&quot;&amp;&quot;\" MethID=\"2\" LastUsed=\"2024-01-02T03:04:05\" "
                                     "LastConfirmed=\"1900-01-01T00:00:00\" LastNotConfirmed=\"1900-01-01T00:00:00\" "
                                     "ServerPassword=\"\" UserPassword=\"\" CodeWord=\"alpha\" />"),
                      std::string::npos)
                << reply.xml;
            EXPECT_NE(reply.xml.find("CodeWord=\"beta &lt;&amp;&gt;\""), std::string::npos) << reply.xml;
            // The row 'Server password' is followed directly by row 6, so its value cell is not
            // filled.
            EXPECT_NE(sheets.find("cell A5 s 'Server password'\ncell A6 s 'Code word'\ncell B6 s 'beta <&>'\n"),
                      std::string::npos)
                << sheets;
        }
    }
}

// The verification requests' values, in their order.
std::string VerifyParams(int transactionId, int kind, const std::string& data, const std::string& certificate,
                         const std::string& subject, bool light, bool dictionary)
{
    // The values go by position: transaction, kind, signed data, certificate, issuer, subject,
    // serial number, light, dictionary. The serial follows from the subject: 1B2C for Bob and 0A
    // for anyone else, which are the numbers given to the certificates of Bob and Alice in the
    // test.
    return std::to_string(transactionId) + " " + std::to_string(kind) + " " + alerttext::Quote(data) + " " +
           alerttext::Quote(certificate) + " \"CN=Test CA,O=Issuer Org\" " + alerttext::Quote(subject) + " " + "\"" +
           (subject == "CN=Bob" ? "1B2C" : "0A") + "\" " + (light ? "true" : "false") + " " +
           (dictionary ? "true" : "false");
}

// The verification files left in the program's folder or its
// "transverify" folder.
int LeftoverFiles()
{
    int n = 0;
    const std::filesystem::path program = Library::FileUtils::GetFullPath(".");
    for (const auto& folder : {program, program / "transverify"})
    {
        // With an error code the iterator of a folder that does not exist is simply empty; without
        // it the constructor would throw.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        {
            const std::string name = entry.path().filename().string();
            // Counts names longer than eight characters that end in ".tmp". The length check also
            // guards the subtraction: for a three-letter name size() - 4 wraps round to the value
            // rfind returns when it finds nothing, and the name would be counted.
            n += name.size() > 8 && name.rfind(".tmp") == name.size() - 4;
        }
    }
    return n;
}

TEST_F(StatisticsReports, TransactionSignaturesAreVerified)
{
    ASSERT_TRUE(initialized);
    // The name and organisation of the issuer are the ones VerifyParams writes into each request,
    // so the two must be changed together.
    const certmaker::Identity ca = certmaker::Make({"Test CA", "Issuer Org", 100});
    const certmaker::Identity bob = certmaker::Make({"Bob", "", 0x1B2C, -1, 365, "ec", &ca});
    const certmaker::Identity alice = certmaker::Make({"Alice", "", 0x0A, -1, 365, "ec", &ca});
    // Only Bob's certificate is placed in the folder the provider is pointed to. Alice's signature
    // is verified later with the light flag set.
    std::filesystem::create_directory(folder.File("certs"));
    certmaker::WriteFile(folder.File("certs/bob.crt"), bob.Pem());
    const std::string providerIni = folder.Write(
        "openssl.ini", "[signal_com_message_pro_common_settings]\ncertificates_path=" + folder.File("certs") + "\n");
    // Replaces the settings of the fixture and names two providers, each with its own module. The
    // files they refer to are written before this one.
    folder.Write("hestor.ini", "[General]\nbuildxmlreport=1\n[CryptoProviders]\nOpenSSL=1\nSC=1\n[OpenSSL]\nModule=" +
                                   std::string(CPAPI_OPENSSL_LIBRARY) + "\nIniFile=" + providerIni +
                                   "\n[SC]\nModule=" + TEST_VERIFY_PROVIDER + "\n");
    // Transaction 700 is stored as hexadecimal text over the row and
    // continuation rows of the journal; 701 has an odd number of digits.
    const std::string signedByBob = certmaker::Sign(bob, "transaction data " + std::string(2000, 't'), false);
    const std::string hex = Hex(signedByBob);
    // Two chunks of 1000 digits fit into the TRANS row; at 2000 digits or fewer no continuation
    // row would be written and the joining would go untested.
    ASSERT_GT(hex.size(), 2000u);
    // Gives slice i of 1000 digits as a quoted SQL text, or '' past the end, where substr would
    // throw. With 4500 digits chunk(4) holds the last 500 and chunk(5) is empty.
    const auto chunk = [&hex](std::size_t i)
    { return "'" + (i * 1000 < hex.size() ? hex.substr(i * 1000, 1000) : std::string()) + "'"; };
    database.Exec("INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, PURE_TRANS_DATA, PURE_TRANS_DATA1) VALUES (700, 10, " +
                  chunk(0) + ", " + chunk(1) + "), (701, 10, 'ABC', NULL)");
    // Each continuation row takes four chunks, after the two in TRANS. With 6500 digits part 0
    // gets chunks 2 to 5, part 1 gets chunk 6 with 500 digits and three empty ones, and the loop
    // ends because 10000 is past the end.
    for (std::size_t part = 0; part * 4000 + 2000 < hex.size(); ++part)
        database.Exec("INSERT INTO dbo.TRANS_DATA (TRANS_ID, PART, PURE_TRANS_DATA1, PURE_TRANS_DATA2, "
                      "PURE_TRANS_DATA3, PURE_TRANS_DATA4) VALUES (700, " +
                      std::to_string(part) + ", " + chunk(2 + part * 4) + ", " + chunk(3 + part * 4) + ", " +
                      chunk(4 + part * 4) + ", " + chunk(5 + part * 4) + ")");
    const std::string bobPem = bob.Pem();
    // A subject of 1024 characters must end in the ordinary answer that the certificate does not
    // match.
    const std::string longName(1024, 'x');
    // A request with a transaction number and no data takes the data from the journal; number 0
    // means the data comes with the request. With the dictionary flag the text begins with issuer,
    // subject and serial. An empty expected text leaves the reply's text unchecked, as in the
    // second case, which has neither number nor data. Transaction 701 cannot be decoded and is
    // answered like one that does not exist.
    const struct
    {
        std::string params;
        int result;
        std::string text;
    } cases[] = {
        {VerifyParams(0, 5, signedByBob, bobPem, "CN=Bob", false, false), 2, "Unknown cryptoprovider type: 5"},
        {VerifyParams(0, 9, "", bobPem, "CN=Bob", false, false), 2, ""},
        {VerifyParams(700, 9, "", bobPem, "CN=Bob", false, true), 0, "CN=Test CA,O=Issuer Org|CN=Bob|1B2C"},
        {VerifyParams(0, 9, signedByBob, bobPem, "CN=Bob", true, false), 0, ""},
        {VerifyParams(0, 9, signedByBob, bobPem, "CN=Alice", true, false), 2, "Signature certificate doesn't match."},
        {VerifyParams(0, 9, signedByBob, bobPem, longName, true, false), 2, "Signature certificate doesn't match."},
        {VerifyParams(0, 1, signedByBob, bobPem, "CN=Bob", true, false), 16,
         "Unable to find transaction verify function."},
        {VerifyParams(701, 9, "", bobPem, "CN=Bob", false, false), 2, "No such transaction found."},
    };
    for (const auto& c : cases)
    {
        CAlert alert = alerttext::Parse("[\"REPORTNAME\" \"TRANSVERIFY\"] [\"REPORTPARAMS\" [" + c.params + "]]");
        alert.set_begin();
        // GetReport returns true even when the signature does not verify; the outcome is the
        // number in the nested reply.
        ASSERT_TRUE(db.GetReport(alert, 2)) << c.params.substr(0, 60);
        Fields reply(alert);
        EXPECT_EQ(reply.Text(), "TRANSVERIFY");
        Fields data(reply.Nested());
        EXPECT_EQ(data.Int(), c.result) << c.params.substr(0, 60);
        // Only the beginning is compared, over the length of the expected text, so a longer answer
        // still passes.
        EXPECT_EQ(data.Text().substr(0, c.text.size()), c.text) << c.params.substr(0, 60);
        // Checked after each case, so the answers that report a failure have to remove their files
        // as well.
        EXPECT_EQ(LeftoverFiles(), 0);
    }

    // An unknown transaction, in the user's language.
    db.SetUserLocale(2, 1049);
    CAlert alert = alerttext::Parse("[\"REPORTNAME\" \"TRANSVERIFY\"] [\"REPORTPARAMS\" [" +
                                    VerifyParams(4242, 9, "", bobPem, "CN=Bob", false, false) + "]]");
    alert.set_begin();
    ASSERT_TRUE(db.GetReport(alert, 2));
    // The whole reply is compared here, not just the start of its text: the report name, code 2,
    // the message and an empty third field.
    EXPECT_EQ(alerttext::Format(alert), "1: text \"TRANSVERIFY\"\n2: alert [3]\n  1: int 2\n  2: text " +
                                            alerttext::Quote(Convert("Транзакция не найдена.", "CP1251", "UTF-8")) +
                                            "\n  3: binary \n");
    db.SetUserLocale(2, 1033);

    // Verifications at the same time keep to their own files.
    const std::string signedByAlice = certmaker::Sign(alice, "other data", false);
    const std::string alicePem = alice.Pem();
    // Starts at -1, which no case expects, so a thread that never stores its result makes the
    // comparison fail. Each thread writes its own element, and the vector is not resized
    // meanwhile, so no lock is needed.
    std::vector<int> results(8, -1);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back(
            [&, i]
            {
                // Even threads verify Bob's signature and odd ones Alice's. If two requests shared
                // a file, a signature would meet the other person's certificate and the result
                // would not be 0.
                const bool isBob = i % 2 == 0;
                CAlert request =
                    alerttext::Parse("[\"REPORTNAME\" \"TRANSVERIFY\"] [\"REPORTPARAMS\" [" +
                                     VerifyParams(0, 9, isBob ? signedByBob : signedByAlice, isBob ? bobPem : alicePem,
                                                  isBob ? "CN=Bob" : "CN=Alice", true, false) +
                                     "]]");
                request.set_begin();
                db.GetReport(request, 2);
                Fields reply(request);
                // The fields are read in order, so the report name has to be taken before the
                // nested reply.
                reply.Text();
                results[i] = Fields(reply.Nested()).Int();
            });
    // The results and the folders may be looked at only after the last thread has finished.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(results, std::vector<int>(results.size(), 0));
    EXPECT_EQ(LeftoverFiles(), 0);
}

TEST(TransactionRecords, ACopyOwnsItsTextsAndSharesItsFieldLayout)
{
    // Declared before the records that point to it, so it outlives both of them.
    const TransactionRecords::Fields layout{7, 1, 3, {TransactionRecords::Field{}}};
    // Held by pointer so that it can be destroyed before the copy is examined; a copy that still
    // pointed into the source would then show it.
    auto source = std::make_unique<TransactionRecords::Trans>();
    source->transId = 42;
    // The text is escaped when it is stored: "A&B" reads back as "A&amp;B". The check below also
    // shows that copying does not escape it a second time, which would give "A&amp;amp;B".
    source->clientCode = "A&B";
    source->fieldGroup = &layout;
    source->responds.push_back(TransactionRecords::RespondTrans{});
    source->responds.back().replyData = "<ok>";
    const TransactionRecords::Trans copy = *source;
    source.reset();
    EXPECT_EQ(copy.transId, 42);
    EXPECT_STREQ(copy.clientCode.c_str(), "A&amp;B");
    // The same address, not an equal layout: the record refers to the layout without owning it, so
    // the layout has to live as long as any copy.
    EXPECT_EQ(copy.fieldGroup, &layout);
    ASSERT_EQ(copy.responds.size(), 1u);
    EXPECT_STREQ(copy.responds.front().replyData.c_str(), "&lt;ok&gt;");
}

TEST(TwoFactorBuilder, ANewSheetStartsBeforeAnyRowPastTheLimit)
{
    TempFolder folder;
    const SYSTEMTIME time = SecondOfJanuary();
    Users_2Auth builder(-1, 20240101, 20240131, 0, 0, 1033, time, "admin", true);
    // The user rows 3 and 4 and the first event's six rows end exactly at row 10. A second event
    // would reach row 16, so it starts a new sheet. Two events of six rows do not fit into ten
    // either, so the third gets a sheet of its own.
    builder.rowLimit = 10;
    // One user with three events: 2 + 3 x 6 rows from row 3.
    for (int id = 1; id <= 3; ++id)
    {
        Users_2Auth::Events event;
        event.eventId = id;
        event.eventTime = "2024-01-0" + std::to_string(id) + "T10:00:00";
        event.action = "SRV_USER_LOGON";
        // An event names its user by text, and the builder turns it into a number; "7" joins the
        // event to the user added further down. Events may therefore be added before their user.
        event.userText = "7";
        builder.AddEvents(event);
    }
    // Not a number: filed under user 0, who is not listed.
    Users_2Auth::Events stray;
    stray.eventTime = "2024-01-05T10:00:00";
    stray.userText = "abc";
    builder.AddEvents(stray);
    Users_2Auth::Users user;
    user.userId = 7;
    builder.AddUser(user);
    const std::string xml = builder.Serialize();
    // Four events were added; the one under user 0 has no listed user and is left out of the
    // document.
    EXPECT_EQ(CountOf(xml, "<Event "), 3) << xml;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(builder.GetExcelBinary(bytes));
    const std::vector<int> rows = LastRows(Openpyxl(folder, bytes));
    // Fatal on purpose: the row check below says little unless the three events are on three
    // sheets.
    ASSERT_EQ(rows.size(), 3u);
    for (int last : rows)
        EXPECT_LE(last, 10);
}
} // namespace
