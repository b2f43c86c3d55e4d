// Date-time texts, locale names by identifier and the local timestamp.
// The process runs three hours east of Greenwich in the C locale
// (TestSupport); the Russian and US English locales are the ones the
// system's install step generates.

#include "TestSupport.h"
#include "TextMatch.h"

#include "kerbo/DateTime.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

using namespace ravek_test;
namespace pt = boost::posix_time;
namespace gd = boost::gregorian;

namespace
{

class RavekDateTime : public ::testing::Test
{
protected:
    void SetUp() override { ResetLogState(); }
    void TearDown() override { ResetLogState(); }
};

const pt::ptime kTime(gd::date(2024, 1, 31), pt::hours(9) + pt::minutes(5) + pt::seconds(3));
const char* const kDefaultForm = "[0-9]{4}-[A-Z][a-z]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}(\\.[0-9]{6})?";

} // namespace

TEST_F(RavekDateTime, LocaleNames)
{
    struct Case
    {
        std::int32_t lcid;
        const char* name;
    };
    const Case cases[] = {
        {1049, "ru_RU.UTF8"},
        {25, "ru_RU.UTF8"},
        {2073, "ru_RU.UTF8"}, // 2073 by its primary language
        {1033, "en_US.UTF8"},
        {9225, "en_US.UTF8"},
        {2057, "en_GB.UTF8"},
        {19465, "en_AE.UTF8"},
        {1031, ""},
        {0, ""},
        {-1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kerbo::GetLocaleName(c.lcid), c.name) << c.lcid;
}

TEST_F(RavekDateTime, FormatsAndLocales)
{
    EXPECT_EQ(kerbo::FormatPosixTime(kTime, "", "%Y%m%d"), "20240131");
    EXPECT_EQ(kerbo::FormatPosixTime(kTime, "", ""), "2024-Jan-31 09:05:03");
    EXPECT_EQ(kerbo::FormatPosixTime(kTime + pt::milliseconds(7), "", ""), "2024-Jan-31 09:05:03.007000");
    EXPECT_EQ(kerbo::FormatPosixTime(kTime + pt::milliseconds(7), "", "%H:%M:%S%F"), "09:05:03.007000");
    EXPECT_EQ(kerbo::FormatPosixTime(kTime, "en_US.UTF8", "%d %B %Y"), "31 January 2024");
    // Month names of the locale in the default format.
    const std::string russian = kerbo::FormatPosixTime(kTime, kerbo::GetLocaleName(1049), "");
    EXPECT_TRUE(Matches(russian, "2024-\xD1\x8F\xD0\xBD\xD0\xB2\\.?-31 09:05:03")) << russian;
    EXPECT_THROW(kerbo::FormatPosixTime(kTime, "xx_XX.NOWHERE", ""), std::runtime_error);

    kerbo::FileTime fileTime;
    fileTime.SetFromLegacyDateTime(20240131, 90503);
    EXPECT_EQ(kerbo::GetAsString(fileTime, "%Y-%m-%d %H:%M:%S"), "2024-01-31 09:05:03");
}

TEST_F(RavekDateTime, CurrentTimes)
{
    NoBreakScope noBreak;
    DefaultSinkScope errors(ravek::LogFamily::Errors);
    EXPECT_TRUE(Matches(kerbo::GetAsLocalizedString(0), kDefaultForm));
    EXPECT_TRUE(Matches(kerbo::GetAsLocalizedString(9225), kDefaultForm)) << "en by its language";
    EXPECT_EQ(errors.text(), "");
    // An identifier without a locale is reported and written without one.
    EXPECT_TRUE(Matches(kerbo::GetAsLocalizedString(1031), kDefaultForm));
    EXPECT_TRUE(Contains(errors.text(), "Assertion Failed: \"lcid > 0 \\? !localeName\\.empty\\(\\) : true\" in "
                                        "function GetAsLocalizedString, file \\.\\./kerbo/src/DateTime, line 319\\."))
        << errors.text();

    // Local time is three hours ahead here.
    const char* const form = "%Y-%m-%d %H:%M:%S";
    const pt::ptime utc = pt::time_from_string(kerbo::GetCurrentUtcTimeAsString(form));
    const pt::ptime local = pt::time_from_string(kerbo::GetCurrentLocalTimeAsString(form));
    const pt::time_duration ahead = local - utc;
    EXPECT_LT(std::abs((ahead - pt::hours(3)).total_seconds()), 60) << ahead;
}

TEST_F(RavekDateTime, LocalTimestamp)
{
    const kerbo::LocalTimestamp stamp(1'706'691'903'007'000'000);
    EXPECT_EQ(stamp.ToString(), "2024-01-31 09:05:03.007000");
    EXPECT_EQ(stamp.GetMicroseconds(), 7000);
    std::tm fields{};
    ASSERT_TRUE(stamp.ToTm(fields));
    EXPECT_EQ(fields.tm_year, 124);
    EXPECT_EQ(fields.tm_mon, 0);
    EXPECT_EQ(fields.tm_mday, 31);
    EXPECT_EQ(fields.tm_hour, 9);

    // Before 1970 the fraction still counts forward within its second.
    EXPECT_EQ(kerbo::LocalTimestamp(-1000).ToString(), "1969-12-31 23:59:59.999999");

    kerbo::LocalTimestamp empty;
    EXPECT_EQ(empty.value, 0);
    empty.SetNowIfEmpty();
    EXPECT_NE(empty.value, 0);
    kerbo::LocalTimestamp set(stamp);
    set.SetNowIfEmpty();
    EXPECT_EQ(set.value, stamp.value);

    // The local standard time: three hours past UTC here.
    const std::int64_t utc =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::int64_t ahead = kerbo::LocalTimestamp::Now().value - utc;
    EXPECT_LT(std::llabs(ahead - 3LL * 3600 * 1'000'000'000), 60LL * 1'000'000'000) << ahead;
}
