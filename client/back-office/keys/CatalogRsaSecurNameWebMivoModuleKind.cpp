#include "keys/CatalogRsaSecurNameWebMivoModuleKind.h"

#include "common/catalogs/OwnRequest.h"
#include "keys/CatalogRsaSecurNameMivoModuleKind.h"
#include "kit/ReferenceCatalog.h"

#include "velcore/GlobalInfo.h"

CCatalogRsaSecurNameWebMivoModuleKind::CCatalogRsaSecurNameWebMivoModuleKind(CGlobalInfo* globalInfo, int userId,
                                                                             const std::string& login)
    : m_globalInfo(globalInfo), m_record(userId, MODULE_KIND_WEB)
{
    // Without a login the server answers the user's own web login.
    m_filter = korrin::keycats::LoginFilter(userId, static_cast<int>(MODULE_KIND_WEB), login);
    if (m_globalInfo == nullptr)
        return;
    m_request = korrin::OwnRequest(m_globalInfo, CATALOG_TYPE, TABLE_NAME, this);
    m_globalInfo->AddCatalog(this);
}

CCatalogRsaSecurNameWebMivoModuleKind::~CCatalogRsaSecurNameWebMivoModuleKind()
{
    if (m_globalInfo != nullptr)
        m_globalInfo->DeleteCatalog(this);
}

void CCatalogRsaSecurNameWebMivoModuleKind::QueryCatalog(bool wait)
{
    if (m_globalInfo != nullptr && m_request)
        m_globalInfo->QueryCatalog(m_request.get(), wait, &m_filter, 1);
}

bool CCatalogRsaSecurNameWebMivoModuleKind::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int)
{
    if (request == nullptr || request->GetFrom() != this)
        return false;
    if (rows.get_fields_count() > 0)
    {
        CAlert row;
        rows >> row;
        CInfoRsaSecurName record;
        int kind = 0;
        row >> record.m_userId;
        korrin::refcat::ReadName(row, record.m_name);
        row >> record.m_rsaUserName >> kind >> record.m_flags >> record.m_setTime >> record.m_validityTerm >>
            record.m_validityMins;
        record.m_kind = static_cast<MODULE_KIND>(kind);
        short year = 0;
        unsigned short parts[5] = {};
        row >> year >> parts[0] >> parts[1] >> parts[2] >> parts[3] >> parts[4];
        record.m_blockedUntil.wYear = static_cast<WORD>(year);
        record.m_blockedUntil.wMonth = parts[0];
        record.m_blockedUntil.wDay = parts[1];
        record.m_blockedUntil.wHour = parts[2];
        record.m_blockedUntil.wMinute = parts[3];
        record.m_blockedUntil.wSecond = parts[4];
        m_record = record;
    }
    m_loaded = true;
    return true;
}
