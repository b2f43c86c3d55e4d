// The ids of the calendars catalog's filter panel: its template and its own
// controls (the substring edit and Clear are the filter bar's,
// velcore/DlgFiltersIds.h), named here once for the panel's code and its rows
// in resources/calendars.rc.def.
#pragma once

#include "velcore/DlgFiltersIds.h"

namespace korrin::calendarfilter
{
inline constexpr unsigned long kDialogId = 573;
inline constexpr int kSubstringLabel = 3804;
inline constexpr int kChoiceLabel = 4080;
inline constexpr int kChoiceList = 4081;
inline constexpr int kChoiceClear = 4082;
inline constexpr int kClassRadio = 4083;
inline constexpr int kGroupRadio = 4084;
} // namespace korrin::calendarfilter
