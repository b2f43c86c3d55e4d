// A broker commission that depends on the deal volume and side, for a set
// of classes: at each volume threshold a commission type, a percentage
// rate and a fixed amount for both sides, buying or selling. The hub keeps
// such settings in an ordered set (by first class) and copies them whole.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MdlTypes.h"
#include "ValueTypes.h"

namespace DL
{
struct TypeAndRate
{
    void Set(ECommType type, double rateValue, double fixedValue);
    bool operator==(const TypeAndRate& other) const;

    ECommType commType = ectUndefined;
    double rate = 0;
    double value = 0;
};

struct VolumeAndSideToTypeAndRate
{
    bool operator==(const VolumeAndSideToTypeAndRate& other) const;
    // By volume alone, exactly.
    bool operator<(const VolumeAndSideToTypeAndRate& other) const;

    double volume = 0;
    ESide side = esBoth;
    TypeAndRate typeAndRate;
};

class TVolumeBasedCommission
{
public:
    using TSideMap = std::map<ESide, TypeAndRate>;
    using TRatesList = std::map<double, TypeAndRate>;

    explicit TVolumeBasedCommission(const std::set<std::string>& classes = {});

    // Replaces the classes, unless they hold "<ALL>".
    void Set(const std::set<std::string>& classes);
    bool AddClass(const std::string& classCode);
    bool RemoveClass(const std::string& classCode);
    bool IsClassInList(const std::string& classCode) const;
    const std::set<std::string>& GetClasses() const { return m_classes; }
    const std::string& GetFirstClass() const { return m_firstClass; }

    // 0, 3 for side or type undefined or a negative number, 16 when the
    // threshold already holds the side.
    int32_t AddSetting(double volume, ESide side, ECommType commType, double rate, double value);
    // The entry of the highest threshold the volume reaches that has the
    // side (or both sides); commType 3 with zeros when none.
    TypeAndRate GetEffectiveTypeAndRate(double volume, ESide side) const;
    // Amount and result in 10^-digits units of the currency.
    static double CalcCommByType(double amount, int16_t digits, const TypeAndRate& typeAndRate);
    static double CalcCommByTypeAndSide(const TSideMap& sideMap, double amount, ESide side, int16_t digits,
                                        TypeAndRate& out);
    static void FillNonZeroRates(double volume, const TypeAndRate& typeAndRate, int16_t digits, TRatesList& list);
    void GetFilteredRatesList(ESide side, int16_t digits, TRatesList& list) const;
    // The largest commission over the brackets that amount reaches.
    double CalcMaxCommValue(double amount, ESide side, int16_t digits) const;
    // Every entry by threshold and, within one, both sides before buy
    // before sell. A list rather than a set ordered by volume, which would
    // drop the second side of a threshold.
    std::vector<VolumeAndSideToTypeAndRate> GetAllSettings() const;
    std::set<std::string> GetAllStrings() const;

    bool operator<(const TVolumeBasedCommission& other) const { return m_firstClass < other.m_firstClass; }

private:
    void restoreFirstClass();

    std::set<std::string> m_classes;
    std::string m_firstClass;
    std::map<double, TSideMap> m_settings;
};

void CopyToMDL_SomeStruct(const VolumeAndSideToTypeAndRate& entry, MDL_VolumeBasedCommissionRates& record);
void CopyFromMDL_SomeStruct(const MDL_VolumeBasedCommissionRates& record, VolumeAndSideToTypeAndRate& entry);
} // namespace DL
