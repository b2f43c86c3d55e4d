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
// - one thread at a time reads the socket (the read role). While no caller
//   waits for a reply, that is the connection thread, which also runs the
//   handshake and closes. A caller waiting for its reply reads the socket
//   itself when nobody else does (so its reply costs no thread switch;
//   while nothing is deferred to the connection thread it waits in recv,
//   which a reply deferred behind an alert would not end, so then it polls),
//   hands the replies it reads to their waiters and, when its own has
//   come, gives the role to another waiter still without one; waiters
//   follow each other so, and the connection thread takes the role back
//   once no caller has come for one wait of its loop, a wait that grows
//   while callers keep coming (or once a writer waits for room). What a
//   caller reads that is no reply (notifications, server commands, the
//   result byte) goes to the connection thread in the order
//   it came, and a reply behind such an alert goes the same way: an alert
//   reaches its hook before any reply that came after it is handed on.
//   That is for a caller alone: while two or more wait at once, the
//   connection thread reads for all of them (and a caller does not take
//   the role) until the last has left, since handing the reads from
//   caller to caller leaves the socket unread while each next one wakes;
// - the send lock (recursive) guards encryption and the queueing of frames,
//   so ciphertexts leave in the order they were made. Nothing is sent
//   while it is held, and a large alert is compressed before its sender
//   takes it, so it is held only as long as encrypting takes. Decrypting and
//   dispatching (OnAlert) run on the connection thread outside it (the
//   crypto wrapper has a lock of its own), so senders never wait for a
//   reply being read; hooks may send;
// - a request sender (SendRequest) that finds the send lock taken does not
//   wait for it: it hands its plaintext in (the hand-in lock guards that
//   list and nothing else) and goes on to wait for its reply; whoever
//   holds the send lock encrypts what was handed in, in the order it came,
//   after letting the lock go looks once more, and sends it all with its
//   own frames. Requests handed in for an earlier connection are dropped;
// - the write lock guards the socket, the queue of frames not yet sent and
//   the writer flag. Senders append to the queue; one writer at a time
//   drains it with no lock held across the system call, taking every frame
//   queued meanwhile in one send, so callers never queue up behind each
//   other's send(). A writer that finds the socket full hands the rest to
//   the connection thread (waking its poll) and, when it is a caller,
//   waits without any lock until the queue has drained; the connection
//   thread never waits for room at all, so a full socket cannot stop the
//   reader. Of senders that come together, only the last to queue
//   flushes: the others' frames leave with its own;
// - the read lock guards the read role, the callers' count and the alerts
//   handed to the connection thread; it is held alone, never across a
//   call out;
// - the crypto lock (a brief one) is taken around each encryption and
//   each decryption: the sender and the reader share the context;
// - lock order: send lock, then the crypto lock, then the crypto
//   wrapper's lock, then the write lock; the hand-in lock is held alone or
//   under the send lock, never across a call out.
#pragma once

#include "Alert.h"
#include "Buffer.h"
#include "FrameCodec.h"
#include "Futex.h"
#include "HandShake.h"
#include "Mryptovala.h"
#include "Thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    // then sends what it can, unless another sender waits for the send
    // lock behind it (that one sends both). False, with nothing queued,
    // when the connection is not encrypted yet or already closed.
    bool SendBuffer(const void* data, std::uint32_t length, std::uint8_t flags);
    // SendBuffer for a request whose caller waits for its reply: when the
    // send lock is taken the bytes are copied and handed to its holder
    // instead of waiting for it. True when the request was queued or
    // handed in; false when it was not sent: the connection is not
    // encrypted or closed, or its encryption failed (one handed in whose
    // encryption fails later is dropped, and its caller waits until its
    // time is up). Alerts large enough to be compressed go through
    // SendBuffer.
    bool SendRequest(const void* data, std::uint32_t length, std::uint8_t flags);
    // Sends what the queue holds, unless another thread is already the
    // writer (it takes these bytes too). Always true: a send error leaves
    // the bytes queued and the poll loop ends the connection. A caller
    // other than the connection thread waits until a full socket has taken
    // the queue unless mayWait is false.
    bool Flush(bool mayWait = true);

    // A caller that waits for a reply: counted from before its request is
    // sent until it has its reply (or gives up); while any caller is
    // counted the connection thread leaves the reads to the callers.
    void CallerEnters();
    void CallerLeaves();
    // Takes the read role when nobody holds it and reads the socket until
    // done() answers true, the socket ends or timeoutMs have passed, then
    // gives the role up (OnReaderLeft). False, without reading, when
    // another thread holds the role, the connection is closed or this is
    // the connection thread: the caller then waits to be woken. The time
    // counts from start, which the caller has just read off the clock.
    bool ReadAsCaller(int timeoutMs, const std::function<bool()>& done, std::chrono::steady_clock::time_point start);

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
    // A decrypted alert a caller read: true when it was taken (a reply is
    // handed to its waiter or dropped); false hands it to the connection
    // thread's OnAlert. The default takes nothing.
    virtual bool TakeReply(CAlert& alert, unsigned char flags);
    // The read role has been given up, on the thread that held it: a
    // waiter without its reply should take it.
    virtual void OnReaderLeft();
    // The replies stored on this thread whose waiters are not woken yet: a
    // reading caller wakes them once its read is handed on, the connection
    // thread after each read and each hand-on of deferred alerts.
    virtual bool HoldsWakes();
    virtual void WakeHeld();

private:
    void control();
    bool Resolve(int& socketFd);
    // One read of the socket fd and the frames it completes; caller: a
    // waiting caller holds the read role (see ReadAsCaller). The socket
    // stays open while the role is held. wait: the read waits for bytes
    // (up to the socket's receive time limit) instead of answering at once.
    bool DoRead(int fd, bool caller, bool wait = false);
    bool ProcessFrame(const std::uint8_t* payload, std::uint32_t length, bool caller);
    bool HandleResultByte(std::uint8_t value);
    bool HandShakeStep(const std::uint8_t* data, std::uint32_t length);
    void DecryptAndDispatch(const std::uint8_t* data, std::uint32_t length, bool caller);
    // The plaintext of one frame; throws CAlertException (code 2) when it
    // does not decrypt.
    CAlert Decrypt(const std::uint8_t* data, std::uint32_t length);
    // What a caller read and the connection thread hands on.
    struct Deferred
    {
        bool resultByte = false;
        std::uint8_t value = 0;
        unsigned char flags = 0;
        CAlert alert;
    };
    void Defer(Deferred&& item);
    // Hands on what callers deferred, in order (connection thread).
    void DrainDeferred();
    // Gives the read role up and, with handOn, lets a waiter take it (or
    // wakes the connection thread to read for several); caller: a waiting
    // caller gives it up (see ReadAsCaller).
    void LeaveReadRole(bool handOn = true, bool caller = false);
    void CloseConnection();
    // Encrypts and queues one alert (compressed already when it is large)
    // under the send lock; false with nothing queued when it cannot be
    // sent, or the connection is another than the one of generation.
    bool QueueAlert(const void* data, std::uint32_t length, std::uint8_t flags, unsigned generation);
    // Encrypts and queues one alert as it is; caller holds the send lock.
    bool EncryptAndQueue(const void* data, std::uint32_t length, std::uint8_t flags);
    // Encrypts and queues what was handed in, oldest first, dropping what
    // belongs to an earlier connection; caller holds the send lock. True
    // when a frame was queued.
    bool QueueHandedIn();
    // Called after the send lock was let go: takes it when it is free and
    // requests were handed in meanwhile, queues them and sends.
    void SendHandedIn(bool mayWait = true);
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
    // Signalled when the writer stops and when the queue has drained, to
    // the threads counted waiting for it (write lock): nobody else is.
    std::condition_variable m_writeDone;
    int m_writeDoneWaiters = 0;
    int m_socket = -1;
    // Frames queued by senders, not yet taken by a writer.
    Library::TBuffer m_writeBuffer;
    // The bytes the writer is sending: touched only by the thread that set
    // m_writing, or under the write lock while nobody writes.
    Library::TBuffer m_sending;
    bool m_writing = false;
    // Wakes the connection thread's poll (an eventfd).
    int m_wakeFd = -1;
    // The socket has its receive time limit: a caller alone may wait in
    // recv for its reply.
    std::atomic<bool> m_directRead{false};
    // Wakes the poll of a caller holding the read role (an eventfd): a
    // reply it deferred behind an alert is stored by the connection thread,
    // not read from the socket the caller watches.
    int m_callerWakeFd = -1;

    // The read role's holder only.
    Protocol::FrameReader m_reader;
    std::unique_ptr<char[]> m_chunk;
    // Plaintexts opened by the read role's holder, ciphertexts made under
    // the send lock (see EncryptAndQueue).
    std::vector<char> m_openScratch;
    std::vector<char> m_sealScratch;

    std::recursive_mutex m_sendLock;
    // Senders of alerts that have not taken the send lock yet.
    std::atomic<int> m_lockWaiters{0};
    // Counts the connections made on this object (send lock): a request
    // handed in carries the one it was meant for.
    std::atomic<unsigned> m_generation{0};
    struct HandedIn
    {
        std::unique_ptr<char[]> bytes;
        std::uint32_t length = 0;
        std::uint8_t flags = 0;
        unsigned generation = 0;
    };
    std::mutex m_handedInMutex;
    std::vector<HandedIn> m_handedIn; // hand-in lock
    // The number of requests in m_handedIn, read without the lock.
    std::atomic<int> m_handedInCount{0};

    // The read role.
    enum class Reader
    {
        None,
        Thread, // the connection thread polls the socket
        Caller, // a waiting caller reads
        Closed  // the connection is closing: nobody reads any more
    };
    std::mutex m_readMutex;
    // Signalled when the role is let go, to the closers counted waiting for
    // it (read lock): a reader alone signals nobody.
    std::condition_variable m_readFree;
    int m_readFreeWaiters = 0;        // read lock
    Reader m_readRole = Reader::None; // read lock
    int m_callers = 0;                // read lock: callers waiting for replies
    unsigned m_callerCalls = 0;       // read lock: callers counted so far
    bool m_threadDozing = false;      // read lock: the connection thread waits long without reading
    std::deque<Deferred> m_deferred;  // read lock
    // Deferred alerts not yet handed on completely: a caller hands no
    // reply on by itself while any is.
    std::atomic<int> m_deferredPending{0};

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
    // Taken around each encryption and decryption with the return of its
    // buffer, in front of the wrapper's own lock: the sender and the
    // reader meet there once per alert, and a brief wait for the other
    // costs no sleep.
    parlink::BriefLock m_cryptoLock;

    std::mutex m_connectMutex;
    std::mutex m_threadMutex;
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId{};
    Library::Thread::Event m_threadEnded{true};
};
