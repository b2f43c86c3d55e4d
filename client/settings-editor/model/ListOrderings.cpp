#include "model/ListOrderings.h"

#include <cmath>
#include <cstdint>

#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel
{
namespace
{

// A whole number in plain decimal: an optional sign and digits only.
bool ReadWholeNumber(const AnsiString& text, std::int64_t& number)
{
    std::size_t at = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
    {
        at = 1;
    }
    if (at >= text.size() || text.size() - at > 18)
    {
        return false;
    }
    for (std::size_t i = at; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
        {
            return false;
        }
    }
    number = std::stoll(text);
    return true;
}

int Chain(int first, int second)
{
    return first ? first : second;
}

int Chain3(int first, int second, int third)
{
    return first ? first : (second ? second : third);
}

} // namespace

// ------------------------------------------------------------ primitives

int CompareBytes(const AnsiString& a, const AnsiString& b)
{
    // char_traits<char> compares as unsigned char: the code page's byte order.
    const int result = a.compare(b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

int CompareLocale(const AnsiString& a, const AnsiString& b, bool caseSensitive)
{
    return caseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

int CompareAddresses(const void* a, const void* b)
{
    const auto x = reinterpret_cast<std::uintptr_t>(a);
    const auto y = reinterpret_cast<std::uintptr_t>(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

AnsiString JoinedList(const TStrings& list, const AnsiString& separator)
{
    AnsiString joined;
    for (int i = 0; i < list.Count(); ++i)
    {
        if (i)
        {
            joined += separator;
        }
        joined += list.Strings(i);
    }
    return joined;
}

AnsiString CommaTextOf(const TStrings& list)
{
    AnsiString joined;
    for (int i = 0; i < list.Count(); ++i)
    {
        const AnsiString item = list.Strings(i);
        if (i)
        {
            joined += ',';
        }
        if (item.find_first_of(" ,\"") != AnsiString::npos)
        {
            joined += '"' + item + '"';
        }
        else
        {
            joined += item;
        }
    }
    return joined;
}

AnsiString ListText(const TStrings& list)
{
    AnsiString text;
    for (int i = 0; i < list.Count(); ++i)
    {
        text += list.Strings(i) + "\r\n";
    }
    return text;
}

// ------------------------------------------------------- client codes

AnsiString GeneralFirstSortKey(const AnsiString& code)
{
    return code == "<GENERAL>" ? AnsiString(12, '!') : code;
}

int CompareCodesGeneralFirst(const AnsiString& a, const AnsiString& b)
{
    return CompareBytes(GeneralFirstSortKey(a), GeneralFirstSortKey(b));
}

int CompareClientCodes(const AnsiString& a, const AnsiString& b)
{
    std::int64_t numberA = -1;
    std::int64_t numberB = -1;
    const bool numericA = ReadWholeNumber(a, numberA) && numberA >= 0;
    const bool numericB = ReadWholeNumber(b, numberB) && numberB >= 0;
    if (numericA != numericB)
    {
        return numericA ? -1 : 1;
    }
    if (numericA && numberA != numberB)
    {
        return numberA < numberB ? -1 : 1;
    }
    if (!numericA)
    {
        const bool generalA = a == "<GENERAL>";
        const bool generalB = b == "<GENERAL>";
        if (generalA != generalB)
        {
            return generalA ? -1 : 1;
        }
    }
    return CompareBytes(GeneralFirstSortKey(a), GeneralFirstSortKey(b));
}

TSectionReadingKey SectionReadingKey(const AnsiString& name)
{
    TSectionReadingKey key;
    ParseClientSectionName(name, key.code, key.limitKind);
    return key;
}

int CompareSectionReadingKeys(const TSectionReadingKey& keyA, const AnsiString& a, const TSectionReadingKey& keyB,
                              const AnsiString& b)
{
    if (const int code = CompareBytes(keyA.code, keyB.code))
    {
        return code;
    }
    if (const int kind = CompareNumbers(keyA.limitKind, keyB.limitKind))
    {
        return kind;
    }
    return CompareBytes(a, b);
}

int CompareSectionNamesForReading(const AnsiString& a, const AnsiString& b)
{
    return CompareSectionReadingKeys(SectionReadingKey(a), a, SectionReadingKey(b), b);
}

// ------------------------------------------------------- other orders

int CompareFirstListItems(const TStrings* a, const TStrings* b)
{
    const AnsiString first = a && a->Count() ? a->Strings(0) : AnsiString();
    const AnsiString second = b && b->Count() ? b->Strings(0) : AnsiString();
    return CompareLocale(first, second, true);
}

int IntegerDifference(int a, int b)
{
    // Kept within the integers: the sign is what the sorts use.
    const std::int64_t difference = static_cast<std::int64_t>(a) - b;
    return static_cast<int>(std::clamp<std::int64_t>(difference, INT32_MIN, INT32_MAX));
}

int CompareIntegerTexts(const AnsiString& a, const AnsiString& b)
{
    int x = 0;
    int y = 0;
    if (!TryStrToInt(Trim(a), x) || !TryStrToInt(Trim(b), y))
    {
        return 0;
    }
    return CompareNumbers(x, y);
}

int CompareCommissionScaleRows(const TCommissionScaleRow* a, const TCommissionScaleRow* b)
{
    return Chain(CompareNumbers(a->threshold, b->threshold), CompareAddresses(a, b));
}

int CompareAllowedSecurities(const TAllowedSecurity* a, const TAllowedSecurity* b)
{
    return Chain3(CompareBytes(a->classCode, b->classCode), CompareBytes(a->trdAcc, b->trdAcc), CompareAddresses(a, b));
}

int CompareCommonSecTrdAcc(const TThreeCodes* a, const TThreeCodes* b)
{
    int result =
        Chain3(CompareBytes(a->first, b->first), CompareBytes(a->second, b->second), CompareBytes(a->third, b->third));
    return Chain(result, CompareAddresses(a, b));
}

int CompareLimitKindClasses(const TLimitKindClasses* a, const TLimitKindClasses* b)
{
    return Chain(CompareNumbers(a->limitKind, b->limitKind),
                 CompareBytes(JoinedList(a->classes, ", "), JoinedList(b->classes, ", ")));
}

int CompareLimitKindClassesSettleCodes(const TLimitKindSettleCodes* a, const TLimitKindSettleCodes* b)
{
    return Chain(CompareNumbers(a->limitKind, b->limitKind),
                 CompareBytes(JoinedList(a->classes, ", "), JoinedList(b->classes, ", ")));
}

int CompareCorrelations(const TCorrelationItem* a, const TCorrelationItem* b)
{
    int result = Chain3(CompareBytes(a->first, b->first), CompareBytes(a->second, b->second),
                        CompareBytes(a->currency, b->currency));
    return Chain3(result, CompareNumbers(a->mode, b->mode),
                  Chain(CompareNumbers(a->spread, b->spread), CompareNumbers(a->discount, b->discount)));
}

int CompareSecuritySideTerm(const TSecuritySideTermAndClassCodes* a, const TSecuritySideTermAndClassCodes* b)
{
    return Chain3(Chain(CompareBytes(a->security, b->security), CompareBytes(a->classes, b->classes)),
                  CompareNumbers(a->side, b->side), CompareNumbers(a->term, b->term));
}

int CompareReferencePrices(const TReferencePrice* a, const TReferencePrice* b)
{
    return CompareBytes(a->instrument, b->instrument);
}

int CompareMarketToLimitPercents(const TMarketToLimitOrderPricePercent* a, const TMarketToLimitOrderPricePercent* b)
{
    return CompareBytes(a->instrument, b->instrument);
}

int CompareBoardTags(const TBoardTag* a, const TBoardTag* b)
{
    return Chain(CompareBytes(a->key, b->key), CompareAddresses(a, b));
}

int CompareThreeStrings(const TThreeStringsStruct* a, const TThreeStringsStruct* b)
{
    return Chain3(CompareLocale(a->first, b->first, false), CompareLocale(a->second, b->second, false),
                  CompareLocale(a->third, b->third, false));
}

int CompareStringToStringList(const TDEStringToStringList* a, const TDEStringToStringList* b)
{
    return Chain(CompareLocale(a->key, b->key, false), CompareLocale(ListText(a->values), ListText(b->values), false));
}

int CompareVolumeRows(const TVolumeCommissionRow* a, const TVolumeCommissionRow* b)
{
    int result = 0;
    if (CompareNulls(a, b, result))
    {
        return result;
    }
    return Chain(CompareNumbers(a->threshold, b->threshold), CompareNumbers(a->side, b->side));
}

int CompareVolumeGroups(const TVolumeCommissionGroup* a, const TVolumeCommissionGroup* b)
{
    return CompareFirstListItems(a ? &a->classes : nullptr, b ? &b->classes : nullptr);
}

int CompareRepoScaleGroups(const TRepoScaleGroup* a, const TRepoScaleGroup* b)
{
    return CompareFirstListItems(a ? &a->classes : nullptr, b ? &b->classes : nullptr);
}

int CompareRepoPerDayRates(const TRepoPerDayRate* a, const TRepoPerDayRate* b)
{
    return CompareLocale(JoinedList(a->classes, ","), JoinedList(b->classes, ","), true);
}

int CompareRepoScaleRates(const TRepoScaleRate* a, const TRepoScaleRate* b)
{
    return IntegerDifference(a->term, b->term);
}

int CompareDiscountCodes(const TSecurityDiscounts* a, const TSecurityDiscounts* b)
{
    int result = 0;
    if (CompareNulls(a, b, result))
    {
        return result;
    }
    return CompareBytes(a->code, b->code);
}

int ComparePositionPriceCurrencyItems(const TDEPositionPriceCurrencyItem* a, const TDEPositionPriceCurrencyItem* b)
{
    return CompareLocale(a->currency, b->currency, true);
}

int CompareWriteOffItems(const TDECommissionWriteOffCurrencyItem* a, const TDECommissionWriteOffCurrencyItem* b)
{
    return Chain(CompareLocale(a->code, b->code, true), CompareNumbers(a->kind, b->kind));
}

int CompareProhibitedCPCurrency(const TProhibitedCPAndSettlementCurrency* a,
                                const TProhibitedCPAndSettlementCurrency* b)
{
    return Chain3(CompareLocale(a->first, b->first, true), CompareLocale(a->second, b->second, true),
                  CompareLocale(ListText(a->list), ListText(b->list), true));
}

int CompareRepoTermRestrictions(const TRestrictREPOOperationsBasedOnTerm* a,
                                const TRestrictREPOOperationsBasedOnTerm* b)
{
    return Chain3(
        CompareLocale(a->first, b->first, true), CompareLocale(a->second, b->second, true),
        Chain(CompareLocale(a->third, b->third, true), CompareLocale(ListText(a->list), ListText(b->list), true)));
}

int CompareMaxValueRestrictions(const TRestrictMaxValueForSettlementCurrency* a,
                                const TRestrictMaxValueForSettlementCurrency* b)
{
    return Chain3(CompareLocale(a->text, b->text, true), CompareLocale(ListText(a->list), ListText(b->list), true),
                  CompareSideCodes(a->side, b->side));
}

int CompareSideCodes(int a, int b)
{
    return CompareNumbers(ComboIndexToSideCode(a), ComboIndexToSideCode(b));
}

int CompareFutClientCodes(const TRTSClientCode* a, const TRTSClientCode* b)
{
    return Chain(CompareLocale(a->code, b->code, true), CompareLocale(a->value, b->value, true));
}

int CompareFutClientCodeKey(const AnsiString& code, const TRTSClientCode* record)
{
    return CompareLocale(code, record->code, true);
}

int CompareUsers(const TUserDE* a, const TUserDE* b)
{
    return Chain(CompareBytes(a->UserName, b->UserName), CompareAddresses(a, b));
}

void SortUsers(std::vector<TUserDE>& users)
{
    // Records held by value move while sorted: equal names keep the order
    // they had, which is what the identity rule gives a fixed list.
    std::stable_sort(users.begin(), users.end(),
                     [](const TUserDE& a, const TUserDE& b) { return CompareBytes(a.UserName, b.UserName) < 0; });
}

int CompareGeneralByCode(const TDEClient* a, const TDEClient* b)
{
    return CompareClientCodes(a->Code.str(), b->Code.str());
}

int CompareRestrictionByCode(const TDEClientRestriction* a, const TDEClientRestriction* b)
{
    return CompareClientCodes(a->Code.str(), b->Code.str());
}

void SortClientIndex(TFastDEClientGeneral& index)
{
    index.Sort(
        [](const TObject* a, const TObject* b)
        {
            const auto* x = static_cast<const TDEClient*>(a);
            const auto* y = static_cast<const TDEClient*>(b);
            return Chain(CompareCodesGeneralFirst(x->Code.str(), y->Code.str()), CompareAddresses(x, y));
        });
}

// ------------------------------------------------------------- the sorts

#define SCRIVEL_SORT_BY_CODE(routine, type, field)                                                                     \
    void routine(TOwnedList<type>& list)                                                                               \
    {                                                                                                                  \
        SortList(list, [](const type* a, const type* b) { return CompareShortCodes(a, b, a->field, b->field); });      \
    }
SCRIVEL_SORT_BY_CODE(SortByCode, TCodeList, code)
SCRIVEL_SORT_BY_CODE(SortByClassCode, TClassValue, code)
SCRIVEL_SORT_BY_CODE(SortMinClientAssets, TMinClientAssets, code)
SCRIVEL_SORT_BY_CODE(SortSecurityWeights, TSecurityWeight, code)
SCRIVEL_SORT_BY_CODE(SortClassCommissions, TClassCommissionRate, classCode)
#undef SCRIVEL_SORT_BY_CODE

void SortPriceLimitPercents(TPriceLimitList& list)
{
    std::stable_sort(list.begin(), list.end(),
                     [](const TPriceLimitRow& a, const TPriceLimitRow& b)
                     { return CompareBytes(a.code.str(), b.code.str()) < 0; });
}

void SortCommissionScale(TOwnedList<TCommissionScaleRow>& list)
{
    SortList(list, CompareCommissionScaleRows);
}

void SortAllowedSecurities(TOwnedList<TAllowedSecurity>& list)
{
    SortList(list, CompareAllowedSecurities);
}

void SortCommonSecTrdAcc(TOwnedList<TThreeCodes>& list)
{
    SortList(list, CompareCommonSecTrdAcc);
}

void SortLimitKindClasses(TOwnedList<TLimitKindClasses>& list)
{
    SortList(list, CompareLimitKindClasses);
}

void SortLimitKindClassesSettleCodes(TOwnedList<TLimitKindSettleCodes>& list)
{
    SortList(list, CompareLimitKindClassesSettleCodes);
}

void SortCorrelations(TOwnedList<TCorrelationItem>& list)
{
    SortList(list, CompareCorrelations);
}

void SortIntegerList(std::vector<int>& list)
{
    std::sort(list.begin(), list.end());
}

void SortSecuritySideTerm(TOwnedList<TSecuritySideTermAndClassCodes>& list)
{
    SortList(list, CompareSecuritySideTerm);
}

void SortReferencePrices(TOwnedList<TReferencePrice>& list)
{
    SortList(list, CompareReferencePrices);
}

void SortMarketToLimitPercents(TOwnedList<TMarketToLimitOrderPricePercent>& list)
{
    SortList(list, CompareMarketToLimitPercents);
}

void SortByFirstString(TOwnedList<TBoardTag>& list)
{
    SortList(list, CompareBoardTags);
}

void SortThreeStrings(TOwnedList<TThreeStringsStruct>& list)
{
    SortList(list, CompareThreeStrings);
}

void SortStringToStringList(TOwnedList<TDEStringToStringList>& list)
{
    SortList(list, CompareStringToStringList);
}

void SortVolumeGroups(TOwnedList<TVolumeCommissionGroup>& list)
{
    SortList(list, CompareVolumeGroups);
}

void SortVolumeRows(TOwnedList<TVolumeCommissionRow>& list)
{
    SortList(list, CompareVolumeRows);
}

void SortRepoScaleGroups(TOwnedList<TRepoScaleGroup>& list)
{
    SortList(list, CompareRepoScaleGroups);
}

void SortRepoPerDayRates(TOwnedList<TRepoPerDayRate>& list)
{
    SortList(list, CompareRepoPerDayRates);
}

void SortRepoScaleRates(TOwnedList<TRepoScaleRate>& list)
{
    SortList(list, CompareRepoScaleRates);
}

void SortSecurityDiscounts(TOwnedList<TSecurityDiscounts>& list)
{
    SortList(list, CompareDiscountCodes);
}

void SortSetsOfInstruments(TOwnedList<TSetsOfInstruments>& list)
{
    SortList(list, [](const TSetsOfInstruments* a, const TSetsOfInstruments* b)
             { return CompareLocale(a->name, b->name, true); });
}

void SortSetRows(TOwnedList<TSetsOfInstrumentsSettings>& list)
{
    SortList(list, [](const TSetsOfInstrumentsSettings* a, const TSetsOfInstrumentsSettings* b)
             { return CompareLocale(a->instrument, b->instrument, true); });
}

void SortPositionPriceCurrencyItems(TOwnedList<TDEPositionPriceCurrencyItem>& list)
{
    SortList(list, ComparePositionPriceCurrencyItems);
}

void SortWriteOffItems(TOwnedList<TDECommissionWriteOffCurrencyItem>& list)
{
    SortList(list, CompareWriteOffItems);
}

// ------------------------------------------------------------- searches

namespace
{

bool ListHolds(const TStringList& list, const AnsiString& item)
{
    int index = 0;
    return list.Sorted() ? list.Find(item, index) : list.IndexOf(item) >= 0;
}

void FirstCommonItem(const TStringList& first, const TStringList& second, AnsiString& text)
{
    for (int i = 0; i < first.Count(); ++i)
    {
        if (ListHolds(second, first.Strings(i)))
        {
            text = first.Strings(i);
            return;
        }
    }
}

} // namespace

void FindCommonCPCurrencyEntry(const TProhibitedCPAndSettlementCurrency& record,
                               const TProhibitedCPAndSettlementCurrency& other, AnsiString& text)
{
    text.clear();
    if (CompareLocale(record.first, other.first, true) == 0 && CompareLocale(record.second, other.second, true) == 0)
    {
        FirstCommonItem(record.list, other.list, text);
    }
}

void FindCommonRepoTermEntry(const TRestrictREPOOperationsBasedOnTerm& record,
                             const TRestrictREPOOperationsBasedOnTerm& other, AnsiString& text)
{
    text.clear();
    if (CompareLocale(record.first, other.first, true) == 0 && CompareLocale(record.second, other.second, true) == 0 &&
        CompareLocale(record.third, other.third, true) == 0)
    {
        FirstCommonItem(record.list, other.list, text);
    }
}

void FindCommonMaxValueEntry(const TRestrictMaxValueForSettlementCurrency& record,
                             const TRestrictMaxValueForSettlementCurrency& other, AnsiString& text)
{
    text.clear();
    if (CompareLocale(record.text, other.text, true) == 0 && CompareSideCodes(record.side, other.side) == 0)
    {
        FirstCommonItem(record.list, other.list, text);
    }
}

// ----------------------------------------------------------- side codes

int ComboIndexToSideCode(int index)
{
    switch (index)
    {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 0;
    default:
        return 3;
    }
}

int SideCodeToComboIndex(std::int16_t code)
{
    return code == 1 ? 0 : (code == 2 ? 1 : 2);
}

int SideLetterToCode(char letter)
{
    return letter == 'B' ? 1 : (letter == 'S' ? 2 : 0);
}

// --------------------------------------------------------- REPO records

std::unique_ptr<TRepoPerDayRate> NewRepoPerDayRate()
{
    return std::make_unique<TRepoPerDayRate>();
}

std::unique_ptr<TRepoScaleGroup> NewRepoScaleGroup()
{
    return std::make_unique<TRepoScaleGroup>();
}

std::unique_ptr<TRepoScaleRate> NewRepoScaleRate()
{
    return std::make_unique<TRepoScaleRate>();
}

void ResetRepoRateValues(TRepoRateValues& values)
{
    values = TRepoRateValues();
}

void FreeRepoPerDayRate(std::unique_ptr<TRepoPerDayRate>& record)
{
    record.reset();
}

void FreeRepoScaleGroup(std::unique_ptr<TRepoScaleGroup>& record)
{
    record.reset();
}

bool IsValidRepoValue(const AnsiString& text, bool emptyAllowed)
{
    if (text.empty())
    {
        return emptyAllowed;
    }
    double value = 0;
    return TryStrToFloat(text, value, PointFormat()) && value >= 0;
}

bool IsRepoRateSet(bool zeroAllowed, double value)
{
    return zeroAllowed ? value >= -1e-13 : value >= 1e-13;
}

bool IsNonNegativeInt(const AnsiString& text)
{
    int value = 0;
    return TryStrToInt(text, value) && value >= 0;
}

void ResetCommissionScaleEntry(TClientCommissionScale& scale)
{
    scale.settings.MinValue = -1;
    scale.settings.MaxValue = -1;
    scale.settings.MinVolume = -1;
    scale.settings.TradeCommission = -1;
    scale.rows.clear();
}

bool SameVolumeRows(const TOwnedList<TVolumeCommissionRow>* a, const TOwnedList<TVolumeCommissionRow>* b)
{
    if (!a || !b)
    {
        return !a && !b;
    }
    if (a->size() != b->size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a->size(); ++i)
    {
        const TVolumeCommissionRow& x = *(*a)[i];
        const TVolumeCommissionRow& y = *(*b)[i];
        if (x.threshold != y.threshold || x.side != y.side || x.type != y.type || x.value != y.value ||
            (x.type != 0 && x.value2 != y.value2))
        {
            return false;
        }
    }
    return true;
}

} // namespace scrivel
