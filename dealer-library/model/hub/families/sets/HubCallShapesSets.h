// The argument shapes of the instrument-set calls: the dependent-set codecs and the volatility scenarios
// (HubCallShapes.h tells what a shape is).
#pragma once

#include "HubCallShapes.h"

namespace DL::HubCallShapes
{
// Record codecs: fields joined by ":"; a text as long as its field fills
// it without a terminating zero.
//   MDL_SetOfDependentInstruments  name:baseAsset
//   MDL_InstrumentOfDependentSet   name:risk:trend
HUB_RECORD_CODEC(SetOfDependentCodec, MDL_SetOfDependentInstruments)
HUB_RECORD_CODEC(DependentInstrumentCodec, MDL_InstrumentOfDependentSet)
using InSetOfDependent = InCodecRecord<SetOfDependentCodec>;
using OutSetsOfDependent = OutCodecRecords<SetOfDependentCodec>;
using InDependentInstrument = InCodecRecord<DependentInstrumentCodec>;
using InDependentInstruments = InCodecRecords<DependentInstrumentCodec>;
using OutDependentInstruments = OutCodecRecords<DependentInstrumentCodec>;

// The pair of volatility change scenarios "first,second", handed in by
// value or filled by the call.
bool ReadScenarios(const std::string& text, MDL_VolatilityChangeScenarios& value);
std::string WriteScenarios(const MDL_VolatilityChangeScenarios& value);
using InScenarios = InRecordValue<MDL_VolatilityChangeScenarios, ReadScenarios, WriteScenarios>;
using OutScenarios = OutRecordValue<MDL_VolatilityChangeScenarios, WriteScenarios>;
} // namespace DL::HubCallShapes
