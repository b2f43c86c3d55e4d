// The combo box: simple (list always shown), drop-down (an edit and a list
// that opens) and drop-down list (a list that opens, whose chosen item is
// the window's text). Its items live in its list, a "ComboLBox" window: a
// child for the simple style, a pop-up the combo box shows and hides for the
// others; its edit is an "Edit" child with id CBID_EDIT.
//
// As at home, a drop-down combo box keeps the height of its selection
// field; the height it is made or moved with is the height it has dropped
// (CB_GETDROPPEDCONTROLRECT).
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "controls/basic/ControlSupport.h"

namespace win32ui::controls
{
namespace
{

struct ComboState
{
    HWND list = nullptr;
    HWND edit = nullptr;
    bool dropped = false;
    bool focused = false;
    bool resizing = false; // the combo box sizes itself
    int fieldHeight = 15;  // CB_GETITEMHEIGHT(-1)
    int droppedHeight = 0; // the whole dropped height, field included
    int droppedWidth = 0;
    FontSlot font;
};

constexpr int kFieldFrame = 6;   // the field's frame, both edges
constexpr int kButtonWidth = 17; // the drop-down arrow button
constexpr int kMaxItemHeight = 255;

ComboState* State(HWND hwnd)
{
    return StateOf<ComboState>(hwnd);
}

DWORD TypeOf(HWND hwnd)
{
    DWORD type = StyleOf(hwnd) & 3;
    return type == 0 ? CBS_SIMPLE : type;
}

int FixedHeight(const ComboState& s)
{
    return s.fieldHeight + kFieldFrame;
}

int WindowWidth(HWND hwnd)
{
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return rc.right - rc.left;
}

int WindowHeight(HWND hwnd)
{
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    return rc.bottom - rc.top;
}

std::string ItemText(HWND list, int index)
{
    LRESULT len = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (len == LB_ERR || len < 0 || !(StyleOf(list) & LBS_HASSTRINGS))
        return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(len) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data());
}

int CurSel(const ComboState& s)
{
    LRESULT r = SendMessageA(s.list, LB_GETCURSEL, 0, 0);
    return r == LB_ERR ? -1 : static_cast<int>(r);
}

// The text the combo box shows for its selection: the edit's for the styles
// with one, the chosen item's for a drop-down list. The registry keeps it
// too, so GetWindowTextA reads it however it asks.
void ShowSelection(HWND hwnd, ComboState& s)
{
    int sel = CurSel(s);
    std::string text = sel >= 0 ? ItemText(s.list, sel) : std::string();
    if (s.edit)
    {
        SendMessageA(s.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageA(s.edit, EM_SETSEL, 0, -1);
    }
    if (State(hwnd) == &s)
        StoreWindowText(hwnd, text);
    NotifyChange(hwnd, Change::State);
}

std::string WindowText(HWND w)
{
    int len = GetWindowTextLengthA(w);
    std::vector<char> buffer(static_cast<std::size_t>(std::max(0, len)) + 1, '\0');
    GetWindowTextA(w, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data());
}

void StoreEditText(HWND hwnd, ComboState& s)
{
    if (s.edit)
        StoreWindowText(hwnd, WindowText(s.edit));
}

// Selects an item (-1: none) as a person or the code does; only a person's
// choice is reported with CBN_SELCHANGE.
void Select(HWND hwnd, ComboState& s, int index, bool byUser)
{
    SendMessageA(s.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowSelection(hwnd, s);
    if (byUser && State(hwnd))
        NotifyParent(hwnd, CBN_SELCHANGE);
}

void PlaceChildren(HWND hwnd, ComboState& s)
{
    SIZE size = ClientSize(hwnd);
    DWORD type = TypeOf(hwnd);
    if (s.edit)
    {
        // A drop-down's edit sits inside the field's frame, left of the
        // button, as at home; a simple box's edit is its whole top line.
        const int inset = type == CBS_SIMPLE ? 0 : kFieldFrame / 2;
        int width = type == CBS_SIMPLE ? size.cx : std::max(0, static_cast<int>(size.cx) - kButtonWidth - kFieldFrame);
        SetWindowPos(s.edit, nullptr, inset, inset, width, s.fieldHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (type == CBS_SIMPLE && s.list)
    {
        int top = s.fieldHeight + kFieldFrame / 2;
        SetWindowPos(s.list, nullptr, 0, top, size.cx, std::max(0, static_cast<int>(size.cy) - top),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void FixHeight(HWND hwnd, ComboState& s)
{
    if (TypeOf(hwnd) == CBS_SIMPLE || WindowHeight(hwnd) == FixedHeight(s))
        return;
    s.resizing = true;
    SetWindowPos(hwnd, nullptr, 0, 0, WindowWidth(hwnd), FixedHeight(s), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (ComboState* now = State(hwnd))
        now->resizing = false;
}

void DropDown(HWND hwnd, ComboState& s)
{
    if (s.dropped || TypeOf(hwnd) == CBS_SIMPLE)
        return;
    NotifyParent(hwnd, CBN_DROPDOWN);
    ComboState* now = State(hwnd);
    if (now != &s || !IsWindow(s.list))
        return;
    s.dropped = true;
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    int width = std::max(static_cast<int>(rc.right - rc.left), s.droppedWidth);
    int height = std::max(s.droppedHeight - static_cast<int>(rc.bottom - rc.top),
                          static_cast<int>(SendMessageA(s.list, LB_GETITEMHEIGHT, 0, 0)) + 2);
    SetWindowPos(s.list, HWND_TOP, rc.left, rc.bottom, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    int sel = CurSel(s);
    if (sel >= 0)
        SendMessageA(s.list, LB_SETCARETINDEX, static_cast<WPARAM>(sel), 0);
    NotifyChange(hwnd, Change::State);
}

// Closes the dropped list: CBN_SELENDOK when a choice was made,
// CBN_SELENDCANCEL when not, then CBN_CLOSEUP.
void CloseUp(HWND hwnd, ComboState& s, bool ok)
{
    if (!s.dropped)
        return;
    s.dropped = false;
    HWND list = s.list;
    NotifyParent(hwnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (IsWindow(list))
        ShowWindow(list, SW_HIDE);
    if (!IsWindow(hwnd))
        return;
    NotifyChange(hwnd, Change::State);
    NotifyParent(hwnd, CBN_CLOSEUP);
}

int PageSize(HWND hwnd, ComboState& s)
{
    int itemHeight = std::max(1, static_cast<int>(SendMessageA(s.list, LB_GETITEMHEIGHT, 0, 0)));
    int listHeight =
        TypeOf(hwnd) == CBS_SIMPLE ? static_cast<int>(ClientSize(s.list).cy) : s.droppedHeight - WindowHeight(hwnd);
    return std::max(1, listHeight / itemHeight);
}

void OnKeyDown(HWND hwnd, ComboState& s, WPARAM vk)
{
    switch (vk)
    {
    case VK_F4:
        if (s.dropped)
            CloseUp(hwnd, s, true);
        else
            DropDown(hwnd, s);
        return;
    case VK_RETURN:
        CloseUp(hwnd, s, true);
        return;
    case VK_ESCAPE:
        CloseUp(hwnd, s, false);
        return;
    default:
        break;
    }
    // Home and End belong to the edit of a combo box that has one.
    if (s.edit && (vk == VK_HOME || vk == VK_END))
        return;
    int count = static_cast<int>(SendMessageA(s.list, LB_GETCOUNT, 0, 0));
    if (count <= 0)
        return;
    int sel = CurSel(s);
    int to = 0;
    if (ListKeyTarget(vk, sel, PageSize(hwnd, s), count, to) && to != sel)
        Select(hwnd, s, to, true);
}

// A drop-down list chooses by the first letter, as at home: the next item
// after the selection that begins with it.
void OnChar(HWND hwnd, ComboState& s, WPARAM ch)
{
    if (s.edit || ch < 0x20)
        return;
    std::string prefix(1, static_cast<char>(ch));
    LRESULT found =
        SendMessageA(s.list, LB_FINDSTRING, static_cast<WPARAM>(CurSel(s)), reinterpret_cast<LPARAM>(prefix.c_str()));
    if (found != LB_ERR && found != CurSel(s))
        Select(hwnd, s, static_cast<int>(found), true);
}

void OnEditCommand(HWND hwnd, ComboState& s, int code)
{
    switch (code)
    {
    case EN_SETFOCUS:
        if (!s.focused)
        {
            s.focused = true;
            NotifyParent(hwnd, CBN_SETFOCUS);
        }
        break;
    case EN_KILLFOCUS:
        if (s.focused)
        {
            s.focused = false;
            CloseUp(hwnd, s, false);
            if (IsWindow(hwnd))
                NotifyParent(hwnd, CBN_KILLFOCUS);
        }
        break;
    case EN_UPDATE:
        NotifyParent(hwnd, CBN_EDITUPDATE);
        break;
    case EN_CHANGE:
    {
        // Typing in the edit moves the open list to the first item the text
        // begins; a closed list loses its selection, as at home.
        StoreEditText(hwnd, s);
        if (s.dropped)
        {
            std::string text = WindowText(s.edit);
            LRESULT found = !text.empty() ? SendMessageA(s.list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                         reinterpret_cast<LPARAM>(text.c_str()))
                                          : LB_ERR;
            SendMessageA(s.list, LB_SETCURSEL, static_cast<WPARAM>(found == LB_ERR ? -1 : found), 0);
        }
        else
        {
            SendMessageA(s.list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        }
        NotifyChange(hwnd, Change::State);
        NotifyParent(hwnd, CBN_EDITCHANGE);
        break;
    }
    default:
        break;
    }
}

// The combo box's styles its list and its edit take over, each as its own.
struct StyleRow
{
    DWORD combo;
    DWORD part;
};

constexpr StyleRow kListStyles[] = {
    {CBS_SORT, LBS_SORT},
    {CBS_HASSTRINGS, LBS_HASSTRINGS},
    {CBS_OWNERDRAWFIXED, LBS_OWNERDRAWFIXED},
    {CBS_OWNERDRAWVARIABLE, LBS_OWNERDRAWVARIABLE},
    {CBS_DISABLENOSCROLL, LBS_DISABLENOSCROLL},
};

constexpr StyleRow kEditStyles[] = {
    {CBS_AUTOHSCROLL, ES_AUTOHSCROLL},
    {CBS_UPPERCASE, ES_UPPERCASE},
    {CBS_LOWERCASE, ES_LOWERCASE},
    {WS_DISABLED, WS_DISABLED},
};

template <std::size_t N>
DWORD PartStyle(DWORD comboStyle, const StyleRow (&rows)[N])
{
    DWORD style = 0;
    for (const StyleRow& row : rows)
        if (comboStyle & row.combo)
            style |= row.part;
    return style;
}

LRESULT OnCreate(HWND hwnd, ComboState& s, const CREATESTRUCTA* cs)
{
    DWORD style = static_cast<DWORD>(cs->style);
    DWORD type = TypeOf(hwnd);
    s.fieldHeight = s.font.metrics.height + 2;
    s.droppedHeight = cs->cy;

    DWORD listStyle =
        WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_COMBOBOX | LBS_NOINTEGRALHEIGHT | PartStyle(style, kListStyles);
    // A list that is not owner-drawn always keeps strings.
    if (!(listStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)))
        listStyle |= LBS_HASSTRINGS;

    HWND list;
    if (type == CBS_SIMPLE)
        list = CreateWindowExA(0, WC_COMBOLBOXA, nullptr, listStyle | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(CBID_LISTBOX)), cs->hInstance, hwnd);
    else
        list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_COMBOLBOXA, nullptr, listStyle | WS_POPUP, 0, 0, 0,
                               0, hwnd, nullptr, cs->hInstance, hwnd);
    ComboState* now = State(hwnd);
    if (now != &s || !list)
        return -1;
    s.list = list;

    if (type != CBS_DROPDOWNLIST)
    {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_LEFT | PartStyle(style, kEditStyles);
        const char* text = cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "";
        HWND edit = CreateWindowExA(0, WC_EDITA, text, editStyle, 0, 0, 0, 0, hwnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(CBID_EDIT)), cs->hInstance, nullptr);
        if (State(hwnd) != &s || !edit)
            return -1;
        s.edit = edit;
        StoreEditText(hwnd, s);
    }
    else
    {
        StoreWindowText(hwnd, std::string());
    }
    FixHeight(hwnd, s);
    PlaceChildren(hwnd, s);
    return 0;
}

// A combo box whose kind changes after it was made (the class libraries set
// their Style after creating the window) gets the field of its new kind: a
// drop-down list none of its own to type in, the others their edit. Left
// with the old edit, a drop-down list would take the focus into it, and
// clicks and typed letters would go to a field that is not shown.
void MatchEditToKind(HWND hwnd, ComboState& s)
{
    const bool wantsEdit = TypeOf(hwnd) != CBS_DROPDOWNLIST;
    if (wantsEdit == (s.edit != nullptr))
        return;
    if (!wantsEdit)
    {
        HWND edit = s.edit;
        const bool focused = GetFocus() == edit;
        s.edit = nullptr;
        s.focused = false;
        DestroyWindow(edit);
        if (State(hwnd) != &s)
            return;
        ShowSelection(hwnd, s);
        if (State(hwnd) == &s && focused)
            SetFocus(hwnd);
        return;
    }
    const std::string text = WindowText(hwnd);
    const DWORD style = StyleOf(hwnd);
    HWND edit =
        CreateWindowExA(0, WC_EDITA, text.c_str(), WS_CHILD | WS_VISIBLE | ES_LEFT | PartStyle(style, kEditStyles), 0,
                        0, 0, 0, hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(CBID_EDIT)), nullptr, nullptr);
    if (State(hwnd) != &s || !edit)
        return;
    s.edit = edit;
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(s.font.font), FALSE);
    PlaceChildren(hwnd, s);
    if (State(hwnd) == &s && GetFocus() == hwnd)
        SetFocus(edit);
}

void OnSetFont(HWND hwnd, ComboState& s, WPARAM wParam, LPARAM lParam)
{
    s.font.Set(reinterpret_cast<HFONT>(wParam));
    s.fieldHeight = s.font.metrics.height + 2;
    if (s.edit)
        SendMessageA(s.edit, WM_SETFONT, wParam, lParam);
    if (s.list)
        SendMessageA(s.list, WM_SETFONT, wParam, lParam);
    if (State(hwnd) != &s)
        return;
    FixHeight(hwnd, s);
    PlaceChildren(hwnd, s);
    NotifyChange(hwnd, Change::State);
}

LRESULT OnSetText(HWND hwnd, ComboState& s, LPARAM lParam)
{
    if (s.edit)
    {
        LRESULT r = SendMessageA(s.edit, WM_SETTEXT, 0, lParam);
        if (State(hwnd) == &s)
            StoreEditText(hwnd, s);
        return r;
    }
    // A drop-down list has no text of its own: the text names an item.
    LRESULT found = SendMessageA(s.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
    if (found == LB_ERR)
        return CB_ERR;
    Select(hwnd, s, static_cast<int>(found), false);
    return TRUE;
}

LRESULT OnGetText(HWND hwnd, ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (s.edit)
        return SendMessageA(s.edit, msg, wParam, lParam);
    (void)hwnd;
    int sel = CurSel(s);
    std::string text = sel >= 0 ? ItemText(s.list, sel) : std::string();
    if (msg == WM_GETTEXTLENGTH)
        return static_cast<LRESULT>(text.size());
    return CopyTextOut(text, wParam, lParam);
}

void Paint(HWND hwnd, ComboState& s, UINT msg, WPARAM wParam)
{
    PaintScope paint(hwnd, msg, wParam);
    DWORD style = StyleOf(hwnd);
    if (!s.edit && (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))
    {
        // The selection field of an owner-drawn drop-down list.
        int sel = CurSel(s);
        DRAWITEMSTRUCT dis = DrawEntireRecord(hwnd, ODT_COMBOBOX, paint.Dc());
        dis.itemID = static_cast<UINT>(sel);
        dis.itemState |= ODS_COMBOBOXEDIT | (s.focused ? ODS_SELECTED | ODS_FOCUS : 0);
        dis.rcItem.right = std::max(dis.rcItem.left, dis.rcItem.right - kButtonWidth);
        dis.itemData = sel >= 0 ? static_cast<ULONG_PTR>(SendMessageA(s.list, LB_GETITEMDATA, sel, 0)) : 0;
        SendDrawItem(GetParent(hwnd), dis);
        return;
    }
    RequestColors(hwnd, IsWindowEnabled(hwnd) ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, paint.Dc());
}

} // namespace

void ComboPickItem(HWND combo, int index)
{
    ComboState* s = State(combo);
    if (!s || !IsWindowEnabled(combo))
        return;
    bool changed = CurSel(*s) != index;
    SendMessageA(s->list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowSelection(combo, *s);
    if (changed && State(combo))
        NotifyParent(combo, CBN_SELCHANGE);
    if ((s = State(combo)) != nullptr)
        CloseUp(combo, *s, true);
}

bool ComboOwnsWindow(HWND combo, HWND w)
{
    ComboState* s = State(combo);
    return s && w && (w == combo || w == s->list || w == s->edit);
}

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
    {
        CreateState<ComboState>(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ComboState* s = State(hwnd);
    if (!s)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Until its list is made, the combo box answers only the window's own
    // messages.
    if (!s->list && msg != WM_CREATE)
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    switch (msg)
    {
    case WM_CREATE:
        // Made once: a WM_CREATE sent again (or without its record) makes
        // no second list and edit.
        if (s->list || !lParam)
            return s->list ? 0 : -1;
        return OnCreate(hwnd, *s, reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_DESTROY:
    {
        // The pop-up list is no child of the combo box: it goes with it.
        HWND list = s->list;
        s->dropped = false;
        if (TypeOf(hwnd) != CBS_SIMPLE && IsWindow(list))
            DestroyWindow(list);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
        DestroyState<ComboState>(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    case WM_STYLECHANGED:
        if (wParam == static_cast<WPARAM>(GWL_STYLE))
        {
            MatchEditToKind(hwnd, *s);
            if ((s = State(hwnd)) != nullptr)
                NotifyChange(hwnd, Change::State);
        }
        return 0;
    case WM_WINDOWPOSCHANGING:
    {
        WINDOWPOS* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (wp && !(wp->flags & SWP_NOSIZE) && TypeOf(hwnd) != CBS_SIMPLE && !s->resizing)
        {
            s->droppedHeight = wp->cy;
            wp->cy = FixedHeight(*s);
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_SIZE:
        if (TypeOf(hwnd) != CBS_SIMPLE && !s->resizing && WindowHeight(hwnd) != FixedHeight(*s))
        {
            s->droppedHeight = WindowHeight(hwnd);
            FixHeight(hwnd, *s);
        }
        if ((s = State(hwnd)) != nullptr)
            PlaceChildren(hwnd, *s);
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    case WM_SETTEXT:
        return OnSetText(hwnd, *s, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return OnGetText(hwnd, *s, msg, wParam, lParam);
    case WM_SETFONT:
        OnSetFont(hwnd, *s, wParam, lParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font.font);
    case WM_ENABLE:
        if (s->edit)
            EnableWindow(s->edit, wParam != 0);
        if ((s = State(hwnd)) != nullptr)
            EnableWindow(s->list, wParam != 0);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
    {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        const MSG* m = reinterpret_cast<const MSG*>(lParam);
        if (m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE) && s->dropped)
            code |= DLGC_WANTMESSAGE;
        return code;
    }

    case WM_SETFOCUS:
        if (s->edit)
        {
            SetFocus(s->edit);
            return 0;
        }
        if (!s->focused)
        {
            s->focused = true;
            NotifyChange(hwnd, Change::State);
            NotifyParent(hwnd, CBN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS:
        if (s->edit || ComboOwnsWindow(hwnd, reinterpret_cast<HWND>(wParam)))
            return 0;
        if (s->focused)
        {
            s->focused = false;
            CloseUp(hwnd, *s, false);
            if (IsWindow(hwnd))
            {
                NotifyChange(hwnd, Change::State);
                NotifyParent(hwnd, CBN_KILLFOCUS);
            }
        }
        return 0;

    case WM_KEYDOWN:
        if (IsWindowEnabled(hwnd))
            OnKeyDown(hwnd, *s, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if ((wParam == VK_DOWN || wParam == VK_UP) && IsWindowEnabled(hwnd))
        {
            if (s->dropped)
                CloseUp(hwnd, *s, true);
            else
                DropDown(hwnd, *s);
            return 0;
        }
        break;
    case WM_CHAR:
        if (IsWindowEnabled(hwnd))
            OnChar(hwnd, *s, wParam);
        return 0;
    case WM_MOUSEWHEEL:
    {
        // The dropped list scrolls; a closed box with the focus steps its
        // selection a notch at a time, as the arrow keys do; one without
        // the focus leaves its value alone and passes the turn on.
        if (s->dropped)
            return SendMessageA(s->list, msg, wParam, lParam);
        const HWND focus = GetFocus();
        if (focus == nullptr || !ComboOwnsWindow(hwnd, focus) || !IsWindowEnabled(hwnd))
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        const int notches = static_cast<short>(HIWORD(wParam)) / kWheelDelta;
        for (int i = 0; i < std::abs(notches) && (s = State(hwnd)) != nullptr; ++i)
            OnKeyDown(hwnd, *s, notches > 0 ? VK_UP : VK_DOWN);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        if (!IsWindowEnabled(hwnd))
            return 0;
        HWND focusTarget = s->edit ? s->edit : hwnd;
        if (GetFocus() != focusTarget)
            SetFocus(hwnd);
        if ((s = State(hwnd)) == nullptr)
            return 0;
        DWORD type = TypeOf(hwnd);
        bool onButton = GET_X_LPARAM(lParam) >= static_cast<int>(ClientSize(hwnd).cx) - kButtonWidth;
        if (type == CBS_DROPDOWNLIST || (type == CBS_DROPDOWN && onButton))
        {
            if (s->dropped)
                CloseUp(hwnd, *s, true);
            else
                DropDown(hwnd, *s);
        }
        return 0;
    }
    case WM_COMMAND:
        if (s->edit && reinterpret_cast<HWND>(lParam) == s->edit)
        {
            OnEditCommand(hwnd, *s, HIWORD(wParam));
            return 0;
        }
        break;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        Paint(hwnd, *s, msg, wParam);
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
        // The edit part asks its combo box, which asks its own parent.
        if (HWND parent = GetParent(hwnd))
            return SendMessageA(parent, msg, wParam, lParam);
        break;

    // ----------------------------------------------- items, through the list
    case CB_ADDSTRING:
        return SendMessageA(s->list, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
        return SendMessageA(s->list, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING:
    {
        int before = CurSel(*s);
        LRESULT r = SendMessageA(s->list, LB_DELETESTRING, wParam, lParam);
        if ((s = State(hwnd)) != nullptr && !s->edit && CurSel(*s) != before)
            ShowSelection(hwnd, *s);
        return r;
    }
    case CB_RESETCONTENT:
        SendMessageA(s->list, LB_RESETCONTENT, 0, 0);
        if ((s = State(hwnd)) != nullptr)
            ShowSelection(hwnd, *s);
        return CB_OKAY;
    case CB_GETCOUNT:
        return SendMessageA(s->list, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return SendMessageA(s->list, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL:
    {
        LRESULT r = SendMessageA(s->list, LB_SETCURSEL, wParam, 0);
        if (r == LB_ERR)
            SendMessageA(s->list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        if ((s = State(hwnd)) != nullptr)
            ShowSelection(hwnd, *s);
        return r == LB_ERR ? CB_ERR : r;
    }
    case CB_GETLBTEXT:
        return SendMessageA(s->list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return SendMessageA(s->list, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING:
        return SendMessageA(s->list, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return SendMessageA(s->list, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING:
    {
        LRESULT found = SendMessageA(s->list, LB_FINDSTRING, wParam, lParam);
        if (found == LB_ERR)
            return CB_ERR;
        if ((s = State(hwnd)) != nullptr)
            Select(hwnd, *s, static_cast<int>(found), false);
        return found;
    }
    case CB_GETITEMDATA:
        return SendMessageA(s->list, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA:
        return SendMessageA(s->list, LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX:
        return SendMessageA(s->list, LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX:
        return SendMessageA(s->list, LB_SETTOPINDEX, wParam, 0);
    case CB_GETHORIZONTALEXTENT:
        return SendMessageA(s->list, LB_GETHORIZONTALEXTENT, 0, 0);
    case CB_SETHORIZONTALEXTENT:
        return SendMessageA(s->list, LB_SETHORIZONTALEXTENT, wParam, 0);
    case CB_GETITEMHEIGHT:
        if (IntArg(wParam) == -1)
            return s->fieldHeight;
        return SendMessageA(s->list, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETITEMHEIGHT:
    {
        if (IntArg(wParam) != -1)
        {
            LRESULT r = SendMessageA(s->list, LB_SETITEMHEIGHT, wParam, lParam);
            return r == LB_ERR ? CB_ERR : CB_OKAY;
        }
        int height = IntArg(lParam);
        if (height <= 0 || height > kMaxItemHeight)
            return CB_ERR;
        s->fieldHeight = height;
        FixHeight(hwnd, *s);
        if ((s = State(hwnd)) != nullptr)
            PlaceChildren(hwnd, *s);
        return CB_OKAY;
    }

    // ------------------------------------------------------ the drop-down
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown(hwnd, *s);
        else
            CloseUp(hwnd, *s, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
    {
        RECT* out = reinterpret_cast<RECT*>(lParam);
        if (!out)
            return CB_ERR;
        GetWindowRect(hwnd, out);
        if (TypeOf(hwnd) != CBS_SIMPLE)
            out->bottom = out->top + std::max(s->droppedHeight, static_cast<int>(out->bottom - out->top));
        out->right = out->left + std::max(static_cast<int>(out->right - out->left), s->droppedWidth);
        return TRUE;
    }
    case CB_SETDROPPEDWIDTH:
    {
        int width = IntArg(wParam);
        if (width < 0)
            return CB_ERR;
        s->droppedWidth = width;
        NotifyChange(hwnd, Change::State);
        return std::max(width, WindowWidth(hwnd));
    }
    case CB_GETDROPPEDWIDTH:
        return std::max(s->droppedWidth, WindowWidth(hwnd));

    // --------------------------------------------------------- the edit
    case CB_LIMITTEXT:
        if (s->edit)
            SendMessageA(s->edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        if (!s->edit)
            return CB_ERR;
        return SendMessageA(s->edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
    {
        if (!s->edit)
            return CB_ERR;
        // Both ends are 16-bit here; -1 keeps its home meaning.
        int start = static_cast<SHORT>(LOWORD(lParam));
        int end = static_cast<SHORT>(HIWORD(lParam));
        SendMessageA(s->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(start)), static_cast<LPARAM>(end));
        return TRUE;
    }
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace win32ui::controls
