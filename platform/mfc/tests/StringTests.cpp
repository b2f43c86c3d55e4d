// CString: the class library's text operations on code page 1251.
#include <afxwin.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TestIds.h"
#include "win32ui/testing/TestKit.h"

namespace
{

// Reduces a comparison result to -1, 0 or 1, since the size of what lstrcmpA returns carries no
// meaning.
int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Cyrillic in code page 1251: "Привет, мир" and its upper case.
const char kHello1251[] = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0";
// For these letters the capital lies 0x20 below the small one in code page 1251: F0 becomes D0.
// The comma and the space stay as they are.
const char kHelloUpper1251[] = "\xCF\xD0\xC8\xC2\xC5\xD2, \xCC\xC8\xD0";
const char kHelloLower1251[] = "\xEF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0";

// One row of the table: apply gets a string it may change and returns the text to compare, either
// that string or a new one.
struct TransformCase
{
    const char* name;
    const char* input;
    std::function<CString(CString&)> apply;
    const char* expected;
};

// GoogleTest finds this by its name and signature and prints the case name in failure messages
// instead of the raw bytes of the structure.
void PrintTo(const TransformCase& c, std::ostream* os)
{
    *os << c.name;
}

class StringTransform : public ::testing::TestWithParam<TransformCase>
{
};

TEST_P(StringTransform, GivesTheClassLibrarysAnswer)
{
    const TransformCase& c = GetParam();
    CString s(c.input);
    // The CString that apply returns is a temporary that lives until the comparison is done, so
    // the pointer taken from it stays valid.
    EXPECT_STREQ(c.expected, static_cast<LPCSTR>(c.apply(s))) << c.name;
}

CString Formatted(const char* format, int n, const char* text)
{
    CString s;
    s.Format(format, n, text);
    return s;
}

// Besides plain use, the rows fix what happens at the edges. Mid(-3, 2) takes the start as 0 and
// gives "ab", a count past the end is cut to what is there, and Right(-1) gives an empty string.
const TransformCase kTransforms[] = {
    {"FormatPrintfRules", "", [](CString&) { return Formatted("%05d|%-4s|", 42, "ab"); }, "00042|ab  |"},
    {"FormatReplacesOldText", "old",
     [](CString& s)
     {
         s.Format("%s", "new");
         return s;
     },
     "new"},
    {"AppendFormat", "x=",
     [](CString& s)
     {
         s.AppendFormat("%d,%c", 7, 'z');
         return s;
     },
     "x=7,z"},
    {"FormatLongText", "",
     [](CString& s)
     {
         // The result is 299 zeros and a 1, which a small fixed buffer could not hold; its last
         // three characters show that the end arrived.
         s.Format("%0300d", 1);
         return s.Right(3);
     },
     "001"},
    {"MidInside", "abcdef", [](CString& s) { return s.Mid(2, 3); }, "cde"},
    {"MidPastEnd", "abcdef", [](CString& s) { return s.Mid(4, 100); }, "ef"},
    {"MidNegativeStart", "abcdef", [](CString& s) { return s.Mid(-3, 2); }, "ab"},
    {"MidStartBeyond", "abc", [](CString& s) { return s.Mid(10); }, ""},
    {"LeftTooMany", "abc", [](CString& s) { return s.Left(10); }, "abc"},
    {"RightNegative", "abc", [](CString& s) { return s.Right(-1); }, ""},
    {"ReplaceText", "a--b--c",
     [](CString& s)
     {
         s.Replace("--", "+");
         return s;
     },
     "a+b+c"},
    {"ReplaceGrows", "aaa",
     [](CString& s)
     {
         // The text doubles from three characters to six, so the string has to grow during the
         // replacement.
         s.Replace("a", "bb");
         return s;
     },
     "bbbbbb"},
    {"ReplaceEmptyOldIsNothing", "abc",
     [](CString& s)
     {
         // An empty search text must count as no match, since it could otherwise be found at each
         // position without end.
         s.Replace("", "x");
         return s;
     },
     "abc"},
    {"ReplaceChar", "a.b.c",
     [](CString& s)
     {
         s.Replace('.', '/');
         return s;
     },
     "a/b/c"},
    {"RemoveChar", "a b c ",
     [](CString& s)
     {
         s.Remove(' ');
         return s;
     },
     "abc"},
    {"InsertClamped", "abc",
     [](CString& s)
     {
         // Index 99 is cut to the length, which appends and gives "abc!"; index -5 is taken as 0,
         // so '>' goes in front.
         s.Insert(99, "!");
         s.Insert(-5, '>');
         return s;
     },
     ">abc!"},
    {"DeleteClamped", "abcdef",
     [](CString& s)
     {
         // The count of 99 is cut to the two characters left, giving "abcd". Index -1 is then
         // taken as 0 with a count of 1, which removes the 'a'.
         s.Delete(4, 99);
         s.Delete(-1);
         return s;
     },
     "bcd"},
    {"TrimBlanks", " \t\r\nab c \n", [](CString& s) { return s.Trim(); }, "ab c"},
    {"TrimLeftOnly", "  ab  ", [](CString& s) { return s.TrimLeft(); }, "ab  "},
    {"TrimRightSet", "xxabyx", [](CString& s) { return s.TrimRight("xy"); }, "xxab"},
    {"TrimChar", "--a--", [](CString& s) { return s.Trim('-'); }, "a"},
    {"MakeUpperCyrillic", kHello1251, [](CString& s) { return s.MakeUpper(); }, kHelloUpper1251},
    {"MakeLowerCyrillic", kHelloUpper1251, [](CString& s) { return s.MakeLower(); }, kHelloLower1251},
    {"MakeUpperYo", "\xB8\xE0z", [](CString& s) { return s.MakeUpper(); }, "\xA8\xC0Z"},
    {"MakeReverse", "abc", [](CString& s) { return s.MakeReverse(); }, "cba"},
    {"SpanIncluding", "123abc", [](CString& s) { return s.SpanIncluding("0123456789"); }, "123"},
    {"SpanExcluding", "key=value", [](CString& s) { return s.SpanExcluding("=;"); }, "key"},
    {"Concatenation", "ab", [](CString& s) { return s + "cd" + 'e' + CString("f"); }, "abcdef"},
};

// The last argument names each test after its row, so the names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, StringTransform, ::testing::ValuesIn(kTransforms),
                         [](const ::testing::TestParamInfo<TransformCase>& info) { return info.param.name; });

struct FindCase
{
    const char* text;
    std::function<int(const CString&)> find;
    int expected;
};

TEST(CStringFind, PositionsAndMisses)
{
    // A start equal to the length, past it or below zero gives -1 here and no error. An empty
    // search text is found at 0, and results count from the start of the string even when the
    // search begins later.
    const FindCase cases[] = {
        {"abcabc", [](const CString& s) { return s.Find('b'); }, 1},
        {"abcabc", [](const CString& s) { return s.Find('b', 2); }, 4},
        {"abcabc", [](const CString& s) { return s.Find('z'); }, -1},
        {"abcabc", [](const CString& s) { return s.Find('a', 6); }, -1},
        {"abcabc", [](const CString& s) { return s.Find("ca"); }, 2},
        {"abcabc", [](const CString& s) { return s.Find("bc", 2); }, 4},
        {"abcabc", [](const CString& s) { return s.Find(""); }, 0},
        {"abcabc", [](const CString& s) { return s.Find("abc", 7); }, -1},
        {"abcabc", [](const CString& s) { return s.Find("x", -1); }, -1},
        {"abcabc", [](const CString& s) { return s.ReverseFind('a'); }, 3},
        {"abcabc", [](const CString& s) { return s.FindOneOf("xyc"); }, 2},
        {"abcabc", [](const CString& s) { return s.FindOneOf("xyz"); }, -1},
        {kHello1251, [](const CString& s) { return s.Find("\xEC\xE8\xF0"); }, 8},
    };
    for (const FindCase& c : cases)
    {
        EXPECT_EQ(c.expected, c.find(CString(c.text))) << c.text;
    }
}

TEST(CStringTokenize, SkipsDelimiterRunsAndEnds)
{
    const CString s(";a;;bc; d;");
    std::vector<std::string> tokens;
    int pos = 0;
    // Tokenize moves pos past each token and sets it to -1 when none is left, so the loop tests
    // pos and not the token. The space in " d" stays, as it is not a delimiter.
    for (CString token = s.Tokenize(";", pos); pos != -1; token = s.Tokenize(";", pos))
    {
        tokens.push_back(token.GetString());
    }
    EXPECT_EQ((std::vector<std::string>{"a", "bc", " d"}), tokens);
    EXPECT_EQ(-1, pos);
}

TEST(CStringTokenize, WithoutDelimitersTheRestIsOneTokenAndTheLoopEnds)
{
    const CString s("abc");
    // Starting at 1 leaves "bc" as the rest; the next call must give -1, or a loop like the one
    // above would never end.
    int pos = 1;
    EXPECT_STREQ("bc", s.Tokenize("", pos));
    EXPECT_STREQ("", s.Tokenize("", pos));
    EXPECT_EQ(-1, pos);
}

TEST(CStringTokenize, NegativeStartThrowsInvalidArgument)
{
    const CString s("a,b");
    int pos = -1;
    bool thrown = false;
    try
    {
        s.Tokenize(",", pos);
    }
    catch (CInvalidArgException* e)
    {
        thrown = true;
        // The class library throws its exceptions as pointers, and the catcher must release them
        // with Delete.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(CStringCompare, ByteOrderCaseFoldingAndCollation)
{
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_GT(CString("b").Compare("abc"), 0);
    EXPECT_EQ(0, CString("abc").Compare("abc"));
    // Byte order puts every Latin capital before the small letters.
    EXPECT_LT(CString("Z").Compare("a"), 0);
    EXPECT_EQ(0, CString(kHello1251).CompareNoCase(kHelloUpper1251));
    EXPECT_NE(0, CString(kHello1251).Compare(kHelloUpper1251));
    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_TRUE(CString("abc") != CString("abd"));
    EXPECT_TRUE(CString("a") < CString("b"));
    // By byte value "a" (0x61) comes after "B" (0x42), but collation follows the language's order.
    // The expected sign is therefore taken from lstrcmpA and not written as a number.
    EXPECT_EQ(Sign(lstrcmpA("a", "B")), CString("a").Collate("B"));
    EXPECT_EQ(0, CString("ABC").CollateNoCase("abc"));
}

TEST(CStringBuffer, GetBufferWritesAndReleaseFindsTheEnd)
{
    CString s("old");
    char* p = s.GetBuffer(10);
    std::strcpy(p, "written");
    // Without a length, ReleaseBuffer looks for the terminating zero that strcpy wrote, which
    // gives 7.
    s.ReleaseBuffer();
    EXPECT_STREQ("written", s);
    EXPECT_EQ(7, s.GetLength());

    // Cuts "written" to "wri". The write makes it "xri", and releasing with a length of 2 leaves
    // "xr".
    p = s.GetBufferSetLength(3);
    p[0] = 'x';
    s.ReleaseBuffer(2);
    EXPECT_STREQ("xr", s);

    // A buffer asked for but not written keeps the text.
    s.GetBuffer(50);
    s.ReleaseBuffer();
    EXPECT_STREQ("xr", s);
}

TEST(CStringBasics, LengthsAccessAndConstruction)
{
    // The cast selects the constructor that takes a text pointer; null gives an empty string.
    CString empty(static_cast<LPCSTR>(nullptr));
    EXPECT_TRUE(empty.IsEmpty());
    CString repeated('-', 3);
    EXPECT_STREQ("---", repeated);
    CString part("abcdef", 2);
    EXPECT_STREQ("ab", part);
    EXPECT_EQ('b', part[1]);
    part.SetAt(0, 'z');
    EXPECT_STREQ("zb", part);
    part.Empty();
    EXPECT_EQ(0, part.GetLength());
    bool thrown = false;
    try
    {
        // Even index 0 is out of range in an empty string, so this throws.
        part.GetAt(0);
    }
    catch (CInvalidArgException* e)
    {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

class CStringResources : public win32ui::testing::ModelTest
{
};

TEST_F(CStringResources, LoadStringUsesTheThreadLanguage)
{
    CString s;
    // The language is looked up at each load, so one id gives two texts as the thread locale
    // changes.
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), SORT_DEFAULT));
    EXPECT_TRUE(s.LoadString(IDS_GREETING));
    EXPECT_STREQ("Hello", s);
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), SORT_DEFAULT));
    EXPECT_TRUE(s.LoadString(IDS_GREETING));
    EXPECT_STREQ("\xCF\xF0\xE8\xE2\xE5\xF2", s);
}

TEST_F(CStringResources, MissingStringGivesFalseAndEmpty)
{
    CString s("before");
    // No string has this id, and the old text must not survive the failed load.
    EXPECT_FALSE(s.LoadString(4321));
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(CStringResources, FormatWithAStringIdAndAResourceConstructor)
{
    SetThreadLocale(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), SORT_DEFAULT));
    CString s;
    // A number in place of the format text is a string id: the resource is loaded and then used as
    // the format.
    s.Format(IDS_FORMAT, 3, "five");
    EXPECT_STREQ("3 of five", s);
    // MAKEINTRESOURCE packs the id into a pointer value; the constructor recognises this and loads
    // the string instead of reading from that address.
    CString fromId(MAKEINTRESOURCE(IDS_GREETING));
    EXPECT_STREQ("Hello", fromId);
}

} // namespace
