// Membership tests and lookups over the lists the storage hub built when
// the library was loaded.
#include "StorageHub.h"

#include "StringUtils.h"
#include "Tolerance.h"

#include <algorithm>
#include <cstring>

namespace DL
{
bool TStorageHub::IsInSpotClasses(const char* classCode) const
{
    // The null test has to come first, since a std::string cannot be built from a null pointer.
    return classCode != nullptr &&
           std::find(m_spotClasses.begin(), m_spotClasses.end(), std::string(classCode)) != m_spotClasses.end();
}

std::string TStorageHub::GetMainInstrumetnByReplaceableInstruments(const std::string& code) const
{
    const auto found = m_replaceableInstruments.find(code);
    // A code that is no key of the map is its own main instrument. The answer is not looked up
    // again, so a chain of replacements is followed for one step only.
    return found == m_replaceableInstruments.end() ? code : found->second;
}

bool TStorageHub::GetMarketToLimitOrderPricePercent(const char* classCode, TMarketToLimitOrderPricePercent& out) const
{
    if (classCode == nullptr || (m_marketToLimitOrderPricePercent.empty() && !m_marketToLimitDefaultSet))
        return false;
    // Reset first: when other classes are listed but neither this class nor a default is set, the
    // caller gets true and a default-constructed record.
    out = TMarketToLimitOrderPricePercent();
    const auto found = m_marketToLimitOrderPricePercent.find(classCode);
    if (found != m_marketToLimitOrderPricePercent.end())
        out = found->second;
    else if (m_marketToLimitDefaultSet)
        out = m_marketToLimitDefault;
    return true;
}

int32_t TStorageHub::GetInstrumentListWithCoefficientsFromInstrumentListWithWeightAndRestrictions(
    const MDL_Array<MDL_SecWithWeightAndRestrictions>* in, MDL_Array<MDL_SecWithCoeffs>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (in == nullptr || in->count == 0 || in->items == nullptr)
        return MDL_NOT_FOUND;
    // Sized for the whole input, since the number kept is known only after the loop, which is why
    // count is lowered there.
    MDL_Array<MDL_SecWithCoeffs>* list = m_memory.ConstructSecsWithCoeffsList(in->count);
    uint64_t copied = 0;
    for (uint64_t i = 0; i < in->count; ++i)
    {
        const MDL_SecWithWeightAndRestrictions& weight = in->items[i];
        // A pair of 1 and 1 is left out; 0.8 and 1 is kept.
        if (MIsEqual(weight.longCoeff, 1) && MIsEqual(weight.shortCoeff, 1))
            continue;
        MDL_SecWithCoeffs& target = list->items[copied++];
        strncpy_0(target.secCode, weight.secCode, sizeof target.secCode);
        target.longCoeff = weight.longCoeff;
        target.shortCoeff = weight.shortCoeff;
    }
    list->count = copied;
    *out = list;
    // out is set in both cases, so MDL_NOT_FOUND from here comes with a list of count 0.
    return copied == 0 ? MDL_NOT_FOUND : MDL_OK;
}
} // namespace DL
