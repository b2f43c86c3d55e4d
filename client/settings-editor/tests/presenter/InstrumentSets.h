// Sets of instruments as the presenter cases fill them for the frames
// that show them.
#pragma once

#include <initializer_list>
#include <memory>
#include <utility>

#include "frames/lists/SetsOfInstruments.h"
#include "model/RecordList.h"

namespace scrivel::testing
{

// A set of the base indicator, netting type and threshold, each instrument
// with its relative risk rate.
inline TSetsOfInstruments& AddInstrumentSet(TSetsOfInstrumentsList& sets, const char* name, const char* base,
                                            int netting, double threshold,
                                            std::initializer_list<std::pair<const char*, double>> instruments)
{
    auto set = std::make_unique<TSetsOfInstruments>();
    set->name = name;
    set->BaseIndicator = base;
    set->NettingType = netting;
    set->ThresMarginCoeff = threshold;
    for (const auto& [code, rate] : instruments)
    {
        auto item = std::make_unique<TSetsOfInstrumentsSettings>();
        item->instrument = code;
        item->relativeRiskRate = rate;
        AddRecord(set->rows, std::move(item));
    }
    return *AddRecord(sets, std::move(set));
}

} // namespace scrivel::testing
