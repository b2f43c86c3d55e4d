// Case, comparison and the small string calls on code page 1251, and the
// user32 formatter wsprintfA.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "internal/Cp1251.h"
#include "system/base/SystemBase.h"

using namespace win32ui::internal;

namespace
{

// A pointer whose high word is 0 carries one character, as at home.
bool isCharacterInPointer(const char* text)
{
    // True for values below 0x10000. Such a pointer must not be read through.
    return (reinterpret_cast<std::uintptr_t>(text) >> 16) == 0;
}

// Serves both forms of CharUpperA and CharLowerA: text is converted in place and its address
// answered, while a character carried in the pointer comes back the same way, so 0x61 gives 0x41
// when upper-cased.
LPSTR convertCase(LPSTR text, unsigned char (*convert)(unsigned char))
{
    if (text == nullptr)
        return nullptr;
    if (isCharacterInPointer(text))
    {
        const auto c = static_cast<unsigned char>(reinterpret_cast<std::uintptr_t>(text) & 0xFF);
        return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(convert(c)));
    }
    // The cast to unsigned char comes first because char may be signed, and the Cyrillic letters
    // of code page 1251 lie above 0x7F.
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(convert(static_cast<unsigned char>(*p)));
    return text;
}

// Goes by the count alone: a NUL inside the range does not stop it, and none is needed at the end.
DWORD convertCaseBuffer(LPSTR text, DWORD length, unsigned char (*convert)(unsigned char))
{
    if (text == nullptr)
        return 0;
    for (DWORD i = 0; i < length; ++i)
        text[i] = static_cast<char>(convert(static_cast<unsigned char>(text[i])));
    return length;
}

} // namespace

std::string win32ui::internal::UpperText1251(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(Upper1251(static_cast<unsigned char>(c)));
    return text;
}

LPSTR CharUpperA(LPSTR text)
{
    return convertCase(text, Upper1251);
}

LPSTR CharLowerA(LPSTR text)
{
    return convertCase(text, Lower1251);
}

DWORD CharUpperBuffA(LPSTR text, DWORD length)
{
    return convertCaseBuffer(text, length, Upper1251);
}

DWORD CharLowerBuffA(LPSTR text, DWORD length)
{
    return convertCaseBuffer(text, length, Lower1251);
}

BOOL IsCharAlphaA(CHAR c)
{
    const auto b = static_cast<unsigned char>(c);
    // Every letter of code page 1251 has a case pair.
    return Upper1251(b) != b || Lower1251(b) != b;
}

BOOL IsCharAlphaNumericA(CHAR c)
{
    return IsAlphaNumeric1251(static_cast<unsigned char>(c));
}

BOOL IsCharUpperA(CHAR c)
{
    const auto b = static_cast<unsigned char>(c);
    // A character is upper case when lowering changes it, so digits and signs are neither upper
    // nor lower.
    return Lower1251(b) != b;
}

BOOL IsCharLowerA(CHAR c)
{
    const auto b = static_cast<unsigned char>(c);
    return Upper1251(b) != b;
}

// The locale is ignored; the order is that of Compare1251. Of the accepted flags only the two for
// case and NORM_IGNORESYMBOLS change the result.
int CompareStringA(LCID, DWORD flags, LPCSTR a, int lengthA, LPCSTR b, int lengthB)
{
    constexpr DWORD known = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | LINGUISTIC_IGNORECASE |
                            LINGUISTIC_IGNOREDIACRITIC | NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH |
                            NORM_LINGUISTIC_CASING | SORT_STRINGSORT;
    if (flags & ~known)
    {
        SetWin32Error(ERROR_INVALID_FLAGS);
        return 0;
    }
    // A length of -1 means the text ends at its NUL; 0 is valid and means empty text.
    if (a == nullptr || b == nullptr || lengthA < -1 || lengthB < -1)
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::size_t na = lengthA == -1 ? std::strlen(a) : static_cast<std::size_t>(lengthA);
    const std::size_t nb = lengthB == -1 ? std::strlen(b) : static_cast<std::size_t>(lengthB);
    const bool ignoreCase = (flags & (NORM_IGNORECASE | LINGUISTIC_IGNORECASE)) != 0;
    const int order = Compare1251(a, na, b, nb, ignoreCase, (flags & NORM_IGNORESYMBOLS) != 0);
    // The three answers are 1, 2 and 3, which leaves 0 to mean failure. A caller subtracts 2 to
    // get a sign like strcmp's.
    return order < 0 ? CSTR_LESS_THAN : order > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

int lstrcmpA(LPCSTR a, LPCSTR b)
{
    // Null sorts before text, and two nulls are equal. Unlike CompareStringA the answer is a plain
    // sign, with 0 for equal.
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    return Compare1251(a, std::strlen(a), b, std::strlen(b), false, false);
}

int lstrcmpiA(LPCSTR a, LPCSTR b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    return Compare1251(a, std::strlen(a), b, std::strlen(b), true, false);
}

int lstrlenA(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

LPSTR lstrcpyA(LPSTR out, LPCSTR text)
{
    if (out == nullptr || text == nullptr)
        return nullptr;
    // memmove lets the two texts overlap. The size of out is not known here, so the caller must
    // provide room for the text and its NUL.
    std::memmove(out, text, std::strlen(text) + 1);
    return out;
}

// Copies at most size - 1 characters and closes them with a NUL: "abcdef" with size 4 gives "abc".
LPSTR lstrcpynA(LPSTR out, LPCSTR text, int size)
{
    if (out == nullptr || text == nullptr)
        return nullptr;
    // Not even the NUL has room, so out is left untouched.
    if (size <= 0)
        return out;
    std::size_t n = 0;
    while (n + 1 < static_cast<std::size_t>(size) && text[n] != '\0')
        ++n;
    std::memmove(out, text, n);
    out[n] = '\0';
    return out;
}

LPSTR lstrcatA(LPSTR out, LPCSTR text)
{
    if (out == nullptr || text == nullptr)
        return nullptr;
    // The end of out and the length of text are both measured before a byte moves, so appending a
    // text to itself works: "ab" becomes "abab".
    std::memmove(out + std::strlen(out), text, std::strlen(text) + 1);
    return out;
}

// ------------------------------------------------------------ wsprintfA

namespace
{

// The home formatter's limit, the NUL included.
constexpr std::size_t kFormatLimit = 1024;

// What stands between '%' and the type letter. A precision of -1 means none was given, which
// differs from 0: "%.0d" prints nothing for the value 0.
struct Spec
{
    bool left = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
    enum Size
    {
        Default,
        Short,
        Long,
        Wide64
    } size = Default;
};

// Pads a converted field to the width the format asks for.
void emitField(std::string& out, const Spec& spec, const char* prefix, const std::string& body, bool zeroAllowed)
{
    // For "-" and "42" in width 6 the three branches give "-42   ", "-00042" and "   -42". Zeros
    // go between prefix and digits, and left alignment wins over zero fill. A field longer than
    // its width is not cut.
    const std::size_t length = std::strlen(prefix) + body.size();
    const std::size_t pad = spec.width > 0 && static_cast<std::size_t>(spec.width) > length
                                ? static_cast<std::size_t>(spec.width) - length
                                : 0;
    if (spec.left)
    {
        out += prefix;
        out += body;
        out.append(pad, ' ');
    }
    else if (spec.zero && zeroAllowed)
    {
        out += prefix;
        out.append(pad, '0');
        out += body;
    }
    else
    {
        out.append(pad, ' ');
        out += prefix;
        out += body;
    }
}

// Precision is the least number of digits: 7 with precision 3 gives "007". Negative means no
// minimum.
std::string digitsOf(unsigned long long value, unsigned base, bool upper, int precision)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    // Runs at least once, so the value 0 still yields the digit "0".
    do
    {
        text.insert(text.begin(), digits[value % base]);
        value /= base;
    } while (value);
    if (precision >= 0 && text.size() < static_cast<std::size_t>(precision))
        text.insert(0, static_cast<std::size_t>(precision) - text.size(), '0');
    if (precision == 0 && text == "0")
        text.clear();
    return text;
}

// UTF-16 text of a %S argument in code page 1251.
std::string narrowOf(const WCHAR* text, int precision)
{
    // Precision counts UTF-16 units, before the conversion to code page 1251.
    std::size_t n = 0;
    while (text[n] != u'\0' && (precision < 0 || n < static_cast<std::size_t>(precision)))
        ++n;
    return NarrowText(text, n);
}

// Builds the whole text before the caller's buffer is touched. Plain characters are copied; a '%'
// starts a field read in the order flags, width, precision, size, type.
std::string formatUser32(const char* format, va_list arguments)
{
    std::string out;
    const char* p = format;
    // The limit is tested between fields only. One field can carry the text past it, and the cut
    // at the end brings it back.
    while (*p && out.size() < kFormatLimit)
    {
        if (*p != '%')
        {
            out += *p++;
            continue;
        }
        const char* start = p++;
        if (*p == '%')
        {
            out += *p++;
            continue;
        }
        Spec spec;
        // Flags may come in any order and be repeated. Zeros are used up here, so "%08d" reads as
        // the zero flag and width 8.
        for (;; ++p)
        {
            if (*p == '-')
                spec.left = true;
            else if (*p == '0')
                spec.zero = true;
            else if (*p == '#')
                spec.alternate = true;
            else
                break;
        }
        // A width or precision past the formatter's limit is the limit: no
        // field can be longer than the text it goes into.
        auto number = [&p]
        {
            // Capping at each digit also keeps the int from overflowing: "5000" runs 5, 50, 500,
            // 1024. Without digits the answer is 0, so "%.d" has precision 0.
            int n = 0;
            while (*p >= '0' && *p <= '9')
                n = std::min(n * 10 + (*p++ - '0'), static_cast<int>(kFormatLimit));
            return n;
        };
        spec.width = number();
        if (*p == '.')
        {
            ++p;
            spec.precision = number();
        }
        if (*p == 'h')
        {
            spec.size = Spec::Short;
            ++p;
        }
        else if (*p == 'l')
        {
            spec.size = Spec::Long;
            ++p;
        }
        else if (p[0] == 'I' && p[1] == '6' && p[2] == '4')
        {
            spec.size = Spec::Wide64;
            p += 3;
        }
        const char type = *p;
        // The format ended inside a field, as in "ab%5": the piece is written as it stands. The
        // loop must end here, because stepping on would pass the NUL.
        if (type == '\0')
        {
            out.append(start, p);
            break;
        }
        ++p;
        switch (type)
        {
        case 'd':
        case 'i':
        {
            // Only I64 reads a long long. With 'l' an int is read, as a Win32 long has 32 bits,
            // and a short reaches a variadic call as an int, to be cut down below: 70000 gives
            // 4464.
            long long value = spec.size == Spec::Wide64 ? va_arg(arguments, long long) : va_arg(arguments, int);
            if (spec.size == Spec::Short)
                value = static_cast<short>(value);
            const bool negative = value < 0;
            // Negated as unsigned, since the lowest long long has no positive counterpart and
            // negating it as signed would overflow.
            const unsigned long long magnitude =
                negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
            // A given precision turns zero fill off: "%05.3d" of 7 gives "  007".
            emitField(out, spec, negative ? "-" : "", digitsOf(magnitude, 10, false, spec.precision),
                      spec.precision < 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        {
            unsigned long long value =
                spec.size == Spec::Wide64 ? va_arg(arguments, unsigned long long) : va_arg(arguments, unsigned int);
            if (spec.size == Spec::Short)
                value = static_cast<unsigned short>(value);
            const unsigned base = type == 'u' ? 10 : 16;
            const char* prefix = "";
            // Zero gets no prefix: "%#x" gives "0xff" for 255 but "0" for 0.
            if (spec.alternate && type != 'u' && value != 0)
                prefix = type == 'x' ? "0x" : "0X";
            emitField(out, spec, prefix, digitsOf(value, base, type == 'X', spec.precision), spec.precision < 0);
            break;
        }
        case 'p':
        {
            const auto value = reinterpret_cast<std::uintptr_t>(va_arg(arguments, void*));
            // The precision forces two digits for every byte of a pointer, 16 in a 64-bit process,
            // in upper case and without "0x". A wider field is filled with spaces.
            emitField(out, spec, "", digitsOf(value, 16, true, static_cast<int>(sizeof(void*) * 2)), false);
            break;
        }
        case 'c':
        case 'C':
        {
            const int value = va_arg(arguments, int);
            std::string body;
            // A value of 0 differs between the branches: the wide one gives empty text, the narrow
            // one puts a NUL into the text that counts in the length.
            if (type == 'C' || spec.size == Spec::Long)
            {
                const WCHAR wide[2] = {static_cast<WCHAR>(value), u'\0'};
                body = narrowOf(wide, -1);
            }
            else
                body.assign(1, static_cast<char>(value));
            emitField(out, spec, "", body, false);
            break;
        }
        case 's':
        case 'S':
        {
            std::string body;
            // 'S' is wide whatever the size says, so "%hS" also takes UTF-16 text.
            if (type == 'S' || spec.size == Spec::Long)
            {
                const WCHAR* text = va_arg(arguments, const WCHAR*);
                body = text ? narrowOf(text, spec.precision) : std::string("(null)");
            }
            else
            {
                const char* text = va_arg(arguments, const char*);
                if (text == nullptr)
                    text = "(null)";
                std::size_t n = 0;
                while (text[n] && (spec.precision < 0 || n < static_cast<std::size_t>(spec.precision)))
                    ++n;
                body.assign(text, n);
            }
            emitField(out, spec, "", body, false);
            break;
        }
        // No argument is taken here, so later conversions still read theirs in step.
        default:
            // Not a conversion of this formatter: the text stands as written.
            out.append(start, p);
            break;
        }
    }
    // At most 1023 characters remain, which with the NUL makes kFormatLimit.
    if (out.size() > kFormatLimit - 1)
        out.resize(kFormatLimit - 1);
    return out;
}

} // namespace

// Gives no size check of its own: out needs room for the result, at most kFormatLimit characters
// with the NUL. The answer leaves the NUL out.
int wvsprintfA(LPSTR out, LPCSTR format, va_list arguments)
{
    if (out == nullptr || format == nullptr)
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string text = formatUser32(format, arguments);
    // The text is complete by now, so out may also have been one of the arguments, as in
    // formatting "%s!" from a buffer into itself.
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

int wsprintfA(LPSTR out, LPCSTR format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // Null arguments are dealt with in wvsprintfA; the result is held so that va_end runs before
    // the return.
    const int written = wvsprintfA(out, format, arguments);
    va_end(arguments);
    return written;
}
