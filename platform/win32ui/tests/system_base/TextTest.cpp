// Case and comparison on code page 1251 (the one collation of the README),
// the small string calls and the user32 formatter.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "windows.h"

namespace
{

// Texts in the order of the collation, each sorting strictly before the
// next under lstrcmpA: symbols (in byte order), digits, Latin letters,
// Cyrillic letters in alphabet order with yo right after ie, the other
// Cyrillic alphabets' letters right after theirs, lower case before upper
// case of the same letter.
const std::vector<std::string> kCollationOrder = {
    "",
    "\x01",
    " ",
    "!",
    "-",
    "-a",
    "[",
    "\xAB", // «
    "\xB9", // №
    "0",
    "1",
    "10",
    "9",
    "a",
    "A",
    "a-b", // a hyphen counts (string sort)
    "ab",
    "Ab",
    "abc",
    "b",
    "z",
    "Z",
    "\xE0",             // а
    "\xC0",             // А
    "\xE1",             // б
    "\xE3",             // г
    "\xB4",             // ґ
    "\xE5",             // е
    "\xC5",             // Е
    "\xE5\xE6\xE0",     // ежа
    "\xB8",             // ё
    "\xA8",             // Ё
    "\xB8\xE6",         // ёж
    "\xA8\xE6",         // Ёж
    "\xB8\xEB\xEA\xE0", // ёлка
    "\xBA",             // є
    "\xE6",             // ж
    "\xE6\xF3\xEA",     // жук
    "\xE8",             // и
    "\xB3",             // і
    "\xBF",             // ї
    "\xE9",             // й
    "\xF3",             // у
    "\xA2",             // ў
    "\xFF",             // я
    "\xDF",             // Я
};

TEST(TextTest, TheCollationOrdersTheTable)
{
    // Every pair is compared in both directions and each text with itself, so the table proves a
    // strict total order: a new entry has to sort after all entries above it and before all below.
    for (std::size_t i = 0; i < kCollationOrder.size(); ++i)
        for (std::size_t j = 0; j < kCollationOrder.size(); ++j)
        {
            const int order = lstrcmpA(kCollationOrder[i].c_str(), kCollationOrder[j].c_str());
            const int expected = i < j ? -1 : i > j ? 1 : 0;
            EXPECT_EQ(order, expected) << i << " '" << kCollationOrder[i] << "' against " << j << " '"
                                       << kCollationOrder[j] << "'";
            // CompareStringA answers 1, 2 or 3 where lstrcmpA answers -1, 0 or 1, so adding 2
            // turns one into the other. The result 0 stays free for failure.
            EXPECT_EQ(
                CompareStringA(LOCALE_USER_DEFAULT, 0, kCollationOrder[i].c_str(), -1, kCollationOrder[j].c_str(), -1),
                expected + 2)
                << i << " against " << j;
        }
}

// The order is the exact result of lstrcmpiA, -1, 0 or 1, and not merely its sign. Either text may
// be null.
struct CaseFree
{
    const char* a;
    const char* b;
    int order;
};

TEST(TextTest, WithoutCaseOnlyTheLettersCount)
{
    const CaseFree cases[] = {
        {"a", "A", 0},
        {"Apple", "aPPLE", 0},
        {"\xB8\xE6", "\xA8\xC6", 0},                                 // ёж, ЁЖ
        {"\xE5\xE6\xE0", "\xB8\xE6", -1},                            // ежа before ёж
        {"\xCF\xF0\xE8\xE2\xE5\xF2", "\xEF\xD0\xc8\xc2\xc5\xd2", 0}, // Привет, пРИВЕТ
        {"zebra", "\xE0\xE8\xF1\xF2", -1},                           // Latin before Cyrillic
        {"10", "9", -1},
        {"abc", "ABCD", -1},
        {"\x90", "\x80", 0}, // ђ, Ђ
        {"x", nullptr, 1},
        {nullptr, nullptr, 0},
    };
    for (const CaseFree& c : cases)
    {
        EXPECT_EQ(lstrcmpiA(c.a, c.b), c.order) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
        // Null texts are left out here because the two calls differ on them: lstrcmpiA sorts null
        // before any text and equal to null, while CompareStringA fails with 0.
        if (c.a && c.b)
        {
            EXPECT_EQ(CompareStringA(1049, NORM_IGNORECASE, c.a, -1, c.b, -1), c.order + 2) << c.a << " / " << c.b;
        }
    }
}

TEST(TextTest, CaseBreaksOnlyTies)
{
    // The comparison has two levels. Letters are compared over the whole text first, and case is
    // looked at only when they are all equal, lower before upper. So "ab" sorts before "AC"
    // because b precedes c, though a plain byte comparison would put 'A' first.
    EXPECT_LT(lstrcmpA("a", "A"), 0);
    EXPECT_GT(lstrcmpA("Ab", "ab"), 0);
    EXPECT_LT(lstrcmpA("aB", "Ab"), 0); // the first difference of case decides
    EXPECT_LT(lstrcmpA("ab", "AC"), 0); // letters before case
    EXPECT_LT(lstrcmpA("\xE0", "\xC0"), 0);
    // Null is not the same as an empty text: it sorts before it.
    EXPECT_LT(lstrcmpA(nullptr, ""), 0);
}

TEST(TextTest, CompareStringFlagsAndLengths)
{
    // Ignoring symbols drops them from both sides before comparing, so "co-op" becomes "coop";
    // below, "A.B" and "ab!" both come down to the letters a and b.
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORESYMBOLS, "co-op", -1, "coop", -1), CSTR_EQUAL);
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORESYMBOLS | NORM_IGNORECASE, "A.B", -1, "ab!", -1),
              CSTR_EQUAL);
    // With symbols counted, the third characters decide: '-' against 'o', and a symbol sorts
    // before a letter.
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, SORT_STRINGSORT, "co-op", -1, "coop", -1), CSTR_LESS_THAN);
    // Lengths count characters and -1 means up to the terminator. With 2 and 2 only "ab" is seen
    // on both sides; in the next call "ab" is a prefix of "abd" and therefore less.
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, "abc", 2, "abd", 2), CSTR_EQUAL);
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, "ab", 2, "abd", -1), CSTR_LESS_THAN);
    // A flag the call does not accept gives 0, which is none of the three comparison results.
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0x40000000, "a", -1, "b", -1), 0);
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, 0, nullptr, -1, "b", -1), 0);
}

TEST(TextTest, CaseOnCodePage1251)
{
    // An array and not a pointer to a literal, since the calls change the text in place and return
    // the same pointer.
    char text[] = "\xEF\xF0\xE8\xE2\xE5\xF2 \xB8\xE6 \x90\x9A \xA2 abc 123 \xB9"; // привет ёж ђљ ў abc 123 №
    EXPECT_EQ(CharUpperA(text), text);
    // The distance between the cases is not constant in this code page: 0xEF to 0xCF is 0x20, 0xB8
    // to 0xA8 is 0x10 and 0xA2 to 0xA1 is 1. Digits, the space and 0xB9 have no case and stay.
    EXPECT_STREQ(text, "\xCF\xD0\xC8\xC2\xC5\xD2 \xA8\xC6 \x80\x8A \xA1 ABC 123 \xB9");
    EXPECT_EQ(CharLowerA(text), text);
    EXPECT_STREQ(text, "\xEF\xF0\xE8\xE2\xE5\xF2 \xB8\xE6 \x90\x9A \xA2 abc 123 \xB9");

    // One character in the pointer's low word.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(CharUpperA(reinterpret_cast<LPSTR>(std::uintptr_t{0xE0}))), 0xC0u);
    // The returned pointer is again a character value and must not be dereferenced.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(CharLowerA(reinterpret_cast<LPSTR>(std::uintptr_t{0xA8}))), 0xB8u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(CharUpperA(reinterpret_cast<LPSTR>(std::uintptr_t{'q'}))),
              static_cast<std::uintptr_t>('Q'));

    char buffer[] = "\xE0\xE1\xE2";
    // The count limits the change, so the third letter stays lower case. The result is the number
    // of characters processed.
    EXPECT_EQ(CharUpperBuffA(buffer, 2), 2u);
    EXPECT_STREQ(buffer, "\xC0\xC1\xE2");
    EXPECT_EQ(CharLowerBuffA(buffer, 3), 3u);
    EXPECT_STREQ(buffer, "\xE0\xE1\xE2");

    struct Kind
    {
        char c;
        bool alpha, alnum, upper, lower;
    };
    const Kind kinds[] = {
        {'a', true, true, false, true},       {'Z', true, true, true, false},    {'5', false, true, false, false},
        {' ', false, false, false, false},    {'\xFF', true, true, false, true}, {'\xC0', true, true, true, false},
        {'\xA8', true, true, true, false},    {'\xB8', true, true, false, true}, {'\xB9', false, false, false, false},
        {'\xAB', false, false, false, false},
    };
    // The answers are BOOLs, where any nonzero value means true, so they are compared with FALSE
    // and not with TRUE. The cast in the messages prints a byte such as 0xFF as 255 instead of a
    // negative number.
    for (const Kind& k : kinds)
    {
        EXPECT_EQ(IsCharAlphaA(k.c) != FALSE, k.alpha) << int(static_cast<unsigned char>(k.c));
        EXPECT_EQ(IsCharAlphaNumericA(k.c) != FALSE, k.alnum) << int(static_cast<unsigned char>(k.c));
        EXPECT_EQ(IsCharUpperA(k.c) != FALSE, k.upper) << int(static_cast<unsigned char>(k.c));
        EXPECT_EQ(IsCharLowerA(k.c) != FALSE, k.lower) << int(static_cast<unsigned char>(k.c));
    }
}

TEST(TextTest, TheSmallStringCalls)
{
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrlenA("\xC0\xC1"), 2);
    char buffer[16] = "start";
    EXPECT_EQ(lstrcatA(buffer, "+end"), buffer);
    EXPECT_STREQ(buffer, "start+end");
    EXPECT_EQ(lstrcpyA(buffer, "copy"), buffer);
    EXPECT_STREQ(buffer, "copy");
    // The count includes the terminator: 5 gives four characters and the zero.
    EXPECT_EQ(lstrcpynA(buffer, "truncated", 5), buffer);
    EXPECT_STREQ(buffer, "trun");
    // With a count of 0 nothing is written, not even a terminator, so the earlier text remains.
    EXPECT_EQ(lstrcpynA(buffer, "x", 0), buffer);
    EXPECT_STREQ(buffer, "trun");
    EXPECT_EQ(lstrcpyA(nullptr, "x"), nullptr);
    EXPECT_EQ(lstrcpyA(buffer, nullptr), nullptr);
}

// The formatter takes variable arguments, which a table cannot hold, so each row wraps its whole
// call in a function that is given only the buffer.
struct Formatted
{
    const char* expected;
    std::function<int(char*)> call;
};

TEST(TextTest, TheUser32Formatter)
{
    const WCHAR wide[] = u"Ёж";
    // Some rows fix less obvious rules. A zero under %#x gets no prefix; %hd and %hu keep the low
    // 16 bits, so 32768 prints as -32768 and 0x1FFFF as 65535. %f is no conversion here: it is
    // copied as text and takes no argument, which leaves the 3 for %d. Wide text comes out as code
    // page 1251 bytes.
    const Formatted cases[] = {
        {"42", [](char* b) { return wsprintfA(b, "%d", 42); }},
        {"-7|   42|42   |00042", [](char* b) { return wsprintfA(b, "%i|%5d|%-5d|%05d", -7, 42, 42, 42); }},
        {"4294967295", [](char* b) { return wsprintfA(b, "%u", 0xFFFFFFFFu); }},
        {"ff FF 0xff 0XFF 0", [](char* b) { return wsprintfA(b, "%x %X %#x %#X %#x", 255, 255, 255, 255, 0); }},
        {"00ab", [](char* b) { return wsprintfA(b, "%04x", 0xab); }},
        {"-5 3000000000", [](char* b) { return wsprintfA(b, "%ld %lu", static_cast<LONG>(-5), 3000000000u); }},
        {"-1234567890123 18446744073709551615 1cbe991a14",
         [](char* b) { return wsprintfA(b, "%I64d %I64u %I64x", -1234567890123LL, ~0ULL, 0x1cbe991a14ULL); }},
        {"\xDF|  x|y  ", [](char* b) { return wsprintfA(b, "%c|%3c|%-3c", '\xDF', 'x', 'y'); }},
        {"\xCA\xEE\xE4|\xCA\xEE|   ab|ab   ",
         [](char* b) { return wsprintfA(b, "%s|%.2s|%5s|%-5s", "\xCA\xEE\xE4", "\xCA\xEE\xE4", "ab", "ab"); }},
        {"(null)", [](char* b) { return wsprintfA(b, "%s", static_cast<const char*>(nullptr)); }},
        {"\xA8\xE6|\xA8\xE6", [&](char* b) { return wsprintfA(b, "%S|%ls", wide, wide); }},
        {"-32768 65535", [](char* b) { return wsprintfA(b, "%hd %hu", 32768, 0x1FFFF); }},
        {"100% done", [](char* b) { return wsprintfA(b, "%d%% done", 100); }},
        {"%f then 3", [](char* b) { return wsprintfA(b, "%f then %d", 3); }},
        {"007", [](char* b) { return wsprintfA(b, "%.3d", 7); }},
        {"0000000000001234", [](char* b) { return wsprintfA(b, "%p", reinterpret_cast<void*>(0x1234)); }},
    };
    for (const Formatted& c : cases)
    {
        char buffer[1100];
        const int n = c.call(buffer);
        EXPECT_STREQ(buffer, c.expected);
        // The count returned leaves out the terminator.
        EXPECT_EQ(n, static_cast<int>(std::string(c.expected).size())) << c.expected;
    }
}

TEST(TextTest, TheFormatterStopsAt1024Bytes)
{
    const std::string longText(2000, 'w');
    // The filler shows where writing stopped, and the buffer is larger than the limit so that an
    // overrun would land in it and be seen.
    std::vector<char> buffer(4096, '#');
    // The limit of 1024 includes the terminator. The text is therefore '<' and 1022 of the 2000
    // letters, 1023 in all, and the closing '>' is lost; index 1024 is the first byte that must
    // stay untouched.
    EXPECT_EQ(wsprintfA(buffer.data(), "<%s>", longText.c_str()), 1023);
    std::string expected(1, '<');
    expected.append(longText, 0, 1022);
    EXPECT_EQ(std::string(buffer.data()), expected);
    EXPECT_EQ(buffer[1024], '#');

    // Widths and precisions beyond the limit (or beyond an int) give the
    // limit's text, and nothing past it.
    std::fill(buffer.begin(), buffer.end(), '#');
    // The number is right-aligned, so its digit would come after all the padding and is cut off.
    // In the left-aligned call below the 7 survives and the '|' is lost.
    EXPECT_EQ(wsprintfA(buffer.data(), "%99999999999999999999d", 7), 1023);
    EXPECT_EQ(std::string(buffer.data()), std::string(1023, ' '));
    EXPECT_EQ(wsprintfA(buffer.data(), "%-2000000000d|", 7), 1023);
    EXPECT_EQ(std::string(buffer.data()), "7" + std::string(1022, ' '));
    EXPECT_EQ(wsprintfA(buffer.data(), "%.2000000000d", 7), 1023);
    EXPECT_EQ(std::string(buffer.data()), std::string(1023, '0'));
    EXPECT_EQ(buffer[1024], '#');
}

} // namespace
