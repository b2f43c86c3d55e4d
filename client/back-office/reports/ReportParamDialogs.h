// The small modal dialogs in which the administrator sets a report's
// parameters before its launcher requests it. Each edits a working copy of
// the report's parameter record (ReportParams.h), checks it on OK and copies
// it back into the stored record the report's data holder keeps, so the
// dialog opens next time with the last accepted values. A null stored
// record restores nothing and stores nothing.
//
// Modal, user-interface thread only. The stored record is not owned and
// must outlive the dialog.
#pragma once

#include "reports/DlgSelectCommonRightsIds.h"
#include "reports/DlgSelectDatePeriodIds.h"
#include "reports/DlgSelectLoadLimitIds.h"
#include "reports/DlgSelectMessageTypeIds.h"
#include "reports/DlgSelectProfilesIds.h"
#include "reports/DlgSelectTransStatIds.h"
#include "reports/ReportUserGroupIds.h"

#include "common/DialogItems.h"
#include "common/pickers/ReportParams.h"

#include "velcore/dialogs/Dlg.h"

#include <functional>
#include <string>

namespace korrin::reportdlg
{
// Controls shared by the family.
constexpr int kUserGroup = reports::controls::USER_GROUP;
constexpr int kAllUsers = reports::controls::ALL_USERS;
constexpr int kOneUser = reports::controls::ONE_USER;
constexpr int kUserField = reports::controls::USER_NAME;
constexpr int kUserButton = reports::controls::USER_BUTTON;
// Texts.
constexpr int kRequiredText = 50148;
constexpr int kErrorCaption = 50130;
constexpr int kAttentionCaption = 50125;
// The firm and client codes' input length.
constexpr int kCodeLength = 12;
// What a dialog reads of a text field at most.
constexpr int kReadLength = 499;
// A text field of the family's dialogs, read up to kReadLength characters
// or the limit.
inline std::string ItemText(HWND dialog, int id, int limit = kReadLength)
{
    return korrin::items::ItemText(dialog, id, limit);
}

// Runs the user-selection dialog over owner with the plug-in's module as
// the resource module; true with the chosen user found by the plug-in, its
// identifier and display name.
bool ChooseUser(CGlobalInfo* globalInfo, HWND owner, int32_t current, int32_t& chosen, std::string& displayName);
// Replaces the user-selection dialog in ChooseUser (a host without a
// server to search, or a script); an empty chooser puts the dialog back.
using UserChooser = std::function<bool(HWND owner, int32_t current, int32_t& chosen)>;
void SetUserChooser(UserChooser chooser);
// The display name of a user the plug-in finds; false when not found.
bool UserDisplayName(int32_t user, std::string& displayName);
// A date picker's date, setting one, and today.
using korrin::items::PickerTime;
using korrin::items::SetPickerTime;
using korrin::items::Today;
} // namespace korrin::reportdlg

// A report's parameter dialog on the template of Ids: it edits a working
// copy of the report's Record, first the stored record's (as a dialog's
// OnInitDialog restores it), and OnOK puts the copy back with KeepParams.
template <class Record, class Ids>
class TReportParamsDialog : public CDlg, public Ids
{
public:
    TReportParamsDialog(CGlobalInfo* globalInfo, Record* stored) : CDlg(Ids::IDD, globalInfo), m_stored(stored) {}

    const Record& Params() const { return m_params; }

protected:
    // The working copy into the stored record, where there is one.
    void KeepParams()
    {
        if (m_stored != nullptr)
            *m_stored = m_params;
    }

    Record m_params;
    Record* m_stored;
};

// The positions report (dialog 112 "Report on positions").
class CDlgSelectLoadLimit : public TReportParamsDialog<LoadLimitReportParams, DlgSelectLoadLimitIds>
{
public:
    using TReportParamsDialog::TReportParamsDialog;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnOK() override;
    void EnableControls() override;

private:
};

// The messages report (dialog 111 "Report on messages").
class CDlgSelectMessageType : public TReportParamsDialog<MessagesReportParams, DlgSelectMessageTypeIds>
{
public:
    using TReportParamsDialog::TReportParamsDialog;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnNotify(int id, NMHDR* header) override;
    int OnOK() override;
    void EnableControls() override;

private:
    void ReadRadios();
};

// The client-settings profiles report (dialog 3646); its parameters live in
// ProfilesReportStore().
class CDlgSelectClientSettingsProfilesLoaded : public CDlg, public DlgSelectProfilesIds
{
public:
    explicit CDlgSelectClientSettingsProfilesLoaded(CGlobalInfo* globalInfo);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnOK() override;
    void EnableControls() override;
};

// The common user rights report (dialog 254 "Report on common user rights").
class CDlgSelectCommonRights : public TReportParamsDialog<CommonRightsReportParams, DlgSelectCommonRightsIds>
{
public:
    using TReportParamsDialog::TReportParamsDialog;

    // The client code without the leading and trailing quotation marks,
    // spaces and angle brackets the input takes off.
    static std::string TrimClientCode(const std::string& text);

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    int OnOK() override;

private:
};

// A period (dialog 50011 "Select period"), e.g. for the user activity
// report, which passes its own caption.
class CDlgSelectDatePeriod : public CDlg, public DlgSelectDatePeriodIds
{
public:
    CDlgSelectDatePeriod(CGlobalInfo* globalInfo, PERIOD_IN_SYSTIME* stored, std::string caption = {});

    // The days of the picked period after OK.
    int32_t FirstDay() const { return m_firstDay; }
    int32_t LastDay() const { return m_lastDay; }
    const PERIOD_IN_SYSTIME& Period() const { return m_period; }

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnOK() override;

private:
    PERIOD_IN_SYSTIME m_period;
    PERIOD_IN_SYSTIME* m_stored;
    std::string m_caption;
    int32_t m_firstDay = -1;
    int32_t m_lastDay = -1;
};

// The transaction statistics report (dialog 195 "Transaction statistics").
class CDlgSelectTransStatReportParam : public TReportParamsDialog<TransStatReportParams, DlgSelectTransStatIds>
{
public:
    using TReportParamsDialog::TReportParamsDialog;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnOK() override;

private:
};
