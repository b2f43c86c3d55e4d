// The engine's readers of the order-size settings that live in the
// restriction records: the order quantities of the client's restriction
// set, and the rest order volume by average turnover (base periods,
// valuation classes, the global and the client's settings). They answer
// the settings as they stand, edits included.
#include "StorageHub.h"

#include "TIniSettingCache.h"

#include <cstdlib>

namespace DL
{
namespace
{
// Returns a reference into the record, so callers can hand out its address; it lives no longer
// than the record does.
const TRestOrdVolumeByAvgTurnover& VariantOf(const TRestrictions& record, bool soft)
{
    return soft ? record.m_softRestOrdVolumeByAvgTurnover : record.m_restOrdVolumeByAvgTurnover;
}
} // namespace

// Null means the client has no restriction set. There is no fallback to the global quantities
// here; those come from GetMaxOrderQuantityGlobal.
const TQtyToClassListAndSecList* TStorageHub::GetMaxOrderQuantityFromTemplate(TClientSettingsData& context) const
{
    const TRestrictions* record = GetPRestrictionsOfContext(context);
    return record == nullptr ? nullptr : &record->m_maxOrderQuantity;
}

const TQtyToClassListAndSecList* TStorageHub::GetMinOrderQuantityFromTemplate(TClientSettingsData& context) const
{
    const TRestrictions* record = GetPRestrictionsOfContext(context);
    return record == nullptr ? nullptr : &record->m_minOrderQuantity;
}

// Read from the section text on each call, not from a restriction record. A missing section or
// parameter gives 0, and so does text that does not start with a number; "30x" gives 30.
int TStorageHub::BasePeriodOfRestOrdVolume(bool soft) const
{
    const TSection* section = FindSection(
        TIniParser::GetIniSectCode(soft ? iscSoft_RestOrdVolumeByAvgTurnover : iscRestOrdVolumeByAvgTurnover).c_str());
    const DL::TIniFound value =
        section == nullptr ? nullptr : TIniParser::FindParam(section, TIniParser::ipcBasePeriod);
    return value == nullptr ? 0 : static_cast<int>(std::strtol(value->c_str(), nullptr, 10));
}

// Collects the distinct non-empty classes of the global record only; client sets are not
// consulted. The soft and ordinary variants have separate sets, so asking for one leaves the other
// intact, but a repeat call with the same flag refills the set behind the earlier reference.
const std::set<std::string>& TStorageHub::ValuationClassesOfRestOrdVolume(bool soft) const
{
    std::set<std::string>& classes = m_restOrdVolumeValuationClasses[soft ? 1 : 0];
    // Cleared before the null check, so that without global settings the answer is empty and not
    // the result of an earlier call.
    classes.clear();
    const TRestrictions* global = m_restrictionsCache->GetGlobalSettings();
    if (global == nullptr)
        return classes;
    const TRestOrdVolumeByAvgTurnover& volumes = VariantOf(*global, soft);
    for (const auto& [classCode, values] : volumes.m_byClass)
        if (!values.m_valuationClass.empty())
            classes.insert(values.m_valuationClass);
    // Values set per security may name further classes: X on the class plus X and Y on its
    // securities gives {X, Y}.
    for (const auto& [classCode, bySecurity] : volumes.m_byClassAndSecurity)
        for (const auto& [secCode, values] : bySecurity)
            if (!values.m_valuationClass.empty())
                classes.insert(values.m_valuationClass);
    return classes;
}

const TRestOrdVolumeByAvgTurnover* TStorageHub::GlobalRestOrdVolume(bool soft) const
{
    const TRestrictions* global = m_restrictionsCache->GetGlobalSettings();
    return global == nullptr ? nullptr : &VariantOf(*global, soft);
}

// Answers from the client's set alone; on null the caller has to turn to GlobalRestOrdVolume
// itself.
const TRestOrdVolumeByAvgTurnover* TStorageHub::TemplateRestOrdVolume(TClientSettingsData& context, bool soft) const
{
    const TRestrictions* record = GetPRestrictionsOfContext(context);
    return record == nullptr ? nullptr : &VariantOf(*record, soft);
}
} // namespace DL
