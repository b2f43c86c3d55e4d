// The rights presence report's parameters.
#include "common/pickers/DlgSelectUserRightsAndClasses.h"

#include "common/Joined.h"
#include "common/pickers/CheckListCells.h"
#include "kit/DlgSelectRefill.h"
#include "common/catalogs/CatalogMivoClass.h"
#include "kit/PickerSearch.h"
#include "common/Vocabulary.h"
#include "kit/Services.h"

#include <rowvane.h>

#include <array>
#include <cstring>

using korrin::checklists::CheckedKeys;
using korrin::checklists::CopyCell;
using korrin::pickers::EntryOf;

namespace korrin::rightspresence
{
const std::vector<CLASS_MARKET_PERM_DESC>& RightsTable()
{
    static const std::vector<CLASS_MARKET_PERM_DESC> table = []
    {
        std::vector<CLASS_MARKET_PERM_DESC> rights;
        auto add = [&rights](char letter, int textId)
        {
            CLASS_MARKET_PERM_DESC right;
            right.SetPermRes(letter, textId);
            rights.push_back(right);
        };
#define PRESENCE_RIGHT(letter, textId) add(letter, textId);
#include "common/pickers/RightsPresenceTable.def"
#undef PRESENCE_RIGHT
        return rights;
    }();
    return table;
}
} // namespace korrin::rightspresence

namespace
{
constexpr std::array<_COLUMN_PARAM, 3> RIGHT_COLUMNS = {{
    {0, 0, 30, 1},
    {1, 50167, 38, 6},
    {2, 25445, 281, 6},
}};
constexpr std::array<_COLUMN_PARAM, 4> CLASS_COLUMNS = {{
    {0, 0, 30, 1},
    {1, 50167, 38, 6},
    {2, 50170, 80, 6},
    {3, 50171, 200, 6},
}};
constexpr int CHECK_COLUMN = 1;
constexpr int kFilterLength = 255;

std::string ItemText(HWND dialog, int id)
{
    char text[kFilterLength + 1] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

} // namespace

CDlgSelectUserRightsAndClasses::CDlgSelectUserRightsAndClasses(CGlobalInfo* globalInfo,
                                                               RightsPresenceReportParams* params)
    : CDlg(IDD, globalInfo), m_rights(korrin::rightspresence::RightsTable()), m_params(params)
{
    if (auto* catalog = korrin::SharedCatalogOf<CCatalogMivoClass>(korrin::TheServices()))
        catalog->GetClasses(&m_classes);
}

CDlgSelectUserRightsAndClasses::~CDlgSelectUserRightsAndClasses()
{
    if (m_countBrush != nullptr)
        DeleteObject(m_countBrush);
}

korrin::reportparams::ParamList CDlgSelectUserRightsAndClasses::Request() const
{
    return korrin::reportparams::RightsPresenceRequest(m_rightsText, m_classesText, m_viewKind);
}

int CALLBACK CDlgSelectUserRightsAndClasses::RightsText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer,
                                                        int size, tagROWVANE_NUMBER*)
{
    const CLASS_MARKET_PERM_DESC* right =
        korrin::pickers::OwnedEntry(context, &CDlgSelectUserRightsAndClasses::m_rights, datum);
    if (right == nullptr)
        return 0;
    return CopyCell(column == 2 ? korrin::Text(static_cast<unsigned>(right->m_res)) : std::string(), buffer, size);
}

int CALLBACK CDlgSelectUserRightsAndClasses::CompareRights(LONG_PTR context, LONG_PTR first, LONG_PTR second, int,
                                                           const _SORTFIELD*)
{
    return korrin::pickers::CompareEntries(context, &CDlgSelectUserRightsAndClasses::m_rights, first, second,
                                           [](const CLASS_MARKET_PERM_DESC& a, const CLASS_MARKET_PERM_DESC& b)
                                           { return korrin::pickers::Order(a.m_res, b.m_res); });
}

int CALLBACK CDlgSelectUserRightsAndClasses::ClassText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer,
                                                       int size, tagROWVANE_NUMBER*)
{
    const CInfoSecClass* secClass =
        korrin::pickers::OwnedEntry(context, &CDlgSelectUserRightsAndClasses::m_classes, datum);
    if (secClass == nullptr)
        return 0;
    return korrin::checklists::ClassCell(*secClass, column, buffer, size);
}

int CALLBACK CDlgSelectUserRightsAndClasses::CompareClasses(LONG_PTR context, LONG_PTR first, LONG_PTR second, int,
                                                            const _SORTFIELD*)
{
    const auto* self = reinterpret_cast<const CDlgSelectUserRightsAndClasses*>(context);
    if (self == nullptr)
        return 0;
    return korrin::checklists::CompareClassCodes(EntryOf(self->m_classes, first), EntryOf(self->m_classes, second));
}

void CDlgSelectUserRightsAndClasses::CollectCheckedRights()
{
    for (LONG_PTR key : CheckedKeys(m_rightsList))
        if (const CLASS_MARKET_PERM_DESC* right = EntryOf(m_rights, key))
            m_chosenRights.insert(*right);
}

void CDlgSelectUserRightsAndClasses::CollectCheckedClasses()
{
    for (LONG_PTR key : CheckedKeys(m_classesList))
        if (const CInfoSecClass* secClass = EntryOf(m_classes, key))
            m_chosenClasses.insert(secClass->m_code);
}

void CDlgSelectUserRightsAndClasses::UpdateRightsCount()
{
    korrin::checklists::SetCountLabel(m_hWnd, IDC_RIGHTS_COUNT, m_chosenRights.size() + static_cast<std::size_t>(GetCheckedCount(m_rightsList)));
}

void CDlgSelectUserRightsAndClasses::UpdateClassesCount()
{
    korrin::checklists::SetCountLabel(m_hWnd, IDC_CLASSES_COUNT,
             m_chosenClasses.size() + static_cast<std::size_t>(GetCheckedCount(m_classesList)));
}

void CDlgSelectUserRightsAndClasses::RefillRights(std::string filter)
{
    if (!m_listsReady)
        return;
    korrin::pickers::RefilterCheckedList(
        m_hWnd, RIGHTS_TIMER, {m_rightsList, m_rights.size(), &RightsText, reinterpret_cast<LONG_PTR>(this), 1, 2},
        std::move(filter), [this] { CollectCheckedRights(); },
        [this](std::size_t i) { return m_chosenRights.count(m_rights[i]) != 0; }, [this] { UpdateRightsCount(); });
}

void CDlgSelectUserRightsAndClasses::RefillClasses(std::string filter)
{
    if (!m_listsReady)
        return;
    korrin::pickers::RefilterCheckedList(
        m_hWnd, CLASSES_TIMER, {m_classesList, m_classes.size(), &ClassText, reinterpret_cast<LONG_PTR>(this), 1, 3},
        std::move(filter), [this] { CollectCheckedClasses(); },
        [this](std::size_t i) { return m_chosenClasses.count(m_classes[i].m_code) != 0; },
        [this] { UpdateClassesCount(); });
}

int CDlgSelectUserRightsAndClasses::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    m_rightsList = GetDlgItem(IDC_RIGHTS);
    m_classesList = GetDlgItem(IDC_CLASSES);
    const long context = reinterpret_cast<long>(this);
    if (m_rightsList == nullptr || m_classesList == nullptr ||
        !InitRowvane(m_globalInfo, m_rightsList, &RightsText, RIGHT_COLUMNS.data(),
                     static_cast<int>(RIGHT_COLUMNS.size()), &CompareRights, CHECK_COLUMN, context, &m_fonts) ||
        !InitRowvane(m_globalInfo, m_classesList, &ClassText, CLASS_COLUMNS.data(),
                     static_cast<int>(CLASS_COLUMNS.size()), &CompareClasses, CHECK_COLUMN, context, &m_fonts))
        return 0;
    m_listsReady = true;
    SendDlgItemMessageA(IDC_RIGHTS_FILTER, EM_LIMITTEXT, kFilterLength, 0);
    SendDlgItemMessageA(IDC_CLASSES_FILTER, EM_LIMITTEXT, kFilterLength, 0);

    // The stored choice: the rights of the set, the classes named in the
    // classes text in apostrophes (as OK wrote it).
    const auto every = [](LONG_PTR) { return true; };
    korrin::pickers::RefillCheckedList(m_rightsList, m_rights.size(), every, [this](std::size_t i)
                                       { return m_params != nullptr && m_params->rights.count(m_rights[i]) != 0; });
    korrin::pickers::RefillCheckedList(
        m_classesList, m_classes.size(), every,
        [this](std::size_t i)
        {
            return m_params != nullptr && !m_params->classesText.empty() &&
                   m_params->classesText.find(korrin::checklists::QuotedCode(m_classes[i].m_code)) != std::string::npos;
        });
    UpdateRightsCount();
    UpdateClassesCount();

    const bool brief = m_params != nullptr && m_params->viewKind == 6;
    CheckDlgButton(m_hWnd, IDC_SHORT, brief ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hWnd, IDC_FULL, brief ? BST_UNCHECKED : BST_CHECKED);
    return CDlg::OnInitDialog(wparam, lparam);
}

void CDlgSelectUserRightsAndClasses::ClearFilter(int timer, int filterId,
                                                 void (CDlgSelectUserRightsAndClasses::*refill)(std::string))
{
    KillTimer(m_hWnd, static_cast<UINT_PTR>(timer));
    if (ItemText(m_hWnd, filterId).empty())
        return;
    SetDlgItemTextA(filterId, "");
    (this->*refill)({});
}

int CDlgSelectUserRightsAndClasses::OnCommand(unsigned id, HWND control, unsigned code)
{
    const int item = static_cast<int>(id);
    if (code == 0 && m_listsReady)
    {
        switch (item)
        {
        case IDC_RIGHTS_SELECT_ALL:
        case IDC_RIGHTS_CLEAR_ALL:
            korrin::checklists::CheckAllRows(m_rightsList, item == IDC_RIGHTS_SELECT_ALL);
            UpdateRightsCount();
            break;
        case IDC_CLASSES_SELECT_ALL:
        case IDC_CLASSES_CLEAR_ALL:
            korrin::checklists::CheckAllRows(m_classesList, item == IDC_CLASSES_SELECT_ALL);
            UpdateClassesCount();
            break;
        case IDC_RIGHTS_FILTER_CLEAR:
            ClearFilter(RIGHTS_TIMER, IDC_RIGHTS_FILTER, &CDlgSelectUserRightsAndClasses::RefillRights);
            break;
        case IDC_CLASSES_FILTER_CLEAR:
            ClearFilter(CLASSES_TIMER, IDC_CLASSES_FILTER, &CDlgSelectUserRightsAndClasses::RefillClasses);
            break;
        default:
            break;
        }
    }
    else if (code == EN_CHANGE && item == IDC_RIGHTS_FILTER)
        SetTimer(m_hWnd, RIGHTS_TIMER, FILTER_DELAY_MS, nullptr);
    else if (code == EN_CHANGE && item == IDC_CLASSES_FILTER)
        SetTimer(m_hWnd, CLASSES_TIMER, FILTER_DELAY_MS, nullptr);
    return CDlg::OnCommand(id, control, code);
}

int CDlgSelectUserRightsAndClasses::OnTimer(int id, TIMERPROC proc)
{
    if (id == CLASSES_TIMER)
        RefillClasses(ItemText(m_hWnd, IDC_CLASSES_FILTER));
    else if (id == RIGHTS_TIMER)
        RefillRights(ItemText(m_hWnd, IDC_RIGHTS_FILTER));
    return CDlg::OnTimer(id, proc);
}

int CDlgSelectUserRightsAndClasses::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    HWND list = RowvaneNotifyList(reinterpret_cast<const ROWVANE_NOTIFY*>(record));
    if (m_listsReady && (list == m_rightsList || list == m_classesList))
    {
        const bool rights = list == m_rightsList;
        if (code == ROWVANE_N_REFILL)
        {
            if (rights)
                RefillRights(ItemText(m_hWnd, IDC_RIGHTS_FILTER));
            else
                RefillClasses(ItemText(m_hWnd, IDC_CLASSES_FILTER));
        }
        else if (code == ROWVANE_N_CHECKCHANGED || code == ROWVANE_N_REFRESHED)
        {
            // After a refresh the rows on view carry their own marks: they
            // leave the chosen set, so that nothing is counted twice.
            if (code == ROWVANE_N_REFRESHED)
            {
                if (rights)
                    for (LONG_PTR key : CheckedKeys(m_rightsList))
                    {
                        if (const CLASS_MARKET_PERM_DESC* right = EntryOf(m_rights, key))
                            m_chosenRights.erase(*right);
                    }
                else
                    for (LONG_PTR key : CheckedKeys(m_classesList))
                    {
                        if (const CInfoSecClass* secClass = EntryOf(m_classes, key))
                            m_chosenClasses.erase(secClass->m_code);
                    }
            }
            if (rights)
                UpdateRightsCount();
            else
                UpdateClassesCount();
        }
    }
    return CDlg::OnRowvaneNotify(dialog, code, record);
}

int CDlgSelectUserRightsAndClasses::OnOK()
{
    CollectCheckedClasses();
    // An apostrophe inside a code doubled, as the server's lists read it.
    m_classesText = korrin::Joined(m_chosenClasses, ",", korrin::checklists::QuotedCode);
    m_rightsText.clear();
    CollectCheckedRights();
    for (const CLASS_MARKET_PERM_DESC& right : m_chosenRights)
        m_rightsText += right.m_perm;
    m_viewKind = IsDlgButtonChecked(m_hWnd, IDC_FULL) == BST_CHECKED ? 5 : 6;
    if (m_params != nullptr)
    {
        m_params->classesText = m_classesText;
        m_params->rights = m_chosenRights;
        m_params->viewKind = m_viewKind;
    }
    if (m_rightsText.empty())
    {
        MessageBoxA(m_hWnd, korrin::Text(NO_RIGHTS_TEXT).c_str(), korrin::Text(50125).c_str(),
                    MB_ICONINFORMATION | MB_OK);
        return 1;
    }
    return CDlg::OnOK();
}

void CDlgSelectUserRightsAndClasses::OnDestroy()
{
    if (m_listsReady)
    {
        KillTimer(m_hWnd, RIGHTS_TIMER);
        KillTimer(m_hWnd, CLASSES_TIMER);
        DestroyRowvane(m_rightsList);
        DestroyRowvane(m_classesList);
        m_listsReady = false;
    }
    CDlg::OnDestroy();
}

LRESULT CDlgSelectUserRightsAndClasses::SetColorForStaticControl(HWND window, unsigned message, WPARAM dc,
                                                                 LPARAM control)
{
    HWND item = reinterpret_cast<HWND>(control);
    if (item == GetDlgItem(IDC_RIGHTS_COUNT) || item == GetDlgItem(IDC_CLASSES_COUNT))
    {
        if (m_countBrush == nullptr)
            m_countBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        SetBkColor(reinterpret_cast<HDC>(dc), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(m_countBrush);
    }
    return CDlg::SetColorForStaticControl(window, message, dc, control);
}
