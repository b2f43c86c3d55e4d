// Costs of the dealer-library command payload, each beside the bare work it
// should stay close to: a reply of one 10 MiB text written and read back
// against one copy of 10 MiB into a fresh buffer (target: within 10 times),
// and a reply of 100,000 twelve-character codes written and read back
// against splitting the same codes out of a newline-separated buffer
// (target: within 3 times).
#include "Records.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr std::size_t kBigText = 10u << 20;
constexpr int kCodes = 100000;

std::vector<STL_string> Codes()
{
    std::vector<STL_string> codes;
    codes.reserve(kCodes);
    char code[16];
    for (int i = 0; i < kCodes; ++i)
    {
        std::snprintf(code, sizeof code, "SEC%09d", i);
        codes.emplace_back(code);
    }
    return codes;
}

// The reply written into a fresh payload and read back into a fresh record.
template <class R>
void WriteAndRead(benchmark::State& state, R& reply)
{
    for (auto _ : state)
    {
        std::vector<unsigned char> payload;
        CDealerAPIPayload::StoreDataForMDealerAPI(reply, payload);
        R back{};
        CDealerAPIPayload::LoadDataForMDeallibAPI(back, payload);
        benchmark::DoNotOptimize(&back);
        benchmark::ClobberMemory();
    }
}

void BM_PayloadTwoStrings10MiB(benchmark::State& state)
{
    TDL_TwoStrings reply{"F1", std::string(kBigText, 'x')};
    WriteAndRead(state, reply);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(kBigText));
}
BENCHMARK(BM_PayloadTwoStrings10MiB)->Unit(benchmark::kMillisecond);

void BM_Memcpy10MiB(benchmark::State& state)
{
    const std::string source(kBigText, 'x');
    for (auto _ : state)
    {
        std::unique_ptr<char[]> copy(new char[kBigText]);
        std::memcpy(copy.get(), source.data(), kBigText);
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(kBigText));
}
BENCHMARK(BM_Memcpy10MiB)->Unit(benchmark::kMillisecond);

void BM_PayloadStringAndArray100k(benchmark::State& state)
{
    TDL_StringAndArray reply{"F1", Codes()};
    WriteAndRead(state, reply);
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_PayloadStringAndArray100k)->Unit(benchmark::kMillisecond);

void BM_SplitLines100k(benchmark::State& state)
{
    std::string joined;
    for (const STL_string& code : Codes())
    {
        joined += code;
        joined += '\n';
    }
    for (auto _ : state)
    {
        std::vector<std::string> codes;
        const char* at = joined.data();
        const char* end = at + joined.size();
        while (at < end)
        {
            const char* line = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            if (line == nullptr)
            {
                line = end;
            }
            codes.emplace_back(at, line);
            at = line + 1;
        }
        benchmark::DoNotOptimize(codes.data());
    }
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_SplitLines100k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
