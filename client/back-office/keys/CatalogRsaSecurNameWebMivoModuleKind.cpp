#include "keys/CatalogRsaSecurNameWebMivoModuleKind.h"

#include "keys/CatalogRsaSecurNameMivoModuleKind.h"
#include "kit/ReferenceCatalog.h"

#include "velcore/plugin/GlobalInfo.h"

#include "Alert.h"

// Without a login the server answers the user's own web login.
CCatalogRsaSecurNameWebMivoModuleKind::CCatalogRsaSecurNameWebMivoModuleKind(CGlobalInfo* globalInfo, int userId,
                                                                             const std::string& login)
    : COneRecordCatalog(globalInfo, CATALOG_TYPE, TABLE_NAME,
                        korrin::keycats::LoginFilter(userId, static_cast<int>(MODULE_KIND_WEB), login),
                        CInfoRsaSecurName(userId, MODULE_KIND_WEB))
{
    if (m_globalInfo != nullptr)
        m_globalInfo->AddCatalog(this);
}

CCatalogRsaSecurNameWebMivoModuleKind::~CCatalogRsaSecurNameWebMivoModuleKind()
{
    if (m_globalInfo != nullptr)
        m_globalInfo->DeleteCatalog(this);
}

// The row is read whole before it replaces the record.
void CCatalogRsaSecurNameWebMivoModuleKind::ReadRow(CAlert& row, CInfoRsaSecurName& loaded)
{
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
    loaded = record;
}
