// "STOP_ORDERS": the stop orders users placed over a period, with their
// condition, the order they place, the order that placed them and the
// status of the transaction they generated.
#include "StopOrders.h"

#include "ReportAccessors.h"
#include "ReportBranches.h"

#include "Conversions.h"
#include "MivoConstants.h"
#include "XmlString.h"
#include "worksheets.h"

#include "Utils/DateUtils.h"

#include <cmath>
#include <cstring>

namespace
{
// Reads the stop orders of a period and shows them as XML and as a workbook with a sheet for each
// user, in one of two layouts. ReportStopOrders makes the builder, runs the text of
// StopOrdersStatement and passes each row through ReadStopOrder to AddData, which groups the
// orders by user in memory. Serialize then writes the XML and the sheets, so the rows have to be
// added before it and the workbook taken after it. The layout methods share currentRow, which
// tells each where to write.
constexpr char kEmptyDateTime[] = "1900-01-01T00:00:00";

struct CodeText
{
    int code;
    int textId;
};

// StopOrderTexts.def is read three times, and each time one macro makes rows while the other two
// expand to nothing. A new kind of entry needs a definition at all three places; the #undef lines
// let the next table define the macros afresh.
constexpr CodeText kStatusTexts[] = {
#define STOP_STATUS(letter, id) {letter, id},
#define STOP_TYPE(type, id)
#define TRANS_STATUS(letter, id)
#include "StopOrderTexts.def"
#undef STOP_STATUS
#undef STOP_TYPE
#undef TRANS_STATUS
};
constexpr CodeText kStopTypeTexts[] = {
#define STOP_STATUS(letter, id)
#define STOP_TYPE(type, id) {type, id},
#define TRANS_STATUS(letter, id)
#include "StopOrderTexts.def"
#undef STOP_STATUS
#undef STOP_TYPE
#undef TRANS_STATUS
};
constexpr CodeText kTransStatusTexts[] = {
#define STOP_STATUS(letter, id)
#define STOP_TYPE(type, id)
#define TRANS_STATUS(letter, id) {letter, id},
#include "StopOrderTexts.def"
#undef STOP_STATUS
#undef STOP_TYPE
#undef TRANS_STATUS
};

// Takes the first row with the code, so a duplicate further down has no effect. 0 means not found,
// which is why 0 cannot serve as a text id in the tables.
template <std::size_t N>
int TextIdOf(const CodeText (&table)[N], int code)
{
    for (const CodeText& row : table)
        if (row.code == code)
            return row.textId;
    return 0;
}

// Gives -1 for an empty or longer text, a value no single character can give: through unsigned
// char the byte 0xFF becomes 255, where a signed char would make it -1.
int Letter(const std::string& text)
{
    return text.size() == 1 ? static_cast<unsigned char>(text[0]) : -1;
}

using Border = sxl::worksheets::BorderSetting;
using Align = sxl::worksheets::StyleSetting::ALIGNMENT;

// The values index both kWideBorders and the m_wideStyles cache, so a new kind needs a border row
// at the same position and a slot in the cache.
enum WideStyleKind
{
    TOP_EDGE,
    TALL_CELL,
    TOP_LABEL,
    TOP_VALUE,
    INNER_LABEL,
    INNER_VALUE,
    BOTTOM_LEFT,
    BOTTOM_RIGHT,
    BOTTOM_EDGE,
};

// Left, right, top and bottom lines of the wide styles, in their order.
constexpr Border::BORDER kWideBorders[][4] = {
    {Border::THIN, Border::THIN, Border::THIN, Border::NONE},
    {Border::THIN, Border::THIN, Border::NONE, Border::THIN},
    {Border::THIN, Border::NONE, Border::THIN, Border::DOTTED},
    {Border::NONE, Border::THIN, Border::THIN, Border::DOTTED},
    {Border::THIN, Border::NONE, Border::NONE, Border::DOTTED},
    {Border::NONE, Border::THIN, Border::NONE, Border::DOTTED},
    {Border::THIN, Border::NONE, Border::NONE, Border::THIN},
    {Border::NONE, Border::THIN, Border::NONE, Border::THIN},
    {Border::NONE, Border::NONE, Border::NONE, Border::THIN},
};

std::string Number(long long value)
{
    return std::to_string(value);
}
std::string NumberOrEmpty(long long value)
{
    return value != 0 ? std::to_string(value) : std::string();
}

// The time of day of a stored time stamp; empty for the empty stamp.
std::string TimeOfDay(const std::string& stamp)
{
    // The first 11 characters are the date and its T, so a stamp ending in T09:30:00 gives
    // 09:30:00; taking up to 15 leaves room for a fraction. The length test keeps substr from
    // throwing on a shorter text.
    return stamp == kEmptyDateTime || stamp.size() < 11 ? std::string() : stamp.substr(11, 15);
}

std::string ReportTimeOrEmpty(const std::string& stamp)
{
    return stamp == kEmptyDateTime ? std::string() : ReportXMLBase::StrDBTimeToStrReportTime(stamp);
}

std::string ActiveTime(const std::string& time)
{
    return time == "00:00:00" ? std::string() : time;
}
} // namespace

StopOrders::StopOrders(int userId, int dayFrom, int dayTo, bool wideLayout, unsigned language,
                       const SYSTEMTIME& reportTime, const std::string& creatorName, bool xml,
                       const std::string& tempFileName)
    : ReportXMLBase(language, reportTime, creatorName, xml,
                    wideLayout ? std::vector<int>{5, 9, 10, 15, 8, 10, 8, 11, 8, 9, 8, 11} : std::vector<int>{30, 45},
                    tempFileName),
      m_userId(userId), m_dayFrom(dayFrom), m_dayTo(dayTo), m_wideLayout(wideLayout)
{
    InitReportTitle();
}

// Writes only the XML head; the sheets wait for Serialize, because each user gets one.
// ROOT_STOP_ORDERS and Data stay open here and are closed there. UserID is -1 when the request
// named no user.
void StopOrders::InitReportTitle()
{
    if (!xmlEnabled)
        return;
    xmlText += "<ROOT_STOP_ORDERS><Params";
    XmlAttribute("UserID", m_userId);
    XmlAttribute("DayFrom", MivoDateToXML(m_dayFrom));
    XmlAttribute("DayTo", MivoDateToXML(m_dayTo));
    xmlText += " /><Data>";
}

void StopOrders::NullXMLData()
{
    if (xmlEnabled)
        xmlText += "<User>";
}

std::string StopOrders::Title()
{
    return GRSTR(1080) + " " +
           FillInTexts(GRSTR(1028), {Library::Utils::MivoDateToString(m_dayFrom, '.', 0),
                                     Library::Utils::MivoDateToString(m_dayTo, '.', 0)});
}

// For a report without orders: Serialize makes its sheets per user, so with no users there is none
// until this call adds one with the title.
void StopOrders::AddNullData()
{
    CreateNewSheet(1080, false, emptyText, 3, 7);
    SetTitle(Title(), 50, 1);
    ReportXMLBase::AddNullData();
}

// The rows come ordered by stop order, not by user, so one user's rows may lie apart and the known
// users are searched each time. Rows of users 7, 9 and 7 give two entries, the first with two
// orders. Name and organisation are kept from the user's first row.
void StopOrders::AddData(const UserInfo& user, const StopOrder& stopOrder)
{
    ++dataCount;
    for (UserInfo& known : m_users)
        if (known.userId == user.userId)
        {
            known.stopOrders.push_back(stopOrder);
            return;
        }
    UserInfo copy = user;
    copy.stopOrders.clear();
    copy.stopOrders.push_back(stopOrder);
    m_users.push_back(std::move(copy));
}

// An empty status, one longer than a letter and a letter missing from the table all give the empty
// text.
const std::string& StopOrders::StatusText(const std::string& status)
{
    const int id = TextIdOf(kStatusTexts, Letter(status));
    return id != 0 ? GRSTR(id) : emptyText;
}

const std::string& StopOrders::StopTypeText(int stopType)
{
    const int id = TextIdOf(kStopTypeTexts, stopType);
    return id != 0 ? GRSTR(id) : emptyText;
}

const std::string& StopOrders::TransStatusText(const std::string& status)
{
    const int id = TextIdOf(kTransStatusTexts, Letter(status));
    return id != 0 ? GRSTR(id) : emptyText;
}

// Each style is added to the workbook on first use and its id kept, so all orders share the same
// nine styles. 0 in the cache means not yet made; id is a reference, so the assignment fills the
// cache.
unsigned StopOrders::WideStyle(int kind)
{
    unsigned& id = m_wideStyles[kind];
    if (id == 0)
    {
        sxl::worksheets sheets = workbook.get_worksheets();
        Border border;
        border.left = kWideBorders[kind][0];
        border.right = kWideBorders[kind][1];
        border.top = kWideBorders[kind][2];
        border.bottom = kWideBorders[kind][3];
        sxl::worksheets::StyleSetting style;
        style.fontId = GetMicroFontID();
        style.borderId = sheets.AddBorderSetting(border);
        style.horizontal = Align::LEFT;
        style.vertical = Align::CENTER;
        style.wrapText = false;
        id = sheets.AddStyleSetting(style);
    }
    return id;
}

void StopOrders::SetWidePair(int row, int column, const std::string& label, const std::string& value, bool top)
{
    sxl::worksheet sheet = workbook.get_worksheets().GetActiveSheet();
    sheet.set_value(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column), label,
                    WideStyle(top ? TOP_LABEL : INNER_LABEL));
    sheet.set_value(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column + 1), value,
                    WideStyle(top ? TOP_VALUE : INNER_VALUE));
}

void StopOrders::SetWideTop(int row, int column, const std::string& label, const std::string& value)
{
    SetWidePair(row, column, label + ":", value, true);
}

void StopOrders::SetWideValue(int row, int column, const std::string& label, const std::string& value)
{
    SetWidePair(row, column, label + ":", value, false);
}

// Goes to SetWidePair directly, since SetWideValue would leave a lone colon in the empty label
// cell.
void StopOrders::SetWideEmpty(int row, int column)
{
    SetWidePair(row, column, emptyText, emptyText, false);
}

// Both layouts show the same four facts but use currentRow differently. The two-column one writes
// at it and then advances, so it is the next free row; the wide one advances first, so it is the
// last row written.
void StopOrders::UserHeading(const UserInfo& user)
{
    const std::pair<int, std::string> rows[] = {{1002, user.CellName()},
                                                {1003, std::to_string(user.userId)},
                                                {1038, user.orgName},
                                                {1039, std::to_string(user.orgCode)}};
    if (!m_wideLayout)
    {
        for (const auto& row : rows)
            SetWorksheetDataDefault(currentRow++, GRSTR(row.first), row.second, GetCommonNoBorderStyleID());
        return;
    }
    sxl::worksheet sheet = workbook.get_worksheets().GetActiveSheet();
    sheet.SetOrientation(true);
    sheet.SetNextRowH(52);
    const unsigned section = GetSectionTitleNoBorderStyleID();
    for (const auto& row : rows)
    {
        const auto r = static_cast<std::uint32_t>(++currentRow);
        sheet.set_value(r, 4, GRSTR(row.first), section, 0, 2);
        sheet.set_value(r, 7, row.second, section, 0, 5);
    }
    const auto r = static_cast<std::uint32_t>(++currentRow);
    const unsigned small = GetTitleSmallFontStyleID();
    // These headings stand over the columns that WideBlock fills: 1 and 4 alone, the others in
    // pairs from 2, 5, 7, 9 and 11. A change of the grid has to be made in both places.
    sheet.set_value(r, 1, std::string("ID"), small);
    sheet.set_value(r, 2, GRSTR(1200), small, 0, 1);
    sheet.set_value(r, 4, GRSTR(1024), small);
    sheet.set_value(r, 5, GRSTR(1201), small, 0, 1);
    sheet.set_value(r, 7, GRSTR(1202), small, 0, 1);
    sheet.set_value(r, 9, GRSTR(1203), small, 0, 1);
    sheet.set_value(r, 11, GRSTR(1204), small, 0, 1);
}

// Gives prices twice, as stored and as Prepared, the latter with coScale decimals for the
// condition and scale decimals for the order itself. Database texts pass through xmlstring to be
// escaped; numbers and formatted times go in directly.
void StopOrders::WriteXml(const StopOrder& o)
{
    // Mode 1 is a value in price units with coScale decimals, mode 0 a percentage with two. The
    // choice has to match the one in ReadStopOrder, which scaled the number.
    const int offsetPrecision = o.offsetMode == 1 ? o.coScale : 2;
    const int spreadPrecision = o.spreadMode == 1 ? o.coScale : 2;
    xmlText += "<StopOrder";
    XmlAttribute("StopOrderID", o.stopOrderId);
    XmlAttribute("SetTime", o.setTime);
    XmlAttribute("RunTime", o.runTime);
    XmlAttribute("KillTime", o.killTime);
    XmlAttribute("ExpireDate", o.expireDate);
    XmlAttribute("GoodTillCancel", o.goodTillCancel);
    XmlAttribute("Status", xmlstring(o.status));
    XmlAttribute("ExtendedStatus", xmlstring(o.replyData));
    XmlAttribute("TransID", o.transId);
    XmlAttribute("StopType", o.stopType);
    XmlAttribute("StopTypeDesc", xmlstring(o.stopTypeDesc));
    XmlAttribute("TradeTime", o.tradeTime);
    XmlAttribute("TradeID", o.tradeId);
    XmlAttribute("ActivateTime", o.activateTime);
    XmlAttribute("ActiveFromTime", o.activeFromTime);
    XmlAttribute("ActiveToTime", o.activeToTime);
    XmlAttribute("CanceledUID", o.canceledUid);
    xmlText += "><StopCondition";
    XmlAttribute("Condition", xmlstring(o.condition));
    XmlAttribute("StopPrice", o.stopPrice);
    XmlAttribute("StopPricePrepared", DoubleToStr(o.stopPricePrepared, o.coScale));
    XmlAttribute("CoClassCode", xmlstring(o.coClassCode));
    XmlAttribute("StopPrice2", o.stopPrice2);
    XmlAttribute("StopPrice2Prepared", DoubleToStr(o.stopPrice2Prepared, o.coScale));
    XmlAttribute("CoSecCode", xmlstring(o.coSecCode));
    XmlAttribute("Offset", o.offset);
    XmlAttribute("OffsetPrepared", DoubleToStr(o.offsetPrepared, offsetPrecision));
    XmlAttribute("OffsetMode", o.offsetMode);
    XmlAttribute("Spread", o.spread);
    XmlAttribute("SpreadPrepared", DoubleToStr(o.spreadPrepared, spreadPrecision));
    XmlAttribute("SpreadMode", o.spreadMode);
    XmlAttribute("CoOrderPrice", o.coOrderPrice);
    XmlAttribute("CoOrderPricePrepared", DoubleToStr(o.coOrderPricePrepared, o.coScale));
    XmlAttribute("LinkedOrder", o.linkedOrder);
    XmlAttribute("OrderFlags", o.orderFlags);
    XmlAttribute("CoOrderVolume", o.coOrderVolume);
    XmlAttribute("CoOrderVolumePrepared", o.coOrderVolumePrepared);
    XmlAttribute("SoOrderFlags", o.soOrderFlags);
    XmlAttribute("UserClassPerms", o.userClassPerms);
    xmlText += " /><Order";
    XmlAttribute("Operation", xmlstring(o.operation));
    XmlAttribute("Price", o.price);
    XmlAttribute("PricePrepared", DoubleToStr(o.pricePrepared, o.scale));
    XmlAttribute("Volume", o.volume);
    XmlAttribute("VolumePrepared", o.volumePrepared);
    XmlAttribute("ClassCode", xmlstring(o.classCode));
    XmlAttribute("SecCode", xmlstring(o.secCode));
    XmlAttribute("TrdAcc", xmlstring(o.trdAcc));
    XmlAttribute("FirmID", xmlstring(o.firmId));
    XmlAttribute("TransStatus", xmlstring(o.transStatus));
    XmlAttribute("BrokerRef", xmlstring(o.brokerRef));
    XmlAttribute("ClientCode", xmlstring(o.clientCode));
    XmlAttribute("GeneratedTransID", o.generatedTransId);
    XmlAttribute("GeneratedTransNum", o.resultOrderNum);
    xmlText += " /></StopOrder>";
}

// Writes one label and value per row. Set, run and kill times, the reply text and the broker
// reference are left out when empty, so the number of rows varies between orders.
void StopOrders::TwoColumnRows(const StopOrder& o)
{
    const auto row = [this](int label, const std::string& value)
    { SetWorksheetDataDefault(currentRow++, GRSTR(label), value, 0); };
    const auto section = [this](int label) { SetSectionTitle(GRSTR(label), currentRow++); };
    // Mode 0 puts a percent sign after the number: a stored 150 was scaled to 1.5 percent in mode
    // 0, but to 0.15 without a sign in mode 1 with three decimals.
    const auto unit = [](double value, int precision, int mode)
    { return DoubleToStr(value, precision) + (mode == 0 ? "%" : ""); };
    row(1081, Number(o.stopOrderId));
    if (o.setTime != kEmptyDateTime)
        row(1082, StrDBTimeToStrReportTime(o.setTime));
    if (o.runTime != kEmptyDateTime)
        row(1083, StrDBTimeToStrReportTime(o.runTime));
    if (o.killTime != kEmptyDateTime)
        row(1084, StrDBTimeToStrReportTime(o.killTime));
    // Without an expiry date goodTillCancel is 1 and expireDate was made from a zeroed stamp, so
    // GTC is shown in its place.
    row(1085, o.goodTillCancel == 1 ? std::string("GTC") : StrDBDateToStrReportDate(o.expireDate));
    row(1086, NumberOrEmpty(o.canceledUid));
    row(1024, StatusText(o.status));
    if (!o.replyData.empty())
        row(1087, o.replyData);
    row(1014, o.trdAcc);
    row(1141, Number(o.transId));
    row(1102, StopTypeText(o.stopType));
    row(1111, TimeOfDay(o.tradeTime));
    row(1112, NumberOrEmpty(o.tradeId));
    section(1113);
    row(1114, DoubleToStr(o.stopPricePrepared, o.coScale));
    row(1113, o.condition + "=");
    // Only these two stop types get a row for the second stop price here; WriteXml and WideBlock
    // give it for every type.
    if (o.stopType == 6 || o.stopType == 9)
        row(1116, DoubleToStr(o.stopPrice2Prepared, o.coScale));
    row(1211, o.coClassCode);
    row(1015, o.coSecCode);
    row(1117, unit(o.offsetPrepared, o.offsetMode == 1 ? o.coScale : 2, o.offsetMode));
    row(1118, unit(o.spreadPrepared, o.spreadMode == 1 ? o.coScale : 2, o.spreadMode));
    section(1120);
    row(1119, DoubleToStr(o.coOrderPricePrepared, o.coScale));
    row(1209, Number(o.linkedOrder));
    section(1122);
    row(1123, GRSTR(o.operation == "B" ? 1125 : 1124));
    row(1126, DoubleToStr(o.pricePrepared, o.scale));
    row(1064, Number(o.volume));
    row(1211, o.classCode);
    row(1015, o.secCode);
    // The generated transaction's status shows as its text here too.
    row(1069, TransStatusText(o.transStatus));
    row(1141, Number(o.generatedTransId));
    row(1209, Number(o.resultOrderNum));
    if (!o.brokerRef.empty())
        row(1142, o.brokerRef);
}

// Fills nine rows of twelve columns per order. With currentRow at 10, r1 is 11, r2 is 12, the loop
// makes rows 13 to 17, r8 is 18 and r9 is 19. Columns 1 and 4 are single cells, the rest label and
// value pairs.
void StopOrders::WideBlock(const StopOrder& o)
{
    sxl::worksheet sheet = workbook.get_worksheets().GetActiveSheet();
    const auto cell = [&sheet](int row, int column, const std::string& text, unsigned style, int down = 0)
    {
        sheet.set_value(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column), text, style,
                        static_cast<std::uint32_t>(down));
    };
    const auto unit = [](double value, int precision, int mode)
    { return DoubleToStr(value, precision) + (mode == 0 ? "%" : ""); };
    const std::string& direction = GRSTR(o.operation == "B" ? 1125 : 1124);

    const int r1 = ++currentRow;
    cell(r1, 1, Number(o.stopOrderId), WideStyle(TOP_EDGE));
    SetWideTop(r1, 2, GRSTR(1088), ReportTimeOrEmpty(o.setTime));
    cell(r1, 4, StatusText(o.status), WideStyle(TOP_EDGE));
    SetWideTop(r1, 5, GRSTR(1065), StopTypeText(o.stopType));
    SetWideTop(r1, 7, GRSTR(1205), direction);
    SetWideTop(r1, 9, GRSTR(1119), DoubleToStr(o.coOrderPricePrepared, o.coScale));
    SetWideTop(r1, 11, GRSTR(1206), TimeOfDay(o.tradeTime));

    const int r2 = ++currentRow;
    // Spans seven more rows, from r2 down to r9, and closes the frame that TOP_EDGE opened in r1.
    // Adding or removing a row of the block means changing this 7 and the one for column 4.
    cell(r2, 1, emptyText, WideStyle(TALL_CELL), 7);
    // One cell pair serves both times: a killed order shows its kill time even if it has a run
    // time too; otherwise the run time shows, empty when there is none.
    if (o.killTime != kEmptyDateTime)
        SetWideValue(r2, 2, GRSTR(1208), ReportTimeOrEmpty(o.killTime));
    else
        SetWideValue(r2, 2, GRSTR(1207), ReportTimeOrEmpty(o.runTime));
    cell(r2, 4, emptyText, WideStyle(TALL_CELL), 7);
    SetWideValue(r2, 5, GRSTR(1114), o.condition + DoubleToStr(o.stopPricePrepared, o.coScale));
    SetWideValue(r2, 7, GRSTR(1119), DoubleToStr(o.pricePrepared, o.scale));
    SetWideValue(r2, 9, GRSTR(1209), Number(o.linkedOrder));
    SetWideValue(r2, 11, GRSTR(1209), NumberOrEmpty(o.tradeId));

    // Rows 3 to 7: the order's own column pairs, then two empty pairs.
    const std::pair<int, std::string> left[] = {
        {1085, o.goodTillCancel == 1 ? std::string("GTC") : StrDBDateToStrReportDate(o.expireDate)},
        {1210, ActiveTime(o.activeFromTime)},
        {1212, ActiveTime(o.activeToTime)},
        {1141, Number(o.transId)},
        {1214, NumberOrEmpty(o.canceledUid)}};
    const std::pair<int, std::string> middle[] = {
        {1116, DoubleToStr(o.stopPrice2Prepared, o.coScale)},
        {1211, o.coClassCode},
        {1015, o.coSecCode},
        {1117, unit(o.offsetPrepared, o.offsetMode == 1 ? o.coScale : 2, o.offsetMode)},
        {1118, unit(o.spreadPrepared, o.spreadMode == 1 ? o.coScale : 2, o.spreadMode)}};
    const std::pair<int, std::string> right[] = {{1064, Number(o.volume)},
                                                 {1211, o.classCode},
                                                 {1015, o.secCode},
                                                 {1014, o.trdAcc},
                                                 {1024, TransStatusText(o.transStatus)}};
    // The three arrays have five rows each and the bound is written out, so a row added to one has
    // to be added to all three and to the bound.
    for (int i = 0; i < 5; ++i)
    {
        const int r = ++currentRow;
        SetWideValue(r, 2, GRSTR(left[i].first), left[i].second);
        SetWideValue(r, 5, GRSTR(middle[i].first), middle[i].second);
        SetWideValue(r, 7, GRSTR(right[i].first), right[i].second);
        // The pairs without data are still written, because their cells carry the side lines of
        // the frame.
        SetWideEmpty(r, 9);
        SetWideEmpty(r, 11);
    }

    const int r8 = ++currentRow;
    for (int column : {2, 5})
    {
        // These pairs have no content for the last two rows, so one cell spans both and draws the
        // bottom line; r9 therefore writes nothing in columns 2, 3, 5 and 6.
        cell(r8, column, emptyText, WideStyle(BOTTOM_LEFT), 1);
        cell(r8, column + 1, emptyText, WideStyle(BOTTOM_RIGHT), 1);
    }
    SetWideValue(r8, 7, GRSTR(1213), Number(o.generatedTransId));
    SetWideEmpty(r8, 9);
    SetWideEmpty(r8, 11);

    const int r9 = ++currentRow;
    // Set as single cells and not with SetWideValue, whose dotted lower line belongs inside the
    // block, while the last row needs the solid one.
    cell(r9, 7, GRSTR(1209) + ":", WideStyle(BOTTOM_EDGE));
    cell(r9, 8, Number(o.resultOrderNum), WideStyle(BOTTOM_EDGE));
    for (int column : {9, 11})
    {
        cell(r9, column, emptyText, WideStyle(BOTTOM_LEFT));
        cell(r9, column + 1, emptyText, WideStyle(BOTTOM_RIGHT));
    }
}

// Makes one pass over m_users, in the order in which the users first appeared. Without users it
// just closes the XML opened by InitReportTitle and makes no sheet. It appends to both outputs, so
// it is to run once per builder.
const std::string& StopOrders::Serialize()
{
    bool first = true;
    for (const UserInfo& user : m_users)
    {
        if (xmlEnabled)
        {
            xmlText += "<User";
            XmlAttribute("UserID", user.userId);
            user.XmlNamesAndOrganisation(*this, "UserName");
            xmlText += ">";
        }
        currentRow = 1;
        // The user id serves as the sheet's name and does not repeat, since AddData keeps one
        // entry per user.
        AddNewSheet(std::to_string(user.userId));
        if (first)
        {
            if (m_wideLayout)
            {
                sxl::worksheet sheet = workbook.get_worksheets().GetActiveSheet();
                sheet.SetNextRowH(50);
                sheet.set_value(static_cast<std::uint32_t>(++currentRow), 4, Title(), GetTitleStyleID(), 0, 6);
            }
            else
            {
                SetTitle(Title(), 50, 1);
                currentRow = 3;
            }
            first = false;
        }
        SetHeader(GRSTR(1080));
        UserHeading(user);
        for (const StopOrder& order : user.stopOrders)
        {
            if (xmlEnabled)
                WriteXml(order);
            if (m_wideLayout)
                WideBlock(order);
            else
                TwoColumnRows(order);
            // Leaves one empty row after an order, in either use of currentRow. The limit is
            // tested between orders and not inside one, so maxSheetRows has to leave room for a
            // whole block after the test.
            ++currentRow;
            if (currentRow >= maxSheetRows)
                CreateNewSheet(1080, true, emptyText, 0, 0);
        }
        if (xmlEnabled)
            xmlText += "</User>";
    }
    if (xmlEnabled)
        xmlText += "</Data></ROOT_STOP_ORDERS>";
    return xmlText;
}

namespace
{
// Copies up to the first NUL. The bound of 4096 is the same for every column and does not know the
// buffer's size, so a shorter buffer has to be NUL-terminated.
std::string Text(const char* buffer)
{
    return std::string(buffer, ::strnlen(buffer, 4096));
}

// 12345 with 2 decimals gives 123.45. The result is a double and may be inexact, so it is printed
// with the same number of decimals.
double Scaled(long long value, int decimals)
{
    return static_cast<double>(value) / std::pow(10.0, decimals);
}

void ReadStopOrder(CCommand<CStopOrderReportAccessor>& c, StopOrders& builder, StopOrders::UserInfo& user,
                   StopOrders::StopOrder& o)
{
    o.stopOrderId = c.m_STOP_ORDER_ID;
    o.setTime = DBTimeStampToStr(c.m_SET_TIME, 5);
    o.runTime = DBTimeStampToStr(c.m_RUN_TIME, 5);
    o.killTime = DBTimeStampToStr(c.m_KILL_TIME, 5);
    const bool noExpiry = c.IsColumnNull(CStopOrderReportAccessor::kExpiryColumn);
    SQL_TIMESTAMP_STRUCT expiry = noExpiry ? SQL_TIMESTAMP_STRUCT{} : c.m_expiry_date;
    o.expireDate = DBTimeStampToStr(expiry, 3);
    o.goodTillCancel = noExpiry ? 1 : 0;
    // Read before the test below, which may replace it. That test is strict, so an order whose
    // last day is today keeps its status. The change is made in the record, so XML and sheets both
    // show it.
    o.status = Text(c.m_STATUS);
    // An active stop order whose term has run out shows as expired.
    if (!noExpiry && DBTimeStampToInt(expiry, 0) < GetCurrentDate() &&
        (o.status == "F" || o.status == "N" || o.status == "P" || o.status == "Z"))
        o.status = "E";
    o.transId = c.m_TRANS_ID;
    // Keeps the low byte, so 262 becomes type 6; the description and the second stop price's row
    // go by that value.
    o.stopType = c.m_stop_type % 256;
    o.stopTypeDesc = builder.StopTypeText(o.stopType);
    o.tradeTime = DBTimeStampToStr(c.m_TRADE_TIME, 5);
    o.tradeId = c.m_TRADE_ID;
    o.activateTime = DBTimeStampToStr(c.m_ACTIVATE_TIME, 5);
    o.activeFromTime = MivoTimeToXML(c.m_ACTIVE_FROM_TIME);
    o.activeToTime = MivoTimeToXML(c.m_ACTIVE_TO_TIME);
    o.replyData = Text(c.m_REPLY_DATA);
    o.canceledUid = c.m_CANCELLED_USER_ID;
    o.condition = Text(c.m_condition);
    o.scale = c.m_SCALE;
    // A CO_SCALE of 0 is taken as not given and the order's own scale is used: with 0 and 2, a
    // stop price of 12345 becomes 123.45. Has to be set before the scaled values below.
    o.coScale = c.m_CO_SCALE != 0 ? c.m_CO_SCALE : c.m_SCALE;
    o.stopPrice = c.m_STOP_PRICE;
    o.stopPricePrepared = Scaled(c.m_STOP_PRICE, o.coScale);
    o.coClassCode = Text(c.m_co_class_code);
    o.stopPrice2 = c.m_STOP_PRICE2;
    o.stopPrice2Prepared = Scaled(c.m_STOP_PRICE2, o.coScale);
    o.coSecCode = Text(c.m_co_security_code);
    o.offset = c.m_OFFSET;
    // A clear bit means price units, a set one percent. Flags of 0x08 thus give offsetMode 0 and
    // spreadMode 1: the offset in percent, the spread in price units.
    o.offsetMode = (c.m_so_order_flags & 0x08) == 0 ? 1 : 0;
    o.offsetPrepared = Scaled(c.m_OFFSET, o.offsetMode == 1 ? o.coScale : 2);
    o.spread = c.m_SPREAD;
    o.spreadMode = (c.m_so_order_flags & 0x10) == 0 ? 1 : 0;
    o.spreadPrepared = Scaled(c.m_SPREAD, o.spreadMode == 1 ? o.coScale : 2);
    o.coOrderPrice = c.m_co_order_price;
    o.coOrderPricePrepared = Scaled(c.m_co_order_price, o.coScale);
    o.linkedOrder = c.m_linked_order;
    o.orderFlags = c.m_order_flags;
    o.coOrderVolume = c.m_co_order_volume;
    o.coOrderVolumePrepared = c.m_co_order_volume;
    o.soOrderFlags = c.m_so_order_flags;
    o.userClassPerms = c.m_user_class_perms;
    o.operation = Text(c.m_OPERATION);
    o.price = c.m_PRICE;
    o.pricePrepared = Scaled(c.m_PRICE, o.scale);
    o.volume = c.m_VOLUME;
    o.volumePrepared = c.m_VOLUME;
    o.classCode = Text(c.m_CLASS_CODE);
    o.secCode = Text(c.m_SEC_CODE);
    o.trdAcc = Text(c.m_TRDACC_ID);
    o.firmId = Text(c.m_FIRM_ID);
    o.transStatus = Text(c.m_TRANS_STATUS);
    o.brokerRef = Text(c.m_BROKERREF);
    o.clientCode = Text(c.m_client_code);
    o.generatedTransId = c.m_GENERATED_TRANS_ID;
    o.resultOrderNum = c.m_RESULT_ORDER_NUM;
    user.userId = c.m_USER_ID;
    user.firstName = Text(c.m_PERSON_FIRST_NAME);
    user.middleName = Text(c.m_PERSON_MIDDLE_NAME);
    user.lastName = Text(c.m_PERSON_LAST_NAME);
    user.orgCode = c.m_ORG_CODE;
    user.orgName = Text(c.m_ORG_NAME);
}
} // namespace

// The question marks are filled by position: the first day, the day after the last, then the
// client code if one is used. The order of the columns has to agree with the accessor, which also
// finds the expiry by column number.
std::string StopOrdersStatement(const std::string& clientCode, int userFilter, const std::set<int>* visible)
{
    // The transaction is joined from the outside, so an order that generated none stays in the
    // report, with a NULL transaction status. An order whose user, person or organisation is
    // missing is dropped by the inner joins.
    std::string sql =
        "SELECT SO.STOP_ORDER_ID            , SO.SET_TIME                       , SO.RUN_TIME                       , "
        "SO.KILL_TIME                      , SO.expiry_date                    , SO.STATUS                         , "
        "SO.TRANS_ID                       , SO.stop_type                      , SO.TRADE_TIME                     , "
        "SO.TRADE_ID                       , SO.ACTIVATE_TIME                  , SO.ACTIVE_FROM_TIME               , "
        "SO.ACTIVE_TO_TIME                 , SO.CANCELLED_USER_ID              , SO.REPLY_DATA "
        ", SO.condition                    , SO.SCALE                          , SO.CO_SCALE                       , "
        "SO.co_class_code                  , SO.co_security_code               , SO.so_order_flags                 , "
        "SO.STOP_PRICE                     , SO.STOP_PRICE2                    , SO.OFFSET                         , "
        "SO.SPREAD                         , SO.co_order_price                 , SO.linked_order                   , "
        "SO.order_flags                    , SO.co_order_volume                , SO.user_class_perms "
        ", SO.CLASS_CODE                   , SO.SEC_CODE                       , SO.OPERATION                      , "
        "SO.PRICE                          , SO.VOLUME                         , SO.TRDACC_ID                      , "
        "SO.FIRM_ID                        , T.TRANS_STATUS                    , SO.BROKERREF                      , "
        "SO.client_code                    , SO.GENERATED_TRANS_ID             , SO.RESULT_ORDER_NUM "
        ", U.USER_ID                       , P.PERSON_FIRST_NAME               , P.PERSON_MIDDLE_NAME              , "
        "P.PERSON_LAST_NAME                , O.ORG_CODE                        , O.ORG_NAME "
        "FROM dbo.STOP_ORDERS AS SO WITH(NOLOCK)             LEFT OUTER JOIN dbo.TRANS AS T WITH(NOLOCK)             "
        "ON SO.GENERATED_TRANS_ID = T.TRANS_ID "
        "INNER JOIN dbo.USERS AS U WITH(NOLOCK)             ON SO.USER_ID = U.USER_ID                         INNER "
        "JOIN dbo.PERSON AS P WITH(NOLOCK)             ON U.PERSON_ID = P.PERSON_ID          "
        "INNER JOIN dbo.ORGANIZATION AS O WITH(NOLOCK) ON P.ORG_ID = O.ORG_ID "
        // The period from the first day's midnight on, as every report
        // takes it; both ends are bound.
        "WHERE SO.SET_TIME >= ? and SO.SET_TIME < ? ";
    // Matches a prefix: a code of AB is compared with the first two characters of the stored code.
    // The buffer needs a place for the closing NUL, so a code exactly as long as the buffer is
    // already too long. That branch adds no question mark, and ReportStopOrders repeats the test
    // before it binds.
    if (!clientCode.empty())
    {
        // A prefix longer than any stored code matches nothing.
        if (clientCode.size() >= sizeof CStopOrderReportAccessor().m_clientFilter)
            sql += " and 1 = 0 ";
        else
            sql += " and LEFT(SO.client_code, " + std::to_string(clientCode.size()) + ") = ? ";
    }
    // User 0 is a filter like any other; negative numbers, such as the default -1, mean no filter
    // by user.
    if (userFilter >= 0)
        sql += " and SO.USER_ID = " + std::to_string(userFilter);
    sql += VisibleUsersCondition(visible, "SO.USER_ID");
    // This order carries over to the sheets: a user's orders follow by number, and the users stand
    // in the order of their first stop order.
    return sql + " ORDER BY SO.STOP_ORDER_ID ";
}

void ReportStopOrders(ReportRequest& request)
{
    int userFilter = -1;
    int dayFrom = 0;
    int dayTo = 0;
    int subType = 0;
    std::string clientCode;
    request.ReadParams(
        [&](const std::string& name, CAlert& entry)
        {
            if (name == REPORT_PARAM_USER)
                entry >> userFilter;
            else if (name == REPORT_PARAM_DAYFROM)
                entry >> dayFrom;
            else if (name == REPORT_PARAM_DAYTO)
                entry >> dayTo;
            else if (name == REPORT_PARAM_CLIENT_CODE)
                entry >> clientCode;
            else if (name == REPORT_PARAM_SUBTYPE)
                entry >> subType;
        });
    // Made before the period is checked, so a request without a valid one still gets its Params
    // and the closing tags. A subType of 8 selects the wide layout.
    StopOrders builder(userFilter, dayFrom, dayTo, subType == 8, request.language, request.ReportTime(),
                       request.Creator(), request.settings.buildXml,
                       "temp_report" + request.name + std::to_string(request.UserId()) +
                           std::to_string(request.module.GetPort()) + ".xlsx");
    if (TMIVODB::IsValidDate(dayFrom) && TMIVODB::IsValidDate(dayTo))
    {
        IConnector* connector = request.module.GetConnector();
        // The report reads on a session of its own for its whole run.
        const std::shared_ptr<IConnector::Connection> session = connector->OpenSession(request.ConnectionName());
        // Open is given a reference, so when no session came back this empty connection is passed
        // instead of following a null pointer.
        static IConnector::Connection none;
        CCommand<CStopOrderReportAccessor> command(connector);
        command.command = StopOrdersStatement(clientCode, userFilter, request.VisibleUsers());
        DBTimeStampConverted(command.m_from, dayFrom, 0);
        DBTimeStampConverted(command.m_to, GetNextDate(static_cast<unsigned>(dayTo), 1), 0);
        // Also false for a code too long for the buffer, in step with the statement, which then
        // has no third question mark. The copy below takes size plus one bytes, the closing NUL
        // included.
        command.m_useClientFilter = !clientCode.empty() && clientCode.size() < sizeof command.m_clientFilter;
        if (command.m_useClientFilter)
            std::memcpy(command.m_clientFilter, clientCode.c_str(), clientCode.size() + 1);
        const SQLRETURN rc = command.Open(session ? *session : none, command.command);
        if (!command.QueryFailed(static_cast<short>(rc), kReportSource, __LINE__))
            while (command.MoveNext())
            {
                request.CheckCancel();
                StopOrders::UserInfo user;
                StopOrders::StopOrder order;
                ReadStopOrder(command, builder, user, order);
                builder.AddData(user, order);
                command.ClearRecordMemory();
            }
    }
    // A copy, not a reference: AddNullData may still work on the builder below, and the text sent
    // has to be the one Serialize finished.
    const std::string xml = builder.Serialize();
    if (builder.dataCount == 0 && request.settings.buildEmpty)
        builder.AddNullData();
    std::vector<unsigned char> bytes;
    builder.GetExcelBinary(bytes);
    // The flag needs both a nonzero dataCount and a workbook with bytes. The workbook itself goes
    // out through SendExcelBinaryByParts, so the reply carries just the flag and the XML.
    const bool hasData = builder.dataCount != 0 && !bytes.empty();
    request.module.SendExcelBinaryByParts(bytes, request.name, request.UserId());
    request.data << (hasData ? 1 : 0) << xml;
}
