// The sending-messages panel against the real server, run by
// srvpanels_server_test.sh with SRVPANELS_SERVER_PHASE set (skipped
// elsewhere). Its catalog comes later: a catalog of the template stands in,
// saving as that catalog will, one "ReplaceTable" on "CLIENTS_OF" with the
// user in the key row, BACK_RIGHTS in the options and one TRADER_ORG per
// organization. The pickers are the one part replaced.
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/PanelServerSupport.h"

#include "kit/DlgEditBase.h"
#include "references/DlgSendingMessages.h"

#include "plugin/PluginMivo.h"
#include "ServerTestSupport.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <rowvane.h>

#include <memory>
#include <string>
#include <vector>

using namespace korrin_test;
using server_test::Env;
using win32ui::testing::ExpectMessageBox;

namespace
{
// The start as the server program makes it; once it stands, the panels'
// templates and texts come from the test program, which holds them.
constexpr int SENDING_TYPE = 34;
constexpr int SENDER = 600;

CAlert Pair(const char* name, const CAlert& value)
{
    CAlert pair;
    pair << std::string(name) << value;
    return pair;
}
template <class T>
CAlert Pair(const char* name, const T& value)
{
    CAlert pair;
    pair << std::string(name) << value;
    return pair;
}

// The sending-messages catalog's stand-in: guarded by right 102, it sends
// what the panel hands it and waits for the server's answer.
class SendingCatalog : public StandInCatalog<CInfoSendMsg, SENDING_TYPE>
{
public:
    using StandInCatalog::StandInCatalog;
    int GetCatalogPermId() override { return 102; }

protected:
    const char* Function() const override { return "ReplaceTable"; }
    CAlert Parameters(const CInfoSendMsg& record) const override
    {
        CAlert key;
        key << Pair("CLIENT", record.m_client);
        CAlert organizations;
        for (int organization : record.m_traderOrgs)
            organizations << Pair("TRADER_ORG", organization);
        CAlert options;
        options << Pair("BACK_RIGHTS", static_cast<int>(record.m_backRights));
        CAlert parameters;
        parameters << Pair("TABLENAME", std::string("CLIENTS_OF")) << Pair("KEYROW", key)
                   << Pair("NEWROW", organizations) << Pair("OPTIONS", options);
        return parameters;
    }
};

class NoPickers : public CDlgSendingMessages::Pickers
{
public:
    int PickUser(HWND, int) override { return -1; }
    int PickOrganization(HWND, int, const std::map<int, Mivo::CInfoOrg>& taken) override
    {
        offeredTaken = taken.size();
        return next;
    }
    int next = -1;
    std::size_t offeredTaken = 0;
};

class SrvPanelsSendingServer : public CatalogPanelServerTest<SendingCatalog, CDlgSendingMessages>
{
protected:
    void SetUp() override
    {
        if (!StartedWithPanel("SRVPANELS_SERVER_PHASE", "srvpanels_server_test.sh", SENDING_TYPE))
            return;
        panel->SetPickers(&pickers);
        win32ui::ClearMessageBoxLog();
    }
    bool Enabled(int id) { return IsWindowEnabled(Item(id)) != FALSE; }
    void Click(int id)
    {
        SendMessageA(panel->GetHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
        win32ui::testing::PumpMessages();
    }
    void Show(const CInfoSendMsg& record) { ASSERT_TRUE(panel->SetInfo(&record, false)); }
    // The request's record, as the rule would compare it with the fields.
    bool Changed()
    {
        CInfoSendMsg read = *static_cast<const CInfoSendMsg*>(request->GetData());
        panel->GetInfoFromFields(&read);
        return panel->IsChanged(&read, request->GetData());
    }

    NoPickers pickers;
};
} // namespace

TEST_F(SrvPanelsSendingServer, AddAllWithBackRightsIsStored)
{
    if (phase != "edit")
        GTEST_SKIP() << "phase " << phase;
    korrin::OrganizationsMap all;
    ASSERT_NE(plugin.GetOrganizationsCatalog(&all), nullptr);
    ASSERT_GE(all.size(), 3u);

    // The panel finds users among those loaded, as the catalog window has
    // them once its rows are shown.
    ASSERT_NE(plugin.FindUser(SENDER, true), nullptr);
    const CInfoSendMsg stored(SENDER);
    Show(stored);
    EXPECT_EQ(korrin::edit::WindowText(Item(CDlgSendingMessages::IDC_USER_ID)), "600");
    EXPECT_EQ(korrin::edit::WindowText(Item(CDlgSendingMessages::IDC_USER_NAME)), "Sender S");
    EXPECT_FALSE(Enabled(CDlgSendingMessages::IDC_PICK_USER));
    EXPECT_FALSE(Enabled(CDlgSendingMessages::IDC_CLEAR)) << "nothing to clear";
    EXPECT_FALSE(Changed());

    // The tick alone is a change.
    CheckDlgButton(panel->GetHwnd(), CDlgSendingMessages::IDC_BACK_RIGHTS, BST_CHECKED);
    EXPECT_TRUE(Changed());
    CheckDlgButton(panel->GetHwnd(), CDlgSendingMessages::IDC_BACK_RIGHTS, BST_UNCHECKED);

    // An empty list is refused with 50148 on "Organizations for sending".
    ExpectMessageBox(IDOK, "Error");
    Click(korrin::edit::IDC_SAVE);
    ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_EQ(win32ui::MessageBoxLog()[0].text,
              "Value of field \"Organizations for sending\" is not defined or equal space symbol(s).");
    EXPECT_EQ(GetFocus(), Item(CDlgSendingMessages::IDC_ADD));
    EXPECT_TRUE(catalog->saved.empty());

    // "Add all", a second add offers only the rest, then the tick and Save.
    Click(CDlgSendingMessages::IDC_ADD_ALL);
    EXPECT_EQ(panel->Organizations().size(), all.size());
    EXPECT_TRUE(Enabled(CDlgSendingMessages::IDC_CLEAR));
    pickers.next = all.begin()->first;
    Click(CDlgSendingMessages::IDC_ADD);
    EXPECT_EQ(pickers.offeredTaken, all.size());
    EXPECT_EQ(panel->Organizations().size(), all.size()) << "a held organization is not added twice";
    HWND list = panel->OrganizationList();
    EXPECT_EQ(GetNRows(list) - GetNFixedRows(list), static_cast<int>(all.size()));
    CheckDlgButton(panel->GetHwnd(), CDlgSendingMessages::IDC_BACK_RIGHTS, BST_CHECKED);
    win32ui::ClearMessageBoxLog();
    Click(korrin::edit::IDC_SAVE);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
    ASSERT_EQ(catalog->saved.size(), 1u);
    EXPECT_EQ(catalog->saved[0].m_client, SENDER);
    EXPECT_EQ(catalog->saved[0].m_traderOrgs.size(), all.size());
    EXPECT_EQ(catalog->saved[0].m_backRights, 1);
    EXPECT_EQ(catalog->answers, (std::vector<bool>{true}));

    // Shown anew, the tick is clear again.
    const CInfoSendMsg again = catalog->saved[0];
    Show(again);
    EXPECT_NE(IsDlgButtonChecked(panel->GetHwnd(), CDlgSendingMessages::IDC_BACK_RIGHTS), BST_CHECKED);
    EXPECT_EQ(panel->Organizations().size(), all.size());
}

TEST_F(SrvPanelsSendingServer, NewRowUserChecks)
{
    if (phase != "edit")
        GTEST_SKIP() << "phase " << phase;
    ASSERT_NE(plugin.FindUser(SENDER, true), nullptr);
    const CInfoSendMsg fresh(CDlgSendingMessages::NEW_ROW_USER);
    Show(fresh);
    EXPECT_TRUE(Enabled(CDlgSendingMessages::IDC_PICK_USER));
    struct Case
    {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"   ", "Value of field \"User\" is not defined or equal space symbol(s)."},
        {"999999", "Value of field \"User\" is incorrect."},
    };
    for (const Case& each : cases)
    {
        SetWindowTextA(Item(CDlgSendingMessages::IDC_USER_ID), each.typed);
        win32ui::ClearMessageBoxLog();
        ExpectMessageBox(IDOK, "Error");
        Click(korrin::edit::IDC_SAVE);
        ASSERT_EQ(win32ui::MessageBoxLog().size(), 1u) << each.typed;
        EXPECT_EQ(win32ui::MessageBoxLog()[0].text, each.message);
        EXPECT_EQ(GetFocus(), Item(CDlgSendingMessages::IDC_USER_ID));
    }
    // Leaving the field names the typed user, or nobody.
    SetWindowTextA(Item(CDlgSendingMessages::IDC_USER_ID), "600");
    SendMessageA(panel->GetHwnd(), WM_COMMAND, MAKEWPARAM(CDlgSendingMessages::IDC_USER_ID, EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(Item(CDlgSendingMessages::IDC_USER_ID)));
    EXPECT_EQ(korrin::edit::WindowText(Item(CDlgSendingMessages::IDC_USER_NAME)), "Sender S");
    SetWindowTextA(Item(CDlgSendingMessages::IDC_USER_ID), "999999");
    SendMessageA(panel->GetHwnd(), WM_COMMAND, MAKEWPARAM(CDlgSendingMessages::IDC_USER_ID, EN_KILLFOCUS),
                 reinterpret_cast<LPARAM>(Item(CDlgSendingMessages::IDC_USER_ID)));
    EXPECT_EQ(korrin::edit::WindowText(Item(CDlgSendingMessages::IDC_USER_NAME)), "");
    EXPECT_TRUE(catalog->saved.empty());
}
