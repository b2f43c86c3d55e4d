/*
 * Checks code lengths and argument values, and folds, trims, matches and splits text. Length
 * limits by kind come from the table in CodeKinds.def, while the checks named after a single code
 * type take theirs from DL_CODE_LENGTH_CHECKS, so the two sources must be kept in step. The
 * functions keep no state between calls. Those that return a std::string_view, or a pointer into a
 * text, borrow the caller's memory, and the result lasts only as long as that text is alive and
 * unchanged.
 */
#include "StringUtils.h"

#include <cstdint>
#include <cstring>

namespace DL
{
uint32_t GetCodeSymbCount(EClassSettingType kind)
{
    switch (kind)
    {
// Each row of the table becomes one case here and one enum value in the header, so a new kind
// needs just a new row.
#define DL_CODE_KIND(name, value, symbols)                                                                             \
    case name:                                                                                                         \
        return symbols;
#include "CodeKinds.def"
#undef DL_CODE_KIND
    }
    return 0;
}

uint32_t GetCodeStrSize(EClassSettingType kind)
{
    const uint32_t count = GetCodeSymbCount(kind);
    // An unknown kind stays at 0 rather than becoming a field of one byte.
    return count == 0 ? 0 : count + 1;
}

// A limit of 0 means an unknown kind, for which even an empty text counts as too long.
bool IsRowLengthGreaterMaxLength(const std::string& text, EClassSettingType kind)
{
    const uint32_t limit = GetCodeSymbCount(kind);
    return limit == 0 || text.size() > limit;
}

bool IsRowLengthGreaterMaxLength(const char* text, EClassSettingType kind)
{
    const uint32_t limit = GetCodeSymbCount(kind);
    return limit == 0 || std::strlen(text) > limit;
}

bool IsRowLengthGreaterMaxLength(const std::string& text, size_t maxLength)
{
    return text.size() > maxLength;
}

bool IsRowLengthGreaterMaxLength(std::string_view text, size_t maxLength)
{
    return text.size() > maxLength;
}

bool IsRowLengthGreaterMaxLength(const char* text, size_t maxLength)
{
    return std::strlen(text) > maxLength;
}

// Each row yields two overloads, for C texts and for strings. The limit itself still passes: with
// 12, a code of 12 bytes gives false and one of 13 gives true.
#define DL_DEFINE_CODE_CHECK(name, limit)                                                                              \
    bool name(const char* code)                                                                                        \
    {                                                                                                                  \
        return std::strlen(code) > (limit);                                                                            \
    }                                                                                                                  \
    bool name(const std::string& code)                                                                                 \
    {                                                                                                                  \
        return code.size() > (limit);                                                                                  \
    }
DL_CODE_LENGTH_CHECKS(DL_DEFINE_CODE_CHECK)
#undef DL_DEFINE_CODE_CHECK

bool IsTradeAccountLengthGreaterMaxLength(std::string_view code)
{
    // This 12 is written apart from the one in DL_CODE_LENGTH_CHECKS; if just one of them changed,
    // the overloads would disagree on the same account.
    return code.size() > 12;
}

bool IsDescriptionLengthGreaterMaxLength(const char* text)
{
    return std::strlen(text) > 50;
}

bool CheckIfCodeInListLengthGreaterMaxLength(const MDL_Array<char*>* list, size_t maxLength)
{
    for (uint64_t i = 0; i < list->count; ++i)
    {
        if (std::strlen(list->items[i]) > maxLength)
        {
            return true;
        }
    }
    return false;
}

int32_t CheckMDLType(const MDL_Array<char*>* list, int32_t codeTooLong, size_t maxLength)
{
    if (list == nullptr)
    {
        return MDL_INVALID_ARGUMENT;
    }
    // Tested before items, so an empty list may carry a null item pointer.
    if (list->count == 0)
    {
        return MDL_OK;
    }
    if (list->items == nullptr)
    {
        return MDL_INVALID_ARGUMENT;
    }
    for (uint64_t i = 0; i < list->count; ++i)
    {
        const char* entry = list->items[i];
        // Comes before strlen, which must not see a null pointer. For the entries "ABC", "" and an
        // overlong one the answer is MDL_INVALID_ARGUMENT, because the empty entry stands first.
        if (IsNullOrEmpty(entry))
        {
            return MDL_INVALID_ARGUMENT;
        }
        if (std::strlen(entry) > maxLength)
        {
            return codeTooLong;
        }
    }
    return MDL_OK;
}

// The sense is the reverse of the IsRowLengthGreaterMaxLength functions: true means that
// everything fits, and an empty set fits.
bool Check_LenghtOfListElements(const std::set<std::string>& set, size_t maxLength)
{
    for (const std::string& text : set)
    {
        if (text.size() > maxLength)
        {
            return false;
        }
    }
    return true;
}

// A kind missing from the table empties the whole set, since every text then counts as too long.
void EraseRowsWithLengthZeroOrGreaterMaxLength(std::set<std::string>& set, EClassSettingType kind)
{
    std::erase_if(set,
                  [kind](const std::string& text) { return text.empty() || IsRowLengthGreaterMaxLength(text, kind); });
}

int32_t CheckGEMinus1(int32_t value)
{
    return value < -1 ? MDL_INVALID_ARGUMENT : MDL_OK;
}

int32_t CheckGEZero(int32_t value)
{
    return value < 0 ? MDL_INVALID_ARGUMENT : MDL_OK;
}

int32_t CheckGTZero(int32_t value)
{
    return value <= 0 ? MDL_INVALID_ARGUMENT : MDL_OK;
}

int32_t CheckIntAsBool(int32_t value)
{
    return value == 0 || value == 1 ? MDL_OK : MDL_INVALID_ARGUMENT;
}

int32_t CheckIntAsBoolAndMinus1(int32_t value)
{
    return value >= -1 && value <= 1 ? MDL_OK : MDL_INVALID_ARGUMENT;
}

// With unsetMeansDefault the defaultValue is not looked at: value 5 with default 5 gives false,
// and only -1 gives true.
bool MatchesDefSettingValue(bool unsetMeansDefault, int32_t defaultValue, int32_t value)
{
    return unsetMeansDefault ? value == -1 : value == defaultValue;
}

void strncpy_0(char* destination, const char* source, size_t size)
{
    // With size 0 the index size - 1 would wrap around and the write would land outside the field.
    if (size == 0)
    {
        return;
    }
    std::strncpy(destination, source, size);
    // strncpy writes no NUL when the source fills the field: with size 5, "ABCDEF" is copied as
    // "ABCDE" and this line makes it "ABCD".
    destination[size - 1] = '\0';
}

void strncpy_0(char* destination, const std::string& source, size_t size)
{
    strncpy_0(destination, source.c_str(), size);
}

bool IsNullOrEmpty(const char* text)
{
    return text == nullptr || *text == '\0';
}

bool IsEmptyOrSpace(const char* text)
{
    return IsNullOrEmpty(text) || std::strchr(text, ' ') != nullptr;
}

const char* toLog(const char* text)
{
    return text == nullptr ? "NULL" : text;
}

// Inner spaces go too, while tabs and line ends stay: " A B " becomes "AB". Trim is the one that
// touches the ends alone.
void TrimStr(std::string& text)
{
    std::erase(text, ' ');
}

std::string_view Trim(std::string_view text)
{
    size_t first = 0;
    while (first < text.size() && AsciiIsSpace(static_cast<unsigned char>(text[first])))
    {
        ++first;
    }
    size_t last = text.size();
    // The bound last > first stops the scan on a text of nothing but white space, which then gives
    // an empty view.
    while (last > first && AsciiIsSpace(static_cast<unsigned char>(text[last - 1])))
    {
        --last;
    }
    return text.substr(first, last - first);
}

// The trimmed view points into *text itself, so a separate string is built from it before the
// assignment overwrites those bytes.
void Trim(std::string* text)
{
    if (text == nullptr || text->empty())
    {
        return;
    }
    *text = std::string(Trim(std::string_view(*text)));
}

void RealStrToUpper(std::string& text)
{
    // Eight bytes at a time: section names and codes are folded over and
    // over as the hub sorts a library's sections. A byte is ASCII 'a'-'z'
    // when its low seven bits reach 'a' and not past 'z' and its top bit is
    // clear; adding 0x1F (or 0x05) to the low seven bits sets the top bit
    // exactly from 'a' (from past 'z') on, with no carry out of the byte.
    char* bytes = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8)
    {
        std::uint64_t word = 0;
        // memcpy reads and writes the word without any demand on the alignment of the text. Each
        // byte is handled on its own, so the byte order of the machine does not matter.
        std::memcpy(&word, bytes + i, 8);
        const std::uint64_t low7 = word & 0x7F7F7F7F7F7F7F7FULL;
        const std::uint64_t fromA = low7 + 0x1F1F1F1F1F1F1F1FULL;
        const std::uint64_t pastZ = low7 + 0x0505050505050505ULL;
        // For 'a' (0x61) fromA holds 0x80 and pastZ 0x66, so its top bit is kept; shifted right by
        // two it is 0x20, and the xor turns 0x61 into 'A' (0x41). For '{' (0x7B) pastZ reaches
        // 0x80 and the byte is left alone.
        const std::uint64_t lower = fromA & ~pastZ & ~word & 0x8080808080808080ULL;
        word ^= lower >> 2;
        std::memcpy(bytes + i, &word, 8);
    }
    // Folds the last bytes that fill no whole word: of 11 bytes, the loop above takes 8 and this
    // one 3.
    for (; i < size; ++i)
    {
        bytes[i] = static_cast<char>(AsciiUpper(static_cast<unsigned char>(bytes[i])));
    }
}

std::string StrUpper(const std::string& text)
{
    std::string copy(text);
    RealStrToUpper(copy);
    return copy;
}

// Both ends are included: "abcdef" with 1 and 3 gives "aBCDef".
std::string StrUpperPartly(const std::string& text, size_t first, size_t last)
{
    std::string copy(text);
    if (last < first || last >= copy.size())
    {
        return copy;
    }
    for (size_t i = first; i <= last; ++i)
    {
        copy[i] = static_cast<char>(AsciiUpper(static_cast<unsigned char>(copy[i])));
    }
    return copy;
}

bool StringStartsCaseSens(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool StringFinishesCaseSens(const std::string& text, const std::string& suffix)
{
    // The size test must come first, or the unsigned subtraction would wrap and compare would
    // throw.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StringFinishes(const std::string& text, const std::string& suffix)
{
    // Spares the two upper-case copies when the suffix cannot fit.
    if (text.size() < suffix.size())
    {
        return false;
    }
    return StringFinishesCaseSens(StrUpper(text), StrUpper(suffix));
}

bool IsStringsEqualOrMatchByPrefix(const std::string& pattern, const std::string& code)
{
    if (pattern == code || pattern == "*")
    {
        return true;
    }
    if (pattern.size() >= 2 && pattern.back() == '*')
    {
        // Compares the pattern without its star: "AB*" takes "AB" and "ABC". A shorter code such
        // as "A" fails at its NUL. A star elsewhere is an ordinary character.
        return std::strncmp(code.c_str(), pattern.c_str(), pattern.size() - 1) == 0;
    }
    return false;
}

const char* stristr(const char* text, const char* word)
{
    if (*word == '\0')
    {
        return text;
    }
    for (const char* start = text; *start != '\0'; ++start)
    {
        const char* t = start;
        const char* w = word;
        while (*t != '\0' && *w != '\0' &&
               AsciiLower(static_cast<unsigned char>(*t)) == AsciiLower(static_cast<unsigned char>(*w)))
        {
            ++t;
            ++w;
        }
        // Reaching the end of word means that all of it matched; if text ran out first, w still
        // points at a character and the search goes on.
        if (*w == '\0')
        {
            return start;
        }
    }
    return nullptr;
}

// The word is the range from wordBegin up to, not including, wordEnd, and next is where the
// following call should start. Brackets matter only when allowed and when one stands exactly at
// start; separators inside them belong to the word, and the first closing bracket ends it, without
// nesting. With ',' and square brackets, "[A,B],C" from 0 gives 1, 4 and 6; from 6 it gives 6, 7
// and 7.
void FindWordInStr(const std::string& text, uint64_t start, uint64_t& wordBegin, uint64_t& wordEnd, uint64_t& next,
                   bool allowBrackets, char separator, char openBracket, char closeBracket)
{
    const uint64_t length = text.size();
    if (start >= length)
    {
        wordBegin = wordEnd = next = length;
        return;
    }
    if (!allowBrackets || text[start] != openBracket)
    {
        wordBegin = start;
        const size_t sep = text.find(separator, start);
        if (sep == std::string::npos)
        {
            wordEnd = next = length;
        }
        else
        {
            wordEnd = sep;
            next = sep + 1;
        }
        return;
    }
    if (start + 1 == length)
    {
        wordBegin = wordEnd = next = length;
        return;
    }
    const size_t close = text.find(closeBracket, start + 1);
    // A bracket that is never closed gives an empty word at the end of the text, so a caller
    // looping on next stops there.
    if (close == std::string::npos)
    {
        wordBegin = wordEnd = next = length;
        return;
    }
    wordBegin = start + 1;
    wordEnd = close;
    // One separator after the bracket is skipped with it; otherwise next is the character after
    // the bracket, as in "[A]B", where it is 3.
    next = close + 1 < length && text[close + 1] == separator ? close + 2 : close + 1;
}

std::vector<uint64_t> GetAllDelimsPosesInStr(const char* text, char delimiter)
{
    if (text == nullptr)
    {
        return {};
    }
    return GetAllDelimsPosesInStr(std::string(text), delimiter);
}

std::vector<uint64_t> GetAllDelimsPosesInStr(const std::string& text, char delimiter)
{
    std::vector<uint64_t> positions;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == delimiter)
        {
            positions.push_back(i);
        }
    }
    return positions;
}

// "A,,B" gives "A", "" and "B", and an empty text gives one empty slice.
std::vector<std::string_view> GetAllSubStringsView(std::string_view text, char delimiter)
{
    std::vector<std::string_view> slices;
    size_t from = 0;
    for (;;)
    {
        const size_t at = text.find(delimiter, from);
        if (at == std::string_view::npos)
        {
            // After a trailing delimiter from equals the size of the text, which substr allows and
            // answers with an empty slice.
            slices.push_back(text.substr(from));
            return slices;
        }
        slices.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

std::string_view SplitView(std::string_view text, size_t from, size_t to)
{
    // substr throws when from is past the end, hence the guard; a to beyond the end is simply cut
    // to the text.
    if (to <= from || from > text.size())
    {
        return {};
    }
    return text.substr(from, to - from);
}

std::string ExtractElementFromLineByPrefix(const std::string& line, const std::string& prefix,
                                           const std::string& terminator, bool ignoreCase)
{
    // Folding changes no lengths, so positions found in upperLine hold for line, and the element
    // is returned in its original case: "name=Abc;x" with "NAME=" and ";" gives "Abc".
    const std::string upperLine = StrUpper(line);
    const std::string usedPrefix = ignoreCase ? StrUpper(prefix) : prefix;
    const std::string usedTerminator = ignoreCase ? StrUpper(terminator) : terminator;
    const size_t at = upperLine.find(usedPrefix);
    if (at == std::string::npos)
    {
        return {};
    }
    const size_t elementStart = at + usedPrefix.size();
    // An empty terminator would be found at position 0, so it is handled apart and takes the rest
    // of the line.
    if (usedTerminator.empty())
    {
        return line.substr(elementStart);
    }
    const size_t end = upperLine.find(usedTerminator);
    if (end == std::string::npos)
    {
        return line.substr(elementStart);
    }
    if (end <= elementStart)
    {
        return {};
    }
    return line.substr(elementStart, end - elementStart);
}

bool IsValidProfile(const char* text)
{
    // Refusing a first '0' rules out both the value 0 and leading zeros.
    if (IsNullOrEmpty(text) || text[0] == '0')
    {
        return false;
    }
    uint32_t value = 0;
    for (const char* p = text; *p != '\0'; ++p)
    {
        if (!AsciiIsDigit(static_cast<unsigned char>(*p)))
        {
            return false;
        }
        value = value * 10 + static_cast<uint32_t>(*p - '0');
        // Tested after each digit, so value is at most 65535 before the next step and 655359 after
        // it, and 32 bits cannot overflow however long the text is.
        if (value >= 65536)
        {
            return false;
        }
    }
    return true;
}

// Unlike IsValidProfile this accepts 0 and leading zeros: "007" gives 7. The gate is merely
// required to be non-empty; its content plays no part.
bool GetTemplateIDFromTemplateCode(const std::string& gate, const std::string& templateCode, uint16_t& id)
{
    if (gate.empty() || templateCode.empty())
    {
        return false;
    }
    uint32_t value = 0;
    for (char c : templateCode)
    {
        if (!AsciiIsDigit(static_cast<unsigned char>(c)))
        {
            return false;
        }
        value = value * 10 + static_cast<uint32_t>(c - '0');
        if (value > 65535)
        {
            return false;
        }
    }
    // Written only once every character has passed, which keeps id untouched on failure.
    id = static_cast<uint16_t>(value);
    return true;
}

// The parts are copies and may outlive text, unlike the slices of GetAllSubStringsView.
std::vector<std::string> GetAllSubStrings(std::string_view text, char delimiter)
{
    std::vector<std::string> parts;
    for (const std::string_view part : GetAllSubStringsView(text, delimiter))
        parts.emplace_back(part);
    return parts;
}
} // namespace DL
