#include "TestServerCallbacks.h"

#include "Domain/CInfoActiveUser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

namespace
{
struct Connection
{
    std::string address;
    int moduleValue = 0;
    SYSTEMTIME connectTime{};
};

struct State
{
    std::mutex lock;
    std::map<std::pair<int, int>, Connection> connections;
    std::vector<testserver::Notice> notices;
    std::vector<std::vector<int>> disconnections;
    bool disconnectResult = true;
    std::vector<testserver::UserAlert> userAlerts;
    int userAlertCalls = 0;
    int failUserAlertsFrom = 0;
};

State& TheState()
{
    static State* state = new State();
    return *state;
}
} // namespace

namespace testserver
{
void Connect(int port, int user, const std::string& address)
{
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    Connection connection;
    connection.address = address;
    GetLocalTime(&connection.connectTime);
    state.connections[{port, user}] = connection;
}

void Clear()
{
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.connections.clear();
    state.notices.clear();
    state.disconnections.clear();
    state.disconnectResult = true;
    state.userAlerts.clear();
    state.userAlertCalls = 0;
    state.failUserAlertsFrom = 0;
}

std::vector<UserAlert> UserAlerts()
{
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.userAlerts;
}

void FailUserAlertsFrom(int n)
{
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.failUserAlertsFrom = n;
}

void SetDisconnectResult(bool result)
{
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.disconnectResult = result;
}

std::vector<Notice> Notices()
{
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.notices;
}

std::vector<std::vector<int>> Disconnections()
{
    State& state = TheState();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.disconnections;
}
} // namespace testserver

extern "C"
{

    __attribute__((visibility("default"))) std::uint64_t G_GetActiveUserIDs(int port, int* ids, std::uint64_t capacity)
    {
        State& state = TheState();
        std::lock_guard<std::mutex> guard(state.lock);
        std::vector<int> users;
        for (const auto& [key, connection] : state.connections)
            if (key.first == port)
                users.push_back(key.second);
        if (ids != nullptr && capacity >= users.size())
            std::copy(users.begin(), users.end(), ids);
        return users.size();
    }

    __attribute__((visibility("default"))) bool G_GetActiveUserInfo(int port, int userId, char* address,
                                                                    std::size_t size, unsigned int* remotePort,
                                                                    int* moduleValue, SYSTEMTIME* connectTime)
    {
        State& state = TheState();
        std::lock_guard<std::mutex> guard(state.lock);
        const auto it = state.connections.find({port, userId});
        if (it == state.connections.end())
            return false;
        if (address != nullptr && size > 0)
        {
            std::strncpy(address, it->second.address.c_str(), size - 1);
            address[size - 1] = '\0';
        }
        if (remotePort != nullptr)
            *remotePort = 50000;
        if (moduleValue != nullptr)
        {
            if (*moduleValue == -1)
                *moduleValue = it->second.moduleValue;
            else
                it->second.moduleValue = *moduleValue;
        }
        if (connectTime != nullptr)
            *connectTime = it->second.connectTime;
        return true;
    }

    __attribute__((visibility("default"))) bool G_SendClientsNotify(int port, ChangeNotificationSet* changes)
    {
        if (changes == nullptr)
            return false;
        State& state = TheState();
        std::lock_guard<std::mutex> guard(state.lock);
        for (const ChangeNotification& change : *changes)
        {
            testserver::Notice notice;
            notice.port = port;
            notice.action = static_cast<int>(change.GetActionType());
            notice.table = change.GetTableName();
            notice.key = change.GetKey();
            // The module's classes are its own (their type information is not
            // shared with this program): the table name tells the class.
            const IDomain* object = change.GetDomainObject();
            if (object != nullptr && object->TableName() == Mivo::CInfoActiveUser::TABLE_NAME)
            {
                const auto* user = static_cast<const Mivo::CInfoActiveUser*>(object);
                notice.state = user->State;
                notice.address = user->Address;
                notice.library = user->DealerLibrary;
            }
            state.notices.push_back(notice);
        }
        return true;
    }

    __attribute__((visibility("default"))) bool G_SendClientNotify(int port, int userId, CAlert* alert)
    {
        if (alert == nullptr)
            return false;
        State& state = TheState();
        std::lock_guard<std::mutex> guard(state.lock);
        ++state.userAlertCalls;
        if (state.failUserAlertsFrom != 0 && state.userAlertCalls >= state.failUserAlertsFrom)
            return false;
        const auto* bytes = reinterpret_cast<const unsigned char*>(alert->get_data());
        testserver::UserAlert sent;
        sent.port = port;
        sent.user = userId;
        sent.bytes.assign(bytes, bytes + alert->get_size());
        state.userAlerts.push_back(std::move(sent));
        return true;
    }

    __attribute__((visibility("default"))) bool G_DisconnectUser(int port, int userId, int reason)
    {
        State& state = TheState();
        std::lock_guard<std::mutex> guard(state.lock);
        state.disconnections.push_back({port, userId, reason});
        return state.disconnectResult;
    }
}
