// The table window of a catalog: its list, the owner's cells, the notices,
// commands and host messages. The search and the saved state are in
// TableSearch.cpp and TableState.cpp.
#include "velcore/catalog/WndTable.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/dialogs/DlgFind.h"
#include "velcore/helpers/InlineHelpers.h"

#include "../plugin/PluginText.h"
#include "ListSetup.h"

#include <commctrl.h>
#include <rowvane.h>

#include <cstring>

const char g_szWndClassNameTable[] = "ZntWndClassTable";

namespace
{
using listsetup::kAlignTitle;
using listsetup::kSuspendAll;
constexpr int kListKind = 2;
constexpr int kCreateWidth = 300;
constexpr int kCreateHeight = 400;

// The commands whose state the owner decides (host message 0x4CD).
constexpr int kCommandAdd = 50095;
constexpr int kCommandEdit = 50096;
constexpr int kCommandDelete = 50097;
constexpr int kCommandExport = 50116;
constexpr int kCommandSelect = 50101;
constexpr int kCommandAddOld = 1224;
constexpr int kCommandEditOld = 1225;
constexpr int kCommandDeleteOld = 1226;
constexpr int kCommandFind = 1227;
constexpr int kCommandExportOld = 1228;

int CALLBACK CompareRowsCallBack(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count, const SORTFIELD* fields)
{
    auto* table = reinterpret_cast<CWndTable*>(context);
    if (table == nullptr || table->GetOwner() == nullptr)
        return 0;
    return table->GetOwner()->CompareRows(static_cast<long>(first), static_cast<long>(second), count,
                                          const_cast<SORTFIELD*>(fields));
}

LONG_PTR RowDatum(HWND list, int row)
{
    return GetProperty(list, row, -1, ROWVANE_P_DATA);
}

void* ObjectOfRow(HWND list, int row)
{
    const int rows = GetNRows(list);
    if (rows <= 1 || row <= 0)
        return nullptr;
    if (row > rows - 1)
        row = rows - 1;
    const LONG_PTR datum = RowDatum(list, row);
    return datum == ROWVANE_NO_DATA ? nullptr : reinterpret_cast<void*>(datum);
}

struct DialogFontWalk
{
    DWORD process;
    HFONT font;
};

BOOL CALLBACK SetDialogFont(HWND window, LPARAM param)
{
    const auto* walk = reinterpret_cast<const DialogFontWalk*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[16] = {};
    GetClassNameA(window, className, sizeof(className));
    if (process == walk->process && std::strcmp(className, "#32770") == 0)
        SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(walk->font), TRUE);
    return TRUE;
}
} // namespace

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    return CWndBase::StaticWndProc(hwnd, message, wparam, lparam);
}

void* GetSelectedObject(HWND list)
{
    return ObjectOfRow(list, GetSelection(list));
}

// ------------------------------------------------------------ row tracker

void CRowTracker::SetCurrentRow(int row)
{
    const int last = GetNRows(m_list) - 1;
    if (last < 1)
        m_currentRow = 1;
    else if (row <= 0 || row > last)
        m_currentRow = last;
    else
        m_currentRow = row;
}

// ---------------------------------------------------------------- table

CWndTable::CWndTable(ICatalogWindow* owner, HWND parent, TablePluginCallback callback, _TOOLBAR_TYPE toolbarType,
                     CGlobalInfo* globalInfo)
    : CWndBase(toolbarType), m_callback(callback), m_owner(owner), m_parent(parent), m_globalInfo(globalInfo),
      m_fonts(globalInfo != nullptr ? globalInfo->GetFontSettings() : nullptr)
{
    m_showParams.filtering = true;
    m_showParams.formatting = true;
    m_showParams.windowNumber = -1;
}

CWndTable::~CWndTable()
{
    Unsubscribe();
    m_tracker.reset();
    m_dlgFind.reset();
}

void* CWndTable::PluginHandle() const
{
    return m_owner != nullptr ? m_owner->GetPluginHandle() : nullptr;
}

void CWndTable::NotifyHost(unsigned code, WPARAM value, LPARAM data, const void* record, int size)
{
    if (m_callback != nullptr)
        m_callback(PluginHandle(), code, value, data, record, size);
}

void CWndTable::NotifyFocus(HINSTANCE instance, BYTE active)
{
    const TABLE_FOCUS_NOTICE notice{instance, m_hWnd, active};
    NotifyHost(TABLE_CALLBACK_FOCUS, static_cast<WPARAM>(m_toolbarType), reinterpret_cast<LPARAM>(m_hInstance), &notice,
               static_cast<int>(sizeof(notice)));
}

bool CWndTable::Create(HWND parent, const char* title, DWORD style)
{
    m_parent = parent;
    HINSTANCE instance = m_globalInfo != nullptr ? m_globalInfo->GetHInst() : nullptr;
    return CWndBase::Create(instance, parent, g_szWndClassNameTable, title, 0, style | WS_BORDER, 0, 0, kCreateWidth,
                            kCreateHeight, 0);
}

LRESULT CWndTable::OnCreate(HWND hwnd, CREATESTRUCTA* create)
{
    CWndBase::OnCreate(hwnd, create);
    m_windowExists = 1;
    m_list = CreateListClientEx(m_hInstance, hwnd, kListKind);
    m_tracker = std::make_unique<CRowTracker>(m_list);
    SendMessageA(m_parent, WM_TABLE_LAYOUT, 0, 0);
    return 0;
}

void CWndTable::OnPaint(HDC, PAINTSTRUCT*)
{
}

bool CWndTable::Init(const _COLUMN_PARAM* columns, int count, bool filtering, bool formatting)
{
    if (columns == nullptr && count > 0)
        return false;
    m_columnCount = count;
    const auto self = reinterpret_cast<LONG_PTR>(this);
    if (!ListSortEnable(m_list, &CWndTable::TableDataCallBack, self))
        return false;
    SetFixed(m_list, 1, 0);
    SetSuspendedInvalidation(m_list, kSuspendAll);
    for (int i = 0; i < count; ++i)
        if (!listsetup::AddDataColumn(m_list, i, columns[i].type, listsetup::ScaledWidth(m_hWnd, columns[i].width)))
            return false;
    if (InsLineWithData(m_list, 0) < 0)
        return false;
    HINSTANCE texts = m_globalInfo != nullptr ? m_globalInfo->GetHInst() : nullptr;
    for (int i = 0; i < count; ++i)
    {
        std::string caption;
        if (columns[i].textId != 0)
        {
            caption = LoadStringLang(texts, columns[i].textId);
            if (caption.empty())
                caption = velcore::CoreText(static_cast<unsigned>(columns[i].textId));
        }
        if (!SetData(m_list, 0, i, caption.c_str()))
            return false;
    }
    ListDefSortEnableEx(m_list, &CompareRowsCallBack, self, 0, 0);
    SetStyles();
    SetFontSettings();
    if (filtering)
        ListFilteringEnable(m_list, &CWndTable::TableDataCallBack, self);
    if (formatting)
        ListFormattingEnable(m_list, &CWndTable::TableDataCallBack, self);
    SetProperty(m_list, -1, -1, ROWVANE_P_TEXTCALLBACK, reinterpret_cast<LONG_PTR>(&CWndTable::TableDataCallBack));
    SetProperty(m_list, 0, -1, ROWVANE_P_TEXTCALLBACK, 0);
    listsetup::FitCaptions(m_list);
    // A table opened while another one holds the find dialog serves it too:
    // the dialog's requests reach whichever window subscribed last.
    if (const std::shared_ptr<CDlgFind>& dialog = CDlgFind::GetInstance())
    {
        m_dlgFind = dialog;
        dialog->Subscribe({m_hWnd, velcore::CoreText(50287)});
    }
    return true;
}

void CWndTable::SetStyles()
{
    SetProperty(m_list, 0, -1, ROWVANE_P_TEXTCALLBACK, 0);
    SetStyle(m_list, 0, -1, 8, 0);
    SetProperty(m_list, 0, -1, ROWVANE_P_ALIGNMENT, kAlignTitle);
    SetStyle(m_list, 0, -1, 2, 0xFFFF);
    SetProperty(m_list, -1, -1, ROWVANE_P_DATA, reinterpret_cast<LONG_PTR>(this));
    ResetStyleEx(m_list, 0, -1, -1, 2, 0x1000000);
    SetStyleEx(m_list, -1, -1, 0, 2, 0x800080);
    SetStandardSchema(m_list);
}

void CWndTable::SetFontSettings()
{
    if (m_fonts != nullptr)
        ApplyFonts(m_fonts->FontTextData(), m_fonts->FontColHeaders(), m_fonts->FontDialogs());
    else
        ApplyFonts(nullptr, nullptr, nullptr);
}

void CWndTable::SetFontSettings(const ZNT_FONT_SETTINGS& fonts)
{
    ApplyFonts(fonts.FontTextData(), fonts.FontColHeaders(), fonts.FontDialogs());
}

void CWndTable::ApplyFonts(HFONT text, HFONT titles, HFONT dialogs)
{
    SetProperty(m_list, -1, -1, ROWVANE_P_FONT, reinterpret_cast<LONG_PTR>(text));
    for (int i = 0; i < m_columnCount; ++i)
        SetProperty(m_list, -1, i, ROWVANE_P_FONT, reinterpret_cast<LONG_PTR>(text));
    SetProperty(m_list, 0, -1, ROWVANE_P_FONT, reinterpret_cast<LONG_PTR>(titles));
    const int textHeight = GetFontHeight(text);
    SetLineHeight(m_list, textHeight, titles != nullptr ? GetFontHeight(titles) : textHeight);
    if (dialogs == nullptr)
        return;
    DialogFontWalk walk{GetCurrentProcessId(), dialogs};
    EnumWindows(&SetDialogFont, reinterpret_cast<LPARAM>(&walk));
}

int CWndTable::GetFontHeight(HFONT font) const
{
    return listsetup::FontHeight(m_list, font);
}

int CALLBACK CWndTable::TableDataCallBack(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                          ROWVANE_NUMBER* number)
{
    auto* table = reinterpret_cast<CWndTable*>(context);
    if (table == nullptr || table->m_owner == nullptr)
        return 0;
    ICatalogWindow* owner = table->m_owner;
    const auto index = static_cast<unsigned>(column);
    const int id = owner->GetColumnID(index);
    const double value = owner->GetCellData(reinterpret_cast<const void*>(datum), id, buffer,
                                            size > 0 ? static_cast<unsigned>(size) : 0u);
    const int type = owner->GetColumnType(index);
    if (IsText(type) || number == nullptr)
        return 1;
    switch (type)
    {
    case LDT_INT32:
        number->asInt = static_cast<LONG>(value);
        break;
    case LDT_DOUBLE:
        number->asDouble = value;
        break;
    case LDT_INT64:
        number->asInt64 = static_cast<LONGLONG>(value);
        break;
    case LDT_INT64_A:
    case LDT_INT64_B:
    case LDT_INT64_C:
        number->asInt64 = value > 0.0 ? static_cast<LONGLONG>(value) : -1;
        break;
    default:
        break;
    }
    return 1;
}

LRESULT CWndTable::OnSize(UINT, int, int)
{
    ResizeBars();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    if (m_list != nullptr)
        ::MoveWindow(m_list, 0, 0, client.right - client.left, client.bottom - client.top, TRUE);
    return 0;
}

LRESULT CWndTable::OnMove(int, int)
{
    SendMessageA(m_parent, WM_TABLE_LAYOUT, 0, 0);
    return 0;
}

LRESULT CWndTable::OnRowvaneNotify(HWND, WPARAM code, LPARAM lparam)
{
    const auto* record = reinterpret_cast<const ROWVANE_NOTIFY*>(lparam);
    const int row = record != nullptr ? record->row : -1;
    const int column = record != nullptr ? record->column : -1;
    switch (static_cast<int>(code))
    {
    case ROWVANE_N_CLICK:
    case ROWVANE_N_RCLICK:
        if (m_tracker)
            m_tracker->SetCurrentRow(row);
        if (m_owner != nullptr)
            m_owner->ListContextMenu(row, column, static_cast<int>(code));
        break;
    case ROWVANE_N_DBLCLK:
        OnListDblClick(row, column);
        break;
    case ROWVANE_N_SELCHANGE:
        if (!m_quiet)
            SetTimer(TABLE_SELCHANGE_TIMER, TABLE_SELCHANGE_DELAY);
        break;
    case ROWVANE_N_KEY:
        if (m_owner != nullptr && record != nullptr)
            m_owner->ListVKey(static_cast<unsigned short>(record->x));
        break;
    case ROWVANE_N_SORTCHANGED:
        return 0;
    case ROWVANE_N_ROWSCHANGED:
        m_searchDirty = true;
        SearchTextBegin();
        break;
    case ROWVANE_N_REFILL:
        if (m_owner != nullptr)
            m_owner->Fill();
        m_searchDirty = true;
        SearchTextBegin();
        break;
    default:
        break;
    }
    return 1;
}

void CWndTable::OnTimer(UINT_PTR id)
{
    if (id != TABLE_SELCHANGE_TIMER)
        return;
    KillTimer(TABLE_SELCHANGE_TIMER);
    OnListSelChange(GetSelectedRow(), -1);
}

void CWndTable::OnListDblClick(int row, int)
{
    if (row > 0 && m_owner != nullptr)
        m_owner->OnRowEdit(true);
}

void CWndTable::OnListSelChange(int, int)
{
    if (m_owner != nullptr)
        m_owner->OnRowEdit(false);
}

LRESULT CWndTable::OnCommand(HWND hwnd, int id, HWND control, UINT code)
{
    if (m_owner != nullptr)
    {
        switch (id)
        {
        case kCommandAddOld:
        case kCommandAdd:
            m_owner->OnRowAdd();
            m_searchDirty = true;
            m_currentHit = 0;
            break;
        case kCommandEditOld:
        case kCommandEdit:
            m_owner->OnRowEdit(true);
            m_searchDirty = true;
            m_currentHit = 0;
            break;
        case kCommandDeleteOld:
        case kCommandDelete:
            m_owner->OnRowDelete();
            m_searchDirty = true;
            m_currentHit = 0;
            break;
        case kCommandFind:
            if (m_owner->GetWndTable() != nullptr)
                CreateOrShowFindDlg();
            break;
        case kCommandExportOld:
        case kCommandExport:
            m_owner->OnExport();
            break;
        case kCommandSelect:
            m_owner->OnRowSelect();
            break;
        default:
            break;
        }
    }
    return CWndBase::OnCommand(hwnd, id, control, code);
}

LRESULT CWndTable::OnTableCheckEnableMenuItem(WPARAM command, bool* enabled)
{
    switch (static_cast<int>(command))
    {
    case kCommandAdd:
    case kCommandEdit:
    case kCommandDelete:
    case kCommandExport:
        if (enabled == nullptr || m_owner == nullptr)
            return 0;
        *enabled = m_owner->IsEnableMenuItem(static_cast<int>(command));
        return 1;
    default:
        return 0;
    }
}

LRESULT CWndTable::WndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_TABLE_GETOWNER:
        return reinterpret_cast<LRESULT>(m_owner);
    case WM_TABLE_CANCLOSE:
        return m_owner != nullptr && m_owner->CanClose() ? 1 : 0;
    case WM_TABLE_MENUSTATE:
        return OnTableCheckEnableMenuItem(wparam, reinterpret_cast<bool*>(lparam));
    case WM_SETFOCUS:
        if (m_list != nullptr)
            SetFocus(m_list);
        break;
    case WM_CAPTURECHANGED:
    case WM_CHILDACTIVATE:
        if (m_list != nullptr)
            SetFocus(m_list);
        NotifyFocus(nullptr, 0);
        break;
    case WM_CLOSE:
        if (wparam == 0 && m_owner != nullptr && !m_owner->CanClose())
            return 1;
        break;
    default:
        break;
    }
    return CWndBase::WndProc(hwnd, message, wparam, lparam);
}

LRESULT CWndTable::OnActivate(WPARAM wparam, LPARAM)
{
    if (LOWORD(wparam) == WA_ACTIVE)
        NotifyFocus(m_hInstance, 1);
    return 0;
}

LRESULT CWndTable::OnMDIActivate(WPARAM, LPARAM lparam)
{
    if (reinterpret_cast<HWND>(lparam) != m_hWnd)
        return 1;
    NotifyFocus(m_hInstance, 1);
    return 0;
}

LRESULT CWndTable::OnNotify(int id, NMHDR* header)
{
    if (header != nullptr && static_cast<int>(header->code) == static_cast<int>(TTN_GETDISPINFOA))
    {
        NotifyHost(TABLE_CALLBACK_TOOLTIP, static_cast<WPARAM>(header->idFrom), reinterpret_cast<LPARAM>(header),
                   nullptr, 0);
        return 0;
    }
    return CWndBase::OnNotify(id, header);
}

void CWndTable::OnDestroy()
{
    m_windowExists = 0;
    NotifyHost(TABLE_CALLBACK_DESTROYED, static_cast<WPARAM>(m_toolbarType), reinterpret_cast<LPARAM>(m_hInstance),
               m_hWnd, 0);
    if (m_owner != nullptr)
        m_owner->DestroyDialogs();
    SendMessageA(m_parent, WM_TABLE_LAYOUT, 0, 0);
    if (m_list != nullptr)
        ::DestroyWindow(m_list);
    m_list = nullptr;
    // Last: the owner deletes this object.
    if (m_owner != nullptr)
        m_owner->WndTableDestroy();
}

CPluginInterface* CWndTable::GetPluginInfo()
{
    return m_globalInfo != nullptr ? m_globalInfo->GetPluginInfo() : nullptr;
}

// ------------------------------------------------------ rows and selection

int CWndTable::GetSelectedRow() const
{
    return GetSelection(m_list);
}

void* CWndTable::GetObjectA(int row) const
{
    return ObjectOfRow(m_list, row);
}

void* CWndTable::GetSelectedObject() const
{
    const int row = GetSelectedRow();
    return row > 0 ? GetObjectA(row) : nullptr;
}

LONG_PTR CWndTable::GetSelectedRowKey() const
{
    return reinterpret_cast<LONG_PTR>(GetSelectedObject());
}

int CWndTable::GetRowWithSorting(int row) const
{
    const LONG_PTR datum = GetUserDataByCurrentRow(m_list, row);
    if (datum == ROWVANE_NO_DATA)
        return row;
    return GetDefaultIndex(m_list, datum);
}

bool CWndTable::IsObjectInTable(const void* object) const
{
    // A row the person's list filter hides is in the table all the same:
    // the catalog updates it rather than adding it twice.
    return HasLineWithData(m_list, reinterpret_cast<LONG_PTR>(object)) != FALSE;
}

BOOL CWndTable::SetSelectedObject(const void* object, int quiet)
{
    const bool previous = m_quiet;
    if (quiet)
        m_quiet = true;
    // The list is told the same: a plain selection is reported (100 ms
    // later, to the owner), a quiet one is not.
    const BOOL done = SetSelectionWithData(m_list, reinterpret_cast<LONG_PTR>(object), quiet ? TRUE : FALSE);
    m_quiet = previous;
    return done;
}

BOOL CWndTable::SetSelectedRow(int row, int quiet)
{
    const bool previous = m_quiet;
    if (quiet)
        m_quiet = true;
    const BOOL done = SetSelection(m_list, row, quiet ? TRUE : FALSE);
    m_quiet = previous;
    return done;
}

void CWndTable::SetRedraw(bool on)
{
    SendMessageA(m_list, WM_SETREDRAW, on ? TRUE : FALSE, 0);
}
