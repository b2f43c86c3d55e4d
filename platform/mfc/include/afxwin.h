// The class library's window part over the window model: module and thread
// state, command targets with message maps, CWnd and its HWND map, GDI and
// menu wrappers, CDialog with data exchange, the standard control wrappers
// and the application object.
//
// Threads: a CWnd belongs to the thread whose window it is attached to; the
// HWND-to-object maps are per thread, as at home. The module state stack is
// per thread; the module states themselves are process-wide.
#pragma once

#include <windows.h>

#include "afx.h"
#include "atltypes.h"

class CCmdTarget;
class CWnd;
class CDC;
class CFont;
class CMenu;
class CScrollBar;
class CWinThread;
class CWinApp;
class CDataExchange;
struct CCreateContext;

// Message numbers the class library uses of its own.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif
#define WM_REFLECT_BASE 0xBC00
#define WM_KICKIDLE 0x036A
#define WM_SETMESSAGESTRING 0x0362
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// Command codes of OnCmdMsg.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

// Help and string ids of the class library.
#define ID_HELP 0xE146
#define ID_APPLY_NOW 0x3021
#define AFX_IDS_APP_TITLE 0xE000

// CWnd::m_nFlags
#define WF_TOOLTIPS 0x0001
#define WF_TEMPHIDE 0x0002
#define WF_STAYDISABLED 0x0004
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010
#define WF_OLECTLCONTAINER 0x0100

// RunModalLoop flags
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004

// ------------------------------------------------------------ module state
// One state per module (the program or a shared library), made when first
// asked for: its own instance (the module's load address), its current
// resource handle (that module until AfxSetResourceHandle changes it) and
// its application object. Each thread has a current state: the program's,
// unless AFX_MANAGE_STATE made another current for a scope.
struct AFX_MODULE_STATE
{
    CWinApp* m_pCurrentWinApp = nullptr;
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    LPCSTR m_lpszCurrentAppName = nullptr;
    BOOL m_bDLL = FALSE;
    BOOL m_bAppStarted = FALSE; // InitInstance has run for a library's application
};

// The state current on the calling thread.
AFX_MODULE_STATE* AFXAPI AfxGetModuleState();
// The program's state.
AFX_MODULE_STATE* AFXAPI AfxGetAppModuleState();
// The state of the module that holds the address (code or data), made when
// first asked for. A library's application object is started (InitInstance)
// the first time its state is asked for after the library loaded.
AFX_MODULE_STATE* AFXAPI AfxModuleStateOfAddress(const void* address);
// The state of the module compiled with this call: every library that
// includes this header gets its own.
static inline AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    return AfxModuleStateOfAddress(reinterpret_cast<const void*>(&AfxGetStaticModuleState));
}

// Makes a module state current until the scope ends.
class AFX_MAINTAIN_STATE2
{
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevModuleState;
};
typedef AFX_MAINTAIN_STATE2 AFX_MAINTAIN_STATE;
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _afxManageState(p)

// A library loaded so that its application object starts at once
// (InitInstance), and given back after ExitInstance ran.
HINSTANCE AFXAPI AfxLoadLibrary(LPCSTR name);
BOOL AFXAPI AfxFreeLibrary(HINSTANCE library);

// ------------------------------------------------------------ thread state
// What the window procedure and the modal loops keep per thread.
struct _AFX_THREAD_STATE
{
    AFX_MODULE_STATE* m_pModuleState = nullptr; // the current module state; null: the program's
    MSG m_lastSentMsg = {};                     // the message being handled (CWnd::Default)
    MSG m_msgCur = {};                          // the message last taken from the queue
    HWND m_hLockoutNotifyWindow = nullptr;      // UpdateData in progress: its notices are dropped
    CWnd* m_pWndInit = nullptr;                 // the object the next created window binds to
    HHOOK m_hHookOldCbtFilter = nullptr;
    int m_nCbtHookUsers = 0;
    HHOOK m_hHookOldMsgFilter = nullptr; // pre-translation inside the dialog manager's loops
    int m_nMsgFilterUsers = 0;
    BOOL m_bInPreTranslate = FALSE;
    CWinThread* m_pCurrentWinThread = nullptr;
};
_AFX_THREAD_STATE* AFXAPI AfxGetThreadState();

// -------------------------------------------------------------- message maps
// One entry of a message map. Window messages match nMessage; commands
// (WM_COMMAND) and notices (WM_NOTIFY) also match the 16-bit code nCode and
// an id in nID..nLastID; reflected ones carry WM_REFLECT_BASE + the message.
// pfn cracks the message for the handler's signature and calls it.
struct AFX_MSGCALL
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    UINT nCode;
    void* pExtra;
};
typedef BOOL (*AFX_PMSGTHUNK)(CCmdTarget* target, const AFX_MSGCALL& call, LRESULT& result);

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    const UINT* pnRegistered; // ON_REGISTERED_MESSAGE: the variable holding the message number
    AFX_PMSGTHUNK pfn;        // null ends the map
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

struct AFX_CTLCOLOR
{
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
    AFX_PMSGTHUNK pmf;
};

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();                                                               \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                                  \
    {                                                                                                                  \
        return GetThisMessageMap();                                                                                    \
    }                                                                                                                  \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap()                                                             \
    {                                                                                                                  \
        typedef theClass ThisClass;                                                                                    \
        typedef baseClass TheBaseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, nullptr, nullptr                                                                                   \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};                      \
    return &messageMap;                                                                                                \
    }

// --------------------------------------------------------------- CCmdTarget
class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Offers a command (nCode CN_COMMAND or a control's notification code),
    // or a notice (MAKELONG(code, WM_NOTIFY) with an AFX_NOTIFY in extra),
    // to the message map chain; TRUE when a handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    friend class CWnd;
};

// The first entry of the map chain that matches, or null.
const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT message, UINT code, UINT id);

// ------------------------------------------------------------------ GDI
class CGdiObject : public CObject
{
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    HGDIOBJ m_hObject = nullptr;
    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // A temporary object for a handle without one (freed at idle time).
    static CGdiObject* PASCAL FromHandle(HGDIOBJ handle);
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int count, LPVOID out) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int index);
};

class CFont : public CGdiObject
{
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* PASCAL FromHandle(HFONT font);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    BOOL CreateFontIndirect(const LOGFONTA* logFont);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCSTR faceName);
    // Tenths of a point on the screen (96 DPI).
    BOOL CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc = nullptr);
    int GetLogFont(LOGFONTA* logFont) const;
};

class CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    explicit CBrush(COLORREF color);
    static CBrush* PASCAL FromHandle(HBRUSH brush);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateSysColorBrush(int index);
};

class CPen : public CGdiObject
{
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color);
    static CPen* PASCAL FromHandle(HPEN pen);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    BOOL CreatePen(int style, int width, COLORREF color);
};

class CBitmap : public CGdiObject
{
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* PASCAL FromHandle(HBITMAP bitmap);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    // From the current resource module.
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCSTR name);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    int GetBitmap(BITMAP* out) const;
};

class CRgn : public CGdiObject
{
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* PASCAL FromHandle(HRGN region);
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
};

class CDC : public CObject
{
    DECLARE_DYNAMIC(CDC)
public:
    CDC() = default;
    ~CDC() override;
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* PASCAL FromHandle(HDC dc);
    BOOL Attach(HDC dc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    int SaveDC();
    BOOL RestoreDC(int saved);
    int GetDeviceCaps(int index) const;
    CWnd* GetWindow() const;

    CGdiObject* SelectStockObject(int index);
    CFont* SelectObject(CFont* font);
    CBrush* SelectObject(CBrush* brush);
    CPen* SelectObject(CPen* pen);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    HGDIOBJ SelectObject(HGDIOBJ object);
    CFont* GetCurrentFont() const;

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    BOOL GetTextMetrics(LPTEXTMETRICA out) const;
    CSize GetTextExtent(LPCSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const;
    int DrawText(LPCSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    BOOL TextOut(int x, int y, LPCSTR text, int count);
    BOOL TextOut(int x, int y, const CString& text);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(LPCRECT rect, CBrush* brush);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
    void DrawFocusRect(LPCRECT rect);
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(LPCRECT rect);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect);
    int SelectClipRgn(CRgn* region);
    int GetClipBox(LPRECT rect) const;
};

// The paint context of a window between BeginPaint and EndPaint.
class CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps = {};

protected:
    HWND m_hWnd = nullptr;
};

class CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC
{
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};

// ------------------------------------------------------------------- menus
class CMenu : public CObject
{
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;
    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    static CMenu* PASCAL FromHandle(HMENU menu);
    BOOL Attach(HMENU menu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    // From the current resource module.
    BOOL LoadMenu(UINT id);
    BOOL LoadMenu(LPCSTR name);
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT flags, UINT_PTR idNewItem = 0, LPCSTR newItem = nullptr);
    BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idNewItem = 0, LPCSTR newItem = nullptr);
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idNewItem = 0, LPCSTR newItem = nullptr);
    BOOL RemoveMenu(UINT position, UINT flags);
    BOOL DeleteMenu(UINT position, UINT flags);
    UINT EnableMenuItem(UINT idEnableItem, UINT enable);
    UINT CheckMenuItem(UINT idCheckItem, UINT check);
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int position) const;
    UINT GetMenuState(UINT id, UINT flags) const;
    int GetMenuString(UINT idItem, CString& text, UINT flags) const;
    int GetMenuString(UINT idItem, LPSTR text, int maxCount, UINT flags) const;
    CMenu* GetSubMenu(int position) const;
    // The command chosen when flags hold TPM_RETURNCMD, else whether it
    // succeeded (the command is then sent to the window).
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, LPCRECT rect = nullptr);
};

// --------------------------------------------------------------------- CWnd
class CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    explicit CWnd(HWND hwnd);
    ~CWnd() override;

    HWND m_hWnd;
    // Unlike at home these are no calls on a null pointer: code that may
    // hold none asks AfxGetSafeHwnd(pointer).
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    bool operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
    bool operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }

    // Stand-ins for HWND_TOP and friends in SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // The object of a window handle. FromHandle gives the permanent object
    // when one is attached, else a temporary one of this thread that lives
    // until the thread's next idle time; FromHandlePermanent only the
    // permanent one. Null for a null handle.
    static CWnd* PASCAL FromHandle(HWND hwnd);
    static CWnd* PASCAL FromHandlePermanent(HWND hwnd);
    static void PASCAL DeleteTempMap();
    // Binds the object to a live window that has no object yet (the window's
    // procedure stays as it is); FALSE otherwise.
    BOOL Attach(HWND hwnd);
    // Unbinds it and answers the handle; a window subclassed by the object
    // gets its previous procedure back when the object's is still on top.
    HWND Detach();
    // Attach and put the object's procedure in front of the window's, so that
    // its message map sees every message first.
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Creation: the object is bound to the new window before the window's
    // first message (WM_NCCREATE), so OnNcCreate and OnCreate run. A null
    // class is the library's window class "AfxWnd".
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parentWnd, UINT id,
                        CCreateContext* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                          int height, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parentWnd, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    // Message handling. WindowProc offers the message to OnWndMsg (the
    // message map chain) and passes it on to DefWindowProc when nothing took
    // it; DefWindowProc calls the window's procedure from before the object
    // subclassed it.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A child's notice sent to its parent, offered to the child first.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    BOOL SendChildNotifyLastMsg(LRESULT* result = nullptr);
    static BOOL PASCAL ReflectLastMsg(HWND child, LRESULT* result = nullptr);
    // The message loops of the library (the application's pump, modal
    // dialogs) offer each message to PreTranslateMessage of the window it is
    // for and of its parents before they dispatch it; TRUE eats it.
    virtual BOOL PreTranslateMessage(MSG* msg);
    static BOOL PASCAL WalkPreTranslateTree(HWND stop, MSG* msg);
    BOOL PreTranslateInput(LPMSG msg);
    // The message being handled, passed to DefWindowProc.
    LRESULT Default();
    static const MSG* PASCAL GetCurrentMessage();
    virtual WNDPROC* GetSuperWndProcAddr();
    virtual void PreSubclassWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // After WM_NCDESTROY, when the object has let go of the window: a
    // modeless window's object may delete itself here.
    virtual void PostNcDestroy();
    virtual void CalcWindowRect(LPRECT clientRect, UINT adjustType = 0);

    // A modal loop of its own (CDialog::DoModal); ends with EndModalLoop.
    virtual int RunModalLoop(DWORD flags = 0);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int result);

    // Data exchange with the controls (CDialog's DoDataExchange): FALSE,
    // with the failing control focused, when a value was refused.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* dx);

    // ---------------------------------------------- wrappers of the calls
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    // The style at GWL_STYLE / GWL_EXSTYLE changed: FALSE when nothing
    // changed, else the new style is set and, with flags, SetWindowPos with
    // those flags and no move, size, z-order or activation.
    static BOOL PASCAL ModifyStyle(HWND hwnd, DWORD remove, DWORD add, UINT flags);
    static BOOL PASCAL ModifyStyleEx(HWND hwnd, DWORD remove, DWORD add, UINT flags);

    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* newParent);
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT cmd) const;
    CWnd* GetNextWindow(UINT flag = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    BOOL IsChild(const CWnd* wnd) const;
    CWnd* GetDlgItem(int id) const;
    void GetDlgItem(int id, HWND* out) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    CWnd* GetNextDlgTabItem(CWnd* ctl, BOOL previous = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* ctl, BOOL previous = FALSE) const;
    CWnd* ChildWindowFromPoint(POINT point) const;

    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR text, int maxCount) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, LPSTR text, int maxCount) const;
    int GetDlgItemText(int id, CString& text) const;
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int first, int last, int check);
    int GetCheckedRadioButton(int first, int last);
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);

    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
    void MapWindowPoints(CWnd* to, LPRECT rect) const;
    BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
    // Over the owner (a popup) or the parent (a child), else over the work
    // area; kept on the work area.
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void BringWindowToTop();

    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
    void ValidateRect(LPCRECT rect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void SetRedraw(BOOL redraw = TRUE);
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    CDC* BeginPaint(LPPAINTSTRUCT paint);
    void EndPaint(LPPAINTSTRUCT paint);

    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;
    HICON SetIcon(HICON icon, BOOL bigIcon);
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    CMenu* GetSystemMenu(BOOL revert) const;

    UINT_PTR SetTimer(UINT_PTR idEvent, UINT elapse, void(CALLBACK* timerProc)(HWND, UINT, UINT_PTR, DWORD));
    BOOL KillTimer(UINT_PTR idEvent);

    CWnd* SetFocus();
    static CWnd* PASCAL GetFocus();
    CWnd* SetActiveWindow();
    static CWnd* PASCAL GetActiveWindow();
    BOOL SetForegroundWindow();
    static CWnd* PASCAL GetForegroundWindow();
    CWnd* SetCapture();
    static CWnd* PASCAL GetCapture();
    static CWnd* PASCAL GetDesktopWindow();
    static CWnd* PASCAL FindWindow(LPCSTR className, LPCSTR windowName);
    // The window a new popup should be owned by: the parent's top-level
    // window, else the main window (or the active window when there is none);
    // with top, the top-level window is disabled and handed back there.
    static CWnd* PASCAL GetSafeOwner(CWnd* parent = nullptr, HWND* top = nullptr);
    static HWND PASCAL GetSafeOwner_(HWND parent, HWND* top);

    // A message box owned by this window; the caption defaults to the
    // application's name.
    int MessageBox(LPCSTR text, LPCSTR caption = nullptr, UINT type = MB_OK);

    // ----------------------------------------------------------- handlers
    // The default of each handler passes the message on (Default()).
#define AFX_WM_HANDLER(name, ret, params, types) afx_msg ret name params;
#include "afxmsg.def"
    afx_msg void OnNcDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnDrawItem(int idCtl, LPDRAWITEMSTRUCT drawItem);
    afx_msg void OnMeasureItem(int idCtl, LPMEASUREITEMSTRUCT measureItem);
    afx_msg void OnHScroll(UINT sbCode, UINT pos, CScrollBar* scrollBar);
    afx_msg void OnVScroll(UINT sbCode, UINT pos, CScrollBar* scrollBar);
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);

    UINT m_nFlags;
    int m_nModalResult;
    // The module state current while the object's messages are handled: the
    // one current when it was attached.
    AFX_MODULE_STATE* m_pModuleState;

protected:
    WNDPROC m_pfnSuper;

    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT AFXAPI AfxCallWndProc(CWnd*, HWND, UINT, WPARAM, LPARAM);
    friend class CDialog;
};

// The handle of a window object that may be null.
inline HWND AfxGetSafeHwnd(const CWnd* wnd)
{
    return wnd != nullptr ? wnd->m_hWnd : nullptr;
}

// The window procedure every object-bound window runs.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC AFXAPI AfxGetAfxWndProc();
LRESULT AFXAPI AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The next window created on this thread binds to wnd (CreateEx and the
// dialogs use it); Unhook answers FALSE when no window took the binding.
void AFXAPI AfxHookWindowCreate(CWnd* wnd);
BOOL AFXAPI AfxUnhookWindowCreate();

// A window class of the given looks with DefWindowProc, registered once per
// set of arguments: its name ("Afx:..." ) stays valid for the process.
LPCSTR AFXAPI AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                  HICON icon = nullptr);
// Registers the class unless a class of its name exists already.
BOOL AFXAPI AfxRegisterClass(WNDCLASSA* wndClass);

// ------------------------------------------------------------ CDialog
class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(LPCSTR templateName, CWnd* parentWnd = nullptr);
    explicit CDialog(UINT idTemplate, CWnd* parentWnd = nullptr);
    ~CDialog() override;

    using CWnd::Create;
    // Modeless: the template from the current resource module, or given.
    virtual BOOL Create(LPCSTR templateName, CWnd* parentWnd = nullptr);
    virtual BOOL Create(UINT idTemplate, CWnd* parentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parentWnd = nullptr, void* dialogInit = nullptr);
    virtual BOOL CreateIndirect(HGLOBAL dialogTemplate, CWnd* parentWnd = nullptr);

    // Modal: from the template id (found through AfxFindResourceHandle) or
    // an in-memory template (InitModalIndirect). The owner is disabled while
    // the dialog manager's modal loop runs; each message it takes is offered
    // to PreTranslateMessage of its window and that window's parents before
    // the dialog manager acts on it (a message filter hook does that, as for
    // every modal loop of the window model while one of these dialogs runs).
    // Answers the value given to EndDialog (this one or the window model's);
    // -1 when the template is missing or the dialog could not be made.
    virtual INT_PTR DoModal();
    BOOL InitModalIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parentWnd = nullptr, void* dialogInit = nullptr);
    BOOL InitModalIndirect(HGLOBAL dialogTemplate, CWnd* parentWnd = nullptr);

    // UpdateData(FALSE), and TRUE (the dialog manager then focuses the first
    // control); a failed transfer ends the dialog with -1.
    virtual BOOL OnInitDialog();
    virtual void OnSetFont(CFont* font);
    // UpdateData(TRUE), then EndDialog(IDOK) when it succeeded.
    virtual void OnOK();
    // EndDialog(IDCANCEL).
    virtual void OnCancel();
    void EndDialog(int result);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* wndCtrl);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const;
    void SetHelpID(UINT idResource) { m_nIDHelp = idResource; }

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL CheckAutoCenter() { return TRUE; }

    // The dialog procedure of the library's dialogs: WM_INITDIALOG runs
    // OnInitDialog, everything else is the dialog manager's.
    static INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    LPCSTR m_lpszTemplateName;
    LPCDLGTEMPLATE m_lpDialogTemplate;
    HGLOBAL m_hDialogTemplate;
    void* m_lpDialogInit;
    CWnd* m_pParentWnd;
    HWND m_hWndTop;
    UINT m_nIDHelp;

protected:
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parentWnd, HINSTANCE instance);
    virtual HWND PreModal();
    virtual void PostModal();
    virtual void PreInitDialog() {}
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    LRESULT HandleSetFont(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void Construct();
};

// ------------------------------------------------------------- data exchange
class CDataExchange
{
public:
    CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate; // TRUE: controls to members (and validate)
    CWnd* m_pDlgWnd;
    int m_idLastControl;
    BOOL m_bEditLastControl;

    // The control of the id, remembered as the one a failure focuses; a
    // missing control throws CNotSupportedException.
    HWND PrepareCtrl(int idc);
    HWND PrepareEditCtrl(int idc);
    // Focuses the last prepared control (selecting an edit's text) and
    // throws CUserException: the user has been told already.
    [[noreturn]] void Fail();
};

#include "afxdd_.h"

// --------------------------------------------------------------- controls
class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
public:
    using CWnd::Create;
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parentWnd, UINT id = 0xffff);
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
};

class CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)
public:
    using CWnd::Create;
    BOOL Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parentWnd, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const;
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
};

class CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parentWnd, UINT id);
    BOOL CanUndo() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    void LimitText(int maxChars = 0);
    void SetLimitText(UINT max);
    UINT GetLimitText() const;
    DWORD GetSel() const;
    void GetSel(int& startChar, int& endChar) const;
    void SetSel(int startChar, int endChar, BOOL noScroll = FALSE);
    void SetSel(DWORD selection, BOOL noScroll = FALSE);
    void ReplaceSel(LPCSTR newText, BOOL canUndo = FALSE);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void SetPasswordChar(char ch);
    char GetPasswordChar() const;
    int GetLineCount() const;
    int LineFromChar(int index = -1) const;
    int LineIndex(int line = -1) const;
    int CharFromPos(CPoint point) const;
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
};

class CComboBox : public CWnd
{
    DECLARE_DYNAMIC(CComboBox)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parentWnd, UINT id);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int select);
    int AddString(LPCSTR text);
    int InsertString(int index, LPCSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetLBText(int index, LPSTR text) const;
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void* GetItemDataPtr(int index) const;
    int SetItemDataPtr(int index, void* data);
    int FindString(int startAfter, LPCSTR text) const;
    int FindStringExact(int startAfter, LPCSTR text) const;
    int SelectString(int startAfter, LPCSTR text);
    BOOL LimitText(int maxChars);
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;
    int SetDroppedWidth(UINT width);
    int GetDroppedWidth() const;
    DWORD GetEditSel() const;
    BOOL SetEditSel(int startChar, int endChar);
    int GetItemHeight(int index) const;
    int SetItemHeight(int index, UINT height);
};

class CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parentWnd, UINT id);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int select);
    int GetSel(int index) const;
    int SetSel(int index, BOOL select = TRUE);
    int GetSelCount() const;
    int GetSelItems(int maxItems, LPINT items) const;
    int AddString(LPCSTR text);
    int InsertString(int index, LPCSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetText(int index, LPSTR text) const;
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    void* GetItemDataPtr(int index) const;
    int SetItemDataPtr(int index, void* data);
    int FindString(int startAfter, LPCSTR text) const;
    int FindStringExact(int startAfter, LPCSTR text) const;
    int SelectString(int startAfter, LPCSTR text);
    int GetTopIndex() const;
    int SetTopIndex(int index);
    void SetHorizontalExtent(int extent);
    int GetHorizontalExtent() const;
};

class CScrollBar : public CWnd
{
    DECLARE_DYNAMIC(CScrollBar)
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parentWnd, UINT id);
};

// --------------------------------------------------------------- threads
class CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd;
    CWnd* m_pActiveWnd;
    BOOL m_bAutoDelete;
    DWORD m_nThreadID;
    MSG m_msgCur;

    virtual CWnd* GetMainWnd();
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message pump: PumpMessage while messages come, OnIdle(0, 1, ...)
    // while the queue is empty until it answers FALSE; ends with
    // ExitInstance's answer when WM_QUIT arrives.
    virtual int Run();
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG count);
    virtual BOOL IsIdleMessage(MSG* msg);
    // The message offered to its window and that window's parents up to the
    // main window, then to the main window.
    virtual BOOL PreTranslateMessage(MSG* msg);
};

CWinThread* AFXAPI AfxGetThread();
// One message taken from the queue and handed out (with
// PreTranslateMessage); FALSE on WM_QUIT.
BOOL AFXAPI AfxPumpMessage();
BOOL AFXAPI AfxPreTranslateMessage(MSG* msg);
BOOL AFXAPI AfxIsIdleMessage(MSG* msg);
void AFXAPI AfxPostQuitMessage(int exitCode);

// ------------------------------------------------------------ application
// The application object: one per program, and one per library that has
// one (a global object of the library). Its profile is the registry under
// HKEY_CURRENT_USER\Software\<m_pszRegistryKey>\<m_pszProfileName>\<section>
// once SetRegistryKey was called, else the ini file m_pszProfileName (by
// default the module's own file name with ".ini", beside it). The m_psz
// texts are malloc'd and freed by the destructor, so a program may replace
// one with free and strdup.
class CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    LPCSTR m_pszAppName;
    HINSTANCE m_hInstance;
    LPSTR m_lpCmdLine;
    int m_nCmdShow;
    LPCSTR m_pszExeName;
    LPCSTR m_pszHelpFilePath;
    LPCSTR m_pszProfileName;
    LPCSTR m_pszRegistryKey;

    void SetRegistryKey(LPCSTR registryKey);
    void SetRegistryKey(UINT idRegistryKey);
    // A missing value gives the default; a value of the wrong kind too.
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    // A null value removes the entry; a null entry removes the section.
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    // The bytes in a block of new[] the caller delete[]s; FALSE (null, 0)
    // when missing or malformed.
    BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE* data, UINT* bytes);
    BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE data, UINT bytes);
    // HKCU\Software\<key>\<profile> and its section, made when missing; the
    // caller closes them. Null without a registry key.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR section);

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG count) override;
    // AfxMessageBox's box: owned by GetSafeOwner, captioned with the
    // application's name, with the warning icon for OK / OK-Cancel and the
    // question icon for Yes-No (-Cancel) when the type names none.
    virtual int DoMessageBox(LPCSTR prompt, UINT type, UINT idPrompt);
    void EnableModeless(BOOL) {}
    HICON LoadIcon(UINT id) const;
    HCURSOR LoadCursor(UINT id) const;
    HCURSOR LoadStandardCursor(LPCSTR name) const;

    // Fills in the names from the module (constructor name, else the
    // string AFX_IDS_APP_TITLE, else the module's file name) when missing.
    void SetCurrentHandles();

private:
    CString ProfileFile();
};

CWinApp* AFXAPI AfxGetApp();
CWnd* AFXAPI AfxGetMainWnd();
LPCSTR AFXAPI AfxGetAppName();
// The program's start: names, InitApplication, InitInstance, Run; answers
// Run's (or a failed start's ExitInstance's) result.
int AFXAPI AfxWinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow);
BOOL AFXAPI AfxWinInit(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow);

// A message box owned as CWinApp::DoMessageBox owns it; with an id the text
// is that string of the current resource module.
int AFXAPI AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT idHelp = 0);
int AFXAPI AfxMessageBox(UINT idPrompt, UINT type = MB_OK, UINT idHelp = (UINT)-1);

#include "afxmsg_.h"
