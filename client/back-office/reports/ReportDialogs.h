// The four small parameter dialogs of the inactive-users, stop-orders,
// codewords and two-factor reports, the data holders they work on, and
// the dialog helpers the report dialogs share. Each dialog edits the
// holder directly, so the next run shows the last confirmed values; the
// report reads the holder after OK. Modal, window thread only.
#pragma once

#include "reports/DlgReportCodewordsIds.h"
#include "reports/DlgReportInactiveUsersIds.h"
#include "reports/DlgReportStopOrdersIds.h"
#include "reports/DlgReportTwoFactorIds.h"
#include "reports/ReportUserGroupIds.h"

#include "common/pickers/ReportParams.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/records/ReportRecords.h"

#include <cstdint>
#include <string>

// ---- data holders
class CZntReportInactiveUsersData : public CZntReportData
{
public:
    CZntReportInactiveUsersData() : CZntReportData(15) {}
    int days = 45;
};

class CZntReportStopOrdersData : public CZntReportData
{
public:
    CZntReportStopOrdersData() : CZntReportData(7) {}
    int user = -1;
    PERIOD_IN_SYSTIME period;
    // 7 full, 8 short; 0 before the first run.
    int view = 0;
};

class CZntReportM2AUsersData : public CZntReportData
{
public:
    CZntReportM2AUsersData() : CZntReportData(5) {}
    int user = -1;
};

class CZntReportUser2AuthData : public CZntReportData
{
public:
    // Today (universal time) from 00:00:00.000 to 23:59:59.999.
    CZntReportUser2AuthData();
    int user = -1;
    PERIOD_IN_SYSTIME period;
};

namespace korrin::reports
{
// Day YYYYMMDD and time of day HHMMSS of a calendar time, as the report
// requests carry them.
inline int DayOf(const SYSTEMTIME& time)
{
    return reportparams::DayNumber(time);
}
inline int TimeOf(const SYSTEMTIME& time)
{
    return reportparams::TimeNumber(time);
}

// True when the user field 3140 holds a text or "by one user" (3536) is
// not checked; otherwise text 50148 with the user group's title, the focus
// on 3140, false.
bool CheckRequiredText(HWND dialog);
// The date of the first picker with the time of the second; day and time
// as numbers.
SYSTEMTIME ReadDateTimePickers(HWND dialog, int dateControl, int timeControl, int& day, int& time);
// A colour request of a control: the one numbered control's text in
// 0x204080, every background the button face; true for that control.
bool CtlColorHighlight(HWND dialog, HDC dc, HWND control, int controlNumber);
// Everything after the last ":" of the control's text becomes a blank and
// the number (the whole text when it has no ":").
void SetDlgItemCount(HWND dialog, int control, unsigned number);
// Runs the user picker over owner; true with the picked user when the
// users catalog knows it (identifier and full name), otherwise the
// choice stays.
bool ChooseUser(CGlobalInfo* globalInfo, HWND owner, int& user, std::string& fullName);
} // namespace korrin::reports

// A report dialog on the template of Ids that edits the report's holder
// (not owned; it outlives the dialog), on the dialog base Base.
template <class Holder, class Ids, class Base = CDlg>
class TReportHolderDialog : public Base, public Ids
{
public:
    TReportHolderDialog(CGlobalInfo* globalInfo, Holder* holder) : Base(Ids::IDD, globalInfo), m_holder(holder) {}

protected:
    Holder* m_holder;
};

class CDlgReportParamsInactiveUsers : public TReportHolderDialog<CZntReportInactiveUsersData, DlgReportInactiveUsersIds>
{
public:
    using TReportHolderDialog::TReportHolderDialog;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnOK() override;
    void EnableControls() override;
};

class CDlgReportStopOrderSelectPeriod : public TReportHolderDialog<CZntReportStopOrdersData, DlgReportStopOrdersIds>
{
public:
    using TReportHolderDialog::TReportHolderDialog;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnOK() override;

    int m_firstDay = -1;
    int m_lastDay = -1;
    int m_user = -1;
    std::string m_clientCode;
    int m_view = 7;
};

// The user group's behaviour for templates 242 and 248.
class CDlgReportUserGroup : public CDlg
{
public:
    CDlgReportUserGroup(unsigned long templateId, CGlobalInfo* globalInfo) : CDlg(templateId, globalInfo) {}
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    void EnableControls() override;

    int m_user = -1;

protected:
    void InitUserGroup(int holderUser);
};

class CDlgReportSelectM2AUsers
    : public TReportHolderDialog<CZntReportM2AUsersData, DlgReportCodewordsIds, CDlgReportUserGroup>
{
public:
    using TReportHolderDialog::TReportHolderDialog;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnOK() override;
};

class CDlgReportSelectUser2Auth
    : public TReportHolderDialog<CZntReportUser2AuthData, DlgReportTwoFactorIds, CDlgReportUserGroup>
{
public:
    using TReportHolderDialog::TReportHolderDialog;
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnOK() override;

    int m_firstDay = -1;
    int m_lastDay = -1;
    int m_firstTime = -1;
    int m_lastTime = -1;
};
