// "MESSAGES": the messages users exchanged over a period, grouped by the
// receiving or the sending user.
#include "ReportBuilders.h"
#include "ReportFrame.h"

#include "ReportController.h"

#include "Conversions.h"
#include "MivoConstants.h"
#include "XmlString.h"

#include "Utils/StringUtils.h"

#include <ravek/events.h>

namespace
{
// Message flag bits.
constexpr int kImmediateOrCancel = 0x001;
constexpr int kDeliveryReply = 0x002;
constexpr int kDelivered = 0x100;
constexpr int kSent = 0x200;
constexpr int kKilled = 0x400;

std::string Escaped(const std::string& text)
{
    return xmlstring(text);
}

std::string ReportDay(int date)
{
    return StringFormat("%02d.%02d.%04d", date % 100, date / 100 % 100, date / 10000);
}
} // namespace

Messages::Messages(unsigned language, const SYSTEMTIME& reportTime, const std::string& creatorName, bool xml)
    : ReportXMLBase(language, reportTime, creatorName, xml, {30, 45})
{
}

void Messages::InitReportTitle()
{
    if (xmlEnabled)
    {
        xmlText += "<ROOT_MESSAGES><Params";
        XmlAttribute("UserID", userId);
        XmlAttribute("ReportType", reportType);
        XmlAttribute("GroupType", groupType);
        XmlAttribute("DayFrom", MivoDateToXML(dayFrom));
        XmlAttribute("DayTo", MivoDateToXML(dayTo));
        xmlText += "/><Data>";
    }
    CreateNewSheet(1047, false, emptyText, 3, 7);
    SetTitle(GRSTR(1047) + " " + FillInTexts(GRSTR(1028), {ReportDay(dayFrom), ReportDay(dayTo)}), 50, 1);
}

void Messages::NullXMLData()
{
    if (!xmlEnabled)
        return;
    xmlText += "<User>";
    m_groupOpen = true;
}

void Messages::Row(int labelId, const std::string& value, unsigned style)
{
    SetWorksheetDataDefault(currentRow++, GRSTR(labelId), value, style);
}

void Messages::UserAttributes(const ReportPerson& user)
{
    XmlAttribute("UserID", user.userId);
    user.XmlNamesAndOrganisation(*this, "UserName");
}

void Messages::AddData(const ReportPerson& user, const Message& message)
{
    // A group is told by whether one is open, not by the id: an id of 0
    // would otherwise pass for "no group yet".
    const bool started = dataCount != 0 || m_groupOpen;
    if (!started || user.userId != m_lastGroupUser)
    {
        if (started)
        {
            if (xmlEnabled)
                xmlText += "</User>";
            CreateNewSheet(1047, true, emptyText, 1, 5);
        }
        if (xmlEnabled)
        {
            xmlText += "<User";
            UserAttributes(user);
            xmlText += ">";
        }
        m_groupOpen = true;
        const unsigned bold = GetCommonNoBorderBoldStyleID();
        Row(reportType == 1 ? 1049 : 1048, user.CellName(), bold);
        Row(1003, std::to_string(user.userId), bold);
        Row(1039, std::to_string(user.orgCode), bold);
        Row(1038, user.orgName, GetUnderlineBoldStyleID());
        ++currentRow;
        m_lastGroupUser = user.userId;
    }
    const int flags = message.flags;
    if (xmlEnabled)
    {
        xmlText += "<Message";
        XmlAttribute("MessageID", message.id);
        XmlAttribute("SendTime", message.sendTime);
        XmlAttribute("ReceiveTime", message.deliveryTime);
        XmlAttribute("Flags", flags);
        XmlAttribute("ImmOrCancelFlag", (flags & kImmediateOrCancel) ? 1 : 0);
        XmlAttribute("DelReplyFlag", (flags & kDeliveryReply) ? 1 : 0);
        XmlAttribute("KilledFlag", (flags & kKilled) ? 1 : 0);
        XmlAttribute("SentFlag", (flags & kSent) ? 1 : 0);
        XmlAttribute("DeliveredFlag", (flags & kDelivered) ? 1 : 0);
        xmlText += "><UserInfo";
        UserAttributes(message.counterpart);
        xmlText += " /><MsgData>" + Escaped(message.text) + "</MsgData><DataEncoded>" +
                   Library::Utils::_base64Encode(message.text) + "</DataEncoded></Message>";
    }
    const unsigned plain = GetCommonNoBorderStyleID();
    const std::string sent = StrDBTimeToStrReportTime(message.sendTime);
    const std::string delivered = StrDBTimeToStrReportTime(message.deliveryTime);
    Row(1050, std::to_string(message.id), plain);
    if (flags & kKilled)
    {
        Row(1051, delivered, plain);
        Row(1052, sent, plain);
    }
    switch (flags & (kDelivered | kSent | kKilled))
    {
    case kDelivered:
        Row(1053, sent, plain);
        Row(1054, delivered, plain);
        break;
    case kSent:
        Row(1051, delivered, plain);
        Row(1053, sent, plain);
        break;
    case 0:
        Row(1051, delivered, plain);
        break;
    default:
        break;
    }
    const ReportPerson& other = message.counterpart;
    Row(reportType == 2 ? 1049 : 1048, other.CellName(), plain);
    Row(1003, std::to_string(other.userId), plain);
    Row(1039, std::to_string(other.orgCode), plain);
    Row(1038, other.orgName, plain);
    if (flags & kImmediateOrCancel)
        SetWideText(currentRow++, GRSTR(1055), plain);
    if (flags & kDeliveryReply)
        SetWideText(currentRow++, GRSTR(1056), plain);
    Row(1057, message.text, GetCommonUnderlineStyleID());
    ++currentRow;
    if (currentRow >= maxSheetRows)
        CreateNewSheet(1047, true, emptyText, 1, 5);
    ++dataCount;
}

void Messages::CloseXml()
{
    if (!xmlEnabled)
        return;
    if (m_groupOpen)
        xmlText += "</User>";
    m_groupOpen = false;
    xmlText += "</Data></ROOT_MESSAGES>";
}

namespace
{
// Columns 1-17 of the statement: the message, then the counterpart's and
// the grouping user's blocks of six.
constexpr char kCounterpartSender[] = " US.USER_ID, PS.PERSON_FIRST_NAME, PS.PERSON_MIDDLE_NAME, "
                                      "PS.PERSON_LAST_NAME, OSD.ORG_CODE, OSD.ORG_NAME";
constexpr char kCounterpartReceiver[] = " UR.USER_ID, PR.PERSON_FIRST_NAME, PR.PERSON_MIDDLE_NAME, "
                                        "PR.PERSON_LAST_NAME, ORV.ORG_CODE, ORV.ORG_NAME";
constexpr char kMessagesFrom[] = " FROM dbo.MSSG AS M WITH(NOLOCK)"
                                 " INNER JOIN dbo.USERS AS US WITH(NOLOCK) ON M.FROM_USER = US.USER_ID"
                                 " INNER JOIN dbo.USERS AS UR WITH(NOLOCK) ON M.TO_USER = UR.USER_ID"
                                 " INNER JOIN dbo.PERSON AS PS WITH(NOLOCK) ON US.PERSON_ID = PS.PERSON_ID"
                                 " INNER JOIN dbo.PERSON AS PR WITH(NOLOCK) ON UR.PERSON_ID = PR.PERSON_ID"
                                 " INNER JOIN dbo.ORGANIZATION AS OSD WITH(NOLOCK) ON PS.ORG_ID = OSD.ORG_ID"
                                 " INNER JOIN dbo.ORGANIZATION AS ORV WITH(NOLOCK) ON PR.ORG_ID = ORV.ORG_ID";

std::string TimeText(CCommandDynamic& command, int column)
{
    TIMESTAMP_STRUCT time = {};
    command.GetValue(time, column);
    return DBTimeStampToStr(time, 2);
}

ReportPerson ReadUser(CCommandDynamic& command, int first)
{
    ReportPerson user;
    command.GetValue(user.userId, first);
    user.firstName = command.GetString(first + 1);
    user.middleName = command.GetString(first + 2);
    user.lastName = command.GetString(first + 3);
    command.GetValue(user.orgCode, first + 4);
    user.orgName = command.GetString(first + 5);
    return user;
}

std::string MessagesStatement(int type, bool oneUser, const std::set<int>* visible, std::vector<ReportValue>& values,
                              int dayFrom, int dayTo, int user)
{
    const bool byReceiver = type == 1;
    const std::string groupColumn = byReceiver ? "UR.USER_ID" : "US.USER_ID";
    const std::string timeColumn = byReceiver ? "M.DELIV_TIME" : "M.SEND_TIME";
    std::string sql = std::string("SELECT M.MSSG_ID, M.SEND_TIME, M.DELIV_TIME, M.MSSG, M.FLAGS,") +
                      (byReceiver ? kCounterpartSender : kCounterpartReceiver) + "," +
                      (byReceiver ? kCounterpartReceiver : kCounterpartSender) + kMessagesFrom + " WHERE " +
                      timeColumn + " >= ? AND " + timeColumn + " <= ?";
    // The period runs from the first day's midnight up to and including the
    // midnight after the last day.
    values.push_back(ReportValue::Day(dayFrom));
    values.push_back(ReportValue::Day(GetNextDate(static_cast<unsigned>(dayTo), 1)));
    if (oneUser)
    {
        sql += std::string(" AND ") + (byReceiver ? "M.TO_USER" : "M.FROM_USER") + " = ?";
        values.push_back(ReportValue::Int(user));
    }
    if (visible != nullptr)
        sql += UsersCondition(groupColumn, *visible, values);
    return sql + " ORDER BY " + groupColumn + ", M.MSSG_ID";
}
} // namespace

void ReportMessages(ReportRequest& request)
{
    int user = -1;
    int type = 0;
    int groupType = 0;
    int dayFrom = 0;
    int dayTo = 0;
    request.ReadParams(
        [&](const std::string& name, CAlert& entry)
        {
            if (name == REPORT_PARAM_USER)
                entry >> user;
            else if (name == REPORT_PARAM_TYPE)
                entry >> type;
            else if (name == REPORT_PARAM_GROUP_TYPE)
                entry >> groupType;
            else if (name == REPORT_PARAM_DAYFROM)
                entry >> dayFrom;
            else if (name == REPORT_PARAM_DAYTO)
                entry >> dayTo;
        });
    Messages builder(request.language, request.ReportTime(), request.Creator(), request.settings.buildXml);
    builder.userId = user;
    builder.reportType = type;
    builder.groupType = groupType;
    builder.dayFrom = dayFrom;
    builder.dayTo = dayTo;
    builder.InitReportTitle();

    if ((type != 1 && type != 2) || !TMIVODB::IsValidDate(dayFrom) || !TMIVODB::IsValidDate(dayTo))
        devent(10, "GetReport %s, user %d: no period or no grouping (type %d, days %d-%d); no rows",
               request.name.c_str(), request.UserId(), type, dayFrom, dayTo);
    else
    {
        std::vector<ReportValue> values;
        const std::string sql =
            MessagesStatement(type, user >= 0, request.VisibleUsers(), values, dayFrom, dayTo, user);
        CCommandDynamic command(request.module.GetConnector());
        // A disconnection of the user cancels the statement.
        const ReportStatementWrapper guard(request.UserId(), request.module.GetPort(), request.name, command);
        if (OpenReportQuery(request, command, sql, values, __LINE__))
            while (command.MoveNext())
            {
                request.CheckCancel();
                Messages::Message message;
                command.GetValue(message.id, 1);
                message.sendTime = TimeText(command, 2);
                message.deliveryTime = TimeText(command, 3);
                message.text = command.GetString(4);
                command.GetValue(message.flags, 5);
                message.counterpart = ReadUser(command, 6);
                builder.AddData(ReadUser(command, 12), message);
            }
    }
    if (!builder.DataPresent() && request.settings.buildEmpty)
        builder.AddNullData();
    builder.CloseXml();
    builder.GetExcelBinary(request.workbook);
    request.data << (builder.DataPresent() && !request.workbook.empty() ? 1 : 0) << builder.xmlText;
}
