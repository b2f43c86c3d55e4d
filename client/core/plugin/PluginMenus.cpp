// Menus and their id pairs, toolbar and command rights, fonts, the catalog
// and tool windows with their unique titles, keyboard messages for the
// dialogs and catalogs, and the re-request of catalog data.
#include "velcore/plugin/CoreTextIds.h"
#include "velcore/plugin/PluginZNT.h"

#include "PluginText.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/dialogs/Dlg.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"
#include "velcore/rights/OwnRights.h"

#include <afx.h>
#include <afxtoolbar.h>
#include <widgor.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace
{
// Arrives as an unsigned id, so the comparison casts to int first: 4294967196 becomes -100.
constexpr int MAIN_MENU_ID = -100;
constexpr int MENU_TEXT_SIZE = 512;
constexpr int TITLE_FROM_MENU_SIZE = 50;
// GetBookmarkTitlePart may write this many bytes, terminator included, so every buffer given to it
// needs at least that room.
constexpr int BOOKMARK_SIZE = 64;
constexpr int UNIQUE_TITLE_SIZE = 128;
// Requests that no reorder drops: the number the plug-ins keep for their
// own long-lived request, and two catalog types whose data is not re-read.
constexpr int KEPT_REQUEST_NUMBER = 0x7FFFFFE4;
constexpr int KEPT_CATALOG_TYPE_A = 59;
constexpr int KEPT_CATALOG_TYPE_B = 68;
constexpr int CLEARS_GLOBALS_TYPE = 9;
constexpr int NOTICE_CATALOG_TYPE = 20;

// A missing catalog and one without request info both give 0, so a caller that must tell them from
// a real type 0 has to check the request itself, as FindFirstCatalogByType does.
_CATALOG_TYPE TypeOf(ICatalog* catalog)
{
    IRequestInfo* request = catalog ? catalog->GetCatalogReqInfo() : nullptr;
    return request ? request->GetCatalogType() : 0;
}

// Cuts the text to fit and terminates it. With size 5, "Orders" copies min(6, 4) = 4 bytes and
// leaves "Orde". Size 0 is turned away first, because size - 1 would wrap round to a huge count.
void CopyBounded(char* dst, std::size_t size, const std::string& text)
{
    if (!dst || size == 0)
        return;
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(dst, text.data(), length);
    dst[length] = '\0';
}

std::string ThreadViewName(const CZntPluginNameInfo& names)
{
    return names.GetViewName(LANGIDFROMLCID(GetThreadLocale()));
}
} // namespace

// ------------------------------------------------------------------ menus

long CPluginZNT::CreateMenu(HMENU programMenu, char* title, int size)
{
    if (title && size > 0)
        CopyBounded(title, static_cast<std::size_t>(size), ThreadViewName(*m_names));
    // The loaded menu serves as a pattern: its items are copied into the program's menu, and it is
    // destroyed before the method ends.
    HMENU menu = LoadMenuA(m_instance, MAKEINTRESOURCEA(GetMenuResourceID()));
    // Without a view name the title falls back to the first caption of the menu, then to question
    // marks. The smaller of 50 and size bounds the copy, so a 20-byte title buffer gets at most 19
    // characters.
    if (title && size > 0 && title[0] == '\0')
    {
        char first[TITLE_FROM_MENU_SIZE] = {};
        if (menu)
            GetMenuStringA(menu, 0, first, std::min(TITLE_FROM_MENU_SIZE, size), MF_BYPOSITION);
        CopyBounded(title, static_cast<std::size_t>(std::min(TITLE_FROM_MENU_SIZE, size)),
                    first[0] ? std::string(first) : std::string("?????"));
    }
    // A plug-in without a menu is not an error; its title has been filled by now.
    if (!menu)
        return 1;
    try
    {
        const int count = GetMenuItemCount(menu);
        // The top level of the resource is dropped: the contents of each popup go straight into
        // the program's menu, with 0 as the parent value.
        for (int i = 0; i < count; ++i)
            if (HMENU popup = GetSubMenu(menu, i))
                AddMenu(popup, programMenu, 0);
    }
    catch (...)
    {
        // AddMenuItemID can throw. The pattern menu is freed, then the exception goes on to the
        // table entry, which reports it.
        DestroyMenu(menu);
        throw;
    }
    DestroyMenu(menu);
    return 1;
}

// Copies one level and calls itself for each submenu. Leaf items get an id from the program, so
// that several plug-ins can share one menu. The value passed along is the source submenu's handle,
// which tells the program which items belong together. False means that an item got no id, and the
// copying stops there.
bool CPluginZNT::AddMenu(HMENU source, HMENU target, std::intptr_t value)
{
    const int count = GetMenuItemCount(source);
    for (int i = 0; i < count; ++i)
    {
        char text[MENU_TEXT_SIZE] = {};
        // Made afresh for each item, because GetMenuItemInfoA overwrites cch with the length of
        // the text it found; a reused structure would cut the next caption short.
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        if (!GetMenuItemInfoA(source, static_cast<UINT>(i), TRUE, &info))
            continue;
        if (info.fType & MFT_SEPARATOR)
        {
            AppendMenuA(target, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (!CanLoadMenuItem(info.wID))
            continue;
        if (info.hSubMenu)
        {
            _PLUGIN_ITEM_PARAMS item;
            item.owner = m_instance;
            item.id = static_cast<std::intptr_t>(info.wID);
            item.value = value;
            item.text = text;
            item.popup = true;
            // The program hears of a popup before its children, and with the plug-in's own id,
            // whereas a leaf is reported with the program's id.
            if (m_programTable.CLIENT_AddMenuItem)
                m_programTable.CLIENT_AddMenuItem(&item);
            HMENU created = CreatePopupMenu();
            // The new popup belongs to nobody until AppendMenuA attaches it, so a failure has to
            // destroy it here. Once attached, it is destroyed along with its parent menu.
            if (!AddMenu(info.hSubMenu, created, reinterpret_cast<std::intptr_t>(info.hSubMenu)))
            {
                DestroyMenu(created);
                return false;
            }
            AppendMenuA(target, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(created), text);
            continue;
        }
        const int pluginId = static_cast<int>(info.wID);
        // Building the menu again reuses the existing pair, so a command keeps its program id. The
        // lookup must come first, since AddMenuItemID throws for an id that is already paired.
        int appId = FindAppMenuIdByPluginMenuId(pluginId);
        if (appId == -1)
            appId = AddMenuItemID(pluginId);
        if (appId <= 0)
            return false;
        // This is the state at the time of building; TakeOwnRights tells the program about later
        // changes.
        const UINT state = IsCommandEnabled(pluginId) ? MF_ENABLED : (MF_GRAYED | MF_DISABLED);
        AppendMenuA(target, MF_STRING | state, static_cast<UINT_PTR>(appId), text);
        _PLUGIN_ITEM_PARAMS item;
        item.owner = m_instance;
        item.id = appId;
        item.value = value;
        item.text = text;
        item.popup = false;
        if (m_programTable.CLIENT_AddMenuItem)
            m_programTable.CLIENT_AddMenuItem(&item);
    }
    return true;
}

// Answers 0 when the program offers no id source. AddMenu treats any answer of 0 or less as
// failure.
int CPluginZNT::AddMenuItemID(int pluginMenuId)
{
    if (FindAppMenuIdByPluginMenuId(pluginMenuId) != -1)
        throw std::runtime_error("Discovered the intersection of the IDs of the menu in different plugins.");
    const int appId = m_programTable.CLIENT_GetNewMenuID ? m_programTable.CLIENT_GetNewMenuID() : 0;
    // An id the program did not hand out is not kept.
    if (appId > 0)
        m_menuIds.emplace_back(appId, pluginMenuId);
    return appId;
}

void CPluginZNT::ClearMenuItems()
{
    // From here until the menu is built again, program ids find no pair, and OnMenuCommand answers
    // 0 for them.
    m_menuIds.clear();
}

// Each pair holds the program's id first and the plug-in's second. -1 stands for no pair, which is
// why AddMenuItemID keeps just positive program ids.
int CPluginZNT::FindAppMenuIdByPluginMenuId(int pluginMenuId)
{
    for (const auto& [appId, pluginId] : m_menuIds)
        if (pluginId == pluginMenuId)
            return appId;
    return -1;
}

int CPluginZNT::FindPluginMenuIdByAppMenuId(int appMenuId)
{
    for (const auto& [appId, pluginId] : m_menuIds)
        if (appId == appMenuId)
            return pluginId;
    return -1;
}

long CPluginZNT::OnMenuCommand(HWND window, int appMenuId)
{
    // An id this plug-in did not map is another plug-in's command: answering
    // for it would keep the command from the plug-in it belongs to.
    const int pluginId = FindPluginMenuIdByAppMenuId(appMenuId);
    if (pluginId == -1)
        return 0;
    return OnPluginMenuCommand(window, pluginId);
}

// The answer alone does not say that id is the main menu: any other id gives 1 too, with the title
// untouched. 0 means the main menu was asked for and there is no menu resource.
int CPluginZNT::IsIdOfMainMenu(unsigned id, CString& title)
{
    if (static_cast<int>(id) == MAIN_MENU_ID)
    {
        HMENU menu = LoadMenuA(m_instance, MAKEINTRESOURCEA(GetMenuResourceID()));
        if (!menu)
            return 0;
        DestroyMenu(menu);
        title = ThreadViewName(*m_names).c_str();
    }
    return 1;
}

// The text is emptied first because a non-empty text after IsIdOfMainMenu is the sign that the
// main menu was meant and its name found. Other ids are paired back to the plug-in's id, which
// doubles as the number of the string to load.
int CPluginZNT::GetTextByID(unsigned id, CString& text)
{
    text.Empty();
    if (!IsIdOfMainMenu(id, text))
        return 0;
    if (!text.IsEmpty())
        return 1;
    const int pluginId = FindPluginMenuIdByAppMenuId(static_cast<int>(id));
    if (pluginId == -1)
        return 0;
    text = LoadStringLang(m_instance, pluginId).c_str();
    return 1;
}

void CPluginZNT::GetBookmarkTitlePart(char* dst)
{
    if (!dst)
        return;
    dst[0] = '\0';
    HMENU menu = LoadMenuA(m_instance, MAKEINTRESOURCEA(GetMenuResourceID()));
    if (!menu)
        return;
    GetMenuStringA(menu, 0, dst, BOOKMARK_SIZE, MF_BYPOSITION);
    DestroyMenu(menu);
    // Drops a leading accelerator mark. For "&File" strlen gives 5, so the move takes "File" with
    // its terminator; memmove is needed because the ranges overlap.
    if (dst[0] == '&')
        std::memmove(dst, dst + 1, std::strlen(dst));
}

int CPluginZNT::IsToolBarButtonEnable(CMFCToolBar* toolbar, int index)
{
    if (!toolbar)
        return 1;
    UINT id = 0;
    UINT style = 0;
    int image = 0;
    toolbar->GetButtonInfo(index, id, style, image);
    // The button carries the program's id, hence the translation. An id without a pair is passed
    // on as -1, and IsCommandEnabled decides about it.
    return IsCommandEnabled(FindPluginMenuIdByAppMenuId(static_cast<int>(id))) ? 1 : 0;
}

// ----------------------------------------------------------------- rights

void CPluginZNT::ApplyModulePerms(const bool& enabled, const MyRolePerms* perms)
{
    // Without perms each listed command is disabled, whatever enabled says. With perms, either
    // enabled or IsTarvel leads to the check of each command.
    if (perms && (enabled || perms->IsTarvel()))
    {
        for (const auto& [id, table] : m_commandRights)
            ApplyPermAccess(*perms, table, id);
        return;
    }
    for (const auto& [id, table] : m_commandRights)
        m_disabledCommands.insert(id);
}

void CPluginZNT::ApplyPermAccess(const MyRolePerms& perms, const _UserRightsTable& table, const int& id)
{
    // The set holds what is forbidden, so a command that has no entry in m_commandRights is not
    // touched by either branch.
    if (perms.CanRead(table))
        m_disabledCommands.erase(id);
    else
        m_disabledCommands.insert(id);
}

void CPluginZNT::AwaitCommandRights()
{
    for (const auto& [id, table] : m_commandRights)
        m_disabledCommands.insert(id);
}

void CPluginZNT::ApplyOwnRightsOnArrival()
{
    m_takesOwnRights = true;
    // Listening starts before the check and the fetch, so rights that come in between are not
    // missed.
    velcore::own_rights::Listen(this);
    if (velcore::own_rights::Arrived())
    {
        TakeOwnRights(MyRolePerms::Instance());
        return;
    }
    // Commands are disabled before the fetch: if the rights came while Fetch was running,
    // disabling afterwards would undo them.
    AwaitCommandRights();
    // Whoever asks, every plug-in that listens takes what comes (this one
    // too).
    velcore::own_rights::Fetch();
}

void CPluginZNT::TakeOwnRights(const MyRolePerms& rights)
{
    // Must come first, since the loop below reads the new state through IsCommandEnabled.
    OnOwnRights(rights);
    // The menu was built before they came: each command's item is told.
    if (!m_programTable.CLIENT_Notify)
        return;
    for (const auto& [id, table] : m_commandRights)
    {
        const int appId = FindAppMenuIdByPluginMenuId(id);
        // Commands that never got a menu item have no program id (-1) and are passed over.
        if (appId > 0)
            m_programTable.CLIENT_Notify(m_module->programHandle, CLIENT_NOTIFY_MENU_ITEM_STATE,
                                         static_cast<std::uintptr_t>(appId), IsCommandEnabled(id) ? 1 : 0, 0);
    }
}

void CPluginZNT::OnOwnRights(const MyRolePerms& rights)
{
    ApplyModulePerms(true, &rights);
}

// ------------------------------------------------------------------ fonts

long CPluginZNT::SetFonts(ZNT_FONT_SETTINGS* fonts, int)
{
    // Null fonts mean that the stored settings are applied again to all windows. New ones are kept
    // twice, in the plug-in and in the module; the windows below take the module's copy.
    if (fonts)
    {
        *m_fonts = *fonts;
        m_module->fonts = *fonts;
    }
    widgorns::SetDialogsFont(m_module->fonts.FontDialogs());
    // The loop runs over a copy, so a change to m_catalogs during the calls cannot invalidate its
    // iterators. The dialogs below are handled the same way.
    std::vector<ICatalog*> catalogs = m_catalogs;
    for (ICatalog* catalog : catalogs)
        if (CCatalog* own = dynamic_cast<CCatalog*>(catalog))
            own->SetFontSettings(m_module->fonts);
    std::vector<CDlg*> dialogs = m_dialogs;
    for (CDlg* dialog : dialogs)
        dialog->SetFontSettings(m_module->fonts);
    // A modal dialog need not be in m_dialogs, so it is addressed separately.
    if (CDlg* modal = CDlg::CurrModalDlg())
        modal->SetFontSettings(m_module->fonts);
    return 1;
}

// ---------------------------------------------------------------- windows

void CPluginZNT::AddDialog(CDlg* dialog, int)
{
    // A dialog is listed once, so removing one entry is enough to take it out of the list.
    if (dialog && std::find(m_dialogs.begin(), m_dialogs.end(), dialog) == m_dialogs.end())
        m_dialogs.push_back(dialog);
}

int CPluginZNT::AddAndShowCatalog(CCatalog* catalog, _SHOW_CATALOG_PARAMS* params, CArchive* archive)
{
    AddCatalog(catalog);
    return ShowCatalog(catalog, params, archive) ? 1 : 0;
}

bool CPluginZNT::ShowCatalog(CCatalog* catalog, _SHOW_CATALOG_PARAMS* params, CArchive* archive)
{
    if (!catalog || !params)
        return false;
    // Checked before any saved state is read or params changed, so a refused catalog leaves params
    // as they were.
    if (!MyRolePerms::Instance().CanRead(catalog->GetCatalogPermId()))
        return false;
    try
    {
        std::unique_ptr<CMemFile> file;
        // Declared after the file so that it is destroyed before it: the archive still uses its
        // file while closing.
        std::unique_ptr<CArchive> opened;
        // An archive from the caller wins over the saved bytes. The bytes begin with a version,
        // read here; a caller's archive must already stand at the title length. ShowWndCatalog
        // reads the rest from the same position, so this order is fixed by the stored format.
        if (!archive && params->savedState && params->savedStateLength > 0)
        {
            file = std::make_unique<CMemFile>(const_cast<BYTE*>(params->savedState),
                                              static_cast<UINT>(params->savedStateLength));
            opened = std::make_unique<CArchive>(file.get(), CArchive::load, 4096);
            UINT version = 0;
            *opened >> version;
            catalog->SetVersion(version);
        }
        CArchive* inUse = archive ? archive : opened.get();
        std::string title;
        if (inUse)
        {
            params->restored = 1;
            // The saved title: a 32-bit length, then its bytes, read in
            // pieces: a damaged state that claims more than it holds never
            // has the length it claims allocated.
            UINT length = 0;
            *inUse >> length;
            std::string saved;
            char piece[4096];
            for (UINT left = length; left > 0;)
            {
                const UINT count = left < sizeof piece ? left : static_cast<UINT>(sizeof piece);
                // Throws when fewer bytes are left than asked for, and the CException handler
                // below then answers false. A length of 10000 is read as 4096, 4096 and 1808
                // bytes.
                inUse->EnsureRead(piece, count);
                saved.append(piece, count);
                left -= count;
            }
            int number = -1;
            parse_strnum(saved.c_str(), &number);
            // Of the saved title just the number is reused; the words come from the catalog as it
            // is now.
            title = MakeUniqueTitle(catalog->GetCatalogTitle(), number);
        }
        else
        {
            params->restored = 0;
            title = MakeUniqueTitle(catalog->GetCatalogTitle(), -1);
        }
        params->title = title;
        int number = -1;
        parse_strnum(title.c_str(), &number);
        // Taken from the finished title, because the program may have changed the number to make
        // it unique. A title without a usable number counts as window 1.
        params->windowNumber = number < 1 ? 1 : number;
        return catalog->ShowWndCatalog(params, inUse);
    }
    catch (const std::exception&)
    {
        // Saved state that cannot be read opens no window.
        return false;
    }
    catch (CException* error)
    {
        // MFC throws its exceptions by pointer, so the handler above does not catch them, and
        // whoever catches one must delete it.
        error->Delete();
        return false;
    }
}

// The dialog is listed and its window created and titled before the program is told, because the
// item carries the window handle. A null params is allowed and gives no parent and an empty text.
long CPluginZNT::ShowToolDlg(IDlgTool* tool, const _SHOW_TOOL_PARAMS* params)
{
    if (!tool || !MyRolePerms::Instance().CanRead(tool->GetPermId()))
        return 0;
    CDlg* dialog = dynamic_cast<CDlg*>(tool);
    if (!dialog)
        return 0;
    AddDialog(dialog, 0);
    HWND window = dialog->CreateDlg(params ? params->parent : nullptr, 1);
    if (window)
        SetWindowTextA(window, MakeUniqueTitle(tool->GetTitle(), -1).c_str());
    if (!m_programTable.CLIENT_ShowTool)
        return 0;
    _PLUGIN_ITEM_PARAMS item;
    item.owner = tool;
    item.id = reinterpret_cast<std::intptr_t>(window);
    item.value = static_cast<std::intptr_t>(dialog->GetID());
    item.text = params ? params->text : std::string();
    item.popup = false;
    return m_programTable.CLIENT_ShowTool(this, &item);
}

void CPluginZNT::ActivateChildWnd(WPARAM window, LPARAM how)
{
    if (how == 1)
        SendMessageA(m_module->secondWindow, WM_MDIRESTORE, window, 0);
}

std::string CPluginZNT::MakeUniqueTitle(const std::string& title, const int& number)
{
    // Read from the menu once and then kept; while it is empty, each call tries again.
    if (m_bookmarkPrefix[0] == '\0')
    {
        GetBookmarkTitlePart(m_bookmarkPrefix);
        m_bookmarkPrefix[sizeof m_bookmarkPrefix - 1] = '\0';
    }
    char buffer[UNIQUE_TITLE_SIZE] = {};
    // With prefix "Desk" and title "Orders", number 3 gives "[Desk] Orders #3" and any number
    // below 1 gives "[Desk] Orders". Longer results are cut to 127 characters.
    if (number < 1)
        std::snprintf(buffer, sizeof buffer, "[%s] %s", m_bookmarkPrefix, title.c_str());
    else
        std::snprintf(buffer, sizeof buffer, "[%s] %s #%d", m_bookmarkPrefix, title.c_str(), number);
    if (m_programTable.CLIENT_MakeUniqueTitle)
    {
        // The program rewrites the buffer in place. It is told one byte less than there is, and
        // the last byte is set again, so the string ends whatever was written.
        m_programTable.CLIENT_MakeUniqueTitle(buffer, UNIQUE_TITLE_SIZE - 1);
        buffer[UNIQUE_TITLE_SIZE - 1] = '\0';
    }
    return buffer;
}

bool CPluginZNT::DlgProcessMessage(MSG* message)
{
    if (!message)
        return false;
    // Ctrl+Tab is let through untouched; IsDialogMessageA would take the Tab as a move between
    // controls.
    if (message->message == WM_KEYDOWN && message->wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000))
        return false;
    CDlg* modal = CDlg::CurrModalDlg();
    if (modal && (message->message == WM_CHAR || message->message == WM_PASTE) && modal->GetHwnd() &&
        IsDialogMessageA(modal->GetHwnd(), message))
        return true;
    // IsDialogMessageA can run a handler that closes the dialog and takes it off m_dialogs, so the
    // loop needs its own copy.
    std::vector<CDlg*> dialogs = m_dialogs;
    for (CDlg* dialog : dialogs)
    {
        HWND window = dialog->GetHwnd();
        if (!window || !IsDialogMessageA(window, message))
            continue;
        // A dialog that closed itself has left the list and is ours to free.
        if (std::find(m_dialogs.begin(), m_dialogs.end(), dialog) == m_dialogs.end())
            delete dialog;
        // Returning at once matters: the dialog may just have been deleted, and the copied list
        // still holds its pointer.
        return true;
    }
    std::vector<ICatalog*> catalogs = m_catalogs;
    for (ICatalog* catalog : catalogs)
        if (CCatalog* own = dynamic_cast<CCatalog*>(catalog))
            if (own->ProcessMessage(message))
                return true;
    return false;
}

long CPluginZNT::GetCatalogData(void* catalog, void** data, int* size)
{
    // The pointer is compared, not followed, so one that is no longer listed just gives 0. It must
    // have been made from an ICatalog pointer, as another base of the same object may have a
    // different address.
    for (ICatalog* own : m_catalogs)
        if (own == catalog)
            if (CCatalog* table = dynamic_cast<CCatalog*>(own))
                return table->GetCatalogData(data, size);
    return 0;
}

long CPluginZNT::GetDialogData(void* dialog, void** data, int* size)
{
    for (CDlg* own : m_dialogs)
        if (own == dialog)
            return own->GetData(data, size);
    return 0;
}

ICatalog* CPluginZNT::FindFirstCatalogByType(_CATALOG_TYPE type)
{
    // The separate request check keeps a catalog without request info from matching type 0.
    for (ICatalog* catalog : m_catalogs)
        if (catalog && catalog->GetCatalogReqInfo() && TypeOf(catalog) == type)
            return catalog;
    return nullptr;
}

// ---------------------------------------------------------------- reorder

void CPluginZNT::ReorderSelectedCatalogData(bool selectedOnly)
{
    _CATALOG_TYPE chosen = 0;
    bool typeChosen = false;
    std::string text;
    HWND active = nullptr;
    if (selectedOnly)
    {
        active = m_globalInfo ? m_globalInfo->GetMdiActive() : GetMdiActive();
        for (ICatalog* catalog : m_catalogs)
        {
            CCatalog* own = dynamic_cast<CCatalog*>(catalog);
            if (!own || !active || own->HWnd() != active)
                continue;
            chosen = TypeOf(own);
            typeChosen = true;
            // Built now, while the catalog still has its old state; the box that shows it comes
            // after the clearing and the new queries.
            text =
                velcore::FormatText(1023, velcore::CoreText(TEXT_REORDER_SENT).c_str(), own->GetCurrentTitle().c_str());
            break;
        }
    }

    for (auto it = m_pending.begin(); it != m_pending.end();)
    {
        const _CATALOG_TYPE type = it->second ? it->second->GetCatalogType() : 0;
        // When one type is chosen, other types keep their requests. With type 12 chosen, a waiting
        // request of type 12 is dropped and one of type 7 stays; types 59 and 68 stay even when
        // chosen.
        const bool kept = it->first == KEPT_REQUEST_NUMBER || type == KEPT_CATALOG_TYPE_A ||
                          type == KEPT_CATALOG_TYPE_B || (selectedOnly && type != chosen);
        if (kept)
        {
            ++it;
            continue;
        }
        // The map owns its requests, so each is deleted before its entry goes; erase returns the
        // next valid position. Old requests go before new ones are made, or this loop would drop
        // those as well.
        delete it->second;
        it = m_pending.erase(it);
    }

    std::vector<ICatalog*> catalogs = m_catalogs;
    // Clearing is a pass of its own: all chosen catalogs and the globals are emptied before the
    // first query, so that nothing a new query brings in is wiped.
    for (ICatalog* catalog : catalogs)
        if (catalog && (!selectedOnly || TypeOf(catalog) == chosen))
            catalog->Clear();
    if (!selectedOnly || chosen == CLEARS_GLOBALS_TYPE)
        ClearGlobals();
    for (ICatalog* catalog : catalogs)
    {
        if (!catalog || (selectedOnly && TypeOf(catalog) != chosen))
            continue;
        // This type is sent a notice in place of a query.
        if (TypeOf(catalog) == NOTICE_CATALOG_TYPE)
            catalog->OnNotice(0, NOTICE_CATALOG_TYPE);
        else
            catalog->QueryCatalog(false);
    }
    // Comes last because the box blocks until it is closed, by which time the queries have been
    // made. It is left out when all catalogs are reordered or no listed catalog is the active
    // window.
    if (typeChosen)
        MessageBoxA(active, text.c_str(), velcore::CoreText(TEXT_PLEASE_NOTE).c_str(), MB_ICONINFORMATION);
}
