// The ids of the module rights of a user: the dialog's template and its
// controls, named here once for the dialog's code and its rows in
// resources/modulerights.rc.def.
#pragma once

struct DlgEditModulePermsIds
{
    static constexpr unsigned IDD = 211;
    static constexpr int IDC_PLUGINS_LABEL = 3617;
    static constexpr int IDC_MODULES = 3272;
    static constexpr int IDC_MODULES_ENABLE_ALL = 3276;
    static constexpr int IDC_MODULES_DISABLE_ALL = 3274;
    static constexpr int IDC_MODULES_USE_GLOBAL = 3052;
    static constexpr int IDC_PERMS_LABEL = 3523;
    static constexpr int IDC_PERMS = 3623;
    static constexpr int IDC_PERMS_ENABLE_ALL = 3053;
    static constexpr int IDC_PERMS_DISABLE_ALL = 3275;
    static constexpr int IDC_PERMS_USE_GLOBAL = 3273;
    static constexpr int IDC_VERTICAL_LINE = 3616;
    static constexpr int IDC_HORIZONTAL_LINE = 3615;
};
