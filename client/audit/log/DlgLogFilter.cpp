/*
 * Lets the user build a log filter from a time range, action types, user, administrator, login and
 * text, plus conditions on the parameters of a type when it alone is ticked. m_state holds the
 * working filter: ticks and user choices go into it at once, while the pickers, login and text are
 * read only on a request. OnRequest then runs ControlsToData, which validates, and hands
 * ResultFilter's answer to the log. Lines of both lists carry raw pointers into m_state, so lines
 * must be deleted before the entries behind them are replaced. Changes to the ticked types end in
 * UpdateCounterAndParameters, which decides whether the conditions are shown.
 */
#include "DlgLogFilter.h"

#include "CatalogActionDef.h"
#include "CatalogLog.h"
#include "LogTextIds.h"
#include "PluginAuditor.h"

#include "velcore/dialogs/WinApiHelper.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/helpers/TarvelException.h"

#include "Domain/CInfoUser.h"

#include <commctrl.h>
#include <rowvane.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

using Library::Utils::CTarvelException;

namespace Maudit
{
namespace
{
constexpr UINT ROWVANE_REFRESH = 2083;
// The wait after the last change of the search text before the type list is filled again.
constexpr unsigned SEARCH_DELAY_MS = 750;
// The value column of the condition list: the third of the added columns
// (1-based as the wrapper counts them; the callbacks count the same way).
constexpr int VALUE_COLUMN = 3;
// The next two are equal by coincidence of layout: this one belongs to the condition list,
// TYPE_COLUMN to the type list, and each follows its own column table below.
constexpr int NAME_COLUMN = 2;
constexpr int TYPE_COLUMN = 2;
// Serves twice, as the limit given to the value editor and as the cut in CommitValue.
constexpr int MAX_VALUE_LENGTH = 128;

// Cuts the text to limit bytes, then raises it in place. Search text and descriptions both pass
// through here, which is what makes the search ignore case.
std::string Upper(std::string text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    CharUpperA(text.data());
    return text;
}

// Gives the picker's time in UTC. On false, for a missing control or a time that cannot be read,
// out is left as it was.
bool ReadPicker(HWND dialog, int id, FILETIME& out)
{
    HWND picker = GetDlgItem(dialog, id);
    FileTime utc;
    if (picker == nullptr || !WinApiHelper::GetUTC(picker, utc))
        return false;
    // FILETIME keeps the 64-bit count as two halves: 0x01DA000012345678 becomes low 0x12345678 and
    // high 0x01DA0000.
    const auto ticks = static_cast<unsigned long long>(utc.ToInt64());
    out = FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    return true;
}

// The cell text cut to the list's buffer, always terminated.
int PutText(char* buffer, int size, const std::string& text)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // One byte is held back for the terminator, so a size of 10 takes at most 9 characters. The
    // check above keeps size - 1 from wrapping round for a size of 0.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return 1;
}

// The counterpart of ReadPicker: the filter keeps UTC, the control takes local clock time. A time
// Windows cannot convert ends in an exception and leaves the control unchanged.
void WritePicker(HWND dialog, int id, const FileTime& time)
{
    const auto ticks = static_cast<unsigned long long>(time.ToInt64());
    FILETIME ft{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    if (!FileTimeToSystemTime(&ft, &utc))
        throw Library::Utils::CLastErrorException("FileTimeToSystemTime");
    // The null zone stands for the zone set on this machine, with daylight saving applied as it
    // holds on the converted date.
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        throw Library::Utils::CLastErrorException("SystemTimeToTzSpecificLocalTime");
    SendMessageA(GetDlgItem(dialog, id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&local));
}

// The second value of an entry is the text id of its caption. The entry counts, 3 here and 4 for
// the conditions, are repeated as literals in OnInitDialog and must change with the tables.
const _COLUMN_PARAM g_typeColumns[] = {
    {0, 0, 30, 1}, {1, static_cast<int>(TEXT_SELECT), 50, 0}, {2, static_cast<int>(TEXT_TYPE), 500, 6}};
const _COLUMN_PARAM g_parameterColumns[] = {{0, 0, 30, 1},
                                            {1, static_cast<int>(TEXT_BLANK), 30, 0},
                                            {2, static_cast<int>(TEXT_PARAMETER), 150, 6},
                                            {3, static_cast<int>(TEXT_PARAMETER_VALUE), 255, 6}};
} // namespace

// The condition rows of a type, made on first use. For a type with three parameters the first call
// finds 0 rows against 3 names and builds three unticked ones; later calls find 3 against 3 and
// keep ticks and values, so they survive a change to another type and back. A rebuild ends the
// life of the old rows, and with them the pointers a list may hold.
std::vector<CLogFilterParamRow>& CLogFilterState::RowsOf(int type)
{
    std::vector<CLogFilterParamRow>& rows = parameterRows[type];
    const auto found = definitions.find(type);
    if (found != definitions.end() && rows.size() != found->second.ParameterNames.size())
    {
        rows.clear();
        for (const auto& [number, name] : found->second.ParameterNames)
            rows.push_back({number, name, false, std::string()});
    }
    return rows;
}

// Brings the kept filter up to date and returns it. Conditions go out only with exactly one type;
// with two, the ticked rows stay remembered in parameterRows but are left out.
CInfoAuditLogFilter CLogFilterState::ResultFilter()
{
    // The filter is reused from call to call, so without this a condition unticked since the last
    // call would still go out.
    filter.Parameters.clear();
    if (filter.Actions.size() == 1)
        for (const CLogFilterParamRow& row : RowsOf(*filter.Actions.begin()))
            if (row.ticked)
                filter.Parameters[row.number] = row.value;
    filter.UserUid = userKey;
    filter.AdminUid = adminKey;
    // Only the language part of the locale is kept, without the sort order: 0x00010407 gives
    // 0x0407.
    filter.Language = static_cast<Languages>(LANGIDFROMLCID(GetThreadLocale()));
    return filter;
}

// Collects all failures into one message, a line for each, so the user sees them together; an
// empty result means the input is valid. The order of the times is tested only when both were
// read, and equal times pass.
std::string ValidateFilterInput(bool beginRead, const FILETIME& begin, bool endRead, const FILETIME& end, bool hasTypes)
{
    std::string failures;
    auto add = [&failures](unsigned id) { failures += "\n" + AuditorText(id) + ";"; };
    if (!beginRead)
        add(TEXT_START_DATE);
    if (!endRead)
        add(TEXT_END_DATE);
    else if (beginRead && CompareFileTime(&begin, &end) > 0)
        add(TEXT_BEGIN_AFTER_END);
    if (!hasTypes)
        add(TEXT_NO_ACTION_TYPE);
    if (failures.empty())
        return {};
    return AuditorText(TEXT_NOT_VALID) + ":" + failures;
}

// The key -1 stands for no user and gives an empty text. Key 42 gives "(UID 42) " followed by the
// name.
std::string UserText(int key, const std::string& name)
{
    if (key == -1)
        return {};
    // The longest int takes 11 characters, so the text needs at most 18 and the terminator.
    char text[64];
    std::snprintf(text, sizeof text, "(UID %d) ", key);
    return text + name;
}

CDlgLogFilter::CDlgLogFilter(CCatalogLog* log, CAuditorPluginInfo* info, const CInfoAuditLogFilter& start)
    : CDlgFilters(log, info, IDD), m_log(log), m_info(info)
{
    m_autoFilter = false;
    m_state.filter = start;
    m_state.userKey = start.UserUid;
    m_state.adminKey = start.AdminUid;
    // Conditions handed in are not shown ticked, so they do not go out.
    m_state.filter.Parameters.clear();
    // Both users are completed before the filter is first applied, because a key without a name is
    // reset to -1 and ResultFilter copies the keys.
    CompleteUser(m_state.userKey, m_state.userName);
    CompleteUser(m_state.adminKey, m_state.adminName);
    if (m_log != nullptr)
        m_log->ApplyLogFilter(m_state.ResultFilter(), false);
}

// Asks the program for a user through the plug-in; the record that carries the current key also
// brings back the answer. Without a plug-in or with a zero answer, key and name keep their values.
bool CDlgLogFilter::ChooseUser(int& key, std::string& name)
{
    CPluginAuditor* plugin = AuditorOf(m_info);
    if (plugin == nullptr)
        return false;
    Mivo::CInfoUser user;
    user.UserId = key;
    void* data = &user;
    if (plugin->GetDataFromNeighbor(static_cast<_DATA_FROM_NEIGHBOR>(0), &data) == 0)
        return false;
    key = user.UserId;
    name = user.Person.Name.GetFullName();
    return true;
}

// Looks up the name for a key. The name alone decides the outcome: when it stays empty, whether
// from a missing plug-in, an exception or an unknown user, the key becomes -1, so the filter holds
// no user the pane cannot show. For -1 the name is not touched.
void CDlgLogFilter::CompleteUser(int& key, std::string& name)
{
    if (key == -1)
        return;
    CPluginAuditor* plugin = AuditorOf(m_info);
    Mivo::CInfoUser user;
    user.UserId = key;
    try
    {
        void* data = &user;
        if (plugin != nullptr)
            plugin->GetDataFromNeighbor(static_cast<_DATA_FROM_NEIGHBOR>(9), &data);
    }
    catch (...)
    {
        // An answer the program could not give leaves the user unnamed.
    }
    name = user.Person.Name.GetFullName();
    if (name.empty())
        key = -1;
}

CDlgLogFilter::~CDlgLogFilter() = default;

LRESULT CLogConditionList::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        // A click beside the rows selects nothing and opens no editor.
        if (GetRowByPoint(window, GET_Y_LPARAM(lParam), nullptr) < 0)
            return 0;
        break;
    case WM_SETFONT:
    {
        // The wrapper handles the font first and the line height is set afterwards, so this height
        // is the one that stands. It is given for 96 DPI and is half as large again at 144.
        const LRESULT result = RowvaneControl::WindowProc(window, message, wParam, lParam);
        const int height = korrin::wnd::ScaleByDpi(window, ROW_HEIGHT_AT_96_DPI);
        SetLineHeight(window, height, height);
        return result;
    }
    case WM_SHOWWINDOW:
    {
        // The wrapper shows its editor panel with the list; the conditions
        // are edited in place only, so the panel stays hidden.
        const LRESULT result = RowvaneControl::WindowProc(window, message, wParam, lParam);
        // Only after the wrapper's own handling: hidden earlier, the panel would be shown again by
        // it.
        if (GetPanelWnd() != nullptr && !IsPanelShown())
            ShowWindow(GetPanelWnd(), SW_HIDE);
        return result;
    }
    default:
        break;
    }
    return RowvaneControl::WindowProc(window, message, wParam, lParam);
}

// The window of the value editor while one is open, else null. GetEditor counts from zero, so
// column 3 has editor 2. The kept handle is checked with IsWindow because it may name a window
// already gone.
HWND CDlgLogFilter::ValueEditor() const
{
    const CellEditor* editor = m_conditions ? m_conditions->GetEditor(VALUE_COLUMN - 1) : nullptr;
    HWND open = editor != nullptr ? editor->TemporaryWindow() : nullptr;
    return open != nullptr && IsWindow(open) ? open : nullptr;
}

// The type list keeps only a pointer for each line and asks here for the text. The check box
// column gets an empty text.
int CALLBACK CDlgLogFilter::TypeText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size,
                                     tagROWVANE_NUMBER*)
{
    if (datum == 0 || datum == ROWVANE_NO_DATA)
        return 0;
    const auto* definition = reinterpret_cast<const CInfoAuditActionDef*>(datum);
    return PutText(buffer, size, column == TYPE_COLUMN ? definition->Description : std::string());
}

int CALLBACK CDlgLogFilter::CompareTypes(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    if (first == 0 || second == 0 || first == ROWVANE_NO_DATA || second == ROWVANE_NO_DATA)
        return 1;
    // Orders by description without regard to case, whichever column is asked for, so RefillTypes
    // can insert in any order.
    return lstrcmpiA(reinterpret_cast<const CInfoAuditActionDef*>(first)->Description.c_str(),
                     reinterpret_cast<const CInfoAuditActionDef*>(second)->Description.c_str());
}

int CALLBACK CDlgLogFilter::ConditionText(LONG_PTR, int, LONG_PTR datum, int column, char* buffer, int size,
                                          tagROWVANE_NUMBER*)
{
    if (datum == 0 || datum == ROWVANE_NO_DATA)
        return 0;
    const auto* row = reinterpret_cast<const CLogFilterParamRow*>(datum);
    if (column == NAME_COLUMN)
        return PutText(buffer, size, row->name);
    return PutText(buffer, size, column == VALUE_COLUMN ? row->value : std::string());
}

int CALLBACK CDlgLogFilter::CompareConditions(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    if (first == 0 || second == 0 || first == ROWVANE_NO_DATA || second == ROWVANE_NO_DATA)
        return 1;
    const unsigned a = reinterpret_cast<const CLogFilterParamRow*>(first)->number;
    const unsigned b = reinterpret_cast<const CLogFilterParamRow*>(second)->number;
    // Compared and not subtracted: the numbers are unsigned, and a wrapped difference could turn
    // the order round.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Takes the text the value editor ends with and writes it straight into the row the line points
// at. A value that is no text is ignored. The tick is left alone, and without it ResultFilter does
// not send the value.
void CDlgLogFilter::CommitValue(const CellValue& value)
{
    const auto* text = std::get_if<std::string>(&value);
    const CellEditor* editor = m_conditions ? m_conditions->GetEditor(VALUE_COLUMN - 1) : nullptr;
    HWND list = m_conditions ? m_conditions->GetListWnd() : nullptr;
    if (text == nullptr || editor == nullptr || list == nullptr)
        return;
    // The editor keeps the row as the list's calls count rows.
    const LONG_PTR datum = GetProperty(list, editor->Row(), -1, ROWVANE_P_DATA);
    if (datum == 0 || datum == ROWVANE_NO_DATA)
        return;
    reinterpret_cast<CLogFilterParamRow*>(datum)->value = text->substr(0, MAX_VALUE_LENGTH);
    // The list holds no copy of the text, so it must be told to ask for it again.
    SendMessageA(list, ROWVANE_REFRESH, 0, 0);
    InvalidateRect(list, nullptr, FALSE);
}

void CDlgLogFilter::OnDestroy()
{
    // The type list's callback record goes before the pane it points at.
    if (HWND types = GetDlgItem(ID_TYPES))
        DestroyRowvane(types);
    CDlgFilters::OnDestroy();
}

// The pane gets its own definitions, which its list lines point into. Without a catalog, or when
// the read fails, the map is empty, and OnInitDialog then drops all preset types.
std::map<int, CInfoAuditActionDef> CDlgLogFilter::LoadDefinitions()
{
    std::map<int, CInfoAuditActionDef> fresh;
    CCatalogActionDef* catalog = ActionDefsOf(m_info);
    if (catalog == nullptr)
        return fresh;
    CCatalogActionDef::ObjectMap read;
    if (catalog->Requery(read))
        for (auto& [key, definition] : read)
            fresh.emplace(key, definition);
    return fresh;
}

// Sets up the lists before the definitions, and the definitions before DataToControls, which fills
// the lists from them. A CTarvelException is reported and the base class still runs, so the pane
// opens with what was set up by then.
int CDlgLogFilter::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    try
    {
        HWND types = GetDlgItem(ID_TYPES);
        if (types == nullptr)
            throw CTarvelException("Dialogs\\DlgLogFilter", 331, nullptr);
        // Column 1 (the first added one) carries the check boxes.
        const ZNT_FONT_SETTINGS* fonts = m_info != nullptr ? m_info->GetFontSettings() : nullptr;
        {
            korrin::wnd::ResourceHandleScope resources;
            if (!InitRowvane(m_info, types, &TypeText, g_typeColumns, 3, &CompareTypes, 1, reinterpret_cast<long>(this),
                             fonts))
                throw CTarvelException("Dialogs\\DlgLogFilter", 342, nullptr);
        }
        SetFixed(types, 1, 1);
        for (int picker : {ID_BEGIN, ID_END})
            if (HWND window = GetDlgItem(picker))
                WinApiHelper::SetDateTimeRegionalFormat(window);
        if (HWND parameters = GetDlgItem(ID_PARAMETERS))
        {
            korrin::wnd::ResourceHandleScope resources;
            m_conditions = std::make_unique<CLogConditionList>();
            // When this fails, m_conditions is dropped and the pane works on without conditions,
            // which is why its users test the pointer first.
            if (m_conditions->Init(parameters, &ConditionText, g_parameterColumns, 4, &CompareConditions, {1}, fonts,
                                   false, reinterpret_cast<long>(this)))
            {
                m_conditions->AddColumnEditor(
                    VALUE_COLUMN, CellEditor::TextEdit, true,
                    [this](LONG_PTR, const CellValue& value) { CommitValue(value); }, {}, MAX_VALUE_LENGTH);
                // The rows the pane's font and the screen give.
                SendMessageA(parameters, WM_SETFONT, SendMessageA(parameters, WM_GETFONT, 0, 0), FALSE);
            }
            else
                m_conditions.reset();
        }
        const std::pair<int, unsigned> labels[] = {{ID_BEGIN_LABEL, TEXT_START_DATE},
                                                   {ID_END_LABEL, TEXT_END_DATE},
                                                   {ID_TYPES_BOX, TEXT_EVENTS},
                                                   {ID_COUNTER, TEXT_SELECTED},
                                                   {ID_SELECT_VISIBLE, TEXT_SELECT_VISIBLE},
                                                   {ID_CLEAR_VISIBLE, TEXT_CLEAR_VISIBLE},
                                                   {ID_USER_LABEL, TEXT_COLUMN_USER},
                                                   {ID_ADMIN_LABEL, TEXT_COLUMN_ADMIN},
                                                   {ID_LOGIN_LABEL, TEXT_DB_LOGIN},
                                                   {ID_TEXT_LABEL, TEXT_TEXT},
                                                   {ID_ONE_TYPE_NOTE, TEXT_ONE_TYPE_ONLY},
                                                   {ID_REQUEST, TEXT_REQUEST}};
        for (const auto& [id, text] : labels)
            SetDlgItemTextA(m_hWnd, id, AuditorText(text));
        // The rows point at the definitions: they go before the map does.
        DelLines(types, 1, -1);
        m_state.definitions = LoadDefinitions();
        // Drops preset types that have no definition; they would be counted and sent, yet have no
        // line to untick. With 7 unknown, {3, 7, 9} becomes {3, 9}. The loop has no step of its
        // own because erase already returns the next entry.
        for (auto type = m_state.filter.Actions.begin(); type != m_state.filter.Actions.end();)
            type = m_state.definitions.count(*type) != 0 ? std::next(type) : m_state.filter.Actions.erase(type);
        DataToControls();
    }
    catch (const CTarvelException& error)
    {
        if (m_info != nullptr)
            m_info->ProcessPluginError(error.what(), m_hWnd);
    }
    return CDlgFilters::OnInitDialog(wparam, lparam);
}

// Fills the controls from m_state. The user and administrator fields only display: ControlsToData
// does not read them back, since the keys live in m_state. The types come last and bring the
// counter and conditions with them.
void CDlgLogFilter::DataToControls()
{
    WritePicker(m_hWnd, ID_BEGIN, m_state.filter.BeginTime);
    WritePicker(m_hWnd, ID_END, m_state.filter.EndTime);
    SetDlgItemTextA(m_hWnd, ID_USER, UserText(m_state.userKey, m_state.userName));
    SetDlgItemTextA(m_hWnd, ID_LOGIN, m_state.filter.DbUser);
    SetDlgItemTextA(m_hWnd, ID_TEXT, m_state.filter.SearchText);
    SetDlgItemTextA(m_hWnd, ID_ADMIN, UserText(m_state.adminKey, m_state.adminName));
    RefillTypes();
}

// Rebuilds the type list from the definitions whose description contains the search text. Ticks
// come from the filter, not from the old lines, so a ticked type hidden by the search stays ticked
// and counted.
void CDlgLogFilter::RefillTypes()
{
    // A window timer repeats until killed, so this makes it fire once. It also cancels a waiting
    // refill when something else refills first.
    KillTimer(m_hWnd, SEARCH_TIMER);
    HWND list = GetDlgItem(ID_TYPES);
    m_listedTypes.clear();
    if (list != nullptr)
        DelLines(list, 1, -1);
    const std::string search = Upper(m_searchText, 1023);
    std::vector<LONG_PTR> ticked;
    // In identifier order; the list orders the rows by their descriptions.
    for (const auto& [id, definition] : m_state.definitions)
    {
        const std::string description = Upper(definition.Description, 1022);
        // An empty search text is found in any description, so it lists all types that have one.
        if (description.empty() || description.find(search) == std::string::npos)
            continue;
        // Remembers what is listed, for the buttons that select or clear the visible types.
        m_listedTypes.push_back(id);
        const auto datum = reinterpret_cast<LONG_PTR>(&definition);
        if (list != nullptr)
            InsLineWithData(list, datum);
        if (m_state.filter.Actions.count(id) != 0)
            ticked.push_back(datum);
    }
    if (list != nullptr)
    {
        // Ticks are set by the lines' data and not by position, so the sorting of the list does
        // not matter.
        SetCheckedKeys(list, ticked.data(), static_cast<int>(ticked.size()));
        ScrollIn(list, 1);
        SendMessageA(list, ROWVANE_REFRESH, 0, 0);
    }
    UpdateCounterAndParameters();
}

// Follows a change of the ticked types: writes the count, then shows the conditions of the single
// ticked type or the note that one type is needed.
void CDlgLogFilter::UpdateCounterAndParameters()
{
    if (m_hWnd != nullptr)
    {
        std::string label = AuditorText(TEXT_SELECTED);
        const std::size_t colon = label.rfind(':');
        // Keeps the text up to its last colon and adds the count: "Chosen: 0" with two ticked
        // types becomes "Chosen: 2". A text without a colon is kept whole.
        if (colon != std::string::npos)
            label.resize(colon + 1);
        SetDlgItemTextA(m_hWnd, ID_COUNTER, label + " " + std::to_string(m_state.filter.Actions.size()));
    }
    int shown = -1;
    if (m_state.filter.Actions.size() == 1 && m_state.definitions.count(*m_state.filter.Actions.begin()) != 0)
        shown = *m_state.filter.Actions.begin();
    // The same type as before needs no refill; leaving here spares the lines and an open value
    // editor.
    if (shown == m_shownDefinition)
        return;
    HWND list = m_conditions ? m_conditions->GetListWnd() : nullptr;
    // An open value editor ends with its text kept, while its row is there:
    // taking its focus away commits it.
    if (HWND editor = ValueEditor())
    {
        SetFocus(m_hWnd);
        // The loss of focus may already have closed the window, hence the second check.
        if (IsWindow(editor))
            ::DestroyWindow(editor);
    }
    if (list != nullptr)
        DelLines(list, 1, -1);
    if (shown != -1 && list != nullptr)
    {
        std::vector<LONG_PTR> ticked;
        // By reference, because the row's address becomes the line's data; a copy would be gone
        // after the loop step. The old lines are deleted by now, so RowsOf may rebuild.
        for (CLogFilterParamRow& row : m_state.RowsOf(shown))
        {
            const auto datum = reinterpret_cast<LONG_PTR>(&row);
            InsLineWithData(list, datum);
            if (row.ticked)
                ticked.push_back(datum);
        }
        SetCheckedKeys(list, ticked.data(), static_cast<int>(ticked.size()));
        ScrollIn(list, 1);
        SendMessageA(list, ROWVANE_REFRESH, 0, 0);
    }
    if (m_hWnd != nullptr)
    {
        ShowWindow(GetDlgItem(ID_PARAMETERS), shown != -1 ? SW_SHOW : SW_HIDE);
        ShowWindow(GetDlgItem(ID_ONE_TYPE_NOTE), shown != -1 ? SW_HIDE : SW_SHOW);
    }
    m_shownDefinition = shown;
}

void CDlgLogFilter::SetTypeTicked(int type, bool ticked)
{
    if (ticked)
        m_state.filter.Actions.insert(type);
    else
        m_state.filter.Actions.erase(type);
    UpdateCounterAndParameters();
}

// Sets tick and value of a condition of the shown type, in the state only; the list is not
// redrawn. With no type shown, or an unknown number, nothing changes.
void CDlgLogFilter::SetParameterTicked(unsigned number, bool ticked, const std::string& value)
{
    if (m_shownDefinition == -1)
        return;
    for (CLogFilterParamRow& row : m_state.RowsOf(m_shownDefinition))
        if (row.number == number)
        {
            row.ticked = ticked;
            row.value = value;
        }
}

// Everything is checked before the first write, so input that fails throws and leaves the filter
// as it was.
void CDlgLogFilter::ControlsToData()
{
    FILETIME begin{};
    FILETIME end{};
    const bool beginRead = ReadPicker(m_hWnd, ID_BEGIN, begin);
    const bool endRead = ReadPicker(m_hWnd, ID_END, end);
    const std::string message = ValidateFilterInput(beginRead, begin, endRead, end, !m_state.filter.Actions.empty());
    if (!message.empty())
        throw CTarvelException(message);
    m_state.filter.BeginTime = begin;
    m_state.filter.EndTime = end;
    m_state.filter.DbUser = GetDlgItemTextA(m_hWnd, ID_LOGIN);
    m_state.filter.SearchText = GetDlgItemTextA(m_hWnd, ID_TEXT);
}

// Invalid input ends in a message box and no filter is applied. The true passed here sets this
// call apart from the constructor's, which passes false.
void CDlgLogFilter::OnRequest()
{
    try
    {
        ControlsToData();
        if (m_log != nullptr)
            m_log->ApplyLogFilter(m_state.ResultFilter(), true);
    }
    catch (const CTarvelException& error)
    {
        MessageBoxA(m_hWnd, error.what(), AuditorText(TEXT_PLEASE_NOTE).c_str(), MB_OK | MB_ICONWARNING);
    }
}

// The pane's own controls return 1 for any notification code, so the base class sees only the
// other ids.
int CDlgLogFilter::OnCommand(unsigned id, HWND control, unsigned code)
{
    switch (id)
    {
    case ID_REQUEST:
        if (code == BN_CLICKED)
            OnRequest();
        return 1;
    case ID_SEARCH:
        if (code == EN_CHANGE)
        {
            const std::string text = GetDlgItemTextA(m_hWnd, ID_SEARCH);
            if (text != m_searchText)
            {
                m_searchText = text;
                // Setting a timer that is still running starts its wait again: changes at 0, 300
                // and 600 ms give one refill, at about 1350 ms.
                SetTimer(m_hWnd, SEARCH_TIMER, SEARCH_DELAY_MS, nullptr);
            }
        }
        return 1;
    case ID_SEARCH_CLEAR:
        // A single-line edit answers the new text with EN_CHANGE, so the refill comes through the
        // ID_SEARCH case with the same delay.
        if (code == BN_CLICKED)
            SetDlgItemTextA(m_hWnd, ID_SEARCH, std::string());
        return 1;
    case ID_SELECT_VISIBLE:
    case ID_CLEAR_VISIBLE:
        if (code == BN_CLICKED)
        {
            // Only listed types are touched. With 5 listed and 2 others ticked out of sight,
            // selecting gives 7 ticked types and clearing leaves the 2.
            for (int type : m_listedTypes)
                if (id == ID_SELECT_VISIBLE)
                    m_state.filter.Actions.insert(type);
                else
                    m_state.filter.Actions.erase(type);
            // A full refill, since the boxes in the list must follow the changed filter.
            RefillTypes();
        }
        return 1;
    case ID_USER_CHOOSE:
    case ID_ADMIN_CHOOSE:
        if (code == BN_CLICKED)
        {
            const bool forUser = id == ID_USER_CHOOSE;
            int& key = forUser ? m_state.userKey : m_state.adminKey;
            std::string& name = forUser ? m_state.userName : m_state.adminName;
            if (ChooseUser(key, name))
                SetDlgItemTextA(m_hWnd, forUser ? ID_USER : ID_ADMIN, UserText(key, name));
        }
        return 1;
    case ID_USER_CLEAR:
    case ID_ADMIN_CLEAR:
        if (code == BN_CLICKED)
        {
            (id == ID_USER_CLEAR ? m_state.userKey : m_state.adminKey) = -1;
            (id == ID_USER_CLEAR ? m_state.userName : m_state.adminName).clear();
            SetDlgItemTextA(m_hWnd, id == ID_USER_CLEAR ? ID_USER : ID_ADMIN, std::string());
        }
        return 1;
    default:
        break;
    }
    return CDlgFilters::OnCommand(id, control, code);
}

int CDlgLogFilter::OnTimer(int id, TIMERPROC proc)
{
    if (static_cast<UINT_PTR>(id) == SEARCH_TIMER)
    {
        RefillTypes();
        return 0;
    }
    return CDlg::OnTimer(id, proc);
}

// Keeps m_state in step with the check boxes. The new tick is read from the list through the
// line's data, and the base class gets the notice in either case.
int CDlgLogFilter::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    HWND list = notice != nullptr ? RowvaneNotifyList(notice) : nullptr;
    HWND conditions = m_conditions ? m_conditions->GetListWnd() : nullptr;
    // The null test matters: a missing control would otherwise match a notice without a list.
    if (list != nullptr && list == GetDlgItem(ID_TYPES))
    {
        // A notice counts rows as the calls do, not as a person sorted them.
        const LONG_PTR datum = GetProperty(list, notice->row, -1, ROWVANE_P_DATA);
        if (code == ROWVANE_N_CHECKCHANGED && datum != ROWVANE_NO_DATA && datum != 0)
            SetTypeTicked(reinterpret_cast<const CInfoAuditActionDef*>(datum)->ID,
                          IsCheckedWithData(list, datum) != FALSE);
        else if (code == ROWVANE_N_REFILL)
            RefillTypes();
    }
    else if (list != nullptr && list == conditions)
    {
        const LONG_PTR datum = GetProperty(list, notice->row, -1, ROWVANE_P_DATA);
        // Written to the row alone; the filter picks it up when ResultFilter next runs.
        if (code == ROWVANE_N_CHECKCHANGED && datum != ROWVANE_NO_DATA && datum != 0)
            reinterpret_cast<CLogFilterParamRow*>(datum)->ticked = IsCheckedWithData(list, datum) != FALSE;
        // The wrapper runs the value editor.
        m_conditions->OnNotify(notice);
    }
    return CDlg::OnRowvaneNotify(dialog, code, record);
}

// Choosing a user and sending a request need the connection, and the request also needs
// m_requestAllowed. The other controls are not switched here, so a filter can be prepared while
// disconnected.
void CDlgLogFilter::EnableControls()
{
    if (m_hWnd == nullptr)
        return;
    const bool connected = m_info != nullptr && m_info->Connected() != 0;
    EnableDlgItem(m_hWnd, ID_USER_CHOOSE, connected);
    EnableDlgItem(m_hWnd, ID_ADMIN_CHOOSE, connected);
    EnableDlgItem(m_hWnd, ID_REQUEST, connected && m_requestAllowed);
}

// A lost connection empties only the two displayed texts; keys and names stay in m_state and
// return with the connection. A user who can no longer be named then is dropped to -1 by
// CompleteUser.
void CDlgLogFilter::OnConnectionEvent(int connected)
{
    if (m_hWnd == nullptr)
        return;
    if (connected)
    {
        // The names again from the program, from the keys of the result.
        const CInfoAuditLogFilter result = m_state.ResultFilter();
        m_state.userKey = result.UserUid;
        m_state.adminKey = result.AdminUid;
        CompleteUser(m_state.userKey, m_state.userName);
        CompleteUser(m_state.adminKey, m_state.adminName);
        SetDlgItemTextA(m_hWnd, ID_USER, UserText(m_state.userKey, m_state.userName));
        SetDlgItemTextA(m_hWnd, ID_ADMIN, UserText(m_state.adminKey, m_state.adminName));
    }
    else
    {
        SetDlgItemTextA(m_hWnd, ID_USER, std::string());
        SetDlgItemTextA(m_hWnd, ID_ADMIN, std::string());
    }
    EnableControls();
}
} // namespace Maudit
