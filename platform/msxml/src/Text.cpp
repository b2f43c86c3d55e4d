/*
 * Converts text between code page 1251, UTF-16 and UTF-8, and bridges BSTRs to standard strings.
 * The Unicode conversions work one code point at a time: a reader decodes it from the source and
 * an Append helper encodes it for the target. Malformed input never stops a conversion; it is
 * replaced and reading goes on with the next unit not yet consumed. The BSTR helpers go by stored
 * length, so embedded zeros survive.
 */
#include "Text.h"

namespace msxml
{

namespace
{

// Code page 1251, bytes 0x80-0xFF. 0x98 is left undefined by the code page
// and stands for U+0098, so that every byte string comes back unchanged.
constexpr char16_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// The byte for a character of the upper half, 0 when there is none.
unsigned char UpperHalfByte(char16_t c)
{
    // The letters U+0410 to U+044F lie in one run at bytes 0xC0 to 0xFF, so they are computed:
    // U+0416 gives 0xC6. Only the first 64 table entries are left to search.
    if (c >= 0x0410 && c <= 0x044F)
        return static_cast<unsigned char>(c - 0x0410 + 0xC0);
    for (int i = 0; i < 0x40; ++i)
        if (kUpperHalf[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    // Zero cannot be mistaken for a result, since each byte found here is 0x80 or above.
    return 0;
}

constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to U+10FFFF that is not a surrogate, which NextUtf16 guarantees.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        // U+0416 becomes 0xD0 0x96: the upper five bits go into the lead byte, the lower six into
        // the continuation byte.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000)
        out += static_cast<char16_t>(c);
    else
    {
        // U+1F600 leaves 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

// The character at i (advancing i past it); a lone surrogate is
// kReplacement.
char32_t NextUtf16(std::u16string_view text, std::size_t& i)
{
    const char16_t c = text[i++];
    // i already points past the first unit here, and the second is consumed only when it completes
    // the pair. After a lone high surrogate the next unit is therefore read on its own.
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i++] - 0xDC00);
    if (c >= 0xD800 && c <= 0xDFFF)
        return kReplacement;
    return c;
}

} // namespace

std::u16string Cp1251ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char ch : text)
    {
        // Where char is signed, bytes from 0x80 up would be negative and index outside the table.
        const auto b = static_cast<unsigned char>(ch);
        out += b < 0x80 ? static_cast<char16_t>(b) : kUpperHalf[b - 0x80];
    }
    return out;
}

std::string Utf16ToCp1251(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
    {
        const char32_t c = NextUtf16(text, i);
        if (c < 0x80)
            out += static_cast<char>(c);
        else
        {
            // Without the range test the cast would drop the high bits and turn U+10410 into the
            // letter U+0410. A surrogate pair gives one '?', not two.
            const unsigned char b = c < 0x10000 ? UpperHalfByte(static_cast<char16_t>(c)) : 0;
            out += b != 0 ? static_cast<char>(b) : '?';
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();)
        AppendUtf8(out, NextUtf16(text, i));
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto b = static_cast<unsigned char>(text[i]);
        // extra is the number of continuation bytes, c collects the bits, and least is the
        // smallest value that needs this length. It rejects overlong forms such as 0xC0 0x80 for
        // U+0000.
        int extra = 0;
        char32_t c = 0;
        char32_t least = 0;
        if (b < 0x80)
            c = b;
        else if ((b & 0xE0) == 0xC0)
            extra = 1, c = b & 0x1F, least = 0x80;
        else if ((b & 0xF0) == 0xE0)
            extra = 2, c = b & 0x0F, least = 0x800;
        else if ((b & 0xF8) == 0xF0)
            extra = 3, c = b & 0x07, least = 0x10000;
        else
        {
            // A stray continuation byte or an impossible lead byte is replaced alone.
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < extra; ++k, ++j)
        {
            // j stays on the byte that does not fit, so it is read again as a start: 0xE2 0x84
            // 0x41 gives U+FFFD and then 'A'.
            if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80)
            {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
        }
        // Three bytes can also spell a surrogate (0xED 0xA0 0x80 is U+D800), and four can exceed
        // U+10FFFF.
        if (!ok || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        {
            // Skip the lead byte and the continuation bytes it did take.
            out += static_cast<char16_t>(kReplacement);
            i = j;
            continue;
        }
        AppendUtf16(out, c);
        i = j;
    }
    return out;
}

std::u16string_view View(BSTR text)
{
    if (text == nullptr)
        return {};
    // The view borrows the BSTR's memory and must not outlive it.
    return std::u16string_view(text, SysStringLen(text));
}

BSTR NewBstr(std::u16string_view text)
{
    // Null here means that the allocation failed; callers answer it as out of memory.
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

BSTR NewBstrFromUtf8(std::string_view text)
{
    return NewBstr(Utf8ToUtf16(text));
}

std::string BstrToUtf8(BSTR text)
{
    return Utf16ToUtf8(View(text));
}

std::u16string Ascii(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

bool IsXmlText(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF)
        {
            // A high surrogate counts only together with the low one after it; both are then
            // skipped, so any low surrogate met by the test below is a lone one.
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
            continue;
        }
        if ((c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || (c >= 0xDC00 && c <= 0xDFFF) || c == 0xFFFE ||
            c == 0xFFFF)
            return false;
    }
    return true;
}

} // namespace msxml
