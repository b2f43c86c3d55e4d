// Reference data over TCP: a real hestor with the real main database module
// on a seeded database of its own, and administrators who connect through
// the client connection library. The readers of classes, markets,
// organisations, persons, firms, data sources, vendle administrators,
// calendars, class groups, links and tags, the connected users, and the
// writers of these tables and of the port's firm list. The database and the
// settings file are checked by the test itself. Every wait is bounded.
#include "ServerFixture.h"

#include "Domain/CInfoCalendar.h"
#include "Domain/CInfoFirm.h"
#include "Domain/CInfoGroupClasses.h"
#include "IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace vanmoortest;

namespace
{
// Wording expected with error code 2 when the user may not do the write. Three tests build their
// expected reply from it through ErrorReply, so a change of the server's sentence needs one edit
// here.
constexpr char kRefused[] = "sufficient permission to perform this operation";

// One request parameter {name, value}.
template <class T>
CAlert Param(const std::string& name, const T& value)
{
    // The two values become consecutive fields of one alert, so nesting the result gives the same
    // shape as ["NAME" value] in the text payloads. The field's type follows T, which is why
    // callers wrap literals in std::string and write 5000000000LL for a 64-bit value.
    CAlert param;
    param << name << value;
    return param;
}

// Starts a request payload with the table name; callers append NEWROW, KEYROW or DATA as further
// parameters. It is the built counterpart of the ["TABLENAME" ...] text that Read puts in front.
CAlert TablePayload(const std::string& table)
{
    CAlert payload;
    payload << Param("TABLENAME", table);
    return payload;
}

// A request row with one domain object in its alert form.
template <class Object>
CAlert ObjectRow(const Object& object)
{
    // Object needs a const ToAlert that takes a pointer to the alert. The fields it writes go by
    // position, without names: a firm's row has the form [0 "NEW"], unlike the [["ORG_CODE" 5]
    // ...] rows of other tables.
    CAlert row;
    object.ToAlert(&row);
    return row;
}

// The six fields of a modify reply.
struct ModifyReply
{
    // Any other reply leaves result -1 and its text form in text.
    explicit ModifyReply(const WireReply& reply) : fields(reply.data)
    {
        // Counted before the reading starts, so the number holds even when a field below cannot be
        // read.
        count = reply.data.get_fields_count();
        try
        {
            // Each call takes the next field, so the order of these six statements is the order of
            // the reply. Swapping two of them would read a value under the wrong name or end in
            // the catch.
            table = fields.Text();
            result = fields.Int();
            text = fields.Text();
            detail = fields.Text();
            second = fields.Int();
            id = fields.Int();
        }
        catch (const std::exception&)
        {
            // A later field may fail after result was already read as 0 or 1, so it is set back to
            // -1 here. Table keeps what was read up to then, and text takes the whole reply so
            // that a failed assertion can print it.
            result = -1;
            text = reply.Text();
        }
    }
    // Stays positioned behind the sixth field, so a test can go on reading what a writer appends,
    // such as the ids of new links of a group.
    Fields fields;
    // Top-level fields of the reply: six for the plain form, seven when a list of link ids
    // follows. A counted list is one field here, although it is read as a size and then its
    // elements.
    unsigned count = 0;
    std::string table;
    // 1 for a write that was done, 0 for a failure the writer reports itself, -1 for a reply of
    // another form, such as a refusal for missing rights.
    int result = -1;
    // The general message, empty after the successful organisation insert, for example "Error
    // updating in the table".
    std::string text;
    // The particular cause, for example "ORG_NAME is longer than 128 characters"; the tests print
    // it when a write fails unexpectedly.
    std::string detail;
    int second = 0;
    // Its content depends on the writer: the new key after an insert, the FirmId sent after a firm
    // is deleted, -1 after a firm is moved, and for a failed calendar insert the identifier that
    // was rolled back.
    int id = 0;
};

// A link of a class or group: calendar, priority, currency, codes, ISINs.
Mivo::Link NewLink(int calendar, short priority, const std::string& currency, std::vector<std::string> codes,
                   std::vector<std::string> isins)
{
    // Neither the link's own id nor its class or group is filled in. The request that carries the
    // link names the owner, and the tests learn the new ids from the reply or the database.
    Mivo::Link link;
    link.CalendarId = calendar;
    link.LinkPriority = priority;
    link.CurrencyCode = currency;
    // Codes that differ only in letter case end up as one: ClassesLinksAndGroups passes "A", "a"
    // and "b" and finds two stored rows, "A,b".
    for (const std::string& code : codes)
        link.SecCodes.Codes.insert(code);
    for (const std::string& isin : isins)
        link.SecIsins.Codes.insert(isin);
    return link;
}

// Fixture of the tests below: five administrators with different rights, two roles and a
// sub-broker on a running server. GoogleTest builds a new object for each test, so a test may
// change tables, roles and the port's settings file without undoing it.
class ServerReference : public ServerFixture
{
protected:
    // The rows and the sub-broker file are in place before StartServer, the last step, so the
    // server comes up on complete data. Logins are left to the tests, which often add rows of
    // their own first.
    ServerReference() : ServerFixture("reference")
    {
        // The administrators log on with passwords; the key is made because SettingsText takes one
        // for whichever provider is named.
        key = crypto_test::MakeClientKey(keys, "key", "ed25519", "");
        settings = keys.File("client.ini");
        keys.Write("client.ini", crypto_test::SettingsText("OpenSSL_Provider", pki, key));
        // The code 200 matches OrgCodes in the sub-broker file below. That match is what lets
        // "broker" see this organisation and not organisation 1.
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (2, 200, 'Branch')");
        // 501 a main administrator, 502 a sub-broker's administrator, 503
        // edits the reference tables, 504 only reads them, 505 a second main
        // administrator that watches the notices.
        const struct
        {
            // Mode "q" makes a main administrator. The others get an empty mode, so what they may
            // do rests on the roles and the sub-broker file.
            int id;
            const char* mode;
            const char* login;
        } admins[] = {
            {501, "q", "main"}, {502, "", "broker"}, {503, "", "editor"}, {504, "", "reader"}, {505, "q", "watcher"}};
        // The five share the password "pw", which LoggedOn relies on.
        for (const auto& admin : admins)
        {
            AddUser(admin.id, admin.mode);
            AddLogin(admin.id, admin.login, "pw");
        }
        // Roles 2001 and 2002 differ in nothing but the values given next, so a test that compares
        // "editor" with "reader" shows the effect of the value alone.
        database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2001, 'editors', 0), "
                      "(2002, 'readers', 0)");
        // Both roles get the same permission numbers. The value 3 lets the editors write, while 1
        // leaves the readers refused in WritersWithoutTheirRightWriteNothing.
        for (int perm : {1, 128, 129, 130, 133, 134, 220, 221})
            database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2001, " + std::to_string(perm) +
                          ", 3), (2002, " + std::to_string(perm) + ", 1)");
        // Rights come from roles for main administrators too.
        database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2001, 501), (2001, 503), (2002, 504)");
        // The sub-brokers may edit the connection limits and the news.
        database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (1001, 1, 1), (1001, 130, 3), "
                      "(1001, 133, 3), (1001, 134, 3)");
        // Class -1 stands for every class, so classes that a test creates later are covered
        // without a grant of their own.
        database.Exec("INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (2001, -1), (2002, -1), "
                      "(1001, -1)");
        // Ties user 502 to organisation code 200 and so makes "broker" a sub-broker's
        // administrator. Write returns the path that goes into the port's settings below.
        const std::string brokers = folder.Write("subbrokers.ini", "[SubBroker_1]\nBrokerUsers=502\nOrgCodes=200\n");
        ServerSettings options;
        // The firm list stays the last section, so that a test can replace it.
        options.instance = "[SubBrokers]\nSubBrokerFile=" + brokers + "\n[MivoOptions]\nFirmID= F1 , f1,, F2\n";
        // Nothing in the constructor may follow that the server should find at its start.
        StartServer(options);
    }

    std::unique_ptr<Child> LoggedOn(const std::string& login)
    {
        // The client is switched to English first, because the tests compare message texts
        // literally. Callers assert the pointer before using it, since a failed log-on gives null.
        return DispatchClientInEnglish(settings, login, "pw", number);
    }

    WireReply Request(Child& client, const std::string& function, const std::string& payload)
    {
        // The number is raised before it is used, and the counter belongs to the fixture, so
        // requests sent through different clients of one test differ in number too.
        return WireRequest(client, function, payload, ++number);
    }
    // Takes a payload built field by field, for rows that come from ToAlert or need exact field
    // types; the overload above takes the text form.
    WireReply Request(Child& client, const std::string& function, const CAlert& payload)
    {
        return WireRequest(client, function, payload, ++number);
    }
    // Parameters in more follow the table name, as in ["FILTER" "CALENDAR_ID"] ["FILTERPARAMS"
    // [1]]. They are passed on as written, so quoting inside them is the caller's task.
    WireReply Read(Child& client, const std::string& table, const std::string& more = std::string())
    {
        return Request(client, "GetTable", "[\"TABLENAME\" " + alerttext::Quote(table) + "] " + more);
    }
    std::string Query(const std::string& sql) { return database.Query(sql); }

    // The port's settings file with its firm section replaced by section.
    std::string InstanceFile() const { return program.File("instance.ini"); }
    // Works while the server is running: the firm reader and writers take the list from the file
    // at each request, so the next request sees the new section.
    void SetFirmSection(const std::string& section)
    {
        // The whole file is taken into memory before Write replaces it.
        std::ifstream in(InstanceFile());
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        // Everything from the section's header to the end is dropped, which is why the constructor
        // puts this section last. If the header is absent, find gives npos, substr keeps the
        // entire text and the new section is simply appended.
        content = content.substr(0, content.find("[MivoOptions]"));
        program.Write("instance.ini", content + section);
    }
    std::string FirmValue() const
    {
        return Library::Ini::CIniFile(InstanceFile()).GetValue("MivoOptions", "FirmID", "<none>");
    }
    std::string InstanceText() const
    {
        // Gives the text as it stands, for checks that nothing was rewritten. FirmValue could not
        // show a changed blank or an extra section.
        std::ifstream in(InstanceFile());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    crypto_test::ClientKey key;
    // Path of the client settings file that LoggedOn hands to each client.
    std::string settings;
    // The last request number used by this fixture; Request raises it before sending.
    int number = 900;
};

// The file changes between requests of one connected client, so a server that kept the list from
// its start would fail from the second case on.
TEST_F(ServerReference, FirmsComeFromTheSettingsFile)
{
    auto main = LoggedOn("main");
    ASSERT_TRUE(main);
    // The first case covers the clean-up of the list. From " F1 , f1,, F2" the blanks are trimmed,
    // "f1" is dropped as a repeat of "F1", the empty entry is skipped, and the rest is numbered 1
    // and 2. Of two FirmID lines the first counts, and a missing key or section gives no rows.
    const struct
    {
        const char* section;
        const char* rows;
    } cases[] = {
        {"[MivoOptions]\nFirmID= F1 , f1,, F2\n",
         "1: alert [2]\n  1: int 1\n  2: text \"F1\"\n2: alert [2]\n  1: int 2\n  2: text \"F2\"\n"},
        // The key is compared with its letter case.
        {"[MivoOptions]\nfirmid=F1\n", ""},
        {"[MivoOptions]\nFirmID=A\nFirmID=B\n", "1: alert [2]\n  1: int 1\n  2: text \"A\"\n"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        SetFirmSection(c.section);
        const WireReply reply = Read(*main, "FIRMS");
        ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
        const TableReply table(reply.data);
        // Compared as a whole, since the file's order is also the order of the rows; the tests on
        // database tables search for a part instead.
        EXPECT_EQ(table.rows, c.rows) << c.section;
    }
}

// Seeds rows with nulls, blanks and large numbers, then checks how each reader turns them into
// fields. The rows are inserted before the log-on and not changed afterwards.
TEST_F(ServerReference, ReferenceReadersAnswerTheirRows)
{
    // A firm of blanks must be read as an empty text, and ' MC0 ' as "MC0".
    database.Exec("INSERT INTO dbo.MARKET (MARKET_ID, MARKET_NAME, DEF_FIRM_ID) VALUES (7, 'Main', '  '), "
                  "(8, 'Spot', ' MC0 ')");
    // 5000000000 does not fit into 32 bits, so it shows that BEHAVIOR travels as a 64-bit field. A
    // null there is read as 0, and a null DISABLED as "n".
    database.Exec("INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE, DISABLED, BEHAVIOR) "
                  "VALUES (10, 'TQBR', NULL, 5000000000), (11, 'SPBX', 'y', NULL)");
    // Class 11 gets a market and class 10 gets none, so the reader has to keep classes without a
    // match and give them market -1 with an empty name.
    database.Exec("INSERT INTO dbo.MARKET_SECURITY_CLASS (MARKET_ID, SECURITY_CLASS_ID) VALUES (8, 11)");
    // The same permission module in two languages: each request must give one of the two rows.
    database.Exec("INSERT INTO dbo.PLUGIN_PERMS_INFO (module_id, module_type, perm_id, \"desc\", locale_id) VALUES "
                  "(1, 2, 3, 'zero', 0), (1, 2, 4, 'english', 1033)");
    // The null login must come out as an empty text. The password is set so that its absence in
    // the editor's answer means something.
    database.Exec("INSERT INTO dbo.BASE_LINK (BASE_ID, ENABLED, LOGIN, PASSWORD) VALUES (3, 1, NULL, 'secret')");
    auto main = LoggedOn("main");
    auto editor = LoggedOn("editor");
    ASSERT_TRUE(main && editor);
    // A class without a market and without DISABLED.
    const std::string classRow10 = "alert [13]\n  1: int 10\n  2: text \"TQBR\"\n  3: text \"\"\n  4: text \"\"\n  5: "
                                   "int -1\n  6: text \"\"\n  7: int 0\n  8: text \"n\"\n  9: text \"\"\n  10: int "
                                   "0\n  11: int 0\n  12: i64 5000000000\n  13: i64 0\n";
    // Some tables are read twice, once for each row looked for; count is the size of the whole
    // answer both times.
    const struct
    {
        Child* client;
        const char* table;
        const char* more;
        // The text form of the rows, or a part that must be in it.
        std::string rows;
        int count;
    } cases[] = {
        {main.get(), "MARKETS", "", "  1: int 7\n  2: text \"Main\"\n  3: text \"\"\n", 2},
        {main.get(), "MARKETS", "", "  2: text \"Spot\"\n  3: text \"MC0\"\n", 2},
        {main.get(), "SECCLASSES", "", classRow10, 2},
        {main.get(), "SECCLASSES", "", "  5: int 8\n  6: text \"Spot\"\n  7: int 0\n  8: text \"y\"\n", 2},
        // Only the rows of the language given, locale 0 without one.
        {main.get(), "PLUGIN_PERMS", "", "  4: text \"zero\"\n", 1},
        {main.get(), "PLUGIN_PERMS", "[\"FILTER\" \"LANG_ID\"] [\"FILTERPARAMS\" [[\"LANG_ID\" 1033]]]",
         "  4: text \"english\"\n", 1},
        // The password goes to main administrators only.
        {main.get(), "BASE_LINK", "", "  8: text \"\"\n  9: text \"secret\"\n", 1},
        {editor.get(), "BASE_LINK", "", "  8: text \"\"\n  9: text \"\"\n  10: int 0\n", 1},
        // A class without links: four empty lists, no row.
        {main.get(), "CLASSES_LINKS", "[\"FILTER\" \"SECURITY_CLASS_ID\"] [\"FILTERPARAMS\" [10]]",
         "1: int 0\n2: int 0\n3: int 0\n4: int 0\n", 0},
    };
    for (const auto& c : cases)
    {
        const WireReply reply = Read(*c.client, c.table, c.more);
        ASSERT_EQ(reply.errorFlag, 0) << c.table << "\n" << reply.Text();
        const TableReply table(reply.data);
        // A search for a part, because the order of the rows is not fixed by the test; the count
        // below catches rows too many or too few.
        EXPECT_NE(table.rows.find(c.rows), std::string::npos) << c.table << "\n" << table.rows;
        EXPECT_EQ(table.count, c.count) << c.table;
    }
    const TableReply links(
        Read(*main, "CLASSES_LINKS", "[\"FILTER\" \"SECURITY_CLASS_ID\"] [\"FILTERPARAMS\" [10]]").data);
    // The four list sizes are fields of the answer even when each is 0, so an answer without links
    // has four fields and still counts no rows.
    EXPECT_EQ(links.rowsAlert.get_fields_count(), 4u);

    // A question the links reader does not know gets the read error.
    const WireReply unknown =
        Read(*main, "CLASSES_LINKS", "[\"FILTER\" \"security_class_id\"] [\"FILTERPARAMS\" [10]]");
    // The filter's name is compared with its letter case: "security_class_id" is not the known
    // "SECURITY_CLASS_ID". The error carries the function, the table and then the code 4.
    EXPECT_EQ(unknown.errorFlag, 1);
    Fields error(unknown.data);
    EXPECT_EQ(error.Text(), "GetTable");
    EXPECT_EQ(error.Text(), "CLASSES_LINKS");
    EXPECT_EQ(error.Int(), 4) << unknown.Text();
}

// The first part asks whether a person with a given name already exists in an organisation; the
// second compares what a sub-broker's and a main administrator see of the organisations.
TEST_F(ServerReference, PersonsUniquenessAndOrganisationsOfASubBroker)
{
    database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, "
                  "PERSON_LAST_NAME) VALUES (610, 1, 'Ann', '', 'O''Hara'), (611, 2, 'Bob', '', 'Low')");
    // Ann's user is enabled and Bob's is disabled, which decides whether their names count as
    // taken.
    database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED) VALUES (610, 610, '', 'n'), "
                  "(611, 611, '', 'y')");
    auto main = LoggedOn("main");
    auto broker = LoggedOn("broker");
    ASSERT_TRUE(main && broker);
    // Taken before the questions, so that the count afterwards shows that the name with SQL text
    // in it was treated as data.
    const std::string persons = Query("SELECT count(*) FROM dbo.PERSON");
    // The parameters are first, middle and last name and the organisation. Ann O'Hara in
    // organisation 1 belongs to an enabled user, so her name is not unique there; the other three
    // find no such person.
    const struct
    {
        const char* params;
        bool unique;
    } cases[] = {
        {"\"Ann\" \"\" \"O'Hara\" 1", false},
        // Another organisation, and a disabled user's person.
        {"\"Ann\" \"\" \"O'Hara\" 2", true},
        {"\"Bob\" \"\" \"Low\" 2", true},
        {"\"Ann'); DROP TABLE dbo.PERSON; --\" \"\" \"O'Hara\" 1", true},
    };
    for (const auto& c : cases)
    {
        const WireReply reply = Read(
            *main, "PERSONS", std::string("[\"FILTER\" \"CheckUniqueness\"] [\"FILTERPARAMS\" [") + c.params + "]]");
        ASSERT_EQ(reply.errorFlag, 0) << reply.Text();
        EXPECT_EQ(reply.Text(), std::string("1: short ") + (c.unique ? "1" : "0") + "\n") << c.params;
    }
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.PERSON"), persons);

    // The sub-broker's administrator sees the organisations of his codes.
    const TableReply mine(Read(*broker, "MIVO.ORGANIZATIONS").data);
    // Organisation 2 has the code 200 of the sub-broker file. The main administrator gets 2 rows
    // below, so the difference comes from the user and not from the table.
    EXPECT_EQ(mine.count, 1);
    EXPECT_NE(mine.rows.find("text \"Branch\""), std::string::npos) << mine.rows;
    EXPECT_EQ(TableReply(Read(*main, "MIVO.ORGANIZATIONS").data).count, 2);
}

// Two readings of one table: without a filter it lists the connections, with GET_ROLE_USERS the
// users who hold administrative rights, connected or not.
TEST_F(ServerReference, ConnectedUsersAndRoleUsers)
{
    // User 503 now qualifies twice, through role 2001 and through this row, and must still be
    // listed once.
    database.Exec("INSERT INTO dbo.VENDLE_ADMIN (VENDLE_ID, ADMIN_ID, PERMS) VALUES (0, 503, 1)");
    auto main = LoggedOn("main");
    auto reader = LoggedOn("reader");
    ASSERT_TRUE(main && reader);
    const TableReply users(Read(*main, "MIVO.ACTIVE_USERS").data);
    EXPECT_EQ(users.count, 2) << users.rows;
    // Collected in a map because the order of the connections is not fixed. The flag is true for
    // the connection that asks, here 501.
    std::map<int, bool> own;
    Fields rows(users.rowsAlert);
    while (!rows.AtEnd())
    {
        Fields user(rows.Nested());
        const int id = user.Int();
        // The second field is read to reach the flag behind it; its value is not checked.
        user.Int();
        own[id] = user.Bool();
        EXPECT_EQ(user.Text(), "127.0.0.1");
    }
    EXPECT_EQ(own, (std::map<int, bool>{{501, true}, {504, false}}));

    // Main administrators, role members and vendle administrators once each.
    const TableReply roleUsers(Read(*main, "MIVO.ACTIVE_USERS", "[\"FILTER\" \"GET_ROLE_USERS\"]").data);
    Fields list(roleUsers.rowsAlert);
    // The list begins with its size, which sets the length of the vector before the loop fills it.
    // A missing or extra id therefore changes the vector and fails the comparison.
    std::vector<int> ids(list.UInt());
    for (int& id : ids)
        id = list.Int();
    EXPECT_EQ(ids, (std::vector<int>{501, 502, 503, 504, 505})) << roleUsers.rows;
}

TEST_F(ServerReference, VendleAdministratorsLeaveDisabledUsersOut)
{
    // Three kinds of user: 520 an enabled main administrator, 521 a disabled one, and 522 with a
    // capital "Q", which does not count as "q".
    AddUser(520, "q");
    AddUser(521, "q", "y");
    AddUser(522, "Q");
    auto main = LoggedOn("main");
    ASSERT_TRUE(main);
    // Reads the table anew and shortens each row to the fields 1, 6, 10, 12 and 13, joined by
    // colons. A row "0:520:1:3:q" thus starts with the vendle and the administrator, and ends with
    // the permissions and whether the user holds q.
    const auto admins = [&]()
    {
        const TableReply table(Read(*main, "MIVO.VENDLE_ADMIN").data);
        std::vector<std::string> seen;
        Fields rows(table.rowsAlert);
        while (!rows.AtEnd())
        {
            Fields row(rows.Nested());
            std::string text = std::to_string(row.Int());
            // Fields 2 to 5 are three texts and a number. They must be read with their own types,
            // since the reader moves on field by field; the casts drop the values.
            for (int i = 0; i < 4; ++i)
                i < 3 ? (void)row.Text() : (void)row.Int();
            text += ":" + std::to_string(row.Int());
            for (int i = 0; i < 3; ++i)
                row.Text();
            text += ":" + std::to_string(row.Int());
            row.Text();
            text += ":" + std::to_string(row.Int());
            text += row.Bool() ? ":q" : ":-";
            seen.push_back(text);
        }
        // Neither statement orders its rows.
        std::sort(seen.begin(), seen.end());
        return seen;
    };
    // Nobody assigned: every enabled holder of q, field 10 the org code.
    EXPECT_EQ(admins(), (std::vector<std::string>{"-1:501:100:0:q", "-1:505:100:0:q", "-1:520:100:0:q"}));
    // Assigns one user of each kind: 520 enabled, 521 disabled, and 522 without q.
    database.Exec("INSERT INTO dbo.VENDLE_ADMIN (VENDLE_ID, ADMIN_ID, PERMS) VALUES (0, 520, 3), (501, 522, 1), "
                  "(0, 521, 1)");
    // Main administrators without an assignment stay listed under vendle -1, while 520 moves to
    // its own row with permissions 3. User 522 appears through the assignment, marked "-", and 521
    // stays out although it has one.
    EXPECT_EQ(admins(), (std::vector<std::string>{"-1:501:100:0:q", "-1:505:100:0:q", "0:520:1:3:q", "501:522:1:1:-"}));
}

// Reads nested structures back through the domain classes where possible, so the check also covers
// that FromAlert understands what the server sends.
TEST_F(ServerReference, CalendarsGroupsAndTagsAreRead)
{
    database.Exec("INSERT INTO dbo.CALENDARS (CalendarId, CalendarName) VALUES (1, 'Moscow')");
    // The types 0 and 2 must be read as false and true: a value other than 0 counts as set, not
    // just 1.
    database.Exec("INSERT INTO dbo.CALENDAR_DATES (CalendarId, Date, DateType) VALUES (1, '2024-01-01', 0), "
                  "(1, '2024-01-06', 2)");
    database.Exec("INSERT INTO dbo.CALENDAR_GROUP_CLASSES (GroupClassesId, GroupClassesName) VALUES (4, 'Bonds')");
    database.Exec("INSERT INTO dbo.CALENDAR_GROUP_CLASSES_MEMBERS (GroupClassesId, ClassId) VALUES (4, 12), (4, 3)");
    // Link 30 belongs to the group alone, 31 to a class alone, and 32 names both. The group's
    // answer must hold link 30 and leave 32 out.
    database.Exec("INSERT INTO dbo.CALENDAR_LINKS (LinkId, LinkPriority, CalendarId, CurrencyCode, ClassId, "
                  "GroupClassesId) VALUES (30, 5, 1, 'RUB', NULL, 4), (31, 1, 1, NULL, 3, NULL), "
                  "(32, 1, 1, NULL, 3, 4)");
    // Type 0 is a security code and type 1 an ISIN. "SBER" and "sber" must become one code, so the
    // link ends with one entry in each set.
    database.Exec("INSERT INTO dbo.CALENDAR_SECURITIES (LinkId, SecurityCode, SecurityType) VALUES "
                  "(30, 'SBER', 0), (30, 'sber', 0), (30, 'RU000A', 1)");
    // Tag 6 has no listed values. The value types are sent as their character codes, so 'E'
    // appears below as byte 69 and 'N' as byte 78.
    database.Exec("INSERT INTO dbo.SECURITY_TAGS (TAG_ID, TAG_NAME_RU, TAG_NAME_EN, VALUE_TYPE) VALUES "
                  "(5, 'r5', 'e5', 'E'), (6, 'r6', 'e6', 'N'), (7, 'r7', 'e7', 'E')");
    database.Exec("INSERT INTO dbo.SECURITY_TAGS_ENUMS (TAG_ID, ENUM_INDEX, ENUM_VALUE_RU, ENUM_VALUE_EN) VALUES "
                  "(5, 1, 'a', 'A'), (5, 2, 'b', 'B'), (7, 0, 'x', 'X')");
    auto main = LoggedOn("main");
    ASSERT_TRUE(main);

    Fields calendars(TableReply(Read(*main, "CALENDARS").data).rowsAlert);
    Mivo::CInfoCalendar calendar;
    // FromAlert takes a pointer, so the nested alert is kept in a named variable, which is used
    // again for the group below.
    CAlert row = calendars.Nested();
    calendar.FromAlert(&row);
    EXPECT_EQ(calendar.CalendarId, 1);
    EXPECT_EQ(calendar.CalendarName, "Moscow");
    // Dates travel as year, month and day in one number: '2024-01-06' is 20240106.
    EXPECT_EQ(calendar.Dates, (Mivo::DateList{{20240101, false}, {20240106, true}}));

    const TableReply groups(Read(*main, "GROUP_CLASSES").data);
    ASSERT_EQ(groups.count, 1);
    Fields groupRows(groups.rowsAlert);
    Mivo::CInfoGroupClasses group;
    row = groupRows.Nested();
    group.FromAlert(&row);
    EXPECT_EQ(group.Members, (std::set<int>{3, 12}));
    ASSERT_EQ(group.GroupLinks.Saved.size(), 1u);
    const Mivo::Link& link = group.GroupLinks.Saved[0];
    EXPECT_EQ(link.LinkId, 30);
    EXPECT_TRUE(link.ClassId.IsNull());
    EXPECT_EQ(link.GroupClassesId.GetValue(), 4);
    EXPECT_EQ(link.LinkPriority, 5);
    EXPECT_EQ(link.SecCodes.Codes.size(), 1u);
    EXPECT_EQ(link.SecIsins.Codes.size(), 1u);

    // Is calendar 1 bound to a single class?
    const WireReply bound = Read(*main, "CLASSES_LINKS", "[\"FILTER\" \"CALENDAR_ID\"] [\"FILTERPARAMS\" [1]]");
    // Link 31 ties calendar 1 to class 3, so the answer is 1. Calendar 2 does not exist, and the
    // next question gets 0 rather than an error.
    EXPECT_EQ(TableReply(bound.data).rows, "1: short 1\n") << bound.Text();
    const WireReply unbound = Read(*main, "CLASSES_LINKS", "[\"FILTER\" \"CALENDAR_ID\"] [\"FILTERPARAMS\" [2]]");
    EXPECT_EQ(TableReply(unbound.data).rows, "1: short 0\n");

    const TableReply tags(Read(*main, "SECURITY_TAGS").data);
    EXPECT_EQ(tags.count, 3);
    // Values in the order of the joined rows; a tag without values has none.
    EXPECT_EQ(tags.rows,
              "1: alert [10]\n  1: int 5\n  2: text \"r5\"\n  3: text \"e5\"\n  4: byte 69\n  5: int 1\n  "
              "6: text \"a\"\n  7: text \"A\"\n  8: int 2\n  9: text \"b\"\n  10: text \"B\"\n2: alert [4]\n  "
              "1: int 6\n  2: text \"r6\"\n  3: text \"e6\"\n  4: byte 78\n3: alert [7]\n  1: int 7\n  2: "
              "text \"r7\"\n  3: text \"e7\"\n  4: byte 69\n  5: int 0\n  6: text \"x\"\n  7: text \"X\"\n");
}

// Follows one organisation through insert, update, a refused update and delete. After each
// successful step the watcher must have heard of it, and after each step the stored row is read
// directly.
TEST_F(ServerReference, OrganisationWritersNotifyAndStoreTextsAsGiven)
{
    // The seeded organisations took their ids by hand.
    database.Exec("SELECT setval(pg_get_serial_sequence('dbo.organization', 'org_id'), 100)");
    auto main = LoggedOn("main");
    ASSERT_TRUE(main);
    // The watcher runs the log-on client, which writes incoming notices as lines. It is connected
    // before the first write, or the notice for the insert could be missed.
    auto watcher = StartClient("vanmoor_logon_client", PasswordSettings());
    ASSERT_EQ(Connect(*watcher, "watcher", "pw"), "connect 1 ") << watcher->Transcript() << Logs();
    ASSERT_NE(Init(*watcher).find("status=1"), std::string::npos) << watcher->Transcript();

    // No ORG_ID is sent: the database assigns it, and the reply gives it back for the steps below.
    // The apostrophe in "O'Brien" must reach the column unchanged.
    const ModifyReply inserted(
        Request(*main, "InsertIntoTable",
                R"(["TABLENAME" "MIVO.ORGANIZATIONS"] ["NEWROW" [["ORG_CODE" 5] ["ORG_NAME" "O'Brien"]]])"));
    EXPECT_EQ(inserted.table, "MIVO.ORGANIZATIONS");
    EXPECT_EQ(inserted.result, 1) << inserted.detail;
    EXPECT_EQ(inserted.text, "");
    EXPECT_EQ(inserted.second, -1);
    const std::string id = std::to_string(inserted.id);
    EXPECT_EQ(Query("SELECT ORG_CODE || ':' || ORG_NAME FROM dbo.ORGANIZATION WHERE ORG_ID = " + id), "5:O'Brien");
    // The number after the table name tells the change: 1 for an insert, 2 for an update and 3 for
    // a delete. The id of the organisation follows.
    EXPECT_EQ(watcher->WaitLine("notice MIVO.ORGANIZATIONS 1 "), "notice MIVO.ORGANIZATIONS 1 " + id + " -")
        << watcher->Transcript();

    // Without ORG_CODE the code becomes -1; a text too long for its column
    // is refused and changes nothing.
    ModifyReply updated(Request(*main, "UpdateTable",
                                "[\"TABLENAME\" \"MIVO.ORGANIZATIONS\"] [\"KEYROW\" [[\"ORG_ID\" " + id +
                                    "]]] [\"NEWROW\" [[\"ORG_NAME\" \"O'Neil\"]]]"));
    EXPECT_EQ(updated.result, 1) << updated.detail;
    EXPECT_EQ(Query("SELECT ORG_CODE || ':' || ORG_NAME FROM dbo.ORGANIZATION WHERE ORG_ID = " + id), "-1:O'Neil");
    EXPECT_EQ(watcher->WaitLine("notice MIVO.ORGANIZATIONS 2 "), "notice MIVO.ORGANIZATIONS 2 " + id + " -");
    // 129 characters is one more than the column holds. The reply is a modify reply with result 0,
    // not an error reply, and the name from the update before must still be stored.
    updated = ModifyReply(Request(*main, "UpdateTable",
                                  "[\"TABLENAME\" \"MIVO.ORGANIZATIONS\"] [\"KEYROW\" [[\"ORG_ID\" " + id +
                                      "]]] [\"NEWROW\" [[\"ORG_NAME\" \"" + std::string(129, 'n') + "\"]]]"));
    EXPECT_EQ(updated.result, 0);
    EXPECT_EQ(updated.text, "Error updating in the table");
    EXPECT_EQ(updated.detail, "ORG_NAME is longer than 128 characters");
    EXPECT_EQ(Query("SELECT ORG_NAME FROM dbo.ORGANIZATION WHERE ORG_ID = " + id), "O'Neil");

    const ModifyReply removed(Request(*main, "DeleteFromTable",
                                      "[\"TABLENAME\" \"MIVO.ORGANIZATIONS\"] [\"KEYROW\" [[\"ORG_ID\" " + id + "]]]"));
    EXPECT_EQ(removed.result, 1);
    EXPECT_EQ(watcher->WaitLine("notice MIVO.ORGANIZATIONS 3 "), "notice MIVO.ORGANIZATIONS 3 " + id + " -");
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.ORGANIZATION WHERE ORG_ID = " + id), "0");
}

// Covers how the writers of three tables deal with long texts, left-out fields, rights and
// dependent rows.
TEST_F(ServerReference, PersonBaseLinkAndMarketWriters)
{
    auto main = LoggedOn("main");
    auto editor = LoggedOn("editor");
    ASSERT_TRUE(main && editor);
    // Longer than the column: a person's name is cut to 128 characters, where an organisation's
    // name of 129 is refused.
    const std::string longName(200, 'x');
    ModifyReply reply(Request(*editor, "InsertIntoTable",
                              "[\"TABLENAME\" \"PERSONS\"] [\"NEWROW\" [[\"ORG_ID\" 1] [\"PERSON_FIRST_NAME\" \"" +
                                  longName + "\"] [\"PERSON_LAST_NAME\" \"D'Arcy\"]]]"));
    ASSERT_EQ(reply.result, 1) << reply.detail;
    const std::string person = std::to_string(reply.id);
    EXPECT_EQ(Query("SELECT length(PERSON_FIRST_NAME) || ':' || PERSON_LAST_NAME FROM dbo.PERSON WHERE PERSON_ID = " +
                    person),
              "128:D'Arcy");
    // Organisation 0 keeps the person's organisation.
    reply = ModifyReply(Request(*editor, "UpdateTable",
                                "[\"TABLENAME\" \"PERSONS\"] [\"KEYROW\" [[\"PERSON_ID\" " + person +
                                    "]]] [\"NEWROW\" [[\"PERSON_LAST_NAME\" \"O'Hara\"]]]"));
    EXPECT_EQ(reply.result, 1) << reply.detail;
    EXPECT_EQ(Query("SELECT ORG_ID || ':' || PERSON_LAST_NAME FROM dbo.PERSON WHERE PERSON_ID = " + person),
              "1:O'Hara");
    reply = ModifyReply(
        Request(*main, "DeleteFromTable", "[\"TABLENAME\" \"PERSONS\"] [\"KEYROW\" [[\"PERSON_ID\" " + person + "]]]"));
    EXPECT_EQ(reply.result, 1);
    // Deleting a person marks the row as disabled and keeps it, so the check reads the column
    // instead of counting rows.
    EXPECT_EQ(Query("SELECT DISABLED FROM dbo.PERSON WHERE PERSON_ID = " + person), "y");

    // Anyone may create a data source; only main administrators change it,
    // and an empty password keeps the stored one.
    reply = ModifyReply(Request(*editor, "InsertIntoTable",
                                "[\"TABLENAME\" \"BASE_LINK\"] [\"NEWROW\" [[\"ENABLED\" 1] [\"LOGIN\" \"l\"] "
                                "[\"PASSWORD\" \"pw1\"] [\"PARAM3\" \"p3\"] [\"FILE_PATH\" \"" +
                                    std::string(300, 'f') + "\"]]]"));
    ASSERT_EQ(reply.result, 1) << reply.detail;
    const std::string base = std::to_string(reply.id);
    // The path of 300 characters was cut to 255 on the way into the table.
    EXPECT_EQ(Query("SELECT length(FILE_PATH) || ':' || PASSWORD FROM dbo.BASE_LINK WHERE BASE_ID = " + base),
              "255:pw1");
    // PASSWORD and PARAM3 are left out on purpose. The same text is sent by the editor and by the
    // main administrator, so the different outcome is due to the user alone.
    const std::string update = "[\"TABLENAME\" \"BASE_LINK\"] [\"KEYROW\" [[\"BASE_ID\" " + base +
                               "]]] [\"NEWROW\" [[\"ENABLED\" 0] [\"LOGIN\" \"it's\"]]]";
    const WireReply refused = Request(*editor, "UpdateTable", update);
    EXPECT_EQ(refused.Text(), ErrorReply("UpdateTable", "BASE_LINK", 2, kRefused));
    reply = ModifyReply(Request(*main, "UpdateTable", update));
    EXPECT_EQ(reply.result, 1) << reply.detail;
    // A left-out password keeps "pw1", but a left-out PARAM3 is cleared. The expected text ends
    // with a colon because the column now holds an empty text; a null would show as "null".
    EXPECT_EQ(Query("SELECT ENABLED || ':' || LOGIN || ':' || PASSWORD || ':' || coalesce(PARAM3, 'null') FROM "
                    "dbo.BASE_LINK WHERE BASE_ID = " +
                    base),
              "0:it's:pw1:");

    // A market goes with its classes' links to it and its users' rights.
    reply =
        ModifyReply(Request(*main, "InsertIntoTable",
                            R"(["TABLENAME" "MARKETS"] ["NEWROW" [["MARKET_NAME" "Bob's"] ["DEF_FIRM_ID" "MC0"]]])"));
    ASSERT_EQ(reply.result, 1) << reply.detail;
    const std::string market = std::to_string(reply.id);
    database.Exec("INSERT INTO dbo.SECURITY_CLASS (SECURITY_CLASS_ID, SECURITY_CLASS_CODE) VALUES (40, 'C40')");
    database.Exec("INSERT INTO dbo.MARKET_SECURITY_CLASS (MARKET_ID, SECURITY_CLASS_ID) VALUES (" + market + ", 40)");
    database.Exec("INSERT INTO dbo.USER_MARKET_PERM (USER_ID, MARKET_ID) VALUES (504, " + market + ")");
    reply = ModifyReply(
        Request(*main, "DeleteFromTable", "[\"TABLENAME\" \"MARKETS\"] [\"KEYROW\" [[\"MARKET_ID\" " + market + "]]]"));
    EXPECT_EQ(reply.result, 1) << reply.detail;
    // The market, its link to class 40 and the right of user 504 are gone, while the class itself
    // remains: 0:0:0:1.
    EXPECT_EQ(Query("SELECT (SELECT count(*) FROM dbo.MARKET) || ':' || (SELECT count(*) FROM "
                    "dbo.MARKET_SECURITY_CLASS) || ':' || (SELECT count(*) FROM dbo.USER_MARKET_PERM) || ':' || "
                    "(SELECT count(*) FROM dbo.SECURITY_CLASS)"),
              "0:0:0:1");
}

// Two independent parts: the news agencies, whose removal must take the users' rights along or
// change nothing, and the two tables of connection limits, which share one sequence of checks.
TEST_F(ServerReference, NewsAgenciesAndConnectionLimits)
{
    database.Exec("INSERT INTO dbo.NEWS_AGENCY (NEWS_AGENCY_CODE, NEWS_AGENCY_NAME) VALUES ('AP', 'Press')");
    database.Exec("INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES (504, 'AP')");
    auto broker = LoggedOn("broker");
    auto main = LoggedOn("main");
    ASSERT_TRUE(broker && main);
    // The same user may change the connection limits further down, so this refusal concerns the
    // news table and not writing as such.
    const WireReply refused =
        Request(*broker, "InsertIntoTable", R"(["TABLENAME" "NEWS"] ["NEWROW" [["NEWS_AGENCY_CODE" "X"]]])");
    EXPECT_EQ(refused.errorFlag, 1);
    EXPECT_EQ(refused.Text(), ErrorReply("InsertIntoTable", "NEWS", 2, kRefused));

    // When the users' rights cannot be removed the agency stays.
    database.Exec("CREATE FUNCTION dbo.keep_rights() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                  "RAISE EXCEPTION 'rights kept'; END; $$");
    database.Exec("CREATE TRIGGER keep_rights BEFORE DELETE ON dbo.USER_NA_PERM FOR EACH ROW EXECUTE FUNCTION "
                  "dbo.keep_rights()");
    // Sent twice unchanged: first while the trigger blocks the removal of the rights, then after
    // the trigger is dropped.
    const std::string remove = R"(["TABLENAME" "NEWS"] ["KEYROW" [["NEWS_AGENCY_CODE" "AP"]]])";
    ModifyReply reply(Request(*main, "DeleteFromTable", remove));
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.text, "Error deleting in the table");
    // The agency is still there although the failure came from the other table, so the two
    // removals stand or fall together.
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.NEWS_AGENCY"), "1");
    database.Exec("DROP TRIGGER keep_rights ON dbo.USER_NA_PERM");
    reply = ModifyReply(Request(*main, "DeleteFromTable", remove));
    EXPECT_EQ(reply.result, 1) << reply.detail;
    EXPECT_EQ(Query("SELECT (SELECT count(*) FROM dbo.NEWS_AGENCY) || ':' || (SELECT count(*) FROM dbo.USER_NA_PERM)"),
              "0:0");

    // The check query joins each stored row as key=limit, so "2=4" proves both the values and that
    // there is a single row.
    const struct
    {
        const char* table;
        const char* key;
        const char* check;
    } limits[] = {{"ORG_CONN_RESTRICTIONS", "ORG_ID",
                   "SELECT string_agg(ORG_ID || '=' || MAX_CONNECTION, ',') FROM dbo.ORG_CONNECTION"},
                  {"VENDLE_CONN_RESTRICTIONS", "USER_ID",
                   "SELECT string_agg(USER_ID || '=' || MAX_CONNECTION, ',') FROM dbo.VENDLE_CONNECTION"}};
    for (const auto& c : limits)
    {
        const std::string table = std::string("[\"TABLENAME\" \"") + c.table + "\"] ";
        // Key 2 is used for both tables, as an organisation in one and as a user in the other.
        const std::string keyRow = std::string("[\"KEYROW\" [[\"") + c.key + "\" 2]]] ";
        // The sub-broker's administrator may change limits.
        reply = ModifyReply(
            Request(*broker, "InsertIntoTable", table + "[\"NEWROW\" [[\"" + c.key + "\" 2] [\"MAX_CONNECTION\" 4]]]"));
        EXPECT_EQ(reply.result, 1) << c.table << reply.detail;
        EXPECT_EQ(Query(c.check), "2=4");
        reply = ModifyReply(Request(*main, "UpdateTable", table + keyRow + "[\"NEWROW\" [[\"MAX_CONNECTION\" 9]]]"));
        EXPECT_EQ(reply.result, 1);
        EXPECT_EQ(Query(c.check), "2=9");
        reply = ModifyReply(Request(*main, "DeleteFromTable", table + keyRow));
        EXPECT_EQ(reply.result, 1);
        // string_agg over no rows is null, which Query gives as an empty text; so this says that
        // the table is empty again.
        EXPECT_EQ(Query(c.check), "");
    }
}

// Checks the stored list through the file itself after each request, since a modify reply does not
// carry the list.
TEST_F(ServerReference, FirmListWriters)
{
    auto main = LoggedOn("main");
    ASSERT_TRUE(main);
    // Builds a firm request with the fixed FirmId 3. The firm is found by its code, so the id
    // serves to show what the reply echoes; the move is sent just for UpdateTable.
    const auto firmRequest = [&](const std::string& function, const std::string& code, int move = 0)
    {
        Mivo::CInfoFirm firm;
        firm.FirmId = 3;
        firm.FirmName = code;
        CAlert payload = TablePayload("FIRMS");
        payload << Param("NEWROW", ObjectRow(firm));
        if (function == "UpdateTable")
        {
            CAlert keyRow;
            keyRow << Param("UPDATE_FIRM", move);
            payload << Param("KEYROW", keyRow);
        }
        return ModifyReply(Request(*main, function, payload));
    };

    // An untidy list with blanks, an empty entry and a repeat in another letter case, to show what
    // a write makes of it.
    SetFirmSection("[MivoOptions]\nFirmID=A, b ,,B\n");
    // Removing a code that is not listed succeeds, and the list is still written back in its tidy
    // form: "A, b ,,B" becomes "A,b".
    ModifyReply reply = firmRequest("DeleteFromTable", "Z");
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(reply.id, 3);
    EXPECT_EQ(FirmValue(), "A,b");
    // "a" is already there as "A", so the insert reports success, adds nothing and keeps the
    // stored spelling.
    reply = firmRequest("InsertIntoTable", "a");
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(FirmValue(), "A,b");
    reply = firmRequest("InsertIntoTable", "C");
    EXPECT_EQ(FirmValue(), "A,b,C");
    // Codes are matched without regard to letter case: "B" removes "b".
    reply = firmRequest("DeleteFromTable", "B");
    EXPECT_EQ(FirmValue(), "A,C");

    // A positive move goes towards the end and stops there: G by 1 gives F,H,G,K and by 5 gives
    // F,H,K,G. The extreme values must be limited without overflow: G stands at index 1, and 1 +
    // (INT_MAX - 1) is just INT_MAX. The lower-case "g" moves the stored "G".
    const struct
    {
        const char* code;
        int move;
        const char* after;
    } moves[] = {{"G", 1, "F,H,G,K"},  {"G", 5, "F,H,K,G"},       {"H", -1, "F,H,G,K"},
                 {"H", -5, "H,F,G,K"}, {"H", INT_MIN, "H,F,G,K"}, {"F", INT_MAX, "G,H,K,F"},
                 {"K", 1, "F,G,H,K"},  {"F", -1, "F,G,H,K"},      {"g", INT_MAX - 1, "F,H,K,G"}};
    for (const auto& c : moves)
    {
        // Each case starts from the same list, since the move before has already changed the file.
        SetFirmSection("[MivoOptions]\nFirmID=F,G,H,K\n");
        reply = firmRequest("UpdateTable", c.code, c.move);
        EXPECT_EQ(reply.result, 1) << c.code << " " << c.move;
        EXPECT_EQ(reply.id, -1);
        EXPECT_EQ(FirmValue(), c.after) << c.code << " " << c.move;
    }

    // A code not listed, and codes the file cannot keep, change nothing.
    SetFirmSection("[MivoOptions]\nFirmID=F, G\n");
    // Taken after SetFirmSection, with the blank in "F, G". A refused request must not even tidy
    // the list, so the text is compared as a whole at the end.
    const std::string before = InstanceText();
    reply = firmRequest("UpdateTable", "Q", 1);
    EXPECT_EQ(reply.result, 0);
    // rfind with position 0 tests the beginning of the message; the path of the file follows, and
    // the next check covers its end.
    EXPECT_EQ(reply.text.rfind("The specified firm is not in the file ", 0), 0u) << reply.text;
    EXPECT_NE(reply.text.find("instance.ini."), std::string::npos) << reply.text;
    // A line break would start a new section, "=" and ";" have a meaning in the file, an empty
    // code would vanish from the list, and a tab is refused too.
    for (const char* code : {"X]\r\n[Y", "A=B", "C;D", "", "E\tF"})
    {
        reply = firmRequest("InsertIntoTable", code);
        EXPECT_EQ(reply.result, 0) << code;
    }
    EXPECT_EQ(InstanceText(), before);
}

// Creates, changes, fails and deletes a calendar through one kind of request. The row's CalendarId
// decides between creating and changing; the function name does not.
TEST_F(ServerReference, CalendarWriterStoresDatesInOneTransaction)
{
    auto editor = LoggedOn("editor");
    ASSERT_TRUE(editor);
    // The calendar goes in NEWROW for each function, the delete included.
    const auto calendarRequest = [&](const std::string& function, const Mivo::CInfoCalendar& calendar)
    {
        CAlert payload = TablePayload("CALENDARS");
        payload << Param("NEWROW", ObjectRow(calendar));
        return ModifyReply(Request(*editor, function, payload));
    };
    Mivo::CInfoCalendar calendar;
    // -1 asks for a new calendar, here deliberately through UpdateTable. The name is 40 characters
    // long and must be cut to the first 32.
    calendar.CalendarId = -1;
    calendar.CalendarName = std::string(32, 'c') + "overflow";
    calendar.DatesToInsert = {{20240101, true}};
    // Insert mode ignores the changed and removed lists.
    calendar.DatesToDelete = {{20230101, false}};
    ModifyReply reply = calendarRequest("UpdateTable", calendar);
    ASSERT_EQ(reply.result, 1) << reply.detail;
    const std::string id = std::to_string(reply.id);
    EXPECT_EQ(Query("SELECT CalendarName FROM dbo.CALENDARS WHERE CalendarId = " + id), std::string(32, 'c'));
    EXPECT_EQ(Query("SELECT to_char(Date, 'YYYY-MM-DD HH24:MI:SS') || ' ' || DateType FROM dbo.CALENDAR_DATES"),
              "2024-01-01 00:00:00 1");

    // A stored calendar: renamed, its dates removed, changed and added.
    calendar.CalendarId = reply.id;
    calendar.CalendarName = "Renamed";
    calendar.DatesToDelete = {};
    calendar.DatesToUpdate = {{20240101, false}};
    calendar.DatesToInsert = {{20240102, true}};
    // The function is InsertIntoTable, yet the stored id makes it a change of that calendar, and
    // the reply returns the same id.
    reply = calendarRequest("InsertIntoTable", calendar);
    EXPECT_EQ(reply.result, 1) << reply.detail;
    EXPECT_EQ(reply.id, calendar.CalendarId);
    // Each entry is month and day followed by the date type: 0101 changed to 0 and 0102 added with
    // 1, hence "01010,01021".
    EXPECT_EQ(Query("SELECT string_agg(to_char(Date, 'MMDD') || DateType, ',' ORDER BY Date) FROM dbo.CALENDAR_DATES"),
              "01010,01021");

    // A failing third date stores nothing of the request.
    Mivo::CInfoCalendar failing;
    failing.CalendarId = -1;
    failing.CalendarName = "Failing";
    // The third entry repeats the first date, so the failure comes after the calendar and two
    // dates were already written.
    failing.DatesToInsert = {{20250101, true}, {20250102, true}, {20250101, false}};
    reply = calendarRequest("InsertIntoTable", failing);
    EXPECT_EQ(reply.result, 0);
    // The writer's own failure reply: the identifier the procedure gave,
    // rolled back with the rest.
    EXPECT_GT(reply.id, calendar.CalendarId);
    // Just the renamed calendar and its two dates are left, so the new calendar's row was undone
    // together with its dates.
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.CALENDARS"), "1");
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.CALENDAR_DATES"), "2");

    reply = calendarRequest("DeleteFromTable", calendar);
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(reply.id, calendar.CalendarId);
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.CALENDARS"), "0");
}

// Goes through the life of a class and of a group on one database. Later steps build on earlier
// ones: the class from the first insert is the source of the copy and the owner of the three added
// links.
TEST_F(ServerReference, ClassesLinksAndGroups)
{
    database.Exec("INSERT INTO dbo.CALENDARS (CalendarId, CalendarName) VALUES (1, 'One'), (2, 'Two')");
    database.Exec("INSERT INTO dbo.MARKET (MARKET_ID, MARKET_NAME) VALUES (7, 'Main'), (8, 'Spot')");
    auto editor = LoggedOn("editor");
    auto main = LoggedOn("main");
    ASSERT_TRUE(editor && main);

    // A class with its market and one calendar link.
    Mivo::Links classLinks;
    classLinks.ToInsert.push_back(NewLink(1, 10, "USD", {"A", "a", "b"}, {}));
    // The links are appended behind the name in the same alert. Param cannot build this, as it
    // holds one value and ToAlert writes its fields straight into the alert it is given.
    CAlert linksField;
    linksField << std::string("CLASS_LINKS");
    classLinks.ToAlert(linksField);
    CAlert newRow;
    // Blanks around the code are trimmed and the one inside stays, so " T Q " is stored as "T Q".
    newRow << Param("SECURITY_CLASS_CODE", std::string(" T Q ")) << Param("MARKET_ID", 7)
           << Param("INFO", std::string("it's")) << Param("BEHAVIOR", 5000000000LL) << linksField;
    CAlert payload = TablePayload("SECCLASSES");
    payload << Param("NEWROW", newRow);
    ModifyReply reply(Request(*editor, "InsertIntoTable", payload));
    ASSERT_EQ(reply.result, 1) << reply.text << reply.detail;
    const std::string classId = std::to_string(reply.id);
    EXPECT_EQ(Query("SELECT SECURITY_CLASS_CODE || ':' || INFO || ':' || BEHAVIOR || ':' || DISABLED FROM "
                    "dbo.SECURITY_CLASS WHERE SECURITY_CLASS_ID = " +
                    classId),
              "T Q:it's:5000000000:n");
    EXPECT_EQ(Query("SELECT MARKET_ID FROM dbo.MARKET_SECURITY_CLASS WHERE SECURITY_CLASS_ID = " + classId), "7");
    EXPECT_EQ(Query("SELECT string_agg(SecurityCode, ',' ORDER BY SecurityCode) FROM dbo.CALENDAR_SECURITIES"), "A,b");

    // The update moves the class to another market and ignores links.
    CAlert keyRow;
    keyRow << Param("SECURITY_CLASS_ID", reply.id);
    CAlert updateRow;
    updateRow << Param("SECURITY_CLASS_CODE", std::string("TQ2")) << Param("MARKET_ID", 8);
    payload = TablePayload("SECCLASSES");
    payload << Param("KEYROW", keyRow) << Param("NEWROW", updateRow);
    reply = ModifyReply(Request(*editor, "UpdateTable", payload));
    EXPECT_EQ(reply.result, 1) << reply.detail;
    EXPECT_EQ(Query("SELECT MSC.MARKET_ID || ':' || SC.SECURITY_CLASS_CODE FROM dbo.SECURITY_CLASS SC JOIN "
                    "dbo.MARKET_SECURITY_CLASS MSC ON SC.SECURITY_CLASS_ID = MSC.SECURITY_CLASS_ID"),
              "8:TQ2");

    // A refused permission copy stores no class.
    CAlert copy;
    // The copy is asked for in the separate DATA parameter, next to the row of the new class. The
    // editor may create classes but has no role with permission 101, so the whole insert is
    // refused.
    copy << Param("NEED_COPY", 1) << Param("SOURCE_ID", reply.id);
    payload = TablePayload("SECCLASSES");
    CAlert copyRow;
    copyRow << Param("SECURITY_CLASS_CODE", std::string("COPY"));
    payload << Param("NEWROW", copyRow) << Param("DATA", copy);
    reply = ModifyReply(Request(*editor, "InsertIntoTable", payload));
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.text, "Insufficient privileges to copy class");
    EXPECT_EQ(reply.id, -1);
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.SECURITY_CLASS"), "1");

    // An administrator whose role allows the copy (permission 101 with the
    // value 2, every class) copies the users' permissions onto the new
    // class, not anywhere else.
    database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (2003, 'copiers', 0)");
    database.Exec("INSERT INTO dbo.ROLE_PERMS (ROLE_ID, PERM_ID, VALUE) VALUES (2003, 101, 2)");
    database.Exec("INSERT INTO dbo.ROLE_CLASSES (ROLE_ID, SECURITY_CLASS_ID) VALUES (2003, -1)");
    // Granted after "main" has logged on, and the request below succeeds, so the rights in force
    // are not those of the moment of log-on.
    database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (2003, 501)");
    // The permission to be copied: after the insert, user 504 must hold the same mode on the new
    // class.
    database.Exec("INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (504, " + classId +
                  ", 'CS')");
    payload = TablePayload("SECCLASSES");
    // The alerts are emptied first, because << appends and the fields of the refused request would
    // otherwise be sent again.
    copyRow = CAlert();
    copyRow << Param("SECURITY_CLASS_CODE", std::string("COPIED"));
    copy = CAlert();
    copy << Param("NEED_COPY", 1) << Param("SOURCE_ID", std::stoi(classId));
    payload << Param("NEWROW", copyRow) << Param("DATA", copy);
    reply = ModifyReply(Request(*main, "InsertIntoTable", payload));
    ASSERT_EQ(reply.result, 1) << reply.text << reply.detail;
    EXPECT_EQ(Query("SELECT string_agg(P.USER_ID || ':' || P.MODE, ',') FROM dbo.USER_SECC_PERM AS P JOIN "
                    "dbo.SECURITY_CLASS AS C ON C.SECURITY_CLASS_ID = P.SECURITY_CLASS_ID WHERE "
                    "C.SECURITY_CLASS_CODE = 'COPIED' AND P.SECURITY_CLASS_ID = " +
                    std::to_string(reply.id)),
              "504:CS");
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.USER_SECC_PERM WHERE SECURITY_CLASS_ID = 0"), "0");
    // Removes the copied class, and the returned 1 confirms that it was there.
    EXPECT_EQ(Query("DELETE FROM dbo.SECURITY_CLASS WHERE SECURITY_CLASS_CODE = 'COPIED' RETURNING 1"), "1");

    // Three links added to the class: their new ids in order.
    Mivo::Links added;
    // Priority 1 sets these links apart from the class's first link, which has priority 10; the
    // query below selects by it.
    for (int calendar : {1, 2, 1})
        added.ToInsert.push_back(NewLink(calendar, 1, "", {}, {"RU" + std::to_string(calendar)}));
    CAlert linksRow;
    added.ToAlert(linksRow);
    // The class id follows the link lists as the last field of the row; here it names the owner of
    // the links.
    linksRow << std::stoi(classId);
    payload = TablePayload("CLASSES_LINKS");
    payload << Param("NEWROW", linksRow);
    const WireReply linksReply = Request(*editor, "UpdateTable", payload);
    ASSERT_EQ(linksReply.errorFlag, 0) << linksReply.Text();
    // This writer answers with a single counted list of new ids and not with the six fields of a
    // modify reply, so it is read directly.
    ASSERT_EQ(linksReply.data.get_fields_count(), 1u) << linksReply.Text();
    Fields ids(linksReply.data);
    ASSERT_EQ(ids.UInt(), 3u);
    std::string expected;
    for (int i = 0; i < 3; ++i)
        expected += (i ? "," : "") + std::to_string(ids.Int());
    // Sorted by id on the database side and unsorted in the reply, so equality also shows that the
    // ids come back in ascending order.
    EXPECT_EQ(Query("SELECT string_agg(LinkId::text, ',' ORDER BY LinkId) FROM dbo.CALENDAR_LINKS WHERE ClassId = " +
                    classId + " AND LinkPriority = 1"),
              expected);

    // A group: created with two links, then updated to a new member set.
    Mivo::CInfoGroupClasses group;
    // GroupClassesId is left at its initial value, which asks for a new group although the
    // function is UpdateTable.
    group.GroupClassesName = "Bonds";
    group.Members = {3, 4};
    group.GroupLinks.ToInsert = {NewLink(1, 0, "", {}, {}), NewLink(2, 0, "", {}, {})};
    payload = TablePayload("GROUP_CLASSES");
    payload << Param("NEWROW", ObjectRow(group));
    // (A reply's fields are read where it was made: each gets its own.)
    ModifyReply created(Request(*editor, "UpdateTable", payload));
    ASSERT_EQ(created.result, 1) << created.detail;
    // Six fields and the list of link ids; the next check reads the list's size, one id for each
    // of the two links.
    ASSERT_EQ(created.count, 7u) << created.text;
    EXPECT_EQ(created.fields.UInt(), 2u);
    group.GroupClassesId = created.id;
    // The members sent replace the stored set: 3 goes, 4 stays, 5 and 6 are added.
    group.Members = {4, 5, 6};
    group.GroupLinks.ToInsert = {NewLink(2, 3, "EUR", {}, {})};
    payload = TablePayload("GROUP_CLASSES");
    payload << Param("NEWROW", ObjectRow(group));
    ModifyReply rewritten(Request(*editor, "InsertIntoTable", payload));
    ASSERT_EQ(rewritten.result, 1) << rewritten.detail;
    EXPECT_EQ(rewritten.id, group.GroupClassesId);
    // The reading goes on behind the six fields: first the number of new links, then the id of the
    // one added now.
    ASSERT_EQ(rewritten.fields.UInt(), 1u);
    const int newLink = rewritten.fields.Int();
    const std::string groupId = std::to_string(group.GroupClassesId);
    EXPECT_EQ(Query("SELECT string_agg(ClassId::text, ',' ORDER BY ClassId) FROM "
                    "dbo.CALENDAR_GROUP_CLASSES_MEMBERS WHERE GroupClassesId = " +
                    groupId),
              "4,5,6");
    EXPECT_EQ(Query("SELECT CurrencyCode FROM dbo.CALENDAR_LINKS WHERE LinkId = " + std::to_string(newLink)), "EUR");

    payload = TablePayload("GROUP_CLASSES");
    payload << Param("NEWROW", ObjectRow(group));
    reply = ModifyReply(Request(*editor, "DeleteFromTable", payload));
    EXPECT_EQ(reply.result, 1) << reply.detail;
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.CALENDAR_GROUP_CLASSES"), "0");
}

// Sends each kind of write as a user whose roles allow reading alone, then compares the tables and
// the settings file with their state before.
TEST_F(ServerReference, WritersWithoutTheirRightWriteNothing)
{
    // These rows give the market and news requests an existing target, so a refusal cannot be
    // mistaken for a key that was not found.
    database.Exec("INSERT INTO dbo.MARKET (MARKET_ID, MARKET_NAME) VALUES (7, 'Main')");
    database.Exec("INSERT INTO dbo.NEWS_AGENCY (NEWS_AGENCY_CODE, NEWS_AGENCY_NAME) VALUES ('AP', 'Press')");
    auto reader = LoggedOn("reader");
    ASSERT_TRUE(reader);
    // Row counts of nine tables in one text, so a single comparison covers them; the firm list is
    // not in the database and is compared through InstanceText.
    const std::string everything =
        "SELECT concat_ws(':', (SELECT count(*) FROM dbo.MARKET), (SELECT count(*) FROM dbo.NEWS_AGENCY), (SELECT "
        "count(*) FROM dbo.ORGANIZATION), (SELECT count(*) FROM dbo.CALENDARS), (SELECT count(*) FROM "
        "dbo.SECURITY_CLASS), (SELECT count(*) FROM dbo.ORG_CONNECTION), (SELECT count(*) FROM "
        "dbo.VENDLE_CONNECTION), (SELECT count(*) FROM dbo.CALENDAR_GROUP_CLASSES), (SELECT count(*) FROM "
        "dbo.BASE_LINK))";
    const std::string before = Query(everything);
    const std::string firms = InstanceText();
    const struct
    {
        const char* function;
        const char* table;
        // The rows are in the form each writer expects, so the right is what stops them.
        // Calendars, groups and firms go by position: a calendar is its id, its name and four
        // empty lists.
        const char* rows;
    } cases[] = {
        {"InsertIntoTable", "MARKETS", R"(["NEWROW" [["MARKET_NAME" "M"]]])"},
        {"DeleteFromTable", "MARKETS", R"(["KEYROW" [["MARKET_ID" 7]]])"},
        {"UpdateTable", "NEWS", R"(["KEYROW" [["NEWS_AGENCY_CODE" "AP"]]] ["NEWROW" [["NEWS_AGENCY_NAME" "x"]]])"},
        {"DeleteFromTable", "NEWS", R"(["KEYROW" [["NEWS_AGENCY_CODE" "AP"]]])"},
        {"InsertIntoTable", "MIVO.ORGANIZATIONS", R"(["NEWROW" [["ORG_CODE" 9]]])"},
        {"InsertIntoTable", "ORG_CONN_RESTRICTIONS", R"(["NEWROW" [["ORG_ID" 1] ["MAX_CONNECTION" 2]]])"},
        {"InsertIntoTable", "VENDLE_CONN_RESTRICTIONS", R"(["NEWROW" [["USER_ID" 501] ["MAX_CONNECTION" 2]]])"},
        {"InsertIntoTable", "CALENDARS", R"(["NEWROW" [-1 "c" 0 0 0 0]])"},
        {"InsertIntoTable", "GROUP_CLASSES", R"(["NEWROW" [-1 "g" [uint:0] 0 0 0 0]])"},
        {"InsertIntoTable", "SECCLASSES", R"(["NEWROW" [["SECURITY_CLASS_CODE" "C"]]])"},
        {"InsertIntoTable", "FIRMS", R"(["NEWROW" [0 "NEW"]])"},
        {"DeleteFromTable", "BASE_LINK", R"(["KEYROW" [["BASE_ID" 1]]])"},
    };
    for (const auto& c : cases)
    {
        const WireReply reply =
            Request(*reader, c.function, std::string("[\"TABLENAME\" \"") + c.table + "\"] " + c.rows);
        // The refusal must be the complete error reply with code 2 and name the function and table
        // that were sent.
        EXPECT_EQ(reply.Text(), ErrorReply(c.function, c.table, 2, kRefused)) << c.table;
    }
    EXPECT_EQ(Query(everything), before);
    EXPECT_EQ(InstanceText(), firms);
}
} // namespace
