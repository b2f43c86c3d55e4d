// The administrative roles (table "ROLES", catalog type 33): what an
// administrator of the back office may do. One role comes from four server
// tables read one after the other ("ROLES", "USER_ROLES", "ROLE_CLASSES",
// "ROLE_PERMS"); saving writes the role row and then replaces its rows in
// the other three. The rights are edited in the role dialog (CDlgUsersRoles)
// over the catalog's rights model, which lives as long as the catalog.
// Window thread only; the save waits for the role's reply.
#pragma once

#include "kit/CatalogTemplate.h"
#include "rights/UserRolesModel.h"

#include "Protocol/RequestVocabulary.h"
#include "velcore/records/RoleRecords.h"

#include <map>
#include <set>
#include <string>

class CCatalogUsersRoles : public CCatalogPlugin<33>
{
public:
    static constexpr const char* TABLE_ROLES = "ROLES";
    static constexpr const char* TABLE_USER_ROLES = "USER_ROLES";
    static constexpr const char* TABLE_ROLE_CLASSES = "ROLE_CLASSES";
    static constexpr const char* TABLE_ROLE_PERMS = "ROLE_PERMS";
    static constexpr const char* FUNCTION_REPLACE = Requests::ReplaceTable;
    static constexpr int NEW_ROLE_ID = 0x7FFFFC17;
    static constexpr unsigned TEXT_TITLE = 40062;
    static constexpr unsigned TEXT_COLUMN_NAME = 25433;
    static constexpr unsigned TEXT_COLUMN_USERS = 2320;
    static constexpr unsigned TEXT_CONFIRM_DELETE = 25440;
    static constexpr int USERS_IN_CELL = 5;
    static constexpr int USERS_IN_SEARCH = 65534;
    static constexpr int COMMAND_DELETE = 50097;

    using RoleMap = std::map<int, CInfoUsersRole>;

    // The plug-in's registered modules become the model's marks.
    CCatalogUsersRoles(CGlobalInfo* globalInfo, bool queryNow);
    CCatalogUsersRoles(CGlobalInfo* globalInfo, const std::set<int>& moduleMarks, bool queryNow);
    ~CCatalogUsersRoles() override;

    // ICatalog
    void QueryCatalog(bool wait) override;
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    void Fill() override;
    void Clear() override;
    bool IsOwnRequest(const IRequestInfo* request) override;
    CDlgCatalog* GetDlgEdit() override;
    using CCatalogPlugin<33>::GetDlgFilters;
    CDlgFilters* GetDlgFilters() override;
    using CCatalogPlugin<33>::OnRowDelete;
    void OnRowDelete(int row) override;
    // The role the panel hands over, with the request's function set.
    void SendAlert(const void* row) override;
    bool IsObjectInFilter(const void* row, const char* pattern, const void* filter) override;
    int GetColumnParams(_COLUMN_PARAM** columns) override;

    // ICatalogWindow
    void OnRowAdd() override { AddRow(); }
    void OnRowEdit(bool focus) override { EditRow(focus); }
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    bool Filter(const char* text, INT_PTR parameter) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;
    int GetCatalogPermId() override { return -1; }
    bool IsEnableMenuItem(int command) override;
    std::string GetCatalogTitle() override;

    // A new role to the panel; the empty row only when the panel took it.
    void AddRow();
    // A copy of the selected role to the panel while connected; 0.
    int EditRow(bool focus);

    // The role of exactly this name (case-sensitive), null for none.
    const CInfoUsersRole* FindRoleByName(const std::string& name) const;
    // "id [Last First Middle]" per holder the user store holds, ", "
    // between, "..." once limit entries are written and holders remain.
    // Holders are fetched at most once per load (the cells are drawn on
    // every repaint); a holder the server does not know stays out of the
    // text but in the role. Empty when the users are not available or the
    // fetch failed.
    std::string GetUsersText(const CInfoUsersRole& role, int limit);
    // One replacement for the role: "USER_ROLES", "ROLE_CLASSES" or
    // "ROLE_PERMS"; any other table throws std::invalid_argument.
    bool SendAdditionalAlert(const std::string& table, const CInfoUsersRole& role);
    void UpdateModuleIds(const std::set<int>& modules);
    // Every open roles catalog takes the modules as its marks: the plug-in
    // hands them the modules other plug-ins registered when those change.
    static void UpdateOpenCatalogs(const std::set<int>& modules);
    // The role's own request: {database, function, number, {{"NEWROW",
    // {{"ROLE_NAME", name}, {"FLAGS", flags}}}, [{"KEYROW", {{"ROLE_ID",
    // id}}} for "UpdateTable" only,] {"TABLENAME", "ROLES"}}}.
    static CAlert BuildRoleAlert(const std::string& database, const std::string& function, int number,
                                 const CInfoUsersRole& role);

    UserRolesModel& Model() { return m_model; }
    const RoleMap& Roles() const { return m_roles; }

protected:
    // The next table of the loading chain, asked without waiting.
    void QueryNext(const char* table);
    // The empty new row every list of this class shares.
    static const CInfoUsersRole& EmptyRole();

    RoleMap m_roles;
    UserRolesModel m_model;
    // The request the chain's GetTable replies come back to.
    IRequestInfo* m_chainRequest = nullptr;
    // What the last insert's reply numbered the role (NEW_ROLE_ID: none).
    int m_insertedId = NEW_ROLE_ID;
    // Whether the last save was taken: the role and its three replacements
    // were answered. A save waits for them, so a failed one is raised to the
    // panel, which keeps the role shown (the template's save).
    const bool* SaveAnswer() const override { return &m_lastSaved; }
    bool m_lastSaved = false;
    // The holders already asked of the server since the last load: found
    // or not, they are not asked again.
    std::set<int> m_askedUsers;
};
