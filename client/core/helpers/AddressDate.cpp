// IP-address texts and the date forms the catalogs show and parse.
#include "velcore/helpers/Helpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

constexpr std::size_t kDateCopyLimit = 99;
constexpr std::size_t kDateTimeCopyLimit = 63;

std::string TrimSpaces(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string CorrectPart(std::string part)
{
    const std::size_t first = part.find_first_not_of('0');
    part = first == std::string::npos ? std::string() : part.substr(first);
    return part.empty() ? std::string("0") : part;
}

// Octet by octet: each of the first three ends at its '.', and is cut to
// three characters; the fourth is all after the third '.', kept whole. An
// octet whose closing '.' is missing is not taken.
std::string CorrectAddress(const std::string& address)
{
    std::string result;
    std::size_t start = 0;
    for (int octet = 0; octet < 3; ++octet)
    {
        const std::size_t dot = address.find('.', start);
        if (dot == std::string::npos)
            return result;
        if (!result.empty())
            result += '.';
        result += CorrectPart(address.substr(start, dot - start).substr(0, 3));
        start = dot + 1;
    }
    result += '.';
    result += CorrectPart(address.substr(start));
    return result;
}

int Number(const std::string& text)
{
    return std::atoi(text.c_str());
}

// Splits off the field after the last separator: the text keeps what stands
// before it. Without the separator the whole text is the field.
std::string TakeLast(std::string& text, char separator)
{
    const std::size_t at = text.rfind(separator);
    std::string field;
    if (at == std::string::npos)
    {
        field = text;
        text.clear();
    }
    else
    {
        field = text.substr(at + 1);
        text.resize(at);
    }
    return field;
}

// Day, month and year of a date text dd.mm.yyyy; how many '.' it held (at
// most two count).
int ParseDottedDate(const char* text, int& day, int& month, int& year)
{
    std::string copy = text != nullptr ? std::string(text) : std::string();
    if (copy.size() > kDateCopyLimit)
        copy.resize(kDateCopyLimit);
    if (copy.find('.') == std::string::npos)
        return 0;
    year = Number(TakeLast(copy, '.'));
    if (copy.find('.') == std::string::npos)
        return 1;
    month = Number(TakeLast(copy, '.'));
    day = Number(copy);
    return 2;
}

// The calendar check the base library's conversion leaves out: a text that
// names no date must not turn into some time of its own.
bool IsCalendarTime(const SYSTEMTIME& st)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wHour > 23 || st.wMinute > 59 ||
        st.wSecond > 59)
        return false;
    const bool leap = (st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0;
    const int days = kDays[st.wMonth - 1] + (st.wMonth == 2 && leap ? 1 : 0);
    return st.wDay >= 1 && st.wDay <= days;
}

bool ToFileTime(const SYSTEMTIME& st, FILETIME* out)
{
    FILETIME result{};
    if (!IsCalendarTime(st) || !SystemTimeToFileTime(&st, &result))
        return false;
    *out = result;
    return true;
}

} // namespace

char* CorrectPartAddressIP(char* part)
{
    if (part == nullptr)
        return part;
    const std::string corrected = CorrectPart(part);
    std::memcpy(part, corrected.c_str(), corrected.size() + 1);
    return part;
}

std::string CorrectAddressIP(char* text)
{
    if (text == nullptr)
        return {};
    std::string first = text;
    std::string second;
    const std::size_t dash = first.find('-');
    if (dash != std::string::npos)
    {
        second = first.substr(dash + 1);
        first.resize(dash);
    }
    std::string result = CorrectAddress(TrimSpaces(first));
    const std::string other = CorrectAddress(TrimSpaces(second));
    if (!other.empty())
        result += " - " + other;
    return result;
}

int ConvertDateFromFileTimeToInt(const FILETIME* time)
{
    SYSTEMTIME st{};
    if (time == nullptr || !FileTimeToSystemTime(time, &st))
        return 0;
    return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
}

std::string ConvertDateFromIntToString(int date)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%02d.%02d.%04d", date % 100, date / 100 % 100, date / 10000);
    return buffer;
}

int ConvertDateFromStringToInt(const char* text)
{
    int day = 0;
    int month = 0;
    int year = 0;
    switch (ParseDottedDate(text, day, month, year))
    {
    case 0:
        return 0;
    case 1:
        return year * 10000;
    default:
        return year * 10000 + month * 100 + day;
    }
}

void ConvertStringToSystemTime(const char* text, SYSTEMTIME* out)
{
    if (out == nullptr)
        return;
    int day = 0;
    int month = 0;
    int year = 0;
    const int found = ParseDottedDate(text, day, month, year);
    if (found >= 1)
        out->wYear = static_cast<WORD>(year);
    if (found == 2)
    {
        out->wMonth = static_cast<WORD>(month);
        out->wDay = static_cast<WORD>(day);
    }
}

void ConvertStringToFileTime(const char* text, FILETIME* out)
{
    if (text == nullptr || text[0] == '\0' || out == nullptr)
        return;
    SYSTEMTIME st{};
    ConvertStringToSystemTime(text, &st);
    // A text that names no valid date leaves the caller's value as it was.
    ToFileTime(st, out);
}

void ConvertStringDateTimeToFileTime(const char* text, FILETIME* out, bool dotted)
{
    if (text == nullptr || text[0] == '\0' || out == nullptr)
        return;
    std::string copy = text;
    if (copy.size() > kDateTimeCopyLimit)
        copy.resize(kDateTimeCopyLimit);
    SYSTEMTIME st{};
    st.wSecond = static_cast<WORD>(Number(TakeLast(copy, ':')));
    st.wMinute = static_cast<WORD>(Number(TakeLast(copy, ':')));
    st.wHour = static_cast<WORD>(Number(TakeLast(copy, dotted ? ' ' : 'T')));
    const char separator = dotted ? '.' : '-';
    const int last = Number(TakeLast(copy, separator));
    st.wMonth = static_cast<WORD>(Number(TakeLast(copy, separator)));
    const int first = Number(copy);
    st.wYear = static_cast<WORD>(dotted ? last : first);
    st.wDay = static_cast<WORD>(dotted ? first : last);
    ToFileTime(st, out);
}

std::string ConvertSystemTimeToString(SYSTEMTIME* time)
{
    if (time == nullptr)
        return {};
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%02d.%02d.%04d", time->wDay, time->wMonth, time->wYear);
    return buffer;
}
