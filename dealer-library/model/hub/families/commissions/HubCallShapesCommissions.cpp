// The text forms of the Commissions family's records for the case runner
// and the probe: fields split at ":" in the record's order.
#include "HubCallShapesCommissions.h"

#include "HubFieldReaders.h"

#include <cstring>

namespace DL::HubCallShapes
{
namespace
{
// Copies text into a fixed character array, where size is the whole array with room for the
// terminator. A refused text leaves the field as it was; an empty text is accepted and gives an
// empty code.
bool ReadCode(const std::string& text, char* field, std::size_t size)
{
    // Equality is refused as well: a field of 13 bytes takes 12 characters, since the thirteenth
    // byte must hold the terminator.
    if (text.size() >= size)
        return false;
    // The extra byte copied is the terminating zero that c_str guarantees. Bytes of the field
    // after it keep their earlier content.
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

// A code into a fixed field of a record, read as ReadCode reads it.
template <class R, std::size_t N>
auto Code(char (R::*member)[N])
{
    // N is deduced from the member's own array type, so the length limit follows the record's
    // declaration. The third argument goes unused because the code is copied into the record and
    // needs no storage beside it.
    return [member](const std::string& text, R& record, auto&) { return ReadCode(text, record.*member, N); };
}
// A record whose fields, split at ":", are read in order by the readers.
template <class R, class... Readers>
bool ReadFields(const std::string& text, R& record, Readers... readers)
{
    // These records hold their numbers and codes themselves, so nothing has to outlive the read on
    // their behalf.
    NoKept none;
    return ReadFieldsInOrder(GetAllSubStrings(text, ':'), record, none, readers...);
}

} // namespace

// The order of the readers is the text format and must stay in step with WriteRecord below:
// "0:1000:50" gives minValue 0, maxValue 1000 and minTurnover 50. ClassGroupsRow::Read uses this
// overload for the middle part of a group.
bool ReadRecord(const std::string& text, MDL_ScaleCommExParams& record)
{
    using R = MDL_ScaleCommExParams;
    return ReadFields(text, record, Real(&R::minValue), Real(&R::maxValue), Real(&R::minTurnover));
}

bool ReadRecord(const std::string& text, MDL_ScaleRate& record)
{
    return ReadFields(text, record, Real(&MDL_ScaleRate::volume), Real(&MDL_ScaleRate::rate));
}

// The type comes first and TPName second, then the five rates. As ":" splits the fields, a TPName
// holding one would shift the fields behind it.
bool ReadRecord(const std::string& text, MDL_CommissionTypeAndRate& record)
{
    using R = MDL_CommissionTypeAndRate;
    return ReadFields(text, record, Whole(&R::commissionType), Code(&R::TPName), Real(&R::brokerCommissionRate),
                      Real(&R::tradeCommissionRate), Real(&R::tradeLotCommissionRate), Real(&R::oneSecCommissionRate),
                      Real(&R::repoBrokerRate));
}

bool ReadRecord(const std::string& text, MDL_ClassCommissionType& record)
{
    using R = MDL_ClassCommissionType;
    return ReadFields(text, record, Code(&R::classCode), Whole(&R::brokCommType), Real(&R::rate1), Real(&R::rate2));
}

bool ReadRecord(const std::string& text, MDL_BaseAssetCommissionRate& record)
{
    using R = MDL_BaseAssetCommissionRate;
    return ReadFields(text, record, Code(&R::baseAsset), Real(&R::rate));
}

bool ReadRecord(const std::string& text, MDL_VolumeBasedCommissionRates& record)
{
    using R = MDL_VolumeBasedCommissionRates;
    return ReadFields(text, record, Real(&R::volume), Whole(&R::side), Whole(&R::commissionType), Real(&R::rate1),
                      Real(&R::rate2));
}

bool ReadRecord(const std::string& text, MDL_PriceLimit& record)
{
    using R = MDL_PriceLimit;
    return ReadFields(text, record, Code(&R::activeCode), Whole(&R::priceType), Real(&R::deviationPercent));
}

std::string WriteRecord(const MDL_PriceLimit& record)
{
    return JoinFields(
        ':', {std::string(record.activeCode), WriteInt(record.priceType), WriteDouble(record.deviationPercent)});
}

std::string WriteRecord(const MDL_PriceTypeAndPercent& record)
{
    return JoinFields(':', {WriteInt(record.priceType), WriteDouble(record.percent)});
}

bool ReadRecord(const std::string& text, MDL_CurrencyWithDiscount& record)
{
    return ReadFields(text, record, Code(&MDL_CurrencyWithDiscount::currency),
                      Real(&MDL_CurrencyWithDiscount::discount));
}

std::string WriteRecord(const MDL_CurrencyWithDiscount& record)
{
    return JoinFields(':', {std::string(record.currency), WriteDouble(record.discount)});
}

// The tag and its codes take the form that InTagLists reads back, "tag:code,code".
std::string WriteRecord(const MDL_StringListToTag& record)
{
    return JoinFields(':', {std::string(record.tag), WriteCodes(record.list)});
}

std::string WriteRecord(const MDL_ClassListForCurrency& record)
{
    return JoinFields(':', {std::string(record.currency), WriteCodes(record.lsClasses)});
}

// Both slashes are written even when the classes or the steps are empty, because
// ClassGroupsRow::Read accepts exactly three parts.
std::string WriteRecord(const MDL_ClassGroupWithScale& record)
{
    std::string steps;
    // Steps are joined by "," since ":" already parts the fields of a step and ";" the groups of a
    // list. A count of 0 leaves the text empty and items unread.
    for (uint64_t i = 0; i < record.scale.count; ++i)
        steps += (i == 0 ? "" : ",") + WriteRecord(record.scale.items[i]);
    return WriteCodes(record.lsClassCodes) + "/" + WriteRecord(record.scaleParams) + "/" + steps;
}

std::string WriteRecord(const MDL_ScaleCommExParams& record)
{
    return JoinFields(':',
                      {WriteDouble(record.minValue), WriteDouble(record.maxValue), WriteDouble(record.minTurnover)});
}

std::string WriteRecord(const MDL_ScaleRate& record)
{
    return JoinFields(':', {WriteDouble(record.volume), WriteDouble(record.rate)});
}

// Adding or moving a field here needs the same change in the ReadRecord of this type, or text
// written out no longer reads back into the same fields.
std::string WriteRecord(const MDL_CommissionTypeAndRate& record)
{
    return JoinFields(':', {WriteInt(record.commissionType), std::string(record.TPName),
                            WriteDouble(record.brokerCommissionRate), WriteDouble(record.tradeCommissionRate),
                            WriteDouble(record.tradeLotCommissionRate), WriteDouble(record.oneSecCommissionRate),
                            WriteDouble(record.repoBrokerRate)});
}

std::string WriteRecord(const MDL_ClassCommissionType& record)
{
    return JoinFields(':', {std::string(record.classCode), WriteInt(record.brokCommType), WriteDouble(record.rate1),
                            WriteDouble(record.rate2)});
}

std::string WriteRecord(const MDL_BaseAssetCommissionRate& record)
{
    return JoinFields(':', {std::string(record.baseAsset), WriteDouble(record.rate)});
}

std::string WriteRecord(const MDL_VolumeBasedCommissionRates& record)
{
    return JoinFields(':', {WriteDouble(record.volume), WriteInt(record.side), WriteInt(record.commissionType),
                            WriteDouble(record.rate1), WriteDouble(record.rate2)});
}
} // namespace DL::HubCallShapes
