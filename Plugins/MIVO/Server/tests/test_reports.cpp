// The reports of "GetReport" on a module object of this process and a
// seeded database: the frame (unknown names, rights, kinds, refusals), the
// messages and new-administrators reports against their golden texts, the
// builder base's sheets read back by openpyxl, and the delivery of
// workbooks in parts through the server's notification callback.
#include "ReportBuilders.h"
#include "ReportFrame.h"
#include "ReportModuleTest.h"
#include "ReportTestSupport.h"
#include "TMIVODB.h"
#include "TestServerCallbacks.h"
#include "TextResources.h"
#include "VanmoorTestEnv.h"

#include "ConnectorODBC.h"
#include "Conversions.h"
#include "Domain/CInfoExpiredUsers.h"

#include "Domain/ChangeNotification.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace vanmoortest;
using namespace reporttest;

namespace
{
// Handed to Start by the fixture and expected again as the port of the user alerts in the workbook
// parts test, so both places must use this constant.
constexpr int kPort = 7451;

// GoogleTest builds a new fixture object for each test, so the seeding below runs again every time
// and a test may delete or rewrite rows and ini files freely. The tests that go through the module
// begin with ASSERT_TRUE(initialized), because a constructor cannot use the ASSERT macros to stop
// a test itself.
class VanmoorReports : public ReportModuleTest
{
protected:
    VanmoorReports()
    {
        // The ids 1 and 2 link people to their organisation, while the reports print the codes 100
        // and 200. The names carry an ampersand, angle brackets and Cyrillic letters so that
        // escaping and encoding show up in the expected texts, such as "Firm &amp; Co".
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (1, 100, 'Firm & Co'), "
                      "(2, 200, 'Филиал <2>')");
        // 1 a main administrator; 2 reads the messages report; 3 holds
        // only the module right, 4 only the report right; 5 is no
        // administrator; 6 administers the sub-broker of organisation 200.
        // 10 and 11 (organisation 100) and 12 (200) exchange messages.
        const std::vector<SeededPerson> users = {
            {1, "q", 1, "A", "B", "Main"},     {2, "", 1, "C", "D", "Reader"},
            {3, "", 1, "E", "F", "Module"},    {4, "", 1, "G", "H", "Right"},
            {5, "", 1, "I", "J", "Nobody"},    {6, "", 2, "K", "L", "Broker"},
            {10, "", 1, "Ann", "M.", "Smith"}, {11, "", 1, "Иван", "Ильич", "Петров"},
            {12, "", 2, "Bob", "&", "<Jones>"}};
        AddPeople(database, users);
        // MESSAGES needs rights 1 and 123 together: user 2 holds both and gets the report, while
        // users 3 and 4 below hold one of them each and are refused. Granting either of those two
        // a further right would undo the cases in the refusals test.
        database.GrantRights(2, {{1, 1}, {117, 1}, {123, 1}, {124, 1}, {126, 1}, {158, 1}, {223, 1}});
        database.GrantRights(3, {{1, 1}});
        database.GrantRights(4, {{123, 1}});
        // The sub-broker's administrator belongs to no user set of the
        // module.
        const std::string brokers = AddSubBrokerAdministrator(database, folder, 6, 200, {1, 123, 135, 158});
        // The times sit on the edges of the period 4 to 5 March used by MessagesParams. Message 3
        // is sent one second before midnight and delivered exactly on it, message 6 lies one
        // second after it, and message 5 one second before the first day begins.
        database.Exec("INSERT INTO dbo.MSSG (MSSG_ID, SEND_TIME, DELIV_TIME, MSSG, FLAGS, FROM_USER, TO_USER) VALUES "
                      "(1, '2024-03-05 10:00:00', '2024-03-05 10:00:05', 'Hello & <b>', 256, 10, 11), "
                      "(2, '2024-03-05 23:59:58', '2024-03-05 23:59:59', 'Привет', 515, 12, 11), "
                      "(3, '2024-03-05 23:59:59', '2024-03-06 00:00:00', 'next day', 0, 11, 12), "
                      "(4, '2024-03-04 12:00:00', '2024-03-04 12:00:01', 'killed', 1280, 10, 12), "
                      "(5, '2024-03-03 23:59:59', '2024-03-03 23:59:59', 'day before', 0, 10, 12), "
                      "(6, '2024-03-06 00:00:01', '2024-03-06 00:00:01', 'after midnight', 0, 11, 12)");
        std::vector<int> ids;
        for (const auto& user : users)
            ids.push_back(user.id);
        // Start comes last because it takes the text returned when the sub-broker's administrator
        // was added, and the ids of all seeded people.
        Start(kPort, brokers, ids);
    }

    // The alert goes both ways: it enters GetReport as the request and comes back holding the
    // reply or, on a refusal, the error reply. The return value of GetReport is passed out through
    // result, so a caller can check it separately from the reply text.
    CAlert Report(int user, const std::string& name, const std::string& params, bool& result)
    {
        CAlert alert = ReportRequestAlert(name, params);
        result = db.GetReport(alert, user);
        return alert;
    }

    // The period and report time every messages request carries.
    static std::string MessagesParams(int type, const std::string& more = std::string())
    {
        // TYPE 1 groups by receiver and 2 by sender. The extra parameters are appended last, so a
        // test can add a USER filter without repeating the rest. CURRENT_TIME is a list of six
        // shorts from year to second, the form that SysTimeFromAlert reads.
        return "[\"TYPE\" " + std::to_string(type) +
               "] [\"DAYFROM\" 20240304] [\"DAYTO\" 20240305] [\"GROUP_TYPE\" 7] "
               "[\"CURRENT_TIME\" short:2024 short:3 short:5 short:14 short:7 short:9] "
               "[\"USER_LOGIN\" \"forged\"] " +
               more;
    }
};

// The second request names two reports and is answered as NOPE, so the last REPORTNAME counts; the
// third shows that other entries before it are passed over. An unknown name is no failure:
// GetReport returns true and the data holds a single empty binary.
TEST_F(VanmoorReports, UnknownNamesAnswerAnEmptyReport)
{
    ASSERT_TRUE(initialized);
    for (const std::string& request : {std::string("[\"REPORTNAME\" \"NOPE\"]"),
                                       std::string("[\"REPORTNAME\" \"messages\"] [\"REPORTNAME\" \"NOPE\"]"),
                                       std::string("[\"OTHER\" 1] [\"REPORTNAME\" \"NOPE\"]")})
    {
        CAlert alert = alerttext::Parse(request);
        alert.set_begin();
        EXPECT_TRUE(db.GetReport(alert, 2)) << request;
        EXPECT_EQ(alerttext::Format(alert), "1: text \"NOPE\"\n2: alert [1]\n  1: binary \n") << request;
    }
    // A request with no entries at all takes the same path as an unknown name: true, an empty name
    // and one data field.
    CAlert empty;
    EXPECT_TRUE(db.GetReport(empty, 2));
    const ReportReply reply(empty);
    EXPECT_EQ(reply.name, "");
    EXPECT_EQ(reply.dataFields, 1u);
    EXPECT_NE(log.Read().find("Report NOPE complete"), std::string::npos);
}

TEST_F(VanmoorReports, RefusalsOfRightsKindsAndUnbuiltReports)
{
    ASSERT_TRUE(initialized);
    // The table below stores pointers into this string, so it must outlive the table and stay
    // unchanged.
    const std::string refused = "sufficient permission to perform this operation";
    const struct
    {
        int user;
        const char* name;
        // Code 2 goes with a refusal for lack of rights; the test with the database away expects
        // code 3 instead.
        int code;
        const char* text;
    } cases[] = {
        {3, "MESSAGES", 2, refused.c_str()},   // the module right only
        {4, "MESSAGES", 2, refused.c_str()},   // the report right only
        {5, "MESSAGES", 2, refused.c_str()},   // no administrator at all
        {5, "NEW_ADMINS", 2, refused.c_str()}, // ... not even for this one
        {2, "NEW_ADMINS", 2, refused.c_str()}, // not of the main set
        {6, "NEW_ADMINS", 2, refused.c_str()}, // a sub-broker's administrator
        {6, "EXPORT_CLIENT_CODES", 2, refused.c_str()},
        {2, "EXPORT_CLIENT_CODES", 2, refused.c_str()},             // no export right
        {6, "CLIENT_SETTINGS_PROFILES_LOADED", 2, refused.c_str()}, // no right for it
        {2, "STAT_TRANS", 2, refused.c_str()},
    };
    // The whole reply is compared, so a refusal must carry the requested report's name, the code
    // and the text, and nothing of the report's data.
    for (const auto& c : cases)
    {
        bool result = true;
        const CAlert reply = Report(c.user, c.name, "", result);
        EXPECT_FALSE(result) << c.user << " " << c.name;
        EXPECT_EQ(alerttext::Format(reply), ErrorReplyText(c.name, c.code, c.text)) << c.user << " " << c.name;
    }
    // Every name is offered now: an allowed TRANS without rows answers its
    // empty reply.
    bool result = false;
    // An empty reply of a known report has three data fields, a zero flag, an empty text and an
    // empty binary, where an unknown name gives just one. That difference lets a reader of the
    // reply tell the two apart.
    const CAlert reply = Report(2, "TRANS", "", result);
    EXPECT_TRUE(result);
    EXPECT_EQ(alerttext::Format(reply), "1: text \"TRANS\"\n2: alert [3]\n  1: int 0\n  2: text \"\"\n  3: binary \n");
}

TEST_F(VanmoorReports, MessagesByReceiverMatchesItsGoldenTextAndSheets)
{
    ASSERT_TRUE(initialized);
    bool result = false;
    const ReportReply reply(Report(2, "MESSAGES", MessagesParams(1), result));
    ASSERT_TRUE(result);
    EXPECT_EQ(reply.name, "MESSAGES");
    EXPECT_EQ(reply.hasData, 1);
    // The report's XML is windows-1251, so it is converted before it meets the UTF-8 golden text.
    // The searches further down use the raw bytes, which works because their ASCII characters are
    // the same in both encodings.
    const std::string xml = Utf8(reply.xml);
    EXPECT_EQ(xml, Golden("messages_by_receiver.xml", xml));
    // An ASSERT, since there would be no workbook to hand to openpyxl after an empty reply.
    ASSERT_FALSE(reply.workbook.empty());
    const std::string sheets = Openpyxl(folder, reply.workbook);
    EXPECT_EQ(sheets, Golden("messages_by_receiver.txt", sheets));
    // The last day ends with the midnight after it, that midnight included.
    EXPECT_NE(reply.xml.find("MessageID=\"3\""), std::string::npos) << reply.xml;
    // With DAYTO 20240305 the period closes at 2024-03-06 00:00:00. Message 6 is stamped 00:00:01
    // and falls outside, while message 3, delivered at 00:00:00, is kept.
    EXPECT_EQ(reply.xml.find("MessageID=\"6\""), std::string::npos) << reply.xml;
}

TEST_F(VanmoorReports, MessagesBySenderOfOneUserAndOfASubBroker)
{
    ASSERT_TRUE(initialized);
    bool result = false;
    // Sent by user 10 in the period: messages 1 and 4, one group.
    ReportReply reply(Report(2, "MESSAGES", MessagesParams(2, "[\"USER\" 10]"), result));
    ASSERT_TRUE(result);
    // Groups are keyed by the sender here, so user 10 heads the group although he received
    // nothing. Message 5 is also his, but its date of 3 March lies before DAYFROM.
    EXPECT_NE(reply.xml.find("<User UserID=\"10\""), std::string::npos) << reply.xml;
    EXPECT_NE(reply.xml.find("MessageID=\"1\""), std::string::npos);
    EXPECT_NE(reply.xml.find("MessageID=\"4\""), std::string::npos);
    // Message 2 is inside the period but was sent by user 12, so the USER filter must drop it.
    EXPECT_EQ(reply.xml.find("MessageID=\"2\""), std::string::npos);

    // The sub-broker's administrator sees the groups of his users only:
    // user 12 received message 4; user 11's group is not his.
    reply = ReportReply(Report(6, "MESSAGES", MessagesParams(1), result));
    ASSERT_TRUE(result);
    EXPECT_NE(reply.xml.find("<User UserID=\"12\""), std::string::npos) << reply.xml;
    EXPECT_EQ(reply.xml.find("<User UserID=\"11\""), std::string::npos) << reply.xml;
    // Message 1 went to user 11, who belongs to organisation 100, so it disappears together with
    // his group.
    EXPECT_EQ(reply.xml.find("MessageID=\"1\""), std::string::npos);
}

TEST_F(VanmoorReports, MessagesWithoutRowsOrWithoutAPeriod)
{
    ASSERT_TRUE(initialized);
    // There is no USER and no GROUP_TYPE in this request. They come back in the Params element as
    // their defaults, UserID -1 and GroupType 0.
    const std::string none = "[\"TYPE\" 1] [\"DAYFROM\" 20230101] [\"DAYTO\" 20230102] "
                             "[\"CURRENT_TIME\" short:2024 short:3 short:5 short:14 short:7 short:9]";
    bool result = false;
    ReportReply reply(Report(2, "MESSAGES", none, result));
    EXPECT_TRUE(result);
    // The flag is 0 although the XML is not empty: the frame of root, Params and an empty Data
    // element is still sent, so a client has to go by the flag and not by the length of the text.
    EXPECT_EQ(reply.hasData, 0);
    EXPECT_EQ(reply.xml, "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ROOT_MESSAGES><Params UserID=\"-1\" "
                         "ReportType=\"1\" GroupType=\"0\" DayFrom=\"2023-01-01\" DayTo=\"2023-01-02\"/><Data></Data>"
                         "</ROOT_MESSAGES>");

    // With the empty report switched on: the no-records row in row 3 and
    // an empty group element.
    folder.Write("hestor.ini", "[General]\nbuildxmlreport=1\nbuildemptyreport=1\n");
    // The ini file was rewritten while the module was running and the next request already follows
    // it, so the switch is not frozen at start. The no-records row alone is enough to turn the
    // flag to 1.
    reply = ReportReply(Report(2, "MESSAGES", none, result));
    EXPECT_EQ(reply.hasData, 1);
    EXPECT_NE(reply.xml.find("<Data><User></User></Data>"), std::string::npos) << reply.xml;
    const std::string sheet = Openpyxl(folder, reply.workbook);
    EXPECT_NE(sheet.find("cell A3 s 'There are no records for this period.'"), std::string::npos) << sheet;

    // No period, or no grouping: no statement, no rows.
    for (const std::string& params : {std::string("[\"TYPE\" 1]"), std::string("[\"TYPE\" 3] [\"DAYFROM\" 20240304] "
                                                                               "[\"DAYTO\" 20240305]")})
    {
        // The first request has a grouping but no days, the second has days but a TYPE that is
        // neither 1 nor 2. Both still return true, and the reason is written to the log.
        reply = ReportReply(Report(2, "MESSAGES", params, result));
        EXPECT_TRUE(result) << params;
        // The empty report is still switched on, so the XML may contain an empty group. The test
        // therefore looks for message elements and not for an empty Data element.
        EXPECT_EQ(reply.xml.find("<Message"), std::string::npos) << params;
    }
    EXPECT_NE(log.Read().find("no period or no grouping"), std::string::npos);
}

TEST_F(VanmoorReports, NewAdministratorsOfTheLookBack)
{
    ASSERT_TRUE(initialized);
    // Only the events of this test (seeding the main administrator wrote
    // one of its own).
    database.Exec("DELETE FROM audit.AUDIT_LOG");
    // With the default look-back of five days, the grant of yesterday and the revocation of today
    // belong to the report. The logon is an event of another kind, and the grant of 40 days ago is
    // too old until the look-back is raised to 45.
    database.Exec("INSERT INTO audit.AUDIT_LOG (action_time, action, action_parameter0) VALUES "
                  "(now() - interval '1 day', 'DB_NEW_ADMIN', '10'), (now(), 'DB_REVOKE_ADMIN', '10'), "
                  "(now(), 'SRV_USER_BO_LOGON', '11'), (now() - interval '40 days', 'DB_NEW_ADMIN', '12')");
    bool result = false;
    // User 1 asks because this report is refused to users 2 and 6, who are administrators outside
    // the main set.
    ReportReply reply(Report(1, "NEW_ADMINS", "", result));
    ASSERT_TRUE(result);
    EXPECT_EQ(reply.hasData, 1);
    // This report travels as XML alone: the flag says there is data although no workbook comes
    // with it.
    EXPECT_TRUE(reply.workbook.empty());
    // The expected days come from the database, since its now() stamped the rows; the clock or
    // time zone of the test process could name another day.
    const std::string today = database.Query("SELECT to_char(now(), 'DD.MM.YYYY')");
    const std::string yesterday = database.Query("SELECT to_char(now() - interval '1 day', 'DD.MM.YYYY')");
    const std::string head = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ROOT_NEW_ADMINS><Params "
                             "DaysForCheck=\"5\" /><Data>";
    const std::string grant = "<Event UserID=\"10\" EventType=\"1\" EventTime=\"" + yesterday + "\" />";
    const std::string revoke = "<Event UserID=\"10\" EventType=\"2\" EventTime=\"" + today + "\" />";
    // Either order of the two events is accepted, so the test does not bind the report to a
    // sorting. EventType is 1 for DB_NEW_ADMIN and 2 for DB_REVOKE_ADMIN.
    EXPECT_TRUE(reply.xml == head + grant + revoke + "</Data></ROOT_NEW_ADMINS>" ||
                reply.xml == head + revoke + grant + "</Data></ROOT_NEW_ADMINS>")
        << reply.xml;

    // A longer look-back reaches the older grant; the XML is built even
    // with the switch off.
    folder.Write("hestor.ini", "[General]\nbuildxmlreport=0\n");
    // The database section is written along with the option, so that the file still describes the
    // connection when the module reads it again.
    folder.Write("instance.ini", database.DbSection() + "[MivoOptions]\nUserExpireCheckDays=45\n");
    reply = ReportReply(Report(1, "NEW_ADMINS", "", result));
    EXPECT_NE(reply.xml.find("DaysForCheck=\"45\""), std::string::npos) << reply.xml;
    EXPECT_NE(reply.xml.find("<Event UserID=\"12\" EventType=\"1\""), std::string::npos) << reply.xml;
}

TEST_F(VanmoorReports, InactiveUsersOfThePeriod)
{
    ASSERT_TRUE(initialized);
    // Only 11 and 12 never showed activity; 10 did long ago.
    database.Exec("INSERT INTO dbo.USER_LOGIN_INFO (USER_ID, LAST_LOGIN) SELECT USER_ID, now() AT TIME ZONE 'utc' "
                  "FROM dbo.USERS WHERE USER_ID NOT IN (10, 11, 12)");
    // Shown later as 03.02.2001: the report prints the day of the last activity and drops the
    // time.
    database.Exec("INSERT INTO dbo.USER_LOGIN_INFO (USER_ID, LAST_LOGIN) VALUES (10, '2001-02-03 04:05:06')");
    // The first day of the period is taken from the UTC date, in line with the UTC login times
    // stored above. A local date could differ by one day near midnight.
    const std::string from = database.Query("SELECT to_char((now() AT TIME ZONE 'utc')::date - 30, 'DD.MM.YYYY')");
    bool result = false;
    ReportReply reply(Report(2, "INACTIVE_USERS", "[\"INACTIVE_PERIOD\" 30]", result));
    ASSERT_TRUE(result);
    EXPECT_EQ(reply.hasData, 1);
    // Users who never logged in have no row in USER_LOGIN_INFO; they are listed all the same, with
    // an empty LastActivity. The comparison is exact, so it also fixes the order of the users and
    // of the attributes.
    EXPECT_EQ(Utf8(reply.xml),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ROOT_USERS_INACTIVITY><Params InactiveFrom=\"" + from +
                  "\" InactivePeriod=\"30\" /><Data>"
                  "<User UserID=\"10\" UserName1=\"Ann\" UserName2=\"M.\" UserName3=\"Smith\" OrgCode=\"100\" "
                  "OrgName=\"Firm &amp; Co\" LastActivity=\"03.02.2001\" />"
                  "<User UserID=\"11\" UserName1=\"Иван\" UserName2=\"Ильич\" UserName3=\"Петров\" OrgCode=\"100\" "
                  "OrgName=\"Firm &amp; Co\" LastActivity=\"\" />"
                  "<User UserID=\"12\" UserName1=\"Bob\" UserName2=\"&amp;\" UserName3=\"&lt;Jones&gt;\" "
                  "OrgCode=\"200\" OrgName=\"Филиал &lt;2&gt;\" LastActivity=\"\" /></Data></ROOT_USERS_INACTIVITY>");
    const std::string sheet = Openpyxl(folder, reply.workbook);
    // The trailing line break belongs to the searched text, so the cell must end there; a longer
    // title would not match.
    EXPECT_NE(sheet.find("cell A1 s 'Report on inactive users for 30 from " + from + "'\n"), std::string::npos)
        << sheet;
    // The sheet puts the family name first, while the XML has it in UserName3. The doubled
    // backslashes match the way the dump writes a line break inside a cell, and searching for both
    // cells at once proves that the value stands beside its label.
    EXPECT_NE(sheet.find("cell A10 s 'User'\ncell B10 s 'Петров\\nИван\\nИльич'\n"), std::string::npos) << sheet;

    // The sub-broker's administrator: his organisation's user only.
    reply = ReportReply(Report(6, "INACTIVE_USERS", "[\"INACTIVE_PERIOD\" 30]", result));
    EXPECT_NE(reply.xml.find("UserID=\"12\""), std::string::npos) << reply.xml;
    EXPECT_EQ(reply.xml.find("UserID=\"11\""), std::string::npos) << reply.xml;

    // Nobody inactive: no sheet, only the declaration.
    database.Exec("UPDATE dbo.USER_LOGIN_INFO SET LAST_LOGIN = now() AT TIME ZONE 'utc'");
    // The UPDATE above reaches user 10 and the others who already have a row. Users 11 and 12 have
    // none, so they need an INSERT before they count as active.
    database.Exec("INSERT INTO dbo.USER_LOGIN_INFO (USER_ID, LAST_LOGIN) VALUES (11, now() AT TIME ZONE 'utc'), "
                  "(12, now() AT TIME ZONE 'utc')");
    reply = ReportReply(Report(2, "INACTIVE_USERS", "[\"INACTIVE_PERIOD\" 30]", result));
    EXPECT_EQ(reply.hasData, 0);
    EXPECT_TRUE(reply.workbook.empty());
    EXPECT_EQ(reply.xml, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>");
}

TEST_F(VanmoorReports, ClientSettingsProfilesOfThePeriod)
{
    ASSERT_TRUE(initialized);
    // The firm code F'1 contains a quote, doubled here for SQL, so a filter pasted unquoted into a
    // statement would break. The last two rows differ by one second around the midnight that ends
    // the period, and the first has no such edge: it lies in the middle of the day.
    database.Exec("INSERT INTO dbo.CLIENT_SETTINGS_PROFILE (USER_ID, CLIENT_CODE, FIRM_ID, SET_TIME, COMMISSION_TEMPL, "
                  "MARGINAL_TEMPL, RESTRICTION_TEMPL, COMPLEX_SEC_MASK, CHANGE_TYPE) VALUES "
                  "(11, 'C1', 'F''1', '2024-03-05 10:00:00', 'comm', 'lev', 'rest', -1, 1), "
                  "(0, 'C2', 'F''1', '2024-03-05 11:00:00', 'c2', '', '', 5, 7), "
                  "(10, 'C%', 'F''1', '2024-03-05 12:00:00', 'c3', '', '', 0, 3), "
                  "(10, 'C1', 'F''1', '2024-03-06 00:00:00', 'midnight', '', '', 0, 2), "
                  "(10, 'C1', 'F''1', '2024-03-06 00:00:01', 'next', '', '', 0, 2)");
    const std::string period = "[\"DAYFROM\" 20240305] [\"DAYTO\" 20240305] "
                               "[\"CURRENT_TIME\" short:2024 short:3 short:5 short:14 short:7 short:9]";
    bool result = false;
    // The request carries the firm code with its single quote, as a client would type it.
    ReportReply reply(Report(2, "CLIENT_SETTINGS_PROFILES_LOADED", period + " [\"FIRM\" \"F'1\"]", result));
    ASSERT_TRUE(result);
    EXPECT_EQ(reply.hasData, 1);
    // The opposite of NEW_ADMINS: this report comes as a workbook and its XML stays empty.
    EXPECT_EQ(reply.xml, "");
    const std::string sheet = Openpyxl(folder, reply.workbook);
    EXPECT_EQ(sheet, Golden("client_settings_profiles.txt", sheet));
    // The midnight after the last day belongs to the period, the second
    // after it does not.
    EXPECT_NE(sheet.find("'midnight'"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("'next'"), std::string::npos) << sheet;

    // Client codes compare as they are: "C%" is no pattern.
    reply = ReportReply(Report(2, "CLIENT_SETTINGS_PROFILES_LOADED", period + " [\"CLIENT_CODE\" \"C%\"]", result));
    const std::string only = Openpyxl(folder, reply.workbook);
    EXPECT_NE(only.find("'C%'"), std::string::npos) << only;
    // Taken as a LIKE pattern, "C%" would match C1 and C2 as well, and their rows would appear in
    // this sheet.
    EXPECT_EQ(only.find("'C1'"), std::string::npos) << only;
    EXPECT_EQ(only.find("'C2'"), std::string::npos) << only;

    // Nothing in the period: the title alone, or the no-records row.
    const std::string empty = "[\"DAYFROM\" 20230101] [\"DAYTO\" 20230101]";
    reply = ReportReply(Report(2, "CLIENT_SETTINGS_PROFILES_LOADED", empty, result));
    EXPECT_EQ(reply.hasData, 0);
    // The same request is sent twice, and this switch is the one thing that changes between them;
    // it moves the flag from 0 to 1.
    folder.Write("hestor.ini", "[General]\nbuildemptyreport=1\n");
    reply = ReportReply(Report(2, "CLIENT_SETTINGS_PROFILES_LOADED", empty, result));
    EXPECT_EQ(reply.hasData, 1);
    EXPECT_NE(Openpyxl(folder, reply.workbook).find("cell A3 s 'There are no records for this period.'"),
              std::string::npos);
}

// The statements are just built and compared as text, not run, so the SQL Server forms can be
// checked without such a server. Judging by the texts, the three flags choose service users (mode
// with a dollar sign), the PostgreSQL dialect and the limit of 100 rows.
TEST_F(VanmoorReports, ExpiredUsersStatements)
{
    std::vector<ReportValue> values;
    EXPECT_EQ(ExpiredUsersStatement("Authority", false, false, true, nullptr, values),
              "select top 100 user_id from dbo.users WITH(NOLOCK)  where disabled <> 'y' and coalesce(behavior, 0) = 0"
              " and end_date >= ? and end_date < ? and mode not like '%l%' and mode not like '%$%' order by user_id");
    // The collation makes the search for the mode letter case-sensitive on SQL Server. The
    // PostgreSQL text further down leaves it out, as LIKE is case-sensitive there already.
    EXPECT_EQ(ExpiredUsersStatement("LoginPassword", true, false, false, nullptr, values),
              "select  u.user_id from dbo.users as u WITH(NOLOCK) INNER JOIN dbo.RSA_SECURID_USER_NAME rsun "
              "WITH(NOLOCK) ON rsun.USER_ID = u.USER_ID AND rsun.KIND = 1 where u.DISABLED <> 'y' and "
              "coalesce(u.behavior, 0) = 0 and DATEADD(day, rsun.VALIDITY_TERM, rsun.SET_TIME) >= ? and "
              "DATEADD(day, rsun.VALIDITY_TERM, rsun.SET_TIME) < ? and mode not like '%l%' COLLATE "
              "Cyrillic_General_CS_AS AND MODE LIKE '%$%'");
    const std::string postgres = ExpiredUsersStatement("LoginPassword", true, true, true, nullptr, values);
    EXPECT_NE(postgres.find("INTERVAL '1 day' < ? and mode not like '%l%' AND MODE LIKE '%$%' order by u.user_id "
                            "limit 100"),
              std::string::npos)
        << postgres;
    // SQL Server wants the row limit right after select and PostgreSQL at the very end, so the
    // limit has to move and must not appear in both places.
    EXPECT_EQ(postgres.find("top 100"), std::string::npos);
    // rfind with position 0 can match at the start alone, which makes this a test for the
    // beginning of the statement.
    EXPECT_EQ(ExpiredKeysStatement(false, true).rfind("select top 100  count(u.user_id)", 0), 0u);
    const std::string keys = ExpiredKeysStatement(true, true);
    // Everything from the last group by to the end is compared, so nothing may follow the limit.
    // Without a group by, substr would throw and fail the test.
    EXPECT_EQ(keys.substr(keys.rfind(" group by")), " group by cpk.crypto_type  limit 100");
    // A sub-broker's users are bound after the two dates.
    const std::set<int> users = {12, 40};
    // Emptied first, so that the count below covers this one call. The two ids of the set add one
    // placeholder and one value each.
    values.clear();
    EXPECT_NE(ExpiredUsersStatement("Certificate", false, true, false, &users, values)
                  .find(" and u.mode not like '%$%' AND u.user_id IN (?, ?)"),
              std::string::npos);
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(VanmoorReports, ExpiredUsersOfTheComingDays)
{
    ASSERT_TRUE(initialized);
    const int today = GetCurrentDate();
    // Gives a quoted SQL date counted from today: day(0) is today, day(-30) thirty days ago.
    const auto day = [&](int ahead)
    { return "'" + MivoDateToSQL(GetNextDate(static_cast<unsigned>(today), ahead)) + "'"; };
    // 20 ends today, 21 (service) today, 22 (mode l) today, 23 in ten days;
    // 24 on a market tomorrow, 20 on a market too; 25's certificate ends
    // tomorrow, 26's has no end; 27's password ends tomorrow, 28's
    // yesterday.
    const struct
    {
        int id;
        const char* mode;
        // Days from today until the account ends. The 99 puts the account itself far outside the
        // window, so such a user can be reported only through a market, a certificate or a
        // password.
        int endIn;
    } users[] = {{20, "", 0},  {21, "$", 0}, {22, "l", 0}, {23, "", 10}, {24, "", 99},
                 {25, "", 99}, {26, "", 99}, {27, "", 99}, {28, "", 99}};
    for (const auto& user : users)
    {
        const std::string n = std::to_string(user.id);
        // Organisation 2 has the code 200, so these people are also visible to the sub-broker's
        // administrator, which the last part of the test relies on.
        database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID) VALUES (" + n + ", 2)");
        database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, END_DATE) VALUES (" + n + ", " + n + ", '" +
                      user.mode + "', " + day(user.endIn) + ")");
    }
    // User 20 now qualifies twice, by his account and by a market, but must appear once in the
    // rights set.
    database.Exec("INSERT INTO dbo.USER_MARKET_PERM (USER_ID, MARKET_ID, END_DATE) VALUES (24, 1, " + day(1) +
                  "), (20, 1, " + day(1) + ")");
    database.Exec("INSERT INTO dbo.CRYPTO_PRO_KEY (USER_ID, HASH_SUM, CRYPTO_TYPE, END_DATE) VALUES (25, 'h1', 'X', " +
                  day(1) + "), (26, 'h2', 'X', NULL)");
    // The password ends at SET_TIME plus VALIDITY_TERM days. Set 30 days ago, a term of 31 ends
    // tomorrow and is reported, while a term of 29 ended yesterday and is already past the window.
    database.Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, VALIDITY_TERM, SET_TIME) "
                  "VALUES (27, 1, 'u27', 31, " +
                  day(-30) + "), (28, 1, 'u28', 29, " + day(-30) + ")");
    const auto expired = [&](int user, const std::string& params)
    {
        bool result = false;
        CAlert alert = Report(user, "EXPIRED_USERS", params, result);
        EXPECT_TRUE(result);
        // The reply is read again from its bytes, in the order a receiver needs: the name, then
        // the data, and within it the flag followed by the object that CInfoExpiredUsers unpacks.
        CAlert reply(alert.get_data(), alert.get_size());
        std::string name;
        CAlert data;
        reply >> name >> data;
        int hasData = -1;
        CAlert object;
        data >> hasData >> object;
        Mivo::CInfoExpiredUsers info;
        info.FromAlert(&object);
        return std::make_pair(hasData, info);
    };
    auto [hasData, info] = expired(2, "");
    EXPECT_EQ(hasData, 1);
    // No UserExpireCheckDays has been written yet, so this is the default, the same five days
    // NEW_ADMINS reports.
    EXPECT_EQ(info.CheckDays, 5);
    EXPECT_EQ(info.ServiceCheckDays, 5);
    // User 26's certificate has no end date. It raises this flag and keeps him out of the set of
    // users whose certificates run out.
    EXPECT_TRUE(info.HasOpenCertificates);
    // User 20 ends today and user 24 loses a market tomorrow. User 23, with ten days left, is
    // beyond the window, user 22 is left out by his mode, and user 21 goes to the service set.
    EXPECT_EQ(info.RightsUsers, (std::set<int>{20, 24}));
    EXPECT_EQ(info.RightsServiceUsers, (std::set<int>{21}));
    EXPECT_EQ(info.CertificatesUsers, (std::set<int>{25}));
    EXPECT_EQ(info.PasswordsUsers, (std::set<int>{27}));
    EXPECT_TRUE(info.PasswordsServiceUsers.empty());

    // Looking at today only: tomorrow's ends drop out; the row limit keeps
    // all of these few.
    folder.Write("instance.ini", database.DbSection() + "[MivoOptions]\nUserExpireCheckDays=0\n");
    std::tie(hasData, info) = expired(2, "true");
    // With 0 days the window still covers today itself, which is why user 20 remains while user
    // 24, due tomorrow, drops out.
    EXPECT_EQ(info.CheckDays, 0);
    EXPECT_EQ(info.RightsUsers, (std::set<int>{20}));
    EXPECT_TRUE(info.CertificatesUsers.empty());

    // The sub-broker's administrator: users of organisation 200 only.
    database.Exec("UPDATE dbo.PERSON SET ORG_ID = 1 WHERE PERSON_ID = 20");
    // Right 126 is among those seeded for user 2 but not for user 6, so it is added through a role
    // before user 6 asks for this report.
    database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (9006, 126, 1)");
    std::tie(hasData, info) = expired(6, "");
    // User 20 has just moved to organisation 1, and user 24, still in organisation 2, ends
    // tomorrow while the look-back remains 0. User 21 ends today and has stayed, so the service
    // set keeps him.
    EXPECT_TRUE(info.RightsUsers.empty());
    EXPECT_EQ(info.RightsServiceUsers, (std::set<int>{21}));
}

TEST_F(VanmoorReports, WorkbooksTravelInPartsOfTenMebibytes)
{
    ASSERT_TRUE(initialized);
    const struct
    {
        std::size_t size;
        // A part holds at most 0xA00000 bytes, which is 10 * 1024 * 1024 = 10485760. An empty
        // workbook sends nothing and still succeeds, an exact fit gives one part without an empty
        // one after it, and one byte more gives a second part of one byte.
        std::vector<std::size_t> parts;
    } cases[] = {{0, {}}, {0xA00000, {0xA00000}}, {0xA00001, {0xA00000, 1}}};
    for (const auto& c : cases)
    {
        testserver::Clear();
        std::vector<unsigned char> xlsx(c.size);
        for (std::size_t i = 0; i < xlsx.size(); ++i)
            xlsx[i] = static_cast<unsigned char>(i * 7);
        EXPECT_TRUE(db.SendExcelBinaryByParts(xlsx, "LOAD_LIMITS_DEPO", 5));
        // The caller's vector is used up by the call, so a caller that needs the bytes afterwards
        // must keep a copy.
        EXPECT_TRUE(xlsx.empty());
        const std::vector<testserver::UserAlert> sent = testserver::UserAlerts();
        // An ASSERT because the loop below indexes c.parts by the number of alerts sent.
        ASSERT_EQ(sent.size(), c.parts.size()) << c.size;
        std::size_t offset = 0;
        for (std::size_t i = 0; i < sent.size(); ++i)
        {
            EXPECT_EQ(sent[i].port, kPort);
            EXPECT_EQ(sent[i].user, 5);
            CAlert alert(sent[i].bytes.data(), static_cast<unsigned>(sent[i].bytes.size()));
            ChangeNotification notice = ChangeNotification::ConvertFrom(alert);
            EXPECT_EQ(notice.GetBaseName(), "MIVO");
            EXPECT_EQ(notice.GetTableName(), "LOAD_LIMITS_DEPO");
            // Workbook parts carry action type 1 and XML slices type 2, which is how a receiver
            // can tell them apart.
            EXPECT_EQ(static_cast<int>(notice.GetActionType()), 1);
            CAlert data(notice.GetAlertData().get_data(), notice.GetAlertData().get_size());
            std::vector<unsigned char> part;
            data >> part;
            ASSERT_EQ(part.size(), c.parts[i]);
            // Checking each byte of ten mebibytes with an assertion would be slow. The step of
            // 4099 is 3 more than a multiple of 256, so the samples, about 2560 in a full part,
            // run through different values of the repeating pattern.
            for (std::size_t j = 0; j < part.size(); j += 4099)
                ASSERT_EQ(part[j], static_cast<unsigned char>((offset + j) * 7)) << offset + j;
            // The offset runs on across the parts, so the expected bytes are those of the original
            // workbook and not of each part by itself.
            offset += part.size();
        }
    }

    // A part that cannot be sent ends the series: the client could not
    // join the later ones.
    testserver::Clear();
    // The very first alert fails. The workbook needs two parts, and the empty list afterwards
    // shows that the second was not tried with success either.
    testserver::FailUserAlertsFrom(1);
    std::vector<unsigned char> xlsx(0xA00001, 1);
    EXPECT_FALSE(db.SendExcelBinaryByParts(xlsx, "STOP_ORDERS", 5));
    // Emptied on failure too, so the call cannot simply be repeated with the same vector.
    EXPECT_TRUE(xlsx.empty());
    EXPECT_TRUE(testserver::UserAlerts().empty());

    // An XML slice: its text and count, the slice emptied.
    testserver::Clear();
    std::string slice = "<Trans/>";
    // This call succeeds again, so the Clear before it has also ended the forced failure.
    EXPECT_TRUE(db.SendReportPart(5, "TRANS", 3, slice));
    EXPECT_TRUE(slice.empty());
    ASSERT_EQ(testserver::UserAlerts().size(), 1u);
    CAlert alert(testserver::UserAlerts()[0].bytes.data(),
                 static_cast<unsigned>(testserver::UserAlerts()[0].bytes.size()));
    ChangeNotification notice = ChangeNotification::ConvertFrom(alert);
    EXPECT_EQ(static_cast<int>(notice.GetActionType()), 2);
    // The count follows the text in the data, whereas a workbook part carries its bytes alone.
    EXPECT_EQ(alerttext::Format(notice.GetAlertData()), "1: text \"<Trans/>\"\n2: int 3\n");
}
// A builder of the base alone: what every report's sheets share.
class PlainReport : public ReportXMLBase
{
public:
    // The two widths, 20 and 40, return as those of columns A and B in the expected dump, and the
    // login "admin" as the creator of the document.
    PlainReport(const std::string& tempFile) : ReportXMLBase(LANG_ENGLISH, Time(), "admin", true, {20, 40}, tempFile) {}
    // A fixed moment, so that the header and the creation time of the workbook can be compared
    // exactly. It is static because the base class needs it before this object exists.
    static SYSTEMTIME Time()
    {
        SYSTEMTIME time = {};
        time.wYear = 2024;
        time.wMonth = 3;
        time.wDay = 5;
        time.wHour = 14;
        time.wMinute = 7;
        time.wSecond = 9;
        return time;
    }
    void InitReportTitle() override
    {
        // The 3 and 7 are the rows repeated on each printed page; the dump shows them as $3:$7.
        CreateNewSheet(1047, false, emptyText, 3, 7);
        SetTitle("Title & <more>", 50, 1);
    }
};

TEST(VanmoorReportBase, SheetsTextsAndTheTempFile)
{
    TempFolder folder;
    ::setenv("TMPDIR", folder.Path().c_str(), 1);
    std::string path;
    std::vector<unsigned char> xlsx;
    {
        // The inner block ends the builder's life before the test goes on, so that the clean-up
        // done by its destructor can be checked after it.
        PlainReport report("temp_report_MESSAGES_2_7451");
        path = report.TempFilePath();
        ASSERT_FALSE(path.empty());
        // TMPDIR was set before the builder was made, so its path must lie in the test's own
        // folder.
        EXPECT_EQ(path.rfind(folder.Path() + "/hestor_report_", 0), 0u) << path;
        struct stat info = {};
        ASSERT_EQ(::stat(path.substr(0, path.rfind('/')).c_str(), &info), 0);
        // Just the owner may enter the builder's folder, so other users of the machine cannot read
        // a report while it is being built.
        EXPECT_EQ(info.st_mode & 0777, 0700u);

        report.InitReportTitle();
        // Asking twice yields the same id, so a style is made once and reused rather than added to
        // the workbook with each cell.
        EXPECT_EQ(report.GetCommonStyleID(), report.GetCommonStyleID());
        EXPECT_NE(report.GetCommonStyleID(), report.GetCommonBoldStyleID());
        // The bytes D0 F3 F1 are windows-1251 for "Рус", and the dump shows them as such: the base
        // converts cell texts to the workbook's encoding. The caller moves currentRow on itself,
        // which places the label in row 3 and the user name in row 4.
        report.SetWorksheetDataDefault(report.currentRow++, "Label", "\xD0\xF3\xF1 & <x>", 0);
        report.SetUserName("Name", "Last", "First", "Middle", report.currentRow++);
        // Labels and names above the table do not count as data. AddNullData does, and so a report
        // of nothing but the no-records row is still delivered as one with data.
        EXPECT_FALSE(report.DataPresent());
        report.AddNullData();
        EXPECT_TRUE(report.DataPresent());
        ASSERT_TRUE(report.GetExcelBinary(xlsx));
        EXPECT_EQ(report.xmlText, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>");
    }
    ::unsetenv("TMPDIR");
    // The file and its folder go with the builder.
    struct stat info = {};
    EXPECT_NE(::stat(path.c_str(), &info), 0);
    EXPECT_NE(::stat(path.substr(0, path.rfind('/')).c_str(), &info), 0);
    // The workbook was copied into memory by GetExcelBinary, so it can still be read although the
    // builder's file is gone.
    EXPECT_EQ(Openpyxl(folder, xlsx),
              "sheet sheet1\n"
              "freeze None\n"
              "print_rows $3:$7\n"
              "merged A1:B1\n"
              "width A 1 1 20.0\n"
              "width B 2 2 40.0\n"
              "cell A1 s 'Title & <more>'\n"
              "cell A3 s 'Label'\n"
              "cell B3 s 'Рус & <x>'\n"
              "cell A4 s 'Name'\n"
              "cell B4 s 'Last\\nFirst\\nMiddle'\n"
              "cell A5 s 'There are no records for this period.'\n"
              "application hestor\n"
              "creator admin\n"
              "created 2024-03-05T14:07:09\n"
              "header sheet1 Date of report creation: 05.03.2024 14:07:09 | Report on messages\n"
              "footer sheet1 Report on messages | Page &P of &N\n");
}

TEST(VanmoorReportBase, DatesTimesAndPackedDates)
{
    EXPECT_EQ(ReportXMLBase::StrDBTimeToStrReportTime("2024-03-05T14:07:09"), "05.03.2024 14:07:09");
    EXPECT_EQ(ReportXMLBase::StrDBTimeToStrReportTime("1900-01-01T00:00:00"), "01.01.1900 00:00:00");
    EXPECT_EQ(ReportXMLBase::StrDBDateToStrReportDate("2024-03-05"), "05.03.2024");
    // The conversions pick their pieces by position, so a text that is too short throws instead of
    // giving half a date.
    EXPECT_THROW(ReportXMLBase::StrDBTimeToStrReportTime("2024-03-05"), std::out_of_range);
    EXPECT_THROW(ReportXMLBase::StrDBDateToStrReportDate("2024-03"), std::out_of_range);

    const struct
    {
        // Dates are packed as year * 10000 + month * 100 + day. Years from 2001 to 3000 are
        // accepted; day 0 passes, as 20240300 shows, but month 0 does not.
        long date;
        bool valid;
    } dates[] = {{20240300, true},  {20010101, true},  {30001231, true},  {20001231, false}, {30010101, false},
                 {20240001, false}, {20241301, false}, {20240132, false}, {-20240101, false}};
    for (const auto& d : dates)
        EXPECT_EQ(TMIVODB::IsValidDate(d.date), d.valid) << d.date;

    // PostgreSQL cannot tell the type of an empty array by itself, so the cast to integer[] must
    // stay for an empty list too.
    EXPECT_EQ(CreateTempTablePG(""), " array[]::integer[] ");
    EXPECT_EQ(CreateTempTablePG("1,2"), " array[1,2]::integer[] ");
    CAlert entry = alerttext::Parse("short:2024 short:3 short:5 short:14 short:7 short:9");
    entry.set_begin();
    const SYSTEMTIME time = SysTimeFromAlert(entry);
    EXPECT_EQ(time.wYear, 2024);
    EXPECT_EQ(time.wSecond, 9);
    // The alert holds six values and no weekday or milliseconds, so these two fields must come out
    // as zero and not as leftovers.
    EXPECT_EQ(time.wDayOfWeek, 0);
    EXPECT_EQ(time.wMilliseconds, 0);

    // A null pointer means that nobody watches the connection, so the check does nothing. A flag
    // set to true ends the work by an exception, so callers have to expect one wherever they
    // check.
    std::shared_ptr<std::atomic<bool>> none;
    EXPECT_NO_THROW(TMIVODB::CheckUserDisconnect(none));
    auto flag = std::make_shared<std::atomic<bool>>(true);
    EXPECT_THROW(TMIVODB::CheckUserDisconnect(flag), std::runtime_error);
}

TEST_F(VanmoorReports, AReportWhileTheDatabaseIsAwayAnswersNoConnection)
{
    ASSERT_TRUE(initialized);
    // One attempt to reconnect instead of five minutes of them.
    auto* connector = dynamic_cast<CConnectorODBC*>(db.GetConnector());
    ASSERT_NE(connector, nullptr);
    connector->SetRestorePolicy(1, 0);

    // The database refuses the module's connections and drops the open
    // ones.
    const std::string name = database.Database().Name();
    // The fixture's own session is spared below, since the database object would lose its
    // connection along with the module.
    const std::string ours = database.Query("SELECT pg_backend_pid()");
    // PostgreSQL does not let a session close its own current database to connections, so the
    // change is made from the "postgres" database.
    hestor::testdb::Connection cluster(database.Database().Info().ConnectionString("postgres"));
    // New connections are barred before the open ones are ended; in the other order the module
    // could reconnect in between.
    cluster.Exec("ALTER DATABASE " + name + " ALLOW_CONNECTIONS false");
    cluster.Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name + "' AND pid <> " +
                 ours);

    const struct
    {
        int language;
        const char* text;
    } languages[] = {{1033, "No connection to the database"},
                     // windows-1251
                     {1049, "\xCD\xE5\xF2 \xF1\xEE\xE5\xE4\xE8\xED\xE5\xED\xE8\xFF \xF1 \xE1\xE0\xE7\xEE\xE9 "
                            "\xE4\xE0\xED\xED\xFB\xF5"}};
    for (const auto& l : languages)
    {
        db.SetUserLocale(2, l.language);
        // All three get the same answer. User 2 would normally be refused EXPORT_CLIENT_CODES and
        // NOPE would succeed, so the lost connection is reported ahead of both the rights and the
        // name.
        for (const char* report : {"NOPE", "MESSAGES", "EXPORT_CLIENT_CODES"})
        {
            bool result = true;
            const CAlert reply = Report(2, report, "", result);
            EXPECT_FALSE(result) << report;
            EXPECT_EQ(alerttext::Format(reply), ErrorReplyText(report, 3, l.text)) << report << " " << l.language;
        }
    }

    // Back again: the reports answer.
    cluster.Exec("ALTER DATABASE " + name + " ALLOW_CONNECTIONS true");
    bool result = false;
    // The module finds its way back by itself: the next request reconnects without a new Start.
    const CAlert reply = Report(2, "NOPE", "", result);
    EXPECT_TRUE(result);
    EXPECT_EQ(alerttext::Format(reply), "1: text \"NOPE\"\n2: alert [1]\n  1: binary \n");
}
} // namespace
