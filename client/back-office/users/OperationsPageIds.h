// The ids of the user card's "Operations" page, named here once for its
// code and its rows in resources/operationspage.rc.def.
#pragma once

namespace korrin::perms
{
struct OperationsPageIds
{
    enum Dialog : unsigned long
    {
        IDD_OPERATIONS = 214,
    };
    enum Control : int
    {
        IDC_CODES_GROUP = 3300,
        IDC_OPS_CODES = 3298,
        IDC_ADD_CODES = 3043,
        IDC_REMOVE_CODES = 3057,
        IDC_CODES_NOTE = 3965,
        IDC_LETTERS = 3304,
        IDC_SET_LETTERS = 3293,
        IDC_UNSET_LETTERS = 3297,
        IDC_OPS_FIRMS = 3306,
        IDC_OPS_CLASSES = 3268,
        IDC_SELECT_ALL_CLASSES = 3296,
        IDC_CLEAR_CLASSES = 3299,
        IDC_APPLY_FIRM = 3295,
        IDC_TEMPLATES = 3303,
        IDC_APPLY_TEMPLATE = 3294,
    };
};
} // namespace korrin::perms
