// The functions the administration server exports by name for its modules
// (connected users of a port, notifications, forced disconnection, the
// registry of cancel flags), and the dealer-library module's "GetDLInUse".
// The main database module looks them up in the running process at first
// use; a process without them (a test program) simply has no connected
// users and no cancel flags.
//
// Every callback takes the port of the instance first. The server's
// definitions are compiled against the declarations below, and the modules
// and tests take their pointer types from them.
#pragma once

#include "Alert.h"
#include "DisconnectEvent.h"
#include "Domain/ChangeNotification.h"
#include "Win32Linux.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The declarations the definitions (the server's, the dealer-library
// module's) are compiled against; the pointer types follow from them.
#define HESTOR_CALLBACK_EXPORT __attribute__((visibility("default")))
extern "C"
{
    // Number of connection records of the port; their user ids into ids when
    // ids is not null and capacity (in entries) is large enough.
    HESTOR_CALLBACK_EXPORT std::uint64_t G_GetActiveUserIDs(int port, int* ids, std::uint64_t capacity);
    // Whether the user has a connection on the port; its address text (at most
    // size bytes), remote port and connect time (local time) when asked for;
    // moduleValue -1 reads the connection's module value, any other value
    // stores it.
    HESTOR_CALLBACK_EXPORT bool G_GetActiveUserInfo(int port, int userId, char* address, std::size_t size,
                                                    unsigned int* remotePort, int* moduleValue,
                                                    SYSTEMTIME* connectTime);
    HESTOR_CALLBACK_EXPORT bool G_SendClientNotify(int port, int userId, CAlert* alert);
    HESTOR_CALLBACK_EXPORT bool G_SendClientsNotify(int port, ChangeNotificationSet* changes);
    HESTOR_CALLBACK_EXPORT bool G_DisconnectUser(int port, int userId, int reason);
    HESTOR_CALLBACK_EXPORT DisconnectEvent* G_GetDisconnectHandler(int port);
    // Of the dealer-library module: the library the user holds on the port.
    HESTOR_CALLBACK_EXPORT void GetDLInUse(std::string& result, int userId, int port);
}

typedef decltype(&G_GetActiveUserIDs) PFN_G_GetActiveUserIDs;
typedef decltype(&G_GetActiveUserInfo) PFN_G_GetActiveUserInfo;
typedef decltype(&G_SendClientNotify) PFN_G_SendClientNotify;
typedef decltype(&G_SendClientsNotify) PFN_G_SendClientsNotify;
typedef decltype(&G_DisconnectUser) PFN_G_DisconnectUser;
typedef decltype(&G_GetDisconnectHandler) PFN_G_GetDisconnectHandler;
typedef decltype(&GetDLInUse) PFN_GetDLInUse;

namespace ServerCallbackNames
{
inline constexpr char G_GetActiveUserIDs[] = "G_GetActiveUserIDs";
inline constexpr char G_GetActiveUserInfo[] = "G_GetActiveUserInfo";
inline constexpr char G_SendClientNotify[] = "G_SendClientNotify";
inline constexpr char G_SendClientsNotify[] = "G_SendClientsNotify";
inline constexpr char G_DisconnectUser[] = "G_DisconnectUser";
inline constexpr char G_GetDisconnectHandler[] = "G_GetDisconnectHandler";
inline constexpr char GetDLInUse[] = "GetDLInUse";
} // namespace ServerCallbackNames
