// The details of users as user objects: FetchUsers on a module object of
// this process, and the export GetUserById of the real module file.
#include "LogOnFixture.h"
#include "MHDX.h"
#include "TMIVODB.h"

#include "Domain/AlertVisitors.h"
#include "Domain/CInfoUser.h"
#include "Domain/FixedText.h"

#include "Command.h"
#include "ReaderRows.h"

#include <gtest/gtest.h>

using namespace vanmoortest;

namespace
{
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms = 0)
{
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    t.wMilliseconds = ms;
    return t;
}

// The user objects of an alert of nested user alerts.
std::vector<Mivo::CInfoUser> UsersOf(const CAlert& users)
{
    // Extraction moves the read position and users is const, so the bytes are read through a
    // second CAlert. The loop stops at the first field that is not a nested alert; an alert
    // without fields gives an empty vector.
    std::vector<Mivo::CInfoUser> out;
    CAlert stream(users.get_data(), users.get_size());
    while (stream.get_field_type() == CAlert::FT_ALERT)
    {
        CAlert object;
        stream >> object;
        // Built anew for each nested alert, so that a value missing from one cannot be hidden by
        // the value of the user before.
        Mivo::CInfoUser user;
        CFromAlertDomainVisitor visitor(&object);
        user.Accept(&visitor);
        out.push_back(user);
    }
    return out;
}

// Users with everything filled (5), with nothing but the must-haves (6, in
// an organisation without code or name), disabled (7), a trade role (8),
// and an ordinary user of a role with the administrator's letter added
// after the start (9).
void SeedUsers(ModuleDatabase& database)
{
    // Organisation 1, to which users 5, 7, 8 and 9 belong, is not inserted here: the fixture that
    // calls this must bring it.
    database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (3, NULL, NULL)");
    auto add = [&](int id, int org, const std::string& mode, const std::string& disabled, const std::string& behavior)
    {
        // The number serves as person and user id and ends the three names. mode and behavior
        // arrive as pieces of SQL, so that NULL can be passed; disabled gets its quotes below.
        const std::string n = std::to_string(id);
        database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_MIDDLE_NAME, "
                      "PERSON_LAST_NAME) VALUES (" +
                      n + ", " + std::to_string(org) + ", 'First" + n + "', 'Middle" + n + "', 'Last" + n + "')");
        database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES (" + n + ", " + n +
                      ", " + mode + ", '" + disabled + "', " + behavior + ")");
    };
    add(5, 1, "'  rsW  '", "n", "0");
    // The blanks around the letters are there to be cut off: the user object is expected to hold
    // "rsW".
    add(6, 3, "NULL", "n", "NULL");
    add(7, 1, "''", "y", "0");
    add(8, 1, "''", "n", "1");
    add(9, 1, "''", "n", "0");
    database.Exec("UPDATE dbo.USERS SET BEGIN_DATE = '2024-01-02 03:04:05', END_DATE = '2030-12-31 23:59:58', "
                  "CRYPTO_TYPE = 'openssl', AUTH_ID = 4 WHERE USER_ID = 5");
    // The row of KIND 1 supplies the Login. User 5 must get 'login5' and not 'other5', and user 6,
    // who has just a KIND 0 row, must end up with an empty Login.
    database.Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME) VALUES (5, 1, 'login5'), "
                  "(5, 0, 'other5'), (6, 0, 'other6')");
    database.Exec("INSERT INTO dbo.USER_EXTRA_INFO (USER_ID, INFO) VALUES (5, 'extra five')");
    database.Exec("INSERT INTO dbo.USER_LOGIN_INFO (USER_ID, LAST_LOGIN, LAST_IP, LAST_SUCCESS, LAST_ERROR_CODE) "
                  "VALUES (5, '2024-05-06 07:08:09.250', '10.1.2.3', 0, 17)");
    // User 5 follows the platform's provider, 9 has one of his own.
    database.Exec("UPDATE dbo.MIVO_2AUTH_PROVIDERS SET authId = 7 WHERE platformId = 1");
    // The row of user 6 belongs to platform 6 and must not count for platform 1, so his
    // Provider2FAId is expected to be 0 and not 2.
    database.Exec("INSERT INTO dbo.USER_2AUTH_PROVIDERS (userId, platformId, authId) VALUES (5, 1, -1), (9, 1, 3), "
                  "(6, 6, 2)");
    database.Exec("INSERT INTO dbo.ROLES (ROLE_ID, ROLE_NAME, FLAGS) VALUES (50, 'Clerks', 0)");
    database.Exec("INSERT INTO dbo.USER_ROLES (ROLE_ID, USER_ID) VALUES (50, 9)");
}

using UserList = LogOnPort;

// The hook returns 1 when it has filled the object and 0 when it has not. User 5 shows that each
// column reaches its member, user 6 what a null becomes, and user 9 which provider is chosen.
TEST_F(UserList, GetUserByIdFillsTheUserFromHisRow)
{
    SeedUsers(database);
    Start();

    Mivo::CInfoUser user;
    ASSERT_EQ(hooks.userById(5, kPort, 5, &user), 1) << log.Read();
    EXPECT_EQ(user.UserId, 5);
    EXPECT_TRUE(user.BeginDate == FileTime(Time(2024, 1, 2, 3, 4, 5)));
    EXPECT_TRUE(user.EndDate == FileTime(Time(2030, 12, 31, 23, 59, 58)));
    // The user's own authId is -1, so the 7 of platform 1 is taken.
    EXPECT_EQ(user.Provider2FAId, 7);
    EXPECT_EQ(user.AuthId, 4);
    EXPECT_FALSE(user.Disabled);
    EXPECT_EQ(user.Person.PersonId, 5);
    EXPECT_EQ(user.Person.OrgCode, 100);
    EXPECT_EQ(user.Person.OrgId, 1);
    // Texts are compared through GetFixedText, which turns the object's fixed text members into
    // strings.
    EXPECT_EQ(Mivo::GetFixedText(user.Login), "login5");
    EXPECT_EQ(Mivo::GetFixedText(user.Person.OrgName), "Firm One");
    EXPECT_EQ(Mivo::GetFixedText(user.CryptoType), "openssl");
    EXPECT_EQ(Mivo::GetFixedText(user.Mode), "rsW");
    EXPECT_EQ(Mivo::GetFixedText(user.Person.Name.FirstName), "First5");
    EXPECT_EQ(Mivo::GetFixedText(user.Person.Name.MiddleName), "Middle5");
    EXPECT_EQ(Mivo::GetFixedText(user.Person.Name.LastName), "Last5");
    EXPECT_EQ(Mivo::GetFixedText(user.Info), "extra five");
    const LastLoginInfo last(Time(2024, 5, 6, 7, 8, 9, 250), false, std::string(), "10.1.2.3", 0, false, 17, false);
    EXPECT_TRUE(user.LastLogin == last) << user.LastLogin.GetStrLastLogin();
    EXPECT_FALSE(user.LastLogin.IsIPSame());
    EXPECT_FALSE(user.LastLogin.IsSuccess());
    EXPECT_EQ(user.LastLogin.GetErrorCode(), 17);

    // Nulls: empty texts, zeros, no times, no provider of the platform.
    Mivo::CInfoUser bare;
    ASSERT_EQ(hooks.userById(5, kPort, 6, &bare), 1);
    EXPECT_EQ(bare.UserId, 6);
    EXPECT_TRUE(bare.BeginDate.IsUndefined());
    EXPECT_TRUE(bare.EndDate.IsUndefined());
    EXPECT_EQ(bare.Provider2FAId, 0);
    EXPECT_EQ(bare.AuthId, 0);
    EXPECT_EQ(bare.Person.OrgCode, 0);
    EXPECT_EQ(bare.Person.OrgId, 3);
    EXPECT_EQ(Mivo::GetFixedText(bare.Login), "");
    EXPECT_EQ(Mivo::GetFixedText(bare.Person.OrgName), "");
    EXPECT_EQ(Mivo::GetFixedText(bare.Mode), "");
    EXPECT_EQ(Mivo::GetFixedText(bare.Info), "");
    EXPECT_TRUE(bare.LastLogin == LastLoginInfo()) << bare.LastLogin.GetStrLastLogin();

    // A provider of his own wins over the platform's.
    Mivo::CInfoUser own;
    ASSERT_EQ(hooks.userById(5, kPort, 9, &own), 1);
    EXPECT_EQ(own.Provider2FAId, 3);
}

TEST_F(UserList, GetUserByIdAnswersZeroForUsersTheListDoesNotShow)
{
    SeedUsers(database);
    Start();
    // Disabled, a trade role, unknown: nothing read, the object untouched.
    for (int wanted : {7, 8, 4242})
    {
        // The id -5 is a mark: if it is still there after the call, the object was not written to.
        // The default object further down serves the same way with its -1.
        Mivo::CInfoUser user(-5);
        EXPECT_EQ(hooks.userById(5, kPort, wanted, &user), 0) << wanted;
        EXPECT_EQ(user.UserId, -5) << wanted;
    }
    // An unknown port reads nothing.
    Mivo::CInfoUser user;
    EXPECT_EQ(hooks.userById(5, kPort + 1, 5, &user), 0);
    EXPECT_EQ(user.UserId, -1);
}

// whoIsIt is expected to give 2 for user 9 while he is an ordinary user, 1 once he counts as an
// administrator, and 0 for user 6, who is in neither set. The change comes with the read of the
// user's row, not with the UPDATE alone, which is why userById is called before each check that
// follows a change.
TEST_F(UserList, AUserWithTheAdministratorsLetterBecomesOneWhenRead)
{
    SeedUsers(database);
    Start();
    EXPECT_EQ(hooks.whoIsIt(9, kPort), 2);
    Mivo::CInfoUser user;
    // A read without the letter in the mode leaves him where he was.
    ASSERT_EQ(hooks.userById(5, kPort, 9, &user), 1);
    EXPECT_EQ(hooks.whoIsIt(9, kPort), 2);

    // The letter is q. It stands second and between blanks, so the test also covers a mode that
    // has to be trimmed and searched.
    database.Exec("UPDATE dbo.USERS SET MODE = ' sq ' WHERE USER_ID = 9");
    ASSERT_EQ(hooks.userById(5, kPort, 9, &user), 1);
    EXPECT_EQ(Mivo::GetFixedText(user.Mode), "sq");
    EXPECT_EQ(hooks.whoIsIt(9, kPort), 1);
    // A user of no set is not made an administrator by his letter.
    database.Exec("UPDATE dbo.USERS SET MODE = 'q' WHERE USER_ID = 6");
    ASSERT_EQ(hooks.userById(5, kPort, 6, &user), 1);
    EXPECT_EQ(hooks.whoIsIt(6, kPort), 0);
}

// FetchUsers itself, on a module object of this process.
class UserListFetch : public ::testing::Test
{
protected:
    UserListFetch() : database(folder), log(folder)
    {
        // Has to come before SeedUsers, whose persons refer to organisation 1.
        database.Exec("INSERT INTO dbo.ORGANIZATION (ORG_ID, ORG_CODE, ORG_NAME) VALUES (1, 100, 'Firm One')");
        SeedUsers(database);
    }

    // Returns bool so that a test can stop on a failure with ASSERT_TRUE. The && keeps
    // CheckConnection from running on a module that was not initialised. Fetch needs the login
    // that is handed over here.
    bool Start()
    {
        vanmoorINITIALIZE record(database.WriteInstance("instance.ini"), folder.Write("hestor.ini", "[General]\n"));
        return db.Initialize(record, 7001) && db.CheckConnection(5, login, true);
    }

    // FetchUsers for ids; allowed is consulted when broker is set.
    bool Fetch(const std::vector<unsigned>& ids, CAlert& users, CAlert& reply, int& rows,
               tagSETTING::tagSubBroker* broker = nullptr, const std::set<unsigned>& allowed = {})
    {
        MHDX request(&db, Operation::GetTable, reply, 5, nullptr);
        request.connectionName = login;
        request.tableName = "MIVO.USERS";
        request.subBrokerRecord = broker;
        const bool ok = db.FetchUsers(request, users, ids, allowed);
        // Taken from the request before it ends, and also after a failed read, so a test can look
        // at the count in both cases.
        rows = request.rowCount;
        return ok;
    }

    // folder comes first because database and log are built from it; db, declared after them, is
    // destroyed before them.
    TempFolder folder;
    ModuleDatabase database;
    EventsLog log;
    TMIVODB db;
    std::string login;
};

TEST_F(UserListFetch, RowsInDatabaseOrderWithoutValuesOfTheRowBefore)
{
    ASSERT_TRUE(Start());
    CAlert users;
    CAlert reply;
    int rows = 0;
    // 6 follows 5: none of 5's values may leak into 6's nulls.
    ASSERT_TRUE(Fetch({5, 6, 7, 8, 9}, users, reply, rows));
    // Of the five ids asked for, 7 is disabled and 8 is a trade role, which leaves 5, 6 and 9.
    EXPECT_EQ(rows, 3);
    std::vector<Mivo::CInfoUser> read = UsersOf(users);
    ASSERT_EQ(read.size(), 3u);
    // Sorted by id here, so the checks do not depend on the order of the rows, which a read by ids
    // leaves open.
    std::map<int, Mivo::CInfoUser> byId;
    for (const Mivo::CInfoUser& user : read)
        byId[user.UserId] = user;
    // Must be checked before byId[6] is used: operator[] would put a default object in place of a
    // missing user, and the checks for empty values would then look at that.
    ASSERT_EQ(byId.count(6), 1u);
    const Mivo::CInfoUser& bare = byId[6];
    EXPECT_EQ(Mivo::GetFixedText(bare.Login), "");
    EXPECT_EQ(Mivo::GetFixedText(bare.Info), "");
    EXPECT_TRUE(bare.BeginDate.IsUndefined());
    EXPECT_EQ(bare.Provider2FAId, 0);
    EXPECT_TRUE(bare.LastLogin == LastLoginInfo());
    EXPECT_EQ(byId.count(9), 1u);

    // An empty list reads every enabled user, trade roles included, by id.
    CAlert all;
    ASSERT_TRUE(Fetch({}, all, reply, rows));
    std::vector<int> ids;
    for (const Mivo::CInfoUser& user : UsersOf(all))
        ids.push_back(user.UserId);
    // User 8 is in this list although the read by ids left him out: the condition on BEHAVIOR
    // belongs to the read by ids alone. The disabled user 7 is missing from both.
    EXPECT_EQ(ids, (std::vector<int>{5, 6, 8, 9}));
    EXPECT_EQ(rows, 4);
}

TEST_F(UserListFetch, ASubBrokerSeesOnlyHisUsers)
{
    ASSERT_TRUE(Start());
    tagSETTING::tagSubBroker broker;
    CAlert users;
    CAlert reply;
    int rows = 0;
    // Asked for are 5, 6 and 9, allowed are 6 and 7, so 6 remains. An allowed user who was not
    // asked for is not added.
    ASSERT_TRUE(Fetch({5, 6, 9}, users, reply, rows, &broker, {6, 7}));
    EXPECT_EQ(rows, 1);
    const std::vector<Mivo::CInfoUser> read = UsersOf(users);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].UserId, 6);
}

TEST_F(UserListFetch, AFailedStatementAnswersTheReadError)
{
    ASSERT_TRUE(Start());
    // Renamed after Start, so the connection stands and it is the statement of FetchUsers that
    // fails.
    database.Exec("ALTER TABLE dbo.USER_EXTRA_INFO RENAME TO USER_EXTRA_INFO_GONE");
    CAlert users;
    CAlert reply;
    int rows = 0;
    EXPECT_FALSE(Fetch({5}, users, reply, rows));
    // A failed read must leave no half-filled list; the error goes into reply instead.
    EXPECT_EQ(users.get_fields_count(), 0u);
    // The fields are taken in the order in which they were written: operation, table, the number
    // 4, then the message. Each call moves on by one, so the order of these checks matters.
    Fields fields(reply);
    EXPECT_EQ(fields.Text(), "GetTable");
    EXPECT_EQ(fields.Text(), "MIVO.USERS");
    EXPECT_EQ(fields.Int(), 4);
    const std::string text = fields.Text();
    // The user has no language yet: the message is the Russian one.
    EXPECT_NE(text.find(" MIVO.USERS. Error["), std::string::npos) << text;
    EXPECT_EQ(text.find("Error reading table"), std::string::npos) << text;
    // The database's own message is part of the text, with the table's name in lower case.
    EXPECT_NE(text.find("user_extra_info"), std::string::npos) << text;
    EXPECT_NE(log.Read().find("Error DataBase: "), std::string::npos);
}

// The request is built by hand because Fetch has no parameter for the cancel flag. A cancelled
// read ends with an exception and not with false, so the caller can tell it from a failed
// statement.
TEST_F(UserListFetch, ADisconnectedUserEndsTheRead)
{
    ASSERT_TRUE(Start());
    CAlert users;
    CAlert reply;
    MHDX request(&db, Operation::GetTable, reply, 5, nullptr);
    request.connectionName = login;
    request.tableName = "MIVO.USERS";
    // Set before the call, so the outcome does not depend on timing.
    request.cancelFlag = std::make_shared<std::atomic<bool>>(true);
    EXPECT_THROW(db.FetchUsers(request, users, {5}, {}), std::runtime_error);
    EXPECT_EQ(users.get_fields_count(), 0u);
}

TEST_F(UserListFetch, SearchConditionFindsUsersByEveryWordAndTakesTextLiterally)
{
    // The names are chosen for the pattern characters: 'Ann_50%' contains "50%" as written,
    // whereas 'Bob_500' would match too if the percent sign worked as a wildcard. The apostrophe
    // in O'Neil tests quoting.
    database.Exec("INSERT INTO dbo.PERSON (PERSON_ID, ORG_ID, PERSON_FIRST_NAME, PERSON_LAST_NAME) VALUES "
                  "(10, 1, 'Ann_50%', 'O''Neil'), (11, 1, 'Bob_500', 'Smith')");
    database.Exec("INSERT INTO dbo.USERS (USER_ID, PERSON_ID, MODE, DISABLED, BEHAVIOR) VALUES (10, 10, '', 'n', 0), "
                  "(11, 11, '', 'n', 0)");
    ASSERT_TRUE(Start());
    // The ids the condition selects, as the filter task runs it.
    auto found = [&](const std::string& text, bool exact, bool all)
    {
        CCommandDynamic command(db.GetConnector());
        std::vector<std::string> patterns;
        // MakeSQLFilterString returns the statement from FROM on and fills patterns with the texts
        // to bind, so the select list and the order are added here. OpenWithTexts gets the
        // patterns in the order of their places in the statement.
        const std::string sql =
            "SELECT DISTINCT U.USER_ID " + db.MakeSQLFilterString(text, exact, all, patterns) + " ORDER BY U.USER_ID";
        // The error is returned as text. It equals none of the expected id lists, so a failed
        // statement shows up as a failed comparison with its cause, even where no user is
        // expected.
        if (!SQL_SUCCEEDED(ReaderRows::OpenWithTexts(command, db.GetConnector()->GetConnection(login), sql, patterns)))
            return "failed: " + command.GetError() + "\n" + sql;
        std::string ids;
        while (command.MoveNext())
        {
            int id = 0;
            command.GetValue<int>(id, 1);
            ids += (ids.empty() ? "" : ",") + std::to_string(id);
        }
        return ids;
    };
    // exact takes the whole text as one piece: "Bob Smith" finds nobody, because no single column
    // holds both words. all adds further columns: "login5", the organisation's name, the last
    // address and the begin date written as day.month.year are found with it. Without it the names
    // are searched, and the user id for a word of digits.
    const struct
    {
        std::string text;
        bool exact;
        bool all;
        const char* ids;
    } cases[] = {
        {"", false, false, "5,6,9,10,11"},
        {"last5", false, false, "5"},
        {"O'Neil", false, false, "10"},
        // Every word must match, each in a column of its own choice.
        {"o'neil 10", false, false, "10"},
        {"o'neil 11", false, false, ""},
        {"  Smith  ", true, false, "11"},
        {"Bob Smith", true, false, ""},
        // Pattern characters are matched as they are.
        {"50%", false, false, "10"},
        {"n_5", false, false, "10"},
        {"'; DROP TABLE dbo.USERS; --", false, false, ""},
        {"\\", false, false, ""},
        {std::string(10000, '\'') + "%", false, false, ""},
        {std::string("Ann\0", 4), false, false, ""},
        {"login5", false, false, ""},
        {"login5", false, true, "5"},
        {"Firm One", false, true, "5,9,10,11"},
        {"10.1.2.3", false, true, "5"},
        {"02.01.2024", false, true, "5"},
    };
    // The text in the message is cut to 40 characters because one case is 10001 characters long.
    for (const auto& c : cases)
        EXPECT_EQ(found(c.text, c.exact, c.all), c.ids) << c.text.substr(0, 40);
    // Five seeded users and the two added above: the DROP TABLE in the search text was not run.
    EXPECT_EQ(database.Query("SELECT count(*) FROM dbo.USERS"), "7");

    std::vector<std::string> patterns;
    // Two words give two groups joined by AND. O'Neil is compared with three name columns and 12
    // with these and the user id, which makes 3 + 4 = 7 patterns and a single use of the id
    // column.
    const std::string text = db.MakeSQLFilterString("O'Neil 12", false, false, patterns);
    EXPECT_EQ(vanmoortest::CountOf(text, " AND ( "), 2) << text;
    EXPECT_EQ(text.find("Neil"), std::string::npos) << "the text is never in the statement: " << text;
    EXPECT_EQ(patterns, (std::vector<std::string>{"%O'Neil%", "%O'Neil%", "%O'Neil%", "%12%", "%12%", "%12%", "%12%"}));
    EXPECT_EQ(vanmoortest::CountOf(text, "U.USER_ID::text"), 1) << text;
    // An empty text adds no condition. The vector still held the seven patterns of the call
    // before, so finding it empty shows that the method clears it.
    EXPECT_EQ(db.MakeSQLFilterString("", false, true, patterns),
              " FROM dbo.USERS AS U WITH(NOLOCK)  WHERE U.DISABLED = 'n' AND (BEHAVIOR = 0 or BEHAVIOR IS NULL)");
    EXPECT_TRUE(patterns.empty());
    // A backslash goes in front of each percent sign, underscore and backslash, so 5%_\x becomes
    // 5\%\_\\x. The percent signs put around it stay bare, so even an exact text is found anywhere
    // within a column.
    db.MakeSQLFilterString("5%_\\x", true, false, patterns);
    EXPECT_EQ(patterns.front(), "%5\\%\\_\\\\x%");
}

// Checks the text of the statement without a database, since FetchUsersStatement can be called
// without a module object.
TEST(UserListStatement, IdsAsDigitsAndTheMergeJoinHintForTwoOrMore)
{
    const std::string one = TMIVODB::FetchUsersStatement({42}, true);
    EXPECT_NE(one.find(" WHERE U.USER_ID IN (42) AND U.DISABLED = 'n' AND (BEHAVIOR = 0 or BEHAVIOR IS NULL) "),
              std::string::npos)
        << one;
    EXPECT_EQ(one.find("MERGE JOIN"), std::string::npos);
    // The second id is the largest 32-bit unsigned value; passed through a signed int it would
    // come out as -1.
    const std::string two = TMIVODB::FetchUsersStatement({1, 4294967295u}, true);
    EXPECT_NE(two.find("IN (1, 4294967295) "), std::string::npos) << two;
    // The hint must end the statement; it is 20 characters long with its leading blank.
    EXPECT_EQ(two.substr(two.size() - 20), " OPTION (MERGE JOIN)");
    // With false as the second argument there is no hint even for two ids.
    EXPECT_EQ(TMIVODB::FetchUsersStatement({1, 2}, false).find("MERGE JOIN"), std::string::npos);
    const std::string all = TMIVODB::FetchUsersStatement({}, true);
    const std::string tail = " WHERE U.DISABLED = 'n' ORDER BY U.USER_ID ";
    // Stops the test if the statement is too short: the subtraction in the next line is unsigned
    // and would wrap around to a huge position.
    ASSERT_GT(all.size(), tail.size());
    EXPECT_EQ(all.substr(all.size() - tail.size()), tail) << all;
}
} // namespace
