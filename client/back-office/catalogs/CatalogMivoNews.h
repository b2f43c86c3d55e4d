// The news agencies (table "NEWS"), keyed by their code in byte order: codes
// that differ only in letter case are two agencies, which the list sorts
// next to each other.
#pragma once

#include "kit/ReferenceCatalog.h"

#include "velcore/ReferenceRecords.h"

#include <map>
#include <string>

class CCatalogMivoNews : public TReferenceCatalog<CInfoNews, 3, &CInfoNews::m_code>
{
public:
    static constexpr const char* TABLE_NAME = "NEWS";

    CCatalogMivoNews(CGlobalInfo* globalInfo, bool queryNow);

    // Replaces the map's contents with a copy of the agencies; nothing for
    // null or the catalog's own map.
    void CopyRecords(Records* map) const;

    // An empty code (the placeholder) sorts last; otherwise the codes
    // compared without regard to ASCII letter case.
    int CompareRows(long first, long second, int column, _SORTFIELD* sort) override;

    // The edit panel, made once the catalog has its list window (a catalog
    // without a window edits nothing).
    CDlgCatalog* GetDlgEdit() override;

protected:
    void ReadRow(CAlert& row, CInfoNews& record) override;
    void WriteModify(CAlert& data, const CInfoNews& record, const std::string& function) override;
    std::string CellText(const CInfoNews& record, int columnId, double& value) override;
    std::string DeleteSubject(const CInfoNews& record) const override;
};
