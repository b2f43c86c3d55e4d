// Writers of the lists of one user (market rights, message-sending
// permissions, news-agency rights, addresses, contact data, message group)
// through the real module file on a database of their own.
#include "LogOnFixture.h"
#include "ModifyReply.h"

#include "TextResources.h"

using namespace vanmoortest;

namespace
{
// Drives the writers of one user's lists through real requests and checks the result in the
// database. A test seeds rows with direct SQL, sends a request through Modify and reads the table
// back as one compact string. Where the statements themselves matter, RecordStatements installs a
// trigger whose log Statements returns; RefuseInsert makes a chosen insert fail, to show what a
// failed request leaves behind. SetUp has to finish first, because the tests rely on its users,
// their organisations and the different settings of the two sub-brokers.
class UserListWriters : public LogOnPort
{
protected:
    // Administrator 1 acts; 50 administers sub-broker 1 (news editing
    // allowed, rights editing not), 51 sub-broker 2 (neither). Users 5 to
    // 7 are of organisation 1, 8 and 9 of organisation 2.
    void SetUp() override
    {
        AddUser(1, "q");
        database.GrantRights(1, {{1, 1}, {101, 3}, {102, 3}});
        for (int broker : {50, 51})
        {
            AddUser(broker);
            database.GrantRights(broker, {{1, 1}, {101, 3}, {102, 3}});
            // Updates roles 9050 and 9051. An UPDATE that matches no row raises no error, so the
            // roles must exist before this line.
            database.Exec("UPDATE dbo.ROLES SET FLAGS = 1 WHERE ROLE_ID = " + std::to_string(9000 + broker));
        }
        for (int id = 5; id <= 7; ++id)
            AddUser(id);
        AddUser(8, "", "n", "n", 2);
        AddUser(9, "", "n", "n", 2);
        // The file must be written before Start, whose settings carry its path. Only the first
        // section has EditUserNews, the difference that SubBrokerSettingsDecide tests.
        const std::string brokers =
            folder.Write("subbrokers.ini", "[SubBroker_1]\nBrokerUsers=50\nOrgCodes=100\nEditUserNews=1\n"
                                           "[SubBroker_2]\nBrokerUsers=51\nOrgCodes=100\n");
        Start("[SubBrokers]\nSubBrokerFile=" + brokers + "\n");
    }

    ModifyReply Modify(const std::string& function, const std::string& table, const std::string& rows, int user = 1)
    {
        // The rows are appended as raw request text, so callers quote their own values and supply
        // the KEYROW, NEWROW and OPTIONS fields.
        return ModifyReply(Call(kPort, user, function, "[\"TABLENAME\" \"" + table + "\"] " + rows));
    }
    // Records every statement on table into dbo.TEST_STATEMENTS, in order.
    void RecordStatements(const std::string& table, const std::string& key)
    {
        database.Exec("CREATE TABLE IF NOT EXISTS dbo.TEST_STATEMENTS (N serial, WHAT text)");
        // The key column is spliced into the function body, and all recording triggers share this
        // one function: a second call with another key would change what the first table records.
        // OLD is needed for DELETE, where NEW holds no row.
        database.Exec("CREATE OR REPLACE FUNCTION dbo.test_record() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      "INSERT INTO dbo.TEST_STATEMENTS (WHAT) VALUES (TG_OP || ' ' || CASE WHEN TG_OP = 'DELETE' "
                      "THEN OLD." +
                      key + " ELSE NEW." + key + " END); RETURN NULL; END; $$");
        // The trigger fires per row: a DELETE of two rows leaves two entries, and an UPDATE that
        // sets the same values still leaves one. Its insert belongs to the transaction of the
        // change, so work that is rolled back leaves no entry.
        database.Exec("CREATE TRIGGER test_record AFTER INSERT OR UPDATE OR DELETE ON " + table +
                      " FOR EACH ROW EXECUTE FUNCTION dbo.test_record()");
    }
    std::string Statements()
    {
        // string_agg over no rows yields NULL; coalesce turns that into the empty string the tests
        // compare with.
        return Query("SELECT coalesce(string_agg(WHAT, ', ' ORDER BY N), '') FROM dbo.TEST_STATEMENTS");
    }
    // Makes inserts into table fail whose column equals value.
    void RefuseInsert(const std::string& table, const std::string& column, const std::string& value)
    {
        database.Exec("CREATE OR REPLACE FUNCTION dbo.test_refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                      "RAISE EXCEPTION 'refused by test'; END; $$");
        // The value goes in as SQL, so a text value must bring its own quotes, as in "'D'". The
        // exception aborts the insert before the row is stored.
        database.Exec("CREATE TRIGGER test_refuse BEFORE INSERT ON " + table + " FOR EACH ROW WHEN (NEW." + column +
                      " = " + value + ") EXECUTE FUNCTION dbo.test_refuse()");
    }
    std::string Markets(int user)
    {
        // One entry per market, sorted by its id: market 2 from 1 January to 31 December 2024
        // reads "2:20240101-20241231".
        return Query("SELECT coalesce(string_agg(MARKET_ID || ':' || to_char(BEGIN_DATE, 'YYYYMMDD') || '-' || "
                     "to_char(END_DATE, 'YYYYMMDD'), ' ' ORDER BY MARKET_ID), '') FROM dbo.USER_MARKET_PERM "
                     "WHERE USER_ID = " +
                     std::to_string(user));
    }
    std::string Permissions()
    {
        // Reads the whole table, not one user's part, so that back rights written for other users
        // show up too.
        return Query("SELECT coalesce(string_agg(CLIENT || '>' || TRADER_ORG, ' ' ORDER BY CLIENT, TRADER_ORG), '') "
                     "FROM dbo.CLIENTS_OF");
    }
    std::string Agencies(int user)
    {
        return Query("SELECT coalesce(string_agg(NEWS_AGENCY_CODE, ',' ORDER BY NEWS_AGENCY_CODE), '') FROM "
                     "dbo.USER_NA_PERM WHERE USER_ID = " +
                     std::to_string(user));
    }
};

std::string MarketRow(int market, const std::string& begin, const std::string& end)
{
    return "[[\"MARKET_ID\" " + std::to_string(market) + "] [\"BEGIN_DATE\" \"" + begin + "\"] [\"END_DATE\" \"" + end +
           "\"]]";
}

TEST_F(UserListWriters, MarketRightsWriteOnlyTheDifferenceInOrder)
{
    database.Exec("INSERT INTO dbo.USER_MARKET_PERM (USER_ID, MARKET_ID, BEGIN_DATE, END_DATE) VALUES "
                  "(5, 1, '2024-01-01', '2024-06-30'), (5, 2, '2024-01-01', '2024-06-30')");
    // Installed after the seed rows, so that their inserts are not in the log.
    RecordStatements("dbo.USER_MARKET_PERM", "MARKET_ID");
    const std::string key = R"(["KEYROW" [["USER_ID" 5]]] )";

    // A date that is not DD.MM.YYYY: nothing is written.
    for (const char* end : {"31.12", "31/12/2024", ""})
    {
        // Apart from its end date the row is valid. Had the request been carried out, market 1,
        // which is not in the list, would have been deleted.
        ModifyReply refused =
            Modify("ReplaceTable", "USER_MP", key + "[\"NEWROW\" [" + MarketRow(2, "01.01.2024", end) + "]]");
        EXPECT_EQ(refused.result, 0) << end;
        // The text of the administrator's language (Russian before his Init).
        EXPECT_EQ(refused.errorText, LoadResourseString(104, LANG_RUSSIAN, false)) << end;
    }
    EXPECT_EQ(Statements(), "");

    // Market 2 changes its end, 1 goes, 3 comes; the second row of a
    // market does not count.
    ModifyReply replaced =
        Modify("ReplaceTable", "USER_MP",
               key + "[\"NEWROW\" [" + MarketRow(3, "02.02.2024", "03.03.2025") +
                   MarketRow(2, "01.01.2024", "31.12.2024") + MarketRow(3, "09.09.2024", "09.09.2025") + "]]");
    EXPECT_EQ(replaced.result, 1) << replaced.errorDetail;
    // The request names market 3 first, yet its insert comes last: the order is update, delete,
    // insert, whatever the order of the rows.
    EXPECT_EQ(Statements(), "UPDATE 2, DELETE 1, INSERT 3");
    // Market 3 keeps the dates of its first row, 02.02.2024 to 03.03.2025.
    EXPECT_EQ(Markets(5), "2:20240101-20241231 3:20240202-20250303");

    // The same list again runs no statement.
    Modify("ReplaceTable", "USER_MP",
           key + "[\"NEWROW\" [" + MarketRow(2, "01.01.2024", "31.12.2024") + MarketRow(3, "02.02.2024", "03.03.2025") +
               "]]");
    // The rows came in another order this time, so the comparison goes by market and not by
    // position.
    EXPECT_EQ(Statements(), "UPDATE 2, DELETE 1, INSERT 3");

    EXPECT_EQ(Modify("DeleteFromTable", "USER_MP", key).result, 1);
    EXPECT_EQ(Markets(5), "");
}

TEST_F(UserListWriters, MarketClientRightsMatchTrimmedStoredCodes)
{
    database.Exec("INSERT INTO dbo.USER_MARKET_CLIENT_PERM (USER_ID, MARKET_ID, CLIENT_CODE, BEGIN_DATE, END_DATE) "
                  "VALUES (5, 1, ' C1 ', '2024-01-01', '2024-12-31'), (5, 1, 'C2', '2024-01-01', '2024-12-31')");
    RecordStatements("dbo.USER_MARKET_CLIENT_PERM", "CLIENT_CODE");
    // Market and dates equal the stored ones in each row, so only the code can cause a difference.
    auto row = [](const std::string& code)
    {
        return "[[\"MARKET_ID\" 1] [\"CLIENT_CODE\" \"" + code +
               "\"] [\"BEGIN_DATE\" \"01.01.2024\"] [\"END_DATE\" \"31.12.2024\"]]";
    };
    // " C1 " is C1; "C2 " is not C2; "O'K" is a new code.
    ModifyReply replaced =
        Modify("ReplaceTable", "USER_MCP",
               R"(["KEYROW" [["USER_ID" 5]]] ["NEWROW" [)" + row("C1") + row("C2 ") + row("O'K") + "]]");
    EXPECT_EQ(replaced.result, 1) << replaced.errorDetail;
    // C1 is missing from the log because its stored row was left alone. C2 is deleted and "C2 "
    // inserted with its trailing space, which is the blank before the second comma.
    EXPECT_EQ(Statements(), "DELETE C2, INSERT C2 , INSERT O'K");
}

TEST_F(UserListWriters, MessagePermissionsWithBackRights)
{
    // 5 may write to organisation 2 already; 8 (organisation 2) may write
    // to organisation 1, 9 may not.
    database.Exec("INSERT INTO dbo.CLIENTS_OF (CLIENT, TRADER_ORG) VALUES (5, 2), (5, 7), (8, 1)");
    ModifyReply replaced = Modify("ReplaceTable", "CLIENTS_OF",
                                  R"(["KEYROW" [["CLIENT" 5]]] ["NEWROW" [["TRADER_ORG" 2] ["TRADER_ORG" 3]]]
                                     ["OPTIONS" [["BACK_RIGHTS" 1]]])");
    EXPECT_EQ(replaced.result, 1) << replaced.errorDetail;
    // 5>7 goes and 5>3 comes. Organisation 2 has users 8 and 9: 8>1 was there and is not doubled,
    // 9>1 is added. No user belongs to organisation 3, so it yields no back right.
    EXPECT_EQ(Permissions(), "5>2 5>3 8>1 9>1");

    // Without back rights only the user's own list changes; a field of
    // another name stands for organisation 0.
    replaced = Modify(
        "ReplaceTable", "CLIENTS_OF",
        R"(["KEYROW" [["CLIENT" 5]]] ["NEWROW" [["TRADER_ORG" 2] ["OTHER" 9]]] ["OPTIONS" [["BACK_RIGHTS" 2]]])");
    EXPECT_EQ(replaced.result, 1);
    // 8>1 and 9>1 stay: a replace without back rights does not withdraw those given earlier.
    EXPECT_EQ(Permissions(), "5>0 5>2 8>1 9>1");

    // The insert replaces the whole list; a repeated organisation fails
    // the request and nothing of it stays.
    EXPECT_EQ(Modify("InsertIntoTable", "CLIENTS_OF", R"(["NEWROW" [["CLIENT" 5] ["TRADER_ORG" 4]]])").result, 1);
    EXPECT_EQ(Permissions(), "5>4 8>1 9>1");
    ModifyReply repeated =
        Modify("InsertIntoTable", "CLIENTS_OF", R"(["NEWROW" [["CLIENT" 5] ["TRADER_ORG" 6] ["TRADER_ORG" 6]]])");
    EXPECT_EQ(repeated.result, 0);
    EXPECT_NE(repeated.errorDetail, "");
    // The old entry 5>4 is still there, so the removal of the old list was undone together with
    // the first insert of 6.
    EXPECT_EQ(Permissions(), "5>4 8>1 9>1");
}

TEST_F(UserListWriters, NewsAgencyReplaceStopsAtTheFirstFailure)
{
    database.Exec("INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES (5, 'A'), (5, 'B')");
    RefuseInsert("dbo.USER_NA_PERM", "NEWS_AGENCY_CODE", "'D'");
    const std::string key = R"(["KEYROW" [["USER_ID" 5]]] )";
    // C could be inserted, D is refused by the trigger, and E follows the failure.
    ModifyReply failed =
        Modify("ReplaceTable", "USER_NA", key + R"(["NEWROW" [["NEWS_AGENCY_CODE" "C"] ["NEWS_AGENCY_CODE" "D"]
                                         ["NEWS_AGENCY_CODE" "E"]]])");
    EXPECT_EQ(failed.result, 0);
    EXPECT_NE(failed.errorDetail.find("refused by test"), std::string::npos) << failed.errorDetail;
    // Neither C was kept nor A and B removed: the failed replace leaves the list as it was.
    EXPECT_EQ(Agencies(5), "A,B");

    ModifyReply replaced =
        Modify("ReplaceTable", "USER_NA",
               key + R"(["NEWROW" [["NEWS_AGENCY_CODE" "B"] ["OTHER" "X"] ["NEWS_AGENCY_CODE" "O'C"]]])");
    EXPECT_EQ(replaced.result, 1) << replaced.errorDetail;
    // The field named OTHER is skipped here, whereas in CLIENTS_OF it became organisation 0. The
    // apostrophe in O'C must reach the table unchanged.
    EXPECT_EQ(Agencies(5), "B,O'C");
    EXPECT_EQ(Modify("DeleteFromTable", "USER_NA", key).result, 1);
    EXPECT_EQ(Agencies(5), "");
}

TEST_F(UserListWriters, SubBrokerSettingsDecide)
{
    database.Exec("INSERT INTO dbo.USER_NA_PERM (USER_ID, NEWS_AGENCY_CODE) VALUES (5, 'A')");
    // Broker 50 is refused message permissions but allowed news agencies, and 51 is refused news
    // agencies, so each setting is seen to act separately.
    const struct
    {
        int admin;
        const char* function;
        const char* table;
        const char* rows;
        bool allowed;
    } cases[] = {
        {51, "ReplaceTable", "USER_NA", R"(["KEYROW" [["USER_ID" 5]]])", false},
        {51, "DeleteFromTable", "USER_NA", R"(["KEYROW" [["USER_ID" 5]]])", false},
        {50, "ReplaceTable", "CLIENTS_OF", R"(["KEYROW" [["CLIENT" 5]]])", false},
        {50, "InsertIntoTable", "CLIENTS_OF", R"(["NEWROW" [["CLIENT" 5]]])", false},
        {50, "ReplaceTable", "USER_NA", R"(["KEYROW" [["USER_ID" 5]]] ["NEWROW" [["NEWS_AGENCY_CODE" "A"]]])", true},
    };
    for (const auto& c : cases)
    {
        const Reply reply =
            Call(kPort, c.admin, c.function, std::string("[\"TABLENAME\" \"") + c.table + "\"] " + c.rows);
        EXPECT_EQ(reply.result, c.allowed ? 1 : 0) << c.admin << " " << c.table << "\n" << reply.Text();
        if (!c.allowed)
        {
            // Result 0 alone could come from another failure; the refusal is recognised by this
            // field of the reply.
            EXPECT_NE(reply.Text().find("3: int 2\n"), std::string::npos) << reply.Text();
        }
    }
    // Either request of broker 51 would have emptied this list, as neither names an agency. The
    // allowed replace of broker 50 writes the same A again.
    EXPECT_EQ(Agencies(5), "A");
}

TEST_F(UserListWriters, AddressUpdateMakesTheWholeList)
{
    database.Exec("INSERT INTO dbo.USER_IP_ADDRESS (USER_ID, IP_ADDRESS) VALUES (5, '10.1.1.1'), (5, '10.2.2.2'), "
                  "(6, '10.3.3.3')");
    ModifyReply updated = Modify("UpdateTable", "USER_IP",
                                 R"(["KEYROW" [["USER_ID" 5]]] ["NEWROW" [["IP_ADDRESS" "10.0.0.1 - 10.0.0.9"]]])");
    EXPECT_EQ(updated.result, 1) << updated.errorDetail;
    EXPECT_EQ(Query("SELECT string_agg(USER_ID || '=' || IP_ADDRESS, ',' ORDER BY USER_ID) FROM dbo.USER_IP_ADDRESS"),
              "5=10.0.0.1 - 10.0.0.9,6=10.3.3.3");
    EXPECT_EQ(InitOutcome(Call(kPort, 5, "Init", InitRequest(), "10.0.0.7")), std::make_pair(1, 1));
    EXPECT_EQ(InitOutcome(Call(kPort, 5, "Init", InitRequest(), "10.2.2.2")), std::make_pair(1, 4));

    EXPECT_EQ(Modify("InsertIntoTable", "USER_IP", R"(["NEWROW" [["USER_ID" 5] ["IP_ADDRESS" "10.2.2.2"]]])").result,
              1);
    // Unlike the insert into CLIENTS_OF, this one adds to the list: the range and the new address
    // make 2.
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.USER_IP_ADDRESS WHERE USER_ID = 5"), "2");
    EXPECT_EQ(Modify("DeleteFromTable", "USER_IP", R"(["KEYROW" [["USER_ID" 5]]])").result, 1);
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.USER_IP_ADDRESS"), "1");
}

TEST_F(UserListWriters, ContactDataAndMessageGroup)
{
    const std::string key = R"(["KEYROW" [["USER_ID" 5]]] )";
    // Only PHONE is guarded against NULL. A NULL in SMS or EMAIL would make the whole text NULL,
    // so the expected strings also show that omitted fields are stored empty.
    const std::string contact = "SELECT coalesce(PHONE, 'null') || '/' || SMS || '/' || EMAIL FROM "
                                "dbo.USER_EXTRA_INFO WHERE USER_ID = 5";
    EXPECT_EQ(Modify("UpdateTable", "USER_EI", key + R"(["NEWROW" [["PHONE" "1"] ["EMAIL" "o'k@x"]]])").result, 1);
    EXPECT_EQ(Query(contact), "1//o'k@x");
    EXPECT_EQ(Modify("UpdateTable", "USER_EI", key + R"(["NEWROW" [["SMS" "2"]]])").result, 1);
    // Phone and email are gone although the request did not name them: an update rewrites the
    // whole record, so a caller must send every value it wants kept.
    EXPECT_EQ(Query(contact), "/2/");
    EXPECT_EQ(Modify("DeleteFromTable", "USER_EI", key).result, 1);
    EXPECT_EQ(Query(contact), "<none>");

    // The steps build on each other: empty with no group stored, a new group, the same again, a
    // change, and empty again, which removes the row.
    const struct
    {
        const char* group;
        const char* stored;
    } groups[] = {{"", "<none>"}, {"g'1", "g'1"}, {"g'1", "g'1"}, {"g2", "g2"}, {"", "<none>"}};
    for (const auto& g : groups)
    {
        ModifyReply reply = Modify("UpdateTable", "MSG_GROUP",
                                   key + "[\"NEWROW\" [[\"MSG_GROUP\" " + alerttext::Quote(g.group) + "]]]");
        EXPECT_EQ(reply.result, 1) << g.group << " " << reply.errorDetail;
        EXPECT_EQ(Query("SELECT MSG_GROUP FROM dbo.MSG_GROUPS WHERE USER_ID = 5"), g.stored) << g.group;
    }
    // The log shows the value with its apostrophe doubled, as in an SQL literal, while the table
    // holds g'1.
    EXPECT_NE(log.Read().find("MSG_GROUP[g''1]"), std::string::npos);
    // The last step above already removed the row, so deleting where nothing is stored still
    // succeeds.
    EXPECT_EQ(Modify("DeleteFromTable", "MSG_GROUP", key).result, 1);
}
} // namespace
