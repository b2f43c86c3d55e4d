// Price limits of a storage hub: the class and security limits, main and
// additional, of the firm, of clients and of client templates, kept in the
// security-restrictions records and in the settings text together, and
// the limit in force for an order.
#include "StorageHub.h"

#include "HubCommissionEdits.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"
#include "TUniversalParser.h"
#include "Tolerance.h"

#include <algorithm>
#include <cstring>

namespace DL
{
namespace
{
using P = TIniParser;

// Key of a list's middle price. A firm section uses it bare, while client and template sections
// put the slot's prefix in front of it.
const char kMiddle[] = "MIDDLE";
// Follows a code to name the line that holds the entry's own price type, so code ABCD keeps its
// percent under ABCD and its type under ABCD_MIDDLE, after the prefix if there is one.
const char kMiddleSuffix[] = "_MIDDLE";

// The three targets decide in FindPriceLimit which record and section are used, which scopes are
// allowed and which error codes are answered.
constexpr int32_t kGlobalTarget = 0;
constexpr int32_t kClientTarget = 1;
constexpr int32_t kTemplateTarget = 2;

// A code the settings text keeps as a key part.
bool IsKeyCode(const std::string& code)
{
    // A code with blanks at either end is refused, since Trim would change it. Comparing through
    // string_view needs no second string.
    return !code.empty() && Trim(code) == std::string_view(code) &&
           std::none_of(code.begin(), code.end(),
                        [](char c) {
                            // These characters carry structure in settings text: a code A=B would
                            // give a line such as A=B=5, which no longer shows where the key ends.
                            // The cast keeps bytes from 0x80 up from counting as negative, and so
                            // as control characters, where char is signed.
                            return static_cast<unsigned char>(c) < 0x20 || c == ';' || c == '[' || c == ']' || c == '=';
                        });
}

// Shared by the whole-list and single-entry edits, so both accept the same codes. The caller
// passes the answer for an over-long code because it differs between class and security codes.
int32_t CheckLimitCode(const char* code, int32_t kind, int32_t tooLong)
{
    // Must come first, because IsKeyCode takes a std::string and building one from a null pointer
    // is undefined.
    if (code == nullptr || *code == '\0')
        return MDL_INVALID_ARGUMENT;
    // Length is judged before characters, so a code that is both too long and badly formed gets
    // the tooLong answer. The kind selects which maximum applies.
    if (IsRowLengthGreaterMaxLength(code, static_cast<EClassSettingType>(kind)))
        return tooLong;
    return IsKeyCode(code) ? MDL_OK : MDL_INVALID_ARGUMENT;
}

} // namespace

// ---- Bodies over one list ----

int32_t TStorageHub::GetMiddlePriceFromPriceLimit(const TPriceLimit* list, MDL_PriceType* out)
{
    if (list == nullptr || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    *out = list->middlePriceType;
    // MDL_OK only says the list could be read. The price type handed out may still be
    // MDL_PRICE_NONE, when the list has no middle price.
    return MDL_OK;
}

int32_t TStorageHub::SetMiddlePriceToPriceLimit(TPriceLimit* list, MDL_PriceType type)
{
    if (list == nullptr || !P::IsPriceType(type))
        return MDL_INVALID_ARGUMENT;
    // Entries keep their own types. The new value matters only for entries whose type is
    // MDL_PRICE_NONE, which look it up when GetPriceLimit runs.
    list->middlePriceType = type;
    return MDL_OK;
}

int32_t TStorageHub::GetSettingListFromPriceLimit(const TPriceLimit* list, int32_t /*kind*/,
                                                  MDL_Array<MDL_PriceLimit>** out)
{
    if (list == nullptr || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The array is sized from the map up front, and the loop fills exactly that many records. An
    // empty list gives an array made for zero records and still answers MDL_OK.
    MDL_Array<MDL_PriceLimit>* records = m_memory.ConstructArrayPriceLimits(list->limits.size());
    uint64_t i = 0;
    // The map is walked in key order, so records come out sorted by code, not in the order they
    // were added.
    for (const auto& [code, entry] : list->limits)
    {
        // At most 12 characters are copied, which puts the terminator at index 12 at the latest; a
        // code of 4 characters ends at index 4. memcpy adds no terminator itself, so the next line
        // has to.
        const std::size_t length = std::min<std::size_t>(code.size(), 12);
        std::memcpy(records->items[i].activeCode, code.data(), length);
        records->items[i].activeCode[length] = '\0';
        // The entry's stored type is reported as it is. MDL_PRICE_NONE is not replaced by the
        // list's middle price here, so a caller can tell an inherited type from an explicit one.
        records->items[i].priceType = static_cast<int32_t>(entry.priceType);
        records->items[i].deviationPercent = entry.percent;
        ++i;
    }
    *out = records;
    return MDL_OK;
}

// Replaces the list's entries as a whole and leaves its middle price alone. New entries are
// gathered in a local map, so a bad record at the end refuses the call without having changed the
// list.
int32_t TStorageHub::SetSettingListToPriceLimit(TPriceLimit* list, const MDL_Array<MDL_PriceLimit>* records,
                                                int32_t kind)
{
    // A null items pointer is accepted only together with a count of zero. Such an array is valid
    // input and empties the list.
    if (list == nullptr || records == nullptr || (records->count != 0 && records->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    const int32_t tooLong = kind == ecstSecurityCode ? MDL_SECURITY_CODE_TOO_LONG : MDL_CLASS_CODE_TOO_LONG;
    std::map<std::string, TDeviationPercentMiddle> limits;
    for (uint64_t i = 0; i < records->count; ++i)
    {
        const MDL_PriceLimit& record = records->items[i];
        // The field comes from the caller and may lack a terminator, so the search stops at the
        // field's size. A length equal to that size means no terminator was found, and the record
        // is refused.
        const std::size_t length = strnlen(record.activeCode, sizeof record.activeCode);
        if (length == sizeof record.activeCode)
            return MDL_INVALID_ARGUMENT;
        const std::string code(record.activeCode, length);
        if (const int32_t checked = CheckLimitCode(code.c_str(), kind, tooLong); checked != MDL_OK)
            return checked;
        // The sign is tested on the raw integer before it is cast to the enum. A percent of zero
        // passes; one that MIsLTZero finds negative does not.
        if (record.priceType < 0 || !P::IsPriceType(static_cast<MDL_PriceType>(record.priceType)) ||
            MIsLTZero(record.deviationPercent))
            return MDL_INVALID_ARGUMENT;
        // emplace keeps the first entry for a code. Records with 5 and then 7 for the same code
        // leave 5, and the call still succeeds, whereas adding a single entry twice answers
        // MDL_ALREADY_EXISTS.
        limits.emplace(code,
                       TDeviationPercentMiddle{static_cast<MDL_PriceType>(record.priceType), record.deviationPercent});
    }
    // Reached only when every record has passed, which makes the replacement all or nothing.
    list->limits = std::move(limits);
    return MDL_OK;
}

int32_t TStorageHub::AddActiveCodeSettingsToPriceLimit(TPriceLimit* list, int32_t kind, const char* code,
                                                       double percent, MDL_PriceType type)
{
    if (list == nullptr || code == nullptr || *code == '\0')
        return MDL_INVALID_ARGUMENT;
    // Type and percent are judged before the code's length and characters, so a call that is wrong
    // in both respects answers MDL_INVALID_ARGUMENT.
    if (!P::IsPriceType(type) || MIsLTZero(percent))
        return MDL_INVALID_ARGUMENT;
    if (const int32_t checked = CheckLimitCode(code, kind, MDL_CLASS_CODE_TOO_LONG); checked != MDL_OK)
        return checked;
    // An existing entry is left as it was, with its old percent and type. To change one, remove it
    // first or set the whole list.
    if (!list->limits.emplace(code, TDeviationPercentMiddle{type, percent}).second)
        return MDL_ALREADY_EXISTS;
    return MDL_OK;
}

int32_t TStorageHub::RemoveActiveCodeSettingsFromPriceLimit(TPriceLimit* list, const char* code)
{
    if (list == nullptr || code == nullptr || *code == '\0')
        return MDL_INVALID_ARGUMENT;
    // erase returns the number of entries removed, 0 or 1 for a map with unique keys. On
    // MDL_NOT_FOUND the edit accessors skip rewriting the text, which fits, as nothing changed.
    return list->limits.erase(code) == 0 ? MDL_NOT_FOUND : MDL_OK;
}

// Turns a list into key=value lines, replacing whatever out held. With prefix P_ and middle key
// P_MIDDLE, an entry ABCD that has a type gives P_ABCD with the percent and P_ABCD_MIDDLE with the
// type.
void TStorageHub::SettingToStrPriceLimit(std::string* out, const TPriceLimit& list, const std::string& middleKey,
                                         const std::string& prefix)
{
    out->clear();
    // A missing middle price is expressed by having no line at all, so a list with no entries and
    // no middle price yields empty text. WritePriceLimitText relies on this to drop a firm
    // section.
    if (list.middlePriceType != MDL_PRICE_NONE)
        *out += middleKey + "=" + P::GetPriceTypeString(list.middlePriceType) + "\n";
    for (const auto& [code, entry] : list.limits)
    {
        *out += prefix + code + "=" + DoubleToStringReadBack(entry.percent, 13) + "\n";
        // An entry without a type gets just its percent line, which keeps it distinct from one
        // whose type happens to equal the middle price.
        if (entry.priceType != MDL_PRICE_NONE)
            *out += prefix + code + kMiddleSuffix + "=" + P::GetPriceTypeString(entry.priceType) + "\n";
    }
}

// ---- Finding the list and keeping its text ----

int32_t TStorageHub::FindPriceLimit(int32_t target, int32_t scope, const char* code, bool checkLength,
                                    const TPriceLimitRow& row, TPriceLimitSlot& slot) const
{
    // Stays null until the target is known. The slot may be partly filled when an error is
    // returned, so callers use it only after MDL_OK.
    TClientSecurityRestrictions* record = nullptr;
    if (target == kGlobalTarget)
    {
        // The firm's main and additional limits live in two separate sections. That is why this
        // branch picks a section by scope and assigns no prefix.
        if (scope != MDL_SCOPE_MAIN && scope != MDL_SCOPE_SOFT)
            return MDL_NOT_ALLOWED;
        record = m_securityRestrictionsCache->GetGlobalSettings();
        slot.section = scope == MDL_SCOPE_MAIN ? row.global : row.softGlobal;
        slot.global = true;
    }
    else
    {
        if (code == nullptr || *code == '\0')
            return MDL_INVALID_ARGUMENT;
        // Requested by the client accessors that set a list, add an entry or set a middle price: a
        // client code of 13 characters is refused there. Reads and removals skip the test and go
        // on to the lookup.
        if (checkLength && std::strlen(code) > 12)
            return target == kClientTarget ? MDL_CLIENT_CODE_TOO_LONG : MDL_TEMPLATE_CODE_TOO_LONG;
        // Additional limits can be addressed for templates but not for single clients, so a client
        // call with MDL_SCOPE_SOFT answers MDL_NOT_ALLOWED.
        const bool softAllowed = target == kTemplateTarget;
        if (scope != MDL_SCOPE_MAIN && !(softAllowed && scope == MDL_SCOPE_SOFT))
            return MDL_NOT_ALLOWED;
        if (target == kClientTarget)
        {
            record = m_securityRestrictionsCache->GetClientSettings(code);
            slot.section = CommClientSection(code);
        }
        else
        {
            record = m_securityRestrictionsCache->GetTemplateSettings(code);
            slot.section = CommTemplateSection(code);
        }
        // Both the cached record and its section in the text must exist. WritePriceLimitText
        // depends on this, because it uses the section's iterator without testing it.
        if (record == nullptr || CommSection(slot.section) == nullptr)
            return target == kClientTarget ? MDL_CLIENT_SECTION_MISSING : MDL_TEMPLATE_MISSING;
        // A client or template keeps its limits inside its one section, so the prefix has to tell
        // main from additional limits and class from security limits.
        slot.prefix = scope == MDL_SCOPE_MAIN ? row.prefix : row.softPrefix;
    }
    // Matters for the firm's record only; a missing client or template record has already been
    // answered above with its own code.
    if (record == nullptr)
        return MDL_NOT_FOUND;
    // The slot points straight into the cached record, so an edit through slot.list changes the
    // live limits at once, and the text has to follow. The row's member pointers let one function
    // serve class and security limits.
    slot.list = &(record->*(scope == MDL_SCOPE_MAIN ? row.list : row.softList));
    return MDL_OK;
}

// Rebuilds the text of one list from its state in memory instead of patching single lines. Call it
// after the list has been changed, with a slot that FindPriceLimit filled successfully.
void TStorageHub::WritePriceLimitText(const TPriceLimitSlot& slot)
{
    std::string text;
    SettingToStrPriceLimit(&text, *slot.list, slot.global ? std::string(kMiddle) : slot.prefix + "MIDDLE", slot.prefix);
    const TFamilyLines lines = LinesOfText(text);
    // A firm section belongs to one list alone, so it can be dropped and built anew, which also
    // clears lines of entries that no longer exist.
    if (slot.global)
    {
        if (CommSection(slot.section) != nullptr)
            m_parser->RemoveIniSection(slot.section);
        // With neither entries nor a middle price, the old section is already gone and no empty
        // one is left in its place.
        if (lines.empty())
            return;
        TSection keys;
        for (const auto& [key, value] : lines)
            keys.emplace(key, value);
        m_parser->AddIniSection(slot.section, keys);
        return;
    }
    // The section also holds keys that are not part of this list, so it is edited in place and
    // only keys with the list's prefix are replaced.
    const auto it = m_parser->FindIniSection(slot.section);
    // The comparison is case-sensitive, so both sides are raised to upper case. Keys written in
    // another case are then found too and do not survive beside the new lines.
    const std::string prefix = StrUpper(slot.prefix);
    // erase invalidates the iterator to the removed key, so the loop continues from the one it
    // returns. A row's prefix must not be the beginning of another row's, or this would remove the
    // other list's keys as well.
    for (auto key = it->second.begin(); key != it->second.end();)
        key = StringStartsCaseSens(StrUpper(key->first), prefix) ? it->second.erase(key) : std::next(key);
    SetLines(*m_parser, it, lines);
}

// ---- The limit in force ----

int32_t TStorageHub::GetPriceLimit(MDL_PriceTypeAndPercent* out, const TPriceLimit& ownClass,
                                   const TPriceLimit& ownSecurity, const TPriceLimit& globalClass,
                                   const TPriceLimit& globalSecurity, const char* classCode, const char* secCode) const
{
    // Bad input, over-long codes and a missing limit all return before out is written, so the
    // caller's structure keeps its old values on failure.
    if (out == nullptr || classCode == nullptr || *classCode == '\0' || secCode == nullptr || *secCode == '\0')
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(classCode) > 12)
        return MDL_CLASS_CODE_TOO_LONG;
    if (std::strlen(secCode) > 12)
        return MDL_SECURITY_CODE_TOO_LONG;
    // Returns a pointer into the list, or null when the code has no entry. The pointers hold only
    // while the four lists stay unchanged, which is the case within this call.
    const auto find = [](const TPriceLimit& list, const char* code) -> const TDeviationPercentMiddle*
    {
        const auto it = list.limits.find(code);
        return it == list.limits.end() ? nullptr : &it->second;
    };
    const TDeviationPercentMiddle* ownClassEntry = find(ownClass, classCode);
    const TDeviationPercentMiddle* globalClassEntry = find(globalClass, classCode);
    const TDeviationPercentMiddle* ownSecEntry = find(ownSecurity, secCode);
    const TDeviationPercentMiddle* globalSecEntry = find(globalSecurity, secCode);
    // For the percent, an own entry hides the firm's entry of the same kind, even if the firm's is
    // stricter: own class 5 against firm class 3 gives 5.
    const TDeviationPercentMiddle* classEntry = ownClassEntry != nullptr ? ownClassEntry : globalClassEntry;
    const TDeviationPercentMiddle* secEntry = ownSecEntry != nullptr ? ownSecEntry : globalSecEntry;
    if (classEntry == nullptr && secEntry == nullptr)
        return MDL_NOT_FOUND;
    // The type of the last entry found, in this order; an entry without a
    // type takes its list's middle price.
    MDL_PriceType type = MDL_PRICE_NONE;
    // The type follows a different rule from the percent: any own entry outranks both firm
    // entries. With a firm security entry and an own class entry, the type comes from the class
    // entry while the percent may come from the security one.
    const std::pair<const TDeviationPercentMiddle*, const TPriceLimit*> order[] = {
        {globalClassEntry, &globalClass},
        {globalSecEntry, &globalSecurity},
        {ownClassEntry, &ownClass},
        {ownSecEntry, &ownSecurity},
    };
    // Each entry found overwrites the type before it, even with MDL_PRICE_NONE when neither the
    // entry nor its list has one. The result can therefore be MDL_PRICE_NONE although a firm entry
    // had a type.
    for (const auto& [entry, list] : order)
        if (entry != nullptr)
            type = entry->priceType != MDL_PRICE_NONE ? entry->priceType : list->middlePriceType;
    // If there is no class entry, the security entry must exist, because the case without either
    // has returned above.
    double percent = classEntry != nullptr ? classEntry->percent : secEntry->percent;
    if (classEntry != nullptr && secEntry != nullptr)
    {
        // Starts at 0 so that, if the read leaves it untouched, the smaller percent applies.
        int secPricePrior = 0;
        m_universalParser->GetIntParamFromGlobalSection(&secPricePrior, iscGeneral, 2);
        // With class 5 and security 8, a setting of 1 gives 8, while any other value gives 5.
        percent = secPricePrior == 1 ? secEntry->percent : std::min(classEntry->percent, secEntry->percent);
    }
    out->priceType = static_cast<int32_t>(type);
    out->percent = percent;
    return MDL_OK;
}

int32_t TStorageHub::GetPriceLimit(MDL_PriceTypeAndPercent* out, int32_t scope, const TClientSettingsData& context,
                                   const char* classCode, const char* secCode) const
{
    // Unlike the edit accessors, this lookup accepts the additional scope for a client's own
    // record too.
    if (scope != MDL_SCOPE_MAIN && scope != MDL_SCOPE_SOFT)
        return MDL_NOT_ALLOWED;
    const TClientSecurityRestrictions* global = m_securityRestrictionsCache->GetGlobalSettings();
    const TClientSecurityRestrictions* own = GetPClientSecurityRestrictions(context);
    // Both records are required: without an own record the answer is MDL_NOT_FOUND, even where the
    // firm has a limit for the code.
    if (own == nullptr || global == nullptr)
        return MDL_NOT_FOUND;
    // One flag selects all four lists, so main and additional limits are never mixed in one
    // answer.
    const bool main = scope == MDL_SCOPE_MAIN;
    return GetPriceLimit(out, main ? own->m_priceLimit : own->m_softPriceLimit,
                         main ? own->m_secPriceLimit : own->m_softSecPriceLimit,
                         main ? global->m_priceLimit : global->m_softPriceLimit,
                         main ? global->m_secPriceLimit : global->m_softSecPriceLimit, classCode, secCode);
}

// ---- The accessors, once for class and once for security limits ----

namespace
{
// First pass over the table: each line becomes a constant row named after S. The values fill
// TPriceLimitRow by position, so their order must match its fields. The rows have to be defined
// before the accessors below, which refer to them.
#define HUB_PRICE_LIMIT(S, Item, L, SL, K, TL, PF, SPF, G, SG)                                                         \
    const TStorageHub::TPriceLimitRow k##S##Row = {                                                                    \
        &TClientSecurityRestrictions::L, &TClientSecurityRestrictions::SL, K, TL, PF, SPF, G, SG};
#include "HubCommissionsPriceLimits.def"
#undef HUB_PRICE_LIMIT
} // namespace

// Every accessor finds its slot first (its own answer when that fails); a
// read then answers from the slot, an edit writes the slot's text back
// once it succeeded.
#define HUB_PRICE_LIMIT_READ(S, target, code, checkLength, read)                                                       \
    TPriceLimitSlot slot;                                                                                              \
    if (const int32_t found = FindPriceLimit(target, scope, code, checkLength, k##S##Row, slot); found != MDL_OK)      \
        return found;                                                                                                  \
    return read
// The edit argument is expanded after slot is declared and may therefore use slot.list; scope
// comes from the enclosing accessor's parameters. The edit bodies change nothing when they refuse,
// so skipping the write on failure keeps list and text in step.
#define HUB_PRICE_LIMIT_EDIT(S, target, code, checkLength, edit)                                                       \
    TPriceLimitSlot slot;                                                                                              \
    if (const int32_t found = FindPriceLimit(target, scope, code, checkLength, k##S##Row, slot); found != MDL_OK)      \
        return found;                                                                                                  \
    const int32_t edited = edit;                                                                                       \
    if (edited == MDL_OK)                                                                                              \
        WritePriceLimitText(slot);                                                                                     \
    return edited

// Generates six accessors for one target and one kind of limit, with names pasted from Target, S
// and Item. checkLength reaches the set and add calls, while get and remove pass false, so an
// over-long client code there is treated as an ordinary lookup.
#define HUB_PRICE_LIMIT_TARGET(S, Item, Target, target, checkLength)                                                   \
    int32_t TStorageHub::SetSettingListTo##Target##S(int scope, const char* code, MDL_Array<MDL_PriceLimit>* records)  \
    {                                                                                                                  \
        HUB_PRICE_LIMIT_EDIT(S, target, code, checkLength,                                                             \
                             SetSettingListToPriceLimit(slot.list, records, k##S##Row.kind));                          \
    }                                                                                                                  \
    int32_t TStorageHub::GetSettingListFrom##Target##S(int scope, const char* code, MDL_Array<MDL_PriceLimit>** out)   \
    {                                                                                                                  \
        HUB_PRICE_LIMIT_READ(S, target, code, false, GetSettingListFromPriceLimit(slot.list, k##S##Row.kind, out));    \
    }                                                                                                                  \
    int32_t TStorageHub::Add##Item##SettingsTo##Target##S(int scope, const char* code, const char* item,               \
                                                          double percent, MDL_PriceType type)                          \
    {                                                                                                                  \
        HUB_PRICE_LIMIT_EDIT(S, target, code, checkLength,                                                             \
                             AddActiveCodeSettingsToPriceLimit(slot.list, k##S##Row.kind, item, percent, type));       \
    }                                                                                                                  \
    int32_t TStorageHub::Remove##Item##SettingsFrom##Target##S(int scope, const char* code, const char* item)          \
    {                                                                                                                  \
        HUB_PRICE_LIMIT_EDIT(S, target, code, false, RemoveActiveCodeSettingsFromPriceLimit(slot.list, item));         \
    }                                                                                                                  \
    int32_t TStorageHub::SetMiddlePriceTo##Target##S(int scope, const char* code, MDL_PriceType type)                  \
    {                                                                                                                  \
        HUB_PRICE_LIMIT_EDIT(S, target, code, checkLength, SetMiddlePriceToPriceLimit(slot.list, type));               \
    }                                                                                                                  \
    int32_t TStorageHub::GetMiddlePriceFrom##Target##S(int scope, const char* code, MDL_PriceType* out)                \
    {                                                                                                                  \
        HUB_PRICE_LIMIT_READ(S, target, code, false, GetMiddlePriceFromPriceLimit(slot.list, out));                    \
    }

// Second pass over the same table, now producing the accessors; a new table line gains its row and
// methods together. The firm's versions take no code and pass nullptr, which FindPriceLimit does
// not look at for that target. The helper macros must stay defined until the include below, where
// they are expanded.
#define HUB_PRICE_LIMIT(S, Item, L, SL, K, TL, PF, SPF, G, SG)                                                         \
    HUB_PRICE_LIMIT_TARGET(S, Item, ClientSettings, kClientTarget, true)                                               \
    HUB_PRICE_LIMIT_TARGET(S, Item, ClientTemplate, kTemplateTarget, false)                                            \
    int32_t TStorageHub::GetMiddlePriceFromGlobal##S(int scope, MDL_PriceType* out)                                    \
    {                                                                                                                  \
        HUB_PRICE_LIMIT_READ(S, kGlobalTarget, nullptr, false, GetMiddlePriceFromPriceLimit(slot.list, out));          \
    }                                                                                                                  \
    int32_t TStorageHub::SetMiddlePriceToGlobal##S(int scope, MDL_PriceType type)                                      \
    {                                                                                                                  \
        HUB_PRICE_LIMIT_EDIT(S, kGlobalTarget, nullptr, false, SetMiddlePriceToPriceLimit(slot.list, type));           \
    }                                                                                                                  \
    int32_t TStorageHub::GetSettingListFromGlobal##S(int scope, MDL_Array<MDL_PriceLimit>** out)                       \
    {                                                                                                                  \
        HUB_PRICE_LIMIT_READ(S, kGlobalTarget, nullptr, false,                                                         \
                             GetSettingListFromPriceLimit(slot.list, k##S##Row.kind, out));                            \
    }                                                                                                                  \
    int32_t TStorageHub::SetSettingListToGlobal##S(int scope, MDL_Array<MDL_PriceLimit>* records)                      \
    {                                                                                                                  \
        HUB_PRICE_LIMIT_EDIT(S, kGlobalTarget, nullptr, false,                                                         \
                             SetSettingListToPriceLimit(slot.list, records, k##S##Row.kind));                          \
    }                                                                                                                  \
    int32_t TStorageHub::Add##Item##SettingsToGlobal##S(int scope, const char* item, double percent,                   \
                                                        MDL_PriceType type)                                            \
    {                                                                                                                  \
        HUB_PRICE_LIMIT_EDIT(S, kGlobalTarget, nullptr, false,                                                         \
                             AddActiveCodeSettingsToPriceLimit(slot.list, k##S##Row.kind, item, percent, type));       \
    }                                                                                                                  \
    int32_t TStorageHub::Remove##Item##SettingsFromGlobal##S(int scope, const char* item)                              \
    {                                                                                                                  \
        HUB_PRICE_LIMIT_EDIT(S, kGlobalTarget, nullptr, false,                                                         \
                             RemoveActiveCodeSettingsFromPriceLimit(slot.list, item));                                 \
    }
#include "HubCommissionsPriceLimits.def"
#undef HUB_PRICE_LIMIT
#undef HUB_PRICE_LIMIT_TARGET
#undef HUB_PRICE_LIMIT_EDIT
#undef HUB_PRICE_LIMIT_READ
} // namespace DL
