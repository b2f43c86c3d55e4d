// Transactions of modifying requests and the long sessions of the change
// lists, on a module object of this process whose handler tables hold test
// handlers; and the plain reader of the table reader frame.
#include "MHDX.h"
#include "TMIVODB.h"
#include "TextResources.h"
#include "VanmoorTestEnv.h"

#include "Command.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vanmoortest;

namespace
{
// A module object with test handlers in its tables.
class TestDB : public TMIVODB
{
public:
    TestDB()
    {
        m_updateHandlers[Mivo::TBL_MARKETS] = static_cast<TableHandler>(&TestDB::WriteMarket);
        m_replaceHandlers["TEST_LIST"] = static_cast<TableHandler>(&TestDB::AppendToList);
    }

    // Inserts a market named by the new row's "NAME". "BAD" runs a failing
    // statement and still answers success; "FAIL" inserts and answers
    // failure. Remembers the administrator the session names.
    bool WriteMarket(MHDX& request)
    {
        const std::string name = NewRowName(request);
        adminSeen = Setting(*request.session);
        CCommandDynamic command(GetConnector());
        const std::string sql = name == "BAD" ? "insert into dbo.NO_SUCH_TABLE values (1)"
                                              : "insert into dbo.MARKET (MARKET_NAME) values ('" + name + "')";
        request.sqlResult = command.Open(*request.session, sql, true);
        command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, __FILE__, __LINE__);
        request.changes->emplace_back(DataBaseTypeName, ChangeNotification::_INSERT, Mivo::TBL_MARKETS, 1, nullptr);
        request.CreateModifyDataReply(false, 1, 1, -1);
        return name != "FAIL";
    }

    // Inserts a market into the request's (long) session and answers how
    // many markets of the list's prefix that session sees. "listreset"
    // resets its user meanwhile, as a closing connection would.
    bool AppendToList(MHDX& request)
    {
        const std::string name = NewRowName(request);
        if (name == "listreset")
            SavedSessionsGuard::OnReset(request.userId, GetPort());
        CCommandDynamic insert(GetConnector());
        request.sqlResult =
            insert.Open(*request.session, "insert into dbo.MARKET (MARKET_NAME) values ('" + name + "')", true);
        CCommandDynamic count(GetConnector());
        count.Open(*request.session, "select count(*) from dbo.MARKET where MARKET_NAME like 'list%'", true);
        int seen = 0;
        if (count.MoveNext())
            count.GetValue<int>(seen, 1);
        request.CreateModifyDataReply(false, 1, seen, -1);
        return true;
    }

    std::string Setting(IConnector::Connection& connection)
    {
        CCommandDynamic command(GetConnector());
        command.Open(connection, "select coalesce(current_setting('audit.admin_id', true), '<null>')", true);
        return command.MoveNext() ? command.GetString(1) : "<no row>";
    }

    std::string adminSeen;

private:
    static std::string NewRowName(MHDX& request)
    {
        CAlert row(request.newRow.get_data(), request.newRow.get_size());
        std::string name;
        while (row.get_fields_count() > 0)
        {
            CAlert field;
            row >> field;
            std::string key;
            field >> key;
            if (key == "NAME")
                field >> name;
        }
        return name;
    }
};

class VanmoorTransactions : public ::testing::Test
{
protected:
    VanmoorTransactions() : database(folder), log(folder)
    {
        // Users 7 and 9 may edit markets; the audit rows of that setup go.
        database.GrantRights(7, {{1, 1}, {128, 3}});
        database.GrantRights(9, {{1, 1}, {128, 3}});
        database.Exec("DELETE FROM audit.AUDIT_LOG");
        vanmoorINITIALIZE record(database.WriteInstance("instance.ini"), folder.Write("hestor.ini", "[General]\n"));
        initialized = db.Initialize(record, 7001);
    }

    Reply Modify(const std::string& function, int user, const std::string& payload)
    {
        Reply reply;
        reply.data = alerttext::Parse(payload);
        reply.data.set_begin();
        TMIVODB::FunctionHandler handler = nullptr;
        EXPECT_TRUE(db.GetFunctionHandler(function, handler));
        reply.result = (db.*handler)(reply.data, user, "127.0.0.1", function, reply.changes);
        return reply;
    }

    std::string Markets(const std::string& name)
    {
        return database.Query("select count(*) from dbo.MARKET where MARKET_NAME = '" + name + "'");
    }

    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
    TestDB db;
    bool initialized = false;
};

TEST_F(VanmoorTransactions, GuardNamesTheAdministratorAndResetsItAfter)
{
    ASSERT_TRUE(initialized);
    std::string login;
    ASSERT_TRUE(db.CheckConnection(42, login, true));
    std::shared_ptr<IConnector::Connection> session = db.GetConnector()->OpenSession(login);
    ASSERT_TRUE(session && !session->IsEmpty());

    const struct
    {
        const char* name;
        bool runFailing;    // a failing statement is the last one
        bool handlerResult; // the handler's own verdict
        bool committed;
    } cases[] = {{"kept", false, true, true}, {"failed", true, true, false}, {"refused", false, false, false}};
    for (const auto& c : cases)
    {
        SqlReturn code;
        {
            TMIVODB::CGuardDBTransaction guard(42, *session, code, db.GetConnector());
            EXPECT_EQ(db.Setting(*session), "42") << c.name;
            CCommandDynamic insert(db.GetConnector());
            code = insert.Open(*session, std::string("insert into dbo.MARKET (MARKET_NAME) values ('") + c.name + "')",
                               true);
            if (c.runFailing)
            {
                CCommandDynamic failing(db.GetConnector());
                code = failing.Open(*session, "select * from dbo.NO_SUCH_TABLE", true);
            }
            guard.SetHandlerResult(c.handlerResult);
            EXPECT_EQ(guard.End(), c.committed) << c.name;
        }
        EXPECT_EQ(Markets(c.name), c.committed ? "1" : "0") << c.name;
        // After the transaction the session names no administrator.
        EXPECT_EQ(db.Setting(*session), "") << c.name;
    }
    // The audit trigger saw the administrator of the committed change.
    EXPECT_EQ(database.Query("select admin_uid from audit.AUDIT_LOG where action = 'DB_INSERT' and "
                             "action_parameter0 = 'dbo.market'"),
              "42");
    EXPECT_EQ(database.Query("select count(*) from audit.AUDIT_LOG where action = 'DB_INSERT'"), "1");
}

TEST_F(VanmoorTransactions, ModifyingRequestsCommitOnlyWhatSucceeded)
{
    ASSERT_TRUE(initialized);
    Reply reply = Modify("UpdateTable", 7, R"(["TABLENAME" "MARKETS"] ["NEWROW" [["NAME" "ok"]]])");
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(db.adminSeen, "7");
    EXPECT_EQ(Markets("ok"), "1");
    EXPECT_EQ(reply.changes.size(), 1u);
    EXPECT_EQ(database.Query("select admin_uid from audit.AUDIT_LOG where action = 'DB_INSERT' and "
                             "action_parameter0 = 'dbo.market'"),
              "7");

    // A handler that fails after a successful statement: rolled back, a
    // failure, and nothing announced.
    reply = Modify("UpdateTable", 7, R"(["TABLENAME" "MARKETS"] ["NEWROW" [["NAME" "FAIL"]]])");
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(Markets("FAIL"), "0");
    EXPECT_TRUE(reply.changes.empty());

    // A handler that answers success after a failed statement: rolled back
    // and answered as a failure.
    reply = Modify("UpdateTable", 7, R"(["TABLENAME" "MARKETS"] ["NEWROW" [["NAME" "BAD"]]])");
    EXPECT_EQ(reply.result, 0);
    EXPECT_TRUE(reply.changes.empty());
    Fields fields(reply.data);
    EXPECT_EQ(fields.Text(), "MARKETS");
    EXPECT_EQ(fields.Int(), 0);
    EXPECT_EQ(fields.Text(), LoadResourseString(104, 1049, false));
    EXPECT_NE(fields.Text().find("no_such_table"), std::string::npos);
    EXPECT_EQ(fields.Int(), -1);
    EXPECT_EQ(fields.Int(), -1);
    EXPECT_TRUE(fields.AtEnd());

    // A table the operation does not know never reaches a handler.
    reply = Modify("DeleteFromTable", 7, R"(["TABLENAME" "CLASSES_LINKS"])");
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(Fields(reply.data).Text(), "DeleteFromTable");
    EXPECT_EQ(database.Query("select count(*) from dbo.MARKET"), "1");
}

TEST_F(VanmoorTransactions, LongSessionsKeepTheirWorkUntilTheSeriesEnds)
{
    ASSERT_TRUE(initialized);
    auto request = [&](int user, const std::string& name, const std::string& options)
    {
        return Modify("ReplaceTable", user,
                      R"(["TABLENAME" "TEST_LIST"] ["COMMAND" "CLIENT_CODES"] ["NEWROW" [["NAME" ")" + name +
                          R"("]]] ["SESSIONOPTIONS" [)" + options + "]]");
    };
    // The identifier field of the modify reply carries the count.
    auto seen = [](const Reply& reply)
    {
        Fields fields(reply.data);
        fields.Text();
        fields.Int();
        fields.Text();
        fields.Text();
        fields.Int();
        return fields.Int();
    };

    // User 7 opens a series; its work stays invisible to others.
    Reply reply = request(7, "list1", R"(["KEEPALIVE" true])");
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(seen(reply), 1);
    EXPECT_EQ(Markets("list1"), "0");
    EXPECT_EQ(TMIVODB::SavedSessionsGuard::Count(), 1u);

    // User 9 asks for the same change list alone: refused, not answered as
    // a success.
    reply = request(9, "list9", R"(["KEEPALIVE" true] ["ISUNIQUE" true])");
    EXPECT_EQ(reply.result, 0);
    Fields busy(reply.data);
    EXPECT_EQ(busy.Text(), "TEST_LIST");
    EXPECT_EQ(busy.Int(), 0);
    EXPECT_EQ(busy.Text(), "Database is busy");
    busy.Text();
    busy.Int();
    busy.Int();
    EXPECT_EQ(alerttext::Format(busy.Nested()), "1: text \"Database is busy\"\n");
    EXPECT_NE(log.Read().find("Database is busy, ReplaceTable, CLIENT_CODES, TEST_LIST"), std::string::npos);

    // Without "ISUNIQUE" user 9 gets a session of its own.
    reply = request(9, "list9", R"(["KEEPALIVE" true])");
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(seen(reply), 1);
    EXPECT_EQ(TMIVODB::SavedSessionsGuard::Count(), 2u);

    // User 7 goes on in its own transaction and sees its own work, also
    // when it asks to be alone.
    reply = request(7, "list2", R"(["KEEPALIVE" true] ["ISUNIQUE" true])");
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(seen(reply), 2);

    // The series ends: committed.
    reply = request(7, "list3", "");
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(Markets("list1"), "1");
    EXPECT_EQ(Markets("list3"), "1");

    // User 9 aborts: rolled back.
    reply = request(9, "list9b", R"(["KEEPALIVE" true] ["ABORT" true])");
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(Markets("list9"), "0");
    EXPECT_EQ(TMIVODB::SavedSessionsGuard::Count(), 0u);

    // A reset while a request holds the session: the request's series is
    // rolled back when it ends, and the request is answered as failed.
    request(7, "list5", R"(["KEEPALIVE" true])");
    reply = request(7, "listreset", R"(["KEEPALIVE" true])");
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(Fields(reply.data).Text(), "TEST_LIST");
    EXPECT_EQ(TMIVODB::SavedSessionsGuard::Count(), 0u);
    EXPECT_EQ(Markets("list5"), "0");
    EXPECT_EQ(Markets("listreset"), "0");

    // A user who leaves loses the series on that port only.
    request(7, "list4", R"(["KEEPALIVE" true])");
    TMIVODB::SavedSessionsGuard::OnReset(7, 7002);
    EXPECT_EQ(TMIVODB::SavedSessionsGuard::Count(), 1u);
    TMIVODB::SavedSessionsGuard::OnReset(7, 7001);
    EXPECT_EQ(TMIVODB::SavedSessionsGuard::Count(), 0u);
    EXPECT_EQ(Markets("list4"), "0");
}

TEST_F(VanmoorTransactions, PlainReaderRowsAndErrors)
{
    ASSERT_TRUE(initialized);
    database.Exec("insert into dbo.MARKET (MARKET_ID, MARKET_NAME, DEF_FIRM_ID) values (11, 'M11', 'F1'), "
                  "(12, NULL, NULL)");
    CAlert alert = alerttext::Parse(R"(["TABLENAME" "MARKETS"] ["FORCED" 2])");
    alert.set_begin();
    MHDX request(&db, Operation::GetTable, alert, 3, nullptr);
    ASSERT_TRUE(db.CheckConnection(3, request.connectionName, true));
    ASSERT_TRUE(db.ReadPlainRows(
        request,
        "select MARKET_ID, MARKET_NAME, DEF_FIRM_ID, NULL::integer from dbo.MARKET WITH(NOLOCK) "
        "order by MARKET_ID",
        {TMIVODB::ColumnType::Int, TMIVODB::ColumnType::Text, TMIVODB::ColumnType::Text, TMIVODB::ColumnType::Int},
        {"MARKET_ID", "MARKET_NAME", "DEF_FIRM_ID", "NOTHING"}, __LINE__));
    EXPECT_EQ(request.rowCount, 2);
    EXPECT_EQ(request.sqlResult, 0);
    request.CreateGetDataReply();
    EXPECT_EQ(alerttext::Format(alert),
              "1: text \"MARKETS\"\n2: int 2\n3: int 2\n4: int 1\n"
              "5: alert [2]\n"
              "  1: alert [4]\n    1: int 11\n    2: text \"M11\"\n    3: text \"F1\"\n    4: int 0\n"
              "  2: alert [4]\n    1: int 12\n    2: text \"\"\n    3: text \"\"\n    4: int 0\n"
              "6: alert [4]\n  1: text \"MARKET_ID\"\n  2: text \"MARKET_NAME\"\n  3: text \"DEF_FIRM_ID\"\n"
              "  4: text \"NOTHING\"\n");

    // A statement that fails is answered with the reader's error reply.
    CAlert failing = alerttext::Parse(R"(["TABLENAME" "MARKETS"])");
    failing.set_begin();
    MHDX bad(&db, Operation::GetTable, failing, 3, nullptr);
    bad.connectionName = request.connectionName;
    db.SetUserLocale(3, 1033);
    EXPECT_FALSE(db.ReadPlainRows(bad, "select * from dbo.NO_SUCH_TABLE", {}, {}, __LINE__));
    Fields reply(failing);
    EXPECT_EQ(reply.Text(), "GetTable");
    EXPECT_EQ(reply.Text(), "MARKETS");
    EXPECT_EQ(reply.Int(), 4);
    const std::string text = reply.Text();
    EXPECT_EQ(text.rfind("Error reading table MARKETS. Error[", 0), 0u) << text;
    EXPECT_NE(text.find("no_such_table"), std::string::npos) << text;

    // A user who disconnected stops the reader at the next row.
    CAlert cancelled = alerttext::Parse(R"(["TABLENAME" "MARKETS"])");
    cancelled.set_begin();
    MHDX gone(&db, Operation::GetTable, cancelled, 3, nullptr);
    gone.connectionName = request.connectionName;
    gone.cancelFlag = std::make_shared<std::atomic<bool>>(true);
    EXPECT_THROW(
        db.ReadPlainRows(gone, "select MARKET_ID from dbo.MARKET", {TMIVODB::ColumnType::Int}, {"ID"}, __LINE__),
        std::runtime_error);
}
TEST(VanmoorServerTime, TimeZoneOfTheSettingsWithinItsRange)
{
    TempFolder folder;
    ModuleDatabase database(folder);
    EventsLog log(folder);
    const std::string instance = database.WriteInstance("instance.ini");
    const struct
    {
        const char* zone;
        long hours;
    } cases[] = {{"3", 3}, {"-12", -12}, {"14", 14}, {"15", 0}, {"-13", 0}, {"", 0}};
    for (const auto& c : cases)
    {
        TMIVODB db;
        vanmoorINITIALIZE record(
            instance, folder.Write("hestor.ini", std::string("[General]\nMivoServerTimeZone=") + c.zone + "\n"));
        ASSERT_TRUE(db.Initialize(record, 7001)) << c.zone;
        FileTime utc;
        utc.CurrentTime();
        const long shifted = db.GetCurrentTimeSrvMivo().ToInt64();
        const long expected = utc.ToInt64() + c.hours * 3600L * 10000000L;
        // The two clocks are read one after the other: allow a minute.
        EXPECT_LT(std::labs(shifted - expected), 60L * 10000000L) << c.zone;
    }
}
} // namespace
