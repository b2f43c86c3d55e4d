// Tariff plans read from their sections, replaced by the hub's setter and
// written back as boards sections and plan scale sections.
#include <algorithm>

#include "CodeLists.h"
#include "Rounding.h"
#include "ShortestNumber.h"
#include "StringUtils.h"
#include "TIniParser.h"
#include "TIniSettingCacheTariffPlans.h"

namespace DL
{
namespace
{
using P = TIniParser;

// Both sides are upper-cased, so a plan spelled "defaulttp" counts as the default one too, just as
// the plan maps find names without regard to case.
bool isDefaultPlan(const std::string& plan)
{
    return StrUpper(plan) == StrUpper(TCacheOfTariffPlans::DEFAULT_PLAN);
}

// The default plan's header holds only the board part, while any other plan puts its own prefix
// and name in front of the class code. Both forms end with the commission scale part and a line
// break, ready for appendScale to add the lines below.
std::string scaleSectionHeader(const std::string& plan, const std::string& classCode)
{
    const std::string board =
        P::GetPartIniSectCode(P::piscbd) + classCode + P::GetPartIniSectCode(P::pisc_CommissionScale);
    if (isDefaultPlan(plan))
    {
        return "[" + board + "]\n";
    }
    return "[" + P::GetPartIniSectCode(P::pisctp) + plan + P::GetPartIniSectCode(P::pisc_bd) + classCode +
           P::GetPartIniSectCode(P::pisc_CommissionScale) + "]\n";
}

void appendScale(std::string& text, const TScaleRatesAndParams& scale)
{
    const std::pair<P::EIniParamCodeNum, double> amounts[] = {
        {P::ipcMaxValue, scale.m_maxValue},
        {P::ipcMinValue, scale.m_minValue},
        {P::ipcMinVolume, scale.m_minVolume},
    };
    // Only a zero goes without a line, as the reader takes an amount as
    // written.
    for (const auto& [key, value] : amounts)
    {
        // A field left out here comes back as 0, the value TScaleRatesAndParams starts with, so
        // dropping the line loses nothing.
        if (value != 0)
        {
            text += P::GetIniParamCode(key) + "=" + DoubleToShortestText(value) + "\n";
        }
    }
    // The flag has a line only when it is set. ParseSection leaves it false when the line is
    // absent.
    if (scale.m_considerRepoTerm)
    {
        text += P::GetIniParamCode(P::ipcConsiderRepoTerm) + "=1\n";
    }
    // The volume stands left of "=" and the rate right of it, the same sides ParseSection reads
    // them from.
    for (const TScaleRate& step : scale.m_steps)
    {
        text += DoubleToShortestText(step.volume) + "=" + DoubleToShortestText(step.rate) + "\n";
    }
}
} // namespace

// A literal: the keyword tables may not be built yet while statics start.
const std::string TCacheOfTariffPlans::DEFAULT_PLAN = "DefaultTP";

// Sorts the lines of a section by key: the known parameter names fill their fields whatever their
// case, and every other key is taken as a volume step.
void TCacheOfTariffPlansWithCommRates::ParseSection(const TSettingsSection& section, const std::string& plan,
                                                    const std::string& classCode)
{
    TScaleRatesAndParams scale;
    for (const auto& [key, value] : section)
    {
        const std::string upper = StrUpper(key);
        if (upper == P::GetIniParamCodeUp(P::ipcMaxValue))
        {
            scale.m_maxValue = P::ReadDouble(value);
        }
        else if (upper == P::GetIniParamCodeUp(P::ipcMinValue))
        {
            scale.m_minValue = P::ReadDouble(value);
        }
        else if (upper == P::GetIniParamCodeUp(P::ipcMinVolume))
        {
            scale.m_minVolume = P::ReadDouble(value);
        }
        else if (upper == P::GetIniParamCodeUp(P::ipcConsiderRepoTerm))
        {
            // Only the exact text "1" turns the flag on; any other value leaves it false.
            scale.m_considerRepoTerm = value == "1";
        }
        else if (upper != P::GetIniParamCodeUp(P::ipcTradeCommission))
        {
            // The key is the volume and the value the rate, and the constructor is given the rate
            // first: "1000=0.05" becomes volume 1000 with rate 0.05. The trade commission key is
            // kept out by the condition above, as its name would otherwise be read as a volume. It
            // is not stored, so appendScale does not write it.
            scale.m_steps.emplace_back(P::ReadDouble(value), P::ReadDouble(key));
        }
    }
    // The lines of a section need not come in order of volume, but m_steps has to be ascending.
    std::sort(scale.m_steps.begin(), scale.m_steps.end());
    // emplace does nothing when the class already has a scale in this plan, so the first section
    // read wins. SetClassSettingsByPlane is the way to replace one.
    m_plans[plan].emplace(classCode, scale);
}

// Gives null when either the plan or the class is unknown, with no fallback to the default plan.
// It looks up with find, so asking for a missing plan does not create it. The pointer leads into
// the map, and a later SetClassSettingsByPlane for the same plan and class changes what it points
// at.
const TScaleRatesAndParams* TCacheOfTariffPlansWithCommRates::GetClassSettingsByPlane(
    const std::string& plan, const std::string& classCode) const
{
    const auto byPlan = m_plans.find(plan);
    if (byPlan == m_plans.end())
    {
        return nullptr;
    }
    const auto byClass = byPlan->second.find(classCode);
    return byClass == byPlan->second.end() ? nullptr : &byClass->second;
}

void TCacheOfTariffPlansWithCommRates::SetClassSettingsByPlane(const std::string& plan, const std::string& classCode,
                                                               const TScaleRatesAndParams& params)
{
    // Creates the plan and the class when they are missing and overwrites an existing scale,
    // unlike the emplace in ParseSection.
    m_plans[plan][classCode] = params;
}

void TCacheOfTariffPlans::ParseSection(const TIniSections::value_type& section)
{
    const std::string& keyword = P::GetIniSectCode(iscCommissionScaleBoards);
    // A section named by the bare keyword belongs to the default plan. Otherwise the keyword and
    // one separator are cut off: with the 21 characters of "CommissionScaleBoards",
    // "CommissionScaleBoards_Gold" is cut at 22 and leaves "Gold". The min keeps substr from
    // throwing when the name is shorter than that.
    const std::string plan = StrUpper(section.first) == StrUpper(keyword)
                                 ? DEFAULT_PLAN
                                 : section.first.substr(std::min(keyword.size() + 1, section.first.size()));
    if (m_plans.count(plan) != 0)
    {
        return;
    }
    TGroups groups;
    // Each key is one group, a list of boards split at commas. The value is not used, which is why
    // MakeString writes nothing after "=".
    for (const auto& [key, value] : section.second)
    {
        groups.push_back(BoardListToVector(key.c_str(), ',', false));
    }
    // A section without lines still registers its plan, with no groups, so the plan is listed and
    // written back.
    m_plans.emplace(plan, std::move(groups));
}

bool TCacheOfTariffPlans::AddClassCode(const std::string& code)
{
    // False for an empty code and for one already in the set, where case makes no difference.
    return !code.empty() && m_classCodes.insert(code).second;
}

int32_t TCacheOfTariffPlans::SetClassCodes(const MDL_Array<char*>* codes)
{
    // A null items pointer is accepted as long as the count is 0, so an empty list is valid input.
    if (codes == nullptr || (codes->count != 0 && codes->items == nullptr))
    {
        return MDL_INVALID_ARGUMENT;
    }
    for (uint64_t i = 0; i < codes->count; ++i)
    {
        if (codes->items[i] != nullptr)
        {
            // The result is ignored on purpose of the answer: null, empty and repeated codes are
            // passed over and the call still succeeds. Codes are added to those already known,
            // none are removed.
            AddClassCode(codes->items[i]);
        }
    }
    return MDL_OK;
}

std::vector<std::string> TCacheOfTariffPlans::GetAllPlanesNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, groups] : m_plans)
    {
        names.push_back(name);
    }
    return names;
}

// The pointer leads into m_plans and stays valid until the plan is removed or set again, as both
// erase its entry.
const TCacheOfTariffPlans::TGroups* TCacheOfTariffPlans::GetPlaneGroups(const std::string& name) const
{
    const auto it = m_plans.find(name);
    return it == m_plans.end() ? nullptr : &it->second;
}

// Drops the plan's groups only. Its scales live in TCacheOfTariffPlansWithCommRates, and
// MakeString goes on writing them for as long as they are there.
bool TCacheOfTariffPlans::RemoveTariffPlan(const std::string& name)
{
    return m_plans.erase(name) != 0;
}

void TCacheOfTariffPlans::SetTariffPlaneCache(const std::string& name, const MDL_Array<MDL_ClassGroupWithScale>* groups,
                                              TCacheOfTariffPlansWithCommRates& rates)
{
    // The old groups go before the input is looked at, so a null list, or one with a count of 0,
    // leaves the plan without an entry.
    m_plans.erase(name);
    if (groups == nullptr || groups->items == nullptr)
    {
        return;
    }
    for (uint64_t g = 0; g < groups->count; ++g)
    {
        const MDL_ClassGroupWithScale& record = groups->items[g];
        TScaleRatesAndParams scale;
        scale.m_minValue = record.scaleParams.minValue;
        scale.m_maxValue = record.scaleParams.maxValue;
        scale.m_minVolume = record.scaleParams.minTurnover;
        // The null check is part of the loop condition, so a record with a count but no items
        // simply gives no steps.
        for (uint64_t i = 0; i < record.scale.count && record.scale.items != nullptr; ++i)
        {
            scale.m_steps.emplace_back(record.scale.items[i]);
        }
        std::vector<std::string> group;
        for (uint64_t i = 0; i < record.lsClassCodes.count && record.lsClassCodes.items != nullptr; ++i)
        {
            const char* code = record.lsClassCodes.items[i];
            if (code == nullptr)
            {
                continue;
            }
            // Each class of the group gets its own copy of the scale, so a later change for one
            // class does not reach the others.
            rates.SetClassSettingsByPlane(name, code, scale);
            group.emplace_back(code);
        }
        // The first group creates the plan's entry again, and the groups keep the order they were
        // handed in.
        m_plans[name].push_back(std::move(group));
    }
}

// Boards and scales are gathered in two texts during one pass over the plans, so that all boards
// sections can come before the scale sections.
std::string TCacheOfTariffPlans::MakeString(const TCacheOfTariffPlansWithCommRates& rates) const
{
    std::string boards;
    std::string scales;
    for (const auto& [plan, groups] : m_plans)
    {
        boards += "[" + P::GetIniSectCode(iscCommissionScaleBoards) + (isDefaultPlan(plan) ? "" : "_" + plan) + "]\n";
        std::set<std::string> grouped;
        for (const std::vector<std::string>& group : groups)
        {
            for (size_t i = 0; i < group.size(); ++i)
            {
                // The codes of a group form a single key: a group of AAA and BBB gives the line
                // "AAA, BBB=".
                boards += (i == 0 ? "" : ", ") + group[i];
                grouped.insert(group[i]);
                scales += scaleSectionHeader(plan, group[i]);
                if (const TScaleRatesAndParams* scale = rates.GetClassSettingsByPlane(plan, group[i]))
                {
                    appendScale(scales, *scale);
                }
            }
            boards += "=\n";
        }
        boards += "\n";
        // The plan's scales of classes outside its boards go back as they
        // are; a class the plan has no scale for gets none (a zero scale
        // would take the place of the scale the class falls back to).
        const auto byPlan = rates.GetPlans().find(plan);
        if (byPlan != rates.GetPlans().end())
        {
            for (const auto& [classCode, scale] : byPlan->second)
            {
                if (grouped.count(classCode) == 0)
                {
                    scales += scaleSectionHeader(plan, classCode);
                    appendScale(scales, scale);
                }
            }
        }
        scales += "\n";
    }
    // The scales of a plan without a boards section are settings too: a
    // library written back must keep them.
    for (const auto& [plan, byClass] : rates.GetPlans())
    {
        // Plans with a boards section had their scales written by the loop above; skipping them
        // keeps those sections from appearing twice.
        if (m_plans.count(plan) != 0)
        {
            continue;
        }
        for (const auto& [classCode, scale] : byClass)
        {
            scales += scaleSectionHeader(plan, classCode);
            appendScale(scales, scale);
        }
        scales += "\n";
    }
    return boards + scales;
}
} // namespace DL
