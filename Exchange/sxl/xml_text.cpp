/*
 * Converts windows-1251 text to escaped UTF-8 and checks and folds sheet titles, one byte at a
 * time through tables built at compile time. One table serves ordinary XML text and the other cell
 * text; both drive the same append template, which copies runs of plain ASCII whole and looks up
 * the rest. The underscore in cell text is the one case a table cannot settle, because it depends
 * on the bytes after it. Title folding uses a third table, derived from the same code points.
 */
#include "xml_text.h"

#include <array>
#include <cstdint>

namespace sxl
{
namespace
{

// Code points of the upper half of windows-1251 (0x80..0xFF). The lower half
// is ASCII.
constexpr char16_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

// Byte 0xC0 has index 0x40 in the upper half, which holds 0x0410. Each entry fits in 16 bits, so
// UTF-8 needs three bytes at most.
constexpr char32_t code_point(unsigned char b)
{
    return b < 0x80 ? char32_t(b) : char32_t(kUpperHalf[b - 0x80]);
}

// What one input byte becomes in the output.
struct Sequence
{
    // Zero means the byte leaves nothing in the output.
    std::uint8_t length = 0;
    // Sized for the longest form, such as "_x000D_" with 7 characters. There is no room for a
    // terminator then, so readers must go by length.
    char bytes[7] = {};
};

struct Table
{
    // True for bytes that are copied as they are (the fast path).
    bool plain[256] = {};
    Sequence seq[256] = {};
};

// Copies up to the terminating zero; the text may have at most 7 characters.
constexpr void set(Sequence& s, const char* text)
{
    s.length = 0;
    while (text[s.length] != '\0')
    {
        s.bytes[s.length] = text[s.length];
        ++s.length;
    }
}

// Has no four-byte form, as code_point yields nothing above 0xFFFF. For example 0x0410 becomes D0
// 90 and 0x20AC becomes E2 82 AC.
constexpr void set_utf8(Sequence& s, char32_t cp)
{
    if (cp < 0x80)
    {
        s.length = 1;
        s.bytes[0] = char(cp);
    }
    else if (cp < 0x800)
    {
        s.length = 2;
        s.bytes[0] = char(0xC0 | (cp >> 6));
        s.bytes[1] = char(0x80 | (cp & 0x3F));
    }
    else
    {
        s.length = 3;
        s.bytes[0] = char(0xE0 | (cp >> 12));
        s.bytes[1] = char(0x80 | ((cp >> 6) & 0x3F));
        s.bytes[2] = char(0x80 | (cp & 0x3F));
    }
}

constexpr char hex_digit(unsigned v)
{
    return char(v < 10 ? '0' + v : 'A' + v - 10);
}

// `cell` selects the cell-text form: control characters as _xHHHH_ instead
// of dropping them.
constexpr Table make_table(bool cell)
{
    // Starts with plain false everywhere, so the cases below that leave by continue stay off the
    // fast path.
    Table t{};
    for (unsigned b = 0; b < 256; ++b)
    {
        Sequence& s = t.seq[b];
        switch (b)
        {
        case '&':
            set(s, "&amp;");
            continue;
        case '<':
            set(s, "&lt;");
            continue;
        case '>':
            set(s, "&gt;");
            continue;
        case '"':
            set(s, "&quot;");
            continue;
        default:
            break;
        }
        // Tab and line feed pass in both forms, carriage return only in the ordinary one.
        if (b < 0x20 && b != '\t' && b != '\n' && !(b == '\r' && !cell))
        {
            if (cell)
            {
                // For 0x0D the high digit is 0 and the low one D, giving "_x000D_".
                s.length = 7;
                s.bytes[0] = '_';
                s.bytes[1] = 'x';
                s.bytes[2] = '0';
                s.bytes[3] = '0';
                s.bytes[4] = hex_digit(b >> 4);
                s.bytes[5] = hex_digit(b & 0xF);
                s.bytes[6] = '_';
            } // else dropped: length 0
            continue;
        }
        // Bytes from 0x80 up get a sequence but are not plain, because their UTF-8 form differs
        // from the input byte.
        set_utf8(s, code_point(static_cast<unsigned char>(b)));
        // The underscore of the cell form depends on what follows it.
        t.plain[b] = b < 0x80 && !(cell && b == '_');
    }
    return t;
}

constexpr Table kTextTable = make_table(false);
constexpr Table kCellTable = make_table(true);

constexpr bool is_hex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// True when text[i] opens a "_xHHHH_" escape that a reader would decode.
bool escape_at(std::string_view text, std::size_t i)
{
    // The bound is tested first, so no index below runs past the end: a 7-character "_x0041_" at i
    // = 0 just passes with 6 < 7. The caller has already seen the underscore at i.
    return i + 6 < text.size() && text[i + 1] == 'x' && is_hex(text[i + 2]) && is_hex(text[i + 3]) &&
           is_hex(text[i + 4]) && is_hex(text[i + 5]) && text[i + 6] == '_';
}

constexpr char kUnderscoreEscape[] = "_x005F_";

template <bool Cell>
void append(std::string& out, std::string_view text)
{
    const Table& t = Cell ? kCellTable : kTextTable;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n)
    {
        // Finds the longest stretch that can be copied unchanged; it may be empty.
        std::size_t run = i;
        while (run < n && t.plain[static_cast<unsigned char>(text[run])])
            ++run;
        out.append(text.data() + i, run - i);
        if (run == n)
            break;
        i = run;
        const auto b = static_cast<unsigned char>(text[i]);
        // Only the opening underscore is rewritten: "_x0041_" becomes "_x005F_x0041_". A closing
        // underscore is judged again at its own turn, so in "_x0041_x0042_" the middle one is
        // escaped too.
        if (Cell && b == '_')
        {
            if (escape_at(text, i))
                out.append(kUnderscoreEscape, sizeof kUnderscoreEscape - 1);
            else
                out.push_back('_');
        }
        else
        {
            out.append(t.seq[b].bytes, t.seq[b].length);
        }
        ++i;
    }
}

// Lower-case partner of a code point, for the letters windows-1251 holds.
constexpr char32_t lower(char32_t cp)
{
    // Each range is moved by a fixed distance: 0x0410 to 0x0430, and 0x0401 to 0x0451. The pair
    // 0x0490 and 0x0491 lies outside both ranges.
    if (cp >= 'A' && cp <= 'Z')
        return cp + 0x20;
    if (cp >= 0x0410 && cp <= 0x042F)
        return cp + 0x20;
    if (cp >= 0x0400 && cp <= 0x040F)
        return cp + 0x50;
    if (cp == 0x0490)
        return 0x0491;
    return cp;
}

// Lowers the code point of each byte and then searches for the byte that holds the result. Byte
// 0xA8 is 0x0401, lowers to 0x0451 and folds to 0xB8. A byte without a partner folds to itself.
constexpr std::array<unsigned char, 256> make_fold()
{
    std::array<unsigned char, 256> fold{};
    for (unsigned b = 0; b < 256; ++b)
    {
        fold[b] = static_cast<unsigned char>(b);
        const char32_t want = lower(code_point(static_cast<unsigned char>(b)));
        if (want == code_point(static_cast<unsigned char>(b)))
            continue;
        for (unsigned o = 0; o < 256; ++o)
            if (code_point(static_cast<unsigned char>(o)) == want)
                fold[b] = static_cast<unsigned char>(o);
    }
    return fold;
}

constexpr std::array<unsigned char, 256> kFold = make_fold();

constexpr bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

char32_t cp1251_code_point(unsigned char byte)
{
    return code_point(byte);
}

void append_xml_text(std::string& out, std::string_view text)
{
    append<false>(out, text);
}

std::string xml_text(std::string_view text)
{
    std::string out;
    // A starting size only: Cyrillic letters take two bytes each and escapes take more.
    out.reserve(text.size());
    append<false>(out, text);
    return out;
}

void append_cell_text(std::string& out, std::string_view text)
{
    append<true>(out, text);
}

// Has to follow append<true> case by case; a change to one needs the same change in the other.
// Plain bytes need no separate test, as their sequence has length 1. For "_x0041_" the result is 7
// + 6 = 13.
std::size_t cell_text_length(std::string_view text)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '_')
            length += escape_at(text, i) ? sizeof kUnderscoreEscape - 1 : 1;
        else
            length += kCellTable.seq[b].length;
    }
    return length;
}

bool cell_text_needs_preserve(std::string_view text)
{
    return !text.empty() && (is_blank(text.front()) || is_blank(text.back()));
}

bool valid_sheet_title(std::string_view title)
{
    // In windows-1251 a byte is a character, so size() gives the character count. The empty test
    // comes first because front() and back() need a character.
    if (title.empty() || title.size() > 31 || title.front() == '\'' || title.back() == '\'')
        return false;
    for (char c : title)
    {
        // Without the cast, Cyrillic bytes would be negative where char is signed and would be
        // refused as control characters.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20)
            return false;
        switch (c)
        {
        case '\\':
        case '/':
        case '?':
        case '*':
        case '[':
        case ']':
        case ':':
            return false;
        default:
            break;
        }
    }
    return true;
}

// Folds byte for byte, so the key is as long as the title: "Sheet1" and "SHEET1" both give
// "sheet1".
std::string title_key(std::string_view title)
{
    std::string key(title);
    for (char& c : key)
        c = static_cast<char>(kFold[static_cast<unsigned char>(c)]);
    return key;
}

} // namespace sxl
