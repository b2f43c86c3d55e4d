// The ids of the user card's editor of the product keys, named here once for
// its code and its rows in resources/userkeys.rc.def.
#pragma once

namespace korrin::keys
{
struct DlgEditUserKeysRsaIds
{
    enum Dialog : unsigned long
    {
        IDD_EDIT_USER_RSA_KEYS = 241,
    };
    enum Control : int
    {
        IDC_RSA_KEYS_LIST = 3524,
        IDC_RSA_KEYS_ADD = 3101,
        IDC_RSA_KEYS_EDIT = 3087,
        IDC_RSA_KEYS_DELETE = 3102,
        IDC_RSA_KEYS_LINE = 3618,
    };
};
} // namespace korrin::keys
