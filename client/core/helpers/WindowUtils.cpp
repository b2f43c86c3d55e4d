// The file dialog, the program's folders and small window utilities.
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"

#include "afxwin.h"
#include "commdlg.h"
#include "shlobj.h"
#include "shlwapi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace
{

bool HasSeparator(const std::string& path)
{
    return path.find_first_of("\\/") != std::string::npos;
}

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

void MoveTo(HWND hwnd, const RECT& area)
{
    RECT rc{};
    if (!GetWindowRect(hwnd, &rc))
        return;
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    const int x = (area.left + area.right) / 2 - width / 2;
    const int y = (area.top + area.bottom) / 2 - height / 2;
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CALLBACK SetFontOfChild(HWND child, LPARAM font)
{
    SendMessageA(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}

struct MainWindowSearch
{
    DWORD process = 0;
    HWND found = nullptr;
};

BOOL CALLBACK LookAtTopWindow(HWND hwnd, LPARAM param)
{
    auto* search = reinterpret_cast<MainWindowSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != search->process)
        return TRUE;
    char title[512] = {};
    char className[256] = {};
    GetWindowTextA(hwnd, title, sizeof(title));
    GetClassNameA(hwnd, className, sizeof(className));
    // The last one enumerated wins.
    if (std::strstr(title, "Tarvel") != nullptr && std::strstr(className, "Afx") != nullptr)
        search->found = hwnd;
    return TRUE;
}

} // namespace

std::string GetFilterExtension(const char* filter, int index)
{
    if (filter == nullptr || index < 1)
        return {};
    const char* at = filter;
    for (int pair = 1; *at != '\0'; ++pair)
    {
        const char* pattern = at + std::strlen(at) + 1;
        if (*pattern == '\0')
            return {};
        if (pair == index)
        {
            const std::string text = pattern;
            if (text == "*.*" || text.size() < 2)
                return {};
            return text.substr(2);
        }
        at = pattern + std::strlen(pattern) + 1;
    }
    return {};
}

std::string GetWorkingDirectory()
{
    char buffer[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, buffer, sizeof(buffer));
    std::string path = buffer;
    const std::size_t last = path.find_last_of("\\/");
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string GetPersonalFolder(HWND owner)
{
    if (owner == nullptr)
        owner = AfxGetSafeHwnd(AfxGetMainWnd());
    PIDLIST_ABSOLUTE list = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetFolderLocation(owner, CSIDL_PERSONAL, nullptr, 0, &list)) && list != nullptr)
    {
        char path[MAX_PATH] = {};
        if (SHGetPathFromIDListA(list, path))
            folder = path;
        ILFree(list);
    }
    if (folder.empty())
    {
        // With no documents folder the home folder is where a person looks.
        const char* home = std::getenv("HOME");
        if (home != nullptr && home[0] == '/')
            folder = home;
    }
    return folder;
}

bool IsPathExisting(const std::string& path)
{
    return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool BrowseFile(HWND owner, const char* title, const char* filter, const char* initialFolder, char* path, int pathSize,
                int* filterIndex, bool save)
{
    if (path == nullptr || pathSize <= 0)
        return false;
    std::string start = initialFolder != nullptr && initialFolder[0] != '\0' ? initialFolder : GetWorkingDirectory();
    std::string file;
    const std::string given(path, strnlen(path, static_cast<std::size_t>(pathSize)));
    if (!given.empty())
        file = HasSeparator(given) ? given : JoinFolder(start, given);
    if (!file.empty() && *PathFindExtensionA(file.c_str()) != '.')
    {
        // A name without an extension is taken as the folder to start in.
        const DWORD attributes = GetFileAttributesA(file.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            start = file;
        file.clear();
    }

    char buffer[MAX_PATH] = {};
    if (file.size() >= sizeof(buffer))
        file.clear();
    std::memcpy(buffer, file.c_str(), file.size() + 1);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = filterIndex != nullptr ? static_cast<DWORD>(*filterIndex) : 0;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = sizeof(buffer) - 1;
    ofn.lpstrInitialDir = buffer[0] == '\0' ? start.c_str() : nullptr;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOREADONLYRETURN;
    if (!(save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn)))
        return false;

    std::string chosen = buffer;
    const std::string extension = GetFilterExtension(filter, static_cast<int>(ofn.nFilterIndex));
    if (!extension.empty())
    {
        if (!chosen.empty() && chosen.back() == '.')
            chosen += extension;
        else if (*PathFindExtensionA(chosen.c_str()) != '.')
            chosen += "." + extension;
    }
    // The caller's buffer is never written past its size.
    if (chosen.size() + 1 > static_cast<std::size_t>(pathSize))
        return false;
    std::memcpy(path, chosen.c_str(), chosen.size() + 1);
    if (filterIndex != nullptr)
        *filterIndex = static_cast<int>(ofn.nFilterIndex);
    SetCurrentDirectoryA(GetWorkingDirectory().c_str());
    return true;
}

HWND CreateDialogParamLang(HINSTANCE instance, int templateId, HWND parent, DLGPROC proc, LPARAM param)
{
    HGLOBAL data = LoadResourceLang(instance, RT_DIALOG, static_cast<unsigned>(templateId));
    const auto* tpl = static_cast<LPCDLGTEMPLATEA>(LockResource(data));
    if (tpl == nullptr)
        return nullptr;
    return CreateDialogIndirectParamA(instance, tpl, parent, proc, param);
}

HFONT CreateDefaultFont(HDC dc)
{
    const int height = -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 204, OUT_STRING_PRECIS, CLIP_STROKE_PRECIS, PROOF_QUALITY,
                       FIXED_PITCH, "MS Sans Serif");
}

void SetDlgFont(HWND dialog, HFONT font)
{
    if (dialog == nullptr)
        return;
    SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EnumChildWindows(dialog, SetFontOfChild, reinterpret_cast<LPARAM>(font));
    InvalidateRect(dialog, nullptr, TRUE);
}

bool SetControlColor(HWND dialog, WPARAM dc, LPARAM control, int controlId)
{
    HDC hdc = reinterpret_cast<HDC>(dc);
    const bool isItem = dialog != nullptr && reinterpret_cast<HWND>(control) == GetDlgItem(dialog, controlId);
    if (isItem)
        SetTextColor(hdc, HexToCOLORREF("0x204080"));
    SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
    return isItem;
}

unsigned GetControlEditText(HWND dialog, int controlId, std::string* out)
{
    const int length = std::max(0, GetWindowTextLengthA(GetDlgItem(dialog, controlId)));
    char* buffer = new (std::nothrow) char[static_cast<std::size_t>(length) + 2];
    if (buffer == nullptr)
        return static_cast<unsigned>(-1);
    buffer[0] = '\0';
    const unsigned count = GetDlgItemTextA(dialog, controlId, buffer, length + 2);
    if (out != nullptr)
        *out = buffer;
    delete[] buffer;
    return count;
}

void SetCursorToTheEndOfLine(HWND& dialog, int controlId, const std::string& text)
{
    HWND item = GetDlgItem(dialog, controlId);
    if (text.empty() || item == nullptr)
        return;
    const int length = GetWindowTextLengthA(item);
    SendMessageA(item, EM_SETSEL, static_cast<WPARAM>(length), static_cast<LPARAM>(length));
}

void UpdateCounterStatControl(HWND dialog, int controlId, int count)
{
    std::string text;
    GetControlEditText(dialog, controlId, &text);
    const std::size_t colon = text.rfind(':');
    text = colon == std::string::npos ? std::string() : text.substr(0, colon + 1);
    text += ' ';
    text += std::to_string(count);
    SetDlgItemTextA(dialog, controlId, text.c_str());
}

void CalcListBoxScrollHorz(HWND listBox)
{
    if (listBox == nullptr)
        return;
    RECT client{};
    GetClientRect(listBox, &client);
    int extent = client.right - client.left;
    HDC dc = GetDC(listBox);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(listBox, WM_GETFONT, 0, 0)));
    const int margin = 3 * GetSystemMetrics(SM_CXBORDER) + 10;
    const LRESULT count = SendMessageA(listBox, LB_GETCOUNT, 0, 0);
    std::string text;
    for (LRESULT i = 0; i < count; ++i)
    {
        // Items of any length: the buffer takes the item's own length.
        const LRESULT length = SendMessageA(listBox, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length < 0)
            continue;
        text.assign(static_cast<std::size_t>(length) + 1, '\0');
        const LRESULT got =
            SendMessageA(listBox, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        if (got < 0)
            continue;
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(std::strlen(text.c_str())), &size);
        extent = std::max(extent, static_cast<int>(size.cx) + margin);
    }
    SelectObject(dc, old);
    ReleaseDC(listBox, dc);
    SendMessageA(listBox, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent), 0);
}

void CenterWindow(HWND hwnd)
{
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    MoveTo(hwnd, desktop);
}

void CenterWindowOnMonitor(HWND hwnd, RECT* area)
{
    HMONITOR monitor = area != nullptr ? MonitorFromRect(area, MONITOR_DEFAULTTONEAREST)
                                       : MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoA(monitor, &info))
        return;
    MoveTo(hwnd, info.rcMonitor);
}

void ScreenToClientRect(HWND hwnd, RECT* rect)
{
    if (rect == nullptr)
        return;
    POINT topLeft{rect->left, rect->top};
    POINT bottomRight{rect->right, rect->bottom};
    ScreenToClient(hwnd, &topLeft);
    ScreenToClient(hwnd, &bottomRight);
    *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

HWND GetFirstDlgTabItem(HWND parent, int last)
{
    HWND found = nullptr;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    {
        if (!IsWindowEnabled(child) || (GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP) == 0)
            continue;
        found = child;
        if (!last)
            break;
    }
    return found;
}

HWND FindClientMainWindow()
{
    MainWindowSearch search;
    search.process = GetCurrentProcessId();
    EnumWindows(LookAtTopWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
