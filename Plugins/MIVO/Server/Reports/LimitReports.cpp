// "LOAD_LIMITS_DEPO", "LOAD_LIMITS_MONEY", "CORR_LIMITS_DEPO" and
// "CORR_LIMITS_MONEY": the limits loaded into the trading system and the
// corrections made to them over a period, by firm and client.
#include "LimitReports.h"

#include "ReportBranches.h"

#include "Conversions.h"
#include "MivoConstants.h"
#include "XmlString.h"

#include "Utils/DateUtils.h"

#include <malloc.h>

#include <cmath>
#include <cstdlib>

namespace
{
// Ends the start tag of a LimitOperation that the caller has left open for attributes, adds the
// user as a child element and closes the operation. It must therefore come after the operation's
// last attribute.
void UserInfoXml(ReportXMLBase& builder, const LimitOperation& op)
{
    builder.xmlText += " ><UserInfo";
    builder.XmlAttribute("UserID", op.userId);
    // The organisation's name in the document's own encoding, as every
    // text in it.
    op.XmlNamesAndOrganisation(builder, "UserName");
    builder.xmlText += " /></LimitOperation>";
}

std::string Fixed(double value)
{
    // Gives six decimals whatever the value: 12.5 becomes "12.500000". The XML of the depo reports
    // uses this form, while their sheets show two decimals.
    return StringFormat("%f", value);
}

// The operation type of a correction's flags: 1 correction, 2 setting.
int OperationType(int flags)
{
    // The correction bit wins when both are set: 0x003 gives 1, 0x022 gives 2, and 0x020, with
    // neither bit, gives 0.
    return (flags & 0x001) != 0 ? 1 : (flags & 0x002) != 0 ? 2 : 0;
}
} // namespace

LimitReportBuilder::LimitReportBuilder(const LimitFilter& filter, const char* root, int depoHeaderId, int moneyHeaderId,
                                       unsigned language, const SYSTEMTIME& reportTime, const std::string& creatorName,
                                       bool xml, const std::string& tempFileName)
    : ReportXMLBase(language, reportTime, creatorName, xml, {30, 45}, tempFileName), m_filter(filter), m_root(root),
      m_depoHeaderId(depoHeaderId), m_moneyHeaderId(moneyHeaderId)
{
    // Runs in the constructor body because the title reads the filter and the header ids, which
    // must be initialised first. Both kinds of report thus have a titled sheet and an open Data
    // element before any row arrives, and also when no row ever does.
    InitReportTitle();
}

void LimitReportBuilder::InitReportTitle()
{
    if (xmlEnabled)
    {
        // The root comes as a complete start tag from the derived constructor. The matching end
        // tag is written out by hand in that class's Serialize, so the two have to be changed
        // together.
        xmlText += m_root;
        xmlText += "<Params";
        XmlAttribute("UserID", m_filter.userId);
        XmlAttribute("Firm", xmlstring(m_filter.firm));
        XmlAttribute("ClientCode", xmlstring(m_filter.clientCode));
        XmlAttribute("ReportType", m_filter.reportType);
        XmlAttribute("DayFrom", MivoDateToXML(m_filter.dayFrom));
        XmlAttribute("DayTo", MivoDateToXML(m_filter.dayTo));
        // Only Params is closed here. Data stays open until Serialize.
        xmlText += " /><Data>";
    }
    CreateNewSheet(HeaderId(), false, emptyText, 3, 3);
    SetTitle(GRSTR(HeaderId()) + FillInTexts(GRSTR(1028), {Library::Utils::MivoDateToString(m_filter.dayFrom, '.', 0),
                                                           Library::Utils::MivoDateToString(m_filter.dayTo, '.', 0)}),
             75, 1);
}

// The first header id belongs to the depo report and the second to the money report. The end tag
// for this root is in LoadLimit::Serialize.
LoadLimit::LoadLimit(const LimitFilter& filter, unsigned language, const SYSTEMTIME& reportTime,
                     const std::string& creatorName, bool xml, const std::string& tempFileName)
    : LimitReportBuilder(filter, "<ROOT_LOAD_LIMITS>", 1043, 1198, language, reportTime, creatorName, xml, tempFileName)
{
}

// Opens a Firm and a Client without attributes for a report with no rows. Setting m_firmOpen makes
// Serialize write the two end tags; without it the XML would end with both elements open.
void LoadLimit::NullXMLData()
{
    if (!xmlEnabled)
        return;
    xmlText += "<Firm><Client>";
    m_firmOpen = true;
}

// Writes the operation to the sheet and the XML at once and remembers only the current firm and
// client. The rows must therefore arrive grouped by firm and, within it, by client, as the ORDER
// BY of ReportLoadLimits delivers them. A firm that came back later would get a second Firm
// element and another sheet.
void LoadLimit::AddData(const std::string& firm, const std::string& client, const LimitOperation& op)
{
    // The flag is tested beside the name because a first firm with an empty id would equal the
    // initial m_currentFirm and get no heading.
    if (firm != m_currentFirm || !m_firmOpen)
    {
        if (m_firmOpen)
        {
            // Both end tags are right here: a call that opens a firm goes on to open a client too,
            // so an open firm has an open client.
            xmlText += xmlEnabled ? "</Client></Firm>" : "";
            // Each further firm starts a sheet of its own. The first one uses the sheet made by
            // the constructor.
            CreateNewSheet(HeaderId(), true, emptyText, 1, 1);
        }
        if (xmlEnabled)
        {
            xmlText += "<Firm";
            XmlAttribute("FirmID", xmlstring(firm));
            xmlText += ">";
        }
        m_firmOpen = true;
        // Makes the next test open a client even when the code is the same as before: after firm A
        // with client 7, firm B with client 7 still needs its own Client element. It also keeps a
        // second </Client> from being written, since the one above has closed it.
        m_clientOpen = false;
        m_currentFirm = firm;
        SetWorksheetDataDefault(currentRow++, GRSTR(1012), firm, GetSectionTitleUnderlineStyleID());
    }
    if (client != m_currentClient || !m_clientOpen)
    {
        if (xmlEnabled)
        {
            // Closes the previous client of the same firm. Directly after a new firm there is none
            // to close.
            xmlText += m_clientOpen ? "</Client>" : "";
            xmlText += "<Client";
            XmlAttribute("ClientCode", xmlstring(client));
            xmlText += ">";
        }
        m_clientOpen = true;
        m_currentClient = client;
        SetWorksheetDataDefault(currentRow++, GRSTR(1001), client, GetSectionTitleNoBorderStyleID());
    }
    const auto row = [this](int label, const std::string& value)
    { SetWorksheetDataDefault(currentRow++, GRSTR(label), value, 0); };
    if (xmlEnabled)
    {
        // The start tag stays open while the branches below add their attributes, and UserInfoXml
        // ends it. The row calls in between write to the sheet only, so they may be mixed with the
        // attributes.
        xmlText += "<LimitOperation";
        XmlAttribute("OperationTime", op.operationTime);
        XmlAttribute("LimitKind", op.limitKind);
        XmlAttribute("UserID", op.userId);
        XmlAttribute("CurrCode", xmlstring(op.currCode));
    }
    row(1013, StrDBTimeToStrReportTime(op.operationTime));
    // Type 2 is the money report, with tag, leverage and the row's own scale. The other branch is
    // depo, with account, security and average price.
    if (m_filter.reportType == 2)
    {
        const std::string balance = DoubleToStr(op.openBalance, op.scale);
        const std::string limit = DoubleToStr(op.openLimit, op.scale);
        // A leverage of -1 leaves the cell empty, while the XML attribute below still carries -1.
        const std::string leverage = op.leverage == -1 ? std::string() : ToStr(op.leverage);
        if (xmlEnabled)
        {
            XmlAttribute("Balance", balance);
            XmlAttribute("Limit", limit);
            XmlAttribute("Tag", xmlstring(op.tag));
            XmlAttribute("Leverage", ToStr(op.leverage));
            XmlAttribute("Scale", op.scale);
        }
        row(1045, op.tag);
        row(1199, op.currCode);
        row(1016, balance);
        row(1017, limit);
        row(1046, leverage);
    }
    else
    {
        if (xmlEnabled)
        {
            XmlAttribute("Balance", Fixed(op.openBalance));
            XmlAttribute("Limit", Fixed(op.openLimit));
            XmlAttribute("TrdAcc", xmlstring(op.trdAcc));
            XmlAttribute("SecCode", xmlstring(op.secCode));
            XmlAttribute("AwgPrice", Fixed(op.awgPrice));
        }
        row(1014, op.trdAcc);
        row(1015, op.secCode);
        row(1016, DoubleToStr(op.openBalance, 2));
        row(1017, DoubleToStr(op.openLimit, 2));
        row(1020, DoubleToStr(op.awgPrice, 2));
        // The currency row of a depo limit appears only when there is a currency, so operations
        // can differ in their number of rows.
        if (!op.currCode.empty())
            row(1021, op.currCode);
    }
    if (xmlEnabled)
        UserInfoXml(*this, op);
    row(1022, "T" + std::to_string(op.limitKind));
    row(1003, std::to_string(op.userId));
    row(1026, op.CellName());
    ++currentRow;
    // Tested after a whole operation, so its rows are not split between sheets. The firm and
    // client headings are repeated on the new sheet because the next operation, if it has the same
    // firm and client, will not write them itself.
    if (currentRow >= maxSheetRows)
    {
        CreateNewSheet(HeaderId(), true, emptyText, 1, 1);
        SetWorksheetDataDefault(currentRow++, GRSTR(1012), m_currentFirm, GetSectionTitleNoBorderStyleID());
        SetWorksheetDataDefault(currentRow++, GRSTR(1001), m_currentClient, GetSectionTitleNoBorderStyleID());
    }
    // Counts operations. Zero makes ReportLoadLimits add the null data and makes Finish send flag
    // 0.
    ++dataCount;
}

// Appends the end tags to xmlText, so it must be called once, after the last operation or the null
// data. The Firm and Client tags are closed only if a firm was opened.
const std::string& LoadLimit::Serialize()
{
    if (xmlEnabled)
        xmlText += std::string(m_firmOpen ? "</Client></Firm>" : "") + "</Data></ROOT_LOAD_LIMITS>";
    return xmlText;
}

// Header ids again come in the order depo, money. The end tag for this root is in
// CorrectLimit::Serialize.
CorrectLimit::CorrectLimit(const LimitFilter& filter, unsigned language, const SYSTEMTIME& reportTime,
                           const std::string& creatorName, bool xml, const std::string& tempFileName)
    : LimitReportBuilder(filter, "<ROOT_CORR_LIMITS>", 1027, 1221, language, reportTime, creatorName, xml, tempFileName)
{
}

// Only collects: the operation is filed under its firm and client, and neither sheet nor XML is
// touched until Serialize. Firms, clients and operations keep the order in which they first
// arrive. The passed firm and client serve as keys, and are copied into the lists when not yet
// known.
void CorrectLimit::AddData(const Firm& firm, const Client& client, const LimitOperation& operation)
{
    ++dataCount;
    Firm* targetFirm = nullptr;
    for (Firm& known : m_firms)
        if (known.firmId == firm.firmId)
        {
            targetFirm = &known;
            break;
        }
    // The pointer into the list is used within this call only, so it does not matter if the list
    // moves its elements when it grows later.
    if (targetFirm == nullptr)
        targetFirm = &m_firms.emplace_back(firm);
    Client* targetClient = nullptr;
    for (Client& known : targetFirm->clients)
        if (known.clientCode == client.clientCode)
        {
            targetClient = &known;
            break;
        }
    // The search covers the clients of this firm alone, so the same client code under two firms
    // gives two separate entries.
    if (targetClient == nullptr)
        targetClient = &targetFirm->clients.emplace_back(client);
    targetClient->operations.push_back(operation);
}

// Writes the collected tree to the sheets and the XML in one pass. It must run once, after the
// last AddData and before the workbook is fetched, since the firm, client and operation rows do
// not exist until then.
const std::string& CorrectLimit::Serialize()
{
    // The order is tied to the amounts array and to the labels 1016 to 1019 below: entry i tells
    // whether amount i is in use. A change in one of them needs the same change in the others.
    static const struct
    {
        int bit;
        const char* attribute;
    } kUseFlags[] = {
        {0x020, "UseOpenBalance"}, {0x040, "UseOpenLimit"}, {0x080, "UseCurrentBalance"}, {0x100, "UseCurentLimit"}};
    const auto row = [this](int label, const std::string& value)
    { SetWorksheetDataDefault(currentRow++, GRSTR(label), value, 0); };
    bool firstFirm = true;
    for (const Firm& firm : m_firms)
    {
        if (xmlEnabled)
        {
            xmlText += "<Firm";
            XmlAttribute("FirmID", xmlstring(firm.firmId));
            xmlText += ">";
        }
        // The constructor has already made the sheet for the first firm, so only the later ones
        // ask for a new one.
        if (!firstFirm)
            CreateNewSheet(HeaderId(), true, emptyText, 1, 1);
        firstFirm = false;
        SetWorksheetDataDefault(currentRow++, GRSTR(1012), firm.firmId, GetSectionTitleUnderlineStyleID());
        for (const Client& client : firm.clients)
        {
            if (xmlEnabled)
            {
                xmlText += "<Client";
                XmlAttribute("ClientCode", xmlstring(client.clientCode));
                xmlText += ">";
            }
            SetWorksheetDataDefault(currentRow++, GRSTR(1001), client.clientCode, GetSectionTitleNoBorderStyleID());
            for (const LimitOperation& op : client.operations)
            {
                const int type = OperationType(op.flags);
                // Money amounts are shown with the decimals of their own row, depo amounts with
                // two.
                const int decimals = m_filter.reportType == 2 ? op.scale : 2;
                const double amounts[] = {op.openBalance, op.openLimit, op.currentBalance, op.currentLimit};
                if (xmlEnabled)
                {
                    xmlText += "<LimitOperation";
                    XmlAttribute("OperationTime", op.operationTime);
                    XmlAttribute("LimitKind", op.limitKind);
                    XmlAttribute("UserSeq", std::to_string(op.userSeq));
                    XmlAttribute("Status", xmlstring(op.status));
                    XmlAttribute("OperationTypeFlag", op.flags);
                    XmlAttribute("UserID", op.userId);
                    // The XML gives each use flag as 1 or 0 and, further down, all four amounts
                    // whether in use or not. The sheet shows an amount only when its flag is set.
                    for (const auto& use : kUseFlags)
                        XmlAttribute(use.attribute, (op.flags & use.bit) != 0 ? 1 : 0);
                    XmlAttribute("CurrCode", xmlstring(op.currCode));
                    XmlAttribute("OperationType", type);
                    const char* names[] = {"OpenBalance", "OpenLimit", "CurrentBalance", "CurrentLimit"};
                    for (int i = 0; i < 4; ++i)
                        XmlAttribute(names[i],
                                     m_filter.reportType == 2 ? DoubleToStr(amounts[i], op.scale) : Fixed(amounts[i]));
                    // Tag and scale exist for money only. The average price, with its own use bit
                    // 0x200, exists for depo only.
                    if (m_filter.reportType == 2)
                    {
                        XmlAttribute("Tag", xmlstring(op.tag));
                        XmlAttribute("Scale", op.scale);
                    }
                    else
                    {
                        XmlAttribute("UseAwgPrice", (op.flags & 0x200) != 0 ? 1 : 0);
                        XmlAttribute("TrdAcc", xmlstring(op.trdAcc));
                        XmlAttribute("SecCode", xmlstring(op.secCode));
                        XmlAttribute("AwgPrice", Fixed(op.awgPrice));
                    }
                    // Comes after the last attribute, because it ends the start tag of the
                    // LimitOperation.
                    UserInfoXml(*this, op);
                }
                row(1013, StrDBTimeToStrReportTime(op.operationTime));
                if (m_filter.reportType == 2)
                {
                    row(1045, op.tag);
                    row(1199, op.currCode);
                }
                else
                {
                    row(1014, op.trdAcc);
                    row(1015, op.secCode);
                }
                // With flags 0x060 the open balance and open limit are shown and the two current
                // amounts stay empty. The rows are written in either case, so the four labels
                // appear for each operation.
                for (int i = 0; i < 4; ++i)
                    row(1016 + i, (op.flags & kUseFlags[i].bit) != 0 ? DoubleToStr(amounts[i], decimals) : emptyText);
                if (m_filter.reportType != 2)
                {
                    row(1020, (op.flags & 0x200) != 0 ? DoubleToStr(op.awgPrice, 2) : emptyText);
                    if (!op.currCode.empty())
                        row(1021, op.currCode);
                }
                // A status other than "r", "o" or "f", an empty one included, falls to text 1029.
                const int statusId = op.status == "r" ? 1031 : op.status == "o" ? 1032 : op.status == "f" ? 1030 : 1029;
                row(1022, "T" + std::to_string(op.limitKind));
                row(1023, std::to_string(op.userSeq));
                row(1024, GRSTR(statusId));
                // Type 0, with neither operation bit set, leaves the cell empty.
                row(1025, type == 1 ? GRSTR(1034) : type == 2 ? GRSTR(1033) : emptyText);
                row(1003, std::to_string(op.userId));
                row(1026, op.CellName());
                ++currentRow;
            }
            if (xmlEnabled)
                xmlText += "</Client>";
            // A second empty row, after the one that follows the last operation, sets the clients
            // apart.
            ++currentRow;
            // Tested per client and not per operation as in LoadLimit, so the operations of one
            // client stay on one sheet.
            if (currentRow >= maxSheetRows)
            {
                CreateNewSheet(HeaderId(), true, emptyText, 1, 1);
                SetWorksheetDataDefault(currentRow++, GRSTR(1012), firm.firmId, GetSectionTitleNoBorderStyleID());
                SetWorksheetDataDefault(currentRow++, GRSTR(1001), client.clientCode, GetSectionTitleNoBorderStyleID());
            }
        }
        if (xmlEnabled)
            xmlText += "</Firm>";
    }
    if (xmlEnabled)
        xmlText += "</Data></ROOT_CORR_LIMITS>";
    return xmlText;
}

namespace
{
// Collects the parameters by name, in whatever order they come. Unknown names are passed over and
// absent ones keep the defaults of LimitFilter. Nothing is checked here: ValidRequest judges the
// result before a statement is built.
LimitFilter ReadLimitFilter(const ReportRequest& request)
{
    LimitFilter filter;
    request.ReadParams(
        [&](const std::string& name, CAlert& entry)
        {
            if (name == REPORT_PARAM_USER)
                entry >> filter.userId;
            else if (name == REPORT_PARAM_FIRM)
                entry >> filter.firm;
            else if (name == REPORT_PARAM_CLIENT_CODE)
                entry >> filter.clientCode;
            else if (name == REPORT_PARAM_TYPE)
                entry >> filter.reportType;
            else if (name == REPORT_PARAM_DAYFROM)
                entry >> filter.dayFrom;
            else if (name == REPORT_PARAM_DAYTO)
                entry >> filter.dayTo;
        });
    return filter;
}

// The conditions both statements share; the values of the request are
// bound, the sub-broker's users written as numbers.
std::string LimitConditions(ReportRequest& request, const LimitFilter& filter, std::vector<ReportValue>& values)
{
    // Each question mark needs its value pushed in the same order: the two days, then the firm,
    // then the client code. A new bound condition must add its text and its value at the same
    // place in this sequence.
    std::string sql = " WHERE XL.LIMIT_KIND >= 0  AND XL.SET_TIME >= ? AND XL.SET_TIME < ? ";
    values.push_back(ReportValue::Day(filter.dayFrom));
    // The upper bound is the day after dayTo and is itself excluded, so the whole last day counts.
    // For 10 to 12 March the statement takes times from the start of the 10th up to, but without,
    // the start of the 13th.
    values.push_back(ReportValue::Day(GetNextDate(static_cast<unsigned>(filter.dayTo), 1)));
    // A negative user id means all users. The id goes into the text as a plain number, so it takes
    // no place among the bound values.
    if (filter.userId >= 0)
        sql += " AND XL.USER_ID = " + std::to_string(filter.userId) + " ";
    // An empty firm or client code means no restriction, not a search for an empty value.
    if (!filter.firm.empty())
    {
        sql += " AND XL.FIRM_ID = ? ";
        values.push_back(ReportValue::Text(filter.firm));
    }
    if (!filter.clientCode.empty())
    {
        sql += " AND XL.CLIENT_CODE = ? ";
        values.push_back(ReportValue::Text(filter.clientCode));
    }
    sql += VisibleUsersCondition(request.VisibleUsers(), "XL.USER_ID");
    return sql;
}

std::string TempFileName(ReportRequest& request)
{
    return "temp_report" + request.name + std::to_string(request.UserId()) + std::to_string(request.module.GetPort()) +
           ".xlsx";
}

std::string Trimmed(std::string text)
{
    return trim(text, ' ', 0);
}

// Columns first to first + 5: user id, names, organisation code and name.
void ReadPerson(CCommandDynamic& command, int first, LimitOperation& op)
{
    command.GetValue(op.userId, first);
    op.firstName = command.GetString(first + 1);
    op.middleName = command.GetString(first + 2);
    op.lastName = command.GetString(first + 3);
    command.GetValue(op.orgCode, first + 4);
    op.orgName = command.GetString(first + 5);
}

double Scale(double value, int decimals)
{
    // Turns an amount stored without its decimal point into its real value: 12345 with 2 decimals
    // gives 123.45. With 0 decimals the divisor is 1 and the value stays as it is.
    return value / std::pow(10.0, decimals);
}

// Sends the finished workbook ahead of the reply, which carries the flag
// and the XML text.
void Finish(ReportRequest& request, ReportXMLBase& builder, const std::string& xml)
{
    std::vector<unsigned char> bytes;
    builder.GetExcelBinary(bytes);
    // Flag 1 needs both counted operations and a workbook that could be produced.
    const bool hasData = builder.dataCount != 0 && !bytes.empty();
    request.module.SendExcelBinaryByParts(bytes, request.name, request.UserId());
    request.data << (hasData ? 1 : 0) << xml;
}

bool ValidRequest(const LimitFilter& filter)
{
    // The type has to be exactly 1 or 2 because the code splits it in two ways: the statements
    // take all but 1 as money, while the builders take all but 2 as depo. For a third value the
    // two would disagree.
    return (filter.reportType == 1 || filter.reportType == 2) && TMIVODB::IsValidDate(filter.dayFrom) &&
           TMIVODB::IsValidDate(filter.dayTo);
}
} // namespace

void ReportLoadLimits(ReportRequest& request)
{
    const LimitFilter filter = ReadLimitFilter(request);
    // Built before the request is checked, so an invalid one still gets a titled workbook and a
    // reply, only without rows.
    LoadLimit builder(filter, request.language, request.ReportTime(), request.Creator(), request.settings.buildXml,
                      TempFileName(request));
    if (ValidRequest(filter))
    {
        std::vector<ReportValue> values;
        const bool depo = filter.reportType == 1;
        // The columns are read by position below: 1 to 12 are common to both tables, and 13 to 16
        // change meaning with the type. The outer joins keep a limit whose user has no person or
        // organisation. The order by firm and client is the grouping that LoadLimit::AddData
        // depends on.
        const std::string sql =
            std::string(" SELECT XL.FIRM_ID, XL.CLIENT_CODE, XL.SET_TIME, XL.OPENBAL, XL.OPENLIMIT, XL.LIMIT_KIND, "
                        " XL.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, O.ORG_CODE, "
                        "O.ORG_NAME, ") +
            (depo ? " XL.WA_PRICE_CURRCODE, XL.TRDACCID, XL.SECURITY_ID, XL.AWG_PRICE "
                    " FROM dbo.DEPO_LIMIT AS XL WITH(NOLOCK) "
                  : " XL.CURRCODE, XL.TAG, XL.LEVERAGE, COALESCE(XL.QTY_SCALE, 2) "
                    " FROM dbo.MONEY_LIMIT AS XL  WITH(NOLOCK)  ") +
            " LEFT OUTER JOIN dbo.USERS AS U WITH(NOLOCK) ON XL.USER_ID = U.USER_ID "
            " LEFT OUTER JOIN dbo.PERSON as P WITH(NOLOCK) ON U.PERSON_ID = P.PERSON_ID "
            " LEFT OUTER JOIN dbo.ORGANIZATION as O WITH(NOLOCK) ON P.ORG_ID = O.ORG_ID " +
            LimitConditions(request, filter, values) + " ORDER BY XL.FIRM_ID, XL.CLIENT_CODE, XL.SET_TIME, XL.MSEC";
        CCommandDynamic command(request.module.GetConnector());
        // If the statement cannot be opened the loop is skipped, and the request goes on like one
        // that found no rows.
        if (OpenReportQuery(request, command, sql, values, __LINE__))
            while (command.MoveNext())
            {
                request.CheckCancel();
                LimitOperation op;
                // Trimmed before use, so the firm id is compared and shown without padding.
                const std::string firm = Trimmed(command.GetString(1));
                const std::string client = command.GetString(2);
                TIMESTAMP_STRUCT time = {};
                command.GetValue(time, 3);
                op.operationTime = DBTimeStampToStr(time, 2);
                command.GetValue(op.openBalance, 4);
                command.GetValue(op.openLimit, 5);
                command.GetValue(op.limitKind, 6);
                // Takes columns 7 to 12, so the columns that depend on the type start at 13.
                ReadPerson(command, 7, op);
                op.currCode = Trimmed(command.GetString(13));
                if (depo)
                {
                    op.trdAcc = Trimmed(command.GetString(14));
                    op.secCode = command.GetString(15);
                    command.GetValue(op.awgPrice, 16);
                }
                else
                {
                    op.tag = command.GetString(14);
                    int leverage = 0;
                    command.GetValue(leverage, 15);
                    // A positive leverage is stored in hundredths: 250 becomes 2.5. Zero and
                    // negative values pass unchanged, so that -1 still reaches LoadLimit::AddData,
                    // which leaves the cell empty for it.
                    op.leverage = leverage > 0 ? leverage / 100.0 : leverage;
                    short scale = 0;
                    command.GetValue(scale, 16);
                    op.scale = static_cast<unsigned char>(scale);
                    // The amounts arrive as unscaled numbers: 150000 with scale 2 becomes 1500.
                    // This has to happen before AddData, which formats them at once. A missing
                    // scale was already replaced by 2 in the statement.
                    op.openBalance = Scale(op.openBalance, scale);
                    op.openLimit = Scale(op.openLimit, scale);
                }
                builder.AddData(firm, client, op);
            }
    }
    // Must come before Serialize, which closes the document.
    if (builder.dataCount == 0 && request.settings.buildEmpty)
        builder.AddNullData();
    Finish(request, builder, builder.Serialize());
}

void ReportCorrectLimits(ReportRequest& request)
{
    const LimitFilter filter = ReadLimitFilter(request);
    CorrectLimit builder(filter, request.language, request.ReportTime(), request.Creator(), request.settings.buildXml,
                         TempFileName(request));
    if (ValidRequest(filter))
    {
        std::vector<ReportValue> values;
        const bool depo = filter.reportType == 1;
        // Positions 1 to 17 are common, and 18 onwards depend on the type: four columns for depo,
        // three for money. A column added in the middle shifts the numbers in the reads below. The
        // row order becomes the order of firms, clients and operations in the report.
        const std::string sql =
            std::string(" SELECT  XL.FIRM_ID, XL.CLIENT_CODE, XL.SET_TIME, "
                        " XL.OPENBAL, XL.OPENLIMIT, XL.CURRENTBAL, XL.CURRENTLIMIT, XL.LIMIT_KIND, XL.USER_SEQ, "
                        "XL.STATUS, XL.FLAGS, "
                        " XL.USER_ID, P.PERSON_FIRST_NAME, P.PERSON_MIDDLE_NAME, P.PERSON_LAST_NAME, O.ORG_CODE, "
                        "O.ORG_NAME, ") +
            (depo ? " XL.WA_PRICE_CURRCODE, XL.TRDACCID, XL.SECURITY_ID, XL.AWG_PRICE "
                    " FROM dbo.DEPO_LIMIT_CORRECTION AS XL  WITH(NOLOCK) "
                  : " XL.CURRCODE, XL.TAG, COALESCE(XL.QTY_SCALE, 2) "
                    " FROM dbo.MONEY_LIMIT_CORRECTION AS XL  WITH(NOLOCK) ") +
            " LEFT OUTER JOIN dbo.USERS as U WITH(NOLOCK)  ON XL.USER_ID = U.USER_ID "
            " LEFT OUTER JOIN dbo.PERSON as P WITH(NOLOCK)  ON U.PERSON_ID = P.PERSON_ID "
            " LEFT OUTER JOIN dbo.ORGANIZATION as O WITH(NOLOCK)  ON P.ORG_ID = O.ORG_ID " +
            LimitConditions(request, filter, values) + " ORDER BY XL.FIRM_ID, XL.CLIENT_CODE, XL.SET_TIME, XL.MSEC ";
        CCommandDynamic command(request.module.GetConnector());
        // As with the loaded limits, a statement that fails to open leaves the report without
        // rows.
        if (OpenReportQuery(request, command, sql, values, __LINE__))
            while (command.MoveNext())
            {
                request.CheckCancel();
                // Made anew for each row with only the key filled in. CorrectLimit::AddData joins
                // rows with equal keys.
                CorrectLimit::Firm firm;
                CorrectLimit::Client client;
                LimitOperation op;
                firm.firmId = Trimmed(command.GetString(1));
                client.clientCode = command.GetString(2);
                TIMESTAMP_STRUCT time = {};
                command.GetValue(time, 3);
                op.operationTime = DBTimeStampToStr(time, 2);
                command.GetValue(op.openBalance, 4);
                command.GetValue(op.openLimit, 5);
                command.GetValue(op.currentBalance, 6);
                command.GetValue(op.currentLimit, 7);
                command.GetValue(op.limitKind, 8);
                // Read as text and converted to an unsigned 64-bit number. A text that does not
                // start with a number gives 0.
                op.userSeq = std::strtoull(command.GetString(9).c_str(), nullptr, 10);
                op.status = command.GetString(10);
                command.GetValue(op.flags, 11);
                // Takes columns 12 to 17, after the eleven that describe the correction itself.
                ReadPerson(command, 12, op);
                op.currCode = command.GetString(18);
                if (depo)
                {
                    op.trdAcc = command.GetString(19);
                    op.secCode = command.GetString(20);
                    command.GetValue(op.awgPrice, 21);
                }
                else
                {
                    op.tag = command.GetString(19);
                    short scale = 0;
                    command.GetValue(scale, 20);
                    op.scale = static_cast<unsigned char>(scale);
                    // All four amounts share the scale of the row, so they are converted together.
                    // The depo branch leaves its amounts as they were read.
                    for (double* amount : {&op.openBalance, &op.openLimit, &op.currentBalance, &op.currentLimit})
                        *amount = Scale(*amount, scale);
                }
                builder.AddData(firm, client, op);
                ::malloc_trim(0);
            }
    }
    if (builder.dataCount == 0 && request.settings.buildEmpty)
        builder.AddNullData();
    // Serialize is an argument, so it has run before Finish begins. That order matters here: it is
    // what fills the sheets that Finish then fetches as a workbook.
    Finish(request, builder, builder.Serialize());
}
