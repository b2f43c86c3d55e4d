// The grid of correlated instrument pairs (first and second instrument,
// mode, currency, discount, spread) that the securities page and the margin
// list sheets both read back: the search for an instrument named twice and
// the reading of its rows. Each caller reports a fault in its own words.
//
// Threads: the window thread only.
#pragma once

#include <functional>

#include "model/SectionRecords.h"
#include "vcl/Grids.h"

namespace scrivel
{

// True when a pair repeats an instrument: a first instrument standing again
// first in a later row that has a second one, a pair naming one instrument
// twice, or a second instrument standing again second in a later row; code
// and row then name it (the earlier row).
bool RepeatedCorrelationCode(const vcl::TStringGrid& grid, vcl::AnsiString& code, int& row);
// The data rows with both instruments as records, the codes cut to 12
// characters; false at the first row whose discount or spread is no
// number, with badRow naming it (taken then holds the rows before).
bool ReadCorrelationRows(const vcl::TStringGrid& grid, TOwnedList<TCorrelationItem>& taken, int& badRow);
// The discount and spread columns (4 and 5) checked as percents: false at
// a bad cell, after its message, with backToNode run and the grid focused
// with its editor open there.
bool CorrelationPercentsGood(vcl::TStringGrid& grid, const std::function<void()>& backToNode);

} // namespace scrivel
