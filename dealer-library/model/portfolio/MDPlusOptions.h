// The risk of an MD+ asset group that holds options: every position is
// revalued on the group's price scenario grid, the rows are netted to the
// worst scenario, options are matched against their base assets for the
// relative risk and the threshold margin, and premiums and variation
// margins are summed per currency. A current-only flag values the positions
// alone (initial margin); clear, the position after all sells and the one
// after all buys are both valued and the worse one counts (corrected
// margin). Option assets must have had their scenario risks computed
// (TAsset::CalcOptRisks) on the group's grid. Nothing here fails.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "MDPlusRisk.h"
#include "OptionCalc.h"

namespace DL
{
namespace MDPLUS
{
// A currency's figures in an initial-margin calculation.
struct TCURInit
{
    double margin = 0;
    double premiumAndVM = 0; // option premiums and variation margins booked in it
    double cost = 0;
};

using TInitCurrencyMap = std::unordered_map<std::string, TCURInit>;
using TCorrCurrencyMap = std::unordered_map<std::string, TCUREx>;
using TOptionPosSums = std::unordered_map<std::string, std::pair<double, double>>;
using TBaseToOptionMap = std::unordered_map<std::string, std::string>;
using TRelRiskSubGroups = std::unordered_map<std::string, TRelRiskExpiries>;
using TRemainingBase = std::unordered_map<std::string, int64_t>;

// 0 or a loss below 0.
double CalcSingleOptionRisk(const TAsset* asset, bool currentOnly);
void OptPosSummator(const TAsset* asset, bool currentOnly, double* callSum, double* putSum);
void SumOptPremiumAndVMBase(const TAsset& asset, double& sum);
void SumOptPremiumAndVMInitial(const TAsset& asset, TInitCurrencyMap& currencies);
// flag is passed through by the corrected margin; the sums do not depend on it.
void SumOptPremiumAndVMCorr(const TAsset& asset, bool flag, double premChange, TCorrCurrencyMap& currencies);
double CalcPremOptDelta(const TAsset* asset);
void FillOptionsGroupRisk(const TAsset& asset, bool currentOnly, TScenarioRows& rows);
// With currentOnly the scaled deltas are also kept in the option's
// parameters for the relative-risk subgroups.
void FillOptGroupRelRisk(TAsset& asset, const TDiscountsEx& discounts, double shift, bool currentOnly,
                         TRelRiskRows& rows);
void CalcOptRelRiskVector(const TRelRiskRows& relRows, double floor, TScenarioRows& rows);
double CalcOptionsGroupThresMargin(const TOptionPosSums& sums, const TAssetGroup& group,
                                   const TBaseToOptionMap& baseToOption, bool currentOnly);
void AggregateDataForOptGroupsCalc(TAssetGroup& group, bool currentOnly, double& threshold, TOptCalcDataSet* set);
void FillRelRiskSubGroups(const TAssetGroup& group, size_t index, TRelRiskSubGroups& subGroups);
double CalcOptGroupRelRiskFullNetto(const TAssetGroup& group, const TRelRiskSubGroups& subGroups, double floor,
                                    TRemainingBase& remaining);
// Nothing happens without a data set.
void CalcInitRisksOfGroupWithOptions(TAssetGroup& group, TOptCalcDataSetEx* set, TInitCurrencyMap& premiums,
                                     double& halfNetting, double& netting);
// (risk, premium change sum); (0, 0) without a data set.
std::pair<double, double> CalcCorrRisksOfGroupWithOptions(TAssetGroup& group, TOptCalcDataSet* set, bool flag,
                                                          bool withLog, TAssetGroupRisk& groupRisk,
                                                          TCorrCurrencyMap& currencies);
} // namespace MDPLUS
} // namespace DL
