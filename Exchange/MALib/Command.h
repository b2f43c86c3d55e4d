// Commands over accessors: every SQL statement of the server modules runs
// as a CCommand<A>, where the accessor A (ODBC.h) holds the statement's
// default texts, parameter and column buffers. The command prepares the
// statement on a connection of the connector, binds the accessor, executes,
// steps through the rows, and turns a failure into one log entry and the
// connector's last error. CCommandDynamic binds nothing and reads the
// columns of each row by number.
//
// Statement rules applied by Open:
// - on PostgreSQL, table hints of SQL Server of the form "WITH (NOLOCK)"
//   (also with further hints in the list, in any case) are blanked; the
//   statement keeps its length, and "WITH" inside a longer word, a quoted
//   literal or identifier, or a comment is never touched;
// - on SQL Server, "SET NOCOUNT ON; " goes in front unless switched off.
//
// A parameter may be sent at execution: its entry's length is
// SQL_LEN_DATA_AT_EXEC(n) and its buffer holds the n bytes. Open then
// answers SQL_NEED_DATA, and SendDataAtExecution hands the values to the
// driver and ends the execution.
//
// A command belongs to the thread that made it; commands of several threads
// may run on one connection at once. The connector must outlive its
// commands. Database errors are never thrown: callers test the code of Open
// (usually through QueryFailed) and the answer of MoveNext.
#pragma once

#include "Connector.h"
#include "NullableValue.h"
#include "ODBC.h"

#include <memory>
#include <string>
#include <vector>

namespace CommandText
{
// Blanks every "WITH (NOLOCK ...)" table hint outside literals, quoted
// identifiers and comments; the length never changes.
void BlankNoLockHints(std::string& statement);
// The text Open sends: the hints blanked on PostgreSQL, the no-count prefix
// in front on SQL Server when noCount is set.
std::string Prepare(std::string statement, bool postgres, bool noCount);
} // namespace CommandText

namespace CommandDetail
{
// Steps 7 to 9 of Open, shared by every accessor: sizes and fills the
// indicators, binds the parameters, executes and binds the columns.
SQLRETURN BindAndExecute(SQLHSTMT statement, std::vector<CODBC::ParamEntry>& params,
                         std::vector<SQLLEN>& paramIndicators, std::vector<CODBC::ColumnEntry>& columns,
                         std::vector<SQLLEN>& columnIndicators);
// Binds the result columns once execution has ended successfully.
SQLRETURN BindColumns(SQLHSTMT statement, std::vector<CODBC::ColumnEntry>& columns,
                      std::vector<SQLLEN>& columnIndicators);
// Answers every request of the driver for a parameter sent at execution
// with the whole value of the entry whose buffer is the driver's token, in
// one slice, until the driver asks for no more. Answers the code of the
// execution's end. A request no entry can answer cancels the execution
// (logged) and answers SQL_ERROR. waiting tells whether the execution still
// waits for data afterwards (a value the driver refused).
SQLRETURN SendDataAtExecution(SQLHSTMT statement, const std::vector<CODBC::ParamEntry>& params, bool& waiting);
// SQLFetch; anything but success or "no data" is logged.
bool Fetch(const CODBC::CCommandBase& command);
// The diagnostics of the statement, or of its connection when no statement
// could be made, each record followed by a line break.
std::string DiagnosticLines(const CODBC::CCommandBase& command);
// Stores the text as the connector's last error and logs the report.
void ReportFailure(IConnector* connector, short returnCode, const std::string& text, const std::string& sourceFile,
                   int line);
// The column readers of CCommandDynamic for the current row of any
// statement, so that a command with bound parameters can read its columns
// by number too. True when the column could be read and is not null.
bool ReadColumn(SQLHSTMT statement, int column, int& out);
bool ReadColumn(SQLHSTMT statement, int column, short& out);
bool ReadColumn(SQLHSTMT statement, int column, double& out);
bool ReadColumn(SQLHSTMT statement, int column, tagTIMESTAMP_STRUCT& out);
// The column as text, however long; "" with *isNull true when the column
// is null or cannot be read.
std::string ReadString(SQLHSTMT statement, int column, bool* isNull = nullptr);
} // namespace CommandDetail

template <class A>
class CCommand : public CODBC::CCommand<A>
{
public:
    // connector answers IsPostgres, GetConnection and SetError; it is not
    // owned and must outlive the command.
    explicit CCommand(IConnector* connector) : m_connector(connector) {}
    // A statement still waiting for data at execution cannot be freed: the
    // execution is cancelled first.
    ~CCommand() override { CancelPendingData(); }

    // Prepares, binds and executes statement (the accessor's default text
    // for the connector's DBMS when empty). Answers the code of the first
    // step that did not succeed ("no data" as 0), else the execution's code,
    // or 0 with successIsZero.
    SQLRETURN Open(CODBC::CConnection& connection, std::string statement = std::string(), bool successIsZero = false)
    {
        CancelPendingData();
        const bool postgres = m_connector != nullptr && m_connector->IsPostgres();
        if (statement.empty())
            statement = CODBC::CAccessor<A>::GetDefaultCommand(postgres);
        const std::string text = CommandText::Prepare(std::move(statement), postgres, m_noCount);
        SQLRETURN rc = this->Create(connection, reinterpret_cast<const unsigned char*>(text.c_str()),
                                    m_attributes.data(), m_attributes.size());
        if (SQL_SUCCEEDED(rc))
        {
            std::vector<CODBC::ParamEntry> params = this->GetParams();
            std::vector<CODBC::ColumnEntry> columns = this->GetColumns();
            rc = CommandDetail::BindAndExecute(this->GetStatement(), params, this->m_paramIndicators, columns,
                                               this->m_columnIndicators);
            if (SQL_SUCCEEDED(rc) && successIsZero)
                rc = SQL_SUCCESS;
        }
        if (rc == SQL_NO_DATA)
            rc = SQL_SUCCESS;
        m_dataPending = rc == SQL_NEED_DATA;
        m_lastReturnCode = rc;
        return rc;
    }

    // After Open answered SQL_NEED_DATA: sends the value of every parameter
    // bound for data at execution, each in one slice as the driver asks for
    // it, ends the execution and binds the columns. The accessor's buffers
    // must be as they were for Open. Answers like Open (no data as 0; 0 for
    // success with successIsZero) and keeps the code as the last return
    // code; a command not waiting for data answers the driver's sequence
    // error.
    SQLRETURN SendDataAtExecution(bool successIsZero = false)
    {
        // A refused value leaves the execution waiting; it is cancelled
        // when the statement goes, after its diagnostics could be read.
        SQLRETURN rc = CommandDetail::SendDataAtExecution(this->GetStatement(), this->GetParams(), m_dataPending);
        if (SQL_SUCCEEDED(rc))
        {
            std::vector<CODBC::ColumnEntry> columns = this->GetColumns();
            const SQLRETURN bound = CommandDetail::BindColumns(this->GetStatement(), columns, this->m_columnIndicators);
            if (!SQL_SUCCEEDED(bound))
                rc = bound;
            else if (successIsZero)
                rc = SQL_SUCCESS;
        }
        if (rc == SQL_NO_DATA)
            rc = SQL_SUCCESS;
        m_lastReturnCode = rc;
        return rc;
    }

    // Open on the connector's connection of that name.
    SQLRETURN Open(const std::string& connectionName, std::string statement = std::string(), bool successIsZero = false)
    {
        static IConnector::Connection none;
        CODBC::CConnection& connection = m_connector ? m_connector->GetConnection(connectionName) : none;
        return Open(connection, std::move(statement), successIsZero);
    }

    // Fetches the next row into the bound buffers; true when there was one.
    bool MoveNext() { return CommandDetail::Fetch(*this); }

    // False for success (with or without information). Otherwise hands the
    // diagnostics back in text, stores them as the connector's last error,
    // logs "Error DataBase: ..." naming sourceFile and line, and answers
    // true.
    bool QueryFailed(short returnCode, std::string& text, const std::string& sourceFile, int line)
    {
        if (SQL_SUCCEEDED(returnCode))
            return false;
        text = CommandDetail::DiagnosticLines(*this);
        CommandDetail::ReportFailure(m_connector, returnCode, text, sourceFile, line);
        return true;
    }
    bool QueryFailed(short returnCode, const std::string& sourceFile, int line)
    {
        std::string text;
        return QueryFailed(returnCode, text, sourceFile, line);
    }

    // The statement's diagnostic records joined by ", ".
    std::string GetError() const { return this->GetStatementHandle().GetErrorText(", "); }

    SQLRETURN GetLastReturnCode() const { return m_lastReturnCode; }
    IConnector* GetConnector() const { return m_connector; }

    // The "SET NOCOUNT ON; " prefix for SQL Server (on when made).
    void SetNoCount(bool on) { m_noCount = on; }
    bool GetNoCount() const { return m_noCount; }
    // Attributes set in order on the statement before it is prepared.
    void AddStatementAttribute(SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER length)
    {
        m_attributes.push_back(CODBC::SQL_ATTRIBUTE{value, attribute, length});
    }

private:
    void CancelPendingData()
    {
        if (m_dataPending && this->GetStatement() != SQL_NULL_HSTMT)
            SQLCancel(this->GetStatement());
        m_dataPending = false;
    }

    IConnector* m_connector;
    SQLRETURN m_lastReturnCode = SQL_SUCCESS;
    bool m_dataPending = false;
    bool m_noCount = true;
    std::vector<CODBC::SQL_ATTRIBUTE> m_attributes;
};

// Bounds how many rows the PostgreSQL driver reads ahead into its own
// memory for cursor statements (UseDeclareFetch) of one connection, for as
// long as the object lives: the driver takes the block size from its
// connection at every block it fetches, including the first one at
// execution. Made before the statement is opened and kept until its last
// row is read. While several bounds live on a connection the last value set
// holds; the connection's own setting comes back when the last one ends.
// Other statements running on the connection meanwhile fetch in the smaller
// blocks too, which costs them round trips, never rows. Does nothing on an
// empty connection or on another DBMS.
class CFetchBlock
{
public:
    CFetchBlock(const CODBC::CConnection& connection, bool postgres);
    ~CFetchBlock();
    CFetchBlock(const CFetchBlock&) = delete;
    CFetchBlock& operator=(const CFetchBlock&) = delete;

    // Rows per block from the driver's next block on: at least 1 and never
    // more than the connection's own setting.
    void SetRows(SQLULEN rows);

private:
    std::shared_ptr<const CODBC::CHandle> m_connection;
    SQLULEN m_limit = 0;
    SQLULEN m_rows = 0;
};

// The command without an accessor: reads the current row's columns by
// number (1 is the first).
class CCommandDynamic : public CCommand<CODBC::CDynamicColumnAccessor<CODBC::Empty>>
{
public:
    using CCommand<CODBC::CDynamicColumnAccessor<CODBC::Empty>>::CCommand;

    // True when the column could be read and is not null. Defined for int
    // (SQL_C_SLONG), short (SQL_C_SSHORT), double (SQL_C_DOUBLE) and
    // tagTIMESTAMP_STRUCT (SQL_C_TYPE_TIMESTAMP).
    template <class T>
    bool GetValue(T& out, int column);

    // The column as text, however long; "" with *isNull true when the
    // column is null or cannot be read.
    std::string GetString(int column, bool* isNull = nullptr);
};

// CCommandDynamic over an accessor P that binds parameters (and no
// columns): the statement's values are bound, the row is read by number.
template <class P>
class CCommandDynamicBound : public CCommand<CODBC::CDynamicColumnAccessor<P>>
{
public:
    using CCommand<CODBC::CDynamicColumnAccessor<P>>::CCommand;

    template <class T>
    bool GetValue(T& out, int column)
    {
        return CommandDetail::ReadColumn(this->GetStatement(), column, out);
    }
    std::string GetString(int column, bool* isNull = nullptr)
    {
        return CommandDetail::ReadString(this->GetStatement(), column, isNull);
    }
};

template <>
bool CCommandDynamic::GetValue<int>(int& out, int column);
template <>
bool CCommandDynamic::GetValue<short>(short& out, int column);
template <>
bool CCommandDynamic::GetValue<double>(double& out, int column);
template <>
bool CCommandDynamic::GetValue<tagTIMESTAMP_STRUCT>(tagTIMESTAMP_STRUCT& out, int column);
