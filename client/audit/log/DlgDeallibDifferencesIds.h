// The ids of the dealer-library differences window: its template and the
// control that draws the comparison page, named here once for the window's
// code and its rows in resources/diff.rc.def.
#pragma once

namespace Maudit
{
struct DlgDeallibDifferencesIds
{
    static constexpr unsigned IDD = 113;
    static constexpr int ID_PAGE = 1040;
};
} // namespace Maudit
