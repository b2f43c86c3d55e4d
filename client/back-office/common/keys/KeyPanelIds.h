// The ids of the two key record panels (the certificate panel and the KA
// panel): their templates and their controls, named here once for the
// panels' code and their rows in common/keys/resources/keypanels.rc.def.
#pragma once

#include "velcore/DlgCatalogIds.h"

namespace korrin::keys
{
// The panels' templates.
inline constexpr unsigned long IDD_CRYPTO_KEY = 124;
inline constexpr unsigned long IDD_CRYPTO_KEY_KA = 3609;

// Controls of both panels.
inline constexpr int IDC_KEY_USER_LABEL = 3212;
inline constexpr int IDC_KEY_USER_ID = 2178;
inline constexpr int IDC_KEY_USER_PICK = 2180;
inline constexpr int IDC_KEY_FULL_NAME = 2182;
inline constexpr int IDC_KEY_ORG_ID = 2184;
inline constexpr int IDC_KEY_ORG_NAME = 2308;
inline constexpr int IDC_KEY_GROUP = 3196;
inline constexpr int IDC_KEY_OWNER_LABEL = 3197; // "Certificate owner" / KA "Serial number"
inline constexpr int IDC_KEY_OWNER = 2186;
inline constexpr int IDC_KEY_NUMBER_LABEL = 3198; // "Certificate No." / KA "Device number"
inline constexpr int IDC_KEY_NUMBER = 2188;
inline constexpr int IDC_KEY_AUTHORITY_LABEL = 3199; // "Certification Authority" / KA "Region"
inline constexpr int IDC_KEY_AUTHORITY = 2190;
inline constexpr int IDC_KEY_ASSIGN_DATE = 3049;
inline constexpr int IDC_KEY_REVOKE_DATE = 3050;
inline constexpr int IDC_KEY_LIST_GROUP = 3527;
inline constexpr int IDC_KEY_LIST = 2192;
inline constexpr int IDC_KEY_SELECT = 2191;
inline constexpr int IDC_KEY_SIGN = 2193;
inline constexpr int IDC_KEY_ENCRYPT = 2194;
inline constexpr int IDC_KEY_REVOKED = 2196;
// The validity dates.
inline constexpr int IDC_KEY_VALID_FROM_LABEL = 3210;
inline constexpr int IDC_KEY_VALID_FROM = 3208;
inline constexpr int IDC_KEY_VALID_TILL_LABEL = 3211;
inline constexpr int IDC_KEY_VALID_TILL = 3209;
} // namespace korrin::keys
