// Dates and times as days since 30 December 1899, and their texts.
#include <cmath>
#include <cstring>

#include "Internal.h"
#include "vcl/SysUtils.h"

namespace vcl
{

using internal::Message;
using internal::Msg;

namespace
{

constexpr double kMillisecondsPerDay = 86400000.0;

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1 January of year 1 to the date (the civil calendar throughout).
std::int64_t DayNumber(int year, int month, int day)
{
    std::int64_t y = year - 1;
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
    {
        days += DaysInMonth(year, m);
    }
    return days + day - 1;
}

// The day number of 30 December 1899, the day 0 of a TDateTime.
const std::int64_t kEpoch = DayNumber(1899, 12, 30);

} // namespace

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
    {
        return false;
    }
    time = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / kMillisecondsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    TDateTime time = 0;
    if (!TryEncodeTime(hour, minute, second, millisecond, time))
    {
        throw EConvertError(Message(Msg::InvalidEncodeTime, hour, minute, second, millisecond));
    }
    return time;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    {
        return false;
    }
    date = static_cast<double>(DayNumber(year, month, day) - kEpoch);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date))
    {
        throw EConvertError(Message(Msg::InvalidEncodeDate, year, month, day));
    }
    return date;
}

void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& millisecond)
{
    double fraction = std::fabs(time - std::trunc(time));
    auto total = static_cast<std::int64_t>(std::llround(fraction * kMillisecondsPerDay));
    if (total >= static_cast<std::int64_t>(kMillisecondsPerDay))
    {
        total = static_cast<std::int64_t>(kMillisecondsPerDay) - 1;
    }
    millisecond = static_cast<int>(total % 1000);
    total /= 1000;
    second = static_cast<int>(total % 60);
    total /= 60;
    minute = static_cast<int>(total % 60);
    hour = static_cast<int>(total / 60);
}

void DecodeDate(TDateTime date, int& year, int& month, int& day)
{
    std::int64_t number = kEpoch + static_cast<std::int64_t>(std::trunc(date));
    if (number < 0)
    {
        year = month = day = 0;
        return;
    }
    // 400 years are 146097 days.
    std::int64_t y = (number / 146097) * 400;
    number %= 146097;
    std::int64_t centuries = number / 36524;
    if (centuries == 4)
    {
        centuries = 3;
    }
    y += centuries * 100;
    number -= centuries * 36524;
    y += (number / 1461) * 4;
    number %= 1461;
    std::int64_t years = number / 365;
    if (years == 4)
    {
        years = 3;
    }
    y += years;
    number -= years * 365;
    year = static_cast<int>(y + 1);
    month = 1;
    while (number >= DaysInMonth(year, month))
    {
        number -= DaysInMonth(year, month);
        ++month;
    }
    day = static_cast<int>(number) + 1;
}

int DayOfWeek(TDateTime date)
{
    const auto days = static_cast<std::int64_t>(std::trunc(date));
    return static_cast<int>(((days - 1) % 7 + 7) % 7) + 1;
}

// ---------------------------------------------------------------- StrToTime

namespace
{

class TimeScanner
{
public:
    TimeScanner(const AnsiString& text, const TFormatSettings& settings) : text_(text), settings_(settings) {}

    bool Scan(TDateTime& time)
    {
        Blanks();
        int baseHour = DayHalf();
        if (baseHour >= 0)
        {
            Blanks();
        }
        int hour = 0;
        int minute = 0;
        int second = 0;
        int millisecond = 0;
        if (!Number(hour))
        {
            return false;
        }
        if (Char(settings_.TimeSeparator))
        {
            if (!Number(minute))
            {
                return false;
            }
            if (Char(settings_.TimeSeparator))
            {
                if (!Number(second))
                {
                    return false;
                }
                if (Char(settings_.DecimalSeparator) && !Number(millisecond))
                {
                    return false;
                }
            }
        }
        if (baseHour < 0)
        {
            Blanks();
            baseHour = DayHalf();
        }
        if (baseHour >= 0)
        {
            if (hour == 0 || hour > 12)
            {
                return false;
            }
            hour = (hour == 12 ? 0 : hour) + baseHour;
        }
        Blanks();
        return at_ == text_.size() && TryEncodeTime(hour, minute, second, millisecond, time);
    }

private:
    void Blanks()
    {
        while (at_ < text_.size() && text_[at_] == ' ')
        {
            ++at_;
        }
    }

    bool Char(char c)
    {
        if (c && at_ < text_.size() && text_[at_] == c)
        {
            ++at_;
            return true;
        }
        return false;
    }

    // At most four digits, so that no number overflows.
    bool Number(int& value)
    {
        const std::size_t start = at_;
        value = 0;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && at_ - start < 4)
        {
            value = value * 10 + (text_[at_] - '0');
            ++at_;
        }
        return at_ > start;
    }

    bool Word(const AnsiString& word)
    {
        if (word.empty() || text_.size() - at_ < word.size())
        {
            return false;
        }
        if (AnsiCompareText(text_.substr(at_, word.size()), word) != 0)
        {
            return false;
        }
        at_ += word.size();
        return true;
    }

    // 0 for the morning, 12 for the afternoon, -1 for neither.
    int DayHalf()
    {
        if (Word(settings_.TimeAMString) || Word("AM"))
        {
            return 0;
        }
        if (Word(settings_.TimePMString) || Word("PM"))
        {
            return 12;
        }
        return -1;
    }

    const AnsiString& text_;
    const TFormatSettings& settings_;
    std::size_t at_ = 0;
};

} // namespace

bool TryStrToTime(const AnsiString& text, TDateTime& time, const TFormatSettings& settings)
{
    return TimeScanner(text, settings).Scan(time);
}

bool TryStrToTime(const AnsiString& text, TDateTime& time)
{
    return TryStrToTime(text, time, FormatSettings());
}

TDateTime StrToTime(const AnsiString& text, const TFormatSettings& settings)
{
    return internal::ParsedOrRaise<TDateTime>(text, Msg::InvalidTime,
                                              [&](TDateTime& time) { return TryStrToTime(text, time, settings); });
}

TDateTime StrToTime(const AnsiString& text)
{
    return StrToTime(text, FormatSettings());
}

TDateTime StrToTimeDef(const AnsiString& text, TDateTime fallback)
{
    return internal::ParsedOr(fallback, [&](TDateTime& time) { return TryStrToTime(text, time); });
}

// ------------------------------------------------------------ FormatDateTime

namespace
{

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWithText(const AnsiString& picture, std::size_t at, const char* word)
{
    const std::size_t length = std::strlen(word);
    if (picture.size() - at < length)
    {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i)
    {
        if (Upper(picture[at + i]) != Upper(word[i]))
        {
            return false;
        }
    }
    return true;
}

AnsiString Padded(int value, int width)
{
    AnsiString text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
    {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return text;
}

class DateTimeWriter
{
public:
    DateTimeWriter(TDateTime value, const TFormatSettings& settings) : settings_(settings)
    {
        DecodeDate(value, year_, month_, day_);
        DecodeTime(value, hour_, minute_, second_, millisecond_);
        weekDay_ = DayOfWeek(value);
    }

    void Write(const AnsiString& picture, int depth)
    {
        // A picture within a picture (the date and time forms) goes two deep
        // at most, so settings naming themselves end.
        if (depth > 2)
        {
            return;
        }
        const bool twelveHours = HasDayHalf(picture);
        bool lastWasHour = false;
        std::size_t i = 0;
        while (i < picture.size())
        {
            const char c = picture[i];
            const char u = Upper(c);
            const std::size_t run = Run(picture, i);
            bool hour = false;
            switch (u)
            {
            case '"':
            case '\'':
            {
                std::size_t end = picture.find(c, i + 1);
                if (end == AnsiString::npos)
                {
                    end = picture.size();
                }
                out_.append(picture, i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            case 'A':
                WriteDayHalf(picture, i);
                continue;
            case 'C':
                Write(settings_.ShortDateFormat, depth + 1);
                if (hour_ != 0 || minute_ != 0 || second_ != 0)
                {
                    out_ += ' ';
                    Write(settings_.LongTimeFormat, depth + 1);
                }
                i += 1;
                break;
            case 'D':
                WriteDay(run, depth);
                i += run;
                break;
            case 'M':
            {
                const std::size_t used = run > 4 ? 4 : run;
                if (lastWasHour && used <= 2)
                {
                    out_ += Padded(minute_, static_cast<int>(used));
                }
                else
                {
                    WriteMonth(used);
                }
                i += used;
                break;
            }
            case 'Y':
                out_ += run <= 2 ? Padded(year_ % 100, 2) : Padded(year_, 4);
                i += run;
                break;
            case 'H':
            {
                int shown = hour_;
                if (twelveHours)
                {
                    shown = hour_ % 12 == 0 ? 12 : hour_ % 12;
                }
                out_ += Padded(shown, run >= 2 ? 2 : 1);
                i += run;
                hour = true;
                break;
            }
            case 'N':
                out_ += Padded(minute_, run >= 2 ? 2 : 1);
                i += run;
                break;
            case 'S':
                out_ += Padded(second_, run >= 2 ? 2 : 1);
                i += run;
                break;
            case 'Z':
                out_ += Padded(millisecond_, run >= 3 ? 3 : 1);
                i += run > 3 ? 3 : run;
                break;
            case 'T':
                Write(run >= 2 ? settings_.LongTimeFormat : settings_.ShortTimeFormat, depth + 1);
                i += run >= 2 ? 2 : 1;
                break;
            case '/':
                if (settings_.DateSeparator)
                {
                    out_ += settings_.DateSeparator;
                }
                i += 1;
                // Separators keep a minute after an hour a minute.
                continue;
            case ':':
                if (settings_.TimeSeparator)
                {
                    out_ += settings_.TimeSeparator;
                }
                i += 1;
                continue;
            default:
                out_ += c;
                i += 1;
                continue;
            }
            lastWasHour = hour;
        }
    }

    const AnsiString& Text() const { return out_; }

private:
    static std::size_t Run(const AnsiString& picture, std::size_t at)
    {
        std::size_t end = at + 1;
        while (end < picture.size() && Upper(picture[end]) == Upper(picture[at]))
        {
            ++end;
        }
        return end - at;
    }

    static bool HasDayHalf(const AnsiString& picture)
    {
        internal::PictureQuotes quotes;
        for (std::size_t i = 0; i < picture.size(); ++i)
        {
            if (!quotes.Quoted(picture[i]) && (StartsWithText(picture, i, "AM/PM") ||
                                               StartsWithText(picture, i, "A/P") || StartsWithText(picture, i, "AMPM")))
            {
                return true;
            }
        }
        return false;
    }

    void WriteDayHalf(const AnsiString& picture, std::size_t& i)
    {
        const bool afternoon = hour_ >= 12;
        if (StartsWithText(picture, i, "AM/PM"))
        {
            // The case of the picture's letters.
            const std::size_t at = afternoon ? i + 3 : i;
            out_.append(picture, at, 2);
            i += 5;
        }
        else if (StartsWithText(picture, i, "A/P"))
        {
            out_ += picture[afternoon ? i + 2 : i];
            i += 3;
        }
        else if (StartsWithText(picture, i, "AMPM"))
        {
            out_ += afternoon ? settings_.TimePMString : settings_.TimeAMString;
            i += 4;
        }
        else
        {
            out_ += picture[i];
            i += 1;
        }
    }

    void WriteDay(std::size_t run, int depth)
    {
        if (run >= 5)
        {
            Write(run == 5 ? settings_.ShortDateFormat : settings_.LongDateFormat, depth + 1);
            return;
        }
        WriteNumberOrName(day_, weekDay_, run, settings_.ShortDayNames, settings_.LongDayNames);
    }

    void WriteMonth(std::size_t run)
    {
        WriteNumberOrName(month_, month_, run, settings_.ShortMonthNames, settings_.LongMonthNames);
    }

    // One or two digits of number, or the short (run 3) or long name of the
    // 1-based nameNumber.
    template <std::size_t N>
    void WriteNumberOrName(int number, int nameNumber, std::size_t run, const std::array<AnsiString, N>& shortNames,
                           const std::array<AnsiString, N>& longNames)
    {
        if (run <= 2)
        {
            out_ += Padded(number, static_cast<int>(run));
        }
        else if (nameNumber >= 1 && nameNumber <= static_cast<int>(N))
        {
            out_ += (run == 3 ? shortNames : longNames)[static_cast<std::size_t>(nameNumber - 1)];
        }
    }

    const TFormatSettings& settings_;
    AnsiString out_;
    int year_ = 0;
    int month_ = 0;
    int day_ = 0;
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
    int millisecond_ = 0;
    int weekDay_ = 1;
};

} // namespace

AnsiString FormatDateTime(const AnsiString& picture, TDateTime value, const TFormatSettings& settings)
{
    DateTimeWriter writer(value, settings);
    writer.Write(picture.empty() ? AnsiString("c") : picture, 0);
    return writer.Text();
}

AnsiString FormatDateTime(const AnsiString& picture, TDateTime value)
{
    return FormatDateTime(picture, value, FormatSettings());
}

AnsiString TimeToStr(TDateTime time, const TFormatSettings& settings)
{
    return FormatDateTime(settings.LongTimeFormat, time, settings);
}

AnsiString TimeToStr(TDateTime time)
{
    return TimeToStr(time, FormatSettings());
}

AnsiString DateToStr(TDateTime date, const TFormatSettings& settings)
{
    return FormatDateTime(settings.ShortDateFormat, date, settings);
}

AnsiString DateToStr(TDateTime date)
{
    return DateToStr(date, FormatSettings());
}

} // namespace vcl
