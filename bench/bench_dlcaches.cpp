// The settings caches over a generated library of 50,000 client sections
// (half of the clients without a section of their own) and 1,000 client,
// margin and restriction templates. Measured: the first lookup of every
// client through the security, margin, commission scale, client commission
// and restriction caches at 10,000 and 50,000 clients (target: 50,000
// within 6 times the 10,000 time), the same through the client commission
// cache alone, a repeated lookup against a plain map lookup of the same key
// (target: within 3 times), and the heap held after 100,000 distinct
// unknown client codes were asked for.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HubServices.h"
#include "TCommScaleParser.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheClientComm.h"
#include "TIniSettingCacheMargin.h"

namespace
{
constexpr int TEMPLATES = 1000;

// The number is padded to six digits, so 1 gives C000001 and codes up to 999,999 all take seven
// characters. Any int fits the 16 bytes.
std::string clientCode(int i)
{
    char code[16];
    std::snprintf(code, sizeof code, "C%06d", i);
    return code;
}

// Builds the library text for clients 0 to clients - 1: three sections for each template, then
// four for each odd client.
std::string library(int clients)
{
    std::string text = "[General]\nUseCorrelation=1\n[CommissionScale]\n0=0.1\n";
    char line[1024];
    for (int t = 0; t < TEMPLATES; ++t)
    {
        std::string list;
        // The stride of twice TEMPLATES puts a client in at most one template number. T1 lists
        // C000001, C002001, C004001 and so on, while clients 1000 to 1999 of each 2,000 are in no
        // list, so the even ones among them appear nowhere in the text.
        for (int c = t; c < clients; c += TEMPLATES * 2)
        {
            list += (list.empty() ? "" : ",") + clientCode(c);
        }
        // snprintf cuts off what does not fit in line. At 50,000 clients a list holds 25 codes,
        // 199 characters with the commas, and is printed three times, which still fits in 1,024
        // bytes; more clients or longer codes need a larger buffer.
        std::snprintf(line, sizeof line,
                      "[clT%d_Client_Template]\nTemplateDescription=t\nClients=%s\nCommissionType=3\n"
                      "[clT%d_Margin_Template]\nClients=%s\nSHORTMONEYTOBUYLONG=1\n"
                      "[clT%d_Restriction_Template]\nClients=%s\nSecurityRestricted_S%d=CLS\n",
                      t, list.c_str(), t, list.c_str(), t, list.c_str(), t);
        text += line;
    }
    // Odd clients only: even ones have no section of their own and are found through a template or
    // not at all.
    for (int c = 1; c < clients; c += 2)
    {
        const std::string code = clientCode(c);
        std::snprintf(line, sizeof line,
                      "[cl%s]\nX_SECURITY=S1,S2\nPriceLimit_TQBR=5\nCommissionType=4\nTQBR_TRADE_MAX=0.1,50\n"
                      "REPOBROKER_7=0.02\n[cl%s_Margin]\nClassToLimitKind_1=TQBR\n"
                      "[cl%s_Margin_LimitKind_1]\nSHORTMONEYTOBUYLONG=0\n[CL%s_COMMISSIONSCALE]\n0=0.2\n",
                      code.c_str(), code.c_str(), code.c_str(), code.c_str());
        text += line;
    }
    return text;
}

// Answers the caches' questions with fixed values, so that the lookups can be timed without a
// storage hub.
class Hub : public DL::IHubServices
{
public:
    const char* GetMainSubstituteCurrency(const char*) const override { return nullptr; }
    const std::string& GetMainCurrency() const override { return m_currency; }
    bool IsUseClientSettingsProfiles() const override { return false; }
    int32_t CreditLag(const char*) const override { return 1; }

private:
    // Kept as a member because GetMainCurrency hands out a reference to it.
    std::string m_currency = "SUR";
};

// One library with the five caches built over it. Each instance starts with caches that have
// answered no lookup.
struct Caches
{
    explicit Caches(int clients) : reader(std::make_unique<TIniParser>())
    {
        reader->InitFromText(library(clients), ';');
        security = std::make_unique<DL::TCacheOfSecurityRestrictions>(*reader, &hub);
        margin = std::make_unique<DL::TCacheOfClientMarginRestrictions>(*reader, nullptr, &hub);
        scales = std::make_unique<DL::TCacheOfCommScales>(reader.get(), &hub);
        commissions = std::make_unique<DL::TCacheOfClientSettings>(reader.get(), &hub);
        restrictions = std::make_unique<DL::TCacheOfRestrictions>(reader.get());
    }

    // Sends one request through all five caches; building the request is part of the cost.
    void lookUp(const std::string& client)
    {
        const DL::TIniCacheItemID request(client.c_str(), -1.0);
        benchmark::DoNotOptimize(security->FindOrParse(request));
        benchmark::DoNotOptimize(margin->GetIniSetting(request));
        benchmark::DoNotOptimize(scales->GetIniSetting(request));
        benchmark::DoNotOptimize(commissions->GetIniSetting(request));
        benchmark::DoNotOptimize(restrictions->GetSettings(request));
    }

    // The caches are given pointers or references to hub and reader. Members are destroyed in
    // reverse order, so these two must stay declared before the caches to outlive them.
    Hub hub;
    std::unique_ptr<TIniParser> reader;
    std::unique_ptr<DL::TCacheOfSecurityRestrictions> security;
    std::unique_ptr<DL::TCacheOfClientMarginRestrictions> margin;
    std::unique_ptr<DL::TCacheOfCommScales> scales;
    std::unique_ptr<DL::TCacheOfClientSettings> commissions;
    std::unique_ptr<DL::TCacheOfRestrictions> restrictions;
};

void FirstLookups(benchmark::State& state)
{
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        Caches caches(clients);
        state.ResumeTiming();
        for (int c = 0; c < clients; ++c)
        {
            caches.lookUp(clientCode(c));
        }
    }
    state.SetItemsProcessed(state.iterations() * clients);
}
// A second pass over the same caches would no longer be a first lookup, so every iteration needs a
// new library; one iteration keeps that untimed work down. Five times the clients at an equal cost
// each would take 5 times as long, which leaves the target of 6 a little room.
BENCHMARK(FirstLookups)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void FirstCommissionLookups(benchmark::State& state)
{
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        Caches caches(clients);
        state.ResumeTiming();
        for (int c = 0; c < clients; ++c)
        {
            benchmark::DoNotOptimize(
                caches.commissions->GetIniSetting(DL::TIniCacheItemID(clientCode(c).c_str(), -1.0)));
        }
    }
    state.SetItemsProcessed(state.iterations() * clients);
}
BENCHMARK(FirstCommissionLookups)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void RepeatedCommissionLookup(benchmark::State& state)
{
    Caches caches(10000);
    const std::string client = clientCode(1);
    const DL::TIniCacheItemID request(client.c_str(), -1.0);
    // Asked once before the loop, so that the timed calls are all repeats. Client 1 has its own
    // section and is also listed in template T1.
    caches.commissions->GetIniSetting(request);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(caches.commissions->GetIniSetting(request));
    }
}
BENCHMARK(RepeatedCommissionLookup);

// The whole set of caches is asked first, but only the security cache is timed.
void RepeatedLookup(benchmark::State& state)
{
    Caches caches(10000);
    const std::string client = clientCode(1);
    caches.lookUp(client);
    const DL::TIniCacheItemID request(client.c_str(), -1.0);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(caches.security->FindOrParse(request));
    }
}
BENCHMARK(RepeatedLookup);

void PlainMapLookup(benchmark::State& state)
{
    std::map<std::string, int> map;
    for (int c = 0; c < 10000; ++c)
    {
        map.emplace(clientCode(c), c);
    }
    const std::string client = clientCode(1);
    for (auto _ : state)
    {
        // The key is taken from a request built in the loop, so its construction counts in the
        // time.
        benchmark::DoNotOptimize(map.find(DL::TIniCacheItemID(client.c_str(), -1.0).ClientCode()));
    }
}
BENCHMARK(PlainMapLookup);

void UnknownClients(benchmark::State& state)
{
    for (auto _ : state)
    {
        Caches caches(10000);
        // Read after the caches are built, so that the library and the reader are left out of the
        // difference.
        const size_t before = mallinfo2().uordblks;
        for (int c = 0; c < 100000; ++c)
        {
            // Generated codes start with C, so none of U0 to U99999 is in the library. Keeping 100
            // bytes for each would show as about 10,000,000 in the counter.
            caches.lookUp("U" + std::to_string(c));
        }
        state.counters["heap_bytes_after_100k_unknown"] = static_cast<double>(mallinfo2().uordblks - before);
    }
}
BENCHMARK(UnknownClients)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
