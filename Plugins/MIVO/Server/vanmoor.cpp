// The entry points of the main database module: the server loads the
// module once, binds it to each of its ports with InitDB, sends requests
// through Execute2 (or Execute), resets a user's state with Reset when a
// connection closes, and unloads it after ModuleUnInit.
//
// One module object per port lives in the registry below. Every entry point
// that serves a port finds its object there; a port without an object, or
// whose object is not ready, is an unknown port.
#include "MivoConstants.h"
#include "TMIVODB.h"
#include "TextResources.h"
#include "ThreadSafety.h"

#include "Domain/CInfoUser.h"
#include "Envelope.h"
#include "ModuleInterface.h"
#include "ODBC.h"
#include "Win32Linux.h"

#include <ravek/events.h>

#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace
{
// The registry: objects are built in place and keep their addresses until
// ModuleUnInit. Lookups of ports that serve requests overlap with InitDB of
// later ports, so the map itself is guarded; a found object needs no lock.
hestor::SharedMutex g_registryLock;
std::map<int, TMIVODB>& Registry() HESTOR_REQUIRES_SHARED(g_registryLock)
{
    // The ODBC environment is made first, so that it is freed after the
    // module objects and their connections when the module is unloaded.
    static std::map<int, TMIVODB> registry = []
    {
        CODBC::CEnvironment::Get();
        return std::map<int, TMIVODB>();
    }();
    return registry;
}

TMIVODB* FindReady(int port)
{
    hestor::SharedLock lock(g_registryLock);
    auto& registry = Registry();
    const auto it = registry.find(port);
    if (it == registry.end() || !it->second.IsReady())
        return nullptr;
    return &it->second;
}

void WriteErrorReply(CAlert& data, const std::string& function, const std::string& text)
{
    Protocol::WriteErrorData(data, function, ServerErrorCodes::ERR_SYSTEM_ERROR, text);
}

// The module's own handle, taken from the address of a text of its own
// when the file is loaded.
const char kEntryPointText[] = "SoEntryPoint";
} // namespace

void SoEntryPoint()
{
    HMODULE self = GetModuleLoadAddress(kEntryPointText);
    try
    {
        SrvPluginBase::SetCurrentDllModule(self);
    }
    catch (const std::exception& e)
    {
        devent(0, "ERROR: %s", e.what());
    }
}

namespace
{
struct LoadTimeRegistration
{
    LoadTimeRegistration() { SoEntryPoint(); }
} g_loadTimeRegistration;
} // namespace

extern "C"
{

    __attribute__((visibility("default"))) int ModuleInit(std::string& key, int* flag)
    {
        key = TMIVODB::DataBaseTypeName;
        if (flag != nullptr)
            *flag = 0;
        return 1;
    }

    __attribute__((visibility("default"))) int InitDB(const std::string& instanceFile, const std::string& settingsFile,
                                                      int port)
    {
        vanmoorINITIALIZE record(instanceFile, settingsFile);
        TMIVODB* object = nullptr;
        {
            hestor::ExclusiveLock<hestor::SharedMutex> lock(g_registryLock);
            auto& registry = Registry();
            if (registry.count(port) != 0)
                return 0;
            object = &registry.try_emplace(port).first->second;
        }
        return object->Initialize(record, port) ? 1 : 0;
    }

    __attribute__((visibility("default"))) int Execute2(const std::string& function, CAlert& data, int userId, int port,
                                                        const std::string& address, ChangeNotificationSet& changes)
    {
        changes.clear();
        TMIVODB* object = FindReady(port);
        if (object == nullptr)
        {
            WriteErrorReply(data, function, "Unknown connection port");
            return 0;
        }
        TMIVODB::FunctionHandler handler = nullptr;
        if (!object->GetFunctionHandler(function, handler))
        {
            WriteErrorReply(data, function,
                            LoadResourseString(107, static_cast<unsigned>(object->UserLocale(userId)), false));
            return 0;
        }
        return (object->*handler)(data, userId, address, function, changes);
    }

    __attribute__((visibility("default"))) int Execute(const std::string& function, CAlert& data, int userId, int port,
                                                       std::string address)
    {
        ChangeNotificationSet changes;
        return Execute2(function, data, userId, port, address, changes);
    }

    __attribute__((visibility("default"))) int Reset(int userId, int port, std::string address)
    {
        TMIVODB* object = FindReady(port);
        if (object == nullptr)
            return 0;
        return object->Reset(userId, port, address);
    }

    // ------------------------------------------------------------ log-on hooks

    __attribute__((visibility("default"))) int mivo_CheckUserLoginInfo(int port, int kind, char* login,
                                                                       const char* password, int length, int* userId)
    {
        if (userId != nullptr)
            *userId = -1;
        TMIVODB* object = FindReady(port);
        if (object == nullptr)
            return 0;
        return object->CheckUserLoginInfo(static_cast<unsigned>(kind), login, password, length, userId);
    }

    __attribute__((visibility("default"))) int RSA_KeyData(int* keyId, int* userId, std::string& keyIdText,
                                                           std::string& secret, int* bits, MODULE_TIMESTAMP* time,
                                                           std::string& key, std::string& disabled, int port)
    {
        TMIVODB* object = FindReady(port);
        if (object == nullptr)
            return 0;
        return object->RSA_KeyData(keyId, userId, keyIdText, secret, bits, time, key, disabled);
    }

    __attribute__((visibility("default"))) int mivo_CheckUserBlockStatus(int userId, int port, CAlert* data)
    {
        TMIVODB* object = FindReady(port);
        if (object == nullptr || data == nullptr)
            return 0;
        return object->CheckUserBlockStatus(userId, *data);
    }

    __attribute__((visibility("default"))) void mivo_SetUserBlockStatus(int userId, int port, int seconds)
    {
        if (TMIVODB* object = FindReady(port))
            object->SetUserBlockStatus(userId, seconds);
    }

    __attribute__((visibility("default"))) int mivo_GetUser2FASettings(int userId, int port, CAlert* data)
    {
        TMIVODB* object = FindReady(port);
        if (object == nullptr || data == nullptr)
            return 0;
        return object->GetUser2FASettings(userId, *data) ? 1 : 0;
    }

    __attribute__((visibility("default"))) int mivo_SendSMSMessage(int userId, int port, CAlert* data)
    {
        TMIVODB* object = FindReady(port);
        if (object == nullptr || data == nullptr)
            return 0;
        return object->SendSMSMessage(userId, *data) ? 1 : 0;
    }

    // ------------------------------------------- services for other modules

    __attribute__((visibility("default"))) int WhoIsIt(int user, int port)
    {
        TMIVODB* object = FindReady(port);
        return object != nullptr ? object->WhoIsIt(user, nullptr) : 0;
    }

    __attribute__((visibility("default"))) void NotifyUserConnected(int user, int port, int state)
    {
        if (TMIVODB* object = FindReady(port))
            object->NotifyUserConnected(user, state);
    }

    __attribute__((visibility("default"))) int audit_State(int port)
    {
        TMIVODB* object = FindReady(port);
        return object != nullptr ? object->GetAuditState() : 0;
    }

    __attribute__((visibility("default"))) int audit_DEALLIB_CHANGE(int port, int user, std::string& action,
                                                                    std::vector<std::string>& fields)
    {
        TMIVODB* object = FindReady(port);
        return object != nullptr ? object->audit_DEALLIB_CHANGE(user, action, fields) : 0;
    }

    __attribute__((visibility("default"))) int GetUserById(int user, int port, int wanted, void* object)
    {
        TMIVODB* module = FindReady(port);
        if (module == nullptr || object == nullptr)
            return 0;
        return module->GetUserById(user, wanted, static_cast<Mivo::CInfoUser*>(object));
    }

    __attribute__((visibility("default"))) int mivo_getBaseLink(int port, const std::string& dataType, CAlert& reply)
    {
        TMIVODB* object = FindReady(port);
        return object != nullptr ? object->GetBaseLink(dataType, reply) : 0;
    }

    __attribute__((visibility("default"))) int ModuleUnInit()
    {
        hestor::ExclusiveLock<hestor::SharedMutex> lock(g_registryLock);
        TMIVODB::SavedSessionsGuard::DropAll();
        auto& registry = Registry();
        for (auto& entry : registry)
            entry.second.GetConnector()->CloseConnection(std::string(), true);
        registry.clear();
        return 1;
    }

} // extern "C"
