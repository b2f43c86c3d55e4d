#include "CatalogMivoOrganization.h"

#include "DlgOrganization.h" // refpanels

#include <memory>

using korrin::refcat::Pair;

namespace
{
_COLUMN_PARAM g_columns[] = {{0, 0, 30, LDT_INT32}, {1, 24507, 50, LDT_INT32}, {2, 24506, 450, LDT_TEXT3}};

const korrin::refcat::MemberShape SHAPE{CCatalogMivoOrganization::TABLE_NAME, "ORG_ID", 129, 2324, 25340, true};
} // namespace

CCatalogMivoOrganization::CCatalogMivoOrganization(CGlobalInfo* globalInfo, bool queryNow)
    : TReferenceCatalog(globalInfo, SHAPE, g_columns, static_cast<int>(std::size(g_columns)), queryNow)
{
}

const Mivo::CInfoOrg* CCatalogMivoOrganization::FindByLink(int code) const
{
    for (const auto& [id, organization] : m_records)
        if (organization.OrgCode == code)
            return &organization;
    return nullptr;
}

void CCatalogMivoOrganization::OnChangeNotification(const ChangeNotification* notification)
{
    if (notification == nullptr)
        return;
    const int action = notification->GetActionType();
    if (action == ChangeNotification::_INSERT || action == ChangeNotification::_UPDATE)
    {
        const auto* notified = dynamic_cast<const Mivo::CInfoOrg*>(notification->GetDomainObject());
        if (notified == nullptr)
            return;
        Mivo::CInfoOrg* stored = FindStored(notification->GetKey());
        if (stored == nullptr)
        {
            auto inserted = m_records.emplace(notified->OrgId, *notified);
            ApplyChangeToList(&inserted.first->second, action);
            return;
        }
        if (*stored == *notified)
            return;
        *stored = *notified;
        ApplyChangeToList(stored, action);
        return;
    }
    if (action == ChangeNotification::_DELETE)
    {
        auto found = m_records.find(notification->GetKey());
        if (found == m_records.end())
            return;
        // The row goes first: it points at the record.
        ApplyChangeToList(&found->second, action);
        m_records.erase(found);
    }
}

void CCatalogMivoOrganization::ReadRow(CAlert& row, Mivo::CInfoOrg& record)
{
    row >> record.OrgId >> record.OrgCode >> record.OrgName >> record.OrgJurAddr >> record.OrgElAddr;
}

void CCatalogMivoOrganization::WriteModify(CAlert& data, const Mivo::CInfoOrg& record, const std::string& function)
{
    // The identifier travels only as the key of an update.
    CAlert newRow;
    newRow << Pair("ORG_CODE", record.OrgCode) << Pair("ORG_NAME", record.OrgName)
           << Pair("ORG_JUR_ADDR", record.OrgJurAddr) << Pair("ORG_EL_ADDR", record.OrgElAddr);
    data << Pair(korrin::catalog::PARAM_NEWROW, newRow);
    if (function == korrin::catalog::FUNCTION_UPDATE)
        data << korrin::refcat::KeyRow(m_shape.keyField, record.OrgId);
}

std::string CCatalogMivoOrganization::CellText(const Mivo::CInfoOrg& record, int columnId, double& value)
{
    switch (columnId)
    {
    case 1:
        value = record.OrgCode;
        return std::to_string(record.OrgCode);
    case 2:
        return record.OrgName;
    default:
        return {};
    }
}

std::string CCatalogMivoOrganization::DeleteSubject(const Mivo::CInfoOrg& record) const
{
    return record.OrgName;
}

CDlgCatalog* CCatalogMivoOrganization::GetDlgEdit()
{
    if (!m_dlgEdit && ListWindow())
        m_dlgEdit = new CDlgOrganization(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}
