// The settings that only templates carry and that the hub edits itself:
// a client template's linked user template, user-template flag, currency
// replacements and commission write-off currencies; a margin template's
// MD+ default netting type; a restriction template's allowed ISIN prefixes.
//
// Every edit changes the parsed record and the section's keys together: the
// section writer keeps a key as read whenever the record renders nothing
// for it, so a cleared setting must leave the section as well or it would
// come back on the next load.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheMargin.h"

#include <cstring>

namespace DL
{
namespace
{
using P = TIniParser;

constexpr std::size_t kCodeLength = 12;

bool IsEmptyCode(const char* code)
{
    return code == nullptr || *code == '\0';
}

// The length of a code kept in a fixed 13-byte field, which a caller may
// have filled to the last byte.
std::size_t FieldLength(const char (&field)[13])
{
    return strnlen(field, sizeof field);
}

std::string Joined(const std::set<std::string>& codes)
{
    return ListToString(codes, ",");
}

// Drops the keys of a section that start with one of the prefixes
// (compared without case).
void EraseKeysWithPrefix(TSettingsSection& section, std::initializer_list<std::string> prefixes)
{
    erase_if(section,
             [&prefixes](const auto& entry)
             {
                 const std::string upper = StrUpper(entry.first);
                 for (const std::string& prefix : prefixes)
                 {
                     if (upper.compare(0, prefix.size(), prefix) == 0)
                         return true;
                 }
                 return false;
             });
}

// A template's lookup: the client or the margin template's parsed record.
template <class Record>
using TemplateLookup = int32_t (TStorageHub::*)(const char*, bool, Record*&) const;

// A getter of a template's setting: 3 for a null out, the lookup's answer
// where the template is not there, else what read answers of its record.
template <class Record, class Out, class Read>
int32_t ReadTemplateSetting(const TStorageHub& hub, TemplateLookup<Record> lookup, const char* name, Out* out,
                            Read read)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    Record* record = nullptr;
    if (const int32_t found = (hub.*lookup)(name, true, record); found != MDL_OK)
        return found;
    return read(*record);
}

// A removal of a template's setting: the lookup's answer where the
// template is not there; 4, nothing changed, where clear finds the record
// holds none; else the record is cleared and drop takes its keys.
template <class Record, class Clear, class Drop>
int32_t RemoveTemplateSetting(const TStorageHub& hub, TemplateLookup<Record> lookup, const char* name, Clear clear,
                              Drop drop)
{
    Record* record = nullptr;
    if (const int32_t found = (hub.*lookup)(name, true, record); found != MDL_OK)
        return found;
    if (!clear(*record))
        return MDL_NOT_FOUND;
    drop();
    return MDL_OK;
}
} // namespace

void TStorageHub::SettingToStrAddMultiCurrencyTemplate(std::string* out,
                                                       const std::map<std::string, std::set<std::string>>& lists,
                                                       const std::string& keyName)
{
    if (out == nullptr)
        return;
    out->clear();
    for (const auto& [tag, codes] : lists)
        *out += keyName + "_" + tag + "=" + Joined(codes) + "\n";
}

int32_t TStorageHub::ClientTemplateForEdit(const char* name, TClientSecurityRestrictions*& record,
                                           TIniParser::TSectionIt& section)
{
    if (const int32_t found = GetClientTemplateSettings(name, true, record); found != MDL_OK)
        return found;
    section = m_parser->FindIniSection(CommTemplateSection(name));
    return m_parser->IsSectionExist(section) ? MDL_OK : MDL_TEMPLATE_MISSING;
}

// ---- Linked user template and user-template flag ----

int32_t TStorageHub::GetLinkedUserTemplateFromClientTemplate(const char* name, char** out)
{
    return ReadTemplateSetting(*this, &TStorageHub::GetClientTemplateSettings, name, out,
                               [&](const TClientSecurityRestrictions& record) -> int32_t
                               {
                                   if (record.m_linkedUserTemplate.empty())
                                       return MDL_NOT_FOUND;
                                   return HandOutText(record.m_linkedUserTemplate, kCodeLength + 1, out);
                               });
}

int32_t TStorageHub::SetLinkedUserTemplateToClientTemplate(const char* name, const char* linked)
{
    if (IsEmptyCode(name) || IsEmptyCode(linked))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(name) > kCodeLength || std::strlen(linked) > kCodeLength)
        return MDL_TEMPLATE_CODE_TOO_LONG;
    // The name goes into a key's value and must read back as given.
    if (!IsStorableText(linked))
        return MDL_INVALID_ARGUMENT;
    if (!m_parser->IsSectionExist(CommTemplateSection(linked)))
        return MDL_TEMPLATE_MISSING;
    HUB_CLIENT_TEMPLATE_FOR_EDIT_OR_RETURN(name)
    record->m_linkedUserTemplate = linked;
    m_parser->SetIniParam(section, P::GetIniParamCode(P::ipcLinkedUserTemplate), record->m_linkedUserTemplate);
    return MDL_OK;
}

int32_t TStorageHub::RemoveLinkedUserTemplateFromClientTemplate(const char* name)
{
    return RemoveTemplateSetting(
        *this, &TStorageHub::GetClientTemplateSettings, name,
        [](TClientSecurityRestrictions& record)
        {
            if (record.m_linkedUserTemplate.empty())
                return false;
            record.m_linkedUserTemplate.clear();
            return true;
        },
        [&]
        {
            const auto section = m_parser->FindIniSection(CommTemplateSection(name));
            if (m_parser->IsSectionExist(section))
                section->second.erase(P::GetIniParamCode(P::ipcLinkedUserTemplate));
        });
}

int32_t TStorageHub::GetUserTemplateFromClientTemplate(const char* name, bool* out)
{
    return ReadTemplateSetting(*this, &TStorageHub::GetClientTemplateSettings, name, out,
                               [&](const TClientSecurityRestrictions& record) -> int32_t
                               {
                                   *out = record.m_isUserTemplate;
                                   return MDL_OK;
                               });
}

int32_t TStorageHub::SetUserTemplateToClientTemplate(const char* name, bool value)
{
    HUB_CLIENT_TEMPLATE_FOR_EDIT_OR_RETURN(name)
    // The reader takes the key's presence for the flag, whatever its value.
    record->m_isUserTemplate = value;
    if (value)
        m_parser->SetIniParam(section, P::GetIniParamCode(P::ipcUserTemplate), std::string("1"));
    else
        section->second.erase(P::GetIniParamCode(P::ipcUserTemplate));
    return MDL_OK;
}

// ---- Currency replacements ----

void TStorageHub::RewriteTemplateCurrencyLines(TIniParser::TSectionIt section, TClientSecurityRestrictions& record)
{
    // Both key forms the reader knows go; the canonical one comes back.
    EraseKeysWithPrefix(section->second, {StrUpper(P::GetIniParamCode(P::ipcCurrency_)),
                                          StrUpper(P::GetIniParamCode(P::ipcCurrency2_))});
    record.m_hasCurrencyRates = !record.m_currencyRates.empty();
    std::string lines;
    CurrencyReplacementTemplateLines(&lines, record.m_currencyRates);
    SetLinesOfText(*m_parser, section, lines);
}

int32_t TStorageHub::RemoveCurrencyReplacementFromClientTemplate(const char* name)
{
    TClientSecurityRestrictions* record = nullptr;
    if (const int32_t found = GetClientTemplateSettings(name, true, record); found != MDL_OK)
        return found;
    if (record->m_currencyRates.empty())
        return MDL_NOT_FOUND;
    const auto section = m_parser->FindIniSection(CommTemplateSection(name));
    if (!m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    record->m_currencyRates.clear();
    RewriteTemplateCurrencyLines(section, *record);
    return MDL_OK;
}

int32_t TStorageHub::RemoveCurrencyReplacementByMainCurrCodeFromClientTemplate(const char* name,
                                                                               const char* mainCurrency)
{
    if (IsEmptyCode(name) || IsEmptyCode(mainCurrency))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(name) > kCodeLength)
        return MDL_TEMPLATE_CODE_TOO_LONG;
    if (std::strlen(mainCurrency) > kCodeLength)
        return MDL_CURRENCY_CODE_TOO_LONG;
    TClientSecurityRestrictions* record = nullptr;
    if (const int32_t found = GetClientTemplateSettings(name, true, record); found != MDL_OK)
        return found;
    // A library read from text keeps its main currencies in upper case; one
    // set since then keeps it as it was given.
    auto entry = record->m_currencyRates.find(mainCurrency);
    if (entry == record->m_currencyRates.end())
        entry = record->m_currencyRates.find(StrUpper(mainCurrency));
    if (entry == record->m_currencyRates.end())
        return MDL_NOT_FOUND;
    const auto section = m_parser->FindIniSection(CommTemplateSection(name));
    if (!m_parser->IsSectionExist(section))
        return MDL_TEMPLATE_MISSING;
    record->m_currencyRates.erase(entry);
    RewriteTemplateCurrencyLines(section, *record);
    return MDL_OK;
}

// ---- Commission write-off currencies ----

int32_t TStorageHub::GetCommissionWriteOffCurrencyFromClientTemplate(const char* name,
                                                                     MDL_Array<MDL_StringListToCurrency>** out)
{
    return ReadTemplateSetting(
        *this, &TStorageHub::GetClientTemplateSettings, name, out,
        [&](const TClientSecurityRestrictions& record) -> int32_t
        {
            const auto& entries = record.m_commissionWriteOffCurrency.brokerCurrencies;
            if (entries.empty())
                return MDL_NOT_FOUND;
            MDL_Array<MDL_StringListToCurrency>* list = m_memory.ConstructArrayOfStringListToCurrency(entries.size());
            std::size_t i = 0;
            for (const auto& [currency, classes] : entries)
            {
                MDL_StringListToCurrency& item = list->items[i++];
                std::memset(item.currency, 0, sizeof item.currency);
                std::memcpy(item.currency, currency.data(), std::min(currency.size(), kCodeLength));
                m_memory.ConstructArrayStringsByRef(item.list, classes.size(), kCodeLength + 1);
                StdContainerToMdlContainer(classes, item.list.items, item.list.items + classes.size(), kCodeLength);
            }
            *out = list;
            return MDL_OK;
        });
}

int32_t TStorageHub::SetCommissionWriteOffCurrencyToClientTemplate(const char* name,
                                                                   const MDL_Array<MDL_StringListToCurrency>* list)
{
    if (list == nullptr || (list->count != 0 && list->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // Every record is checked before the old setting goes.
    TCommissionWriteOffCurrency::TCurrencyToClasses replaced;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        const MDL_StringListToCurrency& item = list->items[i];
        const std::size_t length = FieldLength(item.currency);
        if (length > kCodeLength)
            return MDL_CURRENCY_CODE_TOO_LONG;
        const std::string currency(item.currency, length);
        if (!IsStorableText(currency) || (item.list.count != 0 && item.list.items == nullptr))
            return MDL_INVALID_ARGUMENT;
        std::set<std::string> classes;
        for (uint64_t k = 0; k < item.list.count; ++k)
        {
            const char* code = item.list.items[k];
            if (IsEmptyCode(code))
                return MDL_INVALID_ARGUMENT;
            if (std::strlen(code) > kCodeLength)
                return MDL_CLASS_CODE_TOO_LONG;
            if (!IsStorableText(code))
                return MDL_INVALID_ARGUMENT;
            classes.insert(code);
        }
        // The reader keeps the currency of a key in upper case; the first
        // record of a currency wins.
        if (!currency.empty())
            replaced.emplace(StrUpper(currency), std::move(classes));
    }
    HUB_CLIENT_TEMPLATE_FOR_EDIT_OR_RETURN(name)
    const std::string& prefix = P::GetIniParamCode(P::ipcCommissionWriteOffCurrency_);
    EraseKeysWithPrefix(section->second, {StrUpper(prefix)});
    for (const auto& [currency, classes] : replaced)
        m_parser->SetIniParam(section, prefix + currency, Joined(classes));
    record->m_commissionWriteOffCurrency.brokerCurrencies = std::move(replaced);
    return MDL_OK;
}

int32_t TStorageHub::RemoveCommissionWriteOffCurrencyFromClientTemplate(const char* name)
{
    return RemoveTemplateSetting(
        *this, &TStorageHub::GetClientTemplateSettings, name,
        [](TClientSecurityRestrictions& record)
        {
            auto& entries = record.m_commissionWriteOffCurrency.brokerCurrencies;
            if (entries.empty())
                return false;
            entries.clear();
            return true;
        },
        [&]
        {
            const auto section = m_parser->FindIniSection(CommTemplateSection(name));
            if (m_parser->IsSectionExist(section))
                EraseKeysWithPrefix(section->second, {StrUpper(P::GetIniParamCode(P::ipcCommissionWriteOffCurrency_))});
        });
}

// ---- MD+ default netting type of a margin template ----

int32_t TStorageHub::GetMDPlusDefaultNettingTypeFromMarginTemplate(const char* name, int* out)
{
    return ReadTemplateSetting(*this, &TStorageHub::GetMarginTemplateSettings, name, out,
                               [&](const TClientMarginRestrictionsBody& body) -> int32_t
                               {
                                   // Kept as the written value plus one, so that 0 is "not set".
                                   *out = body.m_mdPlusDefaultNettingType - 1;
                                   return MDL_OK;
                               });
}

int32_t TStorageHub::SetMDPlusDefaultNettingTypeToMarginTemplate(const char* name, int value)
{
    if (value < -1 || value > 1)
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = MarginBaseSection(name, 2, section); found != MDL_OK)
        return found;
    const std::string& key = P::GetIniParamCode(P::ipcMDPlusDefaultNettingType);
    if (value == -1)
        section->second.erase(key);
    else
        m_parser->SetIniParam(section, key, std::to_string(value));
    MarginSectionEdited(name, 2);
    return MDL_OK;
}

// ---- Allowed ISIN prefixes of a restriction template ----

int32_t TStorageHub::RestrictionTemplateForPrefixes(const char* name, TRestrictions*& set, std::string& sectionName)
{
    if (name == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(name) > kCodeLength)
        return MDL_TEMPLATE_CODE_TOO_LONG;
    TIniParser::GetRestrictionTemplateSectionCode(&sectionName, name);
    if (!m_parser->IsSectionExist(sectionName))
        return MDL_TEMPLATE_MISSING;
    bool soft = false;
    return ResolveRestrictionSet(true, name, false, 0, set, soft, nullptr);
}

void TStorageHub::WriteTemplateIsinPrefixes(const std::string& sectionName, const TRestrictions& set)
{
    const auto section = m_parser->FindIniSection(sectionName);
    if (!m_parser->IsSectionExist(section))
        return;
    const std::string& key = P::GetIniParamCode(P::ipcAllowedISINPrefix);
    if (set.m_allowedIsinPrefix.empty())
        section->second.erase(key);
    else
        m_parser->SetIniParam(section, key, Joined(set.m_allowedIsinPrefix));
}

int32_t TStorageHub::EditTemplateIsinPrefixes(const char* name,
                                              const std::function<int32_t(std::set<std::string>*)>& edit)
{
    TRestrictions* set = nullptr;
    std::string sectionName;
    if (const int32_t found = RestrictionTemplateForPrefixes(name, set, sectionName); found != MDL_OK)
        return found;
    const int32_t edited = edit(&set->m_allowedIsinPrefix);
    if (edited == MDL_OK)
        WriteTemplateIsinPrefixes(sectionName, *set);
    return edited;
}

int32_t TStorageHub::AddAllowedISINPrefixToRestrictionTemplate(const char* name, const char* prefix)
{
    if (name == nullptr || IsEmptyCode(prefix))
        return MDL_INVALID_ARGUMENT;
    return EditTemplateIsinPrefixes(name, [prefix](std::set<std::string>* prefixes)
                                    { return AddAllowedISINPrefixToBody(prefixes, prefix); });
}

int32_t TStorageHub::RemoveAllowedISINPrefixFromRestrictionTemplate(const char* name, const char* prefix)
{
    if (name == nullptr || IsEmptyCode(prefix))
        return MDL_INVALID_ARGUMENT;
    return EditTemplateIsinPrefixes(name, [prefix](std::set<std::string>* prefixes)
                                    { return RemoveAllowedISINPrefixFromBody(prefixes, prefix); });
}

int32_t TStorageHub::SetAllowedISINPrefixToRestrictionTemplate(const char* name, const MDL_Array<char*>* list)
{
    if (name == nullptr || list == nullptr)
        return MDL_INVALID_ARGUMENT;
    return EditTemplateIsinPrefixes(name, [list](std::set<std::string>* prefixes)
                                    { return SetAllowedISINPrefixToBody(prefixes, list); });
}
} // namespace DL
