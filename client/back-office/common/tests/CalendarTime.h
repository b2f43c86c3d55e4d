// A calendar time as the tests write one, and its FILETIME as the plug-in
// keeps its dates (the fields read as they stand, no zone shift); a time
// the calendar does not have fails the test.
#pragma once

#include "windows.h"

#include <gtest/gtest.h>

namespace korrin_test
{
inline SYSTEMTIME SystemTimeAt(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0)
{
    SYSTEMTIME calendar{};
    calendar.wYear = year;
    calendar.wMonth = month;
    calendar.wDay = day;
    calendar.wHour = hour;
    calendar.wMinute = minute;
    calendar.wSecond = second;
    return calendar;
}

inline FILETIME FileTimeAt(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0)
{
    const SYSTEMTIME calendar = SystemTimeAt(year, month, day, hour, minute, second);
    FILETIME time{};
    EXPECT_TRUE(SystemTimeToFileTime(&calendar, &time));
    return time;
}
} // namespace korrin_test
