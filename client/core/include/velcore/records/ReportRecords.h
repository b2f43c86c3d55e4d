// The plain records of a plug-in's reports: the descriptor of one report
// request, the base of a report, the base of a report's data holder and a
// report period.
#pragma once

#include "velcore/records/RecordShape.h"

#include "Win32Linux.h"

#include <string>

class CAlert;
class CGlobalInfo;

// The kind of a report; the plug-ins name the values.
typedef int _REPORT_TYPE;

#include "velcore/rows/ReportRecords.def"

// One report request.
class VELCORE_API CReportInfo
{
public:
    VEL_RECORD_DECLARE(CReportInfo, CONSTRUCTOR, COPY, DESTRUCTOR, ASSIGN)
    // Null gives a default record.
    CReportInfo(const CReportInfo* other);

    VEL_DECLARE_FIELDS(VEL_CREPORTINFO_FIELDS)
};

// A plug-in's report: it writes its request's parameters and takes the
// reply. The plug-in base keeps it while the request is under way.
class VELCORE_API CReportInterface
{
public:
    explicit CReportInterface(CGlobalInfo* globalInfo);
    CReportInterface(const CReportInterface&) = delete;
    CReportInterface& operator=(const CReportInterface&) = delete;

    // Writes the report's parameters into the alert.
    virtual bool PrepareRequest(CAlert* parameters, unsigned int flags) = 0;
    virtual bool TakeReply(CAlert* reply) = 0;
    virtual ~CReportInterface();

    CGlobalInfo* GetGlobalInfo() const;

    CReportInfo m_info;

protected:
    // Not owned.
    CGlobalInfo* m_globalInfo;
};

// The base of a report's data holder.
class VELCORE_API CZntReportData
{
public:
    virtual ~CZntReportData();
    _REPORT_TYPE GetReportType() const;

protected:
    explicit CZntReportData(_REPORT_TYPE type);
    CZntReportData(const CZntReportData& other);
    CZntReportData& operator=(const CZntReportData& other);

    _REPORT_TYPE m_reportType;
};

// Calendar times equal from the year to the second; the milliseconds and
// the day of the week do not count.
VELCORE_API bool operator==(const SYSTEMTIME& a, const SYSTEMTIME& b);

// A report period.
class VELCORE_API PERIOD_IN_SYSTIME
{
public:
    // Clear.
    PERIOD_IN_SYSTIME();
    VEL_RECORD_DECLARE(PERIOD_IN_SYSTIME, COPY, DESTRUCTOR, EQUALITY)
    // Copies nothing when equal; otherwise the year to the second of both
    // ends, with milliseconds and day of the week 0.
    PERIOD_IN_SYSTIME& operator=(const PERIOD_IN_SYSTIME& other);

    void Reset();
    // Year to second of both ends are 0.
    bool IsClear() const;

    VEL_DECLARE_FIELDS(VEL_PERIOD_IN_SYSTIME_FIELDS)
};
