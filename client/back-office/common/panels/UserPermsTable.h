// The two rights tables of the rights editor (page 221): the rights by
// security class (list 3268) and by market (list 3269), which share one
// place; and the panel that owns both, keeps the entries in two maps,
// switches between the tables, filters them by a text and by "With
// permissions" / "All", and keeps the selected entry while it is edited.
//
// The entries belong to the rights editor; the maps and the rows only point
// to them. A null entry is ignored by every operation that takes one.
// Window thread only.
#pragma once

#include "common/panels/UserPermsTableIds.h"

#include "velcore/helpers/ListHelpers.h"
#include "velcore/records/PermDesc.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>

class CGlobalInfo;
class CUserPermsPanel;

namespace korrin::rights
{
// The filter field's limit and the timer that applies it after typing.
inline constexpr int PERMS_FILTER_LIMIT = 250;
inline constexpr UINT_PTR PERMS_FILTER_TIMER = 21;
inline constexpr UINT PERMS_FILTER_DELAY_MS = 750;

// The list's notice message, its refresh message and the notice code by
// which the panel tells the editor of a changed selection or asks a refill.
inline constexpr UINT LIST_NOTIFY_MESSAGE = 3024;
inline constexpr UINT LIST_REFRESH_MESSAGE = 2083;
inline constexpr int NOTICE_SELECTION = 5;
inline constexpr int NOTICE_REFILL = 21;

// The sort menu's commands.
inline constexpr UINT SORT_BY_COMMAND = 2339;
inline constexpr UINT SORT_OFF_COMMAND = 2328;

// Texts.
inline constexpr unsigned TEXT_SORT_BY = 2362;
inline constexpr unsigned TEXT_SORT_OFF = 2360;
inline constexpr unsigned TEXT_ROW_HIDDEN = 40330; // "Selected row will be hidden due to filtration settings. ..."
inline constexpr unsigned TEXT_PLEASE_NOTE = 50195;

// The role text of an entry: 1 manager, 2 client, 3 sub-administrator,
// 4 "<...>", any other value none.
std::string RoleText(int role);
// The entry passes the filter text (already lower-cased, empty: all) for
// the table kind (1 by class, 2 by market), and the show-all rule.
bool MatchesFilter(const PERM_DESC& entry, int kind, const std::string& lowerFilter);
bool ShownByRights(const PERM_DESC& entry, int kind, bool showAll);
// The mode a class entry is stored with: emptied when it carries no right
// (only "O" for class type 12; only "c" for the other types, except type 11
// and the customer-specific class kinds).
std::string StoredClassMode(const PERM_DESC& entry);
} // namespace korrin::rights

class CUserPermsTable
{
public:
    // kind 1: by class, 2: by market.
    CUserPermsTable(CGlobalInfo* globalInfo, int listId, int kind);
    virtual ~CUserPermsTable();
    CUserPermsTable(const CUserPermsTable&) = delete;
    CUserPermsTable& operator=(const CUserPermsTable&) = delete;

    // Applies the kept filters and formatting (none are ever kept) to the list.
    virtual void RestoreListSettings();
    virtual void DestroyList();

    // Finds the list in the dialog and sets it up; 0 when the control is
    // missing or the list refuses.
    int Init(HWND dialog, ListTextCallback text, const _COLUMN_PARAM* columns, int count, ListCompareCallback order,
             CUserPermsPanel* panel);
    // Empties the rows, takes the filter text and "All" from the dialog and
    // adds every entry of the map that passes, then selects the first row
    // and refreshes the list.
    void Fill(HWND dialog, const std::map<int, PERM_DESC*>& rights);
    void AddIfMatches(PERM_DESC* entry);
    void DeleteAllRows();
    void DeleteRow(PERM_DESC* entry);
    PERM_DESC* SelectedEntry() const;
    void SelectEntry(PERM_DESC* entry);
    void RedrawEntry(PERM_DESC* entry);
    // Hides the other list when given; shows this one: 1, or the other
    // again and 0 when this table has no list.
    int Activate(HWND other);
    // Redraws the edited entry; when the list's own filter would hide it,
    // asks 40330: OK tells the editor of a changed selection, Cancel puts
    // the kept copy back and sets the revert flag.
    void UpdateRow(PERM_DESC* entry, const PERM_DESC& kept, int& revert, bool keepPosition);
    // The header's context menu at the cursor.
    void ShowSortMenu();
    // The new direction of a sort on column c, given the current first sort
    // field (sorted false: none) and the table's default sort column.
    static int SortDirection(bool sorted, int sortColumn, int direction, int column, int defaultColumn);

    HWND List() const { return m_list; }
    int ListId() const { return m_listId; }
    int Kind() const { return m_kind; }
    bool ShowAll() const { return m_showAll; }
    const std::string& FilterText() const { return m_filterText; }

protected:
    CGlobalInfo* m_globalInfo;
    int m_listId;
    int m_kind;
    HWND m_list = nullptr;
    bool m_showAll = true;
    std::string m_filterText;
    const _COLUMN_PARAM* m_columns = nullptr;
    int m_columnCount = 0;
};

class CUserPermsByClass : public CUserPermsTable
{
public:
    explicit CUserPermsByClass(CGlobalInfo* globalInfo);
    ~CUserPermsByClass() override;
    void DestroyList() override;
};

class CUserPermsByMarket : public CUserPermsTable
{
public:
    explicit CUserPermsByMarket(CGlobalInfo* globalInfo);
    ~CUserPermsByMarket() override;
    void DestroyList() override;
};

class CUserPermsPanel
{
public:
    explicit CUserPermsPanel(CGlobalInfo* globalInfo);
    ~CUserPermsPanel();
    CUserPermsPanel(const CUserPermsPanel&) = delete;
    CUserPermsPanel& operator=(const CUserPermsPanel&) = delete;

    // Sets up page 221: "Classes" and "All" checked, both lists made, the
    // by-class list shown. 0 when a list is missing or refuses.
    int Init(HWND dialog);
    void AddClassPerm(PERM_DESC* entry);
    void AddMarketPerm(PERM_DESC* entry);
    void RefillClassTable();
    void RefillMarketTable();
    void RefillActiveTable();
    void ClearAll();
    void DeletePerm(PERM_DESC* entry);
    // 1 by class, 2 by market, 0 none.
    int GetActiveTableKind() const;
    PERM_DESC* GetSelectedPerm(HWND list) const;
    void SelectPerm(PERM_DESC* entry);
    void UpdatePerm(PERM_DESC* entry);
    void UpdateSelectedRow(PERM_DESC* entry, const PERM_DESC& kept, int& revert, bool keepPosition);
    void KeepSelection();
    void ForgetSelection();
    std::string GetClassCode(int id) const;
    std::string GetFilterText() const;
    bool IsAllChecked() const;
    void ShowClasses();
    void ShowMarkets();
    // 2263 or 2264; any other id does nothing.
    void SwitchTable(int id);

    // What the editor forwards from page 221.
    void OnCommand(unsigned code, int id);
    void OnFilterTimer();
    void ApplyFilterIfChanged();
    void OnWithPermsChanged();
    void OnSortMenu(int listId);
    void OnListStateChanged(int notice);
    void RestoreActiveListSettings();
    void DestroyLists();

    HWND Dialog() const { return m_dialog; }
    HWND ActiveList() const { return m_activeList; }
    CUserPermsTable* ActiveTable() const;
    CUserPermsByClass* ClassTable() const { return m_byClass.get(); }
    CUserPermsByMarket* MarketTable() const { return m_byMarket.get(); }
    const std::map<int, PERM_DESC*>& ClassPerms() const { return m_classPerms; }
    const std::map<int, PERM_DESC*>& MarketPerms() const { return m_marketPerms; }
    int KeptKind() const { return m_keptKind; }
    const PERM_DESC& KeptEntry() const { return *m_kept; }

    // The cell texts and default orders of the two lists (context: the panel).
    static int CALLBACK ByClassCellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                        tagROWVANE_NUMBER* number);
    static int CALLBACK ByMarketCellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                         tagROWVANE_NUMBER* number);
    static int CALLBACK ByClassDefaultOrder(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                            const _SORTFIELD* fields);
    static int CALLBACK ByMarketDefaultOrder(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                             const _SORTFIELD* fields);

private:
    std::map<int, PERM_DESC*> m_classPerms;
    std::map<int, PERM_DESC*> m_marketPerms;
    std::unique_ptr<CUserPermsByClass> m_byClass;
    std::unique_ptr<CUserPermsByMarket> m_byMarket;
    HWND m_dialog = nullptr;
    HWND m_activeList = nullptr;
    int m_keptKind = 0;
    std::unique_ptr<PERM_DESC> m_kept;
};
