/*
 * Holds the base data of a report and a time period that is compared and copied to the second. The
 * period's assignment and its empty test both rest on the SYSTEMTIME equality defined here.
 */
#include "velcore/records/ReportRecords.h"

#include "RecordMembers.h"

#include "ReportRecordMembers.def"

// ---- CReportInterface

CReportInterface::CReportInterface(CGlobalInfo* globalInfo) : m_globalInfo(globalInfo)
{
}

CGlobalInfo* CReportInterface::GetGlobalInfo() const
{
    return m_globalInfo;
}

// ---- CZntReportData

CZntReportData::CZntReportData(_REPORT_TYPE type) : m_reportType(type)
{
}

_REPORT_TYPE CZntReportData::GetReportType() const
{
    return m_reportType;
}

// ---- PERIOD_IN_SYSTIME

bool operator==(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    // Milliseconds and the day of the week are left out: 10:00:00.000 and 10:00:00.250 on one date
    // are equal.
    return a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wYear == b.wYear &&
           a.wMonth == b.wMonth && a.wDay == b.wDay;
}

namespace
{
void CopyToTheSecond(SYSTEMTIME& target, const SYSTEMTIME& source)
{
    target.wHour = source.wHour;
    target.wMinute = source.wMinute;
    target.wSecond = source.wSecond;
    target.wDay = source.wDay;
    target.wMonth = source.wMonth;
    target.wYear = source.wYear;
}
} // namespace

PERIOD_IN_SYSTIME& PERIOD_IN_SYSTIME::operator=(const PERIOD_IN_SYSTIME& other)
{
    if (*this == other)
        return *this;
    // The copy skips milliseconds and the day of the week, so without this reset the old values of
    // those two would stay.
    Reset();
    CopyToTheSecond(m_start, other.m_start);
    CopyToTheSecond(m_end, other.m_end);
    return *this;
}

void PERIOD_IN_SYSTIME::Reset()
{
    m_start = SYSTEMTIME{};
    m_end = SYSTEMTIME{};
}

bool PERIOD_IN_SYSTIME::IsClear() const
{
    // A period whose only non-zero part is milliseconds still counts as clear.
    return m_start == SYSTEMTIME{} && m_end == SYSTEMTIME{};
}
