// Calendar times for the tests that build them field by field.
#pragma once

#include <windows.h>

namespace testtime
{

// The time given, to the second; the milliseconds and the day of the week 0.
inline SYSTEMTIME Calendar(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

} // namespace testtime
