// Our own wrapper around one rowvane list window ("MultiList"): it subclasses
// the list and adds what the list control does not offer itself: in-place
// cell editors per column (temporary ones over a cell, persistent ones in an
// editor panel under the list), cell images that change while the mouse is
// over a cell with a click action per column, the row-selection rule for a
// click inside a multiple selection, a context menu built from items with
// handlers, hot keys, and (DNDRowvaneControl) dragging rows inside the list.
//
// The parent window of the list hands the list's notices (message
// ROWVANE_NOTIFY_MESSAGE) to OnNotify; the wrapper never hooks the parent.
// Threads: the window thread only; the hover state is process-wide and
// unlocked for that reason.
#pragma once

#include <windows.h>

#include "kit/CellEditor.h"
#include "kit/DragAndDrop.h"
#include "rowvane.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/ResourceScope.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CWndTable;
class ZNT_FONT_SETTINGS;

// ------------------------------------------------------------------ helpers

namespace korrin::wnd
{
// The window's DPI from the window model; 96 when it answers none.
int GetDpiForWindow(HWND window);
// pixels * DPI / 96, in integer arithmetic.
int ScaleByDpi(HWND window, int pixels);
// The text's size on the window's display context, in font (null: the
// window's own WM_GETFONT font). 0 x 0 for a bad window.
void GetTextExtent(HWND window, HFONT font, const std::string& text, int& width, int& height);
// The window's class name (at most 256 characters) equals name exactly.
bool IsWindowClass(HWND window, const char* name);
// Byte-wise comparison of lower-case copies; on a common prefix the shorter
// sorts first. Negative, 0 or positive.
int CompareNoCase(const std::string& a, const std::string& b);
// The unsorted index of a list row, read through its user data; the row
// itself when the row carries none.
int DefaultIndexByCurrentRow(int row, HWND list);

// While it lives, menus, dialogs and texts load from the plug-in's module
// (or the module given): the core's resource scope, which a kit window opens
// without naming its module.
class ResourceHandleScope : public ResourceScope
{
public:
    ResourceHandleScope();
    explicit ResourceHandleScope(HINSTANCE module) : ResourceScope(module) {}
};
} // namespace korrin::wnd

// ----------------------------------------------------------------- the wrapper

// What a click on a cell of a column does, and the images the cell shows.
struct CellAction
{
    int hoverImage = -1; // image number while the mouse is over the cell; -1 none
    int plainImage = -1; // image number otherwise; -1 none
    // Called with the cell's data and 0.
    std::function<void(LONG_PTR data, int unused)> onClick;
    // Whether the action applies to a cell with this data; may set hide to
    // show no image at all instead of the plain one. Empty: always.
    std::function<bool(LONG_PTR data, bool& hide)> enabled;
};

// One entry of the wrapper's context menu.
struct ListMenuItem
{
    bool enabled = true;
    int textId = 0; // a text of the plug-in's string table
    std::function<void(int row, int column)> handler;
};

class RowvaneControl : public CellEditorOwner
{
public:
    static constexpr const char* WND_PROP = "ROWVANE_WND_PROP";
    static constexpr const char* OLD_WND_PROP = "ROWVANE_OLD_WND_PROP";
    static constexpr const char* PANEL_OLD_WND_PROP = "STATIC_CONTROL_PROP";
    static constexpr UINT HOVER_TIMER_MS = 50;
    static constexpr UINT FIRST_MENU_COMMAND = 1000;
    // Cell action kinds: for cells without data of their own (-2), for cells
    // with data, for both.
    static constexpr int ACTION_NO_DATA = 1;
    static constexpr int ACTION_DATA = 2;
    static constexpr int ACTION_ANY = 3;

    RowvaneControl();
    ~RowvaneControl() override;
    RowvaneControl(const RowvaneControl&) = delete;
    RowvaneControl& operator=(const RowvaneControl&) = delete;

    // The list window's replacement procedure.
    virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // One notice of the list; true when handled. Notices of another list or
    // about a row past the row count are ignored.
    virtual bool OnNotify(const ROWVANE_NOTIFY* record);
    // Appends a row carrying data.
    virtual void InsertRow(LONG_PTR data);
    // Opens the temporary editor of the cell the notice names.
    virtual bool BeginCellEdit(const ROWVANE_NOTIFY* record);

    // Sets the list up through the client core (columns 1 .. count-1 of the
    // table), fixes the header row, gives the list its styles and subclasses
    // it. markedColumns are 1-based; -1 entries are skipped. False when the
    // client core refuses the set-up; the list is then left alone.
    bool Init(HWND list, ListTextCallback callback, const _COLUMN_PARAM* columns, int count,
              ListCompareCallback compare, const std::vector<int>& markedColumns, const ZNT_FONT_SETTINGS* fonts,
              bool noHeader, long context = 0, int noFilters = 0);

    // The editor panel under the list (a "Static" child of the list's parent);
    // it stays hidden and the list keeps its size until ShowEditorPanel.
    bool CreateEditorPanel();
    void ShowEditorPanel();

    // Replaces the editor of a 1-based column and creates its persistent
    // control in the panel (the panel is created first when missing). The
    // editor is returned for the caller to give it its further handlers;
    // null when the column is not a column of the list or the control
    // cannot be made.
    CellEditor* AddColumnEditor(int column, int kind, bool editable, CellEditor::CommitHandler commit = {},
                                CellEditorChoices choices = {}, int textLimit = -1, DWORD extraStyle = 0);
    // The editor of a 0-based column, null when it has none.
    CellEditor* GetEditor(int column) const;
    // Replaces the choice items of a 1-based column's editor; false without one.
    bool SetColumnChoices(int column, std::vector<CellEditorChoice> items);
    // Loads the bitmap resources into the image table (the panel is created
    // first when missing) and makes the 1-based column react to hovering.
    void AddColumnImages(int column, const std::vector<int>& imageIds);
    // The action of a 0-based column for cells of a kind (ACTION_*).
    void SetCellAction(int column, int kind, CellAction action);
    void AddHotKey(int virtualKey, std::function<void()> handler);
    void SetTypingHandler(std::function<void()> handler);
    void SetMenuEnabled(bool enabled) { m_menuEnabled = enabled; }
    void SetMenuItems(std::vector<ListMenuItem> items) { m_menuItems = std::move(items); }
    void AddMenuItem(ListMenuItem item) { m_menuItems.push_back(std::move(item)); }

    // --- CellEditorOwner
    int EditorHeaderRow() const override { return m_headerRow; }
    bool EditorCellActionEnabled(int column) override;

    // --- what the cell editors and the owner read
    HWND GetListWnd() const { return m_list; }
    HWND GetPanelWnd() const { return m_panel; }
    bool IsPanelShown() const { return m_panelShown; }
    // 1 when row 0 is a header row that takes no editing and no hover.
    int GetHeaderRow() const { return m_headerRow; }
    // The cell's own data (property 1024 with a column).
    LONG_PTR CellData(int row, int column) const;
    // The action for a 0-based column's cell with that data: (column, 1) for
    // -2 else (column, 2), then (column, 3), then the default action.
    const CellAction& FindCellAction(int column, LONG_PTR data) const;
    bool IsDefaultAction(const CellAction& action) const { return &action == &m_defaultAction; }
    // The image number a cell shows, hovered or not; -1 for none.
    int CellImage(int row, int column, bool hovered) const;
    // The loaded bitmap of an image number, null when it is not in the table.
    HBITMAP ImageBitmap(int imageId) const;
    // The list's rectangle above the editor panel, in the parent's
    // coordinates (empty before CreateEditorPanel).
    const RECT& ShortenedListRect() const { return m_shortRect; }

    // Hover tracking at a client point of the list: restores the previously
    // hovered cell's plain image, gives the new one its hovered image; true
    // when a cell is hovered. (-1, -1) clears the hover.
    bool TrackHover(HWND list, int x, int y);
    // The hovered cell of a list as the process-wide state holds it; -1, -1
    // when none.
    static void HoveredCell(HWND list, int& row, int& column);
    // Places the persistent editors and moves the temporary ones over their
    // cells (scrolling, notice 6).
    void RepositionEditors();

protected:
    // Installs the replacement procedure on the list and the two properties.
    bool Subclass(HWND list);
    // Puts the previous procedure back and removes the properties.
    void Unsubclass();
    LRESULT CallPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool ShowItemMenu(const ROWVANE_NOTIFY* record);
    bool OnRowClick(const ROWVANE_NOTIFY* record);
    bool OnCellClick(const ROWVANE_NOTIFY* record);
    void StopHoverTimer();

    static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_panel = nullptr;
    HWND m_list = nullptr;
    bool m_panelShown = false;
    int m_headerRow = 1;
    std::map<int, HBITMAP> m_images;
    std::map<int, std::unique_ptr<CellEditor>> m_editors;
    std::set<int> m_hoverColumns;
    std::map<std::pair<int, int>, CellAction> m_actions;
    std::function<void()> m_typingHandler;
    CellAction m_defaultAction;
    bool m_menuEnabled = true;
    std::vector<ListMenuItem> m_menuItems;
    std::map<int, std::function<void()>> m_hotKeys;

    WNDPROC m_previous = nullptr;
    bool m_initialized = false; // Init set the list up: DestroyRowvane is ours
    RECT m_shortRect{};
};

// The wrapper with rows dragged inside one list.
class DNDRowvaneControl : public RowvaneControl, public DragAndDropControl
{
public:
    // The catalogs pass the plug-in's module and the cursors 552 and 553.
    DNDRowvaneControl(HINSTANCE instance, int allowedCursorId, int forbiddenCursorId);
    ~DNDRowvaneControl() override;

    // Takes over the table window's list; false for a null table or one
    // without a list, or when the list is subclassed already.
    bool Attach(CWndTable* table);
    // The row under a screen point (rows 0 .. GetNRows-1 by their rectangle in
    // column 0, top inclusive, bottom exclusive); -1 outside the list.
    int RowAtPoint(POINT screen) const;
    // The texts of the row's columns, blank-separated and trimmed.
    std::string RowText(int row) const;

    // While no drop handler is set the list drags nothing.
    void SetDropHandler(std::function<void(int source, int target)> handler) { m_onDrop = std::move(handler); }
    void SetDragTest(std::function<bool(int row)> test) { m_dragTest = std::move(test); }
    void SetDropTest(std::function<bool(int row)> test) { m_dropTest = std::move(test); }
    int GetDropTarget() const { return m_dropTarget; }

    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool CanDrag(POINT screen) override;
    bool CanDropAt(POINT screen) override;
    void Drop(POINT screen, int value) override;

private:
    std::function<void(int, int)> m_onDrop;
    std::function<bool(int)> m_dragTest;
    std::function<bool(int)> m_dropTest;
    int m_dropTarget = -1;
    CWndTable* m_table = nullptr;
    POINT m_pressPoint{-1, -1};
};
