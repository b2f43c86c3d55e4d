// "NEW_ADMINS": the grants and revocations of administrator rights of the
// last days, as the audit log records them.
#include "ReportBuilders.h"
#include "ReportFrame.h"

#include "ReportController.h"

#include "Conversions.h"
#include "XmlString.h"

#include "IniFile.h"

NewADMINS::NewADMINS(int lookBackDays)
{
    m_xml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ROOT_NEW_ADMINS><Params DaysForCheck=\"" +
            std::to_string(lookBackDays) + "\" /><Data>";
}

void NewADMINS::Add(const Change_ADMIN& change)
{
    m_changes.push_back(change);
    ++m_count;
}

const std::string& NewADMINS::Serialize()
{
    for (const Change_ADMIN& change : m_changes)
        m_xml += "<Event UserID=\"" + std::string(xmlstring(change.userId)) + "\" EventType=\"" +
                 std::to_string(change.kind) + "\" EventTime=\"" + std::string(xmlstring(change.time)) + "\" />";
    m_changes.clear();
    m_xml += "</Data></ROOT_NEW_ADMINS>";
    return m_xml;
}

namespace
{
// The look-back of the instance's settings: at least 5 days.
int LookBackDays(const std::string& instanceSettingsFile)
{
    const Library::Ini::CIniFile file(instanceSettingsFile);
    const int days = StrToInt(file.GetValue("MivoOptions", "UserExpireCheckDays", std::string("5")));
    return days < 5 ? 5 : days;
}
} // namespace

void ReportNewAdmins(ReportRequest& request)
{
    const int days = LookBackDays(request.module.GetSettings().InstanceSettingsFile);
    const int firstDay = GetNextDate(static_cast<unsigned>(GetCurrentDate()), -days);
    NewADMINS builder(days);
    CCommandDynamic command(request.module.GetConnector());
    // A disconnection of the user cancels the statement.
    const ReportStatementWrapper guard(request.UserId(), request.module.GetPort(), request.name, command);
    if (OpenReportQuery(request, command,
                        "select action_time, action, action_parameter0 from audit.AUDIT_LOG WITH(NOLOCK) "
                        "where(action_time >= ?) and (action = 'DB_NEW_ADMIN' or action = 'DB_REVOKE_ADMIN')",
                        {ReportValue::Day(firstDay)}, __LINE__))
    {
        while (command.MoveNext())
        {
            request.CheckCancel();
            TIMESTAMP_STRUCT time = {};
            command.GetValue(time, 1);
            NewADMINS::Change_ADMIN change;
            change.userId = command.GetString(3);
            change.kind = command.GetString(2) == "DB_NEW_ADMIN" ? 1 : 2;
            change.time = DBTimeStampToStr(time, 1);
            builder.Add(change);
        }
    }
    request.data << (builder.Count() != 0 ? 1 : 0) << builder.Serialize();
}
