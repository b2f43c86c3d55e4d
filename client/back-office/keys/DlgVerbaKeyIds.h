// The ids of the Verba key panel, named here once for its code and its rows
// in resources/verbakey.rc.def.
#pragma once

#include "velcore/DlgCatalogIds.h"

namespace korrin::keys
{
struct DlgVerbaKeyIds
{
    enum Dialog : unsigned long
    {
        IDD_VERBA_KEY = 219,
    };
    enum Control : int
    {
        IDC_VERBA_USER_LABEL = 3212,
        IDC_VERBA_USER_ID = 3339,
        IDC_VERBA_USER_PICK = 2180,
        IDC_VERBA_FULL_NAME = 3341,
        IDC_VERBA_ORG_ID = 3342,
        IDC_VERBA_ORG_NAME = 3343,
        IDC_VERBA_KEY_GROUP = 3344,
        IDC_VERBA_KEY_LABEL = 3197,
        IDC_VERBA_KEY_ID = 3347,
        IDC_VERBA_REVOKED = 3345,
        IDC_VERBA_LIST_GROUP = 3417,
        IDC_VERBA_LIST = 3348,
        IDC_VERBA_SELECT = 3338,
    };
};
} // namespace korrin::keys
