#include "kerbo/TextUtils.h"

#include "kerbo/Assert.h"
#include "kerbo/FileTime.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string_view>

namespace kerbo
{

namespace
{

std::string TrimBlanks(std::string_view token)
{
    const std::size_t first = token.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = token.find_last_not_of(' ');
    return std::string(token.substr(first, last - first + 1));
}

template <typename Sink>
void ForEachToken(const std::string& text, const std::string& delimiters, Sink sink)
{
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const std::size_t begin = text.find_first_not_of(delimiters, pos);
        if (begin == std::string::npos)
            return;
        std::size_t end = text.find_first_of(delimiters, begin);
        if (end == std::string::npos)
            end = text.size();
        if (!sink(TrimBlanks(std::string_view(text).substr(begin, end - begin))))
            return;
        pos = end;
    }
}

unsigned char Upper(char c)
{
    return static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
}

} // namespace

void Split(const std::string& text, const std::string& delimiters, std::vector<std::string>& out)
{
    std::vector<std::string> tokens;
    ForEachToken(text, delimiters,
                 [&](std::string token)
                 {
                     tokens.push_back(std::move(token));
                     return true;
                 });
    out.swap(tokens);
}

void Split(const std::string& text, const std::string& delimiters, std::list<std::string>& out)
{
    std::list<std::string> tokens;
    Split(text, delimiters, &tokens);
    out.swap(tokens);
}

void Split(const std::string& text, const std::string& delimiters, std::list<std::string>* out)
{
    if (!out)
        return;
    ForEachToken(text, delimiters,
                 [&](std::string token)
                 {
                     out->push_back(std::move(token));
                     return true;
                 });
}

void Split(const std::string& text, const std::string& delimiters, std::set<std::string>& out)
{
    ForEachToken(text, delimiters,
                 [&](std::string token)
                 {
                     out.insert(std::move(token));
                     return true;
                 });
}

std::string GetToken(const std::string& text, const std::string& delimiters, std::size_t index)
{
    std::string result;
    std::size_t current = 0;
    ForEachToken(text, delimiters,
                 [&](std::string token)
                 {
                     if (current++ == index)
                     {
                         result = std::move(token);
                         return false;
                     }
                     return true;
                 });
    return result;
}

bool HasToken(const std::string& list, const std::string& token, char delimiter)
{
    if (token.empty())
        return false;
    for (std::size_t pos = list.find(token); pos != std::string::npos; pos = list.find(token, pos + 1))
    {
        const bool startOk = pos == 0 || list[pos - 1] == delimiter;
        const std::size_t end = pos + token.size();
        const bool endOk = end == list.size() || list[end] == delimiter;
        if (startOk && endOk)
            return true;
    }
    return false;
}

const char* FindNoCase(const char* haystack, const char* needle)
{
    if (!haystack || *haystack == '\0')
        return nullptr;
    if (!needle || *needle == '\0')
        return haystack;
    const std::size_t hayLength = std::strlen(haystack);
    const std::size_t needleLength = std::strlen(needle);
    if (needleLength > hayLength)
        return nullptr;
    for (std::size_t i = 0; i + needleLength <= hayLength; ++i)
    {
        std::size_t j = 0;
        while (j < needleLength && Upper(haystack[i + j]) == Upper(needle[j]))
            ++j;
        if (j == needleLength)
            return haystack + i;
    }
    return nullptr;
}

char* FindNoCase(char* haystack, const char* needle)
{
    return const_cast<char*>(FindNoCase(static_cast<const char*>(haystack), needle));
}

void strncpy2(char* destination, const char* source, std::size_t maxLen, std::size_t& copied)
{
    copied = 0;
    if (maxLen < 1)
    {
        KERBO_ASSERT(maxLen > 0);
        return;
    }
    if (!source)
    {
        destination[0] = '\0';
        return;
    }
    std::size_t length = 0;
    while (length < maxLen && source[length] != '\0')
        ++length;
    if (length < maxLen)
    {
        std::memcpy(destination, source, length + 1);
        copied = length + 1;
    }
    else
    {
        std::memcpy(destination, source, maxLen - 1);
        destination[maxLen - 1] = '\0';
        copied = maxLen;
    }
}

const char* GetShortName(const char* path)
{
    if (!path)
        return path;
    const char* result = path;
    for (const char* p = path; *p; ++p)
        if (*p == ':' || *p == '\\')
            result = p + 1;
    return result;
}

char HexDigit(unsigned value)
{
    return "0123456789ABCDEF"[value & 0xF];
}

void BinToHex(const void* source, std::size_t sourceLength, char* destination, std::size_t destinationSize)
{
    if (sourceLength == 0 || destinationSize == 0)
        return;
    const auto* bytes = static_cast<const unsigned char*>(source);
    std::size_t written = 0;
    for (std::size_t i = 0; i < sourceLength && written + 3 <= destinationSize; ++i)
    {
        destination[written++] = HexDigit(bytes[i] >> 4);
        destination[written++] = HexDigit(bytes[i]);
        destination[written] = '\0';
    }
}

void HexToBin(const char* source, std::size_t sourceLength, void* destination, std::size_t destinationSize)
{
    const std::size_t srcSize = sourceLength;
    const std::size_t dstSize = destinationSize;
    KERBO_ASSERT_GE(dstSize, (srcSize / 2) + sizeof(int32_t));
    if (dstSize < (srcSize / 2) + sizeof(int32_t))
        KERBO_ASSERT_GE(dstSize, sizeof(int32_t));
    if (dstSize <= sizeof(int32_t) || srcSize == 0)
        return;
    auto* bytes = static_cast<unsigned char*>(destination);
    std::size_t written = 0;
    std::size_t offset = 0;
    do
    {
        // One pair at a time from a bounded copy, so no read passes the
        // source's end.
        char pair[3] = {source[offset], offset + 1 < srcSize ? source[offset + 1] : '\0', '\0'};
        unsigned char value = 0;
        if (std::sscanf(pair, "%2hhx", &value) == 1)
            bytes[written] = value;
        ++written;
        offset += 2;
    } while (offset < srcSize && written < dstSize - sizeof(int32_t));
}

std::uint64_t HashString(const char* text)
{
    std::uint64_t hash = 5381;
    if (!text)
        return hash;
    for (const char* p = text; *p; ++p)
        hash = hash * 33 + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(*p)));
    return hash;
}

namespace
{

bool IsReservedDeviceName(const std::string& name)
{
    static const std::array<const char*, 23> reserved = {
        "CON",  "PRN",  "AUX",  "CLOCK$", "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2",   "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    for (const char* word : reserved)
    {
        if (name.size() != std::strlen(word))
            continue;
        std::size_t i = 0;
        while (i < name.size() && Upper(name[i]) == static_cast<unsigned char>(word[i]))
            ++i;
        if (i == name.size())
            return true;
    }
    return false;
}

const char* SafeReplacement(char c)
{
    switch (c)
    {
    case '"':
        return "&quot;";
    case '&':
        return "&amp;";
    case '*':
        return "&#42;";
    case '/':
        return "&#47;";
    case ':':
        return "&#58;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '?':
        return "&#63;";
    case '\\':
        return "&#92;";
    case '|':
        return "&#124;";
    default:
        return nullptr;
    }
}

} // namespace

std::string MakeSafeFileName(const std::string& name)
{
    if (IsReservedDeviceName(name))
        return "!" + name;
    std::string result;
    result.reserve(name.size());
    for (char c : name)
    {
        if (const char* replacement = SafeReplacement(c))
            result += replacement;
        else
            result += c;
    }
    return result;
}

void MakeSafeFileName(std::string* name)
{
    if (name)
        *name = MakeSafeFileName(*name);
}

std::string EscapeChar(unsigned char byte)
{
    if (byte == '\\')
        return "\\\\";
    if (byte & 0x80)
        return std::string(1, static_cast<char>(byte));
    if (byte >= 0x20 && byte < 0x7F && byte != '<' && byte != '>')
        return std::string(1, static_cast<char>(byte));
    return std::string{'\\', HexDigit(byte >> 4), HexDigit(byte)};
}

std::ostream& DebugPrint(std::ostream& out, const std::string& bytes)
{
    if (bytes.empty())
        return out;
    out << bytes.size() << ' ';
    for (char c : bytes)
        out << EscapeChar(static_cast<unsigned char>(c));
    return out;
}

std::ostream& DebugPrint(std::ostream& out, const std::list<std::string>& items)
{
    out << items.size();
    for (const std::string& item : items)
        out << '<' << item << '>';
    return out;
}

std::ostream& DebugPrint(std::ostream& out, const std::map<std::string, std::string>& entries)
{
    out << entries.size() << ' ';
    for (const auto& [key, value] : entries)
        out << "first<" << key << ">"
            << "second<" << value << ">";
    return out;
}

std::ostream& DebugPrint(std::ostream& out, const FileTime& value)
{
    const auto low = static_cast<std::uint32_t>(value.ticks);
    const auto high = static_cast<std::uint32_t>(value.ticks >> 32);
    if (low == 0 && high == 0)
        return out << "0/0";
    return out << value.GetLegacyDate() << ' ' << value.GetLegacyTime() << " (" << low << "/" << high << ")";
}

} // namespace kerbo
