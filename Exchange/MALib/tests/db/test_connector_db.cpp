// The ODBC connector against a real PostgreSQL through unixODBC and the
// Debian driver: connecting, the schema, masking, sessions, losing and
// regaining the server, and reconnecting under running statements.
#include "Command.h"
#include "ConnectorODBC.h"
#include "DbTestSupport.h"
#include "ODBCConnectionStringBuilder.h"
#include "platform_test/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <thread>
#include <unistd.h>
#include <vector>

using hestor::testdb::Connection;
using hestor::testdb::ScratchDatabase;
using platform_test::LogCapture;

TEST(ConnectorDb, ConnectLogsAddressAndOpening)
{
    ScratchDatabase db("odbc_connect");
    const stDBInitialize settings = dbtest::SettingsFor(db);
    CConnectorODBC connector;
    EXPECT_EQ(connector.GetDBMSName(), "");
    // An unknown name yields an empty connection instead of an exception, so callers ask IsEmpty
    // before using it.
    EXPECT_TRUE(connector.GetConnection(settings.User).IsEmpty());
    LogCapture log;
    ASSERT_TRUE(connector.CheckAndRestoreConnection(settings, true)) << connector.GetError() << log.Text();
    EXPECT_TRUE(log.Contains("Connected to 127.0.0.1")) << log.Text();
    EXPECT_TRUE(log.Contains("Database PostgreSQL [" + db.Name() + "] has been opened.")) << log.Text();
    // This line is logged for each attempt to connect, so its count tells how many attempts were
    // made; the tests of a lost server use it the same way.
    EXPECT_EQ(log.Count("Trying to open SQL database " + db.Name() + ", user=" + settings.User), 1) << log.Text();
    EXPECT_TRUE(connector.IsPostgres());
    EXPECT_EQ(connector.GetDBMSName(), "PostgreSQL");
    EXPECT_FALSE(connector.GetConnection(settings.User).IsEmpty());
    EXPECT_EQ(connector.GetSettings(settings.User).Base, db.Name());

    // A live connection is answered at once, without a new connect.
    log.Clear();
    EXPECT_TRUE(connector.CheckAndRestoreConnection(settings, false));
    EXPECT_FALSE(log.Contains("Trying to open")) << log.Text();
}

TEST(ConnectorDb, SearchPathStartsWithSchema)
{
    ScratchDatabase db("odbc_schema");
    const stDBInitialize settings = dbtest::SettingsFor(db);
    CConnectorODBC connector;
    ASSERT_TRUE(connector.Connect(settings)) << connector.GetError();
    // Names without a schema are looked up in the configured schema first and in public second.
    EXPECT_EQ(dbtest::Scalar(connector, settings.User, "SHOW search_path"), "dbo, public");
}

TEST(ConnectorDb, SchemaSettingCannotAddStatements)
{
    ScratchDatabase db("odbc_schema_inj");
    stDBInitialize settings = dbtest::SettingsFor(db);
    Connection admin(db.ConnectionString());
    admin.Exec("CREATE TABLE public.canary (x int)");
    // Pasted unquoted into the statement that sets the search path, this text would end it and
    // drop the table. Quoted as an identifier it is merely an odd name, and PostgreSQL accepts a
    // search path that names a schema which does not exist, so Connect succeeds.
    settings.Schema = "dbo; DROP TABLE public.canary; --";
    CConnectorODBC connector;
    ASSERT_TRUE(connector.Connect(settings)) << connector.GetError();
    // The setting was taken as one schema name...
    EXPECT_EQ(dbtest::Scalar(connector, settings.User, "SHOW search_path"),
              "\"dbo; DROP TABLE public.canary; --\", public");
    // ...so the table is still there.
    Connection check(db.ConnectionString());
    EXPECT_NO_THROW(check.Exec("SELECT x FROM public.canary"));
}

TEST(ConnectorDb, ConnectionStringIsCompletedAndMasked)
{
    ScratchDatabase db("odbc_mask");
    const stDBInitialize settings = dbtest::SettingsFor(db);
    CConnectorODBC connector;
    ASSERT_TRUE(connector.Connect(settings)) << connector.GetError();
    const std::string text = connector.GetConnectionString();
    EXPECT_NE(text.find("PWD=***"), std::string::npos) << text;
    // This holds only for a login with a password: find returns 0 for an empty text, so an empty
    // password would make the check fail.
    EXPECT_EQ(text.find(settings.Password), std::string::npos) << text;
    EXPECT_NE(text.find(db.Name()), std::string::npos) << text;
}

TEST(ConnectorDb, PasswordWithSeparatorsConnects)
{
    ScratchDatabase db("odbc_braced");
    stDBInitialize settings = dbtest::SettingsFor(db);
    // Roles belong to the whole cluster and not to one database, so the process id keeps test
    // processes running side by side from creating the same role.
    const std::string role = "odbc_role_" + std::to_string(::getpid());
    Connection admin(dbtest::SuperuserConnectionString(db.Info()));
    admin.Exec("CREATE ROLE " + role + " LOGIN PASSWORD 'p;w}x{y=z'");
    settings.User = role;
    // The semicolon and the braces have a meaning in a connection string. By the ODBC rule such a
    // value is put in braces with its closing brace doubled: p;w}x{y=z becomes {p;w}}x{y=z}.
    settings.Password = "p;w}x{y=z";
    settings.Schema = "public";
    CConnectorODBC connector;
    // Result and error are kept aside so that the connection is closed and the role dropped before
    // anything is checked; the role must not outlive the test in the shared cluster.
    const bool connected = connector.Connect(settings);
    const std::string error = connector.GetError();
    connector.CloseConnection(role, true);
    admin.Exec("DROP ROLE " + role);
    EXPECT_TRUE(connected) << error;
    // "x{y" occurs in the password both as given and with its closing brace doubled, so one search
    // covers either form.
    EXPECT_EQ(connector.GetConnectionString().find("x{y"), std::string::npos);
}

TEST(ConnectorDb, WrongPasswordFailsWithDriverError)
{
    ScratchDatabase db("odbc_wrong");
    stDBInitialize settings = dbtest::SettingsFor(db);
    settings.Password = "not-the-password";
    CConnectorODBC connector;
    LogCapture log;
    EXPECT_FALSE(connector.Connect(settings));
    EXPECT_FALSE(connector.GetError().empty());
    // -1 is SQL_ERROR, the code of the failed connect.
    EXPECT_TRUE(log.Contains("Couldn't connect to database '" + db.Name() + "' [ErrorCode=-1]: ")) << log.Text();
    EXPECT_FALSE(log.Contains("not-the-password")) << log.Text();
    EXPECT_TRUE(connector.GetConnection(settings.User).IsEmpty());
}

TEST(ConnectorDb, UserIsRequiredUnlessDomain)
{
    // The user is left empty and no database is created: the refusal has to come before any
    // attempt to connect, which is why the driver's "Couldn't connect" must not appear.
    stDBInitialize settings;
    settings.AuthMode = "login";
    settings.Server = "127.0.0.1";
    settings.Base = "x";
    CConnectorODBC connector;
    LogCapture log;
    EXPECT_FALSE(connector.Connect(settings));
    EXPECT_TRUE(log.Contains("No username to connect to the database")) << log.Text();
    EXPECT_FALSE(log.Contains("Couldn't connect")) << log.Text();
}

TEST(ConnectorDb, LocaleIsNotSwitchedAndTextPassesWhole)
{
    ScratchDatabase db("odbc_locale");
    const stDBInitialize settings = dbtest::SettingsFor(db);
    // The test helper's own connect leaves the driver's choice behind.
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    CConnectorODBC connector;
    ASSERT_TRUE(connector.Connect(settings)) << connector.GetError();
    // With a null pointer setlocale only reports the current locale, so the check itself changes
    // nothing.
    EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C");
    // "Привет" in windows-1251, the session's client encoding.
    const std::string word = "\xCF\xF0\xE8\xE2\xE5\xF2";
    // The same bytes coming back do not prove the encoding, since two wrong conversions may cancel
    // out. The next query therefore compares with code points, where byte 0xCF has to be U+041F;
    // if the letters differ, the CASE without ELSE is null and Scalar returns "<null>".
    EXPECT_EQ(dbtest::Scalar(connector, settings.User, "SELECT '" + word + "'"), word);
    // The server sees the same letters (given here by their code points).
    EXPECT_EQ(
        dbtest::Scalar(connector, settings.User,
                       "SELECT CASE WHEN '" + word + "' = U&'\\041F\\0440\\0438\\0432\\0435\\0442' THEN 'same' END"),
        "same");
}

TEST(ConnectorDb, SessionsAreSeparateConnections)
{
    ScratchDatabase db("odbc_session");
    const stDBInitialize settings = dbtest::SettingsFor(db);
    CConnectorODBC connector;
    ASSERT_TRUE(connector.Connect(settings)) << connector.GetError();
    IConnector::Session session(connector.OpenSession(settings.User));
    ASSERT_FALSE(session.IsEmpty());
    // PostgreSQL serves each connection with a process of its own, so two different process ids
    // prove two connections.
    CCommandDynamic a(&connector), b(&connector);
    ASSERT_EQ(a.Open(connector.GetConnection(settings.User), "SELECT pg_backend_pid()"), SQL_SUCCESS);
    ASSERT_EQ(b.Open(session.GetConnection(), "SELECT pg_backend_pid()"), SQL_SUCCESS);
    ASSERT_TRUE(a.MoveNext());
    ASSERT_TRUE(b.MoveNext());
    int pidA = 0, pidB = 0;
    ASSERT_TRUE(a.GetValue(pidA, 1));
    ASSERT_TRUE(b.GetValue(pidB, 1));
    EXPECT_NE(pidA, pidB);
    // The session is not registered under any name.
    EXPECT_EQ(&connector.GetConnection(settings.User), &connector.GetConnection(settings.User));

    LogCapture log;
    const std::shared_ptr<IConnector::Connection> unknown = connector.OpenSession("nobody");
    // Even for an unknown name the pointer is not null; it leads to an empty connection, so
    // IsEmpty is the test to make.
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->IsEmpty());
    EXPECT_TRUE(IConnector::Session(unknown).IsEmpty());
}

TEST(ConnectorDb, CloseConnectionForgetsNameOrAll)
{
    ScratchDatabase db("odbc_close");
    const stDBInitialize settings = dbtest::SettingsFor(db);
    CConnectorODBC connector;
    ASSERT_TRUE(connector.Connect(settings));
    // This reference is kept across closing and connecting again. The checks below need the
    // connector to empty and refill the same object rather than replace it, so code holding such a
    // reference sees the current state.
    IConnector::Connection& held = connector.GetConnection(settings.User);
    connector.CloseConnection("other", false);
    EXPECT_FALSE(held.IsEmpty());
    connector.CloseConnection(settings.User, false);
    EXPECT_TRUE(held.IsEmpty());
    // Closing forgets the settings together with the connection, so nothing is left from which
    // this name could be restored.
    EXPECT_TRUE(connector.GetSettings(settings.User).Base.empty());
    EXPECT_FALSE(connector.IsConnected(settings.User));

    ASSERT_TRUE(connector.Connect(settings));
    EXPECT_FALSE(held.IsEmpty());
    // With true the name does not matter and every connection is closed.
    connector.CloseConnection("", true);
    EXPECT_TRUE(connector.GetConnection(settings.User).IsEmpty());
}

TEST(ConnectorDb, ReconnectKeepsRunningStatementsAlive)
{
    ScratchDatabase db("odbc_reconnect");
    const stDBInitialize settings = dbtest::SettingsFor(db);
    CConnectorODBC connector;
    ASSERT_TRUE(connector.Connect(settings));
    CCommandDynamic running(&connector);
    // One row is fetched before the reconnect and four are still due, so the old connection has to
    // live on until this statement is done with it.
    ASSERT_EQ(running.Open(settings.User, "SELECT g FROM generate_series(1, 5) g"), SQL_SUCCESS);
    ASSERT_TRUE(running.MoveNext());
    // Another thread's reconnect replaces the connection meanwhile.
    std::thread([&] { EXPECT_TRUE(connector.Connect(settings)); }).join();
    int sum = 0, value = 0;
    while (running.MoveNext())
        if (running.GetValue(value, 1))
            sum += value;
    // The row with 1 was consumed before the reconnect, so a complete rest adds up to 14.
    EXPECT_EQ(sum, 2 + 3 + 4 + 5);
    EXPECT_EQ(dbtest::Scalar(connector, settings.User, "SELECT 7"), "7");
}

TEST(ConnectorDb, RequestThreadsSurviveConcurrentReconnects)
{
    ScratchDatabase db("odbc_threads");
    const stDBInitialize settings = dbtest::SettingsFor(db);
    CConnectorODBC connector;
    ASSERT_TRUE(connector.Connect(settings));
    std::atomic<bool> stop{false};
    std::atomic<int> succeeded{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back(
            [&]
            {
                while (!stop.load())
                {
                    CCommandDynamic command(&connector);
                    // Only full successes are counted; a round that fails is simply followed by
                    // the next one, and the new command looks the connection up again.
                    if (command.Open(settings.User, "SELECT 1") == SQL_SUCCESS && command.MoveNext())
                        ++succeeded;
                }
            });
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(connector.Connect(settings)) << connector.GetError();
    // The workers go on on the last connection.
    const int before = succeeded.load();
    // Waits for eight more successes, but for no more than about 1000 * 10 ms = 10 s, so stuck
    // workers end in a failed check rather than an endless wait here.
    for (int i = 0; i < 1000 && succeeded.load() < before + 8; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The flag has to be set before the joins, because the workers loop until they see it.
    stop.store(true);
    for (std::thread& t : workers)
        t.join();
    EXPECT_GE(succeeded.load(), before + 8);
    EXPECT_EQ(dbtest::Scalar(connector, settings.User, "SELECT 1"), "1");
}

TEST(ConnectorDb, DumpDriversAndDataSources)
{
    LogCapture log(10);
    // A static call that needs no connector. Only the two labels are checked, since the drivers
    // and data sources listed depend on the machine.
    EXPECT_TRUE(CConnectorODBC::DumpDriversAndDataSources());
    EXPECT_TRUE(log.Contains("InstalledDrivers: ")) << log.Text();
    EXPECT_TRUE(log.Contains("InfoAccessibleDataSources: ")) << log.Text();
}

TEST(ConnectorDb, LostServerIsTriedAsOftenAsStatedAndRegained)
{
    // The server is stopped in this test, which other tests on the shared cluster would not
    // survive, so it starts a cluster of its own.
    dbtest::OwnCluster cluster;
    const stDBInitialize settings = cluster.Settings();
    CConnectorODBC connector;
    ASSERT_TRUE(connector.CheckAndRestoreConnection(settings, true)) << connector.GetError();
    EXPECT_EQ(connector.CheckAndRestoreConnection(settings, true), true);
    const std::string trying = "Trying to open SQL database postgres, user=postgres";

    ASSERT_TRUE(cluster.Stop());
    {
        // One attempt with once.
        LogCapture log;
        EXPECT_FALSE(connector.CheckAndRestoreConnection(settings, true));
        EXPECT_EQ(log.Count(trying), 1) << log.Text();
        EXPECT_EQ(log.Count("Couldn't connect to database 'postgres'"), 1) << log.Text();
    }
    EXPECT_EQ(CConnectorODBC::DefaultRestoreAttempts, 300);
    EXPECT_EQ(CConnectorODBC::DefaultRestorePauseMs, 1000);
    // With the defaults above, 300 attempts a second apart would take about five minutes; four
    // attempts 10 ms apart exercise the same loop quickly.
    connector.SetRestorePolicy(4, 10);
    {
        // Without once: every attempt of the policy, then false.
        LogCapture log;
        EXPECT_FALSE(connector.CheckAndRestoreConnection(settings, false));
        EXPECT_EQ(log.Count(trying), 4) << log.Text();
        EXPECT_FALSE(log.Contains("has been opened")) << log.Text();
    }

    // Start passes the port noted at the first start, so the unchanged settings lead to the server
    // again.
    ASSERT_TRUE(cluster.Start());
    {
        LogCapture log;
        EXPECT_TRUE(connector.CheckAndRestoreConnection(settings, false)) << connector.GetError();
        // The policy still allows four attempts, but the first success has to end the loop.
        EXPECT_EQ(log.Count(trying), 1) << log.Text();
        EXPECT_TRUE(log.Contains("Database PostgreSQL [postgres] has been opened.")) << log.Text();
    }
    EXPECT_EQ(dbtest::Scalar(connector, settings.User, "SELECT 41 + 1"), "42");
}

TEST(ConnectorDb, ServerRestartedUnderLiveConnection)
{
    dbtest::OwnCluster cluster;
    const stDBInitialize settings = cluster.Settings();
    CConnectorODBC connector;
    ASSERT_TRUE(connector.Connect(settings)) << connector.GetError();
    // The connector is not told of the restart: it still holds a connection that looks open,
    // though the server behind it has ended it.
    ASSERT_TRUE(cluster.Stop());
    ASSERT_TRUE(cluster.Start());
    // The old connection is dead: the test statement notices and the
    // connection is opened again.
    LogCapture log;
    // A single attempt is enough here, because the server is already running again when the dead
    // connection is noticed.
    EXPECT_TRUE(connector.CheckAndRestoreConnection(settings, true)) << connector.GetError();
    EXPECT_TRUE(log.Contains("Test connection error: ")) << log.Text();
    EXPECT_TRUE(log.Contains("Database PostgreSQL [postgres] has been opened.")) << log.Text();
    EXPECT_EQ(dbtest::Scalar(connector, settings.User, "SELECT 5"), "5");
}
