// The exported calls of the library and its process-wide state: the one
// connection object and the wait callback of MA_SendRecv.
#include "KeptBlocks.h"
#include "_TcpClient.h"
#include "parlink/parlink.h"

#include "PrivateProfile.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <type_traits>

namespace
{

constexpr const char* kNoObject = "TcpClient not implemented";
constexpr const char* kDefaultAuthName = "GVUV_JYUHIO";
constexpr std::int32_t kDefaultLanguage = 1049;
constexpr std::int32_t kCAlertTimeoutMs = 60000;
constexpr std::size_t kSettingsBuffer = 1024;

// Every call looks the object up, from many threads at once; only MA_Init,
// MA_Init2 and MA_Destroy change it, so the lookups share the lock.
std::shared_mutex g_objectMutex;
std::shared_ptr<_TcpClient> g_client;

// Read by every MA_SendRecv, set seldom.
std::shared_mutex g_waitMutex;
MA_WAIT_CALLBACK g_waitCallback = nullptr;
void* g_waitArgument = nullptr;
// Whether a callback is set, read without the lock: a process that never
// sets one takes no lock for it after every reply.
std::atomic<bool> g_waitSet{false};

// The current object; calls keep it alive for as long as they use it.
std::shared_ptr<_TcpClient> Current()
{
    std::shared_lock<std::shared_mutex> lock(g_objectMutex);
    return g_client;
}

// Makes client the process-wide object (null: none) and ends the previous
// one: its connection closes, its waiters wake, and it is freed with its
// reply buffers once the last call using it has returned.
void Replace(std::shared_ptr<_TcpClient> client)
{
    std::shared_ptr<_TcpClient> previous;
    {
        std::unique_lock<std::shared_mutex> lock(g_objectMutex);
        previous = std::move(g_client);
        g_client = std::move(client);
    }
    if (previous)
        previous->Shutdown();
}

// What the call answers for the current connection object, 0 without one;
// a call that answers nothing counts as 1.
template <typename Call>
int WithCurrent(Call call)
{
    std::shared_ptr<_TcpClient> client = Current();
    if (!client)
        return 0;
    if constexpr (std::is_void_v<std::invoke_result_t<Call, _TcpClient&>>)
    {
        call(*client);
        return 1;
    }
    else
        return call(*client);
}

// A new connection object with the caller's callbacks, language and
// settings, in place of the current one (which is shut down).
template <typename Init>
int Install(const Init& init, const std::string& settingsPath, const std::string& address, std::uint16_t port,
            const std::string& authName)
{
    auto client = std::make_shared<_TcpClient>();
    client->SetRecivedCallback(init.pfnRecived);
    client->SetStatusCallback(init.pfnStatus);
    client->Configure(settingsPath, init.nLanguage, address, port, authName);
    Replace(std::move(client));
    return 1;
}

// A text field of a record: at most size - 1 characters, whether or not the
// caller terminated it.
std::string FieldText(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

std::string ReadSetting(const std::string& path, const char* key, const char* defaultValue)
{
    char buffer[kSettingsBuffer] = {};
    lx_GetPrivateProfileString("Connect", key, defaultValue, buffer, sizeof buffer, path.c_str());
    return buffer;
}

// The kept blocks are made before the guard below, so they go after it:
// a callback still running while the guard ends the connection may keep
// its alert.
parlink::KeptBlocks& g_keptBlocks = parlink::KeptBlocks::Instance();

// Unloading the library ends the connection as MA_Destroy does.
struct UnloadGuard
{
    ~UnloadGuard() { Replace(nullptr); }
} g_unloadGuard;

} // namespace

void GetWaitCallback(MA_WAIT_CALLBACK& callback, void*& argument)
{
    if (!g_waitSet.load(std::memory_order_acquire))
    {
        callback = nullptr;
        argument = nullptr;
        return;
    }
    std::shared_lock<std::shared_mutex> lock(g_waitMutex);
    callback = g_waitCallback;
    argument = g_waitArgument;
}

// ---------------------------------------------------------------- records

MA_InitStructure::MA_InitStructure() : szIniPath{}, nLanguage(kDefaultLanguage), pfnRecived(nullptr), pfnStatus(nullptr)
{
}

MA_InitStructure& MA_InitStructure::operator=(const MA_InitStructure& other)
{
    std::memcpy(szIniPath, other.szIniPath, sizeof szIniPath);
    nLanguage = other.nLanguage;
    pfnRecived = other.pfnRecived;
    pfnStatus = other.pfnStatus;
    return *this;
}

MA_InitStructure& MA_InitStructure::operator=(MA_InitStructure&& other)
{
    return *this = static_cast<const MA_InitStructure&>(other);
}

MA_InitStructure2::MA_InitStructure2()
    : szIniPath{}, nLanguage(kDefaultLanguage), pfnRecived(nullptr), pfnStatus(nullptr), szServerAddress{},
      nServerPort(0), szAuthName{}
{
}

MA_InitStructure2& MA_InitStructure2::operator=(const MA_InitStructure2& other)
{
    std::memcpy(szIniPath, other.szIniPath, sizeof szIniPath);
    nLanguage = other.nLanguage;
    pfnRecived = other.pfnRecived;
    pfnStatus = other.pfnStatus;
    std::memcpy(szServerAddress, other.szServerAddress, sizeof szServerAddress);
    nServerPort = other.nServerPort;
    std::memcpy(szAuthName, other.szAuthName, sizeof szAuthName);
    return *this;
}

MA_InitStructure2& MA_InitStructure2::operator=(MA_InitStructure2&& other)
{
    return *this = static_cast<const MA_InitStructure2&>(other);
}

// ---------------------------------------------------------------- calls

extern "C"
{

    int MA_Init(MA_InitStructure init)
    {
        std::string path = FieldText(init.szIniPath, sizeof init.szIniPath);
        if (path.empty())
            return 0;
        const std::string address = ReadSetting(path, "Address", "");
        const std::string authName = ReadSetting(path, "auth-name", kDefaultAuthName);
        const int port = lx_GetPrivateProfileInt("Connect", "Port", 0, path.c_str());
        return Install(init, path, address, static_cast<std::uint16_t>(port), authName);
    }

    int MA_Init2(MA_InitStructure2* init)
    {
        if (init == nullptr)
            return 0;
        return Install(*init, FieldText(init->szIniPath, sizeof init->szIniPath),
                       FieldText(init->szServerAddress, sizeof init->szServerAddress), init->nServerPort,
                       FieldText(init->szAuthName, sizeof init->szAuthName));
    }

    int MA_Destroy()
    {
        Replace(nullptr);
        return 1;
    }

    int MA_Connect(const char* userName, const char* password)
    {
        const std::string user = userName != nullptr ? userName : "";
        const std::string secret = password != nullptr ? password : "";
        return WithCurrent([&](_TcpClient& client) { return client.ConnectAndWait(user, secret) ? 1 : 0; });
    }

    int MA_DisConnect()
    {
        if (std::shared_ptr<_TcpClient> client = Current())
            client->RequestStop();
        return 1;
    }

    int MA_SetConnectionStatus(MA_STATUS_CALLBACK callback)
    {
        return WithCurrent([&](_TcpClient& client) { client.SetStatusCallback(callback); });
    }

    int MA_SetRecived(MA_RECIVED_CALLBACK callback)
    {
        return WithCurrent([&](_TcpClient& client) { client.SetRecivedCallback(callback); });
    }

    const char* MA_GetError()
    {
        // A copy per thread: the connection thread may change the text while
        // the caller reads it.
        thread_local std::string text;
        std::shared_ptr<_TcpClient> client = Current();
        text = client ? client->GetLastError() : std::string(kNoObject);
        return text.c_str();
    }

    int MA_SendAlert(const void* data, std::int32_t size)
    {
        std::shared_ptr<_TcpClient> client = Current();
        if (!client || data == nullptr || size <= 0)
            return 0;
        // Nothing is sent before the server accepted the connection.
        if (!client->IsEstablished())
            return 0;
        return client->SendBuffer(data, static_cast<std::uint32_t>(size), 0) ? 1 : 0;
    }

    int MA_SendRecv(const void* data, std::int32_t size, void** reply, std::int32_t* replySize, std::int32_t timeout)
    {
        if (reply != nullptr)
            *reply = nullptr;
        if (replySize != nullptr)
            *replySize = 0;
        return WithCurrent([&](_TcpClient& client) { return client.SendRecv(data, size, reply, replySize, timeout); });
    }

    int MA_FreeRdata(void* reply)
    {
        if (std::shared_ptr<_TcpClient> client = Current())
            client->FreeRdata(reply);
        return 0;
    }

    int MA_KeepRecived(void* data)
    {
        return _TcpClient::KeepDelivered(data) ? 1 : 0;
    }

    int MA_KeepRdata(void* reply)
    {
        if (reply == nullptr)
            return 0;
        std::shared_ptr<_TcpClient> client = Current();
        return client && client->KeepRdata(reply) ? 1 : 0;
    }

    int MA_FreeKept(void* data)
    {
        return g_keptBlocks.Free(data) ? 1 : 0;
    }

    std::intptr_t G_SetCallbackAddr(void* argument, MA_WAIT_CALLBACK callback)
    {
        std::unique_lock<std::shared_mutex> lock(g_waitMutex);
        g_waitCallback = callback;
        g_waitArgument = argument;
        g_waitSet.store(callback != nullptr, std::memory_order_release);
        return reinterpret_cast<std::intptr_t>(callback);
    }

    void G_GetCallbackData(void** argument, MA_WAIT_CALLBACK* callback)
    {
        std::shared_lock<std::shared_mutex> lock(g_waitMutex);
        if (argument != nullptr)
            *argument = g_waitArgument;
        if (callback != nullptr)
            *callback = g_waitCallback;
    }

    MA_ConnectionInfo MA_GetConnectionInfo()
    {
        MA_ConnectionInfo info;
        std::memset(&info, 0, sizeof info);
        std::shared_ptr<_TcpClient> client = Current();
        if (!client)
            return info;
        TcpClient::ConnectionInfo current = client->GetConnectionInfo();
        info.nFamily = current.family;
        std::snprintf(info.szLocalAddress, sizeof info.szLocalAddress, "%s", current.localAddress.c_str());
        info.nLocalPort = current.localPort;
        std::snprintf(info.szServerAddress, sizeof info.szServerAddress, "%s", current.serverAddress.c_str());
        info.nServerPort = current.serverPort;
        return info;
    }

} // extern "C"

bool MA_CAlertSendRecv(CAlert& alert)
{
    void* reply = nullptr;
    std::int32_t size = 0;
    int ok =
        MA_SendRecv(alert.get_data(), static_cast<std::int32_t>(alert.get_size()), &reply, &size, kCAlertTimeoutMs);
    if (ok != 0)
        alert = CAlert(reply, static_cast<unsigned>(size));
    MA_FreeRdata(reply);
    return ok != 0;
}
