// The ids of the panel of a login for another authorization system, named
// here once for its code and its rows in resources/keyoptions.rc.def.
#pragma once

#include "velcore/DlgCatalogIds.h"

namespace korrin::keys
{
struct DlgRsaSecurNameIds
{
    enum Dialog : unsigned long
    {
        IDD_RSA_SECUR_NAME = 149,
    };
    enum Control : int
    {
        IDC_LOGIN_USER_GROUP = 3249,
        IDC_LOGIN_USER_ID = 2178,
        IDC_LOGIN_USER_PICK = 2180,
        IDC_LOGIN_USER_NAME = 2182,
        IDC_LOGIN_USE_UID = 3250,
        IDC_LOGIN_GROUP = 3251,
        IDC_LOGIN = 2174,
    };
};
} // namespace korrin::keys
