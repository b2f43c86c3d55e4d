// The certificate enumeration against the real server, whose main module
// reads the file with its own libopenssl_pr.so: run by a script that starts
// hestor with the OpenSSL provider configured and passes its facts in the
// environment, VELCORE_SERVER_CERTIFICATES naming a PEM file of two
// certificates; elsewhere skipped.
#include "velcore/Crypto.h"
#include "velcore/Helpers.h"

#include "parlink/parlink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

class CryptoServer : public testing::Test
{
protected:
    void SetUp() override
    {
        if (Env("VELCORE_SERVER_PORT").empty() || Env("VELCORE_SERVER_CERTIFICATES").empty())
            GTEST_SKIP() << "runs under the server script";
        std::ifstream file(Env("VELCORE_SERVER_PASSWORD_FILE"));
        std::string password;
        std::getline(file, password);
        MA_InitStructure2 init;
        std::snprintf(init.szIniPath, sizeof init.szIniPath, "%s", Env("VELCORE_SERVER_SETTINGS").c_str());
        init.nLanguage = 1033;
        std::snprintf(init.szServerAddress, sizeof init.szServerAddress, "%s", "127.0.0.1");
        init.nServerPort = static_cast<std::uint16_t>(std::atoi(Env("VELCORE_SERVER_PORT").c_str()));
        std::snprintf(init.szAuthName, sizeof init.szAuthName, "%s", "GVUV_JYUHIO");
        ASSERT_EQ(MA_Init2(&init), 1);
        ASSERT_EQ(MA_Connect(Env("VELCORE_SERVER_LOGIN").c_str(), password.c_str()), 1) << MA_GetError();
    }
    void TearDown() override { MA_Destroy(); }
};

TEST_F(CryptoServer, ThePemFileGivesBothCertificatesWithTheirHashSums)
{
    std::string error;
    std::vector<CInfoCryptoKey> keys =
        CCrypto::EnumCertInFileByServer(Env("VELCORE_SERVER_CERTIFICATES"), CRYPTO_TYPE_OPENSSL, error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(keys.size(), 2u);
    for (CInfoCryptoKey& key : keys)
    {
        EXPECT_FALSE(key.m_number.empty());
        EXPECT_FALSE(key.m_subject.empty());
        EXPECT_FALSE(key.m_issuer.empty());
        EXPECT_NE(FileTimeTicks(key.m_beginDate), 0u);
        const std::string hash = key.m_hashSum;
        EXPECT_EQ(hash, MakeHashSumm(&key, nullptr));
        EXPECT_FALSE(hash.empty());
    }
    EXPECT_NE(keys[0].m_number, keys[1].m_number);
}

} // namespace
