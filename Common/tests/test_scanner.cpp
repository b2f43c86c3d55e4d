// The delimited field scanner.

#include <ravek/scan.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

// The number starts at -1, so a -1 in the last column means the field was never stored: "x," runs
// out of input after the comma. Leading blanks of a text field are dropped and trailing ones kept,
// so "  a ,5" gives "a ".
TEST(RavekScan, TextAndNumberFields)
{
    const struct
    {
        const char* input;
        const char* format;
        const char* text;
        std::int32_t number;
    } cases[] = {
        {"events.log,7", "%s,%d", "events.log", 7},
        {"  a ,5", "%s,%d", "a ", 5},
        {"abc", "%s,%d", "abc", -1},
        {"12345", "%2s%d", "12", 345},
        {"x,", "%s,%d", "x", -1},
        {"name , 12 trailing", "%s,%d", "name ", 12},
        {"ab;9", "%s;%d", "ab", 9},
    };
    for (const auto& c : cases)
    {
        char text[64];
        // The fill exposes a missing terminator, and the NUL in the last byte keeps the string
        // comparison inside the buffer.
        std::memset(text, '#', sizeof text);
        text[sizeof text - 1] = '\0';
        std::int32_t number = -1;
        EXPECT_EQ(pcsscanf(c.input, c.format, text, &number), 0) << c.input;
        EXPECT_STREQ(text, c.text) << c.input;
        EXPECT_EQ(number, c.number) << c.input;
    }
}

TEST(RavekScan, NullDestinationSkipsWithoutConsuming)
{
    std::int32_t number = -1;
    EXPECT_EQ(pcsscanf("9,8", "%s,%d", nullptr, &number), 0);
    // 9 rather than 8: the null text field leaves the position at the start, so %d reads the first
    // field.
    EXPECT_EQ(number, 9);
}

TEST(RavekScan, WidthCutsTextWithoutTerminator)
{
    char text[8] = "zzzzzzz";
    std::int32_t number = 0;
    pcsscanf("abcdef,4", "%3s,%d", text, &number);
    // No NUL follows "abc", hence the fixed length of 7. The unread "def" is skipped up to the
    // comma.
    EXPECT_EQ(std::string(text, 7), "abczzzz");
    EXPECT_EQ(number, 4);
}

TEST(RavekScan, CharactersShortsAndDoubles)
{
    char c = 'q';
    char empty = 'q';
    std::int16_t shortValue = 0;
    double value = 0;
    pcsscanf("k|;70000|2.5", "%c|%c;%h|%f", &c, &empty, &shortValue, &value);
    EXPECT_EQ(c, 'k');
    EXPECT_EQ(empty, '\0');
    // 70000 does not fit 16 bits and wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(shortValue, static_cast<std::int16_t>(70000));
    EXPECT_DOUBLE_EQ(value, 2.5);

    std::int32_t noDigits = 5;
    pcsscanf("x", "%d", &noDigits);
    // A field without digits stores 0, unlike exhausted input, which leaves the variable alone.
    EXPECT_EQ(noDigits, 0);
}

TEST(RavekScan, NothingToScan)
{
    std::int32_t number = 3;
    EXPECT_EQ(pcsscanf(nullptr, "%d", &number), 0);
    EXPECT_EQ(pcsscanf("", "%d", &number), 0);
    EXPECT_EQ(pcsscanf("5", nullptr, &number), 0);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(pcsscanft(nullptr, "%d", &number), nullptr);
}

TEST(RavekScan, CopyingScanLeavesTheInputAlone)
{
    const std::string input = " x,1";
    char text[8] = {};
    std::int32_t number = 0;
    pcsscanf(input.c_str(), "%s,%d", text, &number);
    EXPECT_EQ(input, " x,1");
    EXPECT_STREQ(text, "x");
}

TEST(RavekScan, InPlaceScanDropsLeadingBlanksAndRestoresDelimiters)
{
    char input[] = " x,1";
    char text[8] = {};
    std::int32_t number = 0;
    EXPECT_EQ(pcsscanft(input, "%s,%d", text, &number), input);
    EXPECT_STREQ(input, "x,1");
    EXPECT_STREQ(text, "x");
    EXPECT_EQ(number, 1);

    char widthInput[] = "abcdef";
    char part[8] = {};
    char rest[8] = {};
    pcsscanft(widthInput, "%2s%s", part, rest);
    // The cut falls between 'b' and 'c' with no delimiter there, and both characters must survive
    // it.
    EXPECT_STREQ(widthInput, "abcdef");
    EXPECT_STREQ(part, "ab");
    EXPECT_STREQ(rest, "cdef");
}
