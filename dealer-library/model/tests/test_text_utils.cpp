/*
 * Pins down the text helpers that settings code is built on: length limits, value checks, bounded
 * copies, trimming, case folding, matching and splitting. The helpers are free functions called
 * directly with literal input, and no state passes from one test to another. Where many inputs go
 * to one function, a local table is looped over and the failing row is printed. Much of the input
 * is at the edges: null pointers, empty text, values one past a limit and reversed ranges.
 */
#include <gtest/gtest.h>

#include "CodeListArg.h"
#include "StringUtils.h"

using namespace DL;

TEST(CodeLengths, LimitsPerKind)
{
    // 12 is the longest code accepted and 13 the first refused. The calls vary between string, C
    // string and view, so the overloads have to agree.
    const std::string twelve(12, 'A');
    const std::string thirteen(13, 'A');
    EXPECT_FALSE(IsClassCodeLengthGreaterMaxLength(twelve));
    EXPECT_TRUE(IsClassCodeLengthGreaterMaxLength(thirteen.c_str()));
    EXPECT_FALSE(IsTradeAccountLengthGreaterMaxLength(std::string_view(twelve)));
    EXPECT_TRUE(IsSettleCodeLengthGreaterMaxLength(thirteen));
    EXPECT_FALSE(IsTagCodeLengthGreaterMaxLength("ABCD"));
    EXPECT_TRUE(IsTagCodeLengthGreaterMaxLength("ABCDE"));
    EXPECT_FALSE(IsDescriptionLengthGreaterMaxLength(std::string(50, 'x').c_str()));
    EXPECT_TRUE(IsDescriptionLengthGreaterMaxLength(std::string(51, 'x').c_str()));
    // The size includes the terminator: 4 characters and one zero byte.
    EXPECT_EQ(GetCodeStrSize(ecstTag), 5u);
    // An unknown kind allows 0 characters and finds even an empty text too long, which is why the
    // erase call below empties the whole set.
    EXPECT_EQ(GetCodeSymbCount(static_cast<EClassSettingType>(9)), 0u);
    EXPECT_TRUE(IsRowLengthGreaterMaxLength(std::string(), static_cast<EClassSettingType>(9)));
    std::set<std::string> codes = {"", "A", std::string(13, 'B')};
    EraseRowsWithLengthZeroOrGreaterMaxLength(codes, ecstClassCode);
    EXPECT_EQ(codes, std::set<std::string>{"A"});
    EraseRowsWithLengthZeroOrGreaterMaxLength(codes, static_cast<EClassSettingType>(9));
    EXPECT_TRUE(codes.empty());
}

TEST(CodeLengths, CheckMDLTypeFirstFailingEntryDecides)
{
    CodeList longFirst({"ABCDEFGHIJKLMN", ""});
    CodeList emptyFirst({"", "ABCDEFGHIJKLMN"});
    MDL_Array<char*> noItems{1, nullptr};
    MDL_Array<char*> none{0, nullptr};
    // 9 is the code handed in for an entry longer than 12; an empty entry gives 3. Both lists hold
    // the same two bad entries, so only their order decides the result.
    EXPECT_EQ(CheckMDLType(&longFirst.list, 9, 12), 9);
    EXPECT_EQ(CheckMDLType(&emptyFirst.list, 9, 12), 3);
    EXPECT_EQ(CheckMDLType(nullptr, 9, 12), 3);
    // A count of 1 without an item array is an error, while a count of 0 needs no array and
    // passes.
    EXPECT_EQ(CheckMDLType(&noItems, 9, 12), 3);
    EXPECT_EQ(CheckMDLType(&none, 9, 12), 0);
}

TEST(ValueChecks, Table)
{
    struct Case
    {
        int32_t (*check)(int32_t);
        int32_t value;
        int32_t expected;
    };
    // 0 means accepted and 3 refused; the rows sit on both sides of the limits.
    const Case cases[] = {
        {CheckGEMinus1, -1, 0},
        {CheckGEMinus1, -2, 3},
        {CheckGEZero, 0, 0},
        {CheckGEZero, -1, 3},
        {CheckGTZero, 0, 3},
        {CheckGTZero, 1, 0},
        {CheckIntAsBool, 2, 3},
        {CheckIntAsBool, 1, 0},
        {CheckIntAsBoolAndMinus1, -1, 0},
        {CheckIntAsBoolAndMinus1, -2, 3},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.check(c.value), c.expected) << c.value;
    }
    // With the first argument true, -1 is the value that matches, and equal values do not; with it
    // false, 5 matches 5.
    EXPECT_TRUE(MatchesDefSettingValue(true, 5, -1));
    EXPECT_FALSE(MatchesDefSettingValue(true, 5, 5));
    EXPECT_TRUE(MatchesDefSettingValue(false, 5, 5));
}

TEST(FixedFields, BoundedCopyAlwaysTerminates)
{
    char field[6];
    // Filling the field first makes a missing terminator visible.
    std::memset(field, 'x', sizeof field);
    // Six bytes hold five characters and the zero, so FGH is cut off.
    strncpy_0(field, "ABCDEFGH", sizeof field);
    EXPECT_STREQ(field, "ABCDE");
    strncpy_0(field, std::string("AB"), sizeof field);
    EXPECT_STREQ(field, "AB");
    EXPECT_EQ(field[5], '\0');
    // One space anywhere is enough for true, not only a text made up of spaces.
    EXPECT_TRUE(IsEmptyOrSpace("A B"));
    EXPECT_TRUE(IsEmptyOrSpace(nullptr));
    EXPECT_FALSE(IsEmptyOrSpace("AB"));
    EXPECT_STREQ(toLog(nullptr), "NULL");
}

TEST(Trimming, SpacesAndWhiteSpace)
{
    std::string text = " A B ";
    // TrimStr removes spaces everywhere, even between words, but keeps tabs and line ends. Trim
    // cuts white space of any sort, and only at the ends.
    TrimStr(text);
    EXPECT_EQ(text, "AB");
    std::string tabbed = "\tA B\r\n";
    TrimStr(tabbed);
    EXPECT_EQ(tabbed, "\tAB\r\n");
    EXPECT_EQ(Trim(std::string_view(" \t x y \n")), "x y");
    EXPECT_EQ(Trim(std::string_view(" \t ")), "");
    std::string inPlace = "  z ";
    Trim(&inPlace);
    EXPECT_EQ(inPlace, "z");
    // A null pointer has to be accepted; getting past this call is the check.
    Trim(static_cast<std::string*>(nullptr));
}

TEST(UpperCase, AsciiOnlyNationalBytesStay)
{
    EXPECT_EQ(StrUpper("abc_<all>"), "ABC_<ALL>");
    // 0xE0 is a lower-case Cyrillic letter in CP1251; it is left alone.
    EXPECT_EQ(StrUpper("a\xE0"), "A\xE0");
    // Both bounds are included and count from 0, so 1 to 2 changes b and c. An end past the last
    // index, or a reversed range, leaves the text untouched.
    EXPECT_EQ(StrUpperPartly("abcd", 1, 2), "aBCd");
    EXPECT_EQ(StrUpperPartly("abcd", 1, 4), "abcd");
    EXPECT_EQ(StrUpperPartly("abcd", 2, 1), "abcd");
}

TEST(UpperCase, EveryByteAtEveryPlaceOfLongAndShortTexts)
{
    // The fold goes eight bytes at a time with the rest one by one: each
    // byte value is checked at each place of a word and in the tail, in
    // texts of every length up to three words.
    for (std::size_t length = 0; length <= 24; ++length)
        for (int value = 0; value < 256; ++value)
            for (std::size_t at = 0; at < length; ++at)
            {
                // The neighbours are lower-case letters that must still fold, so a byte that
                // disturbs the ones beside it in the same word shows up.
                std::string text(length, 'q');
                text[at] = static_cast<char>(value);
                std::string expected(length, 'Q');
                // The expected value is worked out from the a to z range alone, free of any
                // locale; bytes from 128 up stay as they are.
                expected[at] = value >= 'a' && value <= 'z' ? static_cast<char>(value - 'a' + 'A')
                                                            : static_cast<char>(value);
                ASSERT_EQ(StrUpper(text), expected) << "length " << length << ", byte " << value << " at " << at;
            }
}

TEST(Comparisons, PrefixesSuffixesAndPatterns)
{
    EXPECT_TRUE(StringStartsCaseSens("ABC", ""));
    EXPECT_FALSE(StringStartsCaseSens("AB", "ABC"));
    EXPECT_TRUE(StringFinishesCaseSens("ABC", "BC"));
    EXPECT_TRUE(StringFinishes("r1_volatility", "_VOLATILITY"));
    EXPECT_FALSE(StringFinishes("X", "XX"));
    struct Case
    {
        const char* pattern;
        const char* code;
        bool expected;
    };
    // A star is a wildcard only at the end: A*C matches itself but not ABC. A lone star matches
    // even the empty code.
    const Case cases[] = {
        {"ABCD*", "ABCDE", true}, {"*", "", true},       {"A*", "", false},
        {"A*C", "A*C", true},     {"A*C", "ABC", false}, {"SAME", "SAME", true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsStringsEqualOrMatchByPrefix(c.pattern, c.code), c.expected) << c.pattern << " " << c.code;
    }
    const char* text = "abcDEF";
    // The result points into the searched text, not into a copy.
    EXPECT_EQ(stristr(text, "cdE"), text + 2);
    EXPECT_EQ(stristr(text, ""), text);
    EXPECT_EQ(stristr(text, "x"), nullptr);
}

TEST(Words, FindWordInStrTable)
{
    struct Case
    {
        const char* text;
        uint64_t start;
        uint64_t begin, end, next;
    };
    // Delimiters inside brackets do not split: (A_B)_C gives the word from 1 to 4, and next moves
    // past the bracket and the delimiter to 6. An unclosed bracket, or a start beyond the end,
    // puts all three at the text length.
    const Case cases[] = {
        {"AB_CD", 0, 0, 2, 3},  {"AB_CD", 3, 3, 5, 5}, {"AB", 5, 2, 2, 2}, {"(A_B)_C", 0, 1, 4, 6},
        {"(A_B)C", 0, 1, 4, 5}, {"(AB", 0, 3, 3, 3},   {"X(", 1, 2, 2, 2},
    };
    for (const Case& c : cases)
    {
        // 99 is no valid answer for these texts, so an output left unwritten is caught.
        uint64_t begin = 99, end = 99, next = 99;
        FindWordInStr(c.text, c.start, begin, end, next, true, '_', '(', ')');
        EXPECT_EQ(begin, c.begin) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
        EXPECT_EQ(next, c.next) << c.text;
    }
}

TEST(Words, DelimitersAndViews)
{
    EXPECT_EQ(GetAllDelimsPosesInStr("a,b,,c", ','), (std::vector<uint64_t>{1, 3, 4}));
    EXPECT_TRUE(GetAllDelimsPosesInStr(static_cast<const char*>(nullptr), ',').empty());
    // Empty pieces are kept: a,,b gives three, and an empty text gives one.
    EXPECT_EQ(GetAllSubStringsView("a,,b", ',').size(), 3u);
    EXPECT_EQ(GetAllSubStringsView("", ',').size(), 1u);
    // The end is not included, so 2 to 4 takes two characters; a reversed range is empty.
    EXPECT_EQ(SplitView("abcdef", 2, 4), "cd");
    EXPECT_EQ(SplitView("abcdef", 4, 2), "");
}

TEST(Words, ExtractElementFromLineByPrefix)
{
    // Prefix and terminator are matched in any case, but the value keeps its own.
    EXPECT_EQ(ExtractElementFromLineByPrefix("Currency_usd_Instruments_X", "CURRENCY_", "_INSTRUMENTS_", false), "usd");
    // With an empty terminator the last argument decides whether the rest of the line is taken or
    // nothing is.
    EXPECT_EQ(ExtractElementFromLineByPrefix("currency_usd", "currency_", "", true), "usd");
    EXPECT_EQ(ExtractElementFromLineByPrefix("currency_usd", "currency_", "", false), "");
    // The terminator's first occurrence lies before the prefix.
    EXPECT_EQ(ExtractElementFromLineByPrefix("_END_PRE_val_END_", "PRE_", "_END_", false), "");
    // A terminator that is given but not found lets the value run to the end, even with false.
    EXPECT_EQ(ExtractElementFromLineByPrefix("PRE_value", "PRE_", "_END_", false), "value");
}

TEST(Profiles, ProfileNumbersAndTemplateIds)
{
    // Valid numbers run from 1 to 65535, digits only and without a leading zero. The longest row
    // would overflow 32 bits and must not wrap into range.
    const std::pair<const char*, bool> profiles[] = {
        {"1", true},    {"65535", true}, {"65536", false}, {"01", false},          {"0", false},
        {"12a", false}, {"", false},     {"-1", false},    {"99999999999", false},
    };
    for (const auto& [text, expected] : profiles)
    {
        EXPECT_EQ(IsValidProfile(text), expected) << text;
    }
    EXPECT_FALSE(IsValidProfile(nullptr));
    uint16_t id = 42;
    // Template codes, unlike profiles, may have leading zeros: 007 gives 7.
    EXPECT_TRUE(GetTemplateIDFromTemplateCode("desc", "007", id));
    EXPECT_EQ(id, 7);
    // An empty description refuses even a good number. Failed calls leave id alone, so it is still
    // 7 at the end.
    EXPECT_FALSE(GetTemplateIDFromTemplateCode("", "8", id));
    EXPECT_FALSE(GetTemplateIDFromTemplateCode("desc", "65536", id));
    EXPECT_FALSE(GetTemplateIDFromTemplateCode("desc", "1a", id));
    EXPECT_EQ(id, 7);
}
