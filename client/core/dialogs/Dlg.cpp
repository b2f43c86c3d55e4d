// The dialog base: making the window from the template, the dialog
// procedure and its dispatch to the virtual handlers, and the helpers that
// read and write the controls.
#include "velcore/dialogs/Dlg.h"
#include "velcore/plugin/CoreTextIds.h"

#include "../plugin/PluginText.h"
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"
#include "velcore/helpers/ListHelpers.h"

#include "rowvane.h"
#include "win32ui/Resources.h"

#include <cstdio>
#include <locale>
#include <sstream>
#include <strings.h>

#include <locale.h>

namespace
{
// Serves both as the id of the close button and as the result of a dialog ended by that button or
// by its destructor.
constexpr int kCloseButtonId = 8;
// Table names are cut to this length before they go into a message, which has a limit of its own.
constexpr std::size_t kTableNameLimit = 511;
constexpr std::size_t kMessageLimit = 2047;
// A double click on a row of a list with this style bit goes on as a click.
constexpr DWORD kListClickOnDoubleClick = 0x200;
// The window property that holds an edit's former window procedure. Its presence also marks the
// edit as already hooked.
constexpr char kTuneScrollProp[] = "tuneScrollProp";

// The module of the client core, which holds the templates of its own
// dialogs (the filter bar, the find dialog, the empty edit dialog).
HINSTANCE CoreModule()
{
    return win32ui::ModuleOf(reinterpret_cast<const void*>(&CoreModule));
}

// A text of nothing but blanks gives an empty string.
std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The numbers of the dialogs read and write "." whatever locale the process
// has set for the C runtime.
locale_t ClassicLocale()
{
    // Made once, on first use, and kept for the life of the process, as the conversions ask for it
    // again and again.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The text of a number field as the conversion reads it: trimmed, the first
// comma taken as the decimal point (people type either). Empty when nothing
// is left.
std::string NumberText(const std::string& raw)
{
    // " 3,5 " becomes "3.5". Only the first comma is changed, so "1,234,5" becomes "1.234,5" and
    // is refused later, when the conversion stops at the second one.
    std::string text = Trimmed(raw);
    const std::size_t at = text.find(',');
    if (at != std::string::npos)
        text[at] = '.';
    return text;
}

// Converts only if the whole text is a number: "12" passes, while "12x" and an empty text fail. On
// failure the value is left untouched. The conversion is passed in, so double and float share the
// rule.
template <typename T, typename Convert>
bool ParseWhole(const std::string& text, T* value, Convert convert)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const T parsed = convert(text.c_str(), &end, ClassicLocale());
    if (end == nullptr || *end != '\0')
        return false;
    *value = parsed;
    return true;
}

// ------------------------------------------------------- scroll-bar tuning

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The extra character is room for the terminating zero. The result is then cut to what was really
// copied, as the reported length may be larger.
std::string WindowText(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

// Shows each scroll bar only while the text needs it, until showing or
// hiding a bar moves the edit rectangle no more.
void TuneScrollBars(HWND edit)
{
    std::string text = WindowText(edit);
    // The empty line after a final line break has no height of its own when measured; a space
    // makes it count.
    if (!text.empty() && text.back() == '\n')
        text += ' ';
    // Two bars can each change the rectangle once; more passes would mean
    // the two bars chase each other.
    for (int pass = 0; pass < 4; ++pass)
    {
        RECT area{};
        SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
        // The measuring starts with the edit's present width, so that lines wrap where the edit
        // wraps them.
        RECT needed{0, 0, area.right - area.left, 0};
        HDC dc = GetDC(edit);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(edit, WM_GETFONT, 0, 0)));
        // With DT_CALCRECT nothing is drawn. The rectangle gets the needed height, and it grows
        // wider only if a single word does not fit, which is what calls for the horizontal bar.
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &needed,
                  DT_EDITCONTROL | DT_CALCRECT | DT_WORDBREAK);
        // The font belongs to the edit, so the old object goes back before the device context is
        // released.
        SelectObject(dc, old);
        ReleaseDC(edit, dc);
        ShowScrollBar(edit, SB_VERT, (area.bottom - area.top) < (needed.bottom - needed.top));
        ShowScrollBar(edit, SB_HORZ, (area.right - area.left) < (needed.right - needed.left));
        RECT after{};
        SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&after));
        // The bars took no space and gave none back, so the measurement still holds.
        if (SameRect(area, after))
            break;
        // The visible area changed, so the caret may have slipped out of it.
        SendMessageA(edit, EM_SCROLLCARET, 0, 0);
    }
}

// Stands in front of the edit's own procedure and re-tunes the bars after a change of text.
// Everything still goes on to the former procedure.
LRESULT CALLBACK TuneScrollProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(edit, kTuneScrollProp));
    if (previous == nullptr)
        return DefWindowProcA(edit, message, wparam, lparam);
    // This is the last message of the window: the property is removed and the former procedure put
    // back before it is passed on.
    if (message == WM_NCDESTROY)
    {
        RemovePropA(edit, kTuneScrollProp);
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        return CallWindowProcA(previous, edit, message, wparam, lparam);
    }
    // The edit handles the message first, as the bars must be measured on the changed text.
    const LRESULT result = CallWindowProcA(previous, edit, message, wparam, lparam);
    // The Delete key produces no WM_CHAR, so its release is watched instead.
    const bool erased = message == WM_KEYUP && (wparam == VK_DELETE || wparam == VK_BACK);
    if (message == WM_SETTEXT || message == WM_CHAR || message == WM_PASTE || erased)
        TuneScrollBars(edit);
    return result;
}

// A list among a dialog's children takes the whole font set.
void SetListFonts(HWND child, const ZNT_FONT_SETTINGS& fonts)
{
    char className[64] = {};
    GetClassNameA(child, className, sizeof(className));
    // Window class names are compared without regard to case, as Windows does.
    if (strcasecmp(className, ROWVANE_CLASS) != 0)
        return;
    SetRowvaneFontSettings(child, &fonts, false);
    InvalidateRect(child, nullptr, TRUE);
}

// The window no longer reaches the object: for a window whose destruction
// someone else runs (its parent's, which no DestroyWindow of the child can
// hasten), or one that outlives the object.
void Detach(HWND window, const CDlg* self)
{
    // The link is cut only if it still leads to this object; a window that now belongs to another
    // one is left alone.
    if (window != nullptr && IsWindow(window) &&
        GetWindowLongPtrA(window, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(self))
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

} // namespace

CDlg* CDlg::m_pCurrModalDlg = nullptr;

// ---------------------------------------------------------------- lifetime

CDlg::CDlg(unsigned long templateId, CGlobalInfo* globalInfo) : m_globalInfo(globalInfo), m_templateId(templateId)
{
    // The fonts are copied, so a later change of the plug-in's settings arrives only through
    // SetFontSettings.
    if (m_globalInfo != nullptr && m_globalInfo->GetFontSettings() != nullptr)
        m_fonts = *m_globalInfo->GetFontSettings();
}

// The GDI object is left out on purpose: the destructor deletes it, so it must have a single
// owner. The assignment leaves it alone for the same reason.
CDlg::CDlg(const CDlg& other)
    : m_hWnd(other.m_hWnd), m_modal(other.m_modal), m_fonts(other.m_fonts), m_globalInfo(other.m_globalInfo),
      m_templateId(other.m_templateId)
{
}

CDlg& CDlg::operator=(const CDlg& other)
{
    if (this != &other)
    {
        m_hWnd = other.m_hWnd;
        m_modal = other.m_modal;
        m_fonts = other.m_fonts;
        m_globalInfo = other.m_globalInfo;
        m_templateId = other.m_templateId;
    }
    return *this;
}

// A modeless window is destroyed here. A modal one is only told to end and is destroyed later by
// its loop, so it must lose its pointer to the object.
CDlg::~CDlg()
{
    if (m_gdiObject != nullptr)
        DeleteObject(m_gdiObject);
    m_gdiObject = nullptr;
    // Kept aside, as ending a modeless dialog clears m_hWnd before Detach needs the handle.
    HWND window = m_hWnd;
    if (window != nullptr && IsWindow(window))
        CDlg::EndDialog(kCloseButtonId);
    Detach(window, this);
}

// The plug-in's module is searched first, so its template wins over one of the core with the same
// id. Null comes back when neither has it.
const DLGTEMPLATE* CDlg::FindTemplate() const
{
    HINSTANCE plugin = m_globalInfo != nullptr ? m_globalInfo->GetHInst() : nullptr;
    HGLOBAL data = LoadResourceLang(plugin, RT_DIALOG, static_cast<unsigned>(m_templateId));
    // The core's own dialogs are built on templates of the core.
    if (data == nullptr)
        data = LoadResourceLang(CoreModule(), RT_DIALOG, static_cast<unsigned>(m_templateId));
    return static_cast<const DLGTEMPLATE*>(LockResource(data));
}

// Ends either kind of dialog. For a modeless one the result is lost, as nobody waits for it;
// without a window nothing happens.
void CDlg::EndDialog(unsigned result)
{
    if (m_hWnd == nullptr)
        return;
    if (m_modal)
    {
        // The dialog loop destroys the window once this handler returns; the
        // window stays the object's until WM_NCDESTROY, so that the object's
        // OnDestroy still reaches it (a resizable dialog saves its size and
        // columns through it).
        ::EndDialog(m_hWnd, static_cast<INT_PTR>(result));
        return;
    }
    DestroyWindow();
    m_hWnd = nullptr;
}

BOOL CDlg::DestroyWindow()
{
    if (m_hWnd == nullptr || !IsWindow(m_hWnd))
        return 0;
    // The handle is saved because handling WM_NCDESTROY clears m_hWnd while the call below is
    // still running.
    HWND window = m_hWnd;
    const BOOL done = ::DestroyWindow(window);
    // Has an effect only if the window survived the call: it then goes on without its object.
    Detach(window, this);
    m_hWnd = nullptr;
    return done;
}

// Runs the dialog and returns only once it has ended, with the value given to EndDialog. The
// result is -1 if no template is found or the window cannot be made.
INT_PTR CDlg::DoModal(HWND parent)
{
    m_modal = 1;
    m_pCurrModalDlg = this;
    INT_PTR result = -1;
    const DLGTEMPLATE* tpl = FindTemplate();
    if (tpl != nullptr)
    {
        HINSTANCE instance = m_globalInfo != nullptr ? m_globalInfo->GetHInst() : nullptr;
        result =
            DialogBoxIndirectParamA(instance, tpl, parent, &CDlg::WinProcDlgStatic, reinterpret_cast<LPARAM>(this));
    }
    // Null also when an outer dialog still runs modally: only the dialog of
    // the innermost running DoModal was ever recorded.
    m_pCurrModalDlg = nullptr;
    return result;
}

// Makes a modeless dialog and returns at once, with null on failure. OnInitDialog has already run
// when the window is shown or hidden here.
HWND CDlg::CreateDlg(HWND parent, int show)
{
    m_modal = 0;
    const DLGTEMPLATE* tpl = FindTemplate();
    if (tpl == nullptr)
        return nullptr;
    HINSTANCE instance = m_globalInfo != nullptr ? m_globalInfo->GetHInst() : nullptr;
    HWND window =
        CreateDialogIndirectParamA(instance, tpl, parent, &CDlg::WinProcDlgStatic, reinterpret_cast<LPARAM>(this));
    if (window == nullptr)
        return nullptr;
    m_hWnd = window;
    ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    return window;
}

// Windows reads a dialog procedure's answer from this slot when the procedure returns nonzero. A
// handler should end with return ReturnValue(x), since messages sent in between may overwrite the
// slot.
int CDlg::ReturnValue(int value)
{
    if (m_hWnd != nullptr)
        SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, value);
    return 1;
}

void CDlg::MoveWindow(CRectEx* rect, int repaint)
{
    if (m_hWnd == nullptr || rect == nullptr)
        return;
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->Width(), rect->Height(), repaint);
}

long CDlg::GetData(void**, int*)
{
    return 0;
}

// Connecting and disconnecting are treated alike here: the controls are judged anew by
// EnableControls.
void CDlg::OnConnectionEvent(int)
{
    EnableControls();
}

void CDlg::SetFontSettings(const ZNT_FONT_SETTINGS& fonts)
{
    // The method may be called with the object's own set, to apply it again after a change in
    // place.
    if (&fonts != &m_fonts)
        m_fonts = fonts;
    // Without a window the fonts are only stored; OnInitDialog applies the dialog font later.
    if (m_hWnd == nullptr)
        return;
    SetDlgFont(m_hWnd, m_fonts.FontDialogs());
    InvalidateRect(m_hWnd, nullptr, TRUE);
    // Walks the direct children only; SetListFonts skips those that are not lists of this kind.
    for (HWND child = GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        SetListFonts(child, m_fonts);
}

unsigned long CDlg::GetID()
{
    return m_templateId;
}

// ------------------------------------------------------ default handlers

int CDlg::OnClose()
{
    return 0;
}

void CDlg::EnableControls()
{
}

// A dialog without a Cancel button does not close on Escape, which arrives as the same command.
// OnOK treats Enter likewise.
int CDlg::OnCancel()
{
    if (GetDlgItem(IDCANCEL) == nullptr)
        return 0;
    EndDialog(IDCANCEL);
    return 1;
}

int CDlg::OnOK()
{
    if (GetDlgItem(IDOK) == nullptr)
        return 0;
    EndDialog(IDOK);
    return 1;
}

int CDlg::OnCloseByButton()
{
    if (GetDlgItem(kCloseButtonId) != nullptr)
        EndDialog(kCloseButtonId);
    return 0;
}

int CDlg::OnNotify(int, NMHDR*)
{
    return 1;
}

int CDlg::OnSize(unsigned, int, int)
{
    return 0;
}

// Code 0 is a button click or a menu choice. Other codes, such as a changed text, even from a
// control with one of these ids, lead to EnableControls, so the controls follow the input.
int CDlg::OnCommand(unsigned id, HWND, unsigned code)
{
    if (code == 0)
    {
        if (id == IDOK)
            return OnOK();
        if (id == IDCANCEL)
            return OnCancel();
        if (id == kCloseButtonId)
            return OnCloseByButton();
    }
    EnableControls();
    return 0;
}

void CDlg::OnDestroy()
{
}

void CDlg::OnNcDestroy()
{
}

// Returning 1 lets Windows put the focus on the first control. An override that sets the focus
// itself has to return 0.
int CDlg::OnInitDialog(WPARAM, LPARAM)
{
    SetDlgFont(m_hWnd, m_fonts.FontDialogs());
    UpdateControls();
    return 1;
}

int CDlg::OnTimer(int, TIMERPROC)
{
    EnableControls();
    return 0;
}

int CDlg::OnRowvaneNotify(HWND, unsigned code, LPARAM record)
{
    const auto* notice = reinterpret_cast<const ROWVANE_NOTIFY*>(record);
    if (notice == nullptr)
        return 0;
    HWND list = RowvaneNotifyList(notice);
    if (code == ROWVANE_N_KEY)
    {
        // In a key notice the x field carries the key code, not a position.
        ListVKey(static_cast<unsigned short>(notice->x), GetDlgCtrlID(list));
        return 1;
    }
    // Only a double click in column 0 counts, on a row above 0 and below the row count: with
    // rowCount 5, these are rows 1 to 4. The list then receives it as a press of the left button
    // at the same point.
    if (code == ROWVANE_N_DBLCLK && notice->row > 0 && notice->row < notice->rowCount && notice->column == 0 &&
        (GetStyle(list, -1, 0) & kListClickOnDoubleClick) != 0)
        return static_cast<int>(SendMessageA(list, WM_LBUTTONDOWN, 0, MAKELPARAM(notice->x, notice->y)));
    return 1;
}

int CDlg::OnNextTabControl()
{
    return 0;
}

void CDlg::VKOnRowAdd(int)
{
}

void CDlg::VKOnRowDelete(int)
{
}

// Insert and Delete go to the two row handlers, which do nothing until a derived dialog overrides
// them. Other keys are ignored.
int CDlg::ListVKey(unsigned short key, int listId)
{
    if (key == VK_INSERT)
        VKOnRowAdd(listId);
    else if (key == VK_DELETE)
        VKOnRowDelete(listId);
    return 1;
}

int CDlg::OnHelpInfo(HELPINFO*)
{
    return 1;
}

// Zero leaves the colours to Windows. An override returns the brush for the background, which
// WinProcDlg passes on as it is.
LRESULT CDlg::SetColorForStaticControl(HWND, unsigned, WPARAM, LPARAM)
{
    return 0;
}

LRESULT CDlg::SetColorForEditControl(HWND, unsigned, WPARAM, LPARAM)
{
    return 0;
}

LRESULT CDlg::OnDrawItem(HWND window, unsigned message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

// A derived dialog fills its controls here. It should still end with EnableControls, as
// OnInitDialog relies on this call for the first state.
void CDlg::UpdateControls()
{
    EnableControls();
}

// ------------------------------------------------------------- dispatch

INT_PTR CALLBACK CDlg::WinProcDlgStatic(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG)
    {
        auto* self = reinterpret_cast<CDlg*>(lparam);
        if (self == nullptr)
            return 0;
        // DoModal and CreateDlg pass the object as the parameter of this message. The link and
        // m_hWnd are set before OnInitDialog, whose helpers already need the window.
        SetWindowLongPtrA(window, GWLP_USERDATA, lparam);
        self->m_hWnd = window;
        return self->OnInitDialog(wparam, lparam);
    }
    auto* self = reinterpret_cast<CDlg*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Messages that come before WM_INITDIALOG or after the link was cut have no object; 0 leaves
    // them to Windows.
    if (self == nullptr)
        return 0;
    // Told before OnDestroy runs. The call must leave the object alive, as it is used right below.
    if (message == WM_DESTROY && self->m_globalInfo != nullptr)
        self->m_globalInfo->DeleteDialog(self);
    const INT_PTR result = self->WinProcDlg(window, message, wparam, lparam);
    if (message == WM_NCDESTROY)
    {
        // The object outlives its window: it must not reach the next window
        // that might get the same handle.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        // The object is still read here, after OnNcDestroy. A handler must therefore not delete
        // it, not even in the window's last message.
        if (self->m_hWnd == window)
            self->m_hWnd = nullptr;
    }
    return result;
}

// Sorts the messages to the virtual handlers. A result of 0 means not handled, so Windows goes on
// with its default; this is also the answer to every message without a case.
INT_PTR CDlg::WinProcDlg(HWND window, unsigned message, WPARAM wparam, LPARAM lparam)
{
    switch (message)
    {
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SIZE:
        // For WM_SIZE the wparam is the kind of sizing, and the low and high words of lparam are
        // the new client width and height.
        return OnSize(static_cast<unsigned>(wparam), LOWORD(lparam), HIWORD(lparam));
    case WM_CLOSE:
        return OnClose();
    case WM_NEXTDLGCTL:
        return OnNextTabControl();
    case WM_DRAWITEM:
        OnDrawItem(window, message, wparam, lparam);
        return 0;
    case WM_NOTIFY:
        return OnNotify(static_cast<int>(wparam), reinterpret_cast<NMHDR*>(lparam));
    case WM_HELP:
        return OnHelpInfo(reinterpret_cast<HELPINFO*>(lparam));
    case WM_NCDESTROY:
        OnNcDestroy();
        return 0;
    case WM_COMMAND:
    {
        HWND control = reinterpret_cast<HWND>(lparam);
        // A click moves the focus to the clicked control before the handler
        // runs, as the handler may look at the focus.
        if (HIWORD(wparam) == 0)
            PostMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        return OnCommand(LOWORD(wparam), control, HIWORD(wparam));
    }
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off first:
        // 0xF063 still counts as SC_CLOSE, 0xF060.
        if ((wparam & 0xFFF0) == SC_CLOSE)
            EndDialog(IDCANCEL);
        return 0;
    case WM_TIMER:
        return OnTimer(static_cast<int>(wparam), reinterpret_cast<TIMERPROC>(lparam));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        return SetColorForEditControl(window, message, wparam, lparam);
    case WM_CTLCOLORSTATIC:
        return SetColorForStaticControl(window, message, wparam, lparam);
    case ROWVANE_NOTIFY_MESSAGE:
        // The handler's answer is dropped. The controls are checked after every notice of a list,
        // as the selection may decide which of them are enabled.
        OnRowvaneNotify(window, static_cast<unsigned>(wparam), lparam);
        EnableControls();
        return 0;
    default:
        return 0;
    }
}

// Null when no modal dialog runs, and also once a nested one has ended.
CDlg* CDlg::CurrModalDlg()
{
    return m_pCurrModalDlg;
}

// -------------------------------------------------------- control helpers

HWND CDlg::GetDlgItem(int id)
{
    return m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, id) : nullptr;
}

BOOL CDlg::EnableItem(int id, int enable)
{
    return EnableDlgItem(m_hWnd, id, enable);
}

BOOL CDlg::EnableDlgItem(HWND dialog, int id, int enable)
{
    HWND item = dialog != nullptr ? ::GetDlgItem(dialog, id) : nullptr;
    // EnableWindow answers whether the window was disabled before, so FALSE does not mean failure.
    return item != nullptr ? EnableWindow(item, enable != 0) : FALSE;
}

void CDlg::FocusAndSelectText(int id)
{
    HWND item = GetDlgItem(id);
    if (item == nullptr)
        return;
    SetFocus(item);
    // From 0 to -1 selects the whole text.
    SendMessageA(item, EM_SETSEL, 0, -1);
}

// The value is kept as a window property of the control. A result of 0 can mean no control, no
// such property or a stored zero.
ULONG_PTR CDlg::GetCtrlData(int id, const char* name)
{
    HWND item = GetDlgItem(id);
    return item != nullptr && name != nullptr ? reinterpret_cast<ULONG_PTR>(GetPropA(item, name)) : 0;
}

BOOL CDlg::SetCtrlData(int id, ULONG_PTR value, const char* name)
{
    HWND item = GetDlgItem(id);
    return item != nullptr && name != nullptr ? SetPropA(item, name, reinterpret_cast<HANDLE>(value)) : FALSE;
}

int CDlg::GetDlgItemCheck(unsigned id)
{
    HWND item = GetDlgItem(static_cast<int>(id));
    return item != nullptr && IsWindow(item) ? static_cast<int>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

void CDlg::SetDlgItemCheck(unsigned id, int check)
{
    HWND item = GetDlgItem(static_cast<int>(id));
    if (item != nullptr && IsWindow(item))
        SendMessageA(item, BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED, 0);
}

UINT CDlg::IsDlgButtonChecked(int id)
{
    return IsDlgButtonChecked(m_hWnd, id);
}

UINT CDlg::IsDlgButtonChecked(HWND dialog, int id)
{
    // Checked first, so a missing button reads as unchecked.
    if (dialog == nullptr || ::GetDlgItem(dialog, id) == nullptr)
        return 0;
    return ::IsDlgButtonChecked(dialog, id);
}

int CDlg::GetDlgItemTextLen(int id)
{
    return GetDlgItemTextLen(m_hWnd, id);
}

int CDlg::GetDlgItemTextLen(HWND dialog, int id)
{
    HWND item = dialog != nullptr ? ::GetDlgItem(dialog, id) : nullptr;
    return item != nullptr ? GetWindowTextLengthA(item) : 0;
}

UINT CDlg::GetDlgItemTextA(int id, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    if (GetDlgItem(id) == nullptr)
    {
        // A missing control leaves an empty string, so the caller can read the buffer in any case.
        buffer[0] = '\0';
        return 0;
    }
    return ::GetDlgItemTextA(m_hWnd, id, buffer, size);
}

UINT CDlg::GetDlgItemTextA(int id, std::string* text)
{
    return GetDlgItemTextA(m_hWnd, id, text);
}

UINT CDlg::GetDlgItemTextA(HWND dialog, int id, std::string* text)
{
    if (text == nullptr)
        return 0;
    // Cleared before the first check, so every later failure leaves an empty text and not the
    // former one.
    text->clear();
    HWND item = dialog != nullptr ? ::GetDlgItem(dialog, id) : nullptr;
    if (item == nullptr)
        return 0;
    const int length = GetWindowTextLengthA(item);
    if (length <= 0)
        return 0;
    std::string buffer(static_cast<std::size_t>(length) + 2, '\0');
    const UINT copied = ::GetDlgItemTextA(dialog, id, buffer.data(), length + 2);
    // Takes only the characters really copied; the spare zeros at the end of the buffer stay out
    // of the string.
    text->assign(buffer.data(), copied);
    return copied;
}

std::string CDlg::GetDlgItemTextA(int id)
{
    std::string text;
    GetDlgItemTextA(m_hWnd, id, &text);
    return text;
}

std::string CDlg::GetDlgItemTextA(HWND dialog, int id)
{
    std::string text;
    GetDlgItemTextA(dialog, id, &text);
    return text;
}

void CDlg::GetItemText(int id, std::string& text)
{
    text = GetDlgItemTextA(id);
}

UINT CDlg::GetDlgItemInt(int id, BOOL* translated, int isSigned)
{
    if (GetDlgItem(id) == nullptr)
    {
        // The flag tells a missing control from a field that really holds 0, as both return 0.
        if (translated != nullptr)
            *translated = FALSE;
        return 0;
    }
    return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
}

BOOL CDlg::SetDlgItemInt(int id, unsigned value, int isSigned)
{
    // The longest text, "-2147483648", needs 12 bytes with its zero. The same bits show as -1 when
    // signed and as 4294967295 when not.
    char text[16] = {};
    if (isSigned)
        std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof(text), "%u", value);
    return SetDlgItemTextA(id, text);
}

// True only if the whole field is a number: "3,5" gives 3.5, while an empty field or "3.5x" gives
// false. The value is then 0, as it is cleared beforehand.
bool CDlg::GetDlgItemDouble(int id, double* value)
{
    if (value == nullptr)
        return false;
    *value = 0;
    return ParseWhole(NumberText(GetDlgItemTextA(id)), value, &strtod_l);
}

bool CDlg::GetDlgItemFloat(int id, float* value)
{
    if (value == nullptr)
        return false;
    *value = 0;
    return ParseWhole(NumberText(GetDlgItemTextA(id)), value, &strtof_l);
}

BOOL CDlg::SetDlgItemFloat(int id, const double& value)
{
    std::ostringstream text;
    // The classic locale writes a point and no grouping, so GetDlgItemDouble reads the text back.
    // The stream's default precision is six significant digits: 2.3456789 shows as 2.34568.
    text.imbue(std::locale::classic());
    text << value;
    return SetDlgItemTextA(id, text.str());
}

BOOL CDlg::SetDlgItemTextA(int id, const std::string& text)
{
    return SetDlgItemTextA(m_hWnd, id, text);
}

BOOL CDlg::SetDlgItemTextA(int id, const char* text)
{
    if (GetDlgItem(id) == nullptr)
        return 0;
    // A null text empties the control.
    return ::SetDlgItemTextA(m_hWnd, id, text != nullptr ? text : "");
}

BOOL CDlg::SetDlgItemTextA(HWND dialog, int id, const std::string& text)
{
    if (dialog == nullptr || ::GetDlgItem(dialog, id) == nullptr)
        return 0;
    return ::SetDlgItemTextA(dialog, id, text.c_str());
}

// A missing control answers 0, which for many messages is also a regular result.
LRESULT CDlg::SendDlgItemMessageA(int id, unsigned message, WPARAM wparam, LPARAM lparam)
{
    HWND item = GetDlgItem(id);
    return item != nullptr ? SendMessageA(item, message, wparam, lparam) : 0;
}

namespace
{
void SetStyleBit(HWND item, LONG bit, int on)
{
    if (item == nullptr)
        return;
    LONG style = GetWindowLongA(item, GWL_STYLE);
    // Only the given bit changes, the other style bits are written back as read.
    style = on ? (style | bit) : (style & ~bit);
    SetWindowLongA(item, GWL_STYLE, style);
}
} // namespace

void CDlg::SetNumberStyle(int id, int on)
{
    SetStyleBit(GetDlgItem(id), ES_NUMBER, on);
}

void CDlg::SetUpperCaseStyle(int id, int on)
{
    SetStyleBit(GetDlgItem(id), ES_UPPERCASE, on);
}

void CDlg::SetReadOnly(int id, int on)
{
    // An edit takes this state by message; unlike the two styles above, it cannot be switched
    // through the style bits once the control exists.
    SendDlgItemMessageA(id, EM_SETREADONLY, on ? TRUE : FALSE, 0);
}

void CDlg::ShowInitError(const std::string& reason)
{
    const std::string text =
        velcore::FormatText(kMessageLimit, velcore::CoreText(TEXT_WINDOW_INIT_ERROR).c_str(), reason.c_str());
    MessageBoxA(m_hWnd, text.c_str(), velcore::CoreText(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
}

// Asks before closing with unsaved changes. Cancel returns 1 and leaves the dialog open, Yes takes
// the way of the OK button, so a derived OnOK does the saving, and No closes without it.
int CDlg::OnCancelByEsc(const std::string& table)
{
    const std::string name = table.substr(0, kTableNameLimit);
    const std::string text =
        velcore::FormatText(kMessageLimit, velcore::CoreText(TEXT_SAVE_CHANGES).c_str(), name.c_str());
    const int answer =
        MessageBoxA(m_hWnd, text.c_str(), velcore::CoreText(TEXT_ATTENTION).c_str(), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL)
        return 1;
    if (answer == IDYES)
        return OnOK();
    // Named with its class, so that an override of OnCancel that calls this method is not entered
    // again.
    return CDlg::OnCancel();
}

// ---------------------------------------------------------- free helpers

BOOL CALLBACK EnumEnableControl(HWND window, LPARAM enable)
{
    EnableWindow(window, enable != 0);
    // TRUE keeps the enumeration going to the next window.
    return TRUE;
}

// Sets how many items the open list has room for. A combo box takes the height given to MoveWindow
// as that of the field and the list together. With a client height of 21, 8 items and an item
// height of 16, it becomes 21 + 8 * 16 = 149.
void SetDropDownHeight(HWND combo, int items)
{
    if (combo == nullptr || !IsWindow(combo))
        return;
    RECT dropped{};
    SendMessageA(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    HWND parent = GetParent(combo);
    // The rectangle comes in screen coordinates, but MoveWindow places a child relative to its
    // parent's client area.
    if (parent != nullptr)
        ScreenToClientRect(parent, &dropped);
    RECT client{};
    GetClientRect(combo, &client);
    const int itemHeight = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    ::MoveWindow(combo, dropped.left, dropped.top, dropped.right - dropped.left,
                 (client.bottom - client.top) + items * itemHeight, TRUE);
}

void SetTuneScrollProc(HWND edit)
{
    if (edit == nullptr || !IsWindow(edit))
        return;
    // A second call must not make the procedure its own predecessor.
    if (GetPropA(edit, kTuneScrollProp) == nullptr)
    {
        const LONG_PTR previous = SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TuneScrollProc));
        // The former procedure is stored with the window itself, so each hooked edit finds its own
        // and no table is needed.
        SetPropA(edit, kTuneScrollProp, reinterpret_cast<HANDLE>(previous));
    }
    // Runs on repeated calls too, so the bars fit the text already there without waiting for a
    // change.
    TuneScrollBars(edit);
}
