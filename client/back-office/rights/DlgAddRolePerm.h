// The name, organization and description of a trade role (dialog 546), for
// a new role and for a stored one alike. OK writes them into the record; it
// is offered only while connected, with a name and with an organization.
// The dialog is among the plug-in's open dialogs while it lives, so that
// connection events reach it. Modal, window thread only.
#pragma once

#include "common/CatalogCacheTypes.h"
#include "rights/DlgAddRolePermIds.h"

#include "Domain/CInfoRolePerm.h"

#include "velcore/dialogs/Dlg.h"

class CDlgAddRolePerm : public CDlg, public DlgAddRolePermIds
{
public:
    static constexpr int NAME_LIMIT = 128;
    static constexpr int DESCRIPTION_LIMIT = 1024;

    // Neither the map nor the record is owned; both outlive the dialog.
    CDlgAddRolePerm(CGlobalInfo* globalInfo, const korrin::OrganizationsMap& organizations,
                    Mivo::CInfoRolePerm& record);
    ~CDlgAddRolePerm() override;
    CDlgAddRolePerm(const CDlgAddRolePerm&) = delete;
    CDlgAddRolePerm& operator=(const CDlgAddRolePerm&) = delete;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnOK() override;
    void OnConnectionEvent(int connected) override;

    int Organization() const { return m_organization; }
    // What the organization field shows for an identifier: nothing for -1,
    // the name from the map, "<Error>" for one the map lacks.
    static std::string OrganizationText(const korrin::OrganizationsMap& organizations, int id);

private:
    void ShowOrganization();
    void UpdateOk(bool connected);

    const korrin::OrganizationsMap& m_organizations;
    int m_organization;
    Mivo::CInfoRolePerm& m_record;
};
