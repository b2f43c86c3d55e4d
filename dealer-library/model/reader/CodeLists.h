// Lists in settings texts: splitting comma-separated codes into sets and
// vectors and joining them back, the class-and-security keys of quantity
// settings, compound values (security coefficients, discounts, the
// deviation-from-middle limit) and the substitution of currency codes in
// fixed 13-byte code fields. Functions that take C texts or function-layer
// lists expect non-null arguments unless a line says otherwise.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MdlTypes.h"
#include "StringUtils.h"

namespace DL
{
class IHubServices;
struct TSecurityDiscounts;

// Clears the set; unless text or delimiter is empty, inserts the slices of
// text between occurrences of delimiter, spaces around each slice dropped.
// An empty slice between two delimiters is kept as the empty code; nothing
// follows a trailing delimiter. A null set does nothing.
template <class Set>
void ParseRowWithDelimsToListRows(Set* set, const std::string& text, const std::string& delimiter)
{
    if (set == nullptr)
    {
        return;
    }
    set->clear();
    if (text.empty() || delimiter.empty())
    {
        return;
    }
    size_t from = 0;
    while (from <= text.size())
    {
        while (from < text.size() && text[from] == ' ')
        {
            ++from;
        }
        if (from == text.size())
        {
            return;
        }
        const size_t at = text.find(delimiter, from);
        const size_t end = at == std::string::npos ? text.size() : at;
        size_t last = end;
        while (last > from && text[last - 1] == ' ')
        {
            --last;
        }
        set->insert(text.substr(from, last - from));
        if (at == std::string::npos)
        {
            return;
        }
        from = at + delimiter.size();
    }
}

// Clears output and writes the range with delimiter between each two.
template <class It>
void GetRowWithDelimsFromListRows(std::string& output, It first, It last, const std::string& delimiter)
{
    output.clear();
    for (It it = first; it != last; ++it)
    {
        if (it != first)
        {
            output += delimiter;
        }
        output += *it;
    }
}

std::vector<std::string> BoardListToVector(const char* text, char delimiter, bool skipEmpty);
std::vector<std::string> BoardListToVector(const char* text, const char* delimiters, bool skipEmpty);
std::vector<std::string> BoardListToVectorWithoutDuplicates(const char* text, bool skipEmpty, char delimiter);
std::vector<int64_t> StringListToInt64Vector(const char* text, int64_t defaultValue);
std::vector<int32_t> StringListToIntVector(const char* text, int32_t defaultValue);
std::vector<double> StringListToDoubleVector(const char* text);
TSecurityDiscounts StringListToDiscountVector(const char* text);
// Sorted, without repeats and without code; an empty list stays empty.
std::string RemoveFromStringList(const std::string& list, const std::string& code);
// Coefficients from fields separated by ","; an empty field at position n
// stands for the defaults 1, 1, -1, -1, -1 of positions n to 5.
std::vector<double> GetSecurityCoefFromParamString(const char* text);

void ConvertStringList(const MDL_Array<char*>* list, std::set<std::string>& set);
void ConvertAndCleanStringList(const MDL_Array<char*>* list, std::set<std::string>& set, EClassSettingType kind);
void ConvertArrayStringsToString(const MDL_Array<char*>* list, std::string& text);
// Adds key with the codes of list unless key is empty or already there.
void ParseInMapStrToRowList(std::map<std::string, std::set<std::string>>& map, const std::string& key,
                            const std::string& list);
void AddIndexToListIfValid(std::vector<int64_t>& vector, int64_t index);

// A quantity per class and security ("<ALL>", classes, securities, pairs).
struct TQtyToClassListAndSecList
{
    bool all = false;
    int64_t qtyForAll = 0;
    std::map<std::string, int64_t> qtyByClass;
    std::map<std::string, int64_t> qtyBySec;
    std::map<std::pair<std::string, std::string>, int64_t> qtyByClassAndSec;
};

using TIntervalAndQtyList = std::vector<std::pair<int32_t, int64_t>>;
using TIntervalAndQtyToSecCode = std::map<std::string, TIntervalAndQtyList>;

// The same with intervals; an interval equal to the record's counts as none.
struct TQtyToClassListAndSecListAndInterval
{
    int32_t interval = 0;
    bool allWithoutInterval = false;
    int64_t qtyForAll = 0;
    bool allWithIntervals = false;
    TIntervalAndQtyList intervalsForAll;
    std::map<std::string, int64_t> qtyByClass;
    std::map<std::string, int64_t> qtyBySec;
    std::map<std::pair<std::string, std::string>, int64_t> qtyByClassAndSec;
    std::map<std::string, TIntervalAndQtyList> intervalsByClass;
    std::map<std::string, TIntervalAndQtyList> intervalsBySec;
    std::map<std::string, TIntervalAndQtyToSecCode> intervalsByClassAndSec;
};

struct TDeviationMiddleReject
{
    double deviation = -1;
    uint32_t priceType = 0;
    bool flag = false;
};

namespace Utils
{
std::vector<std::string> FindStringsIntersection(const std::set<std::string>& first,
                                                 const std::set<std::string>& second);
// False for an empty text; a text holding "<ALL>" leaves the set as it is.
bool GetClassListFromString(const std::string& text, std::set<std::string>* set, bool upperCase);
bool GetSecListFromString(const std::string& text, std::set<std::string>* set, bool upperCase);
// Classes before "_INSTR_", securities after it.
bool GetClassListAndSecListFromString(const std::string& text, std::set<std::string>* classSet,
                                      std::set<std::string>* secSet, bool upperCase);
bool GetIntervalFromString(const std::string& text, int32_t* interval, size_t* position);
void ParseQtyToClassListAndSecList(TQtyToClassListAndSecList& record, const std::string& keyText,
                                   const std::string& qtyText);
void ParseQtyToClassListAndSecListAndInterval(TQtyToClassListAndSecListAndInterval& record, const std::string& keyText,
                                              const std::string& qtyText);
bool GetDeviationMiddleReject(const std::string& text, TDeviationMiddleReject& limit);
} // namespace Utils

// Currency substitution in 13-byte code fields. A null hub skips the
// multi-currency step.
bool ReplaceCurrToMainMultiCurr(const IHubServices* hub, char* code);
void ReplaceToDefaultCurrOpCurrencyIfNeeded(const IHubServices* hub, char* code);
void ReplaceToDefaultCurrOpCurrencyIfNeeded(const IHubServices* hub, std::string& code);
void FillBaseCurrencyForCurrOp(const IHubServices* hub, const char* securityCode, char* currency);
void FillQuoteCurrencyForCurrOp(const IHubServices* hub, const char* securityCode, char* currency);
std::string GetMainMultiCurrForCurr(const IHubServices* storage, const char* code);
std::string GetMainMultiCurrency(const IHubServices* hub, const std::string& code);
} // namespace DL

// Appends the slices of text, split at any byte of delimiters, to vector;
// spaces are dropped wherever they stand.
void BoardListToVector_Body(const char* text, const char* delimiters, bool withoutDuplicates, bool skipEmpty,
                            std::vector<std::string>& vector);
