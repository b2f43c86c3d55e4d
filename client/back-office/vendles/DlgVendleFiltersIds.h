// The ids of the server-management catalog's filter panel: its template and
// its own controls (the substring edit and Clear are the filter bar's,
// velcore/DlgFiltersIds.h), named here once for the panel's code and its rows
// in resources/vendle.rc.def.
#pragma once

#include "velcore/DlgFiltersIds.h"

namespace korrin::vendlefilter
{
inline constexpr unsigned long kDialogId = 3633;
inline constexpr int kSubstringGroup = 3804;
inline constexpr int kParametersGroup = 3805;
inline constexpr int kAdminBox = 3514;
} // namespace korrin::vendlefilter
