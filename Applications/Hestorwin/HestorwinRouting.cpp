// The server core's request routing, its close hook and the handshake
// questions it forwards to the main database module: the ServerCore side
// of the listeners.
#include "Hestorwin.h"

#include "Envelope.h"
#include "ServiceCommands.h"
#include "Utils/StringUtils.h"
#include "Win32Linux.h"

#include <ravek/events.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <vector>

namespace
{

constexpr char kServiceTarget[] = "SERVICE_BASENAME";
constexpr char kInactivePeriodTarget[] = "INACTIVE_PERIOD";
constexpr char kTwoFactorTarget[] = "2FA";
constexpr char kCheckUserBlockStatus[] = "CHECK_USER_BLOCK_STATUS";
constexpr char kInitFunction[] = "INIT";

// Error codes of the server's own error replies.
constexpr int kErrorNoModule = 1;
constexpr int kErrorException = 4;

// A request's target in capitals, converted only when it holds a small
// letter or a byte beyond ASCII: the clients send their targets in capitals
// nearly always, and below 0x80 only 'a'..'z' change.
void MakeTargetUpper(std::string& target)
{
    for (const char c : target)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (byte >= 'a' && byte <= 'z'))
        {
            target = Library::Utils::UppercaseConvert(target);
            return;
        }
    }
}

// The message of a failed request as the client gets it: in the one-byte
// code page when it came as UTF-8.
std::string ClientText(const std::string& message)
{
    return IsUTF8(message.c_str()) ? IconvConvert(message, false) : message;
}

// The main database module's "Init" reply data refuses the log-on: its
// version check failed or its status is not "connected" (wrong address, no
// database connection). Data that cannot be read refuses too.
bool InitRefused(int errorFlag, const CAlert& data)
{
    if (errorFlag != Protocol::ReplySucceeded)
        return true;
    try
    {
        CAlert copy(data.get_data(), data.get_size());
        int versionCheck = 0;
        int status = 0;
        copy >> versionCheck >> status;
        return versionCheck != 1 || status != 1;
    }
    catch (const std::exception&)
    {
        return true;
    }
}

} // namespace

bool CHestorwin::Process(CAlert& request, hestor::RequestConnection& connection, ChangeNotificationSet& changes)
{
    const int userId = connection.UserId();
    const int port = connection.Port();
    const std::string& address = connection.Address();
    Protocol::Envelope envelope;
    const std::string& target = envelope.target;
    const std::string& function = envelope.function;
    int& errorFlag = envelope.errorFlag;
    CAlert& data = envelope.data;
    bool fatal = false;
    std::string failure;
    try
    {
        // The data is read into the block the connection's last reply was
        // written in, room left before it for the reply's head: the module
        // writes its reply there, in pages already there, and it is sent
        // from there.
        Protocol::ReadRequest(request, envelope, ReplyHome(userId, port));
        // The envelope holds all of the request now and the reply is written
        // from it: the request's image goes before a module works on a large
        // request.
        request.clear();
        MakeTargetUpper(envelope.target);

        if (target == kServiceTarget)
        {
            errorFlag = ServiceCommand(connection, function, m_settingsPath, data) ? 1 : 0;
        }
        else if (target == kInactivePeriodTarget)
        {
            // Read without counting them off: the data goes back as it came.
            int seconds = 0;
            int event = 0;
            data.get_field(&seconds);
            data.get_field(&event);
            connection.CheckInactivePeriod(seconds, event);
        }
        else if (target == kTwoFactorTarget)
        {
            // The error flag stays 0: the reply data carries the outcome.
            connection.ProcessTwoFactor(data);
        }
        else
        {
            tagModuleFunc module;
            if (!FindModule(target, module))
            {
                errorFlag = Protocol::ReplyFailed;
                Protocol::WriteErrorData(data, function, kErrorNoModule, "the base module is not found");
            }
            else
            {
                // A gate entry gets the whole name with the function.
                const std::string name = IsComplexDBName(target) ? target + "\\" + function : function;
                int result = 0;
                if (module.Execute2 != nullptr && IsStarted())
                    result = module.Execute2(name, data, userId, port, address, changes);
                else
                    result = module.Execute(name, data, userId, port, address);
                errorFlag = result == 0 ? 1 : 0;
            }
        }
    }
    catch (const CAlertException& e)
    {
        failure = std::string("Probably invalid protocol version [") + e.what() + "]";
    }
    catch (const std::bad_alloc& e)
    {
        failure = std::string("Fatal: Out of Memory [") + e.what() + "]";
        fatal = true;
    }
    catch (const std::exception& e)
    {
        failure = std::string("Fatal: [") + e.what() + "]";
        fatal = true;
    }
    catch (...)
    {
        failure = "An unknown error exception";
        fatal = true;
    }
    if (!failure.empty())
    {
        devent(0, "ERROR: user_id[%d]: %s", userId, failure.c_str());
        errorFlag = Protocol::ReplyFailed;
        Protocol::WriteErrorData(data, function, kErrorException, ClientText(failure));
    }

    // The reply names the target in upper case, however far the request
    // could be read.
    MakeTargetUpper(envelope.target);
    // The main database module's "Init" reply decides whether the
    // connection may go on.
    if (target == ModuleKeys::MIVO && Library::Utils::UppercaseConvert(function) == kInitFunction &&
        InitRefused(errorFlag, data))
        connection.RefuseLogOn();
    Protocol::WriteReply(request, envelope);
    return fatal;
}

bool CHestorwin::ServiceCommand(hestor::RequestConnection& connection, const std::string& function,
                                const std::string& settingsPath, CAlert& data)
{
    if (function == kCheckUserBlockStatus)
        return CheckUserBlockStatus(connection.UserId(), connection.Port(), function, data);

    hestor::services::ServiceContext context;
    context.userId = connection.UserId();
    context.port = connection.Port();
    context.settingsPath = settingsPath;
    context.statistics.getConnectTime = [&connection](SYSTEMTIME& connectTime)
    { return connection.GetConnectTime(connectTime); };
    context.statistics.takeConnectedUser = [&connection](ConnectedUser&& keeper)
    { return connection.TakeConnectedUserData(std::move(keeper)); };
    int errorFlag = 1;
    // Any other function: the data goes back as it came, flagged as failed.
    if (!hestor::services::RunServiceFunction(function, context, data, errorFlag))
        return true;
    return errorFlag != 0;
}

bool CHestorwin::CheckUserBlockStatus(int userId, int port, const std::string& function, CAlert& data)
{
    tagModuleFunc mivo;
    if (!FindModule(ModuleKeys::MIVO, mivo) || mivo.mivo_CheckUserBlockStatus == nullptr)
    {
        Protocol::WriteErrorData(data, function, kErrorNoModule, "the user block status service is not available");
        return true;
    }
    return mivo.mivo_CheckUserBlockStatus(userId, port, &data) != 0;
}

bool CHestorwin::GetUser2FASettings(int userId, int port, CAlert& data)
{
    tagModuleFunc mivo;
    if (!FindModule(ModuleKeys::MIVO, mivo) || mivo.mivo_GetUser2FASettings == nullptr)
        return false;
    return mivo.mivo_GetUser2FASettings(userId, port, &data) != 0;
}

bool CHestorwin::OffersUser2FASettings() const
{
    tagModuleFunc mivo;
    return FindModule(ModuleKeys::MIVO, mivo) && mivo.mivo_GetUser2FASettings != nullptr;
}

void CHestorwin::SetUserBlockStatus(int userId, int port, int seconds)
{
    tagModuleFunc mivo;
    if (FindModule(ModuleKeys::MIVO, mivo) && mivo.mivo_SetUserBlockStatus != nullptr)
        mivo.mivo_SetUserBlockStatus(userId, port, seconds);
}

bool CHestorwin::SendSMSMessage(int userId, int port, CAlert& data)
{
    tagModuleFunc mivo;
    if (!FindModule(ModuleKeys::MIVO, mivo) || mivo.mivo_SendSMSMessage == nullptr)
        return false;
    return mivo.mivo_SendSMSMessage(userId, port, &data) != 0;
}

std::shared_ptr<Library::BlockHome> CHestorwin::ReplyHome(int userId, int port)
{
    // The homes this thread found last, one place per user and port, each
    // with the count of changes it was found at: a thread mostly serves the
    // same few connections.
    struct Found
    {
        const CHestorwin* core = nullptr;
        std::uint64_t changed = 0;
        int userId = 0;
        int port = 0;
        std::shared_ptr<Library::BlockHome> home;
    };
    constexpr std::size_t kFound = 32;
    thread_local Found found[kFound];
    Found& place = found[(static_cast<unsigned>(userId) * 31u + static_cast<unsigned>(port)) % kFound];
    if (place.core == this && place.userId == userId && place.port == port &&
        place.changed == s_tablesChanged.load(std::memory_order_acquire))
        return place.home;
    hestor::ExclusiveLock<hestor::Mutex> lock(m_homesLock);
    std::shared_ptr<Library::BlockHome>& home = m_replyHomes[{port, userId}];
    if (!home)
        home = std::make_shared<Library::BlockHome>(Protocol::KeptReplyLimit);
    place.core = this;
    place.changed = s_tablesChanged.load(std::memory_order_relaxed);
    place.userId = userId;
    place.port = port;
    place.home = home;
    return home;
}

std::size_t CHestorwin::KeptReplyBlock(int userId, int port) const
{
    hestor::ExclusiveLock<hestor::Mutex> lock(m_homesLock);
    const auto found = m_replyHomes.find({port, userId});
    return found == m_replyHomes.end() ? 0 : found->second->Kept();
}

void CHestorwin::CloseConnection(int userId, int port, const std::string& address)
{
    std::shared_ptr<Library::BlockHome> home;
    {
        hestor::ExclusiveLock<hestor::Mutex> lock(m_homesLock);
        const auto found = m_replyHomes.find({port, userId});
        if (found != m_replyHomes.end())
        {
            home = std::move(found->second);
            m_replyHomes.erase(found);
            s_tablesChanged.fetch_add(1, std::memory_order_release);
        }
    }
    // A reply still on its way frees its block once it is sent.
    if (home)
        home->Close();

    std::vector<PFN_Reset> resets;
    {
        hestor::SharedLock guard(m_tablesLock);
        for (const auto& [key, entry] : m_modules)
            if (entry.Reset != nullptr)
                resets.push_back(entry.Reset);
    }
    // Gate entries share the gates module's Reset and each call it again.
    for (PFN_Reset reset : resets)
        reset(userId, port, std::string(address));
}

bool CHestorwin::RetrieveKey(const unsigned char* keyId, int& userId, int& secret, int& bits, std::string& key,
                             int port)
{
    tagModuleFunc mivo;
    if (keyId == nullptr || !FindModule(ModuleKeys::MIVO, mivo) || mivo.RSA_KeyData == nullptr)
        return false;
    userId = 0;
    secret = 0;
    bits = 0;
    key.clear();

    std::string keyIdText = Library::Utils::BytesToHex(keyId, 8);
    int moduleKeyId = 0;
    int moduleUserId = 0;
    std::string secretText;
    int keyBits = 0;
    MODULE_TIMESTAMP time{};
    std::string keyText;
    std::string disabled;
    if (mivo.RSA_KeyData(&moduleKeyId, &moduleUserId, keyIdText, secretText, &keyBits, &time, keyText, disabled,
                         port) == 0)
        return false;
    key = Library::Utils::HexToBytes(keyText);
    secret = secretText != "n" ? 1 : 0;
    bits = keyBits;
    if (key.empty())
        return false;
    userId = moduleUserId;
    return disabled == "n";
}

bool CHestorwin::ValidateUserLoginInfo(int port, int kind, char* login, const char* password, int extra, int& userId)
{
    tagModuleFunc mivo;
    if (!FindModule(ModuleKeys::MIVO, mivo) || mivo.mivo_CheckUserLoginInfo == nullptr)
        return false;
    return mivo.mivo_CheckUserLoginInfo(port, kind, login, password, extra, &userId) != 0;
}
