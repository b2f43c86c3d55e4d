// The blob of an audit-log entry shown as plain text in a modal window
// (template 112): a read-only edit that grows with the window and a Close
// button below it.
#pragma once

#include "velcore/dialogs/MivoResizableDialog.h"

#include "DlgLogBlobViewIds.h"

#include <string>

namespace Maudit
{
class CInfoAuditLog;

class DlgLogBlobView : public MivoResizableDialog, public DlgLogBlobViewIds
{
public:
    // The record is not owned; it outlives the modal run.
    DlgLogBlobView(CGlobalInfo* globalInfo, const std::string& caption, const CInfoAuditLog* record,
                   CWnd* parent = nullptr);

    // The blob's text as the edit shows it: every line end a CR LF pair,
    // whether the blob used pairs or line feeds alone.
    static std::string EditText(const std::string& blob);

protected:
    BOOL OnInitDialog() override;
    void InitResizing() override;

    afx_msg void OnCloseClicked();
    DECLARE_MESSAGE_MAP()

private:
    std::string m_caption;
    const CInfoAuditLog* m_record;
};
} // namespace Maudit
