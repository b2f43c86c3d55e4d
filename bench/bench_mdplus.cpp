// The MD+ margin parameters of a portfolio of 1,000 options over 20 base
// assets plus 200 futures, against replaying alone the option pricing the
// calculation does (the relative-risk deltas of every option, once for the
// initial and once for the corrected margin). The whole calculation should
// stay within twice the pricing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "MDPlusPortfolio.h"
#include "SettingTypes.h"
#include "TIniParser.h"

namespace
{
using namespace DL;
using namespace DL::MDPLUS;

constexpr int BASES = 20;
constexpr int OPTIONS_PER_BASE = 50;
constexpr int FUTURES_PER_BASE = 10;

class Context : public IMDPlusClientContext
{
public:
    std::unique_ptr<IMDPlusClientContext> Clone() const override { return std::make_unique<Context>(); }
    bool operator!=(const IMDPlusClientContext&) const override { return false; }
};

// A firm with the defaults of an empty library.
class Storage : public IMDPlusStorage
{
public:
    Storage()
    {
        TIniParser reader;
        reader.InitFromText("[General]\nBaseCurrency=SUR\n", ';');
        model = std::make_unique<DL::Storage>(&reader);
    }
    const char* GetMainSubstituteCurrency(const char*) const override { return nullptr; }
    const std::string& GetMainCurrency() const override { return main; }
    bool IsUseClientSettingsProfiles() const override { return false; }
    int32_t CreditLag(const char*) const override { return 1; }
    bool IsUseMarginalSignsFromDiscSettings() const override { return false; }
    std::unique_ptr<IMDPlusClientContext> GetClientSettingsData(const std::string&, double,
                                                                const std::optional<TClientTemplateIds>&,
                                                                int32_t) const override
    {
        return std::make_unique<Context>();
    }
    std::map<std::string, DLTypes::SetOfInstruments> GetEffectiveSetOfInstrumentsByClient(
        const std::string& client, double leverage, const unsigned short* id) const override
    {
        return model->GetEffectiveSetOfInstruments(client, leverage, id);
    }
    const DLTypes::General& GetGeneralSection() const override { return model->GetGeneralSection(); }
    double GetEffectiveMDPlusMinMarginCalcRate(const IMDPlusClientContext&, int32_t) const override { return 0.5; }
    bool GetEffectiveFuturesDiscountFromCollateralAmount(const IMDPlusClientContext&) const override { return false; }
    int32_t GetMDPlusDefaultNettingType(const IMDPlusClientContext&) const override { return 1; }
    bool IsMDPlusDiffCurrAssetsInSets(const IMDPlusClientContext&) const override { return false; }
    bool IsMDPlusCurrRiskNetting() const override { return false; }
    const std::set<std::string>& AddMultiCurrency(const std::string&, const std::string&,
                                                  const IMDPlusClientContext&) const override
    {
        return none;
    }
    bool IsNonMarginTrdAcc(const std::string&, const std::string&) const override { return false; }
    bool IsEnableDiscountPerevorot() const override { return false; }
    bool IsUseOwnAssetDiscInSets() const override { return false; }
    bool IsRestrictSecuritiesPropotionInCollateral(const std::string&) const override { return false; }
    bool IsRublesEquivalent(const std::string&) const override { return false; }
    bool IsMetal(const std::string&) const override { return false; }

private:
    std::unique_ptr<DL::Storage> model;
    std::string main = "SUR";
    std::set<std::string> none;
};

const TDiscountsEx GROUP_DISCOUNTS(0.15, 0.15, 1, 1e50, "SUR", false, false);

struct Book
{
    Storage storage;
    std::unique_ptr<TPortfolio> portfolio;
    std::vector<TOptParams> options;

    Book()
    {
        portfolio = std::make_unique<TPortfolio>(storage, "C1", 1, std::nullopt, "EQTV", 0, false);
        for (int b = 0; b < BASES; ++b)
        {
            const std::string base = "B" + std::to_string(b);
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
