// The ids of the class panel: its template and its controls, named here once
// for the panel's code and its rows in resources/classes.rc.def. The panel's
// code reaches the controls of its two parts by their short names too.
#pragma once

#include "classes/DlgMivoClassFeaturesIds.h"
#include "classes/DlgMivoClassFooterIds.h"

struct DlgMivoClassIds : DlgMivoClassFeaturesIds, DlgMivoClassFooterIds
{
    static constexpr unsigned long IDD = 109;
    // Main dialog.
    static constexpr int IDC_CODE_LABEL = 3191, IDC_CODE = 2099;
    static constexpr int IDC_MARKET_LABEL = 3590, IDC_MARKET = 3595;
    static constexpr int IDC_INFO_LABEL = 3591, IDC_RUS_LABEL = 3597, IDC_ENG_LABEL = 3592;
    static constexpr int IDC_INFO = 2105, IDC_INFO_ENG = 2349;
    static constexpr int IDC_CURTAG_LABEL = 3593, IDC_CURTAG = 3600, IDC_CURTAG_EDIT = 3596;
    static constexpr int IDC_TYPE_LABEL = 2124, IDC_TYPE = 2121;
    static constexpr int IDC_SUBTYPE_LABEL = 3598, IDC_SUBTYPE = 2347;
    static constexpr int IDC_DEALING_LABEL = 2127, IDC_DEALING = 2130;
    static constexpr int IDC_TABS = 3927;
};
