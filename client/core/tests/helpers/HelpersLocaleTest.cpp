// The regional settings block, resources in the thread's language, number,
// list and date forms.
#include "HelpersTestText.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"

#include "win32ui/Resources.h"
#include "win32ui/SystemSettings.h"
#include "win32ui/testing/TestKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// Readers of the settings block see a changed key only after a refresh, so the fixture refreshes
// once the base class has set up its profile and again on the way out. A test that changes a key
// without refreshing still reads the old block.
class HelpersLocale : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        RefreshLocaleSettings();
    }
    void TearDown() override
    {
        RefreshLocaleSettings();
        ModelTest::TearDown();
    }
    // Changes one key and refreshes at once. Tests that change several keys together, or that need
    // the block to be stale, call SetRegionalSetting directly instead.
    static void Set(const char* key, const char* value)
    {
        win32ui::SetRegionalSetting(key, value);
        RefreshLocaleSettings();
    }
};

TEST_F(HelpersLocale, MissingIntlKeysGiveTheFallbacks)
{
    // Null makes the key missing. That differs from an empty value, which the next test covers for
    // the decimal separator.
    for (const char* key : {"sThousand", "sDecimal", "sTime", "iTime", "s1159", "s2359", "sShortDate", "sTimeFormat"})
        win32ui::SetRegionalSetting(key, nullptr);
    RefreshLocaleSettings();
    const LocaleSettings* l = GetLocaleSettings();
    EXPECT_STREQ(l->thousandSeparator, " ");
    EXPECT_STREQ(l->decimalSeparator, ".");
    EXPECT_STREQ(l->timeSeparator, ":");
    // Without iTime the clock counts as a 24-hour one, and the missing afternoon suffix then falls
    // back to an empty text, while the morning one is still "am".
    EXPECT_EQ(l->time24, 1);
    EXPECT_STREQ(l->morningSuffix, "am");
    EXPECT_STREQ(l->afternoonSuffix, "");
    EXPECT_STREQ(l->shortDate, "mm.dd.yy");
    EXPECT_STREQ(l->timeFormat, "h.mm.ss");

    // s2359 is still missing here, so "pm" is a fallback too: which one is taken depends on iTime.
    Set("iTime", "0");
    EXPECT_STREQ(GetLocaleSettings()->afternoonSuffix, "pm");
}

TEST_F(HelpersLocale, TheBlockIsReadOnceAndKeptUntilRefreshed)
{
    Set("sDecimal", ",");
    const LocaleSettings* first = GetLocaleSettings();
    EXPECT_STREQ(first->decimalSeparator, ",");
    EXPECT_STREQ(first->shortDate, "dd.MM.yyyy") << "the profile's value";
    win32ui::SetRegionalSetting("sDecimal", ".");
    EXPECT_STREQ(GetLocaleSettings()->decimalSeparator, ",") << "not read again";
    // The address stays the same as well as the contents, so a pointer taken earlier still matches
    // the block while nothing refreshes it.
    EXPECT_EQ(GetLocaleSettings(), first);
    // An empty value is the fallback character; a long one is cut to fit.
    win32ui::SetRegionalSetting("sDecimal", "");
    // The pattern has 24 characters and the block keeps the first 20 of them.
    win32ui::SetRegionalSetting("sShortDate", "dddd.MMMM.yyyy.dddd.MMMM");
    RefreshLocaleSettings();
    EXPECT_STREQ(GetLocaleSettings()->decimalSeparator, ".");
    EXPECT_EQ(std::strlen(GetLocaleSettings()->shortDate), 20u);
}

TEST_F(HelpersLocale, FormatNumberTextGroupsWithTheUsersSeparators)
{
    Set("sDecimal", ",");
    Set("sThousand", " ");
    // The two flags work apart: local swaps the decimal point for the user's separator, and group
    // puts in the thousands separator. With local false and group true, 1234.5 still gets the
    // user's space but keeps its point: "1 234.5".
    struct Case
    {
        const char* number;
        bool local;
        bool group;
        const char* out;
    };
    // The sign is no digit of a group: -123 stays whole instead of becoming "- 123", and -1234567
    // splits as 1, 234 and 567 after the minus. Digits behind the decimal separator are not
    // grouped, as .891 shows.
    const Case cases[] = {
        {"1234.5", true, true, "1 234,5"},
        {"123", true, true, "123"},
        {"-1234567", true, true, "-1 234 567"},
        {"-123", true, true, "-123"},
        {"1234.5", false, true, "1 234.5"},
        {"1234.5", true, false, "1234,5"},
        {"1234567.891", true, true, "1 234 567,891"},
    };
    for (const Case& c : cases)
    {
        std::string number = c.number;
        char out[256];
        FormatNumberText(out, sizeof(out), number.data(), c.local, c.group);
        EXPECT_STREQ(out, c.out) << c.number;
    }
    // The output is cut to its size.
    std::string number = "1234567";
    char small[6];
    std::memset(small, 'z', sizeof(small));
    // The size counts the closing zero, so 4 leaves three characters of "1 234 567". The array is
    // longer than the size passed, so that a write past it would show in the 'z' bytes.
    FormatNumberText(small, 4, number.data(), true, true);
    EXPECT_STREQ(small, "1 2");
    EXPECT_EQ(small[4], 'z');
}

TEST_F(HelpersLocale, FormatNumberTextUsesTheProfilesNoBreakSpace)
{
    // The Russian default thousands separator is the no-break space.
    std::string number = "1234";
    char out[32];
    FormatNumberText(out, sizeof(out), number.data(), true, true);
    // The literal is split because a hex escape takes in every hex digit that follows; written in
    // one piece, the digits 234 would become part of the escape.
    EXPECT_STREQ(out, "1\xA0"
                      "234");
}

TEST_F(HelpersLocale, ParseUint64ListTakesPositiveIdentifiers)
{
    // The set starts with a value of its own to show that parsing replaces the contents instead of
    // adding to them.
    std::set<std::uint64_t> values{42};
    EXPECT_TRUE(ParseUint64List("1, 2,3", ", ", values));
    EXPECT_EQ(values, (std::set<std::uint64_t>{1, 2, 3}));
    EXPECT_TRUE(ParseUint64List("0, 00", ", ", values));
    EXPECT_EQ(values, (std::set<std::uint64_t>{0}));
    // Reading an item stops at the first character that is no digit, so "12abc" counts as 12,
    // while "x", with no digit in front, is refused below.
    EXPECT_TRUE(ParseUint64List("12abc", ",", values));
    EXPECT_EQ(values, (std::set<std::uint64_t>{12}));
    EXPECT_TRUE(ParseUint64List("", ",", values));
    EXPECT_TRUE(values.empty());
    // This is the largest identifier taken; the next number up is refused below, together with
    // those too long for 64 bits. A minus is refused even before a zero, and one bad item fails
    // the whole list, as in "1,-0".
    EXPECT_TRUE(ParseUint64List("9223372036854775806", ",", values));
    EXPECT_EQ(values, (std::set<std::uint64_t>{9223372036854775806ULL}));
    for (const char* bad : {"-5", "x", "1,-0", "9223372036854775807", "99999999999999999999", "-99999999999999999999"})
        EXPECT_FALSE(ParseUint64List(bad, ",", values)) << bad;
}

TEST_F(HelpersLocale, FileTimeToLocaleDateWalksTheShortDatePattern)
{
    SYSTEMTIME st{};
    st.wYear = 2024;
    st.wMonth = 3;
    st.wDay = 5;
    FILETIME ft{};
    ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
    char out[32];
    Set("sShortDate", "dd.MM.yyyy");
    EXPECT_STREQ(FileTimeToLocaleDate(&ft, out, sizeof(out), false), "05.03.2024");
    Set("sShortDate", "d/M/yy");
    EXPECT_STREQ(FileTimeToLocaleDate(&ft, out, sizeof(out), false), "5/3/24");
    // Three y's give the full year, where "yy" gave its last two digits.
    Set("sShortDate", "yyy-MM-dd");
    EXPECT_STREQ(FileTimeToLocaleDate(&ft, out, sizeof(out), false), "2024-03-05");
    // With the last argument true the pattern is passed over: the profile still holds "yyy-MM-dd",
    // yet the day comes first, with dots.
    EXPECT_STREQ(FileTimeToLocaleDate(&ft, out, sizeof(out), true), "05.03.2024");
    // Five bytes hold four characters and the zero, so the date is cut in the middle of the month.
    char tiny[5];
    EXPECT_STREQ(FileTimeToLocaleDate(&ft, tiny, sizeof(tiny), true), "05.0");
}

TEST_F(HelpersLocale, LoadStringLangTakesTheThreadsLanguage)
{
    HINSTANCE self = win32ui::ProgramModule();
    SetThreadLocale(1033);
    EXPECT_EQ(LoadStringLang(self, 60006), "Sixth of the block");
    // String resources are stored in blocks of 16 ids. 60000 to 60015 share one block, so 60005
    // and 60007 lie beside the text of 60006, while 61000 falls into another block. All three
    // misses give an empty text, so a caller can't tell them apart.
    EXPECT_EQ(LoadStringLang(self, 60005), "") << "an empty entry of a block that exists";
    EXPECT_EQ(LoadStringLang(self, 60007), "") << "an id the block lacks";
    EXPECT_EQ(LoadStringLang(self, 61000), "") << "a block that is missing";
    SetThreadLocale(1049);
    EXPECT_EQ(LoadStringLang(self, 60006), To1251("Шестая в блоке"));
}

TEST_F(HelpersLocale, DialogsComeFromTheTemplateOfTheThreadsLanguage)
{
    HINSTANCE self = win32ui::ProgramModule();
    EXPECT_NE(LoadResourceLang(self, RT_DIALOG, 60100), nullptr);
    EXPECT_EQ(LoadResourceLang(self, RT_DIALOG, 60199), nullptr);

    // The language has to be set before the dialog is created, as the template is picked then. The
    // same id, 60100, gives the Russian dialog here and the English one below.
    SetThreadLocale(1049);
    HWND russian = CreateDialogParamLang(self, 60100, nullptr, nullptr, 0);
    ASSERT_NE(russian, nullptr);
    char caption[64] = {};
    GetWindowTextA(russian, caption, sizeof(caption));
    EXPECT_EQ(std::string(caption), To1251("Диалог помощника"));
    EXPECT_NE(GetDlgItem(russian, 60101), nullptr);
    DestroyWindow(russian);

    SetThreadLocale(1033);
    HWND english = CreateDialogParamLang(self, 60100, nullptr, nullptr, 0);
    ASSERT_NE(english, nullptr);
    GetWindowTextA(english, caption, sizeof(caption));
    EXPECT_STREQ(caption, "Helper dialog");
    DestroyWindow(english);
    // An id without a template gives no window, so callers have to check the handle.
    EXPECT_EQ(CreateDialogParamLang(self, 60199, nullptr, nullptr, 0), nullptr);
}

} // namespace
