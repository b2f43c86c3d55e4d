// Security discounts of the global settings, client margin sections and
// margin templates, the tri-state discount settings, the firm-wide discount
// flags and the futures discount from the collateral amount.
//
// An edit writes the entry's line into the margin section of its limit kind
// and has the section's settings read again, so the saved text, the getters
// and the bodies the margin engine reads agree at once. The global section
// "SecurityDiscounts" is edited the same way, and the global body, which is
// read only when the library is built, is given the same entry.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "CodeLists.h"
#include "HubEffectiveDiscounts.h"
#include "HubRowHelpers.h"
#include "MDepoCount.h"
#include "StringUtils.h"
#include "TIniSettingCacheMargin.h"
#include "TUniversalParser.h"
#include "Tolerance.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace DL
{
namespace
{
// Both a security code and a risk currency are bound to this length. Buffers handed out for them
// are one byte longer, to hold the terminating zero.
constexpr std::size_t kCodeLength = 12;
const char kDisc[] = "_DISC";
// sizeof counts the terminating zero of the array, so it is taken off: the suffix is 5 characters
// long.
constexpr std::size_t kDiscLength = sizeof kDisc - 1;

using TDiscountMap = std::map<std::string, TSecurityDiscounts>;

// -1 (within the tolerance) means not set.
bool IsUnset(double value)
{
    // Compares with the tolerance, so a -1 that went through arithmetic or text still counts as
    // not set. Zero is a value of its own: a discount of 0 is set.
    return MIsEqual(value, -1);
}

// Writes one number of a discount line. A value that is not set becomes an empty field, so the
// commas around it still mark its place.
std::string NumberText(double value)
{
    if (IsUnset(value))
        return std::string();
    // %G with 13 significant digits drops trailing zeros and hides binary rounding noise: 0.1 +
    // 0.2 is written as "0.3". The longest such text fits the 64 bytes with room to spare.
    char text[64];
    std::snprintf(text, sizeof text, "%.*G", 13, value);
    return text;
}

// A discount value is not set or not below zero; a value below zero by
// less than the tolerance is kept as 0, so the reader takes it back.
bool TakeValue(double given, bool upToOne, double& stored)
{
    // This test must come before the range test, which would refuse -1 as a negative number.
    if (IsUnset(given))
    {
        stored = -1;
        return true;
    }
    // The upper bound of 1 is asked for by the caller for long discounts: 1.2 is refused as a
    // DLong but accepted as a DShort. On a refusal the stored value is left untouched.
    if (MIsLTZero(given) || (upToOne && MIsGT(given, 1)))
        return false;
    stored = given < 0 ? 0 : given;
    return true;
}

// A risk currency goes between "|" marks of the line.
int32_t CheckCurrency(const char* currency)
{
    // The caller tests for null first, since strchr and strlen need a real string. A "|" inside
    // the currency would shift the flags that follow it in the line.
    if (!IsStorableText(currency) || std::strchr(currency, '|') != nullptr)
        return MDL_INVALID_ARGUMENT;
    return std::strlen(currency) > kCodeLength ? MDL_CURRENCY_CODE_TOO_LONG : MDL_OK;
}

// The checks of a security code or prefix ("AB*") handed to an edit.
int32_t CheckDiscountName(const char* name)
{
    // A lone "*" is refused because it would become an entry with an empty prefix, and the prefix
    // search stops before it tries an empty one.
    if (IsNullOrEmpty(name) || std::strcmp(name, "*") == 0)
        return MDL_INVALID_ARGUMENT;
    // The trailing "*" counts towards the 12 characters, so a prefix has at most 11 of its own.
    if (std::strlen(name) > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    // The name becomes the key of a settings line, so characters that have a meaning in that text
    // (";", "[", "]", "=") and control characters are refused.
    for (const char* c = name; *c != '\0'; ++c)
    {
        // Going through unsigned char keeps bytes from 0x80 up positive where char is signed;
        // otherwise national letters would compare below 0x20 and be refused.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || byte == 0x7f || std::strchr(";[]=", *c) != nullptr)
            return MDL_INVALID_ARGUMENT;
    }
    return MDL_OK;
}

// The map and key of a name: a trailing "*" selects the prefix map.
std::pair<TDiscountMap*, std::string> EntryOf(TClientMarginRestrictionsBody& body, const std::string& name)
{
    // The name must not be empty, as back() needs a character; the callers run CheckDiscountName
    // first. "AB*" gives the prefix map with key "AB", while "AB" gives the exact map with key
    // "AB", so both entries can exist side by side.
    if (name.back() == '*')
        return {&body.m_securityDiscountsByPrefix, name.substr(0, name.size() - 1)};
    // The map pointer leads into the body passed in, so it is to be used before that body is read
    // again or destroyed.
    return {&body.m_securityDiscounts, name};
}

// Finds the body of a limit kind without adding one, and takes a null record so that callers can
// pass on the result of a lookup directly. The pointer leads into the record itself, and changes
// through it are changes to the record.
TClientMarginRestrictionsBody* BodyOf(TClientMarginRestrictions* record, int limitKind)
{
    if (record == nullptr)
        return nullptr;
    const auto body = record->find(limitKind);
    return body == record->end() ? nullptr : &body->second;
}
} // namespace

// ---- Lookups ----

const TSecurityDiscounts* TStorageHub::FindSecurityDiscountsWithPrefix(const TDiscountMap& exact,
                                                                       const TDiscountMap& prefixes, bool allowPrefix,
                                                                       const char* secCode)
{
    // An exact entry wins over a prefix entry. Among prefixes the longest one wins, because the
    // search starts with the longest candidate and shortens it. The result points into one of the
    // two maps and is null when nothing matches.
    if (secCode == nullptr)
        return nullptr;
    const auto own = exact.find(secCode);
    if (own != exact.end())
        return &own->second;
    if (!allowPrefix || prefixes.empty())
        return nullptr;
    // A prefix holds at most 11 characters, so longer candidates cannot match and are not tried.
    std::string work(secCode, strnlen(secCode, 11));
    // A name given as "AB*" is looked up by its prefix key, which is stored without the mark.
    if (!work.empty() && work.back() == '*')
        work.pop_back();
    // For "SBERP" the keys tried are "SBERP", "SBER", "SBE", "SB" and "S". With entries for "SB"
    // and "S" the one for "SB" is returned. The whole code is tried too, so prefix "AB" also
    // covers the code "AB".
    for (; !work.empty(); work.pop_back())
    {
        const auto found = prefixes.find(work);
        if (found != prefixes.end())
            return &found->second;
    }
    return nullptr;
}

// Builds the line of an entry: six numbers between commas in a fixed order, then, if needed, the
// currency and two flags between "|" marks. KLong 1 and DLong 0.2 alone give "1,,0.2,,,". With
// currency USD and flag1 the line becomes "1,,0.2,,,|USD|1|".
std::string TStorageHub::SecurityDiscountsText(const TSecurityDiscounts& discounts)
{
    const std::string numbers = NumberText(discounts.KLong) + "," + NumberText(discounts.KShort) + "," +
                                NumberText(discounts.DLong) + "," + NumberText(discounts.DShort) + "," +
                                NumberText(discounts.DLong_min) + "," + NumberText(discounts.DShort_min);
    // One of the three tail fields is enough to write the whole tail, since each is found by its
    // position.
    const bool tail = !discounts.currency.empty() || discounts.flag1 || discounts.flag2;
    // Five bare commas mean that none of the six numbers is set. The empty result tells
    // SetSecurityDiscountsOf to leave the key out of the section altogether.
    if (numbers == ",,,,," && !tail)
        return std::string();
    if (!tail)
        return numbers;
    return numbers + "|" + discounts.currency + "|" + (discounts.flag1 ? "1" : "") + "|" + (discounts.flag2 ? "1" : "");
}

// Finds the record an edit or a read works on: scope 0 is the global settings, 1 a client, 2 a
// margin template. For scope 0 the code is not looked at and may be null. The record handed back
// belongs to the cache, and on an error it must not be used.
int32_t TStorageHub::DiscountRecord(const char* code, int scope, TClientMarginRestrictions*& record) const
{
    if (scope == 0)
    {
        record = m_clientMarginCache->GetGlobalSettings();
        return record == nullptr ? MDL_TEMPLATE_MISSING : MDL_OK;
    }
    if (IsNullOrEmpty(code))
        return MDL_INVALID_ARGUMENT;
    record = scope == 2 ? m_clientMarginCache->GetTemplateSettings(code) : m_clientMarginCache->GetClientSettings(code);
    return record != nullptr ? MDL_OK : (scope == 2 ? MDL_TEMPLATE_MISSING : MDL_CLIENT_SECTION_MISSING);
}

// The global entries share one section whatever the limit kind, while clients and templates have a
// section for each limit kind. The name built here is the link between the text edits and the
// parsed records, so both sides must use the same scope and kind.
std::string TStorageHub::DiscountSectionName(const char* code, int limitKind, int scope)
{
    std::string name;
    if (scope == 0)
        name = TIniParser::GetIniSectCode(iscSecurityDiscounts);
    else if (scope == 2)
        TIniParser::GetMarginTemplateSectionCode(&name, code, static_cast<unsigned long>(limitKind));
    else
        TIniParser::GetMarginClientSettingsSectionCode(&name, code, static_cast<unsigned long>(limitKind));
    return name;
}

// Has every parsed client and template record read again after a change of the global settings, as
// these records can hold values taken from there.
void TStorageHub::MarginRecordsEdited()
{
    // The codes are gathered first and reparsed afterwards, so the cache's maps are not being
    // walked while ReparseSettings works on the cache.
    std::vector<std::pair<std::string, bool>> parsed;
    for (const auto& [code, record] : m_clientMarginCache->GetParsedClientSettings())
        parsed.emplace_back(code, false);
    for (const auto& [code, record] : m_clientMarginCache->GetParsedTemplateSettings())
        parsed.emplace_back(code, true);
    for (const auto& [code, isTemplate] : parsed)
        m_clientMarginCache->ReparseSettings(code, isTemplate);
    // Runs after the loop, once the records have been read again.
    SectionIndexesEdited();
}

// ---- Entries ----

int32_t TStorageHub::GetSecurityDiscountsOf(const char* code, int limitKind, int scope, const char* secCode,
                                            MDL_Discounts* out)
{
    // Reading a client goes through a wider lookup than editing one: besides a plain code it takes
    // a prefix or the general entry. The other scopes use the same lookup as the edits.
    TClientMarginRestrictions* record = nullptr;
    if (scope == 1)
    {
        // A client code, a prefix followed by "*" or "<GENERAL>".
        if (IsNullOrEmpty(code))
            return MDL_INVALID_ARGUMENT;
        record = m_clientMarginCache->GetClientGlobalOrPrefixSettings(code);
        if (record == nullptr)
            return MDL_CLIENT_SECTION_MISSING;
    }
    else if (const int32_t found = DiscountRecord(code, scope, record); found != MDL_OK)
        return found;
    // The owner is looked up before the other arguments are checked, so a missing client or
    // template is reported ahead of a bad limit kind or a null output.
    if (limitKind < 0)
        return MDL_INVALID_ARGUMENT;
    const TClientMarginRestrictionsBody* body = BodyOf(record, limitKind);
    if (body == nullptr)
        return MDL_NOT_FOUND;
    if (IsNullOrEmpty(secCode) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(secCode) > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    // Prefix entries take part here, so a security without its own line reports the discounts of
    // the longest prefix that covers it. Removal, by contrast, works on the exact name.
    const TSecurityDiscounts* found =
        FindSecurityDiscountsWithPrefix(body->m_securityDiscounts, body->m_securityDiscountsByPrefix, true, secCode);
    if (found == nullptr)
        return MDL_NOT_FOUND;
    // The text is copied into memory of the hub, so the caller's structure does not point into the
    // parsed record, which a later edit may replace.
    char* currency = m_memory.ConstructString(kCodeLength + 1);
    // Clearing all 13 bytes first supplies the terminating zero, as the copy below moves at most
    // 12 characters and no terminator.
    std::memset(currency, 0, kCodeLength + 1);
    std::memcpy(currency, found->currency.data(), std::min(found->currency.size(), kCodeLength));
    *out = MDL_Discounts{found->KLong,      found->KShort, found->DLong, found->DShort, found->DLong_min,
                         found->DShort_min, currency,      found->flag1, found->flag2};
    return MDL_OK;
}

// Replaces the six numbers of an entry and, if a currency is given, its currency and flags. All
// checks are made on a local copy before the first write, so a refused call leaves both text and
// bodies as they were.
int32_t TStorageHub::SetSecurityDiscountsOf(const char* code, int limitKind, int scope, const char* secCode,
                                            const MDL_Discounts* discounts)
{
    TClientMarginRestrictions* record = nullptr;
    // A missing global record is reported as an invalid argument here, whereas reading and removal
    // return MDL_TEMPLATE_MISSING for it.
    if (const int32_t found = DiscountRecord(code, scope, record); found != MDL_OK)
        return scope == 0 ? MDL_INVALID_ARGUMENT : found;
    if (limitKind < 0)
        return MDL_INVALID_ARGUMENT;
    if (const int32_t checked = CheckDiscountName(secCode); checked != MDL_OK)
        return checked;
    if (discounts == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (discounts->riskCurrency != nullptr)
        if (const int32_t checked = CheckCurrency(discounts->riskCurrency); checked != MDL_OK)
            return checked;

    const std::string name(secCode);
    // May be null: the client or template can exist without a section for this limit kind. The
    // entry then starts out blank and the section is made further down.
    TClientMarginRestrictionsBody* body = BodyOf(record, limitKind);
    TSecurityDiscounts entry;
    // Starting from the stored entry keeps its currency and flags when the caller passes no
    // currency. The entry is looked up under the exact name, so nothing is taken over from a
    // covering prefix.
    if (body != nullptr)
    {
        const auto [map, key] = EntryOf(*body, name);
        if (const auto found = map->find(key); found != map->end())
            entry = found->second;
    }
    // Every number is overwritten, so a caller who wants to change one of them must pass the other
    // five as well; a -1 clears a value. The values go into the local entry, and a refusal halfway
    // leaves the settings alone.
    if (!TakeValue(discounts->KLong, false, entry.KLong) || !TakeValue(discounts->KShort, false, entry.KShort) ||
        !TakeValue(discounts->DLong, true, entry.DLong) || !TakeValue(discounts->DShort, false, entry.DShort) ||
        !TakeValue(discounts->DLong_min, true, entry.DLong_min) ||
        !TakeValue(discounts->DShort_min, false, entry.DShort_min))
        return MDL_INVALID_ARGUMENT;
    // A null currency also means that isCollateral and isShortPosAllowed of the input are ignored.
    if (discounts->riskCurrency != nullptr)
    {
        entry.currency = discounts->riskCurrency;
        entry.flag1 = discounts->isCollateral;
        entry.flag2 = discounts->isShortPosAllowed;
    }

    // A limit kind without its section gets one, as the template's other
    // limit kinds have theirs.
    const std::string sectionName = DiscountSectionName(code, limitKind, scope);
    // Must be asked before the next call, which creates the section and would hide that it was not
    // there.
    const bool made = !m_parser->IsSectionExist(sectionName);
    TIniParser::TSectionIt section = m_parser->FindOrCreateIniSection(sectionName);
    // Global keys are the bare name, such as "AB*". In client and template sections, which hold
    // other settings too, the key is "AB*_DISC".
    const std::string key = scope == 0 ? name : name + kDisc;
    // The old line goes first and a new one is written if there is something to write. Setting all
    // six numbers to -1 on an entry without currency and flags therefore removes the line.
    section->second.erase(key);
    const std::string value = SecurityDiscountsText(entry);
    if (!value.empty())
        m_parser->SetIniParam(section, key, value);
    // An edit of the base currency's own entry calls this in each of the three scopes, also when
    // the entry has just been cleared.
    if (name == m_baseCurrency)
        m_clientMarginCache->SetAssignedSurDiscounts();
    if (scope == 0)
    {
        // The global body is not read again from the text, so the same change is made in it by
        // hand.
        TClientMarginRestrictionsBody& global = record->AtKind(0);
        const auto [map, mapKey] = EntryOf(global, name);
        // emplace does not overwrite an existing key, so without this erase the old entry would
        // stay in the body while the text already holds the new one.
        map->erase(mapKey);
        if (!entry.IsEmpty())
            map->emplace(mapKey, entry);
        // Comes after the global body is up to date, so the client and template records are read
        // again against the new values.
        MarginRecordsEdited();
        return MDL_OK;
    }
    // A section that was just created is not yet filed with the owner's others. This is done under
    // the name of its limit-kind-0 section before the owner's settings are read again.
    if (made)
    {
        RefileSection(DiscountSectionName(code, 0, scope));
        TemplatesEdited();
    }
    MarginSectionEdited(code, scope);
    return MDL_OK;
}

// Removes one entry by its exact name. Unlike the setter it creates nothing: a limit kind without
// a body or a name without an entry gives MDL_NOT_FOUND.
int32_t TStorageHub::RemoveSecurityDiscountsOf(const char* code, int limitKind, int scope, const char* secCode)
{
    TClientMarginRestrictions* record = nullptr;
    if (const int32_t found = DiscountRecord(code, scope, record); found != MDL_OK)
        return found;
    if (limitKind < 0)
        return MDL_INVALID_ARGUMENT;
    TClientMarginRestrictionsBody* body = BodyOf(record, limitKind);
    if (body == nullptr)
        return MDL_NOT_FOUND;
    if (const int32_t checked = CheckDiscountName(secCode); checked != MDL_OK)
        return checked;
    const std::string name(secCode);
    const auto [map, mapKey] = EntryOf(*body, name);
    // A security covered just by a prefix has no entry of its own: with "SB*" stored, removing
    // "SBER" is not found, and "SB*" has to be named to remove it.
    if (map->count(mapKey) == 0)
        return MDL_NOT_FOUND;
    TIniParser::TSectionIt section = m_parser->FindIniSection(DiscountSectionName(code, limitKind, scope));
    // The iterator is tested before it is dereferenced, as the body may hold an entry whose
    // section is not in the text.
    if (m_parser->IsSectionExist(section))
        section->second.erase(scope == 0 ? name : name + kDisc);
    if (scope == 0)
    {
        // Text and global body are changed separately. For clients and templates the body follows
        // when the section is read again, so no map is touched there.
        map->erase(mapKey);
        MarginRecordsEdited();
        return MDL_OK;
    }
    MarginSectionEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::GetInstrumentListOfSecurityDiscounts(const char* code, int limitKind, int scope,
                                                          MDL_Array<char*>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The names are taken from the settings text and not from the parsed maps, so prefix entries
    // come out as written, with their trailing "*".
    std::vector<std::string> codes;
    if (scope == 0)
    {
        const TSettingsSection* section = m_parser->SectionOf(TIniParser::GetIniSectCode(iscSecurityDiscounts));
        const std::string& minLong = ParamKey(TIniParser::ipcMinDiscRateLong);
        const std::string& minShort = ParamKey(TIniParser::ipcMinDiscRateShort);
        // The minimum discount rates share the section and are no security.
        for (const auto& [key, value] : section == nullptr ? TSettingsSection() : *section)
            if (StrUpper(key) != StrUpper(minLong) && StrUpper(key) != StrUpper(minShort))
                codes.push_back(key);
    }
    else
    {
        if (IsNullOrEmpty(code) || limitKind < 0)
            return MDL_INVALID_ARGUMENT;
        // This length test comes before the section lookup, so an overlong code gives its own
        // error and not a missing section.
        if (std::strlen(code) > kCodeLength)
            return scope == 2 ? MDL_TEMPLATE_CODE_TOO_LONG : MDL_CLIENT_CODE_TOO_LONG;
        const TSettingsSection* section = m_parser->SectionOf(DiscountSectionName(code, limitKind, scope));
        if (section == nullptr)
        {
            // A client that has its limit-kind-0 section but none for this kind gets an empty list
            // and MDL_OK. A template without the section for this kind is reported as missing.
            if (scope == 2 || m_parser->SectionOf(DiscountSectionName(code, 0, scope)) == nullptr)
                return scope == 2 ? MDL_TEMPLATE_MISSING : MDL_CLIENT_SECTION_MISSING;
        }
        // A key must be longer than the suffix, so a bare "_DISC" does not yield an empty name.
        // "SBER_DISC" gives "SBER", and keys without the suffix are other settings and are passed
        // over.
        for (const auto& [key, value] : section == nullptr ? TSettingsSection() : *section)
            if (key.size() > kDiscLength && key.compare(key.size() - kDiscLength, kDiscLength, kDisc) == 0)
                codes.push_back(key.substr(0, key.size() - kDiscLength));
    }
    // Each string gets room for 12 characters and the terminator, which the copy below relies on.
    if (const int32_t made = m_memory.ConstructArrayStrings(out, codes.size(), kCodeLength + 1); made != MDL_OK)
        return made;
    for (std::size_t i = 0; i < codes.size(); ++i)
    {
        // Keys come from the settings text and may be longer than an edit would allow, so they are
        // cut to the buffer: a 15-character key is returned as its first 12.
        const std::size_t length = std::min(codes[i].size(), kCodeLength);
        std::memcpy((*out)->items[i], codes[i].data(), length);
        (*out)->items[i][length] = '\0';
    }
    return MDL_OK;
}

int32_t TStorageHub::GetSecurityDiscountsFromGlobal(const char* secCode, MDL_Discounts* out)
{
    return GetSecurityDiscountsOf(nullptr, 0, 0, secCode, out);
}

int32_t TStorageHub::GetSecurityDiscountsFromClientSettings(const char* client, int limitKind, const char* secCode,
                                                            MDL_Discounts* out)
{
    return GetSecurityDiscountsOf(client, limitKind, 1, secCode, out);
}

int32_t TStorageHub::GetSecurityDiscountsFromMarginTemplate(const char* name, int limitKind, const char* secCode,
                                                            MDL_Discounts* out)
{
    return GetSecurityDiscountsOf(name, limitKind, 2, secCode, out);
}

int32_t TStorageHub::SetSecurityDiscountsToGlobal(const char* secCode, const MDL_Discounts* discounts)
{
    return SetSecurityDiscountsOf(nullptr, 0, 0, secCode, discounts);
}

int32_t TStorageHub::SetSecurityDiscountsToClientSettings(const char* client, int limitKind, const char* secCode,
                                                          const MDL_Discounts* discounts)
{
    return SetSecurityDiscountsOf(client, limitKind, 1, secCode, discounts);
}

int32_t TStorageHub::SetSecurityDiscountsToMarginTemplate(const char* name, int limitKind, const char* secCode,
                                                          const MDL_Discounts* discounts)
{
    return SetSecurityDiscountsOf(name, limitKind, 2, secCode, discounts);
}

int32_t TStorageHub::RemoveSecurityDiscountsFromGlobal(const char* secCode)
{
    return RemoveSecurityDiscountsOf(nullptr, 0, 0, secCode);
}

int32_t TStorageHub::RemoveSecurityDiscountsFromClientSettings(const char* client, int limitKind, const char* secCode)
{
    return RemoveSecurityDiscountsOf(client, limitKind, 1, secCode);
}

int32_t TStorageHub::RemoveSecurityDiscountsFromMarginTemplate(const char* name, int limitKind, const char* secCode)
{
    return RemoveSecurityDiscountsOf(name, limitKind, 2, secCode);
}

int32_t TStorageHub::GetInstrumentListFromGlobalSecurityDiscounts(MDL_Array<char*>** out)
{
    return GetInstrumentListOfSecurityDiscounts(nullptr, 0, 0, out);
}

int32_t TStorageHub::GetInstrumentListFromClientSettingsSecurityDiscounts(const char* client, int limitKind,
                                                                          MDL_Array<char*>** out)
{
    return GetInstrumentListOfSecurityDiscounts(client, limitKind, 1, out);
}

int32_t TStorageHub::GetInstrumentListFromMarginTemplateSecurityDiscounts(const char* name, int limitKind,
                                                                          MDL_Array<char*>** out)
{
    return GetInstrumentListOfSecurityDiscounts(name, limitKind, 2, out);
}

// ---- Tri-state discount settings ----

int32_t TStorageHub::GetDiscountSettingOf(const char* code, int limitKind, int scope, TIniParser::EIniParamCodeNum,
                                          int32_t TClientMarginRestrictionsBody::*raw, int* out)
{
    // One reader serves all the settings: the member pointer says which raw field to return. It
    // reads the parsed body, so the value reflects the last time the section was read.
    TClientMarginRestrictions* record = nullptr;
    if (const int32_t found = DiscountRecord(code, scope, record); found != MDL_OK)
        return found;
    if (out == nullptr || limitKind < 0)
        return MDL_INVALID_ARGUMENT;
    const TClientMarginRestrictionsBody* body = BodyOf(record, limitKind);
    if (body == nullptr)
        return MDL_NOT_FOUND;
    *out = body->*raw;
    return MDL_OK;
}

int32_t TStorageHub::SetDiscountSettingOf(const char* code, int limitKind, int scope, TIniParser::EIniParamCodeNum key,
                                          int32_t TClientMarginRestrictionsBody::*raw, int lowest, int highest,
                                          int value)
{
    TClientMarginRestrictions* record = nullptr;
    // The scopes 1 and 2 reach this point from the generated setters; the global value has its own
    // path in SetDiscountSettingToGlobal.
    if (const int32_t found = DiscountRecord(code, scope, record); found != MDL_OK)
        return found;
    if (value < lowest || value > highest || limitKind < 0)
        return MDL_INVALID_ARGUMENT;
    // The body is const because this method does not write to it: the new value gets there when
    // MarginSectionEdited has the changed text read again.
    const TClientMarginRestrictionsBody* body = BodyOf(record, limitKind);
    if (body == nullptr)
        return MDL_NOT_FOUND;
    TIniParser::TSectionIt section = m_parser->FindIniSection(DiscountSectionName(code, limitKind, scope));
    if (!m_parser->IsSectionExist(section))
        return scope == 2 ? MDL_TEMPLATE_MISSING : MDL_CLIENT_SECTION_MISSING;
    // The limit-kind-0 section writes no -1; another kind's section writes
    // no value its limit-kind-0 body holds, which it inherits all the same.
    const TClientMarginRestrictionsBody* base = BodyOf(record, 0);
    // With 1 in the limit-kind-0 body, setting 1 for kind 2 erases the key there, and setting 0
    // writes "0". Setting -1 for kind 2 is written as "-1", since it differs from the 1 it would
    // otherwise take over. Without a limit-kind-0 body the value is written as it is.
    const bool inherited = limitKind == 0 ? value == -1 : base != nullptr && base->*raw == value;
    if (inherited)
        section->second.erase(ParamKey(key));
    else
        m_parser->SetIniParam(section, ParamKey(key), std::to_string(value));
    MarginSectionEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::SetDiscountSettingToGlobal(unsigned slot, int32_t TClientMarginRestrictionsBody::*raw, int lowest,
                                                int highest, int value)
{
    // The range is checked before the record is looked up, so an invalid value cannot reach the
    // stored parameter or the body.
    if (value < lowest || value > highest)
        return MDL_INVALID_ARGUMENT;
    TClientMarginRestrictions* global = m_clientMarginCache->GetGlobalSettings();
    if (global == nullptr)
        return MDL_INVALID_ARGUMENT;
    TClientMarginRestrictionsBody* body = BodyOf(global, 0);
    if (body == nullptr)
        return MDL_NOT_FOUND;
    // The parameter is stored first. If that fails, the error is returned with the body unchanged,
    // so the two do not drift apart.
    if (const int32_t stored = m_universalParser->SetIntParamToGlobalSection(value, iscGeneral, slot); stored != MDL_OK)
        return stored;
    body->*raw = value;
    // Besides the raw value the body keeps a resolved one, and the member pointer tells which of
    // the three it is. A further setting would land in the last branch, so it needs a branch of
    // its own here.
    if (raw == &TClientMarginRestrictionsBody::m_useSecurityDiscountsRaw)
        body->m_useSecurityDiscounts = value != 0;
    else if (raw == &TClientMarginRestrictionsBody::m_useCHSecurityDiscountsRaw)
        body->m_discountParams.m_useCHSecurityDiscounts = value != 0;
    else
        body->m_discountParams.m_useDiscountsType = value;
    // Sections that do not set it take the global value.
    MarginRecordsEdited();
    return MDL_OK;
}

// The getter and the setter of a discount setting on one owner (1 a
// client, 2 a margin template), by limit kind.
#define HUB_DISCOUNT_SETTING_OWNER(stem, Target, scope, key, rawField, lowest, highest)                                \
    int32_t TStorageHub::Get##stem##From##Target(const char* code, int limitKind, int* out)                            \
    {                                                                                                                  \
        return GetDiscountSettingOf(code, limitKind, scope, key, &TClientMarginRestrictionsBody::rawField, out);       \
    }                                                                                                                  \
    int32_t TStorageHub::Set##stem##To##Target(const char* code, int limitKind, int value)                             \
    {                                                                                                                  \
        return SetDiscountSettingOf(code, limitKind, scope, key, &TClientMarginRestrictionsBody::rawField, lowest,     \
                                    highest, value);                                                                   \
    }
// Each entry expands to seven methods: a getter on a given record, the global getter and setter,
// and a getter and setter for templates and for clients. The raw field ties them together, so key,
// slot and field of an entry must describe the same setting. The global getter asks the universal
// parser, while the others read parsed bodies.
#define HUB_DISCOUNT_SETTING(stem, key, slot, lowest, highest, rawField)                                               \
    int32_t TStorageHub::Get##stem(TClientMarginRestrictions* record, int limitKind, int* out) const                   \
    {                                                                                                                  \
        if (record == nullptr || out == nullptr || limitKind < 0)                                                      \
            return MDL_INVALID_ARGUMENT;                                                                               \
        const TClientMarginRestrictionsBody* body = BodyOf(record, limitKind);                                         \
        if (body == nullptr)                                                                                           \
            return MDL_NOT_FOUND;                                                                                      \
        *out = body->rawField;                                                                                         \
        return MDL_OK;                                                                                                 \
    }                                                                                                                  \
    int32_t TStorageHub::Get##stem##FromGlobal(int* out)                                                               \
    {                                                                                                                  \
        if (out == nullptr)                                                                                            \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return m_universalParser->GetIntParamFromGlobalSection(out, iscGeneral, slot);                                 \
    }                                                                                                                  \
    int32_t TStorageHub::Set##stem##ToGlobal(int value)                                                                \
    {                                                                                                                  \
        return SetDiscountSettingToGlobal(slot, &TClientMarginRestrictionsBody::rawField, lowest, highest, value);     \
    }                                                                                                                  \
    HUB_DISCOUNT_SETTING_OWNER(stem, MarginTemplate, 2, key, rawField, lowest, highest)                                \
    HUB_DISCOUNT_SETTING_OWNER(stem, ClientSettings, 1, key, rawField, lowest, highest)
#include "HubDiscountSettings.def"
#undef HUB_DISCOUNT_SETTING
#undef HUB_DISCOUNT_SETTING_OWNER

// ---- Firm-wide discount flags ----

int32_t TStorageHub::GetUseDiscCoeffForCHRatesFromGlobal(bool* out)
{
    return CopyOut(out, m_useDiscCoeffForCHRates);
}

int32_t TStorageHub::SetUseDiscCoeffForCHRatesToGlobal(bool value)
{
    // The flag is held in two places, and both must be set together, or the code reading one would
    // disagree with the code reading the other.
    m_useDiscCoeffForCHRates = value;
    m_securityDiscountsExParams.flag = value;
    return MDL_OK;
}

HUB_PLAIN_FLAG_PAIR(UseMarginalSignsFromDiscSettings, m_useMarginalSignsFromDiscSettings)

// ---- Futures discount from the collateral amount ----

int32_t TStorageHub::FuturesDiscountFlagOf(const TSettingsSection& section, bool* out) const
{
    // An absent parameter means off and "1" means on. Any other text, "0" included, gives
    // MDL_NOT_COMPLETED and leaves the output as it was.
    const DL::TIniFound value = TIniParser::FindParam(&section, TIniParser::ipcFuturesDiscountFromCollateralAmount);
    if (value == nullptr)
    {
        *out = false;
        return MDL_OK;
    }
    if (*value != "1")
        return MDL_NOT_COMPLETED;
    *out = true;
    return MDL_OK;
}

int32_t TStorageHub::GetFuturesDiscountFromCollateralAmountFromGlobal(bool* out)
{
    HUB_GENERAL_OUT_OR_RETURN(out)
    const TSettingsSection* general = m_parser->SectionOf(TIniParser::GetIniSectCode(iscGeneral));
    // A missing section is treated like an empty one and reads as off. The temporary lives until
    // the call returns, which is long enough as nothing keeps a reference to it.
    return FuturesDiscountFlagOf(general == nullptr ? TSettingsSection() : *general, out);
}

int32_t TStorageHub::SetFuturesDiscountFromCollateralAmountToGlobal(bool on)
{
    // Off is stored by dropping the key and not by writing "0", which FuturesDiscountFlagOf would
    // not accept.
    TIniParser::TSectionIt general = m_parser->FindOrCreateIniSection(TIniParser::GetIniSectCode(iscGeneral));
    if (on)
        m_parser->SetIniParam(general, ParamKey(TIniParser::ipcFuturesDiscountFromCollateralAmount), "1");
    else
        general->second.erase(ParamKey(TIniParser::ipcFuturesDiscountFromCollateralAmount));
    // The General section is written from the hub's members, and the
    // global body is read only when the library is built.
    m_futuresDiscountFromCollateralAmount = on;
    if (TClientMarginRestrictionsBody* global = BodyOf(m_clientMarginCache->GetGlobalSettings(), 0))
        global->m_futuresDiscountFromCollateralAmount = on;
    // Must follow the changes to the text, the member and the global body, so the client and
    // template records are read against the new flag.
    MarginRecordsEdited();
    return MDL_OK;
}

int32_t TStorageHub::GetFuturesDiscountFromCollateralAmountFromMarginTemplate(const char* name, bool* out)
{
    if (IsNullOrEmpty(name) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The flag is kept in the template's limit-kind-0 section, and the getter and setter look
    // nowhere else. Unlike the global getter, a missing section is an error here.
    const TSettingsSection* section = m_parser->SectionOf(DiscountSectionName(name, 0, 2));
    if (section == nullptr)
        return MDL_NOT_FOUND;
    return FuturesDiscountFlagOf(*section, out);
}

int32_t TStorageHub::SetFuturesDiscountFromCollateralAmountToMarginTemplate(const char* name, bool on)
{
    if (IsNullOrEmpty(name))
        return MDL_INVALID_ARGUMENT;
    // The section is not created: a template that does not exist cannot be brought into being by
    // setting this flag.
    TIniParser::TSectionIt section = m_parser->FindIniSection(DiscountSectionName(name, 0, 2));
    if (!m_parser->IsSectionExist(section))
        return MDL_NOT_FOUND;
    if (on)
        m_parser->SetIniParam(section, ParamKey(TIniParser::ipcFuturesDiscountFromCollateralAmount), "1");
    else
        section->second.erase(ParamKey(TIniParser::ipcFuturesDiscountFromCollateralAmount));
    // The bodies the engine reads follow the text.
    MarginSectionEdited(name, 2);
    return MDL_OK;
}

bool TStorageHub::GetEffectiveFuturesDiscountFromCollateralAmount(const TClientSettingsData& context) const
{
    // The limit-kind-0 body of the client's margin settings decides. If there is no such record or
    // body, the firm-wide member does.
    const TClientMarginRestrictionsBody* body = BodyOf(GetPClientMarginRestrictions(context), 0);
    return body != nullptr ? body->m_futuresDiscountFromCollateralAmount : m_futuresDiscountFromCollateralAmount;
}

// ---- Effective discounts ----

namespace
{
// A long discount cannot exceed 1, the whole value of the position: 1.2 becomes 1.
double CutLong(double value)
{
    return MIsGT(value, 1) ? 1 : value;
}

double CutShort(double value)
{
    // Short discounts may exceed 1, so the limit is kShortBound. A value above it is not cut to
    // the bound but replaced by the marker kNoShort.
    return MIsGT(value, kShortBound) ? kNoShort : value;
}

bool IsRateAvailable(double chRate)
{
    // The rate is in percent. Negative rates and a rate of 100 count as no rate, while 99 and 120
    // count as one; the test is for equality with 100 and not for an upper limit.
    return !MIsLTZero(chRate) && !MIsEqual(chRate, 100);
}

bool IsSpecialDepo(const MDepoCount& depo)
{
    // The value -1 is a marker and not an amount, so it must be recognised before the amount is
    // divided into a discount.
    return depo == MDepoCount(-1.0);
}

bool Flag(const TEffectiveDiscounts& settings, EEffectiveFlag flag)
{
    return settings.flags[flag];
}

// What the settings say of one side (long or short) of a security: whether
// its own and the clearing house's discounts are used, whether it has its
// own discount (own) and a coefficient (exponent).
struct TSideDiscount
{
    bool useOwn;
    bool useCH;
    bool hasOwn;
    bool hasExponent;
};

TSideDiscount SideDiscountOf(const TEffectiveDiscounts& settings, double own, double exponent)
{
    // A discount or coefficient of 0 counts as present, as just values below zero mean not set.
    return {Flag(settings, eefUseSecurityDiscounts), Flag(settings, eefUseCHSecurityDiscounts), !MIsLTZero(own),
            !MIsLTZero(exponent)};
}

// The discount of a side from the clearing house's rate r. With its own
// discount own: r or own, or what effective() makes of both with the
// coefficient, as the settings choose. Without: r where the rate is used
// (raise() of it where raises), else none.
template <class Effective, class Raise>
double SideDiscount(const TSideDiscount& side, bool rateGiven, double r, double own, double none, bool raises,
                    Effective effective, Raise raise)
{
    // With own 0.2, r 0.1 and no coefficient the result is 0.1 if the house's rate is used or
    // given, and 0.2 otherwise, whatever useOwn says. With a coefficient and useOwn set, a used or
    // given rate leads to effective(). Passing the formulas as callables means they run just on
    // branches where a coefficient exists, so an unset -1 does not become an exponent.
    if (side.hasOwn)
    {
        if (!side.useOwn)
            return side.useCH ? r : (side.hasExponent ? effective() : own);
        if (side.useCH || rateGiven)
            return side.hasExponent ? effective() : r;
        return own;
    }
    // No own discount leaves the house's rate as the one source; if that is not to be used either,
    // the side gets the value for no discount at all.
    if (side.useCH || rateGiven)
        return raises ? raise() : r;
    return none;
}
} // namespace

double TStorageHub::GetEffectiveDLong(double rate, double own, double exponent, bool ownWithoutCoeff)
{
    // The flag decides whether the coefficient applies to the own discount too. For rate 0.1, own
    // 0.2 and exponent 2 the plain way takes the larger one and gives 1 - 0.8^2 = 0.36. With
    // ownWithoutCoeff the rate alone is raised to 1 - 0.9^2 = 0.19, and the own 0.2 wins.
    const double value = ownWithoutCoeff ? std::max(own, 1 - std::pow(1 - rate, exponent))
                                         : 1 - std::pow(1 - std::max(rate, own), exponent);
    return CutLong(value);
}

double TStorageHub::GetEffectiveDShort(double rate, double own, double exponent, bool ownWithoutCoeff)
{
    // The short side grows instead of shrinking: rate 0.1, own 0.2 and exponent 2 give 1.2^2 - 1 =
    // 0.44. With ownWithoutCoeff the rate gives 1.1^2 - 1 = 0.21, which is larger than the own
    // 0.2.
    const double value = ownWithoutCoeff ? std::max(own, std::pow(1 + rate, exponent) - 1)
                                         : std::pow(1 + std::max(rate, own), exponent) - 1;
    return CutShort(value);
}

// Tells whether the depo value alone fixes the discount. On true the discount is filled in and the
// callers skip the rate and the settings; on false it is left untouched. Without a trading account
// for discounts the depo value plays no part.
bool TStorageHub::DepoDiscount(const MDepoCount& depo, bool isLong, double special, double& discount) const
{
    if (m_discountTrdAcc.empty())
        return false;
    // The marker is handled before the general case, where -1 would turn into a discount of
    // -0.001.
    if (IsSpecialDepo(depo))
    {
        discount = special;
        return true;
    }
    if (depo.isZero())
        return false;
    // The amount is in thousandths: 250 stands for a discount of 0.25. Long values are then cut at
    // 1 and short ones at kShortBound.
    const double value = depo.asDouble() / 1000;
    discount = isLong ? CutLong(value) : CutShort(value);
    return true;
}

void TStorageHub::GetEffectiveDiscountsLong(int creditType, const TEffectiveDiscounts& settings, bool rateGiven,
                                            double chRate, MDepoCount depo, bool ownWithoutCoeff,
                                            TDiscountsEx& out) const
{
    // The sources are tried in a fixed order: the depo value, then the settings alone if there is
    // no rate, then rate and settings together.
    if (DepoDiscount(depo, true, 1, out.DLong))
        return;
    const TSideDiscount side = SideDiscountOf(settings, settings.DLong, settings.KLong);
    if (!IsRateAvailable(chRate))
    {
        // Without a rate the own discount counts if it is used, or if it has no coefficient
        // waiting for a rate. In the remaining cases the discount is 1, so the position has no
        // margin value.
        out.DLong = side.hasOwn && (side.useOwn || !side.hasExponent) ? settings.DLong : 1;
        return;
    }
    double r = chRate / 100;
    // A rate handed in by the caller is taken as it is, while the house's own is cut at 1.
    if (!rateGiven)
        r = CutLong(r);
    // Raising the bare rate needs three things at once: credit type 5, a coefficient and the flag
    // for it. With r 0.1 and KLong 2 the raised rate is 0.19.
    out.DLong = SideDiscount(
        side, rateGiven, r, settings.DLong, 1,
        creditType == 5 && side.hasExponent && Flag(settings, eefUseDiscCoeffForCHRates),
        [&] { return GetEffectiveDLong(r, settings.DLong, settings.KLong, ownWithoutCoeff); },
        [&] { return 1 - std::pow(1 - r, settings.KLong); });
}

void TStorageHub::GetEffectiveDiscountsShort(int creditType, const TEffectiveDiscounts& settings, bool rateGiven,
                                             double chRate, MDepoCount depo, bool ownWithoutCoeff,
                                             TDiscountsEx& out) const
{
    // Follows the same order as the long side, but the value for no discount is kNoShort and not
    // 1.
    if (DepoDiscount(depo, false, kNoShort, out.DShort))
        return;
    const TSideDiscount side = SideDiscountOf(settings, settings.DShort, settings.KShort);
    if (!IsRateAvailable(chRate))
    {
        out.DShort = side.hasOwn && (side.useOwn || !side.hasExponent) ? settings.DShort : kNoShort;
        return;
    }
    // Unlike on the long side, the rate is cut here whether it was given or not.
    const double r = CutShort(chRate / 100);
    // The rate is raised just while it is below kShortBound; from there on it is passed through as
    // it is. The raised value is not cut again, whereas GetEffectiveDShort cuts its result.
    out.DShort = SideDiscount(
        side, rateGiven, r, settings.DShort, kNoShort,
        creditType == 5 && side.hasExponent && Flag(settings, eefUseDiscCoeffForCHRates) && r < kShortBound,
        [&] { return GetEffectiveDShort(r, settings.DShort, settings.KShort, ownWithoutCoeff); },
        [&] { return std::pow(1 + r, settings.KShort) - 1; });
}

void TStorageHub::GetEffectiveDiscountsLongEx(const TEffectiveDiscounts& settings, bool rateGiven, double chRate,
                                              MDepoCount depo, bool ownWithoutCoeff, TDiscountsEx& out) const
{
    // Differs from GetEffectiveDiscountsLong in the settings it heeds: the credit type plays no
    // part, and the own discount counts just when useOwn is set.
    if (DepoDiscount(depo, true, 1, out.DLong))
        return;
    const bool useOwn = Flag(settings, eefUseSecurityDiscounts);
    const bool useCH = Flag(settings, eefUseCHSecurityDiscounts);
    const bool hasOwn = !MIsLTZero(settings.DLong);
    // A missing own discount and one above 1 both become 1, so the branches below can use d
    // without another check.
    const double d = hasOwn && !MIsGT(settings.DLong, 1) ? settings.DLong : 1;
    const bool hasExponent = !MIsLTZero(settings.KLong);
    if (IsRateAvailable(chRate))
    {
        double r = chRate / 100;
        if (!rateGiven)
            r = CutLong(r);
        // With both sources in play and no coefficient, exponent 1 is passed, which gives the
        // larger of the two: r 0.1 and d 0.2 make 0.2. If there is no own discount, the rate is
        // raised when the coefficient and its flag are there.
        if (useCH || rateGiven)
        {
            if (!useOwn)
                out.DLong = r;
            else if (hasOwn)
                out.DLong = GetEffectiveDLong(r, d, hasExponent ? settings.KLong : 1, ownWithoutCoeff);
            else
                out.DLong =
                    hasExponent && Flag(settings, eefUseDiscCoeffForCHRates) ? 1 - std::pow(1 - r, settings.KLong) : r;
        }
        else
            out.DLong = useOwn && hasOwn ? d : 1;
        return;
    }
    // A given rate of 100, or a negative one other than -1, forces the discount to 1 even if there
    // is an own discount. A -1 says that no rate is known, and then the own discount decides. The
    // comparison is exact, without tolerance.
    if (rateGiven && chRate != -1)
        out.DLong = 1;
    else
        out.DLong = useOwn && hasOwn ? d : 1;
}

void TStorageHub::GetEffectiveDiscountsShortEx(const TEffectiveDiscounts& settings, bool rateGiven, double chRate,
                                               MDepoCount depo, bool ownWithoutCoeff, TDiscountsEx& out) const
{
    // The special marker gives 1 here, where GetEffectiveDiscountsShort gives kNoShort for it.
    if (DepoDiscount(depo, false, 1, out.DShort))
    {
        // Any value above the bound is no short position here.
        if (!IsSpecialDepo(depo) && MIsGT(depo.asDouble() / 1000, kShortBound))
            out.DShort = rateGiven ? 1 : kNoShort;
        // A discount fixed by the depo value leaves the security neither flag, whatever the
        // settings say.
        out.bC = out.bS = false;
        return;
    }
    const bool useOwn = Flag(settings, eefUseSecurityDiscounts);
    const bool useCH = Flag(settings, eefUseCHSecurityDiscounts);
    const bool hasOwn = !MIsLTZero(settings.DShort);
    // A missing own discount stands for 1 here and not for kNoShort; one above the bound becomes
    // kNoShort.
    const double d = !hasOwn ? 1 : (MIsGT(settings.DShort, kShortBound) ? kNoShort : settings.DShort);
    const bool hasExponent = !MIsLTZero(settings.KShort);
    const bool chCoeff = hasExponent && Flag(settings, eefUseDiscCoeffForCHRates);
    // These are the flags of the own entry. They hold if useOwn is set and are replaced at the end
    // otherwise.
    out.bC = Flag(settings, eefIsCollateral);
    out.bS = Flag(settings, eefIsShortPosAllowed);
    const bool available = IsRateAvailable(chRate);
    // Without a rate, r stands at 1, which the later branches use as the default discount. Raised
    // with a coefficient of 2 it becomes 2^2 - 1 = 3.
    const double r = available ? CutShort(chRate / 100) : 1;
    // An available rate that is neither used nor given falls to the next branch, which takes the
    // own discount if it is used and present, else 1. Without a rate, a given value other than -1
    // or an unused own discount yields r, that is 1; otherwise d or the raised r follows.
    if (available && (useCH || rateGiven))
    {
        if (!useOwn)
            out.DShort = r;
        else if (hasOwn)
            out.DShort = GetEffectiveDShort(r, d, hasExponent ? settings.KShort : 1, ownWithoutCoeff);
        else
            out.DShort = chCoeff ? std::pow(1 + r, settings.KShort) - 1 : r;
    }
    else if (available)
        out.DShort = !useOwn || !hasOwn ? 1 : d;
    else if ((rateGiven && chRate != -1) || !useOwn)
        out.DShort = r;
    else
        out.DShort = hasOwn ? d : (chCoeff ? std::pow(1 + r, settings.KShort) - 1 : r);
    // Without the own settings both flags follow from the rate: they are on if the house's rate is
    // used or given and r is below 1. A rate of 90 turns them on, and a missing rate, with r at 1,
    // turns them off.
    if (!useOwn)
        out.bC = out.bS = (useCH || rateGiven) && r < 1;
}

void TStorageHub::GetEffectiveDiscountsLongMin(const TEffectiveDiscounts& settings, TDiscountsEx& out)
{
    // Works on the DLong already in out, so one of the long methods must have filled it before
    // this call.
    const double effective = out.DLong;
    // From 1 up the base of the power below would be zero or negative, so the minimum discount is
    // set to 1 directly.
    if (MIsGE(effective, 1))
    {
        out.longValue2 = 1;
        return;
    }
    // With effective 0.36 and further[0] 0 the exponent is 0.5 and t is 1 - 0.8 = 0.2. A DLong_min
    // of 0.3 lifts the result to 0.3, and one of 0.5 is held at 0.36, as the minimum discount may
    // not exceed the effective one. An unset DLong_min of -1 loses to t.
    const double t = 1 - std::pow(1 - effective, (1 + settings.further[0]) / 2);
    out.longValue2 = std::min(effective, std::max(settings.DLong_min, t));
}

void TStorageHub::GetEffectiveDiscountsShortMin(const TEffectiveDiscounts& settings, TDiscountsEx& out)
{
    // Needs DShort filled in by a short method beforehand, as the long counterpart needs DLong.
    const double effective = out.DShort;
    if (MIsGT(effective, kShortBound))
    {
        out.shortValue2 = kNoShort;
        return;
    }
    // With effective 0.44 and further[1] 0, t is the square root of 1.44 less 1, that is 0.2. A
    // DShort_min of 0.3 then gives 0.3, and the effective 0.44 remains the ceiling.
    const double t = std::pow(1 + effective, (1 + settings.further[1]) / 2) - 1;
    out.shortValue2 = std::min(effective, std::max(settings.DShort_min, t));
}
} // namespace DL
