// The server's connections end to end: real hestor processes with the test
// module, test clients over TCP on 127.0.0.1 hand-shaking through the
// security-provider stand-in, and raw bytes where bytes are checked.

#include "Domain/ChangeNotification.h"
#include "NetServer.h"
#include "TestClient.h"
#include "WireProtocol.h"
#include "ZAlert.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace hestor_test;
using namespace std::chrono_literals;

namespace
{

const std::string kResultOk = FrameBytes(0, std::string(1, '\0'));
const std::string kResultAlreadyConnected = FrameBytes(0, std::string(1, '\2'));
const std::string kKeepAlive = FrameBytes(0, std::string(2, '\0'));

CAlert IntData(int n)
{
    CAlert data;
    data << n;
    return data;
}

// Sends one request and reads its reply envelope (asserting that it came).
Reply RoundTrip(TestClient& client, const std::string& target, const std::string& function, int number,
                const CAlert& data, std::uint8_t flags = 1, std::uint8_t* replyFlags = nullptr)
{
    EXPECT_TRUE(client.Request(target, function, number, data, flags)) << client.Error();
    std::optional<TestClient::Received> received = client.ReadReply(number);
    if (!received)
    {
        ADD_FAILURE() << "no reply to request " << number << ": " << client.Error();
        return Reply();
    }
    if (replyFlags != nullptr)
        *replyFlags = received->flags;
    return ReadEnvelope(received->alert);
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Image(const CAlert& alert)
{
    return std::string(alert.get_data(), alert.get_size());
}

// A named pipe that the test module's held calls wait at ("Hold",
// "HoldReset"): the test keeps it open for writing, and each byte it writes
// lets one waiter go. Whoever still waits is let go when it goes.
class HoldPipe
{
public:
    explicit HoldPipe(std::string path) : m_path(std::move(path))
    {
        ::unlink(m_path.c_str());
        if (::mkfifo(m_path.c_str(), 0600) == 0)
            m_fd = ::open(m_path.c_str(), O_RDWR | O_CLOEXEC);
    }
    ~HoldPipe()
    {
        // Gone from its folder first: a call that comes later finds no pipe
        // to wait at, one that opened it reads a byte or its end.
        ::unlink(m_path.c_str());
        if (m_fd >= 0)
        {
            Release(16);
            ::close(m_fd);
        }
    }
    HoldPipe(const HoldPipe&) = delete;
    HoldPipe& operator=(const HoldPipe&) = delete;

    bool Open() const { return m_fd >= 0; }
    CAlert Data() const
    {
        CAlert data;
        data << m_path;
        return data;
    }
    bool Release(std::size_t waiters)
    {
        const std::string bytes(waiters, 'x');
        return m_fd >= 0 && ::write(m_fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace

TEST(HestorNetwork, HandshakeResultAndEchoedRequest)
{
    NetServer server;
    auto client = server.Connect(0);
    // The result is the last frame of the handshake, byte for byte.
    EXPECT_TRUE(EndsWith(client->Raw().Received(), kResultOk)) << Hex(client->Raw().Received());

    // The target in any case reaches the main module; the reply carries it in
    // upper case and the request's flags byte.
    for (std::uint8_t flags : {std::uint8_t(1), std::uint8_t(0)})
    {
        SCOPED_TRACE(int(flags));
        CAlert data;
        data << std::string("payload") << 42;
        std::uint8_t replyFlags = 0xFF;
        Reply reply = RoundTrip(*client, "mivo", "Echo", 7 + flags, data, flags, &replyFlags);
        EXPECT_EQ(replyFlags, flags);
        EXPECT_EQ(reply.target, "MIVO");
        EXPECT_EQ(reply.function, "Echo");
        EXPECT_EQ(reply.number, 7 + flags);
        EXPECT_EQ(reply.errorFlag, 0);
        EXPECT_EQ(Image(reply.data), Image(data));
    }
    // A module's failure sets the error flag.
    EXPECT_EQ(RoundTrip(*client, "MIVO", "Fail", 9, CAlert()).errorFlag, 1);
}

TEST(HestorNetwork, SecondConnectionOfTheSameUserIsRefusedAndTheFirstStays)
{
    NetServer server;
    auto first = server.Connect(0);

    TestClient second(server.Port(), server.ClientOptions(0));
    EXPECT_EQ(second.Handshake(), 2) << second.Error();
    EXPECT_TRUE(EndsWith(second.Raw().Received(), kResultAlreadyConnected)) << Hex(second.Raw().Received());
    EXPECT_TRUE(second.Raw().WaitClosed());
    const std::string refused =
        "User[" + std::to_string(NetServer::UserId(0)) + "][" + std::to_string(server.Port()) + "] already connected";
    EXPECT_TRUE(server.WaitForLog(refused)) << server.Logs();

    // The first connection goes on, and the refused one ran no log-out.
    EXPECT_EQ(RoundTrip(*first, "MIVO", "Echo", 1, IntData(1)).errorFlag, 0);
    const std::string reset = "test module MIVO: Reset " + std::to_string(NetServer::UserId(0)) + " ";
    EXPECT_EQ(Occurrences(server.Logs(), reset), 0u) << server.Logs();

    // Once the first leaves, its log-out runs once and the user may return.
    first->Raw().Close();
    // The user's cancel flag is set while the modules are told.
    EXPECT_TRUE(server.WaitForLog(reset + std::to_string(server.Port()) + " [127.0.0.1] cancel 1")) << server.Logs();
    auto again = server.Connect(0);
    EXPECT_EQ(RoundTrip(*again, "MIVO", "Echo", 2, IntData(2)).errorFlag, 0);
    EXPECT_EQ(Occurrences(server.Logs(), reset), 1u) << server.Logs();
}

TEST(HestorNetwork, ServerErrorReplies)
{
    NetServer server;
    auto client = server.Connect(0);

    // An unknown target, byte for byte.
    {
        CAlert request;
        request << "NOSUCH"
                << "F" << 5 << CAlert();
        ASSERT_TRUE(client->SendAlert(request, 1));
        auto received = client->ReadReply(5);
        ASSERT_TRUE(received) << client->Error();
        CAlert errorData;
        errorData << "F"
                  << "" << 1 << "the base module is not found";
        CAlert expected;
        expected << "NOSUCH"
                 << "F" << 5 << 1 << errorData;
        EXPECT_EQ(Hex(Image(received->alert)), Hex(Image(expected)));
    }

    // A text where the request number belongs: a protocol error, and the
    // connection stays.
    {
        CAlert request;
        request << "MIVO"
                << "F" << std::string("six") << CAlert();
        ASSERT_TRUE(client->SendAlert(request, 1));
        auto received = client->ReadAlert();
        ASSERT_TRUE(received) << client->Error();
        Reply reply = ReadEnvelope(received->alert);
        EXPECT_EQ(reply.target, "MIVO");
        EXPECT_EQ(reply.number, 0);
        EXPECT_EQ(reply.errorFlag, 1);
        std::string function, empty, message;
        int code = 0;
        reply.data >> function >> empty >> code >> message;
        EXPECT_EQ(function, "F");
        EXPECT_EQ(empty, "");
        EXPECT_EQ(code, 4);
        EXPECT_EQ(message, "Probably invalid protocol version [invalid field type: get[6]need[3];]");
    }
    EXPECT_EQ(RoundTrip(*client, "MIVO", "Echo", 6, IntData(6)).errorFlag, 0);

    // An exception of the module.
    {
        Reply reply = RoundTrip(*client, "MIVO", "Throw", 7, CAlert());
        EXPECT_EQ(reply.errorFlag, 1);
        std::string function, empty, message;
        int code = 0;
        reply.data >> function >> empty >> code >> message;
        EXPECT_EQ(code, 4);
        EXPECT_EQ(message, "Fatal: [test failure]");
    }

    // The server's own targets.
    {
        const CAlert data = IntData(3);
        Reply reply = RoundTrip(*client, "service_basename", "NO_SUCH_FUNCTION", 8, data);
        EXPECT_EQ(reply.target, "SERVICE_BASENAME");
        EXPECT_EQ(reply.errorFlag, 1);
        EXPECT_EQ(Image(reply.data), Image(data));
    }
    {
        Reply reply = RoundTrip(*client, "SERVICE_BASENAME", "CHECK_USER_BLOCK_STATUS", 9, CAlert());
        EXPECT_EQ(reply.errorFlag, 1);
        std::string function, empty, message;
        int code = 0;
        reply.data >> function >> empty >> code >> message;
        EXPECT_EQ(message, "the user block status service is not available");
    }
    {
        // The test module offers no two-factor settings.
        Reply reply = RoundTrip(*client, "2fa", "Code", 10, IntData(1));
        EXPECT_EQ(reply.target, "2FA");
        EXPECT_EQ(reply.errorFlag, 1);
        std::string function, empty, message;
        int code = 0;
        reply.data >> function >> empty >> code >> message;
        EXPECT_EQ(code, 4);
        EXPECT_EQ(message, "Fatal: [Failed to fetch two-factor authentication settings]");
    }
    {
        // Another command leaves the data as it came.
        const CAlert data = IntData(7);
        Reply reply = RoundTrip(*client, "2FA", "Code", 10, data);
        EXPECT_EQ(reply.errorFlag, 0);
        EXPECT_EQ(Image(reply.data), Image(data));
    }
    EXPECT_EQ(RoundTrip(*client, "MIVO", "Echo", 11, IntData(11)).errorFlag, 0);
}

TEST(HestorNetwork, RepliesAboveOneMebibyteAreCompressed)
{
    const struct
    {
        const char* general;
        std::uint32_t size;
        bool compressed;
    } cases[] = {
        {"Compress=1\n", 1048576, false},
        {"Compress=1\n", 1048577, true},
        {"Compress=0\n", 2 * 1048576, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.general) + std::to_string(c.size));
        NetServerOptions options;
        options.general = c.general;
        NetServer server(options);
        auto client = server.Connect(0);
        // The reply {"MIVO", "Big", number, flag, {binary n}} is 45 + n bytes.
        const int n = static_cast<int>(c.size) - 45;
        ASSERT_TRUE(client->Request("MIVO", "Big", 11, IntData(n), 1));
        auto received = client->ReadReply(11);
        ASSERT_TRUE(received) << client->Error();
        EXPECT_EQ(received->alert.get_size(), c.size);
        EXPECT_EQ(received->flags, c.compressed ? 0x03 : 0x01);
        if (c.compressed)
        {
            EXPECT_LT(received->frameLength, 1048576u);
        }
        Reply reply = ReadEnvelope(received->alert);
        EXPECT_EQ(reply.errorFlag, 0);
        std::vector<unsigned char> blob;
        reply.data >> blob;
        EXPECT_EQ(blob.size(), static_cast<std::size_t>(n));
    }
}

TEST(HestorNetwork, KeepAlivesAndTheCloseOfASilentClient)
{
    // check_tmo 3: a keep-alive every second.
    NetServerOptions options;
    options.checkTmo = 3;
    NetServer server(options);

    // A client that answers stays, however long it is idle at the frame
    // level.
    auto answering = server.Connect(1);
    // A silent one gets three keep-alives and is closed at the fourth tick.
    auto silent = server.Connect(0);
    RawConnection& raw = silent->Raw();
    const std::size_t before = raw.Received().size();
    // Meanwhile the other one reads and answers.
    std::thread reader([&answering] { EXPECT_FALSE(answering->ReadAlert(6s)); });
    int keepAlives = 0;
    while (auto frame = raw.ReadFrame(10s))
    {
        EXPECT_EQ(FrameBytes(frame->flags, frame->payload), kKeepAlive);
        ++keepAlives;
    }
    reader.join();
    EXPECT_TRUE(raw.Closed());
    EXPECT_EQ(keepAlives, 3);
    EXPECT_EQ(raw.Received().substr(before), kKeepAlive + kKeepAlive + kKeepAlive);
    EXPECT_TRUE(server.WaitForLog("Error: The client failed to respond to keep-alive timeout, so the connection has "
                                  "been terminated."))
        << server.Logs();
    // Its log-out ran.
    EXPECT_TRUE(server.WaitForLog("test module MIVO: Reset " + std::to_string(NetServer::UserId(0)) + " "))
        << server.Logs();

    // The answering client has seen at least as many keep-alives and works.
    EXPECT_EQ(RoundTrip(*answering, "MIVO", "Echo", 1, IntData(1)).errorFlag, 0);
    EXPECT_GE(answering->KeepAlivesAnswered(), 3);
    EXPECT_EQ(Occurrences(server.Logs(), "keep-alive timeout"), 1u) << server.Logs();
}

TEST(HestorNetwork, NoKeepAlivesBelowThreeSeconds)
{
    NetServerOptions options;
    options.checkTmo = 2;
    NetServer server(options);
    auto client = server.Connect(0);
    // Two seconds of silence: nothing arrives and nothing closes.
    EXPECT_FALSE(client->Raw().ReadFrame(2500ms));
    EXPECT_FALSE(client->Raw().Closed());
    EXPECT_EQ(RoundTrip(*client, "MIVO", "Echo", 1, IntData(1)).errorFlag, 0);
}

TEST(HestorNetwork, RefusedProviders)
{
    // Provider 13 has no counterpart here; provider 14 needs a certificate.
    const struct
    {
        bool tls;
        const std::uint8_t* tag;
        const char* refused;
    } cases[] = {
        {true, Wire::csProvMpPR, "04 04 00 00 00 0D 00 00 00"},
        {false, Wire::csProvOpSL, "04 04 00 00 00 0E 00 00 00"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.refused);
        NetServerOptions options;
        options.tls = c.tls;
        NetServer server(options);
        RawConnection raw(server.Port());
        // The server speaks first with provider 1.
        auto hello = raw.ReadFrame();
        ASSERT_TRUE(hello);
        EXPECT_EQ(hello->flags, 0);
        const std::size_t before = raw.Received().size();
        ASSERT_TRUE(raw.SendFrame(0, std::string(reinterpret_cast<const char*>(c.tag), Wire::szProvNameLen)));
        EXPECT_TRUE(raw.WaitClosed());
        EXPECT_EQ(Hex(raw.Received().substr(before)), c.refused);
    }
}

TEST(HestorNetwork, WithoutMrypto32TheServerGreetsWithARefusal)
{
    NetServerOptions options;
    options.refuseMrypto32 = true;
    NetServer server(options);
    EXPECT_TRUE(server.WaitForLog("Initialization [OpenSSL_Provider] succeed.")) << server.Logs();
    EXPECT_EQ(Occurrences(server.Logs(), "Initialization [Mrypto32]"), 0u) << server.Logs();

    // A client of provider 14 takes the refusal of provider 1 and goes on.
    TestClient client(server.Port(), server.ClientOptions(0, Wire::ProviderOpenSsl));
    ASSERT_EQ(client.Handshake(), 0) << client.Error() << server.Logs();
    EXPECT_EQ(Hex(client.Raw().Received().substr(0, 9)), "04 04 00 00 00 01 00 00 00");
    EXPECT_EQ(RoundTrip(client, "MIVO", "Echo", 1, IntData(1)).errorFlag, 0);

    // A client of provider 1 is refused for good.
    TestClient refused(server.Port(), server.ClientOptions(1));
    EXPECT_EQ(refused.Handshake(), -1);
    EXPECT_EQ(refused.Error(), "the server refused the provider");
}

TEST(HestorNetwork, OpenSslProviderLogsTheUserOnInsideTheChannel)
{
    NetServer server;
    auto client = server.Connect(1, Wire::ProviderOpenSsl);
    EXPECT_TRUE(EndsWith(client->Raw().Received(), kResultOk));
    Reply reply = RoundTrip(*client, "MIVO", "Echo", 3, IntData(3));
    EXPECT_EQ(reply.errorFlag, 0);
    EXPECT_TRUE(server.WaitForLog("test module MIVO: CheckUserLoginInfo [user1] kind 6")) << server.Logs();
    // The password never travels in the clear.
    EXPECT_EQ(client->Raw().Sent().find("secret1"), std::string::npos);

    // A wrong password gets no connection.
    TestClient::Options options = server.ClientOptions(0, Wire::ProviderOpenSsl);
    options.password = "wrong";
    TestClient refused(server.Port(), options);
    EXPECT_EQ(refused.Handshake(), -1);
    EXPECT_TRUE(refused.Raw().WaitClosed());
    EXPECT_TRUE(server.WaitForLog("handshake error - ")) << server.Logs();
    EXPECT_EQ(Occurrences(server.Logs(), "test module MIVO: Reset"), 0u) << server.Logs();
}

TEST(HestorNetwork, TheCertificateKeyPasswordComesFromThePasswordStore)
{
    const std::string password = "key-pass";
    {
        NetServerOptions options;
        options.keyPassword = password;
        options.storeEntries = "hestor\tGeneral.ServerCertificateKey\t*\t" + password + "\n";
        NetServer server(options);
        EXPECT_TRUE(server.WaitForLog("Initialization [OpenSSL_Provider] succeed.")) << server.Logs();
        auto client = server.Connect(0, Wire::ProviderOpenSsl);
        EXPECT_EQ(RoundTrip(*client, "MIVO", "Echo", 1, IntData(1)).errorFlag, 0);
        EXPECT_EQ(server.Logs().find(password), std::string::npos);
    }
    // No entry: the key cannot be opened and the instance offers provider 1
    // alone.
    {
        NetServerOptions options;
        options.keyPassword = password;
        options.storeEntries = "hestor\tGeneral.Other\t*\tx\n";
        NetServer server(options);
        EXPECT_TRUE(server.WaitForLog("Initialization [OpenSSL_Provider] failed: ")) << server.Logs();
        auto client = server.Connect(0);
        EXPECT_EQ(RoundTrip(*client, "MIVO", "Echo", 1, IntData(1)).errorFlag, 0);
        TestClient tls(server.Port(), server.ClientOptions(1, Wire::ProviderOpenSsl));
        EXPECT_EQ(tls.Handshake(), -1);
        EXPECT_EQ(Hex(tls.Raw().Received().substr(tls.Raw().Received().size() - 9)), "04 04 00 00 00 0E 00 00 00");
    }
}

TEST(HestorNetwork, UnknownKeyGetsNoConnection)
{
    NetServer server;
    // A key the server does not know.
    crypto_test::TempDir dir("hestor-net-stranger");
    const crypto_test::ClientKey stranger = crypto_test::MakeClientKey(dir, "stranger", "ed25519", "");
    dir.Write("client.ini", "[Mrypto32]\nKeyFile=" + stranger.file + "\n");
    TestClient::Options options;
    options.settingsPath = dir.File("client.ini");
    TestClient client(server.Port(), options);
    EXPECT_EQ(client.Handshake(), -1);
    EXPECT_TRUE(client.Raw().WaitClosed());
    EXPECT_TRUE(server.WaitForLog("handshake error - ")) << server.Logs();
}

TEST(HestorNetwork, ForcedDisconnection)
{
    NetServerOptions options;
    options.general = "InactiveUserDisconnectTimeout=10\n";
    options.users = 4;
    NetServer server(options);

    const auto expectDisconnect = [](TestClient& client, int reason)
    {
        auto notice = client.ReadAlert();
        ASSERT_TRUE(notice) << client.Error();
        EXPECT_EQ(notice->flags, 0);
        CAlert expected;
        expected << "SYSCMD"
                 << "DISCONNECT" << 2147483647 << reason;
        EXPECT_EQ(Hex(Image(notice->alert)), Hex(Image(expected)));
        EXPECT_TRUE(client.Raw().WaitClosed());
    };

    // A module disconnects the user (an administrator's order).
    {
        auto client = server.Connect(0);
        ASSERT_TRUE(client->Request("MIVO", "Disconnect", 1, IntData(4)));
        expectDisconnect(*client, 4);
    }
    // Idle exactly the limit: nothing happens; one second more disconnects.
    {
        auto client = server.Connect(1);
        CAlert idle;
        idle << 10 << 0;
        Reply reply = RoundTrip(*client, "INACTIVE_PERIOD", "Check", 2, idle);
        EXPECT_EQ(reply.errorFlag, 0);
        EXPECT_EQ(Image(reply.data), Image(idle));
        CAlert tooLong;
        tooLong << 11 << 0;
        ASSERT_TRUE(client->Request("INACTIVE_PERIOD", "Check", 3, tooLong));
        expectDisconnect(*client, 32);
        EXPECT_TRUE(server.WaitForLog("User [" + std::to_string(NetServer::UserId(1)) +
                                      "] has been disconnected due to inactivity timeout (11 secs)."))
            << server.Logs();
    }
    // A locked session and any other event.
    {
        auto client = server.Connect(2);
        CAlert locked;
        locked << 0 << 7;
        ASSERT_TRUE(client->Request("INACTIVE_PERIOD", "Check", 4, locked));
        expectDisconnect(*client, 512);
        EXPECT_TRUE(server.WaitForLog("User [" + std::to_string(NetServer::UserId(2)) + "] session has been locked."))
            << server.Logs();
    }
    {
        auto client = server.Connect(3);
        CAlert other;
        other << 0 << 8;
        ASSERT_TRUE(client->Request("INACTIVE_PERIOD", "Check", 5, other));
        expectDisconnect(*client, 0);
        EXPECT_TRUE(server.WaitForLog("User[" + std::to_string(NetServer::UserId(3)) + "] was disconnected."))
            << server.Logs();
    }
    // Every one of them logged out.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(server.WaitForLog("test module MIVO: Reset " + std::to_string(NetServer::UserId(i)) + " "))
            << server.Logs();
}

TEST(HestorNetwork, ADisconnectedUserIsServedNoMore)
{
    // A request already read when its connection is disconnected, and not
    // yet run, is not run after it: the client sends one in the same write
    // as the request that has a module disconnect it. The test module holds
    // the server still where the race would be decided: every pool thread
    // but one waits in a module call, so the connection's two requests run
    // one after the other on that one, and the close of another connection
    // waits in the module's Reset, which holds up every close, so the
    // disconnected connection stays in the table while its second request
    // is taken.
    // The pool threads: one for the close, one for the disconnected user
    // and the rest for the holders.
    constexpr int kPoolThreads = 4;
    NetServerOptions options;
    options.concurrentLinks = kPoolThreads;
    options.users = kPoolThreads;
    NetServer server(options);
    HoldPipe closes(server.Folder().Path() + "/closes.pipe");
    HoldPipe holds(server.Folder().Path() + "/holds.pipe");
    ASSERT_TRUE(closes.Open() && holds.Open());

    auto user = server.Connect(0);
    std::vector<std::unique_ptr<TestClient>> holders;
    for (int i = 1; i + 1 < kPoolThreads; ++i)
        holders.push_back(server.Connect(i));
    auto leaving = server.Connect(kPoolThreads - 1);
    EXPECT_EQ(RoundTrip(*leaving, "MIVO", "HoldReset", 1, closes.Data()).errorFlag, 0);
    leaving.reset();
    ASSERT_TRUE(
        server.WaitForLog("test module MIVO: Reset " + std::to_string(NetServer::UserId(kPoolThreads - 1)) + " "))
        << server.Logs();
    for (std::size_t i = 0; i < holders.size(); ++i)
    {
        ASSERT_TRUE(holders[i]->Request("MIVO", "Hold", 2, holds.Data()));
        ASSERT_TRUE(server.WaitForCount("test module MIVO: Execute2 Hold", i + 1)) << server.Logs();
    }

    // Encrypted in the order they are sent.
    std::string both = user->RequestFrame("MIVO", "Disconnect", 3, IntData(4));
    both += user->RequestFrame("MIVO", "Logged", 4, CAlert());
    ASSERT_TRUE(user->Raw().SendBytes(both));
    // The notice, and nothing after it but the end of the connection.
    auto notice = user->ReadAlert();
    ASSERT_TRUE(notice) << user->Error();
    CAlert expected;
    expected << "SYSCMD"
             << "DISCONNECT" << 2147483647 << 4;
    EXPECT_EQ(Hex(Image(notice->alert)), Hex(Image(expected)));
    const std::string dropped = "User[" + std::to_string(NetServer::UserId(0)) + "][" + std::to_string(server.Port()) +
                                "]: the connection was disconnected";
    const std::string ran = "test module MIVO: Execute2 Logged";
    EXPECT_EQ(server.WaitForAnyLog({dropped, ran}), 0) << server.Logs();
    auto after = user->ReadAlert();
    EXPECT_FALSE(after) << "a frame after the notice";
    EXPECT_TRUE(user->Raw().Closed());

    // The close goes on, and so do the held requests.
    ASSERT_TRUE(closes.Release(1));
    ASSERT_TRUE(holds.Release(holders.size()));
    for (auto& holder : holders)
    {
        auto reply = holder->ReadReply(2);
        ASSERT_TRUE(reply) << holder->Error();
        EXPECT_EQ(ReadEnvelope(reply->alert).errorFlag, 0);
    }
    EXPECT_TRUE(server.WaitForLog("test module MIVO: Reset " + std::to_string(NetServer::UserId(0)) + " "))
        << server.Logs();
    EXPECT_EQ(server.Logs().find(ran), std::string::npos) << server.Logs();
}

TEST(HestorNetwork, ChangeNotificationsReachEveryEstablishedClientAfterTheReply)
{
    NetServerOptions options;
    options.users = 3;
    NetServer server(options);
    auto requester = server.Connect(0);
    auto other = server.Connect(1);
    // Still in its handshake: it gets nothing but the server's first token.
    RawConnection pending(server.Port());
    ASSERT_TRUE(pending.ReadFrame());

    Reply reply = RoundTrip(*requester, "MIVO", "Notify", 12, IntData(2));
    EXPECT_EQ(reply.errorFlag, 0);
    for (TestClient* client : {requester.get(), other.get()})
        for (int i = 0; i < 2; ++i)
        {
            auto received = client->ReadAlert();
            ASSERT_TRUE(received) << client->Error();
            EXPECT_EQ(received->flags, 0);
            std::string target, function, table;
            int number = -1, errorFlag = -1, action = 0;
            received->alert >> target >> function >> number >> errorFlag >> table >> action;
            EXPECT_EQ(target, "MIVO");
            EXPECT_EQ(function, "TableChanged");
            EXPECT_EQ(number, 0);
            EXPECT_EQ(errorFlag, 0);
            EXPECT_EQ(table, "TEST.ROWS");
            EXPECT_EQ(action, ChangeNotification::_UPDATE);
        }
    EXPECT_FALSE(pending.ReadFrame(300ms));
    EXPECT_FALSE(pending.Closed());
}

TEST(HestorNetwork, ModulesNotifyOneUserOrEveryClient)
{
    NetServer server;
    auto requester = server.Connect(0);
    auto other = server.Connect(1);
    ASSERT_TRUE(requester->Request("MIVO", "Push", 40, IntData(77)));

    // Sent while the request runs: the pushed alert, the change, then the
    // reply.
    auto pushed = requester->ReadAlert();
    ASSERT_TRUE(pushed) << requester->Error();
    CAlert expected;
    expected << "PUSH"
             << "Pushed" << 0 << 0 << 77;
    EXPECT_EQ(Hex(Image(pushed->alert)), Hex(Image(expected)));
    for (TestClient* client : {requester.get(), other.get()})
    {
        auto change = client->ReadAlert();
        ASSERT_TRUE(change) << client->Error();
        std::string target, function, table;
        change->alert >> target >> function;
        change->alert.ignore(2);
        change->alert >> table;
        EXPECT_EQ(function, "TableChanged");
        EXPECT_EQ(table, "TEST.PUSHED");
    }
    auto reply = requester->ReadAlert();
    ASSERT_TRUE(reply) << requester->Error();
    Reply envelope = ReadEnvelope(reply->alert);
    EXPECT_EQ(envelope.number, 40);
    EXPECT_EQ(envelope.errorFlag, 0);
    // The other client got nothing more.
    EXPECT_FALSE(other->ReadAlert(300ms));
}

TEST(HestorNetwork, AChangeQueuedBehindAFullSocketCountsAsSent)
{
    // One client asks for a reply far larger than the socket buffers take
    // and reads nothing: the rest of it waits for the socket to drain.
    // Meanwhile the other client's module sends a change to every client;
    // the full client's copy waits in its queue and goes once the socket
    // drains, so the module is told it was sent and each request succeeds.
    constexpr int kBigBytes = 64 << 20;
    constexpr int kPushes = 20;
    NetServerOptions options;
    options.users = 2;
    options.general = "Compress=0\n";
    NetServer server(options);
    auto full = server.Connect(0);
    auto pusher = server.Connect(1);
    ASSERT_TRUE(full->Request("MIVO", "Big", 1, IntData(kBigBytes))) << full->Error();
    // The first bytes have come: the whole reply is queued.
    pollfd entry{full->Raw().Fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&entry, 1, 30000), 1);

    for (int n = 0; n < kPushes; ++n)
    {
        ASSERT_TRUE(pusher->Request("MIVO", "Push", 40 + n, IntData(n))) << pusher->Error();
        // The pushed alert, the change, then the reply.
        std::optional<TestClient::Received> received;
        for (int frame = 0; frame < 3; ++frame)
        {
            received = pusher->ReadAlert();
            ASSERT_TRUE(received) << pusher->Error();
        }
        Reply reply = ReadEnvelope(received->alert);
        EXPECT_EQ(reply.number, 40 + n);
        EXPECT_EQ(reply.errorFlag, 0) << "push " << n;
    }

    std::optional<TestClient::Received> big = full->ReadAlert();
    ASSERT_TRUE(big) << full->Error();
    Reply reply = ReadEnvelope(big->alert);
    EXPECT_EQ(reply.function, "Big");
    EXPECT_EQ(reply.errorFlag, 0);
    for (int n = 0; n < kPushes; ++n)
    {
        std::optional<TestClient::Received> change = full->ReadAlert();
        ASSERT_TRUE(change) << "change " << n << ": " << full->Error();
        std::string target;
        std::string function;
        change->alert >> target >> function;
        EXPECT_EQ(function, "TableChanged");
    }
}

TEST(HestorNetwork, GateTargetsGetTheWholeName)
{
    NetServerOptions options;
    options.modules = {"libkivrun.so"};
    options.instanceExtra = "[GateOptions]\nfirst=one\n";
    NetServer server(options);
    ASSERT_TRUE(server.WaitForLog("INFO: Accepted [GATES\\FIRST] module")) << server.Logs();
    auto client = server.Connect(0);
    Reply reply = RoundTrip(*client, "gates\\First", "Name", 1, CAlert());
    EXPECT_EQ(reply.target, "GATES\\FIRST");
    EXPECT_EQ(reply.errorFlag, 0);
    std::string name;
    reply.data >> name;
    EXPECT_EQ(name, "GATES\\FIRST\\Name");
    // Any other target passes the function as it came.
    reply = RoundTrip(*client, "MIVO", "Name", 2, CAlert());
    reply.data >> name;
    EXPECT_EQ(name, "Name");
}

TEST(HestorNetwork, ConnectionStatisticsFollowTheConnection)
{
    NetServer server;
    auto client = server.Connect(0);
    CAlert statistics;
    statistics << "StatisticsAlert_D20220512T102639" << 1 << 50 << "9.9.1";
    Reply reply = RoundTrip(*client, "SERVICE_BASENAME", "STAT_WRITE_INFO_CONNECT", 1, statistics);
    std::string function;
    bool written = false;
    reply.data >> function >> written;
    EXPECT_EQ(function, "STAT_WRITE_INFO_CONNECT");
    EXPECT_TRUE(written);

    // Forced out by a module: the reason goes into the file with the
    // disconnection record.
    ASSERT_TRUE(client->Request("MIVO", "Disconnect", 2, IntData(4)));
    EXPECT_TRUE(client->Raw().WaitClosed());
    const std::string file = server.Folder().Path() + "/stats/users/" + std::to_string(NetServer::UserId(0)) + ".sta";
    std::string text;
    for (int i = 0; i < 1500 && text.find("DISCONNECT_STATUS") == std::string::npos; ++i)
    {
        std::this_thread::sleep_for(20ms);
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(text.find("[0010] LOGIN_TIME_UTC="), std::string::npos) << text;
    EXPECT_NE(text.find("[0050] VERSION=9.9.1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[0310] DISCONNECT_STATUS=FORCE\r\n"), std::string::npos) << text;
}

TEST(HestorNetwork, ServerCallbacksForModules)
{
    NetServer server;
    auto client = server.Connect(0);
    Reply reply = RoundTrip(*client, "MIVO", "ModuleValue", 1, IntData(5));
    ASSERT_EQ(reply.errorFlag, 0);
    int count = 0;
    reply.data >> count;
    // The listening socket and this connection.
    ASSERT_EQ(count, 2);
    int first = -1, second = -1, value = 0;
    std::string address;
    reply.data >> first >> second >> value >> address;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, NetServer::UserId(0));
    EXPECT_EQ(value, 5);
    EXPECT_EQ(address, "127.0.0.1");
}

TEST(HestorNetwork, FramingEdgeCases)
{
    NetServer server;
    auto client = server.Connect(0);
    RawConnection& raw = client->Raw();

    // An empty frame, a keep-alive with flags set, and a request, in one
    // write: the request is answered.
    CAlert request;
    request << "MIVO"
            << "Echo" << 21 << IntData(21);
    ASSERT_TRUE(raw.SendBytes(FrameBytes(0, "") + FrameBytes(1, std::string(2, '\0'))));
    ASSERT_TRUE(client->SendAlert(request, 1));
    auto received = client->ReadReply(21);
    ASSERT_TRUE(received) << client->Error();
    EXPECT_EQ(ReadEnvelope(received->alert).errorFlag, 0);

    // A compressed request is inflated; its small reply is not compressed.
    {
        CAlert data;
        data << 10 << std::vector<unsigned char>(Wire::CompressAbove + 100, 0x11);
        CAlert big;
        big << "MIVO"
            << "Big" << 23 << data;
        unsigned char flags = 1;
        ZAlert::Deflate(big, flags);
        ASSERT_EQ(flags, 3);
        ASSERT_TRUE(client->SendAlert(big, flags));
        auto reply = client->ReadReply(23);
        ASSERT_TRUE(reply) << client->Error();
        EXPECT_EQ(reply->flags, 1);
        EXPECT_EQ(ReadEnvelope(reply->alert).errorFlag, 0);
    }
    // A frame flagged compressed that does not inflate is answered as a
    // damaged request: its number is inside what could not be inflated.
    ASSERT_TRUE(client->SendAlert(request, 3));
    {
        auto reply = client->ReadAlert();
        ASSERT_TRUE(reply) << client->Error();
        EXPECT_EQ(reply->flags, 1);
        Reply damaged = ReadEnvelope(reply->alert);
        EXPECT_EQ(damaged.number, 0);
        EXPECT_EQ(damaged.errorFlag, 1);
    }
    EXPECT_TRUE(server.WaitForLog("Error: inflate error: ")) << server.Logs();

    // A frame that fails decryption is dropped; the connection stays and the
    // next genuine request is answered.
    ASSERT_TRUE(raw.SendFrame(1, std::string(40, 'x')));
    EXPECT_TRUE(server.WaitForLog("Error: decrypt error: ")) << server.Logs();
    EXPECT_EQ(RoundTrip(*client, "MIVO", "Echo", 22, IntData(22)).errorFlag, 0);
}

TEST(HestorNetwork, OversizedFramesCloseTheConnection)
{
    NetServer server;
    // Before the handshake the bound is 1 MiB.
    {
        RawConnection raw(server.Port());
        ASSERT_TRUE(raw.ReadFrame());
        std::uint8_t header[Wire::FrameHeaderSize];
        Wire::PutFrameHeader(header, 0, Wire::MaxFrameBeforeHandshake + 1);
        ASSERT_TRUE(raw.SendBytes(std::string(reinterpret_cast<const char*>(header), sizeof(header))));
        EXPECT_TRUE(raw.WaitClosed());
    }
    // After it, 1 GiB.
    {
        auto client = server.Connect(0);
        std::uint8_t header[Wire::FrameHeaderSize];
        Wire::PutFrameHeader(header, 1, Wire::MaxFrameAfterHandshake + 1);
        ASSERT_TRUE(client->Raw().SendBytes(std::string(reinterpret_cast<const char*>(header), sizeof(header))));
        EXPECT_TRUE(client->Raw().WaitClosed());
    }
    EXPECT_TRUE(server.WaitForCount("exceeds the limit", 2)) << server.Logs();
    // The server goes on.
    auto client = server.Connect(1);
    EXPECT_EQ(RoundTrip(*client, "MIVO", "Echo", 1, IntData(1)).errorFlag, 0);
}

TEST(HestorNetwork, ProxyLineOnlyFromTrustedProxies)
{
    const std::string line = "PROXY TCP4 10.1.2.3 127.0.0.1 40001 7001\r\n";
    // Not trusted (the default): the connection is closed.
    {
        NetServer server;
        TestClient::Options options = server.ClientOptions(0);
        options.preamble = line;
        TestClient client(server.Port(), options);
        EXPECT_EQ(client.Handshake(), -1);
        EXPECT_TRUE(client.Raw().WaitClosed());
        EXPECT_TRUE(server.WaitForLog("which is not a trusted proxy")) << server.Logs();
        EXPECT_EQ(Occurrences(server.Logs(), "Proxy connection occurred"), 0u);
    }
    NetServerOptions options;
    options.general = "TrustedProxies=192.0.2.1, 127.0.0.1\n";
    NetServer server(options);
    // Trusted, in two writes: the modules see the client's address.
    {
        TestClient::Options clientOptions = server.ClientOptions(0);
        clientOptions.preamble = line.substr(0, 12);
        TestClient client(server.Port(), clientOptions);
        std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(client.Raw().SendBytes(line.substr(12)));
        ASSERT_EQ(client.Handshake(), 0) << client.Error();
        Reply reply = RoundTrip(client, "MIVO", "ModuleValue", 1, IntData(-1));
        int count = 0, listener = 0, user = 0, value = 0;
        std::string address;
        reply.data >> count >> listener >> user >> value >> address;
        EXPECT_EQ(address, "10.1.2.3");
        EXPECT_TRUE(server.WaitForLog("Proxy connection occurred: Client: 10.1.2.3:40001. Proxy: 127.0.0.1:7001"))
            << server.Logs();
    }
    // Malformed lines from a trusted proxy close the connection; so does a
    // line longer than the protocol allows, even when its end comes in the
    // same write.
    for (const std::string& bad :
         {std::string("PROXY TCP6 ::1 ::1 1 2\r\n"), std::string("PROXY TCP4 1.2.3.4 5.6.7.8 1\r\n"),
          std::string("PROXY TCP4 a b c d e\r\n"), "PROXY TCP4 1.2.3.4 5.6.7.8 1 2" + std::string(80, ' ') + "\r\n"})
    {
        SCOPED_TRACE(bad);
        RawConnection raw(server.Port());
        ASSERT_TRUE(raw.SendBytes(bad));
        EXPECT_TRUE(raw.WaitClosed());
    }
    EXPECT_TRUE(server.WaitForCount("ERROR: Unknown proxy type: ", 4)) << server.Logs();
}

TEST(HestorNetwork, NoPlaintextOfARequestAfterTheHandshake)
{
    NetServer server;
    auto client = server.Connect(0);
    const std::string marker = "clear-text-marker-7f3a";
    CAlert data;
    data << marker;
    Reply reply = RoundTrip(*client, "MIVO", "Echo", 31, data);
    std::string echoed;
    reply.data >> echoed;
    EXPECT_EQ(echoed, marker);
    // Neither direction of the captured stream shows it, nor the names.
    for (const std::string* stream : {&client->Raw().Sent(), &client->Raw().Received()})
    {
        EXPECT_EQ(stream->find(marker), std::string::npos);
        EXPECT_EQ(stream->find("Echo"), std::string::npos);
        EXPECT_EQ(stream->find("MIVO"), std::string::npos);
    }
}

TEST(HestorNetwork, NothingIsRoutedBeforeTheHandshakeCompletes)
{
    NetServer server;
    CAlert request;
    request << "MIVO"
            << "Logged" << 1 << CAlert();
    const std::string plain(request.get_data(), request.get_size());
    const std::string tag(reinterpret_cast<const char*>(Wire::csProvMr32), Wire::szProvNameLen);
    // A plain request in place of a handshake token, with and without a
    // tag: the handshake fails and the connection closes.
    for (const std::string& payload : {plain, tag + plain})
    {
        RawConnection raw(server.Port());
        ASSERT_TRUE(raw.ReadFrame());
        ASSERT_TRUE(raw.SendFrame(1, payload));
        EXPECT_TRUE(raw.WaitClosed());
    }
    // After the handshake a plain request is no ciphertext: it is dropped.
    auto client = server.Connect(1);
    ASSERT_TRUE(client->Raw().SendFrame(1, plain));
    EXPECT_TRUE(server.WaitForLog("Error: decrypt error: ")) << server.Logs();
    // A genuine request is logged; none of the others was.
    EXPECT_EQ(RoundTrip(*client, "MIVO", "Logged", 2, CAlert()).errorFlag, 0);
    EXPECT_TRUE(server.WaitForLog("test module MIVO: Execute2 Logged")) << server.Logs();
    EXPECT_EQ(Occurrences(server.Logs(), "test module MIVO: Execute2 Logged"), 1u) << server.Logs();
}

TEST(HestorNetwork, VanishingClientsLeaveTheServerServingOthers)
{
    NetServerOptions options;
    options.users = 5;
    NetServer server(options);
    auto steady = server.Connect(0);
    // Two leave in the middle of a request: one closes, one resets.
    for (int i = 1; i <= 2; ++i)
    {
        auto leaving = server.Connect(i);
        ASSERT_TRUE(leaving->Request("MIVO", "Sleep", 1, IntData(300)));
        leaving->Raw().Close(i == 2);
    }
    // One leaves in the middle of its handshake.
    {
        RawConnection raw(server.Port());
        ASSERT_TRUE(raw.ReadFrame());
        raw.Close(true);
    }
    // A client process is killed while its request runs.
    {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const TestClient::Options clientOptions = server.ClientOptions(3);
        const int port = server.Port();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(ready[0]);
            TestClient client(port, clientOptions);
            const char state = client.Handshake() == 0 && client.Request("MIVO", "Sleep", 1, IntData(300)) ? 'y' : 'n';
            [[maybe_unused]] const ssize_t written = ::write(ready[1], &state, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char state = 0;
        EXPECT_EQ(::read(ready[0], &state, 1), 1);
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        EXPECT_EQ(state, 'y');
    }
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(server.WaitForLog("test module MIVO: Reset " + std::to_string(NetServer::UserId(i)) + " "))
            << server.Logs();
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(RoundTrip(*steady, "MIVO", "Echo", 100 + n, IntData(n)).errorFlag, 0);
    auto later = server.Connect(4);
    EXPECT_EQ(RoundTrip(*later, "MIVO", "Echo", 1, IntData(1)).errorFlag, 0);
}

namespace
{

// A server with a pool of four threads and users for that many clients.
NetServerOptions OnFourThreads(int users = 1)
{
    NetServerOptions options;
    options.concurrentLinks = 4;
    options.users = users;
    return options;
}

// Five connections to a pool of four threads: their homes are threads 0,
// 1, 2, 3 and 0 again.
struct FiveOnFourThreads
{
    FiveOnFourThreads()
    {
        server = std::make_unique<NetServer>(OnFourThreads(5));
        for (int i = 0; i < 5; ++i)
            clients.push_back(server->Connect(i));
    }

    // Three long requests (number 1) put threads 0, 1 and 2 to sleep; the
    // fifth connection, whose home and next thread both sleep, is answered
    // while none of the sleepers has answered yet.
    void SleepThreeAndServeTheFifth(int sleepMs)
    {
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(clients[i]->Request("MIVO", "Sleep", 1, IntData(sleepMs)));
        EXPECT_EQ(RoundTrip(*clients[4], "MIVO", "Echo", 2, IntData(2)).errorFlag, 0);
        ExpectNoSleeperAnsweredYet();
    }

    void ExpectNoSleeperAnsweredYet()
    {
        for (int i = 0; i < 3; ++i)
        {
            pollfd entry{clients[i]->Raw().Fd(), POLLIN, 0};
            EXPECT_EQ(::poll(&entry, 1, 0), 0) << "the sleeper of connection " << i << " answered first";
        }
    }

    std::unique_ptr<NetServer> server;
    std::vector<std::unique_ptr<TestClient>> clients;
};

// Round trips one after the other: each reply is the next alert the
// connection gets, with its own number and data.
void ExpectServedInTurn(TestClient& client, int first, int count)
{
    for (int n = 0; n < count; ++n)
    {
        ASSERT_TRUE(client.Request("MIVO", "Echo", first + n, IntData(n))) << client.Error();
        std::optional<TestClient::Received> received = client.ReadAlert();
        ASSERT_TRUE(received) << "no reply to request " << first + n << ": " << client.Error();
        Reply reply = ReadEnvelope(received->alert);
        EXPECT_EQ(reply.number, first + n);
        EXPECT_EQ(reply.errorFlag, 0);
        EXPECT_EQ(Image(reply.data), Image(IntData(n)));
    }
}

// The sleepers' replies come, then every connection is served in turn.
void ExpectSleepersAnsweredThenAllServed(FiveOnFourThreads& five, int first)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(five.clients[i]->ReadReply(1)) << i;
    for (int i = 0; i < 5; ++i)
        ExpectServedInTurn(*five.clients[i], first, 10);
}

} // namespace

TEST(HestorNetwork, ThreadsBusyWithLongRequestsHoldUpNoneOfTheirConnections)
{
    // Three long requests keep three of the four threads, the fifth
    // connection's home and next thread among them, asleep in the module.
    // The fourth thread serves the fifth connection at once: no sleeper has
    // answered yet when its reply is in. Held up behind a sleeper, it would
    // come only after that one's reply.
    FiveOnFourThreads five;
    five.SleepThreeAndServeTheFifth(3000);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(five.clients[i]->ReadReply(1)) << i;
}

TEST(HestorNetwork, ThreadsBackFromLongRequestsServeTheirConnectionsAgain)
{
    FiveOnFourThreads five;
    five.SleepThreeAndServeTheFifth(1500);
    // The fifth goes on while its threads sleep.
    ExpectServedInTurn(*five.clients[4], 10, 20);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(five.clients[i]->ReadReply(1)) << i;
    // Back from their requests, the threads serve every connection again,
    // the sleepers' own ones too.
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 5; ++i)
            ExpectServedInTurn(*five.clients[i], 100 + round * 10, 10);
    // And they can be held up and stand in for each other again.
    five.SleepThreeAndServeTheFifth(1500);
    ExpectSleepersAnsweredThenAllServed(five, 200);
}

TEST(HestorNetwork, ConnectionsComeAndGoWhileTheirThreadsSleep)
{
    FiveOnFourThreads five;
    five.SleepThreeAndServeTheFifth(2000);
    // The fifth leaves while its threads' sets stand in for them ...
    five.clients[4]->Raw().Close();
    EXPECT_TRUE(five.server->WaitForLog("test module MIVO: Reset " + std::to_string(NetServer::UserId(4)) + " "))
        << five.server->Logs();
    // ... and comes back: its new home (thread 1) and the next thread both
    // still sleep, and it is served all the same.
    five.clients[4] = five.server->Connect(4);
    ExpectServedInTurn(*five.clients[4], 10, 10);
    five.ExpectNoSleeperAnsweredYet();
    ExpectSleepersAnsweredThenAllServed(five, 100);
}

TEST(HestorNetwork, ServerStopsCleanlyWhileThreadsStandInForSleepers)
{
    FiveOnFourThreads five;
    five.SleepThreeAndServeTheFifth(2000);
    // Stopped while the three still sleep: the server waits for them and
    // exits with 0 and no sanitizer report (the fixture's stop checks it).
    five.server.reset();
}

namespace
{

// Sends a long request (number 1) and short echoes (numbers 2 and on) in
// one write, so that the server reads them all at once: the thread that
// reads them runs them in turn, the long one first or, with sleepLast,
// after the echoes.
void SendSleepThenEchoesAtOnce(TestClient& client, int sleepMs, int echoes, bool sleepLast = false)
{
    const int fd = client.Raw().Fd();
    const int on = 1;
    const int off = 0;
    ASSERT_EQ(::setsockopt(fd, IPPROTO_TCP, TCP_CORK, &on, sizeof(on)), 0);
    if (!sleepLast)
    {
        ASSERT_TRUE(client.Request("MIVO", "Sleep", 1, IntData(sleepMs))) << client.Error();
    }
    for (int n = 0; n < echoes; ++n)
        ASSERT_TRUE(client.Request("MIVO", "Echo", 2 + n, IntData(n))) << client.Error();
    if (sleepLast)
    {
        ASSERT_TRUE(client.Request("MIVO", "Sleep", 1, IntData(sleepMs))) << client.Error();
    }
    ASSERT_EQ(::setsockopt(fd, IPPROTO_TCP, TCP_CORK, &off, sizeof(off)), 0);
}

// The echoes' replies, each its own and once, before the long one's.
void ExpectEchoRepliesFirst(TestClient& client, int echoes)
{
    std::set<int> replied;
    for (int n = 0; n < echoes; ++n)
    {
        std::optional<TestClient::Received> received = client.ReadAlert();
        ASSERT_TRUE(received) << replied.size() << " echoes came: " << client.Error();
        const Reply reply = ReadEnvelope(received->alert);
        ASSERT_NE(reply.number, 1) << "the long request answered before the echoes";
        EXPECT_EQ(reply.errorFlag, 0);
        EXPECT_EQ(Image(reply.data), Image(IntData(reply.number - 2)));
        EXPECT_TRUE(replied.insert(reply.number).second) << "reply " << reply.number << " came twice";
    }
    EXPECT_EQ(replied.size(), static_cast<std::size_t>(echoes));
}

// A long request and echoes in one write, the long one first or last, on a
// pool of four: each echo gets its own reply, all of them while the long
// one still runs, which is answered after them; the connection serves on.
void EchoesBesideALongRequest(int echoes, bool sleepLast)
{
    NetServer server(OnFourThreads());
    auto client = server.Connect(0);
    ASSERT_NO_FATAL_FAILURE(SendSleepThenEchoesAtOnce(*client, 3000, echoes, sleepLast));
    ASSERT_NO_FATAL_FAILURE(ExpectEchoRepliesFirst(*client, echoes));
    // Looked for briefly: the long one has seconds still to run.
    EXPECT_FALSE(client->ReadAlert(std::chrono::milliseconds(100))) << "the echoes came only with the long reply";
    EXPECT_TRUE(client->ReadReply(1));
    EXPECT_EQ(RoundTrip(*client, "MIVO", "Echo", 50, IntData(50)).errorFlag, 0);
}
} // namespace

TEST(HestorNetwork, RequestsReadBehindALongOneOfTheirConnectionAreNotHeldUpByIt)
{
    // The reader of the batch keeps the echoes for itself only while they
    // cost less than a wake-up; behind a long request idle threads are
    // called back for them.
    EchoesBesideALongRequest(8, false);
}

TEST(HestorNetwork, RepliesOfRequestsReadBeforeALongOneOfTheirConnectionAreNotHeldUpByIt)
{
    // The thread that reads echoes and then a long request writes the
    // echoes' replies together once it has them, and the long request it
    // runs next must not keep them back.
    EchoesBesideALongRequest(3, true);
}

namespace
{
// Echoes one after the other while the connection's long request runs:
// each is sent once the one before has its reply, so they come while the
// thread that reads the connection sleeps in the long one, which is
// answered after them all.
void ServedWhileItsLongRequestRuns(TestClient& client, int first)
{
    ASSERT_TRUE(client.Request("MIVO", "Sleep", 1, IntData(3000))) << client.Error();
    ASSERT_NO_FATAL_FAILURE(ExpectServedInTurn(client, first, 5));
    pollfd entry{client.Raw().Fd(), POLLIN, 0};
    EXPECT_EQ(::poll(&entry, 1, 0), 0) << "the long request answered before the echoes";
    EXPECT_TRUE(client.ReadReply(1));
}
} // namespace

TEST(HestorNetwork, TheOnlyConnectionIsServedBesideItsLongRequestAndSoIsTheFirstOfTwo)
{
    // The only connection waits for its home thread alone, with no second
    // thread beside it; while that thread sleeps in a long request, the
    // thread's lent set has the connection served by another. With a
    // second connection the first one has its two threads again.
    NetServer server(OnFourThreads(2));
    auto first = server.Connect(0);
    ASSERT_NO_FATAL_FAILURE(ServedWhileItsLongRequestRuns(*first, 10));
    auto second = server.Connect(1);
    ASSERT_NO_FATAL_FAILURE(ServedWhileItsLongRequestRuns(*first, 20));
    ASSERT_NO_FATAL_FAILURE(ServedWhileItsLongRequestRuns(*second, 30));
    // The first one leaves; the second, no longer alone but in the next
    // thread's set already, is served on.
    first.reset();
    ASSERT_NO_FATAL_FAILURE(ServedWhileItsLongRequestRuns(*second, 40));
}

TEST(HestorNetwork, AConnectionLeavingWithRequestsQueuedLosesNothingOfAnother)
{
    // One connection leaves right after a batch of requests, while the
    // first of them runs and the others wait; another connection, whose
    // requests run on the same threads meanwhile, gets every reply.
    NetServer server(OnFourThreads(2));
    auto leaving = server.Connect(0);
    auto staying = server.Connect(1);
    SendSleepThenEchoesAtOnce(*leaving, 300, 8);
    leaving->Raw().Close();
    for (int n = 0; n < 30; ++n)
        EXPECT_EQ(RoundTrip(*staying, "MIVO", "Echo", 100 + n, IntData(n)).errorFlag, 0);
    EXPECT_TRUE(server.WaitForLog("test module MIVO: Reset " + std::to_string(NetServer::UserId(0)) + " "))
        << server.Logs();
    ExpectServedInTurn(*staying, 200, 10);
}

namespace
{

// The row number a "Notify" change carries, or -1 when the alert is not such
// a change.
int ChangedRow(CAlert& alert)
{
    alert.set_begin();
    std::string target, function;
    alert >> target >> function;
    alert.set_begin();
    if (function != ChangeNotification::FunctionName)
        return -1;
    ChangeNotification change = ChangeNotification::ConvertFrom(alert);
    int row = -1;
    change.GetAlertData().set_begin();
    change.GetAlertData() >> row;
    return row;
}

// What one client of a busy server saw: the replies it got (number and
// whether the echoed text was its request's), and the rows of the changes
// in the order they came.
struct ClientRun
{
    std::string error;
    std::map<int, bool> replies;
    std::vector<int> rows;
    int rowsBeforeNotifyReply = 0;
    // Replies whose number had come before.
    int repeated = 0;
};

// A client's run got every one of its requests answered once, each reply
// with its own request's data, and no error.
void ExpectEveryReplyOnceWithItsData(const ClientRun& run, int requests)
{
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.repeated, 0) << "replies came twice";
    EXPECT_EQ(run.replies.size(), static_cast<std::size_t>(requests));
    for (const auto& [number, matches] : run.replies)
    {
        EXPECT_TRUE(number >= 0 && number < requests) << number;
        EXPECT_TRUE(matches) << "reply " << number << " carries another request's data";
    }
}

// The text a pipelined request carries: its length varies with the number.
std::string PayloadOf(int client, int number)
{
    return std::string(static_cast<std::size_t>(1 + (number * 37) % 3000), static_cast<char>('a' + client));
}

} // namespace

namespace
{

// Several clients send all their requests at once, without waiting for
// replies, to a pool of poolSize threads; the first of them also asks for a
// long run of changes. Every reply comes back once, with its own data,
// decrypted in order (the counter refuses anything out of order); every
// client sees the changes in the order they were made, and the requester
// sees them only after the reply to its request.
void PipelinedClientsOnAPool(int clientCount, int poolSize)
{
    constexpr int kRequests = 200;
    constexpr int kRows = 400;
    constexpr int kNotifyNumber = 100000;
    NetServerOptions options;
    options.users = clientCount;
    options.concurrentLinks = poolSize;
    NetServer server(options);
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int c = 0; c < clientCount; ++c)
        clients.push_back(server.Connect(c));

    std::vector<ClientRun> runs(static_cast<std::size_t>(clientCount));
    std::vector<std::thread> threads;
    for (int c = 0; c < clientCount; ++c)
        threads.emplace_back(
            [&, c]
            {
                TestClient& client = *clients[c];
                ClientRun& run = runs[c];
                const bool requester = c == 0;
                int expected = kRequests + (requester ? 1 : 0);
                for (int n = 0; n < kRequests; ++n)
                {
                    if (requester && n == kRequests / 4 &&
                        !client.Request("MIVO", "Notify", kNotifyNumber, IntData(kRows)))
                        run.error = "cannot send the notify request: " + client.Error();
                    CAlert data;
                    data << n << PayloadOf(c, n);
                    if (!client.Request("MIVO", "Echo", n, data))
                    {
                        run.error = "cannot send request " + std::to_string(n) + ": " + client.Error();
                        return;
                    }
                }
                bool notifyReplied = false;
                while (expected > 0 || static_cast<int>(run.rows.size()) < kRows)
                {
                    std::optional<TestClient::Received> received = client.ReadAlert();
                    if (!received)
                    {
                        run.error = "the stream ended with " + std::to_string(expected) + " replies and " +
                                    std::to_string(kRows - run.rows.size()) + " changes missing: " + client.Error();
                        return;
                    }
                    const int row = ChangedRow(received->alert);
                    if (row >= 0)
                    {
                        run.rows.push_back(row);
                        if (requester && !notifyReplied)
                            ++run.rowsBeforeNotifyReply;
                        continue;
                    }
                    received->alert.set_begin();
                    Reply reply = ReadEnvelope(received->alert);
                    --expected;
                    if (reply.number == kNotifyNumber)
                    {
                        notifyReplied = true;
                        continue;
                    }
                    int echoed = -1;
                    std::string text;
                    reply.data >> echoed >> text;
                    if (!run.replies.emplace(reply.number, echoed == reply.number && text == PayloadOf(c, reply.number))
                             .second)
                        ++run.repeated;
                }
            });
    for (std::thread& thread : threads)
        thread.join();

    std::vector<int> inOrder(kRows);
    for (int i = 0; i < kRows; ++i)
        inOrder[i] = i;
    for (int c = 0; c < clientCount; ++c)
    {
        SCOPED_TRACE(c);
        const ClientRun& run = runs[c];
        ExpectEveryReplyOnceWithItsData(run, kRequests);
        EXPECT_EQ(run.rows, inOrder);
    }
    EXPECT_EQ(runs[0].rowsBeforeNotifyReply, 0);
    // Each one still serves a plain round trip afterwards.
    for (int c = 0; c < clientCount; ++c)
        EXPECT_EQ(RoundTrip(*clients[c], "MIVO", "Echo", 7, IntData(7)).errorFlag, 0);
}

} // namespace

TEST(HestorNetwork, PipelinedRequestsAndChangesComeBackWholeAndInOrder)
{
    PipelinedClientsOnAPool(5, 8);
}

TEST(HestorNetwork, SixteenPipelinedConnectionsOnFourThreadsComeBackWholeAndInOrder)
{
    // Four connections to each thread: every thread serves connections of
    // others while their own threads are busy.
    PipelinedClientsOnAPool(16, 4);
}

TEST(HestorNetwork, ConnectionsClosedWhileTheirRequestsRunLoseNothingOfTheOthers)
{
    // Twelve connections on four threads: six pipeline echoes all along,
    // while the other six leave, three times each, right after sending a
    // batch whose first request keeps a thread in it (closed or reset
    // while that thread serves them and others hold their queued ones).
    // The staying ones get each reply once, with their own data; every
    // leaver's log-out runs once per connection, and it can come back.
    constexpr int kStaying = 6;
    constexpr int kLeaving = 6;
    constexpr int kLeaves = 3;
    constexpr int kRequests = 150;
    NetServer server(OnFourThreads(kStaying + kLeaving));
    std::vector<std::unique_ptr<TestClient>> staying;
    for (int c = 0; c < kStaying; ++c)
        staying.push_back(server.Connect(c));

    std::vector<ClientRun> runs(kStaying);
    std::vector<std::thread> threads;
    for (int c = 0; c < kStaying; ++c)
        threads.emplace_back(
            [&, c]
            {
                TestClient& client = *staying[c];
                ClientRun& run = runs[c];
                for (int n = 0; n < kRequests; ++n)
                {
                    CAlert data;
                    data << n << PayloadOf(c, n);
                    if (!client.Request("MIVO", "Echo", n, data))
                    {
                        run.error = "cannot send request " + std::to_string(n) + ": " + client.Error();
                        return;
                    }
                }
                for (int n = 0; n < kRequests; ++n)
                {
                    std::optional<TestClient::Received> received = client.ReadAlert();
                    if (!received)
                    {
                        run.error = "the stream ended after " + std::to_string(n) + " replies: " + client.Error();
                        return;
                    }
                    Reply reply = ReadEnvelope(received->alert);
                    int echoed = -1;
                    std::string text;
                    reply.data >> echoed >> text;
                    if (!run.replies.emplace(reply.number, echoed == reply.number && text == PayloadOf(c, reply.number))
                             .second)
                        ++run.repeated;
                }
            });
    // Returns at a failure; the staying clients' threads are joined anyway.
    const auto leave = [&]
    {
        for (int round = 0; round < kLeaves; ++round)
        {
            for (int l = 0; l < kLeaving; ++l)
            {
                auto leaver = server.Connect(kStaying + l);
                SendSleepThenEchoesAtOnce(*leaver, 50, 6);
                if (HasFailure())
                    return;
                leaver->Raw().Close(l % 2 == 1);
            }
            // Each leaver's connection has gone before the user comes again.
            for (int l = 0; l < kLeaving; ++l)
                if (!server.WaitForCount(
                        "test module MIVO: Reset " + std::to_string(NetServer::UserId(kStaying + l)) + " ", round + 1))
                {
                    ADD_FAILURE() << "leaver " << l << " was not logged out: " << server.Logs();
                    return;
                }
        }
    };
    leave();
    for (std::thread& thread : threads)
        thread.join();
    for (int c = 0; c < kStaying; ++c)
    {
        SCOPED_TRACE(c);
        const ClientRun& run = runs[c];
        ExpectEveryReplyOnceWithItsData(run, kRequests);
        ExpectServedInTurn(*staying[c], 1000, 5);
    }
    auto back = server.Connect(kStaying);
    ExpectServedInTurn(*back, 10, 5);
}

TEST(HestorNetwork, ManyRequestsOfOneConnectionAtOnceEachNotifyAfterTheirReply)
{
    // One connection sends all its requests at once; each asks for a few
    // changes tagged with its number, and some take a while, so the pool's
    // threads run several of them at once and end them out of order. Every
    // reply comes once; every change comes after the reply of the request
    // that made it, and the changes of one request in the order it made them.
    constexpr int kRequests = 300;
    NetServerOptions options;
    options.concurrentLinks = 8;
    NetServer server(options);
    std::unique_ptr<TestClient> client = server.Connect(0);
    int expectedRows = 0;
    for (int k = 0; k < kRequests; ++k)
    {
        const int rows = 1 + k % 3;
        expectedRows += rows;
        CAlert data;
        data << rows << k << (k % 5 == 0 ? 3 : 0);
        ASSERT_TRUE(client->Request("MIVO", "Notify", k, data)) << client->Error();
    }
    std::set<int> replied;
    std::map<int, std::vector<int>> rowsOf;
    int rowsSeen = 0;
    int early = 0;
    while (static_cast<int>(replied.size()) < kRequests || rowsSeen < expectedRows)
    {
        std::optional<TestClient::Received> received = client->ReadAlert();
        ASSERT_TRUE(received) << replied.size() << " replies and " << rowsSeen << " changes came: " << client->Error();
        CAlert& alert = received->alert;
        if (ChangedRow(alert) >= 0)
        {
            alert.set_begin();
            ChangeNotification change = ChangeNotification::ConvertFrom(alert);
            int row = -1, tag = -1;
            change.GetAlertData().set_begin();
            change.GetAlertData() >> row >> tag;
            if (replied.count(tag) == 0)
                ++early;
            rowsOf[tag].push_back(row);
            ++rowsSeen;
            continue;
        }
        alert.set_begin();
        const Reply reply = ReadEnvelope(alert);
        EXPECT_TRUE(replied.insert(reply.number).second) << "reply " << reply.number << " came twice";
    }
    EXPECT_EQ(early, 0) << "changes came before the reply of their request";
    ASSERT_EQ(rowsOf.size(), static_cast<std::size_t>(kRequests));
    for (const auto& [tag, rows] : rowsOf)
    {
        std::vector<int> inOrder(static_cast<std::size_t>(1 + tag % 3));
        for (std::size_t i = 0; i < inOrder.size(); ++i)
            inOrder[i] = static_cast<int>(i);
        EXPECT_EQ(rows, inOrder) << "changes of request " << tag;
    }
    EXPECT_EQ(RoundTrip(*client, "MIVO", "Echo", 7, IntData(7)).errorFlag, 0);
}

TEST(HestorNetwork, RequestsBeyondOneReadAreReadToTheirEnd)
{
    // A connection's socket is read until a read leaves the receive buffer
    // unfilled: what is already waiting raises no new event. Requests
    // larger than the buffer, sent back to back before any reply is read,
    // and then silence: every one is answered once, whole (the pool may
    // answer them in any order).
    const struct
    {
        int requests;
        std::size_t size;
    } cases[] = {
        {1, 1000000},
        {6, 150000},
        {40, 70000},
    };
    NetServer server;
    auto client = server.Connect(0);
    int number = 100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.requests) + " x " + std::to_string(c.size));
        const int first = number;
        for (int i = 0; i < c.requests; ++i, ++number)
        {
            CAlert data;
            data << number << std::string(c.size, static_cast<char>('a' + number % 26));
            ASSERT_TRUE(client->Request("MIVO", "Echo", number, data)) << client->Error();
        }
        std::map<int, bool> replies;
        for (int i = 0; i < c.requests; ++i)
        {
            auto received = client->ReadAlert();
            ASSERT_TRUE(received) << "replies missing after " << i << ": " << client->Error();
            Reply reply = ReadEnvelope(received->alert);
            int echoed = -1;
            std::string text;
            reply.data >> echoed >> text;
            const bool whole =
                echoed == reply.number && text == std::string(c.size, static_cast<char>('a' + reply.number % 26));
            EXPECT_TRUE(replies.emplace(reply.number, whole).second) << "a second reply to " << reply.number;
        }
        ASSERT_EQ(replies.size(), static_cast<std::size_t>(c.requests));
        for (const auto& [n, whole] : replies)
        {
            EXPECT_TRUE(n >= first && n < number) << n;
            EXPECT_TRUE(whole) << "reply " << n << " does not carry its request's data";
        }
    }
}

TEST(HestorNetwork, ClientsLeavingInTheMiddleOfALargeReply)
{
    // Uncompressed, a large reply is still on its way when its client
    // goes. The others go on being served, a connection made right after
    // gets only its own frames, and the leaving user can come back.
    NetServerOptions options;
    options.users = 3;
    options.general = "Compress=0\n";
    NetServer server(options);
    auto steady = server.Connect(0);
    constexpr int kReplyBytes = 32 << 20;
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        auto leaving = server.Connect(1);
        ASSERT_TRUE(leaving->Request("MIVO", "Big", 50 + round, IntData(kReplyBytes)));
        // The reply has begun to arrive (the client reads none of it).
        pollfd entry{leaving->Raw().Fd(), POLLIN, 0};
        ASSERT_EQ(::poll(&entry, 1, 30000), 1);
        leaving->Raw().Close(round != 1); // a reset, or an orderly close
        ASSERT_TRUE(server.WaitForCount("test module MIVO: Reset " + std::to_string(NetServer::UserId(1)) + " ",
                                        static_cast<std::size_t>(round + 1)))
            << server.Logs();

        auto fresh = server.Connect(2);
        for (int n = 0; n < 5; ++n)
        {
            EXPECT_EQ(RoundTrip(*steady, "MIVO", "Echo", 100 + n, IntData(n)).errorFlag, 0);
            Reply reply = RoundTrip(*fresh, "MIVO", "Echo", 200 + n, IntData(n));
            EXPECT_EQ(reply.number, 200 + n);
        }
        fresh.reset();
        ASSERT_TRUE(server.WaitForCount("test module MIVO: Reset " + std::to_string(NetServer::UserId(2)) + " ",
                                        static_cast<std::size_t>(round + 1)))
            << server.Logs();
    }
    EXPECT_EQ(RoundTrip(*steady, "MIVO", "Echo", 999, IntData(1)).errorFlag, 0);
}

TEST(HestorNetwork, FramesQueuedWhileTheSocketIsFullFollowWhatWaitsInOrder)
{
    // One client asks for large replies, small ones and a run of changes at
    // once and reads nothing for a while: its socket fills, the writer
    // parks the rest, and the frames of the other pool threads queue behind
    // it. The other client is served all the while. Once read, every frame
    // is there whole and opens in order (the counter refuses anything
    // else), and the changes come in the order they were made.
    // Far beyond what the socket buffers of loopback take.
    constexpr int kBigBytes = 4 << 20;
    constexpr int kRounds = 8;
    constexpr int kRows = 200;
    constexpr int kNotifyNumber = 100000;
    NetServerOptions options;
    options.users = 2;
    options.concurrentLinks = 8;
    options.general = "Compress=0\n";
    NetServer server(options);
    auto filling = server.Connect(0);
    auto other = server.Connect(1);
    ASSERT_TRUE(filling->Request("MIVO", "Notify", kNotifyNumber, IntData(kRows))) << filling->Error();
    for (int n = 0; n < kRounds; ++n)
    {
        ASSERT_TRUE(filling->Request("MIVO", "Big", n, IntData(kBigBytes))) << filling->Error();
        CAlert data;
        data << (100 + n) << PayloadOf(0, n);
        ASSERT_TRUE(filling->Request("MIVO", "Echo", 100 + n, data)) << filling->Error();
    }
    pollfd entry{filling->Raw().Fd(), POLLIN, 0};
    ASSERT_EQ(::poll(&entry, 1, 30000), 1);
    for (int n = 0; n < 5; ++n)
    {
        Reply reply = RoundTrip(*other, "MIVO", "Echo", 500 + n, IntData(n));
        EXPECT_EQ(reply.number, 500 + n);
        EXPECT_EQ(reply.errorFlag, 0);
    }

    std::set<int> bigReplies;
    std::set<int> echoReplies;
    bool notifyReplied = false;
    std::vector<int> rows;
    while (static_cast<int>(bigReplies.size() + echoReplies.size()) < 2 * kRounds || !notifyReplied ||
           static_cast<int>(rows.size()) < kRows)
    {
        std::optional<TestClient::Received> received = filling->ReadAlert();
        ASSERT_TRUE(received) << "frames missing: " << filling->Error();
        const int row = ChangedRow(received->alert);
        if (row >= 0)
        {
            EXPECT_TRUE(notifyReplied) << "change " << row << " came before the reply that caused it";
            rows.push_back(row);
            continue;
        }
        Reply reply = ReadEnvelope(received->alert);
        EXPECT_EQ(reply.errorFlag, 0) << reply.number;
        if (reply.number == kNotifyNumber)
        {
            notifyReplied = true;
        }
        else if (reply.function == "Big")
        {
            std::vector<unsigned char> blob;
            reply.data.set_begin();
            reply.data >> blob;
            EXPECT_EQ(blob.size(), static_cast<std::size_t>(kBigBytes)) << reply.number;
            EXPECT_TRUE(std::all_of(blob.begin(), blob.end(), [](unsigned char b) { return b == 0x5A; }))
                << reply.number;
            EXPECT_TRUE(bigReplies.insert(reply.number).second) << reply.number;
        }
        else
        {
            int echoed = -1;
            std::string text;
            reply.data.set_begin();
            reply.data >> echoed >> text;
            EXPECT_EQ(echoed, reply.number);
            EXPECT_EQ(text, PayloadOf(0, reply.number - 100));
            EXPECT_TRUE(echoReplies.insert(reply.number).second) << reply.number;
        }
    }
    std::vector<int> inOrder(kRows);
    for (int i = 0; i < kRows; ++i)
        inOrder[i] = i;
    EXPECT_EQ(rows, inOrder);
    EXPECT_EQ(RoundTrip(*filling, "MIVO", "Echo", 999, IntData(1)).errorFlag, 0);
}

namespace
{

// What an observer of a long run of changes does with it.
enum class Observer
{
    ReadsAtOnce,
    ReadsOnceQueued, // reads nothing until the requester has all of it
    LeavesMidway     // reads its first frame, then resets the connection
};

// The rows of the changes of one "Notify" request, in the order the client
// got them (it stops at the first alert that is none, or at the end).
std::vector<int> ReadRows(TestClient& client, int rows, std::string& error)
{
    std::vector<int> got;
    while (static_cast<int>(got.size()) < rows)
    {
        std::optional<TestClient::Received> received = client.ReadAlert();
        if (!received)
        {
            error = "the stream ended after " + std::to_string(got.size()) + " changes: " + client.Error();
            break;
        }
        const int row = ChangedRow(received->alert);
        if (row < 0)
        {
            error = "an alert that is no change came after " + std::to_string(got.size()) + " changes";
            break;
        }
        got.push_back(row);
    }
    return got;
}

} // namespace

TEST(HestorNetwork, ALongRunOfChangesReachesEveryConnectionWholeAndInOrder)
{
    // One request makes far more changes than the socket buffers take: each
    // connection gets them queued behind one another and written in
    // batches. The requester gets its reply and then every change in the
    // order made, and so does every observer that reads, at once or only
    // once its socket has long been full; one that resets its connection
    // while its batch is being written costs the others nothing and is
    // logged out, and the server serves on.
    constexpr int kRows = 20000;
    constexpr int kNumber = 77;
    const std::vector<Observer> observers = {Observer::ReadsAtOnce, Observer::ReadsOnceQueued, Observer::LeavesMidway,
                                             Observer::ReadsAtOnce};
    NetServerOptions options;
    options.users = 1 + static_cast<int>(observers.size());
    options.concurrentLinks = 4;
    NetServer server(options);
    auto requester = server.Connect(0);
    std::vector<std::unique_ptr<TestClient>> clients;
    for (std::size_t o = 0; o < observers.size(); ++o)
    {
        clients.push_back(server.Connect(static_cast<int>(o) + 1));
        // A connection sees changes once its first request has classified it.
        ExpectServedInTurn(*clients.back(), 1, 1);
    }
    ASSERT_TRUE(requester->Request("MIVO", "Notify", kNumber, IntData(kRows))) << requester->Error();

    std::vector<int> inOrder(kRows);
    for (int i = 0; i < kRows; ++i)
        inOrder[i] = i;
    std::vector<std::string> errors(observers.size());
    std::vector<std::vector<int>> rows(observers.size());
    std::vector<std::thread> threads;
    for (std::size_t o = 0; o < observers.size(); ++o)
    {
        if (observers[o] == Observer::ReadsAtOnce)
            threads.emplace_back([&, o] { rows[o] = ReadRows(*clients[o], kRows, errors[o]); });
        if (observers[o] == Observer::LeavesMidway)
        {
            pollfd entry{clients[o]->Raw().Fd(), POLLIN, 0};
            ASSERT_EQ(::poll(&entry, 1, 30000), 1);
            clients[o]->Raw().Close(true);
        }
    }
    std::optional<TestClient::Received> received = requester->ReadAlert();
    ASSERT_TRUE(received) << requester->Error();
    EXPECT_EQ(ReadEnvelope(received->alert).number, kNumber) << "the reply comes before its changes";
    std::string requesterError;
    EXPECT_EQ(ReadRows(*requester, kRows, requesterError), inOrder);
    EXPECT_EQ(requesterError, "");
    for (std::size_t o = 0; o < observers.size(); ++o)
        if (observers[o] == Observer::ReadsOnceQueued)
            rows[o] = ReadRows(*clients[o], kRows, errors[o]);
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t o = 0; o < observers.size(); ++o)
    {
        SCOPED_TRACE(o);
        if (observers[o] == Observer::LeavesMidway)
        {
            EXPECT_TRUE(server.WaitForLog("test module MIVO: Reset " + std::to_string(NetServer::UserId(1 + o)) + " "))
                << server.Logs();
            continue;
        }
        EXPECT_EQ(errors[o], "");
        EXPECT_EQ(rows[o], inOrder);
        ExpectServedInTurn(*clients[o], 100, 3);
    }
    ExpectServedInTurn(*requester, 100, 3);
}

namespace
{

// The calls and the failed calls of some system calls of a process while
// strace follows it (every thread), by name.
struct TracedCalls
{
    std::map<std::string, std::pair<long, long>> byName; // calls, errors
    std::string error;                                   // why nothing was traced
};

// Follows pid with strace from when it has attached until the returned
// function is called; that one stops it and answers what it counted.
std::function<TracedCalls()> TraceCalls(pid_t pid, const std::string& calls, const std::string& outFile)
{
    int errPipe[2];
    if (::pipe(errPipe) != 0)
        return [] { return TracedCalls{{}, "no pipe"}; };
    const std::string pidText = std::to_string(pid);
    const pid_t tracer = ::fork();
    if (tracer == 0)
    {
        ::dup2(errPipe[1], 2);
        ::close(errPipe[0]);
        ::close(errPipe[1]);
        ::execlp("strace", "strace", "-f", "-c", "-e", ("trace=" + calls).c_str(), "-o", outFile.c_str(), "-p",
                 pidText.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(errPipe[1]);
    // strace says "attached" once it follows the process's threads.
    std::string said;
    char chunk[256];
    ssize_t got = 0;
    while (said.find("attached") == std::string::npos && (got = ::read(errPipe[0], chunk, sizeof(chunk))) > 0)
        said.append(chunk, static_cast<std::size_t>(got));
    const bool attached = said.find("attached") != std::string::npos;
    // The rest of its talk is not read: a full pipe must not stop it.
    ::fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
    return [=]
    {
        ::kill(tracer, SIGINT);
        int status = 0;
        ::waitpid(tracer, &status, 0);
        ::close(errPipe[0]);
        TracedCalls traced;
        if (tracer < 0 || !attached)
        {
            traced.error = "strace did not attach: " + said;
            return traced;
        }
        // The summary's rows: % time, seconds, usecs/call, calls, [errors,] name.
        std::ifstream in(outFile);
        std::string line;
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            std::vector<std::string> row{std::istream_iterator<std::string>(words), {}};
            if (row.size() < 5 || row[0].find_first_not_of("0123456789.") != std::string::npos)
                continue;
            const long errors = row.size() >= 6 ? std::stol(row[4]) : 0;
            traced.byName[row.back()] = {std::stol(row[3]), errors};
        }
        return traced;
    };
}

bool HaveStrace()
{
    return std::system("strace -V > /dev/null 2>&1") == 0;
}

} // namespace

TEST(HestorNetwork, AnObserverThatStopsReadingCostsNoWriteForEachChange)
{
    // While one connection's socket is full, the changes queued for it
    // behind the rest it could not take wait for the socket's writable
    // event: the server does not try a write (and ask for that event
    // again) for each further change. The observer then gets all of them
    // in order.
    if (!HaveStrace())
        GTEST_SKIP() << "strace is not installed";
    constexpr int kRows = 20000;
    constexpr int kNumber = 78;
    NetServerOptions options;
    options.users = 2;
    options.concurrentLinks = 4;
    // A small send buffer: the run fills the observer's socket many times over.
    options.socketSendBuffer = 8192;
    NetServer server(options);
    auto requester = server.Connect(0);
    auto observer = server.Connect(1);
    ExpectServedInTurn(*observer, 1, 1);

    // Of this run alone: another run of the tests on the machine traces too.
    const std::string traceFile =
        ::testing::TempDir() + "hestor-observer-trace-" + std::to_string(::getpid()) + ".txt";
    const auto stop = TraceCalls(server.Pid(), "sendto,epoll_ctl", traceFile);
    ASSERT_TRUE(requester->Request("MIVO", "Notify", kNumber, IntData(kRows))) << requester->Error();
    std::optional<TestClient::Received> received = requester->ReadAlert();
    ASSERT_TRUE(received) << requester->Error();
    EXPECT_EQ(ReadEnvelope(received->alert).number, kNumber);
    std::string error;
    EXPECT_EQ(ReadRows(*requester, kRows, error).size(), static_cast<std::size_t>(kRows)) << error;
    const TracedCalls traced = stop();
    std::remove(traceFile.c_str());
    ASSERT_EQ(traced.error, "");

    // The run fills both sockets many times over, so writes failed: the
    // requester's once in a while as it reads (a few dozen), the
    // observer's once when it filled and once at the end of the run; never
    // once for each change (that is thousands).
    constexpr long kFewWrites = 400;
    const auto sends = traced.byName.find("sendto");
    ASSERT_NE(sends, traced.byName.end());
    EXPECT_GT(sends->second.second, 0) << "no socket filled: the case is not made";
    EXPECT_LT(sends->second.second, kFewWrites) << "failed writes";
    const auto rearms = traced.byName.find("epoll_ctl");
    EXPECT_LT(rearms == traced.byName.end() ? 0 : rearms->second.first, kFewWrites) << "asked for the writable event";

    std::vector<int> inOrder(kRows);
    for (int i = 0; i < kRows; ++i)
        inOrder[i] = i;
    EXPECT_EQ(ReadRows(*observer, kRows, error), inOrder);
    EXPECT_EQ(error, "");
    ExpectServedInTurn(*observer, 100, 3);
    ExpectServedInTurn(*requester, 100, 3);
}
