// The edit panel of the organisations catalog: code, name, legal address and
// e-mail of one organisation. The code is typed for a new organisation only
// and must be a positive number no other organisation has; the name is
// required.
#pragma once

#include "tables/CatalogNames.h"
#include "references/RefPanelFields.h"

#include "Domain/CInfoOrg.h"

class CDlgOrganization : public TDlgReferencePanel<Mivo::CInfoOrg>
{
public:
    static constexpr unsigned long IDD = 115;
    static constexpr int IDC_CODE_LABEL = 3184;
    static constexpr int IDC_CODE = 2307;
    static constexpr int IDC_NAME_LABEL = 3185;
    static constexpr int IDC_NAME = 2308;
    static constexpr int IDC_ADDRESS = 2310;
    static constexpr int IDC_EMAIL = 2314;
    static constexpr unsigned TEXT_CODE_IN_USE = 25339; // "Organization with same code already exist."

    CDlgOrganization(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);

protected:
    bool IsNew(const Mivo::CInfoOrg& record) const override;
    void Show(const Mivo::CInfoOrg* record) override;
    void Read(Mivo::CInfoOrg& record) override;
    bool Differ(const Mivo::CInfoOrg& read, const Mivo::CInfoOrg& shown) const override;
    int Check(int show) override;

private:
    // The owning catalog when it is the organisations catalog, else the
    // plug-in's shared one; null when there is none.
    CCatalogMivoOrganization* Organizations();
};
