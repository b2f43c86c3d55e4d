#include "CatalogMivoNews.h"

#include "DlgNewsAgency.h" // refpanels

#include <strings.h>

using korrin::refcat::Pair;

namespace
{
constexpr const char* FIELD_CODE = "NEWS_AGENCY_CODE";
constexpr const char* FIELD_NAME = "NEWS_AGENCY_NAME";

_COLUMN_PARAM g_columns[] = {{0, 0, 30, LDT_INT32}, {1, 25378, 200, LDT_TEXT3}, {2, 25379, 300, LDT_TEXT3}};

// Keyed by code: an insert is stored under its code unless that code is
// held already.
const korrin::refcat::MemberShape SHAPE{CCatalogMivoNews::TABLE_NAME, FIELD_CODE, 130, 2323, 25345, true};
} // namespace

CCatalogMivoNews::CCatalogMivoNews(CGlobalInfo* globalInfo, bool queryNow)
    : TReferenceCatalog(globalInfo, SHAPE, g_columns, static_cast<int>(std::size(g_columns)), queryNow)
{
}

void CCatalogMivoNews::CopyRecords(Records* map) const
{
    if (map == nullptr || map == &m_records)
        return;
    *map = m_records;
}

int CCatalogMivoNews::CompareRows(long first, long second, int, _SORTFIELD*)
{
    const auto* a = reinterpret_cast<const CInfoNews*>(first);
    const auto* b = reinterpret_cast<const CInfoNews*>(second);
    if (a == nullptr || b == nullptr)
        return 1;
    if (a == b)
        return 0;
    if (a->m_code.empty())
        return 1;
    if (b->m_code.empty())
        return -1;
    return strcasecmp(a->m_code.c_str(), b->m_code.c_str());
}

void CCatalogMivoNews::ReadRow(CAlert& row, CInfoNews& record)
{
    row >> record.m_code >> record.m_name;
}

void CCatalogMivoNews::WriteModify(CAlert& data, const CInfoNews& record, const std::string& function)
{
    // The code is the key: a new agency carries it first in NEWROW, a
    // changed one only in KEYROW.
    CAlert newRow;
    if (function == korrin::catalog::FUNCTION_INSERT)
        newRow << Pair(FIELD_CODE, record.m_code);
    newRow << Pair(FIELD_NAME, record.m_name);
    data << Pair(korrin::catalog::PARAM_NEWROW, newRow);
    if (function == korrin::catalog::FUNCTION_UPDATE)
        data << korrin::refcat::KeyRow(FIELD_CODE, record.m_code);
}

std::string CCatalogMivoNews::CellText(const CInfoNews& record, int columnId, double&)
{
    switch (columnId)
    {
    case 1:
        return record.m_code;
    case 2:
        return record.m_name;
    default:
        return {};
    }
}

std::string CCatalogMivoNews::DeleteSubject(const CInfoNews& record) const
{
    return record.m_name;
}

CDlgCatalog* CCatalogMivoNews::GetDlgEdit()
{
    if (!m_dlgEdit && ListWindow())
        m_dlgEdit = new CDlgNewsAgency(this, m_request, m_globalInfo);
    return CCatalog::GetDlgEdit();
}
