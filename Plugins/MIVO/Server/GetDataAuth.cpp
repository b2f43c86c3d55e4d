// Readers of how users authenticate and hang together: two-factor
// settings and providers, the links of users to their master users, and
// the organisations whose client each user is.
#include "LargeReply.h"
#include "MHDX.h"
#include "ReaderRows.h"
#include "RowFields.h"
#include "TMIVODB.h"

#include "Conversions.h"

#include "Command.h"
#include "Domain/AlertVisitors.h"
#include "Domain/CInfo2AuthProvider.h"

#include <map>
#include <set>

namespace
{
// The provider of a user on one platform.
#define GET_USER_2FA_SETTINGS_PARAMS(P)                                                                                \
    P(int, userId, 0)                                                                                                  \
    P(int, platformId, 6)
#define GET_USER_2FA_SETTINGS_COLUMNS(C)                                                                               \
    C(int, authId, 0)                                                                                                  \
    C(int, authScenario, 0)
struct CGetUser2FASettingsAccessor
{
    static constexpr const char* SqlServerCommand =
        "SELECT authId, authScenario FROM dbo.USER_2AUTH_PROVIDERS WITH(NOLOCK) WHERE userId = ? AND platformId = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(GET_USER_2FA_SETTINGS_PARAMS)
    CODBC_COLUMN_ROWS(GET_USER_2FA_SETTINGS_COLUMNS)
};

// The links of users to their masters.
#define GET_USER_PARENTS_COLUMNS(C)                                                                                    \
    C(int, linked, 0)                                                                                                  \
    C(int, master, 0)
struct Get_UserParentsAccessor
{
    static constexpr const char* SqlServerCommand =
        "SELECT LINKED_USER_ID, MASTER_USER_ID FROM dbo.USER_LINKS WITH(NOLOCK) ORDER BY MASTER_USER_ID";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_COLUMN_ROWS(GET_USER_PARENTS_COLUMNS)
};

// The alert form of a domain object as a reply row.
void ToRow(IDomain& object, CAlert& row)
{
    CToAlertDomainVisitor visitor(&row);
    object.Accept(&visitor);
}
} // namespace

bool TMIVODB::GetUSER_2AUTH(MHDX& request)
{
    const int wanted = ReaderRows::FilterUser(request, "USER", "USER_ID");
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
        if (!ReaderRows::Open(request, command, sql, __LINE__))
            return false;
        if (command.MoveNext())
        {
            user = ReaderRows::IntOr(command, 1, 0);
            method = ReaderRows::IntOr(command, 2, 0);
            expiry = ReaderRows::IntOr(command, 3, -1);
        }
    }
    {
        const std::string sql = "SELECT sendmethodid, email, smsphone, codeword FROM "
                                "dbo.MIVO_2AUTH_PWD_DELIVERY WITH(NOLOCK) WHERE uid = " +
                                IntToStrA(user);
        CCommandDynamic command(GetConnector());
        if (!ReaderRows::Open(request, command, sql, __LINE__))
            return false;
        while (command.MoveNext())
        {
            switch (ReaderRows::IntOr(command, 1, 0))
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
    ReaderRows::AddRow(request, row);
    ReaderRows::AddColumns(
        request, {"M2AM.uid", "M2AM.methid", "M2AM.expiredays", "M2APD.email", "M2APD.smsphone", "M2APD.codeword"});
    return true;
}

int TMIVODB::GetUser2FAProvider(MHDX& request, int user)
{
    CCommand<CGetUser2FASettingsAccessor> command(GetConnector());
    command.userId = user;
    command.platformId = 6;
    if (!ReaderRows::OpenDefault(request, command, __LINE__))
        return 0;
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
    using namespace ReaderRows;
    const auto fill = [](CCommandDynamic& command, CAlert& row)
    {
        Mivo::CInfoMivo2AuthProvider provider = PlatformProvider(command);
        ToRow(provider, row);
        return true;
    };
    return ReadRows(request, kPlatformProvidersSql, {},
                    {"platformId", "authId", "authScenario", "description", "descriptionEng", "priority"}, __LINE__,
                    fill);
}

bool TMIVODB::GetUSER_2AUTH_PROVIDERS(MHDX& request)
{
    const int user = ReaderRows::FilterUser(request, Mivo::CInfoUser2AuthProvider::FILTER_USERID,
                                            Mivo::CInfoUser2AuthProvider::FILTER_USERID);
    std::string sql = ReaderRows::kUserProvidersSql;
    if (user != -1)
        sql += " WHERE U2P.userId = " + IntToStrA(user);
    using namespace ReaderRows;
    const auto fill = [](CCommandDynamic& command, CAlert& row)
    {
        Mivo::CInfoUser2AuthProvider provider = UserProvider(command);
        ToRow(provider, row);
        return true;
    };
    return ReadRows(request, sql, {}, {"userId", "platformId", "authId", "authScenario"}, __LINE__, fill);
}

bool TMIVODB::GetUSER_Parents(MHDX& request)
{
    CCommand<Get_UserParentsAccessor> command(GetConnector());
    if (!ReaderRows::OpenDefault(request, command, __LINE__))
        return false;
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
    ReaderRows::AppendList(request.rows, masterOf.size(), pairs);
    const std::vector<int> masterList(masters.begin(), masters.end());
    ReaderRows::AppendList(request.rows, masterList.size(), masterList);
    return true;
}

bool TMIVODB::GetCLIENTS_OF(MHDX& request)
{
    const int user = ReaderRows::FilterUser(request, "USER", "USER_ID");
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
    if (!ReaderRows::Open(request, command, sql, __LINE__))
        return false;

    // The next pair the acting administrator may see; a sub-broker sees
    // only his users and his organisations.
    int client = 0;
    int organisation = 0;
    auto nextPair = [&]()
    {
        while (command.MoveNext())
        {
            request.TestCancelExecution();
            client = ReaderRows::IntOr(command, 1, 0);
            if (subBroker != nullptr && visible.count(client) == 0)
                continue;
            organisation = ReaderRows::IntOr(command, 2, 0);
            if (subBroker != nullptr && subBroker->OrgCodes.count(organisation) == 0)
                continue;
            return true;
        }
        return false;
    };
    if (single)
    {
        CAlert part;
        while (nextPair())
        {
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
            while (nextPair())
            {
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
