// The listener's request work, its connected users, notifications,
// keep-alive and forced disconnection.
#include "TcpServer.h"

#include "Envelope.h"
#include "RequestInflate.h"
#include "Utils/StringUtils.h"
#include "WireProtocol.h"
#include "ZAlert.h"

#include <ravek/events.h>

#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

namespace
{

constexpr char kServiceTarget[] = "SERVICE_BASENAME";
// A run of notifications is queued on a connection and written in one go;
// once this much of it waits, what has gathered is written before the rest
// is queued, so a long run is not held whole in memory twice over.
constexpr std::size_t kNoticesQueuedAtMost = 256 * 1024;
constexpr char kTwoFactorTarget[] = "2FA";

// True when the first field of the alert is a text that begins with
// "SERVICE_BASENAME": such replies are never compressed.
bool IsServiceReply(const CAlert& alert)
{
    return Protocol::TargetStartsWith(alert, kServiceTarget);
}

// The envelope's target, upper-cased and read from a copy; empty when the
// request is not even an envelope.
std::string Target(const CAlert& request)
{
    Protocol::Envelope head;
    if (!Protocol::ReadHead(request, head))
        return std::string();
    return Library::Utils::UppercaseConvert(head.target);
}

// Whether the request is one of the second factor's own ("2FA" in any
// case, its head an envelope). Most requests are not, which their first
// field tells in place; only one that reads like it is has its head read
// whole, from a copy of the request.
bool IsTwoFactorRequest(const CAlert& request)
{
    return Protocol::TargetIsAnyCase(request, kTwoFactorTarget) && Target(request) == kTwoFactorTarget;
}

// Desktop-session events of the inactivity check.
struct SessionEvent
{
    int event;
    int reason;
    const char* message;
};
const SessionEvent kSessionEvents[] = {
    {2, 64, "User [%u] was disconnected from the console terminal."},
    {4, 128, "User [%u] was disconnected from the remote terminal."},
    {6, 256, "User [%u] has logged off the session."},
    {7, 512, "User [%u] session has been locked."},
};

} // namespace

// ---------------------------------------------------------------- request pool work

// The connection of one request as the server core sees it: what the core
// asks of it reaches this connection of this listener directly.
class TcpServer::RequestOf : public hestor::RequestConnection
{
public:
    RequestOf(TcpServer& server, _SOCKET_INFORMATION& record, int userId, int port, std::string address)
        : m_server(server), m_record(record), m_userId(userId), m_port(port), m_address(std::move(address))
    {
    }

    int UserId() const override { return m_userId; }
    int Port() const override { return m_port; }
    const std::string& Address() const override { return m_address; }

    void CheckInactivePeriod(int seconds, int event) override
    {
        m_server.CheckUserInactivePeriod(m_userId, seconds, event);
    }
    void ProcessTwoFactor(CAlert& data) override { m_server.Process2FAMessage(m_userId, m_port, data); }
    void RefuseLogOn() override
    {
        m_record.logOnRefused.store(true);
        devent(0, "User[%d][%d]: the log-on was refused; no further request of the connection is served.", m_userId,
               m_port);
    }
    bool GetConnectTime(SYSTEMTIME& connectTime) override
    {
        return m_server.GetActiveUserInfo(m_userId, nullptr, 0, nullptr, nullptr, &connectTime);
    }
    bool TakeConnectedUserData(ConnectedUser&& data) override
    {
        return m_server.TakeConnectedUserData(std::move(data));
    }

private:
    TcpServer& m_server;
    _SOCKET_INFORMATION& m_record;
    int m_userId;
    int m_port;
    std::string m_address;
};

void TcpServer::ProcessTask(std::unique_ptr<CTaskWorker> task, unsigned index)
{
    int userId = 0;
    int port = 0;
    std::string address;
    bool refused = false;
    // Taken and let go outside the instance lock: the last reference
    // destroys the record, whose two-factor service joins its timer, which
    // may be waiting for that lock.
    SocketInfoPtr record = task->record.lock();
    if (!record)
        return;
    // Replies this thread held for another connection go before this
    // request runs: a thread holds replies only of the connection whose
    // requests it serves one after another.
    SendHeld(index, record.get());
    // Read without the instance lock: the user, the port and the address
    // of a connection are settled before its handshake is done, and only
    // then are its requests queued.
    userId = record->userId;
    port = record->localPort;
    address = record->remoteAddress;
    refused = record->logOnRefused.load();
    // Decrypted here even when the connection has closed meanwhile: its
    // ciphertexts are opened in order, one per task.
    if (!OpenRequest(*record, *task) || record->closed.load())
    {
        // Replies held for this request's go all the same.
        SendOrHoldReply(record, index);
        return;
    }

    ChangeNotificationSet changes;
    // Inflated here, off the socket's read; one that does not inflate is
    // already the reply to a damaged request.
    const bool readable = InflateRequest(task->alert, task->flags);
    // A request that waited while its connection was disconnected is not
    // run: the user is served no more from that moment on, however long
    // his notice takes to go out.
    if (record->disconnected.load())
    {
        NoteDropped(*record);
        task->alert.clear();
        SendOrHoldReply(record, index);
        return;
    }
    if (!readable)
    {
        // Answered as it stands.
    }
    else if (refused)
    {
        // A connection whose log-on was refused reaches no module any more.
        RefuseRequest(task->alert, "The log-on was refused");
    }
    else if (!IsTwoFactorRequest(task->alert) && !SecondFactorPassed(*record, userId, port))
    {
        // Until the second factor is passed only "2FA" requests are served.
        devent(10, "User[%d][%d]: the second factor is not passed; the request is refused.", userId, port);
        RefuseRequest(task->alert, "Two-factor authentication is required");
    }
    else if (m_settings.owner != nullptr)
    {
        RequestOf connection(*this, *record, userId, port, address);
        m_settings.owner->Process(task->alert, connection, changes);
    }

    // Compressed and encrypted on this thread, holding no lock of the
    // listener; only the connection's own locks order the reply into its
    // send queue, and the changes it caused follow it.
    if (!record->closed.load() && !record->closing.load())
    {
        std::uint8_t flags = task->flags;
        try
        {
            if (m_settings.compress != 0 && !IsServiceReply(task->alert) &&
                task->alert.get_size() > Wire::CompressAbove)
                ZAlert::Deflate(task->alert, flags);
            QueueEncrypted(*record, task->alert, flags);
        }
        catch (const std::exception& e)
        {
            devent(0, "Error: cannot send the reply to user [%d]: %s", userId, e.what());
        }
    }
    task->alert.clear();
    // The changes it caused follow the reply on the requester's connection
    // and leave with it in one write (or are held with it); every other
    // connection gets them afterwards, all of them in one write as well.
    std::vector<std::string> notices;
    if (!changes.empty())
    {
        ConvertChanges(changes, notices);
        if (MayNotify(*record))
            QueueNotices(*record, notices);
    }
    SendOrHoldReply(record, index);
    if (!notices.empty())
        SendNotices(notices, record.get());
    // A record that left the socket table meanwhile goes here, outside the
    // lock.
    record.reset();
    KeepTask(std::move(task));
}

void TcpServer::RefuseRequest(CAlert& request, const char* text)
{
    Protocol::RefuseRequest(request, 1, text);
}

// ---------------------------------------------------------------- connected users

std::uint64_t TcpServer::GetActiveUserIDs(int* buffer, std::uint64_t capacity) const
{
    Library::Thread::Lock lock(m_lock);
    const std::uint64_t count = m_sockets.size();
    if (buffer != nullptr && capacity >= count)
    {
        std::size_t i = 0;
        for (const auto& [socket, record] : m_sockets)
            buffer[i++] = record->userId;
    }
    return count;
}

bool TcpServer::GetActiveUserInfo(int userId, char* address, std::size_t size, unsigned* remotePort, int* moduleValue,
                                  SYSTEMTIME* connectTime)
{
    Library::Thread::Lock lock(m_lock);
    const SocketInfoPtr record = FindSockeInfoByUserID(userId);
    if (!record)
        return false;
    if (address != nullptr && size > 0)
        std::strncpy(address, record->remoteAddress.c_str(), size);
    if (remotePort != nullptr)
        *remotePort = static_cast<unsigned>(record->remotePort);
    if (moduleValue != nullptr)
    {
        if (*moduleValue == -1)
            *moduleValue = record->moduleValue;
        else
            record->moduleValue = *moduleValue;
    }
    if (connectTime != nullptr)
        *connectTime = record->connectTime;
    return true;
}

bool TcpServer::TakeConnectedUserData(ConnectedUser&& data)
{
    Library::Thread::Lock lock(m_lock);
    const auto found = m_connectedUsers.find(data.GetUserID());
    if (found == m_connectedUsers.end())
        return false;
    return found->second.TakeData(std::move(data));
}

DisconnectEvent* TcpServer::GetDisconnectHandler()
{
    return &DisconnectEvent::Get();
}

// ---------------------------------------------------------------- notifications

bool TcpServer::NotifyClient(int socket, const CAlert& alert)
{
    const SocketInfoPtr record = FindSockeInfoBySocket(socket);
    if (!record)
        return false;
    return SendEncrypted(*record, alert, 0);
}

bool TcpServer::SendClientNotify(int userId, const CAlert& alert)
{
    const SocketInfoPtr record = FindSockeInfoByUserID(userId);
    if (!record)
        return false;
    return SendEncrypted(*record, alert, 0);
}

std::vector<SocketInfoPtr> TcpServer::ConnectionRecords() const
{
    Library::Thread::Lock lock(m_lock);
    std::vector<SocketInfoPtr> records;
    records.reserve(m_order.size());
    for (std::size_t i = 1; i < m_order.size(); ++i)
    {
        const auto found = m_sockets.find(m_order[i]);
        if (found != m_sockets.end())
            records.push_back(found->second);
    }
    return records;
}

bool TcpServer::ConvertChanges(const ChangeNotificationSet& changes, std::vector<std::string>& notices)
{
    bool all = true;
    notices.reserve(notices.size() + changes.size());
    for (const ChangeNotification& change : changes)
    {
        try
        {
            const CAlert alert = change.ConvertTo();
            notices.emplace_back(alert.get_data(), alert.get_size());
        }
        catch (const std::exception& e)
        {
            devent(0, "Error: cannot convert the change of [%s]: %s", change.GetTableName().c_str(), e.what());
            all = false;
        }
    }
    return all;
}

bool TcpServer::MayNotify(const _SOCKET_INFORMATION& record)
{
    // Connections still in their handshake have no usable context. A user
    // sees changed data only once it is known that he owes no second
    // factor or has passed it: a connection is classified at its first
    // request, and a client reads its tables afresh then.
    const int gate = record.twoFactorGate.load();
    return record.handshakeDone.load() != 0 && (gate == TwoFactorNotRequired || gate == TwoFactorPassed);
}

bool TcpServer::QueueNotices(_SOCKET_INFORMATION& record, const std::vector<std::string>& notices, bool* queued)
{
    bool all = true;
    for (const std::string& notice : notices)
    {
        Waiting waiting;
        const bool one = QueueEncrypted(record, notice.data(), static_cast<std::uint32_t>(notice.size()), 0, &waiting);
        if (one && queued != nullptr)
            *queued = true;
        if (!one)
        {
            all = false;
            // A connection that takes nothing more takes none of the rest.
            if (record.closed.load() || record.closing.load() || record.disconnected.load())
                break;
            continue;
        }
        // A long run of changes is not held whole in the queue: what has
        // gathered goes while the rest is encrypted. Not while a rest waits
        // for the socket to take more: a write now would fail as the last
        // one did, and the writable event's writer takes all that waits.
        if (!waiting.parked && waiting.bytes >= kNoticesQueuedAtMost && !Send(record))
            return false;
    }
    return all;
}

bool TcpServer::SendNotices(const std::vector<std::string>& notices, const _SOCKET_INFORMATION* except)
{
    // The connections as they stand now; sent to without the instance lock,
    // so a slow connection holds up nobody else.
    bool all = true;
    for (const SocketInfoPtr& record : ConnectionRecords())
    {
        if (record.get() == except || !MayNotify(*record))
            continue;
        bool queued = false;
        if (!QueueNotices(*record, notices, &queued))
            all = false;
        // Nothing is written for a connection that took none of them.
        if (queued && !Send(*record))
            all = false;
    }
    return all;
}

bool TcpServer::NotifyClients(const ChangeNotificationSet& changes)
{
    if (changes.empty())
        return true;
    std::vector<std::string> notices;
    const bool converted = ConvertChanges(changes, notices);
    return SendNotices(notices, nullptr) && converted;
}

bool TcpServer::SendClientsNotify(const ChangeNotificationSet* changes)
{
    if (changes == nullptr)
        return false;
    return NotifyClients(*changes);
}

// ---------------------------------------------------------------- keep-alive and disconnection

void TcpServer::KeepAlive()
{
    MA::SetThreadName("KeepAlive");
    if (m_keepAlive <= 0)
        return;
    util_init(m_settings.eventsLogFile.c_str(), m_settings.errorsLogFile.c_str(), "MA_KA", nullptr);
    while (m_running.load())
    {
        {
            hestor::ExclusiveLock<hestor::Mutex> guard(m_stateLock);
            if (m_stateChanged.wait_for(m_stateLock, std::chrono::seconds(m_keepAlive),
                                        [this]() HESTOR_NO_THREAD_SAFETY_ANALYSIS { return m_stopRequested; }))
                return;
        }
        {
            Library::Thread::Lock lock(m_lock);
            if (m_order.empty())
                return;
        }
        for (const SocketInfoPtr& record : ConnectionRecords())
        {
            if (record->closing.load())
                continue;
            if (record->keepAliveCount.fetch_add(1) <= 2)
            {
                SendBuffer(Wire::KeepAlivePayload, Wire::KeepAliveSize, *record, 0);
            }
            else
            {
                devent(0, "Error: The client failed to respond to keep-alive timeout, so the connection has been "
                          "terminated.");
                record->closing.store(true);
                Wake();
            }
        }
    }
}

void TcpServer::CheckUserInactivePeriod(int userId, int seconds, int event)
{
    int reason = 0;
    char message[256] = {};
    if (event == 0)
    {
        if (m_settings.inactivityLimit == 0 || m_settings.inactivityLimit >= static_cast<unsigned>(seconds))
            return;
        reason = 32;
        std::snprintf(message, sizeof(message), "User [%u] has been disconnected due to inactivity timeout (%d secs).",
                      static_cast<unsigned>(userId), seconds);
    }
    else
    {
        const SessionEvent* session = nullptr;
        for (const SessionEvent& candidate : kSessionEvents)
            if (candidate.event == event)
                session = &candidate;
        if (session != nullptr)
        {
            if (!m_settings.disconnectOnSessionEvents)
                return;
            reason = session->reason;
            std::snprintf(message, sizeof(message), session->message, static_cast<unsigned>(userId));
        }
        else
        {
            reason = 0;
            std::snprintf(message, sizeof(message), "User[%u] was disconnected.", static_cast<unsigned>(userId));
        }
    }
    if (DisconnectUser(userId, reason))
        devent(0, "%s", message);
}

bool TcpServer::DisconnectUser(int userId, int reason)
{
    SocketInfoPtr record;
    {
        Library::Thread::Lock lock(m_lock);
        record = FindSockeInfoByUserID(userId);
        if (!record)
            return false;
        if (!NoteDisconnection(*record, userId, reason))
            return true;
    }
    return DisconnectRecord(record, reason);
}

bool TcpServer::DisconnectTwoFactorUser(const CTwoFactorService* service, int userId, int reason)
{
    SocketInfoPtr record;
    {
        Library::Thread::Lock lock(m_lock);
        record = FindSockeInfoByUserID(userId);
        // A connection that has left the table keeps its service until the
        // last request on it ends; by then the user may be connected anew,
        // and that connection is not to be closed for the old one.
        if (!record || record->twoFactor.get() != service)
            return false;
        if (!NoteDisconnection(*record, userId, reason))
            return true;
    }
    return DisconnectRecord(record, reason);
}

bool TcpServer::NoteDisconnection(_SOCKET_INFORMATION& record, int userId, int reason)
{
    // Marked before its notice is queued: from here on the connection's
    // requests are neither read nor run, and nothing else is queued on it.
    if (record.disconnected.exchange(true))
        return false;
    const auto user = m_connectedUsers.find(userId);
    if (user != m_connectedUsers.end())
        user->second.SetReasonDisconnection(reason);
    return true;
}

void TcpServer::NoteDropped(const _SOCKET_INFORMATION& record)
{
    // The user and the port are settled before the handshake is done.
    devent(10, "User[%d][%d]: the connection was disconnected; its request is not served.", record.userId,
           record.localPort);
}

bool TcpServer::DisconnectRecord(const SocketInfoPtr& record, int reason)
{
    CAlert alert;
    Protocol::WriteDisconnect(alert, reason);
    // The notice goes out before the socket is shut: when another thread is
    // writing the socket, the notice waits in the queue for it, and shutting
    // the socket here lost it. Queued as the last frame, it has the writer
    // that empties the queue shut the socket.
    if (!QueueEncrypted(*record, alert, 0, nullptr, true))
    {
        ShutAndClose(*record);
        return true;
    }
    Send(*record);
    return true;
}

void TcpServer::ShutAndClose(_SOCKET_INFORMATION& record)
{
    // The socket stays the record's until the record goes: shutting it
    // down here cannot touch another connection.
    ::shutdown(record.socket, SHUT_RDWR);
    record.closing.store(true);
    Wake();
}
