// "USER_2AUTH": the log-on, log-off and two-factor events of users over a
// period, as the database's procedure reads them from the audit log.
#include "Users2Auth.h"

#include "ReportAccessors.h"
#include "ReportBranches.h"

#include "Conversions.h"
#include "MivoConstants.h"
#include "XmlString.h"

#include <cstring>

// Builds the report of users' log-on, log-off and two-factor events as a workbook and, when asked,
// as XML. ReportUser2Auth reads the request's parameters, runs the database procedure for the
// period, gives the events to AddEvents and then the users found in them to AddUser. Nothing of
// these is written until Serialize joins the two by user id, so it must come after the last add
// and before the workbook is taken. The constructor already writes the header and opens the first
// sheet.
Users_2Auth::Users_2Auth(int userFilter, unsigned dayFrom, unsigned dayTo, unsigned timeFrom, unsigned timeTo,
                         unsigned language, const SYSTEMTIME& reportTime, const std::string& creatorName, bool xml)
    : ReportXMLBase(language, reportTime, creatorName, xml, {30, 45}), m_userFilter(userFilter), m_dayFrom(dayFrom),
      m_dayTo(dayTo), m_timeFrom(timeFrom), m_timeTo(timeTo)
{
    InitReportTitle();
}

// Opens the root and Data elements, which Serialize closes, and makes the first sheet, so there is
// one even when no event follows.
void Users_2Auth::InitReportTitle()
{
    const std::string from = MivoDateTimeToXML(static_cast<int>(m_dayFrom), static_cast<int>(m_timeFrom));
    const std::string to = MivoDateTimeToXML(static_cast<int>(m_dayTo), static_cast<int>(m_timeTo));
    if (xmlEnabled)
    {
        xmlText += "<ROOT_USER_2AUTH><Params";
        XmlAttribute("UserID", m_userFilter);
        XmlAttribute("DayFrom", from);
        XmlAttribute("DayTo", to);
        xmlText += " /><Data>";
    }
    CreateNewSheet(1170, false, emptyText, 0, 0);
    SetTitle(GRSTR(1170) + FillInTexts(GRSTR(1171), {StrDBTimeToStrReportTime(from), StrDBTimeToStrReportTime(to)}), 50,
             1);
}

// Files the event under the number in its userText, behind the user's earlier events, so the order
// of the procedure's rows is kept. Serialize looks it up by the same number.
void Users_2Auth::AddEvents(const Events& event)
{
    m_events[StrToInt(event.userText)].push_back(event);
}

// dataCount counts users here, not events; ReportUser2Auth takes 0 as an empty report.
void Users_2Auth::AddUser(const Users& user)
{
    m_users.push_back(user);
    ++dataCount;
}

void Users_2Auth::Row(int labelId, const std::string& value)
{
    // Checked before the write, so the row at rowLimit is still used and the one after it starts a
    // new sheet. The break can fall inside a user's or an event's rows.
    if (currentRow > rowLimit)
        CreateNewSheet(1170, true, emptyText, 0, 0);
    SetWorksheetDataDefault(currentRow++, GRSTR(labelId), value, 0);
}

// Walks the users in the order they were added and writes each with his events. Events of a user
// who was not added do not appear. Call it once, as it appends rows and closing tags to what is
// there.
const std::string& Users_2Auth::Serialize()
{
    static const std::map<std::string, int> kActions = {
        {"SRV_USER_2AUTH", 1174}, {"SRV_USER_LOGON", 1175}, {"SRV_USER_LOGOUT", 1176}};
    for (const Users& user : m_users)
    {
        if (xmlEnabled)
        {
            xmlText += "<User";
            XmlAttribute("UserID", user.userId);
            user.XmlNamesAndOrganisation(*this, "Name");
            xmlText += " >";
        }
        Row(1003, std::to_string(user.userId));
        Row(1002, user.CellName());
        // find() is used because operator[] would add an empty list for a user without events.
        const auto events = m_events.find(user.userId);
        if (events != m_events.end())
            for (const Events& event : events->second)
            {
                if (xmlEnabled)
                {
                    xmlText += "<Event";
                    XmlAttribute("ID", event.eventId);
                    // The event's texts are held plain, so they are escaped here for the XML and
                    // go to the cells below as they are.
                    XmlAttribute("action_time", xmlstring(event.eventTime));
                    XmlAttribute("action", xmlstring(event.action));
                    XmlAttribute("db_user", xmlstring(event.dbLogin));
                    XmlAttribute("Details", xmlstring(event.details));
                    XmlAttribute("AuthType", xmlstring(event.authType));
                    XmlAttribute("Result", xmlstring(event.result));
                    XmlAttribute("UID", xmlstring(event.userText));
                    XmlAttribute("IpAddress", xmlstring(event.ipAddress));
                    xmlText += " />";
                }
                const auto action = kActions.find(event.action);
                Row(1172, StrDBTimeToStrReportTime(event.eventTime));
                // An action outside the table leaves the cell empty; the XML has its raw name. The
                // event's id, authentication type and result are in the XML only.
                Row(1173, action != kActions.end() ? GRSTR(action->second) : emptyText);
                Row(1177, event.dbLogin);
                Row(1178, event.details);
                Row(1181, event.ipAddress);
                // Leaves a blank row after the event.
                ++currentRow;
            }
        if (xmlEnabled)
            xmlText += "</User>";
    }
    if (xmlEnabled)
        xmlText += "</Data></ROOT_USER_2AUTH>";
    return xmlText;
}

namespace
{
// Asks the catalogue of the database in use. A failed query counts as no procedure, and the report
// then comes out without data.
bool ProcedureExists(ReportRequest& request)
{
    CCommandDynamic command(request.module.GetConnector());
    const std::string sql =
        request.IsPostgres()
            ? "select COUNT(*) from information_schema.routines "
              " where routine_schema = 'dbo' and routine_name = 'db_get_user_2auth_report' "
            : "select * from dbo.sysobjects "
              " where id = object_id(N'[dbo].[db_get_user_2auth_report]') and OBJECTPROPERTY(id, N'IsProcedure') = 1 ";
    if (command.QueryFailed(command.Open(request.ConnectionName(), sql), kReportSource, __LINE__) ||
        !command.MoveNext())
        return false;
    // The SQL Server query returns a row only if the procedure exists, so having one is the
    // answer. On PostgreSQL COUNT(*) returns a row in either case, and the number in it must be
    // read.
    if (!request.IsPostgres())
        return true;
    int count = 0;
    command.GetValue(count, 1);
    return count > 0;
}

// The person of a user; false when there is none or the statement failed.
bool ReadUser(ReportRequest& request, int userId, Users_2Auth::Users& user)
{
    CCommandDynamic command(request.module.GetConnector());
    // The left joins keep a user who has no person or organisation, so a missing row means that
    // the user id itself is unknown.
    const std::string sql = "SELECT P.PERSON_FIRST_NAME                  , P.PERSON_MIDDLE_NAME                   "
                            "                    , P.PERSON_LAST_NAME                                         "
                            ", O.ORG_CODE                                                 , O.ORG_NAME        "
                            "                                         FROM dbo.USERS as U WITH(NOLOCK)        "
                            "                     LEFT JOIN dbo.PERSON as P WITH(NOLOCK)                       "
                            "ON P.PERSON_ID = U.PERSON_ID                                 LEFT JOIN "
                            "dbo.ORGANIZATION as O WITH(NOLOCK) ON O.ORG_ID = P.ORG_ID WHERE U.USER_ID = " +
                            std::to_string(userId);
    if (command.QueryFailed(command.Open(request.ConnectionName(), sql), kReportSource, __LINE__) ||
        !command.MoveNext())
        return false;
    // The user is filled only after a row was found; on false he is left as he came in.
    user.userId = userId;
    user.firstName = command.GetString(1);
    user.middleName = command.GetString(2);
    user.lastName = command.GetString(3);
    command.GetValue(user.orgCode, 4);
    user.orgName = command.GetString(5);
    return true;
}
} // namespace

void ReportUser2Auth(ReportRequest& request)
{
    // These values stand when the request lacks the parameter: a filter of -1, and 0 for a missing
    // day or time.
    int userFilter = -1;
    int dayFrom = 0;
    int dayTo = 0;
    int timeFrom = 0;
    int timeTo = 0;
    request.ReadParams(
        [&](const std::string& name, CAlert& entry)
        {
            if (name == REPORT_PARAM_USER)
                entry >> userFilter;
            else if (name == REPORT_PARAM_DAYFROM)
                entry >> dayFrom;
            else if (name == REPORT_PARAM_DAYTO)
                entry >> dayTo;
            else if (name == REPORT_PARAM_TIMEFROM)
                entry >> timeFrom;
            else if (name == REPORT_PARAM_TIMETO)
                entry >> timeTo;
        });
    // Made before the procedure is looked for, so the header and the first sheet exist even if
    // there is nothing to read.
    Users_2Auth builder(userFilter, static_cast<unsigned>(dayFrom), static_cast<unsigned>(dayTo),
                        static_cast<unsigned>(timeFrom), static_cast<unsigned>(timeTo), request.language,
                        request.ReportTime(), request.Creator(), request.settings.buildXml);
    if (ProcedureExists(request))
    {
        CCommand<Cdb_get_user_2auth_reportAccessor> command(request.module.GetConnector());
        command.m_userFilter = userFilter;
        // A missing day leaves its end of the period open.
        command.m_fromNull = dayFrom == 0;
        if (dayFrom != 0)
            DBTimeStampConverted(command.m_from, dayFrom, timeFrom);
        command.m_toNull = dayTo == 0;
        // An end day without a time has to count in full, so the end moves to 00:00 of the next
        // day: 31 January becomes 1 February 00:00. With a time given, the end is that time on the
        // day itself.
        if (dayTo != 0 && timeTo != 0)
            DBTimeStampConverted(command.m_to, dayTo, timeTo);
        else if (dayTo != 0)
            DBTimeStampConverted(command.m_to, GetNextDate(static_cast<unsigned>(dayTo), 1), 0);
        // A set names a user once however many events he has, and in ascending id, which is the
        // order of the report.
        std::set<int> userIds;
        if (!command.QueryFailed(command.Open(request.ConnectionName()), kReportSource, __LINE__))
        {
            const std::set<int>* visible = request.VisibleUsers();
            while (command.MoveNext())
            {
                request.CheckCancel();
                Users_2Auth::Events event;
                event.eventId = command.m_eventId;
                event.eventTime = DBTimeStampToStr(command.m_eventTime, 2);
                event.action = command.m_action;
                event.dbLogin = command.m_dbLogin;
                event.details = command.m_details;
                event.authType = command.m_authType;
                event.result = command.m_result;
                event.userText = command.m_userText;
                event.ipAddress = command.m_ipAddress;
                const int userId = StrToInt(event.userText);
                // Done after the row's values went into the event and before the test below, so a
                // skipped row is released too.
                command.ClearRecordMemory();
                // A sub-broker's administrator sees his users' events only.
                if (visible != nullptr && visible->count(userId) == 0)
                    continue;
                builder.AddEvents(event);
                userIds.insert(userId);
            }
        }
        for (int userId : userIds)
        {
            Users_2Auth::Users user;
            // A user who cannot be read is left out, and his events with him.
            if (ReadUser(request, userId, user))
                builder.AddUser(user);
        }
    }
    if (builder.dataCount == 0 && request.settings.buildEmpty)
        builder.AddNullData();
    // Serialize writes the rows of the sheets as well as the XML, so it must run before
    // GetExcelBinary. The reference points into the builder.
    const std::string& xml = builder.Serialize();
    builder.GetExcelBinary(request.workbook);
    // The flag sent ahead of the XML is 1 only if there are users and the workbook has content; an
    // empty report sends 0 even when a sheet was built.
    request.data << (builder.dataCount != 0 && !request.workbook.empty() ? 1 : 0) << xml;
}
