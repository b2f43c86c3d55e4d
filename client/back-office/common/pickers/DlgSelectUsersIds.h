// The ids of the user selection dialog: its template and its controls (the
// search field and Clear are those of the filter bar,
// velcore/DlgFiltersIds.h), named here once for the dialog's code and its rows
// in resources/userpicker.rc.def.
#pragma once

#include "velcore/DlgFiltersIds.h"

namespace korrin::selectusers
{
inline constexpr unsigned long kDialogId = 123;
inline constexpr int kSearchField = IDC_FILTER_TEXT;
inline constexpr int kClearButton = IDC_FILTER_CLEAR;
inline constexpr int kList = 2171;
} // namespace korrin::selectusers
