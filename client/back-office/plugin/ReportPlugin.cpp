// The plug-in's part in its reports' life.
#include "plugin/CommandSwitch.h"
#include "plugin/PluginMivo.h"
#include "reports/ReportKinds.h"

#include "Alert.h"
#include "Protocol/RequestVocabulary.h"

#include <strings.h>

namespace
{
// Every report command opens its kind through the command switch; the
// plug-in starts the expiry notice and the administrators-change report.
void RegisterReportCommands()
{
    for (int command : korrin::reports::ReportCommands())
        korrin::RegisterReportCreator(command, [](CPluginMivo& plugin, int made)
                                      { return korrin::reports::CreateReport(plugin, made); });
    CPluginMivo::SetReportStarters(
        [](CPluginMivo& plugin)
        {
            korrin::reports::StartExpiryNotice(plugin, plugin.NoticeAuthorities() != 0,
                                               plugin.NoticeCertificates() != 0);
        },
        [](CPluginMivo& plugin) { korrin::reports::StartAdminsChange(plugin); });
}

// This file is linked wherever the plug-in object is (it holds one of its
// virtual operations), so the report commands are known wherever the
// plug-in runs.
const bool g_reportsRegistered = (RegisterReportCommands(), true);
} // namespace

bool CPluginMivo::CheckAllertForError(char* data, int length)
{
    int number = 0;
    bool refusedReport = false;
    try
    {
        if (data != nullptr && length > 0)
        {
            CAlert alert = CAlert::head_of(data, static_cast<unsigned>(length), 4);
            std::string database;
            std::string function;
            int errorFlag = 0;
            alert >> database >> function >> number >> errorFlag;
            refusedReport = errorFlag == 1 && strcasecmp(function.c_str(), Requests::GetReport) == 0;
        }
    }
    catch (const std::exception&)
    {
        // The base reports an alert it cannot read.
    }
    if (!refusedReport)
        return CPluginZNT::CheckAllertForError(data, length);
    // The report would wait for a reply that never comes and refuse its kind
    // until the plug-in ends; its part files go with it.
    struct Drop
    {
        CPluginMivo& plugin;
        int number;
        ~Drop()
        {
            if (CReportInterface* report = plugin.ReportFind(number))
                plugin.ReportRemove(report);
        }
    } drop{*this, number};
    return CPluginZNT::CheckAllertForError(data, length);
}
