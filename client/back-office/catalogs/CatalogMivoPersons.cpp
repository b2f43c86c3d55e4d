#include "CatalogMivoPersons.h"

#include "DlgPerson.h" // refpanels
#include "Vocabulary.h"

#include "velcore/RequestInfo.h"

using korrin::refcat::Pair;

namespace
{
_COLUMN_PARAM g_columns[] = {{0, 0, 30, LDT_INT32},      {1, 50161, 150, LDT_TEXT3}, {2, 50160, 150, LDT_TEXT3},
                             {3, 50162, 150, LDT_TEXT3}, {4, 24507, 50, LDT_INT32},  {5, 24506, 150, LDT_TEXT3}};

// Persons keep the client core's permission area (0). An insert is stored
// under the server's new identifier, never under the placeholder's.
const korrin::refcat::MemberShape SHAPE{CCatalogMivoPersons::TABLE_NAME, "PERSON_ID", 0, 2325, 25484, true};
} // namespace

CCatalogMivoPersons::CCatalogMivoPersons(CGlobalInfo* globalInfo, bool query)
    : TReferenceCatalog(globalInfo, SHAPE, g_columns, static_cast<int>(std::size(g_columns)), query)
{
}

void CCatalogMivoPersons::SendAlert(const void* row)
{
    if (row == nullptr || m_request == nullptr)
        return;
    CRequestInfo request(CATALOG_TYPE, korrin::MAIN_DATABASE, m_request->GetFunction(), TABLE_NAME, Sender());
    SendModify(request, *static_cast<const Mivo::CInfoPerson*>(row));
}

void CCatalogMivoPersons::ReadRow(CAlert& row, Mivo::CInfoPerson& record)
{
    row >> record.PersonId;
    korrin::refcat::ReadName(row, record.Name);
    row >> record.OrgId >> record.OrgCode;
    korrin::refcat::ReadNamePart(row, record.OrgName);
}

void CCatalogMivoPersons::WriteModify(CAlert& data, const Mivo::CInfoPerson& record, const std::string& function)
{
    CAlert newRow;
    newRow << Pair("ORG_ID", record.OrgId) << Pair("PERSON_LAST_NAME", std::string(record.Name.LastName))
           << Pair("PERSON_FIRST_NAME", std::string(record.Name.FirstName))
           << Pair("PERSON_MIDDLE_NAME", std::string(record.Name.MiddleName));
    data << Pair(korrin::catalog::PARAM_NEWROW, newRow);
    if (function == korrin::catalog::FUNCTION_UPDATE)
        data << korrin::refcat::KeyRow(m_shape.keyField, record.PersonId);
}

std::string CCatalogMivoPersons::CellText(const Mivo::CInfoPerson& record, int columnId, double& value)
{
    switch (columnId)
    {
    case 1:
        return record.Name.LastName;
    case 2:
        return record.Name.FirstName;
    case 3:
        return record.Name.MiddleName;
    case 4:
        value = record.OrgCode;
        return std::to_string(record.OrgCode);
    case 5:
        return record.OrgName;
    default:
        return {};
    }
}

std::string CCatalogMivoPersons::DeleteSubject(const Mivo::CInfoPerson& record) const
{
    return record.Name.GetFullName();
}

void CCatalogMivoPersons::AfterReplyApplied(const IRequestInfo& reply, const Mivo::CInfoPerson* stored)
{
    // The catalog's own update has told every catalog already (through
    // AfterUpdateInfo); another window's update is told here, so the users
    // that hold the person are renamed either way, once.
    if (stored != nullptr && reply.GetFunction() == korrin::catalog::FUNCTION_UPDATE && !IsOwnReply(reply) &&
        m_globalInfo != nullptr)
        m_globalInfo->OnCatalogUpdated(CATALOG_TYPE, stored);
}

CDlgCatalog* CCatalogMivoPersons::GetDlgEdit()
{
    if (!m_dlgEdit && ListWindow())
        m_dlgEdit = new CDlgPerson(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}
