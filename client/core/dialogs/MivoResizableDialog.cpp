// The class-library resizable dialog of the plug-ins.
#include "velcore/dialogs/MivoResizableDialog.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/plugin/PluginDescriptors.h"

#include "rowvane.h"

#include <typeinfo>

// Defined in ResizableDlg.cpp, so both kinds of resizable dialog build their settings section
// names by the same rule.
std::string ClassSettingsPath(const std::type_info& type);

namespace
{

// A list that turns a double click on its first column into a click.
constexpr DWORD kListClickOnDoubleClick = 0x200;

} // namespace

IMPLEMENT_DYNAMIC(MivoResizableDialog, CResizableDialog)

BEGIN_MESSAGE_MAP(MivoResizableDialog, CResizableDialog)
ON_WM_DESTROY()
ON_MESSAGE(ROWVANE_NOTIFY_MESSAGE, OnRowvaneMessage)
END_MESSAGE_MAP()

MivoResizableDialog::MivoResizableDialog(CGlobalInfo* globalInfo) : m_globalInfo(globalInfo)
{
}

MivoResizableDialog::MivoResizableDialog(UINT templateId, CGlobalInfo* globalInfo, CWnd* parent)
    : CResizableDialog(templateId, parent), m_globalInfo(globalInfo)
{
}

MivoResizableDialog::~MivoResizableDialog() = default;

HWND MivoResizableDialog::GetResizableWnd()
{
    return m_hWnd;
}

HWND MivoResizableDialog::GetHwnd()
{
    // The base class is named explicitly, because the method of the same name in this class hides
    // it and returns a bare handle instead of a CWnd.
    CWnd* window = CResizableDialog::GetResizableWnd();
    return window != nullptr ? window->m_hWnd : nullptr;
}

BOOL MivoResizableDialog::EnableItem(int id, int enable)
{
    // The result is that of EnableWindow: nonzero means the item was disabled before the call.
    // FALSE therefore stands both for a missing item and for one that was enabled.
    HWND item = m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, id) : nullptr;
    return item != nullptr ? ::EnableWindow(item, enable != 0) : FALSE;
}

std::string MivoResizableDialog::GetSettingsDefaultPath()
{
    // Inside a member function typeid(*this) names the most derived class, so each derived dialog
    // gets its own section. The name is kept after the first call; a call from a constructor would
    // fix the name of the class being constructed.
    if (m_settingsPath.empty())
        m_settingsPath = ClassSettingsPath(typeid(*this));
    return m_settingsPath;
}

BOOL MivoResizableDialog::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    InitResizing();
    if (m_globalInfo != nullptr && m_globalInfo->GetFontSettings() != nullptr)
        SetDlgFont(m_hWnd, m_globalInfo->GetFontSettings()->FontDialogs());
    // Runs last, so that an override sees the lists already loaded and the font already set.
    EnableControls();
    return TRUE;
}

void MivoResizableDialog::InitResizing()
{
    const std::string path = GetSettingsDefaultPath();
    if (path.empty())
        return;
    EnableSaveRestore(path.c_str(), FALSE);
    LoadListControls(path);
}

void MivoResizableDialog::OnDestroy()
{
    // The child windows still exist while WM_DESTROY is handled, so the lists can still be read
    // here.
    if (m_bEnableSaveRestore)
        SaveListControls(GetSettingsDefaultPath());
    CResizableDialog::OnDestroy();
}

int MivoResizableDialog::OnNotify(int, NMHDR*)
{
    return 0;
}

int MivoResizableDialog::OnCommand(unsigned id, HWND, unsigned code)
{
    // Code 0 is a button click. MFC also sends its update queries through OnCmdMsg with code -1,
    // which becomes a large unsigned value and is turned away here, so that a query does not press
    // OK.
    if (code != 0 || (id != IDOK && id != IDCANCEL))
        return 0;
    if (id == IDOK)
        OnOK();
    else
        OnCancel();
    EnableControls();
    return 1;
}

BOOL MivoResizableDialog::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // A handled command ends the routing: OnOK and OnCancel are called directly, and message map
    // entries for a click on these two ids are not reached.
    if (OnCommand(id, nullptr, static_cast<unsigned>(code)) != 0)
        return TRUE;
    return CResizableDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL MivoResizableDialog::OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    if (OnNotify(static_cast<int>(wparam), reinterpret_cast<NMHDR*>(lparam)) != 0)
        return TRUE;
    return CResizableDialog::OnNotify(wparam, lparam, result);
}

void MivoResizableDialog::DoDataExchange(CDataExchange*)
{
}

LRESULT MivoResizableDialog::OnRowvaneMessage(WPARAM wparam, LPARAM lparam)
{
    return OnRowvaneNotify(static_cast<unsigned>(wparam), static_cast<long>(lparam));
}

int MivoResizableDialog::OnRowvaneNotify(unsigned code, long record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    if (notice == nullptr)
        return 0;
    HWND list = RowvaneNotifyList(notice);
    if (code == ROWVANE_N_KEY)
    {
        // For a key notice the x field carries the virtual key code, not a position. Keys other
        // than Insert and Delete are answered with 0, as not handled.
        const int id = ::GetDlgCtrlID(list);
        if (notice->x == VK_INSERT)
            VKOnRowAdd(id);
        else if (notice->x == VK_DELETE)
            VKOnRowDelete(id);
        else
            return 0;
        return 1;
    }
    // Row 0 is left out: with a rowCount of 5, rows 1 to 4 qualify. The list must also carry the
    // style bit, and the click is sent to the point of the double click.
    if (code == ROWVANE_N_DBLCLK && notice->row > 0 && notice->row < notice->rowCount && notice->column == 0 &&
        (::GetStyle(list, -1, 0) & kListClickOnDoubleClick) != 0)
        return static_cast<int>(::SendMessageA(list, WM_LBUTTONDOWN, 0, MAKELPARAM(notice->x, notice->y)));
    return 0;
}

// Empty hook for derived dialogs, called at the end of OnInitDialog and again after each OK or
// Cancel.
void MivoResizableDialog::EnableControls()
{
}

void MivoResizableDialog::VKOnRowAdd(int)
{
}

void MivoResizableDialog::VKOnRowDelete(int)
{
}
