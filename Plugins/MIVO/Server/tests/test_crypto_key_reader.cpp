// The reader of users' certificates ("CRYPTO_KEY"): the rows an acting
// administrator may see by his rights on certificate types, its filters
// (a client's type name never becomes part of the statement), and the form
// of its rows.
#include "RoleUsersRights.h"
#include "TMIVODB.h"

#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace vanmoortest;

namespace
{
constexpr int kPort = 7412;

// The parts of a GetTable reply.
struct KeyTable : TableReply
{
    using TableReply::TableReply;
    // The hash sums (column 8) of the rows, sorted (the reader does not
    // order its rows).
    std::vector<std::string> Hashes() const
    {
        std::vector<std::string> hashes;
        Fields all(rowsAlert);
        while (!all.AtEnd())
        {
            Fields row(all.Nested());
            for (int i = 0; i < 7; ++i)
                i == 0 ? (void)row.Int() : (void)row.Text();
            hashes.push_back(row.Text());
        }
        std::sort(hashes.begin(), hashes.end());
        return hashes;
    }
};

class CryptoKeyReader : public ::testing::Test
{
protected:
    // Acting administrators: 1 may see "openssl" keys only, 2 holds no
    // permission of certificates, 3 may see every known type, 4 holds the
    // openssl permission without its bit 1.
    CryptoKeyReader() : database(folder), log(folder)
    {
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (1, 100, 'Firm One')");
        database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, "
                      "PERSON_LAST_NAME) VALUES (5, 1, 'First5', 'Middle5', 'Last5'), (6, 1, 'First6', NULL, 'Last6')");
        // User 6 is disabled: his keys are listed all the same.
        database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES (5, 5, '', 'n', 0), "
                      "(6, 6, '', 'y', 0)");
        database.Exec("INSERT INTO dbo.CRYPTO_PRO_KEY (USER_ID, HASH_SUM, CRYPTO_TYPE, CERTIFICATE_SUBJECT, "
                      "CERTIFICATE_NUMBER, CERTIFICATE_ISSUER, DISABLED, CIPHER, SIGN, BEGIN_DATE, END_DATE, "
                      "ASSIGN_DATE, REVOKE_DATE) VALUES "
                      "(5, 'h1', 'openssl', 'CN=A' || chr(1) || 'B', 'N' || chr(2), 'Issuer', 'n', 'y', NULL, "
                      "'2024-01-02 03:04:05', NULL, '2024-02-03 04:05:06.789', NULL)");
        database.Exec("INSERT INTO dbo.CRYPTO_PRO_KEY (USER_ID, HASH_SUM, CRYPTO_TYPE) VALUES "
                      "(5, 'h2', 'OpenSSL'), (6, 'h3', 'openssl'), (5, 'h4', 'cryptopro'), (5, 'h5', 'mystery'), "
                      "(5, 'h6', 'open''ssl'), (6, 'h7', NULL), (5, 'h8', 'OPENSSL ')");
    }

    // The rights come from roles of their own: the module merges them at
    // each administrator's first request.
    void Start()
    {
        database.GrantRights(1, {{153, 1}, {105, 1}});
        database.GrantRights(2, {{1, 1}});
        std::vector<std::pair<int, int>> all;
        for (int permission : {106, 107, 108, 109, 110, 111, 153})
            all.emplace_back(permission, 1);
        database.GrantRights(3, all);
        database.GrantRights(4, {{153, 2}});
        vanmoorINITIALIZE record(database.WriteInstance("instance.ini"), folder.Write("hestor.ini", "[General]\n"));
        ASSERT_TRUE(module.Initialize(record, kPort)) << log.Read();
    }

    // A "GetTable" of "CRYPTO_KEY" by the acting user: the result, the
    // reply in alert.
    int Read(CAlert& alert, int user, const std::string& filter, const std::string& params)
    {
        std::string payload = "[\"TABLENAME\" \"CRYPTO_KEY\"]";
        if (!filter.empty())
            payload += " [\"FILTER\" " + alerttext::Quote(filter) + "] [\"FILTERPARAMS\" [" + params + "]]";
        alert = alerttext::Parse(payload);
        alert.set_begin();
        return module.GetTable(alert, user);
    }
    KeyTable ReadRows(int user, const std::string& filter = std::string(), const std::string& params = std::string())
    {
        CAlert alert;
        EXPECT_EQ(Read(alert, user, filter, params), 1) << alerttext::Format(alert) << log.Read();
        return KeyTable(alert);
    }

    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
    TMIVODB module;
};

using Hashes = std::vector<std::string>;

TEST_F(CryptoKeyReader, RowsOfTheTypesTheAdministratorMaySee)
{
    Start();
    // Only "openssl" in any case; a type the system does not know (h5, h6,
    // h7, h8) is never shown, whatever the rights.
    KeyTable openssl = ReadRows(1);
    EXPECT_EQ(openssl.count, 3);
    EXPECT_EQ(openssl.filterEmpty, 1);
    EXPECT_EQ(openssl.Hashes(), (Hashes{"h1", "h2", "h3"}));

    KeyTable all = ReadRows(3);
    EXPECT_EQ(all.count, 4);
    EXPECT_EQ(all.Hashes(), (Hashes{"h1", "h2", "h3", "h4"}));

    // No permission of certificates, or the permission without its bit:
    // no rows, and no error.
    for (int user : {2, 4})
    {
        KeyTable none = ReadRows(user);
        EXPECT_EQ(none.count, 0) << user;
        EXPECT_EQ(none.rows, "") << user;
        EXPECT_EQ(CountOf(none.columns, "text"), 16) << user;
    }
}

TEST_F(CryptoKeyReader, Filters)
{
    Start();
    struct Case
    {
        const char* filter;
        const char* params;
        Hashes hashes;
    } cases[] = {
        {"USERNTYPE", R"(["USER_ID" 5])", {"h1", "h2", "h4"}},
        {"USERNTYPE", R"(["USER_ID" 6])", {"h3"}},
        {"USERNTYPE", R"(["USER_ID" -1])", {"h1", "h2", "h3", "h4"}},
        // The type is compared as the database compares texts.
        {"USERNTYPE", R"(["CRYPTO_TYPE" "openssl"])", {"h1", "h3"}},
        {"USERNTYPE", R"(["USER_ID" 6] ["CRYPTO_TYPE" "openssl"])", {"h3"}},
        {"USERNTYPE", R"(["USER_ID" 5] ["CRYPTO_TYPE" "OpenSSL"])", {"h2"}},
        {"USERNTYPE", R"(["CRYPTO_TYPE" ""])", {"h1", "h2", "h3", "h4"}},
        // A type with an apostrophe is a type name like any other; one
        // written to widen the statement finds nothing.
        {"USERNTYPE", R"(["CRYPTO_TYPE" "open'ssl"])", {}},
        {"USERNTYPE", R"(["CRYPTO_TYPE" "x' OR '1'='1"])", {}},
        {"USERNTYPE", R"(["CRYPTO_TYPE" "openssl' --"])", {}},
        // Another filter text: the parameters are not read.
        {"OTHER", R"(["USER_ID" 6] ["CRYPTO_TYPE" "cryptopro"])", {"h1", "h2", "h3", "h4"}},
    };
    for (const Case& c : cases)
    {
        KeyTable reply = ReadRows(3, c.filter, c.params);
        EXPECT_EQ(reply.Hashes(), c.hashes) << c.filter << " " << c.params;
        EXPECT_EQ(reply.count, static_cast<int>(c.hashes.size())) << c.params;
        EXPECT_EQ(reply.filterEmpty, 0);
    }
    // The key of the type with the apostrophe is there to be found: the
    // statement matches it exactly, the rights check then drops it.
    EXPECT_EQ(database.Query("SELECT HASH_SUM FROM dbo.CRYPTO_PRO_KEY WHERE CRYPTO_TYPE = 'open''ssl'"), "h6");
}

TEST_F(CryptoKeyReader, RowFormHasTwoDatesBeyondTheColumnNames)
{
    Start();
    KeyTable reply = ReadRows(1, "USERNTYPE", R"(["USER_ID" 5] ["CRYPTO_TYPE" "openssl"])");
    ASSERT_EQ(reply.count, 1);
    EXPECT_EQ(reply.rows, "1: alert [18]\n"
                          "  1: int 5\n"
                          "  2: text \"First5\"\n"
                          "  3: text \"Middle5\"\n"
                          "  4: text \"Last5\"\n"
                          "  5: text \"CN=A\\xB2B\"\n"
                          "  6: text \"N\\xB3\"\n"
                          "  7: text \"Issuer\"\n"
                          "  8: text \"h1\"\n"
                          "  9: byte 110\n"
                          "  10: text \"openssl\"\n"
                          "  11: byte 121\n"
                          "  12: byte 0\n"
                          "  13: int 100\n"
                          "  14: text \"Firm One\"\n"
                          "  15: text \"2024-01-02T03:04:05\"\n"
                          "  16: text \"1900-01-01T00:00:00\"\n"
                          "  17: text \"2024-02-03T04:05:06\"\n"
                          "  18: text \"\"\n");
    EXPECT_EQ(reply.columns, "1: text \"USER_ID\"\n2: text \"PERSON_FIRST_NAME\"\n3: text \"PERSON_MIDDLE_NAME\"\n"
                             "4: text \"PERSON_LAST_NAME\"\n5: text \"CERTIFICATE_SUBJECT\"\n"
                             "6: text \"CERTIFICATE_NUMBER\"\n7: text \"CERTIFICATE_ISSUER\"\n8: text \"HASH_SUM\"\n"
                             "9: text \"DISABLED\"\n10: text \"CRYPTO_TYPE\"\n11: text \"CIPHER\"\n12: text \"SIGN\"\n"
                             "13: text \"ORG_CODE\"\n14: text \"ORG_NAME\"\n15: text \"BEGIN_DATE\"\n"
                             "16: text \"END_DATE\"\n");

    // A null middle name and empty columns of a disabled user's key.
    KeyTable other = ReadRows(1, "USERNTYPE", R"(["USER_ID" 6])");
    ASSERT_EQ(other.count, 1);
    EXPECT_NE(other.rows.find("  1: int 6\n  2: text \"First6\"\n  3: text \"\"\n  4: text \"Last6\"\n"
                              "  5: text \"\"\n"),
              std::string::npos)
        << other.rows;
    EXPECT_NE(other.rows.find("  9: byte 110\n  10: text \"openssl\"\n  11: byte 0\n  12: byte 0\n"), std::string::npos)
        << other.rows;
}

TEST_F(CryptoKeyReader, FailingStatementIsTheReadError)
{
    Start();
    database.Exec("ALTER TABLE dbo.CRYPTO_PRO_KEY RENAME TO CRYPTO_PRO_KEY_AWAY");
    for (const char* params : {"", R"(["CRYPTO_TYPE" "openssl"])"})
    {
        CAlert alert;
        EXPECT_EQ(Read(alert, 3, "USERNTYPE", params), 0) << params;
        Fields fields(alert);
        EXPECT_EQ(fields.Text(), "GetTable");
        EXPECT_EQ(fields.Text(), "CRYPTO_KEY");
        EXPECT_EQ(fields.Int(), 4);
        const std::string text = fields.Text();
        EXPECT_NE(text.find(" CRYPTO_KEY. Error["), std::string::npos) << text;
        EXPECT_NE(text.find("crypto_pro_key"), std::string::npos) << text;
    }
}
} // namespace
