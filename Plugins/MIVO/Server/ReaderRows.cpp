// What the table readers of users' keys, logins and authentication share.
#include "ReaderRows.h"

#include "TMIVODB.h"

#include "Conversions.h"
#include "RowFields.h"

#include <algorithm>

namespace ReaderRows
{
SQLRETURN OpenWithTexts(CCommandDynamic& command, CODBC::CConnection& connection, const std::string& sql,
                        const std::vector<std::string>& texts)
{
    IConnector* connector = command.GetConnector();
    const bool postgres = connector != nullptr && connector->IsPostgres();
    const std::string text = CommandText::Prepare(sql, postgres, command.GetNoCount());
    SQLRETURN rc = command.Create(connection, reinterpret_cast<const unsigned char*>(text.c_str()), nullptr, 0);
    if (SQL_SUCCEEDED(rc))
    {
        // The lengths and indicators must live until the execution ended.
        std::vector<SQLLEN> lengths(texts.size());
        std::vector<CODBC::ParamEntry> params;
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            lengths[i] = static_cast<SQLLEN>(texts[i].size());
            CODBC::ParamEntry entry;
            entry.ordinal = static_cast<SQLUSMALLINT>(i + 1);
            entry.valueType = SQL_C_CHAR;
            entry.sqlType = SQL_VARCHAR;
            entry.columnSize = std::max<SQLULEN>(texts[i].size(), 1);
            entry.buffer = const_cast<char*>(texts[i].data());
            entry.bufferLength = lengths[i] + 1;
            entry.indicator = i;
            entry.length = &lengths[i];
            params.push_back(entry);
        }
        std::vector<SQLLEN> paramIndicators;
        std::vector<CODBC::ColumnEntry> columns;
        std::vector<SQLLEN> columnIndicators;
        rc = CommandDetail::BindAndExecute(command.GetStatement(), params, paramIndicators, columns, columnIndicators);
        if (SQL_SUCCEEDED(rc))
            rc = SQL_SUCCESS;
    }
    if (rc == SQL_NO_DATA)
        rc = SQL_SUCCESS;
    return rc;
}

void AnswerReadError(MHDX& request)
{
    request.GetMIVODBObject()->CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
}

bool Open(MHDX& request, CCommandDynamic& command, const std::string& sql, int line,
          const std::vector<std::string>& texts)
{
    if (texts.empty())
        request.sqlResult = command.Open(request.connectionName, sql, true);
    else
    {
        static IConnector::Connection none;
        IConnector* connector = command.GetConnector();
        request.sqlResult = OpenWithTexts(
            command, connector != nullptr ? connector->GetConnection(request.connectionName) : none, sql, texts);
    }
    return !Failed(request, command, line);
}

void AddRow(MHDX& request, const CAlert& row)
{
    request.rows << row;
    ++request.rowCount;
}

void AddColumns(MHDX& request, const std::vector<const char*>& names)
{
    for (const char* name : names)
        request.columns << std::string(name);
}

int FilterUser(MHDX& request, const char* filter, const char* parameter)
{
    int user = -1;
    if (request.filter == filter)
        RowFields().Int(parameter, user).Read(request.filterParams);
    return user;
}

VisibleUsers::VisibleUsers(MHDX& request)
{
    if (request.subBrokerRecord == nullptr)
        return;
    m_restricted = true;
    request.GetMIVODBObject()->FillSubBrokerUserID(request.userId, request.connectionName, *request.subBrokerRecord,
                                                   m_users);
}

int IntOr(CCommandDynamic& command, int column, int whenNull)
{
    int value = 0;
    return command.GetValue<int>(value, column) ? value : whenNull;
}

char FirstChar(CCommandDynamic& command, int column)
{
    const std::string text = command.GetString(column);
    return text.empty() ? '\0' : text[0];
}

std::string TimeText(CCommandDynamic& command, int column, bool optional)
{
    TIMESTAMP_STRUCT time{};
    if (!command.GetValue<tagTIMESTAMP_STRUCT>(time, column))
    {
        if (optional)
            return std::string();
        time = TIMESTAMP_STRUCT{};
    }
    return DBTimeStampToStr(time, 2);
}

namespace
{
// The catalog texts and priority of a provider, from column first on.
void ReadProviderTexts(CCommandDynamic& command, int first, Mivo::CInfo2AuthProvider& provider)
{
    provider.Description = command.GetString(first);
    provider.DescriptionEng = command.GetString(first + 1);
    provider.Priority = IntOr(command, first + 2, 0);
}
} // namespace

Mivo::CInfoMivo2AuthProvider PlatformProvider(CCommandDynamic& command)
{
    Mivo::CInfoMivo2AuthProvider provider(IntOr(command, 1, 0), IntOr(command, 2, 0), IntOr(command, 3, 0));
    ReadProviderTexts(command, 4, provider.Provider);
    return provider;
}

Mivo::CInfoUser2AuthProvider UserProvider(CCommandDynamic& command)
{
    Mivo::CInfoUser2AuthProvider provider(IntOr(command, 1, 0), IntOr(command, 2, 0), IntOr(command, 3, 0),
                                          IntOr(command, 4, 0));
    ReadProviderTexts(command, 5, provider.Provider);
    return provider;
}
} // namespace ReaderRows
