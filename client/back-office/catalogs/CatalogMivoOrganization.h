// The organisations (table "MIVO.ORGANIZATIONS"). Unlike the rest of the
// family it follows the server's change notifications of its table, and it
// offers the lookup by organisation code that the plug-in and the edit panel
// use to keep codes unique.
#pragma once

#include "kit/ReferenceCatalog.h"

#include "Domain/CInfoOrg.h"

class CCatalogMivoOrganization : public TReferenceCatalog<Mivo::CInfoOrg, 4, &Mivo::CInfoOrg::OrgId>
{
public:
    static constexpr const char* TABLE_NAME = "MIVO.ORGANIZATIONS";

    CCatalogMivoOrganization(CGlobalInfo* globalInfo, bool queryNow);

    // The first organisation in identifier order with that code, or null.
    const Mivo::CInfoOrg* FindByLink(int code) const;

    // Actions 1 and 2 store or refresh the notified organisation (an equal
    // one changes nothing), 3 removes it; the list follows.
    void OnChangeNotification(const ChangeNotification* notification) override;

    // The edit panel, made once the catalog has its list window (a catalog
    // without a window edits nothing).
    CDlgCatalog* GetDlgEdit() override;

protected:
    void ReadRow(CAlert& row, Mivo::CInfoOrg& record) override;
    void WriteModify(CAlert& data, const Mivo::CInfoOrg& record, const std::string& function) override;
    std::string CellText(const Mivo::CInfoOrg& record, int columnId, double& value) override;
    std::string DeleteSubject(const Mivo::CInfoOrg& record) const override;
};
