// The rest securities of users' own sections: lines class +
// "_RESTSECURITY" [+ "_" + settle code] = securities of a section "u" +
// user id. Readers and editors work on the section's lines, so every edit
// is answered at once by the readers and by the saved text.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "CodeLists.h"
#include "HubOrderLimits.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"

#include <cstdlib>
#include <cstring>

namespace DL
{
namespace
{
constexpr std::size_t kCodeLength = 12;
const std::string kRestSecurity = "_RESTSECURITY";

// Hands out the rest securities of the user's settings (found by lookup)
// by class: a list of construct(count) items, each with its class code and
// filled by fill(item, its securities by settle code). A missing out is
// refused before the lookup, then missing settings, then none held.
template <class Item, class Lookup, class Construct, class Fill>
int32_t HandOutRestSecurities(MDL_Array<Item>** out, Lookup lookup, Construct construct, Fill fill)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const TUserIdSettings* settings = lookup();
    if (settings == nullptr)
        return MDL_USER_SETTINGS_MISSING;
    if (settings->restSecurities.empty())
        return MDL_NOT_FOUND;
    MDL_Array<Item>* list = construct(settings->restSecurities.size());
    // The list was sized from restSecurities.size() and the loop below walks that same map once,
    // so i stays inside items. The caller's pointer is written only after the list is filled, so a
    // refusal leaves it as it was.
    std::size_t i = 0;
    for (const auto& [classCode, bySettleCode] : settings->restSecurities)
    {
        Item& item = list->items[i++];
        strncpy_0(item.classCode, classCode, sizeof item.classCode);
        fill(item, bySettleCode);
    }
    *out = list;
    return MDL_OK;
}

// Runs edit(line) on the line of key in the user's section, spelt as key
// is (a line of the key in another spelling holds another class): the
// section missing answers MDL_USER_SETTINGS_MISSING, the line missing
// MDL_NOT_FOUND, otherwise what edit answers; after an edit that answers
// MDL_OK, reread() reads the user's settings again.
template <class Section, class Edit, class Reread>
int32_t EditRestLine(bool exists, Section section, const std::string& key, Edit edit, Reread reread)
{
    // The section is an iterator that may be the end of the sections, so exists has to be tested
    // before section-> is touched.
    if (!exists)
        return MDL_USER_SETTINGS_MISSING;
    const auto line = section->second.find(key);
    if (line == section->second.end() || line->first != key)
        return MDL_NOT_FOUND;
    // The edit may erase the line, so the iterator must not be used after this call. When the edit
    // refuses, the parsed settings are left as they are.
    const int32_t code = edit(line);
    if (code == MDL_OK)
        reread();
    return code;
}

// The codes into list as texts of the hub's memory, each of the code
// length at most.
template <class Memory, class Codes>
void CodesInto(Memory& memory, MDL_Array<char*>& list, const Codes& codes)
{
    // The extra place holds the closing zero of a code of full length.
    FillCodeBuffers(memory, codes, list, kCodeLength + 1);
}

// The trimmed codes of a value, as a set.
std::set<std::string> SecuritiesOf(const std::string& value)
{
    return BoardCodesOf(value);
}

// A key's class and settle code when it is a rest-security key (the marker
// as written in upper case, then nothing or "_" and the settle code).
bool ReadRestSecurityKey(const std::string& key, std::string& classCode, std::string& settleCode)
{
    // The key is split at the first marker. "AB_RESTSECURITY_T0" has it at 2, the marker is 13
    // characters long, so end is 15, key[15] is "_" and the settle code is "T0". A marker at 0
    // would leave no class code, so such a key is refused.
    const std::size_t at = key.find(kRestSecurity);
    if (at == std::string::npos || at == 0)
        return false;
    const std::size_t end = at + kRestSecurity.size();
    // Anything but "_" straight after the marker makes it another key: "AB_RESTSECURITYX" is
    // refused. The two outputs are written only past this point.
    if (end != key.size() && key[end] != '_')
        return false;
    classCode = key.substr(0, at);
    // "AB_RESTSECURITY" and "AB_RESTSECURITY_" both give an empty settle code, so two different
    // lines can read as the same pair. The readers therefore need a rule for duplicates: the first
    // one counts.
    settleCode = end == key.size() ? std::string() : key.substr(end + 1);
    return true;
}

// Rows of a user section without a keyword of their own in the table.
const char* const kCommission = "COMMISSION";
const char* const kOblCommission = "OBLCOMMISSION";
const char* const kIgnoreNegDealCheck = "IGNORENEGDEALCHECK";
const std::string kSecurity = "_SECURITY";

const std::string& ParamUp(TIniParser::EIniParamCodeNum code)
{
    return TIniParser::GetIniParamCodeUp(code);
}

double NumberOf(const TSettingsSection& section, const std::string& key)
{
    const auto found = section.find(key);
    // A missing line and an empty value both count as 0, so the text reader is given only text
    // that has something in it.
    return found == section.end() || found->second.empty() ? 0 : TIniParser::ReadDouble(found->second);
}

bool IsUnreadableText(const char* text)
{
    // A code with the marker inside would be split in the wrong place when read back. Class
    // "A_RESTSECURITY" would be written as "A_RESTSECURITY_RESTSECURITY" and read as class "A"
    // with settle code "RESTSECURITY". Empty text passes here; callers that need a code test for
    // it themselves.
    return *text != '\0' && (IsUnreadableKeyCode(text) || std::strstr(text, kRestSecurity.c_str()) != nullptr);
}
} // namespace

// The answer may be the end of the sections, so callers pass it through IsSectionExist before they
// use it.
TIniParser::TSectionIt TStorageHub::FindUserSection(int userId) const
{
    // A user section is "u" and decimal digits alone: no sign.
    if (userId < 0)
        return m_parser->GetIniSectionsEnd();
    return m_parser->FindIniSection(TIniParser::GetPartIniSectCode(TIniParser::piscu) + std::to_string(userId));
}

std::string TStorageHub::UserRestSecurityKey(const std::string& classCode, const std::string& settleCode)
{
    std::string key = classCode + kRestSecurity;
    // A settle code that is empty or only spaces adds no suffix, so both spell the same key. Class
    // "AB" gives "AB_RESTSECURITY", and with "T0" it gives "AB_RESTSECURITY_T0".
    // ReadRestSecurityKey must be able to split what is built here, so the two have to change
    // together.
    if (!IsEmptyOrSpace(settleCode.c_str()))
        key += "_" + settleCode;
    return key;
}

// The common check of the codes before they go into a line. The nulls come first because the
// length checks read the texts. An empty security is accepted on purpose of its callers: they pass
// "" to check a class and settle code alone.
int32_t TStorageHub::CheckUserRestSecurityCodes(const char* classCode, const char* settleCode, const char* security)
{
    if (classCode == nullptr || settleCode == nullptr || security == nullptr || *classCode == '\0')
        return MDL_INVALID_ARGUMENT;
    // A code of 12 characters passes and one of 13 is refused, which keeps the codes within the
    // buffers that CodesInto asks for.
    if (std::strlen(classCode) > kCodeLength)
        return MDL_CLASS_CODE_TOO_LONG;
    if (std::strlen(settleCode) > kCodeLength)
        return MDL_SETTLE_CODE_TOO_LONG;
    if (std::strlen(security) > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    // A blank settle code is not tested for readability, because UserRestSecurityKey leaves it out
    // of the key.
    if (IsUnreadableText(classCode) || (!IsEmptyOrSpace(settleCode) && IsUnreadableText(settleCode)) ||
        IsUnreadableText(security))
        return MDL_INVALID_ARGUMENT;
    return MDL_OK;
}

int32_t TStorageHub::GetInstrListForClassWithSettleCodeFromUserSettingsRestSecurities(int userId, const char* classCode,
                                                                                      const char* settleCode,
                                                                                      MDL_Array<char*>** out)
{
    if (out == nullptr || classCode == nullptr || settleCode == nullptr)
        return MDL_INVALID_ARGUMENT;
    const auto section = FindUserSection(userId);
    if (!m_parser->IsSectionExist(section))
        return MDL_USER_SETTINGS_MISSING;
    // The first line of a pair counts, as when the library is read.
    const std::set<std::string>* found = nullptr;
    // Built from the section's lines at each call. The emplace keeps the pair already there, so a
    // later line that reads as the same class and settle code is passed over, just as
    // ParseRestSecurities does it.
    std::map<std::pair<std::string, std::string>, std::set<std::string>> pairs;
    for (const auto& [key, value] : section->second)
    {
        std::string lineClass;
        std::string lineSettle;
        if (ReadRestSecurityKey(key, lineClass, lineSettle))
            pairs.emplace(std::make_pair(lineClass, lineSettle), SecuritiesOf(value));
    }
    if (pairs.empty())
        return MDL_NOT_FOUND;
    if (const auto pair = pairs.find({classCode, settleCode}); pair != pairs.end())
        found = &pair->second;
    if (found == nullptr)
        return MDL_NOT_FOUND;
    // found points into pairs, so the map has to live until the codes are handed out.
    return HandOutCodes(*found, out, MDL_OK);
}

// Replaces the whole line of one class and settle code. The codes are checked before the section
// is looked up, and the section is changed only after the last refusal, so a refused call leaves
// the line and the parsed settings untouched.
int32_t TStorageHub::SetInstrListForClassWithSettleCodeToUserSettingsRestSecurities(int userId, const char* classCode,
                                                                                    const char* settleCode,
                                                                                    const MDL_Array<char*>* securities)
{
    if (!IsWalkable(securities))
        return MDL_INVALID_ARGUMENT;
    // Checked once with an empty security, so that a bad class or settle code is refused even when
    // the list has no codes and the walk below checks nothing.
    if (const int32_t refused = CheckUserRestSecurityCodes(classCode, settleCode, ""); refused != MDL_OK)
        return refused;
    // A set drops duplicates and sorts the codes: "B", "A", "B" is written as "A,B".
    std::set<std::string> codes;
    const int32_t taken = ForEachCode(securities,
                                      [&](const char* security)
                                      {
                                          const int32_t refused =
                                              CheckUserRestSecurityCodes(classCode, settleCode, security);
                                          if (refused == MDL_OK)
                                              codes.insert(security);
                                          return refused;
                                      });
    if (taken != MDL_OK)
        return taken;
    const auto section = FindUserSection(userId);
    if (!m_parser->IsSectionExist(section))
        return MDL_USER_SETTINGS_MISSING;
    const std::string key = UserRestSecurityKey(classCode, settleCode);
    const auto line = section->second.find(key);
    // A line of this key in another spelling reads as another class.
    if (line != section->second.end() && line->first != key)
        return MDL_ALREADY_EXISTS;
    // An empty list takes the line away instead of leaving one without securities. Erasing a key
    // that is not there does nothing, so clearing a missing line still answers MDL_OK.
    if (codes.empty())
        section->second.erase(key);
    else
        section->second[key] = ListToString(codes, ",");
    // The readers that go through GetUserInfo see the parsed settings, not the lines, so an edit
    // shows there only after this call.
    RereadUserSettings(userId);
    return MDL_OK;
}

// Extends a line that is already there; a class and settle code without a line answer
// MDL_NOT_FOUND, and it takes AddRestSecuritiesToUserSettings or the setter to create one.
int32_t TStorageHub::AddInstrumentForClassWithSettleCodeToUserSettingsRestSecurities(int userId, const char* classCode,
                                                                                     const char* settleCode,
                                                                                     const char* security)
{
    if (const int32_t refused = CheckUserRestSecurityCodes(classCode, settleCode, security); refused != MDL_OK)
        return refused;
    // CheckUserRestSecurityCodes lets an empty security through, so it is refused here, where a
    // code is required.
    if (*security == '\0')
        return MDL_INVALID_ARGUMENT;
    const auto section = FindUserSection(userId);
    return EditRestLine(
        m_parser->IsSectionExist(section), section, UserRestSecurityKey(classCode, settleCode),
        [&](auto line)
        {
            // The comparison is with the trimmed codes, not the raw text, so "B" is found in "A,
            // B" in spite of the space.
            if (SecuritiesOf(line->second).count(security) != 0)
                return MDL_ALREADY_EXISTS;
            // The code goes to the end and the rest of the text stays as written. The comma is
            // left out for an empty value: "" becomes "A", and "A" with "B" becomes "A,B".
            section->second.assign(line, line->second + (line->second.empty() ? "" : ",") + std::string(security));
            return MDL_OK;
        },
        [&] { RereadUserSettings(userId); });
}

int32_t TStorageHub::RemoveInstrumentForClassWithSettleCodeFromUserSettingsRestSecurities(int userId,
                                                                                          const char* classCode,
                                                                                          const char* settleCode,
                                                                                          const char* security)
{
    if (const int32_t refused = CheckUserRestSecurityCodes(classCode, settleCode, security); refused != MDL_OK)
        return refused;
    const auto section = FindUserSection(userId);
    // The removal is given SecuritiesOf, the same reading of the value that the adding uses. Its
    // answer goes back to the caller, and only MDL_OK leads to a reread.
    return EditRestLine(
        m_parser->IsSectionExist(section), section, UserRestSecurityKey(classCode, settleCode),
        [&](auto line) { return RemoveCodeFromLine(section->second, line, security, SecuritiesOf); },
        [&] { RereadUserSettings(userId); });
}

int32_t TStorageHub::RemoveAllRestSecuritiesFromUserSettings(int userId)
{
    const auto section = FindUserSection(userId);
    if (!m_parser->IsSectionExist(section))
        return MDL_USER_SETTINGS_MISSING;
    // The keys are collected as copies first, because erasing while walking the section would
    // upset the walk.
    const std::vector<std::string> keys = RestSecurityKeysOf(section->second);
    if (keys.empty())
        return MDL_NOT_FOUND;
    for (const std::string& key : keys)
        section->second.erase(key);
    RereadUserSettings(userId);
    return MDL_OK;
}

std::vector<std::string> TStorageHub::RestSecurityKeysOf(const TSection& section)
{
    // Takes a line by the same test as the readers, so a key that merely contains the marker, such
    // as "AB_RESTSECURITYX", is not listed and survives a removal of all.
    std::vector<std::string> keys;
    for (const auto& [key, value] : section)
    {
        std::string classCode;
        std::string settleCode;
        if (ReadRestSecurityKey(key, classCode, settleCode))
            keys.push_back(key);
    }
    return keys;
}

// Turns one record into the key and value of a line without touching any section, so callers can
// check their whole input before the first change. key and value are written only when the answer
// is MDL_OK.
int32_t TStorageHub::RestSecurityLineOf(const MDL_TwoStringsAndArrayStrings& record, std::string& key,
                                        std::string& value)
{
    const MDL_Array<char*>& list = record.lsStrings;
    // A null items pointer is accepted only together with a count of 0.
    if (list.count != 0 && list.items == nullptr)
        return MDL_INVALID_ARGUMENT;
    // Covers the record with an empty list, for which the loop below checks nothing. Such a record
    // still yields a key, unlike the setter for one class and settle code, which removes the line
    // for an empty list.
    if (const int32_t refused = CheckUserRestSecurityCodes(record.strParam1, record.strParam2, ""); refused != MDL_OK)
        return refused;
    std::set<std::string> securities;
    for (uint64_t i = 0; i < list.count; ++i)
    {
        const char* security = list.items[i];
        // The empty code is refused here because the shared check accepts it.
        if (security == nullptr || *security == '\0')
            return MDL_INVALID_ARGUMENT;
        if (const int32_t refused = CheckUserRestSecurityCodes(record.strParam1, record.strParam2, security);
            refused != MDL_OK)
            return refused;
        securities.insert(security);
    }
    key = UserRestSecurityKey(record.strParam1, record.strParam2);
    value = ListToString(securities, ",");
    return MDL_OK;
}

int32_t TStorageHub::GetRestSecuritiesFromUserSettings(int userId, MDL_Array<MDL_ClassToSettleCodeToSecListElem>** out)
{
    // Three levels are built from the parsed settings: an item for a class, in it an entry for a
    // settle code, in that the securities. Lines for AB with T0 and AB with T1 give one item with
    // two entries.
    return HandOutRestSecurities(
        out, [&] { return GetUserInfo(userId); },
        [&](std::size_t count) { return m_memory.ConstructClassToSettleCodeToSecList(count); },
        [&](MDL_ClassToSettleCodeToSecListElem& item, const auto& bySettleCode)
        {
            // The inner list is sized from the same map that the loop walks, which keeps j within
            // it.
            m_memory.ConstructSettleCodeToSecListByRef(item.settleCodes, bySettleCode.size());
            std::size_t j = 0;
            for (const auto& [settleCode, securities] : bySettleCode)
            {
                MDL_SettleCodeToSecListElem& entry = item.settleCodes.items[j++];
                strncpy_0(entry.settleCode, settleCode, sizeof entry.settleCode);
                CodesInto(m_memory, entry.lsSecurities, securities);
            }
        });
}

int32_t TStorageHub::GetClassWithSettleCodeListFromUserSettingsRestSecurities(
    int userId, MDL_Array<MDL_ClassCodeToSettleCodeList>** out)
{
    return HandOutRestSecurities(
        out, [&] { return GetUserInfo(userId); },
        [&](std::size_t count) { return m_memory.ConstructArrayClassCodeToSettleCodeList(count); },
        [&](MDL_ClassCodeToSettleCodeList& item, const auto& bySettleCode)
        {
            // Only the settle codes are wanted, so the keys of the map are gathered into a plain
            // set that CodesInto can take. A line without a settle code puts the empty code into
            // the set.
            std::set<std::string> settleCodes;
            for (const auto& entry : bySettleCode)
                settleCodes.insert(entry.first);
            CodesInto(m_memory, item.lsSettleCodes, settleCodes);
        });
}

// Creates a new line and never changes an existing one: a key already there answers
// MDL_ALREADY_EXISTS. A bad record is refused before a missing section is.
int32_t TStorageHub::AddRestSecuritiesToUserSettings(int userId, MDL_TwoStringsAndArrayStrings* record)
{
    if (record == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::string key;
    std::string value;
    if (const int32_t refused = RestSecurityLineOf(*record, key, value); refused != MDL_OK)
        return refused;
    const auto section = FindUserSection(userId);
    if (!m_parser->IsSectionExist(section))
        return MDL_USER_SETTINGS_MISSING;
    // A line of the key in any spelling is the reader's line of this key.
    if (section->second.find(key) != section->second.end())
        return MDL_ALREADY_EXISTS;
    section->second[key] = value;
    RereadUserSettings(userId);
    return MDL_OK;
}

// Replaces all rest-security lines of the user with the given records. An empty list is valid and
// simply clears them, with MDL_OK even if there were none.
int32_t TStorageHub::SetArrayRestSecuritiesToUserSettings(int userId, MDL_Array<MDL_TwoStringsAndArrayStrings>* list)
{
    if (list == nullptr || (list->count != 0 && list->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // The lines are all prepared before the section is touched, so one bad record in the middle of
    // the list leaves the old lines in place.
    std::vector<std::pair<std::string, std::string>> lines;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        std::string key;
        std::string value;
        if (const int32_t refused = RestSecurityLineOf(list->items[i], key, value); refused != MDL_OK)
            return refused;
        lines.emplace_back(std::move(key), std::move(value));
    }
    const auto section = FindUserSection(userId);
    if (!m_parser->IsSectionExist(section))
        return MDL_USER_SETTINGS_MISSING;
    // Every line of the setting goes, also those added since the load.
    for (const std::string& key : RestSecurityKeysOf(section->second))
        section->second.erase(key);
    // A line of the key in another spelling cannot stand beside it.
    for (const auto& [key, value] : lines)
    {
        // When two records give the same key, the later one replaces the earlier: its erase
        // removes the line just written.
        section->second.erase(key);
        section->second[key] = value;
    }
    RereadUserSettings(userId);
    return MDL_OK;
}

int32_t TStorageHub::RemoveRestSecuritiesByClassWithSettleCodeFromUserSettings(int userId, const char* classCode,
                                                                               const char* settleCode)
{
    if (const int32_t refused = CheckUserRestSecurityCodes(classCode, settleCode, ""); refused != MDL_OK)
        return refused;
    const auto section = FindUserSection(userId);
    return EditRestLine(
        m_parser->IsSectionExist(section), section, UserRestSecurityKey(classCode, settleCode),
        [&](auto line)
        {
            // Erasing ends the life of the iterator. EditRestLine allows for this and does not
            // look at the line after the edit.
            section->second.erase(line);
            return MDL_OK;
        },
        [&] { RereadUserSettings(userId); });
}

int TStorageHub::UserIdOfSection(const std::string& name)
{
    // The name needs "u" or "U" and one to nine digits. Ten characters at most keep the number at
    // 999999999 or below, which fits a 32-bit int, so the conversion below cannot overflow. "u15"
    // gives 15; "u" and "u1a" give -1.
    if (name.size() < 2 || (name[0] != 'u' && name[0] != 'U') || name.size() > 10 ||
        name.find_first_not_of("0123456789", 1) != std::string::npos)
        return -1;
    return static_cast<int>(std::strtol(name.c_str() + 1, nullptr, 10));
}

void TStorageHub::ParseUserIdSettings()
{
    for (const auto& [name, section] : m_parser->GetSections())
    {
        const int userId = UserIdOfSection(name);
        // Leading zeros vanish in the conversion, so "u7" and "u07" both give 7; the first section
        // met is kept. The map is not cleared here, so a user already in it keeps the settings
        // held, and RereadUserSettings is the way to refresh one.
        if (userId < 0 || m_userIdSettings.count(userId) != 0)
            continue;
        TUserIdSettings& settings = m_userIdSettings[userId];
        // Set before the parse, which touches the order maximum only when the section has a line
        // for it; without one this amount stays. RereadUserSettings has to start from the same
        // amount.
        settings.orderMaxValue.m_amount = -100;
        ParseUserIdSettings(settings, section);
    }
}

// Expects fresh settings: accounts are added to sets and the first line of a class or pair is
// kept, so a second run over filled settings would mix old values with new. The single numbers are
// looked up by key, and the other lines are sorted by their keys in one pass.
void TStorageHub::ParseUserIdSettings(TUserIdSettings& settings, const TSection& section)
{
    settings.commission = NumberOf(section, kCommission);
    settings.oblCommission = NumberOf(section, kOblCommission);
    settings.tradeCommission = NumberOf(section, TIniParser::GetIniParamCode(TIniParser::ipcTradeCommission));
    settings.tradeOblCommission = NumberOf(section, TIniParser::GetIniParamCode(TIniParser::ipcTradeOblCommission));
    // Any number other than 0 turns this on; a missing or empty line leaves it off.
    settings.ignoreNegDealCheck = NumberOf(section, kIgnoreNegDealCheck) != 0;
    const std::string& floodControl = ParamUp(TIniParser::ipcFloodControlByInstrument_);
    for (const auto& [key, value] : section)
    {
        // The keywords are compared in upper case, so their lines may be spelt in any case. The
        // class lines further down are matched on the key as written and need their markers in
        // upper case.
        const std::string upper = StrUpper(key);
        if (upper.compare(0, floodControl.size(), floodControl) == 0)
        {
            // The keyword is only a prefix here. The remainder is cut from key and not from upper,
            // so it keeps the spelling of the line.
            Utils::ParseQtyToClassListAndSecListAndInterval(settings.floodControlByInstrument,
                                                            key.substr(floodControl.size()), value);
        }
        else if (upper == ParamUp(TIniParser::ipcOrderMaxValue))
        {
            m_logicParser->ParseOrderMaxValueItem(settings.orderMaxValue, value);
        }
        else if (upper == ParamUp(TIniParser::ipcProhibedTrdAcc) || upper == ParamUp(TIniParser::ipcAllowedTrdAcc))
        {
            // Both kinds of line are read alike and differ only in the set that receives the
            // accounts. Inserting adds to what is there, so a repeated account is held once.
            std::set<std::string>& accounts =
                upper == ParamUp(TIniParser::ipcProhibedTrdAcc) ? settings.prohibedTrdAcc : settings.allowedTrdAcc;
            for (const std::string& account : BoardListToVector(value.c_str(), ',', true))
                accounts.insert(account);
        }
        else if (upper == ParamUp(TIniParser::ipcClassesWithoutOrderCheck))
        {
            settings.classesWithoutOrderCheck.FillFromStr(value);
        }
        else if (key.size() > kRestSecurity.size() && key.find(kRestSecurity) != std::string::npos)
        {
            // This branch has to stand before the one for "_SECURITY". The key
            // "AB_RESTSECURITY_SECURITY" also ends in that suffix, but it means class "AB" with
            // settle code "SECURITY".
            ParseRestSecurities(settings, key, value);
        }
        else if (key.size() > kSecurity.size() && key.find(kSecurity) == key.size() - kSecurity.size())
        {
            // The first line of a class counts.
            settings.securitiesByClass.emplace(key.substr(0, key.size() - kSecurity.size()), SecuritiesOf(value));
        }
    }
}

void TStorageHub::ParseRestSecurities(TUserIdSettings& settings, const std::string& key, const std::string& value)
{
    std::string classCode;
    std::string settleCode;
    // The caller tests only that the marker occurs somewhere in the key; a key that does not split
    // properly is dropped here without a trace in the settings.
    if (!ReadRestSecurityKey(key, classCode, settleCode))
        return;
    // restSecurityKeys remembers the pairs already read. After "AB_RESTSECURITY", the line
    // "AB_RESTSECURITY_" gives the same pair and is ignored, not merged.
    if (!settings.restSecurityKeys.emplace(classCode, settleCode).second)
        return;
    settings.restSecurities[classCode][settleCode] = SecuritiesOf(value);
}

void TStorageHub::RereadUserSettings(int userId)
{
    // The old settings go first because the parse only adds to sets and keeps first lines, so a
    // removed security or account would otherwise remain. A pointer taken from GetUserInfo before
    // this call is no longer valid after it.
    m_userIdSettings.erase(userId);
    const auto section = FindUserSection(userId);
    // With no section left, the user stays without parsed settings and GetUserInfo answers null.
    if (!m_parser->IsSectionExist(section))
        return;
    TUserIdSettings& settings = m_userIdSettings[userId];
    settings.orderMaxValue.m_amount = -100;
    ParseUserIdSettings(settings, section->second);
}

const TUserIdSettings* TStorageHub::GetUserInfo(int userId) const
{
    const auto found = m_userIdSettings.find(userId);
    // The pointer leads into the map itself and lasts only until this user is reread or removed.
    // Null means that no settings were parsed for the user, so callers test it before use.
    return found == m_userIdSettings.end() ? nullptr : &found->second;
}

bool TStorageHub::GetIgnoreNegDealCheckUId(const int& userId) const
{
    const TUserIdSettings* settings = GetUserInfo(userId);
    // A user without settings counts as not ignoring the check.
    return settings != nullptr && settings->ignoreNegDealCheck;
}

int32_t TStorageHub::GetListOfUserSettings(MDL_Array<int>** out)
{
    // The ids come from the keys of the parsed settings, not from a new walk over the sections.
    return HandOutEach(
        out, m_userIdSettings, [&](std::size_t count) { return m_memory.ConstructArrayIntNumbers(count); },
        [](int& item, const auto& entry) { item = entry.first; });
}

int32_t TStorageHub::RemoveUserSettings(int userId)
{
    const auto section = FindUserSection(userId);
    if (!m_parser->IsSectionExist(section))
        return MDL_USER_SETTINGS_MISSING;
    // The iterator is spent once its section is removed, so what follows goes by userId alone.
    m_parser->RemoveIniSection(section);
    // The parsed settings go with the section, so no reader answers for a
    // user the library no longer holds.
    m_userIdSettings.erase(userId);
    return MDL_OK;
}
} // namespace DL
