// One user's web login in another authorisation system (table
// "RSA_SECUR_NAME", the web kind), read once: the catalog joins the plug-in's
// catalog list when made and leaves it when destroyed. With a login given,
// the server answers the rows of other users that hold it. Window thread
// only.
#pragma once

#include "kit/WindowlessCatalog.h"

#include "velcore/KeyRecords.h"
#include "velcore/PluginTypes.h"

#include <memory>
#include <string>

class CGlobalInfo;

class CCatalogRsaSecurNameWebMivoModuleKind : public korrin::CWindowlessCatalog
{
public:
    static constexpr int CATALOG_TYPE = 21;
    static constexpr const char* TABLE_NAME = "RSA_SECUR_NAME";

    CCatalogRsaSecurNameWebMivoModuleKind(CGlobalInfo* globalInfo, int userId, const std::string& login);
    ~CCatalogRsaSecurNameWebMivoModuleKind() override;

    IRequestInfo* GetCatalogReqInfo() override { return m_request.get(); }
    // The GetTable with the filter "USERKIND" (user, web kind, login).
    void QueryCatalog(bool wait) override;
    // The first row of a reply to this catalog's own request; none leaves
    // the empty record. Either way the catalog is loaded.
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    bool IsCatalogType(int type) override { return type == CATALOG_TYPE; }

    bool IsLoaded() const { return m_loaded; }
    const CInfoRsaSecurName& GetRecord() const { return m_record; }

private:
    std::unique_ptr<IRequestInfo> m_request;
    CGlobalInfo* m_globalInfo;
    CInfoRsaSecurName m_record;
    bool m_loaded = false;
    _CATALOG_FILTER m_filter;
};
