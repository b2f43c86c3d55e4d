// Costs of the dealer-library command payload, each beside the bare work it
// should stay close to: a reply of one 10 MiB text written and read back
// against one copy of 10 MiB into a fresh buffer (target: within 10 times),
// and a reply of 100,000 twelve-character codes written and read back
// against splitting the same codes out of a newline-separated buffer
// (target: within 3 times); and a list of 10,000 classes of 100 codes each
// written and read back separately, against one copy of its payload, and
// read as the first command after the server sat idle (the allocator has
// given its pages back by then, and the read faults them in anew).
#include "PayloadFixtures.h"
#include "Records.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <dlfcn.h>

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

// A nested list: 10,000 classes of 100 twelve-character codes each, written
// into a fresh payload and read back into a fresh record separately, beside
// memcpy of the payload's bytes into a fresh buffer and into one faulted in
// before (BM_MemcpyClassesWarm; target: each within 3 times that), and the
// same record filled by its containers alone, with no payload read.
const TDL_SetLimitAllowedSecurityByClassesToGlobal& Classes()
{
    static const TDL_SetLimitAllowedSecurityByClassesToGlobal record = []
    {
        TDL_SetLimitAllowedSecurityByClassesToGlobal r{};
        payload_bench::FillClasses(r, r.lsSettings);
        return r;
    }();
    return record;
}

const std::vector<unsigned char>& ClassesPayload()
{
    static const std::vector<unsigned char> payload = []
    {
        std::vector<unsigned char> out;
        DLRecords::WritePayload(Classes(), out);
        return out;
    }();
    return payload;
}

void BM_PayloadClassesEncode(benchmark::State& state)
{
    const auto& record = Classes();
    for (auto _ : state)
    {
        std::vector<unsigned char> payload;
        DLRecords::WritePayload(record, payload);
        benchmark::DoNotOptimize(payload.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(ClassesPayload().size()));
}
BENCHMARK(BM_PayloadClassesEncode)->Unit(benchmark::kMillisecond);

// Reads the classes into a fresh record, again and again; beforeRead runs
// outside the timing before each read.
template <class BeforeRead>
void DecodeClassesFresh(benchmark::State& state, BeforeRead beforeRead)
{
    const auto& payload = ClassesPayload();
    for (auto _ : state)
    {
        beforeRead();
        TDL_SetLimitAllowedSecurityByClassesToGlobal back{};
        CDealerAPIPayload::LoadDataForMDeallibAPI(back, const_cast<std::vector<unsigned char>&>(payload));
        benchmark::DoNotOptimize(&back);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(payload.size()));
}

void BM_PayloadClassesDecode(benchmark::State& state)
{
    DecodeClassesFresh(state, [] {});
}
BENCHMARK(BM_PayloadClassesDecode)->Unit(benchmark::kMillisecond);

// The same read as the first command after a server sat idle: the
// allocator has given every freed page back to the system by then (its
// decay times), so the record's blocks are faulted in anew. Run only
// under jemalloc, which is asked to give them back before each read.
void BM_PayloadClassesDecodeAfterIdle(benchmark::State& state)
{
    using Mallctl = int (*)(const char*, void*, std::size_t*, void*, std::size_t);
    const auto mallctl = reinterpret_cast<Mallctl>(::dlsym(RTLD_DEFAULT, "mallctl"));
    if (mallctl == nullptr)
    {
        state.SkipWithError("the program allocates without jemalloc");
        return;
    }
    DecodeClassesFresh(state,
                       [&]
                       {
                           state.PauseTiming();
                           mallctl("thread.tcache.flush", nullptr, nullptr, nullptr, 0);
                           // 4096: all arenas at once (MALLCTL_ARENAS_ALL).
                           mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
                           state.ResumeTiming();
                       });
}
BENCHMARK(BM_PayloadClassesDecodeAfterIdle)->Unit(benchmark::kMillisecond);

// The floor of a fresh record: the same classes and codes, already split,
// put into a fresh record of the same shape by its containers alone, and
// the record dropped, as BM_PayloadClassesDecode drops the one it reads.
void BM_ContainersClassesFresh(benchmark::State& state)
{
    const auto& record = Classes();
    for (auto _ : state)
    {
        TDL_SetLimitAllowedSecurityByClassesToGlobal back{};
        back.firmCode = record.firmCode;
        back.lsSettings.reserve(record.lsSettings.size());
        for (const auto& entry : record.lsSettings)
        {
            auto& copy = back.lsSettings.emplace_back();
            copy.strCode = std::string_view(entry.strCode);
            copy.lsStrings.reserve(entry.lsStrings.size(), entry.lsStrings.TextBytes());
            for (std::string_view code : entry.lsStrings)
            {
                copy.lsStrings.emplace_back(std::string_view(code));
            }
        }
        benchmark::DoNotOptimize(&back);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(ClassesPayload().size()));
}
BENCHMARK(BM_ContainersClassesFresh)->Unit(benchmark::kMillisecond);

void BM_MemcpyClasses(benchmark::State& state)
{
    const auto& payload = ClassesPayload();
    for (auto _ : state)
    {
        std::unique_ptr<unsigned char[]> copy(new unsigned char[payload.size()]);
        std::memcpy(copy.get(), payload.data(), payload.size());
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(payload.size()));
}
BENCHMARK(BM_MemcpyClasses)->Unit(benchmark::kMillisecond);

// The same work as a session does it: the payload and the record of the
// command before kept and filled again, against memcpy into a buffer kept
// the same way (target: each within 3 times).
void BM_PayloadClassesEncodeReused(benchmark::State& state)
{
    const auto& record = Classes();
    std::vector<unsigned char> payload;
    for (auto _ : state)
    {
        DLRecords::WritePayload(record, payload);
        benchmark::DoNotOptimize(payload.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(ClassesPayload().size()));
}
BENCHMARK(BM_PayloadClassesEncodeReused)->Unit(benchmark::kMillisecond);

void BM_PayloadClassesDecodeReused(benchmark::State& state)
{
    auto& payload = const_cast<std::vector<unsigned char>&>(ClassesPayload());
    TDL_SetLimitAllowedSecurityByClassesToGlobal back{};
    for (auto _ : state)
    {
        CDealerAPIPayload::LoadDataForMDeallibAPI(back, payload);
        benchmark::DoNotOptimize(&back);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(payload.size()));
}
BENCHMARK(BM_PayloadClassesDecodeReused)->Unit(benchmark::kMillisecond);

void BM_MemcpyClassesWarm(benchmark::State& state)
{
    const auto& payload = ClassesPayload();
    std::vector<unsigned char> copy(payload.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), payload.data(), payload.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(payload.size()));
}
BENCHMARK(BM_MemcpyClassesWarm)->Unit(benchmark::kMillisecond);

// One flat list of 1,000,000 twelve-character codes, the same ways: into a
// fresh payload or record (argument 0) and into those of the command before
// (1), beside memcpy into a fresh buffer (0) and into one faulted in (1);
// target: each within 3 times the latter.
using payload_bench::ManyCodes;

const std::vector<unsigned char>& ManyCodesPayload()
{
    static const std::vector<unsigned char> payload = []
    {
        std::vector<unsigned char> out;
        DLRecords::WritePayload(ManyCodes(), out);
        return out;
    }();
    return payload;
}

// Argument 1: the payload or record of the command before is reused.
void BM_PayloadCodes1MEncode(benchmark::State& state)
{
    const auto& record = ManyCodes();
    std::vector<unsigned char> kept;
    for (auto _ : state)
    {
        std::vector<unsigned char> fresh;
        std::vector<unsigned char>& payload = state.range(0) != 0 ? kept : fresh;
        DLRecords::WritePayload(record, payload);
        benchmark::DoNotOptimize(payload.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(ManyCodesPayload().size()));
}
BENCHMARK(BM_PayloadCodes1MEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PayloadCodes1MDecode(benchmark::State& state)
{
    auto& payload = const_cast<std::vector<unsigned char>&>(ManyCodesPayload());
    TDL_StringAndArray kept{};
    for (auto _ : state)
    {
        TDL_StringAndArray fresh{};
        TDL_StringAndArray& back = state.range(0) != 0 ? kept : fresh;
        CDealerAPIPayload::LoadDataForMDeallibAPI(back, payload);
        benchmark::DoNotOptimize(&back);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(payload.size()));
}
BENCHMARK(BM_PayloadCodes1MDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Argument 1: into a buffer kept from the pass before; 0: into a new one.
void BM_MemcpyCodes1M(benchmark::State& state)
{
    const auto& payload = ManyCodesPayload();
    std::vector<unsigned char> kept(payload.size());
    for (auto _ : state)
    {
        std::unique_ptr<unsigned char[]> fresh;
        unsigned char* target = kept.data();
        if (state.range(0) == 0)
        {
            fresh.reset(new unsigned char[payload.size()]);
            target = fresh.get();
        }
        std::memcpy(target, payload.data(), payload.size());
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(payload.size()));
}
BENCHMARK(BM_MemcpyCodes1M)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
