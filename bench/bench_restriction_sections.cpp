// A library of one restriction section loaded by the storage hub, and the
// first engine question on it, at 10,000, 20,000, 40,000 and 80,000 lines:
// each of the four settings whose keys combine several codes (prohibited
// counterparties by settlement currency, the longest REPO term with a
// counterparty, the largest value by settlement currency, the latest settle
// date by asset type), firm-wide and inside a restriction template, beside
// client sections of the same bytes loaded and asked alike. Each should
// take at most three times its client sections and at most 2.2 times its
// half. Run it on the release build.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "StorageHub.h"

namespace
{
enum EKind
{
    kProhibited,
    kRepoTerm,
    kMaxValue,
    kSettleDate
};

// The section (firm-wide) or template parameter, and line i of it.
const char* SettingName(EKind kind)
{
    switch (kind)
    {
    case kProhibited:
        return "ProhibitedCPAndSettlementCurrency";
    case kRepoTerm:
        return "RestrictREPOWithCPBasedOnTerm";
    case kMaxValue:
        return "RestrictMaxValueForSettlementCurrency";
    case kSettleDate:
        break;
    }
    return "MaxSettleDateByAssetType";
}

std::string Line(EKind kind, int i)
{
    const std::string n = std::to_string(i);
    switch (kind)
    {
    case kProhibited:
        return "CP_CP" + n + "_SettlementCurrency_USD_ClassList_TQBR=SBER\n";
    case kRepoTerm:
        return "CP_CP" + n + "_SettlementCurrency_SUR_FaceValueCurrency_SUR_ClassList_EQRP=30\n";
    case kMaxValue:
        return "SettlementCurrency_C" + n + "_ClassList_TQBR_Side_B=1000\n";
    case kSettleDate:
        break;
    }
    return "ClassList_C" + n + "_AssetType_SPOT=20250101\n";
}

// The lines firm-wide, or in the template of client C1.
std::string RestrictionLibrary(EKind kind, bool inTemplate, int lines)
{
    std::string t = inTemplate ? std::string("[clT_Restriction_Template]\nClients=C1\n")
                               : "[" + std::string(SettingName(kind)) + "]\n";
    const std::string prefix = inTemplate ? std::string(SettingName(kind)) + "_" : std::string();
    for (int i = 0; i < lines; ++i)
        t += prefix + Line(kind, i);
    return t;
}

// Client sections of at least the bytes given.
std::string ClientLibrary(size_t bytes)
{
    std::string t;
    for (int i = 0; t.size() < bytes; ++i)
        t += "[clC" + std::to_string(i) + "]\nCommissionType=1\nBroker=0." + std::to_string(i % 997) + "\n";
    return t;
}

// The first question a deal asks of the setting, for client C1.
bool Ask(const DL::TStorageHub& hub, EKind kind)
{
    const DL::TClientSettingsData context(std::nullopt, 0, "C1", 0);
    switch (kind)
    {
    case kProhibited:
        return hub.CheckProhibitedCPAndSettlementCurrencySettings(context, "TQBR", "SBER", "USD", "CP7", 0);
    case kRepoTerm:
    {
        short max = 0;
        return hub.CheckRestrictREPOWithCPBasedOnTermSettings(context, "EQRP", "SUR", 31, "SUR", "CP7", 0, &max);
    }
    case kMaxValue:
    {
        double max = 0;
        return hub.CheckRestrictMaxValueForSettlementCurrencySettings(context, "TQBR", 2000, 'B', "C7", 0, &max);
    }
    case kSettleDate:
        break;
    }
    int date = 20260101;
    MDL_AssetType asset = MDL_ASSET_SPOT;
    DL::ESide side = DL::esBoth;
    return hub.CheckRestrictMaxSettleDateByAssetTypeSettings(context, "C7", date, asset, side);
}

void LoadAndAsk(benchmark::State& state, const std::string& text, EKind kind, bool restricted)
{
    for (auto _ : state)
    {
        DL::TStorageHub hub{text};
        if (Ask(hub, kind) != restricted)
            state.SkipWithError("the question did not reach the setting");
    }
    state.counters["text_KB"] = static_cast<double>(text.size()) / 1e3;
}

void Restrictions(benchmark::State& state, EKind kind, bool inTemplate)
{
    const std::string text = RestrictionLibrary(kind, inTemplate, static_cast<int>(state.range(0)));
    LoadAndAsk(state, text, kind, true);
}

// Client sections of the bytes of the restriction library of the same
// arguments.
void Clients(benchmark::State& state, EKind kind, bool inTemplate)
{
    const std::string text =
        ClientLibrary(RestrictionLibrary(kind, inTemplate, static_cast<int>(state.range(0))).size());
    LoadAndAsk(state, text, kind, false);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (const int lines : {10000, 20000, 40000, 80000})
        b->Arg(lines);
    b->Unit(benchmark::kMillisecond);
}

#define RESTRICTION_LOAD(name, kind)                                                                                   \
    BENCHMARK_CAPTURE(Restrictions, name##_firm, kind, false)->Apply(Sizes);                                           \
    BENCHMARK_CAPTURE(Clients, name##_firm, kind, false)->Apply(Sizes);                                                \
    BENCHMARK_CAPTURE(Restrictions, name##_template, kind, true)->Apply(Sizes);                                        \
    BENCHMARK_CAPTURE(Clients, name##_template, kind, true)->Apply(Sizes);
RESTRICTION_LOAD(ProhibitedCP, kProhibited)
RESTRICTION_LOAD(RepoTerm, kRepoTerm)
RESTRICTION_LOAD(MaxValue, kMaxValue)
RESTRICTION_LOAD(SettleDate, kSettleDate)
#undef RESTRICTION_LOAD
} // namespace

BENCHMARK_MAIN();
