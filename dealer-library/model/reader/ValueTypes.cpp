/*
 * Converts the library's small value types between settings text, internal enums and the MDL
 * enums, and implements their comparison, scaling and limit rules. Text that matches no known word
 * becomes an undefined, other or invalid code instead of raising an error. Code lists carry a
 * separate flag for the "all" keyword, and per-side rates treat a negative number as not set,
 * which is what lets a side fall back to the common rate. The lookup maps and the shared constants
 * are built while the module loads.
 */
#include "ValueTypes.h"

#include <cstring>
#include <utility>

#include "CodeLists.h"
#include "EmptyValues.h"
#include "EngineConstants.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniParser.h"
#include "Tolerance.h"

namespace DL
{
namespace
{
// The one spelling of the "all" keyword used here for reading and writing. Comparisons with it are
// exact, so case matters.
const std::string& allKeyword()
{
    return TIniParser::GetIniParamCodeUp(TIniParser::ipcALL);
}

// Asset-type texts both ways, built while the module loads.
const std::pair<MDL_AssetType, const char*> assetTypeTexts[] = {
    {MDL_ASSET_NOTSPECIFIED, "NOTSPECIFIED"},
    {MDL_ASSET_SPOT, "SPOT"},
    {MDL_ASSET_FORWARD, "FORWARD"},
    {MDL_ASSET_SWAP, "SWAP"},
    {MDL_ASSET_TIME_DEPOSIT, "TIME_DEPOSIT"},
    {MDL_ASSET_CERTIFICATE_OF_DEPOSIT, "CERTIFICATE_OF_DEPOSIT"},
    {MDL_ASSET_PMSPOT, "PMSPOT"},
    {MDL_ASSET_NDF, "NDF"},
    {MDL_ASSET_FLEXFORWARD, "FLEXFORWARD"},
};

std::map<std::string, MDL_AssetType> makeTextToAssetType()
{
    std::map<std::string, MDL_AssetType> map;
    for (const auto& [type, text] : assetTypeTexts)
    {
        map.emplace(text, type);
    }
    return map;
}

// Keyed by plain integer because EnumToAssetType accepts any int32_t, including numbers that are
// no enumerator.
std::map<int32_t, std::string> makeAssetTypeToText()
{
    std::map<int32_t, std::string> map;
    for (const auto& [type, text] : assetTypeTexts)
    {
        map.emplace(type, text);
    }
    return map;
}

// Both maps must stay below assetTypeTexts, since globals of one source file are initialised from
// top to bottom.
const std::map<std::string, MDL_AssetType> g_textToAssetType = makeTextToAssetType();
const std::map<int32_t, std::string> g_assetTypeToText = makeAssetTypeToText();

// Zero is a real rate; only a negative one means not set. The fallback in GetEffectiveRate and the
// scaling below rely on this.
bool isRateSet(double rate)
{
    return MIsGEZero(rate);
}
} // namespace

// A strict less-than on upper-cased characters: 'a' and 'A' are equivalent because neither is less
// than the other. The casts keep bytes above 127 from turning negative where char is signed.
bool StringMapComparerFunc::nocase_compare(char a, char b)
{
    return AsciiUpper(static_cast<unsigned char>(a)) < AsciiUpper(static_cast<unsigned char>(b));
}

TSide::TSide(const std::string& text) : side(esUndefined)
{
    *this = text;
}

// Goes through the text form. A one-character string is never empty, so this constructor cannot
// yield esBoth.
TSide::TSide(char character) : TSide(std::string(1, character))
{
}

TSide& TSide::operator=(const std::string& text)
{
    // Empty text means both sides, while any other unknown text is undefined. StrToEnumSide has a
    // different rule: it expects the "all" keyword for both sides.
    side = text == BUY_S ? esBuy : text == SELL_S ? esSell : text.empty() ? esBoth : esUndefined;
    return *this;
}

std::string TSide::ToString() const
{
    switch (side)
    {
    case esBuy:
        return BUY_S;
    case esSell:
        return SELL_S;
    case esBoth:
        return EMPTY_S;
    default:
        return undefined;
    }
}

TCommType::TCommType(const std::string& text) : type(ectUndefined)
{
    *this = text;
}

// Empty text counts as fixed, and ToString then writes the FIXED word, so an empty setting does
// not come back as empty.
TCommType& TCommType::operator=(const std::string& text)
{
    if (text == TRADE_MAX)
    {
        type = ectTradeMax;
    }
    else if (text == TRADE_MIN)
    {
        type = ectTradeMin;
    }
    else if (text == FIXED || text.empty())
    {
        type = ectFixed;
    }
    else
    {
        type = ectUndefined;
    }
    return *this;
}

std::string TCommType::ToString() const
{
    switch (type)
    {
    case ectTradeMax:
        return TRADE_MAX;
    case ectTradeMin:
        return TRADE_MIN;
    case ectFixed:
        return FIXED;
    default:
        return undefined;
    }
}

// Accepts upper-case 'B' and 'S' only, and has no character for both sides.
ESide CharToEnumSide(char character)
{
    return character == 'B' ? esBuy : character == 'S' ? esSell : esUndefined;
}

ESide StrToEnumSide(const std::string& text)
{
    if (text == BUY_S)
    {
        return esBuy;
    }
    if (text == SELL_S)
    {
        return esSell;
    }
    return text == allKeyword() ? esBoth : esUndefined;
}

// Returns a reference to a shared string, so no copy is made. An undefined side gives EMPTY_S, not
// the "all" keyword.
const std::string& EnumSideToStr(ESide side)
{
    switch (side)
    {
    case esBoth:
        return allKeyword();
    case esBuy:
        return BUY_S;
    case esSell:
        return SELL_S;
    default:
        return EMPTY_S;
    }
}

EREPOCommType StrToEnumREPOCommType(const std::string& text)
{
    static const std::pair<const char*, EREPOCommType> table[] = {
        {"REPOFIXED", erctRepoFixed},
        {"REPOTRADE", erctRepoTrade},
        {"REPOTRADE_MAX", erctRepoTradeMax},
        {"REPOTRADE_SUM", erctRepoTradeSum},
    };
    // Whole words are compared, so REPOTRADE does not catch REPOTRADE_MAX and the order of the
    // table does not matter.
    for (const auto& [word, code] : table)
    {
        if (text == word)
        {
            return code;
        }
    }
    return erctOther;
}

// Matches the exact upper-case text. Unknown text gives MDL_ASSET_INVALID, which differs from the
// listed NOTSPECIFIED.
MDL_AssetType AssetTypeToEnum(const std::string& text)
{
    const auto it = g_textToAssetType.find(text);
    return it == g_textToAssetType.end() ? MDL_ASSET_INVALID : it->second;
}

const std::string& EnumToAssetType(int32_t type)
{
    const auto it = g_assetTypeToText.find(type);
    return it == g_assetTypeToText.end() ? EMPTY_S : it->second;
}

ESide EnumMDLtoDL(MDL_OperationSide side)
{
    switch (side)
    {
    case MDL_SIDE_ALL:
        return esBoth;
    case MDL_SIDE_BUY:
        return esBuy;
    case MDL_SIDE_SELL:
        return esSell;
    default:
        return esUndefined;
    }
}

MDL_OperationSide EnumDLtoMDL(ESide side)
{
    switch (side)
    {
    case esBoth:
        return MDL_SIDE_ALL;
    case esBuy:
        return MDL_SIDE_BUY;
    case esSell:
        return MDL_SIDE_SELL;
    default:
        return MDL_SIDE_NONE;
    }
}

ECommType EnumMDLtoDL(MDL_CommissionType type)
{
    // The cast requires both enums to number the commission types alike from fixed to trade-min. A
    // type added to one enum must get the same number in the other, and the range checks here and
    // in the reverse conversion must be widened.
    return type >= MDL_COMM_FIXED && type <= MDL_COMM_TRADE_MIN ? static_cast<ECommType>(type) : ectUndefined;
}

MDL_CommissionType EnumDLtoMDL(ECommType type)
{
    // A type out of range comes back as the number of ectUndefined in the MDL type, so callers can
    // receive a value outside the fixed to trade-min range.
    return type >= ectFixed && type <= ectTradeMin ? static_cast<MDL_CommissionType>(type)
                                                   : static_cast<MDL_CommissionType>(ectUndefined);
}

bool operator<(const TTime& a, const TTime& b)
{
    // Minutes count only when the hours are equal: 9:59 comes before 10:00 although 59 is greater
    // than 0.
    return a.hour < b.hour || (a.hour == b.hour && a.minute < b.minute);
}

bool operator<(const TTimeInterval& a, const TTimeInterval& b)
{
    // Equality of the starts is worked out from less-than alone. 9:00-12:00 sorts before
    // 9:00-18:00, since equal starts leave the decision to the ends.
    if (a.from < b.from || b.from < a.from)
    {
        return a.from < b.from;
    }
    return a.to < b.to;
}

// An interval of 0:00-0:00 counts as the default, so it cannot be told apart from one that was
// never filled in.
bool TTimeInterval::IsDefValue() const
{
    return from.hour == 0 && from.minute == 0 && to.hour == 0 && to.minute == 0;
}

bool TTimeInterval::IsTTimeInInterval(const TTime& time) const
{
    // An end earlier than the start means the interval runs over midnight. For 22:00-6:00, 23:00
    // passes the first test and 5:00 the second, while 12:00 fails both. Both ends belong to the
    // interval in either branch.
    if (to < from)
    {
        return !(time < from) || !(to < time);
    }
    return !(time < from) && !(to < time);
}

void TRowListWithAll::FillFromArrayStrings(const MDL_Array<char*>* list, bool keepCase)
{
    rows.clear();
    isAll = false;
    // A missing or empty list ends up with no rows and isAll false, so IsInSettings answers false
    // for every code.
    if (list == nullptr || list->count == 0 || list->items == nullptr)
    {
        return;
    }
    // The keyword counts only as the first entry, and the rest of the list is then ignored.
    if (list->items[0] != nullptr && allKeyword() == list->items[0])
    {
        isAll = true;
        return;
    }
    for (uint64_t i = 0; i < list->count; ++i)
    {
        if (list->items[i] == nullptr)
        {
            continue;
        }
        rows.insert(keepCase ? std::string(list->items[i]) : StrUpper(list->items[i]));
    }
}

void TRowListWithAll::FillFromStr(const std::string& text)
{
    rows.clear();
    // The whole text must equal the keyword; otherwise it is split at commas. The rows are cleared
    // beforehand, so nothing from an earlier fill remains.
    isAll = text == allKeyword();
    if (!isAll)
    {
        ParseRowWithDelimsToListRows(&rows, text, ",");
    }
}

std::string TRowListWithAll::ToStr() const
{
    if (isAll)
    {
        return allKeyword();
    }
    std::string text;
    GetRowWithDelimsFromListRows(text, rows.begin(), rows.end(), ",");
    return text;
}

bool TRowListWithAll::IsInSettings(const std::string& code) const
{
    return isAll || rows.count(code) != 0;
}

// For reading: an unknown class gives a shared empty list, so the result can be used at once. The
// non-const overload returns null instead, so that a caller who wants to change a list never gets
// the shared one.
const TRowListWithAll& TClassToRowListWithAll::GetElem(const std::string& classCode) const
{
    const auto it = m_list.find(classCode);
    return it == m_list.end() ? emptyRowListWithAll_ : it->second;
}

TRowListWithAll* TClassToRowListWithAll::GetElem(const std::string& classCode)
{
    const auto it = m_list.find(classCode);
    return it == m_list.end() ? nullptr : &it->second;
}

std::string TClassToRowListWithAll::ToStr(const std::string& suffix) const
{
    std::string text;
    for (const auto& [classCode, list] : m_list)
    {
        // With suffix "_X", class "ABC" gives a line that starts with "ABC_X=" followed by its
        // list.
        text += classCode + suffix + "=" + list.ToStr() + "\n";
    }
    return text;
}

// A side's own rate wins and the common rate fills the gap. With allRate 0.5, buyRate -1 and
// sellRate 0.2, 'B' gives 0.5 and 'S' gives 0.2. Any other character gets the common rate, and -1
// means that no rate applies.
double TRateWithSide::GetEffectiveRate(char side) const
{
    if (side == 'B' && isRateSet(buyRate))
    {
        return buyRate;
    }
    if (side == 'S' && isRateSet(sellRate))
    {
        return sellRate;
    }
    return isRateSet(allRate) ? allRate : -1;
}

void TRateWithSide::SetRate(char side, double value)
{
    (side == 'B' ? buyRate : side == 'S' ? sellRate : allRate) = value;
}

TRateWithSide TRateWithSide::operator*(double factor) const
{
    TRateWithSide result(*this);
    for (double* rate : {&result.allRate, &result.buyRate, &result.sellRate})
    {
        // Unset rates are left alone: -1 times a factor of 0 would give zero, which reads as a
        // rate that is set.
        if (isRateSet(*rate))
        {
            *rate *= factor;
        }
    }
    return result;
}

bool TRateWithSide::IsSet() const
{
    return isRateSet(allRate) || isRateSet(buyRate) || isRateSet(sellRate);
}

TThreeRatesWithSide::TThreeRatesWithSide(const TRateWithSide& rate0, const TRateWithSide& rate1,
                                         const TRateWithSide& rate2)
    : rates{rate0, rate1, rate2}
{
}

TThreeRatesWithSide TThreeRatesWithSide::operator*(double factor) const
{
    return TThreeRatesWithSide(rates[0] * factor, rates[1] * factor, rates[2] * factor);
}

double TThreeRatesWithSide::GetEffectiveRate(int32_t kind, char side) const
{
    // A kind outside 0 to 2 gives the same -1 as a rate that is not set, so callers cannot tell
    // the two apart.
    return kind >= 0 && kind <= 2 ? rates[kind].GetEffectiveRate(side) : -1;
}

namespace
{
// Takes arrays of exactly three, checked by the compiler. Values within a tolerance of 0.1 count
// as zero.
bool allWithinTenth(const double (&values)[3])
{
    return MIsZero(values[0], 0.1) && MIsZero(values[1], 0.1) && MIsZero(values[2], 0.1);
}
} // namespace

bool TExchCommRate::IsZero() const
{
    return allWithinTenth(rates);
}

// All three values are scaled without a test, because these amounts have no "not set" marker as
// the per-side rates do.
TExchCommValue TExchCommValue::operator*(double factor) const
{
    return TExchCommValue(values[0] * factor, values[1] * factor, values[2] * factor);
}

void TExchCommValue::ApplyMaxValue(const TExchCommValue& limits)
{
    for (int i = 0; i < 3; ++i)
    {
        // A limit of zero or less means no limit. Values 5, 5, 5 with limits 3, 0, 10 become 3, 5,
        // 5.
        if (MIsGTZero(limits.values[i]))
        {
            values[i] = std::min(values[i], limits.values[i]);
        }
    }
}

void TExchCommValue::ApplyMinValue(const TExchCommValue& limits)
{
    for (int i = 0; i < 3; ++i)
    {
        // The lower bound follows the same rule: values 1, 1, 5 with limits 3, 0, 4 become 3, 1,
        // 5. If a minimum exceeds the maximum, whichever method is called last decides.
        if (MIsGTZero(limits.values[i]))
        {
            values[i] = std::max(values[i], limits.values[i]);
        }
    }
}

bool TExchCommValue::IsZero() const
{
    return allWithinTenth(values);
}

bool TUserIDCommRates::IsTradeComm() const
{
    return !MIsZero(values[2], 0.1) || !MIsZero(values[3], 0.1);
}

bool TUserIDCommRates::IsSet() const
{
    // The first two values use the default tolerance of MIsZero, while the last two use the wider
    // 0.1 of IsTradeComm. A value of 0.05 in either of the last two does not count as set.
    return !MIsZero(values[0]) || !MIsZero(values[1]) || IsTradeComm();
}

TDiscountsEx::TDiscountsEx() : TDiscountsEx(1, 1e50, 1, 1e50, "", false, false)
{
}

TDiscountsEx::TDiscountsEx(double dLong, double dShort, double longValue2_, double shortValue2_, const char* currency_,
                           bool bC_, bool bS_)
    : DLong(dLong), DShort(dShort), longValue2(longValue2_), shortValue2(shortValue2_), currency{}, bC(bC_), bS(bS_)
{
    // A null currency is stored as empty text. The size passed is that of the member array, so it
    // follows if the array's length changes.
    strncpy_0(currency, currency_ == nullptr ? "" : currency_, sizeof currency);
}

// Each field starts with a semicolon so that the output can be appended to a log line already
// begun. longValue2 and shortValue2 are not printed.
void TDiscountsEx::ToLog(std::ostream& stream) const
{
    stream << "; DLong:" << DoubleToStringWithWidth(DLong, 4, 20)
           << "; DShort:" << DoubleToStringWithWidth(DShort, 4, 20) << "; RCur:" << currency
           << "; bC:" << BoolToString(bC) << "; bS:" << BoolToString(bS);
}

// Compares position by position, so the same ids in another order are not equal.
bool TClientTemplateIds::operator==(const TClientTemplateIds& other) const
{
    return ids[0] == other.ids[0] && ids[1] == other.ids[1] && ids[2] == other.ids[2];
}

bool TClientTemplateIds::operator!=(const TClientTemplateIds& other) const
{
    return !(*this == other);
}

TPreTradeSettings::TPreTradeSettings()
{
    // Construction shares reset() so that a new object and a reset one are in the same state; a
    // new member should be cleared there.
    reset();
}

void TPreTradeSettings::reset()
{
    text.clear();
    value = 0;
    std::memset(code, 0, sizeof code);
    enabled = false;
}

void TFloodControlSettings::reset()
{
    values[0] = values[1] = values[2] = 0;
}

// Both flags start at 1, unlike the zeroed members beside them.
TSubBrokerData::TSubBrokerData() : subBroker{}, globalLimit{}, flag1(1), flag2(1)
{
}

// A shared instance holding the default constructor's values. Globals in other source files should
// not read it while they are being constructed, since the order of initialisation between files is
// not fixed.
const TDiscountsEx NM_Discs;
} // namespace DL
