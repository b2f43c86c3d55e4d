// The edit panel of the markets catalog: the market's name (unique without
// regard to Latin letter case) and its default trading-system identifier,
// chosen among the codes of the firms. With no firm at all the identifier is
// typed freely; a market whose identifier names no firm keeps it as an extra
// entry of the list (item data 1), dropped again when another market shows.
#pragma once

#include "references/DlgMarketIds.h"

#include "tables/CatalogNames.h"
#include "kit/DlgReferencePanel.h"

#include "velcore/records/ReferenceRecords.h"

class CDlgMarket : public TDlgReferencePanel<CInfoMarket>, public DlgMarketIds
{
public:
    static constexpr int FIRM_CODE_LIMIT = 12;
    // The catalog whose change rebuilds the list.
    static constexpr int FIRMS_CATALOG_TYPE = 69;
    // Item data of an entry added for the shown market only.
    static constexpr LPARAM OWN_ENTRY = 1;
    static constexpr unsigned TEXT_NAME_IN_USE = 25486; // "Market with same name already exist."

    CDlgMarket(CCatalog* catalog, IRequestInfo* request, CGlobalInfo* globalInfo);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    void UpdateData(int type) override;
    void ClearFields() override;

    // Makes the list again: editable when there are no firms, a drop-down
    // list of their codes otherwise, keeping the chosen text.
    void RebuildFirmList();

protected:
    bool IsNew(const CInfoMarket& record) const override;
    void Show(const CInfoMarket* record) override;
    void Read(CInfoMarket& record) override;
    bool Differ(const CInfoMarket& read, const CInfoMarket& shown) const override;
    int Check(int show) override;

private:
    // The entry of the list with that text without regard to case, or -1.
    int FindEntry(const std::string& text);
    CCatalogMivoMarket* Markets();
};
