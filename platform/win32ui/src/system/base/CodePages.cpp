// Code page conversions: 1251 (ANSI), 866 (OEM) and UTF-8 to and from
// UTF-16, through glibc's iconv.
//
// The single-byte code pages are turned into tables once, byte by byte
// through iconv; a byte the code page leaves undefined (0x98 of 1251) maps
// to the C1 control of the same number, so that bytes survive a round trip
// through UTF-16 unchanged. UTF-8 goes through iconv on every call, with
// malformed input handled here the way the home system handles it.
#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <iconv.h>

#include "system/base/SystemBase.h"

static_assert(std::endian::native == std::endian::little, "WCHAR text is handed to iconv as UTF-16LE");

namespace
{

using win32ui::internal::SetWin32Error;

constexpr char16_t kReplacement = 0xFFFD;

// One iconv descriptor for one call; closed on every path.
class Iconv
{
public:
    Iconv(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Iconv()
    {
        if (ok())
            ::iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

struct SingleByteTable
{
    char16_t toWide[256] = {};
    std::unordered_map<char16_t, unsigned char> toByte;
};

SingleByteTable buildTable(const char* iconvName)
{
    SingleByteTable table;
    Iconv cd("UTF-16LE", iconvName);
    for (int b = 0; b < 256; ++b)
    {
        char in = static_cast<char>(b);
        char16_t out = 0;
        char* inPtr = &in;
        std::size_t inLeft = 1;
        char* outPtr = reinterpret_cast<char*>(&out);
        std::size_t outLeft = sizeof out;
        bool converted = false;
        if (cd.ok())
        {
            ::iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            converted = ::iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
                        inLeft == 0 && outLeft == 0;
        }
        // Undefined bytes (and, should iconv lack the code page, all of
        // them above ASCII) keep their number as a code point.
        table.toWide[b] = converted ? out : static_cast<char16_t>(b);
        table.toByte.emplace(table.toWide[b], static_cast<unsigned char>(b));
    }
    return table;
}

const SingleByteTable* tableOf(UINT codePage)
{
    static const SingleByteTable cp1251 = buildTable("CP1251");
    static const SingleByteTable cp866 = buildTable("CP866");
    switch (codePage)
    {
    case 1251:
        return &cp1251;
    case 866:
        return &cp866;
    default:
        return nullptr;
    }
}

// The code page a number stands for, or 0 when it is not known here.
UINT resolveCodePage(UINT codePage)
{
    switch (codePage)
    {
    case CP_ACP:
    case CP_THREAD_ACP:
    case 1251:
        return 1251;
    case CP_OEMCP:
    case 866:
        return 866;
    case CP_UTF8:
        return CP_UTF8;
    default:
        return 0;
    }
}

// UTF-8 to UTF-16; false for malformed input when strict.
bool utf8ToWide(const char* text, std::size_t length, bool strict, std::u16string& out)
{
    Iconv cd("UTF-16LE", "UTF-8");
    if (!cd.ok())
        return false;
    out.assign(length, u'\0'); // never more units than bytes
    char* inPtr = const_cast<char*>(text);
    std::size_t inLeft = length;
    char* outPtr = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size() * sizeof(char16_t);
    while (inLeft > 0)
    {
        if (::iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            return false;
        if (strict)
            return false;
        // A malformed or cut sequence: one replacement character for its
        // first byte, then go on after it.
        const char16_t replacement = kReplacement;
        std::memcpy(outPtr, &replacement, sizeof replacement);
        outPtr += sizeof replacement;
        outLeft -= sizeof replacement;
        ++inPtr;
        --inLeft;
        ::iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(out.size() - outLeft / sizeof(char16_t));
    return true;
}

// UTF-16 to UTF-8; false for an unpaired surrogate when strict.
bool wideToUtf8(const char16_t* text, std::size_t length, bool strict, std::string& out)
{
    Iconv cd("UTF-8", "UTF-16LE");
    if (!cd.ok())
        return false;
    out.assign(length * 3, '\0'); // a unit gives at most three bytes, a pair four
    char* inPtr = reinterpret_cast<char*>(const_cast<char16_t*>(text));
    std::size_t inLeft = length * sizeof(char16_t);
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0)
    {
        if (::iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            return false;
        if (strict)
            return false;
        // An unpaired surrogate becomes U+FFFD.
        static const char replacement[] = "\xEF\xBF\xBD";
        std::memcpy(outPtr, replacement, 3);
        outPtr += 3;
        outLeft -= 3;
        inPtr += sizeof(char16_t);
        inLeft -= sizeof(char16_t);
        ::iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(out.size() - outLeft);
    return true;
}

// The answer of a conversion whose result is known: its size when counting,
// else the units copied, or 0 with ERROR_INSUFFICIENT_BUFFER after copying
// what fits.
template <class Unit>
int deliver(const Unit* result, std::size_t count, Unit* out, int outSize)
{
    if (count > static_cast<std::size_t>(INT_MAX))
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (out == nullptr || outSize == 0)
        return static_cast<int>(count);
    if (count > static_cast<std::size_t>(outSize))
    {
        std::memcpy(out, result, static_cast<std::size_t>(outSize) * sizeof(Unit));
        SetWin32Error(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (count)
        std::memcpy(out, result, count * sizeof(Unit));
    return static_cast<int>(count);
}

} // namespace

UINT GetACP()
{
    return 1251;
}

UINT GetOEMCP()
{
    return 866;
}

BOOL IsDBCSLeadByte(BYTE)
{
    return FALSE;
}

BOOL IsDBCSLeadByteEx(UINT, BYTE)
{
    return FALSE;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH text, int length, LPWSTR out, int outSize)
{
    const UINT cp = resolveCodePage(codePage);
    if (cp == 0 || text == nullptr || length == 0 || length < -1 || outSize < 0 || (out == nullptr && outSize != 0))
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const DWORD allowed = cp == CP_UTF8 ? MB_ERR_INVALID_CHARS
                                        : (MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS);
    if (flags & ~allowed)
    {
        SetWin32Error(ERROR_INVALID_FLAGS);
        return 0;
    }
    const std::size_t n = length == -1 ? std::strlen(text) + 1 : static_cast<std::size_t>(length);
    std::u16string wide;
    if (cp == CP_UTF8)
    {
        if (!utf8ToWide(text, n, (flags & MB_ERR_INVALID_CHARS) != 0, wide))
        {
            SetWin32Error(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
    }
    else
    {
        const SingleByteTable* table = tableOf(cp);
        wide.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            wide[i] = table->toWide[static_cast<unsigned char>(text[i])];
    }
    return deliver(wide.data(), wide.size(), out, outSize);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH text, int length, LPSTR out, int outSize, LPCCH defaultChar,
                        LPBOOL usedDefaultChar)
{
    const UINT cp = resolveCodePage(codePage);
    if (cp == 0 || text == nullptr || length == 0 || length < -1 || outSize < 0 || (out == nullptr && outSize != 0) ||
        (cp == CP_UTF8 && (defaultChar != nullptr || usedDefaultChar != nullptr)))
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const DWORD allowed =
        cp == CP_UTF8 ? WC_ERR_INVALID_CHARS
                      : (WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS);
    if (flags & ~allowed)
    {
        SetWin32Error(ERROR_INVALID_FLAGS);
        return 0;
    }
    std::size_t n = static_cast<std::size_t>(length);
    if (length == -1)
    {
        n = 0;
        while (text[n] != u'\0')
            ++n;
        ++n;
    }
    std::string bytes;
    if (cp == CP_UTF8)
    {
        if (!wideToUtf8(text, n, (flags & WC_ERR_INVALID_CHARS) != 0, bytes))
        {
            SetWin32Error(ERROR_NO_UNICODE_TRANSLATION);
            return 0;
        }
    }
    else
    {
        const SingleByteTable* table = tableOf(cp);
        const char fallback = defaultChar ? defaultChar[0] : '?';
        bool usedDefault = false;
        bytes.resize(n);
        for (std::size_t i = 0; i < n; ++i)
        {
            const auto found = table->toByte.find(text[i]);
            if (found != table->toByte.end())
                bytes[i] = static_cast<char>(found->second);
            else
            {
                bytes[i] = fallback;
                usedDefault = true;
            }
        }
        if (usedDefaultChar)
            *usedDefaultChar = usedDefault ? TRUE : FALSE;
    }
    return deliver(bytes.data(), bytes.size(), out, outSize);
}

namespace
{

// One single-byte code page to another through UTF-16; '?' for what the
// target lacks. The source may be the target. length is the bytes, or
// the text's with its NUL for a negative one.
BOOL convertBytes(UINT from, UINT to, const char* text, char* out, long long length)
{
    if (text == nullptr || out == nullptr)
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::size_t n = length < 0 ? std::strlen(text) + 1 : static_cast<std::size_t>(length);
    const SingleByteTable* source = tableOf(from);
    const SingleByteTable* target = tableOf(to);
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto found = target->toByte.find(source->toWide[static_cast<unsigned char>(text[i])]);
        out[i] = found != target->toByte.end() ? static_cast<char>(found->second) : '?';
    }
    return TRUE;
}

} // namespace

BOOL CharToOemA(LPCSTR text, LPSTR out)
{
    return convertBytes(1251, 866, text, out, -1);
}

BOOL OemToCharA(LPCSTR text, LPSTR out)
{
    return convertBytes(866, 1251, text, out, -1);
}

BOOL CharToOemBuffA(LPCSTR text, LPSTR out, DWORD length)
{
    return convertBytes(1251, 866, text, out, length);
}

BOOL OemToCharBuffA(LPCSTR text, LPSTR out, DWORD length)
{
    return convertBytes(866, 1251, text, out, length);
}

namespace win32ui::internal
{

std::string NarrowText(const char16_t* text, std::size_t length, UINT codePage)
{
    if (text == nullptr || length == 0 || length > static_cast<std::size_t>(INT_MAX))
        return {};
    const int units = static_cast<int>(length);
    const int n = WideCharToMultiByte(codePage, 0, text, units, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, text, units, out.data(), n, nullptr, nullptr);
    return out;
}

std::u16string WideText(const std::string& text, UINT codePage)
{
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    const int bytes = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(codePage, 0, text.data(), bytes, nullptr, 0);
    if (n <= 0)
        return {};
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    MultiByteToWideChar(codePage, 0, text.data(), bytes, out.data(), n);
    return out;
}

} // namespace win32ui::internal
