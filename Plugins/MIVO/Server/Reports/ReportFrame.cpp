// The frame of the reports: the request's parts and the report statements.
#include "ReportFrame.h"

#include "MivoConstants.h"
#include "ReaderRows.h"

#include <ctime>

// Takes a report from its parameter list to its executed statements. Parameters are walked as name
// and value entries, and the user context filled here supplies the connection name, the cancel
// flag and the sub-broker's users. A report collects ReportValue items in the order of its
// markers. OpenReportQuery then picks the connection and logs a failure, while ExecuteReportQuery
// does the binding and the execution.
ReportRequest::ReportRequest(TMIVODB& module_, CAlert& alert_, int userId, const std::string& name_,
                             const CAlert& params_, const std::string& connectionName, const ReportSettings& settings_)
    : module(module_), alert(alert_), name(name_), params(params_.get_data(), params_.get_size()), settings(settings_),
      language(static_cast<unsigned>(module_.UserLocale(userId))),
      context(&module_, Operation::None, m_contextAlert, userId, nullptr)
{
    // Creator(), VisibleUsers() and OpenReportQuery read the login from the context, so it has to
    // be set before any of them is called.
    context.connectionName = connectionName;
}

void WalkReportParams(const CAlert& params, const std::function<void(const std::string& name, CAlert& entry)>& read)
{
    // Reading uses up an alert, so each walk reads a list of its own built from the same bytes;
    // params stays whole for the next walk.
    CAlert list(params.get_data(), params.get_size());
    while (list.get_fields_count() > 0)
    {
        CAlert entry;
        list >> entry;
        std::string key;
        entry >> key;
        // The entry was already taken out of the list as a whole, so a callback may leave the
        // value unread without disturbing the entries after it.
        read(key, entry);
    }
}

bool ReportTimeOf(const CAlert& params, SYSTEMTIME& time)
{
    bool given = false;
    WalkReportParams(params,
                     [&](const std::string& key, CAlert& entry)
                     {
                         if (key == REPORT_PARAM_CURRENT_TIME)
                         {
                             time = SysTimeFromAlert(entry);
                             given = true;
                         }
                     });
    return given;
}

void ReportRequest::ReadParams(const std::function<void(const std::string& name, CAlert& entry)>& read) const
{
    WalkReportParams(params, read);
}

SYSTEMTIME ReportRequest::ReportTime() const
{
    SYSTEMTIME time = {};
    if (!ReportTimeOf(params, time))
    {
        GetLocalTime(&time);
        // GetLocalTime fills these two as well; clearing them gives the same form as a time read
        // from the parameters.
        time.wDayOfWeek = 0;
        time.wMilliseconds = 0;
    }
    return time;
}

void ReportRequest::CheckCancel() const
{
    TMIVODB::CheckUserDisconnect(context.cancelFlag);
}

bool ReportRequest::IsPostgres() const
{
    return module.GetConnector()->IsPostgres();
}

const std::set<int>* ReportRequest::VisibleUsers()
{
    if (context.subBrokerRecord == nullptr)
        return nullptr;
    // A flag of its own marks the list as read, because an empty set is a valid answer and must
    // not cause another read.
    if (!m_usersRead)
    {
        module.FillSubBrokerUserID(context.userId, context.connectionName, *context.subBrokerRecord, m_users);
        m_usersRead = true;
    }
    // Points into this request, so the set must not be used after the request is gone.
    return &m_users;
}

ReportValue ReportValue::Int(int value)
{
    ReportValue v;
    v.kind = INT;
    v.number = value;
    return v;
}

ReportValue ReportValue::Text(const std::string& value)
{
    ReportValue v;
    v.kind = TEXT;
    v.text = value;
    return v;
}

ReportValue ReportValue::Day(int date)
{
    ReportValue v;
    v.kind = TIME;
    // 20240315 splits into 2024, 3 and 15; the hour, minute, second and fraction keep their
    // initial 0.
    v.time.year = static_cast<SQLSMALLINT>(date / 10000);
    v.time.month = static_cast<SQLUSMALLINT>(date / 100 % 100);
    v.time.day = static_cast<SQLUSMALLINT>(date % 100);
    return v;
}

SQLRETURN ExecuteReportQuery(CODBC::CConnection& connection, CCommandDynamic& command, const std::string& sql,
                             const std::vector<ReportValue>& values, bool postgres)
{
    const std::string text = CommandText::Prepare(sql, postgres, command.GetNoCount());
    SQLRETURN rc = command.Create(connection, reinterpret_cast<const unsigned char*>(text.c_str()), nullptr, 0);
    if (SQL_SUCCEEDED(rc))
    {
        // Buffers and lengths live until the execution ended.
        std::vector<ReportValue> bound = values;
        // Sized in full before the loop, since the entries keep pointers to its elements and
        // growth would move them.
        std::vector<SQLLEN> lengths(bound.size());
        std::vector<CODBC::ParamEntry> params;
        for (std::size_t i = 0; i < bound.size(); ++i)
        {
            ReportValue& value = bound[i];
            CODBC::ParamEntry entry;
            // ODBC counts markers from 1, the indicator index counts from 0.
            entry.ordinal = static_cast<SQLUSMALLINT>(i + 1);
            entry.indicator = i;
            entry.length = &lengths[i];
            switch (value.kind)
            {
            case ReportValue::INT:
                entry.valueType = SQL_C_SLONG;
                entry.sqlType = SQL_INTEGER;
                entry.buffer = &value.number;
                lengths[i] = sizeof value.number;
                break;
            case ReportValue::TEXT:
                entry.valueType = SQL_C_CHAR;
                entry.sqlType = SQL_VARCHAR;
                // An empty text still declares one character, as a VARCHAR parameter of size 0 is
                // refused by some ODBC drivers.
                entry.columnSize = std::max<SQLULEN>(value.text.size(), 1);
                entry.buffer = value.text.data();
                // The buffer size counts the closing zero, the length below does not: "abc" gives
                // 4 and 3.
                entry.bufferLength = static_cast<SQLLEN>(value.text.size() + 1);
                lengths[i] = static_cast<SQLLEN>(value.text.size());
                break;
            case ReportValue::TIME:
                entry.valueType = SQL_C_TYPE_TIMESTAMP;
                entry.sqlType = SQL_TYPE_TIMESTAMP;
                // The length of "yyyy-mm-dd hh:mm:ss", a time stamp without a fraction.
                entry.columnSize = 19;
                entry.buffer = &value.time;
                lengths[i] = sizeof value.time;
                break;
            }
            params.push_back(entry);
        }
        std::vector<SQLLEN> paramIndicators;
        // Stays empty: only parameters are bound here, no result columns.
        std::vector<CODBC::ColumnEntry> columns;
        std::vector<SQLLEN> columnIndicators;
        rc = CommandDetail::BindAndExecute(command.GetStatement(), params, paramIndicators, columns, columnIndicators);
    }
    // ODBC answers SQL_NO_DATA when an update or delete touched no row, which is no failure for a
    // report.
    if (rc == SQL_NO_DATA)
        rc = SQL_SUCCESS;
    return rc;
}

bool OpenReportQuery(ReportRequest& request, CCommandDynamic& command, const std::string& sql,
                     const std::vector<ReportValue>& values, int line)
{
    // Gives the reference below something to bind to when the command has no connector.
    static IConnector::Connection none;
    IConnector* connector = command.GetConnector();
    CODBC::CConnection& connection = connector != nullptr ? connector->GetConnection(request.ConnectionName()) : none;
    const SQLRETURN rc = ExecuteReportQuery(connection, command, sql, values, request.IsPostgres());
    return !command.QueryFailed(static_cast<short>(rc), kReportSource, line);
}

std::string UsersCondition(const std::string& column, const std::set<int>& users, std::vector<ReportValue>& values)
{
    // "IN ()" is not valid SQL, so no users becomes a condition that is never true.
    if (users.empty())
        return " AND 1 = 0";
    std::string condition = " AND " + column + " IN (";
    for (int user : users)
    {
        // Users 4 and 9 give "IN (?, ?)". Their ids go behind the values already collected, so the
        // condition must stand in the statement after the markers of those values.
        condition += condition.back() == '(' ? "?" : ", ?";
        values.push_back(ReportValue::Int(user));
    }
    return condition + ")";
}
