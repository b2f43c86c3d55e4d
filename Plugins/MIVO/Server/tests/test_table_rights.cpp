// The module's own check of table requests, row by row of TableRights.def:
// an administrator who may edit passes, one who holds the same permissions
// at the read level only is refused (unless the administrator's override
// lets him), and a sub-broker's administrator may change only his users.
#include "MHDX.h"
#include "MivoConstants.h"
#include "TMIVODB.h"
#include "VanmoorTestEnv.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace vanmoortest;

namespace
{
constexpr int kEditor = 20;
constexpr int kReader = 21;
constexpr int kBroker = 50;
constexpr int kMain = 60;

struct RightCase
{
    const char* table;
    char operation;
    // The request's rows in the alert text form; user 30 is of the
    // sub-broker's organisation, 31 of another one, 40 a trade role.
    const char* rows;
    bool readerAllowed;
    bool editorAllowed = true;
};

const RightCase kCases[] = {
    // Inserting users and addresses is every administrator's.
    {Mivo::TBL_USERS, 'I', R"(["NEWROW" [["USER_ID" 30]]])", true},
    {Mivo::TBL_USERS, 'U', R"(["KEYROW" [["USER_ID" 30]]])", false},
    {Mivo::TBL_USER_EI, 'U', R"(["KEYROW" [["USER_ID" 30]]])", false},
    {Mivo::TBL_USER_IP, 'I', R"(["NEWROW" [["USER_ID" 30]]])", true},
    {Mivo::TBL_USER_MP, 'R', R"(["KEYROW" [["USER_ID" 30]]])", false},
    {Mivo::TBL_USER_MCP, 'D', R"(["KEYROW" [["USER_ID" 30]]])", false},
    {Mivo::TBL_USER_NA, 'R', R"(["KEYROW" [["USER_ID" 30]]])", false},
    {Mivo::TBL_MSG_GROUP, 'U', R"(["KEYROW" [["USER_ID" 30]]])", false},
    {Mivo::TBL_USERS_PARENTS, 'R', R"(["KEYROW" [30]] ["NEWROW" [31 false]])", false},
    {Mivo::TBL_TRADE_ROLES, 'R', R"(["KEYROW" [["USER_ID" 30]]])", false},
    {Mivo::TBL_USER_2AUTH, 'D', R"(["KEYROW" [["USER_ID" 30]]])", false},
    // A user's class rights need 101, a trade role's 219.
    {Mivo::TBL_USER_SC, 'R', R"(["KEYROW" [["USER_ID" 30]]])", false},
    {Mivo::TBL_USER_ST, 'R', R"(["KEYROW" [["USER_ID" 40]]])", false},
    {Mivo::TBL_USER_SP_SF_ST, 'R', R"(["KEYROW" [["USER_ID" 40]]])", false},
    {Mivo::TBL_USER_PP, 'R', R"(["KEYROW" [["USER_ID" 30]]])", false},
    {Mivo::TBL_USER_2AUTH_PROVIDERS, 'R', "", false},
    {Mivo::TBL_MIVO_2AUTH_PROVIDERS, 'R', "", false},
    {Mivo::TBL_CLIENTS_OF, 'I', "", false},
    // Server management and keys of the system: the administrator's.
    {Mivo::TBL_VENDLE_ADMIN, 'R', "", true},
    {Mivo::TBL_RSA_KEY, 'U', R"(["KEYROW" [["USER_ID" 30]]])", true},
    {Mivo::TBL_VERBA_KEY, 'D', R"(["KEYROW" [["USER_ID" 30]]])", false},
    // A certificate's type: of the request (insert) or of the stored row.
    {Mivo::TBL_CRYPTO_KEY, 'I', R"(["NEWROW" [["USER_ID" 30] ["CRYPTO_TYPE" 9]]])", false},
    {Mivo::TBL_CRYPTO_KEY, 'U', R"(["KEYROW" [["USER_ID" 30] ["HASH_SUM" "h1"]]])", false},
    // Log-on names of kind 1 are the users' (insert: the override).
    {Mivo::TBL_RSA_SECUR_NAME, 'U', R"(["KEYROW" [["USER_ID" 30] ["KIND" 0]]])", false},
    {Mivo::TBL_RSA_SECUR_NAME, 'I', R"(["NEWROW" [["USER_ID" 30] ["KIND" 1]]])", true},
    {Mivo::TBL_SECCLASSES, 'I', "", false},
    {Mivo::TBL_CLASSES_LINKS, 'U', "", false},
    {Mivo::TBL_MARKETS, 'D', "", false},
    {Mivo::TBL_FIRMS, 'U', "", false},
    {Mivo::TBL_ORGANIZATIONS, 'I', "", false},
    {Mivo::TBL_NEWS, 'D', "", false},
    {Mivo::TBL_VENDLE_CONN_RESTRICTIONS, 'U', "", false},
    {Mivo::TBL_ORG_CONN_RESTRICTIONS, 'I', "", false},
    {Mivo::TBL_ROLE_PERM, 'U', "", false},
    {Mivo::TBL_CALENDARS, 'I', "", false},
    {Mivo::TBL_GROUP_CLASSES, 'D', "", false},
    {Mivo::TBL_PERSONS, 'I', "", true},
    {Mivo::TBL_BASE_LINK, 'I', "", true},
    // Commands: the command word, the table's command, or the request word
    // of a user-rights request.
    {"CLIENT_CODES", 'C', R"(["TABLENAME" "ANY"] ["COMMAND" "CLIENT_CODES"])", false},
    {"NEWS_AGENCIES", 'C', R"(["TABLENAME" "ANY"] ["COMMAND" "NEWS_AGENCIES"])", false},
    {"SERVER_CRYPTO_STORAGE.ADD", 'C', R"(["TABLENAME" "SERVER_CRYPTO_STORAGE"] ["COMMAND" "ADD"])", false},
    {"SERVER_CRYPTO_STORAGE.DELETE", 'C', R"(["TABLENAME" "SERVER_CRYPTO_STORAGE"] ["COMMAND" "DELETE"])", false},
    {"ENUMERATE", 'C', R"(["TABLENAME" ""] ["COMMAND" "ENUMERATE"])", true},
    {"OPTION_EXPIRE_DATE.READ", 'C', R"(["TABLENAME" "OPTION_EXPIRE_DATE"] ["COMMAND" "READ"])", true},
    {"OPTION_EXPIRE_DATE.WRITE", 'C', R"(["TABLENAME" "OPTION_EXPIRE_DATE"] ["COMMAND" "WRITE"])", false},
    {"USER_TEMPLATES.READ", 'C', R"(["TABLENAME" "USER_TEMPLATES"] ["COMMAND" "READ"])", true},
    {"SUBBROKERS.READ", 'C', R"(["TABLENAME" "SUBBROKERS"] ["COMMAND" "READ"])", true},
    {"CHECK_ADMIN_ACCESS", 'C',
     R"(["TABLENAME" "T"] ["COMMAND" "REQUEST_USER_RIGHTS"] ["DATA" ["CHECK_ADMIN_ACCESS" 30]])", true},
    {"CHECK_TRADE_RIGHTS", 'C',
     R"(["TABLENAME" "T"] ["COMMAND" "REQUEST_USER_RIGHTS"] ["DATA" ["CHECK_TRADE_RIGHTS" 30]])", true},
    {"RESET_TRADE_RIGHTS", 'C',
     R"(["TABLENAME" "T"] ["COMMAND" "REQUEST_USER_RIGHTS"] ["DATA" ["RESET_TRADE_RIGHTS" 30]])", false},
    // The user filter reads, the exchange of clients edits.
    {"REQUEST_ADDITIONAL_FILTER", 'C', R"(["TABLENAME" ""] ["COMMAND" "REQUEST_ADDITIONAL_FILTER"])", true},
    {"EXCHANGE_ALL", 'C', R"(["TABLENAME" "CLIENTS_OF"] ["COMMAND" "EXCHANGE_ALL"])", false},
    // Main administrators only.
    {"RESET_ADMIN_ACCESS", 'C',
     R"(["TABLENAME" "T"] ["COMMAND" "REQUEST_USER_RIGHTS"] ["DATA" ["RESET_ADMIN_ACCESS" 30]])", false, false},
};

Operation OperationOf(char letter)
{
    for (Operation op : {Operation::GetTable, Operation::InsertIntoTable, Operation::UpdateTable,
                         Operation::ReplaceTable, Operation::DeleteFromTable, Operation::CommandOnTable})
        if (MHDX::OperationLetter(op) == letter)
            return op;
    return Operation::None;
}

class VanmoorTableRights : public ::testing::Test
{
protected:
    VanmoorTableRights() : database(folder), log(folder)
    {
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE) VALUES (1, 100), (2, 200)");
        for (int id : {kEditor, kReader, 30, 31, 40, kBroker, kMain})
        {
            const std::string n = std::to_string(id);
            database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID) VALUES (" + n + ", " + (id == 30 ? "2" : "1") +
                          ")");
            database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, BEHAVIOR) VALUES (" + n + ", " + n + ", '" +
                          (id == kMain ? "q" : "") + "', " + (id == 40 ? "1" : "0") + ")");
        }
        // The same permissions at the edit and at the read level.
        std::vector<std::pair<int, int>> edit;
        std::vector<std::pair<int, int>> read;
        for (int permission : {1,   101, 102, 103, 104, 105, 106, 113, 114, 128, 129,
                               130, 131, 133, 134, 136, 150, 152, 153, 219, 220, 221})
        {
            edit.emplace_back(permission, 3);
            read.emplace_back(permission, 1);
        }
        database.GrantRights(kEditor, edit);
        database.GrantRights(kReader, read);
        // A role of kind 1, as the sub-brokers' role: a member of a role of
        // kind 0 would count among the module's ordinary users.
        database.GrantRights(kBroker, edit);
        database.Exec("UPDATE dbo.ROLES SET FLAGS = 1 WHERE ROLE_ID = " + std::to_string(9000 + kBroker));
        database.Exec("INSERT INTO dbo.CRYPTO_PRO_KEY (USER_ID, HASH_SUM, CRYPTO_TYPE) VALUES (30, 'h1', 'openssl'), "
                      "(30, 'h2', 'mystery')");
        const std::string brokers = folder.Write("subbrokers.ini", "[SubBroker_1]\nBrokerUsers=50\nOrgCodes=200\n");
        vanmoorINITIALIZE record(
            database.WriteInstance("instance.ini", "[SubBrokers]\nSubBrokerFile=" + brokers + "\n"),
            folder.Write("hestor.ini", "[General]\n"));
        initialized = db.Initialize(record, 7421);
    }

    // The check of the request with the table and rows, as the dispatch
    // runs it once the handler is found.
    bool Check(int user, const std::string& table, Operation op, const std::string& rows)
    {
        CAlert alert = alerttext::Parse("[\"TABLENAME\" " + alerttext::Quote(table) + "] " + rows);
        alert.set_begin();
        MHDX request(&db, op, alert, user, nullptr);
        EXPECT_TRUE(db.CheckConnection(user, request.connectionName, true));
        return db.CheckTableRights(request);
    }

    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
    TMIVODB db;
    bool initialized = false;
};

TEST_F(VanmoorTableRights, EveryRowAllowsTheEditorAndRefusesTheReader)
{
    ASSERT_TRUE(initialized) << log.Read();
    for (const RightCase& c : kCases)
    {
        const Operation op = OperationOf(c.operation);
        EXPECT_EQ(Check(kEditor, c.table, op, c.rows), c.editorAllowed) << c.table << " " << c.operation << "\n"
                                                                        << log.Read();
        EXPECT_EQ(Check(kReader, c.table, op, c.rows), c.readerAllowed) << c.table << " " << c.operation;
        // Reading needs no more than some right.
        EXPECT_TRUE(Check(kReader, c.table, Operation::GetTable, "")) << c.table;
    }

    // Every row of the rights file has its case.
    struct Row
    {
        const char* name;
        const char* operations;
    };
    const Row rows[] = {
#define TABLE_RIGHT(name, operations, rule, first, second, third, user) {name, operations},
#include "TableRights.def"
#undef TABLE_RIGHT
    };
    for (const Row& row : rows)
    {
        bool covered = false;
        for (const RightCase& c : kCases)
            covered = covered || (std::string(c.table) == row.name &&
                                  std::string(row.operations).find(c.operation) != std::string::npos);
        EXPECT_TRUE(covered) << row.name << " " << row.operations;
    }
}

TEST_F(VanmoorTableRights, SpecialRulesAndTheSubBroker)
{
    ASSERT_TRUE(initialized) << log.Read();
    const struct
    {
        int user;
        const char* table;
        Operation op;
        const char* rows;
        bool allowed;
    } cases[] = {
        // A certificate type no permission guards is nobody's.
        {kEditor, Mivo::TBL_CRYPTO_KEY, Operation::UpdateTable, R"(["KEYROW" [["USER_ID" 30] ["HASH_SUM" "h2"]]])",
         false},
        {kEditor, Mivo::TBL_CRYPTO_KEY, Operation::InsertIntoTable, R"(["NEWROW" [["CRYPTO_TYPE" 8]]])", false},
        // The hash is bound: a quote in it finds no row.
        {kEditor, Mivo::TBL_CRYPTO_KEY, Operation::DeleteFromTable,
         R"(["KEYROW" [["USER_ID" 30] ["HASH_SUM" "h1' OR '1'='1"]]])", false},
        // The sub-broker's administrator: his users only.
        {kBroker, Mivo::TBL_USER_EI, Operation::UpdateTable, R"(["KEYROW" [["USER_ID" 30]]])", true},
        {kBroker, Mivo::TBL_USER_EI, Operation::UpdateTable, R"(["KEYROW" [["USER_ID" 31]]])", false},
        {kBroker, Mivo::TBL_USER_IP, Operation::InsertIntoTable, R"(["NEWROW" [["USER_ID" 31]]])", false},
        {kBroker, Mivo::TBL_USER_IP, Operation::InsertIntoTable, R"(["NEWROW" []])", false},
        {kBroker, Mivo::TBL_USERS_PARENTS, Operation::ReplaceTable, R"(["KEYROW" [30]])", true},
        {kBroker, Mivo::TBL_USERS_PARENTS, Operation::ReplaceTable, R"(["KEYROW" [31]])", false},
        {kBroker, Mivo::TBL_MARKETS, Operation::UpdateTable, "", true},
        // Tables without a row need only some right.
        {kReader, Mivo::TBL_ROLES, Operation::InsertIntoTable, "", true},
        {31, Mivo::TBL_ROLES, Operation::GetTable, "", false},
        {31, Mivo::TBL_MY_ROLE, Operation::GetTable, "", true},
        {31, "ANY", Operation::CommandOnTable, R"(["COMMAND" "FOO"])", false},
        // A main administrator takes administrative rights away; the last
        // request word counts.
        {kMain, "T", Operation::CommandOnTable,
         R"(["COMMAND" "REQUEST_USER_RIGHTS"] ["DATA" ["CHECK_ADMIN_ACCESS" 30 "RESET_ADMIN_ACCESS" 30]])", true},
        {kEditor, "T", Operation::CommandOnTable,
         R"(["COMMAND" "REQUEST_USER_RIGHTS"] ["DATA" ["RESET_ADMIN_ACCESS" 30 "CHECK_ADMIN_ACCESS" 30]])", true},
        {kEditor, "T", Operation::CommandOnTable,
         R"(["COMMAND" "REQUEST_USER_RIGHTS"] ["DATA" ["CHECK_ADMIN_ACCESS" 30 "RESET_ADMIN_ACCESS" 30]])", false},
        // "CopyRights" checks its own rights.
        {kReader, "T", Operation::CommandOnTable, R"(["COMMAND" "CopyRights"])", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Check(c.user, c.table, c.op, c.rows), c.allowed) << c.user << " " << c.table << " " << c.rows;
}
} // namespace
