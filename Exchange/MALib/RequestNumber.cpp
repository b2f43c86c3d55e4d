#include "RequestNumber.h"

#include <atomic>

namespace
{
// Unsigned, so that running past 2^31 wraps instead of overflowing.
std::atomic<std::uint32_t> g_requestCounter{0};
} // namespace

std::int32_t NextRequestNumber()
{
    return static_cast<std::int32_t>(g_requestCounter.fetch_add(1, std::memory_order_relaxed));
}
