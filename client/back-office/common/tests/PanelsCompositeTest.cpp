// The composite edit panel on the window model: the additional-rights panel
// over dialog 300 with its values part 301 (heights, type texts, values in
// order, languages, the "View" title, controls found in parts), and a
// composite with tabs that keeps the selected page across configurations.
#include "tests/CatalogTemplateTestSupport.h"
#include "kit/DlgEditComposite.h"

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Tag = Mivo::CInfoSecurityTag;

constexpr int TAGS_TYPE = 73;

Mivo::CInfoSecurityTagsEnum Value(int id, const std::string& ru, const std::string& en)
{
    Mivo::CInfoSecurityTagsEnum value;
    value.EnumIndex = id;
    value.ValueRu = ru;
    value.ValueEn = en;
    return value;
}

// Both names are built from the id, so a test can work out what to expect: MakeTag(7, 'E') is
// named "Право 7" and "Right 7". The values keep the order they are passed in, so any sorting seen
// later is the panel's.
Tag MakeTag(int id, char type, std::vector<Mivo::CInfoSecurityTagsEnum> values = {})
{
    Tag tag;
    tag.TagId = id;
    tag.NameRu = "Право " + std::to_string(id);
    tag.NameEn = "Right " + std::to_string(id);
    tag.ValueType = type;
    tag.EnumValues = std::move(values);
    return tag;
}

std::string Text(HWND window)
{
    return korrin::edit::WindowText(window);
}

int ClientHeight(HWND window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    return rect.bottom - rect.top;
}

// The height of a template's cy dialog units on the panel's font.
int DialogUnitsHigh(HWND dialog, int cy)
{
    // MapDialogRect converts the rectangle in place and needs a real dialog, because the result
    // depends on that dialog's font. Only the height is read back; the width of 10 plays no part.
    RECT rect{0, 0, 10, cy};
    MapDialogRect(dialog, &rect);
    return rect.bottom - rect.top;
}

// The titles the panels gave their host window.
std::vector<std::string>& Titles()
{
    // The list outlives a single test, so SetUp empties it. Keeping it behind a function lets the
    // title lambda reach it without capturing anything.
    static std::vector<std::string> titles;
    return titles;
}

class TitledMivo : public korrin_test::TestMivo
{
public:
    void RecordTitles()
    {
        m_programTable.CLIENT_SetWindowTitle = [](HWND, const std::string& title) { Titles().push_back(title); };
    }
};

// Holds what a panel needs: host window, started plug-in, catalog and request. The panel itself is
// made by each test, through OpenPanel or as a local TabbedPanel that is gone before TearDown
// runs.
class PanelsComposite : public korrin_test::KorrinModelTest
{
protected:
    void SetUp() override
    {
        KorrinModelTest::SetUp();
        Titles().clear();
        host = template_test::CreateHost(800);
        korrin_test::TestMivo::Launch launch;
        launch.window = host;
        plugin.StartAs(launch);
        plugin.RecordTitles();
        // The catalog stands in for the additional-rights catalog: the panel
        // asks it only for its title and rights.
        catalog = std::make_unique<template_test::FirmCatalog>(plugin.GetPluginGlobalInfo());
        request.reset(plugin.GetPluginGlobalInfo()->CreateRequest(TAGS_TYPE));
    }

    void TearDown() override
    {
        // The panel was built from raw pointers to the catalog and the request, so it must go
        // before them. The host window comes after all three, unless a test has already destroyed
        // it and set host to null; DestroyWindow then merely fails.
        panel.reset();
        request.reset();
        catalog.reset();
        DestroyWindow(host);
        KorrinModelTest::TearDown();
    }

    // The fixture keeps ownership, so the returned reference is good until panel.reset() or a
    // second call. The check is an EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value.
    CDlgSecurityTags& OpenPanel()
    {
        panel = std::make_unique<CDlgSecurityTags>(catalog.get(), request.get(), plugin.GetPluginGlobalInfo());
        EXPECT_NE(panel->CreateDlg(host, 1), nullptr);
        return *panel;
    }

    // The values list's data rows in display order: "id text".
    std::vector<std::string> Values() const
    {
        std::vector<std::string> rows;
        HWND list = panel->ValuesList();
        // Starting at the fixed row count skips the header, which the grid counts as a row. A
        // value with id 10 and the text "One" comes out as "10 One".
        for (int row = GetNFixedRows(list); row < GetNRows(list); ++row)
        {
            // Zeroed for every row, so a cell that delivers no text reads as empty and not as the
            // text of the row before.
            char id[32] = {};
            char text[128] = {};
            GetCellText(list, row, 0, id, sizeof id);
            GetCellText(list, row, 1, text, sizeof text);
            rows.push_back(std::string(id) + " " + text);
        }
        return rows;
    }

    // Declared before the objects built from its global info. Members are destroyed in reverse
    // order, so the plug-in also outlasts them without the resets in TearDown.
    TitledMivo plugin;
    HWND host = nullptr;
    std::unique_ptr<template_test::FirmCatalog> catalog;
    std::unique_ptr<IRequestInfo> request;
    std::unique_ptr<CDlgSecurityTags> panel;
};

TEST_F(PanelsComposite, TheRightsLabelsAndTheFirstConfigurationAtOpen)
{
    CDlgSecurityTags& tags = OpenPanel();
    HWND window = tags.GetHwnd();
    EXPECT_EQ(Text(GetDlgItem(window, 4201)), "Right ID");
    EXPECT_EQ(Text(GetDlgItem(window, 4203)), "Name");
    EXPECT_EQ(Text(GetDlgItem(window, 4205)), "Right type");
    EXPECT_EQ(tags.MessageLabel(), nullptr) << "neither dialog has a message label";
    ASSERT_NE(tags.ValuesList(), nullptr) << "found in part 301 through ItemHandle";
    // The list is a child of the part's window, not of the panel's. GetDlgItem searches direct
    // children only, so calling it on the panel would not find the list.
    EXPECT_EQ(GetParent(tags.ValuesList()), tags.FindPart(CDlgSecurityTags::PART_VALUES)->GetHwnd());
    EXPECT_EQ(tags.CurrentConfig(), DLG_CONFIG_TAG_LIST);
    char title[64] = {};
    GetCellText(tags.ValuesList(), 0, 0, title, sizeof title);
    EXPECT_STREQ(title, "ID");
    GetCellText(tags.ValuesList(), 0, 1, title, sizeof title);
    EXPECT_STREQ(title, "Value");
}

TEST_F(PanelsComposite, TheTypeDecidesTheValuesPartTheTypeTextAndThePanelsHeight)
{
    CDlgSecurityTags& tags = OpenPanel();
    HWND window = tags.GetHwnd();
    // The expected heights are worked out from dialog units at run time, since pixels depend on
    // the font. The panel is 80 units high alone and 152 more with the values part: the cases
    // below expect either own or own + part.
    const int own = DialogUnitsHigh(window, 80);
    const int part = DialogUnitsHigh(window, 152);
    ASSERT_EQ(ClientHeight(tags.FindPart(CDlgSecurityTags::PART_VALUES)->GetHwnd()), part);
    HWND values = tags.FindPart(CDlgSecurityTags::PART_VALUES)->GetHwnd();

    struct Case
    {
        const char* name;
        Tag tag;
        DlgConfigSecurityTagID config;
        const char* typeText;
        int height;
        std::vector<std::string> rows;
    };
    // The cases run in this order on one panel. Ids 30, 10, 20 must come out as 10, 20, 30. The
    // third case shows that the part and its height return after a logical right took them away.
    // The fourth carries a value with id 5 and still expects no rows: the type decides, not the
    // presence of values.
    const Case cases[] = {
        {"list right: values by id",
         MakeTag(7, 'E', {Value(30, "Три", "Three"), Value(10, "Один", "One"), Value(20, "Два", "Two")}),
         DLG_CONFIG_TAG_LIST,
         "List",
         own + part,
         {"10 One", "20 Two", "30 Three"}},
        {"logical right", MakeTag(8, 'B'), DLG_CONFIG_TAG_OTHER, "Logical", own, {}},
        {"list right again", MakeTag(9, 'E', {Value(1, "А", "A")}), DLG_CONFIG_TAG_LIST, "List", own + part, {"1 A"}},
        {"another type", MakeTag(10, 'N', {Value(5, "Пять", "Five")}), DLG_CONFIG_TAG_OTHER, "", own, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tags.SetInfo(&c.tag, true));
        EXPECT_EQ(tags.CurrentConfig(), c.config);
        EXPECT_EQ(Text(GetDlgItem(window, CDlgSecurityTags::IDC_KEY)), std::to_string(c.tag.TagId));
        EXPECT_EQ(Text(GetDlgItem(window, CDlgSecurityTags::IDC_NAME)), c.tag.NameEn);
        EXPECT_EQ(Text(GetDlgItem(window, CDlgSecurityTags::IDC_TYPE)), c.typeText);
        EXPECT_EQ(ClientHeight(window), c.height);
        // IsWindowVisible is true only if the window and all its ancestors are visible, so the
        // list cases also need the panel and the host to be showing.
        EXPECT_EQ(IsWindowVisible(values) != FALSE, c.config == DLG_CONFIG_TAG_LIST);
        EXPECT_EQ(Values(), c.rows);
    }
}

TEST_F(PanelsComposite, TheRussianLocaleShowsTheRussianNameAndValues)
{
    CDlgSecurityTags& tags = OpenPanel();
    // The locale changes after the panel was opened, so the Russian texts below show that the
    // language is chosen when a record is filled in, not when the dialog is created.
    SetThreadLocale(MAKELCID(1049, SORT_DEFAULT));
    const Tag tag = MakeTag(3, 'E', {Value(2, "Да", "Yes"), Value(1, "Нет", "No")});
    ASSERT_TRUE(tags.SetInfo(&tag, true));
    EXPECT_EQ(Text(GetDlgItem(tags.GetHwnd(), CDlgSecurityTags::IDC_NAME)), "Право 3");
    // The plug-in's texts are in code page 1251.
    EXPECT_EQ(Text(GetDlgItem(tags.GetHwnd(), CDlgSecurityTags::IDC_TYPE)), IconvConvert("Список", false));
    // The right's own texts are compared as they were put in, without the conversion the type text
    // needs. The order is again by id, so "Нет" with id 1 comes before "Да" with id 2.
    EXPECT_EQ(Values(), (std::vector<std::string>{"1 Нет", "2 Да"}));
}

TEST_F(PanelsComposite, TheTitleIsAlwaysTheViewForm)
{
    CDlgSecurityTags& tags = OpenPanel();
    // Drops whatever opening the panel recorded, so the count of one below belongs to UpdateTitle
    // alone.
    Titles().clear();
    tags.UpdateTitle(true);
    ASSERT_EQ(Titles().size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: the result is 0 when the title begins with "View (" and npos otherwise.
    EXPECT_EQ(Titles()[0].rfind("View (", 0), 0u) << Titles()[0];
}

TEST_F(PanelsComposite, ItemHandleFindsPartControlsSilentlyAndNothingForUnknownIds)
{
    static std::vector<std::string> lines;
    // The vector is static, so a repeated run in the same process would otherwise start with the
    // lines of the run before.
    lines.clear();
    // The sink is installed before the panel opens, so messages from creating the dialogs count
    // too. The previous one is kept and put back before the final check.
    const korrin::edit::DebugSink previous =
        korrin::edit::SetDebugSink([](const std::string& line) { lines.push_back(line); });
    CDlgSecurityTags& tags = OpenPanel();
    EXPECT_EQ(tags.ItemHandle(CDlgSecurityTags::IDC_KEY), GetDlgItem(tags.GetHwnd(), CDlgSecurityTags::IDC_KEY));
    EXPECT_EQ(tags.ItemHandle(CDlgSecurityTags::IDC_VALUES), tags.ValuesList());
    // Shown a logical right, the part is not on the page; the search over
    // every part still finds its control.
    const Tag logical = MakeTag(1, 'B');
    ASSERT_TRUE(tags.SetInfo(&logical, true));
    EXPECT_EQ(tags.ItemHandle(CDlgSecurityTags::IDC_VALUES), tags.ValuesList());
    EXPECT_EQ(tags.ItemHandle(9999), nullptr);
    // Writing to an id that no dialog has must do nothing, and reading it gives an empty string.
    // Both happen while the sink is still listening, so neither may log a line.
    tags.SetItemText(9999, "nowhere");
    EXPECT_EQ(tags.ItemText(9999), "");
    korrin::edit::SetDebugSink(previous);
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(PanelsComposite, TheHostClosingFirstLeavesNothingBehind)
{
    // The catalog window may go before the panel object: the list must let
    // go of its callback record while it still has a window (the leak check
    // of the sanitized build sees it otherwise).
    CDlgSecurityTags& tags = OpenPanel();
    const Tag tag = MakeTag(3, 'E', {Value(2, "Да", "Yes")});
    ASSERT_TRUE(tags.SetInfo(&tag, true));
    // Destroying the host destroys its child windows as well, while the panel object lives on. The
    // panel must notice this and forget its handles, which the two null checks below test.
    DestroyWindow(host);
    // Keeps TearDown from passing a dead handle to DestroyWindow.
    host = nullptr;
    EXPECT_EQ(tags.GetHwnd(), nullptr);
    EXPECT_EQ(tags.ValuesList(), nullptr);
    // Runs the panel's destructor here, at a point where it has no window left.
    panel.reset();
}

// ------------------------------------------------------ tabs and pages

enum class TestConfig : unsigned short
{
    First = 0,
    Second = 1,
    Third = 2,
};

constexpr int TAB_ID = 4290;
constexpr unsigned long PART_A = 301; // values list part
constexpr unsigned long PART_B = 208; // any child template will do

// A composite whose own dialog gets a tab control before the composite
// initialises; its pages are text ids (4208 "Logical", 4209 "List", 4210
// "Right ID", 4211 "Right type").
class TabbedPanel : public TDlgEditComposite<TDlgEditBaseEx<Tag>, TestConfig>
{
public:
    using Base = TDlgEditComposite<TDlgEditBaseEx<Tag>, TestConfig>;

    // Each description gives a configuration, its pages as a text id with the parts shown on that
    // page, and last the parts added to the final page. In Third, page 4208 names no parts of its
    // own, so part B comes to it only from that last list.
    TabbedPanel(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo, unsigned long footer)
        : Base(catalog, request, globalInfo, CDlgSecurityTags::DIALOG_ID, footer, TAB_ID,
               {{TestConfig::First, {{4208, {PART_A}}, {4209, {PART_B}}}, {}},
                {TestConfig::Second, {{4209, {PART_A}}, {4210, {PART_B}}}, {}},
                {TestConfig::Third, {{4211, {PART_A}}, {4208, {}}}, {PART_B}},
                // A second description of a registered value changes nothing.
                {TestConfig::First, {{4211, {PART_B}}}, {}}})
    {
    }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override
    {
        // For a child window the menu argument carries the control id. It has to equal the TAB_ID
        // given to the base class, and the control must exist before Base::OnInitDialog runs. The
        // cast through INT_PTR widens the int to pointer size first.
        tab = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 20, m_hWnd,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(TAB_ID)), nullptr, nullptr);
        return Base::OnInitDialog(wparam, lparam);
    }

    // With the default of -1 no page is hidden, as no page uses that id. A test that hides one
    // sets hiddenPage before CreateDlg.
    bool IsPageShown(int pageId) override { return pageId != hiddenPage; }

    int OnCommand(unsigned id, HWND control, unsigned code) override
    {
        // Recorded before the base class sees it, so a command is listed whether or not the base
        // handles it.
        commands.push_back(static_cast<int>(id));
        return Base::OnCommand(id, control, code);
    }
    int OnSize(unsigned type, int width, int height) override
    {
        heights.push_back(height);
        return Base::OnSize(type, width, height);
    }

    // The captions of the tabs in order.
    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> captions;
        const int count = static_cast<int>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
        {
            char text[64] = {};
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            // TCM_GETITEMA copies the caption into the buffer given here and needs its length in
            // characters. For a char array sizeof is that number.
            item.cchTextMax = sizeof text;
            SendMessageA(tab, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            captions.push_back(text);
        }
        return captions;
    }

    // A person's click on tab index: the selection, then the control's notice.
    void ClickTab(int index)
    {
        // TCM_SETCURSEL moves the selection without sending TCN_SELCHANGE, so the notice is sent
        // by hand. The selection has to come first: a handler that asks the control for the
        // current tab would otherwise get the old one.
        SendMessageA(tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
        NMHDR header{tab, static_cast<UINT_PTR>(TAB_ID), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageA(m_hWnd, WM_NOTIFY, TAB_ID, reinterpret_cast<LPARAM>(&header));
    }

    int Page()
    {
        // Stays -1 if CurrentPageId does not fill it in, which no expected page id can equal.
        int page = -1;
        CurrentPageId(page);
        return page;
    }

    HWND tab = nullptr;
    int hiddenPage = -1;
    std::vector<int> commands;
    std::vector<int> heights;
};

TEST_F(PanelsComposite, TabsFollowTheConfigurationAndKeepTheSelectedPageWhereTheyCan)
{
    TabbedPanel tabbed(catalog.get(), request.get(), plugin.GetPluginGlobalInfo(), 0);
    ASSERT_NE(tabbed.CreateDlg(host, 1), nullptr);
    HWND a = tabbed.FindPart(PART_A)->GetHwnd();
    HWND b = tabbed.FindPart(PART_B)->GetHwnd();
    // With the first page showing only part A and no footer, what remains of the height is the
    // panel's own dialog. The same figure serves below to check the height with part B.
    const int own = ClientHeight(tabbed.GetHwnd()) - ClientHeight(a);
    EXPECT_EQ(own, tabbed.PanelRect().bottom);

    EXPECT_EQ(tabbed.CurrentConfig(), TestConfig::First);
    EXPECT_EQ(tabbed.PageIds(TestConfig::First), (std::vector<int>{4208, 4209})) << "the second description ignored";
    EXPECT_EQ(tabbed.Tabs(), (std::vector<std::string>{"Logical", "List"}));
    EXPECT_EQ(tabbed.Page(), 4208);
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_FALSE(IsWindowVisible(b));

    tabbed.ClickTab(1);
    EXPECT_EQ(tabbed.Page(), 4209);
    EXPECT_FALSE(IsWindowVisible(a));
    EXPECT_TRUE(IsWindowVisible(b));
    EXPECT_EQ(ClientHeight(tabbed.GetHwnd()), own + ClientHeight(b));

    // The second configuration has page 4209 (its first): it stays selected.
    tabbed.SelectConfig(TestConfig::Second);
    EXPECT_EQ(tabbed.Tabs(), (std::vector<std::string>{"List", "Right ID"}));
    EXPECT_EQ(tabbed.Page(), 4209);
    // The page id is the same as before, but its parts are not: 4209 shows part B in First and
    // part A in Second. Keeping the page must therefore still swap the parts.
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_FALSE(IsWindowVisible(b));

    // The third lacks it: its first tab. Its last page got part B appended.
    tabbed.SelectConfig(TestConfig::Third);
    EXPECT_EQ(tabbed.Tabs(), (std::vector<std::string>{"Right type", "Logical"}));
    EXPECT_EQ(tabbed.Page(), 4211);
    tabbed.ClickTab(1);
    EXPECT_TRUE(IsWindowVisible(b));

    // An unregistered configuration changes nothing.
    tabbed.SelectConfig(static_cast<TestConfig>(7));
    // Value 7 has no description. Configuration and page stay as the last click left them, at
    // Third and 4208.
    EXPECT_EQ(tabbed.CurrentConfig(), TestConfig::Third);
    EXPECT_EQ(tabbed.Page(), 4208);
}

TEST_F(PanelsComposite, HiddenPagesGetNoTabAndTheFooterFollowsEveryPage)
{
    TabbedPanel tabbed(catalog.get(), request.get(), plugin.GetPluginGlobalInfo(), PART_B);
    // Page 4210 belongs only to Second, so the hiding shows once that configuration is selected:
    // its two pages shrink to the single tab "List".
    tabbed.hiddenPage = 4210;
    ASSERT_NE(tabbed.CreateDlg(host, 1), nullptr);
    // Part B is both the footer and a part of some pages. It is created once and shared, so both
    // lookups return the same object.
    ASSERT_EQ(tabbed.Footer(), tabbed.FindPart(PART_B)) << "one part per dialog id";
    HWND a = tabbed.FindPart(PART_A)->GetHwnd();
    HWND footer = tabbed.Footer()->GetHwnd();
    EXPECT_EQ(ClientHeight(tabbed.GetHwnd()), tabbed.PanelRect().bottom + ClientHeight(a) + ClientHeight(footer));
    RECT placed{};
    GetWindowRect(footer, &placed);
    // GetWindowRect gives screen coordinates. Treating the rectangle as two points converts it to
    // the panel's client area, where its top can be compared with the heights above it.
    MapWindowPoints(nullptr, tabbed.GetHwnd(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.top, tabbed.PanelRect().bottom + ClientHeight(a)) << "the footer below the page's parts";

    tabbed.SelectConfig(TestConfig::Second);
    EXPECT_EQ(tabbed.Tabs(), (std::vector<std::string>{"List"}));
    EXPECT_EQ(tabbed.Page(), 4209);
}
TEST_F(PanelsComposite, APartsCommandsReachThePanelButItsOwnSizeDoesNot)
{
    TabbedPanel tabbed(catalog.get(), request.get(), plugin.GetPluginGlobalInfo(), 0);
    ASSERT_NE(tabbed.CreateDlg(host, 1), nullptr);
    HWND b = tabbed.FindPart(PART_B)->GetHwnd();
    HWND button = GetDlgItem(b, 3246);
    ASSERT_NE(button, nullptr);
    // The command goes to the part's window, which the first page does not even show, and must
    // still arrive once in the panel's OnCommand.
    SendMessageA(b, WM_COMMAND, MAKEWPARAM(3246, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(tabbed.commands, (std::vector<int>{3246}));
    EXPECT_EQ(tabbed.ItemHandle(3246), button) << "found through the search over every part";

    // A part's own size change is the part's: the panel hears only its own.
    tabbed.heights.clear();
    // Changes only the part's size; any size different from the present one would serve. The list
    // of heights was emptied first because creating the panel had already added to it.
    SetWindowPos(b, nullptr, 0, 0, 50, 17, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(tabbed.heights.empty());
    // Changing the page resizes the panel itself, so this time OnSize must be called, and the last
    // height it reports has to be the final client height.
    tabbed.ClickTab(1);
    ASSERT_FALSE(tabbed.heights.empty());
    EXPECT_EQ(tabbed.heights.back(), ClientHeight(tabbed.GetHwnd()));
}
} // namespace
