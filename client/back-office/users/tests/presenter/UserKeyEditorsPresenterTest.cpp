// The user card's key editors as an administrator sees them under the
// presenter: the certificate editor (205) with two certificates and the
// product-key editor (241) with two keys. The peers show the model's texts,
// a click on a peer reaches the model as its own click, and a screenshot of
// each is written for people to look at.
#include "tests/presenter/OfflinePluginSupport.h"

#include "common/catalogs/CatalogMivoUsers.h"
#include "users/DlgEditUserKeys.h"
#include "users/DlgEditUserKeysRsa.h"
#include "tests/KeyPanelsTestSupport.h"
#include "common/keys/UserKeySets.h"

#include <QCheckBox>
#include <QPushButton>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{
using korrin_presenter::ModelText;

using namespace korrin::keys;
using korrin_test::FileTimeAt;

// The identifier 600 ties the fixtures together: SetUp stores this user in the catalog under it,
// and Certificate and ProductKey build their keys for the same number. The names are written with
// snprintf bounded by the size of each field, since they are fixed character arrays.
Mivo::CInfoUser Owner()
{
    Mivo::CInfoUser user(600);
    std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "Ivanov");
    std::snprintf(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName, "Petr");
    user.Person.OrgCode = 7;
    std::snprintf(user.Person.OrgName, sizeof user.Person.OrgName, "Alpha Broker");
    return user;
}

// The number also serves as the hash sum, so two certificates built here differ in both fields as
// well as in the owner's name. The revoked state is not set here; the test reads it back from
// m_disabled after the editor closes.
CInfoCryptoKey Certificate(const char* number, const char* owner)
{
    CInfoCryptoKey key = key_panels_test::OpenSslCertificate(CInfoCryptoKey(600), number, "CN=North Test CA", owner);
    key.m_assignDate = FileTimeAt(2026, 1, 12);
    key.m_sign = "y";
    key.m_hashSum = number;
    return key;
}

// Both product keys share the user, m_keyId 3 and the assignment date, so only the identifier and
// the revoked flag, "y" or "n", tell them apart.
CInfoRsaKey ProductKey(const char* id, const char* revoked)
{
    CInfoRsaKey key;
    key.m_userId = 600;
    key.m_keyId = 3;
    key.m_rsaKeyId = id;
    key.m_keyDisabled = revoked;
    key.m_assignDate = FileTimeAt(2026, 3, 5);
    return key;
}

class UserKeyEditorsPresenter : public korrin_presenter::OfflinePluginPresenter<>
{
protected:
    // The base SetUp goes first, because plugin_ is used straight after it. The owner is then put
    // into the users catalog by hand and the catalog marked as loaded, so the editors' user is
    // present without a server.
    void SetUp() override
    {
        OfflinePluginPresenter::SetUp();
        CCatalogMivoUsers* users = plugin_->GetUsersCatalog(1);
        ASSERT_NE(users, nullptr);
        users->Store().Put(600, -1, Owner());
        users->SetDataLoaded(true);
    }
};

TEST_F(UserKeyEditorsPresenter, TheCertificateEditorShowsItsRowsAndTakesAClickOnAPeer)
{
    const CInfoCryptoKey first = Certificate("0A1B", "CN=Ivanov Petr");
    const CInfoCryptoKey second = Certificate("0C2D", "CN=Ivanov Petr (reserve)");
    std::map<std::string, CInfoCryptoKey> keys{{MapKeyOf(first), first}, {MapKeyOf(second), second}};
    CDlgEditUserCryptoKeys editor(info_, keys, CRYPTO_TYPE_OPENSSL, Owner(), &first, "", false);
    // DoModal does not return until the dialog closes, so the checks run as steps inside its modal
    // loop. The work is split in two: the first step clicks the revoked box, and the second looks
    // at OK only afterwards, when the edit has made it available. A failed ASSERT leaves just the
    // step it stands in.
    const INT_PTR result =
        RunWithSteps([&editor] { return editor.DoModal(nullptr); },
                     {[this](HWND modal)
                      {
                          auto* revoked = PeerAs<QCheckBox>(GetDlgItem(modal, IDC_USER_KEYS_REVOKED));
                          ASSERT_NE(revoked, nullptr);
                          EXPECT_EQ(revoked->text().toStdString(), ModelText(GetDlgItem(modal, IDC_USER_KEYS_REVOKED)));
                          EXPECT_TRUE(revoked->isEnabled());
                          auto* add = PeerAs<QPushButton>(GetDlgItem(modal, IDC_USER_KEYS_ADD));
                          ASSERT_NE(add, nullptr);
                          EXPECT_EQ(add->text().toStdString(), ModelText(GetDlgItem(modal, IDC_USER_KEYS_ADD)));
                          Shot(modal, "user-certificate-keys-editor");
                          QTest::mouseClick(revoked, Qt::LeftButton);
                      },
                      [this](HWND modal)
                      {
                          auto* ok = PeerAs<QPushButton>(GetDlgItem(modal, IDOK));
                          ASSERT_NE(ok, nullptr);
                          EXPECT_TRUE(ok->isEnabled());
                          QTest::mouseClick(ok, Qt::LeftButton);
                      }});
    EXPECT_EQ(result, IDOK);
    // The editor was opened on the first certificate, so the one click turns that record to "y"
    // while the second keeps "n". This would catch an edit that lands on the wrong row or on both.
    EXPECT_EQ(editor.Edited().at(MapKeyOf(first)).m_disabled, "y");
    EXPECT_EQ(editor.Edited().at(MapKeyOf(second)).m_disabled, "n");
}

TEST_F(UserKeyEditorsPresenter, TheProductKeyEditorShowsItsRows)
{
    const CInfoRsaKey k1 = ProductKey("K1-2026-north", "n");
    const CInfoRsaKey k2 = ProductKey("K2-2026-north", "y");
    std::map<std::string, CInfoRsaKey> keys{{MapKeyOf(k1), k1}, {MapKeyOf(k2), k2}};
    CDlgEditUserRsaKeys editor(info_, keys, Owner(), &k2, "", false);
    const INT_PTR result =
        RunWithSteps([&editor] { return editor.DoModal(); },
                     {[this](HWND modal)
                      {
                          auto* remove = PeerAs<QPushButton>(GetDlgItem(modal, IDC_RSA_KEYS_DELETE));
                          ASSERT_NE(remove, nullptr);
                          EXPECT_EQ(remove->text().toStdString(), ModelText(GetDlgItem(modal, IDC_RSA_KEYS_DELETE)));
                          EXPECT_TRUE(remove->isEnabled());
                          auto* ok = PeerAs<QPushButton>(GetDlgItem(modal, IDOK));
                          ASSERT_NE(ok, nullptr);
                          // Nothing has been edited in this test, so OK must stay disabled, unlike
                          // in the certificate test after its click.
                          EXPECT_FALSE(ok->isEnabled());
                          Shot(modal, "user-product-keys-editor");
                          // With OK disabled the step ends the dialog itself, and the result must
                          // come back as IDCANCEL with the keys unchanged.
                          EndDialog(modal, IDCANCEL);
                      }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(editor.IsUnchanged());
}
} // namespace
