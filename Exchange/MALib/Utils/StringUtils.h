// Text helpers of the common base library: trimming, case conversion and
// case-insensitive comparison, splitting into vectors and sets, set
// operations on texts, replacing, hexadecimal and Base64 forms, printf-style
// formatting, Russian plural endings and the program's working file names.
//
// Everything works on bytes. Case conversion and comparison follow the
// character classification of the process's current locale (setlocale), so
// that windows-1251 letters convert under a CP1251 locale. All functions are
// safe to call from any thread that does not change the locale meanwhile.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace MA
{
// A text whose comparisons ignore case (by the current locale's tolower).
template <class T>
class CIBasicString : public std::basic_string<T>
{
public:
    using std::basic_string<T>::basic_string;
    CIBasicString() = default;
    CIBasicString(const std::basic_string<T>& other) : std::basic_string<T>(other) {}
    CIBasicString(std::basic_string<T>&& other) : std::basic_string<T>(std::move(other)) {}

    // Both texts in lower case, compared as ordinary texts: negative, zero
    // or positive.
    int compare(const T* other) const
    {
        std::basic_string<T> a(*this), b(other ? other : "");
        for (auto& c : a)
            c = static_cast<T>(std::tolower(static_cast<unsigned char>(c)));
        for (auto& c : b)
            c = static_cast<T>(std::tolower(static_cast<unsigned char>(c)));
        return a.compare(b);
    }
    int compare(const std::basic_string<T>& other) const { return compare(other.c_str()); }

    friend bool operator==(const CIBasicString& a, const CIBasicString& b) { return a.compare(b) == 0; }
    friend bool operator!=(const CIBasicString& a, const CIBasicString& b) { return a.compare(b) != 0; }
    friend bool operator<(const CIBasicString& a, const CIBasicString& b) { return a.compare(b) < 0; }
    friend bool operator==(const CIBasicString& a, const T* b) { return a.compare(b) == 0; }
    friend bool operator!=(const CIBasicString& a, const T* b) { return a.compare(b) != 0; }
};

// Removes every element that equals an earlier one without regard to case;
// the order of the rest is kept.
void Unique(std::vector<CIBasicString<char>>& items);
void Unique(std::list<CIBasicString<char>>& items);
} // namespace MA

namespace Library
{
namespace Utils
{
// Which ends a trim works on; any other value trims nothing.
enum DIRECTION_TO_TRIM : int
{
    TRIM_BOTH = 1,
    TRIM_RIGHT = 2, // the end
    TRIM_LEFT = 3,  // the start
};

// Character order without regard to case: toupper(a) < toupper(b).
inline bool nocase_compare(char a, char b)
{
    return std::toupper(static_cast<unsigned char>(a)) < std::toupper(static_cast<unsigned char>(b));
}

// Ordering of texts without regard to case, for sets and maps of texts.
struct StringMapComparerFunc
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), nocase_compare);
    }
};

// ------------------------------------------------------------ trimming

// Removes runs of ch at the chosen ends of text (both: the start first);
// answers text.
std::string& trim(std::string& text, char ch, DIRECTION_TO_TRIM d);
// A copy without runs of ch at both ends.
std::string Trim(const std::string& text, char ch);
// A copy with every ch removed.
std::string TrimEx(const std::string& text, char ch);
// A copy without whitespace (bytes 1-32 and 127) at the chosen ends.
std::string TrimWhitespace(const std::string& text, DIRECTION_TO_TRIM d);

// ---------------------------------------------------------------- case

std::string LowcaseConvert(const std::string& text);
std::string UppercaseConvert(const std::string& text);
std::wstring LowcaseConvert(const std::wstring& text);
std::wstring UppercaseConvert(const std::wstring& text);
// Same length and equal in upper case.
bool StringNoCaseEq(const std::string& a, const std::string& b);
bool StringNoCaseEq(const std::string& a, char ch);
// pattern occurs in text, both in upper case; an empty pattern always does.
bool IsStrHasSubStrNoCase(std::string text, std::string pattern);
// As IsStrHasSubStrNoCase, but false for an empty pattern.
bool FindFirstCharactersInWord(const std::string& text, const std::string& pattern);

// ----------------------------------------------------------- splitting

// Splits text at separator into a vector of std::string or of
// MA::CIBasicString<char>: out is emptied; each part runs up to the next
// separator or the end, is trimmed of whitespace at the ends chosen by d
// when trimParts is set, and is appended unless skipEmpty is set and it is
// empty. A separator at the very end yields no further part: "a,,b," gives
// "a", "", "b" (or "a", "b" with skipEmpty).
template <class Container>
void ParseString(const std::string& text, char separator, Container& out, bool skipEmpty, bool trimParts,
                 DIRECTION_TO_TRIM d)
{
    out.clear();
    if (text.empty())
        return;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        std::size_t end = text.find(separator, pos);
        if (end == std::string::npos)
            end = text.size();
        std::string part = text.substr(pos, end - pos);
        if (trimParts)
            part = TrimWhitespace(part, d);
        if (!(skipEmpty && part.empty()))
            out.push_back(typename Container::value_type(part));
        pos = end + 1;
    }
}

// Parts between separators, empty parts dropped.
void ParseStrToVector(char separator, const std::string& text, std::vector<std::string>& out);
// The same, each part trimmed of whitespace at both ends.
void ParseStrToVectorTrim(char separator, const std::string& text, std::vector<std::string>& out);
// The non-empty parts as a set (keepEmpty makes no difference: empty parts
// never arise).
void ParseStrToSet(char separator, const std::string& text, std::set<std::string>& out, bool keepEmpty = false);
// The same into a set that ignores case.
void ParseStrToNoCaseSet(char separator, const std::string& text, std::set<std::string, StringMapComparerFunc>& out);
// The parts trimmed of whitespace at both ends, empty parts dropped.
void ParseStrToSetTrim(char separator, const std::string& text, std::set<std::string>& out);

// ---------------------------------------------------------------- sets

// The texts in both a and b, removed from both.
std::set<std::string> ExtractCommon(std::set<std::string>& a, std::set<std::string>& b);
// The first n texts of s in its order, removed from s.
std::set<std::string> ExtractFirstNElemsFromSet(std::set<std::string>& s, unsigned long n);

// --------------------------------------------------- replacing, encoding

// Replaces every occurrence of what, left to right, going on after each
// inserted text. An empty what changes nothing.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with);
// Replaces every from in a zero-terminated text in place; answers text.
char* ReplaceChar(char* text, char from, char to);
// Two upper-case hex digits per byte and a zero byte; out holds
// 2 * length + 1 bytes.
void BinToHex(unsigned char* data, int length, char* out);
// Two upper-case hexadecimal digits per byte, high half first.
std::string BytesToHex(const void* data, std::size_t size);
// The bytes of a hexadecimal text (digits of either case); empty for an odd
// length or a character that is no hexadecimal digit: the one decoder of
// hexadecimal texts.
std::string HexToBytes(const std::string& text);
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string _base64Encode(const std::string& data);
// Decodes the zero-terminated text in place (characters outside the
// alphabet are skipped, decoding ends at the padding); the decoded bytes are
// followed by a zero byte. Answers their number.
int _base64Decode(char* text);

// ---------------------------------------------------------- formatting

// printf-style text of at most 4,094 characters (longer output is cut).
std::string StringFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// "<", type, a space and name in double quotes: the start of an XML element.
std::string GetTypeAndName(const std::string& type, const std::string& name);

} // namespace Utils
} // namespace Library

// printf-style text of any length; empty for a null or empty format.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The word form for a count n by the Russian plural rule: n mod 100 in 11-19
// gives many; otherwise n mod 10 of 1 gives one, 2-4 few, anything else
// (negative counts too) many.
const char* GetNumEnding(int n, const char* many, const char* one, const char* few);

// The names derived from the running program's own path (see
// Library::Utils::detail::ModuleWorkingPathsOf); each output is filled only
// when its pointer is not null.
void GetModuleWorkingPaths(std::string* folder, std::string* exeName, std::string* iniName, std::string* logName,
                           std::string* iniPath);

namespace Library
{
namespace Utils
{
namespace detail
{
// The working names of a program at programPath: folder with a "/" at its
// end; base name (no extension) + ".exe", ".ini", ".log"; the ini path is
// the folder and the ini name, or the folder and "Tarvel.ini" (which then is
// also the ini name) when the program's own ini file does not exist.
void ModuleWorkingPathsOf(const std::string& programPath, std::string* folder, std::string* exeName,
                          std::string* iniName, std::string* logName, std::string* iniPath);
} // namespace detail
} // namespace Utils
} // namespace Library
