/*
 * Edits a copy of an organisation map together with one flag, and lets the caller read the copies
 * back. Add, AddAll, Remove and Clear change m_working and then call Fill, which rebuilds m_rows
 * and the list. A list row carries only its position in m_rows, so its text, order and selection
 * are resolved through RowOrganisation against the current map. OnCommand ends a handled click
 * with EnableControls, which weighs the working copies against the loaded ones. A change to
 * m_working without a following Fill leaves rows that no longer match the map.
 */
#include "users/DlgClientsOFEditList.h"

#include "tables/CatalogRows.h"
#include "common/pickers/DlgSelectOrganization.h"
#include "kit/Services.h"

#include "velcore/helpers/ListHelpers.h"

#include <rowvane.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
constexpr std::array<_COLUMN_PARAM, 3> COLUMNS = {{
    {0, 0, 30, 1},
    {1, 24507, 50, 1},
    {2, 24506, 380, 6},
}};

korrin::Services* PluginOf(CGlobalInfo* info)
{
    return korrin::ServicesOf(info);
}
} // namespace

// A null map counts as an empty one. m_working is copied from m_loaded, which works because
// m_loaded is declared first in the class; members are initialised in that order, whatever this
// list says.
CDlgClientsOFEditList::CDlgClientsOFEditList(CGlobalInfo* globalInfo, const Organisations* organisations, bool receive,
                                             const std::string& userName, const std::string& userOrganisation,
                                             bool readOnly)
    : TPickerList(IDD, globalInfo, IDC_LIST, SETTINGS_KIND),
      m_loaded(organisations != nullptr ? *organisations : Organisations()), m_working(m_loaded),
      m_receiveLoaded(receive), m_receive(receive), m_userName(userName), m_userOrganisation(userOrganisation),
      m_readOnly(readOnly)
{
}

CDlgClientsOFEditList::~CDlgClientsOFEditList() = default;

// Compares contents, not actions: adding an organisation and removing it again makes the maps
// equal, and OK goes grey once more.
bool CDlgClientsOFEditList::IsChanged() const
{
    return m_working != m_loaded || m_receive != m_receiveLoaded;
}

// Turns a row's datum into its organisation in two steps: datum 3 is m_rows[2], and the identifier
// found there is looked up in m_working. Zero, negative, no-data and too large values give null,
// as does an identifier already erased from the map. The pointer leads into m_working and dies
// with its entry.
const Mivo::CInfoOrg* CDlgClientsOFEditList::RowOrganisation(LONG_PTR datum) const
{
    if (datum <= 0 || datum == ROWVANE_NO_DATA || static_cast<std::size_t>(datum) > m_rows.size())
        return nullptr;
    const auto found = m_working.find(m_rows[static_cast<std::size_t>(datum) - 1]);
    return found != m_working.end() ? &found->second : nullptr;
}

// The list calls this without an object, so the dialog comes in as context. The answer 0 means no
// organisation or no room for text; a column other than 1 and 2 gets an empty text and the answer
// 1.
int CALLBACK CDlgClientsOFEditList::RowText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                            tagROWVANE_NUMBER* number)
{
    const auto* self = reinterpret_cast<const CDlgClientsOFEditList*>(context);
    const Mivo::CInfoOrg* organisation = self != nullptr ? self->RowOrganisation(datum) : nullptr;
    if (organisation == nullptr || buffer == nullptr || size <= 0)
        return 0;
    std::string text;
    if (column == 1)
    {
        text = std::to_string(organisation->OrgCode);
        if (number != nullptr)
            number->asInt = organisation->OrgCode;
    }
    else if (column == 2)
        text = organisation->OrgName;
    // Leaves one byte for the terminator: with size 4, the code 12345 becomes "123".
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return 1;
}

// Orders by code and then by identifier, the same order Fill sorts by, so both must change
// together.
int CALLBACK CDlgClientsOFEditList::CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int,
                                                const _SORTFIELD*)
{
    const auto* self = reinterpret_cast<const CDlgClientsOFEditList*>(context);
    const Mivo::CInfoOrg* a = self != nullptr ? self->RowOrganisation(first) : nullptr;
    const Mivo::CInfoOrg* b = self != nullptr ? self->RowOrganisation(second) : nullptr;
    // A row without an organisation comes before one that has it (0 - 1 = -1); two such rows are
    // equal.
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    if (a->OrgCode != b->OrgCode)
        return a->OrgCode < b->OrgCode ? -1 : 1;
    return a->OrgId < b->OrgId ? -1 : (a->OrgId > b->OrgId ? 1 : 0);
}

int CDlgClientsOFEditList::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    if (!OpenPickerList(&RowText, COLUMNS.data(), static_cast<int>(COLUMNS.size()), &CompareRows, 1))
        return 0;
    SetDlgItemTextA(IDC_USER, m_userName);
    SetDlgItemTextA(IDC_USER_ORG, m_userOrganisation);
    std::string catalogName;
    if (korrin::Services* plugin = PluginOf(m_globalInfo))
        if (auto* catalog =
                dynamic_cast<CCatalogMivoOrganization*>(plugin->SharedCatalog(CCatalogMivoOrganization::TABLE_NAME)))
            catalogName = catalog->GetCatalogTitle();
    LoadListSettings(catalogName);
    Fill();
    SetDlgItemCheck(IDC_RECEIVE, m_receive ? BST_CHECKED : BST_UNCHECKED);
    const int result = CResizableDlg::OnInitDialog(wparam, lparam);
    // Comes after Fill because the state of the Remove button depends on the selected row.
    EnableControls();
    return result;
}

void CDlgClientsOFEditList::InitResizing()
{
    AddAnchor(IDC_USER, TOP_LEFT, TOP_RIGHT);
    AddAnchor(IDC_USER_ORG, TOP_LEFT, TOP_RIGHT);
    AddAnchor(IDC_LIST, TOP_LEFT, BOTTOM_RIGHT);
    for (int id : {IDC_ADD, IDC_ADD_ALL, IDC_REMOVE, IDC_CLEAR, IDC_RECEIVE})
        AddAnchor(id, BOTTOM_LEFT);
    AddAnchor(IDOK, BOTTOM_RIGHT);
    AddAnchor(IDCANCEL, BOTTOM_RIGHT);
    EnableSaveRestoreList(IDC_LIST, 1, LIST_TYPE_ROWVANE);
    CResizableDlg::InitResizing();
}

std::string CDlgClientsOFEditList::GetSettingsDefaultPath()
{
    return "class CDlgClientsOFEditList";
}

// Rebuilds the rows from m_working. Identifiers 3, 7 and 9 with the codes 10, 20 and 10 give
// m_rows = {3, 9, 7} and the row data 1, 2 and 3. Until the list is ready it does nothing, and
// m_rows stays as it was.
void CDlgClientsOFEditList::Fill()
{
    if (!m_listReady)
        return;
    // Starts at row 1 to keep the header in row 0.
    DelLines(m_list, 1, -1);
    m_rows.clear();
    for (const auto& [id, organisation] : m_working)
        m_rows.push_back(id);
    // Rows by organisation code (then identifier).
    std::sort(m_rows.begin(), m_rows.end(),
              [this](int a, int b)
              {
                  const Mivo::CInfoOrg& first = m_working.at(a);
                  const Mivo::CInfoOrg& second = m_working.at(b);
                  return first.OrgCode != second.OrgCode ? first.OrgCode < second.OrgCode : a < b;
              });
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        InsLineWithData(m_list, static_cast<LONG_PTR>(row + 1));
    if (GetNRows(m_list) > 1)
        SetSelection(m_list, 1, TRUE);
}

const Mivo::CInfoOrg* CDlgClientsOFEditList::Selected() const
{
    if (!m_listReady)
        return nullptr;
    const int row = GetSelection(m_list);
    if (row < 1)
        return nullptr;
    return RowOrganisation(GetUserDataByCurrentRow(m_list, row));
}

// The filter is a plain function without captures, so the working map travels as its data pointer;
// it answers 1 for organisations not yet in the map. Being virtual, the method can be replaced by
// a choice that shows no window.
int CDlgClientsOFEditList::ChooseOrganisation(int preselected)
{
    CDlgSelectOrganization picker(
        m_globalInfo, preselected,
        [](void* data, const Mivo::CInfoOrg* organisation) -> int
        {
            const auto* working = static_cast<const Organisations*>(data);
            return organisation != nullptr && working->count(organisation->OrgId) == 0 ? 1 : 0;
        },
        &m_working);
    if (picker.DoModal(m_hWnd) != IDOK)
        return -1;
    return picker.GetSelected();
}

bool CDlgClientsOFEditList::Add()
{
    const Mivo::CInfoOrg* selected = Selected();
    const int chosen = ChooseOrganisation(selected != nullptr ? selected->OrgId : -1);
    korrin::Services* plugin = PluginOf(m_globalInfo);
    // The picker already leaves out listed organisations, but an override of ChooseOrganisation
    // need not, so the map is asked again.
    if (chosen < 0 || plugin == nullptr || m_working.count(chosen) != 0)
        return false;
    Mivo::CInfoOrg organisation(chosen);
    if (!plugin->FindOrganization(&organisation))
        return false;
    m_working.emplace(chosen, organisation);
    Fill();
    return true;
}

bool CDlgClientsOFEditList::AddAll()
{
    korrin::Services* plugin = PluginOf(m_globalInfo);
    if (plugin == nullptr)
        return false;
    korrin::OrganizationsMap all;
    plugin->CopyOrganizations(&all);
    // Replaces the map instead of merging: an entry that CopyOrganizations does not deliver is
    // gone afterwards.
    m_working = Organisations(all.begin(), all.end());
    Fill();
    return true;
}

bool CDlgClientsOFEditList::Remove()
{
    // The pointer leads into the entry about to be erased and must not be used after the erase.
    const Mivo::CInfoOrg* selected = Selected();
    if (selected == nullptr)
        return false;
    m_working.erase(selected->OrgId);
    Fill();
    return true;
}

bool CDlgClientsOFEditList::Clear()
{
    m_working.clear();
    Fill();
    return true;
}

int CDlgClientsOFEditList::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (code == BN_CLICKED)
    {
        bool handled = true;
        switch (id)
        {
        case IDC_ADD:
            Add();
            break;
        case IDC_ADD_ALL:
            AddAll();
            break;
        case IDC_REMOVE:
            Remove();
            break;
        case IDC_CLEAR:
            Clear();
            break;
        case IDC_RECEIVE:
            m_receive = IsDlgButtonChecked(IDC_RECEIVE) == BST_CHECKED;
            break;
        default:
            handled = false;
            break;
        }
        if (handled)
        {
            EnableControls();
            return 1;
        }
    }
    return CResizableDlg::OnCommand(id, control, code);
}

int CDlgClientsOFEditList::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    if (m_listReady && RowvaneNotifyList(notice) == m_list)
    {
        // Remove depends on the selection, so a new selection sets the buttons again; a refill
        // request rebuilds the rows from the working map.
        if (code == ROWVANE_N_SELCHANGE)
            EnableControls();
        else if (code == ROWVANE_N_REFILL)
            Fill();
    }
    // A double click is no OK here.
    if (code == ROWVANE_N_DBLCLK)
        return CDlg::OnRowvaneNotify(dialog, code, record);
    return CResizableDlg::OnRowvaneNotify(dialog, code, record);
}

void CDlgClientsOFEditList::EnableControls()
{
    // Read only holds back OK alone: the other buttons still work, but on the copies.
    EnableItem(IDOK, !m_readOnly && IsChanged() ? 1 : 0);
    EnableItem(IDC_REMOVE, Selected() != nullptr ? 1 : 0);
    // The working map, not the list's row count, which holds the header.
    EnableItem(IDC_CLEAR, !m_working.empty() ? 1 : 0);
    CDlg::EnableControls();
}
