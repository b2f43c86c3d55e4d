// Provider 14: TLS 1.3 handshake, the server key's password, the log-on
// record inside the channel and its validation.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <iterator>
#include <thread>

using namespace secprov_test;

namespace
{

// Server and client settings lie in one folder and are read when contexts are made, so a test must
// change the files or the log before it builds its peers or starts the pump.
class SecprovOpenSslTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log().Reset();
        RegisterCallbacks();
        // The prefix given here decides the file names that server.ini refers to, tls-server.pem
        // and tls-server.key. Change one and the other has to follow.
        pki = MakePki(dir, "tls", "server-key-pass");
        {
            std::lock_guard<std::mutex> lock(Log().mutex);
            // The password callback answers from the log, so the key's password must be stored
            // after the reset. Tests that reset the log in a loop store it again for the same
            // reason.
            Log().keyPassword = pki.keyPassword;
        }
        // Relative paths count from the settings file's folder.
        dir.Write("server.ini", "[General]\nCompress=1\n"
                                "[TLS Connection Settings]\n"
                                "CertificateFile = tls-server.pem\n"
                                "PrivateKeyFile = tls-server.key\n");
        WriteClientSettings(pki.caFile, "localhost");
    }

    void WriteClientSettings(const std::string& caFile, const std::string& serverName)
    {
        // The whole file is replaced, so a second call leaves nothing of the earlier authority or
        // name behind.
        dir.Write("client.ini", "[Security Providers]\nConnectionProvider=OpenSSL_Provider\n"
                                "[TLS Connection Settings]\nUsedHandShakeScheme=0\nCAFile=" +
                                    caFile + "\nServerName=" + serverName + "\n");
    }

    ClientOptions Client() const
    {
        // User and password keep the defaults of ClientOptions; the first test expects them to
        // arrive as alice and client-pass-1.
        ClientOptions options;
        options.provider = CPD_PROVIDER_OPENSSL;
        options.settingsFile = dir.File("client.ini");
        return options;
    }

    std::string ServerSettings() const { return dir.File("server.ini"); }

    TempDir dir;
    Pki pki;
    OutputAudit audit;
};

TEST_F(SecprovOpenSslTest, HandshakeCarriesLogonToValidatorAndEncrypts)
{
    ServerPeer server({CPD_PROVIDER_MRYPTO32, CPD_PROVIDER_OPENSSL}, ServerSettings(), &audit);
    ClientPeer client(Client(), &audit);
    ASSERT_EQ(client.InitError(), "");

    ASSERT_TRUE(PumpInMemory(server, client)) << server.Error() << " / " << client.Error();
    // Both providers were on offer, so this shows that the client's choice decided and not the
    // order of the offer.
    EXPECT_EQ(server.ProviderId(), CPD_PROVIDER_OPENSSL);
    {
        std::lock_guard<std::mutex> lock(Log().mutex);
        // One call means that the key was unlocked once for this connection. The callback also
        // receives the settings path, by which it can tell whose key is meant.
        EXPECT_EQ(Log().passwordCalls, 1);
        EXPECT_EQ(Log().passwordSettings, ServerSettings());
        EXPECT_EQ(Log().validatorCalls, 1);
        EXPECT_EQ(Log().recordSize, uint32_t(CPD_LOGON_RECORD_SIZE));
        EXPECT_EQ(Log().kind, uint32_t(CPD_LOGON_KIND_PASSWORD));
        EXPECT_EQ(Log().user, "alice");
        EXPECT_EQ(Log().password, "client-pass-1");
        // The validator must get the pointer of this very connection, because it is the link
        // between the log-on and the server's own object.
        EXPECT_EQ(Log().userPointer, server.UserPointer());
    }

    Bytes request = ToBytes("GetTable request with a distinctive body 0123456789");
    Bytes cipher, plain;
    ASSERT_TRUE(Encrypt(client.ProviderHandle(), client.Context(), request, cipher));
    EXPECT_FALSE(Contains(cipher, request));
    ASSERT_TRUE(Decrypt(server.ProviderHandle(), server.Context(), cipher, plain));
    EXPECT_EQ(plain, request);

    Bytes reply = ToBytes("the server's reply, also distinctive");
    // The reply differs from the request, so a client that got its own text back would not pass.
    ASSERT_TRUE(Encrypt(server.ProviderHandle(), server.Context(), reply, cipher));
    EXPECT_FALSE(Contains(cipher, reply));
    ASSERT_TRUE(Decrypt(client.ProviderHandle(), client.Context(), cipher, plain));
    EXPECT_EQ(plain, reply);

    EXPECT_GE(audit.Smallest(), 3u);
}

// A message large enough that each side swaps its emptied memory BIO for a
// fresh one after it: the channel must go on in both directions, whatever
// sizes follow, and a message must come out of the fresh BIOs whole.
TEST_F(SecprovOpenSslTest, ChannelGoesOnAfterLargeMessages)
{
    ServerPeer server({CPD_PROVIDER_MRYPTO32, CPD_PROVIDER_OPENSSL}, ServerSettings(), &audit);
    ClientPeer client(Client(), &audit);
    ASSERT_TRUE(PumpInMemory(server, client)) << server.Error() << " / " << client.Error();

    // This is 3 * 1048576 = 3145728 bytes, far more than the 16384 bytes one TLS record can carry,
    // so a message is spread over many records.
    Bytes large(std::size_t{3} << 20);
    // The i / 7 term breaks the repetition every 256 bytes that i * 131 alone would have. Byte 0
    // is 0, while byte 16384 is 2340 mod 256 = 36, so a lost or doubled full record shows up in
    // the comparison.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 131 + i / 7);
    const Bytes small = ToBytes("a small message behind a large one");
    // The order puts small behind large, large behind small and small behind small, so fresh and
    // already used BIOs both meet either size.
    const Bytes messages[] = {large, small, large, small, small, large};
    for (std::size_t i = 0; i < std::size(messages); ++i)
    {
        SCOPED_TRACE(testing::Message() << "message " << i << " of " << messages[i].size() << " bytes");
        Bytes cipher, plain;
        // Each message goes through both directions before the next one, and the contexts stay the
        // same throughout; a break caused by one message therefore shows at the latest in the
        // following pass.
        ASSERT_TRUE(Encrypt(client.ProviderHandle(), client.Context(), messages[i], cipher));
        ASSERT_TRUE(Decrypt(server.ProviderHandle(), server.Context(), cipher, plain));
        EXPECT_EQ(plain, messages[i]);
        ASSERT_TRUE(Encrypt(server.ProviderHandle(), server.Context(), messages[i], cipher));
        ASSERT_TRUE(Decrypt(client.ProviderHandle(), client.Context(), cipher, plain));
        EXPECT_EQ(plain, messages[i]);
    }
}

// The client connection runs its first handshake after initialisation with
// the first-step rules (tag alone first) and later ones without; the server
// opens with provider 1's hello or, without provider 1, with the refusal of
// provider 1. Every combination must complete.
TEST_F(SecprovOpenSslTest, EveryOpeningCompletes)
{
    struct Case
    {
        bool firstStep;
        std::set<int> offered;
    };
    const Case cases[] = {
        {true, {CPD_PROVIDER_MRYPTO32, CPD_PROVIDER_OPENSSL}},
        {false, {CPD_PROVIDER_MRYPTO32, CPD_PROVIDER_OPENSSL}},
        {true, {CPD_PROVIDER_OPENSSL}},
        {false, {CPD_PROVIDER_OPENSSL}},
    };
    for (const Case& c : cases)
    {
        // The set holds a provider at most once, so count prints 0 or 1.
        SCOPED_TRACE(testing::Message() << "firstStep=" << c.firstStep << " offers provider 1=" << c.offered.count(1));
        // Each combination needs new peers, since an opening happens once per connection. The log
        // is not reset because no counter is read here, and the key password stored in SetUp
        // serves all four servers.
        ServerPeer server(c.offered, ServerSettings(), &audit);
        ClientOptions options = Client();
        options.firstStep = c.firstStep;
        ClientPeer client(options, &audit);
        EXPECT_TRUE(PumpInMemory(server, client)) << server.Error() << " / " << client.Error();
    }
    EXPECT_GE(audit.Smallest(), 3u);
}

TEST_F(SecprovOpenSslTest, OverTcpNothingReadableOnTheWire)
{
    ServerPeer server({CPD_PROVIDER_MRYPTO32, CPD_PROVIDER_OPENSSL}, ServerSettings(), &audit);
    ClientPeer client(Client(), &audit);
    // The third request exceeds four full TLS records (4 * 16384 = 65536), so it needs at least
    // five, and its size does not fit into 16 bits either.
    const std::vector<Bytes> requests = {ToBytes("first request: balance of account 40817810"),
                                         ToBytes("second request: list of users"), Bytes(70000, 'Q')};
    std::vector<Bytes> replies;
    Bytes wire;
    TcpRun run = RunOverTcp(server, client,
                            [&](int serverFd, int clientFd)
                            {
                                // The server side needs its own thread: the 70000-byte frame may
                                // fill the socket buffers, and the client's write would then wait
                                // until somebody reads.
                                std::thread echo(
                                    [&]
                                    {
                                        // The server decrypts each request and answers it reversed.
                                        for (std::size_t i = 0; i < requests.size(); ++i)
                                        {
                                            Frame in;
                                            Bytes plain, cipher;
                                            if (!ReadFrame(serverFd, in, nullptr, nullptr) ||
                                                !Decrypt(server.ProviderHandle(), server.Context(), in.payload, plain))
                                            {
                                                return;
                                            }
                                            // A reversed reply cannot be confused with the
                                            // request, so the client's comparison proves that the
                                            // server really read the plain text.
                                            Bytes reply(plain.rbegin(), plain.rend());
                                            Encrypt(server.ProviderHandle(), server.Context(), reply, cipher);
                                            WriteFrame(serverFd, {1, cipher}, nullptr, nullptr);
                                        }
                                    });
                                for (const Bytes& request : requests)
                                {
                                    Bytes cipher, plain;
                                    ASSERT_TRUE(Encrypt(client.ProviderHandle(), client.Context(), request, cipher));
                                    // Only the client's thread touches this buffer, so it needs no
                                    // lock. It takes the cipher text sent here and the reply
                                    // received below, which covers both directions.
                                    wire.insert(wire.end(), cipher.begin(), cipher.end());
                                    ASSERT_TRUE(WriteFrame(clientFd, {1, cipher}, nullptr, nullptr));
                                    Frame in;
                                    ASSERT_TRUE(ReadFrame(clientFd, in, nullptr, nullptr));
                                    wire.insert(wire.end(), in.payload.begin(), in.payload.end());
                                    ASSERT_TRUE(Decrypt(client.ProviderHandle(), client.Context(), in.payload, plain));
                                    replies.push_back(plain);
                                }
                                // The thread works on variables of this lambda by reference and
                                // must have ended before they go away.
                                echo.join();
                            });
    ASSERT_TRUE(run.ok) << server.Error() << " / " << client.Error();
    // Equal counts are a precondition for the indexing below.
    ASSERT_EQ(replies.size(), requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i)
    {
        EXPECT_EQ(replies[i], Bytes(requests[i].rbegin(), requests[i].rend()));
    }
    // Neither the log-on nor any request shows in what crossed the wire.
    Bytes all = run.capture;
    // The handshake capture holds the log-on and the collected cipher texts hold the requests, so
    // the searches need both.
    all.insert(all.end(), wire.begin(), wire.end());
    EXPECT_FALSE(Contains(all, ToBytes("client-pass-1")));
    EXPECT_FALSE(Contains(all, ToBytes("alice")));
    EXPECT_FALSE(Contains(all, ToBytes("balance of account")));
    EXPECT_FALSE(Contains(all, ToBytes("list of users")));
    // A single Q turns up in cipher text by chance; 64 in a row practically never do, so a hit
    // would mean readable data.
    EXPECT_FALSE(Contains(all, Bytes(64, 'Q')));
    EXPECT_GE(audit.Smallest(), 3u);
}

TEST_F(SecprovOpenSslTest, ServerKeyNeedsTheRightPassword)
{
    struct Case
    {
        const char* name;
        std::string password;
        bool refuses;
        bool withCallback;
    };
    const Case cases[] = {
        {"wrong password", "not-the-key-pass", false, true},
        {"callback refuses", "", true, true},
        {"no callback", "", false, false},
    };
    CPD_PROVIDER tls = Provider(CPD_PROVIDER_OPENSSL);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> lock(Log().mutex);
            // The callback reads these two values when the context is made, so they have to be in
            // place before the call below.
            Log().keyPassword = c.password;
            Log().passwordRefuses = c.refuses;
        }
        char err[CPD_ERROR_TEXT_SIZE] = {};
        // The context is made directly, without peers, so that the error text of the creation
        // itself can be examined.
        CPD_CONTEXT context =
            CPDAPI_NewCryptoContext(tls, CPD_ROLE_SERVER, 9, 1, 1, 0, 7, c.withCallback ? &TestPassword : nullptr,
                                    nullptr, ServerSettings().c_str(), nullptr, 0, err, sizeof err);
        EXPECT_EQ(context, nullptr);
        std::string text = err;
        EXPECT_NE(text, "");
        // Neither the key's real password nor the one that was tried may show in the error.
        EXPECT_EQ(text.find("server-key-pass"), std::string::npos);
        // Searching for an empty text succeeds at position 0, so the check would fail for the
        // cases without a password.
        if (!c.password.empty())
        {
            EXPECT_EQ(text.find(c.password), std::string::npos);
        }
    }

    // Through the listener's steps: the client's announcement of provider
    // 14 finds no context, and the connection ends.
    {
        std::lock_guard<std::mutex> lock(Log().mutex);
        // The loop's last case left an empty password behind, so a wrong but present one is stored
        // again for the run with peers.
        Log().keyPassword = "not-the-key-pass";
        Log().passwordRefuses = false;
    }
    ServerPeer server({CPD_PROVIDER_OPENSSL}, ServerSettings(), &audit);
    ClientPeer client(Client(), &audit);
    EXPECT_FALSE(PumpInMemory(server, client));
    EXPECT_TRUE(server.Failed());
    EXPECT_FALSE(client.Established());
    std::lock_guard<std::mutex> lock(Log().mutex);
    // Without a server context there is no channel to carry a log-on, so nobody can have been
    // validated.
    EXPECT_EQ(Log().validatorCalls, 0);
}

TEST_F(SecprovOpenSslTest, ValidatorRefusalFailsTheHandshake)
{
    {
        std::lock_guard<std::mutex> lock(Log().mutex);
        // Certificate, key and log-on are all in order, so a failure can only come from the
        // validator's answer.
        Log().validatorAnswer = 0;
    }
    ServerPeer server({CPD_PROVIDER_MRYPTO32, CPD_PROVIDER_OPENSSL}, ServerSettings(), &audit);
    ClientPeer client(Client(), &audit);
    EXPECT_FALSE(PumpInMemory(server, client));
    EXPECT_TRUE(server.Failed());
    EXPECT_FALSE(server.Done());
    // The error must hold the general reason as well as the detail, but never the password that
    // came with the log-on.
    EXPECT_NE(server.Error().find("Log-on refused"), std::string::npos) << server.Error();
    EXPECT_NE(server.Error().find("User not found"), std::string::npos) << server.Error();
    EXPECT_EQ(server.Error().find("client-pass-1"), std::string::npos);
    EXPECT_FALSE(client.Established());
    // A refused peer gets no encryption service from the server.
    Bytes cipher;
    std::string error;
    // The server's context still exists after the refusal, so it has to turn down the call itself;
    // the handshake's failure alone would not stop a caller from trying.
    EXPECT_FALSE(Encrypt(server.ProviderHandle(), server.Context(), ToBytes("reply"), cipher, &error));
    EXPECT_NE(error, "");
    // The log is locked only now that the handshake is over, because the callbacks write to it
    // while the handshake runs.
    std::lock_guard<std::mutex> lock(Log().mutex);
    EXPECT_EQ(Log().validatorCalls, 1);
}

TEST_F(SecprovOpenSslTest, WithoutValidatorNobodyGetsIn)
{
    char err[CPD_ERROR_TEXT_SIZE] = {};
    // With no validator set the server must refuse, not let everyone in. The next test gets its
    // validator back from RegisterCallbacks in SetUp.
    ASSERT_EQ(CPDAPI_SetKeyHandler(Provider(CPD_PROVIDER_OPENSSL), CPD_HANDLER_VALIDATOR, nullptr, err, sizeof err), 1);
    ServerPeer server({CPD_PROVIDER_OPENSSL}, ServerSettings(), &audit);
    ClientPeer client(Client(), &audit);
    EXPECT_FALSE(PumpInMemory(server, client));
    EXPECT_NE(server.Error().find("No log-on validator"), std::string::npos) << server.Error();
}

TEST_F(SecprovOpenSslTest, ClientRefusesAServerItCannotVerify)
{
    // The second authority gets a folder of its own, so that its files stay apart from those the
    // server uses.
    TempDir otherDir;
    Pki other = MakePki(otherDir, "other", "x-pass");
    struct Case
    {
        const char* name;
        std::string caFile;
        std::string serverName;
    };
    // Each case spoils one thing only: the first has the right name but a foreign authority, the
    // second the right authority but a name the certificate does not carry. So both checks are
    // proven separately.
    const Case cases[] = {
        {"certificate of another authority", other.caFile, "localhost"},
        {"certificate for another name", pki.caFile, "admin.example.test"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Log().Reset();
        RegisterCallbacks();
        {
            std::lock_guard<std::mutex> lock(Log().mutex);
            Log().keyPassword = pki.keyPassword;
        }
        // Only the client's expectations change from case to case; the server shows the same
        // certificate each time. The file must be written before the client reads it.
        WriteClientSettings(c.caFile, c.serverName);
        ServerPeer server({CPD_PROVIDER_OPENSSL}, ServerSettings(), &audit);
        ClientPeer client(Client(), &audit);
        // Both settings files are well formed, so initialisation succeeds and the mismatch appears
        // only once the certificate arrives.
        ASSERT_EQ(client.InitError(), "");
        EXPECT_FALSE(PumpInMemory(server, client));
        EXPECT_TRUE(client.Failed());
        EXPECT_NE(client.Error().find("certificate was not accepted"), std::string::npos) << client.Error();
        EXPECT_FALSE(server.Done());
        std::lock_guard<std::mutex> lock(Log().mutex);
        // The client stops before its log-on gets through to the validator, which matters because
        // the other side is not who it should be.
        EXPECT_EQ(Log().validatorCalls, 0);
    }
}

TEST_F(SecprovOpenSslTest, SchemeSelectsLogonKindAndNeverKind3)
{
    struct Case
    {
        uint32_t scheme;
        bool accepted;
        uint32_t kind;
    };
    // The kind in the refused rows is a filler that the loop does not read.
    const Case cases[] = {
        {0, true, CPD_LOGON_KIND_PASSWORD},
        {1, true, CPD_LOGON_KIND_DIRECTORY},
        {2, true, CPD_LOGON_KIND_DIRECTORY2},
        {3, false, 0},
        {0xFFFFFFFFu, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "scheme " << c.scheme);
        Log().Reset();
        RegisterCallbacks();
        {
            std::lock_guard<std::mutex> lock(Log().mutex);
            Log().keyPassword = pki.keyPassword;
        }
        ServerPeer server({CPD_PROVIDER_OPENSSL}, ServerSettings(), &audit);
        ClientOptions options = Client();
        // The value in the options decides here: client.ini keeps UsedHandShakeScheme=0
        // throughout, yet schemes 1 and 2 have to arrive as directory kinds.
        options.scheme = c.scheme;
        ClientPeer client(options, &audit);
        EXPECT_EQ(PumpInMemory(server, client), c.accepted) << server.Error();
        std::lock_guard<std::mutex> lock(Log().mutex);
        // A scheme that is not accepted must be stopped before the validator, so zero calls are
        // expected and not a call with an odd kind.
        EXPECT_EQ(Log().validatorCalls, c.accepted ? 1 : 0);
        if (c.accepted)
        {
            EXPECT_EQ(Log().kind, c.kind);
            // The comparison above would still pass if one of the kind constants were itself
            // changed to 3; this line would not.
            EXPECT_NE(Log().kind, 3u);
        }
    }
}

TEST_F(SecprovOpenSslTest, UserNamesAsTheClientSendsThem)
{
    struct Case
    {
        const char* name;
        std::string user;
        bool accepted;
        std::string arrives;
    };
    // The limit is tested from both sides: 127 bytes arrive complete, while of 200 bytes the last
    // 73 are lost without an error. A longer name thus logs on as its first 127 bytes.
    const Case cases[] = {
        {"empty user name", "", false, ""},
        {"127 bytes pass whole", std::string(127, 'u'), true, std::string(127, 'u')},
        // The client's handshake record holds 127 bytes of the name.
        {"longer names are cut", std::string(200, 'v'), true, std::string(127, 'v')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Log().Reset();
        RegisterCallbacks();
        {
            std::lock_guard<std::mutex> lock(Log().mutex);
            Log().keyPassword = pki.keyPassword;
        }
        ServerPeer server({CPD_PROVIDER_OPENSSL}, ServerSettings(), &audit);
        ClientOptions options = Client();
        options.user = c.user;
        ClientPeer client(options, &audit);
        EXPECT_EQ(PumpInMemory(server, client), c.accepted) << server.Error();
        std::lock_guard<std::mutex> lock(Log().mutex);
        // The empty name is turned down before the validator sees it, so a validator cannot let it
        // in by mistake.
        EXPECT_EQ(Log().validatorCalls, c.accepted ? 1 : 0);
        if (c.accepted)
        {
            EXPECT_EQ(Log().user, c.arrives);
        }
        else
        {
            // The error has to point at the user name, so that this refusal is not taken for a
            // wrong password.
            EXPECT_NE(server.Error().find("user name"), std::string::npos) << server.Error();
        }
    }
}

TEST_F(SecprovOpenSslTest, MissingSettingsFailContextCreation)
{
    dir.Write("empty.ini", "[General]\n");
    char err[CPD_ERROR_TEXT_SIZE] = {};
    CPD_PROVIDER tls = Provider(CPD_PROVIDER_OPENSSL);
    // The password callback is supplied, so the missing certificate entry is the only thing left
    // to complain about.
    EXPECT_EQ(CPDAPI_NewCryptoContext(tls, CPD_ROLE_SERVER, 9, 1, 1, 0, 7, &TestPassword, nullptr,
                                      dir.File("empty.ini").c_str(), nullptr, 0, err, sizeof err),
              nullptr);
    EXPECT_NE(std::string(err).find("CertificateFile"), std::string::npos) << err;

    // A client must pin an authority or at least the server's name.
    uint8_t record[CPD_TLS_RECORD_SIZE] = {3};
    EXPECT_EQ(CPDAPI_NewCryptoContext(tls, CPD_ROLE_CLIENT, 9, 1, 1, 0, 4, nullptr, nullptr,
                                      dir.File("empty.ini").c_str(), record, sizeof record, err, sizeof err),
              nullptr);
    EXPECT_NE(std::string(err).find("CAFile"), std::string::npos) << err;

    // A record that is not the client's credential record.
    uint8_t wrong[CPD_M32_RECORD_SIZE] = {1};
    // The complete client.ini is used this time, so the failure must come from the record and not
    // from missing settings.
    EXPECT_EQ(CPDAPI_NewCryptoContext(tls, CPD_ROLE_CLIENT, 9, 1, 1, 0, 4, nullptr, nullptr,
                                      dir.File("client.ini").c_str(), wrong, sizeof wrong, err, sizeof err),
              nullptr);
    EXPECT_NE(std::string(err), "");
}

TEST_F(SecprovOpenSslTest, ServerRefusesDataBehindTheLogon)
{
    // A client that pushes application data in the same token as its
    // log-on would have it accepted before the handshake result; the
    // server refuses the whole token instead.
    ServerPeer server({CPD_PROVIDER_OPENSSL}, ServerSettings(), &audit);
    ClientPeer client(Client(), &audit);
    // The frames are carried by hand because one of them has to be changed on its way, which
    // PumpInMemory gives no chance to do.
    std::deque<Frame> toClient;
    for (Frame& f : server.Accept())
    {
        toClient.push_back(std::move(f));
    }
    std::deque<Frame> toServer;
    bool tampered = false;
    // The loop ends when no frame is left in either queue; the limit of 20 rounds keeps two peers
    // that answer each other forever from hanging the test.
    for (int round = 0; round < 20 && (!toClient.empty() || !toServer.empty()); ++round)
    {
        while (!toClient.empty())
        {
            Frame f = std::move(toClient.front());
            toClient.pop_front();
            for (Frame& r : client.OnFrame(f))
            {
                toServer.push_back(std::move(r));
            }
        }
        // The first moment the client can encrypt while a frame waits for the server is when that
        // frame carries its log-on. The client's queue has been emptied by then, so back() is its
        // newest frame, and the flag makes sure that it is changed only once.
        if (client.Encrypted() && !tampered && !toServer.empty())
        {
            Bytes extra;
            // The addition is a genuine message of this very channel, so the server can decrypt
            // it. Its refusal thus rests on the position of the data, not on damaged cipher text.
            ASSERT_TRUE(Encrypt(client.ProviderHandle(), client.Context(), ToBytes("early request"), extra));
            toServer.back().payload.insert(toServer.back().payload.end(), extra.begin(), extra.end());
            tampered = true;
        }
        while (!toServer.empty())
        {
            Frame f = std::move(toServer.front());
            toServer.pop_front();
            for (Frame& r : server.OnFrame(f))
            {
                toClient.push_back(std::move(r));
            }
        }
    }
    // Without this check a handshake that never reached the right moment would fail below for
    // reasons that say nothing about the rule.
    ASSERT_TRUE(tampered);
    EXPECT_TRUE(server.Failed());
    EXPECT_NE(server.Error().find("Unexpected data after the log-on"), std::string::npos) << server.Error();
    std::lock_guard<std::mutex> lock(Log().mutex);
    // The token is refused as a whole: the log-on in front of the extra data was valid, yet it
    // must not reach the validator either.
    EXPECT_EQ(Log().validatorCalls, 0);
}

} // namespace
