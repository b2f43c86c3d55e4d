// The converters of the rows of sets with dependent prices, beside those of
// Converters.h and ListConverters.h:
//
//   DependentInstrument(i)  one instrument in its record of the function
//                     layer, handed over by its address: the code in its
//                     cleared 13-byte field, risk and trend unchanged
//   DependentInstruments(list) the instruments as an array of such records,
//                     one a request item in request order; an empty list as
//                     an array of count 0
//   DependentSet(s)   a set's name and base asset in one cleared record
//                     handed over by its address
//   DependentInstrumentItem, DependentSetItem the copies of these records
//                     of the function layer into the list fields of a reply
//
// No code is cut: an instrument code or a base asset its field cannot hold
// whole is refused as a too-long security code, a set name over 255
// characters as a too-long name, all before the call. A list is checked
// whole before the call, so a refused item leaves the set as it was.
#pragma once

#include "ExecDealerAPI.h"
#include "ListConverters.h"
#include "RiskConverters.h"

namespace DLHandlers
{
inline constexpr CodeKind SetName = static_cast<CodeKind>(MDL_NAME_TOO_LONG);

inline void FillDependentInstrument(MDL_InstrumentOfDependentSet& out, const TDL_Instrument& in)
{
    std::memset(out.name, 0, sizeof out.name);
    CopyCode(out.name, in.name, Security);
    out.risk = in.risk;
    out.trend = in.trend;
}

inline RecordArg<MDL_InstrumentOfDependentSet> DependentInstrument(const TDL_Instrument& instrument)
{
    RecordArg<MDL_InstrumentOfDependentSet> arg;
    FillDependentInstrument(arg.value, instrument);
    return arg;
}

inline BuiltArray<MDL_InstrumentOfDependentSet> DependentInstruments(const std::vector<TDL_Instrument>& list)
{
    BuiltArray<MDL_InstrumentOfDependentSet> built;
    built.items.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        FillDependentInstrument(built.items[i], list[i]);
    return built;
}

inline RecordArg<MDL_SetOfDependentInstruments> DependentSet(const TDL_Set& set)
{
    RecordArg<MDL_SetOfDependentInstruments> arg;
    std::memset(&arg.value, 0, sizeof arg.value);
    CopyCode(arg.value.name, set.name, SetName);
    CopyCode(arg.value.baseAsset, set.baseAsset, Security);
    return arg;
}

DL_OUT_ITEM(DependentInstrumentItem, TDL_Instrument, MDL_InstrumentOfDependentSet,
            DL_OUT(name, name) DL_OUT(risk, risk) DL_OUT(trend, trend))

DL_OUT_ITEM(DependentSetItem, TDL_Set, MDL_SetOfDependentInstruments, DL_OUT(name, name) DL_OUT(baseAsset, baseAsset))
} // namespace DLHandlers
