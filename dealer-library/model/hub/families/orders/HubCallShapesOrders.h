// The argument shapes of the order-limit calls: enumerations as numbers, code lists and the record codecs of the
// limits (HubCallShapes.h tells what a shape is).
#pragma once

#include "HubCallShapes.h"

#include <memory>

namespace DL::HubCallShapes
{
// A value of one of the function layer's enumerations, as its number.
template <class Enum>
struct InEnum
{
    using Param = Enum;
    using Slot = int;
    static constexpr bool kOut = false;
    static bool Read(const std::string& text, Slot& slot) { return ReadInt(text, slot); }
    static Param Pass(Slot& slot) { return static_cast<Enum>(slot); }
    static std::string Write(const Slot&) { return std::string(); }
};
using InScope = InEnum<MDL_SettingsScope>;
using InClientLagType = InEnum<MDL_ClientLagType>;

// Codes joined by "," into a list whose items point into store; the empty
// text gives the empty list (count 0, no items).
void ReadCodeList(const std::string& text, TRecordStore& store, MDL_Array<char*>& list);
bool ReadInt64(const std::string& text, int64_t& value);
void CopyCode(const std::string& text, char* field, std::size_t size);

// Record codecs: fields joined by ":", code lists inside a field by ",".
//   MDL_MinOrderQty         classes:instruments:qty
//   MDL_MinOrderValue       classes:instruments:value:currency
//   MDL_ClassMinOrderQty    class:qty
//   MDL_ClassMinOrderValue  class:value:currency
HUB_RECORD_CODEC(MinOrderQtyCodec, MDL_MinOrderQty)
HUB_RECORD_CODEC(MinOrderValueCodec, MDL_MinOrderValue)
HUB_RECORD_CODEC(ClassMinOrderQtyCodec, MDL_ClassMinOrderQty)
HUB_RECORD_CODEC(ClassMinOrderValueCodec, MDL_ClassMinOrderValue)

//   MDL_MaxPositionLimit    instruments:long:short (an empty limit: not set)
HUB_RECORD_CODEC(MaxPositionLimitCodec, MDL_MaxPositionLimit)

//   MDL_VolumeRestrictionByAvgTurnover  classes:instruments:rest:alert:valuation
//   MDL_VolumeRestriction               class:rest:alert:valuation
HUB_RECORD_CODEC(VolumeByAvgTurnoverCodec, MDL_VolumeRestrictionByAvgTurnover)
HUB_RECORD_CODEC(VolumeRestrictionCodec, MDL_VolumeRestriction)

//   MDL_TranoutTag          instrument:class:currency
HUB_RECORD_CODEC(TranoutTagCodec, MDL_TranoutTag)

//   MDL_TwoStringsAndArrayStrings  first:second:codes ("null" in a text
//   field passes a null text)
HUB_RECORD_CODEC(TwoStringsAndCodesCodec, MDL_TwoStringsAndArrayStrings)
// Handed out only:
//   MDL_ClassToSettleCodeToSecListElem  class:settle=codes/settle=codes
//   MDL_ClassCodeToSettleCodeList       class:settle,settle
HUB_WRITTEN_CODEC(ClassToSettleCodeToSecsCodec, MDL_ClassToSettleCodeToSecListElem)
HUB_WRITTEN_CODEC(ClassToSettleCodesCodec, MDL_ClassCodeToSettleCodeList)

//   MDL_CodeToCodeTrdaccToTrdacc  client:new client:account:new account
//   ("null" in a field passes a null code)
HUB_RECORD_CODEC(CodeToCodeCodec, MDL_CodeToCodeTrdaccToTrdacc)

using InMinOrderQty = InCodecRecord<MinOrderQtyCodec>;
using InMinOrderValue = InCodecRecord<MinOrderValueCodec>;
using InMinOrderQtys = InCodecRecords<MinOrderQtyCodec>;
using InMinOrderValues = InCodecRecords<MinOrderValueCodec>;
using OutMinOrderQtys = OutCodecRecords<MinOrderQtyCodec>;
using OutMinOrderValues = OutCodecRecords<MinOrderValueCodec>;
using InClassMinOrderQty = InCodecRecord<ClassMinOrderQtyCodec>;
using InClassMinOrderValue = InCodecRecord<ClassMinOrderValueCodec>;
using InClassMinOrderQtys = InCodecRecords<ClassMinOrderQtyCodec>;
using InClassMinOrderValues = InCodecRecords<ClassMinOrderValueCodec>;
using OutClassMinOrderQtys = OutCodecRecords<ClassMinOrderQtyCodec>;
using OutClassMinOrderValues = OutCodecRecords<ClassMinOrderValueCodec>;
using InMaxPositionLimits = InCodecRecords<MaxPositionLimitCodec>;
using OutMaxPositionLimits = OutCodecRecords<MaxPositionLimitCodec>;
using InVolumesByAvgTurnover = InCodecRecords<VolumeByAvgTurnoverCodec>;
using OutVolumesByAvgTurnover = OutCodecRecords<VolumeByAvgTurnoverCodec>;
using InVolumeRestrictions = InCodecRecords<VolumeRestrictionCodec>;
using OutVolumeRestrictions = OutCodecRecords<VolumeRestrictionCodec>;
using InTranoutTags = InCodecRecords<TranoutTagCodec>;
using InCodeToCodes = InCodecRecords<CodeToCodeCodec>;
using InTwoStringsAndCodes = InCodecRecord<TwoStringsAndCodesCodec>;
using InTwoStringsAndCodesList = InCodecRecords<TwoStringsAndCodesCodec>;
using OutClassToSettleCodeToSecs = OutCodecRecords<ClassToSettleCodeToSecsCodec>;
using OutClassToSettleCodes = OutCodecRecords<ClassToSettleCodesCodec>;
using OutTranoutTags = OutCodecRecords<TranoutTagCodec>;
} // namespace DL::HubCallShapes
