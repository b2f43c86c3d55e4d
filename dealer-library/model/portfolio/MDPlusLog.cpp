// The margin log texts of the MD+ model: one line per result record or
// group, with one parenthesised record per asset.
#include <iterator>
#include <ostream>

#include "MDPlusRisk.h"
#include "Rounding.h"
#include "Tolerance.h"

namespace DL
{
namespace MDPLUS
{
namespace
{
// The log's number form: fixed with n decimals, general when wider than 20.
std::string D(double x, int16_t decimals)
{
    return DoubleToStringWithWidth(x, decimals, 20);
}

// Values within this of zero are left out of a record.
constexpr double SHOWN_TOLERANCE = 0.1;

// The theoretical price and the premium change come from the risk record, not from the option
// parameters, so that record must be filled first.
void OptionPartToLog(std::ostream& s, const TOptParams& o, const TRiskEx& risk)
{
    s << "; lot:" << D(o.optionLot, 2) << "; sType:" << ContractTypeToStr(o.contractType)
      << "; strike:" << D(o.strike, 6) << "; stock:" << D(o.underlyingPrice, 6)
      << "; theor:" << D(risk.params.theorPrice, 6) << "; ytm:" << D(o.timeToExpiry, 6)
      << "; vlt:" << D(o.volatility, 4) << "; vltUp:" << D(o.volatilityUp, 2) << "; vltDwn:" << D(o.volatilityDown, 2)
      << "; dThr:" << D(o.thresholdCoeff, 2) << "; riskFR:" << D(o.riskFreeRate, 6) << "; div:" << D(o.dividendRate, 6)
      << "; premDelta:" << D(risk.v[rvOptPremChange], 6);
}

// The fields printed depend on the asset type, the marginal flag and the group's settings, so a
// reader of the log cannot count on fixed columns. Only securities and futures carry a class code
// after the key, and only securities add the trade account.
void AssetRecordToLog(std::ostream& s, const std::string& key, const TRiskEx& risk, const TAssetGroupRisk& group)
{
    const TAdditionalParamsToLog& p = risk.params;
    const bool security = p.type == atDepo;
    const bool secOrFut = security || p.type == atFutures;
    s << "(" << key;
    if (secOrFut)
    {
        s << ":" << p.classCode;
    }
    if (security)
    {
        s << ":" << p.tradeAccount;
    }
    s << "; type:" << EAssetTypeToStr(p.type) << "; marg:" << BoolToString(risk.marginal) << "; curr:" << p.currCode
      << "; qty:" << D(p.qty.asDouble(), 2) << "; pr:" << D(p.price, 6);
    // A lot size of 1 is left out of the text, while the value below is multiplied by the lot size
    // either way.
    if (secOrFut && p.lotSize != 1)
    {
        s << "; lotsz:" << IntToString(p.lotSize);
    }
    s << "; val:" << D(p.qty.asDouble() * p.price * p.lotSize, 6);
    p.discounts.ToLog(s);

    // Netting type 1 shows the long and short discounted values, any other type the full risk
    // pair. The inverse values appear only when they stand out from zero: 0.05 is left out, 2 is
    // printed.
    if (group.nettingType == 1)
    {
        s << "; DLongV:" << D(risk.v[rvDLongV], 6) << "; DShortV:" << D(risk.v[rvDShortV], 6);
        if (!MIsZero(risk.v[rvDLongVInv], SHOWN_TOLERANCE))
        {
            s << "; DLongV_inv:" << D(risk.v[rvDLongVInv], 6);
        }
        if (!MIsZero(risk.v[rvDShortVInv], SHOWN_TOLERANCE))
        {
            s << "; DShortV_inv:" << D(risk.v[rvDShortVInv], 6);
        }
    }
    else
    {
        s << "; DFullRisk_Long:" << D(risk.v[rvFullRiskLong], 6)
          << "; DFullRisk_Short:" << D(risk.v[rvFullRiskShort], 6);
    }
    if (group.relRiskShown)
    {
        s << "; RelRisk:" << D(risk.v[rvRelRisk], 6);
    }
    if (!MIsZero(risk.v[rvNMRisk], SHOWN_TOLERANCE))
    {
        s << "; NMRisk:" << D(risk.v[rvNMRisk], 6);
    }
    if (risk.marginal)
    {
        s << "; l_MForNMVal:" << D(risk.v[rvLockedMForNM], 6);
    }

    s << "; l_b:" << D(p.lockedBuyQty.asDouble(), 2) << "; l_bv:" << D(p.lockedBuyVal, 2)
      << "; l_s:" << D(p.lockedSellQty.asDouble(), 2) << "; l_sv:" << D(p.lockedSellVal, 2);
    // Money and securities share the first fields, and money then adds its own. Options on shares
    // and undefined assets reach the default and get no part of their own.
    switch (p.type)
    {
    case atMoney:
    case atDepo:
        s << "; posValRed:" << D(p.posValRed, 2) << "; l_OutVal:" << D(risk.v[rvLockedOutVal], 2);
        if (p.type == atMoney)
        {
            s << "; l_NegVal:" << D(risk.v[rvLockedNegVal], 2) << "; CURmax:" << D(p.cur.CURmax, 2)
              << "; CURmin:" << D(p.cur.CURmin, 2) << "; optPrem:" << D(risk.v[rvOptPremChange], 2)
              << "; Comm:" << D(p.comm, 2);
        }
        break;
    case atFutures:
        s << "; VM:" << D(p.varMargin, 2);
        break;
    case atOption:
        // An option without parameters skips its option part but still prints VM.
        if (p.optParams)
        {
            OptionPartToLog(s, *p.optParams, risk);
        }
        s << "; VM:" << D(p.varMargin, 2);
        break;
    default:
        break;
    }
    // The trailing space separates this record from the next one, and the last record from the
    // GRisk text that GroupRiskRecordToLog appends.
    s << ") ";
}
} // namespace

// The results are string literals, so callers may keep the pointer. A value outside the
// enumerators gives an empty text, not null, and can be streamed without a test.
const char* EAssetTypeToStr(EAssetType type)
{
    switch (type)
    {
    case atMoney:
        return "money";
    case atDepo:
        return "depo";
    case atFutures:
        return "fut";
    case atOption:
        return "opt";
    case atOptionOnShares:
        return "opt_shr";
    case atUndef:
        return "undef";
    default:
        return "";
    }
}

const char* ContractTypeToStr(TContractType type)
{
    // Indexed by the numeric value of the enum, so the order here has to follow TContractType:
    // value 2 prints Call_P. An enumerator inserted in the middle without its entry here would
    // shift the names after it.
    static const char* const names[] = {"Spot", "Fut", "Call_P", "Put_P", "Call_M", "Put_M"};
    const int index = static_cast<int>(type);
    // Values below zero or past the table give an empty text instead of a read outside the array.
    return index >= 0 && index < static_cast<int>(std::size(names)) ? names[index] : "";
}

TAdditionalParamsToLog::TAdditionalParamsToLog() = default;

// Option parameters are not among the arguments; FillFromAsset copies those.
TAdditionalParamsToLog::TAdditionalParamsToLog(
    const std::string& classCode_, const std::string& tradeAccount_, const std::string& currCode_,
    const std::string& tag_, const MDepoCount& qty_, const MDepoCount& lockedBuyQty_, const MDepoCount& lockedSellQty_,
    double lockedBuyVal_, double lockedSellVal_, double price_, int32_t lotSize_, double varMargin_, EAssetType type_,
    const TCUR& cur_, const TDiscountsEx& discounts_, double comm_, double posValRed_, double theorPrice_)
    : classCode(classCode_), tradeAccount(tradeAccount_), currCode(currCode_), tag(tag_), type(type_), qty(qty_),
      lockedBuyQty(lockedBuyQty_), lockedSellQty(lockedSellQty_), lockedBuyVal(lockedBuyVal_),
      lockedSellVal(lockedSellVal_), price(price_), lotSize(lotSize_), varMargin(varMargin_), cur(cur_),
      discounts(discounts_), comm(comm_), posValRed(posValRed_), theorPrice(theorPrice_)
{
}

void TAdditionalParamsToLog::FillFromAsset(const TAsset& asset, bool withReduction)
{
    classCode = asset.GetClassCode();
    tradeAccount = asset.GetTradeAccount();
    currCode = asset.GetCurrCode();
    tag = asset.GetTag();
    type = asset.type;
    qty = asset.qty;
    lockedBuyQty = asset.lockedBuyQty;
    lockedSellQty = asset.lockedSellQty;
    lockedBuyVal = asset.lockedBuyVal;
    lockedSellVal = asset.lockedSellVal;
    price = asset.price;
    lotSize = asset.lotSize;
    varMargin = asset.varMargin;
    discounts = asset.discounts;
    theorPrice = asset.theorPrice;
    // The currency figures and comm are not read from the asset. They are reset, so a record
    // filled a second time keeps nothing from its first use, and a caller that wants them shown
    // must set them after this call.
    cur = TCUR();
    comm = 0;
    // Without the reduction the log shows 0 even if the asset has one.
    posValRed = withReduction ? asset.GetPosValReduction() : 0;
    optParams = asset.optParams;
}

void FillAssetParamsForLog(const TAsset& option, TGroupRiskLogMap& logMap, TAssetGroupRisk& groupRisk,
                           double optionsRisk, double premChange, bool enabled)
{
    // With logging off, neither the group nor the map is touched.
    if (!enabled)
    {
        return;
    }
    TRiskEx risk;
    risk.params.FillFromAsset(option, true);
    risk.v[rvOptRisk] = optionsRisk;
    risk.v[rvOptPremChange] = premChange;
    // Options without parameters share the empty key.
    const std::string key = option.optParams ? option.optParams->optionKey : std::string();
    // The record goes into the group before the group goes into the map, so that the map's entry
    // already holds this option.
    groupRisk.assetRisks.insert(key, risk);
    logMap.emplace(key, groupRisk);
}

void TAssetGroupRisk::ToLog(std::ostream& stream) const
{
    for (const auto& [key, risk] : assetRisks)
    {
        // The group passes itself along because its netting type and relRiskShown decide what each
        // record prints.
        AssetRecordToLog(stream, key, risk, *this);
    }
}

std::string TMargParams::ToLog() const
{
    // A corrMarg above 1e25 raises the short mark even when nmShort is not set, so 1e30 alone
    // prints it as true.
    const bool shortFlag = nmShort || corrMarg > 1e25;
    return "minMarg:" + D(minMarg, 2) + "; minMargNetto:" + D(minMargNetto, 2) + "; initMarg:" + D(initMarg, 2) +
           "; initMargNetto:" + D(initMargNetto, 2) + "; corrMarg:" + D(corrMarg, 2) +
           "; portfolio:" + D(portfolio, 2) + "; NPR1_corr:" + D(NPR1_corr, 2) + "; NPR2:" + D(NPR2, 2) +
           "; NPR1_corrNetto:" + D(NPR1_corrNetto, 2) + "; NPR2Netto:" + D(NPR2Netto, 2) +
           "; NM_Short:" + BoolToString(shortFlag);
}

std::string GroupRiskRecordToLog(std::ostringstream& stream, const std::string& clientCode, const std::string& key,
                                 const TAssetGroupRisk& risk)
{
    // The caller's stream is reused. str drops the old text and clear resets the error state,
    // without which a stream that failed once would swallow this record too. Format settings made
    // by the caller stay in force.
    stream.str(std::string());
    stream.clear();
    stream << "[" << clientCode << "] "
           << "CalcMarg: "
           << "Set:" << key;
    // Either condition brings the BI part, but the threshold and relative risk sums belong to
    // option groups alone. They go to the stream without D, so they follow the stream's own number
    // format.
    if (risk.relRiskShown || risk.optionsGroup)
    {
        stream << "; BI:" << risk.bi << "; BICurr:" << risk.biCurr;
        risk.biDiscounts.ToLog(stream);
        if (risk.optionsGroup)
        {
            stream << "; thresMarg:" << risk.thresMarg << "; optRelRisk:" << risk.optRelRisk
                   << "; instrRelRisk:" << risk.instrRelRisk;
        }
    }
    stream << " ";
    risk.ToLog(stream);
    stream << "GRisk:" << D(risk.CalcTotalRisk(), 2);
    return stream.str();
}
} // namespace MDPLUS
} // namespace DL
