// Code page conversions: Cyrillic text through 1251, 866 and UTF-8,
// the counting forms, the default character, malformed input, and the OEM
// conversions.
#include <string>

#include <gtest/gtest.h>

#include "windows.h"

namespace
{


// Holds the conversions between bytes and UTF-16 to samples written out as literals. The table
// supplies pairs that must match in both directions, and the two helpers convert each one by
// calling the API once to count and once to fill. The later tests call the API directly where the
// return value, the last error or the buffer size is what matters. The expectations rest on a
// process whose ANSI page is 1251 and whose OEM page is 866.
struct Sample
{
    const char* what;
    UINT codePage;
    std::string bytes;
    std::u16string text;
};

// The ANSI, thread and OEM rows name no page number, so they hold only while those pages are 1251
// and 866. A new row may use only characters its page has, since the bytes must come back exactly.
// The last row turns 5 bytes into 3 units: four bytes become a surrogate pair, and one more is the
// exclamation mark.
const Sample kSamples[] = {
    {"ANSI", CP_ACP, "\xCF\xF0\xE8\xE2\xE5\xF2\x2C\x20\xA8\xE6\x21\x20\xB9\x35", u"Привет, Ёж! №5"},
    {"1251", 1251, "\xCF\xF0\xE8\xE2\xE5\xF2\x2C\x20\xA8\xE6\x21\x20\xB9\x35", u"Привет, Ёж! №5"},
    {"thread ANSI", CP_THREAD_ACP, "\xCF\xF0\xE8\xE2\xE5\xF2", u"Привет"},
    {"OEM", CP_OEMCP, "\x8F\xE0\xA8\xA2\xA5\xE2\x2C\x20\xF0\xA6\x21\x20\xFC\x35", u"Привет, Ёж! №5"},
    {"866", 866, "\x8F\xE0\xA8\xA2\xA5\xE2\x2C\x20\xF0\xA6\x21\x20\xFC\x35", u"Привет, Ёж! №5"},
    {"UTF-8", CP_UTF8,
     "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\x2C\x20\xD0\x81\xD0\xB6\x21\x20\xE2\x84\x96\x35",
     u"Привет, Ёж! №5"},
    {"UTF-8 beyond the plane", CP_UTF8, "\xF0\x9F\x98\x80!", u"\U0001F600!"},
};

// The length is passed explicitly, so no terminator is counted or stored. A failed conversion
// counts 0 and gives an empty string, which then shows up as a mismatch with the expected text.
std::u16string toWide(UINT codePage, const std::string& bytes)
{
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    if (n > 0)
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

// Passes null for the default character and its flag because UTF-8 refuses both, and this helper
// serves that page too.
std::string toBytes(UINT codePage, const std::u16string& text)
{
    const int n =
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    if (n > 0)
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

TEST(CodePagesTest, TheProcessCodePages)
{
    EXPECT_EQ(GetACP(), 1251u);
    EXPECT_EQ(GetOEMCP(), 866u);
    EXPECT_FALSE(IsDBCSLeadByte(0xC0));
    EXPECT_FALSE(IsDBCSLeadByteEx(1251, 0x81));
}

TEST(CodePagesTest, CyrillicRoundTripsInEveryCodePage)
{
    for (const Sample& s : kSamples)
    {
        EXPECT_EQ(toWide(s.codePage, s.bytes), s.text) << s.what;
        EXPECT_EQ(toBytes(s.codePage, s.text), s.bytes) << s.what;
    }
}

TEST(CodePagesTest, EveryByteOfTheSingleByteCodePagesSurvives)
{
    std::string all;
    // Starts at 1, so 255 bytes are tried and zero is left out.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    for (UINT cp : {1251u, 866u})
    {
        const std::u16string wide = toWide(cp, all);
        // One unit per byte is required here, 255 for 255, before the way back is compared.
        ASSERT_EQ(wide.size(), all.size()) << cp;
        EXPECT_EQ(toBytes(cp, wide), all) << cp;
    }
    // The one byte 1251 leaves undefined keeps its number.
    EXPECT_EQ(toWide(1251, "\x98"), std::u16string(1, u'\x0098'));
}

TEST(CodePagesTest, CountingFormsAndShortBuffers)
{
    const char* text = "\xC0\xC1\xC2";                                  // "АБВ"
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), 4); // the NUL is counted
    // With an explicit length nothing is added for a terminator: 3 bytes give 3 units, against 4
    // for the length -1.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 3, nullptr, 0), 3);
    WCHAR wide[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 8), 4);
    EXPECT_EQ(std::u16string(wide), u"АБВ");
    EXPECT_EQ(wide[3], u'\0');
    // Three units would hold the letters but not the NUL. The call fails as a whole instead of
    // reporting a shortened text.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 3), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    // Each of the three letters takes two bytes in UTF-8, and the NUL one more: 3 * 2 + 1 = 7. The
    // buffer of 6 below is therefore one byte short.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"АБВ", -1, nullptr, 0, nullptr, nullptr), 7);
    char bytes[8] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"АБВ", -1, bytes, 6, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"АБВ", -1, bytes, 8, nullptr, nullptr), 7);
    EXPECT_STREQ(bytes, "\xD0\x90\xD0\x91\xD0\x92");

    // Bad arguments.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 0, nullptr, 0), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, 3, nullptr, 0), 0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, text, 3, nullptr, 0), 0);
    EXPECT_EQ(MultiByteToWideChar(20866, 0, text, 3, nullptr, 0), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, text, 3, nullptr, 0), 0);
    // A null buffer with a size other than 0 is an error, not a request to count.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, text, 3, nullptr, 5), 0);
}

TEST(CodePagesTest, TheDefaultCharacterStandsForWhatTheCodePageLacks)
{
    BOOL usedDefault = FALSE;
    char out[8] = {};
    EXPECT_EQ(WideCharToMultiByte(1251, 0, u"aÄb", 3, out, 8, nullptr, &usedDefault), 3);
    // An explicit input length leaves the output without a terminator, so the comparison takes
    // exactly 3 bytes.
    EXPECT_EQ(std::string(out, 3), "a?b");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(WideCharToMultiByte(866, 0, u"«x»", 3, out, 8, "*", &usedDefault), 3);
    EXPECT_EQ(std::string(out, 3), "*x*");
    EXPECT_TRUE(usedDefault);
    // The flag is still TRUE from the call before. Expecting FALSE afterwards shows that a
    // conversion without substitutes clears it.
    EXPECT_EQ(WideCharToMultiByte(1251, 0, u"«Ё»", 3, out, 8, "*", &usedDefault), 3);
    EXPECT_EQ(std::string(out, 3), "\xAB\xA8\xBB");
    EXPECT_FALSE(usedDefault);
    // UTF-8 takes neither.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"x", 1, out, 8, "*", nullptr), 0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"x", 1, out, 8, nullptr, &usedDefault), 0);
}

TEST(CodePagesTest, MalformedUtf8AndLoneSurrogates)
{
    // C3 announces a second byte, but the parenthesis cannot be one. Just the C3 is replaced and
    // the parenthesis is kept, so 4 bytes give 4 units.
    EXPECT_EQ(toWide(CP_UTF8, "a\xC3(b"), u"a\xFFFD(b");
    EXPECT_EQ(toWide(CP_UTF8, "cut \xD0"), u"cut \xFFFD");
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xC3(b", 4, nullptr, 0), 0);
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    // The expected literal is in two parts because "b" is a hex digit and would otherwise be read
    // into the escape before it.
    EXPECT_EQ(toBytes(CP_UTF8, std::u16string(lone, 3)), "a\xEF\xBF\xBD"
                                                         "b");
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 3, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(toBytes(1251, std::u16string(lone, 3)), "a?b");
}

TEST(CodePagesTest, AnsiAndOem)
{
    char text[] = "\xCF\xF0\xE8\xE2\xE5\xF2 \xB9"; // "Привет №" in 1251
    char oem[sizeof text] = {};
    ASSERT_TRUE(CharToOemA(text, oem));
    EXPECT_STREQ(oem, "\x8F\xE0\xA8\xA2\xA5\xE2 \xFC");
    char back[sizeof text] = {};
    ASSERT_TRUE(OemToCharA(oem, back));
    EXPECT_STREQ(back, text);

    // In place, and by length (the NUL in the middle is converted too).
    char buffer[] = "\xC0\x00\xC1";
    ASSERT_TRUE(CharToOemBuffA(buffer, buffer, 3));
    // The length is given because a string built from the literal alone would end at the NUL in
    // the middle.
    EXPECT_EQ(std::string(buffer, 3), std::string("\x80\x00\x81", 3));
    ASSERT_TRUE(OemToCharBuffA(buffer, buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), std::string("\xC0\x00\xC1", 3));

    // Box drawing has no place in 1251.
    ASSERT_TRUE(OemToCharA("\xC4\xB3", back));
    EXPECT_STREQ(back, "??");
    EXPECT_FALSE(CharToOemA(nullptr, oem));
}

} // namespace
