// The transactions report's parameters (dialog 193 "Report on
// transactions"): the period, an optional time-of-day filter, whose
// transactions (all users, one user or one client code), all transactions
// or only orders put up, a price range, an instrument code, an order number
// and the security classes; "Save As ..." also picks a file for the report.
//
// The dialog edits a working copy of the report's stored record and two
// periods (TransReportStore) and copies them back on OK; Cancel changes
// nothing stored. The classes chosen stay chosen while the class list is
// filtered (the remembered codes). Modal, user-interface thread only; the
// store is not owned.
#pragma once

#include "reports/DlgSelectTransactionIds.h"

#include "common/pickers/ReportParams.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/helpers/ListHelpers.h"
#include "velcore/records/ReferenceRecords.h"

#include <set>
#include <string>
#include <vector>

class CDlgSelectTransaction : public CDlg, public DlgSelectTransactionIds
{
public:
    static constexpr int SEARCH_TIMER = 21;
    static constexpr unsigned SEARCH_DELAY_MS = 750;

    // store: the report's data holder part, or null.
    CDlgSelectTransaction(CGlobalInfo* globalInfo, TransReportStore* store);
    CDlgSelectTransaction(const CDlgSelectTransaction&) = delete;
    CDlgSelectTransaction& operator=(const CDlgSelectTransaction&) = delete;
    ~CDlgSelectTransaction() override;

    // What the launcher reads after DoModal answered 1.
    const TransReportParams& Params() const { return m_params; }
    int32_t FirstDay() const { return m_firstDay; }
    int32_t LastDay() const { return m_lastDay; }
    int32_t TimeFrom() const { return m_timeFrom; }
    int32_t TimeTo() const { return m_timeTo; }
    const std::string& SavePath() const { return m_savePath; }
    const std::string& SaveFileName() const { return m_saveFileName; }
    // The launcher's input: the numbers, the record and whether a file was
    // chosen.
    korrin::reportparams::TransRequestInput RequestInput() const;

    // Rebuilds the class list for the search text, keeping what was chosen.
    void FilterClasses(std::string text);
    // The remembered codes plus the checked rows.
    int ChosenCount() const;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnOK() override;
    void EnableControls() override;
    int OnTimer(int id, TIMERPROC proc) override;
    void OnDestroy() override;
    int OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record) override;
    LRESULT SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control) override;

private:
    void SetUserMode(int radio);
    void RememberChecked();
    std::vector<std::string> CheckedCodes() const;
    void UpdateCount();
    // The save-file choice; true with a file chosen.
    bool ChooseSaveFile();
    static int CALLBACK CellText(LONG_PTR context, int row, LONG_PTR datum, int column, char* buffer, int size,
                                 tagROWVANE_NUMBER* number);
    static int CALLBACK CompareRows(LONG_PTR context, LONG_PTR first, LONG_PTR second, int count,
                                    const _SORTFIELD* fields);

    int32_t m_firstDay = -1;
    int32_t m_lastDay = -1;
    int32_t m_timeFrom = 0;
    int32_t m_timeTo = 235959;
    TransReportParams m_params;
    std::string m_savePath;
    std::string m_saveFileName;
    std::vector<CInfoSecClass> m_classes;
    std::set<std::string> m_remembered;
    PERIOD_IN_SYSTIME m_days;
    PERIOD_IN_SYSTIME m_times;
    TransReportStore* m_store;
    HWND m_list = nullptr;
    bool m_listReady = false;
    HBRUSH m_countBrush = nullptr;
};
