// The builder of the transaction and order reports.
#include "TransReport.h"

#include "Conversions.h"

#include "Utils/DateUtils.h"
#include "Utils/StringUtils.h"

#include <cstring>

namespace
{
// Builds the transaction report and the order report in two forms at once: rows of a workbook and,
// when xmlEnabled is set, XML appended to xmlText. The orders value of the request picks the root
// element, the titles and the kind of rows. InitReportTitle opens the document, AddData takes one
// transaction at a time and starts a user's block when the user changes, and Serialize closes what
// is still open, so the calls must come in that order. XML takes escaped text and cells take plain
// text; the helpers ahead of the class convert between the two.
struct StatusName
{
    const char* status;
    int textId;
};

// The rows come from the .def file: the macro turns an entry there into one {status, id} pair, so
// a new status is added in that file and not here.
constexpr StatusName kStatusNames[] = {
#define TRANS_STATUS_NAME(status, id) {status, id},
#include "TransStatusNames.def"
#undef TRANS_STATUS_NAME
};

// The text an xmlstring holds, unescaped again: the sheets take plain
// text and escape it themselves.
std::string Plain(const xmlstring& value)
{
    const std::string text = value;
    // Every entity starts with an ampersand, so text without one is already plain.
    if (text.find('&') == std::string::npos)
        return text;
    static const struct
    {
        const char* entity;
        const char* plain;
    } kEntities[] = {{"&amp;", "&"},  {"&lt;", "<"},   {"&gt;", ">"},   {"&quot;", "\""},
                     {"&apos;", "'"}, {"&#x9;", "\t"}, {"&#xA;", "\n"}, {"&#xD;", "\r"}};
    std::string plain;
    plain.reserve(text.size());
    // One pass from left to right, and what was replaced is not scanned again. "&amp;lt;"
    // therefore gives "&lt;": the first five characters become "&", then "lt;" is copied as it
    // stands. Repeated replacing over the whole text would wrongly end at "<".
    for (std::size_t i = 0; i < text.size();)
    {
        bool replaced = false;
        if (text[i] == '&')
            for (const auto& e : kEntities)
            {
                const std::size_t n = std::strlen(e.entity);
                // compare() cuts the length at the end of the text, so an entity broken off there,
                // such as "&am", is unequal and does not read past the end.
                if (text.compare(i, n, e.entity) == 0)
                {
                    plain += e.plain;
                    i += n;
                    replaced = true;
                    break;
                }
            }
        // Ordinary characters come here, and so does an ampersand that starts none of the listed
        // entities; it is kept.
        if (!replaced)
            plain += text[i++];
    }
    return plain;
}

// For std::string values only. An xmlstring member is already escaped and is cast to std::string
// instead; sent through here, its "&amp;" would become "&amp;amp;".
std::string Escaped(const std::string& text)
{
    return static_cast<std::string>(xmlstring(text));
}

std::string Base64(const std::string& bytes)
{
    return Library::Utils::_base64Encode(bytes);
}

// Takes its argument by value, so the caller's text keeps its spaces.
std::string Trimmed(std::string text)
{
    return trim(text, ' ', 0);
}

// Stands in the XML where a transaction has no field layout; a Number of -1 tells it from a real
// field.
constexpr char kNoFieldElement[] = "<Field Number=\"-1\" Name=\"\" Description=\"\" Size=\"-1\" Type=\"-1\" "
                                   "Flags=\"-1\" DefValue=\"\" EnumCount=\"-1\" EnumValues=\"\" Value=\"\" "
                                   "ValueEncoded=\"\" PreparedValue=\"\"/>";
// Stands in the XML where a transaction has no responses, so that RespondTrans holds at least one
// element.
constexpr char kNoRespondElement[] =
    "<Respond TransNum=\"-1\" Action=\"-1\" PreparedAction=\"\" Status=\"\" MivoTime=\"1900-01-01T00:00:00\" "
    "ReplyTime=\"1900-01-01T00:00:00\" OrderNum=\"0.0\" ExtOrderNum=\"\" SignExists=\"-1\">"
    "<TextData/> <TextDataEncoded/> <PureData/> <Reply/> <Sign/></Respond>";
} // namespace

// Stores the request and writes nothing; the XML header waits for InitReportTitle. The client code
// is held twice: m_clientCode goes to the XML, m_params.clientCode to the cells.
Transaction::Transaction(const TransParams& params, unsigned language_, const SYSTEMTIME& reportTime_,
                         const std::string& creatorName, bool xml, const std::string& tempFileName)
    : ReportXMLBase(language_, reportTime_, creatorName, xml, {30, 45}, tempFileName), m_params(params),
      m_clientCode(params.clientCode)
{
}

// The success value matters for the order report only; the transaction report has a single
// heading.
int Transaction::SheetTextId() const
{
    if (m_params.orders == 0)
        return 1143;
    return m_params.success != 0 ? 1059 : 1058;
}

// Writes the XML header and no cells: the first sheet is made later by UserBlock or AddNullData.
// The root and Data elements stay open until Serialize, which repeats the test of orders to close
// the same root.
void Transaction::InitReportTitle()
{
    if (!xmlEnabled)
        return;
    xmlText += m_params.orders != 0 ? "<ROOT_ORDERS>" : "<ROOT_TRANS>";
    xmlText += "<Params";
    XmlAttribute("DayFrom", MivoDateToXML(m_params.dayFrom));
    XmlAttribute("DayTo", MivoDateToXML(m_params.dayTo));
    XmlAttribute("TimeFrom", MivoTimeToXML(m_params.timeFrom));
    XmlAttribute("TimeTo", MivoTimeToXML(m_params.timeTo));
    XmlAttribute("UserID", m_params.user);
    XmlAttribute("ClientCode", static_cast<std::string>(m_clientCode));
    XmlAttribute("Orders", m_params.orders);
    XmlAttribute("Success", m_params.success);
    // Codes are escaped too: a code of the request must not break the
    // document.
    XmlAttribute("ClassCodes", Escaped(m_params.classCodes));
    XmlAttribute("SecCode", Escaped(m_params.secCode));
    // "%f" writes six decimals, so a price of 12.5 reads 12.500000.
    XmlAttribute("MinPrice", StringFormat("%f", m_params.minPrice));
    XmlAttribute("MaxPrice", StringFormat("%f", m_params.maxPrice));
    XmlAttribute("TransID", m_params.transId);
    xmlText += " /><Data>";
}

// Opens a UserInfo element without attributes. Setting m_userOpen hands its closing tag to the
// next UserBlock or to Serialize.
void Transaction::NullXMLData()
{
    if (xmlEnabled)
    {
        xmlText += "<UserInfo>";
        m_userOpen = true;
    }
}

std::string Transaction::Title()
{
    return GRSTR(SheetTextId()) + " " +
           FillInTexts(GRSTR(1028), {Library::Utils::MivoDateToString(m_params.dayFrom, '.', 0),
                                     Library::Utils::MivoDateToString(m_params.dayTo, '.', 0)});
}

// Makes the sheet of a report without rows. The sheet and its title come first, then the base
// class adds its part. The heading is 1143 for both kinds of report.
void Transaction::AddNullData()
{
    CreateNewSheet(1143, false, emptyText, 3, 7);
    SetTitle(GRSTR(1143) + " " +
                 FillInTexts(GRSTR(1028), {Library::Utils::MivoDateToString(m_params.dayFrom, '.', 0),
                                           Library::Utils::MivoDateToString(m_params.dayTo, '.', 0)}),
             50, 1);
    m_sheetOpen = true;
    ReportXMLBase::AddNullData();
}

// Closes the XML and returns a reference to the builder's own text, so the result lives no longer
// than the builder. Call it once, after the last AddData: a second call would append the closing
// Data and root tags again.
std::string& Transaction::Serialize()
{
    if (xmlEnabled)
    {
        // A UserInfo is open here if NullXMLData or UserBlock ran; with neither, there is no tag
        // to close.
        if (m_userOpen)
            xmlText += "</UserInfo>";
        m_userOpen = false;
        xmlText += "</Data>";
        xmlText += m_params.orders != 0 ? "</ROOT_ORDERS>" : "</ROOT_TRANS>";
    }
    return xmlText;
}

// Searches the table in order, and the first match wins. A status that is not in it gives an empty
// cell, while the XML still carries the raw status.
const std::string& Transaction::GetStatusName(const std::string& status)
{
    for (const StatusName& row : kStatusNames)
        if (status == row.status)
            return GRSTR(row.textId);
    return emptyText;
}

std::string Transaction::UniqueSheetName(const std::string& name)
{
    // Users without details share the id 0: each of their blocks needs a
    // sheet name of its own.
    std::string unique = name;
    // insert() reports false for a name already taken, and the loop then tries the next suffix:
    // "0", then "0_2", then "0_3". The name that gets in is thereby also reserved.
    for (int n = 2; !m_sheetNames.insert(unique).second; ++n)
        unique = name + "_" + std::to_string(n);
    return unique;
}

// Writes one label and value pair and moves currentRow on, so the order of the calls is the order
// on the sheet.
void Transaction::Row(int labelId, const std::string& value, unsigned style)
{
    SetWorksheetDataDefault(currentRow++, GRSTR(labelId), value, style);
}

// Starts a user's sheet, closes the XML element of the user before him and opens his own. It
// leaves that element open for the Trans elements that AddData appends.
void Transaction::UserBlock(const UserInfo& user)
{
    const std::string uid = std::to_string(user.userId);
    // Must be read before m_sheetOpen is set below; the report title goes on the first sheet only.
    const bool first = !m_sheetOpen;
    CreateNewSheet(SheetTextId(), !first, UniqueSheetName(uid), 0, 0);
    m_sheetOpen = true;
    // Counting starts again at 1 for this user, so his first continuation sheet gets the suffix 2.
    m_sheetIndex = 1;
    if (first)
        SetTitle(Title(), m_params.orders != 0 ? 80 : 50, 1);
    if (xmlEnabled)
    {
        if (m_userOpen)
            xmlText += "</UserInfo>";
        xmlText += "<UserInfo ";
        XmlAttribute("UID", user.userId);
        XmlAttribute("Name1", static_cast<std::string>(user.firstName));
        XmlAttribute("Name2", static_cast<std::string>(user.middleName));
        XmlAttribute("Name3", static_cast<std::string>(user.lastName));
        XmlAttribute("OrgCode", user.orgCode);
        XmlAttribute("OrgName", static_cast<std::string>(user.orgName));
        xmlText += ">";
        m_userOpen = true;
    }
    // The names are held escaped, and the cells need them plain.
    const std::string first_ = Plain(user.firstName);
    const std::string middle = Plain(user.middleName);
    const std::string last = Plain(user.lastName);
    // An order sheet shows just the user's id and name. A transaction sheet also lists his
    // organisation and the filters of the request that were set.
    if (m_params.orders != 0)
    {
        const unsigned style = GetCommonNoBorderStyleID();
        Row(1003, uid, style);
        Row(1002, last + "\n" + first_ + "\n" + middle, style);
    }
    else
    {
        // A user without details has no name, and the row is left out instead of being written
        // blank.
        if (!first_.empty() || !middle.empty() || !last.empty())
            SetUserName(GRSTR(1002), last, first_, middle, currentRow++);
        const unsigned bold = GetCommonBoldStyleID();
        Row(1003, uid, bold);
        if (!user.orgName.empty())
            Row(1038, Plain(user.orgName), bold);
        Row(1039, std::to_string(user.orgCode), bold);
        SetSectionTitle(GRSTR(1144), currentRow++);
        // One bound is enough to show the period; the other then appears as the time 0.
        if (m_params.timeFrom != 0 || m_params.timeTo != 0)
            Row(1145, FillInTexts(GRSTR(1171), {MivoTimeToXML(m_params.timeFrom), MivoTimeToXML(m_params.timeTo)}),
                bold);
        if (!m_params.clientCode.empty())
            Row(1001, m_params.clientCode, bold);
        if (!m_params.secCode.empty())
            Row(1042, m_params.secCode, bold);
        // A price bound of 0 means that no bound was given.
        if (m_params.minPrice != 0)
            Row(1146, StringFormat("%f", m_params.minPrice), bold);
        if (m_params.maxPrice != 0)
            Row(1147, StringFormat("%f", m_params.maxPrice), bold);
    }
    ++currentRow;
    // AddData compares the next transaction's user with this id to decide whether the block goes
    // on.
    m_lastUserId = user.userId;
}

// Takes the transaction by non-const reference because OrderRows tidies the order's numbers in
// place. The transactions of a user should arrive together: for users 7, 9, 7 the third call opens
// a second block for user 7, on a sheet named "7_2".
std::string& Transaction::AddData(const UserInfo& user, Trans& trans)
{
    // A user's block opens once, before his first row; a row of a user
    // without details (id 0) gets a block of its own the same way.
    if (!m_sheetOpen || user.userId != m_lastUserId)
        UserBlock(user);
    ++dataCount;
    const std::string transNum = std::to_string(trans.transId);
    const std::string orderNum = std::to_string(trans.orderNumber);
    if (xmlEnabled)
    {
        xmlText += "<Trans";
        XmlAttribute("TransNum", trans.transId);
        XmlAttribute("UID", trans.userId);
        XmlAttribute("TransID", trans.transType);
        XmlAttribute("SessionID", trans.sessionId);
        XmlAttribute("TradeDate", trans.tradeDate);
        XmlAttribute("Status", Escaped(trans.status));
        XmlAttribute("MivoTime", trans.serverTime);
        XmlAttribute("ReplyTime", trans.replyTime);
        XmlAttribute("OrderNum", orderNum);
        XmlAttribute("ExtOrderNum", Escaped(trans.exchangeNumber));
        XmlAttribute("ClientCode", static_cast<std::string>(trans.clientCode));
        // The signature and response attributes belong to the transaction report; an order element
        // goes without them.
        if (m_params.orders == 0)
        {
            XmlAttribute("RespondTransExist", trans.responds.empty() ? 0 : 1);
            XmlAttribute("SignExists", trans.signExists);
            XmlAttribute("SignatorySubject", static_cast<std::string>(trans.signatorySubject));
            XmlAttribute("SignatoryIssuer", static_cast<std::string>(trans.signatoryIssuer));
            XmlAttribute("SignatorySerial", static_cast<std::string>(trans.signatorySerial));
        }
        xmlText += ">";
    }
    // Both branches write inside the Trans element opened above, which is closed after them.
    if (m_params.orders != 0)
        OrderRows(trans, transNum, orderNum);
    else
        TransRows(trans, transNum, orderNum);
    if (xmlEnabled)
        xmlText += "</Trans>";
    // Leaves a blank row between transactions.
    ++currentRow;
    // Tested after a whole transaction is written, so its rows stay together on one sheet. For
    // user 15 the next sheet is named "15_2", then "15_3".
    if (currentRow >= maxSheetRows)
    {
        ++m_sheetIndex;
        CreateNewSheet(SheetTextId(), true,
                       UniqueSheetName(std::to_string(m_lastUserId) + "_" + std::to_string(m_sheetIndex)), 0, 0);
    }
    return xmlText;
}

void Transaction::OrderRows(Trans& trans, const std::string& transNum, const std::string& orderNum)
{
    Order& order = trans.order;
    // Runs before the XML and the cells are written, so both show the same number. " 12.5 "
    // becomes "12.5"; a blank value or a lone "." becomes "0.00".
    for (std::string* value : {&order.price, &order.quantity, &order.repoValue})
    {
        trim(*value, ' ', 0);
        if (value->empty() || *value == ".")
            *value = "0.00";
    }
    if (xmlEnabled)
    {
        xmlText += "<OrderInfo";
        XmlAttribute("SecCode", Escaped(order.secCode));
        XmlAttribute("Price", Escaped(order.price));
        XmlAttribute("Qty", Escaped(order.quantity));
        XmlAttribute("Buy", Escaped(order.buy));
        XmlAttribute("RepoValue", Escaped(order.repoValue));
        XmlAttribute("Comment", static_cast<std::string>(order.comment));
        XmlAttribute("StatusDesc", static_cast<std::string>(order.statusDesc));
        xmlText += " />";
    }
    Row(1213, transNum);
    Row(1061, StrDBTimeToStrReportTime(trans.serverTime));
    Row(1062, orderNum);
    Row(1015, order.secCode);
    Row(1063, order.price);
    Row(1064, order.quantity);
    // Any value but "B", an empty one included, gets the text 1124. The XML carries the value
    // itself.
    Row(1065, order.buy == "B" ? GRSTR(1125) : GRSTR(1124));
    Row(1068, order.repoValue);
    Row(1069, GetStatusName(trans.status));
    if (!order.comment.empty())
        Row(1070, Plain(order.comment));
}

// Writes XML and cells side by side. The XML order is fixed by the steps: text parts, TransData
// with its fields inside, the used key and PIN elements, then the responses.
void Transaction::TransRows(const Trans& trans, const std::string& transNum, const std::string& orderNum)
{
    if (xmlEnabled)
    {
        xmlText += "<TextData>" + Escaped(trans.textData) + "</TextData>";
        // The raw bytes travel as Base64 next to the escaped text, since arbitrary bytes cannot
        // stand in XML.
        xmlText += "<TextDataEncoded>" + Base64(trans.textDataRaw) + "</TextDataEncoded>";
        xmlText += "<PureData>" + Base64(trans.pureData) + "</PureData>";
        xmlText += "<Reply>" + static_cast<std::string>(trans.replyData) + "</Reply>";
        xmlText += "<Sign>" + Base64(trans.sign) + "</Sign>";
        xmlText += "<OnBehalfOfUserID>" + std::to_string(trans.onBehalfUid) + "</OnBehalfOfUserID>";
        xmlText += "<OnBehalfOfName1>" + static_cast<std::string>(trans.onBehalfName1) + "</OnBehalfOfName1>";
        xmlText += "<OnBehalfOfName2>" + static_cast<std::string>(trans.onBehalfName2) + "</OnBehalfOfName2>";
        xmlText += "<OnBehalfOfName3>" + static_cast<std::string>(trans.onBehalfName3) + "</OnBehalfOfName3>";
        // Stays open across the cell rows below, so that the Field elements land inside it.
        xmlText += "<TransData";
        XmlAttribute("ClassID", trans.classId);
        XmlAttribute("ClassCode", Escaped(trans.classCode));
        XmlAttribute("ClassName", static_cast<std::string>(trans.className));
        XmlAttribute("Description", static_cast<std::string>(trans.description));
        XmlAttribute("FieldsNum", trans.fieldsNum);
        XmlAttribute("Flags", trans.descFlags);
        XmlAttribute("InfoType", trans.infoType);
        XmlAttribute("InfoExType", trans.infoExType);
        xmlText += ">";
    }
    SetSectionTitle(GRSTR(1148) + " " + transNum, currentRow++);
    if (trans.onBehalfUid > 0)
    {
        Row(1149, Plain(trans.onBehalfName1) + " " + Plain(trans.onBehalfName2) + " " + Plain(trans.onBehalfName3));
        Row(1150, std::to_string(trans.onBehalfUid));
    }
    Row(1151, Plain(trans.className));
    Row(1152, Plain(trans.description));
    Row(1153, StrDBTimeToStrReportTime(trans.serverTime));
    Row(1154, StrDBTimeToStrReportTime(trans.replyTime));
    Row(1062, orderNum);
    Row(1156, trans.exchangeNumber);
    Row(1001, Plain(trans.clientCode));
    Row(1069, GetStatusName(trans.status));
    Row(1127, Plain(trans.replyData));
    Row(1157, trans.textData);
    // Counts the text without its outer spaces, so the number can be smaller than the length of
    // the text in the cell above.
    Row(1158, std::to_string(Trimmed(trans.textData).size()));
    Row(1159, trans.signExists != 0 ? GRSTR(1196) : GRSTR(1197));
    if (trans.signExists != 0)
    {
        Row(1160, Plain(trans.signatorySubject));
        Row(1161, Plain(trans.signatoryIssuer));
        Row(1162, Plain(trans.signatorySerial));
    }
    if (!trans.usedKey.empty())
        Row(1163, trans.usedKey);
    if (!trans.usedPin.empty())
        Row(1164, trans.usedPin);

    // The layout is not owned by the transaction: it must still be alive in its reader when this
    // runs.
    if (trans.fieldGroup == nullptr)
    {
        if (xmlEnabled)
            xmlText += kNoFieldElement;
    }
    else
    {
        const std::vector<Field>& fields = trans.fieldGroup->fields;
        for (std::size_t i = 0; i < fields.size(); ++i)
        {
            const Field& field = fields[i];
            static const TransactionField none;
            // Values are matched to fields by position, not by field.number. With five fields and
            // three values, the last two fields get the empty value with scale 0; values beyond
            // the layout are not written.
            const TransactionField& value = i < trans.transactionFields.size() ? trans.transactionFields[i] : none;
            if (xmlEnabled)
            {
                xmlText += "<Field";
                XmlAttribute("Number", field.number);
                XmlAttribute("Name", static_cast<std::string>(field.name));
                XmlAttribute("Description", static_cast<std::string>(field.description));
                XmlAttribute("Size", field.size);
                XmlAttribute("Type", field.type);
                XmlAttribute("Flags", field.flags);
                XmlAttribute("Scale", value.scale);
                XmlAttribute("DefValue", static_cast<std::string>(field.defaultValue));
                XmlAttribute("EnumCount", field.enumCount);
                XmlAttribute("EnumValues", Escaped(field.enumValues));
                XmlAttribute("Value", static_cast<std::string>(value.value));
                XmlAttribute("ValueEncoded", Base64(value.rawValue));
                XmlAttribute("PreparedValue", static_cast<std::string>(value.preparedValue));
                xmlText += "/>";
            }
            // Field 0 brings the heading of the field table. As the fields are in ascending
            // number, it comes ahead of the others; a layout without a field 0 has no heading.
            if (field.number == 0)
            {
                SetSectionTitle(GRSTR(1169), currentRow++);
                Row(1166, GRSTR(1167), GetCommonCenterStyleID());
            }
            // The label is the field's own description and not a numbered text, so Row cannot be
            // used.
            SetWorksheetDataDefault(currentRow++, Plain(field.description), Plain(value.preparedValue), 0);
        }
    }
    if (xmlEnabled)
    {
        xmlText += "</TransData>";
        xmlText += "<UsedKey>" + Escaped(trans.usedKey) + "</UsedKey>";
        xmlText += "<UsedPIN>" + Escaped(trans.usedPin) + "</UsedPIN>";
        xmlText += "<RespondTrans>";
    }
    // Each response gets a Respond element and a section of its own on the sheet, in the order of
    // the list.
    for (const RespondTrans& r : trans.responds)
    {
        if (xmlEnabled)
        {
            xmlText += "<Respond";
            XmlAttribute("TransNum", r.transId);
            XmlAttribute("Action", r.action);
            XmlAttribute("PreparedAction", Escaped(r.preparedAction));
            XmlAttribute("Status", Escaped(r.status));
            XmlAttribute("MivoTime", r.serverTime);
            XmlAttribute("ReplyTime", r.replyTime);
            XmlAttribute("OrderNum", r.orderNumber);
            XmlAttribute("ExtOrderNum", Escaped(r.exchangeNumber));
            XmlAttribute("SignExists", r.signExists);
            xmlText += ">";
            xmlText += "<TextData>" + Escaped(r.textData) + "</TextData>";
            xmlText += "<TextDataEncoded>" + Base64(r.textDataRaw) + "</TextDataEncoded>";
            xmlText += "<PureData>" + Base64(r.pureData) + "</PureData>";
            xmlText += "<Reply>" + static_cast<std::string>(r.replyData) + "</Reply>";
            xmlText += "<Sign>" + Base64(r.sign) + "</Sign>";
            xmlText += "</Respond>";
        }
        SetSectionTitle(GRSTR(1165) + " " + std::to_string(r.transId), currentRow++);
        Row(1166, GRSTR(1167), GetCommonCenterStyleID());
        Row(1168, r.preparedAction);
        Row(1153, r.serverTime);
        Row(1154, r.replyTime);
        Row(1062, std::to_string(r.orderNumber));
        Row(1069, GetStatusName(r.status));
        Row(1127, Plain(r.replyData));
    }
    if (trans.responds.empty() && xmlEnabled)
        xmlText += kNoRespondElement;
    if (xmlEnabled)
        xmlText += "</RespondTrans>";
}
