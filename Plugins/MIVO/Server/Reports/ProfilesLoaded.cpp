// "CLIENT_SETTINGS_PROFILES_LOADED": the changes of client settings
// profiles over a period, who made them and when.
#include "ReportBuilders.h"
#include "ReportFrame.h"

#include "ReportController.h"

#include "Conversions.h"
#include "MivoConstants.h"

#include <ravek/events.h>

#include <cstdlib>

ClientSettingsProfilesLoaded::ClientSettingsProfilesLoaded(unsigned language, const SYSTEMTIME& reportTime,
                                                           const std::string& creatorName)
    : ReportXMLBase(language, reportTime, creatorName, false, {30, 45})
{
}

void ClientSettingsProfilesLoaded::InitReportTitle()
{
    CreateNewSheet(1223, false, emptyText, 0, 0);
    const std::string from = StrDBDateToStrReportDate(MivoDateToXML(dayFrom));
    const std::string till = StrDBDateToStrReportDate(MivoDateToXML(dayTo));
    SetTitle(GRSTR(1223) + " " + FillInTexts(GRSTR(1028), {from, till}), 50, 1);
}

void ClientSettingsProfilesLoaded::AddData(const Profile& profile)
{
    const int actions[] = {0, 1229, 1230, 1231};
    const int action = profile.changeType >= 1 && profile.changeType <= 3 ? actions[profile.changeType] : 0;
    const bool fromFile = profile.initiatorId == 0;
    const std::pair<int, std::string> rows[] = {
        {1012, profile.firmCode},
        {1001, profile.clientCode},
        {1224, profile.commissionTemplate},
        {1225, profile.leverageTemplate},
        {1226, profile.restrictionsTemplate},
        {1227, std::to_string(static_cast<unsigned long long>(profile.complexMask))},
        {1228, action != 0 ? GRSTR(action) : emptyText},
        {1232, fromFile ? GRSTR(1235) : profile.lastName + " " + profile.firstName + " " + profile.middleName},
        {1233, fromFile ? emptyText : std::to_string(profile.initiatorId)},
        {1234, StrDBTimeToStrReportTime(profile.setTime)},
    };
    for (const auto& row : rows)
        SetWorksheetDataDefault(currentRow++, GRSTR(row.first), row.second, 0);
    ++currentRow;
    if (currentRow >= maxSheetRows)
        CreateNewSheet(1223, true, emptyText, 0, 0);
    ++dataCount;
}

void ReportClientSettingsProfiles(ReportRequest& request)
{
    int user = 0;
    std::string firm;
    std::string clientCode;
    int dayFrom = 0;
    int dayTo = 0;
    request.ReadParams(
        [&](const std::string& name, CAlert& entry)
        {
            if (name == REPORT_PARAM_USER)
                entry >> user;
            else if (name == REPORT_PARAM_FIRM)
                entry >> firm;
            else if (name == REPORT_PARAM_CLIENT_CODE)
                entry >> clientCode;
            else if (name == REPORT_PARAM_DAYFROM)
                entry >> dayFrom;
            else if (name == REPORT_PARAM_DAYTO)
                entry >> dayTo;
        });
    if (!TMIVODB::IsValidDate(dayFrom) || !TMIVODB::IsValidDate(dayTo))
    {
        devent(10, "GetReport %s, user %d: no period (days %d-%d); no rows", request.name.c_str(), request.UserId(),
               dayFrom, dayTo);
        request.data << 0 << std::string();
        return;
    }
    // The period runs from the first day's midnight up to and including the
    // midnight after the last day; every request value is bound.
    std::vector<ReportValue> values = {ReportValue::Day(dayFrom),
                                       ReportValue::Day(GetNextDate(static_cast<unsigned>(dayTo), 1))};
    std::string sql = "SELECT CSP.USER_ID, CSP.CLIENT_CODE, CSP.FIRM_ID, CSP.SET_TIME, CSP.COMMISSION_TEMPL, "
                      "CSP.MARGINAL_TEMPL, CSP.RESTRICTION_TEMPL, CSP.COMPLEX_SEC_MASK, CSP.CHANGE_TYPE, "
                      "P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME "
                      "FROM dbo.CLIENT_SETTINGS_PROFILE CSP WITH(NOLOCK) "
                      "LEFT OUTER JOIN dbo.USERS AS U WITH(NOLOCK) ON CSP.USER_ID = U.USER_ID "
                      "LEFT OUTER JOIN dbo.PERSON as P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID "
                      "WHERE CSP.SET_TIME >= ? AND CSP.SET_TIME <= ?";
    if (user > 0)
    {
        sql += " AND CSP.USER_ID = ?";
        values.push_back(ReportValue::Int(user));
    }
    if (!firm.empty())
    {
        sql += " AND CSP.FIRM_ID = ?";
        values.push_back(ReportValue::Text(firm));
    }
    if (!clientCode.empty())
    {
        sql += " AND CSP.CLIENT_CODE = ?";
        values.push_back(ReportValue::Text(clientCode));
    }
    if (const std::set<int>* visible = request.VisibleUsers())
        sql += UsersCondition("CSP.USER_ID", *visible, values);
    sql += " ORDER BY CSP.SET_TIME";

    CCommandDynamic command(request.module.GetConnector());
    // A disconnection of the user cancels the statement.
    const ReportStatementWrapper guard(request.UserId(), request.module.GetPort(), request.name, command);
    if (!OpenReportQuery(request, command, sql, values, __LINE__))
    {
        request.data << 0 << std::string();
        return;
    }
    ClientSettingsProfilesLoaded builder(request.language, request.ReportTime(), request.Creator());
    builder.dayFrom = dayFrom;
    builder.dayTo = dayTo;
    builder.InitReportTitle();
    while (command.MoveNext())
    {
        request.CheckCancel();
        ClientSettingsProfilesLoaded::Profile profile;
        command.GetValue(profile.initiatorId, 1);
        profile.clientCode = command.GetString(2);
        profile.firmCode = command.GetString(3);
        TIMESTAMP_STRUCT time = {};
        command.GetValue(time, 4);
        profile.setTime = DBTimeStampToStr(time, 2);
        profile.commissionTemplate = command.GetString(5);
        profile.leverageTemplate = command.GetString(6);
        profile.restrictionsTemplate = command.GetString(7);
        // The mask is 64 bits wide: read from its decimal text.
        const std::string mask = command.GetString(8);
        profile.complexMask = std::strtoll(mask.c_str(), nullptr, 10);
        int type = 0;
        command.GetValue(type, 9);
        profile.changeType = type;
        profile.firstName = command.GetString(10);
        profile.middleName = command.GetString(11);
        profile.lastName = command.GetString(12);
        builder.AddData(profile);
    }
    if (!builder.DataPresent() && request.settings.buildEmpty)
        builder.AddNullData();
    builder.GetExcelBinary(request.workbook);
    request.data << (builder.DataPresent() && !request.workbook.empty() ? 1 : 0) << std::string();
}
