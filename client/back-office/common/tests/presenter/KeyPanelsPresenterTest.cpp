// The certificate key panel (dialog 124) as an administrator sees it under
// the presenter: a stored key of a user with the certificates of a file in
// "Available keys", each list cell's peer showing the model's text, a QTest
// click on the "Revoked" peer reaching the model as its own click, and a
// screenshot for people to look at.
#include "common/keys/DlgCryptoKey.h"
#include "tests/KeyPanelsTestSupport.h"
#include "tests/presenter/CatalogPresenterSupport.h"
#include "tests/presenter/PeerTextSupport.h"
#include "tests/presenter/PluginFrameSupport.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/requests/RequestInfo.h"

#include <rowvane.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableView>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
using korrin_presenter::ModelText;

using namespace korrin::keys;
using korrin_test::FileTimeAt;

CInfoCryptoKey Certificate(const char* number, const char* owner)
{
    return key_panels_test::OpenSslCertificate(CInfoCryptoKey{}, number, "CN=Back Office Test CA", owner);
}

class KeyPanelPresenter : public korrin_presenter::PluginFramePresenter
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        StartInFrame("AfxKorrinKeyPanelFrame", "OpenSSL keys", 800, 520);
        if (HasFatalFailure())
            return;
        key_panels_test::ConnectedMivo::SetConnected(*plugin_, true);
        key_panels_test::StoreUser(*plugin_, key_panels_test::Ivanov());
    }
    void TearDown() override
    {
        if (panel_ && panel_->GetHwnd())
            panel_->DestroyWindow();
        panel_.reset();
        PluginFramePresenter::TearDown();
    }

    key_panels_test::RecordRequest<CInfoCryptoKey> request_;
    std::unique_ptr<CDlgCryptoKeyCommonCrypto> panel_;
};

TEST_F(KeyPanelPresenter, AStoredKeyWithAFilesCertificates)
{
    CInfoCryptoKey stored = Certificate("7001", "CN=Ivan Ivanov");
    stored.m_userId = 600;
    std::snprintf(stored.m_owner.LastName, sizeof stored.m_owner.LastName, "Ivanov");
    std::snprintf(stored.m_owner.FirstName, sizeof stored.m_owner.FirstName, "Ivan");
    stored.m_orgCode = 7;
    stored.m_orgName = "Alpha Broker";
    stored.m_sign = "y";
    stored.m_assignDate = FileTimeAt(2026, 2, 1);
    std::string error;
    stored.m_hashSum = MakeHashSumm(&stored, &error);
    request_.SetData(&stored);

    panel_ = std::make_unique<CDlgCryptoKeyCommonCrypto>(nullptr, &request_, plugin_->GetPluginGlobalInfo());
    ASSERT_NE(panel_->CreateDlg(frame_, SW_SHOW), nullptr);
    panel_->FillFieldsByInfo(request_.GetData());
    panel_->TakeCertificates({Certificate("7002", "CN=Ivan Ivanov, new"), Certificate("7003", "CN=Ivan Ivanov, spare")},
                             "ivanov.pem");
    FitFrameTo(panel_->GetHwnd());
    HWND window = panel_->GetHwnd();

    // The stored key first, then the file's certificates, the first of them
    // selected and shown.
    HWND list = GetDlgItem(window, IDC_KEY_LIST);
    ASSERT_NO_FATAL_FAILURE(korrin_presenter::ExpectPeerShowsList(PeerAs<QTableView>(list), list, 3));
    EXPECT_EQ(ModelText(GetDlgItem(window, IDC_KEY_NUMBER)), "7002");
    auto* number = PeerAs<QLineEdit>(GetDlgItem(window, IDC_KEY_NUMBER));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text().toStdString(), "7002");
    auto* name = PeerAs<QLineEdit>(GetDlgItem(window, IDC_KEY_FULL_NAME));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), ModelText(GetDlgItem(window, IDC_KEY_FULL_NAME)));
    EXPECT_EQ(ModelText(GetDlgItem(window, IDC_KEY_ASSIGN_DATE)), "01.02.2026");
    // A stored key keeps its user and takes no other file: "..." and
    // "Select key" stay disabled, here and in their peers.
    for (int id : {IDC_KEY_USER_PICK, IDC_KEY_SELECT})
    {
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, id))) << id;
        auto* peer = PeerAs<QWidget>(GetDlgItem(window, id));
        ASSERT_NE(peer, nullptr) << id;
        EXPECT_FALSE(peer->isEnabled()) << id;
    }
    Shot(frame_, "key-panel-124");

    auto* revoked = PeerAs<QAbstractButton>(GetDlgItem(window, IDC_KEY_REVOKED));
    ASSERT_NE(revoked, nullptr);
    EXPECT_EQ(revoked->text().toStdString(), ModelText(GetDlgItem(window, IDC_KEY_REVOKED)));
    QTest::mouseClick(revoked, Qt::LeftButton);
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(window, IDC_KEY_REVOKED), BST_CHECKED);
}
} // namespace
