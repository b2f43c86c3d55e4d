#include "HubLookups.h"

#include "HubRowHelpers.h"
#include "Memory.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "Tolerance.h"

namespace DL
{
namespace
{
const std::size_t kCodeLength = 12;

int32_t HandOut(const std::set<std::string>& codes, TMemory& memory, MDL_Array<char*>** out)
{
    const int32_t built = memory.ConstructArrayStrings(out, codes.size(), kCodeLength + 1);
    if (built == MDL_OK)
        StdContainerToMdlContainer(codes, (*out)->items, (*out)->items + (*out)->count, kCodeLength);
    return built;
}
} // namespace

int32_t GetListOfClassesFromClassToRowListWithAll(const TClassToRowListWithAll& list, TMemory& memory,
                                                  MDL_Array<char*>** out)
{
    if (list.GetList().empty())
        return MDL_NOT_FOUND;
    std::set<std::string> classes;
    for (const auto& [classCode, instruments] : list.GetList())
        classes.insert(classCode);
    return HandOut(classes, memory, out);
}

int32_t GetInstrumentListByClassFromClassToRowListWithAll(const TClassToRowListWithAll& list,
                                                          const std::string& classCode, TMemory& memory,
                                                          MDL_Array<char*>** out)
{
    const auto found = list.GetList().find(StrUpper(classCode));
    if (found == list.GetList().end())
        return MDL_NOT_FOUND;
    return HandOut(found->second.isAll ? std::set<std::string>{"<ALL>"} : found->second.rows, memory, out);
}

int32_t EraseClassFromClassToRowListWithAll(const std::string& classCode, TClassToRowListWithAll& list)
{
    return list.GetList().erase(StrUpper(classCode)) == 0 ? MDL_NOT_FOUND : MDL_OK;
}

bool FindStringInCommaDelimitedList(const std::string& text, const std::string& list)
{
    return ("," + list + ",").find("," + text + ",") != std::string::npos;
}
} // namespace DL

namespace
{
// A value of -1 means "not set".
bool IsUnset(double value)
{
    return DL::MIsEqual(value, -1);
}
} // namespace

std::ostream& operator<<(std::ostream& out, const MDL_VolatilityChangeScenarios& scenarios)
{
    return out << DL::DoubleToString(scenarios.scenario1, 13) << "," << DL::DoubleToString(scenarios.scenario2, 13);
}

std::ostream& operator<<(std::ostream& out, const MDL_InstrumentOfDependentSet& instrument)
{
    return out << "RelativeRiskRate<" << DL::DoubleToString(instrument.risk, 13) << ">,DependencyTrend<"
               << instrument.trend << ">";
}

std::ostream& operator<<(std::ostream& out, const MDL_SecWithWeightAndRestrictions& weight)
{
    const auto coefficient = [](double value)
    { return IsUnset(value) ? std::string("1") : DL::DoubleToString(value, 16); };
    const auto restriction = [](double value)
    { return IsUnset(value) ? std::string() : DL::DoubleToString(value, 16); };
    return out << coefficient(weight.longCoeff) << "," << coefficient(weight.shortCoeff) << ","
               << restriction(weight.longRestriction) << "," << restriction(weight.shortRestriction) << ","
               << restriction(weight.maxVariancePerscent);
}
