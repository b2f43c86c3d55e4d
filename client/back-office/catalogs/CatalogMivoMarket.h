// The markets (table "MARKETS"): a name and an identifier in the trading
// system each. Beside the windows, the catalog cache keeps one instance
// without a window for the plug-in's market lookups.
#pragma once

#include "kit/ReferenceCatalog.h"

#include "velcore/ReferenceRecords.h"

class CCatalogMivoMarket : public TReferenceCatalog<CInfoMarket, 2, &CInfoMarket::m_id>
{
public:
    static constexpr const char* TABLE_NAME = "MARKETS";
    // The firms catalog: its changes concern the market edit panel.
    static constexpr int FIRMS_CATALOG_TYPE = 69;

    explicit CCatalogMivoMarket(CGlobalInfo* globalInfo);
    CCatalogMivoMarket(CGlobalInfo* globalInfo, bool queryNow);

    // True for the firms catalog's type only, this catalog's own excluded.
    bool IsCatalogType(int type) override;
    // A firms change: the edit panel (made when the window has none yet)
    // refreshes what it shows of the firms.
    void UpdateDlgEditData(int type) override;
    // Each save builds its own request object (database "MIVO"), so a reply
    // always finds the market it was sent with.
    void SendAlert(const void* row) override;

    // The edit panel, made once the catalog has its list window (a catalog
    // without a window edits nothing).
    CDlgCatalog* GetDlgEdit() override;

protected:
    void ReadRow(CAlert& row, CInfoMarket& record) override;
    void WriteModify(CAlert& data, const CInfoMarket& record, const std::string& function) override;
    std::string CellText(const CInfoMarket& record, int columnId, double& value) override;
    std::string DeleteSubject(const CInfoMarket& record) const override;
};
