// The firm panel against the real server: editbase_server_test.sh starts
// hestor with the firm ABC in the port's firm list and runs this with
// FIRMS_SERVER_PHASE=panel; elsewhere it is skipped. The panel refuses a
// blank code, a code with a comma and a code in use in another letter case,
// all as marks; it stores "X1  " as "X1", sends nothing for a stored firm,
// and shows the catalog's send failure under "Error" once the connection is
// gone. The script then reads the port's list.
#include "tests/CatalogPanelSupport.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/PanelServerSupport.h"

#include "firms/CatalogFirms.h"
#include "firms/DlgFirms.h"

#include "ServerTestSupport.h"
#include "velcore/plugin/RequestCounter.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace korrin_test;
using server_test::Env;

namespace
{
// The firms catalog with its panel, as its window shows it.
using PanelFirms = template_test::CatalogWithPanel<CCatalogFirms, CDlgFirms>;

// The plug-in as the server admits it; once admitted, its dialogs and texts
// are the test program's, where the plug-in's resources are linked.
// The selections the code field is asked for, in order.
std::vector<std::pair<int, int>> g_selections;
WNDPROC g_editProc = nullptr;

LRESULT CALLBACK RecordSelections(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == EM_SETSEL)
        g_selections.emplace_back(static_cast<int>(wparam), static_cast<int>(lparam));
    return CallWindowProcA(g_editProc, window, message, wparam, lparam);
}

class FirmsServer : public PanelServerTest
{
protected:
    void SetUp() override
    {
        if (!Started("FIRMS_SERVER_PHASE", "editbase_server_test.sh"))
            return;
    }

    void TearDown() override
    {
        for (CCatalog* catalog : {static_cast<CCatalog*>(panelCatalog), static_cast<CCatalog*>(reader)})
            if (catalog)
            {
                plugin.RemoveCatalog(catalog);
                delete catalog;
            }
        PanelServerTest::TearDown();
    }

    // Types the code and presses Save as the button does.
    void Save(CDlgFirms& panel, const char* code)
    {
        HWND field = GetDlgItem(panel.GetHwnd(), CDlgFirms::IDC_CODE);
        SetWindowTextA(field, code);
        HWND save = GetDlgItem(panel.GetHwnd(), korrin::edit::IDC_SAVE);
        SendMessageA(panel.GetHwnd(), WM_COMMAND, MAKEWPARAM(korrin::edit::IDC_SAVE, BN_CLICKED),
                     reinterpret_cast<LPARAM>(save));
        win32ui::testing::PumpMessages();
    }
    std::string Label(CDlgFirms& panel)
    {
        return korrin::edit::WindowText(GetDlgItem(panel.GetHwnd(), korrin::edit::IDC_MESSAGE_LABEL));
    }

    PanelFirms* panelCatalog = nullptr;
    CCatalogFirms* reader = nullptr;
};
} // namespace

TEST_F(FirmsServer, PanelChecksStoresAndReportsTheFailedSend)
{
    panelCatalog = new PanelFirms(plugin.GetPluginGlobalInfo());
    plugin.AddCatalog(panelCatalog);
    ASSERT_TRUE(template_test::ShowInHost(*panelCatalog, host));
    // The catalog is not read yet: the uniqueness check reads it itself.
    panelCatalog->OnRowAdd();
    CDlgFirms* panel = panelCatalog->Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsForcedInsert());
    HWND field = GetDlgItem(panel->GetHwnd(), CDlgFirms::IDC_CODE);
    ASSERT_TRUE(IsWindowEnabled(field));

    Save(*panel, "   ");
    EXPECT_EQ(Label(*panel), "Please complete all required fields.");

    g_editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordSelections)));
    g_selections.clear();
    Save(*panel, "A,B");
    SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_editProc));
    EXPECT_EQ(Label(*panel), "Invalid character");
    ASSERT_GE(g_selections.size(), 2u);
    const std::vector<std::pair<int, int>> last(g_selections.end() - 2, g_selections.end());
    EXPECT_EQ(last, (std::vector<std::pair<int, int>>{{-1, 0}, {1, 2}}));

    Save(*panel, "abc");
    EXPECT_EQ(Label(*panel), "This value is already in use.");
    EXPECT_TRUE(panelCatalog->IsDataLoaded()) << "the check read the catalog";
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << "input errors are marks, not boxes";

    Save(*panel, "X1  ");
    EXPECT_EQ(Label(*panel), "");
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());

    reader = new CCatalogFirms(plugin.GetPluginGlobalInfo(), false);
    plugin.AddCatalog(reader);
    ASSERT_TRUE(reader->Requery(reader->GetObjectsMap()));
    std::vector<std::string> names;
    const Mivo::CInfoFirm* stored = nullptr;
    for (const auto& entry : reader->GetObjectsMap())
    {
        names.push_back(entry.second.FirmName);
        if (entry.second.FirmName == "ABC")
            stored = &entry.second;
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "X1"), names.end()) << "stored without its trailing blanks";
    ASSERT_NE(stored, nullptr);

    // A stored firm: read-only, and Save sends nothing (no request number
    // is drawn).
    const Mivo::CInfoFirm abc = *stored;
    ASSERT_TRUE(panel->SetInfo(&abc, false));
    EXPECT_FALSE(IsWindowEnabled(field));
    const int before = GetUniqueRequestNumber();
    EXPECT_EQ(panel->OnSave(), 1);
    EXPECT_EQ(GetUniqueRequestNumber(), before + 1);

    // The connection gone: the catalog's send failure is shown under "Error".
    // The connection is taken down at once (a disconnect only asks its
    // thread to stop, and a frame queued meanwhile may still leave).
    const Mivo::CInfoFirm fresh;
    ASSERT_TRUE(panel->SetInfo(&fresh, false, true));
    MA_Destroy();
    win32ui::ClearMessageBoxLog();
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Error saving changes in catalog.");
    Save(*panel, "Y2");
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].caption, "Error");
    EXPECT_EQ(win32ui::MessageBoxLog()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}
