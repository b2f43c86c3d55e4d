#include "kerbo/DateTime.h"

#include "kerbo/Assert.h"
#include "kerbo/DateTimeUtils.h"
#include "kerbo/EventSink.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <chrono>
#include <cstdio>
#include <locale>
#include <sstream>

namespace kerbo
{

namespace
{

struct LocaleEntry
{
    std::int32_t lcid;
    const char* name;
};

// 25 and 9 are the bare primary languages that other identifiers fall back to.
constexpr LocaleEntry kLocales[] = {
    {25, "ru_RU.UTF8"},    {1049, "ru_RU.UTF8"},  {9, "en_US.UTF8"},     {1033, "en_US.UTF8"},  {2057, "en_GB.UTF8"},
    {3081, "en_AU.UTF8"},  {4105, "en_CA.UTF8"},  {5129, "en_NZ.UTF8"},  {6153, "en_IE.UTF8"},  {7177, "en_ZA.UTF8"},
    {8201, "en_JM.UTF8"},  {10249, "en_BZ.UTF8"}, {11273, "en_TT.UTF8"}, {12297, "en_ZW.UTF8"}, {13321, "en_PH.UTF8"},
    {15369, "en_HK.UTF8"}, {16393, "en_IN.UTF8"}, {17417, "en_MY.UTF8"}, {18441, "en_SG.UTF8"}, {19465, "en_AE.UTF8"},
};

const char* FindLocale(std::int32_t lcid)
{
    for (const LocaleEntry& entry : kLocales)
        if (entry.lcid == lcid)
            return entry.name;
    return nullptr;
}

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

std::string GetLocaleName(std::int32_t lcid)
{
    if (const char* name = FindLocale(lcid))
        return name;
    if (const char* name = FindLocale(lcid & 1023))
        return name;
    return {};
}

std::string FormatPosixTime(const boost::posix_time::ptime& time, const std::string& localeName,
                            const std::string& format)
{
    using Facet = boost::posix_time::time_facet;
    std::ostringstream out;
    if (localeName.empty())
    {
        if (!format.empty())
            out.imbue(std::locale(out.getloc(), new Facet(format.c_str())));
    }
    else if (!format.empty())
    {
        out.imbue(std::locale(std::locale(localeName.c_str()), new Facet(format.c_str())));
    }
    else
    {
        out.imbue(std::locale(localeName.c_str()));
    }
    out << time;
    return out.str();
}

std::string GetAsString(const FileTime& time, const std::string& format)
{
    return FormatPosixTime(time.ToPosixTime(), std::string(), format);
}

std::string GetAsLocalizedString(std::int32_t lcid)
{
    std::string localeName;
    if (lcid != 0)
    {
        localeName = GetLocaleName(lcid);
        if (!(lcid > 0 ? !localeName.empty() : true))
            mivo::AssertFailImpl("lcid > 0 ? !localeName.empty() : true", "GetAsLocalizedString",
                                 "../kerbo/src/DateTime", 319);
    }
    return FormatPosixTime(boost::posix_time::microsec_clock::universal_time(), localeName, std::string());
}

std::string GetCurrentLocalTimeAsString(const std::string& format)
{
    return FormatPosixTime(boost::posix_time::microsec_clock::local_time(), std::string(), format);
}

std::string GetCurrentUtcTimeAsString(const std::string& format)
{
    return FormatPosixTime(boost::posix_time::microsec_clock::universal_time(), std::string(), format);
}

LocalTimestamp LocalTimestamp::Now()
{
    const std::int64_t utc =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return LocalTimestamp(utc + GetLocalTimeOffset() * kNanosPerSecond);
}

void LocalTimestamp::SetNowIfEmpty()
{
    if (value == 0)
        value = Now().value;
}

bool LocalTimestamp::ToTm(std::tm& fields) const
{
    // Whole seconds toward minus infinity, so that a time before 1970 keeps
    // its place in the second.
    const std::int64_t seconds = FloorDiv(value, kNanosPerSecond);
    const auto whole = static_cast<std::time_t>(seconds);
    if (!::gmtime_r(&whole, &fields))
    {
        kerbo::events::Error("gmtime(%lld). Invalid argument.", static_cast<long long>(seconds));
        fields = std::tm{};
        return false;
    }
    return true;
}

std::int64_t LocalTimestamp::GetMicroseconds() const
{
    return (value - FloorDiv(value, kNanosPerSecond) * kNanosPerSecond) / 1000;
}

std::string LocalTimestamp::ToString() const
{
    std::tm fields{};
    if (!ToTm(fields))
        return {};
    char text[64];
    if (std::strftime(text, sizeof text, "%F %T", &fields) == 0)
        return {};
    // Room for any long long, though the microseconds have six digits.
    char micros[24];
    std::snprintf(micros, sizeof micros, ".%06lld", static_cast<long long>(GetMicroseconds()));
    return std::string(text) + micros;
}

} // namespace kerbo
