// Readers of two-factor settings and providers, user links, clients, keys
// and other-system logins, and the writers of connected users and user
// links, through the real module file.
#include "LogOnFixture.h"

#include "ZAlert.h"

using namespace vanmoortest;

namespace
{
// Sends a GetTable command and returns the raw reply; tests wrap it in TableReply, or in RowsOf
// and Parts when the rows come packed. Table and filter are quoted here, but params go in as they
// stand, so a caller writes them as finished alert text, such as ["USER_ID" 5].
Reply Read(int user, const std::string& table, const std::string& filter = std::string(),
           const std::string& params = std::string())
{
    std::string payload = "[\"TABLENAME\" " + alerttext::Quote(table) + "]";
    // With an empty filter the params are dropped as well, so a test that passes params must also
    // name a filter.
    if (!filter.empty())
        payload += " [\"FILTER\" " + alerttext::Quote(filter) + "] [\"FILTERPARAMS\" [" + params + "]]";
    return Call(7301, user, "GetTable", payload);
}

// The rows alert of a GetTable reply.
CAlert RowsOf(const Reply& reply)
{
    // Fields hands out the reply's fields in sequence: the leading text and the three integers
    // have to be consumed before the nested rows alert can be taken.
    Fields fields(reply.data);
    fields.Text();
    fields.Int();
    fields.Int();
    fields.Int();
    return fields.Nested();
}

// The parts of a very large reply, inflated, with their flags.
std::vector<std::pair<int, std::string>> Parts(const CAlert& rows)
{
    // A packed reply holds pairs of a flags byte and a nested alert. Both are taken in one round,
    // and the loop ends when the next field has type 0.
    std::vector<std::pair<int, std::string>> parts;
    CAlert stream(rows.get_data(), rows.get_size());
    while (stream.get_field_type() != 0)
    {
        unsigned char flags = 0;
        CAlert part;
        stream >> flags >> part;
        // The flags are kept before the call to Inflate, so the pair holds the value that stood in
        // the stream.
        const int original = flags;
        ZAlert::Inflate(part, flags);
        parts.emplace_back(original, alerttext::Format(part));
    }
    return parts;
}

// User 5 makes every call here; user 6 only owns rows. The reads go from a user without settings,
// through one with settings, to the provider catalog and the providers chosen by users.
TEST_F(LogOnPort, Readers_TwoFactorSettingsAndProviders)
{
    AddUser(5);
    AddUser(6);
    database.GrantRights(5, {{1, 1}});
    database.GrantRights(6, {{1, 1}});
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_METHODS (uid, methid, expiredays) VALUES (6, 3, 30)");
    // Two rows share delivery method 1, and the read below expects the later address, second@x.
    // Method 3 supplies the code word. The 'no' texts of method 4 must not turn up in the answer.
    database.Exec("INSERT INTO dbo.MIVO_2AUTH_PWD_DELIVERY (uid, sendmethodid, email, smsphone, codeword) VALUES "
                  "(6, 1, 'first@x', '', ''), (6, 1, 'second@x', '', ''), (6, 3, '', '', 'cw'), "
                  "(6, 4, 'no', 'no', 'no')");
    // Two rows for user 5 and one for user 6, so the filtered read counts 2 and the unfiltered one
    // 3.
    database.Exec("INSERT INTO dbo.USER_2AUTH_PROVIDERS (userId, platformId, authId, authScenario) VALUES "
                  "(5, 6, 2, 1), (5, 9, 4, 0), (6, 1, 3, 0)");
    Start();

    // User 5 has no row in either settings table, yet the answer is one row and not an empty
    // table: method 0, expiry -1 and three empty texts.
    TableReply none(Read(5, "USER_2AUTH", "USER", "[\"USER_ID\" 5]"));
    EXPECT_EQ(none.count, 1);
    EXPECT_EQ(none.filterEmpty, 0);
    EXPECT_EQ(none.rows, "1: alert [6]\n  1: int 5\n  2: int 0\n  3: int -1\n  4: text \"\"\n  5: text \"\"\n"
                         "  6: text \"\"\n");
    EXPECT_EQ(none.columns, "1: text \"M2AM.uid\"\n2: text \"M2AM.methid\"\n3: text \"M2AM.expiredays\"\n"
                            "4: text \"M2APD.email\"\n5: text \"M2APD.smsphone\"\n6: text \"M2APD.codeword\"\n");
    // The six fields come from two tables: method 3 and 30 days from the settings row, then the
    // address, phone and code word gathered from the delivery rows into a single row.
    TableReply some(Read(5, "USER_2AUTH", "USER", "[\"USER_ID\" 6]"));
    EXPECT_EQ(some.rows, "1: alert [6]\n  1: int 6\n  2: int 3\n  3: int 30\n  4: text \"second@x\"\n"
                         "  5: text \"\"\n  6: text \"cw\"\n");

    TableReply catalog(Read(5, "MIVO.MIVO_2AUTH_PROVIDERS"));
    EXPECT_EQ(catalog.count, 2);
    // The flag is 1 when the request named no filter and 0 when it did, as in the first read
    // above.
    EXPECT_EQ(catalog.filterEmpty, 1);
    // The catalog's own values are expected: platform 6 shows 0 and 0 here, although user 5's row
    // for that platform holds 2 and 1.
    EXPECT_NE(catalog.rows.find("  1: int 6\n  2: int 0\n  3: int 0\n"), std::string::npos) << catalog.rows;
    EXPECT_NE(catalog.rows.find("text \"Administration\"\n  6: int 0\n"), std::string::npos) << catalog.rows;
    EXPECT_EQ(catalog.columns, "1: text \"platformId\"\n2: text \"authId\"\n3: text \"authScenario\"\n"
                               "4: text \"description\"\n5: text \"descriptionEng\"\n6: text \"priority\"\n");

    TableReply mine(Read(5, "MIVO.USER_2AUTH_PROVIDERS", "userId", "[\"userId\" 5]"));
    EXPECT_EQ(mine.count, 2);
    // Platform 9 is not in the catalog: no texts, priority 0.
    EXPECT_NE(mine.rows.find("alert [7]\n  1: int 5\n  2: int 9\n  3: int 4\n  4: int 0\n  5: text \"\"\n"
                             "  6: text \"\"\n  7: int 0\n"),
              std::string::npos)
        << mine.rows;
    // Each row has seven fields but only four columns are named: the two description texts and the
    // priority follow the named fields without a heading.
    EXPECT_EQ(mine.columns,
              "1: text \"userId\"\n2: text \"platformId\"\n3: text \"authId\"\n4: text \"authScenario\"\n");
    EXPECT_EQ(TableReply(Read(5, "MIVO.USER_2AUTH_PROVIDERS")).count, 3);
}

// Links are written by ReplaceTable and then checked twice, directly in the database and through
// the PARENTS reader.
TEST_F(LogOnPort, Readers_ParentsAndTheirReplace)
{
    AddUser(1, "q");
    database.GrantRights(1, {{1, 1}, {101, 3}});
    AddUser(2);
    Start();
    // The reader sends flat integers, not one alert per row. With no links, both of its lists are
    // just a zero length.
    TableReply empty(Read(1, "PARENTS"));
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.rows, "1: int 0\n2: int 0\n");

    // Sends one replacement and returns the integer after the table name, which is the outcome of
    // the write. The reply's own result is 1 even for a write that failed, so checking that alone
    // would prove nothing.
    auto replace = [&](const std::string& payload)
    {
        Reply reply = Call(kPort, 1, "ReplaceTable", "[\"TABLENAME\" \"PARENTS\"] " + payload);
        EXPECT_EQ(reply.result, 1) << reply.Text();
        Fields fields(reply.data);
        EXPECT_EQ(fields.Text(), "PARENTS");
        return fields.Int();
    };
    // A link inserted, changed, and a second one.
    EXPECT_EQ(replace("[\"KEYROW\" [7]] [\"NEWROW\" [3 false]]"), 1);
    // The key is the linked user and the new row starts with the parent. The same key again must
    // change the link, not add one: 7>3 becomes 7>5.
    EXPECT_EQ(replace("[\"KEYROW\" [7]] [\"NEWROW\" [5 false]]"), 1);
    EXPECT_EQ(replace("[\"KEYROW\" [8]] [\"NEWROW\" [3 false]]"), 1);
    // Asks the database itself, so a mistake in the reader cannot hide one in the writer.
    EXPECT_EQ(Query("SELECT string_agg(LINKED_USER_ID || '>' || MASTER_USER_ID, ',' ORDER BY LINKED_USER_ID) FROM "
                    "dbo.USER_LINKS"),
              "7>5,8>3");
    TableReply two(Read(1, "PARENTS"));
    EXPECT_EQ(two.count, 2);
    // First the number of links and the pairs 7>5 and 8>3, ordered by linked user; then the number
    // of parents and the parents 3 and 5 in ascending order.
    EXPECT_EQ(two.rows, "1: int 2\n2: int 7\n3: int 5\n4: int 8\n5: int 3\n6: int 2\n7: int 3\n8: int 5\n");
    EXPECT_EQ(two.columns, "");
    // No parent: the link goes, also when there is none.
    EXPECT_EQ(replace("[\"KEYROW\" [7]] [\"NEWROW\" [0 true]]"), 1);
    // A request with no new row at all also means no parent. User 9 has no link, and the answer is
    // still 1.
    EXPECT_EQ(replace("[\"KEYROW\" [9]]"), 1);
    // Only 8>3 is left.
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.USER_LINKS"), "1");
}

// When the user's link cannot be read, the replace writes nothing and
// answers with the read's failure.
TEST_F(LogOnPort, Writers_ParentReplaceStopsWhenTheLinkCannotBeRead)
{
    // The module starts while USER_LINKS is still an ordinary table; the table is swapped for the
    // view only afterwards, so that just the replace meets the failing read.
    AddUser(1, "q");
    database.GrantRights(1, {{1, 1}, {101, 3}});
    Start();
    // The links behind a view whose reading fails; an insert still reaches
    // the table.
    database.Exec("ALTER TABLE dbo.USER_LINKS RENAME TO USER_LINKS_DATA");
    // The function returns rows of the renamed table's type, so the rename has to come first. It
    // raises its error when it is run, not when the view over it is created.
    database.Exec("CREATE FUNCTION dbo.refuse_link_read() RETURNS SETOF dbo.USER_LINKS_DATA LANGUAGE plpgsql AS "
                  "$$ BEGIN RAISE EXCEPTION 'link read refused by test'; END; $$");
    database.Exec("CREATE VIEW dbo.USER_LINKS AS SELECT * FROM dbo.refuse_link_read()");
    // This trigger is what gives the test its force. Had inserts failed too, an empty table would
    // prove nothing; with it, a writer that went on after the failed read would leave the row 7>3
    // behind.
    database.Exec("CREATE FUNCTION dbo.insert_link() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                  "INSERT INTO dbo.USER_LINKS_DATA (LINKED_USER_ID, MASTER_USER_ID) "
                  "VALUES (NEW.LINKED_USER_ID, NEW.MASTER_USER_ID); RETURN NEW; END; $$");
    database.Exec("CREATE TRIGGER insert_link INSTEAD OF INSERT ON dbo.USER_LINKS FOR EACH ROW "
                  "EXECUTE FUNCTION dbo.insert_link()");

    Reply reply = Call(kPort, 1, "ReplaceTable", "[\"TABLENAME\" \"PARENTS\"] [\"KEYROW\" [7]] [\"NEWROW\" [3 false]]");
    // The failure is not in the reply's result, which stays 1, but in the integer after the table
    // name, which is 0.
    EXPECT_EQ(reply.result, 1) << reply.Text();
    Fields fields(reply.data);
    EXPECT_EQ(fields.Text(), "PARENTS");
    EXPECT_EQ(fields.Int(), 0);
    // The first text after the outcome is skipped; the second one carries the database's message.
    fields.Text();
    const std::string detail = fields.Text();
    EXPECT_NE(detail.find("link read refused by test"), std::string::npos) << detail;
    // Counted in the renamed table, because any select from the view would raise the error again.
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.USER_LINKS_DATA"), "0");
}

TEST_F(LogOnPort, Readers_ClientsOfAndSubBrokers)
{
    // Makes user 3 a sub-broker for organisation code 100. The file is written before Start, whose
    // settings name it.
    folder.Write("subbrokers.ini", "[SubBroker_1]\nBrokerUsers=3\nOrgCodes=100\n");
    AddUser(1, "q");
    AddUser(2, "", "n", "n", 2);
    AddUser(3);
    AddUser(4);
    AddUser(5, "", "y");
    // Five pairs: user 5 is there to be left out as disabled, and codes 200 and 300 are there to
    // be hidden from the sub-broker.
    database.Exec("INSERT INTO dbo.CLIENTS_OF (CLIENT, TRADER_ORG) VALUES (2, 100), (2, 200), (4, 100), (4, 300), "
                  "(5, 100)");
    Start("[SubBrokers]\nSubBrokerFile=" + folder.File("subbrokers.ini") + "\n");

    // With a user filter the rows come as a plain nested alert, four integers for the two pairs.
    // Without one they come packed and have to go through Parts.
    TableReply one(Read(1, "CLIENTS_OF", "USER", "[\"USER_ID\" 2]"));
    EXPECT_EQ(one.count, 2);
    EXPECT_EQ(one.rows, "1: alert [4]\n  1: int 2\n  2: int 100\n  3: int 2\n  4: int 200\n");
    EXPECT_EQ(one.columns, "1: text \"CLIENT\"\n2: text \"TRADER_ORG\"\n");

    const Reply all = Read(1, "CLIENTS_OF");
    EXPECT_EQ(TableReply(all).count, 4); // user 5 is disabled
    const auto parts = Parts(RowsOf(all));
    // An assertion that stops the test, since the next line reads the first part.
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].second, "1: int 2\n2: int 100\n3: int 2\n4: int 200\n5: int 4\n6: int 100\n7: int 4\n"
                               "8: int 300\n");

    // The sub-broker sees the users of organisation code 100 (user 4; user
    // 2 belongs to organisation 2), and only its organisation's pairs.
    const Reply broker = Read(3, "CLIENTS_OF");
    // Of the four pairs only 4-100 is left: 4-300 has another code, and 2-100 has the right code
    // but a user of another organisation.
    EXPECT_EQ(TableReply(broker).count, 1);
    EXPECT_EQ(Parts(RowsOf(broker))[0].second, "1: int 4\n2: int 100\n");

    database.Exec("DELETE FROM dbo.CLIENTS_OF");
    const Reply nothing = Read(1, "CLIENTS_OF");
    EXPECT_EQ(TableReply(nothing).count, 0);
    const auto empty = Parts(RowsOf(nothing));
    // An empty table still gives one part with nothing in it, so a receiver finds a part in either
    // case.
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].second, "");
}

// Each reader gets rows that must be joined to persons, repeated per user or left out; the counts
// below follow from the rows inserted here.
TEST_F(LogOnPort, Readers_KeysAndOtherSystemLogins)
{
    AddUser(1, "q");
    AddUser(2);
    AddUser(3);
    // Two more users for person 3, one active and one disabled, to show how a key is repeated for
    // the users of its person.
    database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED) VALUES (4, 3, '', 'n'), (5, 3, '', 'y')");
    database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME) VALUES (9, 2, 'Nobody')");
    AddKey(2, "AAAAAAAAAAAAAAAA", "0102", "n");
    AddKey(3, "BBBBBBBBBBBBBBBB", "0304", "y");
    // The key of a person without users. No other date than the assign date is given, so the
    // defaults of the reader show in its row.
    database.Exec("INSERT INTO dbo.RSA_KEY (PERSON_ID, RSA_KEY_ID, KEY_SECRET, KEY_BITS, RSA_KEY, ASSIGN_DATE) "
                  "VALUES (9, 'CCCCCCCCCCCCCCCC', 'y', 512, '05', '2020-01-02 03:04:05')");
    // User 3 has an empty DISABLED text, which the reader gives back as byte 0.
    database.Exec("INSERT INTO dbo.VERBA_KEY (USER_ID, VERBA_KEY_ID, DISABLED) VALUES (2, 'V2', 'n'), (3, 'V3', '')");
    // Logins of kind 0 are ext2 and shared, those of kind 1 are own2 and own3. Only own2 has a
    // time.
    AddLogin(2, 0, "ext2");
    AddLogin(3, 0, "shared");
    AddLogin(2, 1, "own2", "pw", "'2030-04-05 06:07:08'");
    AddLogin(3, 1, "own3", "pw");
    Start();

    TableReply verba(Read(1, "VERBA_KEY", "USER", "[\"USER_ID\" 3]"));
    EXPECT_EQ(verba.count, 1);
    EXPECT_EQ(verba.rows, "1: alert [8]\n  1: int 3\n  2: text \"First3\"\n  3: text \"Middle3\"\n"
                          "  4: text \"Last3\"\n  5: int 100\n  6: text \"Firm One\"\n  7: text \"V3\"\n"
                          "  8: byte 0\n");
    // User -1 stands for all users, so both keys come back.
    EXPECT_EQ(TableReply(Read(1, "VERBA_KEY", "USER", "[\"USER_ID\" -1]")).count, 2);

    TableReply keys(Read(1, "RSA_KEY"));
    // Person 3 has two users, one of them disabled: one row each for
    // users that are not disabled; person 9 has none: user -1.
    EXPECT_EQ(keys.count, 4) << keys.rows;
    EXPECT_NE(keys.rows.find("  1: int -1\n  2: int 9\n"), std::string::npos) << keys.rows;
    // Byte 121 is the character code of the 'y' stored as KEY_SECRET, and 110 is that of 'n'. The
    // date that was not given reads 1900-01-01T00:00:00.
    EXPECT_NE(keys.rows.find("text \"CCCCCCCCCCCCCCCC\"\n  10: byte 121\n  11: int 512\n"
                             "  12: text \"1900-01-01T00:00:00\"\n  13: text \"05\"\n  14: byte 110\n"
                             "  15: text \"2020-01-02T03:04:05\"\n  16: text \"\"\n"),
              std::string::npos)
        << keys.rows;
    // Fourteen names are sent, although the row above runs to field 16.
    EXPECT_EQ(CountOf(keys.columns, "text"), 14);
    EXPECT_EQ(TableReply(Read(1, "RSA_KEY", "USER", "[\"USER_ID\" 4]")).count, 1);
    // One key comes back twice, for users 3 and 4; the disabled user 5 adds no row.
    EXPECT_EQ(TableReply(Read(1, "RSA_KEY", "PERSON", "[\"PERSON_ID\" 3]")).count, 2);

    TableReply blocked(Read(1, "RSA_SECUR_NAME", "USERKIND", "[\"USER_ID\" 2] [\"KIND\" 1]"));
    EXPECT_EQ(blocked.count, 1);
    EXPECT_NE(blocked.rows.find("  5: text \"own2\"\n  6: int 1\n  7: int 0\n"), std::string::npos) << blocked.rows;
    // The time 2030-04-05 06:07:08 is sent as six short integers from year to second. A login
    // without a time has zeros there, as the next read shows.
    EXPECT_NE(blocked.rows.find("  11: short 2030\n  12: short 4\n  13: short 5\n  14: short 6\n  15: short 7\n"
                                "  16: short 8\n"),
              std::string::npos)
        << blocked.rows;
    TableReply free(Read(1, "RSA_SECUR_NAME", "USERKIND", "[\"USER_ID\" 3] [\"KIND\" 1]"));
    EXPECT_NE(free.rows.find("  11: short 0\n  12: short 0\n"), std::string::npos) << free.rows;
    // Other users with that login; a login without user is not used.
    EXPECT_EQ(TableReply(Read(1, "RSA_SECUR_NAME", "USERKIND", "[\"USER_ID\" 2] [\"RSALOGIN\" \"shared\"]")).count, 1);
    // User 3 holds this login itself, and a user's own row does not count as a clash.
    EXPECT_EQ(TableReply(Read(1, "RSA_SECUR_NAME", "USERKIND", "[\"USER_ID\" 3] [\"RSALOGIN\" \"shared\"]")).count, 0);
    // With user -1 the login is ignored and all four logins come back.
    EXPECT_EQ(TableReply(Read(1, "RSA_SECUR_NAME", "USERKIND", "[\"USER_ID\" -1] [\"RSALOGIN\" \"shared\"]")).count, 4);
    EXPECT_EQ(TableReply(Read(1, "RSA_SECUR_NAME", "USERKIND", "[\"KIND\" 0]")).count, 2);
    // A filter name the reader does not know leaves its params without effect: 4 rows, where
    // USERKIND with the same params gives 2.
    EXPECT_EQ(TableReply(Read(1, "RSA_SECUR_NAME", "OTHER", "[\"KIND\" 0]")).count, 4);
    // The quote is part of the value looked for; no user has such a login, so no row comes back.
    EXPECT_EQ(TableReply(Read(1, "RSA_SECUR_NAME", "USERKIND", "[\"USER_ID\" 2] [\"RSALOGIN\" \"x'y\"]")).count, 0);

    // The unfiltered list holds kind 0 only, three fields for each login: the user, the name with
    // the last name first, and the login. It comes packed and without column names.
    const Reply list = Read(1, "RSA_SECUR_NAME");
    TableReply listed(list);
    EXPECT_EQ(listed.count, 2);
    EXPECT_EQ(listed.columns, "");
    const auto parts = Parts(RowsOf(list));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].second, "1: int 2\n2: text \"Last2 First2 Middle2\"\n3: text \"ext2\"\n4: int 3\n"
                               "5: text \"Last3 First3 Middle3\"\n6: text \"shared\"\n");
}

// Deleting from this table ends a user's connection. The test server records each request to
// disconnect, so the test can tell a refusal from an attempt.
TEST_F(LogOnPort, Writers_ActiveUsersAreDisconnected)
{
    AddUser(1, "q");
    AddUser(2);
    Start();
    // Only a main administrator may.
    Reply refused =
        Call(kPort, 2, "DeleteFromTable", R"(["TABLENAME" "MIVO.ACTIVE_USERS"] ["KEYROW" [["USER_ID" 1]]])");
    EXPECT_EQ(refused.result, 0);
    Fields error(refused.data);
    EXPECT_EQ(error.Text(), "DeleteFromTable");
    EXPECT_EQ(error.Text(), "MIVO.ACTIVE_USERS");
    EXPECT_EQ(error.Int(), 2);
    // The refusal must come before the disconnection: nothing may have been asked of the server.
    EXPECT_TRUE(testserver::Disconnections().empty());

    Reply done = Call(kPort, 1, "DeleteFromTable", R"(["TABLENAME" "MIVO.ACTIVE_USERS"] ["KEYROW" [["USER_ID" 2]]])");
    EXPECT_EQ(done.result, 1);
    EXPECT_EQ(done.Text(), "1: text \"MIVO.ACTIVE_USERS\"\n2: int 1\n3: text \"\"\n4: text \"\"\n5: int -1\n"
                           "6: int -1\n");
    // Exactly one request is recorded, so the refused call added none.
    ASSERT_EQ(testserver::Disconnections().size(), 1u);
    EXPECT_EQ(testserver::Disconnections()[0], (std::vector<int>{kPort, 2, 4}));

    // From here on the test server reports that a disconnection did not succeed.
    testserver::SetDisconnectResult(false);
    Reply notConnected =
        Call(kPort, 1, "DeleteFromTable", R"(["TABLENAME" "MIVO.ACTIVE_USERS"] ["KEYROW" [["USER_ID" 9]]])");
    // The reply keeps its six fields, so a client reads it like the successful one; only the
    // integer after the table name turns from 1 to 0.
    EXPECT_EQ(Fields(notConnected.data).Count(), 6u);
    Fields result(notConnected.data);
    result.Text();
    EXPECT_EQ(result.Int(), 0);
}
} // namespace
