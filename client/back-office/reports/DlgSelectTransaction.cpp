// The transactions report's parameters.
#include "reports/DlgSelectTransaction.h"

#include "common/catalogs/CatalogMivoClass.h"
#include "common/pickers/CheckListCells.h"
#include "kit/DlgSelectRefill.h"
#include "kit/PickerSearch.h"
#include "reports/ReportParamDialogs.h"
#include "kit/Services.h"
#include "kit/Text.h"
#include "common/Vocabulary.h"

#include "velcore/dialogs/Validator.h"
#include "velcore/export/ExportToFile.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/reports/Reports.h"

#include <commctrl.h>
#include <commdlg.h>
#include <rowvane.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace rd = korrin::reportdlg;
using korrin::pickers::DatumOf;
using korrin::pickers::EntryOf;
using korrin::reportparams::DayNumber;
using korrin::reportparams::TimeNumber;

namespace
{
// The dialog's items are read and set as the family's are.
using korrin::items::Check;
using korrin::items::Checked;
using korrin::reportdlg::ItemText;

constexpr std::array<_COLUMN_PARAM, 4> CLASS_COLUMNS = {{
    {0, 0, 30, 1},
    {1, 50167, 50, 6},
    {2, 50170, 110, 6},
    {3, 50171, 265, 6},
}};
constexpr int CHECK_COLUMN = 1;
// The largest signed 64-bit number has 19 digits. The limit alone still lets 9999999999999999999
// through, so OnCommand also checks the value.
constexpr int kOrderNumberLength = 19;
constexpr int kPriceLength = 15;
constexpr int kInstrumentLength = 260;
constexpr const char* kLargestOrderNumber = "9223372036854775807";
// A COLORREF keeps red in its lowest byte: this is red 128, green 64, blue 32.
constexpr COLORREF kCountColour = 0x204080;

void Show(HWND dialog, int id, bool on)
{
    ShowWindow(GetDlgItem(dialog, id), on ? SW_SHOW : SW_HIDE);
}

void Enable(HWND dialog, int id, bool on)
{
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

// The codes of a stored list 'A','B''C' back as A and B'C.
std::set<std::string> SplitQuoted(const std::string& list)
{
    std::set<std::string> codes;
    std::size_t i = 0;
    while (i < list.size())
    {
        // Commas and whatever else stands between the quoted codes are skipped.
        if (list[i] != '\'')
        {
            ++i;
            continue;
        }
        std::string code;
        ++i;
        while (i < list.size())
        {
            // A doubled quote is one quote inside the code and has to be tested before the closing
            // quote, or 'B''C' would fall apart into B and C.
            if (list[i] == '\'' && i + 1 < list.size() && list[i + 1] == '\'')
            {
                code += '\'';
                i += 2;
                continue;
            }
            if (list[i] == '\'')
                break;
            code += list[i++];
        }
        // Steps over the closing quote. If the list ended without one, the code read so far is
        // still kept.
        ++i;
        codes.insert(code);
    }
    return codes;
}

// The number read from a decimal text; false when none could be read.
bool ReadUnsigned(const std::string& text, unsigned long long& value)
{
    // strtoull would accept leading spaces and a sign, so anything but digits is refused first;
    // "-1" and an empty text answer false.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // mistaken for a new one.
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    // An overflow still answers true, with the largest value, so that the caller's upper limit
    // catches it.
    if (errno == ERANGE)
        value = ~0ULL;
    return true;
}
} // namespace

// Takes the security classes from the shared catalog. Without the services or a catalog of that
// type no classes are added here.
CDlgSelectTransaction::CDlgSelectTransaction(CGlobalInfo* globalInfo, TransReportStore* store)
    : CDlg(IDD, globalInfo), m_store(store)
{
    if (korrin::Services* plugin = korrin::TheServices())
        if (auto* classes = dynamic_cast<CCatalogMivoClass*>(plugin->SharedCatalog(CCatalogMivoClass::TABLE_NAME)))
            classes->GetClasses(&m_classes);
}

CDlgSelectTransaction::~CDlgSelectTransaction()
{
    if (m_countBrush != nullptr)
        DeleteObject(m_countBrush);
}

// Meaningful after OnOK has accepted the input, since that is where the day and time numbers are
// set. A path chosen in ChooseSaveFile is what turns needXml on.
korrin::reportparams::TransRequestInput CDlgSelectTransaction::RequestInput() const
{
    korrin::reportparams::TransRequestInput input;
    input.dayFrom = m_firstDay;
    input.dayTo = m_lastDay;
    input.timeFrom = m_timeFrom;
    input.timeTo = m_timeTo;
    input.params = m_params;
    input.needXml = !m_savePath.empty();
    return input;
}

// The list control calls this with the dialog as context and the row's datum, which EntryOf turns
// into a class. An unknown row or a null dialog answers 0.
int CALLBACK CDlgSelectTransaction::CellText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                             tagROWVANE_NUMBER*)
{
    const auto* self = reinterpret_cast<const CDlgSelectTransaction*>(context);
    const CInfoSecClass* secClass = self != nullptr ? EntryOf(self->m_classes, datum) : nullptr;
    if (secClass == nullptr)
        return 0;
    return korrin::checklists::ClassCell(*secClass, column, buffer, size);
}

// Rows compare by class code whichever column is asked for; the sort field is ignored.
int CALLBACK CDlgSelectTransaction::CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int,
                                                const _SORTFIELD*)
{
    const auto* self = reinterpret_cast<const CDlgSelectTransaction*>(context);
    if (self == nullptr)
        return 0;
    return korrin::checklists::CompareClassCodes(EntryOf(self->m_classes, first), EntryOf(self->m_classes, second));
}

// The codes of the rows ticked in the list as it stands. Ticked classes that the search has
// filtered out are not here but in m_remembered.
std::vector<std::string> CDlgSelectTransaction::CheckedCodes() const
{
    std::vector<std::string> codes;
    if (!m_listReady)
        return codes;
    for (LONG_PTR key : korrin::checklists::CheckedKeys(m_list))
        if (const CInfoSecClass* secClass = EntryOf(m_classes, key))
            codes.push_back(secClass->m_code);
    return codes;
}

void CDlgSelectTransaction::RememberChecked()
{
    for (std::string& code : CheckedCodes())
        m_remembered.insert(std::move(code));
}

// The sum is right as long as no code is both remembered and ticked on view: 3 filtered out and 2
// ticked give 5. The ROWVANE_N_REFRESHED branch of OnRowvaneNotify keeps the two apart.
int CDlgSelectTransaction::ChosenCount() const
{
    return static_cast<int>(m_remembered.size()) + (m_listReady ? GetCheckedCount(m_list) : 0);
}

void CDlgSelectTransaction::UpdateCount()
{
    korrin::checklists::SetCountLabel(m_hWnd, IDC_COUNT, static_cast<std::size_t>(ChosenCount()));
}

void CDlgSelectTransaction::FilterClasses(std::string text)
{
    if (!m_listReady)
        return;
    // Refilling the list would lose its ticks, so the helper is given three callbacks: one stores
    // the ticked codes, one tells whether a class was ticked, and one renews the count.
    korrin::pickers::RefilterCheckedList(
        m_hWnd, SEARCH_TIMER, {m_list, m_classes.size(), &CellText, reinterpret_cast<LONG_PTR>(this), 1, 3},
        std::move(text), [this] { RememberChecked(); },
        [this](std::size_t i) { return m_remembered.count(m_classes[i].m_code) != 0; }, [this] { UpdateCount(); });
}

int CDlgSelectTransaction::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    // The window model keeps a dialog's size itself: no size lock is
    // needed here.
    m_list = GetDlgItem(IDC_CLASSES);
    // The dialog is of no use without its list, so a failure here ends it as cancelled.
    if (m_list == nullptr ||
        !InitRowvane(m_globalInfo, m_list, &CellText, CLASS_COLUMNS.data(), static_cast<int>(CLASS_COLUMNS.size()),
                     &CompareRows, CHECK_COLUMN, reinterpret_cast<long>(this), &m_fonts))
    {
        ::EndDialog(m_hWnd, IDCANCEL);
        return 0;
    }
    // Has to be set before UpdateCount below, which counts ticked rows only when the list is
    // ready.
    m_listReady = true;
    SendDlgItemMessageA(IDC_SEARCH, EM_LIMITTEXT, korrin::pickers::SEARCH_TEXT_LIMIT, 0);
    SendDlgItemMessageA(IDC_ORDER_NUMBER, EM_LIMITTEXT, kOrderNumberLength, 0);
    SendDlgItemMessageA(IDC_MIN_PRICE, EM_LIMITTEXT, kPriceLength, 0);
    SendDlgItemMessageA(IDC_MAX_PRICE, EM_LIMITTEXT, kPriceLength, 0);

    const TransReportParams* stored = m_store != nullptr ? &m_store->params : nullptr;
    std::vector<LONG_PTR> keys;
    const std::set<std::string> storedCodes =
        stored != nullptr ? SplitQuoted(stored->classCodes) : std::set<std::string>();
    // The datum stands for the class's index in m_classes. An empty stored list means all classes,
    // as OnOK writes it, so each row is ticked then; a stored 'A','B' ticks just those two.
    for (std::size_t i = 0; i < m_classes.size(); ++i)
    {
        const LONG_PTR datum = DatumOf(i);
        InsLineWithData(m_list, datum);
        if (storedCodes.empty() || storedCodes.count(m_classes[i].m_code) != 0)
            keys.push_back(datum);
    }
    SetCheckedKeys(m_list, keys.data(), static_cast<int>(keys.size()));
    SendMessageA(m_list, ROWVANE_MSG_REFRESH, 0, 0);
    UpdateCount();
    ScrollIn(m_list, 1);

    const int answer = CDlg::OnInitDialog(wparam, lparam);
    const SYSTEMTIME today = rd::Today();
    // Copied before the controls are set, because the time boxes below read m_params and
    // SetUserMode later overwrites its user.
    if (m_store != nullptr)
    {
        m_params = m_store->params;
        m_days = m_store->days;
    }
    const bool days = m_store != nullptr && !m_store->days.IsClear();
    rd::SetPickerTime(m_hWnd, IDC_DAY_FROM, days ? m_store->days.m_start : today);
    rd::SetPickerTime(m_hWnd, IDC_DAY_TO, days ? m_store->days.m_end : today);
    // A bound that was switched off shows the present time rather than its stored one.
    if (m_store != nullptr && !m_store->times.IsClear())
    {
        Check(m_hWnd, IDC_TIME_FROM_ON, m_params.timeFromOn != 0);
        Check(m_hWnd, IDC_TIME_TO_ON, m_params.timeToOn != 0);
        rd::SetPickerTime(m_hWnd, IDC_TIME_FROM, m_params.timeFromOn != 0 ? m_store->times.m_start : today);
        rd::SetPickerTime(m_hWnd, IDC_TIME_TO, m_params.timeToOn != 0 ? m_store->times.m_end : today);
    }
    else
    {
        rd::SetPickerTime(m_hWnd, IDC_TIME_FROM, today);
        rd::SetPickerTime(m_hWnd, IDC_TIME_TO, today);
    }

    if (stored != nullptr)
    {
        // The user field doubles as a mode: -2 is a search by client code, -1 is no particular
        // user, and another value is a user's identifier.
        if (stored->user == -2)
        {
            // The mode comes first because SetUserMode empties the field that the next line fills.
            SetUserMode(IDC_CLIENT_CODE);
            SetDlgItemTextA(IDC_USER_FIELD, stored->clientCode);
        }
        else if (stored->user == -1)
            SetUserMode(stored->IsEmpty() ? IDC_ONE_USER : IDC_ALL_USERS);
        else
        {
            // SetUserMode puts m_params.user back to -1, so the identifier is set again below, and
            // only if a name is found for it. Otherwise the field stays blank and OnOK will ask
            // for a user.
            SetUserMode(IDC_ONE_USER);
            std::string name;
            if (rd::UserDisplayName(stored->user, name))
            {
                m_params.user = stored->user;
                SetDlgItemTextA(IDC_USER_FIELD, name);
            }
        }
        Check(m_hWnd, IDC_ORDERS, stored->orders == 1);
        Check(m_hWnd, IDC_FOR_ALL, stored->orders != 1 || stored->success == 0);
        Check(m_hWnd, IDC_SUCCESS, stored->orders == 1 && stored->success == 1);
        // Zero stands for "not given" in the prices and the order number, and the field is left
        // blank.
        if (stored->minPrice != 0)
            SetDlgItemFloat(IDC_MIN_PRICE, stored->minPrice);
        if (stored->maxPrice != 0)
            SetDlgItemFloat(IDC_MAX_PRICE, stored->maxPrice);
        if (!stored->instrumentCode.empty())
            SetDlgItemTextA(IDC_INSTRUMENT, stored->instrumentCode);
        if (stored->orderNumber != 0)
            SetDlgItemTextA(IDC_ORDER_NUMBER, std::to_string(stored->orderNumber));
    }
    else
    {
        SetUserMode(IDC_ONE_USER);
        Check(m_hWnd, IDC_FOR_ALL, true);
    }
    // Comes last because it reads the check boxes set above.
    EnableControls();
    return answer;
}

// Switches the three radio buttons together and starts the choice afresh: the field is emptied and
// an earlier chosen user is forgotten, even when the same button is clicked again.
void CDlgSelectTransaction::SetUserMode(int radio)
{
    Check(m_hWnd, IDC_ALL_USERS, radio == IDC_ALL_USERS);
    Check(m_hWnd, IDC_ONE_USER, radio == IDC_ONE_USER);
    Check(m_hWnd, IDC_CLIENT_CODE, radio == IDC_CLIENT_CODE);
    SetDlgItemTextA(IDC_USER_FIELD, "");
    const bool client = radio == IDC_CLIENT_CODE;
    m_params.user = client ? -2 : -1;
    Show(m_hWnd, IDC_USER_LABEL, !client);
    Show(m_hWnd, IDC_CLIENT_LABEL, client);
    Enable(m_hWnd, IDC_USER_LABEL, radio == IDC_ONE_USER);
    Enable(m_hWnd, IDC_USER_BUTTON, radio == IDC_ONE_USER);
    Enable(m_hWnd, IDC_USER_FIELD, radio != IDC_ALL_USERS);
    // A client code is typed in, while a user's name comes from the picker and so cannot be
    // edited.
    SendDlgItemMessageA(IDC_USER_FIELD, EM_SETREADONLY, client ? FALSE : TRUE, 0);
}

// Asks until the user names a file that does not exist yet or cancels. The path and name members
// change only on success.
bool CDlgSelectTransaction::ChooseSaveFile()
{
    std::string folder;
    CCommonPathes::GetStringByType(PATH_GROUP1, folder);
    // Pairs of description and pattern, each ended by a null. The literal's own final null gives
    // the double null that closes the list.
    static const char filter[] = "*.txt\0*.txt\0*.xml\0*.xml\0";
    for (;;)
    {
        char file[MAX_PATH + 1] = "Transactions";
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = m_hWnd;
        ofn.lpstrFilter = filter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = MAX_PATH;
        ofn.lpstrInitialDir = folder.c_str();
        // "Сохранить как ... " in code page 1251.
        ofn.lpstrTitle = "\xd1\xee\xf5\xf0\xe0\xed\xe8\xf2\xfc \xea\xe0\xea ... ";
        ofn.Flags = 0x400;
        if (!GetSaveFileNameA(&ofn))
            return false;
        const std::string path = file;
        // Attributes can be read for a folder too, so its name is refused like that of an existing
        // file.
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        {
            // Never overwrite a report another run wrote.
            MessageBoxA(m_hWnd, korrin::Text(50134).c_str(), korrin::Text(rd::kAttentionCaption).c_str(),
                        MB_ICONWARNING | MB_OK);
            continue;
        }
        // C:\Out\t.txt gives the file name t.txt and the folder C:\Out, which is stored as the
        // starting folder for the next time.
        const std::size_t slash = path.find_last_of("\\/");
        m_savePath = path;
        m_saveFileName = slash == std::string::npos ? path : path.substr(slash + 1);
        if (slash != std::string::npos)
            CCommonPathes::SetStringByType(PATH_GROUP1, path.substr(0, slash));
        return true;
    }
}

// Branches that return 1 finish the click here; those that break go on to the base class as well.
int CDlgSelectTransaction::OnCommand(unsigned id, HWND control, unsigned code)
{
    const int item = static_cast<int>(id);
    if (code == BN_CLICKED)
    {
        switch (item)
        {
        case IDC_SAVE_AS:
            // Saving is the ordinary OK with a path set beforehand, so the same checks apply;
            // cancelling the file dialog leaves this dialog open.
            if (ChooseSaveFile())
                OnOK();
            return 1;
        case IDC_CLEAR_ALL:
        case IDC_SELECT_ALL:
            if (m_listReady)
                korrin::checklists::CheckAllRows(m_list, item == IDC_SELECT_ALL);
            UpdateCount();
            return 1;
        case IDC_USER_BUTTON:
        {
            int32_t chosen = -1;
            std::string name;
            // If the picker is cancelled, the user chosen earlier and the name shown stay as they
            // are.
            if (rd::ChooseUser(m_globalInfo, m_hWnd, m_params.user, chosen, name))
            {
                m_params.user = chosen;
                SetDlgItemTextA(IDC_USER_FIELD, name);
            }
            return 1;
        }
        case IDC_ALL_USERS:
        case IDC_ONE_USER:
        case IDC_CLIENT_CODE:
            SetUserMode(item);
            break;
        case IDC_SEARCH_CLEAR:
            // Refilters at once instead of waiting for the search delay, and leaves the list alone
            // when the field was already empty.
            if (!ItemText(m_hWnd, IDC_SEARCH).empty())
            {
                SetDlgItemTextA(IDC_SEARCH, "");
                FilterClasses({});
            }
            return 1;
        default:
            break;
        }
    }
    else if (code == EN_CHANGE)
    {
        switch (item)
        {
        case IDC_MAX_PRICE:
        case IDC_MIN_PRICE:
            Validation::CheckForValidDoubleStr(GetDlgItem(item), kPriceLength);
            break;
        case IDC_INSTRUMENT:
        {
            CheckInputText(GetDlgItem(item), static_cast<WORD>(code), kInstrumentLength, &is_valid_input);
            std::string text = ItemText(m_hWnd, item, kInstrumentLength);
            // Setting the text raises EN_CHANGE again; the second pass finds no space, so it ends
            // there.
            if (text.find(' ') != std::string::npos)
            {
                text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
                SetDlgItemTextA(item, text);
                // Typing goes on at the end, not before what was typed.
                SendDlgItemMessageA(item, EM_SETSEL, text.size(), text.size());
            }
            break;
        }
        case IDC_ORDER_NUMBER:
        {
            unsigned long long value = 0;
            // 9300000000000000000 is replaced by the largest signed 64-bit number. That value no
            // longer exceeds the limit, so the change notice this raises does nothing more.
            if (ReadUnsigned(ItemText(m_hWnd, item, 64), value) && value > 9223372036854775807ULL)
            {
                SetDlgItemTextA(item, kLargestOrderNumber);
                SendDlgItemMessageA(item, EM_SETSEL, 0, -1);
            }
            break;
        }
        case IDC_SEARCH:
            // Setting a timer that is already running restarts it, so the list is filtered once
            // typing pauses, not at each key.
            SetTimer(m_hWnd, SEARCH_TIMER, SEARCH_DELAY_MS, nullptr);
            break;
        default:
            break;
        }
    }
    return CDlg::OnCommand(id, control, code);
}

void CDlgSelectTransaction::EnableControls()
{
    CDlg::EnableControls();
    Enable(m_hWnd, IDC_TIME_FROM, Checked(m_hWnd, IDC_TIME_FROM_ON));
    Enable(m_hWnd, IDC_TIME_TO, Checked(m_hWnd, IDC_TIME_TO_ON));
    const bool orders = Checked(m_hWnd, IDC_ORDERS);
    // The choice between all and successful applies to orders alone. Without orders it goes back
    // to "all", so that OnOK cannot read a leftover tick for success.
    if (!orders)
    {
        Check(m_hWnd, IDC_FOR_ALL, true);
        Check(m_hWnd, IDC_SUCCESS, false);
    }
    // Saving to a file is offered only while orders are not asked for.
    Enable(m_hWnd, IDC_SAVE_AS, !orders);
    Enable(m_hWnd, IDC_FOR_ALL, orders);
    Enable(m_hWnd, IDC_SUCCESS, orders);
}

int CDlgSelectTransaction::OnTimer(int id, TIMERPROC proc)
{
    if (id == SEARCH_TIMER)
        FilterClasses(ItemText(m_hWnd, IDC_SEARCH, korrin::pickers::SEARCH_TEXT_LIMIT));
    return CDlg::OnTimer(id, proc);
}

int CDlgSelectTransaction::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    // Notices of other lists go straight to the base class, as do those that arrive after
    // OnDestroy has cleared m_listReady.
    if (m_listReady && RowvaneNotifyList(notice) == m_list)
    {
        if (code == ROWVANE_N_REFILL)
            FilterClasses(ItemText(m_hWnd, IDC_SEARCH, korrin::pickers::SEARCH_TEXT_LIMIT));
        else if (code == ROWVANE_N_CHECKCHANGED)
            UpdateCount();
        else if (code == ROWVANE_N_REFRESHED)
        {
            // A row on view and checked is counted by its mark, not twice.
            for (const std::string& checked : CheckedCodes())
                m_remembered.erase(checked);
            UpdateCount();
        }
    }
    return CDlg::OnRowvaneNotify(dialog, code, record);
}

LRESULT CDlgSelectTransaction::SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control)
{
    if (reinterpret_cast<HWND>(control) == GetDlgItem(IDC_COUNT))
    {
        // Made on the first paint and used again after that. Windows does not free a brush
        // returned from here, so the destructor does.
        if (m_countBrush == nullptr)
            m_countBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        HDC context = reinterpret_cast<HDC>(dc);
        SetTextColor(context, kCountColour);
        SetBkColor(context, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(m_countBrush);
    }
    return CDlg::SetColorForStaticControl(window, message, dc, control);
}

// Reads the controls into the members and checks them step by step. A failed check returns 1 and
// leaves the dialog open; the store is written only after all checks have passed.
int CDlgSelectTransaction::OnOK()
{
    const SYSTEMTIME start = rd::PickerTime(m_hWnd, IDC_DAY_FROM);
    const SYSTEMTIME end = rd::PickerTime(m_hWnd, IDC_DAY_TO);
    m_days.m_start = start;
    m_days.m_end = end;
    m_firstDay = DayNumber(start);
    m_lastDay = DayNumber(end);
    m_timeFrom = 0;
    m_timeTo = 235959;
    if (!CheckReportPeriod(m_hWnd, m_firstDay, m_lastDay))
        return 1;

    m_params.timeFromOn = Checked(m_hWnd, IDC_TIME_FROM_ON) ? 1 : 0;
    m_params.timeToOn = Checked(m_hWnd, IDC_TIME_TO_ON) ? 1 : 0;
    m_times.m_start = rd::PickerTime(m_hWnd, IDC_TIME_FROM);
    m_times.m_end = rd::PickerTime(m_hWnd, IDC_TIME_TO);
    // A bound that is switched off falls back to 0 or 235959, the limits of the day.
    m_timeFrom = m_params.timeFromOn != 0 ? TimeNumber(m_times.m_start) : 0;
    m_timeTo = m_params.timeToOn != 0 ? TimeNumber(m_times.m_end) : 235959;
    // The order is checked only when both bounds are on, and an end of 0 is accepted after any
    // start.
    if (m_timeTo != 0 && m_timeTo < m_timeFrom && m_params.timeFromOn != 0 && m_params.timeToOn != 0)
    {
        MessageBoxA(m_hWnd, korrin::Text(40580).c_str(), korrin::Text(rd::kAttentionCaption).c_str(),
                    MB_ICONWARNING | MB_OK);
        return 1;
    }

    m_params.clientCode.clear();
    const bool allUsers = Checked(m_hWnd, IDC_ALL_USERS);
    const bool byClient = Checked(m_hWnd, IDC_CLIENT_CODE);
    m_params.mode = byClient ? -2 : -1;
    // With one user chosen neither branch runs: m_params.user keeps what the picker or
    // OnInitDialog put there.
    if (allUsers)
        m_params.user = -1;
    else if (byClient)
    {
        m_params.user = -2;
        m_params.clientCode = ItemText(m_hWnd, IDC_USER_FIELD);
    }
    // The field holds the client code or the chosen user's name, so one test covers both modes.
    // The message quotes the label that belongs to the mode.
    if (ItemText(m_hWnd, IDC_USER_FIELD).empty() && !allUsers)
    {
        const std::string label = ItemText(m_hWnd, byClient ? IDC_CLIENT_LABEL : IDC_USER_LABEL);
        const std::string text = korrin::FormatTextId(rd::kRequiredText, label.c_str());
        MessageBoxA(m_hWnd, text.c_str(), korrin::Text(rd::kErrorCaption).c_str(), MB_ICONERROR | MB_OK);
        ::SetFocus(GetDlgItem(IDC_USER_FIELD));
        return 1;
    }

    m_params.orders = Checked(m_hWnd, IDC_ORDERS) ? 1 : 0;
    m_params.success = Checked(m_hWnd, IDC_SUCCESS) ? 1 : 0;
    double maximum = 0;
    double minimum = 0;
    GetDlgItemDouble(IDC_MAX_PRICE, &maximum);
    GetDlgItemDouble(IDC_MIN_PRICE, &minimum);
    m_params.maxPrice = maximum;
    m_params.minPrice = minimum;
    if (m_params.minPrice > m_params.maxPrice)
    {
        MessageBoxA(m_hWnd, korrin::Text(40581).c_str(), korrin::Text(rd::kAttentionCaption).c_str(),
                    MB_ICONWARNING | MB_OK);
        return 1;
    }

    m_params.instrumentCode = ItemText(m_hWnd, IDC_INSTRUMENT, kInstrumentLength);
    unsigned long long number = 0;
    // A blank field or one with other characters gives 0, which OnInitDialog shows as a blank
    // field next time.
    m_params.orderNumber = ReadUnsigned(ItemText(m_hWnd, IDC_ORDER_NUMBER, 64), number) ? number : 0;

    // Adds the ticks on view to those the search has filtered out, so that m_remembered holds the
    // whole choice for the checks below.
    RememberChecked();
    if (m_remembered.empty())
    {
        MessageBoxA(m_hWnd, korrin::Text(50172).c_str(), korrin::Text(rd::kErrorCaption).c_str(), MB_ICONERROR | MB_OK);
        ::SetFocus(m_list);
        return 1;
    }
    m_params.classCodes.clear();
    // With all classes chosen the list stays empty, which OnInitDialog reads back as all.
    // Otherwise the codes are quoted and joined by commas, the form SplitQuoted takes apart.
    if (m_remembered.size() != m_classes.size())
        for (const std::string& code : m_remembered)
            m_params.classCodes += (m_params.classCodes.empty() ? "" : ",") + korrin::checklists::QuotedCode(code);

    if (m_store != nullptr)
    {
        m_store->params = m_params;
        m_store->days = m_days;
        m_store->times = m_times;
    }
    return CDlg::OnOK();
}

void CDlgSelectTransaction::OnDestroy()
{
    if (m_listReady)
    {
        // The timer and the list end before the base class runs. Clearing the flag then keeps
        // CheckedCodes, ChosenCount and FilterClasses from touching the destroyed list.
        KillTimer(m_hWnd, SEARCH_TIMER);
        DestroyRowvane(m_list);
        m_listReady = false;
    }
    CDlg::OnDestroy();
}
