// Menus, the settings menu, the menu states and the command switch.
#include "plugin/CommandSwitch.h"
#include "plugin/MenuIds.h"

#include "users/catalog/CatalogActiveUsers.h"
#include "classes/CatalogCalendars.h"
// ---- keycats ----
#include "keys/CatalogCryptoKeys.h"
#include "keys/CatalogRsaKey.h"
#include "keys/CatalogRsaSecurNameMivoModuleKind.h"
#include "keys/CatalogVerbaKey.h"
// (end of keycats)
#include "references/CatalogDataSources.h"
#include "classes/CatalogGroupClasses.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "common/catalogs/CatalogRolePerm.h"
#include "tables/CatalogRows.h"
#include "references/CatalogSendingMessages.h"
#include "users/catalog/CatalogUserMivoModules.h"
#include "rights/CatalogUsersRoles.h"
#include "common/ReportStart.h"
#include "common/catalogs/CatalogVENDLE.h"
#include "keys/DlgCryptoProStorage.h"
#include "export/DlgExportData.h"
#include "keys/DlgMivo2AuthProviders.h"
#include "keys/DlgTransactions.h"
#include "plugin/PluginMivo.h"
#include "rights/RightsImportDialogs.h"
#include "kit/RowvaneControl.h"
#include "kit/Text.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/records/ReportRecords.h"
#include "velcore/rights/MyRolePerms.h"

#include <afxwin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korrin
{
// Duplicates are refused here rather than merged: emplace leaves the first pair in place and
// reports failure, and the throw turns that into an error. A command can therefore never silently
// change its right.
void CommandToPermMap::Insert(int command, int right)
{
    if (!m_rows.emplace(command, right).second)
        throw std::runtime_error("CommandToPermMap::Insert: Already have such command identifier.");
}

// Expands the rights list into one Insert per row. A command listed twice makes this throw, so the
// error surfaces when FillCommandRights first runs.
CommandToPermMap MakeCommandToPermMap()
{
    CommandToPermMap map;
#define KORRIN_COMMAND_RIGHT(command, right) map.Insert(command, right);
#include "plugin/CommandRights.def"
#undef KORRIN_COMMAND_RIGHT
    return map;
}

namespace
{
// A catalog opened from the menu asks the server at once; a reopened one
// asks once it is shown when its type does so, else at once as well.
template <class Catalog>
CCatalog* NewFromMenu(CPluginMivo& plugin, int)
{
    return new Catalog(plugin.GetPluginGlobalInfo(), true);
}

// The second constructor argument is the reverse of QueriesAtOnce. For type 3 the catalog is built
// with false and LoadSavedCatalog queries it after showing it; for a type outside that list it is
// built with true and LoadSavedCatalog adds no query.
template <class Catalog>
CCatalog* NewFromSavedState(CPluginMivo& plugin, int type, _SHOW_CATALOG_PARAMS&)
{
    return new Catalog(plugin.GetPluginGlobalInfo(), !QueriesAtOnce(type));
}

std::map<int, CatalogCreator>& CatalogCreators()
{
    // A function-local static is built on first use, so a Register call made during static
    // initialization of another source still finds a filled map. The table rows go in before that
    // call's own entry, so a registered creator replaces the row with the same key.
    static std::map<int, CatalogCreator> creators = []
    {
        std::map<int, CatalogCreator> rows;
// Rows with command 0 have no menu command and are left out here; SavedCatalogCreators still lists
// them by type. Catalogs.def has to undefine these macros itself, because KORRIN_CATALOG gets a
// different body further down.
#define KORRIN_CATALOG(command, type, Catalog)                                                                        \
    if ((command) != 0)                                                                                                \
        rows[command] = &NewFromMenu<Catalog>;
#define KORRIN_TABLE(tag, Catalog, command, type, ...) KORRIN_CATALOG(command, type, Catalog)
#define KORRIN_TEMPLATE_TABLE(tag, Catalog, command, type, ...) KORRIN_CATALOG(command, type, Catalog)
#include "tables/Catalogs.def"
        return rows;
    }();
    return creators;
}

std::map<int, SavedCatalogCreator>& SavedCatalogCreators()
{
    static std::map<int, SavedCatalogCreator> creators = []
    {
        std::map<int, SavedCatalogCreator> rows;
// Keyed by catalog type instead of command, without a zero test. If two rows share a type, the
// later one wins.
#define KORRIN_CATALOG(command, type, Catalog) rows[type] = &NewFromSavedState<Catalog>;
#define KORRIN_TABLE(tag, Catalog, command, type, ...) KORRIN_CATALOG(command, type, Catalog)
#define KORRIN_TEMPLATE_TABLE(tag, Catalog, command, type, ...) KORRIN_CATALOG(command, type, Catalog)
#include "tables/Catalogs.def"
        return rows;
    }();
    return creators;
}

std::map<int, ReportCreator>& ReportCreators()
{
    // Starts empty, unlike the two catalog maps: reports have no table, so a command has a creator
    // only after RegisterReportCreator was called for it.
    static std::map<int, ReportCreator> creators;
    return creators;
}

struct ReportKind
{
    int command;
    int kind;
};
// The creator registered under the key, or null.
template <class Creators>
typename Creators::mapped_type CreatorIn(const Creators& creators, int key)
{
    // Uses find rather than the index operator, so asking for an unknown key does not leave a null
    // creator behind in the map.
    auto found = creators.find(key);
    return found == creators.end() ? nullptr : found->second;
}

// Rows are not in command order (40039 stands before 40038), so the lookup has to stay a linear
// search.
constexpr ReportKind REPORT_KINDS[] = {{40022, 1}, {40029, 2}, {40039, 3}, {40038, 4},  {40044, 5}, {40040, 6},
                                       {40041, 7}, {40042, 8}, {40043, 9}, {40079, 12}, {40207, 15}};
} // namespace

// Registering alone does not make a command reachable from the menu: OnPluginMenuCommand asks for
// a creator only when IsCatalogCommand accepts the command or it is COMMAND_ADMIN_ROLES. A new
// command needs an entry there too.
void RegisterCatalogCreator(int command, CatalogCreator creator)
{
    CatalogCreators()[command] = creator;
}

void RegisterReportCreator(int command, ReportCreator creator)
{
    ReportCreators()[command] = creator;
}

CatalogCreator FindCatalogCreator(int command)
{
    return CreatorIn(CatalogCreators(), command);
}

ReportCreator FindReportCreator(int command)
{
    return CreatorIn(ReportCreators(), command);
}

void RegisterSavedCatalogCreator(int type, SavedCatalogCreator creator)
{
    SavedCatalogCreators()[type] = creator;
}

SavedCatalogCreator FindSavedCatalogCreator(int type)
{
    return CreatorIn(SavedCatalogCreators(), type);
}

// Both NewFromSavedState and LoadSavedCatalog rely on this answer, one to suppress the query at
// construction and the other to make it after showing. Testing the type differently in one of them
// would give two queries or none.
bool QueriesAtOnce(int type)
{
    // Classes, news agencies, organizations, persons, the two key kinds,
    // messages, role rights, class groups, calendars and security tags.
    static const int kinds[] = {1, 3, 4, 5, 18, 19, 34, 35, 70, 71, 73};
    return std::find(std::begin(kinds), std::end(kinds), type) != std::end(kinds);
}

// Layout: four bytes of version, a four-byte little-endian title length, the title, then the rest.
// The check proves that the title lies inside the buffer: with length 20 a title of up to 12 bytes
// passes and 13 fails. The rest after the title is not examined.
bool IsReadableCatalogState(const unsigned char* state, int length)
{
    if (state == nullptr || length < 8)
        return false;
    // Assembled byte by byte, so the state needs no alignment. For example, the bytes 5, 0, 0, 0
    // give 5.
    const std::uint32_t title = static_cast<std::uint32_t>(state[4]) | (static_cast<std::uint32_t>(state[5]) << 8) |
                                (static_cast<std::uint32_t>(state[6]) << 16) |
                                (static_cast<std::uint32_t>(state[7]) << 24);
    // The comparison is unsigned, so a huge stored length cannot pass as a negative number. The
    // subtraction cannot go below zero because lengths under 8 have already been turned away.
    return title <= static_cast<std::uint32_t>(length - 8);
}

// Shifting by four bytes makes the kind take the place of the version, so the title length is read
// from bytes 8 to 11. The shortest state that passes is 12 bytes: version, kind and an empty
// title.
bool IsReadableModulesState(const unsigned char* state, int length)
{
    // The module kind sits between the version and the title.
    return state != nullptr && length >= 4 && IsReadableCatalogState(state + 4, length - 4);
}

// Accepts two forms of state. A bare four-byte kind is copied out and removed from params; a full
// state is opened as an archive that is left standing at the title length, for the framework to
// read on. On false, saved is untouched and has no archive from this call.
bool ReadSavedKind(_SHOW_CATALOG_PARAMS& params, SavedKind& saved)
{
    // The exact size tells the two forms apart without doubt, since a full state has at least 12
    // bytes.
    if (params.savedState != nullptr && params.savedStateLength == static_cast<int>(sizeof saved.kind))
    {
        std::memcpy(&saved.kind, params.savedState, sizeof saved.kind);
        // The kind is used up here. Left in params, these four bytes would later be taken for a
        // whole window state, which needs at least eight.
        params.savedState = nullptr;
        params.savedStateLength = 0;
        return true;
    }
    if (!IsReadableModulesState(params.savedState, params.savedStateLength))
        return false;
    // CMemFile works on the caller's bytes without copying them, so the saved state must stay
    // alive as long as the archive is read. The const_cast only satisfies the constructor; the
    // archive is opened for loading.
    saved.file = std::make_unique<CMemFile>(const_cast<BYTE*>(params.savedState),
                                            static_cast<UINT>(params.savedStateLength));
    saved.archive = std::make_unique<CArchive>(saved.file.get(), CArchive::load, 4096);
    *saved.archive >> saved.version;
    *saved.archive >> saved.kind;
    return true;
}

// Returns a copy of the state with the title cut before its first " #" and the title length
// adjusted. An empty result means that there is nothing to rewrite, either because the state is
// unreadable or because the title has no number; callers then use the state as it is.
std::vector<unsigned char> WithoutTitleNumber(const unsigned char* state, int length)
{
    if (!IsReadableCatalogState(state, length))
        return {};
    std::uint32_t title = 0;
    std::memcpy(&title, state + 4, sizeof title);
    const std::string_view text(reinterpret_cast<const char*>(state) + 8, title);
    const std::size_t number = text.find(" #");
    if (number == std::string_view::npos)
        return {};
    // Example: a 20-byte state with the eight-character title "Users #2" and four bytes after it.
    // The cut is 5, and the copy holds 4 + 4 + 5 + 4 = 17 bytes.
    const auto cut = static_cast<std::uint32_t>(number);
    std::vector<unsigned char> rewritten(state, state + 4);
    const auto* lengthBytes = reinterpret_cast<const unsigned char*>(&cut);
    rewritten.insert(rewritten.end(), lengthBytes, lengthBytes + sizeof cut);
    rewritten.insert(rewritten.end(), state + 8, state + 8 + cut);
    // Continues from the end of the old title, not the shortened one; otherwise the dropped " #2"
    // would be read as the start of the data that follows.
    rewritten.insert(rewritten.end(), state + 8 + title, state + length);
    return rewritten;
}

// Gives 8 for 40042, and 0 for a command without a row, such as 40060. No row uses 0 as its kind,
// so 0 can serve as the answer for not found.
int ReportKindOfCommand(int command)
{
    for (const ReportKind& row : REPORT_KINDS)
        if (row.command == command)
            return row.kind;
    return 0;
}

namespace
{
// The openers of the tool rows.
template <class Dialog>
long OpenAnew(CPluginMivo& plugin, const ToolDialog& tool, HWND parent)
{
    // A new dialog is made for each call and ownership passes to ShowNewToolDialog, so several
    // windows of such a tool can be open together. The openers below reuse one kept dialog
    // instead.
    return plugin.ShowNewToolDialog(std::make_unique<Dialog>(plugin.GetPluginGlobalInfo()), parent, tool.text);
}

long OpenStorage(CPluginMivo& plugin, const ToolDialog& tool, HWND parent)
{
    return plugin.ShowKeptToolDialog(plugin.GetStorageDialog(), parent, tool.text);
}

long OpenImport(CPluginMivo& plugin, const ToolDialog& tool, HWND parent)
{
    return plugin.ShowKeptToolDialog(plugin.GetImportDialog(tool.kind), parent, tool.text);
}

long OpenExport(CPluginMivo& plugin, const ToolDialog& tool, HWND parent)
{
    return plugin.ShowKeptToolDialog(plugin.GetExportDataDialog(tool.kind), parent, tool.text);
}

// Built once and never changed afterwards, so the pointers returned by the two Find functions stay
// valid while the plug-in is loaded.
const std::vector<ToolDialog>& ToolDialogs()
{
    static const std::vector<ToolDialog> rows = []
    {
        std::vector<ToolDialog> made;
#define KORRIN_TOOL_DIALOG(command, dialogId, kind, opener)                                                            \
    made.push_back(ToolDialog{(command), (dialogId), static_cast<int>(kind), &(opener), std::string()});
#include "plugin/ToolDialogs.def"
#undef KORRIN_TOOL_DIALOG
        // The dialog id alone tells a tool, except where one dialog serves
        // two tools: there the kind follows it.
        for (ToolDialog& row : made)
        {
            const auto sameDialog = std::count_if(
                made.begin(), made.end(), [&row](const ToolDialog& other) { return other.dialogId == row.dialogId; });
            // The text is the tool's key in LoadTool, so it must be unique per row. If dialog 700
            // served kinds 0 and 1, the texts would be "700:0" and "700:1"; a dialog used by one
            // row has just its number. Adding a second row for a dialog therefore changes the text
            // of the first one too.
            row.text = std::to_string(row.dialogId);
            if (sameDialog > 1)
                row.text += ':' + std::to_string(row.kind);
        }
        return made;
    }();
    return rows;
}
} // namespace

const ToolDialog* FindToolByCommand(int command)
{
    const std::vector<ToolDialog>& rows = ToolDialogs();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [command](const ToolDialog& row) { return row.command == command; });
    return found == rows.end() ? nullptr : &*found;
}

const ToolDialog* FindToolByText(const std::string& text)
{
    const std::vector<ToolDialog>& rows = ToolDialogs();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&text](const ToolDialog& row) { return row.text == text; });
    return found == rows.end() ? nullptr : &*found;
}
} // namespace korrin

namespace
{
using korrin::menus::COMMAND_ADMIN_ROLES;
using korrin::menus::COMMAND_CLIENT_MODULES;
using korrin::menus::COMMAND_EDITOR;
using korrin::menus::COMMAND_TECH_MODULES;
using korrin::menus::COMMAND_USERS;
using korrin::menus::SETTINGS_MENU;
constexpr int MODULES_CATALOG_TYPE = 30;
constexpr int PROGRAM_COMMAND_EDITOR_ID = 3124;
constexpr unsigned TEXT_REPORT_PENDING = 43007;
constexpr UINT GREYED = MF_GRAYED | MF_DISABLED;

// Commands the program's catalog buttons and the catalog pop-up menu send
// to the focused catalog window.
enum class Forward
{
    None,
    Add,
    Edit,
    Delete,
    Export
};

// Several command numbers share one action, for example 1224, 2011 and 50095 all add a row.
// Anything else gives None, which ForwardToCatalogWindow answers without contacting a window.
Forward ForwardOf(int command)
{
    switch (command)
    {
    case 1224:
    case 2011:
    case 50095:
        return Forward::Add;
    case 1225:
    case 3607:
    case 50096:
        return Forward::Edit;
    case 1226:
    case 3610:
    case 50097:
        return Forward::Delete;
    case 1228:
    case 50116:
        return Forward::Export;
    default:
        return Forward::None;
    }
}

// Wider than ForwardOf: the five numbers named here have no action, so OnPluginMenuCommand ends
// them with 1 and does not try them as tools, catalogs or reports.
bool IsForwardedCommand(int command)
{
    return ForwardOf(command) != Forward::None || command == 2015 || command == 2017 || command == 2019 ||
           command == 50100 || command == 50101;
}

bool IsCatalogCommand(int command)
{
    static constexpr int catalogs[] = {3920,  4060,  4120,  4200,  40003, 40004, 40005, 40007,
                                       40017, 40018, 40020, 40024, 40025, 40028, 40031, 40032,
                                       40033, 40034, 40035, 40037, 40064, 40082, 40089, 40205};
    return std::find(std::begin(catalogs), std::end(catalogs), command) != std::end(catalogs);
}

// Gates the report creators as IsCatalogCommand does the catalog ones. It is also wider than
// REPORT_KINDS: 40060 and 40431 are report commands without a kind there.
bool IsReportCommand(int command)
{
    static constexpr int reports[] = {40022, 40029, 40038, 40039, 40040, 40041, 40042,
                                      40043, 40044, 40060, 40079, 40207, 40431};
    return std::find(std::begin(reports), std::end(reports), command) != std::end(reports);
}
} // namespace

void CPluginMivo::FillCommandRights()
{
    m_commandRights = korrin::MakeCommandToPermMap().Rows();
}

// Adds the popups of the plug-in's own menu resource to the given menu. The return value is 1 even
// when the resource cannot be loaded.
long CPluginMivo::CreateMenu(HMENU menu, char* title, int size)
{
    HMENU own = LoadMenuA(m_instance, MAKEINTRESOURCEA(GetMenuResourceID()));
    if (own != nullptr)
    {
        const int count = GetMenuItemCount(own);
        for (int i = 0; i < count; ++i)
        {
            HMENU popup = GetSubMenu(own, i);
            if (popup == nullptr)
                continue;
            // Each popup writes over the same buffer, so with several popups the caller ends up
            // with the title of the last one, shortened to size if needed.
            if (title != nullptr && size > 0)
                GetMenuStringA(own, static_cast<UINT>(i), title, size, MF_BYPOSITION);
            AddMenu(popup, menu, 0);
        }
        // Destroying a menu destroys its popups as well, so this has to wait until AddMenu has
        // dealt with all of them.
        DestroyMenu(own);
    }
    if (m_programTable.CLIENT_AddMenuItem)
    {
        _PLUGIN_ITEM_PARAMS item;
        item.owner = m_instance;
        m_programTable.CLIENT_AddMenuItem(&item);
    }
    return 1;
}

HMENU CPluginMivo::GetSettingsMenu()
{
    // Tested on every call, before the kept menu is looked at, so a menu built earlier is not
    // handed out once the connection or the right is gone.
    if (!Connected() || !MyRolePerms::Instance().IsTarvel())
        return nullptr;
    if (m_settingsMenu == nullptr)
    {
        HMENU source = LoadMenuA(m_instance, MAKEINTRESOURCEA(SETTINGS_MENU));
        if (source == nullptr)
            return nullptr;
        m_settingsMenu = CreatePopupMenu();
        // Takes the items from the first popup when the resource has one there, else from the top
        // level.
        HMENU items = GetSubMenu(source, 0) != nullptr ? GetSubMenu(source, 0) : source;
        AddMenu(items, m_settingsMenu, 0);
        DestroyMenu(source);
    }
    return m_settingsMenu;
}

void CPluginMivo::UpdateMenuState(long value)
{
    // Going through intptr_t sign-extends the 32-bit long to pointer width, which is how Windows
    // widens its handle values.
    UpdateMenuStates(reinterpret_cast<HMENU>(static_cast<std::intptr_t>(value)));
}

// Walks a menu depth first, removes the items that are switched off, greys the disabled ones and
// returns the state for the parent entry. That state is grey only if no remaining item is enabled,
// so a popup with one usable command does not report grey. A null menu, or one with nothing but
// separators, counts as grey.
UINT CPluginMivo::UpdateMenuStates(HMENU menu)
{
    if (menu == nullptr)
        return GREYED;
    // Starts with all bits set, because each item's state is combined by AND: grey with grey stays
    // grey, while a single 0 clears it for good.
    UINT common = ~0u;
    bool any = false;
    // The loop has no step of its own and reads the count again each round, since items can vanish
    // while it runs.
    for (int i = 0; i < GetMenuItemCount(menu);)
    {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STATE;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info))
        {
            ++i;
            continue;
        }
        if (info.fType & MFT_SEPARATOR)
        {
            ++i;
            continue;
        }
        UINT state = 0;
        if (info.hSubMenu != nullptr)
            state = (info.fState & GREYED) | UpdateMenuStates(info.hSubMenu);
        else
        {
            // Items carry the program's numbers, while the right checks use the plug-in's. Where
            // no mapping exists (-1), the item's number is taken as it stands.
            const int command = FindPluginMenuIdByAppMenuId(static_cast<int>(info.wID));
            const int own = command == -1 ? static_cast<int>(info.wID) : command;
            if (!IsKeyCommandSwitchedOn(own))
            {
                // Removal moves the next item to this index, so i must not grow here: after item 2
                // goes, the former item 3 is the new item 2 and would be skipped. A removed item
                // does not return on a later update of the same menu.
                RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
                continue;
            }
            state = IsCommandEnabled(own) ? 0 : GREYED;
        }
        MENUITEMINFOA set{};
        set.cbSize = sizeof set;
        set.fMask = MIIM_STATE;
        set.fState = state;
        SetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &set);
        common &= state;
        any = true;
        ++i;
    }
    return any ? (common & GREYED) : GREYED;
}

// Without a connection no item is loaded. With one, only the administrator roles command depends
// on a further right.
int CPluginMivo::CanLoadMenuItem(unsigned id)
{
    if (!Connected())
        return 0;
    if (id == COMMAND_ADMIN_ROLES)
        return MyRolePerms::Instance().IsTarvel() ? 1 : 0;
    return 1;
}

// The program's own editor command is answered with the menu number that the program gave the
// plug-in's editor command; all other commands go to the base class.
long CPluginMivo::OnCommand(HWND window, unsigned id, HWND control, unsigned code)
{
    if (id == PROGRAM_COMMAND_EDITOR_ID)
        return FindAppMenuIdByPluginMenuId(COMMAND_EDITOR);
    return CPluginZNT::OnCommand(window, id, control, code);
}

bool CPluginMivo::IsReportPending(int kind) const
{
    return std::any_of(m_reports.begin(), m_reports.end(),
                       [kind](const CReportInterface* report)
                       { return report != nullptr && report->m_info.m_reportType == kind; });
}

// The tests run from the special commands to the general lists, and the first match decides.
// Catalogs and tools return what their opening returned, reports return 0 whether or not one was
// started, and an unknown command returns 1.
long CPluginMivo::OnPluginMenuCommand(HWND window, int command)
{
    korrin::wnd::ResourceHandleScope scope(m_instance);
    _SHOW_CATALOG_PARAMS params;
    params.parent = window;
    params.restored = 1;
    if (IsForwardedCommand(command))
        return ForwardToCatalogWindow(command);
    if (command == COMMAND_EDITOR)
    {
        ShowSettingsEditor();
        return 1;
    }
    if (command == COMMAND_USERS)
    {
        ReleaseClosedCatalogs();
        return OpenUsersCatalog(&params, true);
    }
    if (command == COMMAND_CLIENT_MODULES || command == COMMAND_TECH_MODULES)
    {
        ReleaseClosedCatalogs();
        // The kind travels as a four-byte state, as the program's own
        // commands give it.
        const std::int32_t kind = command == COMMAND_CLIENT_MODULES ? 0 : 1;
        unsigned char state[sizeof kind];
        std::memcpy(state, &kind, sizeof kind);
        // The state points into this stack frame. That holds because OpenModulesCatalog copies the
        // four bytes out and clears the pointer before it shows the window.
        params.savedState = state;
        params.savedStateLength = static_cast<int>(sizeof state);
        return OpenModulesCatalog(&params);
    }
    // ---- tools ----
    // The tool windows (exports, imports, transactions, two-factor
    // providers, the certificate store), each through its row.
    if (const korrin::ToolDialog* tool = korrin::FindToolByCommand(command))
        return tool->open(*this, *tool, window);
    // (end of tools)
    if (IsCatalogCommand(command) || command == COMMAND_ADMIN_ROLES)
    {
        ReleaseClosedCatalogs();
        korrin::CatalogCreator creator = korrin::FindCatalogCreator(command);
        CCatalog* catalog = creator != nullptr ? creator(*this, command) : nullptr;
        if (catalog != nullptr)
            m_windowCatalogs.insert(catalog);
        return AddAndShowCatalog(catalog, &params, nullptr);
    }
    if (IsReportCommand(command))
    {
        // Only these three commands are limited to one report at a time; 40042 is also held back
        // by a pending report of kind 10. Other reports can run side by side.
        const bool pending = (command == 40029 && IsReportPending(2)) || (command == 40041 && IsReportPending(7)) ||
                             (command == 40042 && (IsReportPending(8) || IsReportPending(10)));
        if (pending)
        {
            const std::string caption = korrin::Text(50130);
            MessageBoxA(m_module->firstWindow, korrin::Text(TEXT_REPORT_PENDING).c_str(), caption.c_str(),
                        MB_OK | MB_ICONERROR);
            return 0;
        }
        korrin::ReportCreator creator = korrin::FindReportCreator(command);
        CReportInterface* report = creator != nullptr ? creator(*this, command) : nullptr;
        if (report == nullptr)
            return 0;
        korrin::StartReport(*this, report);
        return 0;
    }
    return 1;
}

// Reopens a window by its catalog type. The modules and certificate-key types must branch off
// before the general state check: a bare four-byte kind is shorter than the eight bytes which that
// check demands and would be dropped, losing the kind.
long CPluginMivo::LoadSavedCatalog(int type, _SHOW_CATALOG_PARAMS* params)
{
    if (params == nullptr)
        return 0;
    korrin::wnd::ResourceHandleScope scope(m_instance);
    // The modules window keeps its kind before the rest of its state.
    if (type == MODULES_CATALOG_TYPE)
    {
        ReleaseClosedCatalogs();
        return OpenModulesCatalog(params);
    }
    // ---- keycats ----
    // A certificate-keys window keeps its provider before the rest of its
    // state.
    if (type == korrin::CATALOG_CRYPTO_KEYS)
    {
        ReleaseClosedCatalogs();
        return OpenCryptoKeysCatalog(params);
    }
    // (end of keycats)
    // A saved state that cannot be read would make the framework throw
    // into the program and lose the window; the catalog opens as new.
    if (params->savedState != nullptr && params->savedStateLength > 0 &&
        !korrin::IsReadableCatalogState(params->savedState, params->savedStateLength))
    {
        params->savedState = nullptr;
        params->savedStateLength = 0;
    }
    ReleaseClosedCatalogs();
    if (type == korrin::users::CATALOG_TYPE)
        return OpenUsersCatalog(params, true);
    korrin::SavedCatalogCreator creator = korrin::FindSavedCatalogCreator(type);
    CCatalog* catalog = creator != nullptr ? creator(*this, type, *params) : nullptr;
    if (catalog == nullptr)
        return 0;
    m_windowCatalogs.insert(catalog);
    const int shown = AddAndShowCatalog(catalog, params, nullptr);
    // The query waits until the window is shown and is skipped when showing failed. Other types
    // were already built to query by themselves.
    if (shown != 0 && korrin::QueriesAtOnce(type))
        catalog->QueryCatalog(false);
    return shown;
}

// First tries to bring an open users window to the front, and goes on to show the catalog if there
// is none or the program does not switch to it. The activate flag only affects the tab switch.
long CPluginMivo::OpenUsersCatalog(_SHOW_CATALOG_PARAMS* params, bool activate)
{
    // One users window: when it is open, the program brings its tab to the
    // front (its title without a " #" number).
    auto* shown = dynamic_cast<CCatalog*>(FindCatalogByTable(CCatalogMivoUsers::TABLE_NAME));
    if (shown != nullptr && shown->HWnd() != nullptr && m_programTable.CLIENT_ChangeActiveTab != nullptr)
    {
        std::string title = shown->GetCurrentTitle();
        const std::size_t number = title.find(" #");
        if (number != std::string::npos)
            title.resize(number);
        if (!title.empty() && m_programTable.CLIENT_ChangeActiveTab(title.c_str(), activate ? 3 : 0))
            return 1;
    }
    CCatalogMivoUsers* users = GetUsersCatalog(0);
    if (users == nullptr)
        return 0;
    // Shown here, it is this window's: it goes when the window closes.
    m_windowCatalogs.insert(users);
    // Cuts the number from the stored title too, so that the reopened window bears the plain title
    // by which the tab lookup above finds it.
    const std::vector<unsigned char> rewritten =
        params != nullptr ? korrin::WithoutTitleNumber(params->savedState, params->savedStateLength)
                          : std::vector<unsigned char>{};
    if (rewritten.empty())
        return AddAndShowCatalog(users, params, nullptr);
    // The rewritten state serves this call only; the caller keeps its own.
    const unsigned char* savedState = params->savedState;
    const int savedLength = params->savedStateLength;
    // The rewritten bytes are local to this call, so the old pointer and length are put back
    // below; otherwise params would point at freed memory after the return.
    params->savedState = rewritten.data();
    params->savedStateLength = static_cast<int>(rewritten.size());
    const long result = AddAndShowCatalog(users, params, nullptr);
    params->savedState = savedState;
    params->savedStateLength = savedLength;
    return result;
}

// Kind 0 opens the client modules and kind 1 the technical ones; any other kind opens nothing and
// returns 0. The saved object has to live until the end, as showing the catalog continues to read
// from its archive.
long CPluginMivo::OpenModulesCatalog(_SHOW_CATALOG_PARAMS* params)
{
    if (params == nullptr)
        return 0;
    korrin::SavedKind saved;
    korrin::ReadSavedKind(*params, saved);
    CCatalogPluginModules* catalog = nullptr;
    if (saved.kind == 0)
        catalog = new CCatalogUserMivoModules(m_globalInfo.get(), -1);
    else if (saved.kind == 1)
        catalog = new CCatalogTechMivoModules(m_globalInfo.get(), -1);
    else
        return 0;
    // Only a full state carries a version. After a bare kind there is no archive, and null is
    // passed on when the catalog is shown.
    if (saved.archive)
        catalog->SetVersion(saved.version);
    m_windowCatalogs.insert(catalog);
    AddCatalog(catalog);
    catalog->QueryCatalog(false);
    return AddAndShowCatalog(catalog, params, saved.archive.get());
}

// The ids are set before the window is opened, so this depends on GetUsersCatalog(0) giving
// OpenUsersCatalog the same catalog object again.
long CPluginMivo::ShowUsersByIds(const std::set<int>& ids)
{
    CCatalogMivoUsers* users = GetUsersCatalog(0);
    if (users == nullptr)
        return 0;
    users->SetUserIds(std::vector<int>(ids.begin(), ids.end()), static_cast<int>(ids.size()));
    _SHOW_CATALOG_PARAMS params;
    params.catalogType = korrin::users::CATALOG_TYPE;
    params.parent = m_module->firstWindow;
    korrin::wnd::ResourceHandleScope scope(m_instance);
    return OpenUsersCatalog(&params, false);
}

// Only catalogs that were shown in a window of their own are in m_windowCatalogs. Erasing the
// entry doubles as the test, so a second call for the same catalog does not keep it twice.
void CPluginMivo::DeleteCatalog(ICatalog* catalog)
{
    CPluginZNT::DeleteCatalog(catalog);
    if (m_windowCatalogs.erase(catalog) != 0)
        KeepClosedCatalog(catalog);
}

long CPluginMivo::ForwardToCatalogWindow(int command)
{
    const Forward forward = ForwardOf(command);
    if (forward == Forward::None || m_errorOwner == nullptr)
        return 1;
    // The focused window answers with its catalog window object.
    auto* window = reinterpret_cast<ICatalogWindow*>(SendMessageA(m_errorOwner, WM_USER + 102, 0, 0));
    if (window == nullptr)
        return 1;
    switch (forward)
    {
    case Forward::Add:
        window->OnRowAdd();
        break;
    case Forward::Edit:
        window->OnRowEdit(true);
        break;
    case Forward::Delete:
        window->OnRowDelete();
        break;
    case Forward::Export:
        window->OnExport();
        break;
    case Forward::None:
        break;
    }
    return 1;
}

// ---- tools ----
long CPluginMivo::ShowNewToolDialog(std::unique_ptr<CDlg> dialog, HWND parent, const std::string& text)
{
    // The dialogs of earlier commands whose windows are gone.
    std::erase_if(m_toolDialogs, [](const std::unique_ptr<CDlg>& each) { return !IsWindow(each->GetHwnd()); });
    // CDlg and IDlgTool are separate bases of a tool dialog, so this crosses between them at run
    // time and yields null for a dialog that is no tool.
    auto* tool = dynamic_cast<IDlgTool*>(dialog.get());
    // Without the tool's right the base shows nothing and keeps nothing.
    if (tool == nullptr || !MyRolePerms::Instance().CanRead(tool->GetPermId()))
        return 0;
    _SHOW_TOOL_PARAMS params;
    params.parent = parent;
    params.text = text;
    const long shown = ShowToolDlg(tool, &params);
    // Ownership moves to the list only if the window is still open. If it was not created, or has
    // closed by now, the dialog is destroyed when this function returns.
    if (IsWindow(dialog->GetHwnd()))
        m_toolDialogs.push_back(std::move(dialog));
    return shown;
}

// The dialog stays owned by the plug-in, which is why a plain pointer is taken here. After its
// window was closed, the same object is shown again with its earlier contents as far as the dialog
// keeps them.
long CPluginMivo::ShowKeptToolDialog(CDlg* dialog, HWND parent, const std::string& text)
{
    auto* tool = dynamic_cast<IDlgTool*>(dialog);
    if (tool == nullptr)
        return 0;
    // The one window of the tool: an open one only gets the keyboard.
    if (dialog->GetHwnd() != nullptr && IsWindow(dialog->GetHwnd()))
    {
        SetFocus(dialog->GetHwnd());
        return 1;
    }
    _SHOW_TOOL_PARAMS params;
    params.parent = parent;
    params.text = text;
    return ShowToolDlg(tool, &params);
}

CDlg* CPluginMivo::GetStorageDialog()
{
    // Made on first use and kept while the plug-in runs: the program
    // reopens the one store window.
    if (!m_storageDialog)
        m_storageDialog = std::make_unique<CDlgCryptoProStorage>(m_globalInfo.get());
    return m_storageDialog.get();
}

CDlgExportData* CPluginMivo::GetExportDataDialog(int kind)
{
    const bool news = kind == CDlgExportData::KIND_NEWS_RIGHTS;
    // There are two slots, one per kind of export. Any kind other than news rights shares the
    // client codes slot, and the dialog is built with that same choice, so slot and contents
    // agree.
    std::unique_ptr<CDlg>& entry = m_exportDialogs[news ? 1 : 0];
    if (!entry)
        entry = std::make_unique<CDlgExportData>(m_globalInfo.get(), news ? CDlgExportData::KIND_NEWS_RIGHTS
                                                                          : CDlgExportData::KIND_CLIENT_CODES);
    return static_cast<CDlgExportData*>(entry.get());
}

CDlg* CPluginMivo::GetImportDialog(int kind)
{
    // Uses the same two-slot scheme as the exports, but with a different dialog class in each
    // slot; hence the plain CDlg return type.
    std::unique_ptr<CDlg>& entry = m_importDialogs[kind == IMPORT_NEWS ? 1 : 0];
    if (!entry)
    {
        if (kind == IMPORT_NEWS)
            entry = std::make_unique<CDlgImportUserNewsPerms>(m_globalInfo.get());
        else
            entry = std::make_unique<CDlgImportUserClientCodesPerms>(m_globalInfo.get());
    }
    return entry.get();
}

// Reopens a tool from the text that its opener once put into the parameters. An unknown text
// returns 0. The opener builds parameters of its own, so only the window and the table row reach
// it.
long CPluginMivo::LoadTool(HWND window, _SHOW_TOOL_PARAMS* params)
{
    if (params == nullptr)
        return 0;
    korrin::wnd::ResourceHandleScope scope(m_instance);
    params->parent = window;
    const korrin::ToolDialog* tool = korrin::FindToolByText(params->text);
    return tool != nullptr ? tool->open(*this, *tool, window) : 0;
}
// (end of tools)
