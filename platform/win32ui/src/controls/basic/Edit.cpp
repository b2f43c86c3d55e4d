// The edit control: single and multi-line, with the home control's
// selection, one-step undo, limit, password, number and case rules, the
// clipboard calls and the notices its parent relies on.
//
// Every notice is sent after the state it reports is complete, and nothing
// of the state is touched after a notice without fetching it again: a
// parent may undo, retype or destroy the edit while it handles EN_CHANGE.
#include <algorithm>
#include <cstring>

#include "controls/basic/EditState.h"
#include "internal/Cp1251.h"
#include "win32ui/winsys.h"

namespace win32ui::controls
{
namespace
{

// SetLimit turns a request of 0 into one of the two maxima, by style, and also caps a single-line
// edit at its own. The two defaults are what OnCreate starts with.
constexpr UINT kSingleLineMaxLimit = 0x7FFFFFFE;
constexpr UINT kMultiLineMaxLimit = 0xFFFFFFFF;
constexpr UINT kEditDefaultLimit = 30000;
constexpr UINT kRichDefaultLimit = 32767;

bool IsMulti(HWND hwnd)
{
    return (StyleOf(hwnd) & ES_MULTILINE) != 0;
}

bool IsReadOnly(HWND hwnd)
{
    return (StyleOf(hwnd) & ES_READONLY) != 0;
}

// Maps the text in place, byte for byte, so its length and any index into it stay valid. Uppercase
// wins when both styles are set. The cast to unsigned char keeps bytes from 0x80 up from turning
// negative on the way into the mapping.
void ConvertCase(HWND hwnd, std::string& text)
{
    DWORD style = StyleOf(hwnd);
    if (style & ES_UPPERCASE)
    {
        for (char& c : text)
            c = static_cast<char>(internal::Upper1251(static_cast<unsigned char>(c)));
    }
    else if (style & ES_LOWERCASE)
    {
        for (char& c : text)
            c = static_cast<char>(internal::Lower1251(static_cast<unsigned char>(c)));
    }
}

// EN_UPDATE then EN_CHANGE; a rich edit sends each only when its event mask
// asks for it.
void SendChangeNotices(HWND hwnd, bool rich, DWORD mask)
{
    if (!rich || (mask & ENM_UPDATE))
        NotifyParent(hwnd, EN_UPDATE);
    if (!IsWindow(hwnd))
        return;
    if (!rich || (mask & ENM_CHANGE))
        NotifyParent(hwnd, EN_CHANGE);
}

// ------------------------------------------------------------- geometry
struct Geometry
{
    int charWidth;
    int lineHeight;
    RECT rect; // the formatting rectangle
};

// Every position in this control is computed from this one average character width and line
// height, with no measuring of single characters. Both are at least 1, since the callers divide by
// them.
Geometry GeometryOf(HWND hwnd, const EditState& s)
{
    Geometry g{};
    g.charWidth = std::max(1, s.font.metrics.aveCharWidth);
    g.lineHeight = std::max(1, s.font.metrics.height);
    if (s.hasRect)
    {
        g.rect = s.formatRect;
    }
    else
    {
        // Text stands inside the margins; a rectangle set with EM_SETRECT
        // is taken as given.
        GetClientRect(hwnd, &g.rect);
        g.rect.left += s.leftMargin;
        // Margins wider than the client area give an empty rectangle, never one with right below
        // left. With a 10 px client area and margins of 8 and 8, left is 8 and right becomes 8.
        g.rect.right = std::max(g.rect.left, g.rect.right - s.rightMargin);
    }
    return g;
}

// The narrow margin a font asks for: a third of its average character,
// rounded (2 px on the default GUI font). The rich edit keeps none unless
// asked, as its text is laid out flush with its client area.
int FontMargin(const EditState& s)
{
    return (std::max(0, s.font.metrics.aveCharWidth) + 1) / 3;
}

// Each margin can be set alone through its flag. EC_USEFONTINFO as the whole request sets both
// from the font, whatever values holds; as one margin's value it does so for that margin alone.
// The font's metrics must therefore be in place before this runs.
void SetMargins(EditState& s, WPARAM which, LPARAM values)
{
    bool fromFont = LOWORD(which) == EC_USEFONTINFO;
    auto value = [&](WORD v) { return fromFont || v == EC_USEFONTINFO ? FontMargin(s) : static_cast<int>(v); };
    if (fromFont || (which & EC_LEFTMARGIN))
        s.leftMargin = value(LOWORD(values));
    if (fromFont || (which & EC_RIGHTMARGIN))
        s.rightMargin = value(HIWORD(values));
}

// Whole characters and lines the formatting rectangle shows; 0 when it has
// no size (a window not laid out yet scrolls nothing).
std::size_t VisibleColumns(const Geometry& g)
{
    int w = g.rect.right - g.rect.left;
    // A rectangle narrower than one character still counts as one column, so 0 keeps its single
    // meaning of no width. At 100 px and 8 px a character this gives 12; the partial thirteenth is
    // not counted.
    return w > 0 ? static_cast<std::size_t>(std::max(1, w / g.charWidth)) : 0;
}

std::size_t VisibleLines(const Geometry& g)
{
    int h = g.rect.bottom - g.rect.top;
    return h > 0 ? static_cast<std::size_t>(std::max(1, h / g.lineHeight)) : 0;
}

// The x of a line's first character for the alignment styles.
int LineOriginX(HWND hwnd, const EditState& s, const Geometry& g, std::size_t lineLength)
{
    DWORD style = StyleOf(hwnd);
    int width = g.rect.right - g.rect.left;
    int textWidth = static_cast<int>(lineLength) * g.charWidth;
    int x = g.rect.left;
    // Alignment applies while the line is narrower than the rectangle; a longer line starts at the
    // left edge. In a 100 px rectangle, 5 characters of 8 px leave 60 px, so centred text starts
    // 30 px in and right-aligned text 60 px in.
    if (width > textWidth && (style & (ES_CENTER | ES_RIGHT)))
    {
        if (style & ES_CENTER)
            x += (width - textWidth) / 2;
        else
            x += width - textWidth;
    }
    // The horizontal scroll shifts the origin left, so x is negative when the line starts outside
    // the window. PosFromChar and CharFromPoint both build on this origin, which keeps them
    // inverse to each other.
    return x - static_cast<int>(s.firstColumn) * g.charWidth;
}

// A multi-line edit that does not scroll sideways wraps its lines at the
// formatting rectangle's width, as at home; the width is read afresh for
// every message, so a resize or a new font wraps again.
void UpdateWrap(HWND hwnd, EditState& s)
{
    DWORD style = StyleOf(hwnd);
    bool wraps = (style & ES_MULTILINE) && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
    // A wrap width of 0 stands for no wrapping. It is also what a rectangle without width yields,
    // so a window not laid out yet keeps its lines whole.
    s.text.SetWrapColumns(wraps ? VisibleColumns(GeometryOf(hwnd, s)) : 0);
}

// Line and column of a byte index (single-line: line 0).
void LineAndColumn(HWND hwnd, const EditState& s, std::size_t index, std::size_t& line, std::size_t& lineStart,
                   std::size_t& lineLength)
{
    // A single-line edit is answered from the text size without asking the line table, so a stray
    // line break in its text does not split it.
    if (!IsMulti(hwnd))
    {
        line = 0;
        lineStart = 0;
        lineLength = s.text.Size();
        return;
    }
    line = s.text.LineOf(index);
    s.text.Line(line, lineStart, lineLength);
}

void UpdateScrollBars(HWND hwnd, EditState& s)
{
    DWORD style = StyleOf(hwnd);
    if (!(style & ES_MULTILINE) || !(style & (WS_VSCROLL | WS_HSCROLL)))
        return;
    Geometry g = GeometryOf(hwnd, s);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    // SIF_DISABLENOSCROLL greys a bar with nothing to scroll instead of removing it. Removing it
    // would change the client area, and with that the wrap width.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    if (style & WS_VSCROLL)
    {
        si.nMin = 0;
        si.nMax = static_cast<int>(s.text.LineCount()) - 1;
        si.nPage = static_cast<UINT>(VisibleLines(g));
        si.nPos = static_cast<int>(s.firstLine);
        SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    }
    if (style & WS_HSCROLL)
    {
        std::size_t widest = 0;
        std::vector<std::size_t> starts = s.text.LineStarts();
        for (std::size_t n = 0; n < starts.size(); ++n)
        {
            std::size_t start = 0, length = 0;
            s.text.Line(n, start, length);
            widest = std::max(widest, length);
        }
        si.nMin = 0;
        // The horizontal range, page and position are in pixels, while firstColumn counts
        // characters. OnScroll divides a thumb position by the character width to get back, so the
        // two must change together.
        si.nMax = static_cast<int>(widest) * g.charWidth;
        si.nPage = static_cast<UINT>(std::max<LONG>(0, g.rect.right - g.rect.left));
        si.nPos = static_cast<int>(s.firstColumn) * g.charWidth;
        SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
    }
}

// Scrolls so the caret is inside the formatting rectangle.
void ScrollCaretIntoView(HWND hwnd, EditState& s)
{
    Geometry g = GeometryOf(hwnd, s);
    std::size_t line = 0, lineStart = 0, lineLength = 0;
    std::size_t caret = s.text.Caret();
    LineAndColumn(hwnd, s, caret, line, lineStart, lineLength);
    std::size_t column = caret - lineStart;

    std::size_t columns = VisibleColumns(g);
    if (columns == 0)
    {
        s.firstColumn = 0;
    }
    else if (column < s.firstColumn)
    {
        s.firstColumn = column;
    }
    else if (column > s.firstColumn + columns)
    {
        s.firstColumn = column - columns;
    }

    if (IsMulti(hwnd))
    {
        std::size_t lines = VisibleLines(g);
        if (lines == 0)
            s.firstLine = 0;
        else if (line < s.firstLine)
            s.firstLine = line;
        else if (line >= s.firstLine + lines)
            s.firstLine = line - lines + 1;
    }
    else
    {
        s.firstLine = 0;
    }
    UpdateScrollBars(hwnd, s);
}

LRESULT PosFromChar(HWND hwnd, EditState& s, std::size_t index)
{
    // As at home: no position for an index past the last character.
    if (index >= s.text.Size())
        return -1;
    Geometry g = GeometryOf(hwnd, s);
    std::size_t line = 0, lineStart = 0, lineLength = 0;
    LineAndColumn(hwnd, s, index, line, lineStart, lineLength);
    int x = LineOriginX(hwnd, s, g, lineLength) + static_cast<int>(index - lineStart) * g.charWidth;
    int y = g.rect.top + (static_cast<int>(line) - static_cast<int>(s.firstLine)) * g.lineHeight;
    // x and y travel as 16-bit halves, and a character scrolled out of view has negative ones. The
    // DWORD cast keeps a negative y from being sign-extended through a wider LRESULT.
    return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(x, y)));
}

// The character nearest a client point, and its line.
std::size_t CharFromPoint(HWND hwnd, EditState& s, int x, int y, std::size_t& lineOut)
{
    Geometry g = GeometryOf(hwnd, s);
    std::size_t line = 0;
    if (IsMulti(hwnd))
    {
        // Integer division rounds towards zero, so -3 / 16 would give row 0. Any point above the
        // rectangle is therefore made row -1, which lets a drag above the top reach the line
        // before the first visible one.
        int row = (y - g.rect.top) >= 0 ? (y - g.rect.top) / g.lineHeight : -1;
        long long l = static_cast<long long>(s.firstLine) + row;
        long long last = static_cast<long long>(s.text.LineCount()) - 1;
        // Points above the first line or below the last one land on that line instead of failing.
        line = static_cast<std::size_t>(std::clamp<long long>(l, 0, last));
    }
    std::size_t lineStart = 0, lineLength = s.text.Size();
    if (IsMulti(hwnd))
        s.text.Line(line, lineStart, lineLength);
    int origin = LineOriginX(hwnd, s, g, lineLength);
    int rel = x - origin;
    // Adding half a character picks the nearer gap between characters. At 8 px a character, an
    // offset of 11 gives column 1 and 12 gives column 2. Past the end of the line the next step
    // limits it to the line's length.
    long long column = rel <= 0 ? 0 : (rel + g.charWidth / 2) / g.charWidth;
    column = std::min<long long>(column, static_cast<long long>(lineLength));
    lineOut = line;
    return lineStart + static_cast<std::size_t>(column);
}

// The closing step after a change of caret or selection: scroll first, then announce, so whoever
// reads the state on NotifyChange sees the final scroll position.
void SelectionChanged(HWND hwnd, EditState& s)
{
    ScrollCaretIntoView(hwnd, s);
    NotifyChange(hwnd, Change::State);
}

// --------------------------------------------------------------- changes
struct ChangeResult
{
    bool changed = false;
    bool maxText = false;
};

// A change a person or EM_REPLACESEL makes: case rules, the limit, the undo
// record, the registry's text. The caller sends the notices.
ChangeResult ReplaceSelection(HWND hwnd, EditState& s, std::string insert, bool undoable, bool honorLimit)
{
    ChangeResult r;
    ConvertCase(hwnd, insert);
    std::size_t start = s.text.SelStart(), end = s.text.SelEnd();
    if (honorLimit)
    {
        // The selected bytes are about to go, so they count as free room. With limit 10, 9 bytes
        // of text and 2 selected, 7 remain and 3 fit; inserting 5 keeps the first 3 and sets
        // maxText.
        std::size_t remaining = s.text.Size() - (end - start);
        // The comparison comes before the subtraction because the sizes are unsigned. SetLimit
        // does not shorten existing text, so the text can be longer than the limit, and the room
        // is then 0.
        std::size_t room = s.limit > remaining ? s.limit - remaining : 0;
        if (insert.size() > room)
        {
            insert.resize(room);
            r.maxText = true;
        }
    }
    // An empty insert over a selection is a deletion and goes on. Without a selection nothing
    // changes, yet maxText may be set, so a full edit still reports EN_MAXTEXT.
    if (insert.empty() && start == end)
        return r;
    s.text.Replace(start, end, insert, undoable);
    s.modified = true;
    r.changed = true;
    // The stored text is brought up to date before SelectionChanged announces the change, or a
    // reader would pair the new selection with the old text.
    StoreWindowText(hwnd, s.text.Text());
    SelectionChanged(hwnd, s);
    return r;
}

// Fetches the state itself instead of taking it from the caller, and copies the flags it needs
// before the first notice. EN_MAXTEXT goes first, and the change notices follow if the window
// outlived it.
void SendResultNotices(HWND hwnd, const ChangeResult& r)
{
    EditState* s = StateOf<EditState>(hwnd);
    if (!s)
        return;
    bool rich = s->rich;
    DWORD mask = s->eventMask;
    if (r.maxText)
        NotifyParent(hwnd, EN_MAXTEXT);
    if (r.changed && IsWindow(hwnd))
        SendChangeNotices(hwnd, rich, mask);
}

// The common path for typing, pasting, deleting and EM_REPLACESEL. The state reference s may
// dangle when this returns, so callers return straight after it or use the window handle alone.
void ReplaceAndNotify(HWND hwnd, EditState& s, const std::string& insert, bool undoable, bool honorLimit)
{
    ChangeResult r = ReplaceSelection(hwnd, s, insert, undoable, honorLimit);
    SendResultNotices(hwnd, r);
}

// Replaces everything: the text is reset, the modified flag cleared and the view put back to the
// start. The length limit is not applied here; it bounds what ReplaceSelection inserts. Notices
// are left to the caller, since creation sends none and WM_SETTEXT does under conditions.
void SetWholeText(HWND hwnd, EditState& s, const std::string& value)
{
    std::string text = value;
    ConvertCase(hwnd, text);
    s.text.Reset(text);
    s.modified = false;
    s.firstColumn = 0;
    s.firstLine = 0;
    StoreWindowText(hwnd, s.text.Text());
    UpdateScrollBars(hwnd, s);
    NotifyChange(hwnd, Change::State);
}

// ------------------------------------------------------------- clipboard
bool ReadClipboardText(HWND hwnd, std::string& out)
{
    if (!OpenClipboard(hwnd))
        return false;
    bool ok = false;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (data)
    {
        const char* text = static_cast<const char*>(GlobalLock(data));
        if (text)
        {
            SIZE_T size = GlobalSize(data);
            std::size_t n = 0;
            // Another program may have put the block there, so the scan stops at the block's size
            // as well as at a terminator.
            while (n < size && text[n] != '\0')
                ++n;
            // The copy is taken while the block is locked. The handle belongs to the clipboard, so
            // it is unlocked but not freed.
            out.assign(text, n);
            ok = true;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return ok;
}

// Prepares the block completely before opening the clipboard, so a failed allocation leaves the
// previous contents in place. Nothing is reported to the caller on failure.
void WriteClipboardText(HWND hwnd, const std::string& text)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block)
        return;
    char* p = static_cast<char*>(GlobalLock(block));
    if (!p)
    {
        GlobalFree(block);
        return;
    }
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(hwnd))
    {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    // Once SetClipboardData succeeds the system owns the block, and freeing it here would destroy
    // the clipboard's data. On failure it is still ours and must be freed.
    if (!SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
    CloseClipboard();
}

void Copy(HWND hwnd, EditState& s)
{
    // A password edit gives its text to no one through the clipboard, and an empty selection
    // leaves the clipboard's contents as they are.
    if (s.passwordChar || !s.text.HasSelection())
        return;
    WriteClipboardText(hwnd, s.text.Text().substr(s.text.SelStart(), s.text.SelEnd() - s.text.SelStart()));
}

void Clear(HWND hwnd, EditState& s)
{
    if (IsReadOnly(hwnd) || !s.text.HasSelection())
        return;
    ReplaceAndNotify(hwnd, s, std::string(), true, false);
}

void Paste(HWND hwnd, EditState& s)
{
    if (IsReadOnly(hwnd))
        return;
    std::string text;
    if (!ReadClipboardText(hwnd, text))
        return;
    // A single-line edit takes the first line only.
    if (!IsMulti(hwnd))
    {
        // "one\r\ntwo" pastes as "one". Text that starts with a line break becomes empty and then
        // just deletes the selection, if there is one.
        std::size_t brk = text.find_first_of("\r\n");
        if (brk != std::string::npos)
            text.resize(brk);
    }
    if (text.empty() && !s.text.HasSelection())
        return;
    ReplaceAndNotify(hwnd, s, text, true, true);
}

// Restores the text through the buffer's undo and then takes the same steps as an ordinary change:
// modified flag, stored text, view, notices. The rich flag and mask are passed by value, and s is
// not read after the notices.
bool Undo(HWND hwnd, EditState& s)
{
    if (!s.text.UndoLast())
        return false;
    s.modified = true;
    StoreWindowText(hwnd, s.text.Text());
    SelectionChanged(hwnd, s);
    SendChangeNotices(hwnd, s.rich, s.eventMask);
    return true;
}

// ------------------------------------------------------------ keyboard
void MoveCaret(HWND hwnd, EditState& s, std::size_t to, bool extend)
{
    // Extending keeps the anchor and moves the other end to the caret; otherwise both ends meet at
    // the target, which drops the selection.
    std::size_t anchor = extend ? s.text.Anchor() : to;
    s.text.Select(anchor, to);
    SelectionChanged(hwnd, s);
}

void DeleteAtCaret(HWND hwnd, EditState& s, bool backward)
{
    if (IsReadOnly(hwnd))
        return;
    // Without a selection the neighbouring step is selected first, so both cases delete through
    // the same path and leave the same undo record. At either end of the text the step leads
    // nowhere, and nothing is sent.
    if (!s.text.HasSelection())
    {
        bool multi = IsMulti(hwnd);
        std::size_t caret = s.text.Caret();
        std::size_t other = backward ? s.text.StepBack(caret, multi) : s.text.StepForward(caret, multi);
        if (other == caret)
            return;
        s.text.Select(other, caret);
    }
    ReplaceAndNotify(hwnd, s, std::string(), true, false);
}

// Enter in a multi-line edit of a dialog without ES_WANTRETURN presses the
// dialog's default button, as the dialog manager would.
void PressDefaultButton(HWND hwnd)
{
    HWND dialog = GetParent(hwnd);
    if (!dialog)
        return;
    LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    // DM_GETDEFID answers DC_HASDEFID in the high word and the button's id in the low word. A
    // parent that does not know the message answers without that mark, and IDOK is used.
    int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool ComboDropped(HWND hwnd)
{
    return SendMessageA(GetParent(hwnd), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void OnKeyDown(HWND hwnd, EditState& s, WPARAM vk, LPARAM lParam)
{
    if (s.inCombo)
    {
        // These keys belong to the combo box, which moves its list selection with them, so its
        // edit passes them on unhandled. Enter and Escape go there just while the list is open;
        // otherwise they are treated as in any other edit.
        bool forward = vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == VK_F4;
        if ((vk == VK_RETURN || vk == VK_ESCAPE) && ComboDropped(hwnd))
            forward = true;
        if (forward)
        {
            SendMessageA(GetParent(hwnd), WM_KEYDOWN, vk, lParam);
            return;
        }
    }
    bool shift = KeyDown(VK_SHIFT);
    bool control = KeyDown(VK_CONTROL);
    bool multi = IsMulti(hwnd);
    std::size_t caret = s.text.Caret();
    switch (vk)
    {
    case VK_LEFT:
        MoveCaret(hwnd, s, s.text.StepBack(caret, multi), shift);
        break;
    case VK_RIGHT:
        MoveCaret(hwnd, s, s.text.StepForward(caret, multi), shift);
        break;
    case VK_HOME:
    case VK_END:
    {
        std::size_t line = 0, start = 0, length = 0;
        LineAndColumn(hwnd, s, caret, line, start, length);
        // Home and End work on the current line as it is displayed, so on a wrapped line they stop
        // at the wrap. With Ctrl they go to the ends of the whole text.
        std::size_t to = vk == VK_HOME ? (control ? 0 : start) : (control ? s.text.Size() : start + length);
        MoveCaret(hwnd, s, to, shift);
        break;
    }
    case VK_UP:
    case VK_DOWN:
    {
        if (!multi)
            break;
        std::size_t line = 0, start = 0, length = 0;
        LineAndColumn(hwnd, s, caret, line, start, length);
        std::size_t column = caret - start;
        std::size_t count = s.text.LineCount();
        std::size_t target = vk == VK_UP ? (line == 0 ? 0 : line - 1) : std::min(line + 1, count - 1);
        if (target == line)
            break;
        s.text.Line(target, start, length);
        // The column is limited to the target line's length: from column 12 onto a line of 5 the
        // caret lands at 5. The old column is not remembered, so the next move starts from 5.
        MoveCaret(hwnd, s, start + std::min(column, length), shift);
        break;
    }
    case VK_DELETE:
        // The clipboard shortcuts are sent as messages instead of calling Copy or Paste, so a
        // subclass of the window sees them just as it sees a menu's commands.
        if (shift)
            SendMessageA(hwnd, WM_CUT, 0, 0);
        else
            DeleteAtCaret(hwnd, s, false);
        break;
    case VK_INSERT:
        if (shift)
            SendMessageA(hwnd, WM_PASTE, 0, 0);
        else if (control)
            SendMessageA(hwnd, WM_COPY, 0, 0);
        break;
    case VK_TAB:
        // DLGC_WANTALLKEYS keeps the dialog manager from handling Tab and Escape for a multi-line
        // edit, so it does their dialog work itself. That holds after a dialog has queried it with
        // a message, which sets dialogMode.
        if (multi && s.dialogMode)
            SendMessageA(GetParent(hwnd), WM_NEXTDLGCTL, shift ? 1 : 0, 0);
        break;
    case VK_ESCAPE:
        if (multi && s.dialogMode)
            PostMessageA(GetParent(hwnd), WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

void OnChar(HWND hwnd, EditState& s, unsigned char c)
{
    bool readOnly = IsReadOnly(hwnd);
    bool multi = IsMulti(hwnd);
    switch (c)
    {
    case 1: // Ctrl+A
        s.text.Select(0, s.text.Size());
        SelectionChanged(hwnd, s);
        return;
    // Ctrl with a letter arrives as that letter's place in the alphabet, so 3 is Ctrl+C, followed
    // below by V, X and Z. Copying is allowed in a read-only edit; the other three are dropped
    // there.
    case 3:
        SendMessageA(hwnd, WM_COPY, 0, 0);
        return;
    case 22:
        if (!readOnly)
            SendMessageA(hwnd, WM_PASTE, 0, 0);
        return;
    case 24:
        if (!readOnly)
            SendMessageA(hwnd, WM_CUT, 0, 0);
        return;
    case 26:
        if (!readOnly)
            SendMessageA(hwnd, WM_UNDO, 0, 0);
        return;
    case VK_BACK:
        DeleteAtCaret(hwnd, s, true);
        return;
    case '\r':
        if (!multi || readOnly)
            return;
        // Enter inserts a line break when no dialog is involved, when ES_WANTRETURN is set, or
        // when Ctrl is held. Otherwise it goes to the default button.
        if (s.dialogMode && !(StyleOf(hwnd) & ES_WANTRETURN) && !KeyDown(VK_CONTROL))
        {
            PressDefaultButton(hwnd);
            return;
        }
        ReplaceAndNotify(hwnd, s, "\r\n", true, true);
        return;
    case '\t':
        // In a dialog the Tab key has already moved the focus in OnKeyDown, so its character must
        // not end up in the text as well.
        if (multi && !readOnly && !s.dialogMode)
            ReplaceAndNotify(hwnd, s, "\t", true, true);
        return;
    default:
        break;
    }
    // c is unsigned, so the letters of the upper half, from 0x80, pass this test; as a signed char
    // they would count as control codes.
    if (c < 0x20 || c == 0x7F || readOnly)
        return;
    // The digit rule covers typed characters. Text from Paste, EM_REPLACESEL and WM_SETTEXT does
    // not come through here.
    if ((StyleOf(hwnd) & ES_NUMBER) && !(c >= '0' && c <= '9'))
    {
        MessageBeep(MB_OK);
        return;
    }
    ReplaceAndNotify(hwnd, s, std::string(1, static_cast<char>(c)), true, true);
}

// ---------------------------------------------------------------- mouse
void SelectWordAt(HWND hwnd, EditState& s, std::size_t index)
{
    const std::string& t = s.text.Text();
    auto isWord = [](char ch) { return ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n'; };
    std::size_t start = std::min(index, t.size());
    std::size_t end = start;
    while (start > 0 && isWord(t[start - 1]))
        --start;
    while (end < t.size() && isWord(t[end]))
        ++end;
    s.text.Select(start, end);
    SelectionChanged(hwnd, s);
}

// ------------------------------------------------------------- messages
LRESULT GetSel(EditState& s, WPARAM wParam, LPARAM lParam)
{
    DWORD start = static_cast<DWORD>(s.text.SelStart());
    DWORD end = static_cast<DWORD>(s.text.SelEnd());
    if (DWORD* p = reinterpret_cast<DWORD*>(wParam))
        *p = start;
    if (DWORD* p = reinterpret_cast<DWORD*>(lParam))
        *p = end;
    // The packed answer has 16 bits for each end. When one does not fit the answer is -1, and the
    // caller has to use the two pointers, which received the full values above.
    if (start > 0xFFFF || end > 0xFFFF)
        return -1;
    return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(start, end)));
}

void SetSel(HWND hwnd, EditState& s, WPARAM wParam, LPARAM lParam)
{
    // The home control reads both as unsigned: -1 for the start drops the
    // selection; any other negative value means "the end".
    UINT start = static_cast<UINT>(wParam);
    UINT end = static_cast<UINT>(lParam);
    if (start == static_cast<UINT>(-1))
    {
        // Dropping the selection leaves the caret where it is, so the view moves only if the caret
        // was scrolled out of sight.
        std::size_t caret = s.text.Caret();
        s.text.Select(caret, caret);
    }
    else
    {
        s.text.Select(start, end);
    }
    SelectionChanged(hwnd, s);
}

void SetLimit(HWND hwnd, EditState& s, WPARAM wParam)
{
    UINT limit = static_cast<UINT>(wParam);
    bool multi = IsMulti(hwnd);
    if (limit == 0)
        limit = multi ? kMultiLineMaxLimit : kSingleLineMaxLimit;
    if (!multi && limit > kSingleLineMaxLimit)
        limit = kSingleLineMaxLimit;
    s.limit = limit;
}

LRESULT LineFromChar(HWND hwnd, EditState& s, WPARAM wParam)
{
    if (!IsMulti(hwnd))
        return 0;
    // A negative index asks for the line where the selection starts, which is not the caret's line
    // when the selection was made downwards. An index past the end counts as the end of the text.
    std::size_t index = IntArg(wParam) < 0 ? (s.text.HasSelection() ? s.text.SelStart() : s.text.Caret())
                                           : std::min<std::size_t>(wParam, s.text.Size());
    return static_cast<LRESULT>(s.text.LineOf(index));
}

LRESULT LineIndex(HWND hwnd, EditState& s, WPARAM wParam)
{
    int line = IntArg(wParam);
    if (!IsMulti(hwnd))
        return line == 0 || line == -1 ? 0 : -1;
    std::size_t n = line < 0 ? s.text.LineOf(s.text.Caret()) : static_cast<std::size_t>(line);
    std::size_t start = 0, length = 0;
    if (!s.text.Line(n, start, length))
        return -1;
    return static_cast<LRESULT>(start);
}

LRESULT LineLength(HWND hwnd, EditState& s, WPARAM wParam)
{
    if (!IsMulti(hwnd))
        return static_cast<LRESULT>(s.text.Size());
    int index = IntArg(wParam);
    std::size_t start = 0, length = 0;
    if (index < 0)
    {
        // The unselected characters on the lines the selection touches.
        std::size_t selStart = s.text.SelStart(), selEnd = s.text.SelEnd();
        // With one line of 10 characters and 3 to 7 selected, 3 stand before the selection and 3
        // after it, so the answer is 6. When the selection spans lines, the first part comes from
        // its first line and the second from its last.
        s.text.Line(s.text.LineOf(selStart), start, length);
        std::size_t before = selStart - start;
        s.text.Line(s.text.LineOf(selEnd), start, length);
        std::size_t after = start + length > selEnd ? start + length - selEnd : 0;
        return static_cast<LRESULT>(before + after);
    }
    if (static_cast<std::size_t>(index) > s.text.Size())
        return 0;
    s.text.Line(s.text.LineOf(static_cast<std::size_t>(index)), start, length);
    return static_cast<LRESULT>(length);
}

LRESULT GetLine(HWND hwnd, EditState& s, WPARAM wParam, LPARAM lParam)
{
    char* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer)
        return 0;
    WORD size = 0;
    // The caller puts the buffer's size into its first two bytes. It must be read before the text
    // is copied over it, and memcpy does so without asking for an aligned buffer.
    std::memcpy(&size, buffer, sizeof(size));
    std::size_t start = 0, length = s.text.Size();
    if (IsMulti(hwnd) && !s.text.Line(static_cast<std::size_t>(wParam), start, length))
        return 0;
    std::size_t n = std::min<std::size_t>(length, size);
    std::memcpy(buffer, s.text.Text().data() + start, n);
    // The home control adds a terminator when there is room for one.
    if (n < size)
        buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

void ScrollLines(HWND hwnd, EditState& s, long long lines, long long columns)
{
    long long lastLine = static_cast<long long>(s.text.LineCount()) - 1;
    // The last line may be scrolled up to the top of the view, but no further: of 20 lines,
    // firstLine 18 plus 5 gives 19. Columns have a lower bound of 0 and no upper one. The caret
    // does not move.
    long long line = std::clamp<long long>(static_cast<long long>(s.firstLine) + lines, 0, std::max(0LL, lastLine));
    long long column = std::max<long long>(0, static_cast<long long>(s.firstColumn) + columns);
    // Without a move nothing is announced, and OnScroll sees equal positions and sends no notice.
    if (static_cast<std::size_t>(line) == s.firstLine && static_cast<std::size_t>(column) == s.firstColumn)
        return;
    s.firstLine = static_cast<std::size_t>(line);
    s.firstColumn = static_cast<std::size_t>(column);
    UpdateScrollBars(hwnd, s);
    NotifyChange(hwnd, Change::State);
}

LRESULT OnScroll(HWND hwnd, EditState& s, UINT msg, WPARAM wParam)
{
    if (!IsMulti(hwnd))
        return 0;
    Geometry g = GeometryOf(hwnd, s);
    // A page is the lines the rectangle shows, across the characters.
    long long page =
        std::max<long long>(1, static_cast<long long>(msg == WM_VSCROLL ? VisibleLines(g) : VisibleColumns(g)));
    long long before = static_cast<long long>(msg == WM_VSCROLL ? s.firstLine : s.firstColumn);
    long long delta = 0;
    switch (LOWORD(wParam))
    {
    case SB_LINEUP:
        delta = -1;
        break;
    case SB_LINEDOWN:
        delta = 1;
        break;
    case SB_PAGEUP:
        delta = -page;
        break;
    case SB_PAGEDOWN:
        delta = page;
        break;
    case SB_TOP:
        delta = -before;
        break;
    case SB_BOTTOM:
        // Deliberately too far: for lines, ScrollLines cuts it back to the last one.
        delta = static_cast<long long>(s.text.LineCount());
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The message carries the thumb as a 16-bit absolute position, turned here into a
        // distance. Vertically it is a line; horizontally it is pixels. With 8 px a character and
        // firstColumn 3, a thumb at 80 means column 10, so 7 to the right.
        delta = static_cast<long long>(HIWORD(wParam)) / (msg == WM_VSCROLL ? 1 : g.charWidth) - before;
        break;
    default:
        return 0;
    }
    if (msg == WM_VSCROLL)
        ScrollLines(hwnd, s, delta, 0);
    else
        ScrollLines(hwnd, s, 0, delta);
    // Read before the notice goes out, since the parent may destroy the edit in it; the answer
    // then needs nothing from s.
    long long after = static_cast<long long>(msg == WM_VSCROLL ? s.firstLine : s.firstColumn);
    if (after != before)
        NotifyParent(hwnd, msg == WM_VSCROLL ? EN_VSCROLL : EN_HSCROLL);
    return after - before;
}

LRESULT OnGetDlgCode(HWND hwnd, EditState& s, LPARAM lParam)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (IsMulti(hwnd))
        code |= DLGC_WANTALLKEYS;
    if (const MSG* m = reinterpret_cast<const MSG*>(lParam))
    {
        // A non-null message pointer shows that a dialog's message loop is asking about a real
        // key. From then on the edit takes Tab, Escape and Enter as a dialog control; the flag is
        // not cleared again in this procedure.
        s.dialogMode = true;
        // While the combo box's list is open, Enter and Escape are claimed from the dialog, so
        // they reach OnKeyDown and from there the combo box instead of pressing a dialog button.
        if (s.inCombo && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE) &&
            ComboDropped(hwnd))
            code |= DLGC_WANTMESSAGE;
    }
    return code;
}

// Sets up the state made on WM_NCCREATE. The order counts: margins narrow the formatting
// rectangle, the wrap width follows from the rectangle, and the text comes last so its lines are
// broken at that width.
void OnCreate(HWND hwnd, EditState& s, const CREATESTRUCTA* cs, bool rich)
{
    s.rich = rich;
    s.limit = rich ? kRichDefaultLimit : kEditDefaultLimit;
    DWORD style = cs ? static_cast<DWORD>(cs->style) : StyleOf(hwnd);
    if ((style & ES_PASSWORD) && !(style & ES_MULTILINE))
        s.passwordChar = '*';
    s.para.cbSize = sizeof(PARAFORMAT2);
    s.para.dwMask = PFM_ALIGNMENT;
    s.para.wAlignment = PFA_LEFT;
    HWND parent = GetParent(hwnd);
    char cls[32] = {};
    // The parent's class, compared without case, decides whether this is a combo box's edit. That
    // is settled once here and steers the keys, the focus notices and WM_SETTEXT later.
    if (parent && GetClassNameA(parent, cls, sizeof(cls)) > 0)
        s.inCombo = CompareNoCase1251(cls, WC_COMBOBOXA) == 0;
    if (!rich)
        SetMargins(s, EC_USEFONTINFO, 0);
    UpdateWrap(hwnd, s);
    std::string text;
    // The name pointer may hold a resource ordinal instead of an address, and reading that as a
    // string would fault.
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
        text = cs->lpszName;
    // The text a window is made with goes in without notices.
    SetWholeText(hwnd, s, text);
}

LRESULT SetCueBanner(HWND hwnd, EditState& s, WPARAM wParam, LPARAM lParam)
{
    // The home control has no cue banner on a multi-line edit.
    if (IsMulti(hwnd))
        return FALSE;
    const WCHAR* text = reinterpret_cast<const WCHAR*>(lParam);
    s.cueBanner = text ? std::u16string(text) : std::u16string();
    // Kept apart from the text, so a banner set to an empty string still counts as set and
    // GetCueBanner answers TRUE for it.
    s.cueSet = true;
    s.cueWhenFocused = wParam != 0;
    NotifyChange(hwnd, Change::State);
    return TRUE;
}

LRESULT GetCueBanner(HWND hwnd, EditState& s, WPARAM wParam, LPARAM lParam)
{
    WCHAR* buffer = reinterpret_cast<WCHAR*>(wParam);
    std::size_t size = static_cast<std::size_t>(lParam);
    if (!buffer || size == 0)
        return FALSE;
    // The buffer is emptied before the checks, so a caller that ignores FALSE reads an empty
    // string. Sizes count WCHARs with the terminator: room for 5 takes 4 and the closing 0.
    buffer[0] = 0;
    if (IsMulti(hwnd) || !s.cueSet)
        return FALSE;
    std::size_t n = std::min(s.cueBanner.size(), size - 1);
    std::copy_n(s.cueBanner.data(), n, buffer);
    buffer[n] = 0;
    return TRUE;
}

} // namespace

// The window procedure behind the edit classes, with rich choosing the variant. The state exists
// from WM_NCCREATE to WM_NCDESTROY; messages outside that span go to the default procedure.
// Handlers that may send a notice or change the focus must not use s afterwards without fetching
// it again.
LRESULT EditWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool rich)
{
    if (msg == WM_NCCREATE)
    {
        CreateState<EditState>(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    EditState* s = StateOf<EditState>(hwnd);
    if (!s)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    UpdateWrap(hwnd, *s);

    switch (msg)
    {
    case WM_CREATE:
        OnCreate(hwnd, *s, reinterpret_cast<const CREATESTRUCTA*>(lParam), rich);
        return 0;
    case WM_NCDESTROY:
        // Freed before the default handling, which needs just the window; s must not be used below
        // this point.
        DestroyState<EditState>(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    case WM_SETTEXT:
    {
        SetWholeText(hwnd, *s, TextArg(lParam));
        // As at home, only a single-line edit of its own tells its parent;
        // a rich edit tells it when its event mask asks.
        if (s->rich || (!IsMulti(hwnd) && !s->inCombo))
            SendChangeNotices(hwnd, s->rich, s->eventMask);
        return TRUE;
    }
    case WM_GETTEXT:
        return CopyTextOut(s->text.Text(), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s->text.Size());
    case WM_SETFONT:
        s->font.Set(reinterpret_cast<HFONT>(wParam));
        // A new font brings its own margins, as at home.
        if (!s->rich)
            SetMargins(*s, EC_USEFONTINFO, 0);
        // The wrap done at the top of this call used the old font, so it is repeated once the new
        // metrics and margins are set, before the caret's line is looked up.
        UpdateWrap(hwnd, *s);
        ScrollCaretIntoView(hwnd, *s);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font.font);
    case WM_GETDLGCODE:
        return OnGetDlgCode(hwnd, *s, lParam);

    case WM_SETFOCUS:
        NotifyChange(hwnd, Change::State);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // Losing the focus ends a mouse selection in progress, so later mouse moves do not extend
        // it.
        s->tracking = false;
        NotifyChange(hwnd, Change::State);
        // Within a combo box the focus only passes to its list and back.
        if (!(s->inCombo && ComboOwnsWindow(GetParent(hwnd), reinterpret_cast<HWND>(wParam))))
            NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;

    case WM_KEYDOWN:
        if (IsWindowEnabled(hwnd))
            OnKeyDown(hwnd, *s, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+Down and Alt+Up open and close a combo box's list.
        if (s->inCombo && (wParam == VK_DOWN || wParam == VK_UP))
            return SendMessageA(GetParent(hwnd), msg, wParam, lParam);
        break;
    case WM_CHAR:
        if (IsWindowEnabled(hwnd))
            OnChar(hwnd, *s, static_cast<unsigned char>(wParam));
        return 0;

    case WM_LBUTTONDOWN:
    {
        if (!IsWindowEnabled(hwnd))
            return 0;
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        // SetFocus runs other windows' handlers and sends this edit's own EN_SETFOCUS, and the
        // parent may destroy the edit during it.
        s = StateOf<EditState>(hwnd);
        if (!s)
            return 0;
        std::size_t line = 0;
        std::size_t at = CharFromPoint(hwnd, *s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), line);
        MoveCaret(hwnd, *s, at, (wParam & MK_SHIFT) != 0);
        s->tracking = true;
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        // Extends the selection when the drag began in this edit and the capture is still here.
        // Moves within the same character are skipped, which spares an announcement for every
        // pixel.
        if (s->tracking && GetCapture() == hwnd)
        {
            std::size_t line = 0;
            std::size_t at = CharFromPoint(hwnd, *s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), line);
            if (at != s->text.Caret())
                MoveCaret(hwnd, *s, at, true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->tracking)
        {
            // Cleared before the release, since ReleaseCapture brings WM_CAPTURECHANGED back into
            // this procedure.
            s->tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        s->tracking = false;
        return 0;
    case WM_LBUTTONDBLCLK:
    {
        if (!IsWindowEnabled(hwnd))
            return 0;
        std::size_t line = 0;
        SelectWordAt(hwnd, *s, CharFromPoint(hwnd, *s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), line));
        return 0;
    }

    case WM_CUT:
        Copy(hwnd, *s);
        Clear(hwnd, *s);
        return 0;
    case WM_COPY:
        Copy(hwnd, *s);
        return 0;
    case WM_PASTE:
        Paste(hwnd, *s);
        return 0;
    case WM_CLEAR:
        Clear(hwnd, *s);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
    {
        bool done = Undo(hwnd, *s);
        // A single-line edit answers TRUE even with nothing to undo; a multi-line one reports
        // whether it undid something. done is tested first, so after a successful undo the window,
        // perhaps destroyed by a notice, is not asked for its style.
        return done || !IsMulti(hwnd) ? TRUE : FALSE;
    }

    case WM_PAINT:
    case WM_PRINTCLIENT:
    {
        // Nothing is drawn in this handler. The scope validates the window for WM_PAINT, and the
        // parent still gets its colour request, as a read-only or disabled edit in the static
        // form. The returned brush is not used.
        PaintScope paint(hwnd, msg, wParam);
        if (!s->rich)
        {
            bool grey = IsReadOnly(hwnd) || !IsWindowEnabled(hwnd);
            RequestColors(hwnd, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, paint.Dc());
        }
        return 0;
    }

    case WM_VSCROLL:
    case WM_HSCROLL:
        OnScroll(hwnd, *s, msg, wParam);
        return 0;
    case WM_SIZE:
        // The new size may leave the caret outside, and the scroll bars' pages depend on it; both
        // are put right here.
        ScrollCaretIntoView(hwnd, *s);
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    case EM_GETSEL:
        return GetSel(*s, wParam, lParam);
    case EM_SETSEL:
        SetSel(hwnd, *s, wParam, lParam);
        return 0;
    case EM_REPLACESEL:
        ReplaceAndNotify(hwnd, *s, TextArg(lParam), wParam != 0, true);
        return 0;
    case EM_GETRECT:
        if (RECT* out = reinterpret_cast<RECT*>(lParam))
            *out = GeometryOf(hwnd, *s).rect;
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (const RECT* in = reinterpret_cast<const RECT*>(lParam))
        {
            // The rectangle is copied and replaces the client area less margins in every later
            // calculation, even after a resize. A null pointer goes back to the computed one.
            s->formatRect = *in;
            s->hasRect = true;
        }
        else
        {
            s->hasRect = false;
        }
        ScrollCaretIntoView(hwnd, *s);
        return 0;
    case EM_SETMARGINS:
        SetMargins(*s, wParam, lParam);
        UpdateWrap(hwnd, *s);
        ScrollCaretIntoView(hwnd, *s);
        NotifyChange(hwnd, Change::State);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_GETMARGINS:
        return MAKELRESULT(static_cast<WORD>(s->leftMargin), static_cast<WORD>(s->rightMargin));
    case EM_SCROLL:
    {
        if (!IsMulti(hwnd))
            return FALSE;
        LRESULT moved = OnScroll(hwnd, *s, WM_VSCROLL, wParam);
        // The low word is the number of lines moved, negative when scrolling up, and the high word
        // says the message was handled.
        return MAKELRESULT(static_cast<WORD>(moved), TRUE);
    }
    case EM_LINESCROLL:
        if (!IsMulti(hwnd))
            return FALSE;
        // lParam carries the lines and wParam the characters, both signed.
        ScrollLines(hwnd, *s, IntArg(lParam), IntArg(wParam));
        return TRUE;
    case EM_SCROLLCARET:
        ScrollCaretIntoView(hwnd, *s);
        NotifyChange(hwnd, Change::State);
        return TRUE;
    case EM_GETMODIFY:
        return s->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        s->modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT:
        return IsMulti(hwnd) ? static_cast<LRESULT>(s->text.LineCount()) : 1;
    case EM_LINEINDEX:
        return LineIndex(hwnd, *s, wParam);
    case EM_LINELENGTH:
        return LineLength(hwnd, *s, wParam);
    case EM_LINEFROMCHAR:
        return LineFromChar(hwnd, *s, wParam);
    case EM_GETLINE:
        return GetLine(hwnd, *s, wParam, lParam);
    case EM_GETFIRSTVISIBLELINE:
        // For a single-line edit the answer is the first visible character instead of a line.
        return static_cast<LRESULT>(IsMulti(hwnd) ? s->firstLine : s->firstColumn);
    case EM_LIMITTEXT:
        SetLimit(hwnd, *s, wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(s->limit);
    case EM_CANUNDO:
        return s->text.CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        s->text.EmptyUndo();
        return 0;
    case EM_SETPASSWORDCHAR:
        // The home control has no password style on a multi-line edit.
        if (IsMulti(hwnd))
            return 0;
        s->passwordChar = static_cast<char>(wParam);
        if (s->passwordChar)
            SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(StyleOf(hwnd) | ES_PASSWORD));
        else
            SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(StyleOf(hwnd) & ~static_cast<DWORD>(ES_PASSWORD)));
        // Changing the style can run other code through the window's messages, so the state is
        // fetched again and NotifyChange is skipped if it is gone.
        if ((s = StateOf<EditState>(hwnd)) != nullptr)
            NotifyChange(hwnd, Change::State);
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(s->passwordChar);
    case EM_SETREADONLY:
    {
        DWORD style = StyleOf(hwnd);
        style = wParam ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style));
        NotifyChange(hwnd, Change::State);
        return TRUE;
    }
    case EM_POSFROMCHAR:
        if (s->rich)
        {
            // The rich edit's form: a POINTL out, the index in lParam.
            POINT* out = reinterpret_cast<POINT*>(wParam);
            LRESULT pos = PosFromChar(hwnd, *s, static_cast<std::size_t>(lParam));
            if (out)
            {
                // The halves are read as signed 16-bit values, so a point left of or above the
                // window stays negative. An index without a position gives 0, 0.
                out->x = pos == -1 ? 0 : static_cast<SHORT>(LOWORD(pos));
                out->y = pos == -1 ? 0 : static_cast<SHORT>(HIWORD(pos));
            }
            return 0;
        }
        return PosFromChar(hwnd, *s, static_cast<std::size_t>(static_cast<UINT>(wParam)));
    case EM_CHARFROMPOS:
    {
        std::size_t line = 0;
        if (s->rich)
        {
            // The rich edit's form: a POINTL in, the index as the answer.
            const POINT* p = reinterpret_cast<const POINT*>(lParam);
            if (!p)
                return 0;
            return static_cast<LRESULT>(CharFromPoint(hwnd, *s, p->x, p->y, line));
        }
        std::size_t index = CharFromPoint(hwnd, *s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), line);
        // The index is in the low word and the line in the high word, each cut to 16 bits:
        // character 70000 comes back as 4464. The rich form above answers the whole index.
        return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(index, line)));
    }
    case EM_SETCUEBANNER:
        return SetCueBanner(hwnd, *s, wParam, lParam);
    case EM_GETCUEBANNER:
        return GetCueBanner(hwnd, *s, wParam, lParam);
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return EditWindowProc(hwnd, msg, wParam, lParam, false);
}

} // namespace win32ui::controls
