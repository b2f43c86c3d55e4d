/*
 * Works out which rows the log window still has to fetch, and turns events, times and texts into
 * strings. LoadedRanges holds one map of fetched ranges that never overlap or touch: Add merges as
 * it inserts, and FindPageRange relies on that to find the gap around a row by looking at its two
 * neighbours. PageFor narrows that gap to one page. The time functions share one conversion and
 * one layout, in stored or local time.
 */
#include "LogPaging.h"

#include "AuditorVocabulary.h"
#include "LogTextIds.h"

#include "Domain/CInfoAuditLog.h"

#include "windows.h"

#include <algorithm>
#include <cstdio>

namespace Maudit
{
void LoadedRanges::Add(int first, int last)
{
    // An empty range, last before first, leaves the map as it is.
    if (last < first)
        return;
    // Joins the range before when this one starts right after (or inside) it.
    auto next = m_ranges.upper_bound(first);
    if (next != m_ranges.begin())
    {
        auto before = std::prev(next);
        // With [1, 100] held, adding [101, 200] gives 100 + 1 >= 101, so the old range is erased
        // and the new one grows to [1, 200].
        if (before->second + 1 >= first)
        {
            first = before->first;
            last = std::max(last, before->second);
            m_ranges.erase(before);
        }
    }
    // Swallows the ranges this one reaches, and joins the one it touches.
    next = m_ranges.lower_bound(first);
    // One new range can bridge several held ones: with [10, 20] and [31, 40] held, adding [15, 30]
    // first becomes [10, 30] above, then takes in [31, 40] here and ends as [10, 40].
    while (next != m_ranges.end() && next->first <= last + 1)
    {
        last = std::max(last, next->second);
        next = m_ranges.erase(next);
    }
    // The key is free by now, as a held range starting at first was erased above.
    m_ranges.emplace(first, last);
}

std::pair<int, int> LoadedRanges::FindPageRange(int row, int total) const
{
    // The row must be an unfetched one. For a row inside a held range the result starts after that
    // range and so does not contain the row.
    int start = 1;
    int end = total;
    const auto next = m_ranges.upper_bound(row);
    if (next != m_ranges.end())
        end = next->first - 1;
    if (next != m_ranges.begin())
        start = std::prev(next)->second + 1;
    return {start, end};
}

std::pair<int, int> LoadedRanges::PageFor(int row, int total) const
{
    const auto [start, end] = FindPageRange(row, total);
    // A gap of exactly LOG_PAGE_ROWS rows is also returned whole, since end - start is then one
    // less than the page.
    if (end - start < LOG_PAGE_ROWS)
        return {start, end};
    // In an empty map with 50000 rows, row 20000 gives 15000 to 24999, while row 49999 gives 44999
    // to 50000, cut at the end.
    const int first = std::max(start, row - LOG_PAGE_ROWS / 2);
    return {first, std::min(end, first + LOG_PAGE_ROWS - 1)};
}

namespace
{
std::string FormatSystemTime(const SYSTEMTIME& st)
{
    // Room for every field at its widest (five digits each).
    char text[48];
    std::snprintf(text, sizeof text, "%02u.%02u.%04u, %02u:%02u:%02u", st.wDay, st.wMonth, st.wYear, st.wHour,
                  st.wMinute, st.wSecond);
    return text;
}

FILETIME ToFileTime(const FileTime& time)
{
    const auto ticks = static_cast<unsigned long long>(time.ToInt64());
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}
} // namespace

std::string FormatStoredTime(const FileTime& time)
{
    const FILETIME ft = ToFileTime(time);
    SYSTEMTIME st{};
    if (!FileTimeToSystemTime(&ft, &st))
        return {};
    return FormatSystemTime(st);
}

bool FormatLocalTime(const FileTime& time, std::string& text, long& ticks)
{
    text.clear();
    const FILETIME utc = ToFileTime(time);
    FILETIME local{};
    SYSTEMTIME st{};
    // On failure ticks keeps the value the caller had in it.
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st))
        return false;
    text = FormatSystemTime(st);
    // The emulation layer's list cuts the last characters of a date cell.
    if (IsRunningUnderWine())
        text += "  ";
    ticks = static_cast<long>((static_cast<unsigned long long>(local.dwHighDateTime) << 32) | local.dwLowDateTime);
    return true;
}

std::string FormatRowText(const IAuditLogInfo& event)
{
    std::string text;
    for (unsigned id : {TEXT_COLUMN_ID, TEXT_COLUMN_TIME, TEXT_COLUMN_ADMIN, TEXT_COLUMN_USER, TEXT_COLUMN_MESSAGE})
        text += AuditorText(id) + "\t";
    text += "\r\n";
    text += std::to_string(event.GetID()) + "\t";
    text += FormatStoredTime(event.GetActionTime()) + "\t";
    text += std::to_string(event.GetAdminUid()) + "\t";
    text += std::to_string(event.GetUserUid()) + "\t";
    text += event.GetActionDetails() + "\t";
    return text;
}

std::string NormalizeLineEnds(const std::string& text, bool crlf)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Only a CR directly before an LF is dropped, and a lone CR stays. Dropping it first keeps
        // the CR added below from doubling: with crlf, "a\r\nb\n" becomes "a\r\nb\r\n".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' && crlf)
            out += '\r';
        out += text[i];
    }
    return out;
}

bool IsRunningUnderWine()
{
    // The program runs natively on this system; there is no emulation layer
    // whose list would need the padding.
    return false;
}
} // namespace Maudit
