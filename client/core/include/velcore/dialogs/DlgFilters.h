// The filter bar of a catalog window: the user types, and once typing pauses
// for 750 ms (or on Enter) the upper-cased text goes to the catalog window,
// which shows only the matching rows. Clear empties it. The slot order
// continues the dialog base's and is part of the contract with the plug-ins.
#pragma once

#include "velcore/dialogs/Dlg.h"
#include "velcore/dialogs/DlgFiltersIds.h"

#include <string>

class ICatalogWindow;

// The typing timer.
inline constexpr UINT_PTR FILTER_TIMER_ID = 21;
inline constexpr unsigned FILTER_TIMER_MS = 750;

class VELCORE_API CDlgFilters : public CDlg
{
public:
    CDlgFilters(ICatalogWindow* catalog, CGlobalInfo* globalInfo, unsigned long templateId = IDD_DLG_FILTERS);
    CDlgFilters(const CDlgFilters& other) = default;
    CDlgFilters& operator=(const CDlgFilters& other) = default;
    ~CDlgFilters() override;

    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnTimer(int id, TIMERPROC proc) override;

    // 35-39
    // The edit's text upper-cased in code page 1251; empty for an empty edit.
    virtual std::string FilterUpperStr();
    // The extra filter parameter of a derived bar; null here.
    virtual const void* GetInfo();
    // Hands the text (empty and no parameter with clear) to the catalog
    // window; a refusal puts the last accepted text back and unlocks it.
    virtual bool ApplyToCatalog(bool clear);
    // (Re)starts the typing timer.
    virtual UINT_PTR SetListRefillTimer(unsigned ms);
    virtual void SetInfo(const void* info);

    // The text of the last filter the catalog window accepted.
    const std::string& GetAppliedText() const { return m_appliedText; }
    ICatalogWindow* GetCatalogWindow() const { return m_catalog; }

protected:
    ICatalogWindow* m_catalog;
    bool m_autoFilter = true;
    std::string m_appliedText;
};
