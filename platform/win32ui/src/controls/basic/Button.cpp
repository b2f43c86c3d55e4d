// The button: push and default push, check boxes (two- and three-state,
// automatic or not), radio buttons with their groups, group boxes and
// owner-drawn buttons, with the home button's messages and notices.
#include "controls/basic/ControlSupport.h"
#include "win32ui/winsys.h"

namespace win32ui::controls
{
namespace
{

// One button's state, from WM_NCCREATE to WM_NCDESTROY. The type is not kept here: it is read from
// the window style each time, so BM_SETSTYLE can change it at any moment. Code that sends
// messages, moves the focus or releases the capture may end up destroying the window, so a pointer
// to this state must be fetched again with StateOf before it is used after such a call.
struct ButtonState
{
    UINT check = BST_UNCHECKED;
    // The pressed look, apart from what holds it down: it is false while mouseDown is true when
    // the pointer has been dragged off the button.
    bool pushed = false;
    bool focused = false;
    bool mouseDown = false; // pressed by the mouse, waiting for its release
    bool spaceDown = false; // pressed by the space bar
    // Set by BM_CLICK around its WM_LBUTTONUP, so that ButtonUp skips the test of the pointer's
    // position.
    bool fromClickMessage = false;
    // Makes BM_CLICK do nothing; the mouse and the space bar still click.
    bool dontClick = false;
    // The image handles are borrowed: BM_SETIMAGE hands the previous one back to the sender, and
    // nothing here deletes them.
    HBITMAP bitmap = nullptr;
    HICON icon = nullptr;
    FontSlot font;
};

UINT TypeOf(HWND hwnd)
{
    return StyleOf(hwnd) & BS_TYPEMASK;
}

// The highest check state a type keeps: 0 for buttons without one.
UINT MaxCheck(UINT type)
{
    switch (type)
    {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return BST_CHECKED;
    case BS_3STATE:
    case BS_AUTO3STATE:
        return BST_INDETERMINATE;
    default:
        return BST_UNCHECKED;
    }
}

bool IsRadio(UINT type)
{
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Answers WM_GETDLGCODE. UncheckGroup depends on the DLGC_RADIOBUTTON bit to recognise radio
// buttons among the siblings.
LRESULT DialogCode(UINT type)
{
    switch (type)
    {
    case BS_PUSHBUTTON:
    case BS_SPLITBUTTON:
    case BS_COMMANDLINK:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
    case BS_DEFSPLITBUTTON:
    case BS_DEFCOMMANDLINK:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

// An owner-drawn button is also invalidated, since its look comes from the parent's answer to the
// WM_DRAWITEM that Paint sends.
void Redraw(HWND hwnd)
{
    NotifyChange(hwnd, Change::State);
    if (TypeOf(hwnd) == BS_OWNERDRAW)
        InvalidateRect(hwnd, nullptr, FALSE);
}

void SetPushed(HWND hwnd, ButtonState& b, bool pushed)
{
    // Held keys and mouse moves ask for the same state over and over; leaving here spares a redraw
    // for each.
    if (b.pushed == pushed)
        return;
    b.pushed = pushed;
    Redraw(hwnd);
}

void SetCheck(HWND hwnd, ButtonState& b, WPARAM value)
{
    UINT type = TypeOf(hwnd);
    // Clamped to what the type keeps: BM_SETCHECK with 2 stores 1 in a two-state check box and 0
    // in a push button.
    UINT check = static_cast<UINT>(value) > MaxCheck(type) ? MaxCheck(type) : static_cast<UINT>(value);
    // Done before the test for an unchanged check, so the tab stop is put right even when the
    // check already has the wanted value.
    if (IsRadio(type))
    {
        // A checked radio button is where Tab enters its group.
        DWORD style = StyleOf(hwnd);
        DWORD wanted = check ? (style | WS_TABSTOP) : (style & ~static_cast<DWORD>(WS_TABSTOP));
        if (wanted != style)
            SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
    }
    if (b.check == check)
        return;
    b.check = check;
    Redraw(hwnd);
}

// Unchecks the other automatic radio buttons of hwnd's group: its siblings
// from the nearest WS_GROUP window at or before it up to the next one.
void UncheckGroup(HWND hwnd)
{
    HWND first = hwnd;
    while (!(StyleOf(first) & WS_GROUP))
    {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev)
            break;
        first = prev;
    }
    for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT))
    {
        // The first window may carry WS_GROUP itself, hence the exception. With siblings A
        // (WS_GROUP), B, C, D (WS_GROUP) and a click on C, the walk starts at A, unchecks A and B,
        // skips C and stops at D.
        if (w != first && (StyleOf(w) & WS_GROUP))
            break;
        if (w == hwnd || (StyleOf(w) & BS_TYPEMASK) != BS_AUTORADIOBUTTON)
            continue;
        // The low style bits mean something else in other window classes, so a static or an edit
        // could match BS_AUTORADIOBUTTON by chance; the dialog code settles it.
        if (SendMessageA(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            SendMessageA(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// What a completed click does: the automatic types change their check,
// then the parent hears BN_CLICKED.
void Click(HWND hwnd)
{
    ButtonState* b = StateOf<ButtonState>(hwnd);
    if (!b)
        return;
    switch (TypeOf(hwnd))
    {
    case BS_AUTOCHECKBOX:
        SendMessageA(hwnd, BM_SETCHECK, b->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Cycles 0, 1, 2 and back to 0.
        SendMessageA(hwnd, BM_SETCHECK, b->check == BST_INDETERMINATE ? 0 : b->check + 1, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroup(hwnd);
        break;
    // BS_CHECKBOX, BS_3STATE and BS_RADIOBUTTON keep their check here; changing it is left to the
    // parent.
    default:
        break;
    }
    // The messages above can run a subclass's code, which may have destroyed the button.
    if (IsWindow(hwnd))
        NotifyParent(hwnd, BN_CLICKED);
}

bool Inside(HWND hwnd, LPARAM lParam)
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    // The coordinates are signed: with the mouse captured, a pointer left of or above the button
    // gives negative values.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The right and bottom edges are outside: a button 80 wide takes x from 0 to 79.
    return p.x >= rc.left && p.x < rc.right && p.y >= rc.top && p.y < rc.bottom;
}

void Paint(HWND hwnd, ButtonState& b, UINT msg, WPARAM wParam)
{
    PaintScope paint(hwnd, msg, wParam);
    UINT type = TypeOf(hwnd);
    if (type == BS_OWNERDRAW)
    {
        DRAWITEMSTRUCT dis = DrawEntireRecord(hwnd, ODT_BUTTON, paint.Dc());
        // Added to the state bits DrawEntireRecord has already set, not put in their place.
        dis.itemState |= (b.pushed ? ODS_SELECTED : 0) | (b.focused ? ODS_FOCUS : 0);
        SendDrawItem(GetParent(hwnd), dis);
        return;
    }
    bool pushLike = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_PUSHBOX || type == BS_SPLITBUTTON ||
                    type == BS_DEFSPLITBUTTON || type == BS_COMMANDLINK || type == BS_DEFCOMMANDLINK ||
                    type == BS_USERBUTTON;
    RequestColors(hwnd, pushLike ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, paint.Dc());
}

LRESULT ButtonDown(HWND hwnd, ButtonState* b)
{
    if (!IsWindowEnabled(hwnd) || TypeOf(hwnd) == BS_GROUPBOX)
        return 0;
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    // SetFocus runs the focus handlers and, under BS_NOTIFY, the parent's BN_SETFOCUS code before
    // it returns, so the caller's pointer may be stale.
    b = StateOf<ButtonState>(hwnd);
    if (!b)
        return 0;
    b->mouseDown = true;
    // With the capture, moves and the release reach this button even when the pointer has left it.
    SetCapture(hwnd);
    SetPushed(hwnd, *b, true);
    return 0;
}

LRESULT ButtonUp(HWND hwnd, ButtonState* b, LPARAM lParam)
{
    if (!b->mouseDown)
        return 0;
    // BM_CLICK passes the point (0, 0), which would count as outside in a button with an empty
    // client area.
    bool inside = b->fromClickMessage || Inside(hwnd, lParam);
    // Cleared before the capture goes, because ReleaseCapture sends WM_CAPTURECHANGED, whose
    // handler takes a set flag for a cancelled press.
    b->mouseDown = false;
    SetPushed(hwnd, *b, false);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (inside && IsWindowEnabled(hwnd))
        Click(hwnd);
    return 0;
}

} // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
    {
        CreateState<ButtonState>(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ButtonState* b = StateOf<ButtonState>(hwnd);
    // Messages that come before WM_NCCREATE or after WM_NCDESTROY find no state and get the
    // default handling.
    if (!b)
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    switch (msg)
    {
    case WM_NCDESTROY:
        DestroyState<ButtonState>(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
        return DialogCode(TypeOf(hwnd));
    case WM_NCHITTEST:
        // Lets the mouse through to the controls that the group box surrounds.
        if (TypeOf(hwnd) == BS_GROUPBOX)
            return HTTRANSPARENT;
        break;
    case WM_SETFONT:
        b->font.Set(reinterpret_cast<HFONT>(wParam));
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(b->font.font);

    case WM_LBUTTONDBLCLK:
    {
        UINT type = TypeOf(hwnd);
        if ((StyleOf(hwnd) & BS_NOTIFY) || type == BS_RADIOBUTTON || type == BS_USERBUTTON || type == BS_OWNERDRAW)
        {
            if (IsWindowEnabled(hwnd))
                NotifyParent(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        // The other types take the second press of a double click as an ordinary one, so a fast
        // double click on an automatic check box toggles it twice.
        return ButtonDown(hwnd, b);
    }
    case WM_LBUTTONDOWN:
        return ButtonDown(hwnd, b);
    case WM_MOUSEMOVE:
        if (b->mouseDown && GetCapture() == hwnd)
            SetPushed(hwnd, *b, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP:
        return ButtonUp(hwnd, b, lParam);
    case WM_CAPTURECHANGED:
        // Another window took the capture in mid-press: the press is dropped without a click.
        if (b->mouseDown && reinterpret_cast<HWND>(lParam) != hwnd)
        {
            b->mouseDown = false;
            SetPushed(hwnd, *b, false);
        }
        return 0;

    case WM_KEYDOWN:
        if (wParam == VK_SPACE && IsWindowEnabled(hwnd) && TypeOf(hwnd) != BS_GROUPBOX)
        {
            b->spaceDown = true;
            SetPushed(hwnd, *b, true);
        }
        return 0;
    case WM_KEYUP:
        // A space pressed while another window had the focus and released here does not click.
        if (wParam == VK_SPACE && b->spaceDown)
        {
            b->spaceDown = false;
            SetPushed(hwnd, *b, false);
            if (IsWindowEnabled(hwnd))
                Click(hwnd);
        }
        return 0;
    case WM_CHAR:
        return 0;

    case WM_SETFOCUS:
        b->focused = true;
        Redraw(hwnd);
        if (StyleOf(hwnd) & BS_NOTIFY)
            NotifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        b->focused = false;
        b->spaceDown = false;
        if (b->mouseDown)
        {
            b->mouseDown = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        // ReleaseCapture above may have run code that destroyed the button.
        if ((b = StateOf<ButtonState>(hwnd)) == nullptr)
            return 0;
        // Set directly, so that the one Redraw below covers both the released look and the lost
        // focus.
        b->pushed = false;
        Redraw(hwnd);
        if (StyleOf(hwnd) & BS_NOTIFY)
            NotifyParent(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        if (!wParam)
        {
            b->mouseDown = b->spaceDown = false;
            SetPushed(hwnd, *b, false);
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    case WM_PAINT:
    case WM_PRINTCLIENT:
        Paint(hwnd, *b, msg, wParam);
        return 0;

    case BM_GETCHECK:
        // A type without a check answers 0 even if b->check still holds a value from before
        // BM_SETSTYLE changed the type.
        return static_cast<LRESULT>(MaxCheck(TypeOf(hwnd)) ? b->check : BST_UNCHECKED);
    case BM_SETCHECK:
        SetCheck(hwnd, *b, wParam);
        return 0;
    case BM_GETSTATE:
        // A checked box with the focus answers 1 | 8 = 9; while pressed, 4 more.
        return static_cast<LRESULT>((MaxCheck(TypeOf(hwnd)) ? b->check : 0) | (b->pushed ? BST_PUSHED : 0) |
                                    (b->focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
        SetPushed(hwnd, *b, wParam != 0);
        return 0;
    case BM_SETSTYLE:
    {
        DWORD style = StyleOf(hwnd);
        // Replaces the type bits alone; BS_NOTIFY and the window styles stay as they are.
        DWORD wanted = (style & ~static_cast<DWORD>(BS_TYPEMASK)) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        if (wanted != style)
            SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
        if ((b = StateOf<ButtonState>(hwnd)) != nullptr)
            Redraw(hwnd);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case BM_CLICK:
    {
        // A click as a person makes it: the button's own mouse messages.
        if (!IsWindowEnabled(hwnd) || b->dontClick)
            return 0;
        SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        if ((b = StateOf<ButtonState>(hwnd)) == nullptr)
            return 0;
        b->fromClickMessage = true;
        SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
        // The click may have closed the dialog and the button with it, so the flag is cleared only
        // if the state still exists.
        if ((b = StateOf<ButtonState>(hwnd)) != nullptr)
            b->fromClickMessage = false;
        return 0;
    }
    case BM_SETDONTCLICK:
        b->dontClick = wParam != 0;
        return 0;
    case BM_SETIMAGE:
    {
        LRESULT old = 0;
        if (wParam == IMAGE_BITMAP)
        {
            old = reinterpret_cast<LRESULT>(b->bitmap);
            b->bitmap = reinterpret_cast<HBITMAP>(lParam);
        }
        else if (wParam == IMAGE_ICON)
        {
            old = reinterpret_cast<LRESULT>(b->icon);
            b->icon = reinterpret_cast<HICON>(lParam);
        }
        else
        {
            return 0;
        }
        Redraw(hwnd);
        return old;
    }
    case BM_GETIMAGE:
        if (wParam == IMAGE_BITMAP)
            return reinterpret_cast<LRESULT>(b->bitmap);
        if (wParam == IMAGE_ICON)
            return reinterpret_cast<LRESULT>(b->icon);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace win32ui::controls
