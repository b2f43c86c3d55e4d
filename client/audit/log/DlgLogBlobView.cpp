// The blob view of an audit-log entry.
#include "DlgLogBlobView.h"

#include "velcore/helpers/InlineHelpers.h"

#include "Domain/CInfoAuditLog.h"

namespace Maudit
{

BEGIN_MESSAGE_MAP(DlgLogBlobView, MivoResizableDialog)
ON_BN_CLICKED(DlgLogBlobView::ID_CLOSE, OnCloseClicked)
END_MESSAGE_MAP()

DlgLogBlobView::DlgLogBlobView(CGlobalInfo* globalInfo, const std::string& caption, const CInfoAuditLog* record,
                               CWnd* parent)
    : MivoResizableDialog(IDD, globalInfo, parent), m_caption(caption), m_record(record)
{
}

// A CR is dropped only when an LF follows, and each LF brings its own CR, so existing pairs are
// not doubled: "a\r\nb\nc" gives "a\r\nb\r\nc". A CR standing alone passes unchanged.
std::string DlgLogBlobView::EditText(const std::string& blob)
{
    std::string text;
    // Leaves room for one added CR per 16 characters; with shorter lines the string simply grows.
    text.reserve(blob.size() + blob.size() / 16);
    for (std::size_t i = 0; i < blob.size(); ++i)
    {
        if (blob[i] == '\r' && i + 1 < blob.size() && blob[i + 1] == '\n')
            continue; // the pair is written whole at its line feed
        if (blob[i] == '\n')
            text += '\r';
        text += blob[i];
    }
    return text;
}

void DlgLogBlobView::InitResizing()
{
    AddAnchor(ID_TEXT, TOP_LEFT, BOTTOM_RIGHT);
    AddAnchor(ID_CLOSE, BOTTOM_CENTER);
    MivoResizableDialog::InitResizing();
}

BOOL DlgLogBlobView::OnInitDialog()
{
    HINSTANCE module = m_globalInfo != nullptr ? m_globalInfo->GetHInst() : nullptr;
    ::SetDlgItemTextA(m_hWnd, ID_CLOSE, LoadStringLang(module, static_cast<int>(TEXT_CLOSE)).c_str());
    ::SetWindowTextA(m_hWnd, m_caption.c_str());
    // Without a record the edit is shown empty.
    const std::string blob = m_record != nullptr ? m_record->GetBlobText() : std::string();
    ::SetDlgItemTextA(m_hWnd, ID_TEXT, EditText(blob).c_str());
    MivoResizableDialog::OnInitDialog();
    ::SetFocus(::GetDlgItem(m_hWnd, ID_CLOSE));
    // FALSE keeps the focus on the Close button, set just above; TRUE would let Windows give it to
    // the default control.
    return FALSE;
}

void DlgLogBlobView::OnCloseClicked()
{
    EndDialog(IDOK);
}

} // namespace Maudit
