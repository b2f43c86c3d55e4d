// The key pages of the options window and the row dialog of the logins for
// another authorization system as an administrator sees them under the
// presenter: each page filled, its peers' texts equal to the model's, a QTest
// click reaching the model as its own click, and a screenshot of each for
// people to look at.
#include "common/catalogs/CatalogAuthorityValidity.h"
#include "keys/CatalogRsaSecurNameMivoModuleKind.h"
#include "keys/DlgRsaSecurName.h"
#include "common/catalogs/FileStorage.h"
#include "keys/KeyOptionPages.h"
#include "tests/KeyPanelsTestSupport.h"
#include "tests/presenter/PeerTextSupport.h"
#include "tests/presenter/PluginFrameSupport.h"

#include "velcore/requests/RequestInfo.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <memory>
#include <string>

namespace
{
using korrin_presenter::ModelText;

using namespace korrin::keys;

class KeyOptionPagesPresenter : public korrin_presenter::PluginFramePresenter
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        StartInFrame("AfxKorrinKeyOptionsFrame", "Options", 700, 420);
        if (HasFatalFailure())
            return;
        key_panels_test::ConnectedMivo::SetConnected(*plugin_, true);
    }
    void TearDown() override
    {
        if (page_.window != nullptr && IsWindow(page_.window))
            DestroyWindow(page_.window);
        if (dialog_ && dialog_->GetHwnd())
            dialog_->DestroyWindow();
        dialog_.reset();
        if (settings_)
            plugin_->RemoveCatalog(settings_.get());
        settings_.reset();
        logins_.reset();
        korrin::LoginsStorage().Reset();
        PluginFramePresenter::TearDown();
    }

    // Every button and edit of the window shows the model's text.
    void ExpectPeersShowTheModel(HWND window)
    {
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        {
            const std::string text = ModelText(child);
            if (auto* button = PeerAs<QAbstractButton>(child))
            {
                EXPECT_EQ(button->text().toLocal8Bit().toStdString(), text) << GetDlgCtrlID(child);
            }
            else if (auto* edit = PeerAs<QLineEdit>(child))
            {
                EXPECT_EQ(edit->text().toLocal8Bit().toStdString(), text) << GetDlgCtrlID(child);
            }
        }
    }

    // The options page of the title text made in the frame, filled, its
    // peers checked against the model, and its screenshot written.
    void ShowPage(unsigned title, const char* shot)
    {
        MakeOptionPage(*plugin_, frame_, title, page_);
        ASSERT_NE(page_.window, nullptr);
        ShowWindow(page_.window, SW_SHOW);
        page_.fill(page_.window, page_.value);
        FitFrameTo(page_.window);
        ExpectPeersShowTheModel(page_.window);
        Shot(frame_, shot);
    }

    DLGSETTINGS_PARAMS page_{};
    std::unique_ptr<CCatalogAuthorityValidity> settings_;
    std::unique_ptr<CCatalogRsaSecurNameMivoModuleKind> logins_;
    std::unique_ptr<CDlgRsaSecurName> dialog_;
};

TEST_F(KeyOptionPagesPresenter, ThePowerOfAttorneyPage)
{
    settings_ = std::make_unique<CCatalogAuthorityValidity>(plugin_->GetPluginGlobalInfo());
    plugin_->AddCatalog(settings_.get());
    CInfoAuthorityValidity stored;
    stored.m_dateEnd = "2027-12-31";
    stored.m_onRsa.m_on = 1;
    stored.m_onRsa.m_count = 10;
    stored.m_onCert.m_on = 1;
    stored.m_onCert.m_inYears = 1;
    stored.m_onCert.m_count = 2;
    CRequestInfo reply(CCatalogAuthorityValidity::CATALOG_TYPE, "MIVO", "CommandOnTable",
                       CCatalogAuthorityValidity::TABLE_NAME, nullptr);
    reply.SetData(&stored);
    reply.SetSuccess(1);
    settings_->OnModifyReply(&reply);

    ASSERT_NO_FATAL_FAILURE(ShowPage(TEXT_AUTHORITY_PAGE, "key-options-authority"));

    // A click on the certificate rule's peer switches it off as the model's
    // own click would, and its period with it.
    auto* rule = PeerAs<QAbstractButton>(GetDlgItem(page_.window, IDC_CERT_RULE));
    ASSERT_NE(rule, nullptr);
    QTest::mouseClick(rule, Qt::LeftButton);
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(page_.window, IDC_CERT_RULE), BST_UNCHECKED);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_.window, IDC_CERT_PERIOD)));
}

TEST_F(KeyOptionPagesPresenter, TheProvidersPage)
{
    ASSERT_NO_FATAL_FAILURE(ShowPage(TEXT_PROVIDERS_PAGE, "key-options-providers"));

    auto* openssl = PeerAs<QAbstractButton>(GetDlgItem(page_.window, IDC_PROVIDER_OPENSSL));
    ASSERT_NE(openssl, nullptr);
    const UINT before = IsDlgButtonChecked(page_.window, IDC_PROVIDER_OPENSSL);
    QTest::mouseClick(openssl, Qt::LeftButton);
    Pump();
    EXPECT_NE(IsDlgButtonChecked(page_.window, IDC_PROVIDER_OPENSSL), before);
}

TEST_F(KeyOptionPagesPresenter, TheLoginDialogOfAStoredLogin)
{
    key_panels_test::StoreUser(*plugin_, key_panels_test::Ivanov());
    korrin::CLoginsStorage& store = korrin::LoginsStorage();
    store.Reset();
    korrin::CInfoAnotherSystemLogin entry;
    entry.identifier = 600;
    store.WriteText(entry.first, "Ivanov Ivan Ivanovich");
    store.WriteText(entry.second, "ivanov.desk");
    store.Put(600, entry);

    logins_ = std::make_unique<CCatalogRsaSecurNameMivoModuleKind>(plugin_->GetPluginGlobalInfo(), false);
    const void* row = CCatalogRsaSecurNameMivoModuleKind::RowOfIndex(600);
    logins_->GetCatalogReqInfo()->SetData(row);
    dialog_ =
        std::make_unique<CDlgRsaSecurName>(logins_.get(), logins_->GetCatalogReqInfo(), plugin_->GetPluginGlobalInfo());
    SetWindowTextA(frame_, "Logins for another authorization system");
    ASSERT_NE(dialog_->CreateDlg(frame_, SW_SHOW), nullptr);
    dialog_->FillFieldsByInfo(row);
    dialog_->EnableControls(row);
    FitFrameTo(dialog_->GetHwnd());
    HWND window = dialog_->GetHwnd();
    EXPECT_EQ(ModelText(GetDlgItem(window, IDC_LOGIN)), "ivanov.desk");
    ExpectPeersShowTheModel(window);
    Shot(frame_, "logins-another-system");

    // "Use UID" clicked on its peer: the login becomes the user's id.
    auto* useUid = PeerAs<QAbstractButton>(GetDlgItem(window, IDC_LOGIN_USE_UID));
    ASSERT_NE(useUid, nullptr);
    QTest::mouseClick(useUid, Qt::LeftButton);
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(window, IDC_LOGIN_USE_UID), BST_CHECKED);
    EXPECT_EQ(ModelText(GetDlgItem(window, IDC_LOGIN)), "600");
    auto* login = PeerAs<QLineEdit>(GetDlgItem(window, IDC_LOGIN));
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->text().toStdString(), "600");
}
} // namespace
