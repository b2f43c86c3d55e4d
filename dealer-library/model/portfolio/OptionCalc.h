// The option calculator of the portfolio margin model: the normal
// distribution, the theoretical price and delta of an option, the price
// scenario grid of a base asset, the scenario value changes of an option,
// the worst-scenario sums over a group of positions and the threshold margin
// of uncovered option positions. Nothing here reports an error; nothing
// keeps state between calls, so any thread may call it on its own records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace DL
{
struct TDiscountsEx;

// Spot and futures contracts are not options: their "price" is the strike
// argument and their delta 1.
enum TContractType : int32_t
{
    ctSpot = 0,
    ctFut = 1,
    ctCall_P = 2, // premium paid at the trade
    ctPut_P = 3,
    ctCall_M = 4, // margined: variation margin instead of a premium
    ctPut_M = 5,
};

bool IsCallContract(TContractType type);
bool IsPutContract(TContractType type);

// The parameters of one option, owned by its asset.
struct TOptParams
{
    std::string optionKey;
    std::string baseKey;
    // The position-scaled relative-risk deltas the option group walk stores.
    std::vector<std::pair<double, double>> relDeltas;
    double volatilityUp = 0;   // relative; up scenarios price with vlt * (1 + up)
    double volatilityDown = 0; // relative; down scenarios price with vlt * (1 - down)
    TContractType contractType = ctCall_P;
    double underlyingPrice = 0; // S
    double strike = 0;          // K
    double timeToExpiry = 0;    // T in years
    double dividendRate = 0;    // q, continuous
    double riskFreeRate = 0;    // r, continuous
    double volatility = 0;      // sigma, annual
    double thresholdCoeff = 1.0;
    int32_t optionLot = 0;
    bool inRelRiskSubGroups = false;
};

// The price scenario grid of one base asset: scenario i prices the base at
// first + i * step.
struct BaseAsset2OptCalcParams
{
    // Fills scenarioRisks with the change of one unit of the base asset per
    // scenario (both halves alike) and returns the price.
    double CalcNonOptionScenRisks(double price);

    uint64_t count = 0;
    std::vector<double> scenarioRisks;
    double first = 0;
    double step = 0;
};

using TScenarioRows = std::vector<std::vector<double>>;
using TRelRiskRows = std::vector<std::vector<std::pair<double, double>>>;

// The working sets of one options group; the option group walk fills them.
struct TOptCalcDataSet
{
    virtual ~TOptCalcDataSet() = default;
    virtual void clear();

    std::unordered_map<std::string, std::string> baseToOption;
    TScenarioRows scenarioRows;
    TRelRiskRows relRiskRows;
    // Base key -> (sum over calls of lot * quantity, the same over puts).
    std::unordered_map<std::string, std::pair<double, double>> optionPosSums;
};

// Time to expiry -> (delta quantity, (up delta sum, down delta sum)).
using TRelRiskExpiries = std::unordered_map<double, std::pair<double, std::pair<double, double>>>;

struct TOptCalcDataSetEx : TOptCalcDataSet
{
    void clear() override;

    // The part of each base position the relative-risk subgroups left over.
    std::unordered_map<std::string, int64_t> remainingBase;
    std::unordered_map<std::string, TRelRiskExpiries> relRiskSubGroups;
};

double CumulativeNormalDistr(double x);
// A zero strike prices the call at S*e^(-qT) and the put at 0; a negative
// time to expiry gives NaN.
double OptionTheoreticalPrice(TContractType type, double S, double K, double T, double q, double r, double sigma);
double OptionTheoreticalPrice(const TOptParams& params);
// The record's option at another underlying price and a scaled volatility.
double OptionTheoreticalPrice(const TOptParams& params, double price, double volatilityFactor);
double Delta(const TOptParams* params);

// The margin of calls not covered by a long base position and of puts not
// covered by a short one.
double ThresMargin(double callQty, double putQty, double baseLong, double baseShort, const TDiscountsEx& discounts,
                   double unitPrice, double coefficient);

// One scenario per 2.75 % of price range, from a fall by the long discount
// to a rise by the short discount; at most 73 scenarios, none for a range
// that is not above zero.
BaseAsset2OptCalcParams PrepOptCalcParams(double price, const TDiscountsEx& discounts);
// 2 * count changes of the option against its own price; changes smaller
// than minChange become +-minChange. Empty for a null record.
std::vector<double> ScenarioOptRisk(const TOptParams* params, const BaseAsset2OptCalcParams& grid, double minChange);
std::vector<std::pair<double, double>> ScenarioOptRelRiskDeltas(const TOptParams* params,
                                                                const BaseAsset2OptCalcParams& grid, double shift);
// |worst scenario sum| over the rows; worstIndex receives its scenario. Each
// row is summed only over the entries the first row has.
double CalcNettoOptionsRisk(const TScenarioRows* rows, size_t& worstIndex);
// As the netto sum, but a gain of one position never offsets another's loss.
double CalcHalfNettoOptionsRisk(const TScenarioRows* rows, size_t& worstIndex);
} // namespace DL
