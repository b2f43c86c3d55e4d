// The transport of the client's connection: resolve and connect, the
// connection thread that polls the socket, frames, the handshake through the
// crypto wrapper, encryption and compression of outgoing alerts, decryption
// of incoming ones, keep-alive echoes, the server's result byte and closing.
// What a decrypted alert means is decided by OnAlert and OnStatus, which
// _TcpClient fills.
//
// One object carries one connection after another; it is created and owned
// through a std::shared_ptr (the connection thread holds a reference while it
// runs, so the object outlives its thread).
//
// Threads and locks:
// - the connection thread alone reads the socket, runs the handshake,
//   decrypts and closes;
// - the send lock (recursive) guards encryption and the queueing of frames,
//   so ciphertexts leave in the order they were made. Decrypting and
//   dispatching (OnAlert) run on the connection thread outside it (the
//   crypto wrapper has a lock of its own), so senders never wait for a
//   reply being read; hooks may send;
// - the write lock guards the socket, the queue of frames not yet sent and
//   the writer flag. Senders append to the queue; one writer at a time
//   drains it with no lock held across the system call, taking every frame
//   queued meanwhile in one send, so callers never queue up behind each
//   other's send(). A writer that finds the socket full hands the rest to
//   the connection thread (waking its poll) and, when it is a caller,
//   waits without any lock until the queue has drained; the connection
//   thread never waits for room at all, so a full socket cannot stop the
//   reader;
// - lock order: send lock, then the crypto wrapper's lock, then the write
//   lock.
#pragma once

#include "Alert.h"
#include "Buffer.h"
#include "FrameCodec.h"
#include "HandShake.h"
#include "Mryptovala.h"
#include "Thread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class TcpClient : public mivo::HandShake, public std::enable_shared_from_this<TcpClient>
{
public:
    // The connection status bit that means "established: requests may be
    // sent".
    static constexpr int STATUS_ESTABLISHED = 1;

    TcpClient();
    ~TcpClient() override;

    // mivo::HandShake: {user name, password, "", auth-name}.
    mivo::PasswordRecord password() override;

    // Called on the connection thread for every decrypted alert, in the
    // order the frames arrived; flags is the frame's flag byte without the
    // compression bit. No lock of this object is held: a hook may send.
    virtual void OnAlert(CAlert& alert, unsigned char flags);
    // Called on the connection thread for every status change.
    virtual void OnStatus(int status);

    // What MA_Init / MA_Init2 set; sets the first-handshake-step flag. Call
    // before Connect, not while a connection runs.
    void Configure(const std::string& settingsPath, int language, const std::string& serverAddress,
                   std::uint16_t serverPort, const std::string& authName);

    // Starts a connection: ends a connection still running on this object,
    // makes a new crypto context and starts the connection thread. False
    // (with the reason as last error) when the context could not be made.
    bool Connect(const std::string& userName, const std::string& password);
    // Connect, then waits until the server's result byte arrived or the
    // connection ended. True only for an established connection.
    bool ConnectAndWait(const std::string& userName, const std::string& password);
    // Asks the connection thread to close and waits up to 100 ms for it.
    void RequestStop();
    // Ends the connection and waits for the connection thread (unless
    // called on it); wakes a waiting ConnectAndWait.
    virtual void Shutdown();

    // Frames, encrypts (compressing first above 1 MiB) and queues one alert,
    // then sends what it can. False, with nothing queued, when the
    // connection is not encrypted yet or already closed.
    bool SendBuffer(const void* data, std::uint32_t length, std::uint8_t flags);
    // Sends what the queue holds, unless another thread is already the
    // writer (it takes these bytes too). Always true: a send error leaves
    // the bytes queued and the poll loop ends the connection.
    bool Flush();

    std::string GetLastError() const;
    int GetStatus() const { return m_status.load(); }
    bool IsEstablished() const { return (m_status.load() & STATUS_ESTABLISHED) != 0; }

    struct ConnectionInfo
    {
        int family = 0;
        std::string localAddress;
        std::uint16_t localPort = 0;
        std::string serverAddress;
        std::uint16_t serverPort = 0;
    };
    ConnectionInfo GetConnectionInfo() const;

protected:
    bool IsConnectionThread() const;
    void SetLastError(const std::string& text);

private:
    void control();
    bool Resolve(int& socketFd);
    bool DoRead();
    bool ProcessFrame(const std::uint8_t* payload, std::uint32_t length);
    bool HandleResultByte(std::uint8_t value);
    bool HandShakeStep(const std::uint8_t* data, std::uint32_t length);
    void DecryptAndDispatch(const std::uint8_t* data, std::uint32_t length);
    void CloseConnection();
    // Queues a frame as it is (handshake tokens, keep-alive echoes).
    void SendPlain(const void* data, std::uint32_t length, std::uint8_t flags);
    void QueueFrame(std::uint8_t flags, const void* payload, std::uint32_t length);
    bool WriteBufferHasBytes();
    // Sends from m_sending until it is empty or the socket is full; false
    // when the socket is full or broken.
    bool SendPending(int fd);
    // Makes the connection thread's poll return (it then sends what is
    // queued when the socket has room).
    void WakeConnectionThread();
    void JoinConnectionThread();
    void WipeCredentials();

    mutable std::mutex m_errorMutex;
    std::string m_lastError;
    std::atomic<int> m_stop{0};
    std::atomic<int> m_closed{1};
    std::uint8_t m_frameFlags = 0;
    std::atomic<int> m_encrypted{0};
    std::atomic<int> m_status{0};

    // Socket and unsent bytes.
    std::mutex m_writeMutex;
    // Signalled when the writer stops and when the queue has drained.
    std::condition_variable m_writeDone;
    int m_socket = -1;
    // Frames queued by senders, not yet taken by a writer.
    Library::TBuffer m_writeBuffer;
    // The bytes the writer is sending: touched only by the thread that set
    // m_writing, or under the write lock while nobody writes.
    Library::TBuffer m_sending;
    bool m_writing = false;
    // Wakes the connection thread's poll (an eventfd).
    int m_wakeFd = -1;

    // Connection thread only.
    Protocol::FrameReader m_reader;
    std::unique_ptr<char[]> m_chunk;

    Library::Thread::Mutex m_sendLock;

    mutable std::mutex m_infoMutex;
    int m_family = 0;
    std::string m_localAddress;
    std::uint16_t m_localPort = 0;

    std::string m_serverAddress;
    std::uint16_t m_serverPort = 0;
    std::string m_user;
    std::string m_password;
    std::string m_authName;
    int m_language = 1049;
    std::string m_settingsPath;

    Library::Thread::Event m_connectEvent{false};
    std::atomic<bool> m_firstStep{false};
    std::unique_ptr<mivo::Mryptovala> m_crypto;

    std::mutex m_connectMutex;
    std::mutex m_threadMutex;
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId{};
    Library::Thread::Event m_threadEnded{true};
};
