// The free helpers that need no window: input judging, addresses, dates,
// decoding, the key digest, trims and lists, the class types, the file size
// and the client exceptions.
#include "HelpersTestText.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"
#include "velcore/helpers/TarvelException.h"
#include "velcore/helpers/VlkClasses.h"
#include "velcore/records/KeyRecords.h"

#include "afx.h"
#include "widgor.h"
#include "win32ui/Resources.h"
#include "win32ui/SystemSettings.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using win32ui::testing::ModelTest;

// The checks of typed numbers read the decimal separator from the cached settings block, so the
// fixture sets it and then refreshes. A test that changes the separator has to refresh again
// itself.
class Helpers : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // '.' is the decimal separator of these cases.
        win32ui::SetRegionalSetting("sDecimal", ".");
        RefreshLocaleSettings();
    }
    void TearDown() override
    {
        RefreshLocaleSettings();
        ModelTest::TearDown();
    }
};

// ------------------------------------------------------------ is_valid_input

struct JudgeCase
{
    const char* text;
    // The most digits allowed behind the separator; 0 forbids the separator itself.
    int decimals;
    // For a number this counts integer and decimal digits together, without the separator; for
    // other texts it is the plain length.
    int maxLength;
    // With 0 only the length is judged, so "a.b-c" passes although its decimals are 0.
    int numeric;
    const char* message; // UTF-8; null: accepted
};

TEST_F(Helpers, IsValidInputJudgesNumbersAndLengths)
{
    // With 2 decimals and a length of 7, the integer part has 7 - 2 = 5 places. "12345.67"
    // therefore passes with its eight characters, while "123456" fails with six. A minus is taken
    // in front only, and an empty text is accepted.
    const JudgeCase cases[] = {
        {"123456", 2, 7, 1, "Превышен размер поля ввода"},
        {"12345.67", 2, 7, 1, nullptr},
        {"-12", 2, 7, 1, nullptr},
        {"1.234", 2, 7, 1, "Превышено допустимое число знаков после разделителя дробной части"},
        {"1.5", 0, 7, 1, "Число не может содержать знак разделителя дробной части"},
        {"1.2.3", 5, 10, 1, "Недопустимый символ"},
        {"1-2", 2, 7, 1, "Недопустимый символ"},
        {"12a", 2, 7, 1, "Недопустимый символ"},
        // The integer part keeps its room for the decimals not typed.
        {"12345.6", 2, 7, 1, nullptr},
        {"123456.7", 2, 7, 1, "Превышен размер поля ввода"},
        {"", 2, 7, 1, nullptr},
        {"a.b-c", 0, 5, 0, nullptr},
        {"abcdef", 0, 5, 0, "Превышен размер поля ввода"},
    };
    for (const JudgeCase& c : cases)
    {
        // The preset text shows whether the buffer was written: an accepted input has to leave it
        // as it was.
        char error[128] = "untouched";
        const int result = is_valid_input(c.text, c.decimals, c.maxLength, c.numeric, 0, error);
        if (c.message == nullptr)
        {
            EXPECT_EQ(result, 1) << c.text << ": " << error;
            EXPECT_STREQ(error, "untouched") << c.text;
        }
        else
        {
            EXPECT_EQ(result, 0) << c.text;
            // The function answers in code page 1251 while the table is in UTF-8, so the expected
            // text is converted first.
            EXPECT_EQ(std::string(error), To1251(c.message)) << c.text;
        }
    }
}

TEST_F(Helpers, IsValidInputRefusesNegativeDecimalsSilentlyAndTakesTheLocaleSeparator)
{
    char error[128] = "untouched";
    // This refusal writes no message, so a caller that shows the buffer after a 0 has to fill it
    // beforehand.
    EXPECT_EQ(is_valid_input("1", -1, 5, 1, 0, error), 0);
    EXPECT_STREQ(error, "untouched");
    EXPECT_EQ(is_valid_input("1", 0, 5, 1, 0, nullptr), 1);

    // The comma counts as separator only after the refresh. "1,25" then has two decimals and
    // passes, while "1,255" has three and fails.
    win32ui::SetRegionalSetting("sDecimal", ",");
    RefreshLocaleSettings();
    EXPECT_EQ(is_valid_input("1,25", 2, 7, 1, 0, nullptr), 1);
    EXPECT_EQ(is_valid_input("1,255", 2, 7, 1, 0, error), 0);
}

TEST_F(Helpers, HexInputTakesHexDigitsOfEitherCaseWithinTheLength)
{
    // The third argument limits the number of digits: six pass and seven fail. The error buffer
    // may be null even when the input is refused.
    EXPECT_EQ(IsValidHexInput("09afAF", 0, 6, 0, 0, nullptr), 1);
    EXPECT_EQ(IsValidHexInput("09afAF0", 0, 6, 0, 0, nullptr), 0);
    EXPECT_EQ(IsValidHexInput("0g", 0, 6, 0, 0, nullptr), 0);
    EXPECT_EQ(IsValidHexInput("", 0, 6, 0, 0, nullptr), 1);
}

TEST_F(Helpers, AddressPartsAreOctetsOrAStar)
{
    // The value is judged and not the number of digits, so "0000255" passes as 255. An empty part
    // passes as well, so a caller that needs a complete address has to check for that itself.
    for (const char* good : {"", "*", "7", "007", "255", "0000255"})
        EXPECT_TRUE(IsValidAddressIPPart(good)) << good;
    // A star stands for a whole part only and can't be mixed with digits or repeated.
    for (const char* bad : {"256", "1*", "**", "a", "-1", "99999999999"})
        EXPECT_FALSE(IsValidAddressIPPart(bad)) << bad;
}

// ---------------------------------------------------------------- addresses

TEST_F(Helpers, CorrectAddressIPDropsLeadingZerosOctetByOctet)
{
    // Only the form is corrected and no range is checked: 0300 becomes 300 and stays, though it is
    // no octet. An address of three parts loses its last one, so "10.020.3" gives "10.20". A range
    // whose second side is blank comes back as the first address alone, without the dash.
    const std::pair<std::string, std::string> cases[] = {
        {"010.001.000.255 - 10.0.0.0300", "10.1.0.255 - 10.0.0.300"},
        {"192.168.001.010", "192.168.1.10"},
        {"0.00.000.0000", "0.0.0.0"},
        {"10.020.3", "10.20"},
        {"abc", ""},
        {"  1.2.3.4  -  ", "1.2.3.4"},
        // The first three octets are cut to three characters; the fourth
        // stays whole however long it is.
        {"0010.1.1.1", "1.1.1.1"},
        {"1.2.3." + std::string(300, '0') + "7", "1.2.3.7"},
        {std::string(200, ' ') + "1.2.3.4-5.6.7.8", "1.2.3.4 - 5.6.7.8"},
    };
    for (const auto& [in, out] : cases)
    {
        // The function takes a writable text, so each case is copied out of the constant table
        // first.
        std::string text = in;
        EXPECT_EQ(CorrectAddressIP(text.data()), out) << in;
    }
    EXPECT_EQ(CorrectAddressIP(nullptr), "");
}

TEST_F(Helpers, CorrectPartAddressIPWorksInPlace)
{
    char part[10] = "000";
    EXPECT_EQ(CorrectPartAddressIP(part), part);
    EXPECT_STREQ(part, "0");
    char other[10] = "0042";
    EXPECT_STREQ(CorrectPartAddressIP(other), "42");
    char empty[10] = "";
    // An empty part grows to "0", so the buffer needs room for two characters even when the text
    // in it is empty.
    EXPECT_STREQ(CorrectPartAddressIP(empty), "0");
}

// -------------------------------------------------------------------- dates

SYSTEMTIME TimeOf(const FILETIME& ft)
{
    // EXPECT is used because gtest's ASSERT macros need a function that returns void.
    SYSTEMTIME st{};
    EXPECT_TRUE(FileTimeToSystemTime(&ft, &st));
    return st;
}

TEST_F(Helpers, DatesConvertBetweenIntegersTextsAndRecords)
{
    // The integer form is year * 10000 + month * 100 + day, so 20240131 is 2024, month 1, day 31,
    // and such numbers sort by date.
    EXPECT_EQ(ConvertDateFromIntToString(20240131), "31.01.2024");
    EXPECT_EQ(ConvertDateFromStringToInt("31.01.2024"), 20240131);
    EXPECT_EQ(ConvertDateFromStringToInt("2024"), 0);
    // A text with one dot gives the year alone, with month and day left at zero. A result other
    // than 0 is therefore no proof of a full date.
    EXPECT_EQ(ConvertDateFromStringToInt("01.2024"), 20240000);
    EXPECT_EQ(ConvertDateFromStringToInt(nullptr), 0);

    SYSTEMTIME st{};
    st.wHour = 7;
    ConvertStringToSystemTime("2024", &st);
    EXPECT_EQ(st.wYear, 0);
    ConvertStringToSystemTime("01.2024", &st);
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 0);
    ConvertStringToSystemTime("05.03.2025", &st);
    EXPECT_EQ(st.wYear, 2025);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 5);
    EXPECT_EQ(st.wHour, 7) << "only the date is set";
    EXPECT_EQ(ConvertSystemTimeToString(&st), "05.03.2025");
}

TEST_F(Helpers, DateTextsBecomeFileTimes)
{
    FILETIME ft{};
    ConvertStringToFileTime("05.03.2024", &ft);
    SYSTEMTIME st = TimeOf(ft);
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 5);
    EXPECT_EQ(st.wHour, 0);
    EXPECT_EQ(ConvertDateFromFileTimeToInt(&ft), 20240305);

    // A text that is no date leaves the caller's value alone and reports nothing, so the value has
    // to be set before the call.
    const FILETIME before = ft;
    ConvertStringToFileTime("", &ft);
    ConvertStringToFileTime("nonsense", &ft);
    EXPECT_EQ(ft.dwLowDateTime, before.dwLowDateTime);
    EXPECT_EQ(ft.dwHighDateTime, before.dwHighDateTime);

    FILETIME dotted{};
    FILETIME iso{};
    // The last argument picks the form: true reads the dotted date with a space before the time,
    // false the ISO form with a T. Both texts name the same second, so the two results have to
    // match in both halves.
    ConvertStringDateTimeToFileTime("05.03.2024 13:14:15", &dotted, true);
    ConvertStringDateTimeToFileTime("2024-03-05T13:14:15", &iso, false);
    st = TimeOf(dotted);
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 3);
    EXPECT_EQ(st.wDay, 5);
    EXPECT_EQ(st.wHour, 13);
    EXPECT_EQ(st.wMinute, 14);
    EXPECT_EQ(st.wSecond, 15);
    EXPECT_EQ(dotted.dwLowDateTime, iso.dwLowDateTime);
    EXPECT_EQ(dotted.dwHighDateTime, iso.dwHighDateTime);
    // A text without its separators is outside the form, but harmless.
    FILETIME untouched{1, 2};
    ConvertStringDateTimeToFileTime("garbage", &untouched, true);
    EXPECT_EQ(untouched.dwLowDateTime, 1u);
}

// ----------------------------------------------------------------- decoding

TEST_F(Helpers, Base64DecodesQuadsAndStopsAtPadding)
{
    unsigned char out[16];
    // The result counts the decoded bytes without the zero written behind them. "TWE=" is one
    // group of four with one padding sign, so 3 - 1 = 2 bytes. The zero is what lets the next line
    // read the buffer as a text.
    EXPECT_EQ(Base64ToBinary("TWE=", out, sizeof(out)), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), "Ma");
    EXPECT_EQ(Base64ToBinary("TQ==", out, sizeof(out)), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), "M");
    // Line breaks are skipped and belong to no group: the eight letters give two groups, so six
    // bytes.
    EXPECT_EQ(Base64ToBinary("TWFu\r\nTWFu", out, sizeof(out)), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), "ManMan");
    EXPECT_EQ(Base64ToBinary("", out, sizeof(out)), 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(Base64ToBinary("TWE", out, sizeof(out)), 2) << "a quad cut short counts as padded";
    // -1 stands for an output that can't be used, while an empty input is a success with 0 bytes.
    EXPECT_EQ(Base64ToBinary("TWE=", nullptr, 16), -1);
}

TEST_F(Helpers, Base64NeverWritesPastTheOutputSize)
{
    unsigned char out[12];
    std::memset(out, 0xEE, sizeof(out));
    // Room for three bytes and the zero.
    EXPECT_EQ(Base64ToBinary("TWFuTWFuTWFu", out, 4), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), "Man");
    // The zero takes the last of the four bytes allowed, so everything from index 4 on has to keep
    // its 0xEE.
    for (std::size_t i = 4; i < sizeof(out); ++i)
        EXPECT_EQ(out[i], 0xEE) << i;
    // One byte has room for the zero only, so the answer is 0 bytes. A size of 0 has no room even
    // for that and gives -1.
    EXPECT_EQ(Base64ToBinary("TWFu", out, 1), 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(Base64ToBinary("TWFu", out, 0), -1);
}

TEST_F(Helpers, Hex2BinaryReadsPairsWithinTheSize)
{
    unsigned char out[4];
    std::memset(out, 0xEE, sizeof(out));
    EXPECT_EQ(Hex2Binary("0aFF", out, 4), 2);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(out[2], 0) << "zero-filled";
    EXPECT_EQ(Hex2Binary("ABC", out, 4), 2);
    EXPECT_EQ(out[1], 0x0C) << "a lone last digit";
    // A pair with a character that is no hex digit becomes a zero byte and still counts: "G1"
    // gives 00 and "12" gives 0x12. The result doesn't show that the input was bad, so callers
    // that care have to check the text first.
    EXPECT_EQ(Hex2Binary("G112", out, 4), 2);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0x12);
    // The size limits the output to two of the five bytes. out[2] is still zero from the call
    // before, so a third byte written would show up as 3.
    EXPECT_EQ(Hex2Binary("0102030405", out, 2), 2);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(Hex2Binary("01", nullptr, 2), -1);
}

TEST_F(Helpers, HexToColorReadsRedGreenBlue)
{
    // A COLORREF keeps red in its lowest byte, so the text's order is turned round: "0x204080"
    // becomes the number 0x00804020. The prefix and exactly six digits are needed. Other texts
    // give 0, which is also black, so a failure can't be told from that colour.
    EXPECT_EQ(HexToCOLORREF("0x204080"), RGB(0x20, 0x40, 0x80));
    EXPECT_EQ(HexToCOLORREF("204080"), 0u);
    EXPECT_EQ(HexToCOLORREF("0x2040801"), 0u);
}

// ------------------------------------------------------------------ digests

TEST_F(Helpers, MakeHashSummIsTheMd5OfTheThreeTextsWithTheirZeros)
{
    CInfoCryptoKey key;
    std::string error = "untouched";
    // All three texts are empty here, so only their three closing zeros are hashed. A success
    // leaves the error text as it was.
    EXPECT_EQ(MakeHashSumm(&key, &error), "693E9AF84D3DFCC71E640E005BDC5E2E");
    EXPECT_EQ(error, "untouched");

    key.m_issuer = "CA";
    key.m_subject = "owner";
    key.m_number = "0102";
    const std::string sum = MakeHashSumm(&key, nullptr);
    EXPECT_EQ(sum.size(), 32u);
    EXPECT_EQ(sum.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_NE(sum, "693E9AF84D3DFCC71E640E005BDC5E2E");
    // The texts are kept apart by their zeros.
    CInfoCryptoKey moved = key;
    // One letter moves from the subject to the issuer. Side by side the two texts read "CAowner"
    // in both keys, so only the zero between them makes the digests differ.
    moved.m_issuer = "CAo";
    moved.m_subject = "wner";
    EXPECT_NE(MakeHashSumm(&moved, nullptr), sum);
}

TEST_F(Helpers, AKaKeyHashesItsSubjectAsTheHexOfItsSignedCodes)
{
    CInfoCryptoKey ka;
    ka.m_cryptoType = 5;
    // Each character is written as the hex of a signed code: "123" gives 313233, and 0xC0 is
    // negative as a signed char, so it widens to FFFFFFC0. Reading the codes as unsigned would
    // give C0 and change the digest of such keys.
    ka.m_subject = "123\xC0";
    CInfoCryptoKey plain;
    plain.m_cryptoType = 1;
    plain.m_subject = "313233FFFFFFC0";
    EXPECT_EQ(MakeHashSumm(&ka, nullptr), MakeHashSumm(&plain, nullptr));

    std::string error;
    // A null key gives an empty digest and a filled error text.
    EXPECT_EQ(MakeHashSumm(nullptr, &error), "");
    EXPECT_FALSE(error.empty());
}

// ------------------------------------------------------------ text helpers

TEST_F(Helpers, TrimsCutTheirOwnCharacters)
{
    struct TrimCase
    {
        char* (*trim)(char*);
        const char* in;
        const char* out;
    };
    // Trim and its one-sided forms cut spaces only, so tabs stay. TrimRightEx also cuts dots and
    // line ends, but just at the end: "a.b" keeps its dot. TrimWhole takes spaces, tabs and line
    // ends out of the middle too.
    const TrimCase cases[] = {
        {Trim, "  a b  ", "a b"},
        {TrimLeft, "  a b  ", "a b  "},
        {TrimRight, "  a b  ", "  a b"},
        {Trim, "\ta\t", "\ta\t"},
        {TrimRightEx, "abc. \r\n", "abc"},
        {TrimRightEx, "a.b", "a.b"},
        {TrimWhole, " a\tb\r\nc d ", "abcd"},
        {Trim, "   ", ""},
    };
    for (const TrimCase& c : cases)
    {
        std::string buffer = c.in;
        // The functions work in place and return the start of the same buffer, so a cut on the
        // left moves the text down instead of returning a later pointer.
        EXPECT_EQ(c.trim(buffer.data()), buffer.data());
        EXPECT_STREQ(buffer.c_str(), c.out) << '"' << c.in << '"';
    }
    std::string longText(600, 'x');
    // TrimWhole also shortens: of 600 characters with nothing to trim, 511 remain.
    TrimWhole(longText.data());
    EXPECT_EQ(std::strlen(longText.c_str()), 511u);

    std::string s = "  keep me ";
    // Unlike a pure function, this one changes its argument as well as returning the result.
    EXPECT_EQ(trim(s), "keep me");
    EXPECT_EQ(s, "keep me");
}

TEST_F(Helpers, GetDoubleAsStringCutsTheRoundedValue)
{
    // The value is first rounded at a fine decimal place and its fraction is then dropped.
    // 2.9999999 rounds up to 3, but 12.5 gives 12 and -3.7 gives -3, not the nearest whole number.
    // 1e20 is beyond a 64-bit integer, so the text can't be made by way of one.
    EXPECT_EQ(GetDoubleAsString(2.9999999), "3");
    EXPECT_EQ(GetDoubleAsString(12.5), "12");
    EXPECT_EQ(GetDoubleAsString(-3.7), "-3");
    EXPECT_EQ(GetDoubleAsString(1e20), "100000000000000000000");
}

TEST_F(Helpers, GetNextValueStepsThroughDelimitedValues)
{
    char out[8];
    const char* text = "ab,cde,";
    // The result points behind the delimiter: "ab," is three characters, so the next call starts
    // at text + 3. A delimiter at the very end opens no further empty value.
    const char* next = GetNextValue(text, out, sizeof(out), ',');
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(next, text + 3);
    next = GetNextValue(next, out, sizeof(out), ',');
    EXPECT_STREQ(out, "cde");
    EXPECT_EQ(next, text + 7);
    EXPECT_EQ(GetNextValue(next, out, sizeof(out), ','), nullptr) << "the end";
    const char* last = "last";
    // The last value returns a pointer to the closing zero and not null, so a loop has to use the
    // value before it asks again.
    EXPECT_EQ(GetNextValue(last, out, sizeof(out), ','), last + 4) << "the end of a text without delimiter";
    EXPECT_STREQ(out, "last");
    // Eight characters and the zero don't fit into eight bytes. Null therefore means either the
    // end or a value that is too long, and a loop stops at both.
    EXPECT_EQ(GetNextValue("12345678", out, sizeof(out), ','), nullptr) << "does not fit";
}

TEST_F(Helpers, ParseCodesSortsAcceptedFromRejected)
{
    std::set<std::string> codes;
    std::vector<std::string> rejected;
    // Line breaks and tabs separate values as the given comma does, and spaces around a value are
    // cut. "C 3" is rejected for the space inside it and "TOOLONG" for its 7 characters against 5.
    // Empty values are skipped and the second A1 adds nothing. The answer is true although some
    // values were rejected.
    EXPECT_TRUE(ParseCodes("A1, B2\r\nC 3,,   ,TOOLONG\tA1", 5, ',', &codes, &rejected));
    EXPECT_EQ(codes, (std::set<std::string>{"A1", "B2"}));
    EXPECT_EQ(rejected, (std::vector<std::string>{"C 3", "TOOLONG"}));

    // Spaces alone count as a value but add no code.
    EXPECT_TRUE(ParseCodes("   ", 5, ',', &codes, &rejected));
    // Both containers are emptied at the start of a parse, so nothing of the earlier call remains.
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(rejected.empty());

    EXPECT_FALSE(ParseCodes("TOOLONG", 5, ',', &codes, &rejected));
    EXPECT_FALSE(ParseCodes("", 5, ',', &codes, &rejected));
    EXPECT_FALSE(ParseCodes(nullptr, 5, ',', nullptr, nullptr));
    // A value longer than the work buffer ends the parse.
    const std::string huge = "OK," + std::string(600, 'x') + ",LATE";
    // The code read before the long value is kept and "LATE" is lost, yet the answer is still
    // true, so it doesn't tell that the list was read to its end.
    EXPECT_TRUE(ParseCodes(huge.c_str(), 5, ',', &codes, nullptr));
    EXPECT_EQ(codes, (std::set<std::string>{"OK"}));
}

TEST_F(Helpers, ParseStrnumFindsTheNumberAfterTheHash)
{
    struct Case
    {
        const char* title;
        // The length of the title in front of the number, without the space before the hash:
        // "Orders #3" gives 6. With no number the whole title counts: "Orders 3" gives 8 and "#"
        // gives 1, each with the number -1.
        int length;
        int number;
    };
    const Case cases[] = {
        {"Table #12", 5, 12}, {"Orders 3", 8, -1}, {"Orders #3", 6, 3}, {"#", 1, -1}, {"Table#", 6, -1}, {"#7", 0, 7},
    };
    for (const Case& c : cases)
    {
        // The start value is neither -1 nor a number of the table, so a call that doesn't write
        // its answer fails the check.
        int number = 99;
        EXPECT_EQ(parse_strnum(c.title, &number), c.length) << c.title;
        EXPECT_EQ(number, c.number) << c.title;
    }
}

// ------------------------------------------------------------- class types

TEST_F(Helpers, VlkTypesAndTheirFlagBits)
{
    EXPECT_EQ(GetVlkClassType(0x10014000), 6);
    EXPECT_EQ(GetVlkClassType(0x10000000), 0);
    EXPECT_EQ(GetVlkClassType(0x1001C000), 8);
    EXPECT_EQ(GetVlkClassType(0), 0);
    EXPECT_EQ(GetVlkClassType(0x7FFF00000000LL | 0x8000), 2) << "other bits do not matter";
    // Each type from 1 to 10 has to come back from its own flag, so a new type needs both
    // directions. Numbers outside the types give the flag 0, which reads back as no type.
    for (int t = 1; t <= 10; ++t)
        EXPECT_EQ(GetVlkClassType(GetVlkClassFlag(static_cast<VLK_CLASSES_TYPES>(t))), t) << t;
    EXPECT_EQ(GetVlkClassFlag(static_cast<VLK_CLASSES_TYPES>(11)), 0);
    EXPECT_EQ(GetVlkClassFlag(VLK_CLASS_NONE), 0);

    // Class 10 needs no flag, while class 3 counts only through the type bits in its flags.
    EXPECT_TRUE(IsVlkClass(10, 0));
    EXPECT_TRUE(IsVlkClass(3, 0x4000));
    EXPECT_FALSE(IsVlkClass(3, 0));

    // The type bits share the word with other flags. Clearing takes out 0x1001C000 and has to
    // leave 0x3 and 0x20000 as they were.
    int flags = 0x1001C000 | 0x3 | 0x20000;
    ClearFromVLKTypes(flags);
    EXPECT_EQ(flags, 0x3 | 0x20000);
}

// ---------------------------------------------------------------- file size

TEST_F(Helpers, GetFileSizeAnswersMinusOneForMissingAndHugeFiles)
{
    const std::string small = win32ui::testing::TestFolder() + "/small.bin";
    // The stream is a temporary, closed at the end of this statement, so the five bytes are in the
    // file before its size is asked for.
    std::ofstream(small, std::ios::binary) << "12345";
    EXPECT_EQ(GetFileSize(small.c_str()), 5);
    EXPECT_EQ(GetFileSize((win32ui::testing::TestFolder() + "/missing").c_str()), -1);

    const std::string huge = win32ui::testing::TestFolder() + "/huge.bin";
    const int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // Sparse: no disk is used.
    ASSERT_EQ(::ftruncate(fd, 5LL * 1024 * 1024 * 1024), 0);
    ::close(fd);
    // 5 GB is beyond a signed 32-bit size. Cut to 32 bits it would read as 1 GB, which looks like
    // a real size, so the answer is -1, the same as for a missing file.
    EXPECT_EQ(GetFileSize(huge.c_str()), -1);
}

// --------------------------------------------------------------- exceptions

class HelpersExceptions : public Helpers
{
protected:
    void SetUp() override
    {
        Helpers::SetUp();
        // The resource handle is shared state that outlives the test, so it is kept here and put
        // back in TearDown. The exceptions take their message text from the module set in its
        // place.
        previous_ = AfxGetResourceHandle();
        AfxSetResourceHandle(win32ui::ProgramModule());
        SetThreadLocale(1033);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(previous_);
        Helpers::TearDown();
    }
    HINSTANCE previous_ = nullptr;
};

TEST_F(HelpersExceptions, TarvelExceptionNamesTheLineAndTheFileOfTheCurrentModulesText)
{
    // Only the name behind the last separator is shown, whether the path uses backslashes or
    // slashes. Details, when given, follow on a line of their own.
    const Library::Utils::CTarvelException plain("C:\\src\\dir\\Module.src", 120, nullptr);
    EXPECT_STREQ(plain.what(), "Application error in line 120 of file Module.src.");
    const Library::Utils::CTarvelException unix("/src/dir/Other.cpp", 7, "details");
    EXPECT_STREQ(unix.what(), "Application error in line 7 of file Other.cpp.\ndetails");

    SetThreadLocale(1049);
    const Library::Utils::CTarvelException russian("Module.src", 120, nullptr);
    EXPECT_EQ(std::string(russian.what()), To1251("Ошибка приложения в строке 120 файла Module.src."));
}

TEST_F(HelpersExceptions, AModuleWithoutTheTextGivesAnEmptyLeadingMessage)
{
    // The controls library has no string table.
    AfxSetResourceHandle(win32ui::ModuleOf(reinterpret_cast<const void*>(&widgorns::wtick::Register)));
    // The line and the file are part of the missing text, so they are lost with it. Details still
    // arrive, behind the line break that would have followed the message.
    const Library::Utils::CTarvelException none("a.cpp", 1, nullptr);
    EXPECT_STREQ(none.what(), "");
    const Library::Utils::CTarvelException text("a.cpp", 1, "why");
    EXPECT_STREQ(text.what(), "\nwhy");
}

TEST_F(HelpersExceptions, LastErrorExceptionKeepsTheCodeAndTellsTheFunction)
{
    try
    {
        throw Library::Utils::CLastErrorException("CreateFileA");
    }
    catch (const Library::Utils::CTarvelException& e)
    {
        // Catching by reference to the base keeps the thrown object whole, so the cast can reach
        // the error code kept in it.
        const auto* last = dynamic_cast<const Library::Utils::CLastErrorException*>(&e);
        ASSERT_NE(last, nullptr);
        // The expected text is built from the code kept in the exception, as the thread's last
        // error may hold any value at this point.
        EXPECT_EQ(std::string(e.what()), "Windows API function CreateFileA return error code = " +
                                             std::to_string(last->GetLastErrorCode()) + ".");
    }
    const Library::Utils::CBannedIpAddressExeption banned("Access from 10.1.1.1 is prohibited");
    const std::exception& base = banned;
    EXPECT_STREQ(base.what(), "Access from 10.1.1.1 is prohibited");
    Library::Utils::CBannedIpAddressExeption copy = banned;
    EXPECT_STREQ(copy.what(), banned.what());
}

} // namespace
