// Membership tests and lookups over the lists the storage hub built when
// the library was loaded.
#include "StorageHub.h"

#include "IniSettingCache.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"
#include "TIniSettingCacheClientComm.h"
#include "TIniSettingCacheMargin.h"
#include "Tolerance.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace DL
{
// The match is exact and case-sensitive, and a null code counts as not listed.
bool TStorageHub::IsInSpotClasses(const char* classCode) const
{
    // The null test has to come first, because building a std::string from a null pointer is
    // undefined.
    return classCode != nullptr &&
           std::find(m_spotClasses.begin(), m_spotClasses.end(), std::string(classCode)) != m_spotClasses.end();
}

// Follows one replacement step only: with A mapped to B and B mapped to C, asking for A gives B. A
// code without an entry comes back unchanged.
std::string TStorageHub::GetMainInstrumetnByReplaceableInstruments(const std::string& code) const
{
    const auto found = m_replaceableInstruments.find(code);
    return found == m_replaceableInstruments.end() ? code : found->second;
}

bool TStorageHub::GetMarketToLimitOrderPricePercent(const char* classCode, TMarketToLimitOrderPricePercent& out) const
{
    // On this refusal out keeps whatever the caller had in it.
    if (classCode == nullptr || (m_marketToLimitOrderPricePercent.empty() && !m_marketToLimitDefaultSet))
        return false;
    // Clearing first matters when other classes have rows but this one has none and no default is
    // set: the call still returns true, with a freshly constructed value.
    out = TMarketToLimitOrderPricePercent();
    const auto found = m_marketToLimitOrderPricePercent.find(classCode);
    // A class row replaces the default as a whole; fields of the two are not merged.
    if (found != m_marketToLimitOrderPricePercent.end())
        out = found->second;
    else if (m_marketToLimitDefaultSet)
        out = m_marketToLimitDefault;
    return true;
}

// Keeps only the instruments whose long or short coefficient differs from 1. Of three items with
// coefficients (1, 1), (0.5, 1) and (1, 1), the result holds just the second, with a count of 1.
// On any refusal *out is left unwritten.
int32_t TStorageHub::GetInstrumentListWithCoefficientsFromInstrumentListWithWeightAndRestrictions(
    const MDL_Array<MDL_SecWithWeightAndRestrictions>* in, MDL_Array<MDL_SecWithCoeffs>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (in == nullptr || in->count == 0 || in->items == nullptr)
        return MDL_NOT_FOUND;
    // Sized for the case where every item is kept, since the number that pass is known only after
    // the loop.
    MDL_Array<MDL_SecWithCoeffs>* list = m_memory.ConstructSecsWithCoeffsList(in->count);
    uint64_t copied = 0;
    for (uint64_t i = 0; i < in->count; ++i)
    {
        const MDL_SecWithWeightAndRestrictions& weight = in->items[i];
        // Both coefficients must equal 1 for an item to be dropped; the comparison goes through
        // MIsEqual rather than ==.
        if (MIsEqual(weight.longCoeff, 1) && MIsEqual(weight.shortCoeff, 1))
            continue;
        // The separate index packs kept items without gaps, so it never runs ahead of i.
        MDL_SecWithCoeffs& target = list->items[copied++];
        strncpy_0(target.secCode, weight.secCode, sizeof target.secCode);
        target.longCoeff = weight.longCoeff;
        target.shortCoeff = weight.shortCoeff;
    }
    // Cuts the count from the allocated size to the filled entries, so readers don't reach the
    // unfilled tail.
    list->count = copied;
    if (copied == 0)
    {
        // A refused listing hands out nothing.
        void* held = list;
        m_memory.FreeMemory(&held);
        return MDL_NOT_FOUND;
    }
    *out = list;
    return MDL_OK;
}

// The slot picks which template id goes into the key: the commission and security lookups use 0,
// margin uses 1 and restrictions use 2. Without profiles, or without ids in the context, the slot
// is ignored and leverage completes the key.
TIniCacheItemID TStorageHub::ContextCacheKey(const TClientSettingsData& context, std::size_t slot) const
{
    const char* client = context.clientCode.c_str();
    return m_useClientSettingsProfiles && context.templateIds.has_value()
               ? TIniCacheItemID(client, context.templateIds->ids[slot])
               : TIniCacheItemID(client, context.leverage);
}

namespace
{
// A record a client context keeps once found: found by find the first time
// it is asked for (and again while none is found).
template <class Record, class Find>
Record* FoundOnce(Record*& kept, Find find)
{
    if (kept == nullptr)
        kept = find();
    return kept;
}
} // namespace

TClientCommSettings* TStorageHub::GetPClientCommSettings(const TClientSettingsData& context) const
{
    return FoundOnce(context.commSettings,
                     [&]
                     {
                         // The commission cache is created at the first request that needs it, so
                         // this const method can change the hub's state.
                         if (m_clientCommCache == nullptr)
                             m_clientCommCache = std::make_shared<TCacheOfClientSettings>(
                                 m_parser.get(), const_cast<TStorageHub*>(this));
                         // The context stores the cache next to the raw record pointer that comes
                         // out of it.
                         context.commCache = m_clientCommCache;
                         return m_clientCommCache->GetIniSetting(ContextCacheKey(context, 0));
                     });
}

TClientSecurityRestrictions* TStorageHub::GetPClientSecurityRestrictions(const TClientSettingsData& context) const
{
    return FoundOnce(context.securityRestrictions,
                     [&] { return m_securityRestrictionsCache->FindOrParse(ContextCacheKey(context, 0)); });
}

TClientMarginRestrictions* TStorageHub::GetPClientMarginRestrictions(const TClientSettingsData& context) const
{
    return FoundOnce(context.marginRestrictions,
                     [&] { return m_clientMarginCache->GetIniSetting(ContextCacheKey(context, 1)); });
}

TRestrictions* TStorageHub::GetPRestrictionsOfContext(const TClientSettingsData& context) const
{
    return FoundOnce(context.restrictions,
                     [&] { return m_restrictionsCache->GetSettings(ContextCacheKey(context, 2)); });
}

// Picks the body for the context's limit kind, falling back to kind 0. With limit kind 2 and a
// record holding kinds 0 and 1, the kind 0 body is used.
TClientMarginRestrictionsBody* TStorageHub::GetPClientMarginRestrictionsBody(const TClientSettingsData& context) const
{
    // Once a body is kept, limitKind is not consulted again for this context.
    if (context.marginBody != nullptr)
        return context.marginBody;
    TClientMarginRestrictions* record = GetPClientMarginRestrictions(context);
    if (record == nullptr)
        return nullptr;
    auto body = record->find(context.limitKind);
    if (body == record->end())
        body = record->find(0);
    if (body == record->end())
        return nullptr;
    context.marginBody = &body->second;
    return context.marginBody;
}

int32_t TStorageHub::NegativeMoneyToShort(const TClientSettingsData& context, const char* classCode) const
{
    TClientMarginRestrictions* record = GetPClientMarginRestrictions(context);
    if (record == nullptr)
        return 0;
    // Kind 0 must exist even if the context's own kind has a body, because its class list serves
    // as the fallback below.
    const auto base = record->find(0);
    const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);
    if (base == record->end() || body == nullptr)
        return 0;
    if (classCode == nullptr)
        return body->m_negativeMoneyToShort;
    // A list of two items or more names the classes after its first item
    // (the mode); a shorter list restricts nothing.
    const auto listed = [classCode](const TClientMarginRestrictionsBody& of) -> std::optional<bool>
    {
        const std::vector<std::string>& list = of.m_negativeMoneyToShortList;
        // This also guarantees that begin() + 1 below is a valid start.
        if (list.size() < 2)
            return std::nullopt;
        return std::find(list.begin() + 1, list.end(), classCode) != list.end();
    };
    std::optional<bool> found = listed(*body);
    // The base list is consulted only if the body's own list is too short to decide; the pointer
    // test avoids asking the same body twice.
    if (!found.has_value() && body != &base->second)
        found = listed(base->second);
    // The value is taken from the context's body even when the base list decided. For a list of
    // "1", "A", "B", class A gets the body's value and class C gets 0; with no deciding list,
    // every class gets the value.
    return found.value_or(true) ? body->m_negativeMoneyToShort : 0;
}
} // namespace DL
