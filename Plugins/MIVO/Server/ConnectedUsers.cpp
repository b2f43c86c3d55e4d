// The users of a port as the module sees them: the classification of a
// user, the server's callbacks for the port, the connected-user
// announcements and small lookups.
#include "TMIVODB.h"

#include "Command.h"
#include "Domain/AlertVisitors.h"
#include "Domain/CInfoActiveUser.h"
#include "FileUtils.h"
#include "Utils/DateUtils.h"

#include <ravek/events.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

namespace
{
// One server callback, looked up by name at its first use and remembered
// for the process; while the program does not offer it, every call looks
// again.
template <class F>
F Callback(std::atomic<const void*>& slot, const char* name)
{
    const void* address = slot.load();
    if (address == nullptr)
    {
        address = TMIVODB::InitTCPServerFunc(name);
        if (address != nullptr)
            slot.store(address);
    }
    return reinterpret_cast<F>(const_cast<void*>(address));
}

std::atomic<const void*> g_getActiveUserIDs{nullptr};
std::atomic<const void*> g_getActiveUserInfo{nullptr};
std::atomic<const void*> g_sendClientNotify{nullptr};
std::atomic<const void*> g_sendClientsNotify{nullptr};
std::atomic<const void*> g_disconnectUser{nullptr};
std::atomic<const void*> g_getDisconnectHandler{nullptr};

// The person's name of a user, three columns of at most 128 characters.
#define GET_USER_NAME_PARAMS(P) P(int, userId, 0)
#define GET_USER_NAME_COLUMNS(C)                                                                                       \
    C(CODBC::Text<129>, firstName, {})                                                                                 \
    C(CODBC::Text<129>, middleName, {})                                                                                \
    C(CODBC::Text<129>, lastName, {})
struct CGetUserNameAccessor
{
    static constexpr const char* SqlServerCommand =
        "SELECT P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME FROM dbo.PERSON AS P WITH(NOLOCK) "
        "INNER JOIN dbo.USERS AS U WITH(NOLOCK) ON P.PERSON_ID = U.PERSON_ID WHERE U.USER_ID = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(GET_USER_NAME_PARAMS)
    CODBC_COLUMN_ROWS(GET_USER_NAME_COLUMNS)
};

// The data type a BASE_LINK lookup asks for, bound as the statement's one
// value whatever its length or characters; nothing is bound for an empty
// type (the lookup then has no condition).
struct CBaseLinkTypeParam
{
    std::string dataType;
    SQLLEN length = 0;

    std::vector<CODBC::ParamEntry> GetParamEntries()
    {
        if (dataType.empty())
            return {};
        length = static_cast<SQLLEN>(dataType.size());
        CODBC::ParamEntry type;
        type.ordinal = 1;
        type.valueType = SQL_C_CHAR;
        type.sqlType = SQL_VARCHAR;
        type.columnSize = dataType.size();
        type.buffer = dataType.data();
        type.bufferLength = length;
        type.length = &length;
        return {type};
    }
};
} // namespace

int TMIVODB::WhoIsIt(int user, tagSETTING::tagSubBroker** subBroker)
{
    {
        std::shared_lock<std::shared_mutex> lock(m_userSetsLock);
        if (m_adminUsers.count(user) != 0)
            return 1;
        if (m_usualUsers.count(user) != 0)
            return 2;
    }
    for (auto& entry : m_subBrokers)
    {
        if (entry.second.BrokerUsers.count(user) != 0)
        {
            if (subBroker != nullptr)
                *subBroker = &entry.second;
            return 3;
        }
    }
    return 0;
}

std::uint64_t TMIVODB::GetActiveUserIDs(int* ids, std::uint64_t capacity)
{
    const auto call = Callback<PFN_G_GetActiveUserIDs>(g_getActiveUserIDs, ServerCallbackNames::G_GetActiveUserIDs);
    return call != nullptr ? call(m_port, ids, capacity) : 0;
}

bool TMIVODB::GetActiveUserInfo(int user, char* address, std::size_t size, unsigned int* remotePort, int* moduleValue,
                                SYSTEMTIME* connectTime)
{
    const auto call = Callback<PFN_G_GetActiveUserInfo>(g_getActiveUserInfo, ServerCallbackNames::G_GetActiveUserInfo);
    return call != nullptr && call(m_port, user, address, size, remotePort, moduleValue, connectTime);
}

bool TMIVODB::SendClientNotify(int user, CAlert* alert)
{
    const auto call = Callback<PFN_G_SendClientNotify>(g_sendClientNotify, ServerCallbackNames::G_SendClientNotify);
    return call != nullptr && call(m_port, user, alert);
}

bool TMIVODB::SendClientsNotify(ChangeNotificationSet* changes)
{
    const auto call = Callback<PFN_G_SendClientsNotify>(g_sendClientsNotify, ServerCallbackNames::G_SendClientsNotify);
    return call != nullptr && call(m_port, changes);
}

bool TMIVODB::DisconnectUser(int user, int reason)
{
    const auto call = Callback<PFN_G_DisconnectUser>(g_disconnectUser, ServerCallbackNames::G_DisconnectUser);
    return call != nullptr && call(m_port, user, reason);
}

DisconnectEvent* TMIVODB::GetDisconnectHandler(int port)
{
    const auto call =
        Callback<PFN_G_GetDisconnectHandler>(g_getDisconnectHandler, ServerCallbackNames::G_GetDisconnectHandler);
    return call != nullptr ? call(port) : nullptr;
}

std::string TMIVODB::GetDLInUseByUserID(int user)
{
    const std::string path = Library::FileUtils::PrepareMivoModulePath("tessary", false);
    HMODULE module = path.empty() ? nullptr : GetModuleHandle(path.c_str());
    if (module == nullptr)
        return std::string();
    const auto call = GetProcAddressAs<PFN_GetDLInUse>(module, ServerCallbackNames::GetDLInUse);
    std::string name;
    if (call != nullptr)
        call(name, user, m_port);
    return name;
}

FileTime TMIVODB::GetCurrentTimeSrvMivo() const
{
    FileTime now;
    now.CurrentTime();
    if (m_serverTimeZone == 0)
        return now;
    const long ticks = now.ToInt64();
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(static_cast<unsigned long>(ticks) & 0xFFFFFFFFUL);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long>(ticks) >> 32);
    SYSTEMTIME utc{};
    FileTimeToSystemTime(&ft, &utc);
    const SYSTEMTIME shifted = Library::Utils::OffsetSystemTime(utc, static_cast<long long>(m_serverTimeZone) * 3600);
    return FileTime(shifted);
}

bool TMIVODB::GetUserNameString(int user, std::string& text)
{
    CCommand<CGetUserNameAccessor> command(GetConnector());
    command.userId = user;
    const short rc = command.Open(LoginName(user));
    if (command.QueryFailed(rc, __FILE__, __LINE__))
        return false;
    if (!command.MoveNext())
        return false;
    auto column = [&](std::size_t index, const char* buffer)
    { return command.IsColumnNull(index) ? std::string() : std::string(buffer); };
    text += column(2, command.lastName) + " " + column(0, command.firstName) + " " + column(1, command.middleName);
    return true;
}

void TMIVODB::NotifyUserConnected(bool connected, long user, int state, const std::string& /*login*/)
{
    ChangeNotificationSet changes;
    Mivo::CInfoActiveUser record(static_cast<int>(user));
    ChangeNotification::_ActionType action = ChangeNotification::_DELETE;
    if (connected)
    {
        char address[256] = {};
        int moduleValue = state;
        SYSTEMTIME connectTime{};
        if (!GetActiveUserInfo(static_cast<int>(user), address, sizeof address, nullptr, &moduleValue, &connectTime))
            return;
        record.IsSelf = false;
        record.State = moduleValue;
        record.Address = address;
        connectTime.wMilliseconds = 0;
        record.ConnectTime = FileTime(connectTime);
        record.DealerLibrary = GetDLInUseByUserID(static_cast<int>(user));
        {
            std::lock_guard<std::mutex> guard(m_connectedUsersLock);
            if (!record.DealerLibrary.empty())
            {
                if (m_connectedUsers.count(static_cast<int>(user)) == 0)
                {
                    SYSTEMTIME local{};
                    GetLocalTime(&local);
                    const FileTime now(local);
                    m_connectedUsers.emplace(static_cast<int>(user), now);
                    record.DealerLibraryOpenTime = now;
                }
            }
            else
                m_connectedUsers.erase(static_cast<int>(user));
        }
        action = ChangeNotification::_INSERT;
    }
    changes.emplace_back(DataBaseTypeName, action, Mivo::TBL_ACTIVE_USERS, static_cast<int>(user), &record);
    SendClientsNotify(&changes);
}

void TMIVODB::NotifyUserConnected(int user, int state)
{
    std::string login;
    if (!CheckConnection(user, login, false))
        return;
    if (state == 1)
        UpdateLastLoginInfo(user, login);
    NotifyUserConnected(true, user, state, login);
}

int TMIVODB::GetUserById(int user, int wanted, IDomain* object)
{
    if (object == nullptr)
        return 0;
    std::string login;
    if (!CheckConnection(user, login, false))
        return 0;
    return GetUserById(user, wanted, object, login);
}

int TMIVODB::GetUserById(int user, int wanted, IDomain* object, const std::string& login)
{
    if (object == nullptr)
        return 0;
    CAlert alert;
    MHDX request(this, Operation::GetTable, alert, user, nullptr);
    request.connectionName = login;
    request.tableName = Mivo::TBL_USERS;
    CAlert rows;
    if (!FetchUsers(request, rows, {static_cast<unsigned>(wanted)}, std::set<unsigned>()))
        return 0;
    CAlert found(rows.get_data(), rows.get_size());
    if (found.get_fields_count() == 0 || found.get_field_type() != CAlert::FT_ALERT)
        return 0;
    CAlert first;
    found >> first;
    CFromAlertDomainVisitor visitor(&first);
    object->Accept(&visitor);
    return 1;
}

namespace
{
// Compares at most three characters, as the broker-code rule does: a text
// shorter than three agrees only with one that ends at the same place.
bool SameFirstThree(const std::string& a, const std::string& b)
{
    return std::strncmp(a.c_str(), b.c_str(), 3) == 0;
}

bool AllDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A range end "<prefix><separator><number>"; both empty without separator.
void SplitRangeEnd(const std::string& text, char separator, std::string& prefix, std::string& number)
{
    const std::size_t at = text.find(separator);
    if (at == std::string::npos)
    {
        prefix.clear();
        number.clear();
        return;
    }
    prefix = text.substr(0, at);
    number = text.substr(at + 1);
}

bool InClientRanges(const std::string& code, const std::set<std::string>& ranges)
{
    // The code's prefix and number: split at a first underscore that is
    // neither its first nor its last character, else at such a first "/".
    std::size_t at = code.find('_');
    if (at == std::string::npos || at == 0 || at + 1 == code.size())
    {
        at = code.find('/');
        if (at == std::string::npos || at == 0 || at + 1 == code.size())
            return false;
    }
    const std::string prefix = code.substr(0, at);
    const std::string number = code.substr(at + 1);
    if (prefix.empty() || !AllDigits(number))
        return false;
    const char separator = code.find('/') != std::string::npos ? '/' : '_';
    for (const std::string& range : ranges)
    {
        const std::size_t dash = range.find('-');
        if (dash == std::string::npos)
            continue;
        std::string lowPrefix, lowNumber, highPrefix, highNumber;
        SplitRangeEnd(range.substr(0, dash), separator, lowPrefix, lowNumber);
        SplitRangeEnd(range.substr(dash + 1), separator, highPrefix, highNumber);
        // The numbers compare as texts.
        if (prefix == lowPrefix && prefix == highPrefix && lowNumber <= number && number <= highNumber)
            return true;
    }
    return false;
}
} // namespace

bool TMIVODB::ClientCodeOfSubBroker(const std::string& code, const tagSETTING::tagSubBroker& record)
{
    for (const std::string& broker : record.BrokerCodes)
        if (SameFirstThree(code + "/", broker) || SameFirstThree(code + "_", broker))
            return true;
    if (record.ClientCodes.count(code) != 0)
        return true;
    return InClientRanges(code, record.ClientRanges);
}

void TMIVODB::FillSubBrokerUserID(int admin, const std::string& login, const tagSETTING::tagSubBroker& record,
                                  std::set<int>& users)
{
    {
        CCommandDynamic command(GetConnector());
        const short rc = command.Open(login,
                                      "select o.org_code, u.user_id from dbo.users u with(NOLOCK), dbo.person p "
                                      "with(NOLOCK), dbo.organization o with(NOLOCK) where u.person_id=p.person_id "
                                      "and p.org_id=o.org_id and u.disabled<>'y'",
                                      true);
        if (!command.QueryFailed(rc, __FILE__, __LINE__))
        {
            while (command.MoveNext())
            {
                int orgCode = 0;
                int user = 0;
                command.GetValue<int>(orgCode, 1);
                command.GetValue<int>(user, 2);
                if (record.OrgCodes.count(orgCode) != 0)
                    users.insert(user);
            }
        }
    }

    std::vector<int> classes;
    {
        CCommandDynamic command(GetConnector());
        const short rc = command.Open(login,
                                      "SELECT ROLE_CLASSES.SECURITY_CLASS_ID FROM dbo.USER_ROLES with(NOLOCK) "
                                      "INNER JOIN dbo.ROLE_CLASSES with(NOLOCK) ON USER_ROLES.ROLE_ID = "
                                      "ROLE_CLASSES.ROLE_ID WHERE USER_ROLES.USER_ID = " +
                                          std::to_string(admin),
                                      true);
        if (!command.QueryFailed(rc, __FILE__, __LINE__))
        {
            while (command.MoveNext())
            {
                int classId = 0;
                command.GetValue<int>(classId, 1);
                classes.push_back(classId);
            }
        }
    }
    const bool classRule = !classes.empty() && classes.front() != -1;
    const bool noClass = classRule && classes.front() == -2;

    for (auto it = users.begin(); it != users.end();)
    {
        CCommandDynamic command(GetConnector());
        const short rc = command.Open(
            login,
            "select usc.user_id, usc.client_code, usc.security_class_id, usp.mode from dbo.user_secc_client usc "
            "with(NOLOCK) left outer join dbo.user_secc_perm usp with(NOLOCK) on(usc.user_id = usp.user_id and "
            "usc.security_class_id = usp.security_class_id) where usc.user_id=" +
                std::to_string(*it),
            true);
        bool remove = false;
        if (!command.QueryFailed(rc, __FILE__, __LINE__))
        {
            while (!remove && command.MoveNext())
            {
                const std::string code = command.GetString(2);
                int classId = 0;
                command.GetValue<int>(classId, 3);
                const std::string mode = command.GetString(4);
                const bool capitalC = mode.find('C') != std::string::npos;
                if ((mode.find('t') != std::string::npos || mode.find('o') != std::string::npos) && !capitalC)
                    remove = true;
                else if (classRule && (noClass || std::find(classes.begin(), classes.end(), classId) == classes.end()))
                    remove = true;
                else if (!capitalC && ClientCodeOfSubBroker(code, record))
                    remove = true;
            }
        }
        it = remove ? users.erase(it) : std::next(it);
    }
}

int TMIVODB::GetBaseLink(const std::string& dataType, CAlert& reply)
{
    std::string sql = "SELECT BASE_ID, ENABLED, DATA_TYPE, BASE_TYPE, CONN_TYPE, MAX_CONN, AUTH_TYPE, LOGIN, PASSWORD, "
                      "USECODING, SERVER_NAME, BASE_NAME, FILE_PATH, PARAM1, PARAM2, PARAM3, PARAM4 "
                      "FROM dbo.BASE_LINK WITH(NOLOCK)";
    if (!dataType.empty())
        sql += " WHERE ENABLED = 1 AND DATA_TYPE = ?";
    CCommandDynamicBound<CBaseLinkTypeParam> command(GetConnector());
    command.dataType = dataType;
    const short rc = command.Open(LoginName(-1), sql, true);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        return 0;
    // Columns 1, 2, 6 and 10 are numbers, the others texts.
    auto isNumber = [](int column) { return column == 1 || column == 2 || column == 6 || column == 10; };
    while (command.MoveNext())
    {
        CAlert row;
        for (int column = 1; column <= 17; ++column)
        {
            if (isNumber(column))
            {
                int value = 0;
                command.GetValue<int>(value, column);
                row << value;
            }
            else
                row << command.GetString(column);
        }
        reply << row;
    }
    return 1;
}
