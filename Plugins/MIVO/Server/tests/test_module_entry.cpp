// The real module file, loaded as the server loads it: entry points, the
// start of a port on its database, the version check, dispatch errors in
// both languages, "CheckBase", "GetOptions", "Init" and the reset of a
// user, and two ports side by side.
#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

using namespace vanmoortest;

namespace
{
// windows-1251 texts of the replies.
const char kUnknownRequestRu[] =
    "\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9 \xF2\xE8\xEF \xE7\xE0\xEF\xF0\xEE\xF1\xE0";
// The same bytes as message 111 in language 1049. Replies are compared byte for byte, so the text
// is written as escapes and does not depend on the encoding of the source.
const char kUnknownCatalogRu[] = "\xC7\xE0\xEF\xF0\xEE\xF8\xE5\xED \xED\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xFB\xE9 "
                                 "\xF2\xE8\xEF \xF1\xEF\xF0\xE0\xE2\xEE\xF7\xED\xE8\xEA\xE0";

// A port of the module on a database of its own.
struct Port
{
    // Creates the database and writes both settings files, but does not start the port: tests
    // first change rows or add users and then call InitDB. The name keeps the instance files of
    // several ports in one folder apart, and extra is appended as further settings sections.
    Port(const TempFolder& folder, int port, const std::string& name, const std::string& extra = std::string())
        : number(port), database(folder, "vanmoor")
    {
        instance = database.WriteInstance(name + ".ini", extra);
        server = folder.Write("hestor.ini", "[General]\nMivoServerTimeZone=3\n");
    }
    // Returns the module's own result, 1 when the port was started and 0 when it was refused.
    int InitDB() const { return Module().InitDB(instance, server, number); }
    // Writes the person first and then the user that refers to it, both under the same id. The id
    // also goes into the names, so user 5 is answered as "Last5 First5 Middle". Mode "q" makes an
    // administrator; a user who is disabled or has behavior 1 is left out of the module's index.
    void AddUser(int id, const std::string& mode = "", const std::string& disabled = "n", int behavior = 0)
    {
        database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, PERSON_LAST_NAME) "
                      "VALUES (" +
                      std::to_string(id) + ", 'First" + std::to_string(id) + "', 'Middle', 'Last" + std::to_string(id) +
                      "')");
        database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES (" +
                      std::to_string(id) + ", " + std::to_string(id) + ", '" + mode + "', '" + disabled + "', " +
                      std::to_string(behavior) + ")");
    }

    int number;
    ModuleDatabase database;
    std::string instance;
    std::string server;
};

// The text form of an error reply has four fields: function, table, code and message. The code is
// 8 when the port or function is unknown and 1005 when the function is known but does not serve
// the table.
std::string ErrorReply(const std::string& function, const std::string& table, int code, const std::string& text)
{
    return "1: text " + alerttext::Quote(function) + "\n2: text " + alerttext::Quote(table) + "\n3: int " +
           std::to_string(code) + "\n4: text " + alerttext::Quote(text) + "\n";
}

// Every test starts and ends with a module that serves no port.
class VanmoorModule : public ::testing::Test
{
protected:
    // A port number can be bound once until the module is uninitialised, and most tests use 7001,
    // so a port left over from an earlier test would make InitDB return 0 here.
    void SetUp() override { Module().ModuleUnInit(); }
    void TearDown() override { Module().ModuleUnInit(); }
};

// Builds the request text in the order Init reads it: program version, language, then a list of
// module entries. For "1.0.0", 1033 and "2.0.0" it is "1.0.0" 1033 [["vanmoor_client" "2.0.0"
// "third"]]; the outer brackets are the list, the inner ones its single entry.
std::string InitPayload(const std::string& version, int language, const std::string& moduleVersion)
{
    return alerttext::Quote(version) + " " + std::to_string(language) + " [[\"vanmoor_client\" " +
           alerttext::Quote(moduleVersion) + " \"third\"]]";
}

TEST_F(VanmoorModule, EntryPoints_KeyAndUnknownPorts)
{
    std::string key;
    // Starts at -1 so that the 0 expected below must have been written by ModuleInit.
    int flag = -1;
    EXPECT_EQ(Module().ModuleInit(key, &flag), 1);
    EXPECT_EQ(key, "MIVO");
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(Module().ModuleUnInit(), 1);

    Reply reply;
    // A change left in the set on purpose: Execute2 must empty the set even when it ends in an
    // error, or the caller would send out a notification for nothing.
    reply.changes.emplace_back("MIVO", ChangeNotification::_INSERT, "MIVO.ACTIVE_USERS", 1, nullptr);
    reply.data = alerttext::Parse(R"(["TABLENAME" "MARKETS"])");
    // Parsing leaves the alert filled, and the module reads from the current position, so it is
    // moved back to the first field.
    reply.data.set_begin();
    reply.result = Module().Execute2("GetTable", reply.data, 5, 7001, "127.0.0.1", reply.changes);
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.Text(), ErrorReply("GetTable", "", 8, "Unknown connection port"));
    EXPECT_TRUE(reply.changes.empty());

    // Execute, the form without a change set, must give the same error reply. The alert serves as
    // both request and reply.
    CAlert data;
    EXPECT_EQ(Module().Execute("Init", data, 5, 7001, "127.0.0.1"), 0);
    EXPECT_EQ(alerttext::Format(data), ErrorReply("Init", "", 8, "Unknown connection port"));
    EXPECT_EQ(Module().Reset(5, 7001, "127.0.0.1"), 0);
}

// Reads the start of a port back from its log, then shows that a second start of the same port is
// refused without disturbing the first, and that uninitialising the module releases it.
TEST_F(VanmoorModule, InitDB_StartsThePortAndLogsWhatItFound)
{
    TempFolder folder;
    EventsLog log(folder);
    Port port(folder, 7001, "instance");
    port.AddUser(1, "q");
    port.AddUser(2);
    port.AddUser(3, "", "n", 0);
    port.AddUser(4, "", "y");    // disabled
    port.AddUser(5, "", "n", 1); // a trade role
    ASSERT_EQ(port.InitDB(), 1);

    const std::string text = log.Read();
    EXPECT_NE(text.find("Script #195 - "), std::string::npos) << text;
    EXPECT_NE(text.find(" - DB_VERSION=16.0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Audit is on\n"), std::string::npos) << text;
    // Five users were added and three count: 1, 2 and 3. User 4 is disabled and user 5 has a trade
    // role.
    EXPECT_NE(text.find("Loaded 3 users in index\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Database InitializationString ["), std::string::npos) << text;
    EXPECT_NE(text.find("PWD=***"), std::string::npos) << text;
    // The connection string is logged with a mask, but the password could also slip out through
    // another line, so the whole log is searched for its actual value.
    EXPECT_EQ(text.find(port.database.Database().Info().password), std::string::npos) << "password logged";
    EXPECT_NE(text.find("PostgreSQL 15"), std::string::npos) << text;

    // A port is bound once; the first object keeps serving.
    EXPECT_EQ(port.InitDB(), 0);
    const Reply base = Call(7001, 1, "CheckBase", "");
    EXPECT_EQ(base.result, 1);
    EXPECT_EQ(base.Text(), "1: int 1\n2: text \"\"\n3: int 1\n4: text \"\"\n");
    EXPECT_EQ(Module().ModuleUnInit(), 1);
    EXPECT_EQ(Call(7001, 1, "CheckBase", "").Text(), ErrorReply("CheckBase", "", 8, "Unknown connection port"));
}

// Each case replaces the rows of the version table before InitDB and expects a refusal with its
// own message. The accepted port at the end marks the other side of the limit.
TEST_F(VanmoorModule, InitDB_RefusesDatabasesOfOtherVersions)
{
    TempFolder folder;
    EventsLog log(folder);
    struct Case
    {
        const char* rows; // VALUES of dbo.DBUPDATES, empty for none
        std::string expected;
    };
    const std::string module = "libvanmoor.so";
    // The columns are script number, date, and the two parts of the database version. In turn: a
    // script below 195; a new enough script with 16.1 where 16.0 is needed; an older row that
    // fits, followed by a newer one with 15.9, which decides; and no row at all.
    const Case cases[] = {
        {"(194, '2024-01-01', 16, 0)",
         "Detected the attempt to connect plugin[" + module +
             "] to the database with unsupported script version: MIVO Script version[195] <> Database script "
             "version[194]"},
        {"(300, '2024-01-01', 16, 1)",
         "Detected the attempt to connect plugin[" + module +
             "] to the database with unsupported version : Plugin Database version[16.0] <> Database version[16.1]"},
        {"(195, '2024-01-01', 16, 0), (196, '2024-02-01', 15, 9)", "Database version[15.9]"},
        {"", "database version is not supported by the plugin[" + module + "] of version[" + ProjectVersion3() + "]"},
    };
    // Every case gets its own port number, 7101 to 7104, because a port that failed to start
    // cannot be tried again under the same number.
    int number = 7100;
    for (const Case& c : cases)
    {
        ++number;
        Port port(folder, number, "instance" + std::to_string(number));
        port.database.Exec("DELETE FROM dbo.DBUPDATES");
        if (*c.rows != '\0')
            port.database.Exec(std::string("INSERT INTO dbo.DBUPDATES VALUES ") + c.rows);
        EXPECT_EQ(port.InitDB(), 0) << c.rows;
        const std::string text = log.Read();
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.rows << "\n" << text;
        // The users are loaded after the version check, so a refused database must leave no such
        // line in the log.
        EXPECT_EQ(text.find("Loaded "), std::string::npos) << c.rows;
        // The port stays unknown, and is never bound a second time.
        EXPECT_EQ(Call(number, 1, "CheckBase", "").Text(), ErrorReply("CheckBase", "", 8, "Unknown connection port"));
        EXPECT_EQ(port.InitDB(), 0);
    }
    Port accepted(folder, 7200, "accepted");
    // Script 196 is newer than the required 195 and is accepted with version 16.0: the script
    // number is a minimum, while the database version has to match exactly.
    accepted.database.Exec("INSERT INTO dbo.DBUPDATES VALUES (196, '2024-02-01', 16, 0)");
    EXPECT_EQ(accepted.InitDB(), 1);
    EXPECT_NE(log.Read().find("Script #196 - 2024-02-01T00:00:00 - DB_VERSION=16.0"), std::string::npos);
}

// Audit is switched by whether the database has the writing function. Its absence is not an error:
// the port starts with result 1 and the log states that audit is off.
TEST_F(VanmoorModule, InitDB_AuditSwitchFollowsTheProcedure)
{
    TempFolder folder;
    EventsLog log(folder);
    Port port(folder, 7001, "instance");
    port.database.Exec("DROP FUNCTION dbo.write_audit_event");
    ASSERT_EQ(port.InitDB(), 1);
    const std::string text = log.Read();
    EXPECT_NE(text.find("Audit is off\n"), std::string::npos) << text;
}

TEST_F(VanmoorModule, InitDB_SettingsThatStopThePort)
{
    TempFolder folder;
    EventsLog log(folder);
    // The settings name a server and a user but no database. The password store set up next is
    // readable though empty, so the missing name is what stops the port.
    const std::string instance = folder.Write("nobase.ini", "[DB]\nServer=127.0.0.1\nUser=x\n");
    const std::string server = folder.Write("hestor.ini", "[General]\n");
    ::setenv("KEVRA_ENTRIES_FILE", folder.Write("kevra.entries", "", 0600).c_str(), 1);
    EXPECT_EQ(Module().InitDB(instance, server, 7001), 0);
    std::string text = log.Read();
    EXPECT_NE(text.find("Empty parameter [DB] in section [Base]"), std::string::npos) << text;
    // The refusal has to come before any connection attempt, which the log would show.
    EXPECT_EQ(text.find("Trying to open SQL database"), std::string::npos) << text;

    // A password store that cannot be read stops the port before it connects.
    Port port(folder, 7002, "instance");
    ::setenv("KEVRA_ENTRIES_FILE", folder.File("missing.entries").c_str(), 1);
    EXPECT_EQ(port.InitDB(), 0);
    text = log.Read();
    EXPECT_NE(text.find("PasswordsStorage error ["), std::string::npos) << text;
    EXPECT_EQ(text.find("Trying to open SQL database"), std::string::npos) << text;
}

// Sends wrong requests twice, before and after an Init that chooses English, and compares whole
// replies. The language belongs to the user and is kept between calls, so the order of the steps
// matters.
TEST_F(VanmoorModule, Dispatch_ErrorsInTheUsersLanguage)
{
    TempFolder folder;
    EventsLog log(folder);
    Port port(folder, 7001, "instance");
    // The acting user holds a right: every table request needs one.
    port.database.GrantRights(5, {{1, 1}});
    ASSERT_EQ(port.InitDB(), 1);

    // A user without a language is answered in Russian.
    Reply reply = Call(7001, 5, "Nope", "");
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.Text(), ErrorReply("Nope", "", 8, kUnknownRequestRu));
    // The function is known here, so the code changes from 8 to 1005 and the reply names the table
    // too.
    reply = Call(7001, 5, "ReplaceTable", R"(["TABLENAME" "MARKETS"])");
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.Text(), ErrorReply("ReplaceTable", "MARKETS", 1005, kUnknownCatalogRu));

    // Init stores the language the client asks for, whatever else happens.
    reply = Call(7001, 5, "INIT", InitPayload("0.0.0", 1033, "0.0.0"));
    // The versions sent are wrong and the check fails, yet the call returns 1 and the language is
    // kept. The function name in capitals is accepted as well.
    EXPECT_EQ(reply.result, 1);

    // A known function is answered in its own spelling, "GetTable" for "GETTABLE", while an
    // unknown one is returned as it was sent. In the last name two non-ASCII bytes stand in the
    // place of "Ta", so it must not match; its literal is split to keep the "b" out of the hex
    // escape.
    const struct
    {
        const char* function;
        const char* payload;
        std::string expected;
    } cases[] = {
        {"Nope", "", ErrorReply("Nope", "", 8, "Unknown type of request")},
        {"ReplaceTable", R"(["TABLENAME" "MARKETS"])",
         ErrorReply("ReplaceTable", "MARKETS", 1005, "Requested catalog type is unknown")},
        // Function names compare without regard to case, table names exactly.
        {"GETTABLE", R"(["TABLENAME" "markets"])",
         ErrorReply("GetTable", "markets", 1005, "Requested catalog type is unknown")},
        {"gettable", R"(["TABLENAME" "MARKETS "])",
         ErrorReply("GetTable", "MARKETS ", 1005, "Requested catalog type is unknown")},
        {"InsertIntoTable", "", ErrorReply("InsertIntoTable", "", 1005, "Requested catalog type is unknown")},
        // A table without deletions never reaches another table's deletion.
        {"DeleteFromTable", R"(["TABLENAME" "CLASSES_LINKS"])",
         ErrorReply("DeleteFromTable", "CLASSES_LINKS", 1005, "Requested catalog type is unknown")},
        {"Get\xC2\xE0"
         "ble",
         "",
         ErrorReply("Get\xC2\xE0"
                    "ble",
                    "", 8, "Unknown type of request")},
    };
    for (const auto& c : cases)
    {
        reply = Call(7001, 5, c.function, c.payload);
        EXPECT_EQ(reply.result, 0) << c.function;
        EXPECT_EQ(reply.Text(), c.expected) << c.function;
        // A refused request must not announce a change to other clients.
        EXPECT_TRUE(reply.changes.empty());
    }

    // "CommandOnTable" reaches its handler whatever the table name.
    for (const char* table : {"", "ANY", "MARKETS"})
    {
        // The handler answers an unknown command with result 1 and a reply of six fields, so a
        // caller has to look for the failure in the reply's text, not in the result.
        reply = Call(7001, 5, "commandontable",
                     std::string(R"(["TABLENAME" )") + alerttext::Quote(table) + R"(] ["COMMAND" "FOO"])");
        EXPECT_EQ(reply.result, 1) << table;
        EXPECT_EQ(reply.Text(), "1: text " + alerttext::Quote(table) +
                                    "\n2: int 0\n3: text \"Command is not supported, Command:FOO, "
                                    "Function:CommandOnTable\"\n4: text \"\"\n5: int -1\n6: int -1\n")
            << table;
    }
    const std::string text = log.Read();
    EXPECT_NE(text.find("Error: Catalog type is unknown. Function[GetTable], TableName[markets], UserId[5]."),
              std::string::npos)
        << text;
}

// Reads a successful reply field by field and in order: check, status, user id, full name,
// version, a number, the list of versions, the last log-on. A field added or moved in the reply
// shows up here first.
TEST_F(VanmoorModule, Init_LogsTheUserOnAndAnswersTheVersions)
{
    TempFolder folder;
    EventsLog log(folder);
    Port port(folder, 7001, "instance");
    port.AddUser(5, "q");
    ASSERT_EQ(port.InitDB(), 1);
    const std::string version = ProjectVersion3();

    Reply reply = Call(7001, 5, "Init", InitPayload(version, 1033, version), "10.1.2.3");
    EXPECT_EQ(reply.result, 1);
    Fields fields(reply.data);
    EXPECT_EQ(fields.Int(), 1);
    EXPECT_EQ(fields.Int(), 1);
    EXPECT_EQ(fields.Int(), 5);
    EXPECT_EQ(fields.Text(), "Last5 First5 Middle");
    EXPECT_EQ(fields.Text(), version);
    EXPECT_EQ(fields.Int(), 0);
    // The nested list is compared as a whole, so the order of its five pairs is fixed too. The
    // last one returns the address the request came from.
    EXPECT_EQ(alerttext::Format(fields.Nested()),
              "1: alert [2]\n  1: text \"INIT_FORMAT_VERSION\"\n  2: text \"1\"\n"
              "2: alert [2]\n  1: text \"EXECUTABLE_VERSION\"\n  2: text \"" +
                  version +
                  "\"\n"
                  "3: alert [2]\n  1: text \"MODULE_VERSION\"\n  2: text \"" +
                  version +
                  "\"\n"
                  "4: alert [2]\n  1: text \"MODULE_NAME\"\n  2: text \"libvanmoor.so\"\n"
                  "5: alert [2]\n  1: text \"USERS_IP_ADDRESS\"\n  2: text \"10.1.2.3\"\n");
    Fields lastLogin(fields.Nested());
    EXPECT_EQ(lastLogin.Int(), 1);
    // Kept for comparison with the second Init below, when a stored log-on exists.
    const std::string firstRecord = alerttext::Format(lastLogin.Nested());
    // The first 14 characters are the whole first field and the number of the second. What follows
    // is left out of the comparison and shown on failure.
    EXPECT_EQ(firstRecord.substr(0, 14), "1: short 1\n2: ") << firstRecord; // no previous log-on: same address
    EXPECT_TRUE(fields.AtEnd());

    // The log-on is stored and audited.
    EXPECT_EQ(port.database.Query("SELECT LAST_SUCCESS FROM dbo.USER_LOGIN_INFO WHERE USER_ID = 5"), "1");
    // The log-on row holds the address, the program version and the user id, in this order.
    EXPECT_EQ(port.database.Query("SELECT action_parameter0 || '|' || action_parameter1 || '|' || "
                                  "action_parameter2 FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_LOGON'"),
              "10.1.2.3|" + version + "|5");
    const std::string text = log.Read();
    EXPECT_NE(text.find("User[5], module - vanmoor_client[" + version + "][third]"), std::string::npos) << text;
    EXPECT_NE(text.find("User[5] connected."), std::string::npos) << text;

    // The next Init carries the stored log-on.
    reply = Call(7001, 5, "Init", InitPayload(version, 1033, version), "10.1.2.3");
    // Fields can be read only from front to back, so the first seven are read and dropped to reach
    // the last log-on.
    Fields again(reply.data);
    again.Int();
    again.Int();
    again.Int();
    again.Text();
    again.Text();
    again.Int();
    again.Nested();
    Fields previous(again.Nested());
    previous.Int();
    // The first record was built without a stored log-on, this one from the row the first Init
    // wrote, so the two must differ.
    EXPECT_NE(alerttext::Format(previous.Nested()), firstRecord);
}

// Covers the ways an Init can fail. A wrong version gives check 0 with status 1, a refused address
// check 1 with status 4, and a request that cannot be read to its end throws. The first two still
// return 1, so a client has to read both numbers.
TEST_F(VanmoorModule, Init_VersionAddressAndMalformedRequests)
{
    TempFolder folder;
    EventsLog log(folder);
    Port port(folder, 7001, "instance");
    port.AddUser(6);
    port.AddUser(7);
    port.database.Exec(
        "INSERT INTO dbo.USER_IP_ADDRESS (USER_ID, IP_ADDRESS) VALUES (7, '10.0.0.1 - 10.0.0.9,192.168.1.5')");
    ASSERT_EQ(port.InitDB(), 1);
    const std::string version = ProjectVersion3();

    // A failed version check: check 0, status 1, nothing stored.
    Reply reply = Call(7001, 6, "Init", InitPayload("1.0.0", 1049, version));
    EXPECT_EQ(reply.result, 1);
    Fields failed(reply.data);
    EXPECT_EQ(failed.Int(), 0);
    EXPECT_EQ(failed.Int(), 1);
    EXPECT_EQ(failed.Int(), 6);
    // The name stays empty when the check fails; the id is still filled in.
    EXPECT_EQ(failed.Text(), "");
    EXPECT_EQ(port.database.Query("SELECT count(*) FROM dbo.USER_LOGIN_INFO"), "0");
    std::string text = log.Read();
    // The log line states both sides, the server's program and module versions and then the
    // client's, so the part that differs can be found from the log alone.
    EXPECT_NE(text.find("User[6] is disconnected because program or modules didn't pass version check. hestor.exe "
                        "version [" +
                        version + "], libvanmoor.so version [" + version +
                        "]. Tarvel.exe version [1.0.0], vanmoor_client version [" + version + "]."),
              std::string::npos)
        << text;

    // Without any module entry the module version is empty.
    reply = Call(7001, 6, "Init", "\"" + version + "\" 1033 []");
    // An empty module list can be read, unlike the missing one at the end of this test, so it
    // leads to a failed check and not to an exception.
    EXPECT_EQ(Fields(reply.data).Int(), 0);

    // Allowed addresses.
    const struct
    {
        const char* address;
        int status;
    } addresses[] = {{"10.0.0.10", 4}, {"10.0.0.7", 1}, {"192.168.1.5", 1}, {"192.168.1.6", 4}};
    for (const auto& a : addresses)
    {
        reply = Call(7001, 7, "Init", InitPayload(version, 1033, version), a.address);
        Fields fields(reply.data);
        EXPECT_EQ(fields.Int(), 1) << a.address;
        EXPECT_EQ(fields.Int(), a.status) << a.address;
        fields.Int();
        // The name is empty exactly for the refused addresses, so a refused client does not learn
        // whom the id belongs to.
        EXPECT_EQ(fields.Text().empty(), a.status == 4) << a.address;
    }
    // Only the two accepted log-ons were stored and audited.
    EXPECT_EQ(port.database.Query("SELECT count(*) FROM dbo.USER_LOGIN_INFO WHERE USER_ID = 7"), "1");
    // Two of the four addresses were accepted. The audit keeps a row for each, whereas the table
    // of last log-ons keeps one row per user and is updated in place.
    EXPECT_EQ(port.database.Query("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_LOGON'"), "2");
    text = log.Read();
    EXPECT_NE(text.find("ERROR: user[7] is not connected. The IP address [10.0.0.10] is not in the allowed list."),
              std::string::npos)
        << text;

    // A request without its module list leaves as an alert error, and the
    // reply is written all the same.
    CAlert data = alerttext::Parse("\"" + version + "\" 1033");
    data.set_begin();
    // Execute2 is called directly here, with its own alert, so that the reply can still be read
    // after the exception.
    ChangeNotificationSet changes;
    EXPECT_THROW(Module().Execute2("Init", data, 6, 7001, "127.0.0.1", changes), std::runtime_error);
    Fields partial(data);
    // The values are those of a failed check: 0, status 1 and the user id. They must be in the
    // alert although the call ended in an exception.
    EXPECT_EQ(partial.Int(), 0);
    EXPECT_EQ(partial.Int(), 1);
    EXPECT_EQ(partial.Int(), 6);
}

// A log-out ends what the module remembers about the user. The language shows it: the same wrong
// request is answered in English before Reset and in Russian after it.
TEST_F(VanmoorModule, Init_ResetLogsTheUserOut)
{
    TempFolder folder;
    EventsLog log(folder);
    Port port(folder, 7001, "instance");
    port.AddUser(5);
    ASSERT_EQ(port.InitDB(), 1);
    Call(7001, 5, "Init", InitPayload("0.0.0", 1033, "0.0.0"));
    EXPECT_EQ(Call(7001, 5, "Nope", "").Text(), ErrorReply("Nope", "", 8, "Unknown type of request"));

    // The address in the audit row is the one passed to Reset, not the one Init came from; the two
    // differ here.
    EXPECT_EQ(Module().Reset(5, 7001, "10.9.8.7"), 1);
    EXPECT_EQ(port.database.Query("SELECT action_parameter0 || '|' || action_parameter1 || '|' || user_uid FROM "
                                  "audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_LOGOUT'"),
              "10.9.8.7|5|5");
    // The language went with the user.
    EXPECT_EQ(Call(7001, 5, "Nope", "").Text(), ErrorReply("Nope", "", 8, kUnknownRequestRu));
    EXPECT_NE(log.Read().find("User[5][7001] disconnected."), std::string::npos);
    EXPECT_EQ(Module().Reset(5, 7999, "10.9.8.7"), 0);
}

// Reads GetOptions as three kinds of user. An ordinary user gets the general options, an
// administrator one more pair, and a sub-broker user the rights of its sections after them.
TEST_F(VanmoorModule, Options_PageSizeCryptoAdministratorAndSubBrokers)
{
    TempFolder folder;
    EventsLog log(folder);
    // User 3 is listed in three sections, but "Other" does not have the name of a sub-broker
    // section and must not appear in the answer. One firm key starts in lower case and is left out
    // too.
    folder.Write("subbrokers.ini", "[SubBroker_2]\nBrokerUsers=3\nEditUserRights=1\nEditUserRSA=1\n"
                                   "EditMoreUserRights=ALL\nFirm_MC01=1\nfirm_lower=2\nFirm_MC02=3\n"
                                   "[SubBroker_10]\nBrokerUsers=3, 4\nEditUserNews=1\nEditDefOptions=1\n"
                                   "[Other]\nBrokerUsers=3\n");
    Port port(folder, 7001, "instance",
              "[MivoOptions]\nPageSize=0\nUsersCountThreshold=2\nClientCodeDelimiter=\n"
              "[Small]\nPageSize=800\nUsersCountThreshold=2\n"
              "[Negative]\nPageSize=-5\nUsersCountThreshold=2\n"
              "[Large]\nPageSize=7\nUsersCountThreshold=500\n"
              "[MivoCryptoProvider]\nCryptoType=CryptoPro\nStorage=/tmp/store.sto\n"
              "[SubBrokers]\nSubBrokerFile=" +
                  folder.File("subbrokers.ini") + "\n");
    port.AddUser(1, "q");
    port.AddUser(2);
    port.AddUser(3);
    ASSERT_EQ(port.InitDB(), 1);

    // The page size depends on the section and the number of users, three here. Above a threshold
    // of 2 a size of 0 becomes 1, while 800 and -5 both become 2. With a threshold of 500 the
    // three users stay below it and the answer is 500, not the 7 that was set. A missing section
    // gives 10000.
    const struct
    {
        const char* section;
        const char* pageSize;
    } cases[] = {{"MivoOptions", "1"}, {"Small", "2"}, {"Negative", "2"}, {"Large", "500"}, {"Missing", "10000"}};
    for (const auto& c : cases)
    {
        const Reply reply = Call(7001, 2, "GetOptions", alerttext::Quote(c.section));
        EXPECT_EQ(reply.result, 1);
        Fields fields(reply.data);
        EXPECT_EQ(fields.Text(), c.section);
        const auto pairs = Pairs(fields.Nested());
        EXPECT_EQ(pairs.find("PageSize")->second, c.pageSize) << c.section;
        // A comma is the answer for every section, also for those that do not set a delimiter.
        EXPECT_EQ(pairs.find("ClientCodeDelimiter")->second, ",");
        EXPECT_EQ(pairs.find("VLKVersion")->second, "2");
        EXPECT_EQ(pairs.find("CryptoProServerStorage")->second, "1");
        // User 2 is neither an administrator nor listed in the file, so these pairs must be
        // absent, not merely zero.
        EXPECT_EQ(pairs.count("Admin"), 0u);
        EXPECT_EQ(pairs.count("SubBroker"), 0u);
    }

    // The order of the options and the administrator's pair.
    Reply reply = Call(7001, 1, "GetOptions", "\"MivoOptions\"");
    Fields admin(reply.data);
    admin.Text();
    const std::string options = alerttext::Format(admin.Nested());
    const char* order[] = {"PageSize",
                           "ClientCodeDelimiter",
                           "VLKFeatures",
                           "VLKVersion",
                           "UserExpireCheckDays",
                           "MainFORTS",
                           "MultiBroker",
                           "WarningOnManagerTemplate",
                           "Title",
                           "CryptoProServerStorage",
                           "Admin"};
    std::size_t last = 0;
    for (const char* name : order)
    {
        // The quotes are part of the search, so a name is not found inside a longer one.
        const std::size_t at = options.find(std::string("\"") + name + "\"");
        // Must stop the test: npos is the largest value, so a missing name would pass the
        // comparison that follows.
        ASSERT_NE(at, std::string::npos) << name << "\n" << options;
        EXPECT_GT(at, last) << name;
        last = at;
    }

    // A sub-broker user: its sections in name order, each with its rights.
    reply = Call(7001, 3, "GetOptions", "\"MivoOptions\"");
    Fields broker(reply.data);
    broker.Text();
    Fields pairs(broker.Nested());
    // Keeps the pairs as a list because "SubBroker" occurs once per section; the rights that
    // follow it belong to that section, so the order carries meaning.
    std::vector<std::string> tail;
    while (!pairs.AtEnd())
    {
        Fields pair(pairs.Nested());
        const std::string name = pair.Text();
        tail.push_back(name + "=" + pair.Text());
    }
    // Name order is text order: "SubBroker_10" comes before "SubBroker_2" because "1" sorts before
    // "2". The option names differ from the keys in the file, for example EditUserNews becomes
    // CanEditUserNARights.
    const std::vector<std::string> expected = {
        "SubBroker=SubBroker_10",    "CanEditUserNARights=1", "CanEditDefOptions=1",
        "SubBroker=SubBroker_2",     "CanEditUserRights=1",   "CanEditUserRSA=1",
        "CanEditMoreUserRights=ALL", "Firm_MC01=1",           "Firm_MC02=3"};
    // Guards the next line, where stepping back further than the list is long would be undefined.
    ASSERT_GE(tail.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(tail.end() - static_cast<long>(expected.size()), tail.end()), expected);
}

// Gives the same user id different properties on two ports and checks that users, options and
// languages do not mix.
TEST_F(VanmoorModule, Ports_TwoPortsWithTwoDatabasesKeepTheirStateApart)
{
    TempFolder folder;
    EventsLog log(folder);
    // Both ports share these settings, so a difference in the page size can come only from the
    // number of users.
    const std::string options = "[MivoOptions]\nPageSize=2\nUsersCountThreshold=3\n";
    Port first(folder, 7001, "first", options);
    Port second(folder, 7002, "second", options);
    first.AddUser(5, "q");
    first.AddUser(6);
    for (int id = 5; id <= 8; ++id)
        second.AddUser(id);
    ASSERT_EQ(first.InitDB(), 1);
    ASSERT_EQ(second.InitDB(), 1);
    const std::string text = log.Read();
    EXPECT_NE(text.find("Loaded 2 users in index"), std::string::npos) << text;
    EXPECT_NE(text.find("Loaded 4 users in index"), std::string::npos) << text;

    // Returns all the option pairs, not just the page size, so the administrator's pair can be
    // looked up through it as well. The first field, the section name, is read to get past it.
    auto pageSize = [](int port, int user)
    {
        Fields fields(Call(port, user, "GetOptions", "\"MivoOptions\"").data);
        fields.Text();
        return Pairs(fields.Nested());
    };
    // Two users are below the threshold of 3, so the threshold itself is the answer; four users
    // are above it, and the configured size of 2 applies.
    EXPECT_EQ(pageSize(7001, 5).find("PageSize")->second, "3");
    EXPECT_EQ(pageSize(7002, 5).find("PageSize")->second, "2");
    // User 5 was added with mode "q" to the first database and without it to the second.
    EXPECT_EQ(pageSize(7001, 5).count("Admin"), 1u);
    EXPECT_EQ(pageSize(7002, 5).count("Admin"), 0u);

    // Sets the language of user 5 on the first port. On the second the same id has none and is
    // still answered in Russian.
    Call(7001, 5, "Init", InitPayload("0.0.0", 1033, "0.0.0"));
    EXPECT_EQ(Call(7001, 5, "Nope", "").Text(), ErrorReply("Nope", "", 8, "Unknown type of request"));
    EXPECT_EQ(Call(7002, 5, "Nope", "").Text(), ErrorReply("Nope", "", 8, kUnknownRequestRu));

    // A user's log-out on one port leaves the other alone.
    EXPECT_EQ(Module().Reset(5, 7002, "127.0.0.1"), 1);
    EXPECT_EQ(Call(7001, 5, "Nope", "").Text(), ErrorReply("Nope", "", 8, "Unknown type of request"));
    // One call releases both ports.
    EXPECT_EQ(Module().ModuleUnInit(), 1);
}
} // namespace
