// Encryption after the handshake, for both working providers: round trips,
// altered, cut and replayed ciphertexts, and the sizes that may never appear
// on the wire.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <openssl/err.h>

#include <thread>

using namespace secprov_test;

namespace
{

class SecprovTrafficTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        Log().Reset();
        RegisterCallbacks();
        ClientOptions options;
        options.provider = GetParam();
        if (GetParam() == CPD_PROVIDER_OPENSSL)
        {
            Pki pki = MakePki(dir, "tls", "server-key-pass");
            {
                std::lock_guard<std::mutex> lock(Log().mutex);
                Log().keyPassword = pki.keyPassword;
            }
            dir.Write("server.ini", "[TLS Connection Settings]\nCertificateFile=" + pki.certFile +
                                        "\nPrivateKeyFile=" + pki.keyFile + "\n");
            dir.Write("client.ini", "[TLS Connection Settings]\nCAFile=" + pki.caFile + "\nServerName=localhost\n");
        }
        else
        {
            key = NewKey("ed25519");
            WriteKey(key.get(), dir.File("client.key"), "");
            dir.Write("client.ini", "[Mrypto32]\nKeyFile=client.key\n");
            dir.Write("server.ini", "");
            Bytes id = KeyIdOf(key.get());
            static const char digits[] = "0123456789ABCDEF";
            std::string hex;
            for (uint8_t b : id)
            {
                hex += digits[b >> 4];
                hex += digits[b & 15];
            }
            std::lock_guard<std::mutex> lock(Log().mutex);
            Log().keys.push_back({hex, {PublicDer(key.get()), 5}});
        }
        options.settingsFile = dir.File("client.ini");
        server = std::make_unique<ServerPeer>(std::set<int>{CPD_PROVIDER_MRYPTO32, CPD_PROVIDER_OPENSSL},
                                              dir.File("server.ini"), &audit);
        client = std::make_unique<ClientPeer>(options, &audit);
        ASSERT_EQ(client->InitError(), "");
        ASSERT_TRUE(PumpInMemory(*server, *client)) << server->Error() << " / " << client->Error();
    }

    CPD_PROVIDER SP() { return server->ProviderHandle(); }
    CPD_CONTEXT SC() { return server->Context(); }
    CPD_PROVIDER CP() { return client->ProviderHandle(); }
    CPD_CONTEXT CC() { return client->Context(); }

    TempDir dir;
    Key key;
    OutputAudit audit;
    std::unique_ptr<ServerPeer> server;
    std::unique_ptr<ClientPeer> client;
};

Bytes Pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
    {
        bytes[i] = uint8_t('a' + (i * 7 + i / 251) % 26);
    }
    return bytes;
}

TEST_P(SecprovTrafficTest, RoundTripsOfEverySize)
{
    // 1 byte, a record's worth, several TLS records, and the size that the
    // wire compresses above.
    for (std::size_t size : {std::size_t(1), std::size_t(2), std::size_t(100), std::size_t(16384), std::size_t(70001),
                             std::size_t(1048577)})
    {
        SCOPED_TRACE(size);
        Bytes plain = Pattern(size);
        Bytes cipher, back;
        ASSERT_TRUE(Encrypt(CP(), CC(), plain, cipher));
        EXPECT_GE(cipher.size(), std::size_t(CPD_MIN_TOKEN_SIZE));
        EXPECT_GT(cipher.size(), plain.size());
        if (size >= 16)
        {
            EXPECT_FALSE(Contains(cipher, Bytes(plain.begin(), plain.begin() + 16)));
        }
        ASSERT_TRUE(Decrypt(SP(), SC(), cipher, back));
        EXPECT_EQ(back, plain);
        ASSERT_TRUE(Encrypt(SP(), SC(), plain, cipher));
        ASSERT_TRUE(Decrypt(CP(), CC(), cipher, back));
        EXPECT_EQ(back, plain);
    }
}

TEST_P(SecprovTrafficTest, AnErrorLeftOnTheThreadsQueueSpoilsNoMessage)
{
    // Other code on the caller's thread may leave OpenSSL errors queued;
    // short messages (never looking at the queue) and long ones (emptying
    // it first) go through all the same, both ways.
    for (std::size_t size : {std::size_t(3), std::size_t(100), std::size_t(4096)})
    {
        SCOPED_TRACE(size);
        Bytes plain = Pattern(size);
        Bytes cipher, back;
        ERR_raise(ERR_LIB_EVP, ERR_R_INTERNAL_ERROR);
        ASSERT_TRUE(Encrypt(CP(), CC(), plain, cipher));
        ERR_raise(ERR_LIB_EVP, ERR_R_INTERNAL_ERROR);
        ASSERT_TRUE(Decrypt(SP(), SC(), cipher, back));
        EXPECT_EQ(back, plain);
        ERR_raise(ERR_LIB_EVP, ERR_R_INTERNAL_ERROR);
        ASSERT_TRUE(Encrypt(SP(), SC(), plain, cipher));
        ERR_raise(ERR_LIB_EVP, ERR_R_INTERNAL_ERROR);
        ASSERT_TRUE(Decrypt(CP(), CC(), cipher, back));
        EXPECT_EQ(back, plain);
    }
    ERR_clear_error();
}

TEST_P(SecprovTrafficTest, CallersMemoryTakesTheSameTrafficAsTheDispatchers)
{
    // Messages made and opened alternately in the caller's memory and in
    // the dispatcher's belong to one stream: each side opens all of them in
    // order, whichever way they were made. A provider that cannot tell a
    // ciphertext's size before making it says so and encrypts nothing; an
    // output too small is refused before anything is encrypted, and a
    // ciphertext altered or opened into too little memory yields nothing.
    const bool into = GetParam() == CPD_PROVIDER_MRYPTO32;
    char err[CPD_ERROR_TEXT_SIZE];
    uint32_t length = 0;
    for (std::size_t size : {std::size_t(1), std::size_t(100), std::size_t(70001)})
    {
        SCOPED_TRACE(size);
        const Bytes plain = Pattern(size);
        for (int way = 0; way < 4; ++way)
        {
            SCOPED_TRACE(way);
            const bool sealInto = into && (way & 1) != 0;
            const bool openInto = (way & 2) != 0;
            Bytes cipher;
            if (sealInto)
            {
                cipher.resize(size + 256);
                ASSERT_EQ(CPDAPI_EnCryptDataTo(CP(), CC(), plain.data(), uint32_t(size), cipher.data(),
                                               uint32_t(cipher.size()), &length, err, sizeof err),
                          1)
                    << err;
                EXPECT_STREQ(err, "");
                cipher.resize(length);
            }
            else
                ASSERT_TRUE(Encrypt(CP(), CC(), plain, cipher));
            Bytes back(cipher.size());
            if (openInto)
            {
                ASSERT_EQ(CPDAPI_DeCryptDataTo(SP(), SC(), cipher.data(), uint32_t(cipher.size()), back.data(),
                                               uint32_t(back.size()), &length, err, sizeof err),
                          1)
                    << err;
                back.resize(length);
            }
            else
                ASSERT_TRUE(Decrypt(SP(), SC(), cipher, back));
            EXPECT_EQ(back, plain);
        }
    }

    const Bytes plain = Pattern(100);
    Bytes small(plain.size());
    length = 7;
    EXPECT_EQ(CPDAPI_EnCryptDataTo(CP(), CC(), plain.data(), uint32_t(plain.size()), small.data(),
                                   uint32_t(small.size()), &length, err, sizeof err),
              0);
    EXPECT_STRNE(err, "");
    // The size it needs, or 0 from a provider that cannot tell it.
    EXPECT_EQ(length, into ? uint32_t(plain.size() + 24) : 0u);
    // Nothing was made: the next message is the one the peer opens next.
    Bytes cipher, back;
    ASSERT_TRUE(Encrypt(CP(), CC(), plain, cipher));
    back.resize(cipher.size());
    // A TLS stream ends at an altered record; the key-proof provider's
    // goes on with the next authentic one.
    if (into)
    {
        Bytes altered = cipher;
        altered[altered.size() / 2] ^= 0x40;
        EXPECT_EQ(CPDAPI_DeCryptDataTo(SP(), SC(), altered.data(), uint32_t(altered.size()), back.data(),
                                       uint32_t(back.size()), &length, err, sizeof err),
                  0);
        EXPECT_STRNE(err, "");
    }
    // Opened into too little memory, by either provider, it yields nothing
    // and is not spent: it opens afterwards into enough.
    EXPECT_EQ(CPDAPI_DeCryptDataTo(SP(), SC(), cipher.data(), uint32_t(cipher.size()), back.data(), 10, &length, err,
                                   sizeof err),
              0);
    EXPECT_STRNE(err, "");
    ASSERT_EQ(CPDAPI_DeCryptDataTo(SP(), SC(), cipher.data(), uint32_t(cipher.size()), back.data(),
                                   uint32_t(back.size()), &length, err, sizeof err),
              1)
        << err;
    back.resize(length);
    EXPECT_EQ(back, plain);
}

TEST_P(SecprovTrafficTest, SameMessageNeverEncryptsTheSame)
{
    Bytes plain = ToBytes("repeated request");
    Bytes first, second;
    ASSERT_TRUE(Encrypt(CP(), CC(), plain, first));
    ASSERT_TRUE(Encrypt(CP(), CC(), plain, second));
    EXPECT_NE(first, second);
}

TEST_P(SecprovTrafficTest, AlteredCiphertextIsRejected)
{
    Bytes plain = ToBytes("pay 100 to account 1");
    Bytes cipher;
    ASSERT_TRUE(Encrypt(CP(), CC(), plain, cipher));
    for (std::size_t at : {std::size_t(0), cipher.size() / 2, cipher.size() - 1})
    {
        SCOPED_TRACE(at);
        Bytes bent = cipher;
        bent[at] ^= 0x01;
        Bytes out;
        std::string error;
        EXPECT_FALSE(Decrypt(SP(), SC(), bent, out, &error));
        EXPECT_NE(error, "");
        EXPECT_TRUE(out.empty());
        if (GetParam() == CPD_PROVIDER_OPENSSL)
        {
            break; // TLS treats a forged record as the end of the channel (below)
        }
    }
    Bytes out;
    std::string error;
    if (GetParam() == CPD_PROVIDER_MRYPTO32)
    {
        // A forged message is dropped; the genuine one still goes through.
        ASSERT_TRUE(Decrypt(SP(), SC(), cipher, out, &error)) << error;
        EXPECT_EQ(out, plain);
    }
    else
    {
        EXPECT_FALSE(Decrypt(SP(), SC(), cipher, out, &error));
        EXPECT_NE(error.find("broken"), std::string::npos) << error;
    }
}

TEST_P(SecprovTrafficTest, CutOrReplayedCiphertextIsRejected)
{
    Bytes plain = ToBytes("one-time order");
    Bytes cipher, out;
    std::string error;
    if (GetParam() == CPD_PROVIDER_MRYPTO32)
    {
        ASSERT_TRUE(Encrypt(CP(), CC(), plain, cipher));
        Bytes cut(cipher.begin(), cipher.end() - 1);
        EXPECT_FALSE(Decrypt(SP(), SC(), cut, out, &error));
        ASSERT_TRUE(Decrypt(SP(), SC(), cipher, out, &error)) << error;
        EXPECT_EQ(out, plain);
        EXPECT_FALSE(Decrypt(SP(), SC(), cipher, out, &error));
        EXPECT_NE(error.find("Replayed"), std::string::npos) << error;
        // Only ciphertexts longer than the record's overhead can be ours.
        EXPECT_FALSE(Decrypt(SP(), SC(), Bytes(24, 0), out, &error));
        // The stream goes on after the refusals.
        ASSERT_TRUE(Encrypt(CP(), CC(), plain, cipher));
        ASSERT_TRUE(Decrypt(SP(), SC(), cipher, out, &error)) << error;
        EXPECT_EQ(out, plain);
        return;
    }
    // TLS: a failed record ends the receiving side, so each check gets its
    // own receiver: half a record towards the server, a record played twice
    // towards the client.
    Bytes toServer, toClient;
    ASSERT_TRUE(Encrypt(CP(), CC(), plain, toServer));
    ASSERT_TRUE(Encrypt(SP(), SC(), plain, toClient));
    Bytes half(toServer.begin(), toServer.begin() + toServer.size() / 2);
    EXPECT_FALSE(Decrypt(SP(), SC(), half, out, &error));
    EXPECT_NE(error.find("inside a record"), std::string::npos) << error;
    ASSERT_TRUE(Decrypt(CP(), CC(), toClient, out, &error)) << error;
    EXPECT_EQ(out, plain);
    EXPECT_FALSE(Decrypt(CP(), CC(), toClient, out, &error));
    EXPECT_NE(error, "");
}

TEST_P(SecprovTrafficTest, EmptyInputIsRefused)
{
    void* out = reinterpret_cast<void*>(1);
    uint32_t outLength = 7;
    char err[CPD_ERROR_TEXT_SIZE] = {};
    uint8_t byte = 0;
    EXPECT_EQ(CPDAPI_EnCryptData(CP(), CC(), &byte, 0, &out, &outLength, err, sizeof err), 0);
    EXPECT_NE(std::string(err), "");
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(outLength, 0u);
    EXPECT_EQ(CPDAPI_DeCryptData(SP(), SC(), &byte, 0, &out, &outLength, err, sizeof err), 0);
    EXPECT_NE(std::string(err), "");
}

TEST_P(SecprovTrafficTest, HandshakeOutputsAreNeverShort)
{
    EXPECT_GE(audit.Smallest(), std::size_t(CPD_MIN_TOKEN_SIZE));
    // A finished handshake answers "done" with no output, as often as asked.
    void* out = nullptr;
    uint32_t outLength = 0;
    char err[CPD_ERROR_TEXT_SIZE] = {};
    EXPECT_EQ(CPDAPI_HandShake(SP(), SC(), nullptr, nullptr, 0, nullptr, 0, &out, &outLength, err, sizeof err),
              CPD_HS_DONE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(outLength, 0u);
}

TEST_P(SecprovTrafficTest, NothingIsDecryptedBeforeTheHandshakeCompletes)
{
    // A second pair that has not shaken hands.
    ClientOptions options;
    options.provider = GetParam();
    options.settingsFile = dir.File("client.ini");
    ClientPeer fresh(options, &audit);
    ASSERT_EQ(fresh.InitError(), "");
    Bytes cipher, out;
    ASSERT_TRUE(Encrypt(SP(), SC(), ToBytes("for the established client"), cipher));
    std::string error;
    EXPECT_FALSE(Decrypt(fresh.ProviderHandle(), fresh.Context(), cipher, out, &error));
    EXPECT_NE(error.find("not completed"), std::string::npos) << error;
    EXPECT_FALSE(Encrypt(fresh.ProviderHandle(), fresh.Context(), ToBytes("early"), cipher, &error));
    EXPECT_NE(error.find("not completed"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(SecprovProviders, SecprovTrafficTest,
                         ::testing::Values(CPD_PROVIDER_MRYPTO32, CPD_PROVIDER_OPENSSL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == CPD_PROVIDER_MRYPTO32 ? std::string("Mrypto32")
                                                                        : std::string("OpenSSL");
                         });

} // namespace

namespace
{

// Many connections at once, as a listener with several clients has them:
// each thread shakes hands and exchanges messages on its own pair while the
// others do the same.
TEST(SecprovSideBySide, ConnectionsOfBothProvidersRunAtOnce)
{
    Log().Reset();
    RegisterCallbacks();
    TempDir dir;
    Pki pki = MakePki(dir, "tls", "server-key-pass");
    Key key = NewKey("ed25519");
    WriteKey(key.get(), dir.File("client.key"), "");
    dir.Write("server.ini",
              "[TLS Connection Settings]\nCertificateFile=" + pki.certFile + "\nPrivateKeyFile=" + pki.keyFile + "\n");
    dir.Write("client.ini", "[TLS Connection Settings]\nCAFile=" + pki.caFile +
                                "\nServerName=localhost\n[Mrypto32]\nKeyFile=client.key\n");
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string hex;
        for (uint8_t b : KeyIdOf(key.get()))
        {
            hex += digits[b >> 4];
            hex += digits[b & 15];
        }
        std::lock_guard<std::mutex> lock(Log().mutex);
        Log().keyPassword = pki.keyPassword;
        Log().keys.push_back({hex, {PublicDer(key.get()), 5}});
    }

    constexpr int kThreads = 8;
    constexpr int kRounds = 30;
    std::vector<std::thread> threads;
    std::vector<int> good(kThreads, 0);
    OutputAudit audit;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                ClientOptions options;
                options.provider = t % 2 == 0 ? CPD_PROVIDER_MRYPTO32 : CPD_PROVIDER_OPENSSL;
                options.settingsFile = dir.File("client.ini");
                ServerPeer server({CPD_PROVIDER_MRYPTO32, CPD_PROVIDER_OPENSSL}, dir.File("server.ini"), &audit);
                ClientPeer client(options, &audit);
                if (!PumpInMemory(server, client))
                {
                    return;
                }
                for (int i = 0; i < kRounds; ++i)
                {
                    Bytes plain = ToBytes("thread " + std::to_string(t) + " message " + std::to_string(i));
                    Bytes cipher, back, reply;
                    if (Encrypt(client.ProviderHandle(), client.Context(), plain, cipher) &&
                        Decrypt(server.ProviderHandle(), server.Context(), cipher, back) && back == plain &&
                        Encrypt(server.ProviderHandle(), server.Context(), back, cipher) &&
                        Decrypt(client.ProviderHandle(), client.Context(), cipher, reply) && reply == plain)
                    {
                        ++good[t];
                    }
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t)
    {
        EXPECT_EQ(good[t], kRounds) << "thread " << t;
    }
    EXPECT_GE(audit.Smallest(), std::size_t(CPD_MIN_TOKEN_SIZE));
}

} // namespace
