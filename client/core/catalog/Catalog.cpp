// The catalog controller: the table window and its list, the dialogs of the
// catalog, the filter-aware row updates, the menus and keys, the message
// filter of the host, the connection events, and the saved layout with its
// process-wide version map.
#include "velcore/catalog/Catalog.h"
#include "velcore/dialogs/WinApiHelper.h"
#include "velcore/plugin/CoreTextIds.h"

#include "../plugin/PluginText.h"

#include "velcore/catalog/DlgCatalog.h"
#include "velcore/catalog/WndTable.h"
#include "velcore/dialogs/DlgFilters.h"
#include "velcore/dialogs/LockSplash.h"
#include "velcore/export/ExportToFile.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/PluginZNT.h"
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include <afx.h>
#include <rowvane.h>

#include "IniFile.h"
#include "Protocol/RequestVocabulary.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace
{
// The layout version of each catalog's saved state, read and written from
// any thread; a catalog without an entry reads as 101. Made at load.
struct CatalogVersions
{
    // Held around each find, insert and erase on the map below, in GetVersion, SetVersion and the
    // destructor.
    std::mutex mutex;
    // The catalog's address serves only as a key and is not dereferenced, so the entry has to go
    // when the catalog does.
    std::map<const CCatalog*, unsigned> versions;
};
CatalogVersions g_catalogVersions;

constexpr _TOOLBAR_TYPE TOOLBAR_TABLE = 4;
constexpr _TOOLBAR_TYPE TOOLBAR_CRYPTO_KEYS = 5;
// Cells are read for the filter into a buffer of this many bytes.
constexpr unsigned FILTER_CELL_BUFFER = 1024;
constexpr int CURRENT_TITLE_LIMIT = 127;
constexpr std::size_t CAPTION_LIMIT = 1023;
constexpr UINT LAYOUT_GROW_BYTES = 1024;
constexpr int LAYOUT_BUFFER_BYTES = 4096;
constexpr int END_DIALOG_DESTROYED = 8;

bool KeyDown(int key)
{
    // The high bit of GetKeyState means the key is down. The state belongs to the message being
    // handled, not to the moment of the call, so it fits the key message under test.
    return (GetKeyState(key) & 0x8000) != 0;
}

// A window the tab ring may enter: it exists and is shown.
HWND VisiblePane(HWND window)
{
    // A hidden or missing pane becomes null, so the array in ProcessTabFocusMessage keeps four
    // places in a fixed order.
    return window != nullptr && IsWindow(window) && IsWindowVisible(window) ? window : nullptr;
}

// "ClearTablesOnDisconnect" of [General] in the program folder's
// "Tarvel.ini": a non-zero number keeps the rows over a disconnection; a
// missing key, 0 or a text that is no number clears them.
bool KeepRowsOnDisconnect()
{
    const Library::Ini::CIniFile ini(GetWorkingDirectory() + "Tarvel.ini");
    const std::string value = ini.GetValue("General", "ClearTablesOnDisconnect", std::string());
    if (value.empty())
        return false;
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    // Blanks after the number are skipped so that they don't spoil it: "1 " keeps the rows, while
    // "1x" stops at the x and clears them. "-1" is non-zero and keeps them too.
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    return end && *end == '\0' && number != 0;
}

HWND DialogWindow(CDlg* dialog)
{
    return dialog ? dialog->GetHwnd() : nullptr;
}

// Runs work with the table's notices held back when `hold` says so; the
// table then has its own setting again.
template <typename Work>
void Quietly(CWndTable* table, bool hold, Work work)
{
    // The table's setting is read before it is changed, so a table that was already quiet stays
    // quiet after the work.
    const bool quiet = table != nullptr && table->IsQuiet();
    if (hold && table != nullptr)
        table->SetQuiet(true);
    work();
    if (hold && table != nullptr)
        table->SetQuiet(quiet);
}
} // namespace

// --------------------------------------------------------------- wait cursor

CCursorWait::CCursorWait() : m_previous(SetCursor(LoadCursorA(nullptr, IDC_WAIT)))
{
}

CCursorWait::~CCursorWait()
{
    // Being a destructor, this puts the former cursor back on every way out of the scope, early
    // returns included.
    SetCursor(m_previous);
}

// ----------------------------------------------------------------- lifetime

ICatalog::~ICatalog() = default;

CCatalog::CCatalog(CGlobalInfo* globalInfo, const void* emptyRow)
    : m_globalInfo(globalInfo), m_pluginHandle(globalInfo ? globalInfo->GetPluginHandle() : nullptr),
      m_pluginCallback(&CPluginZNT::PluginCallback), m_emptyRow(emptyRow)
{
    HINSTANCE instance = globalInfo ? globalInfo->GetHInst() : nullptr;
    m_lockList = std::make_unique<CLockSplash>(instance);
    m_lockEdit = std::make_unique<CLockSplash>(instance);
    m_lockFilters = std::make_unique<CLockSplash>(instance);
}

CCatalog::~CCatalog()
{
    // The locks are released while the list and dialog windows they were set on still exist; the
    // next steps destroy those windows.
    UnLockUI();
    DestroyDialogs();
    // A catalog deleted while its window is open takes the window along; the
    // window's end deletes the table object (WndTableDestroy).
    if (m_wndTable && m_wndTable->GetHwnd() && IsWindow(m_wndTable->GetHwnd()))
        ::DestroyWindow(m_wndTable->GetHwnd());
    // Takes care of a table object without a window. Once WndTableDestroy has run, the pointer is
    // null and the delete does nothing.
    delete m_wndTable;
    m_wndTable = nullptr;
    std::lock_guard<std::mutex> lock(g_catalogVersions.mutex);
    // Without this, a later catalog allocated at the same address would read the version of this
    // one.
    g_catalogVersions.versions.erase(this);
}

// ---------------------------------------------------------------- requests

void CCatalog::QueryCatalog(bool forced)
{
    if (m_globalInfo)
        m_globalInfo->QueryCatalog(GetCatalogReqInfo(), forced, nullptr, 1);
}

void CCatalog::Fill()
{
}

void CCatalog::Clear()
{
    // Reset before the window check, so that a catalog with no window also forgets its data and
    // ShowWndCatalog doesn't call Fill for it later.
    m_dataLoaded = false;
    if (!m_wndTable || !ListWindow())
        return;
    DelLines(ListWindow(), 1, -1);
    // The form may still show one of the rows just removed, so it is emptied with them.
    if (m_dlgEdit)
        m_dlgEdit->SetInfo(nullptr, false);
}

bool CCatalog::IsOwnRequest(const IRequestInfo*)
{
    return false;
}

void CCatalog::OnNotice(int, int)
{
}

// ------------------------------------------------------------------ dialogs

template <class Dialog>
Dialog* CCatalog::DialogOnFirstUse(Dialog*& dialog, unsigned captionId)
{
    // The dialog's window is made as a child of the table's, so there is no dialog before the
    // table window exists. The dialog object itself must have been made beforehand; this method
    // only gives it a window.
    if (!m_wndTable || !m_wndTable->GetHwnd() || !dialog)
        return nullptr;
    if (dialog->GetHwnd())
        return dialog;
    if (!dialog->CreateDlg(m_wndTable->GetHwnd(), 1))
    {
        // The parameter is a reference to the catalog's own member, so clearing it here makes
        // later calls answer null at once rather than try again.
        delete dialog;
        dialog = nullptr;
        if (IRequestInfo* request = GetCatalogReqInfo())
            request->SetData(nullptr);
        return nullptr;
    }
    const std::string title = GetCatalogTitle();
    // A caption id of 0 means the catalog's title alone, as for the edit form. Any other id names
    // a format text that takes the title as its argument.
    const std::string caption =
        captionId ? velcore::FormatText(CAPTION_LIMIT, velcore::CoreText(captionId).c_str(), title.c_str()) : title;
    SetWindowTextA(dialog->GetHwnd(), caption.c_str());
    return dialog;
}

CDlgCatalog* CCatalog::GetDlgEdit()
{
    return DialogOnFirstUse(m_dlgEdit, 0);
}

CDlg* CCatalog::GetDlgTemplates()
{
    return DialogOnFirstUse(m_dlgTemplates, TEXT_TEMPLATES_CAPTION);
}

CDlgFilters* CCatalog::GetDlgFilters(int, bool)
{
    return GetDlgFilters();
}

CDlgFilters* CCatalog::GetDlgFilters()
{
    return DialogOnFirstUse(m_dlgFilters, TEXT_FILTERS_CAPTION);
}

void CCatalog::DestroyDialogs()
{
    // Each dialog's window goes first, then the object; the getters then
    // answer null.
    if (m_dlgEdit)
    {
        m_dlgEdit->EndDialog(END_DIALOG_DESTROYED);
        delete m_dlgEdit;
        m_dlgEdit = nullptr;
    }
    if (m_dlgTemplates)
    {
        m_dlgTemplates->EndDialog(END_DIALOG_DESTROYED);
        delete m_dlgTemplates;
        m_dlgTemplates = nullptr;
    }
    if (m_dlgFilters)
    {
        m_dlgFilters->EndDialog(END_DIALOG_DESTROYED);
        delete m_dlgFilters;
        m_dlgFilters = nullptr;
    }
}

// ------------------------------------------------------------ context menu

void CCatalog::AppendContextMenuItem(HMENU menu, int id)
{
    // The command id doubles as the id of its text; the other overload serves items for which the
    // two differ.
    AppendContextMenuItem(menu, id, static_cast<unsigned>(id));
}

void CCatalog::AppendContextMenuItem(HMENU menu, int id, unsigned textId)
{
    // The state is worked out while the menu is being built, from the selection and rights of that
    // moment. That is why OnListContextMenu moves the selection first.
    const UINT state = IsEnableMenuItem(id) ? MF_ENABLED : (MF_DISABLED | MF_GRAYED);
    AppendMenuA(menu, MF_STRING | state, static_cast<UINT_PTR>(id), velcore::CoreText(textId).c_str());
}

int CCatalog::ShowContextMenu(const void*)
{
    HWND list = ListWindow();
    if (!list)
        return 0;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return 0;
    AppendContextMenuItem(menu, CATALOG_COMMAND_ADD);
    AppendContextMenuItem(menu, CATALOG_COMMAND_EDIT);
    AppendContextMenuItem(menu, CATALOG_COMMAND_DELETE);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendContextMenuItem(menu, CATALOG_COMMAND_EXPORT);
    return velcore::TrackMenuAtCursor(menu, list);
}

void CCatalog::OnListContextMenu(int row, int, int code)
{
    if (code != 2 || !m_wndTable)
        return;
    const void* object = m_wndTable->GetObjectA(row);
    // A click on a row that isn't selected selects it, because the menu's states and its edit
    // command go by the selection and not by the clicked row.
    if (object && object != SelectedObject())
        m_wndTable->SetSelectedObject(object, 0);
    // While a new row is being typed the menu would act on it.
    if (m_emptyRow && m_wndTable->IsObjectInTable(m_emptyRow))
        return;
    // A menu that was not made gives 0, and this ends in the default branch.
    switch (ShowContextMenu(object))
    {
    case CATALOG_COMMAND_ADD:
        OnRowAdd();
        break;
    case CATALOG_COMMAND_EDIT:
        OnRowEdit(true);
        break;
    case CATALOG_COMMAND_DELETE:
        OnRowDelete(row);
        break;
    case CATALOG_COMMAND_EXPORT:
        OnExport();
        break;
    default:
        break;
    }
}

void CCatalog::ListContextMenu(int row, int column, int code)
{
    OnListContextMenu(row, column, code);
}

void CCatalog::SetResourcesByLocale()
{
}

void CCatalog::OnRowDelete(int)
{
}

// ---------------------------------------------------------- connection, keys

void CCatalog::OnConnectionEvent(int connected)
{
    // The dialogs hear of the change before the rows go, since Clear also empties the edit form.
    if (m_dlgEdit)
        m_dlgEdit->OnConnectionEvent(connected);
    if (m_dlgFilters)
        m_dlgFilters->OnConnectionEvent(connected);
    if (!connected && !KeepRowsOnDisconnect())
        Clear();
}

void CCatalog::OnCatalogUpdated(_CATALOG_TYPE, const void*)
{
}

bool CCatalog::ProcessTabFocusMessage(MSG* message)
{
    // Ctrl+Tab is left to others; only Tab and Shift+Tab move between the panes.
    if (message->message != WM_KEYDOWN || message->wParam != VK_TAB || KeyDown(VK_CONTROL) || !m_wndTable)
        return false;
    const bool backward = KeyDown(VK_SHIFT);
    // The order of this array is the order of the ring: table, edit form, templates, filters.
    const HWND panes[] = {VisiblePane(m_wndTable->GetHwnd()), VisiblePane(DialogWindow(m_dlgEdit)),
                          VisiblePane(DialogWindow(m_dlgTemplates)), VisiblePane(DialogWindow(m_dlgFilters))};
    HWND next = FindNextTabPane(panes, 4, message->hwnd, backward ? 1 : 0);
    if (!next)
        return false;
    // The table pane passes the focus on to its list. A dialog gets it on its first control, or on
    // its last when going backward, and takes it itself only if no control is found.
    if (next == m_wndTable->GetHwnd())
        SetFocus(m_wndTable->GetListWnd());
    else if (HWND control = GetFirstDlgTabItem(next, backward ? 1 : 0))
        SetFocus(control);
    else
        SetFocus(next);
    return true;
}

bool CCatalog::ProcessHotKeyMessage(MSG* message)
{
    // With Alt held, a key arrives as WM_SYSKEYDOWN, so both messages are accepted.
    if ((message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) || !m_wndTable)
        return false;
    if (message->wParam == 'F' && KeyDown(VK_CONTROL))
    {
        m_wndTable->CreateOrShowFindDlg();
        return true;
    }
    if (message->wParam == VK_F3)
    {
        m_wndTable->SearchTextForwardOrBackward(KeyDown(VK_SHIFT));
        return true;
    }
    return false;
}

bool CCatalog::ProcessFindTextMessage(MSG* message)
{
    if (!m_wndTable)
        return false;
    if (message->message == CATALOG_MSG_FIND_SEARCH)
    {
        m_wndTable->SearchTextBegin();
        return true;
    }
    if (message->message == CATALOG_MSG_FIND_FOCUS_LIST)
    {
        SetFocus(m_wndTable->GetListWnd());
        return true;
    }
    return false;
}

bool CCatalog::ProcessMessage(MSG* message)
{
    // Only the catalog whose host is the active MDI child handles messages. HWnd is null until the
    // table and its list exist, so it is tested first; otherwise a null active window would count
    // as a match.
    if (!message || !m_globalInfo || !HWnd() || m_globalInfo->GetMdiActive() != HWnd())
        return false;
    // These run before IsDialogMessageA, which handles Tab by itself and would keep the focus
    // inside one dialog. The first handler to answer true ends the search.
    if (ProcessTabFocusMessage(message) || ProcessHotKeyMessage(message) || ProcessFindTextMessage(message))
        return true;
    // The casts give the list a single element type, CDlg*, as its pointers have different
    // classes.
    for (CDlg* dialog : {static_cast<CDlg*>(m_dlgEdit), static_cast<CDlg*>(m_dlgFilters), m_dlgTemplates})
        if (dialog && dialog->GetHwnd() && IsDialogMessageA(dialog->GetHwnd(), message))
            return true;
    return false;
}

void CCatalog::ListVKey(unsigned short key)
{
    const void* selected = SelectedObject();
    switch (key)
    {
    case VK_RETURN:
        OnRowEdit(true);
        break;
    case VK_INSERT:
        // Insert works only from a real row; with nothing selected, or on the empty row, the key
        // does nothing.
        if (selected && !IsEmptyRow(selected))
            OnRowAdd();
        break;
    case VK_DELETE:
        // The row the check looked at: the selected one, not the last
        // clicked one.
        if (IsEnableMenuItem(CATALOG_COMMAND_DELETE) && selected && !IsEmptyRow(selected) && m_wndTable)
            OnRowDelete(m_wndTable->GetSelectedRow());
        break;
    default:
        break;
    }
}

// ----------------------------------------------------------------- rows

void CCatalog::AddEmptyRow()
{
    HWND list = ListWindow();
    if (!list || !m_emptyRow)
        return;
    // The row is added only once, however often this is called, but it is selected on each call.
    // It is known by its address alone: m_emptyRow is the datum of its line.
    if (!m_wndTable->IsObjectInTable(m_emptyRow))
        InsLineWithData(list, reinterpret_cast<LONG_PTR>(m_emptyRow));
    m_wndTable->SetSelectedObject(m_emptyRow, 1);
}

void CCatalog::DelEmptyRow()
{
    HWND list = ListWindow();
    if (list && m_emptyRow && m_wndTable->IsObjectInTable(m_emptyRow))
        DelLineWithData(list, reinterpret_cast<LONG_PTR>(m_emptyRow));
}

int CCatalog::OnCloseApp()
{
    return 0;
}

bool CCatalog::IsObjectInFilter(const void* row, const char* pattern, const void*)
{
    if (!row)
        return false;
    // An empty pattern is no filter, so each row passes, even in a catalog without columns.
    if (!pattern || !*pattern)
        return true;
    std::vector<char> cell(FILTER_CELL_BUFFER, '\0');
    for (int i = 0; i < m_columnCount; ++i)
    {
        // The buffer is shared by all columns. Clearing it keeps the end of a longer cell from
        // matching under a shorter or unwritten one.
        std::fill(cell.begin(), cell.end(), '\0');
        // One byte less than the buffer is offered, 1023 of 1024, and the last byte is set to zero
        // afterwards, so strlen and strstr always find an end.
        GetCellData(row, m_columns[i].id, cell.data(), FILTER_CELL_BUFFER - 1);
        cell.back() = '\0';
        // Only the cell is made upper case, so the pattern must come in upper case already: "Bank"
        // becomes "BANK", which contains "ANK" but not "ank".
        CharUpperBuffA(cell.data(), static_cast<DWORD>(std::strlen(cell.data())));
        if (std::strstr(cell.data(), pattern))
            return true;
    }
    return false;
}

void CCatalog::UpdateObject(const void* row, UpdateOperation operation)
{
    HWND list = ListWindow();
    if (!row || !list)
        return;
    std::string text;
    const void* parameter = nullptr;
    // A removal needs no filter. Without a filter dialog the text stays empty, which lets the row
    // pass.
    if (operation != UPDATE_OPERATION_DELETE && m_dlgFilters)
    {
        text = m_dlgFilters->GetAppliedText();
        parameter = m_dlgFilters->GetInfo();
    }
    const LONG_PTR datum = reinterpret_cast<LONG_PTR>(row);
    if (operation != UPDATE_OPERATION_DELETE)
    {
        // The caller's operation is only a hint here; the filter and the table decide. An update
        // of a row that no longer passes removes it, an update of a passing row not yet listed
        // inserts it, and an insert of a listed row updates it, so no row appears twice.
        const bool passes = IsObjectInFilter(row, text.c_str(), parameter);
        if (!passes)
            operation = UPDATE_OPERATION_DELETE;
        else
            operation = m_wndTable->IsObjectInTable(row) ? UPDATE_OPERATION_UPDATE : UPDATE_OPERATION_INSERT;
    }
    switch (operation)
    {
    case UPDATE_OPERATION_INSERT:
        InsLineWithData(list, datum);
        break;
    case UPDATE_OPERATION_DELETE:
        DelLineWithData(list, datum);
        break;
    case UPDATE_OPERATION_UPDATE:
        UpdateLineWithData(list, datum);
        break;
    }
    // Marked after each kind of change, because earlier search results may no longer fit the rows.
    m_wndTable->SetSearchDirty();
}

void CCatalog::AfterUpdateInfo(const IRequestInfo* request, const void* row)
{
    if (!request || !m_wndTable)
        return;
    const std::string function = request->GetFunction();
    const void* from = request->GetFrom();
    // The sender is an untyped pointer. The two base parts of a catalog may lie at different
    // addresses, so each is compared by itself; a request sent by the edit form also counts as the
    // catalog's own.
    const bool own = from != nullptr &&
                     (from == static_cast<const ICatalog*>(this) || from == static_cast<const ICatalogWindow*>(this) ||
                      (m_dlgEdit && from == static_cast<const CDlg*>(m_dlgEdit)));
    const bool update = function == Requests::UpdateTable || function == Requests::ReplaceTable;
    const bool insert = function == Requests::InsertIntoTable;
    if (update || insert)
    {
        // This must come before the selection below: only after it does IsObjectInTable tell
        // whether the row passed the filter.
        UpdateObject(row, update ? UPDATE_OPERATION_UPDATE : UPDATE_OPERATION_INSERT);
        if (own)
        {
            const bool shown = row && m_wndTable->IsObjectInTable(row);
            if (shown)
                m_wndTable->SetSelectedObject(row, 0);
            else
                m_wndTable->SetSelectedRow(-1, 0);
            // An own change that the filter hides empties the form and, above, clears the
            // selection, so the form doesn't show a row missing from the list. A shown row is
            // loaded again and the focus goes to the form's parent.
            if (m_dlgEdit && m_dlgEdit->GetHwnd())
            {
                m_dlgEdit->SetInfo(shown ? row : nullptr, false);
                if (shown)
                    SetFocus(GetParent(m_dlgEdit->GetHwnd()));
            }
            // Only a change of an existing row concerns the other catalogs.
            if (update && m_globalInfo)
                m_globalInfo->OnCatalogUpdated(request->GetCatalogType(), row);
        }
        else if (update && row && row == SelectedObject() && m_dlgEdit)
            m_dlgEdit->SetInfo(row, false);
        return;
    }
    // A delete only brings the form in line with the present selection; this method takes no line
    // out of the list.
    if (function == Requests::DeleteFromTable && m_dlgEdit)
        m_dlgEdit->SetInfo(SelectedObject(), false);
}

// ------------------------------------------------------------- saved layout

void CCatalog::GetData(CArchive& archive)
{
    if (!m_wndTable)
        return;
    std::string title;
    if (HWND window = m_wndTable->GetHwnd())
    {
        // One byte more than the length is reserved for the closing zero, so a title of 8
        // characters gets a buffer of 9. A length of 0 still gives one byte.
        const int length = GetWindowTextLengthA(window);
        std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
        GetWindowTextA(window, buffer.data(), static_cast<int>(buffer.size()));
        title = buffer.data();
    }
    else
        title = m_wndTable->GetShowParams().title;
    // The length goes first and the bytes follow without a closing zero: a title of 8 characters
    // is the number 8 and 8 bytes. A reader must take them in this order.
    archive << static_cast<UINT>(title.size());
    if (!title.empty())
        archive.Write(title.data(), static_cast<UINT>(title.size()));
}

long CCatalog::GetCatalogData(void** data, int* size)
{
    // Whichever output was given is cleared before the check, so a caller that passes only one of
    // them still gets null or 0.
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    if (!data || !size)
        return 0;
    CMemFile file(LAYOUT_GROW_BYTES);
    {
        CArchive archive(&file, CArchive::store, LAYOUT_BUFFER_BYTES);
        // The stored order is version, title, table data. Changing it changes the format that a
        // saved layout is read in.
        archive << static_cast<UINT>(CATALOG_LAYOUT_VERSION);
        GetData(archive);
        if (m_wndTable)
            m_wndTable->GetTableData(archive);
        // Closing flushes the archive's buffer into the file; without it, up to 4096 bytes could
        // be missing from the length taken below.
        archive.Close();
    }
    // The length is read before Detach, which takes the memory away from the file. From then on
    // the block belongs to the caller, who must release it with free.
    const long length = static_cast<long>(file.GetLength());
    *data = file.Detach();
    *size = static_cast<int>(length);
    return length;
}

unsigned CCatalog::GetVersion()
{
    std::lock_guard<std::mutex> lock(g_catalogVersions.mutex);
    auto found = g_catalogVersions.versions.find(this);
    return found == g_catalogVersions.versions.end() ? CATALOG_LAYOUT_VERSION : found->second;
}

void CCatalog::SetVersion(unsigned version)
{
    std::lock_guard<std::mutex> lock(g_catalogVersions.mutex);
    g_catalogVersions.versions[this] = version;
}

void CCatalog::SetDataLoaded(bool loaded)
{
    m_dataLoaded = loaded;
}

bool CCatalog::IsDataLoaded() const
{
    return m_dataLoaded;
}

// ------------------------------------------------------------ table window

void* const& CCatalog::GetPluginHandle()
{
    return m_pluginHandle;
}

HWND CCatalog::GetWndTable()
{
    return m_wndTable ? m_wndTable->GetHwnd() : nullptr;
}

HWND CCatalog::ListWindow() const
{
    return m_wndTable ? m_wndTable->GetListWnd() : nullptr;
}

HWND CCatalog::HWnd()
{
    // Both the table and its list must exist. The result is the table's parent, the host window
    // that ProcessMessage compares with the active one and whose text GetCurrentTitle reads.
    if (!m_wndTable || !m_wndTable->GetHwnd() || !m_wndTable->GetListWnd())
        return nullptr;
    return GetParent(m_wndTable->GetHwnd());
}

const void* CCatalog::SelectedObject() const
{
    return m_wndTable && m_wndTable->GetListWnd() ? m_wndTable->GetSelectedObject() : nullptr;
}

void CCatalog::WndTableDestroy()
{
    // The table goes first and the pointer is cleared, so anything DeleteCatalog sets off finds no
    // table. That call has to stay the last step, since nothing here may touch the catalog if it
    // ends there.
    delete m_wndTable;
    m_wndTable = nullptr;
    if (m_globalInfo)
        m_globalInfo->DeleteCatalog(this);
}

bool CCatalog::CanClose()
{
    // Without a connection the form isn't asked and the catalog may close. Otherwise a form that
    // answers false to being emptied holds the window open.
    if (!m_globalInfo || !m_globalInfo->Connected())
        return true;
    return !(m_dlgEdit && !m_dlgEdit->SetInfo(nullptr, true));
}

void CCatalog::OnRowSelect()
{
}

void CCatalog::OnRowDelete()
{
}

void CCatalog::OnExport()
{
    if (m_wndTable && m_wndTable->GetHwnd())
        ExportTableDialog(m_wndTable->GetHwnd(), m_wndTable->GetHwnd());
}

int CCatalog::GetColumnID(unsigned index)
{
    // The index counts from 0 without the header element. Before InitWndTable has run there are no
    // columns and the answer is -1.
    return m_columns && index < static_cast<unsigned>(m_columnCount) ? m_columns[index].id : -1;
}

ListDataTypes CCatalog::GetColumnType(unsigned index)
{
    return m_columns && index < static_cast<unsigned>(m_columnCount) ? static_cast<ListDataTypes>(m_columns[index].type)
                                                                     : LDT_NONE;
}

void CCatalog::LockUI()
{
    if (HWND list = ListWindow())
        m_lockList->Lock(list);
    // The getters give a dialog its window on first use, so locking can create the edit form and
    // the filter bar.
    if (CDlgCatalog* edit = GetDlgEdit())
        m_lockEdit->Lock(edit->GetHwnd());
    if (CDlgFilters* filters = GetDlgFilters())
        m_lockFilters->Lock(filters->GetHwnd());
}

void CCatalog::UnLockUI()
{
    // The last lock subclassed the shared parent last: it goes first.
    m_lockFilters->Unlock();
    m_lockEdit->Unlock();
    m_lockList->Unlock();
}

_COLUMN_PARAM* CCatalog::Columns()
{
    return m_columns;
}

void CCatalog::DlgOnSave(const void* row, bool insert)
{
    // The function is set before SendAlert. AfterUpdateInfo later tells inserts from updates by
    // these same names.
    if (IRequestInfo* request = GetCatalogReqInfo())
        request->SetFunction(insert ? Requests::InsertIntoTable : Requests::UpdateTable);
    try
    {
        SendAlert(row);
    }
    catch (const std::runtime_error& error)
    {
        // The error is only shown and the method goes on, so the empty row is removed whether or
        // not the sending worked.
        MessageBoxA(DialogWindow(m_dlgEdit), error.what(), velcore::CoreText(TEXT_ERROR).c_str(), MB_ICONERROR);
    }
    // Notices are held back only for an insert, so that removing the typed row doesn't reach the
    // catalog as a change of selection.
    Quietly(m_wndTable, insert, [this] { DelEmptyRow(); });
}

void CCatalog::DlgOnCancel(bool insert)
{
    Quietly(m_wndTable, insert, [this] { DelEmptyRow(); });
    // The selection is read after the empty row has gone, so the form returns to a real row or to
    // none.
    if (m_dlgEdit)
        m_dlgEdit->SetInfo(SelectedObject(), false);
}

void CCatalog::SetSelectedObject(const void* row, int quiet)
{
    if (m_wndTable)
        m_wndTable->SetSelectedObject(row, quiet);
}

int CCatalog::GetCatalogPermId()
{
    return 0;
}

bool CCatalog::IsEnableMenuItem(int command)
{
    // Only adding, editing and deleting depend on connection and rights; other commands, such as
    // export, are always enabled.
    if (command != CATALOG_COMMAND_ADD && command != CATALOG_COMMAND_EDIT && command != CATALOG_COMMAND_DELETE)
        return true;
    if (!m_globalInfo || !m_globalInfo->Connected())
        return false;
    const void* selected = SelectedObject();
    // While the empty row is selected, all three are off, adding included: one new row is typed at
    // a time.
    if (IsEmptyRow(selected))
        return false;
    const MyRolePerms& perms = MyRolePerms::Instance();
    if (command == CATALOG_COMMAND_ADD)
        return perms.CanEdit(GetCatalogPermId(), true);
    // Adding was answered above because it needs no selected row; editing and deleting do.
    if (!selected)
        return false;
    return command == CATALOG_COMMAND_EDIT ? perms.CanEdit(GetCatalogPermId(), false)
                                           : perms.CanDelete(GetCatalogPermId());
}

std::string CCatalog::GetCurrentTitle()
{
    HWND host = HWnd();
    if (!host)
        return std::string();
    // Room for 127 characters and the closing zero; a longer title is cut.
    char buffer[CURRENT_TITLE_LIMIT + 1] = {};
    GetWindowTextA(host, buffer, sizeof(buffer));
    return buffer;
}

void CCatalog::InitWndTable(bool filtering, bool formatting)
{
    if (!m_wndTable)
        return;
    _COLUMN_PARAM* columns = nullptr;
    const int count = GetColumnParams(&columns);
    if (!columns || count <= 0)
        return;
    // The table's first element is its header, no column.
    m_columns = columns + 1;
    // With 6 elements from GetColumnParams, 5 are columns, and index 0 is the second element.
    // m_columns points into that array, so the array must outlive the catalog's use of it.
    m_columnCount = count - 1;
    m_wndTable->Init(m_columns, m_columnCount, filtering, formatting);
}

void CCatalog::SetFontSettings(const ZNT_FONT_SETTINGS& fonts)
{
    if (m_wndTable && m_wndTable->GetHwnd())
    {
        m_wndTable->SetFontSettings(fonts);
        RedrawWindow(m_wndTable->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    if (m_dlgEdit)
        m_dlgEdit->SetFontSettings(fonts);
    if (m_dlgFilters)
        m_dlgFilters->SetFontSettings(fonts);
    if (m_dlgTemplates)
        m_dlgTemplates->SetFontSettings(fonts);
}

bool CCatalog::ShowWndCatalog(_SHOW_CATALOG_PARAMS* params, CArchive* archive)
{
    CCursorWait wait;
    if (!params)
        return false;
    IRequestInfo* request = GetCatalogReqInfo();
    if (!m_wndTable)
    {
        // The toolbar is chosen once, when the table object is made; showing the catalog again
        // keeps it.
        const _TOOLBAR_TYPE toolbar =
            request && request->GetTableName() == "CRYPTO_KEY" ? TOOLBAR_CRYPTO_KEYS : TOOLBAR_TABLE;
        HWND host = m_globalInfo ? m_globalInfo->GetPluginModule().firstWindow : nullptr;
        m_wndTable = new CWndTable(this, host, m_pluginCallback, toolbar, m_globalInfo);
    }
    _CREATE_CATALOG record;
    record.text = params->title;
    record.catalogType = request ? request->GetCatalogType() : 0;
    record.hostText = params->hostText;
    if (m_wndTable->IsWindow())
    {
        // Shown already: the host only brings it up again.
        record.table = m_wndTable->GetHwnd();
        record.editDialog = DialogWindow(GetDlgEdit());
        record.templates = DialogWindow(GetDlgTemplates());
        record.filters = DialogWindow(GetDlgFilters());
        return m_globalInfo && m_globalInfo->OnCreateCatalog(m_pluginHandle, &record) == 0;
    }
    // On failure the table object stays without a window, and the next call tries to create the
    // window again with the same object.
    if (!m_wndTable->Create(params->parent, params->title.c_str(), WS_CHILD))
        return false;
    m_wndTable->SetShowParams(*params);
    // The columns are set up before a saved layout is restored onto them and before Fill adds
    // rows. The window is made visible only after that, so it appears complete.
    InitWndTable(params->filtering, params->formatting);
    if (archive)
        m_wndTable->Restore(*archive, GetVersion());
    if (m_dataLoaded)
        Fill();
    m_wndTable->SetVisible(TRUE);
    record.catalog = this;
    record.table = m_wndTable->GetHwnd();
    // The getters answer null without the table's window, so they are called only after Create has
    // succeeded.
    record.editDialog = DialogWindow(GetDlgEdit());
    record.templates = DialogWindow(GetDlgTemplates());
    record.filters = DialogWindow(GetDlgFilters(params->windowNumber, params->restored != 0));
    record.lastValue = params->restored ? 0 : params->lastValue;
    if (m_globalInfo)
        m_globalInfo->OnCreateCatalog(m_pluginHandle, &record);
    SetFocus(m_wndTable->GetListWnd());
    return true;
}
