// Counterparty and settlement-currency restrictions of the restriction
// sets: counterparties prohibited with a settlement currency, the longest
// REPO term with a counterparty and the largest deal value in a settlement
// currency. One shape edits all three storages: a key picks the entries a
// member replaces or removes, a converter turns a record into an entry.
#include "StorageHub.h"

#include "HubRestrictionEdits.h"
#include "HubRestrictionSetRows.h"
#include "TIniSettingCache.h"

#include <cstring>
#include <initializer_list>
#include <limits>

namespace DL
{
namespace
{
// Edits, reads, checks and renders restriction storages of the global set and of the restriction
// templates. A setter or remover checks its pointers and key, then calls OnRestrictionStorage,
// which resolves the set, picks the main or soft storage, runs the edit passed as a lambda and, on
// success, calls SyncRestrictionSetting. Edits work on a copy of the entries and call
// SetRestriction only after everything has been checked, so a refused call leaves the storage as
// it was. The checks use the context's own set when it has entries for the question and the global
// set otherwise.
template <std::size_t N>
std::string TextOf(const char (&field)[N])
{
    // The field may be full to its last character with no terminating zero; strnlen then stops at
    // N.
    return std::string(field, strnlen(field, N));
}

// The codes of a list handed in: a null item, or one the reader would not
// read back, is 3; blank items are passed over.
int32_t CodesOf(const MDL_Array<char*>& list, std::set<std::string>& codes)
{
    // Emptied before the first check, so a refused list does not leave codes of an earlier use
    // behind.
    codes.clear();
    // A count of 0 with null items is a valid empty list. Only a count that promises items nobody
    // supplied is refused.
    if (list.count != 0 && list.items == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The set drops duplicates and sorts, so the lists "B,A,A" and "A,B" end up equal. The
    // comparison of class lists in the settle-date entries below relies on this.
    return TrimmedCodeSet(list, std::string::npos, MDL_OK, codes);
}

int32_t CodeOf(const std::string& code)
{
    // An empty code is refused here, while CodesOf passes over blank items: a single code is a
    // required field, a list may have gaps.
    return code.empty() || !IsStorableCode(code) ? MDL_INVALID_ARGUMENT : MDL_OK;
}

// A REPO term the storage keeps exactly: -1 (none) up to 32767.
int32_t TermOf(int32_t term, int16_t& out)
{
    // The range is checked before the value is narrowed. Without this, 40000 would be stored as
    // -25536.
    if (term < -1 || term > std::numeric_limits<int16_t>::max())
        return MDL_INVALID_ARGUMENT;
    out = static_cast<int16_t>(term);
    return MDL_OK;
}

// Only the three sides are stored; anything else would never match.
int32_t SideOf(int32_t side, ESide& out)
{
    // Checked as a number before the cast to the enum. The answer differs from that of the other
    // field checks, so a caller can tell a bad side from a bad code or term.
    if (side < MDL_SIDE_ALL || side > MDL_SIDE_SELL)
        return MDL_NOT_ALLOWED;
    out = EnumMDLtoDL(static_cast<MDL_OperationSide>(side));
    return MDL_OK;
}

// The first answer of checks that is not 0, the checks run in order.
int32_t FirstFailure(std::initializer_list<int32_t> answers)
{
    // The answers are computed before this function is entered: a braced list evaluates all its
    // elements, from left to right. A failed check therefore does not stop the later ones from
    // running and filling their fields; it only decides which answer is returned.
    for (const int32_t answer : answers)
        if (answer != MDL_OK)
            return answer;
    return MDL_OK;
}

// A code field of a record into an entry's text, checked.
template <std::size_t N>
int32_t CodeFrom(const char (&field)[N], std::string& text)
{
    // text is filled even when the code is then refused, so the entry it belongs to must be
    // dropped on failure.
    text = TextOf(field);
    return CodeOf(text);
}

// The EntryOf overloads turn one record into one entry. The second parameter is unused here
// because the record carries its own counterparty; it is there so that EntriesOf can call every
// overload the same way.
int32_t EntryOf(const MDL_ProhibitedCPAndSettlementCurrency& record, const std::string*,
                TProhibitedCPAndSettlementCurrency& entry)
{
    return FirstFailure({CodeFrom(record.cP, entry.counterparty), CodeFrom(record.settlementCurrency, entry.currency),
                         CodesOf(record.lsClassCodes, entry.classes),
                         CodesOf(record.lsInstrumentCodes, entry.instruments)});
}

int32_t EntryOf(const MDL_ProhibitedSettlementCurrency& record, const std::string* counterparty,
                TProhibitedCPAndSettlementCurrency& entry)
{
    // This record has no counterparty of its own, so the key is required and must not be null. Its
    // text is not checked again: the members that pass a key have already refused an empty or
    // unstorable one.
    entry.counterparty = *counterparty;
    return FirstFailure({CodeFrom(record.settlementCurrency, entry.currency),
                         CodesOf(record.lsClassCodes, entry.classes),
                         CodesOf(record.lsInstrumentCodes, entry.instruments)});
}

int32_t EntryOf(const MDL_RestrictREPOWithCPBasedOnTerm& record, const std::string*,
                TRestrictREPOWithCPBasedOnTerm& entry)
{
    return FirstFailure({CodeFrom(record.cP, entry.counterparty), CodeFrom(record.settlementCurrency, entry.currency),
                         CodeFrom(record.faceValueCurrency, entry.faceValueCurrency),
                         CodesOf(record.lsClassCodes, entry.classes), TermOf(record.maxTerm, entry.maxTerm)});
}

int32_t EntryOf(const MDL_RestrictREPOBasedOnTerm& record, const std::string* counterparty,
                TRestrictREPOWithCPBasedOnTerm& entry)
{
    // As with the prohibited currencies, the key must be given, since the record does not name the
    // counterparty.
    entry.counterparty = *counterparty;
    return FirstFailure({CodeFrom(record.settlementCurrency, entry.currency),
                         CodeFrom(record.faceValueCurrency, entry.faceValueCurrency),
                         CodesOf(record.lsClassCodes, entry.classes), TermOf(record.maxTerm, entry.maxTerm)});
}

int32_t EntryOf(const MDL_RestrictMaxValueForSettlementCurrency& record, const std::string*,
                TRestrictMaxValueForSettlementCurrency& entry)
{
    entry.maxValue = record.maxValue;
    // The order decides the answer when several fields are wrong: a record with a null class list
    // and an unknown side gives MDL_INVALID_ARGUMENT, not MDL_NOT_ALLOWED.
    return FirstFailure({CodeFrom(record.settlementCurrency, entry.currency),
                         CodesOf(record.lsClassCodes, entry.classes), SideOf(record.side, entry.side)});
}

int32_t EntryOf(const MDL_RestrictMaxValue& record, const std::string* currency,
                TRestrictMaxValueForSettlementCurrency& entry)
{
    // Here the key is the settlement currency, not a counterparty, and again must not be null.
    entry.currency = *currency;
    entry.maxValue = record.maxValue;
    return FirstFailure({CodesOf(record.lsClassCodes, entry.classes), SideOf(record.side, entry.side)});
}

// The entries of records, all checked before any is kept; key, when given,
// is the code every record's entry is filed under.
template <class Storage, class Record>
int32_t EntriesOf(const MDL_Array<Record>* records, const std::string* key,
                  std::remove_reference_t<decltype(std::declval<Storage&>().GetRestriction())>& entries)
{
    // A null array is refused, but an array of count 0 passes and yields no entries, so replacing
    // by an empty array works as a removal.
    if (records == nullptr || (records->count != 0 && records->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    for (uint64_t i = 0; i < records->count; ++i)
    {
        // The entry type is taken from the list the storage keeps. Together with the type of the
        // record it selects the EntryOf overload, so a new pair of types needs only a new
        // overload.
        typename std::remove_reference_t<decltype(entries)>::value_type entry;
        const int32_t checked = EntryOf(records->items[i], key, entry);
        // Stops at the first bad record with the earlier ones already in entries. The caller has
        // to throw that list away, as ReplaceEntries does by passing a local one.
        if (checked != MDL_OK)
            return checked;
        entries.push_back(std::move(entry));
    }
    return MDL_OK;
}

// Replaces every entry of key (or, without a key, all entries) by those of
// records; the storage rebuilds its check index.
template <class Storage, class Record>
int32_t ReplaceEntries(Storage& storage, const MDL_Array<Record>* records, const std::string* key)
{
    // The new entries are built completely before the storage is read or changed, which is what
    // makes a replacement all or nothing.
    std::remove_reference_t<decltype(storage.GetRestriction())> fresh;
    const int32_t checked = EntriesOf<Storage>(records, key, fresh);
    if (checked != MDL_OK)
        return checked;
    // Without a key the list starts empty, so everything stored is dropped. With a key it starts
    // as a copy of what is stored.
    auto kept = key == nullptr ? decltype(fresh)() : storage.GetConstRestriction();
    // Entries of other keys stay in their order and the new ones go behind them. With entries A1,
    // B1, A2 stored, replacing key A by the single record A3 gives B1, A3.
    if (key != nullptr)
        std::erase_if(kept, [key](const auto& entry) { return KeyOf(entry) == *key; });
    kept.insert(kept.end(), fresh.begin(), fresh.end());
    storage.SetRestriction(kept);
    return MDL_OK;
}

// Removes the entries of key, or all of them without one. A key that matches nothing is still
// MDL_OK, unlike in RemoveSettleDates, which answers MDL_NOT_FOUND.
template <class Storage>
int32_t RemoveEntries(Storage& storage, const std::string* key)
{
    auto kept = storage.GetConstRestriction();
    if (key == nullptr)
        kept.clear();
    else
        std::erase_if(kept, [key](const auto& entry) { return KeyOf(entry) == *key; });
    // The whole list goes back through SetRestriction, as in ReplaceEntries, because that is where
    // the storage rebuilds its check index.
    storage.SetRestriction(kept);
    return MDL_OK;
}
} // namespace

// Defines a renderer that writes the setting for the global and the template section. For other
// section types, or without a set, the text stays empty, since the outer macro has cleared it.
#define HUB_RST_STORAGE_RENDERER(renderer, field, soft)                                                                \
    HUB_SET_SETTING_RENDERER(                                                                                          \
        renderer, if (type == TIniParser::estGlobal || type == TIniParser::estRestrictionTemplate)                     \
                      set->field.MakeSettingsString(text, type == TIniParser::estRestrictionTemplate, soft);)
// Each use defines one member of TStorageHub. The field and the last argument go together: the
// m_soft storages are rendered with true, the main ones with false.
HUB_RST_STORAGE_RENDERER(SettingToStrSectionTemplateAndGlobalProhibitedCPandSettlementCurrency,
                         m_prohibitedCPAndSettlementCurrency, false)
HUB_RST_STORAGE_RENDERER(SettingToStrSectionTempalateAndGlobalSoftProhibitedCPandSettlementCurrency,
                         m_softProhibitedCPAndSettlementCurrency, true)
HUB_RST_STORAGE_RENDERER(SettingToStrSectionTemplateAndGlobalRestrictREPOWithCPBasedOnTerm,
                         m_restrictREPOWithCPBasedOnTerm, false)
HUB_RST_STORAGE_RENDERER(SettingToStrSectionTemplateAndGlobalSoftRestrictREPOWithCPBasedOnTerm,
                         m_softRestrictREPOWithCPBasedOnTerm, true)
HUB_RST_STORAGE_RENDERER(SettingToStrSectionTemplateAndGlobalRestrictMaxValueForSettlementCurrency,
                         m_restrictMaxValueForSettlementCurrency, false)
HUB_RST_STORAGE_RENDERER(SettingToStrSectionTemplateAndGlobalSoftRestrictMaxValueForSettlementCurrency,
                         m_softRestrictMaxValueForSettlementCurrency, true)
#undef HUB_RST_STORAGE_RENDERER

template <class Storage, class Core>
int32_t TStorageHub::OnRestrictionStorage(bool isTemplate, const char* templateCode, int scope,
                                          Storage TRestrictions::*main, Storage TRestrictions::*soft,
                                          ERstSetting mainId, ERstSetting softId, Core core)
{
    // Runs one edit on one storage. main and soft are pointers to members, so they can be chosen
    // before it is known which set they apply to; core receives the chosen storage by reference
    // and returns the answer of the call.
    TRestrictions* set = nullptr;
    bool unused = false;
    std::string name;
    // Finds the set to edit, global or template. name is handed over to be filled and is passed on
    // below only for a template.
    const int32_t resolved = ResolveRestrictionSet(isTemplate, templateCode, false, 0, set, unused, &name);
    if (resolved != MDL_OK)
        return resolved;
    // Any scope other than MDL_SCOPE_MAIN selects the soft storage; no value is refused here.
    const bool isSoft = scope != MDL_SCOPE_MAIN;
    const int32_t result = core(set->*(isSoft ? soft : main));
    // Synchronised only after a successful edit: a refused one has not touched the storage. The
    // setting id must match the storage just edited, hence the same isSoft choice, and a null name
    // stands for the global set.
    if (result == MDL_OK)
        SyncRestrictionSetting(set, isTemplate ? &name : nullptr, isSoft ? softId : mainId);
    return result;
}

// Stands for four arguments of OnRestrictionStorage at once: main storage, soft storage and the
// setting id of each, in this order. It can be passed to the macros below as a single argument,
// because a macro's arguments are separated before they are expanded.
#define HUB_RST_PROHIBITED_CP                                                                                          \
    &TRestrictions::m_prohibitedCPAndSettlementCurrency, &TRestrictions::m_softProhibitedCPAndSettlementCurrency,      \
        ERstSetting::ProhibitedCP, ERstSetting::SoftProhibitedCP
#define HUB_RST_REPO_WITH_CP                                                                                           \
    &TRestrictions::m_restrictREPOWithCPBasedOnTerm, &TRestrictions::m_softRestrictREPOWithCPBasedOnTerm,              \
        ERstSetting::RepoWithCP, ERstSetting::SoftRepoWithCP
#define HUB_RST_MAX_VALUE                                                                                              \
    &TRestrictions::m_restrictMaxValueForSettlementCurrency,                                                           \
        &TRestrictions::m_softRestrictMaxValueForSettlementCurrency, ERstSetting::MaxValue, ERstSetting::SoftMaxValue

// A code argument that keys entries: null or empty is 3.
#define HUB_RST_KEY_OR_REFUSE(code)                                                                                    \
    if (IsEmptyText(code) || !IsStorableCode(code))                                                                    \
        return MDL_INVALID_ARGUMENT;                                                                                   \
    const std::string key(code);

// Replace all, replace one key, remove one key, remove all: the global and
// the template form of each.
#define HUB_RST_STORAGE_SET_ALL(global, onTemplate, Record, storage)                                                   \
    int32_t TStorageHub::global(int scope, const MDL_Array<Record>* records)                                           \
    {                                                                                                                  \
        if (records == nullptr)                                                                                        \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return OnRestrictionStorage(false, nullptr, scope, storage,                                                    \
                                    [records](auto& s) { return ReplaceEntries(s, records, nullptr); });               \
    }                                                                                                                  \
    int32_t TStorageHub::onTemplate(const char* templateCode, int scope, const MDL_Array<Record>* records)             \
    {                                                                                                                  \
        if (IsEmptyText(templateCode) || records == nullptr)                                                           \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return OnRestrictionStorage(true, templateCode, scope, storage,                                                \
                                    [records](auto& s) { return ReplaceEntries(s, records, nullptr); });               \
    }
// Files the records under one code and leaves the entries of other codes alone.
// HUB_RST_KEY_OR_REFUSE declares the local key. The lambda may capture it by reference because
// OnRestrictionStorage runs the lambda before it returns.
#define HUB_RST_STORAGE_SET_KEY(global, onTemplate, Record, storage)                                                   \
    int32_t TStorageHub::global(const char* code, int scope, const MDL_Array<Record>* records)                         \
    {                                                                                                                  \
        HUB_RST_KEY_OR_REFUSE(code)                                                                                    \
        if (records == nullptr)                                                                                        \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return OnRestrictionStorage(false, nullptr, scope, storage,                                                    \
                                    [records, &key](auto& s) { return ReplaceEntries(s, records, &key); });            \
    }                                                                                                                  \
    int32_t TStorageHub::onTemplate(const char* templateCode, const char* code, int scope,                             \
                                    const MDL_Array<Record>* records)                                                  \
    {                                                                                                                  \
        if (IsEmptyText(templateCode))                                                                                 \
            return MDL_INVALID_ARGUMENT;                                                                               \
        HUB_RST_KEY_OR_REFUSE(code)                                                                                    \
        if (records == nullptr)                                                                                        \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return OnRestrictionStorage(true, templateCode, scope, storage,                                                \
                                    [records, &key](auto& s) { return ReplaceEntries(s, records, &key); });            \
    }
// Empties the storage of the given scope only: removing all main entries leaves the soft ones in
// place. The template form refuses a missing template code before it looks for a set.
#define HUB_RST_STORAGE_REMOVE_ALL(global, onTemplate, storage)                                                        \
    int32_t TStorageHub::global(int scope)                                                                             \
    {                                                                                                                  \
        return OnRestrictionStorage(false, nullptr, scope, storage,                                                    \
                                    [](auto& s) { return RemoveEntries(s, nullptr); });                                \
    }                                                                                                                  \
    int32_t TStorageHub::onTemplate(const char* templateCode, int scope)                                               \
    {                                                                                                                  \
        if (IsEmptyText(templateCode))                                                                                 \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return OnRestrictionStorage(true, templateCode, scope, storage,                                                \
                                    [](auto& s) { return RemoveEntries(s, nullptr); });                                \
    }

// The record type has to suit the macro. SET_ALL takes records that carry their own key, SET_KEY
// those without one. A record with its own key in a SET_KEY line would still compile, but its
// EntryOf ignores the key given, so entries would be filed under the record's code while those of
// the given key were removed.
HUB_RST_STORAGE_SET_ALL(SetProhibitedCPAndSettlementCurrencyToGlobal,
                        SetProhibitedCPAndSettlementCurrencyToRestrictionTemplate,
                        MDL_ProhibitedCPAndSettlementCurrency, HUB_RST_PROHIBITED_CP)
HUB_RST_STORAGE_SET_KEY(SetCPSettingsToGlobalProhibitedCPAndSettlementCurrency,
                        SetCPSettingsToRestrictionTemplateProhibitedCPAndSettlementCurrency,
                        MDL_ProhibitedSettlementCurrency, HUB_RST_PROHIBITED_CP)
HUB_RST_STORAGE_REMOVE_ALL(RemoveProhibitedCPAndSettlementCurrencyFromGlobal,
                           RemoveProhibitedCPAndSettlementCurrencyFromRestrictionTemplate, HUB_RST_PROHIBITED_CP)
HUB_RST_STORAGE_SET_ALL(SetRestrictREPOWithCPBasedOnTermToGlobal, SetRestrictREPOWithCPBasedOnTermToRestrictionTemplate,
                        MDL_RestrictREPOWithCPBasedOnTerm, HUB_RST_REPO_WITH_CP)
HUB_RST_STORAGE_SET_KEY(SetCPSettingsToGlobalRestrictREPOWithCPBasedOnTerm,
                        SetCPSettingsToRestrictionTemplateRestrictREPOWithCPBasedOnTerm, MDL_RestrictREPOBasedOnTerm,
                        HUB_RST_REPO_WITH_CP)
HUB_RST_STORAGE_REMOVE_ALL(RemoveRestrictREPOWithCPBasedOnTermFromGlobal,
                           RemoveRestrictREPOWithCPBasedOnTermFromRestrictionTemplate, HUB_RST_REPO_WITH_CP)
HUB_RST_STORAGE_SET_ALL(SetRestrictMaxValueForSettlementCurrencyToGlobal,
                        SetRestrictMaxValueForSettlementCurrencyToRestrictionTemplate,
                        MDL_RestrictMaxValueForSettlementCurrency, HUB_RST_MAX_VALUE)
HUB_RST_STORAGE_SET_KEY(SetSCSettingsToGlobalRestrictMaxValueForSettlementCurrency,
                        SetSCSettingsToRestrictionTemplateRestrictMaxValueForSettlementCurrency, MDL_RestrictMaxValue,
                        HUB_RST_MAX_VALUE)
HUB_RST_STORAGE_REMOVE_ALL(RemoveRestrictMaxValueForSettlementCurrencyFromGlobal,
                           RemoveRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate, HUB_RST_MAX_VALUE)

// Removing the entries of one counterparty or currency; the currency form
// takes the scope first.
int32_t TStorageHub::RemoveCPSettingsFromGlobalProhibitedCPAndSettlementCurrency(const char* code, int scope)
{
    // Returns MDL_INVALID_ARGUMENT for an unusable code, otherwise declares key, which the lambda
    // below refers to.
    HUB_RST_KEY_OR_REFUSE(code)
    return OnRestrictionStorage(false, nullptr, scope, HUB_RST_PROHIBITED_CP,
                                [&key](auto& s) { return RemoveEntries(s, &key); });
}

int32_t TStorageHub::RemoveCPSettingsFromRestrictionTemplateProhibitedCPAndSettlementCurrency(const char* templateCode,
                                                                                              const char* code,
                                                                                              int scope)
{
    // Tested here because the global form passes no template code and OnRestrictionStorage does
    // not look at it.
    if (IsEmptyText(templateCode))
        return MDL_INVALID_ARGUMENT;
    HUB_RST_KEY_OR_REFUSE(code)
    return OnRestrictionStorage(true, templateCode, scope, HUB_RST_PROHIBITED_CP,
                                [&key](auto& s) { return RemoveEntries(s, &key); });
}

int32_t TStorageHub::RemoveCPSettingsFromGlobalRestrictREPOWithCPBasedOnTerm(const char* code, int scope)
{
    // A counterparty without entries is no error: RemoveEntries answers MDL_OK and the setting is
    // synchronised all the same.
    HUB_RST_KEY_OR_REFUSE(code)
    return OnRestrictionStorage(false, nullptr, scope, HUB_RST_REPO_WITH_CP,
                                [&key](auto& s) { return RemoveEntries(s, &key); });
}

int32_t TStorageHub::RemoveCPSettingsFromRestrictionTemplateRestrictREPOWithCPBasedOnTerm(const char* templateCode,
                                                                                          const char* code, int scope)
{
    if (IsEmptyText(templateCode))
        return MDL_INVALID_ARGUMENT;
    // Restriction entries of this counterparty go whatever their currencies, classes or term,
    // since only the counterparty is compared.
    HUB_RST_KEY_OR_REFUSE(code)
    return OnRestrictionStorage(true, templateCode, scope, HUB_RST_REPO_WITH_CP,
                                [&key](auto& s) { return RemoveEntries(s, &key); });
}

int32_t TStorageHub::RemoveSCSettingsFromGlobalRestrictMaxValueForSettlementCurrency(int scope, const char* code)
{
    // KeyOf gives the currency for this kind of entry, so code is a settlement currency here, and
    // its entries go for all sides and classes.
    HUB_RST_KEY_OR_REFUSE(code)
    return OnRestrictionStorage(false, nullptr, scope, HUB_RST_MAX_VALUE,
                                [&key](auto& s) { return RemoveEntries(s, &key); });
}

int32_t TStorageHub::RemoveSCSettingsFromRestrictionTemplateRestrictMaxValueForSettlementCurrency(
    const char* templateCode, int scope, const char* code)
{
    // Both this test and the one on the code run before the template is resolved, so a bad
    // argument is reported first even if the template does not exist.
    if (IsEmptyText(templateCode))
        return MDL_INVALID_ARGUMENT;
    HUB_RST_KEY_OR_REFUSE(code)
    return OnRestrictionStorage(true, templateCode, scope, HUB_RST_MAX_VALUE,
                                [&key](auto& s) { return RemoveEntries(s, &key); });
}
#undef HUB_RST_STORAGE_REMOVE_ALL
#undef HUB_RST_STORAGE_SET_KEY
#undef HUB_RST_STORAGE_SET_ALL
#undef HUB_RST_KEY_OR_REFUSE
#undef HUB_RST_MAX_VALUE
#undef HUB_RST_REPO_WITH_CP
#undef HUB_RST_PROHIBITED_CP

bool TStorageHub::CheckRestrictMaxValueForSettlementCurrencySettings(const TClientSettingsData& context,
                                                                     const char* classCode, double dealValue, char side,
                                                                     const char* settlementCurrency, int scope,
                                                                     double* maxValue) const
{
    // A question with a null argument or a negative deal value is answered false, and maxValue is
    // left as it was. The settle-date check at the end takes the opposite course and answers true.
    if (classCode == nullptr || settlementCurrency == nullptr || maxValue == nullptr || dealValue < 0)
        return false;
    const bool soft = scope != MDL_SCOPE_MAIN;
    // The return type is spelled out as a reference; left to deduction, the lambda would return a
    // copy of the whole storage. Both sets are looked at through it, so the same scope applies to
    // each.
    const auto storageOf = [soft](const TRestrictions& set) -> const TRestrictMaxValueForSettlementCurrencyStorage&
    { return soft ? set.m_softRestrictMaxValueForSettlementCurrency : set.m_restrictMaxValueForSettlementCurrency; };
    const TRestrictions* global = m_restrictionsCache->GetGlobalSettings();
    const TRestrictions* own = GetPRestrictionsOfContext(context);
    // The context's own set counts only if it has entries in the scope asked for; a set with soft
    // entries alone leaves the main check to the global set. The two are not merged: one own entry
    // for EUR hides the global entries for USD as well.
    const TRestrictions* set =
        own != nullptr && own != global && !storageOf(*own).GetConstRestriction().empty() ? own : global;
    // A side that is neither buy nor sell cannot be cleared against a limit.
    if (side != 'B' && side != 'S')
    {
        *maxValue = 0;
        return true;
    }
    // Reached only with 'B' or 'S', so the conversion has one of the two real sides to work on.
    return storageOf(*set).CheckRestriction(settlementCurrency, classCode, CharToEnumSide(side), dealValue, maxValue);
}
} // namespace DL

// ---- Maximum settle date by asset type ----

namespace DL
{
namespace
{
// One entry a record, all checked first: an asset type no text names is
// 3, a side other than both, buy and sell 19, and a record that repeats an
// entry (classes, asset type and side) 16.
int32_t SettleDateEntriesOf(const MDL_Array<MDL_MaxSettleDateByAssetType>* records,
                            std::vector<TMaxSettleDateByAssetTypeAndClassList>& entries)
{
    // The same rule as for the other records: null is refused, while an array of count 0 is valid
    // and gives no entries.
    if (records == nullptr || (records->count != 0 && records->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    for (uint64_t i = 0; i < records->count; ++i)
    {
        const MDL_MaxSettleDateByAssetType& record = records->items[i];
        TMaxSettleDateByAssetTypeAndClassList entry;
        // Each later check runs only while checked is still MDL_OK, so the first failure decides
        // the answer: classes, then asset type, then side.
        int32_t checked = CodesOf(record.lsClasses, entry.classes);
        if (checked == MDL_OK &&
            (record.assetType < MDL_ASSET_NOTSPECIFIED || record.assetType > MDL_ASSET_FLEXFORWARD))
            checked = MDL_INVALID_ARGUMENT;
        if (checked == MDL_OK)
            checked = SideOf(record.side, entry.side);
        if (checked != MDL_OK)
            return checked;
        // The cast comes after the range check above, so the value lies between the two ends of
        // the enum.
        entry.assetType = static_cast<MDL_AssetType>(record.assetType);
        entry.maxDate = record.maxSettleDate;
        // Compares with the records of this call, not with the storage, whose content is about to
        // be replaced anyway. The date is not compared: the same classes, type and side with two
        // dates are refused, as it would be unclear which date holds. Class lists must be equal as
        // a whole, so {A} and {A,B} may stand side by side.
        for (const TMaxSettleDateByAssetTypeAndClassList& kept : entries)
            if (kept.classes == entry.classes && kept.assetType == entry.assetType && kept.side == entry.side)
                return MDL_ALREADY_EXISTS;
        entries.push_back(std::move(entry));
    }
    return MDL_OK;
}
} // namespace

void TStorageHub::SettingToStrSectionTemplateAndGlobalMaxSettleDateByAssetType(std::string* text,
                                                                               TIniParser::ESectType type,
                                                                               const TRestrictions*,
                                                                               const TRestrictions* set, bool) const
{
    text->clear();
    // Other section types leave the text empty. There is no soft form of this setting, hence no
    // soft flag to pass.
    if (set != nullptr && (type == TIniParser::estGlobal || type == TIniParser::estRestrictionTemplate))
        set->m_maxSettleDateByAssetType.MakeSettingsString(text, type == TIniParser::estRestrictionTemplate);
}

// This setting has one storage and one id, named here for both main and soft. Whichever branch
// OnRestrictionStorage takes, it reaches the same storage, so the scope of 0 passed by the callers
// below has no effect.
#define HUB_RST_SETTLE_DATE                                                                                            \
    &TRestrictions::m_maxSettleDateByAssetType, &TRestrictions::m_maxSettleDateByAssetType,                            \
        ERstSetting::MaxSettleDate, ERstSetting::MaxSettleDate

namespace
{
// Replaces all settle-date entries or none: the storage is touched only when every record has
// passed. An empty array clears it.
int32_t SetSettleDates(TMaxSettleDateByAssetTypeAndClassListStorage& storage,
                       const MDL_Array<MDL_MaxSettleDateByAssetType>* records)
{
    std::vector<TMaxSettleDateByAssetTypeAndClassList> entries;
    const int32_t checked = SettleDateEntriesOf(records, entries);
    if (checked == MDL_OK)
        storage.SetRestriction(entries);
    return checked;
}

// Removes the entry that has exactly these classes, asset type and side. record must not be null;
// the public members check that before they call.
int32_t RemoveSettleDates(TMaxSettleDateByAssetTypeAndClassListStorage& storage, const MDL_AssetTypeAndClasses* record)
{
    std::set<std::string> classes;
    ESide side = esUndefined;
    int32_t checked = CodesOf(record->lsClasses, classes);
    if (checked == MDL_OK)
        checked = SideOf(record->side, side);
    if (checked != MDL_OK)
        return checked;
    // A copy, so the stored list stays as it is until SetRestriction and is not touched if nothing
    // matches.
    auto entries = storage.GetConstRestriction();
    if (entries.empty())
        return MDL_NOT_FOUND;
    const std::size_t before = entries.size();
    // Classes are compared as whole sets. With an entry for {A,B} stored, a request for {A} finds
    // nothing; it does not take A out of the entry.
    std::erase_if(entries, [&](const TMaxSettleDateByAssetTypeAndClassList& entry)
                  { return entry.classes == classes && entry.assetType == record->assetType && entry.side == side; });
    // An unchanged size means that nothing matched. The answer also keeps OnRestrictionStorage
    // from synchronising a setting that has not changed.
    if (entries.size() == before)
        return MDL_NOT_FOUND;
    storage.SetRestriction(entries);
    return MDL_OK;
}

// Copies the stored entries into arrays obtained from memory. An empty storage is answered with
// MDL_NOT_FOUND, not with an empty array, and out is then left unwritten; otherwise it is set once
// the list is complete.
int32_t HandOutSettleDates(TMemory& memory, const TMaxSettleDateByAssetTypeAndClassListStorage& storage,
                           MDL_Array<MDL_MaxSettleDateByAssetType>** out)
{
    const auto& entries = storage.GetConstRestriction();
    if (entries.empty())
        return MDL_NOT_FOUND;
    MDL_Array<MDL_MaxSettleDateByAssetType>* list = memory.ConstructArrayMaxSettleDateByAssetType(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        MDL_MaxSettleDateByAssetType& item = list->items[i];
        // Set first, so an entry without classes is handed out as a proper empty list, with count
        // 0 and null items.
        item.lsClasses = {0, nullptr};
        if (!entries[i].classes.empty())
        {
            // The extra character is for the terminating zero. CopyCode below is given the same
            // size and must stay in step with it.
            memory.ConstructArrayStringsByRef(item.lsClasses, entries[i].classes.size(), kRstCodeLength + 1);
            uint64_t at = 0;
            // The codes come out in the sorted order of the set, which need not be the order in
            // which they were handed in.
            for (const std::string& code : entries[i].classes)
                CopyCode(item.lsClasses.items[at++], kRstCodeLength + 1, code);
        }
        item.assetType = entries[i].assetType;
        item.side = EnumDLtoMDL(entries[i].side);
        item.maxSettleDate = entries[i].maxDate;
    }
    *out = list;
    return MDL_OK;
}
} // namespace

int32_t TStorageHub::SetMaxSettleDateByAssetTypeToGlobal(const MDL_Array<MDL_MaxSettleDateByAssetType>* records)
{
    // Tested before the set is resolved, so a null argument does not depend on the state of the
    // sets.
    if (records == nullptr)
        return MDL_INVALID_ARGUMENT;
    return OnRestrictionStorage(false, nullptr, 0, HUB_RST_SETTLE_DATE,
                                [records](auto& s) { return SetSettleDates(s, records); });
}

int32_t TStorageHub::SetMaxSettleDateByAssetTypeToRestrictionTemplate(
    const char* templateCode, const MDL_Array<MDL_MaxSettleDateByAssetType>* records)
{
    if (IsEmptyText(templateCode) || records == nullptr)
        return MDL_INVALID_ARGUMENT;
    return OnRestrictionStorage(true, templateCode, 0, HUB_RST_SETTLE_DATE,
                                [records](auto& s) { return SetSettleDates(s, records); });
}

int32_t TStorageHub::RemoveMaxSettleDateByAssetTypeFromGlobal(const MDL_AssetTypeAndClasses* record)
{
    if (record == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The answer of RemoveSettleDates is passed through, so MDL_NOT_FOUND here means that no entry
    // matched.
    return OnRestrictionStorage(false, nullptr, 0, HUB_RST_SETTLE_DATE,
                                [record](auto& s) { return RemoveSettleDates(s, record); });
}

int32_t TStorageHub::RemoveMaxSettleDateByAssetTypeFromRestrictionTemplate(const char* templateCode,
                                                                           const MDL_AssetTypeAndClasses* record)
{
    if (IsEmptyText(templateCode) || record == nullptr)
        return MDL_INVALID_ARGUMENT;
    // For a template, an error of the set lookup comes back before the record itself is looked at.
    return OnRestrictionStorage(true, templateCode, 0, HUB_RST_SETTLE_DATE,
                                [record](auto& s) { return RemoveSettleDates(s, record); });
}

int32_t TStorageHub::RemoveAllMaxSettleDateByAssetTypeFromGlobal()
{
    return OnRestrictionStorage(false, nullptr, 0, HUB_RST_SETTLE_DATE,
                                [](auto& s)
                                {
                                    // Clears without looking at the content first, so a storage
                                    // that is already empty gives MDL_OK, where removing a single
                                    // entry from it gives MDL_NOT_FOUND.
                                    s.SetRestriction({});
                                    return int32_t{MDL_OK};
                                });
}

int32_t TStorageHub::RemoveAllMaxSettleDateByAssetTypeFromRestrictionTemplate(const char* templateCode)
{
    if (IsEmptyText(templateCode))
        return MDL_INVALID_ARGUMENT;
    return OnRestrictionStorage(true, templateCode, 0, HUB_RST_SETTLE_DATE,
                                [](auto& s)
                                {
                                    // As in the global form, clearing an empty storage succeeds
                                    // and the template's setting is synchronised.
                                    s.SetRestriction({});
                                    return int32_t{MDL_OK};
                                });
}

int32_t TStorageHub::GetMaxSettleDateByAssetTypeFromGlobal(MDL_Array<MDL_MaxSettleDateByAssetType>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // Reading needs neither the lookup of a set nor a synchronisation, so this goes straight to
    // the cached global set.
    return HandOutSettleDates(m_memory, m_restrictionsCache->GetGlobalSettings()->m_maxSettleDateByAssetType, out);
}

int32_t TStorageHub::GetMaxSettleDateByAssetTypeFromRestrictionTemplate(const char* templateCode,
                                                                        MDL_Array<MDL_MaxSettleDateByAssetType>** out)
{
    if (IsEmptyText(templateCode) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    TRestrictions* set = nullptr;
    bool soft = false;
    // The same lookup as for an edit, but without asking for the name, which only the
    // synchronisation needs.
    const int32_t resolved = ResolveRestrictionSet(true, templateCode, false, 0, set, soft, nullptr);
    // set is used only after a successful lookup; until then it may still be null.
    return resolved != MDL_OK ? resolved : HandOutSettleDates(m_memory, set->m_maxSettleDateByAssetType, out);
}
#undef HUB_RST_SETTLE_DATE

bool TStorageHub::CheckRestrictMaxSettleDateByAssetTypeSettings(const TClientSettingsData& context,
                                                                const char* classCode, int& settleDate,
                                                                MDL_AssetType& assetType, ESide& side) const
{
    // A question that cannot be read is answered "restricted".
    if (IsEmptyText(classCode) || settleDate < 0 || side == esUndefined || assetType < MDL_ASSET_NOTSPECIFIED ||
        assetType > MDL_ASSET_FLEXFORWARD)
        return true;
    const TRestrictions* global = m_restrictionsCache->GetGlobalSettings();
    const TRestrictions* own = GetPRestrictionsOfContext(context);
    // As in the maximum-value check, the context's own entries replace the global ones as a whole.
    // An own set without settle-date entries falls back to the global set, even if it holds other
    // restrictions.
    const TRestrictions* set =
        own != nullptr && own != global && !own->m_maxSettleDateByAssetType.GetConstRestriction().empty() ? own
                                                                                                          : global;
    return set->m_maxSettleDateByAssetType.CheckRestriction(classCode, assetType, side, settleDate);
}
} // namespace DL
