// The ids of the program's own resources and windows.
#pragma once

#define IDD_LOGON 100
#define IDC_LOGON_SERVER 1001
#define IDC_LOGON_PORT 1002
#define IDC_LOGON_USER 1003
#define IDC_LOGON_PASSWORD 1004
#define IDC_LOGON_KEYFILE 1005
#define IDC_LOGON_BROWSE 1006

#define IDR_MAINMENU 200
#define ID_FILE_DISCONNECT 201
#define ID_FILE_EXIT 202
#define ID_WINDOW_CLOSE 203
#define ID_FILE_OPTIONS 204
#define ID_FILE_CONNECT 205

#define IDD_OPTIONS 300
#define IDC_OPTIONS_PAGES 3001
#define IDC_OPTIONS_AREA 3002
#define IDD_OPTIONS_FONTS 310
#define IDC_FONT_TEXT_FACE 3101
#define IDC_FONT_TEXT_SIZE 3102
#define IDC_FONT_TITLE_FACE 3103
#define IDC_FONT_TITLE_SIZE 3104

#define IDC_TABS 100
#define IDC_STATUS 101
#define IDC_VIEW 102

// Menu ids the program hands the plug-ins start here (CLIENT_GetNewMenuID).
#define ID_PLUGIN_FIRST 40000
