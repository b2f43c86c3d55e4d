/*
 * Keeps the set of trade roles of one user and shows it as a list with buttons to add and remove
 * roles. The set m_roles is the master copy; the list rows carry role ids and look up their texts
 * in the role catalog when drawn. Changes to a non-empty set go through Merge, which answers
 * whether the roles fit together and gives their joint rights, and the page passes those to the
 * card. m_conflict remembers the last verdict and drives row colours and buttons. The page works
 * without a window or a card, so the model methods test for both.
 */
#include "users/UserTradeRolesPage.h"

#include "users/DlgCopyClear.h"
#include "common/panels/DlgShowError.h"
#include "common/Vocabulary.h"
#include "kit/Services.h"

#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/GlobalInfo.h"

#include <rowvane.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace korrin::card
{
namespace
{
// The cell callback in InitPage fills column 1 with the id, 2 with the name and 3 with the value,
// and leaves 0 blank; both places must change together.
constexpr std::array<_COLUMN_PARAM, 4> ROLE_COLUMNS = {{
    {0, 0, 30, 1},
    {1, 40530, 100, 1},
    {2, 2138, 120, 6},
    {3, 25417, 400, 6},
}};

// The text behind id is used as a printf format, so it must hold a single int placeholder. The
// result is cut to 511 characters.
std::string Format(unsigned id, int value)
{
    char buffer[512] = {};
    std::snprintf(buffer, sizeof buffer, korrin::Text(id).c_str(), value);
    return buffer;
}

const RolesMap& EmptyRoles()
{
    // Static because Map returns a reference, which must outlive the call.
    static const RolesMap empty;
    return empty;
}
} // namespace

// The window may outlive the page; without this its user data would still point at the destroyed
// object.
CUserTradeRolesPage::~CUserTradeRolesPage()
{
    ReleaseWindow();
}

// Runs from WM_DESTROY and again from the destructor. The handles are cleared at the end, so the
// second run finds nothing to do. Clearing the user data makes PageProc ignore whatever messages
// still arrive.
void CUserTradeRolesPage::ReleaseWindow()
{
    if (m_listReady && m_list != nullptr && IsWindow(m_list))
        DestroyRowvane(m_list);
    if (m_window != nullptr && IsWindow(m_window))
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
    m_listReady = false;
    m_list = nullptr;
    m_window = nullptr;
}

// Neither pointer is owned, so both objects must outlive their use here. Call it before the dialog
// is created, since InitPage takes the fonts from globalInfo.
void CUserTradeRolesPage::Attach(CGlobalInfo* globalInfo, TradeRolesCard* card)
{
    m_globalInfo = globalInfo;
    m_card = card;
}

const RolesMap& CUserTradeRolesPage::Map(bool make) const
{
    // An override set on the page wins over the catalog, whatever make says.
    if (m_rolesOverride != nullptr)
        return *m_rolesOverride;
    korrin::Services* plugin = korrin::ServicesOf(m_globalInfo);
    if (plugin == nullptr)
        return EmptyRoles();
    // Only what a person does opens the catalog; showing a loaded set uses
    // it when it is open.
    auto* catalog = dynamic_cast<CCatalogRolePerm*>(make ? plugin->SharedCatalog(CCatalogRolePerm::TABLE_NAME)
                                                         : plugin->FindCatalogByTable(CCatalogRolePerm::TABLE_NAME));
    // A catalog that is not open, or is of another type after the cast, reads as an empty map.
    // Callers cannot tell that from a catalog without roles, which is why Refresh treats an empty
    // map with care.
    return catalog != nullptr ? catalog->GetObjectsMap() : EmptyRoles();
}

korrin::catalog::RolesPermsAnswer CUserTradeRolesPage::Merge(RolesPermsInfo& out)
{
    // A merge function set on the page replaces the server request; both work on the current
    // m_roles, so the set must be changed before the call.
    if (m_merge)
        return m_merge(m_roles, out);
    return korrin::catalog::RequestRolesPermsInfo(m_globalInfo, m_roles, out);
}

// ------------------------------------------------------------ the window

INT_PTR CALLBACK CUserTradeRolesPage::PageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG)
    {
        // The creator passes the page as the dialog's init parameter. Messages that come before
        // this one find no user data and are left to the default handling.
        SetWindowLongPtrA(window, GWLP_USERDATA, lparam);
        if (auto* page = reinterpret_cast<CUserTradeRolesPage*>(lparam))
            page->InitPage(window);
        return 1;
    }
    auto* page = reinterpret_cast<CUserTradeRolesPage*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (page == nullptr)
        return 0;
    if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED)
    {
        HWND parent = GetParent(window);
        switch (LOWORD(wparam))
        {
        case IDC_ROLES_ADD:
            page->OnAdd(parent);
            return 1;
        case IDC_ROLES_DELETE:
            page->OnDelete();
            return 1;
        case IDC_ROLES_DELETE_ALL:
            page->OnDeleteAll(parent);
            return 1;
        default:
            break;
        }
    }
    else if (message == ROWVANE_NOTIFY_MESSAGE && wparam == ROWVANE_N_SELCHANGE)
        page->EnableButtons(page->m_userId);
    else if (message == WM_DESTROY)
        page->ReleaseWindow();
    return 0;
}

void CUserTradeRolesPage::InitPage(HWND window)
{
    m_window = window;
    SetDlgItemTextA(window, IDC_ROLES_LABEL, (korrin::Text(TEXT_USER_ROLES) + ":").c_str());
    SetDlgItemTextA(window, IDC_ROLES_DELETE_ALL, korrin::Text(TEXT_DELETE_FROM_ALL).c_str());
    SetDlgItemTextA(window, IDC_ROLES_ADD, (korrin::Text(TEXT_ADD) + "...").c_str());
    SetDlgItemTextA(window, IDC_ROLES_DELETE, korrin::Text(TEXT_DELETE).c_str());
    m_list = GetDlgItem(window, IDC_ROLES_LIST);
    const ZNT_FONT_SETTINGS* fonts = m_globalInfo != nullptr ? m_globalInfo->GetFontSettings() : nullptr;
    m_listReady = m_list != nullptr &&
                  InitRowvane(
                      m_globalInfo, m_list,
                      [](LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                         tagROWVANE_NUMBER* number) -> int
                      {
                          const auto* self = reinterpret_cast<const CUserTradeRolesPage*>(context);
                          if (self == nullptr || buffer == nullptr || size <= 0 || datum == ROWVANE_NO_DATA)
                              return 0;
                          // The lookup is made for each cell and does not open the catalog. While
                          // that is closed, a row shows its id and blank texts.
                          const auto found = self->Map().find(static_cast<int>(datum));
                          std::string text;
                          if (column == 1)
                          {
                              text = std::to_string(datum);
                              if (number != nullptr)
                                  number->asInt64 = datum;
                          }
                          else if (found != self->Map().end())
                              text = column == 2 ? found->second.Name : column == 3 ? found->second.Value : "";
                          // Leaves a byte for the terminator: a 10-character name in a buffer of 8
                          // gives 7 characters and the '\0'. size was checked above, so size - 1
                          // cannot be negative.
                          const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
                          std::memcpy(buffer, text.data(), length);
                          buffer[length] = '\0';
                          return 1;
                      },
                      ROLE_COLUMNS.data(), static_cast<int>(ROLE_COLUMNS.size()),
                      [](LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*) -> int
                      { return first < second ? -1 : (first > second ? 1 : 0); },
                      -1, reinterpret_cast<long>(this), fonts) != 0;
}

void CUserTradeRolesPage::AddRow(int roleId)
{
    if (m_listReady)
        InsLineWithData(m_list, roleId);
}

void CUserTradeRolesPage::ColourRows()
{
    if (!m_listReady)
        return;
    for (int role : m_roles)
        SetPropertyWithData(m_list, role, -1, ROWVANE_P_TEXTCOLOR,
                            m_conflict ? static_cast<LONG_PTR>(ROLE_CONFLICT_COLOUR) : ROWVANE_COLOR_NONE);
    InvalidateRect(m_list, nullptr, TRUE);
}

int CUserTradeRolesPage::SelectedRole() const
{
    if (!m_listReady)
        return -1;
    const int row = GetSelection(m_list);
    // Role rows start at 1, so 0 or less means no role is selected. The -1 returned here is also
    // the answer without a list.
    if (row < 1)
        return -1;
    const LONG_PTR datum = GetUserDataByCurrentRow(m_list, row);
    return datum == ROWVANE_NO_DATA ? -1 : static_cast<int>(datum);
}

// ------------------------------------------------------------ the model

void CUserTradeRolesPage::SetRoles(int userId, const std::set<int>& roles)
{
    m_roles = roles;
    Refresh(userId);
}

std::string CUserTradeRolesPage::SummaryText() const
{
    std::string names;
    bool first = true;
    for (int role : m_roles)
    {
        if (!first)
            names += ", ";
        first = false;
        const auto found = Map().find(role);
        // A role missing from the catalog still counts in the total but adds no name. The finished
        // text is cut to 2047 characters.
        if (found != Map().end())
            names += found->second.Name;
    }
    char buffer[2048] = {};
    std::snprintf(buffer, sizeof buffer, korrin::Text(TEXT_ROLES_SUMMARY).c_str(), static_cast<int>(m_roles.size()),
                  names.c_str());
    return buffer;
}

void CUserTradeRolesPage::Refresh(int userId)
{
    m_conflict = false;
    int remembered = -1;
    // The selection is kept only when the same user is refreshed, and must be read before the rows
    // are deleted below.
    if (userId == m_userId)
        remembered = SelectedRole();
    m_userId = userId;
    if (m_listReady)
        DelLines(m_list, 1, -1);
    // User -1 stands for no user, so its set is emptied whatever SetRoles stored.
    if (userId == -1)
        m_roles.clear();
    // An empty set needs no merge, and the card's rights are left alone here. OnDeleteAll relies
    // on that: it decides about the rights itself after this call.
    if (m_roles.empty())
    {
        if (m_card != nullptr)
            m_card->OnRolesChanged();
        EnableButtons(userId);
        return;
    }
    const RolesMap& map = Map(true);
    for (auto role = m_roles.begin(); role != m_roles.end();)
    {
        // A role the catalog does not know is dropped only when the catalog
        // holds roles at all: an unread catalog must not empty the set that
        // the card saves.
        if (!map.empty() && map.count(*role) == 0)
        {
            role = m_roles.erase(role);
            continue;
        }
        AddRow(*role);
        ++role;
    }
    if (m_listReady && GetNRows(m_list) > 1)
    {
        // Falls back to the first role when the remembered one is gone or another user is shown.
        const int row = remembered >= 0 ? GetCurrentIndex(m_list, remembered) : -1;
        SetSelection(m_list, row >= 1 ? row : 1, TRUE);
    }
    RolesPermsInfo rights;
    const korrin::catalog::RolesPermsAnswer answer = Merge(rights);
    // Without an answer m_conflict stays false from the reset above and the card keeps the rights
    // it had. With a conflict the rights are still passed on, unlike in AddRole, because the set
    // itself is kept.
    if (answer.answered)
    {
        m_conflict = !answer.noConflict;
        ColourRows();
        if (m_card != nullptr)
            m_card->TakeRoleRights(rights);
    }
    if (m_card != nullptr)
        m_card->OnRolesChanged();
    EnableButtons(userId);
}

// Fills the list from the set as it stands: no merge, no call to the card, no opening of the
// catalog, no role dropped. Use Refresh when the rights must follow the set.
void CUserTradeRolesPage::ShowRows(int userId)
{
    m_userId = userId;
    if (m_listReady)
    {
        DelLines(m_list, 1, -1);
        for (int role : m_roles)
            AddRow(role);
        if (GetNRows(m_list) > 1)
            SetSelection(m_list, 1, TRUE);
    }
    EnableButtons(userId);
}

void CUserTradeRolesPage::EnableButtons(int userId)
{
    if (m_window == nullptr)
        return;
    const bool enabled = m_card != nullptr && m_card->RolesConnected() && userId != -1;
    EnableWindow(GetDlgItem(m_window, IDC_ROLES_LIST), enabled ? TRUE : FALSE);
    // A conflict blocks adding and deleting all, but single deletion stays possible, so the
    // conflict can be resolved by taking a role out.
    EnableWindow(GetDlgItem(m_window, IDC_ROLES_DELETE_ALL), enabled && HasRoles() && !m_conflict ? TRUE : FALSE);
    EnableWindow(GetDlgItem(m_window, IDC_ROLES_ADD), enabled && !m_conflict ? TRUE : FALSE);
    EnableWindow(GetDlgItem(m_window, IDC_ROLES_DELETE), enabled && SelectedRole() >= 0 ? TRUE : FALSE);
}

// Collects the known conflicts between roleId and the roles in the set. roleId need not be in the
// set, so the same method serves a candidate and a role already held. It reads the shared conflict
// table and sends no request.
Mivo::ErrorSaveRoleInfo CUserTradeRolesPage::ConflictsOf(int roleId) const
{
    Mivo::ErrorSaveRoleInfo errors(roleId);
    for (const auto& conflict : Mivo::CInfoRolePerm::m_conflictRolesInfo.GetConflictRolesColl(roleId))
    {
        if (conflict == nullptr)
            continue;
        const int other = conflict->GetConflictRoleID(roleId);
        // Only partners the user holds count: if 4 conflicts with 7 and 9 and the set is {4, 9},
        // just the pair with 9 is reported.
        if (other != roleId && m_roles.count(other) != 0)
            errors.AddConflictRole(conflict);
    }
    return errors;
}

void CUserTradeRolesPage::RebuildConflicting()
{
    m_conflicting = Mivo::CInfoRolePerm::m_conflictRolesInfo.GetConflictRoleIds(m_roles);
}

void CUserTradeRolesPage::ShowError(HWND parent, const std::string& text, unsigned caption)
{
    MessageBoxA(parent, text.c_str(), korrin::Text(caption).c_str(), MB_OK | MB_ICONERROR);
}

bool CUserTradeRolesPage::CheckCandidate(HWND parent, int roleId)
{
    const Mivo::ErrorSaveRoleInfo errors = ConflictsOf(roleId);
    if (errors.GetConflictRolesColl().empty())
        return true;
    ShowError(parent, CDlgShowError::ErrorText(errors, m_card != nullptr ? m_card->ClassNames() : nullptr),
              TEXT_ERROR_ADDING_ROLE);
    return false;
}

// Stops at the first role with a conflict, and the set runs in ascending order: if 2 and 7 exclude
// each other, the message names 2 and its partner, and 7 gets no box of its own.
bool CUserTradeRolesPage::CheckConflicts(HWND parent)
{
    for (int role : m_roles)
    {
        if (role == -1)
            continue;
        const Mivo::ErrorSaveRoleInfo errors = ConflictsOf(role);
        if (errors.GetConflictRolesColl().empty())
            continue;
        ShowError(parent,
                  Format(TEXT_SAVE_CONFLICTS, role) + "\n\n" +
                      CDlgShowError::ErrorText(errors, m_card != nullptr ? m_card->ClassNames() : nullptr),
                  TEXT_ERROR_SAVE_USER);
        return false;
    }
    return true;
}

int CUserTradeRolesPage::ChooseRole(HWND parent)
{
    CDlgSelectTraderRoles chooser(m_globalInfo, &Map(true), this);
    // The chooser gets this page as well as the map, so OnAdd rebuilds the conflicting ids before
    // it opens.
    if (chooser.DoModal(parent) != IDOK)
        return -1;
    return chooser.GetResult();
}

int CUserTradeRolesPage::AskCopyOrClear(HWND parent)
{
    CDlgCopyClear dialog(m_globalInfo);
    return static_cast<int>(dialog.DoModal(parent));
}

void CUserTradeRolesPage::OnAdd(HWND parent)
{
    RebuildConflicting();
    const int chosen = ChooseRole(parent);
    if (chosen >= 0)
        AddRole(parent, chosen);
}

void CUserTradeRolesPage::AddRole(HWND parent, int roleId)
{
    // The role goes in before the merge because Merge reads m_roles. A role already held ends
    // here, with no request and no message.
    if (!m_roles.insert(roleId).second)
        return;
    RolesPermsInfo rights;
    const korrin::catalog::RolesPermsAnswer answer = Merge(rights);
    // Takes the trial role out again: {4} plus 9 is merged as {4, 9}, and goes back to {4} on a
    // conflict or a missing answer. This happens before the message box opens, so messages handled
    // meanwhile see the old set.
    if (!answer.answered || !answer.noConflict)
        m_roles.erase(roleId);
    if (!answer.answered)
        return;
    m_conflict = !answer.noConflict;
    if (m_conflict)
    {
        ShowError(parent, Format(TEXT_MERGE_CONFLICT, roleId), TEXT_ERROR_ADDING_ROLE);
        // The role was not kept: the rows and buttons stay those of the set.
        m_conflict = false;
        EnableButtons(m_userId);
        return;
    }
    AddRow(roleId);
    if (m_listReady)
    {
        // The row is looked up by its role id, since the list sorts its rows and the new one need
        // not be last.
        const int row = GetCurrentIndex(m_list, roleId);
        if (row >= 1)
            SetSelection(m_list, row, TRUE);
    }
    EnableButtons(m_userId);
    if (m_card != nullptr)
    {
        m_card->TakeRoleRights(rights);
        m_card->OnRolesChanged();
    }
}

void CUserTradeRolesPage::OnDelete()
{
    // Read before the row is deleted, since the role id is taken from the selected row.
    const int role = SelectedRole();
    if (role < 0)
        return;
    if (m_listReady)
    {
        const int row = GetSelection(m_list);
        DelLines(m_list, row, row);
    }
    m_roles.erase(role);
    if (!m_roles.empty())
    {
        RolesPermsInfo rights;
        // The smaller set is merged anew, because both the joint rights and the conflict verdict
        // may change: with {2, 7} in conflict, deleting 7 can clear the colour from 2.
        const korrin::catalog::RolesPermsAnswer answer = Merge(rights);
        if (answer.answered)
        {
            m_conflict = !answer.noConflict;
            ColourRows();
            EnableButtons(m_userId);
            if (m_card != nullptr)
                m_card->TakeRoleRights(rights);
        }
    }
    else
    {
        // With no role left there is nothing to merge, so the conflict ends and the card's role
        // rights are cleared directly.
        m_conflict = false;
        if (m_card != nullptr)
            m_card->ClearRoleRights();
        EnableButtons(m_userId);
    }
    if (m_card != nullptr)
        m_card->OnRolesChanged();
}

void CUserTradeRolesPage::OnDeleteAll(HWND parent)
{
    const int answer = AskCopyOrClear(parent);
    // Any other result of the dialog, such as cancelling, leaves set and rights untouched.
    if (answer != CDlgCopyClear::IDC_COPY && answer != CDlgCopyClear::IDC_CLEAR)
        return;
    m_roles.clear();
    // With the set now empty, this removes the rows, resets the conflict and notifies the card
    // without a merge. The rights that came from the roles are thus still with the card when the
    // choice below keeps them as the user's own or clears them.
    Refresh(m_userId);
    if (m_card == nullptr)
        return;
    if (answer == CDlgCopyClear::IDC_COPY)
        m_card->KeepRightsAsOwn();
    else
        m_card->ClearRoleRights();
}
} // namespace korrin::card
