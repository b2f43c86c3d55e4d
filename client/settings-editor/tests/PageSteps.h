// Steps the page tests take on their forms: a control left for another so
// that its exit chain runs, a text typed into an edit and left, and a
// grid's rows as texts to compare.
#pragma once

#include <string>
#include <vector>

#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"

namespace scrivel::testing
{

// The focus on the control (when it can take it), then on the other: the
// control's exit handlers run as when a person tabs away.
void LeaveControl(vcl::TWinControl& control, vcl::TWinControl& other);
// The edit focused, its text set, the focus moved to the other.
void TypeAndLeaveControl(vcl::TCustomEdit& edit, const std::string& text, vcl::TWinControl& other);
// One "a|b" text per row; the title row first as "[...]" when it is fixed,
// "(...)" when it is not.
std::vector<std::string> GridRowTexts(const vcl::TStringGrid& grid);

} // namespace scrivel::testing
