// "COMMON_RIGHTS" and "USER_RIGHTS": the rights users hold on client codes
// and on security classes.
#include "RightsReports.h"

#include "CodeList.h"
#include "ReportController.h"

#include "Conversions.h"
#include "MivoConstants.h"
#include "TextResources.h"
#include "XmlString.h"

#include <ravek/events.h>

namespace
{
// For values that come from the database and for the client code; the request's rights letters and
// class list take AttributeText instead. XmlAttribute writes a value as given, so free text has to
// pass through one of the two first.
std::string Escaped(const std::string& text)
{
    return xmlstring(text);
}

// The request's own letters and class list go into the XML as the client
// sent them; only what would break the attribute is written as an entity.
std::string AttributeText(const std::string& text)
{
    // Works byte by byte, which suits a one-byte code page such as windows-1251. For example a<b&c
    // becomes a&lt;b&amp;c; an entity already in the text is escaped again, so &lt; turns into
    // &amp;lt;.
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The comparison is case-sensitive: 'c' and 'C' are different letters to the callers. An empty set
// of letters holds nothing.
bool Holds(const std::string& letters, char letter)
{
    return letters.find(letter) != std::string::npos;
}

// The five widths belong to the five columns TableHeadings and AddData fill, the two widths to the
// label/value rows. A column added there needs its width here.
std::vector<int> UserRightsWidths(bool table)
{
    return table ? std::vector<int>{9, 22, 12, 12, 22} : std::vector<int>{30, 45};
}

// A class is named in the requesting user's language, the other language
// standing in for an empty name.
std::string ClassName(unsigned language, const std::string& russian, const std::string& english)
{
    // With both names empty the result is empty too, as it is for a language other than these two.
    if (language == LANG_RUSSIAN)
        return russian.empty() ? english : russian;
    if (language == LANG_ENGLISH)
        return english.empty() ? russian : english;
    return std::string();
}

// A LIKE pattern that finds the code as it stands: its own wildcard
// characters are escaped with "!".
std::string LiteralPattern(const std::string& code)
{
    // "!" has to be escaped as well, or one in the code would swallow the character after it.
    // "A_1!" becomes "A!_1!!". The pattern works only in a LIKE that names "!" as its ESCAPE
    // character.
    std::string out;
    for (char c : code)
    {
        if (c == '!' || c == '%' || c == '_' || c == '[')
            out += '!';
        out += c;
    }
    return out;
}
} // namespace

// The members are set before the body runs because InitReportTitle writes them into the Params
// element. Called from a constructor, the virtual call reaches this class's version, not that of a
// class derived from it.
CommonRights::CommonRights(const std::string& clientCode, int codeKind, int needClientRight, int needSubAdminRight,
                           unsigned language, const SYSTEMTIME& reportTime, const std::string& creatorName, bool xml)
    : ReportXMLBase(language, reportTime, creatorName, xml, {30, 45}), m_clientCode(clientCode), m_codeKind(codeKind),
      m_needClientRight(needClientRight), m_needSubAdminRight(needSubAdminRight)
{
    InitReportTitle();
}

// Leaves ROOT_COMMON_RIGHTS and Data open; AddData fills Data and CloseXml closes both.
void CommonRights::InitReportTitle()
{
    if (xmlEnabled)
    {
        xmlText += "<ROOT_COMMON_RIGHTS><Params";
        XmlAttribute("ClientCode", Escaped(m_clientCode));
        XmlAttribute("ClientCodeType", m_codeKind);
        XmlAttribute("NeedClientRight", m_needClientRight);
        XmlAttribute("NeedSubAdminRight", m_needSubAdminRight);
        xmlText += " /><Data>";
    }
    CreateNewSheet(1000, false, emptyText, 0, 0);
    SetTitle(GRSTR(1000), 30, 1);
}

// Opens the three elements CloseXml closes, without attributes, and sets the flags to match. That
// keeps the XML of a report without records balanced.
void CommonRights::NullXMLData()
{
    if (!xmlEnabled)
        return;
    xmlText += "<Client><UserInfo><ActiveClasses>";
    m_clientOpen = true;
    m_userOpen = true;
}

// Groups by comparing each row with the one before, so the rows must arrive sorted by client and
// then by user, as CommonRightsStatement orders them. Rows out of order would open a second block
// for the same client or user.
void CommonRights::AddData(const Clients& client, const UserInfo& user, const ActiveClasses& activeClass)
{
    ++dataCount;
    // m_openClient means something only while m_clientOpen is set, so the flag is tested first:
    // the first row opens a client whatever its code, an empty one included.
    if (!m_clientOpen || client.clientCode != m_openClient)
    {
        // This closes the last user along with the client, which is why m_userOpen is cleared
        // below: otherwise the user step would write the same closing tags a second time. The
        // extra row leaves a gap between the blocks in the sheet.
        if (m_clientOpen)
        {
            if (xmlEnabled)
                xmlText += "</ActiveClasses></UserInfo></Client>";
            ++currentRow;
        }
        // A new client always starts a new user block.
        m_userOpen = false;
        if (xmlEnabled)
        {
            xmlText += "<Client";
            XmlAttribute("ClientCode", Escaped(client.clientCode));
            xmlText += ">";
        }
        // Set with XML off as well, since the gaps and headings in the sheet depend on these flags
        // too.
        m_clientOpen = true;
        m_openClient = client.clientCode;
        SetWorksheetDataDefault(currentRow++, GRSTR(1001) + ":", client.clientCode, GetCommonNoBorderBoldStyleID());
        ++currentRow;
    }
    // A user holding rights on two client codes gets a block under each, because a change of
    // client has just cleared the flag.
    if (!m_userOpen || user.userId != m_openUser)
    {
        // Reached only when the user changes within one client, so the Client element stays open.
        if (m_userOpen)
        {
            if (xmlEnabled)
                xmlText += "</ActiveClasses></UserInfo>";
            ++currentRow;
        }
        if (xmlEnabled)
        {
            xmlText += "<UserInfo";
            XmlAttribute("UserID", user.userId);
            XmlAttribute("UserName1", Escaped(user.firstName));
            XmlAttribute("UserName2", Escaped(user.middleName));
            XmlAttribute("UserName3", Escaped(user.lastName));
            // Level and end date go in without escaping: ReportCommonRights makes them from the
            // fixed letters S and C and from a timestamp.
            XmlAttribute("UserLevel", user.level);
            XmlAttribute("UserBlocked", user.blocked);
            XmlAttribute("EndDate", user.endDate);
            xmlText += "><ActiveClasses>";
        }
        m_userOpen = true;
        m_openUser = user.userId;
        // Stays empty for a user with neither right. With both, text 1215 comes first whichever
        // way round the letters stand.
        std::string level;
        if (user.level == "S")
            level = GRSTR(1216);
        else if (user.level == "C")
            level = GRSTR(1215);
        else if (user.level == "SC" || user.level == "CS")
            level = GRSTR(1215) + ", " + GRSTR(1216);
        const unsigned plain = GetCommonNoBorderStyleID();
        // Label text ids with their values, in the order of the sheet's rows. The length check on
        // the end date guards StrDBDateToStrReportDate, which throws on too short a text:
        // "2024-03-05" becomes "05.03.2024", while an empty date is shown as it is.
        const struct
        {
            int label;
            std::string value;
        } rows[] = {
            {1002, user.CellName()},
            {1003, std::to_string(user.userId)},
            {1004, level},
            {1005, GRSTR(user.blocked != 0 ? 1191 : 1192)},
            {1006, user.endDate.size() >= 10 ? StrDBDateToStrReportDate(user.endDate) : user.endDate},
        };
        for (const auto& row : rows)
            SetWorksheetDataDefault(currentRow++, GRSTR(row.label) + ":", row.value, plain);
        // The heading of the class list and its two column captions, written once per user block;
        // the class rows follow directly below.
        SetWideText(currentRow++, GRSTR(1007), GetCommonStyleID());
        SetWorksheetDataDefault(currentRow++, GRSTR(1008), GRSTR(1009), GetCommonCenterStyleID());
    }
    if (xmlEnabled)
    {
        xmlText += "<Class";
        XmlAttribute("Code", Escaped(activeClass.code));
        XmlAttribute("Name", Escaped(activeClass.name));
        xmlText += " />";
    }
    SetWorksheetDataDefault(currentRow++, activeClass.code, activeClass.name, 0);
    // Checked once per class, after its row, so a whole block can run past the limit: from row
    // 999999 a new client with a new user takes currentRow to 1000010. That still fits the 1048576
    // rows of an XLSX sheet. The open client and user carry over to the new sheet, so their
    // headings are not repeated.
    if (currentRow >= maxSheetRows)
        CreateNewSheet(1000, true, emptyText, 0, 0);
}

// Call it once, after the last AddData or AddNullData; anything appended later would stand outside
// the root element.
void CommonRights::CloseXml()
{
    if (!xmlEnabled)
        return;
    // Only what is open is closed: an empty report stays a well-formed
    // document.
    if (m_clientOpen)
        xmlText += "</ActiveClasses></UserInfo></Client>";
    m_clientOpen = m_userOpen = false;
    xmlText += "</Data></ROOT_COMMON_RIGHTS>";
}

// The widths are chosen from the parameter, not from m_table, because the base is built before the
// members. InitReportTitle reads all three members, so it has to wait for the body.
UserRights::UserRights(const std::string& rights, const std::string& classes, bool table, unsigned language,
                       const SYSTEMTIME& reportTime, const std::string& creatorName, bool xml)
    : ReportXMLBase(language, reportTime, creatorName, xml, UserRightsWidths(table)), m_table(table), m_rights(rights),
      m_classes(classes)
{
    InitReportTitle();
}

// Writes to the active sheet, so the sheet has to be added first. The heading row is also set to
// repeat on each printed page.
void UserRights::TableHeadings(int row)
{
    sxl::worksheet sheet = workbook.get_worksheets().GetActiveSheet();
    const unsigned style = GetCommonCenterStyleID();
    const std::string headings[] = {"UID", GRSTR(1002), GRSTR(1217), GRSTR(1218), GRSTR(1219)};
    for (std::uint32_t column = 1; column <= 5; ++column)
        sheet.set_value(static_cast<std::uint32_t>(row), column, headings[column - 1], style);
    sheet.SetPrintOnEachPageRows(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(row));
}

// Registers the style on the first call and hands out the same id afterwards; 0 stands for not yet
// registered, as with the base's own style ids.
unsigned UserRights::OwnStyle()
{
    if (m_ownStyle == 0)
    {
        sxl::worksheets::StyleSetting style;
        style.horizontal = sxl::worksheets::StyleSetting::CENTER;
        style.vertical = sxl::worksheets::StyleSetting::TOP;
        m_ownStyle = workbook.get_worksheets().AddStyleSetting(style);
    }
    return m_ownStyle;
}

void UserRights::InitReportTitle()
{
    if (xmlEnabled)
    {
        xmlText += "<ROOT_USER_RIGHTS><Params";
        XmlAttribute("Rights", AttributeText(m_rights));
        XmlAttribute("Classes", AttributeText(m_classes));
        xmlText += " /><Data>";
    }
    // The sheet comes before the title, header and headings, which are all written to the sheet
    // added last.
    sxl::worksheet sheet = AddNewSheet(emptyText);
    sheet.SetNextRowH(30);
    if (m_table)
        sheet.set_value(1, 1, GRSTR(1186), GetTitleStyleID(), 0, 4);
    else
        SetTitle(GRSTR(1186), 50, 1);
    SetHeader(GRSTR(1186));
    // Moves currentRow past the headings, so the first AddData does not overwrite them.
    if (m_table)
        TableHeadings(currentRow++);
}

// The counterpart of CommonRights::NullXMLData: opens User and Classes so that CloseXml has a pair
// to close.
void UserRights::NullXMLData()
{
    if (!xmlEnabled)
        return;
    xmlText += "<User><Classes>";
    m_userOpen = true;
}

// Compares each row with the user before it, relying on the USER_ID order of UserRightsStatement.
// The XML is the same in both layouts; the sheet gets either a block per user or one table row per
// class.
void UserRights::AddData(const UserInfo& user, const Classes& userClass)
{
    ++dataCount;
    const std::string name = user.CellName();
    if (!m_userOpen || user.userId != m_openUser)
    {
        if (m_userOpen)
        {
            if (xmlEnabled)
                xmlText += "</Classes></User>";
            // The table is to run without gaps, so only the block layout separates users by an
            // empty row.
            if (!m_table)
                ++currentRow;
        }
        if (xmlEnabled)
        {
            xmlText += "<User";
            XmlAttribute("UserID", user.userId);
            XmlAttribute("UserName1", Escaped(user.firstName));
            XmlAttribute("UserName2", Escaped(user.middleName));
            XmlAttribute("UserName3", Escaped(user.lastName));
            XmlAttribute("OrgCode", user.orgCode);
            XmlAttribute("OrgName", Escaped(user.orgName));
            xmlText += "><Classes>";
        }
        if (!m_table)
        {
            const unsigned bold = GetCommonNoBorderBoldStyleID();
            SetWorksheetDataDefault(currentRow++, GRSTR(1002), name, bold);
            SetWorksheetDataDefault(currentRow++, GRSTR(1003), std::to_string(user.userId), bold);
            SetWorksheetDataDefault(currentRow++, GRSTR(1038), user.orgName, GetUnderlineBoldStyleID());
            SetWorksheetDataDefault(currentRow++, GRSTR(1039), std::to_string(user.orgCode), bold);
            SetWideText(currentRow++, GRSTR(1187), OwnStyle());
            SetWorksheetDataDefault(currentRow++, GRSTR(1008), GRSTR(1009), GetCommonCenterStyleID());
        }
        m_userOpen = true;
        m_openUser = user.userId;
    }
    if (xmlEnabled)
    {
        xmlText += "<ClassInfo";
        XmlAttribute("ClassCode", Escaped(userClass.code));
        XmlAttribute("ClassName", Escaped(userClass.name));
        xmlText += " />";
    }
    // Each table row repeats the user's id, name and organisation, so it can be read, sorted or
    // filtered by itself. The cells must keep the order of TableHeadings.
    if (m_table)
    {
        // Fetched anew for each row, because the overflow step below may have made another sheet
        // the active one.
        sxl::worksheet sheet = workbook.get_worksheets().GetActiveSheet();
        const unsigned style = GetCommonStyleID();
        const std::string cells[] = {std::to_string(user.userId), name, user.orgName, userClass.code, userClass.name};
        for (std::uint32_t column = 1; column <= 5; ++column)
            sheet.set_value(static_cast<std::uint32_t>(currentRow), column, cells[column - 1], style);
        ++currentRow;
    }
    else
        SetWorksheetDataDefault(currentRow++, userClass.code, userClass.name, 0);
    // Row 1 of the new sheet holds the headings in the table layout and is the repeated print row
    // in both, so the data goes on from row 2.
    if (currentRow >= maxSheetRows)
    {
        AddNewSheet(emptyText);
        SetHeader(GRSTR(1186));
        if (m_table)
            TableHeadings(1);
        else
            workbook.get_worksheets().GetActiveSheet().SetPrintOnEachPageRows(1, 1);
        currentRow = 2;
    }
}

void UserRights::CloseXml()
{
    if (!xmlEnabled)
        return;
    if (m_userOpen)
        xmlText += "</Classes></User>";
    m_userOpen = false;
    xmlText += "</Data></ROOT_USER_RIGHTS>";
}

// Appends to values in the order of the "?" marks: the code first, then whatever the user
// condition binds. A null visible means no restriction by user.
std::string CommonRightsStatement(const std::string& clientCode, int codeKind, bool postgres,
                                  const std::set<int>* visible, std::vector<ReportValue>& values)
{
    // SQL Server compares and orders the codes case-sensitively through the
    // collation; PostgreSQL does so by itself and knows no such collation.
    const std::string collation = postgres ? "" : " COLLATE cyrillic_general_cs_as";
    // ReportCommonRights reads these columns by position, 1 to 11, so a change in the list has to
    // be made there too. Despite the LEFT OUTER JOIN, users without a client code drop out: the
    // next join compares USC.SECURITY_CLASS_ID, which is NULL for them.
    std::string sql = "SELECT USC.CLIENT_CODE, U.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, "
                      "P.PERSON_LAST_NAME, USP.MODE, U.MODE, U.END_DATE, SC.SECURITY_CLASS_CODE, SC.INFO, "
                      "SC.INFO_ENG FROM dbo.USERS AS U WITH(NOLOCK) INNER JOIN dbo.PERSON AS P WITH(NOLOCK) "
                      "ON U.PERSON_ID = P.PERSON_ID LEFT OUTER JOIN dbo.USER_SECC_CLIENT AS USC WITH(NOLOCK) "
                      "ON U.USER_ID = USC.USER_ID INNER JOIN dbo.USER_SECC_PERM AS USP WITH(NOLOCK) "
                      "ON U.USER_ID = USP.USER_ID AND USC.SECURITY_CLASS_ID = USP.SECURITY_CLASS_ID "
                      "INNER JOIN dbo.SECURITY_CLASS AS SC WITH(NOLOCK) "
                      "ON USP.SECURITY_CLASS_ID = SC.SECURITY_CLASS_ID WHERE U.DISABLED = 'n' and ";
    // The code is a value, compared as it stands: its own "%" or "_" are
    // no wildcards.
    if (codeKind == 1 || codeKind == 2)
    {
        // Kind 1 finds codes that begin with the text, kind 2 codes that contain it. For "AB_1"
        // the bound value is "AB!_1%" or "%AB!_1%".
        sql += "USC.CLIENT_CODE" + collation + " LIKE ? ESCAPE '!'";
        values.push_back(ReportValue::Text((codeKind == 2 ? "%" : "") + LiteralPattern(clientCode) + "%"));
    }
    else
    {
        sql += "USC.CLIENT_CODE = ?";
        values.push_back(ReportValue::Text(clientCode));
    }
    if (visible != nullptr)
        sql += UsersCondition("U.USER_ID", *visible, values);
    // CommonRights::AddData needs this order. USER_ID at the end keeps namesakes apart: without it
    // the rows of two users with the same full name could alternate, and each change would open a
    // new block.
    return sql + " ORDER BY USC.CLIENT_CODE" + collation +
           ", P.PERSON_LAST_NAME, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, U.USER_ID";
}

// Unites two halves: permissions stored for the user directly and those reached through the roles
// of the user's group. UNION drops rows equal in every column, so a class held both ways with the
// same MODE appears once, but with different MODE values twice.
std::string UserRightsStatement(const std::vector<std::string>& classCodes, const std::set<int>* visible,
                                std::vector<ReportValue>& values)
{
    const std::string head = "SELECT USP.MODE, U.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, "
                             "P.PERSON_LAST_NAME, O.ORG_CODE, O.ORG_NAME, SC.SECURITY_CLASS_CODE, SC.INFO, "
                             "SC.INFO_ENG FROM dbo.USERS AS U WITH(NOLOCK) INNER JOIN dbo.PERSON AS P WITH(NOLOCK) "
                             "ON U.PERSON_ID = P.PERSON_ID AND U.DISABLED = 'n' ";
    // COALESCE lets users whose BEHAVIOR is NULL through together with those at 0.
    const std::string tail = " INNER JOIN dbo.SECURITY_CLASS AS SC WITH(NOLOCK) "
                             "ON USP.SECURITY_CLASS_ID = SC.SECURITY_CLASS_ID "
                             "INNER JOIN dbo.ORGANIZATION AS O WITH(NOLOCK) "
                             "ON P.ORG_ID = O.ORG_ID WHERE COALESCE(U.BEHAVIOR, 0) = 0";
    // Collected apart from values because the condition text is used twice. If it binds 5 values,
    // the statement has 10 marks, to be filled with values 1 to 5 and then 1 to 5 again.
    std::vector<ReportValue> halfValues;
    std::string conditions = CodesCondition("SC.SECURITY_CLASS_CODE", classCodes, halfValues);
    if (visible != nullptr)
        conditions += UsersCondition("U.USER_ID", *visible, halfValues);
    const std::string direct = " INNER JOIN dbo.USER_SECC_PERM AS USP WITH(NOLOCK) ON U.USER_ID = USP.USER_ID ";
    // Here USER_SECC_PERM is matched by the role's id in its user_id column. Users whose group has
    // no role fall out at the inner join.
    const std::string byRole = " left JOIN dbo.USER_TRADEROLEGROUPS AS UTR with(NOLOCK) "
                               "ON utr.GROUP_ID = u.GROUP_ID "
                               "INNER JOIN dbo.USER_SECC_PERM AS USP WITH(NOLOCK) ON utr.ROLE_ID = usp.user_id ";
    // The halves bind the same values, each in its own place.
    values.insert(values.end(), halfValues.begin(), halfValues.end());
    values.insert(values.end(), halfValues.begin(), halfValues.end());
    // The order applies to the united result, so the columns are named without a table alias.
    // UserRights::AddData depends on USER_ID coming first.
    return head + direct + tail + conditions + " UNION " + head + byRole + tail + conditions +
           " ORDER BY USER_ID, SECURITY_CLASS_CODE ";
}

// The permission must hold 'v'. Of the requested letters 'c' asks for its absence, each other one
// for its presence. With rights "ec" a permission "ve" passes, while "vec" fails on 'c' and "v"
// fails on 'e'. Empty rights accept every permission with 'v'.
bool UserRightsRowWanted(const std::string& permission, const std::string& rights)
{
    if (!Holds(permission, 'v'))
        return false;
    for (char letter : rights)
        if ((letter == 'c') == Holds(permission, letter))
            return false;
    return true;
}

void ReportCommonRights(ReportRequest& request)
{
    // A parameter the request leaves out keeps its default: code kind 0 compares the code exactly,
    // and a need of 0 filters nothing.
    std::string clientCode;
    int codeKind = 0;
    int needClientRight = 0;
    int needSubAdminRight = 0;
    request.ReadParams(
        [&](const std::string& name, CAlert& entry)
        {
            if (name == REPORT_PARAM_CLIENT_CODE)
                entry >> clientCode;
            else if (name == REPORT_PARAM_TYPE_CLIENT_CODE)
                entry >> codeKind;
            else if (name == "NEED_CLIENT_RIGHT")
                entry >> needClientRight;
            else if (name == "NEED_SUBADMIN_RIGHT")
                entry >> needSubAdminRight;
        });
    CommonRights builder(clientCode, codeKind, needClientRight, needSubAdminRight, request.language,
                         request.ReportTime(), request.Creator(), request.settings.buildXml);
    std::vector<ReportValue> values;
    const std::string sql =
        CommonRightsStatement(clientCode, codeKind, request.IsPostgres(), request.VisibleUsers(), values);
    // Declared before the guard that refers to it, so the guard is destroyed first and does not
    // outlive the command.
    CCommandDynamic command(request.module.GetConnector());
    // A disconnection of the user cancels the statement.
    const ReportStatementWrapper guard(request.UserId(), request.module.GetPort(), request.name, command);
    // If the query does not open, the loop is skipped and the run goes on as a report without
    // records.
    if (OpenReportQuery(request, command, sql, values, __LINE__))
        while (command.MoveNext())
        {
            request.CheckCancel();
            const std::string permission = command.GetString(6);
            const bool client = Holds(permission, 'C');
            const bool subAdmin = Holds(permission, 'S');
            // For both settings 1 demands the right and 2 excludes it; other values leave it open.
            // With needClientRight 1 and needSubAdminRight 2, "C" is kept and "SC" is skipped.
            if ((needClientRight == 1 && !client) || (needClientRight == 2 && client) ||
                (needSubAdminRight == 1 && !subAdmin) || (needSubAdminRight == 2 && subAdmin))
                continue;
            CommonRights::Clients code;
            code.clientCode = command.GetString(1);
            CommonRights::UserInfo user;
            command.GetValue(user.userId, 2);
            user.firstName = command.GetString(3);
            user.middleName = command.GetString(4);
            user.lastName = command.GetString(5);
            // Gives "S", "C", "SC" or an empty text, the forms AddData turns into the level's
            // wording.
            user.level = std::string(subAdmin ? "S" : "") + (client ? "C" : "");
            user.blocked = Holds(command.GetString(7), 'l') ? 1 : 0;
            TIMESTAMP_STRUCT end = {};
            command.GetValue(end, 8);
            user.endDate = DBTimeStampToStr(end, 3);
            CommonRights::ActiveClasses activeClass;
            activeClass.code = command.GetString(9);
            activeClass.name = ClassName(request.language, command.GetString(10), command.GetString(11));
            builder.AddData(code, user, activeClass);
        }
    // Has to come before the workbook is fetched and the XML closed, so that the "no records" row
    // gets into the output. AddNullData counts as data, so DataPresent turns true and the answer
    // below can be 1.
    if (!builder.DataPresent() && request.settings.buildEmpty)
        builder.AddNullData();
    builder.GetExcelBinary(request.workbook);
    builder.CloseXml();
    // The flag is 1 only with data and a workbook that is not empty, so GetExcelBinary must have
    // run by now. The XML text follows the flag in either case, closed by the line above.
    request.data << (builder.DataPresent() && !request.workbook.empty() ? 1 : 0) << builder.xmlText;
}

// Runs the same steps as ReportCommonRights, but tests the rights letters row by row in
// UserRightsRowWanted; the statement itself restricts the classes and visible users.
void ReportUserRights(ReportRequest& request)
{
    std::string rights;
    std::string classes;
    int subtype = 0;
    request.ReadParams(
        [&](const std::string& name, CAlert& entry)
        {
            if (name == REPORT_PARAM_RIGHTS)
                entry >> rights;
            else if (name == REPORT_PARAM_CLASSES)
                entry >> classes;
            else if (name == REPORT_PARAM_SUBTYPE)
                entry >> subtype;
        });
    // Subtype 6 chooses the five-column table; any other value, the default 0 included, gives the
    // block per user.
    UserRights builder(rights, classes, subtype == 6, request.language, request.ReportTime(), request.Creator(),
                       request.settings.buildXml);
    std::vector<ReportValue> values;
    // The class list is used in two forms: split by QuotedCodes for the query, and as received in
    // the Params element.
    const std::string sql = UserRightsStatement(QuotedCodes(classes), request.VisibleUsers(), values);
    CCommandDynamic command(request.module.GetConnector());
    const ReportStatementWrapper guard(request.UserId(), request.module.GetPort(), request.name, command);
    if (OpenReportQuery(request, command, sql, values, __LINE__))
        while (command.MoveNext())
        {
            request.CheckCancel();
            // Skipped rows do not reach the builder, so a user with no wanted class gets no
            // heading and does not count as data.
            if (!UserRightsRowWanted(command.GetString(1), rights))
                continue;
            UserRights::UserInfo user;
            command.GetValue(user.userId, 2);
            user.firstName = command.GetString(3);
            user.middleName = command.GetString(4);
            user.lastName = command.GetString(5);
            command.GetValue(user.orgCode, 6);
            user.orgName = command.GetString(7);
            UserRights::Classes userClass;
            userClass.code = command.GetString(8);
            // Columns 9 and 10 are INFO and INFO_ENG, passed in the order ClassName expects:
            // Russian, then English.
            userClass.name = ClassName(request.language, command.GetString(9), command.GetString(10));
            builder.AddData(user, userClass);
        }
    if (!builder.DataPresent() && request.settings.buildEmpty)
        builder.AddNullData();
    builder.GetExcelBinary(request.workbook);
    builder.CloseXml();
    request.data << (builder.DataPresent() && !request.workbook.empty() ? 1 : 0) << builder.xmlText;
}
