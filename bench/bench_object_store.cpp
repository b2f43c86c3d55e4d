// The users store of the back-office plug-in: storing 1,000,000 users with
// sequential identifiers and with random identifiers up to 2,000,000,000,
// then looking every one of them up by identifier, in identifier order and in
// random order. Reported per operation, with the resident memory the filled
// store holds (counter "resident_MiB", from /proc/self/statm): it must
// follow the number of users, not the largest identifier, so the two
// identifier kinds must come out alike. The fill also gives the bytes per
// user beside the bytes of the user's row as it travels.
#include "common/catalogs/FileStorage.h"
#include "ProcMemory.h"

#include "Alert.h"
#include "Domain/AlertVisitors.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int USERS = 1000000;
constexpr int LARGEST_RANDOM_ID = 2000000000;

enum IdKind : int
{
    SEQUENTIAL = 0,
    RANDOM = 1,
};
enum Order : int
{
    ID_ORDER = 0,
    RANDOM_ORDER = 1,
};

using benchmem::ResidentBytes;

// USERS distinct identifiers: 1..USERS, or drawn at random from
// 0..LARGEST_RANDOM_ID (fixed seed), in the order they are stored.
const std::vector<int>& Identifiers(int kind)
{
    static const std::vector<int> sequential = []
    {
        std::vector<int> ids(USERS);
        for (int i = 0; i < USERS; ++i)
            ids[i] = i + 1;
        return ids;
    }();
    static const std::vector<int> random = []
    {
        std::mt19937 generator(20261227);
        std::uniform_int_distribution<int> draw(0, LARGEST_RANDOM_ID);
        std::vector<int> ids;
        while (ids.size() < static_cast<std::size_t>(USERS))
        {
            while (ids.size() < static_cast<std::size_t>(USERS))
                ids.push_back(draw(generator));
            std::sort(ids.begin(), ids.end());
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        }
        std::shuffle(ids.begin(), ids.end(), generator);
        return ids;
    }();
    return kind == SEQUENTIAL ? sequential : random;
}

Mivo::CInfoUser SampleUser(int id)
{
    Mivo::CInfoUser user(id);
    std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "Last%d", id);
    std::snprintf(user.Login, sizeof user.Login, "user%d", id);
    return user;
}

void Fill(korrin::CUsersStorage& store, const std::vector<int>& ids)
{
    Mivo::CInfoUser user = SampleUser(1);
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        user.UserId = ids[i];
        if (!store.Put(ids[i], static_cast<int>(i), user))
            std::abort();
    }
}

void BM_PutUsers(benchmark::State& state)
{
    const std::vector<int>& ids = Identifiers(static_cast<int>(state.range(0)));
    double resident = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto store = std::make_unique<korrin::CUsersStorage>();
        const long before = ResidentBytes();
        state.ResumeTiming();
        Fill(*store, ids);
        state.PauseTiming();
        resident = static_cast<double>(ResidentBytes() - before);
        benchmark::DoNotOptimize(store->GetSlotCount());
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * USERS);
    state.counters["ns_per_put"] = benchmark::Counter(static_cast<double>(state.iterations()) * USERS,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["resident_MiB"] = resident / (1024.0 * 1024.0);
    // Beside it the bytes of one such user as it travels (its row alert).
    CAlert row;
    CToAlertDomainVisitor writer(&row);
    SampleUser(1).Accept(&writer);
    const double wire = static_cast<double>(row.get_size());
    state.counters["bytes_per_user"] = resident / USERS;
    state.counters["wire_bytes_per_user"] = wire;
    state.counters["per_wire"] = resident / USERS / wire;
}

void BM_GetByIndex(benchmark::State& state)
{
    const std::vector<int>& stored = Identifiers(static_cast<int>(state.range(0)));
    std::vector<int> order = stored;
    if (state.range(1) == ID_ORDER)
        std::sort(order.begin(), order.end());
    else
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
    const long before = ResidentBytes();
    korrin::CUsersStorage store;
    Fill(store, stored);
    const double resident = static_cast<double>(ResidentBytes() - before);
    long found = 0;
    for (auto _ : state)
    {
        for (const int id : order)
        {
            const Mivo::CInfoUser* user = store.GetByIndex(id);
            benchmark::DoNotOptimize(user);
            found += user != nullptr ? 1 : 0;
        }
    }
    if (found != static_cast<long>(state.iterations()) * USERS)
        state.SkipWithError("a stored user was not found");
    state.SetItemsProcessed(state.iterations() * USERS);
    state.counters["ns_per_get"] = benchmark::Counter(static_cast<double>(state.iterations()) * USERS,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["resident_MiB"] = resident / (1024.0 * 1024.0);
}
} // namespace

// One fill of 1,000,000 users is the measured unit: a few iterations suffice.
BENCHMARK(BM_PutUsers)
    ->ArgName("random_ids")
    ->Arg(SEQUENTIAL)
    ->Arg(RANDOM)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetByIndex)
    ->ArgNames({"random_ids", "random_order"})
    ->Args({SEQUENTIAL, ID_ORDER})
    ->Args({SEQUENTIAL, RANDOM_ORDER})
    ->Args({RANDOM, ID_ORDER})
    ->Args({RANDOM, RANDOM_ORDER})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
