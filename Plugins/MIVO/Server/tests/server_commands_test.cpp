// The commands of "CommandOnTable" over TCP: a real hestor with the real
// main database module on a seeded database of its own, and administrators
// who connect through the client connection library. Change lists of
// client codes and news agencies, the rights copy, the questions about a
// user's rights, the server's certificate store and certificate files, and
// the settings of new users, templates and sub-brokers. The database and
// the files are checked by the test itself. Every wait is bounded.
#include "CertificateMaker.h"
#include "ServerFixture.h"

#include "HestorTestDb.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

using namespace vanmoortest;

namespace
{
// Goes to ErrorReply together with the number 2 wherever a test expects a command to be refused
// for lack of rights. The whole reply text is compared, so the table name in it has to match too.
constexpr char kRefused[] = "sufficient permission to perform this operation";
constexpr char kCodesTable[] = "USER_SECC_CLIENT";

// A counted list of texts, one field.
void AppendTexts(CAlert& alert, const std::vector<std::string>& texts)
{
    // The number of texts goes first, so an empty list still writes a 0 and keeps its place among
    // the fields. For {"A1", "S1"} the alert receives 2, "A1", "S1".
    const unsigned count = static_cast<unsigned>(texts.size());
    alert.set_field(&count);
    for (const std::string& text : texts)
        alert.set_field(&text);
    // The number and the texts together stand for one field, so the count grows by one whatever
    // the length of the list. Without this line the alert would announce fewer fields than it
    // holds.
    alert.set_fields_count(alert.get_fields_count() + 1);
}

// The reverse of AppendTexts. The reader must stand at the list's number when this is called; it
// is taken by reference and left just behind the last text, so the caller goes on with the field
// that follows.
std::vector<std::string> ReadTexts(Fields& fields)
{
    std::vector<std::string> texts;
    const unsigned count = fields.UInt();
    for (unsigned i = 0; i < count; ++i)
        texts.push_back(fields.Text());
    return texts;
}

// A "CommandOnTable" payload; options are the session options' names set
// true.
CAlert Command(const std::string& table, const std::string& command, const CAlert& data,
               const std::vector<std::string>& options = {})
{
    CAlert payload;
    payload << TextPair("TABLENAME", table) << TextPair("COMMAND", command) << Pair("DATA", data);
    // Without options the "SESSIONOPTIONS" pair is left out altogether rather than sent empty.
    // That is how the tests send a request that ends a kept series.
    if (!options.empty())
    {
        CAlert list;
        for (const std::string& name : options)
        {
            // Each option is an alert of its own, a name followed by true, nested in the list.
            // {"KEEPALIVE"} becomes a list of one such alert.
            CAlert option;
            option << name << true;
            list << option;
        }
        payload << Pair("SESSIONOPTIONS", list);
    }
    return payload;
}

// {user, class, codes} records of "CLIENT_CODES".
struct CodeRecord
{
    // The tests fill this by position: {600, 10, {"K2", "MISSING"}} is user 600, class 10 and two
    // codes. Swapping the two numbers would still compile and address another user.
    int user;
    int classId;
    std::vector<std::string> codes;
};

// Writes one nested alert per record: user, class, then the counted codes. No records give an
// empty alert, which ClientCodes still puts in its place.
CAlert CodeRecords(const std::vector<CodeRecord>& records)
{
    CAlert alert;
    for (const CodeRecord& record : records)
    {
        CAlert nested;
        nested << record.user << record.classId;
        AppendTexts(nested, record.codes);
        alert << nested;
    }
    return alert;
}

// The three groups carry no names; their order alone tells removals from replacements and
// additions, so an unused group is sent empty. The flag at the end says whether the request starts
// a new change list (true) or goes on with the pending one (false).
CAlert ClientCodes(const std::vector<CodeRecord>& removals, const std::vector<CodeRecord>& replacements,
                   const std::vector<CodeRecord>& additions, bool newList)
{
    CAlert data;
    data << CodeRecords(removals) << CodeRecords(replacements) << CodeRecords(additions) << newList;
    return data;
}

// The head of a modify reply and what follows it.
struct ModifyAnswer
{
    // Reads the six head fields in their order on the wire and leaves the reader behind them, so
    // the next Nested() call on "fields" takes the command's own result. A reply of fewer than six
    // fields is not read at all: result then stays -1, which matches neither the 0 nor the 1 the
    // tests expect.
    explicit ModifyAnswer(const WireReply& reply) : fields(reply.data), count(reply.data.get_fields_count())
    {
        if (count < 6)
            return;
        table = fields.Text();
        result = fields.Int();
        error = fields.Text();
        detail = fields.Text();
        extra = fields.Int();
        identifier = fields.Int();
    }
    Fields fields;
    unsigned count;
    std::string table;
    int result = -1;
    std::string error;
    std::string detail;
    int extra = 0;
    int identifier = 0;
};

// The result alert of a change list.
struct ChangeListResult
{
    // Takes the seventh field of a modify reply, so the answer must have been read up to its head
    // and no further. Taking it moves the answer's reader on, which is why the answer is not const
    // and why a test builds one result from an answer and keeps it if it needs several values.
    explicit ChangeListResult(ModifyAnswer& answer)
    {
        Fields fields(answer.fields.Nested());
        status = fields.Text();
        done = fields.Int();
        notDone = fields.Int();
        codes = ReadTexts(fields);
        ends = fields.Bool();
    }
    std::string status;
    int done = 0;
    int notDone = 0;
    std::vector<std::string> codes;
    bool ends = false;
};

// Makes distinct codes with a number padded to four digits: Codes("N", 2500) runs from "N0000" to
// "N2499". At five characters they stay well within the twelve the code column takes.
std::vector<std::string> Codes(const char* prefix, int count)
{
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%s%04d", prefix, i);
        codes.push_back(text);
    }
    return codes;
}

// Seeds the users, logins and roles in its constructor but leaves the server stopped. A test first
// adds its own rows, triggers or files, then calls Start, then logs on clients with English and
// talks to the server through Send. Results are checked both in the replies and directly in the
// database, without going through the server.
class ServerCommands : public ServerFixture
{
protected:
    ServerCommands() : ServerFixture("commands")
    {
        // 501 a main administrator; 502 may copy class rights (101 with 1
        // and 2 over two roles) and edit client codes; 503 edits client
        // codes but may not copy (101 with 1 and 4); 504 a usual user and
        // 505 a user of no kind, both with the right to edit the defaults
        // of new users; 506 a main administrator with that right, the right to
        // change the certificate store and the right to change users.
        const struct
        {
            // The mode "q" is what makes a main administrator here. 501 receives no role below, so
            // whatever "main" is allowed in the tests comes from its mode, and whatever it is
            // refused shows that the mode alone is not enough.
            int id;
            const char* mode;
            const char* login;
        } admins[] = {{501, "q", "main"}, {502, "", "coder"}, {503, "", "coder2"},
                      {504, "", "usual"}, {505, "", "zero"},  {506, "q", "keeper"}};
        for (const auto& admin : admins)
        {
            AddUser(admin.id, admin.mode);
            AddLogin(admin.id, admin.login, "pw");
        }
        // 600, 601 and 602 get no login; they are the users the commands work on. The odd modes
        // serve the news agency test: " ab " has outer blanks and no "n", while "bn" already has
        // its "n".
        AddUser(600, "");
        AddUser(601, " ab ");
        AddUser(602, "bn");
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (3001, 'c1', 0), (3002, 'c2', 0), "
                      "(3003, 'd1', 0), (3004, 'd2', 0), (3005, 'usual', 0), (3006, 'zero', 1), (3007, 'keep', 0)");
        // The values of permission 101 for 502 and 503 are split over two roles on purpose, so
        // neither role alone shows what the user has: 502 holds 1 and 2, 503 holds 1 and 4. 506
        // has the value 3 from a single role.
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (3001, 1, 1), (3001, 101, 1), "
                      "(3001, 136, 3), (3002, 101, 2), (3003, 1, 1), (3003, 101, 1), (3003, 136, 3), "
                      "(3004, 101, 4), (3005, 1, 1), (3005, 101, 1), (3005, 150, 3), (3006, 1, 1), (3006, 150, 3), "
                      "(3007, 1, 1), (3007, 150, 3), (3007, 114, 3), (3007, 101, 3)");
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (3001, 502), (3002, 502), (3003, 503), "
                      "(3004, 503), (3005, 504), (3006, 505), (3007, 506)");
        // Both 3001 and 3003 cover classes 10 and 11. 503 therefore has the same classes as 502,
        // and its refused copy can be put down to the values of permission 101.
        database.Exec("INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (3001, 10), (3001, 11), "
                      "(3003, 10), (3003, 11)");
    }

    // Kept apart from the constructor so that a test can prepare the database first and can name
    // files it has just written in the settings. Both texts are empty by default.
    void Start(const std::string& instance = std::string(), const std::string& sections = std::string())
    {
        ServerSettings options;
        options.instance = instance;
        options.sections = sections;
        StartServer(options);
    }

    // A client logged on and initialised in English, or null.
    std::unique_ptr<Child> English(const std::string& login)
    {
        return DispatchClientInEnglish(PasswordSettings(), login, "pw", number);
    }

    // Takes a new request number for every command. The rights copy test, which builds one request
    // by hand, draws from the same counter so that numbers do not repeat.
    WireReply Send(Child& client, const CAlert& payload)
    {
        return WireRequest(client, "CommandOnTable", payload, ++number);
    }

    // string_agg gives null when no row matches; COALESCE turns that into an empty text, so a test
    // can compare with "" for "nothing stored". The codes are sorted, which makes the result
    // independent of the order they were inserted in.
    std::string Stored(int user, int classId)
    {
        return database.Query("SELECT COALESCE(string_agg(CLIENT_CODE, ',' ORDER BY CLIENT_CODE), '') FROM "
                              "dbo.USER_SECC_CLIENT WHERE USER_ID = " +
                              std::to_string(user) + " AND SECURITY_CLASS_ID = " + std::to_string(classId));
    }

    int number = 900;
};

// An unknown command is an ordinary modify reply with result 0 and the reason in the error field,
// not an error reply. For the certificate store even the reason is empty, because the table picks
// the handler before the command word is looked at.
TEST_F(ServerCommands, UnknownCommandsAreAnsweredNotRefused)
{
    Start();
    auto main = English("main");
    ASSERT_TRUE(main);
    const struct
    {
        const char* table;
        const char* command;
        const char* error;
    } cases[] = {
        {"T", "FOO", "Command is not supported, Command:FOO, Function:CommandOnTable"},
        // Command words compare with their case.
        {"T", "copyrights", "Command is not supported, Command:copyrights, Function:CommandOnTable"},
        // The table selects the store's row, which knows no "ENUMERATE".
        {"SERVER_CRYPTO_STORAGE", "ENUMERATE", ""},
        // The word "CLIENT_CODES" as a table name selects nothing.
        {"CLIENT_CODES", "BAR", "Command is not supported, Command:BAR, Function:CommandOnTable"},
    };
    for (const auto& c : cases)
    {
        const WireReply reply = Send(*main, Command(c.table, c.command, CAlert()));
        ASSERT_TRUE(reply.arrived) << c.command;
        EXPECT_EQ(reply.errorFlag, 0) << c.command;
        ModifyAnswer answer(reply);
        // Exactly the head: no result alert follows when no command ran.
        EXPECT_EQ(answer.count, 6u) << c.command << "\n" << reply.Text();
        EXPECT_EQ(answer.table, c.table);
        EXPECT_EQ(answer.result, 0) << c.command;
        EXPECT_EQ(answer.error, c.error);
        EXPECT_EQ(answer.detail, "");
        EXPECT_EQ(answer.extra, -1);
        EXPECT_EQ(answer.identifier, -1);
    }
}

TEST_F(ServerCommands, ClientCodesGoToTheDatabaseInBatchesCutBetweenCodes)
{
    // Every insert into the change list records how many codes it carried.
    database.Exec("CREATE TABLE public.batch_log (id serial PRIMARY KEY, codes integer)");
    // The trigger fires once per INSERT statement, not per row, and "added" holds the rows of that
    // statement. One line in batch_log is therefore one batch the server sent, with its size.
    database.Exec("CREATE FUNCTION public.log_batch() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                  "INSERT INTO public.batch_log (codes) SELECT count(*) FROM added; RETURN NULL; END; $$");
    database.Exec("CREATE TRIGGER log_batch AFTER INSERT ON dbo.USER_SECC_CLIENT_CACHE REFERENCING NEW TABLE AS "
                  "added FOR EACH STATEMENT EXECUTE FUNCTION public.log_batch()");
    // K1 is there to be added a second time, K2 to be removed in the second half of the test.
    database.Exec("INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) VALUES "
                  "(600, 10, 'K1'), (600, 10, 'K2')");
    Start();
    auto coder = English("coder");
    ASSERT_TRUE(coder);

    // 2500 is more than two batches of 1024 and no multiple of it, so the test sees full batches
    // as well as a shorter last one, all from a single record.
    std::vector<std::string> codes = Codes("N", 2500);
    // Already stored: reported, not applied.
    codes.push_back("K1");
    const WireReply reply =
        Send(*coder, Command(kCodesTable, "CLIENT_CODES", ClientCodes({}, {}, {{600, 10, codes}}, true)));
    ASSERT_TRUE(reply.arrived);
    ASSERT_EQ(reply.errorFlag, 0) << reply.Text() << Logs();
    ModifyAnswer answer(reply);
    EXPECT_EQ(answer.result, 1);
    ChangeListResult result(answer);
    EXPECT_EQ(result.status, "Database is OK");
    EXPECT_EQ(result.done, 2500);
    EXPECT_EQ(result.notDone, 1);
    EXPECT_EQ(result.codes, std::vector<std::string>{"K1"});
    EXPECT_TRUE(result.ends);
    // 1024 + 1024 + 452 = 2500. K1, the 2501st code sent, appears in no batch: a code that is
    // already stored does not enter the change list.
    EXPECT_EQ(database.Query("SELECT string_agg(codes::text, ',' ORDER BY id) FROM public.batch_log"), "1024,1024,452");
    // The 2500 new codes plus K1 and K2 from the start; the repeated K1 left no second row.
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USER_SECC_CLIENT WHERE USER_ID = 600"), "2502");
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USER_SECC_CLIENT_CACHE"), "0");

    // Removal of a stored and a missing code, then a replacement: only the
    // stored one flips; the missing one is reported.
    const WireReply removal =
        Send(*coder, Command(kCodesTable, "CLIENT_CODES",
                             ClientCodes({{600, 10, {"K2", "MISSING"}}}, {{601, 11, {"R1", "R2"}}}, {}, false)));
    ModifyAnswer removed(removal);
    ASSERT_EQ(removed.result, 1) << removal.Text();
    ChangeListResult counts(removed);
    // Three changes took effect: K2 removed, R1 and R2 stored for user 601. MISSING is counted
    // apart and named, and it does not stop the others.
    EXPECT_EQ(counts.done, 3);
    EXPECT_EQ(counts.notDone, 1);
    EXPECT_EQ(counts.codes, std::vector<std::string>{"MISSING"});
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USER_SECC_CLIENT WHERE USER_ID = 600 AND CLIENT_CODE = 'K2'"),
              "0");
    EXPECT_EQ(Stored(601, 11), "R1,R2");
}

// With "KEEPALIVE" a request leaves its changes pending; a later request without it applies them,
// and "ABORT" throws them away. Two administrators are run against each other on the same user and
// class, with S1 in both lists, to show that pending entries belong to the one who sent them.
TEST_F(ServerCommands, KeptSeriesAppliesOnlyAtItsEndAndIsItsAdministratorsOwn)
{
    Start();
    auto coder = English("coder");
    auto coder2 = English("coder2");
    ASSERT_TRUE(coder && coder2);

    // Both keep a series on the same user, class and code: neither blocks
    // nor sees the other.
    WireReply reply = Send(*coder, Command(kCodesTable, "CLIENT_CODES",
                                           ClientCodes({}, {}, {{600, 10, {"A1", "S1"}}}, true), {"KEEPALIVE"}));
    ModifyAnswer first(reply);
    ASSERT_EQ(first.result, 1) << reply.Text() << Logs();
    ChangeListResult kept(first);
    // The series stays open: both codes count as done because the change list took them, yet the
    // table of stored codes is still empty.
    EXPECT_FALSE(kept.ends);
    EXPECT_EQ(kept.done, 2);
    EXPECT_EQ(Stored(600, 10), "");

    // A unique series of another administrator is refused meanwhile.
    reply = Send(*coder2,
                 Command(kCodesTable, "CLIENT_CODES", ClientCodes({}, {}, {{600, 10, {"B1"}}}, false), {"ISUNIQUE"}));
    // "ISUNIQUE" asks to be the sole series, and the open one of "coder" stands in its way. This
    // refusal comes as an error reply, so the text is searched instead of being read as a modify
    // answer.
    EXPECT_EQ(reply.errorFlag, 1) << reply.Text();
    EXPECT_NE(reply.Text().find("Database is busy"), std::string::npos) << reply.Text();

    // Its new change list empties only its own entries.
    reply = Send(*coder2, Command(kCodesTable, "CLIENT_CODES", ClientCodes({}, {}, {{600, 10, {"B1", "S1"}}}, true),
                                  {"KEEPALIVE"}));
    ModifyAnswer second(reply);
    ASSERT_EQ(second.result, 1) << reply.Text() << Logs();
    EXPECT_EQ(ChangeListResult(second).done, 2) << "the other administrator's pending S1 is not seen";

    // The first series ends: its codes are stored, the other's are not.
    reply = Send(*coder, Command(kCodesTable, "CLIENT_CODES", ClientCodes({}, {}, {}, false)));
    // Three empty groups, the flag false and no "KEEPALIVE": nothing new is added, and what the
    // earlier request left pending is applied. The flag must be false here, since true would begin
    // a new list in place of the pending one.
    ModifyAnswer end(reply);
    ASSERT_EQ(end.result, 1) << reply.Text() << Logs();
    EXPECT_TRUE(ChangeListResult(end).ends);
    // B1 is missing although it is pending at this moment: ending one series does not carry over
    // the entries of the other.
    EXPECT_EQ(Stored(600, 10), "A1,S1");

    // The second series is abandoned: nothing of it stays.
    reply = Send(*coder2, Command(kCodesTable, "CLIENT_CODES", ClientCodes({}, {}, {}, false), {"ABORT"}));
    ModifyAnswer aborted(reply);
    EXPECT_EQ(aborted.result, 1) << reply.Text();
    // An abandoned series has ended as well, so the reply says so just as for an applied one; the
    // difference shows in the tables.
    EXPECT_TRUE(ChangeListResult(aborted).ends);
    EXPECT_EQ(Stored(600, 10), "A1,S1");
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USER_SECC_CLIENT_CACHE"), "0");
}

TEST_F(ServerCommands, AFailedStepDropsTheWholeSeries)
{
    Start();
    auto coder = English("coder");
    ASSERT_TRUE(coder);
    WireReply reply = Send(
        *coder, Command(kCodesTable, "CLIENT_CODES", ClientCodes({}, {}, {{600, 10, {"A1"}}}, true), {"KEEPALIVE"}));
    // A1 must be accepted first. Otherwise the checks at the end would pass merely because nothing
    // had ever been pending.
    ASSERT_EQ(ModifyAnswer(reply).result, 1) << reply.Text();
    // The database refuses a code longer than its column: the request
    // fails with the statement's own text.
    reply = Send(*coder, Command(kCodesTable, "CLIENT_CODES",
                                 ClientCodes({}, {}, {{600, 10, {"CODE-LONGER-THAN-12"}}}, false), {"KEEPALIVE"}));
    ASSERT_TRUE(reply.arrived);
    EXPECT_NE(reply.errorFlag, 0) << reply.Text();
    EXPECT_NE(reply.Text().find("longer than 12 characters"), std::string::npos) << reply.Text();
    // The series is gone: its end applies nothing of what came before.
    reply = Send(*coder, Command(kCodesTable, "CLIENT_CODES", ClientCodes({}, {}, {}, false)));
    ModifyAnswer end(reply);
    ASSERT_EQ(end.result, 1) << reply.Text();
    // If the failed request had been undone alone, A1 would still be pending here; this end would
    // report 1 and store it. A count of 0 shows that the failure took the earlier step with it.
    EXPECT_EQ(ChangeListResult(end).done, 0);
    EXPECT_EQ(Stored(600, 10), "");
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USER_SECC_CLIENT_CACHE"), "0");
}

// Unlike a series of client codes, which is dropped as a whole when the database refuses a code,
// this list goes on past a row that fails and names it in the result.
TEST_F(ServerCommands, NewsAgenciesReportTheRowsThatFailAndKeepTheOthers)
{
    database.Exec("INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES (600, 'OLD'), (601, 'DUP')");
    Start();
    auto coder = English("coder");
    ASSERT_TRUE(coder);
    // The records have a user and codes but no class, which is why CodeRecords cannot be used
    // here.
    auto records = [](const std::vector<std::pair<int, std::vector<std::string>>>& list)
    {
        CAlert alert;
        for (const auto& [user, codes] : list)
        {
            CAlert nested;
            nested << user;
            AppendTexts(nested, codes);
            alert << nested;
        }
        return alert;
    };
    CAlert modes;
    modes << 1;
    CAlert data;
    // The duplicate and the code too long for the column fail; the rest
    // stands.
    data << records({{600, {"OLD"}}}) << records({{601, {"NEW", "DUP", "MUCH-TOO-LONG-CODE"}}, {602, {}}}) << modes
         << false;
    const WireReply reply = Send(*coder, Command("USER_NA_PERM", "NEWS_AGENCIES", data));
    ModifyAnswer answer(reply);
    ASSERT_EQ(answer.result, 1) << reply.Text() << Logs();
    ChangeListResult result(answer);
    EXPECT_EQ(result.status, "Database is OK");
    // Done are the removal of OLD and the addition of NEW; DUP and the long code are the two that
    // failed. The record of user 602 has no codes and adds to neither number.
    EXPECT_EQ(result.done, 2);
    EXPECT_EQ(result.notDone, 2);
    EXPECT_EQ(result.codes, (std::vector<std::string>{"DUP", "MUCH-TOO-LONG-CODE"}));
    EXPECT_EQ(database.Query("SELECT string_agg(USER_ID || ':' || NEWS_AGENCY_CODE, ',' ORDER BY USER_ID, "
                             "NEWS_AGENCY_CODE) FROM dbo.USER_NA_PERM"),
              "601:DUP,601:NEW");
    // The mode " ab " lost its outer blanks and gained an "n". User 602, whose mode had the letter
    // already, keeps "bn" without a second one.
    EXPECT_EQ(database.Query("SELECT MODE FROM dbo.USERS WHERE USER_ID = 601"), "abn");
    EXPECT_EQ(database.Query("SELECT MODE FROM dbo.USERS WHERE USER_ID = 602"), "bn");
}

// Three steps: a refusal for lack of rights, a refusal because another copy is running, and the
// copy that succeeds. The second needs a copy that is certain to be still at work, so the test
// holds it up with a database lock.
TEST_F(ServerCommands, RightsCopyNeedsBothClassesAndOneCopyAtATime)
{
    database.Exec("INSERT INTO dbo.USER_SECC_CLIENT (USER_ID, SECURITY_CLASS_ID, CLIENT_CODE) VALUES (600, 10, 'X1')");
    Start();
    auto coder = English("coder");
    auto coder2 = English("coder2");
    auto main = English("main");
    ASSERT_TRUE(coder && coder2 && main);
    CAlert classes;
    classes <<
        []
    {
        CAlert pair;
        pair << std::string("CLASS_ID_FROM") << 10;
        return pair;
    }()
            << []
    {
        CAlert pair;
        pair << std::string("CLASS_ID_TO") << 11;
        return pair;
    }();

    // Values 1 and 4 of permission 101 do not allow a copy.
    WireReply reply = Send(*coder2, Command("T", "CopyRights", classes));
    ModifyAnswer refused(reply);
    EXPECT_EQ(refused.result, 0) << reply.Text();
    EXPECT_EQ(refused.error, "Insufficient privileges to copy class");
    EXPECT_EQ(Stored(600, 11), "");

    // A copy that waits for the database holds the flag: another one is
    // answered busy at once.
    hestor::testdb::Connection blocker(database.Database().ConnectionString());
    // The lock has to outlast its statement. With autocommit off it lives in an open transaction
    // until SQLEndTran below.
    SQLSetConnectAttr(blocker.Handle(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                      SQL_IS_UINTEGER);
    blocker.Exec("LOCK TABLE dbo.USER_SECC_PERM IN ACCESS EXCLUSIVE MODE");
    const std::string saved = folder.File("copy.reply");
    // The request blocks until its reply arrives, so it runs on a thread of its own while this one
    // asks for a second copy. From here until the reply is fetched, the connection of "coder"
    // belongs to that thread; the second copy is sent by "main".
    auto running = std::async(std::launch::async,
                              [&]
                              {
                                  CAlert payload = Command("T", "CopyRights", classes);
                                  return WireRequest(*coder, "MIVO", "CommandOnTable", ++number, payload, saved);
                              });
    // Waiting inside the copy procedure itself: the flag is held by then.
    ASSERT_TRUE(WaitQuery("SELECT count(*) FROM pg_locks AS L JOIN pg_stat_activity AS A ON A.pid = L.pid "
                          "WHERE NOT L.granted AND A.datname = current_database() "
                          "AND A.query ILIKE '%uscperm_copy%'",
                          "1"));
    reply = Send(*main, Command("T", "CopyRights", classes));
    ModifyAnswer busy(reply);
    EXPECT_EQ(busy.result, 0) << reply.Text();
    EXPECT_EQ(busy.error, "Database server is busy by another operation. Please try again later.");
    // Ends the transaction and with it the lock, so that the waiting copy can go on. This must
    // come before the wait for its reply, which could not arrive otherwise.
    SQLEndTran(SQL_HANDLE_DBC, blocker.Handle(), SQL_COMMIT);

    // get() alone would wait without limit; checking the future first keeps the wait bounded.
    ASSERT_EQ(running.wait_for(kWait), std::future_status::ready);
    const WireReply copied = running.get();
    ModifyAnswer done(copied);
    EXPECT_EQ(done.result, 1) << copied.Text() << Logs();
    EXPECT_EQ(done.error, "");
    EXPECT_EQ(Stored(600, 11), "X1");
}

TEST_F(ServerCommands, UserRightsQuestionsAndResets)
{
    database.Exec("INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (600, 10, 'C')");
    Start();
    auto main = English("main");
    auto keeper = English("keeper");
    auto coder = English("coder");
    ASSERT_TRUE(main && keeper && coder);
    auto ask = [&](Child& client, const std::string& word, int user)
    {
        CAlert data;
        // Only the last pair counts.
        data << std::string("NOTHING") << 1 << word << user;
        return Send(client, Command("T", "REQUEST_USER_RIGHTS", data));
    };
    // The rows depend on their order. User 600 starts with trade rights from the row inserted
    // above, "keeper" resets them, and the last question must then give 0. 502 has administrative
    // access through its roles, 600 has no role.
    const struct
    {
        Child* client;
        const char* word;
        int user;
        int value;
    } cases[] = {
        {main.get(), "CHECK_ADMIN_ACCESS", 502, 1},
        {main.get(), "CHECK_ADMIN_ACCESS", 600, 0},
        {main.get(), "CHECK_TRADE_RIGHTS", 600, 1},
        // Resetting trade rights needs the right to change users.
        {keeper.get(), "RESET_TRADE_RIGHTS", 600, 1},
        {main.get(), "CHECK_TRADE_RIGHTS", 600, 0},
    };
    for (const auto& c : cases)
    {
        const WireReply reply = ask(*c.client, c.word, c.user);
        ModifyAnswer answer(reply);
        EXPECT_EQ(answer.result, 1) << c.word << "\n" << reply.Text() << Logs();
        Fields value(answer.fields.Nested());
        EXPECT_EQ(value.Count(), 1u) << c.word;
        EXPECT_EQ(value.Int(), c.value) << c.word << " " << c.user;
    }
    // An unknown word answers an empty alert.
    ModifyAnswer unknown(ask(*main, "NO_SUCH_WORD", 600));
    // Six head fields and the result alert: the alert is sent even when the word is unknown, only
    // with nothing in it.
    EXPECT_EQ(unknown.count, 7u);
    EXPECT_EQ(Fields(unknown.fields.Nested()).Count(), 0u);

    // Only a main administrator takes administrative rights away; trade
    // rights need the right to change users, reading them suffices for
    // the questions.
    auto usual = English("usual");
    ASSERT_TRUE(usual);
    const struct
    {
        Child* client;
        const char* word;
    } refusals[] = {{coder.get(), "RESET_ADMIN_ACCESS"}, {usual.get(), "RESET_TRADE_RIGHTS"}};
    for (const auto& c : refusals)
    {
        // "coder" is no main administrator, and "usual" has the value 1 of permission 101 where
        // "keeper" has 3. User 503 is the target because its two roles make a wrongly executed
        // reset visible.
        const WireReply reply = ask(*c.client, c.word, 503);
        EXPECT_EQ(reply.errorFlag, 1) << c.word;
        EXPECT_EQ(reply.Text(), ErrorReply("CommandOnTable", "T", 2, kRefused)) << c.word;
    }
    EXPECT_EQ(ModifyAnswer(ask(*usual, "CHECK_ADMIN_ACCESS", 503)).result, 1);
    // Both roles survived the refusals and the question. The reset by "main" that follows takes
    // them away, which proves that the request itself works.
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USER_ROLES WHERE USER_ID = 503"), "2");
    const WireReply reply = ask(*main, "RESET_ADMIN_ACCESS", 503);
    EXPECT_EQ(ModifyAnswer(reply).result, 1) << reply.Text();
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USER_ROLES WHERE USER_ID = 503"), "0");
}

// Starts the server in its constructor, because the settings must name a store file that already
// holds a certificate. Tests of this class therefore do not call Start. The store begins with
// Alice's certificate; Bob's is the one to be added and deleted.
class ServerCertificates : public ServerCommands
{
protected:
    ServerCertificates()
    {
        certmaker::Options authority("Test CA", "Issuer Org", 100);
        // The authority comes first: the options of the other two take its address to be issued by
        // it. Its names return in the tests as the issuer text "CN=Test CA,O=Issuer Org".
        ca = certmaker::Make(authority);
        alice = certmaker::Make(certmaker::Options("Alice", "", 0x0A, -1, 365, "ec", &ca));
        bob = certmaker::Make(certmaker::Options("Bob", "", 0x1B, -1, 365, "ec", &ca));
        store = folder.Write("server.sto", alice.Pem());
        Start("[MivoCryptoProvider]\nCryptoType=CryptoPro\nStorage=" + store + "\n",
              "[CryptoProviders]\nOpenSSL=1\n[OpenSSL]\nModule=" + std::string(CPAPI_OPENSSL_LIBRARY) + "\n");
    }

    // The folders the commands' certificate files were written to, left
    // behind in the server's working folder.
    std::vector<std::string> LeftOver() const
    {
        // A name counts when it begins with the prefix: rfind with position 0 can match nowhere
        // but at the start. The tests call this last and expect an empty list.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(program.Path()))
            if (entry.path().filename().string().rfind("cert-request-", 0) == 0)
                names.push_back(entry.path().filename().string());
        return names;
    }

    static std::string Base64(const std::string& bytes) { return Library::Utils::_base64Encode(bytes); }

    certmaker::Identity ca, alice, bob;
    std::string store;
};

TEST_F(ServerCertificates, EnumerateDescribesTheFileAndLeavesNothingBehind)
{
    auto main = English("main");
    ASSERT_TRUE(main);
    const std::string two = alice.Pem() + bob.Pem();
    // The type and the count vary while the bytes stay the same. The count refers to the bytes
    // before Base64, so two.size() is exact and one more is already too many.
    const struct
    {
        int type;
        std::string bytes;
        int count;
        int records;
        std::string error;
    } cases[] = {
        {9, two, static_cast<int>(two.size()), 2, ""},
        {8, two, static_cast<int>(two.size()), 0, "Unknown cryptoprovider type: 8"},
        {0, two, static_cast<int>(two.size()), 0, "Unknown cryptoprovider type: 0"},
        // A count beyond the bytes sent, or below zero, writes nothing.
        {9, two, static_cast<int>(two.size()) + 1, 0, "Unable to write file: "},
        {9, two, -1, 0, "Unable to write file: "},
    };
    for (const auto& c : cases)
    {
        CAlert data;
        data << c.type << Base64(c.bytes) << c.count;
        const WireReply reply = Send(*main, Command("", "ENUMERATE", data));
        ASSERT_TRUE(reply.arrived) << c.type;
        EXPECT_EQ(reply.errorFlag, c.error.empty() ? 0 : 1) << c.type << "\n" << reply.Text();
        // This command does not answer with the six head fields. Success and failure alike send a
        // single nested alert, holding either the records or one error text, so ModifyAnswer is of
        // no use here.
        ASSERT_EQ(reply.data.get_fields_count(), 1u) << c.type << "\n" << reply.Text();
        Fields result(Fields(reply.data).Nested());
        if (!c.error.empty())
        {
            EXPECT_EQ(result.Count(), 1u);
            // Compares the beginning alone: the message about the file goes on after the colon
            // with text the test does not fix.
            EXPECT_EQ(result.Text().rfind(c.error, 0), 0u) << c.type;
            continue;
        }
        // Ten fields a record, laid flat without nesting: one number, five texts, four numbers.
        // Two certificates give 20.
        EXPECT_EQ(result.Count(), static_cast<unsigned>(10 * c.records));
        // A set, so the order in which the certificates are listed does not matter.
        std::set<std::string> subjects;
        for (int i = 0; i < c.records; ++i)
        {
            result.Int();
            EXPECT_FALSE(result.Text().empty());
            EXPECT_EQ(result.Text(), "CN=Test CA,O=Issuer Org");
            subjects.insert(result.Text());
            // These values are not checked but must be read, or the next record would start in the
            // middle of this one.
            result.Text();
            result.Text();
            for (int k = 0; k < 4; ++k)
                result.Int();
        }
        EXPECT_EQ(subjects, (std::set<std::string>{"CN=Alice", "CN=Bob"}));
    }
    EXPECT_TRUE(LeftOver().empty());
}

TEST_F(ServerCertificates, StoreAddAndDeleteNeedTheirRight)
{
    // "keeper" has permission 114 from its role; "main" is a main administrator without it, and
    // its attempt to add must leave the file as it was.
    auto keeper = English("keeper");
    auto main = English("main");
    ASSERT_TRUE(keeper && main);
    // The store is read once before it is changed.
    ASSERT_EQ(WireRequest(*keeper, "GetOptions", "\"MivoOptions\"", ++number).errorFlag, 0);
    ASSERT_EQ(WireRequest(*keeper, "GetTable", "[\"TABLENAME\" \"SERVER_CRYPTO_STORAGE\"]", ++number).errorFlag, 0);
    const std::string before = folder.Read("server.sto");

    CAlert add;
    // The last number is the size of the certificate before encoding, not the length of the Base64
    // text.
    add << 0 << std::string("cryptopro") << Base64(bob.Pem()) << static_cast<int>(bob.Pem().size());
    WireReply reply = Send(*main, Command("SERVER_CRYPTO_STORAGE", "ADD", add));
    EXPECT_EQ(reply.Text(), ErrorReply("CommandOnTable", "SERVER_CRYPTO_STORAGE", 2, kRefused));
    EXPECT_EQ(folder.Read("server.sto"), before);

    reply = Send(*keeper, Command("SERVER_CRYPTO_STORAGE", "ADD", add));
    ModifyAnswer added(reply);
    EXPECT_EQ(added.result, 1) << reply.Text() << Logs();
    EXPECT_EQ(added.count, 6u);
    EXPECT_NE(folder.Read("server.sto").find(bob.Pem()), std::string::npos);

    CAlert records;
    CAlert record;
    // A certificate to delete is named by issuer, subject and serial number. The serial is
    // hexadecimal text without a prefix: Bob's 0x1B is "1B".
    record << std::string("CN=Test CA,O=Issuer Org") << std::string("CN=Bob") << std::string("1B");
    records << record;
    CAlert remove;
    remove << 0 << std::string("cryptopro") << records;
    reply = Send(*keeper, Command("SERVER_CRYPTO_STORAGE", "DELETE", remove));
    EXPECT_EQ(ModifyAnswer(reply).result, 1) << reply.Text() << Logs();
    EXPECT_EQ(folder.Read("server.sto").find(bob.Pem()), std::string::npos);

    // Nothing to remove is no success.
    CAlert none;
    // The same request with an empty list of records. It is answered with result 0, not with an
    // error reply.
    none << 0 << std::string("cryptopro") << CAlert();
    EXPECT_EQ(ModifyAnswer(Send(*keeper, Command("SERVER_CRYPTO_STORAGE", "DELETE", none))).result, 0);
    EXPECT_TRUE(LeftOver().empty());
}

TEST_F(ServerCommands, ValidityOfNewUsers)
{
    Start();
    auto keeper = English("keeper");
    ASSERT_TRUE(keeper);
    // Flattens the answer into one line: the date, then two groups of three numbers, as in
    // "2031-05-06 1 1 3 1 0 45". One comparison then covers every value.
    auto read = [&]
    {
        const WireReply reply = Send(*keeper, Command("OPTION_EXPIRE_DATE", "READ", CAlert()));
        ModifyAnswer answer(reply);
        EXPECT_EQ(answer.result, 1) << reply.Text();
        Fields result(answer.fields.Nested());
        std::string text = result.Text();
        for (int g = 0; g < 2; ++g)
        {
            Fields group(result.Nested());
            for (int i = 0; i < 3; ++i)
                text += " " + std::to_string(group.Int());
        }
        return text;
    };
    // The end of the year the server reads (time(), as here): the year of
    // a reading before the command or of one after it.
    const auto endOfYear = []
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return std::to_string(local.tm_year + 1900) + "-12-31 0 1 0 0 1 0";
    };
    // Taken before the command and again after it, so the test also holds when the year turns in
    // between: the server's date must match one of the two.
    const std::string before = endOfYear();
    const std::string answer = read();
    EXPECT_TRUE(answer == before || answer == endOfYear()) << answer;

    // Each group is sent with four numbers but read back with three, since the leading change mark
    // is not returned: group(1, 1, 1, 3) comes back as "1 1 3" and group(1, 1, 0, 45) as "1 0 45".
    // The date carries such a mark as well.
    auto group = [](int change, int on, int byYears, int length)
    {
        CAlert alert;
        alert << change << on << byYears << length;
        return alert;
    };
    CAlert date;
    date << 1 << std::string("2031-05-06");
    CAlert data;
    data << date << group(1, 1, 1, 3) << group(1, 1, 0, 45);
    const std::string instance = program.File("instance.ini");
    auto file = [&] { return program.Read("instance.ini"); };
    const std::string untouched = file();
    // Both users have permission 150 with the same value as "keeper" but lack the mode "q". The
    // refusal shows that the permission alone does not allow the write, and the settings file must
    // stay the same to the byte.
    for (const char* login : {"usual", "zero"})
    {
        auto client = English(login);
        ASSERT_TRUE(client);
        const WireReply refused = Send(*client, Command("OPTION_EXPIRE_DATE", "WRITE", data));
        EXPECT_EQ(refused.Text(), ErrorReply("CommandOnTable", "OPTION_EXPIRE_DATE", 2, kRefused)) << login;
        EXPECT_EQ(file(), untouched) << login;
    }
    const WireReply written = Send(*keeper, Command("OPTION_EXPIRE_DATE", "WRITE", data));
    EXPECT_EQ(ModifyAnswer(written).result, 1) << written.Text();
    // Read back through the server, so the new values are in use without a restart; the check
    // after it looks into the file itself.
    EXPECT_EQ(read(), "2031-05-06 1 1 3 1 0 45");
    EXPECT_NE(file().find("UserDoverAddDaysOnRSA=0"), std::string::npos) << file();
}

TEST_F(ServerCommands, TemplatesAndSubBrokersFromTheirFiles)
{
    // The keys are picked for their edge cases: a module without a value, an option with one
    // number and one with two, "FirmID" beside "firmid", and numbers that are not in order.
    const std::string templates = folder.Write(
        "templates.ini", "[UserRightsTemplates]\n7=Dealer\n3=Empty\n"
                         "[URT_7]\nFirmID=F0\n2Auth=1\nWebUser=yes\nUserAuthByLogin=default\nModule_12=\nModule_3=5\n"
                         "ModuleOption_7=0\nModuleOption_4_2=1\nMarket2=ab\nMarket2_FirmID=F1\nfirmid=small\n"
                         "[URT_3]\nfirmid=lower\n");
    // User 502 is in both sections and 501 in neither. The sections and the two firms stand in
    // reverse order in the file, so the answer shows whether they are sorted.
    const std::string brokers =
        folder.Write("subbrokers.ini", "[SubBroker_2]\nBrokerUsers=502\nBrokerCodes=B2\nFirm_Z=z\nFirm_A=a\n"
                                       "[SubBroker_1]\nBrokerUsers=502,503\nClientCodes=C1\n");
    Start("[UserTemplates]\nFile=" + templates + "\n[SubBrokers]\nSubBrokerFile=" + brokers + "\n");
    auto main = English("main");
    ASSERT_TRUE(main);
    WireReply reply = Send(*main, Command("USER_TEMPLATES", "READ", CAlert()));
    ModifyAnswer answer(reply);
    ASSERT_EQ(answer.result, 1) << reply.Text();
    // The whole tree is compared as text, so a missing, extra or retyped field fails too.
    // "Module_12=" gives 12 and -1 and comes after module 3, in order of number, not of text.
    // "ModuleOption_7=0" has no second number and repeats the first: 7, 7, 0. "FirmID" fills the
    // third field, while the lower-case "firmid" lands in the first list. Template 7 precedes 3,
    // as in the file.
    EXPECT_EQ(alerttext::Format(answer.fields.Nested()),
              "1: int 2\n"
              "2: alert [2]\n"
              "  1: alert [2]\n"
              "    1: text \"Dealer\"\n"
              "    2: alert [10]\n"
              "      1: alert [1]\n"
              "        1: alert [3]\n"
              "          1: text \"firmid\"\n          2: text \"small\"\n          3: text \"\"\n"
              "      2: alert [1]\n"
              "        1: alert [3]\n"
              "          1: int 2\n          2: text \"ab\"\n          3: text \"F1\"\n"
              "      3: text \"F0\"\n      4: text \"\"\n      5: int 1\n      6: int 0\n      7: text \"\"\n"
              "      8: alert [2]\n"
              "        1: alert [2]\n          1: int 3\n          2: int 5\n"
              "        2: alert [2]\n          1: int 12\n          2: int -1\n"
              "      9: alert [2]\n"
              "        1: alert [3]\n          1: int 4\n          2: int 2\n          3: int 1\n"
              "        2: alert [3]\n          1: int 7\n          2: int 7\n          3: int 0\n"
              "      10: alert [3]\n        1: int -1\n        2: int 2\n        3: int -1\n"
              "  2: alert [2]\n"
              "    1: text \"Empty\"\n"
              "    2: alert [10]\n"
              "      1: alert [1]\n"
              "        1: alert [3]\n"
              "          1: text \"firmid\"\n          2: text \"lower\"\n          3: text \"\"\n"
              "      2: alert [0]\n      3: text \"\"\n      4: text \"\"\n      5: int 0\n"
              "      6: int 0\n      7: text \"\"\n      8: alert [0]\n      9: alert [0]\n"
              "      10: alert [3]\n        1: int -1\n        2: int -1\n        3: int -1\n");

    auto coder = English("coder");
    ASSERT_TRUE(coder);
    reply = Send(*coder, Command("SUBBROKERS", "READ", CAlert()));
    ModifyAnswer groups(reply);
    ASSERT_EQ(groups.result, 1) << reply.Text();
    // Four fields a section, with section 1 first although the file begins with section 2. The
    // firms lose their "Firm_" prefix, are sorted by name and follow their number: 2, then A and
    // Z. A section without firms gives 0 and an empty list.
    EXPECT_EQ(alerttext::Format(groups.fields.Nested()),
              "1: text \"\"\n2: text \"C1\"\n3: text \"\"\n4: alert [2]\n  1: int 0\n  2: alert [0]\n"
              "5: text \"B2\"\n6: text \"\"\n7: text \"\"\n8: alert [2]\n  1: int 2\n  2: alert [2]\n"
              "    1: alert [2]\n      1: text \"A\"\n      2: text \"a\"\n"
              "    2: alert [2]\n      1: text \"Z\"\n      2: text \"z\"\n");
    // Someone in no sub-broker section gets an empty alert.
    reply = Send(*main, Command("SUBBROKERS", "READ", CAlert()));
    ModifyAnswer nothing(reply);
    EXPECT_EQ(nothing.result, 1);
    EXPECT_EQ(Fields(nothing.fields.Nested()).Count(), 0u);
}
} // namespace
