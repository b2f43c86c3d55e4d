// Log-on and log-out of a user: the last log-on record, the allowed
// addresses, the audit events of log-on and log-out, and the reset of a
// user's state when the connection closes.
#include "AuditEvent.h"
#include "ReportController.h"
#include "TMIVODB.h"

#include "Conversions.h"

#include "Command.h"
#include "Domain/FixedText.h"
#include "Utils/DateUtils.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------- audit call

CWRITE_AUDIT_EVENTAccessor::CWRITE_AUDIT_EVENTAccessor()
{
    // Each text starts as NULL, so a parameter that gets no text goes to the procedure as NULL.
    // WriteAuditEvent relies on this when it is given a short list.
    std::fill(std::begin(textIsNull), std::end(textIsNull), true);
}

void CWRITE_AUDIT_EVENTAccessor::SetName(const std::string& text)
{
    Mivo::SetFixedText(name, text);
}

// The index counts from 0 and maps to parameter 3 + index: text 0 is parameter 3, text 19 is
// parameter 22. An index past the last text is ignored, and an empty text is sent as NULL rather
// than as an empty string.
void CWRITE_AUDIT_EVENTAccessor::SetText(std::size_t index, const std::string& text)
{
    if (index >= TextCount)
        return;
    textIsNull[index] = text.empty();
    Mivo::SetFixedText(texts[index], text);
}

void CWRITE_AUDIT_EVENTAccessor::SetUser(int user)
{
    userId = user;
    userIsNull = false;
}

// Keeps its own copy of the bytes, because the parameter entries point into this object. Empty
// data is sent as NULL.
void CWRITE_AUDIT_EVENTAccessor::SetData(const std::string& bytes)
{
    data.assign(bytes.begin(), bytes.end());
    dataIsNull = data.empty();
    dataLength = static_cast<SQLLEN>(data.size());
}

// The entries hold pointers to this object's members, and the blob's address and size are read
// here. Set all values first and keep the object in place until the statement has run: a later
// SetData could move the buffer and leave the entry pointing at the old one.
std::vector<CODBC::ParamEntry> CWRITE_AUDIT_EVENTAccessor::GetParamEntries()
{
    std::vector<CODBC::ParamEntry> entries;
    entries.push_back(CODBC::Param(1, returnValue, SQL_PARAM_OUTPUT));
    entries.push_back(CODBC::Param(2, name));
    // The texts fill the ordinals between the name at 2 and the user at 23, so the number of texts
    // can't change without moving the ordinals below.
    for (std::size_t i = 0; i < TextCount; ++i)
    {
        CODBC::ParamEntry entry = CODBC::Param(static_cast<SQLUSMALLINT>(3 + i), texts[i]);
        entry.isNull = &textIsNull[i];
        entries.push_back(entry);
    }
    CODBC::ParamEntry user = CODBC::Param(23, userId);
    user.isNull = &userIsNull;
    entries.push_back(user);
    CODBC::ParamEntry blob;
    blob.ordinal = 24;
    blob.direction = SQL_PARAM_INPUT;
    blob.valueType = SQL_C_BINARY;
    blob.sqlType = SQL_LONGVARBINARY;
    // Empty data still declares a size of 1, since ODBC drivers may refuse a zero column size; the
    // null flag is what tells that there is no value.
    blob.columnSize = data.empty() ? 1 : data.size();
    blob.buffer = data.empty() ? nullptr : data.data();
    blob.bufferLength = dataLength;
    blob.isNull = &dataIsNull;
    blob.length = &dataLength;
    entries.push_back(blob);
    entries.push_back(CODBC::Param(25, reserved));
    return entries;
}

namespace
{
// { CALL dbo.db_get_last_login_information(user, time, address, success, error) }
#define GET_LAST_LOGIN_INFO_PARAMS(P)                                                                                  \
    P(int, userId, 0)                                                                                                  \
    P(TIMESTAMP_STRUCT, lastLogin, {}, CODBC::Digits{3}, CODBC::InOut, CODBC::Size{23}, CODBC::NullWhen{isNull})       \
    P(CODBC::Text<16>, address, {}, CODBC::InOut, CODBC::NullWhen{isNull})                                             \
    P(int, success, -1, CODBC::InOut, CODBC::NullWhen{isNull})                                                         \
    P(int, error, -1, CODBC::InOut, CODBC::NullWhen{isNull})
// The four in/out parameters share one null flag that stays true, so they are sent as NULL and
// carry only what the procedure writes back. The -1 defaults let GetLastLoginInfo recognise a
// value that was not written.
struct CGetLastLoginInfoAccessor
{
    static constexpr const char* SqlServerCommand = "{ CALL dbo.db_get_last_login_information(?,?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(GET_LAST_LOGIN_INFO_PARAMS)
    bool isNull = true;
};

// { CALL dbo.db_store_last_login_information(user, time, address, 1, 0) }
#define UPDATE_LAST_LOGIN_INFO_PARAMS(P)                                                                               \
    P(int, userId, 0)                                                                                                  \
    P(TIMESTAMP_STRUCT, loginTime, {}, CODBC::Digits{6}, CODBC::Size{26})                                              \
    P(CODBC::Text<16>, address, {}, CODBC::NullWhen{addressIsNull})                                                    \
    P(int, success, 1)                                                                                                 \
    P(int, error, 0)
// The time is sent with six fractional digits: 19 characters of date and time, a point and 6
// digits make the size of 26.
struct CUpdateLastLoginInfoAccessor
{
    static constexpr const char* SqlServerCommand = " { CALL dbo.db_store_last_login_information(?,?,?,?,?) }";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(UPDATE_LAST_LOGIN_INFO_PARAMS)
    bool addressIsNull = true;
};

// SELECT IP_ADDRESS FROM dbo.USER_IP_ADDRESS WHERE USER_ID = ?
#define GET_USER_IP_ADDRESS_PARAMS(P) P(int, userId, 0)
#define GET_USER_IP_ADDRESS_COLUMNS(C) C(CODBC::Text<513>, addresses, {})
struct CGetUserIpAddressAccessor
{
    static constexpr const char* SqlServerCommand =
        "SELECT IP_ADDRESS FROM dbo.USER_IP_ADDRESS WITH(NOLOCK) WHERE USER_ID = ?";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    CODBC_PARAM_ROWS(GET_USER_IP_ADDRESS_PARAMS)
    CODBC_COLUMN_ROWS(GET_USER_IP_ADDRESS_COLUMNS)
};

std::string ThreadIdText()
{
    char text[32];
    std::snprintf(text, sizeof text, "%lu", GetCurrentThreadId());
    return text;
}
} // namespace

// On a failed query the record is left as the caller passed it; the failure is only logged.
void TMIVODB::GetLastLoginInfo(int user, const std::string& login, const std::string& address, LastLoginInfo& record)
{
    CCommand<CGetLastLoginInfoAccessor> command(GetConnector());
    command.userId = user;
    const short rc = command.Open(login);
    if (command.QueryFailed(rc, __FILE__, __LINE__))
    {
        devent(0, "UserID[%d]. GetLastLoginInfo has failed.", user);
        return;
    }
    // On PostgreSQL a success value still at its initial -1 means that nothing came back, so all
    // four values count as null whatever their indicators say.
    const bool allNull = IsDBPostGres() && command.success == -1;
    // Indicators count from 0 with the user id first, so the time is 1, the address 2, success 3
    // and error 4. Reordering the parameter rows would shift these numbers.
    const bool timeNull = allNull || command.GetParamIndicator(1) == SQL_NULL_DATA;
    const bool addressNull = allNull || command.GetParamIndicator(2) == SQL_NULL_DATA;
    const bool successNull = allNull || command.GetParamIndicator(3) == SQL_NULL_DATA;
    const bool errorNull = allNull || command.GetParamIndicator(4) == SQL_NULL_DATA;
    const SYSTEMTIME time = timeNull ? SYSTEMTIME{} : DBTimeStampToSystemTime(command.lastLogin);
    const std::string stored = addressNull ? std::string() : std::string(command.address);
    // A null success or error is passed on as 0 together with its null flag, so the initial -1
    // doesn't reach the record as a value.
    record = LastLoginInfo(time, timeNull, address, stored, successNull ? 0 : command.success, successNull,
                           errorNull ? 0 : command.error, errorNull);
}

// Stores the log-on time in UTC, converted from the local time of the user's active connection. A
// failed store is logged and not reported to the caller.
void TMIVODB::UpdateLastLoginInfo(int user, const std::string& login)
{
    char address[128] = {};
    SYSTEMTIME local{};
    SYSTEMTIME utc{};
    if (GetActiveUserInfo(user, address, sizeof address, nullptr, nullptr, &local))
        Library::Utils::ConvertLocalTimeToUtcTime(&local, &utc);
    else
    {
        // Without the server's connection record the log-on happens now: a
        // zero time is no date the database takes, so the store would fail
        // and the log-on would go unrecorded.
        GetSystemTime(&utc);
    }
    CCommand<CUpdateLastLoginInfoAccessor> command(GetConnector());
    command.userId = user;
    command.loginTime.year = static_cast<SQLSMALLINT>(utc.wYear);
    command.loginTime.month = utc.wMonth;
    command.loginTime.day = utc.wDay;
    command.loginTime.hour = utc.wHour;
    command.loginTime.minute = utc.wMinute;
    command.loginTime.second = utc.wSecond;
    // The ODBC fraction counts nanoseconds: 250 ms becomes 250000000, and the largest value,
    // 999000000, still fits in 32 bits.
    command.loginTime.fraction = static_cast<SQLUINTEGER>(utc.wMilliseconds) * 1000000u;
    Mivo::SetFixedText(command.address, address, strnlen(address, sizeof address));
    command.addressIsNull = address[0] == '\0';
    const short rc = command.Open(login);
    if (command.QueryFailed(rc, __FILE__, __LINE__))
        devent(0, "UserID[%d]. UpdateLastLoginInfo has failed.", user);
}

// Answers whether the user may log on from this address. A failed query or fetch refuses, while a
// user without a list is accepted, so the two cases must stay apart.
bool TMIVODB::CheckIpAddress(int user, const std::string& address)
{
    CCommand<CGetUserIpAddressAccessor> command(GetConnector());
    command.userId = user;
    const short rc = command.Open(LoginName(user));
    if (command.QueryFailed(rc, __FILE__, __LINE__))
        return false;
    // A user may have several rows (the address writers add one per
    // address); together they are his list.
    std::vector<std::string> slices;
    while (true)
    {
        const SQLRETURN fetched = SQLFetch(command.GetStatement());
        if (fetched == SQL_NO_DATA)
            break;
        // Stopping with a refusal matters here: an error before the first row would otherwise
        // leave the list empty, which below means that every address is allowed.
        if (!SQL_SUCCEEDED(fetched))
        {
            devent(0, "Error MoveNext: %d. %s", static_cast<int>(fetched), command.GetError().c_str());
            return false;
        }
        // Null and blank rows add nothing, so a user who has only such rows counts as having no
        // list.
        if (command.IsColumnNull(0) || command.addresses[0] == '\0')
            continue;
        std::vector<std::string> row;
        Library::Utils::ParseStrToVector(',', command.addresses, row);
        slices.insert(slices.end(), row.begin(), row.end());
    }
    // No list: every address is allowed.
    if (slices.empty())
        return true;
    // One matching entry is enough. The catch sits inside the loop so that an incomplete range
    // skips only itself and the later entries are still tried.
    for (const std::string& slice : slices)
    {
        try
        {
            if (CIpAddressesPair(slice).IpAddressInRange(address))
                return true;
        }
        catch (const std::out_of_range&)
        {
            // A range without its high end matches nothing.
        }
    }
    return false;
}

// Writes one audit event in a transaction of its own and returns true only if both the call and
// the end of the transaction succeed. Texts beyond the accessor's count are dropped, and a null
// userParameter leaves the user parameter unset.
bool TMIVODB::WriteAuditEvent(int user, const std::string& login, const std::string& event,
                              const std::vector<std::string>& texts, const int* userParameter, const std::string& data)
{
    std::shared_ptr<IConnector::Connection> session = GetConnector()->OpenSession(login);
    if (!session || session->IsEmpty())
    {
        devent(0, "Error DataBase: %s", GetConnector()->GetError().c_str());
        return false;
    }
    SqlReturn code;
    CGuardDBTransaction transaction(user, *session, code, GetConnector());
    CCommand<CWRITE_AUDIT_EVENTAccessor> command(GetConnector());
    command.SetName(event);
    for (std::size_t i = 0; i < texts.size() && i < CWRITE_AUDIT_EVENTAccessor::TextCount; ++i)
        command.SetText(i, texts[i]);
    if (userParameter != nullptr)
        command.SetUser(*userParameter);
    command.SetData(data);
    code = command.Open(*session);
    const bool failed = command.QueryFailed(static_cast<short>(code), __FILE__, __LINE__);
    // End stands first so that it runs after a failed call too; with the operands swapped, the
    // short circuit would skip it.
    return transaction.End() && !failed;
}

// The user id travels only as a text here, whereas the log-out event also fills the user
// parameter. The result of the write is not passed on.
void TMIVODB::WriteAuditEventLogOn(int user, const std::string& moduleVersion, const std::string& address)
{
    if (m_audit.load() != 1)
        return;
    WriteAuditEvent(user, LoginName(user), "SRV_USER_BO_LOGON",
                    {address, moduleVersion, std::to_string(user), ThreadIdText()}, nullptr);
}

// Returns 1 when the event is written or auditing is off, and 0 when the connection check fails,
// the list is too short or the write fails.
int TMIVODB::audit_DEALLIB_CHANGE(int user, const std::string& event, const std::vector<std::string>& texts)
{
    std::string login;
    if (!CheckConnection(user, login, false))
        return 0;
    if (m_audit.load() != 1)
        return 1;
    // Entries 0 to 19 are the event's texts and entry 20 is its binary data, so 21 entries are the
    // minimum; further ones are ignored.
    if (texts.size() < 21)
        return 0;
    std::vector<std::string> values(texts.begin(), texts.begin() + 20);
    // The marker is turned into an empty text, which SetText then sends as NULL. The data entry is
    // not translated.
    for (std::string& value : values)
        if (value == "DBSTATUS_S_ISNULL")
            value.clear();
    return WriteAuditEvent(user, login, event, values, &user, texts[20]) ? 1 : 0;
}

namespace
{
// Log-outs kept while the database is away; beyond this many the oldest go.
constexpr std::size_t kMaxPendingLogOuts = 10000;
} // namespace

// Clears the user's state first, which needs no database, and only then tries to record the
// log-out. The other clients are told on both paths. Returns 0 if the log-out had to wait or its
// audit write failed, otherwise 1.
int TMIVODB::Reset(int user, int port, const std::string& address)
{
    // The user's running reports stop with his connection.
    ReportController::OnUserDisconnect(user, port);
    SavedSessionsGuard::OnReset(user, port);
    {
        Library::Thread::Lock lock(m_usersIndexLock);
        m_additionalFilters.erase(user);
        m_pagedLists.erase(user);
    }
    ForgetUserLocale(user);
    // His rights are merged anew when he comes back.
    m_roleUsersRights.DropRights(user);
    std::string login;
    if (!RestoreConnection(user, login, true))
    {
        // The log-out is written once the database is back, and the other
        // clients learn at once that the user left.
        if (m_audit.load() == 1)
        {
            std::lock_guard<std::mutex> guard(m_pendingLock);
            // With 10000 entries waiting, the oldest is logged and removed before the new one goes
            // in, so the queue doesn't grow past the limit.
            if (m_pendingLogOuts.size() >= kMaxPendingLogOuts)
            {
                devent(0, "ERROR: the log-out of user[%d] is lost: too many log-outs wait for the database",
                       m_pendingLogOuts.front().user);
                m_pendingLogOuts.pop_front();
            }
            // The thread id is taken now, so the late event names the thread that handled the
            // log-out and not the one that writes it.
            m_pendingLogOuts.push_back({user, address, ThreadIdText()});
            m_havePendingLogOuts.store(true);
        }
        NotifyUserConnected(false, user, -1, login);
        devent(0, "User[%d][%d] disconnected; its log-out is written when the database is back.", user, port);
        return 0;
    }
    // Earlier log-outs go first, now that the connection is back, so they are tried before this
    // user's own event.
    WritePendingLogOuts();
    int result = 1;
    if (m_audit.load() == 1 &&
        !WriteAuditEvent(user, login, "SRV_USER_BO_LOGOUT", {address, std::to_string(user), ThreadIdText()}, &user))
        result = 0;
    NotifyUserConnected(false, user, -1, login);
    devent(0, "User[%d][%d] disconnected.", user, port);
    return result;
}

// Tries each waiting log-out once and puts the failures back for a later call.
void TMIVODB::WritePendingLogOuts()
{
    // The atomic flag spares the usual case, with nothing waiting, from taking the lock.
    if (!m_havePendingLogOuts.load())
        return;
    std::deque<PendingLogOut> pending;
    {
        std::lock_guard<std::mutex> guard(m_pendingLock);
        // The queue is emptied in one swap, so the slow database calls run without the lock and
        // other threads can queue log-outs meanwhile.
        pending.swap(m_pendingLogOuts);
        m_havePendingLogOuts.store(false);
    }
    std::deque<PendingLogOut> failed;
    for (PendingLogOut& item : pending)
    {
        std::string login;
        const bool written = RestoreConnection(item.user, login, true) &&
                             WriteAuditEvent(item.user, login, "SRV_USER_BO_LOGOUT",
                                             {item.address, std::to_string(item.user), item.thread}, &item.user);
        if (written)
            devent(0, "User[%d][%d] log-out written.", item.user, m_port);
        else
            failed.push_back(std::move(item));
    }
    if (failed.empty())
        return;
    std::lock_guard<std::mutex> guard(m_pendingLock);
    // Walking backwards while pushing to the front keeps the order: failures A, B and a newer C in
    // the queue give A, B, C.
    for (auto it = failed.rbegin(); it != failed.rend(); ++it)
        m_pendingLogOuts.push_front(std::move(*it));
    // Log-outs may have been queued during the writes, so the limit is applied again: 10003
    // entries lose their three oldest.
    while (m_pendingLogOuts.size() > kMaxPendingLogOuts)
        m_pendingLogOuts.pop_front();
    // The flag was cleared at the swap; without setting it again, the next call would return early
    // and leave these entries waiting.
    m_havePendingLogOuts.store(true);
}
