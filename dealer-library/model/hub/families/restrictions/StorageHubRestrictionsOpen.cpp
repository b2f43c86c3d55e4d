// The restrict-open-security lists: per class (kept upper-case) the
// securities, or "<ALL>", in which opening a position is restricted; in the
// global section "RestrictOpenSecurity" as class=list, in client sections
// and client templates as class + "_RESTRICTOPEN"=list. The members edit the
// parsed record of the security-restrictions cache and write its lines
// back into the section, so the saved text and every later read agree.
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
// The ending of the class keys in client and template sections. IsOpenKey compares it with
// upper-cased text, so it must be the upper-case form.
const std::string& openSuffix()
{
    return TIniParser::GetIniParamCodeUp(TIniParser::ipc_RESTRICTOPEN);
}

// Tells the class keys of a client or template section from its other lines, in any letter case.
// The key must be longer than the suffix, so the bare suffix with no class is not one.
// ABC_RestrictOpen has 16 characters against 13 of the suffix, and its part from position 3
// matches.
bool IsOpenKey(const std::string& key)
{
    const std::string upper = StrUpper(key);
    const std::string& suffix = openSuffix();
    return upper.size() > suffix.size() && upper.compare(upper.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Every item of a replacement must read back as given: 3 otherwise.
int32_t CheckOpenItems(const MDL_Array<char*>* list)
{
    // A null list is refused, while a count of 0 passes even with null items: it later removes the
    // class.
    if (list == nullptr || (list->count != 0 && list->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    for (uint64_t i = 0; i < list->count; ++i)
        if (IsEmptyText(list->items[i]) || !IsStorableCode(list->items[i]))
            return MDL_INVALID_ARGUMENT;
    return MDL_OK;
}
} // namespace

// Replaces the whole list of one class; the new items are not merged with the old. The items must
// be non-null, which CheckOpenItems ensures for the setters below. The class is upper-cased, so
// abc and ABC share one list.
int32_t SetInstrumentListForClassToClassToRowListWithAll(const std::string& classCode, const MDL_Array<char*>* list,
                                                         TClassToRowListWithAll& map)
{
    auto& lists = map.GetList();
    const std::string key = StrUpper(classCode);
    if (list == nullptr || list->count == 0)
    {
        // Removing a class that has no list is also MDL_OK here, while the Remove members below
        // answer MDL_NOT_FOUND.
        lists.erase(key);
        return MDL_OK;
    }
    TRowListWithAll& entry = lists[key];
    // A fresh record drops the old rows and the old isAll mark. Without this a class set to all
    // before would stay so after being given a list of its own.
    entry = TRowListWithAll();
    // Only the first item is compared, in exact case. When it is the mark for all, the items after
    // it are dropped and rows stays empty.
    if (std::strcmp(list->items[0], TIniParser::GetIniParamCode(TIniParser::ipcALL).c_str()) == 0)
    {
        entry.isAll = true;
        return MDL_OK;
    }
    for (uint64_t i = 0; i < list->count; ++i)
        entry.rows.insert(list->items[i]);
    return MDL_OK;
}

// Writes the lines of own alone; the unnamed parameters have no part in the result. A global
// section holds bare class keys, so its suffix is empty, and the other section types get the open
// suffix.
void TStorageHub::SettingToStrSectionRestrictOpenSecurity(std::string* text, TIniParser::ESectType type,
                                                          const TClientSecurityRestrictions*,
                                                          const TClientSecurityRestrictions* own, bool) const
{
    text->clear();
    if (own == nullptr)
        return;
    *text = own->m_restrictOpenSecurities.ToStr(type == TIniParser::estGlobal ? std::string() : openSuffix());
}

// The one path of all readers and editors below: find the owner's record, run core on its map and,
// after an edit that changed something, rewrite the section from the map. owner 0 is the global
// record, 1 a client and any other value a client template; code is not used for owner 0.
template <class Core>
int32_t TStorageHub::OnRestrictOpenSecurity(int owner, const char* code, bool edits, Core core)
{
    TClientSecurityRestrictions* record = nullptr;
    std::string name;
    if (owner == 0)
        record = m_securityRestrictionsCache->GetGlobalSettings();
    else
    {
        const bool client = owner == 1;
        if (IsEmptyText(code) || !IsStorableCode(code))
            return MDL_INVALID_ARGUMENT;
        name = OwnerSectionName(client, code);
        // The cache is asked only when the section exists, so both a missing section and a null
        // record end in the owner's own error code below.
        if (m_parser->IsSectionExist(m_parser->FindIniSection(name)))
            record = client ? m_securityRestrictionsCache->GetClientSettings(code)
                            : m_securityRestrictionsCache->GetTemplateSettings(code);
        if (record == nullptr)
            return client ? MDL_CLIENT_SECTION_MISSING : MDL_TEMPLATE_MISSING;
    }
    if (record == nullptr)
        return MDL_NOT_FOUND;
    // The text form serves for comparison alone, so the suffix is left empty for all owners. A
    // reader skips building it.
    const std::string before = edits ? record->m_restrictOpenSecurities.ToStr(std::string()) : std::string();
    const int32_t result = core(record->m_restrictOpenSecurities);
    // An edit that changes nothing leaves the lines as they were read.
    if (!edits || result != MDL_OK || record->m_restrictOpenSecurities.ToStr(std::string()) == before)
        return result;
    const auto& lists = record->m_restrictOpenSecurities.GetList();
    TIniParser::TSectionIt section;
    if (owner == 0)
    {
        section = m_parser->FindIniSection(iscRestrictOpenSecurity);
        if (!m_parser->IsSectionExist(section))
        {
            // Nothing to write and no section to clear: the section is not made just to stay
            // empty.
            if (lists.empty())
                return result;
            section = m_parser->FindOrCreateIniSection(TIniParser::GetIniSectCode(iscRestrictOpenSecurity));
        }
        // The global section is emptied whole before the lists are written anew; a removed class
        // would otherwise stay in it.
        section->second.clear();
    }
    else
    {
        section = m_parser->FindIniSection(name);
        // This section may hold other settings too, so only the open keys go. Removing them by
        // suffix also takes lines whose class was spelled in another letter case and would
        // otherwise stay beside the upper-case ones.
        erase_if(section->second, [](const auto& entry) { return IsOpenKey(entry.first); });
    }
    const std::string suffix = owner == 0 ? std::string() : openSuffix();
    // For a class ABC the key is ABC in the global section and ABC_RESTRICTOPEN in a client's or
    // template's. Its value is the mark for all or the rows joined by commas.
    for (const auto& [classCode, list] : lists)
        section->second[classCode + suffix] =
            list.isAll ? TIniParser::GetIniParamCode(TIniParser::ipcALL) : ListToString(list.rows, ",");
    return result;
}

// Defines the four members of one owner: get, set, list the classes and remove. owner is a digit
// that serves both as a value and, pasted to HUB_RST_OPEN_CODE_, as the choice of the code
// argument. The variable arguments put that parameter first, with its comma. A failing core, such
// as a Remove of an unknown class, leaves the section unwritten.
#define HUB_RST_OPEN_MEMBERS(Owner, owner, ...)                                                                        \
    int32_t TStorageHub::GetInstrumentListForClassFromRestrictOpenSecurity##Owner(__VA_ARGS__ const char* classCode,   \
                                                                                  MDL_Array<char*>** out)              \
    {                                                                                                                  \
        if (owner != 0 && IsEmptyText(HUB_RST_OPEN_CODE_##owner))                                                      \
            return MDL_INVALID_ARGUMENT;                                                                               \
        if (IsEmptyText(classCode) || out == nullptr)                                                                  \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return OnRestrictOpenSecurity(owner, HUB_RST_OPEN_CODE_##owner, false,                                         \
                                      [&](TClassToRowListWithAll& map)                                                 \
                                      {                                                                                \
                                          const TRowListWithAll* list = map.GetElem(StrUpper(classCode));              \
                                          return list == nullptr ? MDL_NOT_FOUND                                       \
                                                                 : HandOutMarkedList(m_memory, list, out);             \
                                      });                                                                              \
    }                                                                                                                  \
    int32_t TStorageHub::SetInstrumentListForClassToRestrictOpenSecurity##Owner(__VA_ARGS__ const char* classCode,     \
                                                                                const MDL_Array<char*>* list)          \
    {                                                                                                                  \
        if (owner != 0 && IsEmptyText(HUB_RST_OPEN_CODE_##owner))                                                      \
            return MDL_INVALID_ARGUMENT;                                                                               \
        if (IsEmptyText(classCode) || !IsStorableCode(classCode) || CheckOpenItems(list) != MDL_OK)                    \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return OnRestrictOpenSecurity(                                                                                 \
            owner, HUB_RST_OPEN_CODE_##owner, true,                                                                    \
            [&](TClassToRowListWithAll& map)                                                                           \
            { return SetInstrumentListForClassToClassToRowListWithAll(classCode, list, map); });                       \
    }                                                                                                                  \
    int32_t TStorageHub::GetClassListFromRestrictOpenSecurity##Owner(__VA_ARGS__ MDL_Array<char*>** out)               \
    {                                                                                                                  \
        if ((owner != 0 && IsEmptyText(HUB_RST_OPEN_CODE_##owner)) || out == nullptr)                                  \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return OnRestrictOpenSecurity(owner, HUB_RST_OPEN_CODE_##owner, false,                                         \
                                      [&](TClassToRowListWithAll& map)                                                 \
                                      {                                                                                \
                                          std::set<std::string> classes;                                               \
                                          for (const auto& entry : map.GetList())                                      \
                                              classes.insert(entry.first);                                             \
                                          return HandOutCodes(classes, out, MDL_NOT_FOUND);                            \
                                      });                                                                              \
    }                                                                                                                  \
    int32_t TStorageHub::RemoveClassFromRestrictOpenSecurity##Owner(__VA_ARGS__ const char* classCode)                 \
    {                                                                                                                  \
        if ((owner != 0 && IsEmptyText(HUB_RST_OPEN_CODE_##owner)) || IsEmptyText(classCode))                          \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return OnRestrictOpenSecurity(owner, HUB_RST_OPEN_CODE_##owner, true,                                          \
                                      [&](TClassToRowListWithAll& map) {                                               \
                                          return map.GetList().erase(StrUpper(classCode)) != 0 ? MDL_OK                \
                                                                                               : MDL_NOT_FOUND;        \
                                      });                                                                              \
    }
// The global members have no code parameter, so null takes its place. The names are needed when
// the members macro is expanded, not when it is defined, so they may follow it.
#define HUB_RST_OPEN_CODE_0 nullptr
#define HUB_RST_OPEN_CODE_1 code
#define HUB_RST_OPEN_CODE_2 code
HUB_RST_OPEN_MEMBERS(Global, 0)
HUB_RST_OPEN_MEMBERS(ClientSettings, 1, const char* code, )
HUB_RST_OPEN_MEMBERS(ClientTemplate, 2, const char* code, )
#undef HUB_RST_OPEN_CODE_2
#undef HUB_RST_OPEN_CODE_1
#undef HUB_RST_OPEN_CODE_0
#undef HUB_RST_OPEN_MEMBERS
} // namespace DL
