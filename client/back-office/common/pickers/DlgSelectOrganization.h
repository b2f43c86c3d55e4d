// The organization picker (dialog 117): the shared organizations catalog's
// organizations by identifier, with a search over their code and name; one
// chosen with "Select". Modal, user-interface thread only.
#pragma once

#include "kit/SearchPicker.h"
#include "common/pickers/DlgSelectOrganizationIds.h"

#include "velcore/dialogs/DlgSelect.h"
#include "velcore/helpers/ListHelpers.h"

#include "Domain/CInfoOrg.h"

#include <string>
#include <vector>

class CDlgSelectOrganization : public korrin::pickers::TSearchPicker<CDlgSelect>, public DlgSelectOrganizationIds
{
public:
    static constexpr int SETTINGS_KIND = 4;
    static constexpr const char* SETTINGS_KEY = "CDlgSelOrg";

    // A non-zero answer offers the organization; null offers all.
    using FilterFunction = int (*)(void* data, const Mivo::CInfoOrg* organization);

    CDlgSelectOrganization(CGlobalInfo* globalInfo, int preselected, FilterFunction filter, void* filterData);
    CDlgSelectOrganization(const CDlgSelectOrganization&) = delete;
    CDlgSelectOrganization& operator=(const CDlgSelectOrganization&) = delete;
    ~CDlgSelectOrganization() override;

    // After OK: the chosen organization's identifier, -1 for none.
    int GetSelected() const { return m_selected; }

    // Filter(text) rebuilds the list for the search text (code or name,
    // letter case not counting); what the search timer runs.

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnOK() override;

private:
    std::size_t RecordCount() const override { return m_organizations.size(); }
    bool Offered(std::size_t index) const override;
    bool Holds(std::size_t index, const std::string& upperSearch) const override;
    bool IsRemembered(std::size_t index) const override { return m_organizations[index].OrgId == m_selected; }
    std::string SettingsKey() const override { return SETTINGS_KEY; }
    static std::string Cell(const Mivo::CInfoOrg& organization, int column);
    static int CALLBACK CellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                 tagROWVANE_NUMBER* number);
    static int CALLBACK CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                    const _SORTFIELD* fields);

    int m_selected = -1;
    FilterFunction m_filter = nullptr;
    void* m_filterData = nullptr;
    std::vector<Mivo::CInfoOrg> m_organizations;
};
