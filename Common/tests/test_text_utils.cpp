// Text utilities and the process/text/error-code utilities of the base layer.

#include "TestSupport.h"

#include "kerbo/FileTime.h"
#include "kerbo/ProcessUtils.h"
#include "kerbo/TextUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <pthread.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace ravek_test;
using namespace kerbo;
using ravek::LogFamily;

namespace
{
using Tokens = std::vector<std::string>;
}

// Every character of the delimiter string separates. Pieces of zero length are dropped, but a
// piece made only of blanks is trimmed and kept as an empty token, so "a,  ,b" gives three tokens
// and "a,,b" would give two. Tabs are not trimmed.
TEST(RavekText, SplitTokens)
{
    const struct
    {
        const char* text;
        const char* delimiters;
        Tokens tokens;
    } cases[] = {
        {" a ,, b ,", ",", {"a", "b"}},   {"a,  ,b", ",", {"a", "", "b"}}, {",,,", ",", {}}, {"", ",", {}},
        {"x;y z", "; ", {"x", "y", "z"}}, {"\ta\t", ",", {"\ta\t"}},
    };
    for (const auto& c : cases)
    {
        // Three old entries outnumber the tokens of several rows, so a container that was
        // overwritten but not cleared would show leftovers.
        Tokens vec = {"old1", "old2", "old3"};
        Split(c.text, c.delimiters, vec);
        EXPECT_EQ(vec, c.tokens) << c.text;

        std::list<std::string> list = {"old"};
        Split(c.text, c.delimiters, list);
        EXPECT_EQ(Tokens(list.begin(), list.end()), c.tokens) << c.text;

        // Passing the list by pointer appends, while passing it by reference replaces the content.
        std::list<std::string> appended = {"keep"};
        Split(c.text, c.delimiters, &appended);
        Tokens expected = {"keep"};
        expected.insert(expected.end(), c.tokens.begin(), c.tokens.end());
        EXPECT_EQ(Tokens(appended.begin(), appended.end()), expected) << c.text;
    }
    std::set<std::string> set;
    Split("b,a,b", ",", set);
    EXPECT_EQ(set, (std::set<std::string>{"a", "b"}));
}

TEST(RavekText, GetAndHasToken)
{
    EXPECT_EQ(GetToken("x;y;z", ";", 0), "x");
    EXPECT_EQ(GetToken("x;y;z", ";", 2), "z");
    // An index past the last token yields an empty string, not an error.
    EXPECT_EQ(GetToken("x;y;z", ";", 3), "");
    // Empty pieces take no index, so "x" is token 0 despite the two leading delimiters.
    EXPECT_EQ(GetToken(";; x ;", ";", 0), "x");

    // Only whole tokens match: "ab,b" holds "b" as its second token, while in "ab,bc" it is merely
    // part of both.
    const struct
    {
        const char* list;
        const char* token;
        bool found;
    } cases[] = {{"ab,b", "b", true},  {"ab,bc", "b", false}, {"b", "b", true},
                 {"a,b,c", "a", true}, {"a,b,c", "c", true},  {"", "b", false}};
    for (const auto& c : cases)
        EXPECT_EQ(HasToken(c.list, c.token, ','), c.found) << c.list << " / " << c.token;
}

TEST(RavekText, FindNoCase)
{
    const char hay[] = "Hello World";
    EXPECT_EQ(FindNoCase(hay, "WORLD"), hay + 6);
    EXPECT_EQ(FindNoCase(hay, "lo w"), hay + 3);
    EXPECT_EQ(FindNoCase(hay, ""), hay);
    EXPECT_EQ(FindNoCase("", "x"), nullptr);
    // An empty text gives null even for an empty pattern, whereas a non-empty text matches an
    // empty pattern at its start.
    EXPECT_EQ(FindNoCase("", ""), nullptr);
    EXPECT_EQ(FindNoCase("ab", "abc"), nullptr);
    EXPECT_EQ(FindNoCase(hay, "xyz"), nullptr);
    // A writable text gives a writable pointer into the same buffer, so the store below changes
    // the 'T' at index 7.
    char writable[] = "Backup.TXT";
    char* found = FindNoCase(writable, "txt");
    ASSERT_NE(found, nullptr);
    *found = 't';
    EXPECT_STREQ(writable, "Backup.tXT");
}

// The copied count includes the terminator: "abc" with a limit of 4 reports 4, and with a limit of
// 3 it is cut to "ab" and reports 3. A null source still writes an empty string but reports 0,
// where an empty source reports 1.
TEST(RavekText, BoundedCopy)
{
    const struct
    {
        const char* source;
        std::size_t maxLen;
        const char* result;
        std::size_t copied;
    } cases[] = {{"abc", 4, "abc", 4}, {"abc", 3, "ab", 3}, {"abc", 10, "abc", 4}, {nullptr, 5, "", 0}, {"", 1, "", 1}};
    for (const auto& c : cases)
    {
        char buffer[16];
        // The largest limit is 10, so buffer[maxLen] always lies inside the 16 bytes and still
        // holds the fill unless the copy ran over.
        std::memset(buffer, 'Z', sizeof buffer);
        std::size_t copied = 99;
        strncpy2(buffer, c.source, c.maxLen, copied);
        EXPECT_STREQ(buffer, c.result) << c.maxLen;
        EXPECT_EQ(copied, c.copied) << c.maxLen;
        EXPECT_EQ(buffer[c.maxLen], 'Z') << "nothing past maxLen";
    }
    ResetLogState();
    NoBreakScope noBreak;
    ThreadLogScope errorsLog(LogFamily::Errors);
    char untouched[2] = {'Q', 'Q'};
    std::size_t copied = 5;
    // With a limit of 0 there is no room even for a terminator, so the buffer stays as it was, the
    // count is set to 0 and the failed condition goes to the errors log.
    strncpy2(untouched, "x", 0, copied);
    EXPECT_EQ(copied, 0u);
    EXPECT_EQ(untouched[0], 'Q');
    EXPECT_NE(errorsLog.text().find("\"maxLen > 0\" in function strncpy2"), std::string::npos);
}

// Backslash and colon end a directory part; a forward slash does not, so "dir/file" comes back
// whole. A trailing backslash leaves an empty name.
TEST(RavekText, ShortName)
{
    EXPECT_STREQ(GetShortName("D:\\dir\\file"), "file");
    EXPECT_STREQ(GetShortName("dir/file"), "dir/file");
    EXPECT_STREQ(GetShortName("../src/a"), "../src/a");
    EXPECT_STREQ(GetShortName("C:file"), "file");
    EXPECT_STREQ(GetShortName("dir\\"), "");
}

// Each byte needs two digits and the text one terminator, so two bytes need a size of 5. Sizes 4
// and 3 hold one whole byte, and size 2 holds none; half a byte is never written.
TEST(RavekText, BinToHex)
{
    const unsigned char bytes[] = {0x0A, 0xFF};
    const struct
    {
        std::size_t size;
        const char* text;
    } cases[] = {{5, "0AFF"}, {6, "0AFF"}, {4, "0A"}, {3, "0A"}, {2, ""}};
    for (const auto& c : cases)
    {
        char out[8] = {};
        BinToHex(bytes, sizeof bytes, out, c.size);
        EXPECT_STREQ(out, c.text) << c.size;
    }
    char out[4] = {'x', 0, 0, 0};
    BinToHex(bytes, 0, out, sizeof out);
    // Empty input writes nothing at all, not even a terminator.
    EXPECT_EQ(out[0], 'x');
    EXPECT_EQ(HexDigit(9), '9');
    EXPECT_EQ(HexDigit(10), 'A');
    EXPECT_EQ(HexDigit(15), 'F');
}

// The 0xEE fill shows which bytes were left alone. Digits are taken in pairs by position: "zz"
// stores nothing but still uses up the first byte, the blank in " a0b" pairs with 'a' to give
// 0x0A, and a lone last digit gets a byte of its own. The destination must have at least srcSize /
// 2 + 4 bytes, which the row with 12 digits and 10 bytes meets exactly.
TEST(RavekText, HexToBin)
{
    const struct
    {
        const char* source;
        std::size_t destinationSize;
        std::vector<unsigned char> expected;
    } cases[] = {
        {"0a1", 8, {0x0A, 0x01, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {"0AFF10", 8, {0x0A, 0xFF, 0x10, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {"zz41", 8, {0xEE, 0x41, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {"010203040506", 10, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xEE, 0xEE, 0xEE, 0xEE}},
        {" a0b", 8, {0x0A, 0x0B, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
    };
    ResetLogState();
    NoBreakScope noBreak;
    for (const auto& c : cases)
    {
        std::vector<unsigned char> out(c.destinationSize, 0xEE);
        HexToBin(c.source, std::strlen(c.source), out.data(), out.size());
        EXPECT_EQ(out, c.expected) << c.source;
    }

    ThreadLogScope errorsLog(LogFamily::Errors);
    ::testing::internal::CaptureStderr();
    std::vector<unsigned char> small(3, 0xEE);
    // Four digits need 4 / 2 + 4 = 6 bytes, so a size of 3 fails both size checks and the
    // destination is left untouched.
    HexToBin("0a1b", 4, small.data(), small.size());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(small, std::vector<unsigned char>(3, 0xEE));
    EXPECT_NE(err.find("dstSize (which is \"3\") < (srcSize / 2) + sizeof(int32_t) (which is \"6\") in function "
                       "HexToBin"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("dstSize (which is \"3\") < sizeof(int32_t) (which is \"4\")"), std::string::npos) << err;
    EXPECT_NE(errorsLog.text().find("Expecting that value GREATER THAN or EQUAL"), std::string::npos);
}

// The hash starts at 5381 and for each character multiplies by 33 and adds it: "a" gives 177573 +
// 97 = 177670. The byte 0xE9 is added as 233 - 256 = -23, so changing the signedness of the
// character changes the hash.
TEST(RavekText, HashString)
{
    EXPECT_EQ(HashString(""), 5381u);
    EXPECT_EQ(HashString("a"), 5381u * 33 + 97);
    EXPECT_EQ(HashString("ab"), (5381u * 33 + 97) * 33 + 98);
    // Bytes above 127 count as negative.
    EXPECT_EQ(HashString("\xE9"), 5381u * 33 - 23);
}

// Reserved characters become entities. A reserved device name gets a '!' in front, whatever its
// case, but only when it is the whole name, so "con.txt" passes unchanged.
TEST(RavekText, SafeFileNames)
{
    const struct
    {
        const char* name;
        const char* safe;
    } cases[] = {
        {"a<b>:c", "a&lt;b&gt;&#58;c"},
        {"lpt1", "!lpt1"},
        {"CON", "!CON"},
        {"Clock$", "!Clock$"},
        {"com9", "!com9"},
        {"com0", "com0"},
        {"con.txt", "con.txt"},
        {"\"&*/:<>?\\|", "&quot;&amp;&#42;&#47;&#58;&lt;&gt;&#63;&#92;&#124;"},
        {"plain name.txt", "plain name.txt"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(MakeSafeFileName(std::string(c.name)), c.safe) << c.name;
        std::string inPlace = c.name;
        MakeSafeFileName(&inPlace);
        EXPECT_EQ(inPlace, c.safe) << c.name;
    }
}

TEST(RavekText, DiagnosticPrinting)
{
    // Angle brackets are escaped like control characters, as a backslash and two hex digits, while
    // a byte above 127 passes through as it is.
    const struct
    {
        unsigned char byte;
        const char* text;
    } escapes[] = {{'\\', "\\\\"}, {'\n', "\\0A"}, {'a', "a"}, {'<', "\\3C"},
                   {'>', "\\3E"},  {0xE9, "\xE9"}, {0, "\\00"}};
    for (const auto& e : escapes)
        EXPECT_EQ(EscapeChar(e.byte), e.text) << int(e.byte);

    std::ostringstream bytes;
    DebugPrint(bytes, std::string("a\n"));
    // The leading 2 is the length before escaping; the escaped text has four characters.
    EXPECT_EQ(bytes.str(), "2 a\\0A");
    std::ostringstream empty;
    DebugPrint(empty, std::string());
    EXPECT_EQ(empty.str(), "");
    std::ostringstream list;
    DebugPrint(list, std::list<std::string>{"a", "b"});
    EXPECT_EQ(list.str(), "2<a><b>");
    std::ostringstream map;
    DebugPrint(map, std::map<std::string, std::string>{{"k", "v"}, {"a", "b"}});
    // Entries come out in the map's key order, not in the order they were listed.
    EXPECT_EQ(map.str(), "2 first<a>second<b>first<k>second<v>");

    std::ostringstream unset;
    DebugPrint(unset, FileTime());
    EXPECT_EQ(unset.str(), "0/0");
    // Ticks are 100 ns, ten million to a second. The first term is midnight of 31 January 2024,
    // and 32703 seconds more make 9:05:03, printed as 90503 without a leading zero. The
    // parentheses hold the low and then the high 32 bits.
    const std::uint64_t ticks = 133'511'328'000'000'000ULL + 32'703ULL * 10'000'000;
    std::ostringstream time;
    DebugPrint(time, FileTime(ticks));
    EXPECT_EQ(time.str(), "20240131 90503 (" + std::to_string(static_cast<std::uint32_t>(ticks)) + "/" +
                              std::to_string(static_cast<std::uint32_t>(ticks >> 32)) + ")");
}

TEST(RavekProcess, TrimInPlace)
{
    // Blanks, tabs, carriage returns and newlines are trimmed; vertical tabs and form feeds are
    // kept.
    const struct
    {
        void (*trim)(char*);
        const char* text;
        const char* result;
    } cases[] = {
        {&trimInPlace, " \t a b \r\n", "a b"}, {&trimInPlace, "   ", ""},      {&trimInPlace, "", ""},
        {&rtrimInPlace, "a\v", "a\v"},         {&rtrimInPlace, " a \n", " a"}, {&ltrimInPlace, "\r\n a ", "a "},
        {&ltrimInPlace, "\fa", "\fa"},
    };
    for (const auto& c : cases)
    {
        char buffer[32];
        // Trimming writes into its argument, so the literal is copied to a writable buffer first.
        std::strcpy(buffer, c.text);
        c.trim(buffer);
        EXPECT_STREQ(buffer, c.result);
    }
    trimInPlace(nullptr);
}

TEST(RavekProcess, IdentityAndErrorCodes)
{
    EXPECT_EQ(currentProcessId(), ::getpid());
    // The parent has already asked for its id above, so an id cached across the fork would be
    // wrong in the child. The child reports through its exit status because a failed expectation
    // there would not reach the parent, and _exit skips the exit handlers inherited from it.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0)
        ::_exit(currentProcessId() == ::getpid() && currentProcessId() != 0 ? 0 : 1);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a forked child names itself";
    EXPECT_EQ(currentThreadId(), static_cast<std::uint64_t>(::pthread_self()));
    errno = 13;
    EXPECT_EQ(lastOsError(), 13);

    EXPECT_FALSE(OsErrorCode(0).hasError());
    const OsErrorCode missing(2);
    EXPECT_TRUE(missing.hasError());
    EXPECT_EQ(missing.value(), 2);
    std::string expected = std::strerror(2);
    // The message is the system's text cut at its last dot, if it has one past the first
    // character; the expected text is built the same way.
    const auto dot = expected.rfind('.');
    if (dot != std::string::npos && dot != 0)
        expected.erase(dot);
    EXPECT_EQ(missing.message(), expected);
    std::ostringstream text;
    text << missing;
    EXPECT_EQ(text.str(), expected + " (code: 2)");
}
