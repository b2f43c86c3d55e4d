// The small records and codes that pass between the client program, the
// plug-in base and the catalogs and dialogs of a plug-in. The program defines
// most of them; only the fields the client core reads or writes are fixed
// here, the rest of each record is the program's.
#pragma once

#include "velcore/RecordShape.h"

#include <windows.h>

#include "Alert.h"

#include <cstdint>
#include <string>

class CAlert;
class IRequestInfo;
class IRequestCreator;
class ICatalog;
class ICatalogWindow;
class CCatalog;
class CDlg;
class IDlgTool;
class CReportInfo;
class CReportInterface;
class CZntReportData;
class MyRolePerms;
class CZntPluginNameInfo;
class ZNT_FONT_SETTINGS;
class CString;
class CArchive;
class CMFCToolBar;
class CMFCToolBarImages;
struct _CREATE_CATALOG;
struct _PREVIEW_ROW_INFO;
struct DLGSETTINGS_PARAMS;

// The kind of catalog (server table) a request belongs to, 1-73; the
// plug-ins name the values, the core only compares them.
typedef int _CATALOG_TYPE;

// A permission id: 1-11 module rights, 101-223 rights on catalogs, reports
// and functions.
typedef int _UserRightsTable;

// What the program tells the plug-ins through PLUGIN_EventNotify.
enum _EVENT_NOTIFY_ID : int
{
    EVENT_NOTIFY_CONNECT = 0,
    EVENT_NOTIFY_DISCONNECT = 1,
    EVENT_NOTIFY_UPDATE_MENU = 3,
    EVENT_NOTIFY_SET_FONTS = 4,
    EVENT_NOTIFY_REORDER_ALL = 5,
    EVENT_NOTIFY_REORDER_SELECTED = 13,
};

// Kinds of data one plug-in asks of another through the program.
typedef int _DATA_FROM_NEIGHBOR;
// The toolbar the program shows for a focused window.
typedef int _TOOLBAR_TYPE;
// The kind of a report held by a report data holder.
typedef int _REPORT_TYPE;
// Message box types, as MessageBoxA takes them.
typedef UINT MB_TYPE;

// A named server-side filter of a table read and its parameters.
struct _CATALOG_FILTER
{
    std::string name;
    CAlert params;
};

// What ShowCatalog writes and reads of the program's catalog window record.
struct _SHOW_CATALOG_PARAMS
{
    HWND parent = nullptr;
    std::string title;
    std::string hostText;
    bool filtering = false;
    bool formatting = false;
    // Saved window state of an earlier session; the program owns the bytes.
    const unsigned char* savedState = nullptr;
    int savedStateLength = 0;
    unsigned char restored = 0;
    int windowNumber = 0;
    int lastValue = 0;
};

// What a catalog hands the program when its window is shown (or shown
// again): the program puts the table window in a tab and keeps the dialog
// windows beside it.
struct _CREATE_CATALOG
{
    CCatalog* catalog = nullptr; // the catalog; null when its window existed already
    std::string text;            // the catalog's title
    HWND table = nullptr;        // the table window
    HWND editDialog = nullptr;   // the edit dialog's window, null without one
    HWND templates = nullptr;    // the templates dialog's window
    HWND filters = nullptr;      // the filter bar's window
    int catalogType = 0;         // the catalog type of the catalog's request
    std::string hostText;        // the show parameters' third text
    std::int32_t lastValue = 0;  // the show parameters' last value when not restored, else 0
};

// The program's record for a tool window: its parent and a text passed on.
struct _SHOW_TOOL_PARAMS
{
    HWND parent = nullptr;
    std::string text;
};

// The focus record of SetFocusToolbar; its second word is the window that
// owns the boxes of alert errors afterwards.
struct _MSG_ON_SET_FOCUS
{
    std::uintptr_t code = 0;
    HWND window = nullptr;
};

// A menu item or tool window reported to the program, filled on the stack:
// the program copies what it keeps.
struct _PLUGIN_ITEM_PARAMS
{
    void* owner = nullptr;
    std::intptr_t id = 0;
    std::intptr_t value = 0;
    std::string text;
    bool popup = false;
};
