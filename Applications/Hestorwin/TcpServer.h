// The listener of one server instance (one [Instances] record, one port).
//
// The server core creates it, hands it its settings with Configure() (the
// core itself only through the narrow interface of ServerCore.h) and calls
// init(), which finds the security providers the instance can offer
// and starts the instance: the request pool, whose idle threads take turns
// at the poll loop that accepts, reads, hand-shakes and closes every
// connection of the port, the control thread that listens and takes the
// loop's turn while every pool thread works, and the keep-alive thread.
// network_stop() (also run by the destructor) ends all three and closes
// every socket without running the close hooks of the connections.
//
// One connection record (_SOCKET_INFORMATION) per socket lives in the socket
// table; the poll pass and the pool threads take further references
// while they work on a record, so a record outlives its removal from the
// table until the last of them lets go.
//
// Threads and locks:
// - the instance lock (recursive) guards the socket table, the poll list,
//   the connected-users table and the record fields the tables are searched
//   by (user id, addresses, the modules' value, the cancel flag); it is held
//   only for lookups and table changes, never through a read, a handshake
//   step, encryption, compression or a send;
// - each record has its own locks (see _SOCKET_INFORMATION): the
//   connection lock for its crypto state, the send lock for its queue of
//   outgoing frames and the socket's writes, the receive lock for its
//   ciphertexts waiting for the pool;
// - lock order: connection lock, send lock, then the instance lock and the
//   crypto wrapper's lock; nobody waits for a record's lock while holding
//   the instance lock;
// - one poll pass at a time (the pool's idle turn: a pool thread with
//   nothing to do, else the control thread) reads every socket, runs the
//   handshakes and queues each request's ciphertext; a pool thread
//   decrypts and inflates it, runs it, compresses and encrypts the reply
//   and sends it. A pool thread that read a request runs the first one it
//   queued itself, once it has handed the turn on: a request waits for no
//   wake-up of another thread. The poll pass never waits for a record's
//   send lock: a write that finds it busy is left to the thread that holds
//   it;
// - a handshake step, and the key lookup or log-on check inside it, holds
//   only its connection's lock and wrapper lock: a slow lookup on one port
//   holds up no other port;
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

#include <poll.h>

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
    // The queue of outgoing frames and the writes to the socket. Taken
    // under the connection lock to queue an encrypted frame, so frames
    // leave in the order they were encrypted.
    hestor::Mutex sendLock;
    // The ciphertexts the poll pass has read and the pool has not
    // taken yet.
    hestor::Mutex receiveLock;

    int userId = 0;                          // instance; named by the handshake's key or log-on callback
    std::atomic<bool> skipCloseHooks{false}; // no log-out path at close
    std::atomic<bool> closing{false};        // to be closed by the poll loop
    std::atomic<bool> closed{false};         // left the table: nothing more is sent or served
    std::atomic<int> keepAliveCount{0};      // keep-alives sent since the last received data
    int socket = -1;                         // set at creation, closed by the destructor
    std::string localAddress;                // set at creation
    int localPort = 0;                       // set at creation
    std::string remoteAddress;               // instance; the peer, or the client of a proxy line
    int remotePort = 0;                      // instance
    std::unique_ptr<mivo::Mryptovala> crypto HESTOR_GUARDED_BY(lock);
    std::atomic<int> provider{-1};                       // the provider of crypto, -1 without one
    std::atomic<int> handshakeDone{0};                   // from then on every frame is encrypted
    Library::TBuffer output HESTOR_GUARDED_BY(sendLock); // framed bytes waiting to be sent
    std::deque<Received> received HESTOR_GUARDED_BY(receiveLock);
    Protocol::FrameReader input; // poll turn; received bytes not yet parsed (a frame
                                 // header read: no proxy line after it)
    SYSTEMTIME connectTime{};
    int moduleValue = -1;             // instance; kept for the modules (G_GetActiveUserInfo)
    DisconnectEvent::Flag cancelFlag; // instance; the user's cancel flag on this port
    std::string proxyAddress;         // instance
    int proxyPort = 0;                // instance
    // The main database module refused the log-on in its "Init" (versions,
    // allowed addresses, database): no later request reaches a module.
    std::atomic<bool> logOnRefused{false};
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
// M32KeyRetriever. Both run inside a handshake step, in the poll pass,
// with the instance lock held.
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
    // the poll passes once the socket listens) and, once the socket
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
    // The key of the connection whose handshake step runs (poll pass);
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

    // Poll loop and records.
    // One wait for the sockets and the work they ask for: accepts,
    // handshake steps, reads (queueing requests), parked sends and closes.
    // Run by the holder of the pool's idle turn only.
    void PollPass();
    bool PollSockets(std::vector<pollfd>& entries);
    int CreateSocketInformation(int socket);
    std::size_t FreeSocketInformation(int socket);
    void DoClose(int socket);
    bool DoAccept(int listeningSocket);
    bool DoRead(const SocketInfoPtr& record);
    void SetPollOut(int socket, bool on);
    pollfd* FindPollfdIndex(int socket) HESTOR_REQUIRES(m_lock);
    SocketInfoPtr FindSockeInfoBySocket(int socket) const;
    SocketInfoPtr FindSockeInfoByUserID(int userId) const;
    // Tells the connection why and closes it; the user's reason was noted
    // in the connected-users table. Holds no lock of the listener.
    bool DisconnectRecord(const SocketInfoPtr& record, int reason) HESTOR_EXCLUDES(m_lock);
    // Notes why the user leaves, for his log-out.
    void NoteDisconnection(int userId, int reason) HESTOR_REQUIRES(m_lock);
    // The records of the established connections (snapshot).
    std::vector<SocketInfoPtr> ConnectionRecords() const;
    // Closes every socket and empties the tables, without close hooks.
    void CloseAll();
    void Wake();

    // Framing. SendBuffer queues one frame and sends what the socket
    // takes; SendEncrypted encrypts and queues under the connection lock.
    // Both answer false when the frame could not be queued, or the queue
    // could not be sent at once (parked for POLLOUT, or the connection
    // failed). Callers hold no lock of the record or the instance.
    bool SendBuffer(const void* data, std::uint32_t length, _SOCKET_INFORMATION& record, std::uint8_t flags)
        HESTOR_EXCLUDES(record.sendLock);
    bool SendBuffer(const void* data, std::uint32_t length, int socket, std::uint8_t flags);
    bool SendEncrypted(_SOCKET_INFORMATION& record, const CAlert& alert, std::uint8_t flags)
        HESTOR_EXCLUDES(record.lock, record.sendLock, m_lock);
    // Queues one frame (caller holds the send lock).
    bool QueueFrame(_SOCKET_INFORMATION& record, const void* data, std::uint32_t length, std::uint8_t flags)
        HESTOR_REQUIRES(record.sendLock);
    // Sends the queue as far as the socket takes it, unless another thread
    // holds the send lock: that one sends it. False when the rest waits for
    // POLLOUT or the connection failed.
    bool Send(_SOCKET_INFORMATION& record) HESTOR_EXCLUDES(record.sendLock);
    // The oldest ciphertext of the connection, decrypted into task.alert
    // (pool thread). False when there is none or it does not decrypt.
    bool OpenRequest(_SOCKET_INFORMATION& record, CTaskWorker& task) HESTOR_EXCLUDES(record.lock);
    // False closes the connection; incomplete: a proxy line waits for its end.
    bool ReadHAProxyString(_SOCKET_INFORMATION& record, bool& incomplete);
    bool HandleToken(const SocketInfoPtr& record, std::string token);
    // Queues the request's ciphertext for the pool.
    void HandleRequest(const SocketInfoPtr& record, std::uint8_t flags, const char* payload, std::uint32_t length);

    // Handshake.
    bool InitMrypto(_SOCKET_INFORMATION& record, int provider) HESTOR_EXCLUDES(record.lock);
    bool handshake(const std::string& input, const SocketInfoPtr& record) HESTOR_EXCLUDES(record->lock);
    // Binds the record to the user named by the handshake's callback.
    void BindUser(_SOCKET_INFORMATION& record, int userId);

    TcpServerSettings m_settings;
    std::atomic<bool> m_wake{false};
    mutable Library::Thread::Mutex m_lock; // the instance lock
    std::atomic<bool> m_running{false};
    std::vector<pollfd> m_poll HESTOR_GUARDED_BY(m_lock);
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
    int m_handshakingSocket = -1; // poll turn only: the connection whose handshake step runs

    // Thread control.
    std::thread m_controlThread;
    std::thread m_keepAliveThread;
    hestor::Mutex m_stateLock; // with m_stateChanged: listening / control ended / stop
    std::condition_variable_any m_stateChanged;
    bool m_controlEnded HESTOR_GUARDED_BY(m_stateLock) = false;
    bool m_stopRequested HESTOR_GUARDED_BY(m_stateLock) = false;
    int m_wakeFd = -1;
    std::vector<char> m_scratch;   // poll turn only: the receive buffer
    std::vector<pollfd> m_entries; // poll turn only: the entries of the pass
};
