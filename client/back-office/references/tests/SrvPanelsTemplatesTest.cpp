// The three server panels open over their templates in both languages, with
// the captions and list titles from the string table; no server is needed.
#include "tests/CatalogTemplateTestSupport.h"
#include "tests/KorrinTestSupport.h"

#include "references/DlgDataSource.h"
#include "kit/DlgEditBase.h"
#include "references/DlgSendingMessages.h"
#include "vendles/DlgVENDLE.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <rowvane.h>

#include <memory>
#include <string>

namespace
{
// Hosts the plugin for each test and adds the two things the panels are built from: a firm catalog
// and a request per panel.
class SrvPanelsTemplates : public template_test::HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        // The catalog is built from the plugin's global info, so the base SetUp has to run first.
        catalog = std::make_unique<template_test::FirmCatalog>(plugin.GetPluginGlobalInfo());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the catalog goes while the plugin it was built from still
        // stands.
        catalog.reset();
        HostedPluginTest::TearDown();
    }
    template <class Panel>
    std::unique_ptr<Panel> Open(int type)
    {
        // The panel gets a raw pointer to the request, so the fixture keeps the request. Growth of
        // the vector moves the unique_ptrs, not the requests, and earlier panels keep valid
        // pointers.
        requests.emplace_back(plugin.GetPluginGlobalInfo()->CreateRequest(type));
        auto panel = std::make_unique<Panel>(catalog.get(), requests.back().get(), plugin.GetPluginGlobalInfo());
        // EXPECT does not stop the test and the panel is returned even without a window, hence the
        // ASSERT on GetHwnd after each Open.
        EXPECT_NE(panel->CreateDlg(host, 1), nullptr);
        return panel;
    }
    std::string Text(CDlg& panel, int id) { return korrin::edit::WindowText(GetDlgItem(panel.GetHwnd(), id)); }

    std::unique_ptr<template_test::FirmCatalog> catalog;
    std::vector<std::unique_ptr<IRequestInfo>> requests;
};
} // namespace

TEST_F(SrvPanelsTemplates, ServerManagementCaptionsAndColumns)
{
    auto panel = Open<CDlgVENDLE>(6);
    ASSERT_NE(panel->GetHwnd(), nullptr);
    EXPECT_EQ(Text(*panel, CDlgVENDLE::IDC_ADMIN_LABEL), "Administrator");
    EXPECT_EQ(Text(*panel, CDlgVENDLE::IDC_LISTED_SERVERS), "On listed Access Servers");
    EXPECT_EQ(Text(*panel, CDlgVENDLE::IDC_ALL_PERMISSIONS), "All permissions");
    EXPECT_EQ(Text(*panel, korrin::edit::IDC_SAVE), "Save");
    HWND list = panel->ServerList();
    ASSERT_NE(list, nullptr);
    char title[64] = {};
    GetCellText(list, 0, 1, title, sizeof title);
    EXPECT_STREQ(title, "Server");
}

TEST_F(SrvPanelsTemplates, SendingMessagesAndDataSourceOpen)
{
    auto sending = Open<CDlgSendingMessages>(34);
    ASSERT_NE(sending->GetHwnd(), nullptr);
    EXPECT_EQ(Text(*sending, CDlgSendingMessages::IDC_ORGS_GROUP), "Organizations for sending");
    char title[64] = {};
    GetCellText(sending->OrganizationList(), 0, 0, title, sizeof title);
    EXPECT_STREQ(title, "Organization code");

    // The first panel is still alive here, so both windows exist together over the same host and
    // catalog.
    auto source = Open<CDlgDataSource>(56);
    ASSERT_NE(source->GetHwnd(), nullptr);
    EXPECT_EQ(SendMessageA(GetDlgItem(source->GetHwnd(), CDlgDataSource::IDC_AUTH_TYPE), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Text(*source, CDlgDataSource::IDC_PASSWORD), "Edit password");
}
