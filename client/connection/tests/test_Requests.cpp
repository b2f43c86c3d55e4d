// Requests and their replies, waits, notifications and the alert callback,
// over an established connection to the test server.
#include "ParlinkTestSupport.h"

#include "Domain/ChangeNotification.h"
#include "RequestNumber.h"
#include "WireProtocol.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

using namespace parlink_test;

namespace
{

class ParlinkRequestTest : public ParlinkTest
{
protected:
    void Connect(TestServerOptions options)
    {
        StartServer(std::move(options));
        ASSERT_EQ(Init(WriteSettings(m_provider)), 1);
        ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    }
    void Connect() { Connect(ServerOptions()); }
};

struct WaitLog
{
    std::atomic<int> pending{0};
    std::atomic<int> done{0};
    std::atomic<int> answerAfter{-1}; // answer false after this many pending calls; -1 never
};

bool WaitCallback(void* argument, bool finished)
{
    auto* log = static_cast<WaitLog*>(argument);
    if (finished)
    {
        ++log->done;
        return true;
    }
    int calls = ++log->pending;
    return log->answerAfter < 0 || calls < log->answerAfter;
}

} // namespace

TEST_F(ParlinkRequestTest, ReplyCarriesTheRequestNumberAndData)
{
    Connect();
    CAlert data;
    data << std::string("payload") << 17;
    std::string request = MakeRequest("MIVO", "GetTable", 123, &data);
    void* reply = nullptr;
    std::int32_t size = 0;
    ASSERT_EQ(MA_SendRecv(request.data(), static_cast<std::int32_t>(request.size()), &reply, &size, 60000), 1);
    ASSERT_NE(reply, nullptr);
    CAlert answer(reply, static_cast<unsigned>(size));
    std::string target, function, text;
    std::int32_t number = 0, error = -1, value = 0;
    CAlert nested;
    answer >> target >> function >> number >> error >> nested;
    nested >> text >> value;
    EXPECT_EQ(target, "MIVO");
    EXPECT_EQ(function, "GetTable");
    EXPECT_EQ(number, 123);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(text, "payload");
    EXPECT_EQ(value, 17);
    EXPECT_EQ(MA_FreeRdata(reply), 0);
    // Given back twice, or never handed out: ignored.
    EXPECT_EQ(MA_FreeRdata(reply), 0);
    int local = 0;
    EXPECT_EQ(MA_FreeRdata(&local), 0);
    // The request travelled with flag 1.
    std::vector<Received> log = m_server->ReceivedLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].flags, Wire::FlagReplyAwaited);
}

TEST_F(ParlinkRequestTest, CAlertSendRecvReplacesTheAlert)
{
    Connect();
    CAlert data;
    data << std::string("x");
    CAlert alert;
    alert << std::string("MIVO") << std::string("CheckBase") << 55 << data;
    ASSERT_TRUE(MA_CAlertSendRecv(alert));
    std::string target, function;
    std::int32_t number = 0, error = -1;
    alert >> target >> function >> number >> error;
    EXPECT_EQ(function, "CheckBase");
    EXPECT_EQ(number, 55);
    EXPECT_EQ(error, 0);
}

TEST_F(ParlinkRequestTest, SixteenThreadsEachGetTheirOwnReplies)
{
    Connect();
    constexpr int kThreads = 16;
    constexpr int kRequests = 1000;
    std::atomic<int> good{0};
    std::atomic<int> bad{0};
    BoundedThreads threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.Start(
            [&, t]
            {
                for (int i = 0; i < kRequests; ++i)
                {
                    std::int32_t number = NextRequestNumber();
                    CAlert data;
                    data << t << i;
                    std::string request = MakeRequest("MIVO", "Echo", number, &data);
                    void* reply = nullptr;
                    std::int32_t size = 0;
                    if (MA_SendRecv(request.data(), static_cast<std::int32_t>(request.size()), &reply, &size, 60000) !=
                        1)
                    {
                        ++bad;
                        continue;
                    }
                    CAlert answer(reply, static_cast<unsigned>(size));
                    std::string target, function;
                    std::int32_t replyNumber = 0, error = 0, thread = -1, index = -1;
                    CAlert nested;
                    answer >> target >> function >> replyNumber >> error >> nested;
                    nested >> thread >> index;
                    MA_FreeRdata(reply);
                    (replyNumber == number && thread == t && index == i ? good : bad)++;
                }
            });
    }
    threads.Join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(good.load(), kThreads * kRequests);
}

TEST_F(ParlinkRequestTest, ACallerBesideALongWaitGetsEveryReplyAndSoDoesTheLongWait)
{
    // With two callers waiting the connection thread reads for both; the
    // one whose reply is held waits on while the other's calls come and
    // go, and a caller alone afterwards reads its replies itself again.
    Connect();
    std::atomic<std::int32_t> held{0};
    BoundedThreads threads;
    threads.Start([&] { held = Call("Hold", 900, 60000).number; });
    ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->HeldCount() == 1; }, 20000));
    for (std::int32_t number = 901; number <= 1000; ++number)
        ASSERT_EQ(Call("Echo", number, 5000).number, number);
    m_server->ReleaseHeld();
    threads.Join();
    EXPECT_EQ(held.load(), 900);
    for (std::int32_t number = 1001; number <= 1010; ++number)
        EXPECT_EQ(Call("Echo", number, 5000).number, number);
}

TEST_F(ParlinkRequestTest, ARequestNumberAlreadyWaitedForIsRefusedAndTheWaitingCallGetsItsReply)
{
    // The waiters' places are kept for the next callers: a second call of a
    // number still waited for is refused at once, with places kept and
    // taken around it, and neither the first waiter nor the calls after it
    // lose anything. 900, 916, 932 and 948 share their place of keeping.
    Connect();
    ASSERT_EQ(Call("Echo", 916, 5000).number, 916);
    std::atomic<std::int32_t> held{0};
    BoundedThreads threads;
    threads.Start([&] { held = Call("Hold", 900, 60000).number; });
    ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->HeldCount() == 1; }, 20000));
    ASSERT_EQ(Call("Echo", 932, 5000).number, 932);
    EXPECT_EQ(Call("Echo", 900, 5000).number, -1);
    EXPECT_EQ(Call("Echo", 900, 5000).number, -1);
    ASSERT_EQ(Call("Echo", 948, 5000).number, 948);
    m_server->ReleaseHeld();
    threads.Join();
    EXPECT_EQ(held.load(), 900);
    EXPECT_EQ(Call("Echo", 900, 5000).number, 900);
}

namespace
{
std::atomic<int> g_bulkEchoes{0};
std::atomic<long long> g_bulkBytes{0};
void CountBulk(void*, std::int32_t size)
{
    g_bulkBytes += size;
    ++g_bulkEchoes;
}
} // namespace

TEST_F(ParlinkRequestTest, HeavyTrafficBothWaysWithAServerThatStopsReadingWhileItWrites)
{
    // The server answers on its reading thread and reads nothing more while
    // a reply is blocked. Senders that do not wait for replies fill both
    // directions: a client that stopped reading while one of its senders
    // waits for room would never get out.
    TestServerOptions options = ServerOptions();
    options.workers = 0;
    Connect(options);
    g_bulkEchoes = 0;
    g_bulkBytes = 0;
    ASSERT_EQ(MA_SetRecived(&CountBulk), 1);
    constexpr int kThreads = 8;
    constexpr int kAlerts = 8;
    std::atomic<long long> sentBytes{0};
    std::atomic<int> sent{0};
    // A deadlock fails the test instead of hanging it.
    BoundedThreads senders;
    for (int t = 0; t < kThreads; ++t)
    {
        senders.Start(
            [&, t]
            {
                std::mt19937 random(static_cast<unsigned>(t));
                for (int i = 0; i < kAlerts; ++i)
                {
                    // Below the compression threshold and not compressible: the
                    // bytes travel as they are.
                    std::string bulk(900 * 1024, '\0');
                    for (char& c : bulk)
                        c = static_cast<char>(random());
                    CAlert data;
                    data << bulk;
                    std::string alert = MakeRequest("MIVO", "Echo", NextRequestNumber(), &data);
                    if (MA_SendAlert(alert.data(), static_cast<std::int32_t>(alert.size())) == 1)
                    {
                        ++sent;
                        sentBytes += static_cast<long long>(alert.size()) + 5; // the reply adds its error flag
                    }
                }
            });
    }
    senders.Join();
    if (HasFailure())
        return; // the connection was ended to let the senders go
    EXPECT_EQ(sent.load(), kThreads * kAlerts);
    EXPECT_TRUE(TestServer::WaitFor([&] { return g_bulkEchoes.load() == kThreads * kAlerts; }, 120000))
        << g_bulkEchoes.load();
    EXPECT_EQ(g_bulkBytes.load(), sentBytes.load());
    // Requests still get their replies afterwards.
    EXPECT_EQ(Call("Echo", 4711).number, 4711);
}

TEST_F(ParlinkRequestTest, LargeAlertsAreCompressedAboveOneMebibyte)
{
    Connect();
    // Requests of exactly 1 MiB and of 1 MiB + 1 byte.
    for (unsigned total : {1048576u, 1048577u})
    {
        CAlert alert;
        std::int32_t number = NextRequestNumber();
        alert << std::string("MIVO") << std::string("Echo") << number;
        unsigned fill = total - alert.get_size() - 5;
        alert << std::string(fill, 'c');
        ASSERT_EQ(alert.get_size(), total);
        void* reply = nullptr;
        std::int32_t size = 0;
        ASSERT_EQ(MA_SendRecv(alert.get_data(), static_cast<std::int32_t>(alert.get_size()), &reply, &size, 60000), 1);
        MA_FreeRdata(reply);
        std::vector<Received> log = m_server->ReceivedLog();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back().requestNumber, number);
        EXPECT_EQ(log.back().size, total);
        EXPECT_EQ(log.back().flags,
                  total > Wire::CompressAbove ? Wire::FlagReplyAwaited | Wire::FlagCompressed : Wire::FlagReplyAwaited);
    }
    // A compressed reply is inflated before it is handed out.
    CAlert want;
    want << 3 * 1024 * 1024;
    std::string request = MakeRequest("MIVO", "Big", 901, &want);
    void* reply = nullptr;
    std::int32_t size = 0;
    ASSERT_EQ(MA_SendRecv(request.data(), static_cast<std::int32_t>(request.size()), &reply, &size, 60000), 1);
    CAlert answer(reply, static_cast<unsigned>(size));
    std::string target, function, big;
    std::int32_t number = 0, error = 0;
    CAlert nested;
    answer >> target >> function >> number >> error >> nested;
    nested >> big;
    EXPECT_EQ(number, 901);
    EXPECT_EQ(big, std::string(3 * 1024 * 1024, 'b'));
    MA_FreeRdata(reply);
}

TEST_F(ParlinkRequestTest, TableChangedReachesTheAlertCallback)
{
    Connect();
    EXPECT_EQ(Call("Notify", 314).number, 314);
    // The server pushes the request's own notice after its reply: wait for it,
    // so the second notice cannot overtake it on the server's side.
    ASSERT_TRUE(Recorder::Instance().WaitFor([](const std::vector<std::string>& alerts, const std::vector<int>&)
                                             { return alerts.size() == 1; }));
    m_server->NotifyAll(2718);
    ASSERT_TRUE(Recorder::Instance().WaitFor([](const std::vector<std::string>& alerts, const std::vector<int>&)
                                             { return alerts.size() == 2; }));
    std::vector<std::string> alerts = Recorder::Instance().Alerts();
    int keys[2] = {314, 2718};
    for (int i = 0; i < 2; ++i)
    {
        CAlert alert(alerts[i].data(), static_cast<unsigned>(alerts[i].size()));
        ChangeNotification notification = ChangeNotification::ConvertFrom(alert);
        EXPECT_EQ(notification.GetBaseName(), "MIVO");
        EXPECT_EQ(notification.GetTableName(), "MIVO.USERS");
        EXPECT_EQ(notification.GetKey(), keys[i]);
        EXPECT_EQ(notification.GetActionType(), ChangeNotification::_UPDATE);
    }
}

TEST_F(ParlinkRequestTest, SendAlertAnswerGoesToTheCallback)
{
    Connect();
    std::string alert = MakeRequest("MIVO", "Echo", 808);
    ASSERT_EQ(MA_SendAlert(alert.data(), static_cast<std::int32_t>(alert.size())), 1);
    ASSERT_TRUE(Recorder::Instance().WaitFor([](const std::vector<std::string>& alerts, const std::vector<int>&)
                                             { return !alerts.empty(); }));
    Envelope envelope = ReadEnvelope(Recorder::Instance().Alerts()[0].data(), Recorder::Instance().Alerts()[0].size());
    EXPECT_EQ(envelope.function, "Echo");
    EXPECT_EQ(envelope.number, 808);
    std::vector<Received> log = m_server->ReceivedLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].flags, 0);
    EXPECT_EQ(MA_SendAlert(nullptr, 10), 0);
    EXPECT_EQ(MA_SendAlert(alert.data(), 0), 0);
}

TEST_F(ParlinkRequestTest, LateReplyIsDroppedAndTimeOutsEndTheWait)
{
    Connect();
    // One slice, no callback: the wait gives up.
    EXPECT_EQ(Call("Hold", 700, 1000).number, -1);
    // A time-out of 0 does not wait at all.
    EXPECT_EQ(Call("Hold", 701, 0).number, -1);
    ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->HeldCount() == 2; }, 20000));
    m_server->ReleaseHeld();
    // The late replies reach nobody; the connection carries on.
    EXPECT_EQ(Call("Notify", 702).number, 702);
    ASSERT_TRUE(Recorder::Instance().WaitFor([](const std::vector<std::string>& alerts, const std::vector<int>&)
                                             { return !alerts.empty(); }));
    for (const std::string& alert : Recorder::Instance().Alerts())
        EXPECT_EQ(ReadEnvelope(alert.data(), alert.size()).function, "TableChanged");
}

TEST_F(ParlinkRequestTest, TheFirstReplyOfANumberIsTheOneItsCallerGets)
{
    // Two replies of one waiting number come behind each other, then the
    // server's own: the caller gets the first, the others reach nobody.
    Connect();
    constexpr std::int32_t kNumber = 710;
    Envelope got;
    BoundedThreads threads;
    threads.Start([&] { got = Call("Hold", kNumber, 60000); });
    ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->HeldCount() == 1; }, 20000));
    m_server->SendToAll(Wire::FlagReplyAwaited, MakeRequest("MIVO", "First", kNumber), true);
    m_server->SendToAll(Wire::FlagReplyAwaited, MakeRequest("MIVO", "Second", kNumber), true);
    threads.Join();
    EXPECT_EQ(got.number, kNumber);
    EXPECT_EQ(got.function, "First");
    m_server->ReleaseHeld();
    EXPECT_EQ(Call("Echo", kNumber + 1).number, kNumber + 1);
    EXPECT_TRUE(Recorder::Instance().Alerts().empty());
}

TEST_F(ParlinkRequestTest, WaitCallbackDecidesAboutTheWait)
{
    Connect();
    WaitLog log;
    EXPECT_EQ(G_SetCallbackAddr(&log, &WaitCallback), reinterpret_cast<std::intptr_t>(&WaitCallback));
    void* argument = nullptr;
    MA_WAIT_CALLBACK callback = nullptr;
    G_GetCallbackData(&argument, &callback);
    EXPECT_EQ(argument, &log);
    EXPECT_EQ(callback, &WaitCallback);
    G_GetCallbackData(nullptr, nullptr);

    // Answering true waits past the time-out until the reply comes.
    std::atomic<int> result{-1};
    BoundedThreads waiter;
    waiter.Start([&] { result = Call("Hold", 900, 1000).number; });
    ASSERT_TRUE(TestServer::WaitFor([&] { return log.pending.load() >= 2; }, 30000));
    m_server->ReleaseHeld();
    waiter.Join();
    EXPECT_EQ(result.load(), 900);
    EXPECT_EQ(log.done.load(), 1);

    // Answering false gives the request up; the end call is not made.
    WaitLog refuse;
    refuse.answerAfter = 1;
    G_SetCallbackAddr(&refuse, &WaitCallback);
    EXPECT_EQ(Call("Hold", 901, 60000).number, -1);
    EXPECT_EQ(refuse.pending.load(), 1);
    EXPECT_EQ(refuse.done.load(), 0);

    // A reply that is there at once: one end call, no slice.
    WaitLog quick;
    G_SetCallbackAddr(&quick, &WaitCallback);
    EXPECT_EQ(Call("Echo", 902).number, 902);
    EXPECT_EQ(quick.done.load(), 1);

    EXPECT_EQ(G_SetCallbackAddr(nullptr, nullptr), 0);
    G_GetCallbackData(&argument, &callback);
    EXPECT_EQ(callback, nullptr);
}

TEST_F(ParlinkRequestTest, ARequestNumberAlreadyWaitingIsRefused)
{
    Connect();
    std::atomic<int> first{-2};
    BoundedThreads waiter;
    waiter.Start([&] { first = Call("Hold", 4242, 60000).number; });
    ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->HeldCount() == 1; }, 20000));
    EXPECT_EQ(Call("Echo", 4242).number, -1);
    m_server->ReleaseHeld();
    waiter.Join();
    EXPECT_EQ(first.load(), 4242);
    EXPECT_EQ(m_server->ReceivedLog().size(), 1u);
}

TEST_F(ParlinkRequestTest, ForcedDisconnectEndsEveryWait)
{
    Connect();
    WaitLog log; // answers true: only the disconnection can end these waits
    G_SetCallbackAddr(&log, &WaitCallback);
    constexpr int kWaiters = 6;
    std::atomic<int> ended{0};
    BoundedThreads waiters;
    for (int i = 0; i < kWaiters; ++i)
        waiters.Start(
            [&, i]
            {
                if (Call("Hold", 5000 + i, 1000).number == -1)
                    ++ended;
            });
    ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->HeldCount() == kWaiters; }, 20000));
    ASSERT_TRUE(m_server->DisconnectUser(42, 32));
    waiters.Join();
    EXPECT_EQ(ended.load(), kWaiters);
    EXPECT_TRUE(Recorder::Instance().WaitForStatus(0));
    std::vector<int> statuses = Recorder::Instance().Statuses();
    EXPECT_EQ(statuses, (std::vector<int>{1, 32, 0}));
}

TEST_F(ParlinkRequestTest, ReplacingTheObjectFreesItsReplyBuffers)
{
    Connect();
    std::string request = MakeRequest("MIVO", "Echo", 77);
    void* reply = nullptr;
    std::int32_t size = 0;
    ASSERT_EQ(MA_SendRecv(request.data(), static_cast<std::int32_t>(request.size()), &reply, &size, 60000), 1);
    // Not given back: the new object ends the old one with its buffers.
    ASSERT_EQ(Init(WriteSettings(m_provider)), 1);
    EXPECT_EQ(Recorder::Instance().Statuses().back(), 0);
    EXPECT_EQ(MA_FreeRdata(reply), 0);
    ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->Established() == 0; }, 20000));
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    EXPECT_EQ(Call("Echo", 78).number, 78);
}

TEST_F(ParlinkRequestTest, ARequestThatIsNotAnAlertThrowsAndSendsNothing)
{
    Connect();
    // A count of one text field whose length runs past the end.
    std::string broken("\x01\x00\x00\x00\x06\x40\x00\x00\x00MIVO", 13);
    void* reply = nullptr;
    std::int32_t size = 0;
    EXPECT_THROW(MA_SendRecv(broken.data(), static_cast<std::int32_t>(broken.size()), &reply, &size, 1000),
                 CAlertException);
    EXPECT_EQ(reply, nullptr);
    EXPECT_EQ(Call("Echo", 12).number, 12);
    EXPECT_EQ(m_server->ReceivedLog().size(), 1u);
}

namespace
{
// What a sender thread puts into the request number: thread and index.
constexpr std::int32_t kPerThread = 100000;
std::int32_t SenderNumber(int thread, int index)
{
    return (thread + 1) * kPerThread + index;
}
} // namespace

TEST_F(ParlinkRequestTest, SendersAtOnceShareSendsAndKeepEachThreadsOrder)
{
    // The reader answers in arrival order, so the log and the replies show
    // the order in which the frames left the client. Many threads queue at
    // once, so frames of several senders leave in one send; alerts of up
    // to 200 KiB make the socket fill now and then, so a send stops
    // half-way and the rest leaves later.
    TestServerOptions options = ServerOptions();
    options.workers = 0;
    Connect(options);
    constexpr int kThreads = 16;
    constexpr int kAlerts = 150;
    std::atomic<int> refused{0};
    BoundedThreads senders;
    for (int t = 0; t < kThreads; ++t)
    {
        senders.Start(
            [&, t]
            {
                for (int i = 0; i < kAlerts; ++i)
                {
                    CAlert data;
                    const std::size_t size = (i % 10 == 0) ? 200 * 1024 : static_cast<std::size_t>(16 + 97 * i);
                    data << std::string(size, static_cast<char>('a' + t)) << t << i;
                    const std::string alert = MakeRequest("MIVO", "Echo", SenderNumber(t, i), &data);
                    if (MA_SendAlert(alert.data(), static_cast<std::int32_t>(alert.size())) != 1)
                        ++refused;
                }
            });
    }
    senders.Join();
    ASSERT_EQ(refused.load(), 0);
    ASSERT_TRUE(Recorder::Instance().WaitFor([](const std::vector<std::string>& alerts, const std::vector<int>&)
                                             { return alerts.size() == kThreads * kAlerts; },
                                             120000));

    // Every frame came whole and in its sender's order.
    std::vector<int> nextIndex(kThreads, 0);
    for (const Received& received : m_server->ReceivedLog())
    {
        const int t = received.requestNumber / kPerThread - 1;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(received.requestNumber % kPerThread, nextIndex[t]) << "thread " << t;
        nextIndex[t] = received.requestNumber % kPerThread + 1;
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(nextIndex[t], kAlerts) << "thread " << t;

    // The replies reached the callback in the order the server sent them,
    // each with its sender's bytes.
    std::fill(nextIndex.begin(), nextIndex.end(), 0);
    for (const std::string& bytes : Recorder::Instance().Alerts())
    {
        CAlert answer(bytes.data(), static_cast<unsigned>(bytes.size()));
        std::string target, function, text;
        std::int32_t number = 0, error = -1, thread = -1, index = -1;
        CAlert nested;
        answer >> target >> function >> number >> error >> nested;
        nested >> text >> thread >> index;
        ASSERT_GE(thread, 0);
        ASSERT_LT(thread, kThreads);
        EXPECT_EQ(number, SenderNumber(thread, index));
        EXPECT_EQ(index, nextIndex[thread]) << "thread " << thread;
        EXPECT_EQ(text.find_first_not_of(static_cast<char>('a' + thread)), std::string::npos);
        nextIndex[thread] = index + 1;
    }
}

TEST_F(ParlinkRequestTest, ANotificationNeverOvertakesTheReplyBeforeIt)
{
    // The server sends every "Notify" reply and then its notice; with many
    // requests under way at once and replies of several senders arriving
    // together, each notice still reaches the callback after its reply.
    Connect();
    constexpr int kThreads = 8;
    constexpr int kAlerts = 60;
    BoundedThreads senders;
    for (int t = 0; t < kThreads; ++t)
    {
        senders.Start(
            [t]
            {
                for (int i = 0; i < kAlerts; ++i)
                {
                    const std::string alert = MakeRequest("MIVO", "Notify", SenderNumber(t, i));
                    MA_SendAlert(alert.data(), static_cast<std::int32_t>(alert.size()));
                }
            });
    }
    senders.Join();
    ASSERT_TRUE(Recorder::Instance().WaitFor([](const std::vector<std::string>& alerts, const std::vector<int>&)
                                             { return alerts.size() == 2 * kThreads * kAlerts; },
                                             120000));
    std::map<std::int32_t, int> replyAt;
    std::set<std::int32_t> notified;
    const std::vector<std::string> alerts = Recorder::Instance().Alerts();
    for (int at = 0; at < static_cast<int>(alerts.size()); ++at)
    {
        const std::string& bytes = alerts[static_cast<std::size_t>(at)];
        Envelope envelope = ReadEnvelope(bytes.data(), bytes.size());
        if (envelope.function == ChangeNotification::FunctionName)
        {
            CAlert alert(bytes.data(), static_cast<unsigned>(bytes.size()));
            ChangeNotification notification = ChangeNotification::ConvertFrom(alert);
            EXPECT_EQ(replyAt.count(notification.GetKey()), 1u) << "notice " << notification.GetKey();
            notified.insert(notification.GetKey());
            continue;
        }
        EXPECT_EQ(envelope.function, "Notify");
        replyAt.emplace(envelope.number, at);
    }
    EXPECT_EQ(replyAt.size(), static_cast<std::size_t>(kThreads * kAlerts));
    EXPECT_EQ(notified.size(), static_cast<std::size_t>(kThreads * kAlerts));
}

TEST_F(ParlinkRequestTest, AnAlertBeforeAReplyHasReachedTheCallbackWhenTheReplyIsHandedOver)
{
    // The server sends each "NotifyFirst" notice and then the reply; the
    // callers read the socket themselves. Whoever reads, a notice has
    // reached the callback by the time the reply behind it is handed to its
    // caller.
    Connect();
    constexpr int kThreads = 8;
    constexpr int kRequests = 60;
    std::atomic<int> late{0};
    std::atomic<int> failed{0};
    BoundedThreads threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.Start(
            [&]
            {
                for (int i = 0; i < kRequests; ++i)
                {
                    const std::int32_t number = NextRequestNumber();
                    const std::string request = MakeRequest("MIVO", "NotifyFirst", number);
                    void* reply = nullptr;
                    std::int32_t size = 0;
                    if (MA_SendRecv(request.data(), static_cast<std::int32_t>(request.size()), &reply, &size, 60000) !=
                        1)
                    {
                        ++failed;
                        continue;
                    }
                    MA_FreeRdata(reply);
                    const std::vector<std::string> alerts = Recorder::Instance().Alerts();
                    const bool seen = std::any_of(alerts.rbegin(), alerts.rend(),
                                                  [number](const std::string& bytes)
                                                  {
                                                      CAlert alert(bytes.data(), static_cast<unsigned>(bytes.size()));
                                                      return ChangeNotification::ConvertFrom(alert).GetKey() == number;
                                                  });
                    if (!seen)
                        ++late;
                }
            });
    }
    threads.Join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(late.load(), 0);
}

namespace
{
// The notices the slow alert callback below has finished with.
std::atomic<int> g_slowNoticesDone{0};
} // namespace

TEST_F(ParlinkRequestTest, AReplyBehindASlowNoticeReachesItsCallerAfterTheNotice)
{
    // The server sends each "NotifyFirst" notice and then the reply; the one
    // caller reads the socket itself. The alert callback takes its time over
    // each notice, so the reply the caller reads meanwhile waits its turn
    // behind it and is handed on by the connection thread while the caller
    // watches the socket: the caller gets every reply, each only once its
    // notice is through the callback.
    Connect();
    g_slowNoticesDone = 0;
    MA_SetRecived(
        [](void*, std::int32_t)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++g_slowNoticesDone;
        });
    constexpr int kRequests = 10;
    for (int i = 0; i < kRequests; ++i)
    {
        const std::int32_t number = NextRequestNumber();
        EXPECT_EQ(Call("NotifyFirst", number, 60000).number, number);
        EXPECT_EQ(g_slowNoticesDone.load(), i + 1);
    }
    MA_SetRecived(nullptr);
}
