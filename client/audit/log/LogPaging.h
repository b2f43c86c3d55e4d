// What the log window computes without a window: which rows a page read
// asks for, the ranges of rows already fetched, the texts of a row for the
// list and the clipboard, and line-end normalising.
#pragma once

#include "Times.h"

#include <map>
#include <string>
#include <utility>

namespace Maudit
{
class IAuditLogInfo;

// A page read asks for at most this many rows around the row painted.
inline constexpr int LOG_PAGE_ROWS = 10000;

// The fetched rows as ranges [first, last] keyed by first; a range that
// touches its neighbour joins it.
class LoadedRanges
{
public:
    void Add(int first, int last);
    void Clear() { m_ranges.clear(); }
    // The gap of unfetched rows around row: from the row after the nearest
    // range before it (1 when none) to the row before the next range (total
    // when none).
    std::pair<int, int> FindPageRange(int row, int total) const;
    // The page to ask for row: the whole gap when it is shorter than a
    // page, else a page of LOG_PAGE_ROWS starting 5000 rows before the row
    // (not before the gap), cut at the gap's end.
    std::pair<int, int> PageFor(int row, int total) const;
    const std::map<int, int>& Ranges() const { return m_ranges; }

private:
    std::map<int, int> m_ranges;
};

// "DD.MM.YYYY, HH:MM:SS" of the time as it is stored (UTC); empty when it
// cannot be converted.
std::string FormatStoredTime(const FileTime& time);
// The same form of the time in local time, with its tick count in ticks;
// false (text empty) when the conversion fails.
bool FormatLocalTime(const FileTime& time, std::string& text, long& ticks);

// The clipboard's two lines of one event: the headers (ID, date/time,
// administrator, user, message, each with a TAB) and CR LF, then the values
// with a TAB after each and no line end. The time is the stored one.
std::string FormatRowText(const IAuditLogInfo& event);

// Every CR LF becomes LF; with crlf every LF then becomes CR LF.
std::string NormalizeLineEnds(const std::string& text, bool crlf);

// Whether the plug-in runs under a Windows emulation layer; false natively.
bool IsRunningUnderWine();
} // namespace Maudit
