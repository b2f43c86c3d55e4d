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

#include "velcore/Dlg.h"
#include "velcore/ReportRecords.h"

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
// Day YYYYMMDD and time of day HHMMSS of a calendar time.
int DayOf(const SYSTEMTIME& time);
int TimeOf(const SYSTEMTIME& time);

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

class CDlgReportParamsInactiveUsers : public CDlg, public DlgReportInactiveUsersIds
{
public:
    CDlgReportParamsInactiveUsers(CGlobalInfo* globalInfo, CZntReportInactiveUsersData* holder);
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnOK() override;
    void EnableControls() override;

private:
    CZntReportInactiveUsersData* m_holder;
};

class CDlgReportStopOrderSelectPeriod : public CDlg, public DlgReportStopOrdersIds
{
public:
    CDlgReportStopOrderSelectPeriod(CGlobalInfo* globalInfo, CZntReportStopOrdersData* holder);
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnOK() override;

    int m_firstDay = -1;
    int m_lastDay = -1;
    int m_user = -1;
    std::string m_clientCode;
    int m_view = 7;

private:
    CZntReportStopOrdersData* m_holder;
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

class CDlgReportSelectM2AUsers : public CDlgReportUserGroup, public DlgReportCodewordsIds
{
public:
    CDlgReportSelectM2AUsers(CGlobalInfo* globalInfo, CZntReportM2AUsersData* holder);
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnOK() override;

private:
    CZntReportM2AUsersData* m_holder;
};

class CDlgReportSelectUser2Auth : public CDlgReportUserGroup, public DlgReportTwoFactorIds
{
public:
    CDlgReportSelectUser2Auth(CGlobalInfo* globalInfo, CZntReportUser2AuthData* holder);
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnOK() override;

    int m_firstDay = -1;
    int m_lastDay = -1;
    int m_firstTime = -1;
    int m_lastTime = -1;

private:
    CZntReportUser2AuthData* m_holder;
};
