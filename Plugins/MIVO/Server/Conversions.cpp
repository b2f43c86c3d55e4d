/*
 * Turns dates, times, numbers, texts and IPv4 ranges from one form into another. Packed integers
 * are taken apart with division and remainder, and most fixed-width results are written by the
 * small local Printf. Day arithmetic takes a detour through FILETIME ticks, so that month lengths
 * and leap years are left to the calendar calls. ODBC dates and timestamps share one text
 * formatter, DBTimeStampToStr. Failures surface in different ways: a 0 or empty result, a false,
 * an exception from CIpAddressesPair or MivoDateToSql, or a logged -1 from StrToSQLTimeStamp.
 */
#include "Conversions.h"

#include <ravek/events.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <stdexcept>

namespace
{
// One day in 100-nanosecond ticks.
constexpr long long kTicksPerDay = 864000000000LL;

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...)
{
    // Holds 63 characters and the terminator; vsnprintf cuts anything longer without a word. The
    // date, time and integer texts built here are short, so longer output belongs in StringFormat.
    char buffer[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// The dotted IPv4 text in host order; false when it is no address.
bool ReadAddress(const std::string& text, std::uint32_t& out)
{
    in_addr address{};
    if (::inet_aton(text.c_str(), &address) == 0)
        return false;
    // Host order lets addresses be compared as plain numbers, the first octet weighing most.
    out = ntohl(address.s_addr);
    return true;
}

unsigned long long ToTicks(const FILETIME& ft)
{
    // The high half is widened before the shift, because shifting a 32-bit value by 32 is
    // undefined.
    return (static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME FromTicks(unsigned long long ticks)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFULL);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}
} // namespace

std::string IntToStrA(int value)
{
    return Printf("%d", value);
}

std::string Int64ToStr(long long value)
{
    return Printf("%lld", value);
}

std::string DoubleToStr(double value, int decimals)
{
    char buffer[31];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string StringFormat(const char* format, ...)
{
    char buffer[4095];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Only a formatting error is negative. A text that was cut gives a positive n, and its
    // beginning is returned.
    if (n < 0)
        return std::string();
    return buffer;
}

int StrToInt(const std::string& text)
{
    // Leading white space is skipped and reading stops at the first character that is no digit, so
    // "12abc" gives 12.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

double StrToDouble(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

std::string& trim(std::string& text, char ch, int mode)
{
    // For mode 0 the end goes first: "xxabxx" with ch x becomes "xxab", then "ab". A text made
    // only of ch is emptied by whichever step runs first, and the other step copes with an empty
    // text.
    if (mode >= 0)
    {
        const std::size_t last = text.find_last_not_of(ch);
        text.erase(last == std::string::npos ? 0 : last + 1);
    }
    if (mode <= 0)
    {
        const std::size_t first = text.find_first_not_of(ch);
        text.erase(0, first == std::string::npos ? text.size() : first);
    }
    return text;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> slices;
    std::size_t start = 0;
    while (true)
    {
        // "a;;b" gives "a", "" and "b". After a trailing separator start equals the size, which
        // find and substr both accept, so "a;" ends with an empty slice.
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos)
        {
            slices.push_back(text.substr(start));
            break;
        }
        slices.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return slices;
}

bool compare_equal(const std::string& left, const std::string& right)
{
    if (left.size() != right.size())
        return false;
    // Only the characters of left are looked up, so the order of the arguments matters: "AA"
    // against "AB" is true, "AB" against "AA" is false.
    for (char c : left)
        if (right.find(c) == std::string::npos)
            return false;
    return true;
}

namespace
{
// Ukrainian I, i, Ghe with upturn (capital, small) of windows-1251 and the
// module's special codes.
const char kAnsiLetters[4] = {'\xB2', '\xB3', '\xA5', '\xB4'};
const char kMivoCodes[4] = {'\x01', '\x02', '\x03', '\x04'};

std::string ReplaceEach(std::string text, const char* from, const char* to)
{
    // The arrays are paired by index and carry no terminator, so the 4 must stay equal to their
    // length. The letters and codes do not overlap, so a character replaced in one pass is not
    // picked up by a later one.
    for (int i = 0; i < 4; ++i)
    {
        std::size_t pos = 0;
        while ((pos = text.find(from[i], pos)) != std::string::npos)
        {
            text[pos] = to[i];
            ++pos;
        }
    }
    return text;
}
} // namespace

std::string ReplaceAnsi2Mivo(std::string text)
{
    return ReplaceEach(std::move(text), kAnsiLetters, kMivoCodes);
}

std::string ReplaceMivo2Ansi(std::string text)
{
    return ReplaceEach(std::move(text), kMivoCodes, kAnsiLetters);
}

std::string wc2ch(std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text)
    {
        const int b = std::wctob(static_cast<wint_t>(c));
        // The result has one byte for each wide character, so positions in both texts match.
        out.push_back(static_cast<char>(b == EOF ? 0xFF : b));
    }
    return out;
}

std::wstring ch2wc(std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    // btowc expects an unsigned char value. Without the cast a byte from 0x80 up could arrive
    // negative, and 0xFF would look like EOF.
    for (char c : text)
        out.push_back(static_cast<wchar_t>(std::btowc(static_cast<unsigned char>(c))));
    return out;
}

CIpAddressesPair::CIpAddressesPair(const std::string& text)
{
    // Both ends start as the whole text, so a single address becomes a range of one.
    std::string low = text;
    std::string high = text;
    const std::size_t dash = text.find('-');
    if (dash != std::string::npos)
    {
        // A "-" at the very end leaves no high address (std::out_of_range).
        if (dash + 1 >= text.size())
            throw std::out_of_range("CIpAddressesPair: no high address");
        // The blanks around the "-" go with it, however many there are: a
        // range written without them ("10.0.0.1-10.0.0.9") means the same
        // range, and cutting a fixed character off each side would turn it
        // into another, far wider one.
        low = text.substr(0, dash);
        high = text.substr(dash + 1);
        // When nothing but blanks stands before the dash, npos + 1 wraps to 0 and low is emptied.
        // An empty text does not read as an address, so the range ends up invalid.
        low.erase(low.find_last_not_of(' ') + 1);
        const std::size_t first = high.find_first_not_of(' ');
        high.erase(0, first == std::string::npos ? high.size() : first);
    }
    // A text that is no address stands for none, never for 255.255.255.255
    // (the reading inet_addr gives it): an allowed range would otherwise let
    // an unreadable client address pass when it ends at the top address, and
    // an unreadable list entry would let such addresses pass as well.
    const bool lowOk = ReadAddress(low, m_low);
    const bool highOk = ReadAddress(high, m_high);
    m_valid = lowOk && highOk;
    if (!m_valid)
    {
        // One end may have been read before the other failed; both are overwritten so the getters
        // do not show half a range.
        m_low = 0xFFFFFFFFu;
        m_high = 0xFFFFFFFFu;
        return;
    }
    if (m_high < m_low)
        std::swap(m_low, m_high);
}

bool CIpAddressesPair::IpAddressInRange(const std::string& address) const
{
    std::uint32_t value = 0;
    // The m_valid test is needed because the placeholder ends of an invalid range would otherwise
    // match 255.255.255.255.
    if (!m_valid || !ReadAddress(address, value))
        return false;
    return m_low <= value && value <= m_high;
}

int GetCurrentDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &local) == nullptr)
        return 0;
    // tm_year counts from 1900 and tm_mon from 0: 7 March 2024 is held as 124, 2, 7 and gives
    // 20240307.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::string GetCurrentDateTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &local) == nullptr)
        return std::string();
    return Printf("%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
}

int GetNextDate(unsigned int date, int days)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(date / 10000);
    st.wMonth = static_cast<WORD>(date / 100 % 100);
    st.wDay = static_cast<WORD>(date % 100);
    FILETIME ft{};
    SystemTimeToFileTime(&st, &ft);
    // The time of day is zero, so adding whole days moves only the date; the sum is signed so that
    // negative days go back. 20240228 plus 2 days gives 20240301, passing the leap day.
    const long long ticks = static_cast<long long>(ToTicks(ft)) + static_cast<long long>(days) * kTicksPerDay;
    const FILETIME moved = FromTicks(static_cast<unsigned long long>(ticks));
    SYSTEMTIME out{};
    FileTimeToSystemTime(&moved, &out);
    return out.wYear * 10000 + out.wMonth * 100 + out.wDay;
}

int DBTimeStampConverted(TIMESTAMP_STRUCT& timestamp, int date, int time)
{
    // 20240307 splits into 2024, 3 and 7, and a time of 93005 into 9, 30 and 5.
    timestamp.year = static_cast<SQLSMALLINT>(date / 10000);
    timestamp.month = static_cast<SQLUSMALLINT>(date / 100 % 100);
    timestamp.day = static_cast<SQLUSMALLINT>(date % 100);
    timestamp.hour = static_cast<SQLUSMALLINT>(time / 10000);
    timestamp.minute = static_cast<SQLUSMALLINT>(time / 100 % 100);
    timestamp.second = static_cast<SQLUSMALLINT>(time % 100);
    return 1;
}

int DBTimeStampToInt(TIMESTAMP_STRUCT timestamp, unsigned int /*form*/)
{
    return timestamp.year * 10000 + timestamp.month * 100 + timestamp.day;
}

std::string DBTimeStampToStr(TIMESTAMP_STRUCT ts, unsigned int layout)
{
    const int year = ts.year;
    const unsigned month = ts.month, day = ts.day, hour = ts.hour, minute = ts.minute, second = ts.second;
    switch (layout)
    {
    case 2:
    case 5:
    {
        std::string text = Printf("%04d-%02u-%02uT%02u:%02u:%02u", year, month, day, hour, minute, second);
        // The finished text is compared, so all six fields must be zero: one second past midnight
        // on the zero date is kept as it is. The fraction is not part of the test.
        if (text == "0000-00-00T00:00:00")
            text = "1900-01-01T00:00:00";
        if (layout == 5 && ts.fraction != 0)
            text += Printf(".%d", static_cast<int>(ts.fraction));
        return text;
    }
    case 3:
    {
        std::string text = Printf("%04d-%02u-%02u", year, month, day);
        if (text == "0000-00-00")
            text = "1900-01-01";
        return text;
    }
    case 4:
        return Printf("%02u:%02u:%02u", hour, minute, second);
    // A zero date gets no 1900 replacement here and comes out as 00.00.0000.
    default:
        return Printf("%02u.%02u.%04d", day, month, year);
    }
}

SYSTEMTIME DBTimeStampToSystemTime(const TIMESTAMP_STRUCT& timestamp)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(timestamp.year);
    time.wMonth = timestamp.month;
    time.wDay = timestamp.day;
    time.wHour = timestamp.hour;
    time.wMinute = timestamp.minute;
    time.wSecond = timestamp.second;
    // 123456789 nanoseconds become 123 milliseconds, the rest being dropped. wDayOfWeek keeps the
    // 0 of the initialiser.
    time.wMilliseconds = static_cast<WORD>(timestamp.fraction / 1000000);
    return time;
}

std::string DBDateToStr(DATE_STRUCT date, unsigned int layout)
{
    // Time and fraction stay zero, so a zero date becomes 1900-01-01T00:00:00 in layout 2, and
    // layout 5 adds no fraction.
    TIMESTAMP_STRUCT ts{};
    ts.year = date.year;
    ts.month = date.month;
    ts.day = date.day;
    return DBTimeStampToStr(ts, layout);
}

std::string FileTimeToStr(const FILETIME& time, unsigned int layout)
{
    SYSTEMTIME st{};
    FileTimeToSystemTime(&time, &st);
    // The layout numbers are not those of DBTimeStampToStr, where 1 gives the dotted form.
    if (layout == 1)
        return Printf("%04d-%02d-%02d", st.wYear, st.wMonth, st.wDay);
    return Printf("%02d.%02d.%04d", st.wDay, st.wMonth, st.wYear);
}

std::string MivoDateToXML(int date)
{
    if (date < 0)
        date = 0;
    return Printf("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
}

std::string MivoTimeToXML(int time)
{
    if (time < 0)
        time = 0;
    return Printf("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
}

std::string MivoDateTimeToXML(int date, int time)
{
    return MivoDateToXML(date) + "T" + MivoTimeToXML(time);
}

std::string MivoDateToSQL(int date)
{
    // Negative values are not raised to 0 here, unlike in MivoDateToXML.
    return Printf("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
}

std::string MivoTimeToSQL(int time)
{
    return Printf("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
}

std::string MivoDateToSql(const std::string& text, unsigned int layout)
{
    // Parts are taken by position and the separators are not checked: "2024-03-07" and, in the
    // other layout, "07.03.2024" both give 20240307.
    if (layout == 2)
        return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2);
    return text.substr(6, 4) + text.substr(3, 2) + text.substr(0, 2);
}

int StrToSQLTimeStamp(const char* text, TIMESTAMP_STRUCT* timestamp, unsigned int layout)
{
    // A null text is handled as an empty one: layout 0 then fails, while layout 1 succeeds with
    // every part 0.
    const std::string value = text != nullptr ? text : "";
    if (timestamp != nullptr && layout == 0)
    {
        const std::size_t dot1 = value.find('.');
        const std::size_t dot2 = dot1 == std::string::npos ? std::string::npos : value.find('.', dot1 + 1);
        if (dot2 != std::string::npos)
        {
            const long day = std::strtol(value.substr(0, dot1).c_str(), nullptr, 10);
            const long month = std::strtol(value.substr(dot1 + 1, dot2 - dot1 - 1).c_str(), nullptr, 10);
            const long year = std::strtol(value.substr(dot2 + 1).c_str(), nullptr, 10);
            // strtol gives 0 for a part without digits, so this catches unreadable parts as well
            // as zeros. Nothing is stored before the test, so a failure leaves the timestamp
            // untouched.
            if (day != 0 && month != 0 && year != 0)
            {
                timestamp->day = static_cast<SQLUSMALLINT>(day);
                timestamp->month = static_cast<SQLUSMALLINT>(month);
                timestamp->year = static_cast<SQLSMALLINT>(year);
                return 0;
            }
        }
    }
    else if (timestamp != nullptr && layout == 1)
    {
        // Each part runs up to its separator; a missing separator leaves
        // the rest of the text to the part (and nothing to the later ones).
        std::size_t pos = 0;
        // Takes the next part and moves pos past its separator. Once the text is used up pos is
        // size + 1, which substr would throw on, hence the check. "2024-03" gives 2024 and 3, and
        // the remaining parts read as 0.
        auto part = [&](char end)
        {
            const std::size_t stop = value.find(end, pos);
            const std::string slice =
                pos > value.size() ? std::string()
                                   : value.substr(pos, stop == std::string::npos ? std::string::npos : stop - pos);
            pos = stop == std::string::npos ? value.size() + 1 : stop + 1;
            return std::strtol(slice.c_str(), nullptr, 10);
        };
        // The calls share pos and must run in the order of the text, so each one is a statement of
        // its own.
        const long year = part('-');
        const long month = part('-');
        const long day = part('T');
        const long hour = part(':');
        const long minute = part(':');
        // value was built from a C string and holds no '\0', so this part takes all that is left;
        // strtol stops at a fraction's dot, and "05.123" gives 5.
        const long second = part('\0');
        timestamp->year = static_cast<SQLSMALLINT>(year);
        timestamp->month = static_cast<SQLUSMALLINT>(month);
        timestamp->day = static_cast<SQLUSMALLINT>(day);
        timestamp->hour = static_cast<SQLUSMALLINT>(hour);
        timestamp->minute = static_cast<SQLUSMALLINT>(minute);
        timestamp->second = static_cast<SQLUSMALLINT>(second);
        return 0;
    }
    // A null timestamp also ends here, whatever the layout.
    devent(0, "ERROR: DateTime[%s] format is incorrect.", value.c_str());
    return -1;
}
