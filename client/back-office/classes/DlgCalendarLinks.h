// The calendar links of one class or class group, a child panel of their
// edit panels: a list with a quick filter, Add and Edit (through the link
// dialog) and a cross in every row to delete. It works on the owner's links
// object in place, moving links between its lists as they are added,
// changed and deleted, so that the owner's change detection and save see
// them; the owner calls Refill when it shows another record.
//
// Rows carry a pointer to their link, so Refill runs after every change
// that moves links between the lists, and whenever the owner replaced them.
// Window thread only.
#pragma once

#include "classes/DlgCalendarLinksIds.h"

#include "kit/RowvaneControl.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/dialogs/Dlg.h"
#include "velcore/plugin/GlobalInfo.h"

#include "Domain/CInfoGroupClasses.h"

#include <functional>
#include <string>

class CDlgCalendarLinks : public CDlg, public DlgCalendarLinksIds
{
public:
    static constexpr int FILTER_TIMER = 21;
    static constexpr UINT FILTER_DELAY_MS = 750;

    CDlgCalendarLinks(CCatalog* catalog, CGlobalInfo* globalInfo, Mivo::Links* links);
    ~CDlgCalendarLinks() override;

    void Refill();
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnTimer(int id, TIMERPROC proc) override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;

    // The actions (public for the owners and for tests).
    void AddLink();
    void EditSelectedLink();
    // Asks first; true when the link was taken out.
    bool DeleteLink(Mivo::Link* link);

    // What the link dialog checks a duplicate against: a link of the stored,
    // changed or added lists equal to link, other than except.
    const Mivo::Link* FindEqual(const Mivo::Link& link, const Mivo::Link* except) const;

    // A cell's text as the list shows it (columns 2 to 6).
    // The list's text columns, by their place in the column table.
    static constexpr int COLUMN_CALENDAR = 3;
    static constexpr int COLUMN_PRIORITY = 4;
    static constexpr int COLUMN_CURRENCY = 5;
    static constexpr int COLUMN_CODES = 6;
    static constexpr int COLUMN_ISINS = 7;
    static std::string CellText(const Mivo::Link& link, int column);
    // Whether the link passes the filter (lower case already).
    static bool PassesFilter(const Mivo::Link& link, const std::string& filter);

    Mivo::Links* GetLinks() const { return m_links; }
    void SetLinks(Mivo::Links* links) { m_links = links; }
    CCatalog* GetCatalog() const { return m_catalog; }
    HWND ListWindow() const { return m_listWindow; }
    RowvaneControl& List() { return m_list; }

private:
    INT_PTR RunLinkDialog(const Mivo::Link& source, Mivo::Link& out);
    void InitList();
    std::string FilterText();
    Mivo::Link* SelectedLink();

    static int CALLBACK ListText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                 tagROWVANE_NUMBER* number);
    static int CALLBACK CompareLinks(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                     const _SORTFIELD* fields);

    CCatalog* m_catalog;
    Mivo::Links* m_links;
    RowvaneControl m_list;
    HWND m_listWindow = nullptr;
};
