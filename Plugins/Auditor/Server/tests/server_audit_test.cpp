// The audit module over TCP: a real hestor with the main database module and
// the audit module on a seeded database of its own, and client processes
// that connect through the client connection library on 127.0.0.1 and send
// the audit client's requests to the target "MIVO_AUDIT". Every wait is
// bounded.
#include "ServerFixture.h"

#include "Domain/AlertVisitors.h"
#include "Domain/AuditCommands.h"
#include "Domain/CInfoAuditActionDef.h"
#include "Domain/CInfoAuditLogFilter.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

using namespace vanmoortest;

namespace
{
// Count, page and command replies carry this name even where the request named AUDIT:AUDIT_LOG;
// the reading of one event by id answers with the full table's name instead.
const char kShort[] = "AUDIT:AUDIT_LOG_SHORT";
// Spelled out a second time, beside NO_PERMISSION_TEXT of the plug-in, so that a changed text
// there makes the permission checks below fail.
const char kNoRight[] = "sufficient permission to perform this operation";
// 100-nanosecond ticks of one second.
constexpr long kSecond = 10000000;

// A "GetTable" payload: the table, FORCED 7, the filter and its parameters.
CAlert TableRequest(const std::string& table, const std::string& filter, const CAlert& params)
{
    // The four parts are alerts of their own, a key followed by its value, and the payload nests
    // them in this order: [TABLENAME x] [FORCED 7] [FILTER y] [FILTERPARAMS [...]]. The parameters
    // are thus one level deeper than the filter's name.
    CAlert name;
    CAlert forced;
    CAlert filterName;
    CAlert filterParams;
    name << std::string("TABLENAME") << table;
    forced << std::string("FORCED") << 7;
    filterName << std::string("FILTER") << filter;
    filterParams << std::string("FILTERPARAMS") << params;
    CAlert payload;
    payload << name << forced << filterName << filterParams;
    return payload;
}

// Fills an object that already exists, which suits the commands: their getResult() is a pointer
// asked of the object afterwards, so the object has to stay in the caller's scope.
template <class T>
void ReadInto(CAlert alert, T& object)
{
    // The visitor gets the address of the by-value parameter, which lives until the function
    // returns and so outlasts Accept.
    CFromAlertDomainVisitor reader(&alert);
    object.Accept(&reader);
}

// For plain rows that are read and returned by value; T needs a default constructor.
template <class T>
T Read(CAlert alert)
{
    T object;
    ReadInto(std::move(alert), object);
    return object;
}

// The log-on actions of the last minute (and the next: the server's clock
// writes with milliseconds, the filter has whole seconds).
Maudit::CInfoAuditLogFilter LastMinute(std::set<int> actions)
{
    // The end is worked out from BeginTime while that still holds the current time T, so the order
    // of the next lines matters: the end becomes T + 600,000,000 ticks, then the begin T -
    // 600,000,000. With the begin moved first, the end would come out as T, and an event stamped a
    // moment later would be missed.
    Maudit::CInfoAuditLogFilter filter(Maudit::English);
    filter.BeginTime.CurrentTime();
    filter.EndTime = filter.BeginTime.ToInt64() + 60 * kSecond;
    filter.BeginTime = filter.BeginTime.ToInt64() - 60 * kSecond;
    filter.Actions = std::move(actions);
    return filter;
}

// Users, roles and server for the tests below, plus helpers that build a request, send it and
// unpack its reply. Reply fields are read front to back, each call taking the next one, so the
// order of the reads in the helpers and tests is the layout of the reply itself.
class AuditServer : public ServerFixture
{
protected:
    AuditServer() : ServerFixture("audit")
    {
        AddUser(401, "q");
        AddLogin(401, "auditor", "pw-audit");
        AddUser(402, "");
        AddLogin(402, "clerk", "pw-clerk");
        // The audit log's right (7) at read and modify level, and at modify
        // level only.
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3001, 'Auditors', 0), "
                      "(3002, 'Writers', 0)");
        // The read level is bit 1 of the value: 3 & 1 is 1, so role 3001 opens the log, while 2 &
        // 1 is 0, so role 3002 does not. Role 3002 also has the read bit on right 8, which must
        // not be taken for right 7.
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3001, 7, 3), (3002, 7, 2), "
                      "(3002, 8, 1)");
        // The clerk, user 402, starts without a role; the dispatch test adds his roles while the
        // server runs.
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3001, 401)");
        ServerSettings options;
        options.modules = {"libostrel.so"};
        StartServer(options);
    }

    // A client logged on, once the audit module serves the port (the
    // server takes connections before it has bound the module), or null.
    std::unique_ptr<Child> LoggedOn(const std::string& user, const std::string& password)
    {
        // The qualified name is needed: this method hides the fixture's LoggedOn, and an
        // unqualified call with three arguments would not compile.
        auto client = ServerFixture::LoggedOn("vanmoor_dispatch_client", user, password);
        if (!client)
            return nullptr;
        const auto deadline = Clock::now() + kWait;
        // Execute2 returns 0 as long as the port has no initialised plug-in, so CheckBase fails
        // until InitDB is through. It is passed no user id, which lets the wait work for a user
        // without any right too.
        while (Audit(*client, "CheckBase", CAlert()).errorFlag != 0)
        {
            if (Clock::now() > deadline)
            {
                // A fatal ASSERT_ cannot be used in a function that returns a value, so the
                // failure is recorded and null returned; callers must follow up with ASSERT_TRUE
                // before they use the client.
                ADD_FAILURE() << "the audit module never served the port\n" << Logs();
                return nullptr;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return client;
    }

    // Sends one request to the audit module under a fresh request number. The export tests name a
    // file in saveTo for their large replies; the other calls leave it empty.
    WireReply Audit(Child& client, const std::string& function, const CAlert& payload,
                    const std::string& saveTo = std::string())
    {
        return WireRequest(client, "MIVO_AUDIT", function, ++number, payload, saveTo);
    }

    // The audit module's Init: field 2 tells whether the log is open.
    WireReply AuditInit(Child& client)
    {
        // The payload is the client's version, the locale 1033 and a nested entry with a name, the
        // version and a longer version ending in .77. The last three turn up in the log line that
        // the dispatch test waits for.
        const std::string version = ProjectVersion3();
        return Audit(client, "iNiT",
                     alerttext::Parse(alerttext::Quote(version) + " 1033 [[\"auditor\" " + alerttext::Quote(version) +
                                      " " + alerttext::Quote(version + ".77") + "]]"));
    }

    // Returns the raw reply, so that a refused count can be compared with its error text; CountOf
    // unpacks a successful one.
    WireReply Count(Child& client, const Maudit::CInfoAuditLogFilter& filter)
    {
        return Audit(client, "GetTable",
                     TableRequest(kShort, Maudit::CInfoAuditLogFilter::GET_LOG_COUNT_FILTER, AlertOf(filter)));
    }
    // The count of a success reply, -1 for any other.
    int CountOf(Child& client, const Maudit::CInfoAuditLogFilter& filter)
    {
        const WireReply reply = Count(client, filter);
        if (reply.errorFlag != 0)
        {
            ADD_FAILURE() << reply.Text();
            // The -1 also makes a check such as "at least 0" fail, so an error reply cannot pass
            // for an empty log.
            return -1;
        }
        // A count of six arrives as the short table's name, 7, one row, filter applied (1), and a
        // nested alert whose first field is the 6.
        Fields fields(reply.data);
        EXPECT_EQ(fields.Text(), kShort);
        EXPECT_EQ(fields.Int(), 7);
        EXPECT_EQ(fields.Int(), 1);
        EXPECT_EQ(fields.Int(), 1);
        return Fields(fields.Nested()).Int();
    }

    // Fetches the rows minRow to maxRow, both included and counted from 1; callers pass -1 as
    // maxRow to get all rows from minRow on. The filter is taken by value because the row limits
    // are written into it, so one filter can serve several pages.
    std::vector<Maudit::CInfoAuditLogShort> Page(Child& client, Maudit::CInfoAuditLogFilter filter, int minRow,
                                                 int maxRow)
    {
        filter.MinRow = minRow;
        filter.MaxRow = maxRow;
        const WireReply reply =
            Audit(client, "GetTable",
                  TableRequest("AUDIT:AUDIT_LOG", Maudit::CInfoAuditLogFilter::GET_LOG_PAGE_FILTER, AlertOf(filter)));
        std::vector<Maudit::CInfoAuditLogShort> rows;
        EXPECT_EQ(reply.errorFlag, 0) << reply.Text();
        Fields fields(reply.data);
        EXPECT_EQ(fields.Text(), kShort) << "pages always name the short table";
        EXPECT_EQ(fields.Int(), 7);
        // The third field is the number of rows and bounds the loop below, which takes one nested
        // alert per row from the list.
        const int count = fields.Int();
        EXPECT_EQ(fields.Int(), 1);
        Fields list(fields.Nested());
        for (int i = 0; i < count; ++i)
            rows.push_back(Read<Maudit::CInfoAuditLogShort>(list.Nested()));
        return rows;
    }

    // Events written as the modules write them, at a time of the last
    // minute; the new event's id.
    int AddEvent(const std::string& action, const std::string& parameter0, const std::string& blobSql = "NULL")
    {
        // The ten seconds put the event inside the window of LastMinute, and the time is UTC
        // without a zone. blobSql is an SQL expression and goes in unquoted, so that NULL or
        // convert_to(...) work; action and parameter0 go between quotes and must hold no single
        // quote themselves.
        return std::stoi(database.Query(
            "INSERT INTO audit.AUDIT_LOG (action_time, action, action_parameter0, blob) VALUES ((now() AT TIME ZONE "
            "'utc') - interval '10 seconds', '" +
            action + "', '" + parameter0 + "', " + blobSql + ") RETURNING id"));
    }

    // The last request number used, shared by all clients of one test. GoogleTest makes a new
    // fixture object for each test, so the numbers start again from here.
    int number = 700;
};

// Goes through the dispatcher from outside: an unknown function, Init, requests that are answered
// with an error, and the read right as it is missing, insufficient and then granted.
TEST_F(AuditServer, DispatchVersionCheckAndTheRightToReadTheLog)
{
    auto auditor = LoggedOn("auditor", "pw-audit");
    ASSERT_TRUE(auditor);
    WireReply reply = Audit(*auditor, "Foo", CAlert());
    ASSERT_TRUE(reply.arrived) << auditor->Transcript();
    EXPECT_EQ(reply.target, "MIVO_AUDIT");
    EXPECT_EQ(reply.errorFlag, 1);
    EXPECT_EQ(reply.Text(), ErrorReply("Foo", "", 3, "Unknown type of request"));

    // Init in any letter case: the version check and the right to read.
    reply = AuditInit(*auditor);
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    {
        // Init answers with the version match, the right to read, the user's id, an empty text,
        // the server's version, a 0 and a list of name and value pairs.
        Fields fields(reply.data);
        EXPECT_EQ(fields.Int(), 1) << "the client's first three version numbers are the server's";
        EXPECT_EQ(fields.Int(), 1) << "the auditor's role gives the log's right";
        EXPECT_EQ(fields.Int(), 401);
        EXPECT_EQ(fields.Text(), "");
        EXPECT_EQ(fields.Text(), ProjectVersion3());
        EXPECT_EQ(fields.Int(), 0);
        const auto pairs = Pairs(fields.Nested());
        EXPECT_EQ(pairs.find("INIT_FORMAT_VERSION")->second, "1");
        EXPECT_EQ(pairs.find("MODULE_NAME")->second, "libostrel.so");
    }
    EXPECT_TRUE(WaitLog("User[401], module - auditor[" + ProjectVersion3() + "][" + ProjectVersion3() + ".77]"));

    // The function field of an error reply is not always the function sent: unsupported filters,
    // modify requests, reports and unsupported commands are all answered as "GetTable" with code 4
    // and an empty table. Table names, unlike function names, are compared with their letter case,
    // so "audit:audit_log" is unknown. A known command sent to the wrong table is answered under
    // the command's own name.
    const struct
    {
        const char* function;
        CAlert payload;
        // The whole error text; the comparison is exact, so a changed word or field order shows up
        // here.
        std::string expected;
    } errors[] = {
        {"GetTable", TableRequest("audit:audit_log", "", CAlert()),
         ErrorReply("GetTable", "audit:audit_log", 255, "Unknown Table")},
        {"GetTable", TableRequest(kShort, "NO_SUCH_FILTER", CAlert()),
         ErrorReply("GetTable", "", 4,
                    "Command [GetTable AUDIT:AUDIT_LOG_SHORT with filter 'NO_SUCH_FILTER'] is not "
                    "supported")},
        {"UpdateTable", TableRequest(kShort, "", CAlert()),
         ErrorReply("GetTable", "", 4, "Command [UpdateTable] is not supported")},
        {"GetReport", CAlert(), ErrorReply("GetTable", "", 4, "Command [GetReport] is not supported")},
        {"CommandOnTable", alerttext::Parse("\"AUDIT:AUDIT_LOG_SHORT\" \"audit.log.exporttoxml\""),
         ErrorReply("GetTable", "", 4, "Command [audit.log.exporttoxml] is not supported")},
        {"CommandOnTable", alerttext::Parse("\"AUDIT:AUDIT_LOG\" \"Audit.Log.GetDeallibOpen\" [[uint:0 uint:0] false]"),
         ErrorReply("Audit.Log.GetDeallibOpen", kShort, 255, "Incorrect table name")},
    };
    for (const auto& c : errors)
    {
        reply = Audit(*auditor, c.function, c.payload);
        EXPECT_EQ(reply.errorFlag, 1) << c.function;
        EXPECT_EQ(reply.Text(), c.expected) << c.function;
    }

    // Without the right at read level: no access in Init, and every table
    // request refused.
    auto clerk = LoggedOn("clerk", "pw-clerk");
    ASSERT_TRUE(clerk);
    // Given after the log-on: the roles are read from the database when a request needs them, so
    // the open connection sees the change.
    database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3002, 402)");
    reply = AuditInit(*clerk);
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    {
        Fields fields(reply.data);
        EXPECT_EQ(fields.Int(), 1);
        EXPECT_EQ(fields.Int(), 0) << "a modify-only right does not open the log";
    }
    // The refusal keeps the requested table's name, unlike the not-supported replies above, whose
    // table field is empty.
    reply = Count(*clerk, LastMinute({1}));
    EXPECT_EQ(reply.errorFlag, 1);
    EXPECT_EQ(reply.Text(), ErrorReply("GetTable", kShort, 2, kNoRight));
    // The command comes without its arguments and the reply names CommandOnTable, not the command:
    // the right is checked before the command is looked at.
    reply = Audit(*clerk, "CommandOnTable", alerttext::Parse("\"AUDIT:AUDIT_LOG_SHORT\" \"Audit.Log.GetDeallibOpen\""));
    EXPECT_EQ(reply.Text(), ErrorReply("CommandOnTable", kShort, 2, kNoRight));

    // Granted through a role: served from the next request on.
    database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3001, 402)");
    // The clerk now has both roles, which give right 7 the values 2 and 3. The larger one, 3, has
    // the read bit, so the weaker role does not take the access away.
    EXPECT_GE(CountOf(*clerk, LastMinute({1})), 0);
    reply = AuditInit(*clerk);
    Fields granted(reply.data);
    // Skips the version check's result to reach the second field, the right.
    granted.Int();
    EXPECT_EQ(granted.Int(), 1);
}

// Covers the reply layout of the definitions, the four ids that are held back, and how gaps among
// the parameter names are passed on.
TEST_F(AuditServer, ActionDefinitionsLeaveOutTheInternalActions)
{
    database.Exec("INSERT INTO audit.AUDIT_ACTION_DEFINITIONS_2 (ID, NAME) VALUES (76, 'INTERNAL_A'), "
                  "(103, 'INTERNAL_B'), (114, 'INTERNAL_C'), (129, 'INTERNAL_D')");
    // parameter2_name is NULL between names that are set, so the client must see the slots 0, 1
    // and 3 with their own numbers, not closed up to 0, 1, 2.
    database.Exec("INSERT INTO audit.AUDIT_ACTION_DEFINITIONS_2 (ID, NAME, caption, parameter0_name, parameter1_name, "
                  "parameter2_name, parameter3_name, action_group) VALUES (150, 'GAPPED', 101, 1, 2, NULL, 4, 9)");
    auto auditor = LoggedOn("auditor", "pw-audit");
    ASSERT_TRUE(auditor);
    CAlert language;
    // This filter's parameters are a bare locale id, where the log's filters send a whole object.
    language << 1033;
    const WireReply reply =
        Audit(*auditor, "GetTable", TableRequest("MAUDIT:AUDIT_ACTION_DEFINITIONS_2", "filter_by_langid", language));
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    Fields fields(reply.data);
    EXPECT_EQ(fields.Text(), "MAUDIT:AUDIT_ACTION_DEFINITIONS_2");
    EXPECT_EQ(fields.Int(), 7);
    const int count = fields.Int();
    EXPECT_EQ(fields.Int(), 1) << "the language filter was applied";
    Fields rows(fields.Nested());
    // After the rows comes one more nested alert, which is empty for this table.
    EXPECT_EQ(fields.Nested().get_fields_count(), 0u);
    std::map<int, Maudit::CInfoAuditActionDef> definitions;
    for (int i = 0; i < count; ++i)
    {
        const auto definition = Read<Maudit::CInfoAuditActionDef>(rows.Nested());
        definitions[definition.ID] = definition;
    }
    EXPECT_TRUE(rows.AtEnd()) << "the count is the number of rows";
    // The map is keyed by id, so equal sizes also prove that no id was sent twice.
    EXPECT_EQ(static_cast<int>(definitions.size()), count);
    for (int internal : {76, 103, 114, 129})
        EXPECT_EQ(definitions.count(internal), 0u) << internal;
    // Asserted before the lookups below, because operator[] would otherwise add an empty
    // definition and compare that.
    ASSERT_EQ(definitions.count(150), 1u);
    std::set<unsigned> named;
    for (const auto& [index, name] : definitions[150].ParameterNames)
        named.insert(index);
    EXPECT_EQ(named, (std::set<unsigned>{0, 1, 3}));
    EXPECT_EQ(definitions[150].Column27Value, 9);
    EXPECT_EQ(definitions[150].BlobName, "");
    ASSERT_EQ(definitions.count(1), 1u);
    // Name holds the caption's text in the requested language, while Column3Text holds the NAME
    // column, the key that log rows store as their action.
    EXPECT_EQ(definitions[1].Name, "Log-on");
    EXPECT_EQ(definitions[1].Column3Text, "SRV_USER_BO_LOGON");
    EXPECT_EQ(definitions[1].ParameterNames[0], "Client address");
    EXPECT_EQ(definitions[3].BlobName, "Library text");
    EXPECT_EQ(definitions[150].Column3Text, "GAPPED");
}

// Follows events from the write to the different ways of reading them: count, pages, search, one
// event by id and the command for the newest library opening.
TEST_F(AuditServer, LogOnCountPagesSingleEventsAndTheLibraryOpening)
{
    auto auditor = LoggedOn("auditor", "pw-audit");
    ASSERT_TRUE(auditor);
    // The main module's Init writes the log-on with the client's address.
    const std::string version = ProjectVersion3();
    // Sent to the main module's target, so the Audit helper does not fit; the request number still
    // comes from the shared counter.
    const WireReply init = WireRequest(*auditor, "MIVO", "Init", ++number,
                                       alerttext::Parse(alerttext::Quote(version) + " 1033 [[\"korrin\" " +
                                                        alerttext::Quote(version) + " \"test\"]]"));
    ASSERT_EQ(init.errorFlag, 0) << init.Text();
    // The row is awaited before anything is counted, since the checks below expect exact numbers.
    ASSERT_TRUE(WaitQuery("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_LOGON'", "1"));

    // The filter names actions by id, the log rows by name; the definitions link the two, here 1
    // with SRV_USER_BO_LOGON.
    EXPECT_EQ(CountOf(*auditor, LastMinute({1})), 1);
    std::vector<Maudit::CInfoAuditLogShort> rows = Page(*auditor, LastMinute({1}), 1, -1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Action, "SRV_USER_BO_LOGON");
    EXPECT_EQ(rows[0].ActionID, 1);
    EXPECT_EQ(rows[0].RowNum, 1);
    EXPECT_EQ(rows[0].Parameters[0], "127.0.0.1");
    EXPECT_EQ(rows[0].Parameters[2], "401");

    // Five openings of a library: the pages of two hold what the count
    // counts, numbered oldest first.
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(AddEvent("SRV_USER_BO_DEALLIB_OPEN", "10.0.0." + std::to_string(i),
                               "convert_to('library " + std::to_string(i) + "', 'UTF8')"));
    const Maudit::CInfoAuditLogFilter openings = LastMinute({1, 3});
    const int total = CountOf(*auditor, openings);
    // One log-on and the five openings.
    EXPECT_EQ(total, 6);
    int seen = 0;
    // With six events the pages are 1 to 2, 3 to 4 and 5 to 6. RowNum is the place in the whole
    // result, not in the page, so the second page starts with 3.
    for (int first = 1; first <= total; first += 2)
    {
        const auto page = Page(*auditor, openings, first, first + 1);
        for (std::size_t i = 0; i < page.size(); ++i)
            EXPECT_EQ(page[i].RowNum, first + static_cast<int>(i));
        seen += static_cast<int>(page.size());
    }
    EXPECT_EQ(seen, total);

    // No action: the count is refused, the page is empty.
    const WireReply none = Count(*auditor, LastMinute({}));
    // The two requests treat an empty set of actions differently: the count is an error under the
    // name GetLogCount with an empty message, the page a success without rows.
    EXPECT_EQ(none.errorFlag, 1);
    EXPECT_EQ(none.Text(), ErrorReply("GetLogCount", kShort, 255, ""));
    EXPECT_TRUE(Page(*auditor, LastMinute({}), 1, -1).empty());

    // A search text is a text, not a statement.
    Maudit::CInfoAuditLogFilter search = LastMinute({1, 3});
    search.SearchText = "x' OR '1'='1";
    EXPECT_EQ(CountOf(*auditor, search), 0);
    EXPECT_TRUE(Page(*auditor, search, 1, -1).empty());
    // Only the fourth opening has this address as its parameter; the log-on came from 127.0.0.1.
    search.SearchText = "10.0.0.3";
    EXPECT_EQ(CountOf(*auditor, search), 1);

    // One event with its blob, by id.
    CAlert byId;
    {
        Maudit::CInfoAuditLogByIdFilter filter(Maudit::English, ids[2], false);
        byId = AlertOf(filter);
    }
    WireReply reply =
        Audit(*auditor, "GetTable", TableRequest("AUDIT:AUDIT_LOG", Maudit::CInfoAuditLogByIdFilter::TABLE_NAME, byId));
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    {
        Fields fields(reply.data);
        EXPECT_EQ(fields.Text(), "AUDIT:AUDIT_LOG");
        EXPECT_EQ(fields.Int(), 7);
        ASSERT_EQ(fields.Int(), 1);
        EXPECT_EQ(fields.Int(), 1);
        // Two levels are unwrapped: the last field is the list of rows, and its first entry is the
        // event.
        const auto event = Read<Maudit::CInfoAuditLog>(Fields(fields.Nested()).Nested());
        EXPECT_EQ(event.ID, ids[2]);
        EXPECT_EQ(event.GetBlobText(), "library 2");
        EXPECT_EQ(event.Parameters.at(0), "10.0.0.2");
    }

    // The newest opening before now.
    Maudit::CCommandGetDeallibOpen command(FileTime().CurrentTime());
    reply = Audit(*auditor, "CommandOnTable", AlertOf(command));
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    {
        // A command's reply is the short table's name, 0, two empty texts, -1 twice, and then the
        // command itself with its result filled in.
        Fields fields(reply.data);
        EXPECT_EQ(fields.Text(), kShort);
        EXPECT_EQ(fields.Int(), 0);
        EXPECT_EQ(fields.Text(), "");
        EXPECT_EQ(fields.Text(), "");
        EXPECT_EQ(fields.Int(), -1);
        EXPECT_EQ(fields.Int(), -1);
        Maudit::CCommandGetDeallibOpen answer;
        ReadInto(fields.Nested(), answer);
        ASSERT_NE(answer.getResult(), nullptr);
        EXPECT_EQ(answer.getResult()->ActionID, 3);
        // The command's answer leaves the event's id at 0 although the row has one, so it cannot
        // be used to ask for the event by id.
        EXPECT_EQ(answer.getResult()->ID, 0);
        EXPECT_EQ(answer.getResult()->GetBlobText(), "library 4");
    }
    // None before a time of long ago.
    Maudit::CCommandGetDeallibOpen early{FileTime(kSecond)};
    // early holds the time one second after the start of the FILETIME count in 1601, before any
    // event. The braces in its declaration matter: with parentheses the line would declare a
    // function.
    reply = Audit(*auditor, "CommandOnTable", AlertOf(early));
    EXPECT_EQ(reply.Text(),
              ErrorReply("Audit.Log.GetDeallibOpen", kShort, 255, "Corresponding data not found in database"));
}

// Two blobs make 80,000,000 bytes and are delivered; the third would bring the total to
// 120,000,000 and is left out. The export still counts as a success, and the lowered MaxRow tells
// where it stopped.
TEST_F(AuditServer, ExportStopsAtItsSizeLimit)
{
    // Three openings of 40,000,000 bytes each, in an hour of their own.
    database.Exec("INSERT INTO audit.AUDIT_LOG (action_time, action, action_parameter0, blob) "
                  "SELECT timestamp '2024-06-01 10:00' + i * interval '1 minute', 'SRV_USER_BO_DEALLIB_OPEN', "
                  "'big' || i, convert_to(repeat('b', 40000000), 'UTF8') FROM generate_series(1, 3) AS i");
    auto auditor = LoggedOn("auditor", "pw-audit");
    ASSERT_TRUE(auditor);
    Maudit::CInfoAuditLogFilter filter(Maudit::English);
    // In SYSTEMTIME the third number is the day of the week and the fourth the day of the month,
    // so this is 1 June 2024, 9:00. The three events lie at 10:01, 10:02 and 10:03.
    SYSTEMTIME from = {2024, 6, 0, 1, 9, 0, 0, 0};
    SYSTEMTIME to = {2024, 6, 0, 1, 11, 0, 0, 0};
    filter.BeginTime = from;
    filter.EndTime = to;
    filter.Actions = {3};
    Maudit::CInfoAuditLogCommandExportToXml command("audit.xml", &filter, -1);
    // The row range is set on the command; the filter only chooses the events.
    command.MinRow = 1;
    command.MaxRow = 100000;
    const WireReply reply = Audit(*auditor, "CommandOnTable", AlertOf(command), folder.File("export.reply"));
    ASSERT_TRUE(reply.arrived) << auditor->Transcript();
    // The text is cut in the failure message because this reply runs to some 80 million bytes.
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text().substr(0, 400);
    Fields fields(reply.data);
    EXPECT_EQ(fields.Text(), kShort);
    EXPECT_EQ(fields.Int(), 0);
    // These four values are not checked here, but they have to be read to reach the nested command
    // behind them.
    fields.Text();
    fields.Text();
    fields.Int();
    fields.Int();
    Maudit::CInfoAuditLogCommandExportToXml answer;
    ReadInto(fields.Nested(), answer);
    ASSERT_NE(answer.getResult(), nullptr);
    ASSERT_EQ(answer.getResult()->size(), 2u);
    // 100000 rows were asked for and two delivered, so MaxRow comes back as 2, the last row in the
    // answer.
    EXPECT_EQ(answer.MaxRow, 2);
    EXPECT_EQ(answer.FileName, "audit.xml");
    EXPECT_EQ(answer.getResult()->at(0).Parameters.at(0), "big1");
    // The last row that fits is sent with its whole blob; the limit drops rows and does not
    // shorten them.
    EXPECT_EQ(answer.getResult()->at(1).Blob.size(), 40000000u);
    EXPECT_EQ(answer.getLogFilter(), filter);
}

// The reply the export's command makes when it holds its rows: the answer
// read back and written again the plain way.
std::string PlainExportReply(const Maudit::CInfoAuditLogCommandExportToXml& answer)
{
    // The same seven fields as in any command reply. The bytes are taken with their size, since a
    // zero byte among them would end a plain C string early.
    CAlert reply;
    reply << std::string(kShort) << 0 << std::string() << std::string() << -1 << -1 << AlertOf(answer);
    return std::string(reply.get_data(), reply.get_size());
}

// Compares the server's export reply byte for byte with one written from the objects read out of
// it, so a wrong length or a missing field in the server's output shows even if the reader
// tolerates it.
TEST_F(AuditServer, ExportReplyIsTheCommandWithItsRows)
{
    // Openings with blobs of several sizes and parameters, and events
    // without a blob, in a day of their own.
    database.Exec("INSERT INTO audit.AUDIT_LOG (action_time, action, action_parameter0, action_parameter1, blob) "
                  "SELECT timestamp '2024-07-01 10:00' + i * interval '1 minute', 'SRV_USER_BO_DEALLIB_OPEN', "
                  "'lib' || i, 'v' || i, convert_to(repeat('x', i * 300000), 'UTF8') "
                  "FROM generate_series(1, 9) AS i");
    // Forty events without a blob, later than the nine openings; with them the day holds 49 rows.
    // The blobs add up to 45 * 300,000 = 13,500,000 bytes, well below what the size limit test
    // gets delivered.
    database.Exec("INSERT INTO audit.AUDIT_LOG (action_time, action, user_uid, action_parameter0, action_details) "
                  "SELECT timestamp '2024-07-01 12:00' + i * interval '1 minute', 'SRV_USER_LOGON', i, "
                  "'10.0.0.' || i, 'details ' || i FROM generate_series(1, 40) AS i");
    auto auditor = LoggedOn("auditor", "pw-audit");
    ASSERT_TRUE(auditor);
    Maudit::CInfoAuditLogFilter filter(Maudit::English);
    SYSTEMTIME from = {2024, 7, 0, 1, 0, 0, 0, 0};
    SYSTEMTIME to = {2024, 7, 0, 1, 23, 59, 59, 0};
    filter.BeginTime = from;
    filter.EndTime = to;
    filter.Actions = {3, 7};
    // The first limit lies above the 49 rows, so all come back and MaxRow drops to 49. The second
    // cuts after the fifth opening and stays 5.
    for (const int maxRow : {100000, 5})
    {
        Maudit::CInfoAuditLogCommandExportToXml command("day.xml", &filter, -1);
        command.MinRow = 1;
        command.MaxRow = maxRow;
        const WireReply reply = Audit(*auditor, "CommandOnTable", AlertOf(command), folder.File("day.reply"));
        ASSERT_TRUE(reply.arrived) << auditor->Transcript();
        ASSERT_EQ(reply.errorFlag, 0) << reply.Text().substr(0, 400);
        Fields fields(reply.data);
        EXPECT_EQ(fields.Count(), 7u);
        EXPECT_EQ(fields.Text(), kShort);
        EXPECT_EQ(fields.Int(), 0);
        fields.Text();
        fields.Text();
        fields.Int();
        fields.Int();
        Maudit::CInfoAuditLogCommandExportToXml answer;
        ReadInto(fields.Nested(), answer);
        ASSERT_NE(answer.getResult(), nullptr);
        EXPECT_EQ(answer.getResult()->size(), maxRow == 5 ? 5u : 49u);
        EXPECT_EQ(answer.MaxRow, maxRow == 5 ? 5 : 49);
        EXPECT_EQ(std::string(reply.data.get_data(), reply.data.get_size()), PlainExportReply(answer));
    }
    // No rows at all.
    SYSTEMTIME empty = {2024, 8, 0, 1, 0, 0, 0, 0};
    // Begin and end are the same moment, on a day without events, so the filter matches nothing.
    filter.BeginTime = empty;
    filter.EndTime = empty;
    Maudit::CInfoAuditLogCommandExportToXml command("none.xml", &filter, -1);
    command.MinRow = 1;
    const WireReply reply = Audit(*auditor, "CommandOnTable", AlertOf(command));
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text().substr(0, 400);
    // An export without rows comes back with MaxRow 0. Apart from that the reply must equal the
    // command as it was sent, so the expected bytes are made from the command and not from an
    // answer read back.
    command.MaxRow = 0;
    EXPECT_EQ(std::string(reply.data.get_data(), reply.data.get_size()), PlainExportReply(command));
}
} // namespace

namespace
{
// An action's definition decides which of its event's values the log readers
// keep: the parameters whose name column is set (neither null nor 0) and the
// blob only when it is named; an action without a definition keeps them all.
TEST_F(AuditServer, TheActionDefinitionDecidesWhichValuesAreRead)
{
    // Defined before the first read of the log, which takes the
    // definitions once for the whole process.
    database.Exec("INSERT INTO audit.AUDIT_ACTION_DEFINITIONS_2 (ID, NAME, parameter0_name, parameter1_name, "
                  "parameter2_name, parameter_blob_name) VALUES (901, 'TEST_SLOTS_0_2', 1, 0, 7, NULL), "
                  "(902, 'TEST_SLOT_1_AND_BLOB', NULL, 5, NULL, 9)");
    auto auditor = LoggedOn("auditor", "pw-audit");
    ASSERT_TRUE(auditor);
    // Writes an event with four parameters and a blob all filled, so whatever is absent from the
    // answer was left out because of the definition.
    const auto event = [&](const std::string& action)
    {
        return std::stoi(database.Query(
            "INSERT INTO audit.AUDIT_LOG (action_time, action, action_parameter0, action_parameter1, "
            "action_parameter2, action_parameter3, blob) VALUES ((now() AT TIME ZONE 'utc') - interval '10 seconds', "
            "'" +
            action + "', 'p0', 'p1', 'p2', 'p3', convert_to('the blob', 'UTF8')) RETURNING id"));
    };
    // For 901 the name columns are 1, 0, 7 and unset: slots 0 and 2 stay, slot 1 goes because of
    // the 0, slot 3 because it has no name, and the blob likewise. For 902 only slot 1 and the
    // blob are named.
    const struct
    {
        int action;
        const char* name;
        std::map<unsigned, std::string> parameters;
        const char* blob;
    } cases[] = {
        {901, "TEST_SLOTS_0_2", {{0, "p0"}, {2, "p2"}}, ""},
        {902, "TEST_SLOT_1_AND_BLOB", {{1, "p1"}}, "the blob"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int id = event(c.name);
        const std::vector<Maudit::CInfoAuditLogShort> rows = Page(*auditor, LastMinute({c.action}), 1, -1);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].ActionID, c.action);
        // The maps must be equal, so a dropped slot has to be missing altogether; an empty text
        // under its number would fail.
        EXPECT_EQ(rows[0].Parameters, c.parameters);

        CAlert byId;
        {
            // The same event is read again by id, since pages carry the short rows without the
            // blob.
            Maudit::CInfoAuditLogByIdFilter filter(Maudit::English, id, false);
            byId = AlertOf(filter);
        }
        const WireReply reply = Audit(
            *auditor, "GetTable", TableRequest("AUDIT:AUDIT_LOG", Maudit::CInfoAuditLogByIdFilter::TABLE_NAME, byId));
        ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
        Fields fields(reply.data);
        EXPECT_EQ(fields.Text(), "AUDIT:AUDIT_LOG");
        EXPECT_EQ(fields.Int(), 7);
        ASSERT_EQ(fields.Int(), 1);
        EXPECT_EQ(fields.Int(), 1);
        const auto full = Read<Maudit::CInfoAuditLog>(Fields(fields.Nested()).Nested());
        EXPECT_EQ(full.ID, id);
        EXPECT_EQ(full.Parameters, c.parameters);
        EXPECT_EQ(full.GetBlobText(), c.blob);
    }

    // An action the definitions do not hold: every value is kept.
    const int id = event("TEST_UNDEFINED");
    // Read by id alone: the page filter chooses by action id, and an action without a definition
    // has none to ask for.
    CAlert byId;
    {
        Maudit::CInfoAuditLogByIdFilter filter(Maudit::English, id, false);
        byId = AlertOf(filter);
    }
    const WireReply reply =
        Audit(*auditor, "GetTable", TableRequest("AUDIT:AUDIT_LOG", Maudit::CInfoAuditLogByIdFilter::TABLE_NAME, byId));
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
    Fields fields(reply.data);
    fields.Text();
    fields.Int();
    ASSERT_EQ(fields.Int(), 1);
    fields.Int();
    const auto full = Read<Maudit::CInfoAuditLog>(Fields(fields.Nested()).Nested());
    EXPECT_EQ(full.Parameters, (std::map<unsigned, std::string>{{0, "p0"}, {1, "p1"}, {2, "p2"}, {3, "p3"}}));
    EXPECT_EQ(full.GetBlobText(), "the blob");
}
} // namespace
