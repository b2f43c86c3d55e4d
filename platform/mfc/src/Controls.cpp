// The standard control wrappers: each call is the control's message.
#include "Internal.h"

// These lines tie each wrapper to CWnd for run-time type checks. The wrappers shown here keep no
// state of their own: every call asks the control, so a value cannot go stale.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace
{

// Widens through INT_PTR so that the sign is kept: -1, which many list messages take as "none" or
// "from the start", stays -1 in a 64-bit WPARAM instead of becoming 4294967295.
WPARAM W(int v)
{
    return static_cast<WPARAM>(static_cast<INT_PTR>(v));
}

LPARAM L(LPCSTR text)
{
    return reinterpret_cast<LPARAM>(text);
}

} // namespace

// ---------------------------------------------------------------- CStatic
BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parentWnd, UINT id)
{
    // The window class name selects the system control; the same pattern serves the other Create
    // methods.
    return CWnd::Create("STATIC", text, style, rect, parentWnd, id);
}

// Returns the handle shown before, or null. The wrapper destroys neither bitmap, so the caller has
// to keep track of both.
HBITMAP CStatic::SetBitmap(HBITMAP bitmap)
{
    return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CStatic::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0));
}

// As with SetBitmap, the previous handle comes back; IMAGE_ICON tells the control which kind of
// handle it gets.
HICON CStatic::SetIcon(HICON icon)
{
    return reinterpret_cast<HICON>(SendMessage(STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}

HICON CStatic::GetIcon() const
{
    return reinterpret_cast<HICON>(SendMessage(STM_GETIMAGE, IMAGE_ICON, 0));
}

// ---------------------------------------------------------------- CButton
BOOL CButton::Create(LPCSTR caption, DWORD style, const RECT& rect, CWnd* parentWnd, UINT id)
{
    return CWnd::Create("BUTTON", caption, style, rect, parentWnd, id);
}

// Answers BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE, the last only for three-state buttons.
int CButton::GetCheck() const
{
    return static_cast<int>(SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int check)
{
    SendMessage(BM_SETCHECK, W(check));
}

// A set of bits, not one value: the check state is combined with flags such as BST_PUSHED and
// BST_FOCUS, so test it with a mask.
UINT CButton::GetState() const
{
    return static_cast<UINT>(SendMessage(BM_GETSTATE));
}

// Changes only the pressed look; the check mark belongs to SetCheck.
void CButton::SetState(BOOL highlight)
{
    SendMessage(BM_SETSTATE, W(highlight));
}

UINT CButton::GetButtonStyle() const
{
    // The low word holds the button's own style bits and the high word the general window styles.
    // 0x50010003 gives 3, which is BS_AUTOCHECKBOX.
    return static_cast<UINT>(GetStyle() & 0xFFFF);
}

void CButton::SetButtonStyle(UINT style, BOOL redraw)
{
    SendMessage(BM_SETSTYLE, style, redraw);
}

// Hands back the previous bitmap without destroying it, as CStatic::SetBitmap does.
HBITMAP CButton::SetBitmap(HBITMAP bitmap)
{
    return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}

HBITMAP CButton::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP, 0));
}

HICON CButton::SetIcon(HICON icon)
{
    return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}

HICON CButton::GetIcon() const
{
    return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON, 0));
}

// ------------------------------------------------------------------ CEdit
BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parentWnd, UINT id)
{
    // An edit control has no caption, so it starts with empty text.
    return CWnd::Create("EDIT", nullptr, style, rect, parentWnd, id);
}

BOOL CEdit::CanUndo() const
{
    return static_cast<BOOL>(SendMessage(EM_CANUNDO));
}

BOOL CEdit::Undo()
{
    return static_cast<BOOL>(SendMessage(EM_UNDO));
}

// After this CanUndo answers FALSE until the next edit.
void CEdit::EmptyUndoBuffer()
{
    SendMessage(EM_EMPTYUNDOBUFFER);
}

// Deletes the selection without touching the clipboard, unlike Cut.
void CEdit::Clear()
{
    SendMessage(WM_CLEAR);
}

void CEdit::Copy()
{
    SendMessage(WM_COPY);
}

void CEdit::Cut()
{
    SendMessage(WM_CUT);
}

void CEdit::Paste()
{
    SendMessage(WM_PASTE);
}

// Limits what the user can type or paste. Text already in the control, or set by the program, is
// not shortened.
void CEdit::LimitText(int maxChars)
{
    SendMessage(EM_LIMITTEXT, W(maxChars));
}

void CEdit::SetLimitText(UINT max)
{
    SendMessage(EM_SETLIMITTEXT, max);
}

UINT CEdit::GetLimitText() const
{
    return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT));
}

// Packs the start in the low word and the end in the high word. If either position is above 65535
// the control answers -1, so long texts need the overload with two references.
DWORD CEdit::GetSel() const
{
    return static_cast<DWORD>(SendMessage(EM_GETSEL));
}

void CEdit::GetSel(int& startChar, int& endChar) const
{
    DWORD start = 0;
    DWORD end = 0;
    // The control writes full 32-bit positions through the pointers, so the 16-bit limit of the
    // packed result does not apply. The end is the position after the last selected character.
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    startChar = static_cast<int>(start);
    endChar = static_cast<int>(end);
}

// 0 and -1 select everything, and a start of -1 removes the selection.
void CEdit::SetSel(int startChar, int endChar, BOOL noScroll)
{
    SendMessage(EM_SETSEL, W(startChar), endChar);
    if (!noScroll)
    {
        // EM_SETSEL does not bring the caret into view by itself, so scrolling needs this second
        // message.
        SendMessage(EM_SCROLLCARET);
    }
}

void CEdit::SetSel(DWORD selection, BOOL noScroll)
{
    // Each word is sign-extended so that 0xFFFF means -1 again: 0xFFFF0000 becomes SetSel(0, -1),
    // which selects all. Positions passed this way must therefore fit in a short.
    SetSel(static_cast<int>(static_cast<short>(LOWORD(selection))),
           static_cast<int>(static_cast<short>(HIWORD(selection))), noScroll);
}

// Without a selection the text is inserted at the caret. canUndo decides whether Undo can take the
// replacement back.
void CEdit::ReplaceSel(LPCSTR newText, BOOL canUndo)
{
    SendMessage(EM_REPLACESEL, W(canUndo), L(newText));
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, W(readOnly)));
}

void CEdit::SetPasswordChar(char ch)
{
    // The cast to BYTE keeps a character from 0x80 up from being sign-extended into a different
    // code. A zero shows the text as typed.
    SendMessage(EM_SETPASSWORDCHAR, static_cast<BYTE>(ch));
}

char CEdit::GetPasswordChar() const
{
    return static_cast<char>(SendMessage(EM_GETPASSWORDCHAR));
}

// An empty control still counts as one line.
int CEdit::GetLineCount() const
{
    return static_cast<int>(SendMessage(EM_GETLINECOUNT));
}

// An index of -1 asks for the line with the caret, or for the one where the selection starts.
int CEdit::LineFromChar(int index) const
{
    return static_cast<int>(SendMessage(EM_LINEFROMCHAR, W(index)));
}

// Gives the position of the line's first character. -1 means the caret's line, and the answer is
// -1 for a line past the end.
int CEdit::LineIndex(int line) const
{
    return static_cast<int>(SendMessage(EM_LINEINDEX, W(line)));
}

// point is in client coordinates. The result is packed: the low word is the character index and
// the high word the line, so take LOWORD before using it as a position.
int CEdit::CharFromPos(CPoint point) const
{
    return static_cast<int>(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(point.x, point.y)));
}

BOOL CEdit::GetModify() const
{
    return static_cast<BOOL>(SendMessage(EM_GETMODIFY));
}

// The flag is also set by the control when the user edits, so clear it after saving or loading the
// text.
void CEdit::SetModify(BOOL modified)
{
    SendMessage(EM_SETMODIFY, W(modified));
}

// -------------------------------------------------------------- CComboBox
BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parentWnd, UINT id)
{
    return CWnd::Create("COMBOBOX", nullptr, style, rect, parentWnd, id);
}

int CComboBox::GetCount() const
{
    return static_cast<int>(SendMessage(CB_GETCOUNT));
}

// CB_ERR, which is -1, means that nothing is selected.
int CComboBox::GetCurSel() const
{
    return static_cast<int>(SendMessage(CB_GETCURSEL));
}

// -1 clears the selection, and the control then answers CB_ERR although nothing failed. The parent
// gets no CBN_SELCHANGE for a change made this way.
int CComboBox::SetCurSel(int select)
{
    return static_cast<int>(SendMessage(CB_SETCURSEL, W(select)));
}

// Returns the index the item really got, which in a sorted list need not be the last. Use it for
// SetItemData rather than assuming the end.
int CComboBox::AddString(LPCSTR text)
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, L(text)));
}

// Puts the item exactly at index, even in a sorted list; -1 appends it.
int CComboBox::InsertString(int index, LPCSTR text)
{
    return static_cast<int>(SendMessage(CB_INSERTSTRING, W(index), L(text)));
}

// Returns how many items remain. Later items move down by one, so delete several from the highest
// index to the lowest.
int CComboBox::DeleteString(UINT index)
{
    return static_cast<int>(SendMessage(CB_DELETESTRING, index));
}

void CComboBox::ResetContent()
{
    SendMessage(CB_RESETCONTENT);
}

// The buffer must hold GetLBTextLen(index) characters and a terminating zero; the message carries
// no size to check against.
int CComboBox::GetLBText(int index, LPSTR text) const
{
    return static_cast<int>(SendMessage(CB_GETLBTEXT, W(index), reinterpret_cast<LPARAM>(text)));
}

// Measures first, then lets the control write directly into the string. An index without an item
// leaves text empty.
void CComboBox::GetLBText(int index, CString& text) const
{
    const int length = GetLBTextLen(index);
    if (length == CB_ERR)
    {
        text.Empty();
        return;
    }
    const int got = GetLBText(index, text.GetBufferSetLength(length));
    // The number really copied decides the final length, because the measured length may be larger
    // than the text; a failed copy gives an empty string.
    text.ReleaseBuffer(got == CB_ERR ? 0 : got);
}

int CComboBox::GetLBTextLen(int index) const
{
    return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, W(index)));
}

// CB_ERR on failure cannot be told from stored data of -1.
DWORD_PTR CComboBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, W(index)));
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(SendMessage(CB_SETITEMDATA, W(index), static_cast<LPARAM>(data)));
}

// The list keeps the bare pointer value and frees nothing. A failed lookup comes back as the
// pointer form of CB_ERR, not as null.
void* CComboBox::GetItemDataPtr(int index) const
{
    return reinterpret_cast<void*>(GetItemData(index));
}

int CComboBox::SetItemDataPtr(int index, void* data)
{
    return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}

// Finds an item that begins with text, ignoring case. The search starts after startAfter and wraps
// round; -1 starts at the top.
int CComboBox::FindString(int startAfter, LPCSTR text) const
{
    return static_cast<int>(SendMessage(CB_FINDSTRING, W(startAfter), L(text)));
}

// Here the whole item must match, still without regard to case.
int CComboBox::FindStringExact(int startAfter, LPCSTR text) const
{
    return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, W(startAfter), L(text)));
}

// Selects the first item that begins with text; without a match the selection stays as it was.
int CComboBox::SelectString(int startAfter, LPCSTR text)
{
    return static_cast<int>(SendMessage(CB_SELECTSTRING, W(startAfter), L(text)));
}

BOOL CComboBox::LimitText(int maxChars)
{
    return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, W(maxChars)));
}

void CComboBox::ShowDropDown(BOOL show)
{
    SendMessage(CB_SHOWDROPDOWN, W(show));
}

BOOL CComboBox::GetDroppedState() const
{
    return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE));
}

int CComboBox::SetDroppedWidth(UINT width)
{
    return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width));
}

int CComboBox::GetDroppedWidth() const
{
    return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH));
}

DWORD CComboBox::GetEditSel() const
{
    return static_cast<DWORD>(SendMessage(CB_GETEDITSEL));
}

BOOL CComboBox::SetEditSel(int startChar, int endChar)
{
    // Both ends are packed into 16 bits, so -1 as the end becomes 0xFFFF, which selects to the end
    // of the text.
    return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(startChar, endChar)));
}

// Index -1 asks for the height of the selection field instead of a list item.
int CComboBox::GetItemHeight(int index) const
{
    return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, W(index)));
}

int CComboBox::SetItemHeight(int index, UINT height)
{
    return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, W(index), static_cast<LPARAM>(height)));
}

// --------------------------------------------------------------- CListBox
BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parentWnd, UINT id)
{
    return CWnd::Create("LISTBOX", nullptr, style, rect, parentWnd, id);
}

int CListBox::GetCount() const
{
    return static_cast<int>(SendMessage(LB_GETCOUNT));
}

// In a multiple-selection list this is the item with the focus, which need not be selected; use
// GetSelItems there.
int CListBox::GetCurSel() const
{
    return static_cast<int>(SendMessage(LB_GETCURSEL));
}

// For single-selection lists; -1 removes the selection, and LB_ERR is then the normal answer.
int CListBox::SetCurSel(int select)
{
    return static_cast<int>(SendMessage(LB_SETCURSEL, W(select)));
}

// Positive when selected, 0 when not, and LB_ERR for a bad index, so compare with 0 rather than
// testing for nonzero.
int CListBox::GetSel(int index) const
{
    return static_cast<int>(SendMessage(LB_GETSEL, W(index)));
}

int CListBox::SetSel(int index, BOOL select)
{
    // The message takes the new state first and the index second, the reverse of this method's
    // parameters. It works on multiple-selection lists, and index -1 applies to all items.
    return static_cast<int>(SendMessage(LB_SETSEL, W(select), index));
}

// LB_ERR for a single-selection list, which has no such count.
int CListBox::GetSelCount() const
{
    return static_cast<int>(SendMessage(LB_GETSELCOUNT));
}

// items must have room for maxItems indexes; the result tells how many were filled in.
int CListBox::GetSelItems(int maxItems, LPINT items) const
{
    return static_cast<int>(SendMessage(LB_GETSELITEMS, W(maxItems), reinterpret_cast<LPARAM>(items)));
}

// As in the combo box, a sorted list decides the place, and the returned index tells where the
// item went.
int CListBox::AddString(LPCSTR text)
{
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, L(text)));
}

int CListBox::InsertString(int index, LPCSTR text)
{
    return static_cast<int>(SendMessage(LB_INSERTSTRING, W(index), L(text)));
}

int CListBox::DeleteString(UINT index)
{
    return static_cast<int>(SendMessage(LB_DELETESTRING, index));
}

void CListBox::ResetContent()
{
    SendMessage(LB_RESETCONTENT);
}

// The caller's buffer needs GetTextLen(index) characters plus the terminating zero.
int CListBox::GetText(int index, LPSTR text) const
{
    return static_cast<int>(SendMessage(LB_GETTEXT, W(index), reinterpret_cast<LPARAM>(text)));
}

// Works like CComboBox::GetLBText: measure, fill in place, then trim to the count copied, with an
// empty result on error.
void CListBox::GetText(int index, CString& text) const
{
    const int length = GetTextLen(index);
    if (length == LB_ERR)
    {
        text.Empty();
        return;
    }
    const int got = GetText(index, text.GetBufferSetLength(length));
    text.ReleaseBuffer(got == LB_ERR ? 0 : got);
}

int CListBox::GetTextLen(int index) const
{
    return static_cast<int>(SendMessage(LB_GETTEXTLEN, W(index)));
}

DWORD_PTR CListBox::GetItemData(int index) const
{
    return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, W(index)));
}

int CListBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(SendMessage(LB_SETITEMDATA, W(index), static_cast<LPARAM>(data)));
}

// The stored pointer still belongs to the caller, so what it points to has to be freed before the
// item is deleted.
void* CListBox::GetItemDataPtr(int index) const
{
    return reinterpret_cast<void*>(GetItemData(index));
}

int CListBox::SetItemDataPtr(int index, void* data)
{
    return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}

int CListBox::FindString(int startAfter, LPCSTR text) const
{
    return static_cast<int>(SendMessage(LB_FINDSTRING, W(startAfter), L(text)));
}

int CListBox::FindStringExact(int startAfter, LPCSTR text) const
{
    return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, W(startAfter), L(text)));
}

int CListBox::SelectString(int startAfter, LPCSTR text)
{
    return static_cast<int>(SendMessage(LB_SELECTSTRING, W(startAfter), L(text)));
}

int CListBox::GetTopIndex() const
{
    return static_cast<int>(SendMessage(LB_GETTOPINDEX));
}

int CListBox::SetTopIndex(int index)
{
    return static_cast<int>(SendMessage(LB_SETTOPINDEX, W(index)));
}

// The width in pixels that can be scrolled to. The list does not work it out from its items, so it
// has to be set for long texts.
void CListBox::SetHorizontalExtent(int extent)
{
    SendMessage(LB_SETHORIZONTALEXTENT, W(extent));
}

int CListBox::GetHorizontalExtent() const
{
    return static_cast<int>(SendMessage(LB_GETHORIZONTALEXTENT));
}

// ------------------------------------------------------------- CScrollBar
BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parentWnd, UINT id)
{
    return CWnd::Create("SCROLLBAR", nullptr, style, rect, parentWnd, id);
}
