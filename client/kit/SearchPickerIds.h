// The controls of the search pickers' one template shape: the search field
// and its Clear button (those of the filter bar, velcore/DlgFiltersIds.h)
// over the list, named here once for the pickers' code and their rows. Each
// picker's template id is its own, in its own ids header.
#pragma once

#include "velcore/DlgFiltersIds.h"

struct SearchPickerIds
{
    static constexpr int IDC_SEARCH = IDC_FILTER_TEXT;
    static constexpr int IDC_CLEAR = IDC_FILTER_CLEAR;
    static constexpr int IDC_LIST = 3007;
};
