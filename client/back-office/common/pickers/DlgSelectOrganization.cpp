// The organization picker.
#include "common/pickers/DlgSelectOrganization.h"

#include "tables/CatalogRows.h"
#include "kit/PickerSearch.h"
#include "kit/Services.h"

#include "velcore/helpers/ListHelpers.h"

#include <rowvane.h>

#include <array>
#include <cstring>

namespace
{
using namespace korrin::pickers;

// Shows the shared catalog's organizations in a searchable list and keeps the identifier of the
// one chosen. OnInitDialog copies the records into m_organizations, and the search picker base
// then sees them through the RecordCount, Offered, Holds and IsRemembered overrides. A row's datum
// leads back to an entry of that vector, both for the callbacks and for OnOK. The column numbers
// in this table are the ones Cell switches on; column 0 has no text.
constexpr std::array<_COLUMN_PARAM, 3> ORGANIZATION_COLUMNS = {{
    {0, 0, 30, 1},
    {1, 24507, 50, 1},
    {2, 24506, 450, 6},
}};
} // namespace

CDlgSelectOrganization::CDlgSelectOrganization(CGlobalInfo* globalInfo, int preselected, FilterFunction filter,
                                               void* filterData)
    : TSearchPicker(IDD, globalInfo, {IDC_SEARCH, IDC_CLEAR, IDC_LIST, SETTINGS_KIND}), m_selected(preselected), m_filter(filter), m_filterData(filterData)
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
    const Mivo::CInfoOrg* organization = OwnedEntry(context, &CDlgSelectOrganization::m_organizations, datum);
    if (organization == nullptr || buffer == nullptr || size <= 0)
        return 0;
    const std::string text = Cell(*organization, column);
    // One byte is kept for the terminator: with size 10, a 12-character name is cut to 9. The test
    // for size <= 0 above matters because 0 - 1 would wrap to a huge unsigned length.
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
    // The order follows OrgId, which no column shows, so rows can look unsorted by code and by
    // name.
    return CompareEntries(context, &CDlgSelectOrganization::m_organizations, first, second,
                          [](const Mivo::CInfoOrg& a, const Mivo::CInfoOrg& b) { return Order(a.OrgId, b.OrgId); });
}

int CDlgSelectOrganization::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    if (!OpenList(&CellText, ORGANIZATION_COLUMNS.data(), static_cast<int>(ORGANIZATION_COLUMNS.size()), &CompareRows))
        return 0;
    korrin::OrganizationsMap organizations;
    std::string catalogName;
    if (auto* catalog = korrin::SharedCatalogOf<CCatalogMivoOrganization>(korrin::ServicesOf(m_globalInfo)))
    {
        organizations = catalog->GetRecords();
        catalogName = catalog->GetCatalogTitle();
    }
    m_organizations.clear();
    m_organizations.reserve(organizations.size());
    for (const auto& [key, organization] : organizations)
        m_organizations.push_back(organization);
    // The vector has to be filled first, because the overrides that describe the records read it.
    ListRecords(catalogName);
    return TSearchPicker::OnInitDialog(wparam, lparam);
}

bool CDlgSelectOrganization::Offered(std::size_t index) const
{
    // The caller's filter gets m_filterData back unchanged, so that data must stay valid while the
    // dialog can still rebuild its list.
    return m_filter == nullptr || m_filter(m_filterData, &m_organizations[index]) != 0;
}

bool CDlgSelectOrganization::Holds(std::size_t index, const std::string& upperSearch) const
{
    const Mivo::CInfoOrg& organization = m_organizations[index];
    // Code and name are tested separately, the code as decimal text; upperSearch must already be
    // in upper case.
    return CellHolds(Cell(organization, 1), upperSearch) || CellHolds(Cell(organization, 2), upperSearch);
}

int CDlgSelectOrganization::OnOK()
{
    const Mivo::CInfoOrg* chosen = EntryOf(m_organizations, ChosenDatum());
    // Until this line m_selected is the preselected identifier; OK with no row chosen replaces it
    // with -1.
    m_selected = chosen != nullptr ? chosen->OrgId : -1;
    return TSearchPicker::OnOK();
}
