#include "references/DlgOrganization.h"

#include "tables/CatalogRows.h"
#include "common/PluginMivo.h"

using namespace korrin::refpanel;

CDlgOrganization::CDlgOrganization(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : TDlgReferencePanel<Mivo::CInfoOrg>(catalog, request, IDD, globalInfo, FieldsOf(Panel::Organization))
{
}

bool CDlgOrganization::IsNew(const Mivo::CInfoOrg& record) const
{
    return record.OrgId == korrin::EMPTY_ROW_ID;
}

void CDlgOrganization::Show(const Mivo::CInfoOrg* record)
{
    if (record == nullptr)
    {
        for (int id : {IDC_CODE, IDC_NAME, IDC_ADDRESS, IDC_EMAIL})
            SetItem(id, {});
        return;
    }
    SetItem(IDC_CODE, IsNew(*record) ? std::string() : std::to_string(static_cast<unsigned>(record->OrgCode)));
    SetItem(IDC_NAME, record->OrgName);
    SetItem(IDC_ADDRESS, record->OrgJurAddr);
    SetItem(IDC_EMAIL, record->OrgElAddr);
}

void CDlgOrganization::Read(Mivo::CInfoOrg& record)
{
    record.OrgCode = static_cast<int>(ReadUnsigned(Item(IDC_CODE)));
    record.OrgName = Item(IDC_NAME);
    record.OrgJurAddr = Item(IDC_ADDRESS);
    record.OrgElAddr = Item(IDC_EMAIL);
}

bool CDlgOrganization::Differ(const Mivo::CInfoOrg& read, const Mivo::CInfoOrg& shown) const
{
    return read.OrgName != shown.OrgName || read.OrgJurAddr != shown.OrgJurAddr || read.OrgElAddr != shown.OrgElAddr ||
           read.OrgCode != shown.OrgCode;
}

int CDlgOrganization::Check(int show)
{
    const std::string code = Trim(Item(IDC_CODE));
    if (code.empty())
        return Refuse(show, TEXT_NOT_DEFINED, IDC_CODE_LABEL, IDC_CODE);
    const int value = static_cast<int>(ReadUnsigned(code));
    if (value <= 0)
        return Refuse(show, TEXT_INCORRECT, IDC_CODE_LABEL, IDC_CODE);
    if (IsInsertMode(Shown()))
        if (CCatalogMivoOrganization* organizations = Organizations())
            if (organizations->FindFirst(&Mivo::CInfoOrg::OrgCode, value) != nullptr)
                return Refuse(show, TEXT_INCORRECT, IDC_CODE_LABEL, IDC_CODE, TEXT_CODE_IN_USE);
    if (Trim(Item(IDC_NAME)).empty())
        return Refuse(show, TEXT_NOT_DEFINED, IDC_NAME_LABEL, IDC_NAME);
    return 1;
}

CCatalogMivoOrganization* CDlgOrganization::Organizations()
{
    if (auto* own = dynamic_cast<CCatalogMivoOrganization*>(m_catalog))
        return own;
    CPluginMivo* plugin = ThePlugin();
    return plugin ? plugin->GetOrganizationsCatalog() : nullptr;
}
