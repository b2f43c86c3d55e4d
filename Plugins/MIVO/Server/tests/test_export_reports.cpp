// The exports on module objects of this process and a seeded database: the
// folded texts (a table of requests and their lines), the slices and the
// progress told at a slice boundary, the statement texts, and the ways a
// running export ends: a second request refused, a stop request, the
// user's disconnection, while the same user's export on another port goes
// on. A running export is held by a lock on its table; every wait is
// bounded.
#include "CodeList.h"
#include "ExportReports.h"
#include "ReportController.h"
#include "ReportTestSupport.h"
#include "TMIVODB.h"
#include "TestServerCallbacks.h"
#include "VanmoorTestEnv.h"

#include "Domain/ChangeNotification.h"
#include "ZAlert.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace vanmoortest;
using namespace reporttest;

namespace
{
// ASecondExportIsRefused... also starts a module on kPort + 1, so the next number has to stay free
// for it.
constexpr int kPort = 7453;

// The reply of an export: its status alert or its result.
struct ExportReply
{
    // Tells the two reply shapes apart by the type of the field after the name: a number begins
    // the status form, a nested alert is the full result. Extraction takes fields out of an alert,
    // so it works on a copy and the caller's reply keeps its content.
    explicit ExportReply(const CAlert& reply)
    {
        CAlert copy(reply.get_data(), reply.get_size());
        copy >> name;
        if (copy.get_field_type() != CAlert::FT_ALERT)
        {
            // {name, 1, {status, text}}
            int one = 0;
            CAlert result;
            copy >> one >> result;
            result >> status >> statusText;
            return;
        }
        CAlert result;
        copy >> result;
        CAlert parts;
        result >> status >> hasData >> parts >> flags >> lines >> workbook;
        // Inflate gets a copy of the flags, so the member still shows what was sent and a test can
        // compare it with ZAlert::COMPRESSED.
        unsigned char inflate = flags;
        ZAlert::Inflate(parts, inflate);
        // Ends because each extraction removes one field. The slices are kept apart for the tests
        // of the boundaries and joined in order for the tests of the whole text.
        while (parts.get_fields_count() > 0)
        {
            std::string slice;
            parts >> slice;
            slices.push_back(slice);
            text += slice;
        }
    }
    std::string name;
    // As the tests below expect it: 0 for a complete export, 1 for a stop request that was served,
    // 2 for an export ended early, 3 for one refused because the same export is running, 4 for a
    // failed statement with its error in statusText. It stays -1 if nothing was read.
    int status = -1;
    std::string statusText;
    int hasData = -1;
    unsigned char flags = 0xFF;
    // Counts the line breaks of the text plus one, so an empty text has one line, too.
    long long lines = -1;
    std::vector<unsigned char> workbook;
    std::vector<std::string> slices;
    std::string text;
};

class VanmoorExports : public ::testing::Test
{
protected:
    VanmoorExports() : database(folder), log(folder)
    {
        testserver::Clear();
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (1, 100, 'Firm')");
        // 2 may export; 10-12 and 15 trade, 13's authority ended, 14 is
        // disabled; 15 trades through the roles of group 60.
        for (int id : {2, 10, 11, 12, 13, 14, 15})
        {
            // The person and the user share one number, which is also the number seen in the
            // expected texts.
            const std::string n = std::to_string(id);
            database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID) VALUES (" + n + ", 1)");
            database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, END_DATE, DISABLED, GROUP_ID) VALUES (" +
                          n + ", " + n + ", '', " + (id == 13 ? "'2001-01-01'" : "'2999-01-01'") + ", " +
                          (id == 14 ? "'y'" : "'n'") + ", " + (id == 15 ? "60" : "NULL") + ")");
        }
        database.GrantRights(2, {{1, 1}, {135, 1}});
        // The second class has type 3, one of the two types for which the statement with firms
        // fills the firm. User 12 holds only this class, so only that user's code gets a firm.
        database.Exec("INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, TYPE) VALUES "
                      "(1, 'TQBR', 1), (2, 'SPBFUT', 3)");
        database.Exec("INSERT INTO dbo.MARKET (MARKET_ID, MARKET_NAME, DEF_FIRM_ID) VALUES (1, 'M', 'MC01')");
        database.Exec("INSERT INTO dbo.MARKET_SECURITY_CLASS (MARKET_ID, SECURITY_CLASS_ID) VALUES (1, 1)");
        database.Exec("INSERT INTO dbo.USER_TRADEROLEGROUPS (GROUP_ID, ROLE_ID) VALUES (60, 9200)");
        // User 11 alone has the letter S, which the client code statement looks for, and this is
        // what brings in the code D4 from that user's firm row. 9200 is no user but the role that
        // group 60 leads to, and so serves user 15.
        database.Exec("INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES "
                      "(10, 1, 'vC'), (11, 1, 'vS'), (12, 2, 'vC'), (13, 1, 'vC'), (14, 1, 'vC'), (9200, 1, 'vC')");
        database.Exec("INSERT INTO dbo.USER_SECC_FIRM (USER_ID, SECURITY_CLASS_ID, FIRM_ID, CLIENT_CODE) VALUES "
                      "(10, 1, 'F1', ''), (11, 1, 'F1', 'D4  '), (12, 2, 'FUT1', NULL), (13, 1, 'F1', ''), "
                      "(14, 1, 'F1', ''), (9200, 1, 'F9', '')");
        database.Exec("INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) VALUES "
                      "(10, 1, 'A1'), (10, 1, 'B2'), (11, 1, 'A1'), (12, 2, 'A1'), (13, 1, 'A1'), (14, 1, 'A1'), "
                      "(15, 1, 'C3')");
        database.Exec("INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES "
                      "(10, 'NA1'), (10, 'NA2'), (11, 'N''A,3'), (12, 'NA1')");
        record = std::make_unique<vanmoorINITIALIZE>(database.WriteInstance("instance.ini"),
                                                     folder.Write("hestor.ini", "[General]\n"));
        // The result is stored because a fatal gtest assertion can't be used in a constructor;
        // each test on this fixture asserts it first.
        initialized = db.Initialize(*record, kPort);
    }
    ~VanmoorExports() override { testserver::Clear(); }

    // Sends the request as user 2 and reads the reply from the same alert, which GetReport
    // overwrites. GetReport is expected to return true even for a refused, stopped or failed
    // export: the outcome is in the status of the reply.
    ExportReply Export(TMIVODB& module, const std::string& name, const std::string& params)
    {
        CAlert alert = ReportRequestAlert(name, params);
        EXPECT_TRUE(module.GetReport(alert, 2)) << name << " " << params;
        return ExportReply(alert);
    }

    // Holds the news-agency rights locked until Release, so that an export
    // of them waits inside its statement.
    class TableLock
    {
    public:
        explicit TableLock(const ModuleDatabase& database) : m_connection(database.Database().ConnectionString())
        {
            // The lock lives as long as its transaction. With autocommit on it would not outlast
            // the LOCK statement, and the exports would run through instead of waiting.
            SQLSetConnectAttr(m_connection.Handle(), SQL_ATTR_AUTOCOMMIT,
                              reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(SQL_AUTOCOMMIT_OFF)), 0);
            m_connection.Exec("LOCK TABLE dbo.USER_NA_PERM IN ACCESS EXCLUSIVE MODE");
        }
        ~TableLock() { Release(); }
        void Release()
        {
            // A test may release early and the destructor then calls again; the flag makes the
            // second call do nothing.
            if (!m_held)
                return;
            SQLEndTran(SQL_HANDLE_DBC, m_connection.Handle(), SQL_ROLLBACK);
            m_held = false;
        }

    private:
        hestor::testdb::Connection m_connection;
        bool m_held = true;
    };

    // Waits (bounded) until this many sessions wait for the lock.
    bool WaitBlocked(int sessions)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline)
        {
            // Counts only sessions waiting for a lock, so neither this query, which contains the
            // pattern itself, nor the holder of the lock is counted. LIKE is case-sensitive and
            // matches the lower-case table name of the export statement.
            if (database.Query("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND "
                               "query LIKE '%user_na_perm%'") == std::to_string(sessions))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::future<ExportReply> ExportAsync(TMIVODB& module, const std::string& params)
    {
        // The async policy is needed: a deferred task would not start before get(), and no session
        // would ever block. The parameters are captured by copy because the caller's temporary
        // string is gone before the thread reads it; the module is captured by reference and must
        // outlive the future.
        return std::async(std::launch::async,
                          [this, &module, params] { return Export(module, "EXPORT_NEWS_AGENCIES", params); });
    }

    // The order of the members matters: the database and the log are constructed from the folder,
    // so it has to be declared before them and is destroyed after them.
    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
    std::unique_ptr<vanmoorINITIALIZE> record;
    TMIVODB db;
    bool initialized = false;
};

// With firms, A1 splits into a line for user 12 under FUT1 and one for users 10 and 11 without a
// firm, which makes five lines out of four. With the filter on, user 10 loses NA2; with the filter
// off or the list empty, the codes change nothing.
TEST_F(VanmoorExports, TheTextsOfTheExports)
{
    ASSERT_TRUE(initialized);
    const struct
    {
        const char* name;
        const char* params;
        const char* text;
        long long lines;
    } cases[] = {
        // Own rights, rights through roles and the market's firm, and the
        // firm rows' codes of a trading right (trimmed); ended and disabled
        // users left out.
        {"EXPORT_CLIENT_CODES", "", "A1=10, 11, 12\nB2=10\nC3=15\nD4=11", 4},
        // Firms only for the derivatives classes; an empty firm is a firm
        // of its own (sorted after the others here).
        {"EXPORT_CLIENT_CODES", R"(["USE_FIRMS" 1])", "A1, FUT1=12\nA1=10, 11\nB2=10\nC3=15\nD4=11", 5},
        {"EXPORT_NEWS_AGENCIES", "", "10=NA1, NA2\n11=N'A,3\n12=NA1", 3},
        // The codes are values: an apostrophe or a comma inside one is
        // part of it.
        {"EXPORT_NEWS_AGENCIES", R"(["USE_FILTER" 1] ["CODES" "'NA1', 'N''A,3'"])", "10=NA1\n11=N'A,3\n12=NA1", 3},
        {"EXPORT_NEWS_AGENCIES", R"(["USE_FILTER" 0] ["CODES" "'NA2'"])", "10=NA1, NA2\n11=N'A,3\n12=NA1", 3},
        {"EXPORT_NEWS_AGENCIES", R"(["USE_FILTER" 1] ["CODES" ""])", "10=NA1, NA2\n11=N'A,3\n12=NA1", 3},
        {"EXPORT_NEWS_AGENCIES", R"(["USE_FILTER" 1] ["CODES" "'x'') OR (''1''=''1'"])", "", 1},
    };
    for (const auto& c : cases)
    {
        // Drops the alerts of the case before, so that the count below belongs to this case alone.
        testserver::Clear();
        const ExportReply reply = Export(db, c.name, c.params);
        EXPECT_EQ(reply.name, c.name);
        EXPECT_EQ(reply.status, 0) << c.params;
        EXPECT_EQ(reply.text, c.text) << c.params;
        EXPECT_EQ(reply.lines, c.lines) << c.params;
        EXPECT_EQ(reply.hasData, *c.text != '\0' ? 1 : 0) << c.params;
        EXPECT_EQ(reply.flags, 0) << c.params;
        EXPECT_TRUE(reply.workbook.empty());
        // One progress at the last row: the last row lands in the last slice.
        const std::vector<testserver::UserAlert> sent = testserver::UserAlerts();
        // Only the last case is empty: its list is a single code, x') OR ('1'='1 once the doubled
        // apostrophes are read, and no row holds it. Without rows there is no progress, but the
        // reply still carries one empty slice.
        if (*c.text == '\0')
        {
            EXPECT_EQ(reply.slices, std::vector<std::string>{""});
            EXPECT_TRUE(sent.empty());
            continue;
        }
        // Even a handful of rows gives two slices, since the progress at the last row closes the
        // slice before that row is added. The assertions are fatal because sent[0] is read next.
        ASSERT_EQ(reply.slices.size(), 2u) << c.params;
        ASSERT_EQ(sent.size(), 1u) << c.params;
        CAlert alert(sent[0].bytes.data(), static_cast<unsigned>(sent[0].bytes.size()));
        const ChangeNotification notice = ChangeNotification::ConvertFrom(alert);
        EXPECT_EQ(notice.GetBaseName(), "MIVO");
        EXPECT_EQ(notice.GetTableName(), c.name);
        EXPECT_EQ(static_cast<int>(notice.GetActionType()), 2);
        EXPECT_EQ(notice.GetKey(), 100);
        EXPECT_EQ(sent[0].user, 2);
    }
    const std::string events = log.Read();
    EXPECT_NE(events.find("GetReport EXPORT_NEWS_AGENCIES, user 2"), std::string::npos);
    EXPECT_NE(events.find("Report EXPORT_NEWS_AGENCIES complete"), std::string::npos);
    // No controller may be left behind once the exports have answered.
    EXPECT_EQ(ReportController::Count(), 0u);
}

TEST_F(VanmoorExports, ASliceEndsAtEverySliceOfRows)
{
    ASSERT_TRUE(initialized);
    // One user with exactly one slice of rows: the notification at the
    // last row cuts the text before that row.
    database.Exec("DELETE FROM dbo.USER_NA_PERM");
    // Padding to seven digits makes every code eight characters long and lets the order of the
    // texts follow the order of the numbers.
    database.Exec("INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) SELECT 10, 'N' || lpad(i::text, 7, '0') "
                  "FROM generate_series(1, " +
                  std::to_string(kExportSliceRows) + ") AS i");
    const ExportReply reply = Export(db, "EXPORT_NEWS_AGENCIES", "");
    EXPECT_EQ(reply.status, 0);
    ASSERT_EQ(reply.slices.size(), 2u);
    // The last row is alone in the second slice and takes its separator along. Its number shows
    // that a slice is 131072 rows.
    EXPECT_EQ(reply.slices[1], ", N0131072");
    EXPECT_EQ(reply.slices[0].rfind("10=N0000001, N0000002, ", 0), 0u);
    EXPECT_EQ(reply.lines, 1);
    // Three characters for "10=", eight for each code and two for each separator between codes: 3
    // + 1048576 + 262142 = 1310721 for 131072 rows.
    EXPECT_EQ(static_cast<long long>(reply.text.size()), 3 + kExportSliceRows * 8 + (kExportSliceRows - 1) * 2);
    // Above a mebibyte the slices travel compressed.
    EXPECT_EQ(reply.flags, ZAlert::COMPRESSED);
    // The last row is also the row at the slice boundary, and the two together give one
    // notification, not two.
    EXPECT_EQ(testserver::UserAlerts().size(), 1u);
}

TEST_F(VanmoorExports, ASecondExportIsRefusedAndAStopOrADisconnectionEndsTheRunningOne)
{
    ASSERT_TRUE(initialized);
    // The same user on another port of the server.
    TMIVODB other;
    ASSERT_TRUE(other.Initialize(*record, kPort + 1));
    const struct
    {
        const char* how;
        bool disconnect;
    } ends[] = {{"stop request", false}, {"disconnection", true}};
    for (const auto& end : ends)
    {
        // Taken before the exports start, so that both are certain to wait in their statement.
        // Each round takes a new lock.
        TableLock lock(database);
        std::future<ExportReply> running = ExportAsync(db, "");
        std::future<ExportReply> elsewhere = ExportAsync(other, "");
        // Both exports must have reached the database before the next request; otherwise that
        // request could come first and be the one that runs.
        ASSERT_TRUE(WaitBlocked(2)) << end.how << "\n" << log.Read();

        // This call runs on the test's own thread while the table is still locked. It can return
        // only because it is refused before its statement is run.
        ExportReply second = Export(db, "EXPORT_NEWS_AGENCIES", "");
        EXPECT_EQ(second.status, 3) << end.how;
        EXPECT_EQ(second.statusText, "");
        if (end.disconnect)
            EXPECT_EQ(db.Reset(2, kPort, "127.0.0.1"), 1);
        else
        {
            // The stop request gets its own reply with status 1, while the export it ends answers
            // 2 to its own caller.
            const ExportReply stop = Export(db, "EXPORT_NEWS_AGENCIES", R"(["STOP_EXPORT" true])");
            EXPECT_EQ(stop.name, "EXPORT_NEWS_AGENCIES");
            EXPECT_EQ(stop.status, 1);
        }
        // The lock is still held here, so the export can become ready only by giving up the
        // statement it waits in, not by finishing it.
        ASSERT_EQ(running.wait_for(std::chrono::seconds(60)), std::future_status::ready) << end.how;
        const ExportReply stopped = running.get();
        EXPECT_EQ(stopped.status, 2) << end.how;
        EXPECT_EQ(stopped.statusText, "");

        // The export on the other port goes on once the rows are free.
        EXPECT_TRUE(ReportController(2, kPort + 1, "EXPORT_NEWS_AGENCIES").CheckContinueReport());
        lock.Release();
        ASSERT_EQ(elsewhere.wait_for(std::chrono::seconds(60)), std::future_status::ready) << end.how;
        const ExportReply done = elsewhere.get();
        EXPECT_EQ(done.status, 0) << end.how;
        EXPECT_EQ(done.text, "10=NA1, NA2\n11=N'A,3\n12=NA1");
    }
    EXPECT_NE(log.Read().find("Report EXPORT_NEWS_AGENCIES is stopped, user 2"), std::string::npos);
    EXPECT_EQ(ReportController::Count(), 0u);

    // A stop when nothing runs is served all the same.
    const ExportReply stop = Export(db, "EXPORT_CLIENT_CODES", R"(["STOP_EXPORT" true])");
    // Status 1 therefore doesn't tell whether an export was really stopped.
    EXPECT_EQ(stop.status, 1);
}

TEST_F(VanmoorExports, AFailingStatementAnswersItsError)
{
    ASSERT_TRUE(initialized);
    // With the table renamed the statement fails in the database itself, and the error text names
    // the missing table.
    database.Exec("ALTER TABLE dbo.USER_NA_PERM RENAME TO USER_NA_PERM_AWAY");
    const ExportReply reply = Export(db, "EXPORT_NEWS_AGENCIES", "");
    EXPECT_EQ(reply.status, 4);
    EXPECT_NE(reply.statusText.find("user_na_perm"), std::string::npos) << reply.statusText;
    // A failed export has to give up its controller just as a complete one does.
    EXPECT_EQ(ReportController::Count(), 0u);
    database.Exec("ALTER TABLE dbo.USER_NA_PERM_AWAY RENAME TO USER_NA_PERM");
}

TEST(VanmoorExportStatements, TextsOfTheStatements)
{
    // The rows are numbered in descending order but returned in ascending order, so rowcnt counts
    // down: the first row carries the total and the last row carries 1. An export can thus know
    // the total at its first row and recognize the last one.
    const std::string plain = ExportClientCodesStatement(false, 20240305);
    EXPECT_EQ(plain.rfind("select client_code, user_id, row_number() over(order by client_code desc, user_id desc) "
                          "as rowcnt from(select usc.client_code, usc.user_id from dbo.user_secc_client usc "
                          "with(NOLOCK) ",
                          0),
              0u)
        << plain;
    EXPECT_NE(plain.find("and u.end_date > '20240305'  and usp.mode like '%S%' "), std::string::npos);
    // The sizes are compared first because the subtraction would wrap for a shorter text, and
    // compare would throw out_of_range.
    const auto endsWith = [](const std::string& text, const std::string& tail)
    { return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0; };
    EXPECT_TRUE(endsWith(plain, " ) as query order by client_code, user_id")) << plain;
    const std::string firms = ExportClientCodesStatement(true, 20240305);
    EXPECT_NE(firms.find("case when sc.type = 3 or sc.type = 4 then M.DEF_FIRM_ID else NULL end as firm "),
              std::string::npos);
    EXPECT_TRUE(endsWith(firms, ") as t order by client_code, firm, user_id")) << firms;

    std::vector<ReportValue> values;
    // Each code becomes one question mark and one entry in values, in the same order. The list
    // 'A', 'B''C' gives two, the second with its doubled apostrophe read as one.
    EXPECT_EQ(ExportNewsAgenciesStatement(QuotedCodes("'A', 'B''C'"), values),
              "select user_id, news_agency_code, row_number() over(order by user_id desc, news_agency_code desc) as "
              "rowcnt from( select unp.user_id, unp.news_agency_code from dbo.user_na_perm unp WITH(NOLOCK), "
              "dbo.users u WITH(NOLOCK) where unp.user_id=u.user_id AND unp.news_agency_code IN (?, ?) ) as query "
              "order by user_id, news_agency_code ");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].text, "B'C");
}
} // namespace
