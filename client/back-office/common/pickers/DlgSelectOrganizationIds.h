// The ids of the organization picker: its template, on the search pickers'
// shape (kit/SearchPickerIds.h), named here once for the picker's code and
// its rows in resources/pickers.rc.def.
#pragma once

#include "kit/SearchPickerIds.h"
#include "win32ui/IdRows.h"

struct DlgSelectOrganizationIds : SearchPickerIds
{
#include "resources/DlgSelectOrganizationIds.def"
};
