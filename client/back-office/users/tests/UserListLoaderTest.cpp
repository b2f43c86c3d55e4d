// The server-side search of the users window: the loader's worker against
// the scripted peer (the search, its record fetch, the cache, a search while
// the worker waits, the reset, the wait callback), and the table window's
// stepping through the matches across pages with the find dialog.
#include "tests/UsersCatalogTestSupport.h"
#include "kit/WndTableEx.h"

#include "velcore/dialogs/DlgFind.h"

#include "parlink/parlink.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

using namespace users_test;
using win32ui::testing::ExpectMessageBox;
using win32ui::testing::PumpMessages;

namespace
{
int g_marker = 0;
bool MarkerCallback(void*, bool)
{
    return false;
}

std::map<int, Mivo::CInfoUser> Ivans()
{
    std::map<int, Mivo::CInfoUser> special;
    for (int id : {4, 9, 17})
        special[id] = User(id, "Ivanov" + std::to_string(id));
    return special;
}

std::vector<std::string> Searches(const std::vector<std::string>& log)
{
    std::vector<std::string> found;
    for (const std::string& line : log)
        if (line.rfind("FIND -1 0 10 '", 0) == 0 && line.find("''") == std::string::npos)
            found.push_back(line);
    return found;
}

class LoaderPeer : public UsersPeer
{
protected:
    void SetUp() override
    {
        UsersPeer::SetUp();
        searchParams.ResetSearchParams();
        G_SetCallbackAddr(&g_marker, &MarkerCallback);
    }
    void TearDown() override
    {
        UserListLoader::Instance().Join();
        PumpMessages();
        if (std::shared_ptr<CDlgFind>& find = CDlgFind::GetInstance())
        {
            if (find->GetHwnd() != nullptr)
                DestroyWindow(find->GetHwnd());
            find.reset();
        }
        searchParams.ResetSearchParams();
        G_SetCallbackAddr(nullptr, nullptr);
        UsersPeer::TearDown();
    }

    // The worker ended and what it posted was handled.
    void Settle()
    {
        UserListLoader::Instance().Join();
        for (int i = 0; i < 3; ++i)
            PumpMessages();
    }

    CWndTableEx* TableOf(CardedUsers& users) { return dynamic_cast<CWndTableEx*>(users.GetTable()); }

    int Selected(CardedUsers& users) { return TableOf(users)->GetSelectedUserId(); }
};
} // namespace

TEST_F(LoaderPeer, ASearchFindsTheMatchesFetchesTheirRecordsAndIsAnsweredFromTheCacheWhenRepeated)
{
    Seed(30, Ivans());
    CardedUsers& users = Make();
    ASSERT_TRUE(Show(users));
    Table::Get().TakeLog();
    UserListLoader& loader = UserListLoader::Instance();

    EXPECT_EQ(loader.Find(&users, "Ivan", false, false, false), 0);
    loader.Join();
    EXPECT_EQ(loader.GetTotal(), 3);
    EXPECT_EQ(loader.GetFound(), (std::vector<int32_t>{4, 9, 17}));
    // Only the match the store lacked was fetched.
    EXPECT_EQ(Table::Get().TakeLog(), (std::vector<std::string>{"FIND -1 0 10 'Ivan' 0 0 0", "IDS 17"}));
    EXPECT_NE(users.FindUserById(17, false), nullptr);
    // The connection library's wait callback is the one it had.
    void* argument = nullptr;
    MA_WAIT_CALLBACK callback = nullptr;
    G_GetCallbackData(&argument, &callback);
    EXPECT_EQ(argument, &g_marker);
    EXPECT_EQ(callback, &MarkerCallback);

    EXPECT_EQ(loader.Find(&users, "Ivan", false, false, false), 3);
    loader.Join();
    EXPECT_TRUE(Table::Get().TakeLog().empty());

    loader.Find(&users, "Ivan", true, false, false);
    loader.Join();
    EXPECT_EQ(Searches(Table::Get().TakeLog()), (std::vector<std::string>{"FIND -1 0 10 'Ivan' 1 0 0"}));
    // Exact: no last name is just "Ivan".
    EXPECT_EQ(loader.GetTotal(), 0);

    // Not a users window: nothing stored, nothing sent.
    template_test::FirmCatalog firms(m_info);
    EXPECT_EQ(loader.Find(&firms, "Ivan", false, false, false), 0);
    EXPECT_TRUE(Table::Get().TakeLog().empty());

    // A connection event forgets the search: the same text goes out again.
    users.OnConnectionEvent(1);
    loader.Find(&users, "Ivan", true, false, false);
    loader.Join();
    EXPECT_EQ(Searches(Table::Get().TakeLog()).size(), 1u);
    PumpMessages();
}

TEST_F(LoaderPeer, ASearchStartedWhileTheWorkerWaitsIsRefusedAndLeavesTheCache)
{
    Seed(30, Ivans());
    CardedUsers& users = Make();
    ASSERT_TRUE(Show(users));
    Table::Get().TakeLog();
    UserListLoader& loader = UserListLoader::Instance();
    {
        std::lock_guard<std::mutex> hold(Table::Get().lock);
        Table::Get().holdSearches = true;
    }
    loader.Find(&users, "Ivan", false, false, false);
    ASSERT_TRUE(Table::Get().WaitHeld());
    // While the worker waits, every wait of the process waits on.
    void* argument = nullptr;
    MA_WAIT_CALLBACK callback = nullptr;
    G_GetCallbackData(&argument, &callback);
    EXPECT_NE(callback, &MarkerCallback);
    EXPECT_FALSE(loader.IsIdle());

    ExpectMessageBox(IDOK, "Please wait", "Processing...");
    EXPECT_EQ(loader.Find(&users, "Petrov", false, false, false), 0);
    ExpectMessageBox(IDOK, "Please wait", "Processing...");
    loader.NextPage();
    Table::Get().Release();
    loader.Join();
    EXPECT_EQ(loader.GetFound(), (std::vector<int32_t>{4, 9, 17}));
    EXPECT_EQ(Searches(Table::Get().TakeLog()), (std::vector<std::string>{"FIND -1 0 10 'Ivan' 0 0 0"}));
    G_GetCallbackData(&argument, &callback);
    EXPECT_EQ(callback, &MarkerCallback);
    PumpMessages();
}

TEST_F(LoaderPeer, FindNextStepsThroughTheMatchesAcrossPagesAndWraps)
{
    Seed(30, Ivans());
    CardedUsers& users = Make();
    ASSERT_TRUE(Show(users));
    CWndTableEx* table = TableOf(users);
    ASSERT_NE(table, nullptr);
    table->CreateOrShowFindDlg();
    ASSERT_TRUE(CDlgFind::GetInstance());
    searchParams.SetSearchText("Ivan");
    EXPECT_EQ(Selected(users), CWndTableEx::NO_SELECTION);

    table->SearchTextBegin();
    Settle();
    EXPECT_EQ(table->GetFoundCount(), 3);
    EXPECT_EQ(Selected(users), 4);
    EXPECT_EQ(table->GetCurrentMatch(), 1);

    table->SearchTextNext(false);
    EXPECT_EQ(Selected(users), 9);
    // 17 is on the next page: the catalog turns to it and selects it.
    table->SearchTextNext(false);
    Settle();
    EXPECT_EQ(users.Paginator().GetPage(), 1);
    EXPECT_EQ(Selected(users), 17);
    EXPECT_EQ(table->GetCurrentMatch(), 3);
    table->SearchTextNext(false);
    Settle();
    EXPECT_EQ(users.Paginator().GetPage(), 0);
    EXPECT_EQ(Selected(users), 4);
    EXPECT_EQ(table->GetCurrentMatch(), 1);
    // The search itself went out once.
    EXPECT_EQ(Searches(Table::Get().TakeLog()).size(), 1u);
}

TEST_F(LoaderPeer, FindPreviousWithNoSelectionTakesTheLastMatch)
{
    Seed(30, Ivans());
    CardedUsers& users = Make();
    ASSERT_TRUE(Show(users));
    CWndTableEx* table = TableOf(users);
    table->CreateOrShowFindDlg();
    searchParams.SetSearchText("Ivan");
    ASSERT_EQ(Selected(users), CWndTableEx::NO_SELECTION);
    // The search starts with the step; the step is taken once the worker
    // has the matches and the dialog asks again.
    table->SearchTextNext(true);
    Settle();
    EXPECT_EQ(Selected(users), 17);
    EXPECT_EQ(table->GetCurrentMatch(), 3);
}

TEST_F(LoaderPeer, ALongTextWithoutMatchesIsShownCut)
{
    Seed(12);
    CardedUsers& users = Make();
    ASSERT_TRUE(Show(users));
    CWndTableEx* table = TableOf(users);
    table->CreateOrShowFindDlg();
    searchParams.SetSearchText("abcdefghijklmnopqrst");
    table->SearchTextBegin();
    Settle();
    char info[256] = {};
    GetDlgItemTextA(CDlgFind::GetInstance()->GetHwnd(), IDC_FIND_INFO, info, sizeof info);
    EXPECT_STREQ(info, "No matches found for \"abcdefghijklmn...\".");
    EXPECT_EQ(table->GetFoundCount(), 0);
    EXPECT_EQ(CWndTableEx::NoMatchesText("short"), "No matches found for \"short\".");
}
