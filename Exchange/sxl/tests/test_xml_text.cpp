/*
 * Checks how windows-1251 text becomes UTF-8 XML text, by calling the sxl text functions and
 * comparing the results with literals or with iconv. xml_text serves texts outside cells and drops
 * control characters that XML 1.0 forbids, while append_cell_text keeps them as _xHHHH_ escapes
 * and cell_text_length has to predict the size of its output. Further cases cover blanks to
 * preserve, sheet titles and title keys. Cyrillic inputs pass through cp1251 first, because the
 * functions take windows-1251 bytes while the expected texts are UTF-8.
 */
#include "xml_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "test_support.h"

namespace
{

using sxl_test::cp1251;

// What iconv makes of one windows-1251 byte; empty when it has no mapping.
std::string iconv_utf8(unsigned char byte)
{
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv_open");
    char in[1] = {static_cast<char>(byte)};
    // A windows-1251 character takes at most three bytes in UTF-8, so the conversion cannot run
    // out of room here.
    char out[8];
    char* inp = in;
    char* outp = out;
    size_t inleft = 1, outleft = sizeof out;
    const size_t rc = iconv(cd, &inp, &inleft, &outp, &outleft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        return {};
    // iconv lowers outleft by the bytes it wrote, so the difference is the length of the result: 8
    // - 6 = 2 for a Cyrillic letter.
    return std::string(out, sizeof out - outleft);
}

TEST(SxlXmlText, EveryWindows1251ByteConvertsAsIconvDoes)
{
    // Bytes below 0x20 are left out because control characters follow rules of their own, tested
    // further down.
    for (unsigned b = 0x20; b < 0x100; ++b)
    {
        const std::string text(1, static_cast<char>(b));
        switch (b)
        {
        case '&':
            EXPECT_EQ(sxl::xml_text(text), "&amp;");
            continue;
        case '<':
            EXPECT_EQ(sxl::xml_text(text), "&lt;");
            continue;
        case '>':
            EXPECT_EQ(sxl::xml_text(text), "&gt;");
            continue;
        case '"':
            EXPECT_EQ(sxl::xml_text(text), "&quot;");
            continue;
        // iconv has no mapping for this byte, so the expected text is spelled out: the three UTF-8
        // bytes of U+FFFD, the replacement character.
        case 0x98:
            EXPECT_EQ(sxl::xml_text(text), "\xEF\xBF\xBD");
            continue; // unassigned
        default:
            break;
        }
        const std::string expected = iconv_utf8(static_cast<unsigned char>(b));
        ASSERT_FALSE(expected.empty()) << "byte " << b;
        EXPECT_EQ(sxl::xml_text(text), expected) << "byte " << b;
        std::string cell;
        sxl::append_cell_text(cell, text);
        if (b != '_')
        {
            EXPECT_EQ(cell, expected) << "byte " << b;
        }
    }
}

TEST(SxlXmlText, EscapesAndConvertsWholeTexts)
{
    EXPECT_EQ(sxl::xml_text(cp1251("Отчёт <ООО \"Рога & Копыта\">")),
              "Отчёт &lt;ООО &quot;Рога &amp; Копыта&quot;&gt;");
    EXPECT_EQ(sxl::xml_text("plain text 123"), "plain text 123");
    EXPECT_EQ(sxl::xml_text(""), "");
}

TEST(SxlXmlText, ControlCharactersOutsideCellsAreDropped)
{
    // The literal is split because a hex escape takes in every hex digit that follows: \x01 and b
    // written together would be one escape. The visible text has 11 characters; the count of 12
    // takes in the closing NUL, which has to be dropped as well.
    EXPECT_EQ(sxl::xml_text(std::string("a\x01"
                                        "b\x1F"
                                        "c\td\ne\rf",
                                        12)),
              "abc\td\ne\rf");
    // The explicit length carries the NUL into the string; built from the bare literal, it would
    // end after x.
    EXPECT_EQ(sxl::xml_text(std::string("x\0y", 3)), "xy");
}

TEST(SxlXmlText, CellTextsKeepControlCharactersAsSpreadsheetEscapes)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {std::string("a\x01"
                     "b",
                     3),
         "a_x0001_b"},
        {"line1\r\nline2", "line1_x000D_\nline2"},
        {"tab\there", "tab\there"},
        {std::string("\x1F", 1), "_x001F_"},
        {"_x0041_", "_x005F_x0041_"},     // a literal escape keeps its meaning
        {"a_x00e9_b", "a_x005F_x00e9_b"}, // hex digits in either case
        {"_x41_", "_x41_"},               // not an escape: left alone
        {"_x004G_", "_x004G_"},
        {"snake_case_", "snake_case_"},
        {cp1251("Цена_x0020_"), "Цена_x005F_x0020_"},
        {"<&>", "&lt;&amp;&gt;"},
    };
    for (const Case& c : cases)
    {
        std::string out;
        sxl::append_cell_text(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
        // The length counts UTF-8 bytes after escaping, not input characters: the 11 input bytes
        // of the Cyrillic case become 8 bytes of letters plus 13 of escaped text, 21 in all.
        EXPECT_EQ(sxl::cell_text_length(c.in), c.out.size()) << c.in;
    }
}

TEST(SxlXmlText, BlanksAtEitherEndNeedPreserving)
{
    EXPECT_TRUE(sxl::cell_text_needs_preserve(" lead"));
    EXPECT_TRUE(sxl::cell_text_needs_preserve("trail "));
    EXPECT_TRUE(sxl::cell_text_needs_preserve("\tx"));
    EXPECT_TRUE(sxl::cell_text_needs_preserve("x\n"));
    EXPECT_TRUE(sxl::cell_text_needs_preserve(" "));
    EXPECT_FALSE(sxl::cell_text_needs_preserve("in side"));
    EXPECT_FALSE(sxl::cell_text_needs_preserve(""));
}

TEST(SxlXmlText, SheetTitlesReadersAccept)
{
    struct Case
    {
        std::string title;
        bool valid;
    };
    const Case cases[] = {
        {"Data", true},
        {cp1251("Сделки за март"), true},
        {"1234567890123456789012345678901", true},   // 31
        {"12345678901234567890123456789012", false}, // 32
        {"", false},
        {"a/b", false},
        {"a\\b", false},
        {"a?b", false},
        {"a*b", false},
        {"a[b", false},
        {"a]b", false},
        {"a:b", false},
        {"'quoted'", false},
        {"'lead", false},
        {"trail'", false},
        {"it's", true},
        {"tab\tin", false},
        {"A & B <C>", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sxl::valid_sheet_title(c.title), c.valid) << c.title;
}

TEST(SxlXmlText, TitleKeysIgnoreLetterCase)
{
    EXPECT_EQ(sxl::title_key("Data"), sxl::title_key("DATA"));
    // These letters need more than one case offset: in windows-1251 the main Cyrillic capitals lie
    // 0x20 below their small letters, but Ё (0xA8) lies 0x10 below ё (0xB8).
    EXPECT_EQ(sxl::title_key(cp1251("Лист Ёлки ЇЄІЎҐЂЉ")), sxl::title_key(cp1251("лист ёлки їєіўґђљ")));
    EXPECT_NE(sxl::title_key("Data1"), sxl::title_key("Data2"));
    EXPECT_NE(sxl::title_key(cp1251("Е")), sxl::title_key(cp1251("Ё")));
}

} // namespace
