// The listener's frame reader and writer and the proxy line.
#include "TcpServer.h"

#include "FrameCodec.h"
#include "WireProtocol.h"
#include "ZAlert.h"

#include <ravek/events.h>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <sstream>
#include <vector>

namespace
{

constexpr char kProxyWord[] = "PROXY";
// The longest proxy line of version 1 the protocol allows, CR LF included.
constexpr std::size_t kMaxProxyLine = 107;
// Once this much of the input buffer has been read, the unread rest is moved
// to a fresh buffer, so a peer that never lets it run empty cannot make it
// grow without end.
constexpr unsigned long kCompactAfter = 1u << 20;

bool IsDottedIPv4(const std::string& text)
{
    in_addr address{};
    return ::inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool IsPortText(const std::string& text)
{
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::stoi(text) <= 65535;
}

} // namespace

bool TcpServer::SendBuffer(const void* data, std::uint32_t length, _SOCKET_INFORMATION& record, std::uint8_t flags)
{
    Library::Thread::Lock lock(m_lock);
    if (record.socket < 0)
        return false;
    try
    {
        Protocol::AppendFrame(record.output, flags, data, length);
    }
    catch (const std::exception& e)
    {
        devent(0, "Error: cannot queue %u bytes for socket %d: %s", length, record.socket, e.what());
        record.closing.store(true);
        Wake();
        return false;
    }
    return Send(record);
}

bool TcpServer::SendBuffer(const void* data, std::uint32_t length, int socket, std::uint8_t flags)
{
    Library::Thread::Lock lock(m_lock);
    const SocketInfoPtr record = FindSockeInfoBySocket(socket);
    if (!record)
        return false;
    return SendBuffer(data, length, *record, flags);
}

bool TcpServer::Send(_SOCKET_INFORMATION& record)
{
    Library::Thread::Lock lock(m_lock);
    if (record.socket < 0)
        return false;
    const unsigned long chunk = static_cast<unsigned long>(std::max(m_settings.sendChunk, 1));
    while (record.output.size() > 0)
    {
        const ssize_t sent =
            ::send(record.socket, record.output.data(), std::min(record.output.size(), chunk), MSG_NOSIGNAL);
        if (sent > 0)
        {
            record.output.skip(static_cast<unsigned long>(sent));
            continue;
        }
        const int error = sent < 0 ? errno : EPIPE;
        if (error == EINTR)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK)
        {
            // The rest waits for the socket to become writable.
            SetPollOut(record.socket, true);
            Wake();
            return false;
        }
        devent(0, "Send() has failed with error %d: %s", error, std::strerror(error));
        record.closing.store(true);
        Wake();
        return false;
    }
    record.output.clear();
    return true;
}

bool TcpServer::SendEncrypted(_SOCKET_INFORMATION& record, const CAlert& alert, std::uint8_t flags)
{
    Library::Thread::Lock lock(m_lock);
    if (record.socket < 0 || record.handshakeDone == 0 || !record.crypto)
        return false;
    mivo::Mryptovala::Buffer encrypted;
    std::string error;
    if (!record.crypto->encrypt(alert.get_data(), alert.get_size(), encrypted, &error))
    {
        devent(0, "Error: encrypt error: %s", error.c_str());
        return false;
    }
    const bool sent = SendBuffer(encrypted.data, encrypted.length, record, flags);
    record.crypto->free(encrypted);
    return sent;
}

bool TcpServer::DoRead(int socket)
{
    Library::Thread::Lock lock(m_lock);
    const SocketInfoPtr record = FindSockeInfoBySocket(socket);
    if (!record)
        return false;
    _SOCKET_INFORMATION& r = *record;
    r.input.Compact(kCompactAfter);

    const ssize_t got = ::recv(socket, m_scratch.data(), m_scratch.size(), 0);
    if (got == 0)
    {
        devent(10, "Remote socket (%d) closed: %d", socket, errno);
        return false;
    }
    if (got < 0)
    {
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR)
            return true;
        devent(0, "WSARecv() failed with error %d", error);
        return false;
    }
    r.keepAliveCount.store(0);
    try
    {
        r.input.Append(m_scratch.data(), static_cast<unsigned long>(got));
    }
    catch (const std::exception& e)
    {
        devent(0, "Error: cannot buffer received data of socket %d: %s", socket, e.what());
        return false;
    }

    bool proxyLinePending = false;
    if (!ReadHAProxyString(r, proxyLinePending))
        return false;
    if (proxyLinePending)
        return true; // nothing to parse before the rest of the line

    for (;;)
    {
        const std::uint32_t limit = Wire::MaxFrame(r.handshakeDone != 0);
        Protocol::Frame frame;
        const Protocol::FrameReader::Status status = r.input.Next(limit, frame);
        if (status == Protocol::FrameReader::NeedMore)
            break;
        if (status == Protocol::FrameReader::TooLarge)
        {
            devent(0, "Error: frame of %u bytes from (%s:%d) exceeds the limit of %u bytes; closing the connection",
                   frame.length, r.remoteAddress.c_str(), r.remotePort, limit);
            return false;
        }
        r.flags = frame.flags;
        const std::uint32_t length = frame.length;
        if (length == 0)
            continue; // carries nothing; the frames behind it are read on
        if (length == Wire::KeepAliveSize)
            continue;
        if (r.handshakeDone != 0)
        {
            HandleRequest(record, frame.payload, length);
            continue;
        }
        if (!HandleToken(record, std::string(frame.payload, length)))
            return false;
    }
    return true;
}

void TcpServer::HandleRequest(const SocketInfoPtr& record, const char* payload, std::uint32_t length)
{
    _SOCKET_INFORMATION& r = *record;
    mivo::Mryptovala::Buffer plain;
    std::string error;
    if (!r.crypto || !r.crypto->decrypt(payload, length, plain, &error))
    {
        devent(0, "Error: decrypt error: %s", error.c_str());
        return;
    }
    auto task = std::make_unique<CTaskWorker>();
    task->server = this;
    task->flags = r.flags;
    task->socket = r.socket;
    task->record = record;
    try
    {
        task->alert = CAlert(plain.data, plain.length);
        r.crypto->free(plain);
    }
    catch (const std::exception& e)
    {
        r.crypto->free(plain);
        // A request that cannot be read is dropped; the connection goes on.
        devent(0, "Error: request error: %s", e.what());
        return;
    }
    // A compressed request is inflated on the pool thread (InflateRequest).
    m_pool.Queue(std::move(task));
}

bool TcpServer::HandleToken(const SocketInfoPtr& record, std::string token)
{
    _SOCKET_INFORMATION& r = *record;
    int provider = Wire::ProviderOfTag(token.data(), token.size());
    if (provider != 0)
        token.erase(0, Wire::szProvNameLen);
    else
        provider = Wire::ProviderMrypto32;

    if (r.crypto && r.crypto->GetProviderId() == provider)
        return handshake(token, record);
    if (!IsProviderAvailable(provider))
    {
        const std::uint32_t number = static_cast<std::uint32_t>(provider);
        const std::uint8_t payload[Wire::ProviderRefusedSize] = {
            static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
            static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
        SendBuffer(payload, sizeof(payload), r, Wire::FlagProviderRefused);
        return false;
    }
    if (!InitMrypto(r, provider))
    {
        devent(0, "Error: Uninitilized crypto method");
        return false;
    }
    return handshake(std::string(), record) && handshake(token, record);
}

bool TcpServer::ReadHAProxyString(_SOCKET_INFORMATION& record, bool& incomplete)
{
    incomplete = false;
    Library::TBuffer& input = record.input.Unread();
    // One line at most, in front of the first frame.
    if (record.handshakeDone != 0 || record.input.HeaderSeen() || !record.proxyAddress.empty() || input.size() <= 4 ||
        std::memcmp(input.data(), kProxyWord, 5) != 0)
        return true;

    // Only a proxy the settings name may speak for a client. The peer's own
    // address is that of the socket: a proxy line cannot have changed it
    // yet, since it is read at most once, before the first frame.
    if (m_settings.trustedProxies.count(record.remoteAddress) == 0)
    {
        devent(0, "ERROR: proxy line from [%s:%d], which is not a trusted proxy; closing the connection",
               record.remoteAddress.c_str(), record.remotePort);
        return false;
    }

    const char* begin = input.data();
    const std::size_t size = input.size();
    const char* end = nullptr;
    for (std::size_t i = 0; i + 1 < size; ++i)
        if (begin[i] == '\r' && begin[i + 1] == '\n')
        {
            end = begin + i;
            break;
        }
    if (end == nullptr)
    {
        if (size < kMaxProxyLine)
        {
            incomplete = true; // wait for the rest
            return true;
        }
        devent(0, "ERROR: Unknown proxy type: %s", std::string(begin, kMaxProxyLine).c_str());
        return false;
    }
    const std::string line(begin, end);

    std::vector<std::string> parts;
    std::istringstream stream(line);
    for (std::string part; stream >> part;)
        parts.push_back(part);
    if (parts.size() != 6 || parts[1] != "TCP4" || !IsDottedIPv4(parts[2]) || !IsDottedIPv4(parts[3]) ||
        !IsPortText(parts[4]) || !IsPortText(parts[5]))
    {
        devent(0, "ERROR: Unknown proxy type: %s", line.c_str());
        return false;
    }
    devent(0, "Proxy connection occurred: Client: %s:%s. Proxy: %s:%s", parts[2].c_str(), parts[4].c_str(),
           parts[3].c_str(), parts[5].c_str());
    record.remoteAddress = parts[2];
    record.remotePort = std::stoi(parts[4]);
    record.proxyAddress = parts[3];
    record.proxyPort = std::stoi(parts[5]);
    input.skip(static_cast<unsigned long>(line.size() + 2));
    return true;
}
