// The filter bar on the manual clock: typing pauses, Enter, Escape, Clear and
// a catalog window that refuses a filter.
#include "DlgTestSupport.h"

#include "velcore/dialogs/DlgFilters.h"

#include <win32ui/Input.h>

using namespace dlg_test;
using win32ui::testing::AdvanceClock;
using win32ui::testing::PumpMessages;

namespace
{

// A catalog window that records the filters it is handed.
class FilteredCatalog : public plugin_test::TestCatalog
{
public:
    explicit FilteredCatalog(CGlobalInfo* info) : TestCatalog(info, 2, "NEWS") {}

    bool Filter(const char* text, INT_PTR parameter) override
    {
        filters.emplace_back(text != nullptr ? text : "<null>", parameter);
        return accepts;
    }
    void UnLockUI() override { unlocked = true; }

    bool accepts = true;
    bool unlocked = false;
    std::vector<std::pair<std::string, int>> filters;
};

using Filters = std::vector<std::pair<std::string, int>>;

class FilterBar : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        host = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 700, 100, nullptr, nullptr, nullptr,
                               nullptr);
        ASSERT_NE(host, nullptr);
        bar = filters.CreateDlg(host, 1);
        ASSERT_NE(bar, nullptr);
        edit = GetDlgItem(bar, IDC_FILTER_TEXT);
        clear = GetDlgItem(bar, IDC_FILTER_CLEAR);
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(clear, nullptr);
    }
    void TearDown() override
    {
        filters.DestroyWindow();
        DestroyWindow(host);
        DialogTest::TearDown();
    }

    void TypeAndPump(const std::string& text)
    {
        win32ui::input::Type(edit, text);
        PumpMessages();
    }
    // A key on the edit, through the bar's IsDialogMessage as the catalog's
    // message filter gives it.
    void Press(UINT key)
    {
        win32ui::input::PressKey(edit, key);
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            if (IsDialogMessageA(bar, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        PumpMessages();
    }

    FilteredCatalog catalog{&info};
    CDlgFilters filters{&catalog, &info};
    HWND host = nullptr;
    HWND bar = nullptr;
    HWND edit = nullptr;
    HWND clear = nullptr;
};

} // namespace

TEST_F(FilterBar, TheBarIsTheCoresTemplate)
{
    EXPECT_EQ(filters.GetID(), 50009u);
    EXPECT_EQ(GetWindowLongA(bar, GWL_STYLE) & WS_CHILD, WS_CHILD);
    EXPECT_EQ(Text(clear), "Clear");
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 255);
    RECT client{};
    GetClientRect(bar, &client);
    // 315 by 25 dialog units on the dialog font's base units (6, 13).
    EXPECT_EQ(client.right, MulDiv(315, 6, 4));
    EXPECT_EQ(client.bottom, MulDiv(25, 13, 8));
}

TEST_F(FilterBar, TypingAppliesOnce750msAfterTheLastKey)
{
    TypeAndPump("a");
    AdvanceClock(300);
    TypeAndPump("b");
    AdvanceClock(300);
    TypeAndPump("c");
    AdvanceClock(749);
    EXPECT_TRUE(catalog.filters.empty()) << "typing has not paused long enough";
    AdvanceClock(1);
    EXPECT_EQ(catalog.filters, (Filters{{"ABC", 0}}));
    EXPECT_EQ(filters.GetAppliedText(), "ABC");
    AdvanceClock(750);
    AdvanceClock(750);
    EXPECT_EQ(catalog.filters.size(), 1u) << "the timer stopped with the apply";
}

TEST_F(FilterBar, EnterAppliesAtOnceAndEscapeDoesNothing)
{
    TypeAndPump("ab");
    Press(VK_RETURN);
    EXPECT_EQ(catalog.filters, (Filters{{"AB", 0}}));
    AdvanceClock(750);
    EXPECT_EQ(catalog.filters.size(), 1u) << "Enter stopped the typing timer";

    catalog.filters.clear();
    Press(VK_ESCAPE);
    EXPECT_TRUE(catalog.filters.empty());
    EXPECT_TRUE(IsWindow(bar));
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_EQ(Text(edit), "ab");
}

TEST_F(FilterBar, ClearAppliesAnEmptyFilterWithoutATimer)
{
    TypeAndPump("news");
    Press(VK_RETURN);
    catalog.filters.clear();

    win32ui::input::Click(clear);
    PumpMessages();
    EXPECT_EQ(catalog.filters, (Filters{{"", 0}}));
    EXPECT_EQ(Text(edit), "");
    EXPECT_EQ(filters.GetAppliedText(), "");
    AdvanceClock(750);
    AdvanceClock(750);
    EXPECT_EQ(catalog.filters.size(), 1u) << "emptying the edit started no timer";
}

TEST_F(FilterBar, ARefusedFilterShowsTheAcceptedTextAgain)
{
    TypeAndPump("ab");
    Press(VK_RETURN);
    ASSERT_EQ(filters.GetAppliedText(), "AB");

    catalog.accepts = false;
    TypeAndPump("c");
    Press(VK_RETURN);
    EXPECT_EQ(catalog.filters.back(), (std::pair<std::string, int>{"ABC", 0}));
    EXPECT_EQ(Text(edit), "AB");
    EXPECT_EQ(filters.GetAppliedText(), "AB");
    EXPECT_TRUE(catalog.unlocked);
    const std::size_t asked = catalog.filters.size();
    AdvanceClock(750);
    AdvanceClock(750);
    EXPECT_EQ(catalog.filters.size(), asked) << "writing the text back started no timer";
}

TEST_F(FilterBar, TheFilterTextIsUpperCasedInTheCodePage)
{
    // "новости" in code page 1251.
    const std::string lower = "\xED\xEE\xE2\xEE\xF1\xF2\xE8 ab";
    SetWindowTextA(edit, lower.c_str());
    EXPECT_EQ(filters.FilterUpperStr(), "\xCD\xCE\xC2\xCE\xD1\xD2\xC8 AB");
    SetWindowTextA(edit, "");
    EXPECT_EQ(filters.FilterUpperStr(), "");
}

TEST_F(FilterBar, TheThreadsLanguagePicksTheTemplate)
{
    const struct
    {
        LANGID language;
        const char* clear;
    } cases[] = {{1033, "Clear"}, {1049, "\xCE\xF7\xE8\xF1\xF2\xE8\xF2\xFC"}};
    for (const auto& c : cases)
    {
        SetThreadLocale(MAKELCID(c.language, SORT_DEFAULT));
        CDlgFilters other(&catalog, &info);
        HWND made = other.CreateDlg(host, 1);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(Text(GetDlgItem(made, IDC_FILTER_CLEAR)), c.clear) << c.language;
    }
}

namespace
{

// A bar with an extra parameter of its own, as the plug-ins derive them.
class ParameterBar : public CDlgFilters
{
public:
    using CDlgFilters::CDlgFilters;
    const void* GetInfo() override { return current; }
    void SetInfo(const void* info) override
    {
        shown.push_back(info);
        current = info;
    }

    const void* current = nullptr;
    std::vector<const void*> shown;
};

} // namespace

TEST_F(FilterBar, TheExtraParameterIsPassedClearedAndRestored)
{
    static const int market = 7;
    ParameterBar withInfo(&catalog, &info);
    HWND made = withInfo.CreateDlg(host, 1);
    ASSERT_NE(made, nullptr);
    withInfo.current = &market;
    SetDlgItemTextA(made, IDC_FILTER_TEXT, "ab");
    const int passed = static_cast<int>(reinterpret_cast<INT_PTR>(&market));

    EXPECT_TRUE(withInfo.ApplyToCatalog(false));
    EXPECT_EQ(catalog.filters.back(), (std::pair<std::string, int>{"AB", passed}));

    // A refused clear: the parameter is shown again, the edit stays empty.
    catalog.accepts = false;
    EXPECT_FALSE(withInfo.ApplyToCatalog(true));
    EXPECT_EQ(catalog.filters.back(), (std::pair<std::string, int>{"", 0}));
    EXPECT_EQ(withInfo.shown, (std::vector<const void*>{nullptr, &market}));
    EXPECT_EQ(withInfo.current, &market);
    EXPECT_EQ(Text(GetDlgItem(made, IDC_FILTER_TEXT)), "");
    EXPECT_EQ(withInfo.GetAppliedText(), "AB");
    EXPECT_TRUE(catalog.unlocked);

    // Accepted, the clear leaves no parameter.
    catalog.accepts = true;
    withInfo.shown.clear();
    EXPECT_TRUE(withInfo.ApplyToCatalog(true));
    EXPECT_EQ(withInfo.shown, (std::vector<const void*>{nullptr}));
    EXPECT_EQ(withInfo.GetAppliedText(), "");
}
