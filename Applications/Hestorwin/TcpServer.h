// The listener of one server instance (one [Instances] record, one port).
//
// The server core creates it, hands it its settings with Configure() (the
// core itself only through the narrow interface of ServerCore.h) and calls
// init(), which finds the security providers the instance can offer
// and starts the instance: the request pool, whose idle threads all wait
// for the port's sockets at once (each taking one ready socket: an accept,
// a read with its handshake step or requests, a parked send or a close),
// the control thread that listens and waits with them while every pool
// thread works, and the keep-alive thread.
// network_stop() (also run by the destructor) ends all three and closes
// every socket without running the close hooks of the connections.
//
// One connection record (_SOCKET_INFORMATION) per socket lives in the socket
// table; the socket events and the pool threads take further references
// while they work on a record, so a record outlives its removal from the
// table until the last of them lets go.
//
// Threads and locks:
// - the instance lock (recursive) guards the socket table, the list of
//   connections in their order, the connected-users table and the record fields the tables are searched
//   by (user id, addresses, the modules' value, the cancel flag); it is held
//   only for lookups and table changes, never through a read, a handshake
//   step, encryption, compression or a send;
// - each record has its own locks (see _SOCKET_INFORMATION): the
//   connection lock for its crypto state, the send lock for its queue of
//   outgoing frames and the role of its one writer, the receive lock for its
//   ciphertexts waiting for the pool, the read lock for its reads;
// - the event lock serialises accepts, handshake steps and closes (with
//   their close hooks), as one poll thread did: no new connection of a
//   user completes its handshake while his old one is being freed;
// - lock order: event lock, read lock, connection lock, send lock, then the instance
//   lock and the crypto wrapper's lock; nobody waits for a record's lock
//   while holding the instance lock; the lend lock is held alone;
// - every idle pool thread (and the control thread while all of them work)
//   waits in an epoll set of its own, its home set, which holds the port's
//   shared set, the spare set and established connections. The shared set
//   holds the listener, the wake event (a record marked for closing), the
//   set of parked sends and the connections still in their handshake, each
//   armed one-shot and armed again after its event, so one thread at a time
//   accepts or runs a handshake step. A connection whose handshake is done
//   leaves the shared set and joins, once, edge-triggered and exclusive,
//   the home set of its home thread, that of the next pool thread and its
//   home's lendable set: its data wakes its home thread when that one
//   waits, else the next one, and is never armed again. The only
//   established connection leaves the next thread's set out (its home
//   thread reads what came while it served the requests before, and a
//   second thread woken for every few of them would only meet it on the
//   connection's locks) and joins it as the next connection comes. So a
//   connection is mostly served by one thread, which wakes the same peer
//   every time, and its event is queued in no more than three sets (a
//   thread that comes back to a set where another one took the event
//   reads once for nothing). A pool thread busy for a few milliseconds
//   with one job has its lendable set lent to the spare set by the control
//   thread, which looks between its waits (a coarse clock stamp of each
//   thread's last event, set without a system call); the events of the
//   connections whose two threads are busy then wake an idle thread, which
//   takes one event of the lent set (one-shot, armed again). The thread
//   takes its set back as it comes back to wait, with a system call only
//   when it was lent; the lend lock orders a lend and its taking back. So a
//   long request holds up none of the connections of its thread for more
//   than a few milliseconds. The thread an event reaches reads the socket to a short
//   read unless another one reads it already (the record's read requests
//   count them; the reader reads again for those that came meanwhile); it
//   queues each request's ciphertext, then runs the requests it queued
//   itself, one after another (no wake-up of another thread: a short
//   request costs less than one), while the connection's next data wakes
//   its other thread, which reads and serves that. Requests left queued
//   behind a long one are taken by threads waiting in the pool or coming
//   back from a wait, and the monitor calls threads waiting for an event
//   back for them (through an event of their own home set) as soon as it
//   finds a thread busy for long, so the requests of one connection run
//   on several threads at once. A pool thread decrypts and inflates a
//   request (ciphertexts are opened in the order they came), runs it,
//   compresses and encrypts the reply and queues it, then the change
//   notifications it caused: replies of one connection leave in the order
//   their requests end, and every notification after the reply it follows.
//   A reply is written at once unless a later request of its connection
//   already waits: then it stays queued (a few at most) and leaves with
//   that one's reply in one write. The thread writes what it holds when
//   it turns to another connection or back to a wait, and the monitor
//   writes it once the thread has been busy for long, so a long request
//   holds up no reply queued before it for more than a few milliseconds.
//   A send that finds the socket full parks the rest in a second epoll set
//   (one-shot, for writability), whose readiness is itself an event of the
//   shared set. Nobody waits for a record's writes: the send
//   lock is held only to queue frames and to take them over, and a write
//   that finds another thread writing leaves its frames to that one;
// - a handshake step, and the key lookup or log-on check inside it, holds
//   only the event lock, its connection's lock and wrapper lock: a slow
//   lookup on one port holds up no other port;
// - the public operations below may be called from any thread (pool
//   threads, module threads through the server callbacks) while the
//   listener lives; they take the locks themselves.
#pragma once

#include "Alert.h"
#include "Buffer.h"
#include "ConnectionStats.h"
#include "DisconnectEvent.h"
#include "Domain/ChangeNotification.h"
#include "FrameCodec.h"
#include "HandShake.h"
#include "MAThreadPool.h"
#include "Mryptovala.h"
#include "ServerCore.h"
#include "Thread.h"
#include "TwoFactorService.h"
#include "Win32Linux.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <sys/epoll.h>

class MMailService;
class TcpServer;

// What the server core hands every listener before init().
struct TcpServerSettings
{
    hestor::ServerCore* owner = nullptr;
    // The instance's two-factor settings ([auth]) and mail transport
    // ([mail], null when there is none): the instance file's sections where
    // it has them, else the server's.
    std::shared_ptr<const TwoFactorIniData> twoFactor;
    std::shared_ptr<MMailService> mail;
    std::string eventsLogFile;
    std::string errorsLogFile;
    // The server's own settings file; the crypto providers read their keys
    // and certificates from it.
    std::string settingsPath;
    // [DB] ConcurrentLinks of the instance (the request pool's size,
    // clamped to 4..64 when the pool starts).
    int poolSize = 2;
    // [General] Compress.
    int compress = 1;
    // Largest amount handed to one send call, bytes ([General] SNDBUF * 1024).
    int sendChunk = 65536;
    // [General] InactiveUserDisconnectTimeout, seconds.
    unsigned inactivityLimit = 0;
    // [General] DisconnectWhenSessionLock.
    bool disconnectOnSessionEvents = true;
    // [connect] SNDBUF of the instance file; negative leaves the system's value.
    int socketSendBuffer = -1;
    // [General] TrustedProxies: the only peers whose proxy line is accepted
    // (dotted IPv4 addresses). Empty: a proxy line closes the connection.
    std::set<std::string> trustedProxies;
};

// One connection (or the listening socket). Fields marked "instance" are
// changed under the instance lock only; the atomic ones are read without a
// lock. The socket is the record's from its creation to its destruction,
// which closes it: a thread still sending on a record that has left the
// table writes into a shut-down socket, never into a later connection that
// was given the same number.
struct _SOCKET_INFORMATION
{
    // One received ciphertext waiting for a pool thread.
    struct Received
    {
        std::uint8_t flags = 0;
        std::vector<char> bytes;
    };

    _SOCKET_INFORMATION() = default;
    ~_SOCKET_INFORMATION();
    _SOCKET_INFORMATION(const _SOCKET_INFORMATION&) = delete;
    _SOCKET_INFORMATION& operator=(const _SOCKET_INFORMATION&) = delete;

    // The connection lock: the crypto state. Ciphertexts are made and
    // opened under it, in the order of the peer's message counters.
    hestor::Mutex lock HESTOR_ACQUIRED_BEFORE(sendLock);
    // The queue of outgoing frames and the role of the socket's writer.
    // Taken under the connection lock to queue an encrypted frame, so frames
    // leave in the order they were encrypted; held only to queue and to
    // take the queue over, never through a write.
    hestor::Mutex sendLock;
    // The ciphertexts the socket's reads have queued and the pool has not
    // taken yet.
    hestor::Mutex receiveLock;
    // The reads of the socket and their unparsed bytes. Its one-shot event
    // already lets one thread at a time read; the lock makes that order
    // plain to the threads that follow each other. Taken under the event
    // lock, before the connection lock.
    hestor::Mutex readLock HESTOR_ACQUIRED_BEFORE(lock);

    int userId = 0;                          // instance; named by the handshake's key or log-on callback
    std::atomic<bool> skipCloseHooks{false}; // no log-out path at close
    std::atomic<bool> closing{false};        // to be closed by the next socket event
    std::atomic<bool> closed{false};         // left the table: nothing more is sent or served
    std::atomic<int> keepAliveCount{0};      // keep-alives sent since the last received data
    int socket = -1;                         // set at creation, closed by the destructor
    std::uint32_t serial = 0;                // set at creation; tells a stale socket event from this record's
    std::string localAddress;                // set at creation
    int localPort = 0;                       // set at creation
    std::string remoteAddress;               // instance; the peer, or the client of a proxy line
    int remotePort = 0;                      // instance
    std::unique_ptr<mivo::Mryptovala> crypto HESTOR_GUARDED_BY(lock);
    std::atomic<int> provider{-1};                       // the provider of crypto, -1 without one
    std::atomic<int> handshakeDone{0};                   // from then on every frame is encrypted
    Library::TBuffer output HESTOR_GUARDED_BY(sendLock); // framed bytes waiting to be sent
    bool writing HESTOR_GUARDED_BY(sendLock) = false;    // a thread writes the socket (Send)
    // A disconnection's notice is queued (as the queue's last frame): the
    // writer that leaves the queue empty (or has to park its rest) shuts the
    // socket and marks the record for closing, so that the notice goes out
    // first.
    bool shutWhenSent HESTOR_GUARDED_BY(sendLock) = false;
    // The bytes of sending the last writer left when the socket took no
    // more (0 while a writer is at it or nothing is left): they and all that
    // queues behind them go at the socket's writable event.
    std::size_t parkedRest HESTOR_GUARDED_BY(sendLock) = 0;
    // The bytes the writer took over from output and has not sent yet; only
    // the thread that set writing touches them, and a parked rest waits
    // here for the next writer, in front of everything queued later.
    Library::TBuffer sending;
    std::deque<Received> received HESTOR_GUARDED_BY(receiveLock);
    // The length of received, changed under the receive lock and read
    // without it where a moment's lag only delays a write.
    std::atomic<std::size_t> receivedCount{0};
    // Received bytes not yet parsed (a frame header read: no proxy line after it).
    Protocol::FrameReader input HESTOR_GUARDED_BY(readLock);
    SYSTEMTIME connectTime{};
    int moduleValue = -1;             // instance; kept for the modules (G_GetActiveUserInfo)
    DisconnectEvent::Flag cancelFlag; // instance; the user's cancel flag on this port
    std::string proxyAddress;         // instance
    int proxyPort = 0;                // instance
    // The main database module refused the log-on in its "Init" (versions,
    // allowed addresses, database): no later request reaches a module.
    std::atomic<bool> logOnRefused{false};
    // The server disconnected it (DisconnectRecord): from then on none of its
    // requests is read or run, and nothing but its notice is queued.
    std::atomic<bool> disconnected{false};
    // The socket events of an established connection not yet answered by a
    // read: the thread that raises it from 0 reads, the others leave it
    // their event.
    std::atomic<int> readRequests{0};
    // Whether the socket has joined the home sets (once its handshake is
    // done; changed only by the thread that runs its handshake steps).
    std::atomic<bool> inHomeSets{false};
    // The pool thread whose home set is the socket's own (set as the
    // socket joins the home sets).
    std::atomic<std::size_t> home{0};
    // Replies queued and not yet written because a later request of the
    // connection was already waiting: the thread that answers it writes
    // them with its own in one call (ProcessTask).
    std::atomic<int> heldReplies{0};
    // Whether the user owes a second factor (TwoFactorGate); until he has
    // passed it only "2FA" requests are served.
    std::atomic<int> twoFactorGate{0};
    // The connection's two-factor log-on. Last, so it goes first: its
    // destructor joins the log-on timer, which is why a record is always
    // destroyed outside the instance lock.
    std::unique_ptr<CTwoFactorService> twoFactor;
};
using SocketInfoPtr = std::shared_ptr<_SOCKET_INFORMATION>;

// What the server knows of a connection's second factor.
enum TwoFactorGate : int
{
    TwoFactorUnknown = 0,     // the user's settings were not read (yet)
    TwoFactorNotRequired = 1, // the user has no second factor
    TwoFactorRequired = 2,    // the user owes one
    TwoFactorPassed = 3       // the user entered the right code
};

// The log-on validator of the providers other than 1, which names the user
// of a connection during its handshake; the listener is the owner of the
// context the dispatcher hands it. Provider 1 asks the listener's own
// M32KeyRetriever. Both run inside a handshake step, under the event lock.
int UserLoginInfoValidator(CPD_CONTEXT context, void* user, void* record, std::uint32_t recordSize, char* error,
                           std::uint32_t errorSize);

class TcpServer : public mivo::HandShake, public TwoFactorHost
{
public:
    // One request on its way to a pool thread: the pool thread takes the
    // oldest ciphertext its connection has waiting and decrypts it (one
    // task is queued per ciphertext, so each finds one).
    struct CTaskWorker
    {
        TcpServer* server = nullptr;
        std::uint8_t flags = 0; // the request frame's flags, bit 1 cleared once inflated
        int socket = -1;
        // The connection the request came from: a socket number alone could
        // name a later connection by the time the reply is ready.
        std::weak_ptr<_SOCKET_INFORMATION> record;
        CAlert alert;
    };

    TcpServer();
    ~TcpServer() override;
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    void Configure(const TcpServerSettings& settings) { m_settings = settings; }
    const TcpServerSettings& GetSettings() const { return m_settings; }

    // Stores the instance's name, credentials and keep-alive interval,
    // finds the providers the instance can offer and starts the instance.
    // False when the port is not a number from 1 to 65535, no provider is
    // available or the socket cannot listen.
    bool init(const std::string& port, const std::string& serverName, const std::string& serverPassword,
              const std::string& thirdCredential, int keepAliveSeconds);
    // Starts the request pool, the control thread (which offers the pool
    // the socket events once the socket listens) and, once the socket
    // listens, the keep-alive thread. Answers whether the instance runs.
    // Throws "Already running" / "Bad params" from the pool.
    bool network_start();
    // Ends the threads and closes every socket without close hooks. Always
    // true; later calls do nothing.
    bool network_stop();

    std::uint16_t GetPort() const { return m_port; }
    const std::string& GetServerName() const { return m_serverName; }
    int GetKeepAliveInterval() const { return m_keepAlive; }
    bool IsListening() const { return m_listening.load(); }
    bool IsRunning() const { return m_running.load(); }

    // ---- security providers and the handshake's owner interface
    mivo::PasswordRecord password() override;
    void M32KeyValidate(int bits) override;
    CPD_PasswordCallback GetPasswordCallback() override;
    // The key of the connection whose handshake step runs (event lock);
    // names the connection's user.
    bool M32KeyRetriever(const char* text, const char* keyText, const unsigned char* keyId, int& userId, int& reserved,
                         int& secret, int& bits, std::string& key, int port) override;

    // The providers the instance offers (found by init).
    std::set<int> GetAvailableProviders();
    bool IsProviderAvailable(int provider) const;

    // The password of the server's certificate key ([General]
    // ServerCertificateKey through the password store) for provider 14.
    static int PasswordCallback(CPD_CONTEXT context, const char* settingsFile, char* out, std::uint32_t outSize,
                                void* userData);

    // ---- connected users, notifications and disconnection (for the server
    // core and the modules' callbacks)

    // Number of connection records (the listening socket's included); the
    // user ids in socket order into buffer when capacity is large enough.
    std::uint64_t GetActiveUserIDs(int* buffer, std::uint64_t capacity) const;
    // See G_GetActiveUserInfo: false when the user has no connection here.
    bool GetActiveUserInfo(int userId, char* address, std::size_t size, unsigned* remotePort, int* moduleValue,
                           SYSTEMTIME* connectTime);
    // One alert, encrypted, to the connection of the socket.
    bool NotifyClient(int socket, const CAlert& alert);
    // Every notification of the set to every client whose handshake is done.
    bool NotifyClients(const ChangeNotificationSet& changes);
    bool SendClientNotify(int userId, const CAlert& alert);
    bool SendClientsNotify(const ChangeNotificationSet* changes);
    DisconnectEvent* GetDisconnectHandler();
    bool TakeConnectedUserData(ConnectedUser&& data);

    // The inactivity check of a user's "INACTIVE_PERIOD" request.
    void CheckUserInactivePeriod(int userId, int seconds, int event);
    // Tells the user's connection why and closes it; false when no
    // connection of this port carries the user id.
    bool DisconnectUser(int userId, int reason);

    // ---- two-factor log-on (TwoFactorHost for the connections' services)
    // DisconnectUser for the connection that owns the service; false when
    // the user's connection on this port is another one (or none).
    bool DisconnectTwoFactorUser(const CTwoFactorService* service, int userId, int reason) override;
    const std::string& EventsLogFile() const override { return m_settings.eventsLogFile; }
    const std::string& ErrorsLogFile() const override { return m_settings.errorsLogFile; }
    // A "2FA" request (command 1 settings, 2 send a code, 3 check a code)
    // of the user's connection; rewrites data into the reply. Throws
    // "SocketInfo not found" when the user has no connection here and
    // "Failed to fetch two-factor authentication settings". Callers hold
    // no lock of the listener.
    int Process2FAMessage(int userId, int port, CAlert& data);
    // Forwarded to the server core (the main database module's hooks).
    void SetUserBlockStatus(int userId, int port, int seconds) override;
    bool SendSMSMessage(int userId, int port, CAlert& data) override;

    // Number of records in the socket table (the listener's included).
    std::size_t GetSocketCount() const;

private:
    friend int UserLoginInfoValidator(CPD_CONTEXT, void*, void*, std::uint32_t, char*, std::uint32_t);
    // The connection of one request as the core sees it.
    class RequestOf;

    // Threads.
    void control();
    void KeepAlive();
    void ProcessTask(std::unique_ptr<CTaskWorker> task, unsigned index);
    // Rewrites a request into the reply of a connection that may not reach
    // the modules: {function, "", 1, text} with the error flag set.
    static void RefuseRequest(CAlert& request, const char* text);
    // Whether the connection may reach the modules as far as its second
    // factor goes: the user needs none or has passed it. Reads the user's
    // settings at the first request; a failed read answers false (and is
    // tried again at the next request). Called without the instance lock.
    bool SecondFactorPassed(_SOCKET_INFORMATION& record, int userId, int port);

    // Socket events and records.
    // One wait for one socket event and the work it asks for: an accept,
    // a read (a handshake step or queued requests), parked sends or the
    // closes of marked records. Run by any idle pool thread, and by the
    // control thread while it holds the pool's outside turn.
    // set: the thread's home set (the pool thread's index; the control
    // thread's is the last).
    // waitMs: the longest wait for an event.
    void EventPass(std::size_t set, int waitMs);
    // One event of a home set lent to the spare set, in event (none: a
    // lent set another thread took first, or one taken back meanwhile).
    int TakeLentEvent(epoll_event& event);
    // The monitor of the control thread: lends the home set of every pool
    // thread busy with one job for long to the spare set, and while one is,
    // calls idle threads back for the requests queued behind it.
    // Answers how long the control thread may wait until the next look.
    int LendBusySets() HESTOR_EXCLUDES(m_lendLock);
    // Stamps the start of a queued request on a pool thread that took no
    // event before it.
    void StampQueuedWork(std::size_t set);
    // Asks up to count pool threads waiting for a socket event to return
    // to the pool, which has requests queued that no waiting thread takes.
    // Answers how many it asked.
    std::size_t KickIdleThreads(std::size_t count);
    // Takes the thread's home set back from the spare set (its work ended).
    void TakeBackSet(std::size_t set) HESTOR_EXCLUDES(m_lendLock);
    // Takes back every lent set (the pool has stopped).
    void TakeBackAllSets() HESTOR_EXCLUDES(m_lendLock);
    void ServeConnection(const SocketInfoPtr& record, std::uint32_t events);
    // Reads an established connection for its socket event, unless another
    // thread reads it already.
    void ReadEstablished(const SocketInfoPtr& record, std::uint32_t events);
    void SendParked();
    void CloseMarked();
    // Arms the record's socket for its next read (add: first time); an
    // established connection joins the home sets instead, once.
    void Arm(_SOCKET_INFORMATION& record, bool add);
    // For an established connection joining the home sets: true when it is
    // the only one (it then leaves the next thread's set out); the one
    // that was alone before joins that set now.
    bool JoinedAlone(const _SOCKET_INFORMATION& record);
    // Makes one home set per pool thread and one for the control thread.
    bool MakeHomeSets(std::size_t count);
    void CloseHomeSets();
    // Asks for the record's socket to become writable (a parked send).
    void ParkSend(const _SOCKET_INFORMATION& record);
    SocketInfoPtr CreateSocketInformation(int socket);
    std::size_t FreeSocketInformation(int socket) HESTOR_REQUIRES(m_eventLock);
    // Frees the record unless it has left the table already.
    void DoClose(const SocketInfoPtr& record) HESTOR_EXCLUDES(m_eventLock);
    void CloseRecord(const SocketInfoPtr& record) HESTOR_REQUIRES(m_eventLock);
    bool DoAccept(int listeningSocket) HESTOR_REQUIRES(m_eventLock);
    // One read and the frames it completes; filled: the read filled the
    // receive buffer, so more may be waiting.
    bool DoRead(const SocketInfoPtr& record, bool& filled) HESTOR_REQUIRES(record->readLock);
    SocketInfoPtr FindSockeInfoBySocket(int socket) const;
    // The record of a socket event (socket and serial), null when it has
    // left the table.
    SocketInfoPtr EventRecord(int socket, std::uint32_t serial) const;
    SocketInfoPtr FindSockeInfoByUserID(int userId) const;
    // Tells the connection why and closes it; the record was marked
    // disconnected and the user's reason noted (NoteDisconnection). Holds no
    // lock of the listener.
    bool DisconnectRecord(const SocketInfoPtr& record, int reason) HESTOR_EXCLUDES(m_lock);
    // The socket shut both ways and the record marked for the next socket
    // event to close.
    void ShutAndClose(_SOCKET_INFORMATION& record);
    // Marks the user's connection disconnected and notes why he leaves, for
    // his log-out; false when it was disconnected already (the reason its
    // notice carries stays).
    bool NoteDisconnection(_SOCKET_INFORMATION& record, int userId, int reason) HESTOR_REQUIRES(m_lock);
    // Logs a request of a disconnected connection that is not served.
    static void NoteDropped(const _SOCKET_INFORMATION& record);
    // The records of the established connections (snapshot).
    std::vector<SocketInfoPtr> ConnectionRecords() const;
    // Closes every socket and empties the tables, without close hooks.
    void CloseAll();
    void Wake();

    // Framing. SendBuffer queues one frame and sends what the socket
    // takes; SendEncrypted encrypts and queues under the connection lock.
    // Both answer false when the frame could not be queued or the
    // connection failed; a queue the socket cannot take at once waits for
    // POLLOUT and counts as sent. Callers hold no lock of the record or the
    // instance.
    bool SendBuffer(const void* data, std::uint32_t length, _SOCKET_INFORMATION& record, std::uint8_t flags)
        HESTOR_EXCLUDES(record.sendLock);
    bool SendBuffer(const void* data, std::uint32_t length, int socket, std::uint8_t flags);
    bool SendEncrypted(_SOCKET_INFORMATION& record, const CAlert& alert, std::uint8_t flags)
        HESTOR_EXCLUDES(record.lock, record.sendLock, m_lock);
    // What waits to be written on a connection once a frame is queued.
    struct Waiting
    {
        std::size_t bytes = 0; // the queued frames (this one's included) and a parked rest
        bool parked = false;   // a rest waits for the socket to take more
    };
    // SendEncrypted without the send: the frame waits in the queue.
    // waiting (when not null): what waits then. last: the frame is a
    // disconnection's notice (see QueueFrame).
    bool QueueEncrypted(_SOCKET_INFORMATION& record, const CAlert& alert, std::uint8_t flags,
                        Waiting* waiting = nullptr, bool last = false)
        HESTOR_EXCLUDES(record.lock, record.sendLock, m_lock);
    // The same for an alert's image.
    bool QueueEncrypted(_SOCKET_INFORMATION& record, const char* image, std::uint32_t size, std::uint8_t flags,
                        Waiting* waiting = nullptr, bool last = false)
        HESTOR_EXCLUDES(record.lock, record.sendLock, m_lock);
    // Notifications. The change set as the images of its alerts, in its
    // order (each image just its bytes: a run of changes is not held again
    // in alerts of their own); false when a change did not convert (it is
    // left out).
    static bool ConvertChanges(const ChangeNotificationSet& changes, std::vector<std::string>& notices);
    // Whether the connection is to see changes (handshake done, second
    // factor owed by nobody or passed).
    static bool MayNotify(const _SOCKET_INFORMATION& record);
    // Queues the notices on the connection, in order, sending only what
    // gathers beyond a bound; the caller sends the rest. False when one
    // was not queued; queued (when not null) is set once one was.
    bool QueueNotices(_SOCKET_INFORMATION& record, const std::vector<std::string>& notices, bool* queued = nullptr)
        HESTOR_EXCLUDES(record.lock, record.sendLock, m_lock);
    // The notices to every connection that may see them but except, each
    // connection's all in one write.
    bool SendNotices(const std::vector<std::string>& notices, const _SOCKET_INFORMATION* except)
        HESTOR_EXCLUDES(m_lock);
    // After a reply was queued on pool thread index: sends the connection's
    // queue, or, while a later request of the connection waits, leaves it
    // for that request's reply (the thread's held slot names the record
    // until then).
    void SendOrHoldReply(const SocketInfoPtr& record, std::size_t index) HESTOR_EXCLUDES(m_lock);
    // Sends the queue of the record pool thread index holds replies of,
    // and empties its slot; nothing when the slot is empty or names unless.
    void SendHeld(std::size_t index, const _SOCKET_INFORMATION* unless = nullptr) HESTOR_EXCLUDES(m_lock);
    // Empties the held slot of pool thread index and answers the record it
    // named; nothing when it is empty or names unless.
    SocketInfoPtr TakeHeld(std::size_t index, const _SOCKET_INFORMATION* unless = nullptr) HESTOR_EXCLUDES(m_lock);
    // Queues one frame (caller holds the send lock). A disconnected
    // connection takes only its notice (last), after which the writer shuts
    // its socket.
    bool QueueFrame(_SOCKET_INFORMATION& record, const void* data, std::uint32_t length, std::uint8_t flags,
                    bool last = false) HESTOR_REQUIRES(record.sendLock);
    // Sends the queue as far as the socket takes it, unless another thread
    // writes the socket already: that one sends it. False when the
    // connection failed; what the socket cannot take yet waits for POLLOUT.
    bool Send(_SOCKET_INFORMATION& record) HESTOR_EXCLUDES(record.sendLock);
    // The oldest ciphertext of the connection, decrypted into task.alert
    // (pool thread). False when there is none or it does not decrypt.
    bool OpenRequest(_SOCKET_INFORMATION& record, CTaskWorker& task) HESTOR_EXCLUDES(record.lock);
    // False closes the connection; incomplete: a proxy line waits for its end.
    bool ReadHAProxyString(_SOCKET_INFORMATION& record, bool& incomplete) HESTOR_REQUIRES(record.readLock);
    bool HandleToken(const SocketInfoPtr& record, std::string token);
    // Queues the request's ciphertext for the pool.
    void HandleRequest(const SocketInfoPtr& record, std::uint8_t flags, const char* payload, std::uint32_t length);
    // The task a pool thread finished goes back to the thread, which fills
    // it again for the next request it reads, instead of making one (and
    // its empty request) anew; one of a large request is freed.
    static void KeepTask(std::unique_ptr<CTaskWorker> task);

    // Handshake.
    bool InitMrypto(_SOCKET_INFORMATION& record, int provider) HESTOR_EXCLUDES(record.lock);
    bool handshake(const std::string& input, const SocketInfoPtr& record) HESTOR_EXCLUDES(record->lock);
    // Binds the record to the user named by the handshake's callback.
    void BindUser(_SOCKET_INFORMATION& record, int userId);

    TcpServerSettings m_settings;
    mutable Library::Thread::Mutex m_lock; // the instance lock
    hestor::Mutex m_eventLock;             // accepts, handshake steps, closes
    std::atomic<bool> m_running{false};
    // The sockets in the order they came, the listener's first.
    std::vector<int> m_order HESTOR_GUARDED_BY(m_lock);
    std::uint32_t m_nextSerial HESTOR_GUARDED_BY(m_lock) = 0;
    int m_listenSocket = -1; // set by the control thread before the events start
    std::map<int, SocketInfoPtr> m_sockets HESTOR_GUARDED_BY(m_lock);
    std::uint16_t m_port = 0;
    std::string m_serverName;
    std::string m_serverPassword;
    std::string m_thirdCredential;
    int m_keepAlive = 0;
    std::atomic<bool> m_listening{false};
    std::set<int> m_providers;
    CMAThreadPool<CTaskWorker> m_pool;
    std::map<int, ConnectedUser> m_connectedUsers HESTOR_GUARDED_BY(m_lock);
    int m_handshakingSocket = -1; // event lock: the connection whose handshake step runs

    // Thread control.
    std::thread m_controlThread;
    std::thread m_keepAliveThread;
    hestor::Mutex m_stateLock; // with m_stateChanged: listening / control ended / stop
    std::condition_variable_any m_stateChanged;
    bool m_controlEnded HESTOR_GUARDED_BY(m_stateLock) = false;
    bool m_stopRequested HESTOR_GUARDED_BY(m_stateLock) = false;
    int m_wakeFd = -1;
    int m_stopFd = -1; // signalled at stop: every waiting thread returns
    // The shared set: the listener, the handshaking sockets (one-shot), the
    // wake and stop events, m_outEpoll.
    int m_epoll = -1;
    // The home sets, one per pool thread and the control thread's last:
    // m_epoll, m_spareSet and the established sockets whose home is the
    // set's thread or the one before it (edge-triggered, exclusive).
    // Made before the threads start, closed after they end.
    std::vector<int> m_homeSets;
    // The lendable sets, one per pool thread: the established sockets
    // whose home is that thread, joined after their two home sets (their
    // events reach it only while both of those threads are busy), and
    // nested in the spare set while the thread is busy for long.
    std::vector<int> m_lendSets;
    // The spare set, nested in every home set: the lent sets, each one-shot
    // and armed again after each event taken from it.
    int m_spareSet = -1;
    // The work of each pool thread: the coarse clock (milliseconds, never
    // 0) when it took its last event, 0 while it waits for one; kLentFlag
    // added while its lendable set is in the spare set. The thread stores
    // its stamp and clears the word; the monitor sets the flag.
    struct alignas(64) WorkStamp
    {
        std::atomic<std::uint64_t> word{0};
    };
    std::unique_ptr<WorkStamp[]> m_stamps;
    // The connection each pool thread left replies unwritten for, while it
    // goes on with that connection's next request: written when the thread
    // turns to another connection or to a wait, when the queue of held
    // replies is long enough, and by the monitor once the thread has been
    // busy for long, so a long request never holds up the replies before it.
    // Only the slot's own thread fills it, so that thread reads an empty
    // slot from the flag without the lock (nearly every request finds it
    // empty); the others look under the lock once the flag is up.
    struct alignas(64) HeldSlot
    {
        hestor::Mutex lock;
        SocketInfoPtr record HESTOR_GUARDED_BY(lock);
        std::atomic<bool> filled{false}; // record is set; changed under lock
    };
    std::unique_ptr<HeldSlot[]> m_held;
    // One event per pool thread in its home set: written to call the thread
    // back from its wait (KickIdleThreads), drained by the thread.
    std::vector<int> m_kickFds;
    std::atomic<std::size_t> m_nextKick{0}; // where the next call-back starts looking
    // Orders a lend and its taking back: held by the monitor from setting
    // the flag to the set's joining the spare set, and by a thread that
    // found the flag while it takes the set back.
    hestor::Mutex m_lendLock;
    std::atomic<std::size_t> m_nextHome{0}; // the home of the next established connection
    // The established connection that joined its home's sets without the
    // next thread's, being the only one then; it joins that one too as
    // the next connection does.
    std::weak_ptr<_SOCKET_INFORMATION> m_alone HESTOR_GUARDED_BY(m_lock);
    int m_outEpoll = -1;                    // the sockets with parked sends (one-shot, writable)
};
