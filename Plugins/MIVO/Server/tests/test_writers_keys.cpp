// Writers of users' certificates ("CRYPTO_KEY"), the platform's RSA keys
// and Verba keys, through the real module file on a database of their own.
#include "LogOnFixture.h"
#include "ModifyReply.h"

using namespace vanmoortest;

namespace
{
// The dates row after a key writer's reply: assign and revoke texts.
std::pair<std::string, std::string> DatesRow(ModifyReply& reply)
{
    // The row is a list of two pairs, each a name followed by its value. Reading moves reply.rest
    // forward, so take the dates once per reply and keep the result.
    Fields row(reply.rest.Nested());
    Fields assign(row.Nested());
    Fields revoke(row.Nested());
    // Each Text() call steps to the next field, so the names have to be read here before the
    // return can pick up the values.
    EXPECT_EQ(assign.Text(), "ASSIGN_DATE");
    EXPECT_EQ(revoke.Text(), "REVOKE_DATE");
    return {assign.Text(), revoke.Text()};
}

// "YYYY-MM-DDThh:mm:ss" of a time the server made.
bool IsServerTime(const std::string& text)
{
    // The length is tested first, so an empty text or "null" gives false before any character is
    // indexed. Only the shape and the century are checked, not each digit.
    return text.size() == 19 && text[4] == '-' && text[10] == 'T' && text.compare(0, 2, "20") == 0;
}

// Each test sends its request through Modify, reads the answer with ModifyReply and then compares
// the stored rows by SQL, so reply and database are checked against each other.
class KeyWriters : public LogOnPort
{
protected:
    // Administrator 1 (English texts) acts; users 5, 6 and 12 hold keys.
    void SetUp() override
    {
        // Users and rights are written before Start, so the module finds them in place when it
        // comes up.
        AddUser(1, "q");
        database.GrantRights(1, {{1, 1}, {101, 3}, {104, 3}, {105, 3}, {106, 3}, {107, 3}, {153, 3}});
        for (int id : {5, 6, 12})
            AddUser(id);
        Start();
        // The locale 1033 given here is what makes the English error texts expected below come
        // back. A failed assertion in SetUp keeps the test body from running.
        ASSERT_EQ(InitOutcome(Call(kPort, 1, "Init", InitRequest(1033))).first, 1);
    }

    Reply Modify(const std::string& function, const std::string& table, const std::string& rows)
    {
        // The rows are pasted into the request as they are, so callers supply the brackets and
        // quotes themselves. The raw Reply is returned because a refusal does not have the fields
        // of a modify reply.
        return Call(kPort, 1, function, "[\"TABLENAME\" \"" + table + "\"] " + rows);
    }
    // A certificate row of the new row: the fields given, the rest fixed.
    static std::string Certificate(const std::string& hash, const std::string& more)
    {
        // Gives bare fields without the enclosing brackets, so callers can wrap them in NEWROW.
        // The apostrophe in the issuer sends a quote character through each certificate statement.
        return "[\"CERTIFICATE_NUMBER\" \"N1\"] [\"CERTIFICATE_ISSUER\" \"O'Issuer\"] [\"CERTIFICATE_SUBJECT\" "
               "\"Subject\"] [\"CIPHER\" \"y\"] [\"SIGN\" \"n\"] [\"HASH_SUM\" \"" +
               hash + "\"] " + more;
    }
    std::string Certificates(int user)
    {
        // A row reads like "h2/openssl/y/1901-01-01/set", sorted by hash; a user without rows
        // gives an empty text. In SQL a null operand makes the whole concatenation null and
        // string_agg skips it, so the dates that may be null are replaced by words. The revoke
        // date is reduced to "set" because its exact time is not known in advance.
        return Query("SELECT coalesce(string_agg(HASH_SUM || '/' || CRYPTO_TYPE || '/' || DISABLED || '/' || "
                     "coalesce(to_char(BEGIN_DATE, 'YYYY-MM-DD'), 'null') || '/' || "
                     "CASE WHEN REVOKE_DATE IS NULL THEN 'null' ELSE 'set' END, ' ' ORDER BY HASH_SUM), '') "
                     "FROM dbo.CRYPTO_PRO_KEY WHERE USER_ID = " +
                     std::to_string(user));
    }
};

// The cases build on each other: all belong to user 5, so each expected list still holds the rows
// stored before it. "h3" can be sent three times because it is refused each time. Type "2" is
// stored as the name "cryptopro", while a known name such as "openssl" is stored unchanged.
TEST_F(KeyWriters, CryptoKeyInsertStoresTypeNameAndValidityDates)
{
    const struct
    {
        std::string hash;
        std::string more;
        int result;
        std::string stored; // the user's rows afterwards
    } cases[] = {
        // A year of 1900 or below is no date; 1901 is stored as given.
        {"h1", R"(["USER_ID" 5] ["CRYPTO_TYPE" "2"] ["DISABLED" "n"] ["BEGIN_DATE" "1900-05-01T00:00:00"]
                  ["END_DATE" "2030-01-01T00:00:00"])",
         1, "h1/cryptopro/n/null/null"},
        {"h2", R"(["USER_ID" 5] ["CRYPTO_TYPE" "openssl"] ["DISABLED" "y"] ["BEGIN_DATE" "1901-01-01T00:00:00"]
                  ["END_DATE" ""])",
         1, "h1/cryptopro/n/null/null h2/openssl/y/1901-01-01/set"},
        // No provider of that name or number: nothing is stored.
        {"h3", R"(["USER_ID" 5] ["CRYPTO_TYPE" "foo"] ["BEGIN_DATE" ""] ["END_DATE" ""])", 0,
         "h1/cryptopro/n/null/null h2/openssl/y/1901-01-01/set"},
        {"h3", R"(["USER_ID" 5] ["CRYPTO_TYPE" "6"] ["BEGIN_DATE" ""] ["END_DATE" ""])", 0,
         "h1/cryptopro/n/null/null h2/openssl/y/1901-01-01/set"},
        // Both validity dates must come.
        {"h3", R"(["USER_ID" 5] ["CRYPTO_TYPE" "1"] ["BEGIN_DATE" ""])", 0,
         "h1/cryptopro/n/null/null h2/openssl/y/1901-01-01/set"},
    };
    for (const auto& c : cases)
    {
        ModifyReply reply(
            Modify("InsertIntoTable", "CRYPTO_KEY", "[\"NEWROW\" [" + Certificate(c.hash, c.more) + "]]"));
        EXPECT_EQ(reply.result, c.result) << c.more;
        EXPECT_EQ(reply.errorText, c.result == 1 ? "" : "Error inserting in the table") << c.more;
        EXPECT_EQ(Certificates(5), c.stored) << c.more;
        // The dates row follows a successful reply only; after a failure the reply must end, and
        // DatesRow would have nothing to read.
        if (c.result == 1)
        {
            const auto [assign, revoke] = DatesRow(reply);
            EXPECT_TRUE(IsServerTime(assign)) << assign;
            // "h2" is inserted already disabled, so it is revoked at the very time it is assigned.
            // "h1" is enabled and its missing revoke date comes as an empty text.
            EXPECT_EQ(revoke, c.hash == "h2" ? assign : "");
        }
        else
            EXPECT_TRUE(reply.atEnd);
    }
    // The issuer's apostrophe is stored as sent.
    EXPECT_EQ(Query("SELECT CERTIFICATE_ISSUER FROM dbo.CRYPTO_PRO_KEY WHERE HASH_SUM = 'h1'"), "O'Issuer");
}

TEST_F(KeyWriters, CryptoKeyHashOfAnotherUserIsRefused)
{
    // Written straight to the table, past the writer's own check: one hash held by another user,
    // one by user 5 for the update, and one under a negative id.
    database.Exec("INSERT INTO dbo.CRYPTO_PRO_KEY (USER_ID, HASH_SUM, CRYPTO_TYPE, DISABLED) VALUES "
                  "(12, 'held', 'openssl', 'n'), (5, 'mine', 'openssl', 'n'), (-3, 'orphan', 'openssl', 'n')");
    const std::string refusal = "This key can not be saved because it is already a user with an ID 12";
    const std::string dates = R"(["BEGIN_DATE" ""] ["END_DATE" ""])";

    ModifyReply insert(
        Modify("InsertIntoTable", "CRYPTO_KEY",
               "[\"NEWROW\" [" + Certificate("held", "[\"USER_ID\" 5] [\"CRYPTO_TYPE\" \"openssl\"] " + dates) + "]]"));
    EXPECT_EQ(insert.result, 0);
    EXPECT_EQ(insert.errorText, refusal);
    EXPECT_TRUE(insert.atEnd);

    // An update to that hash is refused the same way; the row stays.
    ModifyReply update(Modify("UpdateTable", "CRYPTO_KEY",
                              "[\"KEYROW\" [[\"USER_ID\" 5] [\"HASH_SUM\" \"mine\"]]] [\"NEWROW\" [" +
                                  Certificate("held", dates) + "]]"));
    // The new row carries no USER_ID, so the user whose hash is compared with the holder's comes
    // from the key row.
    EXPECT_EQ(update.result, 0);
    EXPECT_EQ(update.errorText, refusal);
    EXPECT_EQ(Certificates(5), "mine/openssl/n/null/null");

    // A holder with a negative id does not count.
    ModifyReply orphan(Modify(
        "InsertIntoTable", "CRYPTO_KEY",
        "[\"NEWROW\" [" + Certificate("orphan", "[\"USER_ID\" 6] [\"CRYPTO_TYPE\" \"openssl\"] " + dates) + "]]"));
    EXPECT_EQ(orphan.result, 1) << orphan.errorDetail;
}

// One row goes through all the steps, each starting from what the last one left: enabled,
// disabled, enabled under a new hash, deleted. Changing the order changes the expected dates.
TEST_F(KeyWriters, CryptoKeyUpdateFollowsTheDisabledFlag)
{
    // The assign date lies years back, so a date that was kept cannot be mistaken for one the
    // server has just made.
    database.Exec("INSERT INTO dbo.CRYPTO_PRO_KEY (USER_ID, HASH_SUM, CRYPTO_TYPE, DISABLED, ASSIGN_DATE) VALUES "
                  "(5, 'k', 'openssl', 'n', '2020-02-03 04:05:06')");
    const std::string dates = R"(["BEGIN_DATE" ""] ["END_DATE" ""])";
    // from finds the row and to becomes its hash. CRYPTO_TYPE is not sent, and the stored
    // "openssl" outlasts the updates.
    auto update = [&](const std::string& from, const std::string& to, const std::string& disabled)
    {
        return ModifyReply(Modify("UpdateTable", "CRYPTO_KEY",
                                  "[\"KEYROW\" [[\"USER_ID\" 5] [\"HASH_SUM\" \"" + from + "\"]]] [\"NEWROW\" [" +
                                      Certificate(to, "[\"DISABLED\" \"" + disabled + "\"] " + dates) + "]]"));
    };
    // Unchanged flag and hash: the stored dates stay, a null revoke date
    // stays null.
    ModifyReply same = update("k", "k", "n");
    ASSERT_EQ(same.result, 1) << same.errorDetail;
    EXPECT_EQ(DatesRow(same), std::make_pair(std::string("2020-02-03T04:05:06"), std::string()));
    EXPECT_EQ(Query("SELECT coalesce(REVOKE_DATE::text, 'null') FROM dbo.CRYPTO_PRO_KEY"), "null");

    ModifyReply disabled = update("k", "k", "y");
    ASSERT_EQ(disabled.result, 1);
    const auto [assign, revoke] = DatesRow(disabled);
    EXPECT_EQ(assign, "2020-02-03T04:05:06");
    EXPECT_TRUE(IsServerTime(revoke)) << revoke;
    // The reply must name the same second that was stored, not a time taken separately.
    EXPECT_EQ(Query("SELECT to_char(REVOKE_DATE, 'YYYY-MM-DD\"T\"HH24:MI:SS') FROM dbo.CRYPTO_PRO_KEY"), revoke);

    // Enabled again: "null" and no revoke date; a new hash is assigned now.
    ModifyReply enabled = update("k", "k2", "n");
    ASSERT_EQ(enabled.result, 1);
    const auto [newAssign, noRevoke] = DatesRow(enabled);
    EXPECT_TRUE(IsServerTime(newAssign)) << newAssign;
    // A revoke date that was just removed is answered with the word "null", whereas one that was
    // null before and untouched came as an empty text in the first update.
    EXPECT_EQ(noRevoke, "null");
    EXPECT_EQ(Certificates(5), "k2/openssl/n/null/null");

    ModifyReply removed(Modify("DeleteFromTable", "CRYPTO_KEY", R"(["KEYROW" [["USER_ID" 5] ["HASH_SUM" "k2"]]])"));
    EXPECT_EQ(removed.result, 1);
    EXPECT_EQ(Certificates(5), "");
}

TEST_F(KeyWriters, RsaKeyInsertThroughTheProcedure)
{
    // User 6 holds "ABC" beforehand, which sets up the refusal at the end and accounts for one of
    // the two rows counted there.
    AddKey(6, "ABC", "00");
    const std::string key600(600, 'k');
    ModifyReply inserted(Modify("InsertIntoTable", "RSA_KEY",
                                R"(["NEWROW" [["USER_ID" 5] ["RSA_KEY_ID" "0123456789abcdefXYZW"] ["KEY_SECRET" "nn"]
                                   ["KEY_BITS" 70000] ["KEY_TIME" "2024-05-06T07:08:09"] ["RSA_KEY" ")" +
                                    key600 + R"("] ["KEY_DISABLED" "yes"]]])"));
    ASSERT_EQ(inserted.result, 1) << inserted.errorDetail;
    // The reply's record id is the KEY_ID of the new row, so the row can be looked up by it.
    const std::string id = std::to_string(inserted.recordId);
    // Oversized values are cut to fit: the 20 characters of the id to 16, "nn" to "n" and "yes" to
    // "y". KEY_BITS keeps its low 16 bits, 70000 - 65536 = 4464. The key text of 600 characters
    // must arrive whole.
    EXPECT_EQ(Query("SELECT PERSON_ID || '/' || RSA_KEY_ID || '/' || KEY_SECRET || '/' || KEY_BITS || '/' || "
                    "KEY_TIME || '/' || length(RSA_KEY) || '/' || KEY_DISABLED FROM dbo.RSA_KEY WHERE KEY_ID = " +
                    id),
              "5/0123456789abcdef/n/4464/2024-05-06 07:08:09/600/y");
    // The length alone would not show changed characters, so the content is compared as well.
    // Query gives a lone boolean as "1".
    EXPECT_EQ(Query("SELECT RSA_KEY = repeat('k', 600) FROM dbo.RSA_KEY WHERE KEY_ID = " + id), "1");
    const auto [assign, revoke] = DatesRow(inserted);
    EXPECT_TRUE(IsServerTime(assign)) << assign;
    // Inserted as disabled, the key is assigned and revoked at one and the same time.
    EXPECT_EQ(revoke, assign);

    // An id already held: the error reply, and nothing more is stored.
    const Reply refused = Modify("InsertIntoTable", "RSA_KEY", R"(["NEWROW" [["USER_ID" 5] ["RSA_KEY_ID" "ABC"]]])");
    // Unlike a failed certificate insert, this is answered with function, table, code and text, so
    // the raw Reply is compared instead of a ModifyReply.
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.Text(), "1: text \"InsertIntoTable\"\n2: text \"RSA_KEY\"\n3: int 7\n4: text \"Key [ABC] is in "
                              "use by another user.\"\n");
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.RSA_KEY"), "2");
}

TEST_F(KeyWriters, RsaKeyUpdateAndDelete)
{
    AddKey(5, "K5", "00");
    // No WHERE is needed, as the key added above is the only row. The fixed old date shows later
    // whether the assign date was kept or renewed.
    database.Exec("UPDATE dbo.RSA_KEY SET ASSIGN_DATE = '2021-01-01 00:00:00'");
    const std::string key = Query("SELECT KEY_ID FROM dbo.RSA_KEY");
    // person is either empty or a whole PERSON_ID field, placed beside a USER_ID that stays 5. The
    // apostrophe in the new id has to survive the statement.
    auto update = [&](const std::string& person, const std::string& disabled)
    {
        return ModifyReply(Modify("UpdateTable", "RSA_KEY",
                                  "[\"KEYROW\" [[\"KEY_ID\" " + key + "]]] [\"NEWROW\" [" + person +
                                      R"( ["USER_ID" 5] ["RSA_KEY_ID" "K5'"] ["KEY_SECRET" "n"] ["KEY_BITS" 512]
                                      ["KEY_TIME" "2024-01-02T03:04:05"] ["RSA_KEY" "AB"] ["KEY_DISABLED" ")" +
                                      disabled + "\"]]]"));
    };
    // The user's own person keeps the assign date.
    ModifyReply kept = update("", "n");
    ASSERT_EQ(kept.result, 1) << kept.errorDetail;
    EXPECT_EQ(DatesRow(kept), std::make_pair(std::string("2021-01-01T00:00:00"), std::string()));
    EXPECT_EQ(Query("SELECT RSA_KEY_ID || '/' || KEY_BITS || '/' || RSA_KEY FROM dbo.RSA_KEY"), "K5'/512/AB");

    // Another person: assigned now; disabled: revoked now.
    ModifyReply moved = update("[\"PERSON_ID\" 6]", "y");
    ASSERT_EQ(moved.result, 1);
    const auto [assign, revoke] = DatesRow(moved);
    EXPECT_TRUE(IsServerTime(assign)) << assign;
    // The change of person and the change of flag come in one update and share one time.
    EXPECT_EQ(revoke, assign);
    // Inside a concatenation PostgreSQL writes a boolean as "true", not as the "1" that Query
    // gives for a lone one.
    EXPECT_EQ(Query("SELECT PERSON_ID || '/' || (REVOKE_DATE IS NOT NULL) FROM dbo.RSA_KEY"), "6/true");

    ModifyReply enabled = update("[\"PERSON_ID\" 6]", "n");
    // The flag goes from "y" back to "n" for the same person, so the revoke date is removed and
    // answered with "null".
    EXPECT_EQ(DatesRow(enabled).second, "null");
    EXPECT_EQ(Query("SELECT REVOKE_DATE IS NULL FROM dbo.RSA_KEY"), "1");

    EXPECT_EQ(ModifyReply(Modify("DeleteFromTable", "RSA_KEY", "[\"KEYROW\" [[\"KEY_ID\" " + key + "]]]")).result, 1);
    EXPECT_EQ(Query("SELECT count(*) FROM dbo.RSA_KEY"), "0");
}

// The cases run in order on a single key: insert, a refused second insert, update, delete and a
// delete that finds nothing. An update changes DISABLED but not the id, so the "other" it sends is
// not stored. Deleting a key that is already gone still answers 1.
TEST_F(KeyWriters, VerbaKeys)
{
    const struct
    {
        const char* function;
        const char* rows;
        int result;
        const char* stored;
    } cases[] = {
        {"InsertIntoTable", R"(["NEWROW" [["USER_ID" 5] ["VERBA_KEY_ID" "v'1"] ["DISABLED" "n"]]])", 1, "v'1/n"},
        {"InsertIntoTable", R"(["NEWROW" [["USER_ID" 5] ["VERBA_KEY_ID" "v'1"]]])", 0, "v'1/n"},
        {"UpdateTable", R"(["KEYROW" [["USER_ID" 5] ["VERBA_KEY_ID" "v'1"]]] ["NEWROW" [["DISABLED" "y"]
                           ["VERBA_KEY_ID" "other"]]])",
         1, "v'1/y"},
        {"DeleteFromTable", R"(["KEYROW" [["USER_ID" 5] ["VERBA_KEY_ID" "v'1"]]])", 1, ""},
        {"DeleteFromTable", R"(["KEYROW" [["USER_ID" 5] ["VERBA_KEY_ID" "v'1"]]])", 1, ""},
    };
    for (const auto& c : cases)
    {
        ModifyReply reply(Modify(c.function, "VERBA_KEY", c.rows));
        EXPECT_EQ(reply.result, c.result) << c.function << " " << c.rows;
        // Reads the whole table without a user filter, so a stray row would show up too; coalesce
        // turns the null of an empty table into an empty text.
        EXPECT_EQ(Query("SELECT coalesce(string_agg(VERBA_KEY_ID || '/' || DISABLED, ' '), '') FROM dbo.VERBA_KEY"),
                  c.stored)
            << c.function << " " << c.rows;
    }
}
} // namespace
