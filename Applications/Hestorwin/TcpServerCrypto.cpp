// The listener's side of the handshake: the providers an instance offers,
// a connection's crypto context, the handshake steps with their result
// byte, and the callbacks that name the connecting user.
#include "TcpServer.h"

#include "IniFile.h"
#include "ModuleInterface.h"
#include "PasswordsStorage.h"
#include "Utils/StringUtils.h"
#include "WireProtocol.h"

#include <ravek/events.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string.h>
#include <system_error>
#include <vector>

namespace
{

// The server always presents itself to the dispatcher with this code.
constexpr unsigned kApplicationCode = 9;

struct ProviderEntry
{
    int number;
    const char* name;
};
const ProviderEntry kProviders[] = {
    {Wire::ProviderMrypto32, CPD_NAME_MRYPTO32},
    {Wire::ProviderSspi, CPD_NAME_SSPI},
    {Wire::ProviderOpenSsl, CPD_NAME_OPENSSL},
};

// The log-on records the dispatcher hands to the validator, told apart by
// their size. Offsets of -1: the record has no such field.
struct LogonLayout
{
    std::uint32_t size;
    int kind;
    int status;
    int user;
    int password;
    int extra;
};
const LogonLayout kLogonLayouts[] = {
    {3596, 4, -1, 3096, -1, -1},
    {4004, 4, 3740, 3096, 3224, -1},
    {412, 12, 16, 276, 408, 404},
};

// The log-on kinds the server core knows how to check.
bool IsHandledKind(std::int32_t kind)
{
    return kind == 3 || kind == 6 || kind == 8 || kind == 9;
}

std::int32_t ReadInt(const std::uint8_t* at)
{
    std::int32_t value = 0;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

// A zero-terminated text inside the record, cut at the record's end.
std::string ReadText(const std::uint8_t* record, std::uint32_t size, int offset)
{
    if (offset < 0 || static_cast<std::uint32_t>(offset) >= size)
        return std::string();
    const char* text = reinterpret_cast<const char*>(record + offset);
    return std::string(text, strnlen(text, size - static_cast<std::uint32_t>(offset)));
}

void Wipe(std::string& text)
{
    if (!text.empty())
        explicit_bzero(text.data(), text.size());
    text.clear();
}

} // namespace

// ---------------------------------------------------------------- owner interface

mivo::PasswordRecord TcpServer::password()
{
    return {m_serverName, m_serverPassword, std::string(), m_thirdCredential};
}

void TcpServer::M32KeyValidate(int)
{
}

CPD_PasswordCallback TcpServer::GetPasswordCallback()
{
    return &TcpServer::PasswordCallback;
}

bool TcpServer::M32KeyRetriever(const char* /*text*/, const char* /*keyText*/, const unsigned char* keyId, int& userId,
                                int& /*reserved*/, int& secret, int& bits, std::string& key, int /*port*/)
{
    if (m_settings.owner == nullptr)
        return false;
    // Asked inside a handshake step of this listener, under its event lock.
    const SocketInfoPtr record = FindSockeInfoBySocket(m_handshakingSocket);
    const int port = record ? record->localPort : -1;
    bool found = m_settings.owner->RetrieveKey(keyId, userId, secret, bits, key, port);
    // A key that names no user opens no connection.
    if (found && userId <= 0)
        found = false;
    if (found && record)
        BindUser(*record, userId);
    return found;
}

int TcpServer::PasswordCallback(CPD_CONTEXT, const char* settingsFile, char* out, std::uint32_t outSize, void*)
{
    if (settingsFile == nullptr || out == nullptr || outSize == 0)
        return 0;
    Library::Ini::CIniFile settings(settingsFile);
    PasswordsStorage storage(&settings, "General", "ServerCertificateKey");
    std::string password;
    // No entry in the store: the key may simply have no password.
    if (storage.GetPassword(password) || storage.GetErrorCode(nullptr) == PasswordsStorage::ErrorNoEntry)
    {
        const std::size_t length = std::min<std::size_t>(password.size(), outSize - 1);
        std::memcpy(out, password.data(), length);
        out[length] = '\0';
        Wipe(password);
        return 1;
    }
    devent(0, "PasswordsStorage error [%s]", storage.GetError().c_str());
    return 0;
}

// ---------------------------------------------------------------- providers

std::set<int> TcpServer::GetAvailableProviders()
{
    std::set<int> available;
    mivo::Mryptovala probe(m_settings.settingsPath, kApplicationCode);
    for (const ProviderEntry& provider : kProviders)
    {
        int id = -1;
        if (!probe.IsCryptoProviderSupported(provider.name, id))
            continue;
        const std::string error = probe.mrypto_init(provider.number, mivo::Mryptovala::Server, this);
        if (error.empty())
        {
            devent(0, "Initialization [%s] %s", provider.name, "succeed.");
            available.insert(provider.number);
            probe.FreeContext();
        }
        else
        {
            devent(0, "Initialization [%s] %s", provider.name, ("failed: " + error).c_str());
        }
    }
    return available;
}

bool TcpServer::IsProviderAvailable(int provider) const
{
    return m_providers.count(provider) != 0;
}

bool TcpServer::InitMrypto(_SOCKET_INFORMATION& record, int provider)
{
    auto crypto = std::make_unique<mivo::Mryptovala>(m_settings.settingsPath, kApplicationCode);
    const std::string error = crypto->mrypto_init(provider, mivo::Mryptovala::Server, this);
    if (!error.empty())
    {
        devent(0, "mrypto_init with error [%s]", error.c_str());
        return false;
    }
    // Provider 1 asks this listener's M32KeyRetriever.
    if (provider != Wire::ProviderMrypto32)
        crypto->SetValidator(&UserLoginInfoValidator);
    hestor::ExclusiveLock<hestor::Mutex> lock(record.lock);
    record.crypto = std::move(crypto);
    record.provider.store(provider);
    return true;
}

// ---------------------------------------------------------------- handshake

bool TcpServer::handshake(const std::string& input, const SocketInfoPtr& record)
{
    _SOCKET_INFORMATION& r = *record;
    // Only this connection's lock: the key lookup or log-on check inside a
    // step holds up no other connection.
    hestor::ExclusiveLock<hestor::Mutex> lock(r.lock);
    if (!r.crypto)
        return false;
    try
    {
        std::string in = input;
        for (;;)
        {
            std::string output;
            std::string error;
            unsigned bits = 0;
            m_handshakingSocket = r.socket;
            bits = r.crypto->handShakeDone(in.data(), static_cast<std::uint32_t>(in.size()), nullptr, 0, output, error);
            m_handshakingSocket = -1;
            if ((bits & mivo::Mryptovala::HS_ERROR) != 0)
            {
                devent(0, "handshake error - %s", error.c_str());
                return false;
            }
            if ((bits & mivo::Mryptovala::HS_OUTPUT) != 0)
            {
                // A token parked for a later write counts as sent; only a
                // failed write ends the exchange.
                SendBuffer(output.data(), static_cast<std::uint32_t>(output.size()), r, 0);
                if (r.closing.load())
                {
                    r.skipCloseHooks.store(true);
                    return true;
                }
            }
            if ((bits & mivo::Mryptovala::HS_DONE) != 0)
            {
                std::uint8_t result = Wire::HandshakeSucceeded;
                int userId = 0;
                {
                    Library::Thread::Lock tables(m_lock);
                    userId = r.userId;
                    if (userId > 0)
                    {
                        if (m_connectedUsers.count(userId) != 0)
                        {
                            result = Wire::HandshakeAlreadyConnected;
                            r.skipCloseHooks.store(true);
                        }
                        else
                        {
                            m_connectedUsers.emplace(userId, ConnectedUser(userId));
                        }
                    }
                }
                if (userId <= 0)
                {
                    devent(0, "handshake error - %s", "the handshake named no user");
                    return false;
                }
                // Without a main module that can ask for a second factor
                // nobody owes one; otherwise the first request decides.
                if (m_settings.owner == nullptr || !m_settings.owner->OffersUser2FASettings())
                    r.twoFactorGate.store(TwoFactorNotRequired);
                r.handshakeDone.store(1);
                SendBuffer(&result, Wire::HandshakeResultSize, r, 0);
                if (result == Wire::HandshakeAlreadyConnected)
                {
                    devent(0, "User[%u][%u] already connected", static_cast<unsigned>(userId),
                           static_cast<unsigned>(r.localPort));
                    return false;
                }
            }
            in.clear();
            if ((bits & (mivo::Mryptovala::HS_DONE | mivo::Mryptovala::HS_CONTINUE)) != 0)
                return true;
        }
    }
    catch (const std::system_error& e)
    {
        if (IsDatabaseLost(e))
        {
            const std::uint8_t result =
                e.code().category() == std::system_category() ? Wire::HandshakeOsError : Wire::HandshakeSystemError;
            SendBuffer(&result, Wire::HandshakeResultSize, r, 0);
        }
        devent(0, "handshake error - %s", e.what());
        return false;
    }
    catch (const std::exception& e)
    {
        devent(0, "handshake error - %s", e.what());
        return false;
    }
}

void TcpServer::BindUser(_SOCKET_INFORMATION& record, int userId)
{
    Library::Thread::Lock lock(m_lock);
    record.userId = userId;
    record.cancelFlag = DisconnectEvent::Get().GetEvent(userId, record.localPort);
    record.cancelFlag->store(false);
}

int UserLoginInfoValidator(CPD_CONTEXT, void* user, void* record, std::uint32_t recordSize, char* error,
                           std::uint32_t errorSize)
{
    if (record == nullptr || recordSize == 0)
        return 0;
    const LogonLayout* layout = nullptr;
    for (const LogonLayout& candidate : kLogonLayouts)
        if (candidate.size == recordSize)
            layout = &candidate;
    if (layout == nullptr)
        return 0;
    auto* bytes = static_cast<std::uint8_t*>(record);
    const std::int32_t kind = ReadInt(bytes + layout->kind);
    if (!IsHandledKind(kind))
        return 0;

    // The listener that owns the hand-shaking context; the step runs under
    // its event lock.
    TcpServer* server = dynamic_cast<TcpServer*>(mivo::Mryptovala::GetOwner(user));
    if (server == nullptr || server->GetSettings().owner == nullptr)
        return 0;
    const SocketInfoPtr connection = server->FindSockeInfoBySocket(server->m_handshakingSocket);
    const int port = connection ? connection->localPort : -1;

    // "Already authenticated" is taken only from a provider that
    // authenticated the peer itself; a provider that merely carries a name
    // and a password must have them checked.
    if (kind == 3 && (!connection || connection->provider.load() != Wire::ProviderSspi))
    {
        devent(0, "ERROR: log-on kind 3 from a provider that did not authenticate the peer; refused");
        if (layout->status >= 0)
        {
            const std::int32_t refused = -1;
            std::memcpy(bytes + layout->status, &refused, sizeof(refused));
        }
        return 0;
    }

    std::string login = ReadText(bytes, recordSize, layout->user);
    std::string password = ReadText(bytes, recordSize, layout->password);
    const int extra = layout->extra >= 0 ? ReadInt(bytes + layout->extra) : 0;
    // The module reads the name from a buffer of 128 bytes.
    std::vector<char> loginBuffer(std::max<std::size_t>(login.size() + 1, 128), '\0');
    std::copy(login.begin(), login.end(), loginBuffer.begin());
    int userId = -1;
    const bool valid = server->GetSettings().owner->ValidateUserLoginInfo(port, kind, loginBuffer.data(),
                                                                          password.c_str(), extra, userId);
    Wipe(password);
    explicit_bzero(loginBuffer.data(), loginBuffer.size());
    Wipe(login);

    if (valid && userId > 0)
    {
        if (layout->status >= 0)
        {
            const std::int32_t ok = 0;
            std::memcpy(bytes + layout->status, &ok, sizeof(ok));
        }
        if (connection)
            server->BindUser(*connection, userId);
        return 1;
    }
    if (layout->status >= 0)
    {
        const std::int32_t refused = -1;
        std::memcpy(bytes + layout->status, &refused, sizeof(refused));
    }
    else if (error != nullptr && errorSize > 0)
    {
        std::snprintf(error, errorSize, "%s", "User not found");
    }
    return 0;
}
