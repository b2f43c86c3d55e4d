// The ids of the user card's editor of one provider's signature keys, named
// here once for its code and its rows in resources/userkeys.rc.def.
#pragma once

namespace korrin::keys
{
struct DlgEditUserKeysIds
{
    enum Dialog : unsigned long
    {
        IDD_EDIT_USER_KEYS = 205,
    };
    enum Control : int
    {
        IDC_USER_KEYS_LIST = 2192,
        IDC_USER_KEYS_ADD = 3200,
        IDC_USER_KEYS_EDIT = 3201,
        IDC_USER_KEYS_DELETE = 3214,
        IDC_USER_KEYS_GROUP = 3526,
        IDC_USER_KEYS_SIGN = 2193,
        IDC_USER_KEYS_ENCRYPT = 2194,
        IDC_USER_KEYS_REVOKED = 2196,
    };
};
} // namespace korrin::keys
