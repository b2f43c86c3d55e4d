// Dates and times: encoding, the time parser, pictures, and the format
// settings as the window model's locale gives them.
#include "VclFixture.h"
#include "vcl/SysUtils.h"
#include "win32ui/SystemSettings.h"

namespace vcl::testing
{
namespace
{

using TimeTest = VclTest;

TEST_F(TimeTest, EncodeTimeIsAFractionOfADayAndRefusesTimesOutOfRange)
{
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(0, 0, 0, 0), 0.0);
    // One millisecond short of the day's 86400000.
    EXPECT_DOUBLE_EQ(EncodeTime(23, 59, 59, 999), (86400000.0 - 1) / 86400000.0);
    // Each row puts one field just outside its range and leaves the others valid.
    const int bad[][4] = {{24, 0, 0, 0}, {-1, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
    for (const auto& t : bad)
    {
        EXPECT_THROW(EncodeTime(t[0], t[1], t[2], t[3]), EConvertError) << t[0] << ":" << t[1] << ":" << t[2];
    }
    int h = 0, m = 0, s = 0, ms = 0;
    // Whole days are ignored in decoding. With 45000 added the fraction has fewer bits left, so
    // the milliseconds must be rounded: cutting them off could give 249 for 250.
    DecodeTime(EncodeTime(17, 45, 3, 250) + 45000, h, m, s, ms);
    EXPECT_EQ((std::vector<int>{h, m, s, ms}), (std::vector<int>{17, 45, 3, 250}));
}

TEST_F(TimeTest, DatesCountDaysFromTheEndOf1899)
{
    const struct
    {
        int year, month, day;
        double serial;
    } cases[] = {{1899, 12, 30, 0},    {1900, 1, 1, 2},    {2000, 1, 1, 36526},
                 {2024, 2, 29, 45351}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.serial) << c.year;
        // The day is the serial cut towards zero: -693593.75 is still 1 January of year 1, where
        // rounding down would give the day before.
        int y = 0, m = 0, d = 0;
        // A time of day makes a date before the epoch more negative.
        DecodeDate(c.serial + (c.serial < 0 ? -0.75 : 0.75), y, m, d);
        EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{c.year, c.month, c.day})) << c.serial;
    }
    // 2023 has no 29 February, unlike 2024 in the table above; the years start at 1.
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2024, 13, 1), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    // 5 March 2024 was a Tuesday.
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 5)), 3);
    // Days of the week run from Sunday as 1 to Saturday as 7, and day zero was a Saturday.
    EXPECT_EQ(DayOfWeek(0), 7);
}

TEST_F(TimeTest, StrToTimeReadsHoursMinutesSecondsAndTheDayHalf)
{
    // A lone number is the hour. The day half may stand before or after the time, in either case;
    // 12 AM is hour 0 and 12 PM stays 12. The digits after the decimal separator are a count of
    // milliseconds, so ",5" is 5 ms and not half a second.
    const struct
    {
        const char* text;
        int h, m, s, ms;
    } cases[] = {
        {"9:30", 9, 30, 0, 0},     {"09:30:15", 9, 30, 15, 0},    {"9", 9, 0, 0, 0},
        {" 9:30 ", 9, 30, 0, 0},   {"23:59", 23, 59, 0, 0},       {"0:00", 0, 0, 0, 0},
        {"12:00 PM", 12, 0, 0, 0}, {"12:00 AM", 0, 0, 0, 0},      {"1:05 pm", 13, 5, 0, 0},
        {"PM 1:05", 13, 5, 0, 0},  {"10:20:30,5", 10, 20, 30, 5},
    };
    for (const auto& c : cases)
    {
        EXPECT_DOUBLE_EQ(StrToTime(c.text), EncodeTime(c.h, c.m, c.s, c.ms)) << c.text;
    }
}

TEST_F(TimeTest, TextsThatAreNoTimeRaiseConvertErrorsNamingThem)
{
    // With a day half the hour must be from 1 to 12, hence "13:00 PM" and "0:30 AM" are refused.
    // "9.30" fails only because the separator in force is a colon.
    for (const char* text :
         {"", "24:00", "9:60", "9:", "9:30:15:1", "abc", "13:00 PM", "0:30 AM", "9.30", "9:30x", "12345"})
    {
        try
        {
            StrToTime(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        }
        catch (const EConvertError& e)
        {
            EXPECT_NE(e.Message().find(std::string("'") + text + "'"), std::string::npos) << e.Message();
        }
        // No time of day is negative, so -1 can only be the default passed in.
        EXPECT_EQ(StrToTimeDef(text, -1), -1) << text;
    }
    // The separator is changed in a local copy and passed with the call, so the text refused above
    // is now read as 9:30.
    TFormatSettings dotted = TFormatSettings::Create();
    dotted.TimeSeparator = '.';
    EXPECT_DOUBLE_EQ(StrToTime("9.30", dotted), EncodeTime(9, 30, 0, 0));
}

TEST_F(TimeTest, FormatDateTimeWritesThePicturesForms)
{
    const TDateTime moment = EncodeDate(2024, 3, 5) + EncodeTime(13, 5, 7, 42);
    const TDateTime morning = EncodeDate(2024, 3, 5) + EncodeTime(9, 5, 0, 0);
    // "m" is the month unless it follows an hour, where it means minutes, as in "h:mm"; "n" is
    // always minutes. "/" writes the locale's date separator, so "d/m/yy" gives 5.3.24. A day-half
    // mark turns "h" to twelve hours and sets the letter case. "c" leaves out a time of zero, and
    // an empty picture works like "c". Quoted text is copied as it is.
    const struct
    {
        const char* picture;
        TDateTime value;
        std::string text;
    } cases[] = {
        {"hh:nn", morning, "09:05"},
        {"h:mm", morning, "9:05"},
        {"hh:mm:ss.zzz", moment, "13:05:07.042"},
        {"dd.mm.yyyy", moment, "05.03.2024"},
        {"d/m/yy", moment, "5.3.24"},
        {"yyyy-mm-dd hh:nn:ss", moment, "2024-03-05 13:05:07"},
        {"mmm mmmm", moment, Cp1251("мар Март")},
        {"ddd dddd", moment, Cp1251("Вт вторник")},
        {"ddddd", moment, "05.03.2024"},
        {"dddddd", moment, Cp1251("5 Март 2024 г.")},
        {"t", moment, "13:05"},
        {"tt", moment, "13:05:07"},
        {"c", moment, "05.03.2024 13:05:07"},
        {"c", EncodeDate(2024, 3, 5), "05.03.2024"},
        {"", morning, "05.03.2024 9:05:00"},
        {"h:nn am/pm", moment, "1:05 pm"},
        {"h:nn AM/PM", morning, "9:05 AM"},
        {"hA/P", moment, "1P"},
        {"'at' h \"o'clock\"", moment, "at 13 o'clock"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FormatDateTime(c.picture, c.value), c.text) << c.picture;
    }
    EXPECT_EQ(TimeToStr(morning), "9:05:00");
    EXPECT_EQ(DateToStr(moment), "05.03.2024");
}

TEST_F(TimeTest, SettingsComeFromTheModelsLocaleAndRegionalSettings)
{
    TFormatSettings russian = TFormatSettings::Create();
    EXPECT_EQ(russian.DecimalSeparator, ',');
    EXPECT_EQ(russian.ThousandSeparator, '\xA0');
    EXPECT_EQ(russian.DateSeparator, '.');
    EXPECT_EQ(russian.TimeSeparator, ':');
    EXPECT_EQ(russian.ListSeparator, ';');
    EXPECT_EQ(russian.ShortDateFormat, "dd.MM.yyyy");
    EXPECT_EQ(russian.LongDateFormat, Cp1251("d MMMM yyyy 'г.'"));
    EXPECT_EQ(russian.LongTimeFormat, "h:nn:ss");
    EXPECT_EQ(russian.ShortTimeFormat, "h:nn");
    // The name arrays count from 0, with January and Sunday first, so a DayOfWeek result needs 1
    // taken off to index the day names.
    EXPECT_EQ(russian.LongMonthNames[0], Cp1251("Январь"));
    EXPECT_EQ(russian.LongDayNames[0], Cp1251("воскресенье"));

    TFormatSettings english = TFormatSettings::Create(1033);
    EXPECT_EQ(english.DecimalSeparator, '.');
    EXPECT_EQ(english.ThousandSeparator, ',');
    EXPECT_EQ(english.ShortDateFormat, "M/d/yyyy");
    // The locale's minutes become "nn", and AMPM stands for the settings' own day-half texts, as
    // "1:05:07 PM" below shows.
    EXPECT_EQ(english.LongTimeFormat, "h:nn:ss AMPM");
    EXPECT_EQ(english.ShortTimeFormat, "h:nn AMPM");
    EXPECT_EQ(english.TimeAMString, "AM");
    EXPECT_EQ(english.ShortDayNames[1], "Mon");
    EXPECT_EQ(FormatDateTime("tt", EncodeTime(13, 5, 7, 0), english), "1:05:07 PM");

    // Changed last, because the expectations above need the locale's own values.
    win32ui::SetRegionalSetting("sTimeFormat", "HH:mm");
    win32ui::SetRegionalSetting("sThousand", " ");
    win32ui::SetRegionalSetting("sShortDate", "dd.MM.yy");
    // Read after the changes to pick them up. The new time format has no seconds, so the long and
    // short forms come out the same. DateToStr gets no settings here and must follow the new short
    // date with its two-digit year.
    const TFormatSettings changed = FormatSettings();
    EXPECT_EQ(changed.LongTimeFormat, "hh:nn");
    EXPECT_EQ(changed.ShortTimeFormat, "hh:nn");
    EXPECT_EQ(changed.ThousandSeparator, ' ');
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 5)), "05.03.24");
}

} // namespace
} // namespace vcl::testing
