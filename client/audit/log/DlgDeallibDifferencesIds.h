// The ids of the dealer-library differences window: its template and the
// control that draws the comparison page, named here once for the window's
// code and its rows in resources/diff.rc.def.
#pragma once

#include "win32ui/IdRows.h"

namespace Maudit
{
struct DlgDeallibDifferencesIds
{
#include "resources/DlgDeallibDifferencesIds.def"
};
} // namespace Maudit
