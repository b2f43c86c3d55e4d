#include "CatalogRolePerm.h"

#include "DlgRolePerm.h"

CCatalogRolePerm::CCatalogRolePerm(CGlobalInfo* globalInfo, bool queryNow)
    : TCatalogBase(globalInfo, CATALOG_TYPE, nullptr, queryNow, false)
{
}

// ---- rolerights: the role panel ----
CDlgCatalog* CCatalogRolePerm::GetDlgEdit()
{
    if (!m_dlgEdit && ListWindow())
        m_dlgEdit = new CDlgRolePerm(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}

bool CCatalogRolePerm::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request != nullptr && m_dlgEdit != nullptr && request->GetFrom() != nullptr &&
        (request->GetFrom() == static_cast<const void*>(m_dlgEdit) ||
         request->GetFrom() == static_cast<const CDlg*>(m_dlgEdit)))
        if (auto* panel = dynamic_cast<CDlgRolePerm*>(m_dlgEdit))
        {
            panel->OnRolePermsReply(request, count, rows);
            m_panelAnswer = true;
            return true;
        }
    return TCatalogBase::OnGetTableReply(request, rows, count);
}
void CCatalogRolePerm::Fill()
{
    if (m_panelAnswer)
    {
        m_panelAnswer = false;
        return;
    }
    TCatalogBase::Fill();
}
// (end of rolerights)
