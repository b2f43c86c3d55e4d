// The core's resizable dialog: the layout kit on a window object attached to
// the dialog, the placement and the column widths in the application
// profile.
#include "velcore/dialogs/ResizableDlg.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace
{

// The flags of the frame change after the style became a sizing frame.
constexpr UINT kFrameChangeFlags = SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOOWNERZORDER;

} // namespace

std::string ClassSettingsPath(const std::type_info& type);

// The class name as the run-time type information spells it at home:
// "class CDlgUser".
std::string ClassSettingsPath(const std::type_info& type)
{
    // __cxa_demangle allocates its result with malloc, hence the free deleter. A type name of
    // "8CDlgUser" gives "class CDlgUser"; if demangling fails, the raw name is used. The text is
    // the key of the saved settings, so renaming a dialog class makes it start without its old
    // ones.
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return std::string("class ") + (status == 0 && name ? name.get() : type.name());
}

CResizableDlg::CResizableDlg(unsigned long templateId, CGlobalInfo* globalInfo) : CDlgSelect(templateId, globalInfo)
{
}

CResizableDlg::~CResizableDlg()
{
    // The window was attached, not created, by m_window. Left attached, the CWnd destructor would
    // destroy the dialog window itself. OnDestroy normally detaches it earlier.
    if (m_window.m_hWnd != nullptr)
        m_window.Detach();
}

// The two overloads differ in constness and result: a const object yields the CWnd that the layout
// kit works on, a non-const one yields the handle.
CWnd* CResizableDlg::GetResizableWnd() const
{
    return &m_window;
}

HWND CResizableDlg::GetResizableWnd()
{
    return m_hWnd;
}

std::string CResizableDlg::GetSettingsDefaultPath()
{
    if (m_settingsPath.empty())
        m_settingsPath = ClassSettingsPath(typeid(*this));
    return m_settingsPath;
}

bool CResizableDlg::MakeResizable()
{
    if (m_window.m_hWnd == nullptr)
        m_window.Attach(m_hWnd);
    // The client area is measured before the style changes and the outer size is computed from it
    // for the new frame, so the controls keep their room. If a client of 300 by 200 gets a frame
    // rectangle from -8, -31 to 308, 208, the window becomes 316 by 239.
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const DWORD style = (static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)) & ~static_cast<DWORD>(DS_MODALFRAME)) |
                        WS_POPUP | WS_THICKFRAME;
    SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE));
    RECT frame = client;
    AdjustWindowRectEx(&frame, style, ::GetMenu(m_hWnd) != nullptr, exStyle);
    // Windows caches the frame, so the new style shows its sizing border only after a SetWindowPos
    // with SWP_FRAMECHANGED.
    SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, kFrameChangeFlags);
    return CreateSizeGrip() != FALSE;
}

int CResizableDlg::OnInitDialog(WPARAM wparam, LPARAM lparam)
{
    // A dialog without grip still lays out and saves.
    MakeResizable();
    CDlgSelect::OnInitDialog(wparam, lparam);
    // The minimum size is taken before InitResizing restores a saved placement; taken afterwards,
    // a dialog saved large could no longer be made smaller.
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    SetMinTrackSize(CSize(window.right - window.left, window.bottom - window.top));
    UpdateSizeGrip();
    // Until this is set, OnSize and the min-max handling do nothing. It is set before InitResizing
    // so that a size change from the restored placement already moves the controls.
    m_layoutReady = 1;
    InitResizing();
    return 1;
}

void CResizableDlg::InitResizing()
{
    const std::string path = GetSettingsDefaultPath();
    if (!path.empty())
        EnableSaveRestore(path.c_str(), 0);
}

void CResizableDlg::EnableSaveRestore(const char* section, int rectOnly)
{
    // The section is kept because OnDestroy saves under the same name and with the same
    // m_rectOnly. Loading happens at once, within this call.
    m_section = section != nullptr ? section : "";
    m_rectOnly = rectOnly;
    m_saveRestore = 1;
    LoadWindowRect(m_section.c_str(), m_rectOnly);
    LoadListControls(m_section);
}

INT_PTR CResizableDlg::WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_ERASEBKGND:
        // The children are cut out of the device context, so that painting the background does not
        // flicker over them.
        ClipChildren(CDC::FromHandle(reinterpret_cast<HDC>(wparam)));
        return 0;
    case WM_GETMINMAXINFO:
        if (m_layoutReady)
            MinMaxInfo(reinterpret_cast<LPMINMAXINFO>(lparam));
        return 1;
    default:
        return CDlgSelect::WinProcDlg(window, message, wparam, lparam);
    }
}

int CResizableDlg::OnSize(unsigned type, int, int)
{
    // SIZE_MAXSHOW and SIZE_MAXHIDE report that some other window was maximized or restored; this
    // dialog's own size has not changed.
    if (type == SIZE_MAXSHOW || type == SIZE_MAXHIDE || !m_layoutReady)
        return 0;
    UpdateSizeGrip();
    ArrangeLayout();
    return 0;
}

void CResizableDlg::OnDestroy()
{
    // Saving comes first, while the window is still attached and the section is known. Clearing
    // m_layoutReady then keeps a late size message from arranging controls whose anchors are gone.
    if (m_saveRestore)
    {
        SaveWindowRect(m_section.c_str(), m_rectOnly);
        SaveListControls(m_section);
    }
    RemoveAllAnchors();
    m_layoutReady = 0;
    if (m_window.m_hWnd != nullptr)
        m_window.Detach();
    CDlgSelect::OnDestroy();
}

void CResizableDlg::GetClientRect(RECT* rect)
{
    if (rect != nullptr)
        ::GetClientRect(m_hWnd, rect);
}

void CResizableDlg::GetWindowRect(RECT* rect)
{
    if (rect != nullptr)
        ::GetWindowRect(m_hWnd, rect);
}

DWORD CResizableDlg::GetStyle()
{
    return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CResizableDlg::GetExStyle()
{
    return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

BOOL CResizableDlg::ModifyStyle(unsigned long remove, unsigned long add, unsigned flags)
{
    return ModifyStyle(m_hWnd, GWL_STYLE, remove, add, flags);
}

BOOL CResizableDlg::ModifyStyle(HWND window, int index, unsigned long remove, unsigned long add, unsigned flags)
{
    const auto style = static_cast<unsigned long>(static_cast<DWORD>(GetWindowLongA(window, index)));
    // Removal comes before adding, so a bit named in both ends up set: style 7 with remove 6 and
    // add 2 gives 3.
    const unsigned long changed = (style & ~remove) | add;
    // FALSE means that nothing had to change, not that the call failed.
    if (changed == style)
        return FALSE;
    SetWindowLongA(window, index, static_cast<LONG>(changed));
    // With flags of 0 only the stored style changes. A caller that alters the border passes
    // SWP_FRAMECHANGED to have the frame recalculated.
    if (flags != 0)
        SetWindowPos(window, nullptr, 0, 0, 0, 0, flags | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    return TRUE;
}
