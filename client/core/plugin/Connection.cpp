#include "Connection.h"

#include "Alert.h"

#include <dlfcn.h>

#include <mutex>

namespace velcore::connection
{
namespace
{
struct Calls
{
    int (*sendRecv)(const void*, std::int32_t, void**, std::int32_t*, std::int32_t) = nullptr;
    int (*sendAlert)(const void*, std::int32_t) = nullptr;
    const char* (*getError)() = nullptr;
    int (*freeRdata)(void*) = nullptr;
    int (*disconnect)() = nullptr;
    // Replies kept as the caller's own, where the library offers it.
    int (*keepRdata)(void*) = nullptr;
    int (*freeKept)(void*) = nullptr;
};

constexpr const char* CONNECTION_LIBRARY = "libparlink.so";

void* FindEntry(void* library, const char* name)
{
    if (library)
        if (void* entry = dlsym(library, name))
            return entry;
    return dlsym(RTLD_DEFAULT, name);
}

// Bound once: the library that the program loaded (or linked), else the one
// found by the loader's search. A handle taken here is kept for the process.
const Calls& Bound()
{
    static Calls calls;
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            void* library = dlopen(CONNECTION_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
            if (!library)
                library = dlopen(CONNECTION_LIBRARY, RTLD_NOW);
            calls.sendRecv = reinterpret_cast<decltype(calls.sendRecv)>(FindEntry(library, "MA_SendRecv"));
            calls.sendAlert = reinterpret_cast<decltype(calls.sendAlert)>(FindEntry(library, "MA_SendAlert"));
            calls.getError = reinterpret_cast<decltype(calls.getError)>(FindEntry(library, "MA_GetError"));
            calls.freeRdata = reinterpret_cast<decltype(calls.freeRdata)>(FindEntry(library, "MA_FreeRdata"));
            calls.disconnect = reinterpret_cast<decltype(calls.disconnect)>(FindEntry(library, "MA_DisConnect"));
            calls.keepRdata = reinterpret_cast<decltype(calls.keepRdata)>(FindEntry(library, "MA_KeepRdata"));
            calls.freeKept = reinterpret_cast<decltype(calls.freeKept)>(FindEntry(library, "MA_FreeKept"));
            if (!calls.keepRdata || !calls.freeKept)
            {
                calls.keepRdata = nullptr;
                calls.freeKept = nullptr;
            }
        });
    return calls;
}
} // namespace

bool Available()
{
    return Bound().sendRecv != nullptr;
}

bool SendRecv(const void* data, std::int32_t size, void** reply, std::int32_t* replySize, std::int32_t timeout)
{
    *reply = nullptr;
    *replySize = 0;
    if (!Bound().sendRecv)
        return false;
    if (Bound().sendRecv(data, size, reply, replySize, timeout) == 0 || !*reply)
        return false;
    // A reply kept at once is the caller's until FreeReply: a reconnect
    // meanwhile (a modal loop's) no longer frees it. One the library no
    // longer has went with its connection object: it is no reply.
    if (RepliesKept() && Bound().keepRdata(*reply) == 0)
    {
        *reply = nullptr;
        *replySize = 0;
        return false;
    }
    return true;
}

bool RepliesKept()
{
    return Bound().keepRdata != nullptr;
}

bool SendAlert(const void* data, std::int32_t size)
{
    return Bound().sendAlert && Bound().sendAlert(data, size) != 0;
}

std::string LastError()
{
    if (!Bound().getError)
        return std::string();
    const char* text = Bound().getError();
    return text ? std::string(text) : std::string();
}

void FreeReply(void* reply)
{
    if (!reply)
        return;
    if (RepliesKept())
        Bound().freeKept(reply);
    else if (Bound().freeRdata)
        Bound().freeRdata(reply);
}

bool SendRecvAlert(const CAlert& request, std::int32_t timeout, CAlert& answer)
{
    void* reply = nullptr;
    std::int32_t replySize = 0;
    if (!SendRecv(request.get_data(), static_cast<std::int32_t>(request.get_size()), &reply, &replySize, timeout))
        return false;
    // The copy is taken before the buffer goes back; CAlert copies what it
    // is given, so a throw here (out of memory) still frees the buffer.
    try
    {
        answer = CAlert(reply, static_cast<unsigned>(replySize));
    }
    catch (...)
    {
        FreeReply(reply);
        throw;
    }
    FreeReply(reply);
    return true;
}

void Disconnect()
{
    if (Bound().disconnect)
        Bound().disconnect();
}
} // namespace velcore::connection
