// One user's extra information (telephone, SMS number, e-mail) from table
// "USER_EI": a windowless catalog made for one read and thrown away. Window
// thread only; the read blocks it until the reply or the time-out.
#pragma once

#include "kit/WindowlessCatalog.h"

#include "velcore/PluginTypes.h"
#include "velcore/UserRecords.h"

#include <memory>

class CGlobalInfo;

class CCatalogUserExtraInfo : public korrin::CWindowlessCatalog
{
public:
    static constexpr int CATALOG_TYPE = 16;
    static constexpr const char* TABLE_NAME = "USER_EI";

    // Makes the request object for the user; sends nothing.
    CCatalogUserExtraInfo(CGlobalInfo* globalInfo, int userId);
    ~CCatalogUserExtraInfo() override;

    IRequestInfo* GetCatalogReqInfo() override { return m_request.get(); }
    // The user's GetTable with the filter "USER".
    void QueryCatalog(bool wait) override;
    // Only a reply to this catalog's own request; the first row, none
    // leaving the empty record. Either way the catalog is loaded.
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) override;
    bool IsCatalogType(int) override { return true; }

    // The record once a reply was read, else null.
    const CInfoUserExtra* GetRecord() const { return m_loaded ? &m_record : nullptr; }

private:
    std::unique_ptr<IRequestInfo> m_request;
    int m_userId;
    CInfoUserExtra m_record;
    bool m_loaded = false;
    CGlobalInfo* m_globalInfo;
    _CATALOG_FILTER m_filter;
};
