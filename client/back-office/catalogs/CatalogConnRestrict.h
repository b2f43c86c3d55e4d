// The connection limits: of each access server (an access server is a user
// of the platform, keyed by its user identifier) and of the users of each
// organisation. The plainest members of the reference catalog family.
#pragma once

#include "kit/ReferenceCatalog.h"

#include "velcore/ReferenceRecords.h"

class CCatalogConnRestrictVENDLE : public TReferenceCatalog<CInfoRestrictVENDLE, 8, &CInfoRestrictVENDLE::m_userId>
{
public:
    static constexpr const char* TABLE_NAME = "VENDLE_CONN_RESTRICTIONS";

    explicit CCatalogConnRestrictVENDLE(CGlobalInfo* globalInfo, bool queryNow = true);

    // The access server's limit panel, made once the list is there.
    CDlgCatalog* GetDlgEdit() override;

protected:
    void ReadRow(CAlert& row, CInfoRestrictVENDLE& record) override;
    void WriteModify(CAlert& data, const CInfoRestrictVENDLE& record, const std::string& function) override;
    std::string CellText(const CInfoRestrictVENDLE& record, int columnId, double& value) override;
    std::string DeleteSubject(const CInfoRestrictVENDLE& record) const override;
};

class CCatalogConnRestrictOrg : public TReferenceCatalog<CInfoRestrictOrg, 7, &CInfoRestrictOrg::m_orgId>
{
public:
    static constexpr const char* TABLE_NAME = "ORG_CONN_RESTRICTIONS";

    explicit CCatalogConnRestrictOrg(CGlobalInfo* globalInfo, bool queryNow = true);

    // A renamed organisation (type 4, a Mivo::CInfoOrg) renames its limit in
    // place; other types are ignored.
    void OnCatalogUpdated(_CATALOG_TYPE type, const void* data) override;
    // The organisation's limit panel, made once the list is there.
    CDlgCatalog* GetDlgEdit() override;

protected:
    void ReadRow(CAlert& row, CInfoRestrictOrg& record) override;
    void WriteModify(CAlert& data, const CInfoRestrictOrg& record, const std::string& function) override;
    std::string CellText(const CInfoRestrictOrg& record, int columnId, double& value) override;
    std::string DeleteSubject(const CInfoRestrictOrg& record) const override;
};
