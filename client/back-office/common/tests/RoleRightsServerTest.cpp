// The trade-role panel against the real server: rolerights_server_test.sh
// starts hestor with trade roles 7 and 8 in one group of two users, role 7
// holding class 4 "C" with firm F0 and agency AK, and runs this with
// ROLERIGHTS_SERVER_PHASE=panel; elsewhere it is skipped. Showing role 7
// reads the users in the role, the agencies, the letters, the firms and the
// tags in this order and refills the editor once; saving new letters, firm,
// tags and agencies writes them (the script reads the tables back); an
// unchanged save sends nothing; a save the server refuses for a conflict
// with role 8 shows the error list and keeps the panel changed.
#include "tests/PanelServerSupport.h"
#include "tests/RoleRightsTestSupport.h"
#include "tests/ServerLogSupport.h"

#include "common/panels/DlgShowError.h"

#include "ServerTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace korrin_test;
using namespace korrin::rights;
using server_test::Env;
using win32ui::testing::EndWith;
using win32ui::testing::RunModal;

namespace
{
// The requests the server logged since the mark, as "Function TableName".
std::vector<std::string> LoggedRequests(std::size_t from)
{
    return RequestsSince(from, [](const std::vector<std::string>&) { return true; });
}

// The log lands a moment after the reply: read until count lines are there.
std::vector<std::string> WaitForRequests(std::size_t from, std::size_t count)
{
    return RequestsSince(from, [count](const std::vector<std::string>& requests) { return requests.size() >= count; });
}

// The mark of the requests made so far, taken once the last of them has
// landed in the log: a mark taken before that would count it as made later.
std::size_t MarkAfter(const std::string& last)
{
    return RequestsSince(0, [&last](const std::vector<std::string>& requests)
                         { return !requests.empty() && requests.back() == last; })
        .size();
}

std::vector<std::string> GetTables(const std::vector<std::string>& requests)
{
    std::vector<std::string> tables;
    for (const std::string& request : requests)
        if (request.rfind("GetTable ", 0) == 0)
            tables.push_back(request.substr(9));
    return tables;
}

class RoleRightsServer : public PanelServerTest
{
protected:
    void SetUp() override
    {
        previousFactory = SetPermsEditorFactory(
            [this](CGlobalInfo* globalInfo, int)
            {
                auto made = std::make_unique<RecordingEditor>(globalInfo);
                editor = made.get();
                return made;
            });
        if (!Started("ROLERIGHTS_SERVER_PHASE", "rolerights_server_test.sh"))
            return;
        catalog = new RoleCatalogForTest(plugin.GetPluginGlobalInfo());
        plugin.AddCatalog(catalog);
        ASSERT_TRUE(template_test::ShowInHost(*catalog, host));
        ASSERT_TRUE(catalog->Requery(catalog->GetObjectsMap()));
        panel = catalog->Panel();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override
    {
        if (catalog)
        {
            plugin.RemoveCatalog(catalog);
            delete catalog;
        }
        PanelServerTest::TearDown();
        SetPermsEditorFactory(previousFactory);
    }

    PermsEditorFactory previousFactory;
    RecordingEditor* editor = nullptr;
    RoleCatalogForTest* catalog = nullptr;
    CDlgRolePerm* panel = nullptr;
};
} // namespace

TEST_F(RoleRightsServer, RoleSevenIsReadSavedAndRefused)
{
    ASSERT_EQ(catalog->GetObjectsMap().count(7), 1u);
    const Mivo::CInfoRolePerm role = catalog->GetObjectsMap().at(7);
    EXPECT_EQ(role.Name, "Desk");

    // The catalog's requery reads the roles last.
    const std::size_t before = MarkAfter("GetTable ROLE_PERM");
    const int refills = editor->refills;
    ASSERT_TRUE(panel->SetInfo(&catalog->GetObjectsMap().at(7), false));
    EXPECT_EQ(GetTables(WaitForRequests(before, 5)),
              (std::vector<std::string>{"NUM_USERS_IN_ROLE", "USER_NA", "USER_SP", "USER_SF", "USER_ST"}));
    EXPECT_EQ(editor->refills, refills + 1) << "once, after the last rights answer";
    ASSERT_EQ(editor->perm.m_classPerms.count(4), 1u);
    EXPECT_EQ(editor->perm.m_classPerms.at(4).m_perms, "C");
    EXPECT_EQ(editor->firm.m_firms.at(4).m_firmId, "F0");
    EXPECT_EQ(korrin::edit::WindowText(GetDlgItem(panel->GetHwnd(), CDlgRolePerm::IDC_USERS_LABEL)), "Role users: 2");
    EXPECT_EQ(panel->CommonPage()->SavedNews().m_agencies, (std::set<std::string>{"AK"}));
    EXPECT_FALSE(panel->IsChanged(nullptr, nullptr));

    // New letters (unsorted), firm, tags and agencies; class 4 loses its row.
    editor->perm.Clear();
    editor->Edit(3, "ts");
    editor->firm.Clear();
    editor->firm.AddInfoFirmIdClientCode(3, "F1", "C1");
    editor->tags.clear();
    editor->tags[3].Add({5, 1});
    panel->CommonPage()->EditedNews().m_agencies = {"AK", "BL"};
    win32ui::ClearMessageBoxLog();
    EXPECT_EQ(panel->OnSave(), 1);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    EXPECT_FALSE(editor->changed);
    EXPECT_FALSE(panel->IsChanged(nullptr, nullptr));
    EXPECT_EQ(panel->SavedPerm().m_classPerms.at(3).m_perms, "ts");
    const std::vector<std::string> saved = WaitForRequests(before + 5, 3);
    EXPECT_NE(std::find(saved.begin(), saved.end(), "ReplaceTable USER_SP_SF_ST"), saved.end());
    EXPECT_NE(std::find(saved.begin(), saved.end(), "ReplaceTable USER_NA"), saved.end());

    // Nothing changed: no rights request goes out.
    const std::size_t afterSave = LoggedRequests(0).size();
    EXPECT_EQ(panel->OnSave(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (const std::string& request : LoggedRequests(afterSave))
        EXPECT_EQ(request.rfind("ReplaceTable", 0), std::string::npos) << request;

    // Letters on class 9 that differ from role 8's in the same group: the
    // server refuses, the list shows why, the save fails silently.
    editor->Edit(9, "S");
    editor->firm.AddInfoFirmIdClientCode(9, "F9", "");
    win32ui::ClearMessageBoxLog();
    std::string shown;
    int answer = -1;
    RunModal([&] { return static_cast<INT_PTR>(answer = panel->OnSave()); },
             {[&](HWND modal)
              {
                  EXPECT_EQ(korrin::edit::WindowText(modal), "Error");
                  shown = korrin::edit::WindowText(GetDlgItem(modal, CDlgShowError::IDC_TEXT));
              },
              EndWith(IDOK)});
    EXPECT_EQ(answer, 0);
    EXPECT_NE(shown.find("- Classes with conflicts of rights:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Roles: 8"), std::string::npos) << shown;
    EXPECT_TRUE(win32ui::MessageBoxLog().empty()) << "no further box";
    EXPECT_TRUE(panel->IsChanged(nullptr, nullptr)) << "the role stays changed";
    EXPECT_FALSE(panel->IsSaving());
}
