// A full instance under load: 63 clients at once, each with 1,000 request
// round trips through the test module; the 64th client is turned away; when
// they have left, the server holds no more threads or descriptors than
// before.

#include "NetServer.h"
#include "TestClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace hestor_test;
using namespace std::chrono_literals;

namespace
{

constexpr int kClients = 63;
constexpr int kRounds = 1000;

std::size_t CountEntries(const std::string& folder)
{
    std::error_code ec;
    std::size_t count = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        ++count;
    return count;
}

struct Usage
{
    std::size_t threads = 0;
    std::size_t descriptors = 0;
};

Usage UsageOf(pid_t pid)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    return {CountEntries(proc + "/task"), CountEntries(proc + "/fd")};
}

// Waits (bounded) until the usage is back at most at the mark.
Usage SettleAt(pid_t pid, const Usage& mark)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    Usage now = UsageOf(pid);
    while ((now.threads > mark.threads || now.descriptors > mark.descriptors) &&
           std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(50ms);
        now = UsageOf(pid);
    }
    return now;
}

// One client's work: requests with their own number and payload, each reply
// checked against its request.
int RunClient(TestClient& client, int index)
{
    int failures = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        const int number = index * kRounds + round + 1;
        const std::string payload = "client " + std::to_string(index) + " round " + std::to_string(round);
        CAlert data;
        data << payload;
        if (!client.Request("MIVO", "Echo", number, data))
            return failures + 1;
        std::optional<TestClient::Received> received = client.ReadAlert(30s);
        if (!received)
            return failures + 1;
        Reply reply = ReadEnvelope(received->alert);
        std::string echoed;
        reply.data >> echoed;
        if (reply.number != number || reply.errorFlag != 0 || echoed != payload || received->flags != 1)
            ++failures;
    }
    return failures;
}

} // namespace

TEST(HestorLoad, SixtyThreeClientsAThousandRoundTripsEach)
{
    NetServerOptions options;
    options.users = kClients + 1;
    options.tls = false;
    options.concurrentLinks = 8;
    NetServer server(options);
    const pid_t pid = server.Pid();

    // One visit first, so that whatever the first connection sets up for
    // good is there before the mark.
    {
        auto visitor = server.Connect(kClients);
        CAlert data;
        data << 1;
        ASSERT_TRUE(visitor->Request("MIVO", "Echo", 1, data));
        ASSERT_TRUE(visitor->ReadAlert());
    }
    ASSERT_TRUE(server.WaitForLog("test module MIVO: Reset " + std::to_string(NetServer::UserId(kClients)) + " "))
        << server.Logs();
    const Usage before = SettleAt(pid, UsageOf(pid));

    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < kClients; ++i)
    {
        clients.push_back(server.Connect(i));
        ASSERT_FALSE(HasFailure());
    }

    // The poll list is full: the 64th is closed before any byte is sent.
    {
        RawConnection extra(server.Port());
        EXPECT_TRUE(extra.WaitClosed());
        EXPECT_TRUE(extra.Received().empty());
        EXPECT_TRUE(server.WaitForLog("Too many connections - closing socket...")) << server.Logs();
    }

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
        threads.emplace_back([&, i] { failures += RunClient(*clients[i], i); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);

    clients.clear();
    ASSERT_TRUE(server.WaitForCount("test module MIVO: Reset", kClients + 1)) << server.Logs();
    const Usage after = SettleAt(pid, before);
    EXPECT_LE(after.threads, before.threads);
    EXPECT_LE(after.descriptors, before.descriptors);

    // And the instance still serves.
    auto client = server.Connect(0);
    CAlert data;
    data << 2;
    ASSERT_TRUE(client->Request("MIVO", "Echo", 2, data));
    EXPECT_TRUE(client->ReadAlert());
}
