// The order-limit settings of the storage hub as their lists grow: a Set
// of 100 and of 1,000 minimum-order entries (the overlap check must not
// grow with the square of the entries: 1,000 should stay within 15 times
// 100), and a Get over a section of 1,000 and of 10,000 lines (10,000
// within 12 times 1,000).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "StorageHub.h"

namespace
{
// Class codes of one entry each, distinct and sorted alike.
std::vector<std::string> Classes(int count)
{
    std::vector<std::string> codes;
    for (int i = 0; i < count; ++i)
        codes.push_back("C" + std::to_string(100000 + i));
    return codes;
}

std::string SectionOf(int lines)
{
    std::string text = "[MinOrderQuantity]\n";
    for (const std::string& code : Classes(lines))
        text += code + "=" + std::to_string(lines) + "\n";
    return text;
}

void BM_MinOrderSet(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> codes = Classes(count);
    std::vector<char*> pointers;
    for (std::string& code : codes)
        pointers.push_back(code.data());
    std::vector<MDL_MinOrderQty> entries(count);
    for (int i = 0; i < count; ++i)
        entries[i] = MDL_MinOrderQty{MDL_Array<char*>{1, &pointers[i]}, MDL_Array<char*>{0, nullptr}, i + 1};
    MDL_Array<MDL_MinOrderQty> list{static_cast<uint64_t>(count), entries.data()};
    DL::TStorageHub hub(std::string("[General]\nCheckClient=1\n"));
    for (auto _ : state)
    {
        if (hub.SetMinOrderQtyToGlobal(MDL_SCOPE_MAIN, &list) != MDL_OK)
        {
            state.SkipWithError("the Set was refused");
            break;
        }
    }
}

void BM_MinOrderGet(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    DL::TStorageHub hub(SectionOf(lines));
    const MDL_Array<char*> none{0, nullptr};
    for (auto _ : state)
    {
        MDL_Array<MDL_MinOrderQty>* out = nullptr;
        if (hub.GetMinOrderQtyFromGlobal(MDL_SCOPE_MAIN, &none, &none, &out) != MDL_OK ||
            out->count != static_cast<uint64_t>(lines))
        {
            state.SkipWithError("the Get did not hand out every line");
            break;
        }
        hub.FreeMemory(reinterpret_cast<void**>(&out));
    }
}
} // namespace

BENCHMARK(BM_MinOrderSet)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinOrderGet)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
