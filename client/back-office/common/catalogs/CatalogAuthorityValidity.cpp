/*
 * Reads and writes the single authority-validity record over the server link, and turns its rules
 * into new end dates for users. A read sends a command, waits for the answer and passes it to the
 * plug-in's parser, which leads back to OnModifyReply, where m_current is replaced. A write flags
 * the parts that differ from m_current and does not wait. Both share one request object and give
 * it a new number for each send. The date functions at the end work without the catalog object.
 */
#include "common/catalogs/CatalogAuthorityValidity.h"

#include "common/AuthorityUpdater.h"
#include "common/catalogs/OwnRequest.h"
#include "kit/Link.h"
#include "kit/ReferenceCatalog.h"

#include "velcore/plugin/GlobalInfo.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/RequestInfo.h"

#include "Alert.h"
#include "Protocol/RequestVocabulary.h"
#include "Times.h"

#include <limits>

namespace
{
constexpr std::int32_t SYNC_TIMEOUT_MS = 60000;
constexpr const char* FUNCTION = Requests::CommandOnTable;

using korrin::refcat::Pair;

// Adds the rule as one nested alert of four values. The values go along even when the leading flag
// is 0, so the layout stays the same for changed and unchanged rules.
void AppendRule(CAlert& data, const DATE_INFO& rule, const DATE_INFO& current)
{
    CAlert part;
    part << (rule != current ? 1 : 0) << rule.m_on << rule.m_inYears << rule.m_count;
    data << part;
}
} // namespace

CCatalogAuthorityValidity::CCatalogAuthorityValidity(CGlobalInfo* globalInfo)
    : m_request(korrin::OwnRequest(globalInfo, CATALOG_TYPE, TABLE_NAME, this)), m_globalInfo(globalInfo)
{
}

CCatalogAuthorityValidity::~CCatalogAuthorityValidity() = default;

void CCatalogAuthorityValidity::QueryCatalog(bool wait)
{
    if (m_globalInfo != nullptr && m_request)
        m_globalInfo->QueryCatalog(m_request.get(), wait, nullptr, 1);
}

void CCatalogAuthorityValidity::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr || reply->GetSuccess() == 0 || reply->GetData() == nullptr)
        return;
    // ---- keycats ----
    // The router hands this catalog (it answers every catalog type) the
    // replies of other types too, a certificate key's among them: only its
    // own type carries this record.
    if (reply->GetCatalogType() != CATALOG_TYPE)
        return;
    // (end of keycats)
    m_current = *static_cast<const CInfoAuthorityValidity*>(reply->GetData());
}

// For a write, true does not mean that anything was sent: Write reports no failure to its caller.
bool CCatalogAuthorityValidity::Load(int mode, const CInfoAuthorityValidity* record)
{
    if (mode == LOAD_READ)
        return Read();
    if (mode == LOAD_WRITE && record != nullptr)
        Write(*record);
    return true;
}

bool CCatalogAuthorityValidity::Read()
{
    if (m_globalInfo == nullptr || !m_request || !m_globalInfo->Connected())
        return false;
    m_request->SetFunction(FUNCTION);
    m_request->SetRequestID(GetUniqueRequestNumber());
    const int number = m_request->GetRequestID();
    CAlert parameters;
    parameters << Pair("TABLENAME", TABLE_NAME) << Pair("COMMAND", "READ");
    CAlert alert;
    alert << m_globalInfo->GetDataBaseName() << FUNCTION << number << parameters;
    m_globalInfo->RegisterAlert(m_request.get());
    void* reply = nullptr;
    std::int32_t size = 0;
    if (!korrin::link::SendRecv(alert, SYNC_TIMEOUT_MS, &reply, &size))
    {
        m_globalInfo->UnRegisterAlert(static_cast<unsigned>(number));
        return false;
    }
    // The reply router puts the record into the request and hands it to
    // OnModifyReply; whatever it throws, the number and the buffer go.
    struct Release
    {
        CGlobalInfo* info;
        int number;
        void* reply;
        ~Release()
        {
            info->UnRegisterAlert(static_cast<unsigned>(number));
            korrin::link::FreeReply(reply);
        }
    } release{m_globalInfo, number, reply};
    if (CPluginInterface* plugin = m_globalInfo->GetPluginInfo())
        plugin->ParseAlert(static_cast<char*>(reply), size, nullptr);
    // True means that an answer came, not that it held a record: after an unsuccessful reply
    // OnModifyReply leaves m_current as it was.
    return true;
}

// If just the end date differs, the result is {1, date}, {0, key rule}, {0, certificate rule}.
CAlert CCatalogAuthorityValidity::BuildWriteData(const CInfoAuthorityValidity& record,
                                                 const CInfoAuthorityValidity& current)
{
    CAlert date;
    date << (record.m_dateEnd != current.m_dateEnd ? 1 : 0) << record.m_dateEnd;
    CAlert data;
    data << date;
    AppendRule(data, record.m_onRsa, current.m_onRsa);
    AppendRule(data, record.m_onCert, current.m_onCert);
    return data;
}

void CCatalogAuthorityValidity::Write(const CInfoAuthorityValidity& record)
{
    if (m_globalInfo == nullptr || !m_request)
        return;
    m_request->SetFunction(FUNCTION);
    m_request->SetRequestID(GetUniqueRequestNumber());
    CAlert dataPair;
    // The flags are relative to the last record received. m_current is not changed here but when a
    // successful reply reaches OnModifyReply, so a second write before that is still compared with
    // the old record.
    dataPair << "DATA" << BuildWriteData(record, m_current);
    CAlert parameters;
    parameters << Pair("TABLENAME", TABLE_NAME) << Pair("COMMAND", "WRITE") << dataPair;
    CAlert alert;
    alert << m_globalInfo->GetDataBaseName() << FUNCTION << m_request->GetRequestID() << parameters;
    m_request->SetData(&record);
    m_globalInfo->RegisterAlert(m_request.get());
    // Nothing went out: no reply will give the number back.
    if (!korrin::link::SendAlert(alert))
        m_globalInfo->UnRegisterAlert(static_cast<unsigned>(m_request->GetRequestID()));
}

namespace
{
// 24 * 60 * 60 seconds of 10,000,000 ticks each, a tick being 100 ns.
constexpr long long TICKS_PER_DAY = 864000000000LL;
// The years a calendar time of the platform can hold.
constexpr int FIRST_YEAR = 1601;
constexpr int LAST_YEAR = 30827;

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
} // namespace

namespace korrin
{
void AddPeriod(const DATE_INFO& rule, FILETIME& date)
{
    if (rule.m_on == 0)
        return;
    if (rule.m_inYears == 1)
    {
        SYSTEMTIME calendar{};
        if (!FileTimeToSystemTime(&date, &calendar))
            return;
        // Added in 64 bits because wYear is an unsigned 16-bit field: 2024 with a count of -500
        // gives 1524, which the range test refuses, while a direct store of a negative sum would
        // wrap to a wrong year.
        const long long year = static_cast<long long>(calendar.wYear) + rule.m_count;
        if (year < FIRST_YEAR || year > LAST_YEAR)
            return;
        calendar.wYear = static_cast<WORD>(year);
        // 29 February 2024 plus 1 year becomes 28 February 2025, plus 4 years it stays 29 February
        // 2028. Without this step the conversion below would refuse the day and the date would not
        // move.
        if (calendar.wMonth == 2 && calendar.wDay == 29 && !IsLeapYear(static_cast<int>(year)))
            calendar.wDay = 28;
        FILETIME moved{};
        if (SystemTimeToFileTime(&calendar, &moved))
            date = moved;
        return;
    }
    const long long ticks = static_cast<long long>(FileTimeTicks(date));
    const long long shift = static_cast<long long>(rule.m_count) * TICKS_PER_DAY;
    // Tested before adding, as a sum below zero would become a huge date in the unsigned cast:
    // 432000000000 ticks (12 hours) moved by -1 day stays as it is.
    if ((shift < 0 && ticks < -shift) || (shift > 0 && ticks > std::numeric_limits<long long>::max() - shift))
        return;
    date = FileTimeOfTicks(static_cast<unsigned long long>(ticks + shift));
}

bool UpdateAuthorityValidity(const FileTime& baseDate, int user, const DATE_INFO& rule, CGlobalInfo* globalInfo)
{
    FILETIME moved = FileTimeOfTicks(static_cast<unsigned long long>(baseDate.ToInt64()));
    // A disabled rule, or a move the calendar cannot hold, leaves the base date in place, and the
    // updater is still started with it.
    AddPeriod(rule, moved);
    auto updater = std::make_unique<CAuthorityValidityUpdater>(user, moved, globalInfo);
    if (!updater->Start())
        return false;
    // Started, it sits in the plug-in's catalog list, which deletes it.
    updater.release();
    return true;
}
} // namespace korrin
