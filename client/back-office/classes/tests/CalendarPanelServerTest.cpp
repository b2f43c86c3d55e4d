// The calendar panel against the real server: calpanels_server_test.sh
// starts hestor on a fresh database and runs this with
// CALPANELS_SERVER_PHASE=panel; elsewhere it is skipped. A new calendar "C1"
// gets two dates through the add row and is saved; the script then reads
// dbo.CALENDARS and dbo.CALENDAR_DATES.
#include "tests/CatalogPanelSupport.h"
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/PanelServerSupport.h"

#include "classes/CatalogCalendars.h"
#include "classes/DlgCalendars.h"

#include "ServerTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

using namespace korrin_test;
using server_test::Env;

namespace
{
// The real calendars catalog joined to its real panel, with the list window's presence made
// visible to the test.
class PanelCalendars : public template_test::CatalogWithPanel<CCatalogCalendars, CDlgCalendars>
{
public:
    using CatalogWithPanel::CatalogWithPanel;

    int GetCatalogPermId() override { return 220; }
    bool HasList() { return ListWindow() != nullptr; }
};

class CalendarPanelServer : public PanelServerTest
{
protected:
    void SetUp() override
    {
        if (!Started("CALPANELS_SERVER_PHASE", "calpanels_server_test.sh"))
            return;
    }

    void TearDown() override
    {
        // The pointer is still null when the run was skipped. Otherwise the catalog leaves the
        // plug-in before it is deleted, so the plug-in keeps no pointer to freed memory, and both
        // happen before the base tears down.
        if (catalog)
        {
            plugin.RemoveCatalog(catalog);
            delete catalog;
        }
        PanelServerTest::TearDown();
    }

    std::string Label(CDlgCalendars& panel)
    {
        return korrin::edit::WindowText(GetDlgItem(panel.GetHwnd(), korrin::edit::IDC_MESSAGE_LABEL));
    }

    PanelCalendars* catalog = nullptr;
};

} // namespace

TEST_F(CalendarPanelServer, ANewCalendarWithTwoDatesIsStored)
{
    catalog = new PanelCalendars(plugin.GetPluginGlobalInfo());
    plugin.AddCatalog(catalog);
    ASSERT_TRUE(template_test::ShowInHost(*catalog, host));
    // Checked first because GetDlgEdit makes the panel only while there is a list window.
    ASSERT_TRUE(catalog->HasList());
    ASSERT_NE(catalog->GetDlgEdit(), nullptr) << "the panel window could not be made";
    catalog->OnRowAdd();
    CDlgCalendars* panel = catalog->Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsForcedInsert());

    SetWindowTextA(GetDlgItem(panel->GetHwnd(), CDlgCalendars::IDC_NAME), "C1");
    // AddNewDate takes its values from the add row, so each date is put there first. The two dates
    // differ in their type flag, so both kinds are stored.
    panel->NewDate() = Mivo::Date(20240101, false);
    ASSERT_TRUE(panel->AddNewDate());
    panel->NewDate() = Mivo::Date(20240102, true);
    ASSERT_TRUE(panel->AddNewDate());

    HWND save = GetDlgItem(panel->GetHwnd(), korrin::edit::IDC_SAVE);
    // Sent as the button's own click, so the save runs through the panel's command handling. The
    // pump afterwards handles what was posted meanwhile.
    SendMessageA(panel->GetHwnd(), WM_COMMAND, MAKEWPARAM(korrin::edit::IDC_SAVE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(save));
    win32ui::testing::PumpMessages();
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());

    // A second catalog with a map of its own: finding "C1" there shows that the server returned
    // it, not that the first catalog still remembers it.
    CCatalogCalendars reader(plugin.GetPluginGlobalInfo(), false);
    plugin.AddCatalog(&reader);
    ASSERT_TRUE(reader.Requery(reader.GetObjectsMap()));
    bool found = false;
    for (const auto& entry : reader.GetObjectsMap())
        found = found || entry.second.CalendarName == "C1";
    plugin.RemoveCatalog(&reader);
    EXPECT_TRUE(found);
}
