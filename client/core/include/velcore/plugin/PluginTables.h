// The two tables through which the client program and a plug-in reach each
// other. Each is an array of pointer-size words with one calling convention;
// the program and the plug-in agree on the word order, so a new entry only
// ever goes at the end.
#pragma once

#include "velcore/plugin/PluginTypes.h"

#include <cstddef>
#include <cstdint>

// The plug-in's table, copied whole into the program's buffer by Init. Word 0
// is the table's size in bytes; every entry takes the plug-in handle that
// PLUGIN_Init returned and answers its fixed value for a null handle.
struct _CLIENT2PL_FUNC
{
    std::uintptr_t size;
    long (*SetFonts)(void* handle, ZNT_FONT_SETTINGS* fonts, int flag);
    long (*CheckDataBase)(void* handle);
    long (*AlertRecieved)(void* handle, char* data, int length);
    long (*CreateMenu)(void* handle, HMENU menu, char* title, int size);
    long (*OnCommand)(void* handle, HWND window, unsigned id, HWND control, unsigned code);
    long (*OnMenuCommand)(void* handle, HWND window, unsigned id, bool flag);
    long (*DlgProcessMessage)(void* handle, MSG* message);
    long (*OnChangeLocale)(void* handle);
    long (*OnDestroy)(void* handle);
    long (*OnKeyPush)(void* handle, HWND window, unsigned key, long flags);
    long (*EventNotify)(void* handle, _EVENT_NOTIFY_ID id, long a, long b, long c);
    long (*LoadCatalog)(void* handle, _SHOW_CATALOG_PARAMS* params);
    long (*LoadTool)(void* handle, HWND parent, _SHOW_TOOL_PARAMS* params);
    long (*GetCatalogData)(void* handle, void* catalog, void** data, int* size);
    long (*GetDialogData)(void* handle, void* dialog, void** data, int* size);
    void (*Free)(void* handle, void* memory);
    HMENU (*GetSettingsMenu)(void* handle);
    long (*LoadToolBar)(void* handle, CMFCToolBar* toolbar, CMFCToolBarImages* images);
    long (*GetTextByID)(void* handle, unsigned id, CString& text);
    long (*GetDlgSettingsParams)(void* handle, HWND window, DLGSETTINGS_PARAMS** params, unsigned* count);
    long (*GetInternalData)(void* handle, _DATA_FROM_NEIGHBOR kind, void** data);
    long (*GetMivoOptiopnsTitle)(void* handle, char* title, unsigned size);
    long (*PluginRun)(void* handle);
    long (*IsToolBarButtonEnable)(void* handle, CMFCToolBar* toolbar, int index);
    long (*IsCommandEnabled)(void* handle, int programMenuId);
    long (*OnCloseApp)(void* handle);
};
inline constexpr std::size_t CLIENT2PL_WORDS = 27;
// The words of the table that the program's PLUGIN_Init copies.
inline constexpr std::size_t CLIENT2PL_EXPORTED_WORDS = 23;
static_assert(sizeof(_CLIENT2PL_FUNC) == CLIENT2PL_WORDS * sizeof(void*));

// The program's services, handed in at Init. Words the core never calls are
// kept as untyped words so that the whole table is copied and handed on.
struct _PL2CLIENT_FUNC
{
    void* reserved0;
    void (*CLIENT_OnCheckBase)(void* plugin, int firstStatus, int secondStatus);
    long (*CLIENT_CreateCatalog)(void* handle, _CREATE_CATALOG* record);
    void* reserved3;
    void (*CLIENT_SetPreviewInfo)(_PREVIEW_ROW_INFO* info, int count);
    int (*CLIENT_GetNewMenuID)();
    void (*CLIENT_AddMenuItem)(_PLUGIN_ITEM_PARAMS* item);
    int (*CLIENT_Relay10)(WPARAM wparam, LPARAM lparam, const void* data);
    void (*CLIENT_OnChildClosed)(WPARAM wparam, LPARAM lparam, const void* data);
    void (*CLIENT_SetFocusToolbar)(_TOOLBAR_TYPE type, HINSTANCE instance, HWND window, _MSG_ON_SET_FOCUS* focus);
    int (*CLIENT_OnNotify)(WPARAM wparam, LPARAM lparam);
    int (*CLIENT_Relay13)(WPARAM wparam, LPARAM lparam, const void* data);
    long (*CLIENT_ShowTool)(void* plugin, _PLUGIN_ITEM_PARAMS* tool);
    void (*CLIENT_MakeUniqueTitle)(char* title, int size);
    void (*CLIENT_Notify)(std::uintptr_t programHandle, int code, std::uintptr_t a, std::uintptr_t b, std::uintptr_t c);
    int (*CLIENT_GetDataFromNeighbor)(void* plugin, _DATA_FROM_NEIGHBOR kind, void** data);
    void (*CLIENT_ReportError)(void* plugin, int code, const char* text);
    void* reserved17;
    void (*CLIENT_SetWindowTitle)(HWND window, const std::string& title);
    // The program's status line: a zero-terminated text shown there.
    void (*CLIENT_SetStatusText)(const char* text);
    bool (*CLIENT_ChangeActiveTab)(const char* title, int flag);
    void* reserved21;
    void* reserved22;
};
inline constexpr std::size_t PL2CLIENT_WORDS = 23;
static_assert(sizeof(_PL2CLIENT_FUNC) == PL2CLIENT_WORDS * sizeof(void*));

// The codes of CLIENT_Notify, the plug-ins' notices to the program.
// The server's options were read.
inline constexpr int CLIENT_NOTIFY_OPTIONS = 7;
// Disconnect, then unload the plug-in.
inline constexpr int CLIENT_NOTIFY_DISCONNECT = 8;
inline constexpr int CLIENT_NOTIFY_UNLOAD = 9;
// A menu item of the program's (a: its command id) is enabled (b: 1) or
// greyed (b: 0).
inline constexpr int CLIENT_NOTIFY_MENU_ITEM_STATE = 10;
// Who logged on (a: the user id, b: the name as a zero-terminated text).
inline constexpr int CLIENT_NOTIFY_USER = 11;
// The own rights were read (a: the MyRolePerms, b: the last log-on record).
inline constexpr int CLIENT_NOTIFY_RIGHTS = 12;
