// The functions the program exports by name for its modules: connected
// users of a port, notifications to one user or to every client of a port,
// forced disconnection and the registry of cancel flags. Every call names
// the instance by its port and answers 0, false or null when no listener
// serves it (or no server core runs yet). A C call carries no context: the
// listener is found through the running core.
#include "ServerCallbacks.h"

#include "Hestorwin.h"
#include "TcpServer.h"

#include <cstddef>
#include <cstdint>

#define HESTOR_CALLBACK extern "C" __attribute__((visibility("default"), used))

HESTOR_CALLBACK std::uint64_t G_GetActiveUserIDs(int port, int* ids, std::uint64_t capacity)
{
    const std::shared_ptr<TcpServer> listener = GetTCPServerByPort(port);
    return listener ? listener->GetActiveUserIDs(ids, capacity) : 0;
}

HESTOR_CALLBACK bool G_GetActiveUserInfo(int port, int userId, char* address, std::size_t size,
                                         unsigned int* remotePort, int* moduleValue, SYSTEMTIME* connectTime)
{
    const std::shared_ptr<TcpServer> listener = GetTCPServerByPort(port);
    return listener && listener->GetActiveUserInfo(userId, address, size, remotePort, moduleValue, connectTime);
}

HESTOR_CALLBACK bool G_SendClientNotify(int port, int userId, CAlert* alert)
{
    if (alert == nullptr)
        return false;
    const std::shared_ptr<TcpServer> listener = GetTCPServerByPort(port);
    return listener && listener->SendClientNotify(userId, *alert);
}

HESTOR_CALLBACK bool G_SendClientsNotify(int port, ChangeNotificationSet* changes)
{
    const std::shared_ptr<TcpServer> listener = GetTCPServerByPort(port);
    return listener && listener->SendClientsNotify(changes);
}

HESTOR_CALLBACK bool G_DisconnectUser(int port, int userId, int reason)
{
    const std::shared_ptr<TcpServer> listener = GetTCPServerByPort(port);
    return listener && listener->DisconnectUser(userId, reason);
}

HESTOR_CALLBACK DisconnectEvent* G_GetDisconnectHandler(int port)
{
    const std::shared_ptr<TcpServer> listener = GetTCPServerByPort(port);
    return listener ? listener->GetDisconnectHandler() : nullptr;
}
