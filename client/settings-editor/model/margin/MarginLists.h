// The value forms of the per-security and per-class lists a margin section
// carries: coefficients ("_COEF"), discounts ("_DISC"), correlations
// ("_CORRELATION" and the library's "AddCorrelation"), the loss limit and
// the negative-money rule, and the list rule of the difference form: a
// list is written whole when it differs from the base record's in any
// record, and not at all when it is the same.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "text/MemIniFile.h"
#include "model/SectionRecords.h"

namespace scrivel
{

// ------------------------------------------------------- coefficients

// Coefficients never negative (1.0 instead); a deviation outside 0 to 100
// is not set.
void NormalizeSecurityWeight(TSecurityWeight& weight);
// Empty when the record holds only defaults (coefficients 1, rest unset).
AnsiString FormatSecurityWeight(const TSecurityWeight& weight);
bool SameSecurityWeight(const TSecurityWeight& a, const TSecurityWeight& b);
void ParseSecurityWeights(const vcl::TStrings& lines, TOwnedList<TSecurityWeight>& list);
void WriteSecurityWeights(TMemIniFile& ini, const AnsiString& section, const AnsiString& suffix, bool full,
                          const TOwnedList<TSecurityWeight>* base, const TOwnedList<TSecurityWeight>& list);

// ------------------------------------------------------------ discounts

// D long and D min long at most 1.
void ClampSecurityDiscount(TSecurityDiscounts& discount);
AnsiString FormatSecurityDiscount(const TSecurityDiscounts& discount);
bool SameSecurityDiscount(const TSecurityDiscounts& a, const TSecurityDiscounts& b);
void ParseSecurityDiscounts(const vcl::TStrings& lines, TOwnedList<TSecurityDiscounts>& list);
void WriteSecurityDiscounts(TMemIniFile& ini, const AnsiString& section, const AnsiString& suffix, bool full,
                            const TOwnedList<TSecurityDiscounts>* base, const TOwnedList<TSecurityDiscounts>& list);

// --------------------------------------------------------- correlations

AnsiString FormatCorrelation(const TCorrelationItem& item);
bool SameCorrelation(const TCorrelationItem& a, const TCorrelationItem& b);
// suffix empty: every key (the library's "AddCorrelation"); else the keys
// that end with it, case ignored.
void ReadCorrelations(const AnsiString& section, const AnsiString& suffix, TOwnedList<TCorrelationItem>& list,
                      TMemIniFile& ini);
void WriteCorrelations(const AnsiString& section, const AnsiString& suffix, const TOwnedList<TCorrelationItem>& list,
                       bool full, TMemIniFile& ini, const TOwnedList<TCorrelationItem>* base);

// ---------------------------------------------------- other list writers

// prefix + code + suffix = the record's list text.
void WriteSecurityListValues(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix, bool full,
                             const TOwnedList<TAllowedSecurity>* base, const TOwnedList<TAllowedSecurity>& list,
                             const AnsiString& suffix);
void WriteCodeListValues(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix, bool skipEmpty,
                         bool full, const TOwnedList<TCodeList>* base, const TOwnedList<TCodeList>& list);
// tag + suffix = the value as a normalised list.
void WriteBoardTagList(const TOwnedList<TBoardTag>& list, const TOwnedList<TBoardTag>* base, const AnsiString& section,
                       bool normalize, TMemIniFile& ini, bool full, const AnsiString& suffix);
// prefix + key = the value normalised with ", ", by key.
void WritePrefixedListMap(const TOwnedList<TBoardTag>& list, const AnsiString& section, const AnsiString& prefix,
                          TMemIniFile& ini);
// prefix + code = the record's text.
void WritePrefixedSecurityValues(const AnsiString& section, const AnsiString& prefix,
                                 const TOwnedList<TAllowedSecurity>& list, TMemIniFile& ini);

// ------------------------------------------ loss limit and negative money

void ReadLossLimit(const AnsiString& section, double& value, AnsiString& unit, TMemIniFile& ini);
void ParseLossLimit(const AnsiString& text, double& value, AnsiString& unit);
void WriteLossLimit(const AnsiString& section, const AnsiString& unit, TMemIniFile& ini, double value);
// The number before the first comma (-2 when empty or no whole number);
// the trimmed text after it.
int ParseNegativeMoneyToShort(const AnsiString& text, AnsiString& rest);
void WriteNegativeMoneyToShort(const AnsiString& section, int number, const AnsiString& text, TMemIniFile& ini);

// ------------------------------------------------------- key classes

AnsiString RemoveBlanks(const AnsiString& text);
// 0 "Clients" and "LimitKinds", 1 a known key of the reader, 3 the list
// keys, 2 everything else.
int ClassifyMarginKey(const AnsiString& key, const std::function<bool(const AnsiString&)>& isKnownKey);

// -------------------------------------------------------- the list rule

// Records of the list (and of the base) sorted into copies of pointers;
// nothing to write when the difference form finds both the same.
template <class T, class Compare, class Same>
bool ListToWrite(bool full, const TOwnedList<T>* base, const TOwnedList<T>& list, Compare compare, Same same,
                 std::vector<const T*>& sorted)
{
    const auto sortedOf = [&compare](const TOwnedList<T>& from)
    {
        std::vector<const T*> pointers;
        for (const auto& record : from)
        {
            pointers.push_back(record.get());
        }
        std::sort(pointers.begin(), pointers.end(), [&compare](const T* a, const T* b) { return compare(a, b) < 0; });
        return pointers;
    };
    sorted = sortedOf(list);
    if (full || !base)
    {
        return true;
    }
    const std::vector<const T*> other = sortedOf(*base);
    if (other.size() != sorted.size())
    {
        return true;
    }
    for (std::size_t i = 0; i < sorted.size(); ++i)
    {
        if (!same(*sorted[i], *other[i]))
        {
            return true;
        }
    }
    return false;
}

} // namespace scrivel
