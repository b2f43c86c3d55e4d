/*
 * Checks the text helpers for comma lists, number texts, value checks and string lists by fixed
 * inputs and the results wanted. The tests share no data, just the fixture base class. Where an
 * output array starts with marker values, an element that a call leaves alone can be told from one
 * that it fills.
 */
#include "ScrivelFixture.h"
#include "text/TextUtils.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class TextUtilsTest : public EditorTest
{
};

TEST_F(TextUtilsTest, SplitCommaToArrays)
{
    double floats[4] = {7, 7, 7, 7};
    // The second argument is the highest index to fill, not a count. The empty item and "x" become
    // the default -1, but index 3 has no item and keeps its 7.
    SplitCommaToFloats(floats, 3, "1,,x", -1);
    EXPECT_DOUBLE_EQ(floats[0], 1);
    EXPECT_DOUBLE_EQ(floats[1], -1);
    EXPECT_DOUBLE_EQ(floats[2], -1);
    EXPECT_DOUBLE_EQ(floats[3], 7);

    int ints[2] = {0, 0};
    SplitCommaToInts(ints, 1, " 5 , 6, 9", -2);
    EXPECT_EQ(ints[0], 5);
    EXPECT_EQ(ints[1], 6);

    AnsiString texts[3] = {"p", "p", "p"};
    // There are two items for three elements, and the default "d" does not fill the missing one,
    // so "p" stays.
    SplitCommaToArray(texts, 2, "a, b", "d");
    EXPECT_EQ(texts[0], "a");
    EXPECT_EQ(texts[1], "b");
    EXPECT_EQ(texts[2], "p");

    // An item without a comma is at most 99 characters.
    AnsiString one[1];
    SplitCommaToArray(one, 0, AnsiString(120, 'z'), "");
    EXPECT_EQ(one[0].size(), 99u);
}

TEST_F(TextUtilsTest, NumberAndPercentTexts)
{
    struct PercentCase
    {
        const char* text;
        bool removeBlanks;
        bool percent;
    };
    // Both ends, 0 and 100, belong to the range, and with removeBlanks " 5 0" is taken as 50.
    for (const PercentCase& c :
         {PercentCase{"0", false, true}, PercentCase{"100", false, true}, PercentCase{"-1", false, false},
          PercentCase{"100.01", false, false}, PercentCase{" 5 0", true, true}})
        EXPECT_EQ(IsPercentText(c.text, c.removeBlanks), c.percent) << "'" << c.text << "'";

    TNumberTextRules positive;
    positive.zeroAllowed = false;
    TNumberTextRules whole;
    // Blanks go before the other rules apply, so " " is an allowed empty text and "1 2" is the
    // whole number 12.
    whole.real = false;
    whole.emptyAllowed = true;
    whole.removeBlanks = true;
    struct NumberCase
    {
        const char* rulesName;
        const TNumberTextRules* rules;
        const char* text;
        bool number;
    };
    const NumberCase cases[] = {
        {"positive", &positive, "1.5", true},  {"positive", &positive, "0", false},
        {"positive", &positive, "-1", false},  {"positive", &positive, "", false},
        {"positive", &positive, "1,5", false}, {"whole", &whole, "1.5", false},
        {"whole", &whole, " ", true},          {"whole", &whole, "1 2", true},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(IsNumberText(c.text, *c.rules), c.number) << c.rulesName << " '" << c.text << "'";
}

TEST_F(TextUtilsTest, NumbersAsTexts)
{
    EXPECT_EQ(FloatToStrOrEmpty(-1), "");
    EXPECT_EQ(FloatToStrOrEmpty(-0.00001), "");
    EXPECT_EQ(FloatToStrOrEmpty(0.00001), "1E-5");
    EXPECT_EQ(FloatToStrOrEmpty(2.5), "2.5");
    EXPECT_DOUBLE_EQ(StrToFloatOrDefault(" 2.5 ", -1), 2.5);
    EXPECT_DOUBLE_EQ(StrToFloatOrDefault("  ", -1), -1);
    EXPECT_DOUBLE_EQ(StrToFloatOrDefault("x", -3), -3);
    EXPECT_EQ(IntToStrWhen(0, false, false), "");
    EXPECT_EQ(IntToStrWhen(0, true, false), "0");
    // The first flag lets zero through and the second negative numbers; neither stands in for the
    // other.
    EXPECT_EQ(IntToStrWhen(-2, false, true), "-2");
    EXPECT_EQ(IntToStrWhen(-2, true, false), "");
}

TEST_F(TextUtilsTest, ValueChecksForIsinAndRepoTerms)
{
    EXPECT_TRUE(IsIsinEntry("RU000A0JX0J2"));
    EXPECT_TRUE(IsIsinEntry("RU*"));
    EXPECT_FALSE(IsIsinEntry("R*U"));
    EXPECT_FALSE(IsIsinEntry("RU**"));
    EXPECT_FALSE(IsIsinEntry(""));
    EXPECT_FALSE(IsIsinEntry("RU 1"));
    EXPECT_TRUE(IsRepoTermText("0"));
    EXPECT_TRUE(IsRepoTermText("32767"));
    EXPECT_FALSE(IsRepoTermText("32768"));
    EXPECT_FALSE(IsRepoTermText("-1"));
    EXPECT_FALSE(IsRepoTermText("1.5"));
}

TEST_F(TextUtilsTest, CharSetsAndLengths)
{
    EXPECT_TRUE(TextInCharSet("AB_1", IdentifierSet(), 4, 1));
    EXPECT_FALSE(TextInCharSet("AB_12", IdentifierSet(), 4, 1));
    EXPECT_FALSE(TextInCharSet("", IdentifierSet(), 0, 1));
    EXPECT_FALSE(TextInCharSet("A-B", IdentifierSet(), 0, 0));
    EXPECT_TRUE(IsShorterThan4("abc"));
    EXPECT_FALSE(IsShorterThan("abcd", 4));
    AnsiString out;
    // Items are split at the comma and at the blank. ABCDEF is cut to ABC, which then makes abc a
    // duplicate, and the cut is what turns the result to false.
    EXPECT_FALSE(LimitListItemLength("ccc, ABCDEF abc", 3, out));
    EXPECT_EQ(out, "ABC, ccc");
    EXPECT_TRUE(LimitListItemLength("b a", 3, out));
    EXPECT_EQ(out, "a, b");
    AnsiString text;
    AppendCommaItem(text, "a");
    AppendCommaItem(text, "b");
    EXPECT_EQ(text, "a,b");
}

TEST_F(TextUtilsTest, ListsSplitNormaliseAndMerge)
{
    TStringList first;
    TStringList second;
    first.Add("c");
    first.Add("a");
    second.Add("B");
    second.Add("c");
    MergeSortedStrings(first, second);
    EXPECT_EQ(Lines(first), "a|B|c");
    EXPECT_EQ(Lines(second), "a|B|c");

    TStringList pieces;
    SplitToStringList(pieces, "a; b;;c;", ";", false);
    EXPECT_EQ(Lines(pieces), "a|b||c");
    // The list still holds the earlier pieces, so the call must empty it first. The last flag
    // drops the inner empty item; the trailing separator adds no item either way.
    SplitToStringList(pieces, "a; b;;c;", ";", true);
    EXPECT_EQ(Lines(pieces), "a|b|c");

    AnsiString out;
    NormalizeCommaList("b, a, B,,", false, true, out);
    EXPECT_EQ(out, "a, b");
    NormalizeCommaList("b, a, B", true, false, out);
    // Five characters are three letters and two bare commas, so b and B both stay. Their order is
    // not checked.
    EXPECT_EQ(out.size(), 5u);
    TStringList unsorted;
    unsorted.Add("x");
    unsorted.Add("X");
    unsorted.Add("a");
    EXPECT_EQ(SortedUniqueCommaText(unsorted), "a, x");
}

} // namespace
} // namespace scrivel::testing
