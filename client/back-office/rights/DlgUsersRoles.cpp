/*
 * Edits a users' role on three tabbed pages: its users, its rights by module and its security
 * classes. FillFieldsByInfo spreads a role over the lists and the rights model, and
 * GetInfoFromFields gathers it again for OnSave. Clicks on modules and rights change the model
 * alone, and its events bring the panel back to RefreshModulesAndRights, which rebuilds both
 * lists. The grids hold ids, and their callbacks look up the texts in the panel's maps, so a map
 * must be filled before its lines are drawn. Users whose trade rights have to be reset are
 * remembered when added and handled just before the save.
 */
#include "rights/DlgUsersRoles.h"

#include "common/TypedText.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "common/catalogs/CatalogMivoUsers.h"
#include "rights/CatalogUsersRoles.h"
#include "kit/DlgEditBase.h"
#include "common/pickers/CheckListCells.h"
#include "common/pickers/DlgSelectUsers.h"
#include "common/Vocabulary.h"
#include "kit/RowvaneControl.h"
#include "kit/Services.h"

#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h"

#include <commctrl.h>
#include <rowvane.h>

#include <algorithm>
#include <cstring>

using korrin::checklists::CopyCell;

namespace
{
// The callbacks answer for columns by their position in these tables, and OnInitDialog passes the
// lengths 3, 4 and 5 as plain numbers. A column added here needs changes in both places.
const _COLUMN_PARAM USER_COLUMNS[] = {{0, 0, 30, 1}, {1, 25111, 50, 1}, {2, 25110, 330, 6}};
const _COLUMN_PARAM CLASS_COLUMNS[] = {{0, 0, 30, 1}, {1, 50167, 50, 6}, {2, 50170, 90, 6}, {3, 50171, 200, 6}};
const _COLUMN_PARAM RIGHT_COLUMNS[] = {
    {0, 0, 30, 1}, {1, 322, 230, 3}, {2, 323, 100, 3}, {3, 324, 50, 1}, {4, 325, 85, 1}};
constexpr int CLASS_CHECK_COLUMN = 1;

// The texts the dialog sets at initialisation: control and text id. Page
// controls are found through the pages.
struct TextRow
{
    int control;
    unsigned text;
};
constexpr TextRow TEXTS[] = {
    {CDlgUsersRoles::IDC_NAME_GROUP, 2073},      {korrin::edit::IDC_SAVE, 50188},
    {korrin::edit::IDC_CANCEL, 50189},           {CDlgUsersRoles::IDC_ADD, 2082},
    {CDlgUsersRoles::IDC_REMOVE, 2086},          {CDlgUsersRoles::IDC_CLEAR, 2090},
    {CDlgUsersRoles::IDC_ALLOW_ALL, 2106},       {CDlgUsersRoles::IDC_DENY_ALL, 2110},
    {CDlgUsersRoles::IDC_RIGHTS_LABEL, 2113},    {CDlgUsersRoles::IDC_DENY_MODULE, 2110},
    {CDlgUsersRoles::IDC_ALLOW_ACCESSING, 2187}, {CDlgUsersRoles::IDC_ALLOW_MODIFYING, 2189},
    {CDlgUsersRoles::IDC_CLASSES_GROUP, 2093},   {CDlgUsersRoles::IDC_NO_CLASSES, 2097},
    {CDlgUsersRoles::IDC_LISTED_CLASSES, 2100},  {CDlgUsersRoles::IDC_ALL_CLASSES, 2103},
};
// The two arrays run in parallel: an index is at once the tab, its title and its page, and
// ShowPage relies on that.
constexpr unsigned TAB_TEXTS[] = {3627, 3628, 3629};
constexpr unsigned long PAGE_IDS[] = {CDlgUsersRoles::IDD_USERS_PAGE, CDlgUsersRoles::IDD_MODULES_PAGE,
                                      CDlgUsersRoles::IDD_CLASSES_PAGE};
constexpr const char* OWNER_PROP = "CDlgUsersRoles";


// Compares instead of subtracting, since the difference of two LONG_PTR values may overflow or not
// fit an int.
int Order(LONG_PTR a, LONG_PTR b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

std::string Trimmed(const std::string& text)
{
    return korrin::TrimmedOf(text, " \t\r\n");
}

// Compares upper-case copies in the system's ANSI alphabet, so "Desk" equals "DESK". Texts of
// different length are told apart before any conversion.
bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    std::string upperA = a;
    std::string upperB = b;
    if (!upperA.empty())
        CharUpperBuffA(upperA.data(), static_cast<DWORD>(upperA.size()));
    if (!upperB.empty())
        CharUpperBuffA(upperB.data(), static_cast<DWORD>(upperB.size()));
    return upperA == upperB;
}
} // namespace

CDlgUsersRoles::CDlgUsersRoles(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : CDlgCatalog(catalog, request, IDD, globalInfo), m_ownModel(globalInfo)
{
    auto* roles = dynamic_cast<CCatalogUsersRoles*>(catalog);
    // Works on the catalog's model if there is one and on the panel's own otherwise, so m_model is
    // set for the whole life of the panel and is used without a null test.
    m_model = roles ? &roles->Model() : &m_ownModel;
}

CDlgUsersRoles::~CDlgUsersRoles()
{
    // The catalog's model outlives the panel: it must not call into it.
    m_model->SubscribeReloaded(nullptr);
    m_model->SubscribePermChanged(nullptr);
    // The model was given the addresses of these two holders, so they may go only after it has
    // been unsubscribed.
    m_reloadDelegate.reset();
    m_changeDelegate.reset();
    // Deleted with its window still open, the panel frees the lists' records
    // here: the base's window end no longer reaches OnDestroy.
    if (m_listsReady)
    {
        DestroyRowvane(m_usersList);
        DestroyRowvane(m_classesList);
        DestroyRowvane(m_rightsList);
        m_listsReady = false;
    }
}

CCatalogUsersRoles* CDlgUsersRoles::RolesCatalog() const
{
    return dynamic_cast<CCatalogUsersRoles*>(m_catalog);
}

// Looks in the dialog first and then in its pages, and the first match wins, so control ids must
// be unique across all four windows. Before the window exists, and for an unknown id, the result
// is null.
HWND CDlgUsersRoles::Control(int id) const
{
    if (m_hWnd == nullptr)
        return nullptr;
    if (HWND own = ::GetDlgItem(m_hWnd, id))
        return own;
    for (HWND page : m_pages)
        if (page != nullptr)
            if (HWND item = ::GetDlgItem(page, id))
                return item;
    return nullptr;
}

bool CDlgUsersRoles::IsChecked(int id) const
{
    HWND button = Control(id);
    return button != nullptr && SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Sets one of the three class choices and clears the other two. BM_SETCHECK sends no BN_CLICKED,
// so calling this from OnCommand does not lead back there. An id outside the three would clear
// them all.
void CDlgUsersRoles::SetRadio(int id)
{
    for (int radio : {IDC_NO_CLASSES, IDC_LISTED_CLASSES, IDC_ALL_CLASSES})
        if (HWND button = Control(radio))
            SendMessageA(button, BM_SETCHECK, radio == id ? BST_CHECKED : BST_UNCHECKED, 0);
}

INT_PTR CALLBACK CDlgUsersRoles::PageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        return 1;
    case WM_COMMAND:
    case WM_NOTIFY:
    // This also covers controls that sit on a page, whose messages reach the page and not the
    // dialog. Through this step OnCommand, OnNotify and OnRowvaneNotify serve them like the
    // dialog's own.
    case ROWVANE_NOTIFY_MESSAGE:
        // The page is only a frame: the dialog answers for its controls.
        return SendMessageA(GetParent(page), message, wparam, lparam);
    default:
        return 0;
    }
}

int CDlgUsersRoles::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    ::SendDlgItemMessageA(m_hWnd, IDC_NAME, EM_LIMITTEXT, NAME_LIMIT, 0);
    HINSTANCE module = korrin::PluginModule();
    for (int i = 0; i < 3; ++i)
    {
        m_pages[i] = CreateDialogParamLang(module, static_cast<int>(PAGE_IDS[i]), m_hWnd, &PageProc, 0);
        if (m_pages[i] == nullptr)
            return 0;
        SetPropA(m_pages[i], OWNER_PROP, reinterpret_cast<HANDLE>(this));
    }
    m_tabs = ::GetDlgItem(m_hWnd, IDC_TABS);
    HWND group = ::GetDlgItem(m_hWnd, IDC_NAME_GROUP);
    if (m_tabs == nullptr || group == nullptr)
        return 0;
    for (int i = 0; i < 3; ++i)
    {
        const std::string text = korrin::Text(TAB_TEXTS[i]);
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(text.c_str());
        TabCtrl_InsertItem(m_tabs, i, &item);
    }
    // The strip right under the name's group box, the pages under the strip.
    RECT groupRect{};
    RECT tabsRect{};
    GetWindowRect(group, &groupRect);
    // SetWindowPos places a child in its parent's client coordinates, while GetWindowRect gives
    // screen ones, so both corners are converted. With the group ending at 60 and a strip 24 high,
    // the strip goes to 62 and the pages to 86.
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&groupRect), 2);
    GetWindowRect(m_tabs, &tabsRect);
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(&tabsRect), 2);
    const int tabsTop = groupRect.bottom + 2;
    const int tabsHeight = tabsRect.bottom - tabsRect.top;
    SetWindowPos(m_tabs, nullptr, tabsRect.left, tabsTop, tabsRect.right - tabsRect.left, tabsHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND page : m_pages)
        SetWindowPos(page, nullptr, tabsRect.left, tabsTop + tabsHeight, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    m_usersList = Control(IDC_USERS);
    m_classesList = Control(IDC_CLASSES);
    m_modulesList = Control(IDC_MODULES);
    m_rightsList = Control(IDC_RIGHTS);
    const ZNT_FONT_SETTINGS* fonts = &m_fonts;
    if (m_usersList == nullptr || m_classesList == nullptr || m_modulesList == nullptr || m_rightsList == nullptr ||
        !InitRowvane(m_globalInfo, m_usersList, &UserText, USER_COLUMNS, 3, &CompareUsers, -1,
                     reinterpret_cast<long>(this), fonts) ||
        !InitRowvane(m_globalInfo, m_classesList, &ClassText, CLASS_COLUMNS, 4, &CompareClasses, CLASS_CHECK_COLUMN,
                     reinterpret_cast<long>(this), fonts) ||
        !InitRowvane(m_globalInfo, m_rightsList, &RightText, RIGHT_COLUMNS, 5, &CompareRights, -1,
                     reinterpret_cast<long>(this), fonts))
        return 0;
    // From here on the three grids hold records that must be released. OnDestroy and the
    // destructor both test this flag and lower it, so the release happens once, whichever of them
    // comes first.
    m_listsReady = true;
    ListView_SetExtendedListViewStyle(m_modulesList, ListView_GetExtendedListViewStyle(m_modulesList) |
                                                         LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    RECT modulesRect{};
    GetClientRect(m_modulesList, &modulesRect);
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    column.cx = modulesRect.right - modulesRect.left - 20;
    ListView_InsertColumn(m_modulesList, 0, &column);
    // The model may already hold rights, and no event announces those to a new subscriber here, so
    // the lists are first filled by hand.
    RefreshModulesAndRights();
    using Self = CDlgUsersRoles;
    m_reloadDelegate = std::make_unique<Container<Self, void (Self::*)()>>(this, &Self::RefreshModulesAndRights);
    m_changeDelegate = std::make_unique<Container<Self, void (Self::*)(UserPerm*)>>(this, &Self::OnRightsChanged);
    // The model receives the address of the member, not a copy, so it has to be unsubscribed
    // before the panel goes away.
    m_model->SubscribeReloaded(&m_reloadDelegate);
    m_model->SubscribePermChanged(&m_changeDelegate);
    ShowPage(0);

    // The captions come after the pages are created, because Control finds most of these controls
    // there. A row without a control is skipped.
    for (const TextRow& row : TEXTS)
        if (HWND control = Control(row.control))
            SetWindowTextA(control, korrin::Text(row.text).c_str());
    return CDlgCatalog::OnInitDialog(wparam, lparam);
}

void CDlgUsersRoles::OnDestroy()
{
    if (m_listsReady)
    {
        DestroyRowvane(m_usersList);
        DestroyRowvane(m_classesList);
        DestroyRowvane(m_rightsList);
        m_listsReady = false;
    }
    // The model may outlive the window, so the subscriptions end here. Clearing the list handles
    // afterwards makes the null tests in the other methods turn late calls into no-ops.
    m_model->SubscribeReloaded(nullptr);
    m_model->SubscribePermChanged(nullptr);
    m_usersList = m_classesList = m_modulesList = m_rightsList = nullptr;
    CDlgCatalog::OnDestroy();
}

void CDlgUsersRoles::SetFontSettings(const ZNT_FONT_SETTINGS& fonts)
{
    // The base goes first because the grids are given m_fonts and not the argument.
    CDlgCatalog::SetFontSettings(fonts);
    for (HWND list : {m_classesList, m_rightsList, m_usersList})
        if (list != nullptr)
            SetRowvaneFontSettings(list, &m_fonts, false);
}

void CDlgUsersRoles::ShowPage(int index)
{
    for (int i = 0; i < 3; ++i)
        if (m_pages[i] != nullptr)
            ShowWindow(m_pages[i], i == index ? SW_SHOW : SW_HIDE);
    // Called from the tab's own notification the selection already fits and is left alone.
    // Otherwise the strip is made to follow the page, and setting it by message raises no
    // TCN_SELCHANGE.
    if (m_tabs != nullptr && TabCtrl_GetCurSel(m_tabs) != index)
        TabCtrl_SetCurSel(m_tabs, index);
}

// ------------------------------------------------------------ list cells

std::string CDlgUsersRoles::UserName(int userId) const
{
    // An unknown user, or missing services, gives an empty name instead of an error, so the line
    // still shows its id.
    korrin::Services* plugin = korrin::ServicesOf(m_globalInfo);
    const Mivo::CInfoUser* user = plugin ? plugin->FindUser(userId, false) : nullptr;
    return user ? user->Person.Name.GetFullName() : std::string();
}

int CALLBACK CDlgUsersRoles::UserText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                      tagROWVANE_NUMBER*)
{
    // The context is the panel handed over at InitRowvane and the datum is the user's id. The name
    // is looked up each time the cell is asked for, so the grid keeps no copy that could grow old.
    const auto* self = reinterpret_cast<const CDlgUsersRoles*>(context);
    if (self == nullptr || datum <= 0)
        return 0;
    const int userId = static_cast<int>(datum);
    if (column == 1)
        return CopyCell(std::to_string(userId), buffer, size);
    if (column == 2)
        return CopyCell(self->UserName(userId), buffer, size);
    return 0;
}

int CALLBACK CDlgUsersRoles::ClassText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                       tagROWVANE_NUMBER*)
{
    const auto* self = reinterpret_cast<const CDlgUsersRoles*>(context);
    if (self == nullptr)
        return 0;
    const auto found = self->m_classes.find(static_cast<int>(datum));
    if (found == self->m_classes.end())
        return 0;
    if (column == 2)
        return CopyCell(found->second.m_code, buffer, size);
    if (column == 3)
        return CopyCell(found->second.GetClassInfoLang(), buffer, size);
    return 0;
}

int CALLBACK CDlgUsersRoles::RightText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                       tagROWVANE_NUMBER*)
{
    const auto* self = reinterpret_cast<const CDlgUsersRoles*>(context);
    if (self == nullptr)
        return 0;
    // The rights come from m_moduleRights, which ListRights fills for the selected module. A right
    // no longer in it gives an empty answer.
    const auto found = self->m_moduleRights.find(static_cast<int>(datum));
    if (found == self->m_moduleRights.end())
        return 0;
    const UserPerm& perm = found->second;
    switch (column)
    {
    case 1:
        return CopyCell(perm.GetPermName(), buffer, size);
    case 2:
        try
        {
            return CopyCell(perm.GetPermCategoryName(), buffer, size);
        }
        catch (const std::exception&)
        {
            // A right of a plug-in's own without a category shows none.
            return CopyCell("", buffer, size);
        }
    case COLUMN_ACCESS:
        return CopyCell(perm.CheckPerms(PERMISSION_LEVEL_READ) ? "X" : "", buffer, size);
    case COLUMN_MODIFICATION:
        return CopyCell(perm.CheckPerms(PERMISSION_LEVEL_MODIFY) ? "X" : "", buffer, size);
    default:
        return 0;
    }
}

int CALLBACK CDlgUsersRoles::CompareUsers(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    return Order(first, second);
}

int CALLBACK CDlgUsersRoles::CompareClasses(LONG_PTR context, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const auto* self = reinterpret_cast<const CDlgUsersRoles*>(context);
    if (self == nullptr)
        return 0;
    // Classes sort by code, and equal codes fall back to the id so that the order stays fixed. An
    // id missing from the map sorts before a known one: Order(0, 1) gives -1. Two missing ones
    // count as equal.
    const auto a = self->m_classes.find(static_cast<int>(first));
    const auto b = self->m_classes.find(static_cast<int>(second));
    if (a == self->m_classes.end() || b == self->m_classes.end())
        return Order(a != self->m_classes.end(), b != self->m_classes.end());
    const int byCode = a->second.m_code.compare(b->second.m_code);
    return byCode != 0 ? (byCode < 0 ? -1 : 1) : Order(first, second);
}

int CALLBACK CDlgUsersRoles::CompareRights(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    return Order(first, second);
}

// ------------------------------------------------------------ the role

bool CDlgUsersRoles::SetInfo(const void* row, bool ask)
{
    return SwitchEditedRecord<CInfoUsersRole>(*this, static_cast<const CInfoUsersRole*>(row), ask, false);
}

bool CDlgUsersRoles::IsInsertMode(const void* row)
{
    const auto* role = static_cast<const CInfoUsersRole*>(row);
    return role != nullptr && role->m_roleId == CCatalogUsersRoles::NEW_ROLE_ID;
}

// Without both records there is nothing to compare, and the answer is that nothing changed.
bool CDlgUsersRoles::IsChanged(const void* first, const void* second)
{
    const auto* a = static_cast<const CInfoUsersRole*>(first);
    const auto* b = static_cast<const CInfoUsersRole*>(second);
    return a != nullptr && b != nullptr && *a != *b;
}

void CDlgUsersRoles::ClearFields()
{
    if (m_hWnd != nullptr)
        ::SetDlgItemTextA(m_hWnd, IDC_NAME, "");
}

void CDlgUsersRoles::FillFieldsByInfo(const void* row)
{
    const auto* role = static_cast<const CInfoUsersRole*>(row);
    // A new record starts a new list of users to reset.
    m_resetOnSave.clear();
    if (m_hWnd == nullptr)
        return;
    ::SetDlgItemTextA(m_hWnd, IDC_NAME, role ? role->m_roleName.c_str() : "");
    // The users are emptied before the null test, so a null role leaves an empty page and not the
    // users of the role shown before.
    m_users.clear();
    if (m_usersList)
        DelLines(m_usersList, 1, -1);
    EnableControls(row);
    if (role != nullptr)
    {
        m_users = role->m_users;
        FillUsers();
    }
    SetRadio(IDC_NO_CLASSES);
    if (role != nullptr)
    {
        // Loads the class list and ticks the role's own classes. The scopes for none and for all
        // then replace those ticks, while m_checkedClasses keeps the listed ones, so that choosing
        // the listed classes later brings them back.
        LoadClasses(*role);
        if (role->m_classScope == CLASS_SCOPE_NONE)
        {
            CheckClasses({});
            SetRadio(IDC_NO_CLASSES);
        }
        else if (role->m_classScope == CLASS_SCOPE_ALL)
        {
            std::vector<int> all;
            for (const auto& entry : m_classes)
                all.push_back(entry.first);
            CheckClasses(all);
            SetRadio(IDC_ALL_CLASSES);
        }
        else
            SetRadio(IDC_LISTED_CLASSES);
        RolePermMap perms;
        for (const auto& [right, data] : role->m_perms)
            perms.emplace(right, UserPerm(role->m_roleId, right, data.m_value));
        // The model gets the role last, when users and classes are in place, since a reload event
        // from it leads to RefreshModulesAndRights and from there to EnableControls.
        m_model->SetRole(*role, perms);
    }
}

// Asks for the missing users in one request and then adds a line for each one found. If the
// request fails the list stays empty, and an unknown user gets no line. In both cases m_users
// keeps the id, and since the save goes by m_users, the role does not lose that user.
void CDlgUsersRoles::FillUsers()
{
    if (m_usersList == nullptr)
        return;
    korrin::Services* plugin = korrin::ServicesOf(m_globalInfo);
    auto* users = plugin ? dynamic_cast<CCatalogMivoUsers*>(plugin->SharedUsersCatalog(1)) : nullptr;
    if (users == nullptr || !users->RequestMissingUsers(std::vector<int>(m_users.begin(), m_users.end())))
        return;
    for (int userId : m_users)
        if (users->FindUserById(userId, false) != nullptr)
        {
            InsLineWithData(m_usersList, userId);
            SetSelectionWithData(m_usersList, userId, TRUE);
        }
    // The fixed rows are the heading, so this selects a first line only if there is one.
    if (GetNRows(m_usersList) > GetNFixedRows(m_usersList))
        SetSelection(m_usersList, korrin::wnd::DefaultIndexByCurrentRow(1, m_usersList), TRUE);
}

void CDlgUsersRoles::LoadClasses(const CInfoUsersRole& role)
{
    korrin::Services* plugin = korrin::ServicesOf(m_globalInfo);
    std::vector<CInfoSecClass> all;
    if (plugin != nullptr)
        if (auto* classes = dynamic_cast<CCatalogMivoClass*>(plugin->SharedCatalog(CCatalogMivoClass::TABLE_NAME)))
            classes->GetClasses(&all);
    // With no classes to be had, the list and the map stay as they were instead of being emptied.
    if (all.empty())
        return;
    m_classes.clear();
    for (const CInfoSecClass& secClass : all)
        m_classes.emplace(secClass.m_id, secClass);
    m_checkedClasses.clear();
    if (m_classesList != nullptr)
    {
        DelLines(m_classesList, 1, -1);
        for (const auto& entry : m_classes)
            InsLineWithData(m_classesList, entry.first);
        if (GetNRows(m_classesList) > GetNFixedRows(m_classesList))
            SetSelection(m_classesList, korrin::wnd::DefaultIndexByCurrentRow(1, m_classesList), TRUE);
    }
    std::vector<int> checked;
    // Ids the catalog no longer knows are left out, so they are neither ticked nor remembered. For
    // a role with classes 3, 5 and 9, where 5 is unknown, 3 and 9 remain.
    for (int classId : role.m_classes)
        if (m_classes.count(classId) != 0)
            checked.push_back(classId);
    CheckClasses(checked);
    m_checkedClasses.insert(checked.begin(), checked.end());
}

// Hands the grid the set of ticked ids. The callers pass an empty list to take every tick away.
void CDlgUsersRoles::CheckClasses(const std::vector<int>& classIds)
{
    if (m_classesList == nullptr)
        return;
    std::vector<LONG_PTR> keys(classIds.begin(), classIds.end());
    SetCheckedKeys(m_classesList, keys.data(), static_cast<int>(keys.size()));
    SendMessageA(m_classesList, ROWVANE_MSG_REFRESH, 0, 0);
}

std::vector<int> CDlgUsersRoles::CheckedClasses() const
{
    std::vector<int> ids;
    if (m_classesList == nullptr)
        return ids;
    // The first call has no buffer and returns just the number of ticks, and the second fills a
    // buffer of that size. The loop goes by what was really written, and the ids come out in
    // ascending order.
    const int count = GetCheckedKeys(m_classesList, nullptr, 0);
    if (count <= 0)
        return ids;
    std::vector<LONG_PTR> keys(static_cast<std::size_t>(count));
    const int written = GetCheckedKeys(m_classesList, keys.data(), count);
    for (int i = 0; i < written; ++i)
        ids.push_back(static_cast<int>(keys[static_cast<std::size_t>(i)]));
    std::sort(ids.begin(), ids.end());
    return ids;
}

void CDlgUsersRoles::GetInfoFromFields(void* row)
{
    auto* role = static_cast<CInfoUsersRole*>(row);
    const CInfoUsersRole* current = ShownRole();
    if (role == nullptr || current == nullptr || m_hWnd == nullptr)
        return;
    // The flags have no control on the panel, so they are carried over from the record shown.
    role->m_flags = current->m_flags;
    role->m_roleName = GetDlgItemTextA(IDC_NAME);
    role->m_users = m_users;
    if (IsChecked(IDC_LISTED_CLASSES))
    {
        role->m_classScope = CLASS_SCOPE_LISTED;
        const std::vector<int> checked = CheckedClasses();
        role->m_classes = std::set<int>(checked.begin(), checked.end());
    }
    else if (IsChecked(IDC_ALL_CLASSES))
    {
        role->m_classScope = CLASS_SCOPE_ALL;
        // The scope for all classes also stores the ids of the classes loaded at this moment,
        // while the scope for none stores an empty set.
        role->m_classes.clear();
        for (const auto& entry : m_classes)
            role->m_classes.insert(entry.first);
    }
    else
    {
        role->m_classScope = CLASS_SCOPE_NONE;
        role->m_classes.clear();
    }
    RolePermMap all;
    m_model->GetAllPerms(all);
    VelRolePerms perms;
    for (const auto& [right, perm] : all)
        perms.emplace(right, UserPermData(m_model->GetCurrentRole(), right, perm.GetValue()));
    // emplace does not replace an entry that is there, so the model's value wins and the record
    // just adds rights the model does not know. If right 40 is 1 in the record and 3 in the model,
    // 3 stays, while a right 900 found only in the record is kept.
    for (const auto& entry : current->m_perms)
        perms.emplace(entry.first, entry.second);
    role->m_perms = perms;
    role->m_roleId = m_model->GetCurrentRole();
}

void CDlgUsersRoles::EnableControls(const void* row)
{
    if (m_hWnd == nullptr)
        return;
    const auto* role = static_cast<const CInfoUsersRole*>(row);
    // Editing needs a connection and a role. For a subbroker's role the name can still be changed,
    // but users can be neither added nor removed.
    const bool edit = m_globalInfo != nullptr && m_globalInfo->Connected() && role != nullptr;
    const bool usersEditable = role == nullptr || !role->IsSubbroker();
    ::SendDlgItemMessageA(m_hWnd, IDC_NAME, EM_SETREADONLY, edit ? FALSE : TRUE, 0);
    if (m_usersList)
        ::EnableWindow(m_usersList, edit);
    // Row numbers below the fixed rows belong to the heading, so a selection there does not count
    // as a chosen user.
    const bool hasSelection = m_usersList != nullptr && GetSelection(m_usersList) >= GetNFixedRows(m_usersList);
    const bool hasRows = m_usersList != nullptr && GetNRows(m_usersList) > GetNFixedRows(m_usersList);
    auto enable = [this](int id, bool on)
    {
        if (HWND control = Control(id))
            ::EnableWindow(control, on);
    };
    enable(IDC_ADD, edit && usersEditable);
    enable(IDC_REMOVE, edit && usersEditable && hasSelection);
    enable(IDC_CLEAR, edit && usersEditable && hasRows);
    RolePermMap main;
    m_model->GetMainModulePerm(main);
    // The class controls follow right 1 of the main module at read level. A change of that right
    // on the modules page reaches them through RefreshModulesAndRights, which ends with
    // EnableControls.
    const auto first = main.find(1);
    const bool classes = first != main.end() && first->second.CheckPerms(PERMISSION_LEVEL_READ);
    for (int id : {IDC_NO_CLASSES, IDC_LISTED_CLASSES, IDC_ALL_CLASSES, IDC_CLASSES})
        enable(id, classes);
    CDlgCatalog::EnableControls(row);
}

int CDlgUsersRoles::CheckInputFields(int show)
{
    CCatalogUsersRoles* catalog = RolesCatalog();
    const CInfoUsersRole* current = ShownRole();
    if (catalog == nullptr || current == nullptr || m_hWnd == nullptr)
        return 0;
    const std::string label = GetDlgItemTextA(IDC_NAME_GROUP);
    const std::string name = Trimmed(GetDlgItemTextA(IDC_NAME));
    // Every refusal goes through here. With show at 0 the answer is the same, but without the
    // message and without moving the focus to the name.
    auto refuse = [&](const std::string& text)
    {
        if (show)
        {
            MessageBoxA(m_hWnd, text.c_str(), korrin::Text(TEXT_ERROR).c_str(), MB_ICONERROR);
            SetFocus(::GetDlgItem(m_hWnd, IDC_NAME));
        }
        return 0;
    };
    if (name.empty())
        return refuse(korrin::edit::FillIn(korrin::Text(TEXT_NOT_DEFINED), label));
    if (catalog->FindRoleByName(name) != nullptr)
    {
        // A stored role may keep its name or change just its capitals: "Desk" saved as "DESK"
        // passes although the lookup finds the role itself. A new role has no name of its own yet,
        // so any match refuses it.
        const bool ownName = !IsInsertMode(current) && EqualIgnoringCase(current->m_roleName, name);
        if (!ownName)
            return refuse(korrin::edit::FillIn(korrin::Text(TEXT_INCORRECT), label) + "\r\n" +
                          korrin::Text(TEXT_SAME_NAME));
    }
    RolePermMap modules;
    m_model->GetModulesPerms(modules);
    std::string listed;
    for (const auto& [module, perm] : modules)
    {
        if (!perm.CheckPerms(PERMISSION_LEVEL_READ))
            continue;
        RolePermMap rights;
        m_model->GetPerms(module, rights);
        if (rights.empty())
            continue;
        // Looks for open modules in which nothing is granted. A right counts only if its value is
        // not 0 and it belongs to this very module, since the list may hold rights of other
        // modules too. Modules without rights are passed over. The result is a warning and does
        // not stop the save.
        const bool anyOwn = std::any_of(rights.begin(), rights.end(),
                                        [module = module](const auto& entry) {
                                            return entry.second.GetValue() != 0 &&
                                                   UserPerm::GetModulePermIdByPermId(entry.first) == module;
                                        });
        if (!anyOwn)
            listed += (listed.empty() ? "" : ", ") + perm.GetPermName();
    }
    if (!listed.empty())
        MessageBoxA(m_hWnd, korrin::edit::FillIn(korrin::Text(TEXT_NO_ENABLED_RIGHTS), listed).c_str(),
                    korrin::Text(TEXT_ATTENTION).c_str(), MB_ICONWARNING);
    return 1;
}

int CDlgUsersRoles::OnSave()
{
    // The base lets go of the record before the catalog sends it, so a save
    // that fails would lose the administrator's edits: this one keeps the
    // record shown until the catalog took it.
    if (!CheckInputFields(1) || m_request == nullptr || m_catalog == nullptr)
        return 0;
    const CInfoUsersRole* current = ShownRole();
    if (current == nullptr)
        return 0;
    // The fields are gathered into a copy, so the record on display keeps its stored values if a
    // later step gives up. Whether this is an insert is read from the shown record before it is
    // released.
    CInfoUsersRole role(*current);
    const bool insert = IsInsertMode(current);
    GetInfoFromFields(&role);
    try
    {
        BeforSave();
    }
    catch (const korrin::edit::ReportedError&)
    {
        // The record stays on display with its edits, and the users to reset stay remembered, so
        // the save can be tried again.
        return 0;
    }
    // The lines below are reached only if this call returns normally. An error leaving it keeps
    // the record, the fields and m_resetOnSave as they are.
    m_catalog->DlgOnSave(&role, insert);
    m_resetOnSave.clear();
    m_request->SetData(nullptr);
    AfterSave();
    ClearFields();
    FillFieldsByInfo(nullptr);
    EnableControls(static_cast<const void*>(nullptr));
    return 1;
}

// Resets the trade rights of the remembered users before the role is sent. A user who is not in
// the role is passed over. An answer of 0 or less stops the save through the exception that OnSave
// catches.
void CDlgUsersRoles::BeforSave()
{
    for (int userId : m_resetOnSave)
    {
        if (m_users.count(userId) == 0)
            continue;
        if (ResetTradeRights(userId) <= 0)
            throw korrin::edit::ReportedError("Error resetting trading permissions.");
    }
}

// ------------------------------------------------------------ users

bool CDlgUsersRoles::ChooseUser(int preselected, int& chosen)
{
    CDlgSelectUsers select(m_globalInfo, preselected, nullptr);
    if (select.DoModal(m_hWnd) != IDOK)
        return false;
    chosen = select.GetSelectedUser().UserId;
    return true;
}

// A negative answer means the check could not be made, 0 that there are no trade rights and a
// positive one that there are some. Without the services it gives -1, so AddUser does not add a
// user it could not check.
int CDlgUsersRoles::CheckTradeRights(int userId)
{
    korrin::Services* plugin = korrin::ServicesOf(m_globalInfo);
    return plugin ? plugin->SendUserRightsCommand("CHECK_TRADE_RIGHTS", userId) : -1;
}

int CDlgUsersRoles::ResetTradeRights(int userId)
{
    korrin::Services* plugin = korrin::ServicesOf(m_globalInfo);
    // BeforSave takes 0 as a failure, so missing services stop the save instead of passing for a
    // reset that was done.
    return plugin ? plugin->SendUserRightsCommand("RESET_TRADE_RIGHTS", userId) : 0;
}

bool CDlgUsersRoles::IsKnownUser(int userId) const
{
    korrin::Services* plugin = korrin::ServicesOf(m_globalInfo);
    return plugin != nullptr && plugin->FindUser(userId, false) != nullptr;
}

void CDlgUsersRoles::AddUser()
{
    // The user on the selected line is offered as the starting choice, or -1 if no line is
    // selected.
    int preselected = -1;
    if (m_usersList != nullptr)
    {
        const int row = GetSelection(m_usersList);
        if (row >= GetNFixedRows(m_usersList))
            preselected = static_cast<int>(GetUserDataByCurrentRow(m_usersList, row));
    }
    int chosen = -1;
    if (!ChooseUser(preselected, chosen))
        return;
    if (!IsKnownUser(chosen))
        return;
    bool mark = false;
    // A user who is already in the role is not checked again, and the insert further down then
    // adds no second line.
    if (m_users.count(chosen) == 0)
    {
        const int trading = CheckTradeRights(chosen);
        if (trading < 0)
            return;
        if (trading > 0)
        {
            // Any answer but Yes gives up the whole addition, and nothing has been changed up to
            // this point. Yes just notes the reset, which is carried out at the save.
            if (MessageBoxA(m_hWnd, korrin::Text(TEXT_ASK_TRADE_RIGHTS).c_str(), korrin::Text(TEXT_ATTENTION).c_str(),
                            MB_ICONWARNING | MB_YESNOCANCEL) != IDYES)
                return;
            mark = true;
        }
    }
    if (mark)
        m_resetOnSave.insert(chosen);
    if (m_users.insert(chosen).second && m_usersList != nullptr)
    {
        InsLineWithData(m_usersList, chosen);
        SetSelectionWithData(m_usersList, chosen, TRUE);
    }
    EnableControls();
}

void CDlgUsersRoles::RemoveSelectedUser()
{
    if (m_usersList == nullptr)
        return;
    const int row = GetSelection(m_usersList);
    if (row < GetNFixedRows(m_usersList))
        return;
    // The id must be read before the line is deleted, because the row number then points to
    // another line or to none. The reset mark goes as well, so a user who was added and removed
    // again keeps his trade rights.
    const LONG_PTR datum = GetUserDataByCurrentRow(m_usersList, row);
    DelLineWithData(m_usersList, datum);
    m_users.erase(static_cast<int>(datum));
    m_resetOnSave.erase(static_cast<int>(datum));
    EnableControls();
}

void CDlgUsersRoles::OnInsertKey(int listId)
{
    // The key does what the button would do and obeys the button's state, so the rules of
    // EnableControls need no second copy here. The same holds for the Delete key.
    if (listId == IDC_USERS && Control(IDC_ADD) != nullptr && IsWindowEnabled(Control(IDC_ADD)))
        AddUser();
}

void CDlgUsersRoles::OnDeleteKey(int listId)
{
    if (listId == IDC_USERS && Control(IDC_REMOVE) != nullptr && IsWindowEnabled(Control(IDC_REMOVE)))
        RemoveSelectedUser();
}

// ------------------------------------------------------------ classes

void CDlgUsersRoles::OnClassCheckChanged(LONG_PTR classId, bool checked)
{
    // Brings the remembered classes in line with the radio choice before the click is applied, so
    // the radio must still show the old state. With all of 1, 2 and 3 chosen, taking the tick off
    // 2 gives {1, 2, 3} without 2, so {1, 3} is remembered, and FollowClassBoxes moves the radio
    // to the listed classes.
    if (IsChecked(IDC_NO_CLASSES))
        m_checkedClasses.clear();
    else if (IsChecked(IDC_ALL_CLASSES))
    {
        m_checkedClasses.clear();
        for (const auto& entry : m_classes)
            m_checkedClasses.insert(entry.first);
    }
    if (checked)
        m_checkedClasses.insert(static_cast<int>(classId));
    else
        m_checkedClasses.erase(static_cast<int>(classId));
    FollowClassBoxes();
}

void CDlgUsersRoles::FollowClassBoxes()
{
    // The number of ticks decides the radio: of three classes, no tick means none, one or two mean
    // listed and three mean all. With a tick or the choice of none, but no classes loaded, the
    // radio is left alone.
    const std::size_t boxes = CheckedClasses().size();
    if (boxes > 0 || IsChecked(IDC_NO_CLASSES))
    {
        if (m_classes.empty())
            return;
        if (boxes == 0)
            SetRadio(IDC_NO_CLASSES);
        else
            SetRadio(boxes == m_classes.size() ? IDC_ALL_CLASSES : IDC_LISTED_CLASSES);
    }
    else
        SetRadio(IDC_NO_CLASSES);
}

// ------------------------------------------------------------ rights

void CDlgUsersRoles::OnRightsChanged(UserPerm*)
{
    // The changed right is not looked at. One change can affect a module's box, the rights list
    // and the class controls, so everything is built again.
    RefreshModulesAndRights();
}

void CDlgUsersRoles::RefreshModulesAndRights()
{
    // While the list is rebuilt, inserting and ticking items sends LVN_ITEMCHANGED just as a click
    // does. OnNotify ignores it as long as this flag is down; otherwise filling the list would
    // change the model, which would start the next rebuild.
    m_ready = false;
    if (m_modulesList != nullptr)
    {
        const int selected = ListView_GetNextItem(m_modulesList, -1, LVNI_SELECTED);
        ListView_DeleteAllItems(m_modulesList);
        RolePermMap modules;
        m_model->GetModulesPerms(modules);
        int line = 0;
        for (const auto& [right, perm] : modules)
        {
            const std::string name = perm.GetPermName();
            LVITEMA item{};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = line;
            item.pszText = const_cast<char*>(name.c_str());
            item.lParam = right;
            ListView_InsertItem(m_modulesList, &item);
            ListView_SetCheckState(m_modulesList, line, perm.CheckPerms(PERMISSION_LEVEL_READ) ? TRUE : FALSE);
            ++line;
        }
        // The selection is kept by line number and starts at the first line if there was none. If
        // the list has become too short for it, nothing is selected.
        const int select = selected >= 0 ? selected : 0;
        if (select < line)
            ListView_SetItemState(m_modulesList, select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    ListRights();
    EnableControls();
    m_ready = true;
}

void CDlgUsersRoles::ListRights()
{
    int module = 0;
    if (m_modulesList != nullptr)
    {
        const int line = ListView_GetNextItem(m_modulesList, -1, LVNI_SELECTED);
        if (line >= 0)
        {
            LVITEMA item{};
            item.mask = LVIF_PARAM;
            item.iItem = line;
            if (ListView_GetItem(m_modulesList, &item))
                module = static_cast<int>(item.lParam);
        }
    }
    if (m_rightsList == nullptr)
        return;
    // The scroll position must be read before the lines are deleted. It is restored only for the
    // same module, so a click on a right does not make the list jump, while another module starts
    // from the top.
    const int scroll = GetYScroll(m_rightsList);
    const bool same = module == m_selectedModule;
    DelLines(m_rightsList, 1, -1);
    m_moduleRights.clear();
    if (module != 0)
    {
        // The map is filled before the lines go in, since RightText looks up each cell in it.
        m_model->GetPerms(module, m_moduleRights);
        for (const auto& entry : m_moduleRights)
            InsLineWithData(m_rightsList, entry.first);
    }
    if (same)
        SetYScroll(m_rightsList, scroll);
    // The buttons for a whole module act on this value. It is 0 if no module is selected.
    m_selectedModule = module;
    SendMessageA(m_rightsList, ROWVANE_MSG_REFRESH, 0, 0);
}

// ------------------------------------------------------------ messages

int CDlgUsersRoles::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == BN_CLICKED)
    {
        switch (id)
        {
        case IDC_ADD:
            AddUser();
            break;
        case IDC_REMOVE:
            RemoveSelectedUser();
            break;
        case IDC_CLEAR:
            // The users to reset go together with the users themselves, as a reset makes sense
            // only for someone in the role.
            m_users.clear();
            m_resetOnSave.clear();
            if (m_usersList)
                DelLines(m_usersList, 1, -1);
            EnableControls();
            break;
        case IDC_NO_CLASSES:
            SetRadio(IDC_NO_CLASSES);
            // m_checkedClasses is deliberately left untouched here and for all classes, so going
            // back to the listed classes finds the earlier ticks.
            CheckClasses({});
            EnableControls();
            break;
        case IDC_ALL_CLASSES:
        {
            SetRadio(IDC_ALL_CLASSES);
            std::vector<int> all;
            for (const auto& entry : m_classes)
                all.push_back(entry.first);
            CheckClasses(all);
            EnableControls();
            break;
        }
        case IDC_LISTED_CLASSES:
            SetRadio(IDC_LISTED_CLASSES);
            CheckClasses(std::vector<int>(m_checkedClasses.begin(), m_checkedClasses.end()));
            break;
        // This and the next four commands touch just the model. The lists change when it reports
        // back through the subscriptions made in OnInitDialog.
        case IDC_ALLOW_ALL:
            m_model->AllowAll();
            break;
        case IDC_DENY_ALL:
            m_model->DenyAll();
            break;
        case IDC_ALLOW_MODIFYING:
            m_model->AllowModifying(m_selectedModule);
            break;
        case IDC_ALLOW_ACCESSING:
            m_model->AllowAccessing(m_selectedModule);
            break;
        case IDC_DENY_MODULE:
            m_model->DenyModule(m_selectedModule);
            break;
        default:
            break;
        }
    }
    return CDlgCatalog::OnCommand(id, control, code);
}

int CDlgUsersRoles::OnNotify(int id, NMHDR* header)
{
    if (header == nullptr)
        return CDlgCatalog::OnNotify(id, header);
    if (header->idFrom == static_cast<UINT_PTR>(IDC_TABS) && header->code == TCN_SELCHANGE)
    {
        ShowPage(TabCtrl_GetCurSel(m_tabs));
        return 1;
    }
    if (header->idFrom == static_cast<UINT_PTR>(IDC_MODULES) && header->code == LVN_ITEMCHANGED && m_ready)
    {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
        if (change->uOldState == change->uNewState)
            return 1;
        // The state image bits hold the check box, 0x1000 for empty and 0x2000 for ticked, so
        // 0x2000 >> 12 gives 2. If they differ the box was clicked; if just the selection bit
        // differs, another module was chosen.
        if (((change->uOldState ^ change->uNewState) & LVIS_STATEIMAGEMASK) != 0)
        {
            // Clicking a box need not select its line. Selecting it here sends a nested
            // LVN_ITEMCHANGED, which takes the branch below and lists that module's rights before
            // the model is changed.
            ListView_SetItemState(m_modulesList, change->iItem, LVIS_SELECTED | LVIS_FOCUSED,
                                  LVIS_SELECTED | LVIS_FOCUSED);
            const bool checked = ((change->uNewState & LVIS_STATEIMAGEMASK) >> 12) == 2;
            LVITEMA item{};
            item.mask = LVIF_PARAM;
            item.iItem = change->iItem;
            if (ListView_GetItem(m_modulesList, &item))
                m_model->ChangePerm(static_cast<int>(item.lParam),
                                    checked ? PERMISSION_LEVEL_MODIFY : PERMISSION_LEVEL_READ, checked);
        }
        else if (((change->uOldState ^ change->uNewState) & LVIS_SELECTED) != 0)
            ListRights();
        return 1;
    }
    return CDlgCatalog::OnNotify(id, header);
}

int CDlgUsersRoles::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    HWND list = RowvaneNotifyList(notice);
    if (notice == nullptr || list == nullptr)
        return CDlgCatalog::OnRowvaneNotify(dialog, code, record);
    if (code == ROWVANE_N_SELCHANGE && (list == m_usersList || list == m_classesList))
    {
        EnableControls();
        return 1;
    }
    if (code == ROWVANE_N_REFILL)
    {
        if (list == m_usersList)
        {
            DelLines(m_usersList, 1, -1);
            FillUsers();
        }
        else if (list == m_classesList && ShownRole() != nullptr)
        {
            // LoadClasses ticks the classes stored in the record, so the ticks on screen are read
            // first and set again after it. A refill thus keeps changes that are not saved yet.
            const std::vector<int> checked = CheckedClasses();
            LoadClasses(*ShownRole());
            CheckClasses(checked);
        }
        else if (list == m_rightsList)
            ListRights();
        return 1;
    }
    if (code == ROWVANE_N_CHECKCHANGED && list == m_classesList && notice->row >= GetNFixedRows(list))
    {
        const LONG_PTR datum = GetUserDataByCurrentRow(list, notice->row);
        // The grid has already changed the box when this arrives, so its present state is the new
        // one.
        OnClassCheckChanged(datum, IsCheckedWithData(list, datum) != FALSE);
        return 1;
    }
    // The rights list's two check columns: a click on a cell toggles its level.
    if (code == ROWVANE_N_CELLCLICK && list == m_rightsList && notice->row >= GetNFixedRows(list) &&
        (notice->column == COLUMN_ACCESS || notice->column == COLUMN_MODIFICATION) && m_ready)
    {
        const int right = static_cast<int>(GetUserDataByCurrentRow(list, notice->row));
        const auto found = m_moduleRights.find(right);
        if (found == m_moduleRights.end())
            return 1;
        const _PermissionLevel level =
            notice->column == COLUMN_ACCESS ? PERMISSION_LEVEL_READ : PERMISSION_LEVEL_MODIFY;
        // The new value is the opposite of what the map holds for this level. The iterator must
        // not be used after the call: the model's change event can lead to ListRights, which
        // clears m_moduleRights.
        m_model->ChangePerm(right, level, !found->second.CheckPerms(level));
        return 1;
    }
    return CDlgCatalog::OnRowvaneNotify(dialog, code, record);
}
