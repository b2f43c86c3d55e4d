/*
 * Edits one class group: the controls, the check marks of the list and the embedded links panel
 * all work on the same record, m_record. Classes are loaded into m_classes with an index by id,
 * and list rows carry just the id, from which the text callback finds the class. Check marks flow
 * into m_record.Members through TakeCheckMarks and back through SetCheckMarks; a refill of the
 * list stands between the two, because it deletes the rows. An empty set in a stored record means
 * the all-classes group, and the radio buttons show that as a separate mode.
 */
#include "classes/DlgGroupClasses.h"

#include "classes/CatalogGroupClasses.h"
#include "classes/NameText.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "kit/Services.h"
#include "kit/Text.h"

#include "velcore/helpers/ListHelpers.h"

#include "rowvane.h"

#include <commctrl.h>

#include <iterator>

namespace
{
using korrin::edit::Text;

constexpr unsigned RUSSIAN = 1049;
constexpr unsigned ENGLISH = 1033;

// The check marks stand in the first column; the list's columns after the
// header element, as the text callback numbers them (array index).
constexpr int CHECK_COLUMN = 1;
constexpr int COLUMN_CODE = 2;
constexpr int COLUMN_NAME = 3;
constexpr int COLUMN_MARKET = 4;
// Entry 0 is the header element, so the list's own column numbers are one lower: the code column
// is index 2 here and in ClassText, but column 1 when its title is set.
const _COLUMN_PARAM CLASS_COLUMNS[] = {
    {0, 0, 0, 0},
    {0, 0, 30, LDT_TEXT3},
    {1, 50170, 90, LDT_TEXT3},
    {2, 2373, 140, LDT_TEXT3},
    {3, 30001, 120, LDT_TEXT3},
};
constexpr int CLASS_COLUMN_COUNT = static_cast<int>(std::size(CLASS_COLUMNS));

// The controls of the group's classes: enabled only in selected mode.
constexpr int GROUP_CONTROLS[] = {CDlgGroupClasses::IDC_NAME,      CDlgGroupClasses::IDC_FILTER,
                                  CDlgGroupClasses::IDC_CHECK_ALL, CDlgGroupClasses::IDC_CHECK_NONE,
                                  CDlgGroupClasses::IDC_COUNT,     CDlgGroupClasses::IDC_VIEW,
                                  CDlgGroupClasses::IDC_LIST};

// The labels set when the panel opens.
struct LabelRow
{
    int controlId;
    unsigned textId;
};
constexpr LabelRow LABELS[] = {
    {CDlgGroupClasses::IDC_NAME_LABEL, CDlgGroupClasses::TEXT_NAME_LABEL},
    {CDlgGroupClasses::IDC_INCLUDE_LABEL, CDlgGroupClasses::TEXT_INCLUDE},
    {CDlgGroupClasses::IDC_ALL_CLASSES, CDlgGroupClasses::TEXT_ALL_OPTION},
    {CDlgGroupClasses::IDC_SELECTED_CLASSES, CDlgGroupClasses::TEXT_SELECTED_OPTION},
    {CDlgGroupClasses::IDC_FILTER_CLEAR, CDlgGroupClasses::TEXT_CLEAR},
    {CDlgGroupClasses::IDC_CHECK_ALL, CDlgGroupClasses::TEXT_ALL},
    {CDlgGroupClasses::IDC_CHECK_NONE, CDlgGroupClasses::TEXT_CLEAR},
    {CDlgGroupClasses::IDC_VIEW, CDlgGroupClasses::TEXT_VIEW},
    {CDlgGroupClasses::IDC_CALENDARS_LABEL, CDlgGroupClasses::TEXT_CALENDARS},
};

using korrin::LowerCase;
using korrin::classes::TrimmedName;

// The plug-in's text in a language of its own choosing, whatever the
// thread's language is.
std::string TextIn(unsigned language, unsigned id)
{
    // Text takes no language, so the thread's locale is switched for this one call. It must be put
    // back before returning, or later lookups and IsRussian would follow the wrong language.
    const LCID saved = GetThreadLocale();
    SetThreadLocale(MAKELCID(language, SORT_DEFAULT));
    std::string text = Text(id);
    SetThreadLocale(saved);
    return text;
}

// Compares the whole language id in the low word of the locale, so just 1049 counts as Russian;
// under other locales the class names come from m_infoEng.
bool IsRussian()
{
    return (GetThreadLocale() & 0xFFFF) == RUSSIAN;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

// Falls back to the global services when the given info leads to none. Callers test the catalog
// they obtain through it, not this pointer.
korrin::Services* PluginOf(CGlobalInfo* globalInfo)
{
    korrin::Services* plugin = korrin::ServicesOf(globalInfo);
    return plugin != nullptr ? plugin : korrin::TheServices();
}
} // namespace

// ------------------------------------------------------------------ footer

CDlgFooter::CDlgFooter(CDlgGroupClasses* owner, CGlobalInfo* globalInfo) : CPanelSection(owner, IDD, globalInfo, true)
{
}

// ------------------------------------------------------------ class codes

CDlgShowSecClasses::CDlgShowSecClasses(CGlobalInfo* globalInfo, const std::string* text)
    : CDlg(IDD, globalInfo), m_text(text)
{
}

int CDlgShowSecClasses::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    SetWindowTextA(m_hWnd, Text(TEXT_CAPTION).c_str());
    SetDlgItemTextA(IDC_TEXT, m_text != nullptr ? *m_text : std::string());
    return CDlg::OnInitDialog(wparam, lparam);
}

// ------------------------------------------------------------------- panel

CDlgGroupClasses::CDlgGroupClasses(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : TDlgEditBaseEx<Mivo::CInfoGroupClasses>(catalog, request, IDD, globalInfo),
      m_links(catalog, globalInfo, &m_record.GroupLinks), m_footer(this, globalInfo)
{
}

// Within this body virtual calls still reach this class's overrides, which they would not from a
// base destructor. IsWindow covers a window that has already gone.
CDlgGroupClasses::~CDlgGroupClasses()
{
    if (m_hWnd != nullptr && IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

// The panel's own catalog is used when it is of the right type, otherwise the shared one. The
// result can be null, and callers check it.
CCatalogGroupClasses* CDlgGroupClasses::GroupsCatalog()
{
    if (auto* own = dynamic_cast<CCatalogGroupClasses*>(m_catalog))
        return own;
    return korrin::SharedCatalogOf<CCatalogGroupClasses>(PluginOf(m_globalInfo));
}

HWND CDlgGroupClasses::ItemHandle(int id)
{
    HWND control = m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr;
    if (control == nullptr && m_footer.GetHwnd() != nullptr)
        control = ::GetDlgItem(m_footer.GetHwnd(), id);
    // A control found in neither window is logged and null is returned; a panel without a window
    // logs its own code in place of the system error.
    if (control == nullptr)
        korrin::edit::DebugLog("error: " + std::to_string(m_hWnd ? GetLastError() : korrin::edit::ERROR_NO_WINDOW));
    return control;
}

bool CDlgGroupClasses::IsAllClassesName(const std::string& text)
{
    const std::string name = LowerCase(TrimmedName(text));
    if (name.empty())
        return false;
    // Both languages are tried whatever the interface uses, so the reserved name is recognised
    // when typed in the other one. For example, " all mivo CLASSES " matches the English text.
    for (unsigned language : {RUSSIAN, ENGLISH})
        if (name == LowerCase(TextIn(language, TEXT_ALL_CLASSES)))
            return true;
    return false;
}

// Decided by the all-classes button alone: with neither button checked the panel counts as being
// in selected mode.
bool CDlgGroupClasses::IsSelectedMode()
{
    return IsItemChecked(IDC_ALL_CLASSES) != BST_CHECKED;
}

// The pointer leads into m_classes and holds until the next ReloadClasses; null for an unknown id.
const CInfoSecClass* CDlgGroupClasses::FindClass(int classId) const
{
    auto found = m_classIndex.find(classId);
    return found != m_classIndex.end() ? &m_classes[found->second] : nullptr;
}

// ---------------------------------------------------------------- opening

int CDlgGroupClasses::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    // Measured before the window is enlarged below, since the links panel and the footer are
    // placed under this original height.
    GetClientRect(m_hWnd, &m_mainRect);
    SendItemMessage(IDC_NAME, EM_LIMITTEXT, NAME_LIMIT, 0);
    SendItemMessage(IDC_FILTER, EM_LIMITTEXT, FILTER_LIMIT, 0);
    korrin::SetCueBanner(::GetDlgItem(m_hWnd, IDC_FILTER), Text(TEXT_FILTER_CUE));

    m_list = ::GetDlgItem(m_hWnd, IDC_LIST);
    if (m_list != nullptr &&
        InitRowvane(m_list, &CDlgGroupClasses::ClassText, CLASS_COLUMNS, CLASS_COLUMN_COUNT,
                    &CDlgGroupClasses::CompareClasses, CHECK_COLUMN, reinterpret_cast<long>(this), &m_fonts))
    {
        // The titles in the plug-in's language, whichever module the client
        // core read them from.
        for (int column = 1; column < CLASS_COLUMN_COUNT; ++column)
            SetData(m_list, 0, column - 1,
                    CLASS_COLUMNS[column].textId != 0 ? Text(CLASS_COLUMNS[column].textId).c_str() : "");
        // Leaves the title rows in place; FillList adds the data rows. If the set-up fails, m_list
        // becomes null and the list steps elsewhere are skipped.
        DelLines(m_list, GetNFixedRows(m_list), -1);
    }
    else
        m_list = nullptr;
    // The classes have to be loaded before a record is shown: DataToControls drops members missing
    // from m_classIndex, so an empty index would empty the group.
    FillList(true);
    SetItemText(IDC_COUNT, Text(TEXT_SELECTED_COUNT) + ": 0");

    // The panels are stacked below the main part. With heights 300, 120 and 40 the links panel
    // starts at 300, the footer at 420, and the window becomes 460 high. A panel that cannot be
    // created keeps its zeroed rectangle and takes no room.
    RECT linksRect{};
    if (HWND links = m_links.CreateDlg(m_hWnd, 1))
    {
        SetWindowPos(links, nullptr, 0, m_mainRect.bottom, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetClientRect(links, &linksRect);
    }
    RECT footerRect{};
    if (HWND footer = m_footer.CreateDlg(m_hWnd, 1))
    {
        SetWindowPos(footer, nullptr, 0, m_mainRect.bottom + Height(linksRect), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        GetClientRect(footer, &footerRect);
    }
    SetWindowPos(m_hWnd, nullptr, 0, 0, m_mainRect.right - m_mainRect.left,
                 Height(m_mainRect) + Height(linksRect) + Height(footerRect), SWP_NOMOVE | SWP_NOZORDER);

    // The label sits in the footer, so it can be looked up only once the footer window exists.
    SetMessageLabel(ItemHandle(korrin::edit::IDC_MESSAGE_LABEL));
    return TDlgEditBaseEx<Mivo::CInfoGroupClasses>::OnInitDialog(wparam, lparam);
}

void CDlgGroupClasses::OnDestroy()
{
    // The timer and the list are released before the base handles the destruction; the cleared
    // handle keeps later calls away from the destroyed list.
    KillTimer(m_hWnd, FILTER_TIMER);
    if (m_list != nullptr)
        DestroyRowvane(m_list);
    m_list = nullptr;
    TDlgEditBaseEx<Mivo::CInfoGroupClasses>::OnDestroy();
}

void CDlgGroupClasses::LoadTexts()
{
    for (const LabelRow& row : LABELS)
        SetItemText(row.controlId, Text(row.textId));
    TDlgEditBaseEx<Mivo::CInfoGroupClasses>::LoadTexts();
}

// ------------------------------------------------------------------- list

void CDlgGroupClasses::ReloadClasses()
{
    m_classes.clear();
    m_classIndex.clear();
    if (auto* catalog = korrin::SharedCatalogOf<CCatalogMivoClass>(PluginOf(m_globalInfo)))
        catalog->GetClasses(&m_classes);
    // The index holds positions in m_classes, so the two are rebuilt together. With a repeated id
    // emplace keeps the first position.
    for (std::size_t i = 0; i < m_classes.size(); ++i)
        m_classIndex.emplace(m_classes[i].m_id, i);
}

// Rebuilds the rows from m_classes, reading the catalog again when reload is set. New rows carry
// an id and no mark, so a caller with marks to keep follows this with SetCheckMarks.
void CDlgGroupClasses::FillList(bool reload)
{
    // Disabled while the rows are rebuilt; the end of the method enables them again in selected
    // mode, and otherwise they stay disabled.
    for (int id : {IDC_FILTER, IDC_FILTER_CLEAR, IDC_CHECK_ALL, IDC_CHECK_NONE})
        EnableItem(id, false);
    const std::string filter = LowerCase(ItemText(IDC_FILTER));
    int scroll = -1;
    if (m_list != nullptr)
    {
        // Keeps the scroll position over the refill; -1 means there was no list to read it from.
        scroll = GetYScroll(m_list);
        DelLines(m_list, GetNFixedRows(m_list), -1);
    }
    if (reload)
        ReloadClasses();
    if (m_list != nullptr)
    {
        const bool russian = IsRussian();
        for (const CInfoSecClass& secClass : m_classes)
        {
            // A class is shown if the filter occurs anywhere in its code, its name in the current
            // language or its market, ignoring letter case. The filter "ab" shows code "XAB1"; an
            // empty filter shows every class.
            bool shown = filter.empty();
            for (const std::string* text :
                 {&secClass.m_code, russian ? &secClass.m_info : &secClass.m_infoEng, &secClass.m_marketName})
                if (!shown && LowerCase(*text).find(filter) != std::string::npos)
                    shown = true;
            if (shown)
                InsLineWithData(m_list, static_cast<LONG_PTR>(secClass.m_id));
        }
        if (scroll >= 0)
            SetYScroll(m_list, scroll);
    }
    if (IsSelectedMode())
    {
        const bool rows = m_list != nullptr && GetNRows(m_list) > GetNFixedRows(m_list);
        EnableItem(IDC_CHECK_ALL, rows);
        EnableItem(IDC_CHECK_NONE, rows);
        EnableItem(IDC_FILTER, true);
        EnableItem(IDC_FILTER_CLEAR, !filter.empty());
    }
}

// Classes without a row are passed over, so those hidden by the filter keep their membership. With
// members {3, 7} and rows for 7 and 9, of which only 9 is checked, the set becomes {3, 9}.
void CDlgGroupClasses::TakeCheckMarks()
{
    if (m_list == nullptr)
        return;
    for (const CInfoSecClass& secClass : m_classes)
    {
        const auto datum = static_cast<LONG_PTR>(secClass.m_id);
        if (!HasLineWithData(m_list, datum))
            continue;
        if (IsCheckedWithData(m_list, datum))
            m_record.Members.insert(secClass.m_id);
        else
            m_record.Members.erase(secClass.m_id);
    }
}

void CDlgGroupClasses::SetCheckMarks(const std::set<int>& classes)
{
    if (m_list != nullptr)
    {
        // Only ids that have a row can be marked; the others stay in the record and come back when
        // the filter lets them through.
        std::vector<LONG_PTR> keys;
        for (int id : classes)
            if (HasLineWithData(m_list, static_cast<LONG_PTR>(id)))
                keys.push_back(static_cast<LONG_PTR>(id));
        SetCheckedKeys(m_list, keys.empty() ? nullptr : keys.data(), static_cast<int>(keys.size()));
    }
    // Counts the record's whole set, including classes the filter hides, not the keys just marked.
    ShowCount();
}

void CDlgGroupClasses::ShowCount()
{
    SetItemText(IDC_COUNT, Text(TEXT_SELECTED_COUNT) + ": " + std::to_string(m_record.Members.size()));
}

// Works on the rows present, not on all classes. With members {3} and a filter showing 7 and 9,
// checking all gives {3, 7, 9}, and unchecking all then gives {3} again.
void CDlgGroupClasses::CheckAllRows(bool check)
{
    if (m_list == nullptr)
        return;
    std::vector<LONG_PTR> keys;
    if (check)
        for (int row = GetNFixedRows(m_list); row < GetNRows(m_list); ++row)
        {
            const LONG_PTR datum = GetUserDataByCurrentRow(m_list, row);
            if (datum != ROWVANE_NO_DATA)
                keys.push_back(datum);
        }
    // An empty key list, passed as null and 0, takes every mark off; TakeCheckMarks then carries
    // the new marks into the record.
    SetCheckedKeys(m_list, keys.empty() ? nullptr : keys.data(), static_cast<int>(keys.size()));
    TakeCheckMarks();
    ShowCount();
}

bool CDlgGroupClasses::DropVanishedClasses()
{
    bool dropped = false;
    for (auto it = m_record.Members.begin(); it != m_record.Members.end();)
    {
        if (m_classIndex.count(*it) == 0)
        {
            // The erased iterator is no longer valid, so the loop goes on from the one erase
            // returns and steps forward itself only over classes that stay.
            it = m_record.Members.erase(it);
            dropped = true;
        }
        else
            ++it;
    }
    return dropped;
}

// The list calls this for a cell's text. The context is the panel given to InitRowvane and the
// datum is the class id; 1 means text was supplied, 0 that there is none, as for the check-mark
// column or an id no longer in the index.
int CALLBACK CDlgGroupClasses::ClassText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                         tagROWVANE_NUMBER*)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    const auto* panel = reinterpret_cast<const CDlgGroupClasses*>(context);
    const CInfoSecClass* secClass = panel != nullptr ? panel->FindClass(static_cast<int>(datum)) : nullptr;
    if (secClass == nullptr)
        return 0;
    std::string text;
    switch (column)
    {
    case COLUMN_CODE:
        text = secClass->m_code;
        break;
    case COLUMN_NAME:
        text = IsRussian() ? secClass->m_info : secClass->m_infoEng;
        break;
    case COLUMN_MARKET:
        text = secClass->m_marketName;
        break;
    default:
        return 0;
    }
    // Copies at most size - 1 characters and always ends the text, so a buffer of 8 shows the
    // first 7 characters of a longer name.
    lstrcpynA(buffer, text.c_str(), size);
    return 1;
}

// Rows are ordered by class id whatever sort fields are passed. The values are compared rather
// than subtracted, as a difference of two LONG_PTR values may not fit the int result.
int CALLBACK CDlgGroupClasses::CompareClasses(LONG_PTR, LONG_PTR first, LONG_PTR second, int, const _SORTFIELD*)
{
    return first < second ? -1 : (second < first ? 1 : 0);
}

// ---------------------------------------------------------------- showing

void CDlgGroupClasses::DataToControls()
{
    const bool stored = m_record.IsPermanent();
    if (!stored)
        ClearInvalidFields();
    // Just a stored record with an empty set stands for all classes. A new record is empty too,
    // but opens in selected mode so that classes can be chosen.
    const bool selected = !stored || !m_record.Members.empty();
    SetItemText(IDC_NAME, selected ? m_record.GroupClassesName : Text(TEXT_ALL_CLASSES));
    CheckItem(IDC_SELECTED_CLASSES, selected ? BST_CHECKED : BST_UNCHECKED);
    CheckItem(IDC_ALL_CLASSES, selected ? BST_UNCHECKED : BST_CHECKED);
    SetCheckMarks(m_record.Members);
    if (m_list != nullptr)
        SetProperty(m_list, -1, -1, ROWVANE_P_BACKCOLOR,
                    static_cast<LONG_PTR>(selected ? ROWVANE_COLOR_NONE : DISABLED_LIST_COLOUR));
    // Classes deleted (or disabled) meanwhile leave the set; the request
    // takes the set as shown, so that their going alone is no change.
    if (DropVanishedClasses())
    {
        // SetCheckMarks above showed the count before the vanished classes were dropped, so it is
        // shown again.
        ShowCount();
        if (m_request != nullptr)
        {
            const Mivo::CInfoGroupClasses copy = m_record;
            m_request->SetData(static_cast<const IDomain*>(&copy));
        }
    }
    // The links panel works directly on the record's own links, so it is pointed at them and
    // refilled each time a record is shown.
    m_links.SetLinks(&m_record.GroupLinks);
    if (m_links.GetHwnd() != nullptr)
        m_links.Refill();
}

// In selected mode only the name is read, because the set already follows the check marks. In
// all-classes mode both are emptied, which is the form DataToControls recognises in a stored
// record.
void CDlgGroupClasses::ControlsToData()
{
    if (IsSelectedMode())
        m_record.GroupClassesName = TrimmedName(ItemText(IDC_NAME));
    else
    {
        m_record.Members.clear();
        m_record.GroupClassesName.clear();
    }
}

bool CDlgGroupClasses::IsChanged(const void* first, const void* second)
{
    const auto* fields = korrin::edit::AsRecord<Mivo::CInfoGroupClasses>(first);
    const auto* shown = korrin::edit::AsRecord<Mivo::CInfoGroupClasses>(second);
    // Without two records of this type there is nothing to compare, and the answer is unchanged.
    if (fields == nullptr || shown == nullptr)
        return false;
    if (*fields != *shown)
        return true;
    // The all-classes group switched to selected classes, none chosen yet.
    return shown->Members.empty() && IsSelectedMode();
}

// --------------------------------------------------------------- enabling

void CDlgGroupClasses::EnableGroupControls(bool enable)
{
    // All group controls are switched first and then corrected: clearing the filter needs text in
    // it, and the two check buttons need at least one row. The order matters, as the loop would
    // otherwise enable the check buttons over an empty list.
    for (int id : GROUP_CONTROLS)
        EnableItem(id, enable);
    EnableItem(IDC_FILTER_CLEAR, enable && ItemTextLength(IDC_FILTER) > 0);
    if (enable && m_list != nullptr)
    {
        const bool rows = GetNRows(m_list) > GetNFixedRows(m_list);
        EnableItem(IDC_CHECK_ALL, rows);
        EnableItem(IDC_CHECK_NONE, rows);
    }
    if (m_list != nullptr)
    {
        SetProperty(m_list, -1, -1, ROWVANE_P_BACKCOLOR,
                    static_cast<LONG_PTR>(enable ? ROWVANE_COLOR_NONE : DISABLED_LIST_COLOUR));
        // Repaints the list so that the new background shows at once.
        InvalidateRect(m_list, nullptr, TRUE);
    }
}

void CDlgGroupClasses::EnableControls(const void* record)
{
    // The base sets the general state first and the rules below refine it. Without a record or a
    // connection the base's state stands.
    TDlgEditBaseEx<Mivo::CInfoGroupClasses>::EnableControls(record);
    const auto* shown = korrin::edit::AsRecord<Mivo::CInfoGroupClasses>(record);
    if (shown == nullptr || m_globalInfo == nullptr || !m_globalInfo->Connected())
        return;
    CCatalogGroupClasses* groups = GroupsCatalog();
    const Mivo::CInfoGroupClasses* allClasses = groups != nullptr ? groups->FindAllClassesGroup() : nullptr;
    // Keeps the all-classes group single: the option is open when no such group exists yet or when
    // the shown group is that one.
    EnableItem(IDC_ALL_CLASSES, allClasses == nullptr || allClasses->GetUniqueKey() == shown->GetUniqueKey());
    EnableGroupControls(!m_record.IsPermanent() || !m_record.Members.empty());
}

// ---------------------------------------------------------------- checking

int CDlgGroupClasses::CheckInputFields(int show)
{
    // An all-classes group has no name or classes to check, so just the base's checks apply. In
    // selected mode the checks stop at the first failure and return 0.
    if (!IsSelectedMode())
        return CDlgCatalog::CheckInputFields(show);
    ClearInvalidFields();
    const std::string name = TrimmedName(ItemText(IDC_NAME));
    if (name.empty())
    {
        RequireText(IDC_NAME, IDC_NAME, true);
        ShowFirstMessage();
        return 0;
    }
    // The reserved name is refused in either language, since a group of selected classes bearing
    // it would look like the all-classes group.
    if (IsAllClassesName(name))
    {
        MarkInvalid(IDC_NAME, IDC_NAME, TEXT_BAD_NAME);
        ShowFirstMessage();
        return 0;
    }
    // The set is tested, not the visible marks, so a class hidden by the filter is enough.
    if (m_record.Members.empty())
    {
        MarkInvalid(IDC_LIST, IDC_LIST, TEXT_NO_CLASS);
        ShowFirstMessage();
        return 0;
    }
    if (CCatalogGroupClasses* groups = GroupsCatalog())
    {
        // Loaded (waiting, under the wait cursor) when it is not yet.
        if (!groups->IsDataLoaded())
            groups->Requery(groups->GetObjectsMap());
        const std::string wanted = LowerCase(name);
        // The record's own key is passed so that a group does not clash with itself. Letter case
        // is ignored: "Main" is taken if another group is called "MAIN".
        if (korrin::TakenByAnother(groups->GetObjectsMap(), m_record.GetUniqueKey(),
                                   [&wanted](const Mivo::CInfoGroupClasses& group)
                                   { return LowerCase(group.GroupClassesName) == wanted; }))
            MarkInvalid(IDC_NAME, IDC_NAME, TEXT_IN_USE);
    }
    // The earlier failures have already returned, so a mark found here comes from the name being
    // in use.
    if (ShowFirstMessage())
        return 0;
    return CDlgCatalog::CheckInputFields(show);
}

int CDlgGroupClasses::OnCancel()
{
    // The marks are taken off before the base cancels, so that none remain on the restored values.
    ClearInvalidFields();
    return CDlgCatalog::OnCancel();
}

// ---------------------------------------------------------------- commands

void CDlgGroupClasses::SwitchMode()
{
    // Changes the name and the enabling but leaves the record's set alone, so the chosen classes
    // are still there after switching to all classes and straight back.
    const bool selected = IsSelectedMode();
    if (selected)
    {
        // The all-classes text would be refused by CheckInputFields, so it is removed to make room
        // for a real name; any other name is kept.
        if (IsAllClassesName(ItemText(IDC_NAME)))
            SetItemText(IDC_NAME, "");
    }
    else
        SetItemText(IDC_NAME, Text(TEXT_ALL_CLASSES));
    EnableGroupControls(selected);
}

std::string CDlgGroupClasses::ClassCodesText() const
{
    std::string text;
    for (int id : m_record.Members)
        if (const CInfoSecClass* secClass = FindClass(id))
        {
            // The separator depends on the text so far, not on the position in the set, so an id
            // without a class leaves no stray comma: of 3, 5 and 8 with 5 unknown, two codes and
            // one separator remain.
            if (!text.empty())
                text += ", ";
            text += secClass->m_code;
        }
    return text;
}

void CDlgGroupClasses::ShowClassCodes()
{
    const std::string text = ClassCodesText();
    CDlgShowSecClasses dialog(m_globalInfo, &text);
    // The dialog holds a pointer to the local text; DoModal returns only after it closes, so the
    // text lives long enough.
    dialog.DoModal(m_hWnd);
}

int CDlgGroupClasses::OnCommand(unsigned id, HWND control, unsigned code)
{
    const int item = static_cast<int>(id);
    if (code == BN_CLICKED)
    {
        switch (item)
        {
        case IDC_CHECK_NONE:
            CheckAllRows(false);
            break;
        case IDC_CHECK_ALL:
            CheckAllRows(true);
            break;
        case IDC_FILTER_CLEAR:
            // The list is not refilled here: the text change comes back as EN_CHANGE and starts
            // the same delay as typing.
            SetItemText(IDC_FILTER, "");
            break;
        case IDC_VIEW:
            ShowClassCodes();
            break;
        case IDC_ALL_CLASSES:
        case IDC_SELECTED_CLASSES:
            SwitchMode();
            break;
        default:
            break;
        }
    }
    else if (code == EN_CHANGE)
    {
        if (item == IDC_NAME)
            RemoveInvalidField(ItemHandle(IDC_NAME));
        else if (item == IDC_FILTER)
        {
            // Setting a timer with the same id restarts it, so the refill waits for a pause in
            // typing. Keys at 0, 300 and 600 ms lead to one refill at about 1350 ms.
            SetTimer(m_hWnd, FILTER_TIMER, FILTER_DELAY_MS, nullptr);
            EnableItem(IDC_FILTER_CLEAR, ItemTextLength(IDC_FILTER) > 0);
        }
    }
    return TDlgEditBaseEx<Mivo::CInfoGroupClasses>::OnCommand(id, control, code);
}

int CDlgGroupClasses::OnTimer(int id, TIMERPROC proc)
{
    if (id == FILTER_TIMER)
    {
        // A window timer repeats until killed, and one refill is wanted for each pause.
        KillTimer(m_hWnd, FILTER_TIMER);
        // The marks must be taken before FillList deletes their rows, and put back on the new rows
        // afterwards.
        TakeCheckMarks();
        FillList(false);
        SetCheckMarks(m_record.Members);
        // FillList disabled the edit for a while, so the focus is given back to let the user go on
        // typing.
        if (HWND filter = ItemHandle(IDC_FILTER))
            SetFocus(filter);
    }
    return CDlg::OnTimer(id, proc);
}

void CDlgGroupClasses::UpdateData(int catalogType)
{
    if (catalogType != CCatalogGroupClasses::CLASSES_CATALOG_TYPE)
        return;
    // The marks are not read first, as the set already follows them. Vanished classes are dropped
    // after the reload, which renews the index, and before the marks and count are shown.
    FillList(true);
    DropVanishedClasses();
    SetCheckMarks(m_record.Members);
}

int CDlgGroupClasses::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const int result = CDlg::OnRowvaneNotify(dialog, code, record);
    // Notices number columns from 0, so column 0 is the check-mark column that CHECK_COLUMN calls
    // 1. The row test leaves out a press below the last row.
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    // A press on the check-mark column may toggle a mark (the list does so
    // after telling): the marks are read once it has. A mark toggled from
    // the keyboard is told as a change of its own.
    if (notice != nullptr && m_list != nullptr && RowvaneNotifyList(notice) == m_list &&
        (notice->code == ROWVANE_N_CLICK || notice->code == ROWVANE_N_CHECKCHANGED) && notice->column == 0 &&
        notice->row < notice->rowCount)
        PostMessageA(m_hWnd, WM_CHECKS_CHANGED, 0, 0);
    return result;
}

INT_PTR CDlgGroupClasses::WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_CHECKS_CHANGED)
    {
        TakeCheckMarks();
        ShowCount();
        // One chosen class satisfies the check that marked the list, so its error mark goes at
        // once.
        if (!m_record.Members.empty() && m_list != nullptr)
            RemoveInvalidField(m_list);
    }
    return TDlgEditBaseEx<Mivo::CInfoGroupClasses>::WinProcDlg(window, message, wparam, lparam);
}

LRESULT CDlgGroupClasses::SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control)
{
    HWND target = reinterpret_cast<HWND>(control);
    if (target != nullptr && target == ::GetDlgItem(m_hWnd, IDC_COUNT))
    {
        HDC context = reinterpret_cast<HDC>(dc);
        SetTextColor(context, COUNT_COLOUR);
        SetBkMode(context, TRANSPARENT);
        // Windows paints the label's background with the returned brush, while the transparent
        // mode keeps the text from drawing a background of its own.
        return reinterpret_cast<LRESULT>(korrin::edit::ButtonFaceBrush());
    }
    return TDlgEditBaseEx<Mivo::CInfoGroupClasses>::SetColorForStaticControl(window, message, dc, control);
}
