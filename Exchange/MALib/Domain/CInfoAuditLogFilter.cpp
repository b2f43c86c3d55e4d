#include "CInfoAuditLogFilter.h"

namespace Maudit
{

void CInfoAuditLogFilter::SetUniqueKey(const int&)
{
    throw 1;
}

bool CInfoAuditLogFilter::operator==(const CInfoAuditLogFilter& other) const
{
    return Language == other.Language && EndTime == other.EndTime && BeginTime == other.BeginTime &&
           UserUid == other.UserUid && AdminUid == other.AdminUid && DbUser == other.DbUser &&
           Actions == other.Actions && SearchText == other.SearchText && Parameters == other.Parameters &&
           MinRow == other.MinRow && MaxRow == other.MaxRow;
}

void CInfoAuditLogByIdFilter::SetUniqueKey(const int&)
{
    throw 1;
}

} // namespace Maudit
