#include "common/ReportStart.h"

#include "velcore/plugin/PluginZNT.h"
#include "velcore/records/ReportRecords.h"

#include "Alert.h"

void korrin::StartReport(CPluginZNT& plugin, CReportInterface* report)
{
    plugin.ReportAdd(report);
    CAlert parameters;
    if (report->PrepareRequest(&parameters, 0))
        plugin.QueryReport(&report->m_info, &parameters);
    else
        plugin.ReportRemove(report);
}
