// "INACTIVE_USERS": the users who have not been active for a number of
// days, as the database's procedure selects them.
#include "ReportBuilders.h"
#include "ReportFrame.h"

#include "ReportController.h"

#include "Conversions.h"
#include "MivoConstants.h"

#include <ravek/events.h>

#include <stdexcept>

// Writes nothing yet. The title needs inactivePeriod and inactiveFrom, which are set after
// construction, so it waits for the first user, or for ReportInactiveUsers when there is none.
UsersInactivity::UsersInactivity(unsigned language, const SYSTEMTIME& reportTime, const std::string& creatorName,
                                 bool xml)
    : ReportXMLBase(language, reportTime, creatorName, xml, {30, 45})
{
}

void UsersInactivity::InitReportTitle()
{
    if (xmlEnabled)
    {
        xmlText += "<ROOT_USERS_INACTIVITY><Params";
        XmlAttribute("InactiveFrom", inactiveFrom);
        XmlAttribute("InactivePeriod", inactivePeriod);
        // Data stays open: AddData puts the User elements into it and ReportInactiveUsers closes
        // it together with the root.
        xmlText += " /><Data>";
    }
    CreateNewSheet(1188, false, emptyText, 0, 0);
    SetTitle(GRSTR(1188) + " " + FillInTexts(GRSTR(1189), {std::to_string(inactivePeriod), inactiveFrom}), 50, 1);
    m_titleWritten = true;
}

void UsersInactivity::AddData(const UserInfo& user)
{
    // Here dataCount is a flag and not a count: it goes from 0 to 1 with the first user and stays
    // there, so the title is written once.
    if (dataCount == 0)
    {
        InitReportTitle();
        dataCount = 1;
    }
    if (xmlEnabled)
    {
        xmlText += "<User";
        XmlAttribute("UserID", user.userId);
        user.XmlNamesAndOrganisation(*this, "UserName");
        XmlAttribute("LastActivity", user.lastActivity);
        xmlText += " />";
    }
    // Label id and value of each sheet row, in the order in which they appear.
    const std::pair<int, std::string> rows[] = {
        {1003, std::to_string(user.userId)},  {1002, user.CellName()},   {1038, user.orgName},
        {1039, std::to_string(user.orgCode)}, {1190, user.lastActivity},
    };
    for (const auto& row : rows)
        SetWorksheetDataDefault(currentRow++, GRSTR(row.first), row.second, 0);
    // Leaves an empty row between users. The sheet limit is tested only after a whole user, so the
    // five rows of one user stay together on a sheet.
    ++currentRow;
    if (currentRow > maxSheetRows)
        CreateNewSheet(1188, true, emptyText, 0, 0);
}

namespace
{
// Reads the procedure's rows into the builder; throws std::runtime_error
// when the call fails or the user disconnects.
void ReadInactiveUsers(ReportRequest& request, UsersInactivity& builder)
{
    CCommandDynamic command(request.module.GetConnector());
    // A disconnection of the user cancels the statement.
    const ReportStatementWrapper guard(request.UserId(), request.module.GetPort(), request.name, command);
    if (!OpenReportQuery(request, command, "{ CALL dbo.REPORT_INACTIVE_USERS (?) }",
                         {ReportValue::Int(builder.inactivePeriod)}, __LINE__))
        throw std::runtime_error(command.GetError());
    const std::set<int>* visible = request.VisibleUsers();
    while (command.MoveNext())
    {
        // Tested before the visibility filter, so a cancellation is also noticed during a long run
        // of skipped rows.
        request.CheckCancel();
        // The start date of the period is taken from column 8 of the first row that has one. This
        // happens before the filter and before AddData, because the title written with the first
        // user already shows the date.
        if (builder.inactiveFrom.empty())
        {
            DATE_STRUCT first = {};
            TIMESTAMP_STRUCT stamp = {};
            if (command.GetValue(stamp, 8))
            {
                first.year = stamp.year;
                first.month = stamp.month;
                first.day = stamp.day;
                builder.inactiveFrom = DBDateToStr(first, 1);
            }
        }
        UsersInactivity::UserInfo user;
        // The id is read first since it alone decides whether the row is kept. A null set means
        // that no restriction applies.
        command.GetValue(user.userId, 1);
        // A sub-broker's administrator sees his users only.
        if (visible != nullptr && visible->count(user.userId) == 0)
            continue;
        user.firstName = command.GetString(2);
        user.middleName = command.GetString(3);
        user.lastName = command.GetString(4);
        command.GetValue(user.orgCode, 5);
        user.orgName = command.GetString(6);
        TIMESTAMP_STRUCT last = {};
        // Without a value in column 7 the user is still reported, with an empty last activity.
        if (command.GetValue(last, 7))
            user.lastActivity = DBTimeStampToStr(last, 1);
        builder.AddData(user);
    }
}
} // namespace

void ReportInactiveUsers(ReportRequest& request)
{
    // Stays 0 when the request carries no period.
    int period = 0;
    request.ReadParams(
        [&](const std::string& name, CAlert& entry)
        {
            if (name == REPORT_PARAM_INACTIVE_USERS_PERIOD)
                entry >> period;
        });
    UsersInactivity builder(request.language, request.ReportTime(), request.Creator(), request.settings.buildXml);
    builder.inactivePeriod = period;
    try
    {
        ReadInactiveUsers(request, builder);
    }
    catch (const std::runtime_error& error)
    {
        // Users read before the failure are dropped: the reply is flag 0 with an empty text, and
        // the workbook is not filled.
        devent(10, "GetReport error: %s", error.what());
        request.data << 0 << std::string();
        return;
    }
    // No user reached AddData, so the title has not been written and must come before the null
    // data.
    if (!builder.DataPresent() && request.settings.buildEmpty)
    {
        builder.InitReportTitle();
        builder.AddNullData();
    }
    // The end tags are written under the same two conditions as the start tags: XML is wanted and
    // the title was written.
    if (builder.XmlEnabled() && builder.TitleWritten())
        builder.xmlText += "</Data></ROOT_USERS_INACTIVITY>";
    if (builder.TitleWritten())
        builder.GetExcelBinary(request.workbook);
    // Flag 1 needs both data and a workbook with bytes in it. The XML text follows in either case.
    request.data << (builder.DataPresent() && !request.workbook.empty() ? 1 : 0) << builder.xmlText;
}
