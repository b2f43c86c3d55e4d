// The client-code import tool window (203) in a frame of the program and
// the report of failed codes (3637) as an administrator sees them under the
// presenter: peers show the model's texts, a click on the "..." peer
// reaches the model as its own click and its file choice fills the path,
// and a screenshot of each for people to look at.
#include "tests/presenter/OfflinePluginSupport.h"
#include "rights/RightsImportDialogs.h"

#include "richedit.h"
#include "win32ui/testing/ProgramFileTurn.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

using namespace korrin::rightsimport;

namespace
{
using korrin_presenter::ModelText;

class RightsImportPresenter : public korrin_presenter::OfflinePluginPresenter<>
{
    // The folders the dialogs remember go to "Pathes.ini" beside the test
    // programs, which the other test programs' export tests read and write.
    ProgramFileTurn m_pathesTurn{"Pathes.ini"};

protected:
    void SetUp() override
    {
        OfflinePluginPresenter::SetUp();
        RegisterWindowClass("RightsImportFrame", &DefWindowProcA, FaceBrush());
    }
};

TEST_F(RightsImportPresenter, TheClientCodeImportInItsFrame)
{
    CDlgImportUserClientCodesPerms dialog(plugin_->GetPluginGlobalInfo());
    // The program's tool frame: the child dialog fills its client area.
    HWND frame = CreateWindowExA(0, "RightsImportFrame", dialog.GetTitle().c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                 0, 470, 370, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    HWND window = dialog.CreateDlg(frame, 1);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    Pump();

    auto* start = PeerAs<QPushButton>(GetDlgItem(window, IDC_START));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text().toStdString(), ModelText(GetDlgItem(window, IDC_START)));
    EXPECT_EQ(start->text().toStdString(), "Start import");
    auto* label = PeerAs<QLabel>(GetDlgItem(window, 3499));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), "Import file");

    // The folder the choice starts from is the paths setting; the chosen
    // file lands in the path field and its peer.
    win32ui::testing::ExpectFileDialog("/data/import/codes-2026-12.txt");
    auto* browse = PeerAs<QPushButton>(GetDlgItem(window, IDC_BROWSE));
    ASSERT_NE(browse, nullptr);
    QTest::mouseClick(browse, Qt::LeftButton);
    Pump();
    EXPECT_EQ(win32ui::testing::PendingSystemDialogAnswers(), 0u);
    EXPECT_EQ(ModelText(GetDlgItem(window, IDC_PATH)), "/data/import/codes-2026-12.txt");
    auto* path = PeerAs<QLineEdit>(GetDlgItem(window, IDC_PATH));
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->text().toStdString(), "/data/import/codes-2026-12.txt");
    const std::vector<win32ui::testing::SystemDialogCall> calls = win32ui::testing::SystemDialogCalls();
    ASSERT_FALSE(calls.empty());
    Shot(frame, "rights-import-dialog");
    DestroyWindow(window);
    DestroyWindow(frame);
}

TEST_F(RightsImportPresenter, TheReportOfFailedCodes)
{
    std::string codes;
    for (int i = 1; i <= 60; ++i)
        codes += (i > 1 ? ", " : "") + std::string("CODE") + std::to_string(i);
    const std::string report = "Upload was completed successfully\r\n940 codes processed successfully.\r\n"
                               "Failed processing \x96 60 codes:\r\n" +
                               codes;
    CDlgImportShowReport dialog(plugin_->GetPluginGlobalInfo(), report);
    HWND window = dialog.CreateDlg(nullptr, 1);
    ASSERT_NE(window, nullptr);
    Pump();
    EXPECT_EQ(ModelText(window), "Import results");
    EXPECT_EQ(ModelText(GetDlgItem(window, IDC_REPORT)), report);
    EXPECT_EQ(SendDlgItemMessageA(window, IDC_REPORT, EM_GETTYPOGRAPHYOPTIONS, 0, 0) & TO_ADVANCEDTYPOGRAPHY,
              TO_ADVANCEDTYPOGRAPHY);
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    SendDlgItemMessageA(window, IDC_REPORT, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(format.wAlignment, PFA_JUSTIFY);
    DWORD first = 1;
    DWORD last = 1;
    SendDlgItemMessageA(window, IDC_REPORT, EM_GETSEL, reinterpret_cast<WPARAM>(&first),
                        reinterpret_cast<LPARAM>(&last));
    EXPECT_EQ(first, 0u) << "the report opens unselected";
    EXPECT_EQ(last, 0u);
    EXPECT_EQ(GetFocus(), GetDlgItem(window, IDOK));
    Shot(window, "rights-import-report");
    DestroyWindow(window);
}
} // namespace
