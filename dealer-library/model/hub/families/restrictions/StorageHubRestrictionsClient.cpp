// The restricted securities of client sections and client templates: lines
// class + "_RESTSECURITY" = securities, kept only as lines of the section.
// The members read and edit the lines themselves; after an edit the
// section's parsed restrictions are read again from its lines, so the
// engine's questions follow the text at once.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"

#include "CodeLists.h"
#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

#include <cstring>

namespace DL
{
namespace
{
const std::string& restSuffix()
{
    return TIniParser::GetIniParamCodeUp(TIniParser::ipc_RESTSECURITY);
}

const std::string& softPrefix()
{
    return TIniParser::GetIniParamCodeUp(TIniParser::ipcSoft_);
}

// The class of a key of the scope's family, or false: the key ends with
// the suffix exactly and is longer; a main key does not begin with the
// soft prefix, a soft key does and keeps something between the two.
bool ClassOfRestKey(const std::string& key, int scope, std::string& classCode)
{
    const std::string& suffix = restSuffix();
    if (key.size() <= suffix.size() || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const bool soft = key.compare(0, softPrefix().size(), softPrefix()) == 0;
    if (soft != (scope == MDL_SCOPE_SOFT))
        return false;
    const std::size_t from = soft ? softPrefix().size() : 0;
    if (key.size() <= from + suffix.size())
        return false;
    classCode = key.substr(from, key.size() - suffix.size() - from);
    return true;
}

std::string RestKey(int scope, const std::string& classCode)
{
    return (scope == MDL_SCOPE_SOFT ? softPrefix() : std::string()) + classCode + restSuffix();
}

// The trimmed codes of a value, without empty ones, as a set.
std::set<std::string> CodeSetOf(const std::string& value)
{
    std::set<std::string> codes;
    for (const std::string& item : BoardListToVector(value.c_str(), ',', false))
        if (!item.empty())
            codes.insert(item);
    return codes;
}

// A class code argument of a line: 3 when null, empty or not storable in a
// key, 9 when longer than a code.
int32_t CheckLineClass(const char* classCode)
{
    if (IsEmptyText(classCode) || !IsStorableCode(classCode))
        return MDL_INVALID_ARGUMENT;
    return std::strlen(classCode) > kRstCodeLength ? MDL_CLASS_CODE_TOO_LONG : MDL_OK;
}

int32_t CheckLineSecurity(const char* security)
{
    if (IsEmptyText(security) || !IsStorableCode(security))
        return MDL_INVALID_ARGUMENT;
    return std::strlen(security) > kRstCodeLength ? MDL_SECURITY_CODE_TOO_LONG : MDL_OK;
}

// A class and one instrument of its line: 3 for an empty one, then the
// class's refusal, then the instrument's.
int32_t CheckLineInstrument(const char* classCode, const char* instrument)
{
    if (IsEmptyText(classCode) || IsEmptyText(instrument))
        return MDL_INVALID_ARGUMENT;
    const int32_t refused = CheckLineClass(classCode);
    return refused != MDL_OK ? refused : CheckLineSecurity(instrument);
}
} // namespace

// ---- The bodies over one section ----

int32_t TStorageHub::GetListOfClassesFromRestrictedSecuritySetting(const TSection& section, int scope,
                                                                   MDL_Array<char*>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::set<std::string> classes;
    std::string classCode;
    for (const auto& [key, value] : section)
        if (ClassOfRestKey(key, scope, classCode))
            classes.insert(classCode);
    return HandOutCodes(classes, out, MDL_OK);
}

int32_t TStorageHub::GetListOfInstrumentsForClassFromRestrictedSecuritySetting(const TSection& section, int scope,
                                                                               const char* classCode,
                                                                               MDL_Array<char*>** out)
{
    if (IsEmptyText(classCode) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(classCode) > kRstCodeLength)
        return MDL_CLASS_CODE_TOO_LONG;
    if (section.empty())
        return MDL_NOT_FOUND;
    std::string lineClass;
    for (const auto& [key, value] : section)
    {
        if (!ClassOfRestKey(key, scope, lineClass) || lineClass != classCode)
            continue;
        if (value.empty())
            return MDL_NOT_FOUND;
        const std::vector<std::string> codes = BoardListToVector(value.c_str(), ',', false);
        const int32_t made = m_memory.ConstructArrayStrings(out, codes.size(), kRstCodeLength + 1);
        for (std::size_t i = 0; made == MDL_OK && i < codes.size(); ++i)
            CopyCode((*out)->items[i], kRstCodeLength + 1, codes[i]);
        return made;
    }
    return MDL_NOT_FOUND;
}

int32_t TStorageHub::SetInstrListForClassToRestrictedSecuritySetting(TSection& section, int scope,
                                                                     const char* classCode,
                                                                     const MDL_Array<char*>* securities)
{
    if (IsEmptyText(classCode) || securities == nullptr || (securities->count != 0 && securities->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    if (const int32_t refused = CheckLineClass(classCode); refused != MDL_OK)
        return refused;
    std::vector<std::string> codes;
    for (uint64_t i = 0; i < securities->count; ++i)
    {
        if (const int32_t refused = CheckLineSecurity(securities->items[i]); refused != MDL_OK)
            return refused;
        codes.emplace_back(securities->items[i]);
    }
    const std::string key = RestKey(scope, classCode);
    // The section's names ignore case: a line of the class in another
    // spelling is overwritten and keeps the spelling it was read with.
    if (codes.empty())
        section.erase(key);
    else
        section[key] = ListToString(codes, ",");
    return MDL_OK;
}

int32_t TStorageHub::AddInstrForClassToRestrictedSecuritySetting(TSection& section, int scope, const char* classCode,
                                                                 const char* instrument)
{
    if (const int32_t refused = CheckLineInstrument(classCode, instrument); refused != MDL_OK)
        return refused;
    const std::string key = RestKey(scope, classCode);
    const auto line = section.find(key);
    if (line == section.end())
    {
        section.emplace(key, instrument);
        return MDL_OK;
    }
    std::set<std::string> codes = CodeSetOf(line->second);
    if (!codes.insert(instrument).second)
        return MDL_ALREADY_EXISTS;
    section.assign(line, ListToString(codes, ","));
    return MDL_OK;
}

int32_t TStorageHub::RemoveInstrForClassFromRestrictedSecuritySetting(TSection& section, int scope,
                                                                      const char* classCode, const char* instrument)
{
    if (const int32_t refused = CheckLineInstrument(classCode, instrument); refused != MDL_OK)
        return refused;
    const auto line = section.find(RestKey(scope, classCode));
    if (line == section.end())
        return MDL_NOT_FOUND;
    return RemoveCodeFromLine(section, line, instrument, [](const std::string& value) { return CodeSetOf(value); });
}

// ---- The members of client sections and client templates ----

template <class Core>
int32_t TStorageHub::OnClientRestSecurity(bool client, int scope, const char* code, const char* classCode, bool edits,
                                          Core core)
{
    if (IsEmptyText(code) || !IsStorableCode(code))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(code) > kRstCodeLength)
        return client ? MDL_CLIENT_CODE_TOO_LONG : MDL_TEMPLATE_CODE_TOO_LONG;
    // The client setter judges its class's length before the scope.
    if (classCode != nullptr && std::strlen(classCode) > kRstCodeLength)
        return MDL_CLASS_CODE_TOO_LONG;
    if (scope == MDL_SCOPE_SOFT)
        return MDL_NOT_ALLOWED;
    if (scope != MDL_SCOPE_MAIN)
        return MDL_INVALID_ARGUMENT;
    const std::string name = OwnerSectionName(client, code);
    const auto section = m_parser->FindIniSection(name);
    if (!m_parser->IsSectionExist(section))
        return client ? MDL_CLIENT_SECTION_MISSING : MDL_TEMPLATE_MISSING;
    const int32_t result = core(section->second);
    if (edits && result == MDL_OK)
        RereadRestrictedSecurities(client, code, section->second);
    return result;
}

void TStorageHub::RereadRestrictedSecurities(bool client, const char* code, const TSection& section)
{
    TClientSecurityRestrictions* record = client ? m_securityRestrictionsCache->GetClientSettings(code)
                                                 : m_securityRestrictionsCache->GetTemplateSettings(code);
    if (record == nullptr)
        return;
    // As the section reader takes them: every name that ends with the
    // keyword and is longer, the class as written, the first line of a
    // class counting.
    const std::string& suffix = restSuffix();
    record->m_restrictedSecurities.clear();
    for (const auto& [key, value] : section)
    {
        const std::string upper = StrUpper(key);
        if (upper.size() > suffix.size() && upper.compare(upper.size() - suffix.size(), suffix.size(), suffix) == 0)
            ParseInMapStrToRowListWithAll(record->m_restrictedSecurities, key.substr(0, key.size() - suffix.size()),
                                          value);
    }
}

// One member of an owner's "RestrictedSecurity" lines: its verb, its
// parameters after the code, the class judged before the scope, whether it
// edits, and the core with its arguments after the section and scope 0.
#define HUB_RST_UNPAREN(...) __VA_ARGS__
#define HUB_RST_CLIENT_LINE(Owner, client, verb, params, classArg, edits, core, ...)                                   \
    int32_t TStorageHub::verb##Owner##RestrictedSecurity(int scope, const char* code HUB_RST_UNPAREN params)           \
    {                                                                                                                  \
        return OnClientRestSecurity(client, scope, code, classArg, edits,                                              \
                                    [&](TSection& section) { return core(section, 0, __VA_ARGS__); });                 \
    }
#define HUB_RST_CLIENT_LINES(Owner, client)                                                                            \
    HUB_RST_CLIENT_LINE(Owner, client, GetListOfClassesFrom, (, MDL_Array<char*> * *out), nullptr, false,              \
                        GetListOfClassesFromRestrictedSecuritySetting, out)                                            \
    HUB_RST_CLIENT_LINE(Owner, client, GetListOfInstrumentsForClassFrom,                                               \
                        (, const char* classCode, MDL_Array<char*>** out), nullptr, false,                             \
                        GetListOfInstrumentsForClassFromRestrictedSecuritySetting, classCode, out)                     \
    HUB_RST_CLIENT_LINE(Owner, client, SetInstrListForClassTo,                                                         \
                        (, const char* classCode, const MDL_Array<char*>* securities), client ? classCode : nullptr,   \
                        true, SetInstrListForClassToRestrictedSecuritySetting, classCode, securities)                  \
    HUB_RST_CLIENT_LINE(Owner, client, AddInstrForClassTo, (, const char* classCode, const char* instrument), nullptr, \
                        true, AddInstrForClassToRestrictedSecuritySetting, classCode, instrument)                      \
    HUB_RST_CLIENT_LINE(Owner, client, RemoveInstrForClassFrom, (, const char* classCode, const char* instrument),     \
                        nullptr, true, RemoveInstrForClassFromRestrictedSecuritySetting, classCode, instrument)
HUB_RST_CLIENT_LINES(ClientTemplate, false)
HUB_RST_CLIENT_LINES(ClientSettings, true)
#undef HUB_RST_CLIENT_LINES
#undef HUB_RST_CLIENT_LINE
#undef HUB_RST_UNPAREN
} // namespace DL
