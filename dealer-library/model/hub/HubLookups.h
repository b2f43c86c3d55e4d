// Helpers over the "<ALL>"-aware class-to-instrument lists that several
// accessor families share, and the text forms of three records of the
// function layer as they stand in settings values.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "MdlTypes.h"
#include "ValueTypes.h"

class TMemory;

namespace DL
{
// The class codes in order as 13-byte texts: 0; 4 for an empty list; the
// registry's code when it cannot allocate.
int32_t GetListOfClassesFromClassToRowListWithAll(const TClassToRowListWithAll& list, TMemory& memory,
                                                  MDL_Array<char*>** out);
// The instruments of the class (upper-cased for the lookup): the single
// entry "<ALL>" for a class with the all mark; 4 for a class not listed.
int32_t GetInstrumentListByClassFromClassToRowListWithAll(const TClassToRowListWithAll& list,
                                                          const std::string& classCode, TMemory& memory,
                                                          MDL_Array<char*>** out);
// Removes the class (upper-cased): 0, or 4 when it was not listed.
int32_t EraseClassFromClassToRowListWithAll(const std::string& classCode, TClassToRowListWithAll& list);
// Whether text is a whole item of the comma-separated list.
bool FindStringInCommaDelimitedList(const std::string& text, const std::string& list);
} // namespace DL

// The values written for these records in settings text.
std::ostream& operator<<(std::ostream& out, const MDL_VolatilityChangeScenarios& scenarios);
std::ostream& operator<<(std::ostream& out, const MDL_InstrumentOfDependentSet& instrument);
std::ostream& operator<<(std::ostream& out, const MDL_SecWithWeightAndRestrictions& weight);
