// The certificate enumeration against the real server, whose main module
// reads the file with its own libopenssl_pr.so: run by a script that starts
// hestor with the OpenSSL provider configured and passes its facts in the
// environment, VELCORE_SERVER_CERTIFICATES naming a PEM file of two
// certificates; elsewhere skipped.
#include "velcore/crypto/Crypto.h"
#include "velcore/helpers/Helpers.h"

#include "ServerTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using server_test::Env;

class CryptoServer : public server_test::ConnectedTest
{
protected:
    CryptoServer() : ConnectedTest("VELCORE_SERVER_CERTIFICATES") {}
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
