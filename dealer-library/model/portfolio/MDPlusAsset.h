// One position of an MD+ portfolio and its valuations by discounts. The
// caller fills the public fields; the valuations read them and never fail.
// A TAsset owns its option parameters; copies are deep.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BaseTypes.h"
#include "EngineConstants.h"
#include "EnumRows.h"
#include "MDepoCount.h"
#include "OptionCalc.h"
#include "ValueTypes.h"

namespace DL
{
class IMDPlusStorage;

namespace MDPLUS
{
#include "MDPlusAssetTypes.def"

class TAsset
{
public:
    TAsset();

    void SetCurrCode(const IMDPlusStorage* storage, const std::string& code);
    void SetVarMargCurrCode(const IMDPlusStorage* storage, const std::string& code);
    void SetClassCode(const std::string& code) { classCode = code; }
    void SetTag(const std::string& text) { tag = text; }
    // Only a security keeps a trade account.
    void SetTradeAccount(const std::string& account);
    const std::string& GetCurrCode() const { return currCode; }
    const std::string& GetVarMargCurrCode() const { return varMargCurrCode; }
    const std::string& GetClassCode() const { return classCode; }
    const std::string& GetTag() const { return tag; }
    const std::string& GetTradeAccount() const { return tradeAccount; }

    void NullifyAllLockeds();
    bool IsPremOption() const;
    void CalcOptRisks(const BaseAsset2OptCalcParams* grid);

    double GetAssetCost(const IMDPlusStorage& storage, double money) const;
    double GetLockedCommVal() const;
    double GetPosValReduction() const;
    double GetDiscInitialPosValuation(const TDiscountsEx& discounts, bool forceOwn, double moneyA, double moneyB) const;
    double GetDiscInitialPosValuationFullNetting(const TDiscountsEx& discounts, bool forceOwn, bool isLong,
                                                 double moneyA, double moneyB) const;
    // The discounted value left once the orders of the side are done, with
    // the asset's own discounts. Sets negative (and the asset's negative
    // flag) when the sign check finds the position turning negative.
    double GetDiscNMPosValuation(bool withLocks, bool signCheck, int side, double shortageLimit, bool& negative,
                                 double money, const TCUR& cur) const;
    double GetDiscCorrPosValuation(const TDiscountsEx& discounts, bool forceOwn, bool signCheck, int side,
                                   bool withLocks, double shortageLimit, bool& negative, double money,
                                   const TCUR& cur) const;
    double GetDiscCorrPosValuationFullNetting(const TDiscountsEx& discounts, bool forceOwn, bool signCheck, int side,
                                              bool isLong, bool withLocks, double shortageLimit, bool& negative,
                                              double money, const TCUR& cur) const;
    double GetRelativeRiskValuation(bool withLocks, int side, bool fullNetting, double shortageLimit, double money,
                                    const TCUR& cur) const;

    MDepoCount qty;
    MDepoCount qty2;
    double price = 0;
    double unnamedValue1 = 0;
    int32_t lotSize = 1;
    double unnamedValue2 = 0;
    double minScenarioChange = 0;
    double theorPrice = 0;
    double varMargin = 0;
    double unnamedValues3to7[5] = {0, 0, 0, 0, 0};
    bool unnamedFlag = false;
    std::optional<TOptParams> optParams;
    std::vector<double> scenarioRisks;
    double lockedBuyVal = 0;
    double lockedSellVal = 0;
    MDepoCount lockedBuyQty;
    MDepoCount lockedSellQty;
    MDepoCount valReductionQty;
    double unnamedLockedValue1 = 0;
    MDepoCount unnamedLockedQty;
    MDepoCount lockedDebitQty;
    MDepoCount excludedQty;
    MDepoCount unnamedQty;
    double valReduction1 = 0;
    double valReduction2 = 0; // money only
    double valReduction3 = 0;
    double unnamedLockedValue2 = 0;
    double lockedNegativeVal = 0;
    MDepoCount addDebitQty;
    double premDelta1 = 0;
    double premDelta2 = 0;
    Enum_TrendToBaseBoard trend = trendSame;
    double relRiskRate = 0;
    EAssetType type = atUndef;
    int32_t trdAccType = 1;
    int32_t tagType = 1;
    bool isMarginal = false;
    bool optionSetFlag = false;
    TDiscountsEx discounts;
    mutable bool negativeFlag = false;
    bool premiumExcluded = false;
    bool longFlipped = false;  // sell orders turn the long position short
    bool shortFlipped = false; // buy orders turn the short position long
    double unnamedValue8 = 0;
    int32_t unnamedNumber = -1;

private:
    const TDiscountsEx& chooseDiscounts(const TDiscountsEx& given, bool forceOwn) const;
    double trendSign() const;
    double plainValue() const;
    double positionValue() const;
    double debitValue() const;
    void markNegative(double remainder, bool& negative) const;
    // acc less the position value reduction, which may take no more than the
    // bought value holds.
    double cappedBuyReduction(double acc, double val) const;
    double corrValuation(const TDiscountsEx& given, bool forceOwn, bool signCheck, int side, bool withLocks,
                         double shortageLimit, bool& negative, double money, const TCUR& cur, bool fullNetting,
                         bool isLong) const;

    std::string currCode;
    std::string varMargCurrCode;
    std::string classCode;
    std::string tag;
    std::string tradeAccount;
};

bool IsSecMarginForMDPlusClient(const IMDPlusStorage& storage, const TDiscountsEx& discounts);
} // namespace MDPLUS
} // namespace DL
