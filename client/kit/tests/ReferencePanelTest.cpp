// The text helpers of the small reference panels: what a field's text is
// trimmed of, how a number field is read, the Latin-only lower case and the
// cut into a fixed record part.
#include "kit/DlgReferencePanel.h"

#include <gtest/gtest.h>

#include <string>

namespace rp = korrin::refpanel;

TEST(ReferencePanelText, TrimTakesControlCharactersBlanksAndDeleteFromBothEndsOnly)
{
    struct Case
    {
        std::string text;
        std::string trimmed;
    };
    const Case cases[] = {
        {"", ""},
        {"  \t\r\n", ""},
        {"\x01 code \x7f", "code"},
        {" two  words ", "two  words"},
        // The zero byte and the upper half are text, not blanks.
        {std::string("\0a", 2), std::string("\0a", 2)},
        {"\xa0name\xa0", "\xa0name\xa0"},
        {"\x1f!\x20", "!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rp::Trim(c.text), c.trimmed) << '"' << c.text << '"';
}

TEST(ReferencePanelText, ReadUnsignedReadsLeadingDigitsAndWrapsPastThirtyTwoBits)
{
    struct Case
    {
        std::string text;
        unsigned value;
    };
    const Case cases[] = {
        {"", 0u},
        {"abc", 0u},
        {"-5", 0u},
        {"42", 42u},
        {" \t17x9", 17u},
        {"4294967295", 4294967295u},
        {"4294967296", 0u},
        {"4294967297", 1u},
        {"\n5", 0u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rp::ReadUnsigned(c.text), c.value) << '"' << c.text << '"';
}

TEST(ReferencePanelText, LowerLatinLeavesEveryOtherLetterAlone)
{
    // Upper-case Cyrillic A and YA in code page 1251.
    EXPECT_EQ(rp::LowerLatin("AbZ-\xc0\xdf"), "abz-\xc0\xdf");
}

TEST(ReferencePanelText, CopyPartCutsToThePartAndAlwaysEndsIt)
{
    char part[4];
    rp::CopyPart(part, "abcdef");
    EXPECT_EQ(std::string(part), "abc");
    rp::CopyPart(part, "xy");
    EXPECT_EQ(std::string(part), "xy");
    rp::CopyPart(part, "");
    EXPECT_EQ(std::string(part), "");
}
