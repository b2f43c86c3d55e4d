// The filter panel above the security-classes catalog's list: besides the
// substring, the classes of one market, or those without a market (the
// empty entry). User-interface thread only; the panel lives as long as its
// catalog window.
#pragma once

#include "classes/DlgFilterMivoClassIds.h"

#include "common/catalogs/CatalogMivoClass.h"

#include "velcore/dialogs/DlgFilters.h"

namespace korrin::classfilter
{
// "<Not chosen>": every class.
constexpr unsigned kNotChosenText = 25360;
// The item data of the two fixed entries: every market, and no market.
constexpr int kAnyMarket = CClassFilterInfo::ALL_MARKETS;
constexpr int kWithoutMarket = -1;
} // namespace korrin::classfilter

class CDlgFilterMivoClass : public CDlgFilters
{
public:
    CDlgFilterMivoClass(ICatalogWindow* catalog, CGlobalInfo* globalInfo);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    // A CClassFilterInfo with the chosen market, as the classes catalog
    // reads it; null for "<Not chosen>". The record lives as long as the
    // panel.
    const void* GetInfo() override;
    // A CClassFilterInfo, or null for "<Not chosen>".
    void SetInfo(const void* info) override;

private:
    CClassFilterInfo m_info;
};
