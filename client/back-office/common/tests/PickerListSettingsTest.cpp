// The pickers' lists keep their settings from one opening to the next: the
// organization and news-agency pickers on the window model, over shared
// catalogs filled from table replies, each under its own kind and key with
// the catalog's title as the list's name.
#include "common/pickers/DlgSelectNewsAgencies.h"
#include "common/pickers/DlgSelectOrganization.h"
#include "kit/TableSettingsStore.h"
#include "kit/tests/SettingsStoreSupport.h"
#include "tables/CatalogRows.h"
#include "tests/KorrinTestSupport.h"
#include "tests/RefCatTestSupport.h"

#include <rowvane.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using refcat_test::Load;
using refcat_test::Rows;
using win32ui::testing::EndWith;
using win32ui::testing::RunModal;
using win32ui::testing::Step;

namespace
{
// Holds a plug-in without a connection, the two catalogs the pickers read, and a settings store of
// the test's own. The dialogs are made anew for each opening, so the store is the one thing here
// that carries a sort order between them.
class PickerListSettings : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        // Opened before the plug-in and the catalogs are set up, so it is in place by the time a
        // picker looks for its settings.
        settingsStore.emplace("picker-list-settings");
        m_plugin.StartOffline();
        m_info = m_plugin.GetPluginGlobalInfo();
        m_news = new CCatalogMivoNews(m_info, false);
        ASSERT_TRUE(Load(*m_news, Rows()
                                      .Row(std::string("REU"), std::string("Reuters"))
                                      .Row(std::string("int"), std::string("Interfax"))));
        // Added after its rows are loaded, so the picker finds a filled catalog. The raw pointer
        // is kept to read the title later.
        m_plugin.AddCatalog(m_news);
        m_organizations = new CCatalogMivoOrganization(m_info, false);
        ASSERT_TRUE(Load(*m_organizations, Rows()
                                               .Row(9, 5, std::string("Late Corp"), std::string(), std::string())
                                               .Row(4, 40, std::string("Bank"), std::string(), std::string())));
        m_plugin.AddCatalog(m_organizations);
    }
    void TearDown() override
    {
        // Closed before the base class tears down the window model, in the reverse order of SetUp.
        settingsStore.reset();
        KorrinModelTest::TearDown();
    }

    // Optional so that it can be opened in SetUp and closed in TearDown, and does not live as long
    // as the fixture.
    std::optional<korrin_test::TestSettingsStore> settingsStore;
    korrin_test::TestMivo m_plugin;
    CGlobalInfo* m_info = nullptr;
    CCatalogMivoNews* m_news = nullptr;
    CCatalogMivoOrganization* m_organizations = nullptr;
};

// One picker: how to run it with the steps, its list, the kind and key its
// settings are kept under and the title of the catalog that names them.
struct PickerCase
{
    const char* what;
    // Builds a new dialog on each call, so nothing in a dialog object can carry the sort order
    // over to the second opening.
    std::function<void(std::vector<Step>)> run;
    int list;
    int kind;
    const char* key;
    std::string title;
};

TEST_F(PickerListSettings, ASortFieldSetInTheListIsKeptAndComesBackAtTheNextOpening)
{
    const PickerCase cases[] = {
        {"news agencies",
         [this](std::vector<Step> steps)
         {
             // A throwaway selection: it must outlive the dialog that points to it, and its
             // content is not checked.
             CDlgSelectNewsAgencies::Codes codes;
             CDlgSelectNewsAgencies dialog(m_info, &codes, false);
             RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps));
         },
         CDlgSelectNewsAgencies::IDC_LIST, CDlgSelectNewsAgencies::SETTINGS_KIND,
         CDlgSelectNewsAgencies::SETTINGS_KEY, m_news->GetCatalogTitle()},
        {"organizations",
         [this](std::vector<Step> steps)
         {
             CDlgSelectOrganization dialog(m_info, -1, nullptr, nullptr);
             RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps));
         },
         CDlgSelectOrganization::IDC_LIST, CDlgSelectOrganization::SETTINGS_KIND,
         CDlgSelectOrganization::SETTINGS_KEY, m_organizations->GetCatalogTitle()},
    };
    for (const PickerCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Copied into a local so that the steps can capture it by value.
        const int list = c.list;
        // The first opening sorts the list and leaves by Cancel, so the settings must be kept even
        // when the choice itself is dropped.
        c.run({[list](HWND modal)
                       {
                           const SORTFIELD field{1, ROWVANE_SORT_DESCENDING};
                           // A failed assertion leaves this step but not the test; the check of
                           // the stored settings below would then fail as well.
                           ASSERT_TRUE(ListSetSortFields(GetDlgItem(modal, list), 1, &field));
                       },
                       EndWith(IDCANCEL)});

        // Read straight from the store between the two openings, which separates a failure to save
        // from a failure to apply.
        TableSettingsStore::Settings settings;
        ASSERT_TRUE(korrin_test::StoredSettings(c.kind, c.key, settings));
        EXPECT_EQ(c.title, settings.name);
        ASSERT_EQ(1u, settings.sortFields.size());
        EXPECT_EQ(1, settings.sortFields[0].column);
        EXPECT_EQ(ROWVANE_SORT_DESCENDING, settings.sortFields[0].direction);

        // The next opening applies them to its list.
        bool checked = false;
        c.run({[list, &checked](HWND modal)
                       {
                           HWND shown = GetDlgItem(modal, list);
                           // With no room and a null buffer the call just returns the number of
                           // sort fields; the second call fetches the one field.
                           ASSERT_EQ(1, ListGetSortFields(shown, 0, nullptr));
                           SORTFIELD field{};
                           ListGetSortFields(shown, 1, &field);
                           EXPECT_EQ(1, field.column);
                           EXPECT_EQ(ROWVANE_SORT_DESCENDING, field.direction);
                           // Set last, so an assertion that fails earlier in the step leaves it
                           // false.
                           checked = true;
                       },
                       EndWith(IDCANCEL)});
        // Without this flag a step that did not run at all would pass unnoticed.
        EXPECT_TRUE(checked);
    }
}
} // namespace
