// The ids of the transactions report's parameters dialog: its template and its
// controls, named here once for the dialog's code and its rows in
// resources/reportparams.rc.def.
#pragma once

// Gives the dialog's code its control numbers as plain names: CDlgSelectTransaction derives from
// this struct, so its methods can write IDC_DAY_FROM without a prefix. It holds only compile-time
// constants, so it carries no state from one dialog to another. Each number has to match the
// dialog template, because a lookup by a number the template lacks finds no window.
struct DlgSelectTransactionIds
{
    static constexpr unsigned long IDD = 193;
    static constexpr int IDC_DAY_FROM = 3059;
    static constexpr int IDC_DAY_TO = 3060;
    static constexpr int IDC_TIME_FROM_ON = 3119;
    static constexpr int IDC_TIME_TO_ON = 3120;
    static constexpr int IDC_TIME_FROM = 3157;
    static constexpr int IDC_TIME_TO = 3158;
    static constexpr int IDC_ALL_USERS = 3177;
    static constexpr int IDC_ONE_USER = 3178;
    static constexpr int IDC_CLIENT_CODE = 3179;
    static constexpr int IDC_USER_LABEL = 3170;
    static constexpr int IDC_CLIENT_LABEL = 3171;
    static constexpr int IDC_USER_FIELD = 3140;
    static constexpr int IDC_USER_BUTTON = 3161;
    static constexpr int IDC_TRANS_GROUP = 3394;
    static constexpr int IDC_ORDERS = 3167;
    static constexpr int IDC_FOR_ALL = 3117;
    static constexpr int IDC_SUCCESS = 3118;
    static constexpr int IDC_MIN_PRICE = 3139;
    static constexpr int IDC_MAX_PRICE = 3138;
    static constexpr int IDC_INSTRUMENT = 3160;
    static constexpr int IDC_ORDER_NUMBER = 3163;
    static constexpr int IDC_CLASSES_GROUP = 3373;
    // Above 32767 but within 65535: WM_COMMAND carries a control's number in 16 unsigned bits, so
    // read as a signed short 50026 would become -15510.
    static constexpr int IDC_SEARCH = 50026;
    static constexpr int IDC_SEARCH_CLEAR = 50025;
    static constexpr int IDC_CLASSES = 3136;
    static constexpr int IDC_COUNT = 3575;
    static constexpr int IDC_SELECT_ALL = 3149;
    static constexpr int IDC_CLEAR_ALL = 3148;
    static constexpr int IDC_SAVE_AS = 2265;
};
