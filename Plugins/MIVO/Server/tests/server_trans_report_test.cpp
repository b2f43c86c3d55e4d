// The transaction report over TCP: a real hestor with the real main
// database module on a seeded database, an administrator's client asking
// through the client connection library, and a client that goes away in
// the middle of a long run. Every wait is bounded.
#include "ReportTestSupport.h"
#include "ServerFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

using namespace vanmoortest;
using namespace reporttest;

namespace
{
std::string Hex(const CAlert& alert)
{
    return Library::Utils::BytesToHex(alert.get_data(), alert.get_size());
}

class ServerTransReport : public ServerFixture
{
protected:
    ServerTransReport() : ServerFixture("transrep")
    {
        key = crypto_test::MakeClientKey(keys, "key", "ed25519", "");
        settings = keys.File("client.ini");
        keys.Write("client.ini", crypto_test::SettingsText("OpenSSL_Provider", pki, key));
        AddUser(501, "");
        AddLogin(501, "reader", "pw");
        database.GrantRights(501, {{1, 1}, {117, 1}});
        AddUser(510, "");
        AddUser(511, "");
        database.Exec("INSERT INTO dbo.Sessions (SessionId, TradeDate) VALUES (1, '2024-03-05')");
        database.Exec("INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, INFO_ENG, TYPE) "
                      "VALUES (1, 'TQBR', 'Shares', 1)");
        database.Exec("INSERT INTO dbo.TRANS_DESC (TRANS_ID, sessionid, CLASS_ID, FIELDS_NUM, FLAGS, "
                      "TRANS_DESCRIPTION_ENG, TRANS_INFO, TRANS_INFO_EX) VALUES (1, 1, 1, 1, 4, 'New order', 0, 0)");
        database.Exec("INSERT INTO dbo.TRANS_FIELD_DESC (TRANS_ID, sessionid, CLASS_ID, FIELD_NO, FIELD_NAME, "
                      "FIELD_DESC_ENG, FIELD_SIZE, FIELD_TYPE, FLAGS, ENUM_COUNT) VALUES "
                      "(1, 1, 1, 0, 'SECCODE', 'Security', 4, 0, 1, 0)");
        // Many transactions of 510 on 5 March; two of 511 on 6 March, one
        // with a security code that holds "&".
        database.Exec("INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, TRANS_TYPE, SESSION_ID, TRANS_STATUS, SERVER_TIME, "
                      "TRANS_DATA, SCALE) SELECT g, 510, 1, 1, 'o', '2024-03-05 10:00:00', 'ABCD', 2 FROM "
                      "generate_series(1, 100000) g");
        database.Exec("INSERT INTO dbo.TRANS (TRANS_ID, USER_ID, TRANS_TYPE, SESSION_ID, TRANS_STATUS, SERVER_TIME, "
                      "TRANS_DATA, SCALE) VALUES (200001, 511, 1, 1, 'o', '2024-03-06 10:00:00', 'A&B ', 2), "
                      "(200002, 511, 1, 1, 'r', '2024-03-06 11:00:00', 'WXYZ', 2)");
        StartServer();
    }

    std::unique_ptr<Child> LoggedOn() { return DispatchClientInEnglish(settings, "reader", "pw", number); }

    CAlert Payload(const std::string& params)
    {
        return alerttext::Parse("[\"REPORTNAME\" \"TRANS\"] [\"REPORTPARAMS\" [" + params + "]]");
    }

    // The database's clock now, to tell the sessions opened after it.
    std::string DatabaseNow() { return database.Query("SELECT clock_timestamp()::text"); }

    // The condition on pg_stat_activity of the client sessions of this
    // database opened since the time (DatabaseNow), the test's own aside:
    // those of the server's work from then on. The connection the server
    // keeps from its start is older, and an autovacuum worker that visits
    // the freshly seeded tables is no client session.
    static std::string OpenedSince(const std::string& since)
    {
        return "datname = current_database() AND pid <> pg_backend_pid() AND backend_type = 'client backend' AND "
               "backend_start >= '" +
               since + "'::timestamptz";
    }
    static std::string CountOpenedSince(const std::string& since)
    {
        return "SELECT count(*) FROM pg_stat_activity WHERE " + OpenedSince(since);
    }

    // Every session of the database one a line, for the message of a
    // failed wait.
    std::string Activity()
    {
        return database.Query(
            "SELECT string_agg(concat_ws(' | ', pid, backend_type, state, backend_start, query_start, "
            "left(query, 120)), E'\\n' ORDER BY backend_start) FROM pg_stat_activity WHERE datname = "
            "current_database() AND pid <> pg_backend_pid()");
    }

    crypto_test::ClientKey key;
    std::string settings;
    int number = 900;
};

TEST_F(ServerTransReport, AReportOverTheWire)
{
    auto client = LoggedOn();
    ASSERT_TRUE(client);
    const WireReply reply =
        WireRequest(*client, "MIVO", "GetReport", ++number,
                    Payload("[\"DAYFROM\" 20240306] [\"DAYTO\" 20240306] [\"NEEDXML\" 1] [\"SECCODE\" \"a&b\"]"),
                    folder.File("reply.bin"));
    ASSERT_TRUE(reply.arrived);
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    const ReportReply report(reply.data);
    EXPECT_EQ(report.name, "TRANS");
    EXPECT_EQ(report.dataFields, 3u);
    EXPECT_EQ(report.hasData, 1);
    // The workbook went ahead in parts: the reply's field is empty.
    EXPECT_TRUE(report.workbook.empty());
    EXPECT_NE(report.xml.find("<Params DayFrom=\"2024-03-06\" DayTo=\"2024-03-06\""), std::string::npos);
    EXPECT_NE(report.xml.find("SecCode=\"a&amp;b\""), std::string::npos) << report.xml;
    EXPECT_NE(report.xml.find("<Trans TransNum=\"200001\""), std::string::npos) << report.xml;
    EXPECT_NE(report.xml.find("PreparedValue=\"A&amp;B\""), std::string::npos) << report.xml;
    EXPECT_EQ(report.xml.find("<Trans TransNum=\"200002\""), std::string::npos) << report.xml;
    EXPECT_TRUE(WaitLog("Report TRANS complete"));
}

TEST_F(ServerTransReport, ALeavingClientEndsTheRunAndTheServerGoesOn)
{
    const std::string asked = DatabaseNow();
    auto leaving = LoggedOn();
    ASSERT_TRUE(leaving);
    CAlert request;
    request << std::string("MIVO") << std::string("GetReport") << ++number
            << Payload("[\"DAYFROM\" 20240305] [\"DAYTO\" 20240305]");
    leaving->Send("send " + Hex(request));
    ASSERT_TRUE(WaitLog("GetReport TRANS, user 501"));
    // The run reads its batches: a reader ran its statement, on a session
    // counted as the run's.
    ASSERT_TRUE(WaitQuery("SELECT (count(*) > 0)::text FROM pg_stat_activity WHERE " + OpenedSince(asked) +
                              " AND query LIKE '%T.TRANS_ID = any(  array[%'",
                          "true"))
        << Activity();
    // Gone in the middle of the run.
    leaving->Signal(SIGKILL);
    leaving->Wait();
    leaving.reset();
    // The run noticed and left.
    EXPECT_TRUE(WaitLog("user_id[501]: Fatal: [User has been disconnected]")) << Logs();
    EXPECT_EQ(Logs().find("Report TRANS complete"), std::string::npos);

    // Every session opened for the leaving client closes: the run's
    // statements were cancelled and its tasks joined.
    EXPECT_TRUE(WaitQuery(CountOpenedSince(asked), "0")) << "sessions opened since " << asked << ":\n" << Activity();
    // No workbook file of the run stays.
    const std::string file = "temp_reportTrans_TRANS501" + std::to_string(port) + ".xlsx";
    const char* tmp = std::getenv("TMPDIR");
    for (const auto& entry : std::filesystem::directory_iterator(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp"))
        if (entry.path().filename().string().rfind("hestor_report_", 0) == 0)
        {
            std::error_code error;
            EXPECT_FALSE(std::filesystem::exists(entry.path() / file, error)) << entry.path();
        }

    // The server serves the next request.
    auto client = LoggedOn();
    ASSERT_TRUE(client);
    const WireReply reply =
        WireRequest(*client, "MIVO", "GetReport", ++number,
                    Payload("[\"DAYFROM\" 20240306] [\"DAYTO\" 20240306] [\"NEEDXML\" 1]"), folder.File("reply.bin"));
    ASSERT_TRUE(reply.arrived);
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    const ReportReply report(reply.data);
    EXPECT_EQ(report.hasData, 1);
    EXPECT_NE(report.xml.find("<Trans TransNum=\"200002\""), std::string::npos) << report.xml;
}
} // namespace
