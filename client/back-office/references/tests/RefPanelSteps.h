// What a person does at a reference panel in its catalog's window, as the
// reference panels' tests do it: a field typed in one go, a field's text, a
// click on Save and what comes of it; and the row panels and their controls
// by the names those tests use.
#pragma once

#include "tests/KorrinTestSupport.h"

#include "kit/DlgEditBase.h"
#include "kit/RowPanel.h"
#include "tables/CatalogRows.h"
#include "tables/NewsPanelIds.h"
#include "tables/OrganizationsPanelIds.h"
#include "velcore/catalog/Catalog.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <string>

namespace refpanel_steps
{
// The row panels and their controls, by the names the tests use.
using OrganisationPanel = TRowPanel<korrin::tables::Organizations>;
using AgencyPanel = TRowPanel<korrin::tables::News>;
inline constexpr int NEWS_CODE = NewsPanelIds::IDC_CODE;
inline constexpr int NEWS_NAME = NewsPanelIds::IDC_NAME;
inline constexpr int ORG_CODE = OrganizationsPanelIds::IDC_CODE;
inline constexpr int ORG_NAME = OrganizationsPanelIds::IDC_NAME;
inline constexpr int ORG_ADDRESS = OrganizationsPanelIds::IDC_ADDRESS;
inline constexpr int ORG_EMAIL = OrganizationsPanelIds::IDC_MAIL;

inline void Type(CDlgCatalog& panel, int id, const std::string& text)
{
    SetWindowTextA(GetDlgItem(panel.GetHwnd(), id), text.c_str());
    win32ui::testing::PumpMessages();
}

inline std::string TextOf(CDlgCatalog& panel, int id)
{
    return korrin::edit::WindowText(GetDlgItem(panel.GetHwnd(), id));
}

inline void Save(CDlgCatalog& panel)
{
    HWND save = GetDlgItem(panel.GetHwnd(), korrin::edit::IDC_SAVE);
    SendMessageA(panel.GetHwnd(), WM_COMMAND, MAKEWPARAM(korrin::edit::IDC_SAVE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(save));
    win32ui::testing::PumpMessages();
}

// Save refused with exactly this message under "Error", an error box.
inline void ExpectRefused(CDlgCatalog& panel, const std::string& text)
{
    win32ui::ClearMessageBoxLog();
    win32ui::testing::ExpectMessageBox(IDOK, "Error", text);
    Save(panel);
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u) << text;
    EXPECT_EQ(log[0].caption, "Error");
    EXPECT_EQ(log[0].text, text);
    EXPECT_EQ(log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

// Save accepted: no box, the server's reply handed to the plug-in.
template <class Plugin>
void ExpectStored(Plugin& plugin, CDlgCatalog& panel, const std::string& function)
{
    win32ui::ClearMessageBoxLog();
    Save(panel);
    const auto log = win32ui::MessageBoxLog();
    EXPECT_TRUE(log.empty()) << log[0].text;
    ASSERT_FALSE(korrin_test::PushedAlerts::DeliverTo(plugin, function).empty()) << "no reply of " << function;
}
} // namespace refpanel_steps
