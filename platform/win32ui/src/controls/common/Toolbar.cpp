// The toolbar: a row of buttons with a command id, an image index, a state
// and a style. A click on an enabled button sends WM_COMMAND with its id to
// the window the toolbar notifies (its parent unless TB_SETPARENT named
// another); check buttons toggle, check groups keep one checked, drop-down
// buttons ask TBN_DROPDOWN. Buttons are laid out on the fixed metrics.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "controls/common/CommonSupport.h"

namespace win32ui::comctl
{
namespace
{

// The four default sizes only seed Toolbar::button and Toolbar::bitmap, which messages can replace
// later. The separator, arrow and text padding widths below stay fixed for every toolbar.
constexpr int kDefaultButtonWidth = 24;
constexpr int kDefaultButtonHeight = 22;
constexpr int kDefaultBitmapWidth = 16;
constexpr int kDefaultBitmapHeight = 15;
constexpr int kSeparatorWidth = 8;
constexpr int kDropArrowWidth = 14;
constexpr int kTextPad = 4;

// One entry of the row, filled from a caller's TBBUTTON by AddButtons and edited in place by the
// state and info messages. Its position in Toolbar::buttons is its index; nothing stores that
// index inside the button.
struct Button
{
    // An image index for ordinary buttons, but for a separator WidthOf reads it as the width in
    // pixels.
    int bitmap = 0;
    // The key IndexOf searches by. Uniqueness is not enforced.
    int command = 0;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = BTNS_BUTTON;
    DWORD_PTR data = 0;
    // Position in Toolbar::strings, or -1 for none. It counts only while text is empty, see
    // TextOf.
    INT_PTR stringIndex = -1;
    std::string text;
    // A width above 0 overrides the computed one; 0 leaves WidthOf to work it out.
    int cx = 0; // TBIF_SIZE
};

// The state of one toolbar window, which ToolbarProc hands to Handle for each message. Rectangles
// are not stored: Layout derives them anew from these fields, so changing a field needs no cached
// geometry to be updated.
struct Toolbar
{
    std::vector<Button> buttons;
    // Strings are appended and never removed, so an index returned by TB_ADDSTRINGA stays good for
    // the life of the toolbar.
    std::vector<std::string> strings;
    // Distance in bytes between the records AddButtons reads; TB_BUTTONSTRUCTSIZE replaces it.
    UINT structSize = sizeof(TBBUTTON);
    SIZE button{kDefaultButtonWidth, kDefaultButtonHeight};
    SIZE bitmap{kDefaultBitmapWidth, kDefaultBitmapHeight};
    // The three image list handles are kept as given. Replacing one returns the old handle to the
    // sender and destroys nothing.
    HIMAGELIST images = nullptr;
    HIMAGELIST hot = nullptr;
    HIMAGELIST disabled = nullptr;
    int bitmaps = 0; // images added by TB_ADDBITMAP
    HWND notify = nullptr;
    DWORD exStyle = 0;
    int indent = 0;
    int rows = 1;
    int hotItem = -1;
    // Index of the button held down between WM_LBUTTONDOWN and WM_LBUTTONUP, or -1. Buttons can be
    // removed meanwhile, so its users check it against the size of the list first.
    int pressed = -1;
    HWND tooltips = nullptr;
    int maxTextRows = 1;
    DWORD padding = MAKELONG(7, 6);
    FontSlot font;
};

// Linear search that returns the first match, so with duplicate ids the later buttons cannot be
// reached by command. Separators take part like other entries. An unknown id gives -1, which
// callers must test before indexing.
int IndexOf(const Toolbar& tb, WPARAM command)
{
    for (std::size_t i = 0; i < tb.buttons.size(); ++i)
        if (tb.buttons[i].command == static_cast<int>(command))
            return static_cast<int>(i);
    return -1;
}

// The button's own text wins over the shared string table. The result is a reference into the
// toolbar, so it must not be kept across a change to the buttons or strings.
const std::string& TextOf(const Toolbar& tb, const Button& b)
{
    // A static empty string gives the no-text case something to refer to after the function
    // returns.
    static const std::string none;
    if (!b.text.empty())
        return b.text;
    if (b.stringIndex >= 0 && b.stringIndex < static_cast<INT_PTR>(tb.strings.size()))
        return tb.strings[static_cast<std::size_t>(b.stringIndex)];
    return none;
}

// A separate arrow part needs both the button's style and the toolbar's extended style. A
// BTNS_DROPDOWN button without the extended style drops down from its whole face, see
// WM_LBUTTONDOWN.
bool HasArrow(const Toolbar& tb, const Button& b)
{
    return (b.style & BTNS_DROPDOWN) != 0 && (tb.exStyle & TBSTYLE_EX_DRAWDDARROWS) != 0;
}

// Picks the width in order of precedence: separator, explicit width, then the common button width,
// widened for text and arrow where the styles ask for it.
int WidthOf(HWND hwnd, const Toolbar& tb, const Button& b)
{
    // A separator with bitmap 12 is 12 pixels wide; with 0 or less it falls back to 8.
    if ((b.style & BTNS_SEP) != 0)
        return b.bitmap > 0 ? b.bitmap : kSeparatorWidth;
    // An explicit width is final: no room for text or an arrow is added to it.
    if (b.cx > 0)
        return b.cx;
    int w = tb.button.cx;
    if ((b.style & BTNS_AUTOSIZE) != 0 || (StyleOf(hwnd) & TBSTYLE_LIST) != 0)
    {
        const std::string& text = TextOf(tb, b);
        // With the default 16-pixel image and a 30-pixel text this is 16 + 8 + 30 + 4 = 58;
        // without text it is 24. The extra pad is the gap between image and text, so it is left
        // out when there is no text.
        w = tb.bitmap.cx + 2 * kTextPad + (text.empty() ? 0 : TextWidthOf(tb.font, text) + kTextPad);
        // Fitting to the text can widen a button but never makes it narrower than the common
        // width.
        w = std::max(w, tb.button.cx);
    }
    // A split arrow and the arrow of a whole drop-down both take room beside
    // the face, so the text is not pushed against the button's edge.
    if (HasArrow(tb, b) || (b.style & BTNS_WHOLEDROPDOWN) != 0)
        w += kDropArrowWidth;
    return w;
}

// Every button's rectangle; hidden buttons get an empty one.
std::vector<RECT> Layout(HWND hwnd, const Toolbar& tb, int* rowsOut)
{
    const bool wrapable = (StyleOf(hwnd) & TBSTYLE_WRAPABLE) != 0;
    const int width = ClientSize(hwnd).cx;
    std::vector<RECT> rects;
    int x = tb.indent;
    int y = 0;
    // An empty toolbar reports 0 rows, any other at least 1.
    int rows = tb.buttons.empty() ? 0 : 1;
    for (const Button& b : tb.buttons)
    {
        if ((b.state & TBSTATE_HIDDEN) != 0)
        {
            // The empty rectangle keeps the result parallel to tb.buttons, so rects[i] belongs to
            // buttons[i]. Callers index by position and would get the wrong button if hidden ones
            // were skipped.
            rects.push_back(RECT{x, y, x, y});
            continue;
        }
        const int w = WidthOf(hwnd, tb, b);
        // The test x > tb.indent keeps the first button of a row where it is even if it is too
        // wide, which avoids an empty row before it. A client width of 0 turns wrapping off. In a
        // 100-pixel client with 24-pixel buttons and no indent, the fourth ends at 96 and the
        // fifth would end at 120, so it starts a second row at y = 22.
        if (wrapable && x > tb.indent && x + w > width && width > 0)
        {
            x = tb.indent;
            y += tb.button.cy;
            ++rows;
        }
        rects.push_back(RECT{x, y, x + w, y + tb.button.cy});
        x += w;
        // This break comes after the button and does not depend on TBSTYLE_WRAPABLE or the client
        // width.
        if ((b.state & TBSTATE_WRAP) != 0)
        {
            x = tb.indent;
            y += tb.button.cy;
            ++rows;
        }
    }
    if (rowsOut != nullptr)
        *rowsOut = rows;
    return rects;
}

// Gives the index of the button under a client point, and a negative value for anything that
// cannot be clicked: a separator at index 3 gives -4, a point outside all buttons gives -1.
// Callers treat any negative value as no button.
int HitTest(HWND hwnd, const Toolbar& tb, POINT pt)
{
    const std::vector<RECT> rects = Layout(hwnd, tb, nullptr);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (InRect(rects[i], pt))
            return (tb.buttons[i].style & BTNS_SEP) != 0 ? -static_cast<int>(i) - 1 : static_cast<int>(i);
    return -1;
}

// Without a stored window the parent is looked up at each call, so a later change of parent is
// followed.
HWND NotifyWindow(HWND hwnd, const Toolbar& tb)
{
    return tb.notify != nullptr ? tb.notify : GetParent(hwnd);
}

// Reads all records into a separate list before touching tb.buttons, then inserts them in one go
// at the given index.
bool AddButtons(HWND hwnd, Toolbar& tb, int at, UINT count, LPARAM lParam)
{
    // A record must at least hold all fields before dwData. The later fields may be missing; they
    // then stay zero from the initialisation of in.
    if (lParam == 0 || tb.structSize < offsetof(TBBUTTON, dwData))
        return false;
    const auto* bytes = reinterpret_cast<const BYTE*>(lParam);
    std::vector<Button> added;
    for (UINT n = 0; n < count; ++n)
    {
        // Records of the caller's size (TB_BUTTONSTRUCTSIZE); the fields are
        // read up to what that size holds.
        TBBUTTON in{};
        // The step between records is the caller's size, while the copy is capped at
        // sizeof(TBBUTTON). Larger records are therefore walked correctly without writing past in.
        std::memcpy(&in, bytes + static_cast<std::size_t>(n) * tb.structSize,
                    std::min<std::size_t>(tb.structSize, sizeof(TBBUTTON)));
        Button b;
        b.bitmap = in.iBitmap;
        b.command = in.idCommand;
        b.state = in.fsState;
        b.style = in.fsStyle;
        b.data = in.dwData;
        // The field is either a pointer to text or a small index, told apart by IS_INTRESOURCE.
        // The value -1 means no string but does not look like an index to that macro, so it is
        // excluded by hand. Pointed-to text is copied, so the caller may free it after the
        // message.
        if (in.iString != 0 && !IS_INTRESOURCE(in.iString) && in.iString != -1)
            b.text = reinterpret_cast<const char*>(in.iString);
        else
            b.stringIndex = in.iString == 0 && (in.fsStyle & BTNS_SEP) != 0 ? -1 : in.iString;
        added.push_back(b);
    }
    // An index past the end appends: with 5 buttons, 9 becomes 5.
    at = std::clamp(at, 0, static_cast<int>(tb.buttons.size()));
    tb.buttons.insert(tb.buttons.begin() + at, added.begin(), added.end());
    NotifyChange(hwnd, Change::State);
    return true;
}

void SetBit(Button& b, BYTE bit, bool on)
{
    b.state = on ? static_cast<BYTE>(b.state | bit) : static_cast<BYTE>(b.state & ~bit);
}

// Checking a button of a check group clears the others of its group (the
// neighbours with BTNS_GROUP around it).
void Check(Toolbar& tb, int i, bool on)
{
    Button& b = tb.buttons[static_cast<std::size_t>(i)];
    SetBit(b, TBSTATE_CHECKED, on);
    // BTNS_CHECKGROUP combines the check and group bits, so the whole mask is compared; testing
    // for any bit would also match a plain check button. Unchecking leaves the neighbours as they
    // are.
    if (!on || (b.style & BTNS_CHECKGROUP) != BTNS_CHECKGROUP)
        return;
    // Both scans stop at the first button without BTNS_GROUP, so a separator between two runs
    // splits them into independent groups. With group buttons at 0, 1, 3 and 4 and a separator at
    // 2, checking 0 clears 1 and leaves 3 and 4 alone.
    for (int j = i - 1; j >= 0 && (tb.buttons[static_cast<std::size_t>(j)].style & BTNS_GROUP) != 0; --j)
        SetBit(tb.buttons[static_cast<std::size_t>(j)], TBSTATE_CHECKED, false);
    for (int j = i + 1;
         j < static_cast<int>(tb.buttons.size()) && (tb.buttons[static_cast<std::size_t>(j)].style & BTNS_GROUP) != 0;
         ++j)
        SetBit(tb.buttons[static_cast<std::size_t>(j)], TBSTATE_CHECKED, false);
}

// Common path of the messages that set one state bit by command id. It returns FALSE for an
// unknown id, and TRUE even if the bit already had the wanted value.
LRESULT StateOp(HWND hwnd, Toolbar& tb, WPARAM command, BYTE bit, bool on)
{
    const int i = IndexOf(tb, command);
    if (i < 0)
        return FALSE;
    // The checked bit goes through Check so that the rest of a check group is cleared too.
    if (bit == TBSTATE_CHECKED)
        Check(tb, i, on);
    else
        SetBit(tb.buttons[static_cast<std::size_t>(i)], bit, on);
    NotifyChange(hwnd, Change::State);
    return TRUE;
}

// An unknown id gives -1, which is non-zero, so a sender has to tell it apart from TRUE.
LRESULT IsState(const Toolbar& tb, WPARAM command, BYTE bit)
{
    const int i = IndexOf(tb, command);
    if (i < 0)
        return -1;
    return (tb.buttons[static_cast<std::size_t>(i)].state & bit) != 0 ? TRUE : FALSE;
}

// Sends a copy of the button's fields, and i must be a valid index. The receiver may change the
// toolbar or destroy the window during the call, so callers must not rely on references into tb
// afterwards.
LRESULT NotifyToolbar(HWND hwnd, Toolbar& tb, UINT code, int i, const RECT& rc)
{
    NMTOOLBARA nm{};
    const Button& b = tb.buttons[static_cast<std::size_t>(i)];
    nm.iItem = b.command;
    nm.tbButton.iBitmap = b.bitmap;
    nm.tbButton.idCommand = b.command;
    nm.tbButton.fsState = b.state;
    nm.tbButton.fsStyle = b.style;
    nm.tbButton.dwData = b.data;
    nm.tbButton.iString = b.stringIndex;
    nm.rcButton = rc;
    return SendNotify(hwnd, NotifyWindow(hwnd, tb), code, &nm.hdr);
}

void AutoSize(HWND hwnd, Toolbar& tb)
{
    const DWORD style = StyleOf(hwnd);
    if ((style & CCS_NORESIZE) != 0)
        return;
    int rows = 0;
    Layout(hwnd, tb, &rows);
    // One default row gives 22 + 2 = 24 pixels, two give 46. The lower bound of 1 keeps an empty
    // toolbar one row high.
    const int height = std::max(1, rows) * tb.button.cy + 2;
    HWND parent = GetParent(hwnd);
    RECT pr{};
    if (parent != nullptr)
        GetClientRect(parent, &pr);
    RECT own{};
    GetWindowRect(hwnd, &own);
    // GetWindowRect answers in screen coordinates, while SetWindowPos places a child relative to
    // its parent's client area. Passing two points converts both corners of the rectangle.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&own), 2);
    int x = own.left;
    int y = own.top;
    int width = own.right - own.left;
    // With CCS_NOPARENTALIGN the window keeps its place and width, and only the height changes.
    if ((style & CCS_NOPARENTALIGN) == 0)
    {
        x = 0;
        width = pr.right - pr.left;
        if ((style & CCS_NOMOVEY) == 0)
            y = (style & CCS_BOTTOM) == CCS_BOTTOM ? pr.bottom - height : 0;
    }
    SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Writes only the fields named in dwMask and leaves the rest of the caller's structure alone. The
// text comes through TextOf, so a string from the shared table is returned as well.
void FillInfo(const Toolbar& tb, const Button& b, TBBUTTONINFOA& info)
{
    if ((info.dwMask & TBIF_COMMAND) != 0)
        info.idCommand = b.command;
    if ((info.dwMask & TBIF_IMAGE) != 0)
        info.iImage = b.bitmap;
    if ((info.dwMask & TBIF_STATE) != 0)
        info.fsState = b.state;
    if ((info.dwMask & TBIF_STYLE) != 0)
        info.fsStyle = b.style;
    if ((info.dwMask & TBIF_LPARAM) != 0)
        info.lParam = b.data;
    if ((info.dwMask & TBIF_SIZE) != 0)
        info.cx = static_cast<WORD>(b.cx);
    if ((info.dwMask & TBIF_TEXT) != 0)
        CopyOut(TextOf(tb, b), info.pszText, info.cchText);
}

// The counterpart of FillInfo: fields not in the mask keep their values. The caller announces the
// change.
void ApplyInfo(Button& b, const TBBUTTONINFOA& info)
{
    if ((info.dwMask & TBIF_COMMAND) != 0)
        b.command = info.idCommand;
    if ((info.dwMask & TBIF_IMAGE) != 0)
        b.bitmap = info.iImage;
    if ((info.dwMask & TBIF_STATE) != 0)
        b.state = info.fsState;
    if ((info.dwMask & TBIF_STYLE) != 0)
        b.style = info.fsStyle;
    if ((info.dwMask & TBIF_LPARAM) != 0)
        b.data = info.lParam;
    if ((info.dwMask & TBIF_SIZE) != 0)
        b.cx = info.cx;
    if ((info.dwMask & TBIF_TEXT) != 0)
    {
        b.text = TextArg(info.pszText);
        // Without this, setting an empty text would make TextOf fall back to the old shared
        // string.
        b.stringIndex = -1;
    }
}

// Handles one message on the window's state. Notifications and WM_COMMAND run foreign code before
// they return, which may send messages back here or destroy the window; the branches that go on
// afterwards fetch the state again through StateOf instead of using tb.
LRESULT Handle(HWND hwnd, Toolbar& tb, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_CREATE:
        tb.notify = GetParent(hwnd);
        return 0;
    case TB_BUTTONSTRUCTSIZE:
        // Affects only records read later, so it has to be sent before buttons are added when the
        // caller's size differs from the default.
        tb.structSize = static_cast<UINT>(wParam);
        return 0;
    case TB_ADDBUTTONSA:
        return AddButtons(hwnd, tb, static_cast<int>(tb.buttons.size()), static_cast<UINT>(wParam), lParam) ? TRUE
                                                                                                            : FALSE;
    case TB_INSERTBUTTONA:
        return AddButtons(hwnd, tb, static_cast<int>(wParam), 1, lParam) ? TRUE : FALSE;
    case TB_DELETEBUTTON:
    {
        const int i = static_cast<int>(wParam);
        if (i < 0 || i >= static_cast<int>(tb.buttons.size()))
            return FALSE;
        // The notification goes out while the button still exists, so the receiver can read its
        // data, for instance to release it.
        NotifyToolbar(hwnd, tb, TBN_DELETINGBUTTON, i, RECT{});
        // The receiver may have removed buttons or the window itself, so both the state and the
        // index are checked again before erasing.
        Toolbar* now = StateOf<Toolbar>(hwnd);
        if (now == nullptr || i >= static_cast<int>(now->buttons.size()))
            return FALSE;
        now->buttons.erase(now->buttons.begin() + i);
        NotifyChange(hwnd, Change::State);
        return TRUE;
    }
    case TB_GETBUTTON:
    {
        auto* out = reinterpret_cast<TBBUTTON*>(lParam);
        const int i = static_cast<int>(wParam);
        if (out == nullptr || i < 0 || i >= static_cast<int>(tb.buttons.size()))
            return FALSE;
        const Button& b = tb.buttons[static_cast<std::size_t>(i)];
        *out = TBBUTTON{};
        out->iBitmap = b.bitmap;
        out->idCommand = b.command;
        out->fsState = b.state;
        out->fsStyle = b.style;
        out->dwData = b.data;
        // Own text is returned as a pointer into the toolbar, valid only until that button or the
        // list changes; otherwise the value is the string index.
        out->iString = b.text.empty() ? b.stringIndex : reinterpret_cast<INT_PTR>(b.text.c_str());
        return TRUE;
    }
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(tb.buttons.size());
    case TB_COMMANDTOINDEX:
        return IndexOf(tb, wParam);
    case TB_ENABLEBUTTON:
        return StateOp(hwnd, tb, wParam, TBSTATE_ENABLED, LOWORD(lParam) != 0);
    case TB_CHECKBUTTON:
        return StateOp(hwnd, tb, wParam, TBSTATE_CHECKED, LOWORD(lParam) != 0);
    case TB_PRESSBUTTON:
        return StateOp(hwnd, tb, wParam, TBSTATE_PRESSED, LOWORD(lParam) != 0);
    case TB_HIDEBUTTON:
        return StateOp(hwnd, tb, wParam, TBSTATE_HIDDEN, LOWORD(lParam) != 0);
    case TB_INDETERMINATE:
        return StateOp(hwnd, tb, wParam, TBSTATE_INDETERMINATE, LOWORD(lParam) != 0);
    case TB_MARKBUTTON:
        return StateOp(hwnd, tb, wParam, TBSTATE_MARKED, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED:
        return IsState(tb, wParam, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED:
        return IsState(tb, wParam, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED:
        return IsState(tb, wParam, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN:
        return IsState(tb, wParam, TBSTATE_HIDDEN);
    case TB_ISBUTTONINDETERMINATE:
        return IsState(tb, wParam, TBSTATE_INDETERMINATE);
    case TB_ISBUTTONHIGHLIGHTED:
        return IsState(tb, wParam, TBSTATE_MARKED);
    case TB_SETSTATE:
    {
        const int i = IndexOf(tb, wParam);
        if (i < 0)
            return FALSE;
        // Replaces the whole state byte, not a single bit, and does not go through Check, so the
        // other buttons of a check group keep their state.
        tb.buttons[static_cast<std::size_t>(i)].state = static_cast<BYTE>(LOWORD(lParam));
        NotifyChange(hwnd, Change::State);
        return TRUE;
    }
    case TB_GETSTATE:
    {
        const int i = IndexOf(tb, wParam);
        return i < 0 ? -1 : tb.buttons[static_cast<std::size_t>(i)].state;
    }
    case TB_ADDBITMAP:
    {
        // The result is the index of the first new image: adding 3 and then 2 returns 0 and then
        // 3.
        const int first = tb.bitmaps;
        tb.bitmaps += static_cast<int>(wParam);
        return first;
    }
    case TB_ADDSTRINGA:
    {
        // All strings of one call get consecutive indexes starting here, so the sender needs only
        // the first.
        const int first = static_cast<int>(tb.strings.size());
        if (wParam != 0)
        {
            // A string-table text whose first character separates the
            // strings, as at home.
            char buf[1024] = {};
            const int n = LoadStringA(reinterpret_cast<HINSTANCE>(wParam), static_cast<UINT>(lParam), buf, sizeof(buf));
            if (n <= 0)
                return -1;
            // With "|Open|Save|" the bar is the separator, and "Open" and "Save" are added.
            const char sep = buf[0];
            std::string part;
            for (int k = 1; k < n; ++k)
            {
                if (buf[k] == sep)
                {
                    tb.strings.push_back(part);
                    part.clear();
                }
                else
                    part += buf[k];
            }
            // Keeps the last string when the text does not end with the separator. When it does,
            // part is empty here and nothing is added.
            if (!part.empty())
                tb.strings.push_back(part);
            return first;
        }
        const char* p = reinterpret_cast<const char*>(lParam);
        if (p == nullptr)
            return -1;
        // The list ends at an empty string, so the caller must supply two zero bytes at the end,
        // as in "Open\0Save\0\0". An empty string inside the list would end it early.
        while (*p != '\0')
        {
            tb.strings.emplace_back(p);
            p += std::strlen(p) + 1;
        }
        return first;
    }
    case TB_GETITEMRECT:
    case TB_GETRECT:
    {
        auto* out = reinterpret_cast<RECT*>(lParam);
        // TB_GETRECT takes a command id, TB_GETITEMRECT an index. Both end up as an index and
        // share the checks below.
        const int i = msg == TB_GETRECT ? IndexOf(tb, wParam) : static_cast<int>(wParam);
        if (out == nullptr || i < 0 || i >= static_cast<int>(tb.buttons.size()))
            return FALSE;
        if ((tb.buttons[static_cast<std::size_t>(i)].state & TBSTATE_HIDDEN) != 0)
            return FALSE;
        *out = Layout(hwnd, tb, nullptr)[static_cast<std::size_t>(i)];
        return TRUE;
    }
    case TB_SETBUTTONSIZE:
        // At least 1 pixel each way, so a zero size cannot collapse the rows on top of each other.
        tb.button = SIZE{std::max<int>(1, LOWORD(lParam)), std::max<int>(1, HIWORD(lParam))};
        NotifyChange(hwnd, Change::State);
        return TRUE;
    case TB_GETBUTTONSIZE:
        return MAKELONG(tb.button.cx, tb.button.cy);
    case TB_SETBITMAPSIZE:
        tb.bitmap = SIZE{LOWORD(lParam), HIWORD(lParam)};
        NotifyChange(hwnd, Change::State);
        return TRUE;
    case TB_AUTOSIZE:
        AutoSize(hwnd, tb);
        return 0;
    case TB_SETPARENT:
    {
        HWND old = tb.notify;
        tb.notify = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETBUTTONTEXTA:
    {
        const int i = IndexOf(tb, wParam);
        if (i < 0)
            return -1;
        const std::string& text = TextOf(tb, tb.buttons[static_cast<std::size_t>(i)]);
        // With lParam 0 only the length is returned, without the terminator. The message carries
        // no buffer size, so the sender must provide at least that length plus 1 byte.
        if (lParam != 0)
        {
            char* out = reinterpret_cast<char*>(lParam);
            std::memcpy(out, text.c_str(), text.size() + 1);
        }
        return static_cast<LRESULT>(text.size());
    }
    case TB_GETBUTTONINFOA:
    case TB_SETBUTTONINFOA:
    {
        auto* info = reinterpret_cast<TBBUTTONINFOA*>(lParam);
        if (info == nullptr || info->cbSize < sizeof(TBBUTTONINFOA))
            return -1;
        // TBIF_BYINDEX makes wParam a position instead of a command id; it has to be range-checked
        // because it comes straight from the sender.
        const int i = (info->dwMask & TBIF_BYINDEX) != 0 ? static_cast<int>(wParam) : IndexOf(tb, wParam);
        if (i < 0 || i >= static_cast<int>(tb.buttons.size()))
            return msg == TB_GETBUTTONINFOA ? -1 : FALSE;
        if (msg == TB_GETBUTTONINFOA)
        {
            FillInfo(tb, tb.buttons[static_cast<std::size_t>(i)], *info);
            return i;
        }
        ApplyInfo(tb.buttons[static_cast<std::size_t>(i)], *info);
        NotifyChange(hwnd, Change::State);
        return TRUE;
    }
    case TB_SETIMAGELIST:
    case TB_SETHOTIMAGELIST:
    case TB_SETDISABLEDIMAGELIST:
    {
        // The reference lets one body serve all three lists; old must be read before slot is
        // overwritten.
        HIMAGELIST& slot = msg == TB_SETIMAGELIST ? tb.images : msg == TB_SETHOTIMAGELIST ? tb.hot : tb.disabled;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        // Only the normal list sets the image size, which WidthOf uses for buttons sized by their
        // text. Clearing the list keeps the last size.
        if (msg == TB_SETIMAGELIST && slot != nullptr)
            tb.bitmap = ImageSize(slot);
        NotifyChange(hwnd, Change::State);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(tb.images);
    case TB_GETHOTIMAGELIST:
        return reinterpret_cast<LRESULT>(tb.hot);
    case TB_GETDISABLEDIMAGELIST:
        return reinterpret_cast<LRESULT>(tb.disabled);
    case TB_SETSTYLE:
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(lParam));
        return 0;
    case TB_GETSTYLE:
        return StyleOf(hwnd);
    case TB_SETEXTENDEDSTYLE:
    {
        const DWORD old = SetMaskedStyle(tb.exStyle, wParam, lParam);
        NotifyChange(hwnd, Change::State);
        return old;
    }
    case TB_GETEXTENDEDSTYLE:
        return tb.exStyle;
    case TB_HITTEST:
    {
        const auto* pt = reinterpret_cast<const POINT*>(lParam);
        return pt != nullptr ? HitTest(hwnd, tb, *pt) : -1;
    }
    case TB_GETHOTITEM:
        return tb.hotItem;
    case TB_SETHOTITEM:
    {
        const int old = tb.hotItem;
        tb.hotItem = static_cast<int>(wParam);
        NotifyChange(hwnd, Change::State);
        return old;
    }
    case TB_GETMAXSIZE:
    {
        auto* size = reinterpret_cast<SIZE*>(lParam);
        if (size == nullptr)
            return FALSE;
        // The size is the far right and bottom edge over all rectangles, so it includes the
        // indent. Three default buttons in one row without indent give 72 by 22.
        const std::vector<RECT> rects = Layout(hwnd, tb, nullptr);
        *size = SIZE{0, 0};
        for (const RECT& rc : rects)
        {
            size->cx = std::max<LONG>(size->cx, rc.right);
            size->cy = std::max<LONG>(size->cy, rc.bottom);
        }
        return TRUE;
    }
    case TB_SETINDENT:
        tb.indent = static_cast<int>(wParam);
        NotifyChange(hwnd, Change::State);
        return TRUE;
    case TB_SETROWS:
        tb.rows = std::max(1, static_cast<int>(LOWORD(wParam)));
        return 0;
    case TB_GETROWS:
    {
        // Counted from the layout at the current client width, so the answer can change when the
        // window is resized.
        int rows = 0;
        Layout(hwnd, tb, &rows);
        return rows;
    }
    case TB_SETCMDID:
    {
        // Here wParam is the position, since the command id is the very thing being replaced.
        const int i = static_cast<int>(wParam);
        if (i < 0 || i >= static_cast<int>(tb.buttons.size()))
            return FALSE;
        tb.buttons[static_cast<std::size_t>(i)].command = static_cast<int>(lParam);
        return TRUE;
    }
    case TB_GETBITMAP:
    {
        const int i = IndexOf(tb, wParam);
        return i < 0 ? -1 : tb.buttons[static_cast<std::size_t>(i)].bitmap;
    }
    case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(tb.tooltips);
    case TB_SETTOOLTIPS:
        tb.tooltips = reinterpret_cast<HWND>(wParam);
        return 0;
    case TB_SETMAXTEXTROWS:
        tb.maxTextRows = static_cast<int>(wParam);
        return TRUE;
    case TB_GETTEXTROWS:
        return tb.maxTextRows;
    case TB_SETPADDING:
    {
        const DWORD old = tb.padding;
        tb.padding = static_cast<DWORD>(lParam);
        return old;
    }
    case TB_GETPADDING:
        return tb.padding;
    case WM_SETFONT:
        tb.font.Set(reinterpret_cast<HFONT>(wParam));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(tb.font.font);
    case WM_LBUTTONDOWN:
    // The second press of a quick pair can arrive as a double click. Treating it as a normal press
    // keeps fast clicking from losing every other click.
    case WM_LBUTTONDBLCLK:
    {
        const POINT pt = PointArg(lParam);
        const int i = HitTest(hwnd, tb, pt);
        if (i < 0)
            return 0;
        Button& b = tb.buttons[static_cast<std::size_t>(i)];
        if ((b.state & TBSTATE_ENABLED) == 0)
            return 0;
        const RECT rc = Layout(hwnd, tb, nullptr)[static_cast<std::size_t>(i)];
        // The arrow part is the last 14 pixels: a default split button spans 24 + 14 = 38, so x
        // from 24 on opens the drop-down and anything before it is a normal press.
        const bool arrowPart = HasArrow(tb, b) && pt.x >= rc.right - kDropArrowWidth;
        const bool whole = (b.style & BTNS_DROPDOWN) != 0 && !HasArrow(tb, b);
        if (arrowPart || whole || (b.style & BTNS_WHOLEDROPDOWN) != 0)
        {
            // A drop-down ends here: no pressed state, no capture and thus no WM_COMMAND on
            // release. Returning at once also avoids using b after foreign code has run.
            NotifyToolbar(hwnd, tb, TBN_DROPDOWN, i, rc);
            return 0;
        }
        tb.pressed = i;
        SetBit(b, TBSTATE_PRESSED, true);
        // Capture brings the release here even if the mouse has left the window, so the button
        // cannot stay pressed.
        SetCapture(hwnd);
        NotifyChange(hwnd, Change::State);
        return 0;
    }
    case WM_LBUTTONUP:
    {
        // A release without a recorded press, for example after a drop-down or a cancelled press,
        // does nothing.
        const int i = tb.pressed;
        if (i < 0)
            return 0;
        // Cleared before ReleaseCapture, because that call sends WM_CAPTURECHANGED straight back
        // to this window, and its handler would otherwise treat the press as cancelled.
        tb.pressed = -1;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (i >= static_cast<int>(tb.buttons.size()))
            return 0;
        Button& b = tb.buttons[static_cast<std::size_t>(i)];
        SetBit(b, TBSTATE_PRESSED, false);
        NotifyChange(hwnd, Change::State);
        // The click counts only if released over the same button while it is still enabled, so
        // dragging off before letting go cancels it.
        if (HitTest(hwnd, tb, PointArg(lParam)) != i || (b.state & TBSTATE_ENABLED) == 0)
            return 0;
        if ((b.style & BTNS_CHECK) != 0)
        {
            const bool group = (b.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP;
            // Clicking a group button always checks it, so the checked one cannot be clicked off;
            // a plain check button flips. This happens before WM_COMMAND, so the receiver already
            // sees the new state.
            Check(tb, i, group ? true : (b.state & TBSTATE_CHECKED) == 0);
        }
        // Copied because the receiver of WM_COMMAND may change the buttons and leave b dangling,
        // while NM_CLICK below still needs both values.
        const int command = b.command;
        const DWORD_PTR data = b.data;
        SendCommand(hwnd, NotifyWindow(hwnd, tb), command, BN_CLICKED);
        // The command may have destroyed the toolbar. NM_CLICK goes out only if the window and its
        // state still exist, and uses the notify window as it is now.
        if (IsWindow(hwnd))
        {
            NMMOUSE nm{};
            nm.dwItemSpec = static_cast<DWORD_PTR>(command);
            nm.dwItemData = data;
            nm.pt = PointArg(lParam);
            if (Toolbar* now = StateOf<Toolbar>(hwnd))
                SendNotify(hwnd, NotifyWindow(hwnd, *now), NM_CLICK, &nm.hdr);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // When another window takes the capture the press is cancelled without a command. Taking
        // the capture again for this same window is not a loss, so it is ignored.
        if (tb.pressed >= 0 && reinterpret_cast<HWND>(lParam) != hwnd)
        {
            if (tb.pressed < static_cast<int>(tb.buttons.size()))
                SetBit(tb.buttons[static_cast<std::size_t>(tb.pressed)], TBSTATE_PRESSED, false);
            tb.pressed = -1;
            NotifyChange(hwnd, Change::State);
        }
        return 0;
    case WM_RBUTTONUP:
    {
        NMMOUSE nm{};
        // Gaps and separators also send NM_RCLICK, with item -1 in place of a command id.
        const int i = HitTest(hwnd, tb, PointArg(lParam));
        nm.dwItemSpec = i >= 0 ? static_cast<DWORD_PTR>(tb.buttons[static_cast<std::size_t>(i)].command)
                               : static_cast<DWORD_PTR>(-1);
        nm.pt = PointArg(lParam);
        SendNotify(hwnd, NotifyWindow(hwnd, tb), NM_RCLICK, &nm.hdr);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

// Window procedure of the toolbar: RunProc supplies the Toolbar state for the window, and the
// lambda passes it to Handle with the message unchanged.
LRESULT CALLBACK ToolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunProc<Toolbar>(hwnd, msg, wParam, lParam,
                            [&](Toolbar& tb) { return Handle(hwnd, tb, msg, wParam, lParam); });
}

} // namespace win32ui::comctl
