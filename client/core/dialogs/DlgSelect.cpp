// The picker dialog: list notices become handlers, and the lock over a long
// request.
#include "velcore/DlgSelect.h"

#include "velcore/LockSplash.h"

#include "rowvane.h"

#include <vector>

namespace
{

// The Edit buttons of the plug-ins' pickers.
constexpr int kEditButton = 50028;
constexpr int kEditButtonOther = 50029;

BOOL CALLBACK CollectChild(HWND child, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
    return TRUE;
}

// Every descendant, enabled or disabled as one.
void EnableDescendants(HWND dialog, bool enable)
{
    if (dialog == nullptr)
        return;
    std::vector<HWND> children;
    EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children)
        if (IsWindow(child))
            EnableWindow(child, enable);
}

std::unique_ptr<CLockSplash> MakeSplash(CGlobalInfo* info)
{
    return std::make_unique<CLockSplash>(info != nullptr ? info->GetHInst() : nullptr);
}

} // namespace

CDlgSelect::CDlgSelect(unsigned long templateId, CGlobalInfo* globalInfo)
    : CDlg(templateId, globalInfo), m_lockSplash(MakeSplash(globalInfo))
{
}

CDlgSelect::CDlgSelect(const CDlgSelect& other)
    : CDlg(other), m_lockSplash(MakeSplash(other.m_globalInfo)), m_focusBeforeLock(other.m_focusBeforeLock)
{
}

CDlgSelect& CDlgSelect::operator=(const CDlgSelect& other)
{
    if (this != &other)
    {
        CDlg::operator=(other);
        m_lockSplash = MakeSplash(other.m_globalInfo);
        m_focusBeforeLock = other.m_focusBeforeLock;
    }
    return *this;
}

CDlgSelect::~CDlgSelect() = default;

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
    m_focusBeforeLock = GetFocus();
    EnableDescendants(m_hWnd, false);
    if (m_lockSplash != nullptr && m_lockSplash->Lock(over))
        m_lockSplash->Show();
}

void CDlgSelect::Unlock()
{
    // The splash gives back what it disabled itself; the connection then
    // decides for the whole dialog.
    if (m_lockSplash != nullptr)
        m_lockSplash->Unlock();
    const bool connected = m_globalInfo != nullptr && m_globalInfo->Connected() != 0;
    EnableDescendants(m_hWnd, connected);
    if (m_focusBeforeLock != nullptr && IsWindow(m_focusBeforeLock))
        SetFocus(m_focusBeforeLock);
}
