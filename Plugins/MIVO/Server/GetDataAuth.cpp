// Readers of how users authenticate and hang together: two-factor
// settings and providers, the links of users to their master users, and
// the organisations whose client each user is.
#include "LargeReply.h"
#include "MHDX.h"
#include "RowFields.h"
#include "TMIVODB.h"

#include "Conversions.h"

#include "Command.h"
#include "Domain/AlertVisitors.h"
#include "Domain/CInfo2AuthProvider.h"

#include <ravek/events.h>

#include <map>
#include <set>

namespace
{
constexpr char kSource[] = "GetData";

// The provider of a user on one platform.
struct CGetUser2FASettingsAccessor
{
    static constexpr const char* SqlServerCommand =
        "SELECT authId, authScenario FROM dbo.USER_2AUTH_PROVIDERS WITH(NOLOCK) WHERE userId = ? AND platformId = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    int userId = 0;
    int platformId = 6;
    int authId = 0;
    int authScenario = 0;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        return {CODBC::Param(1, userId), CODBC::Param(2, platformId)};
    }
    std::vector<CODBC::ColumnEntry> GetColumnEntries()
    {
        return {CODBC::Column(1, authId), CODBC::Column(2, authScenario)};
    }
};

// The links of users to their masters.
struct Get_UserParentsAccessor
{
    static constexpr const char* SqlServerCommand =
        "SELECT LINKED_USER_ID, MASTER_USER_ID FROM dbo.USER_LINKS WITH(NOLOCK) ORDER BY MASTER_USER_ID";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    int linked = 0;
    int master = 0;

    std::vector<CODBC::ColumnEntry> GetColumnEntries()
    {
        return {CODBC::Column(1, linked), CODBC::Column(2, master)};
    }
};

// The user of the filter "USER" (-1: every user).
int FilterUser(MHDX& request, const char* filter, const char* parameter)
{
    int user = -1;
    if (request.filter == filter)
        RowFields().Int(parameter, user).Read(request.filterParams);
    return user;
}

// An integer column, or the value for null.
int IntOr(CCommandDynamic& command, int column, int whenNull)
{
    int value = 0;
    return command.GetValue<int>(value, column) ? value : whenNull;
}

void LogFetchEnd(CCommandDynamic& command, SQLRETURN fetched)
{
    devent(0, "Error MoveNext: %d. %s", static_cast<int>(fetched),
           ContainerToString(command.GetStatementHandle().GetErrorDescriptors(), ", ").c_str());
}

// Fetches the next row: true for a row; the end of the rows is silent, a
// failure is logged and ends the rows as well.
bool NextRow(CCommandDynamic& command)
{
    const SQLRETURN fetched = SQLFetch(command.GetStatement());
    if (SQL_SUCCEEDED(fetched))
        return true;
    if (fetched != SQL_NO_DATA)
        LogFetchEnd(command, fetched);
    return false;
}

// Counted list form: an unsigned count and the values, together one field.
void AppendList(CAlert& alert, const std::vector<int>& values)
{
    const unsigned count = static_cast<unsigned>(values.size());
    alert.set_field(&count);
    for (int value : values)
        alert.set_field(&value);
    alert.set_fields_count(alert.get_fields_count() + 1);
}
} // namespace

bool TMIVODB::GetUSER_2AUTH(MHDX& request)
{
    const int wanted = FilterUser(request, "USER", "USER_ID");
    int user = wanted;
    int method = 0;
    int expiry = -1;
    std::string email;
    std::string phone;
    std::string codeword;
    {
        std::string sql = "SELECT uid, methid, expiredays FROM dbo.MIVO_2AUTH_METHODS WITH(NOLOCK)";
        if (wanted != -1)
            sql += " WHERE uid = " + IntToStrA(wanted);
        CCommandDynamic command(GetConnector());
        request.sqlResult = command.Open(request.connectionName, sql, true);
        if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, kSource, __LINE__))
        {
            CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
            return false;
        }
        if (NextRow(command))
        {
            user = IntOr(command, 1, 0);
            method = IntOr(command, 2, 0);
            expiry = IntOr(command, 3, -1);
        }
    }
    {
        CCommandDynamic command(GetConnector());
        request.sqlResult = command.Open(request.connectionName,
                                         "SELECT sendmethodid, email, smsphone, codeword FROM "
                                         "dbo.MIVO_2AUTH_PWD_DELIVERY WITH(NOLOCK) WHERE uid = " +
                                             IntToStrA(user),
                                         true);
        if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, kSource, __LINE__))
        {
            CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
            return false;
        }
        while (NextRow(command))
        {
            switch (IntOr(command, 1, 0))
            {
            case 1:
                email = command.GetString(2);
                break;
            case 2:
                phone = command.GetString(3);
                break;
            case 3:
                codeword = command.GetString(4);
                break;
            default:
                break;
            }
        }
    }
    CAlert row;
    row << user << method << expiry << email << phone << codeword;
    request.rows << row;
    ++request.rowCount;
    for (const char* name :
         {"M2AM.uid", "M2AM.methid", "M2AM.expiredays", "M2APD.email", "M2APD.smsphone", "M2APD.codeword"})
        request.columns << std::string(name);
    return true;
}

int TMIVODB::GetUser2FAProvider(MHDX& request, int user)
{
    CCommand<CGetUser2FASettingsAccessor> command(GetConnector());
    command.userId = user;
    command.platformId = 6;
    request.sqlResult = command.Open(request.connectionName);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, kSource, __LINE__))
    {
        CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
        return 0;
    }
    int provider = 0;
    while (command.MoveNext())
    {
        const int authId = command.IsColumnNull(0) ? 0 : command.authId;
        provider = authId == -1 ? 0 : authId;
    }
    return provider;
}

bool TMIVODB::GetMIVO_2AUTH_PROVIDERS(MHDX& request)
{
    CCommandDynamic command(GetConnector());
    request.sqlResult = command.Open(request.connectionName,
                                     "SELECT platformId, authId, authScenario, description, descriptionEng, priority "
                                     "FROM dbo.MIVO_2AUTH_PROVIDERS WITH(NOLOCK)",
                                     true);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, kSource, __LINE__))
    {
        CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
        return false;
    }
    while (NextRow(command))
    {
        Mivo::CInfoMivo2AuthProvider provider(IntOr(command, 1, 0), IntOr(command, 2, 0), IntOr(command, 3, 0));
        provider.Provider.Description = command.GetString(4);
        provider.Provider.DescriptionEng = command.GetString(5);
        provider.Provider.Priority = IntOr(command, 6, 0);
        CAlert row;
        CToAlertDomainVisitor visitor(&row);
        provider.Accept(&visitor);
        request.rows << row;
        ++request.rowCount;
    }
    for (const char* name : {"platformId", "authId", "authScenario", "description", "descriptionEng", "priority"})
        request.columns << std::string(name);
    return true;
}

bool TMIVODB::GetUSER_2AUTH_PROVIDERS(MHDX& request)
{
    const int user = FilterUser(request, Mivo::CInfoUser2AuthProvider::FILTER_USERID,
                                Mivo::CInfoUser2AuthProvider::FILTER_USERID);
    std::string sql = "SELECT U2P.userId, U2P.platformId, U2P.authId, U2P.authScenario, M2P.description, "
                      "M2P.descriptionEng, M2P.priority FROM dbo.USER_2AUTH_PROVIDERS AS U2P WITH(NOLOCK) "
                      "LEFT OUTER JOIN dbo.MIVO_2AUTH_PROVIDERS AS M2P WITH(NOLOCK) ON U2P.platformId = M2P.platformId";
    if (user != -1)
        sql += " WHERE U2P.userId = " + IntToStrA(user);
    CCommandDynamic command(GetConnector());
    request.sqlResult = command.Open(request.connectionName, sql, true);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, kSource, __LINE__))
    {
        CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
        return false;
    }
    while (NextRow(command))
    {
        Mivo::CInfoUser2AuthProvider provider(IntOr(command, 1, 0), IntOr(command, 2, 0), IntOr(command, 3, 0),
                                              IntOr(command, 4, 0));
        provider.Provider.Description = command.GetString(5);
        provider.Provider.DescriptionEng = command.GetString(6);
        provider.Provider.Priority = IntOr(command, 7, 0);
        CAlert row;
        CToAlertDomainVisitor visitor(&row);
        provider.Accept(&visitor);
        request.rows << row;
        ++request.rowCount;
    }
    for (const char* name : {"userId", "platformId", "authId", "authScenario"})
        request.columns << std::string(name);
    return true;
}

bool TMIVODB::GetUSER_Parents(MHDX& request)
{
    CCommand<Get_UserParentsAccessor> command(GetConnector());
    request.sqlResult = command.Open(request.connectionName);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, kSource, __LINE__))
    {
        CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
        return false;
    }
    std::map<int, int> masterOf;
    std::set<int> masters;
    while (command.MoveNext())
    {
        const int linked = command.IsColumnNull(0) ? 0 : command.linked;
        const int master = command.IsColumnNull(1) ? 0 : command.master;
        masterOf[linked] = master;
        masters.insert(master);
        ++request.rowCount;
    }
    std::vector<int> pairs;
    for (const auto& [linked, master] : masterOf)
    {
        pairs.push_back(linked);
        pairs.push_back(master);
    }
    // The first group counts the linked users, not the values.
    const unsigned linkedCount = static_cast<unsigned>(masterOf.size());
    request.rows.set_field(&linkedCount);
    for (int value : pairs)
        request.rows.set_field(&value);
    request.rows.set_fields_count(request.rows.get_fields_count() + 1);
    AppendList(request.rows, std::vector<int>(masters.begin(), masters.end()));
    return true;
}

bool TMIVODB::GetCLIENTS_OF(MHDX& request)
{
    const int user = FilterUser(request, "USER", "USER_ID");
    const bool single = user != -1;
    std::set<int> visible;
    const tagSETTING::tagSubBroker* subBroker = request.subBrokerRecord;
    if (subBroker != nullptr)
        FillSubBrokerUserID(request.userId, request.connectionName, *subBroker, visible);

    const std::string sql =
        single ? "SELECT CLIENT, TRADER_ORG FROM dbo.CLIENTS_OF WITH(NOLOCK) WHERE CLIENT = " + IntToStrA(user)
               : std::string("SELECT C.CLIENT, C.TRADER_ORG FROM dbo.CLIENTS_OF AS C WITH(NOLOCK) INNER JOIN "
                             "dbo.USERS AS U WITH(NOLOCK) ON C.CLIENT = U.USER_ID WHERE U.DISABLED = 'n' AND "
                             "(U.BEHAVIOR = 0 OR U.BEHAVIOR IS NULL) ORDER BY C.CLIENT");
    CCommandDynamic command(GetConnector());
    request.sqlResult = command.Open(request.connectionName, sql, true);
    if (command.QueryFailed(static_cast<short>(request.sqlResult), request.errorDetail, kSource, __LINE__))
    {
        CreateCommonError(request.alert, request.userId, request.tableName, request.errorDetail);
        return false;
    }

    if (single)
    {
        CAlert part;
        while (NextRow(command))
        {
            request.TestCancelExecution();
            const int client = IntOr(command, 1, 0);
            if (subBroker != nullptr && visible.count(client) == 0)
                continue;
            const int organisation = IntOr(command, 2, 0);
            if (subBroker != nullptr && subBroker->OrgCodes.count(organisation) == 0)
                continue;
            part << client << organisation;
            ++request.rowCount;
        }
        request.rows << part;
    }
    else
    {
        LargeReplyRows rows(request);
        try
        {
            while (NextRow(command))
            {
                request.TestCancelExecution();
                const int client = IntOr(command, 1, 0);
                if (subBroker != nullptr && visible.count(client) == 0)
                    continue;
                const int organisation = IntOr(command, 2, 0);
                if (subBroker != nullptr && subBroker->OrgCodes.count(organisation) == 0)
                    continue;
                rows.Part() << client << organisation;
                rows.RowDone();
            }
        }
        catch (...)
        {
            // The parts handed over are written before the error leaves.
            rows.Finish();
            throw;
        }
        rows.Finish();
    }
    request.columns << std::string("CLIENT") << std::string("TRADER_ORG");
    return true;
}
