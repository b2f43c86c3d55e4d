// A user's session as the module sees it, through the real module file:
// the Init request's address check and last log-on, the log-on and log-out
// events, the connected-user notices, a log-out while the database is away,
// and the services the dealer-library module binds by name.
#include "LogOnFixture.h"

using namespace vanmoortest;

namespace
{
// Feeds one Init per table row through the module and compares the pair read by InitOutcome: the
// first number is the check result, 1 in each of these calls, the second the status, 1 for an
// accepted address and 4 for a refused one. The second half uses a fresh user to show which of the
// two outcomes leaves traces in the database.
TEST_F(LogOnPort, Init_AllowedAddressesAndTheLastLogOn)
{
    AddUser(70);
    AddUser(71);
    AddUser(72);
    AddUser(73);
    AddUser(74);
    // The rows cover the ways a list can be written: a range with spaces around the dash and a
    // single address after a comma (70), a range without spaces (73), and two rows for one user
    // (74), where a match in either row is enough. User 71 gets no row and is accepted from
    // outside those lists.
    database.Exec("INSERT INTO dbo.USER_IP_ADDRESS (USER_ID, IP_ADDRESS) VALUES "
                  "(70, '10.0.0.1 - 10.0.0.9,192.168.1.5'), (72, ''), (73, '10.0.0.12-10.0.0.19'), "
                  "(74, '172.16.0.1'), (74, '172.16.0.2 - 172.16.0.4')");
    Start();

    // The first case tells numeric from text comparison. For user 70 the range ends in 9 and the
    // address in 10: as text "10" would sort between "1" and "9" and pass, as a number it lies
    // past the end, so the status is 4. The lower bound itself belongs to the range.
    const struct
    {
        int user;
        const char* address;
        int status;
    } cases[] = {
        {70, "10.0.0.10", 4},  {70, "10.0.0.7", 1},   {70, "192.168.1.5", 1}, {70, "192.168.1.6", 4},
        {70, "10.0.0.1", 1},   {70, "garbage", 4},    {71, "203.0.113.9", 1}, {72, "203.0.113.9", 1},
        {73, "10.0.0.15", 1},  {73, "0.0.0.20", 4},   {73, "10.0.0.2", 4},    {74, "172.16.0.3", 1},
        {74, "172.16.0.1", 1}, {74, "172.16.0.5", 4},
    };
    for (const auto& c : cases)
    {
        // The address is an argument of the call, not a field of the request, so the same request
        // text gives different statuses.
        const Reply reply = Call(kPort, c.user, "Init", InitRequest(), c.address);
        EXPECT_EQ(reply.result, 1);
        EXPECT_EQ(InitOutcome(reply), std::make_pair(1, c.status)) << c.user << " " << c.address;
    }

    // A refused log-on is neither stored nor audited.
    AddUser(75);
    // This user is added after Start and gets a single allowed address, so the next two calls
    // differ in nothing but the address they come from.
    database.Exec("INSERT INTO dbo.USER_IP_ADDRESS (USER_ID, IP_ADDRESS) VALUES (75, '10.0.0.1')");
    EXPECT_EQ(InitOutcome(Call(kPort, 75, "Init", InitRequest(), "10.0.0.2")), std::make_pair(1, 4));
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.USER_LOGIN_INFO WHERE USER_ID = 75"), "0");
    EXPECT_EQ(Query("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_LOGON' AND "
                    "action_parameter2 = '75'"),
              "0");
    // An accepted one is, with its address.
    testserver::Connect(kPort, 75, "10.0.0.1");
    EXPECT_EQ(InitOutcome(Call(kPort, 75, "Init", InitRequest(), "10.0.0.1")), std::make_pair(1, 1));
    EXPECT_EQ(Query("SELECT LAST_IP || '|' || LAST_SUCCESS FROM dbo.USER_LOGIN_INFO WHERE USER_ID = 75"), "10.0.0.1|1");
    // A refused one after it keeps the stored log-on as it was, and its
    // reply carries that log-on.
    database.Exec("UPDATE dbo.USER_LOGIN_INFO SET LAST_LOGIN = '2001-02-03 04:05:06' WHERE USER_ID = 75");
    // The stored time was set to an old fixed value just before this call. If a refused log-on
    // touched the row, the time read back below would have changed.
    const Reply refused = Call(kPort, 75, "Init", InitRequest(), "10.9.9.9");
    EXPECT_EQ(InitOutcome(refused), std::make_pair(1, 4));
    EXPECT_EQ(Query("SELECT LAST_LOGIN FROM dbo.USER_LOGIN_INFO WHERE USER_ID = 75"), "2001-02-03 04:05:06");
    // The address looked for is that of the earlier accepted log-on, which differs from the one
    // this request came from.
    EXPECT_NE(refused.Text().find("text \"10.0.0.1\""), std::string::npos) << refused.Text();
}

// Walks one user through a whole session and counts the notices after each step. Notices() returns
// the full list so far, not just the new ones, so the expected size grows from 1 to 2 to 3 and
// each step looks at the last index.
TEST_F(LogOnPort, Session_LogOnLogOutAndTheConnectedUsers)
{
    AddUser(80, "q");
    Start();
    testserver::Connect(kPort, 80, "10.1.1.1");

    // A single accepted Init must have three effects: the reply, one audit row and one notice.
    const Reply init = Call(kPort, 80, "Init", InitRequest(), "10.1.1.1");
    EXPECT_EQ(InitOutcome(init), std::make_pair(1, 1));
    EXPECT_EQ(Query("SELECT action_parameter0 || '|' || action_parameter2 FROM audit.AUDIT_LOG WHERE action = "
                    "'SRV_USER_BO_LOGON'"),
              "10.1.1.1|80");
    std::vector<testserver::Notice> notices = testserver::Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].port, kPort);
    // Action 1 announces an arrival; the log-out further down sends action 3 under the same key,
    // the user id.
    EXPECT_EQ(notices[0].action, 1);
    EXPECT_EQ(notices[0].table, "MIVO.ACTIVE_USERS");
    EXPECT_EQ(notices[0].key, 80);
    EXPECT_EQ(notices[0].address, "10.1.1.1");
    // Init announces state 0. The hook below passes its own state, 1, and that value must reach
    // the second notice.
    EXPECT_EQ(notices[0].state, 0);

    // The dealer-library module's report of its own Init stores the log-on
    // and announces the connection with its state.
    database.Exec("DELETE FROM dbo.USER_LOGIN_INFO");
    // The stored row was deleted just before, so the one read next can come from nowhere but this
    // call. The call is given no address, yet the row must hold the one the user connected from.
    hooks.notifyUserConnected(80, kPort, 1);
    EXPECT_EQ(Query("SELECT LAST_IP FROM dbo.USER_LOGIN_INFO WHERE USER_ID = 80"), "10.1.1.1");
    notices = testserver::Notices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].state, 1);
    // A user without a connection is not announced.
    hooks.notifyUserConnected(81, kPort, -1);
    EXPECT_EQ(testserver::Notices().size(), 2u);

    // The log-out row has the user id in action_parameter1, while the log-on row has it in
    // action_parameter2, hence the different columns in the two queries.
    EXPECT_EQ(Module().Reset(80, kPort, "10.1.1.1"), 1);
    EXPECT_EQ(Query("SELECT action_parameter0 || '|' || action_parameter1 || '|' || user_uid FROM audit.AUDIT_LOG "
                    "WHERE action = 'SRV_USER_BO_LOGOUT'"),
              "10.1.1.1|80|80");
    notices = testserver::Notices();
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[2].action, 3);
    EXPECT_EQ(notices[2].key, 80);
}

// Cuts the module off from its database, logs a user out and shows that the two halves of a
// log-out separate: the notice goes out at once, the audit row is kept and written during a later
// request.
TEST_F(LogOnPort, Session_LogOutWhileTheDatabaseIsAway)
{
    AddUser(90);
    AddUser(91);
    // User 91 sends the table request that comes after the outage, and needs a right for it to be
    // answered.
    database.GrantRights(91, {{1, 1}});
    Start();
    testserver::Connect(kPort, 90, "10.2.2.2");
    EXPECT_EQ(InitOutcome(Call(kPort, 90, "Init", InitRequest(), "10.2.2.2")), std::make_pair(1, 1));

    // The database refuses the module's connections.
    const std::string name = database.Database().Name();
    // The backend id of the test's own session. It is spared from the termination below, so Query
    // keeps working on a database that takes no new connections.
    const std::string ours = Query("SELECT pg_backend_pid()");
    // PostgreSQL does not let a session disallow connections to the database it is connected to,
    // so the switch is made from a session on "postgres".
    hestor::testdb::Connection cluster(database.Database().Info().ConnectionString("postgres"));
    // This stops new connections but leaves open ones alone, so the open ones are terminated next.
    // In the opposite order the module could reconnect in between.
    cluster.Exec("ALTER DATABASE " + name + " ALLOW_CONNECTIONS false");
    cluster.Exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name + "' AND pid <> " +
                 ours);

    // The result is 0 because the audit row could not be written; the notice checked next is sent
    // regardless.
    EXPECT_EQ(Module().Reset(90, kPort, "10.2.2.2"), 0);
    // The other clients learn at once that the user left.
    const std::vector<testserver::Notice> notices = testserver::Notices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].action, 3);
    EXPECT_EQ(notices[1].key, 90);

    // Once the database is back, the next request writes the log-out.
    cluster.Exec("ALTER DATABASE " + name + " ALLOW_CONNECTIONS true");
    // Opening the database again does not write the row by itself. It takes a request that reaches
    // the module.
    EXPECT_EQ(Query("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_LOGOUT'"), "0");
    // The request comes from user 91, but the row it causes must still carry the address and id of
    // user 90.
    const Reply read = Call(kPort, 91, "GetTable", R"(["TABLENAME" "PARENTS"])");
    EXPECT_EQ(read.result, 1) << read.Text();
    EXPECT_EQ(Query("SELECT action_parameter0 || '|' || action_parameter1 || '|' || user_uid FROM audit.AUDIT_LOG "
                    "WHERE action = 'SRV_USER_BO_LOGOUT'"),
              "10.2.2.2|90|90");
    // Written once.
    Call(kPort, 91, "GetTable", R"(["TABLENAME" "PARENTS"])");
    EXPECT_EQ(Query("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_LOGOUT'"), "1");
    EXPECT_NE(log.Read().find("User[90][7301] log-out written."), std::string::npos);
}

// Calls the hooks directly, each on the served port and several also on kPort + 1, which no test
// started, where they return 0.
TEST_F(LogOnPort, Services_WhoIsItAuditAndBaseLinks)
{
    // The file puts user 102 in a sub-broker section; the instance settings passed to Start point
    // to it.
    folder.Write("subbrokers.ini", "[SubBroker_1]\nBrokerUsers=102\n");
    AddUser(100, "q");
    AddUser(101);
    AddUser(102);
    database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (1000, 101)");
    database.Exec(
        "INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (1000, 'System', 0) ON CONFLICT DO NOTHING");
    Start("[SubBrokers]\nSubBrokerFile=" + folder.File("subbrokers.ini") + "\n");

    // The answers by kind of user: 1 for mode "q", 2 for the holder of role 1000, 3 for a user
    // listed in the sub-broker file, 0 for an unknown user or port.
    EXPECT_EQ(hooks.whoIsIt(100, kPort), 1);
    EXPECT_EQ(hooks.whoIsIt(101, kPort), 2);
    EXPECT_EQ(hooks.whoIsIt(102, kPort), 3);
    EXPECT_EQ(hooks.whoIsIt(999, kPort), 0);
    EXPECT_EQ(hooks.whoIsIt(100, kPort + 1), 0);

    EXPECT_EQ(hooks.auditState(kPort), 1);
    EXPECT_EQ(hooks.auditState(kPort + 1), 0);
    std::string action = "SRV_USER_BO_DEALLIB_CHANGE";
    // A change event takes 21 texts: 20 action parameters and the blob at index 20. With 20 texts
    // the call returns 0.
    std::vector<std::string> texts(20, "t");
    EXPECT_EQ(hooks.auditChange(kPort, 100, action, texts), 0); // 20 texts
    texts[0] = "MC0001";
    texts[1] = "DBSTATUS_S_ISNULL";
    texts[2] = "";
    // The length is given because the bytes contain a zero, at which a string built from the bare
    // literal would end. The hex "0100ff" below shows that the zero byte and what follows it
    // arrive.
    texts.push_back(std::string("\x01\x00\xFF", 3));
    EXPECT_EQ(hooks.auditChange(kPort, 100, action, texts), 1);
    // The marker text in texts[1] is stored as SQL null, which COALESCE turns into the word
    // "null". Without COALESCE one null would make the whole concatenation null.
    EXPECT_EQ(Query("SELECT action_parameter0 || '|' || COALESCE(action_parameter1, 'null') || '|' || "
                    "COALESCE(action_parameter2, 'null') || '|' || action_parameter19 || '|' || user_uid || '|' || "
                    "encode(blob, 'hex') FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_DEALLIB_CHANGE'"),
              "MC0001|null|null|t|100|0100ff");
    // With its last text cleared, the event is still accepted and its blob is null rather than
    // zero bytes long.
    texts[20].clear();
    action = "SRV_USER_BO_DEALLIB_OPEN";
    EXPECT_EQ(hooks.auditChange(kPort, 100, action, texts), 1);
    EXPECT_EQ(Query("SELECT COALESCE(encode(blob, 'hex'), 'null') FROM audit.AUDIT_LOG WHERE action = "
                    "'SRV_USER_BO_DEALLIB_OPEN'"),
              "null");
    EXPECT_EQ(hooks.auditChange(kPort + 1, 100, action, texts), 0);

    // Two rows share the type TRADES but one is disabled, so a request for that type must bring
    // one. The doubled quote is SQL escaping; the stored type has a single quote.
    database.Exec("INSERT INTO dbo.BASE_LINK (ENABLED, DATA_TYPE, BASE_TYPE, LOGIN, MAX_CONN) VALUES "
                  "(1, 'TRADES', 'PG', 'a', 5), (0, 'TRADES', 'PG', 'b', 6), (1, 'O''TYPE', 'MS', 'c', 7)");
    CAlert reply;
    // The text put in first shows that the hook appends to the reply: it must still be the first
    // field, with the one link after it.
    reply << std::string("before");
    EXPECT_EQ(hooks.baseLink(kPort, "TRADES", reply), 1);
    Fields links(reply);
    EXPECT_EQ(links.Text(), "before");
    Fields first(links.Nested());
    EXPECT_TRUE(links.AtEnd());
    first.Int();
    EXPECT_EQ(first.Int(), 1);
    EXPECT_EQ(first.Text(), "TRADES");
    EXPECT_EQ(first.Text(), "PG");
    EXPECT_EQ(first.Text(), "");
    EXPECT_EQ(first.Int(), 5);
    first.Text();
    EXPECT_EQ(first.Text(), "a");
    CAlert all;
    EXPECT_EQ(hooks.baseLink(kPort, "", all), 1);
    EXPECT_EQ(all.get_fields_count(), 3u);
    CAlert quoted;
    EXPECT_EQ(hooks.baseLink(kPort, "O'TYPE", quoted), 1);
    EXPECT_EQ(quoted.get_fields_count(), 1u);
    // The type is a bound value: quotes, a backslash or a condition of its
    // own match only a type written that way.
    for (const char* type : {"TRADES' OR '1'='1", "O\\'TYPE", "TRADES'--", "O''TYPE"})
    {
        // A fresh alert for each type, so that a count of 0 speaks for this call alone. The result
        // is still 1: finding no link is not an error.
        CAlert none;
        EXPECT_EQ(hooks.baseLink(kPort, type, none), 1) << type;
        EXPECT_EQ(none.get_fields_count(), 0u) << type;
    }
    EXPECT_EQ(hooks.baseLink(kPort + 1, "", quoted), 0);

    // No object, no read.
    EXPECT_EQ(hooks.userById(100, kPort, 101, nullptr), 0);
}

// Audit follows the presence of a database function, which must be dropped before Start because
// the port looks for it while starting.
TEST_F(LogOnPort, Services_AuditOffWritesNothing)
{
    AddUser(110);
    database.Exec("DROP FUNCTION dbo.write_audit_event");
    Start();
    EXPECT_EQ(hooks.auditState(kPort), 0);
    std::string action = "SRV_USER_BO_DEALLIB_OPEN";
    std::vector<std::string> texts(21, "x");
    // With audit off the call still reports 1, so callers cannot read the result as proof that a
    // row exists; auditState tells them that.
    EXPECT_EQ(hooks.auditChange(kPort, 110, action, texts), 1);
    EXPECT_EQ(InitOutcome(Call(kPort, 110, "Init", InitRequest(), "10.0.0.1")), std::make_pair(1, 1));
    EXPECT_EQ(Module().Reset(110, kPort, "10.0.0.1"), 1);
    // The pattern covers the change event as well as the log-on and log-out made just above.
    EXPECT_EQ(Query("SELECT count(*) FROM audit.AUDIT_LOG WHERE action LIKE 'SRV_%'"), "0");
}
} // namespace
