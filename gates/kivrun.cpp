// The entry points of the gates module: the server registers it under the
// key "GATES", binds one copy of its entry per [GateOptions] record of an
// instance ("GATES\<KEY>") through InitDB, and routes each such instance's
// commands through Execute with the name "GATES\<KEY>\<function>". The
// module has no Execute2; Reset is not passed on to the sub-modules.
#include "GatesCompPlugin.h"

#include "Alert.h"
#include "ModuleInterface.h"

#include <ravek/events.h>

#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

namespace
{
// The registry lives from ModuleInit to ModuleUnInit; a request holds its
// own reference while it runs.
std::mutex g_registryLock;
std::shared_ptr<CGatesCompPlugin> g_registry;

std::shared_ptr<CGatesCompPlugin> Registry()
{
    std::lock_guard<std::mutex> guard(g_registryLock);
    return g_registry;
}
} // namespace

extern "C"
{

    __attribute__((visibility("default"))) int ModuleInit(std::string& key, int* value)
    {
        try
        {
            auto registry = std::make_shared<CGatesCompPlugin>();
            std::lock_guard<std::mutex> guard(g_registryLock);
            g_registry = std::move(registry);
        }
        catch (const std::exception& e)
        {
            devent(0, "Can't initialize module for GATES. Exception [%s]", e.what());
            return 0;
        }
        key = "GATES";
        if (value != nullptr)
            *value = 1;
        return 1;
    }

    __attribute__((visibility("default"))) int InitDB(const std::string& settingsPath, const std::string& moduleName,
                                                      int port)
    {
        const std::shared_ptr<CGatesCompPlugin> registry = Registry();
        return registry ? registry->InitDB(settingsPath, moduleName, port) : 0;
    }

    __attribute__((visibility("default"))) int Execute(const std::string& function, CAlert& data, int userId, int port,
                                                       std::string)
    {
        const std::shared_ptr<CGatesCompPlugin> registry = Registry();
        return registry ? registry->Execute(function, data, userId, port) : 0;
    }

    __attribute__((visibility("default"))) int Reset(int, int, std::string)
    {
        return Registry() ? 1 : 0;
    }

    __attribute__((visibility("default"))) int ModuleUnInit()
    {
        std::shared_ptr<CGatesCompPlugin> registry;
        {
            std::lock_guard<std::mutex> guard(g_registryLock);
            registry = std::move(g_registry);
        }
        if (registry)
            registry->UnInit();
        return 1;
    }

} // extern "C"

// The server calls these through its module table's types.
static_assert(std::is_same_v<decltype(&ModuleInit), PFN_ModuleInit>);
static_assert(std::is_same_v<decltype(&InitDB), PFN_InitDB>);
static_assert(std::is_same_v<decltype(&Execute), PFN_Execute>);
static_assert(std::is_same_v<decltype(&Reset), PFN_Reset>);
static_assert(std::is_same_v<decltype(&ModuleUnInit), PFN_ModuleUnInit>);
