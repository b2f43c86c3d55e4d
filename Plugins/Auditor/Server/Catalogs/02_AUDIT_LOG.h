// The catalog of the audit log: the number of events that match a filter,
// pages of short rows, single events with their blobs, the rows of an
// export and the dealer-library opening before a change, read through the
// database's audit functions with every value bound as a parameter.
//
// Which parameter slots and whether the blob of an action are used comes
// from the action definitions: one process-wide table, filled once on
// first use (GetNotNullParams).
#pragma once

#include "ICatalog.h"

#include "Command.h"
#include "Domain/AuditCommands.h"
#include "Domain/CInfoAuditLog.h"
#include "Domain/CInfoAuditLogFilter.h"

#include <array>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The values of an audit log filter as statement parameters, in the order
// the audit functions take them after their leading numbers: language,
// begin, end, action list, db user, user id, administrator id, search text,
// parameters 0-19. Texts are bound whole, however long, so the count, the
// pages and the full rows see the same filter.
struct AuditFilterParams
{
    static constexpr int PARAMETER_COUNT = 20;

    AuditFilterParams() = default;
    // quoteSearch: the search text enclosed in apostrophes (the full-row
    // function's form); times go as texts or as timestamps as the function
    // takes them.
    AuditFilterParams(const Maudit::CInfoAuditLogFilter& filter, int language, bool quoteSearch);

    // Appends the entries from ordinal on; the language only when asked.
    void Append(std::vector<CODBC::ParamEntry>& entries, SQLUSMALLINT ordinal, bool withLanguage, bool timesAsText);

    int Language = 0;
    std::string BeginText;
    std::string EndText;
    SQL_TIMESTAMP_STRUCT BeginTime = {};
    SQL_TIMESTAMP_STRUCT EndTime = {};
    std::string Actions;
    std::string DbUser;
    bool DbUserNull = true;
    int UserUid = -1;
    bool UserUidNull = true;
    int AdminUid = -1;
    bool AdminUidNull = true;
    std::string SearchText;
    bool SearchTextNull = true;
    std::array<std::string, PARAMETER_COUNT> Parameters;
    std::array<bool, PARAMETER_COUNT> ParameterNull = {true, true, true, true, true, true, true, true, true, true,
                                                       true, true, true, true, true, true, true, true, true, true};
};

// audit.AUDIT_SELECT_LOG_COUNT_PROC: the filter; one column, the count.
struct CLogCountAccessor
{
    static const char* const SqlServerCommand;
    static const char* const PostgresCommand;
    std::vector<CODBC::ParamEntry> GetParamEntries();
    AuditFilterParams Filter;
};

// audit.AUDIT_SELECT_LOG_PROC: the page's rows and the filter; the columns
// are read one by one.
struct CLogPageAccessor
{
    static const char* const SqlServerCommand;
    static const char* const PostgresCommand;
    std::vector<CODBC::ParamEntry> GetParamEntries();
    int MinRow = 1;
    int MaxRow = -1;
    AuditFilterParams Filter;
};

// One full row as the full-row function and the opening function bind it.
struct AuditLogFullAccessorBase
{
    static constexpr int PARAMETER_COUNT = 20;

    int RowNum = 0;
    int ActionID = 0;
    char Action[51] = {};
    int ID = 0;
    SQL_TIMESTAMP_STRUCT ActionTime = {};
    char DbUser[101] = {};
    int AdminUid = -1;
    int UserUid = -1;
    char Parameters[PARAMETER_COUNT][101] = {};
    char ActionDetails[4001] = {};
    unsigned int BlobLength = 0;
    // The column the blob is read from (not bound).
    int BlobColumn = 31;
};

// audit.AUDIT_SELECT_LOG_PROC_FULL: 32 parameters, 30 bound columns, the
// blob in column 31.
struct Cget_AuditLogFullAccessor : AuditLogFullAccessorBase
{
    static const char* const SqlServerCommand;
    static const char* const PostgresCommand;
    std::vector<CODBC::ParamEntry> GetParamEntries();
    std::vector<CODBC::ColumnEntry> GetColumnEntries();
    // The entry position of a result column (1-30), -1 for none.
    static int EntryOf(int column) { return column >= 1 && column <= 30 ? column - 1 : -1; }
    int Language = 0;
    int EventId = -1;
    int PrevEventId = -1;
    int MinRow = 1;
    int MaxRow = 1;
    AuditFilterParams Filter;
};

// audit.AUDIT_SELECT_LOG_PREV_DEALLIB_OPEN: the time; action id, time and
// blob length bound, the blob in column 4.
struct CGetAccessor_AuditSelectLogPrevDeallibOpen : AuditLogFullAccessorBase
{
    static const char* const SqlServerCommand;
    static const char* const PostgresCommand;
    CGetAccessor_AuditSelectLogPrevDeallibOpen() { BlobColumn = 4; }
    std::vector<CODBC::ParamEntry> GetParamEntries();
    std::vector<CODBC::ColumnEntry> GetColumnEntries();
    // The entry position of a column of the full row's numbering: only the
    // action id (2), the time (5) and the blob length (30) are bound.
    static int EntryOf(int column) { return column == 2 ? 0 : column == 5 ? 1 : column == 30 ? 2 : -1; }
    SQL_TIMESTAMP_STRUCT Time = {};
};

// The definitions' use of the parameter slots: ID, then slots 0-19 and the
// blob (0 for an unused one).
struct Cget_AuditActionDefenitionsNotNullParamsAccessor
{
    static const char* const SqlServerCommand;
    static const char* const PostgresCommand;
    std::vector<CODBC::ColumnEntry> GetColumnEntries();
    int ID = 0;
    int Flags[21] = {};
};

class Cat02_AUDIT_LOG : public ICatalog
{
public:
    // Flags 0-19: parameter slots, 20: the blob.
    static constexpr int FLAG_COUNT = 21;
    static constexpr int BLOB_FLAG = 20;
    // Reading an export stops once the rows read are estimated at this many
    // bytes.
    static constexpr int EXPORT_SIZE_LIMIT = 75000000;

    explicit Cat02_AUDIT_LOG(OstrelPlugin* plugin) : ICatalog(plugin) {}

    bool GetTableImpl(CAlert& reply, const std::string& connectionName, int forced, const std::string& filterName,
                      CAlert& filterParams) override;
    bool CommandOnTableImpl(const std::string& commandName, const std::string& connectionName, CAlert& request,
                            CAlert& reply) override;

    bool GetLogCount(CAlert& reply, const std::string& connectionName, int forced, CAlert& filterParams);
    bool GetLogPage(CAlert& reply, const std::string& connectionName, int forced, CAlert& filterParams);
    bool GetLogEvent(CAlert& reply, const std::string& connectionName, int forced, CAlert& filterParams);
    bool ExportToXml(Maudit::CInfoAuditLogCommandExportToXml* command, const std::string& connectionName,
                     CAlert& reply);
    bool GetDeallibEvent(Maudit::CCommandGetDeallibOpen* command, const std::string& connectionName, CAlert& reply);

    // The 21 flags of the action: the definitions table's, or all true for
    // an action it does not hold (or while it cannot be read). Valid until
    // the module is unloaded.
    const bool* GetNotNullParams(int actionId, const std::string& connectionName);

    // The action list: ids ascending, separated by commas.
    static std::string ActionList(const std::set<int>& actions);

private:
    // The current row of a full-row statement into row; the blob is read
    // when the action uses it. size, when given, gets the row's estimated
    // memory. False when the blob cannot be read.
    template <class A>
    bool ExtractFullRowInfo(CCommand<A>& command, Maudit::CInfoAuditLog* row, const std::string& connectionName,
                            int* size);
    // The current row of a page statement into row.
    void ExtractShortRowInfo(SQLHSTMT statement, Maudit::CInfoAuditLogBase* row, const std::string& connectionName);

    static std::mutex m_NotNullLock;
    static std::map<int, std::array<bool, FLAG_COUNT>> m_NotNullParams;
    static const bool m_Default_NotNullParams[FLAG_COUNT];
};
