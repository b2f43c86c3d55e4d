// The format settings: read from the window model's locale values and
// regional settings, and the process-wide settings the conversions use.
#include <cstring>
#include <optional>

#include "Internal.h"
#include "ThreadSafety.h"
#include "vcl/SysUtils.h"
#include "windows.h"

namespace vcl
{

namespace
{

// The names the model's locale values do not hold, in UTF-8 here: Russian
// for 1049, English for every other locale.
struct Names
{
    const char* shortMonths[12];
    const char* longMonths[12];
    // Sunday comes first, so index 0 is Sunday in both day lists.
    const char* shortDays[7];
    const char* longDays[7];
};

constexpr Names kRussianNames = {
    {"янв", "фев", "мар", "апр", "май", "июн", "июл", "авг", "сен", "окт", "ноя", "дек"},
    {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь",
     "Декабрь"},
    {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"},
    {"воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота"},
};

constexpr Names kEnglishNames = {
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
     "December"},
    {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
};

// Converts through UTF-16 to code page 1251. Each conversion is called twice, first for the size
// and then for the data, and a failed size query gives an empty string.
AnsiString FromUtf8(const char* text)
{
    const int wide = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    if (wide <= 0)
    {
        return AnsiString();
    }
    std::vector<WCHAR> units(static_cast<std::size_t>(wide));
    MultiByteToWideChar(CP_UTF8, 0, text, -1, units.data(), wide);
    const int size = WideCharToMultiByte(1251, 0, units.data(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
    {
        return AnsiString();
    }
    AnsiString bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(1251, 0, units.data(), -1, bytes.data(), size, nullptr, nullptr);
    // Both sizes count the terminating zero because the input length is -1. "Пн" needs 3 units and
    // then 3 bytes, and this cuts the result to its 2 letters.
    bytes.resize(static_cast<std::size_t>(size) - 1);
    return bytes;
}

// N is deduced from both arguments, so a name list of the wrong length doesn't compile.
template <std::size_t N>
void FillNames(std::array<AnsiString, N>& target, const char* const (&source)[N])
{
    for (std::size_t i = 0; i < N; ++i)
    {
        target[i] = FromUtf8(source[i]);
    }
}

// The value, or nothing when the model has none for the locale.
std::optional<AnsiString> LocaleValue(LCID locale, LCTYPE type)
{
    char buffer[256];
    // The count returned includes the terminating zero: "0419" gives 5 and becomes 4 characters. A
    // count of 1 is a value that exists but is empty, which callers treat differently from no
    // value at all.
    const int written = GetLocaleInfoA(locale, type, buffer, sizeof buffer);
    if (written <= 0)
    {
        return std::nullopt;
    }
    return AnsiString(buffer, static_cast<std::size_t>(written) - 1);
}

// The first byte of a separator: 0 for an empty value (no grouping), the
// fallback when the model has none.
char FirstChar(const std::optional<AnsiString>& value, char fallback)
{
    if (!value)
    {
        return fallback;
    }
    // Only one byte is kept, so a longer separator is cut to its first.
    return value->empty() ? '\0' : (*value)[0];
}

// A number needs a decimal separator: an empty setting reads as the point.
char DecimalOf(const std::optional<AnsiString>& value)
{
    const char c = FirstChar(value, '.');
    return c ? c : '.';
}

// A time picture of the locale values (H 24 hours, h 12 hours, m minutes,
// s seconds, t/tt the day half) in the form of FormatDateTime.
AnsiString TranslateTimePicture(const AnsiString& picture)
{
    // "H:mm:ss" becomes "h:nn:ss", and "h:mm tt" becomes "h:nn AMPM". Minutes have to change
    // letter because m stands for the month in FormatDateTime.
    AnsiString result;
    internal::PictureQuotes quotes;
    for (std::size_t i = 0; i < picture.size(); ++i)
    {
        const char c = picture[i];
        // Asked before the letters are looked at, so that quoted text is copied without
        // translation.
        if (quotes.Quoted(c))
        {
            result += c;
        }
        else if (c == 'H')
        {
            result += 'h';
        }
        else if (c == 'm' || c == 'M')
        {
            result += 'n';
        }
        else if (c == 't')
        {
            // A run of t is taken as a whole and gives a single AMPM.
            while (i + 1 < picture.size() && picture[i + 1] == 't')
            {
                ++i;
            }
            result += "AMPM";
        }
        else
        {
            result += c;
        }
    }
    return result;
}

// The long time picture without its seconds (and the separator before them).
AnsiString WithoutSeconds(const AnsiString& picture)
{
    const std::size_t at = picture.find_first_of("sS");
    if (at == AnsiString::npos)
    {
        return picture;
    }
    // Steps back to just after the minutes, which takes the separator along. In "h:nn:ss" the
    // seconds start at 5, from stops at 4 and to ends at 7, leaving "h:nn"; "h:nn:ss AMPM" keeps
    // its tail and gives "h:nn AMPM".
    std::size_t from = at;
    while (from > 0 && picture[from - 1] != 'n' && picture[from - 1] != 'N')
    {
        --from;
    }
    std::size_t to = at;
    while (to < picture.size() && (picture[to] == 's' || picture[to] == 'S'))
    {
        ++to;
    }
    return picture.substr(0, from) + picture.substr(to);
}

TFormatSettings Read(LCID locale)
{
    // The decimal separator serves as the test for a known locale. Without one, every value below
    // is read from the user's default locale instead, so the settings don't mix two locales.
    if (!LocaleValue(locale, LOCALE_SDECIMAL))
    {
        locale = LOCALE_USER_DEFAULT;
    }
    TFormatSettings s;
    s.DecimalSeparator = DecimalOf(LocaleValue(locale, LOCALE_SDECIMAL));
    s.ThousandSeparator = FirstChar(LocaleValue(locale, LOCALE_STHOUSAND), ',');
    s.DateSeparator = FirstChar(LocaleValue(locale, LOCALE_SDATE), '/');
    s.TimeSeparator = FirstChar(LocaleValue(locale, LOCALE_STIME), ':');
    s.ListSeparator = FirstChar(LocaleValue(locale, LOCALE_SLIST), ',');
    s.ShortDateFormat = LocaleValue(locale, LOCALE_SSHORTDATE).value_or("dd.MM.yyyy");
    s.LongDateFormat = LocaleValue(locale, LOCALE_SLONGDATE).value_or(s.ShortDateFormat);
    s.LongTimeFormat = TranslateTimePicture(LocaleValue(locale, LOCALE_STIMEFORMAT).value_or("H:mm:ss"));
    // Needs the translated picture, since WithoutSeconds looks for the n of the minutes. Given
    // "H:mm:ss" it would find none and cut back to the start.
    s.ShortTimeFormat = WithoutSeconds(s.LongTimeFormat);
    s.TimeAMString = LocaleValue(locale, LOCALE_S1159).value_or("");
    s.TimePMString = LocaleValue(locale, LOCALE_S2359).value_or("");
    const AnsiString language = LocaleValue(locale, LOCALE_ILANGUAGE).value_or("");
    // The language value is hexadecimal: 0419 is 1049. A missing value also ends in the English
    // names.
    const Names& names = language == "0419" ? kRussianNames : kEnglishNames;
    FillNames(s.ShortMonthNames, names.shortMonths);
    FillNames(s.LongMonthNames, names.longMonths);
    FillNames(s.ShortDayNames, names.shortDays);
    FillNames(s.LongDayNames, names.longDays);
    return s;
}

// The settings the program set, when it did.
class ProcessSettings
{
public:
    // Returns a copy made under the lock, so a caller's settings don't change when another thread
    // calls Set.
    std::optional<TFormatSettings> Get()
    {
        hestor::ExclusiveLock<hestor::Mutex> guard(lock_);
        return settings_;
    }
    // Copies one character under the lock instead of the whole settings with their name lists. An
    // empty result means that nothing was set.
    std::optional<char> Decimal()
    {
        hestor::ExclusiveLock<hestor::Mutex> guard(lock_);
        if (!settings_)
        {
            return std::nullopt;
        }
        return settings_->DecimalSeparator;
    }
    // The parameter is by value, so the caller's settings are copied before the lock is taken and
    // only moved while it is held. An empty optional clears them.
    void Set(std::optional<TFormatSettings> settings)
    {
        hestor::ExclusiveLock<hestor::Mutex> guard(lock_);
        settings_ = std::move(settings);
    }

private:
    hestor::Mutex lock_;
    std::optional<TFormatSettings> settings_ HESTOR_GUARDED_BY(lock_);
};

ProcessSettings& TheSettings()
{
    // Built on first use, so it is ready even for calls made during static construction.
    static ProcessSettings settings;
    return settings;
}

} // namespace

TFormatSettings TFormatSettings::Create()
{
    return Read(LOCALE_USER_DEFAULT);
}

// Zero stands for the user's default locale, as in the overload without arguments.
TFormatSettings TFormatSettings::Create(std::uint32_t locale)
{
    return Read(locale == 0 ? LOCALE_USER_DEFAULT : static_cast<LCID>(locale));
}

// Until the program sets its own settings, each call reads the locale values afresh, so a change
// in the regional settings shows on the next call. Once set, they stay as given until
// ResetFormatSettings.
TFormatSettings FormatSettings()
{
    std::optional<TFormatSettings> set = TheSettings().Get();
    return set ? *set : TFormatSettings::Create();
}

void SetFormatSettings(const TFormatSettings& settings)
{
    TheSettings().Set(settings);
}

void ResetFormatSettings()
{
    TheSettings().Set(std::nullopt);
}

namespace internal
{

// Gives the same character as FormatSettings().DecimalSeparator, without reading the other locale
// values or building the names.
char CurrentDecimalSeparator()
{
    // The test is whether a value was set, not whether the character is nonzero, so a separator
    // set by the program is returned as it is.
    if (const std::optional<char> set = TheSettings().Decimal())
    {
        return *set;
    }
    return DecimalOf(LocaleValue(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL));
}

} // namespace internal

} // namespace vcl
