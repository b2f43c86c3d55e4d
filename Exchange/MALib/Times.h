// Points in time of the shared code, the database and the alerts.
//
// FileTime: a point in time as 100-nanosecond ticks since 1601-01-01 UTC;
// 0 means undefined. Calendar times given to it and taken from it are UTC.
//
// SYSTEMTIMEEX: a calendar record with an empty state, for a database column
// that may hold no time. An empty value has all fields 0.
//
// Alert forms (positional, each field counted):
//   FileTime::ToAlert           one nested alert holding two int fields: the
//                               low, then the high 32 bits of the ticks
//   SYSTEMTIMEEX::toAlert       a new alert of seven unsigned short fields:
//                               year, month, day, hour, minute, second,
//                               milliseconds (the caller nests it)
//   SYSTEMTIMEEX::toAlertEx     the same seven fields and the empty flag as a
//                               bool, appended to the given alert itself
//
// Database timestamps carry the fraction in nanoseconds: milliseconds x
// 1,000,000 are written; SYSTEMTIMEEX reads the milliseconds back, FileTime
// drops the fraction (a FileTime read from the database has whole seconds).
//
// Values have no lock; one thread uses a value at a time.
#pragma once

#include "Alert.h"
#include "Win32Linux.h"

#include <string>

class FileTime
{
public:
    // Undefined (0).
    FileTime();
    FileTime(const FileTime& other);
    FileTime(const FILETIME& ft);
    FileTime(const long& ticks);
    // The UTC calendar time; 0 when it cannot be converted.
    FileTime(const SYSTEMTIME& st);

    FileTime& operator=(const FileTime& other);
    FileTime& operator=(const FILETIME& ft);
    FileTime& operator=(const long& ticks);
    FileTime& operator=(const SYSTEMTIME& st);
    void Init(const FileTime& other);
    void Init(const FILETIME& ft);
    void Init(const long& ticks);

    bool operator==(const FileTime& other) const { return m_ticks == other.m_ticks; }
    bool operator!=(const FileTime& other) const { return m_ticks != other.m_ticks; }
    bool operator<(const FileTime& other) const { return m_ticks < other.m_ticks; }
    bool operator>(const FileTime& other) const { return m_ticks > other.m_ticks; }

    long ToInt64() const { return m_ticks; }
    bool IsUndefined() const { return m_ticks == 0; }
    // The current UTC time.
    FileTime& CurrentTime();

    // The UTC calendar time into out, fraction = milliseconds x 1,000,000;
    // out is left as it is when the ticks cannot be converted.
    void ToDbTimeStamp(TIMESTAMP_STRUCT* out) const;
    // Year to second of in (the fraction is not used); a null in counts as a
    // record of zeros. Answers whether the time could be converted.
    bool DbTimeToFileTime(const TIMESTAMP_STRUCT* in);

    // Reads year, month, day, hour, minute and second (six unsigned short
    // values, in this order) with the scanf-style format; false, the time
    // left alone, unless all six are read; otherwise sets the time and
    // answers the conversion's success.
    bool FromString(const char* text, const char* format);
    // The printf-style format applied to year, month, day, hour, minute and
    // second (each passed as a long), at most 31 characters.
    std::string ToString(const char* format) const;
    // "YYYY-MM-DDThh:mm:ss".
    std::string ToDataBaseTime() const;
    // "DD.MM.YYYY".
    std::string ToDateString() const;
    // "hh:mm:ss".
    std::string ToTimeString() const;
    // "DD.MM.YYYY hh:mm:ss".
    std::string ToDateTimeString() const;

    void ToAlert(CAlert& alert) const;
    void FromAlert(CAlert& alert);

private:
    bool toSystemTime(SYSTEMTIME& st) const;

    long m_ticks;
};

CAlert& operator<<(CAlert& alert, const FileTime& time);
CAlert& operator>>(CAlert& alert, FileTime& time);

// Texts of the UTC calendar time of a FILETIME.
// Nothing for an empty text or a null out; otherwise out = 0, then year to
// second read as "YYYY-MM-DDThh:mm:ss"; when at least one part was read, the
// time (missing parts 0) goes into out.
void DataBaseTime2FileTime(const std::string& text, FILETIME* out);
// "DD.MM.YYYY, hh:mm:ss".
std::string FileTime2DataTimeFormat(const FILETIME& ft);
// "YYYY-MM-DDThh:mm:ss" (empty for null).
std::string FileTime2DateTime(const FILETIME* ft);
std::string FileTime2DataBaseTime(const FILETIME& ft);
// "hh:mm:ss DD.MM.YYYY".
std::string FileTime2TimeDateFormat(const FILETIME& ft);

namespace Library
{
namespace Utils
{
// The daylight-saving flag of the current local time: positive, 0, or
// negative when unknown.
int GetIsDstFlag();
} // namespace Utils
} // namespace Library

class SYSTEMTIMEEX : public SYSTEMTIME
{
public:
    // Empty.
    SYSTEMTIMEEX();
    // A copy of all eight fields, not empty (empty when the calendar
    // conversion rejects the record).
    SYSTEMTIMEEX(const SYSTEMTIME& st);
    SYSTEMTIMEEX& operator=(const SYSTEMTIME& st);
    // Year to second; milliseconds = fraction / 1,000,000; day of week 0;
    // empty when rejected as above.
    SYSTEMTIMEEX(const TIMESTAMP_STRUCT& ts);
    SYSTEMTIMEEX& operator=(const TIMESTAMP_STRUCT& ts);
    SYSTEMTIMEEX(const SYSTEMTIMEEX& other) = default;
    SYSTEMTIMEEX& operator=(const SYSTEMTIMEEX& other) = default;

    // Equal when the empty flags are equal and year to milliseconds are
    // equal; the day of week is not compared.
    bool operator==(const SYSTEMTIMEEX& other) const;
    bool operator!=(const SYSTEMTIMEEX& other) const { return !(*this == other); }

    // All zeros when empty; otherwise the fields, fraction = milliseconds x
    // 1,000,000.
    operator tagTIMESTAMP_STRUCT const() const;
    // Null when empty; otherwise the calendar record.
    operator SYSTEMTIME const*() const;

    bool empty() const { return m_empty; }
    // All fields 0 and empty.
    void clear();
    // Sets the flag alone.
    void SetStatus(bool empty) { m_empty = empty; }
    // Hour, minute, second and milliseconds to 0; the date and the flag stay.
    void ClearTime();
    // The current local time; answers the empty flag (false on success).
    bool SetLocalTime();
    // "YYYY-MM-DD hh:mm:ss.mmm", also for an empty value.
    std::string toString() const;
    // Empty before set: -1; empty and empty: 0; set against empty or
    // unconvertible: 1; otherwise the order of the two times (-1, 0, 1).
    int compare(const SYSTEMTIMEEX& other) const;

    CAlert toAlert() const;
    // Reads the nested alert (counted once) and builds the value from its
    // seven fields as from a SYSTEMTIME (day of week 0).
    void fromAlert(CAlert& alert);
    void toAlertEx(CAlert& alert) const;
    // Reads the eight fields as they were written, the empty flag included,
    // without a validity check.
    void fromAlertEx(CAlert& alert);

private:
    void set(const SYSTEMTIME& st);

    bool m_empty;
};
