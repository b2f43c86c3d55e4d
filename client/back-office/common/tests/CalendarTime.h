// The FILETIME of a calendar time, as the plug-in keeps its dates; a time the
// calendar does not have fails the test.
#pragma once

#include "windows.h"

#include <gtest/gtest.h>

namespace korrin_test
{
inline FILETIME FileTimeAt(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second = 0)
{
    SYSTEMTIME calendar{};
    calendar.wYear = year;
    calendar.wMonth = month;
    calendar.wDay = day;
    calendar.wHour = hour;
    calendar.wMinute = minute;
    calendar.wSecond = second;
    FILETIME time{};
    EXPECT_TRUE(SystemTimeToFileTime(&calendar, &time));
    return time;
}
} // namespace korrin_test
