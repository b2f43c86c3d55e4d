// Calendar times for the tests that build them field by field.
#pragma once

#include <windows.h>

namespace testtime
{

// The time given, to the second; the milliseconds and the day of the week 0.
inline SYSTEMTIME Calendar(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    return SYSTEMTIME{.wYear = year,
                      .wMonth = month,
                      .wDayOfWeek = 0,
                      .wDay = day,
                      .wHour = hour,
                      .wMinute = minute,
                      .wSecond = second,
                      .wMilliseconds = 0};
}

} // namespace testtime
