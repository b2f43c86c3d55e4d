// The entry points of the audit module: the server loads the module once,
// binds it to each of its ports with InitDB, sends the requests of the
// target "MIVO_AUDIT" through Execute2 (or Execute), tells it through
// Reset when a connection closes, and calls ModuleUnInit when it stops.
//
// One plug-in object per port lives in the registry below. Requests of
// bound ports may arrive while InitDB binds a later port, so the registry
// is guarded; a request keeps its object alive while it runs, also when a
// second InitDB of its port replaces it meanwhile.
#include "OstrelPlugin.h"

#include "ModuleInterface.h"
#include "ODBC.h"
#include "Protocol/RequestVocabulary.h"
#include "Utils/StringUtils.h"
#include "Win32Linux.h"

#include <ravek/events.h>

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <type_traits>

namespace
{
std::shared_mutex g_registryLock;

std::map<int, std::shared_ptr<OstrelPlugin>>& Registry()
{
    // The ODBC environment is made first, so that it is freed after the
    // plug-in objects and their connections when the module is unloaded.
    static std::map<int, std::shared_ptr<OstrelPlugin>> map_pPlugins = []
    {
        CODBC::CEnvironment::Get();
        return std::map<int, std::shared_ptr<OstrelPlugin>>();
    }();
    return map_pPlugins;
}

std::shared_ptr<OstrelPlugin> Find(int port)
{
    std::shared_lock<std::shared_mutex> lock(g_registryLock);
    const auto found = Registry().find(port);
    return found == Registry().end() ? nullptr : found->second;
}

// The module's own handle, taken from the address of a text of its own
// when the file is loaded.
const char kEntryPointText[] = "OstrelEntryPoint";

struct LoadTimeRegistration
{
    LoadTimeRegistration()
    {
        try
        {
            SrvPluginBase::SetCurrentDllModule(GetModuleLoadAddress(kEntryPointText));
        }
        catch (const std::exception& e)
        {
            devent(0, "ERROR: %s", e.what());
        }
    }
} g_loadTimeRegistration;
} // namespace

extern "C"
{

    __attribute__((visibility("default"))) int ModuleInit(std::string& name, int* flag)
    {
        name = OstrelPlugin::DB_NAME_MIVO_AUDIT;
        if (flag != nullptr)
            *flag = 0;
        return 1;
    }

    __attribute__((visibility("default"))) int InitDB(const std::string& instanceIni, const std::string& serverIni,
                                                      int port)
    {
        auto plugin = std::make_shared<OstrelPlugin>();
        {
            std::unique_lock<std::shared_mutex> lock(g_registryLock);
            Registry()[port] = plugin;
        }
        return plugin->Initialize(instanceIni, serverIni, port) ? 1 : 0;
    }

    __attribute__((visibility("default"))) int Execute2(const std::string& function, CAlert& data, int userId, int port,
                                                        const std::string& address, ChangeNotificationSet& changes)
    {
        changes.clear();
        const std::shared_ptr<OstrelPlugin> plugin = Find(port);
        if (!plugin || !plugin->IsInitialized())
            return 0;
        using Library::Utils::StringNoCaseEq;
        if (StringNoCaseEq(function, Requests::Init))
            return plugin->Init(data, userId, address);
        if (StringNoCaseEq(function, Requests::CheckBase))
            return plugin->CheckBase(data);
        if (StringNoCaseEq(function, Requests::GetTable))
            return plugin->GetTable(data, userId);
        if (StringNoCaseEq(function, Requests::InsertIntoTable) || StringNoCaseEq(function, Requests::UpdateTable) ||
            StringNoCaseEq(function, Requests::ReplaceTable) || StringNoCaseEq(function, Requests::DeleteFromTable) ||
            StringNoCaseEq(function, Requests::GetReport))
            return plugin->NotSupported(data, function);
        if (StringNoCaseEq(function, Requests::CommandOnTable))
            return plugin->CommandOnTable(data, function, userId);
        OstrelPlugin::CreateCommonError(data, std::string(), function, "Unknown type of request", 3);
        return 0;
    }

    __attribute__((visibility("default"))) int Execute(const std::string& function, CAlert& data, int userId, int port,
                                                       std::string address)
    {
        ChangeNotificationSet changes;
        return Execute2(function, data, userId, port, address, changes);
    }

    __attribute__((visibility("default"))) int Reset(int userId, int port, std::string address)
    {
        const std::shared_ptr<OstrelPlugin> plugin = Find(port);
        if (!plugin || !plugin->IsInitialized())
            return 0;
        return plugin->Reset(userId, address);
    }

    __attribute__((visibility("default"))) int ModuleUnInit()
    {
        std::shared_lock<std::shared_mutex> lock(g_registryLock);
        for (const auto& [port, plugin] : Registry())
            plugin->GetConnector()->CloseConnection(std::string(), true);
        return 1;
    }

} // extern "C"

// The server calls these through its module table's types.
static_assert(std::is_same_v<decltype(&ModuleInit), PFN_ModuleInit>);
static_assert(std::is_same_v<decltype(&InitDB), PFN_InitDB>);
static_assert(std::is_same_v<decltype(&Execute), PFN_Execute>);
static_assert(std::is_same_v<decltype(&Execute2), PFN_Execute2>);
static_assert(std::is_same_v<decltype(&Reset), PFN_Reset>);
static_assert(std::is_same_v<decltype(&ModuleUnInit), PFN_ModuleUnInit>);
