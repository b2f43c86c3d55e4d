// The client modules of one user (default user -1): which modules, and
// which of their permissions, the user has. The rows come from a chain of
// three GetTable requests: the module list "PLUGINS", the permission list
// "PLUGIN_PERMS" and the user's values "USER_PP"; with waiting, the whole
// chain is read before QueryCatalog returns and the loaded flag then tells
// whether it completed. Window thread only.
#pragma once

#include "CatalogTemplate.h"

#include "velcore/ReferenceRecords.h"

#include <set>

class CCatalogUserMivoModules : public CListlessCatalog<30>
{
public:
    static constexpr const char* TABLE_NAME = "USER_PP";
    static constexpr int TYPE_PERMISSIONS = 31;
    static constexpr int TYPE_USER_VALUES = 32;
    // The module kind this catalog shows: client modules.
    static constexpr int MODULE_CLASS = 0;

    // Sends nothing when made.
    CCatalogUserMivoModules(CGlobalInfo* globalInfo, int userId);

    // Starts the chain at the module list.
    void QueryCatalog(bool wait) override;
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    bool IsOwnRequest(const IRequestInfo* request) override;
    void Clear() override;
    std::string GetCatalogTitle() override;

    // Every module of the last module list, by identifier and type.
    const std::set<CInfoMivoModule>& GetModules() const { return m_modules; }
    // Second copies of the two particular modules (type 1905 identifier
    // 1072, type 1607 identifier 1076).
    const std::set<CInfoMivoModule>& GetParticularModules() const { return m_particular; }
    int GetUserId() const { return m_userId; }

private:
    bool Send(int type, const char* table, const _CATALOG_FILTER& filter);
    void ReadModules(CAlert& rows, int count);
    void ReadPermissions(CAlert& rows, int count);
    void ReadUserValues(CAlert& rows, int count);

    std::set<CInfoMivoModule> m_modules;
    int m_userId;
    bool m_wait = false;
    std::set<CInfoMivoModule> m_particular;
    _CATALOG_FILTER m_languageFilter;
    _CATALOG_FILTER m_userFilter;
};
