// Lists of codes a report request names in one text ("CLASSES", "CODES"):
// codes enclosed in apostrophes, an apostrophe inside a code doubled, the
// codes separated by commas. The codes reach the database as bound values,
// never as statement text.
#pragma once

#include "ReportFrame.h"

#include <string>
#include <vector>

// The codes of a list in order. Blanks around the commas are ignored; a
// comma inside apostrophes belongs to its code; a code written without
// apostrophes is taken with its blanks trimmed, and an empty one is
// skipped.
std::vector<std::string> QuotedCodes(const std::string& list);

// " AND <column> IN (?, ...)" with the codes appended to values; empty for
// no codes.
std::string CodesCondition(const std::string& column, const std::vector<std::string>& codes,
                           std::vector<ReportValue>& values);
