// The second log-on factor of one connection: the settings of [auth], and
// the per-connection service that makes a code, sends it by SMS (through
// the main database module) and by e-mail (through the mail transport),
// checks what the user enters, counts attempts and requests, blocks and
// disconnects on abuse, and disconnects when the log-on takes too long.
//
// Ownership: the server core owns the settings and the mail service and
// keeps both alive while any listener lives; each connection record owns
// its service, which keeps raw pointers to both and to its listener.
//
// Threads and locks:
// - the service lock is held for the whole of SetUserSettings, SendCode and
//   VerifyCode (several pool threads may serve one connection) and around
//   every call into the listener, which then takes the instance lock: the
//   service lock always comes before the instance lock, never after it, so
//   callers must not hold the instance lock when they call in;
// - the timer lock guards the log-on timer's flags; it is never held while
//   the service lock is being taken;
// - the log-on timer thread takes the service lock (and through the
//   listener the instance lock) only when the log-on timed out;
// - the destructor joins the timer thread: a service must therefore be
//   destroyed without the service lock or the instance lock held (the
//   listener destroys connection records outside its lock), and never on
//   its own timer thread.
#pragma once

#include "Alert.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace Library::Ini
{
class CIniFile;
}
class CTwoFactorService;
class MMailService;

// What a connection's service asks of the listener of its connection (the
// listener implements it; the service knows it only through this).
class TwoFactorHost
{
public:
    virtual ~TwoFactorHost() = default;
    // The main database module's block-status and SMS hooks.
    virtual void SetUserBlockStatus(int userId, int port, int seconds) = 0;
    virtual bool SendSMSMessage(int userId, int port, CAlert& data) = 0;
    // Closes the user's connection when it is the one that owns the
    // service; false otherwise.
    virtual bool DisconnectTwoFactorUser(const CTwoFactorService* service, int userId, int reason) = 0;
    // The logs of the service's timer thread.
    virtual const std::string& EventsLogFile() const = 0;
    virtual const std::string& ErrorsLogFile() const = 0;
};

// The two-factor settings of the server ([auth] of its settings file).
struct TwoFactorIniData
{
    // Transport bits.
    static constexpr std::uint8_t TransportSMS = 1;
    static constexpr std::uint8_t TransportEmail = 2;
    static constexpr std::uint8_t TransportBoth = TransportSMS | TransportEmail;

    int Max2faAttempt = 10;         // wrong codes that block the user
    int Max2faRequest = 3;          // code requests allowed before the next one blocks
    int Timeout2faLogin = 180;      // seconds from the first code request to a correct code
    int Timeout2faBlock = 30;       // handed to the block-status hook
    int NewRetrieveCodeTimeOut = 0; // for the client only
    std::uint8_t transport = TransportBoth;

    // "sms" gives 1, "email" 2, any other text 3; letter case does not count.
    static std::uint8_t TransportFromString(const std::string& text);
    void SetDefaultTransport(const std::string& text) { transport = TransportFromString(text); }
    // The keys of [auth], each integer within 0..2147483647 (0 outside it).
    void Read(const Library::Ini::CIniFile& settings);
};

class CTwoFactorService
{
public:
    // Kinds of second factor, as the main database module reports them.
    static constexpr int KindNone = 0;
    static constexpr int KindCode = 2;      // a code sent by SMS or e-mail
    static constexpr int KindDirectory = 3; // the code held in the directory settings

    // Statuses of the replies.
    static constexpr int StatusOk = 0;
    static constexpr int StatusNoTransport = 1;
    static constexpr int StatusNoDirectory = 2;
    static constexpr int StatusWrongCode = 4;

    // Disconnection reasons.
    static constexpr int ReasonTooManyAttempts = 1024;
    static constexpr int ReasonTooManyRequests = 2048;
    static constexpr int ReasonTimeout = 4096;

    // Any pointer may be null: without a mail service no e-mail goes out,
    // without settings the defaults apply, without a listener nothing is
    // blocked, sent by SMS or disconnected.
    CTwoFactorService(MMailService* mail, const TwoFactorIniData* settings, TwoFactorHost* server);
    ~CTwoFactorService();
    CTwoFactorService(const CTwoFactorService&) = delete;
    CTwoFactorService& operator=(const CTwoFactorService&) = delete;

    // The user and port of the connection, before any request is served,
    // so that blocks and disconnections name him even when his settings
    // were never read.
    void BindUser(int userId, int port);
    // Takes the user's settings as the main database module wrote them
    // ({kind, nested record}) and rewrites the alert as {kind,
    // Timeout2faLogin, NewRetrieveCodeTimeOut}. status: 1 when no transport
    // can carry a code, 2 when the directory settings are empty. Throws
    // "Authentication by this [%d] type is not supported" for other kinds.
    void SetUserSettings(int userId, int port, CAlert& settings, int& status);
    // Starts the log-on timer and, unless the kind is 3, makes and sends a
    // new code; blocks the user when too many were asked for. Always true.
    bool SendCode(int& status);
    // True when the code is the one to enter; otherwise status 4, and the
    // user is blocked at the attempts limit. A code never sent (or one made
    // void by a block or a time-out) matches nothing.
    bool VerifyCode(const std::string& code, int& status);
    // The code to compare with: the current code for kind 2, the directory
    // code for kind 3; throws for other kinds. Caller holds the service lock.
    std::string GetValidCode() const;
    // Five decimal digits, each uniform, from the system's secure source.
    // Throws std::runtime_error when the system gives no random bytes.
    static std::string GenerateCode();

    void SendTwoFactorMessage(const std::string& code);
    void SendSMS(const std::string& code);
    void SendEmail(const std::string& code);
    // Logs why when no code can reach the user.
    bool IsTransportAvailable() const;

    void OnBlockUser(int reason);
    void OnLoginTimeout();
    void StartLoginTimer();
    void StopLoginTimer();
    void NotifyLoginSuccess();

    int GetKind() const;
    bool IsTimerRunning() const { return m_timerRunning.load(); }

private:
    void LoginTimerThreadProc(unsigned generation);
    const TwoFactorIniData& Settings() const;

    bool m_firstMessage = true;
    MMailService* m_mail = nullptr;
    TwoFactorHost* m_server = nullptr;
    const TwoFactorIniData* m_settings = nullptr;
    std::string m_code;
    std::string m_directoryCode;
    std::string m_email;
    std::string m_phone;
    std::string m_further;
    int m_userId = 0;
    int m_port = 0;
    int m_kind = KindNone;
    std::uint32_t m_attempts = 0;
    std::uint32_t m_requests = 0;
    // Set by a block: no code of this connection verifies any more.
    bool m_blocked = false;

    mutable std::recursive_mutex m_serviceLock;

    std::mutex m_timerLock;
    std::thread m_timerThread;
    std::condition_variable m_timerWake;
    std::atomic<bool> m_success{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_timerRunning{false};
    // Timer lock: the running timer's number (a newer one replaces a timer
    // that is ending anyway) and whether it has decided that time is up.
    unsigned m_generation = 0;
    bool m_timingOut = false;
};
