// "TRANS" and "ORDERS": the request, the selection and its count, the batch
// pipeline, the assembly of every transaction and the delivery of the XML
// text in slices and of the workbook in parts.
#include "TransReport.h"

#include "ReportController.h"
#include "SelectThreadWrapper.h"
#include "TMIVODB.h"
#include "WorkingThreadWrapper.h"

#include "Conversions.h"
#include "IniFile.h"
#include "MivoConstants.h"

#include "Utils/StringUtils.h"

#include <ravek/events.h>

#include <malloc.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <set>

namespace
{
using Records = TransactionRecords;

bool NameIs(const xmlstring& name, const char* wanted)
{
    return ::strcasecmp(name.c_str(), wanted) == 0;
}

template <std::size_t N>
bool NameIsOneOf(const xmlstring& name, const char* const (&wanted)[N])
{
    for (const char* w : wanted)
        if (NameIs(name, w))
            return true;
    return false;
}

// The characters of text from pos on (at most n); empty past its end.
std::string Slice(const std::string& text, std::size_t pos, std::size_t n = std::string::npos)
{
    return pos < text.size() ? text.substr(pos, n) : std::string();
}

bool AllDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes runs of '0' at the start (and at the end with both).
void StripZeros(std::string& text, bool both)
{
    text.erase(0, text.find_first_not_of('0') == std::string::npos ? text.size() : text.find_first_not_of('0'));
    if (both)
    {
        const std::size_t last = text.find_last_not_of('0');
        text.erase(last == std::string::npos ? 0 : last + 1);
    }
}

// After a point was placed: "0.0" for nothing, a "0" on a bare side.
std::string TidyDecimal(std::string text, bool negative)
{
    if (text.empty() || text == ".")
        return "0.0";
    if (text.front() == '.')
        text.insert(0, "0");
    if (text.back() == '.')
        text += "0";
    return negative ? "-" + text : text;
}

std::string PrepareEnumeration(const Records::Field& field, std::string s)
{
    if (field.enumCount == 0)
        return trim(s, ' ', 0);
    std::vector<std::string> items;
    Library::Utils::ParseStrToVector('|', field.enumValues, items);
    std::map<std::string, std::string> labels;
    for (const std::string& item : items)
    {
        const std::size_t at = item.find('=');
        if (at != std::string::npos)
            labels[item.substr(0, at)] = item.substr(at + 1);
    }
    // A key that begins with a blank is looked up as it stands.
    if (s.front() != ' ')
        trim(s, ' ', 0);
    const auto found = labels.find(s);
    return found != labels.end() ? found->second : std::string();
}

std::string PrepareDate(const std::string& s)
{
    const int v = static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
    if (v < 0 || v % 100 > 31 || v % 10000 / 100 < 1 || v % 10000 / 100 > 12 || v / 10000 < 2001 || v / 10000 > 3000)
        return std::string();
    return Slice(s, 0, 4) + "-" + Slice(s, 4, 2) + "-" + Slice(s, 6, 2);
}

std::string PrepareAmount(const Records::Field& field, std::string s, int infoType, unsigned& scale,
                          unsigned fieldScale)
{
    constexpr int kInfoTypes[] = {51, 52, 53, 59, 60, 61, 179, 180};
    static const char* const kTwoDecimals[] = {"Volume",   "Value",    "ValFee",      "ValDepoPay", "ValCashPay",
                                               "DealSumm", "Quantity", "VolumeTrans", "BlockM",     "ValDeltaQ"};
    unsigned decimals = fieldScale;
    if (std::find(std::begin(kInfoTypes), std::end(kInfoTypes), infoType) != std::end(kInfoTypes))
    {
        if (NameIsOneOf(field.name, kTwoDecimals))
            decimals = 2;
        else if (NameIs(field.name, "Rate"))
            decimals = 6;
    }
    // A leading minus stays; any other text that is not a number is
    // written as it stands.
    const bool negative = s.front() == '-';
    std::string digits = negative ? s.substr(1) : s;
    if (!AllDigits(digits))
        return s;
    StripZeros(digits, false);
    if (digits.empty())
        return std::string();
    if (decimals == 0)
        return negative ? "-" + digits : digits;
    scale = decimals;
    if (digits.size() <= decimals)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, ".");
    return negative ? "-" + digits : digits;
}

std::string PrepareDecimal(int type, std::string s, unsigned& scale, unsigned fieldScale)
{
    const unsigned decimals = fieldScale != 0 ? fieldScale : (type == 2 ? 2u : 6u);
    scale = decimals;
    const bool negative = s.front() == '-';
    if (negative)
        s.erase(0, 1);
    if (s.size() >= decimals)
        s.insert(s.size() - decimals, ".");
    StripZeros(s, false);
    if (s.empty() || s == ".")
        return "0.0";
    return TidyDecimal(s, negative);
}

std::string PreparePrice(const Records::Field& field, std::string s, int typeFlags, int infoType, unsigned& scale,
                         unsigned priceScale, unsigned fieldScale)
{
    static const char* const kCoPrices[] = {"STOP_CO_PRICE", "STOPPRICE2"};
    static const char* const kValues[] = {"ORDERVALUE", "REPOORDERVALUE", "REFUNDRATE"};
    static const char* const kVolumes[] = {"VolumeMN", "VolumePL"};
    if (fieldScale != 0)
        scale = fieldScale;
    bool place = true;
    unsigned decimals = 0;
    std::size_t minimum = 0;
    if (NameIsOneOf(field.name, kCoPrices))
        decimals = scale;
    else if (NameIs(field.name, "STOPPRICE"))
        decimals = priceScale;
    else if (field.flags & 0x10000)
        decimals = scale;
    else if (typeFlags & 0x20008044)
    {
        if (NameIsOneOf(field.name, kValues))
            scale = 2;
        decimals = scale;
    }
    else if ((typeFlags & 0x200) && NameIsOneOf(field.name, kVolumes))
    {
        scale = 2;
        decimals = 2;
        minimum = 2;
    }
    else if (infoType == 64)
    {
        scale = 6;
        decimals = 6;
        minimum = 6;
    }
    else
        place = false;
    // The sign is no digit: it neither counts nor takes the point.
    const bool negative = s.front() == '-';
    std::string digits = negative ? s.substr(1) : s;
    if (!place || digits.size() < std::max<std::size_t>(decimals, minimum))
        return s;
    digits.insert(digits.size() - decimals, ".");
    StripZeros(digits, true);
    return TidyDecimal(digits, negative);
}
} // namespace

std::string GetPreparedValue(const Records::Field& field, const Records::TransactionField& value, int typeFlags,
                             int infoType, unsigned& scale, unsigned priceScale, unsigned fieldScale)
{
    std::string s = value.text;
    if (s.empty())
        return std::string();
    if (field.type == 4)
        return PrepareEnumeration(field, s);
    trim(s, ' ', 0);
    if (s.empty())
        return s;
    switch (field.type)
    {
    case 1:
        return PrepareAmount(field, s, infoType, scale, fieldScale);
    case 2:
    case 6:
        return PrepareDecimal(field.type, s, scale, fieldScale);
    case 3:
        return PreparePrice(field, s, typeFlags, infoType, scale, priceScale, fieldScale);
    case 5:
        return PrepareDate(s);
    default:
        return s;
    }
}

namespace
{
// Sends one notification of the module to the user.
bool Notify(ReportRequest& request, int action, CAlert&& data)
{
    return NotifyReportUser(request.module, request.UserId(), request.name, action, std::move(data));
}

// The error end of the run: {name, {0, "", workbook as it stands}}. A
// statement that failed because the user left ends the run as his leaving
// does.
void ErrorEnd(ReportRequest& request)
{
    request.CheckCancel();
    CAlert data;
    data << 0 << std::string() << std::vector<unsigned char>();
    request.alert.clear();
    request.alert << request.name << data;
    devent(10, "Report %s ends with error", request.name.c_str());
    request.replied = true;
}

} // namespace

TransParams ReadTransParams(const std::string& name, const CAlert& params)
{
    TransParams p;
    WalkReportParams(params,
                     [&](const std::string& key, CAlert& entry)
                     {
                         if (key == REPORT_PARAM_USER)
                             entry >> p.user;
                         else if (key == REPORT_PARAM_DAYFROM)
                             entry >> p.dayFrom;
                         else if (key == REPORT_PARAM_DAYTO)
                             entry >> p.dayTo;
                         else if (key == REPORT_PARAM_TIMEFROM)
                             entry >> p.timeFrom;
                         else if (key == REPORT_PARAM_TIMETO)
                             entry >> p.timeTo;
                         else if (key == REPORT_PARAM_CLIENT_CODE)
                             entry >> p.clientCode;
                         else if (key == REPORT_PARAM_ORDERS)
                             entry >> p.orders;
                         else if (key == REPORT_PARAM_SUCCESS)
                             entry >> p.success;
                         else if (key == REPORT_PARAM_CLASSCODES)
                             entry >> p.classCodes;
                         else if (key == REPORT_PARAM_SECCODE)
                             entry >> p.secCode;
                         else if (key == REPORT_PARAM_MINPRICE)
                             entry >> p.minPrice;
                         else if (key == REPORT_PARAM_MAXPRICE)
                             entry >> p.maxPrice;
                         else if (key == REPORT_PARAM_TRANS_ID)
                             entry >> p.transId;
                         else if (key == REPORT_PARAM_ORDERNUM)
                             entry >> p.orderNumber;
                         else if (key == REPORT_PARAM_USER_LOGIN)
                             entry >> p.userLogin;
                         else if (key == REPORT_PARAM_NEED_XML)
                             entry >> p.needXml;
                     });
    // The name "ORDERS" is the order report whatever its parameters say.
    if (name == REPORT_TYPE_NAME_ORDERS)
        p.orders = 1;
    return p;
}

namespace
{
template <class List, class Key, class KeyOf>
auto FindSorted(List& list, const Key& key, KeyOf keyOf) -> decltype(&*list.begin())
{
    auto it = std::lower_bound(list.begin(), list.end(), key,
                               [&](const auto& item, const Key& k) { return keyOf(item) < k; });
    return it != list.end() && !(key < keyOf(*it)) ? &*it : nullptr;
}

// The first "00" at an even offset of a hexadecimal text (byte bounds).
std::size_t SignatureStart(const std::string& pureData)
{
    for (std::size_t p = 0; p + 1 < pureData.size(); p += 2)
        if (pureData[p] == '0' && pureData[p + 1] == '0')
            return p;
    return std::string::npos;
}

// The lists of one batch, owned by the request thread once taken.
struct Batch
{
    std::deque<int> ids;
    std::deque<Records::Trans> trans;
    std::deque<Records::Fields> fields;
    std::deque<Records::TransData> data;
    std::deque<Records::RespondTransIDs> respondIds;
    std::deque<Records::RespondTrans> responds;
    std::deque<Records::PersonName> names;

    void Clear()
    {
        std::deque<int>().swap(ids);
        std::deque<Records::Trans>().swap(trans);
        std::deque<Records::Fields>().swap(fields);
        std::deque<Records::TransData>().swap(data);
        std::deque<Records::RespondTransIDs>().swap(respondIds);
        std::deque<Records::RespondTrans>().swap(responds);
        std::deque<Records::PersonName>().swap(names);
    }

    const Records::Fields* Layout(int transType, int sessionId, int classId) const
    {
        const auto key = std::make_tuple(transType, sessionId, classId);
        return FindSorted(
            fields, key, [](const Records::Fields& f) { return std::make_tuple(f.transType, f.sessionId, f.classId); });
    }
};

// Fills what the readers leave to the assembly for one transaction; false
// when a filter drops it.
class Assembler
{
public:
    Assembler(const TransParams& params, const std::set<int>* visible) : m_params(params), m_visible(visible) {}

    bool Complete(Batch& batch, Records::Trans& trans)
    {
        if (m_visible != nullptr && m_visible->count(trans.userId) == 0)
            return false;
        const Records::TransData* data =
            FindSorted(batch.data, trans.transId, [](const Records::TransData& d) { return d.transId; });
        if (data != nullptr)
        {
            trans.textData += data->textData;
            trans.textDataRaw += data->textData;
            trans.pureData += data->pureData;
        }
        const std::size_t p = SignatureStart(trans.pureData);
        if (p != std::string::npos)
        {
            trans.signExists = 1;
            trans.sign = TMIVODB::hexToBin(trans.pureData.substr(p + 2));
            if (data != nullptr)
            {
                trans.signatorySubject = data->signatorySubject;
                trans.signatoryIssuer = data->signatoryIssuer;
                trans.signatorySerial = data->signatorySerial;
            }
        }
        trans.fieldGroup = batch.Layout(trans.transType, trans.sessionId, trans.classId);
        if (trans.fieldGroup != nullptr)
            trans.transactionFields.assign(trans.fieldGroup->fields.size(), Records::TransactionField());
        if (m_params.orders != 0 && trans.descFlags != 0x20000000 && trans.descFlags != 0x8000 &&
            trans.descFlags != 4 && trans.descFlags != 8)
            return false;
        AddResponds(batch, trans);
        std::set<std::string> secCodes;
        int priceIndex = -1;
        if (trans.fieldGroup != nullptr)
            PrepareFields(trans, secCodes, priceIndex);
        if (!m_params.secCode.empty() &&
            std::none_of(secCodes.begin(), secCodes.end(),
                         [&](const std::string& code)
                         { return ::strcasecmp(code.c_str(), m_params.secCode.c_str()) == 0; }))
            return false;
        if (!PriceKept(trans, priceIndex))
            return false;
        if (m_params.orders != 0)
            trans.order.statusDesc = trans.status;
        return true;
    }

private:
    void AddResponds(Batch& batch, Records::Trans& trans)
    {
        const Records::RespondTransIDs* ids = FindSorted(
            batch.respondIds, trans.transId, [](const Records::RespondTransIDs& r) { return r.parentTransId; });
        if (ids == nullptr)
            return;
        for (int id : ids->respondIds)
        {
            Records::RespondTrans* r =
                FindSorted(batch.responds, id, [](const Records::RespondTrans& x) { return x.transId; });
            if (r == nullptr)
                continue;
            const std::size_t p = SignatureStart(r->pureData);
            r->signExists = p != std::string::npos ? 1 : 0;
            if (p != std::string::npos)
                r->sign = TMIVODB::hexToBin(r->pureData.substr(p + 2));
            if (const Records::Fields* layout = batch.Layout(r->transType, r->sessionId, r->classId))
            {
                std::size_t offset = 0;
                for (const Records::Field& field : layout->fields)
                {
                    if (offset >= r->textData.size())
                        break;
                    const std::size_t size = static_cast<std::size_t>(std::max(field.size, 0));
                    if (NameIs(field.name, "ACTION"))
                    {
                        Records::TransactionField entry;
                        entry.text = r->textData.substr(offset, size);
                        r->action = static_cast<int>(std::strtol(entry.text.c_str(), nullptr, 10));
                        unsigned scale = 0;
                        r->preparedAction = GetPreparedValue(field, entry, r->descFlags, r->infoType, scale, 0, 0);
                        break;
                    }
                    offset += size;
                }
            }
            trans.responds.push_back(std::move(*r));
        }
    }

    static unsigned FieldScale(const Records::Trans& trans, const std::vector<Records::Field>& fields, std::size_t i)
    {
        const Records::Field& field = fields[i];
        unsigned scale = 0;
        if ((trans.descFlags & 0x2000800c) && trans.classType == 7 && (trans.specialBehavior & 0x1) &&
            (field.flags & 0x20000))
            scale = 2;
        if (trans.quantityScale != 0 && (field.flags & 0x20000))
            scale = static_cast<unsigned>(trans.quantityScale);
        if (NameIs(field.name, "ManCrate"))
            for (std::size_t j = 0; j < fields.size(); ++j)
                if (NameIs(fields[j].name, "ManCrateScale"))
                    scale = static_cast<unsigned>(std::strtol(trans.transactionFields[j].text.c_str(), nullptr, 10));
        return scale;
    }

    void PrepareFields(Records::Trans& trans, std::set<std::string>& secCodes, int& priceIndex)
    {
        const std::vector<Records::Field>& fields = trans.fieldGroup->fields;
        const bool modeM = trans.classMode.find('M') != std::string::npos;
        auto isProtected = [&](const Records::Field& f)
        { return (f.flags & 0x00300000) != 0 && (trans.descFlags & 0x20) != 0 && !modeM; };
        int stopOrderType = 0;
        std::size_t offset = 0;
        for (std::size_t i = 0; i < fields.size(); ++i)
        {
            const Records::Field& field = fields[i];
            const std::size_t size = static_cast<std::size_t>(std::max(field.size, 0));
            if (isProtected(field))
            {
                offset += size;
                continue;
            }
            if (offset >= trans.textData.size())
                break;
            std::string& text = trans.transactionFields[i].text;
            text = trans.textData.substr(offset, size);
            if (NameIs(field.name, "PRICE"))
                priceIndex = static_cast<int>(i);
            else if (NameIs(field.name, "STOPORDERTYPE"))
                stopOrderType = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
            offset += size;
        }
        for (std::size_t i = 0; i < fields.size(); ++i)
        {
            const Records::Field& field = fields[i];
            if (isProtected(field))
                continue;
            Records::TransactionField& entry = trans.transactionFields[i];
            entry.value = entry.text;
            entry.rawValue = entry.text;
            unsigned scale = static_cast<unsigned>(trans.priceScale);
            const unsigned priceScale = static_cast<unsigned>(stopOrderType == 2 ? trans.coScale : trans.priceScale);
            const std::string prepared = GetPreparedValue(field, entry, trans.descFlags, trans.infoType, scale,
                                                          priceScale, FieldScale(trans, fields, i));
            entry.preparedValue = prepared;
            entry.scale = scale;
            if (field.flags & 0x1)
                secCodes.insert(prepared);
            if (m_params.orders == 0)
                continue;
            if (field.flags & 0x1)
                trans.order.secCode = prepared;
            if (field.flags & 0x10000)
                trans.order.price = prepared;
            if (field.flags & 0x20000)
                trans.order.quantity = prepared;
            if (field.flags & 0x40000)
                trans.order.buy = entry.text;
            if ((field.flags & 0x08000000) && (trans.descFlags & 0x20000000))
                trans.order.repoValue = prepared;
            if (field.flags & 0x400000)
                trans.order.comment = prepared;
        }
    }

    bool PriceKept(const Records::Trans& trans, int priceIndex) const
    {
        const bool minSet = std::abs(m_params.minPrice) >= 0.000001;
        const bool maxSet = std::abs(m_params.maxPrice) >= 0.000001;
        if (!minSet && !maxSet)
            return true;
        if (priceIndex < 0)
            return false;
        const double price = StrToDouble(trans.transactionFields[static_cast<std::size_t>(priceIndex)].preparedValue);
        return !(minSet && m_params.minPrice > price) && !(maxSet && price > m_params.maxPrice);
    }

    const TransParams& m_params;
    const std::set<int>* m_visible;
};

std::atomic<bool> g_serialReaders{false};

// What a statement of the batch session (SQL Server only) answers.
bool RunOnSession(ReportRequest& request, IConnector::Connection& session, const std::string& sql, int& number)
{
    CCommandDynamic command(request.module.GetConnector());
    ReportStatementWrapper registration(request.UserId(), request.module.GetPort(), request.name, ++number, command);
    const SQLRETURN rc = ExecuteReportQuery(session, command, sql, {}, false);
    return !command.QueryFailed(static_cast<short>(rc), kReportSource, __LINE__);
}
} // namespace

void SetTransReadersSerial(bool serial)
{
    g_serialReaders = serial;
}

void ReportTrans(ReportRequest& request)
{
    TMIVODB& module = request.module;
    IConnector* connector = module.GetConnector();
    const int userId = request.UserId();
    const int port = module.GetPort();
    const TransParams params = ReadTransParams(request.name, request.params);
    const bool xml = request.settings.buildXml || params.needXml != 0;
    Transaction builder(params, request.language, request.ReportTime(), request.Creator(), xml,
                        "temp_reportTrans_" + request.name + std::to_string(userId) + std::to_string(port) + ".xlsx");
    builder.InitReportTitle();

    const Library::Ini::CIniFile instance(module.GetSettings().InstanceSettingsFile);
    const unsigned keysSetting = instance.GetValue("MivoOptions", "RSAKeysInTransReport", 0u);
    const unsigned pinsSetting = instance.GetValue("MivoOptions", "PINCodesInTransReport", 0u);
    const bool postgres = request.IsPostgres();
    const std::set<int>* visible = request.VisibleUsers();
    const TransSelection selection =
        BuildTransSelection(params, keysSetting != 0 || pinsSetting != 0, visible, postgres);
    TransReadContext context;
    context.connector = connector;
    context.userId = userId;
    context.port = port;
    context.postgres = postgres;
    context.cancelFlag = request.Context().cancelFlag;
    int number = 0;

    int count = 0;
    {
        CCommandDynamic command(connector);
        ReportStatementWrapper registration(userId, port, request.name, ++number, command);
        if (OpenReportQuery(request, command, selection.Count(), selection.values, __LINE__) && command.MoveNext())
            command.GetValue(count, 1);
    }
    // A count cancelled by the user's leaving is no empty selection.
    request.CheckCancel();
    if (count <= 0)
    {
        int hasData = 0;
        std::string text;
        if (request.settings.buildEmpty)
        {
            builder.AddNullData();
            text = builder.Serialize();
            builder.GetExcelBinary(request.workbook);
            hasData = 1;
            CAlert data;
            data << request.workbook;
            Notify(request, 1, std::move(data));
        }
        request.data << hasData << text;
        return;
    }
    {
        CAlert data;
        data << count;
        if (!Notify(request, 3, std::move(data)))
            devent(10, "Cannot send notify on client [%d]", userId);
    }

    // Everything the tasks share lives before them: the tasks go first on
    // every way out, each waiting for its running job.
    const bool russian = module.UserLocale(userId) == 1049;
    std::deque<int> batchIds;
    std::string idSource;
    std::string idTable;
    std::shared_ptr<IConnector::Connection> batchSession;
    CCommandDynamic idCursor(connector);
    ReportStatementWrapper idRegistration(userId, port, request.name, ++number, idCursor);

    std::future<std::deque<Records::UserInfo>> userInfo =
        std::async(std::launch::async, [&] { return ReadTransUserInfo(context, request.ConnectionName(), selection); });

    const std::string& connectionName = request.ConnectionName();
    const std::string& eventsLog = request.settings.eventsLog;
    const std::string& errorsLog = request.settings.errorsLog;
    SelectThreadWrapper<std::deque<Records::Trans>> transReader(
        connector, connectionName, 1, TransReaderName(TransReader::Trans), eventsLog, errorsLog,
        [&](IConnector::Session& s) { return ReadTrans(context, idSource, s, russian); });
    SelectThreadWrapper<std::deque<Records::Fields>> fieldReader(
        connector, connectionName, 2, TransReaderName(TransReader::FieldDesc), eventsLog, errorsLog,
        [&](IConnector::Session& s) { return ReadTransFieldDesc(context, idSource, s, russian); });
    SelectThreadWrapper<std::deque<Records::TransData>> dataReader(
        connector, connectionName, 3, TransReaderName(TransReader::Data), eventsLog, errorsLog,
        [&](IConnector::Session& s) { return ReadTransData(context, idSource, s); });
    SelectThreadWrapper<std::deque<Records::RespondTransIDs>> respondIdReader(
        connector, connectionName, 4, TransReaderName(TransReader::RespondIds), eventsLog, errorsLog,
        [&](IConnector::Session& s) { return ReadRespondTransIDs(context, idSource, s); });
    SelectThreadWrapper<std::deque<Records::RespondTrans>> respondReader(
        connector, connectionName, 5, TransReaderName(TransReader::Respond), eventsLog, errorsLog,
        [&](IConnector::Session& s) { return ReadRespondTrans(context, idSource, s); });
    SelectThreadWrapper<std::deque<Records::PersonName>> nameReader(
        connector, connectionName, 6, TransReaderName(TransReader::OnBehalfNames), eventsLog, errorsLog,
        [&](IConnector::Session& s) { return ReadOnBehalfNames(context, idSource, s); });

    if (!OpenReportQuery(request, idCursor, selection.OrderedIds(), selection.values, __LINE__))
    {
        ErrorEnd(request);
        return;
    }
    if (!postgres)
    {
        idTable = TransIdTable::Name(userId, port);
        batchSession = connector->OpenSession(connectionName);
        static IConnector::Connection none;
        if (!RunOnSession(request, batchSession ? *batchSession : none, TransIdTable::Create(idTable), number))
        {
            ErrorEnd(request);
            return;
        }
    }

    Library::Thread::WorkingThreadWrapper<bool, bool> batchStep(
        [&](bool&)
        {
            std::deque<int> ids;
            while (ids.size() < kTransBatchSize && idCursor.MoveNext())
            {
                TMIVODB::CheckUserDisconnect(context.cancelFlag);
                int id = 0;
                idCursor.GetValue(id, 1);
                ids.push_back(id);
            }
            batchIds = std::move(ids);
            if (batchIds.empty())
                return false;
            idSource.clear();
            if (postgres)
                for (int id : batchIds)
                    idSource += (idSource.empty() ? "" : ", ") + std::to_string(id);
            else
            {
                static IConnector::Connection none;
                if (!RunOnSession(request, batchSession ? *batchSession : none, TransIdTable::Fill(idTable, batchIds),
                                  number))
                    return false;
                idSource = TransIdTable::Source(idTable);
            }
            const bool serial = g_serialReaders;
            auto start = [serial](auto& reader)
            {
                reader.SetData(reader.Session(), true);
                if (serial)
                    reader.GetData();
            };
            start(transReader);
            start(fieldReader);
            start(dataReader);
            start(respondIdReader);
            start(respondReader);
            start(nameReader);
            return true;
        });
    bool unused = false;
    batchStep.SetData(unused, true);

    // The XML slices go out on a sender of their own, one at a time.
    std::atomic<long long> runningCount{0};
    std::string sliceText;
    Library::Thread::WorkingThreadWrapper<std::string, bool> sender(
        [&](std::string& text)
        { return module.SendReportPart(userId, request.name, static_cast<int>(runningCount.load()), text); });
    bool sliceSent = false;
    // False when the slice before failed: the report then ends with an
    // error, since the client cannot join a text with a gap.
    auto lastSliceArrived = [&]
    {
        const bool arrived = sender.GetData();
        if (sliceSent && !arrived)
        {
            devent(10, "Cannot send notify on client [%d]", userId);
            return false;
        }
        return true;
    };

    std::map<int, std::string> keys;
    std::map<int, std::string> pins;
    if (keysSetting != 0)
        keys = ReadTransKeys(context, connectionName, selection, keysSetting == 2);
    if (pinsSetting != 0)
        pins = ReadTransPins(context, connectionName, selection, params.dayFrom, params.dayTo);

    std::deque<Records::UserInfo> users;
    bool usersTaken = false;
    Assembler assembler(params, visible);
    Batch batch;
    static IConnector::Connection none;
    for (;;)
    {
        if (!batchStep.GetData())
        {
            if (!postgres &&
                !RunOnSession(request, batchSession ? *batchSession : none, TransIdTable::Drop(idTable), number))
            {
                ErrorEnd(request);
                return;
            }
            break;
        }
        batch.trans = std::move(transReader.GetData());
        batch.fields = std::move(fieldReader.GetData());
        batch.data = std::move(dataReader.GetData());
        batch.respondIds = std::move(respondIdReader.GetData());
        batch.responds = std::move(respondReader.GetData());
        batch.names = std::move(nameReader.GetData());
        batch.ids = std::move(batchIds);
        if (!postgres &&
            !RunOnSession(request, batchSession ? *batchSession : none, TransIdTable::Empty(idTable), number))
        {
            ErrorEnd(request);
            return;
        }
        batchStep.SetData(unused, true);

        if (!usersTaken)
        {
            users = userInfo.get();
            usersTaken = true;
        }
        for (int id : batch.ids)
        {
            const long long running = ++runningCount;
            request.CheckCancel();
            Records::Trans* trans = FindSorted(batch.trans, id, [](const Records::Trans& t) { return t.transId; });
            if (trans == nullptr || !assembler.Complete(batch, *trans))
                continue;
            if (const auto key = keys.find(trans->userId); key != keys.end())
                trans->usedKey = key->second;
            if (const auto pin = pins.find(trans->userId); pin != pins.end())
                trans->usedPin = pin->second;
            if (trans->onBehalfUid != 0)
                if (const Records::PersonName* name = FindSorted(batch.names, trans->onBehalfUid,
                                                                 [](const Records::PersonName& n) { return n.userId; }))
                {
                    trans->onBehalfName1 = name->firstName;
                    trans->onBehalfName2 = name->middleName;
                    trans->onBehalfName3 = name->lastName;
                }
            static const Records::UserInfo noDetails;
            const Records::UserInfo* user =
                FindSorted(users, trans->userId, [](const Records::UserInfo& u) { return u.userId; });
            std::string& text = builder.AddData(user != nullptr ? *user : noDetails, *trans);
            if (text.size() > kTransXmlSliceSize ||
                (running % static_cast<long long>(kTransBatchSize) == 0 && !request.settings.buildXml))
            {
                if (!lastSliceArrived())
                {
                    ErrorEnd(request);
                    return;
                }
                sliceText = std::move(text);
                text.clear();
                sender.SetData(sliceText, true);
                sliceSent = true;
            }
        }
        batch.Clear();
        ::malloc_trim(0);
    }

    std::deque<Records::UserInfo>().swap(users);
    // The end notice never overtakes the last slice.
    if (!lastSliceArrived())
    {
        ErrorEnd(request);
        return;
    }
    {
        CAlert data;
        data << 0;
        if (!Notify(request, 3, std::move(data)))
            devent(10, "Cannot send notify on client [%d]", userId);
    }
    std::vector<unsigned char> bytes;
    builder.GetExcelBinary(bytes);
    const int hasData = builder.dataCount != 0 && !bytes.empty() ? 1 : 0;
    module.SendExcelBinaryByParts(bytes, request.name, userId);
    request.data << hasData << builder.Serialize();
    ::malloc_trim(0);
}
