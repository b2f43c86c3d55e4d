#include "users/catalog/CatalogUserExtraInfo.h"

#include "common/catalogs/OwnRequest.h"

#include "velcore/GlobalInfo.h"
#include "velcore/RequestInfo.h"

#include "Alert.h"

CCatalogUserExtraInfo::CCatalogUserExtraInfo(CGlobalInfo* globalInfo, int userId)
    : m_request(korrin::OwnRequest(globalInfo, CATALOG_TYPE, TABLE_NAME, this)), m_userId(userId),
      m_globalInfo(globalInfo)
{
    CAlert pair;
    pair << "USER_ID" << m_userId;
    m_filter.name = "USER";
    m_filter.params << pair;
}

CCatalogUserExtraInfo::~CCatalogUserExtraInfo() = default;

void CCatalogUserExtraInfo::QueryCatalog(bool wait)
{
    if (m_globalInfo != nullptr && m_request)
        m_globalInfo->QueryCatalog(m_request.get(), wait, &m_filter, 1);
}

bool CCatalogUserExtraInfo::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int)
{
    if (request == nullptr || request->GetFrom() != this)
        return false;
    if (rows.get_fields_count() > 0)
    {
        CAlert row;
        rows >> row;
        row >> m_record.m_userId >> m_record.m_phone >> m_record.m_sms >> m_record.m_email;
    }
    m_loaded = true;
    return true;
}
