// The ODBC layer under the connector and the commands: handles, the
// process's environment, connections, statement handles and accessors.
//
// Ownership: a connection's handle is shared between the connection object
// and every command that runs a statement on it, so that the handle is
// disconnected and freed only when neither the connection object nor any
// statement made on it still needs it. A connector may thus replace or close
// a connection while other threads are still reading from it.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace CODBC
{
// An ODBC handle and its handle type (1 environment, 2 connection,
// 3 statement). Freeing is the owner's job.
class CHandle
{
public:
    CHandle() = default;
    CHandle(SQLHANDLE handle, SQLSMALLINT type) : m_handle(handle), m_type(type) {}

    SQLHANDLE GetHandle() const { return m_handle; }
    SQLSMALLINT GetType() const { return m_type; }
    bool IsEmpty() const { return m_handle == SQL_NULL_HANDLE; }

    // The diagnostic records of the handle, record 1, 2, ... until there are
    // no more, each "[native] <SQLSTATE> message".
    std::vector<std::string> GetErrorDescriptors() const;
    // The same joined by separator.
    std::string GetErrorText(const char* separator) const;

protected:
    SQLHANDLE m_handle = SQL_NULL_HANDLE;
    SQLSMALLINT m_type = 0;
};

// The process's one ODBC environment (ODBC 3.80), made on first use and
// freed at the end of the process. When it cannot be made, Get answers null
// and the next call tries again.
class CEnvironment
{
public:
    static SQLHENV Get();
};

// One ODBC connection handle (type 2); may be empty. Movable, not copied.
// The last holder of the handle (this object or a statement's share of it)
// disconnects and frees it.
class CConnection
{
public:
    CConnection() = default;
    // Takes ownership of an allocated connection handle.
    explicit CConnection(SQLHDBC handle);
    CConnection(CConnection&& other) noexcept;
    CConnection& operator=(CConnection&& other) noexcept;
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;
    virtual ~CConnection() = default;

    bool IsEmpty() const { return m_handle.load() == nullptr; }
    SQLHDBC GetHandle() const;
    // A share of the handle that keeps it alive while held; null when empty.
    // Safe to call while another thread replaces the handle.
    std::shared_ptr<const CHandle> Share() const { return m_handle.load(); }
    // The diagnostic records of the handle joined by ", ".
    std::string GetError() const;

    // Drops this object's share; the handle goes when its last share does.
    void Reset() { m_handle.store(nullptr); }
    // Takes the handle of other (which becomes empty), dropping this
    // object's old share. Safe while other threads call Share.
    void Adopt(CConnection&& other) { m_handle.store(other.m_handle.exchange(nullptr)); }

private:
    std::atomic<std::shared_ptr<const CHandle>> m_handle;
};

// One statement attribute set before preparing, handed to SQLSetStmtAttr
// as it is.
struct SQL_ATTRIBUTE
{
    SQLPOINTER value = nullptr;
    SQLINTEGER attribute = 0;
    SQLINTEGER length = 0;
};

// A statement handle (type 3) on a connection. Keeps its connection's
// handle alive while the statement exists; destroying it frees the
// statement first.
class CCommandBase
{
public:
    CCommandBase() = default;
    CCommandBase(const CCommandBase&) = delete;
    CCommandBase& operator=(const CCommandBase&) = delete;
    virtual ~CCommandBase() { Close(); }

    // Frees an earlier statement, allocates a new one on the connection,
    // sets the count attributes in order and prepares the statement. The
    // first call that does not succeed ends it with its code; an empty
    // connection answers SQL_INVALID_HANDLE.
    SQLRETURN Create(CConnection& connection, const unsigned char* statement, SQL_ATTRIBUTE* attributes,
                     std::size_t count);
    // Frees the statement handle, if any.
    void Close();

    SQLHSTMT GetStatement() const { return static_cast<SQLHSTMT>(m_statement.GetHandle()); }
    // The statement as another thread may see it to cancel it: set once the
    // handle exists, cleared before it is freed. Only the owner's thread
    // calls Create and Close.
    SQLHSTMT GetStatementToCancel() const { return m_cancelable.load(std::memory_order_acquire); }
    const CHandle& GetStatementHandle() const { return m_statement; }
    // The connection the statement was made on (null before Create).
    const std::shared_ptr<const CHandle>& GetConnectionShare() const { return m_connection; }

protected:
    // Order matters: the statement goes before its connection's share.
    std::shared_ptr<const CHandle> m_connection;
    CHandle m_statement;
    std::atomic<SQLHSTMT> m_cancelable{SQL_NULL_HSTMT};
};

// ------------------------------------------------------------ accessors

// One parameter of a statement. indicator is the index into the
// accessor's parameter indicators (set to the entry's position). Before
// execution the indicator is SQL_NTS for character data and 0 otherwise;
// when isNull points to true it is SQL_NULL_DATA, and when length is set it
// is *length.
struct ParamEntry
{
    SQLUSMALLINT ordinal = 0;
    SQLSMALLINT direction = SQL_PARAM_INPUT;
    SQLSMALLINT valueType = 0; // ODBC buffer type (SQL_C_...)
    SQLSMALLINT sqlType = 0;   // SQL type
    SQLULEN columnSize = 0;
    SQLSMALLINT decimalDigits = 0;
    SQLPOINTER buffer = nullptr;
    SQLLEN bufferLength = 0;
    std::size_t indicator = 0;
    const bool* isNull = nullptr;
    const SQLLEN* length = nullptr;
};

// One result column bound to a row buffer; indicator is the index into
// the accessor's column indicators (set to the entry's position).
struct ColumnEntry
{
    SQLUSMALLINT ordinal = 0;
    SQLSMALLINT valueType = 0;
    SQLPOINTER buffer = nullptr;
    SQLLEN bufferSize = 0;
    std::size_t indicator = 0;
};

// Entry makers for the usual buffer types. Character buffers are bound
// with their whole size as column size and buffer length.
inline ParamEntry Param(SQLUSMALLINT ordinal, int& value, SQLSMALLINT direction = SQL_PARAM_INPUT)
{
    return {ordinal, direction, SQL_C_SLONG, SQL_INTEGER, 10, 0, &value, sizeof value};
}
inline ParamEntry Param(SQLUSMALLINT ordinal, short& value, SQLSMALLINT direction = SQL_PARAM_INPUT)
{
    return {ordinal, direction, SQL_C_SSHORT, SQL_SMALLINT, 5, 0, &value, sizeof value};
}
inline ParamEntry Param(SQLUSMALLINT ordinal, long long& value, SQLSMALLINT direction = SQL_PARAM_INPUT)
{
    return {ordinal, direction, SQL_C_SBIGINT, SQL_BIGINT, 19, 0, &value, sizeof value};
}
inline ParamEntry Param(SQLUSMALLINT ordinal, double& value, SQLSMALLINT direction = SQL_PARAM_INPUT)
{
    return {ordinal, direction, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &value, sizeof value};
}
inline ParamEntry Param(SQLUSMALLINT ordinal, SQL_TIMESTAMP_STRUCT& value, SQLSMALLINT decimalDigits = 0,
                        SQLSMALLINT direction = SQL_PARAM_INPUT)
{
    return {ordinal,       direction, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, sizeof value,
            decimalDigits, &value,    sizeof value};
}
template <std::size_t N>
ParamEntry Param(SQLUSMALLINT ordinal, char (&value)[N], SQLSMALLINT direction = SQL_PARAM_INPUT)
{
    return {ordinal, direction, SQL_C_CHAR, SQL_VARCHAR, N, 0, value, static_cast<SQLLEN>(N)};
}

inline ColumnEntry Column(SQLUSMALLINT ordinal, int& value)
{
    return {ordinal, SQL_C_SLONG, &value, sizeof value};
}
inline ColumnEntry Column(SQLUSMALLINT ordinal, short& value)
{
    return {ordinal, SQL_C_SSHORT, &value, sizeof value};
}
inline ColumnEntry Column(SQLUSMALLINT ordinal, long long& value)
{
    return {ordinal, SQL_C_SBIGINT, &value, sizeof value};
}
inline ColumnEntry Column(SQLUSMALLINT ordinal, double& value)
{
    return {ordinal, SQL_C_DOUBLE, &value, sizeof value};
}
inline ColumnEntry Column(SQLUSMALLINT ordinal, SQL_TIMESTAMP_STRUCT& value)
{
    return {ordinal, SQL_C_TYPE_TIMESTAMP, &value, sizeof value};
}
template <std::size_t N>
ColumnEntry Column(SQLUSMALLINT ordinal, char (&value)[N])
{
    return {ordinal, SQL_C_CHAR, value, static_cast<SQLLEN>(N)};
}

// ------------------------------------------------------- accessor rows
//
// Most accessors bind each member once, in the order of the statement's
// markers or of its select list. Such an accessor names each member once,
// as a row of a list macro, and lets CODBC_PARAM_ROWS / CODBC_COLUMN_ROWS
// declare the members and write GetParamEntries / GetColumnEntries:
//
//   #define ROLE_INS_PARAMS(P)   (a backslash ends each line but the last)
//       P(CODBC::Text<129>, name, {})
//       P(int, roleId, 0, CODBC::InOut)
//       P(int, flags, 0)
//   struct CROLE_INSAccessor
//   {
//       static constexpr const char* SqlServerCommand = "{ CALL dbo.ROLE_INS(?,?,?) }";
//       static constexpr const char* PostgresCommand = SqlServerCommand;
//       CODBC_PARAM_ROWS(ROLE_INS_PARAMS)
//   };
//
// A parameter row P(type, member, initial value, options...) declares the
// member with its initial value and binds it as the next parameter
// (ordinals 1, 2, ... in row order) through Param, with the options applied
// in their order. A text of N bytes is CODBC::Text<N>; a member of K texts
// of N bytes binds as K parameters in a row (its type an alias of
// CODBC::Texts<K, N> declared before the rows, since a macro argument
// cannot hold the comma). A
// column row C(type, member, initial value) binds the next column through
// Column; CODBC_COLUMN_INDEXES(list) adds the enumerators memberColumn, the
// entry positions (0, 1, ...) the column indicators are read by. Members
// that are no row (null flags, lengths, helpers) are declared as usual, and
// options may name them, since the entries are made in a member function.
// The initial value must not contain a comma outside parentheses.

template <std::size_t N>
using Text = char[N];
template <std::size_t K, std::size_t N>
using Texts = char[K][N];

// Options of a parameter row.
struct InOutOption
{
    void Apply(ParamEntry& entry) const { entry.direction = SQL_PARAM_INPUT_OUTPUT; }
};
inline constexpr InOutOption InOut{};
struct OutOption
{
    void Apply(ParamEntry& entry) const { entry.direction = SQL_PARAM_OUTPUT; }
};
inline constexpr OutOption Out{};
// Decimal digits (fractional second digits of a timestamp).
struct Digits
{
    SQLSMALLINT value;
    void Apply(ParamEntry& entry) const { entry.decimalDigits = value; }
};
// The column size the driver is told instead of the buffer type's own.
struct Size
{
    SQLULEN value;
    void Apply(ParamEntry& entry) const { entry.columnSize = value; }
};
// Bound as SQL NULL while flag is true.
struct NullWhen
{
    const bool& flag;
    void Apply(ParamEntry& entry) const { entry.isNull = &flag; }
};
// The value's length is length (for texts that are not zero-terminated).
struct LengthFrom
{
    const SQLLEN& length;
    void Apply(ParamEntry& entry) const { entry.length = &length; }
};

// Appends value as the next parameter. Param is found for the value's type
// also in its own namespace, so a type of a module may bind itself.
template <class T, class... Options>
void AddParam(std::vector<ParamEntry>& entries, T& value, const Options&... options)
{
    ParamEntry entry = Param(static_cast<SQLUSMALLINT>(entries.size() + 1), value);
    (options.Apply(entry), ...);
    entries.push_back(entry);
}
// K texts bind as K parameters in a row, each with the options.
template <std::size_t K, std::size_t N, class... Options>
void AddParam(std::vector<ParamEntry>& entries, char (&values)[K][N], const Options&... options)
{
    for (auto& value : values)
        AddParam(entries, value, options...);
}
template <class T>
void AddColumn(std::vector<ColumnEntry>& entries, T& value)
{
    entries.push_back(Column(static_cast<SQLUSMALLINT>(entries.size() + 1), value));
}

} // namespace CODBC

#define CODBC_ROW_MEMBER(type, member, initial, ...) type member = initial;
#define CODBC_PARAM_ROW_ENTRY(type, member, initial, ...) CODBC::AddParam(entries, member __VA_OPT__(, ) __VA_ARGS__);
#define CODBC_COLUMN_ROW_ENTRY(type, member, initial) CODBC::AddColumn(entries, member);
#define CODBC_COLUMN_ROW_INDEX(type, member, initial) member##Column,

#define CODBC_PARAM_ROWS(list)                                                                                         \
    list(CODBC_ROW_MEMBER) std::vector<CODBC::ParamEntry> GetParamEntries()                                            \
    {                                                                                                                  \
        std::vector<CODBC::ParamEntry> entries;                                                                        \
        list(CODBC_PARAM_ROW_ENTRY) return entries;                                                                    \
    }
#define CODBC_COLUMN_ROWS(list)                                                                                        \
    list(CODBC_ROW_MEMBER) std::vector<CODBC::ColumnEntry> GetColumnEntries()                                          \
    {                                                                                                                  \
        std::vector<CODBC::ColumnEntry> entries;                                                                       \
        list(CODBC_COLUMN_ROW_ENTRY) return entries;                                                                   \
    }
#define CODBC_COLUMN_INDEXES(list)                                                                                     \
    enum : std::size_t                                                                                                 \
    {                                                                                                                  \
        list(CODBC_COLUMN_ROW_INDEX)                                                                                   \
    };

namespace CODBC
{
// An accessor class A declares, for one statement:
//   static constexpr const char* SqlServerCommand, PostgresCommand
//       its default statement texts;
//   std::vector<ParamEntry> GetParamEntries()    (optional)
//   std::vector<ColumnEntry> GetColumnEntries()  (optional)
//       its entries, pointing into its own members, which are the row
//       buffers with their freshly constructed values.
// A must be default-constructible and copy-assignable.
template <class A>
class CAccessor : public A
{
public:
    // The default statement text for the DBMS.
    static const char* GetDefaultCommand(bool postgres)
    {
        if constexpr (requires {
                          A::PostgresCommand;
                          A::SqlServerCommand;
                      })
            return postgres ? A::PostgresCommand : A::SqlServerCommand;
        else
            return "";
    }

    std::vector<ParamEntry> GetParams()
    {
        std::vector<ParamEntry> entries;
        if constexpr (requires(A & a) { a.GetParamEntries(); })
            entries = A::GetParamEntries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].indicator = i;
        return entries;
    }

    std::vector<ColumnEntry> GetColumns()
    {
        std::vector<ColumnEntry> entries;
        if constexpr (requires(A & a) { a.GetColumnEntries(); })
            entries = A::GetColumnEntries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].indicator = i;
        return entries;
    }

    // The indicator of a parameter or column (by entry position), as the
    // driver left it: SQL_NULL_DATA for null, else the data length.
    SQLLEN GetParamIndicator(std::size_t index) const
    {
        return index < m_paramIndicators.size() ? m_paramIndicators[index] : SQL_NULL_DATA;
    }
    SQLLEN GetColumnIndicator(std::size_t index) const
    {
        return index < m_columnIndicators.size() ? m_columnIndicators[index] : SQL_NULL_DATA;
    }
    bool IsColumnNull(std::size_t index) const { return GetColumnIndicator(index) == SQL_NULL_DATA; }

protected:
    std::vector<SQLLEN> m_paramIndicators;
    std::vector<SQLLEN> m_columnIndicators;
};

// The accessor without statement text, parameters or columns: its command
// reads the columns of each row by number.
struct Empty
{
};
template <class T>
class CDynamicColumnAccessor : public T
{
};

// An accessor and a statement handle together.
template <class A>
class CCommand : public CAccessor<A>, public CCommandBase
{
public:
    // Resets the row buffers to their freshly constructed values.
    void ClearRecordMemory() { static_cast<A&>(*this) = A(); }
};
} // namespace CODBC
