// The settings editor's client and template index at the size of a large
// library: 50,000 clients, each with its general settings, a base margin
// record and two limit-kind records, and 1,000 templates of 50 clients each,
// in indexes of 300,000 buckets. Lookups by code and the rebuilds of the
// client grid in its general and margin modes; peak memory beside the times
// (an empty bucket costs one pointer).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ProcMemory.h"
#include "model/ClientIndex.h"

namespace
{

using namespace scrivel;

constexpr int kClients = 50000;
constexpr int kTemplates = 1000;
constexpr std::uint32_t kBuckets = 300000;

// Starting at 100000 keeps every number at six digits for the indexes used here, CL100000 to
// CL149999, so the codes have one length and sort as text in numeric order.
std::string ClientCode(int i)
{
    return "CL" + std::to_string(100000 + i);
}

// Fills the indexes once for all the benchmarks. The two commission-scale indexes and
// templateKinds stay empty, yet Sources() passes them on like the filled ones.
struct Library
{
    Library()
    {
        for (int i = 0; i < kClients; ++i)
        {
            const std::string code = ClientCode(i);
            clientGeneral.Add(NewGeneralClient(code, false));
            AddRecord(clientMargins, NewClientMargin(code, 0));
            // Both records go into the one entry kept under (code, 1), the same key
            // BM_LookupByCode asks for; changing it here alone would make that lookup miss.
            TMarginLimitKindEntry* kinds = clientKinds.FindOrAdd(code, 1);
            kinds->rows.Add(NewClientMargin(code, 1));
            kinds->rows.Add(NewClientMargin(code, 2));
        }
        for (int t = 0; t < kTemplates; ++t)
        {
            const std::string code = "T" + std::to_string(t);
            TDEClient* templ = NewGeneralClient(code, false);
            TDEClientMargin* margin = AddRecord(templateMargins, NewClientMargin(code, 0));
            for (int c = 0; c < 50; ++c)
            {
                // t * 50 + c runs through 0 to 49999 once, and 7 shares no factor with 50000, so
                // each client lands in exactly one template, with neighbours scattered: t=0 takes
                // 0, 7, 14 and so on, while client 1 comes from t=142, c=43 (7143 * 7 = 50001).
                // Another client count or multiplier must keep this property.
                const std::string client = ClientCode((t * 50 + c) * 7 % kClients);
                templ->Clients->Add(client);
                margin->MutableClients().Add(client);
            }
            templateGeneral.Add(templ);
        }
    }
    // The result holds only pointers into this object, so it must not outlive the Library.
    TCompositeSources Sources()
    {
        TCompositeSources sources;
        sources.clientGeneral = &clientGeneral;
        sources.clientScale = &clientScale;
        sources.clientMarginIndex = &clientKinds;
        sources.clientMargins = &clientMargins;
        sources.templateGeneral = &templateGeneral;
        sources.templateScale = &templateScale;
        sources.templateMarginIndex = &templateKinds;
        sources.templateMargins = &templateMargins;
        return sources;
    }

    TFastDEClientGeneral clientGeneral{kBuckets};
    TFastDEClientComisScale clientScale{kBuckets};
    TFastDEClientMarginLimitKind clientKinds{kBuckets};
    TOwnedList<TDEClientMargin> clientMargins;
    TFastDEClientGeneral templateGeneral{kBuckets};
    TFastDEClientComisScale templateScale{kBuckets};
    TFastDEClientMarginLimitKind templateKinds{kBuckets};
    TOwnedList<TDEClientMargin> templateMargins;
};

Library& TheLibrary()
{
    // Built on the first call and never deleted. Callers fetch it before their timed loop, so the
    // filling is not measured.
    static Library* library = new Library();
    return *library;
}

void ReportMemory(benchmark::State& state)
{
    // VmHWM is the high-water mark of the whole process and is not reset here: it includes the
    // library, and a later benchmark reports at least the peak of the earlier ones.
    state.counters["peak_MiB"] = benchmem::StatusBytes("/proc/self/status", "VmHWM") / (1024.0 * 1024.0);
}

void BM_LookupByCode(benchmark::State& state)
{
    Library& library = TheLibrary();
    std::vector<std::string> codes;
    // Every seventh client gives 7143 codes, made ahead of the loop so that building strings is
    // not timed.
    for (int i = 0; i < kClients; i += 7)
    {
        codes.push_back(ClientCode(i));
    }
    for (auto _ : state)
    {
        for (const std::string& code : codes)
        {
            benchmark::DoNotOptimize(library.clientGeneral.FindByCode(code));
            benchmark::DoNotOptimize(library.clientKinds.Find(code, 1));
        }
    }
    // Two lookups per code, hence 14286 items an iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(codes.size()) * 2);
    ReportMemory(state);
}

// The margins flag sets exactly one of the two modes. The composite is constructed outside the
// loop, so setting up its buckets is not timed.
void BuildComposite(benchmark::State& state, bool margins, int limitKind)
{
    Library& library = TheLibrary();
    TFastDEClientComposite composite(kBuckets);
    TCompositeMode mode;
    mode.generalMode = !margins;
    mode.marginMode = margins;
    mode.limitKind = limitKind;
    for (auto _ : state)
    {
        BuildClientComposite(composite, library.Sources(), mode);
        benchmark::DoNotOptimize(composite.GetCount());
    }
    // Read after the loop, this is the row count left by the last build.
    state.counters["rows"] = composite.GetCount();
    ReportMemory(state);
}

void BM_BuildClientCompositeGeneral(benchmark::State& state)
{
    BuildComposite(state, false, 0);
}

void BM_BuildClientCompositeMargin(benchmark::State& state)
{
    BuildComposite(state, true, 0);
}

void BM_BuildClientCompositeLimitKind(benchmark::State& state)
{
    BuildComposite(state, true, 2);
}

} // namespace

BENCHMARK(BM_LookupByCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildClientCompositeGeneral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildClientCompositeMargin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildClientCompositeLimitKind)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
