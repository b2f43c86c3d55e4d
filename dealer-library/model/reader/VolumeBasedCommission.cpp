/*
 * Keeps commission rates by volume threshold and side, and works out a deal's commission from
 * them. AddSetting fills the ordered map m_settings; the lookups and listings only read it and
 * rely on its ascending thresholds. GetFilteredRatesList reduces the map to one rate per threshold
 * for a side, and CalcMaxCommValue prices the brackets of that list through CalcCommByType.
 * Thresholds and fixed values are in currency while amounts are in 10^-digits units, so the
 * bracket code scales before it compares. The class set is independent of the rates and decides
 * how objects sort.
 */
#include "VolumeBasedCommission.h"

#include <iterator>

#include "EngineConstants.h"
#include "Rounding.h"
#include "ShortestNumber.h"
#include "TIniParser.h"
#include "Tolerance.h"

namespace DL
{
void TypeAndRate::Set(ECommType type, double rateValue, double fixedValue)
{
    commType = type;
    rate = rateValue;
    value = fixedValue;
}

bool TypeAndRate::operator==(const TypeAndRate& other) const
{
    return commType == other.commType && rate == other.rate && value == other.value;
}

bool VolumeAndSideToTypeAndRate::operator==(const VolumeAndSideToTypeAndRate& other) const
{
    return volume == other.volume && side == other.side && typeAndRate == other.typeAndRate;
}

bool VolumeAndSideToTypeAndRate::operator<(const VolumeAndSideToTypeAndRate& other) const
{
    return volume < other.volume;
}

TVolumeBasedCommission::TVolumeBasedCommission(const std::set<std::string>& classes)
{
    Set(classes);
}

void TVolumeBasedCommission::restoreFirstClass()
{
    // operator< compares m_firstClass alone, so this must run after every change of m_classes.
    // With no classes left the key is the empty text.
    m_firstClass = m_classes.empty() ? std::string() : *m_classes.begin();
}

void TVolumeBasedCommission::Set(const std::set<std::string>& classes)
{
    // A set that holds the code for all classes is turned down with no sign to the caller: the
    // earlier classes and first class stay.
    if (classes.count(TIniParser::GetIniParamCodeUp(TIniParser::ipcALL)) != 0)
    {
        return;
    }
    m_classes = classes;
    restoreFirstClass();
}

bool TVolumeBasedCommission::AddClass(const std::string& classCode)
{
    if (!m_classes.insert(classCode).second)
    {
        return false;
    }
    restoreFirstClass();
    return true;
}

bool TVolumeBasedCommission::RemoveClass(const std::string& classCode)
{
    if (m_classes.erase(classCode) == 0)
    {
        return false;
    }
    restoreFirstClass();
    return true;
}

bool TVolumeBasedCommission::IsClassInList(const std::string& classCode) const
{
    return m_classes.count(classCode) != 0;
}

int32_t TVolumeBasedCommission::AddSetting(double volume, ESide side, ECommType commType, double rate, double value)
{
    // Zero passes for volume, rate and value, so a threshold of 0 can serve as the lowest bracket.
    if (side == esUndefined || commType == ectUndefined || MIsLTZero(volume) || MIsLTZero(rate) || MIsLTZero(value))
    {
        return MDL_INVALID_ARGUMENT;
    }
    const auto threshold = m_settings.find(volume);
    // Looked up with find because operator[] would create the threshold even when the call is
    // refused.
    if (threshold != m_settings.end() && threshold->second.count(side) != 0)
    {
        return MDL_ALREADY_EXISTS;
    }
    m_settings[volume][side].Set(commType, rate, value);
    return MDL_OK;
}

TypeAndRate TVolumeBasedCommission::GetEffectiveTypeAndRate(double volume, ESide side) const
{
    // Walks down from the highest threshold. A reached threshold with neither the side nor esBoth
    // is passed over: with buy at 1000 and both at 0, a sale of 5000 gets the entry at 0.
    for (auto it = m_settings.rbegin(); it != m_settings.rend(); ++it)
    {
        if (MIsLT(volume, it->first))
        {
            continue;
        }
        const auto exact = it->second.find(side);
        if (exact != it->second.end())
        {
            return exact->second;
        }
        const auto both = it->second.find(esBoth);
        if (both != it->second.end())
        {
            return both->second;
        }
    }
    return TypeAndRate();
}

double TVolumeBasedCommission::CalcCommByType(double amount, int16_t digits, const TypeAndRate& typeAndRate)
{
    // The fixed value is scaled to the units of amount. With amount 1000000, digits 2, rate 0.05
    // and value 10, percent is 500 and fixed is 1000: ectTradeMax gives 1000 and ectTradeMin 500.
    // ectFixed also gives 500, as it uses the rate alone.
    const double fixed = typeAndRate.value * pow10(digits);
    const double percent = amount * typeAndRate.rate / 100;
    switch (typeAndRate.commType)
    {
    case ectFixed:
        return percent;
    case ectTradeMax:
        return fixed > percent ? fixed : percent;
    case ectTradeMin:
        return fixed < percent ? fixed : percent;
    default:
        return 0;
    }
}

double TVolumeBasedCommission::CalcCommByTypeAndSide(const TSideMap& sideMap, double amount, ESide side, int16_t digits,
                                                     TypeAndRate& out)
{
    auto it = sideMap.find(side);
    if (it == sideMap.end())
    {
        // The side's own entry goes before esBoth. When neither exists the result is 0 and out
        // keeps what the caller put there.
        it = sideMap.find(esBoth);
    }
    if (it == sideMap.end())
    {
        return 0;
    }
    out = it->second;
    return CalcCommByType(amount, digits, out);
}

void TVolumeBasedCommission::FillNonZeroRates(double volume, const TypeAndRate& typeAndRate, int16_t, TRatesList& list)
{
    if (MIsZero(typeAndRate.rate) && MIsZero(typeAndRate.value))
    {
        return;
    }
    list[volume] = typeAndRate;
}

void TVolumeBasedCommission::GetFilteredRatesList(ESide side, int16_t digits, TRatesList& list) const
{
    // A tenth of the smallest currency unit: digits 2 gives 0.001.
    const double tolerance = 1 / pow10(digits + 1);
    for (const auto& [threshold, sides] : m_settings)
    {
        if (list.empty() || !MIsEqual(list.rbegin()->first, threshold, tolerance))
        {
            const auto both = sides.find(esBoth);
            if (both != sides.end())
            {
                FillNonZeroRates(threshold, both->second, digits, list);
            }
        }
        // Must follow the esBoth step: both write to the same key, so the side's own non-zero
        // entry replaces the common one.
        if (side == esBuy || side == esSell)
        {
            const auto own = sides.find(side);
            if (own != sides.end())
            {
                FillNonZeroRates(threshold, own->second, digits, list);
            }
        }
    }
}

double TVolumeBasedCommission::CalcMaxCommValue(double amount, ESide side, int16_t digits) const
{
    if (m_settings.empty())
    {
        return 0;
    }
    TRatesList list;
    GetFilteredRatesList(side, digits, list);
    const double scale = pow10(digits);
    double result = 0;
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        // With digits 2 a threshold of 1000 becomes 99999 units. An amount that does not pass it
        // ends the walk, since later thresholds are higher still.
        if (MIsLE(amount, it->first * scale - 1, 0.1))
        {
            break;
        }
        const auto following = std::next(it);
        double bracketAmount = amount;
        if (following != list.end())
        {
            // A bracket that the amount has outgrown is priced at its upper end, one unit short of
            // the next threshold. With ectFixed rates of 0.1 from 0 and 0.05 from 1000, digits 2
            // and amount 150000, the brackets give 99.999 and 75, so the result is 99.999.
            bracketAmount = following->first * scale - 1;
            if (!(bracketAmount > 0))
            {
                bracketAmount = 0;
            }
            if (MIsLT(amount, bracketAmount, 0.1))
            {
                bracketAmount = amount;
            }
        }
        const double commission = CalcCommByType(bracketAmount, digits, it->second);
        if (it == list.begin() || MIsGT(commission, result, 0.1))
        {
            result = commission;
        }
    }
    return result;
}

std::vector<VolumeAndSideToTypeAndRate> TVolumeBasedCommission::GetAllSettings() const
{
    std::vector<VolumeAndSideToTypeAndRate> all;
    for (const auto& [threshold, sides] : m_settings)
    {
        for (const auto& [side, entry] : sides)
        {
            all.push_back(VolumeAndSideToTypeAndRate{threshold, side, entry});
        }
    }
    return all;
}

std::set<std::string> TVolumeBasedCommission::GetAllStrings() const
{
    std::set<std::string> lines;
    for (const auto& [threshold, sides] : m_settings)
    {
        for (const auto& [side, entry] : sides)
        {
            std::string line = DoubleToShortestText(threshold);
            if (side == esBuy || side == esSell)
            {
                line += TIniParser::GetIniParamCodeUp(TIniParser::ipc_Side_) + (side == esBuy ? BUY_S : SELL_S);
            }
            // TCommType has no default constructor, so one is built from text and its type
            // overwritten just to reach ToString.
            TCommType type(EMPTY_S);
            type.type = entry.commType;
            line += TIniParser::GetIniParamCodeUp(TIniParser::ipc_TYPE_) + type.ToString() + "=" +
                    DoubleToShortestText(entry.rate) + "," + DoubleToShortestText(entry.value);
            lines.insert(line);
        }
    }
    return lines;
}

void CopyToMDL_SomeStruct(const VolumeAndSideToTypeAndRate& entry, MDL_VolumeBasedCommissionRates& record)
{
    record.volume = entry.volume;
    record.side = EnumDLtoMDL(entry.side);
    record.commissionType = EnumDLtoMDL(entry.typeAndRate.commType);
    // rate1 carries the percentage and rate2 the fixed amount; CopyFromMDL_SomeStruct reads them
    // back in the same order.
    record.rate1 = entry.typeAndRate.rate;
    record.rate2 = entry.typeAndRate.value;
}

void CopyFromMDL_SomeStruct(const MDL_VolumeBasedCommissionRates& record, VolumeAndSideToTypeAndRate& entry)
{
    entry.volume = record.volume;
    entry.side = EnumMDLtoDL(static_cast<MDL_OperationSide>(record.side));
    entry.typeAndRate.Set(EnumMDLtoDL(static_cast<MDL_CommissionType>(record.commissionType)), record.rate1,
                          record.rate2);
}
} // namespace DL
