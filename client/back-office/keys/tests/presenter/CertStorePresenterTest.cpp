// The certificate store window as an administrator sees it under the
// presenter: the store's two certificates and a file's two, each list
// cell's peer showing the model's text, a QTest click on the "Clear" peer
// reaching the model as the same command, and a screenshot for people to
// look at. No server can run in this program: the store's content is handed
// to the window's catalog as its reply brings it.
#include "tests/presenter/CatalogPresenterSupport.h"
#include "keys/DlgCryptoProStorage.h"
#include "tests/KorrinTestSupport.h"
#include "tests/presenter/PeerTextSupport.h"
#include "tests/presenter/PluginFrameSupport.h"
#include "PresenterFixture.h"

#include "velcore/requests/RequestInfo.h"

#include "Alert.h"

#include <rowvane.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableView>

#include <memory>
#include <string>
#include <vector>

namespace
{
using korrin_presenter::ModelText;

using namespace korrin::certstore;

constexpr const char* FRAME_CLASS = "AfxKorrinCertStoreFrame";

CInfoCryptoKey Key(const char* number, const char* owner, const char* email)
{
    CInfoCryptoKey key;
    key.m_number = number;
    key.m_issuer = "CN=Back Office Test CA";
    key.m_subject = owner;
    key.m_certText1 = "ecdsa-with-SHA256";
    key.m_certText2 = "id-ecPublicKey";
    key.m_email = email;
    return key;
}

class CertStorePresenter : public korrin_presenter::PluginFramePresenter
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        StartInFrame(FRAME_CLASS, "Certificates storage", 800, 520);
        if (HasFatalFailure())
            return;
        ConfigureStore();
    }
    void TearDown() override
    {
        if (dialog_ && dialog_->GetHwnd())
            dialog_->DestroyWindow();
        dialog_.reset();
        PluginFramePresenter::TearDown();
    }

    // The server's options with a certificate store.
    void ConfigureStore()
    {
        CRequestInfo request(100, "MIVO", "GetOptions", "", nullptr);
        plugin_->RegisterAlert(&request);
        CAlert item;
        item << "CryptoProServerStorage" << 1;
        CAlert list;
        list << item;
        CAlert written;
        written << "MivoOptions" << list;
        CAlert body(written.get_data(), written.get_size());
        ASSERT_TRUE(plugin_->OnGetOptions(request.GetRequestID(), &body));
        plugin_->UnRegisterAlert(static_cast<unsigned>(request.GetRequestID()));
    }

    void StoreArrives()
    {
        CAlert rows;
        const char* const owners[][2] = {{"7001", "CN=Alice Owner"}, {"7002", "CN=Bob Owner"}};
        for (const auto& owner : owners)
        {
            CAlert row;
            row << std::string(owner[0]) << std::string("CN=Back Office Test CA") << std::string(owner[1])
                << std::string("ecdsa-with-SHA256") << std::string("id-ecPublicKey")
                << std::string("2026-01-10 00:00:00") << std::string("2027-01-10 00:00:00");
            rows << row;
        }
        CAlert read(rows.get_data(), rows.get_size());
        CCatalogServerStorage* catalog = dialog_->Catalog();
        CRequestInfo own(CCatalogServerStorage::CATALOG_TYPE, "MIVO", "GetTable", CCatalogServerStorage::TABLE_NAME,
                         catalog);
        ASSERT_TRUE(catalog->OnGetTableReply(&own, read, 2));
    }

    void FitFrame() { FitFrameTo(dialog_->GetHwnd()); }

    // Every shown cell's peer text equals the model's.
    static void ExpectCellsShown(HWND list, int rows)
    {
        korrin_presenter::ExpectPeerShowsList(PeerAs<QTableView>(list), list, rows);
    }

    std::unique_ptr<CDlgCryptoProStorage> dialog_;
};

TEST_F(CertStorePresenter, BothListsFilledAndAClickOnClear)
{
    dialog_ = std::make_unique<CDlgCryptoProStorage>(plugin_->GetPluginGlobalInfo());
    ASSERT_NE(dialog_->CreateDlg(frame_, SW_SHOW), nullptr);
    FitFrame();
    StoreArrives();
    dialog_->ShowFileCertificates(
        "/home/admin/certificates/carol-and-bob.pem",
        {Key("7003", "CN=Carol Owner", "carol@example.org"), Key("7002", "CN=Bob Owner", "bob@example.org")});
    Pump();
    HWND window = dialog_->GetHwnd();
    ExpectCellsShown(GetDlgItem(window, kStoreList), 2);
    ExpectCellsShown(GetDlgItem(window, kFileList), 2);
    for (int id : {kDelete, kAddOne, kAddAll, kClear, kStoreGroup, kFileGroup})
    {
        auto* peer = PeerAs<QWidget>(GetDlgItem(window, id));
        ASSERT_NE(peer, nullptr) << id;
        if (auto* button = qobject_cast<QAbstractButton*>(peer))
        {
            EXPECT_EQ(button->text().toStdString(), ModelText(GetDlgItem(window, id))) << id;
        }
    }
    auto* path = PeerAs<QLineEdit>(GetDlgItem(window, kPath));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->text().toStdString(), "/home/admin/certificates/carol-and-bob.pem");
    Shot(frame_, "certificate-store");

    // A filter, then a click on the "Clear" peer: the model's edit is
    // emptied as by its own click, and the filter waits for its timer.
    SetDlgItemTextA(window, kFilter, "carol");
    win32ui::testing::AdvanceClock(kFilterDelayMs);
    Pump();
    EXPECT_EQ(GetNRows(GetDlgItem(window, kStoreList)) - GetNFixedRows(GetDlgItem(window, kStoreList)), 0);
    auto* clear = PeerAs<QAbstractButton>(GetDlgItem(window, kClear));
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    Pump();
    EXPECT_EQ(ModelText(GetDlgItem(window, kFilter)), "");
    win32ui::testing::AdvanceClock(kFilterDelayMs);
    Pump();
    ExpectCellsShown(GetDlgItem(window, kStoreList), 2);
}
} // namespace
