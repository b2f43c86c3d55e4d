#include "users/catalog/CatalogUserExtraInfo.h"

#include "Alert.h"

namespace
{
_CATALOG_FILTER UserFilter(int userId)
{
    _CATALOG_FILTER filter;
    CAlert pair;
    pair << "USER_ID" << userId;
    filter.name = "USER";
    filter.params << pair;
    return filter;
}
} // namespace

CCatalogUserExtraInfo::CCatalogUserExtraInfo(CGlobalInfo* globalInfo, int userId)
    : COneRecordCatalog(globalInfo, CATALOG_TYPE, TABLE_NAME, UserFilter(userId), CInfoUserExtra())
{
}

CCatalogUserExtraInfo::~CCatalogUserExtraInfo() = default;

void CCatalogUserExtraInfo::ReadRow(CAlert& row, CInfoUserExtra& record)
{
    row >> record.m_userId >> record.m_phone >> record.m_sms >> record.m_email;
}
