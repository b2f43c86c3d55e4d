// The orderings of the settings model's lists, the halving search over a
// sorted list, the side-code maps and the REPO record routines.
//
// Every comparison answers below 0, 0 or above 0. "Byte order" compares
// texts byte by byte as unsigned code page bytes, a text before every
// longer text that begins with it; "locale order" is the system's collation
// (AnsiCompareStr with case, AnsiCompareText without). Where records with
// equal keys must stay distinct they are ordered by address, so the sorted
// result does not depend on the input order.
#pragma once

#include <algorithm>
#include <functional>
#include <string_view>

#include "model/DealerEditorTypes.h"
#include "model/Indexes.h"
#include "model/SectionRecords.h"
#include "vcl/Classes.h"

namespace scrivel
{

// ------------------------------------------------------------ primitives

int CompareBytes(const AnsiString& a, const AnsiString& b);
int CompareLocale(const AnsiString& a, const AnsiString& b, bool caseSensitive);
int CompareAddresses(const void* a, const void* b);
template <class T>
int CompareNumbers(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
// The items joined with the separator (", " or ",").
AnsiString JoinedList(const vcl::TStrings& list, const AnsiString& separator);
// The items joined with ","; an item with a blank, a comma or a double
// quote is quoted.
AnsiString CommaTextOf(const vcl::TStrings& list);
// Every item followed by a line break.
AnsiString ListText(const vcl::TStrings& list);

// Sorts a list in place by a comparison of two records; null records (where
// the comparison allows them) are handed over as null.
template <class T, class Compare>
void SortList(TOwnedList<T>& list, Compare compare)
{
    std::sort(list.begin(), list.end(),
              [&compare](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b)
              { return compare(a.get(), b.get()) < 0; });
}

// Null first: a missing record before every record, two missing are equal.
// Answers true with the result when either is null.
template <class T>
bool CompareNulls(const T* a, const T* b, int& result)
{
    if (a && b)
    {
        return false;
    }
    result = (a ? 1 : 0) - (b ? 1 : 0);
    return true;
}

// ------------------------------------------------------- client codes

// The code itself; "<GENERAL>" becomes twelve "!" so that it sorts first.
AnsiString GeneralFirstSortKey(const AnsiString& code);
// Byte order of the sort keys.
int CompareCodesGeneralFirst(const AnsiString& a, const AnsiString& b);
// A total order: codes that read as whole numbers of 0 or more first, by
// number, equal numbers by sort key ('01' before '1'); then every other
// code by sort key, "<GENERAL>" first.
int CompareClientCodes(const AnsiString& a, const AnsiString& b);
// By code, then limit kind (ParseClientSectionName), then the whole name,
// all in byte order: the order the whole-file reader reads sections in.
int CompareSectionNamesForReading(const AnsiString& a, const AnsiString& b);
// What that order compares before the whole name, made once per name: a
// sort of many sections parses each name once, not at every comparison.
struct TSectionReadingKey
{
    AnsiString code;
    int limitKind = 0;
};
TSectionReadingKey SectionReadingKey(const AnsiString& name);
// CompareSectionNamesForReading of two names given with their keys.
int CompareSectionReadingKeys(const TSectionReadingKey& keyA, const AnsiString& a, const TSectionReadingKey& keyB,
                              const AnsiString& b);
// The same of names and codes the caller holds as views.
int CompareSectionReadingKeys(std::string_view codeA, int limitKindA, std::string_view a, std::string_view codeB,
                              int limitKindB, std::string_view b);

// ------------------------------------------------------- other orders

int CompareFirstListItems(const vcl::TStrings* a, const vcl::TStrings* b);
int IntegerDifference(int a, int b);
// Two texts that both read as integers compare by value; else equal.
int CompareIntegerTexts(const AnsiString& a, const AnsiString& b);

// Short codes: the code, byte order, then identity.
template <class T>
int CompareShortCodes(const T* a, const T* b, const AnsiString& codeA, const AnsiString& codeB)
{
    const int byCode = CompareBytes(codeA, codeB);
    return byCode ? byCode : CompareAddresses(a, b);
}

// The comparisons and sorts of the lists, one row each.
#define LIST_ORDER(compare, sort, record, ...)                                                                         \
    int compare(const record* a, const record* b);                                                                     \
    void sort(TOwnedList<record>& list);
#define LIST_COMPARE(compare, record, ...) int compare(const record* a, const record* b);
#define LIST_SORT(sort, record, ...) void sort(TOwnedList<record>& list);
#include "model/ListOrderings.def"

int CompareSideCodes(int a, int b);

// The orders with a shape of their own: records held by value, keyed by a
// text rather than a record, or an index of objects.
// By code, byte order; rows of one code keep their order.
void SortPriceLimitPercents(TPriceLimitList& list);
void SortIntegerList(std::vector<int>& list);
// A code against a record by the code alone (the firm index's insertion
// search of CompareFutClientCodes's order).
int CompareFutClientCodeKey(const AnsiString& code, const TRTSClientCode* record);
// The display name, byte order; equal names keep their order.
void SortUsers(std::vector<TUserDE>& users);
// The item list of a client or template index: CompareCodesGeneralFirst,
// then identity.
void SortClientIndex(TFastDEClientGeneral& index);

// ------------------------------------------------------------- searches

// The first place whose item does not sort before the key (item first, key
// second in the comparison): the key's place when it is not there. Found
// when the item at that place compares equal.
template <class List, class Key, class Compare>
bool BinarySearchList(const Key& key, const List& list, Compare compare, int& index)
{
    index = -1;
    int low = 0;
    int high = static_cast<int>(list.size()) - 1;
    while (high - low + 1 > 0)
    {
        const int middle = low + (high - low + 1) / 2;
        if (compare(list[static_cast<std::size_t>(middle)], key) < 0)
        {
            low = middle + 1;
        }
        else
        {
            high = middle - 1;
        }
    }
    index = low;
    return low < static_cast<int>(list.size()) && compare(list[static_cast<std::size_t>(low)], key) == 0;
}

// The first item of the first record's list that the second record's list
// holds, when both records have the same keys; else empty.
void FindCommonCPCurrencyEntry(const TProhibitedCPAndSettlementCurrency& record,
                               const TProhibitedCPAndSettlementCurrency& other, AnsiString& text);
void FindCommonRepoTermEntry(const TRestrictREPOOperationsBasedOnTerm& record,
                             const TRestrictREPOOperationsBasedOnTerm& other, AnsiString& text);
void FindCommonMaxValueEntry(const TRestrictMaxValueForSettlementCurrency& record,
                             const TRestrictMaxValueForSettlementCurrency& other, AnsiString& text);

// ----------------------------------------------------------- side codes

// 0 gives 1 (buy), 1 gives 2 (sell), 2 gives 0 (none), anything else 3.
int ComboIndexToSideCode(int index);
int SideCodeToComboIndex(std::int16_t code);
// "B" 1, "S" 2, anything else 0; exact case.
int SideLetterToCode(char letter);

// --------------------------------------------------------- REPO records

std::unique_ptr<TRepoPerDayRate> NewRepoPerDayRate();
std::unique_ptr<TRepoScaleGroup> NewRepoScaleGroup();
std::unique_ptr<TRepoScaleRate> NewRepoScaleRate();
void ResetRepoRateValues(TRepoRateValues& values);
void FreeRepoPerDayRate(std::unique_ptr<TRepoPerDayRate>& record);
void FreeRepoScaleGroup(std::unique_ptr<TRepoScaleGroup>& record);
bool IsValidRepoValue(const AnsiString& text, bool emptyAllowed);
bool IsRepoRateSet(bool zeroAllowed, double value);
bool IsNonNegativeInt(const AnsiString& text);

// Both missing, or the same rows: thresholds, sides, types, values and,
// for a type other than 0, second values.
bool SameVolumeRows(const TOwnedList<TVolumeCommissionRow>* a, const TOwnedList<TVolumeCommissionRow>* b);

// The scale's four amounts become not set and its rows go; its two flags
// stay (a tariff plan picked for the client's broker commission).
void ResetCommissionScaleEntry(TClientCommissionScale& scale);

// ------------------------------------------------------ release routines

// Each frees every record of the list with what the record owns and leaves
// the list empty; a null list changes nothing.
template <class T>
void FreeOwnedList(TOwnedList<T>* list)
{
    if (list)
    {
        list->clear();
    }
}
// The list itself goes too: the variable becomes null.
template <class T>
void FreeOwnedListAndList(std::unique_ptr<TOwnedList<T>>& list)
{
    list.reset();
}
// One record with what it owns; the variable becomes null.
template <class T>
void FreeRecord(std::unique_ptr<T>& record)
{
    record.reset();
}

inline void FreeThreeStringsList(TOwnedList<TThreeStringsStruct>* list)
{
    FreeOwnedList(list);
}
inline void FreeTwoStringsList(TOwnedList<TTwoStringsItem>* list)
{
    FreeOwnedList(list);
}
inline void FreeStringToStringList(TOwnedList<TDEStringToStringList>* list)
{
    FreeOwnedList(list);
}
inline void FreeMinClientAssets(TOwnedList<TMinClientAssets>& list)
{
    list.clear();
}
inline void FreeSecurityWeights(TOwnedList<TSecurityWeight>& list)
{
    list.clear();
}
inline void FreeSecurityDiscounts(TOwnedList<TSecurityDiscounts>& list)
{
    list.clear();
}
inline void FreeAllowedSecurities(TOwnedList<TAllowedSecurity>* list)
{
    FreeOwnedList(list);
}
inline void FreeBoardTags(TOwnedList<TBoardTag>& list)
{
    list.clear();
}
inline void FreeCodeListRecords(std::unique_ptr<TOwnedList<TCodeList>>& list)
{
    FreeOwnedListAndList(list);
}
inline void FreeLimitKindClasses(TOwnedList<TLimitKindClasses>& list)
{
    list.clear();
}
inline void FreeLimitKindClassesSettleCodes(TOwnedList<TLimitKindSettleCodes>& list)
{
    list.clear();
}
inline void FreeVolumeCommissionGroup(std::unique_ptr<TVolumeCommissionGroup>& group)
{
    FreeRecord(group);
}
inline void FreeSetsOfInstrumentsSettings(std::unique_ptr<TSetsOfInstruments>& set)
{
    FreeRecord(set);
}
inline void FreeProhibitedCPAndSettlementCurrency(std::unique_ptr<TProhibitedCPAndSettlementCurrency>& record)
{
    FreeRecord(record);
}
inline void FreeRestrictREPOOperationsBasedOnTerm(std::unique_ptr<TRestrictREPOOperationsBasedOnTerm>& record)
{
    FreeRecord(record);
}
inline void FreeRestrictMaxValueForSettlementCurrency(std::unique_ptr<TRestrictMaxValueForSettlementCurrency>& record)
{
    FreeRecord(record);
}

} // namespace scrivel
