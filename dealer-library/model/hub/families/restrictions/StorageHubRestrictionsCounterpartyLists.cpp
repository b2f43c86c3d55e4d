// The readers of the counterparty, settlement-currency and maximum-value
// storages of the restriction sets: every entry of a storage, or the
// entries of one counterparty (one settlement currency for the maximum
// values) without that key, as function-layer records in entry order.
#include "StorageHub.h"

#include "HubRestrictionEdits.h"
#include "HubRestrictionSetRows.h"
#include "TIniSettingCache.h"

#include <cstring>

namespace DL
{
namespace
{
// Turns a set of codes into a function-layer string list. The strings and their array come from
// memory, in the set's sorted order, so equal sets give equal lists.
void CopyCodes(TMemory& memory, MDL_Array<char*>& list, const std::set<std::string>& codes)
{
    // The list is reset before the early return, so an empty set hands out count 0 with null items
    // and takes nothing from memory.
    list = {0, nullptr};
    if (codes.empty())
        return;
    // Each string gets kRstCodeLength + 1 bytes, and CopyCode below is told the same size. The two
    // must change together, or a copy could run past its string.
    memory.ConstructArrayStringsByRef(list, codes.size(), kRstCodeLength + 1);
    uint64_t at = 0;
    for (const std::string& code : codes)
        CopyCode(list.items[at++], kRstCodeLength + 1, code);
}

// One record of an entry, with or without its key.
void Fill(TMemory& memory, const TProhibitedCPAndSettlementCurrency& entry, MDL_ProhibitedCPAndSettlementCurrency& item)
{
    // The sizes are taken from the record's own fields, so a field whose length changes in the
    // record needs no edit here.
    CopyCode(item.cP, sizeof item.cP, entry.counterparty);
    CopyCode(item.settlementCurrency, sizeof item.settlementCurrency, entry.currency);
    CopyCodes(memory, item.lsClassCodes, entry.classes);
    CopyCodes(memory, item.lsInstrumentCodes, entry.instruments);
}

// For a read by counterparty: the caller already knows that key, so it is left out and the rest of
// the entry is copied. The type of item picks the overload.
void Fill(TMemory& memory, const TProhibitedCPAndSettlementCurrency& entry, MDL_ProhibitedSettlementCurrency& item)
{
    CopyCode(item.settlementCurrency, sizeof item.settlementCurrency, entry.currency);
    CopyCodes(memory, item.lsClassCodes, entry.classes);
    CopyCodes(memory, item.lsInstrumentCodes, entry.instruments);
}

// The record takes two currencies, that of the settlement and that of the face value, and class
// codes but no instrument codes. maxTerm is assigned as stored.
void Fill(TMemory& memory, const TRestrictREPOWithCPBasedOnTerm& entry, MDL_RestrictREPOWithCPBasedOnTerm& item)
{
    CopyCode(item.cP, sizeof item.cP, entry.counterparty);
    CopyCode(item.settlementCurrency, sizeof item.settlementCurrency, entry.currency);
    CopyCode(item.faceValueCurrency, sizeof item.faceValueCurrency, entry.faceValueCurrency);
    CopyCodes(memory, item.lsClassCodes, entry.classes);
    item.maxTerm = entry.maxTerm;
}

void Fill(TMemory& memory, const TRestrictREPOWithCPBasedOnTerm& entry, MDL_RestrictREPOBasedOnTerm& item)
{
    CopyCode(item.settlementCurrency, sizeof item.settlementCurrency, entry.currency);
    CopyCode(item.faceValueCurrency, sizeof item.faceValueCurrency, entry.faceValueCurrency);
    CopyCodes(memory, item.lsClassCodes, entry.classes);
    item.maxTerm = entry.maxTerm;
}

// Here the settlement currency, not a counterparty, is the key, which is why this overload writes
// it and the next leaves it out.
void Fill(TMemory& memory, const TRestrictMaxValueForSettlementCurrency& entry,
          MDL_RestrictMaxValueForSettlementCurrency& item)
{
    CopyCode(item.settlementCurrency, sizeof item.settlementCurrency, entry.currency);
    CopyCodes(memory, item.lsClassCodes, entry.classes);
    // The model and the function layer have their own side enumerations, so the value goes through
    // EnumDLtoMDL and not through a plain assignment.
    item.side = EnumDLtoMDL(entry.side);
    item.maxValue = entry.maxValue;
}

void Fill(TMemory& memory, const TRestrictMaxValueForSettlementCurrency& entry, MDL_RestrictMaxValue& item)
{
    CopyCodes(memory, item.lsClassCodes, entry.classes);
    item.side = EnumDLtoMDL(entry.side);
    item.maxValue = entry.maxValue;
}

// Declared without a body: a record type that has no specialization below fails at build time
// instead of getting a wrong array.
template <class Record>
MDL_Array<Record>* ConstructRecords(TMemory& memory, std::size_t count);
// Ties a record type to the member of TMemory that builds its arrays. HandOutEntries can then pick
// that member by type, though each has its own name.
#define HUB_RST_RECORDS(Record, constructor)                                                                           \
    template <>                                                                                                        \
    MDL_Array<Record>* ConstructRecords<Record>(TMemory & memory, std::size_t count)                                   \
    {                                                                                                                  \
        return memory.constructor(count);                                                                              \
    }
// These specializations have to stand before the code that instantiates HandOutEntries with the
// same types. A new record type needs a line here and a Fill overload.
HUB_RST_RECORDS(MDL_ProhibitedCPAndSettlementCurrency, ConstructArrayProhibitedCPAndSettlementCurrency)
HUB_RST_RECORDS(MDL_ProhibitedSettlementCurrency, ConstructArrayProhibitedSettlementCurrency)
HUB_RST_RECORDS(MDL_RestrictREPOWithCPBasedOnTerm, ConstructArrayRestrictREPOWithCPBasedOnTerm)
HUB_RST_RECORDS(MDL_RestrictREPOBasedOnTerm, ConstrctArrayRestrictREPOBasedOnTerm)
HUB_RST_RECORDS(MDL_RestrictMaxValueForSettlementCurrency, ConstructArrayRestrictMaxValueForSettlementCurrency)
HUB_RST_RECORDS(MDL_RestrictMaxValue, ConstructArrayRestrictMaxValue)
#undef HUB_RST_RECORDS

// The entries of a storage (all of them, or those of key) as records: 4
// when there are none.
template <class Record, class Storage>
int32_t HandOutEntries(TMemory& memory, const Storage& storage, const std::string* key, MDL_Array<Record>** out)
{
    // The matches are gathered first because the array must be made with its final count. Only
    // pointers are kept, so the storage's container must stay unchanged until the loop below has
    // filled the records. remove_cvref_t strips the reference and const of the getter's result to
    // reach value_type.
    std::vector<const typename std::remove_cvref_t<decltype(storage.GetConstRestriction())>::value_type*> chosen;
    // A null key takes every entry. With entries A, B, A and key A the first and the third are
    // chosen, in that order.
    for (const auto& entry : storage.GetConstRestriction())
        if (key == nullptr || KeyOf(entry) == *key)
            chosen.push_back(&entry);
    // This return comes before any allocation and leaves *out untouched.
    if (chosen.empty())
        return MDL_NOT_FOUND;
    MDL_Array<Record>* list = ConstructRecords<Record>(memory, chosen.size());
    for (std::size_t i = 0; i < chosen.size(); ++i)
    {
        // Empties the record before it is filled, so a field that Fill does not write reads as
        // zero.
        list->items[i] = Record{};
        Fill(memory, *chosen[i], list->items[i]);
    }
    *out = list;
    return MDL_OK;
}
} // namespace

// Common body of the readers below. main and soft are pointers to members, so one function serves
// all three storages in both scopes, and the compiler infers Storage from them. A null key means
// all entries.
template <class Storage, class Record>
int32_t TStorageHub::ReadRestrictionStorage(bool isTemplate, const char* templateCode, const char* key, int scope,
                                            Storage TRestrictions::*main, Storage TRestrictions::*soft,
                                            MDL_Array<Record>** out)
{
    // A global call passes a null templateCode, so that text is tested for template calls alone. A
    // bad argument is reported even where the set itself could not be found.
    if ((isTemplate && IsEmptyText(templateCode)) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    TRestrictions* set = nullptr;
    bool unused = false;
    const int32_t resolved = ResolveRestrictionSet(isTemplate, templateCode, false, 0, set, unused, nullptr);
    if (resolved != MDL_OK)
        return resolved;
    // HandOutEntries takes the key by pointer, so its string has to live here until that call
    // ends. The null case is split off because a std::string must not be made from a null pointer.
    const std::string code = key == nullptr ? std::string() : std::string(key);
    // Every scope other than MDL_SCOPE_MAIN reads the soft storage; the value is not checked here.
    return HandOutEntries(m_memory, set->*(scope == MDL_SCOPE_MAIN ? main : soft), key == nullptr ? nullptr : &code,
                          out);
}

// Expands to two arguments of ReadRestrictionStorage, main first and soft second. Swapped, the
// scopes would read each other's entries.
#define HUB_RST_PROHIBITED_CP                                                                                          \
    &TRestrictions::m_prohibitedCPAndSettlementCurrency, &TRestrictions::m_softProhibitedCPAndSettlementCurrency
#define HUB_RST_REPO_WITH_CP                                                                                           \
    &TRestrictions::m_restrictREPOWithCPBasedOnTerm, &TRestrictions::m_softRestrictREPOWithCPBasedOnTerm
#define HUB_RST_MAX_VALUE                                                                                              \
    &TRestrictions::m_restrictMaxValueForSettlementCurrency, &TRestrictions::m_softRestrictMaxValueForSettlementCurrency

// Every entry: the global and the template reader.
#define HUB_RST_READ_ALL(global, onTemplate, Record, storage)                                                          \
    int32_t TStorageHub::global(int scope, MDL_Array<Record>** out)                                                    \
    {                                                                                                                  \
        return ReadRestrictionStorage(false, nullptr, nullptr, scope, storage, out);                                   \
    }                                                                                                                  \
    int32_t TStorageHub::onTemplate(const char* templateCode, int scope, MDL_Array<Record>** out)                      \
    {                                                                                                                  \
        return ReadRestrictionStorage(true, templateCode, nullptr, scope, storage, out);                               \
    }
// The entries of one key: null or empty key is 3.
#define HUB_RST_READ_KEY(global, onTemplate, Record, storage)                                                          \
    int32_t TStorageHub::global(const char* code, int scope, MDL_Array<Record>** out)                                  \
    {                                                                                                                  \
        if (IsEmptyText(code))                                                                                         \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return ReadRestrictionStorage(false, nullptr, code, scope, storage, out);                                      \
    }                                                                                                                  \
    int32_t TStorageHub::onTemplate(const char* templateCode, const char* code, int scope, MDL_Array<Record>** out)    \
    {                                                                                                                  \
        if (IsEmptyText(templateCode) || IsEmptyText(code))                                                            \
            return MDL_INVALID_ARGUMENT;                                                                               \
        return ReadRestrictionStorage(true, templateCode, code, scope, storage, out);                                  \
    }
// Each use defines two members. The first gives
// GetProhibitedCPAndSettlementCurrencyFromGlobal(scope, out) and the template member with
// templateCode in front. The last argument unfolds into its main and soft parts inside the body,
// so it still counts as one argument of the macro.
HUB_RST_READ_ALL(GetProhibitedCPAndSettlementCurrencyFromGlobal,
                 GetProhibitedCPAndSettlementCurrencyFromRestrictionTemplate, MDL_ProhibitedCPAndSettlementCurrency,
                 HUB_RST_PROHIBITED_CP)
HUB_RST_READ_ALL(GetRestrictREPOWithCPBasedOnTermFromGlobal, GetRestrictREPOWithCPBasedOnTermFromRestrictionTemplate,
                 MDL_RestrictREPOWithCPBasedOnTerm, HUB_RST_REPO_WITH_CP)
HUB_RST_READ_ALL(GetRestrictMaxValueForSettlementCurrencyFromGlobal,
                 GetRestrictMaxValueForSettlementCurrencyFromRestrictionTemplate,
                 MDL_RestrictMaxValueForSettlementCurrency, HUB_RST_MAX_VALUE)
HUB_RST_READ_KEY(GetCPSettingsFromGlobalProhibitedCPAndSettlementCurrency,
                 GetCPSettingsFromRestrictionTemplateProhibitedCPAndSettlementCurrency,
                 MDL_ProhibitedSettlementCurrency, HUB_RST_PROHIBITED_CP)
HUB_RST_READ_KEY(GetCPSettingsFromGlobalRestrictREPOWithCPBasedOnTerm,
                 GetCPSettingsFromRestrictionTemplateRestrictREPOWithCPBasedOnTerm, MDL_RestrictREPOBasedOnTerm,
                 HUB_RST_REPO_WITH_CP)
HUB_RST_READ_KEY(GetSCSettingsFromGlobalRestrictMaxValueForSettlementCurrency,
                 GetSCSettingsFromRestrictionTemplateRestrictMaxValueForSettlementCurrency, MDL_RestrictMaxValue,
                 HUB_RST_MAX_VALUE)
#undef HUB_RST_READ_KEY
#undef HUB_RST_READ_ALL
#undef HUB_RST_MAX_VALUE
#undef HUB_RST_REPO_WITH_CP
#undef HUB_RST_PROHIBITED_CP
} // namespace DL
