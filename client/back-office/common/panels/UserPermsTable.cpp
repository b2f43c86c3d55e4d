/*
 * Shows the rights of a user or role in two lists, by class and by market, of which one is visible
 * at a time. CUserPermsPanel keeps two maps of entries it does not own; Fill walks one of them and
 * adds a row for each entry that passes the filter text and the choice between all rows and rows
 * with rights. Each row carries the address of its entry, and that address is used to find,
 * redraw, select or delete the row and to produce its cell texts. The panel's m_activeList decides
 * which table a call reaches, so Init must succeed first, and after DestroyLists such calls do
 * nothing. Entries must outlive their rows: ClearAll comes before they are freed.
 */
#include "common/panels/UserPermsTable.h"

#include "common/Vocabulary.h"
#include "kit/RowvaneControl.h"

#include "velcore/dialogs/WinApiHelper.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/VlkClasses.h"
#include "velcore/plugin/GlobalInfo.h"

#include <rowvane.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
using korrin::Text;

// Column 0 leads each table and is no column of the list.
const _COLUMN_PARAM g_byClassColumns[] = {
    {0, 0, 30, LDT_INT32},     {1, 50170, 95, LDT_TEXT3}, {2, 2373, 200, LDT_TEXT3}, {3, 24502, 85, LDT_TEXT3},
    {4, 40567, 65, LDT_TEXT3}, {5, 25133, 90, LDT_TEXT3}, {6, 25134, 65, LDT_TEXT3}, {7, 25135, 32, LDT_INT32},
};
// Entry n describes what BY_MARKET_CELLS[n - 1] shows, so a column added, removed or moved here
// needs the same change there. The class columns go with BY_CLASS_CELLS in the same way.
const _COLUMN_PARAM g_byMarketColumns[] = {
    {0, 0, 30, LDT_INT32},      {1, 2140, 55, LDT_INT32},  {2, 2377, 230, LDT_TEXT3}, {3, 40567, 88, LDT_TEXT3},
    {4, 25133, 130, LDT_TEXT3}, {5, 25134, 80, LDT_TEXT3}, {6, 25135, 50, LDT_TEXT3},
};
// Both counts include the leading column 0: 8 here for 7 visible columns, 7 below for 6.
constexpr int BY_CLASS_COLUMNS = static_cast<int>(sizeof(g_byClassColumns) / sizeof(g_byClassColumns[0]));
constexpr int BY_MARKET_COLUMNS = static_cast<int>(sizeof(g_byMarketColumns) / sizeof(g_byMarketColumns[0]));

std::string Lower(std::string text)
{
    // Lowers in place by the Windows ANSI rules, so letters outside ASCII are folded too.
    if (!text.empty())
        CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// Copies the text into the cell buffer; 1 when something was written.
int PutCell(char* buffer, int size, const std::string& text)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // One byte is kept for the terminator and longer text is cut: "abcdef" in a buffer of 4
    // becomes "abc". An empty text still counts as written.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return 1;
}

bool Checked(HWND dialog, int id)
{
    return dialog != nullptr && IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

std::string DialogText(HWND dialog, int id)
{
    HWND control = dialog ? GetDlgItem(dialog, id) : nullptr;
    if (control == nullptr)
        return {};
    // One more byte than the text, for the terminator GetWindowTextA writes. The reported length
    // may exceed the real one, so the string is then cut to what was read.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    const int read = GetWindowTextA(control, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(read, 0)));
    return text;
}

// The address is the row's identity in the list. A copy of an entry, even with the same
// identifier, does not find the row.
LONG_PTR Datum(PERM_DESC* entry)
{
    return reinterpret_cast<LONG_PTR>(entry);
}
} // namespace

namespace korrin::rights
{
std::string RoleText(int role)
{
    switch (role)
    {
    case 1:
        return Text(25491);
    case 2:
        return Text(24518);
    case 3:
        return Text(25470);
    case 4:
        return "<...>";
    default:
        return {};
    }
}

// The caller passes the filter already lowered; the entry's side is lowered here. Any part of the
// key or name may match: in the market table "10" finds identifier 210, while the class table
// looks in the code instead of the identifier.
bool MatchesFilter(const PERM_DESC& entry, int kind, const std::string& lowerFilter)
{
    if (lowerFilter.empty())
        return true;
    const std::string key = kind == 1 ? entry.GetCode() : std::to_string(entry.GetID());
    if (Lower(key).find(lowerFilter) != std::string::npos)
        return true;
    return Lower(entry.GetName()).find(lowerFilter) != std::string::npos;
}

bool ShownByRights(const PERM_DESC& entry, int kind, bool showAll)
{
    if (showAll || !entry.GetMode().empty())
        return true;
    // A market without letters of its own still counts as having rights when its common or its
    // partial modes are filled.
    return kind == 2 && entry.m_marketModes != nullptr &&
           !(entry.m_marketModes->m_commonModes.empty() && entry.m_marketModes->m_partialModes.empty());
}

// Drops a lone letter that stands for no right of its own in the class's type. The whole text is
// compared, case included: for type 12 "O" becomes empty but "OX" stays, and for an ordinary class
// "c" becomes empty. A row left empty is then hidden unless all rows are asked for.
std::string StoredClassMode(const PERM_DESC& entry)
{
    const std::string& mode = entry.GetMode();
    if (entry.GetType() == 12)
        return mode == "O" ? std::string() : mode;
    if (entry.GetType() == 11 || IsVlkClass(entry.GetType(), entry.GetBehaviorSpecial()))
        return mode;
    return mode == "c" ? std::string() : mode;
}
} // namespace korrin::rights

using namespace korrin::rights;

// ------------------------------------------------------------ a table

CUserPermsTable::CUserPermsTable(CGlobalInfo* globalInfo, int listId, int kind)
    : m_globalInfo(globalInfo), m_listId(listId), m_kind(kind)
{
}

CUserPermsTable::~CUserPermsTable() = default;

void CUserPermsTable::RestoreListSettings()
{
    if (m_list == nullptr)
        return;
    // Nothing is ever kept: an empty list of each.
    ListSetFiltersEx2(m_list, 0, nullptr);
    ListSetFormattingEx2(m_list, 0, nullptr);
}

void CUserPermsTable::DestroyList()
{
    if (m_list == nullptr)
        return;
    // The list's own data is released while the window may still exist. The window can already
    // have gone with its dialog, hence the IsWindow check.
    DestroyRowvane(m_list);
    if (IsWindow(m_list))
        DestroyWindow(m_list);
    // Makes a second call do nothing, which matters because the destructors call this again after
    // DestroyLists.
    m_list = nullptr;
}

int CUserPermsTable::Init(HWND dialog, ListTextCallback text, const _COLUMN_PARAM* columns, int count,
                          ListCompareCallback order, CUserPermsPanel* panel)
{
    HWND list = dialog ? GetDlgItem(dialog, m_listId) : nullptr;
    if (list == nullptr)
        return 0;
    const ZNT_FONT_SETTINGS* fonts = m_globalInfo ? m_globalInfo->GetFontSettings() : nullptr;
    // m_list is set after this has succeeded. After a failure it keeps its earlier value, null at
    // first, and the other methods then do nothing.
    if (!InitRowvane(m_globalInfo, list, text, columns, count, order, -1, reinterpret_cast<long>(panel), fonts))
        return 0;
    m_list = list;
    m_columns = columns;
    m_columnCount = count;
    return 1;
}

void CUserPermsTable::Fill(HWND dialog, const std::map<int, PERM_DESC*>& rights)
{
    DeleteAllRows();
    // The filter text and the choice of rows are kept as they were at this fill;
    // ApplyFilterIfChanged compares the controls with them to decide whether a new fill is needed.
    m_filterText = DialogText(dialog, IDC_PERMS_FILTER);
    m_showAll = Checked(dialog, IDC_ALL);
    for (const auto& entry : rights)
        AddIfMatches(entry.second);
    if (m_list == nullptr)
        return;
    SetSelection(m_list, korrin::wnd::DefaultIndexByCurrentRow(1, m_list), TRUE);
    SendMessageA(m_list, LIST_REFRESH_MESSAGE, 0, 0);
}

void CUserPermsTable::AddIfMatches(PERM_DESC* entry)
{
    if (entry == nullptr || m_list == nullptr)
        return;
    if (!MatchesFilter(*entry, m_kind, Lower(m_filterText)) || !ShownByRights(*entry, m_kind, m_showAll))
        return;
    // The row holds a bare address and owns nothing: the entry has to live until the row is
    // deleted.
    PushBackWithData(m_list, Datum(entry));
}

void CUserPermsTable::DeleteAllRows()
{
    if (m_list)
        DelLines(m_list, 1, -1);
}

void CUserPermsTable::DeleteRow(PERM_DESC* entry)
{
    if (m_list && entry)
        DelLineWithData(m_list, Datum(entry));
}

PERM_DESC* CUserPermsTable::SelectedEntry() const
{
    if (m_list == nullptr)
        return nullptr;
    const int row = GetSelection(m_list);
    if (row < 0)
        return nullptr;
    // A row without data answers a marker value, which must not be taken for an address.
    const LONG_PTR datum = GetUserDataByCurrentRow(m_list, row);
    return datum == ROWVANE_NO_DATA ? nullptr : reinterpret_cast<PERM_DESC*>(datum);
}

void CUserPermsTable::SelectEntry(PERM_DESC* entry)
{
    if (m_list == nullptr || entry == nullptr)
        return;
    SetSelectionWithData(m_list, Datum(entry), TRUE);
    ScrollInWithData(m_list, Datum(entry));
}

void CUserPermsTable::RedrawEntry(PERM_DESC* entry)
{
    if (m_list && entry)
        UpdateLineWithData(m_list, Datum(entry));
}

// Swaps the visible list. If this table has no list, the other one is shown again and 0 tells the
// caller to keep its active list as it was.
int CUserPermsTable::Activate(HWND other)
{
    if (other)
        ShowWindow(other, SW_HIDE);
    if (m_list)
    {
        ShowWindow(m_list, SW_SHOW);
        return 1;
    }
    if (other)
        ShowWindow(other, SW_SHOW);
    return 0;
}

// Redraws the row of an entry that has just been edited. If the list no longer shows it, the user
// chooses: OK keeps the change and reports a selection notice to the parent, Cancel puts the kept
// copy back and selects the row again. revert is set to 1 on Cancel and otherwise left alone, so
// the caller must initialise it.
void CUserPermsTable::UpdateRow(PERM_DESC* entry, const PERM_DESC& kept, int& revert, bool keepPosition)
{
    if (m_list == nullptr || entry == nullptr)
        return;
    int row = UpdateLineWithData(m_list, Datum(entry));
    if (row < 0)
    {
        HWND owner = GetParent(m_list);
        const int answer =
            MessageBoxA(owner, Text(TEXT_ROW_HIDDEN).c_str(), Text(TEXT_PLEASE_NOTE).c_str(), MB_OKCANCEL);
        if (answer == IDOK)
        {
            ROWVANE_NOTIFY notice{};
            notice.code = NOTICE_SELECTION;
            // Window handles have 32 significant bits even in 64-bit Windows, so the narrower
            // field is enough.
            notice.list = static_cast<LONG>(reinterpret_cast<UINT_PTR>(m_list));
            // SendMessage returns after the parent has handled the notice, so a notice on the
            // stack is enough.
            SendMessageA(owner, LIST_NOTIFY_MESSAGE, NOTICE_SELECTION, reinterpret_cast<LPARAM>(&notice));
            return;
        }
        *entry = kept;
        // Assignment keeps the target's market modes record: the kept text
        // goes back too.
        if (entry->m_marketModes && kept.m_marketModes)
            *entry->m_marketModes = *kept.m_marketModes;
        revert = 1;
        // The row is looked up again because the restored entry may be visible once more; its new
        // position decides whether to scroll below.
        row = UpdateLineWithData(m_list, Datum(entry));
        SetSelectionWithData(m_list, Datum(entry), TRUE);
    }
    if (row >= 0 && !keepPosition)
        ScrollInWithData(m_list, Datum(entry));
}

// Gives the direction the sort command would set, 1 unless an existing sort is to be turned round.
// In the class table (default column 0) sorted by column 3 with direction 1, choosing column 3
// gives 0 and choosing column 5 gives 1.
int CUserPermsTable::SortDirection(bool sorted, int sortColumn, int direction, int column, int defaultColumn)
{
    if (!sorted || column < 0)
        return 1;
    const int reversed = direction == 0 ? 1 : 0;
    if (column == 0)
        return sortColumn == defaultColumn ? reversed : 1;
    return sortColumn == column && sortColumn != defaultColumn ? reversed : 1;
}

void CUserPermsTable::ShowSortMenu()
{
    if (m_list == nullptr)
        return;
    POINT local{};
    GetCursorPos(&local);
    ScreenToClient(m_list, &local);
    // Counted from 0 over the visible columns, and negative when the pointer is over none of them;
    // the sort item is then left out.
    const int column = GetColumnByPoint(m_list, local.x, nullptr);
    SORTFIELD first{};
    const bool sorted = ListGetSortFields(m_list, 1, &first) > 0;
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return;
    if (column >= 0)
    {
        std::string title;
        // The descriptors have the extra column 0 in front, so list column 0 takes its title from
        // entry 1. Past the last entry the title stays empty.
        if (m_columns && column + 1 < m_columnCount)
            title = Text(static_cast<unsigned>(m_columns[column + 1].textId));
        const std::string item = Text(TEXT_SORT_BY) + " [" + title + "]";
        AppendMenuA(menu, MF_STRING, SORT_BY_COMMAND, item.c_str());
    }
    UINT offFlags = MF_STRING;
    // With no sort in force, "off" is shown as the current state and cannot be chosen.
    if (!sorted && column >= 0)
        offFlags |= MF_CHECKED | MF_GRAYED;
    AppendMenuA(menu, offFlags, SORT_OFF_COMMAND, Text(TEXT_SORT_OFF).c_str());
    const int defaultColumn = m_kind == 1 ? 0 : 1;
    const int direction = SortDirection(sorted, first.column, first.direction, column, defaultColumn);
    const int command = velcore::TrackMenuAtCursor(menu, GetParent(m_list));
    if (command == static_cast<int>(SORT_OFF_COMMAND))
        ListSetSortFields(m_list, 0, nullptr);
    else if (command == static_cast<int>(SORT_BY_COMMAND) && column >= 0)
    {
        const SORTFIELD field{column, direction};
        ListSetSortFields(m_list, 1, &field);
    }
}

CUserPermsByClass::CUserPermsByClass(CGlobalInfo* globalInfo) : CUserPermsTable(globalInfo, IDC_CLASS_LIST, 1)
{
}
CUserPermsByClass::~CUserPermsByClass()
{
    // A virtual call in a destructor goes no further down than this class; the qualified name says
    // so. The base destructor does not destroy the list, so it has to happen here.
    CUserPermsByClass::DestroyList();
}
void CUserPermsByClass::DestroyList()
{
    CUserPermsTable::DestroyList();
}

CUserPermsByMarket::CUserPermsByMarket(CGlobalInfo* globalInfo) : CUserPermsTable(globalInfo, IDC_MARKET_LIST, 2)
{
}
CUserPermsByMarket::~CUserPermsByMarket()
{
    CUserPermsByMarket::DestroyList();
}
void CUserPermsByMarket::DestroyList()
{
    CUserPermsTable::DestroyList();
}

// ------------------------------------------------------------ the panel

CUserPermsPanel::CUserPermsPanel(CGlobalInfo* globalInfo)
    : m_byClass(std::make_unique<CUserPermsByClass>(globalInfo)),
      m_byMarket(std::make_unique<CUserPermsByMarket>(globalInfo)), m_kept(std::make_unique<PERM_DESC>())
{
}

CUserPermsPanel::~CUserPermsPanel()
{
    if (m_kept)
    {
        // The kept copy has its own market modes record, made in KeepSelection and released by
        // hand here and in ForgetSelection.
        delete m_kept->m_marketModes;
        m_kept->m_marketModes = nullptr;
    }
}

// Prepares both lists and starts with the classes on show and all rows wanted. If either list
// fails it answers 0 before an active list is chosen; on a new panel the calls that go through
// ActiveTable then do nothing.
int CUserPermsPanel::Init(HWND dialog)
{
    if (!m_byClass || !m_byMarket || dialog == nullptr)
        return 0;
    m_dialog = dialog;
    CheckDlgButton(dialog, IDC_SHOW_CLASSES, BST_CHECKED);
    CheckDlgButton(dialog, IDC_SHOW_MARKETS, BST_UNCHECKED);
    CheckRadioButton(dialog, IDC_WITH_PERMS, IDC_ALL, IDC_ALL);
    if (!m_byClass->Init(dialog, &ByClassCellText, g_byClassColumns, BY_CLASS_COLUMNS, &ByClassDefaultOrder, this) ||
        !m_byMarket->Init(dialog, &ByMarketCellText, g_byMarketColumns, BY_MARKET_COLUMNS, &ByMarketDefaultOrder, this))
        return 0;
    // The market list is named active first so that Activate hides it while showing the class
    // list.
    m_activeList = m_byMarket->List();
    if (m_byClass->Activate(m_activeList))
        m_activeList = m_byClass->List();
    for (CUserPermsTable* table :
         {static_cast<CUserPermsTable*>(m_byClass.get()), static_cast<CUserPermsTable*>(m_byMarket.get())})
        SetStyleEx(table->List(), -1, -1, 0, 2, 0x800080, -1, -1, 0, 2, 0x800080);
    return 1;
}

// The entry stays the caller's, and its letters may be changed in place. A second entry with the
// same identifier replaces the first in the map; no row appears until the table is refilled.
void CUserPermsPanel::AddClassPerm(PERM_DESC* entry)
{
    if (entry == nullptr)
        return;
    const std::string mode = StoredClassMode(*entry);
    if (mode != entry->GetMode())
        entry->SetMode(mode);
    m_classPerms[entry->GetID()] = entry;
}

void CUserPermsPanel::AddMarketPerm(PERM_DESC* entry)
{
    if (entry)
        m_marketPerms[entry->GetID()] = entry;
}

void CUserPermsPanel::RefillClassTable()
{
    m_byClass->Fill(m_dialog, m_classPerms);
}

void CUserPermsPanel::RefillMarketTable()
{
    m_byMarket->Fill(m_dialog, m_marketPerms);
}

// Fills the visible table alone; the hidden one keeps its rows and the filter they were made with.
void CUserPermsPanel::RefillActiveTable()
{
    switch (GetActiveTableKind())
    {
    case 1:
        RefillClassTable();
        break;
    case 2:
        RefillMarketTable();
        break;
    default:
        break;
    }
}

void CUserPermsPanel::ClearAll()
{
    if (!m_byClass || !m_byMarket)
        return;
    // Rows go before the maps. Once this returns, neither the lists nor the maps refer to the
    // entries and their owner may free them.
    m_byClass->DeleteAllRows();
    m_byMarket->DeleteAllRows();
    m_classPerms.clear();
    m_marketPerms.clear();
}

// Takes the row out of the visible list; the entry stays in the panel's map and is not freed.
void CUserPermsPanel::DeletePerm(PERM_DESC* entry)
{
    if (CUserPermsTable* table = ActiveTable())
        table->DeleteRow(entry);
}

CUserPermsTable* CUserPermsPanel::ActiveTable() const
{
    // Tested first because a table without a window also has a null list and would otherwise
    // match.
    if (m_activeList == nullptr)
        return nullptr;
    if (m_activeList == m_byClass->List())
        return m_byClass.get();
    if (m_activeList == m_byMarket->List())
        return m_byMarket.get();
    return nullptr;
}

int CUserPermsPanel::GetActiveTableKind() const
{
    const CUserPermsTable* table = ActiveTable();
    return table ? table->Kind() : 0;
}

PERM_DESC* CUserPermsPanel::GetSelectedPerm(HWND list) const
{
    const CUserPermsTable* table = ActiveTable();
    // A list that is not the active one gives null, even if it has a selected row of its own.
    return table && list == m_activeList ? table->SelectedEntry() : nullptr;
}

void CUserPermsPanel::SelectPerm(PERM_DESC* entry)
{
    if (CUserPermsTable* table = ActiveTable())
        table->SelectEntry(entry);
}

// Works on the class table whether or not it is visible, and ignores an identifier the class map
// does not hold.
void CUserPermsPanel::UpdatePerm(PERM_DESC* entry)
{
    if (entry && m_classPerms.count(entry->GetID()))
        m_byClass->RedrawEntry(entry);
}

void CUserPermsPanel::UpdateSelectedRow(PERM_DESC* entry, const PERM_DESC& kept, int& revert, bool keepPosition)
{
    if (CUserPermsTable* table = ActiveTable())
        table->UpdateRow(entry, kept, revert, keepPosition);
}

void CUserPermsPanel::KeepSelection()
{
    m_keptKind = GetActiveTableKind();
    const CUserPermsTable* table = ActiveTable();
    if (PERM_DESC* selected = table ? table->SelectedEntry() : nullptr)
    {
        *m_kept = *selected;
        // Assigning an entry leaves the target's modes record alone, so the contents are copied
        // separately. Sharing the pointer would let the panel delete a record that belongs to the
        // selected entry.
        if (selected->m_marketModes)
        {
            if (m_kept->m_marketModes == nullptr)
                m_kept->m_marketModes = new MARKET_STRING_MODES(*selected->m_marketModes);
            else
                *m_kept->m_marketModes = *selected->m_marketModes;
        }
    }
}

void CUserPermsPanel::ForgetSelection()
{
    m_keptKind = 0;
    delete m_kept->m_marketModes;
    m_kept->m_marketModes = nullptr;
    m_kept = std::make_unique<PERM_DESC>();
}

// Reads the map and not the list, so it also works for rows the filter hides and after the lists
// are destroyed. An unknown class gives an empty text, which CPermsByClasses::GetClassCode
// replaces with the identifier.
std::string CUserPermsPanel::GetClassCode(int id) const
{
    const auto found = m_classPerms.find(id);
    return found != m_classPerms.end() && found->second ? found->second->GetCode() : std::string();
}

std::string CUserPermsPanel::GetFilterText() const
{
    return DialogText(m_dialog, IDC_PERMS_FILTER);
}

bool CUserPermsPanel::IsAllChecked() const
{
    return Checked(m_dialog, IDC_ALL);
}

// Setting a button's check from code sends no click, so the table is switched explicitly.
void CUserPermsPanel::ShowClasses()
{
    CheckDlgButton(m_dialog, IDC_SHOW_CLASSES, BST_CHECKED);
    CheckDlgButton(m_dialog, IDC_SHOW_MARKETS, BST_UNCHECKED);
    SwitchTable(IDC_SHOW_CLASSES);
}

void CUserPermsPanel::ShowMarkets()
{
    CheckDlgButton(m_dialog, IDC_SHOW_CLASSES, BST_UNCHECKED);
    CheckDlgButton(m_dialog, IDC_SHOW_MARKETS, BST_CHECKED);
    SwitchTable(IDC_SHOW_MARKETS);
}

void CUserPermsPanel::SwitchTable(int id)
{
    CUserPermsTable* wanted = nullptr;
    if (id == IDC_SHOW_CLASSES)
        wanted = m_byClass.get();
    else if (id == IDC_SHOW_MARKETS)
        wanted = m_byMarket.get();
    // An unknown identifier, or the table already on show, changes nothing. Without this test
    // Activate would hide and show the same window.
    if (wanted == nullptr || wanted->List() == m_activeList)
        return;
    if (wanted->Activate(m_activeList))
        m_activeList = wanted->List();
}

void CUserPermsPanel::OnCommand(unsigned code, int id)
{
    switch (id)
    {
    case IDC_PERMS_FILTER:
        if (code == EN_CHANGE && m_dialog)
        {
            CheckInputText(GetDlgItem(m_dialog, IDC_PERMS_FILTER), static_cast<WORD>(code), PERMS_FILTER_LIMIT,
                           &is_valid_input);
            // Setting a timer with the same identifier starts it afresh, so a run of keystrokes
            // leads to one refill, after a pause of PERMS_FILTER_DELAY_MS.
            SetTimer(m_dialog, PERMS_FILTER_TIMER, PERMS_FILTER_DELAY_MS, nullptr);
        }
        break;
    case IDC_PERMS_FILTER_CLEAR:
        if (code == BN_CLICKED && m_dialog)
        {
            // Drops a refill still waiting from earlier typing, as the field is about to be
            // emptied.
            KillTimer(m_dialog, PERMS_FILTER_TIMER);
            if (!GetFilterText().empty())
            {
                SetDlgItemTextA(m_dialog, IDC_PERMS_FILTER, "");
                // Emptying the field starts the timer again: this fill is the one.
                KillTimer(m_dialog, PERMS_FILTER_TIMER);
                RefillActiveTable();
            }
        }
        break;
    case IDC_SHOW_CLASSES:
    case IDC_SHOW_MARKETS:
        if (code == BN_CLICKED)
            ApplyFilterIfChanged();
        break;
    case IDC_WITH_PERMS:
    case IDC_ALL:
        if (code == BN_CLICKED)
            OnWithPermsChanged();
        break;
    default:
        break;
    }
}

void CUserPermsPanel::OnFilterTimer()
{
    // A window timer repeats until it is killed; one refill per pause is wanted.
    if (m_dialog)
        KillTimer(m_dialog, PERMS_FILTER_TIMER);
    ApplyFilterIfChanged();
}

void CUserPermsPanel::ApplyFilterIfChanged()
{
    const CUserPermsTable* table = ActiveTable();
    if (table == nullptr)
        return;
    // Matching ignores case, so changing "ab" to "AB" would give the same rows and causes no
    // refill.
    const bool textDiffers = Lower(GetFilterText()) != Lower(table->FilterText());
    if (textDiffers || IsAllChecked() != table->ShowAll())
        RefillActiveTable();
}

// Asks for the refill through the page's list notice instead of filling here, so that the page's
// editor takes part. If neither button is checked, IDC_ALL is reported.
void CUserPermsPanel::OnWithPermsChanged()
{
    if (m_dialog == nullptr)
        return;
    const int checked = Checked(m_dialog, IDC_WITH_PERMS) ? IDC_WITH_PERMS : IDC_ALL;
    SendMessageA(m_dialog, LIST_NOTIFY_MESSAGE, NOTICE_REFILL, reinterpret_cast<LPARAM>(GetDlgItem(m_dialog, checked)));
}

void CUserPermsPanel::OnSortMenu(int listId)
{
    if (listId == IDC_CLASS_LIST)
        m_byClass->ShowSortMenu();
    else if (listId == IDC_MARKET_LIST)
        m_byMarket->ShowSortMenu();
}

void CUserPermsPanel::OnListStateChanged(int)
{
    // The counts are read and nothing is kept from them.
    if (m_activeList == nullptr)
        return;
    ListGetSortFields(m_activeList, 0, nullptr);
    ListGetFiltersEx2(m_activeList, 0, nullptr);
    ListGetFormattingEx2(m_activeList, 0, nullptr);
}

void CUserPermsPanel::RestoreActiveListSettings()
{
    if (CUserPermsTable* table = ActiveTable())
        table->RestoreListSettings();
}

void CUserPermsPanel::DestroyLists()
{
    m_byClass->DestroyList();
    m_byMarket->DestroyList();
    // Without this the panel would go on comparing against a window that no longer exists. The
    // maps are left as they are.
    m_activeList = nullptr;
}

// ------------------------------------------------------------ callbacks

namespace
{
// What a column of the two rights lists shows: the by-market list has the
// identifier first and no market, and marks an unknown code count "<...>".
enum class PermCell
{
    Code,
    Id,
    Name,
    Market,
    Role,
    Firm,
    CodeAtDealer,
    CodeCount,
    CodeCountOrUnknown
};
// Columns 1.. of each list.
constexpr PermCell BY_CLASS_CELLS[] = {PermCell::Code, PermCell::Name,         PermCell::Market,   PermCell::Role,
                                       PermCell::Firm, PermCell::CodeAtDealer, PermCell::CodeCount};
// The position gives the column: list column 1 shows the identifier, column 6 the code count. Keep
// the order in step with g_byMarketColumns.
constexpr PermCell BY_MARKET_CELLS[] = {PermCell::Id,   PermCell::Name,         PermCell::Role,
                                        PermCell::Firm, PermCell::CodeAtDealer, PermCell::CodeCountOrUnknown};

// Writes one cell for either list; the array's length N bounds the column, so both callbacks share
// the check. 0 means nothing was written.
template <std::size_t N>
int PermCellText(const PermCell (&cells)[N], LONG_PTR datum, int column, char* buffer, int size,
                 tagROWVANE_NUMBER* number)
{
    const auto* entry = reinterpret_cast<const PERM_DESC*>(datum);
    // The datum is checked before the entry is touched: a row without data carries the marker
    // value, not an address. Columns count from 1 here, hence the - 1 below.
    if (entry == nullptr || datum == ROWVANE_NO_DATA || column < 1 || column > static_cast<int>(N))
        return 0;
    switch (cells[column - 1])
    {
    case PermCell::Code:
        return PutCell(buffer, size, entry->GetCode());
    case PermCell::Id:
        // Columns declared LDT_INT32 hand over the number beside its text; the list may pass null
        // for it.
        if (number)
            number->asInt = entry->GetID();
        return PutCell(buffer, size, std::to_string(entry->GetID()));
    case PermCell::Name:
        return PutCell(buffer, size, entry->GetName());
    case PermCell::Market:
        return PutCell(buffer, size, entry->GetMarketName());
    case PermCell::Role:
        return PutCell(buffer, size, korrin::rights::RoleText(entry->GetRole()));
    case PermCell::Firm:
        return PutCell(buffer, size, entry->GetFirmCode());
    case PermCell::CodeAtDealer:
        return PutCell(buffer, size, entry->GetCodeAtDealer());
    case PermCell::CodeCount:
        if (number)
            number->asInt = entry->GetQtyCodes();
        return PutCell(buffer, size, std::to_string(entry->GetQtyCodes()));
    case PermCell::CodeCountOrUnknown:
        // A count of -1 shows as "<...>", 3 as "3". This column is declared as text, so no number
        // is handed over.
        return PutCell(buffer, size, entry->GetQtyCodes() == -1 ? "<...>" : std::to_string(entry->GetQtyCodes()));
    }
    return 0;
}
} // namespace

int CALLBACK CUserPermsPanel::ByClassCellText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size,
                                              tagROWVANE_NUMBER* number)
{
    return PermCellText(BY_CLASS_CELLS, datum, column, buffer, size, number);
}

int CALLBACK CUserPermsPanel::ByMarketCellText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size,
                                               tagROWVANE_NUMBER* number)
{
    return PermCellText(BY_MARKET_CELLS, datum, column, buffer, size, number);
}

// Sorts by code, then by name when the codes are equal. The comparison is by bytes and minds case,
// so "Z" comes before "a", unlike the filter, which ignores case.
int CALLBACK CUserPermsPanel::ByClassDefaultOrder(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const auto* a = reinterpret_cast<const PERM_DESC*>(first);
    const auto* b = reinterpret_cast<const PERM_DESC*>(second);
    if (a == nullptr || b == nullptr)
        return 1;
    const int byCode = a->GetCode().compare(b->GetCode());
    if (byCode != 0)
        return byCode;
    return a->GetName().compare(b->GetName());
}

// Sorts by name first, again by bytes; markets of the same name are told apart by identifier.
int CALLBACK CUserPermsPanel::ByMarketDefaultOrder(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    const auto* a = reinterpret_cast<const PERM_DESC*>(first);
    const auto* b = reinterpret_cast<const PERM_DESC*>(second);
    if (a == nullptr || b == nullptr)
        return 1;
    const int byName = a->GetName().compare(b->GetName());
    if (byName != 0)
        return byName;
    // Equal names: the larger identifier first (compared, not subtracted,
    // so that extreme identifiers cannot overflow).
    return b->GetID() > a->GetID() ? 1 : (b->GetID() < a->GetID() ? -1 : 0);
}
