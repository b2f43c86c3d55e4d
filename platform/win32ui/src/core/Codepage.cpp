/*
 * Converts text between Windows-1251, UTF-16 and UTF-8 without failing: what cannot be converted
 * becomes '?' in 1251 and U+FFFD in UTF-16. The two single-character functions mirror each other,
 * using arithmetic for ASCII and the main Cyrillic block and one shared table for the rest. The
 * string functions loop over their input and keep no state.
 */
#include "internal/Codepage.h"

namespace win32ui::internal
{

namespace
{

// 0x80-0xBF; 0x98 has no character and maps to itself.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Answers -1 for a character the code page lacks. 0x0416 lies 6 past 0x0410 and gives 0xC6; 0x20AC
// is found at index 8 of the table and gives 0x88.
int To1251(char16_t u)
{
    if (u < 0x80)
        return u;
    if (u >= 0x0410 && u <= 0x044F)
        return 0xC0 + (u - 0x0410);
    for (int i = 0; i < 64; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

char16_t Unicode1251(unsigned char c)
{
    if (c < 0x80)
        return c;
    if (c >= 0xC0)
        return static_cast<char16_t>(0x0410 + (c - 0xC0));
    return kHigh[c - 0x80];
}

std::string Utf16To1251(const char16_t* text, std::size_t length)
{
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
    {
        char16_t u = text[i];
        // A surrogate pair is one character 1251 cannot hold.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        // For a pair, u still holds the first half, so the two units give a single '?'. An
        // unpaired surrogate gives one as well.
        int c = To1251(u);
        out.push_back(c < 0 ? '?' : static_cast<char>(c));
    }
    return out;
}

std::u16string Cp1251ToUtf16(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (unsigned char c : text)
        out.push_back(Unicode1251(c));
    return out;
}

std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;)
    {
        unsigned c = s[i];
        unsigned cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0)
            len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            len = 4, cp = c & 0x07;
        else
        {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        if (len > 1)
        {
            // The length is tested first, so a sequence cut off by the end of the text is not read
            // past it.
            bool ok = i + len <= n;
            for (std::size_t k = 1; ok && k < len; ++k)
            {
                if ((s[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    cp = (cp << 6) | (s[i + k] & 0x3F);
            }
            if (!ok)
            {
                out.push_back(0xFFFD);
                // Skips the lead byte alone, so the bytes after it are looked at afresh: 0xC3
                // followed by 'A' gives U+FFFD and then 'A'.
                ++i;
                continue;
            }
        }
        i += len;
        if (cp >= 0x10000)
        {
            // Beyond 16 bits a pair is needed: 0x1F600 less 0x10000 is 0xF600, whose upper bits
            // 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
        else
            out.push_back(static_cast<char16_t>(cp));
    }
    return out;
}

} // namespace win32ui::internal
