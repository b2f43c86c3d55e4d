// The ids of the security class picker: its template, on the search
// pickers' shape (kit/SearchPickerIds.h), named here once for the
// picker's code and its rows in common/pickers/resources/pickers.rc.def.
#pragma once

#include "kit/SearchPickerIds.h"
#include "win32ui/IdRows.h"

struct DlgSelectSecClassIds : SearchPickerIds
{
#include "resources/DlgSelectSecClassIds.def"
};
