// CWnd's core: binding objects to windows, the window procedure, message
// map dispatch with reflection, pre-translation, the modal loop and data
// exchange.
#include "Internal.h"

#include "win32ui/Presenter.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace
{

using mfc_internal::WindowMap;

bool IsPlaceholderHandle(HWND hwnd)
{
    return hwnd == HWND_TOP || hwnd == HWND_BOTTOM || hwnd == HWND_TOPMOST || hwnd == HWND_NOTOPMOST;
}

LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    if (code == HCBT_CREATEWND && state->m_pWndInit != nullptr)
    {
        // The window exists, its first message (WM_NCCREATE) is still to
        // come: bind the object and put its procedure in front now.
        CWnd* wnd = state->m_pWndInit;
        state->m_pWndInit = nullptr;
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        if (wnd->Attach(hwnd))
        {
            wnd->PreSubclassWindow();
            WNDPROC old = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
            if (old != &AfxWndProc)
            {
                *wnd->GetSuperWndProcAddr() = old;
            }
        }
    }
    return ::CallNextHookEx(state->m_hHookOldCbtFilter, code, wParam, lParam);
}

// What an exception out of a handler leaves: the user is told (unless the
// handler told them already), the message gets its failure answer.
LRESULT ProcessWndProcException(CException* e, const MSG& msg)
{
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
    {
        e->ReportError(MB_ICONEXCLAMATION);
    }
    if (msg.message == WM_CREATE)
    {
        return -1;
    }
    if (msg.message == WM_PAINT)
    {
        ::ValidateRect(msg.hwnd, nullptr);
    }
    return 0;
}

// The class library centres a dialog that neither showed nor moved itself
// in WM_INITDIALOG and whose owner is disabled (a modal dialog).
void AutoCenterAfterInit(CWnd* wnd, const RECT& before, DWORD styleBefore)
{
    if (styleBefore & WS_VISIBLE)
    {
        return;
    }
    if (wnd->GetStyle() & (WS_VISIBLE | WS_CHILD))
    {
        return;
    }
    CRect now;
    wnd->GetWindowRect(now);
    if (now.left != before.left || now.top != before.top)
    {
        return;
    }
    CWnd* owner = wnd->GetWindow(GW_OWNER);
    if (owner != nullptr && owner->IsWindowEnabled())
    {
        return;
    }
    wnd->CenterWindow();
}

} // namespace

// ------------------------------------------------------------ construction
CWnd::CWnd() : m_hWnd(nullptr), m_nFlags(0), m_nModalResult(0), m_pModuleState(nullptr), m_pfnSuper(nullptr)
{
}

CWnd::CWnd(HWND hwnd) : CWnd()
{
    m_hWnd = hwnd;
}

CWnd::~CWnd()
{
    if (m_hWnd != nullptr && !IsPlaceholderHandle(m_hWnd) && FromHandlePermanent(m_hWnd) == this)
    {
        // An object that still owns its window takes it along, as at home.
        DestroyWindow();
        if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this)
        {
            Detach();
        }
    }
}

// ------------------------------------------------------------- the map
CWnd* PASCAL CWnd::FromHandle(HWND hwnd)
{
    return WindowMap().FromHandle(hwnd);
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hwnd)
{
    return hwnd == nullptr ? nullptr : WindowMap().Permanent(hwnd);
}

void PASCAL CWnd::DeleteTempMap()
{
    WindowMap().DeleteTemporary();
}

BOOL CWnd::Attach(HWND hwnd)
{
    if (hwnd == nullptr || m_hWnd != nullptr || !::IsWindow(hwnd))
    {
        return FALSE;
    }
    if (!WindowMap().Add(hwnd, this))
    {
        return FALSE;
    }
    m_hWnd = hwnd;
    if (m_pModuleState == nullptr)
    {
        m_pModuleState = AfxGetModuleState();
    }
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hwnd = m_hWnd;
    if (hwnd == nullptr)
    {
        return nullptr;
    }
    if (m_pfnSuper != nullptr)
    {
        // Our procedure is useless without the object: the window gets its
        // old one back, or (when another was put on top of ours) ours
        // passes its messages on to it from now on.
        if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) == &AfxWndProc)
        {
            ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        }
        else if (::IsWindow(hwnd))
        {
            mfc_internal::RememberOrphanSuper(hwnd, m_pfnSuper);
        }
        m_pfnSuper = nullptr;
    }
    WindowMap().Remove(hwnd, this);
    m_hWnd = nullptr;
    // A later Attach runs under the state current then.
    m_pModuleState = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd))
    {
        return FALSE;
    }
    PreSubclassWindow();
    WNDPROC old =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (old != &AfxWndProc)
    {
        *GetSuperWndProcAddr() = old;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND control = ::GetDlgItem(AfxGetSafeHwnd(parent), static_cast<int>(id));
    return control != nullptr && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_hWnd == nullptr)
    {
        return nullptr;
    }
    WNDPROC* super = GetSuperWndProcAddr();
    if (*super != nullptr)
    {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*super));
        *super = nullptr;
    }
    return Detach();
}

WNDPROC* CWnd::GetSuperWndProcAddr()
{
    return &m_pfnSuper;
}

void CWnd::PreSubclassWindow()
{
}

// -------------------------------------------------------- creation hook
void AFXAPI AfxHookWindowCreate(CWnd* wnd)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_nCbtHookUsers++ == 0)
    {
        state->m_hHookOldCbtFilter = ::SetWindowsHookExA(WH_CBT, &CbtFilterHook, nullptr, GetCurrentThreadId());
        if (state->m_hHookOldCbtFilter == nullptr)
        {
            state->m_nCbtHookUsers = 0;
            AfxThrowMemoryException();
        }
    }
    state->m_pWndInit = wnd;
}

BOOL AFXAPI AfxUnhookWindowCreate()
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_nCbtHookUsers > 0 && --state->m_nCbtHookUsers == 0)
    {
        ::UnhookWindowsHookEx(state->m_hHookOldCbtFilter);
        state->m_hHookOldCbtFilter = nullptr;
    }
    if (state->m_pWndInit != nullptr)
    {
        // No window took the binding.
        state->m_pWndInit = nullptr;
        return FALSE;
    }
    return TRUE;
}

namespace
{

LRESULT CALLBACK MsgFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    // Only the messages of a dialog the library runs modally: a message box
    // or another window's own loop gets its messages unseen, as at home.
    // Inside the library's own pre-translation (its IsDialogMessage calls
    // come back here) the message has been offered already.
    if (code == MSGF_DIALOGBOX && msg != nullptr && msg->hwnd != nullptr && !state->m_bInPreTranslate)
    {
        CWnd* root = CWnd::FromHandlePermanent(::GetAncestor(msg->hwnd, GA_ROOT));
        if (root != nullptr && (root->m_nFlags & WF_MODALLOOP) && AfxPreTranslateMessage(msg))
        {
            return 1;
        }
    }
    return ::CallNextHookEx(state->m_hHookOldMsgFilter, code, wParam, lParam);
}

} // namespace

namespace mfc_internal
{

PreTranslateFilter::PreTranslateFilter()
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    if (state->m_nMsgFilterUsers++ == 0)
    {
        state->m_hHookOldMsgFilter = ::SetWindowsHookExA(WH_MSGFILTER, &MsgFilterHook, nullptr, GetCurrentThreadId());
    }
}

PreTranslateFilter::~PreTranslateFilter()
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    if (--state->m_nMsgFilterUsers == 0 && state->m_hHookOldMsgFilter != nullptr)
    {
        ::UnhookWindowsHookEx(state->m_hHookOldMsgFilter);
        state->m_hHookOldMsgFilter = nullptr;
    }
}

} // namespace mfc_internal

// ------------------------------------------------------ window procedure
WNDPROC AFXAPI AfxGetAfxWndProc()
{
    return &AfxWndProc;
}

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd == nullptr || wnd->m_hWnd != hwnd)
    {
        WNDPROC super = mfc_internal::OrphanSuper(hwnd);
        if (message == WM_NCDESTROY)
        {
            mfc_internal::ForgetOrphan(hwnd);
        }
        return super != nullptr ? ::CallWindowProcA(super, hwnd, message, wParam, lParam)
                                : ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return AfxCallWndProc(wnd, hwnd, message, wParam, lParam);
}

LRESULT AFXAPI AfxCallWndProc(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    const MSG saved = state->m_lastSentMsg;
    state->m_lastSentMsg.hwnd = hwnd;
    state->m_lastSentMsg.message = message;
    state->m_lastSentMsg.wParam = wParam;
    state->m_lastSentMsg.lParam = lParam;

    // The window's messages run with the module state it was made under,
    // so its handlers find their own module's resources.
    AFX_MAINTAIN_STATE2 moduleScope(wnd->m_pModuleState);

    RECT before = {};
    DWORD styleBefore = 0;
    if (message == WM_INITDIALOG)
    {
        ::GetWindowRect(hwnd, &before);
        styleBefore = static_cast<DWORD>(::GetWindowLongA(hwnd, GWL_STYLE));
    }

    LRESULT result = 0;
    try
    {
        result = wnd->WindowProc(message, wParam, lParam);
    }
    catch (CException* e)
    {
        result = ProcessWndProcException(e, state->m_lastSentMsg);
        e->Delete();
    }

    if (message == WM_INITDIALOG && CWnd::FromHandlePermanent(hwnd) == wnd)
    {
        AutoCenterAfterInit(wnd, before, styleBefore);
    }
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hwnd) == wnd)
    {
        // A map whose OnNcDestroy did not reach the base: let go here.
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    state->m_lastSentMsg = saved;
    return result;
}

// -------------------------------------------------------------- creating
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
    {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &::DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "AfxWnd";
        if (!AfxRegisterClass(&wc))
        {
            return FALSE;
        }
        cs.lpszClass = "AfxWnd";
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param)
{
    if (m_hWnd != nullptr)
    {
        return FALSE;
    }
    CREATESTRUCT cs = {};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs))
    {
        PostNcDestroy();
        return FALSE;
    }
    HWND hwnd;
    {
        mfc_internal::CreationHook hook(this);
        hwnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                 cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
        if (!hook.Unhook())
        {
            // The window failed before it could take the object.
            PostNcDestroy();
            return FALSE;
        }
    }
    // A window that failed after binding (OnCreate answered -1) has let go
    // of the object in its WM_NCDESTROY already.
    return hwnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parentWnd,
                    UINT id, LPVOID param)
{
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, AfxGetSafeHwnd(parentWnd),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parentWnd, UINT id,
                  CCreateContext* context)
{
    // A child window: popups are made with CreateEx.
    if (parentWnd == nullptr || (style & WS_POPUP))
    {
        return FALSE;
    }
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parentWnd->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                    context);
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
    {
        return FALSE;
    }
    HWND hwnd = m_hWnd;
    const bool permanent = FromHandlePermanent(hwnd) == this;
    const BOOL result = ::DestroyWindow(hwnd);
    // A permanent object let go in WM_NCDESTROY (and may be deleted now);
    // any other one lets go here.
    if (!permanent)
    {
        m_hWnd = nullptr;
    }
    return result;
}

void CWnd::PostNcDestroy()
{
}

void CWnd::CalcWindowRect(LPRECT clientRect, UINT)
{
    ::AdjustWindowRectEx(clientRect, GetStyle(), ::GetMenu(m_hWnd) != nullptr, GetExStyle());
}

// ------------------------------------------------------------- dispatch
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
    {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC super = *GetSuperWndProcAddr();
    if (super != nullptr)
    {
        return ::CallWindowProcA(super, m_hWnd, message, wParam, lParam);
    }
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage()
{
    return &AfxGetThreadState()->m_lastSentMsg;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* resultOut)
{
    LRESULT result = 0;
    if (message == WM_COMMAND)
    {
        if (!OnCommand(wParam, lParam))
        {
            return FALSE;
        }
        result = 1;
    }
    else if (message == WM_NOTIFY)
    {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header == nullptr || header->hwndFrom == nullptr || !OnNotify(wParam, lParam, &result))
        {
            return FALSE;
        }
    }
    else
    {
        // Every WM_CTLCOLOR* is looked up as WM_CTLCOLOR.
        const UINT lookup = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC ? WM_CTLCOLOR : message;
        const AFX_MSGMAP_ENTRY* found = nullptr;
        for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr && found == nullptr;
             map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr)
        {
            for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry)
            {
                const bool matches = entry->pnRegistered != nullptr
                                         ? message >= 0xC000 && *entry->pnRegistered == message
                                         : entry->nMessage == lookup && entry->nCode == 0 && entry->nID == 0;
                if (matches)
                {
                    found = entry;
                    break;
                }
            }
        }
        if (found == nullptr)
        {
            return FALSE;
        }
        const AFX_MSGCALL call = {message, wParam, lParam, 0, 0, nullptr};
        found->pfn(this, call, result);
    }
    if (resultOut != nullptr)
    {
        *resultOut = result;
    }
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (control == nullptr)
    {
        // A menu command or an accelerator.
        if (id == 0)
        {
            return FALSE;
        }
        code = CN_COMMAND;
    }
    else
    {
        // Notices of a control while UpdateData moves data are dropped.
        if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
        {
            return TRUE;
        }
        if (ReflectLastMsg(control))
        {
            return TRUE;
        }
        if (id == 0)
        {
            return FALSE;
        }
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    HWND control = header->hwndFrom;
    // The id of the sending window itself, as at home; the record's own id
    // when the sender is no window.
    UINT id = ::IsWindow(control) ? static_cast<UINT>(::GetDlgCtrlID(control)) : static_cast<UINT>(header->idFrom);
    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
    {
        return TRUE;
    }
    if (ReflectLastMsg(control, result))
    {
        return TRUE;
    }
    AFX_NOTIFY notify = {result, header};
    return OnCmdMsg(id, static_cast<int>(MAKELONG(header->code, WM_NOTIFY)), &notify, nullptr);
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND child, LRESULT* result)
{
    CWnd* wnd = FromHandlePermanent(child);
    return wnd != nullptr && wnd->SendChildNotifyLastMsg(result);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* result)
{
    const MSG& msg = AfxGetThreadState()->m_lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message)
    {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, result);
    case WM_COMMAND:
        if (CWnd::OnCmdMsg(0, static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND)), nullptr,
                           nullptr))
        {
            if (result != nullptr)
            {
                *result = 1;
            }
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY:
    {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT ignored = 0;
        AFX_NOTIFY notify = {result != nullptr ? result : &ignored, header};
        return CWnd::OnCmdMsg(0, static_cast<int>(MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY)), &notify,
                              nullptr);
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        {
            AFX_CTLCOLOR ctl = {m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
            LRESULT brush = 0;
            const BOOL handled =
                CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), &brush);
            if (!handled || brush == 0)
            {
                return FALSE;
            }
            if (result != nullptr)
            {
                *result = brush;
            }
            return TRUE;
        }
        return FALSE;
    }
}

// --------------------------------------------------------- pre-translation
BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg)
{
    for (HWND hwnd = msg->hwnd; hwnd != nullptr; hwnd = ::GetParent(hwnd))
    {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd != nullptr && wnd->PreTranslateMessage(msg))
        {
            return TRUE;
        }
        if (hwnd == stop)
        {
            break;
        }
    }
    return FALSE;
}

BOOL CWnd::PreTranslateInput(LPMSG msg)
{
    const bool key = msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST;
    const bool mouse = msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST;
    if (!key && !mouse)
    {
        return FALSE;
    }
    return ::IsDialogMessageA(m_hWnd, msg);
}

// ------------------------------------------------------------ modal loop
int CWnd::RunModalLoop(DWORD flags)
{
    bool showOnIdle = (flags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND parent = ::GetParent(m_hWnd);
    HWND self = m_hWnd;
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    MSG* msg = &AfxGetThreadState()->m_msgCur;
    bool idle = true;
    LONG idleCount = 0;
    for (;;)
    {
        // Idle: show the dialog, tell the owner, let the test kit act.
        while (ContinueModal() && !::PeekMessageA(msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (showOnIdle)
            {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showOnIdle = false;
            }
            if (idle && !(flags & MLF_NOIDLEMSG) && parent != nullptr && idleCount == 0)
            {
                ::SendMessageA(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(self));
            }
            if (idle && ((flags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++)))
            {
                idle = false;
            }
            const win32ui::ModalIdleHandler& handler = win32ui::GetModalIdleHandler();
            if (!(handler && handler(self)))
            {
                break;
            }
        }
        if (!ContinueModal())
        {
            break;
        }
        // Pump: one message at a time, each offered to PreTranslateMessage.
        if (!AfxPumpMessage())
        {
            AfxPostQuitMessage(0);
            return -1;
        }
        if (showOnIdle && msg->message == WM_SYSKEYDOWN)
        {
            ShowWindow(SW_SHOWNORMAL);
            UpdateWindow();
            showOnIdle = false;
        }
        if (!::IsWindow(self) || !ContinueModal())
        {
            break;
        }
        if (AfxIsIdleMessage(msg))
        {
            idle = true;
            idleCount = 0;
        }
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int result)
{
    m_nModalResult = result;
    if (m_nFlags & WF_CONTINUEMODAL)
    {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes the loop should it be waiting.
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    }
}

// ---------------------------------------------------------- data exchange
BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    _AFX_THREAD_STATE* state = AfxGetThreadState();
    HWND oldLockout = state->m_hLockoutNotifyWindow;
    state->m_hLockoutNotifyWindow = m_hWnd;
    BOOL ok = FALSE;
    try
    {
        DoDataExchange(&dx);
        ok = TRUE;
    }
    catch (CUserException* e)
    {
        // Refused: the user has been told already.
        e->Delete();
    }
    catch (CException* e)
    {
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
    }
    state->m_hLockoutNotifyWindow = oldLockout;
    return ok;
}

void CWnd::DoDataExchange(CDataExchange*)
{
}

// ------------------------------------------------------------- handlers
#define AFX_WM_HANDLER(name, ret, params, types)                                                                       \
    ret CWnd::name types                                                                                               \
    {                                                                                                                  \
        return static_cast<ret>(Default());                                                                            \
    }
#include "afxmsg.def"

void CWnd::OnNcDestroy()
{
    CWinThread* thread = AfxGetThread();
    if (thread != nullptr && thread->m_pMainWnd == this)
    {
        // The program ends with its main window; a library's windows never
        // end the program.
        if (thread == static_cast<CWinThread*>(AfxGetApp()) && !AfxGetModuleState()->m_bDLL)
        {
            AfxPostQuitMessage(0);
        }
        thread->m_pMainWnd = nullptr;
    }
    if (thread != nullptr && thread->m_pActiveWnd == this)
    {
        thread->m_pActiveWnd = nullptr;
    }
    HWND hwnd = m_hWnd;
    const LONG_PTR ours = ::GetWindowLongPtrA(hwnd, GWLP_WNDPROC);
    Default();
    if (::GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == ours && m_pfnSuper != nullptr)
    {
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    Detach();
    PostNcDestroy();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT)
{
    LRESULT result = 0;
    if (wnd != nullptr && wnd->SendChildNotifyLastMsg(&result))
    {
        return reinterpret_cast<HBRUSH>(result);
    }
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT drawItem)
{
    if (drawItem != nullptr && drawItem->CtlType != ODT_MENU)
    {
        if (ReflectLastMsg(drawItem->hwndItem))
        {
            return;
        }
    }
    Default();
}

void CWnd::OnMeasureItem(int idCtl, LPMEASUREITEMSTRUCT measureItem)
{
    if (measureItem != nullptr && measureItem->CtlType != ODT_MENU)
    {
        if (ReflectLastMsg(::GetDlgItem(m_hWnd, idCtl)))
        {
            return;
        }
    }
    Default();
}

namespace
{

// The window of the control a scroll message came from, handed on as a
// CScrollBar* whatever control it is (see Wm_v_uuS): read as the CWnd it
// surely is.
HWND ScrollControl(CScrollBar* control)
{
    return control != nullptr ? static_cast<CWnd*>(static_cast<void*>(control))->m_hWnd : nullptr;
}

} // namespace

void CWnd::OnHScroll(UINT, UINT, CScrollBar* scrollBar)
{
    if (scrollBar != nullptr && ReflectLastMsg(ScrollControl(scrollBar)))
    {
        return;
    }
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* scrollBar)
{
    if (scrollBar != nullptr && ReflectLastMsg(ScrollControl(scrollBar)))
    {
        return;
    }
    Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam)
{
    if (LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY)
    {
        if (ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
        {
            return;
        }
    }
    Default();
}

const AFX_MSGMAP* PASCAL CWnd::GetThisMessageMap()
{
    typedef CWnd ThisClass;
    // The messages whose defaults offer them to the child that sent them.
    // clang-format off
    static const AFX_MSGMAP_ENTRY entries[] = {
        ON_WM_NCDESTROY()
        ON_WM_CTLCOLOR()
        ON_WM_DRAWITEM()
        ON_WM_MEASUREITEM()
        ON_WM_HSCROLL()
        ON_WM_VSCROLL()
        ON_WM_PARENTNOTIFY()
        {0, 0, 0, 0, nullptr, nullptr}};
    // clang-format on
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}
