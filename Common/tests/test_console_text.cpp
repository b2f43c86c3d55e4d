// Code page 1251 text converted for the code page 866 console.

#include "TestSupport.h"

#include <ravek/text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace ravek_test;

namespace
{

// Converts short byte strings with MCharToOemForTranslate and compares the results byte by byte.
// Convert wraps the call for the table of ordinary cases and watches for writes past the given
// size. The other tests call the function directly, because they need a target with known old
// content, or one buffer used as both source and target.
class RavekConsoleText : public ::testing::Test
{
protected:
    void SetUp() override { ResetLogState(); }
    void TearDown() override { ResetLogState(); }
};

std::string Convert(const std::string& source, int targetSize)
{
    // The filler byte marks untouched memory, so the byte just after targetSize reveals an
    // overrun. The size passed must stay below 64 for that byte to exist.
    std::string target(64, '\x7F');
    EXPECT_TRUE(MCharToOemForTranslate(source.data(), static_cast<unsigned>(source.size()), target.data(), targetSize));
    EXPECT_EQ(target[static_cast<std::size_t>(targetSize)], '\x7F') << "wrote past targetSize";
    return std::string(target.c_str());
}

} // namespace

TEST_F(RavekConsoleText, Conversions)
{
    struct Case
    {
        const char* what;
        std::string source;
        int targetSize;
        std::string expected;
    };
    // The result depends on the preceding character: 0xAF gives "Yi" after a blank but "I" inside
    // a word. Plain letters stop two bytes short of the size, so size 4 yields "ab", yet a
    // two-letter replacement that has begun is completed, so size 3 yields "Ye" and its
    // terminator. The literals "\xAA" and "bc" are separate because b and c are hex digits and
    // would extend the escape.
    const Case cases[] = {
        {"ye at the start", "\xAA\xE2\xE0", 32, "Ye\xA2\xA0"},
        {"ie inside a word", "\xEC\xEE\xBA", 32,
         "\xAC\xAE"
         "ie"},
        {"yi after a blank", "a \xAF\xE6", 32, "a Yi\xA6"},
        {"i inside a word", "\xE0\xAF\xBF", 32,
         "\xA0"
         "Ii"},
        {"g and i", "\xA5\xB4\xB2\xB3", 32, "GgIi"},
        {"yo", "\xA8\xB8", 32, "\xF0\xF1"},
        {"capitals and small letters", "\xC0\xDF\xE0\xEF\xF0\xFF", 32, "\x80\x9F\xA0\xAF\xE0\xEF"},
        {"no place in 866", "\xB9", 32, "~"},
        {"ascii", "plain 7-bit text", 32, "plain 7-bit text"},
        {"cut", "abcdef", 4, "ab"},
        {"two letters cross the end",
         "\xAA"
         "bc",
         3, "Ye"},
        {"room for nothing", "abc", 2, ""},
        {"room for the terminator only", "abc", 1, ""},
        {"stops at the length", std::string("ab\0cd", 5), 32, "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert(c.source, c.targetSize), c.expected) << c.what;
}

TEST_F(RavekConsoleText, EmptySourceAndNoRoom)
{
    char target[8] = "xxxxxxx";
    EXPECT_TRUE(MCharToOemForTranslate("abc", 0, target, 5));
    EXPECT_STREQ(target, "");

    NoBreakScope noBreak;
    // Eight bytes are the seven letters and their terminator, which undoes the terminator written
    // at the front by the call above.
    std::memcpy(target, "xxxxxxx", 8);
    EXPECT_TRUE(MCharToOemForTranslate("abc", 3, target, 0));
    EXPECT_STREQ(target, "xxxxxxx") << "a target without room is left alone";
    EXPECT_TRUE(MCharToOemForTranslate("abc", 3, target, -5));
    EXPECT_STREQ(target, "xxxxxxx");
}

TEST_F(RavekConsoleText, BrokenRulesAreReported)
{
    NoBreakScope noBreak;
    DefaultSinkScope errors(ravek::LogFamily::Errors);
    char target[8] = "xxxxxxx";
    MCharToOemForTranslate("abc", 3, target, 0);
    EXPECT_NE(errors.text().find("\"out_size > 0\""), std::string::npos) << errors.text();

    // One buffer for both: reported, and still converted as from a copy.
    char text[16] = "\xAA\xBA \xBA";
    // The 4 source bytes grow to 7 characters. Writing straight into the shared buffer would put
    // the "e" of "Ye" over the second source byte before it was read.
    EXPECT_TRUE(MCharToOemForTranslate(text, 4, text, sizeof text));
    EXPECT_STREQ(text, "Yeie ye");
    EXPECT_NE(errors.text().find("\"lpszSrc != lpszDst\""), std::string::npos) << errors.text();
}
