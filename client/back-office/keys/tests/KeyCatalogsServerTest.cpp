// The key and login catalogs against the real server: keycats_server_test.sh
// starts hestor on a database of the throwaway cluster with keys and logins
// of its own, runs these one phase at a time (KEYCATS_SERVER_PHASE) and
// checks PostgreSQL between the phases. Elsewhere they are skipped.
#include "tests/KorrinTestSupport.h"

#include "keys/CatalogCryptoKeys.h"
#include "keys/CatalogRsaKey.h"
#include "keys/CatalogRsaSecurNameMivoModuleKind.h"
#include "keys/CatalogVerbaKey.h"
#include "keys/tests/SigningKeys.h"
#include "plugin/PluginMivo.h"

#include "velcore/plugin/PluginDescriptors.h"

#include "ServerTestSupport.h"

#include "tests/CatalogServerSupport.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/ModuleCatalogsTestSupport.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using korrin_test::PushedAlerts;
using server_test::Env;
using win32ui::testing::ExpectMessageBox;

namespace
{
class KeyCatsServer : public korrin_test::CatalogServerTest
{
protected:
    KeyCatsServer() : CatalogServerTest("KEYCATS_SERVER_PHASE", "keycats_server_test.sh") {}

    // Hands the pushed replies to the plug-in, as the program does, until
    // one of that function came; answers the functions handed on.
    std::vector<std::string> DeliverUntil(const std::string& function)
    {
        return PushedAlerts::DeliverTo(m_plugin, function);
    }
    static bool Has(const std::vector<std::string>& functions, const std::string& function)
    {
        return PushedAlerts::Has(functions, function);
    }
};

CInfoCryptoKey Key(int user, int type, const std::string& subject, const std::string& hash)
{
    return keycats_test::SigningKey({"Test CA", "2026-01-01T00:00:00", "2028-06-30T00:00:00"}, user, type, subject,
                                    hash);
}

std::vector<std::string> Column(CCatalog& catalog, int column)
{
    std::vector<std::string> cells;
    for (const void* row : modcat_test::ListedRecords<void>(catalog))
        cells.push_back(modcat_test::Cell(catalog, row, column));
    return cells;
}
} // namespace

// The seeded keys: the CryptoPro catalog lists only CryptoPro keys, the KA
// catalog its serial number decoded, both with the server's assign date.
TEST_F(KeyCatsServer, EachProvidersCatalogListsItsOwnKeys)
{
    if (!Phase("list"))
        GTEST_SKIP();
    auto& cryptoPro = Loaded<CCatalogCryptoKeysCryptoPro>();
    EXPECT_EQ(Column(cryptoPro, 4), (std::vector<std::string>{"N-seed1"}));
    EXPECT_NE(Column(cryptoPro, 11)[0], "") << "the assign date";
    auto& ka = Loaded<CCatalogCryptoKeysKA>();
    EXPECT_EQ(Column(ka, 3), (std::vector<std::string>{"AB"}));
}

// A CryptoPro key saved with the certificate rule on: the key lands, and
// only after the server took it the owner's end date moves two years from
// the key's expiry.
TEST_F(KeyCatsServer, ASavedCryptoProKeyMovesItsOwnersEndDate)
{
    if (!Phase("cryptopro-insert"))
        GTEST_SKIP();
    auto& catalog = Loaded<CCatalogCryptoKeysCryptoPro>();
    CInfoCryptoKey key = Key(5002, CRYPTO_TYPE_CRYPTOPRO, "CN=Anna", "anna1");
    catalog.DlgOnSave(&key, true);
    EXPECT_TRUE(Has(DeliverUntil("InsertIntoTable"), "InsertIntoTable"));
    const CInfoCryptoKey* stored = catalog.FindByHashSum(5002, "anna1");
    ASSERT_NE(stored, nullptr);
    char assign[32] = {};
    EXPECT_GT(catalog.GetCellData(stored, 11, assign, sizeof assign), 0) << "the server's assign time";
    // The updater reads the user, then sends the moved date.
    EXPECT_TRUE(Has(DeliverUntil("GetTable"), "GetTable"));
    EXPECT_TRUE(Has(DeliverUntil("UpdateTable"), "UpdateTable"));
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << win32ui::MessageBoxLog().front().text;
}

// A KA key never moves a power of attorney; a key the server refuses (a
// second key of the same user and hash sum) moves nothing either.
TEST_F(KeyCatsServer, AKaKeyAndARefusedKeyMoveNothing)
{
    if (!Phase("ka-and-refused"))
        GTEST_SKIP();
    auto& ka = Loaded<CCatalogCryptoKeysKA>();
    CInfoCryptoKey serial = Key(5003, CRYPTO_TYPE_KA, "CD", "ka2");
    ka.DlgOnSave(&serial, true);
    EXPECT_TRUE(Has(DeliverUntil("InsertIntoTable"), "InsertIntoTable"));
    EXPECT_NE(ka.FindByHashSum(5003, "ka2"), nullptr);

    auto& cryptoPro = Loaded<CCatalogCryptoKeysCryptoPro>();
    CInfoCryptoKey again = Key(5001, CRYPTO_TYPE_CRYPTOPRO, "CN=Ivan", "seed1");
    ExpectMessageBox(IDOK);
    cryptoPro.DlgOnSave(&again, true);
    DeliverUntil("InsertIntoTable");
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u) << "the refusal is shown";
    // Nothing follows: no updater asked for the user.
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}

TEST_F(KeyCatsServer, DeletingTheSeededCryptoProKey)
{
    if (!Phase("cryptopro-delete"))
        GTEST_SKIP();
    auto& catalog = Loaded<CCatalogCryptoKeysCryptoPro>();
    const CInfoCryptoKey* seeded = catalog.FindByHashSum(5001, "seed1");
    ASSERT_NE(seeded, nullptr);
    catalog.GetTable()->SetSelectedObject(seeded, 1);
    ExpectMessageBox(IDYES, "Attention!", "Do You really want remove key of user \"Petrov Ivan Ilyich\"?");
    catalog.OnRowDelete();
    EXPECT_TRUE(Has(DeliverUntil("DeleteFromTable"), "DeleteFromTable"));
    EXPECT_EQ(catalog.FindByHashSum(5001, "seed1"), nullptr);
}

// A product key: inserted, its row number kept, then deleted by it.
TEST_F(KeyCatsServer, AProductKeyIsDeletedByTheServersRowNumber)
{
    if (!Phase("product-key"))
        GTEST_SKIP();
    auto& catalog = Loaded<CCatalogRsaKey>();
    CInfoRsaKey key(korrin::EMPTY_ROW_ID);
    key.m_personId = 8104;
    key.m_userId = 5004;
    key.m_rsaKeyId = "PK-1";
    key.m_rsaKey = "CONTENT";
    key.m_keyBits = 2048;
    key.m_keySecret = "?";
    key.m_keyTime = korrin::keycats::TimeOfText("2026-02-03T04:05:06");
    catalog.DlgOnSave(&key, true);
    EXPECT_TRUE(Has(DeliverUntil("InsertIntoTable"), "InsertIntoTable"));
    const CInfoRsaKey* stored = catalog.FindByKeyId("PK-1");
    ASSERT_NE(stored, nullptr);
    EXPECT_GT(stored->m_keyId, 0);
    EXPECT_NE(stored->m_keyId, korrin::EMPTY_ROW_ID);
    // The product-key rule is on: the updater reads the user, then moves
    // the end date.
    EXPECT_TRUE(Has(DeliverUntil("GetTable"), "GetTable"));
    EXPECT_TRUE(Has(DeliverUntil("UpdateTable"), "UpdateTable"));
}

TEST_F(KeyCatsServer, TheProductKeyIsDeleted)
{
    if (!Phase("product-key-delete"))
        GTEST_SKIP();
    auto& catalog = Loaded<CCatalogRsaKey>();
    const CInfoRsaKey* stored = catalog.FindByKeyId("PK-1");
    ASSERT_NE(stored, nullptr);
    catalog.GetTable()->SetSelectedObject(stored, 1);
    ExpectMessageBox(IDYES, "Attention!", "MIVO key");
    catalog.OnRowDelete();
    EXPECT_TRUE(Has(DeliverUntil("DeleteFromTable"), "DeleteFromTable"));
    EXPECT_EQ(catalog.FindByKeyId("PK-1"), nullptr);
}

// Keys (5001, "23") and (50012, "3") are two keys; revoking the first sends
// only its mark.
TEST_F(KeyCatsServer, VerbaKeysOfTheSameTextKeyAreTwoKeys)
{
    if (!Phase("verba"))
        GTEST_SKIP();
    auto& catalog = Loaded<CCatalogVerbaKey>();
    ASSERT_NE(catalog.FindByKeyText(5001, "23"), nullptr);
    ASSERT_NE(catalog.FindByKeyText(50012, "3"), nullptr);
    EXPECT_EQ(Column(catalog, 8), (std::vector<std::string>{"", ""}));
    CInfoVerbaKey revoked(*catalog.FindByKeyText(5001, "23"));
    revoked.m_disabled = "y";
    catalog.DlgOnSave(&revoked, false);
    EXPECT_TRUE(Has(DeliverUntil("UpdateTable"), "UpdateTable"));
    EXPECT_EQ(catalog.FindByKeyText(5001, "23")->m_disabled, "y");
    EXPECT_EQ(catalog.FindByKeyText(50012, "3")->m_disabled, "n");
}

// The desktop login of user 5005 goes, the web login stays; the web lookup
// of a login another user holds says it is not different.
TEST_F(KeyCatsServer, DeletingADesktopLoginLeavesTheWebLogin)
{
    if (!Phase("logins"))
        GTEST_SKIP();
    auto& catalog = Loaded<CCatalogRsaSecurNameMivoModuleKind>();
    EXPECT_EQ(Column(catalog, 3), (std::vector<std::string>{"desk.5005", "desk.5006"}));
    catalog.GetTable()->SetSelectedObject(CCatalogRsaSecurNameMivoModuleKind::RowOfIndex(5005), 1);
    ExpectMessageBox(IDYES, "Attention!", "in another system?");
    catalog.OnRowDelete();
    EXPECT_TRUE(Has(DeliverUntil("DeleteFromTable"), "DeleteFromTable"));
    EXPECT_EQ(Column(catalog, 3), (std::vector<std::string>{"desk.5006"}));

    EXPECT_FALSE(m_plugin.GetRsaSecurName(5006, nullptr, "JDOE")) << "5005 holds JDOE";
    EXPECT_TRUE(m_plugin.GetRsaSecurName(5006, nullptr, "nobody.holds.this"));
    korrin::LoginsStorage().Reset();
}
