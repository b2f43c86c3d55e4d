// The ids of the controls of the rights-by-classes page (its template is
// DlgRolePermIds::IDD_CLASSES_PAGE), named here once for the page's code and
// its rows in resources/rolerights.rc.def; the filter text and its Clear
// button are those of the filter bar (velcore/DlgFiltersIds.h).
#pragma once

#include "velcore/DlgFiltersIds.h"

namespace korrin::rights
{
inline constexpr int IDC_SHOW_CLASSES = 2263;
inline constexpr int IDC_SHOW_MARKETS = 2264;
inline constexpr int IDC_WITH_PERMS = 3371;
inline constexpr int IDC_ALL = 3372;
inline constexpr int IDC_PERMS_FILTER = IDC_FILTER_TEXT;
inline constexpr int IDC_PERMS_FILTER_CLEAR = IDC_FILTER_CLEAR;
inline constexpr int IDC_CLASS_LIST = 3268;
inline constexpr int IDC_MARKET_LIST = 3269;
inline constexpr int IDC_RIGHTS_FRAME = 3450;
} // namespace korrin::rights
