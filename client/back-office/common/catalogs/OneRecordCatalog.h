// A windowless catalog that reads one record for itself: one GetTable on
// its own request with its filter, and the first row of the reply to that
// request read into the record (none leaving the record as it was made).
// Either way the catalog is loaded. A catalog of the family gives its type,
// table, filter and starting record, and reads its row. Window thread only;
// a waiting read blocks it until the reply or the time-out.
#pragma once

#include "common/catalogs/OwnRequest.h"
#include "kit/WindowlessCatalog.h"

#include "velcore/plugin/GlobalInfo.h"
#include "velcore/plugin/PluginTypes.h"
#include "velcore/requests/RequestInfo.h"

#include "Alert.h"

#include <memory>
#include <string>
#include <utility>

namespace korrin
{
template <class Record>
class COneRecordCatalog : public CWindowlessCatalog
{
public:
    IRequestInfo* GetCatalogReqInfo() override { return m_request.get(); }
    void QueryCatalog(bool wait) override
    {
        if (m_globalInfo != nullptr && m_request)
            m_globalInfo->QueryCatalog(m_request.get(), wait, &m_filter, 1);
    }
    // Only a reply to this catalog's own request.
    bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int) override
    {
        if (request == nullptr || request->GetFrom() != this)
            return false;
        if (rows.get_fields_count() > 0)
        {
            CAlert row;
            rows >> row;
            ReadRow(row, m_record);
        }
        m_loaded = true;
        return true;
    }

    bool IsLoaded() const { return m_loaded; }

protected:
    COneRecordCatalog(CGlobalInfo* globalInfo, int type, const std::string& table, _CATALOG_FILTER filter,
                      Record record)
        : m_globalInfo(globalInfo), m_request(OwnRequest(globalInfo, type, table, this)), m_record(std::move(record)),
          m_filter(std::move(filter))
    {
    }

    // The reply's first row into the record.
    virtual void ReadRow(CAlert& row, Record& record) = 0;

    const Record& LoadedRecord() const { return m_record; }

    CGlobalInfo* const m_globalInfo;

private:
    std::unique_ptr<IRequestInfo> m_request;
    Record m_record;
    bool m_loaded = false;
    _CATALOG_FILTER m_filter;
};
} // namespace korrin
