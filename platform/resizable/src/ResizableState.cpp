// The placement text in the application profile.
#include "ResizableState.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace
{

// Exactly six whole numbers separated by commas (blanks around each
// allowed), nothing else.
bool ParsePlacement(const CString& text, long (&out)[6])
{
    const char* p = text.GetString();
    for (int i = 0; i < 6; ++i)
    {
        while (*p == ' ' || *p == '\t')
        {
            ++p;
        }
        // The first digit is checked by hand because strtol would skip further kinds of white
        // space and would report text without digits as 0.
        const bool sign = *p == '-' || *p == '+';
        if (!(p[sign ? 1 : 0] >= '0' && p[sign ? 1 : 0] <= '9'))
        {
            return false;
        }
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise reject a good number.
        errno = 0;
        const long v = std::strtol(p, &end, 10);
        // A long can be wider than an int; the bounds make the later casts to int keep the value.
        if (errno == ERANGE || v < INT_MIN || v > INT_MAX)
        {
            return false;
        }
        out[i] = v;
        p = end;
        while (*p == ' ' || *p == '\t')
        {
            ++p;
        }
        // A comma is required after the first five numbers only; the text must end after the
        // sixth, so a trailing comma or a seventh number fails.
        if (i < 5)
        {
            if (*p != ',')
            {
                return false;
            }
            ++p;
        }
    }
    return *p == '\0';
}

} // namespace

BOOL CResizableState::SaveWindowRect(LPCSTR section, BOOL rectOnly)
{
    CWnd* wnd = GetResizableWnd();
    CWinApp* app = AfxGetApp();
    if (wnd == nullptr || wnd->m_hWnd == nullptr || app == nullptr || section == nullptr)
    {
        return FALSE;
    }
    WINDOWPLACEMENT wp = {};
    // GetWindowPlacement needs the length filled in beforehand.
    wp.length = sizeof wp;
    if (!wnd->GetWindowPlacement(&wp))
    {
        return FALSE;
    }
    CString data;
    if (rectOnly)
    {
        CRect rect;
        wnd->GetWindowRect(&rect);
        data.Format("%d,%d,%d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom, SW_SHOWNORMAL, 0);
    }
    else
    {
        // The normal rectangle is saved even if the window is maximised or minimised, so the
        // restored size is not lost; showCmd records the state.
        const RECT& rc = wp.rcNormalPosition;
        data.Format("%d,%d,%d,%d,%d,%d", rc.left, rc.top, rc.right, rc.bottom, static_cast<int>(wp.showCmd),
                    static_cast<int>(wp.flags));
    }
    return app->WriteProfileString(section, RESIZABLE_PLACEMENT_ENTRY, data);
}

BOOL CResizableState::LoadWindowRect(LPCSTR section, BOOL rectOnly)
{
    CWnd* wnd = GetResizableWnd();
    CWinApp* app = AfxGetApp();
    if (wnd == nullptr || wnd->m_hWnd == nullptr || app == nullptr || section == nullptr)
    {
        return FALSE;
    }
    const CString data = app->GetProfileString(section, RESIZABLE_PLACEMENT_ENTRY);
    long n[6];
    // A rectangle turned inside out, or one too wide for its width to be
    // counted, cannot be a saved placement.
    if (data.IsEmpty() || !ParsePlacement(data, n) || n[2] < n[0] || n[3] < n[1] ||
        static_cast<long long>(n[2]) - n[0] > INT_MAX || static_cast<long long>(n[3]) - n[1] > INT_MAX)
    {
        return FALSE;
    }
    // The numbers have passed every check by now, so a refused entry leaves the window untouched.
    const CRect rect(static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]), static_cast<int>(n[3]));
    if (rectOnly)
    {
        return wnd->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    }
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof wp;
    // The present placement is read first, so the minimised and maximised positions, which the
    // text does not hold, keep their current values.
    if (!wnd->GetWindowPlacement(&wp))
    {
        return FALSE;
    }
    wp.rcNormalPosition = rect;
    wp.showCmd = static_cast<UINT>(n[4]);
    wp.flags = static_cast<UINT>(n[5]);
    return wnd->SetWindowPlacement(&wp);
}
