// The MD+ margin parameters of a portfolio of 1,000 options over 20 base
// assets plus 200 futures, against replaying alone the option pricing the
// calculation does (the relative-risk deltas of every option, once for the
// initial and once for the corrected margin). The portfolio reads a
// firm's storage loaded from a generated library text, through the
// storage's MD+ view. The whole calculation should stay within twice the
// pricing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "FirmManager.h"
#include "MDPlusFacade.h"
#include "MDPlusPortfolio.h"

namespace
{
using namespace DL;
using namespace DL::MDPLUS;

constexpr int BASES = 20;
constexpr int OPTIONS_PER_BASE = 50;
constexpr int FUTURES_PER_BASE = 10;

// The firm's library, generated: one set of instruments per base asset
// (the base and its options and futures), read by the real reader and hub
// into the firm's storage. Currency-risk netting is turned off, as it was
// for this portfolio before it read a real storage, so that the figures
// stay comparable.
std::string FirmLibrary()
{
    std::string text = "[General]\nBaseCurrency=SUR\nUseSetsForNonTemplateClients=1\nMDPlusCurrRiskNetting=0\n";
    for (int b = 0; b < BASES; ++b)
    {
        const std::string base = std::string("B") + std::to_string(b);
        text += "[SetOfInstruments_" + base + "]\nBaseIndicator=" + base + "\n";
        text += base + "=RelativeRiskRate<0.02>, DependencyTrend<1>\n";
        for (int f = 0; f < FUTURES_PER_BASE; ++f)
            text += base + "-F" + std::to_string(f) + "=RelativeRiskRate<0.02>, DependencyTrend<1>\n";
        for (int o = 0; o < OPTIONS_PER_BASE; ++o)
            text += base + "-O" + std::to_string(o) + "=RelativeRiskRate<0.05>, DependencyTrend<1>\n";
    }
    return text;
}

const TDiscountsEx GROUP_DISCOUNTS(0.15, 0.15, 1, 1e50, "SUR", false, false);

struct Book
{
    TInfoStorage storage{FirmLibrary(), true};
    TMDPlusFacade view{storage};
    std::unique_ptr<TPortfolio> portfolio;
    std::vector<TOptParams> options;

    Book()
    {
        portfolio = std::make_unique<TPortfolio>(view, "C1", 1, std::nullopt, "EQTV", 0, false);
        for (int b = 0; b < BASES; ++b)
        {
            const std::string base = std::string("B") + std::to_string(b);
            const double price = 50 + 10 * b;
            TAssetGroup group(base, "SUR", GROUP_DISCOUNTS);
            group.keyPart = base;
            TAsset security;
            security.type = atDepo;
            security.qty = 1000;
            security.price = price;
            security.isMarginal = true;
            security.optionSetFlag = true;
            security.relRiskRate = 0.02;
            security.discounts = GROUP_DISCOUNTS;
            portfolio->AddAsset(base, security, TAssetGroup(group), true, false);
            for (int f = 0; f < FUTURES_PER_BASE; ++f)
            {
                TAsset future = security;
                future.type = atFutures;
                future.qty = (f % 2 == 0 ? 1 : -1) * (f + 1);
                future.varMargin = 10 * f;
                portfolio->AddAsset(base + "-F" + std::to_string(f), future, TAssetGroup(group), true, false);
            }
            for (int o = 0; o < OPTIONS_PER_BASE; ++o)
            {
                TAsset option;
                option.type = atOption;
                option.qty = (o % 3 == 0 ? -1 : 1) * (o % 7 + 1);
                option.isMarginal = true;
                option.optionSetFlag = true;
                option.relRiskRate = 0.05;
                option.theorPrice = 3;
                option.discounts = GROUP_DISCOUNTS;
                TOptParams p;
                p.optionKey = base + "-O" + std::to_string(o);
                p.baseKey = base;
                p.contractType = o % 2 == 0 ? ctCall_P : ctPut_M;
                p.underlyingPrice = price;
                p.strike = price * (0.8 + 0.01 * (o % 40));
                p.timeToExpiry = 0.1 + 0.05 * (o % 10);
                p.riskFreeRate = 0.05;
                p.volatility = 0.25;
                p.volatilityUp = 0.1;
                p.volatilityDown = 0.1;
                p.optionLot = 10;
                option.optParams = p;
                const BaseAsset2OptCalcParams grid = PrepOptCalcParams(price, GROUP_DISCOUNTS);
                option.CalcOptRisks(&grid);
                options.push_back(p);
                portfolio->AddAsset(p.optionKey, option, TAssetGroup(group), true, false);
            }
        }
    }
};

Book& TheBook()
{
    static Book book;
    return book;
}

void BM_CalcMargParams(benchmark::State& state)
{
    Book& book = TheBook();
    for (auto _ : state)
    {
        TMargParams params;
        TInitMargNettoParamsEx netto;
        book.portfolio->CalcMargParams(params, 0, &netto);
        benchmark::DoNotOptimize(params.corrMarg);
    }
}
BENCHMARK(BM_CalcMargParams)->Unit(benchmark::kMillisecond);

// The pricing calls of one CalcMargParams, replayed alone.
void BM_OptionPricingReplay(benchmark::State& state)
{
    Book& book = TheBook();
    for (auto _ : state)
    {
        for (int pass = 0; pass < 2; ++pass)
        {
            for (const TOptParams& p : book.options)
            {
                const BaseAsset2OptCalcParams grid = PrepOptCalcParams(p.underlyingPrice, GROUP_DISCOUNTS);
                auto deltas = ScenarioOptRelRiskDeltas(&p, grid, 0.05);
                benchmark::DoNotOptimize(deltas.data());
            }
        }
    }
}
BENCHMARK(BM_OptionPricingReplay)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
