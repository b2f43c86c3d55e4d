// The client core's reload of every catalog on the test peer: the
// certificate-key windows read again with their own provider's filter.
#include "tests/KeyCatalogsTestSupport.h"

#include "keys/CatalogCryptoKeys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Opens a CryptoPro and a KA key catalog, has the plug-in reload its catalogs and checks that each
// provider's filter comes back in exactly one CRYPTO_KEY read. The reads of the first load are
// thrown away before the reload, so only the new ones are counted.
class KeyCatalogsReload : public keycats_test::KeyCatsPeer
{
};

std::string FilterOf(const char* word)
{
    return std::string("{FILTER:\"USERNTYPE\"},{FILTERPARAMS:{{CRYPTO_TYPE:\"") + word + "\"}}}";
}
} // namespace

TEST_F(KeyCatalogsReload, EachKeyWindowIsReadAgainWithItsProvidersFilter)
{
    for (int type : {2, 5})
    {
        CCatalogCryptoKeys* made = korrin::keycats::NewCryptoKeysCatalog(m_info, type, true);
        ASSERT_NE(made, nullptr) << type;
        m_catalogs.Adopt(*m_plugin, made);
        Exchange(1);
    }
    // Drops the first load's reads, which carry the same filters and would otherwise be counted as
    // the reload's.
    TakeAsked();

    m_plugin->ReorderSelectedCatalogData(false);
    // Every catalog of the plug-in reads again; the two key windows' reads
    // are among them.
    std::vector<std::string> asked;
    int keyReads = 0;
    // The reads may arrive spread over time, so this polls up to 2000 times with 10 ms pauses,
    // about 20 seconds, and stops once two key reads are in.
    for (int i = 0; i < 2000 && keyReads < 2; ++i)
    {
        for (std::string& one : TakeAsked())
        {
            keyReads += one.find("{TABLENAME:\"CRYPTO_KEY\"}") != std::string::npos ? 1 : 0;
            asked.push_back(std::move(one));
        }
        if (keyReads < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Exchange(asked.size());
    std::vector<std::string> keyFilters;
    for (const std::string& one : asked)
        if (one.find("{TABLENAME:\"CRYPTO_KEY\"}") != std::string::npos)
            keyFilters.push_back(one);
    // This must stop the test on failure, because the messages below index both entries.
    ASSERT_EQ(keyFilters.size(), 2u) << "the key windows were not read again";
    int cryptoPro = 0;
    int ka = 0;
    for (const std::string& one : keyFilters)
    {
        cryptoPro += one.find(FilterOf("cryptopro")) != std::string::npos ? 1 : 0;
        ka += one.find(FilterOf("KA")) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(cryptoPro, 1) << keyFilters[0] << "\n" << keyFilters[1];
    EXPECT_EQ(ka, 1) << keyFilters[0] << "\n" << keyFilters[1];
}
