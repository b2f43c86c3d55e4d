// The trade roles (table "ROLE_PERM"), one row per role, kept by identifier.
// A trade role is stored by the server as a user record: its identifier is
// that user's, and it is deleted by "USER_ID" with "IS_TRADE_ROLE".
//
// Beside the rows the catalog keeps the process-wide store of conflicts
// between roles (Mivo::CInfoRolePerm::m_conflictRolesInfo) loaded once per
// process, starts a new role as a copy of another, finds roles for the
// other catalogs and asks the server for the combined rights of a set of
// roles ("PERMS_INFO"). Window thread only; RequestRolesPermsInfo blocks it
// for at most one minute.
#pragma once

#include "kit/CatalogTemplate.h"

#include "Domain/CInfoRolePerm.h"

#include "velcore/requests/RequestInfo.h"

#include <map>
#include <set>
#include <string>

struct RolesPermsInfo;

namespace korrin::catalog
{
// What the combined-rights question answered: whether an answer came, and
// whether the roles hold no conflict. The rights count only with both.
struct RolesPermsAnswer
{
    bool answered = false;
    bool noConflict = false;

    bool Accepted() const { return answered && noConflict; }
    // The two bytes as one number: the low byte the answer, the next one the
    // absence of conflict (the form the rights panels take).
    int Packed() const { return (answered ? 1 : 0) | (noConflict ? 0x100 : 0); }
};

// The name of a copy of the role named source: source followed by the
// smallest positive number that no other role's name (a name that begins
// with source, is longer and whose rest is entirely a decimal number) uses.
std::string CopyName(const std::string& source, const std::map<int, Mivo::CInfoRolePerm>& roles);
// The roles of the map that match text (an empty text matches nothing):
// mode 0 by identifier (contained in its decimal form, or with exact the
// whole text as a number), mode 1 by name (contained, or equal with exact;
// in lower case unless caseSensitive), mode 2 both of exact identifier and
// exact name; any other mode nothing.
std::set<int> FindRoles(const std::map<int, Mivo::CInfoRolePerm>& roles, const std::string& text, bool caseSensitive,
                        bool exact, int mode);
// The combined rights of the roles (no roles: an emptied out, accepted,
// nothing sent) through the connection, synchronously.
RolesPermsAnswer RequestRolesPermsInfo(CGlobalInfo* globalInfo, const std::set<int>& roleIds, RolesPermsInfo& out);
// The request alert of that question.
CAlert RolesPermsRequestAlert(const std::string& database, int number, const std::set<int>& roleIds);
// The reply's data alert (after the four header fields) read into out.
RolesPermsAnswer ReadRolesPermsReply(CAlert& data, RolesPermsInfo& out);
} // namespace korrin::catalog

class CCatalogRolePerm : public TCatalogBase<Mivo::CInfoRolePerm, 35, 40551>
{
public:
    static constexpr const char* TABLE_NAME = Mivo::CInfoRolePerm::TABLE_NAME;
    static constexpr const char* TABLE_CONFLICTS = "CONFLICT_ROLES_INFO";
    static constexpr const char* TABLE_PERMS_INFO = "PERMS_INFO";
    static constexpr const char* HUB_TRADE_ROLES = "TRADE_ROLES";
    static constexpr const char* HUB_USERS = "MIVO.USERS";
    static constexpr int PERMISSION = 219;
    static constexpr int COMMAND_COPY = 50407;
    static constexpr unsigned TEXT_COPY = 50407;
    static constexpr unsigned TEXT_CONFIRM_DELETE = 40532;
    static constexpr unsigned TEXT_COLUMN_ID = 40530;
    static constexpr unsigned TEXT_COLUMN_NAME = 25433;
    static constexpr unsigned TEXT_COLUMN_DESCRIPTION = 25417;

    // With queryNow the first GetTable goes out at once, without waiting.
    // The conflicts store is asked for when no catalog asked yet.
    CCatalogRolePerm(CGlobalInfo* globalInfo, bool queryNow);
    ~CCatalogRolePerm() override;

    // ICatalog
    void QueryCatalog(bool forced) override;
    bool IsCatalogType(int type) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    bool IsOwnRequest(const IRequestInfo* request) override;
    void OnListContextMenu(int row, int column, int code) override;
    using TCatalogBase::OnRowDelete;
    void OnRowDelete(int row) override;
    int ShowContextMenu(const void* row) override;
    int GetColumnParams(_COLUMN_PARAM** columns) override;

    // ICatalogWindow
    void OnRowAdd() override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;
    int GetCatalogPermId() override { return PERMISSION; }
    bool IsEnableMenuItem(int command) override;

    // ---- rolerights: the role panel ----
    // The panel CDlgRolePerm, made once while the catalog has a window.
    CDlgCatalog* GetDlgEdit() override;
    // An answer whose request names the open panel goes to the panel's
    // rights reader; the conflicts answer fills the conflicts store; the
    // catalog's own answers as before.
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    // The refill that follows a taken answer is skipped after a panel's one:
    // the roles did not change.
    void Fill() override;
    // (end of rolerights)

    // A new role started from the record: the add dialog names it, the
    // panel gets it with the rights the panel holds now as unsaved changes.
    void CopyRole(const Mivo::CInfoRolePerm* source);
    // See korrin::catalog::FindRoles; result is emptied first.
    void FindRoles(std::set<int>& result, const std::string& text, bool caseSensitive, bool exact, int mode) const;
    korrin::catalog::RolesPermsAnswer RequestRolesPermsInfo(const std::set<int>& roleIds, RolesPermsInfo& out);

    // The conflicts store's load (nothing when asked already).
    void LoadConflicts();
    const CRequestInfo& ConflictsRequest() const { return m_conflictsRequest; }

private:
    void OnTradeRolesChange(const ChangeNotification* notification);
    void OnUsersChange(const ChangeNotification* notification);
    void RequeryUsersInRole();
    void DeleteRole(const Mivo::CInfoRolePerm& role);

    CRequestInfo m_conflictsRequest;
    Hub::Handle m_rolesSubscription = nullptr;
    Hub::Handle m_usersSubscription = nullptr;
    bool m_panelAnswer = false;
};
