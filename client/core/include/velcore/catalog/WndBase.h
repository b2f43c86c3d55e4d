// One Win32 window turned into virtual calls. The window procedure finds the
// object through a map from window handle to object (filled at
// WM_NCCREATE, emptied at WM_NCDESTROY) and calls its WndProc, which hands
// each message to its handler. The slot order is part of the contract with
// the plug-ins: never reorder.
//
// Threads: the map and the objects belong to the user-interface thread.
#pragma once

#include "velcore/plugin/GlobalInfo.h"

#include <memory>

class CDlgFind;
class CRectEx;

class VELCORE_API CWndBase
{
public:
    explicit CWndBase(_TOOLBAR_TYPE toolbarType = 0);
    CWndBase(const CWndBase& other);
    CWndBase& operator=(const CWndBase& other);

    virtual ~CWndBase();                                                 // 0
    virtual void InitToolBar();                                          // 1
    virtual bool GetClientRect(RECT* rect);                              // 2
    virtual LRESULT SendMsg(UINT message, WPARAM wparam, LPARAM lparam); // 3: -1 without a window
    virtual BOOL DestroyWindow();                                        // 4
    virtual bool Create(HINSTANCE instance, HWND parent, const char* className, const char* title, UINT id, DWORD style,
                        int x, int y, int width, int height, int reserved);            // 5
    virtual LRESULT OnCreate(HWND hwnd, CREATESTRUCTA* create);                        // 6
    virtual void OnPaint(HDC dc, PAINTSTRUCT* paint);                                  // 7
    virtual LRESULT OnMove(int x, int y);                                              // 8
    virtual LRESULT OnSize(UINT type, int cx, int cy);                                 // 9
    virtual LRESULT OnCommand(HWND hwnd, int id, HWND control, UINT code);             // 10
    virtual void Close();                                                              // 11
    virtual void OnDestroy();                                                          // 12
    virtual BOOL MoveWindow(CRectEx* rect, BOOL repaint);                              // 13
    virtual BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint);        // 14
    virtual void OnSetFont(HFONT font, BOOL redraw);                                   // 15
    virtual LRESULT OnSetFocus(HWND previous);                                         // 16
    virtual LRESULT OnSetCursor(HWND hwnd, UINT hit, UINT message);                    // 17
    virtual LRESULT OnMouseMove(UINT keys, POINT point);                               // 18
    virtual LRESULT OnLButtonUp(UINT keys, POINT point);                               // 19
    virtual LRESULT OnLButtonDown(UINT keys, POINT point);                             // 20
    virtual BOOL OnContextMenu(POINT point);                                           // 21
    virtual LRESULT OnNotify(int id, NMHDR* header);                                   // 22
    virtual LRESULT WndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);    // 23
    virtual LRESULT DefWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam); // 24
    virtual BOOL IsWindow();                                                           // 25
    virtual void OnTimer(UINT_PTR id);                                                 // 26
    virtual LRESULT OnGetMinMaxInfo(MINMAXINFO* info);                                 // 27
    virtual LRESULT OnMDIActivate(WPARAM wparam, LPARAM lparam);                       // 28
    virtual LRESULT OnActivate(WPARAM wparam, LPARAM lparam);                          // 29
    virtual LRESULT OnMouseLeave();                                                    // 30
    virtual LRESULT OnSysCommand(WPARAM wparam, LPARAM lparam);                        // 31
    virtual LRESULT OnActivateApp(BOOL active, DWORD thread);                          // 32
    virtual LRESULT OnRowvaneNotify(HWND hwnd, WPARAM code, LPARAM record);            // 33
    virtual void ResizeBars();                                                         // 34
    virtual void Unsubscribe();                                                        // 35
    virtual void Subscribe();                                                          // 36
    virtual CPluginInterface* GetPluginInfo();                                         // 37
    virtual void SetDlgFindInstance(const std::shared_ptr<CDlgFind>& dialog);          // 38

    // The focused window when it is a direct child of this one, else null.
    HWND GetFocusCtrl() const;
    HWND GetParent() const;
    DWORD GetStyle() const;
    BOOL IsVisible() const;
    void SetVisible(BOOL visible);
    UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds);
    BOOL KillTimer(UINT_PTR id);
    BOOL ScreenToClient(POINT* point) const;
    // Moves the window, keeping its size.
    BOOL Move(int x, int y, BOOL repaint);
    BOOL SetSize(int cx, int cy, BOOL redraw);
    operator HWND() const { return m_hWnd; }
    HWND GetHwnd() const { return m_hWnd; }
    HINSTANCE GetInstance() const { return m_hInstance; }
    _TOOLBAR_TYPE GetToolbarType() const { return m_toolbarType; }

    // The object of a window this class made; null for any other window.
    static CWndBase* FromHandle(HWND hwnd);
    // The procedure the window classes of these objects are registered with.
    static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

protected:
    HWND m_hWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    _TOOLBAR_TYPE m_toolbarType;
    int m_windowExists = 0;
    bool m_hover = false;
    bool m_trackHover = false;
    TRACKMOUSEEVENT m_trackMouse = {};
};
