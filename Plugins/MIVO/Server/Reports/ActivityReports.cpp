// "USER_ACTIVITY": the trading days on which users were connected, with
// their connected minutes and transactions of the day. "M2A_USERS": the
// confirmed two-factor settings of users whose code words are delivered by
// method 3.
#include "ActivityReports.h"

#include "ReportBranches.h"

#include "Conversions.h"
#include "MivoConstants.h"
#include "XmlString.h"

#include <iterator>

namespace
{
// The activity table: trading day, user id, user, organisation code and
// name, minutes, transactions; the captions of the table's columns.
constexpr int kActivityColumnWidths[] = {16, 16, 30, 16, 30, 20, 22};
constexpr int kActivityCaptions[] = {1183, 1003, 1002, 1039, 1038, 1184, 1185};
constexpr int kActivityColumns = static_cast<int>(std::size(kActivityCaptions));
static_assert(std::size(kActivityColumnWidths) == std::size(kActivityCaptions));
} // namespace

UserActivity::UserActivity(int dayFrom, int dayTo, unsigned language, const SYSTEMTIME& reportTime,
                           const std::string& creatorName, bool xml)
    : ReportXMLBase(language, reportTime, creatorName, xml, {kActivityColumnWidths, std::end(kActivityColumnWidths)}),
      m_dayFrom(dayFrom), m_dayTo(dayTo)
{
    InitReportTitle();
}

void UserActivity::InitReportTitle()
{
    xmlText += "<ROOT_USER_ACTIVITY><Params";
    XmlAttribute("DayFrom", MivoDateToXML(m_dayFrom));
    XmlAttribute("DayTo", MivoDateToXML(m_dayTo));
    xmlText += " /><Data>";
    // The captions (row 3 here, row 1 of a continuation sheet) head every
    // printed page.
    CreateNewSheet(1182, false, emptyText, 3, 3);
    SetTitle(GRSTR(1182), 50, 1, kActivityColumns);
}

void UserActivity::Captions()
{
    std::vector<std::string> captions;
    for (int id : kActivityCaptions)
        captions.push_back(GRSTR(id));
    SetWorksheetRow(currentRow++, captions, GetCommonBoldStyleID(), 3 * lineHeight);
}

void UserActivity::NullXMLData()
{
    if (!xmlEnabled)
        return;
    xmlText += "<TradeDate>";
    m_dayOpen = true;
}

void UserActivity::AddData(const std::string& day, const Activity& row)
{
    if (!m_dayOpen || day != m_openDay)
    {
        if (m_dayOpen)
            xmlText += "</TradeDate>";
        xmlText += "<TradeDate";
        XmlAttribute("Date", day);
        xmlText += ">";
        m_openDay = day;
        m_dayOpen = true;
    }
    xmlText += "<User";
    XmlAttribute("UserID", row.userId);
    row.XmlNamesAndOrganisation(*this, "UserName");
    XmlAttribute("TotalTime", row.connectedTime);
    XmlAttribute("TotalTrans", row.transCount);
    xmlText += " />";
    if (dataCount == 0)
        Captions();
    else if (currentRow > rowLimit)
    {
        CreateNewSheet(1182, true, emptyText, 1, 1);
        Captions();
    }
    // The name takes three lines, as in the other reports.
    SetWorksheetRow(currentRow++,
                    {StrDBDateToStrReportDate(day), std::to_string(row.userId), row.CellName(),
                     std::to_string(row.orgCode), row.orgName, std::to_string(row.connectedTime),
                     std::to_string(row.transCount)},
                    GetCommonStyleID(), 3 * lineHeight);
    ++dataCount;
}

const std::string& UserActivity::Serialize()
{
    // Only what was opened is closed: a report without rows stays
    // well-formed.
    if (m_dayOpen)
        xmlText += "</TradeDate>";
    xmlText += "</Data></ROOT_USER_ACTIVITY>";
    return xmlText;
}

M2A_Users::M2A_Users(int userFilter, unsigned language, const SYSTEMTIME& reportTime, const std::string& creatorName,
                     bool xml)
    : ReportXMLBase(language, reportTime, creatorName, xml, {30, 45}), m_userFilter(userFilter)
{
    InitReportTitle();
}

void M2A_Users::InitReportTitle()
{
    if (xmlEnabled)
    {
        xmlText += "<ROOT_M2A_USERS><Params";
        XmlAttribute("UserID", m_userFilter);
        xmlText += " /><Data>";
    }
    CreateNewSheet(1071, false, emptyText, 0, 0);
    SetTitle(GRSTR(1071), 50, 1);
}

void M2A_Users::AddData(const UsersM2A& user)
{
    ++dataCount;
    if (xmlEnabled)
    {
        xmlText += "<User";
        XmlAttribute("UserID", user.userId);
        XmlAttribute("Name1", xmlstring(user.firstName));
        XmlAttribute("Name2", xmlstring(user.middleName));
        XmlAttribute("Name3", xmlstring(user.lastName));
        XmlAttribute("MethID", user.methodId);
        XmlAttribute("LastUsed", user.lastUsed);
        XmlAttribute("LastConfirmed", user.lastConfirmed);
        XmlAttribute("LastNotConfirmed", user.lastNotConfirmed);
        // The readers expect both attributes; a password is never shown.
        XmlAttribute("ServerPassword", emptyText);
        XmlAttribute("UserPassword", emptyText);
        XmlAttribute("CodeWord", xmlstring(user.codeWord));
        xmlText += " />";
    }
    const std::pair<int, std::string> rows[] = {
        {1003, std::to_string(user.userId)}, {1002, user.CellName()}, {1072, emptyText}, {1073, user.codeWord}};
    for (const auto& row : rows)
        SetWorksheetDataDefault(currentRow++, GRSTR(row.first), row.second, 0);
    ++currentRow;
    if (currentRow >= maxSheetRows)
        CreateNewSheet(1071, true, emptyText, 0, 0);
}

const std::string& M2A_Users::Serialize()
{
    if (xmlEnabled)
        xmlText += "</Data></ROOT_M2A_USERS>";
    return xmlText;
}

namespace
{
// The user's transactions of one day; 0 when they cannot be counted.
int TransactionsOfDay(ReportRequest& request, int userId, int day)
{
    CCommandDynamic command(request.module.GetConnector());
    int count = 0;
    if (OpenReportQuery(request, command,
                        "SELECT COUNT(USER_ID) FROM dbo.TRANS WITH(NOLOCK)  WHERE USER_ID = ? and  SERVER_TIME >= ? "
                        "and SERVER_TIME < ? ",
                        {ReportValue::Int(userId), ReportValue::Day(day),
                         ReportValue::Day(GetNextDate(static_cast<unsigned>(day), 1))},
                        __LINE__) &&
        command.MoveNext())
        command.GetValue(count, 1);
    return count;
}
} // namespace

void ReportUserActivity(ReportRequest& request)
{
    int dayFrom = 0;
    int dayTo = 0;
    request.ReadParams(
        [&](const std::string& name, CAlert& entry)
        {
            if (name == REPORT_PARAM_DAYFROM)
                entry >> dayFrom;
            else if (name == REPORT_PARAM_DAYTO)
                entry >> dayTo;
        });
    UserActivity builder(dayFrom, dayTo, request.language, request.ReportTime(), request.Creator(),
                         request.settings.buildXml);
    if (TMIVODB::IsValidDate(dayFrom) && TMIVODB::IsValidDate(dayTo))
    {
        const std::string sql =
            "SELECT UC.TRADE_DATE                                  , U.USER_ID                                  "
            "          , P.PERSON_FIRST_NAME                                  , P.PERSON_MIDDLE_NAME              "
            "                   , P.PERSON_LAST_NAME                                   , O.ORG_CODE               "
            "                            , O.ORG_NAME                                           , UC.TRADE_TIME   "
            "                                     FROM dbo.USER_CONNECT AS UC WITH(NOLOCK)                       "
            "INNER JOIN dbo.USERS AS U WITH(NOLOCK)                       ON UC.USER_ID = U.USER_ID             "
            "                 INNER JOIN dbo.PERSON AS P WITH(NOLOCK)                       ON U.PERSON_ID = "
            "P.PERSON_ID                           INNER JOIN dbo.ORGANIZATION AS O WITH(NOLOCK)                  "
            "     ON P.ORG_ID = O.ORG_ID WHERE UC.TRADE_DATE >= ? AND UC.TRADE_DATE < ? " +
            VisibleUsersCondition(request.VisibleUsers(), "U.USER_ID") + "ORDER BY UC.TRADE_DATE, U.USER_ID ";
        CCommandDynamic command(request.module.GetConnector());
        if (OpenReportQuery(request, command, sql,
                            {ReportValue::Day(dayFrom), ReportValue::Day(GetNextDate(static_cast<unsigned>(dayTo), 1))},
                            __LINE__))
            while (command.MoveNext())
            {
                request.CheckCancel();
                TIMESTAMP_STRUCT tradeDate = {};
                command.GetValue(tradeDate, 1);
                UserActivity::Activity row;
                command.GetValue(row.userId, 2);
                row.firstName = command.GetString(3);
                row.middleName = command.GetString(4);
                row.lastName = command.GetString(5);
                command.GetValue(row.orgCode, 6);
                row.orgName = command.GetString(7);
                command.GetValue(row.connectedTime, 8);
                row.transCount = TransactionsOfDay(request, row.userId, DBTimeStampToInt(tradeDate, 0));
                builder.AddData(DBTimeStampToStr(tradeDate, 3), row);
            }
    }
    builder.GetExcelBinary(request.workbook);
    const std::string& xml = builder.Serialize();
    request.data << (builder.dataCount != 0 && !request.workbook.empty() ? 1 : 0) << xml;
}

void ReportM2AUsers(ReportRequest& request)
{
    int userFilter = -1;
    request.ReadParams(
        [&](const std::string& name, CAlert& entry)
        {
            if (name == REPORT_PARAM_USER)
                entry >> userFilter;
        });
    M2A_Users builder(userFilter, request.language, request.ReportTime(), request.Creator(), request.settings.buildXml);
    // The passwords are not even read.
    std::string sql =
        "SELECT I.uid                                                       , P.PERSON_FIRST_NAME                 "
        "                              , P.PERSON_MIDDLE_NAME                                              , "
        "P.PERSON_LAST_NAME                                                , I.methid                             "
        "                             , I.lastused                                                        , "
        "I.lastconfirmed                                                   , I.lastnotconfirmed                  "
        "              , D.codeword                                                        FROM "
        "dbo.MIVO_2AUTH_USERS_CFG_INFO AS I WITH(NOLOCK)                       INNER JOIN "
        "dbo.MIVO_2AUTH_PWD_DELIVERY AS D WITH(NOLOCK)                       ON I.uid = D.uid                     "
        "                               INNER JOIN dbo.USERS as U WITH(NOLOCK)                              ON D.uid "
        "= U.USER_ID                                                INNER JOIN dbo.PERSON as P WITH(NOLOCK)        "
        "                     ON U.PERSON_ID = P.PERSON_ID                                        WHERE I.CONFIRMED "
        "= 1 and D.SENDMETHODID = 3 ";
    if (userFilter >= 0)
        sql += "and I.uid = " + std::to_string(userFilter) + " ";
    sql += VisibleUsersCondition(request.VisibleUsers(), "I.uid") + "ORDER BY I.methid ";
    CCommandDynamic command(request.module.GetConnector());
    if (OpenReportQuery(request, command, sql, {}, __LINE__))
        while (command.MoveNext())
        {
            request.CheckCancel();
            M2A_Users::UsersM2A user;
            command.GetValue(user.userId, 1);
            user.firstName = command.GetString(2);
            user.middleName = command.GetString(3);
            user.lastName = command.GetString(4);
            command.GetValue(user.methodId, 5);
            TIMESTAMP_STRUCT stamp = {};
            command.GetValue(stamp, 6);
            user.lastUsed = DBTimeStampToStr(stamp, 2);
            stamp = {};
            command.GetValue(stamp, 7);
            user.lastConfirmed = DBTimeStampToStr(stamp, 2);
            stamp = {};
            command.GetValue(stamp, 8);
            user.lastNotConfirmed = DBTimeStampToStr(stamp, 2);
            user.codeWord = command.GetString(9);
            builder.AddData(user);
        }
    if (builder.dataCount == 0 && request.settings.buildEmpty)
        builder.AddNullData();
    const std::string& xml = builder.Serialize();
    builder.GetExcelBinary(request.workbook);
    request.data << (builder.dataCount != 0 && !request.workbook.empty() ? 1 : 0) << xml;
}
