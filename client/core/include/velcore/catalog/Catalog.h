// The catalog controller: one server table shown in its own window of the
// client program. ICatalog is what the plug-in base drives, ICatalogWindow
// what the table window drives; CCatalog implements both and the client
// plug-ins derive one class per catalog from it. The slot orders are part of
// the contract with the plug-ins: never reorder.
#pragma once

#include "velcore/plugin/GlobalInfo.h"

#include <memory>
#include <string>

class CWndTable;
class CDlgCatalog;
class CDlgFilters;
class CLockSplash;
struct _COLUMN_PARAM;
struct _SORTFIELD;
enum ListDataTypes : int;

class VELCORE_API ICatalog
{
public:
    virtual ~ICatalog();
    virtual IRequestInfo* GetCatalogReqInfo() = 0;
    virtual void QueryCatalog(bool forced) = 0;
    virtual bool OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count) = 0;
    virtual bool IsCatalogType(int type) = 0;
    virtual void UpdateDlgEditData(int type) = 0;
    virtual void OnModifyReply(const IRequestInfo* reply) = 0;
    virtual void Fill() = 0;
    virtual void Clear() = 0;
    virtual bool IsOwnRequest(const IRequestInfo* request) = 0;
    // A reserved notice with two arguments (the reorder sends (0, 20)).
    virtual void OnNotice(int first, int second) = 0;
    virtual CDlgCatalog* GetDlgEdit() = 0;
    virtual CDlg* GetDlgTemplates() = 0;
    virtual CDlgFilters* GetDlgFilters(int number, bool restored) = 0;
    virtual CDlgFilters* GetDlgFilters() = 0;
    virtual void OnListContextMenu(int row, int column, int code) = 0;
    virtual void SetResourcesByLocale() = 0;
    virtual void OnRowDelete(int row) = 0;
    virtual void OnConnectionEvent(int connected) = 0;
    virtual void OnCatalogUpdated(_CATALOG_TYPE type, const void* data) = 0;
    virtual bool ProcessMessage(MSG* message) = 0;
    virtual void AddEmptyRow() = 0;
    virtual int OnCloseApp() = 0;
    virtual void SendAlert(const void* row) = 0;
    virtual bool IsObjectInFilter(const void* row, const char* pattern, const void* unused) = 0;
    virtual int ShowContextMenu(const void* row) = 0;
    virtual void AfterUpdateInfo(const IRequestInfo* request, const void* row) = 0;
    virtual int GetColumnParams(_COLUMN_PARAM** columns) = 0;
    virtual void GetData(CArchive& archive) = 0;
};

class VELCORE_API ICatalogWindow
{
public:
    virtual void* const& GetPluginHandle() = 0;
    virtual HWND GetWndTable() = 0;
    virtual void WndTableDestroy() = 0;
    virtual void DestroyDialogs() = 0;
    virtual bool CanClose() = 0;
    virtual void OnRowAdd() = 0;
    virtual void OnRowEdit(bool edit) = 0;
    virtual void OnRowSelect() = 0;
    virtual void OnRowDelete() = 0;
    virtual void OnExport() = 0;
    virtual void ListContextMenu(int row, int column, int code) = 0;
    virtual void ListVKey(unsigned short key) = 0;
    virtual void Fill() = 0;
    virtual int GetColumnID(unsigned index) = 0;
    virtual ListDataTypes GetColumnType(unsigned index) = 0;
    virtual int CompareRows(long first, long second, int column, _SORTFIELD* sort) = 0;
    // The parameter is the filter bar's extra filter parameter, which derived
    // bars hand over as a pointer: pointer-sized, so it survives on 64 bits.
    virtual bool Filter(const char* text, INT_PTR parameter) = 0;
    virtual void UnLockUI() = 0;
    virtual _COLUMN_PARAM* Columns() = 0;
    virtual void DlgOnSave(const void* row, bool insert) = 0;
    virtual void DlgOnCancel(bool insert) = 0;
    virtual void SetSelectedObject(const void* row, int quiet) = 0;
    virtual void DelEmptyRow() = 0;
    virtual double GetCellData(const void* row, int columnId, char* buffer, unsigned size) = 0;
    virtual int GetCatalogPermId() = 0;
    virtual bool IsEnableMenuItem(int command) = 0;
    virtual std::string GetCurrentTitle() = 0;
    virtual std::string GetCatalogTitle() = 0;
    virtual bool ShowWndCatalog(_SHOW_CATALOG_PARAMS* params, CArchive* archive) = 0;

protected:
    ~ICatalogWindow() = default;
};

// What UpdateObject does with a row in the list.
enum UpdateOperation : int
{
    UPDATE_OPERATION_INSERT = 0,
    UPDATE_OPERATION_DELETE = 1,
    UPDATE_OPERATION_UPDATE = 2,
};

// Commands of the catalog's context menu and menus.
inline constexpr int CATALOG_COMMAND_ADD = 50095;
inline constexpr int CATALOG_COMMAND_EDIT = 50096;
inline constexpr int CATALOG_COMMAND_DELETE = 50097;
inline constexpr int CATALOG_COMMAND_EXPORT = 50116;
// What the find dialog posts to the table window it serves: search now; put
// the focus back on the list.
inline constexpr UINT CATALOG_MSG_FIND_SEARCH = 0x46E;
inline constexpr UINT CATALOG_MSG_FIND_FOCUS_LIST = 0x46F;
// The version of the saved layout GetCatalogData writes.
inline constexpr unsigned CATALOG_LAYOUT_VERSION = 101;

// The wait cursor for the life of the object; the cursor it replaced comes
// back at the end.
class VELCORE_API CCursorWait
{
public:
    CCursorWait();
    ~CCursorWait();
    CCursorWait(const CCursorWait&) = delete;
    CCursorWait& operator=(const CCursorWait&) = delete;

private:
    HCURSOR m_previous;
};

// The base of the plug-ins' catalogs: the table window with its list, the
// edit, templates and filters dialogs (made by the derived catalog, owned
// here), the lock splashes, the column table and the empty row. The rows
// are the derived catalog's objects; the list keeps pointers to them.
// User-interface thread only, except the layout versions.
class VELCORE_API CCatalog : public ICatalog, public ICatalogWindow
{
public:
    CCatalog(CGlobalInfo* globalInfo, const void* emptyRow);
    // A copy would own the same table window and dialogs twice.
    CCatalog(const CCatalog&) = delete;
    CCatalog& operator=(const CCatalog&) = delete;
    ~CCatalog() override;

    // ICatalog
    void QueryCatalog(bool forced) override;
    void Fill() override;
    void Clear() override;
    bool IsOwnRequest(const IRequestInfo* request) override;
    void OnNotice(int first, int second) override;
    CDlgCatalog* GetDlgEdit() override;
    CDlg* GetDlgTemplates() override;
    CDlgFilters* GetDlgFilters(int number, bool restored) override;
    CDlgFilters* GetDlgFilters() override;
    void OnListContextMenu(int row, int column, int code) override;
    void SetResourcesByLocale() override;
    void OnRowDelete(int row) override;
    void OnConnectionEvent(int connected) override;
    void OnCatalogUpdated(_CATALOG_TYPE type, const void* data) override;
    bool ProcessMessage(MSG* message) override;
    void AddEmptyRow() override;
    int OnCloseApp() override;
    bool IsObjectInFilter(const void* row, const char* pattern, const void* unused) override;
    int ShowContextMenu(const void* row) override;
    void AfterUpdateInfo(const IRequestInfo* request, const void* row) override;
    void GetData(CArchive& archive) override;

    // ICatalogWindow
    void* const& GetPluginHandle() override;
    HWND GetWndTable() override;
    void WndTableDestroy() override;
    void DestroyDialogs() override;
    bool CanClose() override;
    void OnRowSelect() override;
    void OnRowDelete() override;
    void OnExport() override;
    void ListContextMenu(int row, int column, int code) override;
    void ListVKey(unsigned short key) override;
    int GetColumnID(unsigned index) override;
    ListDataTypes GetColumnType(unsigned index) override;
    void UnLockUI() override;
    _COLUMN_PARAM* Columns() override;
    void DlgOnSave(const void* row, bool insert) override;
    void DlgOnCancel(bool insert) override;
    void SetSelectedObject(const void* row, int quiet) override;
    void DelEmptyRow() override;
    int GetCatalogPermId() override;
    bool IsEnableMenuItem(int command) override;
    std::string GetCurrentTitle() override;
    bool ShowWndCatalog(_SHOW_CATALOG_PARAMS* params, CArchive* archive) override;

    // The host window of the catalog (the table window's parent); null
    // without a table or list.
    HWND HWnd();
    // The shown columns from GetColumnParams, without the table's first
    // element, to the table window.
    void InitWndTable(bool filtering, bool formatting);
    // Locks the list, the edit dialog and the filter bar (their windows are
    // made when missing) until UnLockUI.
    void LockUI();
    void SetFontSettings(const ZNT_FONT_SETTINGS& fonts);
    // Shows the row's change in the list as the filter bar's text decides:
    // a row that passes is inserted or updated, one that does not removed.
    void UpdateObject(const void* row, UpdateOperation operation);
    // The saved layout: the caller owns the block (free) and gets its size.
    long GetCatalogData(void** data, int* size);
    // The layout version of the saved state (101 when none was recorded).
    unsigned GetVersion();
    void SetVersion(unsigned version);
    // Marks the data as loaded, so that showing the window fills it at once.
    void SetDataLoaded(bool loaded);
    bool IsDataLoaded() const;
    CWndTable* GetTable() const { return m_wndTable; }

protected:
    // A menu item whose state IsEnableMenuItem decides; its text is the
    // command's text (or the text id's) of the core's string table.
    void AppendContextMenuItem(HMENU menu, int id);
    void AppendContextMenuItem(HMENU menu, int id, unsigned textId);
    bool ProcessHotKeyMessage(MSG* message);
    bool ProcessFindTextMessage(MSG* message);
    bool ProcessTabFocusMessage(MSG* message);
    // The selected row's object, null without a table or selection.
    const void* SelectedObject() const;
    bool IsEmptyRow(const void* row) const { return row != nullptr && row == m_emptyRow; }
    HWND ListWindow() const;
    // Creates the dialog's window on first use; a refused window deletes it.
    template <class Dialog>
    Dialog* DialogOnFirstUse(Dialog*& dialog, unsigned captionId);

    CGlobalInfo* m_globalInfo;
    void* m_pluginHandle;
    int (*m_pluginCallback)(void*, unsigned, WPARAM, LPARAM, const void*, int);
    bool m_dataLoaded = false;
    CWndTable* m_wndTable = nullptr;
    CDlgCatalog* m_dlgEdit = nullptr;
    CDlg* m_dlgTemplates = nullptr;
    CDlgFilters* m_dlgFilters = nullptr;
    _COLUMN_PARAM* m_columns = nullptr;
    int m_columnCount = 0;
    const void* m_emptyRow;
    std::unique_ptr<CLockSplash> m_lockList;
    std::unique_ptr<CLockSplash> m_lockEdit;
    std::unique_ptr<CLockSplash> m_lockFilters;
};
