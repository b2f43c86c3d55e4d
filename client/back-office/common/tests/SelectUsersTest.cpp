// The user selection dialog on the window model, over a fixed list of found
// users paged as the server pages them (the search runs on the dialog's own
// worker thread): the first page and its selection, the typing pause, Clear
// with nothing changed, choosing a user through the caller's check, rows of
// users the store does not know, the placeholder user, and the list settings
// kept when the dialog closes. The real server's side is SelectUsersServer.
#include "common/catalogs/CatalogMivoUsers.h"
#include "common/pickers/DlgSelectUsers.h"
#include "kit/TableSettingsStore.h"
#include "kit/tests/SettingsStoreSupport.h"
#include "tests/KorrinTestSupport.h"
#include "tests/DialogStepsSupport.h"

#include <afxsettingsstore.h>
#include <rowvane.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace korrin_test::dialog_steps;
using namespace korrin::selectusers;

namespace
{
// The search over fixed lists by text, counting what it is asked.
class FixtureUsersDialog : public CDlgSelectUsers
{
public:
    FixtureUsersDialog(CGlobalInfo* info, int userId, std::map<std::string, std::vector<int32_t>> lists)
        : CDlgSelectUsers(info, userId, nullptr), m_lists(std::move(lists))
    {
    }
    // Waits here, not in the base, because the worker thread may still be inside Search: once this
    // body ends, the lists, the lock and the record it uses are destroyed.
    ~FixtureUsersDialog() override { WaitForSearch(); }

    // Hands out a copy made under the lock, so a test can look through it while the search thread
    // adds further entries.
    std::vector<std::pair<std::string, uint32_t>> Asked()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_asked;
    }

protected:
    // Answers one page as the dialog expects it: total is the whole number found, and ids is
    // indexed from the first user found, not from the start of the page. A text without a list
    // finds nothing, since the lookup adds an empty list for it.
    void Search(const std::string&, const std::string& text, uint32_t firstIndex, int32_t& total,
                std::vector<int32_t>& ids) override
    {
        {
            // The lock covers only the record, which the test's thread reads through Asked.
            std::lock_guard<std::mutex> lock(m_lock);
            m_asked.emplace_back(text, firstIndex);
        }
        const std::vector<int32_t>& found = m_lists[text];
        // The end is cut to the number found. With 25 users and pages of 10, index 0 gives slots 0
        // to 9 and index 20 gives slots 20 to 24.
        const std::size_t end = std::min<std::size_t>(found.size(), firstIndex + CDlgPaginator::GetPageSize());
        total = static_cast<int32_t>(found.size());
        // Only grows the vector, so slots filled for other pages keep their identifiers; slots not
        // yet asked for hold 0.
        if (ids.size() < end)
            ids.resize(end, 0);
        for (std::size_t i = firstIndex; i < end; ++i)
            ids[i] = found[i];
    }

private:
    std::map<std::string, std::vector<int32_t>> m_lists;
    std::mutex m_lock;
    std::vector<std::pair<std::string, uint32_t>> m_asked;
};

class PagedMivo : public korrin_test::TestMivo
{
public:
    void SetPageSize(int size) { m_pageSize = size; }
};

// Reads the identifiers in the order the rows are displayed, without the heading rows. A user the
// store does not know still counts, as the row carries its identifier.
std::vector<int> Shown(HWND list)
{
    std::vector<int> ids;
    for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        ids.push_back(static_cast<int>(GetUserDataByCurrentRow(list, row)));
    return ids;
}

// Gives -1 when no row is selected, and does not ask the list for the data of a negative row.
int Selected(HWND list)
{
    const int row = GetSelection(list);
    return row < 0 ? -1 : static_cast<int>(GetProperty(list, row, -1, ROWVANE_P_DATA));
}

class SelectUsersModel : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        // Comes before any dialog opens, so that list settings are read from and written to this
        // test's own folder and none carry over between tests.
        settingsStore.emplace("select-users");

        plugin = std::make_unique<PagedMivo>();
        plugin->StartOffline();
        // Less than the 25 users below, so the first page is only a part of what is found.
        plugin->SetPageSize(10);
        SetThePlugin(plugin.get());
        users = plugin->GetUsersCatalog(1);
        ASSERT_NE(nullptr, users);
        // Users 101..125 known to the store; 999 is found but not known.
        for (int id = 101; id <= 125; ++id)
        {
            Mivo::CInfoUser user(id);
            std::snprintf(user.Person.Name.LastName, sizeof user.Person.Name.LastName, "Last%d", id);
            std::snprintf(user.Person.Name.FirstName, sizeof user.Person.Name.FirstName, "First%d", id);
            users->Store().Put(id, -1, user);
            everyone.push_back(id);
        }
        // Set only after the store holds all the users, which are put in directly with the plug-in
        // offline.
        users->SetDataLoaded(true);
    }
    // Undoes SetUp in reverse: the global pointer is cleared before the plug-in it points to is
    // destroyed, and the settings folder goes after that.
    void TearDown() override
    {
        SetThePlugin(nullptr);
        plugin.reset();
        settingsStore.reset();
        KorrinModelTest::TearDown();
    }

    // Waits in real time for the worker thread, at most 3000 times 5 ms or 15 seconds, then moves
    // the model clock on so the dialog's delayed refresh shows the result. Moving the clock alone
    // would not wait for the thread. Running out of time is not reported here; the checks that
    // follow fail instead. The dialog is held by reference and must outlive the step.
    static Step ShowSearched(CDlgSelectUsers& dialog)
    {
        return [&dialog](HWND)
        {
            for (int i = 0; i < 3000 && dialog.IsSearching(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            AdvanceClock(kRefreshDelayMs);
        };
    }
    static Step Check(std::function<void(HWND)> check) { return check; }

    std::optional<korrin_test::TestSettingsStore> settingsStore;
    std::unique_ptr<PagedMivo> plugin;
    CCatalogMivoUsers* users = nullptr;
    std::vector<int32_t> everyone;
};

TEST_F(SelectUsersModel, OpeningSearchesOnceAndTheTypingPauseSearchesOnceForTheWholeText)
{
    // The second key is in capitals because the dialog is expected to search for the typed text in
    // upper case. Its list is out of order and holds the unknown 999, so that sorting and the
    // empty row both show.
    FixtureUsersDialog dialog(plugin->GetPluginGlobalInfo(), 104, {{"", everyone}, {"LAST11", {111, 999, 110}}});
    std::vector<Step> steps = {
        ShowSearched(dialog),
        Check(
            [&](HWND modal)
            {
                HWND list = GetDlgItem(modal, kList);
                EXPECT_EQ(std::vector<int>(everyone.begin(), everyone.begin() + 10), Shown(list));
                // The caller's user is brought into view and selected.
                EXPECT_EQ(104, Selected(list));
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(modal, IDOK)));
                char cell[64] = {};
                // List columns: the identifier, then the last, first and middle names.
                GetCellText(list, GetNFixedRows(list), 1, cell, sizeof cell);
                EXPECT_STREQ("Last101", cell);
                GetCellText(list, GetNFixedRows(list), 0, cell, sizeof cell);
                EXPECT_STREQ("101", cell);
            }),
        TypeInto(kSearchField, "last"),
        Check([](HWND) { AdvanceClock(500); }),
        TypeInto(kSearchField, "11"),
        Check(
            [&](HWND)
            {
                // The pause starts anew with each change of the text: 1499 ms after "last" but 999
                // ms after "11" there is still only the opening search, and the next millisecond
                // starts the second one. Its record is read only after the following wait, as the
                // worker may not have written it yet.
                AdvanceClock(999);
                EXPECT_EQ(1u, dialog.Asked().size());
                AdvanceClock(1);
            }),
        ShowSearched(dialog),
        Check(
            [&](HWND modal)
            {
                const auto asked = dialog.Asked();
                // A failed ASSERT leaves this step at once, so asked[1] is not read from a shorter
                // record.
                ASSERT_EQ(2u, asked.size());
                EXPECT_EQ("", asked[0].first);
                EXPECT_EQ("LAST11", asked[1].first);
                EXPECT_EQ(0u, asked[1].second);
                HWND list = GetDlgItem(modal, kList);
                // The list orders its rows by identifier.
                EXPECT_EQ((std::vector<int>{110, 111, 999}), Shown(list));
                // The total counts the unknown user too.
                EXPECT_EQ(3, dialog.GetTotal());
                // The user the store does not know shows an empty row and
                // cannot be chosen, also by a double click.
                char cell[64] = {};
                GetCellText(list, GetDefaultIndex(list, 999), 1, cell, sizeof cell);
                EXPECT_STREQ("", cell);
                GetCellText(list, GetDefaultIndex(list, 111), 1, cell, sizeof cell);
                EXPECT_STREQ("Last111", cell);
                SetSelection(list, GetDefaultIndex(list, 999), FALSE);
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(modal, IDOK)));
                // A selected row of an unknown user gives the same answer as no user at all.
                EXPECT_EQ(-1, dialog.GetSelectedUser().UserId);
                dialog.OnListDblClick(GetSelection(list), 2);
                EXPECT_TRUE(IsWindow(modal));
                // Well past the typing pause, to show that no further search was still waiting.
                AdvanceClock(5000);
                EXPECT_EQ(2u, dialog.Asked().size());
            }),
        EndWith(IDCANCEL),
    };
    EXPECT_EQ(IDCANCEL, RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps)));
    // Cancel keeps the user the dialog was opened with, although another row was selected last.
    EXPECT_EQ(104, dialog.GetUserId());
}

TEST_F(SelectUsersModel, ClearWithNothingChangedShowsThePageAgainWithoutASearch)
{
    FixtureUsersDialog dialog(plugin->GetPluginGlobalInfo(), 101, {{"", everyone}});
    std::vector<Step> steps = {
        ShowSearched(dialog),
        Check(
            [&](HWND modal)
            {
                // SendMessage returns only after the dialog has handled the click, so the state
                // can be checked right away.
                SendMessageA(modal, WM_COMMAND, MAKEWPARAM(kClearButton, BN_CLICKED), 0);
                // Asked as well as the count, since a search just begun on the worker might not be
                // in the record yet.
                EXPECT_FALSE(dialog.IsSearching());
                EXPECT_EQ(1u, dialog.Asked().size());
                EXPECT_EQ(10u, Shown(GetDlgItem(modal, kList)).size());
            }),
        EndWith(IDCANCEL),
    };
    RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps));
}

TEST_F(SelectUsersModel, ADoubleClickChoosesAUserTheCallersCheckAccepts)
{
    FixtureUsersDialog dialog(plugin->GetPluginGlobalInfo(), 101, {{"", everyone}});
    std::vector<int> offered;
    // Refuses 103 alone and notes each user it is asked about, so the test sees both the answers
    // and the number of questions.
    dialog.SetUserCheck(
        [&offered](const Mivo::CInfoUser& user)
        {
            offered.push_back(user.UserId);
            return user.UserId != 103;
        });
    std::vector<Step> steps = {
        ShowSearched(dialog),
        Check(
            [&](HWND modal)
            {
                HWND list = GetDlgItem(modal, kList);
                SetSelection(list, GetDefaultIndex(list, 103), FALSE);
                dialog.OnListDblClick(GetSelection(list), 2);
                EXPECT_TRUE(IsWindow(modal)) << "the refused user ended the dialog";
                SetSelection(list, GetDefaultIndex(list, 107), FALSE);
                // The accepted user ends the dialog by itself, which is why no closing step
                // follows.
                dialog.OnListDblClick(GetSelection(list), 2);
            }),
    };
    EXPECT_EQ(IDOK, RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps)));
    // One question for each double click; 101, selected on opening, is not offered.
    EXPECT_EQ((std::vector<int>{103, 107}), offered);
    EXPECT_EQ(107, dialog.GetUserId());
}

TEST_F(SelectUsersModel, ThePlaceholderUserLeavesTheListWithoutASelection)
{
    FixtureUsersDialog dialog(plugin->GetPluginGlobalInfo(), korrin::EMPTY_ROW_ID, {{"", everyone}});
    std::vector<Step> steps = {
        ShowSearched(dialog),
        Check(
            [&](HWND modal)
            {
                HWND list = GetDlgItem(modal, kList);
                EXPECT_EQ(10u, Shown(list).size());
                // No row is selected in place of the placeholder, not even the first, and OK stays
                // disabled until the user picks one.
                EXPECT_EQ(-1, GetSelection(list));
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(modal, IDOK)));
            }),
        EndWith(IDCANCEL),
    };
    RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps));
}

TEST_F(SelectUsersModel, TheListsSettingsAreKeptWhenTheDialogCloses)
{
    FixtureUsersDialog dialog(plugin->GetPluginGlobalInfo(), 101, {{"", everyone}});
    std::vector<Step> steps = {
        ShowSearched(dialog),
        Check(
            [&](HWND modal)
            {
                // Column 2 is the first name, counted from the identifier at 0.
                const SORTFIELD field{2, ROWVANE_SORT_DESCENDING};
                ASSERT_TRUE(ListSetSortFields(GetDlgItem(modal, kList), 1, &field));
            }),
        EndWith(IDCANCEL),
    };
    RunModal([&] { return dialog.DoModal(nullptr); }, std::move(steps));

    TableSettingsStore::Settings settings;
    // The dialog was cancelled, so the settings are stored on closing whatever the result.
    ASSERT_TRUE(korrin_test::StoredSettings(kSettingsKind, "CDlgSelUsers", settings));
    EXPECT_EQ("Users", settings.name);
    ASSERT_EQ(1u, settings.sortFields.size());
    EXPECT_EQ(2, settings.sortFields[0].column);

    // The next opening applies them to its list.
    FixtureUsersDialog again(plugin->GetPluginGlobalInfo(), 101, {{"", everyone}});
    // The sort order is checked before the search is waited for: it has to be in place from the
    // opening, not only once rows arrive. The second dialog is a new object, so the order can only
    // come from the store.
    std::vector<Step> check = {
        Check(
            [&](HWND modal)
            {
                SORTFIELD field{};
                EXPECT_EQ(1, ListGetSortFields(GetDlgItem(modal, kList), 1, &field));
                EXPECT_EQ(ROWVANE_SORT_DESCENDING, field.direction);
            }),
        ShowSearched(again),
        EndWith(IDCANCEL),
    };
    RunModal([&] { return again.DoModal(nullptr); }, std::move(check));
}
} // namespace
