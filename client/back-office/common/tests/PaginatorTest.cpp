// The page navigation bar on the window model: what it shows for a page,
// which controls it offers, how the buttons and the page field turn pages,
// the slice it hands its owner, and where it sits in the window it joins.
#include "common/pickers/DlgPaginator.h"
#include "tests/KorrinTestSupport.h"

#include <rowvane.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace korrin::paginator;
using korrin_test::KorrinModelTest;

class PagedMivo : public korrin_test::TestMivo
{
public:
    void SetPageSize(int size) { m_pageSize = size; }
};

class PaginatorTest : public KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        plugin = std::make_unique<PagedMivo>();
        plugin->StartOffline();
        plugin->SetPageSize(10);
        SetThePlugin(plugin.get());
        host = CreateWindowExA(0, WC_STATICA, "host", WS_POPUP | WS_VISIBLE, 0, 0, 700, 300, nullptr, nullptr, nullptr,
                               nullptr);
        owner = static_cast<DWORD>(GetCurrentThreadId());
    }
    void TearDown() override
    {
        bar.reset();
        if (IsWindow(host))
            DestroyWindow(host);
        SetThePlugin(nullptr);
        plugin.reset();
        KorrinModelTest::TearDown();
    }

    // The window's rectangle in the host's client area.
    RECT InHost(HWND window) const
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    // A bar whose callback records what it is asked.
    void MakeBar(bool withCallback = true)
    {
        CDlgPaginator::PageCallback callback;
        if (withCallback)
            callback = [this](int32_t id) { asked.push_back(id); };
        bar = std::make_unique<CDlgPaginator>(plugin->GetPluginGlobalInfo(), &ids, &total, &owner, callback);
    }
    // total rows, of which first..first+count-1 hold their own number + 1.
    void Fill(int32_t rows, std::size_t length, std::size_t first, std::size_t count)
    {
        total = rows;
        ids.assign(length, 0);
        for (std::size_t i = first; i < first + count && i < length; ++i)
            ids[i] = static_cast<int32_t>(i + 1);
    }
    std::string Text(int id)
    {
        char text[256] = {};
        GetWindowTextA(bar->GetDlgItem(id), text, sizeof text);
        return text;
    }
    bool Shown(int id) { return IsWindowVisible(bar->GetDlgItem(id)) != FALSE; }
    bool Enabled(int id) { return IsWindowEnabled(bar->GetDlgItem(id)) != FALSE; }
    void Click(int id) { SendMessageA(bar->GetHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // Types into the page field and presses Enter as a host dialog hands it on.
    bool EnterPage(const std::string& text)
    {
        HWND field = bar->GetDlgItem(kPageField);
        SetWindowTextA(field, text.c_str());
        SetFocus(field);
        return bar->HandleEnter();
    }

    std::unique_ptr<PagedMivo> plugin;
    std::unique_ptr<CDlgPaginator> bar;
    std::vector<int32_t> ids;
    int32_t total = 0;
    DWORD owner = 0;
    HWND host = nullptr;
    std::vector<int32_t> asked;
};

TEST_F(PaginatorTest, APageShowsItsNumberThePageCountAndItsIdentifiers)
{
    MakeBar();
    Fill(45, 45, 30, 10);
    bar->SetFirstIndex(30);
    EXPECT_EQ(3, bar->GetPage());
    bar->Attach(host, true);
    EXPECT_EQ("4", Text(kPageField));
    EXPECT_EQ("/ 5", Text(kPageCount));
    EXPECT_EQ("User ID: 31 - 40   (Total: 45)", Text(kStatusLine));
    EXPECT_TRUE(Enabled(kPageField));
    EXPECT_EQ(5u, bar->GetPageCount());
    EXPECT_EQ(30u, bar->GetFirstIndex());
}

// Which controls show and which buttons work, by total and page.
TEST_F(PaginatorTest, ControlsFollowTheTotalAndThePage)
{
    struct Case
    {
        int32_t total;
        uint32_t firstIndex;
        bool navigation;
        bool back;
        bool forward;
    };
    const Case cases[] = {
        {25, 0, true, false, true},   // three pages, the first
        {25, 10, true, true, true},   // the middle one
        {25, 20, true, true, false},  // the last
        {10, 0, false, false, false}, // no more than a page: the status line alone
        {0, 0, false, false, false},  {-3, 0, false, false, false},
    };
    MakeBar();
    bar->Attach(host, true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.total) + " from " + std::to_string(c.firstIndex));
        Fill(c.total, c.total > 0 ? static_cast<std::size_t>(c.total) : 0, 0, 100);
        bar->SetFirstIndex(c.firstIndex);
        bar->Refresh({});
        EXPECT_TRUE(Shown(kStatusLine));
        EXPECT_FALSE(Shown(kGoButton));
        for (int id : {kFirstButton, kPrevButton, kPageField, kPageCount, kNextButton, kLastButton})
            EXPECT_EQ(c.navigation, Shown(id)) << id;
        if (!c.navigation)
            continue;
        EXPECT_EQ(c.back, Enabled(kFirstButton));
        EXPECT_EQ(c.back, Enabled(kPrevButton));
        EXPECT_EQ(c.forward, Enabled(kNextButton));
        EXPECT_EQ(c.forward, Enabled(kLastButton));
    }
}

TEST_F(PaginatorTest, ButtonsTurnPagesAndCallTheOwner)
{
    MakeBar();
    Fill(45, 45, 0, 45);
    bar->Attach(host, true);
    Click(kNextButton);
    EXPECT_EQ(1, bar->GetPage());
    Click(kLastButton);
    EXPECT_EQ(4, bar->GetPage());
    EXPECT_EQ("User ID: 41 - 45   (Total: 45)", Text(kStatusLine));
    Click(kNextButton); // already the last: nothing
    Click(kPrevButton);
    EXPECT_EQ(3, bar->GetPage());
    Click(kFirstButton);
    Click(kPrevButton); // already the first: nothing
    EXPECT_EQ(0, bar->GetPage());
    EXPECT_EQ((std::vector<int32_t>{-1, -1, -1, -1}), asked);
}

TEST_F(PaginatorTest, EnterInThePageFieldGoesToTheTypedPageWithinTheList)
{
    struct Case
    {
        const char* typed;
        int32_t from;
        int32_t page;
        bool called;
    };
    const Case cases[] = {
        {"0", 3, 0, true},  {"", 2, 0, true},    {"99", 0, 4, true},
        {"3", 1, 2, true},  {"3", 2, 2, false}, // the page shown: no call
        {"0", 0, 0, false}, {"99", 4, 4, false},
    };
    MakeBar();
    Fill(45, 45, 0, 45);
    bar->Attach(host, true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.typed + "\" from " + std::to_string(c.from));
        bar->SetFirstIndex(static_cast<uint32_t>(c.from) * 10);
        asked.clear();
        EXPECT_TRUE(EnterPage(c.typed));
        EXPECT_EQ(c.page, bar->GetPage());
        EXPECT_EQ(c.called, !asked.empty());
        EXPECT_EQ(bar->GetDlgItem(kPageField), GetFocus());
    }
    // Enter with the focus elsewhere is the host's.
    SetFocus(bar->GetDlgItem(kNextButton));
    EXPECT_FALSE(bar->HandleEnter());
}

TEST_F(PaginatorTest, TheSliceOfAPageKeepsItsGapsAndAnUnreceivedPageIsEmpty)
{
    MakeBar();
    bar->Attach(host, true);
    // The first identifier known, the last not: the slice with its gaps.
    Fill(45, 45, 10, 5);
    bar->SetFirstIndex(10);
    EXPECT_EQ((std::vector<int32_t>{11, 12, 13, 14, 15, 0, 0, 0, 0, 0}), bar->GetPageIds());
    EXPECT_EQ("User ID: 11 - 0   (Total: 45)", Text(kStatusLine));
    // Neither end known: not received.
    Fill(45, 45, 23, 3);
    bar->SetFirstIndex(20);
    EXPECT_TRUE(bar->GetPageIds().empty());
    bar->Refresh({});
    EXPECT_EQ("", Text(kStatusLine));
    EXPECT_EQ("", Text(kPageField));
    EXPECT_EQ("", Text(kPageCount));
    EXPECT_FALSE(Enabled(kPageField));
    // A short last page, and a page past the list's end.
    Fill(45, 45, 0, 45);
    bar->SetFirstIndex(40);
    EXPECT_EQ((std::vector<int32_t>{41, 42, 43, 44, 45}), bar->GetPageIds());
    bar->SetFirstIndex(50);
    EXPECT_TRUE(bar->GetPageIds().empty());
}

TEST_F(PaginatorTest, LoadPageKeepsTheRowToSelectUntilItIsTaken)
{
    MakeBar();
    EXPECT_EQ(-1, bar->TakePendingId(false));
    bar->LoadPage(42);
    EXPECT_EQ((std::vector<int32_t>{42}), asked);
    EXPECT_EQ(42, bar->TakePendingId(false));
    EXPECT_EQ(42, bar->TakePendingId(true));
    EXPECT_EQ(-1, bar->TakePendingId(true));
}

TEST_F(PaginatorTest, WithoutACallbackLoadPageAndTheButtonsDoNothing)
{
    MakeBar(false);
    Fill(45, 45, 0, 45);
    bar->Attach(host, true);
    bar->LoadPage(7);
    EXPECT_EQ(-1, bar->TakePendingId(false));
    Click(kNextButton);
    Click(kLastButton);
    EXPECT_TRUE(EnterPage("3"));
    EXPECT_EQ(0, bar->GetPage());
}

TEST_F(PaginatorTest, WithoutAWindowTheBarChangesNothingVisible)
{
    MakeBar();
    Fill(45, 45, 0, 45);
    bar->Refresh({});
    bar->UpdateButtons();
    EXPECT_EQ(nullptr, bar->GetHwnd());
    EXPECT_FALSE(bar->HandleEnter());
    EXPECT_EQ(10u, bar->GetPageIds().size());
}

TEST_F(PaginatorTest, ItSitsAlongTheBottomOfTheWindowItJoins)
{
    // Any other window: the bar keeps its own width at the window's bottom.
    MakeBar();
    Fill(45, 45, 0, 45);
    bar->Attach(host, true);
    RECT client{};
    GetClientRect(host, &client);
    RECT own = InHost(bar->GetHwnd());
    EXPECT_EQ(0, own.left);
    EXPECT_EQ(client.bottom, own.bottom);
    const int ownWidth = own.right - own.left;
    EXPECT_LT(ownWidth, client.right);
    // The status line runs from the last button to the bar's end.
    RECT screen{};
    GetWindowRect(bar->GetHwnd(), &screen);
    RECT status{};
    GetWindowRect(bar->GetDlgItem(kStatusLine), &status);
    RECT last{};
    GetWindowRect(bar->GetDlgItem(kLastButton), &last);
    EXPECT_EQ(last.right + 5, status.left);
    EXPECT_EQ(screen.right - 5, status.right);

    // Resizing the window moves the bar with the bottom.
    SetWindowPos(host, nullptr, 0, 0, 700, 400, SWP_NOMOVE | SWP_NOZORDER);
    own = InHost(bar->GetHwnd());
    GetClientRect(host, &client);
    EXPECT_EQ(client.bottom, own.bottom);
    // Hiding the window hides the bar with it.
    ShowWindow(host, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(bar->GetHwnd()));
}

TEST_F(PaginatorTest, OnAListTheBarSpansTheParentAndShortensTheList)
{
    HWND list = CreateListClientEx(nullptr, host, 2);
    ASSERT_NE(nullptr, list);
    MakeBar();
    Fill(45, 45, 0, 45);
    bar->Attach(list, true);
    EXPECT_EQ(host, bar->GetAttached());
    EXPECT_EQ(list, bar->GetListChild());
    RECT client{};
    GetClientRect(host, &client);
    RECT own = InHost(bar->GetHwnd());
    EXPECT_EQ(0, own.left);
    EXPECT_EQ(client.right, own.right);
    EXPECT_EQ(client.bottom, own.bottom);
    RECT listRect = InHost(list);
    EXPECT_EQ(own.top, listRect.bottom);
    EXPECT_EQ(client.right, listRect.right);
}

TEST_F(PaginatorTest, TheJoinedWindowGoingFirstUndoesTheSubclassing)
{
    MakeBar();
    Fill(45, 45, 0, 45);
    bar->Attach(host, true);
    EXPECT_EQ(bar.get(), reinterpret_cast<CDlgPaginator*>(GetPropA(host, kProperty)));
    DestroyWindow(host);
    EXPECT_EQ(nullptr, bar->GetHwnd());
    bar.reset();
}

TEST_F(PaginatorTest, TheBarGoingFirstLeavesTheWindowWorking)
{
    MakeBar();
    Fill(45, 45, 0, 45);
    bar->Attach(host, true);
    bar.reset();
    EXPECT_EQ(nullptr, GetPropA(host, kProperty));
    SetWindowPos(host, nullptr, 0, 0, 500, 200, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(host, SW_HIDE);
    EXPECT_TRUE(IsWindow(host));
}
} // namespace
