// Code-length limits, argument checks and the small text functions of the
// dealer-library engine. Letter case is folded for ASCII letters only, byte
// by byte on unsigned values, whatever the process locale: codes and
// keywords are ASCII, and a byte of a national letter stays as it is.
// Functions that take C texts expect non-null pointers unless a line says
// otherwise.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "EnumRows.h"
#include "MdlTypes.h"

namespace DL
{
// Kinds of codes with their limits (GetCodeSymbCount, GetCodeStrSize).
#define DL_CODE_KIND(name, value, symbols) DL_ENUM_VALUE(name, value)
DL_ENUM_BEGIN(EClassSettingType, int32_t)
#include "CodeKinds.def"
DL_ENUM_END()
#undef DL_CODE_KIND

// ASCII case folding and white space, locale-free.
inline unsigned char AsciiUpper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
inline unsigned char AsciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
// Space, tab, line feed, vertical tab, form feed, carriage return.
inline bool AsciiIsSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline bool AsciiIsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
// Whether text begins with (or is) upper, its ASCII letters compared
// without regard to case; upper is written in capitals. Names are matched
// against keywords this way without an upper-case copy of the name.
inline bool StartsWithUpper(std::string_view text, std::string_view upper)
{
    if (text.size() < upper.size())
    {
        return false;
    }
    for (size_t i = 0; i < upper.size(); ++i)
    {
        if (AsciiUpper(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(upper[i]))
        {
            return false;
        }
    }
    return true;
}
inline bool EqualsUpper(std::string_view text, std::string_view upper)
{
    return text.size() == upper.size() && StartsWithUpper(text, upper);
}

// Longest code of the kind (12, a tag 4, an unknown kind 0) and its field
// size with the terminating NUL (13, 5, 0).
uint32_t GetCodeSymbCount(EClassSettingType kind);
uint32_t GetCodeStrSize(EClassSettingType kind);

// Too long for the kind (true for an unknown kind), or longer than maxLength.
bool IsRowLengthGreaterMaxLength(const std::string& text, EClassSettingType kind);
bool IsRowLengthGreaterMaxLength(const char* text, EClassSettingType kind);
bool IsRowLengthGreaterMaxLength(const std::string& text, size_t maxLength);
bool IsRowLengthGreaterMaxLength(std::string_view text, size_t maxLength);
bool IsRowLengthGreaterMaxLength(const char* text, size_t maxLength);

// The per-kind checks: true when the code is longer than its limit.
#define DL_CODE_LENGTH_CHECKS(X)                                                                                       \
    X(IsClassCodeLengthGreaterMaxLength, 12)                                                                           \
    X(IsClientCodeLengthGreaterMaxLength, 12)                                                                          \
    X(IsCurrCodeLengthGreaterMaxLength, 12)                                                                            \
    X(IsFirmCodeLengthGreaterMaxLength, 12)                                                                            \
    X(IsPartnerCodeLengthGreaterMaxLength, 12)                                                                         \
    X(IsSecCodeLengthGreaterMaxLength, 12)                                                                             \
    X(IsSettleCodeLengthGreaterMaxLength, 12)                                                                          \
    X(IsTradeAccountLengthGreaterMaxLength, 12)                                                                        \
    X(IsTemplateCodeLengthGreaterMaxLength, 12)                                                                        \
    X(IsTagCodeLengthGreaterMaxLength, 4)

#define DL_DECLARE_CODE_CHECK(name, limit)                                                                             \
    bool name(const char* code);                                                                                       \
    bool name(const std::string& code);
DL_CODE_LENGTH_CHECKS(DL_DECLARE_CODE_CHECK)
#undef DL_DECLARE_CODE_CHECK
bool IsTradeAccountLengthGreaterMaxLength(std::string_view code);
bool IsDescriptionLengthGreaterMaxLength(const char* text);

// True when any text of the list is longer than maxLength; the list and its
// entries must not be null.
bool CheckIfCodeInListLengthGreaterMaxLength(const MDL_Array<char*>* list, size_t maxLength);
// 3 for a null list or a null item pointer with entries; 0 for an empty
// list; then entry by entry: 3 for a null or empty entry, codeTooLong for
// one longer than maxLength. The first failing entry decides.
int32_t CheckMDLType(const MDL_Array<char*>* list, int32_t codeTooLong, size_t maxLength);
// True when every text is at most maxLength long.
bool Check_LenghtOfListElements(const std::set<std::string>& set, size_t maxLength);
// Drops empty texts and texts too long for the kind.
void EraseRowsWithLengthZeroOrGreaterMaxLength(std::set<std::string>& set, EClassSettingType kind);

// Argument checks: 0 valid, 3 invalid.
int32_t CheckGEMinus1(int32_t value);
int32_t CheckGEZero(int32_t value);
int32_t CheckGTZero(int32_t value);
int32_t CheckIntAsBool(int32_t value);
int32_t CheckIntAsBoolAndMinus1(int32_t value);
// With unsetMeansDefault: value is -1; otherwise value equals defaultValue.
bool MatchesDefSettingValue(bool unsetMeansDefault, int32_t defaultValue, int32_t value);

// Bounded copy into a field of size bytes (size at least 1): pads with NULs
// like strncpy and always terminates, so at most size-1 bytes survive.
void strncpy_0(char* destination, const char* source, size_t size);
void strncpy_0(char* destination, const std::string& source, size_t size);

bool IsNullOrEmpty(const char* text);
// Null, empty, or holding a space anywhere.
bool IsEmptyOrSpace(const char* text);
// The text, or "NULL" for a null pointer.
const char* toLog(const char* text);

// Removes every space (0x20), wherever it stands.
void TrimStr(std::string& text);
// Without leading and trailing white space.
std::string_view Trim(std::string_view text);
void Trim(std::string* text);

void RealStrToUpper(std::string& text);
std::string StrUpper(const std::string& text);
// Upper-cases positions first..last; unchanged when last < first or last is
// outside the text.
std::string StrUpperPartly(const std::string& text, size_t first, size_t last);

bool StringStartsCaseSens(const std::string& text, const std::string& prefix);
bool StringFinishesCaseSens(const std::string& text, const std::string& suffix);
bool StringFinishes(const std::string& text, const std::string& suffix);
// Equal; or pattern "*"; or pattern "P*" (two bytes or more) and code starts
// with P.
bool IsStringsEqualOrMatchByPrefix(const std::string& pattern, const std::string& code);
// First occurrence of word in text ignoring case; text for an empty word;
// null when there is none.
const char* stristr(const char* text, const char* word);

// Finds the word that begins at start (see the source for the bracket rules).
void FindWordInStr(const std::string& text, uint64_t start, uint64_t& wordBegin, uint64_t& wordEnd, uint64_t& next,
                   bool allowBrackets, char separator, char openBracket, char closeBracket);
std::vector<uint64_t> GetAllDelimsPosesInStr(const char* text, char delimiter);
std::vector<uint64_t> GetAllDelimsPosesInStr(const std::string& text, char delimiter);
// The slices between delimiters: always one more than delimiters.
std::vector<std::string_view> GetAllSubStringsView(std::string_view text, char delimiter);
// The same slices as texts of their own (empty ones kept).
std::vector<std::string> GetAllSubStrings(std::string_view text, char delimiter = ',');
std::string_view SplitView(std::string_view text, size_t from, size_t to);
std::string ExtractElementFromLineByPrefix(const std::string& line, const std::string& prefix,
                                           const std::string& terminator, bool ignoreCase);

// A profile number: 1..65535, decimal digits only, no leading zero.
bool IsValidProfile(const char* text);
// With a non-empty gate: digits only, value at most 65535 -> id. id is
// unchanged when the answer is false.
bool GetTemplateIDFromTemplateCode(const std::string& gate, const std::string& templateCode, uint16_t& id);
} // namespace DL
