// The small records and codes that pass between the client program, the
// plug-in base and the catalogs and dialogs of a plug-in. The program defines
// most of them; only the fields the client core reads or writes are fixed
// here, the rest of each record is the program's.
#pragma once

#include "velcore/records/RecordShape.h"

#include <windows.h>

#include "Alert.h"

#include <cstddef>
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

namespace velcore
{
// The kinds every plug-in of the program speaks, whichever of them answers:
// what the data pointer of each points to is the kind's (the back office's
// records for them: back-office/common/NeighbourRecords.h).
enum NeighbourKind : _DATA_FROM_NEIGHBOR
{
    NEIGHBOUR_PICK_USER = 0,
    NEIGHBOUR_USER_LIST = 1,
    NEIGHBOUR_PICK_CLASS = 2,
    NEIGHBOUR_CLASS_LIST = 3,
    NEIGHBOUR_MARKET_LIST = 4,
    NEIGHBOUR_FIRM_CODES = 5,
    // An int: the code of the asking plug-in's server module.
    NEIGHBOUR_REGISTER_MODULE = 6,
    // A MyRolePerms the answering plug-in copies its own rights into.
    NEIGHBOUR_OWN_RIGHTS = 7,
    // A MyRolePerms just read from the server, handed to every other
    // plug-in for its menus.
    NEIGHBOUR_RIGHTS_READ = 8,
    NEIGHBOUR_FIND_USER = 9,
    NEIGHBOUR_MODULE_GROUP = 10,
    NEIGHBOUR_SELECT_CLASSES = 11
};
} // namespace velcore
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
    // The catalog type of the window the program saved in its workspace: what
    // a plug-in reopens the catalog by.
    int catalogType = 0;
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

// One page of the client program's options window, as a plug-in hands it
// over: the page is a child dialog the plug-in made under the window the
// program gave it. The program calls the callbacks with the page window and
// the record's value: fill when the page is first shown, refresh when it is
// shown again, check (with whether to show messages; false keeps the
// options window open on the page) and save when the options are accepted.
struct DLGSETTINGS_PARAMS
{
    std::int32_t reserved;
    HWND window;
    std::int32_t flags; // the program's; plug-ins pass -65536
    char title[128];    // at most 127 characters and a zero
    std::int32_t value;
    void (*fill)(HWND page, LPARAM value);
    void (*refresh)(HWND page, LPARAM value);
    BOOL (*check)(BOOL showMessages, HWND page, LPARAM value);
    void (*save)(HWND page, LPARAM value);
};
// 160 bytes with 32-bit pointers; on 64 bits the pointers are 8-aligned.
static_assert(sizeof(void*) != 4 || sizeof(DLGSETTINGS_PARAMS) == 160);
static_assert(sizeof(void*) != 8 || sizeof(DLGSETTINGS_PARAMS) == 184);
static_assert(sizeof(void*) != 8 ||
              (offsetof(DLGSETTINGS_PARAMS, window) == 8 && offsetof(DLGSETTINGS_PARAMS, flags) == 16 &&
               offsetof(DLGSETTINGS_PARAMS, title) == 20 && offsetof(DLGSETTINGS_PARAMS, value) == 148 &&
               offsetof(DLGSETTINGS_PARAMS, fill) == 152 && offsetof(DLGSETTINGS_PARAMS, refresh) == 160 &&
               offsetof(DLGSETTINGS_PARAMS, check) == 168 && offsetof(DLGSETTINGS_PARAMS, save) == 176));
