// The user card's "Trade roles" page (dialog 3640): the roles the edited
// user belongs to. Whenever the role set changes the page asks the server
// for the merged rights of all the user's roles and hands them to the card;
// a role that conflicts with the user's roles is refused, and a user whose
// roles conflict cannot be saved. One page per card, window thread only;
// a merge blocks it for at most one minute.
#pragma once

#include "users/UserTradeRolesPageIds.h"
#include "common/catalogs/CatalogRolePerm.h"
#include "common/panels/DlgRolePerm.h"
#include "common/pickers/DlgSelectTraderRoles.h"

#include "Domain/CInfoRolePerm.h"

#include <functional>
#include <map>
#include <set>
#include <string>

class CGlobalInfo;
class CPermsByClasses;

namespace korrin::card
{
// The window's ids by their short names.
using enum UserTradeRolesPageIds::Dialog;
using enum UserTradeRolesPageIds::Control;

inline constexpr COLORREF ROLE_CONFLICT_COLOUR = RGB(128, 128, 128);

inline constexpr unsigned TEXT_USER_ROLES = 40558;
inline constexpr unsigned TEXT_DELETE_FROM_ALL = 40570;
inline constexpr unsigned TEXT_ADD = 2082;
inline constexpr unsigned TEXT_DELETE = 40424;
inline constexpr unsigned TEXT_ROLES_SUMMARY = 40553;
inline constexpr unsigned TEXT_MERGE_CONFLICT = 40582;
inline constexpr unsigned TEXT_ERROR_ADDING_ROLE = 40554;
inline constexpr unsigned TEXT_SAVE_CONFLICTS = 40562;
inline constexpr unsigned TEXT_ERROR_SAVE_USER = 40563;

// What the page asks of the card.
class TradeRolesCard
{
public:
    virtual bool RolesConnected() = 0;
    // The frame's "Trade roles:" label follows the role set.
    virtual void OnRolesChanged() = 0;
    // The merged rights of the user's roles become the card's class rights.
    virtual void TakeRoleRights(const RolesPermsInfo& rights) = 0;
    // The rights that came from roles go.
    virtual void ClearRoleRights() = 0;
    // The rights shown now stay as the user's own.
    virtual void KeepRightsAsOwn() = 0;
    // Class names for the conflict texts (may be null).
    virtual const CPermsByClasses* ClassNames() = 0;

protected:
    ~TradeRolesCard() = default;
};

// The merged rights of a role set, as the trade-roles catalog answers them.
using RolesMerge = std::function<korrin::catalog::RolesPermsAnswer(const std::set<int>&, RolesPermsInfo&)>;
using RolesMap = std::map<int, Mivo::CInfoRolePerm>;

class CUserTradeRolesPage : public TradeRoleChecker
{
public:
    CUserTradeRolesPage() = default;
    ~CUserTradeRolesPage();
    CUserTradeRolesPage(const CUserTradeRolesPage&) = delete;
    CUserTradeRolesPage& operator=(const CUserTradeRolesPage&) = delete;

    // The card and the plug-in's info; without a merge given, the trade-roles
    // catalog's one; without a role map given, the catalog's rows.
    void Attach(CGlobalInfo* globalInfo, TradeRolesCard* card);
    void SetMerge(RolesMerge merge) { m_merge = std::move(merge); }
    void SetRolesMap(const RolesMap* roles) { m_rolesOverride = roles; }

    // The page window's procedure; the page object is the creation parameter.
    static INT_PTR CALLBACK PageProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    HWND Window() const { return m_window; }
    // Before the page window goes: the list lets go of the page.
    void ReleaseWindow();
    HWND List() const { return m_list; }

    const std::set<int>& Roles() const { return m_roles; }
    // The loaded set, without a merge (the card's reader).
    void SetRoles(const std::set<int>& roles) { m_roles = roles; }
    // Replaces the set and refreshes for the user.
    void SetRoles(int userId, const std::set<int>& roles);
    void Refresh(int userId);
    // The rows of the set as it stands, without a merge (the card shows a
    // loaded set so; its rights came with it).
    void ShowRows(int userId);
    bool HasRoles() const { return !m_roles.empty(); }
    bool InTradeRoles() const { return HasRoles(); }
    bool Conflict() const { return m_conflict; }
    int ShownUser() const { return m_userId; }
    // "Trade roles (2): Dealers, Brokers".
    std::string SummaryText() const;
    void EnableButtons(int userId);
    // Before saving: false (after showing the first conflict) when a role of
    // the set conflicts with another.
    bool CheckConflicts(HWND parent);

    // TradeRoleChecker
    bool HasRole(int roleId) const override { return m_roles.count(roleId) != 0; }
    bool IsConflicting(int roleId) const override { return m_conflicting.count(roleId) != 0; }
    bool CanAddRole(HWND parent, int roleId) override { return CheckCandidate(parent, roleId); }
    bool CheckCandidate(HWND parent, int roleId);

    // The buttons. Add takes the role the chooser answered (ChooseRole).
    void OnAdd(HWND parent);
    void AddRole(HWND parent, int roleId);
    void OnDelete();
    void OnDeleteAll(HWND parent);

protected:
    // The role chooser; the chosen role or -1.
    virtual int ChooseRole(HWND parent);
    // The copy-or-clear question; the button's id.
    virtual int AskCopyOrClear(HWND parent);

private:
    // make: the trade-roles catalog is opened when it is not.
    const RolesMap& Map(bool make = false) const;
    korrin::catalog::RolesPermsAnswer Merge(RolesPermsInfo& out);
    // The conflicts of a role with the set (empty: none).
    Mivo::ErrorSaveRoleInfo ConflictsOf(int roleId) const;
    void RebuildConflicting();
    void AddRow(int roleId);
    void ColourRows();
    int SelectedRole() const;
    void InitPage(HWND window);
    void ShowError(HWND parent, const std::string& text, unsigned caption);

    CGlobalInfo* m_globalInfo = nullptr;
    TradeRolesCard* m_card = nullptr;
    RolesMerge m_merge;
    const RolesMap* m_rolesOverride = nullptr;
    HWND m_window = nullptr;
    HWND m_list = nullptr;
    bool m_listReady = false;
    std::set<int> m_roles;
    std::set<int> m_conflicting;
    bool m_conflict = false;
    int m_userId = -1;
};
} // namespace korrin::card
