// The stop-order reader's parameters: the client-code prefix only when
// the report filters by it.
#include "ReportAccessors.h"

std::vector<CODBC::ParamEntry> CStopOrderReportAccessor::GetParamEntries()
{
    std::vector<CODBC::ParamEntry> entries = {CODBC::Param(1, m_from), CODBC::Param(2, m_to)};
    if (m_useClientFilter)
        entries.push_back(CODBC::Param(3, m_clientFilter));
    return entries;
}
