// The security-class panel as an administrator sees it under the presenter:
// the classes catalog's edit panel with one class shown, its "Class
// features" part and its footer; a click on a check box's peer reaches the
// model as the box's own click, the peers' texts are the model's, and a
// screenshot of the panel for people to look at.
#include "common/catalogs/CatalogMivoClass.h"
#include "tables/CatalogRows.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "classes/DlgMivoClass.h"
#include "tests/KorrinTestSupport.h"
#include "tests/presenter/PluginFrameSupport.h"
#include "kit/RowvaneControl.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTabBar>
#include <QWidget>

#include <memory>
#include <string>

namespace
{
constexpr const char* FRAME_CLASS = "AfxKorrinClassPanelFrame";

// The commands the panel heard, as the model delivered them.
struct Heard
{
    std::vector<std::pair<int, int>> commands; // control id, notification
    WNDPROC next = nullptr;
};
Heard* g_heard = nullptr;

LRESULT CALLBACK ListenToPart(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND && g_heard != nullptr)
        g_heard->commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return CallWindowProcA(g_heard->next, hwnd, msg, wParam, lParam);
}

class ClassPanelPresenter : public korrin_presenter::PluginFramePresenter
{
protected:
    void SetUp() override
    {
        PresenterTest::SetUp();
        StartInFrame(FRAME_CLASS, "Security class", 640, 560);
        if (HasFatalFailure())
            return;
        template_test::RegisterWindowClasses();

        // The market the class trades on, in the shared markets catalog.
        markets_ = std::make_unique<CCatalogMivoMarket>(plugin_->GetPluginGlobalInfo(), false);
        plugin_->AddCatalog(markets_.get());
        CAlert rows;
        CAlert market;
        market << 3 << std::string("Exchange") << std::string("F1");
        rows << market;
        CAlert reply(rows.get_data(), rows.get_size());
        ASSERT_TRUE(markets_->OnGetTableReply(markets_->GetCatalogReqInfo(), reply, 1));

        record_.m_id = 12;
        record_.m_marketId = 3;
        record_.m_marketName = "Exchange";
        record_.m_code = "SBR";
        record_.m_info = "Shares";
        record_.m_infoEng = "Shares of the first level";
        record_.m_curTag = "EQBR|TQBR";
        record_.m_type = 1;
        record_.m_behavior = 0x1;
        korrin::wnd::ResourceHandleScope scope;
        panel_ = std::make_unique<CDlgMivoClass>(nullptr, &request_, plugin_->GetPluginGlobalInfo());
        ASSERT_NE(panel_->CreateDlg(frame_, SW_SHOW), nullptr);
        ASSERT_TRUE(panel_->SetInfo(&record_, false));
        // The frame as large as the panel it holds.
        FitFrameTo(panel_->GetHwnd());
    }

    void TearDown() override
    {
        panel_.reset();
        if (markets_)
            plugin_->RemoveCatalog(markets_.get());
        markets_.reset();
        PluginFramePresenter::TearDown();
    }

    std::unique_ptr<CCatalogMivoMarket> markets_;
    CRequestInfo request_{1, "MIVO", "GetTable", "SECCLASSES", nullptr};
    CInfoSecClassInternal record_;
    std::unique_ptr<CDlgMivoClass> panel_;
};

TEST_F(ClassPanelPresenter, ThePanelWithItsFeaturesAndFooter)
{
    // The features tab and its part are shown, the footer below them.
    HWND tabs = panel_->Item(CDlgMivoClass::IDC_TABS);
    ASSERT_NE(tabs, nullptr);
    auto* tabBar = PeerAs<QWidget>(tabs);
    ASSERT_NE(tabBar, nullptr);
    EXPECT_TRUE(IsWindowVisible(panel_->FeaturesPart().GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(panel_->FooterPart().GetHwnd()));

    // The peers show the model's texts.
    for (int id : {CDlgMivoClass::IDC_CODE, CDlgMivoClass::IDC_INFO_ENG, CDlgMivoClass::IDC_CURTAG})
    {
        auto* edit = PeerAs<QLineEdit>(panel_->Item(id));
        ASSERT_NE(edit, nullptr) << id;
        EXPECT_EQ(edit->text(), QString::fromLocal8Bit(panel_->ItemText(id).c_str())) << id;
    }
    EXPECT_EQ(panel_->ItemText(CDlgMivoClass::IDC_CODE), "SBR");
    HWND save = panel_->Item(korrin::edit::IDC_SAVE);
    auto* saveButton = PeerAs<QAbstractButton>(save);
    ASSERT_NE(saveButton, nullptr);
    EXPECT_EQ(saveButton->text().remove('&'), QString::fromLocal8Bit(panel_->ItemText(korrin::edit::IDC_SAVE).c_str()));
    Shot(frame_, "security-class-panel");
}

TEST_F(ClassPanelPresenter, AClickOnABoxPeerIsTheBoxsOwnClick)
{
    HWND features = panel_->FeaturesPart().GetHwnd();
    HWND box = GetDlgItem(features, CDlgMivoClass::IDC_NDM);
    ASSERT_NE(box, nullptr);
    const UINT before = IsDlgButtonChecked(features, CDlgMivoClass::IDC_NDM);
    auto* peer = PeerAs<QAbstractButton>(box);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->text().remove('&'), QString::fromLocal8Bit(korrin::edit::WindowText(box).c_str()));

    Heard heard;
    g_heard = &heard;
    heard.next =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(features, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListenToPart)));
    QTest::mouseClick(peer, Qt::LeftButton, {}, QPoint(6, peer->height() / 2));
    Pump();
    SetWindowLongPtrA(features, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(heard.next));
    g_heard = nullptr;

    ASSERT_FALSE(heard.commands.empty()) << "no command reached the features part";
    EXPECT_EQ(heard.commands.front(), std::make_pair(CDlgMivoClass::IDC_NDM, static_cast<int>(BN_CLICKED)));
    EXPECT_NE(IsDlgButtonChecked(features, CDlgMivoClass::IDC_NDM), before) << "the model's box changed";
    EXPECT_EQ(peer->isChecked(), IsDlgButtonChecked(features, CDlgMivoClass::IDC_NDM) == BST_CHECKED);
}
} // namespace
