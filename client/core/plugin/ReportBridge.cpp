#include "ReportBridge.h"

#include "velcore/records/ReportRecords.h"

#include "Alert.h"

namespace velcore::reports
{
int RequestNumber(CReportInterface* report)
{
    return report ? report->m_info.m_requestNumber : -1;
}

void SetRequestNumber(CReportInterface* report, int number)
{
    if (report)
        report->m_info.m_requestNumber = number;
}

bool TakeReply(CReportInterface* report, CAlert& body)
{
    return report && report->TakeReply(&body);
}

void Delete(CReportInterface* report)
{
    delete report;
}

void Delete(CZntReportData* data)
{
    delete data;
}

_REPORT_TYPE Type(CZntReportData* data)
{
    return data ? data->GetReportType() : -1;
}

std::string Name(CReportInfo* info)
{
    return info ? info->m_reportName : std::string();
}

int RequestNumber(CReportInfo* info)
{
    return info ? info->m_requestNumber : -1;
}

void SetFunction(CReportInfo* info, const std::string& function)
{
    if (info)
        info->m_function = function;
}

CReportInfo* MakeInfo(int number)
{
    CReportInfo* info = new CReportInfo();
    info->m_requestNumber = number;
    return info;
}

void DeleteInfo(CReportInfo* info)
{
    delete info;
}
} // namespace velcore::reports
