// The listener's frame reader and writer and the proxy line.
#include "TcpServer.h"

#include "FrameCodec.h"
#include "ProxyLine.h"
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
#include <utility>
#include <vector>

namespace
{

constexpr char kProxyWord[] = "PROXY";
// Once this much of the input buffer has been read, the unread rest is moved
// to a fresh buffer, so a peer that never lets it run empty cannot make it
// grow without end.
constexpr unsigned long kCompactAfter = 1u << 20;

// At most this many replies of a connection wait in its queue for the reply
// of a later request: the peer has the first of them with one write in
// that many, not only once it stops sending.
constexpr int kHeldRepliesAtMost = 8;

// The receive buffer of the thread that reads a socket.
std::vector<char>& Scratch()
{
    thread_local std::vector<char> scratch(Wire::ReceiveChunk);
    return scratch;
}

// Alerts up to this size are encrypted and decrypted in the memory of the
// thread (CipherScratch), which it keeps: most requests and replies are
// small, and they then cost no block of the dispatcher made, wiped and
// freed. Larger ones go through the dispatcher's memory, given back at once.
constexpr std::uint32_t kCipherInScratchAtMost = 64 * 1024;
// Room for the ciphertext's record beyond the plaintext.
constexpr std::uint32_t kCipherRoom = 256;

std::vector<char>& CipherScratch()
{
    thread_local std::vector<char> scratch(kCipherInScratchAtMost + kCipherRoom);
    return scratch;
}

// What a pool thread keeps of the last request it finished for the next
// one it reads: the task and the block its ciphertext was queued in. Only
// small ones are kept, one of each per thread.
constexpr std::size_t kKeptCiphertextAtMost = 16 * 1024;
thread_local std::unique_ptr<TcpServer::CTaskWorker> t_keptTask;
thread_local std::vector<char> t_keptCiphertext;

} // namespace

bool TcpServer::QueueFrame(_SOCKET_INFORMATION& record, const void* data, std::uint32_t length, std::uint8_t flags,
                           bool last)
{
    // Behind the notice of a disconnection nothing more goes: no reply, no
    // change, no keep-alive.
    if (record.closed.load() || (record.disconnected.load() && !last))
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
    if (last)
        record.shutWhenSent = true;
    return true;
}

bool TcpServer::SendBuffer(const void* data, std::uint32_t length, _SOCKET_INFORMATION& record, std::uint8_t flags)
{
    {
        hestor::ExclusiveLock<hestor::Mutex> lock(record.sendLock);
        if (!QueueFrame(record, data, length, flags))
            return false;
    }
    return Send(record);
}

bool TcpServer::SendBuffer(const void* data, std::uint32_t length, int socket, std::uint8_t flags)
{
    const SocketInfoPtr record = FindSockeInfoBySocket(socket);
    if (!record)
        return false;
    return SendBuffer(data, length, *record, flags);
}

bool TcpServer::Send(_SOCKET_INFORMATION& record)
{
    // One thread at a time writes the socket; whoever writes already sends
    // what is queued meanwhile, so nobody need wait for it. The send lock
    // is held only to queue frames and to take them over, never through a
    // write: a thread that would queue a reply while the writer's send call
    // is under way (or the writer is preempted in it) goes on at once.
    Library::TBuffer& sending = record.sending;
    bool parked = false;
    bool failed = false;
    // Set where the queue is found empty (or the rest parked) after a
    // disconnection's notice was queued: everything before it has gone.
    bool shut = false;
    bool idle = false;
    {
        hestor::ExclusiveLock<hestor::Mutex> lock(record.sendLock);
        if (record.writing)
            return true;
        record.writing = true;
        record.parkedRest = 0;
        failed = record.closed.load();
        // The queue is taken over with the role (a parked rest stays in
        // front of it and goes first).
        if (!failed && sending.size() == 0)
        {
            if (record.output.size() == 0)
            {
                record.writing = false;
                idle = true;
                shut = record.shutWhenSent;
                record.shutWhenSent = false;
            }
            else
                std::swap(sending, record.output);
        }
    }
    if (idle)
    {
        if (shut)
            ShutAndClose(record);
        return true;
    }
    const unsigned long chunk = static_cast<unsigned long>(std::max(m_settings.sendChunk, 1));
    for (;;)
    {
        if (!failed && !parked && sending.size() == 0)
        {
            // Keeps a small block, gives a large one back.
            sending.clear();
            hestor::ExclusiveLock<hestor::Mutex> lock(record.sendLock);
            if (record.output.size() == 0)
            {
                record.writing = false;
                shut = record.shutWhenSent;
                record.shutWhenSent = false;
                break;
            }
            // The frames in the order they were queued; later ones queue
            // behind them in the emptied buffer.
            std::swap(sending, record.output);
            continue;
        }
        if (failed || parked)
        {
            // What is left stays in front of what is queued later, for the
            // next writer.
            hestor::ExclusiveLock<hestor::Mutex> lock(record.sendLock);
            record.writing = false;
            record.parkedRest = parked ? sending.size() : 0;
            // A peer that takes no more is not waited for to be disconnected.
            shut = record.shutWhenSent;
            record.shutWhenSent = false;
            break;
        }
        const ssize_t sent = ::send(record.socket, sending.data(), std::min(sending.size(), chunk), MSG_NOSIGNAL);
        if (sent > 0)
        {
            sending.skip(static_cast<unsigned long>(sent));
            continue;
        }
        const int error = sent < 0 ? errno : EPIPE;
        if (error == EINTR)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK)
        {
            parked = true;
            continue;
        }
        devent(0, "Send() has failed with error %d: %s", error, std::strerror(error));
        failed = true;
    }
    if (shut)
    {
        ShutAndClose(record);
        return !failed;
    }
    if (parked)
    {
        // The rest waits for the socket to become writable. Asked for only
        // now that the writer's role is free, so the event's write finds it
        // so. The frames are queued and go then: for the caller they are
        // sent, as when another thread is writing them.
        ParkSend(record);
        return true;
    }
    if (failed)
    {
        record.closing.store(true);
        Wake();
        return false;
    }
    return true;
}

bool TcpServer::SendEncrypted(_SOCKET_INFORMATION& record, const CAlert& alert, std::uint8_t flags)
{
    return QueueEncrypted(record, alert, flags) && Send(record);
}

bool TcpServer::QueueEncrypted(_SOCKET_INFORMATION& record, const CAlert& alert, std::uint8_t flags, Waiting* waiting,
                               bool last)
{
    return QueueEncrypted(record, alert.get_data(), alert.get_size(), flags, waiting, last);
}

bool TcpServer::QueueEncrypted(_SOCKET_INFORMATION& record, const char* image, std::uint32_t size, std::uint8_t flags,
                               Waiting* waiting, bool last)
{
    // A connection still in its handshake takes nothing encrypted; asked
    // before its lock, which the handshake step holds, and a module called
    // from inside that step may be the one asking.
    if (record.handshakeDone.load() == 0)
        return false;
    {
        hestor::ExclusiveLock<hestor::Mutex> lock(record.lock);
        if (record.closed.load() || record.handshakeDone.load() == 0 || !record.crypto)
            return false;
        std::string error;
        if (size <= kCipherInScratchAtMost)
        {
            std::vector<char>& scratch = CipherScratch();
            std::uint32_t written = 0;
            const mivo::Mryptovala::Into done = record.crypto->encryptIntoOwned(
                image, size, scratch.data(), static_cast<std::uint32_t>(scratch.size()), written, &error);
            if (done == mivo::Mryptovala::Into::Failed)
            {
                devent(0, "Error: encrypt error: %s", error.c_str());
                return false;
            }
            if (done == mivo::Mryptovala::Into::Done)
            {
                // Queued before the connection lock is let go: frames leave
                // in the order of the peer's message counter.
                hestor::ExclusiveLock<hestor::Mutex> sendLock(record.sendLock);
                const bool queued = QueueFrame(record, scratch.data(), written, flags, last);
                if (waiting != nullptr)
                    *waiting = Waiting{record.output.size() + record.parkedRest, record.parkedRest > 0};
                return queued;
            }
        }
        mivo::Mryptovala::Buffer encrypted;
        if (!record.crypto->encrypt(image, size, encrypted, &error))
        {
            devent(0, "Error: encrypt error: %s", error.c_str());
            return false;
        }
        bool queued = false;
        {
            // Queued before the connection lock is let go: frames leave in
            // the order of the peer's message counter.
            hestor::ExclusiveLock<hestor::Mutex> sendLock(record.sendLock);
            queued = QueueFrame(record, encrypted.data, encrypted.length, flags, last);
            if (waiting != nullptr)
                *waiting = Waiting{record.output.size() + record.parkedRest, record.parkedRest > 0};
        }
        record.crypto->free(encrypted);
        return queued;
    }
}

void TcpServer::SendOrHoldReply(const SocketInfoPtr& record, std::size_t index)
{
    // A request of the connection that waits for a thread (or runs on
    // another) ends in a reply too: this one goes with it, in one write
    // instead of one each. Whoever finds nothing waiting writes the queue,
    // so every held reply leaves with the last of them.
    // A reply held on a stale look is written all the same as this thread
    // turns to another connection or to a wait.
    const bool waiting = record->receivedCount.load(std::memory_order_acquire) != 0;
    const bool pooled = index < m_lendSets.size();
    if (waiting && pooled && record->heldReplies.fetch_add(1) + 1 < kHeldRepliesAtMost)
    {
        SocketInfoPtr other;
        {
            HeldSlot& slot = m_held[index];
            hestor::ExclusiveLock<hestor::Mutex> lock(slot.lock);
            if (slot.record != record)
            {
                other = std::move(slot.record);
                slot.record = record;
                slot.filled.store(true, std::memory_order_release);
            }
        }
        // A slot names one connection; the one it named before goes now.
        if (other && !other->closed.load())
            Send(*other);
        return;
    }
    record->heldReplies.store(0);
    if (pooled && m_held[index].filled.load(std::memory_order_acquire))
    {
        HeldSlot& slot = m_held[index];
        hestor::ExclusiveLock<hestor::Mutex> lock(slot.lock);
        if (slot.record == record)
        {
            slot.record.reset(); // the caller's reference keeps it alive
            slot.filled.store(false, std::memory_order_release);
        }
    }
    if (!record->closed.load())
        Send(*record);
}

SocketInfoPtr TcpServer::TakeHeld(std::size_t index, const _SOCKET_INFORMATION* unless)
{
    if (index >= m_lendSets.size())
        return nullptr;
    HeldSlot& slot = m_held[index];
    // Seen empty by its own thread, it is empty; another thread that sees it
    // empty while it is being filled looks again later (the monitor does
    // while the thread is busy, the stop after the threads have ended).
    if (!slot.filled.load(std::memory_order_acquire))
        return nullptr;
    hestor::ExclusiveLock<hestor::Mutex> lock(slot.lock);
    if (!slot.record || slot.record.get() == unless)
        return nullptr;
    slot.filled.store(false, std::memory_order_release);
    return std::move(slot.record);
}

void TcpServer::SendHeld(std::size_t index, const _SOCKET_INFORMATION* unless)
{
    SocketInfoPtr held = TakeHeld(index, unless);
    if (!held)
        return;
    held->heldReplies.store(0);
    if (!held->closed.load())
        Send(*held);
    // A record that left the table meanwhile goes here, outside every lock.
}

bool TcpServer::DoRead(const SocketInfoPtr& record, bool& filled)
{
    _SOCKET_INFORMATION& r = *record;
    const int socket = r.socket;
    record->input.Compact(kCompactAfter);

    filled = false;
    std::vector<char>& scratch = Scratch();
    ssize_t got = 0;
    do
        got = ::recv(socket, scratch.data(), scratch.size(), 0);
    while (got < 0 && errno == EINTR);
    if (got == 0)
    {
        devent(10, "Remote socket (%d) closed: %d", socket, errno);
        return false;
    }
    if (got < 0)
    {
        const int error = errno;
        if (error == EAGAIN || error == EWOULDBLOCK)
            return true;
        devent(0, "WSARecv() failed with error %d", error);
        return false;
    }
    filled = static_cast<std::size_t>(got) == scratch.size();
    r.keepAliveCount.store(0);
    try
    {
        record->input.Append(scratch.data(), static_cast<unsigned long>(got));
    }
    catch (const std::exception& e)
    {
        devent(0, "Error: cannot buffer received data of socket %d: %s", socket, e.what());
        return false;
    }

    bool proxyLinePending = false;
    if (!ReadHAProxyString(*record, proxyLinePending))
        return false;
    if (proxyLinePending)
        return true; // nothing to parse before the rest of the line

    for (;;)
    {
        const bool established = r.handshakeDone.load() != 0;
        const std::uint32_t limit = Wire::MaxFrame(established);
        Protocol::Frame frame;
        const Protocol::FrameReader::Status status = record->input.Next(limit, frame);
        if (status == Protocol::FrameReader::NeedMore)
            break;
        if (status == Protocol::FrameReader::TooLarge)
        {
            std::string address;
            int port = 0;
            {
                Library::Thread::Lock lock(m_lock);
                address = r.remoteAddress;
                port = r.remotePort;
            }
            devent(0, "Error: frame of %u bytes from (%s:%d) exceeds the limit of %u bytes; closing the connection",
                   frame.length, address.c_str(), port, limit);
            return false;
        }
        const std::uint32_t length = frame.length;
        if (length == 0)
            continue; // carries nothing; the frames behind it are read on
        if (length == Wire::KeepAliveSize)
            continue;
        if (established)
        {
            // A disconnected connection's bytes are still read off the
            // socket, so that its close is no reset, which would throw away
            // the notice still in the socket; its requests are not served.
            if (r.disconnected.load())
                NoteDropped(r);
            else
                HandleRequest(record, frame.flags, frame.payload, length);
            continue;
        }
        if (!HandleToken(record, std::string(frame.payload, length)))
            return false;
    }
    // Every whole frame went on as a copy of its own: a large request's
    // bytes are not held here as well while the pool handles it (the peer
    // may send nothing more until it has its reply).
    record->input.Compact(kCompactAfter);
    return true;
}

void TcpServer::HandleRequest(const SocketInfoPtr& record, std::uint8_t flags, const char* payload,
                              std::uint32_t length)
{
    // Decrypted on the pool: the socket's read only hands the ciphertext
    // on, in the order it came.
    _SOCKET_INFORMATION::Received received;
    received.flags = flags;
    if (length <= kKeptCiphertextAtMost)
        received.bytes.swap(t_keptCiphertext);
    try
    {
        received.bytes.assign(payload, payload + length);
    }
    catch (const std::exception& e)
    {
        devent(0, "Error: request error: %s", e.what());
        return;
    }
    {
        hestor::ExclusiveLock<hestor::Mutex> lock(record->receiveLock);
        record->received.push_back(std::move(received));
        record->receivedCount.store(record->received.size(), std::memory_order_release);
    }
    std::unique_ptr<CTaskWorker> task = std::move(t_keptTask);
    if (!task)
        task = std::make_unique<CTaskWorker>();
    task->server = this;
    task->socket = record->socket;
    task->record = record;
    m_pool.Queue(std::move(task));
}

bool TcpServer::OpenRequest(_SOCKET_INFORMATION& record, CTaskWorker& task)
{
    // Taken and opened under the connection lock, so that ciphertexts are
    // opened in the order they came whichever pool thread gets which task.
    hestor::ExclusiveLock<hestor::Mutex> lock(record.lock);
    _SOCKET_INFORMATION::Received received;
    {
        hestor::ExclusiveLock<hestor::Mutex> receiveLock(record.receiveLock);
        if (record.received.empty())
            return false;
        received = std::move(record.received.front());
        record.received.pop_front();
        record.receivedCount.store(record.received.size(), std::memory_order_release);
    }
    task.flags = received.flags;
    std::string error;
    const std::uint32_t size = static_cast<std::uint32_t>(received.bytes.size());
    if (record.crypto && size <= kCipherInScratchAtMost)
    {
        std::vector<char>& scratch = CipherScratch();
        std::uint32_t written = 0;
        const mivo::Mryptovala::Into done = record.crypto->decryptIntoOwned(
            received.bytes.data(), size, scratch.data(), static_cast<std::uint32_t>(scratch.size()), written, &error);
        if (done == mivo::Mryptovala::Into::Failed)
        {
            devent(0, "Error: decrypt error: %s", error.c_str());
            return false;
        }
        if (done == mivo::Mryptovala::Into::Done)
        {
            // The block goes to this thread's next read.
            if (received.bytes.capacity() <= kKeptCiphertextAtMost && t_keptCiphertext.capacity() == 0)
                received.bytes.swap(t_keptCiphertext);
            std::vector<char>().swap(received.bytes);
            try
            {
                task.alert = CAlert(scratch.data(), written);
            }
            catch (const std::exception& e)
            {
                // A request that cannot be read is dropped; the connection goes on.
                devent(0, "Error: request error: %s", e.what());
                return false;
            }
            return true;
        }
    }
    mivo::Mryptovala::Buffer plain;
    if (!record.crypto || !record.crypto->decrypt(received.bytes.data(), size, plain, &error))
    {
        devent(0, "Error: decrypt error: %s", error.c_str());
        return false;
    }
    // The ciphertext is done with: a large request is not held three times
    // over while its plain text is copied into the request.
    std::vector<char>().swap(received.bytes);
    try
    {
        task.alert = CAlert(plain.data, plain.length);
        record.crypto->free(plain);
    }
    catch (const std::exception& e)
    {
        record.crypto->free(plain);
        // A request that cannot be read is dropped; the connection goes on.
        devent(0, "Error: request error: %s", e.what());
        return false;
    }
    return true;
}

void TcpServer::KeepTask(std::unique_ptr<CTaskWorker> task)
{
    if (!task || t_keptTask)
        return;
    task->record.reset();
    task->alert.clear();
    if (task->alert.capacity() > CAlert::MinCapacity)
        return;
    task->flags = 0;
    task->socket = -1;
    t_keptTask = std::move(task);
}

bool TcpServer::HandleToken(const SocketInfoPtr& record, std::string token)
{
    _SOCKET_INFORMATION& r = *record;
    int provider = Wire::ProviderOfTag(token.data(), token.size());
    if (provider != 0)
        token.erase(0, Wire::szProvNameLen);
    else
        provider = Wire::ProviderMrypto32;

    if (r.provider.load() == provider)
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
    if (record.handshakeDone.load() != 0 || record.input.HeaderSeen() || input.size() <= 4 ||
        std::memcmp(input.data(), kProxyWord, 5) != 0)
        return true;
    Library::Thread::Lock lock(m_lock);
    if (!record.proxyAddress.empty())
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

    hestor::ProxyLine line;
    std::string text;
    switch (hestor::ReadProxyLine(input.data(), input.size(), line, text))
    {
    case hestor::ProxyLineStatus::Incomplete:
        incomplete = true; // wait for the rest
        return true;
    case hestor::ProxyLineStatus::Refused:
        devent(0, "ERROR: Unknown proxy type: %s", text.c_str());
        return false;
    case hestor::ProxyLineStatus::Read:
        break;
    }
    devent(0, "Proxy connection occurred: Client: %s:%d. Proxy: %s:%d", line.clientAddress.c_str(), line.clientPort,
           line.proxyAddress.c_str(), line.proxyPort);
    record.remoteAddress = line.clientAddress;
    record.remotePort = line.clientPort;
    record.proxyAddress = line.proxyAddress;
    record.proxyPort = line.proxyPort;
    input.skip(static_cast<unsigned long>(line.length));
    return true;
}
