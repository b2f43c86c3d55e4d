// The expiring-authorizations report (type 11): the server lists the users
// whose power of attorney, signature certificate or password runs out
// within the configured days, ordinary and service users apart, and the
// window 207 shows them in six groups with a copy button and a button that
// opens the users catalog on the group. It runs on command (mode 0) and
// once as an automatic notice after the options (mode 1). Window thread.
#pragma once

#include "reports/DlgAuthorityAndCertificateIds.h"

#include "velcore/dialogs/Dlg.h"
#include "velcore/records/ReportRecords.h"

#include "Domain/CInfoExpiredUsers.h"

#include <set>
#include <string>

namespace korrin::reports
{
// One group of window 207: its look-ahead, its set and its controls.
struct ExpiryGroup
{
    bool service;
    std::set<int> Mivo::CInfoExpiredUsers::*users;
    int noneLabel, noneText;
    int description, descriptionText;
    int count, list, more, copy;
};
extern const ExpiryGroup EXPIRY_GROUPS[6];

// The identifiers in ascending order joined with ", ".
std::string JoinUserIds(const std::set<int>& ids);
// The text on the clipboard as ANSI text; false when the clipboard could
// not be had.
bool CopyTextToClipboard(HWND owner, const std::string& text);
// The label as wide as its text in its own font, position and height kept;
// answers the new width.
int FitWindowToText(HWND label);
} // namespace korrin::reports

class CZntAuthorityAndCertificate : public CReportInterface
{
public:
    CZntAuthorityAndCertificate(CGlobalInfo* globalInfo, int mode, bool authorityNotice, bool certificateNotice);

    bool PrepareRequest(CAlert* parameters, unsigned int flags) override;
    bool TakeReply(CAlert* reply) override;

    bool PrepareParams(CAlert* parameters, CZntReportData* holder);
    bool OnReportReply(CAlert* reply);
    void ShowExpiryWindow();

    const Mivo::CInfoExpiredUsers& Record() const { return m_record; }

private:
    int m_mode;
    bool m_authorityNotice;
    bool m_certificateNotice;
    Mivo::CInfoExpiredUsers m_record;
};

class CDlgAuthorityAndCertificate : public CDlg, public DlgAuthorityAndCertificateIds
{
public:
    // The record is read, not owned.
    CDlgAuthorityAndCertificate(CGlobalInfo* globalInfo, const Mivo::CInfoExpiredUsers* record);
    ~CDlgAuthorityAndCertificate() override;

    int OnInitDialog(WPARAM wparam, LPARAM lparam) override;
    int OnCommand(unsigned id, HWND control, unsigned code) override;
    LRESULT SetColorForStaticControl(HWND window, unsigned message, WPARAM dc, LPARAM control) override;

private:
    const Mivo::CInfoExpiredUsers* m_record;
};
