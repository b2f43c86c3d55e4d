// Limit kinds: the firm's list in the General section, the lists of a
// client's or a margin template's margin sections, the lists of classes,
// securities and settle codes assigned to limit kinds, and the rule by
// which one operation of a client finds its limit kind and the chain of
// kinds after it.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "CodeLists.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"
#include "TIniSettingCacheMargin.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace DL
{
namespace
{
// The longest code the setters here accept, without its terminator; the 13-byte buffers of
// FillCodes are this plus one.
constexpr std::size_t kCodeLength = 12;

// A limit-kind list in the order of its texts compared as strings, each
// text once, read in base 10.
std::vector<int> KindsInTextOrder(const std::string& value)
{
    // The set both sorts and removes repeats, and it does so on the texts, not the numbers:
    // "2,10,2" becomes {"10", "2"} and then {10, 2}. Texts such as "2" and "02" differ, so both
    // stay and the kind 2 comes out twice.
    const std::vector<std::string> items = BoardListToVector(value.c_str(), ',', true);
    const std::set<std::string> texts(items.begin(), items.end());
    std::vector<int> kinds;
    for (const std::string& text : texts)
        kinds.push_back(TIniParser::ReadInt(text));
    return kinds;
}

// The list handed in as text: 0, or 3 for a null list, a count without
// items or a negative kind.
int32_t KindsText(const MDL_Array<int>* kinds, std::string& text)
{
    // A null items pointer is accepted when count is 0, since the loop then reads nothing; the
    // text stays empty, which the setters take as "remove the key".
    if (kinds == nullptr || (kinds->count != 0 && kinds->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    text.clear();
    for (uint64_t i = 0; i < kinds->count; ++i)
    {
        // On a negative kind the text may already hold the earlier kinds, so a caller must not use
        // it unless the result is MDL_OK.
        if (kinds->items[i] < 0)
            return MDL_INVALID_ARGUMENT;
        text += (i == 0 ? "" : ",") + std::to_string(kinds->items[i]);
    }
    return MDL_OK;
}

// Codes into a list of 13-byte texts held by an element of a list record.
void FillCodes(TMemory& memory, MDL_Array<char*>& list, const std::vector<std::string>& codes)
{
    // Each buffer has room for 12 characters and a terminator. Clearing all 13 bytes first and
    // copying at most 12 leaves the last byte zero, so a longer code is cut but still ends
    // properly.
    memory.ConstructArrayStringsByRef(list, codes.size(), kCodeLength + 1);
    for (std::size_t i = 0; i < codes.size(); ++i)
    {
        std::memset(list.items[i], 0, kCodeLength + 1);
        std::memcpy(list.items[i], codes[i].data(), std::min(codes[i].size(), kCodeLength));
    }
}

// The limit-kind-0 body of a margin record, or null.
TClientMarginRestrictionsBody* BaseBody(TClientMarginRestrictions* record)
{
    // Accepts null so that callers can pass the result of a record lookup straight in. The body is
    // found, not created, and the pointer goes into the record itself, so it must not be kept
    // across an edit that rebuilds the record.
    if (record == nullptr)
        return nullptr;
    const auto body = record->find(0);
    return body == record->end() ? nullptr : &body->second;
}
} // namespace

// ---- Limit-kind lists ----

bool TStorageHub::IsLimitKindExistInGeneral(int limitKind) const
{
    const DL::TIniFound value =
        TIniParser::FindParam(m_parser->SectionOf(TIniParser::GetIniSectCode(iscGeneral)), TIniParser::ipcLimitKinds);
    // Without a LimitKinds value no kind exists, not even 0; once the value is there, kind 0
    // exists whether or not the list names it. With "1,2" the kinds 0, 1 and 2 pass and 3 does
    // not.
    if (value == nullptr)
        return false;
    if (limitKind == 0)
        return true;
    const std::vector<int> kinds = KindsInTextOrder(*value);
    return std::find(kinds.begin(), kinds.end(), limitKind) != kinds.end();
}

// The shared last step of the kind getters: the list is allocated through m_memory, filled, and
// only then stored in out. An empty vector takes the same path, so "no kinds" is a successful
// answer and not an error.
int32_t TStorageHub::HandOutKinds(const std::vector<int>& kinds, MDL_Array<int>** out)
{
    MDL_Array<int>* list = m_memory.ConstructArrayIntNumbers(kinds.size());
    std::copy(kinds.begin(), kinds.end(), list->items);
    *out = list;
    return MDL_OK;
}

int32_t TStorageHub::GetGlobalLimitKinds(MDL_Array<int>** out)
{
    HUB_GENERAL_OUT_OR_RETURN(out)
    const TSection* general = m_parser->SectionOf(TIniParser::GetIniSectCode(iscGeneral));
    // A missing section and a missing key both end in an empty list with MDL_OK, so a caller can't
    // tell them from each other by the result.
    const DL::TIniFound value =
        general == nullptr ? nullptr : TIniParser::FindParam(general, TIniParser::ipcLimitKinds);
    return HandOutKinds(value == nullptr ? std::vector<int>() : KindsInTextOrder(*value), out);
}

int32_t TStorageHub::SetGlobalLimitKinds(const MDL_Array<int>* kinds)
{
    std::string text;
    // The list is checked and turned into text before the parser is touched, so a refused list
    // leaves the settings as they were.
    if (const int32_t checked = KindsText(kinds, text); checked != MDL_OK)
        return checked;
    const auto general = m_parser->FindIniSection(TIniParser::GetIniSectCode(iscGeneral));
    // An empty list removes the key instead of writing an empty value. From then on
    // IsLimitKindExistInGeneral refuses every kind, 0 included, and the calls that go through
    // LimitKindsSection answer MDL_NOT_FOUND.
    if (text.empty())
    {
        if (m_parser->IsSectionExist(general))
            general->second.erase(TIniParser::GetIniParamCode(TIniParser::ipcLimitKinds));
        SectionIndexesEdited();
        return MDL_OK;
    }
    m_parser->SetIniParam(GeneralSection(), TIniParser::GetIniParamCode(TIniParser::ipcLimitKinds), text);
    SectionIndexesEdited();
    return MDL_OK;
}

// Checks the owner's code and kind and builds the name of its margin section. The order of the
// checks decides which error is returned when several apply: bad arguments, then the code's
// length, then a kind unknown to General, then a missing section. The section text is already
// filled when the last check fails, so only the result tells whether it can be used.
int32_t TStorageHub::LimitKindsSection(const char* code, int limitKind, bool isTemplate, std::string& section) const
{
    if (IsNullOrEmpty(code) || limitKind < 0)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(code) > kCodeLength)
        return isTemplate ? MDL_TEMPLATE_CODE_TOO_LONG : MDL_CLIENT_CODE_TOO_LONG;
    if (!IsLimitKindExistInGeneral(limitKind))
        return MDL_NOT_FOUND;
    // The cast to unsigned long loses nothing, because negative kinds were refused above.
    if (isTemplate)
        TIniParser::GetMarginTemplateSectionCode(&section, code, static_cast<unsigned long>(limitKind));
    else
        TIniParser::GetMarginClientSettingsSectionCode(&section, code, static_cast<unsigned long>(limitKind));
    if (!m_parser->IsSectionExist(section))
        return isTemplate ? MDL_TEMPLATE_MISSING : MDL_CLIENT_SECTION_MISSING;
    return MDL_OK;
}

int32_t TStorageHub::GetLimitKindsOf(const char* code, int limitKind, bool isTemplate, MDL_Array<int>** out)
{
    // Tested before anything else, so a null out wins over each error LimitKindsSection could
    // return.
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::string section;
    if (const int32_t found = LimitKindsSection(code, limitKind, isTemplate, section); found != MDL_OK)
        return found;
    const DL::TIniFound value = TIniParser::FindParam(m_parser->SectionOf(section), TIniParser::ipcLimitKinds);
    // An existing section without its own LimitKinds key gives an empty list; nothing is taken
    // from another section here. For the kinds in the parsed record, see ClientLimitKinds.
    return HandOutKinds(value == nullptr ? std::vector<int>() : KindsInTextOrder(*value), out);
}

int32_t TStorageHub::SetLimitKindsOf(const char* code, int limitKind, bool isTemplate, const MDL_Array<int>* kinds)
{
    // The first three checks are those of LimitKindsSection, made here so that they come before
    // the check of the list's contents. A negative kind in the list is therefore reported after an
    // unknown limitKind but before a missing section.
    if (IsNullOrEmpty(code) || limitKind < 0 || kinds == nullptr || (kinds->count != 0 && kinds->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(code) > kCodeLength)
        return isTemplate ? MDL_TEMPLATE_CODE_TOO_LONG : MDL_CLIENT_CODE_TOO_LONG;
    if (!IsLimitKindExistInGeneral(limitKind))
        return MDL_NOT_FOUND;
    std::string text;
    if (const int32_t checked = KindsText(kinds, text); checked != MDL_OK)
        return checked;
    std::string section;
    if (const int32_t found = LimitKindsSection(code, limitKind, isTemplate, section); found != MDL_OK)
        return found;
    // LimitKindsSection has just confirmed that the section exists, so the iterator can be
    // dereferenced without another test.
    const auto it = m_parser->FindIniSection(section);
    if (text.empty())
        it->second.erase(TIniParser::GetIniParamCode(TIniParser::ipcLimitKinds));
    else
        m_parser->SetIniParam(it, TIniParser::GetIniParamCode(TIniParser::ipcLimitKinds), text);
    // Must follow the edit, since the record is parsed again from the sections as they now stand.
    LimitKindsEdited(code, isTemplate);
    return MDL_OK;
}

void TStorageHub::LimitKindsEdited(const std::string& code, bool isTemplate)
{
    // The parsed bodies read "LimitKinds" with their inheritance, so the
    // record is read anew from the edited sections.
    m_clientMarginCache->ReparseSettings(code, isTemplate);
    SectionIndexesEdited();
}

int32_t TStorageHub::GetClientSettingsLimitKinds(const char* clientCode, int limitKind, MDL_Array<int>** out)
{
    // false picks the client section and the client error codes; the template twin below passes
    // true.
    return GetLimitKindsOf(clientCode, limitKind, false, out);
}

int32_t TStorageHub::GetMarginTemplateLimitKinds(const char* templateName, int limitKind, MDL_Array<int>** out)
{
    return GetLimitKindsOf(templateName, limitKind, true, out);
}

int32_t TStorageHub::SetClientSettingsLimitKinds(const char* clientCode, int limitKind, const MDL_Array<int>* kinds)
{
    return SetLimitKindsOf(clientCode, limitKind, false, kinds);
}

int32_t TStorageHub::SetMarginTemplateLimitKinds(const char* templateName, int limitKind, const MDL_Array<int>* kinds)
{
    return SetLimitKindsOf(templateName, limitKind, true, kinds);
}

// ---- Engine queries on a client context ----

std::vector<int32_t> TStorageHub::ClientAllLimitKinds(const TClientSettingsData& context) const
{
    // Takes the list kept on the whole record, while ClientLimitKinds takes the one of the body
    // that the context selects. Both return a copy, empty when nothing is found.
    const TClientMarginRestrictions* record = GetPClientMarginRestrictions(context);
    return record == nullptr ? std::vector<int32_t>() : record->m_limitKinds;
}

std::vector<int32_t> TStorageHub::ClientLimitKinds(const TClientSettingsData& context) const
{
    const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);
    return body == nullptr ? std::vector<int32_t>() : body->m_limitKinds;
}

bool TStorageHub::IsLastLimitKind(const TClientSettingsData& context, int limitKind) const
{
    // An empty list has no last kind, so the answer is false for every limitKind; the test also
    // guards back(), which must not be called on an empty vector.
    const std::vector<int32_t> kinds = ClientLimitKinds(context);
    return !kinds.empty() && kinds.back() == limitKind;
}

int TStorageHub::ClassToLimitKind(const TClientSettingsData& context, const char* classCode) const
{
    // Looks only in the client's own limit-kind-0 body and does not fall back to the global
    // settings, unlike GetLimitKindForOperationFromIni. The result 0 can mean either that the
    // class is assigned to kind 0 or that it is not assigned at all.
    const TClientMarginRestrictionsBody* body = BaseBody(GetPClientMarginRestrictions(context));
    if (body == nullptr || IsNullOrEmpty(classCode))
        return 0;
    // The map is searched with the class code in upper case, so the caller may pass it in any
    // case.
    const auto found = body->m_classLimitKinds.first.find(StrUpper(classCode));
    return found == body->m_classLimitKinds.first.end() ? 0 : found->second;
}

namespace
{
// The kind that the first body holding key gives it in the map mapOf picks
// out of a body (bodies may be null): true with it in kind, false when no
// body holds key.
template <class Bodies, class Key, class MapOf>
bool FirstKindOf(const Bodies& bodies, const Key& key, int& kind, MapOf mapOf)
{
    // The order of bodies is their priority: the search stops at the first body that has the key,
    // and later ones are not consulted even if they give another kind. kind is left untouched when
    // the result is false.
    for (const TClientMarginRestrictionsBody* body : bodies)
    {
        if (body == nullptr)
            continue;
        const auto& map = mapOf(*body);
        if (const auto found = map.find(key); found != map.end())
        {
            kind = found->second;
            return true;
        }
    }
    return false;
}
} // namespace

// Searches from the most specific assignment to the least: the security, then the class with its
// settle code, then the class alone, and 0 if none is found. Each step asks the client's body and
// then the global one before the next step starts, so a global assignment of a security wins over
// a client's assignment of its class. If the client puts the class in kind 2 and the global
// settings put the security in kind 1, the result is 1.
int TStorageHub::GetLimitKindForOperationFromIni(const TClientSettingsData& context, const char* secCode,
                                                 const char* classCode, const char* settleCode) const
{
    const TClientMarginRestrictionsBody* client = BaseBody(GetPClientMarginRestrictions(context));
    const TClientMarginRestrictionsBody* global = BaseBody(m_clientMarginCache->GetGlobalSettings());
    const TClientMarginRestrictionsBody* bodies[] = {client, global};
    int kind = 0;
    // The security code is searched exactly as given, while class and settle codes are put in
    // upper case first. The explicit reference return type of the lambdas keeps each lookup from
    // copying the whole map.
    if (!IsNullOrEmpty(secCode) &&
        FirstKindOf(
            bodies, std::string(secCode), kind,
            [](const TClientMarginRestrictionsBody& body) -> const auto& { return body.m_securityLimitKinds.first; }))
        return kind;
    // The key is a pair, so both codes are needed; without a settle code the search goes straight
    // on to the class.
    if (!IsNullOrEmpty(settleCode) && !IsNullOrEmpty(classCode) &&
        FirstKindOf(
            bodies, std::make_pair(StrUpper(classCode), StrUpper(settleCode)), kind,
            [](const TClientMarginRestrictionsBody& body) -> const auto& { return body.m_settleCodeLimitKinds; }))
        return kind;
    if (!IsNullOrEmpty(classCode) &&
        FirstKindOf(
            bodies, StrUpper(classCode), kind,
            [](const TClientMarginRestrictionsBody& body) -> const auto& { return body.m_classLimitKinds.first; }))
        return kind;
    // Reached when no list names the operation. A caller can't tell this from an explicit
    // assignment to kind 0.
    return 0;
}

void TStorageHub::GetChainLimitKindsForOperation(std::vector<int>* chain, const char* secCode, const char* classCode,
                                                 const char* settleCode, const TClientSettingsData& context) const
{
    // A null chain is simply ignored. Otherwise the chain is cleared first and always ends up with
    // at least one kind, which GetLimitKindForOperation relies on.
    if (chain == nullptr)
        return;
    chain->clear();
    const int kind = GetLimitKindForOperationFromIni(context, secCode, classCode, settleCode);
    const std::vector<int32_t> kinds = ClientLimitKinds(context);
    // With no kinds listed for the client the chain is {0}, and the kind found above is not used.
    if (kinds.empty())
    {
        chain->push_back(0);
        return;
    }
    // Starts from the last kind, which stays the choice when the operation's kind is equal to it
    // or beyond it. With kinds {0, 2, 5} and kind 7 the chain is {5}.
    std::size_t start = kinds.size() - 1;
    if (kind < kinds.back())
    {
        // Finds the first listed kind not below the operation's kind. With {0, 2, 5}, kind 1
        // starts at 2 and gives {2, 5}, while kind 3 matches nothing before the last item and
        // gives {5}. The loop can leave out the last item because start already points to it. The
        // scan goes by position, so the result depends on the order in which the kinds are kept.
        for (std::size_t i = 0; i + 1 < kinds.size(); ++i)
        {
            if (kinds[i] >= kind)
            {
                start = i;
                break;
            }
        }
    }
    // For such a class only the starting kind is kept and the chain is not continued: {2} instead
    // of {2, 5} in the case above.
    if (classCode != nullptr && IsClassWithoutLimitKinds(classCode))
        chain->push_back(kinds[start]);
    else
        chain->assign(kinds.begin() + static_cast<std::ptrdiff_t>(start), kinds.end());
}

int TStorageHub::GetLimitKindForOperation(const TClientSettingsData& context, const char* secCode,
                                          const char* classCode, const char* settleCode) const
{
    std::vector<int> chain;
    GetChainLimitKindsForOperation(&chain, secCode, classCode, settleCode, context);
    // front() needs a chain that is not empty, and each path of GetChainLimitKindsForOperation
    // with a non-null chain adds a kind. The result is a kind from the client's list, or 0 without
    // one, so it can differ from the kind assigned to the operation.
    return chain.front();
}

// ---- Lists assigned to limit kinds ----

TClientMarginRestrictionsBody* TStorageHub::LimitKindsBody(const char* code, int scope, int32_t& result) const
{
    // Scope 0 is the global record and ignores code, which is why the global wrappers can pass
    // nullptr. Scope 2 looks code up as a margin template, other values as a client.
    if (scope == 0)
    {
        TClientMarginRestrictionsBody* body = BaseBody(m_clientMarginCache->GetGlobalSettings());
        result = body == nullptr ? MDL_NOT_FOUND : MDL_OK;
        return body;
    }
    TClientMarginRestrictions* record = nullptr;
    result = GetMarginSettingsByCode(code, scope == 2, record);
    if (result != MDL_OK)
        return nullptr;
    TClientMarginRestrictionsBody* body = BaseBody(record);
    // A record without a limit-kind-0 body counts as not found. So a null return always comes with
    // a result other than MDL_OK, and callers need to test only the pointer.
    if (body == nullptr)
        result = MDL_NOT_FOUND;
    return body;
}

// One getter for both the class and the security lists. The member pointers pick the body's field,
// the record's list of codes and the allocator for that record type. The field's second part, from
// a kind to its codes, gives one record per kind; the first part, from a code to its kind, serves
// the lookups above.
template <class Record>
int32_t TStorageHub::GetLimitKinds_Body(const char* code, int scope, MDL_Array<Record>** out,
                                        TLimitKindsOfCodes TClientMarginRestrictionsBody::*kinds,
                                        MDL_Array<char*> Record::*codes,
                                        MDL_Array<Record>* (TMemory::*construct)(uint64_t))
{
    HUB_MARGIN_OUT_BODY_OR_RETURN(out, code, scope)
    return HandOutEach(
        out, (body->*kinds).second, [&](std::size_t count) { return (m_memory.*construct)(count); },
        [&](Record& record, const auto& entry)
        {
            record.limitKind = entry.first;
            // The codes are copied into buffers taken from m_memory, so the record does not point
            // into the body's strings.
            FillCodes(m_memory, record.*codes, entry.second);
        });
}

int32_t TStorageHub::GetClassToLimitKind_Body(const char* code, int scope, MDL_Array<MDL_ClassToLimitKind>** out)
{
    return GetLimitKinds_Body(code, scope, out, &TClientMarginRestrictionsBody::m_classLimitKinds,
                              &MDL_ClassToLimitKind::lsClasses, &TMemory::ConstructArrayClassToLimitKind);
}

int32_t TStorageHub::GetSecurityToLimitKind_Body(const char* code, int scope, MDL_Array<MDL_SecToLimitKind>** out)
{
    return GetLimitKinds_Body(code, scope, out, &TClientMarginRestrictionsBody::m_securityLimitKinds,
                              &MDL_SecToLimitKind::lsSecurities, &TMemory::ConstructArraySecToLimitKind);
}

// The getters of one kind list on each owner: the firm (scope 0), a
// client (1) and a margin template (2).
#define HUB_LIMIT_KIND_GETTERS(Kind, Record)                                                                           \
    int32_t TStorageHub::Get##Kind##ToLimitKindFromGlobal(MDL_Array<Record>** out)                                     \
    {                                                                                                                  \
        return Get##Kind##ToLimitKind_Body(nullptr, 0, out);                                                           \
    }                                                                                                                  \
    int32_t TStorageHub::Get##Kind##ToLimitKindFromClientSettings(const char* clientCode, MDL_Array<Record>** out)     \
    {                                                                                                                  \
        return Get##Kind##ToLimitKind_Body(clientCode, 1, out);                                                        \
    }                                                                                                                  \
    int32_t TStorageHub::Get##Kind##ToLimitKindFromMarginTemplate(const char* templateName, MDL_Array<Record>** out)   \
    {                                                                                                                  \
        return Get##Kind##ToLimitKind_Body(templateName, 2, out);                                                      \
    }
// Each line defines three getters, which differ only in the scope number and in passing the
// owner's code or nullptr.
HUB_LIMIT_KIND_GETTERS(Class, MDL_ClassToLimitKind)
HUB_LIMIT_KIND_GETTERS(Security, MDL_SecToLimitKind)
#undef HUB_LIMIT_KIND_GETTERS

// ---- Client margin schemes ----

void TStorageHub::ClientLagsEdited()
{
    // Both maps are read again from the text: "DEFAULT" from General
    // "CREDITLAG", then the section's keys.
    ReadCreditLags(
        TIniParser::FindParam(m_parser->SectionOf(TIniParser::GetIniSectCode(iscGeneral)), std::string("CREDITLAG")));
}

int32_t TStorageHub::GetClientMarginSchemeListFromGlobal(MDL_Array<MDL_ClientLag>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const TSection* section = m_parser->SectionOf(TIniParser::GetIniSectCode(iscClientLag));
    // A section that is there but has no keys is treated like a missing one.
    // RemoveClientMarginSchemeFromGlobal can leave such a section behind when it erases the last
    // key.
    if (section == nullptr || section->empty())
        return MDL_NOT_FOUND;
    std::vector<MDL_ClientLag> records;
    for (const auto& [key, value] : *section)
    {
        const int32_t scheme = TIniParser::ReadInt(value);
        // One value out of range fails the whole call. The records are gathered in a local vector
        // first, so nothing has been allocated or stored in out by then.
        if (scheme < MDL_CLIENT_LAG_MIN || scheme > MDL_CLIENT_LAG_MAX)
            return MDL_INVALID_ARGUMENT;
        MDL_ClientLag record{};
        // Copies at most 12 characters of the key into a record that starts zeroed, so a longer
        // key is cut.
        std::memcpy(record.clientCode, key.data(), std::min(key.size(), kCodeLength));
        record.lagType = scheme;
        records.push_back(record);
    }
    MDL_Array<MDL_ClientLag>* list = m_memory.ConstructArrayClientLag(records.size());
    std::copy(records.begin(), records.end(), list->items);
    *out = list;
    return MDL_OK;
}

int32_t TStorageHub::SetClientMarginSchemeListToGlobal(const MDL_Array<MDL_ClientLag>* list)
{
    if (list == nullptr || (list->count != 0 && list->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // Codes and schemes are gathered here while they are checked, so a refused record returns
    // before the old section is removed.
    std::vector<std::pair<std::string, int32_t>> written;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        const MDL_ClientLag& record = list->items[i];
        // A field filled to its last byte has no terminator, so the length is bounded by the size
        // of the field and not by strlen alone.
        const std::string code(record.clientCode, strnlen(record.clientCode, sizeof record.clientCode));
        if (record.lagType < MDL_CLIENT_LAG_MIN || record.lagType > MDL_CLIENT_LAG_MAX || code.empty() || code == "*")
            return MDL_INVALID_ARGUMENT;
        // Control characters, blanks and the signs that structure ini text are refused, since the
        // code becomes a key. The cast matters where char is signed: without it, bytes from 0x80
        // up would be negative and be refused as control characters.
        for (const char c : code)
            if (static_cast<unsigned char>(c) < 0x20 || c == ';' || c == '[' || c == ']' || c == '=' || c == ' ')
                return MDL_INVALID_ARGUMENT;
        // Tested after the characters, so a code that is both too long and malformed gives
        // MDL_INVALID_ARGUMENT.
        if (code.size() > kCodeLength)
            return MDL_CLIENT_CODE_TOO_LONG;
        written.emplace_back(code, record.lagType);
    }
    const std::string name = TIniParser::GetIniSectCode(iscClientLag);
    // The list replaces the section whole, so codes that it doesn't name are gone. An empty list
    // leaves no section at all, and the getter then answers MDL_NOT_FOUND rather than an empty
    // list.
    m_parser->RemoveIniSection(name);
    if (!written.empty())
    {
        const auto section = m_parser->FindOrCreateIniSection(name);
        for (const auto& [code, scheme] : written)
            m_parser->SetIniParam(section, code, std::to_string(scheme));
    }
    TemplatesEdited();
    // Reads the maps again from the text, so it has to come after the last SetIniParam.
    ClientLagsEdited();
    return MDL_OK;
}

int32_t TStorageHub::RemoveClientMarginSchemeFromGlobal(const char* code)
{
    if (IsNullOrEmpty(code))
        return MDL_INVALID_ARGUMENT;
    const auto section = m_parser->FindIniSection(TIniParser::GetIniSectCode(iscClientLag));
    // The existence test must come first, because the iterator of a missing section can't be
    // dereferenced. erase returns how many keys went, so an unknown code is reported as
    // MDL_NOT_FOUND and nothing is read again.
    if (!m_parser->IsSectionExist(section) || section->second.erase(code) == 0)
        return MDL_NOT_FOUND;
    ClientLagsEdited();
    return MDL_OK;
}

// ---- Lists assigned to kinds, replaced whole ----

int32_t TStorageHub::SetKindLists(const char* code, int scope, bool classes,
                                  const std::vector<std::pair<int, const MDL_Array<char*>*>>& lists)
{
    // The body is looked up before the lists are checked, so an unknown owner is reported ahead of
    // a bad list. For scope 0 the same body is later updated in place.
    int32_t result = MDL_OK;
    TClientMarginRestrictionsBody* body = LimitKindsBody(code, scope, result);
    if (body == nullptr)
        return result;
    // Every record is checked before anything changes.
    std::set<int> kinds;
    for (const auto& [kind, codes] : lists)
    {
        // insert fails on a kind seen before, so two records of one kind are refused: both would
        // be written under the same key, and one would be lost. An empty list of codes is allowed.
        if (kind < 0 || !kinds.insert(kind).second || codes == nullptr ||
            (codes->count != 0 && codes->items == nullptr))
            return MDL_INVALID_ARGUMENT;
        for (uint64_t i = 0; i < codes->count; ++i)
        {
            const char* item = codes->items[i];
            if (IsNullOrEmpty(item) || !IsStorableText(item))
                return MDL_INVALID_ARGUMENT;
            if (std::strlen(item) > 12)
                return classes ? MDL_CLASS_CODE_TOO_LONG : MDL_SECURITY_CODE_TOO_LONG;
        }
    }
    // Joins codes with commas, so "A" and "B" become "A,B" and an empty list becomes an empty
    // value. It uses the items without testing them, which holds only because the loop above has
    // checked every pointer.
    const auto joined = [](const MDL_Array<char*>& codes)
    {
        std::string text;
        for (uint64_t i = 0; i < codes.count; ++i)
            text += (i == 0 ? "" : ",") + std::string(codes.items[i]);
        return text;
    };
    // The global lists have a section of their own, with the bare kind as key, and the parsed body
    // is updated by hand. A client or template keeps its lists among other keys of its margin
    // section, so only the keys with the matching prefix may be replaced there.
    if (scope == 0)
    {
        const std::string name = TIniParser::GetIniSectCode(classes ? iscClassToLimitKind : iscSecurityToLimitKind);
        m_parser->RemoveIniSection(name);
        TLimitKindsOfCodes& field = classes ? body->m_classLimitKinds : body->m_securityLimitKinds;
        // Both maps of the field are emptied together, also when lists is empty, so the body never
        // keeps assignments whose section has been removed.
        field = TLimitKindsOfCodes();
        if (!lists.empty())
        {
            TIniParser::TSectionIt section = m_parser->FindOrCreateIniSection(name);
            for (const auto& [kind, codes] : lists)
            {
                m_parser->SetIniParam(section, std::to_string(kind), joined(*codes));
                // As the reader takes them: class codes in upper case.
                std::vector<std::string> read;
                for (uint64_t i = 0; i < codes->count; ++i)
                    read.push_back(classes ? StrUpper(codes->items[i]) : std::string(codes->items[i]));
                // second keeps the codes of each kind, for the getters; first leads from a code
                // back to its kind, for the lookups. A code named under two kinds stays in both
                // lists of second, but emplace doesn't overwrite, so first keeps the earlier one:
                // A under 1 and then under 2 is found as 1.
                field.second.emplace(kind, read);
                for (const std::string& item : read)
                    field.first.emplace(item, kind);
            }
        }
        TemplatesEdited();
        MarginRecordsEdited();
        return MDL_OK;
    }
    HUB_MARGIN_SECTION_OR_RETURN(code, scope)
    const std::string& prefix =
        TIniParser::GetIniParamCode(classes ? TIniParser::ipcClassToLimitKind_ : TIniParser::ipcSecurityToLimitKind_);
    // Keys are compared in upper case, so old keys are found however they were spelled. rfind with
    // position 0 can match only at the start of the key, which makes it a prefix test.
    const std::string prefixUp = StrUpper(prefix);
    erase_if(section->second, [&prefixUp](const auto& entry) { return StrUpper(entry.first).rfind(prefixUp, 0) == 0; });
    // The key is the prefix followed directly by the kind. The old keys are already gone, so kinds
    // missing from lists do not survive, and an empty lists clears the assignment.
    for (const auto& [kind, codes] : lists)
        m_parser->SetIniParam(section, prefix + std::to_string(kind), joined(*codes));
    // This branch changes only the section and never the body fetched above; the call comes last
    // so that it sees the finished text.
    MarginSectionEdited(code, scope);
    return MDL_OK;
}

// Pairs each record's kind with a pointer to its list of codes. Nothing is copied, so the result
// must not outlive items; the setters below use it within a single call.
template <class Record, MDL_Array<char*> Record::*Codes>
static std::vector<std::pair<int, const MDL_Array<char*>*>> KindListsOf(const MDL_Array<Record>& items)
{
    std::vector<std::pair<int, const MDL_Array<char*>*>> lists;
    for (uint64_t i = 0; i < items.count; ++i)
        lists.emplace_back(items.items[i].limitKind, &(items.items[i].*Codes));
    return lists;
}

int32_t TStorageHub::SetClassToLimitKind_Body(const char* code, int scope, const MDL_Array<MDL_ClassToLimitKind>* items)
{
    // Has to precede KindListsOf, which dereferences items. A count of 0 is valid and clears the
    // assignments of the owner.
    if (items == nullptr || (items->count != 0 && items->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    return SetKindLists(code, scope, true, KindListsOf<MDL_ClassToLimitKind, &MDL_ClassToLimitKind::lsClasses>(*items));
}

int32_t TStorageHub::SetSecurityToLimitKind_Body(const char* code, int scope,
                                                 const MDL_Array<MDL_SecToLimitKind>* items)
{
    if (items == nullptr || (items->count != 0 && items->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    return SetKindLists(code, scope, false, KindListsOf<MDL_SecToLimitKind, &MDL_SecToLimitKind::lsSecurities>(*items));
}

// ---- Settle codes of classes assigned to kinds ----
// The rows are keyed as the reader keys them (the kind and the classes in
// the key, the settle codes in the value), so that what a setter writes is
// what a reload reads.

int32_t TStorageHub::GetSettleCodeToLimitKind_Body(const char* code, int scope,
                                                   MDL_Array<MDL_LimitKindToSettleCodeListToClassList>** out)
{
    HUB_MARGIN_OUT_BODY_OR_RETURN(out, code, scope)
    return HandOutEach(
        out, body->m_settleCodeRows,
        [&](std::size_t count) { return m_memory.ConstructArrayLimitKindToSettleCodeListToClassList(count); },
        [&](MDL_LimitKindToSettleCodeListToClassList& record, const auto& entry)
        {
            // A row's key is the pair of a kind and its classes, and its value is the settle
            // codes. One kind can therefore appear in several records with different classes.
            record.limitKind = entry.first.first;
            FillCodes(m_memory, record.lsClasses, entry.first.second);
            FillCodes(m_memory, record.lsSettleCodes, entry.second);
        });
}

namespace
{
// One checked record in plain strings, held between the checks and the writing. classes are in
// upper case and never empty once the row is accepted; settleCodes may be empty.
struct TSettleCodeRow
{
    int kind = 0;
    std::vector<std::string> classes;
    std::vector<std::string> settleCodes;
};

// The codes of one list of a record as the reader takes them back: 0, or 3
// for a null, empty or unstorable code (a blank is dropped by the reader),
// tooLong for a code over 12 characters.
int32_t TakeCodes(const MDL_Array<char*>& codes, bool upper, int32_t tooLong, std::vector<std::string>& out)
{
    // An empty list passes and adds nothing; whether that is acceptable is for the caller to
    // decide, which refuses it for classes but not for settle codes.
    if (codes.count != 0 && codes.items == nullptr)
        return MDL_INVALID_ARGUMENT;
    for (uint64_t i = 0; i < codes.count; ++i)
    {
        const char* item = codes.items[i];
        // IsNullOrEmpty comes first because the tests after it read the text. A blank inside the
        // code is refused too, since the text read back would differ from the one handed in.
        if (IsNullOrEmpty(item) || !IsStorableText(item) || std::strchr(item, ' ') != nullptr)
            return MDL_INVALID_ARGUMENT;
        if (std::strlen(item) > kCodeLength)
            return tooLong;
        // Upper case is asked for only for classes, so two spellings of one class give the same
        // key.
        out.push_back(upper ? StrUpper(item) : std::string(item));
    }
    return MDL_OK;
}

// Does for checked strings what the local joined of SetKindLists does for raw lists; no codes give
// an empty text.
std::string JoinedCodes(const std::vector<std::string>& codes)
{
    std::string text;
    for (std::size_t i = 0; i < codes.size(); ++i)
        text += (i == 0 ? "" : ",") + codes[i];
    return text;
}
} // namespace

int32_t TStorageHub::SetSettleCodeToLimitKind_Body(const char* code, int scope,
                                                   const MDL_Array<MDL_LimitKindToSettleCodeListToClassList>* items)
{
    if (items == nullptr || (items->count != 0 && items->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    int32_t result = MDL_OK;
    TClientMarginRestrictionsBody* body = LimitKindsBody(code, scope, result);
    if (body == nullptr)
        return result;
    // Every record is checked before the old rows go.
    std::vector<TSettleCodeRow> rows;
    // Holds the keys seen so far, with the classes already in upper case, so "ab" and "AB" under
    // one kind are a repeat. The order of classes counts: kind 1 with A,B and kind 1 with B,A are
    // two different keys.
    std::set<std::pair<int, std::vector<std::string>>> keys;
    for (uint64_t i = 0; i < items->count; ++i)
    {
        const MDL_LimitKindToSettleCodeListToClassList& item = items->items[i];
        TSettleCodeRow row;
        row.kind = item.limitKind;
        if (row.kind < 0)
            return MDL_INVALID_ARGUMENT;
        // Classes are taken before settle codes, so if both lists are bad, the error is that of
        // the classes.
        if (const int32_t taken = TakeCodes(item.lsClasses, true, MDL_CLASS_CODE_TOO_LONG, row.classes);
            taken != MDL_OK)
            return taken;
        if (const int32_t taken = TakeCodes(item.lsSettleCodes, false, MDL_SETTLE_CODE_TOO_LONG, row.settleCodes);
            taken != MDL_OK)
            return taken;
        // A key without classes is not read back, and two records of one
        // key would be one line.
        if (row.classes.empty() || !keys.emplace(row.kind, row.classes).second)
            return MDL_INVALID_ARGUMENT;
        // The row can be moved now because keys has its own copy of the classes.
        rows.push_back(std::move(row));
    }
    // Builds the key as the kind and then the classes, all joined by commas: kind 1 with A and B
    // gives "1,A,B". In a margin section the prefix goes in front; in the global section it is
    // empty.
    const auto keyOf = [](const std::string& prefix, const TSettleCodeRow& row)
    { return prefix + std::to_string(row.kind) + "," + JoinedCodes(row.classes); };
    if (scope == 0)
    {
        const std::string name = TIniParser::GetIniSectCode(iscSettleCodeToLimitKind);
        m_parser->RemoveIniSection(name);
        // Cleared before the test for rows, so an empty list also empties the parsed body. The
        // rows and the per-class index have to go together, because
        // GetLimitKindForOperationFromIni reads the index and the getter reads the rows.
        body->m_settleCodeRows.clear();
        body->m_settleCodeLimitKinds.clear();
        if (!rows.empty())
        {
            // The rows are first written to the section and then parsed back from it. The body is
            // thus filled from the stored text and in the section's order, not in the order of
            // items.
            TIniParser::TSectionIt section = m_parser->FindOrCreateIniSection(name);
            for (const TSettleCodeRow& row : rows)
                m_parser->SetIniParam(section, keyOf(std::string(), row), JoinedCodes(row.settleCodes));
            // The rows and the per-class index as a reload reads them, in the
            // section's order.
            for (const auto& [key, value] : section->second)
                AddSettleCodeLimitKinds(*body, BoardListToVector(StrUpper(key).c_str(), ',', false), 0, value);
        }
        TemplatesEdited();
        MarginRecordsEdited();
        return MDL_OK;
    }
    HUB_MARGIN_SECTION_OR_RETURN(code, scope)
    const std::string& prefix = TIniParser::GetIniParamCode(TIniParser::ipcSettleCodeToLimitKind_);
    // Removes every old row of the owner, whatever its kind or classes. Without this, a row whose
    // classes changed would stay beside the new one, because the classes are part of the key.
    const std::string prefixUp = StrUpper(prefix);
    erase_if(section->second, [&prefixUp](const auto& entry) { return StrUpper(entry.first).rfind(prefixUp, 0) == 0; });
    for (const TSettleCodeRow& row : rows)
        m_parser->SetIniParam(section, keyOf(prefix, row), JoinedCodes(row.settleCodes));
    // As in SetKindLists, the body is not changed by hand in this branch, so this call must stay
    // after the last edit of the section.
    MarginSectionEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::GetSettleCodeToLimitKindFromGlobal(MDL_Array<MDL_LimitKindToSettleCodeListToClassList>** out)
{
    // Scope 0 never reads the code, so nullptr is enough here. The wrappers below pass 1 for a
    // client and 2 for a margin template.
    return GetSettleCodeToLimitKind_Body(nullptr, 0, out);
}

int32_t TStorageHub::GetSettleCodeToLimitKindFromClientSettings(
    const char* clientCode, MDL_Array<MDL_LimitKindToSettleCodeListToClassList>** out)
{
    return GetSettleCodeToLimitKind_Body(clientCode, 1, out);
}

int32_t TStorageHub::GetSettleCodeToLimitKindFromMarginTemplate(
    const char* templateName, MDL_Array<MDL_LimitKindToSettleCodeListToClassList>** out)
{
    return GetSettleCodeToLimitKind_Body(templateName, 2, out);
}

int32_t TStorageHub::SetSettleCodeToLimitKindToGlobal(const MDL_Array<MDL_LimitKindToSettleCodeListToClassList>* items)
{
    // An empty list is a valid argument here and removes the whole global section.
    return SetSettleCodeToLimitKind_Body(nullptr, 0, items);
}

int32_t TStorageHub::SetSettleCodeToLimitKindToClientSettings(
    const char* clientCode, const MDL_Array<MDL_LimitKindToSettleCodeListToClassList>* items)
{
    return SetSettleCodeToLimitKind_Body(clientCode, 1, items);
}

int32_t TStorageHub::SetSettleCodeToLimitKindToMarginTemplate(
    const char* templateName, const MDL_Array<MDL_LimitKindToSettleCodeListToClassList>* items)
{
    return SetSettleCodeToLimitKind_Body(templateName, 2, items);
}

// Defines the class and the security setter for one owner. The target is pasted into the name of a
// helper macro, which then expands to the code parameter or to nothing, so the global setters get
// no such parameter. The helpers only have to exist where this macro is used, so they can be
// defined after it.
#define HUB_KIND_LIST_SETTERS(target, scope)                                                                           \
    int32_t TStorageHub::SetClassToLimitKindTo##target(                                                                \
        HUB_KIND_LIST_CODE_##target const MDL_Array<MDL_ClassToLimitKind>* items)                                      \
    {                                                                                                                  \
        return SetClassToLimitKind_Body(HUB_KIND_LIST_ARG_##target, scope, items);                                     \
    }                                                                                                                  \
    int32_t TStorageHub::SetSecurityToLimitKindTo##target(                                                             \
        HUB_KIND_LIST_CODE_##target const MDL_Array<MDL_SecToLimitKind>* items)                                        \
    {                                                                                                                  \
        return SetSecurityToLimitKind_Body(HUB_KIND_LIST_ARG_##target, scope, items);                                  \
    }
#define HUB_KIND_LIST_CODE_Global
// Fills the code argument of the shared bodies, which scope 0 does not read.
#define HUB_KIND_LIST_ARG_Global nullptr
// The comma belongs to the macro: it separates code from items, and it must be absent when the
// parameter is.
#define HUB_KIND_LIST_CODE_ClientSettings const char *code,
#define HUB_KIND_LIST_ARG_ClientSettings code
#define HUB_KIND_LIST_CODE_MarginTemplate const char *code,
#define HUB_KIND_LIST_ARG_MarginTemplate code
// The number has to fit the target, since LimitKindsBody uses it alone to choose between the
// global, client and template records.
HUB_KIND_LIST_SETTERS(Global, 0)
HUB_KIND_LIST_SETTERS(ClientSettings, 1)
HUB_KIND_LIST_SETTERS(MarginTemplate, 2)
#undef HUB_KIND_LIST_ARG_MarginTemplate
#undef HUB_KIND_LIST_CODE_MarginTemplate
#undef HUB_KIND_LIST_ARG_ClientSettings
#undef HUB_KIND_LIST_CODE_ClientSettings
#undef HUB_KIND_LIST_ARG_Global
#undef HUB_KIND_LIST_CODE_Global
#undef HUB_KIND_LIST_SETTERS
} // namespace DL
