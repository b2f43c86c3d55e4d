// The CryptoPro keys catalog window as an administrator sees it under the
// presenter: three keys of two users in the table's list, each cell's peer
// showing the model's own text (assign dates and times included); a click
// on a row's peer reaches the table as the list's selection notice and
// selects that key in the model; and a screenshot of the window for people
// to look at.
#include "keys/CatalogCryptoKeys.h"
#include "tests/presenter/CatalogPresenterSupport.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"

#include <rowvane.h>

#include <QTableView>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* FRAME_CLASS = "AfxKorrinCryptoKeysFrame";
constexpr const char* FRAME_TITLE = "CryptoPro keys";

// One CRYPTO_KEY row as the server's reader lays it out.
void AddKey(CAlert& rows, int user, const std::string& first, const std::string& last, const std::string& subject,
            const std::string& hash, char disabled, const std::string& assign, const std::string& revoke)
{
    CAlert row;
    row << user << first << std::string() << last << subject << ("40 11 " + hash) << std::string("Test CA Ltd") << hash
        << disabled << std::string("cryptopro") << 'n' << 'y' << 7201 << std::string("North Broker")
        << std::string("2026-01-15T00:00:00") << std::string("2028-01-15T00:00:00") << assign << revoke;
    rows << row;
}

class KeyCatalogsPresenter
    : public korrin_presenter::CatalogFramePresenter<korrin_test::TestMivo, CCatalogCryptoKeysCryptoPro>
{
protected:
    KeyCatalogsPresenter() { width_ = 1500; }
    void SetUp() override
    {
        PresenterTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenFrame(FRAME_CLASS, FRAME_TITLE));
        ConnectPlugin();

        catalog_ = std::make_unique<CCatalogCryptoKeysCryptoPro>(plugin_->GetPluginGlobalInfo(), false);
        plugin_->AddCatalog(catalog_.get());
        CAlert rows;
        AddKey(rows, 5001, "Ivan", "Petrov", "CN=Ivan Petrov, O=North Broker", "a1f3", 'n', "2026-01-20T09:15:00", "");
        AddKey(rows, 5001, "Ivan", "Petrov", "CN=Ivan Petrov (old)", "77c0", 'y', "2025-03-02T11:00:00",
               "2026-01-20T09:14:00");
        AddKey(rows, 5002, "Anna", "Sidorova", "CN=Anna Sidorova, O=North Broker", "b2e9", 'n', "2026-02-01T14:30:45",
               "");
        ASSERT_NO_FATAL_FAILURE(ShowRows(rows, 3, FRAME_TITLE));
    }
};

TEST_F(KeyCatalogsPresenter, TheWindowShowsTheThreeKeysAsTheModelDoes)
{
    QTableView* view = ListPeer();
    ASSERT_NO_FATAL_FAILURE(korrin_presenter::ExpectPeerShowsList(view, List(), 3));
    const int owner = korrin_presenter::ColumnCaptioned(view, "Certificate owner");
    ASSERT_GE(owner, 0) << "no \"Certificate owner\" column";
    std::vector<std::string> owners;
    for (int row = 0; row < 3; ++row)
        owners.push_back(view->model()->index(row, owner).data(Qt::DisplayRole).toString().toStdString());
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(owners, (std::vector<std::string>{"CN=Anna Sidorova, O=North Broker", "CN=Ivan Petrov (old)",
                                                "CN=Ivan Petrov, O=North Broker"}));
    const int assignTime = korrin_presenter::ColumnCaptioned(view, "Assign time");
    ASSERT_GE(assignTime, 0);
    EXPECT_GE(korrin_presenter::ColumnCaptioned(view, "Revoke date"), 0);
    Shot(frame_, "cryptopro-keys-catalog");
}

TEST_F(KeyCatalogsPresenter, AClickOnARowPeerSelectsThatKey)
{
    QTableView* view = ListPeer();
    ASSERT_NE(view, nullptr);
    const int owner = korrin_presenter::ColumnCaptioned(view, "Certificate owner");
    ASSERT_GE(owner, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectClickSelectsRow(view, 2, owner));
    const auto* selected = static_cast<const CInfoCryptoKey*>(GetSelectedObject(List()));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(QString::fromStdString(selected->m_subject),
              view->model()->index(2, owner).data(Qt::DisplayRole).toString());
    Shot(frame_, "cryptopro-keys-catalog-selected");
}

KORRIN_LAYOUT_CASES(KeyCatalogsPresenter, "keys");
} // namespace
