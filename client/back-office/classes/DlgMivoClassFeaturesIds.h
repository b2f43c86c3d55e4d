// The ids of the class panel's features part: its template, the check box of
// each behaviour bit (the rows of ClassPanelTables.def name them) and the
// group box of the special features, named here once for the part's code
// and its rows in resources/classes.rc.def.
#pragma once

struct DlgMivoClassFeaturesIds
{
    static constexpr unsigned long IDD = 3644;
    static constexpr int IDC_PERMISSIONS_BY_PARAMETERS = 2072;
    static constexpr int IDC_NO_REDEMPTION = 2079;
    static constexpr int IDC_FX = 2351;
    static constexpr int IDC_ACTIVE_OPERATIONS = 2081;
    static constexpr int IDC_RETURN_IN_QUOTES = 2076;
    static constexpr int IDC_REPO_CCP = 2134;
    static constexpr int IDC_REPO = 2096;
    static constexpr int IDC_NDM = 2092;
    static constexpr int IDC_INFORMATIONAL = 3843;
    static constexpr int IDC_MODIFIED_REPO = 2112;
    static constexpr int IDC_OFFERINGS = 3844;
    static constexpr int IDC_ACCOUNT_IN_CLIENT_CODE = 2089;
    static constexpr int IDC_OMS = 2354;
    static constexpr int IDC_EXTERNAL_ALGO_ORDERS = 2353;
    static constexpr int IDC_NDM_CCP = 2095;
    static constexpr int IDC_NO_VOLUME_ON_CHART = 2080;
    static constexpr int IDC_AMOUNT_IN_CURRENCY = 3522;
    static constexpr int IDC_FRACTIONAL_QUANTITY = 3837;
    static constexpr int IDC_NON_COMPETITIVE_ORDERS = 3845;
    static constexpr int IDC_LIMITED_ALGO_ORDERS = 3846;
    static constexpr int IDC_MDEALING = 3847;
    static constexpr int IDC_SPECIAL_GROUP = 3604;
};
