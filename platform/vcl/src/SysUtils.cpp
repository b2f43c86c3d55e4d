// The exceptions, integer texts, string helpers and file names of the
// run-time library.
#include "vcl/SysUtils.h"

#include <cstdarg>
#include <cstring>
#include <limits>

#include "Internal.h"
#include "windows.h"

namespace vcl
{

namespace internal
{

const char* MessageText(Msg id)
{
    switch (id)
    {
#define VCL_MESSAGE(name, text)                                                                                        \
    case Msg::name:                                                                                                    \
        return text;
#include "Messages.def"
    }
    return "";
}

} // namespace internal

using internal::Message;
using internal::Msg;

Exception::Exception(AnsiString message) : message_(std::move(message))
{
}

void Abort()
{
    throw EAbort(internal::MessageText(Msg::Aborted));
}

namespace detail
{

AnsiString FormatText(const char* picture, ...)
{
    if (!picture)
    {
        return AnsiString();
    }
    va_list args;
    va_start(args, picture);
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, picture, args);
    va_end(args);
    AnsiString text;
    if (size > 0)
    {
        text.resize(static_cast<std::size_t>(size));
        std::vsnprintf(text.data(), text.size() + 1, picture, again);
    }
    va_end(again);
    return text;
}

} // namespace detail

// ------------------------------------------------------- integer texts

namespace
{

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// The text as an integer of bits bits (32 or 64); see StrToInt.
bool ParseInteger(const AnsiString& text, int bits, std::int64_t& value)
{
    std::size_t at = 0;
    const std::size_t end = text.size();
    while (at < end && text[at] == ' ')
    {
        ++at;
    }
    bool negative = false;
    if (at < end && (text[at] == '-' || text[at] == '+'))
    {
        negative = text[at] == '-';
        ++at;
    }
    bool hex = false;
    if (at < end && text[at] == '$')
    {
        hex = true;
        ++at;
    }
    else if (at + 1 < end && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X'))
    {
        hex = true;
        at += 2;
    }
    else if (at < end && (text[at] == 'x' || text[at] == 'X'))
    {
        hex = true;
        ++at;
    }
    if (at == end)
    {
        return false;
    }
    const std::uint64_t hexLimit = bits == 64 ? std::numeric_limits<std::uint64_t>::max() : 0xFFFFFFFFull;
    const std::uint64_t decLimit = (bits == 64 ? std::uint64_t(std::numeric_limits<std::int64_t>::max())
                                               : std::uint64_t(std::numeric_limits<std::int32_t>::max())) +
                                   (negative ? 1u : 0u);
    std::uint64_t magnitude = 0;
    for (; at < end; ++at)
    {
        const int digit = hex ? HexDigit(text[at]) : (text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : -1);
        if (digit < 0)
        {
            return false;
        }
        const std::uint64_t base = hex ? 16 : 10;
        const std::uint64_t limit = hex ? hexLimit : decLimit;
        if (magnitude > (limit - static_cast<std::uint64_t>(digit)) / base)
        {
            return false;
        }
        magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    }
    if (hex)
    {
        // Hexadecimal digits are the bits of the type: the top one is the sign.
        std::int64_t bitsValue = bits == 64 ? static_cast<std::int64_t>(magnitude)
                                            : static_cast<std::int64_t>(static_cast<std::int32_t>(magnitude));
        value = negative ? static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(bitsValue)) : bitsValue;
        if (bits == 32)
        {
            value = static_cast<std::int32_t>(value);
        }
        return true;
    }
    value = negative ? static_cast<std::int64_t>(0ull - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

} // namespace

bool TryStrToInt(const AnsiString& text, int& value)
{
    std::int64_t wide = 0;
    if (!ParseInteger(text, 32, wide))
    {
        return false;
    }
    value = static_cast<int>(wide);
    return true;
}

bool TryStrToInt64(const AnsiString& text, std::int64_t& value)
{
    return ParseInteger(text, 64, value);
}

int StrToInt(const AnsiString& text)
{
    return internal::ParsedOrRaise<int>(text, Msg::InvalidInteger,
                                        [&](int& value) { return TryStrToInt(text, value); });
}

std::int64_t StrToInt64(const AnsiString& text)
{
    return internal::ParsedOrRaise<std::int64_t>(text, Msg::InvalidInteger,
                                                 [&](std::int64_t& value) { return TryStrToInt64(text, value); });
}

int StrToIntDef(const AnsiString& text, int fallback)
{
    return internal::ParsedOr(fallback, [&](int& value) { return TryStrToInt(text, value); });
}

std::int64_t StrToInt64Def(const AnsiString& text, std::int64_t fallback)
{
    return internal::ParsedOr(fallback, [&](std::int64_t& value) { return TryStrToInt64(text, value); });
}

AnsiString IntToStr(std::int64_t value)
{
    return std::to_string(value);
}

AnsiString IntToHex(std::int64_t value, int digits)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
    AnsiString text(buffer);
    if (digits > static_cast<int>(text.size()))
    {
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    }
    return text;
}

// ------------------------------------------------------- string helpers

namespace
{

bool AtOrBelowBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

AnsiString Trim(const AnsiString& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && AtOrBelowBlank(text[first]))
    {
        ++first;
    }
    while (last > first && AtOrBelowBlank(text[last - 1]))
    {
        --last;
    }
    return text.substr(first, last - first);
}

AnsiString TrimLeft(const AnsiString& text)
{
    std::size_t first = 0;
    while (first < text.size() && AtOrBelowBlank(text[first]))
    {
        ++first;
    }
    return text.substr(first);
}

AnsiString TrimRight(const AnsiString& text)
{
    std::size_t last = text.size();
    while (last > 0 && AtOrBelowBlank(text[last - 1]))
    {
        --last;
    }
    return text.substr(0, last);
}

int Pos(const AnsiString& part, const AnsiString& text)
{
    if (part.empty())
    {
        return 0;
    }
    const std::size_t at = text.find(part);
    return at == AnsiString::npos ? 0 : static_cast<int>(at) + 1;
}

int Pos(char c, const AnsiString& text)
{
    const std::size_t at = text.find(c);
    return at == AnsiString::npos ? 0 : static_cast<int>(at) + 1;
}

AnsiString Copy(const AnsiString& text, int index, int count)
{
    if (index < 1)
    {
        index = 1;
    }
    const std::size_t start = static_cast<std::size_t>(index) - 1;
    if (count < 1 || start >= text.size())
    {
        return AnsiString();
    }
    return text.substr(start, static_cast<std::size_t>(count));
}

void Delete(AnsiString& text, int index, int count)
{
    if (index < 1 || count < 1 || static_cast<std::size_t>(index) > text.size())
    {
        return;
    }
    text.erase(static_cast<std::size_t>(index) - 1, static_cast<std::size_t>(count));
}

void Insert(const AnsiString& part, AnsiString& text, int index)
{
    std::size_t at = index < 1 ? 0 : static_cast<std::size_t>(index) - 1;
    if (at > text.size())
    {
        at = text.size();
    }
    text.insert(at, part);
}

void SetLength(AnsiString& text, int length)
{
    text.resize(length < 0 ? 0 : static_cast<std::size_t>(length));
}

AnsiString StringOfChar(char c, int count)
{
    return count < 1 ? AnsiString() : AnsiString(static_cast<std::size_t>(count), c);
}

namespace
{

// The text with the Latin letters from..from+25 moved to to..to+25.
AnsiString MapLatin(const AnsiString& text, char from, char to)
{
    AnsiString result(text);
    for (char& c : result)
    {
        if (c >= from && c <= from + 25)
        {
            c = static_cast<char>(c - from + to);
        }
    }
    return result;
}

} // namespace

AnsiString UpperCase(const AnsiString& text)
{
    return MapLatin(text, 'a', 'A');
}

AnsiString LowerCase(const AnsiString& text)
{
    return MapLatin(text, 'A', 'a');
}

AnsiString AnsiUpperCase(const AnsiString& text)
{
    AnsiString result(text);
    if (!result.empty())
    {
        CharUpperBuffA(result.data(), static_cast<DWORD>(result.size()));
    }
    return result;
}

AnsiString AnsiLowerCase(const AnsiString& text)
{
    AnsiString result(text);
    if (!result.empty())
    {
        CharLowerBuffA(result.data(), static_cast<DWORD>(result.size()));
    }
    return result;
}

int CompareStr(const AnsiString& a, const AnsiString& b)
{
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int CompareText(const AnsiString& a, const AnsiString& b)
{
    return CompareStr(UpperCase(a), UpperCase(b));
}

bool SameText(const AnsiString& a, const AnsiString& b)
{
    return a.size() == b.size() && CompareText(a, b) == 0;
}

namespace
{

int Collate(const AnsiString& a, const AnsiString& b, DWORD flags)
{
    const int order = CompareStringA(LOCALE_USER_DEFAULT, flags, a.data(), static_cast<int>(a.size()), b.data(),
                                     static_cast<int>(b.size()));
    return order - CSTR_EQUAL;
}

} // namespace

int AnsiCompareStr(const AnsiString& a, const AnsiString& b)
{
    return Collate(a, b, 0);
}

int AnsiCompareText(const AnsiString& a, const AnsiString& b)
{
    return Collate(a, b, NORM_IGNORECASE);
}

bool AnsiSameStr(const AnsiString& a, const AnsiString& b)
{
    return AnsiCompareStr(a, b) == 0;
}

bool AnsiSameText(const AnsiString& a, const AnsiString& b)
{
    return AnsiCompareText(a, b) == 0;
}

AnsiString StringReplace(const AnsiString& text, const AnsiString& oldPart, const AnsiString& newPart, unsigned flags)
{
    if (oldPart.empty())
    {
        return text;
    }
    const bool ignoreCase = (flags & rfIgnoreCase) != 0;
    const AnsiString haystack = ignoreCase ? AnsiUpperCase(text) : text;
    const AnsiString needle = ignoreCase ? AnsiUpperCase(oldPart) : oldPart;
    AnsiString result;
    std::size_t from = 0;
    while (true)
    {
        const std::size_t at = haystack.find(needle, from);
        if (at == AnsiString::npos)
        {
            break;
        }
        result.append(text, from, at - from);
        result += newPart;
        from = at + needle.size();
        if ((flags & rfReplaceAll) == 0)
        {
            break;
        }
    }
    result.append(text, from, AnsiString::npos);
    return result;
}

// ------------------------------------------------------------ file names

namespace
{

std::size_t LastPathDelimiter(const AnsiString& path)
{
    return path.find_last_of("\\/:");
}

} // namespace

AnsiString ExtractFilePath(const AnsiString& path)
{
    const std::size_t at = LastPathDelimiter(path);
    return at == AnsiString::npos ? AnsiString() : path.substr(0, at + 1);
}

AnsiString ExtractFileName(const AnsiString& path)
{
    const std::size_t at = LastPathDelimiter(path);
    return at == AnsiString::npos ? path : path.substr(at + 1);
}

AnsiString ExtractFileExt(const AnsiString& path)
{
    const std::size_t at = path.find_last_of("\\/:.");
    return at == AnsiString::npos || path[at] != '.' ? AnsiString() : path.substr(at);
}

bool FileExists(const AnsiString& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DeleteFile(const AnsiString& path)
{
    return DeleteFileA(path.c_str()) != FALSE;
}

} // namespace vcl
