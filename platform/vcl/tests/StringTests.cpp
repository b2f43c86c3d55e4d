// The string helpers: trimming, 1-based positions, short strings, case and
// comparison on the code page, replacing and Format.
#include "VclFixture.h"
#include "vcl/SysUtils.h"

namespace vcl::testing
{
namespace
{

using StringTest = VclTest;

// The limit is the byte value: tab, line ends, \x01 and NUL go along with the blank, while the
// no-break space \xA0 is above it and stays.
TEST_F(StringTest, TrimRemovesEverythingAtOrBelowTheBlankOnly)
{
    const struct
    {
        // These are std::string and not const char* so that the last case keeps its NUL bytes; its
        // length has to be given, as a literal alone would end at the first NUL.
        std::string text, both, left, right;
    } cases[] = {
        {" \t\r\nab c\x01 ", "ab c", "ab c\x01 ", " \t\r\nab c"},
        {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {std::string("\0a\0", 3), "a", std::string("a\0", 2), std::string("\0a", 2)},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Trim(c.text), c.both);
        EXPECT_EQ(TrimLeft(c.text), c.left);
        EXPECT_EQ(TrimRight(c.text), c.right);
    }
}

TEST_F(StringTest, PositionsCountFromOne)
{
    // The first match counts, so "b" is found at 2 and not at 4. Zero means not found, and an
    // empty search text is never found.
    EXPECT_EQ(Pos("b", "abcb"), 2);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("abc", "ab"), 0);
    EXPECT_EQ(Pos('=', "key=value"), 4);
    EXPECT_EQ(Pos('=', "key"), 0);

    // Copy moves an index below 1 up to 1 and keeps the count whole: {0, 2} gives "ab", not "a". A
    // count past the end takes what is left.
    const struct
    {
        int index, count;
        const char* part;
    } copies[] = {{1, 3, "abc"}, {22, 1, ""}, {0, 2, "ab"}, {-5, 1, "a"}, {4, 10, "defg"},
                  {2, 0, ""},    {2, -1, ""}, {7, 1, "g"},  {8, 1, ""}};
    for (const auto& c : copies)
    {
        EXPECT_EQ(Copy("abcdefg", c.index, c.count), c.part) << c.index << "," << c.count;
    }

    // Unlike Copy, Delete does not move a bad index: {0, 1} and {8, 1} leave the text as it was.
    // Only the count is cut, as in {7, 5}, which removes just the "g".
    const struct
    {
        int index, count;
        const char* rest;
    } deletes[] = {{2, 2, "adefg"},   {1, 100, ""},     {0, 1, "abcdefg"},
                   {8, 1, "abcdefg"}, {7, 5, "abcdef"}, {3, 0, "abcdefg"}};
    for (const auto& c : deletes)
    {
        AnsiString text = "abcdefg";
        Delete(text, c.index, c.count);
        EXPECT_EQ(text, c.rest) << c.index << "," << c.count;
    }

    // Insert moves the index at both ends: -1 puts the text in front and 99 appends it.
    const struct
    {
        int index;
        const char* result;
    } inserts[] = {{1, "XYabc"}, {2, "aXYbc"}, {4, "abcXY"}, {99, "abcXY"}, {-1, "XYabc"}};
    for (const auto& c : inserts)
    {
        AnsiString text = "abc";
        Insert("XY", text, c.index);
        EXPECT_EQ(text, c.result) << c.index;
    }
    AnsiString text = "abc";
    SetLength(text, 1);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(StringOfChar('-', 3), "---");
    EXPECT_EQ(StringOfChar('-', -1), "");
}

TEST_F(StringTest, ShortStringsCutWhatIsAssigned)
{
    ShortString<5> code = "abcdefg";
    EXPECT_EQ(code.str(), "abcde");
    EXPECT_EQ(code.Length(), 5);
    code = AnsiString("xy");
    EXPECT_EQ(code, "xy");
    EXPECT_STREQ(code.c_str(), "xy");
    // The cast selects assignment from a character pointer; a null one must empty the string.
    code = static_cast<const char*>(nullptr);
    EXPECT_TRUE(code.IsEmpty());
    ShortString<12> longer = AnsiString(300, 'z');
    EXPECT_EQ(longer.Length(), 12);
    AnsiString back = longer;
    EXPECT_EQ(back, AnsiString(12, 'z'));
    // The order goes by the characters and not by the length: "ab" is longer than "b" but comes
    // first.
    EXPECT_LT(ShortString<3>("ab"), ShortString<3>("b"));
    EXPECT_EQ(Format("[%s]", ShortString<3>("abcd")), "[abc]");
}

TEST_F(StringTest, AnsiCaseFollowsTheCodePagesLettersAndPlainCaseOnlyLatin)
{
    // The letter ё is here because code page 1251 keeps it apart from the run а to я, so shifting
    // that run by a fixed distance would miss it.
    const std::string lower = Cp1251("абвгдеёжзия xyz");
    const std::string upper = Cp1251("АБВГДЕЁЖЗИЯ XYZ");
    EXPECT_EQ(AnsiUpperCase(lower), upper);
    EXPECT_EQ(AnsiLowerCase(upper), lower);
    EXPECT_EQ(UpperCase(lower), Cp1251("абвгдеёжзия XYZ"));
    EXPECT_EQ(LowerCase(upper), Cp1251("АБВГДЕЁЖЗИЯ xyz"));
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(AnsiUpperCase(withNul), std::string("A\0B", 3));
}

TEST_F(StringTest, ComparisonsByBytesAndByTheSystemCollation)
{
    // By bytes "B" (0x42) comes before "a" (0x61); the collation further down puts "a" before "B".
    EXPECT_LT(CompareStr("B", "a"), 0);
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    // CompareText folds only Latin letters, so я (0xFF) stays greater than Я (0xDF).
    EXPECT_GT(CompareText(Cp1251("я"), Cp1251("Я")), 0);
    EXPECT_TRUE(SameText("Key", "KEY"));
    EXPECT_FALSE(SameText("Key", "KEYS"));

    EXPECT_EQ(AnsiCompareText("a", "B"), -1);
    EXPECT_EQ(AnsiCompareText(Cp1251("ёлка"), Cp1251("ЁЛКА")), 0);
    EXPECT_NE(AnsiCompareStr("a", "A"), 0);
    EXPECT_EQ(AnsiCompareStr("a", "a"), 0);
    EXPECT_EQ(AnsiCompareStr("b", "a"), 1);
    EXPECT_TRUE(AnsiSameText(Cp1251("Москва"), Cp1251("МОСКВА")));
    EXPECT_FALSE(AnsiSameStr(Cp1251("Москва"), Cp1251("МОСКВА")));
    // The length counts, not a NUL inside.
    EXPECT_NE(AnsiCompareStr(std::string("a\0b", 3), "a"), 0);
}

TEST_F(StringTest, StringReplaceOnceAllAndWithoutCase)
{
    EXPECT_EQ(StringReplace("a,b,c", ",", ".", 0), "a.b,c");
    EXPECT_EQ(StringReplace("a,b,c", ",", ".", rfReplaceAll), "a.b.c");
    EXPECT_EQ(StringReplace("<all> <ALL>", "<ALL>", "*", rfReplaceAll | rfIgnoreCase), "* *");
    // Text already put in is not searched again: three letters become six, and the call ends.
    EXPECT_EQ(StringReplace("aaa", "a", "aa", rfReplaceAll), "aaaaaa");
    EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");
}

TEST_F(StringTest, FormatTakesStringsAsTheirText)
{
    EXPECT_EQ(Format("%s=%d", AnsiString("Key"), 5), "Key=5");
    EXPECT_EQ(Format("%.2d.%.2d.%.4d", 5, 3, 2024), "05.03.2024");
    // A long result must come back whole, not cut to the size of some fixed buffer.
    EXPECT_EQ(Format("%s", AnsiString(2000, 'x')).size(), 2000u);
    EXPECT_EQ(Format("plain"), "plain");
}

TEST_F(StringTest, FileNameParts)
{
    EXPECT_EQ(ExtractFilePath("C:\\dir\\file.ini"), "C:\\dir\\");
    EXPECT_EQ(ExtractFileName("C:\\dir\\file.ini"), "file.ini");
    EXPECT_EQ(ExtractFileName("/tmp/a.b/c"), "c");
    // The dot belongs to the folder "a.b", so the search for an extension must stop at the last
    // separator.
    EXPECT_EQ(ExtractFileExt("/tmp/a.b/c"), "");
    EXPECT_EQ(ExtractFileExt("name.tar.gz"), ".gz");
    EXPECT_EQ(ExtractFilePath("plain"), "");

    // The steps depend on each other: the file must be absent, then made, then deleted once, so
    // that the second DeleteFile has nothing to delete. A folder does not count as a file.
    const std::string path = win32ui::testing::TestFolder() + "/exists.txt";
    EXPECT_FALSE(FileExists(path));
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(win32ui::testing::TestFolder()));
    EXPECT_TRUE(DeleteFile(path));
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(DeleteFile(path));
}

TEST_F(StringTest, AbortRaisesTheSilentException)
{
    EXPECT_THROW(Abort(), EAbort);
    // If Abort returned normally this block would pass unnoticed, which is why the throw is
    // checked above. Catching Exception shows that general handlers receive EAbort too.
    try
    {
        Abort();
    }
    catch (const Exception& e)
    {
        EXPECT_FALSE(e.Message().empty());
    }
}

} // namespace
} // namespace vcl::testing
