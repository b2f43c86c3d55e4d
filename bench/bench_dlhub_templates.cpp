// Template membership of the storage hub as the library grows: adding a
// client to one client, margin or restriction template of a library that
// holds 50 and 5,000 templates of that kind, each with a few clients (5,000
// should stay within 3 times 50). The client is taken out again outside the
// timing, so every round adds the same client to the same template.
#include <benchmark/benchmark.h>

#include <string>

#include "StorageHub.h"

namespace
{
enum Kind : int64_t
{
    kClient = 0,
    kMargin = 1,
    kRestriction = 2,
};

const char* SuffixOf(int64_t kind)
{
    return kind == kClient ? "_Client_Template" : kind == kMargin ? "_Margin_Template" : "_Restriction_Template";
}

std::string LibraryOf(int64_t kind, int templates)
{
    std::string text = "[General]\nLimitKinds=0\n";
    for (int i = 0; i < templates; ++i)
    {
        const std::string number = std::to_string(100000 + i);
        text += "[clT" + number + SuffixOf(kind) + "]\nClients=A" + number + ",B" + number + ",C" + number + "\n";
    }
    return text;
}

int32_t Add(DL::TStorageHub& hub, int64_t kind, const char* name, const char* client)
{
    return kind == kClient   ? hub.AddItemToClientTemplateClients(name, client)
           : kind == kMargin ? hub.AddItemToMarginTemplateClients(name, client)
                             : hub.AddItemToRestrictionTemplateClients(name, client);
}

int32_t Remove(DL::TStorageHub& hub, int64_t kind, const char* name, const char* client)
{
    return kind == kClient   ? hub.RemoveItemFromClientTemplateClients(name, client)
           : kind == kMargin ? hub.RemoveItemFromMarginTemplateClients(name, client)
                             : hub.RemoveItemFromRestrictionTemplateClients(name, client);
}

void BM_AddClientToTemplate(benchmark::State& state)
{
    const int64_t kind = state.range(0);
    const int templates = static_cast<int>(state.range(1));
    DL::TStorageHub hub(LibraryOf(kind, templates));
    // A template in the middle of the kind's list.
    const std::string name = "T" + std::to_string(100000 + templates / 2);
    for (auto _ : state)
    {
        if (Add(hub, kind, name.c_str(), "NEW1") != MDL_OK)
        {
            state.SkipWithError("the add was refused");
            break;
        }
        state.PauseTiming();
        const int32_t removed = Remove(hub, kind, name.c_str(), "NEW1");
        state.ResumeTiming();
        if (removed != MDL_OK)
        {
            state.SkipWithError("the client could not be taken out again");
            break;
        }
    }
}
} // namespace

BENCHMARK(BM_AddClientToTemplate)
    ->ArgsProduct({{kClient, kMargin, kRestriction}, {50, 5000}})
    ->ArgNames({"kind", "templates"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
