// The order-value, order-quantity and position limits of a section, or of
// the keys of a restriction template with a family's prefix.
#pragma once

#include "model/DealerEditorTypes.h"
#include "text/MemIniFile.h"

namespace scrivel
{

// Keys classes ["_Instr_" instruments] ["_Time_" start [, end]] (after the
// prefix, when given; other keys are left to their readers), value number
// [, currency]. Instruments "<ALL>" without "_Instr_"; the period 00:00 to
// 23:59 without "_Time_", the end 23:59 without one. A time that does not
// read reports its line; the other lines are read on.
void ReadOrderValueLimits(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                          TOwnedList<TOrderValueLimit>& list);
// Keys classes ["_Instr_" instruments] ["_Interval_" seconds], value the
// quantity; the interval 1 and the quantity -1 when not whole numbers.
void ReadOrderQuantityLimits(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                             TOwnedList<TOrderQuantityLimit>& list);
// Keys instruments (nothing after the prefix: no row), value long [, short]
// limits, -1 when missing or not whole numbers.
void ReadMaxPositionLimit(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                          TOwnedList<TMaxPositionLimit>& list);

// Keys classes ["_Instr_" instruments] (after the prefix; "BasePeriod"
// is no row), value first [, second [, code]], a number -1 when empty. A
// line with an empty value, a number that does not read, or the classes and
// instruments of a row before (case ignored) is reported and skipped.
void ReadOrderVolumeByTurnover(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                               TOwnedList<TRestOrdVolumeByAvgTurnover>& list);
// Keys as the order-value limits', value deviation [, centre [, reject]]:
// the deviation -1 when empty or no number, the centre "LAST" when empty,
// the reject flag false when not given. Sorted by classes, instruments and
// period; a time that does not read reports its line. With
// skipReferencePrices the "ReferencePrice_" keys are left to their reader.
void ReadPriceLimitByTime(TMemIniFile& ini, const AnsiString& section, const AnsiString& prefix,
                          TOwnedList<TPriceLimitByTime>& list, bool skipReferencePrices = false);

} // namespace scrivel
