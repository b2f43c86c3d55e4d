// The users export dialog (259) while it exports and the news-rights export
// dialog (204) as an administrator sees them under the presenter: peers show
// the model's texts, a click on a peer reaches the model as its own click,
// and a screenshot of each for people to look at.
#include "export/DlgExportData.h"
#include "tests/ExportTestSupport.h"
#include "users/catalog/ExportUsers.h"
#include "tests/ExportUsersTestSource.h"
#include "tests/presenter/OfflinePluginSupport.h"

#include "tables/CatalogRows.h"

#include "rowvane.h"
#include "win32ui/testing/ProgramFileTurn.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
using korrin_presenter::ModelText;

class ExportPresenter : public korrin_presenter::OfflinePluginPresenter<>
{
    // The folders the dialogs remember go to "Pathes.ini" beside the test
    // programs, which the other test programs' export tests read and write.
    ProgramFileTurn m_pathesTurn{"Pathes.ini"};

protected:
    void SetUp() override
    {
        OfflinePluginPresenter::SetUp();
        folder_ = korrin_test::TestFolder("export-presenter");
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        OfflinePluginPresenter::TearDown();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
};

TEST_F(ExportPresenter, UsersExportWhileExporting)
{
    export_test::SourceState state;
    state.firstIndex = 40;
    auto dialog = std::make_unique<ExportUsers>(info_, std::make_unique<export_test::TestSource>(state));
    const std::string path = (folder_ / "users.xlsx").string();
    bool shot = false;
    // The picture is taken while the fourth page is loaded: the export runs.
    state.onPage = [&](unsigned page)
    {
        if (page != 4)
            return;
        HWND modal = dialog->GetHwnd();
        auto* button = PeerAs<QPushButton>(GetDlgItem(modal, 50039));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text().toStdString(), ModelText(GetDlgItem(modal, 50039)));
        EXPECT_EQ(button->text(), QString("Cancel"));
        EXPECT_FALSE(PeerAs<QCheckBox>(GetDlgItem(modal, 4012))->isEnabled());
        Shot(modal, "users-export-dialog-exporting");
        shot = true;
    };
    const INT_PTR result = RunWithSteps(
        [&] { return dialog->DoModal(nullptr); },
        {[&](HWND modal)
         {
             auto* box = PeerAs<QCheckBox>(GetDlgItem(modal, 4013));
             ASSERT_NE(box, nullptr);
             EXPECT_EQ(box->text().toStdString(), ModelText(GetDlgItem(modal, 4013)));
             QTest::mouseClick(box, Qt::LeftButton);
         },
         [&](HWND modal)
         {
             // The click reached the model: the column is left out.
             EXPECT_EQ(IsDlgButtonChecked(modal, 4013), BST_UNCHECKED);
             win32ui::testing::ExpectFileDialog(path, 1);
             SendMessageA(modal, WM_COMMAND, MAKEWPARAM(4052, BN_CLICKED), 0);
             CheckRadioButton(modal, 4033, 4035, 4033);
             SendMessageA(modal, WM_COMMAND, MAKEWPARAM(4033, BN_CLICKED), 0);
             SetDlgItemTextA(modal, 4036, "30");
             CheckDlgButton(modal, 4054, BST_UNCHECKED);
         },
         [&](HWND modal)
         {
             SendMessageA(modal, WM_COMMAND, MAKEWPARAM(50039, BN_CLICKED), 0);
             // The completion box comes while this step waits; the next
             // step answers it.
             EXPECT_TRUE(export_test::PumpUntil([&] { return dialog->GetState() == korrin::exporting::STATE_IDLE; }));
         },
         [](HWND box)
         {
             EXPECT_NE(ModelText(box).find("Export"), std::string::npos);
             EndDialog(box, IDOK);
         },
         [](HWND modal) { SendMessageA(modal, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0); }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(shot);
    EXPECT_TRUE(export_test::FileExists(path));
}

TEST_F(ExportPresenter, NewsRightsExportWithItsAgencies)
{
    auto* news = new CCatalogMivoNews(info_, false);
    // The news table's reply: one {code, name} row per agency.
    CAlert rows;
    const char* agencies[][2] = {{"AFX", "AFX News"}, {"INT", "Interfax"}, {"REU", "Reuters"}, {"TAS", "TASS"}};
    for (const auto& agency : agencies)
    {
        CAlert row;
        row << std::string(agency[0]) << std::string(agency[1]);
        rows << row;
    }
    // The plugin owns the catalog from here, so an assertion below leaks
    // nothing; the reply is read from its start, as one off the wire is.
    plugin_->AddCatalog(news);
    CAlert reply(rows.get_data(), rows.get_size());
    ASSERT_TRUE(news->OnGetTableReply(news->GetCatalogReqInfo(), reply, 4));
    CDlgExportData dialog(info_, CDlgExportData::KIND_NEWS_RIGHTS);
    HWND window = dialog.CreateDlg(nullptr, 1);
    ASSERT_NE(window, nullptr);
    SetWindowTextA(window, dialog.GetTitle().c_str());
    auto* filter = PeerAs<QCheckBox>(GetDlgItem(window, 3228));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->text().toStdString(), ModelText(GetDlgItem(window, 3228)));
    CheckDlgButton(window, 3228, BST_CHECKED);
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(3228, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, 3228)));
    const LONG_PTR checked[] = {1, 3};
    SetCheckedKeys(GetDlgItem(window, 3489), checked, 2);
    Pump();
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, 3489)));
    auto* status = PeerAs<QLabel>(GetDlgItem(window, 3956));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text().toStdString(), "Export is not in progress");
    Shot(window, "news-rights-export-dialog");
    EXPECT_EQ(dialog.CheckedCodes(), (std::vector<std::string>{"AFX", "REU"}));
    DestroyWindow(window);
}
} // namespace
