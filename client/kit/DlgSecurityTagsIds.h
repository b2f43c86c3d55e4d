// The ids of the additional rights' composite panel: its template, its
// values part and their controls, named here once for the panel's code and
// its rows (back-office/tables/resources/securitytags.rc.def).
#pragma once

#include "win32ui/IdRows.h"

struct DlgSecurityTagsIds
{
#include "resources/DlgSecurityTagsIds.def"
};
