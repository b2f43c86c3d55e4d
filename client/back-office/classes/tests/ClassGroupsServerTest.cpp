// The class groups, the calendars and the security class's calendar links
// against the real server: classgroups_server_test.sh starts hestor on a
// database of the throwaway cluster with the classes, groups, calendars and
// links below seeded, and runs this with CLASSGROUPS_SERVER_PHASE=server;
// elsewhere it is skipped. What the saves leave behind the script reads
// back from PostgreSQL.
//
// Seeded: classes 10 "TEN", 11 "ELEVEN", 12 "TWELVE", 13 "THIRTEEN",
// 14 "FOURTEEN", 15 "FIFTEEN" (all type 1); groups 61 "Solo" {12},
// 62 "Trio" {12, 13, 14}; calendars 71 "Bound" (bound by "Trio" and linked
// to class 13), 72 "Free", 73 "Dated" (2024-03-01 non-settlement), 81-100
// "Many01".."Many20".
#include "tests/KorrinTestSupport.h"
#include "tests/PanelServerSupport.h"

#include "classes/CatalogCalendars.h"
#include "classes/CatalogGroupClasses.h"
#include "classes/DlgFilterCalendars.h"
#include "classes/DlgGroupClasses.h"
#include "classes/DlgMivoClass.h"
#include "classes/tests/ClassRows.h"
#include "common/catalogs/CatalogMivoClass.h"

#include <rowvane.h>
#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using korrin_test::PanelServerTest;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::PumpMessages;

namespace
{
using Groups = classes_test::Listed<CCatalogGroupClasses>;
using Calendars = classes_test::Listed<CCatalogCalendars>;
using Classes = classes_test::Listed<CCatalogMivoClass>;

class ClassGroupsServer : public PanelServerTest
{
protected:
    void SetUp() override
    {
        if (!Started("CLASSGROUPS_SERVER_PHASE", "classgroups_server_test.sh"))
            return;
    }

    void TearDown() override
    {
        for (auto it = m_catalogs.rbegin(); it != m_catalogs.rend(); ++it)
        {
            plugin.RemoveCatalog(it->get());
            it->reset();
        }
        m_catalogs.clear();
        PanelServerTest::TearDown();
    }

    template <class Catalog>
    Catalog& Open()
    {
        auto catalog = std::make_unique<Catalog>(plugin.GetPluginGlobalInfo(), false);
        Catalog& made = *catalog;
        plugin.AddCatalog(catalog.get());
        m_catalogs.push_back(std::move(catalog));
        EXPECT_TRUE(template_test::ShowInHost(made, host));
        // Loaded as the program loads it: the reply goes through the plug-in.
        EXPECT_TRUE(plugin.GetPluginGlobalInfo()->QueryCatalog(made.GetCatalogReqInfo(), true, nullptr, 1));
        made.Fill();
        return made;
    }

    static void Click(HWND button)
    {
        SendMessageA(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        PumpMessages();
    }

    // The boxes shown so far, for a failure's message.
    static std::string Boxes()
    {
        std::string text;
        for (const auto& box : win32ui::MessageBoxLog())
            text += "[" + box.caption + ": " + box.text + "] ";
        return text;
    }

    template <class Catalog>
    static int RowOf(Catalog& catalog, const void* object)
    {
        return GetCurrentIndex(catalog.ListWindow(), reinterpret_cast<LONG_PTR>(object));
    }

    std::vector<std::unique_ptr<CCatalog>> m_catalogs;
};
} // namespace

TEST_F(ClassGroupsServer, GroupsAreSavedAndLoseRemovedClasses)
{
    Groups& groups = Open<Groups>();
    ASSERT_EQ(groups.GetObjectsMap().size(), 2u);

    // A new group "G" of the classes 10 and 11, with one calendar link.
    groups.OnRowAdd();
    auto* panel = dynamic_cast<CDlgGroupClasses*>(groups.GetDlgEdit());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsForcedInsert());
    SetWindowTextA(panel->ItemHandle(CDlgGroupClasses::IDC_NAME), "G");
    HWND list = panel->ListWindow();
    const LONG_PTR chosen[] = {10, 11};
    ASSERT_TRUE(SetCheckedKeys(list, chosen, 2));
    PostMessageA(panel->GetHwnd(), CDlgGroupClasses::WM_CHECKS_CHANGED, 0, 0);
    PumpMessages();
    ASSERT_EQ(panel->WorkingRecord().Members, (std::set<int>{10, 11}));
    Mivo::Link link;
    link.CalendarId = 73;
    link.LinkPriority = 5;
    panel->LinksPanel().GetLinks()->ToInsert.push_back(link);
    Click(panel->ItemHandle(korrin::edit::IDC_SAVE));
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << Boxes();

    const Mivo::CInfoGroupClasses* saved = nullptr;
    for (const auto& [id, group] : groups.GetObjectsMap())
        if (group.GroupClassesName == "G")
            saved = &group;
    ASSERT_NE(saved, nullptr) << "the insert reply put the group into the map";
    EXPECT_NE(saved->GroupClassesId, -1);
    EXPECT_EQ(saved->Members, (std::set<int>{10, 11}));
    ASSERT_EQ(saved->GroupLinks.Saved.size(), 1u) << "the added link joined the first list";
    EXPECT_EQ(saved->GroupLinks.Saved[0].CalendarId, 73);
    EXPECT_TRUE(saved->GroupLinks.ToInsert.empty());

    // Class 12 leaves "Solo", its only member, and "Trio" of three.
    EXPECT_TRUE(groups.RemoveClassFromGroups(12));
    // A class in no group: nothing to send.
    EXPECT_FALSE(groups.RemoveClassFromGroups(15));
    ASSERT_TRUE(groups.Requery(groups.GetObjectsMap()));
    EXPECT_EQ(groups.GetObjectsMap().count(61), 0u);
    ASSERT_EQ(groups.GetObjectsMap().count(62), 1u);
    EXPECT_EQ(groups.GetObjectsMap().at(62).Members, (std::set<int>{13, 14}));
}

TEST_F(ClassGroupsServer, CalendarsInUseStayAndSavesMergeTheirDates)
{
    Open<Groups>();
    Calendars& calendars = Open<Calendars>();
    const auto& map = calendars.GetObjectsMap();
    ASSERT_EQ(map.count(71), 1u);

    // Bound by a group and linked to a class: refused, nothing sent.
    ExpectMessageBox(IDOK, "Error",
                     "The element cannot be deleted. It is used in tables: \"Class groups\", \"Security classes\".\n\n"
                     "Table: Calendars\nName: Bound\n");
    calendars.OnRowDelete(RowOf(calendars, &map.at(71)));
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(map.count(71), 1u);

    // Unused: asked, then deleted.
    ExpectMessageBox(IDYES, "Attention!", "Do you really want to remove Free?");
    calendars.OnRowDelete(RowOf(calendars, &map.at(72)));
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(map.count(72), 0u);

    // One changed and one added date.
    Mivo::CInfoCalendar dated = map.at(73);
    ASSERT_EQ(dated.Dates.size(), 1u);
    dated.Dates.clear();
    dated.DatesToUpdate = {Mivo::Date(20240301, true)};
    dated.DatesToInsert = {Mivo::Date(20240302, false)};
    calendars.DlgOnSave(static_cast<const IDomain*>(&dated), false);
    const Mivo::CInfoCalendar& stored = map.at(73);
    EXPECT_EQ(stored.Dates.size(), 2u);
    EXPECT_TRUE(stored.DatesToUpdate.empty() && stored.DatesToInsert.empty() && stored.DatesToDelete.empty());

    // The class filter over twenty calendars and more reads the links once.
    HWND list = calendars.ListWindow();
    CalendarFilterInfo filter;
    filter.kind = 1;
    filter.id = 13;
    const int reads = calendars.ClassLinkReads();
    ASSERT_TRUE(calendars.Filter("", reinterpret_cast<INT_PTR>(&filter)));
    EXPECT_EQ(calendars.ClassLinkReads() - reads, 1);
    EXPECT_EQ(GetNRows(list) - GetNFixedRows(list), 1) << "only Bound: linked to 13 and bound by Trio";
    filter.kind = 2;
    filter.id = 999;
    ASSERT_TRUE(calendars.Filter("", reinterpret_cast<INT_PTR>(&filter)));
    EXPECT_EQ(GetNRows(list) - GetNFixedRows(list), 0) << "a missing group shows none";
    filter.id = -1;
    ASSERT_TRUE(calendars.Filter("", reinterpret_cast<INT_PTR>(&filter)));
    EXPECT_EQ(GetNRows(list) - GetNFixedRows(list), static_cast<int>(map.size()));
}

TEST_F(ClassGroupsServer, AClassSavesItsAddedLinkAfterItself)
{
    Open<CCatalogCalendars>();
    Classes& classes = Open<Classes>();
    const auto& records = classes.GetRecords();
    ASSERT_EQ(records.count(14), 1u);
    classes.SetSelectedObject(&records.at(14), 0);
    classes.OnRowEdit(false);
    auto* panel = dynamic_cast<CDlgMivoClass*>(classes.GetDlgEdit());
    ASSERT_NE(panel, nullptr) << "the classes catalog edits through the class panel";
    ASSERT_NE(panel->GetHwnd(), nullptr);

    // The position code is cleaned and passes; a wrong one is refused.
    HWND code = panel->Item(CDlgMivoClass::IDC_CURTAG);
    SetWindowTextA(code, "ABCDE|A B");
    ExpectMessageBox(IDOK, "Error", "Check if the <Position code> field values are correct:\nABCDE, A B");
    EXPECT_EQ(panel->CheckInputFields(1), 0);
    SetWindowTextA(code, " AB | CD ||EF ");

    Mivo::Link link;
    link.CalendarId = 73;
    link.LinkPriority = 7;
    panel->EditLinks().ToInsert.push_back(link);
    win32ui::ClearMessageBoxLog();
    Click(panel->Item(korrin::edit::IDC_SAVE));
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << Boxes();
    EXPECT_EQ(panel->ItemText(CDlgMivoClass::IDC_CURTAG), "AB|CD|EF");

    // A new class with a code in use.
    classes.OnRowAdd();
    SetWindowTextA(panel->Item(CDlgMivoClass::IDC_CODE), "TEN");
    ExpectMessageBox(IDOK, "", "Class with same code already exist.");
    EXPECT_EQ(panel->CheckInputFields(1), 0);
    EXPECT_EQ(win32ui::testing::PendingMessageBoxAnswers(), 0u);
}
