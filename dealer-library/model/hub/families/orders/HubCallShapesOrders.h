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
struct MinOrderQtyCodec
{
    using Record = MDL_MinOrderQty;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
struct MinOrderValueCodec
{
    using Record = MDL_MinOrderValue;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
struct ClassMinOrderQtyCodec
{
    using Record = MDL_ClassMinOrderQty;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
struct ClassMinOrderValueCodec
{
    using Record = MDL_ClassMinOrderValue;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

//   MDL_MaxPositionLimit    instruments:long:short (an empty limit: not set)
struct MaxPositionLimitCodec
{
    using Record = MDL_MaxPositionLimit;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

//   MDL_VolumeRestrictionByAvgTurnover  classes:instruments:rest:alert:valuation
//   MDL_VolumeRestriction               class:rest:alert:valuation
struct VolumeByAvgTurnoverCodec
{
    using Record = MDL_VolumeRestrictionByAvgTurnover;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
struct VolumeRestrictionCodec
{
    using Record = MDL_VolumeRestriction;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

//   MDL_TranoutTag          instrument:class:currency
struct TranoutTagCodec
{
    using Record = MDL_TranoutTag;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

//   MDL_TwoStringsAndArrayStrings  first:second:codes ("null" in a text
//   field passes a null text)
struct TwoStringsAndCodesCodec
{
    using Record = MDL_TwoStringsAndArrayStrings;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};
// Handed out only:
//   MDL_ClassToSettleCodeToSecListElem  class:settle=codes/settle=codes
//   MDL_ClassCodeToSettleCodeList       class:settle,settle
struct ClassToSettleCodeToSecsCodec
{
    using Record = MDL_ClassToSettleCodeToSecListElem;
    static std::string Write(const Record& record);
};
struct ClassToSettleCodesCodec
{
    using Record = MDL_ClassCodeToSettleCodeList;
    static std::string Write(const Record& record);
};

//   MDL_CodeToCodeTrdaccToTrdacc  client:new client:account:new account
//   ("null" in a field passes a null code)
struct CodeToCodeCodec
{
    using Record = MDL_CodeToCodeTrdaccToTrdacc;
    static bool Read(const std::string& text, Record& record, TRecordStore& store);
    static std::string Write(const Record& record);
};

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
