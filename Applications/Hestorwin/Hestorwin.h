// The server core: loads the server modules from "modules" beside the
// program, checks that the main database module is there, reads the
// server-wide settings and brings up every instance of [Instances] (its
// listener and the modules bound to its port). The module table it keeps is
// the listeners' only way to the modules.
//
// Threads: Start() runs on the service thread; run() on a thread of its own
// ("run"), which after bringing up the instances only waits for Stop().
// Stop() may come from any thread (the signal watcher, run's failure paths,
// the destructor) and any number of times; only the first call works.
// Instances are brought up under the same lock that Stop() takes, so no
// module is bound after the modules were uninitialised. The module table
// and the listener table may be read from any thread through the accessors.
// The listeners reach the core only through ServerCore (ServerCore.h).
#pragma once

#include "MMailService.h"
#include "ModuleInterface.h"
#include "ServerCore.h"
#include "SettingsFile.h"
#include "TcpServer.h"
#include "ThreadBase.h"
#include "ThreadSafety.h"
#include "TwoFactorService.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>

class CHestorwin : public Library::Thread::Thread, public hestor::ServerCore
{
public:
    explicit CHestorwin(const std::string& settingsPath);
    ~CHestorwin() override;

    // Opens the logs of the calling thread (mark "MA_S"), sets the started
    // flag and launches run(). Answers the result of the thread start.
    bool Start();
    // Destroys every listener, calls every module's ModuleUnInit (in key
    // order) and ends run()'s wait. Later calls do nothing.
    void Stop();

    void run() override;

    // The listener of a port, or null. The pointer stays valid until Stop().
    TcpServer* GetTCPServer(int port) const;
    // The same as a reference that keeps the listener alive while held.
    std::shared_ptr<TcpServer> GetTCPServerRef(int port) const;
    // The server core of the process while one exists, else null: only for
    // the C callbacks the modules call by name, which carry no context.
    static CHestorwin* GetCurrent();

    // ---- hestor::ServerCore, for the listeners
    // Routes one request (the envelope {target, function, request number,
    // data}) by its upper-cased target to the server's own services, to the
    // connection itself ("2FA", "INACTIVE_PERIOD") or to a module and
    // rewrites the alert into the reply {target, function, request number,
    // error flag, data}. A "MIVO" "Init" reply that refuses the log-on is
    // told to the connection. Called on the request threads of every
    // listener at once.
    bool Process(CAlert& request, hestor::RequestConnection& connection, ChangeNotificationSet& changes) override;
    // Every module's Reset for a user whose connection closed (key order);
    // the block the connection's replies were written in goes.
    void CloseConnection(int userId, int port, const std::string& address) override;
    // The size of the block kept for the next reply of the user's connection
    // on the port; 0 for none. For tests.
    std::size_t KeptReplyBlock(int userId, int port) const;
    // Handshake questions, forwarded to the main database module.
    bool RetrieveKey(const unsigned char* keyId, int& userId, int& secret, int& bits, std::string& key,
                     int port) override;
    // Log-on validation of the other providers (mivo_CheckUserLoginInfo).
    bool ValidateUserLoginInfo(int port, int kind, char* login, const char* password, int extra, int& userId) override;
    // The other two-factor questions, forwarded to the main database
    // module; false (nothing) when it does not offer the hook.
    bool GetUser2FASettings(int userId, int port, CAlert& data) override;
    void SetUserBlockStatus(int userId, int port, int seconds) override;
    bool SendSMSMessage(int userId, int port, CAlert& data) override;
    // True when the main database module offers the two-factor settings
    // at all (without them no user can be asked for a second factor).
    bool OffersUser2FASettings() const override;

    // The "SERVICE_BASENAME" functions; the result is the reply's error flag.
    bool ServiceCommand(hestor::RequestConnection& connection, const std::string& function,
                        const std::string& settingsPath, CAlert& data);
    // "CHECK_USER_BLOCK_STATUS": the main database module's block status of
    // the user ({1} blocked or {0}) as the reply data; the result is the
    // reply's error flag (true when the state could not be read, or when the
    // module offers no such hook: the data then says so).
    bool CheckUserBlockStatus(int userId, int port, const std::string& function, CAlert& data);

    // The server's two-factor settings and mail transport (null when it
    // could not be created), set by run() before the first listener starts
    // and kept until the core is destroyed; an instance file's own [auth]
    // or [mail] takes their place for its port.
    MMailService* GetMMailService() const { return m_mailService.get(); }
    const TwoFactorIniData& GetTwoFactorIniData() const { return *m_twoFactor; }
    // Fills the two-factor settings from [auth].
    void TakeTwoFactorIniData(const Library::Ini::CIniFile& settings);
    // A copy of the module table entry of a key; false when there is none.
    bool FindModule(const std::string& key, tagModuleFunc& entry) const;
    bool IsStarted() const { return m_started; }

    // True when the target names a gate entry ("GATES\<name>").
    static bool IsComplexDBName(const std::string& name);
    // name = "GATES\" followed by the record key; always true.
    static bool GetGateDBName(const std::string& recordKey, const std::string& recordValue, std::string& name);

    // Server-wide settings of [General], as run() read them.
    struct GeneralSettings
    {
        int concurrentLinks = 4;
        int compress = 1;
        int sendChunk = 64 * 1024;
        unsigned inactiveUserDisconnectTimeout = 900;
        bool disconnectWhenSessionLock = true;
        // [General] TrustedProxies: addresses whose proxy line is accepted.
        std::set<std::string> trustedProxies;
    };
    const GeneralSettings& GetGeneralSettings() const { return m_general; }

private:
    // What became of one [Instances] record. Failed: the password store
    // could not be asked; the process must end.
    enum class InstanceResult
    {
        Started,
        Skipped,
        Failed
    };

    void LoadModules();
    void ReadGeneralSettings(const hestor::SettingsFile& settings);
    // Creates the mail transport from [mail] (the password looked up in the
    // password store; the settings file's value when the store has no entry
    // for it). A transport that cannot be made is logged and left out.
    // False, after logging why, when the password store failed (anything
    // but "no entry").
    bool InitMMailService(const hestor::SettingsFile& settings);
    // The mail transport of [mail] of a settings file (the password looked
    // up in the password store under that file; null when it cannot be
    // made). False when the password store failed.
    static bool MakeMailService(const hestor::SettingsFile& settings, const std::string& path,
                                std::shared_ptr<MMailService>& service);
    // Brings up one [Instances] record.
    InstanceResult StartInstance(const hestor::SettingsFile::Record& record);
    void BindGates(const hestor::SettingsFile& instance, int port);
    // Stops the core and ends the process with the code (see ProcessExit.h),
    // unless the core had been stopped already.
    void Fail(int code);
    // Stop(); false when an earlier call had stopped the core already.
    bool StopOnce();
    void InsertModule(const std::string& key, const tagModuleFunc& entry);
    // The home of the blocks the replies of the user's connection on the
    // port are written in (made on first use), from which they are sent.
    std::shared_ptr<Library::BlockHome> ReplyHome(int userId, int port);

    std::atomic<bool> m_started{false};
    // Before the listeners: their connections keep pointers to both.
    std::shared_ptr<TwoFactorIniData> m_twoFactor = std::make_shared<TwoFactorIniData>();
    std::shared_ptr<MMailService> m_mailService;
    std::map<int, std::shared_ptr<TcpServer>> m_listeners HESTOR_GUARDED_BY(m_tablesLock);
    std::string m_settingsPath;
    std::string m_eventsLogFile;
    std::string m_errorsLogFile;
    std::map<std::string, tagModuleFunc> m_modules HESTOR_GUARDED_BY(m_tablesLock);
    GeneralSettings m_general;

    // Guards both tables for readers; taken exclusively to change them.
    mutable hestor::SharedMutex m_tablesLock;
    // Serialises bringing instances up against Stop().
    hestor::Mutex m_stateLock;
    bool m_stopped HESTOR_GUARDED_BY(m_stateLock) = false;
    // (port, user) to the home of its connection's reply blocks, each
    // keeping one block below Protocol::KeptReplyLimit until the connection
    // closes: a reply is written into warm pages, not fresh ones.
    std::map<std::pair<int, int>, std::shared_ptr<Library::BlockHome>> m_replyHomes HESTOR_GUARDED_BY(m_homesLock);
    mutable hestor::Mutex m_homesLock;
    // Raised, under the lock of the table, whenever a module is put in or
    // the modules go, a connection's reply home leaves its table, or a core
    // goes (process-wide, so a core made where another was finds nothing of
    // that one's). A thread keeps what it found in both tables last while
    // the count stands where it stood then: the requests of the pool
    // threads so look their module and home up without a lock that every
    // one of them takes.
    static inline std::atomic<std::uint64_t> s_tablesChanged{0};
};

// The listener of a port through the running server core, or null; the
// reference keeps it alive while the caller uses it. For the C callbacks the
// modules call by name (ServerCallbacks.cpp).
std::shared_ptr<TcpServer> GetTCPServerByPort(int port);
