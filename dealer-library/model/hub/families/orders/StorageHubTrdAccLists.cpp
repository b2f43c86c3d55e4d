// Securities by trade account: the global sections "SecurityAllowedTrdAcc"
// and "SecurityProhibitedTrdAcc", edited on their lines in the reader and
// read again into the maps the engine's question reads after every edit.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "CodeLists.h"
#include "HubOrderLimits.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"

#include <cstring>

namespace DL
{
namespace
{
// Longest trade account or security code, not counting the terminator. The buffers handed to
// callers hold one char more, so raising this limit changes the size of what HandOutCodeList gives
// out as well as what the length checks accept.
constexpr std::size_t kCodeLength = 12;

// Equal, or the listed code ends with "*" and the code begins with the
// rest of it ("*" alone matches every code).
bool Matches(const std::string& listed, const std::string& code)
{
    // With "AB*" listed, the first two characters decide: "ABC" and "AB" match, while "A" does
    // not, because compare clamps to the shorter code and then finds "A" unequal to "AB". Only a
    // trailing "*" is special; one elsewhere in the listed code is an ordinary character.
    if (!listed.empty() && listed.back() == '*')
        return code.compare(0, listed.size() - 1, listed, 0, listed.size() - 1) == 0;
    return listed == code;
}

// What take(key, value, gathered) gathers from every line of a section;
// nothing without the section.
template <class Gathered, class Take>
Gathered GatheredFromLines(const TSettingsSection* section, Take take)
{
    // The callback fills this one object by reference, line after line in the section's order. The
    // result type cannot be deduced from the callback, so each caller names it: a vector keeps
    // every key in order, a set merges repeated codes.
    Gathered gathered;
    if (section != nullptr)
        for (const auto& [key, value] : *section)
            take(key, value, gathered);
    return gathered;
}

// Walks the whole set instead of looking the code up, since an item may be a pattern: with "AB*"
// listed, a lookup of "ABC" would find nothing. An empty set matches no code.
bool ListsMatch(const std::set<std::string>& listed, const std::string& code)
{
    for (const std::string& item : listed)
        if (Matches(item, code))
            return true;
    return false;
}

} // namespace

// Adds the lines to what the map already holds. A key already present keeps its codes, so of two
// non-empty lines with the same key the first one counts, and reading an edited section needs an
// emptied map.
void TStorageHub::ReadTrdAccLines(const TSection& section, std::map<std::string, std::set<std::string>>& map)
{
    for (const auto& [key, value] : section)
    {
        // A line without a value makes no entry. An entry, even one without codes, would make its
        // account count as governed in IsGlobalSecurityAllowedTrdAcc and so refuse it every
        // security.
        if (value.empty())
            continue;
        // The value is split only after the key proved new, so a repeated key costs no parsing and
        // cannot replace the first line's codes.
        const auto [entry, inserted] = map.emplace(key, std::set<std::string>());
        if (inserted)
            entry->second = BoardCodesOf(value);
    }
}

void TStorageHub::ParseSectionSecurityAllowedTrdAcc(const TSection& section)
{
    ReadTrdAccLines(section, m_securityAllowedTrdAcc);
}

void TStorageHub::ParseSectionSecurityProhibitedTrdAcc(const TSection& section)
{
    ReadTrdAccLines(section, m_securityProhibitedTrdAcc);
}

void TStorageHub::RereadTrdAccSection(const std::string& sectionName, std::map<std::string, std::set<std::string>>& map)
{
    // ReadTrdAccLines never overwrites a key, so without this an edited line would keep its old
    // codes and a removed line would stay in force. When the section is not found the map stays
    // empty and restricts nothing.
    map.clear();
    if (const TSection* section = FindSection(sectionName.c_str()))
        ReadTrdAccLines(*section, map);
}

// Answers from the two maps alone, not from the section lines, so an edit shows here only after
// RereadTrdAccSection. Accounts and securities may both be listed as patterns, which is why the
// maps are walked instead of searched by key.
bool TStorageHub::IsGlobalSecurityAllowedTrdAcc(const std::string& secCode, const std::string& trdAcc) const
{
    // Prohibitions come first and are final: a pair matched here is refused even if the allowed
    // map lists it too.
    for (const auto& [account, securities] : m_securityProhibitedTrdAcc)
        if (Matches(account, trdAcc) && ListsMatch(securities, secCode))
            return false;
    // These collect, over all allowed entries, whether some entry covers the account and whether
    // some entry lists the security. Neither can refuse before the loop ends, because a later
    // entry may still match both and allow the pair.
    bool governed = false;
    bool listed = false;
    for (const auto& [account, securities] : m_securityAllowedTrdAcc)
    {
        const bool own = Matches(account, trdAcc);
        const bool lists = ListsMatch(securities, secCode);
        if (own && lists)
            return true;
        governed = governed || own;
        listed = listed || lists;
    }
    // The allowed list binds both ways. With the single entry A1 = SEC1, the pair A1 and SEC1 was
    // allowed in the loop; A1 with SEC2 is refused because the account is governed, A2 with SEC1
    // because the security is reserved for others, and A2 with SEC2 passes because neither is
    // mentioned. An empty map therefore allows everything not prohibited.
    return !governed && !listed;
}

int32_t TStorageHub::HandOutCodeList(const std::vector<std::string>& codes, MDL_Array<char*>** out) const
{
    return HandOutCodeBuffers(m_memory, codes, out, kCodeLength + 1,
                              [](char* buffer, const std::string& code) { strncpy_0(buffer, code, kCodeLength + 1); });
}

int32_t TStorageHub::GetListOfTradeAccsFromSecTrdAccsGlobal(const std::string& sectionName,
                                                            MDL_Array<char*>** out) const
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    return HandOutCodeList(GatheredFromLines<std::vector<std::string>>(
                               FindSection(sectionName.c_str()),
                               [](const std::string& key, const std::string&, std::vector<std::string>& keys)
                               { keys.push_back(key); }),
                           out);
}

// Replaces the account's whole line with the given securities; an empty list removes the line. The
// engine's map is not touched here, the public call rereads it after success.
int32_t TStorageHub::SetInstrListForTradeAccToSecTrdAccsGlobal(const std::string& sectionName, const char* trdAcc,
                                                               const MDL_Array<char*>* securities)
{
    if (!IsWalkable(securities))
        return MDL_INVALID_ARGUMENT;
    if (const int32_t refused = CheckKeyCode(trdAcc, MDL_TRADE_ACCOUNT_TOO_LONG); refused != MDL_OK)
        return refused;
    // All codes are checked and gathered before the section is looked up, so one refused code
    // leaves the settings as they were. The set drops duplicates and sorts: B, A, A is stored as
    // A,B.
    std::set<std::string> codes;
    const int32_t taken = ForEachItem(securities,
                                      [&](const char* security)
                                      {
                                          const int32_t refused = CheckKeyCode(security, MDL_SECURITY_CODE_TOO_LONG);
                                          if (refused == MDL_OK)
                                              codes.insert(security);
                                          return refused;
                                      });
    if (taken != MDL_OK)
        return taken;
    auto section = m_parser->FindIniSection(sectionName);
    if (!m_parser->IsSectionExist(section))
    {
        // Clearing a line in a section that does not exist is already done, so it succeeds without
        // creating an empty section.
        if (codes.empty())
            return MDL_OK;
        section = m_parser->FindOrCreateIniSection(sectionName);
    }
    const auto line = section->second.find(trdAcc);
    if (codes.empty())
    {
        if (line != section->second.end())
            section->second.erase(line);
    }
    else
    {
        m_parser->SetIniParam(section, trdAcc, ListToString(codes, ","));
    }
    return MDL_OK;
}

// The account is looked up as the key of a line, without Matches: a line kept under "AB*" is asked
// for as "AB*", not as "ABC".
int32_t TStorageHub::GetListOfInstrumentsForTrdAccFromSecTrdAccsGlobal(const std::string& sectionName,
                                                                       const char* trdAcc, MDL_Array<char*>** out) const
{
    if (out == nullptr || trdAcc == nullptr || *trdAcc == '\0')
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(trdAcc) > kCodeLength)
        return MDL_TRADE_ACCOUNT_TOO_LONG;
    const TSection* section = FindSection(sectionName.c_str());
    // A missing section gives an empty list, whereas a section without this account's line gives
    // MDL_NOT_FOUND. Callers can tell the two apart.
    if (section == nullptr)
        return HandOutCodeList({}, out);
    const auto line = section->find(trdAcc);
    if (line == section->end())
        return MDL_NOT_FOUND;
    return HandOutCodeList(BoardListToVector(line->second.c_str(), ',', false), out);
}

int32_t TStorageHub::GetListOfInstrumentsFromSecTrdAccsGlobal(const std::string& sectionName,
                                                              MDL_Array<char*>** out) const
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // Gathers into a set, so a security listed under several accounts is handed out once and the
    // result is sorted. Patterns are returned as written, not expanded.
    const auto codes = GatheredFromLines<std::set<std::string>>(
        FindSection(sectionName.c_str()),
        [](const std::string&, const std::string& value, std::set<std::string>& codes)
        {
            for (const std::string& item : BoardListToVector(value.c_str(), ',', false))
                if (!item.empty())
                    codes.insert(item);
        });
    return HandOutCodeList(std::vector<std::string>(codes.begin(), codes.end()), out);
}

int32_t TStorageHub::GetListOfTradeAccsForInstrFromSecTrdAccsGlobal(const std::string& sectionName, const char* secCode,
                                                                    MDL_Array<char*>** out) const
{
    if (secCode == nullptr || *secCode == '\0' || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(secCode) > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    const TSection* section = FindSection(sectionName.c_str());
    // Here no result is MDL_NOT_FOUND, unlike the other list calls, which hand out an empty list
    // when the section is missing.
    if (section == nullptr || section->empty())
        return MDL_NOT_FOUND;
    std::vector<std::string> keys;
    for (const auto& [key, value] : *section)
    {
        const std::vector<std::string> items = BoardListToVector(value.c_str(), ',', false);
        // Compares the written items exactly: asking for "SEC1" does not find an account whose
        // line holds only "SEC*", although the engine's question would match it.
        if (std::find(items.begin(), items.end(), secCode) != items.end())
            keys.push_back(key);
    }
    if (keys.empty())
        return MDL_NOT_FOUND;
    return HandOutCodeList(keys, out);
}

int32_t TStorageHub::AddInstrForTradeAccToSecTrdAccsGlobal(const std::string& sectionName, const char* trdAcc,
                                                           const char* secCode)
{
    if (trdAcc == nullptr || *trdAcc == '\0' || secCode == nullptr || *secCode == '\0')
        return MDL_INVALID_ARGUMENT;
    if (const int32_t refused = CheckKeyCode(trdAcc, MDL_TRADE_ACCOUNT_TOO_LONG); refused != MDL_OK)
        return refused;
    if (const int32_t refused = CheckKeyCode(secCode, MDL_SECURITY_CODE_TOO_LONG); refused != MDL_OK)
        return refused;
    const auto found = m_parser->FindIniSection(sectionName);
    if (m_parser->IsSectionExist(found))
    {
        const auto line = found->second.find(trdAcc);
        if (line != found->second.end())
        {
            const std::vector<std::string> items = BoardListToVector(line->second.c_str(), ',', false);
            std::set<std::string> codes(items.begin(), items.end());
            // An empty item from the split must not be joined back into the line. It also keeps
            // the rewritten value to real codes: B and A plus a new C become A,B,C.
            codes.erase(std::string());
            // insert reports whether the code was new. For a known one the call returns before the
            // assignment, so the line keeps its text and order.
            if (!codes.insert(secCode).second)
                return MDL_ALREADY_EXISTS;
            found->second.assign(line, ListToString(codes, ","));
            return MDL_OK;
        }
    }
    // Reached when the section or the account's line is missing. The section is created only now,
    // after all checks, so a refused call leaves no empty section behind. The value is the single
    // code, with nothing to join.
    m_parser->FindOrCreateIniSection(sectionName)->second.emplace(trdAcc, secCode);
    return MDL_OK;
}

int32_t TStorageHub::RemoveInstrForTradeAccFromSecTrdAccsGlobal(const std::string& sectionName, const char* trdAcc,
                                                                const char* secCode)
{
    if (trdAcc == nullptr || *trdAcc == '\0' || secCode == nullptr || *secCode == '\0')
        return MDL_INVALID_ARGUMENT;
    // The security is measured before the account, so when both are too long the caller gets
    // MDL_SECURITY_CODE_TOO_LONG.
    if (std::strlen(secCode) > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    if (std::strlen(trdAcc) > kCodeLength)
        return MDL_TRADE_ACCOUNT_TOO_LONG;
    const auto section = m_parser->FindIniSection(sectionName);
    if (!m_parser->IsSectionExist(section))
        return MDL_NOT_FOUND;
    const auto line = section->second.find(trdAcc);
    if (line == section->second.end())
        return MDL_NOT_FOUND;
    // Passes BoardCodesOf, the same split that ReadTrdAccLines uses, so the removal sees the
    // line's codes as the engine's map does.
    return RemoveCodeFromLine(section->second, line, secCode, BoardCodesOf);
}

// The calls check the scope, run the worker on their section and read the
// section again into the engine's map after an edit (reread).
#define HUB_TRDACC_CALL(call, params, worker, args, section, member, reread)                                           \
    int32_t TStorageHub::call params                                                                                   \
    {                                                                                                                  \
        if (scope != MDL_SCOPE_MAIN)                                                                                   \
            return MDL_NOT_ALLOWED;                                                                                    \
        const int32_t code = worker args;                                                                              \
        if (reread && code == MDL_OK)                                                                                  \
            RereadTrdAccSection(TIniParser::GetIniSectCode(section), member);                                          \
        return code;                                                                                                   \
    }
// Defines the seven public calls for one section, with Kind pasted into their names. The section
// and member given must belong together, because the worker edits the one and the reread fills the
// other. The last argument is true for the three calls that change lines; an editing call added
// with false would leave the engine's question answering from the old map.
#define HUB_TRDACC_LIST(Kind, section, member)                                                                         \
    HUB_TRDACC_CALL(GetListOfTradeAccsFromSec##Kind##TrdAccsGlobal,                                                    \
                    (MDL_SettingsScope scope, MDL_Array<char*> * *out), GetListOfTradeAccsFromSecTrdAccsGlobal,        \
                    (TIniParser::GetIniSectCode(section), out), section, member, false)                                \
    HUB_TRDACC_CALL(SetInstrListForTradeAccToSec##Kind##TrdAccsGlobal,                                                 \
                    (MDL_SettingsScope scope, const char* trdAcc, const MDL_Array<char*>* securities),                 \
                    SetInstrListForTradeAccToSecTrdAccsGlobal,                                                         \
                    (TIniParser::GetIniSectCode(section), trdAcc, securities), section, member, true)                  \
    HUB_TRDACC_CALL(GetListOfInstrumentsForTrdAccFromSec##Kind##TrdAccsGlobal,                                         \
                    (MDL_SettingsScope scope, const char* trdAcc, MDL_Array<char*>** out),                             \
                    GetListOfInstrumentsForTrdAccFromSecTrdAccsGlobal,                                                 \
                    (TIniParser::GetIniSectCode(section), trdAcc, out), section, member, false)                        \
    HUB_TRDACC_CALL(GetListOfInstrumentsFromSec##Kind##TrdAccsGlobal,                                                  \
                    (MDL_SettingsScope scope, MDL_Array<char*> * *out), GetListOfInstrumentsFromSecTrdAccsGlobal,      \
                    (TIniParser::GetIniSectCode(section), out), section, member, false)                                \
    HUB_TRDACC_CALL(GetListOfTradeAccsForInstrFromSec##Kind##TrdAccsGlobal,                                            \
                    (MDL_SettingsScope scope, const char* secCode, MDL_Array<char*>** out),                            \
                    GetListOfTradeAccsForInstrFromSecTrdAccsGlobal,                                                    \
                    (TIniParser::GetIniSectCode(section), secCode, out), section, member, false)                       \
    HUB_TRDACC_CALL(AddInstrForTradeAccToSec##Kind##TrdAccsGlobal,                                                     \
                    (MDL_SettingsScope scope, const char* trdAcc, const char* secCode),                                \
                    AddInstrForTradeAccToSecTrdAccsGlobal, (TIniParser::GetIniSectCode(section), trdAcc, secCode),     \
                    section, member, true)                                                                             \
    HUB_TRDACC_CALL(RemoveInstrForTradeAccFromSec##Kind##TrdAccsGlobal,                                                \
                    (MDL_SettingsScope scope, const char* trdAcc, const char* secCode),                                \
                    RemoveInstrForTradeAccFromSecTrdAccsGlobal,                                                        \
                    (TIniParser::GetIniSectCode(section), trdAcc, secCode), section, member, true)
#include "HubTrdAccLists.def"
#undef HUB_TRDACC_LIST
#undef HUB_TRDACC_CALL
} // namespace DL
