// The crypto wrapper in both roles, driven the way the server's listener and
// the client connection library drive it, with frames carried in memory.
#include "CryptoTestSupport.h"
#include "Mryptovala.h"
#include "WireProtocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

using crypto_test::Bytes;
using mivo::Mryptovala;

namespace
{

// One message as Pump carries it between the two sides. Only the client looks at flags, to
// recognise the refusal of a provider.
struct Frame
{
    std::uint8_t flags = 0;
    std::string payload;
};

// What the server-side callbacks were told and answer; one per test.
struct ServerBook
{
    // Taken by the callbacks while they use the book. The tests fill the book before the handshake
    // and read it after Pump has returned, without the lock.
    std::mutex mutex;
    std::map<std::string, std::pair<std::string, int>> users; // name -> password, id
    std::map<std::string, std::pair<Bytes, int>> keys;        // key id hex -> DER, id
    std::string keyPassword;
    int passwordCalls = 0;
    int validatorCalls = 0;
    std::uint32_t logonKind = 0;
    std::string seenUser;
    std::string seenPassword;
};
// The key retriever gets no pointer to the test, so the callbacks find the current book here.
// SetUp sets it and TearDown clears it; while it is null they all refuse.
ServerBook* g_book = nullptr;

// The owner behind each server context. Validator stores the user id in it and the wrapper's key
// check stores the key strength, so a test can see that an answer reached the right connection.
// With provider 1 userId stays 0, because Retriever reports the user through g_retrievedUser
// instead.
class ServerOwner : public mivo::HandShake
{
public:
    mivo::PasswordRecord password() override { return {"test-server", "server-secret", "", ""}; }
    void M32KeyValidate(int bits) override { keyBits = bits; }
    CPD_PasswordCallback GetPasswordCallback() override { return &KeyPassword; }

    // Static because the dispatcher takes a plain function pointer. Answers 1 with the password in
    // out, cut to outSize with its zero byte, or 0 when it has none to give.
    static int KeyPassword(CPD_CONTEXT, const char* settingsFile, char* out, std::uint32_t outSize, void*)
    {
        if (g_book == nullptr || settingsFile == nullptr)
            return 0;
        std::lock_guard<std::mutex> lock(g_book->mutex);
        ++g_book->passwordCalls;
        std::snprintf(out, outSize, "%s", g_book->keyPassword.c_str());
        return 1;
    }

    int userId = 0;
    int keyBits = 0;
};

// The validator of provider 14, as the server registers it.
int Validator(CPD_CONTEXT, void* user, void* record, std::uint32_t size, char* err, std::uint32_t errSize)
{
    // The fields below are read at fixed offsets, so a record of another size is refused before
    // any of them is touched.
    if (g_book == nullptr || record == nullptr || size != CPD_LOGON_RECORD_SIZE)
        return 0;
    auto* bytes = static_cast<std::uint8_t*>(record);
    std::uint32_t kind = 0;
    // Copied byte by byte, since nothing promises that the record is aligned for an integer.
    std::memcpy(&kind, bytes + CPD_LOGON_KIND_OFFSET, 4);
    // Both texts are read up to their zero byte, so the record must hold terminated strings.
    std::string name(reinterpret_cast<char*>(bytes + CPD_LOGON_USER_OFFSET));
    std::string password(reinterpret_cast<char*>(bytes + CPD_LOGON_PASSWORD_OFFSET));
    std::lock_guard<std::mutex> lock(g_book->mutex);
    ++g_book->validatorCalls;
    g_book->logonKind = kind;
    g_book->seenUser = name;
    g_book->seenPassword = password;
    auto it = g_book->users.find(name);
    if (it == g_book->users.end() || it->second.first != password)
    {
        // A refusal is told in three places: the status in the record, the text in err and the
        // return value 0. An unknown user and a wrong password get the same text, which the
        // refused log-on test looks for in the server's error.
        std::int32_t refused = -1;
        std::memcpy(bytes + CPD_LOGON_STATUS_OFFSET, &refused, 4);
        std::snprintf(err, errSize, "User not found");
        return 0;
    }
    // GetOwner answers null for a null pointer, and the cast gives null for another kind of owner.
    // The log-on is still accepted then; only the user id is not recorded.
    if (auto* owner = dynamic_cast<ServerOwner*>(Mryptovala::GetOwner(user)))
        owner->userId = it->second.second;
    return 1;
}

// The process-wide key retriever of provider 1.
int g_retrievedUser = 0;
// Finds the key by its hexadecimal id text, so the book must hold ids exactly as HexText writes
// them, in upper case. On success the DER bytes are copied into key; on a miss the outputs are
// left untouched.
bool Retriever(const char*, const char* keyText, const unsigned char*, int& userId, int&, int& secret, int& bits,
               std::string& key)
{
    if (g_book == nullptr || keyText == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(g_book->mutex);
    auto it = g_book->keys.find(keyText);
    if (it == g_book->keys.end())
        return false;
    userId = it->second.second;
    secret = 0;
    bits = 0;
    key.assign(it->second.first.begin(), it->second.first.end());
    g_retrievedUser = userId;
    return true;
}

// The server's side of one connection: it speaks first with provider 1
// (or refuses it), picks the provider by the tag of each token and answers
// the result byte 0 when the handshake completes.
class ServerSide
{
public:
    ServerSide(std::string settings, bool offerMrypto32) : m_settings(std::move(settings)), m_offer1(offerMrypto32) {}

    // Offering provider 1 means making its context and running it on empty input until it waits
    // for the client. When the context cannot be made, nothing is sent and failed is set.
    std::vector<Frame> Accept()
    {
        std::vector<Frame> out;
        if (!m_offer1)
        {
            Frame refused;
            refused.flags = Wire::FlagProviderRefused;
            // The number of the refused provider, 1, as a little-endian 32-bit value. The explicit
            // length is needed because the text contains zero bytes.
            refused.payload = std::string("\x01\x00\x00\x00", 4);
            out.push_back(refused);
            return out;
        }
        if (NewContext(Wire::ProviderMrypto32))
            Steps("", out);
        return out;
    }

    std::vector<Frame> OnFrame(const Frame& frame)
    {
        std::vector<Frame> out;
        // Short payloads, such as the keep-alive the client sends back, are not handshake tokens
        // and must not reach a context.
        if (done || failed || frame.payload.size() <= Wire::KeepAliveSize)
            return out;
        int provider = Wire::ProviderOfTag(frame.payload.data(), frame.payload.size());
        std::string token = frame.payload;
        // A tagged payload loses its tag before the token goes to the provider. Without a known
        // tag the whole payload counts as a token of provider 1.
        if (provider != 0)
            token.erase(0, Wire::szProvNameLen);
        else
            provider = Wire::ProviderMrypto32;
        // A token for the running provider simply continues. Any other provider gets a new
        // context, which first runs on empty input, as Accept does for provider 1, and only then
        // takes the token. Example: after an offer of provider 1, a frame tagged for provider 14
        // replaces that context. After a refusal there is no context yet, which the null test
        // covers.
        if (m_crypto && m_crypto->GetProviderId() == provider)
            Steps(token, out);
        else if (NewContext(provider) && Steps("", out))
            Steps(token, out);
        return out;
    }

    // Needs a context: after a refused offer there is none until the client's first token arrives.
    Mryptovala& Crypto() { return *m_crypto; }
    // Declared before m_crypto and so destroyed after it, because the owner must outlive the
    // context that asks it.
    ServerOwner owner;
    bool done = false;
    bool failed = false;
    std::string error;

private:
    bool NewContext(int provider)
    {
        // Replacing the wrapper also destroys the former one and frees its context, so a change of
        // provider keeps nothing of the old handshake.
        m_crypto = std::make_unique<Mryptovala>(m_settings, 9);
        error = m_crypto->mrypto_init(provider, Mryptovala::Server, &owner);
        if (!error.empty())
        {
            failed = true;
            return false;
        }
        // Registered after the context exists and before its first step. SetValidator fails
        // without a context, and the steps that follow may already call back.
        if (provider == Wire::ProviderMrypto32)
            mivo::setM32KeyRetriever(&Retriever);
        else
            m_crypto->SetValidator(&Validator);
        return true;
    }

    // Runs the context until it waits for the client, completes or fails; only a failure answers
    // false. The input belongs to the first round alone: it is cleared afterwards, so that a
    // provider wanting another call does not get the same token twice.
    bool Steps(std::string input, std::vector<Frame>& out)
    {
        for (;;)
        {
            std::string token;
            unsigned bits = m_crypto->handShakeDone(input.data(), static_cast<std::uint32_t>(input.size()), nullptr, 0,
                                                    token, error);
            if (bits & Mryptovala::HS_ERROR)
            {
                failed = true;
                return false;
            }
            // The last token has to go out before the result byte. The client accepts that byte
            // only after its own handshake is complete, which may need this token.
            if (bits & Mryptovala::HS_OUTPUT)
                out.push_back({0, token});
            if (bits & Mryptovala::HS_DONE)
            {
                done = true;
                out.push_back({0, std::string(1, char(Wire::HandshakeSucceeded))});
                return true;
            }
            input.clear();
            if (bits & Mryptovala::HS_CONTINUE)
                return true;
        }
    }

    std::string m_settings;
    bool m_offer1;
    std::unique_ptr<Mryptovala> m_crypto;
};

// Answers the user's name and password. With provider 1 the same password also opens the client's
// key file.
class ClientOwner : public mivo::HandShake
{
public:
    ClientOwner(std::string user, std::string password) : m_user(std::move(user)), m_password(std::move(password)) {}
    mivo::PasswordRecord password() override { return {m_user, m_password, "", "GVUV_JYUHIO"}; }
    const std::string& User() const { return m_user; }
    const std::string& Password() const { return m_password; }

private:
    std::string m_user;
    std::string m_password;
};

// The client's side, as the connection library drives the wrapper.
class ClientSide
{
public:
    ClientSide(const std::string& settings, std::string user, std::string password)
        : owner(std::move(user), std::move(password)), crypto(settings, 1049)
    {
        // -1 takes the provider from the settings file. A failure is only recorded in initError;
        // the test decides whether it was expected.
        initError = crypto.mrypto_init(-1, Mryptovala::Client, &owner);
    }

    std::vector<Frame> OnFrame(const Frame& frame)
    {
        std::vector<Frame> out;
        if (failed || established)
            return out;
        const std::string& p = frame.payload;
        // A refusal ends the connection only when it names the client's own provider. A client of
        // provider 14 reads the number 1 here and goes on to the checks by size below.
        if (!encrypted && (frame.flags & Wire::FlagProviderRefused) && p.size() >= 4)
        {
            std::int32_t refused = 0;
            std::memcpy(&refused, p.data(), 4);
            if (refused == crypto.GetProviderId())
            {
                failed = true;
                return out;
            }
        }
        // The result byte is recognised by its size alone. It counts as success only when this
        // side has completed too; a success byte that comes earlier fails the connection.
        if (p.size() == Wire::HandshakeResultSize)
        {
            established = encrypted && p[0] == char(Wire::HandshakeSucceeded);
            failed = !established;
            return out;
        }
        // A keep-alive goes back unchanged and does not touch the handshake.
        if (p.size() == Wire::KeepAliveSize)
        {
            out.push_back({0, p});
            return out;
        }
        Step(p, out);
        return out;
    }

    // The owner comes before crypto so that it is constructed first and destroyed last; the
    // context refers to it all its life.
    ClientOwner owner;
    Mryptovala crypto;
    std::string initError;
    std::string error;
    bool firstStep = true;
    // True once this side's last step completed the handshake. established also needs the server's
    // success byte, so the two differ while that byte is under way.
    bool encrypted = false;
    bool established = false;
    bool failed = false;

private:
    // Feeds one token to the context and keeps stepping on empty input until the step completes,
    // waits or fails. The handshake record is built anew and passed with each step.
    void Step(std::string input, std::vector<Frame>& out)
    {
        // Zeroed first, so the fields not set below have a defined value and the copied texts are
        // followed by zeros.
        std::uint8_t record[CPD_HS_RECORD_SIZE] = {};
        record[4] = 1;
        int scheme = crypto.GetHandshakeScheme();
        std::memcpy(record + CPD_HS_RECORD_SCHEME_OFFSET, &scheme, 4);
        record[12] = 1;
        // Longer texts are cut: the name after 127 characters, the password after 255, each
        // leaving room for its zero byte.
        std::snprintf(reinterpret_cast<char*>(record + CPD_HS_RECORD_USER_OFFSET), 128, "%s", owner.User().c_str());
        std::snprintf(reinterpret_cast<char*>(record + CPD_HS_RECORD_PASSWORD_OFFSET), 256, "%s",
                      owner.Password().c_str());
        // The server's first frame is either the opening token of provider 1 or its refusal.
        // Neither means anything to another provider, so that one starts on empty input.
        if (firstStep && crypto.GetProviderId() != Wire::ProviderMrypto32)
            input.clear();
        for (;;)
        {
            std::string token;
            unsigned bits = crypto.handShakeDone(input.data(), static_cast<std::uint32_t>(input.size()), record,
                                                 sizeof record, token, error);
            encrypted = (bits & Mryptovala::HS_DONE) != 0;
            if (bits & Mryptovala::HS_ERROR)
            {
                failed = true;
                return;
            }
            bool send = (bits & Mryptovala::HS_OUTPUT) != 0;
            // When the first step waits for the peer, its token is dropped and a frame with the
            // tag alone goes out, even if the step had no output. The tag is what makes the server
            // choose the provider.
            if (firstStep && (bits & Mryptovala::HS_CONTINUE))
            {
                token.clear();
                send = true;
            }
            if (send)
            {
                // Each token travels behind the tag of its provider; the server removes the same
                // number of bytes before using it.
                const std::uint8_t* tag = Wire::ProviderTag(crypto.GetProviderId());
                out.push_back({0, std::string(reinterpret_cast<const char*>(tag), Wire::szProvNameLen) + token});
            }
            firstStep = false;
            input.clear();
            if (bits & (Mryptovala::HS_DONE | Mryptovala::HS_CONTINUE))
                return;
        }
    }
};

// Carries frames between both sides until neither has any left, beginning with the server, which
// speaks first. A round empties the client's queue and then the server's. The limit of 50 rounds
// ends an exchange that would never settle. True only when both sides hold the handshake for
// completed.
bool Pump(ServerSide& server, ClientSide& client)
{
    std::deque<Frame> toClient, toServer;
    for (Frame& f : server.Accept())
        toClient.push_back(std::move(f));
    for (int round = 0; round < 50 && (!toClient.empty() || !toServer.empty()); ++round)
    {
        while (!toClient.empty())
        {
            Frame f = std::move(toClient.front());
            toClient.pop_front();
            for (Frame& r : client.OnFrame(f))
                toServer.push_back(std::move(r));
        }
        while (!toServer.empty())
        {
            Frame f = std::move(toServer.front());
            toServer.pop_front();
            for (Frame& r : server.OnFrame(f))
                toClient.push_back(std::move(r));
        }
    }
    return server.done && client.established;
}

// A failure comes back as text in place of the cipher, so it shows up in the comparison that
// follows. The result is copied before the dispatcher's memory is given back.
std::string Encrypt(Mryptovala& crypto, const std::string& plain)
{
    Mryptovala::Buffer out;
    std::string error;
    if (!crypto.encrypt(plain.data(), static_cast<std::uint32_t>(plain.size()), out, &error))
        return "encrypt failed: " + error;
    std::string result(static_cast<const char*>(out.data), out.length);
    crypto.free(out);
    return result;
}

// Answers an empty string on failure, with the reason in error when the caller asks for it.
// Payloads have at least 1 byte, so empty is not mistaken for a decrypted one.
std::string Decrypt(Mryptovala& crypto, const std::string& cipher, std::string* error = nullptr)
{
    Mryptovala::Buffer out;
    std::string reason;
    if (!crypto.decrypt(cipher.data(), static_cast<std::uint32_t>(cipher.size()), out, &reason))
    {
        if (error != nullptr)
            *error = reason;
        return std::string();
    }
    std::string result(static_cast<const char*>(out.data), out.length);
    crypto.free(out);
    return result;
}

class MryptovalaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_book = &book;
        // Must be set before the PKI is made, since the server's key file is encrypted with it.
        book.keyPassword = "server-key-pass";
        pki = crypto_test::MakeServerPki(dir, "tls", book.keyPassword);
        key = crypto_test::MakeClientKey(dir, "client", "ed25519", "client-pass-1");
        // The client's key file and the account of alice share one password, so the same client
        // works with either provider. The ids differ on purpose: 42 means the user was found by
        // name and password, 77 that the user was found by key.
        book.users["alice"] = {"client-pass-1", 42};
        book.keys[key.keyIdHex] = {key.publicDer, 77};
    }
    void TearDown() override
    {
        // The retriever is registered for the whole process, so it would otherwise stay in place
        // for the next test.
        mivo::setM32KeyRetriever(nullptr);
        g_book = nullptr;
    }

    std::string Settings(const std::string& provider, int scheme = 0)
    {
        // Provider and scheme are part of the name, so one test can hold several files side by
        // side: "SomethingElse" with scheme 1 gives settings-SomethingElse1.ini.
        std::string name = "settings-" + provider + std::to_string(scheme) + ".ini";
        dir.Write(name, crypto_test::SettingsText(provider, pki, key, scheme));
        return dir.File(name);
    }

    crypto_test::TempDir dir{"mryptovala"};
    ServerBook book;
    crypto_test::ServerPki pki;
    crypto_test::ClientKey key;
};

// Sends one payload in each direction with both contexts. Finding no "request" in the cipher shows
// that the text was changed, and the decryption on the other side shows that it can be recovered.
void ExpectTrafficBothWays(ServerSide& server, ClientSide& client)
{
    std::string request = "request \x01\x02 bytes";
    std::string cipher = Encrypt(client.crypto, request);
    EXPECT_EQ(cipher.find("request"), std::string::npos);
    EXPECT_EQ(Decrypt(server.Crypto(), cipher), request);
    // 70000 bytes are more than a 16-bit length can express (65535), so this checks a large
    // payload in a single call.
    std::string reply(70000, 'r');
    EXPECT_EQ(Decrypt(client.crypto, Encrypt(server.Crypto(), reply)), reply);
}

} // namespace

// The server offers provider 1 although the client is set to provider 14. The client passes over
// the offer and answers with its own tag, and the server changes to a new context, so this covers
// the switch as well as the log-on.
TEST_F(MryptovalaTest, OpenSslProviderBothRolesHandshakeAndTraffic)
{
    std::string settings = Settings(CPD_NAME_OPENSSL);
    ServerSide server(settings, true);
    ClientSide client(settings, "alice", "client-pass-1");
    ASSERT_EQ(client.initError, "");
    EXPECT_EQ(client.crypto.GetProviderId(), Wire::ProviderOpenSsl);

    ASSERT_TRUE(Pump(server, client)) << server.error << " / " << client.error;
    EXPECT_EQ(server.Crypto().GetProviderId(), Wire::ProviderOpenSsl);
    EXPECT_EQ(server.owner.userId, 42);
    EXPECT_EQ(book.validatorCalls, 1);
    EXPECT_EQ(book.logonKind, std::uint32_t(CPD_LOGON_KIND_PASSWORD));
    EXPECT_EQ(book.seenUser, "alice");
    EXPECT_EQ(book.seenPassword, "client-pass-1");
    // The server's key is encrypted: its password came through the owner's
    // callback.
    EXPECT_GE(book.passwordCalls, 1);
    ExpectTrafficBothWays(server, client);
}

// Here the client's first frame meets a server without any context. The refusal names provider 1,
// which is not the client's own, so the handshake goes on.
TEST_F(MryptovalaTest, OpenSslProviderWhenTheServerRefusesProviderOne)
{
    std::string settings = Settings(CPD_NAME_OPENSSL);
    ServerSide server(settings, false);
    ClientSide client(settings, "alice", "client-pass-1");
    ASSERT_TRUE(Pump(server, client)) << server.error << " / " << client.error;
    ExpectTrafficBothWays(server, client);
}

// Validator finds alice but another password and refuses. The server's step then fails before the
// success byte is sent, which is why the client cannot become established.
TEST_F(MryptovalaTest, OpenSslProviderRefusedLogOnFailsTheServerStep)
{
    std::string settings = Settings(CPD_NAME_OPENSSL);
    ServerSide server(settings, true);
    ClientSide client(settings, "alice", "wrong password");
    EXPECT_FALSE(Pump(server, client));
    EXPECT_TRUE(server.failed);
    EXPECT_FALSE(server.done);
    EXPECT_FALSE(client.established);
    EXPECT_NE(server.error.find("User not found"), std::string::npos) << server.error;
    // The password never shows in a reason.
    EXPECT_EQ(server.error.find("wrong password"), std::string::npos);
}

// The client is known by its key here, not by a log-on: Retriever finds the key id in the book and
// reports user 77.
TEST_F(MryptovalaTest, Mrypto32ProviderBothRolesHandshakeAndTraffic)
{
    std::string settings = Settings(CPD_NAME_MRYPTO32);
    ServerSide server(settings, true);
    ClientSide client(settings, "alice", "client-pass-1");
    ASSERT_EQ(client.initError, "");
    ASSERT_TRUE(Pump(server, client)) << server.error << " / " << client.error;
    EXPECT_EQ(server.Crypto().GetProviderId(), Wire::ProviderMrypto32);
    EXPECT_EQ(g_retrievedUser, 77);
    // The key check told the owner the strength of the proven key.
    EXPECT_GT(server.owner.keyBits, 0);
    ExpectTrafficBothWays(server, client);
}

TEST_F(MryptovalaTest, Mrypto32ProviderUnknownKeyFailsTheServerStep)
{
    // The account of alice stays in the book, so only the missing key can make the server refuse.
    book.keys.clear();
    std::string settings = Settings(CPD_NAME_MRYPTO32);
    ServerSide server(settings, true);
    ClientSide client(settings, "alice", "client-pass-1");
    EXPECT_FALSE(Pump(server, client));
    EXPECT_TRUE(server.failed);
    EXPECT_FALSE(server.error.empty());
}

// The key file is opened while the context is made, so a wrong password shows up in mrypto_init
// and no server is needed. A failed init leaves no context, hence the provider number -1.
TEST_F(MryptovalaTest, Mrypto32KeyPasswordIsTheUsersPassword)
{
    std::string settings = Settings(CPD_NAME_MRYPTO32);
    ClientSide client(settings, "alice", "not the key password");
    EXPECT_NE(client.initError, "");
    EXPECT_EQ(client.crypto.GetProviderId(), -1);
}

// Each case gets a wrapper of its own, so no context of an earlier one can hide a failure. The
// case -5 shows that not every negative number selects the default provider; -1 does.
TEST_F(MryptovalaTest, InitFailuresAnswerTheirTexts)
{
    std::string settings = Settings(CPD_NAME_OPENSSL);
    ClientOwner owner("alice", "client-pass-1");
    struct Case
    {
        int provider;
        Mryptovala::Side side;
    } cases[] = {
        {99, Mryptovala::Client},                 // no such provider
        {-5, Mryptovala::Server},                 // no such provider
        {Wire::ProviderSspi, Mryptovala::Client}, // not supported on this platform
        {Wire::ProviderSspi, Mryptovala::Server},
    };
    for (const Case& c : cases)
    {
        Mryptovala crypto(settings, 9);
        EXPECT_EQ(crypto.mrypto_init(c.provider, c.side, &owner), "Unable to init cryptoprovider") << c.provider;
        EXPECT_EQ(crypto.GetProviderId(), -1);
    }
    // A provider that failed is tried again, and a good one still works.
    Mryptovala crypto(settings, 9);
    EXPECT_EQ(crypto.mrypto_init(Wire::ProviderOpenSsl, Mryptovala::Client, &owner), "");
    EXPECT_EQ(crypto.GetProviderId(), Wire::ProviderOpenSsl);
}

TEST_F(MryptovalaTest, NoContextMeansNoHandshakeAndNoTraffic)
{
    Mryptovala crypto(Settings(CPD_NAME_OPENSSL), 9);
    EXPECT_EQ(crypto.GetProviderId(), -1);
    // The old text shows that a step empties output even when it fails at once.
    std::string output = "stale", error;
    unsigned bits = crypto.handShakeDone(nullptr, 0, nullptr, 0, output, error);
    EXPECT_TRUE(bits & Mryptovala::HS_ERROR);
    EXPECT_EQ(output, "");
    EXPECT_NE(error, "");
    Mryptovala::Buffer buffer;
    std::string reason;
    EXPECT_FALSE(crypto.encrypt("abc", 3, buffer, &reason));
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_NE(reason, "");
    // The same failure without a place for the reason: the error pointer may be null. The buffer
    // can be used again because the failed encrypt left it empty.
    EXPECT_FALSE(crypto.decrypt("abc", 3, buffer, nullptr));
    EXPECT_FALSE(crypto.SetValidator(&Validator));
}

// The context exists but has made no step, so it is the unfinished handshake that makes encrypt
// fail and not a missing context.
TEST_F(MryptovalaTest, NothingIsEncryptedBeforeTheHandshakeCompletes)
{
    std::string settings = Settings(CPD_NAME_OPENSSL);
    ClientSide client(settings, "alice", "client-pass-1");
    ASSERT_EQ(client.initError, "");
    Mryptovala::Buffer buffer;
    std::string reason;
    EXPECT_FALSE(client.crypto.encrypt("request", 7, buffer, &reason));
    EXPECT_NE(reason, "");
}

TEST_F(MryptovalaTest, DefaultProviderAndSchemeComeFromTheSettingsFile)
{
    ClientOwner owner("alice", "client-pass-1");
    struct Case
    {
        std::string name;
        int scheme;
        int provider;
    } cases[] = {
        {CPD_NAME_OPENSSL, 2, Wire::ProviderOpenSsl},
        {CPD_NAME_MRYPTO32, 0, Wire::ProviderMrypto32},
        {"SomethingElse", 1, Wire::ProviderMrypto32}, // unknown names mean provider 1
    };
    for (const Case& c : cases)
    {
        Mryptovala crypto(Settings(c.name, c.scheme), 1033);
        EXPECT_EQ(crypto.GetHandshakeScheme(), c.scheme) << c.name;
        EXPECT_EQ(crypto.mrypto_init(-1, Mryptovala::Client, &owner), "") << c.name;
        EXPECT_EQ(crypto.GetProviderId(), c.provider) << c.name;
        std::string name, info;
        crypto.getProvInfo(name, info);
        // The name is reported as the file has it, even where it selects nothing: "SomethingElse"
        // comes back unchanged although the context belongs to provider 1.
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(crypto.select(nullptr), c.name);
    }
    dir.Write("empty.ini", "");
    // No context is made from here on: the scheme, the provider query and configure have to answer
    // without one.
    Mryptovala empty(dir.File("empty.ini"), 9);
    EXPECT_EQ(empty.GetHandshakeScheme(), 0);
    int id = 0;
    EXPECT_TRUE(empty.IsCryptoProviderSupported(CPD_NAME_OPENSSL, id));
    EXPECT_EQ(id, Wire::ProviderOpenSsl);
    EXPECT_FALSE(empty.IsCryptoProviderSupported(CPD_NAME_SSPI, id));
    EXPECT_NE(empty.configure(nullptr, CPD_NAME_OPENSSL, dir.File("empty.ini")), "");
}

TEST_F(MryptovalaTest, EachWrapperUsesItsOwnSettingsFile)
{
    // A first wrapper initialises provider 1 with one settings file; a later
    // one made with another file proves the key named there.
    ClientOwner owner("alice", "client-pass-1");
    // Stays alive until the end of the test, so provider 1 is still in use with the first file
    // when the second one comes into play.
    Mryptovala first(Settings(CPD_NAME_MRYPTO32), 1049);
    ASSERT_EQ(first.mrypto_init(-1, Mryptovala::Client, &owner), "");

    crypto_test::ClientKey other = crypto_test::MakeClientKey(dir, "other", "ec", "client-pass-1");
    dir.Write("other.ini", crypto_test::SettingsText(CPD_NAME_MRYPTO32, pki, other));
    // Only the new key remains, under id 91. A client that still proved the key of the first file
    // would find no entry, and the handshake would fail.
    book.keys.clear();
    book.keys[other.keyIdHex] = {other.publicDer, 91};
    ServerSide server(dir.File("other.ini"), true);
    ClientSide client(dir.File("other.ini"), "alice", "client-pass-1");
    ASSERT_TRUE(Pump(server, client)) << server.error << " / " << client.error;
    EXPECT_EQ(g_retrievedUser, 91);
}

// Calls the wrapper's callback directly, as the dispatcher would: without a registered retriever,
// without an id text, with an unknown id and with a known one. The three misses must leave out
// null.
TEST_F(MryptovalaTest, KeyRetrieverCallbackCases)
{
    std::string settings = Settings(CPD_NAME_MRYPTO32);
    ServerSide server(settings, true);
    server.Accept(); // provider 1 initialised on the server side
    unsigned char keyId[8] = {};
    const char* texts[] = {key.keyIdHex.c_str()};
    int userId = -1, reserved = 0, secret = 0, bits = 0;
    void* out = nullptr;
    std::uint32_t length = 0;

    // Without a process-wide retriever the callback would turn to the owner whose step runs on
    // this thread; no step is running, so nobody can answer.
    mivo::setM32KeyRetriever(nullptr);
    EXPECT_EQ(mivo::m32KeyRetriever("Mrypto32", texts, 1, keyId, &userId, &reserved, &secret, &bits, &out, &length),
              CPD_KEY_NOT_FOUND);
    mivo::setM32KeyRetriever(&Retriever);
    EXPECT_EQ(mivo::m32KeyRetriever("Mrypto32", nullptr, 0, nullptr, &userId, &reserved, &secret, &bits, &out, &length),
              CPD_KEY_NOT_FOUND);
    const char* unknown[] = {"0000000000000000"};
    EXPECT_EQ(mivo::m32KeyRetriever("Mrypto32", unknown, 1, keyId, &userId, &reserved, &secret, &bits, &out, &length),
              CPD_KEY_NOT_FOUND);
    EXPECT_EQ(out, nullptr);

    ASSERT_EQ(mivo::m32KeyRetriever("Mrypto32", texts, 1, keyId, &userId, &reserved, &secret, &bits, &out, &length), 0);
    EXPECT_EQ(userId, 77);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Bytes(static_cast<std::uint8_t*>(out), static_cast<std::uint8_t*>(out) + length), key.publicDer);
    // A key that was found is handed over in dispatcher memory, which the caller has to give back.
    mivo::mpFree(nullptr, out);
}

TEST(MryptovalaCallbacks, KeyValidatorWithoutOwnerRefuses)
{
    // With an owner the key check reaches M32KeyValidate (see the provider 1
    // handshake above); without one the key is refused.
    std::uint8_t record[CPD_KEYCHECK_RECORD_SIZE] = {16};
    // The null user pointer leads to no owner, and 0 means refusal. No error text is wanted
    // either: its buffer is null with size 0.
    EXPECT_EQ(mivo::m32KeyValidator(nullptr, nullptr, record, sizeof record, nullptr, 0), 0);
}

// The owner defines only password(), so the calls below reach the base class: an owner that does
// not override them gives no password callback and finds no key.
TEST(MryptovalaHandShakeBase, BaseOperationsDoNothing)
{
    struct Owner : mivo::HandShake
    {
        mivo::PasswordRecord password() override { return {}; }
    } owner;
    owner.M32KeyValidate(5);
    EXPECT_EQ(owner.GetPasswordCallback(), nullptr);
    int a = 1, b = 2, c = 3, d = 4;
    std::string key = "x";
    EXPECT_FALSE(owner.M32KeyRetriever("Mrypto32", "00", nullptr, a, b, c, d, key, 7001));
}
