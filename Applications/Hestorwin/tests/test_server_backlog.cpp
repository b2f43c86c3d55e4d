// A reconnect storm: 300 clients connect at the same moment, as they do
// after a restart of the server. The listen backlog must hold them all, so
// that every connection completes its TCP handshake at once and the server
// takes it from the queue, instead of the kernel dropping the connection
// requests that do not fit and the clients trying again one, three, seven
// seconds later.

#include "NetServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace hestor_test;
using namespace std::chrono_literals;

namespace
{

constexpr int kConnections = 300;
constexpr auto kBound = 5s;

int Remaining(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Polls the sockets (bounded by the deadline) until each has shown the
// event, or an error or hang-up, once; calls seen for each as it does.
// Answers how many did.
int WaitForEach(const std::vector<int>& sockets, short event, std::chrono::steady_clock::time_point deadline,
                const std::function<void(int fd, std::size_t index)>& seen)
{
    std::vector<bool> done(sockets.size(), false);
    int count = 0;
    while (count < static_cast<int>(sockets.size()) && Remaining(deadline) > 0)
    {
        std::vector<pollfd> entries;
        std::vector<std::size_t> index;
        for (std::size_t i = 0; i < sockets.size(); ++i)
            if (!done[i])
            {
                entries.push_back(pollfd{sockets[i], event, 0});
                index.push_back(i);
            }
        if (::poll(entries.data(), entries.size(), std::min(Remaining(deadline), 100)) < 0 && errno != EINTR)
            break;
        for (std::size_t k = 0; k < entries.size(); ++k)
            if ((entries[k].revents & (event | POLLERR | POLLHUP)) != 0)
            {
                seen(entries[k].fd, index[k]);
                done[index[k]] = true;
                ++count;
            }
    }
    return count;
}

} // namespace

TEST(HestorBacklog, ThreeHundredConnectionsAtOnceAreAllTakenWithinFiveSeconds)
{
    NetServerOptions options;
    options.users = 1;
    options.tls = false;
    NetServer server(options);

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    // Every connection request goes out before any is waited for.
    std::vector<int> sockets;
    for (int i = 0; i < kConnections; ++i)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0) << errno;
        sockets.push_back(fd);
        const int rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        ASSERT_TRUE(rc == 0 || errno == EINPROGRESS) << "connect " << i << ": " << errno;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + kBound;

    // 1. Every TCP handshake completes: the socket turns writable without
    //    an error.
    const int connected = WaitForEach(sockets, POLLOUT, deadline,
                                      [](int fd, std::size_t i)
                                      {
                                          int error = 0;
                                          socklen_t length = sizeof(error);
                                          ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
                                          EXPECT_EQ(error, 0) << "connection " << i;
                                      });
    EXPECT_EQ(connected, kConnections) << "TCP handshakes completed within " << kBound.count() << " s";

    // 2. The server takes every one of them from the queue: each gets the
    //    server's first handshake frame or, past the instance's limit of
    //    connections, is closed at once.
    const int taken = WaitForEach(sockets, POLLIN, deadline, [](int, std::size_t) {});
    EXPECT_EQ(taken, kConnections) << "connections the server took within " << kBound.count() << " s";

    for (int fd : sockets)
        ::close(fd);

    // The storm passed: once the server has closed the connections left
    // behind, the instance serves as before.
    std::unique_ptr<TestClient> client;
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until)
    {
        client = std::make_unique<TestClient>(server.Port(), server.ClientOptions(0));
        if (client->Handshake(10s) == 0)
            break;
        client.reset();
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(client) << server.Logs();
    CAlert data;
    data << 1;
    ASSERT_TRUE(client->Request("MIVO", "Echo", 1, data));
    EXPECT_TRUE(client->ReadAlert());
}
