// Security lists by classes and by instruments of the settings
// "LimitAllowedSecurity", "AssetSecurities" and "RestShortSecurities", in
// the global settings, margin templates and client margin sections: their
// readers, their setters and removers, and the renderers of the three
// global sections.
//
// The global lists live in the hub and are rendered from it; a template's
// or client's lists are keys of its limit-kind-0 margin section, which a
// setter writes before its settings are read again.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"
#include "TIniSettingCacheMargin.h"

#include <algorithm>
#include <cstring>

namespace DL
{
namespace
{
// Longest code, in characters, that these calls take or hand out. The records' code fields are
// char[13], so a code of full length still leaves one byte for the closing zero.
constexpr std::size_t kCodeLength = 12;
const char kAll[] = "<ALL>";
// Marks the key of a list by instruments. ReadHubSecurityListLine takes a key without it for a
// class code, so the writers, the renderer and the reader must all use this same text.
const char kSecurityPrefix[] = "SECURITY_";

// Whether a code reads back as written from a list in a section line.
bool IsListCode(const std::string& code)
{
    // An empty code passes this loop, so callers that need a name test for emptiness themselves.
    // "<ALL>" passes too, since angle brackets are not among the refused characters.
    for (const char c : code)
    {
        // A plain char may be signed, and then a letter above 0x7f would be negative and count as
        // a control character. Through the cast such bytes compare as 128 to 255 and are accepted.
        const auto byte = static_cast<unsigned char>(c);
        // Each refused character has a meaning in the stored text: "," parts the items and "="
        // ends the key, so a code holding one would come back as something else.
        if (byte < 0x20 || byte == 0x7f || c == ';' || c == '[' || c == ']' || c == '=' || c == ',' || c == ' ')
            return false;
    }
    return true;
}

// The items of a list handed in: distinct, ascending; a list that holds
// "<ALL>" stands for every member and keeps only that item.
TSecurityRestrictions EntryOf(const MDL_Array<char*>& list)
{
    // The set both sorts the items and drops repeats: a list of "B", "A", "B" is stored as "A",
    // "B". The same members therefore give the same text whatever order the caller used.
    std::set<std::string> items;
    // The setters run CheckItems first, which refuses null items, so this test only keeps the
    // function usable on an unchecked list.
    for (uint64_t i = 0; i < list.count; ++i)
        if (list.items[i] != nullptr)
            items.insert(list.items[i]);
    TSecurityRestrictions entry;
    // The mark is matched exactly as spelled here. A list of "<ALL>" and "A" becomes the single
    // item "<ALL>" with m_all set, and "A" is not kept.
    entry.m_all = items.count(kAll) != 0;
    if (entry.m_all)
        entry.m_securities = {kAll};
    else
        entry.m_securities.assign(items.begin(), items.end());
    return entry;
}

// 0, or the code of the first item of the list that cannot be stored.
int32_t CheckItems(const MDL_Array<char*>& list, int32_t tooLong)
{
    // A null array is accepted together with a count of zero, which is how an empty list may be
    // handed in.
    if (list.count != 0 && list.items == nullptr)
        return MDL_INVALID_ARGUMENT;
    for (uint64_t i = 0; i < list.count; ++i)
    {
        // The null test has to come first, because IsListCode takes a std::string and building one
        // from a null pointer is undefined.
        if (list.items[i] == nullptr || !IsListCode(list.items[i]))
            return MDL_INVALID_ARGUMENT;
        // The caller supplies the refusal, since the items are securities in a list by classes and
        // classes in a list by instruments. Twelve characters pass and thirteen are refused.
        if (std::strlen(list.items[i]) > kCodeLength)
            return tooLong;
    }
    return MDL_OK;
}

// Fills a list inside a record that is handed out. The strings are made in memory, so they belong
// to that store and not to the caller of this function.
void FillCodeList(TMemory& memory, MDL_Array<char*>& list, const std::set<std::string>& codes)
{
    // The empty form is set before anything else, so a record whose entry has no items goes out
    // with a count of zero and a null pointer, and nothing is allocated for it.
    list.count = 0;
    list.items = nullptr;
    if (codes.empty())
        return;
    memory.ConstructArrayStringsByRef(list, codes.size(), kCodeLength + 1);
    std::size_t i = 0;
    for (const std::string& code : codes)
    {
        // The whole buffer is zeroed before the copy, so the code is terminated at any length. A
        // code of 4 characters leaves 9 zero bytes, and one of 12 leaves the last byte.
        std::memset(list.items[i], 0, kCodeLength + 1);
        std::memcpy(list.items[i], code.data(), std::min(code.size(), kCodeLength));
        ++i;
    }
}
} // namespace

// Describes one list of one setting: its key suffix, its map in the hub, its map in a margin body,
// and the case it is read in. The shared workers below reach their data only through these member
// pointers, which lets one worker serve all settings.
const TStorageHub::TSecurityListKind& TStorageHub::SecurityListKind(int setting, bool byInstruments)
{
    // The table is built once for the whole program and holds member pointers, not hub data, so it
    // fits any hub and the references returned stay valid. Column 0 is by classes, column 1 by
    // instruments.
    static const TSecurityListKind kinds[][2] = {
#define HUB_SECURITY_LIST(S, section, suffix, hubByClasses, hubByInstruments, bodyByClasses, bodyByInstruments,        \
                          upperCase)                                                                                   \
    {{suffix, &TStorageHub::hubByClasses, &TClientMarginRestrictionsBody::bodyByClasses, false, esl##S, upperCase},    \
     {suffix, &TStorageHub::hubByInstruments, &TClientMarginRestrictionsBody::bodyByInstruments, true, esl##S,         \
      upperCase}},
#include "HubSecurityLists.def"
#undef HUB_SECURITY_LIST
    };
    // The setting is used as a row index without a range test. The esl values must therefore start
    // at 0 and follow the order of the rows in HubSecurityLists.def.
    return kinds[setting][byInstruments ? 1 : 0];
}

// Reads one "key=value" line and files it in one of the two maps, chosen by the key's prefix. That
// is why both maps are passed even when the caller writes only one of them. A later line with the
// same key replaces the earlier entry.
void TStorageHub::ReadHubSecurityListLine(bool upperCase, const std::string& writtenKey, const std::string& value,
                                          TSecurityListMap& byClasses, TSecurityListMap& byInstruments)
{
    // The hub keeps the securities as written; only the mark of every
    // member is read in the section's case.
    const std::string key = upperCase ? StrUpper(writtenKey) : writtenKey;
    TSecurityRestrictions restriction;
    // In a setting read in upper case, "<all>" also stands for every member. In the others only
    // the exact "<ALL>" does, and "<all>" is kept as an ordinary item.
    if ((upperCase ? StrUpper(value) : value) == kAll)
    {
        // The mark is stored as the flag and also as the one item, so rendering the entry writes
        // "<ALL>" again.
        restriction.m_all = true;
        restriction.m_securities.push_back(kAll);
    }
    else
        restriction.m_securities = GetAllSubStrings(value);
    // The key "SECURITY_X" goes to the instruments as "X", while "A" goes to the classes. A key
    // shorter than the prefix compares unequal, so it needs no length test of its own.
    if (key.compare(0, std::strlen(kSecurityPrefix), kSecurityPrefix) == 0)
        byInstruments[key.substr(std::strlen(kSecurityPrefix))] = std::move(restriction);
    else
        byClasses[key] = std::move(restriction);
}

// Builds the key under which a list stands in a client's or template's margin section. The
// settings share that section, so the suffix tells them apart, and the prefix parts the
// instruments from the classes.
std::string TStorageHub::SecurityListKey(const TSecurityListKind& kind, const std::string& code)
{
    return (kind.byInstruments ? std::string(kSecurityPrefix) : std::string()) + code + kind.suffix;
}

// Finds the map a call works on: scope 0 is the hub's own, 1 that of a client and 2 that of a
// margin template. The result points at live data, not at a copy. On a failed look-up map is left
// as it was.
int32_t TStorageHub::SecurityListMap(const TSecurityListKind& kind, const char* code, int scope,
                                     TSecurityListMap*& map) const
{
    if (scope == 0)
    {
        // Readers and writers share this const look-up, so the constness is cast away here. A
        // reader must leave the map unchanged, as nothing in the type stops it.
        map = &(const_cast<TStorageHub*>(this)->*kind.hubMap);
        return MDL_OK;
    }
    TClientMarginRestrictionsBody* body = nullptr;
    const int32_t found = GetMarginTemplateSettings(code, scope == 2, body);
    if (found != MDL_OK)
        return found;
    map = &(body->*kind.bodyMap);
    return MDL_OK;
}

// Finds the section a list is written to, which is a separate matter from the parsed body that
// SecurityListMap returns. The iterator is set even when the section is missing and may be used
// only after MDL_OK.
int32_t TStorageHub::MarginSectionOf(const char* code, int scope, TIniParser::TSectionIt& section) const
{
    section = m_parser->FindIniSection(MarginSectionName(code, scope));
    if (!m_parser->IsSectionExist(section))
        return scope == 2 ? MDL_TEMPLATE_MISSING : MDL_CLIENT_SECTION_MISSING;
    return MDL_OK;
}

// ---- Readers ----

// In a call on a security list: the list's map of code in scope as map; a
// failed lookup answers its code.
#define HUB_SECURITY_LIST_MAP_OR_RETURN(kind, code, scope)                                                             \
    TSecurityListMap* map = nullptr;                                                                                   \
    if (const int32_t found = SecurityListMap(kind, code, scope, map); found != MDL_OK)                                \
    {                                                                                                                  \
        return found;                                                                                                  \
    }

int32_t TStorageHub::GetSecurityListCodes(const TSecurityListKind& kind, const char* code, int scope,
                                          MDL_Array<char*>** out)
{
    // The global lists need no code, so the callers with scope 0 pass a null one. Every other
    // scope must name its client or template.
    if (out == nullptr || (scope != 0 && IsNullOrEmpty(code)))
        return MDL_INVALID_ARGUMENT;
    HUB_SECURITY_LIST_MAP_OR_RETURN(kind, code, scope)
    if (map->empty())
        return MDL_NOT_FOUND;
    std::set<std::string> codes;
    for (const auto& [listed, entry] : *map)
        codes.insert(listed.substr(0, kCodeLength));
    // The codes are handed out in the map's own order. An empty map has been answered with
    // MDL_NOT_FOUND by this point, so there is at least one code.
    std::vector<std::string> ordered;
    for (const auto& [listed, entry] : *map)
        ordered.push_back(listed);
    return HandOutZeroedCodes(m_memory, ordered, out, kCodeLength);
}

int32_t TStorageHub::GetSecurityListOfCode(const TSecurityListKind& kind, const char* code, int scope,
                                           const char* listed, MDL_Array<char*>** out)
{
    if ((scope != 0 && IsNullOrEmpty(code)) || IsNullOrEmpty(listed) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The map is looked up before the length of the listed code is tested, so a missing client or
    // template is reported ahead of a code that is too long.
    HUB_SECURITY_LIST_MAP_OR_RETURN(kind, code, scope)
    if (std::strlen(listed) > kCodeLength)
        return kind.byInstruments ? MDL_SECURITY_CODE_TOO_LONG : MDL_CLASS_CODE_TOO_LONG;
    // Classes are asked for in upper case, securities as given.
    const auto entry = map->find(kind.byInstruments ? std::string(listed) : StrUpper(listed));
    if (entry == map->end())
        return MDL_NOT_FOUND;
    // For an entry that stands for every member the caller receives the single item "<ALL>" and
    // has to recognise it.
    return HandOutZeroedCodes(m_memory, entry->second.m_securities, out, kCodeLength);
}

// One body serves both record types: Code names the record's 13-byte code field and construct is
// the matching allocator of the store. The two must belong to the same Record.
template <class Record, char (Record::*Code)[13]>
int32_t TStorageHub::GetSecurityListWhole(const TSecurityListKind& kind, const char* code, int scope,
                                          MDL_Array<Record>** out, MDL_Array<Record>* (TMemory::*construct)(uint64_t))
{
    if (out == nullptr || (scope != 0 && IsNullOrEmpty(code)))
        return MDL_INVALID_ARGUMENT;
    HUB_SECURITY_LIST_MAP_OR_RETURN(kind, code, scope)
    if (map->empty())
        return MDL_NOT_FOUND;
    // One record is made for each entry of the map, so the index in the loop below stays within
    // the array.
    MDL_Array<Record>* records = (m_memory.*construct)(map->size());
    std::size_t i = 0;
    for (const auto& [listed, entry] : *map)
    {
        Record& record = records->items[i++];
        // Zeroing the field first terminates the code and keeps stale bytes out of what the caller
        // gets. At most 12 characters are then copied over it.
        std::memset(record.*Code, 0, 13);
        std::memcpy(record.*Code, listed.data(), std::min(listed.size(), kCodeLength));
        // Items are cut to 12 characters before they enter the set, so two stored items that
        // differ only after the twelfth character go out as one.
        std::set<std::string> items;
        for (const std::string& item : entry.m_securities)
            items.insert(item.substr(0, kCodeLength));
        FillCodeList(m_memory, record.list, items);
    }
    *out = records;
    return MDL_OK;
}

// ---- Writers ----

int32_t TStorageHub::CheckSecurityListScope(const char* code, int scope, bool limitName)
{
    // Settles whether a write may go ahead before anything is touched. WriteSecurityLists does not
    // look at the answers of its own look-ups, so every write to a client or a template has to
    // pass here first. The global lists are members of the hub and need no test.
    if (scope == 0)
        return MDL_OK;
    if (IsNullOrEmpty(code))
        return MDL_INVALID_ARGUMENT;
    // The whole-list setter asks for this test. SetSecurityListOfCode leaves it out, and
    // RemoveSecurityList makes its own beforehand, with a separate refusal for clients and for
    // templates.
    if (limitName && std::strlen(code) > kCodeLength)
        return MDL_TEMPLATE_CODE_TOO_LONG;
    TIniParser::TSectionIt section;
    if (const int32_t found = MarginSectionOf(code, scope, section); found != MDL_OK)
        return found;
    // The body must be there before any key is written.
    TClientMarginRestrictionsBody* body = nullptr;
    return GetMarginTemplateSettings(code, scope == 2, body);
}

// Applies one change to a map of lists: everything in removed goes first, then written is added. A
// code found in both therefore ends up with its new list, and a code found only in removed
// disappears.
void TStorageHub::WriteSecurityLists(const TSecurityListKind& kind, const char* code, int scope,
                                     const std::vector<std::string>& removed, const TSecurityListMap& written)
{
    TSecurityListMap* map = nullptr;
    SecurityListMap(kind, code, scope, map);
    if (scope == 0)
    {
        // The hub's lists and those of the firm-wide body the clients' and
        // templates' records take theirs from hold what the saved text will
        // read: each list written goes through both readers as the line it
        // is rendered to (the short-sale list is read in upper case), and the
        // records built on them are read again.
        const TSecurityListKind& byClasses = SecurityListKind(kind.setting, false);
        // Both kinds are needed although only one is being written, because the readers called
        // below pick the map from the key's prefix.
        const TSecurityListKind& byInstruments = SecurityListKind(kind.setting, true);
        // There may be no firm-wide body, and then the hub's own lists alone are changed.
        TClientMarginRestrictionsBody* global = GlobalBaseBody();
        for (const std::string& listed : removed)
        {
            // Entries of a setting read in upper case are stored under upper-case keys. Without
            // this step a request to remove "abc" would miss the stored "ABC".
            const std::string key = kind.upperCase ? StrUpper(listed) : listed;
            map->erase(key);
            if (global != nullptr)
                (global->*kind.bodyMap).erase(key);
        }
        for (const auto& [listed, entry] : written)
        {
            // This is the key as RenderSecurityLists writes it, without the suffix that keys in
            // margin sections carry.
            const std::string key = (kind.byInstruments ? std::string(kSecurityPrefix) : std::string()) + listed;
            const std::string value = ListToString(entry.m_securities, ",");
            ReadHubSecurityListLine(kind.upperCase, key, value, this->*byClasses.hubMap, this->*byInstruments.hubMap);
            // This reader takes the map by instruments first and the one by classes second, the
            // reverse of the call above. Both maps have the same type, so the compiler would not
            // notice a swap.
            if (global != nullptr)
                DL::ReadGlobalSecurityListLine(kind.upperCase, key, value, global->*byInstruments.bodyMap,
                                               global->*byClasses.bodyMap);
        }
        MarginRecordsEdited();
        return;
    }
    // For a client or a template only the text of the section is changed here. The parsed map
    // found above is not edited directly.
    TIniParser::TSectionIt section;
    MarginSectionOf(code, scope, section);
    for (const std::string& listed : removed)
        section->second.erase(SecurityListKey(kind, listed));
    for (const auto& [listed, entry] : written)
        m_parser->SetIniParam(section, SecurityListKey(kind, listed), ListToString(entry.m_securities, ","));
    // Comes after the last key is written, so that the settings are read from the finished section
    // and not from one that has lost its old lists but lacks the new ones.
    MarginSectionEdited(code, scope);
}

// Replaces all lists of one kind in one scope. Every record is checked and gathered into written
// before the first change, so a bad record at the end of the array leaves the stored lists as they
// were. An array without records clears the kind.
template <class Record, char (Record::*Code)[13]>
int32_t TStorageHub::SetSecurityListWhole(const TSecurityListKind& kind, const char* code, int scope,
                                          const MDL_Array<Record>* records)
{
    if (records == nullptr || (records->count != 0 && records->items == nullptr) || (scope != 0 && IsNullOrEmpty(code)))
        return MDL_INVALID_ARGUMENT;
    // Two records with one code would overwrite each other in the map built below and one list
    // would be lost silently, so the call is refused.
    if (CheckDuplicatesInArray(records, Code))
        return MDL_INVALID_ARGUMENT;
    // The two refusals mirror each other: by instruments the code is a security and the items are
    // classes, by classes it is the other way round.
    const int32_t codeTooLong = kind.byInstruments ? MDL_SECURITY_CODE_TOO_LONG : MDL_CLASS_CODE_TOO_LONG;
    const int32_t itemTooLong = kind.byInstruments ? MDL_CLASS_CODE_TOO_LONG : MDL_SECURITY_CODE_TOO_LONG;
    TSecurityListMap written;
    for (uint64_t i = 0; i < records->count; ++i)
    {
        const Record& record = records->items[i];
        // The length is measured within the 13 bytes of the field, so an unterminated field is
        // never read past its end. Such a field gives 13 characters and is refused as too long
        // below.
        const std::string listed(record.*Code, strnlen(record.*Code, 13));
        if (listed.empty() || !IsListCode(listed))
            return MDL_INVALID_ARGUMENT;
        if (listed.size() > kCodeLength)
            return codeTooLong;
        if (const int32_t checked = CheckItems(record.list, itemTooLong); checked != MDL_OK)
            return checked;
        // A record with an empty list still becomes an entry here. In SetSecurityListOfCode, by
        // contrast, an empty list removes the code.
        written[listed] = EntryOf(record.list);
    }
    if (const int32_t checked = CheckSecurityListScope(code, scope, true); checked != MDL_OK)
        return checked;
    TSecurityListMap* map = nullptr;
    SecurityListMap(kind, code, scope, map);
    // The present codes are copied out first, because the write erases from the very map they come
    // from. With "A" and "B" stored and records for "B" and "C", both old lists go and "B" and "C"
    // are written.
    std::vector<std::string> removed;
    for (const auto& [listed, entry] : *map)
        removed.push_back(listed);
    WriteSecurityLists(kind, code, scope, removed, written);
    return MDL_OK;
}

int32_t TStorageHub::SetSecurityListOfCode(const TSecurityListKind& kind, const char* code, int scope,
                                           const char* listed, const MDL_Array<char*>* list)
{
    if (list == nullptr || IsNullOrEmpty(listed) || !IsListCode(listed) || (scope != 0 && IsNullOrEmpty(code)))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(listed) > kCodeLength)
        return kind.byInstruments ? MDL_SECURITY_CODE_TOO_LONG : MDL_CLASS_CODE_TOO_LONG;
    if (const int32_t checked =
            CheckItems(*list, kind.byInstruments ? MDL_CLASS_CODE_TOO_LONG : MDL_SECURITY_CODE_TOO_LONG);
        checked != MDL_OK)
        return checked;
    if (const int32_t checked = CheckSecurityListScope(code, scope, false); checked != MDL_OK)
        return checked;
    // An empty list leaves written empty, and as the code is always passed as removed, the call
    // then just deletes that code's list. Lists of other codes are not touched.
    TSecurityListMap written;
    if (list->count != 0)
        written[listed] = EntryOf(*list);
    WriteSecurityLists(kind, code, scope, {listed}, written);
    return MDL_OK;
}

// Removes all lists of one kind in one scope. For a client or template the length of the name is
// tested before its section is looked for, so an overlong name is not reported as missing.
int32_t TStorageHub::RemoveSecurityList(const TSecurityListKind& kind, const char* code, int scope)
{
    if (scope != 0)
    {
        if (IsNullOrEmpty(code))
            return MDL_INVALID_ARGUMENT;
        if (std::strlen(code) > kCodeLength)
            return scope == 2 ? MDL_TEMPLATE_CODE_TOO_LONG : MDL_CLIENT_CODE_TOO_LONG;
        if (const int32_t checked = CheckSecurityListScope(code, scope, false); checked != MDL_OK)
            return checked;
    }
    TSecurityListMap* map = nullptr;
    SecurityListMap(kind, code, scope, map);
    // Having nothing to remove is reported to the caller, and the section is then neither
    // rewritten nor read again.
    if (map->empty())
        return MDL_NOT_FOUND;
    std::vector<std::string> removed;
    for (const auto& [listed, entry] : *map)
        removed.push_back(listed);
    WriteSecurityLists(kind, code, scope, removed, {});
    return MDL_OK;
}

// Writes the lines that ReadHubSecurityListLine reads back, classes first and instruments after
// them. Class "A" with "X" and "Y" gives "A=X,Y", and instrument "X" with class "A" gives
// "SECURITY_X=A". The section's heading is not part of the text.
void TStorageHub::RenderSecurityLists(const TSecurityListMap& byClasses, const TSecurityListMap& byInstruments,
                                      std::string* text)
{
    // Whatever the caller's string held is dropped, so the text is replaced and not extended.
    text->clear();
    for (const auto& [listed, entry] : byClasses)
        *text += listed + "=" + ListToString(entry.m_securities, ",") + "\n";
    for (const auto& [listed, entry] : byInstruments)
        *text += kSecurityPrefix + listed + "=" + ListToString(entry.m_securities, ",") + "\n";
}

// ---- The calls of every setting ----

#define HUB_SECURITY_LIST_SCOPE(S, T, scope, codeParam, codeArg)                                                       \
    int32_t TStorageHub::GetClassListFrom##T##S##ByClasses(codeParam MDL_Array<char*>** out)                           \
    {                                                                                                                  \
        return GetSecurityListCodes(SecurityListKind(esl##S, false), codeArg, scope, out);                             \
    }                                                                                                                  \
    int32_t TStorageHub::GetInstrListFrom##T##S##ByInstruments(codeParam MDL_Array<char*>** out)                       \
    {                                                                                                                  \
        return GetSecurityListCodes(SecurityListKind(esl##S, true), codeArg, scope, out);                              \
    }                                                                                                                  \
    int32_t TStorageHub::GetInstrListForClassFrom##T##S##ByClasses(codeParam const char* classCode,                    \
                                                                   MDL_Array<char*>** out)                             \
    {                                                                                                                  \
        return GetSecurityListOfCode(SecurityListKind(esl##S, false), codeArg, scope, classCode, out);                 \
    }                                                                                                                  \
    int32_t TStorageHub::GetClassListForInstrFrom##T##S##ByInstruments(codeParam const char* secCode,                  \
                                                                       MDL_Array<char*>** out)                         \
    {                                                                                                                  \
        return GetSecurityListOfCode(SecurityListKind(esl##S, true), codeArg, scope, secCode, out);                    \
    }                                                                                                                  \
    int32_t TStorageHub::Get##S##ByClassesFrom##T(codeParam MDL_Array<MDL_StringListToClass>** out)                    \
    {                                                                                                                  \
        return GetSecurityListWhole<MDL_StringListToClass, &MDL_StringListToClass::classCode>(                         \
            SecurityListKind(esl##S, false), codeArg, scope, out, &TMemory::ConstructArrayOfStringListToClass);        \
    }                                                                                                                  \
    int32_t TStorageHub::Get##S##ByInstrumentsFrom##T(codeParam MDL_Array<MDL_StringListToSec>** out)                  \
    {                                                                                                                  \
        return GetSecurityListWhole<MDL_StringListToSec, &MDL_StringListToSec::secCode>(                               \
            SecurityListKind(esl##S, true), codeArg, scope, out, &TMemory::ConstructArrayOfStringListToSec);           \
    }                                                                                                                  \
    int32_t TStorageHub::Set##S##ByClassesTo##T(codeParam const MDL_Array<MDL_StringListToClass>* records)             \
    {                                                                                                                  \
        return SetSecurityListWhole<MDL_StringListToClass, &MDL_StringListToClass::classCode>(                         \
            SecurityListKind(esl##S, false), codeArg, scope, records);                                                 \
    }                                                                                                                  \
    int32_t TStorageHub::Set##S##ByInstrumentsTo##T(codeParam const MDL_Array<MDL_StringListToSec>* records)           \
    {                                                                                                                  \
        return SetSecurityListWhole<MDL_StringListToSec, &MDL_StringListToSec::secCode>(                               \
            SecurityListKind(esl##S, true), codeArg, scope, records);                                                  \
    }                                                                                                                  \
    int32_t TStorageHub::SetInstrListForClassTo##T##S##ByClasses(codeParam const char* classCode,                      \
                                                                 const MDL_Array<char*>* list)                         \
    {                                                                                                                  \
        return SetSecurityListOfCode(SecurityListKind(esl##S, false), codeArg, scope, classCode, list);                \
    }                                                                                                                  \
    int32_t TStorageHub::SetClassListForInstrTo##T##S##ByInstruments(codeParam const char* secCode,                    \
                                                                     const MDL_Array<char*>* list)                     \
    {                                                                                                                  \
        return SetSecurityListOfCode(SecurityListKind(esl##S, true), codeArg, scope, secCode, list);                   \
    }

// Each row of the .def file produces ten getters and setters for each of three scopes, six
// removers and one renderer. Their full names are pasted together here, so a text search for one
// of them will not lead to its definition.
#define HUB_SECURITY_LIST(S, section, suffix, hubByClasses, hubByInstruments, bodyByClasses, bodyByInstruments,        \
                          upperCase)                                                                                   \
    HUB_SECURITY_LIST_SCOPE(S, Global, 0, , nullptr)                                                                   \
    HUB_SECURITY_LIST_SCOPE(S, MarginTemplate, 2, const char* templateName HUB_COMMA, templateName)                    \
    HUB_SECURITY_LIST_SCOPE(S, ClientSettings, 1, const char* clientCode HUB_COMMA, clientCode)                        \
    HUB_SECURITY_LIST_REMOVE(S, Global, , nullptr, 0)                                                                  \
    HUB_SECURITY_LIST_REMOVE(S, MarginTemplate, const char* templateName, templateName, 2)                             \
    HUB_SECURITY_LIST_REMOVE(S, ClientSettings, const char* clientCode, clientCode, 1)                                 \
    void TStorageHub::SettingToStrGlobal##S(const TSection* /*section*/, std::string* text) const                      \
    {                                                                                                                  \
        RenderSecurityLists(hubByClasses, hubByInstruments, text);                                                     \
    }
// Both removes of one target: the lists by classes and by instruments.
#define HUB_SECURITY_LIST_REMOVE(S, T, codeParam, codeArg, scope)                                                      \
    int32_t TStorageHub::Remove##S##ByClassesFrom##T(codeParam)                                                        \
    {                                                                                                                  \
        return RemoveSecurityList(SecurityListKind(esl##S, false), codeArg, scope);                                    \
    }                                                                                                                  \
    int32_t TStorageHub::Remove##S##ByInstrumentsFrom##T(codeParam)                                                    \
    {                                                                                                                  \
        return RemoveSecurityList(SecurityListKind(esl##S, true), codeArg, scope);                                     \
    }
// A bare comma inside a macro argument would split it in two. This name becomes a comma only after
// the arguments have been told apart, which lets the scope's parameter bring its own separator
// while the global scope passes nothing.
#define HUB_COMMA ,
#include "HubSecurityLists.def"
#undef HUB_COMMA
#undef HUB_SECURITY_LIST
#undef HUB_SECURITY_LIST_SCOPE
#undef HUB_SECURITY_LIST_REMOVE

// ---- The engine's questions ----

bool TStorageHub::IsSecurityListed(TClientSettingsData& context, const TSecurityListQuestion& question,
                                   const char* classCode, const char* secCode, int limitKind) const
{
    // Answers whether a class and security pair is on the lists that apply to a client at one
    // limit kind. What to answer for a null code differs between the questions and comes from the
    // question's row.
    if (classCode == nullptr || secCode == nullptr)
        return question.nullAnswer;
    const TClientMarginRestrictions* record = GetPClientMarginRestrictions(context);
    if (record == nullptr)
        return false;
    const TClientMarginRestrictionsBody* body = BodyOfLimitKind(*record, limitKind);
    // When the body tells this check to be ignored, the fixed answer of the question is returned
    // and no list is consulted.
    if (body != nullptr && body->*question.ignoreFlag)
        return question.ignoredAnswer;
    const TSecurityListKind& classKind = SecurityListKind(question.setting, false);
    const TSecurityListKind& securityKind = SecurityListKind(question.setting, true);
    // The hub's lists are the starting point and remain in force when the client has no body for
    // the limit kind.
    const TSecurityListMap* byClass = &(this->*classKind.hubMap);
    const TSecurityListMap* bySecurity = &(this->*securityKind.hubMap);
    if (body != nullptr)
    {
        // 2 the body's own list, 1 that of the limit-kind-0 body (the
        // firm-wide one without such a body), else the firm-wide one.
        const auto zero = record->find(0);
        const TClientMarginRestrictionsBody* base = zero == record->end() ? nullptr : &zero->second;
        const auto follow = [&](int32_t source, const TSecurityListKind& kind, const TSecurityListMap* global)
        {
            if (source == 2)
                return &(body->*kind.bodyMap);
            if (source == 1 && base != nullptr)
                return &(base->*kind.bodyMap);
            return global;
        };
        // The two lists are followed separately, so a body may use its own list by classes
        // together with the hub's list by instruments.
        byClass = follow(body->*question.byClassSource, classKind, byClass);
        bySecurity = follow(body->*question.bySecuritySource, securityKind, bySecurity);
    }
    // The pointers are compared, not the contents: the question passes to the general restrictions
    // only when both lists in force are the hub's own and both are empty. An empty list of a body
    // does not lead there.
    if (question.fallsBackOnLimits && byClass == &(this->*classKind.hubMap) &&
        bySecurity == &(this->*securityKind.hubMap) && byClass->empty() && bySecurity->empty())
        return IsSecurityRestricted(context, classCode, secCode, limitKind);
    const std::string classText = question.upperClass ? StrUpper(classCode) : std::string(classCode);
    const auto lists = [](const TSecurityRestrictions& entry, const std::string& code)
    {
        return entry.m_all ||
               std::find(entry.m_securities.begin(), entry.m_securities.end(), code) != entry.m_securities.end();
    };
    // Either list is enough. If "X" lists class "A", the pair is found here; otherwise it is still
    // found below when "A" lists "X". The order of the two searches does not affect the answer.
    if (const auto security = bySecurity->find(secCode);
        security != bySecurity->end() && lists(security->second, classText))
        return true;
    const auto entry = byClass->find(classText);
    return entry != byClass->end() && lists(entry->second, secCode);
}

// Each row becomes one public question with its own constant, built on the first call. The values
// fill TSecurityListQuestion by position, so the row, the macro and the type must keep the same
// order.
#define HUB_SECURITY_LIST_QUESTION(member, setting, ignoreFlag, ignoredAnswer, byClassSource, bySecuritySource,        \
                                   upperClass, fallsBackOnLimits, nullAnswer)                                          \
    bool TStorageHub::member(TClientSettingsData& context, const char* classCode, const char* secCode, int limitKind)  \
        const                                                                                                          \
    {                                                                                                                  \
        static const TSecurityListQuestion question{setting,                                                           \
                                                    &TClientMarginRestrictionsBody::ignoreFlag,                        \
                                                    ignoredAnswer,                                                     \
                                                    &TClientMarginRestrictionsBody::byClassSource,                     \
                                                    &TClientMarginRestrictionsBody::bySecuritySource,                  \
                                                    upperClass,                                                        \
                                                    fallsBackOnLimits,                                                 \
                                                    nullAnswer};                                                       \
        return IsSecurityListed(context, question, classCode, secCode, limitKind);                                     \
    }
#include "HubSecurityListQuestions.def"
#undef HUB_SECURITY_LIST_QUESTION
#undef HUB_SECURITY_LIST_MAP_OR_RETURN
} // namespace DL
