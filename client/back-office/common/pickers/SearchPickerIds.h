// The controls of the search pickers' one template shape (the security
// class and organisation pickers): the search field and its Clear button
// (those of the filter bar, velcore/DlgFiltersIds.h) over the list, named
// here once for the pickers' code and their rows in resources/pickers.rc.def.
#pragma once

#include "velcore/DlgFiltersIds.h"

struct SearchPickerIds
{
    static constexpr int IDC_SEARCH = IDC_FILTER_TEXT;
    static constexpr int IDC_CLEAR = IDC_FILTER_CLEAR;
    static constexpr int IDC_LIST = 3007;
};

// The organisation picker's template.
struct DlgSelectOrganizationIds : SearchPickerIds
{
    static constexpr unsigned long IDD = 117;
};
