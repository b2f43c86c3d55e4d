// What the plug-in base needs of the report objects, kept in one place:
// the report classes are the reports layer's.
#pragma once

#include "velcore/plugin/PluginTypes.h"

#include <string>

namespace velcore::reports
{
int RequestNumber(CReportInterface* report);
void SetRequestNumber(CReportInterface* report, int number);
// Hands the reply to the report; its answer.
bool TakeReply(CReportInterface* report, CAlert& body);
void Delete(CReportInterface* report);
void Delete(CZntReportData* data);
_REPORT_TYPE Type(CZntReportData* data);
std::string Name(CReportInfo* info);
int RequestNumber(CReportInfo* info);
void SetFunction(CReportInfo* info, const std::string& function);
// A default descriptor with the number, owned by the caller (DeleteInfo);
// null while the reports layer is missing.
CReportInfo* MakeInfo(int number);
void DeleteInfo(CReportInfo* info);
} // namespace velcore::reports
