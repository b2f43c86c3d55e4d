/*
 * Keeps the process-wide module handle in two atomics and derives each object's name and version
 * from it. The handle is read once, in the constructor, so storing it later does not update
 * objects already made.
 */
#include "SrvPluginBase.h"

#include "FileUtils.h"
#include "Win32Linux.h"

#include <atomic>
#include <stdexcept>
#include <vector>

namespace
{
std::atomic<bool> g_moduleSet{false};
std::atomic<void*> g_module{nullptr};
} // namespace

void SrvPluginBase::SetCurrentDllModule(void* handle)
{
    bool expected = false;
    // The exchange lets one caller through even when several race. A separate flag is used so that
    // a null handle also counts as set.
    if (!g_moduleSet.compare_exchange_strong(expected, true))
        throw std::runtime_error("Current DLL module handler already set.");
    g_module.store(handle);
}

void* SrvPluginBase::GetCurrentDllModule()
{
    return g_module.load();
}

SrvPluginBase::SrvPluginBase()
{
    if (void* module = g_module.load())
    {
        std::vector<char> path(MAX_PATH + 1, '\0');
        // On a result of 0 the name and version stay empty and construction goes on.
        if (GetModuleFileName(module, path.data(), static_cast<DWORD>(path.size())) > 0)
        {
            const std::string full(path.data());
            const std::size_t slash = full.find_last_of("/\\");
            // "/opt/x/libm.so" gives "libm.so".
            m_moduleName = slash == std::string::npos ? full : full.substr(slash + 1);
            m_moduleVersion = Library::FileUtils::GetFileVersion(full, Library::FileUtils::VERSION_NUMBER_3);
        }
    }
    m_connector = std::make_unique<CConnectorODBC>();
}

SrvPluginBase::~SrvPluginBase() = default;
