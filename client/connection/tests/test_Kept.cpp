// Received alerts and replies kept by their receivers past the call that
// handed them over, and given back later: over an established connection
// to the test server.
#include "ParlinkTestSupport.h"

#include "RequestNumber.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using namespace parlink_test;

namespace
{

// A received-alert callback that keeps what it is handed, as a program
// does that hands alerts on to its window thread.
class Keeper
{
public:
    enum class Mode
    {
        Keep,       // keeps the alert
        KeepTwice,  // keeps it, then asks once more
        KeepOther,  // asks for a pointer inside the alert, not its start
        LeaveAlone, // keeps nothing
    };
    struct Taken
    {
        void* data = nullptr;
        std::int32_t size = 0;
        // The bytes as the call saw them.
        std::string during;
        // What the keeping calls answered.
        int kept = -1;
        int keptAgain = -1;
    };

    static Keeper& Instance()
    {
        static Keeper keeper;
        return keeper;
    }
    static void OnRecived(void* data, std::int32_t size)
    {
        Keeper& k = Instance();
        Taken taken;
        taken.data = data;
        taken.size = size;
        taken.during.assign(static_cast<const char*>(data), static_cast<std::size_t>(size));
        switch (k.m_mode)
        {
        case Mode::Keep:
            taken.kept = MA_KeepRecived(data);
            break;
        case Mode::KeepTwice:
            taken.kept = MA_KeepRecived(data);
            taken.keptAgain = MA_KeepRecived(data);
            break;
        case Mode::KeepOther:
            taken.kept = MA_KeepRecived(static_cast<char*>(data) + 1);
            break;
        case Mode::LeaveAlone:
            break;
        }
        std::lock_guard<std::mutex> lock(k.m_mutex);
        k.m_taken.push_back(std::move(taken));
        k.m_changed.notify_all();
    }
    void Reset(Mode mode)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_mode = mode;
        m_taken.clear();
    }
    // The first count alerts taken, waited for; fewer when they did not come.
    std::vector<Taken> WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_taken.size() >= count; });
        return m_taken;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Mode m_mode = Mode::Keep;
    std::vector<Taken> m_taken;
};

class ParlinkKeptTest : public ParlinkTest
{
protected:
    void SetUp() override
    {
        ParlinkTest::SetUp();
        Keeper::Instance().Reset(Keeper::Mode::Keep);
    }
    void TearDown() override
    {
        ParlinkTest::TearDown();
        // Whatever a failed test left kept.
        for (const Keeper::Taken& taken : Keeper::Instance().WaitFor(0))
            MA_FreeKept(taken.data);
    }
    void Connect()
    {
        StartServer();
        ASSERT_EQ(Init(WriteSettings(m_provider)), 1);
        ASSERT_EQ(MA_SetRecived(&Keeper::OnRecived), 1);
        ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    }
    // A pushed alert of every byte value, size bytes of it in a binary field.
    static std::string Pushed(std::size_t size)
    {
        std::vector<unsigned char> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<unsigned char>(i * 7 + 3);
        CAlert alert;
        alert << std::string("MIVO") << std::string("Pushed") << 0 << bytes;
        return std::string(alert.get_data(), alert.get_size());
    }
    // The reply of "Big" to a request numbered number for size bytes.
    static std::string BigReply(std::int32_t number, int size)
    {
        CAlert big;
        big << std::string(static_cast<std::size_t>(size), 'b');
        CAlert alert;
        alert << std::string("MIVO") << std::string("Big") << number << 0 << big;
        return std::string(alert.get_data(), alert.get_size());
    }
    static std::string BytesOf(const void* data, std::int32_t size)
    {
        return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
    }
};

} // namespace

TEST_F(ParlinkKeptTest, AKeptAlertIsTheWholeAlertWhereItWasHandedOverUntilItIsGivenBack)
{
    Connect();
    // Pushed by the server as they are, and the answer of an alert sent
    // with MA_SendAlert, compressed on the way above 1 MiB.
    struct Case
    {
        const char* what;
        std::string sent; // for a pushed alert; empty: "Big" asked for
        int bigSize;
        std::string expected;
    };
    const std::int32_t smallNumber = NextRequestNumber();
    const std::int32_t largeNumber = NextRequestNumber();
    const Case cases[] = {
        {"a small pushed alert", Pushed(300), 0, Pushed(300)},
        {"a pushed alert of 2 MiB", Pushed(2 << 20), 0, Pushed(2 << 20)},
        {"a small answer", "", 1000, BigReply(smallNumber, 1000)},
        {"a compressed answer of 3 MiB", "", 3 << 20, BigReply(largeNumber, 3 << 20)},
    };
    std::size_t count = 0;
    for (const Case& c : cases)
    {
        if (!c.sent.empty())
            m_server->SendToAll(0, c.sent, true);
        else
        {
            CAlert want;
            want << c.bigSize;
            const std::string request =
                MakeRequest("MIVO", "Big", c.bigSize == 1000 ? smallNumber : largeNumber, &want);
            ASSERT_EQ(MA_SendAlert(request.data(), static_cast<std::int32_t>(request.size())), 1);
        }
        const std::vector<Keeper::Taken> taken = Keeper::Instance().WaitFor(++count);
        ASSERT_EQ(taken.size(), count) << c.what;
        const Keeper::Taken& alert = taken.back();
        EXPECT_EQ(alert.kept, 1) << c.what;
        EXPECT_EQ(alert.during, c.expected) << c.what << ": as the call saw it";
        // After the call: the same bytes where they were handed over.
        EXPECT_EQ(BytesOf(alert.data, alert.size), c.expected) << c.what << ": kept";
    }
    for (const Keeper::Taken& alert : Keeper::Instance().WaitFor(count))
    {
        EXPECT_EQ(MA_FreeKept(alert.data), 1);
        EXPECT_EQ(MA_FreeKept(alert.data), 0) << "given back twice";
    }
}

TEST_F(ParlinkKeptTest, OnlyTheAlertOfTheRunningCallbackIsKeptAndOnlyOnce)
{
    Connect();
    struct Case
    {
        Keeper::Mode mode;
        int kept;
        int keptAgain;
    };
    const Case cases[] = {
        {Keeper::Mode::KeepTwice, 1, 0},
        {Keeper::Mode::KeepOther, 0, -1},
        {Keeper::Mode::LeaveAlone, -1, -1},
    };
    for (const Case& c : cases)
    {
        Keeper::Instance().Reset(c.mode);
        m_server->SendToAll(0, Pushed(64), true);
        const std::vector<Keeper::Taken> taken = Keeper::Instance().WaitFor(1);
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].kept, c.kept);
        EXPECT_EQ(taken[0].keptAgain, c.keptAgain);
        EXPECT_EQ(taken[0].during, Pushed(64));
        if (c.kept == 1)
            EXPECT_EQ(MA_FreeKept(taken[0].data), 1);
        else
        {
            // Not kept: it went with the call; its address is no block.
            EXPECT_EQ(MA_KeepRecived(taken[0].data), 0) << "outside the callback";
            EXPECT_EQ(MA_FreeKept(taken[0].data), 0);
        }
    }
    // Pointers the library never gave away.
    int local = 0;
    EXPECT_EQ(MA_KeepRecived(nullptr), 0);
    EXPECT_EQ(MA_KeepRecived(&local), 0);
    EXPECT_EQ(MA_KeepRdata(nullptr), 0);
    EXPECT_EQ(MA_KeepRdata(&local), 0);
    EXPECT_EQ(MA_FreeKept(nullptr), 0);
    EXPECT_EQ(MA_FreeKept(&local), 0);
    EXPECT_EQ(local, 0);
}

TEST_F(ParlinkKeptTest, KeptBlocksOutliveAReconnectAndTheConnectionObject)
{
    Connect();
    m_server->SendToAll(0, Pushed(5000), true);
    const std::vector<Keeper::Taken> taken = Keeper::Instance().WaitFor(1);
    ASSERT_EQ(taken.size(), 1u);
    ASSERT_EQ(taken[0].kept, 1);

    CAlert want;
    want << 4096;
    const std::int32_t number = NextRequestNumber();
    const std::string request = MakeRequest("MIVO", "Big", number, &want);
    void* reply = nullptr;
    std::int32_t size = 0;
    ASSERT_EQ(MA_SendRecv(request.data(), static_cast<std::int32_t>(request.size()), &reply, &size, 30000), 1);
    ASSERT_EQ(MA_KeepRdata(reply), 1);
    EXPECT_EQ(MA_KeepRdata(reply), 0) << "kept already: no longer the object's";
    // The object's own call lets a kept reply be.
    EXPECT_EQ(MA_FreeRdata(reply), 0);
    EXPECT_EQ(BytesOf(reply, size), BigReply(number, 4096));

    // The connection closed and made again, then the object ended and a
    // new one connected: neither block moved or changed.
    ASSERT_EQ(MA_DisConnect(), 1);
    ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->Established() == 0; }, 20000));
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    EXPECT_EQ(BytesOf(taken[0].data, taken[0].size), Pushed(5000));
    ASSERT_EQ(MA_Destroy(), 1);
    EXPECT_EQ(BytesOf(taken[0].data, taken[0].size), Pushed(5000));
    EXPECT_EQ(BytesOf(reply, size), BigReply(number, 4096));
    ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->Established() == 0; }, 20000));
    ASSERT_EQ(Init(WriteSettings(m_provider)), 1);
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    const std::int32_t echo = NextRequestNumber();
    EXPECT_EQ(Call("Echo", echo).number, echo);
    EXPECT_EQ(BytesOf(taken[0].data, taken[0].size), Pushed(5000));
    EXPECT_EQ(BytesOf(reply, size), BigReply(number, 4096));

    EXPECT_EQ(MA_FreeKept(taken[0].data), 1);
    EXPECT_EQ(MA_FreeKept(reply), 1);
    EXPECT_EQ(MA_FreeKept(reply), 0) << "given back twice";
    Keeper::Instance().Reset(Keeper::Mode::Keep);
}

TEST_F(ParlinkKeptTest, AReplyOfAReplacedObjectCannotBeKept)
{
    Connect();
    const std::string request = MakeRequest("MIVO", "Echo", NextRequestNumber());
    void* reply = nullptr;
    std::int32_t size = 0;
    ASSERT_EQ(MA_SendRecv(request.data(), static_cast<std::int32_t>(request.size()), &reply, &size, 30000), 1);
    // Its buffers went with the object: nothing is kept, nothing read.
    ASSERT_EQ(Init(WriteSettings(m_provider)), 1);
    EXPECT_EQ(MA_KeepRdata(reply), 0);
    EXPECT_EQ(MA_FreeKept(reply), 0);
}

TEST_F(ParlinkKeptTest, TheCallbackThatKeepsNothingStillGetsEveryAlertAsBefore)
{
    // The recording callback of the other tests copies during the call.
    StartServer();
    ASSERT_EQ(Init(WriteSettings(m_provider)), 1);
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    m_server->SendToAll(0, Pushed(100), true);
    m_server->SendToAll(0, Pushed(3 << 20), true);
    ASSERT_TRUE(Recorder::Instance().WaitFor([](const std::vector<std::string>& alerts, const std::vector<int>&)
                                             { return alerts.size() == 2; }));
    EXPECT_EQ(Recorder::Instance().Alerts()[0], Pushed(100));
    EXPECT_EQ(Recorder::Instance().Alerts()[1], Pushed(3 << 20));
}
