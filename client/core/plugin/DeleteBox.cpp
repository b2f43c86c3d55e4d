#include "velcore/plugin/DeleteBox.h"
#include "velcore/plugin/CoreTextIds.h"

#include "PluginText.h"

#include <windows.h>

namespace
{
// The hook of the box being shown on this thread; a box inside a box
// (none is expected) would relabel with the inner hook.
thread_local HHOOK t_deleteBoxHook = nullptr;

LRESULT CALLBACK DeleteBoxHookProc(int code, WPARAM wparam, LPARAM lparam)
{
    if (code == MSGF_DIALOGBOX && lparam)
    {
        const MSG* message = reinterpret_cast<const MSG*>(lparam);
        HWND box = message->hwnd;
        // A message for a control of the box: relabel through its dialog.
        if (box && !GetDlgItem(box, IDOK))
            box = GetParent(box);
        if (box && GetDlgItem(box, IDOK))
        {
            SetDlgItemTextA(box, IDOK, velcore::CoreText(TEXT_DELETE).c_str());
            SetDlgItemTextA(box, IDCANCEL, velcore::CoreText(TEXT_DELETE_CANCEL).c_str());
        }
    }
    return CallNextHookEx(t_deleteBoxHook, code, wparam, lparam);
}

using GetDpiForWindowProc = UINT (*)(HWND);
} // namespace

int OnDeleteMessageBox(HWND owner, std::string& caption, std::string& text, MB_TYPE)
{
    HHOOK previous = t_deleteBoxHook;
    t_deleteBoxHook = SetWindowsHookExA(WH_MSGFILTER, DeleteBoxHookProc, nullptr, GetCurrentThreadId());
    int result = MessageBoxA(owner, text.c_str(), caption.c_str(), MB_ICONWARNING | MB_OKCANCEL);
    if (t_deleteBoxHook)
        UnhookWindowsHookEx(t_deleteBoxHook);
    t_deleteBoxHook = previous;
    return result;
}

unsigned GetWindowDpi(HWND window)
{
    // Looked up until found; once found it is kept.
    static GetDpiForWindowProc getDpi = nullptr;
    if (!getDpi)
    {
        HMODULE user = LoadLibraryA("User32.dll");
        if (!user)
            return 96;
        getDpi = reinterpret_cast<GetDpiForWindowProc>(GetProcAddress(user, "GetDpiForWindow"));
        if (!getDpi)
            return 96;
    }
    return getDpi(window);
}

unsigned ScaleForWindowDpi(HWND window, unsigned length)
{
    return length * GetWindowDpi(window) / 96;
}
