// The four small parameter dialogs of the inactive-users, stop-orders,
// codewords and two-factor reports, the data holders they work on, and
// the dialog helpers the report dialogs share. Each dialog edits the
// holder directly, so the next run shows the last confirmed values; the
// report reads the holder after OK. Modal, window thread only.
#pragma once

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

// Controls of the user group (templates 242 and 248) and the stop-orders
// dialog's user field.
namespace korrin::reports::controls
{
inline constexpr int USER_GROUP = 3537;
inline constexpr int ALL_USERS = 3535;
inline constexpr int ONE_USER = 3536;
inline constexpr int USER_NAME = 3140;
inline constexpr int USER_BUTTON = 3161;
} // namespace korrin::reports::controls

class CDlgReportParamsInactiveUsers : public CDlg
{
public:
    static constexpr unsigned long IDD = 3636;
    static constexpr int IDC_DAYS = 3838;
    static constexpr int IDC_SPIN = 3839;
    static constexpr int IDC_LABEL = 3663;

    CDlgReportParamsInactiveUsers(CGlobalInfo* globalInfo, CZntReportInactiveUsersData* holder);
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnOK() override;
    void EnableControls() override;

private:
    CZntReportInactiveUsersData* m_holder;
};

class CDlgReportStopOrderSelectPeriod : public CDlg
{
public:
    static constexpr unsigned long IDD = 174;
    static constexpr int IDC_CLIENT_CODE = 3034;
    static constexpr int IDC_FIRST_DAY = 3094;
    static constexpr int IDC_LAST_DAY = 3095;
    static constexpr int IDC_FULL = 3580;
    static constexpr int IDC_SHORT = 3581;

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

class CDlgReportSelectM2AUsers : public CDlgReportUserGroup
{
public:
    static constexpr unsigned long IDD = 242;

    CDlgReportSelectM2AUsers(CGlobalInfo* globalInfo, CZntReportM2AUsersData* holder);
    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnOK() override;

private:
    CZntReportM2AUsersData* m_holder;
};

class CDlgReportSelectUser2Auth : public CDlgReportUserGroup
{
public:
    static constexpr unsigned long IDD = 248;
    static constexpr int IDC_FIRST_DAY = 2302;
    static constexpr int IDC_LAST_DAY = 3539;
    static constexpr int IDC_FIRST_TIME = 3540;
    static constexpr int IDC_LAST_TIME = 3541;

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
