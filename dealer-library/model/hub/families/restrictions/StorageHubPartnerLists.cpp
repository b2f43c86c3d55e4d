// The allowed and prohibited partner lists of the General section, of
// clients and of client templates, and the allowed ISIN prefixes of the
// General section and of restriction templates.
#include "StorageHub.h"

#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

#include <cstring>

namespace DL
{
namespace
{
// Reads and replaces the partner code lists held for the global settings, for clients and for
// client templates, and hands out ISIN prefix lists. The partner members are made by a macro and
// go through OnPartnerList, which finds the owner's list, runs a small getter or setter on it and,
// after a successful edit, rewrites that list's row in the parser's section. The held list and the
// parsed settings thus change together. A list is either a set of codes or a flag meaning all,
// which is written as one reserved word.
const std::string& allWord()
{
    return TIniParser::GetIniParamCode(TIniParser::ipcALL);
}

// The flag outranks the rows: a flagged list becomes the one reserved word, while the codes A and
// B become "A,B".
std::string ListText(const TRowListWithAll& list)
{
    return list.isAll ? allWord() : ListToString(list.rows, ",");
}
// The line of one partner list of a client's or a client template's
// record under the key of code; the global lists are lines of the General
// section, left as they stand.
template <class Record, class Code, class List>
void PartnerListLine(std::string* text, TIniParser::ESectType type, const Record* record, Code code, const List* list)
{
    // This return comes before the clear, so text already gathered for the global section
    // survives; the other types start from an empty string.
    if (type == TIniParser::estGlobal)
        return;
    text->clear();
    // The list pointer is null whenever the record is, so this check must stay ahead of the
    // dereference below.
    if (record == nullptr || (type != TIniParser::estClient && type != TIniParser::estClientTemplate))
        return;
    AppendMarkedListLine(*text, TIniParser::GetIniParamCode(code), *list);
}
} // namespace

int32_t TStorageHub::GetPartnersFromStorage(const TRowListWithAll& list, MDL_Array<char*>** out)
{
    return HandOutMarkedList(m_memory, &list, out);
}

// Builds a new list on the side and moves it in only after the last code has passed, so a refused
// call leaves the old list as it was. A count of 0 is valid input and empties the list.
int32_t TStorageHub::SetPartnersToStorage(TRowListWithAll& list, const MDL_Array<char*>* codes)
{
    if (codes == nullptr || (codes->count != 0 && codes->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    TRowListWithAll fresh;
    for (uint64_t i = 0; i < codes->count; ++i)
    {
        const char* code = codes->items[i];
        if (IsEmptyText(code) || !IsStorableCode(code))
            return MDL_INVALID_ARGUMENT;
        if (std::strlen(code) > kRstCodeLength)
            return MDL_PARTNER_CODE_TOO_LONG;
        // The reserved word sets the flag only as the first code. Later codes are still checked,
        // so a bad one fails the call, but they are not stored.
        if (i == 0 && code == allWord())
            fresh.isAll = true;
        if (!fresh.isAll)
            fresh.rows.insert(code);
    }
    list = std::move(fresh);
    return MDL_OK;
}

void TStorageHub::SettingToStrAllowedPartners(std::string* text, TIniParser::ESectType type,
                                              const TClientSecurityRestrictions*,
                                              const TClientSecurityRestrictions* record, bool) const
{
    PartnerListLine(text, type, record, TIniParser::ipcAllowedPartners,
                    record == nullptr ? nullptr : &record->m_allowedPartners);
}

void TStorageHub::SettingToStrProhibitedPartners(std::string* text, TIniParser::ESectType type,
                                                 const TClientSecurityRestrictions*,
                                                 const TClientSecurityRestrictions* record, bool) const
{
    PartnerListLine(text, type, record, TIniParser::ipcProhibitedPartners,
                    record == nullptr ? nullptr : &record->m_prohibitedPartners);
}

// Owner 0 is the global settings, 1 a client and anything else a client template. The core gets
// the chosen list, and its result is returned unchanged.
template <class Core>
int32_t TStorageHub::OnPartnerList(int owner, const char* code, bool allowed, bool edits, Core core)
{
    TRowListWithAll* list = nullptr;
    TIniParser::TSectionIt section;
    if (owner == 0)
    {
        list = allowed ? &m_allowedPartners : &m_prohibitedPartners;
        section = GeneralSection();
    }
    else
    {
        const bool client = owner == 1;
        if (code == nullptr)
            return MDL_INVALID_ARGUMENT;
        if (std::strlen(code) > kRstCodeLength)
            return client ? MDL_CLIENT_CODE_TOO_LONG : MDL_TEMPLATE_CODE_TOO_LONG;
        const int32_t missing = client ? MDL_CLIENT_SECTION_MISSING : MDL_TEMPLATE_MISSING;
        const std::string name = OwnerSectionName(client, code);
        // The section has to exist in the parser before the cache is asked, and the iterator is
        // kept because an edit writes its row through it.
        section = m_parser->FindIniSection(name);
        if (!m_parser->IsSectionExist(section))
            return missing;
        TClientSecurityRestrictions* record = client ? m_securityRestrictionsCache->GetClientSettings(code)
                                                     : m_securityRestrictionsCache->GetTemplateSettings(code);
        if (record == nullptr)
            return missing;
        list = allowed ? &record->m_allowedPartners : &record->m_prohibitedPartners;
    }
    const int32_t result = core(*list);
    if (edits && result == MDL_OK)
    {
        // The list is one row of its section: written when it holds
        // something, gone when it is empty.
        const std::string& key =
            TIniParser::GetIniParamCode(allowed ? TIniParser::ipcAllowedPartners : TIniParser::ipcProhibitedPartners);
        // The old row goes first, so an emptied list needs no further step and leaves no stale row
        // behind.
        section->second.erase(key);
        if (list->isAll || !list->rows.empty())
            section->second[key] = ListText(*list);
    }
    return result;
}

// Each use defines one getter and one setter. The variable arguments are the leading parameters
// with their trailing comma, or nothing for the global lists. The setter tests for null codes
// first, so that error comes before one about the owner.
#define HUB_RST_PARTNER_LIST(owner, allowed, getter, setter, ...)                                                      \
    int32_t TStorageHub::getter(__VA_ARGS__ MDL_Array<char*>** out)                                                    \
    {                                                                                                                  \
        return OnPartnerList(owner, HUB_RST_PARTNER_CODE_##owner, allowed, false,                                      \
                             [this, out](TRowListWithAll& list) { return GetPartnersFromStorage(list, out); });        \
    }                                                                                                                  \
    int32_t TStorageHub::setter(__VA_ARGS__ const MDL_Array<char*>* codes)                                             \
    {                                                                                                                  \
        if (codes == nullptr)                                                                                          \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return OnPartnerList(owner, HUB_RST_PARTNER_CODE_##owner, allowed, true,                                       \
                             [this, codes](TRowListWithAll& list) { return SetPartnersToStorage(list, codes); });      \
    }
// The owner number is pasted onto this name. The global members have no parameter called code, so
// theirs must turn into a null pointer.
#define HUB_RST_PARTNER_CODE_0 nullptr
#define HUB_RST_PARTNER_CODE_1 code
#define HUB_RST_PARTNER_CODE_2 code
HUB_RST_PARTNER_LIST(0, true, GetAllowedPartnersFromGlobal, SetAllowedPartnersToGlobal)
HUB_RST_PARTNER_LIST(0, false, GetProhibitedPartnersFromGlobal, SetProhibitedPartnersToGlobal)
HUB_RST_PARTNER_LIST(1, true, GetAllowedPartnersFromClientSettings, SetAllowedPartnersToClientSettings,
                     const char* code, )
HUB_RST_PARTNER_LIST(1, false, GetProhibitedPartnersFromClientSettings, SetProhibitedPartnersToClientSettings,
                     const char* code, )
HUB_RST_PARTNER_LIST(2, true, GetAllowedPartnersFromClientTemplate, SetAllowedPartnersToClientTemplate,
                     const char* code, )
HUB_RST_PARTNER_LIST(2, false, GetProhibitedPartnersFromClientTemplate, SetProhibitedPartnersToClientTemplate,
                     const char* code, )
#undef HUB_RST_PARTNER_CODE_2
#undef HUB_RST_PARTNER_CODE_1
#undef HUB_RST_PARTNER_CODE_0
#undef HUB_RST_PARTNER_LIST

int32_t TStorageHub::GetAllowedISINPrefixFromGlobal(MDL_Array<char*>** out)
{
    return HandOutCodes(m_allowedIsinPrefixes, out, MDL_NOT_FOUND);
}

int32_t TStorageHub::GetAllowedISINPrefixFromRestrictionTemplate(const char* templateCode, MDL_Array<char*>** out)
{
    if (out == nullptr || templateCode == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(templateCode) > kRstCodeLength)
        return MDL_TEMPLATE_CODE_TOO_LONG;
    TRestrictions* set = nullptr;
    bool soft = false;
    // The set is read only after the resolver reports success; any other result goes straight to
    // the caller.
    const int32_t resolved = ResolveRestrictionSet(true, templateCode, false, 0, set, soft, nullptr);
    return resolved != MDL_OK ? resolved : HandOutCodes(set->m_allowedIsinPrefix, out, MDL_NOT_FOUND);
}
} // namespace DL
