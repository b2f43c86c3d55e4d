/*
 * Implements the text helpers on top of a few private routines. Trimming at the ends runs through
 * one predicate-driven function, and case-blind equality and search compare upper-case forms,
 * while duplicate removal relies on the lower-case comparison of CIBasicString. Vector splits and
 * the trimmed set split go through ParseString, whereas the plain set splits use a scan of their
 * own. Nothing is kept between calls, but case handling depends on the process locale. For the
 * working file names, GetModuleWorkingPaths fetches the program's path and ModuleWorkingPathsOf
 * derives the names from it, looking at the file system once.
 */
#include "Utils/StringUtils.h"

#include "Win32Linux.h"

#include <cstdarg>
#include <cstdio>
#include <cwctype>
#include <iterator>

#include <sys/stat.h>

namespace MA
{
namespace
{
// Collects the items that have no equal among those already kept, so the first spelling wins:
// "Ab", "c", "AB" becomes "Ab", "c". Every item is compared with the kept ones in turn, so the
// cost grows with the square of the number of distinct texts. Seq needs only iteration, push_back
// and swap, which lets a vector and a list share the code.
template <class Seq>
void uniqueNoCase(Seq& items)
{
    Seq kept;
    for (auto& item : items)
    {
        bool seen = false;
        for (const auto& k : kept)
            if (k.compare(item) == 0)
            {
                seen = true;
                break;
            }
        if (!seen)
            kept.push_back(std::move(item));
    }
    // The items moved from end up in kept and are destroyed with it on return.
    items.swap(kept);
}
} // namespace

void Unique(std::vector<CIBasicString<char>>& items)
{
    uniqueNoCase(items);
}

void Unique(std::list<CIBasicString<char>>& items)
{
    uniqueNoCase(items);
}
} // namespace MA

namespace Library
{
namespace Utils
{
namespace
{
// The detour through unsigned char keeps bytes above 127, such as windows-1251 letters, out of the
// range test where char is signed. A zero byte is not whitespace here.
bool isWhitespace(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 1 && u <= 32) || u == 127;
}

// Moves two bounds inward and copies what lies between them. The tests of start against end come
// before each character access, so an empty text or one made up wholly of trimmed characters gives
// an empty result.
template <class Pred>
std::string trimIf(const std::string& text, DIRECTION_TO_TRIM d, Pred pred)
{
    if (d != TRIM_BOTH && d != TRIM_LEFT && d != TRIM_RIGHT)
        return text;
    std::size_t start = 0, end = text.size();
    if (d == TRIM_BOTH || d == TRIM_LEFT)
        while (start < end && pred(text[start]))
            ++start;
    if (d == TRIM_BOTH || d == TRIM_RIGHT)
        while (end > start && pred(text[end - 1]))
            --end;
    return text.substr(start, end - start);
}

// toupper is defined only for unsigned char values and EOF, so a negative char must be cast first;
// lower does the same for tolower.
char upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Gives the 6-bit value of a character, or -1 outside the alphabet. "=" gives -1 too, so the
// decoder has to test for padding before calling this.
int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Skips separators one by one and inserts the runs between them, so ",a,,b," yields just "a" and
// "b". Whether texts differing only in case count as duplicates is decided by the comparer of Set;
// the spelling inserted first stays.
template <class Set>
void splitToSet(char separator, const std::string& text, Set& out)
{
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size())
    {
        if (text[pos] == separator)
        {
            ++pos;
            continue;
        }
        std::size_t end = text.find(separator, pos);
        if (end == std::string::npos)
            end = text.size();
        out.insert(text.substr(pos, end - pos));
        // Stops on the separator itself, which the next round steps over.
        pos = end;
    }
}
} // namespace

std::string& trim(std::string& text, char ch, DIRECTION_TO_TRIM d)
{
    text = trimIf(text, d, [ch](char c) { return c == ch; });
    return text;
}

std::string Trim(const std::string& text, char ch)
{
    return trimIf(text, TRIM_BOTH, [ch](char c) { return c == ch; });
}

std::string TrimEx(const std::string& text, char ch)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ch)
            out += c;
    return out;
}

std::string TrimWhitespace(const std::string& text, DIRECTION_TO_TRIM d)
{
    return trimIf(text, d, isWhitespace);
}

std::string LowcaseConvert(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = lower(c);
    return out;
}

std::string UppercaseConvert(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = upper(c);
    return out;
}

std::wstring LowcaseConvert(const std::wstring& text)
{
    std::wstring out(text);
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return out;
}

std::wstring UppercaseConvert(const std::wstring& text)
{
    std::wstring out(text);
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return out;
}

// Comparing the sizes first also keeps the index valid for both texts.
bool StringNoCaseEq(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

bool StringNoCaseEq(const std::string& a, char ch)
{
    return StringNoCaseEq(a, std::string(1, ch));
}

bool IsStrHasSubStrNoCase(std::string text, std::string pattern)
{
    return UppercaseConvert(text).find(UppercaseConvert(pattern)) != std::string::npos;
}

// The early exit is needed because a search for an empty pattern succeeds in any text.
bool FindFirstCharactersInWord(const std::string& text, const std::string& pattern)
{
    if (pattern.empty())
        return false;
    return IsStrHasSubStrNoCase(text, pattern);
}

void ParseStrToVector(char separator, const std::string& text, std::vector<std::string>& out)
{
    ParseString(text, separator, out, true, false, TRIM_BOTH);
}

void ParseStrToVectorTrim(char separator, const std::string& text, std::vector<std::string>& out)
{
    ParseString(text, separator, out, true, true, TRIM_BOTH);
}

void ParseStrToSet(char separator, const std::string& text, std::set<std::string>& out, bool)
{
    splitToSet(separator, text, out);
}

void ParseStrToNoCaseSet(char separator, const std::string& text, std::set<std::string, StringMapComparerFunc>& out)
{
    splitToSet(separator, text, out);
}

// Goes through a vector because ParseString appends with push_back, which a set lacks. Emptiness
// is tested after trimming, so a part of blanks alone is dropped as well.
void ParseStrToSetTrim(char separator, const std::string& text, std::set<std::string>& out)
{
    std::vector<std::string> parts;
    ParseString(text, separator, parts, true, true, TRIM_BOTH);
    out.clear();
    out.insert(parts.begin(), parts.end());
}

// The intersection is finished before anything is erased, since erasing earlier would invalidate
// the iterators it walks with. Both sets must use the same order, here the default byte order.
std::set<std::string> ExtractCommon(std::set<std::string>& a, std::set<std::string>& b)
{
    std::set<std::string> common;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(common, common.end()));
    for (const std::string& s : common)
    {
        a.erase(s);
        b.erase(s);
    }
    return common;
}

std::set<std::string> ExtractFirstNElemsFromSet(std::set<std::string>& s, unsigned long n)
{
    std::set<std::string> first;
    // Moves the set nodes over without copying the texts. The smallest text is taken each time, so
    // the end of first is always the right insertion hint. The loop stops early when s holds fewer
    // than n texts.
    while (n-- && !s.empty())
        first.insert(first.end(), s.extract(s.begin()));
    return first;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
    // An empty pattern is found at every position, so the loop below would never end.
    if (what.empty())
        return;
    std::size_t pos = 0;
    while ((pos = text.find(what, pos)) != std::string::npos)
    {
        text.replace(pos, what.size(), with);
        // Going on behind the inserted text keeps it from being searched again: replacing "a" with
        // "aa" in "aba" gives "aabaa" and ends.
        pos += with.size();
    }
}

char* ReplaceChar(char* text, char from, char to)
{
    if (text)
        for (char* p = text; *p; ++p)
            if (*p == from)
                *p = to;
    return text;
}

// A null data pointer or a length of zero or less writes just the closing zero byte, so out must
// have room for at least that.
void BinToHex(unsigned char* data, int length, char* out)
{
    static const char digits[] = "0123456789ABCDEF";
    if (out == nullptr)
        return;
    int j = 0;
    for (int i = 0; data && i < length; ++i)
    {
        out[j++] = digits[data[i] >> 4];
        out[j++] = digits[data[i] & 0x0F];
    }
    out[j] = '\0';
}

std::string BytesToHex(const void* data, std::size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i)
    {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

// A single bad digit discards the bytes decoded so far, so a caller never gets a partial result.
// An empty result also comes from an empty text and does not by itself signal an error. Example:
// "4a4B" gives the bytes 0x4A and 0x4B, "JK".
std::string HexToBytes(const std::string& text)
{
    const auto digit = [](char c) -> int
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    if (text.size() % 2 != 0)
        return bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::string();
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

// Packs three bytes into 24 bits and cuts them into four 6-bit indexes: "Man" is 0x4D616E, giving
// 19, 22, 5, 46 and so "TWFu".
std::string _base64Encode(const std::string& data)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3)
    {
        const unsigned v = (static_cast<unsigned char>(data[i]) << 16) |
                           (static_cast<unsigned char>(data[i + 1]) << 8) | static_cast<unsigned char>(data[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    const std::size_t rest = data.size() - i;
    if (rest)
    {
        // The one or two bytes left over fill the group from the top, with the missing bits zero.
        // "M" becomes "TQ==" and "Ma" becomes "TWE=".
        unsigned v = static_cast<unsigned>(static_cast<unsigned char>(data[i])) << 16;
        if (rest == 2)
            v |= static_cast<unsigned>(static_cast<unsigned char>(data[i + 1])) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += rest == 2 ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Collects 6-bit values in group and writes three bytes whenever four have come in. The caller's
// buffer is overwritten, and because the result may contain zero bytes, its length must be taken
// from the return value.
int _base64Decode(char* text)
{
    if (text == nullptr)
        return 0;
    unsigned char* out = reinterpret_cast<unsigned char*>(text);
    int written = 0;
    unsigned group = 0;
    int count = 0;
    bool padded = false;
    // The bytes of an incomplete group: one after two values, two after three.
    auto flushPartial = [&]
    {
        // Two values hold 12 bits, so the shift is 4; three hold 18, so the shifts are 10 and then
        // 2. For "TWE=" this gives 77 and 97, "Ma". A lone value has too few bits for a byte and
        // is dropped, and with count 0 nothing is written.
        if (count >= 2)
            out[written++] = static_cast<unsigned char>(group >> (6 * count - 8));
        if (count == 3)
            out[written++] = static_cast<unsigned char>(group >> (6 * count - 16));
        count = 0;
        group = 0;
    };
    // Output never overtakes input (three bytes per four characters), so
    // decoding in place is safe.
    for (const char* p = text; *p; ++p)
    {
        if (*p == '=')
        {
            if (padded)
                break;
            padded = true;
            flushPartial();
            continue;
        }
        const int v = base64Value(*p);
        if (v < 0)
        {
            if (padded)
                break;
            continue; // line breaks and other noise before the padding
        }
        group = (group << 6) | static_cast<unsigned>(v);
        if (++count == 4)
        {
            out[written++] = static_cast<unsigned char>(group >> 16);
            out[written++] = static_cast<unsigned char>(group >> 8);
            out[written++] = static_cast<unsigned char>(group);
            count = 0;
            group = 0;
        }
    }
    // A text without its padding still gives the bytes of its last group.
    flushPartial();
    // The zero byte always fits: fewer bytes are written than characters read, or none for an
    // empty text, so it lands at the latest on the original terminator.
    out[written] = '\0';
    return written;
}

// Formats into a fixed stack buffer, where vsnprintf cuts the output and still ends it with a zero
// byte. Use Format when the text may be longer.
std::string StringFormat(const char* format, ...)
{
    if (format == nullptr)
        return std::string();
    char buffer[4095];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return std::string();
    return std::string(buffer);
}

std::string GetTypeAndName(const std::string& type, const std::string& name)
{
    return "<" + type + " \"" + name + "\"";
}

namespace detail
{
// Splits at the last "/" or "\" and cuts the base name at its last dot. For "/opt/app/gate.exe"
// the folder is "/opt/app/", the base "gate", and the file looked for "/opt/app/gate.ini". Without
// a separator the folder is empty, so the ini path is relative to the current directory.
void ModuleWorkingPathsOf(const std::string& programPath, std::string* folder, std::string* exeName,
                          std::string* iniName, std::string* logName, std::string* iniPath)
{
    const std::size_t slash = programPath.find_last_of("/\\");
    const std::string dir = slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? programPath : programPath.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    // A dot in first place belongs to the name, so ".gate" stays whole instead of becoming empty.
    if (dot != std::string::npos && dot > 0)
        base.erase(dot);

    std::string ini = base + ".ini";
    std::string path = dir + ini;
    struct stat st;
    // Any failure of stat counts as absence, a denied access included. The fallback file is not
    // checked, so the returned ini path may name a file that does not exist. The log name keeps
    // the program's base name either way.
    if (::stat(path.c_str(), &st) != 0)
    {
        ini = "Tarvel.ini";
        path = dir + ini;
    }
    if (folder)
        *folder = dir;
    if (exeName)
        *exeName = base + ".exe";
    if (iniName)
        *iniName = ini;
    if (logName)
        *logName = base + ".log";
    if (iniPath)
        *iniPath = path;
}
} // namespace detail
} // namespace Utils
} // namespace Library

// Tries a 1024-byte buffer first and formats a second time only if the text did not fit. The
// result ends at the first zero byte, even one put there by a "%c" argument.
std::string Format(const char* format, ...)
{
    if (format == nullptr || *format == '\0')
        return std::string();
    std::vector<char> buffer(1024);
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy, taken beforehand.
    va_copy(again, args);
    const int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    // n leaves out the closing zero byte, so 1023 characters still fit while 1024 need the larger
    // buffer.
    if (n >= 0 && static_cast<std::size_t>(n) >= buffer.size())
    {
        buffer.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
    }
    va_end(again);
    if (n < 0)
        return std::string();
    return std::string(buffer.data());
}

// Returns one of the caller's pointers, not a copy. The teens are tested first because their last
// digit would mislead: 12 and 111 give many, while 22 gives few and 121 gives one.
const char* GetNumEnding(int n, const char* many, const char* one, const char* few)
{
    if (n < 0)
        return many;
    const int r = n % 100;
    if (r >= 11 && r <= 19)
        return many;
    switch (r % 10)
    {
    case 1:
        return one;
    case 2:
    case 3:
    case 4:
        return few;
    default:
        return many;
    }
}

void GetModuleWorkingPaths(std::string* folder, std::string* exeName, std::string* iniName, std::string* logName,
                           std::string* iniPath)
{
    // Filled with zeros, so the path reads as empty text if the call below writes nothing; its
    // return value is not looked at.
    char path[MAX_PATH] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    Library::Utils::detail::ModuleWorkingPathsOf(path, folder, exeName, iniName, logName, iniPath);
}
