// The user selection dialog against the real server: lists_server_test.sh
// starts hestor on a database of the throwaway cluster with 30 seeded users
// and the option PageSize 10, and runs this with the seeded identifiers in
// the environment. The searches are counted in the server's event log: the
// users are all in the local store before the dialog opens, so every
// GetTable on the users table that follows is a search. Elsewhere skipped.
#include "tests/KorrinTestSupport.h"

#include "common/catalogs/CatalogMivoUsers.h"
#include "common/pickers/DlgSelectUsers.h"

#include "ServerTestSupport.h"

#include "tests/CatalogTemplateTestSupport.h"
#include "tests/DialogStepsSupport.h"

#include <rowvane.h>
#include <win32ui/Input.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using korrin_test::PushedAlerts;
using server_test::Env;
using namespace korrin_test::dialog_steps;
using win32ui::testing::PressKey;
using namespace korrin::selectusers;

namespace
{
std::vector<int> Ids(const std::string& text)
{
    std::vector<int> ids;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty())
            ids.push_back(std::stoi(part));
    return ids;
}

// The GetTable requests on the users table the server has logged so far,
// looked at again until they reach what is expected (the log line of a
// request that was just answered can land a moment after its reply).
int SearchesAtServer(int expected = 0)
{
    int count = 0;
    for (int look = 0; look < 500; ++look)
    {
        std::ifstream log(Env("LISTS_HESTOR_LOG"));
        count = 0;
        for (std::string line; std::getline(log, line);)
            if (line.find("New Request. Function[GetTable], TableName[MIVO.USERS],") != std::string::npos)
                ++count;
        if (count >= expected)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return count;
}

// The searches the server has logged once its log stops growing: the log is
// written by the server's own thread, so a search answered a moment ago may
// not be in it yet.
int SettledSearchesAtServer()
{
    int count = SearchesAtServer();
    for (int still = 0; still < 25;)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        const int now = SearchesAtServer();
        still = now == count ? still + 1 : 0;
        count = now;
    }
    return count;
}

// The identifiers of the list's data rows in the order shown.
std::vector<int> Shown(HWND list)
{
    std::vector<int> ids;
    for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        ids.push_back(static_cast<int>(GetUserDataByCurrentRow(list, row)));
    return ids;
}

std::vector<int> Slice(const std::vector<int>& all, std::size_t first, std::size_t count)
{
    first = std::min(first, all.size());
    return std::vector<int>(all.begin() + static_cast<std::ptrdiff_t>(first),
                            all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), first + count)));
}

class SelectUsersServer : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        if (Env("LISTS_SERVER_PHASE").empty())
            GTEST_SKIP() << "runs under lists_server_test.sh";
        ASSERT_TRUE(server_test::ConnectToServer());
        PushedAlerts::Install();
        m_host = template_test::CreateHost(900);
        m_names.SetInternalDBName("MIVO");
        korrin_test::TestMivo::Launch launch;
        launch.window = m_host;
        launch.names = &m_names;
        m_plugin.StartAs(launch);
        SetThePlugin(&m_plugin);
        m_plugin.GetOptions();
        m_info = m_plugin.GetPluginGlobalInfo();
    }

    void TearDown() override
    {
        SetThePlugin(nullptr);
        if (!Env("LISTS_SERVER_PHASE").empty())
        {
            PushedAlerts::Uninstall();
            MA_Destroy();
        }
        if (m_host != nullptr)
            DestroyWindow(m_host);
        KorrinModelTest::TearDown();
    }

    // Waits for the dialog's search, then lets timer 21 show its page.
    static Step ShowSearched(CDlgSelectUsers& dialog)
    {
        return [&dialog](HWND)
        {
            for (int i = 0; i < 3000 && dialog.IsSearching(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_FALSE(dialog.IsSearching());
            AdvanceClock(kRefreshDelayMs);
        };
    }

    korrin_test::TestMivo m_plugin;
    CGlobalInfo* m_info = nullptr;
    HWND m_host = nullptr;
    CZntPluginNameInfo m_names;
};

TEST_F(SelectUsersServer, SearchesPagesAndTypedTextGoToTheServer)
{
    ASSERT_EQ(10, m_plugin.GetPageSize());
    const std::vector<int> all = Ids(Env("LISTS_ALL_IDS"));
    const std::vector<int> matches = Ids(Env("LISTS_IVA_IDS"));
    ASSERT_GT(all.size(), 30u);
    ASSERT_FALSE(matches.empty());

    // Every user in the store first: what follows is searches alone.
    CCatalogMivoUsers* users = m_plugin.GetUsersCatalog(1);
    ASSERT_NE(nullptr, users);
    ASSERT_TRUE(users->IsDataLoaded());
    ASSERT_TRUE(users->RequestMissingUsers(all));
    const int before = SettledSearchesAtServer();

    const pid_t server = static_cast<pid_t>(std::stol(Env("LISTS_SERVER_PID")));
    CDlgSelectUsers dialog(m_info, all.front(), nullptr);
    std::vector<Step> steps;
    // Opening: one search with an empty text, its page at the next tick.
    steps.push_back(ShowSearched(dialog));
    steps.push_back(
        [&](HWND modal)
        {
            EXPECT_EQ(before + 1, SearchesAtServer(before + 1));
            EXPECT_EQ(Slice(all, 0, 10), Shown(GetDlgItem(modal, kList)));
            EXPECT_EQ(static_cast<int32_t>(all.size()), dialog.GetTotal());
            // The caller's user is selected, so Select may be pressed.
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(modal, IDOK)));
            // The server is held: the next page's search waits for it.
            ASSERT_EQ(0, kill(server, SIGSTOP));
            SendMessageA(dialog.Paginator().GetHwnd(), WM_COMMAND, MAKEWPARAM(korrin::paginator::kNextButton, 0), 0);
            EXPECT_TRUE(dialog.IsSearching());
            ExpectMessageBox(IDOK, "Please wait", "Processing...");
            SendMessageA(dialog.Paginator().GetHwnd(), WM_COMMAND, MAKEWPARAM(korrin::paginator::kNextButton, 0), 0);
            EXPECT_EQ(0u, win32ui::testing::PendingMessageBoxAnswers());
            // The refused page is not the bar's page.
            EXPECT_EQ(1, dialog.Paginator().GetPage());
            ASSERT_EQ(0, kill(server, SIGCONT));
        });
    steps.push_back(ShowSearched(dialog));
    steps.push_back(
        [&](HWND modal)
        {
            EXPECT_EQ(before + 2, SearchesAtServer(before + 2));
            EXPECT_EQ(Slice(all, 10, 10), Shown(GetDlgItem(modal, kList)));
        });
    // Enter in the page field turns the page; the dialog stays.
    steps.push_back(
        [&](HWND)
        {
            // The field shows the current page: the typed number replaces it.
            HWND field = GetDlgItem(dialog.Paginator().GetHwnd(), korrin::paginator::kPageField);
            SetFocus(field);
            SendMessageA(field, EM_SETSEL, 0, -1);
        });
    steps.push_back(TypeInto(korrin::paginator::kPageField, "3"));
    steps.push_back(PressKey(VK_RETURN));
    steps.push_back(ShowSearched(dialog));
    steps.push_back(
        [&](HWND modal)
        {
            EXPECT_TRUE(IsWindow(modal));
            EXPECT_EQ(2, dialog.Paginator().GetPage());
            EXPECT_EQ(before + 3, SearchesAtServer(before + 3));
            EXPECT_EQ(Slice(all, 20, 10), Shown(GetDlgItem(modal, kList)));
        });
    // Three keys 400 ms apart: one search, for the whole text upper-cased.
    steps.push_back(TypeInto(kSearchField, "i"));
    steps.push_back([](HWND) { AdvanceClock(400); });
    steps.push_back(TypeInto(kSearchField, "v"));
    steps.push_back([](HWND) { AdvanceClock(400); });
    steps.push_back(TypeInto(kSearchField, "a"));
    steps.push_back([](HWND) { AdvanceClock(400); });
    steps.push_back(
        [&](HWND)
        {
            // Not yet: a second has not passed since the last key.
            EXPECT_FALSE(dialog.IsSearching());
            EXPECT_EQ(before + 3, SearchesAtServer());
            AdvanceClock(600);
        });
    steps.push_back(ShowSearched(dialog));
    steps.push_back(
        [&](HWND modal)
        {
            EXPECT_EQ(before + 4, SearchesAtServer(before + 4));
            EXPECT_EQ(Slice(matches, 0, 10), Shown(GetDlgItem(modal, kList)));
            EXPECT_EQ(static_cast<int32_t>(matches.size()), dialog.GetTotal());
            char text[64] = {};
            GetDlgItemTextA(modal, kSearchField, text, sizeof text);
            EXPECT_STREQ("iva", text);
            // No more searches while nothing changes.
            AdvanceClock(3000);
            EXPECT_EQ(before + 4, SearchesAtServer());
        });
    steps.push_back(EndWith(IDCANCEL));
    EXPECT_EQ(IDCANCEL, RunModal([&] { return dialog.DoModal(m_host); }, std::move(steps)));
}
} // namespace
