// The user list over TCP: pages of the user index, the details of users,
// the stored filter result of an administrator, the exchange of clients
// between organisations, the access-server administrators and the user
// writers. A real hestor with the real main database module on a seeded
// database of its own, and administrators who connect through the client
// connection library. Every wait is bounded.
#include "ModifyReply.h"
#include "ServerFixture.h"

#include "Domain/AlertVisitors.h"
#include "Domain/CInfoUser.h"
#include "Domain/FixedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vanmoortest;

namespace
{
constexpr char kRefused[] = "sufficient permission to perform this operation";
typedef std::vector<unsigned> Ids;

const CAlert& Data(const WireReply& reply)
{
    return reply.data;
}

// A page of the page form.
struct Page
{
    int start = -1;
    int total = -1;
    Ids ids;
};

Page PageOf(const WireReply& reply)
{
    TableReply table(reply.data);
    Fields rows(table.rowsAlert);
    Page page;
    EXPECT_EQ(rows.Text(), "USER_FIND_BY_FILTER");
    page.start = rows.Int();
    page.total = rows.Int();
    Fields ids(rows.Nested());
    const unsigned count = ids.UInt();
    for (unsigned i = 0; i < count; ++i)
        page.ids.push_back(ids.UInt());
    EXPECT_EQ(table.count, static_cast<int>(count));
    return page;
}

Ids Range(unsigned first, unsigned last, unsigned step = 1)
{
    Ids ids;
    for (unsigned id = first; id <= last; id += step)
        ids.push_back(id);
    return ids;
}

class ServerUsers : public ServerFixture
{
protected:
    // 10 and 30 main administrators, 20 an administrator who edits users,
    // clients and access-server administrators; 40 to 100 plain users: the
    // index is {10, 20, ..., 100}.
    ServerUsers() : ServerFixture("users")
    {
        for (int id = 10; id <= 100; id += 10)
            AddUser(id, id == 10 || id == 30 ? "q" : "");
        AddLogin(10, "main", "pw");
        AddLogin(20, "editor", "pw");
        AddLogin(30, "watcher", "pw");
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2001, 'editors', 0)");
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2001, 1, 1), (2001, 101, 3), "
                      "(2001, 102, 3), (2001, 103, 3)");
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2001, 20)");
    }

    void Start(const std::string& instance = std::string())
    {
        ServerSettings options;
        options.instance = instance + "[MivoOptions]\nPageSize=100\nUsersCountThreshold=200\n";
        StartServer(options);
    }
    std::unique_ptr<Child> Administrator(const std::string& login)
    {
        return DispatchClientInEnglish(PasswordSettings(), login, "pw", number);
    }
    WireReply Request(Child& client, const std::string& function, const CAlert& payload,
                      const std::string& saveTo = std::string())
    {
        return WireRequest(client, "MIVO", function, ++number, payload, saveTo);
    }
    WireReply Request(Child& client, const std::string& function, const std::string& payload)
    {
        return WireRequest(client, function, payload, ++number);
    }
    // One page of the index (or of the stored list, or of a search).
    WireReply PageRequest(Child& client, int locate, int start, int size, const std::string& more = std::string(),
                          const std::string& data = std::string())
    {
        return Request(client, "GetTable",
                       "[\"TABLENAME\" \"MIVO.USERS\"] [\"FILTER\" \"USER_REQUEST_PARAMS\"] [\"FILTERPARAMS\" "
                       "[[\"USER_FIND_BY_FILTER\" " +
                           std::to_string(locate) + " " + std::to_string(start) + " " + std::to_string(size) + " " +
                           more + "]]]" + (data.empty() ? "" : " [\"DATA\" " + data + "]"));
    }
    WireReply Command(Child& client, const std::string& table, const std::string& command, const CAlert& data)
    {
        CAlert payload;
        payload << TextPair("TABLENAME", table) << TextPair("COMMAND", command) << Pair("DATA", data);
        return Request(client, "CommandOnTable", payload);
    }
    // A user in the alert form the client sends.
    static CAlert UserRecord(const std::string& mode, const std::string& info = std::string())
    {
        Mivo::CInfoUser user;
        Mivo::SetFixedText(user.Mode, mode);
        Mivo::SetFixedText(user.Info, info);
        user.Person.OrgId = 1;
        Mivo::SetFixedText(user.Person.Name.FirstName, "New");
        Mivo::SetFixedText(user.Person.Name.LastName, "Comer");
        CAlert record;
        CToAlertDomainVisitor visitor(&record);
        user.Accept(&visitor);
        return record;
    }
    WireReply Write(Child& client, const std::string& function, const std::string& table, const CAlert& key,
                    const CAlert& row)
    {
        CAlert payload;
        payload << TextPair("TABLENAME", table);
        if (key.get_fields_count() > 0)
            payload << Pair("KEYROW", key);
        payload << Pair("NEWROW", row);
        return Request(client, function, payload);
    }
    std::string Query(const std::string& sql) { return database.Query(sql); }

    int number = 700;
};

TEST_F(ServerUsers, PagesOfTheIndex)
{
    Start();
    auto main = Administrator("main");
    ASSERT_TRUE(main);
    const struct
    {
        int locate;
        int start;
        int size;
        int wantedStart;
        Ids ids;
    } cases[] = {
        {70, 0, 4, 4, {50, 60, 70, 80}},
        {10, 5, 4, 0, {10, 20, 30, 40}},
        {1000, 0, 4, 10, {}},
        {-1, 8, 4, 8, {90, 100}},
        {-1, -3, 4, -3, {}},
        {-1, 11, 4, 11, {}},
    };
    for (const auto& c : cases)
    {
        const WireReply reply = PageRequest(*main, c.locate, c.start, c.size);
        ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
        const Page page = PageOf(reply);
        EXPECT_EQ(page.start, c.wantedStart) << c.locate << " " << c.start;
        EXPECT_EQ(page.total, 10) << c.locate << " " << c.start;
        EXPECT_EQ(page.ids, c.ids) << c.locate << " " << c.start;
    }
    const WireReply refused = PageRequest(*main, -1, 0, 0);
    EXPECT_NE(refused.Text().find("Incorrect pagesize"), std::string::npos) << refused.Text();

    // A search pages from the start given; the same search again answers
    // from what was found, while a user made meanwhile joins the index.
    Page found = PageOf(PageRequest(*main, -1, 0, 4, "\"Last7\" 0 0"));
    EXPECT_EQ(found.ids, (Ids{70}));
    AddUser(110, "");
    database.Exec("UPDATE dbo.PERSON SET PERSON_LAST_NAME = 'Last7x' WHERE PERSON_ID = 110");
    found = PageOf(PageRequest(*main, 110, 0, 4));
    EXPECT_EQ(found.total, 11);
    EXPECT_EQ(found.ids, (Ids{90, 100, 110}));
    EXPECT_EQ(PageOf(PageRequest(*main, -1, 0, 4, "\"Last7\" 0 0")).ids, (Ids{70, 110}));

    // A user disabled or made a trade role leaves the index.
    database.Exec("UPDATE dbo.USERS SET DISABLED = 'y' WHERE USER_ID = 40");
    database.Exec("UPDATE dbo.USERS SET BEHAVIOR = 1 WHERE USER_ID = 50");
    found = PageOf(PageRequest(*main, -1, 0, 20));
    EXPECT_EQ(found.ids, (Ids{10, 20, 30, 60, 70, 80, 90, 100, 110}));
}

TEST_F(ServerUsers, ASubBrokerPagesThroughHisUsersOnly)
{
    // 50 administers sub-broker 1, whose organisation holds 60 and 70.
    database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (2, 200, 'Branch')");
    database.Exec("UPDATE dbo.PERSON SET ORG_ID = 2 WHERE PERSON_ID IN (60, 70)");
    // His rights come with a role of kind 1, as the sub-brokers' role.
    database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2002, 'brokers', 1)");
    database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2002, 1, 1), (2002, 101, 3)");
    database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2002, 50)");
    AddLogin(50, "broker", "pw");
    const std::string brokers = folder.Write("subbrokers.ini", "[SubBroker_1]\nBrokerUsers=50\nOrgCodes=200\n");
    Start("[SubBrokers]\nSubBrokerFile=" + brokers + "\n");
    auto broker = Administrator("broker");
    ASSERT_TRUE(broker);
    ASSERT_EQ(Request(*broker, "GetOptions", "\"MivoOptions\"").errorFlag, 0);

    const Page page = PageOf(PageRequest(*broker, -1, 0, 100));
    EXPECT_EQ(page.total, 2);
    EXPECT_EQ(page.ids, (Ids{60, 70}));
    EXPECT_EQ(PageOf(PageRequest(*broker, -1, 0, 100, "\"Last\" 0 0")).ids, (Ids{60, 70}));

    CAlert everyone;
    everyone << 19;
    CAlert data;
    data << everyone;
    ModifyReply filtered(Data(Command(*broker, "", "REQUEST_ADDITIONAL_FILTER", data)));
    EXPECT_EQ(filtered.result, 1) << filtered.errorText << filtered.errorDetail;
    EXPECT_EQ(filtered.rest.UInt(), 2u);
    EXPECT_EQ(filtered.rest.UInt(), 60u);
    EXPECT_EQ(filtered.rest.UInt(), 70u);
    EXPECT_EQ(filtered.rest.Int(), 2);
}

TEST_F(ServerUsers, DetailsOfManyUsersComeWhole)
{
    // 16385 users: two statements of 16384 and 1 ids.
    database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_LAST_NAME) SELECT g, 1, 'L' || g FROM "
                  "generate_series(100001, 116385) AS g");
    database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) SELECT g, g, 's', 'n', 0 "
                  "FROM generate_series(100001, 116385) AS g");
    Start();
    auto main = Administrator("main");
    ASSERT_TRUE(main);
    // The ids in the list form: a count and the ids, one field.
    CAlert entry;
    entry << std::string("USER_REQ_BY_USERID");
    const unsigned count = 16385;
    entry.set_field(&count);
    for (int id = 100001; id <= 116385; ++id)
        entry.set_field(&id);
    entry.set_fields_count(entry.get_fields_count() + 1);
    CAlert params;
    params << entry;
    CAlert payload;
    payload << TextPair("TABLENAME", "MIVO.USERS") << TextPair("FILTER", "USER_REQUEST_PARAMS")
            << Pair("FILTERPARAMS", params);
    const WireReply reply = Request(*main, "GetTable", payload, folder.File("details.bin"));
    ASSERT_EQ(reply.errorFlag, 0) << Logs();
    TableReply table(reply.data);
    EXPECT_EQ(table.count, 16385);
    Fields rows(table.rowsAlert);
    EXPECT_EQ(rows.Text(), "USER_REQ_BY_USERID");
    const CAlert objects = rows.Nested();
    EXPECT_EQ(objects.get_fields_count(), 16385u);

    // A disabled user or a trade role is not shown; no id at all is an
    // error.
    database.Exec("UPDATE dbo.USERS SET DISABLED = 'y' WHERE USER_ID = 100001");
    database.Exec("UPDATE dbo.USERS SET BEHAVIOR = 1 WHERE USER_ID = 100002");
    for (int id : {100001, 100002})
    {
        const WireReply one = Request(*main, "GetTable",
                                      "[\"TABLENAME\" \"MIVO.USERS\"] [\"FILTER\" \"USER\"] [\"FILTERPARAMS\" "
                                      "[[\"USER_ID\" " +
                                          std::to_string(id) + "]]]");
        EXPECT_EQ(TableReply(one.data).count, 0) << one.Text();
    }
    const WireReply none = Request(*main, "GetTable", "[\"TABLENAME\" \"MIVO.USERS\"] [\"FILTER\" \"OTHER\"]");
    EXPECT_NE(none.Text().find("No ReqIDs are given"), std::string::npos) << none.Text();
}

TEST_F(ServerUsers, StoredFilterIsPagedAndAFailedOneIsNot)
{
    database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_LAST_NAME) SELECT g, 1, 'R' || g FROM "
                  "generate_series(1001, 1250) AS g");
    database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) SELECT g, g, 'r', 'n', 0 "
                  "FROM generate_series(1001, 1250) AS g");
    Start();
    auto editor = Administrator("editor");
    ASSERT_TRUE(editor);
    ASSERT_EQ(Request(*editor, "GetOptions", "\"MivoOptions\"").errorFlag, 0);

    CAlert receives;
    receives << 9 << static_cast<short>(1);
    CAlert data;
    data << receives;
    ModifyReply filtered(Data(Command(*editor, "", "REQUEST_ADDITIONAL_FILTER", data)));
    EXPECT_EQ(filtered.result, 1) << filtered.errorText << filtered.errorDetail;
    const unsigned count = filtered.rest.UInt();
    Ids first;
    for (unsigned i = 0; i < count; ++i)
        first.push_back(filtered.rest.UInt());
    EXPECT_EQ(first, Range(1001, 1100));
    EXPECT_EQ(filtered.rest.Int(), 250);

    Page page = PageOf(PageRequest(*editor, -1, 100, 100));
    EXPECT_EQ(page.total, 250);
    EXPECT_EQ(page.ids, Range(1101, 1200));
    // The whole index on request.
    EXPECT_EQ(PageOf(PageRequest(*editor, -1, 0, 100, "\"\" 0 0 1")).total, 260);

    // A filter that fails answers 0 and leaves no list behind.
    database.Exec("DROP FUNCTION dbo.clientcode_filter(varchar, integer)");
    CAlert code;
    code << 1 << std::string("ABC") << 0;
    CAlert failing;
    failing << code;
    ModifyReply failed(Data(Command(*editor, "", "REQUEST_ADDITIONAL_FILTER", failing)));
    EXPECT_EQ(failed.result, 0);
    EXPECT_EQ(PageOf(PageRequest(*editor, -1, 0, 100)).total, 260);
    // The same through a page request: the read error, nothing cached.
    const WireReply search = PageRequest(*editor, -1, 0, 100, "", "[[1 \"ABC\" 0]]");
    EXPECT_EQ(search.errorFlag, 1) << search.Text();
    EXPECT_NE(search.Text().find("clientcode_filter"), std::string::npos) << search.Text();
}

TEST_F(ServerUsers, ExchangeAllAddsEachMissingPairOnce)
{
    database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (2, 200, 'Branch')");
    AddUser(110, "", "y");
    database.Exec("INSERT INTO dbo.CLIENTS_OF (CLIENT, TRADER_ORG) VALUES (40, 2)");
    Start();
    auto editor = Administrator("editor");
    ASSERT_TRUE(editor);
    for (int round = 0; round < 2; ++round)
    {
        ModifyReply exchanged(Data(Command(*editor, "CLIENTS_OF", "EXCHANGE_ALL", CAlert())));
        EXPECT_EQ(exchanged.result, 1) << exchanged.errorText << exchanged.errorDetail;
        EXPECT_EQ(Query("SELECT count(*) FROM dbo.CLIENTS_OF"), "20") << round;
        EXPECT_EQ(Query("SELECT count(*) FROM dbo.CLIENTS_OF WHERE CLIENT = 110"), "0");
    }
}

TEST_F(ServerUsers, AccessServerAdministratorsAndTheMainLetter)
{
    database.Exec("UPDATE dbo.USERS SET MODE = ' ab ' WHERE USER_ID = 40");
    AddLogin(40, "fourty", "pw");
    database.Exec("INSERT INTO dbo.VENDLE_ADMIN (VENDLE_ID, ADMIN_ID, PERMS) VALUES (1, 40, 5), (2, 40, 7)");
    Start();
    auto main = Administrator("main");
    auto editor = Administrator("editor");
    ASSERT_TRUE(main && editor);
    const std::string replace = R"(["TABLENAME" "MIVO.VENDLE_ADMIN"] ["KEYROW" [["ADMIN_ID" 40]]]
        ["NEWROW" [["MODE" true] ["SERVERS" [[["VENDLE_ID" 1] ["PERMS" 6]] [["VENDLE_ID" 3] ["PERMS" 1]]]]]])";
    const std::string stored = "SELECT string_agg(VENDLE_ID || ':' || PERMS, ',' ORDER BY VENDLE_ID) FROM "
                               "dbo.VENDLE_ADMIN WHERE ADMIN_ID = 40";

    // Only a main administrator gives the letter.
    WireReply reply = Request(*editor, "ReplaceTable", replace);
    EXPECT_EQ(reply.Text(), ErrorReply("ReplaceTable", "MIVO.VENDLE_ADMIN", 2, kRefused));
    EXPECT_EQ(Query(stored), "1:5,2:7");
    EXPECT_EQ(Query("SELECT MODE FROM dbo.USERS WHERE USER_ID = 40"), " ab ");

    ModifyReply replaced(Data(Request(*main, "ReplaceTable", replace)));
    EXPECT_EQ(replaced.result, 1) << replaced.errorText << replaced.errorDetail;
    EXPECT_EQ(Query(stored), "1:6,3:1");
    EXPECT_EQ(Query("SELECT MODE FROM dbo.USERS WHERE USER_ID = 40"), "abq");

    // His next request is a main administrator's: he may drop a
    // connection (of nobody here).
    auto fourty = Administrator("fourty");
    ASSERT_TRUE(fourty);
    const std::string dropConnection = R"(["TABLENAME" "MIVO.ACTIVE_USERS"] ["KEYROW" [["USER_ID" 77]]])";
    EXPECT_EQ(ModifyReply(Data(Request(*fourty, "DeleteFromTable", dropConnection))).table, "MIVO.ACTIVE_USERS");

    // The delete takes the letter too, and only from a main administrator.
    const std::string remove = R"(["TABLENAME" "MIVO.VENDLE_ADMIN"] ["KEYROW" [["ADMIN_ID" 40]]])";
    reply = Request(*editor, "DeleteFromTable", remove);
    EXPECT_EQ(reply.Text(), ErrorReply("DeleteFromTable", "MIVO.VENDLE_ADMIN", 2, kRefused));
    EXPECT_EQ(Query(stored), "1:6,3:1");
    EXPECT_EQ(ModifyReply(Data(Request(*main, "DeleteFromTable", remove))).result, 1);
    EXPECT_EQ(Query(stored), "");
    EXPECT_EQ(Query("SELECT MODE FROM dbo.USERS WHERE USER_ID = 40"), "ab");
    reply = Request(*fourty, "DeleteFromTable", dropConnection);
    EXPECT_EQ(reply.errorFlag, 1) << reply.Text();
}

TEST_F(ServerUsers, UserWriters)
{
    AddUser(42, "s");
    database.Exec("INSERT INTO dbo.CLIENTS_OF (CLIENT, TRADER_ORG) VALUES (42, 1)");
    database.Exec("INSERT INTO dbo.USER_EXTRA_INFO (USER_ID, INFO) VALUES (42, 'x')");
    database.Exec("INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES (42, 'A')");
    database.Exec("INSERT INTO dbo.USER_LINKS (LINKED_USER_ID, MASTER_USER_ID) VALUES (42, 10), (50, 42)");
    // 43 and 44 trade roles, 43 of a role group, 44 with its conflicts.
    AddUser(43, "");
    AddUser(44, "");
    database.Exec("UPDATE dbo.USERS SET BEHAVIOR = 1 WHERE USER_ID IN (43, 44)");
    database.Exec("INSERT INTO dbo.USER_TRADEROLEGROUPS (GROUP_ID, ROLE_ID) VALUES (80, 43)");
    database.Exec("INSERT INTO dbo.USER_TRADEROLESCONFLICTS (ROLE_ID, CONFLICT_ROLE_ID) VALUES (44, 43), (43, 44)");
    database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2001, 219, 3)");
    Start();
    auto main = Administrator("main");
    auto editor = Administrator("editor");
    ASSERT_TRUE(main && editor);
    auto watcher = StartClient("vanmoor_logon_client", PasswordSettings());
    ASSERT_EQ(Connect(*watcher, "watcher", "pw"), "connect 1 ") << watcher->Transcript() << Logs();
    ASSERT_NE(Init(*watcher).find("status=1"), std::string::npos) << watcher->Transcript();

    // A new user with his letters sorted and the person made for him.
    const WireReply insert = Write(*editor, "InsertIntoTable", "MIVO.USERS", CAlert(), UserRecord("cba", "it's"));
    ASSERT_EQ(insert.errorFlag, 0) << insert.Text() << Logs();
    ModifyReply inserted(Data(insert));
    ASSERT_EQ(inserted.result, 1) << inserted.errorText << inserted.errorDetail;
    const std::string id = std::to_string(inserted.recordId);
    EXPECT_EQ(Query("SELECT MODE || ':' || INFO FROM dbo.USERS JOIN dbo.USER_EXTRA_INFO USING (USER_ID) WHERE "
                    "USER_ID = " +
                    id),
              "abc:it's");
    Fields person(inserted.rest.Nested());
    Fields personField(person.Nested());
    EXPECT_EQ(personField.Text(), "PERSON_ID");
    EXPECT_EQ(std::to_string(personField.Int()), Query("SELECT PERSON_ID FROM dbo.USERS WHERE USER_ID = " + id));
    EXPECT_EQ(watcher->WaitLine("notice MIVO.USERS 1 " + id).rfind("notice MIVO.USERS 1 " + id, 0), 0u)
        << watcher->Transcript();
    EXPECT_EQ(PageOf(PageRequest(*main, -1, 0, 100)).total, 12);

    // The main letter only from a main administrator; an update of nobody
    // writes nothing.
    WireReply reply = Write(*editor, "InsertIntoTable", "MIVO.USERS", CAlert(), UserRecord("qa"));
    EXPECT_EQ(reply.Text(), ErrorReply("InsertIntoTable", "MIVO.USERS", 2, kRefused));
    const auto keyOf = [](int user)
    {
        CAlert field;
        field << std::string("USER_ID") << user;
        CAlert row;
        row << field;
        return row;
    };
    reply = Write(*editor, "UpdateTable", "MIVO.USERS", keyOf(50), UserRecord("sq"));
    EXPECT_EQ(reply.Text(), ErrorReply("UpdateTable", "MIVO.USERS", 2, kRefused));
    ModifyReply nobody(Data(Write(*editor, "UpdateTable", "MIVO.USERS", keyOf(4242), UserRecord("s"))));
    EXPECT_EQ(nobody.result, 0);
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.USER_EXTRA_INFO WHERE USER_ID = 4242"), "0");
    // A main administrator keeps his letter.
    ModifyReply updated(Data(Write(*editor, "UpdateTable", "MIVO.USERS", keyOf(10), UserRecord("zs"))));
    EXPECT_EQ(updated.result, 1) << updated.errorText << updated.errorDetail;
    EXPECT_EQ(Query("SELECT MODE FROM dbo.USERS WHERE USER_ID = 10"), "qsz");

    // Removal takes the user's records and disables him.
    const std::string removeUser = R"(["TABLENAME" "MIVO.USERS"] ["KEYROW" [["USER_ID" 42]]])";
    const WireReply removed = Request(*editor, "DeleteFromTable", removeUser);
    EXPECT_EQ(removed.Text(), "1: text \"MIVO.USERS\"\n2: int 1\n3: text \"\"\n4: text \"\"\n5: int -1\n6: int -1\n");
    EXPECT_EQ(Query("SELECT DISABLED FROM dbo.USERS WHERE USER_ID = 42"), "y");
    EXPECT_EQ(Query("SELECT (SELECT count(*) FROM dbo.CLIENTS_OF WHERE CLIENT = 42) + (SELECT count(*) FROM "
                    "dbo.USER_EXTRA_INFO WHERE USER_ID = 42) + (SELECT count(*) FROM dbo.USER_NA_PERM WHERE USER_ID "
                    "= 42) + (SELECT count(*) FROM dbo.USER_LINKS WHERE 42 IN (LINKED_USER_ID, MASTER_USER_ID))"),
              "0");
    EXPECT_EQ(watcher->WaitLine("notice MIVO.USERS 3 42").rfind("notice MIVO.USERS 3 42", 0), 0u)
        << watcher->Transcript();
    const Page after = PageOf(PageRequest(*main, 42, 0, 100));
    EXPECT_EQ(std::count(after.ids.begin(), after.ids.end(), 42u), 0);

    // A trade role is not removed as a user.
    ModifyReply role(
        Data(Request(*editor, "DeleteFromTable", R"(["TABLENAME" "MIVO.USERS"] ["KEYROW" [["USER_ID" 43]]])")));
    EXPECT_EQ(role.result, 0);
    EXPECT_EQ(Query("SELECT DISABLED FROM dbo.USERS WHERE USER_ID = 43"), "n");

    // Trade roles go through "ROLE_PERM": one of a role group stays, one of
    // none goes with its conflict records, and a plain user is not one.
    const auto removeRole = [&](int user)
    {
        return ModifyReply(
            Data(Request(*editor, "DeleteFromTable",
                         R"(["TABLENAME" "ROLE_PERM"] ["KEYROW" [["USER_ID" )" + std::to_string(user) + "]]]")));
    };
    const ModifyReply grouped = removeRole(43);
    EXPECT_EQ(grouped.result, 0);
    EXPECT_EQ(grouped.errorText, "DELETE IMPOSSIBLE");
    EXPECT_EQ(Query("SELECT DISABLED || count(*) FROM dbo.USERS JOIN dbo.USER_TRADEROLESCONFLICTS ON USER_ID = "
                    "CONFLICT_ROLE_ID WHERE USER_ID = 43 GROUP BY DISABLED"),
              "n1");
    const ModifyReply alone = removeRole(44);
    EXPECT_EQ(alone.result, 1) << alone.errorText << alone.errorDetail;
    EXPECT_EQ(Query("SELECT DISABLED FROM dbo.USERS WHERE USER_ID = 44"), "y");
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.USER_TRADEROLESCONFLICTS WHERE 44 IN (ROLE_ID, CONFLICT_ROLE_ID)"), "0");
    EXPECT_EQ(removeRole(50).result, 0);
    EXPECT_EQ(Query("SELECT DISABLED FROM dbo.USERS WHERE USER_ID = 50"), "n");
}
} // namespace

// The search texts of the user filter reach the database as parameters: a
// text of 10 KB, quotes, backslashes, the pattern characters and a NUL find
// the users they name, or nobody, and never break the statement.
TEST_F(ServerUsers, SearchTextsOfAnyLengthAndCharacterFindWhatTheyName)
{
    database.Exec("UPDATE dbo.PERSON SET PERSON_LAST_NAME = 'O''Brien\\50%_x' WHERE PERSON_ID = 50");
    Start();
    auto editor = Administrator("editor");
    ASSERT_TRUE(editor);
    ASSERT_EQ(Request(*editor, "GetOptions", "\"MivoOptions\"").errorFlag, 0);
    auto search = [&](const std::string& text, short exact, short all)
    {
        CAlert condition;
        condition << 4 << text << exact << all;
        CAlert data;
        data << condition;
        ModifyReply reply(Data(Command(*editor, "", "REQUEST_ADDITIONAL_FILTER", data)));
        if (reply.result != 1)
            return "error: " + reply.errorText + " " + reply.errorDetail;
        const unsigned count = reply.rest.UInt();
        std::string ids;
        for (unsigned i = 0; i < count; ++i)
            ids += (ids.empty() ? "" : ",") + std::to_string(reply.rest.UInt());
        return ids;
    };
    const std::string tenKb(10240, 'x');
    const struct
    {
        std::string text;
        short exact;
        short all;
        const char* ids;
    } cases[] = {
        {"Last40", 0, 0, "40"},
        {"o'brien\\50%_", 0, 0, "50"},
        {"O'Brien\\50%_x", 1, 1, "50"},
        // The pattern characters stand for themselves.
        {"Last4_", 0, 0, ""},
        {"Last%", 0, 0, ""},
        {"\\", 0, 0, "50"},
        {tenKb, 0, 0, ""},
        {tenKb + "'" + tenKb, 0, 1, ""},
        {std::string(10240, '\'') + " Last40", 0, 0, ""},
        {std::string(5000, '\\') + std::string(5000, '%') + std::string(240, '_'), 1, 1, ""},
        {"Last40 " + std::string("\\'\"%_;--", 8), 0, 1, ""},
        {std::string("Last40\0x", 8), 0, 0, ""},
        {std::string("Last40 \0", 8) + tenKb, 0, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search(c.text, c.exact, c.all), c.ids) << c.text.substr(0, 40);
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.USERS"), "10");
}
