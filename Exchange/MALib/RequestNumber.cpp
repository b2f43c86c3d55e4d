#include "RequestNumber.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace
{
// Unsigned, so that running past 2^31 wraps instead of overflowing.
std::atomic<std::uint32_t> g_requestCounter{0};

using CounterEntry = int (*)();
CounterEntry g_counter = nullptr;
std::once_flag g_bindOnce;

// The counter of the client core library when that library is already in
// the process: loaded (looked up by its file name without loading it) or
// linked (the global scope). The module never loads the library itself.
CounterEntry FindCounter()
{
    if (void* library = dlopen(REQUEST_COUNTER_LIBRARY, RTLD_NOW | RTLD_NOLOAD))
    {
        void* entry = dlsym(library, "GetUniqueRequestNumber");
        // Drops only the reference that this lookup took; the library stays.
        dlclose(library);
        if (entry)
            return reinterpret_cast<CounterEntry>(entry);
    }
    return reinterpret_cast<CounterEntry>(dlsym(RTLD_DEFAULT, "GetUniqueRequestNumber"));
}
} // namespace

std::int32_t NextOwnRequestNumber()
{
    return static_cast<std::int32_t>(g_requestCounter.fetch_add(1, std::memory_order_relaxed));
}

std::int32_t NextRequestNumber()
{
    std::call_once(g_bindOnce, [] { g_counter = FindCounter(); });
    return g_counter ? g_counter() : NextOwnRequestNumber();
}
