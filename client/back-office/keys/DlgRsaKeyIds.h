// The ids of the product key panel, named here once for its code (DlgRsaKey,
// RsaKeyChecks) and its rows in resources/rsakey.rc.def.
#pragma once

#include "velcore/DlgCatalogIds.h"

namespace korrin::keys
{
struct DlgRsaKeyIds
{
    enum Dialog : unsigned long
    {
        IDD_RSA_KEY = 152,
    };
    enum Control : int
    {
        IDC_RSA_USER_PICK = 3161,
        IDC_RSA_FULL_NAME = 2182,
        IDC_RSA_ORG_ID = 2184,
        IDC_RSA_ORG_NAME = 2308,
        IDC_RSA_KEY_ID = 3048,
        IDC_RSA_BITS = 3138,
        IDC_RSA_CREATED = 3363,
        IDC_RSA_CONTENT = 3139,
        IDC_RSA_ASSIGN = 3049,
        IDC_RSA_REVOKE = 3050,
        IDC_RSA_LIST = 2192,
        IDC_RSA_NEW_OWNER = 3140,
        IDC_RSA_REVOKED = 2196,
        IDC_RSA_USER_GROUP = 3249,
        IDC_RSA_USER_ID = 2178,
        IDC_RSA_LIST_GROUP = 3364,
        IDC_RSA_SELECT = 2191,
        IDC_RSA_CHANGE_OWNER = 3320,
        IDC_RSA_NEW_OWNER_PICK = 3336,
    };
};
} // namespace korrin::keys
