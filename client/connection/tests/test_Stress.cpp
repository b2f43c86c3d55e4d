// Many callers on one connection at once, with everything else the
// connection carries going on between their replies: notifications before
// and after replies, alerts that await no reply, replies nobody waits for
// (any more), keep-alives and replies large enough to need many reads.
// Every call must get its own reply; a lost reply or a lost wake-up shows
// as a call that fails or hangs (BoundedThreads then ends the program).
#include "ParlinkTestSupport.h"

#include "RequestNumber.h"
#include "WireProtocol.h"

#include <atomic>
#include <chrono>
#include <ostream>
#include <random>
#include <string>
#include <thread>

using namespace parlink_test;

namespace
{

struct StressCase
{
    const char* name;
    int workers; // of the server: 0 answers in arrival order, more answer in any order
    int threads;
    int requests; // per thread
};

// Named in the test's output by its name, not its bytes.
void PrintTo(const StressCase& c, std::ostream* out)
{
    *out << c.name;
}

const StressCase kStressCases[] = {
    {"InOrder", 0, 12, 150},
    {"AnyOrder", 4, 16, 200},
    {"ManyWorkers", 16, 24, 120},
};

class ParlinkStressTest : public ParlinkTest, public ::testing::WithParamInterface<StressCase>
{
};

// What one call asks for, chosen from the thread's own random numbers.
enum class Kind
{
    Echo,
    // An echo large enough to be compressed: its sender encrypts it under
    // the send lock itself while the others' requests are handed in.
    Large,
    Notify,
    NotifyFirst,
    Big,
    AlertOnly,
    GiveUp
};

Kind Choose(std::mt19937& random)
{
    // Each kind up to its bound of a roll of 100: the rest give up.
    struct Share
    {
        unsigned below;
        Kind kind;
    };
    static constexpr Share kShares[] = {{48, Kind::Echo},        {50, Kind::Large}, {60, Kind::Notify},
                                        {70, Kind::NotifyFirst}, {80, Kind::Big},   {92, Kind::AlertOnly}};
    const unsigned roll = random() % 100;
    for (const Share& share : kShares)
        if (roll < share.below)
            return share.kind;
    return Kind::GiveUp;
}

// A short pause now and then, so the threads meet in ever other orders.
void Jitter(std::mt19937& random)
{
    const unsigned roll = random() % 16;
    if (roll == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
    else if (roll < 4)
        std::this_thread::yield();
}

} // namespace

TEST_P(ParlinkStressTest, EveryCallGetsItsOwnReplyWhateverElseTheConnectionCarries)
{
    const StressCase& c = GetParam();
    TestServerOptions options = ServerOptions();
    options.workers = c.workers;
    StartServer(std::move(options));
    ASSERT_EQ(Init(WriteSettings(m_provider)), 1);
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();

    std::atomic<int> failed{0};
    std::atomic<int> wrong{0};
    std::atomic<int> running{c.threads};
    BoundedThreads threads;
    for (int t = 0; t < c.threads; ++t)
    {
        threads.Start(
            [&, t]
            {
                std::mt19937 random(static_cast<unsigned>(7919 * (t + 1)));
                for (int i = 0; i < c.requests; ++i)
                {
                    Jitter(random);
                    const Kind kind = Choose(random);
                    const std::int32_t number = NextRequestNumber();
                    CAlert data;
                    int bigSize = 0;
                    const char* function = "Echo";
                    switch (kind)
                    {
                    case Kind::Echo:
                        data << t << i << std::string(random() % 3000, static_cast<char>('a' + t % 26));
                        break;
                    case Kind::Large:
                        data << t << i
                             << std::string(Wire::CompressAbove + random() % 4096, static_cast<char>('a' + t % 26));
                        break;
                    case Kind::Notify:
                        function = "Notify";
                        data << t << i;
                        break;
                    case Kind::NotifyFirst:
                        function = "NotifyFirst";
                        data << t << i;
                        break;
                    case Kind::Big:
                        function = "Big";
                        bigSize = static_cast<int>(random() % 300000);
                        data << bigSize;
                        break;
                    case Kind::AlertOnly:
                        data << t << i;
                        break;
                    case Kind::GiveUp:
                        // Held by the server and given up at once; the
                        // reply comes later for a waiter that is gone.
                        function = "Hold";
                        break;
                    }
                    const std::string request =
                        MakeRequest("MIVO", function, number, kind == Kind::GiveUp ? nullptr : &data);
                    if (kind == Kind::AlertOnly)
                    {
                        if (MA_SendAlert(request.data(), static_cast<std::int32_t>(request.size())) != 1)
                            ++failed;
                        continue;
                    }
                    void* reply = nullptr;
                    std::int32_t size = 0;
                    const int timeout = kind == Kind::GiveUp ? 0 : 60000;
                    const int got =
                        MA_SendRecv(request.data(), static_cast<std::int32_t>(request.size()), &reply, &size, timeout);
                    // A call that gives up at once still gets its reply
                    // when that came before its last look; it is then its
                    // own, like any other.
                    if (kind == Kind::GiveUp && got == 0)
                        continue;
                    if (got != 1)
                    {
                        ++failed;
                        continue;
                    }
                    CAlert answer(reply, static_cast<unsigned>(size));
                    std::string target, name;
                    std::int32_t replyNumber = 0, error = -1;
                    answer >> target >> name >> replyNumber >> error;
                    bool right = replyNumber == number && name == function && error == 0;
                    // The held request carried no data, so neither does its reply.
                    if (kind != Kind::GiveUp)
                    {
                        CAlert nested;
                        answer >> nested;
                        if (kind == Kind::Big)
                        {
                            std::string text;
                            nested >> text;
                            right = right && text.size() == static_cast<std::size_t>(bigSize);
                        }
                        else
                        {
                            std::int32_t thread = -1, index = -1;
                            nested >> thread >> index;
                            right = right && thread == t && index == i;
                        }
                    }
                    MA_FreeRdata(reply);
                    if (!right)
                        ++wrong;
                }
                --running;
            });
    }
    // Meanwhile the server answers what was given up, sends keep-alives,
    // notices and replies of numbers nobody waits for, between the callers'
    // replies.
    threads.Start(
        [&]
        {
            std::int32_t stray = -1000000;
            while (running.load() > 0)
            {
                m_server->ReleaseHeld();
                m_server->SendKeepAliveToAll();
                m_server->NotifyAll(stray, (stray & 1) != 0);
                m_server->SendToAll(Wire::FlagReplyAwaited, MakeRequest("MIVO", "Stray", --stray), true);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            m_server->ReleaseHeld();
        });
    threads.Join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    // The connection is still whole and serves the next call.
    const std::int32_t last = NextRequestNumber();
    EXPECT_EQ(Call("Echo", last).number, last);
}

INSTANTIATE_TEST_SUITE_P(Stress, ParlinkStressTest, ::testing::ValuesIn(kStressCases),
                         [](const ::testing::TestParamInfo<StressCase>& info) { return info.param.name; });
