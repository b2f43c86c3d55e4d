// The message-map entries (ON_WM_*, ON_COMMAND, ON_NOTIFY, ON_MESSAGE, ...)
// and the thunks that crack a message for a handler. Each entry names its
// handler through &ThisClass::name: the handler must have exactly the
// signature of its entry (an overloaded name picks the one that has it),
// else the map does not compile.
//
// Included by afxwin.h; not on its own.
#pragma once

#include <type_traits>
#include <utility>

namespace afx_detail
{

// Picks the member function of signature F out of an overload set, keeping
// the class that declares it.
template <class F>
struct Pick;
// Only the function-type form R(A...) is defined, so an entry spells its handler's shape as one
// type, such as void(UINT, int, int), and the return type and parameter list are split out here by
// matching.
template <class R, class... A>
struct Pick<R(A...)>
{
    // C is deduced from the argument. For a handler inherited by ThisClass it is therefore the
    // base that declares it, not ThisClass. The parameter type has no const, so a const member
    // function does not match. Being constexpr lets the result serve as a template argument of a
    // thunk.
    template <class C>
    static constexpr auto Of(R (C::*pfn)(A...))
    {
        return pfn;
    }
};

// Left undefined in general, so using it on anything but a pointer to member stops the compile.
template <class M>
struct PmfClass;
// For a pointer to member function, F matches the whole function type and C the class, which is
// the part Call needs for its cast.
template <class C, class F>
struct PmfClass<F C::*>
{
    using type = C;
};

// The one place where a thunk's plain CCmdTarget* becomes the handler's own class. The handler is
// a template argument, not a run-time value, so each handler gets its own thunk instance and the
// map entry needs just one function pointer of a common type. decltype(auto) passes the handler's
// return type through unchanged, void included.
template <auto pfn, class... A>
decltype(auto) Call(CCmdTarget* target, A&&... args)
{
    using Class = typename PmfClass<decltype(pfn)>::type;
    // Gives a readable error for a handler declared in a side base class that does not derive from
    // CCmdTarget.
    static_assert(std::is_base_of_v<CCmdTarget, Class>, "a message handler must belong to a command target");
    // The downcast is not checked at run time: target must really be an object of the class whose
    // map holds the entry. A virtual handler still reaches its most derived override, since the
    // call goes through a pointer to member.
    return (static_cast<Class*>(target)->*pfn)(std::forward<A>(args)...);
}

// LOWORD is unsigned, so the answer lies in 0 to 65535 and is never negative: 0xFFF6 gives 65526,
// not -10. That suits sizes; signed positions need the cast through short that Wm_v_ii does.
inline int LoInt(LPARAM l)
{
    return static_cast<int>(LOWORD(l));
}
inline int HiInt(LPARAM l)
{
    return static_cast<int>(HIWORD(l));
}
// Two overloads because WPARAM is an unsigned and LPARAM a signed integer type; a window handle
// can arrive in either one. A zero handle is handed to FromHandle without a test here.
inline CWnd* WndOf(WPARAM w)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(w));
}
inline CWnd* WndOf(LPARAM l)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(l));
}

// Window messages: the thunk's name is the handler's shape.
template <auto f>
BOOL Wm_v(CCmdTarget* t, const AFX_MSGCALL&, LRESULT&)
{
    // The result reference is not written for a void handler, so it keeps the value the dispatcher
    // gave it.
    Call<f>(t);
    return TRUE;
}
// For a handler with no arguments whose answer is the message's result; the cast widens it, as
// with the UINT of OnGetDlgCode.
template <auto f>
BOOL Wm_r(CCmdTarget* t, const AFX_MSGCALL&, LRESULT& r)
{
    r = static_cast<LRESULT>(Call<f>(t));
    return TRUE;
}
// P is passed separately because lParam is a bare integer and the pointer type cannot be deduced
// from it; it has to agree with the parameter type in the entry's signature. The handler gets the
// sender's own structure, so what it writes there, as in MINMAXINFO, is seen by the sender.
template <auto f, class P>
BOOL Wm_v_lp(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    Call<f>(t, reinterpret_cast<P>(c.lParam));
    return TRUE;
}
template <auto f, class P>
BOOL Wm_r_lp(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT& r)
{
    // The widening keeps the sign: an OnCreate that answers -1 yields an LRESULT of -1, which
    // makes window creation fail.
    r = static_cast<LRESULT>(Call<f>(t, reinterpret_cast<P>(c.lParam)));
    return TRUE;
}
template <auto f>
BOOL Wm_v_uii(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // WM_SIZE packs the client size in lParam: 0x01E00280 gives a width of 0x0280 = 640 and a
    // height of 0x01E0 = 480.
    Call<f>(t, static_cast<UINT>(c.wParam), LoInt(c.lParam), HiInt(c.lParam));
    return TRUE;
}
template <auto f>
BOOL Wm_v_ii(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // The step through short restores the sign. A window 10 pixels left of the origin sends 0xFFF6
    // in the low word, which becomes -10; without the cast it would read as 65526.
    Call<f>(t, static_cast<int>(static_cast<short>(LOWORD(c.lParam))),
            static_cast<int>(static_cast<short>(HIWORD(c.lParam))));
    return TRUE;
}
// The timer id stays at pointer width; narrowing it to UINT would cut ids in a 64-bit build.
template <auto f>
BOOL Wm_v_up(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    Call<f>(t, static_cast<UINT_PTR>(c.wParam));
    return TRUE;
}
template <auto f>
BOOL Wm_v_ul(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // wParam goes on unmasked. For WM_SYSCOMMAND the system uses the low four bits itself, so a
    // handler compares nID & 0xFFF0 with the SC_ codes.
    Call<f>(t, static_cast<UINT>(c.wParam), c.lParam);
    return TRUE;
}
template <auto f>
BOOL Wm_v_ur(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // The rectangle is the live drag rectangle in screen coordinates; a handler changes the drag
    // by editing it in place.
    Call<f>(t, static_cast<UINT>(c.wParam), reinterpret_cast<LPRECT>(c.lParam));
    return TRUE;
}
template <auto f>
BOOL Wm_v_us(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // The section name of WM_SETTINGCHANGE may be null and is passed on as it is.
    Call<f>(t, static_cast<UINT>(c.wParam), reinterpret_cast<LPCSTR>(c.lParam));
    return TRUE;
}
template <auto f>
BOOL Wm_b_D(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT& r)
{
    // wParam carries the device context here. The handler's answer becomes the result, where
    // nonzero says the background has been erased.
    r = Call<f>(t, CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)));
    return TRUE;
}
template <auto f>
BOOL Wm_v_bu(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // The status in lParam is 0 when the message comes from a ShowWindow call.
    Call<f>(t, static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam));
    return TRUE;
}
template <auto f>
BOOL Wm_v_bD(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    Call<f>(t, static_cast<BOOL>(c.wParam), static_cast<DWORD>(c.lParam));
    return TRUE;
}
template <auto f>
BOOL Wm_v_b(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    Call<f>(t, static_cast<BOOL>(c.wParam));
    return TRUE;
}
template <auto f>
BOOL Wm_r_b(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT& r)
{
    // Unlike Wm_v_b, the answer counts: for WM_NCACTIVATE with a FALSE argument, a FALSE result
    // refuses the change of the title bar.
    r = Call<f>(t, static_cast<BOOL>(c.wParam));
    return TRUE;
}
template <auto f>
BOOL Wm_v_Ww(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // For the focus messages this is the other window of the pair (the one losing focus in
    // OnSetFocus, gaining it in OnKillFocus), and its handle may be null.
    Call<f>(t, WndOf(c.wParam));
    return TRUE;
}
template <auto f>
BOOL Wm_v_Wl(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // Same shape as Wm_v_Ww but read from lParam, where WM_CAPTURECHANGED puts the window that
    // gains the capture.
    Call<f>(t, WndOf(c.lParam));
    return TRUE;
}
template <auto f>
BOOL Wm_v_Wp(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // The coordinate macros sign-extend, which screen positions left of or above the primary
    // monitor need. A menu asked for by keyboard sends an lParam of -1, so the handler sees the
    // point (-1, -1).
    Call<f>(t, WndOf(c.wParam), CPoint(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)));
    return TRUE;
}
template <auto f>
BOOL Wm_v_up2(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // The point is in client coordinates and can be negative while the mouse is captured and
    // outside the window, hence the signed macros and not LOWORD and HIWORD.
    Call<f>(t, static_cast<UINT>(c.wParam), CPoint(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)));
    return TRUE;
}
template <auto f>
BOOL Wm_v_uuu(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // For key messages lParam splits into the repeat count and the flags word: 0x001E0001 gives a
    // count of 1 and flags of 0x001E, whose low byte is the scan code.
    Call<f>(t, static_cast<UINT>(c.wParam), static_cast<UINT>(LOWORD(c.lParam)), static_cast<UINT>(HIWORD(c.lParam)));
    return TRUE;
}
template <auto f>
BOOL Wm_r_p(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT& r)
{
    // The result is signed, so hit codes such as HTTRANSPARENT (-1) survive the widening. The
    // point is in screen coordinates.
    r = static_cast<LRESULT>(Call<f>(t, CPoint(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam))));
    return TRUE;
}
template <auto f>
BOOL Wm_v_uWb(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // The handler's order differs from the packing: state from the low word of wParam, then the
    // other window from lParam, then the minimized flag from the high word of wParam.
    Call<f>(t, static_cast<UINT>(LOWORD(c.wParam)), WndOf(c.lParam), static_cast<BOOL>(HIWORD(c.wParam)));
    return TRUE;
}
template <auto f>
BOOL Wm_r_Wuu(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT& r)
{
    // Serves handlers that answer int (OnMouseActivate) and BOOL (OnSetCursor) alike; the cast to
    // LRESULT covers both. The two words of lParam are the hit-test code and the mouse message.
    r = static_cast<LRESULT>(
        Call<f>(t, WndOf(c.wParam), static_cast<UINT>(LOWORD(c.lParam)), static_cast<UINT>(HIWORD(c.lParam))));
    return TRUE;
}
template <auto f>
BOOL Wm_r_usp(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT& r)
{
    // The wheel distance must be read as signed: a wParam of 0xFF880000 gives 0xFF88, which is
    // -120 as a short, one notch towards the user; unsigned it would be 65416. The low word holds
    // the key flags.
    r = Call<f>(t, static_cast<UINT>(LOWORD(c.wParam)), static_cast<short>(HIWORD(c.wParam)),
                CPoint(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)));
    return TRUE;
}
template <auto f>
BOOL Wm_v_uW(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    Call<f>(t, static_cast<UINT>(c.wParam), WndOf(c.lParam));
    return TRUE;
}
template <auto f>
BOOL Wm_v_Mub(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // The low word of lParam is the popup's position in its parent menu, and the high word is
    // nonzero for the window menu.
    Call<f>(t, CMenu::FromHandle(reinterpret_cast<HMENU>(c.wParam)), static_cast<UINT>(LOWORD(c.lParam)),
            static_cast<BOOL>(HIWORD(c.lParam)));
    return TRUE;
}
template <auto f, class P>
BOOL Wm_v_ip(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT& r)
{
    Call<f>(t, static_cast<int>(c.wParam), reinterpret_cast<P>(c.lParam));
    // The handlers return void, yet the owner-draw messages expect TRUE once processed, so the
    // thunk supplies it. The control id in wParam is 0 when a menu sent the message.
    r = TRUE;
    return TRUE;
}
// The control a scroll message comes from need not be a scroll bar (an
// up-down control sends these too, a tab strip's arrows among them): its
// object goes to the handler's CScrollBar* by address only, not by a
// downcast that would claim it is one.
template <auto f>
BOOL Wm_v_uuS(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    // The position passes through short before UINT so that a handler can cast it back to int: -5
    // arrives as 0xFFFB, becomes 0xFFFFFFFB and reads as -5 again, where the bare word would give
    // 65531. The handle in lParam is null for a window's own scroll bars.
    Call<f>(t, static_cast<UINT>(LOWORD(c.wParam)), static_cast<UINT>(static_cast<short>(HIWORD(c.wParam))),
            static_cast<CScrollBar*>(static_cast<void*>(WndOf(c.lParam))));
    return TRUE;
}
template <auto f>
BOOL Wm_h_DWu(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT& r)
{
    // The control type is the distance from the first message of the group: WM_CTLCOLORSTATIC
    // (0x0138) less WM_CTLCOLORMSGBOX (0x0132) is 6, which is CTLCOLOR_STATIC. So c.message must
    // hold the message actually received, not the WM_CTLCOLOR number the map entry is filed under.
    r = reinterpret_cast<LRESULT>(Call<f>(t, CDC::FromHandle(reinterpret_cast<HDC>(c.wParam)), WndOf(c.lParam),
                                          static_cast<UINT>(c.message - WM_CTLCOLORMSGBOX)));
    return TRUE;
}
// The raw form behind ON_MESSAGE and ON_REGISTERED_MESSAGE: both parameters pass through
// uncracked, and the handler's answer is the result.
template <auto f>
BOOL Wm_lwl(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT& r)
{
    r = Call<f>(t, c.wParam, c.lParam);
    return TRUE;
}
// A reflected WM_CTLCOLOR*: the child's CtlColor; no brush lets the parent
// answer.
template <auto f>
BOOL Reflect_h_Du(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT& r)
{
    // lParam is the address of an AFX_CTLCOLOR here, not the child's window handle as in the plain
    // WM_CTLCOLOR* messages, so the code that reflects must pack one.
    const AFX_CTLCOLOR* ctl = reinterpret_cast<const AFX_CTLCOLOR*>(c.lParam);
    // A null brush leaves r at 0 while the thunk still answers TRUE, so the caller has to look at
    // r to learn whether a brush was given.
    r = reinterpret_cast<LRESULT>(Call<f>(t, CDC::FromHandle(ctl->hDC), ctl->nCtlType));
    return TRUE;
}

// Commands and notices; a FALSE answer lets the routing go on.
template <auto f>
BOOL Cmd_v(CCmdTarget* t, const AFX_MSGCALL&, LRESULT&)
{
    Call<f>(t);
    return TRUE;
}
template <auto f>
BOOL Cmd_b(CCmdTarget* t, const AFX_MSGCALL&, LRESULT&)
{
    // The handler's own BOOL is the thunk's answer, unlike Cmd_v, which always claims the command.
    return Call<f>(t);
}
// The id comes from the call and not from the entry, so one handler can serve a range and tell
// which command arrived.
template <auto f>
BOOL Cmd_v_u(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    Call<f>(t, c.nID);
    return TRUE;
}
template <auto f>
BOOL Cmd_b_u(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    return Call<f>(t, c.nID);
}
// The notice travels in pExtra as an AFX_NOTIFY, which the dispatcher must have set. The handler
// writes its result through pResult; the thunk's own LRESULT is left alone.
template <auto f>
BOOL Notify_v(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    const AFX_NOTIFY* n = static_cast<const AFX_NOTIFY*>(c.pExtra);
    Call<f>(t, n->pNMHDR, n->pResult);
    return TRUE;
}
template <auto f>
BOOL Notify_b(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    const AFX_NOTIFY* n = static_cast<const AFX_NOTIFY*>(c.pExtra);
    // The return value settles the routing and pResult carries the answer for the control; the two
    // are independent.
    return Call<f>(t, n->pNMHDR, n->pResult);
}
template <auto f>
BOOL Notify_v_u(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    const AFX_NOTIFY* n = static_cast<const AFX_NOTIFY*>(c.pExtra);
    Call<f>(t, c.nID, n->pNMHDR, n->pResult);
    return TRUE;
}
// Combines the id of Notify_v_u with the routing answer of Notify_b; both ON_NOTIFY_EX forms use
// it, even the one for a single id.
template <auto f>
BOOL Notify_b_u(CCmdTarget* t, const AFX_MSGCALL& c, LRESULT&)
{
    const AFX_NOTIFY* n = static_cast<const AFX_NOTIFY*>(c.pExtra);
    return Call<f>(t, c.nID, n->pNMHDR, n->pResult);
}

} // namespace afx_detail

// ThisClass has to be a name in scope where the map is written. The commas in a signature do not
// split the macro argument because they stand inside its parentheses.
#define AFX_PICK(sig, fn) (::afx_detail::Pick<sig>::Of(&ThisClass::fn))
// Builds one initializer: message, code, first id, last id, registered-message pointer, thunk.
// Code and ids are 0 as window messages do not use them. The trailing comma is part of the macro,
// so entries are listed in a map with no separator.
#define AFX_WM_ENTRY(msg, thunk, sig, fn) {(msg), 0, 0, 0, nullptr, &::afx_detail::thunk<AFX_PICK(sig, fn)>},
// As AFX_WM_ENTRY, with the type that lParam is cast to as the thunk's second template argument.
#define AFX_WM_ENTRY_P(msg, thunk, sig, fn, P) {(msg), 0, 0, 0, nullptr, &::afx_detail::thunk<AFX_PICK(sig, fn), P>},

// ------------------------------------------------------- window messages
#define ON_WM_CREATE() AFX_WM_ENTRY_P(WM_CREATE, Wm_r_lp, int(LPCREATESTRUCT), OnCreate, LPCREATESTRUCT)
// A FALSE answer from OnNcCreate stops the window from being created.
#define ON_WM_NCCREATE() AFX_WM_ENTRY_P(WM_NCCREATE, Wm_r_lp, BOOL(LPCREATESTRUCT), OnNcCreate, LPCREATESTRUCT)
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, Wm_v, void(), OnDestroy)
#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, Wm_v, void(), OnNcDestroy)
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, Wm_v_uii, void(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_WM_ENTRY(WM_MOVE, Wm_v_ii, void(int, int), OnMove)
#define ON_WM_SIZING() AFX_WM_ENTRY(WM_SIZING, Wm_v_ur, void(UINT, LPRECT), OnSizing)
#define ON_WM_MOVING() AFX_WM_ENTRY(WM_MOVING, Wm_v_ur, void(UINT, LPRECT), OnMoving)
#define ON_WM_WINDOWPOSCHANGING()                                                                                      \
    AFX_WM_ENTRY_P(WM_WINDOWPOSCHANGING, Wm_v_lp, void(WINDOWPOS*), OnWindowPosChanging, WINDOWPOS*)
#define ON_WM_WINDOWPOSCHANGED()                                                                                       \
    AFX_WM_ENTRY_P(WM_WINDOWPOSCHANGED, Wm_v_lp, void(WINDOWPOS*), OnWindowPosChanged, WINDOWPOS*)
#define ON_WM_GETMINMAXINFO() AFX_WM_ENTRY_P(WM_GETMINMAXINFO, Wm_v_lp, void(MINMAXINFO*), OnGetMinMaxInfo, MINMAXINFO*)
#define ON_WM_ENTERSIZEMOVE() AFX_WM_ENTRY(WM_ENTERSIZEMOVE, Wm_v, void(), OnEnterSizeMove)
#define ON_WM_EXITSIZEMOVE() AFX_WM_ENTRY(WM_EXITSIZEMOVE, Wm_v, void(), OnExitSizeMove)
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, Wm_v_up, void(UINT_PTR), OnTimer)
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, Wm_v, void(), OnPaint)
// The update region in wParam is not handed to the handler.
#define ON_WM_NCPAINT() AFX_WM_ENTRY(WM_NCPAINT, Wm_v, void(), OnNcPaint)
#define ON_WM_ERASEBKGND() AFX_WM_ENTRY(WM_ERASEBKGND, Wm_b_D, BOOL(CDC*), OnEraseBkgnd)
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, Wm_v, void(), OnClose)
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, Wm_v_bu, void(BOOL, UINT), OnShowWindow)
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, Wm_v_b, void(BOOL), OnEnable)
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, Wm_v_Ww, void(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, Wm_v_Ww, void(CWnd*), OnKillFocus)
#define ON_WM_ACTIVATE() AFX_WM_ENTRY(WM_ACTIVATE, Wm_v_uWb, void(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_ACTIVATEAPP() AFX_WM_ENTRY(WM_ACTIVATEAPP, Wm_v_bD, void(BOOL, DWORD), OnActivateApp)
#define ON_WM_NCACTIVATE() AFX_WM_ENTRY(WM_NCACTIVATE, Wm_r_b, BOOL(BOOL), OnNcActivate)
#define ON_WM_MOUSEACTIVATE() AFX_WM_ENTRY(WM_MOUSEACTIVATE, Wm_r_Wuu, int(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_CHILDACTIVATE() AFX_WM_ENTRY(WM_CHILDACTIVATE, Wm_v, void(), OnChildActivate)
#define ON_WM_CANCELMODE() AFX_WM_ENTRY(WM_CANCELMODE, Wm_v, void(), OnCancelMode)
#define ON_WM_CAPTURECHANGED() AFX_WM_ENTRY(WM_CAPTURECHANGED, Wm_v_Wl, void(CWnd*), OnCaptureChanged)
#define ON_WM_CONTEXTMENU() AFX_WM_ENTRY(WM_CONTEXTMENU, Wm_v_Wp, void(CWnd*, CPoint), OnContextMenu)
#define ON_WM_SETCURSOR() AFX_WM_ENTRY(WM_SETCURSOR, Wm_r_Wuu, BOOL(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_NCHITTEST() AFX_WM_ENTRY(WM_NCHITTEST, Wm_r_p, LRESULT(CPoint), OnNcHitTest)
#define ON_WM_LBUTTONDOWN() AFX_WM_ENTRY(WM_LBUTTONDOWN, Wm_v_up2, void(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_ENTRY(WM_LBUTTONUP, Wm_v_up2, void(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_ENTRY(WM_LBUTTONDBLCLK, Wm_v_up2, void(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_ENTRY(WM_RBUTTONDOWN, Wm_v_up2, void(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_ENTRY(WM_RBUTTONUP, Wm_v_up2, void(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_WM_ENTRY(WM_RBUTTONDBLCLK, Wm_v_up2, void(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_WM_ENTRY(WM_MBUTTONDOWN, Wm_v_up2, void(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_WM_ENTRY(WM_MBUTTONUP, Wm_v_up2, void(UINT, CPoint), OnMButtonUp)
#define ON_WM_MOUSEMOVE() AFX_WM_ENTRY(WM_MOUSEMOVE, Wm_v_up2, void(UINT, CPoint), OnMouseMove)
#define ON_WM_MOUSEHOVER() AFX_WM_ENTRY(WM_MOUSEHOVER, Wm_v_up2, void(UINT, CPoint), OnMouseHover)
#define ON_WM_MOUSELEAVE() AFX_WM_ENTRY(WM_MOUSELEAVE, Wm_v, void(), OnMouseLeave)
#define ON_WM_MOUSEWHEEL() AFX_WM_ENTRY(WM_MOUSEWHEEL, Wm_r_usp, BOOL(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_KEYDOWN() AFX_WM_ENTRY(WM_KEYDOWN, Wm_v_uuu, void(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_WM_ENTRY(WM_KEYUP, Wm_v_uuu, void(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() AFX_WM_ENTRY(WM_CHAR, Wm_v_uuu, void(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSKEYDOWN() AFX_WM_ENTRY(WM_SYSKEYDOWN, Wm_v_uuu, void(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_WM_ENTRY(WM_SYSKEYUP, Wm_v_uuu, void(UINT, UINT, UINT), OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_WM_ENTRY(WM_SYSCHAR, Wm_v_uuu, void(UINT, UINT, UINT), OnSysChar)
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, Wm_r, UINT(), OnGetDlgCode)
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, Wm_v_ul, void(UINT, LPARAM), OnSysCommand)
// The message is WM_HELP; only the macro and the handler carry the name of its HELPINFO structure.
#define ON_WM_HELPINFO() AFX_WM_ENTRY_P(WM_HELP, Wm_r_lp, BOOL(HELPINFO*), OnHelpInfo, HELPINFO*)
#define ON_WM_ENTERIDLE() AFX_WM_ENTRY(WM_ENTERIDLE, Wm_v_uW, void(UINT, CWnd*), OnEnterIdle)
#define ON_WM_INITMENUPOPUP() AFX_WM_ENTRY(WM_INITMENUPOPUP, Wm_v_Mub, void(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY(WM_SYSCOLORCHANGE, Wm_v, void(), OnSysColorChange)
#define ON_WM_SETTINGCHANGE() AFX_WM_ENTRY(WM_SETTINGCHANGE, Wm_v_us, void(UINT, LPCSTR), OnSettingChange)
// The first argument is wParam unsplit: the low word is the event and, for create and destroy
// events, the high word is the child's id.
#define ON_WM_PARENTNOTIFY() AFX_WM_ENTRY(WM_PARENTNOTIFY, Wm_v_ul, void(UINT, LPARAM), OnParentNotify)
// Every WM_CTLCOLOR* message (nCtlColor is CTLCOLOR_EDIT, _STATIC, ...).
#define ON_WM_CTLCOLOR() AFX_WM_ENTRY(WM_CTLCOLOR, Wm_h_DWu, HBRUSH(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_DRAWITEM() AFX_WM_ENTRY_P(WM_DRAWITEM, Wm_v_ip, void(int, LPDRAWITEMSTRUCT), OnDrawItem, LPDRAWITEMSTRUCT)
#define ON_WM_MEASUREITEM()                                                                                            \
    AFX_WM_ENTRY_P(WM_MEASUREITEM, Wm_v_ip, void(int, LPMEASUREITEMSTRUCT), OnMeasureItem, LPMEASUREITEMSTRUCT)
#define ON_WM_HSCROLL() AFX_WM_ENTRY(WM_HSCROLL, Wm_v_uuS, void(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() AFX_WM_ENTRY(WM_VSCROLL, Wm_v_uuS, void(UINT, UINT, CScrollBar*), OnVScroll)

// Any message by number (WM_USER + n, a control's own notice such as
// 0xBD0, ...), and one whose number RegisterWindowMessage gave.
#define ON_MESSAGE(message, fn) AFX_WM_ENTRY(message, Wm_lwl, LRESULT(WPARAM, LPARAM), fn)
// The number is known only at run time, so the entry stores the variable's address and not its
// value; the variable must live as long as the map. 0xC000, the bottom of the range
// RegisterWindowMessage answers from, fills the message field.
#define ON_REGISTERED_MESSAGE(nMessageVariable, fn)                                                                    \
    {0xC000, 0, 0, 0, &(nMessageVariable), &::afx_detail::Wm_lwl<AFX_PICK(LRESULT(WPARAM, LPARAM), fn)>},

// ----------------------------------------------------- commands and notices
#define AFX_CMD_ENTRY(msg, code, id, idLast, thunk, sig, fn)                                                           \
    {(msg),                                                                                                            \
     static_cast<WORD>(code),                                                                                          \
     static_cast<WORD>(id),                                                                                            \
     static_cast<WORD>(idLast),                                                                                        \
     nullptr,                                                                                                          \
     &::afx_detail::thunk<AFX_PICK(sig, fn)>},

// A single command is a range whose first and last ids are equal.
#define ON_COMMAND(id, fn) AFX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, id, Cmd_v, void(), fn)
// The handler receives the id and answers BOOL; FALSE lets the search for a handler go on.
#define ON_COMMAND_EX(id, fn) AFX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, id, Cmd_b_u, BOOL(UINT), fn)
#define ON_COMMAND_RANGE(id, idLast, fn) AFX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, Cmd_v_u, void(UINT), fn)
#define ON_COMMAND_EX_RANGE(id, idLast, fn) AFX_CMD_ENTRY(WM_COMMAND, CN_COMMAND, id, idLast, Cmd_b_u, BOOL(UINT), fn)
#define ON_CONTROL(code, id, fn) AFX_CMD_ENTRY(WM_COMMAND, code, id, id, Cmd_v, void(), fn)
#define ON_CONTROL_RANGE(code, id, idLast, fn) AFX_CMD_ENTRY(WM_COMMAND, code, id, idLast, Cmd_v_u, void(UINT), fn)
// Notification codes are defined as unsigned differences, such as 0U - 2 for NM_CLICK; the cast to
// int turns that into -2 before AFX_CMD_ENTRY keeps the low 16 bits.
#define ON_NOTIFY(code, id, fn)                                                                                        \
    AFX_CMD_ENTRY(WM_NOTIFY, static_cast<int>(code), id, id, Notify_v, void(NMHDR*, LRESULT*), fn)
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                                                          \
    AFX_CMD_ENTRY(WM_NOTIFY, static_cast<int>(code), id, idLast, Notify_v_u, void(UINT, NMHDR*, LRESULT*), fn)
#define ON_NOTIFY_EX(code, id, fn)                                                                                     \
    AFX_CMD_ENTRY(WM_NOTIFY, static_cast<int>(code), id, id, Notify_b_u, BOOL(UINT, NMHDR*, LRESULT*), fn)
#define ON_NOTIFY_EX_RANGE(code, id, idLast, fn)                                                                       \
    AFX_CMD_ENTRY(WM_NOTIFY, static_cast<int>(code), id, idLast, Notify_b_u, BOOL(UINT, NMHDR*, LRESULT*), fn)

// Reflected to the child that sent them (the child's own map).
#define ON_CONTROL_REFLECT(code, fn) AFX_CMD_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, Cmd_v, void(), fn)
// The form for a child that wants to look at its own notice and still pass it on by answering
// FALSE. WM_REFLECT_BASE keeps these entries apart from the WM_COMMAND messages the child gets
// from its own children, and the ids are 0 because the sender is the child itself.
#define ON_CONTROL_REFLECT_EX(code, fn) AFX_CMD_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, Cmd_b, BOOL(), fn)
#define ON_NOTIFY_REFLECT(code, fn)                                                                                    \
    AFX_CMD_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<int>(code), 0, 0, Notify_v, void(NMHDR*, LRESULT*), fn)
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                                                 \
    AFX_CMD_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<int>(code), 0, 0, Notify_b, BOOL(NMHDR*, LRESULT*), fn)
// The handler is named CtlColor, not OnCtlColor, and takes no CWnd* since the control is the
// object itself. One entry stands for all control types; the type arrives as the UINT.
#define ON_WM_CTLCOLOR_REFLECT()                                                                                       \
    {WM_REFLECT_BASE + WM_CTLCOLOR,                                                                                    \
     0,                                                                                                                \
     0,                                                                                                                \
     0,                                                                                                                \
     nullptr,                                                                                                          \
     &::afx_detail::Reflect_h_Du<AFX_PICK(HBRUSH(CDC*, UINT), CtlColor)>},

// The controls' notification codes by name.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
// Apart from the radio and owner-drawn kinds, a button sends this notice only with the BS_NOTIFY
// style; the two focus notices of buttons need that style too.
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
// Sent before the edit control draws the altered text, while EN_CHANGE comes after the drawing.
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
// Only a combo box of the CBS_SIMPLE style sends this, as in the others a click closes the list.
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
// List boxes send the selection and double-click notices only with the LBS_NOTIFY style.
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
// A static control needs the SS_NOTIFY style to send its click notices.
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)
