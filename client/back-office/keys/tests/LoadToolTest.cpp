// Tool windows the program reopens from what it saved: the show-tool record's
// text carries the dialog id the tool was shown with (and the kind where one
// dialog serves two tools), and LoadTool opens the tool as its menu command
// does, on the test peer: the transaction and two-factor tools anew, the
// certificate store, the two imports and the two exports as their one
// window. The store reads its content through its own query, whose reply
// comes back to it, also when the client core reloads every catalog.
#include "tests/ModuleCatalogsTestSupport.h"
#include "tests/ToolDialogsSupport.h"

#include "keys/CatalogServerStorage.h"
#include "plugin/CommandSwitch.h"
#include "keys/DlgCryptoProStorage.h"

#include <rowvane.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace
{
// The program's table of a running plug-in, for a test that plays a service
// of the program the recording table leaves out.
struct ProgramOf : korrin_test::TestMivo
{
    static _PL2CLIENT_FUNC& Table(korrin_test::TestMivo& plugin) { return plugin.*(&ProgramOf::m_programTable); }
};

class LoadTool : public modcat_test::ModcatPeer
{
protected:
    LoadTool() : ModcatPeer("loadtool-peer") {}

    // The dialogs the host owns or holds: a tool opens as one of them.
    std::set<HWND> Tools() { return korrin_test::ToolDialogs(m_host); }
    // The tool LoadTool opened from the text: the one dialog that was not
    // there before.
    HWND Loaded(const std::string& text, std::set<HWND>& before)
    {
        _SHOW_TOOL_PARAMS params;
        params.text = text;
        m_plugin->LoadTool(m_host, &params);
        EXPECT_EQ(params.parent, m_host) << text;
        return korrin_test::NewToolDialog(m_host, before);
    }
    static int StoreRows(HWND store)
    {
        HWND list = GetDlgItem(store, korrin::certstore::kStoreList);
        return list != nullptr ? GetNRows(list) - GetNFixedRows(list) : -1;
    }
    // Every tool's right but the one left out.
    void GiveToolRights(const std::string& without = std::string())
    {
        std::vector<std::string> rights = {"Admin=0", "SubBroker=0", "1=1"};
        for (const char* right : {"114", "115", "116", "135", "136", "152"})
            if (right != without)
                rights.push_back(std::string(right) + "=1");
        GiveRights(rights);
    }
};

// What the program was handed with the last tool it was asked to show: the
// text it keeps, the dialog id and the tool's title.
struct ShownTool
{
    std::string text;
    long dialogId = 0;
    std::string title;
};
ShownTool g_shown;

void KeepShownTools(korrin_test::TestMivo& plugin)
{
    g_shown = ShownTool{};
    ProgramOf::Table(plugin).CLIENT_ShowTool = [](void*, _PLUGIN_ITEM_PARAMS* item) -> long
    {
        if (item == nullptr)
            return 0;
        g_shown.text = item->text;
        g_shown.dialogId = static_cast<long>(item->value);
        g_shown.title = item->owner != nullptr ? static_cast<IDlgTool*>(item->owner)->GetTitle() : std::string();
        return 1;
    };
}

// Every tool window of the plug-in: its menu command and right, the dialog
// it opens as, whether the one window is kept (else each opening makes one),
// and the box it shows on the peer when it opens.
struct ToolCase
{
    int command;
    const char* right;
    long dialogId;
    bool kept;
    const char* box;
};
constexpr const char* NO_STORAGE = "Server certificate storage is not configured";
constexpr ToolCase TOOL_CASES[] = {
    {40049, "115", 202, false, nullptr},   {40050, "116", 206, false, nullptr}, {40202, "152", 3634, false, nullptr},
    {40063, "114", 209, true, NO_STORAGE}, {2022, "136", 203, true, nullptr},   {40068, "136", 212, true, nullptr},
    {40054, "135", 204, true, nullptr},    {40055, "135", 204, true, nullptr},
};

// The store's content as the peer's GetTable answers it.
void SetStoreTable(const std::vector<const char*>& subjects)
{
    modcat_test::Rows rows;
    int number = 1;
    for (const char* subject : subjects)
        rows.Row(std::to_string(number++), std::string("CN=Test CA"), std::string(subject), std::string("GOST R 34.10"),
                 std::string("GOST R 34.11"), std::string("2024-01-01 00:00:00"), std::string("2030-01-01 00:00:00"));
    modcat_test::SetTable(CCatalogServerStorage::TABLE_NAME, rows);
}
} // namespace

// What is not the text of a tool of ours opens nothing: the export dialog
// alone does not say which export; null parameters answer 0.
TEST_F(LoadTool, OnlyTheTextOfAToolOpensAWindow)
{
    GiveToolRights();
    EXPECT_EQ(m_plugin->LoadTool(m_host, nullptr), 0);
    std::set<HWND> tools = Tools();
    for (const char* text :
         {"", "abc", "204", "204:2", "204:", "202:0", "202x", " 202", "-202", "0202", "40049", "99999999999999999999"})
        EXPECT_EQ(Loaded(text, tools), nullptr) << '"' << text << '"';
}

// Every tool: shown from its menu command with a text of its own, closed,
// and reopened from that text as the same dialog of the same kind; a kept
// tool's open window only gets the keyboard, another tool opens once more.
TEST_F(LoadTool, EveryToolIsReopenedFromTheTextItsMenuCommandShowedItWith)
{
    GiveToolRights();
    KeepShownTools(*m_plugin);
    std::set<HWND> tools = Tools();
    std::set<std::string> texts;
    for (const ToolCase& tool : TOOL_CASES)
    {
        SCOPED_TRACE(tool.command);
        if (tool.box != nullptr)
            win32ui::testing::ExpectMessageBox(IDOK, "Error", tool.box);
        m_plugin->OnPluginMenuCommand(m_host, tool.command);
        const std::set<HWND> now = Tools();
        HWND shown = nullptr;
        for (HWND window : now)
            if (tools.count(window) == 0)
                shown = window;
        tools = now;
        ASSERT_NE(shown, nullptr);
        const ShownTool fromMenu = g_shown;
        EXPECT_EQ(fromMenu.dialogId, tool.dialogId);
        EXPECT_TRUE(texts.insert(fromMenu.text).second) << "another tool is shown with " << fromMenu.text;

        // Closed as a person closes it, from its title bar.
        SendMessageA(shown, WM_SYSCOMMAND, SC_CLOSE, 0);
        win32ui::testing::PumpMessages();
        ASSERT_FALSE(IsWindow(shown));
        tools = Tools();

        g_shown = ShownTool{};
        if (tool.box != nullptr)
            win32ui::testing::ExpectMessageBox(IDOK, "Error", tool.box);
        HWND reopened = Loaded(fromMenu.text, tools);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(g_shown.dialogId, fromMenu.dialogId);
        EXPECT_EQ(g_shown.title, fromMenu.title);
        EXPECT_EQ(g_shown.text, fromMenu.text);

        if (tool.kept)
        {
            EXPECT_EQ(Loaded(fromMenu.text, tools), nullptr) << "the one window is not made twice";
            EXPECT_TRUE(GetFocus() == reopened || IsChild(reopened, GetFocus()));
        }
        else
        {
            if (tool.box != nullptr)
                win32ui::testing::ExpectMessageBox(IDOK, "Error", tool.box);
            EXPECT_NE(Loaded(fromMenu.text, tools), nullptr);
        }
    }
}

// Without a tool's right neither its menu command nor its text opens it,
// and the other tools' rights do not stand in for it.
TEST_F(LoadTool, WithoutItsRightNoToolOpens)
{
    std::set<HWND> tools = Tools();
    for (const ToolCase& tool : TOOL_CASES)
    {
        SCOPED_TRACE(tool.command);
        GiveToolRights(tool.right);
        m_plugin->OnPluginMenuCommand(m_host, tool.command);
        EXPECT_EQ(Tools(), tools);
        const korrin::ToolDialog* row = korrin::FindToolByCommand(tool.command);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Loaded(row->text, tools), nullptr);
    }
}

TEST_F(LoadTool, TransactionToolsAreMadeAnewAndTheStoreReopenedOnce)
{
    // Without the tools' rights nothing opens.
    GiveRights({"Admin=0", "SubBroker=0", "NoRights=0", "1=1"});
    std::set<HWND> tools = Tools();
    for (const char* text : {"202", "206", "209"})
        EXPECT_EQ(Loaded(text, tools), nullptr) << text;

    GiveToolRights();
    HWND first = Loaded("202", tools);
    HWND second = Loaded("202", tools);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(Loaded("206", tools), nullptr);

    // The peer's server has no certificate storage, which the store tells
    // when it opens.
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Server certificate storage is not configured");
    HWND store = Loaded("209", tools);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(Loaded("209", tools), nullptr) << "the one store window is not made twice";
    EXPECT_TRUE(GetFocus() == store || IsChild(store, GetFocus()));
}

// The ids the tools are shown with are what LoadTool reads back: a tool the
// menu opened is reopened from the text the program kept.
TEST_F(LoadTool, AToolOpenedFromTheMenuIsReopenedFromItsText)
{
    GiveToolRights();
    std::set<HWND> tools = Tools();
    // The program keeps the record's text (in its copy of the tool item).
    static std::string kept;
    kept.clear();
    ProgramOf::Table(*m_plugin).CLIENT_ShowTool = [](void*, _PLUGIN_ITEM_PARAMS* item) -> long
    {
        kept = item != nullptr ? item->text : std::string();
        return 1;
    };
    m_plugin->OnPluginMenuCommand(m_host, 40050);
    tools = Tools();
    ASSERT_EQ(kept, "206");
    EXPECT_NE(Loaded(kept, tools), nullptr);
}

// The store asks for its content through its query when it opens; the
// reply comes back to its catalog, and so does the reply of the client
// core's reload of every catalog.
TEST_F(LoadTool, TheReopenedStoreFillsFromItsOwnQueryAndAgainOnAReload)
{
    GiveToolRights();
    SetStoreTable({"CN=Alice Owner", "CN=Bob Owner"});
    std::set<HWND> tools = Tools();
    win32ui::testing::ExpectMessageBox(IDOK, "Error", "Server certificate storage is not configured");
    HWND store = Loaded("209", tools);
    ASSERT_NE(store, nullptr);
    Exchange(1);
    EXPECT_EQ(StoreRows(store), 2);

    SetStoreTable({"CN=Carol Owner"});
    TakeAskedTables();
    m_plugin->ReorderSelectedCatalogData(false);
    Exchange(1);
    const std::vector<std::string> asked = TakeAskedTables();
    EXPECT_NE(std::find(asked.begin(), asked.end(), CCatalogServerStorage::TABLE_NAME), asked.end());
    EXPECT_EQ(StoreRows(store), 1);
}
