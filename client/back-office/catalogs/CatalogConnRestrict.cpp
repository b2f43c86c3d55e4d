/*
 * Fills in two catalogs of connection limits, one keyed by user and one by organisation, on top of
 * TReferenceCatalog. Each supplies a shape and a column table, reads its rows, gives the cell
 * texts and writes its changes through WriteLimit, so both send the same layout. The organisation
 * catalog also takes over a changed code or name from the organisations catalog. The edit dialogs
 * are created on request, once there is a list window.
 */
#include "CatalogConnRestrict.h"

#include "DlgConnRestrictPanels.h"

#include "Domain/CInfoOrg.h"

#include <string>

using korrin::refcat::Pair;

namespace
{
constexpr const char* FIELD_MAX_CONNECTION = "MAX_CONNECTION";
constexpr int ORGANIZATIONS_CATALOG_TYPE = 4;

// The leading fixed column, then identifier, name and limit.
_COLUMN_PARAM g_serverColumns[] = {
    {0, 0, 30, LDT_INT32}, {1, 25365, 50, LDT_INT32}, {2, 25366, 500, LDT_TEXT3}, {3, 25367, 50, LDT_INT64}};
// The columns follow the cases of CellText: 1 identifier, 2 name, 3 limit. The leading column has
// no case there and gets an empty text.
_COLUMN_PARAM g_orgColumns[] = {
    {0, 0, 30, LDT_INT32}, {1, 24507, 50, LDT_INT32}, {2, 24506, 150, LDT_TEXT3}, {3, 25367, 50, LDT_INT64}};

const korrin::refcat::MemberShape SERVER_SHAPE{
    CCatalogConnRestrictVENDLE::TABLE_NAME, "USER_ID", 133, 2329, 25332, false};
const korrin::refcat::MemberShape ORG_SHAPE{CCatalogConnRestrictOrg::TABLE_NAME, "ORG_ID", 134, 2327, 25332, false};

// Both limits travel alike: an update names the key in KEYROW before
// NEWROW, an insert puts it into NEWROW after the limit.
void WriteLimit(CAlert& data, const char* key, int id, int maxConnection, const std::string& function)
{
    // For user 7 with limit 20, an update sends KEYROW with USER_ID 7, then NEWROW with
    // MAX_CONNECTION 20; an insert sends only NEWROW, with MAX_CONNECTION 20 and USER_ID 7. Any
    // other function sends the limit without a key.
    if (function == korrin::catalog::FUNCTION_UPDATE)
        data << korrin::refcat::KeyRow(key, id);
    CAlert newRow;
    newRow << Pair(FIELD_MAX_CONNECTION, maxConnection);
    if (function == korrin::catalog::FUNCTION_INSERT)
        newRow << Pair(key, id);
    data << Pair(korrin::catalog::PARAM_NEWROW, newRow);
}
} // namespace

// ------------------------------------------------------------ access servers

CCatalogConnRestrictVENDLE::CCatalogConnRestrictVENDLE(CGlobalInfo* globalInfo, bool queryNow)
    : TReferenceCatalog(globalInfo, SERVER_SHAPE, g_serverColumns, static_cast<int>(std::size(g_serverColumns)),
                        queryNow)
{
}

// The reads name no fields, so their order must be that of the columns in the row.
void CCatalogConnRestrictVENDLE::ReadRow(CAlert& row, CInfoRestrictVENDLE& record)
{
    row >> record.m_userId;
    korrin::refcat::ReadName(row, record.m_name);
    row >> record.m_maxConnection;
}

void CCatalogConnRestrictVENDLE::WriteModify(CAlert& data, const CInfoRestrictVENDLE& record,
                                             const std::string& function)
{
    WriteLimit(data, m_shape.keyField, record.m_userId, record.m_maxConnection, function);
}

// Sets value for the numeric columns only; for the name and unknown columns it keeps what the
// caller put there.
std::string CCatalogConnRestrictVENDLE::CellText(const CInfoRestrictVENDLE& record, int columnId, double& value)
{
    switch (columnId)
    {
    case 1:
        value = record.m_userId;
        return std::to_string(record.m_userId);
    case 2:
        return record.m_name.GetFullName();
    case 3:
        value = record.m_maxConnection;
        return std::to_string(record.m_maxConnection);
    default:
        return {};
    }
}

std::string CCatalogConnRestrictVENDLE::DeleteSubject(const CInfoRestrictVENDLE& record) const
{
    return record.m_name.GetFullName();
}

// ------------------------------------------------------------- organisations

CCatalogConnRestrictOrg::CCatalogConnRestrictOrg(CGlobalInfo* globalInfo, bool queryNow)
    : TReferenceCatalog(globalInfo, ORG_SHAPE, g_orgColumns, static_cast<int>(std::size(g_orgColumns)), queryNow)
{
}

void CCatalogConnRestrictOrg::ReadRow(CAlert& row, CInfoRestrictOrg& record)
{
    // The row carries both the key m_orgId and the code m_orgCode; swapping them would attach
    // limits to the wrong organisation.
    row >> record.m_orgId >> record.m_orgCode >> record.m_orgName >> record.m_maxConnection;
}

void CCatalogConnRestrictOrg::WriteModify(CAlert& data, const CInfoRestrictOrg& record, const std::string& function)
{
    WriteLimit(data, m_shape.keyField, record.m_orgId, record.m_maxConnection, function);
}

std::string CCatalogConnRestrictOrg::CellText(const CInfoRestrictOrg& record, int columnId, double& value)
{
    switch (columnId)
    {
    case 1:
        // Shows the organisation's code, not the key m_orgId by which changes are sent.
        value = record.m_orgCode;
        return std::to_string(record.m_orgCode);
    case 2:
        return record.m_orgName;
    case 3:
        value = record.m_maxConnection;
        return std::to_string(record.m_maxConnection);
    default:
        return {};
    }
}

std::string CCatalogConnRestrictOrg::DeleteSubject(const CInfoRestrictOrg& record) const
{
    return record.m_orgName;
}

void CCatalogConnRestrictOrg::OnCatalogUpdated(_CATALOG_TYPE type, const void* data)
{
    // The type must be tested before the cast below, as data points to a CInfoOrg only for this
    // catalog.
    if (type != ORGANIZATIONS_CATALOG_TYPE || data == nullptr)
        return;
    const auto* organization = static_cast<const Mivo::CInfoOrg*>(data);
    // An organisation without a limit has no row here, and its change is ignored.
    CInfoRestrictOrg* limit = FindStored(organization->OrgId);
    if (limit == nullptr)
        return;
    // Changes the stored record in place and then reports it through UpdateObject; the key and the
    // limit stay as they are.
    limit->m_orgCode = organization->OrgCode;
    limit->m_orgName = organization->OrgName;
    UpdateObject(limit, UPDATE_OPERATION_UPDATE);
}

CDlgCatalog* CCatalogConnRestrictVENDLE::GetDlgEdit()
{
    // Creates the dialog once and keeps it in m_dlgEdit for later calls. Without a list window
    // none is created, and the base method answers alone.
    if (!m_dlgEdit && ListWindow())
        m_dlgEdit = new CDlgConnRestrictVENDLE(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}

CDlgCatalog* CCatalogConnRestrictOrg::GetDlgEdit()
{
    // The dialog must be stored before the base method is called, since that call gives the
    // answer.
    if (!m_dlgEdit && ListWindow())
        m_dlgEdit = new CDlgConnRestrictOrganization(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}
