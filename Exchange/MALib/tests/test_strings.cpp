// Text helpers: trimming, case, splitting, sets, replacing, hex, Base64,
// formatting, plural endings and the program's working file names.
#include "Utils/StringUtils.h"
#include "platform_test/PlatformTest.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

using platform_test::TempDir;

using namespace Library::Utils;

TEST(StringTrim, ByCharacter)
{
    struct Case
    {
        std::string text;
        DIRECTION_TO_TRIM d;
        std::string expected;
    };
    // A text made up of the trimmed character becomes empty from either side, while an inner x
    // stays. The value 7 is none of the three directions and leaves the text as it is.
    const Case cases[] = {
        {"xxaxx", TRIM_RIGHT, "xxa"},
        {"xxaxx", TRIM_LEFT, "axx"},
        {"xxaxx", TRIM_BOTH, "a"},
        {"xxxx", TRIM_BOTH, ""},
        {"xxxx", TRIM_LEFT, ""},
        {"xaxbx", TRIM_BOTH, "axb"},
        {"xxaxx", static_cast<DIRECTION_TO_TRIM>(7), "xxaxx"},
        {"", TRIM_BOTH, ""},
    };
    for (const Case& c : cases)
    {
        std::string text = c.text;
        std::string& r = trim(text, 'x', c.d);
        // The result is a reference to the argument itself: trim works in place.
        EXPECT_EQ(&r, &text);
        EXPECT_EQ(text, c.expected) << c.text << " " << c.d;
    }
    EXPECT_EQ(Trim("--a-b--", '-'), "a-b");
    // Unlike Trim, TrimEx also removes the character from inside the text.
    EXPECT_EQ(TrimEx("1 000 000", ' '), "1000000");
}

TEST(StringTrim, Whitespace)
{
    const std::string text = " \t a b\r\n";
    EXPECT_EQ(TrimWhitespace(text, TRIM_BOTH), "a b");
    EXPECT_EQ(TrimWhitespace(text, TRIM_LEFT), "a b\r\n");
    EXPECT_EQ(TrimWhitespace(text, TRIM_RIGHT), " \t a b");
    // The DEL character and the control characters below the space are trimmed like blanks.
    EXPECT_EQ(TrimWhitespace("a\x7F", TRIM_BOTH), "a");
    // The literal is split because "\x01a" would be read as the single character 0x1A.
    EXPECT_EQ(TrimWhitespace("\x01"
                             "a\x1F",
                             TRIM_BOTH),
              "a");
    // Bytes above 127 are letters of the one-byte Cyrillic code page.
    EXPECT_EQ(TrimWhitespace("\xA0\xE0 ", TRIM_BOTH), "\xA0\xE0");
}

TEST(StringCase, ConversionAndComparison)
{
    EXPECT_EQ(UppercaseConvert("Hello, w0rld"), "HELLO, W0RLD");
    EXPECT_EQ(LowcaseConvert("Hello"), "hello");
    EXPECT_EQ(UppercaseConvert(std::wstring(L"abc")), L"ABC");
    EXPECT_EQ(LowcaseConvert(std::wstring(L"ABC")), L"abc");
    EXPECT_TRUE(StringNoCaseEq("Server", "sERVER"));
    EXPECT_FALSE(StringNoCaseEq("Server", "Servers"));
    // Against a single character, the text matches only if it is exactly one character long.
    EXPECT_TRUE(StringNoCaseEq("a", 'A'));
    EXPECT_FALSE(StringNoCaseEq("ab", 'a'));
    // The two searches differ on an empty pattern: this one finds it in any text,
    // FindFirstCharactersInWord does not.
    EXPECT_TRUE(IsStrHasSubStrNoCase("Hello", ""));
    EXPECT_TRUE(IsStrHasSubStrNoCase("Hello", "ELL"));
    EXPECT_FALSE(IsStrHasSubStrNoCase("Hello", "xyz"));
    EXPECT_FALSE(FindFirstCharactersInWord("Hello", ""));
    // The match may start inside the word; "LLL" fails because "Hello" has only two in a row.
    EXPECT_TRUE(FindFirstCharactersInWord("Hello", "LL"));
    EXPECT_FALSE(FindFirstCharactersInWord("Hello", "LLL"));
}

TEST(StringCase, CyrillicUnderItsLocale)
{
    // Copied into a string, because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string old = std::setlocale(LC_CTYPE, nullptr);
    // Leaving the test here needs no restoring: a setlocale call that fails does not change the
    // locale.
    ASSERT_NE(std::setlocale(LC_CTYPE, "ru_RU.CP1251"), nullptr) << "locale ru_RU.CP1251 is missing";
    // In this code page each of these capitals lies 0x20 below its small letter, as 0xEF and 0xCF.
    EXPECT_EQ(UppercaseConvert("\xEF\xF0\xE8\xE2\xE5\xF2"), "\xCF\xD0\xC8\xC2\xC5\xD2");
    EXPECT_TRUE(StringNoCaseEq("\xEF\xF0\xE8", "\xCF\xD0\xC8"));
    MA::CIBasicString<char> s("\xCF\xD0\xC8");
    EXPECT_EQ(s.compare("\xEF\xF0\xE8"), 0);
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_CTYPE, old.c_str());
}

TEST(StringCase, CaseInsensitiveStringAndUnique)
{
    MA::CIBasicString<char> a("Abc");
    EXPECT_EQ(a.compare("aBC"), 0);
    EXPECT_LT(a.compare("abd"), 0);
    // With an equal beginning, the longer text is the greater one.
    EXPECT_GT(a.compare("ab"), 0);
    EXPECT_TRUE(a == MA::CIBasicString<char>("ABC"));

    std::vector<MA::CIBasicString<char>> v = {"Ab", "x", "aB", "X"};
    // Duplicates need not be neighbours: "aB" is dropped although "x" stands between it and "Ab".
    // The first spelling and the order are kept.
    MA::Unique(v);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(std::string(v[0]), "Ab");
    EXPECT_EQ(std::string(v[1]), "x");
    std::list<MA::CIBasicString<char>> l = {"q", "Q", "r", "q"};
    MA::Unique(l);
    EXPECT_EQ(l.size(), 2u);
    EXPECT_EQ(std::string(l.front()), "q");
}

TEST(StringSplit, ParseString)
{
    struct Case
    {
        std::string text;
        bool skipEmpty;
        bool trimParts;
        std::vector<std::string> parts;
    };
    // A separator at the end opens no further part: "a,,b," gives three parts, not four, and ","
    // gives one empty part. An empty text gives none. In " , b" the first part becomes empty only
    // by trimming, so trimming has to come before the skipping of empty parts.
    const Case cases[] = {
        {"a,,b,", false, false, {"a", "", "b"}},
        {"a,,b,", true, false, {"a", "b"}},
        {" a , b ", false, true, {"a", "b"}},
        {" , b", true, true, {"b"}},
        {"", false, false, {}},
        {",", false, false, {""}},
    };
    for (const Case& c : cases)
    {
        // The old element shows that the output is replaced, not added to.
        std::vector<std::string> out = {"stale"};
        ParseString(c.text, ',', out, c.skipEmpty, c.trimParts, TRIM_BOTH);
        EXPECT_EQ(out, c.parts) << "'" << c.text << "'";
    }
    // The parts take the element type of the output, so here they compare without regard to case.
    std::vector<MA::CIBasicString<char>> ci;
    ParseString(std::string("A;b"), ';', ci, true, false, TRIM_BOTH);
    ASSERT_EQ(ci.size(), 2u);
    EXPECT_EQ(ci[1].compare("B"), 0);

    std::vector<std::string> out;
    // An empty value after the separator gives no second part, so a caller must check the size
    // before reading one.
    ParseStrToVector('=', "key=", out);
    EXPECT_EQ(out, std::vector<std::string>{"key"});
    ParseStrToVectorTrim(',', " a , b ", out);
    EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
}

TEST(StringSplit, Sets)
{
    std::set<std::string> s = {"stale"};
    // Empty parts are skipped on request, and the repeated "a" collapses in the set.
    ParseStrToSet(',', ",a,,b,a,", s, true);
    EXPECT_EQ(s, (std::set<std::string>{"a", "b"}));
    std::set<std::string, StringMapComparerFunc> ci;
    // The set's comparer makes "Abc" and "aBC" one key, which leaves two elements, and a lookup
    // works in any case.
    ParseStrToNoCaseSet(',', "Abc,aBC,x", ci);
    EXPECT_EQ(ci.size(), 2u);
    EXPECT_EQ(ci.count("ABC"), 1u);
    // The middle part is blank, and it is dropped here without a flag asking for it.
    ParseStrToSetTrim(',', " a , ,b ", s);
    EXPECT_EQ(s, (std::set<std::string>{"a", "b"}));

    std::set<std::string> a = {"a", "b", "c"}, b = {"b", "c", "d"};
    // The common elements are moved out: both arguments lose them and keep only what the other set
    // lacks.
    EXPECT_EQ(ExtractCommon(a, b), (std::set<std::string>{"b", "c"}));
    EXPECT_EQ(a, std::set<std::string>{"a"});
    EXPECT_EQ(b, std::set<std::string>{"d"});

    std::set<std::string> three = {"a", "b", "c"};
    EXPECT_TRUE(ExtractFirstNElemsFromSet(three, 0).empty());
    EXPECT_EQ(three.size(), 3u);
    // Elements are taken from the front in the order of the set and removed from it. Asking for
    // more than are left gives the rest, as with 5 out of one below.
    EXPECT_EQ(ExtractFirstNElemsFromSet(three, 2), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(three, std::set<std::string>{"c"});
    EXPECT_EQ(ExtractFirstNElemsFromSet(three, 5), std::set<std::string>{"c"});
    EXPECT_TRUE(three.empty());
}

TEST(StringReplace, ReplaceAllAndChar)
{
    struct Case
    {
        std::string text, what, with, expected;
    };
    // Text put in is not searched again, so "a" to "aa" turns three letters into six and ends. An
    // empty pattern changes nothing.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"a-b-c", "-", "", "abc"}, {"abcabc", "bc", "X", "aXaX"},
        {"none", "x", "y", "none"},   {"keep", "", "y", "keep"},
    };
    for (const Case& c : cases)
    {
        std::string text = c.text;
        ReplaceAll(text, c.what, c.with);
        EXPECT_EQ(text, c.expected);
    }
    char text[] = "a.b.c";
    // Both sides are pointers, so this compares addresses: the caller's own buffer comes back,
    // changed in place.
    EXPECT_EQ(ReplaceChar(text, '.', ','), text);
    EXPECT_STREQ(text, "a,b,c");
}

TEST(StringEncode, HexAndBase64)
{
    unsigned char bytes[] = {0x0A, 0xFF};
    // Two digits for each of the two bytes, and the closing NUL.
    char hex[5];
    BinToHex(bytes, 2, hex);
    EXPECT_STREQ(hex, "0AFF");

    struct Case
    {
        std::string data, encoded;
    };
    const Case cases[] = {
        {"", ""},        {"a", "YQ=="},        {"ab", "YWI="},
        {"abc", "YWJj"}, {"abcd", "YWJjZA=="}, {std::string("\x00\xFF\xFE", 3), "AP/+"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(_base64Encode(c.data), c.encoded);
        std::string buf = c.encoded;
        // Decoding overwrites the encoded text in its own buffer, hence the copy. The returned
        // count is needed because the data may hold NULs, as the last case does.
        const int n = _base64Decode(buf.data());
        EXPECT_EQ(std::string(buf.data(), static_cast<std::size_t>(n)), c.data) << c.encoded;
        // A NUL is set behind the decoded bytes and is not part of the count.
        EXPECT_EQ(buf[static_cast<std::size_t>(n)], '\0');
    }
}

TEST(StringEncode, Base64DecodeSkipsNoiseAndStopsAtPadding)
{
    struct Case
    {
        std::string text;
        std::string decoded;
    };
    // Characters outside the alphabet are passed over, but the first '=' ends the decoding, even
    // when valid groups follow. Three characters without padding carry 18 bits, which give two
    // whole bytes.
    const Case cases[] = {
        {"YWI=", "ab"},    {"YW\nJj", "abc"}, {"Y W J j\r\n", "abc"}, {"YQ==garbage", "a"},
        {"YQ=!YWJj", "a"}, {"YWJ", "ab"}, // an unpadded last group still gives its bytes
        {"", ""},
    };
    for (const Case& c : cases)
    {
        std::string buf = c.text;
        const int n = _base64Decode(buf.data());
        EXPECT_EQ(std::string(buf.data(), static_cast<std::size_t>(n)), c.decoded) << c.text;
    }
    EXPECT_EQ(_base64Decode(nullptr), 0);
}

TEST(StringFormat, BoundedAndUnbounded)
{
    const std::string big(5000, 'z');
    // The bounded form cuts the 5000 characters to 4094 without any sign of it; Format below
    // returns the whole text.
    EXPECT_EQ(StringFormat("%s", big.c_str()), big.substr(0, 4094));
    EXPECT_EQ(StringFormat("%d-%s", 7, "x"), "7-x");
    EXPECT_EQ(Format("%s|%d", big.c_str(), 42), big + "|42");
    // Neighbouring lengths, neither of which may lose its last character.
    EXPECT_EQ(Format("%s", std::string(1023, 'q').c_str()), std::string(1023, 'q'));
    EXPECT_EQ(Format("%s", std::string(1024, 'q').c_str()), std::string(1024, 'q'));
    EXPECT_EQ(Format(nullptr), "");
    // Only the start of the tag is given; there is no closing bracket.
    EXPECT_EQ(GetTypeAndName("table", "users"), "<table \"users\"");
}

TEST(StringPlural, RussianRule)
{
    struct Case
    {
        int n;
        const char* form;
    };
    // The last two digits decide before the last one: 11, 14 and 111 take "many", while 21 and 101
    // take "one". The negative numbers here take "many" whatever their last digit.
    const Case cases[] = {{1, "one"},  {2, "few"}, {5, "many"},  {11, "many"}, {21, "one"},  {22, "few"}, {111, "many"},
                          {0, "many"}, {4, "few"}, {14, "many"}, {101, "one"}, {-1, "many"}, {-2, "many"}};
    // The form for many comes first in the arguments, before those for one and few.
    for (const Case& c : cases)
        EXPECT_STREQ(GetNumEnding(c.n, "many", "one", "few"), c.form) << c.n;
}

TEST(StringPaths, WorkingNamesOfAProgram)
{
    TempDir dir;
    const std::string program = dir.File("admin");
    std::string folder, exe, ini, log, iniPath;
    // The folder holds no ini file named after the program yet, so the default ini name is
    // returned.
    detail::ModuleWorkingPathsOf(program, &folder, &exe, &ini, &log, &iniPath);
    EXPECT_EQ(folder, dir.Path() + "/");
    EXPECT_EQ(exe, "admin.exe");
    EXPECT_EQ(ini, "Tarvel.ini");
    EXPECT_EQ(log, "admin.log");
    EXPECT_EQ(iniPath, dir.Path() + "/Tarvel.ini");

    // Once this file exists beside the program, its name is chosen over the default.
    dir.Write("admin.ini", "[General]\n");
    // The names are built from the stem, so ".bin" gives way to ".exe". Outputs passed as null are
    // skipped.
    detail::ModuleWorkingPathsOf(dir.File("admin.bin"), nullptr, &exe, &ini, nullptr, &iniPath);
    EXPECT_EQ(exe, "admin.exe");
    EXPECT_EQ(ini, "admin.ini");
    EXPECT_EQ(iniPath, dir.Path() + "/admin.ini");
}

TEST(StringPaths, WorkingNamesOfThisProgram)
{
    // The link is resolved to the real path of the running test, which the expected names are
    // derived from.
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    std::string folder, exe, log;
    GetModuleWorkingPaths(&folder, &exe, nullptr, &log, nullptr);
    EXPECT_EQ(folder, self.parent_path().string() + "/");
    EXPECT_EQ(exe, self.stem().string() + ".exe");
    EXPECT_EQ(log, self.stem().string() + ".log");
}

// The one hexadecimal decoder: the key texts of the server and the module's
// texts go through it, whatever case the digits are in; an odd length or a
// character that is no digit gives nothing rather than some bytes.
TEST(StringHex, BothWaysAndRefusals)
{
    const unsigned char bytes[] = {0x00, 0x0A, 0xAB, 0xFF};
    EXPECT_EQ(Library::Utils::BytesToHex(bytes, sizeof(bytes)), "000AABFF");
    EXPECT_EQ(Library::Utils::BytesToHex(bytes, 0), "");
    // The length is given because the expected bytes begin with a NUL.
    EXPECT_EQ(Library::Utils::HexToBytes("000AABFF"), std::string("\x00\x0A\xAB\xFF", 4));
    EXPECT_EQ(Library::Utils::HexToBytes("000aabff"), std::string("\x00\x0A\xAB\xFF", 4));
    // An empty text also gives an empty result, so a caller cannot tell it from a refusal by the
    // result alone.
    EXPECT_EQ(Library::Utils::HexToBytes(""), "");
    // The bad character is tried in either half of a pair, and the odd lengths hold only valid
    // digits.
    for (const char* refused : {"ABC", "0", "0G", "G0", "0 ", "zz", "0A0"})
        EXPECT_EQ(Library::Utils::HexToBytes(refused), "") << refused;
}
