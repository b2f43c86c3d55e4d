// The text forms of the Commissions family's records for the case runner
// and the probe: fields split at ":" in the record's order.
#include "HubCallShapesCommissions.h"

#include <cstring>

namespace DL::HubCallShapes
{
namespace
{
// The fields of one record; false when the count differs.
bool Fields(const std::string& text, std::size_t count, std::vector<std::string>& fields)
{
    fields = GetAllSubStrings(text, ':');
    return fields.size() == count;
}

bool ReadCode(const std::string& text, char* field, std::size_t size)
{
    if (text.size() >= size)
        return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

std::string Join(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() && &part == parts.begin() ? "" : ":") + part;
    return text;
}
} // namespace

bool ReadRecord(const std::string& text, MDL_ScaleCommExParams& record)
{
    std::vector<std::string> f;
    return Fields(text, 3, f) && ReadDouble(f[0], record.minValue) && ReadDouble(f[1], record.maxValue) &&
           ReadDouble(f[2], record.minTurnover);
}

bool ReadRecord(const std::string& text, MDL_ScaleRate& record)
{
    std::vector<std::string> f;
    return Fields(text, 2, f) && ReadDouble(f[0], record.volume) && ReadDouble(f[1], record.rate);
}

bool ReadRecord(const std::string& text, MDL_CommissionTypeAndRate& record)
{
    std::vector<std::string> f;
    int type = 0;
    if (!Fields(text, 7, f) || !ReadInt(f[0], type) || !ReadCode(f[1], record.TPName, sizeof record.TPName))
        return false;
    record.commissionType = type;
    return ReadDouble(f[2], record.brokerCommissionRate) && ReadDouble(f[3], record.tradeCommissionRate) &&
           ReadDouble(f[4], record.tradeLotCommissionRate) && ReadDouble(f[5], record.oneSecCommissionRate) &&
           ReadDouble(f[6], record.repoBrokerRate);
}

bool ReadRecord(const std::string& text, MDL_ClassCommissionType& record)
{
    std::vector<std::string> f;
    int type = 0;
    if (!Fields(text, 4, f) || !ReadCode(f[0], record.classCode, sizeof record.classCode) || !ReadInt(f[1], type))
        return false;
    record.brokCommType = type;
    return ReadDouble(f[2], record.rate1) && ReadDouble(f[3], record.rate2);
}

bool ReadRecord(const std::string& text, MDL_BaseAssetCommissionRate& record)
{
    std::vector<std::string> f;
    return Fields(text, 2, f) && ReadCode(f[0], record.baseAsset, sizeof record.baseAsset) &&
           ReadDouble(f[1], record.rate);
}

bool ReadRecord(const std::string& text, MDL_VolumeBasedCommissionRates& record)
{
    std::vector<std::string> f;
    int side = 0;
    int type = 0;
    if (!Fields(text, 5, f) || !ReadDouble(f[0], record.volume) || !ReadInt(f[1], side) || !ReadInt(f[2], type))
        return false;
    record.side = side;
    record.commissionType = type;
    return ReadDouble(f[3], record.rate1) && ReadDouble(f[4], record.rate2);
}

bool ReadRecord(const std::string& text, MDL_PriceLimit& record)
{
    std::vector<std::string> f;
    int type = 0;
    if (!Fields(text, 3, f) || !ReadCode(f[0], record.activeCode, sizeof record.activeCode) || !ReadInt(f[1], type))
        return false;
    record.priceType = type;
    return ReadDouble(f[2], record.deviationPercent);
}

std::string WriteRecord(const MDL_PriceLimit& record)
{
    return Join({std::string(record.activeCode), WriteInt(record.priceType), WriteDouble(record.deviationPercent)});
}

std::string WriteRecord(const MDL_PriceTypeAndPercent& record)
{
    return Join({WriteInt(record.priceType), WriteDouble(record.percent)});
}

bool ReadRecord(const std::string& text, MDL_CurrencyWithDiscount& record)
{
    std::vector<std::string> f;
    return Fields(text, 2, f) && ReadCode(f[0], record.currency, sizeof record.currency) &&
           ReadDouble(f[1], record.discount);
}

std::string WriteRecord(const MDL_CurrencyWithDiscount& record)
{
    return Join({std::string(record.currency), WriteDouble(record.discount)});
}

std::string WriteRecord(const MDL_StringListToTag& record)
{
    return Join({std::string(record.tag), WriteCodes(record.list)});
}

std::string WriteRecord(const MDL_ClassListForCurrency& record)
{
    return Join({std::string(record.currency), WriteCodes(record.lsClasses)});
}

std::string WriteRecord(const MDL_ClassGroupWithScale& record)
{
    std::string steps;
    for (uint64_t i = 0; i < record.scale.count; ++i)
        steps += (i == 0 ? "" : ",") + WriteRecord(record.scale.items[i]);
    return WriteCodes(record.lsClassCodes) + "/" + WriteRecord(record.scaleParams) + "/" + steps;
}

std::string WriteRecord(const MDL_ScaleCommExParams& record)
{
    return Join({WriteDouble(record.minValue), WriteDouble(record.maxValue), WriteDouble(record.minTurnover)});
}

std::string WriteRecord(const MDL_ScaleRate& record)
{
    return Join({WriteDouble(record.volume), WriteDouble(record.rate)});
}

std::string WriteRecord(const MDL_CommissionTypeAndRate& record)
{
    return Join({WriteInt(record.commissionType), std::string(record.TPName), WriteDouble(record.brokerCommissionRate),
                 WriteDouble(record.tradeCommissionRate), WriteDouble(record.tradeLotCommissionRate),
                 WriteDouble(record.oneSecCommissionRate), WriteDouble(record.repoBrokerRate)});
}

std::string WriteRecord(const MDL_ClassCommissionType& record)
{
    return Join({std::string(record.classCode), WriteInt(record.brokCommType), WriteDouble(record.rate1),
                 WriteDouble(record.rate2)});
}

std::string WriteRecord(const MDL_BaseAssetCommissionRate& record)
{
    return Join({std::string(record.baseAsset), WriteDouble(record.rate)});
}

std::string WriteRecord(const MDL_VolumeBasedCommissionRates& record)
{
    return Join({WriteDouble(record.volume), WriteInt(record.side), WriteInt(record.commissionType),
                 WriteDouble(record.rate1), WriteDouble(record.rate2)});
}
} // namespace DL::HubCallShapes
