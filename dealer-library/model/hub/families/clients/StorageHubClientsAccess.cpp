// The complexity categories a restriction template opens to its clients
// ("AccessToComplexInstruments") and whether it takes them for qualified
// investors ("QualifiedInvestors"). The template's section text and its
// restriction set are edited together, so the permission check and the
// saved library agree with every edit.
#include "StorageHub.h"

#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "HubTextLists.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

namespace DL
{
namespace
{
constexpr std::size_t kCodeLength = 12;
} // namespace

int32_t TStorageHub::GetAccessToComplexInstrumentsFromRestrictionTemplate(const char* name, MDL_Array<char*>** out)
{
    if (IsEmptyText(name) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (!m_restrictionsCache->IsTemplateExist(name))
        return MDL_TEMPLATE_MISSING;
    const TRestrictions* record = m_restrictionsCache->GetTemplateSettings(name);
    if (record == nullptr || record->m_accessToComplexInstruments.empty())
        return MDL_NOT_FOUND;
    const std::set<std::string>& categories = record->m_accessToComplexInstruments;
    return ConstructAndFillArrayStringsFromElemList(m_memory, out, categories, categories.size(), kCodeLength + 1);
}

int32_t TStorageHub::GetQualifiedInvestorsFromRestrictionTemplate(const char* name, bool* out)
{
    if (IsEmptyText(name) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (!m_restrictionsCache->IsTemplateExist(name))
        return MDL_TEMPLATE_MISSING;
    const TRestrictions* record = m_restrictionsCache->GetTemplateSettings(name);
    *out = record != nullptr && record->m_qualifiedInvestors;
    return MDL_OK;
}

int32_t TStorageHub::SetAccessToComplexInstrumentsToRestrictionTemplate(const char* name, const MDL_Array<char*>* list)
{
    std::set<std::string> categories;
    if (IsEmptyText(name) || ReadStorableTexts(list, true, categories) != MDL_OK)
        return MDL_INVALID_ARGUMENT;
    if (!m_restrictionsCache->IsTemplateExist(name))
        return MDL_TEMPLATE_MISSING;
    const auto section = m_parser->FindOrCreateIniSection(TemplateSectionName(ettRestrictionTemplate, name));
    // Every key the reader takes for this list is replaced by one line; an
    // empty list leaves none, since an empty value would read back as one
    // empty category.
    const std::string key = TIniParser::GetIniParamCode(TIniParser::ipcAccessToComplexInstruments);
    const std::string prefix = StrUpper(key);
    for (auto it = section->second.begin(); it != section->second.end();)
        it = StrUpper(it->first).compare(0, prefix.size(), prefix) == 0 ? section->second.erase(it) : std::next(it);
    if (!categories.empty())
        m_parser->SetIniParam(section, key, ListToString(categories, ","));
    if (TRestrictions* record = m_restrictionsCache->GetTemplateSettings(name))
        record->m_accessToComplexInstruments = categories;
    TemplatesEdited();
    return MDL_OK;
}
} // namespace DL
