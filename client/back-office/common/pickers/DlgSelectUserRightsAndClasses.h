// The rights presence report's parameters (dialog 192 "Presence of the
// rights"): which class rights the report looks for, on which security
// classes, and a full or short report. Each list has a filter field; what
// was chosen among the rows a filter hides stays chosen (the chosen sets)
// and is counted.
//
// Modal, user-interface thread only. The stored parameters are the report
// object's, not owned, and may be null.
#pragma once

#include "common/pickers/DlgSelectUserRightsAndClassesIds.h"

#include "common/pickers/ReportParams.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/records/ReferenceRecords.h"

#include <set>
#include <string>
#include <vector>

namespace korrin::rightspresence
{
// The rights a report may look for: letter and text id, in table order.
const std::vector<CLASS_MARKET_PERM_DESC>& RightsTable();
} // namespace korrin::rightspresence

class CDlgSelectUserRightsAndClasses : public CDlg, public DlgSelectUserRightsAndClassesIds
{
public:
    static constexpr int CLASSES_TIMER = 1;
    static constexpr int RIGHTS_TIMER = 2;
    static constexpr unsigned FILTER_DELAY_MS = 750;
    static constexpr int NO_RIGHTS_TEXT = 2126;

    CDlgSelectUserRightsAndClasses(CGlobalInfo* globalInfo, RightsPresenceReportParams* params);
    CDlgSelectUserRightsAndClasses(const CDlgSelectUserRightsAndClasses&) = delete;
    CDlgSelectUserRightsAndClasses& operator=(const CDlgSelectUserRightsAndClasses&) = delete;
    ~CDlgSelectUserRightsAndClasses() override;

    // Built by OK.
    const std::string& RightsText() const { return m_rightsText; }
    const std::string& ClassesText() const { return m_classesText; }
    int32_t ViewKind() const { return m_viewKind; }
    // {"RIGHTS", ...}, {"CLASSES", ...}, {"SUBTYPE", ...}.
    korrin::reportparams::ParamList Request() const;

    // Refill a list for a filter text, keeping what was chosen.
    void RefillRights(std::string filter);
    void RefillClasses(std::string filter);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnTimer(int id, TIMERPROC proc) override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    int OnOK() override;
    void OnDestroy() override;
    LRESULT SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control) override;

private:
    void CollectCheckedRights();
    void CollectCheckedClasses();
    void UpdateRightsCount();
    void UpdateClassesCount();
    // The filter's Clear button: the typing pause stopped, a filter that
    // holds a text emptied and its list refilled.
    void ClearFilter(int timer, int filterId, void (CDlgSelectUserRightsAndClasses::*refill)(std::string));
    static int CALLBACK RightsText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                   tagROWVANE_NUMBER* number);
    static int CALLBACK CompareRights(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                      const _SORTFIELD* fields);
    static int CALLBACK ClassText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                  tagROWVANE_NUMBER* number);
    static int CALLBACK CompareClasses(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                       const _SORTFIELD* fields);

    std::string m_rightsText;
    std::string m_classesText;
    std::set<std::string> m_chosenClasses;
    std::set<CLASS_MARKET_PERM_DESC> m_chosenRights;
    std::vector<CInfoSecClass> m_classes;
    std::vector<CLASS_MARKET_PERM_DESC> m_rights;
    int32_t m_viewKind = 5;
    RightsPresenceReportParams* m_params;
    HWND m_rightsList = nullptr;
    HWND m_classesList = nullptr;
    bool m_listsReady = false;
    HBRUSH m_countBrush = nullptr;
};
