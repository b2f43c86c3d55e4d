// The settings editor's host for its benchmarks: every callback answers
// nothing but the delimiter the benchmark gives (the checks of codes and
// accounts ask for it). Registered once per benchmark fixture.
#pragma once

#include "host/HostCallbacks.h"

namespace scrivel_bench
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define SCRIVEL_BENCH_HOST_STUB(name, result, parameters)                                                              \
    inline result Stub##name parameters                                                                                \
    {                                                                                                                  \
        return {};                                                                                                     \
    }
DL_HOST_CALLBACKS(SCRIVEL_BENCH_HOST_STUB)
#undef SCRIVEL_BENCH_HOST_STUB
#pragma GCC diagnostic pop

template <char delimiter>
char Delimiter()
{
    return delimiter;
}

template <char delimiter>
void RegisterHost()
{
    scrivel::RegisterHostCallback(reinterpret_cast<void*>(&Delimiter<delimiter>), "GetCharDelimiter");
#define SCRIVEL_BENCH_HOST_REGISTER(name, result, parameters)                                                          \
    scrivel::RegisterHostCallback(reinterpret_cast<void*>(&Stub##name), #name);
    DL_HOST_CALLBACKS(SCRIVEL_BENCH_HOST_REGISTER)
#undef SCRIVEL_BENCH_HOST_REGISTER
    int rights = 0;
    scrivel::ResolveHostCallbacks(rights);
}
} // namespace scrivel_bench
