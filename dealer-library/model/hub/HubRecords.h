// Small records in which the storage hub keeps the entries of global
// sections it reads when a library is built.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TIniParser.h"
#include "ValueTypes.h"

namespace DL
{
// A client's credit lag.
struct TCreditType
{
    int32_t lag = 1;
};

// One entry of "CounterpartyLimits": its key and the two items of its value.
struct TCounterpartyLimit
{
    std::string key;
    std::string first;
    std::string second;
};

// One entry pair of "TRANOUTTAG": the entry key, a code and a currency.
struct TTranoutTag
{
    std::string key;
    std::string code;
    std::string currency;
};

// The first three items of an "ADDMARKETMARGINALZADOLG" value.
struct TAddMarketMarginalZadolg
{
    std::string items[3];
};

// The two percentages of a "MarketToLimitOrderPricePercent" entry; -1 when
// missing, negative or no number.
struct TMarketToLimitOrderPricePercent
{
    double first = -1;
    double second = -1;
};

struct TAdditionalSecTrdaccRec;

// A common security of "ADDCOMMONSECTRDACC" and the entries that name it.
struct TCommonSecRec
{
    std::string m_mainSecurity;
    std::vector<TAdditionalSecTrdaccRec*> m_entries;
};

// One entry of "ADDCOMMONSECTRDACC": the two items of its key and its value.
struct TAdditionalSecTrdaccRec
{
    TCommonSecRec* m_common = nullptr;
    std::string m_first;
    std::string m_second;
    std::string m_value;
};

// A spread between two legs (term tiers, or "SPT", "FUT", "OPT") of one
// base asset or of two.
struct TSpreadLine
{
    std::string m_baseAsset;
    std::string m_otherBaseAsset;
    std::string m_firstLeg;
    std::string m_secondLeg;
    double m_firstRate = 0;
    double m_secondRate = 0;
    // The third item of the value; -1 when not given.
    int32_t m_number = -1;
};

// The risk parameters of one portfolio-risk section, or of one trade
// account that overrides some of them.
struct TRiskConfig
{
    std::vector<TSpreadLine> spreadLines;
    // Option kind (0 long call, 1 short call, 2 long put, 3 short put) to
    // its slopes by ascending strike deviation.
    std::map<int32_t, std::vector<TVolatilitySlopes>> volatilitySlopes;
    // Tier name to its term.
    std::map<std::string, int32_t> spreadTiers;
    std::map<std::string, std::string> addSec;
    std::map<std::string, std::string> removeSec;
    std::pair<std::string, std::string> mainSec;
    std::pair<std::string, std::string> mainAsset;
    char baseAsset[13] = {};
    char boardTag[13] = {};
    char currency[13] = {};
    TDate date;
    double number = 0;
    // The scan range of a non-zero scan-range type, and of type 0; the
    // other one is -1.
    double priceScanRange = 0;
    double priceScanRangeOfType0 = 0;
    double volatility = 0;
    double volatilityChange = 0;
    double riskFreeRate = 0;
    double boundaryImpliedRisk = 0;
    double boundaryPriceChange = 0;
    double minShortOptionSim = 0;
    double futuresLiquidityFactor = 0;
    double restrictMaxVolatility = 0;
    double spotVarMarginPos = 0;
    double spotVarMarginNeg = 0;
    double kgo = 0;
    double orderKgo = 0;
    double factor = 0;
    double expirationMatDateTerm = 0;
    int32_t limitKind = 0;
    int32_t priceScanRangeType = 0;
    int32_t volatilityType = 0;
    int32_t orderLimitationMode = 0;
    int32_t ignoreNearestContracts = 0;
    int32_t optionDeltaType = 0;
    bool useSpotNetting = false;
    bool optionLiquidationValueByTheoreticalPrice = false;
    bool portfolioValueModeBit0 = false;
    bool portfolioValueModeBit1 = false;
    bool useFullPortfolioValue = false;
    bool accountFutPrices = false;
    bool flag = false;
    bool restrictOptionOrderMargin = false;
};

// One portfolio-risk section: its common parameters and the trade accounts
// (exact, and prefixes longest first) that override them.
struct TPortRiskConfig
{
    TRiskConfig common;
    std::map<std::string, TRiskConfig> byTradeAccount;
    std::map<std::string, TRiskConfig, std::greater<>> byTradeAccountPrefix;
};

// Which base asset's configuration governs an asset: as main asset and as
// additional asset, by client, by client prefix (longest first) and for
// every client.
struct TChBaToPtBa
{
    std::map<std::string, std::string> mainByClient;
    std::map<std::string, std::string, std::greater<>> mainByClientPrefix;
    std::string mainForAll;
    std::map<std::string, std::string> additionalByClient;
    std::map<std::string, std::string, std::greater<>> additionalByClientPrefix;
    std::string additionalForAll;
};

// A spot asset listed under a derivatives base asset, with its lot ratio.
struct TSpotParams
{
    std::string spotAsset;
    std::string baseAsset;
    double lotRatio = 1;
};

// The rank of a pair of base assets in the portfolio spread order.
struct TPortfolioSpread
{
    std::string firstBaseAsset;
    std::string secondBaseAsset;
    int32_t seqNumber = 0;
};
} // namespace DL
