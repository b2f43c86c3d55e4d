// The editor shared by the restriction-set settings: one list that is
// either marked "<ALL>" (every code, and then it holds nothing else) or an
// ordered set of codes, and the checks of the code arguments that reach it.
// A family's own rules (the code of an over-long item, whether an empty
// list may replace a list) are fields of its policy.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MdlTypes.h"
#include "Memory.h"
#include "ValueTypes.h"

namespace DL
{
constexpr std::size_t kRstCodeLength = 12;

struct TMarkedListPolicy
{
    // The answer for an item longer than a code may be.
    int32_t tooLong;
    // A list of no codes empties the list (else it is refused with 3).
    bool emptyClears;
    // "<ALL>" marks the list wherever it stands among the codes (else only
    // as the one code of the list, and beside others it is a code).
    bool allAnywhere = true;
};

inline constexpr TMarkedListPolicy kClassListPolicy{MDL_CLASS_CODE_TOO_LONG, false};
inline constexpr TMarkedListPolicy kSecurityListPolicy{MDL_SECURITY_CODE_TOO_LONG, true};
inline constexpr TMarkedListPolicy kTimedSecurityListPolicy{MDL_SECURITY_CODE_TOO_LONG, false, false};
inline constexpr TMarkedListPolicy kTradeAccountListPolicy{MDL_TRADE_ACCOUNT_TOO_LONG, true, false};

bool IsEmptyText(const char* text);
// A code the reader reads back as written: no control characters, no
// blanks, none of ";", ",", "=", "[", "]".
bool IsStorableCode(const std::string& code);
// One code argument: split at "," and trimmed it must give exactly one
// non-empty, storable code (3 otherwise), of at most 12 characters
// (tooLong otherwise).
int32_t CheckOneCode(const char* text, int32_t tooLong, std::string& code);
// Two code arguments, both read before either length is judged.
int32_t CheckCodePair(const char* first, int32_t firstTooLong, std::string& firstCode, const char* second,
                      int32_t secondTooLong, std::string& secondCode);

// The codes of items handed in: a null item, or one the reader would not
// read back, is 3 and one of more than longest characters tooLong; items of
// blanks only are passed over, the others trimmed.
int32_t TrimmedCodeSet(const MDL_Array<char*>& items, std::size_t longest, int32_t tooLong,
                       std::set<std::string>& codes);
// A security code and a class code argument, as CheckCodePair reads them (9
// and 13 for over-long codes).
inline int32_t CheckSecurityAndClass(const char* secCode, std::string& security, const char* classCode,
                                     std::string& classOne)
{
    return CheckCodePair(secCode, MDL_SECURITY_CODE_TOO_LONG, security, classCode, MDL_CLASS_CODE_TOO_LONG, classOne);
}

// 0; 16 when the list already holds the code or is marked (a marked list is
// never narrowed). "<ALL>" marks the list and drops its codes.
int32_t MarkedListAdd(TRowListWithAll& list, const std::string& code);
// 0; 4 when the code (or the mark, for "<ALL>") is not there.
int32_t MarkedListRemove(TRowListWithAll& list, const std::string& code);
// The list a replacement gives: items of blanks only are passed over, the
// others trimmed; a null or unstorable item gives 3 and an over-long one the
// policy's code, so nothing is stored; "<ALL>" anywhere marks the list.
// No item kept: 3 unless the policy lets the list be emptied.
int32_t MarkedListFromItems(const MDL_Array<char*>* items, const TMarkedListPolicy& policy, TRowListWithAll& list);
// One code argument with the items that replace its list: the code read as
// CheckOneCode reads it, then the items as MarkedListFromItems reads them.
int32_t CheckCodeAndMarkedList(const char* text, int32_t tooLong, std::string& code, const MDL_Array<char*>* items,
                               const TMarkedListPolicy& policy, TRowListWithAll& list);
// {"<ALL>"} for a marked list, else its codes; no list: no codes.
int32_t HandOutMarkedList(TMemory& memory, const TRowListWithAll* list, MDL_Array<char*>** out);
// head "=" "<ALL>" or the codes joined by ","; nothing for an empty list.
void AppendMarkedListLine(std::string& text, const std::string& head, const TRowListWithAll& list);
// Replaces the list of one class (upper-cased): no items remove it, "<ALL>"
// as the first item marks it, other items are taken as given. Always 0; the
// items are checked by the caller.
int32_t SetInstrumentListForClassToClassToRowListWithAll(const std::string& classCode, const MDL_Array<char*>* list,
                                                         TClassToRowListWithAll& map);
// Whether key differs only in case from another key of map whose entry
// holds something: the library's keys ignore case, so both would be
// written on lines the reader takes for one.
template <class Map, class Holds>
bool CollidesByCase(const Map& map, const std::string& key, Holds holds)
{
    for (const auto& [other, entry] : map)
        if (other.size() == key.size() && other != key &&
            std::equal(other.begin(), other.end(), key.begin(),
                       [](char a, char b) {
                           return std::toupper(static_cast<unsigned char>(a)) ==
                                  std::toupper(static_cast<unsigned char>(b));
                       }) &&
            holds(entry))
            return true;
    return false;
}
// The name of the section of a client's settings (client) or of a client
// template with the code.
std::string OwnerSectionName(bool client, const std::string& code);
using TFamilyLines = std::vector<std::pair<std::string, std::string>>;
// The lines of a text of "key=value" lines, each ended by a line feed (a
// last line without one still counts).
TFamilyLines LinesOfText(const std::string& text);
// Sets each line "key=value" of text in section.
void SetSectionLines(TSettingsSection& section, const std::string& text);
// code cut to size - 1 bytes and terminated.
void CopyCode(char* buffer, std::size_t size, const std::string& code);
} // namespace DL
