// The picker dialog: list notices become handlers, and the lock over a long
// request.
#include "velcore/dialogs/DlgSelect.h"

#include "DialogLock.h"

#include "rowvane.h"

namespace
{

// The Edit buttons of the plug-ins' pickers.
constexpr int kEditButton = 50028;
// Tried only when the dialog has no control with the first id; a first button that exists but is
// disabled does not lead here.
constexpr int kEditButtonOther = 50029;

} // namespace

CDlgSelect::CDlgSelect(unsigned long templateId, CGlobalInfo* globalInfo)
    : CDlg(templateId, globalInfo), m_lockSplash(dialoglock::MakeSplash(globalInfo))
{
}

// The copy asks MakeSplash for a splash of its own instead of sharing the pointer, since a splash
// keeps the state of one lock.
CDlgSelect::CDlgSelect(const CDlgSelect& other)
    : CDlg(other), m_lockSplash(dialoglock::MakeSplash(other.m_globalInfo)), m_focusBeforeLock(other.m_focusBeforeLock)
{
}

CDlgSelect& CDlgSelect::operator=(const CDlgSelect& other)
{
    // Without this test a self-assignment would replace the dialog's own splash, even in the
    // middle of a lock.
    if (this != &other)
    {
        CDlg::operator=(other);
        m_lockSplash = dialoglock::MakeSplash(other.m_globalInfo);
        m_focusBeforeLock = other.m_focusBeforeLock;
    }
    return *this;
}

CDlgSelect::~CDlgSelect() = default;

// The handler runs first, then the same notice goes on to the base, whose answer is returned. A
// sort change is the exception: it is answered with 0 here and the base does not see it.
int CDlgSelect::OnRowvaneNotify(HWND dialog, unsigned code, LPARAM record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    if (notice == nullptr)
        return 0;
    switch (code)
    {
    case ROWVANE_N_DBLCLK:
        OnListDblClick(notice->row, notice->column);
        break;
    case ROWVANE_N_SELCHANGE:
        OnListSelChange(notice->row, notice->column);
        break;
    case ROWVANE_N_CONTEXTMENU:
        OnListContextMenu(notice->row, notice->column);
        break;
    case ROWVANE_N_REFILL:
        OnListNeedRefill();
        break;
    case ROWVANE_N_SORTCHANGED:
        return 0;
    default:
        break;
    }
    return CDlg::OnRowvaneNotify(dialog, code, record);
}

void CDlgSelect::OnListDblClick(int row, int)
{
    if (row == -1)
        return;
    int id = kEditButton;
    HWND button = GetDlgItem(id);
    if (button == nullptr)
    {
        id = kEditButtonOther;
        button = GetDlgItem(id);
    }
    // The double click acts as a press of the Edit button, so a disabled button also blocks
    // editing from the list.
    if (button != nullptr && IsWindowEnabled(button))
        SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void CDlgSelect::OnListContextMenu(int, int)
{
}

void CDlgSelect::OnListSelChange(int, int)
{
}

void CDlgSelect::OnListNeedRefill()
{
}

void CDlgSelect::Lock(HWND over)
{
    m_focusBeforeLock = dialoglock::Lock(m_hWnd, m_lockSplash.get(), over);
}

void CDlgSelect::Unlock()
{
    // The lock is released before the focus is restored, because a disabled window cannot take the
    // keyboard focus.
    dialoglock::Release(m_hWnd, m_lockSplash.get(), m_globalInfo);
    dialoglock::RestoreFocus(m_focusBeforeLock);
}
