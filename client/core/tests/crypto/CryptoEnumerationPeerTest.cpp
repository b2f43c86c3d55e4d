// The certificate enumeration against the connection library's test peer,
// which answers "CommandOnTable" as a test scripts it. Built when the test
// program links the peer (parlink_test_server_lib) and the connection
// library.
#if __has_include("TestServer.h") && __has_include("CryptoTestSupport.h") && __has_include("parlink/parlink.h")

#include "velcore/crypto/Crypto.h"
#include "velcore/helpers/Helpers.h"

#include "Alert.h"
#include "SuitePeerSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{

// One certificate as the peer will send it. The two dates are split into 32-bit halves, low half
// first, to match the low and high members of the key's dates.
struct Certificate
{
    std::string number, issuer, subject, signature, cipher;
    unsigned startLow, startHigh, endLow, endHigh;
};

// Shared by the tests and the peer's handler, so every access holds the mutex. A non-empty
// errorText turns the answer into a refusal, and the certificates are then ignored.
struct Script
{
    std::mutex mutex;
    std::vector<Certificate> certificates;
    std::string errorText;
    std::string asked; // the request's data as the peer read it
};

std::string Answer(Script& script, const std::string& target, std::int32_t number, CAlert& data)
{
    std::lock_guard<std::mutex> lock(script.mutex);
    CAlert dataField;
    CAlert commandField;
    // Each read takes the next field, so the order here is the order of the request: two nested
    // packets, each a key followed by its content.
    data >> dataField >> commandField;
    std::string dataKey;
    CAlert content;
    dataField >> dataKey >> content;
    int type = 0;
    std::string base64;
    int length = 0;
    content >> type >> base64 >> length;
    std::string commandKey;
    std::string command;
    commandField >> commandKey >> command;
    // The last number counts the fields still unread in the request. A 0 there proves that the
    // client sent the two packets and nothing more.
    script.asked = dataKey + "|" + std::to_string(type) + "|" + base64 + "|" + std::to_string(length) + "|" +
                   commandKey + "|" + command + "|" + std::to_string(data.get_fields_count());

    CAlert list;
    CAlert reply;
    reply << target << "CommandOnTable" << number;
    // The status goes into the reply before the body: 1 with the error text as the list's one
    // field, or 0 with ten fields for each certificate, laid end to end without a count.
    if (!script.errorText.empty())
    {
        list << script.errorText;
        reply << 1;
    }
    else
    {
        for (const Certificate& c : script.certificates)
            list << 0x160769 << c.number << c.issuer << c.subject << c.signature << c.cipher
                 << static_cast<int>(c.startLow) << static_cast<int>(c.startHigh) << static_cast<int>(c.endLow)
                 << static_cast<int>(c.endHigh);
        reply << 0;
    }
    CAlert body;
    body << list;
    reply << body;
    // The size is passed along because the packed data may contain zero bytes, at which a plain C
    // string would end.
    return std::string(reply.get_data(), reply.get_size());
}

class CertificatesPeer : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // One peer serves the whole suite. The lambda needs no capture because s_script is static,
        // and abc.cer is written with the three bytes "abc" that the tests send.
        s_peer.Start("velcore-certs",
                     {{"CommandOnTable", [](const std::string& target, std::int32_t number, CAlert& data)
                       { return Answer(s_script, target, number, data); }}},
                     [](crypto_test::TempDir& dir) { dir.Write("abc.cer", "abc"); });
    }
    static void TearDownTestSuite() { s_peer.Stop(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_peer.connected) << MA_GetError();
        std::lock_guard<std::mutex> lock(s_script.mutex);
        // The script is static and outlives each test, so leftovers from the one before are
        // cleared here.
        s_script.certificates.clear();
        s_script.errorText.clear();
        s_script.asked.clear();
    }

    // Declared before s_peer and so destroyed after it, which keeps the script alive as long as
    // the peer whose handler uses it.
    static inline Script s_script;
    static inline peer_test::SuitePeer s_peer;
};

TEST_F(CertificatesPeer, TheServerReadsTheFileAndEachKeyGetsItsHashSum)
{
    {
        // The inner block releases the mutex before the request is made. The handler takes the
        // same mutex, so holding it across the call would leave the client waiting for an answer
        // that cannot come.
        std::lock_guard<std::mutex> lock(s_script.mutex);
        s_script.certificates = {
            {"0A", "C=RU/Email=a@b.c/CN=x", "CN=Holder", "sha256WithRSAEncryption", "rsaEncryption", 1, 2, 3, 4},
            {"1B2C", "CN=Issuer,O=Firm", "CN=Other", "sig", "key", 0, 0, 0xFFFFFFFFu, 0x7FFFFFFFu},
        };
    }
    std::string error;
    std::vector<CInfoCryptoKey> keys =
        CCrypto::EnumCertInFileByServer(s_peer.dir->File("abc.cer"), CRYPTO_TYPE_OPENSSL, error);
    EXPECT_EQ(error, "");
    {
        std::lock_guard<std::mutex> lock(s_script.mutex);
        // YWJj is "abc" in base64, and 3 is the length of the file itself, not of the four encoded
        // characters.
        EXPECT_EQ(s_script.asked, "DATA|9|YWJj|3|COMMAND|ENUMERATE|0");
    }
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].m_number, "0A");
    EXPECT_EQ(keys[0].m_issuer, "C=RU/Email=a@b.c/CN=x");
    EXPECT_EQ(keys[0].m_subject, "CN=Holder");
    EXPECT_EQ(keys[0].m_certText1, "sha256WithRSAEncryption");
    EXPECT_EQ(keys[0].m_certText2, "rsaEncryption");
    // The address is cut out of the issuer between "Email=" and the next slash. The second
    // certificate has no such part and gets an empty address.
    EXPECT_EQ(keys[0].m_email, "a@b.c");
    EXPECT_EQ(keys[0].m_beginDate.dwLowDateTime, 1u);
    EXPECT_EQ(keys[0].m_beginDate.dwHighDateTime, 2u);
    EXPECT_EQ(keys[0].m_endDate.dwLowDateTime, 3u);
    EXPECT_EQ(keys[0].m_endDate.dwHighDateTime, 4u);
    EXPECT_EQ(keys[1].m_email, "");
    // The peer sends this half as a signed int, so 0xFFFFFFFF travels as -1 and has to come back
    // with the same bits.
    EXPECT_EQ(keys[1].m_endDate.dwLowDateTime, 0xFFFFFFFFu);
    for (CInfoCryptoKey& key : keys)
    {
        // The sum is copied first, because MakeHashSumm receives a pointer to the very key that
        // holds it.
        const std::string hash = key.m_hashSum;
        EXPECT_FALSE(hash.empty());
        EXPECT_EQ(hash, MakeHashSumm(&key, nullptr));
    }
    EXPECT_NE(keys[0].m_hashSum, keys[1].m_hashSum);
}

TEST_F(CertificatesPeer, AnEmailRunsToTheEndOfTheIssuer)
{
    {
        std::lock_guard<std::mutex> lock(s_script.mutex);
        // No slash follows the address here, so the end of the string has to end it.
        s_script.certificates = {{"01", "CN=x/Email=last@b.c", "s", "a", "b", 0, 0, 0, 0}};
    }
    std::string error;
    const auto keys = CCrypto::EnumCertInFileByServer(s_peer.dir->File("abc.cer"), CRYPTO_TYPE_OPENSSL, error);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].m_email, "last@b.c");
}

TEST_F(CertificatesPeer, TheServersRefusalIsTheError)
{
    {
        std::lock_guard<std::mutex> lock(s_script.mutex);
        s_script.errorText = "Unknown provider type 9";
    }
    std::string error;
    // A refusal gives an empty list, and the peer's text arrives in error word for word.
    EXPECT_TRUE(CCrypto::EnumCertInFileByServer(s_peer.dir->File("abc.cer"), CRYPTO_TYPE_OPENSSL, error).empty());
    EXPECT_EQ(error, "Unknown provider type 9");
}

} // namespace

#endif
