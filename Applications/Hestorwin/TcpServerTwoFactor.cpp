// The listener's part of the two-factor log-on: the "2FA" requests, which
// each connection's service answers, and the rule that keeps a user who
// owes a second factor away from the modules until he has passed it.
#include "TcpServer.h"

#include <ravek/events.h>

#include <exception>
#include <stdexcept>

namespace
{
// Commands of a "2FA" request (its first field).
constexpr int kCommandSettings = 1;
constexpr int kCommandSendCode = 2;
constexpr int kCommandCheckCode = 3;

int GateForKind(int kind)
{
    return kind == CTwoFactorService::KindNone ? TwoFactorNotRequired : TwoFactorRequired;
}
} // namespace

int TcpServer::Process2FAMessage(int userId, int port, CAlert& data)
{
    // Read without counting it off: another command leaves the data as it came.
    int command = 0;
    data.get_field(&command);
    if (command != kCommandSettings && command != kCommandSendCode && command != kCommandCheckCode)
        return 0;

    const auto connection = [this, userId]
    {
        SocketInfoPtr record;
        {
            Library::Thread::Lock lock(m_lock);
            record = FindSockeInfoByUserID(userId);
        }
        if (!record || !record->twoFactor)
            throw std::runtime_error("SocketInfo not found");
        return record;
    };

    // The service is called without the instance lock: it takes its own
    // lock first and the instance lock after it (to send, block, disconnect).
    if (command == kCommandSettings)
    {
        CAlert settings;
        if (m_settings.owner == nullptr || !m_settings.owner->GetUser2FASettings(userId, port, settings))
            throw std::runtime_error("Failed to fetch two-factor authentication settings");
        const SocketInfoPtr record = connection();
        int status = CTwoFactorService::StatusOk;
        record->twoFactor->SetUserSettings(userId, port, settings, status);
        int unknown = TwoFactorUnknown;
        record->twoFactorGate.compare_exchange_strong(unknown, GateForKind(record->twoFactor->GetKind()));
        data.clear();
        data << settings << status;
    }
    else if (command == kCommandSendCode)
    {
        const SocketInfoPtr record = connection();
        record->twoFactor->BindUser(userId, port);
        int status = CTwoFactorService::StatusOk;
        const bool result = record->twoFactor->SendCode(status);
        data.clear();
        data << (result ? 1 : 0) << status;
    }
    else
    {
        std::string code;
        data.get_field(&code);
        const SocketInfoPtr record = connection();
        record->twoFactor->BindUser(userId, port);
        int status = CTwoFactorService::StatusOk;
        const bool correct = record->twoFactor->VerifyCode(code, status);
        if (correct)
        {
            record->twoFactorGate.store(TwoFactorPassed);
            devent(10, "User[%d][%d]: two-factor authentication passed.", userId, port);
        }
        data.clear();
        data << (correct ? 1 : 0) << status;
    }
    return 0;
}

bool TcpServer::SecondFactorPassed(_SOCKET_INFORMATION& record, int userId, int port)
{
    int gate = record.twoFactorGate.load();
    if (gate == TwoFactorUnknown)
    {
        int decided = TwoFactorNotRequired;
        // A main module that has no two-factor settings cannot ask for a
        // second factor. Any failure to read them keeps the user out.
        if (m_settings.owner != nullptr && m_settings.owner->OffersUser2FASettings())
        {
            try
            {
                CAlert settings;
                if (!m_settings.owner->GetUser2FASettings(userId, port, settings))
                    throw std::runtime_error("the main database module gave none");
                settings.set_begin();
                int kind = CTwoFactorService::KindNone;
                settings >> kind;
                decided = GateForKind(kind);
            }
            catch (const std::exception& e)
            {
                devent(0, "User[%d][%d]: the two-factor settings could not be read (%s); the request is refused.",
                       userId, port, e.what());
                return false;
            }
        }
        record.twoFactorGate.compare_exchange_strong(gate, decided);
        gate = record.twoFactorGate.load();
    }
    return gate == TwoFactorNotRequired || gate == TwoFactorPassed;
}

void TcpServer::SetUserBlockStatus(int userId, int port, int seconds)
{
    if (m_settings.owner != nullptr)
        m_settings.owner->SetUserBlockStatus(userId, port, seconds);
}

bool TcpServer::SendSMSMessage(int userId, int port, CAlert& data)
{
    return m_settings.owner != nullptr && m_settings.owner->SendSMSMessage(userId, port, data);
}
