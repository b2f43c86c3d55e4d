// Connecting, refusals, closing and the error texts, against the test
// server over TCP on 127.0.0.1, with both connection providers.
#include "ParlinkTestSupport.h"

#include "WireProtocol.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

using namespace parlink_test;

namespace
{

const char* const kNotEstablishedEn = "Connection is not established";

class ParlinkConnectTest : public ParlinkTest, public ::testing::WithParamInterface<std::string>
{
protected:
    void SetUp() override
    {
        ParlinkTest::SetUp();
        m_provider = GetParam();
    }
    std::string Settings() { return WriteSettings(m_provider); }
};

// A port on 127.0.0.1 where nobody listens.
std::uint16_t ClosedPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

} // namespace

TEST_P(ParlinkConnectTest, ConnectsAsUserAndReportsTheConnection)
{
    StartServer();
    ASSERT_EQ(Init(Settings()), 1);
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    EXPECT_STREQ(MA_GetError(), "");
    EXPECT_EQ(m_server->Established(), 1);
    EXPECT_EQ(Recorder::Instance().Statuses(), std::vector<int>{1});

    MA_ConnectionInfo info = MA_GetConnectionInfo();
    EXPECT_EQ(info.nFamily, AF_INET);
    EXPECT_STREQ(info.szLocalAddress, "127.0.0.1");
    EXPECT_NE(info.nLocalPort, 0);
    EXPECT_STREQ(info.szServerAddress, "127.0.0.1");
    EXPECT_EQ(info.nServerPort, m_server->Port());

    // The client's first handshake frame: provider 1 answers the server's
    // first token at once; any other provider first announces itself with
    // its bare tag.
    Bytes raw = m_server->RawReceived();
    ASSERT_GE(raw.size(), 13u);
    std::string first(raw.begin(), raw.begin() + 13);
    if (m_provider == "Mrypto32")
        EXPECT_EQ(first.substr(0, 1) + first.substr(5, 8), std::string("\x00\xAA\x55MR32\xAA\x55", 9));
    else
        EXPECT_EQ(first, std::string("\x00\x08\x00\x00\x00\xAA\x55OPSL\xAA\x55", 13));
}

TEST_P(ParlinkConnectTest, NothingTravelsInTheClearAfterTheHandshake)
{
    StartServer();
    ASSERT_EQ(Init(Settings()), 1);
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    CAlert data;
    data << std::string("MARKER-plain-request-text");
    EXPECT_EQ(Call("Echo", 5, 30000, &data).number, 5);
    std::string alert = MakeRequest("MIVO", "Alert", 6, &data);
    EXPECT_EQ(MA_SendAlert(alert.data(), static_cast<std::int32_t>(alert.size())), 1);
    ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->ReceivedLog().size() == 2; }, 20000));

    Bytes raw = m_server->RawReceived();
    std::string wire(raw.begin(), raw.end());
    EXPECT_EQ(wire.find("MARKER-plain-request-text"), std::string::npos);
    EXPECT_EQ(wire.find("client-pass-1"), std::string::npos);
    EXPECT_EQ(wire.find("Echo"), std::string::npos);
}

TEST_P(ParlinkConnectTest, RefusedLogOnAnswersZeroWithTheText)
{
    // Provider 14: the server refuses the password; provider 1: the server
    // does not know the key.
    TestServerOptions options = ServerOptions();
    options.keys.clear();
    StartServer(options);
    ASSERT_EQ(Init(Settings()), 1);
    EXPECT_EQ(MA_Connect("alice", m_provider == "Mrypto32" ? "client-pass-1" : "wrong-pass"), 0);
    EXPECT_STREQ(MA_GetError(), kNotEstablishedEn);
    EXPECT_EQ(m_server->Established(), 0);
    std::vector<int> statuses = Recorder::Instance().Statuses();
    EXPECT_EQ(statuses, std::vector<int>{0});
    // Nothing can be sent on it.
    std::string request = MakeRequest("MIVO", "Echo", 1);
    EXPECT_EQ(MA_SendAlert(request.data(), static_cast<std::int32_t>(request.size())), 0);
    EXPECT_TRUE(m_server->ReceivedLog().empty());
}

TEST_P(ParlinkConnectTest, ServerRefusalBytesNeverEstablish)
{
    struct Case
    {
        int resultByte;
        int status;
    } cases[] = {{Wire::HandshakeSystemError, 8}, {Wire::HandshakeOsError, 254}};
    for (const Case& c : cases)
    {
        Recorder::Instance().Reset();
        TestServerOptions options = ServerOptions();
        options.forcedResult = c.resultByte;
        StartServer(options);
        ASSERT_EQ(Init(Settings()), 1);
        EXPECT_EQ(MA_Connect("alice", "client-pass-1"), 0) << c.resultByte;
        EXPECT_STREQ(MA_GetError(), kNotEstablishedEn);
        ASSERT_TRUE(Recorder::Instance().WaitForStatus(0));
        std::vector<int> statuses = Recorder::Instance().Statuses();
        EXPECT_EQ(statuses.front(), c.status) << c.resultByte;
        for (int s : statuses)
            EXPECT_EQ(s & 1, 0) << c.resultByte;
        EXPECT_EQ(Call("Echo", 3).number, -1);
    }
}

TEST_P(ParlinkConnectTest, DisconnectThenConnectAgainOnTheSameObject)
{
    StartServer();
    ASSERT_EQ(Init(Settings()), 1);
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    EXPECT_EQ(MA_DisConnect(), 1);
    ASSERT_TRUE(Recorder::Instance().WaitForStatus(0));
    EXPECT_STREQ(MA_GetError(), kNotEstablishedEn);
    EXPECT_EQ(Call("Echo", 1).number, -1);
    ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->Established() == 0; }, 20000));

    // The second handshake runs without the first-step rules.
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    EXPECT_EQ(Call("Echo", 2).number, 2);
}

TEST_P(ParlinkConnectTest, ForcedDisconnectReachesTheStatusCallbackWithItsReason)
{
    StartServer();
    ASSERT_EQ(Init(Settings()), 1);
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    ASSERT_TRUE(m_server->DisconnectUser(42, 4));
    ASSERT_TRUE(Recorder::Instance().WaitForStatus(0));
    EXPECT_EQ(Recorder::Instance().Statuses(), (std::vector<int>{1, 4, 0}));
    EXPECT_STREQ(MA_GetError(), kNotEstablishedEn);
    // The notice is the library's own: it never reaches the alert callback.
    EXPECT_TRUE(Recorder::Instance().Alerts().empty());
    EXPECT_EQ(Call("Echo", 1).number, -1);
}

TEST_P(ParlinkConnectTest, KeepAlivesAreEchoedBeforeAndAfterTheHandshake)
{
    TestServerOptions options = ServerOptions();
    options.keepAliveFirst = true;
    StartServer(options);
    ASSERT_EQ(Init(Settings()), 1);
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    EXPECT_TRUE(TestServer::WaitFor([&] { return m_server->KeepAliveEchoes() == 1; }, 20000));
    m_server->SendKeepAliveToAll();
    m_server->SendKeepAliveToAll();
    EXPECT_TRUE(TestServer::WaitFor([&] { return m_server->KeepAliveEchoes() == 3; }, 20000));
    EXPECT_EQ(Call("Echo", 9).number, 9);
    // An echo is the two bytes back with flag 0, never encrypted.
    Bytes raw = m_server->RawReceived();
    std::string echo("\x00\x02\x00\x00\x00\x00\x00", 7);
    EXPECT_EQ(std::string(raw.begin(), raw.begin() + 7), echo);
}

TEST_P(ParlinkConnectTest, FramesBehindAnEmptyFrameAreNotHeldBack)
{
    StartServer();
    ASSERT_EQ(Init(Settings()), 1);
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    m_server->NotifyAll(99, true);
    EXPECT_TRUE(Recorder::Instance().WaitFor([](const std::vector<std::string>& alerts, const std::vector<int>&)
                                             { return alerts.size() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Providers, ParlinkConnectTest, ::testing::Values("OpenSSL_Provider", "Mrypto32"));

// ---------------------------------------------------------------- texts

namespace
{

struct TextCase
{
    int language;
    const char* connectFailed;
    const char* cantFind;
    const char* providerUnavailable;
    const char* encryptionError;
    const char* parseError;
};

const TextCase kTextCases[] = {
    {1033, "Server connect failed", "Can't find address \"bad..host\"", "The cryptoprovider used is not available.",
     "Encryption error: ",
     "Could not parse the message correctly. You may be using incompatible versions of "
     "software components: "},
    {1049, "Не удалось соединиться с сервером", "Не удалось найти адрес \"bad..host\"",
     "Используемый криптопровайдер недоступен.", "Ошибка шифрования: ",
     "Не удалось правильно разобрать сообщение. Возможно вы используете несовместимые версии компонентов ПО: "},
};

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

TEST_F(ParlinkTest, UserNameIsCutTo127Characters)
{
    // Provider 14 carries the typed user name to the server (provider 1
    // names the user by the key).
    StartServer();
    ASSERT_EQ(Init(WriteSettings("OpenSSL_Provider")), 1);
    EXPECT_EQ(MA_Connect(std::string(127, 'n').c_str(), "long-pass"), 1) << MA_GetError();
    MA_DisConnect();
    ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->Established() == 0; }, 20000));
    EXPECT_EQ(MA_Connect(std::string(140, 'n').c_str(), "long-pass"), 1) << MA_GetError();
}

TEST_F(ParlinkTest, ConnectFailuresComeInTheConnectionsLanguage)
{
    std::string settings = WriteSettings("OpenSSL_Provider");
    for (const TextCase& c : kTextCases)
    {
        ASSERT_EQ(Init(settings, c.language, ClosedPort()), 1);
        EXPECT_EQ(MA_Connect("alice", "client-pass-1"), 0);
        EXPECT_EQ(MA_GetError(), Cp1251(c.connectFailed)) << c.language;

        // An address that cannot resolve (an empty label: no resolver query
        // leaves the machine).
        ASSERT_EQ(Init(settings, c.language, 7001, "bad..host"), 1);
        EXPECT_EQ(MA_Connect("alice", "client-pass-1"), 0);
        EXPECT_EQ(MA_GetError(), Cp1251(c.cantFind)) << c.language;
    }
    // A connection that never came up reports no status.
    EXPECT_TRUE(Recorder::Instance().Statuses().empty());
}

TEST_F(ParlinkTest, ProviderRefusedByTheServerGivesText108)
{
    TestServerOptions options = ServerOptions();
    options.providers = {1};
    StartServer(options);
    std::string settings = WriteSettings("OpenSSL_Provider");
    for (const TextCase& c : kTextCases)
    {
        ASSERT_EQ(Init(settings, c.language), 1);
        EXPECT_EQ(MA_Connect("alice", "client-pass-1"), 0);
        EXPECT_EQ(MA_GetError(), Cp1251(c.providerUnavailable)) << c.language;
    }
}

TEST_F(ParlinkTest, UndecryptablePayloadClosesWithText105)
{
    StartServer();
    std::string settings = WriteSettings("OpenSSL_Provider");
    for (const TextCase& c : kTextCases)
    {
        Recorder::Instance().Reset();
        ASSERT_EQ(Init(settings, c.language), 1);
        ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
        m_server->SendToAll(0, std::string(40, 'z'), false);
        ASSERT_TRUE(Recorder::Instance().WaitForStatus(0));
        std::string error = MA_GetError();
        EXPECT_TRUE(StartsWith(error, Cp1251(c.encryptionError))) << error;
        EXPECT_GT(error.size(), Cp1251(c.encryptionError).size());
        ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->Established() == 0; }, 20000));
    }
}

TEST_F(ParlinkTest, MalformedMessagesCloseWithText104)
{
    StartServer();
    std::string settings = WriteSettings("OpenSSL_Provider");
    // An alert that claims more than it holds; a compressed payload that does
    // not inflate; a frame header above the bound.
    struct Case
    {
        std::string payload;
        std::uint8_t flags;
        bool rawHeader;
        std::string detail;
    } cases[] = {
        {std::string("\x02\x00\x00\x00\x06\xFF\xFF\x00\x00", 9), 0, false, "Invalid message element size"},
        {std::string("\x02\x00\x00\x00\x03\x10\x00\x00\x00\x08\x04\x00\x00\x00zzzz", 18), Wire::FlagCompressed, false,
         ""},
        {std::string("\x00\x00\x00\x00\x80", 5), 0, true, ""},
    };
    for (const TextCase& t : kTextCases)
    {
        for (const Case& c : cases)
        {
            Recorder::Instance().Reset();
            ASSERT_EQ(Init(settings, t.language), 1);
            ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
            if (c.rawHeader)
                m_server->SendBytesToAll(c.payload);
            else
                m_server->SendToAll(c.flags, c.payload, true);
            ASSERT_TRUE(Recorder::Instance().WaitForStatus(0));
            std::string error = MA_GetError();
            if (c.rawHeader)
                EXPECT_EQ(error, Cp1251(std::string(t.parseError, std::strlen(t.parseError) - 2)));
            else
                EXPECT_TRUE(StartsWith(error, Cp1251(t.parseError))) << error;
            if (!c.detail.empty())
            {
                EXPECT_NE(error.find(c.detail), std::string::npos) << error;
            }
            ASSERT_TRUE(TestServer::WaitFor([&] { return m_server->Established() == 0; }, 20000));
        }
    }
}

TEST_F(ParlinkTest, MissingPortFailsToConnect)
{
    m_dir.Write("noport.ini",
                crypto_test::SettingsText("OpenSSL_Provider", m_pki, m_key, 0, "[Connect]\nAddress=127.0.0.1\n"));
    MA_InitStructure init;
    std::snprintf(init.szIniPath, sizeof init.szIniPath, "%s", m_dir.File("noport.ini").c_str());
    init.nLanguage = 1033;
    ASSERT_EQ(MA_Init(init), 1);
    EXPECT_EQ(MA_GetConnectionInfo().nServerPort, 0);
    EXPECT_EQ(MA_Connect("alice", "client-pass-1"), 0);
    EXPECT_STREQ(MA_GetError(), "Server connect failed");
}

TEST_F(ParlinkTest, InitReadsTheServerFromTheSettingsFile)
{
    StartServer();
    std::string settings = WriteSettings(
        "OpenSSL_Provider", "[Connect]\nAddress=127.0.0.1\nPort=" + std::to_string(m_server->Port()) + "\n");
    MA_InitStructure init;
    std::snprintf(init.szIniPath, sizeof init.szIniPath, "%s", settings.c_str());
    init.nLanguage = 1033;
    init.pfnStatus = &Recorder::OnStatus;
    ASSERT_EQ(MA_Init(init), 1);
    MA_ConnectionInfo info = MA_GetConnectionInfo();
    EXPECT_STREQ(info.szServerAddress, "127.0.0.1");
    EXPECT_EQ(info.nServerPort, m_server->Port());
    ASSERT_EQ(MA_Connect("alice", "client-pass-1"), 1) << MA_GetError();
    EXPECT_EQ(Call("Echo", 11).number, 11);
}

TEST_F(ParlinkTest, MissingClientKeyFailsBeforeAnyThreadStarts)
{
    // A client key file that does not exist: the context cannot be made, so
    // MA_Connect fails at once with the dispatcher's reason.
    m_dir.Write("nokey.ini", "[Security Providers]\nConnectionProvider=Mrypto32\n[Mrypto32]\nKeyFile=" +
                                 m_dir.File("missing.key") + "\n");
    ASSERT_EQ(Init(m_dir.File("nokey.ini"), 1033, 7001), 1);
    EXPECT_EQ(MA_Connect("alice", "client-pass-1"), 0);
    EXPECT_NE(std::string(MA_GetError()), "");
    EXPECT_NE(std::string(MA_GetError()), kNotEstablishedEn);
    EXPECT_TRUE(Recorder::Instance().Statuses().empty());
}
