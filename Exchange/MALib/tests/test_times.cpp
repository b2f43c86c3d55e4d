// FileTime and SYSTEMTIMEEX: ticks, calendar, texts, database and alert
// forms.
#include "Times.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace
{
// The day of week stays 0 whatever the date is; a test that needs it sets it itself.
SYSTEMTIME st(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0)
{
    SYSTEMTIME r{};
    r.wYear = y;
    r.wMonth = mo;
    r.wDay = d;
    r.wHour = h;
    r.wMinute = mi;
    r.wSecond = s;
    r.wMilliseconds = ms;
    return r;
}

// Splits the 64-bit tick count into its low and high halves.
FILETIME ftOf(long ticks)
{
    const unsigned long u = static_cast<unsigned long>(ticks);
    return FILETIME{static_cast<DWORD>(u & 0xFFFFFFFF), static_cast<DWORD>(u >> 32)};
}

// Copies the alert's raw bytes, so that a whole encoding can be compared at once.
std::vector<unsigned char> image(const CAlert& a)
{
    return std::vector<unsigned char>(a.get_data(), a.get_data() + a.get_size());
}
} // namespace

TEST(FileTimeValue, TicksAndUndefined)
{
    EXPECT_TRUE(FileTime().IsUndefined());
    // The first moment of 1601 is tick 0, which is also the undefined value, so the two cannot be
    // told apart.
    EXPECT_TRUE(FileTime(st(1601, 1, 1)).IsUndefined());
    // The ticks of 100 ns between 1601 and 1970, the offset from Unix time that wallTicks below
    // adds as well.
    EXPECT_EQ(FileTime(st(1970, 1, 1)).ToInt64(), 116444736000000000L);
    const long ticks = 133489191030000000L;
    EXPECT_EQ(FileTime(ticks).ToInt64(), ticks);
    EXPECT_EQ(FileTime(ftOf(ticks)).ToInt64(), ticks);
    EXPECT_EQ(FileTime(st(2024, 1, 5, 9, 5, 3)).ToInt64(), ticks);

    FileTime t;
    t = st(2024, 1, 5, 9, 5, 3);
    EXPECT_EQ(t.ToInt64(), ticks);
    t = 5L;
    EXPECT_EQ(t.ToInt64(), 5);
    t = ftOf(7);
    EXPECT_EQ(t.ToInt64(), 7);
    t.Init(FileTime(9L));
    EXPECT_EQ(t.ToInt64(), 9);
    t.Init(ftOf(10));
    EXPECT_EQ(t.ToInt64(), 10);
    t.Init(11L);
    EXPECT_EQ(t.ToInt64(), 11);

    EXPECT_TRUE(FileTime(1L) < FileTime(2L));
    EXPECT_TRUE(FileTime(2L) > FileTime(1L));
    EXPECT_TRUE(FileTime(2L) == FileTime(2L));
    EXPECT_TRUE(FileTime(2L) != FileTime(3L));
}

TEST(FileTimeValue, CurrentTimeIsNow)
{
    // The bounds read the fine wall clock CurrentTime reads, in its whole
    // milliseconds (as ticks of 100 ns since 1601). time() may read the
    // kernel's coarse clock, a tick behind.
    const auto wallTicks = []
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() * 10000L +
               116444736000000000L;
    };
    // The two readings enclose the call. Both are cut to whole milliseconds, so a value with finer
    // ticks could come out above the second one.
    const long before = wallTicks();
    FileTime now;
    // The call returns the object itself, so it can be used within an expression.
    EXPECT_EQ(&now.CurrentTime(), &now);
    const long after = wallTicks();
    EXPECT_GE(now.ToInt64(), before);
    EXPECT_LE(now.ToInt64(), after);
}

TEST(FileTimeValue, Texts)
{
    const FileTime t(st(2024, 1, 5, 9, 5, 3));
    EXPECT_EQ(t.ToDataBaseTime(), "2024-01-05T09:05:03");
    EXPECT_EQ(t.ToDateTimeString(), "05.01.2024 09:05:03");
    EXPECT_EQ(t.ToDateString(), "05.01.2024");
    EXPECT_EQ(t.ToTimeString(), "09:05:03");
    // The format gets six long values, from the year down to the second, so the conversions must
    // be %ld. Leading zeros appear only if the format asks for them.
    EXPECT_EQ(t.ToString("%ld/%ld/%ld %ld-%ld-%ld"), "2024/1/5 9-5-3");
    // At most 31 characters.
    EXPECT_EQ(t.ToString("%ld %ld %ld %ld %ld %ld ..........................").size(), 31u);

    const FILETIME ft = ftOf(t.ToInt64());
    EXPECT_EQ(FileTime2TimeDateFormat(ft), "09:05:03 05.01.2024");
    EXPECT_EQ(FileTime2DataTimeFormat(ft), "05.01.2024, 09:05:03");
    EXPECT_EQ(FileTime2DataBaseTime(ft), "2024-01-05T09:05:03");
    // This form takes a pointer, and null gives an empty text.
    EXPECT_EQ(FileTime2DateTime(&ft), "2024-01-05T09:05:03");
    EXPECT_EQ(FileTime2DateTime(nullptr), "");
}

TEST(FileTimeValue, FromString)
{
    FileTime t(42L);
    // The fields are read as unsigned 16-bit numbers, hence %hu.
    const char* format = "%hu-%hu-%hu %hu:%hu:%hu";
    // All six fields must be read; otherwise the call fails and the old value, 42 here, stays.
    EXPECT_FALSE(t.FromString("2024-01-05 09:05", format)); // five of six
    EXPECT_EQ(t.ToInt64(), 42);
    EXPECT_FALSE(t.FromString(nullptr, format));
    EXPECT_TRUE(t.FromString("2024-01-05 09:05:03", format));
    EXPECT_EQ(t.ToDataBaseTime(), "2024-01-05T09:05:03");

    // Fields out of their range name no calendar time: refused, the time
    // kept, never rolled over into another day.
    for (const char* text : {"2024-02-30 00:00:00", "2023-02-29 00:00:00", "2024-13-01 00:00:00", "2024-00-10 00:00:00",
                             "2024-04-31 00:00:00", "2024-01-01 24:00:00", "2024-01-01 00:60:00", "2024-01-01 00:00:60",
                             "1600-12-31 00:00:00"})
    {
        EXPECT_FALSE(t.FromString(text, format)) << text;
        EXPECT_EQ(t.ToDataBaseTime(), "2024-01-05T09:05:03") << text;
    }
    // The 29th of February is accepted in the leap year 2024, while the same day of 2023 was
    // refused above.
    EXPECT_TRUE(t.FromString("2024-02-29 23:59:59", format));
    EXPECT_EQ(t.ToDataBaseTime(), "2024-02-29T23:59:59");
}

TEST(FileTimeValue, DatabaseTimestamps)
{
    const FileTime t(st(2024, 1, 5, 9, 5, 3, 250));
    TIMESTAMP_STRUCT ts{};
    t.ToDbTimeStamp(&ts);
    EXPECT_EQ(ts.year, 2024);
    EXPECT_EQ(ts.month, 1);
    EXPECT_EQ(ts.day, 5);
    EXPECT_EQ(ts.hour, 9);
    EXPECT_EQ(ts.minute, 5);
    EXPECT_EQ(ts.second, 3);
    // The fraction counts nanoseconds: 250 ms are 250000000.
    EXPECT_EQ(ts.fraction, 250000000u);
    t.ToDbTimeStamp(nullptr);

    FileTime back;
    // The way back drops the fraction, so a time with milliseconds does not survive the round trip
    // unchanged.
    EXPECT_TRUE(back.DbTimeToFileTime(&ts));
    EXPECT_EQ(back.ToInt64(), FileTime(st(2024, 1, 5, 9, 5, 3)).ToInt64()); // whole seconds
    EXPECT_NE(back, t);

    // Here the milliseconds are kept, 250000000 / 1000000 = 250, but the day of week is not worked
    // out from the date.
    SYSTEMTIMEEX ex(ts);
    EXPECT_FALSE(ex.empty());
    EXPECT_EQ(ex.wMilliseconds, 250);
    EXPECT_EQ(ex.wDayOfWeek, 0);
}

TEST(FileTimeValue, DataBaseTextIntoFiletime)
{
    FILETIME ft{1, 1};
    // A date without a time means midnight.
    DataBaseTime2FileTime("2024-01-05", &ft);
    EXPECT_EQ(FileTime(ft).ToDataBaseTime(), "2024-01-05T00:00:00");
    DataBaseTime2FileTime("2024-01-05T09:05:03", &ft);
    EXPECT_EQ(FileTime(ft).ToDataBaseTime(), "2024-01-05T09:05:03");
    FILETIME untouched{1, 2};
    // An empty text leaves the target as it was, while a text that is no time sets it to zero. A
    // caller who may pass an empty text has to initialise the target first.
    DataBaseTime2FileTime("", &untouched);
    EXPECT_EQ(untouched.dwLowDateTime, 1u);
    EXPECT_EQ(untouched.dwHighDateTime, 2u);
    DataBaseTime2FileTime("not a time", &untouched);
    EXPECT_EQ(untouched.dwLowDateTime, 0u);
    EXPECT_EQ(untouched.dwHighDateTime, 0u);
    DataBaseTime2FileTime("2024-01-05", nullptr);
}

TEST(FileTimeValue, AlertForm)
{
    // All eight bytes differ, so a swapped half or byte order would show in the image.
    const long ticks = 0x0123456789ABCDEFL;
    CAlert a;
    a << FileTime(ticks);
    EXPECT_EQ(a.get_fields_count(), 1u);
    // One nested alert of two counted ints: low, then high.
    const std::vector<unsigned char> expected = {
        0x01, 0x00, 0x00, 0x00,       // outer count
        0x08, 0x0E, 0x00, 0x00, 0x00, // nested alert, 14 bytes
        0x02, 0x00, 0x00, 0x00,       // inner count
        0x03, 0xEF, 0xCD, 0xAB, 0x89, // low
        0x03, 0x67, 0x45, 0x23, 0x01, // high
    };
    // The 14 bytes of the nested alert are its count of 4 and two numbers of 5, each with a type
    // byte in front.
    EXPECT_EQ(image(a), expected);
    // Reading starts where set_begin puts it, and it uses the fields up: the alert is empty
    // afterwards.
    a.set_begin();
    FileTime back;
    a >> back;
    EXPECT_EQ(back.ToInt64(), ticks);
    EXPECT_TRUE(a.empty());

    CAlert wrong;
    wrong << 5;
    wrong.set_begin();
    // A plain number stands where the nested alert is expected, and this is reported by an
    // exception.
    EXPECT_THROW(wrong >> back, CAlertException);
}

TEST(FileTimeValue, DstFlag)
{
    const int flag = Library::Utils::GetIsDstFlag();
    // The flag depends on the time zone and date of the machine, so only its lower bound can be
    // checked.
    EXPECT_GE(flag, -1);
}

TEST(SystemTimeEx, EmptyAndSet)
{
    SYSTEMTIMEEX e;
    EXPECT_TRUE(e.empty());
    // An empty value converts to a null pointer, so code using the conversion must be ready for
    // null.
    EXPECT_EQ(static_cast<const SYSTEMTIME*>(e), nullptr);
    EXPECT_EQ(e.toString(), "0000-00-00 00:00:00.000");
    const tagTIMESTAMP_STRUCT zero = e;
    EXPECT_EQ(zero.year, 0);
    EXPECT_EQ(zero.fraction, 0u);

    SYSTEMTIMEEX s(st(2024, 1, 5, 9, 5, 3, 7));
    EXPECT_FALSE(s.empty());
    const SYSTEMTIME* p = s;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->wYear, 2024);
    EXPECT_EQ(s.toString(), "2024-01-05 09:05:03.007");
    const tagTIMESTAMP_STRUCT ts = s;
    EXPECT_EQ(ts.fraction, 7000000u);
    EXPECT_EQ(ts.second, 3);

    // Only the time of day is zeroed; the date stays and the value still counts as set.
    s.ClearTime();
    EXPECT_EQ(s.toString(), "2024-01-05 00:00:00.000");
    EXPECT_FALSE(s.empty());
    // The flag and the fields are independent: this marks the value empty but keeps its year,
    // while clear zeroes the fields too.
    s.SetStatus(true);
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.wYear, 2024); // the flag alone
    s.clear();
    EXPECT_EQ(s.toString(), "0000-00-00 00:00:00.000");

    SYSTEMTIMEEX now;
    // The false result goes with a value that has been set, so it must not be read as a failure.
    EXPECT_FALSE(now.SetLocalTime());
    EXPECT_FALSE(now.empty());
    EXPECT_GE(now.wYear, 2024);

    SYSTEMTIMEEX assigned;
    assigned = st(2023, 12, 31);
    EXPECT_FALSE(assigned.empty());
    TIMESTAMP_STRUCT t{};
    t.year = 2022;
    t.month = 6;
    t.day = 1;
    t.fraction = 999999999;
    assigned = t;
    // The division cuts off: 999999999 / 1000000 gives 999, where rounding up would give 1000, no
    // valid millisecond.
    EXPECT_EQ(assigned.wMilliseconds, 999);
}

TEST(SystemTimeEx, EqualityAndCompare)
{
    SYSTEMTIME a = st(2024, 1, 5, 9, 5, 3);
    SYSTEMTIME b = a;
    b.wDayOfWeek = 3;
    EXPECT_TRUE(SYSTEMTIMEEX(a) == SYSTEMTIMEEX(b)); // the day of week is not compared
    SYSTEMTIME c = a;
    c.wMilliseconds = 1;
    EXPECT_TRUE(SYSTEMTIMEEX(a) != SYSTEMTIMEEX(c));
    SYSTEMTIMEEX emptyOne;
    SYSTEMTIMEEX flagged(a);
    flagged.SetStatus(true);
    // Equality looks at the fields even when both values are empty, so two empty values can be
    // unequal.
    EXPECT_FALSE(emptyOne == flagged); // same flag, other fields

    const SYSTEMTIMEEX set(a), later(st(2024, 1, 5, 9, 5, 4)), none;
    // An empty value sorts before a set one, and two empty ones without fields compare as equal.
    EXPECT_EQ(none.compare(set), -1);
    EXPECT_EQ(set.compare(none), 1);
    EXPECT_EQ(none.compare(SYSTEMTIMEEX()), 0);
    EXPECT_EQ(set.compare(later), -1);
    EXPECT_EQ(later.compare(set), 1);
    // The two differ only in the day of week, which the ordering ignores as well.
    EXPECT_EQ(set.compare(SYSTEMTIMEEX(b)), 0);
}

TEST(SystemTimeEx, AlertForms)
{
    SYSTEMTIME in = st(2024, 1, 5, 9, 5, 3, 250);
    in.wDayOfWeek = 5;
    const SYSTEMTIMEEX value(in);

    CAlert outer;
    outer << value.toAlert();
    outer.set_begin();
    SYSTEMTIMEEX back;
    back.fromAlert(outer);
    EXPECT_TRUE(back == value);
    // The day of week 5 is not carried by this form and comes back as 0; the values are equal all
    // the same.
    EXPECT_EQ(back.wDayOfWeek, 0);
    EXPECT_TRUE(outer.empty());

    // The seven-field form has no empty flag: on Linux an empty value comes
    // back set, with all fields 0.
    CAlert fromEmpty;
    fromEmpty << SYSTEMTIMEEX().toAlert();
    fromEmpty.set_begin();
    // Starts out filled, so the zeros checked below must come from the alert.
    SYSTEMTIMEEX zero(in);
    zero.fromAlert(fromEmpty);
    EXPECT_FALSE(zero.empty());
    EXPECT_EQ(zero.toString(), "0000-00-00 00:00:00.000");

    const CAlert seven = value.toAlert();
    EXPECT_EQ(seven.get_fields_count(), 7u);

    // The eight-field form carries the flag.
    CAlert ex;
    SYSTEMTIMEEX().toAlertEx(ex);
    value.toAlertEx(ex);
    // The values are appended to the same alert as plain fields, eight each, not as nested alerts.
    // They must therefore be read back in the order they were written.
    EXPECT_EQ(ex.get_fields_count(), 16u);
    ex.set_begin();
    // The first target starts as a set value, so its empty state afterwards can only come from the
    // flag read.
    SYSTEMTIMEEX e1(in), e2;
    e1.fromAlertEx(ex);
    e2.fromAlertEx(ex);
    EXPECT_TRUE(e1.empty());
    EXPECT_TRUE(e1 == SYSTEMTIMEEX());
    EXPECT_FALSE(e2.empty());
    EXPECT_TRUE(e2 == value);
    EXPECT_TRUE(ex.empty());
}
