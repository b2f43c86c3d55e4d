// The regional settings: their fixed Russian defaults through the [intl]
// profile section and GetLocaleInfoA, a test's override and removal, and
// the profile calls' buffer rules.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "win32ui/SystemSettings.h"
#include "windows.h"

namespace
{

// The settings are shared by the tests of this program, so TearDown puts the defaults back after
// each test, even when an ASSERT leaves the body early. The two helpers read the same state
// through the two families of calls, and each checks the length its call answers.
class LocaleTest : public ::testing::Test
{
protected:
    void TearDown() override { win32ui::ResetRegionalSettings(); }

    // The profile call answers the length without the NUL: "," gives 1, where locale() expects 2.
    // The odd fallback tells an absent key from one that is there and empty, such as s1159. The
    // check is an EXPECT because ASSERT works only in functions that return void.
    static std::string intl(const char* key, const char* fallback = "<missing>")
    {
        char buffer[128];
        const DWORD n = GetProfileStringA("intl", key, fallback, buffer, sizeof buffer);
        EXPECT_EQ(n, std::strlen(buffer)) << key;
        return buffer;
    }

    // The count includes the NUL, so an empty value answers 1 and a refusal, 0, fails the check.
    // The zeroed buffer keeps strlen defined when the call writes nothing.
    static std::string locale(LCID lcid, LCTYPE type)
    {
        char buffer[128] = {};
        const int n = GetLocaleInfoA(lcid, type, buffer, sizeof buffer);
        EXPECT_EQ(n, static_cast<int>(std::strlen(buffer) + 1)) << type;
        return buffer;
    }
};

// One setting under its two names: the profile key and the LCTYPE must give the same text.
struct Default
{
    const char* key;
    LCTYPE type;
    const char* value;
};

// The texts are bytes of code page 1251, where \xA0 is the no-break space. The numbers must agree
// with the pictures: iTime 1 is the 24-hour clock, as the H in H:mm:ss, and iDate 1 is
// day-month-year, as dd.MM.yyyy.
const Default kDefaults[] = {
    {"sThousand", LOCALE_STHOUSAND, "\xA0"},
    {"sDecimal", LOCALE_SDECIMAL, ","},
    {"sShortDate", LOCALE_SSHORTDATE, "dd.MM.yyyy"},
    {"sTimeFormat", LOCALE_STIMEFORMAT, "H:mm:ss"},
    {"sTime", LOCALE_STIME, ":"},
    {"iTime", LOCALE_ITIME, "1"},
    {"s1159", LOCALE_S1159, ""},
    {"s2359", LOCALE_S2359, ""},
    {"sList", LOCALE_SLIST, ";"},
    {"iDate", LOCALE_IDATE, "1"},
    {"sDate", LOCALE_SDATE, "."},
};

TEST_F(LocaleTest, TheRussianDefaultsInBothForms)
{
    for (const Default& d : kDefaults)
    {
        EXPECT_EQ(intl(d.key), d.value) << d.key;
        EXPECT_EQ(locale(LOCALE_USER_DEFAULT, d.type), d.value) << d.key;
        // Primary language 0x19 with the default sublanguage makes 0x419, the 1049 used below.
        EXPECT_EQ(locale(MAKELCID(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), SORT_DEFAULT), d.type), d.value) << d.key;
    }
    // The default 7 differs from the stored "1", so the answer 1 must come from the key.
    EXPECT_EQ(GetProfileIntA("intl", "iTime", 7), 1u);
    EXPECT_EQ(locale(1049, LOCALE_SLANGUAGE), "\xD0\xF3\xF1\xF1\xEA\xE8\xE9 (\xD0\xEE\xF1\xF1\xE8\xFF)");
    EXPECT_EQ(locale(1049, LOCALE_IDEFAULTANSICODEPAGE), "1251");
    EXPECT_EQ(locale(1033, LOCALE_SDECIMAL), ".");
    EXPECT_EQ(locale(1033, LOCALE_SSHORTDATE), "M/d/yyyy");
}

TEST_F(LocaleTest, ATestSetsAndRemovesSettings)
{
    win32ui::SetRegionalSetting("SDECIMAL", ".");
    win32ui::SetRegionalSetting("sShortDate", "d/M/yy");
    EXPECT_EQ(intl("sDecimal"), ".");
    EXPECT_EQ(locale(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), ".");
    // LOCALE_NOUSEROVERRIDE passes over the test's setting and reads the locale's own value.
    EXPECT_EQ(locale(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL | LOCALE_NOUSEROVERRIDE), ",");
    // Naming 1049 outright still reads the override, because it is the user's locale.
    EXPECT_EQ(locale(1049, LOCALE_SSHORTDATE), "d/M/yy");
    EXPECT_EQ(locale(1033, LOCALE_SDECIMAL), "."); // not the user's locale

    // A removed key reads as missing: the caller's default.
    win32ui::SetRegionalSetting("sThousand", nullptr);
    EXPECT_EQ(intl("sThousand", "'"), "'");
    EXPECT_EQ(intl("sThousand", " "), ""); // a default loses its trailing blanks, as at home
    // Removal hides the key from the profile calls only; the locale call falls back to its
    // built-in value.
    EXPECT_EQ(locale(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND), "\xA0");
    win32ui::SetRegionalSetting("iTime", nullptr);
    EXPECT_EQ(GetProfileIntA("intl", "iTime", 1), 1u);

    win32ui::ResetRegionalSettings();
    EXPECT_EQ(intl("sDecimal"), ",");
    EXPECT_EQ(intl("sThousand"), "\xA0");
}

TEST_F(LocaleTest, TheProfileCallsBufferRules)
{
    char buffer[64];
    // Other sections hold nothing; a default loses its trailing blanks.
    EXPECT_EQ(GetProfileStringA("windows", "device", "fallback  ", buffer, sizeof buffer), 8u);
    EXPECT_STREQ(buffer, "fallback");
    EXPECT_EQ(GetProfileStringA("intl", "sNothing", nullptr, buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "");
    // Cut to the buffer.
    EXPECT_EQ(GetProfileStringA("intl", "sShortDate", "", buffer, 3), 2u);
    // Size 3 holds two characters and the NUL, so "dd.MM.yyyy" becomes "dd" and the answer is 2.
    EXPECT_STREQ(buffer, "dd");
    // The keys of the section, then the sections.
    char keys[1024];
    // A null key asks for the names of the keys, each ended by a NUL, with one more NUL to close
    // the list.
    const DWORD n = GetProfileStringA("intl", nullptr, "", keys, sizeof keys);
    // The length 10 is given because of the NULs: one, eight letters, one. With both ends matched,
    // sDecimal must be a whole entry.
    EXPECT_NE(std::string(keys, n).find(std::string("\0sDecimal\0", 10)), std::string::npos);
    EXPECT_EQ(keys[n], '\0');
    EXPECT_EQ(keys[n - 1], '\0');
    // A list cut to the buffer still ends in two NULs.
    EXPECT_EQ(GetProfileStringA("intl", nullptr, "", buffer, 12), 10u);
    // "iCountry" and its NUL take 9 bytes and the "s" makes 10; the last two bytes of the 12 are
    // kept for the NULs.
    EXPECT_EQ(std::string(buffer, 12), std::string("iCountry\0s\0\0", 12));
    EXPECT_EQ(GetProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer), 5u);
    EXPECT_EQ(std::string(buffer, 6), std::string("intl\0\0", 6));

    struct Number
    {
        const char* value;
        UINT expected;
    };
    // Blanks in front are skipped, reading stops at the first character that does not fit, and 0x
    // means hexadecimal. A key that is present but holds no number gives 0, not the default 99.
    const Number numbers[] = {{"12", 12}, {" 12abc", 12}, {"0x1F", 31}, {"-3", 0}, {"abc", 0}, {"", 0}};
    for (const Number& number : numbers)
    {
        win32ui::SetRegionalSetting("iTest", number.value);
        EXPECT_EQ(GetProfileIntA("intl", "iTest", 99), number.expected) << number.value;
    }
    EXPECT_EQ(GetProfileIntA("intl", "iMissing", 99), 99u);
    EXPECT_EQ(GetProfileIntA("windows", "iTest", 99), 99u);
}

TEST_F(LocaleTest, GetLocaleInfoSizesNumbersAndRefusals)
{
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, nullptr, 0), 11);
    char small[4];
    // Unlike the profile calls, this one does not cut: a buffer that is too small is refused with
    // 0.
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, small, sizeof small), 0);
    DWORD number = 0;
    // With LOCALE_RETURN_NUMBER the buffer receives a binary DWORD, and the answer is its four
    // bytes.
    EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDATE | LOCALE_RETURN_NUMBER, reinterpret_cast<LPSTR>(&number),
                             sizeof number),
              4);
    EXPECT_EQ(number, 1u);
    EXPECT_EQ(
        GetLocaleInfoA(1049, LOCALE_ILANGUAGE | LOCALE_RETURN_NUMBER, reinterpret_cast<LPSTR>(&number), sizeof number),
        4);
    // The language identifier is text in hexadecimal digits, so it must be read in base 16 to give
    // 0x419.
    EXPECT_EQ(number, 0x419u);
    char buffer[32];
    // A separator has no numeric form, so the request is refused.
    EXPECT_EQ(GetLocaleInfoA(1049, LOCALE_SDECIMAL | LOCALE_RETURN_NUMBER, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLocaleInfoA(1031, LOCALE_SDECIMAL, buffer, sizeof buffer), 0); // German is not known
    EXPECT_EQ(GetLocaleInfoA(1049, 0x7777, buffer, sizeof buffer), 0);
}

} // namespace
