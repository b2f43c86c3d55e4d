#include "velcore/plugin/RequestCounter.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace
{
// Unsigned, so that running past 2^31 wraps instead of overflowing; the
// answer is the same bits as a signed number.
std::atomic<std::uint32_t> g_requestCounter{0};

struct FactoryRegistry
{
    std::mutex mutex;
    std::map<std::string, std::set<void*>> factories;
};

// Made at load, before any export can be called.
FactoryRegistry g_registry;
} // namespace

extern "C" int GetUniqueRequestNumber()
{
    return static_cast<int>(g_requestCounter.fetch_add(1, std::memory_order_relaxed));
}

extern "C" void RegisterDomainFactory(const char* name, void* factory)
{
    if (!name || !factory)
        return;
    std::lock_guard<std::mutex> lock(g_registry.mutex);
    g_registry.factories[name].insert(factory);
}

extern "C" void* FindDomainFactory(const char* name)
{
    if (!name)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_registry.mutex);
    auto found = g_registry.factories.find(name);
    // No probe for readability: a module deregisters its factories before
    // it unloads, so every entry is alive; the set is ordered by address.
    if (found == g_registry.factories.end() || found->second.empty())
        return nullptr;
    return *found->second.begin();
}

extern "C" void DeRegisterDomainFactory(const char* name, void* factory)
{
    if (!name)
        return;
    std::lock_guard<std::mutex> lock(g_registry.mutex);
    auto found = g_registry.factories.find(name);
    if (found != g_registry.factories.end())
        found->second.erase(factory);
}
