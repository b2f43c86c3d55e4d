// Restricted and allowed securities of the restriction sets (the global set
// and those of the restriction templates): the editor of one list marked
// "<ALL>" or holding an ordered set of codes, the cores over one map, the
// scope members of the function layer, and the renderers that write the
// parsed maps back into the reader's rows.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubRestrictionEdits.h"
#include "HubRestrictionSetRows.h"
#include "HubRowHelpers.h"
#include "HubTextLists.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace DL
{
namespace
{
// Hands out into out the marked list that listOf picks from the security's
// entry of map, none for a security without an entry; a code too long for
// a security is refused first.
template <class Map, class ListOf>
int32_t HandOutSecurityList(TMemory& memory, const Map& map, const char* secCode, MDL_Array<char*>** out, ListOf listOf)
{
    std::string security;
    const int32_t checked = CheckOneCode(secCode, MDL_SECURITY_CODE_TOO_LONG, security);
    if (checked != MDL_OK)
        return checked;
    const auto entry = map.find(security);
    return HandOutMarkedList(memory, entry == map.end() ? nullptr : listOf(entry->second), out);
}

// The list of one side: isSideExist 0 the either-side list whatever the
// side, 1 the buy list for 'B' and the sell list for 'S'.
int32_t SideSlot(int isSideExist, char side)
{
    if (isSideExist == 0)
        return ersAny;
    return side == 'B' ? ersBuy : ersSell;
}

bool SideArgumentsValid(int isSideExist, char side)
{
    const auto exist = static_cast<unsigned>(isSideExist);
    return exist <= 1 && (exist == 0 || side == 'B' || side == 'S');
}

const char* const kSideSuffix[] = {"", ",B", ",S"};

bool HoldsClasses(const TRowListWithAll& list)
{
    return list.isAll || !list.rows.empty();
}

bool HoldsSides(const TSideToClassListWithAll& entry)
{
    return std::any_of(std::begin(entry.m_bySide), std::end(entry.m_bySide), HoldsClasses);
}

// The list of a security's entry that the cores edit: one side's list of a
// restricted security, the whole entry of an allowed one.
auto SideListOf(int isSideExist, char side)
{
    return [slot = SideSlot(isSideExist, side)](TSideToClassListWithAll& entry) -> TRowListWithAll&
    { return entry.m_bySide[slot]; };
}

constexpr auto WholeListOf = [](auto& entry) -> TRowListWithAll& { return entry; };

// The class list edits of one security's entry, for both maps (listOf picks
// the list of the entry): the codes checked for their length, an add or a
// set refused when another spelling of the security holds an entry, a
// remove from a security without an entry answered 20. A remove that
// leaves the entry no class drops the security: its text has no line, and
// the reader holds no emptied list that could stand for it, so a set left
// without securities answers as one that never had any (a template's list
// then no longer overrides the firm-wide one).
template <class Map, class Holds, class ListOf>
int32_t EditSecurityClass(Map& map, bool add, const char* secCode, const char* classCode, Holds holds, ListOf listOf)
{
    std::string security;
    std::string classOne;
    if (const int32_t checked = CheckSecurityAndClass(secCode, security, classCode, classOne); checked != MDL_OK)
        return checked;
    if (add)
        return CollidesByCase(map, security, holds) ? MDL_ALREADY_EXISTS
                                                    : MarkedListAdd(listOf(map[security]), classOne);
    const auto entry = map.find(security);
    if (entry == map.end())
        return MDL_NOT_FOUND;
    const int32_t removed = MarkedListRemove(listOf(entry->second), classOne);
    if (removed == MDL_OK && !holds(entry->second))
        map.erase(entry);
    return removed;
}

template <class Map, class Holds, class ListOf>
int32_t SetSecurityClasses(Map& map, const char* secCode, const MDL_Array<char*>* lsClassCodes, Holds holds,
                           ListOf listOf)
{
    std::string security;
    TRowListWithAll list;
    if (const int32_t checked = CheckSecurityAndClassList(secCode, lsClassCodes, security, list); checked != MDL_OK)
        return checked;
    if (CollidesByCase(map, security, holds))
        return MDL_ALREADY_EXISTS;
    listOf(map[security]) = std::move(list);
    return MDL_OK;
}
} // namespace

// ---- The cores over one map ----

int32_t TStorageHub::AddClassToSecurityRestricted(TSideToClassLists* map, const char* secCode, int isSideExist,
                                                  char side, const char* classCode)
{
    if (map == nullptr || IsEmptyText(secCode) || !SideArgumentsValid(isSideExist, side) || IsEmptyText(classCode))
        return MDL_INVALID_ARGUMENT;
    return EditSecurityClass(*map, true, secCode, classCode, HoldsSides, SideListOf(isSideExist, side));
}

int32_t TStorageHub::SetClassListToSecurityRestricted(TSideToClassLists* map, const char* secCode, int isSideExist,
                                                      char side, const MDL_Array<char*>* lsClassCodes)
{
    if (map == nullptr || IsEmptyText(secCode) || !SideArgumentsValid(isSideExist, side) || lsClassCodes == nullptr)
        return MDL_INVALID_ARGUMENT;
    return SetSecurityClasses(*map, secCode, lsClassCodes, HoldsSides, SideListOf(isSideExist, side));
}

int32_t TStorageHub::RemoveClassFromSecurityRestricted(TSideToClassLists* map, const char* secCode, int isSideExist,
                                                       char side, const char* classCode)
{
    if (map == nullptr || IsEmptyText(secCode) || !SideArgumentsValid(isSideExist, side) || IsEmptyText(classCode))
        return MDL_INVALID_ARGUMENT;
    return EditSecurityClass(*map, false, secCode, classCode, HoldsSides, SideListOf(isSideExist, side));
}

int32_t TStorageHub::GetClassListFromSecurityRestricted(const TSideToClassLists* map, const char* secCode,
                                                        int isSideExist, char side, MDL_Array<char*>** out)
{
    if (map == nullptr || IsEmptyText(secCode) || !SideArgumentsValid(isSideExist, side) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    return HandOutSecurityList(m_memory, *map, secCode, out,
                               [&](const auto& lists) { return &lists.m_bySide[SideSlot(isSideExist, side)]; });
}

int32_t TStorageHub::AddItemToSecurityAllowed(TClassLists* map, const char* secCode, const char* classCode)
{
    if (map == nullptr || IsEmptyText(secCode) || IsEmptyText(classCode))
        return MDL_INVALID_ARGUMENT;
    return EditSecurityClass(*map, true, secCode, classCode, HoldsClasses, WholeListOf);
}

int32_t TStorageHub::SetItemToSecurityAllowed(TClassLists* map, const char* secCode,
                                              const MDL_Array<char*>* lsClassCodes)
{
    if (map == nullptr || IsEmptyText(secCode) || lsClassCodes == nullptr)
        return MDL_INVALID_ARGUMENT;
    return SetSecurityClasses(*map, secCode, lsClassCodes, HoldsClasses, WholeListOf);
}

int32_t TStorageHub::RemoveItemFromSecurityAllowed(TClassLists* map, const char* secCode, const char* classCode)
{
    if (map == nullptr || IsEmptyText(secCode) || IsEmptyText(classCode))
        return MDL_INVALID_ARGUMENT;
    return EditSecurityClass(*map, false, secCode, classCode, HoldsClasses, WholeListOf);
}

int32_t TStorageHub::GetItemFromSecurityAllowed(const TClassLists* map, const char* secCode, MDL_Array<char*>** out)
{
    if (map == nullptr || IsEmptyText(secCode) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    return HandOutSecurityList(m_memory, *map, secCode, out, [](const auto& list) { return &list; });
}

int32_t TStorageHub::GetSecurityListFromSecurityRestricted(const TSideToClassLists* map, int side,
                                                           MDL_Array<MDL_SecurityBySide>** out)
{
    if (map == nullptr || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const auto selected = [side](int32_t slot) { return side == 0 || side == slot + 1; };
    const auto present = [](const TRowListWithAll& list) { return list.isAll || !list.rows.empty(); };
    uint64_t count = 0;
    for (const auto& [security, sides] : *map)
        for (int32_t slot = ersAny; slot <= ersSell; ++slot)
            count += selected(slot) && present(sides.m_bySide[slot]) ? 1 : 0;
    MDL_Array<MDL_SecurityBySide>* list = m_memory.ConstructArraySecurityBySide(count);
    uint64_t at = 0;
    for (const auto& [security, sides] : *map)
        for (int32_t slot = ersAny; slot <= ersSell; ++slot)
        {
            if (!selected(slot) || !present(sides.m_bySide[slot]))
                continue;
            MDL_SecurityBySide& item = list->items[at++];
            CopyCode(item.secCode, sizeof(item.secCode), security);
            item.side = slot + 1;
        }
    *out = list;
    return MDL_OK;
}

// ---- Resolving the set and writing a setting back ----

int32_t TStorageHub::ResolveRestrictionSet(bool isTemplate, const char* templateCode, bool scoped, int scope,
                                           TRestrictions*& set, bool& soft, std::string* templateName) const
{
    const bool scopeValid = !scoped || scope == MDL_SCOPE_MAIN || scope == MDL_SCOPE_SOFT;
    soft = scoped && scope == MDL_SCOPE_SOFT;
    if (!isTemplate)
    {
        if (!scopeValid)
            return MDL_NOT_ALLOWED;
        set = m_restrictionsCache->GetGlobalSettings();
        return MDL_OK;
    }
    if (IsEmptyText(templateCode))
        return MDL_INVALID_ARGUMENT;
    const auto found = m_restrictionsCache->GetTemplateIterator(templateCode);
    if (!m_restrictionsCache->IsTemplateExist(found))
        return MDL_TEMPLATE_MISSING;
    if (!scopeValid)
        return MDL_NOT_ALLOWED;
    set = m_restrictionsCache->GetTemplateSettings(found);
    if (templateName != nullptr)
        *templateName = found->first;
    return MDL_OK;
}

void TStorageHub::SyncRestrictionSetting(const TRestrictions* set, const std::string* templateName, ERstSetting setting)
{
    struct TRow
    {
        EIniSectCodeNum section;
        TIniParser::EIniParamCodeNum parameter;
        TRestrictionTemplateRenderer renderer;
    };
    static const TRow rows[] = {
#define HUB_RST_SETTING(id, section, parameter, renderer) {section, parameter, &TStorageHub::renderer},
#include "HubRestrictionSettings.def"
#undef HUB_RST_SETTING
    };
    const TRow& row = rows[static_cast<int>(setting)];
    std::string text;
    TIniParser::TSectionIt section;
    if (templateName == nullptr)
    {
        // A setting no global section is read from is never written there.
        if (row.section == iscNone)
            return;
        (this->*row.renderer)(&text, TIniParser::estGlobal, nullptr, set, false);
        section = m_parser->FindIniSection(row.section);
        if (!m_parser->IsSectionExist(section))
        {
            if (text.empty())
                return;
            section = m_parser->FindOrCreateIniSection(TIniParser::GetIniSectCode(row.section));
        }
        erase_if(section->second,
                 [setting](const auto& entry) { return !IsRowUnreadForSetting(setting, entry.first, entry.second); });
    }
    else
    {
        (this->*row.renderer)(&text, TIniParser::estRestrictionTemplate, nullptr, set, false);
        std::string name;
        TIniParser::GetRestrictionTemplateSectionCode(&name, *templateName);
        section = m_parser->FindOrCreateIniSection(name);
        const std::string& keyword = TIniParser::GetIniParamCodeUp(row.parameter);
        erase_if(section->second,
                 [&keyword, setting](const auto& entry)
                 {
                     return StrUpper(entry.first).compare(0, keyword.size(), keyword) == 0 &&
                            !IsRowUnreadForSetting(setting, entry.first.substr(keyword.size()), entry.second);
                 });
    }
    SetSectionLines(section->second, text);
}

// ---- Renderers ----

void TStorageHub::RenderSecurityRestricted(std::string* text, const TSideToClassLists& map,
                                           const std::string& prefix) const
{
    for (const auto& [security, sides] : map)
        for (int32_t slot = ersAny; slot <= ersSell; ++slot)
            AppendMarkedListLine(*text, prefix + security + kSideSuffix[slot], sides.m_bySide[slot]);
}

void TStorageHub::RenderSecurityAllowed(std::string* text, const TClassLists& map, const std::string& prefix) const
{
    for (const auto& [security, list] : map)
        AppendMarkedListLine(*text, prefix + security, list);
}

namespace
{
// The prefix of a setting's lines for a section type; false for a type the
// setting is not written in.
bool PrefixFor(TIniParser::ESectType type, TIniParser::EIniParamCodeNum parameter, std::string& prefix)
{
    if (type == TIniParser::estGlobal)
    {
        prefix.clear();
        return true;
    }
    if (type != TIniParser::estRestrictionTemplate)
        return false;
    prefix = TIniParser::GetIniParamCode(parameter);
    return true;
}
} // namespace

#define HUB_RST_RENDER_SET(renderer, parameter, common, field)                                                         \
    HUB_SET_SETTING_RENDERER(renderer, std::string prefix;                                                             \
                             if (PrefixFor(type, TIniParser::parameter, prefix)) common(text, set->field, prefix);)
HUB_RST_RENDER_SET(SettingToStrSecurityRestricted, ipcSecurityRestricted_, RenderSecurityRestricted,
                   m_securityRestricted)
HUB_RST_RENDER_SET(SettingToStrSoftSecurityRestricted, ipcSoft_SecurityRestricted_, RenderSecurityRestricted,
                   m_softSecurityRestricted)
HUB_RST_RENDER_SET(SettingToStrSecurityAllowed, ipcSecurityAllowed_, RenderSecurityAllowed, m_securityAllowed)
HUB_RST_RENDER_SET(SettingToStrSoftSecurityAllowed, ipcSoft_SecurityAllowed_, RenderSecurityAllowed,
                   m_softSecurityAllowed)
#undef HUB_RST_RENDER_SET

// ---- Scope members of "SecurityRestricted" and "SecurityAllowed" ----

template <class Core>
int32_t TStorageHub::OnSecurityRestricted(bool isTemplate, const char* templateCode, bool scoped, int scope, bool edits,
                                          Core core)
{
    return OnRestrictionMap(isTemplate, templateCode, scoped, scope, edits, &TRestrictions::m_securityRestricted,
                            ERstSetting::SecurityRestricted, &TRestrictions::m_softSecurityRestricted,
                            ERstSetting::SoftSecurityRestricted, core);
}

template <class Core>
int32_t TStorageHub::OnSecurityAllowed(const char* templateCode, bool edits, Core core)
{
    return OnRestrictionMap(true, templateCode, false, 0, edits, &TRestrictions::m_securityAllowed,
                            ERstSetting::SecurityAllowed, &TRestrictions::m_securityAllowed,
                            ERstSetting::SecurityAllowed, core);
}

// The four scope forms of one core: global or template, with a scope or
// always on the main map (the "Item" forms).
#define HUB_RST_RESTRICTED_FORMS(classHead, itemHead, core, Last, edits)                                               \
    int32_t TStorageHub::classHead##GlobalSecurityRestricted(int scope, const char* secCode, int isSideExist,          \
                                                             char side, Last last)                                     \
    {                                                                                                                  \
        return OnSecurityRestricted(false, nullptr, true, scope, edits,                                                \
                                    [&](TSideToClassLists* map)                                                        \
                                    { return core(map, secCode, isSideExist, side, last); });                          \
    }                                                                                                                  \
    int32_t TStorageHub::classHead##RestrictionTemplateSecurityRestricted(                                             \
        int scope, const char* templateCode, const char* secCode, int isSideExist, char side, Last last)               \
    {                                                                                                                  \
        return OnSecurityRestricted(true, templateCode, true, scope, edits,                                            \
                                    [&](TSideToClassLists* map)                                                        \
                                    { return core(map, secCode, isSideExist, side, last); });                          \
    }                                                                                                                  \
    int32_t TStorageHub::itemHead##GlobalSecurityRestricted(const char* secCode, int isSideExist, char side,           \
                                                            Last last)                                                 \
    {                                                                                                                  \
        return OnSecurityRestricted(false, nullptr, false, 0, edits,                                                   \
                                    [&](TSideToClassLists* map)                                                        \
                                    { return core(map, secCode, isSideExist, side, last); });                          \
    }                                                                                                                  \
    int32_t TStorageHub::itemHead##RestrictionTemplateSecurityRestricted(                                              \
        const char* templateCode, const char* secCode, int isSideExist, char side, Last last)                          \
    {                                                                                                                  \
        return OnSecurityRestricted(true, templateCode, false, 0, edits,                                               \
                                    [&](TSideToClassLists* map)                                                        \
                                    { return core(map, secCode, isSideExist, side, last); });                          \
    }
HUB_RST_RESTRICTED_FORMS(AddClassTo, AddItemTo, AddClassToSecurityRestricted, const char*, true)
HUB_RST_RESTRICTED_FORMS(SetClassListTo, SetItemTo, SetClassListToSecurityRestricted, const MDL_Array<char*>*, true)
HUB_RST_RESTRICTED_FORMS(RemoveClassFrom, RemoveItemFrom, RemoveClassFromSecurityRestricted, const char*, true)
HUB_RST_RESTRICTED_FORMS(GetClassListFrom, GetItemFrom, GetClassListFromSecurityRestricted, MDL_Array<char*>**, false)
#undef HUB_RST_RESTRICTED_FORMS

#define HUB_RST_ALLOWED_FORM(member, core, Last, edits)                                                                \
    int32_t TStorageHub::member(const char* templateCode, const char* secCode, Last last)                              \
    {                                                                                                                  \
        return OnSecurityAllowed(templateCode, edits, [&](TClassLists* map) { return core(map, secCode, last); });     \
    }
HUB_RST_ALLOWED_FORM(AddItemToRestrictionTemplateSecurityAllowed, AddItemToSecurityAllowed, const char*, true)
HUB_RST_ALLOWED_FORM(SetItemToRestrictionTemplateSecurityAllowed, SetItemToSecurityAllowed, const MDL_Array<char*>*,
                     true)
HUB_RST_ALLOWED_FORM(RemoveItemFromRestrictionTemplateSecurityAllowed, RemoveItemFromSecurityAllowed, const char*, true)
HUB_RST_ALLOWED_FORM(GetItemFromRestrictionTemplateSecurityAllowed, GetItemFromSecurityAllowed, MDL_Array<char*>**,
                     false)
#undef HUB_RST_ALLOWED_FORM

int32_t TStorageHub::RemoveInstrumentListFromSecurityAllowedRestrictionTemplate(const char* templateCode,
                                                                                const MDL_Array<char*>* lsInstruments)
{
    if (IsEmptyText(templateCode) || lsInstruments == nullptr)
        return MDL_INVALID_ARGUMENT;
    // An empty list changes nothing, so nothing is written back either.
    return OnSecurityAllowed(templateCode, lsInstruments->count != 0,
                             [lsInstruments](TClassLists* map) -> int32_t
                             {
                                 // Every listed security must be there before any goes.
                                 for (uint64_t i = 0; i < lsInstruments->count; ++i)
                                 {
                                     const char* code = lsInstruments->items[i];
                                     if (code == nullptr)
                                         return MDL_INVALID_ARGUMENT;
                                     if (map->count(code) == 0)
                                         return MDL_NOT_FOUND;
                                 }
                                 for (uint64_t i = 0; i < lsInstruments->count; ++i)
                                     map->erase(lsInstruments->items[i]);
                                 return MDL_OK;
                             });
}

int32_t TStorageHub::GetSecurityListFromRestrictionTemplateSecurityRestricted(int scope, const char* templateCode,
                                                                              int side,
                                                                              MDL_Array<MDL_SecurityBySide>** out)
{
    return OnSecurityRestricted(true, templateCode, true, scope, false,
                                [&](TSideToClassLists* map)
                                { return GetSecurityListFromSecurityRestricted(map, side, out); });
}

int32_t TStorageHub::GetSecurityListFromGlobalSecurityRestricted(int scope, int side,
                                                                 MDL_Array<MDL_SecurityBySide>** out)
{
    return OnSecurityRestricted(false, nullptr, true, scope, false,
                                [&](TSideToClassLists* map)
                                { return GetSecurityListFromSecurityRestricted(map, side, out); });
}

int32_t TStorageHub::RemoveAllFromSecurityRestrictedGlobal(int scope)
{
    const bool soft = scope != MDL_SCOPE_MAIN;
    if (!m_parser->IsSectionExist(m_parser->FindIniSection(soft ? iscSoft_SecurityRestricted : iscSecurityRestricted)))
        return MDL_NOT_FOUND;
    TRestrictions* set = m_restrictionsCache->GetGlobalSettings();
    (soft ? set->m_softSecurityRestricted : set->m_securityRestricted).clear();
    SyncRestrictionSetting(set, nullptr, soft ? ERstSetting::SoftSecurityRestricted : ERstSetting::SecurityRestricted);
    return MDL_OK;
}

int32_t TStorageHub::RemoveAllFromSecurityRestrictedRestrictionTemplate(const char* templateCode, int scope)
{
    // Every scope but the main one empties the soft map here.
    return OnSecurityRestricted(true, templateCode, true, scope == MDL_SCOPE_MAIN ? 0 : 1, true,
                                [](TSideToClassLists* map)
                                {
                                    map->clear();
                                    return int32_t{MDL_OK};
                                });
}

int32_t TStorageHub::RemoveAllFromSecurityAllowedRestrictionTemplate(const char* templateCode)
{
    return OnSecurityAllowed(templateCode, true,
                             [](TClassLists* map)
                             {
                                 map->clear();
                                 return int32_t{MDL_OK};
                             });
}

int32_t TStorageHub::GetInstrumentListFromSecurityAllowedRestrictionTemplate(const char* templateCode,
                                                                             MDL_Array<char*>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    return OnSecurityAllowed(templateCode, false,
                             [this, out](TClassLists* map)
                             {
                                 std::set<std::string> codes;
                                 for (const auto& [security, list] : *map)
                                     codes.insert(security.substr(0, kRstCodeLength));
                                 return HandOutCodes(codes, out, MDL_NOT_FOUND);
                             });
}
} // namespace DL
