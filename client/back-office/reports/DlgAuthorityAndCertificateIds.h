// The ids of the expiring authorizations window: its template and its
// controls, named here once for the window's code and its rows in
// resources/reports.rc.def.
#pragma once

#include "win32ui/IdRows.h"

struct DlgAuthorityAndCertificateIds
{
#include "resources/DlgAuthorityAndCertificateIds.def"
};
