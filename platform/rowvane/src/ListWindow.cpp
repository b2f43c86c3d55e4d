/*
 * Turns the messages of a list window into changes of its model and tells the parent what
 * happened. ListProc makes a ListState at WM_NCCREATE and frees it at WM_NCDESTROY; in between,
 * handlers change the model, call AfterChange to have one redraw posted for a burst of changes,
 * and inform the parent through SendNotice. The parent may change or destroy the list during a
 * notice, so code that goes on afterwards must first see SendNotice answer true and then fetch its
 * rows anew. Lookup decides whether a window is a living list of the calling thread.
 */
#include "ListWindow.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "win32ui/Presenter.h"

#ifndef WHEEL_DELTA
#define WHEEL_DELTA 120
#endif

namespace rowvane::detail
{

namespace
{

constexpr UINT_PTR kBlinkTimer = 0x524F; // the window's only timer
constexpr int kWheelRows = 3;
constexpr int kLinePixels = 16;

// The live lists of the process. The table lets a C call tell a list from
// any other window (whose extra bytes hold something else) without
// touching them; each thread remembers the list it asked for last until a
// list is made or destroyed anywhere.
std::mutex& TableMutex()
{
    // Made on first use and not destroyed at exit, so that a list going away late in the shutdown
    // still finds its lock and table.
    static auto* mutex = new std::mutex();
    return *mutex;
}
std::unordered_map<HWND, ListState*>& Table()
{
    static auto* table = new std::unordered_map<HWND, ListState*>();
    return *table;
}
// Starts at 1 while an empty LastLookup holds 0, so a thread's first Lookup cannot match its blank
// entry.
std::atomic<std::uint64_t> g_generation{1};

struct LastLookup
{
    HWND hwnd = nullptr;
    ListState* state = nullptr;
    std::uint64_t generation = 0;
};
thread_local LastLookup t_last;

void Enter(HWND hwnd, ListState* state)
{
    std::lock_guard<std::mutex> lock(TableMutex());
    Table()[hwnd] = state;
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}

// The new generation makes every thread distrust the pointer it remembered, which matters when the
// platform gives the same handle to another window.
void Leave(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(TableMutex());
    Table().erase(hwnd);
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}

// The change notice a list posts itself: one for a burst of changes.
UINT ChangeMessage()
{
    static UINT message = RegisterWindowMessageA("rowvane.change");
    return message;
}

// Reads the window's extra bytes, so it is only for windows of this class; null before WM_NCCREATE
// and after WM_NCDESTROY has cleared them. Code that is handed an arbitrary window goes through
// Lookup.
ListState* StateOf(HWND hwnd)
{
    return reinterpret_cast<ListState*>(GetWindowLongPtrA(hwnd, 0));
}

void UpdateClientSize(ListState* s)
{
    RECT client{};
    GetClientRect(s->hwnd, &client);
    s->model.SetClientSize(client.right - client.left, client.bottom - client.top);
}

// The list's scroll bars in its frame, as the platform's list windows have
// them: each while what it scrolls does not fit beside the other. The
// client area, and with it the rows counted on a page, is then what a
// person sees between the bars, and the row a key or Page Down brings is
// one in sight.
void ShowNeededBars(ListState* s)
{
    // The frame change below can send WM_SIZE, whose handler comes back here.
    if (s->placingBars)
        return;
    HWND hwnd = s->hwnd;
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    RECT client{};
    GetClientRect(hwnd, &client);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    // The client area without either bar.
    const int width = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
    const int height = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0);
    ListModel& m = s->model;
    // In 64 bits, because the product can exceed an int: 150 million rows of 20 pixels are
    // 3,000,000,000.
    const long long rows =
        static_cast<long long>(m.FixedHeight()) + static_cast<long long>(m.DataRowCount()) * m.RowHeight();
    const int columns = m.ContentWidth();
    // Each bar takes room from the other, so both are asked twice. With a client area of 200 by
    // 300, bars of 17, columns of 210 and rows of 290, no vertical bar is needed at first; the
    // horizontal one then leaves 283, less than 290, so the vertical one comes too.
    bool vertical = rows > height;
    bool horizontal = columns > width - (vertical ? barWidth : 0);
    vertical = rows > height - (horizontal ? barHeight : 0);
    horizontal = columns > width - (vertical ? barWidth : 0);
    const bool hadVertical = (style & WS_VSCROLL) != 0;
    const bool hadHorizontal = (style & WS_HSCROLL) != 0;
    if (vertical == hadVertical && horizontal == hadHorizontal)
        return;
    // The frame changed as ShowScrollBar changes it, without its notice of
    // a new state: the presenter hears of the list once for the burst.
    s->placingBars = true;
    const DWORD bars = (vertical ? WS_VSCROLL : 0) | (horizontal ? WS_HSCROLL : 0);
    SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>((style & ~(WS_VSCROLL | WS_HSCROLL)) | bars));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (Lookup(hwnd) != s)
        return;
    s->placingBars = false;
    UpdateClientSize(s);
}

bool KeyDown(int vk)
{
    return (GetKeyState(vk) & 0x8000) != 0;
}

// A click gives the list the focus first; false when the list did not
// survive losing or gaining it.
bool TakeFocus(ListState* s)
{
    HWND hwnd = s->hwnd;
    if (GetFocus() == hwnd)
        return true;
    SetFocus(hwnd);
    return Lookup(hwnd) == s;
}

// ------------------------------------------------------------------ mouse

LRESULT OnLeftDown(ListState* s, WPARAM keys, int x, int y)
{
    if (!TakeFocus(s))
        return 0;
    ListModel& m = s->model;
    HitTest hit = m.Hit(x, y);
    Row* row = m.DisplayRowAt(hit.displayRow);
    // Noted before the click notice, for OnLeftUp to compare with where the button is released.
    m.SetPressed(row);
    s->pressColumn = hit.column;
    if (!SendNotice(s, ROWVANE_N_CLICK, x, y, RowOf(s, row), hit.column))
        return 0;
    // The parent may have changed the list: look again.
    hit = m.Hit(x, y);
    row = m.DisplayRowAt(hit.displayRow);
    if (hit.fixedRow)
    {
        if (m.SortEnabled() && hit.column >= 0)
        {
            m.SortByPerson(hit.column, (keys & MK_SHIFT) != 0);
            AfterChange(s);
            SendNotice(s, ROWVANE_N_SORTCHANGED, x, y, RowOf(s, row), hit.column);
        }
        return 0;
    }
    if (!row)
        return 0;
    bool changed;
    if (keys & MK_CONTROL)
        changed = m.ToggleSelected(row);
    else if (keys & MK_SHIFT)
        changed = m.SelectRange(m.Anchor(), row);
    else
        changed = m.SelectAlone(row);
    bool moved = m.ScrollToShow(row);
    AfterChange(s);
    if (changed && !SendNotice(s, ROWVANE_N_SELCHANGE, x, y, RowOf(s, row), hit.column))
        return 0;
    if (!TellMoved(s, moved))
        return 0;
    // The notices may have changed the list, so neither the row nor the column from before is
    // used.
    hit = m.Hit(x, y);
    row = m.DisplayRowAt(hit.displayRow);
    if (row && !row->fixed && m.IsCheckBoxColumn(hit.column))
    {
        m.SetChecked(row, !row->checked);
        AfterChange(s);
        SendNotice(s, ROWVANE_N_CHECKCHANGED, x, y, RowOf(s, row), hit.column);
    }
    return 0;
}

// A cell click needs the press and the release on the same row and the same column. The remembered
// press is cleared whatever the outcome, so it cannot pair with a later release.
LRESULT OnLeftUp(ListState* s, int x, int y)
{
    ListModel& m = s->model;
    HitTest hit = m.Hit(x, y);
    Row* row = m.DisplayRowAt(hit.displayRow);
    Row* pressed = m.Pressed();
    int pressColumn = s->pressColumn;
    m.SetPressed(nullptr);
    s->pressColumn = -1;
    if (row && row == pressed && hit.column >= 0 && hit.column == pressColumn)
        SendNotice(s, ROWVANE_N_CELLCLICK, x, y, RowOf(s, row), hit.column);
    return 0;
}

LRESULT OnPointNotice(ListState* s, int code, int x, int y)
{
    HitTest hit = s->model.Hit(x, y);
    SendNotice(s, code, x, y, RowOf(s, s->model.DisplayRowAt(hit.displayRow)), hit.column);
    return 0;
}

LRESULT OnContextMenu(ListState* s, LPARAM lParam)
{
    ListModel& m = s->model;
    if (lParam == -1)
    {
        // From the keyboard: about the current row, at its first cell.
        Row* row = m.Current();
        RECT cell{};
        int displayRow = row ? m.DisplayIndexOf(row) : -1;
        if (displayRow >= 0)
            m.ItemRect(displayRow, 0, cell);
        SendNotice(s, ROWVANE_N_CONTEXTMENU, cell.left, cell.top, RowOf(s, row), displayRow >= 0 ? 0 : -1);
        return 0;
    }
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(s->hwnd, &p);
    return OnPointNotice(s, ROWVANE_N_CONTEXTMENU, p.x, p.y);
}

LRESULT OnWheel(ListState* s, WPARAM wParam)
{
    int delta = static_cast<short>(HIWORD(wParam));
    // A wheel turned away from the person gives a positive delta and moves up: 240 is two notches,
    // so the top row falls by 6.
    int rows = -(delta / WHEEL_DELTA) * kWheelRows;
    if (rows != 0)
        AfterMove(s, s->model.SetTopRow(s->model.TopRow() + rows));
    return 0;
}

// Where a thumb was dragged to. The message's high word holds only 16 bits,
// so as at home the whole position is the bar's track position; a message
// whose position disagrees with it (sent by code, not by a drag) is taken as
// it says.
int ThumbPosition(HWND hwnd, int bar, WPARAM wParam)
{
    // Past 65535 the message alone is not enough: a bar at 70000 sends 4464, its low 16 bits, and
    // since the track position agrees in those bits, 70000 is answered.
    const int sent = HIWORD(wParam);
    SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
    if (GetScrollInfo(hwnd, bar, &si) && (si.nTrackPos & 0xFFFF) == sent)
        return si.nTrackPos;
    return sent;
}

LRESULT OnVScroll(ListState* s, WPARAM wParam)
{
    ListModel& m = s->model;
    int top = m.TopRow();
    // At least 1, so that a page step still moves when PageRows answers 0.
    int page = m.PageRows() > 0 ? m.PageRows() : 1;
    switch (LOWORD(wParam))
    {
    case SB_LINEUP:
        top -= 1;
        break;
    case SB_LINEDOWN:
        top += 1;
        break;
    case SB_PAGEUP:
        top -= page;
        break;
    case SB_PAGEDOWN:
        top += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        top = ThumbPosition(s->hwnd, SB_VERT, wParam);
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        top = m.DataRowCount();
        break;
    default:
        return 0;
    }
    // The steps above may ask for a row before the first or past the last, such as -1 after a line
    // up at the top; keeping it in range is left to SetTopRow.
    AfterMove(s, m.SetTopRow(top));
    return 0;
}

LRESULT OnHScroll(ListState* s, WPARAM wParam)
{
    ListModel& m = s->model;
    int offset = m.XOffset();
    int page = m.ClientWidth() > 0 ? m.ClientWidth() : kLinePixels;
    switch (LOWORD(wParam))
    {
    case SB_LINELEFT:
        offset -= kLinePixels;
        break;
    case SB_LINERIGHT:
        offset += kLinePixels;
        break;
    case SB_PAGELEFT:
        offset -= page;
        break;
    case SB_PAGERIGHT:
        offset += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        offset = ThumbPosition(s->hwnd, SB_HORZ, wParam);
        break;
    case SB_LEFT:
        offset = 0;
        break;
    case SB_RIGHT:
        offset = 0x7FFFFFFF;
        break;
    default:
        return 0;
    }
    AfterMove(s, m.SetXOffset(offset));
    return 0;
}

// -------------------------------------------------------------------- keys

// The display row a navigation key leads to from the current row; -1 when
// there is no data row.
int NavigationTarget(ListModel& m, UINT vk)
{
    const int fixed = m.FixedRowsShown();
    const int count = m.RowCount();
    if (count <= fixed)
        return -1;
    // One row less than a page, so that one row of the old page stays in sight. With 10 rows on a
    // page, Page Down from row 5 leads to 14, and Page Up from there back to 5.
    const int page = m.PageRows() > 1 ? m.PageRows() - 1 : 1;
    int current = m.Current() ? m.DisplayIndexOf(m.Current()) : -1;
    // A current row that is missing, hidden (-1) or fixed gives no place to start from, so End
    // leads to the last row and the other keys to the first data row.
    if (current < fixed)
        return vk == VK_END ? count - 1 : fixed;
    int target = current;
    switch (vk)
    {
    case VK_UP:
        target = current - 1;
        break;
    case VK_DOWN:
        target = current + 1;
        break;
    case VK_PRIOR:
        target = current - page;
        break;
    case VK_NEXT:
        target = current + page;
        break;
    case VK_HOME:
        target = fixed;
        break;
    case VK_END:
        target = count - 1;
        break;
    default:
        break;
    }
    if (target < fixed)
        target = fixed;
    if (target >= count)
        target = count - 1;
    return target;
}

// The first check box column speaks for the row, because a row has one check mark however many
// such columns there are.
int CheckBoxColumn(ListModel& m)
{
    for (int c = 0; c < m.ColumnCount(); ++c)
        if (m.IsCheckBoxColumn(c))
            return c;
    return -1;
}

// The parent hears of the key first, and the current row is asked for again after that notice.
// With a navigation key, Control moves the current row alone, Shift selects from the anchor, and
// neither selects just the row reached.
LRESULT OnKeyDown(ListState* s, UINT vk)
{
    ListModel& m = s->model;
    if (!SendNotice(s, ROWVANE_N_KEY, static_cast<int>(vk), 0, RowOf(s, m.Current()), -1))
        return 0;
    const bool shift = KeyDown(VK_SHIFT);
    const bool control = KeyDown(VK_CONTROL);
    switch (vk)
    {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
    {
        Row* row = m.DisplayRowAt(NavigationTarget(m, vk));
        if (!row)
            return 0;
        bool changed = false;
        if (control)
            m.SetCurrent(row);
        else if (shift)
            changed = m.SelectRange(m.Anchor(), row);
        else
            changed = m.SelectAlone(row);
        bool moved = m.ScrollToShow(row);
        AfterChange(s);
        if (changed && !SendNotice(s, ROWVANE_N_SELCHANGE, 0, 0, RowOf(s, row), -1))
            return 0;
        TellMoved(s, moved);
        return 0;
    }
    case VK_SPACE:
    {
        Row* row = m.Current();
        if (!row)
            return 0;
        if (control)
        {
            m.ToggleSelected(row);
            AfterChange(s);
            SendNotice(s, ROWVANE_N_SELCHANGE, 0, 0, RowOf(s, row), -1);
            return 0;
        }
        int column = CheckBoxColumn(m);
        if (column >= 0 && m.SetChecked(row, !row->checked))
        {
            AfterChange(s);
            SendNotice(s, ROWVANE_N_CHECKCHANGED, 0, 0, RowOf(s, row), column);
        }
        return 0;
    }
    case VK_RETURN:
        if (Row* row = m.Current())
            SendNotice(s, ROWVANE_N_DBLCLK, 0, 0, RowOf(s, row), -1);
        return 0;
    case VK_F5:
        SendNotice(s, ROWVANE_N_REFILL, 0, 0, RowOf(s, m.Current()), -1);
        return 0;
    default:
        return 0;
    }
}

// --------------------------------------------------------------- messages

LRESULT OnCellToWindowText(ListState* s, WPARAM wParam, LPARAM lParam)
{
    ListModel& m = s->model;
    Row* row = m.DisplayRowAt(static_cast<int>(wParam));
    int column = static_cast<int>(lParam);
    std::string text;
    if (row)
        text = m.CellText(row, row->rowIndex, column);
    HWND hwnd = s->hwnd;
    SetWindowTextA(hwnd, text.c_str());
    return static_cast<LRESULT>(text.size());
}

LRESULT OnRefresh(ListState* s)
{
    s->model.Refresh();
    AfterChange(s);
    Row* current = s->model.Current();
    SendNotice(s, ROWVANE_N_REFRESHED, 0, 0, RowOf(s, current), -1);
    return 1;
}

LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE)
    {
        // Made this early so that WM_CREATE and the first WM_SIZE find a state, and owned by the
        // window until WM_NCDESTROY. The thread is noted because Lookup gives the list to no
        // other.
        auto* state = new ListState();
        state->hwnd = hwnd;
        state->owner = std::this_thread::get_id();
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
        Enter(hwnd, state);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ListState* s = StateOf(hwnd);
    // The platform sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE.
    if (!s)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == ChangeMessage())
    {
        // Cleared before the work, so that a change made during it can post the next message.
        s->changePosted = false;
        ShowNeededBars(s);
        if (s->redraw && s->model.Version() != s->toldVersion)
        {
            s->toldVersion = s->model.Version();
            win32ui::NotifyChange(hwnd, win32ui::Change::State);
        }
        return 0;
    }
    switch (msg)
    {
    case WM_NCDESTROY:
    {
        // Out of the table before the delete: Lookup on another thread reads the owner of an entry
        // under the table's lock, and must not find one already freed.
        Leave(hwnd);
        if (s->blinkTimer)
            KillTimer(hwnd, kBlinkTimer);
        SetWindowLongPtrA(hwnd, 0, 0);
        delete s;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_CREATE:
    case WM_SIZE:
        // ShowNeededBars stores the size only when it changes a bar, so it is stored here first.
        UpdateClientSize(s);
        ShowNeededBars(s);
        AfterChange(s);
        return msg == WM_CREATE ? 0 : DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SETFONT:
        s->model.windowFont = reinterpret_cast<HFONT>(wParam);
        AfterChange(s);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->model.windowFont);
    case WM_SETREDRAW:
        s->redraw = wParam != 0;
        // Changes made while redrawing was off posted nothing; the version still differs from the
        // one told, so one message makes up for all of them.
        if (s->redraw)
            AfterChange(s);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
        // In a dialog the arrow keys come to the list; Tab still moves on to the next control.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        return OnLeftDown(s, wParam, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    case WM_LBUTTONUP:
        return OnLeftUp(s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    case WM_LBUTTONDBLCLK:
        return OnPointNotice(s, ROWVANE_N_DBLCLK, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    case WM_RBUTTONDOWN:
        if (!TakeFocus(s))
            return 0;
        return OnPointNotice(s, ROWVANE_N_RCLICK, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    case WM_CONTEXTMENU:
        // Handled here: the parent hears of it as a notice, not again as
        // WM_CONTEXTMENU.
        return OnContextMenu(s, lParam);
    case WM_MOUSEWHEEL:
        return OnWheel(s, wParam);
    case WM_VSCROLL:
        return OnVScroll(s, wParam);
    case WM_HSCROLL:
        return OnHScroll(s, wParam);
    case WM_KEYDOWN:
        return OnKeyDown(s, static_cast<UINT>(wParam));
    case WM_CHAR:
        return 0;
    case WM_TIMER:
        if (wParam == kBlinkTimer)
        {
            if (!s->model.BlinkTick())
            {
                KillTimer(hwnd, kBlinkTimer);
                s->blinkTimer = false;
            }
            // Asked on the last tick too, so that the end of the blinking is drawn.
            AfterChange(s);
            return 0;
        }
        break;
    case ROWVANE_MSG_GETROWHEIGHT:
        return s->model.RowHeight();
    case ROWVANE_MSG_CELLTOWINDOWTEXT:
        return OnCellToWindowText(s, wParam, lParam);
    case ROWVANE_MSG_REFRESH:
        return OnRefresh(s);
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Loading the library makes the class, as at home, so that dialog
// templates naming "MultiList" find it.
__attribute__((constructor)) void RegisterOnLoad()
{
    EnsureClass(nullptr);
}

} // namespace

// Answers the state of a live list owned by the calling thread, else null. The generation is read
// before the table: if a list comes or goes in between, the result is remembered under the older
// number and the next call looks again. A null answer is remembered as well, so repeated questions
// about a foreign window take no lock.
ListState* Lookup(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    std::uint64_t generation = g_generation.load(std::memory_order_acquire);
    if (t_last.hwnd == hwnd && t_last.generation == generation)
        return t_last.state;
    ListState* state = nullptr;
    {
        std::lock_guard<std::mutex> lock(TableMutex());
        auto it = Table().find(hwnd);
        if (it != Table().end() && it->second->owner == std::this_thread::get_id())
            state = it->second;
    }
    t_last = LastLookup{hwnd, state, generation};
    return state;
}

// Keeps at most one change message under way: nothing is posted while redrawing is off, while one
// is waiting, or when the presenter already knows this version. Ten changes in a row thus give one
// message. A failed post leaves changePosted false, so the next change tries again.
void AfterChange(ListState* state)
{
    if (!state->redraw || state->changePosted || state->model.Version() == state->toldVersion)
        return;
    state->changePosted = PostMessageA(state->hwnd, ChangeMessage(), 0, 0) != 0;
}

// The parent handles the notice before this returns, so the record can live on the stack and the
// parent must copy what it wants to keep. Without a parent nothing is sent. After false, neither
// state nor any row of it may be used; the last line only compares the address and does not read
// through it.
bool SendNotice(ListState* state, int code, int x, int y, int row, int column)
{
    HWND hwnd = state->hwnd;
    ROWVANE_NOTIFY record{};
    record.code = code;
    record.list = static_cast<LONG>(reinterpret_cast<UINT_PTR>(hwnd));
    record.x = x;
    record.y = y;
    record.row = row;
    record.column = column;
    record.rowCount = state->model.RowCount();
    if (HWND parent = GetParent(hwnd))
        SendMessageA(parent, ROWVANE_NOTIFY_MESSAGE, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(&record));
    return Lookup(hwnd) == state;
}

int RowOf(ListState* state, Row* row)
{
    return row ? state->model.RowIndexOf(row) : -1;
}

// The model is changed and the redraw asked for before the parent hears anything, so the parent
// finds the new selection and position when it asks. A null row clears the selection without
// scrolling. notify silences the selection notice only, not the one for a moved view.
bool Select(ListState* state, Row* row, bool notify, int x, int y, int column)
{
    ListModel& m = state->model;
    bool changed = m.SelectAlone(row);
    bool moved = row ? m.ScrollToShow(row) : false;
    AfterChange(state);
    if (changed && notify && !SendNotice(state, ROWVANE_N_SELCHANGE, x, y, RowOf(state, row), column))
        return false;
    return TellMoved(state, moved);
}

// Starting again with the same timer number replaces the running timer, so a list has one at most
// and the latest interval counts for all its blinking rows. blinkTimer is set only on success, and
// WM_NCDESTROY goes by it.
bool StartBlinkTimer(ListState* state, int intervalMs)
{
    if (!SetTimer(state->hwnd, kBlinkTimer, static_cast<UINT>(intervalMs), nullptr))
        return false;
    state->blinkTimer = true;
    return true;
}

bool TellMoved(ListState* state, bool moved)
{
    if (!moved)
        return true;
    return SendNotice(state, ROWVANE_N_VIEWMOVED, 0, 0, -1, -1);
}

bool AfterMove(ListState* state, bool moved)
{
    AfterChange(state);
    return TellMoved(state, moved);
}

// May be called repeatedly: a class already registered with this window procedure gives its atom
// back. 0 means that registering failed.
ATOM EnsureClass(HINSTANCE instance)
{
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // The model answers the class atom, as at home.
    ATOM atom = static_cast<ATOM>(GetClassInfoExA(nullptr, ROWVANE_CLASS, &existing));
    if (atom != 0 && existing.lpfnWndProc == ListProc)
        return atom;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would come; CS_GLOBALCLASS lets other modules of the
    // process make the window by its class name.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ListProc;
    // Room for the ListState pointer at offset 0, where StateOf reads it.
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = instance;
    wc.lpszClassName = ROWVANE_CLASS;
    return RegisterClassExA(&wc);
}

} // namespace rowvane::detail
