// Commands over accessors and the dynamic command against a real
// PostgreSQL: table hints, long texts, nulls, bound parameters and columns,
// output parameters of a call escape, and failures.
#include "Command.h"
#include "ConnectorODBC.h"
#include "DbTestSupport.h"
#include "LastLoginInfo.h"
#include "platform_test/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

using hestor::testdb::Connection;
using hestor::testdb::ScratchDatabase;
using platform_test::LogCapture;

namespace
{
// A private database with two small tables, and a connector on it.
class CommandDb : public ::testing::Test
{
protected:
    // The initializers run in the order the members are declared, so m_db exists before
    // SettingsFor reads it. The tables and functions are made over a separate connection that
    // closes at the end of this constructor, before SetUp connects the connector.
    CommandDb() : m_db("odbc_cmd"), m_settings(dbtest::SettingsFor(m_db))
    {
        Connection admin(m_db.ConnectionString());
        admin.Exec("CREATE TABLE dbo.odbc_t (a int, name varchar(50), note text)");
        admin.Exec("CREATE TABLE dbo.odbc_u (x int, label varchar(20))");
        // The tests count on exactly these two keys: the hint test expects a count of 2, and the
        // insert test adds keys 3 and 4 and reads them back with a >= 3.
        admin.Exec("INSERT INTO dbo.odbc_t VALUES (1, 'one', NULL), (2, 'two', 'n2')");
        admin.Exec("INSERT INTO dbo.odbc_u VALUES (1, 'u1'), (2, 'u2')");
        admin.Exec("CREATE FUNCTION dbo.odbc_add(p1 int, p2 int) RETURNS int LANGUAGE sql AS 'SELECT p1 + p2'");
        admin.Exec("CREATE TABLE dbo.odbc_b (id serial, tag varchar(20), data bytea)");
        // The tag is checked before the insert, so an empty tag raises an error and leaves no row.
        // Otherwise the length of the stored bytes is returned, which shows the caller how much
        // arrived.
        admin.Exec("CREATE FUNCTION dbo.odbc_put(p_tag varchar, p_data bytea) RETURNS int LANGUAGE plpgsql AS $$ "
                   "BEGIN IF p_tag = '' THEN RAISE EXCEPTION 'empty tag'; END IF; "
                   "INSERT INTO dbo.odbc_b (tag, data) VALUES (p_tag, p_data); RETURN length(p_data); END $$");
    }

    // Connecting happens here and not in the constructor because the ASSERT macros return from the
    // enclosing function, which a constructor does not allow.
    void SetUp() override { ASSERT_TRUE(m_connector.Connect(m_settings)) << m_connector.GetError(); }

    // The connector files its connection under the login's name, so this is the key that Open
    // needs to find it.
    std::string Name() const { return m_settings.User; }

    // Keep this order: m_settings is built from m_db, and m_connector, declared last, is destroyed
    // first, while the database object still exists.
    ScratchDatabase m_db;
    stDBInitialize m_settings;
    CConnectorODBC m_connector;
};

// One row of odbc_t by key, with bound columns.
struct ByKeyAccessor
{
    // PostgreSQL has no table hints, so the two texts differ only in WITH (NOLOCK). The column
    // ordinals below follow this select list (name first, then a), not the order in the table.
    static constexpr const char* SqlServerCommand = "SELECT name, a FROM dbo.odbc_t WITH (NOLOCK) WHERE a = ?";
    static constexpr const char* PostgresCommand = "SELECT name, a FROM dbo.odbc_t WHERE a = ?";

    int m_key = 0;
    // 50 characters of the varchar(50) column and the terminating null.
    char m_name[51] = {};
    // No stored row has -1, so a column that was never filled can be told from a fetched one.
    int m_a = -1;

    std::vector<CODBC::ParamEntry> GetParamEntries() { return {CODBC::Param(1, m_key)}; }
    // Ordinals count from 1 as in ODBC, while IsColumnNull and GetColumnIndicator count from 0:
    // m_name is ordinal 1 here and index 0 there.
    std::vector<CODBC::ColumnEntry> GetColumnEntries() { return {CODBC::Column(1, m_name), CODBC::Column(2, m_a)}; }
};

// An insert with a text parameter that may be null.
struct InsertAccessor
{
    static constexpr const char* SqlServerCommand = "INSERT INTO dbo.odbc_t (a, name) VALUES (?, ?)";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    int m_a = 0;
    char m_name[51] = {};
    bool m_nameIsNull = false;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        CODBC::ParamEntry name = CODBC::Param(2, m_name);
        // The entry holds the flag's address, not its value, so the accessor has to stay in place
        // while the entry is in use. An empty m_name alone would be an empty text, not a null.
        name.isNull = &m_nameIsNull;
        return {CODBC::Param(1, m_a), name};
    }
};

// "{ ? = CALL ... }" with an output parameter.
struct CallAccessor
{
    static constexpr const char* SqlServerCommand = "{ ? = CALL dbo.odbc_add(?, ?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    int m_result = 0;
    int m_p1 = 0;
    int m_p2 = 0;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        // The marker before the equals sign is the first one in the text, so the result has
        // ordinal 1 and the two arguments follow as 2 and 3.
        return {CODBC::Param(1, m_result, SQL_PARAM_OUTPUT), CODBC::Param(2, m_p1), CODBC::Param(3, m_p2)};
    }
};

// "{ ? = CALL ... }" with a binary value sent at execution, bound as the
// audit call binds its data: the buffer is the value, the length indicator
// SQL_LEN_DATA_AT_EXEC(size).
struct PutAccessor
{
    static constexpr const char* SqlServerCommand = "{ ? = CALL dbo.odbc_put(?, ?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    // A length cannot be negative, so -1 means the output was never written; an empty value has to
    // turn it into 0.
    int m_result = -1;
    char m_tag[21] = {};
    std::string m_data;
    bool m_dataIsNull = true;
    SQLLEN m_dataLength = 0;

    // Call this before Open: GetParamEntries hands out the address of m_data's buffer, and
    // assigning new bytes later may move that buffer.
    void SetData(const std::string& bytes, bool isNull = false)
    {
        m_data = bytes;
        m_dataIsNull = isNull;
        // The macro encodes the size as a negative number, -(size) - 100: 3 bytes give -103 and an
        // empty value gives -100. The driver can thus tell a value still to be sent from an
        // ordinary length.
        m_dataLength = SQL_LEN_DATA_AT_EXEC(static_cast<SQLLEN>(m_data.size()));
    }

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        CODBC::ParamEntry data;
        data.ordinal = 3;
        data.valueType = SQL_C_BINARY;
        data.sqlType = SQL_VARBINARY;
        // An empty value still declares a size of 1, since an ODBC driver may refuse a column size
        // of 0. The real length travels in m_dataLength, so no extra byte is stored.
        data.columnSize = m_data.empty() ? 1 : m_data.size();
        data.buffer = m_data.data();
        data.isNull = &m_dataIsNull;
        data.length = &m_dataLength;
        return {CODBC::Param(1, m_result, SQL_PARAM_OUTPUT), CODBC::Param(2, m_tag), data};
    }
};
} // namespace

// PostgreSQL would reject a hint left in the text as a syntax error, so success alone shows that
// both spellings, without a blank and in lower case, were taken out.
TEST_F(CommandDb, NoLockHintsRunAfterBlanking)
{
    CCommandDynamic command(&m_connector);
    const SQLRETURN rc = command.Open(
        Name(), "SELECT t.name, u.label, 'keep WITH (NOLOCK)' FROM dbo.odbc_t t WITH(NOLOCK) JOIN dbo.odbc_u u "
                "with (nolock) ON u.x = t.a ORDER BY t.a");
    ASSERT_EQ(rc, SQL_SUCCESS) << command.GetError();
    ASSERT_TRUE(command.MoveNext());
    EXPECT_EQ(command.GetString(1), "one");
    EXPECT_EQ(command.GetString(2), "u1");
    // The same words inside a quoted literal are data and have to survive the blanking untouched.
    EXPECT_EQ(command.GetString(3), "keep WITH (NOLOCK)");
    ASSERT_TRUE(command.MoveNext());
    EXPECT_EQ(command.GetString(2), "u2");
    EXPECT_FALSE(command.MoveNext());

    // A hint that ends the statement.
    CCommandDynamic last(&m_connector);
    ASSERT_EQ(last.Open(Name(), "SELECT count(*) FROM dbo.odbc_t WITH(NOLOCK)"), SQL_SUCCESS) << last.GetError();
    ASSERT_TRUE(last.MoveNext());
    int count = 0;
    EXPECT_TRUE(last.GetValue(count, 1));
    EXPECT_EQ(count, 2);
}

// The lengths lie just below, at and just above 1024, and then far beyond it, so a byte lost or
// doubled where one buffer ends and the next begins changes the size. For 1023 the server builds
// 511 pairs "ab" (1022 bytes) and one "c".
TEST_F(CommandDb, LongTextsComeBackWhole)
{
    for (std::size_t length :
         {std::size_t(1023), std::size_t(1024), std::size_t(1025), std::size_t(5000), std::size_t(200000)})
    {
        CCommandDynamic command(&m_connector);
        ASSERT_EQ(command.Open(Name(), "SELECT repeat('ab', " + std::to_string(length / 2) + ") || repeat('c', " +
                                           std::to_string(length % 2) + ")"),
                  SQL_SUCCESS)
            << command.GetError();
        ASSERT_TRUE(command.MoveNext());
        bool isNull = true;
        const std::string text = command.GetString(1, &isNull);
        EXPECT_FALSE(isNull);
        ASSERT_EQ(text.size(), length);
        EXPECT_EQ(text.substr(0, 4), "abab");
        // An odd length ends in the single "c", an even one in the last pair's "b", so the tail is
        // checked as well as the size.
        EXPECT_EQ(text.back(), length % 2 ? 'c' : 'b');
    }
}

TEST_F(CommandDb, NullsAndTypedReaders)
{
    CCommandDynamic command(&m_connector);
    ASSERT_EQ(command.Open(Name(), "SELECT NULL::text, NULL::int, 7::int, 3::smallint, 2.5::float8, "
                                   "timestamp '2024-01-05 09:05:03', ''::text"),
              SQL_SUCCESS)
        << command.GetError();
    ASSERT_TRUE(command.MoveNext());
    // The flag starts as the opposite of what the next read should store, so a reader that leaves
    // it alone is noticed.
    bool isNull = false;
    EXPECT_EQ(command.GetString(1, &isNull), "");
    EXPECT_TRUE(isNull);
    int i = 99;
    // A null makes GetValue return false and leaves the variable as it was, so callers may preset
    // a default; the LastLoginInfo test below relies on this for its zeros.
    EXPECT_FALSE(command.GetValue(i, 2));
    EXPECT_EQ(i, 99);
    EXPECT_TRUE(command.GetValue(i, 3));
    EXPECT_EQ(i, 7);
    short s = 0;
    EXPECT_TRUE(command.GetValue(s, 4));
    EXPECT_EQ(s, 3);
    double d = 0;
    EXPECT_TRUE(command.GetValue(d, 5));
    // 2.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(d, 2.5);
    tagTIMESTAMP_STRUCT ts{};
    EXPECT_TRUE(command.GetValue(ts, 6));
    EXPECT_EQ(ts.year, 2024);
    EXPECT_EQ(ts.month, 1);
    EXPECT_EQ(ts.day, 5);
    EXPECT_EQ(ts.hour, 9);
    EXPECT_EQ(ts.minute, 5);
    EXPECT_EQ(ts.second, 3);
    // A null and an empty text both read as "", and only the flag tells them apart: column 1 set
    // it to true, this one has to set it back to false.
    EXPECT_EQ(command.GetString(7, &isNull), "");
    EXPECT_FALSE(isNull);
}

TEST_F(CommandDb, AccessorBindsParametersAndColumns)
{
    CCommand<ByKeyAccessor> command(&m_connector);
    command.m_key = 2;
    ASSERT_EQ(command.Open(Name()), SQL_SUCCESS) << command.GetError();
    ASSERT_TRUE(command.MoveNext());
    EXPECT_STREQ(command.m_name, "two");
    EXPECT_EQ(command.m_a, 2);
    EXPECT_FALSE(command.IsColumnNull(0));
    // The indicator is the byte length of "two" without its terminating null.
    EXPECT_EQ(command.GetColumnIndicator(0), 3);
    EXPECT_FALSE(command.MoveNext());

    // Clearing puts back the accessor's initial values, and that includes the parameter: m_key is
    // 0 again, so it has to be set anew before another Open.
    command.ClearRecordMemory();
    EXPECT_EQ(command.m_a, -1);
    EXPECT_STREQ(command.m_name, "");
    EXPECT_EQ(command.m_key, 0);
}

TEST_F(CommandDb, NoRowsIsNotAnError)
{
    CCommand<ByKeyAccessor> command(&m_connector);
    command.m_key = 42;
    // The capture starts before Open, so a line logged by any of the three calls below would show.
    // The return code that a MoveNext without a row leaves behind must not count as a failure.
    LogCapture log;
    EXPECT_EQ(command.Open(Name()), SQL_SUCCESS);
    EXPECT_FALSE(command.MoveNext());
    EXPECT_FALSE(command.QueryFailed(command.GetLastReturnCode(), __FILE__, __LINE__));
    EXPECT_EQ(log.Text(), "");
}

TEST_F(CommandDb, InsertWithNullParameterAndSuccessIsZero)
{
    CCommand<InsertAccessor> insert(&m_connector);
    insert.m_a = 3;
    insert.m_nameIsNull = true;
    ASSERT_EQ(insert.Open(Name(), std::string(), true), SQL_SUCCESS) << insert.GetError();
    // The same command object runs again with changed members: the second Open has to pick up the
    // new key, the cleared null flag and the new text.
    insert.m_a = 4;
    insert.m_nameIsNull = false;
    std::strcpy(insert.m_name, "four");
    ASSERT_EQ(insert.Open(Name()), SQL_SUCCESS) << insert.GetError();

    CCommandDynamic check(&m_connector);
    // coalesce makes the null visible as a text of its own; a name wrongly stored as empty would
    // come back as "" instead.
    ASSERT_EQ(check.Open(Name(), "SELECT coalesce(name, '<null>') FROM dbo.odbc_t WHERE a >= 3 ORDER BY a"),
              SQL_SUCCESS);
    ASSERT_TRUE(check.MoveNext());
    EXPECT_EQ(check.GetString(1), "<null>");
    ASSERT_TRUE(check.MoveNext());
    EXPECT_EQ(check.GetString(1), "four");
}

TEST_F(CommandDb, CallEscapeWithOutputParameter)
{
    CCommand<CallAccessor> call(&m_connector);
    call.m_p1 = 40;
    call.m_p2 = 2;
    ASSERT_TRUE(SQL_SUCCEEDED(call.Open(Name()))) << call.GetError();
    // The result lands in the bound member during Open; no MoveNext is needed to fetch it.
    EXPECT_EQ(call.m_result, 42);
}

TEST_F(CommandDb, QueryFailedReportsAndStoresError)
{
    CCommandDynamic command(&m_connector);
    const SQLRETURN rc = command.Open(Name(), "SELECT no_such_column FROM dbo.odbc_t");
    EXPECT_FALSE(SQL_SUCCEEDED(rc));
    EXPECT_EQ(command.GetLastReturnCode(), rc);
    // Open has already failed by now, so the capture holds only what QueryFailed itself logs.
    LogCapture log;
    std::string text;
    EXPECT_TRUE(command.QueryFailed(rc, text, "reader.cpp", 321));
    // 42703 is PostgreSQL's SQLSTATE for an undefined column, so the server's own diagnosis has
    // reached the text.
    EXPECT_NE(text.find("<42703>"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(m_connector.GetError(), text);
    EXPECT_NE(command.GetError().find("<42703>"), std::string::npos);
    // The file and line in the log are the ones passed to QueryFailed, so a caller has to hand
    // over its own position.
    EXPECT_TRUE(log.Contains("Error DataBase: ODBC Error: File: reader.cpp Line: 321\nODBC Error Record dump for "
                             "SQL_RETURN = " +
                             std::to_string(rc) + "\n["))
        << log.Text();
}

TEST_F(CommandDb, StatementOnEmptyConnectionFails)
{
    CCommandDynamic command(&m_connector);
    // No connection was made under this name, so the statement has no usable handle. Open answers
    // with SQL_INVALID_HANDLE, which is the -2 expected in the log below, instead of connecting or
    // throwing.
    const SQLRETURN rc = command.Open("nobody", "SELECT 1");
    EXPECT_EQ(rc, SQL_INVALID_HANDLE);
    LogCapture log;
    EXPECT_TRUE(command.QueryFailed(rc, "x.cpp", 1));
    EXPECT_TRUE(log.Contains("SQL_RETURN = -2")) << log.Text();
}

TEST_F(CommandDb, StatementAttributesAreSet)
{
    CCommandDynamic command(&m_connector);
    // The number itself is passed in the pointer argument, and SQL_IS_UINTEGER says so. With a
    // limit of one row, the second MoveNext below fails although the table holds two.
    command.AddStatementAttribute(SQL_ATTR_MAX_ROWS, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(1)),
                                  SQL_IS_UINTEGER);
    ASSERT_EQ(command.Open(Name(), "SELECT a FROM dbo.odbc_t ORDER BY a"), SQL_SUCCESS) << command.GetError();
    EXPECT_TRUE(command.MoveNext());
    EXPECT_FALSE(command.MoveNext());
}

TEST_F(CommandDb, LastLogOnRecordFromRow)
{
    // UTC has no offset and no summer time, so the formatted login time can be compared with the
    // time written in the query.
    ASSERT_EQ(::setenv("TZ", "UTC", 1), 0);
    ::tzset();
    CCommandDynamic command(&m_connector);
    ASSERT_EQ(command.Open(Name(), "SELECT timestamp '2024-01-05 09:05:03', '10.0.0.2', 1, NULL::int "
                                   "UNION ALL SELECT NULL, NULL, NULL, 1017"),
              SQL_SUCCESS)
        << command.GetError();

    // Reads the row the command stands on, so a successful MoveNext has to come first. GetValue
    // reports whether a value was there, while LastLoginInfo takes flags for null, hence the
    // negations. For a null the zeros set beforehand are passed on.
    const auto readRecord = [&command](const std::string& currentAddress)
    {
        tagTIMESTAMP_STRUCT ts{};
        const bool hasTime = command.GetValue(ts, 1);
        SYSTEMTIME time{};
        time.wYear = static_cast<WORD>(ts.year);
        time.wMonth = ts.month;
        time.wDay = ts.day;
        time.wHour = ts.hour;
        time.wMinute = ts.minute;
        time.wSecond = ts.second;
        const std::string address = command.GetString(2);
        int result = 0, error = 0;
        const bool hasResult = command.GetValue(result, 3);
        const bool hasError = command.GetValue(error, 4);
        return LastLoginInfo(time, !hasTime, currentAddress, address, result, !hasResult, error, !hasError);
    };

    ASSERT_TRUE(command.MoveNext());
    const LastLoginInfo seen = readRecord("10.0.0.1");
    EXPECT_EQ(seen.GetStrLastLogin(), "05.01.2024 09:05:03");
    EXPECT_EQ(seen.GetLastIP(), "10.0.0.2");
    EXPECT_FALSE(seen.IsIPSame());
    EXPECT_TRUE(seen.IsSuccess());
    EXPECT_EQ(seen.GetErrorCode(), 0);

    ASSERT_TRUE(command.MoveNext());
    // Every column but the error is null here: the time gives an empty text, a missing earlier
    // address counts as the same address, and a missing result is no success.
    const LastLoginInfo failed = readRecord("10.0.0.1");
    EXPECT_EQ(failed.GetStrLastLogin(), "");
    EXPECT_TRUE(failed.IsIPSame());
    EXPECT_FALSE(failed.IsSuccess());
    EXPECT_EQ(failed.GetErrorCode(), 1017);
}

TEST_F(CommandDb, BinaryValueIsSentAtExecution)
{
    // i * 7 alone would repeat every 256 bytes; adding i / 251 shifts the pattern. Byte 0 is 0,
    // while byte 256 is (1792 + 1) mod 256 = 1, so pieces sent twice or in the wrong order do not
    // go unnoticed.
    std::string big(300000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 251);
    // The first value holds a zero byte, 0xFF, a quote and a backslash; its length 7 is given
    // because the string would otherwise end at the zero. The tags differ, so each check below
    // finds one row.
    const struct
    {
        const char* tag;
        std::string data;
    } cases[] = {
        {"bytes", std::string("a\0\xff\x01'\\z", 7)},
        {"one", std::string(1, '\0')},
        {"empty", std::string()},
        {"big", big},
    };
    for (const auto& c : cases)
    {
        CCommand<PutAccessor> command(&m_connector);
        std::strcpy(command.m_tag, c.tag);
        command.SetData(c.data);
        // SQL_NEED_DATA is the expected answer, not a failure: the statement waits for its value,
        // and SendDataAtExecution has to follow before the row and the result exist.
        ASSERT_EQ(command.Open(Name()), SQL_NEED_DATA) << c.tag << ": " << command.GetError();
        ASSERT_EQ(command.SendDataAtExecution(true), SQL_SUCCESS) << c.tag << ": " << command.GetError();
        EXPECT_EQ(command.GetLastReturnCode(), SQL_SUCCESS);
        EXPECT_EQ(command.m_result, static_cast<int>(c.data.size())) << c.tag;

        CCommandDynamic check(&m_connector);
        ASSERT_EQ(
            check.Open(Name(), std::string("SELECT encode(data, 'hex') FROM dbo.odbc_b WHERE tag = '") + c.tag + "'"),
            SQL_SUCCESS);
        ASSERT_TRUE(check.MoveNext());
        std::string hex;
        // The bytes are taken as unsigned, so both digit indexes stay within 0 to 15; 0xFF gives
        // "ff", the lower-case form that encode returns.
        for (unsigned char b : c.data)
        {
            static const char digits[] = "0123456789abcdef";
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        EXPECT_EQ(check.GetString(1), hex) << c.tag;
    }

    // A null value is not asked for.
    CCommand<PutAccessor> none(&m_connector);
    std::strcpy(none.m_tag, "null");
    // The data length still announces bytes to be sent, but the null flag has to win: Open
    // finishes at once and SendDataAtExecution is not called.
    none.SetData("ignored", true);
    EXPECT_EQ(none.Open(Name()), SQL_SUCCESS) << none.GetError();
    EXPECT_EQ(
        dbtest::Scalar(m_connector, Name(), "SELECT count(*) FROM dbo.odbc_b WHERE tag = 'null' AND data IS NULL"),
        "1");
}

TEST_F(CommandDb, FailureAfterDataAtExecutionIsReported)
{
    CCommand<PutAccessor> command(&m_connector);
    // The tag stays empty, which makes odbc_put raise its error. Open cannot report that yet,
    // since the function runs only once the data has arrived.
    command.SetData("abc");
    ASSERT_EQ(command.Open(Name()), SQL_NEED_DATA) << command.GetError();
    const SQLRETURN rc = command.SendDataAtExecution();
    EXPECT_EQ(rc, SQL_ERROR);
    EXPECT_EQ(command.GetLastReturnCode(), SQL_ERROR);
    LogCapture log;
    std::string text;
    EXPECT_TRUE(command.QueryFailed(rc, text, "audit.cpp", 7));
    EXPECT_NE(text.find("empty tag"), std::string::npos) << text;
    EXPECT_EQ(dbtest::Scalar(m_connector, Name(), "SELECT count(*) FROM dbo.odbc_b"), "0");

    // Sending again without a waiting execution is the driver's sequence
    // error, not a second row.
    EXPECT_FALSE(SQL_SUCCEEDED(command.SendDataAtExecution()));
    EXPECT_EQ(dbtest::Scalar(m_connector, Name(), "SELECT count(*) FROM dbo.odbc_b"), "0");
}

TEST_F(CommandDb, AbandonedDataAtExecutionIsCancelled)
{
    // A session of its own can be disconnected below while the connector's registered connection
    // stays usable for the final count.
    std::shared_ptr<IConnector::Connection> session = m_connector.OpenSession(Name());
    ASSERT_TRUE(session && !session->IsEmpty());
    {
        CCommand<PutAccessor> command(&m_connector);
        std::strcpy(command.m_tag, "left");
        command.SetData("abc");
        ASSERT_EQ(command.Open(*session), SQL_NEED_DATA);
        // Reopening cancels the waiting execution before a new statement.
        std::strcpy(command.m_tag, "again");
        // This second execution is left waiting on purpose; the end of the block destroys the
        // command, which has to cancel it too. ODBC refuses SQLDisconnect while a statement still
        // waits for its data.
        ASSERT_EQ(command.Open(*session), SQL_NEED_DATA);
    }
    // Neither statement waits any more: the connection can be closed.
    EXPECT_TRUE(SQL_SUCCEEDED(SQLDisconnect(session->GetHandle()))) << session->GetError();
    EXPECT_EQ(dbtest::Scalar(m_connector, Name(), "SELECT count(*) FROM dbo.odbc_b"), "0");
}
