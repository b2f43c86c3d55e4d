// Resource and control ids of the tests' own resources (MfcTests.rc.def).
#pragma once

// Strings; IDS_SHARED also exists in the test module with its own text.
#define IDS_SHARED 100
#define IDS_GREETING 101
#define IDS_FORMAT 102

// The data-exchange dialog.
#define IDD_FORM 200
#define IDC_COUNT 201
#define IDC_NAME 202
#define IDC_FLAG 203
#define IDC_CHOICE 204
#define IDC_RATIO 205
#define IDC_RADIO_A 206
#define IDC_RADIO_B 207
#define IDC_RADIO_C 208

// Property pages.
#define IDD_PAGE_ONE 210
#define IDC_PAGE_VALUE 211
#define IDD_PAGE_TWO 220
#define IDC_PAGE_FLAG 221
#define IDS_PAGE_TWO 230

// The dialog that exercises the window model as a whole: an edit, a
// three-state check box, a combo box with item data, a tab control and
// OK/Cancel.
#define IDD_PLATFORM 240
#define IDC_PLATFORM_EDIT 241
#define IDC_PLATFORM_CHECK 242
#define IDC_PLATFORM_COMBO 243
#define IDC_PLATFORM_TABS 244
