// The storage hub's restriction questions on libraries of 10,000 entries
// each: a security's time restriction, the soft REPO prohibition by first
// part side and term, and a deal against the allowed partners and settle
// codes, each against one std::set<std::string>::find over 10,000 codes.
// Each question should stay within 10 times that find.
#include <benchmark/benchmark.h>

#include <ctime>
#include <set>
#include <string>

#include "HubPartners.h"
#include "StorageHub.h"
#include "TIniSettingCache.h"

namespace
{
// Sizes both sides of the comparison: the set that is searched and each section of the library.
// The benchmarks ask for item kEntries / 2, so with 10000 the names are C5000, SEC5000 and P5000;
// an odd or smaller value still names an item that exists, down to 1.
constexpr int kEntries = 10000;

std::string Code(const char* prefix, int i)
{
    return prefix + std::to_string(i);
}

const std::set<std::string>& Codes()
{
    // Built once, on the first call, which BM_SetFind makes before its loop, so the inserts stay
    // out of the timing.
    static const std::set<std::string> codes = []
    {
        std::set<std::string> made;
        for (int i = 0; i < kEntries; ++i)
            made.insert(Code("SEC", i));
        return made;
    }();
    return codes;
}

std::string Library()
{
    // The same index ties the names of a line together: for 5000 the three sections get
    // C5000_TIME_09:00,18:00=SEC5000, then SEC5000,B,30=C5000, then C5000,SC1_TERM_30=P5000. A
    // question that mixes indexes finds no such entry.
    std::string t = "[RestrictSecurity]\n";
    for (int i = 0; i < kEntries; ++i)
        t += Code("C", i) + "_TIME_09:00,18:00=" + Code("SEC", i) + "\n";
    t += "[Soft_ProhibitREPOByFirstPartSideAndTerm]\n";
    for (int i = 0; i < kEntries; ++i)
        t += Code("SEC", i) + ",B,30=" + Code("C", i) + "\n";
    t += "[AllowedPartnersAndSettleCodes]\n";
    for (int i = 0; i < kEntries; ++i)
        t += Code("C", i) + ",SC1_TERM_30=" + Code("P", i) + "\n";
    return t;
}

DL::TStorageHub& Hub()
{
    // One hub serves the three hub benchmarks. The first call pays for reading the library, so
    // each of them takes the hub before its loop.
    static DL::TStorageHub hub{Library()};
    return hub;
}

void BM_SetFind(benchmark::State& state)
{
    const std::set<std::string>& codes = Codes();
    const std::string code = Code("SEC", kEntries / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(codes.find(code));
}

void BM_IsSecurityTimeTrdaccRestricted(benchmark::State& state)
{
    const DL::TStorageHub& hub = Hub();
    // Noon falls inside the 09:00 to 18:00 window of the library's entries; the other fields stay
    // zero.
    std::tm at{};
    at.tm_hour = 12;
    const std::string classCode = Code("C", kEntries / 2);
    const std::string secCode = Code("SEC", kEntries / 2);
    // The question must reach its entry, or the lookup is not measured.
    if (!hub.IsSecurityTimeTrdaccRestrictedForUnitTests(classCode.c_str(), secCode.c_str(), "ACC1", &at))
        state.SkipWithError("the security is not restricted");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            hub.IsSecurityTimeTrdaccRestrictedForUnitTests(classCode.c_str(), secCode.c_str(), "ACC1", &at));
}

void BM_IsSoftProhibitRepoByFirstPartSideAndTerm(benchmark::State& state)
{
    const DL::TStorageHub& hub = Hub();
    const DL::TClientSettingsData context(std::nullopt, 0, "C9", 0);
    const std::string classCode = Code("C", kEntries / 2);
    const std::string secCode = Code("SEC", kEntries / 2);
    bool prohibited = false;
    // The answer comes back through the first argument. The side B matches the entry, and 31 is
    // passed against its term of 30.
    hub.IsSoftProhibitRepoByFirstPartSideAndTerm(&prohibited, context, classCode.c_str(), secCode.c_str(), 'B', 31, 0,
                                                 0, 0x80, 0);
    if (!prohibited)
        state.SkipWithError("the REPO is not prohibited");
    for (auto _ : state)
    {
        // Reset on each round, so an answer left by the round before cannot pass for this one.
        bool out = false;
        hub.IsSoftProhibitRepoByFirstPartSideAndTerm(&out, context, classCode.c_str(), secCode.c_str(), 'B', 31, 0, 0,
                                                     0x80, 0);
        benchmark::DoNotOptimize(out);
    }
}

void BM_PartnersDealCheck(benchmark::State& state)
{
    DL::TClientSecurityRestrictions* global = Hub().SecurityRestrictionsCache().GetGlobalSettings();
    const std::string classCode = Code("C", kEntries / 2);
    const std::string partner = Code("P", kEntries / 2);
    auto listed = global->m_allowedPartnersAndSettleCodes.m_byClass.find(classCode);
    // The end test comes first, since the second operand dereferences the iterator.
    if (listed == global->m_allowedPartnersAndSettleCodes.m_byClass.end() ||
        !DL::PartnersAndSettleCodes_CheckRestriction("SC1", 'B', 7, partner.c_str(), false, false, &listed->second))
        state.SkipWithError("the deal is not listed");
    for (auto _ : state)
    {
        // The class lookup is repeated inside the loop to be part of the measured cost. A skip
        // above leaves the loop with no rounds, so a missing class is not dereferenced here.
        auto found = global->m_allowedPartnersAndSettleCodes.m_byClass.find(classCode);
        benchmark::DoNotOptimize(
            DL::PartnersAndSettleCodes_CheckRestriction("SC1", 'B', 7, partner.c_str(), false, false, &found->second));
    }
}
} // namespace

// The baseline: the times of the three below are to be divided by this one.
BENCHMARK(BM_SetFind);
BENCHMARK(BM_IsSecurityTimeTrdaccRestricted);
BENCHMARK(BM_IsSoftProhibitRepoByFirstPartSideAndTerm);
BENCHMARK(BM_PartnersDealCheck);
BENCHMARK_MAIN();
