// What the system tests share: a scripted chooser in place of a person, a
// plain window class, and a 2-by-2 PNG.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commdlg.h"
#include "win32ui/Presenter.h"
#include "win32ui/SystemState.h"
#include "windows.h"

namespace systest
{

// Answers file, folder and menu choices from what the test set, and keeps
// what it was asked.
struct ScriptedDialogs : win32ui::ISystemDialogs
{
    // File
    bool fileAnswer = false;
    std::string filePath;
    DWORD fileIndex = 0;
    std::string askedFilter, askedTitle, askedPath;
    DWORD askedIndex = 0, askedFlags = 0;
    bool askedSave = false;
    // Folder
    bool folderAnswer = false;
    std::string folderPath;
    std::string askedInitial;
    // Menu
    UINT menuCommand = 0;
    HMENU askedMenu = nullptr;
    POINT askedAt{0, 0};
    int menuCalls = 0;

    bool ChooseFile(HWND, bool save, const std::string& title, const std::string& filter, DWORD& filterIndex,
                    std::string& path, DWORD flags) override
    {
        askedSave = save;
        askedTitle = title;
        askedFilter = filter;
        askedIndex = filterIndex;
        askedPath = path;
        askedFlags = flags;
        if (!fileAnswer)
            return false;
        filterIndex = fileIndex;
        path = filePath;
        return true;
    }
    bool ChooseFolder(HWND, const std::string&, const std::string& initial, std::string& path) override
    {
        askedInitial = initial;
        if (!folderAnswer)
            return false;
        path = folderPath;
        return true;
    }
    UINT ChooseMenuCommand(HWND, HMENU menu, POINT at, UINT) override
    {
        ++menuCalls;
        askedMenu = menu;
        askedAt = at;
        return menuCommand;
    }
};

// Installs the scripted chooser for one test.
class WithDialogs : public ::testing::Test
{
protected:
    void SetUp() override { win32ui::SetSystemDialogs(&dialogs); }
    void TearDown() override { win32ui::SetSystemDialogs(nullptr); }
    ScriptedDialogs dialogs;
};

// A registered class whose procedure the test chooses per window through
// its user data (a std::function would need a home: a plain function
// pointer keeps it simple).
using Handler = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, bool& handled);

inline LRESULT CALLBACK TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto handler = reinterpret_cast<Handler>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (handler)
    {
        bool handled = false;
        LRESULT r = handler(hwnd, msg, wParam, lParam, handled);
        if (handled)
            return r;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

inline const char* TestClass()
{
    static const char* name = []
    {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = TestProc;
        wc.lpszClassName = "SysGdiTestWindow";
        RegisterClassExA(&wc);
        return "SysGdiTestWindow";
    }();
    return name;
}

// A visible top-level popup window (client area = window area) at the
// given place, with an optional handler.
inline HWND MakeWindow(int x, int y, int w, int h, Handler handler = nullptr, DWORD exStyle = 0,
                       DWORD style = WS_POPUP | WS_VISIBLE, HWND parent = nullptr)
{
    HWND hwnd = CreateWindowExA(exStyle, TestClass(), "test", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    if (hwnd && handler)
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(handler));
    return hwnd;
}

// Red, green / blue, clear: a 2-by-2 RGBA PNG.
inline const std::vector<unsigned char>& TinyPng()
{
    static const std::vector<unsigned char> bytes = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xB6, 0x0D,
        0x24, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
        0x1F, 0x0C, 0x81, 0x34, 0x88, 0x60, 0x00, 0x00, 0x3F, 0xD2, 0x05, 0xFB, 0xCB, 0x17, 0xA6, 0xCE,
        0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    return bytes;
}

// A memory DC with a 32-bit top-down DIB section of the size selected.
struct DibCanvas
{
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* bits = nullptr;
    int width = 0, height = 0;

    DibCanvas(int w, int h, bool bottomUp = false) : width(w), height(h)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = bottomUp ? h : -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* p = nullptr;
        bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<std::uint32_t*>(p);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~DibCanvas()
    {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;
};

} // namespace systest
