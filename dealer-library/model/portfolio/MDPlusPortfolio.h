// The MD+ portfolio of one client: its context, the parameters the firm's
// settings give the calculation, its assets filed in groups per currency,
// the assets of additional boards, the operation group of a transaction and
// the initial and corrected margins. A portfolio has no lock and its
// read-only operations change running totals, the group risks and the log
// stream: one thread at a time per portfolio. The storage outlives it.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "MDPlusOptions.h"
#include "MDPlusRisk.h"
#include "MDPlusStorage.h"

namespace DL
{
namespace MDPLUS
{
using EPortfolioType = int32_t;
// 0 keeps no group risks, 1 those of the operation group, 2 all.
using ELogLevel = int32_t;

// Group key -> group, walked in the order the groups were filed.
using TGroupMap = TOrderedMultiMap<TAssetGroup>;
using TCurrGroupMap = TOrderedMultiMap<TGroupMap>;

// Where an asset lives: its address inside its group, the group's place in
// the map of the group's currency and that currency.
struct TAssetListElem
{
    // The group iterator and the asset address both refer into the portfolio's own group maps, so
    // an element is usable as long as that asset stays filed there.
    TAssetListElem(TAsset* asset_, TGroupMap::iterator group_, const std::string& mapCurrency_)
        : asset(asset_), group(group_), mapCurrency(mapCurrency_)
    {
    }

    TAsset* asset;
    TGroupMap::iterator group;
    std::string mapCurrency;
};

// The iterator is optional because a map iterator has no null value that could stand for a missing
// group, so test where or the optional before using it.
struct TAssetGroupPlace
{
    int where = 0; // 0 not found, 1 the base currency's groups, 2 another currency's
    std::string currency;
    std::optional<TGroupMap::iterator> group;
};

// The margin calculations are const yet write to mutable members: the running totals, groupRisks,
// outOfSetThresMarg and the risks cached in the assets. A getter that returns a reference to such
// a member shows what the latest calculation left there, and a reference taken earlier sees its
// content change.
class TPortfolio
{
public:
    TPortfolio(const IMDPlusStorage& storage, const std::string& clientCode, double leverage,
               const std::optional<TClientTemplateIds>& templateIds, const char* tag, int32_t limitKind,
               bool restrictLong);
    TPortfolio(const IMDPlusStorage& storage, const std::string& clientCode, double leverage,
               const IMDPlusClientContext& context, const std::optional<TClientTemplateIds>& templateIds,
               const char* tag, int32_t limitKind, bool restrictLong);
    // Members hold pointers and iterators into this object's own group maps. A memberwise copy
    // would keep pointing at the groups of the portfolio it was copied from.
    TPortfolio(const TPortfolio&) = delete;
    TPortfolio& operator=(const TPortfolio&) = delete;

    void Init(const std::string& clientCode, double leverage, const std::optional<TClientTemplateIds>& templateIds,
              const char* tag, int32_t limitKind, bool restrictLong);
    // True when anything changed. A changed context also re-reads the sets
    // of instruments and the default netting type.
    bool UpdateMainParams(const std::string& clientCode, double leverage, const IMDPlusClientContext& context,
                          const char* tag, const std::string& tradeAccount, const char* currency);

    EPortfolioType GetPortfolioType() const { return portfolioType; }
    void SetPortfolioType(EPortfolioType type) { portfolioType = type; }
    const IMDPlusStorage& GetStorage() const { return storage; }
    const std::string& GetClientCode() const { return clientCode; }
    double GetClientLeverage() const { return leverage; }
    const std::string& GetTag() const { return tag; }
    void SetTag(const std::string& text) { tag = text; }
    const std::string& GetTrdAcc() const { return tradeAccount; }
    void SetTrdAcc(const char* text);
    int32_t GetlimitKind() const { return limitKind; }
    // Dereferences the context pointer without a test, so a context must have been set before this
    // is called.
    const IMDPlusClientContext& GetClientSettingsData() const { return *context; }
    // When set, the corrected margin also gathers a separate risk record per group, from which the
    // decrease-risk amount is taken.
    bool IsCalcRestrictLongAsset() const { return restrictLong; }
    // Returns the new running total, not the amount added. A total of 100 and an amount of 30 give
    // 130.
    double AddRestrictLongAsset(double amount) const { return restrictLongTotal += amount; }
    // CalcCorrMarg adds to the same member when it completes, so the figure grows from one
    // calculation to the next until it is set back to zero, as CalcMargParams does.
    double AddDecreaseRisk(double amount) const { return decreaseRiskTotal += amount; }
    const std::string& GetBaseCurrCode() const { return baseCurrCode; }
    void SetBaseCurrCode(const std::string& code);
    const std::string& GetPortfolioCurrCode() const { return portfolioCurrCode; }
    const std::map<std::string, DLTypes::SetOfInstruments>& GetSetSettings() const { return sets; }
    bool IsFuturesDiscountFromCollateralAmount() const { return futuresDiscountFromCollateral; }
    int32_t GetDefaultNettingType() const { return defaultNettingType; }
    bool GetIsMDPlusDiffCurrAssetsInSets() const { return diffCurrAssetsInSets; }
    bool IsCriticalStatus() const { return criticalStatus; }
    bool IsWithOptions() const { return withOptions; }
    void SetWithOptions(bool value) { withOptions = value; }
    double GetInitialPortfolioCost() const { return initialPortfolioCost; }
    double GetInitialCorrMargin() const { return initialCorrMargin; }
    void SetInitialPortfolioCostAndCorrMargin(double cost, double margin);
    // While the flag is set, the corrected margin drops an unmarginable risk of assets outside the
    // operation group. Reset it before examining another transaction, or the previous answer still
    // decides that.
    void ResetNonMargFlipPositionFlag() const { nonMargFlip = false; }
    bool IsNonMargFlipPosition() const { return nonMargFlip; }
    const TGroupMap& GetBaseCurrAssets() const { return baseGroups; }
    const TCurrGroupMap& GetCurrAssets() const { return currGroups; }
    const std::unordered_map<std::string, TAssetGroupRisk>& GetAllGroupRisks() const { return groupRisks; }
    // Counts the entries of the index. The list of additional-board assets is a separate container
    // and is not added in.
    size_t GetAssetsCount() const { return assetIndex.size(); }
    double GetRestrictLongTotal() const { return restrictLongTotal; }
    double GetDecreaseRiskTotal() const { return decreaseRiskTotal; }

    const std::set<std::string>& GetMultiCurrencySettings() const;
    std::string GetBaseIndicator(const std::string& securityCode) const;

    // Files a copy of the asset; group describes the group it belongs to and
    // is taken only when no group of its key exists yet.
    void AddAsset(const std::string& key, const TAsset& asset, TAssetGroup&& group, bool overwriteIndex,
                  bool optionsFlag);
    // Takes the asset out of the portfolio, also out of a shared group.
    void RemoveAsset(const std::string& key);
    // The result can be null, and callers such as CalcOutOfSetOptionsRisk test for it. It points
    // at the asset inside its group, so a change made through it changes the portfolio.
    TAsset* GetAssetPointer(const std::string& key);
    const TAsset* GetAssetPointer(const std::string& key) const;
    TAssetGroupPlace GetAssetGroupIterator(const std::string& key);
    std::list<std::pair<std::string, TAsset>> GetAllAssets() const;
    std::unordered_map<std::string, std::unordered_map<std::string, TAsset>> GetAllCurrAssets() const;
    std::string GetCriticalNMAssets() const;
    // Returned by value, so the caller's list survives the next corrected-margin calculation,
    // which clears the member first.
    std::list<std::pair<std::string, double>> GetOutOfSetOptThresMarg() const { return outOfSetThresMarg; }
    bool IsTrdAccApplicable(const std::string& account, bool& applicable) const;
    void SetTrdAccApplicable(const std::string& account, bool applicable);
    void ClearInnerStorages();

    // Additional boards, operation group and position flips.
    void AddAdditionalAsset(const std::string& key, const TAsset& asset, const std::string& currency,
                            const TDiscountsEx& discounts);
    TAsset* GetMainAssetPointer() { return GetAssetPointer(opKeys[0]); }
    TAsset* GetSecondAssetPointer() { return GetAssetPointer(opKeys[1]); }
    bool IsOperationGroupAsset(const std::string& key) const;
    bool FormOperationGroup(const std::string& mainKey, const std::string& secondKey, const std::string& thirdKey,
                            const std::string& fourthKey);
    void SetOperationAssets(const std::string& mainKey, const std::string& secondKey, const std::string& thirdKey,
                            const std::string& fourthKey);
    void ClearOperationGroup();
    void CheckTransactionFlipsPosition(char side, const MDepoCount& qty, double price, TAsset* asset,
                                       TAsset* money) const;
    void CorrectAddBoardAssets();
    void ApplyAddBoards(std::set<int32_t>& tagTypes, std::set<int32_t>& trdAccTypes);
    void RevertAddBoards(std::set<int32_t>& tagTypes, std::set<int32_t>& trdAccTypes);
    // Used in pairs: CalcMargParams calls it with revert false before calculating and with revert
    // true afterwards, handing the same two sets to both calls.
    void ApplyAddBoardsToPortfolio(std::set<int32_t>& tagTypes, std::set<int32_t>& trdAccTypes, bool revert);
    void ApplyAddBoard(TAsset* asset, const TAsset* additional, bool tag6Rule, bool revert, const std::string& key,
                       std::set<int32_t>& appliedTags, std::set<int32_t>& appliedAccounts);
    const std::list<std::pair<std::string, TAsset>>& GetAdditionalAssets() const { return additionalAssets; }

    // Initial margin.
    std::pair<double, double> CalcInitialMarg(TInitMargNettoParamsEx* netto) const;
    // Runs a whole initial-margin calculation, as CalcNPR1 and CalcNPR2 also do. A caller that
    // needs several of these figures gets them from a single run through CalcMargParams.
    double CalcMinMarg() const;
    double CalcNPR1() const;
    double CalcNPR2() const;
    double CalcPortfolioCost() const;
    double CalcAssetsCost(const TGroupMap& groups) const;
    // Needs the sums of one currency's options outside a set, gathered beforehand. The optional
    // threshold output receives the threshold margin alone, while the result is the larger of that
    // and the options' single risks.
    double CalcOutOfSetOptionsRisk(const TBaseToOptionMap& baseToOption, double singleRiskSum,
                                   const TOptionPosSums& callsAndPuts, bool initial, double* threshold) const;

    // Corrected margin and the margin parameters.
    double CalcCorrMarg(ELogLevel level, bool& critical, bool operationOnly) const;
    // Folds the critical flag into the figure: a critical calculation is reported as the infinite
    // margin instead of through an output parameter.
    double CalcCorrMargEx(ELogLevel level, bool operationOnly) const;
    void CalcMargParamsLite(double& cost, double& corrMarg, ELogLevel level) const;
    // Not const, unlike the other calculations, because it applies the additional boards to the
    // portfolio and reverts them before returning.
    void CalcMargParams(TMargParams& params, ELogLevel level, TInitMargNettoParamsEx* netto);
    void PrepareMarginCalc() const;
    // One entry of the group risks as a log line.
    std::string GroupRisksToLog(const std::pair<const std::string, TAssetGroupRisk>& entry) const;

private:
    struct TCorrRun;
    struct TInitRun;

    TGroupMap& groupMapFor(const std::string& currency, std::string& mapCurrency);
    TGroupMap* findGroupMap(const std::string& mapCurrency);
    void readSettings();
    void forgetGroup(TGroupMap::iterator group);
    int32_t groupTypeForNetto(const TAssetGroup& group) const;
    bool isOutOfSetOptionGroup(const TAssetGroup& group) const;
    bool keepsGroupRisk(ELogLevel level, const TAssetGroup& group) const;
    bool evalInitOtherGroup(TInitRun& run, TAssetGroup& group, double& gross, double& netto, double& exGross,
                            double& exNetto, double& cost, double& exCost) const;
    bool evalInitBaseGroup(TInitRun& run, TAssetGroup& group, double& gross, double& netto) const;
    void addOutOfSetOption(TInitRun& run, const TAsset& option, bool current) const;
    bool evalCorrOtherGroup(TCorrRun& run, const std::string& groupKey, TAssetGroup& group, const std::string& currency,
                            ELogLevel level, bool& critical) const;
    bool evalCorrBaseGroup(TCorrRun& run, const std::string& groupKey, TAssetGroup& group, ELogLevel level,
                           bool& critical) const;
    bool evalCorrOptionGroup(TCorrRun& run, TAssetGroup& group, TAssetGroupRisk& gr, bool keep, TRiskEx* options,
                             bool baseCurrency) const;
    // Options of type atOption are skipped. For other assets r1 receives the risk, r2 when add2 is
    // set, and r3 when add3 is set and the storage does not restrict the key. Side 0 counts open
    // buys and sells, 1 buys alone and 2 sells alone. The call can switch keep on for the caller.
    void AggregateCorrRisks(TAssetGroupRisk& gr, const std::string& key, const TAsset& asset,
                            const TDiscountsEx& discounts, bool own, double premium, const TCUR& pair, double extra,
                            bool marginal, TRiskEx& r1, TRiskEx* r2, TRiskEx* r3, bool add2, bool swap, bool add3,
                            int side, int32_t netting, bool& keep, bool& critical) const;

    EPortfolioType portfolioType = 0;
    const IMDPlusStorage& storage;
    std::string clientCode;
    double leverage = 0;
    std::string tag;
    std::string tradeAccount;
    int32_t limitKind = 0;
    // Share of the initial margin that forms the minimum margin: with 0.5, an initial margin of
    // 1000 gives 500. While it is 0 the minimum margin is 0 as well.
    double minMarginRate = 0;
    std::unique_ptr<IMDPlusClientContext> context;
    std::optional<TClientTemplateIds> templateIds;
    bool restrictLong = false;
    mutable double restrictLongTotal = 0;
    mutable double decreaseRiskTotal = 0;
    std::string baseCurrCode;
    std::string portfolioCurrCode;
    std::string opKeys[4];
    mutable bool nonMargFlip = false;
    std::map<std::string, DLTypes::SetOfInstruments> sets;
    bool futuresDiscountFromCollateral = false;
    int32_t defaultNettingType = 1;
    // When set, cost and margin of the currency groups are not carried over to the foreign money
    // held in the base groups.
    bool diffCurrAssetsInSets = false;
    bool criticalStatus = false;
    // Entries refer into baseGroups and currGroups, so the index and the maps have to change
    // together; an entry left behind after its asset is gone would dangle.
    TOrderedMultiMap<TAssetListElem> assetIndex;
    // Mutable: a margin calculation caches scenario risks in the assets.
    mutable TGroupMap baseGroups;
    // Currency to that currency's groups. Both margin calculations walk this map before
    // baseGroups, because the money in the base groups needs the figures gathered here.
    mutable TCurrGroupMap currGroups;
    std::list<std::pair<std::string, TAsset>> additionalAssets;
    // Must be true before a margin is calculated over groups with option sets: the working option
    // set is created only then, and without it the initial margin takes such a group's risk as
    // zero.
    bool withOptions = false;
    // Currency and threshold margin of the options outside a set, with no entry for a currency
    // that has none. Each corrected-margin calculation refills it.
    mutable std::list<std::pair<std::string, double>> outOfSetThresMarg;
    // Groups of the operation group that sit in baseGroups. With operationOnly the corrected
    // margin values these and the ones in currOpGroups instead of walking the full maps, so an
    // iterator must be dropped before its group is erased.
    std::list<TGroupMap::iterator> baseOpGroups;
    std::unordered_map<std::string, std::list<TGroupMap::iterator>> currOpGroups;
    std::unordered_map<std::string, bool> trdAccApplicable;
    // Filled with emplace, which keeps the first record when a group key turns up twice, for
    // instance under two currencies.
    mutable std::unordered_map<std::string, TAssetGroupRisk> groupRisks;
    mutable std::ostringstream marginLog;
    double initialPortfolioCost = 0;
    double initialCorrMargin = 0;
};
} // namespace MDPLUS
} // namespace DL
