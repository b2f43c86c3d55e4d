// The users window's filter panel as an administrator sees it under the
// presenter, with a saved preset in use: the peers show the model's texts,
// a click on the "Blocked" peer reaches the model as the box's own click
// and changes the edited filter, and a screenshot for people to look at.
#include "classes/CatalogCalendars.h"
#include "users/DlgUserFilters.h"
#include "tests/KorrinTestSupport.h"
#include "tests/presenter/PeerTextSupport.h"
#include "tests/presenter/PluginFrameSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
using korrin_presenter::ModelText;

constexpr const char* FRAME_CLASS = "AfxKorrinUserFiltersFrame";

using namespace korrin::userfilters;

class UserFiltersPresenter : public korrin_presenter::PluginFramePresenter
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
        folder_ = korrin_test::TestFolder("userfilters_presenter");
        std::filesystem::remove_all(folder_);
        korrin::UserFilterParams blocked;
        blocked.presetName = "Blocked traders";
        blocked.rights[0] = korrin::CRITERION_TRUE;
        blocked.clientCode = "TR";
        blocked.clientCodeMode = 0;
        blocked.lastLogonDays = 30;
        korrin::UserFilterParams web;
        web.pluginRights = korrin::CRITERION_TRUE;
        ASSERT_TRUE(WritePresetsFile((folder_ / "filters" / "filters.dat").string(),
                                     {{"Blocked traders", blocked}, {"Web users", web}}, "Blocked traders"));

        StartInFrame(FRAME_CLASS, "Users", 940, 290, folder_.string());
        if (HasFatalFailure())
            return;
        info_ = plugin_->GetPluginGlobalInfo();
        window_ = std::make_unique<CCatalogCalendars>(info_, false);
    }

    void TearDown() override
    {
        window_.reset();
        PluginFramePresenter::TearDown();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    CGlobalInfo* info_ = nullptr;
    std::unique_ptr<CCatalogCalendars> window_;
};

TEST_F(UserFiltersPresenter, AClickOnTheBlockedPeerChangesTheEditedFilter)
{
    CDlgUserFilters panel(window_.get(), info_);
    int handed = 0;
    panel.SetFilterHandler([&handed](const korrin::UserFilterParams&) { ++handed; });
    HWND bar = panel.CreateDlg(frame_, 1);
    ASSERT_NE(bar, nullptr);
    ShowFrame();
    // The last preset in use is applied as the panel opens.
    EXPECT_EQ(handed, 1);

    const int buttons[] = {kApply, IDC_FILTER_CLEAR, kSaveAs, kDelete};
    for (int id : buttons)
    {
        auto* button = PeerAs<QPushButton>(GetDlgItem(bar, id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->text().toStdString(), ModelText(GetDlgItem(bar, id)));
    }
    EXPECT_EQ(PeerAs<QPushButton>(GetDlgItem(bar, kApply))->text(), QString("Apply filter"));
    auto* code = PeerAs<QLineEdit>(GetDlgItem(bar, kClientCode));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->text(), QString("TR"));
    auto* blocked = PeerAs<QCheckBox>(GetDlgItem(bar, kBlocked));
    ASSERT_NE(blocked, nullptr);
    EXPECT_EQ(blocked->text().toStdString(), "Blocked");
    EXPECT_EQ(blocked->checkState(), Qt::Checked);
    // No signature condition: its provider list is off, on the peer too.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, kCryptoCombo)));
    auto* crypto = qtpresenter::PeerOf(GetDlgItem(bar, kCryptoCombo));
    ASSERT_NE(crypto, nullptr);
    EXPECT_FALSE(crypto->isEnabled());
    Shot(frame_, "user-filters-panel");

    // A three-state box goes on from checked to indeterminate.
    QTest::mouseClick(blocked, Qt::LeftButton, {}, QPoint(6, blocked->height() / 2));
    Pump();
    EXPECT_EQ(IsDlgButtonChecked(bar, kBlocked), static_cast<UINT>(BST_INDETERMINATE));
    EXPECT_EQ(panel.EditedFilter().rights[0], korrin::CRITERION_UNUSED);
    EXPECT_EQ(blocked->checkState(), Qt::PartiallyChecked);
    panel.DestroyWindow();
}
} // namespace
