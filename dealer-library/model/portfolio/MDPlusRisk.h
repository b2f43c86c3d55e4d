// The containers and sums of the MD+ portfolio margin model: asset groups,
// the risk records with their totals, the per-group risk record that the
// margin log prints, the margin results and the log parameters kept beside
// each asset risk. The portfolio fills them; nothing here fails.
#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>

#include "MDPlusAsset.h"
#include "MDPlusOrderedMultiMap.h"

namespace DL
{
class IMDPlusStorage;

namespace MDPLUS
{
// The version every margin calculation writes into its results.
constexpr int32_t MARG_PARAMS_VERSION = 20250718;

// The parameters of one asset for the margin log.
struct TAdditionalParamsToLog
{
    TAdditionalParamsToLog();
    TAdditionalParamsToLog(const std::string& classCode, const std::string& tradeAccount, const std::string& currCode,
                           const std::string& tag, const MDepoCount& qty, const MDepoCount& lockedBuyQty,
                           const MDepoCount& lockedSellQty, double lockedBuyVal, double lockedSellVal, double price,
                           int32_t lotSize, double varMargin, EAssetType type, const TCUR& cur,
                           const TDiscountsEx& discounts, double comm, double posValRed, double theorPrice);

    // Everything the log shows of the asset; the currency pair and the
    // commission start at 0.
    void FillFromAsset(const TAsset& asset, bool withReduction);

    std::string classCode;
    std::string tradeAccount;
    std::string currCode;
    std::string tag;
    EAssetType type = atUndef;
    MDepoCount qty;
    MDepoCount lockedBuyQty;
    MDepoCount lockedSellQty;
    double lockedBuyVal = 0;
    double lockedSellVal = 0;
    double price = 0;
    int32_t lotSize = 0;
    double varMargin = 0;
    TCUR cur;
    TDiscountsEx discounts;
    double comm = 0;
    double posValRed = 0;
    std::optional<TOptParams> optParams;
    double theorPrice = 0;
};

const char* EAssetTypeToStr(EAssetType type);
// The log name of a contract type; empty outside the known ones.
const char* ContractTypeToStr(TContractType type);

// The values of the risk records, in their order.
enum ERiskValue : int
{
    rvDLongV = 0,    // discounted positive valuations of direct-trend assets
    rvDLongVInv,     // absolute negative valuations of inverse-trend assets
    rvDShortV,       // absolute negative valuations of direct-trend assets
    rvDShortVInv,    // positive valuations of inverse-trend assets
    rvFullRiskLong,  // full-netting valuation with the long discount
    rvFullRiskShort, // full-netting valuation with the short discount
    rvNMRisk,        // non-marginal risk
    rvRelRisk,       // relative risk
    rvNinth,         // counted by the initial margin only
    rvOptRisk,       // options risk
    rvLockedOutVal,  // locked outgoing value
    rvLockedMForNM,  // locked money for non-marginal value
    rvLockedNegVal,  // locked negative value
    rvOptPremChange, // option premium change
};

// Risk sums of an initial-margin calculation.
struct TRisk
{
    TRisk& operator+=(const TRisk& other);
    double CalcTotalRisk() const;

    double v[10] = {};
};

// Risk sums of one asset or group in a corrected-margin calculation.
struct TRiskEx
{
    TRiskEx& operator+=(const TRiskEx& other);
    double CalcTotalRisk() const;
    double CalcPortfolioDecreaseRisk() const;

    double v[14] = {};
    bool marginal = false;
    TAdditionalParamsToLog params;
};

struct TTrendRisk
{
    TTrendRisk& operator+=(const TTrendRisk& other);

    double direct = 0;
    double inverse = 0;
};

struct TFullRisk
{
    TFullRisk& operator+=(const TFullRisk& other);

    double longRisk = 0;
    double shortRisk = 0;
};

// Premium and variation-margin sums of one currency.
struct TCUREx
{
    double premChange[3] = {0, 0, 0};
    double varMargin = 0;
    double premWithBuys = 0;
    double premPositions = 0;
};

using TAssetMap = TOrderedMultiMap<TAsset>;

// The positions that share one base indicator.
class TAssetGroup
{
public:
    TAssetGroup(const std::string& name, const std::string& currCode);
    TAssetGroup(const std::string& name, const std::string& currCode, const TDiscountsEx& discounts);

    // Name and currency only.
    bool operator==(const TAssetGroup& other) const;
    bool operator!=(const TAssetGroup& other) const { return !(*this == other); }

    const TAssetMap& GetAssets() const { return assets; }
    TAssetMap& GetAssetsEx() { return assets; }
    TAsset* GetAssetPointer(const std::string& key);
    const TAsset* GetAssetPointer(const std::string& key) const;
    TAsset& AddAsset(const std::string& key, const TAsset& asset);
    void AddAssets(const TAssetGroup& other);
    TAssetGroup& operator<<(const TAssetGroup& other);
    void DeleteAsset(TAssetMap::iterator position);

    double CalcTotalCost(const IMDPlusStorage& storage) const;
    double CalcTotalTurnover(const IMDPlusStorage& storage) const;

    std::string keyPart;
    std::string name;
    std::string currCode;
    EAssetType type = atUndef;
    TDiscountsEx discounts;
    int32_t nettingType = 1;
    bool opGroupMember = false;
    bool separateAssets = false;
    bool hasOptions = false;
    bool excludedRisk = false;
    bool optionWithPosition = false;

private:
    TAssetMap assets;
};

// The risks of one group in a corrected-margin calculation, one record per
// asset, as the margin log prints them.
struct TAssetGroupRisk
{
    void Clear();
    double CalcTotalRisk() const;
    // One parenthesised record per asset risk, in insertion order.
    void ToLog(std::ostream& stream) const;

    TOrderedMultiMap<TRiskEx> assetRisks;
    TDiscountsEx biDiscounts;
    std::string bi;
    std::string biCurr;
    int32_t nettingType = 1;
    bool relRiskShown = false;
    bool optionsGroup = false;
    double thresMarg = 0;
    double optRelRisk = 0;
    double instrRelRisk = 0;
};

using TGroupRiskLogMap = std::unordered_map<std::string, TAssetGroupRisk>;

// The margin results of a portfolio.
struct TMargParams
{
    std::string ToLog() const;

    int32_t version = MARG_PARAMS_VERSION;
    double minMarg = 0;
    double minMargNetto = 0;
    double initMarg = 0;
    double initMargNetto = 0;
    double corrMarg = 0;
    double portfolio = 0;
    double NPR1_corr = 0;
    double NPR2 = 0;
    double NPR1_corrNetto = 0;
    double NPR2Netto = 0;
    double restrictLongAsset = 0;
    double decreaseRisk = 0;
    bool nmShort = false;
};

// Initial margin netto by asset type.
struct TInitMargNettoParamsEx
{
    double GetSumOfAllGroups() const;
    void RoundAllGroups();

    double securities = 0;
    double money = 0;
    double futures = 0;
    double options = 0;
    double other = 0;
};

void SumInitMargByTypeOfAsset(TInitMargNettoParamsEx* params, EAssetType type, double amount);

// Adds the option's risk record to groupRisk and, unless its key is logged
// already, a copy of groupRisk to logMap. Nothing unless enabled.
void FillAssetParamsForLog(const TAsset& option, TGroupRiskLogMap& logMap, TAssetGroupRisk& groupRisk,
                           double optionsRisk, double premChange, bool enabled);

// One group's log line: stream is emptied first and keeps its formatting
// (fixed, 2 decimals); returns its text.
std::string GroupRiskRecordToLog(std::ostringstream& stream, const std::string& clientCode, const std::string& key,
                                 const TAssetGroupRisk& risk);
} // namespace MDPLUS
} // namespace DL
