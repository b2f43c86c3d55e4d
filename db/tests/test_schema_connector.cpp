// The main database's routines called through the project's own connector
// and commands, the way the modules and the administrator-creation tool
// call them: CConnectorODBC with the Debian PostgreSQL driver named
// directly, UseServerSidePrepare=0, accessors binding their buffers, a
// private database per test.

#include "AdminCheckCases.h"
#include "AdminToolAccessors.h"
#include "Command.h"
#include "ConnectorODBC.h"
#include "HestorTestDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using hestor::testdb::ScratchDatabase;

// ------------------------------------------------------------ accessors

// { CALL dbo.db_is_user_admin(?, ?) }: the user in, the answer in and out
// starting at 0.
struct IsUserAdminAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.db_is_user_admin(?, ?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    int userId = 0;
    int result = 0;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        return {CODBC::Param(1, userId), CODBC::Param(2, result, SQL_PARAM_INPUT_OUTPUT)};
    }
};

// { ? = CALL dbo.WRITE_AUDIT_EVENT(24 markers) }: the return value, the
// event name, twenty texts (null unless set), the user (null unless set),
// the binary data sent at execution (null when empty) and 0.
struct AuditEventAccessor
{
    static constexpr const char* SqlServerCommand =
        "{ ? = CALL dbo.WRITE_AUDIT_EVENT(?,?,?,?,?, ?,?,?,?,?, ?,?,?,?,?, ?,?,?,?,?, ?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;
    static constexpr std::size_t TextCount = 20;

    AuditEventAccessor() { std::fill(std::begin(textIsNull), std::end(textIsNull), true); }

    void SetName(const std::string& text)
    {
        std::memset(name, 0, sizeof name);
        text.copy(name, sizeof name - 1);
    }
    void SetText(std::size_t index, const std::string& text)
    {
        std::memset(texts[index], 0, sizeof texts[index]);
        textIsNull[index] = text.empty();
        text.copy(texts[index], sizeof texts[index] - 1);
    }
    void SetUser(int user)
    {
        userId = user;
        userIsNull = false;
    }
    void SetData(const std::string& bytes)
    {
        data = bytes;
        dataIsNull = data.empty();
        dataLength = SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(data.size()));
    }

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        std::vector<CODBC::ParamEntry> entries{CODBC::Param(1, returnValue, SQL_PARAM_OUTPUT), CODBC::Param(2, name)};
        for (std::size_t i = 0; i < TextCount; ++i)
        {
            CODBC::ParamEntry text = CODBC::Param(static_cast<SQLUSMALLINT>(3 + i), texts[i]);
            text.isNull = &textIsNull[i];
            entries.push_back(text);
        }
        CODBC::ParamEntry user = CODBC::Param(23, userId);
        user.isNull = &userIsNull;
        entries.push_back(user);
        CODBC::ParamEntry blob;
        blob.ordinal = 24;
        blob.valueType = SQL_C_BINARY;
        blob.sqlType = SQL_VARBINARY;
        blob.columnSize = std::max<std::size_t>(data.size(), 1);
        blob.buffer = data.data();
        blob.isNull = &dataIsNull;
        blob.length = &dataLength;
        entries.push_back(blob);
        entries.push_back(CODBC::Param(25, reserved));
        return entries;
    }

    int returnValue = -5;
    char name[51] = {};
    char texts[TextCount][101] = {};
    bool textIsNull[TextCount];
    int userId = 0;
    bool userIsNull = true;
    std::string data;
    bool dataIsNull = true;
    SQLLEN dataLength = 0;
    int reserved = 0;
};

// The organisation, the user and the key with the administrator-creation
// tool's own bindings (AdminToolAccessors.h) and fixed test values.
using OrgInsAccessor = hestor::admintool::CORG_INSAccessor;

// The user: the tool passes an empty crypto type of length 0; the user
// writer binds it null when empty, which CRYPTO_TYPE_NULL adds.
struct UserInsAccessor : hestor::admintool::CUSER_INSAccessor
{
    UserInsAccessor()
    {
        BEGIN_DATE = {2024, 3, 5, 0, 0, 0, 0};
        END_DATE = {2074, 3, 5, 0, 0, 0, 0};
    }

    bool CRYPTO_TYPE_NULL = false;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        std::vector<CODBC::ParamEntry> entries = CUSER_INSAccessor::GetParamEntries();
        entries[6].isNull = &CRYPTO_TYPE_NULL;
        return entries;
    }
};

struct RsaInsAccessor : hestor::admintool::CRSA_INSAccessor
{
    RsaInsAccessor()
    {
        std::strcpy(RSA_KEY_ID, "00A1B2C3D4E5F607");
        KEY_TIME = {2023, 11, 2, 10, 20, 30, 0};
        ASSIGN_DATE = {2024, 3, 5, 12, 0, 0, 0};
    }
};

// UPDATE of a user's MODE with bound values, as the user writers run it.
struct UserModeAccessor
{
    static constexpr const char* SqlServerCommand = "UPDATE dbo.USERS SET MODE = ? WHERE USER_ID = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    char MODE[31] = {};
    int USER_ID = 0;

    std::vector<CODBC::ParamEntry> GetParamEntries() { return {CODBC::Param(1, MODE), CODBC::Param(2, USER_ID)}; }
};

std::string Hex(const std::string& bytes)
{
    std::string hex;
    for (unsigned char b : bytes)
    {
        hex += "0123456789abcdef"[b >> 4];
        hex += "0123456789abcdef"[b & 15];
    }
    return hex;
}

bool SetAutoCommit(IConnector::Connection& connection, bool on)
{
    return SQL_SUCCEEDED(SQLSetConnectAttr(
        connection.GetHandle(), SQL_ATTR_AUTOCOMMIT,
        reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)),
        SQL_IS_UINTEGER));
}

// ------------------------------------------------------------- fixture

class SchemaConnector : public ::testing::Test
{
protected:
    SchemaConnector() : db_("conn")
    {
        const hestor::testdb::ClusterInfo& info = db_.Info();
        settings_.Driver = info.driver;
        settings_.AuthMode = "login";
        settings_.Server = info.host;
        settings_.Base = db_.Name();
        settings_.User = info.user;
        settings_.Password = info.password;
        settings_.Port = info.port;
        settings_.Schema = "dbo";
        settings_.AdditionalParameters = "UseServerSidePrepare=0;" + hestor::testdb::kNoDriverLogs;
    }

    void SetUp() override
    {
        ASSERT_TRUE(connector_.Connect(settings_)) << connector_.GetError();
        ASSERT_TRUE(connector_.IsPostgres());
        ASSERT_NE(connector_.GetConnectionString().find("UseServerSidePrepare=0"), std::string::npos)
            << connector_.GetConnectionString();
    }

    const std::string& Name() const { return settings_.User; }

    // Runs a statement without parameters on the connector's connection.
    void Exec(const std::string& sql)
    {
        CCommandDynamic command(&connector_);
        const SQLRETURN rc = command.Open(Name(), sql);
        ASSERT_TRUE(SQL_SUCCEEDED(rc)) << sql << "\n" << command.GetError();
    }
    void Exec(IConnector::Connection& connection, const std::string& sql)
    {
        CCommandDynamic command(&connector_);
        const SQLRETURN rc = command.Open(connection, sql);
        ASSERT_TRUE(SQL_SUCCEEDED(rc)) << sql << "\n" << command.GetError();
    }

    // The first column of the first row as text; "<null>" for NULL,
    // "<no row>" without a row.
    std::string Value(const std::string& sql)
    {
        CCommandDynamic command(&connector_);
        const SQLRETURN rc = command.Open(Name(), sql);
        EXPECT_TRUE(SQL_SUCCEEDED(rc)) << sql << "\n" << command.GetError();
        if (!SQL_SUCCEEDED(rc) || !command.MoveNext())
        {
            return "<no row>";
        }
        bool isNull = true;
        const std::string value = command.GetString(1, &isNull);
        return isNull ? "<null>" : value;
    }
    int Count(const std::string& from) { return std::stoi(Value("SELECT count(*) FROM " + from)); }

    // An organisation, its person and a user with the given mode letters,
    // written directly (test data, not seed data).
    int AddUser(const std::string& mode, char disabled = 'n')
    {
        return hestor::testdb::AddTestUser([this](const std::string& sql) { return Value(sql); }, mode, disabled);
    }

    // The administrator check as the module core runs it; -1 on failure.
    int IsUserAdmin(int user)
    {
        CCommand<IsUserAdminAccessor> command(&connector_);
        command.userId = user;
        command.result = 0;
        const SQLRETURN rc = command.Open(Name());
        std::string text;
        if (command.QueryFailed(static_cast<short>(rc), text, __FILE__, __LINE__))
        {
            ADD_FAILURE() << text;
            return -1;
        }
        return command.result;
    }

    // The module's transaction of a modifying request on a session: auto-
    // commit off and the acting administrator named; End resets the name
    // and commits or rolls back.
    class Transaction
    {
    public:
        Transaction(SchemaConnector& test, IConnector::Connection& session, int admin) : test_(test), session_(session)
        {
            EXPECT_TRUE(SetAutoCommit(session_, false));
            test_.Exec(session_, "select set_config('audit.admin_id', '" + std::to_string(admin) + "', false); ");
        }
        void End(bool commit)
        {
            if (commit)
            {
                test_.Exec(session_, "reset audit.admin_id;");
            }
            EXPECT_TRUE(SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, session_.GetHandle(),
                                                 static_cast<SQLSMALLINT>(commit ? SQL_COMMIT : SQL_ROLLBACK))))
                << session_.GetError();
            EXPECT_TRUE(SetAutoCommit(session_, true));
            if (!commit)
            {
                test_.Exec(session_, "reset audit.admin_id;");
            }
        }

    private:
        SchemaConnector& test_;
        IConnector::Connection& session_;
    };

    // Writes one audit event on a new session inside the transaction of
    // the given administrator, as the log-on, log-out and dealer-library
    // writers do: the data, when there is any, goes at execution. Answers
    // whether the call succeeded (the transaction then commits).
    bool WriteAuditEvent(int admin, AuditEventAccessor values, std::string& error)
    {
        std::shared_ptr<IConnector::Connection> session = connector_.OpenSession(Name());
        if (!session || session->IsEmpty())
        {
            error = "no session: " + connector_.GetError();
            return false;
        }
        Transaction transaction(*this, *session, admin);
        CCommand<AuditEventAccessor> command(&connector_);
        static_cast<AuditEventAccessor&>(command) = values;
        SQLRETURN rc = command.Open(*session);
        EXPECT_EQ(rc == SQL_NEED_DATA, !values.dataIsNull) << "the data, and only the data, goes at execution";
        if (rc == SQL_NEED_DATA)
        {
            rc = command.SendDataAtExecution();
        }
        const bool failed = command.QueryFailed(static_cast<short>(rc), error, __FILE__, __LINE__);
        EXPECT_EQ(command.GetLastReturnCode(), rc);
        if (!failed)
        {
            EXPECT_EQ(command.returnValue, 0);
        }
        transaction.End(!failed);
        return !failed;
    }

    ScratchDatabase db_;
    stDBInitialize settings_;
    CConnectorODBC connector_;
};

// ---------------------------------------------------------------- tests

TEST_F(SchemaConnector, AdministratorCheckAnswersOneForAdministratorsOnly)
{
    const std::vector<hestor::testdb::AdminCheckCase> cases = hestor::testdb::WriteAdminCheckCases(
        [this](const std::string& mode, char disabled) { return AddUser(mode, disabled); },
        [this](const std::string& sql) { Exec(sql); });
    for (const auto& c : cases)
    {
        EXPECT_EQ(IsUserAdmin(c.user), c.expected) << c.what;
    }
}

TEST_F(SchemaConnector, AuditEventWritesExactlyOneRow)
{
    const int admin = AddUser("q");
    const std::string last = " FROM audit.AUDIT_LOG ORDER BY id DESC LIMIT 1";
    std::string error;

    // The dealer-library event: twenty texts, the user, the data.
    AuditEventAccessor change;
    change.SetName("SRV_USER_BO_DEALLIB_CHANGE");
    change.SetText(0, "10.1.2.3");
    change.SetText(1, "it's \\ quoted");
    change.SetText(19, std::string(150, 'x'));
    change.SetUser(4711);
    std::string data("line1\n\0\xff tail", 13);
    for (int i = 0; i < 20000; ++i)
    {
        data += static_cast<char>(i % 256);
    }
    change.SetData(data);
    int before = Count("audit.AUDIT_LOG");
    ASSERT_TRUE(WriteAuditEvent(admin, change, error)) << error;
    EXPECT_EQ(Count("audit.AUDIT_LOG"), before + 1);
    EXPECT_EQ(Value("SELECT action" + last), "SRV_USER_BO_DEALLIB_CHANGE");
    EXPECT_EQ(Value("SELECT action_parameter0 || '|' || action_parameter1" + last), "10.1.2.3|it's \\ quoted");
    EXPECT_EQ(Value("SELECT action_parameter2" + last), "<null>") << "unset texts are null";
    EXPECT_EQ(Value("SELECT action_parameter19" + last), std::string(100, 'x')) << "texts travel cut to 100";
    EXPECT_EQ(Value("SELECT user_uid" + last), "4711");
    EXPECT_EQ(Value("SELECT admin_uid" + last), std::to_string(admin)) << "the request's administrator";
    EXPECT_EQ(Value("SELECT length(blob)" + last), std::to_string(data.size()));
    EXPECT_EQ(Value("SELECT blob = decode('" + Hex(data) + "', 'hex')" + last), "1")
        << "the data arrives byte for byte";

    // The log-on event: four texts, no user, no data, nothing at execution.
    AuditEventAccessor logon;
    logon.SetName("SRV_USER_BO_LOGON");
    logon.SetText(0, "10.1.2.3");
    logon.SetText(1, "16.2.0.1811");
    logon.SetText(2, std::to_string(admin));
    logon.SetText(3, "12345");
    before = Count("audit.AUDIT_LOG");
    ASSERT_TRUE(WriteAuditEvent(admin, logon, error)) << error;
    EXPECT_EQ(Count("audit.AUDIT_LOG"), before + 1);
    EXPECT_EQ(Value("SELECT action || ':' || action_parameter1 || ':' || action_parameter3" + last),
              "SRV_USER_BO_LOGON:16.2.0.1811:12345");
    EXPECT_EQ(
        Value("SELECT (user_uid IS NULL)::text || (blob IS NULL)::text || (action_parameter4 IS NULL)::text" + last),
        "truetruetrue");

    // The module switches auditing on when it finds the routine.
    EXPECT_EQ(Value("select COUNT(*) from information_schema.routines               where routine_schema = N'dbo'"
                    "                                  and routine_name = N'write_audit_event'"),
              "1");
}

TEST_F(SchemaConnector, RefusedAuditEventWritesNothing)
{
    const int admin = AddUser("q");
    const int before = Count("audit.AUDIT_LOG");
    for (const bool withData : {false, true})
    {
        AuditEventAccessor empty;
        empty.SetText(0, "10.1.2.3");
        if (withData)
        {
            empty.SetData("abc");
        }
        std::string error;
        EXPECT_FALSE(WriteAuditEvent(admin, empty, error)) << "an event needs a name";
        EXPECT_NE(error.find("event name is empty"), std::string::npos) << error;
        EXPECT_EQ(connector_.GetError(), error);
    }
    EXPECT_EQ(Count("audit.AUDIT_LOG"), before);
}

TEST_F(SchemaConnector, InsertProceduresReturnNewKeysThroughInOutParameters)
{
    // The organisation: the id comes back in parameter 5.
    CCommand<OrgInsAccessor> org(&connector_);
    ASSERT_EQ(org.Open(Name()), SQL_SUCCESS) << org.GetError();
    ASSERT_GT(org.ORG_ID, 0);
    EXPECT_EQ(Value("SELECT ORG_CODE || ORG_NAME FROM dbo.ORGANIZATION WHERE ORG_ID = " + std::to_string(org.ORG_ID)),
              "1Broker");
    // The same code again is refused and adds nothing.
    CCommand<OrgInsAccessor> again(&connector_);
    std::string text;
    EXPECT_TRUE(again.QueryFailed(static_cast<short>(again.Open(Name())), text, __FILE__, __LINE__));
    EXPECT_EQ(Count("dbo.ORGANIZATION WHERE ORG_CODE = 1"), 1);

    // The first administrator as the creation tool binds it: a null person
    // in, the person and the user out.
    CCommand<UserInsAccessor> user(&connector_);
    user.ORG_ID = org.ORG_ID;
    ASSERT_EQ(user.Open(Name()), SQL_SUCCESS) << user.GetError();
    ASSERT_NE(user.GetParamIndicator(1), SQL_NULL_DATA) << "the person comes back";
    const int person = user.PERSON_ID;
    ASSERT_GT(person, 0);
    ASSERT_GT(user.USER_ID, 0);
    const std::string u = " FROM dbo.USERS WHERE USER_ID = " + std::to_string(user.USER_ID);
    EXPECT_EQ(Value("SELECT PERSON_ID" + u), std::to_string(person));
    EXPECT_EQ(Value("SELECT MODE || DISABLED || to_char(END_DATE, ' YYYY-MM-DD HH24:MI:SS')" + u),
              "qn 2074-03-05 00:00:00");
    EXPECT_EQ(Value("SELECT CRYPTO_TYPE" + u), "<null>") << "an empty crypto type is stored as null";
    EXPECT_EQ(Value("SELECT ORG_ID || PERSON_LAST_NAME FROM dbo.PERSON WHERE PERSON_ID = " + std::to_string(person)),
              std::to_string(org.ORG_ID) + "Administrator");
    EXPECT_EQ(IsUserAdmin(user.USER_ID), 1);

    // The user writer's form: the person given, a null crypto type; the
    // person is reused and a new user comes back.
    CCommand<UserInsAccessor> second(&connector_);
    second.PERSON_ID = person;
    second.PERSON_ID_NULL = false;
    std::strcpy(second.MODE, "n");
    second.CRYPTO_TYPE_NULL = true;
    second.ORG_ID = org.ORG_ID;
    ASSERT_EQ(second.Open(Name()), SQL_SUCCESS) << second.GetError();
    EXPECT_EQ(second.PERSON_ID, person);
    EXPECT_GT(second.USER_ID, user.USER_ID);
    EXPECT_EQ(Count("dbo.USERS WHERE PERSON_ID = " + std::to_string(person)), 2);
    EXPECT_EQ(IsUserAdmin(second.USER_ID), 0);

    // The key of that person: the row id comes back in parameter 14; the
    // bits travel as their low 16 bits, the key in eight parts.
    std::string key;
    for (int i = 0; i < 600; ++i)
    {
        key += "0123456789ABCDEF"[i % 16];
    }
    CCommand<RsaInsAccessor> rsa(&connector_);
    rsa.PERSON_ID = person;
    rsa.KEY_BITS = static_cast<short>(70000 & 0xFFFF);
    rsa.SetKey(key);
    ASSERT_EQ(rsa.Open(Name()), SQL_SUCCESS) << rsa.GetError();
    ASSERT_GT(rsa.KEY_ROW_ID, 0);
    const std::string k = " FROM dbo.RSA_KEY WHERE KEY_ID = " + std::to_string(rsa.KEY_ROW_ID);
    EXPECT_EQ(Value("SELECT RSA_KEY" + k), key);
    EXPECT_EQ(Value("SELECT PERSON_ID || ':' || RSA_KEY_ID || ':' || KEY_BITS || ':' || KEY_DISABLED" + k),
              std::to_string(person) + ":00A1B2C3D4E5F607:4464:n");
    EXPECT_EQ(Value("SELECT to_char(KEY_TIME, 'YYYY-MM-DD HH24:MI:SS')" + k), "2023-11-02 10:20:30");
    // A key id exists once.
    CCommand<RsaInsAccessor> twice(&connector_);
    twice.PERSON_ID = person;
    EXPECT_FALSE(SQL_SUCCEEDED(twice.Open(Name())));
    EXPECT_EQ(Count("dbo.RSA_KEY"), 1);
}

TEST_F(SchemaConnector, TriggersRecordTheAdministratorOfTheTransaction)
{
    const int admin = AddUser("q");
    const int target = AddUser("n");
    const std::string before = Value("SELECT COALESCE(max(id), 0) FROM audit.AUDIT_LOG");
    const std::string since = " FROM audit.AUDIT_LOG WHERE id > " + before;

    std::shared_ptr<IConnector::Connection> session = connector_.OpenSession(Name());
    ASSERT_TRUE(session && !session->IsEmpty()) << connector_.GetError();
    auto setMode = [&](const char* mode)
    {
        CCommand<UserModeAccessor> update(&connector_);
        std::strcpy(update.MODE, mode);
        update.USER_ID = target;
        ASSERT_EQ(update.Open(*session), SQL_SUCCESS) << update.GetError();
    };

    // A modifying request: the user update and an organisation insert under
    // the administrator's name.
    Transaction request(*this, *session, admin);
    setMode("nq");
    CCommand<OrgInsAccessor> org(&connector_);
    org.ORG_CODE = 77;
    ASSERT_EQ(org.Open(*session), SQL_SUCCESS) << org.GetError();
    request.End(true);

    // After the reset, with the name set empty, and on a session that never
    // named one: no administrator.
    setMode("n");
    Exec(*session, "select set_config('audit.admin_id', '', false); ");
    setMode("nz");
    {
        std::shared_ptr<IConnector::Connection> fresh = connector_.OpenSession(Name());
        ASSERT_TRUE(fresh && !fresh->IsEmpty());
        CCommand<UserModeAccessor> update(&connector_);
        std::strcpy(update.MODE, "nzq");
        update.USER_ID = target;
        ASSERT_EQ(update.Open(*fresh), SQL_SUCCESS) << update.GetError();
    }

    // A request that fails rolls its rows back with its name.
    Transaction failed(*this, *session, admin);
    setMode("x");
    failed.End(false);

    const std::string admins = std::to_string(admin);
    EXPECT_EQ(Value("SELECT string_agg(COALESCE(admin_uid::text, '-'), ',' ORDER BY id)" + since +
                    " AND action = 'DB_UPDATE' AND action_parameter0 = 'dbo.users'"),
              admins + ",-,-,-");
    EXPECT_EQ(Value("SELECT string_agg(action || ':' || COALESCE(admin_uid::text, '-'), ',' ORDER BY id)" + since +
                    " AND action IN ('DB_NEW_ADMIN', 'DB_REVOKE_ADMIN')"),
              "DB_NEW_ADMIN:" + admins + ",DB_REVOKE_ADMIN:-,DB_NEW_ADMIN:-");
    EXPECT_EQ(Value("SELECT admin_uid" + since +
                    " AND action = 'DB_INSERT' AND action_parameter0 = "
                    "'dbo.organization' AND action_parameter1 = '" +
                    std::to_string(org.ORG_ID) + "'"),
              admins);
    EXPECT_EQ(Value("SELECT MODE FROM dbo.USERS WHERE USER_ID = " + std::to_string(target)), "nzq");
}

} // namespace
