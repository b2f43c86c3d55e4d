// The organization picker.
#include "common/pickers/DlgSelectOrganization.h"

#include "common/CatalogCache.h"
#include "tables/CatalogRows.h"
#include "common/pickers/PickerSearch.h"
#include "common/PluginMivo.h"
#include "common/pickers/TableSettingsStore.h"

#include "velcore/ListHelpers.h"
#include "velcore/WndTable.h"

#include <rowvane.h>

#include <array>
#include <cstring>

namespace
{
using namespace korrin::pickers;

constexpr std::array<_COLUMN_PARAM, 3> ORGANIZATION_COLUMNS = {{
    {0, 0, 30, 1},
    {1, 24507, 50, 1},
    {2, 24506, 450, 6},
}};
} // namespace

CDlgSelectOrganization::CDlgSelectOrganization(CGlobalInfo* globalInfo, int preselected, FilterFunction filter,
                                               void* filterData)
    : CDlgSelect(IDD, globalInfo), m_selected(preselected), m_filter(filter), m_filterData(filterData)
{
}

CDlgSelectOrganization::~CDlgSelectOrganization() = default;

std::string CDlgSelectOrganization::Cell(const Mivo::CInfoOrg& organization, int column)
{
    switch (column)
    {
    case 1:
        return std::to_string(organization.OrgCode);
    case 2:
        return organization.OrgName;
    default:
        return {};
    }
}

int CALLBACK CDlgSelectOrganization::CellText(LONG_PTR context, int, LONG_PTR datum, int column, char* buffer, int size,
                                              tagROWVANE_NUMBER* number)
{
    const auto* self = reinterpret_cast<const CDlgSelectOrganization*>(context);
    const Mivo::CInfoOrg* organization = self != nullptr ? EntryOf(self->m_organizations, datum) : nullptr;
    if (organization == nullptr || buffer == nullptr || size <= 0)
        return 0;
    const std::string text = Cell(*organization, column);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    // The code column is a number column: it sorts and filters as one.
    if (column == 1 && number != nullptr)
        number->asInt = organization->OrgCode;
    return 1;
}

int CALLBACK CDlgSelectOrganization::CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int,
                                                 const _SORTFIELD*)
{
    const auto* self = reinterpret_cast<const CDlgSelectOrganization*>(context);
    if (self == nullptr)
        return 0;
    const Mivo::CInfoOrg* a = EntryOf(self->m_organizations, first);
    const Mivo::CInfoOrg* b = EntryOf(self->m_organizations, second);
    if (a == nullptr || b == nullptr)
        return Order(a != nullptr, b != nullptr);
    return Order(a->OrgId, b->OrgId);
}

int CDlgSelectOrganization::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    SendDlgItemMessageA(IDC_SEARCH, EM_LIMITTEXT, SEARCH_TEXT_LIMIT, 0);
    m_list = GetDlgItem(IDC_LIST);
    if (m_list == nullptr || !InitRowvane(m_globalInfo, m_list, &CellText, ORGANIZATION_COLUMNS.data(),
                                          static_cast<int>(ORGANIZATION_COLUMNS.size()), &CompareRows, -1,
                                          reinterpret_cast<long>(this), &m_fonts))
    {
        ::EndDialog(m_hWnd, IDCANCEL);
        return 0;
    }
    m_listReady = true;
    korrin::OrganizationsMap organizations;
    auto* plugin = m_globalInfo != nullptr ? dynamic_cast<CPluginMivo*>(m_globalInfo->GetPluginInfo()) : nullptr;
    if (plugin != nullptr)
        if (CCatalogMivoOrganization* catalog = plugin->GetOrganizationsCatalog(&organizations))
            m_catalogName = catalog->GetCatalogTitle();
    m_organizations.clear();
    m_organizations.reserve(organizations.size());
    for (const auto& [key, organization] : organizations)
        m_organizations.push_back(organization);
    TableSettingsStore::Load(SETTINGS_KIND, m_catalogName, SETTINGS_KEY, m_list);
    Filter({});
    return CDlgSelect::OnInitDialog(wparam, lparam);
}

void CDlgSelectOrganization::Filter(std::string text)
{
    KillTimer(m_hWnd, SEARCH_TIMER_ID);
    if (!m_listReady)
        return;
    const std::string search = UpperText(std::move(text));
    DelLines(m_list, 1, -1);
    LONG_PTR remembered = 0;
    for (std::size_t i = 0; i < m_organizations.size(); ++i)
    {
        const Mivo::CInfoOrg& organization = m_organizations[i];
        if (m_filter != nullptr && m_filter(m_filterData, &organization) == 0)
            continue;
        if (!search.empty() && !CellHolds(Cell(organization, 1), search) && !CellHolds(Cell(organization, 2), search))
            continue;
        const LONG_PTR datum = DatumOf(i);
        InsLineWithData(m_list, datum);
        if (organization.OrgId == m_selected)
            remembered = datum;
    }
    SelectAfterRefill(m_list, remembered);
    EnableControls();
}

int CDlgSelectOrganization::OnCommand(unsigned id, HWND control, unsigned code)
{
    int result = 0;
    if (OnSearchCommand(m_hWnd, IDC_SEARCH, IDC_CLEAR, id, code, [this](const std::string& text) { Filter(text); },
                        result))
        return result;
    return CDlgSelect::OnCommand(id, control, code);
}

int CDlgSelectOrganization::OnTimer(int id, TIMERPROC proc)
{
    if (id == static_cast<int>(SEARCH_TIMER_ID))
        Filter(GetDlgItemTextA(IDC_SEARCH));
    return CDlgSelect::OnTimer(id, proc);
}

void CDlgSelectOrganization::EnableControls()
{
    EnableItem(IDOK, m_listReady && GetSelection(m_list) > 0);
    CDlgSelect::EnableControls();
}

void CDlgSelectOrganization::OnListDblClick(int row, int)
{
    if (!m_listReady || row < 1 || row >= GetNRows(m_list))
        return;
    SetSelection(m_list, row, TRUE);
    OnOK();
}

void CDlgSelectOrganization::OnListNeedRefill()
{
    Filter(GetDlgItemTextA(IDC_SEARCH));
}

int CDlgSelectOrganization::OnOK()
{
    const Mivo::CInfoOrg* chosen =
        m_listReady ? EntryOf(m_organizations, reinterpret_cast<LONG_PTR>(GetSelectedObject(m_list))) : nullptr;
    m_selected = chosen != nullptr ? chosen->OrgId : -1;
    return CDlgSelect::OnOK();
}

void CDlgSelectOrganization::OnDestroy()
{
    KillTimer(m_hWnd, SEARCH_TIMER_ID);
    if (m_listReady)
    {
        TableSettingsStore::Save(SETTINGS_KIND, m_catalogName, SETTINGS_KEY, m_list);
        DestroyRowvane(m_list);
        m_listReady = false;
    }
    CDlgSelect::OnDestroy();
}
