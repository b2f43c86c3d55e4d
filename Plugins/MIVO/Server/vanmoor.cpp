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

#include "ODBC.h"
#include "Win32Linux.h"

#include <ravek/events.h>

#include <map>
#include <mutex>
#include <shared_mutex>

namespace
{
// The registry: objects are built in place and keep their addresses until
// ModuleUnInit. Lookups of ports that serve requests overlap with InitDB of
// later ports, so the map itself is guarded; a found object needs no lock.
std::shared_mutex g_registryLock;
std::map<int, TMIVODB>& Registry()
{
    // The ODBC environment is made first, so that it is freed after the
    // module objects and their connections when the module is unloaded.
    static std::map<int, TMIVODB> registry = [] {
        CODBC::CEnvironment::Get();
        return std::map<int, TMIVODB>();
    }();
    return registry;
}

TMIVODB* FindReady(int port)
{
    std::shared_lock<std::shared_mutex> lock(g_registryLock);
    auto& registry = Registry();
    const auto it = registry.find(port);
    if (it == registry.end() || !it->second.IsReady())
        return nullptr;
    return &it->second;
}

void WriteErrorReply(CAlert& data, const std::string& function, const std::string& text)
{
    data.clear();
    data << function << std::string() << ServerErrorCodes::ERR_SYSTEM_ERROR << text;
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

extern "C" {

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
        std::unique_lock<std::shared_mutex> lock(g_registryLock);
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

__attribute__((visibility("default"))) int ModuleUnInit()
{
    std::unique_lock<std::shared_mutex> lock(g_registryLock);
    TMIVODB::SavedSessionsGuard::DropAll();
    auto& registry = Registry();
    for (auto& entry : registry)
        entry.second.GetConnector()->CloseConnection(std::string(), true);
    registry.clear();
    return 1;
}

} // extern "C"
