/*
 * Converts the records of dependent instrument sets and the pair of volatility scenarios to and
 * from one-line texts. Each reader splits the text, requires the exact number of parts and returns
 * false if a part does not fit. Each writer joins the fields in the order the reader takes them.
 * No state is kept between calls.
 */
#include "HubCallShapesSets.h"

#include <cstring>

namespace DL::HubCallShapes
{
namespace
{
// strnlen stops at the field's end, since a full field has no terminating zero.
std::string FieldText(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}
} // namespace

bool SetOfDependentCodec::Read(const std::string& text, Record& record, TRecordStore&)
{
    const std::vector<std::string> parts = GetAllSubStrings(text, ':');
    return parts.size() == 2 && ReadCodeField(parts[0], record.name, sizeof record.name) &&
           ReadCodeField(parts[1], record.baseAsset, sizeof record.baseAsset);
}

std::string SetOfDependentCodec::Write(const Record& record)
{
    return FieldText(record.name, sizeof record.name) + ":" + FieldText(record.baseAsset, sizeof record.baseAsset);
}

bool DependentInstrumentCodec::Read(const std::string& text, Record& record, TRecordStore&)
{
    const std::vector<std::string> parts = GetAllSubStrings(text, ':');
    int trend = 0;
    // A field may already be written when a later part fails, so the record counts only after
    // true.
    if (parts.size() != 3 || !ReadCodeField(parts[0], record.name, sizeof record.name) ||
        !ReadDouble(parts[1], record.risk) || !ReadInt(parts[2], trend))
        return false;
    record.trend = trend;
    return true;
}

std::string DependentInstrumentCodec::Write(const Record& record)
{
    return FieldText(record.name, sizeof record.name) + ":" + WriteDouble(record.risk) + ":" + WriteInt(record.trend);
}

bool ReadScenarios(const std::string& text, MDL_VolatilityChangeScenarios& value)
{
    const std::vector<std::string> parts = GetAllSubStrings(text, ',');
    return parts.size() == 2 && ReadDouble(parts[0], value.scenario1) && ReadDouble(parts[1], value.scenario2);
}

std::string WriteScenarios(const MDL_VolatilityChangeScenarios& value)
{
    return WriteDouble(value.scenario1) + "," + WriteDouble(value.scenario2);
}
} // namespace DL::HubCallShapes
