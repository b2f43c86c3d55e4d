// The storage hub's lookups of the margin settings and security
// restrictions of one client or template, and the client context of the
// engine questions.
#include "StorageHub.h"

#include "StringUtils.h"

#include "TIniSettingCache.h"
#include "TIniSettingCacheMargin.h"
#include "Tolerance.h"
#include <cmath>

namespace DL
{
namespace
{
// Bound on the absolute difference, and it is strict: leverages 1.000 and 1.006 count as equal,
// 1.00 and 1.02 do not. Equality is therefore not transitive: 1.006 also matches 1.012, while
// 1.000 does not.
const double kLeverageTolerance = 0.01;

// The checks every lookup makes before it searches: 0 when the code may be
// looked up.
int32_t CheckLookupCode(const char* code, bool isTemplate)
{
    // Goes first, so the length checks below get a code that is neither null nor empty.
    if (IsNullOrEmpty(code))
        return MDL_INVALID_ARGUMENT;
    if (isTemplate ? IsTemplateCodeLengthGreaterMaxLength(code) : IsClientCodeLengthGreaterMaxLength(code))
        return isTemplate ? MDL_TEMPLATE_CODE_TOO_LONG : MDL_CLIENT_CODE_TOO_LONG;
    return MDL_OK;
}

int32_t MissingCode(bool isTemplate)
{
    return isTemplate ? MDL_TEMPLATE_MISSING : MDL_CLIENT_SECTION_MISSING;
}
} // namespace

// A null code is stored as an empty string, because std::string must not be built from a null
// pointer. Null and "" therefore give equal objects.
TClientSettingsData::TClientSettingsData(const std::optional<TClientTemplateIds>& ids, double clientLeverage,
                                         const char* code, int kind)
    : templateIds(ids), leverage(clientLeverage), clientCode(code == nullptr ? "" : code), limitKind(kind)
{
}

bool TClientSettingsData::operator==(const TClientSettingsData& other) const
{
    // Once this passes, both sides hold ids or neither does, so testing one side is enough before
    // both are dereferenced.
    if (templateIds.has_value() != other.templateIds.has_value())
        return false;
    if (templateIds.has_value() && *templateIds != *other.templateIds)
        return false;
    return std::abs(leverage - other.leverage) < kLeverageTolerance && clientCode == other.clientCode &&
           limitKind == other.limitKind;
}

// A rejected code leaves out untouched, but a failed search sets it to null along with the missing
// code.
int32_t TStorageHub::GetMarginSettingsByCode(const char* code, bool isTemplate, TClientMarginRestrictions*& out) const
{
    const int32_t checked = CheckLookupCode(code, isTemplate);
    if (checked != MDL_OK)
        return checked;
    out = isTemplate ? m_clientMarginCache->GetTemplateSettings(code) : m_clientMarginCache->GetClientSettings(code);
    return out == nullptr ? MissingCode(isTemplate) : MDL_OK;
}

int32_t TStorageHub::GetMarginTemplateSettings(const char* code, bool isTemplate,
                                               TClientMarginRestrictionsBody*& out) const
{
    TClientMarginRestrictions* settings = nullptr;
    const int32_t found = GetMarginSettingsByCode(code, isTemplate, settings);
    if (found != MDL_OK)
        return found;
    // Uses find so that a lookup adds no entry. Settings without key 0 are reported like an absent
    // client or template, and out keeps its old value on every failure.
    const auto body = settings->find(0);
    if (body == settings->end())
        return MissingCode(isTemplate);
    // Points into the found settings rather than at a copy, so it is valid only as long as that
    // entry exists.
    out = &body->second;
    return MDL_OK;
}

int32_t TStorageHub::GetClientTemplateSettings(const char* code, bool isTemplate,
                                               TClientSecurityRestrictions*& out) const
{
    const int32_t checked = CheckLookupCode(code, isTemplate);
    if (checked != MDL_OK)
        return checked;
    out = isTemplate ? m_securityRestrictionsCache->GetTemplateSettings(code)
                     : m_securityRestrictionsCache->GetClientSettings(code);
    return out == nullptr ? MissingCode(isTemplate) : MDL_OK;
}

// Makes no lookup and no code check: an overlong code is accepted here, unlike in the getters
// above.
TClientSettingsData TStorageHub::GetClientSettingsData(const char* clientCode, double leverage,
                                                       const std::optional<TClientTemplateIds>& templateIds,
                                                       int limitKind) const
{
    return TClientSettingsData(templateIds, leverage, clientCode, limitKind);
}
} // namespace DL
