// "STAT_TRANS": the transactions that reached the trading system over a
// period, counted per calendar day or per user.
#include "StatTransaction.h"

#include "ReportAccessors.h"
#include "ReportBranches.h"

#include "Conversions.h"
#include "MivoConstants.h"
#include "XmlString.h"

#include "Utils/DateUtils.h"

// Counts the transactions of a period and turns the counts into an XML text and the rows of a
// workbook. ReportStatTrans reads the parameters, makes the builder and lets either CountPerDay
// fill dayCounts or CountPerUser fill users, both with the same WHERE condition. Serialize then
// writes XML and rows in one pass, so the workbook bytes have to be taken after it. At most one of
// the two containers is filled per request; the XML part of the other gets a placeholder record.
StatTransaction::StatTransaction(int dayFrom_, int dayTo_, int groupBy, int licensed, unsigned language,
                                 const SYSTEMTIME& reportTime, const std::string& creatorName, bool xml)
    : ReportXMLBase(language, reportTime, creatorName, xml, {30, 45}), dayFrom(dayFrom_), dayTo(dayTo_),
      groupByUser(groupBy != 0), licensedOnly(licensed != 0)
{
    InitReportTitle();
}

void StatTransaction::InitReportTitle()
{
    CreateNewSheet(1074, false, emptyText, 0, 0);
    SetTitle(GRSTR(licensedOnly ? 1075 : 1074) +
                 FillInTexts(GRSTR(1028), {Library::Utils::MivoDateToString(dayFrom, '.', 0),
                                           Library::Utils::MivoDateToString(dayTo, '.', 0)}),
             50, 1);
}

// Appends to xmlText and to the sheet in step, so a second call would add everything again. The
// rows are written with or without XML, while each piece of XML depends on xmlEnabled.
const std::string& StatTransaction::Serialize()
{
    // Summed in a wider type than the int counts, so that many large days cannot overflow the
    // total.
    long long total = 0;
    for (const auto& [day, count] : dayCounts)
        total += count;
    const unsigned plain = GetCommonNoBorderStyleID();
    const auto row = [this](const std::string& label, const std::string& value, unsigned style)
    {
        // The limit is tested after the write: the row that reaches it stays on its sheet, and a
        // continuation sheet is ready for the next one.
        SetWorksheetDataDefault(currentRow++, label, value, style);
        if (currentRow >= maxSheetRows)
            CreateNewSheet(1074, true, emptyText, 0, 0);
    };
    if (xmlEnabled)
    {
        xmlText += "<ROOT_STAT_TRANS><Params";
        XmlAttribute("DayFrom", MivoDateToXML(dayFrom));
        XmlAttribute("DayTo", MivoDateToXML(dayTo));
        XmlAttribute("Total", total);
        XmlAttribute("GroupBy", groupByUser ? 1 : 0);
        XmlAttribute("Licensed", licensedOnly ? 1 : 0);
        xmlText += " /><Summary>";
    }
    if (!dayCounts.empty())
    {
        row(GRSTR(1076), GRSTR(1064), plain);
        for (const auto& [day, count] : dayCounts)
        {
            if (xmlEnabled)
            {
                xmlText += "<Record";
                XmlAttribute("ServerTime", MivoDateToXML(day));
                XmlAttribute("TransCount", count);
                xmlText += " />";
            }
            row(MivoDateToXML(day), std::to_string(count), plain);
        }
        row(GRSTR(1079), std::to_string(total), plain);
    }
    else if (xmlEnabled)
    {
        // A per-user report, or a period without transactions, still gets one Record, dated
        // 19000101 with a zero count, so Summary is not left empty.
        xmlText += "<Record";
        XmlAttribute("ServerTime", MivoDateToXML(19000101));
        XmlAttribute("TransCount", 0);
        xmlText += " />";
    }
    if (xmlEnabled)
        xmlText += "</Summary><Data>";
    for (const UserTrans& user : users)
    {
        if (xmlEnabled)
        {
            xmlText += "<User";
            XmlAttribute("UserID", user.userId);
            XmlAttribute("CountTrans", user.transCount);
            user.XmlNamesAndOrganisation(*this, "UserName");
            xmlText += " />";
        }
        row(GRSTR(1077), user.CellName(), plain);
        row(GRSTR(1220), std::to_string(user.userId), plain);
        row(GRSTR(1039), std::to_string(user.orgCode), plain);
        row(GRSTR(1038), user.orgName, plain);
        row(GRSTR(1078), std::to_string(user.transCount), GetCommonUnderlineStyleID());
        // The blank row after a user bypasses the row helper, so it needs its own test of the
        // sheet limit.
        ++currentRow;
        if (currentRow >= maxSheetRows)
            CreateNewSheet(1074, true, emptyText, 0, 0);
    }
    // A per-day report fills no users, so Data gets one User of zeros and empty names. Text 1222
    // goes on the sheet only when no day was counted either.
    if (users.empty())
    {
        if (xmlEnabled)
        {
            xmlText += "<User";
            XmlAttribute("UserID", 0);
            XmlAttribute("CountTrans", 0);
            XmlAttribute("UserName1", emptyText);
            XmlAttribute("UserName2", emptyText);
            XmlAttribute("UserName3", emptyText);
            XmlAttribute("OrgCode", 0);
            XmlAttribute("OrgName", 0);
            xmlText += " />";
        }
        if (dayCounts.empty())
            SetWorksheetDataDefault(currentRow, GRSTR(1222), emptyText, GetCommonNoBorderBoldStyleID());
    }
    if (xmlEnabled)
        xmlText += "</Data></ROOT_STAT_TRANS>";
    return xmlText;
}

namespace
{
void CountPerDay(ReportRequest& request, StatTransaction& builder, const std::string& condition)
{
    CCommand<CReportTransStatTotalAccessor> command(request.module.GetConnector());
    command.command = "SELECT T.SERVER_TIME, count(T.TRANS_ID) "
                      "FROM dbo.TRANS AS T WITH(NOLOCK) " +
                      condition + "GROUP BY T.SERVER_TIME " + "ORDER BY T.SERVER_TIME ";
    if (command.QueryFailed(command.Open(request.ConnectionName(), command.command), kReportSource, __LINE__))
        return;
    while (command.MoveNext())
    {
        request.CheckCancel();
        // Adds instead of assigning, because the statement groups by the full SERVER_TIME: if two
        // groups fall on one day with 2 and 3 transactions, that day gets 5.
        builder.dayCounts[DBTimeStampToInt(command.m_SERVER_TIME, 0)] += command.m_count;
        command.ClearRecordMemory();
    }
}

// The outer joins keep transactions whose user, person or organisation is not found, so the joins
// drop none from the counts. Those without a user fall into one group, as GROUP BY puts NULLs
// together.
void CountPerUser(ReportRequest& request, StatTransaction& builder, const std::string& condition)
{
    CCommandDynamic command(request.module.GetConnector());
    const std::string sql =
        "SELECT U.USER_ID                                   , count(T.TRANS_ID)                                 "
        ", P.PERSON_FIRST_NAME                               , P.PERSON_MIDDLE_NAME                              "
        ", P.PERSON_LAST_NAME                                , O.ORG_CODE                                        "
        ", O.ORG_NAME                                        FROM dbo.TRANS AS T WITH(NOLOCK)                    "
        "LEFT OUTER JOIN dbo.USERS AS U WITH(NOLOCK)             ON T.USER_ID = U.USER_ID                            "
        "LEFT OUTER JOIN dbo.PERSON AS P WITH(NOLOCK)             ON U.PERSON_ID = P.PERSON_ID                        "
        "LEFT OUTER JOIN dbo.ORGANIZATION AS O WITH(NOLOCK)             ON P.ORG_ID = O.ORG_ID " +
        condition +
        "GROUP BY U.USER_ID                                , P.PERSON_FIRST_NAME                               "
        ", P.PERSON_MIDDLE_NAME                              , P.PERSON_LAST_NAME                                "
        ", O.ORG_CODE                                        , O.ORG_NAME "
        "ORDER BY U.USER_ID";
    if (command.QueryFailed(command.Open(request.ConnectionName(), sql), kReportSource, __LINE__))
        return;
    while (command.MoveNext())
    {
        request.CheckCancel();
        StatTransaction::UserTrans user;
        command.GetValue(user.userId, 1);
        command.GetValue(user.transCount, 2);
        user.firstName = command.GetString(3);
        user.middleName = command.GetString(4);
        user.lastName = command.GetString(5);
        command.GetValue(user.orgCode, 6);
        user.orgName = command.GetString(7);
        builder.users.push_back(std::move(user));
    }
}
} // namespace

void ReportStatTrans(ReportRequest& request)
{
    int dayFrom = 0;
    int dayTo = 0;
    int licensed = 0;
    int groupBy = 0;
    // Parameters not sent keep their zeros, which mean counting per day and taking transactions
    // whether licensed or not.
    request.ReadParams(
        [&](const std::string& name, CAlert& entry)
        {
            if (name == REPORT_PARAM_DAYFROM)
                entry >> dayFrom;
            else if (name == REPORT_PARAM_DAYTO)
                entry >> dayTo;
            else if (name == REPORT_PARAM_LICENSED)
                entry >> licensed;
            else if (name == REPORT_PARAM_GROUPBY)
                entry >> groupBy;
        });
    StatTransaction builder(dayFrom, dayTo, groupBy, licensed, request.language, request.ReportTime(),
                            request.Creator(), request.settings.buildXml);
    // A request without a valid period counts nothing; the days reach the
    // statement as numbers of their own making only.
    if (TMIVODB::IsValidDate(dayFrom) && TMIVODB::IsValidDate(dayTo))
    {
        // The upper bound is the day after dayTo, itself excluded: for the last day of a month it
        // is the first of the next, so all of dayTo counts whatever the time of day.
        const std::string condition = "WHERE T.SERVER_TIME >= '" + MivoDateToSQL(dayFrom) + "' AND T.SERVER_TIME < '" +
                                      MivoDateToSQL(GetNextDate(static_cast<unsigned>(dayTo), 1)) + "' " +
                                      (licensed != 0 ? "AND T.LICENSED <> 0 " : "") +
                                      VisibleUsersCondition(request.VisibleUsers(), "T.USER_ID");
        if (groupBy == 0)
            CountPerDay(request, builder, condition);
        else
            CountPerUser(request, builder, condition);
    }
    // xml refers to the builder's own text, so the builder must live until it is sent. Taken
    // before Serialize, the workbook would have a title and no rows.
    const std::string& xml = builder.Serialize();
    builder.GetExcelBinary(request.workbook);
    // The flag is 1 for any report when empty ones are wanted; otherwise it takes both a counted
    // day or user and a workbook with bytes in it.
    const bool hasData = request.settings.buildEmpty || (builder.Counted() && !request.workbook.empty());
    request.data << (hasData ? 1 : 0) << xml;
}
