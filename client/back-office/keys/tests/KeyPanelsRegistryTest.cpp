// The key catalogs open the real key panels once the plug-in registered
// them; without a registration a catalog keeps the panel that edits nothing.
#include "tests/KorrinTestSupport.h"

#include "keys/CatalogCryptoKeys.h"
#include "keys/CatalogRsaKey.h"
#include "common/keys/DlgCryptoKey.h"
#include "keys/DlgRsaKey.h"
#include "keys/DlgVerbaKey.h"
#include "keys/KeyPanels.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Checks which panel class MakePanel creates for each of four dialog ids, before and after
// RegisterKeyPanels. The order matters: the unregistered case has to run first, and TearDown
// removes the makers again because they outlive the fixture. The plug-in is started offline, and
// the catalogs are built on its global info.
class KeyPanelsRegistry : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        plugin.StartOffline();
    }
    void TearDown() override
    {
        for (int dialog : {korrin::keycats::DIALOG_COMMON_CRYPTO_KEY, korrin::keycats::DIALOG_KA_KEY,
                           korrin::keycats::DIALOG_RSA_KEY, korrin::keycats::DIALOG_VERBA_KEY})
            korrin::keycats::SetPanelMaker(dialog, nullptr);
        KorrinModelTest::TearDown();
    }
    korrin_test::TestMivo plugin;
};
} // namespace

TEST_F(KeyPanelsRegistry, EachDialogMakesItsOwnPanel)
{
    CCatalogCryptoKeys keys(plugin.GetPluginGlobalInfo(), 1, false);
    // The caller owns the panel that MakePanel returns, hence the unique_ptr.
    const std::unique_ptr<CDlgCatalog> plain(korrin::keycats::MakePanel(
        korrin::keycats::DIALOG_COMMON_CRYPTO_KEY, keys, nullptr, plugin.GetPluginGlobalInfo()));
    EXPECT_EQ(dynamic_cast<CDlgCryptoKey*>(plain.get()), nullptr) << "nothing registered yet";

    korrin::keys::RegisterKeyPanels();
    const struct
    {
        int dialog;
        // The lambdas capture nothing, so they convert to plain function pointers. A dynamic_cast
        // of null gives null, so a dialog that makes no panel fails its row instead of crashing.
        bool (*is)(CDlgCatalog*);
    } cases[] = {
        {korrin::keycats::DIALOG_COMMON_CRYPTO_KEY,
         [](CDlgCatalog* panel) { return dynamic_cast<CDlgCryptoKeyCommonCrypto*>(panel) != nullptr; }},
        {korrin::keycats::DIALOG_KA_KEY,
         [](CDlgCatalog* panel) { return dynamic_cast<CDlgCryptoKeyKA*>(panel) != nullptr; }},
        {korrin::keycats::DIALOG_RSA_KEY,
         [](CDlgCatalog* panel) { return dynamic_cast<CDlgRsaKey*>(panel) != nullptr; }},
        {korrin::keycats::DIALOG_VERBA_KEY,
         [](CDlgCatalog* panel) { return dynamic_cast<CDlgVerbaKey*>(panel) != nullptr; }},
    };
    for (const auto& c : cases)
    {
        const std::unique_ptr<CDlgCatalog> panel(
            korrin::keycats::MakePanel(c.dialog, keys, nullptr, plugin.GetPluginGlobalInfo()));
        EXPECT_TRUE(c.is(panel.get())) << c.dialog;
    }
    // The catalogs answer the panels' duplicate tests; an empty one holds
    // nothing.
    EXPECT_FALSE(static_cast<const korrin::keys::IKeyCatalog&>(keys).FindKey(7, "ab"));
    CCatalogRsaKey products(plugin.GetPluginGlobalInfo(), false);
    EXPECT_FALSE(static_cast<const korrin::keys::IRsaKeyCatalog&>(products).HasRsaKeyId("K1"));
}
