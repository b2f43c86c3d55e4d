// The ids of the data source panel: its template and its controls, named here
// once for the panel's code and its rows in resources/datasources.rc.def.
#pragma once

#include "kit/EditPanelIds.h"

struct DlgDataSourceIds
{
    static constexpr unsigned long IDD = 251;
    enum Control : int
    {
        IDC_PLUGIN_TYPE = 3543,
        IDC_SOURCE_TYPE = 3546,
        IDC_ACCESS_TYPE = 3548,
        IDC_CONNECTIONS_SPIN = 3550,
        IDC_CONNECTIONS = 3551,
        IDC_SERVER_NAME = 3529,
        IDC_DATABASE_NAME = 3553,
        IDC_FILE_PATH = 3555,
        IDC_AUTH_TYPE = 2276,
        IDC_LOGIN = 3560,
        IDC_PASSWORD = 3562,
        IDC_ENCRYPT = 3516,
        IDC_ENABLED = 3520,
        // The labels.
        IDC_PLUGIN_TYPE_LABEL = 3544,
        IDC_SOURCE_TYPE_LABEL = 3547,
        IDC_ACCESS_TYPE_LABEL = 3549,
        IDC_CONNECTIONS_LABEL = 3187,
        IDC_SERVER_NAME_LABEL = 3552,
        IDC_FILE_PATH_LABEL = 3554,
        IDC_AUTH_TYPE_LABEL = 3557,
        IDC_LOGIN_LABEL = 3558,
        IDC_PASSWORD_LABEL = 3561,
    };
};
