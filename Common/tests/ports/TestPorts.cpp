#include "TestPorts.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>

namespace hestor_testing
{

namespace
{

// Ports come from 10000 to 19999: below the system's range of source ports
// (a port from that range, free when looked at, may become the source port
// of some outgoing connection before the server binds it) and below the
// ports of the throwaway database clusters.
constexpr int kLowest = 10000;
constexpr int kAbove = 20000;

const char* const kClaimDirectory = "/tmp/hestor-test-ports";

// Binds a port (0: any) on all addresses and lets it go again; the port
// bound, or 0.
int TryBind(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof(address);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

// The first port of the system's range of source ports.
int FirstEphemeralPort()
{
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int first = 0;
    return range >> first ? first : 0;
}

// The claim directory, made on first use. Everyone may write in it (test
// runs of several users can share a machine); the sticky bit keeps each
// user's files to himself.
bool ClaimDirectoryReady()
{
    if (::mkdir(kClaimDirectory, 01777) == 0)
        ::chmod(kClaimDirectory, 01777); // the umask took bits away
    struct stat status
    {
    };
    return ::stat(kClaimDirectory, &status) == 0 && S_ISDIR(status.st_mode);
}

// Takes the claim on a port: the open, locked file descriptor, or -1 when
// another process holds it. The descriptor stays open, and so the lock held,
// until the process ends; it is closed on exec, so the servers that tests
// start do not inherit claims.
int TakeClaim(int port)
{
    const std::string path = std::string(kClaimDirectory) + "/" + std::to_string(port);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int ClaimFreePort()
{
    static std::mutex lock;
    static unsigned next = static_cast<unsigned>(::getpid()) * 7919u +
                           static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    if (FirstEphemeralPort() >= kAbove && ClaimDirectoryReady())
    {
        constexpr unsigned span = kAbove - kLowest;
        std::lock_guard<std::mutex> guard(lock);
        for (unsigned tries = 0; tries < span; ++tries)
        {
            const int port = kLowest + static_cast<int>(next++ % span);
            const int claim = TakeClaim(port);
            if (claim < 0)
                continue;
            if (TryBind(port) == port)
                return port; // the claim stays open on purpose
            ::close(claim);
        }
    }
    // A machine whose source ports start low: the system's choice is the
    // best left.
    if (const int port = TryBind(0))
        return port;
    throw std::runtime_error("no free port");
}

} // namespace hestor_testing
