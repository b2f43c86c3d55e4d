#include "references/DlgPerson.h"

#include "tables/CatalogRows.h"

#include "common/pickers/DlgSelectOrganization.h"
#include "kit/Services.h"

using namespace korrin::refpanel;

CDlgPerson::CDlgPerson(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : TDlgReferencePanel<Mivo::CInfoPerson>(catalog, request, IDD, globalInfo, korrin::tables::Persons::Row().controls)
{
}

bool CDlgPerson::FindByCodeText(const std::string& text, Mivo::CInfoOrg* organization)
{
    if (Trim(text).empty())
        return false;
    korrin::Services* plugin = korrin::TheServices();
    if (plugin == nullptr)
        return false;
    organization->OrgCode = static_cast<int>(ReadUnsigned(text));
    return plugin->FindOrganizationByLink(organization);
}

bool CDlgPerson::IsNew(const Mivo::CInfoPerson& record) const
{
    return record.PersonId == korrin::EMPTY_ROW_ID;
}

void CDlgPerson::Show(const Mivo::CInfoPerson* record)
{
    if (record == nullptr)
    {
        for (int id : {IDC_CODE, IDC_ORG_NAME, IDC_LAST_NAME, IDC_FIRST_NAME, IDC_MIDDLE_NAME})
            SetItem(id, {});
        return;
    }
    SetItem(IDC_CODE, IsNew(*record) ? std::string() : std::to_string(static_cast<unsigned>(record->OrgCode)));
    SetItem(IDC_ORG_NAME, record->OrgName);
    SetItem(IDC_LAST_NAME, record->Name.LastName);
    SetItem(IDC_FIRST_NAME, record->Name.FirstName);
    SetItem(IDC_MIDDLE_NAME, record->Name.MiddleName);
}

void CDlgPerson::Read(Mivo::CInfoPerson& record)
{
    const std::string code = Item(IDC_CODE);
    Mivo::CInfoOrg organization;
    const bool found = FindByCodeText(code, &organization);
    record.OrgCode = static_cast<int>(ReadUnsigned(code));
    record.OrgId = found ? organization.OrgId : -1;
    CopyPart(record.OrgName, found ? organization.OrgName : std::string());
    CopyPart(record.Name.LastName, Item(IDC_LAST_NAME));
    CopyPart(record.Name.FirstName, Item(IDC_FIRST_NAME));
    CopyPart(record.Name.MiddleName, Item(IDC_MIDDLE_NAME));
}

bool CDlgPerson::Differ(const Mivo::CInfoPerson& read, const Mivo::CInfoPerson& shown) const
{
    return read.OrgId != shown.OrgId || read.Name != shown.Name;
}

int CDlgPerson::Check(int show)
{
    if (IsInsertMode(Shown()))
    {
        const std::string code = Item(IDC_CODE);
        if (Trim(code).empty())
            return Refuse(show, TEXT_NOT_DEFINED, IDC_CODE_LABEL, IDC_CODE);
        Mivo::CInfoOrg organization;
        if (!FindByCodeText(code, &organization))
            return Refuse(show, TEXT_INCORRECT, IDC_CODE_LABEL, IDC_CODE, TEXT_NO_ORGANIZATION);
    }
    if (Trim(Item(IDC_LAST_NAME)).empty())
        return Refuse(show, TEXT_NOT_DEFINED, IDC_LAST_NAME_LABEL, IDC_LAST_NAME);
    return 1;
}

int CDlgPerson::OnCommand(unsigned id, HWND control, unsigned code)
{
    if (id == static_cast<unsigned>(IDC_PICK) && code == BN_CLICKED)
        PickOrganization();
    else if (id == static_cast<unsigned>(IDC_CODE) && (code == EN_CHANGE || code == EN_KILLFOCUS) &&
             !IsReadOnly(IDC_CODE))
        ShowTypedOrganization();
    return TDlgReferencePanel<Mivo::CInfoPerson>::OnCommand(id, control, code);
}

void CDlgPerson::ShowTypedOrganization()
{
    Mivo::CInfoOrg organization;
    SetItem(IDC_ORG_NAME, FindByCodeText(Item(IDC_CODE), &organization) ? organization.OrgName : std::string());
}

void CDlgPerson::PickOrganization()
{
    Mivo::CInfoOrg typed;
    const int preselected = FindByCodeText(Item(IDC_CODE), &typed) ? typed.OrgId : -1;
    CDlgSelectOrganization picker(m_globalInfo, preselected, nullptr, nullptr);
    if (picker.DoModal(m_hWnd) != IDOK)
        return;
    korrin::Services* plugin = korrin::TheServices();
    Mivo::CInfoOrg chosen(picker.GetSelected());
    if (plugin == nullptr || chosen.OrgId == -1 || !plugin->FindOrganization(&chosen))
        return;
    SetItem(IDC_CODE, std::to_string(static_cast<unsigned>(chosen.OrgCode)));
    SetItem(IDC_ORG_NAME, chosen.OrgName);
}
