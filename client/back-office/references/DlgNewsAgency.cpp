#include "references/DlgNewsAgency.h"

#include "common/PluginMivo.h"

using namespace korrin::refpanel;

CDlgNewsAgency::CDlgNewsAgency(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo)
    : TDlgReferencePanel<CInfoNews>(catalog, request, IDD, globalInfo, FieldsOf(Panel::NewsAgency))
{
}

bool CDlgNewsAgency::IsNew(const CInfoNews& record) const
{
    return record.m_code.empty();
}

void CDlgNewsAgency::Show(const CInfoNews* record)
{
    SetItem(IDC_CODE, record ? record->m_code : std::string());
    SetItem(IDC_NAME, record ? record->m_name : std::string());
}

void CDlgNewsAgency::Read(CInfoNews& record)
{
    record.m_code = Item(IDC_CODE);
    record.m_name = Item(IDC_NAME);
}

bool CDlgNewsAgency::Differ(const CInfoNews& read, const CInfoNews& shown) const
{
    return read.m_code != shown.m_code || read.m_name != shown.m_name;
}

int CDlgNewsAgency::Check(int show)
{
    if (IsInsertMode(Shown()))
    {
        const std::string code = Trim(Item(IDC_CODE));
        if (code.empty())
            return Refuse(show, TEXT_NOT_DEFINED, IDC_CODE_LABEL, IDC_CODE);
        CInfoNews wanted;
        wanted.m_code = code;
        CPluginMivo* plugin = ThePlugin();
        if (plugin != nullptr && plugin->FindNews(&wanted))
            return Refuse(show, TEXT_INCORRECT, IDC_CODE_LABEL, IDC_CODE, TEXT_IN_USE);
    }
    if (Trim(Item(IDC_NAME)).empty())
        return Refuse(show, TEXT_NOT_DEFINED, IDC_NAME_LABEL, IDC_NAME);
    return 1;
}
