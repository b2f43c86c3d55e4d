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

#define IDC_TABS 100
#define IDC_STATUS 101
#define IDC_VIEW 102

// Menu ids the program hands the plug-ins start here (CLIENT_GetNewMenuID).
#define ID_PLUGIN_FIRST 40000
