// The window of one open catalog: a child of the host's MDI child window
// whose whole client area is one rowvane list. It keeps no catalog data of
// its own: each row's datum is a row object of its owner catalog, which it
// asks for cell values, column identifiers, column types and row order. It
// forwards commands, keys, clicks and selection changes to the owner, tells
// the host of focus and activation through the plug-in callback, searches
// its cells through the process-wide find dialog and writes and reads the
// list's filters, formatting and sort order.
//
// Ownership: the owner constructs the object; its window's destruction ends
// with the owner's WndTableDestroy, which deletes it.
// Threads: user-interface thread only.
#pragma once

#include "velcore/catalog/WndBase.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/PluginDescriptors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class ICatalogWindow;
class CArchive;

// The name the host registers the table window class under, with WndProc.
extern VELCORE_API const char g_szWndClassNameTable[];
// The table window class's procedure (CWndBase::StaticWndProc).
VELCORE_API LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// The datum of the selected row of any rowvane list; null when none.
VELCORE_API void* GetSelectedObject(HWND list);

// Host messages and codes of the table window.
inline constexpr UINT WM_TABLE_GETOWNER = 0x466;  // answers the owner
inline constexpr UINT WM_TABLE_LAYOUT = 0x467;    // to the parent: created, moved, destroyed
inline constexpr UINT WM_TABLE_CANCLOSE = 0x46A;  // answers the owner's CanClose as 0 or 1
inline constexpr UINT WM_TABLE_MENUSTATE = 0x4CD; // wParam command, lParam bool*
inline constexpr UINT_PTR TABLE_SELCHANGE_TIMER = 1324;
inline constexpr UINT TABLE_SELCHANGE_DELAY = 100; // ms
inline constexpr unsigned TABLE_CALLBACK_DESTROYED = 3;
inline constexpr unsigned TABLE_CALLBACK_FOCUS = 11;
inline constexpr unsigned TABLE_CALLBACK_TOOLTIP = 12;
// The table state's archive versions.
inline constexpr unsigned TABLE_STATE_VERSION_100 = 100;
inline constexpr unsigned TABLE_STATE_VERSION = 101;

// The plug-in callback the table tells the host through.
using TablePluginCallback = int (*)(void* plugin, unsigned code, WPARAM value, LPARAM data, const void* record,
                                    int size);

// The record of callback code 11: {instance or 0, window, active}.
#pragma pack(push, 4)
struct TABLE_FOCUS_NOTICE
{
    HINSTANCE instance;
    HWND window;
    BYTE active;
};
#pragma pack(pop)

// Where the last click notice landed; the current row starts at 1.
class VELCORE_API CRowTracker
{
public:
    explicit CRowTracker(HWND list) : m_list(list) {}
    HWND GetList() const { return m_list; }
    int GetCurrentRow() const { return m_currentRow; }
    // The notice row, lowered to the last row when beyond it (row 0 too);
    // 1 when the list has no data rows.
    void SetCurrentRow(int row);

private:
    HWND m_list;
    int m_currentRow = 1;
};

class VELCORE_API CWndTable : public CWndBase
{
public:
    CWndTable(ICatalogWindow* owner, HWND parent, TablePluginCallback callback, _TOOLBAR_TYPE toolbarType,
              CGlobalInfo* globalInfo);
    CWndTable(const CWndTable&) = delete;
    CWndTable& operator=(const CWndTable&) = delete;
    ~CWndTable() override;

    using CWndBase::Create;
    LRESULT OnCreate(HWND hwnd, CREATESTRUCTA* create) override;                     // 6
    void OnPaint(HDC dc, PAINTSTRUCT* paint) override;                               // 7
    LRESULT OnMove(int x, int y) override;                                           // 8
    LRESULT OnSize(UINT type, int cx, int cy) override;                              // 9
    LRESULT OnCommand(HWND hwnd, int id, HWND control, UINT code) override;          // 10
    void OnDestroy() override;                                                       // 12
    LRESULT OnNotify(int id, NMHDR* header) override;                                // 22
    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) override; // 23
    void OnTimer(UINT_PTR id) override;                                              // 26
    LRESULT OnMDIActivate(WPARAM wparam, LPARAM lparam) override;                    // 28
    LRESULT OnActivate(WPARAM wparam, LPARAM lparam) override;                       // 29
    LRESULT OnRowvaneNotify(HWND hwnd, WPARAM code, LPARAM record) override;         // 33
    void Unsubscribe() override;                                                     // 35
    void Subscribe() override;                                                       // 36
    CPluginInterface* GetPluginInfo() override;                                      // 37
    void SetDlgFindInstance(const std::shared_ptr<CDlgFind>& dialog) override;       // 38

    // Class "ZntWndClassTable", style | WS_BORDER, 0,0 300 x 400, in the
    // plug-in module's instance.
    virtual bool Create(HWND parent, const char* title, DWORD style); // 39
    // The shown columns (the owner's table without its first element);
    // false at the first call the list refuses.
    virtual bool Init(const _COLUMN_PARAM* columns, int count, bool filtering, bool formatting); // 40
    virtual void SetStyles();                                                                    // 41
    virtual void CreateOrShowFindDlg();                                                          // 42
    virtual void SearchTextBegin();                                                              // 43
    virtual void SearchTextNext(bool backward);                                                  // 44
    virtual void OnListDblClick(int row, int column);                                            // 45
    virtual void OnListSelChange(int row, int column);                                           // 46
    virtual void SearchText(const SEARCH_PARAMS& params, BOOL restart);                          // 47

    // Rows and selection, all on the list.
    int GetSelectedRow() const;
    // Row lowered to the last row when beyond it; null for row 0 or below
    // and for an empty list.
    void* GetObjectA(int row) const;
    void* GetSelectedObject() const;
    LONG_PTR GetSelectedRowKey() const;
    // The row's index in insertion order (the row itself without datum).
    int GetRowWithSorting(int row) const;
    bool IsObjectInTable(const void* object) const;
    // With quiet set the change sends the owner no selection notice.
    BOOL SetSelectedObject(const void* object, int quiet);
    BOOL SetSelectedRow(int row, int quiet);
    void SetRedraw(bool on);

    // The global info's fonts, or the given set (not kept).
    void SetFontSettings();
    void SetFontSettings(const ZNT_FONT_SETTINGS& fonts);
    int GetFontHeight(HFONT font) const;

    // F3 and Shift+F3: the find dialog's text and flags, then the next hit.
    void SearchTextForwardOrBackward(bool backward);
    int FillMapStringEntriesAndGetCount(const char* text, bool flag);
    int GetEntryIndexFromSearchResult();

    // The list's filters, formatting and sort order: written when the archive
    // stores, read and applied when it loads (version 100 or 101). A damaged
    // state (a value above 256 bytes, a face name above 31 characters, a
    // short archive) applies nothing and answers false; errors of the file
    // under the archive reach the caller.
    void GetTableData(CArchive& archive);
    bool Restore(CArchive& archive, unsigned version);

    // The answer of host message 0x4CD: 1 with *enabled set for the commands
    // whose state the owner decides, else 0.
    LRESULT OnTableCheckEnableMenuItem(WPARAM command, bool* enabled);

    // The cell callback of the list: the owner's value by column type.
    static int CALLBACK TableDataCallBack(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                          tagROWVANE_NUMBER* number);

    HWND GetListWnd() const { return m_list; }
    ICatalogWindow* GetOwner() const { return m_owner; }
    const _SHOW_CATALOG_PARAMS& GetShowParams() const { return m_showParams; }
    void SetShowParams(const _SHOW_CATALOG_PARAMS& params) { m_showParams = params; }
    HWND GetParentWnd() const { return m_parent; }
    int GetColumnCount() const { return m_columnCount; }
    bool IsQuiet() const { return m_quiet; }
    void SetQuiet(bool quiet) { m_quiet = quiet; }
    // Rows may have changed: the next search rebuilds its hit map.
    void SetSearchDirty() { m_searchDirty = true; }
    bool IsSearchDirty() const { return m_searchDirty; }
    int GetHitCount() const { return m_hitCount; }
    int GetCurrentHit() const { return m_currentHit; }
    // The row of the last click notice (1 at start).
    int GetCurrentRow() const { return m_tracker ? m_tracker->GetCurrentRow() : 1; }
    const std::shared_ptr<CDlgFind>& GetDlgFind() const { return m_dlgFind; }

protected:
    struct CellHash
    {
        std::size_t operator()(const std::pair<int, int>& cell) const noexcept
        {
            return std::hash<std::uint64_t>()(
                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.first)) << 32) |
                static_cast<std::uint32_t>(cell.second));
        }
    };

    void ApplyFonts(HFONT text, HFONT titles, HFONT dialogs);
    void NotifyHost(unsigned code, WPARAM value, LPARAM data, const void* record, int size);
    void NotifyFocus(HINSTANCE instance, BYTE active);
    void* PluginHandle() const;
    CDlgFind* FindDialog() const;
    // Opens the find dialog for this table under the title: made when there
    // is none yet and subscribed to; when it was hidden, placed where the
    // person last had it; then (when it was hidden, or always with
    // refreshShown) shown with its search text focused and its result texts
    // hidden; last the hit of count, when there is one. False when no
    // dialog could be made.
    bool OpenFindDlg(const std::string& title, bool refreshShown, int hit, int count);

    TablePluginCallback m_callback;
    HWND m_list = nullptr;
    ICatalogWindow* m_owner;
    _SHOW_CATALOG_PARAMS m_showParams;
    HWND m_parent;
    SEARCH_PARAMS m_lastSearch;
    // The text the hit map was built for, in the form searched (a number's
    // user form), so that the number flag changes it too.
    std::string m_lastSearchText;
    std::unordered_map<std::pair<int, int>, int, CellHash> m_hits;
    bool m_quiet = false;
    bool m_searchDirty = true;
    int m_hitCount = 0;
    int m_currentHit = 0;
    std::unique_ptr<CRowTracker> m_tracker;
    std::shared_ptr<CDlgFind> m_dlgFind;
    CGlobalInfo* m_globalInfo;
    ZNT_FONT_SETTINGS* m_fonts;
    int m_columnCount = 0;
};
