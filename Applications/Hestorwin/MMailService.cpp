#include "MMailService.h"

#include "FileUtils.h"

#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{
constexpr char kSendName[] = "MMLSend_Ex3";
constexpr unsigned kErrorSize = 1024;

void Wipe(std::string& secret) noexcept
{
    ::explicit_bzero(secret.data(), secret.size());
    secret.clear();
}
} // namespace

MMailService::MMailService(const std::string& server, std::uint16_t port, const std::string& user,
                           const std::string& password, const std::string& fromAddress)
    : m_server(server), m_port(port), m_user(user), m_password(password), m_fromAddress(fromAddress)
{
    try
    {
        LoadDll(LibraryName);
    }
    catch (...)
    {
        Wipe(m_password);
        throw;
    }
}

MMailService::~MMailService()
{
    Free();
    Wipe(m_password);
}

MMailService::MMailService(MMailService&& other) noexcept
    : m_library(std::exchange(other.m_library, nullptr)), m_send(std::exchange(other.m_send, nullptr)),
      m_server(std::move(other.m_server)), m_port(other.m_port), m_user(std::move(other.m_user)),
      m_password(std::move(other.m_password)), m_fromAddress(std::move(other.m_fromAddress))
{
    Wipe(other.m_password);
}

MMailService& MMailService::operator=(MMailService&& other) noexcept
{
    if (this != &other)
    {
        Free();
        Wipe(m_password);
        m_library = std::exchange(other.m_library, nullptr);
        m_send = std::exchange(other.m_send, nullptr);
        m_server = std::move(other.m_server);
        m_port = other.m_port;
        m_user = std::move(other.m_user);
        m_password = std::move(other.m_password);
        m_fromAddress = std::move(other.m_fromAddress);
        Wipe(other.m_password);
    }
    return *this;
}

void MMailService::Free() noexcept
{
    m_send = nullptr;
    if (m_library != nullptr)
        FreeLibrary(std::exchange(m_library, nullptr));
}

void MMailService::LoadDll(const std::string& name)
{
    // Always from the program folder: a bare name would let the library
    // search path pick a transport.
    const std::string path = Library::FileUtils::GetFullPath(name);
    HMODULE library = LoadLibrary(path.c_str());
    if (library == nullptr)
        throw std::runtime_error("Unable to load " + name);
    auto send = GetProcAddressAs<SendFunction>(library, kSendName);
    if (send == nullptr)
    {
        FreeLibrary(library);
        throw std::runtime_error(std::string("Function ") + kSendName + " not found in mmail.dll");
    }
    Free();
    m_library = library;
    m_send = send;
}

bool MMailService::SendMessage(const std::string& to, const std::string& subject, const std::string& body) const
{
    if (m_send == nullptr)
        throw std::runtime_error("MMLSendMsgEx not loaded");
    std::vector<char> error(kErrorSize, '\0');
    const int result = m_send(m_server.c_str(), m_port, m_user.c_str(), m_password.c_str(), m_fromAddress.c_str(),
                              to.c_str(), "", "", subject.c_str(), body.c_str(), error.data(), kErrorSize);
    if (result == 0)
    {
        error.back() = '\0';
        throw std::runtime_error(error.data());
    }
    return true;
}
