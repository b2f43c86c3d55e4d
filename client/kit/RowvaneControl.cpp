#include "kit/RowvaneControl.h"

#include "kit/PanelList.h"
#include "kit/Vocabulary.h"
#include "velcore/catalog/WndTable.h"
#include "velcore/dialogs/WinApiHelper.h"

#include "afx.h"
#include "win32ui/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstring>

// ------------------------------------------------------------ window helpers

namespace korrin::wnd
{
int GetDpiForWindow(HWND window)
{
    const UINT dpi = ::GetDpiForWindow(window);
    return dpi == 0 ? 96 : static_cast<int>(dpi);
}

int ScaleByDpi(HWND window, int pixels)
{
    return pixels * korrin::wnd::GetDpiForWindow(window) / 96;
}

void GetTextExtent(HWND window, HFONT font, const std::string& text, int& width, int& height)
{
    width = 0;
    height = 0;
    HDC dc = window ? GetDC(window) : nullptr;
    if (!dc)
        return;
    if (!font)
        font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SIZE size{};
    if (GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size))
    {
        width = size.cx;
        height = size.cy;
    }
    if (old)
        SelectObject(dc, old);
    ReleaseDC(window, dc);
}

bool IsWindowClass(HWND window, const char* name)
{
    if (!window || !name)
        return false;
    char className[257] = {};
    if (GetClassNameA(window, className, sizeof className) <= 0)
        return false;
    return std::strcmp(className, name) == 0;
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
    {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int DefaultIndexByCurrentRow(int row, HWND list)
{
    const LONG_PTR datum = GetUserDataByCurrentRow(list, row);
    if (datum == ROWVANE_NO_DATA)
        return row;
    return GetDefaultIndex(list, datum);
}

void ReleaseList(HWND& list)
{
    if (list != nullptr && IsWindow(list))
    {
        DelLines(list, 1, -1);
        DestroyRowvane(list);
    }
    list = nullptr;
}

ResourceHandleScope::ResourceHandleScope() : ResourceScope(korrin::PluginModule())
{
}
} // namespace korrin::wnd

// ------------------------------------------------------------------ hovering

namespace
{
using korrin::wnd::IsWindowClass;

// The hovered cell of every list in the process, by list window.
std::map<HWND, int>& HoverRows()
{
    static std::map<HWND, int> rows;
    return rows;
}

std::map<HWND, int>& HoverColumns()
{
    static std::map<HWND, int> columns;
    return columns;
}

int Lookup(const std::map<HWND, int>& map, HWND list)
{
    auto it = map.find(list);
    return it == map.end() ? -1 : it->second;
}

// The style record a hovered cell gets; its look is the list's own.
constexpr int kStyleKind = 2;
constexpr DWORD kHoverStyleBits = 0x046F046F;
constexpr DWORD kListStyleExBits = 0x04800480;

bool IsSorted(HWND list)
{
    return ListGetSortFields(list, 0, nullptr) > 0;
}

// The horizontal wheel, which the window model's headers do not name.
constexpr UINT kMouseHWheel = 0x020E;

UINT_PTR HoverTimerId(HWND list)
{
    return reinterpret_cast<UINT_PTR>(list);
}
} // namespace

// --------------------------------------------------------------- the wrapper

RowvaneControl::RowvaneControl() = default;

RowvaneControl::~RowvaneControl()
{
    // The list may outlive us (an attached table's list, or a dialog that
    // destroys its children later): it must stop calling into this object.
    Unsubclass();
    if (m_list && IsWindow(m_list))
        StopHoverTimer();
    HoverRows().erase(m_list);
    HoverColumns().erase(m_list);
    if (m_initialized && m_list)
        DestroyRowvane(m_list);
    m_editors.clear();
    m_actions.clear();
    for (auto& [id, bitmap] : m_images)
        if (bitmap)
            DeleteObject(bitmap);
    m_images.clear();
    m_menuItems.clear();
    m_hotKeys.clear();
    if (m_panel && IsWindow(m_panel))
        DestroyWindow(m_panel);
}

bool RowvaneControl::Subclass(HWND list)
{
    if (!list || !IsWindow(list) || GetPropA(list, WND_PROP))
        return false;
    m_list = list;
    SetPropA(list, WND_PROP, static_cast<HANDLE>(this));
    m_previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListProc)));
    SetPropA(list, OLD_WND_PROP, reinterpret_cast<HANDLE>(m_previous));
    return true;
}

void RowvaneControl::Unsubclass()
{
    if (!m_list || !IsWindow(m_list) || GetPropA(m_list, WND_PROP) != static_cast<HANDLE>(this))
        return;
    RemovePropA(m_list, WND_PROP);
    RemovePropA(m_list, OLD_WND_PROP);
    if (m_previous)
        SetWindowLongPtrA(m_list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previous));
}

LRESULT RowvaneControl::CallPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return m_previous ? CallWindowProcA(m_previous, window, message, wParam, lParam) : 0;
}

LRESULT CALLBACK RowvaneControl::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<RowvaneControl*>(GetPropA(window, WND_PROP));
    if (self)
        return self->WindowProc(window, message, wParam, lParam);
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, OLD_WND_PROP));
    return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                    : DefWindowProcA(window, message, wParam, lParam);
}

bool RowvaneControl::Init(HWND list, ListTextCallback callback, const _COLUMN_PARAM* columns, int count,
                          ListCompareCallback compare, const std::vector<int>& markedColumns,
                          const ZNT_FONT_SETTINGS* fonts, bool noHeader, long context, int noFilters)
{
    // A list another wrapper holds is left as it is.
    if (!list || m_list || !IsWindow(list) || GetPropA(list, WND_PROP))
        return false;
    const bool suspend = true;
    if (!InitRowvane(list, callback, columns, count, compare, markedColumns, context, fonts, suspend, noFilters))
        return false;
    m_initialized = true;
    SetWindowLongA(list, GWL_STYLE, GetWindowLongA(list, GWL_STYLE) | WS_CLIPCHILDREN);
    if (noHeader)
        m_headerRow = 0;
    SetFixed(list, m_headerRow, 0);
    SetProperty(list, 0, -1, ROWVANE_P_ALIGNMENT, 6);
    SetStyle(list, 0, -1, 1920, 640);
    SetStyle(list, -1, -1, 1540, m_headerRow ? 516 : 512);
    for (int column : markedColumns)
        if (column != -1)
            SetStyle(list, -1, column - 1, 4, 0);
    SetStyleEx(list, -1, -1, -1, kStyleKind, kListStyleExBits);
    if (!Subclass(list))
    {
        DestroyRowvane(list);
        m_initialized = false;
        return false;
    }
    return true;
}

void RowvaneControl::InsertRow(LONG_PTR data)
{
    InsLineWithData(m_list, data);
}

LONG_PTR RowvaneControl::CellData(int row, int column) const
{
    return GetProperty(m_list, row, column, ROWVANE_P_DATA);
}

const CellAction& RowvaneControl::FindCellAction(int column, LONG_PTR data) const
{
    auto it = m_actions.find({column, data == ROWVANE_CELL_NO_DATA ? ACTION_NO_DATA : ACTION_DATA});
    if (it == m_actions.end())
        it = m_actions.find({column, ACTION_ANY});
    return it == m_actions.end() ? m_defaultAction : it->second;
}

bool RowvaneControl::EditorCellActionEnabled(int column)
{
    const CellAction& action = FindCellAction(column, ROWVANE_CELL_NO_DATA);
    if (IsDefaultAction(action) || !action.enabled)
        return true;
    bool hide = false;
    return action.enabled(ROWVANE_CELL_NO_DATA, hide);
}

int RowvaneControl::CellImage(int row, int column, bool hovered) const
{
    const LONG_PTR data = CellData(row, column);
    if (data == ROWVANE_NO_DATA)
        return -1;
    const CellAction& action = FindCellAction(column, data);
    if (IsDefaultAction(action))
        return -1;
    if (action.enabled)
    {
        bool hide = false;
        if (!action.enabled(data, hide))
            return hide ? -1 : action.plainImage;
    }
    return hovered ? action.hoverImage : action.plainImage;
}

HBITMAP RowvaneControl::ImageBitmap(int imageId) const
{
    auto it = m_images.find(imageId);
    return it == m_images.end() ? nullptr : it->second;
}

void RowvaneControl::HoveredCell(HWND list, int& row, int& column)
{
    row = Lookup(HoverRows(), list);
    column = Lookup(HoverColumns(), list);
}

bool RowvaneControl::TrackHover(HWND list, int x, int y)
{
    int newRow = -1;
    int newColumn = -1;
    bool hovered = false;
    if (!m_hoverColumns.empty())
    {
        RECT rowRect{};
        int row = GetRowByPoint(list, y, &rowRect);
        if (row >= 0 && row >= m_headerRow)
        {
            for (int column : m_hoverColumns)
            {
                RECT cell{};
                if (GetItemRect(list, row, column, &cell) && x >= cell.left && x <= cell.right)
                {
                    newColumn = column;
                    break;
                }
            }
            if (newColumn != -1)
            {
                // Images are set on the row as the calls count rows, not on
                // the place it is shown at.
                newRow = IsSorted(list) ? GetDefaultIndex(list, GetUserDataByCurrentRow(list, row)) : row;
                hovered = newRow != -1;
                if (!hovered)
                    newColumn = -1;
            }
        }
    }

    const int oldRow = Lookup(HoverRows(), list);
    const int oldColumn = Lookup(HoverColumns(), list);
    if (oldRow != -1 && oldColumn != -1 && (oldRow != newRow || oldColumn != newColumn))
    {
        HBITMAP plain = ImageBitmap(CellImage(oldRow, oldColumn, false));
        SetProperty(list, oldRow, oldColumn, ROWVANE_P_IMAGE, reinterpret_cast<LONG_PTR>(plain));
    }
    if (newRow != -1 && newColumn != -1)
    {
        if (HBITMAP image = ImageBitmap(CellImage(newRow, newColumn, true)))
        {
            SetProperty(list, newRow, newColumn, ROWVANE_P_IMAGE, reinterpret_cast<LONG_PTR>(image));
            SetStyleEx(list, newColumn, newRow, -1, kStyleKind, kHoverStyleBits);
        }
        HoverRows()[list] = newRow;
        HoverColumns()[list] = newColumn;
    }
    else
    {
        HoverRows()[list] = -1;
        HoverColumns()[list] = -1;
    }
    return hovered;
}

void RowvaneControl::StopHoverTimer()
{
    if (m_list)
        KillTimer(m_list, HoverTimerId(m_list));
}

LRESULT RowvaneControl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_TIMER:
        if (wParam == HoverTimerId(window))
        {
            POINT cursor{};
            GetCursorPos(&cursor);
            ScreenToClient(window, &cursor);
            if (!TrackHover(window, cursor.x, cursor.y))
                KillTimer(window, HoverTimerId(window));
            return 0;
        }
        break;
    case WM_DESTROY:
    {
        KillTimer(window, HoverTimerId(window));
        HoverRows().erase(window);
        HoverColumns().erase(window);
        WNDPROC previous = m_previous;
        RemovePropA(window, WND_PROP);
        RemovePropA(window, OLD_WND_PROP);
        if (previous)
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        // InitRowvane's record goes with the window.
        if (m_initialized)
        {
            DestroyRowvane(window);
            m_initialized = false;
        }
        m_previous = nullptr;
        m_list = nullptr;
        return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                        : DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_MOUSEMOVE:
        SetTimer(window, HoverTimerId(window), HOVER_TIMER_MS, nullptr);
        if (TrackHover(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
            return 0;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
    case kMouseHWheel:
    {
        const LRESULT result = CallPrevious(window, message, wParam, lParam);
        RepositionEditors();
        return result;
    }
    case WM_KEYUP:
    {
        auto it = m_hotKeys.find(static_cast<int>(wParam));
        if (it != m_hotKeys.end())
        {
            if (it->second)
                it->second();
            return 0;
        }
        break;
    }
    case WM_COMMAND:
    {
        // The editors' controls hear their own notifications back; a command
        // that names no other window stays the list's.
        HWND control = reinterpret_cast<HWND>(lParam);
        if (control && control != window && IsWindow(control))
            return SendMessageA(control, message, wParam, lParam);
        break;
    }
    case WM_SHOWWINDOW:
        if (m_panel)
            ShowWindow(m_panel, wParam ? SW_SHOW : SW_HIDE);
        break;
    default:
        break;
    }
    return CallPrevious(window, message, wParam, lParam);
}

bool RowvaneControl::OnNotify(const ROWVANE_NOTIFY* record)
{
    if (!record || !m_list || RowvaneNotifyList(record) != m_list || record->row >= record->rowCount)
        return false;
    switch (record->code)
    {
    case ROWVANE_N_RCLICK:
        return OnRowClick(record);
    case ROWVANE_N_DBLCLK:
        BeginCellEdit(record);
        return true;
    case ROWVANE_N_VIEWMOVED:
        RepositionEditors();
        return true;
    case ROWVANE_N_CONTEXTMENU:
        return ShowItemMenu(record);
    case ROWVANE_N_CELLCLICK:
        TrackHover(m_list, -1, -1);
        StopHoverTimer();
        return OnCellClick(record);
    case ROWVANE_N_REFILL:
        if (m_typingHandler)
            m_typingHandler();
        return true;
    default:
        return false;
    }
}

bool RowvaneControl::OnRowClick(const ROWVANE_NOTIFY* record)
{
    const int count = GetSelectedCount(m_list);
    if (count >= 2)
    {
        std::vector<int> rows(static_cast<std::size_t>(count));
        const int written = GetSelectedItems(m_list, rows.data(), count);
        rows.resize(static_cast<std::size_t>(std::max(0, written)));
        if (std::find(rows.begin(), rows.end(), record->row) != rows.end())
            return true;
    }
    SetSelection(m_list, record->row, FALSE);
    return true;
}

bool RowvaneControl::OnCellClick(const ROWVANE_NOTIFY* record)
{
    const LONG_PTR data = CellData(record->row, record->column);
    const CellAction& action = FindCellAction(record->column, data);
    if (IsDefaultAction(action))
        return false;
    if (action.enabled)
    {
        bool hide = false;
        if (!action.enabled(data, hide))
            return true;
    }
    if (action.onClick)
    {
        // The handler may change the cell: it gets the data as it is now.
        const CellAction copy = action;
        copy.onClick(CellData(record->row, record->column), 0);
    }
    return true;
}

bool RowvaneControl::ShowItemMenu(const ROWVANE_NOTIFY* record)
{
    if (!m_menuEnabled || m_menuItems.empty())
        return false;
    korrin::wnd::ResourceHandleScope resources;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return false;
    UINT command = FIRST_MENU_COMMAND;
    for (const ListMenuItem& item : m_menuItems)
    {
        const UINT flags = MF_STRING | (item.enabled ? MF_ENABLED : (MF_GRAYED | MF_DISABLED));
        AppendMenuA(menu, flags, command++, korrin::Text(static_cast<unsigned>(item.textId)).c_str());
    }
    const int chosen = velcore::TrackMenuAtCursor(menu, m_list);
    const int index = chosen - static_cast<int>(FIRST_MENU_COMMAND);
    if (chosen == 0 || index < 0 || index >= static_cast<int>(m_menuItems.size()))
        return false;
    // The handler may replace the items: it runs from a copy.
    const auto handler = m_menuItems[static_cast<std::size_t>(index)].handler;
    if (handler)
        handler(record->row, record->column);
    return true;
}

bool RowvaneControl::BeginCellEdit(const ROWVANE_NOTIFY* record)
{
    if (!record)
        return false;
    CellEditor* editor = GetEditor(record->column);
    if (!editor)
        return false;
    const LONG_PTR data = CellData(record->row, record->column);
    const bool allowed =
        data == ROWVANE_CELL_NO_DATA || (editor->IsEditable() && editor->GetKind() != CellEditor::StaticKind);
    if (!allowed || record->row < 0 || (m_headerRow && record->row == 0))
        return false;
    const LONG_PTR rowObject = GetProperty(m_list, record->row, -1, ROWVANE_P_DATA);
    if (!editor->AcceptsRow(rowObject))
        return false;
    // A row without a place on screen has no cell to open over; -1 would
    // make the persistent control instead.
    const int displayIndex = GetCurrentIndex(m_list, rowObject);
    if (displayIndex < 0)
        return false;
    return editor->Create(m_list, nullptr, displayIndex, record->row, record->column);
}

void RowvaneControl::RepositionEditors()
{
    const bool panelVisible = m_panel && IsWindowVisible(m_panel);
    if (panelVisible)
        SendMessageA(m_panel, WM_SETREDRAW, FALSE, 0);
    for (auto& [column, editor] : m_editors)
    {
        if (editor->PersistentWindow())
            editor->Place(editor->CellRect(m_list, true));
        HWND temporary = editor->TemporaryWindow();
        if (temporary && IsWindow(temporary))
        {
            const RECT cell = editor->CellRect(m_list, false);
            HWND moved = temporary;
            HWND parent = GetParent(temporary);
            if (parent && parent != m_list && IsWindowClass(parent, WC_COMBOBOXA))
                moved = parent;
            SetWindowPos(moved, nullptr, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (panelVisible)
    {
        SendMessageA(m_panel, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(m_panel, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
}

// -------------------------------------------------------------- editor panel

bool RowvaneControl::CreateEditorPanel()
{
    if (m_panel)
        return true;
    if (!m_list || !IsWindow(m_list))
        return false;
    HWND parent = GetParent(m_list);
    const int rowHeight = static_cast<int>(SendMessageA(m_list, ROWVANE_MSG_GETROWHEIGHT, 0, 0));
    // A list without rows of height has no line to give up to the panel.
    if (!parent || rowHeight <= 0)
        return false;
    RECT rect{};
    GetWindowRect(m_list, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    const int height = rect.bottom - rect.top;
    const int shortened = (std::max(height, 2 * rowHeight) - rowHeight) / rowHeight * rowHeight + 4;
    m_shortRect = RECT{rect.left, rect.top, rect.right, rect.top + shortened};
    const int panelHeight = 6 * korrin::wnd::GetDpiForWindow(m_list) / 96 + korrin::wnd::ScaleByDpi(m_list, 23);
    m_panel = CreateWindowExA(WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE, WC_STATICA, "",
                              WS_CHILD | WS_CLIPCHILDREN | WS_BORDER, m_shortRect.left - 1, m_shortRect.bottom,
                              m_shortRect.right - m_shortRect.left + 2, panelHeight, parent, nullptr,
                              reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(m_list, GWLP_HINSTANCE)), nullptr);
    if (!m_panel)
        return false;
    SetWindowPos(m_panel, m_list, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    auto previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(m_panel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PanelProc)));
    SetPropA(m_panel, PANEL_OLD_WND_PROP, reinterpret_cast<HANDLE>(previous));
    m_panelShown = false;
    return true;
}

LRESULT CALLBACK RowvaneControl::PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, PANEL_OLD_WND_PROP));
    if (message == WM_COMMAND)
    {
        // As in the list: the persistent editors hear their own notifications.
        HWND control = reinterpret_cast<HWND>(lParam);
        if (control && control != window && IsWindow(control) && GetParent(control) == window)
            return SendMessageA(control, message, wParam, lParam);
    }
    if (message == WM_DESTROY)
    {
        RemovePropA(window, PANEL_OLD_WND_PROP);
        if (previous)
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    return previous ? CallWindowProcA(previous, window, message, wParam, lParam)
                    : DefWindowProcA(window, message, wParam, lParam);
}

void RowvaneControl::ShowEditorPanel()
{
    if (!m_panel)
        return;
    m_panelShown = true;
    SetWindowPos(m_list, nullptr, 0, 0, m_shortRect.right - m_shortRect.left, m_shortRect.bottom - m_shortRect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(m_panel, SW_SHOW);
    for (auto& [column, editor] : m_editors)
        editor->Place(RECT{});
}

CellEditor* RowvaneControl::AddColumnEditor(int column, int kind, bool editable, CellEditor::CommitHandler commit,
                                            CellEditorChoices choices, int textLimit, DWORD extraStyle)
{
    const int index = column - 1;
    if (!m_list || index < 0 || index >= GetNColumns(m_list))
        return nullptr;
    if (!m_panel && !CreateEditorPanel())
        return nullptr;
    auto editor = std::make_unique<CellEditor>(this, kind, editable, std::move(commit), std::move(choices), textLimit,
                                               extraStyle);
    if (!editor->Create(m_list, m_panel, -1, -1, index))
        return nullptr;
    if (m_panelShown)
        editor->Place(RECT{});
    CellEditor* added = editor.get();
    m_editors[index] = std::move(editor);
    // Tab order follows the columns.
    HWND after = HWND_TOP;
    for (auto& [c, e] : m_editors)
    {
        HWND frame = e->PersistentFrame();
        if (!frame)
            continue;
        SetWindowPos(frame, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = frame;
    }
    return added;
}

CellEditor* RowvaneControl::GetEditor(int column) const
{
    auto it = m_editors.find(column);
    return it == m_editors.end() ? nullptr : it->second.get();
}

bool RowvaneControl::SetColumnChoices(int column, std::vector<CellEditorChoice> items)
{
    CellEditor* editor = GetEditor(column - 1);
    if (!editor)
        return false;
    editor->SetChoiceItems(std::move(items));
    return true;
}

void RowvaneControl::AddColumnImages(int column, const std::vector<int>& imageIds)
{
    if (!m_panel)
        CreateEditorPanel();
    for (int id : imageIds)
    {
        HBITMAP bitmap = LoadBitmapA(korrin::PluginModule(), MAKEINTRESOURCEA(id));
        if (!bitmap)
            continue;
        HBITMAP& slot = m_images[id];
        if (slot)
            DeleteObject(slot);
        slot = bitmap;
    }
    if (column >= 1)
        m_hoverColumns.insert(column - 1);
}

void RowvaneControl::SetCellAction(int column, int kind, CellAction action)
{
    m_actions[{column, kind}] = std::move(action);
}

void RowvaneControl::AddHotKey(int virtualKey, std::function<void()> handler)
{
    m_hotKeys[virtualKey] = std::move(handler);
}

void RowvaneControl::SetTypingHandler(std::function<void()> handler)
{
    m_typingHandler = std::move(handler);
}

// ------------------------------------------------------------ drag and drop

DNDRowvaneControl::DNDRowvaneControl(HINSTANCE instance, int allowedCursorId, int forbiddenCursorId)
    : DragAndDropControl(instance, MAKEINTRESOURCEA(allowedCursorId), MAKEINTRESOURCEA(forbiddenCursorId))
{
}

DNDRowvaneControl::~DNDRowvaneControl()
{
    // The drag's label and capture go first, then the list lets go of us.
    if (IsDragging())
    {
        m_onDrop = nullptr;
        EndDrag();
    }
    Unsubclass();
}

bool DNDRowvaneControl::Attach(CWndTable* table)
{
    if (!table || !table->GetListWnd() || m_list)
        return false;
    if (!Subclass(table->GetListWnd()))
        return false;
    m_table = table;
    return true;
}

int DNDRowvaneControl::RowAtPoint(POINT screen) const
{
    if (!m_list)
        return -1;
    RECT window{};
    GetWindowRect(m_list, &window);
    if (screen.x < window.left || screen.x >= window.right || screen.y < window.top || screen.y >= window.bottom)
        return -1;
    POINT client = screen;
    ScreenToClient(m_list, &client);
    const int rows = GetNRows(m_list);
    for (int row = 0; row < rows; ++row)
    {
        RECT cell{};
        if (GetItemRect(m_list, row, 0, &cell) && client.y >= cell.top && client.y < cell.bottom)
            return row;
    }
    return -1;
}

std::string DNDRowvaneControl::RowText(int row) const
{
    std::string text;
    const int columns = GetNColumns(m_list);
    for (int column = 0; column < columns; ++column)
    {
        char buffer[256] = {};
        GetCellText(m_list, row, column, buffer, sizeof buffer);
        text += buffer;
        text += ' ';
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

LRESULT DNDRowvaneControl::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_onDrop)
        return RowvaneControl::WindowProc(window, message, wParam, lParam);
    switch (message)
    {
    case WM_RBUTTONDOWN:
    case WM_MOUSEHOVER:
        if (OnDragMove())
            return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    {
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &screen);
        m_pressPoint = screen;
        // No multiple selection that takes in the header row.
        if ((wParam & (MK_CONTROL | MK_SHIFT)) && RowAtPoint(screen) == 0)
            return 0;
        if (message == WM_LBUTTONUP && EndDrag())
            return 0;
        break;
    }
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON)
        {
            POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(window, &screen);
            if (screen.x == m_pressPoint.x && screen.y == m_pressPoint.y)
                break;
            if (OnDragMove())
                return 0;
            const int row = RowAtPoint(screen);
            if (row < 0)
                break;
            if (BeginDrag(window, RowText(row), row))
                return 0;
        }
        else if (EndDrag())
        {
            return 0;
        }
        break;
    default:
        break;
    }
    return RowvaneControl::WindowProc(window, message, wParam, lParam);
}

bool DNDRowvaneControl::CanDrag(POINT screen)
{
    return !m_dragTest || m_dragTest(RowAtPoint(screen));
}

bool DNDRowvaneControl::CanDropAt(POINT screen)
{
    int target = RowAtPoint(screen);
    if (target >= 0 && target < GetNFixedRows(m_list))
        target = -1;
    if (target >= 0)
    {
        if (m_table)
        {
            m_table->SetSelectedRow(target, FALSE);
        }
        else
        {
            SetSelection(m_list, target, FALSE);
            SetFocus(m_list);
        }
    }
    if (m_dropTest && target >= 0 && !m_dropTest(target))
        target = -1;
    m_dropTarget = target;
    return target != -1;
}

void DNDRowvaneControl::Drop(POINT screen, int value)
{
    m_dropTarget = -1;
    const int target = RowAtPoint(screen);
    // A fixed row takes no drop, whatever the drop test says.
    if (target < 0 || target < GetNFixedRows(m_list))
        return;
    if (m_dropTest && !m_dropTest(target))
        return;
    if (m_onDrop)
        m_onDrop(value, target);
}
