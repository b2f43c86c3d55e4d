// Order sizes and position limits the engine asks the hub for: the maximum
// order values and the minimum-quantity-in-set-time rules read once from
// their global sections, and the order quantities and position limits of
// the restriction sets.
#include "StorageHub.h"

#include "CodeLists.h"
#include "StringUtils.h"
#include "TIniSettingCache.h"

namespace DL
{
namespace
{
// Longest class or security code accepted in a key of the minimum-quantity section: 12 characters
// pass, 13 are skipped.
constexpr std::size_t kCodeLength = 12;
} // namespace

// Adds to the map without clearing it, so a class already held keeps its value when another
// section is parsed.
void TStorageHub::ParseOrderMaxValue(const TSection& section)
{
    for (const auto& [classCode, value] : section)
    {
        // The entry starts as zero with an empty text and is filled in place; for a class already
        // present the parser is not called at all.
        const auto [entry, inserted] = m_orderMaxValues.emplace(classCode, TMaxOrderValue{0, std::string()});
        if (inserted)
            m_logicParser->ParseOrderMaxValueItem(entry->second, value);
    }
}

// One line can serve several securities: the key "AAA,S1,S2" with three numbers 10, 5 and 60
// stores the same rule under (AAA, S1) and (AAA, S2). Malformed lines are skipped whole, while a
// bad security code drops only itself.
void TStorageHub::ParseSectionMinOrderQuantityInSetTime(const TSection& section)
{
    const std::string& all = TIniParser::GetIniParamCode(TIniParser::ipcALL);
    for (const auto& [key, value] : section)
    {
        const std::vector<std::string> parts = BoardListToVector(key.c_str(), ',', false);
        if (parts.size() < 2 || parts[0].empty() || parts[0].size() > kCodeLength)
            continue;
        // Exactly three numbers must come out, because the getter reads indexes 0 to 2 unchecked.
        // Only the first has to be positive; the other two are stored as parsed.
        const std::vector<int32_t> numbers = StringListToIntVector(value.c_str(), -1);
        if (numbers.size() != 3 || numbers[0] <= 0)
            continue;
        for (std::size_t i = 1; i < parts.size(); ++i)
        {
            const std::string& security = parts[i];
            if (security.empty() || security.size() > kCodeLength)
                continue;
            // The code for all securities goes to a map keyed by class alone, which serves as the
            // fallback. In both maps the first rule stored for a key wins.
            if (security == all)
                m_minOrderQuantityInSetTimeByClass.emplace(parts[0], numbers);
            else
                m_minOrderQuantityInSetTime.emplace(std::make_pair(parts[0], security), numbers);
        }
    }
}

// A rule for the exact class and security pair beats the rule for the whole class. On false the
// three outputs are left untouched.
bool TStorageHub::GetMinOrderQuantityInSetTime(const char* classCode, const char* secCode, int* first, int* second,
                                               int* third) const
{
    if (classCode == nullptr || secCode == nullptr || first == nullptr || second == nullptr || third == nullptr)
        return false;
    const std::vector<int32_t>* rule = nullptr;
    if (const auto found = m_minOrderQuantityInSetTime.find({classCode, secCode});
        found != m_minOrderQuantityInSetTime.end())
        rule = &found->second;
    else if (const auto byClass = m_minOrderQuantityInSetTimeByClass.find(classCode);
             byClass != m_minOrderQuantityInSetTimeByClass.end())
        rule = &byClass->second;
    if (rule == nullptr)
        return false;
    *first = (*rule)[0];
    *second = (*rule)[1];
    *third = (*rule)[2];
    return true;
}

// Points into the cached global record, not to a copy; null means there are no global settings.
const TQtyToClassListAndSecList* TStorageHub::GetMaxOrderQuantityGlobal() const
{
    const TRestrictions* global = m_restrictionsCache->GetGlobalSettings();
    return global == nullptr ? nullptr : &global->m_maxOrderQuantity;
}

const TQtyToClassListAndSecList* TStorageHub::GetMinOrderQuantityGlobal() const
{
    const TRestrictions* global = m_restrictionsCache->GetGlobalSettings();
    return global == nullptr ? nullptr : &global->m_minOrderQuantity;
}

// Record order outranks precision: if the client's set has only a limit for all securities and the
// global set names this one, the client's limit is still returned. Within one record the named
// security comes first. Null means neither record sets a limit.
const std::pair<int64_t, int64_t>* TStorageHub::GetEffectiveMaxPositionLimit(const TClientSettingsData& context,
                                                                             const std::string& secCode) const
{
    // The client's set is resolved here: a context no earlier query has
    // resolved must still answer from the client's restriction template.
    for (const TRestrictions* record : {static_cast<const TRestrictions*>(GetPRestrictionsOfContext(context)),
                                        static_cast<const TRestrictions*>(m_restrictionsCache->GetGlobalSettings())})
    {
        if (record == nullptr)
            continue;
        const TMaxPositionLimitToSecList& limits = record->m_maxPositionLimit;
        if (const auto found = limits.limitsBySecurity.find(secCode); found != limits.limitsBySecurity.end())
            return &found->second;
        if (limits.all)
        {
            // The two limits for all securities are separate fields, so they are paired in a
            // member whose address outlives the call. The next query that ends here overwrites it,
            // so a caller must copy the values to keep them.
            m_allSecuritiesPositionLimit = {limits.longLimitForAll, limits.shortLimitForAll};
            return &m_allSecuritiesPositionLimit;
        }
    }
    return nullptr;
}
} // namespace DL
