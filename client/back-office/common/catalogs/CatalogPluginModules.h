// The module catalogs: which modules of the platform (applications,
// components, plug-ins) a user may use and which of their permissions he
// has; from the main menu for the default user -1. Two windows share the
// class and differ in the module kind they show: the client modules (kind
// 0, right 131) and the technological modules (kind 1, right 132).
//
// The rows come from a chain of three GetTable requests: the module list
// "PLUGINS", the permission list "PLUGIN_PERMS" and the user's values
// "USER_PP"; with waiting, the whole chain is read before QueryCatalog
// returns and the loaded flag then tells whether it completed. A save
// replaces every row of the user in "USER_PP" at once.
//
// The list rows point into the module set; a module's values are changed
// by taking its node out and putting it back, which keeps its address.
// Window thread only; the two request filters are rebuilt on every use.
#pragma once

#include "kit/CatalogTemplate.h"

#include "Protocol/RequestVocabulary.h"
#include "velcore/records/ReferenceRecords.h"

#include <set>
#include <string>

class CCatalogPluginModules : public CCatalogPlugin<30>
{
public:
    static constexpr const char* TABLE_NAME = "USER_PP";
    static constexpr const char* TABLE_MODULES = "PLUGINS";
    static constexpr const char* TABLE_PERMISSIONS = "PLUGIN_PERMS";
    static constexpr const char* FUNCTION_REPLACE = Requests::ReplaceTable;
    static constexpr int TYPE_PERMISSIONS = 31;
    static constexpr int TYPE_USER_VALUES = 32;
    // The identifier unsaved records carry; their rows go with any user.
    static constexpr int UNSAVED_USER = 0x7FFFFC17;
    static constexpr int COMMAND_ENABLE_ALL = 2026;
    static constexpr int COMMAND_DISABLE_ALL = 2029;
    static constexpr unsigned TEXT_TYPE = 25114;
    static constexpr unsigned TEXT_DESCRIPTION = 25417;
    static constexpr unsigned TEXT_AVAILABLE = 25423;
    static constexpr unsigned TEXT_ENABLE_ALL = 25425;
    static constexpr unsigned TEXT_DISABLE_ALL = 25426;
    static constexpr unsigned TEXT_EDIT = 50143;
    static constexpr unsigned TEXT_EXPORT = 50116;
    static constexpr unsigned TEXT_YES = 50184;
    static constexpr unsigned TEXT_NO = 50185;

    using ModuleSet = std::set<CInfoMivoModule>;

    // Sends nothing when made: the plug-in queries it.
    CCatalogPluginModules(CGlobalInfo* globalInfo, int userId, int spare);
    // The list must not point into the sets once they are gone.
    ~CCatalogPluginModules() override;

    // ICatalog
    // Starts the chain at the module list; the wait flag holds for the
    // whole chain.
    void QueryCatalog(bool wait) override;
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    void OnModifyReply(const IRequestInfo* reply) override;
    void Fill() override;
    void Clear() override;
    bool IsOwnRequest(const IRequestInfo* request) override;
    CDlgCatalog* GetDlgEdit() override;
    void OnListContextMenu(int row, int column, int code) override;
    using CCatalogPlugin<30>::OnRowDelete;
    // Modules are not deleted from the client.
    void OnRowDelete(int) override {}
    // Saves the user's values with this module in place of the stored one.
    void SendAlert(const void* row) override;
    // Only modules of this window's kind, then the text filter.
    bool IsObjectInFilter(const void* row, const char* pattern, const void* info) override;
    int ShowContextMenu(const void* row) override;
    int GetColumnParams(_COLUMN_PARAM** columns) override;
    // Storing: the module class first, so that a restored window knows
    // which of the two catalogs to make.
    void GetData(CArchive& archive) override;

    // ICatalogWindow
    void OnRowAdd() override {}
    void OnRowEdit(bool focus) override;
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;
    bool Filter(const char* text, INT_PTR parameter) override;
    double GetCellData(const void* row, int columnId, char* buffer, unsigned size) override;
    bool IsEnableMenuItem(int command) override;

    // The module kind this window shows: 0 client, 1 technological.
    virtual int GetModuleClass() const = 0;

    // "Enable all" (1) or "Disable all" (0): every shown module and its
    // permissions take the value; then all modules are saved for the user.
    void SetAllShown(int value);

    // Every module of the last module list, by identifier and type.
    const ModuleSet& GetModules() const { return m_modules; }
    // Second copies of the two particular modules (type 1905 identifier
    // 1072, type 1607 identifier 1076).
    const ModuleSet& GetParticularModules() const { return m_particular; }
    int GetUserId() const { return m_userId; }

    // The rows of "USER_PP" for user: per module of the set (replaced by
    // the one in place, when given) its own row and its permissions' rows,
    // each only when held by that user or unsaved.
    CAlert BuildUserRows(int user, const CInfoMivoModule* inPlace) const;

protected:
    // One step of the chain, with the catalog's wait flag and forced 1.
    bool Send(int type, const char* table, _CATALOG_FILTER& filter);
    void ReadModules(CAlert& rows, int count);
    void ReadPermissions(CAlert& rows, int count);
    void ReadUserValues(CAlert& rows, int count);
    // The ReplaceTable of the user's rows with record as the request's data.
    bool SaveUserValues(const CInfoMivoModule& record, const CAlert& rows);
    bool ListIsEmpty() const;

    ModuleSet m_modules;
    int m_userId;
    bool m_wait = false;
    int m_spare;
    ModuleSet m_particular;
};

class CCatalogTechMivoModules : public CCatalogPluginModules
{
public:
    static constexpr int MODULE_CLASS = 1;
    static constexpr int PERM_ID = 132;
    static constexpr unsigned TEXT_TITLE = 25424;

    CCatalogTechMivoModules(CGlobalInfo* globalInfo, int userId) : CCatalogPluginModules(globalInfo, userId, 0) {}

    int GetModuleClass() const override { return MODULE_CLASS; }
    int GetCatalogPermId() override { return PERM_ID; }
    std::string GetCatalogTitle() override;
};
