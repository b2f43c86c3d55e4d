// Menus as data, from code and from templates, and popup menus answered by
// a script.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Fixtures.h"
#include "win32ui/Resources.h"

// A menu resource of this test program, in the resource compiler's rows,
// and a truncated binary one.
namespace
{
const unsigned char win32ui_res_broken_menu[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x26, 0x00};
const std::size_t win32ui_res_broken_menu_size = sizeof(win32ui_res_broken_menu);
} // namespace

// 7001 is described row by row and 7002 as raw bytes, yet both are loaded through LoadMenuA. The
// counts in LoadMenuFindsTheModulesResource follow these rows: two items at the top and three
// under "&File", the separator included.
WIN32UI_RESOURCES_BEGIN
RC_MENU(7001, 1033)
RC_POPUP("&File", 0)
RC_MENUITEM("&Open", 100, 0)
RC_SEPARATOR()
RC_MENUITEM("E&xit", 101, MF_GRAYED)
RC_END_POPUP()
RC_MENUITEM("&Help", 200, 0)
RC_END_MENU()
RC_DATA(RT_MENU, 7002, 1033, broken_menu)
WIN32UI_RESOURCES_END

namespace
{

// The flags say whether item is a command id or a position. The buffer starts zeroed, so an item
// that isn't found gives an empty string.
std::string Text(HMENU m, UINT item, UINT flags)
{
    char buffer[512] = {};
    GetMenuStringA(m, item, buffer, sizeof(buffer), flags);
    return buffer;
}

HINSTANCE ThisModule()
{
    return win32ui::ModuleOf(reinterpret_cast<const void*>(&ThisModule));
}

TEST(Menus, BuildAndReadItems)
{
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 300, "Inner");
    HMENU m = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(m, MF_STRING, 50095, "Add"));
    ASSERT_TRUE(AppendMenuA(m, MF_STRING | MF_GRAYED | MF_DISABLED, 50096, "Edit"));
    ASSERT_TRUE(AppendMenuA(m, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More"));
    EXPECT_EQ(GetMenuItemCount(m), 4);
    EXPECT_EQ(GetMenuItemID(m, 0), 50095u);
    EXPECT_EQ(GetMenuItemID(m, 2), 0u);
    // A popup item has no command id and reports -1, the same value as a position past the end,
    // while the separator above reports 0.
    EXPECT_EQ(GetMenuItemID(m, 3), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuItemID(m, 9), 0xFFFFFFFFu);
    EXPECT_EQ(GetSubMenu(m, 3), sub);
    EXPECT_EQ(Text(m, 50096, MF_BYCOMMAND), "Edit");
    EXPECT_EQ(Text(m, 3, MF_BYPOSITION), "More");
    EXPECT_EQ(Text(m, 300, MF_BYCOMMAND), "Inner"); // found in the submenu
    EXPECT_EQ(GetMenuState(m, 50096, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED | MF_DISABLED));
    EXPECT_EQ(GetMenuState(m, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    // For a popup the low byte holds the flags and the next byte the number of items in its
    // submenu: one item gives 0x100, plus MF_POPUP.
    EXPECT_EQ(GetMenuState(m, 3, MF_BYPOSITION), (1u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuState(m, 12345, MF_BYCOMMAND), 0xFFFFFFFFu);
    // With no buffer the call returns the length of the text, 3 for "Add".
    EXPECT_EQ(GetMenuStringA(m, 50095, nullptr, 0, MF_BYCOMMAND), 3);
    // A menu inside itself would form a loop for anything that walks into submenus, such as the
    // search by command above or the destruction below.
    EXPECT_FALSE(AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(m), "Self"));
    EXPECT_TRUE(DestroyMenu(m));
    EXPECT_FALSE(IsMenu(sub)); // submenus go with their menu
    EXPECT_FALSE(DestroyMenu(m));
}

TEST(Menus, ItemStateChanges)
{
    HMENU m = CreatePopupMenu();
    AppendMenuA(m, MF_STRING, 1, "One");
    AppendMenuA(m, MF_STRING, 2, "Two");
    AppendMenuA(m, MF_STRING, 3, "Three");
    // EnableMenuItem returns the state before the change, so each line here checks what the
    // previous one did. An unknown item gives -1.
    EXPECT_EQ(EnableMenuItem(m, 2, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(m, 2, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(m, 99, MF_BYCOMMAND), -1);
    // Position 0 and command 1 are the same item, so the second call sees the check mark set by
    // the first.
    EXPECT_EQ(CheckMenuItem(m, 0, MF_BYPOSITION | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(m, 1, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    // Checks item 2 as a radio item and clears the rest of the range 1 to 3.
    EXPECT_TRUE(CheckMenuRadioItem(m, 1, 3, 2, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(m, 2, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED | MFT_RADIOCHECK));
    EXPECT_EQ(GetMenuState(m, 1, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // FALSE means that 3 is a command id. The two reads below return the same item, first as id 3
    // and then as position 2.
    EXPECT_TRUE(SetMenuDefaultItem(m, 3, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 3u);
    EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 2u);
    // Replaces the first item, so the ids go from 1, 2, 3 to 10, 2, 3. The insert before 10 makes
    // them 11, 10, 2, 3, and deleting 11 brings the count back to 3.
    EXPECT_TRUE(ModifyMenuA(m, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED, 10, "Ten"));
    EXPECT_EQ(Text(m, 10, MF_BYCOMMAND), "Ten");
    EXPECT_TRUE(InsertMenuA(m, 10, MF_BYCOMMAND | MF_STRING, 11, "Before ten"));
    EXPECT_EQ(GetMenuItemID(m, 0), 11u);
    // An unknown command id makes the insert fail; the item isn't added at the end instead.
    EXPECT_FALSE(InsertMenuA(m, 999, MF_BYCOMMAND | MF_STRING, 12, "Nowhere"));
    EXPECT_TRUE(DeleteMenu(m, 11, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(m), 3);
    DestroyMenu(m);
}

TEST(Menus, ItemInfoRoundTrip)
{
    HMENU m = CreatePopupMenu();
    MENUITEMINFOA in{};
    in.cbSize = sizeof(in);
    in.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_DATA | MIIM_FTYPE;
    in.fType = MFT_STRING;
    in.fState = MFS_CHECKED;
    in.wID = 42;
    in.dwItemData = 0xABCD;
    char text[] = "Answer";
    in.dwTypeData = text;
    ASSERT_TRUE(InsertMenuItemA(m, 0, TRUE, &in));
    MENUITEMINFOA out{};
    out.cbSize = sizeof(out);
    out.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoA(m, 42, FALSE, &out));
    EXPECT_EQ(out.cch, 6u); // no buffer: the length
    // Room for three letters and the terminator, so "Answer" is cut to "Ans". On return cch holds
    // the number of letters copied, no longer the size of the buffer.
    char buffer[4];
    out.dwTypeData = buffer;
    out.cch = sizeof(buffer);
    ASSERT_TRUE(GetMenuItemInfoA(m, 0, TRUE, &out));
    EXPECT_STREQ(buffer, "Ans");
    EXPECT_EQ(out.cch, 3u);
    EXPECT_EQ(out.wID, 42u);
    EXPECT_EQ(out.fState, static_cast<UINT>(MFS_CHECKED));
    EXPECT_EQ(out.dwItemData, 0xABCDu);
    MENUITEMINFOA set{};
    set.cbSize = sizeof(set);
    // Only the state is written, and as a whole: the check mark set at insertion is gone
    // afterwards, while the id still finds the item.
    set.fMask = MIIM_STATE;
    set.fState = MFS_GRAYED;
    EXPECT_TRUE(SetMenuItemInfoA(m, 42, FALSE, &set));
    EXPECT_EQ(GetMenuState(m, 42, MF_BYCOMMAND), static_cast<UINT>(MFS_GRAYED));
    // The structure size is checked first, and one that fits no known layout is refused.
    set.cbSize = 12;
    EXPECT_FALSE(SetMenuItemInfoA(m, 42, FALSE, &set));
    DestroyMenu(m);
}

// The binary layout of home, built by hand: WORD option, WORD id (not for
// popups), UTF-16 text.
struct TemplateWriter
{
    // The template starts with two header words, both 0 here, and the items follow directly.
    std::vector<WORD> words{0, 0};
    // Items are written depth first: what belongs to a popup comes right after it, up to and
    // including the item marked MF_END. The reader can't tell a missing id from text, so the id
    // word must be left out for popups, and the id argument is then ignored.
    void Item(WORD option, WORD id, const std::u16string& text)
    {
        words.push_back(option);
        if (!(option & MF_POPUP))
            words.push_back(id);
        for (char16_t c : text)
            words.push_back(static_cast<WORD>(c));
        // The terminator is written even for an empty text, which is then a single zero word.
        words.push_back(0);
    }
};

TEST(Menus, LoadMenuIndirectReadsTheBinaryTemplate)
{
    // MF_END appears once for each level: "E&xit" closes the first popup, "&Help" the top level
    // and "&About" the Help popup. That leaves two items at the top and three in the first popup.
    TemplateWriter t;
    t.Item(MF_POPUP, 0, u"\u0424\u0430\u0439\u043B"); // "Файл"
    t.Item(0, 100, u"&Open");
    t.Item(0, 0, u""); // a separator
    t.Item(MF_END | MF_GRAYED, 101, u"E&xit");
    t.Item(MF_POPUP | MF_END, 0, u"&Help");
    t.Item(MF_END, 200, u"&About");
    HMENU m = LoadMenuIndirectA(t.words.data());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetMenuItemCount(m), 2);
    // The UTF-16 text comes back through the ANSI call in code page 1251.
    EXPECT_EQ(Text(m, 0, MF_BYPOSITION), "\xD4\xE0\xE9\xEB");
    HMENU file = GetSubMenu(m, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(m, 101, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(Text(m, 200, MF_BYCOMMAND), "&About");
    DestroyMenu(m);
}

TEST(Menus, LoadMenuFindsTheModulesResource)
{
    HMENU m = LoadMenuA(ThisModule(), MAKEINTRESOURCE(7001));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetMenuItemCount(m), 2);
    EXPECT_EQ(Text(m, 0, MF_BYPOSITION), "&File");
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(m, 0)), 3);
    EXPECT_EQ(GetMenuState(m, 101, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuItemID(m, 1), 200u);
    DestroyMenu(m);
    EXPECT_EQ(LoadMenuA(ThisModule(), MAKEINTRESOURCE(7002)), nullptr); // truncated
    EXPECT_EQ(LoadMenuA(ThisModule(), MAKEINTRESOURCE(7999)), nullptr);
}

// Globals, because the window handler is a plain function pointer and can't carry state.
// TrackPopup::SetUp resets both before each test.
std::vector<UINT> g_messages;
HMENU g_grayOnInit = nullptr;

// Records the menu messages in the order they arrive. For other messages handled stays false, so
// TestProc drops the 0 returned here and passes them on to DefWindowProcA.
LRESULT MenuOwner(HWND, UINT msg, WPARAM wParam, LPARAM, bool& handled)
{
    switch (msg)
    {
    case WM_ENTERMENULOOP:
    case WM_INITMENU:
    case WM_UNINITMENUPOPUP:
    case WM_EXITMENULOOP:
    case WM_COMMAND:
        g_messages.push_back(msg);
        break;
    case WM_INITMENUPOPUP:
        g_messages.push_back(msg);
        // The owner greys an item of a submenu when it opens, as
        // command-update handlers do.
        if (g_grayOnInit && reinterpret_cast<HMENU>(wParam) == g_grayOnInit)
            EnableMenuItem(g_grayOnInit, 0, MF_BYPOSITION | MF_GRAYED);
        break;
    default:
        return 0;
    }
    handled = true;
    return 0;
}

class TrackPopup : public systest::WithDialogs
{
protected:
    void SetUp() override
    {
        // The base call installs the scripted chooser that TrackPopupMenu asks in place of a
        // person; the tests set its answer through dialogs.
        WithDialogs::SetUp();
        g_messages.clear();
        g_grayOnInit = nullptr;
        owner = systest::MakeWindow(0, 0, 100, 100, MenuOwner);
        menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 50095, "Add");
        AppendMenuA(menu, MF_STRING | MF_GRAYED, 50096, "Edit");
        sub = CreatePopupMenu();
        AppendMenuA(sub, MF_STRING, 300, "Inner");
        AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More");
    }
    void TearDown() override
    {
        // This destroys sub as well, since it was attached as a popup item.
        DestroyMenu(menu);
        DestroyWindow(owner);
        WithDialogs::TearDown();
    }
    // Empties the thread's message queue and returns how many WM_COMMAND messages were posted to
    // the owner. Draining it fully also keeps a leftover from one call from being counted after
    // the next.
    int PumpCommands()
    {
        int commands = 0;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_COMMAND && msg.hwnd == owner)
            {
                EXPECT_EQ(LOWORD(msg.wParam), 50095);
                ++commands;
            }
            DispatchMessageA(&msg);
        }
        return commands;
    }
    HWND owner = nullptr;
    HMENU menu = nullptr;
    HMENU sub = nullptr;
};

TEST_F(TrackPopup, ReturnsTheScriptedCommand)
{
    dialogs.menuCommand = 50095;
    UINT got = TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, 10, 20, 0, owner, nullptr);
    EXPECT_EQ(got, 50095u);
    EXPECT_EQ(dialogs.askedMenu, menu);
    EXPECT_EQ(dialogs.askedAt.x, 10);
    // One opening and closing of a popup only, because the chosen item is in the top menu and no
    // submenu has to open.
    std::vector<UINT> want{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_UNINITMENUPOPUP, WM_EXITMENULOOP};
    EXPECT_EQ(g_messages, want);
    // With TPM_RETURNCMD the command is the return value and must not be posted as well.
    EXPECT_EQ(PumpCommands(), 0);
}

TEST_F(TrackPopup, PostsTheCommandWithoutReturnCmd)
{
    dialogs.menuCommand = 50095;
    // Without TPM_RETURNCMD the result only says that the call succeeded, and the command arrives
    // as a posted message.
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 0, 0, 0, owner, nullptr));
    EXPECT_EQ(PumpCommands(), 1);
}

TEST_F(TrackPopup, CancelAndRefusedChoicesGiveNothing)
{
    struct Row
    {
        UINT scripted;
        const char* why;
    } rows[] = {{0, "cancelled"}, {50096, "greyed"}, {777, "no such item"}};
    for (const Row& r : rows)
    {
        dialogs.menuCommand = r.scripted;
        EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0) << r.why;
        // TRUE even when nothing was chosen, so the empty queue is what shows that the choice was
        // refused.
        EXPECT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr)) << r.why;
        EXPECT_EQ(PumpCommands(), 0) << r.why;
    }
}

TEST_F(TrackPopup, ASubmenuOpensBeforeItsItemCounts)
{
    dialogs.menuCommand = 300;
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 300);
    // One message for the menu and one for the submenu that holds item 300.
    EXPECT_EQ(std::count(g_messages.begin(), g_messages.end(), static_cast<UINT>(WM_INITMENUPOPUP)), 2);
    // MenuOwner now greys item 300 while the submenu is opening. The same scripted choice gives 0,
    // which shows that the item's state is read after WM_INITMENUPOPUP and not before.
    g_grayOnInit = sub;
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
}

TEST_F(TrackPopup, NoChooserAndBadHandlesCancel)
{
    // With no chooser installed the menu counts as cancelled. The two calls below fail earlier, on
    // a handle that is no menu and on a missing owner.
    win32ui::SetSystemDialogs(nullptr);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
    EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(1234), TPM_RETURNCMD, 0, 0, 0, owner, nullptr));
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr));
}

TEST(MenuBar, IsKeptAndGoesWithTheWindow)
{
    HWND w = systest::MakeWindow(0, 0, 50, 50, nullptr, 0, WS_OVERLAPPEDWINDOW);
    ASSERT_NE(w, nullptr);
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "One");
    EXPECT_EQ(GetMenu(w), nullptr);
    EXPECT_TRUE(SetMenu(w, bar));
    EXPECT_EQ(GetMenu(w), bar);
    EXPECT_TRUE(DrawMenuBar(w));
    // FALSE asks for the window's own copy of the system menu, so a second call must return the
    // same handle. That copy belongs to the window and goes with it.
    HMENU sys = GetSystemMenu(w, FALSE);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(GetSystemMenu(w, FALSE), sys);
    EXPECT_NE(GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND), 0xFFFFFFFFu);
    HWND child = systest::MakeWindow(0, 0, 5, 5, nullptr, 0, WS_CHILD, w);
    EXPECT_FALSE(SetMenu(child, bar));
    // Destroys the child, the bar and the system menu too, so the test has no DestroyMenu of its
    // own.
    DestroyWindow(w);
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_FALSE(IsMenu(sys));
}

TEST(MenuBar, TheMenuGivenAtCreationIsTheBarAndSetMenuMovesTheClientArea)
{
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, 1, "One");
    // Calls CreateWindowExA directly because MakeWindow always passes a null menu.
    HWND w = CreateWindowExA(0, systest::TestClass(), "framed", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, bar,
                             nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetMenu(w), bar);
    RECT withBar{};
    ASSERT_TRUE(GetClientRect(w, &withBar));

    // Taking the bar away gives its line to the client area; the menu
    // itself stays the caller's.
    EXPECT_TRUE(SetMenu(w, nullptr));
    EXPECT_EQ(GetMenu(w), nullptr);
    EXPECT_TRUE(IsMenu(bar));
    RECT without{};
    ASSERT_TRUE(GetClientRect(w, &without));
    // Only the height changes, by exactly one menu line; the width stays the same.
    EXPECT_EQ(without.bottom - withBar.bottom, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(without.right, withBar.right);

    EXPECT_TRUE(SetMenu(w, bar));
    RECT again{};
    ASSERT_TRUE(GetClientRect(w, &again));
    EXPECT_EQ(again.bottom, withBar.bottom);
    EXPECT_TRUE(DrawMenuBar(w));
    // Redrawing must not take a second line from the client area.
    ASSERT_TRUE(GetClientRect(w, &again));
    EXPECT_EQ(again.bottom, withBar.bottom);

    // A child window has no bar: its "menu" is its id.
    HWND child = CreateWindowExA(0, systest::TestClass(), "child", WS_CHILD, 0, 0, 5, 5, w,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(77)), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetMenu(child), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(77)));
    EXPECT_FALSE(SetMenu(child, bar));
    EXPECT_FALSE(DrawMenuBar(child));
    // A handle that isn't a menu is refused, and the bar already in place stays.
    EXPECT_FALSE(SetMenu(w, reinterpret_cast<HMENU>(0x7777)));
    EXPECT_EQ(GetMenu(w), bar);
    // The bar was attached again above, so it goes with the window. Had it been left detached, the
    // test would have to destroy it.
    DestroyWindow(w);
    EXPECT_FALSE(IsMenu(bar));
}

} // namespace
