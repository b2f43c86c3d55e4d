#include "CatalogMivoMarket.h"

#include "DlgMarket.h" // refpanels
#include "Vocabulary.h"

#include "velcore/RequestInfo.h"

using korrin::refcat::Pair;

namespace
{
_COLUMN_PARAM g_columns[] = {{0, 0, 30, LDT_INT32}, {1, 24000, 300, LDT_TEXT3}, {2, 24001, 300, LDT_TEXT3}};

const korrin::refcat::MemberShape SHAPE{CCatalogMivoMarket::TABLE_NAME, "MARKET_ID", 128, 2322, 25485, true};
} // namespace

CCatalogMivoMarket::CCatalogMivoMarket(CGlobalInfo* globalInfo) : CCatalogMivoMarket(globalInfo, true)
{
}

CCatalogMivoMarket::CCatalogMivoMarket(CGlobalInfo* globalInfo, bool queryNow)
    : TReferenceCatalog(globalInfo, SHAPE, g_columns, static_cast<int>(std::size(g_columns)), queryNow)
{
}

bool CCatalogMivoMarket::IsCatalogType(int type)
{
    return type == FIRMS_CATALOG_TYPE;
}

void CCatalogMivoMarket::UpdateDlgEditData(int type)
{
    if (CDlgCatalog* panel = GetDlgEdit())
        panel->UpdateData(type);
}

void CCatalogMivoMarket::SendAlert(const void* row)
{
    if (row == nullptr || m_request == nullptr)
        return;
    CRequestInfo request(CATALOG_TYPE, korrin::MAIN_DATABASE, m_request->GetFunction(), TABLE_NAME, Sender());
    SendModify(request, *static_cast<const CInfoMarket*>(row));
}

void CCatalogMivoMarket::ReadRow(CAlert& row, CInfoMarket& record)
{
    row >> record.m_id >> record.m_name >> record.m_defFirmId;
}

void CCatalogMivoMarket::WriteModify(CAlert& data, const CInfoMarket& record, const std::string& function)
{
    // The server names a new market itself: an insert carries no MARKET_ID.
    CAlert newRow;
    newRow << Pair("MARKET_NAME", record.m_name) << Pair("DEF_FIRM_ID", record.m_defFirmId);
    data << Pair(korrin::catalog::PARAM_NEWROW, newRow);
    if (function == korrin::catalog::FUNCTION_UPDATE)
        data << korrin::refcat::KeyRow(m_shape.keyField, record.m_id);
}

std::string CCatalogMivoMarket::CellText(const CInfoMarket& record, int columnId, double&)
{
    switch (columnId)
    {
    case 1:
        return record.m_name;
    case 2:
        return record.m_defFirmId;
    default:
        return {};
    }
}

std::string CCatalogMivoMarket::DeleteSubject(const CInfoMarket& record) const
{
    return record.m_name;
}

CDlgCatalog* CCatalogMivoMarket::GetDlgEdit()
{
    if (!m_dlgEdit && ListWindow())
        m_dlgEdit = new CDlgMarket(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}
