// The main database's routines called over ODBC the way the modules call
// them: the Debian PostgreSQL driver, UseServerSidePrepare=0, the ODBC call
// escapes with their parameter directions, a private database per test.

#include "AdminCheckCases.h"
#include "HestorTestDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{

using hestor::testdb::Connection;
using hestor::testdb::DiagText;
using hestor::testdb::ScratchDatabase;

// Owns one ODBC statement handle from construction to destruction. Copying is deleted because two
// owners would free the same handle twice. The bind helpers hand raw addresses to the driver,
// which reads them at SQLExecute and not at the bind, so the bound variables and their indicators
// must still exist, at the same address, whenever the statement is executed.
class Stmt
{
public:
    explicit Stmt(SQLHDBC dbc) { SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h_); }
    ~Stmt() { SQLFreeHandle(SQL_HANDLE_STMT, h_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    SQLHSTMT h() const { return h_; }
    // Reads the records left by the last call on this handle. ODBC clears them when the next
    // function runs on the same handle, so call this straight after the call that failed.
    std::string Diag() const { return DiagText(SQL_HANDLE_STMT, h_); }

    // SQL_NTS lets the driver find the end of the text by its terminator. The const_cast is needed
    // because SQLPrepare takes a non-const pointer for an input it does not change.
    SQLRETURN Prepare(const std::string& sql)
    {
        return SQLPrepare(h_, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    }
    // Binds a 32-bit integer for any direction. The buffer length is 0 because ODBC ignores it for
    // fixed-size C types. NULL is expressed through the indicator: SQL_NULL_DATA sends NULL
    // whatever `value` holds, while 0 sends the value. The ASSERT leaves this helper only, so
    // after a failed bind the calling test carries on to its execute.
    void Int(SQLUSMALLINT n, SQLSMALLINT dir, SQLINTEGER* value, SQLLEN* ind)
    {
        ASSERT_TRUE(SQL_SUCCEEDED(SQLBindParameter(h_, n, dir, SQL_C_SLONG, SQL_INTEGER, 0, 0, value, 0, ind)))
            << Diag();
    }
    // Input only, with a 16-bit variable. It is separate from Int because the C type tells the
    // driver how many bytes to read from the address.
    void Small(SQLUSMALLINT n, SQLSMALLINT* value, SQLLEN* ind)
    {
        ASSERT_TRUE(
            SQL_SUCCEEDED(SQLBindParameter(h_, n, SQL_PARAM_INPUT, SQL_C_SSHORT, SQL_SMALLINT, 2, 0, value, 0, ind)))
            << Diag();
    }
    // A fixed character buffer of `size` bytes, as the accessors bind them.
    void Text(SQLUSMALLINT n, char* buffer, SQLLEN size, SQLLEN* ind)
    {
        // `size` serves both as the declared column size and as the buffer length, and it counts
        // the terminator: a buffer of 129 bytes carries at most 128 characters. With SQL_NTS in
        // the indicator the driver stops at the first zero byte.
        ASSERT_TRUE(SQL_SUCCEEDED(
            SQLBindParameter(h_, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, size, 0, buffer, size, ind)))
            << Diag();
    }
    // The size 26 with 6 decimals is the length of yyyy-mm-dd hh:mm:ss.ffffff, that is
    // microseconds. The struct's own fraction field counts nanoseconds, so a quarter of a second
    // is 250000000.
    void Time(SQLUSMALLINT n, SQL_TIMESTAMP_STRUCT* value, SQLLEN* ind)
    {
        ASSERT_TRUE(SQL_SUCCEEDED(
            SQLBindParameter(h_, n, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 26, 6, value, 0, ind)))
            << Diag();
    }

private:
    SQLHSTMT h_ = SQL_NULL_HSTMT;
};

// A text buffer with its indicator, filled the way the accessors fill them.
struct TextParam
{
    // `size` includes the terminator and must be at least 1, since Set subtracts one from it.
    // Without a value the parameter starts as NULL, which is different from an empty string: ""
    // leaves an empty text with SQL_NTS.
    explicit TextParam(size_t size, const char* value = nullptr) : buf(size, '\0') { Set(value); }
    void Set(const char* value)
    {
        // Clearing the whole buffer first removes the tail of a longer earlier value and leaves
        // the last byte zero, which strncpy alone does not promise.
        std::fill(buf.begin(), buf.end(), '\0');
        if (value == nullptr)
        {
            ind = SQL_NULL_DATA;
        }
        else
        {
            // A longer value is cut to size - 1 characters: a buffer of 51 keeps 50 and the
            // terminator.
            std::strncpy(buf.data(), value, buf.size() - 1);
            ind = SQL_NTS;
        }
    }
    std::vector<char> buf;
    // Bound by address next to the buffer, so an object must not be moved, for example by a
    // growing vector, between binding and execution.
    SQLLEN ind = SQL_NTS;
};

// Gives each test its own database and one connection to it. Scalar, Value and Check open a
// statement of their own on that connection, so they see the same session settings and the same
// open transaction as the statements a test runs itself.
class SchemaOdbc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The database must exist before its connection string can be asked for, so the order of
        // these two lines matters.
        db_.emplace("odbc");
        conn_.emplace(db_->ConnectionString());
    }

    SQLHDBC dbc() const { return conn_->Handle(); }
    void Exec(const std::string& sql) { conn_->Exec(sql); }

    // First column of the first row as text; nullopt for NULL or no row.
    std::optional<std::string> Scalar(const std::string& sql)
    {
        // A statement of its own means a query can run in the middle of a test without disturbing
        // the statement the test has prepared and bound.
        Stmt st(dbc());
        SQLRETURN rc = SQLExecDirect(st.h(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
        // EXPECT and not ASSERT, because an ASSERT cannot leave a function that returns a value.
        // The failure is recorded with the SQL text and the code below returns nullopt.
        EXPECT_TRUE(SQL_SUCCEEDED(rc)) << sql << "\n" << st.Diag();
        if (!SQL_SUCCEEDED(rc) || SQLFetch(st.h()) != SQL_SUCCESS)
        {
            return std::nullopt;
        }
        std::string out;
        // Long values arrive in pieces. Each piece holds up to 4095 characters and a terminator,
        // and SQLGetData answers SQL_SUCCESS_WITH_INFO while more remains. A text of 10000
        // characters is collected as 4095, 4095 and 1810.
        char chunk[4096];
        SQLLEN ind = 0;
        while (true)
        {
            rc = SQLGetData(st.h(), 1, SQL_C_CHAR, chunk, sizeof chunk, &ind);
            // NULL is reported through the indicator with a successful return code, so it has to
            // be tested before the chunk is appended: the buffer holds nothing usable then.
            if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc) || ind == SQL_NULL_DATA)
            {
                break;
            }
            out += chunk;
            // Plain SQL_SUCCESS marks the last piece. Asking again would only bring SQL_NO_DATA.
            if (rc == SQL_SUCCESS)
            {
                break;
            }
        }
        if (ind == SQL_NULL_DATA)
        {
            return std::nullopt;
        }
        return out;
    }
    // Turns the missing value into the text "<null>", so that one EXPECT_EQ can check for NULL as
    // well as for a value. A query without rows gives the same text, and so does a failed one,
    // which has then already been recorded as a failure.
    std::string Value(const std::string& sql) { return Scalar(sql).value_or("<null>"); }

    // An organisation, its person and a user with the given mode letters,
    // written directly (test data, not seed data).
    int AddUser(const std::string& mode, char disabled = 'n')
    {
        // The shared helper does its SQL through the callback, so the rows are written on this
        // fixture's connection. The result is the user id the tests pass on to the routines.
        return hestor::testdb::AddTestUser([this](const std::string& sql) { return Value(sql); }, mode, disabled);
    }

    // { CALL dbo.db_is_user_admin(?, ?) } and the trader twin: user id in,
    // result in and out starting at 0.
    int Check(const char* routine, int user)
    {
        // Calls the routine through the ODBC escape, with the second parameter going in as 0 and
        // overwritten by the driver with the answer. Returns that answer.
        Stmt st(dbc());
        EXPECT_TRUE(SQL_SUCCEEDED(st.Prepare(std::string("{ CALL dbo.") + routine + "(?, ?) }"))) << st.Diag();
        SQLINTEGER uid = user, result = 0;
        SQLLEN uidInd = 0, resultInd = 0;
        st.Int(1, SQL_PARAM_INPUT, &uid, &uidInd);
        st.Int(2, SQL_PARAM_INPUT_OUTPUT, &result, &resultInd);
        const SQLRETURN rc = SQLExecute(st.h());
        EXPECT_TRUE(SQL_SUCCEEDED(rc)) << st.Diag();
        // -1 stands for a failed call, so that it cannot be mistaken for the 0 or 1 of an answer.
        return SQL_SUCCEEDED(rc) ? result : -1;
    }

    // Declared before the connection on purpose: members are destroyed in reverse order, so the
    // connection goes first and the database object it was opened from goes last.
    std::optional<ScratchDatabase> db_;
    std::optional<Connection> conn_;
};

TEST_F(SchemaOdbc, AdministratorCheckAnswersOneOnlyForEnabledAdministrators)
{
    // The cases come from a shared header. The two callbacks make them in this test's database,
    // and what comes back is the user id, the expected answer and a description for the message.
    const std::vector<hestor::testdb::AdminCheckCase> cases = hestor::testdb::WriteAdminCheckCases(
        [this](const std::string& mode, char disabled) { return AddUser(mode, disabled); },
        [this](const std::string& sql) { Exec(sql); });
    for (const auto& c : cases)
    {
        EXPECT_EQ(Check("db_is_user_admin", c.user), c.expected) << c.what;
    }
}

// Three users with the same empty mode differ in one thing each: one has a right on a security
// class, one has a trade role, one has neither. Either of the first two is enough for the answer
// 1, so both sources are checked apart from each other.
TEST_F(SchemaOdbc, TraderCheckFollowsRoleGroupsAndClassRights)
{
    const int withRights = AddUser("");
    const int withRole = AddUser("");
    const int none = AddUser("");
    Exec("INSERT INTO dbo.USER_SECC_PERM (USER_ID, SECURITY_CLASS_ID, MODE) VALUES (" + std::to_string(withRights) +
         ", 5, 'C')");
    // The routine is selected from like a table here, and its first column is the new role's id.
    // It stays text because it is put into the next statement as a role list of one item.
    const std::string role = Value("SELECT * FROM dbo._GaNewRolePerm(NULL, 0, 'n', 'Role', NULL)");
    Exec("SELECT dbo._GaSetTradeRoles(" + std::to_string(withRole) + ", '" + role + "')");

    EXPECT_EQ(Check("db_is_user_trader", withRights), 1);
    EXPECT_EQ(Check("db_is_user_trader", withRole), 1);
    EXPECT_EQ(Check("db_is_user_trader", none), 0);

    // The resets take the rights away again.
    Exec("SELECT dbo.db_reset_user_trade_perms(" + std::to_string(withRights) + ")");
    // The second user's right came through a role, so the same reset also has to take the user out
    // of the role group. That leaves the group without members, and the count below expects it to
    // be gone.
    Exec("SELECT dbo.db_reset_user_trade_perms(" + std::to_string(withRole) + ")");
    EXPECT_EQ(Check("db_is_user_trader", withRights), 0);
    EXPECT_EQ(Check("db_is_user_trader", withRole), 0);
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.USER_TRADEROLEGROUPS"), "0") << "a group nobody uses is dropped";

    // The reset has to remove the letter q and leave the others in place, so "nqz" becomes "nz".
    // The row written next checks that the administrator's own permissions go as well.
    const int admin = AddUser("nqz");
    Exec("INSERT INTO dbo.VENDLE_ADMIN (VENDLE_ID, ADMIN_ID, PERMS) VALUES (0, " + std::to_string(admin) + ", 7)");
    Exec("SELECT dbo.db_reset_user_admin_perms(" + std::to_string(admin) + ")");
    EXPECT_EQ(Check("db_is_user_admin", admin), 0);
    EXPECT_EQ(Value("SELECT MODE FROM dbo.USERS WHERE USER_ID = " + std::to_string(admin)), "nz");
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.VENDLE_ADMIN"), "0");
}

// { ? = CALL dbo.WRITE_AUDIT_EVENT(24 markers) } with 25 bound parameters:
// the return value, the name, twenty texts, the user, the data sent at
// execution, and 0.
struct AuditCall
{
    // Starts as NULL and holds 50 characters at most. A test that wants the call to succeed has to
    // set it.
    TextParam name{51};
    // Twenty NULL texts of up to 100 characters. The vector keeps this size, so the addresses
    // bound in Run stay valid.
    std::vector<TextParam> texts = std::vector<TextParam>(20, TextParam(101));
    // -5 is no result the tests expect, so a return value of 0 after the call shows that the
    // driver really delivered it.
    SQLINTEGER ret = -5, user = 0, reserved = 0;
    // The user and the data are NULL until told otherwise. Setting `user` alone has no effect:
    // `userInd` has to become 0 too, or NULL is sent.
    SQLLEN retInd = 0, userInd = SQL_NULL_DATA, reservedInd = 0, dataInd = SQL_NULL_DATA;
    std::string data;

    // Builds the call, binds the 25 parameters, executes it and feeds the data when the driver
    // asks. The diagnostics are copied to `diag` before returning, because the statement and its
    // records end with this function.
    SQLRETURN Run(SQLHDBC dbc, std::string& diag)
    {
        Stmt st(dbc);
        std::string sql = "{ ? = CALL dbo.WRITE_AUDIT_EVENT(";
        for (int i = 0; i < 24; ++i)
        {
            // Writes 24 markers with a blank after every fifth comma: "?,?,?,?,?, ?,?" and so on.
            // The blank means nothing to SQL.
            sql += i == 0 ? "?" : (i % 5 == 0 ? ", ?" : ",?");
        }
        sql += ") }";
        SQLRETURN rc = st.Prepare(sql);
        if (!SQL_SUCCEEDED(rc))
        {
            diag = st.Diag();
            return rc;
        }
        // The marker before CALL counts as parameter 1, so everything inside the parentheses is
        // shifted by one: the name is 2, the texts are 3 to 22, the user is 23, the data is 24 and
        // the last integer is 25.
        st.Int(1, SQL_PARAM_OUTPUT, &ret, &retInd);
        st.Text(2, name.buf.data(), 51, &name.ind);
        for (SQLUSMALLINT i = 0; i < 20; ++i)
        {
            // texts[0] lands on parameter 3 and texts[19] on 22, just before the user.
            st.Text(3 + i, texts[i].buf.data(), 101, &texts[i].ind);
        }
        st.Int(23, SQL_PARAM_INPUT, &user, &userInd);
        // Without data the indicator keeps SQL_NULL_DATA, so NULL is sent and the execute does not
        // ask for anything.
        if (!data.empty())
        {
            // Announces the length now and the bytes later. The macro turns the length into a
            // negative code: 13 bytes become -113, which the driver can tell from an ordinary
            // length.
            dataInd = SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(data.size()));
        }
        // The pointer here is not an address to read from. With data sent at execution ODBC keeps
        // it as a token and hands it back from SQLParamData, and the parameter's own number is a
        // handy token.
        SQLBindParameter(st.h(), 24, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_VARBINARY, static_cast<SQLULEN>(data.size()), 0,
                         reinterpret_cast<SQLPOINTER>(24), 0, &dataInd);
        st.Int(25, SQL_PARAM_INPUT, &reserved, &reservedInd);
        rc = SQLExecute(st.h());
        // With data the sequence is: SQLExecute answers SQL_NEED_DATA, the first SQLParamData
        // answers it again and names the parameter, SQLPutData delivers the bytes, and the second
        // SQLParamData runs the statement and returns its real result. Stopping earlier would
        // leave the call unexecuted. The token is not looked at, because just one parameter is
        // sent this way.
        while (rc == SQL_NEED_DATA)
        {
            SQLPOINTER token = nullptr;
            rc = SQLParamData(st.h(), &token);
            if (rc == SQL_NEED_DATA)
            {
                SQLPutData(st.h(), const_cast<char*>(data.data()), static_cast<SQLLEN>(data.size()));
            }
        }
        diag = st.Diag();
        return rc;
    }
};

TEST_F(SchemaOdbc, WriteAuditEventWritesOneRowWithItsTextsUserAndData)
{
    // Compared as a difference, so the check does not depend on the log being empty at the start.
    const std::string before = Value("SELECT count(*) FROM audit.AUDIT_LOG");

    AuditCall call;
    call.name.Set("SRV_USER_BO_DEALLIB_CHANGE");
    call.texts[0].Set("10.1.2.3");
    // The apostrophe and the backslash have to come back unchanged. With UseServerSidePrepare=0
    // the driver puts the values into the SQL text itself, so its quoting is what is being
    // checked.
    call.texts[1].Set("it's \\ quoted");
    // 100 characters fill the 101-byte buffer exactly, and the last of the twenty texts shows that
    // no parameter has slipped out of its position.
    call.texts[19].Set(std::string(100, 'x').c_str());
    call.user = 4711;
    call.userInd = 0;
    // The length is given because the text contains a zero byte, where a plain C string would end.
    // The 13 bytes are "line1", a line feed, a zero, 0xff, a blank and "tail", and the hex check
    // below expects them one for one.
    call.data = std::string("line1\n\0\xff tail", 13);

    std::string diag;
    const SQLRETURN rc = call.Run(dbc(), diag);
    ASSERT_TRUE(SQL_SUCCEEDED(rc)) << diag;
    EXPECT_EQ(call.ret, 0);

    EXPECT_EQ(std::stoi(Value("SELECT count(*) FROM audit.AUDIT_LOG")), std::stoi(before) + 1);
    // Picks the newest event at the time of each query, so after the second call the same text
    // reads the log-out row.
    const std::string row = " FROM audit.AUDIT_LOG ORDER BY id DESC LIMIT 1";
    EXPECT_EQ(Value("SELECT action" + row), "SRV_USER_BO_DEALLIB_CHANGE");
    EXPECT_EQ(Value("SELECT action_parameter0" + row), "10.1.2.3");
    EXPECT_EQ(Value("SELECT action_parameter1" + row), "it's \\ quoted");
    EXPECT_EQ(Value("SELECT action_parameter2" + row), "<null>") << "unset texts are NULL";
    EXPECT_EQ(Value("SELECT action_parameter19" + row), std::string(100, 'x'));
    EXPECT_EQ(Value("SELECT user_uid" + row), "4711");
    EXPECT_EQ(Value("SELECT admin_uid" + row), "<null>") << "no administrator was named";
    // Hex keeps the zero byte and 0xff readable through the text interface, which could not carry
    // them as they are.
    EXPECT_EQ(Value("SELECT encode(blob, 'hex')" + row), "6c696e65310a00ff207461696c");
    EXPECT_EQ(Value("SELECT action_time > now() AT TIME ZONE 'utc' - interval '1 hour'" + row), "1")
        << "the time is stored in UTC";

    // A log-out event: no data, the user in parameter 23 and in text 2.
    AuditCall logout;
    logout.name.Set("SRV_USER_BO_LOGOUT");
    logout.texts[0].Set("10.1.2.3");
    logout.texts[1].Set("25");
    logout.user = 25;
    logout.userInd = 0;
    ASSERT_TRUE(SQL_SUCCEEDED(logout.Run(dbc(), diag))) << diag;
    EXPECT_EQ(Value("SELECT blob IS NULL" + row), "1");
    EXPECT_EQ(Value("SELECT action_parameter1" + row), "25");

    // The module finds the routine by this query to switch auditing on.
    EXPECT_EQ(Value("select COUNT(*) from information_schema.routines where routine_schema = N'dbo' "
                    "and routine_name = N'write_audit_event'"),
              "1");
}

TEST_F(SchemaOdbc, WriteAuditEventRefusesAnEmptyName)
{
    AuditCall call;
    // Puts SQL_NULL_DATA into the indicator, so the routine is given NULL as the name.
    call.name.Set(nullptr);
    std::string diag;
    EXPECT_FALSE(SQL_SUCCEEDED(call.Run(dbc(), diag)));
    // A refused call must not leave a row behind.
    EXPECT_EQ(Value("SELECT count(*) FROM audit.AUDIT_LOG WHERE action = ''"), "0");
}

// The blocks build on one another: the organisation's id goes into the user, and the person made
// with the user owns the key. That is why a failed step ends the test with ASSERT. The braces free
// each statement before the next one is prepared.
TEST_F(SchemaOdbc, InsertProceduresReturnTheNewKeysThroughInOutParameters)
{
    // { CALL dbo.ORG_INS(?,?,?,?,?) }: code, three texts of 129 bytes, id in and out.
    SQLINTEGER orgId = 0;
    {
        Stmt st(dbc());
        ASSERT_TRUE(SQL_SUCCEEDED(st.Prepare("{ CALL dbo.ORG_INS(?,?,?,?,?) }"))) << st.Diag();
        SQLINTEGER code = 1;
        SQLLEN codeInd = 0, idInd = 0;
        // The last two texts are empty strings and not NULL. Each buffer takes 128 characters and
        // a terminator.
        TextParam name(129, "Broker"), jur(129, ""), el(129, "");
        st.Int(1, SQL_PARAM_INPUT, &code, &codeInd);
        st.Text(2, name.buf.data(), 129, &name.ind);
        st.Text(3, jur.buf.data(), 129, &jur.ind);
        st.Text(4, el.buf.data(), 129, &el.ind);
        st.Int(5, SQL_PARAM_INPUT_OUTPUT, &orgId, &idInd);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(st.h()))) << st.Diag();
        // Checked before the id is used: the parameter went in as 0, so a positive value must have
        // come from the procedure.
        ASSERT_GT(orgId, 0);
        EXPECT_EQ(Value("SELECT ORG_NAME FROM dbo.ORGANIZATION WHERE ORG_ID = " + std::to_string(orgId)), "Broker");

        // The same code again is refused.
        SQLINTEGER again = 0;
        SQLLEN againInd = 0;
        // SQL_CLOSE ends the result but keeps the prepared text and the bindings. Only the id has
        // to be bound anew. The code is still 1, which is what makes the second execute a
        // duplicate.
        SQLFreeStmt(st.h(), SQL_CLOSE);
        st.Int(5, SQL_PARAM_INPUT_OUTPUT, &again, &againInd);
        EXPECT_FALSE(SQL_SUCCEEDED(SQLExecute(st.h())));
        EXPECT_EQ(Value("SELECT count(*) FROM dbo.ORGANIZATION WHERE ORG_CODE = 1"), "1");
    }

    // { CALL dbo.USER_INS(13 markers) } as the administrator-creation tool
    // binds it: person NULL in, both ids out.
    SQLINTEGER personId = -1, userId = 0;
    {
        Stmt st(dbc());
        ASSERT_TRUE(SQL_SUCCEEDED(st.Prepare("{ CALL dbo.USER_INS(?,?,?,?,?,?,?,?,?,?,?,?,?) }"))) << st.Diag();
        // The mode is "q" and the disabled flag is "n", which are read back together as "qn"
        // below.
        TextParam mode(31, "q"), disabled(2, "n"), crypto(13, ""), first(129, ""), middle(129, ""),
            last(129, "Administrator");
        crypto.ind = 0; // length taken from the indicator: an empty text
        // The person and the trader are sent as NULL by their indicators. The -1 in their
        // variables never reaches the database.
        SQLLEN personInd = SQL_NULL_DATA, beginInd = 0, endInd = 0, traderInd = SQL_NULL_DATA, orgInd = 0, authInd = 0,
               userInd = 0;
        // The fields are year, month, day, hour, minute, second and fraction, so the account runs
        // for fifty years from midnight on 5 March 2024.
        SQL_TIMESTAMP_STRUCT begin{2024, 3, 5, 0, 0, 0, 0}, end{2074, 3, 5, 0, 0, 0, 0};
        SQLINTEGER traderOf = -1, org = orgId, auth = 0;
        st.Text(1, mode.buf.data(), 31, &mode.ind);
        // The same variable and indicator carry NULL in and the new person's id out.
        st.Int(2, SQL_PARAM_INPUT_OUTPUT, &personId, &personInd);
        st.Time(3, &begin, &beginInd);
        st.Time(4, &end, &endInd);
        st.Text(5, disabled.buf.data(), 2, &disabled.ind);
        st.Int(6, SQL_PARAM_INPUT, &traderOf, &traderInd);
        st.Text(7, crypto.buf.data(), 13, &crypto.ind);
        st.Int(8, SQL_PARAM_INPUT, &org, &orgInd);
        st.Text(9, first.buf.data(), 129, &first.ind);
        st.Text(10, middle.buf.data(), 129, &middle.ind);
        st.Text(11, last.buf.data(), 129, &last.ind);
        st.Int(12, SQL_PARAM_INPUT, &auth, &authInd);
        st.Int(13, SQL_PARAM_INPUT_OUTPUT, &userId, &userInd);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(st.h()))) << st.Diag();
        ASSERT_GT(userId, 0);
        ASSERT_GT(personId, 0);
        // The driver overwrites the indicator as well. If it still said SQL_NULL_DATA, the number
        // in personId would mean nothing.
        ASSERT_NE(personInd, SQL_NULL_DATA);
        const std::string u = " FROM dbo.USERS WHERE USER_ID = " + std::to_string(userId);
        EXPECT_EQ(Value("SELECT PERSON_ID" + u), std::to_string(personId));
        EXPECT_EQ(Value("SELECT MODE || DISABLED" + u), "qn");
        EXPECT_EQ(Value("SELECT CRYPTO_TYPE" + u), "<null>") << "an empty crypto type is stored as NULL";
        EXPECT_EQ(Value("SELECT to_char(END_DATE, 'YYYY-MM-DD HH24:MI:SS')" + u), "2074-03-05 00:00:00");
        // One text checks two things: the person belongs to the organisation made above, and the
        // last name went to its own column.
        EXPECT_EQ(Value("SELECT ORG_ID::text || PERSON_LAST_NAME FROM dbo.PERSON WHERE PERSON_ID = " +
                        std::to_string(personId)),
                  std::to_string(orgId) + "Administrator");

        // A second user of the same person reuses it.
        SQLFreeStmt(st.h(), SQL_CLOSE);
        // Parameter 2 moves to another variable, so the value that comes back can be compared with
        // the id that went in. Its indicator is set to 0 because it now carries a value. The other
        // bindings stay as they were.
        SQLINTEGER reused = personId;
        personInd = 0;
        userId = -1;
        st.Int(2, SQL_PARAM_INPUT_OUTPUT, &reused, &personInd);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(st.h()))) << st.Diag();
        EXPECT_EQ(reused, personId);
        // Still one person but two users: the procedure must make a new person only when none is
        // given.
        EXPECT_EQ(Value("SELECT count(*) FROM dbo.PERSON"), "1");
        EXPECT_EQ(Value("SELECT count(*) FROM dbo.USERS WHERE PERSON_ID = " + std::to_string(personId)), "2");
    }

    // { CALL dbo.RSA_INS(16 markers) }: the key bits bound as a small
    // integer, the key in eight slices of at most 255 characters, the row id
    // in parameter 14.
    {
        Stmt st(dbc());
        ASSERT_TRUE(SQL_SUCCEEDED(st.Prepare("{ CALL dbo.RSA_INS(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) }"))) << st.Diag();
        std::string key;
        // 600 characters need three of the eight slices: 255, 255 and 90. The repeating pattern
        // makes a lost or swapped slice visible in the comparison below.
        for (int i = 0; i < 600; ++i)
        {
            key += "0123456789ABCDEF"[i % 16];
        }
        SQLINTEGER person = personId, keyId = 0;
        // Keeps the low 16 bits: 70000 - 65536 = 4464, which fits a signed 16-bit integer and is
        // the number expected in the row.
        SQLSMALLINT bits = static_cast<SQLSMALLINT>(70000 & 0xFFFF);
        SQLLEN personInd = 0, bitsInd = 0, timeInd = 0, keyIdInd = 0, assignInd = 0;
        TextParam rsaKeyId(17, "00ED4508C4E28C3E"), secret(2, "n"), keyDisabled(2, "n");
        std::vector<TextParam> parts;
        for (size_t k = 0; k < 8; ++k)
        {
            // The test on the start comes first because substr throws when it begins beyond the
            // end. With 600 characters the slices start at 0, 255 and 510. The next would start at
            // 765, so it and the rest are empty strings.
            const std::string chunk = 255 * k < key.size() ? key.substr(255 * k, 255) : std::string();
            // 256 bytes, so a full slice of 255 characters still has its terminator.
            parts.emplace_back(256, chunk.c_str());
        }
        SQL_TIMESTAMP_STRUCT keyTime{2023, 11, 2, 10, 20, 30, 0}, assign{2024, 3, 5, 12, 0, 0, 0};
        st.Int(1, SQL_PARAM_INPUT, &person, &personInd);
        st.Text(2, rsaKeyId.buf.data(), 17, &rsaKeyId.ind);
        st.Text(3, secret.buf.data(), 2, &secret.ind);
        st.Small(4, &bits, &bitsInd);
        st.Time(5, &keyTime, &timeInd);
        // Binding waits until the vector is complete. Growing it would move the elements, and the
        // indicator addresses given to the driver earlier would point at freed memory.
        for (SQLUSMALLINT k = 0; k < 8; ++k)
        {
            // The slices take parameters 6 to 13, which leaves 14 for the id.
            st.Text(6 + k, parts[k].buf.data(), 256, &parts[k].ind);
        }
        st.Int(14, SQL_PARAM_INPUT_OUTPUT, &keyId, &keyIdInd);
        st.Text(15, keyDisabled.buf.data(), 2, &keyDisabled.ind);
        st.Time(16, &assign, &assignInd);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(st.h()))) << st.Diag();
        ASSERT_GT(keyId, 0);
        const std::string k = " FROM dbo.RSA_KEY WHERE KEY_ID = " + std::to_string(keyId);
        // The eight slices must have been joined in order, with the empty ones adding nothing.
        EXPECT_EQ(Value("SELECT RSA_KEY" + k), key);
        EXPECT_EQ(Value("SELECT KEY_BITS" + k), "4464");
        EXPECT_EQ(Value("SELECT PERSON_ID::text || RSA_KEY_ID || KEY_DISABLED" + k),
                  std::to_string(personId) + "00ED4508C4E28C3En");
        EXPECT_EQ(Value("SELECT REVOKE_DATE" + k), "<null>");

        // A key id may exist once.
        SQLFreeStmt(st.h(), SQL_CLOSE);
        // Executed again with nothing rebound, so the same key id is sent a second time and must
        // be refused.
        EXPECT_FALSE(SQL_SUCCEEDED(SQLExecute(st.h())));
        EXPECT_EQ(Value("SELECT count(*) FROM dbo.RSA_KEY"), "1");
    }

    // { CALL dbo.ROLE_INS(?,?,?) }: the id is the second parameter; the
    // system role ids are never handed out.
    {
        Stmt st(dbc());
        ASSERT_TRUE(SQL_SUCCEEDED(st.Prepare("{ CALL dbo.ROLE_INS(?,?,?) }"))) << st.Diag();
        TextParam name(129, "Operators");
        SQLINTEGER roleId = 0, flags = 1;
        SQLLEN roleInd = 0, flagsInd = 0;
        st.Text(1, name.buf.data(), 129, &name.ind);
        st.Int(2, SQL_PARAM_INPUT_OUTPUT, &roleId, &roleInd);
        st.Int(3, SQL_PARAM_INPUT, &flags, &flagsInd);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(st.h()))) << st.Diag();
        // The parameter went in as 0, so this shows both that an id came back and that it lies
        // above the ids kept for the system.
        EXPECT_GE(roleId, 1002);
        EXPECT_EQ(Value("SELECT ROLE_NAME || FLAGS FROM dbo.ROLES WHERE ROLE_ID = " + std::to_string(roleId)),
                  "Operators1");
    }
}

TEST_F(SchemaOdbc, TriggersRecordTheAdministratorNamedBySessionSetting)
{
    const int user = AddUser("n");
    const std::string uid = std::to_string(user);
    // Making the user has already written audit rows. Their highest id is the starting line, and
    // COALESCE gives 0 for an empty log, so the comparison below works in either case.
    const std::string before = Value("SELECT COALESCE(max(id), 0) FROM audit.AUDIT_LOG");

    // The transaction of a modifying request, as the module runs it.
    ASSERT_TRUE(SQL_SUCCEEDED(
        SQLSetConnectAttr(dbc(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)));
    // The last argument, false, makes the setting last for the session and not just for the
    // transaction. It would therefore outlive the commit, which is why it has to be reset
    // explicitly.
    Exec("select set_config('audit.admin_id', '42', false); ");
    Exec("UPDATE dbo.USERS SET MODE = 'nq' WHERE USER_ID = " + uid);
    Exec("SELECT * FROM dbo.MARKET_INS('Main market', 'FIRM1', 0)");
    // Comes after the changes that should carry the administrator and before anything that should
    // not. Left out, the second UPDATE would be recorded under 42 as well.
    Exec("reset audit.admin_id;");
    ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc(), SQL_COMMIT)));

    // Start-up statements run without an administrator.
    Exec("UPDATE dbo.USERS SET MODE = 'n' WHERE USER_ID = " + uid);
    // With autocommit off the driver opened a new transaction for the UPDATE, so it needs its own
    // commit before the mode is switched back.
    ASSERT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc(), SQL_COMMIT)));
    ASSERT_TRUE(SQL_SUCCEEDED(
        SQLSetConnectAttr(dbc(), SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0)));

    const std::string since = " FROM audit.AUDIT_LOG WHERE id > " + before;
    // Puts the two updates of the user into one text in order of writing: the first under
    // administrator 42, the second with "-" because no administrator was set.
    EXPECT_EQ(Value("SELECT string_agg(action || ':' || COALESCE(admin_uid::text, '-'), ',' ORDER BY id)" + since +
                    " AND action_parameter0 = 'dbo.users'"),
              "DB_UPDATE:42,DB_UPDATE:-");
    EXPECT_EQ(Value("SELECT admin_uid" + since + " AND action_parameter0 = 'dbo.market'"), "42");
    EXPECT_EQ(Value("SELECT user_uid" + since + " AND action_parameter0 = 'dbo.users' ORDER BY id LIMIT 1"), uid);

    // The new-administrators report reads these two actions.
    Stmt st(dbc());
    const char* report = "select action_time, action, action_parameter0 from audit.AUDIT_LOG   "
                         "where(action_time >= '20000101') and (action = 'DB_NEW_ADMIN' or action = 'DB_REVOKE_ADMIN')";
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecDirect(st.h(), (SQLCHAR*)report, SQL_NTS))) << st.Diag();
    std::vector<std::string> seen;
    // Setting the mode from "n" to "nq" must have produced the first action and setting it back
    // the second, both naming the user in parameter 0.
    while (SQLFetch(st.h()) == SQL_SUCCESS)
    {
        char action[51] = {}, param[101] = {};
        SQLLEN ind = 0;
        // Column 1, the time, is passed over. The columns are read in rising order, which is the
        // order SQLGetData can rely on with any driver.
        SQLGetData(st.h(), 2, SQL_C_CHAR, action, sizeof action, &ind);
        SQLGetData(st.h(), 3, SQL_C_CHAR, param, sizeof param, &ind);
        seen.push_back(std::string(action) + ":" + param);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"DB_NEW_ADMIN:" + uid, "DB_REVOKE_ADMIN:" + uid}));
    EXPECT_EQ(Value("SELECT admin_uid FROM audit.AUDIT_LOG WHERE action = 'DB_NEW_ADMIN'"), "42");
    EXPECT_EQ(Value("SELECT admin_uid FROM audit.AUDIT_LOG WHERE action = 'DB_REVOKE_ADMIN'"), "<null>");
}

TEST_F(SchemaOdbc, TriggersKeepCredentialsOutOfTheAuditLog)
{
    const int user = AddUser("n");
    Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME, PASSWORD) VALUES (" +
         std::to_string(user) + ", 1, 'login1', 'Secret-Pw')");
    // The same marker text is used as the password here and in the login above, so one search
    // covers both tables.
    Exec("SELECT * FROM dbo.BASE_LINK_INS(1,'T','B','C',1,'A','L','Secret-Pw',0,'S','N','F','1','2','3','4',0)");
    // Shows that both inserts were recorded at all. Without this, the count of 0 below could
    // simply mean that the triggers had not run.
    EXPECT_EQ(Value("SELECT count(*) FROM audit.AUDIT_LOG WHERE action_parameter0 IN "
                    "('dbo.rsa_securid_user_name', 'dbo.base_link')"),
              "2");
    EXPECT_EQ(Value("SELECT count(*) FROM audit.AUDIT_LOG WHERE action_details LIKE '%Secret-Pw%'"), "0");
}

TEST_F(SchemaOdbc, LastLogOnComesBackNullFirstAndThenAsStored)
{
    const int user = AddUser("n");
    // The address buffer is taken as a reference to an array of 16, so that sizeof ip below is 16
    // and not the size of a pointer. Because the lambda returns nothing it may use ASSERT, which
    // then leaves the lambda and not the test.
    auto get = [&](SQL_TIMESTAMP_STRUCT& ts, SQLLEN& tsInd, char(&ip)[16], SQLLEN& ipInd, SQLINTEGER& ok, SQLLEN& okInd)
    {
        Stmt st(dbc());
        ASSERT_TRUE(SQL_SUCCEEDED(st.Prepare("{ CALL dbo.db_get_last_login_information(?,?,?,?,?) }"))) << st.Diag();
        SQLINTEGER uid = user, err = -1;
        SQLLEN uidInd = 0, errInd = SQL_NULL_DATA;
        // The outputs are reset on each call, so the second call cannot pass on values left by the
        // first. All of them go in as NULL.
        ok = -1;
        okInd = SQL_NULL_DATA;
        tsInd = SQL_NULL_DATA;
        ipInd = SQL_NULL_DATA;
        st.Int(1, SQL_PARAM_INPUT, &uid, &uidInd);
        // Bound directly, because the Time helper is for input only. The declared size names no
        // fraction digits, yet the test expects the stored quarter of a second back in full.
        SQLBindParameter(st.h(), 2, SQL_PARAM_INPUT_OUTPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 16, 0, &ts, 0,
                         &tsInd);
        SQLBindParameter(st.h(), 3, SQL_PARAM_INPUT_OUTPUT, SQL_C_CHAR, SQL_CHAR, 16, 0, ip, sizeof ip, &ipInd);
        st.Int(4, SQL_PARAM_INPUT_OUTPUT, &ok, &okInd);
        st.Int(5, SQL_PARAM_INPUT_OUTPUT, &err, &errInd);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(st.h()))) << st.Diag();
    };

    SQL_TIMESTAMP_STRUCT ts{};
    char ip[16] = {};
    SQLINTEGER ok = 0;
    SQLLEN tsInd = 0, ipInd = 0, okInd = 0;
    get(ts, tsInd, ip, ipInd, ok, okInd);
    EXPECT_EQ(tsInd, SQL_NULL_DATA);
    EXPECT_EQ(ipInd, SQL_NULL_DATA);
    // Accepts either sign of a missing answer: the indicator says NULL, or the variable still
    // holds the -1 it was given.
    EXPECT_TRUE(okInd == SQL_NULL_DATA || ok == -1) << "a first log-on reads as null";

    {
        Stmt st(dbc());
        ASSERT_TRUE(SQL_SUCCEEDED(st.Prepare(" { CALL dbo.db_store_last_login_information(?,?,?,?,?) }"))) << st.Diag();
        SQLINTEGER uid = user, success = 1, error = 0;
        SQLLEN uidInd = 0, tInd = 0, sInd = 0, eInd = 0;
        // 9:30:15 and a quarter of a second, the fraction being given in nanoseconds.
        SQL_TIMESTAMP_STRUCT when{2024, 3, 5, 9, 30, 15, 250000000};
        // The longest kind of dotted address: 15 characters and the terminator fill the 16 bytes
        // exactly.
        TextParam addr(16, "192.168.100.200");
        st.Int(1, SQL_PARAM_INPUT, &uid, &uidInd);
        st.Time(2, &when, &tInd);
        // Bound by hand as SQL_CHAR, since the Text helper declares SQL_VARCHAR.
        SQLBindParameter(st.h(), 3, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, 16, 0, addr.buf.data(), 16, &addr.ind);
        st.Int(4, SQL_PARAM_INPUT, &success, &sInd);
        st.Int(5, SQL_PARAM_INPUT, &error, &eInd);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(st.h()))) << st.Diag();
    }

    get(ts, tsInd, ip, ipInd, ok, okInd);
    // An ASSERT, because the fields of the struct mean nothing if the time came back as NULL.
    ASSERT_NE(tsInd, SQL_NULL_DATA);
    EXPECT_EQ(ts.year, 2024);
    EXPECT_EQ(ts.hour, 9);
    EXPECT_EQ(ts.second, 15);
    EXPECT_EQ(ts.fraction, 250000000u);
    EXPECT_STREQ(ip, "192.168.100.200");
    EXPECT_EQ(ok, 1);
}

TEST_F(SchemaOdbc, ClientCodeFilterReturnsRowsAndTakesTheCodeLiterally)
{
    // The three stored codes are picked to tell the modes apart: AB123 begins with AB, XAB12 has
    // it in the middle, and A%_1 contains both pattern signs of LIKE.
    const int a = AddUser(""), b = AddUser(""), c = AddUser("");
    Exec("INSERT INTO dbo.USER_SECC_CLIENT VALUES (" + std::to_string(a) + ", 1, 'AB123'), (" + std::to_string(b) +
         ", 1, 'XAB12'), (" + std::to_string(c) + ", 1, 'A%_1')");
    auto run = [&](const char* code, int match)
    {
        Stmt st(dbc());
        EXPECT_TRUE(SQL_SUCCEEDED(st.Prepare("{ CALL dbo.clientcode_filter(?,?) }"))) << st.Diag();
        TextParam text(14, code);
        SQLINTEGER mode = match;
        SQLLEN modeInd = 0;
        st.Text(1, text.buf.data(), 14, &text.ind);
        st.Int(2, SQL_PARAM_INPUT, &mode, &modeInd);
        std::vector<int> users;
        if (!SQL_SUCCEEDED(SQLExecute(st.h())))
        {
            // ADD_FAILURE with a return takes the place of ASSERT, which cannot be used in a
            // lambda that returns a value.
            ADD_FAILURE() << st.Diag();
            return users;
        }
        SQLINTEGER id = 0;
        SQLLEN ind = 0;
        // The fetch loop writes each id into this one variable, so it has to be copied out before
        // the next fetch.
        SQLBindCol(st.h(), 1, SQL_C_SLONG, &id, 0, &ind);
        while (SQLFetch(st.h()) == SQL_SUCCESS)
        {
            users.push_back(id);
        }
        return users;
    };
    // By the expected users, match 0 compares the whole code, 1 its beginning and 2 any part.
    // "AB12" with 2 finds AB123 and XAB12, "ab" finds nothing because case counts, and "A%" with 1
    // finds just A%_1: taken as a pattern it would have found AB123 too.
    const struct
    {
        const char* code;
        int match;
        std::vector<int> users;
    } cases[] = {
        {"AB123", 0, {a}}, {"AB", 1, {a}}, {"AB12", 2, {a, b}}, {"ab", 2, {}}, {"A%", 1, {c}}, {"%", 0, {}},
    };
    for (const auto& t : cases)
    {
        // The vectors are compared in order, so for two hits the routine has to return a before b.
        EXPECT_EQ(run(t.code, t.match), t.users) << t.code << " match " << t.match;
    }
}

TEST_F(SchemaOdbc, ClientCodeChangeListsApplyToTheStoredCodes)
{
    // Returns whether the call succeeded instead of asserting it, because the test also needs
    // calls that must fail.
    auto call = [&](int user, int cls, const char* codes, const char* command)
    {
        Stmt st(dbc());
        EXPECT_TRUE(SQL_SUCCEEDED(st.Prepare("{ CALL dbo.UpdateClientCodes (?,?,?,?) }"))) << st.Diag();
        SQLINTEGER u = user, c = cls;
        SQLLEN uInd = 0, cInd = 0;
        TextParam list(14000, codes), cmd(20, command);
        st.Int(1, SQL_PARAM_INPUT, &u, &uInd);
        st.Int(2, SQL_PARAM_INPUT, &c, &cInd);
        st.Text(3, list.buf.data(), 14000, &list.ind);
        st.Text(4, cmd.buf.data(), 20, &cmd.ind);
        return SQL_SUCCEEDED(SQLExecute(st.h()));
    };
    // The sorted list of stored codes for user 7 in one class. COALESCE makes an empty list "" and
    // so keeps it apart from the "<null>" of a failed query.
    auto codes = [&](int cls)
    {
        return Value("SELECT COALESCE(string_agg(CLIENT_CODE, ',' ORDER BY CLIENT_CODE), '') FROM "
                     "dbo.USER_SECC_CLIENT WHERE USER_ID = 7 AND SECURITY_CLASS_ID = " +
                     std::to_string(cls));
    };

    ASSERT_TRUE(call(7, 1, "C1,C2,C3", "ADDTOBASE"));
    EXPECT_EQ(codes(1), "C1,C2,C3");
    // Takes one code out of the stored list at once, with no apply step: C1,C2,C3 becomes C1,C3.
    ASSERT_TRUE(call(7, 1, "C2", "REMOVEFROMBASE"));
    EXPECT_EQ(codes(1), "C1,C3");

    // A listed stored code is removed, a listed new one added.
    ASSERT_TRUE(call(7, 1, "C1,C9,C5", "ADDTOCHANGES"));
    ASSERT_TRUE(call(7, 1, "C5", "REMOVEFROMCHANGES"));
    EXPECT_EQ(codes(1), "C1,C3") << "nothing changes before the list is applied";
    // The pending list is C1,C9 after C5 was taken out. Against the stored C1,C3 this removes C1,
    // which was there, and adds C9, which was not, leaving C3,C9. User and class are -1 and the
    // list is empty in this call, since the entries were given with the earlier ones.
    ASSERT_TRUE(call(-1, -1, "", "APPLYCHANGES"));
    EXPECT_EQ(codes(1), "C3,C9");
    // Applying must also use up the pending entries, or the next apply would switch the same codes
    // back again.
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.USER_SECC_CLIENT_CACHE"), "0");

    // A second class is filled first, so that the next call can show it clears the codes of the
    // class it names and leaves the other alone.
    ASSERT_TRUE(call(7, 2, "D1", "ADDTOBASE"));
    ASSERT_TRUE(call(7, 1, "", "REMOVEEMPTY"));
    EXPECT_EQ(codes(1), "");
    EXPECT_EQ(codes(2), "D1");

    EXPECT_FALSE(call(7, 2, "D2", "NOSUCHCOMMAND"));
    // The code has 19 characters. It must be refused whole and not cut to fit, and the last check
    // shows that neither failed call changed the list.
    EXPECT_FALSE(call(7, 2, "CODE-LONGER-THAN-12", "ADDTOBASE"));
    EXPECT_EQ(codes(2), "D1");
}

TEST_F(SchemaOdbc, TradeRolesOfUsersShareGroupsWithTheSameMembers)
{
    // Creates a role and returns its id. The id goes in as NULL, and the variable's -1 remains if
    // nothing comes back, which the ASSERT_GT on the first role would catch.
    auto newRole = [&](const char* name)
    {
        Stmt st(dbc());
        EXPECT_TRUE(SQL_SUCCEEDED(st.Prepare("{ CALL dbo._GaNewRolePerm(?,?,?,?,?) }"))) << st.Diag();
        SQLINTEGER id = -1, org = 0;
        SQLLEN idInd = SQL_NULL_DATA, orgInd = 0;
        TextParam mode(31, "n"), roleName(129, name), data(1025, nullptr);
        st.Int(1, SQL_PARAM_INPUT_OUTPUT, &id, &idInd);
        st.Int(2, SQL_PARAM_INPUT, &org, &orgInd);
        st.Text(3, mode.buf.data(), 31, &mode.ind);
        st.Text(4, roleName.buf.data(), 129, &roleName.ind);
        st.Text(5, data.buf.data(), 1025, &data.ind);
        EXPECT_TRUE(SQL_SUCCEEDED(SQLExecute(st.h()))) << st.Diag();
        return id;
    };
    // Takes the roles as a comma-separated text. Success is returned and not asserted, because two
    // of the lists below must be refused.
    auto setRoles = [&](int user, const std::string& list)
    {
        Stmt st(dbc());
        EXPECT_TRUE(SQL_SUCCEEDED(st.Prepare("{ CALL dbo._GaSetTradeRoles(?,?) }"))) << st.Diag();
        SQLINTEGER u = user;
        SQLLEN uInd = 0;
        TextParam text(4096, list.c_str());
        st.Int(1, SQL_PARAM_INPUT, &u, &uInd);
        st.Text(2, text.buf.data(), 4096, &text.ind);
        return SQL_SUCCEEDED(SQLExecute(st.h()));
    };
    // The group as text, or "<null>" for a user who is in none.
    auto group = [&](int user)
    { return Value("SELECT GROUP_ID FROM dbo.USERS WHERE USER_ID = " + std::to_string(user)); };

    const int r1 = newRole("Buy"), r2 = newRole("Sell");
    ASSERT_GT(r1, 0);
    // A role is itself a row in USERS: its behaviour is 1, its mode is the one passed in, and its
    // name is stored as the person's last name.
    EXPECT_EQ(Value("SELECT BEHAVIOR::text || MODE || P.PERSON_LAST_NAME FROM dbo.USERS U JOIN dbo.PERSON P "
                    "ON P.PERSON_ID = U.PERSON_ID WHERE U.USER_ID = " +
                    std::to_string(r1)),
              "1nBuy");
    const int u1 = AddUser(""), u2 = AddUser("");
    // The ids are joined in rising order, whichever of the two roles got the smaller one.
    const std::string both = std::to_string(std::min(r1, r2)) + "," + std::to_string(std::max(r1, r2));

    ASSERT_TRUE(setRoles(u1, both));
    ASSERT_TRUE(setRoles(u2, both));
    EXPECT_NE(group(u1), "<null>");
    EXPECT_EQ(group(u1), group(u2)) << "one group per set of roles";
    // One role fewer is another set, so u2 must move to a different group and leave u1 where it
    // was.
    ASSERT_TRUE(setRoles(u2, std::to_string(r1)));
    EXPECT_NE(group(u1), group(u2));
    // An empty list takes u1 out of its group. That was the last user of the two-role set, so just
    // the group of u2 is left for the count below.
    ASSERT_TRUE(setRoles(u1, ""));
    EXPECT_EQ(group(u1), "<null>");
    EXPECT_EQ(Value("SELECT count(DISTINCT GROUP_ID) FROM dbo.USER_TRADEROLEGROUPS"), "1")
        << "the group nobody uses any more is gone";

    // The list has to consist of ids. Anything else must make the call fail, and u1, without a
    // group before, must still have none at the end.
    EXPECT_FALSE(setRoles(u1, "1;DELETE FROM dbo.USERS"));
    EXPECT_FALSE(setRoles(u1, std::to_string(u2))) << "an ordinary user is no trade role";
    EXPECT_EQ(group(u1), "<null>");
}

TEST_F(SchemaOdbc, CalendarLinkTakesItsPriorityAsSmallInteger)
{
    // Kept as text for the SQL statements below and converted to a number for the binding.
    const std::string calendar = Value("SELECT * FROM dbo.GMA_NewCalendar(NULL, 'Main')");
    Stmt st(dbc());
    ASSERT_TRUE(SQL_SUCCEEDED(st.Prepare("{ CALL dbo.GMA_NewCalendarLink(?,?,?,?,?,?) }"))) << st.Diag();
    // The link and the group are sent as NULL by their indicators, so the -1 and 0 here are not
    // seen by the routine. The link's id comes back in the same variable.
    SQLINTEGER link = -1, cls = 12, grp = 0, cal = std::stoi(calendar);
    SQLSMALLINT priority = 50;
    SQLLEN linkInd = SQL_NULL_DATA, prioInd = 0, clsInd = 0, grpInd = SQL_NULL_DATA, calInd = 0;
    TextParam currency(13, nullptr);
    st.Int(1, SQL_PARAM_INPUT_OUTPUT, &link, &linkInd);
    // The value lives in a 16-bit variable, so it must not go through Int, which would make the
    // driver read four bytes from its address.
    st.Small(2, &priority, &prioInd);
    st.Int(3, SQL_PARAM_INPUT, &cls, &clsInd);
    st.Int(4, SQL_PARAM_INPUT, &grp, &grpInd);
    st.Int(5, SQL_PARAM_INPUT, &cal, &calInd);
    st.Text(6, currency.buf.data(), 13, &currency.ind);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(st.h()))) << st.Diag();
    ASSERT_GT(link, 0);
    // Gives the link and the calendar a dependent row each, so that the deletion has something to
    // clear in all three tables.
    Exec("INSERT INTO dbo.CALENDAR_SECURITIES VALUES (" + std::to_string(link) + ", 'SBER', 0)");
    Exec("INSERT INTO dbo.CALENDAR_DATES VALUES (" + calendar + ", '20240308', 0)");

    // Deleting the calendar leaves nothing that points at it.
    Exec("SELECT dbo.GMA_DelCalendar(" + calendar + ")");
    // The sum of three counts is 0 only if each of them is 0.
    EXPECT_EQ(Value("SELECT (SELECT count(*) FROM dbo.CALENDAR_LINKS) + (SELECT count(*) FROM "
                    "dbo.CALENDAR_SECURITIES) + (SELECT count(*) FROM dbo.CALENDAR_DATES)"),
              "0");
}

TEST_F(SchemaOdbc, StatementsOfTheModulesResolveThroughTheSearchPath)
{
    // The connector sets this path; these names are written without schema.
    Exec("set search_path to dbo,public");
    // The tables are empty, so a count of 0 matters less than the fact that the names are found. A
    // missing table or column would fail the query and give "<null>".
    EXPECT_EQ(Value("SELECT count(*) FROM CLIENT_SETTINGS_PROFILE"), "0");
    EXPECT_EQ(Value("SELECT count(*) FROM SECURITY_TAGS T JOIN SECURITY_TAGS_ENUMS E ON E.TAG_ID = T.TAG_ID"), "0");
    // By code point 'б' (U+0431) comes after 'Я' (U+042F). The answer 1 therefore shows that the
    // named collation is sorting alphabetically.
    EXPECT_EQ(Value("SELECT 'б' < 'Я' COLLATE cyrillic_general_cs_as"), "1");
    EXPECT_EQ(Value("SELECT 'Q' LIKE '%q%'"), "0") << "mode letters compare case-sensitively";
    EXPECT_EQ(Value("SELECT SCRIPT_NUM::text || ' ' || MajVersion || '.' || MinVersion FROM DBO.DBUPDATES "
                    "ORDER BY SCRIPT_NUM DESC LIMIT 1"),
              "195 16.0");
    // OFFSET is a reserved word in PostgreSQL and is accepted here because it follows the table
    // alias and a dot. The same holds for desc in the next query.
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.STOP_ORDERS AS SO WHERE SO.OFFSET > 0"), "0");
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.PLUGIN_PERMS_INFO AS P WHERE P.desc <> ''"), "0");
    EXPECT_EQ(Value("SHOW TimeZone"), "UTC");
}

TEST_F(SchemaOdbc, UpdatableCursorsChangeAndAddRows)
{
    // The user update writes through a keyset cursor with row-version
    // concurrency; the two-factor writer adds delivery rows the same way.
    const int user = AddUser("cba");
    const std::string uid = std::to_string(user);
    {
        Stmt st(dbc());
        // The driver may downgrade the cursor type (01S02); that is success.
        SQLSetStmtAttr(st.h(), SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_KEYSET_DRIVEN), 0);
        // Both attributes have to be set before the statement is executed, as the kind of cursor
        // is fixed once it is open.
        SQLSetStmtAttr(st.h(), SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_ROWVER), 0);
        ASSERT_TRUE(SQL_SUCCEEDED(st.Prepare("SELECT USER_ID, MODE, AUTH_ID FROM dbo.USERS WHERE USER_ID = ?")));
        SQLINTEGER param = user, id = 0, auth = 0;
        SQLLEN paramInd = 0, idInd = 0, modeInd = 0, authInd = 0;
        char mode[31] = {};
        st.Int(1, SQL_PARAM_INPUT, &param, &paramInd);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(st.h()))) << st.Diag();
        // The columns are bound before the fetch. The fetch fills these variables, and SQLSetPos
        // later reads the new values from the same place.
        SQLBindCol(st.h(), 1, SQL_C_SLONG, &id, 0, &idInd);
        SQLBindCol(st.h(), 2, SQL_C_CHAR, mode, sizeof mode, &modeInd);
        SQLBindCol(st.h(), 3, SQL_C_SLONG, &auth, 0, &authInd);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLFetchScroll(st.h(), SQL_FETCH_NEXT, 0))) << st.Diag();
        std::strcpy(mode, "abc");
        // After the fetch the indicator holds the length of the old text. SQL_NTS makes the driver
        // measure the new one, whatever its length.
        modeInd = SQL_NTS;
        auth = 3;
        // Row 1 is the first and only row of the rowset. The update sends the bound variables, so
        // the unchanged USER_ID goes along with the new mode and AUTH_ID.
        ASSERT_TRUE(SQL_SUCCEEDED(SQLSetPos(st.h(), 1, SQL_UPDATE, SQL_LOCK_NO_CHANGE))) << st.Diag();
    }
    EXPECT_EQ(Value("SELECT MODE || AUTH_ID FROM dbo.USERS WHERE USER_ID = " + uid), "abc3");

    Exec("INSERT INTO dbo.MIVO_2AUTH_PWD_DELIVERY (uid, sendmethodid, email) VALUES (" + uid + ", 1, 'a@b.c')");
    // The first round starts with one row in the table and the second with two. Both add the same
    // content, so the table has to allow it.
    for (int round = 0; round < 2; ++round)
    {
        Stmt st(dbc());
        SQLSetStmtAttr(st.h(), SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_KEYSET_DRIVEN), 0);
        SQLSetStmtAttr(st.h(), SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_ROWVER), 0);
        ASSERT_TRUE(SQL_SUCCEEDED(st.Prepare(
            "SELECT uid, sendmethodid, email, smsphone, codeword FROM dbo.MIVO_2AUTH_PWD_DELIVERY WHERE uid = ?")));
        SQLINTEGER param = user, u = 0, method = 0;
        SQLLEN paramInd = 0, uInd = 0, methodInd = 0, emailInd = 0, smsInd = 0, codeInd = 0;
        char email[201] = {}, sms[41] = {}, code[21] = {};
        st.Int(1, SQL_PARAM_INPUT, &param, &paramInd);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(st.h()))) << st.Diag();
        SQLBindCol(st.h(), 1, SQL_C_SLONG, &u, 0, &uInd);
        SQLBindCol(st.h(), 2, SQL_C_SLONG, &method, 0, &methodInd);
        SQLBindCol(st.h(), 3, SQL_C_CHAR, email, sizeof email, &emailInd);
        SQLBindCol(st.h(), 4, SQL_C_CHAR, sms, sizeof sms, &smsInd);
        SQLBindCol(st.h(), 5, SQL_C_CHAR, code, sizeof code, &codeInd);
        // Moves to the last existing row before the new one is added. What it loads into the
        // variables is replaced just below.
        SQLFetchScroll(st.h(), SQL_FETCH_LAST, 0);
        u = user;
        method = 2; // the same method twice: a second row beside the first
        email[0] = '\0';
        std::strcpy(sms, "+79990001122");
        code[0] = '\0';
        // All three texts need a fresh indicator: the fetch may have left NULL or an old length
        // there, and the empty ones are to be stored as empty texts.
        emailInd = smsInd = codeInd = SQL_NTS;
        // SQL_ADD inserts a row from the bound variables. Row number 0 addresses the whole rowset,
        // which is one row here.
        ASSERT_TRUE(SQL_SUCCEEDED(SQLSetPos(st.h(), 0, SQL_ADD, SQL_LOCK_NO_CHANGE))) << st.Diag();
    }
    EXPECT_EQ(Value("SELECT string_agg(sendmethodid || ':' || email || smsphone, ',' ORDER BY ROW_ID) "
                    "FROM dbo.MIVO_2AUTH_PWD_DELIVERY WHERE uid = " +
                    uid),
              "1:a@b.c,2:+79990001122,2:+79990001122");
}

TEST_F(SchemaOdbc, ReportRoutinesReturnTheirRows)
{
    // One user last logged on in 2001, one just now, and one has no log-on record at all. With a
    // limit of 30 days the first and the third must be reported.
    const int idle = AddUser("n"), active = AddUser("n"), never = AddUser("n");
    Exec("INSERT INTO dbo.USER_LOGIN_INFO (USER_ID, LAST_LOGIN) VALUES (" + std::to_string(idle) +
         ", '2001-01-01'), (" + std::to_string(active) + ", now() AT TIME ZONE 'utc')");
    {
        Stmt st(dbc());
        ASSERT_TRUE(SQL_SUCCEEDED(st.Prepare("{ CALL dbo.REPORT_INACTIVE_USERS (?) }"))) << st.Diag();
        SQLINTEGER days = 30;
        SQLLEN daysInd = 0;
        st.Int(1, SQL_PARAM_INPUT, &days, &daysInd);
        ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(st.h()))) << st.Diag();
        SQLSMALLINT columns = 0;
        // The number of columns is part of what callers rely on, since they bind by position, as
        // the lines below do with columns 1 and 8.
        SQLNumResultCols(st.h(), &columns);
        EXPECT_EQ(columns, 8);
        std::vector<int> users;
        SQLINTEGER id = 0;
        SQLLEN ind = 0;
        SQL_DATE_STRUCT first{};
        SQLLEN firstInd = 0;
        SQLBindCol(st.h(), 1, SQL_C_SLONG, &id, 0, &ind);
        SQLBindCol(st.h(), 8, SQL_C_TYPE_DATE, &first, 0, &firstInd);
        while (SQLFetch(st.h()) == SQL_SUCCESS)
        {
            users.push_back(id);
            // Checks that column 8 arrives as a real date. The struct starts as zeros, so an
            // unfilled year would fail.
            EXPECT_GT(first.year, 2000);
        }
        EXPECT_EQ(users, (std::vector<int>{idle, never}));
    }

    Exec("INSERT INTO audit.AUDIT_LOG (action_time, action, user_uid, action_parameter0, action_parameter1, "
         "action_parameter2) VALUES ('2024-03-05 10:00', 'SRV_USER_2AUTH', 7, 'SMS', 'OK', '10.0.0.1'), "
         "('2024-03-06 10:00', 'SRV_USER_LOGON', 8, '', 'OK', '10.0.0.2'), "
         "('2024-03-05 11:00', 'SRV_USER_BO_LOGON', 7, '', '', '')");
    // Runs the report for one user or, with -1, for all of them, and returns each row as
    // "action/auth/who/ip". Just these four of the columns are bound, and the driver leaves the
    // others alone.
    auto report = [&](int user, SQL_TIMESTAMP_STRUCT from, SQL_TIMESTAMP_STRUCT to)
    {
        Stmt st(dbc());
        EXPECT_TRUE(SQL_SUCCEEDED(st.Prepare("{ CALL dbo.db_get_user_2auth_report(?,?,?) }"))) << st.Diag();
        SQLINTEGER u = user;
        SQLLEN uInd = 0, fromInd = 0, toInd = 0;
        st.Int(1, SQL_PARAM_INPUT, &u, &uInd);
        st.Time(2, &from, &fromInd);
        st.Time(3, &to, &toInd);
        std::vector<std::string> rows;
        if (!SQL_SUCCEEDED(SQLExecute(st.h())))
        {
            ADD_FAILURE() << st.Diag();
            return rows;
        }
        char action[51] = {}, auth[101] = {}, who[101] = {}, ip[101] = {};
        SQLLEN i1 = 0, i2 = 0, i3 = 0, i4 = 0;
        SQLBindCol(st.h(), 3, SQL_C_CHAR, action, sizeof action, &i1);
        SQLBindCol(st.h(), 6, SQL_C_CHAR, auth, sizeof auth, &i2);
        SQLBindCol(st.h(), 8, SQL_C_CHAR, who, sizeof who, &i3);
        SQLBindCol(st.h(), 9, SQL_C_CHAR, ip, sizeof ip, &i4);
        while (SQLFetch(st.h()) == SQL_SUCCESS)
        {
            rows.push_back(std::string(action) + "/" + auth + "/" + who + "/" + ip);
        }
        return rows;
    };
    const SQL_TIMESTAMP_STRUCT from{2024, 3, 1, 0, 0, 0, 0}, to{2024, 3, 31, 23, 59, 59, 0};
    // Two of the three rows written above are expected: SRV_USER_BO_LOGON is not part of this
    // report. The second row has two slashes in a row because its parameter 0 was empty.
    EXPECT_EQ(report(-1, from, to),
              (std::vector<std::string>{"SRV_USER_2AUTH/SMS/7/10.0.0.1", "SRV_USER_LOGON//8/10.0.0.2"}));
    EXPECT_EQ(report(7, from, to), (std::vector<std::string>{"SRV_USER_2AUTH/SMS/7/10.0.0.1"}));
    EXPECT_TRUE(report(-1, {2024, 4, 1, 0, 0, 0, 0}, {2024, 4, 2, 0, 0, 0, 0}).empty());
}

TEST_F(SchemaOdbc, WritersStatementFormsAreAccepted)
{
    const int user = AddUser("n");
    const std::string uid = std::to_string(user);
    // A certificate type written as a number is kept as its text.
    Exec("INSERT INTO dbo.CRYPTO_PRO_KEY (USER_ID, CERTIFICATE_NUMBER, HASH_SUM, CRYPTO_TYPE, BEGIN_DATE) "
         "VALUES (" +
         uid + ", '01', 'ABCD', 5, '2024-03-05T10:11:12')");
    EXPECT_EQ(Value("SELECT CRYPTO_TYPE FROM dbo.CRYPTO_PRO_KEY WHERE USER_ID = " + uid), "5");
    // Integers quoted as text, positional inserts, date texts.
    Exec("INSERT INTO dbo.USER_LINKS (LINKED_USER_ID, MASTER_USER_ID) VALUES (" + uid + ",'1')");
    // Without column names the values go in by position: 3 is the market and 4 the security class,
    // as the next query confirms.
    Exec("INSERT INTO dbo.MARKET_SECURITY_CLASS VALUES(3,4)");
    EXPECT_EQ(Value("SELECT MARKET_ID FROM dbo.MARKET_SECURITY_CLASS WHERE SECURITY_CLASS_ID = 4"), "3");
    // The date without separators has to be understood, and the time bound has seven decimals, one
    // more than PostgreSQL keeps.
    EXPECT_EQ(Value("SELECT count(*) FROM dbo.CRYPTO_PRO_KEY WHERE BEGIN_DATE >= '20240305' AND "
                    "CAST(BEGIN_DATE as time) <= '23:59:59.9999999'"),
              "1");
    // The block service creates a kind-1 login without a name, for several
    // users; names of one kind stay unique.
    Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND) VALUES (" + uid + ", 1), (" + uid + " + 1000, 1)");
    Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME) VALUES (1, 0, 'ivanov')");
    // Same kind and same name for another user: the unique rule must refuse it, and Exec reports a
    // failed statement by throwing.
    EXPECT_THROW(Exec("INSERT INTO dbo.RSA_SECURID_USER_NAME (USER_ID, KIND, RSA_USER_NAME) VALUES (2, 0, 'ivanov')"),
                 std::runtime_error);
    // {CALL ...} without a blank after the brace.
    EXPECT_NE(Value("SELECT count(*) FROM dbo.PERSON"), "<null>");
    Stmt st(dbc());
    ASSERT_TRUE(SQL_SUCCEEDED(st.Prepare("{CALL dbo.PERSON_INS(?,?,?,?,?) }"))) << st.Diag();
    SQLINTEGER org = 0, person = 0;
    SQLLEN orgInd = 0, personInd = 0;
    // The apostrophe travels in a bound parameter and needs no doubling here. It is the driver
    // that has to quote it.
    TextParam first(129, "Ivan"), middle(129, ""), last(129, "O'Brien");
    st.Int(1, SQL_PARAM_INPUT, &org, &orgInd);
    st.Text(2, first.buf.data(), 129, &first.ind);
    st.Text(3, middle.buf.data(), 129, &middle.ind);
    st.Text(4, last.buf.data(), 129, &last.ind);
    st.Int(5, SQL_PARAM_INPUT_OUTPUT, &person, &personInd);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLExecute(st.h()))) << st.Diag();
    // The organisation went in as 0 and the expected "-" stands for NULL, so 0 means no
    // organisation.
    EXPECT_EQ(Value("SELECT PERSON_LAST_NAME || COALESCE(ORG_ID::text, '-') FROM dbo.PERSON WHERE PERSON_ID = " +
                    std::to_string(person)),
              "O'Brien-");
}

} // namespace

// ------------------------------------------------------------ audit readers

namespace
{
// The filter of the audit readers after their leading numbers, with the
// parameters as SQL literals: language, begin, end, actions, db user, user,
// administrator, search text, then parameter 0 (the others NULL).
std::string AuditFilter(const std::string& actions, const std::string& search = "NULL",
                        const std::string& parameter0 = "NULL", const std::string& dbUser = "NULL")
{
    // The arguments are pasted in as SQL, so a text has to bring its own apostrophes, as in "'1'",
    // while the bare word NULL stands for no filter.
    std::string text = "1049, '2024-05-01T00:00:00', '2024-05-31T23:59:59', " + actions + ", " + dbUser +
                       ", NULL, NULL, " + search + ", " + parameter0;
    // Parameter 0 is already in the text, so 19 NULLs bring the parameters to twenty. The routines
    // take them by position and every place has to be filled.
    for (int i = 1; i < 20; ++i)
    {
        text += ", NULL";
    }
    return text;
}
} // namespace

TEST_F(SchemaOdbc, EveryAuditWriteCarriesItsActionId)
{
    // Through the writer, a trigger and a plain insert; a name without a
    // definition gets one of its own, the same one each time.
    Exec("SELECT dbo.WRITE_AUDIT_EVENT('SRV_USER_BO_LOGON', '10.0.0.1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
         "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 5, NULL, 0)");
    // The insert into USERS fires the trigger, which gives the DB_INSERT events looked for below.
    AddUser("q");
    Exec("INSERT INTO audit.AUDIT_LOG (action) VALUES ('NEW_KIND_OF_EVENT'), ('NEW_KIND_OF_EVENT')");
    EXPECT_EQ(Value("SELECT count(*) FROM audit.AUDIT_LOG WHERE action_id IS NULL"), "0");
    EXPECT_EQ(Value("SELECT DISTINCT action_id FROM audit.AUDIT_LOG WHERE action = 'SRV_USER_BO_LOGON'"), "1");
    EXPECT_EQ(Value("SELECT DISTINCT action_id FROM audit.AUDIT_LOG WHERE action = 'DB_INSERT'"), "10");
    // Two events with the same unknown name must share one definition and not get one each.
    EXPECT_EQ(Value("SELECT count(DISTINCT action_id) FROM audit.AUDIT_LOG WHERE action = 'NEW_KIND_OF_EVENT'"), "1");
    // Definitions made on the fly have ids from 1000 upwards, which keeps them apart from the
    // predefined ones such as 1 and 10.
    EXPECT_EQ(Value("SELECT d.NAME FROM audit.AUDIT_ACTION_DEFINITIONS_2 AS d JOIN audit.AUDIT_LOG AS L "
                    "ON L.action_id = d.ID WHERE L.action = 'NEW_KIND_OF_EVENT' AND d.ID >= 1000 LIMIT 1"),
              "NEW_KIND_OF_EVENT");
    // Such a definition names no slot: every slot reads as 0.
    EXPECT_EQ(Value("SELECT coalesce(parameter0_name, 0) + coalesce(parameter_blob_name, 0) FROM "
                    "audit.AUDIT_ACTION_DEFINITIONS_2 WHERE NAME = 'NEW_KIND_OF_EVENT'"),
              "0");
}

TEST_F(SchemaOdbc, ActionDefinitionsComeInTheLanguageAskedForWithEnglishForTheRest)
{
    // This text becomes a printf format, and %d takes the language. The column lists put in front
    // of it must therefore not contain a percent sign.
    const std::string logon = " FROM audit.AUDIT_GET_LANG_ACTION_DEFINITIONS(%d) WHERE id = 1";
    auto of = [&](const char* columns, int language)
    {
        char sql[256];
        std::snprintf(sql, sizeof sql, ("SELECT " + std::string(columns) + logon).c_str(), language);
        return Value(sql);
    };
    EXPECT_EQ(of("caption || '|' || name || '|' || parameter0_name", 1033), "Log-on|SRV_USER_BO_LOGON|Client address");
    EXPECT_EQ(of("parameter3_name", 1033), "Thread id");
    EXPECT_EQ(of("parameter4_name", 1033), "<null>") << "an unused slot has no name";
    // A language without texts falls back to English.
    EXPECT_EQ(of("caption", 0), "Log-on");
    // Just shows that the other language has its own caption, without fixing its wording.
    EXPECT_NE(of("caption", 1049), "Log-on");
    EXPECT_EQ(Value("SELECT parameter_blob_name FROM audit.AUDIT_GET_LANG_ACTION_DEFINITIONS(1033) WHERE id = 3"),
              "Library text");
    // The fallback must not drop or double a definition: there is one row for each, whatever texts
    // exist.
    EXPECT_EQ(Value("SELECT count(*) FROM audit.AUDIT_GET_LANG_ACTION_DEFINITIONS(1049)"),
              Value("SELECT count(*) FROM audit.AUDIT_ACTION_DEFINITIONS_2"));
}

TEST_F(SchemaOdbc, AuditReadersAgreeAndNumberOldestFirst)
{
    // Six log-ons in May, out of time order, one of April, one log-out.
    Exec("INSERT INTO audit.AUDIT_LOG (action_time, action, db_user, user_uid, action_parameter0, "
         "action_details) VALUES "
         "('2024-05-03 10:00', 'SRV_USER_BO_LOGON', 'u1', 1, '10.0.0.3', 'third'), "
         "('2024-05-01 10:00', 'SRV_USER_BO_LOGON', 'u1', 1, '10.0.0.1', 'first x'' OR ''1''=''1 no'), "
         "('2024-05-02 10:00', 'SRV_USER_BO_LOGON', 'u2', 2, '10.0.0.2', 'second'), "
         "('2024-05-05 10:00', 'SRV_USER_BO_LOGON', 'u2', 2, '10.0.0.5', 'fifth 100%'), "
         "('2024-05-04 10:00', 'SRV_USER_BO_LOGON', 'u1', 1, '10.0.0.4', 'fourth'), "
         "('2024-05-06 10:00', 'SRV_USER_BO_LOGON', 'u1', 1, '10.0.0.6', 'sixth'), "
         "('2024-04-30 10:00', 'SRV_USER_BO_LOGON', 'u1', 1, '10.0.0.0', 'april'), "
         "('2024-05-02 11:00', 'SRV_USER_BO_LOGOUT', 'u1', 1, '10.0.0.1', 'out')");
    // Takes the filter as it is, while the two page readers put a row range in front of it.
    auto count = [&](const std::string& filter)
    { return Value("SELECT rows_count FROM audit.AUDIT_SELECT_LOG_COUNT_PROC(" + filter + ")"); };
    // Joins the rows of a page as "number:address". With no rows string_agg gives NULL, so an
    // empty page reads as "<null>".
    auto page = [&](int from, int to, const std::string& filter)
    {
        return Value("SELECT string_agg(row_num || ':' || action_parameter0, ' ' ORDER BY row_num) FROM "
                     "audit.AUDIT_SELECT_LOG_PROC(" +
                     std::to_string(from) + ", " + std::to_string(to) + ", " + filter + ")");
    };
    auto full = [&](int from, int to, const std::string& filter)
    {
        // The full rows take the period as times, after the two event ids.
        std::string f = filter;
        // Swaps the period for two event ids of -1, meaning no particular event, followed by the
        // same period written as times. The filter must contain exactly this period text: if it
        // were not found, replace would throw.
        f.replace(f.find("'2024-05-01T00:00:00', '2024-05-31T23:59:59'"),
                  std::string("'2024-05-01T00:00:00', '2024-05-31T23:59:59'").size(),
                  "-1, -1, '2024-05-01 00:00:00', '2024-05-31 23:59:59'");
        return Value("SELECT string_agg(row_num || ':' || action_parameter0, ' ' ORDER BY row_num) FROM "
                     "audit.AUDIT_SELECT_LOG_PROC_FULL(" +
                     std::to_string(from) + ", " + std::to_string(to) + ", " + f + ")");
    };

    const std::string logons = AuditFilter("'1'");
    EXPECT_EQ(count(logons), "6");
    // An upper bound of -1 means no limit. The numbers follow the time of the events and not the
    // order of insertion, and the April row and the log-out are left out.
    EXPECT_EQ(page(1, -1, logons), "1:10.0.0.1 2:10.0.0.2 3:10.0.0.3 4:10.0.0.4 5:10.0.0.5 6:10.0.0.6");
    EXPECT_EQ(page(2, 3, logons), "2:10.0.0.2 3:10.0.0.3");
    EXPECT_EQ(full(2, 3, logons), "2:10.0.0.2 3:10.0.0.3");
    // A range whose end lies before its start is an empty page and not an error.
    EXPECT_EQ(page(5, 4, logons), "<null>");

    // A newer event keeps the numbers of the older ones.
    Exec("INSERT INTO audit.AUDIT_LOG (action_time, action, action_parameter0) VALUES "
         "('2024-05-07 10:00', 'SRV_USER_BO_LOGON', '10.0.0.7')");
    // Numbering from the oldest event is what keeps this page the same when a newer event arrives.
    // Counted from the newest, both rows would have moved by one.
    EXPECT_EQ(page(2, 3, logons), "2:10.0.0.2 3:10.0.0.3");
    EXPECT_EQ(count(logons), "7");

    // At this point there are seven log-ons and one log-out in the period. Valid list items are
    // used and the rest skipped, hence 8 in the first case. "FIFTH 100%" finds the lower-case
    // text, so search ignores case. "%" finds the single row that really contains a percent sign.
    const struct
    {
        const char* what;
        std::string filter;
        const char* rows;
    } cases[] = {
        {"two actions, blanks and items that are no number", AuditFilter("' 1 ,x,2,99999999999,'"), "8"},
        {"no action", AuditFilter("''"), "0"},
        {"an action list that is NULL", AuditFilter("NULL"), "0"},
        {"search text, literally", AuditFilter("'1,2'", "'FIFTH 100%'"), "1"},
        {"search text that would be SQL", AuditFilter("'1,2'", "'x'' OR ''1''=''1'"), "1"},
        {"search text that would be SQL, alone", AuditFilter("'1,2'", "'''1''=''1 yes'"), "0"},
        {"a pattern sign is no pattern", AuditFilter("'1,2'", "'%'"), "1"},
        {"an empty search text is none", AuditFilter("'1'", "''"), "7"},
        {"parameter 0", AuditFilter("'1,2'", "NULL", "'10.0.0.1'"), "2"},
        {"an empty parameter is none", AuditFilter("'1'", "NULL", "''"), "7"},
        {"db user", AuditFilter("'1'", "NULL", "NULL", "'u2'"), "2"},
        {"an empty db user is none", AuditFilter("'1'", "NULL", "NULL", "''"), "7"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(count(c.filter), c.rows) << c.what;
        const std::string rows = page(1, -1, c.filter);
        // The rows are joined by single blanks and contain none themselves, so the number of rows
        // is the number of blanks plus one. The empty page has to be handled first, as it would
        // count as one.
        const int n = rows == "<null>" ? 0 : static_cast<int>(std::count(rows.begin(), rows.end(), ' ')) + 1;
        EXPECT_EQ(std::to_string(n), c.rows) << c.what << ": the page holds what the count counts";
    }
    // The full rows take the search text in apostrophes.
    EXPECT_EQ(full(1, -1, AuditFilter("'1,2'", "'''FIFTH 100%'''")), "1:10.0.0.5");
    // Open period ends: the client's zero time.
    std::string open = "SELECT rows_count FROM audit.AUDIT_SELECT_LOG_COUNT_PROC(1049, '1601-01-01T00:00:00', "
                       "'1601-01-01T00:00:00', '1', NULL, NULL, NULL, NULL";
    for (int i = 0; i < 20; ++i)
    {
        // Twenty NULLs here, as parameter 0 is not yet in the text. The expected 8 is the seven
        // log-ons of May and the one of April, which the period had kept out until now.
        open += ", NULL";
    }
    EXPECT_EQ(Value(open + ")"), "8");
}

TEST_F(SchemaOdbc, SingleEventsByIdByPreviousIdAndThePreviousLibraryOpening)
{
    // The ids are set by hand so that the queries can name them. The third event stands for a
    // saved change and holds, in its last parameter, the id of the opening it followed.
    Exec("INSERT INTO audit.AUDIT_LOG (id, action_time, action, action_parameter2, action_parameter19, blob) VALUES "
         "(901, '2024-05-01 10:00', 'SRV_USER_BO_DEALLIB_OPEN', 'FIRM1', NULL, 'first text'), "
         "(902, '2024-05-01 11:00', 'SRV_USER_BO_DEALLIB_OPEN', 'FIRM1', NULL, 'second text'), "
         "(903, '2024-05-01 12:00', 'SRV_USER_BO_DEALLIB_CHANGE', 'FIRM1', '902', 'saved text')");
    // The arguments after the two event ids, all NULL: period, filter and the twenty parameters.
    // With an id given, no other filter is needed to find the event.
    const std::string rest = ", NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                             "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)";
    EXPECT_EQ(Value("SELECT id || ':' || blob_length || ':' || encode(blob, 'escape') FROM "
                    "audit.AUDIT_SELECT_LOG_PROC_FULL(1, 1, 1049, 902, -1" +
                    rest),
              "902:11:second text");
    // The second id looks the other way round: it finds the event whose last parameter is 902, and
    // that is 903.
    EXPECT_EQ(Value("SELECT id FROM audit.AUDIT_SELECT_LOG_PROC_FULL(1, 1, 1049, -1, 902" + rest), "903");
    EXPECT_EQ(Value("SELECT count(*) FROM audit.AUDIT_SELECT_LOG_PROC_FULL(1, 1, 1049, 999, -1" + rest), "0");

    auto opening = [&](const char* time)
    {
        return Value(std::string("SELECT encode(blob, 'escape') || ':' || blob_length FROM "
                                 "audit.AUDIT_SELECT_LOG_PREV_DEALLIB_OPEN('") +
                     time + "')");
    };
    // The latest opening before the saved change is the one of 11:00. The change itself is not an
    // opening and does not count.
    EXPECT_EQ(opening("2024-05-01 12:00"), "second text:11");
    EXPECT_EQ(opening("2024-05-01 11:00"), "first text:10") << "strictly before the time";
    // Nothing was opened before nine, so no row comes back.
    EXPECT_EQ(opening("2024-05-01 09:00"), "<null>");
}
