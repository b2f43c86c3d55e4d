// The ids of the users export dialog, named here once for its code and its
// rows in resources/exportusers.rc.def.
#pragma once

namespace korrin::exporting
{
struct ExportUsersIds
{
    enum Dialog : unsigned
    {
        DIALOG_ID = 259,
    };
    enum Control : int
    {
        IDC_PAGE_LIST = 4010,
        IDC_USE_FILTER = 4011,
        IDC_PAGES_ALL = 4033,
        IDC_PAGES_CURRENT = 4034,
        IDC_PAGES_LISTED = 4035,
        IDC_ROWS_PER_SHEET = 4036,
        IDC_PATH = 4037,
        IDC_TOTAL_PAGES = 4041,
        IDC_ROWS_LABEL = 4045,
        IDC_ROWS_HINT = 4046,
        IDC_SHEET_COUNT = 4047,
        IDC_PAGES_HELP = 4051,
        IDC_CHOOSE_FILE = 4052,
        IDC_FILTER_HELP = 4053,
        IDC_OPEN_AFTER = 4054,
        IDC_PROGRESS = 4032,
        IDC_EXPORT = 50039,
        // The labels, their texts set when the dialog opens.
        IDC_DICTIONARY_LABEL = 4038,
        IDC_PAGES_LABEL = 4043,
        IDC_COLUMNS_LABEL = 4042,
        IDC_DOCUMENT_LABEL = 4044,
        IDC_PATH_LABEL = 4049,
        IDC_EXPORT_LABEL = 4050,
        // One box per data column of the users list, the first of 15 in a row
        // (4012-4026).
        FIRST_COLUMN_BOX = 4012,
    };
};
} // namespace korrin::exporting
