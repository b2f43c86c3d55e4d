/*
 * Keeps one connection's second-factor state: the user, where his code goes, which code is valid
 * and how often he asked or tried. SetUserSettings() picks the kind and the contact details,
 * SendCode() starts the log-on timer and sends a fresh code, and VerifyCode() either ends the
 * timer by success or counts towards a block. Blocks and timeouts both go to the host, which
 * disconnects the user. The recursive service lock guards the user's data, the timer lock the
 * timer's flags; where both are held, the service lock is taken first.
 */
#include "TwoFactorService.h"

#include "IniFile.h"
#include "MMailService.h"
#include "Thread.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <stdexcept>

namespace
{
constexpr char kMailSubject[] = "Tarvel_2FA";
constexpr std::size_t kCodeDigits = 5;

const TwoFactorIniData kDefaultSettings;

[[noreturn]] void ThrowUnsupportedKind(int kind)
{
    char text[96];
    std::snprintf(text, sizeof(text), "Authentication by this [%d] type is not supported", kind);
    throw std::runtime_error(text);
}

// Fills the buffer from the kernel's secure random source.
void SecureRandom(unsigned char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size)
    {
        // getrandom() may deliver fewer bytes than asked or be interrupted by a signal, so the
        // loop goes on from what is already filled.
        const ssize_t got = ::getrandom(buffer + done, size - done, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("Cannot generate a two-factor code: no random bytes");
        }
        done += static_cast<std::size_t>(got);
    }
}

// Compares without stopping at the first difference, so the time taken
// does not tell how much of a guess was right.
bool SameCode(const std::string& entered, const std::string& valid)
{
    // The loop below indexes both texts by the size of the valid one, so the sizes must be equal
    // first.
    if (entered.size() != valid.size())
        return false;
    // Collects the differing bits of all positions: '3' against '8' gives 0x33 ^ 0x38 = 0x0B, and
    // no later match can clear it.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < valid.size(); ++i)
        difference |= static_cast<unsigned char>(entered[i] ^ valid[i]);
    return difference == 0;
}

// Skips up to n fields of a record.
void SkipFields(CAlert& record, unsigned n)
{
    // Clamped to what is left: skipping 3 fields of a record with 2 skips 2. The field count is
    // lowered along with the read position, since NextText() takes it as the number of fields
    // remaining.
    const unsigned count = std::min(n, record.get_fields_count());
    record.ignore(count);
    record.set_fields_count(record.get_fields_count() - count);
}

// The next text of a record, or empty when the record has no more fields
// or the field is no text (which is then skipped).
std::string NextText(CAlert& record)
{
    std::string text;
    if (record.get_fields_count() > 0 && record.get_field_type() == CAlert::FT_STRING)
        record >> text;
    else
        SkipFields(record, 1);
    return text;
}
} // namespace

// ---------------------------------------------------------------- settings

std::uint8_t TwoFactorIniData::TransportFromString(const std::string& text)
{
    // The case does not matter, and a text that is neither word, an empty one included, selects
    // both ways.
    const std::string lower = Library::Utils::LowcaseConvert(text);
    if (lower == "sms")
        return TransportSMS;
    if (lower == "email")
        return TransportEmail;
    return TransportBoth;
}

void TwoFactorIniData::Read(const Library::Ini::CIniFile& settings)
{
    // The lower bound of 0 matters later: SendCode() and VerifyCode() cast their limits to
    // unsigned, where a negative one would become huge.
    const auto value = [&settings](const char* key, unsigned def)
    { return static_cast<int>(settings.GetValueWithRange("auth", key, def, 0, INT_MAX)); };
    Max2faAttempt = value("Max2faAttempt", 10);
    Max2faRequest = value("Max2faRequest", 3);
    Timeout2faBlock = value("Timeout2faBlock", 30);
    Timeout2faLogin = value("Timeout2faLogin", 180);
    NewRetrieveCodeTimeOut = value("NewRetrieveCodeTimeOut", 0);
    SetDefaultTransport(settings.GetValue("auth", "PinCodeDefaultTransport", std::string()));
}

// ---------------------------------------------------------------- service

CTwoFactorService::CTwoFactorService(MMailService* mail, const TwoFactorIniData* settings, TwoFactorHost* server)
    : m_mail(mail), m_server(server), m_settings(settings)
{
}

CTwoFactorService::~CTwoFactorService()
{
    // The timer thread works on this object's members, so it has to be stopped before they go.
    StopLoginTimer();
}

const TwoFactorIniData& CTwoFactorService::Settings() const
{
    // The settings are referred to, not copied, so the object passed to the constructor must
    // outlive the service.
    return m_settings != nullptr ? *m_settings : kDefaultSettings;
}

int CTwoFactorService::GetKind() const
{
    std::lock_guard<std::recursive_mutex> guard(m_serviceLock);
    return m_kind;
}

void CTwoFactorService::BindUser(int userId, int port)
{
    std::lock_guard<std::recursive_mutex> guard(m_serviceLock);
    m_userId = userId;
    m_port = port;
}

// The alert is both input and output: the user's settings are read from it, then replaced by the
// kind and two times, so his address, phone and code word do not go back in it. The status is
// written only when something is missing; the caller sets it to StatusOk beforehand.
void CTwoFactorService::SetUserSettings(int userId, int port, CAlert& settings, int& status)
{
    std::lock_guard<std::recursive_mutex> guard(m_serviceLock);
    m_userId = userId;
    m_port = port;
    settings.set_begin();
    int kind = KindNone;
    settings >> kind;

    if (kind == KindCode)
    {
        // {user, method, expiry, e-mail, phone, code word}
        CAlert record;
        // Without a nested record the local one stays empty, the three texts below become empty
        // too, and the user counts as having no transport.
        if (settings.get_fields_count() > 0 && settings.get_field_type() == CAlert::FT_ALERT)
            settings >> record;
        SkipFields(record, 3);
        m_email = NextText(record);
        m_phone = NextText(record);
        m_further = NextText(record);
        // Set even when no transport is available, so that the caller, which derives its gate from
        // GetKind(), still demands the second factor.
        m_kind = kind;
        if (!IsTransportAvailable())
            status = StatusNoTransport;
    }
    else if (kind == KindDirectory)
    {
        // {user, first, middle and last name, directory login, ...}
        CAlert record;
        if (settings.get_fields_count() > 0 && settings.get_field_type() == CAlert::FT_ALERT)
            settings >> record;
        m_kind = kind;
        if (record.empty())
        {
            // With an empty code VerifyCode() accepts no entry, so missing directory data keeps
            // the user out.
            m_directoryCode.clear();
            status = StatusNoDirectory;
            devent(0, "Two-factor authentication failed: Active Directory configuration is empty");
        }
        else
        {
            SkipFields(record, 4);
            m_directoryCode = NextText(record);
        }
    }
    else if (kind == KindNone)
    {
        m_kind = kind;
    }
    else
    {
        // Thrown before m_kind is changed and before the reply is written.
        ThrowUnsupportedKind(kind);
    }

    const TwoFactorIniData& ini = Settings();
    settings.clear();
    settings << kind << ini.Timeout2faLogin << ini.NewRetrieveCodeTimeOut;
}

bool CTwoFactorService::IsTransportAvailable() const
{
    std::lock_guard<std::recursive_mutex> guard(m_serviceLock);
    // With a phone, only the e-mail transport can fail, for want of an address; with an address
    // alone, only the SMS transport does. When both ways are allowed, either contact is enough.
    const std::uint8_t transport = Settings().transport;
    const char* missing = nullptr;
    if (!m_phone.empty())
    {
        if (transport == TwoFactorIniData::TransportEmail && m_email.empty())
            missing = "Cannot send email code: user has no email address configured.";
    }
    else if (!m_email.empty())
    {
        if (transport == TwoFactorIniData::TransportSMS)
            missing = "Cannot send SMS code: user has no phone number configured.";
    }
    else
    {
        missing = "Cannot send code: user has no phone number or email address configured";
    }
    if (missing == nullptr)
        return true;
    devent(0, "%s", missing);
    return false;
}

bool CTwoFactorService::SendCode(int& /*status*/)
{
    std::lock_guard<std::recursive_mutex> guard(m_serviceLock);
    // Started for the directory kind as well, which has no code to send but the same time limit.
    StartLoginTimer();
    if (m_kind == KindDirectory)
        return true;
    // Tested before the count goes up: from a count of 0, a limit of 3 lets four codes out, and
    // the fifth request blocks the user.
    if (m_requests > static_cast<std::uint32_t>(Settings().Max2faRequest))
    {
        // Blocked: the user gets no further code.
        OnBlockUser(ReasonTooManyRequests);
        return true;
    }
    ++m_requests;
    std::string code = GenerateCode();
    SendTwoFactorMessage(code);
    // Stored only after sending: if that throws, the earlier code stays valid, although the
    // request has been counted. Once stored, the new code replaces the old one.
    m_code = std::move(code);
    return true;
}

std::string CTwoFactorService::GetValidCode() const
{
    std::lock_guard<std::recursive_mutex> guard(m_serviceLock);
    if (m_kind == KindCode)
        return m_code;
    if (m_kind == KindDirectory)
        return m_directoryCode;
    // KindNone ends here too, so checking a code before a kind is set throws instead of answering
    // that the code is wrong.
    ThrowUnsupportedKind(m_kind);
}

bool CTwoFactorService::VerifyCode(const std::string& code, int& status)
{
    std::lock_guard<std::recursive_mutex> guard(m_serviceLock);
    // Counted before anything is compared, so right, wrong and throwing checks all count.
    ++m_attempts;
    const std::string valid = GetValidCode();
    bool expired = false;
    {
        std::lock_guard<std::mutex> timer(m_timerLock);
        // Once the timer has run out, even the right code is refused, also in the moment before
        // OnLoginTimeout() gets the service lock and clears it.
        expired = m_timingOut;
    }
    // An empty code was never sent (or is not configured): it matches
    // nothing, the empty entry included.
    if (!m_blocked && !expired && !valid.empty() && SameCode(code, valid))
    {
        NotifyLoginSuccess();
        return true;
    }
    status = StatusWrongCode;
    // The count already includes this attempt: with a limit of 10 the tenth wrong code blocks the
    // user, while a right one on the tenth try has returned above.
    if (m_attempts >= static_cast<std::uint32_t>(Settings().Max2faAttempt))
        OnBlockUser(ReasonTooManyAttempts);
    return false;
}

std::string CTwoFactorService::GenerateCode()
{
    std::string code;
    unsigned char bytes[16];
    while (code.size() < kCodeDigits)
    {
        SecureRandom(bytes, sizeof(bytes));
        for (unsigned char byte : bytes)
        {
            // 250 = 25 * 10: the bytes above it would favour the low digits.
            if (byte >= 250)
                continue;
            // A byte of 237 gives 237 % 10 = 7, the digit '7'. The code is text, so leading zeros
            // such as in "00417" are kept.
            code.push_back(static_cast<char>('0' + byte % 10));
            if (code.size() == kCodeDigits)
                break;
        }
    }
    return code;
}

void CTwoFactorService::SendTwoFactorMessage(const std::string& code)
{
    std::lock_guard<std::recursive_mutex> guard(m_serviceLock);
    // The transport is tested as a set of bits. With both ways allowed and both contacts known,
    // the first code goes by SMS and each later one by SMS and e-mail; without a phone the first
    // already goes by e-mail.
    const std::uint8_t transport = Settings().transport;
    if ((transport & TwoFactorIniData::TransportSMS) != 0 && !m_phone.empty())
    {
        SendSMS(code);
        // The first code goes by SMS alone when there is a phone.
        if (m_firstMessage)
        {
            m_firstMessage = false;
            return;
        }
    }
    if ((transport & TwoFactorIniData::TransportEmail) != 0 && !m_email.empty())
        SendEmail(code);
    m_firstMessage = false;
}

void CTwoFactorService::SendSMS(const std::string& code)
{
    CAlert message;
    message << m_phone << code;
    std::lock_guard<std::recursive_mutex> guard(m_serviceLock);
    if (m_server != nullptr)
        m_server->SendSMSMessage(m_userId, m_port, message);
}

void CTwoFactorService::SendEmail(const std::string& code)
{
    if (m_mail == nullptr)
        return;
    // A mail failure of this type is only logged, so SendCode() still makes the code the valid
    // one; it may have reached the user by SMS.
    try
    {
        m_mail->SendMessage(m_email, kMailSubject, code);
    }
    catch (const std::runtime_error& e)
    {
        devent(0, "MMailService SendMessage failed: %s", e.what());
    }
}

void CTwoFactorService::OnBlockUser(int reason)
{
    // The dash is the one-byte Cyrillic code page's, as in the rest of the
    // server's texts.
    devent(0, "Two-factor authentication \x96 user blocked (reason code: %d).", reason);
    std::lock_guard<std::recursive_mutex> guard(m_serviceLock);
    // The state is changed before the host is called, so VerifyCode() refuses every later entry
    // whatever becomes of those calls.
    m_blocked = true;
    m_code.clear();
    if (m_server != nullptr)
    {
        m_server->SetUserBlockStatus(m_userId, m_port, Settings().Timeout2faBlock);
        m_server->DisconnectTwoFactorUser(this, m_userId, reason);
    }
}

void CTwoFactorService::OnLoginTimeout()
{
    devent(0, "Two-factor authentication timeout exceeded.");
    std::lock_guard<std::recursive_mutex> guard(m_serviceLock);
    // Unlike OnBlockUser(), this sets no block status with the host; it only drops the code and
    // disconnects.
    m_code.clear();
    if (m_server != nullptr)
        m_server->DisconnectTwoFactorUser(this, m_userId, ReasonTimeout);
}

void CTwoFactorService::NotifyLoginSuccess()
{
    {
        // Set under the timer lock so that the change cannot fall between the timer's check and
        // its sleep; the wake-up would then be missed and the thread would linger until its
        // deadline.
        std::lock_guard<std::mutex> timer(m_timerLock);
        m_success.store(true);
    }
    m_timerWake.notify_all();
}

// Asking for another code does not extend the time: while a timer counts, the call returns early
// and the first deadline stands.
void CTwoFactorService::StartLoginTimer()
{
    std::thread ended;
    {
        std::lock_guard<std::mutex> timer(m_timerLock);
        // A timer that still counts, or one that is closing the connection,
        // stays; one that is ending quietly (success) gives way.
        if (m_timerRunning.load() && (m_timingOut || (!m_success.load() && !m_stop.load())))
            return;
        if (m_stop.load())
            return;
        // Moved out before the assignment below, because assigning to a std::thread that is still
        // joinable ends the program.
        ended = std::move(m_timerThread);
        ++m_generation;
        m_timingOut = false;
        m_success.store(false);
        m_timerRunning.store(true);
        const unsigned generation = m_generation;
        m_timerThread = std::thread([this, generation] { LoginTimerThreadProc(generation); });
    }
    // An older timer sees the new number and ends without taking any lock
    // but the timer lock, so it can be joined here, under the service lock.
    m_timerWake.notify_all();
    if (ended.joinable())
        ended.join();
}

void CTwoFactorService::StopLoginTimer()
{
    // Taken out under the lock but joined without it, since the timer thread needs that lock to
    // wake up and finish.
    std::thread timer;
    {
        std::lock_guard<std::mutex> guard(m_timerLock);
        m_stop.store(true);
        timer = std::move(m_timerThread);
    }
    m_timerWake.notify_all();
    if (!timer.joinable())
        return;
    if (timer.get_id() == std::this_thread::get_id())
        timer.detach();
    else
        timer.join();
}

void CTwoFactorService::LoginTimerThreadProc(unsigned generation)
{
    MA::SetThreadName("2FATimer");
    if (m_server != nullptr)
    {
        util_init(m_server->EventsLogFile().c_str(), m_server->ErrorsLogFile().c_str(), "MA_2FA", nullptr);
    }
    // A steady clock keeps the limit unaffected by changes of the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Settings().Timeout2faLogin);
    bool expired = false;
    {
        std::unique_lock<std::mutex> timer(m_timerLock);
        // The wait answers false only when the deadline has passed and no reason to end quietly
        // holds, so a success noted just before it still wins.
        const bool quiet = m_timerWake.wait_until(
            timer, deadline,
            [this, generation] { return m_success.load() || m_stop.load() || m_generation != generation; });
        expired = !quiet;
        // Set while the lock is still held from the wait, so VerifyCode() cannot note a success
        // between the decision and the flag.
        if (expired)
            m_timingOut = true;
    }
    // Without the timer lock: the service lock comes first everywhere else.
    if (expired)
        OnLoginTimeout();
    std::lock_guard<std::mutex> timer(m_timerLock);
    // Only the newest timer may clear the flag; a replaced one would otherwise report its
    // successor as ended.
    if (m_generation == generation)
        m_timerRunning.store(false);
}
