// Provider 1: the client proves possession of the key its key id names; the
// server's key retriever and validator decide who it is.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace secprov_test;

namespace
{

// The digits are upper case with the high half of a byte first, so 0x5A gives 5 and then A. The
// key table and the expected key texts both go through this function, so a change of form here
// must suit the text the retriever asks with.
std::string Hex(const Bytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes)
    {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Each test gets its own folder and audit, while the log behind Log() is shared by all of them.
// The peers are handed the audit's address, so it has to outlive them; as a fixture member it
// does.
class SecprovMrypto32Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log outlives a single test, so old counts and keys must go first. The callbacks are
        // registered again for each test because one test below takes the key retriever away from
        // the provider.
        Log().Reset();
        RegisterCallbacks();
    }

    // Writes the client's key and settings; answers the client options.
    ClientOptions Client(EVP_PKEY* key, const std::string& filePassword = "")
    {
        // The settings name the key file without a folder, so both files have to sit in the same
        // directory. Both are written before a client peer is built, because a peer reports bad
        // keys and settings as soon as it exists.
        WriteKey(key, dir.File("client.key"), filePassword);
        dir.Write("client.ini", "[Security Providers]\nConnectionProvider=Mrypto32\n"
                                "[Mrypto32]\nKeyFile=client.key\n");
        ClientOptions options;
        options.provider = CPD_PROVIDER_MRYPTO32;
        options.settingsFile = dir.File("client.ini");
        options.user = "bob";
        options.password = "client-pass-1";
        return options;
    }

    // The server's key table gets der under the key id of idKey.
    void Know(EVP_PKEY* idKey, const Bytes& der, int userId)
    {
        std::lock_guard<std::mutex> lock(Log().mutex);
        // The id comes from idKey but the stored key from der, so a test can put a foreign key
        // under a genuine id. The table is searched by hex text, not by the raw id bytes.
        Log().keys.push_back({Hex(KeyIdOf(idKey)), {der, userId}});
    }

    TempDir dir;
    OutputAudit audit;
};

TEST_F(SecprovMrypto32Test, EveryKeyTypeProvesItselfAndEncrypts)
{
    for (const char* type : {"ed25519", "ed448", "ec", "rsa2048"})
    {
        SCOPED_TRACE(type);
        // Without a reset in each pass the counters would add up, and the second key type would
        // already see two retriever calls where one is expected. Know has to follow it, so that
        // the entry lands in the fresh log.
        Log().Reset();
        RegisterCallbacks();
        Key key = NewKey(type);
        Know(key.get(), PublicDer(key.get()), 42);
        ServerPeer server({CPD_PROVIDER_MRYPTO32, CPD_PROVIDER_OPENSSL}, "", &audit);
        ClientPeer client(Client(key.get()), &audit);
        // A client that failed to initialise has no context, so going on would only report a
        // confusing handshake failure.
        ASSERT_EQ(client.InitError(), "");

        ASSERT_TRUE(PumpInMemory(server, client)) << server.Error() << " / " << client.Error();
        {
            // The block gives the log back before the peers are used again.
            std::lock_guard<std::mutex> lock(Log().mutex);
            EXPECT_EQ(Log().retrieverCalls, 1);
            EXPECT_EQ(Log().askedKeyText, Hex(KeyIdOf(key.get())));
            EXPECT_EQ(Log().retrievedUserId, 42);
            EXPECT_EQ(Log().validatorCalls, 1);
            EXPECT_EQ(Log().recordSize, uint32_t(CPD_KEYCHECK_RECORD_SIZE));
            EXPECT_EQ(Log().checkedKeyId, KeyIdOf(key.get()));
            // The expected size is asked of the key itself, so one line serves all types: 2048 for
            // rsa2048, and whatever OpenSSL reports for the curves.
            EXPECT_EQ(Log().keyBits, EVP_PKEY_get_bits(key.get()));
            EXPECT_EQ(Log().userPointer, server.UserPointer());
        }
        Bytes request = ToBytes("a request that must not be readable");
        Bytes cipher, plain;
        ASSERT_TRUE(Encrypt(client.ProviderHandle(), client.Context(), request, cipher));
        // Only a part of the request is searched for, so a cipher text that exposed just this
        // stretch would fail as well.
        EXPECT_FALSE(Contains(cipher, ToBytes("must not be readable")));
        ASSERT_TRUE(Decrypt(server.ProviderHandle(), server.Context(), cipher, plain));
        EXPECT_EQ(plain, request);
        // The same request now goes the other way, which shows that the keys of both directions
        // agree on both sides.
        ASSERT_TRUE(Encrypt(server.ProviderHandle(), server.Context(), request, cipher));
        ASSERT_TRUE(Decrypt(client.ProviderHandle(), client.Context(), cipher, plain));
        EXPECT_EQ(plain, request);
    }
    // Read once after the loop, so the figure covers the peers of all four key types.
    EXPECT_GE(audit.Smallest(), 3u);
}

TEST_F(SecprovMrypto32Test, KeyFileUnlocksWithTheUsersPassword)
{
    Key key = NewKey("ed25519");
    Know(key.get(), PublicDer(key.get()), 7);
    // The key file is locked with the same text that Client puts into options.password; that match
    // is what lets the first client open it.
    ClientOptions options = Client(key.get(), "client-pass-1");
    {
        ServerPeer server({CPD_PROVIDER_MRYPTO32}, "", &audit);
        ClientPeer client(options, &audit);
        ASSERT_EQ(client.InitError(), "");
        EXPECT_TRUE(PumpInMemory(server, client)) << server.Error() << " / " << client.Error();
    }
    // Key file and settings stay as they were, so the password is the only possible cause of the
    // failure that follows.
    options.password = "typo-pass-9";
    ClientPeer client(options, &audit);
    // The message must name the cause without repeating what the user typed, since a mistyped
    // password is often close to the real one.
    EXPECT_NE(client.InitError().find("wrong password"), std::string::npos) << client.InitError();
    EXPECT_EQ(client.InitError().find("typo-pass-9"), std::string::npos);
    EXPECT_EQ(client.Context(), nullptr);
}

TEST_F(SecprovMrypto32Test, WrongKeyIsRefused)
{
    Key key = NewKey("ed25519");
    Key other = NewKey("ed25519");
    // The id names the client's key, but the server holds another key
    // under it: the client cannot prove possession.
    Know(key.get(), PublicDer(other.get()), 42);
    ServerPeer server({CPD_PROVIDER_MRYPTO32}, "", &audit);
    ClientPeer client(Client(key.get()), &audit);
    EXPECT_FALSE(PumpInMemory(server, client));
    // The failure must come from the proof, not from the lookup: the retriever was asked once and
    // had a key to give. The validator stays at zero calls because identity is judged only after
    // possession is proven.
    EXPECT_TRUE(server.Failed());
    EXPECT_NE(server.Error().find("Key proof"), std::string::npos) << server.Error();
    EXPECT_FALSE(client.Established());
    EXPECT_FALSE(client.Encrypted());
    std::lock_guard<std::mutex> lock(Log().mutex);
    EXPECT_EQ(Log().retrieverCalls, 1);
    EXPECT_EQ(Log().validatorCalls, 0);
}

TEST_F(SecprovMrypto32Test, UnknownKeyIdIsRefused)
{
    Key key = NewKey("ec");
    // Know is not called here, so the table has no entry for the id of this newly made key.
    ServerPeer server({CPD_PROVIDER_MRYPTO32}, "", &audit);
    ClientPeer client(Client(key.get()), &audit);
    EXPECT_FALSE(PumpInMemory(server, client));
    EXPECT_TRUE(server.Failed());
    EXPECT_NE(server.Error().find("276"), std::string::npos) << server.Error();
    // The refusal quotes the id in the same hex form as the key table, so the text can be compared
    // with the table directly.
    EXPECT_NE(server.Error().find(Hex(KeyIdOf(key.get()))), std::string::npos);
    EXPECT_FALSE(client.Established());
    std::lock_guard<std::mutex> lock(Log().mutex);
    EXPECT_EQ(Log().retrieverCalls, 1);
    EXPECT_EQ(Log().validatorCalls, 0);
}

TEST_F(SecprovMrypto32Test, ValidatorRefusalOrMissingRetrieverFails)
{
    Key key = NewKey("ed25519");
    Know(key.get(), PublicDer(key.get()), 42);
    {
        std::lock_guard<std::mutex> lock(Log().mutex);
        // The key is known and the proof is genuine, so the validator's answer of 0 is the only
        // thing that can stop this handshake.
        Log().validatorAnswer = 0;
    }
    {
        ServerPeer server({CPD_PROVIDER_MRYPTO32}, "", &audit);
        ClientPeer client(Client(key.get()), &audit);
        EXPECT_FALSE(PumpInMemory(server, client));
        EXPECT_NE(server.Error().find("refused"), std::string::npos) << server.Error();
    }
    char err[CPD_ERROR_TEXT_SIZE] = {};
    // A null handler removes the retriever. The validator still answers 0 from the first half, yet
    // the error expected below is about the retriever, because the key is needed before anyone can
    // be validated.
    ASSERT_EQ(
        CPDAPI_SetKeyHandler(Provider(CPD_PROVIDER_MRYPTO32), CPD_HANDLER_KEY_RETRIEVER, nullptr, err, sizeof err), 1);
    ServerPeer server({CPD_PROVIDER_MRYPTO32}, "", &audit);
    ClientPeer client(Client(key.get()), &audit);
    EXPECT_FALSE(PumpInMemory(server, client));
    EXPECT_NE(server.Error().find("no key retriever"), std::string::npos) << server.Error();
}

TEST_F(SecprovMrypto32Test, OverTcpNothingReadableOnTheWire)
{
    Key key = NewKey("ed25519");
    Know(key.get(), PublicDer(key.get()), 42);
    ServerPeer server({CPD_PROVIDER_MRYPTO32, CPD_PROVIDER_OPENSSL}, "", &audit);
    ClientPeer client(Client(key.get()), &audit);
    Bytes request = ToBytes("transfer 1000 to account 40702810");
    Bytes received;
    Bytes wire;
    // The callback exchanges data over the two sockets, while run.capture is searched afterwards
    // for the password.
    TcpRun run = RunOverTcp(server, client,
                            [&](int serverFd, int clientFd)
                            {
                                Bytes cipher;
                                // An ASSERT inside the lambda leaves only the lambda, not the
                                // test. The comparison of received with request after the run
                                // catches an exchange that stopped halfway.
                                ASSERT_TRUE(Encrypt(client.ProviderHandle(), client.Context(), request, cipher));
                                wire = cipher;
                                // Writing and reading follow each other on one thread, which works
                                // because this short frame fits into the socket buffers. A large
                                // frame would need a reader running at the same time.
                                ASSERT_TRUE(WriteFrame(clientFd, {1, cipher}, nullptr, nullptr));
                                Frame in;
                                ASSERT_TRUE(ReadFrame(serverFd, in, nullptr, nullptr));
                                ASSERT_TRUE(Decrypt(server.ProviderHandle(), server.Context(), in.payload, received));
                            });
    ASSERT_TRUE(run.ok) << server.Error() << " / " << client.Error();
    EXPECT_EQ(received, request);
    EXPECT_FALSE(Contains(wire, ToBytes("account 40702810")));
    EXPECT_FALSE(Contains(run.capture, ToBytes("client-pass-1")));
    EXPECT_GE(audit.Smallest(), 3u);
}

TEST_F(SecprovMrypto32Test, WeakOrUnusableClientKeysAreRefusedEarly)
{
    Key weak = NewKey("rsa1024");
    // No server is built: a 1024-bit key has to be turned down at initialisation, with the
    // required 2048 in the message.
    ClientPeer client(Client(weak.get()), &audit);
    EXPECT_NE(client.InitError().find("2048"), std::string::npos) << client.InitError();

    dir.Write("nokey.ini", "[Mrypto32]\n");
    ClientOptions options = Client(weak.get());
    // Client has just written a complete client.ini, so the path is pointed at the file without a
    // KeyFile entry instead. That missing entry is what the error must name, whatever the key's
    // strength.
    options.settingsFile = dir.File("nokey.ini");
    ClientPeer noKey(options, &audit);
    EXPECT_NE(noKey.InitError().find("KeyFile"), std::string::npos) << noKey.InitError();
}

// Tokens from a peer that does not follow the protocol end the handshake
// with an error, never with a crash or a completed handshake.
TEST_F(SecprovMrypto32Test, MalformedProofsFailCleanly)
{
    Key key = NewKey("ed25519");
    Know(key.get(), PublicDer(key.get()), 42);

    // A genuine proof to cut and bend.
    Bytes proof;
    {
        // This server lives only inside the block. Its hello is gone afterwards, which is what
        // makes the untouched proof a replay for the servers built later.
        ServerPeer server({CPD_PROVIDER_MRYPTO32}, "", &audit);
        ClientPeer client(Client(key.get()), &audit);
        std::vector<Frame> hello = server.Accept();
        ASSERT_EQ(hello.size(), 1u);
        std::vector<Frame> answer = client.OnFrame(hello[0]);
        ASSERT_EQ(answer.size(), 1u);
        // The first 8 bytes are the frame's tag, which the loop below puts in front again. The
        // offsets used from here on count from the token behind it.
        proof.assign(answer[0].payload.begin() + 8, answer[0].payload.end());
    }
    // The edits below reach up to offset 45, so a shorter proof would put them out of range.
    ASSERT_GT(proof.size(), 47u);

    struct Case
    {
        const char* name;
        Bytes token;
    };
    Bytes badLength = proof;
    // One flipped bit makes the stated signature length disagree with the bytes that follow, while
    // the token keeps its size.
    badLength[45] ^= 0x01;
    Bytes zeroKey = proof;
    // The range covers 32 bytes, offsets 13 to 44, and stops just before the length byte changed
    // above, so the two cases do not overlap.
    std::fill(zeroKey.begin() + 13, zeroKey.begin() + 45, 0); // low-order point
    Bytes wrongType = proof;
    // Offset 4 is the last byte of the five-byte header that the second case sends alone.
    wrongType[4] = 3;
    const Case cases[] = {
        {"three bytes", Bytes{'M', '3', '2'}},
        {"header only", Bytes(proof.begin(), proof.begin() + 5)},
        {"cut signature", Bytes(proof.begin(), proof.end() - 1)},
        {"trailing byte",
         [&]
         {
             Bytes b = proof;
             b.push_back(0);
             return b;
         }()},
        {"signature length off", badLength},
        {"zero ephemeral key", zeroKey},
        {"wrong message type", wrongType},
        {"random bytes", Bytes(200, 0x5A)},
        // The proof was made for another server hello.
        {"replayed proof", proof},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A failed handshake cannot be reused, so each case gets a new server. Accept must run
        // first even though its frames are dropped, because the server expects an answer to its
        // own hello.
        ServerPeer server({CPD_PROVIDER_MRYPTO32}, "", &audit);
        server.Accept();
        Frame frame;
        // With the correct tag in front, the bad token reaches the proof checks instead of being
        // dismissed for its framing.
        frame.payload = {0xAA, 0x55, 'M', 'R', '3', '2', 0xAA, 0x55};
        frame.payload.insert(frame.payload.end(), c.token.begin(), c.token.end());
        server.OnFrame(frame);
        EXPECT_TRUE(server.Failed());
        EXPECT_FALSE(server.Done());
        EXPECT_NE(server.Error(), "");
    }
}

TEST_F(SecprovMrypto32Test, ClientRejectsAForgedServerFinish)
{
    Key key = NewKey("ed25519");
    Know(key.get(), PublicDer(key.get()), 42);
    ServerPeer server({CPD_PROVIDER_MRYPTO32}, "", &audit);
    ClientPeer client(Client(key.get()), &audit);
    std::vector<Frame> hello = server.Accept();
    std::vector<Frame> proof = client.OnFrame(hello[0]);
    ASSERT_EQ(proof.size(), 1u);
    std::vector<Frame> finish = server.OnFrame(proof[0]);
    ASSERT_EQ(finish.size(), 2u); // finish token and the result byte
    // The server is finished before the client has confirmed anything, so the client's own check
    // of the finish token is all that stands between it and a false session.
    ASSERT_TRUE(server.Done());
    Frame forged = finish[0];
    // A single changed bit in the last byte leaves length and layout intact, so only the check of
    // the content can notice it.
    forged.payload.back() ^= 0x80;
    client.OnFrame(forged);
    EXPECT_TRUE(client.Failed());
    EXPECT_FALSE(client.Encrypted());
    // Nothing is decrypted for a client that could not confirm the keys.
    Bytes cipher, plain;
    // The server's channel is up and this is a genuine message, so the failure to decrypt is the
    // client's refusal and not the result of bad input.
    ASSERT_TRUE(Encrypt(server.ProviderHandle(), server.Context(), ToBytes("hello"), cipher));
    std::string error;
    EXPECT_FALSE(Decrypt(client.ProviderHandle(), client.Context(), cipher, plain, &error));
    EXPECT_NE(error, "");
}

} // namespace
