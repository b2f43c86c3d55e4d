// The users of a port as the module sees them: the classification of a
// user, the server's callbacks for the port, the connected-user
// announcements and small lookups.
#include "TMIVODB.h"

#include "Command.h"
#include "Domain/CInfoActiveUser.h"
#include "FileUtils.h"
#include "Utils/DateUtils.h"

#include <ravek/events.h>

#include <atomic>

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
struct CGetUserNameAccessor
{
    static constexpr const char* SqlServerCommand =
        "SELECT P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME FROM dbo.PERSON AS P WITH(NOLOCK) "
        "INNER JOIN dbo.USERS AS U WITH(NOLOCK) ON P.PERSON_ID = U.PERSON_ID WHERE U.USER_ID = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    int userId = 0;
    char firstName[129] = {};
    char middleName[129] = {};
    char lastName[129] = {};

    std::vector<CODBC::ParamEntry> GetParamEntries() { return {CODBC::Param(1, userId)}; }
    std::vector<CODBC::ColumnEntry> GetColumnEntries()
    {
        return {CODBC::Column(1, firstName), CODBC::Column(2, middleName), CODBC::Column(3, lastName)};
    }
};
} // namespace

int TMIVODB::WhoIsIt(int user, tagSETTING::tagSubBroker** subBroker)
{
    if (m_adminUsers.count(user) != 0)
        return 1;
    if (m_usualUsers.count(user) != 0)
        return 2;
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

bool TMIVODB::GetActiveUserInfo(int user, char* address, std::size_t size, unsigned int* remotePort,
                                int* moduleValue, SYSTEMTIME* connectTime)
{
    const auto call =
        Callback<PFN_G_GetActiveUserInfo>(g_getActiveUserInfo, ServerCallbackNames::G_GetActiveUserInfo);
    return call != nullptr && call(m_port, user, address, size, remotePort, moduleValue, connectTime);
}

bool TMIVODB::SendClientNotify(int user, CAlert* alert)
{
    const auto call = Callback<PFN_G_SendClientNotify>(g_sendClientNotify, ServerCallbackNames::G_SendClientNotify);
    return call != nullptr && call(m_port, user, alert);
}

bool TMIVODB::SendClientsNotify(ChangeNotificationSet* changes)
{
    const auto call =
        Callback<PFN_G_SendClientsNotify>(g_sendClientsNotify, ServerCallbackNames::G_SendClientsNotify);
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
    const auto call = reinterpret_cast<PFN_GetDLInUse>(GetProcAddress(module, ServerCallbackNames::GetDLInUse));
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
    auto column = [&](std::size_t index, const char* buffer) {
        return command.IsColumnNull(index) ? std::string() : std::string(buffer);
    };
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
