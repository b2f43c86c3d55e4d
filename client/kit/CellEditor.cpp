#include "kit/CellEditor.h"

#include "kit/RowvaneControl.h"

#include <commctrl.h>
#include <rowvane.h>

#include "Utils/DateUtils.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace
{
const char* const kEditorProp = "MCTRL_WND_PROP";
const char* const kOldProcProp = "MCTRL_OLD_WND_PROP";

constexpr int kHoverTimerMs = 50;
constexpr int kCellTextBuffer = 1024;
constexpr int kCommitTextBuffer = 512;
constexpr int kComboItemBuffer = 1024;
// Where an editor whose cell cannot be seen goes: far out of the list.
constexpr int kOutOfSight = 32768;
constexpr int kMinVisibleHeight = 8;
constexpr int kPickerAndComboHeight = 23;
constexpr int kDropDownPadding = 8;

// Only one end of editing runs at a time in the process: destroying the
// control moves the focus, and the focus loss would end the edit again.
bool g_endingEdit = false;

std::string WindowText(HWND window, int bufferSize)
{
    std::vector<char> buffer(static_cast<std::size_t>(bufferSize), '\0');
    int n = GetWindowTextA(window, buffer.data(), bufferSize);
    return std::string(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Clears the process-wide flag however the end of editing is left.
struct EndEditScope
{
    EndEditScope() { g_endingEdit = true; }
    ~EndEditScope() { g_endingEdit = false; }
    EndEditScope(const EndEditScope&) = delete;
    EndEditScope& operator=(const EndEditScope&) = delete;
};
} // namespace

CellEditor::CellEditor(CellEditorOwner* owner, int kind, bool editable, CommitHandler commit, CellEditorChoices choices,
                       int textLimit, DWORD extraStyle)
    : owner_(owner), kind_(kind), editable_(editable), commit_(std::move(commit)), choices_(std::move(choices)),
      textLimit_(textLimit), extraStyle_(extraStyle)
{
}

CellEditor::~CellEditor()
{
    // The image static lets go of its picture before the picture goes.
    DestroyOwnWindows();
    if (hoverBitmap_)
        DeleteObject(hoverBitmap_);
    if (plainBitmap_ && plainBitmap_ != hoverBitmap_)
        DeleteObject(plainBitmap_);
}

void CellEditor::DestroyOwnWindows()
{
    // The controls are let go first: a dying editor commits nothing when its
    // control loses the focus on the way out.
    auto destroy = [](HWND edited, HWND frame)
    {
        if (edited && IsWindow(edited))
            Unsubclass(edited);
        if (frame && IsWindow(frame))
            DestroyWindow(frame);
    };
    HWND persistentFrame = PersistentFrame();
    HWND persistent = persistentWindow_;
    persistentWindow_ = nullptr;
    destroy(persistent, persistentFrame);
    HWND temporary = temporaryWindow_;
    temporaryWindow_ = nullptr;
    if (temporary && IsWindow(temporary))
    {
        HWND edited = kind_ == EditableCombo ? FindWindowExA(temporary, nullptr, WC_EDITA, nullptr) : temporary;
        destroy(edited, temporary);
    }
}

HWND CellEditor::PersistentFrame() const
{
    if (!persistentWindow_)
        return nullptr;
    if (kind_ == EditableCombo)
    {
        HWND combo = GetParent(persistentWindow_);
        if (korrin::wnd::IsWindowClass(combo, WC_COMBOBOXA))
            return combo;
    }
    return persistentWindow_;
}

void CellEditor::SetBitmaps(HBITMAP hover, HBITMAP plain)
{
    if (hoverBitmap_ && hoverBitmap_ != hover && hoverBitmap_ != plain)
        DeleteObject(hoverBitmap_);
    if (plainBitmap_ && plainBitmap_ != hover && plainBitmap_ != plain && plainBitmap_ != hoverBitmap_)
        DeleteObject(plainBitmap_);
    hoverBitmap_ = hover;
    plainBitmap_ = plain;
}

RECT CellEditor::CellRect(HWND list, bool persistent) const
{
    RECT rect{};
    if (!persistent)
    {
        GetItemRect(list, displayIndex_, column_, &rect);
        RECT client{};
        GetClientRect(list, &client);
        if (rect.bottom - rect.top < kMinVisibleHeight)
        {
            rect.top += kOutOfSight;
            rect.bottom += kOutOfSight;
        }
        if (rect.left <= client.left && rect.right >= client.right)
        {
            rect.left += kOutOfSight;
            rect.right += kOutOfSight;
        }
        rect.top -= 2;
        rect.bottom += 4;
        return rect;
    }
    int left = 0;
    for (int c = 0; c < column_; ++c)
        left += std::max(0, GetColumnWidth(list, c)) + 1;
    int firstColumn = 0, offset = 0;
    if (GetXScroll(list, &firstColumn, &offset) >= 0)
        left -= offset;
    rect.left = left;
    rect.right = left + std::max(0, GetColumnWidth(list, column_ < 0 ? 0 : column_));
    rect.top = 0;
    const int minimum = kind_ >= DropDownList ? korrin::wnd::ScaleByDpi(list, kPickerAndComboHeight) : 0;
    const int rowHeight = static_cast<int>(SendMessageA(list, ROWVANE_MSG_GETROWHEIGHT, 0, 0));
    rect.bottom = std::max(minimum, rowHeight);
    return rect;
}

bool CellEditor::Create(HWND list, HWND parent, int displayIndex, int row, int column)
{
    if (kind_ < StaticKind || kind_ > TimeKind)
        throw std::invalid_argument("Undefined control type");

    const bool persistent = displayIndex == -1;
    // An edit still open over another cell ends first, as the focus moving
    // to the new control would end it, while its own row and column hold.
    if (!persistent && temporaryWindow_ && IsWindow(temporaryWindow_))
    {
        HWND open = temporaryWindow_;
        if (kind_ == EditableCombo)
            open = FindWindowExA(open, nullptr, WC_EDITA, nullptr);
        OnEndEdit(open ? open : temporaryWindow_, true);
        // Asked from inside another end of editing, it goes without commit.
        if (temporaryWindow_ && IsWindow(temporaryWindow_))
        {
            if (open)
                Unsubclass(open);
            DestroyWindow(temporaryWindow_);
        }
        temporaryWindow_ = nullptr;
        rowChoices_.reset();
    }
    const int oldDisplayIndex = displayIndex_, oldRow = row_, oldColumn = column_;
    displayIndex_ = displayIndex;
    row_ = row;
    column_ = column;
    HFONT font = reinterpret_cast<HFONT>(GetProperty(list, -1, -1, 128));
    const RECT rect = CellRect(list, persistent);

    std::string text;
    if (!persistent)
    {
        SendMessageA(list, ROWVANE_MSG_CELLTOWINDOWTEXT, static_cast<WPARAM>(displayIndex), column);
        text = WindowText(list, kCellTextBuffer);
    }
    HWND controlParent = persistent ? parent : list;

    DWORD style = WS_CHILD | WS_VISIBLE | extraStyle_;
    if (!persistent && kind_ <= EditableCombo)
        style |= WS_BORDER;
    const char* className = nullptr;
    switch (kind_)
    {
    case StaticKind:
        className = WC_STATICA;
        style |= SS_NOTIFY;
        if (!editable_)
            style |= SS_BITMAP | SS_CENTERIMAGE;
        break;
    case TextEdit:
        className = WC_EDITA;
        style |= WS_TABSTOP | ES_AUTOHSCROLL;
        break;
    case DropDownList:
        className = WC_COMBOBOXA;
        style |= WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
        break;
    case EditableCombo:
        className = WC_COMBOBOXA;
        style |= WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL;
        break;
    default:
        className = DATETIMEPICK_CLASSA;
        style |= WS_TABSTOP;
        if (kind_ == TimeKind)
            style |= DTS_TIMEFORMAT;
        break;
    }
    HWND control =
        CreateWindowExA(0, className, kind_ <= TextEdit ? text.c_str() : nullptr, style, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, controlParent, nullptr, nullptr, nullptr);
    HWND edited = control;
    if (control && kind_ == EditableCombo)
    {
        edited = FindWindowExA(control, nullptr, WC_EDITA, nullptr);
        if (!edited)
        {
            DestroyWindow(control);
            control = nullptr;
        }
    }
    if (!control)
    {
        displayIndex_ = oldDisplayIndex;
        row_ = oldRow;
        column_ = oldColumn;
        return false;
    }

    switch (kind_)
    {
    case TextEdit:
        if (textLimit_ != -1)
            SendMessageA(control, EM_LIMITTEXT, static_cast<WPARAM>(textLimit_), 0);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowTextA(control, text.c_str());
        SendMessageA(control, EM_SETSEL, 0, -1);
        break;
    case DropDownList:
    case EditableCombo:
        if (kind_ == EditableCombo && textLimit_ != -1)
            SendMessageA(control, CB_LIMITTEXT, static_cast<WPARAM>(textLimit_), 0);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (!persistent && rowChoicesMaker_ && displayIndex >= (owner_ ? owner_->EditorHeaderRow() : 0))
        {
            auto made = std::make_unique<CellEditorChoices>();
            const LONG_PTR rowObject = GetProperty(list, row, -1, 1024);
            if (rowChoicesMaker_(rowObject, *made))
                rowChoices_ = std::move(made);
            else
                rowChoices_.reset();
        }
        if (!persistent)
            temporaryWindow_ = control; // the fill below takes the row's choices
        FillCombo(control, text);
        break;
    case DateKind:
    case TimeKind:
    {
        SYSTEMTIME value{};
        GetSystemTime(&value);
        if (kind_ == DateKind)
            Library::Utils::ParseStringDateToSysTime(text, &value, '.');
        else
            Library::Utils::ParseStringToSysTime(text, &value);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageA(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
        break;
    }
    default:
        break;
    }

    Subclass(edited);
    if (persistent)
    {
        // A control made again replaces the one before, which would
        // otherwise stay behind pointing at this editor.
        if (HWND before = PersistentFrame(); before && IsWindow(before))
        {
            Unsubclass(persistentWindow_);
            persistentWindow_ = nullptr;
            DestroyWindow(before);
        }
        persistentWindow_ = edited;
        if (parent && GetParent(control) != parent)
            SetParent(control, parent);
        ShowWindow(control, SW_HIDE);
    }
    else
    {
        temporaryWindow_ = control;
        SetFocus(edited);
    }
    return true;
}

void CellEditor::Subclass(HWND window)
{
    WNDPROC previous =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc)));
    SetPropA(window, kOldProcProp, reinterpret_cast<HANDLE>(previous));
    SetPropA(window, kEditorProp, reinterpret_cast<HANDLE>(this));
}

void CellEditor::Unsubclass(HWND window)
{
    WNDPROC previous = reinterpret_cast<WNDPROC>(GetPropA(window, kOldProcProp));
    RemovePropA(window, kEditorProp);
    RemovePropA(window, kOldProcProp);
    if (previous)
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
}

void CellEditor::FillCombo(HWND combo, const std::optional<std::string>& currentText)
{
    if (!combo || !IsWindow(combo))
        return;
    const CellEditorChoices& choices = ChoicesFor(combo);
    SendMessageA(combo, WM_SETREDRAW, FALSE, 0);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    int selection = -1;
    for (const CellEditorChoice& item : choices.items)
    {
        const LRESULT index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
        if (index < 0)
            continue;
        SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), item.value);
        if (currentText && item.text == *currentText)
            selection = static_cast<int>(index);
    }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selection >= 0 ? selection : 0), 0);

    HFONT font = reinterpret_cast<HFONT>(SendMessageA(combo, WM_GETFONT, 0, 0));
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    int widest = 0;
    for (int i = 0; i < count; ++i)
    {
        if (SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= kComboItemBuffer)
            continue; // longer than the buffer the width is measured in
        char buffer[kComboItemBuffer] = {};
        SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        int width = 0, height = 0;
        korrin::wnd::GetTextExtent(combo, font, buffer, width, height);
        widest = std::max(widest, width);
    }
    if (widest > static_cast<int>(SendMessageA(combo, CB_GETDROPPEDWIDTH, 0, 0)))
        SendMessageA(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + kDropDownPadding), 0);
    SendMessageA(combo, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(combo, nullptr, TRUE);
}

bool CellEditor::IsPersistent(HWND window) const
{
    return window && (window == persistentWindow_ || window == PersistentFrame());
}

const CellEditorChoices& CellEditor::ChoicesFor(HWND window) const
{
    return rowChoices_ && !IsPersistent(window) ? *rowChoices_ : choices_;
}

void CellEditor::Place(const RECT& rect)
{
    HWND frame = PersistentFrame();
    if (!frame || !IsWindow(frame))
        return;
    HWND parent = GetParent(frame);
    RECT client{};
    if (parent)
        GetClientRect(parent, &client);
    const int parentHeight = client.bottom - client.top;
    RECT r = rect;
    if (r.bottom == 0 && r.right == 0)
    {
        GetWindowRect(frame, &r);
        if (parent)
            MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    }
    const int height = r.bottom - r.top;
    SetWindowPos(frame, nullptr, r.left, parentHeight / 2 - height / 2, r.right - r.left, height,
                 SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CellEditor::Clear()
{
    if (!persistentWindow_)
        return;
    if (clear_)
    {
        clear_(persistentWindow_);
        return;
    }
    switch (kind_)
    {
    case StaticKind:
    case TextEdit:
        SetWindowTextA(persistentWindow_, "");
        break;
    case DropDownList:
    case EditableCombo:
        FillCombo(PersistentFrame(), std::nullopt);
        break;
    default:
    {
        SYSTEMTIME now{};
        GetSystemTime(&now);
        SendMessageA(persistentWindow_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&now));
        break;
    }
    }
}

LONG_PTR CellEditor::CellDataOf(HWND window) const
{
    HWND parent = GetParent(window);
    if (kind_ == EditableCombo)
        parent = GetParent(parent);
    if (korrin::wnd::IsWindowClass(parent, ROWVANE_CLASS))
        return GetProperty(parent, row_, column_, 1024);
    return kNoCellData;
}

void CellEditor::Commit(HWND window)
{
    const std::string text = WindowText(window, kCommitTextBuffer);
    const LONG_PTR cellData = CellDataOf(window);
    if (cellData == kCellDataError)
        return;
    switch (kind_)
    {
    case TextEdit:
        commit_(cellData, CellValue{text});
        break;
    case DropDownList:
    case EditableCombo:
    {
        const CellEditorChoices& choices = ChoicesFor(window);
        CellEditorChoice choice{text, choices.ownValue};
        for (const CellEditorChoice& item : choices.items)
        {
            if (item.text == text)
            {
                choice.value = item.value;
                break;
            }
        }
        commit_(cellData, CellValue{choice});
        break;
    }
    case DateKind:
    case TimeKind:
    {
        SYSTEMTIME value{};
        if (SendMessageA(window, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&value)) == GDT_VALID)
            commit_(cellData, CellValue{value});
        break;
    }
    default:
        break;
    }
}

void CellEditor::OnEndEdit(HWND window, bool commit)
{
    if (g_endingEdit)
        return;
    EndEditScope scope;
    // The temporary control goes even when the commit handler throws.
    struct DestroyTemporary
    {
        CellEditor& editor;
        HWND window;
        ~DestroyTemporary()
        {
            if (!window || editor.IsPersistent(window))
                return;
            HWND control = window;
            if (editor.kind_ == EditableCombo && korrin::wnd::IsWindowClass(GetParent(window), WC_COMBOBOXA))
                control = GetParent(window);
            if (control == editor.temporaryWindow_)
                editor.temporaryWindow_ = nullptr;
            if (IsWindow(control))
                DestroyWindow(control);
            editor.rowChoices_.reset();
        }
    } destroyTemporary{*this, window};
    if (commit && commit_ && window && IsWindow(window))
        Commit(window);
}

bool CellEditor::HoverTest(int x, int y)
{
    if (!persistentWindow_)
        return false;
    RECT client{};
    GetClientRect(persistentWindow_, &client);
    const bool inside = x > client.left && x < client.right && y > client.top && y < client.bottom;
    const bool enabled = !owner_ || owner_->EditorCellActionEnabled(column_);
    HBITMAP chosen = enabled && inside ? hoverBitmap_ : plainBitmap_;
    if (chosen)
        SendMessageA(persistentWindow_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(chosen));
    return enabled && inside;
}

LRESULT CALLBACK CellEditor::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC previous = reinterpret_cast<WNDPROC>(GetPropA(window, kOldProcProp));
    auto* editor = reinterpret_cast<CellEditor*>(GetPropA(window, kEditorProp));
    if (!editor)
        return previous ? CallWindowProcA(previous, window, message, wParam, lParam) : 0;
    return editor->OnMessage(window, message, wParam, lParam, previous);
}

LRESULT CellEditor::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC previous)
{
    auto passOn = [&]() -> LRESULT
    {
        // Ending the edit may have destroyed the control already.
        if (!previous || !IsWindow(window))
            return 0;
        return CallWindowProcA(previous, window, message, wParam, lParam);
    };

    auto hook = hooks_.find(message);
    if (hook != hooks_.end() && hook->second.second)
    {
        if (hook->second.first && previous)
            CallWindowProcA(previous, window, message, wParam, lParam);
        const bool lendId = GetDlgCtrlID(window) == 0;
        if (lendId)
            SetWindowLongPtrA(window, GWLP_ID, kHookControlId);
        // A copy: the hook may replace the editor's hooks while it runs.
        MessageHook run = hook->second.second;
        run(window, wParam, lParam, CellDataOf(window));
        if (lendId && IsWindow(window))
            SetWindowLongPtrA(window, GWLP_ID, 0);
        if (!IsWindow(window))
            return 0;
    }

    switch (message)
    {
    case WM_DESTROY:
        Unsubclass(window);
        if (window == persistentWindow_)
            persistentWindow_ = nullptr;
        if (temporaryWindow_ && (window == temporaryWindow_ || GetParent(window) == temporaryWindow_))
        {
            temporaryWindow_ = nullptr;
            rowChoices_.reset();
        }
        return previous ? CallWindowProcA(previous, window, message, wParam, lParam) : 0;
    case WM_KILLFOCUS:
        OnEndEdit(window, true);
        break;
    case WM_KEYUP:
        if (wParam == VK_RETURN)
            OnEndEdit(window, true);
        else if (wParam == VK_ESCAPE)
            OnEndEdit(window, false);
        else if (wParam >= 32 && korrin::wnd::IsWindowClass(window, WC_COMBOBOXA) &&
                 !korrin::wnd::IsWindowClass(GetParent(window), WC_COMBOBOXA))
            SendMessageA(window, CB_SHOWDROPDOWN, TRUE, 0);
        break;
    case WM_MOUSEMOVE:
        SetTimer(window, reinterpret_cast<UINT_PTR>(window), kHoverTimerMs, nullptr);
        if (HoverTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
            return 0;
        break;
    case WM_TIMER:
        if (wParam == reinterpret_cast<UINT_PTR>(window))
        {
            POINT cursor{};
            GetCursorPos(&cursor);
            ScreenToClient(window, &cursor);
            if (!HoverTest(cursor.x, cursor.y))
                KillTimer(window, reinterpret_cast<UINT_PTR>(window));
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (click_)
        {
            // A copy: the click may replace or destroy the editor's state.
            ClickHandler run = click_;
            run();
        }
        break;
    case EM_SHOWBALLOONTIP:
        return 0;
    default:
        break;
    }
    return passOn();
}
