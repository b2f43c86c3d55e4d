/*
 * Checks the editor's helpers for hashing, numbers, dates and lists of text against fixed inputs
 * and results. The helpers are free functions called directly; several tests run a local table
 * through one loop and add the input to the message, so a failing row can be told. Where a helper
 * writes into its arguments, these often start with old values, to show that they are replaced.
 * Some tests first change shared settings, such as the build language or the regional decimal
 * separator, and then look at what the helpers make of them.
 */
#include "ScrivelFixture.h"
#include "text/DealerEditorUtils.h"

using namespace vcl;

namespace scrivel::testing
{
namespace
{

class GeneralUtilsTest : public EditorTest
{
};

TEST_F(GeneralUtilsTest, StringHashOfTheEditorsKeys)
{
    struct Case
    {
        const char* text;
        std::uint32_t hash;
    };
    // The values are pinned, the one for the empty text included, so any change to the hash fails
    // here, even one that spreads the keys just as well.
    for (const Case& c :
         {Case{"", 4102723640u}, Case{"A", 4184240814u}, Case{"ABC", 660138214u}, Case{"CLIENT01", 2399517367u}})
    {
        EXPECT_EQ(StringHash32(c.text), c.hash) << c.text;
    }
    // The index is the hash modulo the table size, here 660138214 % 1000 = 214.
    EXPECT_EQ(StringHashIndex("ABC", 1000), 660138214u % 1000);
}

TEST_F(GeneralUtilsTest, StringHashSeesOnlyTheFirst64CharactersAndNotTheLengthWordsPlace)
{
    const AnsiString common(64, 'q');
    // Both texts have 70 characters and differ only from the 65th on, so neither the length nor
    // the part that is read tells them apart.
    EXPECT_EQ(StringHash32(common + "123456"), StringHash32(common + "abcdef"));
    // Characters 57 to 60 lie under the length word.
    AnsiString a(60, 'x');
    AnsiString b = a;
    // replace counts from 0, so position 56 is the 57th character.
    b.replace(56, 4, "ABCD");
    EXPECT_EQ(StringHash32(a), StringHash32(b));
    // The letter that differs is the 56th, the last one before the length word, and it must still
    // count.
    EXPECT_NE(StringHash32(AnsiString(55, 'x') + "a"), StringHash32(AnsiString(55, 'x') + "b"));
}

TEST_F(GeneralUtilsTest, TruncToDecimalsCutsDownAndLiftsTheNearStep)
{
    struct Case
    {
        int decimals;
        double value;
        double expected;
    };
    // The cut goes down, not towards zero: -1.231 scales to -123.1 and becomes -124, so -1.24. A
    // value just under the next step is lifted: 2.999995 gives 3, while 1.2399 scales to 123.99,
    // which is not near enough, and gives 1.23.
    for (const Case& c :
         {Case{2, 1.2399, 1.23}, Case{2, -1.231, -1.24}, Case{0, 2.999995, 3}, Case{0, 2.5, 2}, Case{3, 0.1, 0.1},
          // Too large to hold a fraction, or to scale at all: kept as it is.
          Case{2, 1e308, 1e308}, Case{2, -1e300, -1e300}, Case{0, 9007199254740993.0, 9007199254740993.0}})
    {
        EXPECT_DOUBLE_EQ(TruncToDecimals(c.decimals, c.value), c.expected) << c.decimals << " " << c.value;
    }
}

TEST_F(GeneralUtilsTest, TruncToDecimalsIgnoresTheUsersDecimalSeparator)
{
    // A cut that went through text in the user's format would meet the comma here; the result has
    // to stay the same.
    win32ui::SetRegionalSetting("sDecimal", ",");
    EXPECT_DOUBLE_EQ(TruncToDecimals(2, 1.2399), 1.23);
}

TEST_F(GeneralUtilsTest, ParseFloatList)
{
    struct Case
    {
        const char* text;
        int decimals;
        int result;
        std::vector<double> numbers;
        const char* bad;
    };
    // -1 means that the whole list was read. A bad second item gives 2 with its text in bad, and
    // the numbers before it are kept. Empty items are skipped, a comma always separates, so "1,5"
    // is two numbers, and decimals 2 cuts 1.256 to 1.25.
    for (const Case& c :
         {Case{"1.256, 2", 2, -1, {1.25, 2}, ""}, Case{"1, x, 3", -1, 2, {1}, "x"}, Case{"", -1, -1, {}, ""},
          Case{" , 5,", -1, -1, {5}, ""}, Case{"1,2,3,4,5,6", -1, -1, {1, 2, 3, 4, 5, 6}, ""},
          Case{"1,5", 2, -1, {1, 5}, ""}, Case{"7, 1 2", -1, 2, {7}, "1 2"}})
    {
        TArrayOfDouble values;
        // Both start with values that no row expects, so they have to be written even for an empty
        // text.
        int count = -5;
        AnsiString bad = "old";
        EXPECT_EQ(ParseFloatList(c.text, values, count, bad, c.decimals), c.result) << c.text;
        ASSERT_EQ(count, static_cast<int>(c.numbers.size())) << c.text;
        for (int i = 0; i < count; ++i)
        {
            EXPECT_DOUBLE_EQ(values[static_cast<std::size_t>(i)], c.numbers[static_cast<std::size_t>(i)]) << c.text;
        }
        // The array may be longer than the list; only the first count entries mean anything.
        EXPECT_GE(values.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(bad, c.bad) << c.text;
    }
}

TEST_F(GeneralUtilsTest, ParseFloatListGrowsAnEmptyArray)
{
    TArrayOfDouble values;
    int count = 0;
    AnsiString bad;
    EXPECT_EQ(ParseFloatList("3", values, count, bad, -1), -1);
    // One number makes room for four, so callers must go by count and not by the size of the
    // array.
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(count, 1);
}

TEST_F(GeneralUtilsTest, Dates)
{
    EXPECT_DOUBLE_EQ(DDMMYYYYToDate("01.02.24"), EncodeDate(2024, 2, 1));
    EXPECT_DOUBLE_EQ(DDMMYYYYToDate("01/02/2024"), EncodeDate(2024, 2, 1));
    // A day that doesn't exist, one-digit parts and an empty text all give -1 instead of an
    // exception.
    EXPECT_EQ(DDMMYYYYToDate("31.02.2024"), -1);
    EXPECT_EQ(DDMMYYYYToDate("1.2.2024"), -1);
    EXPECT_EQ(DDMMYYYYToDate(""), -1);
    EXPECT_EQ(DateToDDMMYYYY(EncodeDate(2024, 2, 1)), "01.02.2024");
    // In these formats nn stands for the minutes; mm would be read as the month in most places.
    EXPECT_EQ(FormatTimeRange(" - ", "from ", "hh:nn", EncodeTime(9, 5, 0, 0), EncodeTime(18, 30, 0, 0)),
              "from 09:05 - 18:30");
}

TEST_F(GeneralUtilsTest, SetupDateFormatsFollowsTheBuildLanguage)
{
    // No language is set before this call, so the first half relies on the fixture starting in
    // Russian.
    SetupDateFormats();
    EXPECT_EQ(FormatSettings().DecimalSeparator, '.');
    EXPECT_EQ(FormatSettings().ThousandSeparator, ' ');
    EXPECT_EQ(FormatSettings().ShortDateFormat, "dd.MM.yy");
    EXPECT_EQ(FormatSettings().ShortTimeFormat, "h:mm");
    EXPECT_EQ(FormatSettings().LongDateFormat, Cp1251("d MMMM yyyy 'г.'"));
    // The day names count from Sunday at 0, so index 3 is Wednesday.
    EXPECT_EQ(FormatSettings().LongDayNames[3], Cp1251("среда"));
    EXPECT_EQ(FormatSettings().ShortDayNames[0], Cp1251("Вс"));
    EXPECT_EQ(FloatToStr(1.5), "1.5");

    SetBuildLanguage(kEnglish);
    SetupDateFormats();
    EXPECT_EQ(FormatSettings().LongDateFormat, "d MMMM yyyy");
    // English takes its day names from the system's settings and not from a fixed table, so they
    // are compared with a fresh set.
    EXPECT_EQ(FormatSettings().LongDayNames[3], TFormatSettings::Create().LongDayNames[3]);
    EXPECT_EQ(FloatToStr(1.5), "1.5");
}

TEST_F(GeneralUtilsTest, SplittingCommaTexts)
{
    TStringList list;
    list.Add("old");
    // Blanks are removed even inside an item, empty items are dropped, and a line break separates
    // like the comma. With false the items are added behind "old"; with true, as below, the list
    // is cleared first.
    SplitTextToStrings("a b,,c\r\nd", list, false, ',');
    EXPECT_EQ(Lines(list), "old|ab|c|d");
    SplitTextToStrings("a ,b,,c\r\nd", list, true, ',');
    EXPECT_EQ(Lines(list), "a|b|c|d");
    // Only ASCII letters are raised: the byte E0, a Cyrillic letter, stays as it is.
    CommaTextToStrings("x1, \xE0y", list, true);
    EXPECT_EQ(Lines(list), "X1|\xE0Y");
    SplitCommaTextTrimmed(" x y ,z", list);
    EXPECT_EQ(Lines(list), "x y|z");
    SplitCommaTextTrimmed(",\n ,", list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(GeneralUtilsTest, JoiningLists)
{
    TStringList list;
    for (const char* line : {"a", "b", "c", "d"})
    {
        list.Add(line);
    }
    // The limit counts items before the dots. 0 means no limit, and a limit above the count adds
    // no dots.
    EXPECT_EQ(JoinStringsLimited(list, ", ", 2), "a, b, ...");
    EXPECT_EQ(JoinStringsLimited(list, ";", 0), "a;b;c;d");
    EXPECT_EQ(JoinStringsLimited(list, ";", 9), "a;b;c;d");
    EXPECT_EQ(StringsToCommaText(list, true), "a, b, c, d");
    EXPECT_EQ(JoinStrings(list, false), "a,b,c,d");
    // Positions count from 1, with 0 for none. A line break counts as well as the given character,
    // so "ab\nc;" gives 3 and not 5.
    EXPECT_EQ(FindFirstBreakChar(';', "ab;c"), 3);
    EXPECT_EQ(FindFirstBreakChar(';', "ab\nc;"), 3);
    EXPECT_EQ(FindFirstBreakChar(';', "abc"), 0);
}

TEST_F(GeneralUtilsTest, PrefixesAndSuffixes)
{
    // An empty prefix never matches here, while an empty suffix does; callers can't treat the two
    // alike.
    EXPECT_FALSE(StrStartsWith("", "abc", false));
    EXPECT_TRUE(StrEndsWith("", "abc", false));
    EXPECT_TRUE(StrStartsWith("AB", "abc", true));
    EXPECT_FALSE(StrStartsWith("AB", "abc", false));
    EXPECT_TRUE(StrEndsWith("_MARGIN", "cl1_margin", true));
    EXPECT_FALSE(StrEndsWith("abcd", "bcd", true));
    EXPECT_EQ(RemoveSuffix("_margin", "cl1_MARGIN"), "cl1");
    EXPECT_EQ(RemoveSuffix("_x", "cl1"), "cl1");
    EXPECT_TRUE(HasAllBits(7, 5));
    EXPECT_FALSE(HasAllBits(4, 5));
    EXPECT_DOUBLE_EQ(PowerOfTen(0), 1);
    EXPECT_DOUBLE_EQ(PowerOfTen(3), 1000);
}

TEST_F(GeneralUtilsTest, SearchListByField)
{
    std::vector<AnsiString> names = {"Alpha", "beta", "Gamma", "alphabet"};
    TList list;
    for (AnsiString& name : names)
    {
        // The list holds pointers into the vector, so names must not grow or shrink while the list
        // is in use.
        list.Add(&name);
    }
    const TRecordField field = [](void* record) { return *static_cast<AnsiString*>(record); };
    // The exact search minds the case although the flag is false: "alpha" doesn't find "Alpha".
    // The flag matters for the searches by beginning below.
    EXPECT_EQ(SearchListByField(list, field, "alpha", -1, 3, stExact, false, true), -1);
    EXPECT_EQ(SearchListByField(list, field, "alphabet", -1, 3, stExact, false, true), 3);
    EXPECT_EQ(SearchListByField(list, field, "ALPHA", -1, 3, stBeginning, false, true), 0);
    // The start itself is not searched: from 0 the search goes on at 1 and finds "alphabet" at 3.
    // That is why -1 stands for a search from the first item.
    EXPECT_EQ(SearchListByField(list, field, "ALPHA", 0, 3, stBeginning, false, true), 3);
    EXPECT_EQ(SearchListByField(list, field, "ALPHA", 0, 3, stBeginning, true, true), -1);
    // With the last flag false the search runs backwards, from just below 4 down to 0.
    EXPECT_EQ(SearchListByField(list, field, "mm", 4, 0, stSubstring, false, false), 2);
    EXPECT_EQ(SearchListByField(list, field, "mm", 3, 3, stSubstring, false, true), -1);
    // The end is searched too, so it must be a valid index: 4 is one past the last item and gives
    // -1 although "Gamma" would match.
    EXPECT_EQ(SearchListByField(list, field, "mm", -1, 4, stSubstring, false, true), -1);
    try
    {
        SearchListByField(list, field, "a", -1, 3, 3, false, true);
        FAIL() << "a bad search type is refused";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), Cp1251("Недопустимый тип поиска!"));
    }
}

TEST_F(GeneralUtilsTest, TextContainsTextOnCyrillicCase)
{
    EXPECT_TRUE(TextContainsText(Cp1251("Привет"), Cp1251("РИВ"), false));
    EXPECT_FALSE(TextContainsText(Cp1251("Привет"), Cp1251("РИВ"), true));
}

} // namespace
} // namespace scrivel::testing
