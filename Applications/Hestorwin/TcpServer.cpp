#include "TcpServer.h"

#include <ravek/events.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

TcpServer::~TcpServer()
{
    network_stop();
}

bool TcpServer::init(const std::string& port, const std::string& serverName, const std::string& serverPassword,
                     const std::string& thirdCredential, int keepAliveSeconds)
{
    m_serverName = serverName;
    m_serverPassword = serverPassword;
    m_thirdCredential = thirdCredential;
    m_keepAlive = keepAliveSeconds;

    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(port.c_str(), &end, 10);
    if (port.empty() || errno != 0 || end == nullptr || *end != '\0' || number < 1 || number > 65535)
        return false;
    m_port = static_cast<std::uint16_t>(number);

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        devent(0, "socket() failed with error %d", errno);
        return false;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(m_port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    {
        devent(0, "bind() failed with error %d", errno);
        ::close(fd);
        return false;
    }
    if (::listen(fd, 5) != 0)
    {
        devent(0, "listen() failed with error %d", errno);
        ::close(fd);
        return false;
    }
    m_socket = fd;
    m_listening.store(true);
    return true;
}

bool TcpServer::network_stop()
{
    m_listening.store(false);
    if (m_socket >= 0)
    {
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_socket = -1;
    }
    return true;
}
