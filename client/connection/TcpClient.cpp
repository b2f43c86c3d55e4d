#include "TcpClient.h"

#include "Messages.h"
#include "Utils/StringUtils.h"
#include "Win32Linux.h"
#include "WireProtocol.h"
#include "ZAlert.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

namespace
{

// Waits on `done` counted among its waiters: who ends the wait notifies
// only while somebody is counted.
template <class Ready>
void WaitCounted(std::condition_variable& done, std::unique_lock<std::mutex>& lock, int& waiters, Ready ready)
{
    ++waiters;
    done.wait(lock, ready);
    --waiters;
}

constexpr int kConnectTimeoutMs = 5000;
constexpr int kPollTimeoutMs = 100;
// A caller that reads its own reply waits in recv for at most this long at
// a time (the socket's receive time limit) before it looks at its deadline
// and the connection again; the last stretch before its deadline is a poll.
constexpr int kDirectReadMs = 100;
// While callers read the socket, the connection thread looks this often
// whether one has come since its last look; once none has, it reads again.
// Each look that finds another call doubles the wait before the next, up to
// the longest: callers that follow each other without a pause keep the
// socket at a few wake-ups of the thread a second instead of hundreds, and
// after the last of them the thread reads again within that longest wait.
constexpr int kCallerIdleMs = 2;
constexpr int kCallerIdleLongestMs = 10;
constexpr int kStopWaitMs = 100;
// From this many callers waiting at once the connection thread reads for
// them; a caller alone reads its reply itself.
constexpr int kThreadServesCallers = 2;
// A handshake that needs more steps than this without waiting for the peer
// has stalled.
constexpr int kMaxHandshakeSteps = 32;
// Alerts up to this size are encrypted and decrypted in buffers the object
// keeps (larger ones in the dispatcher's memory, given back at once), and
// the room a ciphertext's record takes beyond its plaintext.
constexpr std::uint32_t kCipherInScratchAtMost = 64 * 1024;
constexpr std::uint32_t kCipherRoom = 256;
// Field sizes of the handshake record.
constexpr std::size_t kRecordUserSize = 128;
constexpr std::size_t kRecordTextSize = 256;

std::string Text(unsigned id)
{
    return parlink::LoadResourseString(id);
}

void PutU32(std::uint8_t* at, std::uint32_t v)
{
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
    at[2] = static_cast<std::uint8_t>(v >> 16);
    at[3] = static_cast<std::uint8_t>(v >> 24);
}

// At most size - 1 characters and a zero.
void PutText(std::uint8_t* at, std::size_t size, const std::string& text)
{
    std::size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(at, text.data(), n);
    at[n] = 0;
}

void Wipe(std::string& text)
{
    if (!text.empty())
        explicit_bzero(text.data(), text.size());
    text.clear();
}

// Non-blocking connect with a time limit; the socket is blocking again
// afterwards, whatever the outcome.
bool ConnectWithin(int fd, const sockaddr* address, socklen_t length, int timeoutMs)
{
    int flags = fcntl(fd, F_GETFL, 0);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    bool connected = false;
    int rc = connect(fd, address, length);
    if (rc == 0)
        connected = true;
    else if (errno == EINPROGRESS || errno == EWOULDBLOCK || errno == EINTR)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;)
        {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() < 0)
                break;
            pollfd p{fd, POLLOUT, 0};
            int n = poll(&p, 1, static_cast<int>(left.count()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 1 && (p.revents & POLLOUT) != 0 && (p.revents & (POLLERR | POLLHUP)) == 0)
            {
                int error = 0;
                socklen_t size = sizeof error;
                connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
            }
            break;
        }
    }
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (connected)
    {
        // Requests are whole frames written at once; no waiting for the
        // acknowledgement of the previous one.
        const int noDelay = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    }
    return connected;
}

} // namespace

TcpClient::TcpClient() : m_chunk(new char[Wire::ReceiveChunk])
{
    // Without it the poll loop still sends the rest, only a poll period
    // later.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_callerWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

TcpClient::~TcpClient()
{
    m_stop = 1;
    JoinConnectionThread();
    m_connectEvent.set();
    WipeCredentials();
    if (m_wakeFd >= 0)
        close(m_wakeFd);
    if (m_callerWakeFd >= 0)
        close(m_callerWakeFd);
}

mivo::PasswordRecord TcpClient::password()
{
    return {m_user, m_password, std::string(), m_authName};
}

void TcpClient::OnAlert(CAlert&, unsigned char)
{
}

void TcpClient::OnStatus(int)
{
}

bool TcpClient::TakeReply(CAlert&, unsigned char)
{
    return false;
}

void TcpClient::OnReaderLeft()
{
}

bool TcpClient::HoldsWakes()
{
    return false;
}

void TcpClient::WakeHeld()
{
}

void TcpClient::Configure(const std::string& settingsPath, int language, const std::string& serverAddress,
                          std::uint16_t serverPort, const std::string& authName)
{
    m_settingsPath = settingsPath;
    m_language = language;
    m_authName = authName;
    std::lock_guard<std::mutex> lock(m_infoMutex);
    m_serverAddress = serverAddress;
    m_serverPort = serverPort;
    m_firstStep = true;
}

std::string TcpClient::GetLastError() const
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_lastError;
}

void TcpClient::SetLastError(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_lastError = text;
}

TcpClient::ConnectionInfo TcpClient::GetConnectionInfo() const
{
    std::lock_guard<std::mutex> lock(m_infoMutex);
    ConnectionInfo info;
    info.family = m_family;
    info.localAddress = m_localAddress;
    info.localPort = m_localPort;
    info.serverAddress = m_serverAddress;
    info.serverPort = m_serverPort;
    return info;
}

bool TcpClient::IsConnectionThread() const
{
    return m_threadId.load() == std::this_thread::get_id();
}

void TcpClient::JoinConnectionThread()
{
    std::lock_guard<std::mutex> lock(m_threadMutex);
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id())
    {
        // The connection thread itself ends the object (its last reference
        // went away there): it touches nothing of it after this.
        m_thread.detach();
        return;
    }
    m_thread.join();
}

bool TcpClient::Connect(const std::string& userName, const std::string& password)
{
    if (IsConnectionThread())
    {
        // A callback cannot replace the connection that runs it.
        SetLastError(Text(parlink::IDS_NOT_ESTABLISHED));
        return false;
    }
    std::lock_guard<std::mutex> connectLock(m_connectMutex);
    // One connection thread per object: end the previous connection first.
    m_stop = 1;
    JoinConnectionThread();

    m_stop = 0;
    m_status = 0;
    m_user = userName;
    m_password = password;
    SetLastError(std::string());

    auto crypto = std::make_unique<mivo::Mryptovala>(m_settingsPath, static_cast<unsigned>(m_language));
    std::string error = crypto->mrypto_init(-1, mivo::Mryptovala::Client, this);
    if (!error.empty())
    {
        SetLastError(error);
        WipeCredentials();
        return false;
    }
    {
        std::lock_guard<std::recursive_mutex> sendLock(m_sendLock);
        m_crypto = std::move(crypto);
        m_encrypted = 0;
        // What was handed in for the connection before never reaches this one.
        ++m_generation;
        {
            std::lock_guard<std::mutex> handInLock(m_handedInMutex);
            m_handedIn.clear();
            m_handedInCount = 0;
        }
        std::lock_guard<std::mutex> writeLock(m_writeMutex);
        m_writeBuffer.clear();
        m_sending.clear();
    }
    m_reader.Clear();
    {
        std::lock_guard<std::mutex> lock(m_readMutex);
        m_readRole = Reader::None;
        m_deferred.clear();
    }
    m_deferredPending = 0;
    m_closed = 0;
    m_connectEvent.reset();
    m_threadEnded.reset();

    std::shared_ptr<TcpClient> self = shared_from_this();
    std::lock_guard<std::mutex> lock(m_threadMutex);
    m_thread = std::thread(
        [self]() mutable
        {
            self->m_threadId = std::this_thread::get_id();
            self->control();
            self->m_threadId = std::thread::id();
            self->m_threadEnded.set();
            // The last reference may be this one: the object ends here then.
            self.reset();
        });
    return true;
}

bool TcpClient::ConnectAndWait(const std::string& userName, const std::string& password)
{
    if (!Connect(userName, password))
        return false;
    m_connectEvent.wait(Library::Thread::INFINITE_WAIT);
    return GetLastError().empty() && IsEstablished();
}

void TcpClient::RequestStop()
{
    m_stop = 1;
    if (!IsConnectionThread())
        m_threadEnded.wait(kStopWaitMs);
}

void TcpClient::Shutdown()
{
    m_stop = 1;
    JoinConnectionThread();
    m_connectEvent.set();
}

// ---------------------------------------------------------------- thread

void TcpClient::control()
{
    MA::SetThreadName("TcpClient::control");
    parlink::SetThreadLocale(static_cast<unsigned>(m_language));

    int fd = -1;
    if (!Resolve(fd))
    {
        WipeCredentials();
        m_closed = 1;
        m_connectEvent.set();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_writeMutex);
        m_socket = fd;
    }
    // A caller waiting in recv for its reply (ReadAsCaller) wakes at least
    // this often; the reads with MSG_DONTWAIT never wait. Without the limit
    // callers poll before each read.
    const timeval directRead{0, kDirectReadMs * 1000};
    m_directRead = setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &directRead, sizeof directRead) == 0;

    // The local end, as the client program shows it.
    sockaddr_storage local{};
    socklen_t localLength = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) == 0)
    {
        char text[INET6_ADDRSTRLEN] = {};
        std::lock_guard<std::mutex> lock(m_infoMutex);
        m_family = local.ss_family;
        if (local.ss_family == AF_INET)
        {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&local);
            inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
            m_localAddress = text;
            m_localPort = ntohs(v4->sin_port);
        }
        else if (local.ss_family == AF_INET6)
        {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&local);
            inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
            m_localPort = ntohs(v6->sin6_port);
            // The whole text of the address with its port, as the system
            // writes an IPv6 socket address.
            m_localAddress = "[" + std::string(text) + "]:" + std::to_string(m_localPort);
        }
    }

    m_encrypted = 0;
    unsigned callsSeen = 0;
    int callerLookMs = kCallerIdleMs;
    bool serving = false;
    for (;;)
    {
        DrainDeferred();
        const bool writePending = WriteBufferHasBytes();
        // The socket is this thread's to read unless a caller reads it: one
        // is counted, or one came since the last look. Several callers
        // waiting at once are served by this thread, which then reads
        // until the last of them has left: handing the reads from caller
        // to caller would leave the socket unread while each next one
        // wakes. A writer waiting for room needs the replies read whoever
        // reads, so then it reads too when the role is free.
        bool lead = false;
        bool callsCame = false;
        {
            std::lock_guard<std::mutex> lock(m_readMutex);
            callsCame = m_callerCalls != callsSeen;
            serving = m_callers >= kThreadServesCallers || (serving && m_callers > 0);
            if (m_readRole == Reader::None && ((m_callers == 0 && !callsCame) || serving || writePending))
            {
                m_readRole = Reader::Thread;
                lead = true;
            }
            serving = serving && lead;
            callsSeen = m_callerCalls;
            // Callers that wait long and send nothing new: the last of them
            // to leave wakes this thread instead of its looking often.
            m_threadDozing = !lead && !callsCame;
        }
        // What a caller deferred before it gave the role up goes first.
        if (lead)
            DrainDeferred();
        pollfd polled[2] = {{fd, 0, 0}, {m_wakeFd, POLLIN, 0}};
        pollfd& p = polled[0];
        if (lead)
            p.events |= POLLIN;
        if (writePending)
            p.events |= POLLOUT;
        if (p.events == 0)
            p.fd = -1; // a caller reads and sees the socket's end
        int n = poll(polled, 2, lead || !callsCame ? kPollTimeoutMs : callerLookMs);
        callerLookMs = !lead && callsCame ? std::min(callerLookMs * 2, kCallerIdleLongestMs) : kCallerIdleMs;
        if ((polled[1].revents & POLLIN) != 0)
        {
            // A writer handed bytes over (the next poll asks for room), or a
            // caller deferred alerts or saw the socket end.
            eventfd_t ignored = 0;
            eventfd_read(m_wakeFd, &ignored);
        }
        bool failed = false;
        bool done = m_stop.load() != 0 || (n < 0 && errno != EINTR);
        if (!done && n > 0)
        {
            if ((p.revents & POLLIN) != 0 && (p.revents & POLLERR) == 0)
            {
                failed = !DoRead(fd, false);
                // The waiters of the replies this read brought are woken
                // together once they are all stored.
                WakeHeld();
            }
            if (!failed && (p.revents & POLLOUT) != 0 && (p.revents & POLLERR) == 0 && WriteBufferHasBytes())
                Flush();
            done = failed || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
        }
        if (lead)
            LeaveReadRole(!serving);
        if (done)
            break;
    }
    CloseConnection();
}

bool TcpClient::Resolve(int& socketFd)
{
    std::string address;
    std::uint16_t port = 0;
    {
        std::lock_guard<std::mutex> lock(m_infoMutex);
        address = m_serverAddress;
        port = m_serverPort;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
    {
        SetLastError(Format(Text(parlink::IDS_CANT_FIND_ADDRESS).c_str(), address.c_str()));
        return false;
    }
    bool socketFailed = false;
    int fd = -1;
    for (addrinfo* a = found; a != nullptr && m_stop.load() == 0; a = a->ai_next)
    {
        if (a->ai_family != AF_INET && a->ai_family != AF_INET6)
            continue;
        int s = socket(a->ai_family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
        if (s < 0)
        {
            socketFailed = true;
            continue;
        }
        socketFailed = false;
        if (ConnectWithin(s, a->ai_addr, a->ai_addrlen, kConnectTimeoutMs))
        {
            fd = s;
            break;
        }
        close(s);
    }
    freeaddrinfo(found);
    if (fd < 0)
    {
        SetLastError(Text(socketFailed ? parlink::IDS_CANT_CREATE_SOCKET : parlink::IDS_CONNECT_FAILED));
        return false;
    }
    socketFd = fd;
    return true;
}

bool TcpClient::DoRead(int fd, bool caller, bool wait)
{
    ssize_t n = recv(fd, m_chunk.get(), Wire::ReceiveChunk, wait ? 0 : MSG_DONTWAIT);
    if (n <= 0)
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    try
    {
        m_reader.Append(m_chunk.get(), static_cast<unsigned long>(n));
    }
    catch (const std::exception&)
    {
        SetLastError(Text(parlink::IDS_UNDEFINED_PARSE_ERROR));
        return false;
    }

    for (;;)
    {
        Protocol::Frame frame;
        // A peer never makes us hold what it merely claims.
        const Protocol::FrameReader::Status status = m_reader.Next(Wire::MaxFrame(m_encrypted.load() != 0), frame);
        if (status == Protocol::FrameReader::NeedMore)
            break;
        if (status == Protocol::FrameReader::TooLarge)
        {
            SetLastError(Text(parlink::IDS_PARSE_ERROR));
            return false;
        }
        m_frameFlags = frame.flags;
        // An empty frame carries nothing; the frames behind it are read on.
        if (frame.length != 0 &&
            !ProcessFrame(reinterpret_cast<const std::uint8_t*>(frame.payload), frame.length, caller))
            return false;
    }
    m_reader.Compact();
    return true;
}

bool TcpClient::ProcessFrame(const std::uint8_t* payload, std::uint32_t length, bool caller)
{
    if (m_encrypted.load() == 0 && (m_frameFlags & Wire::FlagProviderRefused) != 0 &&
        length >= Wire::ProviderRefusedSize)
    {
        std::int32_t refused = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(payload[0]) | static_cast<std::uint32_t>(payload[1]) << 8 |
            static_cast<std::uint32_t>(payload[2]) << 16 | static_cast<std::uint32_t>(payload[3]) << 24);
        if (m_crypto && refused == m_crypto->GetProviderId())
        {
            SetLastError(Text(parlink::IDS_PROVIDER_NOT_AVAILABLE));
            return false;
        }
    }
    if (length == Wire::HandshakeResultSize)
    {
        if (!caller)
            return HandleResultByte(payload[0]);
        Deferred result;
        result.resultByte = true;
        result.value = payload[0];
        Defer(std::move(result));
        return true;
    }
    if (length == Wire::KeepAliveSize)
    {
        if (!caller)
        {
            SendPlain(payload, Wire::KeepAliveSize, 0);
            return true;
        }
        // A caller holding the read role never waits for room: the
        // connection thread sends what the socket cannot take yet.
        {
            std::lock_guard<std::recursive_mutex> lock(m_sendLock);
            QueueFrame(0, payload, Wire::KeepAliveSize);
        }
        SendHandedIn(false);
        Flush(false);
        return true;
    }
    // A caller reads only established connections; a handshake frame then
    // is the peer's fault.
    if (m_encrypted.load() == 0)
        return caller ? false : HandShakeStep(payload, length);
    try
    {
        DecryptAndDispatch(payload, length, caller);
        return true;
    }
    catch (const CAlertException& e)
    {
        std::string text;
        switch (e.GetErrorCode())
        {
        case 0:
            text = Text(parlink::IDS_UNDEFINED_PARSE_ERROR);
            break;
        case 1:
            text = Text(parlink::IDS_PARSE_ERROR);
            break;
        case 2:
            text = Text(parlink::IDS_ENCRYPTION_ERROR);
            break;
        default:
            break;
        }
        if (!text.empty())
            text += ": ";
        SetLastError(text + e.what());
    }
    catch (const std::exception& e)
    {
        // A compressed alert that does not inflate, or no memory for it:
        // the message cannot be read, and the stream cannot be trusted.
        SetLastError(Text(parlink::IDS_PARSE_ERROR) + ": " + e.what());
    }
    // A caller does not wait for the connection thread it asks to end.
    if (caller)
        m_stop = 1;
    else
        RequestStop();
    return false;
}

bool TcpClient::HandleResultByte(std::uint8_t value)
{
    // Only the result 0 after a completed handshake establishes the
    // connection; any other byte is a refusal, whose value (bit 0 cleared,
    // so it never reads as established) is the reason the status callback
    // gets.
    if (value == Wire::HandshakeSucceeded && m_encrypted.load() != 0)
    {
        m_status = STATUS_ESTABLISHED;
        WipeCredentials();
        OnStatus(STATUS_ESTABLISHED);
        m_connectEvent.set();
        return true;
    }
    int status = value & ~STATUS_ESTABLISHED;
    SetLastError(Text(parlink::IDS_NOT_ESTABLISHED));
    m_status = status;
    OnStatus(status);
    m_connectEvent.set();
    return false;
}

bool TcpClient::HandShakeStep(const std::uint8_t* data, std::uint32_t length)
{
    mivo::PasswordRecord pw = password();
    std::vector<std::uint8_t> record(CPD_HS_RECORD_SIZE, 0);
    PutU32(record.data() + 4, 1);
    PutU32(record.data() + 8, static_cast<std::uint32_t>(m_crypto->GetHandshakeScheme()));
    PutU32(record.data() + 12, pw.third.empty() ? 1 : 2);
    PutText(record.data() + 284, kRecordUserSize, pw.first);
    PutText(record.data() + 412, kRecordTextSize, pw.second);
    PutText(record.data() + 668, kRecordTextSize, pw.third);
    Wipe(pw.first);
    Wipe(pw.second);
    Wipe(pw.third);
    Wipe(pw.fourth);

    // The first step after initialisation of a provider other than 1 has
    // nothing to answer yet: it announces the provider.
    if (m_firstStep.load() && m_crypto->GetProviderId() != Wire::ProviderMrypto32)
        length = 0;
    bool result = false;
    for (int step = 0; step < kMaxHandshakeSteps; ++step)
    {
        std::string output, error;
        unsigned bits = m_crypto->handShakeDone(length != 0 ? data : nullptr, length, record.data(),
                                                static_cast<std::uint32_t>(record.size()), output, error);
        m_encrypted = (bits & mivo::Mryptovala::HS_DONE) != 0 ? 1 : 0;
        if ((bits & mivo::Mryptovala::HS_ERROR) != 0)
        {
            SetLastError(error);
            break;
        }
        bool send = (bits & mivo::Mryptovala::HS_OUTPUT) != 0;
        if (m_firstStep.load() && (bits & mivo::Mryptovala::HS_CONTINUE) != 0)
        {
            output.clear();
            send = true;
        }
        if (send)
        {
            std::string token(reinterpret_cast<const char*>(Wire::ProviderTag(m_crypto->GetProviderId())),
                              Wire::szProvNameLen);
            token += output;
            SendPlain(token.data(), static_cast<std::uint32_t>(token.size()), 0);
        }
        m_firstStep = false;
        if ((bits & (mivo::Mryptovala::HS_DONE | mivo::Mryptovala::HS_CONTINUE)) != 0)
        {
            result = true;
            break;
        }
        data = nullptr;
        length = 0;
    }
    explicit_bzero(record.data(), record.size());
    return result;
}

void TcpClient::DecryptAndDispatch(const std::uint8_t* data, std::uint32_t length, bool caller)
{
    // Only this thread replaces the context (Connect joins it first) or
    // ends encryption (CloseConnection), and the wrapper locks its own
    // context: senders go on encrypting meanwhile.
    if (m_encrypted.load() == 0)
        return;
    CAlert alert = Decrypt(data, length);
    unsigned char flags = m_frameFlags;
    if ((flags & Wire::FlagCompressed) != 0)
        ZAlert::Inflate(alert, flags);
    if (!caller)
    {
        OnAlert(alert, flags);
        return;
    }
    // A reply behind an alert the connection thread has not handed on yet
    // waits its turn there.
    if (m_deferredPending.load() == 0 && TakeReply(alert, flags))
        return;
    Deferred item;
    item.flags = flags;
    item.alert = std::move(alert);
    Defer(std::move(item));
}

CAlert TcpClient::Decrypt(const std::uint8_t* data, std::uint32_t length)
{
    std::lock_guard<parlink::BriefLock> cryptoLock(m_cryptoLock);
    std::string error;
    if (length <= kCipherInScratchAtMost)
    {
        // Opened in memory the reader keeps, then copied into the alert.
        m_openScratch.resize(length);
        std::uint32_t written = 0;
        const mivo::Mryptovala::Into done =
            m_crypto->decryptInto(data, length, m_openScratch.data(), length, written, &error);
        if (done == mivo::Mryptovala::Into::Failed)
            throw CAlertException(error, 2);
        if (done == mivo::Mryptovala::Into::Done)
            return CAlert(m_openScratch.data(), written);
    }
    mivo::Mryptovala::Buffer plain;
    if (!m_crypto->decrypt(data, length, plain, &error))
        throw CAlertException(error, 2);
    try
    {
        CAlert alert(plain.data, plain.length);
        m_crypto->free(plain);
        return alert;
    }
    catch (...)
    {
        m_crypto->free(plain);
        throw;
    }
}

void TcpClient::Defer(Deferred&& item)
{
    ++m_deferredPending;
    {
        std::lock_guard<std::mutex> lock(m_readMutex);
        m_deferred.push_back(std::move(item));
    }
    WakeConnectionThread();
}

void TcpClient::DrainDeferred()
{
    bool repliesHandedOn = false;
    // The count is raised before an alert is deferred and lowered once it
    // has been handed on: with none counted there is nothing to look for.
    // An item is made only for an alert taken (an empty alert has a block
    // of its own), as this runs on every turn of the connection thread.
    while (m_deferredPending.load() != 0)
    {
        std::optional<Deferred> taken;
        {
            std::lock_guard<std::mutex> lock(m_readMutex);
            if (m_deferred.empty())
                break;
            taken.emplace(std::move(m_deferred.front()));
            m_deferred.pop_front();
        }
        Deferred& item = *taken;
        if (item.resultByte)
        {
            if (!HandleResultByte(item.value))
                m_stop = 1;
        }
        else
        {
            repliesHandedOn = repliesHandedOn || item.flags != 0;
            try
            {
                OnAlert(item.alert, item.flags);
            }
            catch (const std::exception& e)
            {
                SetLastError(Text(parlink::IDS_PARSE_ERROR) + ": " + e.what());
                m_stop = 1;
            }
        }
        --m_deferredPending;
    }
    // The waiters of the replies handed on here; one of them may be the
    // caller holding the read role, watching the socket rather than its
    // wake-up word.
    WakeHeld();
    if (repliesHandedOn && m_callerWakeFd >= 0)
        eventfd_write(m_callerWakeFd, 1);
}

void TcpClient::LeaveReadRole(bool handOn, bool caller)
{
    bool closing = false;
    bool alone = false;
    {
        std::lock_guard<std::mutex> lock(m_readMutex);
        if (m_readRole != Reader::Closed)
            m_readRole = Reader::None;
        closing = m_readFreeWaiters != 0;
        // A caller counted alone has nobody to hand the role to: one counted
        // after this takes the role itself, since it finds it free.
        alone = caller && m_callers <= 1;
    }
    if (closing)
        m_readFree.notify_all();
    // The waiters of the replies read go first; a caller that takes the
    // role meanwhile (one of them with its next request, as often as not)
    // makes waking another to read needless.
    WakeHeld();
    if (!handOn || alone)
        return;
    bool free = false;
    bool serve = false;
    {
        std::lock_guard<std::mutex> lock(m_readMutex);
        free = m_readRole == Reader::None;
        serve = m_callers >= kThreadServesCallers;
    }
    if (free && serve && !IsConnectionThread())
        WakeConnectionThread();
    else if (free)
        OnReaderLeft();
}

void TcpClient::CallerEnters()
{
    std::lock_guard<std::mutex> lock(m_readMutex);
    ++m_callers;
    ++m_callerCalls;
}

void TcpClient::CallerLeaves()
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_readMutex);
        wake = --m_callers == 0 && m_threadDozing;
        m_threadDozing = false;
    }
    if (wake)
        WakeConnectionThread();
}

bool TcpClient::ReadAsCaller(int timeoutMs, const std::function<bool()>& done,
                             std::chrono::steady_clock::time_point start)
{
    if (IsConnectionThread())
        return false;
    const auto take = [this]
    {
        bool serve = false;
        {
            std::lock_guard<std::mutex> lock(m_readMutex);
            if (m_readRole != Reader::None)
                return false;
            serve = m_callers >= kThreadServesCallers;
            if (!serve)
            {
                m_readRole = Reader::Caller;
                return true;
            }
        }
        // Others wait too: the connection thread reads for all of them.
        WakeConnectionThread();
        return false;
    };
    // The socket stays open while the role is held: the close waits for it.
    const auto socketOf = [this]
    {
        std::lock_guard<std::mutex> lock(m_writeMutex);
        return m_socket;
    };
    if (!take())
        return false;
    int fd = socketOf();
    // The first turn starts with the whole time: the clock is not read
    // again for a reply that comes with the first read.
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    bool firstTurn = true;
    bool failed = false;
    while (fd >= 0 && m_stop.load() == 0 && !done())
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - (firstTurn ? start : std::chrono::steady_clock::now()))
                              .count();
        firstTurn = false;
        if (left <= 0)
            break;
        if (m_directRead.load() && left >= kDirectReadMs && m_deferredPending.load() == 0 && !done())
        {
            // Nothing is deferred to the connection thread, and only the
            // holder of the role defers: nobody but this caller can bring
            // its reply, so it waits in recv itself (one system call where
            // a poll and a recv were two). The end of the socket ends the
            // wait as it ends a poll.
            if (!DoRead(fd, true, true))
            {
                failed = true;
                break;
            }
        }
        else
        {
            // The reply this caller waits for may also come from the
            // connection thread, which stores the replies deferred behind
            // an alert: its wake ends the poll, and what it brought is
            // looked at.
            pollfd polled[2] = {{fd, POLLIN, 0}, {m_callerWakeFd, POLLIN, 0}};
            pollfd& p = polled[0];
            const int n = poll(polled, m_callerWakeFd >= 0 ? 2 : 1, static_cast<int>(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0 && (polled[1].revents & POLLIN) != 0)
            {
                eventfd_t ignored = 0;
                eventfd_read(m_callerWakeFd, &ignored);
                if (p.revents == 0)
                    continue;
            }
            if (n < 0 || (n > 0 && (p.revents & (POLLERR | POLLNVAL)) != 0))
            {
                failed = true;
                break;
            }
            if (n > 0 && p.revents != 0 && !DoRead(fd, true))
            {
                failed = true;
                break;
            }
        }
        if (done() || !HoldsWakes())
            continue;
        // The waiters of the replies read for others are woken with the
        // role let go: a reader the scheduler sets aside for a woken thread
        // holds up no reads. It is taken back unless another has it (who
        // then hands it on in turn).
        bool closing = false;
        {
            std::lock_guard<std::mutex> lock(m_readMutex);
            if (m_readRole == Reader::Caller)
                m_readRole = Reader::None;
            closing = m_readFreeWaiters != 0;
        }
        if (closing)
            m_readFree.notify_all();
        WakeHeld();
        if (!take())
            return true;
        fd = socketOf();
    }
    if (failed)
    {
        // The connection thread closes, as when its own read ends.
        m_stop = 1;
        WakeConnectionThread();
    }
    LeaveReadRole(true, true);
    return true;
}

void TcpClient::CloseConnection()
{
    if (m_closed.exchange(1) != 0)
        return;
    m_stop = 1;
    {
        // A caller reading the socket sees its end and gives the role up;
        // nobody takes it again, and what callers deferred is handed on.
        {
            std::lock_guard<std::mutex> lock(m_writeMutex);
            if (m_socket >= 0)
                shutdown(m_socket, SHUT_RDWR);
        }
        std::unique_lock<std::mutex> lock(m_readMutex);
        WaitCounted(m_readFree, lock, m_readFreeWaiters,
                    [this] { return m_readRole == Reader::None || m_readRole == Reader::Closed; });
        m_readRole = Reader::Closed;
    }
    DrainDeferred();
    {
        std::lock_guard<std::recursive_mutex> sendLock(m_sendLock);
        m_encrypted = 0;
        {
            std::lock_guard<std::mutex> handInLock(m_handedInMutex);
            m_handedIn.clear();
            m_handedInCount = 0;
        }
        std::unique_lock<std::mutex> lock(m_writeMutex);
        if (m_socket >= 0)
        {
            // A writer may be inside send() on this socket without the
            // lock: the shutdown ends its call, and the number is given
            // back only once it has stopped, so it never writes to a file
            // opened later under the same number.
            shutdown(m_socket, SHUT_RDWR);
            WaitCounted(m_writeDone, lock, m_writeDoneWaiters, [this] { return !m_writing; });
            close(m_socket);
            m_socket = -1;
        }
        m_writeBuffer.clear();
        m_sending.clear();
        if (m_writeDoneWaiters != 0)
            m_writeDone.notify_all();
    }
    m_reader.Clear();
    WipeCredentials();
    if (GetLastError().empty())
        SetLastError(Text(parlink::IDS_NOT_ESTABLISHED));
    m_status = 0;
    OnStatus(0);
    m_connectEvent.set();
}

// ---------------------------------------------------------------- writing

void TcpClient::QueueFrame(std::uint8_t flags, const void* payload, std::uint32_t length)
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    Protocol::AppendFrame(m_writeBuffer, flags, payload, length);
}

void TcpClient::SendPlain(const void* data, std::uint32_t length, std::uint8_t flags)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_sendLock);
        QueueFrame(flags, data, length);
    }
    SendHandedIn();
    Flush();
}

bool TcpClient::SendBuffer(const void* data, std::uint32_t length, std::uint8_t flags)
{
    if (data == nullptr || length == 0)
        return false;
    // A large alert is compressed before its sender queues for the send
    // lock: the others' frames go on being encrypted and sent meanwhile,
    // and nobody counts on this sender to send theirs. A connection made
    // meanwhile never gets it.
    const unsigned generation = m_generation.load();
    CAlert compressed;
    if (length > Wire::CompressAbove)
    {
        if (m_encrypted.load() == 0 || m_closed.load() != 0)
            return false;
        compressed = CAlert(data, length);
        ZAlert::Deflate(compressed, flags);
        data = compressed.get_data();
        length = compressed.get_size();
    }
    m_lockWaiters.fetch_add(1, std::memory_order_acq_rel);
    const bool queued = QueueAlert(data, length, flags, generation);
    SendHandedIn();
    // A sender still waiting for the send lock queues behind this frame and
    // then looks itself: the last of a group of senders sends what all of
    // them queued, in one call, instead of each making its own. Whoever
    // is counted here has not taken the lock yet, so its look comes after
    // this frame was queued.
    if (m_lockWaiters.load(std::memory_order_acquire) == 0)
        Flush();
    return queued;
}

bool TcpClient::SendRequest(const void* data, std::uint32_t length, std::uint8_t flags)
{
    if (data == nullptr || length == 0)
        return false;
    if (length > Wire::CompressAbove)
        return SendBuffer(data, length, flags);
    if (m_sendLock.try_lock())
    {
        // Those handed in before go first.
        QueueHandedIn();
        const bool queued = EncryptAndQueue(data, length, flags);
        m_sendLock.unlock();
        SendHandedIn();
        Flush();
        return queued;
    }
    if (m_encrypted.load() == 0 || m_closed.load() != 0)
        return false;
    HandedIn item;
    item.bytes.reset(new char[length]);
    std::memcpy(item.bytes.get(), data, length);
    item.length = length;
    item.flags = flags;
    item.generation = m_generation.load();
    {
        std::lock_guard<std::mutex> lock(m_handedInMutex);
        m_handedIn.push_back(std::move(item));
        m_handedInCount.fetch_add(1);
    }
    // The holder of the send lock takes it after letting the lock go, or
    // the lock is free again by now and this thread takes it.
    SendHandedIn();
    return true;
}

void TcpClient::SendHandedIn(bool mayWait)
{
    bool queued = false;
    for (;;)
    {
        // Read by a read-modify-write, as the sender's count is raised: the
        // two are ordered, so of a sender that hands in while the lock is
        // held and the holder looking here after letting it go, either the
        // holder sees the count or the sender sees the lock free.
        if (m_handedInCount.fetch_add(0) == 0 || !m_sendLock.try_lock())
            break;
        queued = QueueHandedIn() || queued;
        m_sendLock.unlock();
    }
    if (queued)
        Flush(mayWait);
}

bool TcpClient::QueueHandedIn()
{
    if (m_handedInCount.load() == 0)
        return false;
    std::vector<HandedIn> items;
    {
        std::lock_guard<std::mutex> lock(m_handedInMutex);
        items.swap(m_handedIn);
        m_handedInCount = 0;
    }
    bool queued = false;
    const unsigned generation = m_generation.load();
    for (const HandedIn& item : items)
        if (item.generation == generation)
            queued = EncryptAndQueue(item.bytes.get(), item.length, item.flags) || queued;
    return queued;
}

bool TcpClient::EncryptAndQueue(const void* data, std::uint32_t length, std::uint8_t flags)
{
    // Nothing leaves unencrypted: before the handshake completed (or
    // after the connection closed) an alert is not sent at all.
    if (m_encrypted.load() == 0 || m_closed.load() != 0 || !m_crypto)
        return false;
    std::lock_guard<parlink::BriefLock> cryptoLock(m_cryptoLock);
    if (length <= kCipherInScratchAtMost)
    {
        // Encrypted in memory of this object kept for the purpose, then
        // queued: no block of the dispatcher is made, wiped and freed.
        m_sealScratch.resize(length + kCipherRoom);
        std::uint32_t written = 0;
        const mivo::Mryptovala::Into done = m_crypto->encryptInto(
            data, length, m_sealScratch.data(), static_cast<std::uint32_t>(m_sealScratch.size()), written, nullptr);
        if (done == mivo::Mryptovala::Into::Failed)
            return false;
        if (done == mivo::Mryptovala::Into::Done)
        {
            try
            {
                QueueFrame(flags, m_sealScratch.data(), written);
            }
            catch (const std::exception&)
            {
                return false;
            }
            return true;
        }
    }
    mivo::Mryptovala::Buffer cipher;
    if (!m_crypto->encrypt(data, length, cipher, nullptr))
        return false;
    bool queued = true;
    try
    {
        QueueFrame(flags, cipher.data, cipher.length);
    }
    catch (const std::exception&)
    {
        queued = false;
    }
    m_crypto->free(cipher);
    return queued;
}

bool TcpClient::QueueAlert(const void* data, std::uint32_t length, std::uint8_t flags, unsigned generation)
{
    std::lock_guard<std::recursive_mutex> lock(m_sendLock);
    m_lockWaiters.fetch_sub(1, std::memory_order_acq_rel);
    QueueHandedIn();
    // Nothing leaves unencrypted: before the handshake completed (or
    // after the connection closed) an alert is not sent at all.
    if (m_encrypted.load() == 0 || m_closed.load() != 0 || !m_crypto || m_generation.load() != generation)
        return false;
    return EncryptAndQueue(data, length, flags);
}

bool TcpClient::WriteBufferHasBytes()
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    // While a writer works, the rest is its business: it takes what is
    // queued meanwhile and hands over what the socket cannot take. The
    // connection thread asking for room then would only find the socket
    // writable at once, again and again, until that writer is done.
    return !m_writing && (m_writeBuffer.size() > 0 || m_sending.size() > 0);
}

void TcpClient::WakeConnectionThread()
{
    if (m_wakeFd >= 0)
        eventfd_write(m_wakeFd, 1);
}

bool TcpClient::SendPending(int fd)
{
    while (m_sending.size() > 0)
    {
        ssize_t n = send(fd, m_sending.data(), m_sending.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
        {
            m_sending.skip(static_cast<unsigned long>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // The socket is full (EAGAIN) or broken (any other error: the bytes
        // stay and the poll loop sees the broken socket and closes).
        return false;
    }
    return true;
}

bool TcpClient::Flush(bool mayWait)
{
    const bool onConnectionThread = IsConnectionThread();
    std::unique_lock<std::mutex> lock(m_writeMutex);
    if (m_writing || m_socket < 0)
        return true;
    m_writing = true;
    const int fd = m_socket;
    bool stalled = false;
    for (;;)
    {
        if (m_sending.size() == 0)
        {
            if (m_writeBuffer.size() == 0)
                break;
            // Everything queued so far leaves in one call: the frames of
            // several senders go out together.
            m_sending.shrink();
            std::swap(m_sending, m_writeBuffer);
        }
        lock.unlock();
        stalled = !SendPending(fd);
        lock.lock();
        if (stalled)
            break;
    }
    m_writing = false;
    if (m_sending.size() == 0 && m_writeBuffer.size() == 0)
        m_sending.shrink();
    if (m_writeDoneWaiters != 0)
        m_writeDone.notify_all();
    if (!stalled)
        return true;
    // The socket is full. The connection thread never waits for room (its
    // poll loop sends the rest when the socket is writable, and meanwhile
    // it goes on reading); another thread hands the rest over and waits
    // without holding any lock but this one's wait, so a sender of a large
    // alert does not queue without bound.
    if (onConnectionThread)
        return true;
    WakeConnectionThread();
    if (!mayWait)
        return true;
    WaitCounted(m_writeDone, lock, m_writeDoneWaiters,
                [this]
                {
                    // The writer's bytes are read only once nobody writes.
                    return (!m_writing && m_sending.size() == 0 && m_writeBuffer.size() == 0) || m_socket < 0 ||
                           m_stop.load() != 0 || m_closed.load() != 0;
                });
    return true;
}

void TcpClient::WipeCredentials()
{
    Wipe(m_password);
}
