// The filter pane of the log window (template 103): a period, one or more
// event types, conditions on the parameters of a single type, the user,
// the administrator, a database login and a text. Request hands the filter
// to the log window, which counts the matching events. The pane edits a
// working copy (CLogFilterState); what it checks and what it hands over are
// plain functions of that copy.
#pragma once

#include "Domain/CInfoAuditActionDef.h"
#include "Domain/CInfoAuditLogFilter.h"

#include "kit/RowvaneControl.h"

#include "velcore/dialogs/DlgFilters.h"

#include "DlgLogFilterIds.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Maudit
{
class CAuditorPluginInfo;
class CCatalogLog;

struct CLogFilterParamRow
{
    unsigned number = 0;
    std::string name;
    bool ticked = false;
    std::string value;
};

struct CLogFilterState
{
    CInfoAuditLogFilter filter;
    std::map<int, CInfoAuditActionDef> definitions;
    std::map<int, std::vector<CLogFilterParamRow>> parameterRows;
    int userKey = -1;
    std::string userName;
    int adminKey = -1;
    std::string adminName;

    // The rows of the type (one per parameter name, kept for the life of
    // the pane; rebuilt when the names changed in number).
    std::vector<CLogFilterParamRow>& RowsOf(int type);
    // The filter handed to the log window: conditions only from the ticked
    // rows of the one type (none with several types), the user and
    // administrator keys and the thread's language.
    CInfoAuditLogFilter ResultFilter();
};

// The validation message: empty when the input passes, else text 139 with a
// colon and one line per failure (118, 119 or 140, 141), each ending in ";".
std::string ValidateFilterInput(bool beginRead, const FILETIME& begin, bool endRead, const FILETIME& end,
                                bool hasTypes);

// "(UID %d) %s", or empty for key -1.
std::string UserText(int key, const std::string& name);

// The pane's list of conditions (control 1014) as the list wrapper holds it,
// with the pane's own rules: a left click or double click that falls on no
// row goes nowhere (neither the list nor the pane sees it), and a font change
// makes the rows 20 pixels tall at 96 dots per inch, scaled to the window's.
// The wrapper's editor panel is never shown here.
class CLogConditionList : public RowvaneControl
{
public:
    static constexpr int ROW_HEIGHT_AT_96_DPI = 20;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CDlgLogFilter : public CDlgFilters, public DlgLogFilterIds
{
public:
    static constexpr UINT_PTR SEARCH_TIMER = 1;

    CDlgLogFilter(CCatalogLog* log, CAuditorPluginInfo* info, const CInfoAuditLogFilter& start);
    ~CDlgLogFilter() override;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnTimer(int id, TIMERPROC proc) override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    void EnableControls() override;
    void OnConnectionEvent(int connected) override;
    const void* GetInfo() override { return &m_state; }

    void SetRequestAllowed(bool allowed) { m_requestAllowed = allowed; }
    CLogFilterState& State() { return m_state; }

    // The controls into the working filter; throws the client exception
    // with the validation message.
    void ControlsToData();
    void DataToControls();
    // Request: ControlsToData, then a new search with the result filter; a
    // failure shows the message under "Please note".
    void OnRequest();
    // Ticks or unticks a type (as the list's check box does).
    void SetTypeTicked(int type, bool ticked);
    // Ticks or unticks a parameter row of the one shown type.
    void SetParameterTicked(unsigned number, bool ticked, const std::string& value);
    void RefillTypes();
    int ShownDefinition() const { return m_shownDefinition < 0 ? -1 : m_shownDefinition; }
    // The in-place editor of a condition's value while it is open (a double
    // click or Enter on a row opens it; Enter or leaving it keeps the text,
    // Esc drops it); null otherwise.
    HWND ValueEditor() const;
    CLogConditionList* Conditions() const { return m_conditions.get(); }

protected:
    // Asks the client program for a user (kind 0): true with the chosen
    // user's key and name.
    virtual bool ChooseUser(int& key, std::string& name);
    // Asks the client program to fill the user of the key (kind 9); a user
    // it cannot name becomes key -1.
    virtual void CompleteUser(int& key, std::string& name);
    // The definitions, read again when the pane opens.
    virtual std::map<int, CInfoAuditActionDef> LoadDefinitions();
    void UpdateCounterAndParameters();
    void OnDestroy() override;
    // The list callbacks (the pane is their context): the type list shows a
    // definition's description and orders by it, letter case aside; the
    // condition list shows a row's name and value and orders by number.
    static int CALLBACK TypeText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                 tagROWVANE_NUMBER* number);
    static int CALLBACK CompareTypes(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                     const _SORTFIELD* fields);
    static int CALLBACK ConditionText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                      tagROWVANE_NUMBER* number);
    static int CALLBACK CompareConditions(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                          const _SORTFIELD* fields);
    // The accepted text of the value editor becomes the edited row's value.
    void CommitValue(const CellValue& value);

    CCatalogLog* m_log;
    CAuditorPluginInfo* m_info;
    CLogFilterState m_state;
    std::string m_searchText;
    bool m_requestAllowed = true;
    // -2 until the first update: the list or the note is then shown.
    int m_shownDefinition = -2;
    std::vector<int> m_listedTypes;
    std::unique_ptr<CLogConditionList> m_conditions;
};
} // namespace Maudit
