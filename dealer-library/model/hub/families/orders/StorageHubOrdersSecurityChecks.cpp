// The engine's question whether the limit lists ("LimitAllowedSecurity")
// that apply to a client cover a security.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "TIniSettingCacheMargin.h"

#include <algorithm>

namespace DL
{
namespace
{
using TRestrictionMap = std::map<std::string, TSecurityRestrictions>;

// The map a body's source selector names: 2 the body's own, 1 that of the
// limit-kind-0 body (the firm-wide one without such a body), else the
// firm-wide one.
const TRestrictionMap& MapOfSource(int32_t source, const TRestrictionMap& own, const TRestrictionMap* kindZero,
                                   const TRestrictionMap& global)
{
    if (source == 2)
        return own;
    if (source == 1 && kindZero != nullptr)
        return *kindZero;
    return global;
}

bool Lists(const TSecurityRestrictions& entry, const std::string& code)
{
    return entry.m_all ||
           std::find(entry.m_securities.begin(), entry.m_securities.end(), code) != entry.m_securities.end();
}
} // namespace

bool TStorageHub::IsSecurityRestricted(TClientSettingsData& context, const char* classCode, const char* secCode,
                                       int limitKind) const
{
    // A question that names no security cannot be answered "not covered".
    if (classCode == nullptr || secCode == nullptr)
        return true;
    const TClientMarginRestrictions* record = GetPClientMarginRestrictions(context);
    if (record == nullptr)
        return false;
    const TClientMarginRestrictionsBody* body = BodyOfLimitKind(*record, limitKind);
    if (body != nullptr && body->m_ignoreLimitSecurity)
        return true;
    const TRestrictionMap* byClass = &m_limitAllowedSecurityByClasses;
    const TRestrictionMap* bySecurity = &m_limitAllowedSecurityByInstruments;
    if (body != nullptr)
    {
        const auto zero = record->find(0);
        const TClientMarginRestrictionsBody* base = zero == record->end() ? nullptr : &zero->second;
        byClass = &MapOfSource(body->m_limitByClassSource, body->m_limitSecuritiesByClass,
                               base == nullptr ? nullptr : &base->m_limitSecuritiesByClass, *byClass);
        bySecurity = &MapOfSource(body->m_limitBySecuritySource, body->m_limitSecuritiesBySecurity,
                                  base == nullptr ? nullptr : &base->m_limitSecuritiesBySecurity, *bySecurity);
    }
    if (const auto security = bySecurity->find(secCode);
        security != bySecurity->end() && Lists(security->second, classCode))
        return true;
    const auto entry = byClass->find(classCode);
    return entry != byClass->end() && Lists(entry->second, secCode);
}
} // namespace DL
