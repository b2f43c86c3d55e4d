// Tariff plans: groups of classes (boards) that share one commission
// scale, and the scale of every class in every plan. Filled by the hub
// from the boards sections and the plan scale sections, changed by its
// tariff-plan accessors and written back as text. Plan and class names
// compare without regard to case, the way the settings sections they come
// from do. One thread at a time with the hub that owns them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MdlTypes.h"
#include "StorageTypes.h"
#include "ValueTypes.h"

namespace DL
{
// The scale of one class in one plan, numbers as written.
struct TScaleRatesAndParams
{
    double m_minValue = 0;
    double m_maxValue = 0;
    double m_minVolume = 0;
    bool m_considerRepoTerm = false;
    // Ascending by volume.
    std::vector<TScaleRate> m_steps;
};

class TCacheOfTariffPlansWithCommRates
{
public:
    using TByClass = std::map<std::string, TScaleRatesAndParams, StringMapComparerFunc>;
    using TPlans = std::map<std::string, TByClass, StringMapComparerFunc>;

    // One plan scale section; a class that has a record keeps it.
    void ParseSection(const TSettingsSection& section, const std::string& plan, const std::string& classCode);
    const TScaleRatesAndParams* GetClassSettingsByPlane(const std::string& plan, const std::string& classCode) const;
    void SetClassSettingsByPlane(const std::string& plan, const std::string& classCode,
                                 const TScaleRatesAndParams& params);
    const TPlans& GetPlans() const { return m_plans; }

private:
    TPlans m_plans;
};

class TCacheOfTariffPlans
{
public:
    using TGroups = std::vector<std::vector<std::string>>;

    // The name of the library's own plan, written without a plan name.
    static const std::string DEFAULT_PLAN;

    // One "CommissionScaleBoards" section; a plan already there is kept.
    void ParseSection(const TIniSections::value_type& section);
    bool AddClassCode(const std::string& code);
    // 3 for a null array or item pointer, else 0.
    int32_t SetClassCodes(const MDL_Array<char*>* codes);
    std::vector<std::string> GetAllPlanesNames() const;
    const TGroups* GetPlaneGroups(const std::string& name) const;
    bool RemoveTariffPlan(const std::string& name);
    void SetTariffPlaneCache(const std::string& name, const MDL_Array<MDL_ClassGroupWithScale>* groups,
                             TCacheOfTariffPlansWithCommRates& rates);
    // The boards sections of every plan, then the scale sections.
    std::string MakeString(const TCacheOfTariffPlansWithCommRates& rates) const;

private:
    std::map<std::string, TGroups, StringMapComparerFunc> m_plans;
    std::set<std::string, StringMapComparerFunc> m_classCodes;
};
} // namespace DL
