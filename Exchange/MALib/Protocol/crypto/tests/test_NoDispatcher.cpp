// A program with no security-provider dispatcher beside it: every context
// fails with the dispatcher's text and nothing else is attempted.
#include "Mryptovala.h"

#include <gtest/gtest.h>

namespace
{
// Supplies fixed credentials to the handshake; no check below depends on their values.
struct Owner : mivo::HandShake
{
    mivo::PasswordRecord password() override { return {"alice", "secret", "", "GVUV_JYUHIO"}; }
};
} // namespace

TEST(MryptovalaNoDispatcher, EveryCallFailsWithTheDispatcherText)
{
    // Declared before crypto, so it is destroyed after the object that was handed its address.
    Owner owner;
    mivo::Mryptovala crypto("", 9);
    EXPECT_EQ(crypto.mrypto_init(-1, mivo::Mryptovala::Client, &owner),
              "Error: cant load security providers dispatcher.");
    // The same object is initialised again in the other role: the first failure must not change
    // what the second call reports.
    EXPECT_EQ(crypto.mrypto_init(1, mivo::Mryptovala::Server, &owner),
              "Error: cant load security providers dispatcher.");
    EXPECT_EQ(crypto.GetProviderId(), -1);
    int id = 0;
    EXPECT_FALSE(crypto.IsCryptoProviderSupported("OpenSSL_Provider", id));
    std::string output, error;
    // HS_ERROR is tested as a bit, so other bits in the result do not matter; the text must arrive
    // in error even after both failed initialisations.
    EXPECT_TRUE(crypto.handShakeDone(nullptr, 0, nullptr, 0, output, error) & mivo::Mryptovala::HS_ERROR);
    EXPECT_EQ(error, "Error: cant load security providers dispatcher.");
    mivo::Mryptovala::Buffer buffer;
    EXPECT_FALSE(crypto.encrypt("abc", 3, buffer, nullptr));
    EXPECT_EQ(crypto.select(nullptr), "");
}
