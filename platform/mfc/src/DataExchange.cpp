// Dialog data exchange between controls and members, with the refusal of
// values that do not parse.
#include "Internal.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <vector>

namespace
{

namespace text
{
// Each AFX_DDX_TEXT entry in the included list becomes a named string constant in this namespace,
// used below as message text or as a format.
#define AFX_DDX_TEXT(name, value) constexpr const char* name = value;
#include "DataExchangeTexts.def"
} // namespace text

// Shows the message and then leaves by the exception that Fail throws. The callers below rely on
// this: the code after a Refuse runs only for accepted values.
void Refuse(CDataExchange* dx, const CString& message)
{
    AfxMessageBox(message);
    dx->Fail();
}

using mfc_internal::WindowText;

// Sets the text only when it differs, so an unchanged control sends no
// change notice and keeps its undo state.
void SetTextIfChanged(HWND hwnd, LPCSTR value)
{
    // A null value compares as empty text, so an already empty control is left alone.
    if (WindowText(hwnd) != (value != nullptr ? value : ""))
    {
        ::SetWindowTextA(hwnd, value);
    }
}

bool IsBlankChar(char c)
{
    // Line breaks are not blanks here, so a number followed by a new line in a multi-line edit is
    // refused.
    return c == ' ' || c == '\t';
}

// Needs a zero-terminated text; the zero is not a blank and ends the loop.
const char* SkipBlanks(const char* p)
{
    while (IsBlankChar(*p))
    {
        ++p;
    }
    return p;
}

// True when only blanks follow the number that ended at end, up to the real
// end of the text (a zero byte inside it does not end it early).
bool OnlyBlanksAfter(const CString& value, const char* end)
{
    end = SkipBlanks(end);
    // For "12", a zero byte and "x" the first test passes at the inner zero, but the second sees
    // that the text goes on and refuses it.
    return *end == '\0' && end == value.GetString() + value.GetLength();
}

// The whole text (blanks around it allowed) as a whole number.
bool ParseSigned(const CString& value, long long& out)
{
    const char* p = SkipBlanks(value.GetString());
    // A digit is required up front because strtoll alone would accept an empty text as 0 and skip
    // line breaks. "-" and "+ 5" are refused here, while " -7 " goes on.
    if (!((*p >= '0' && *p <= '9') || ((*p == '-' || *p == '+') && p[1] >= '0' && p[1] <= '9')))
    {
        return false;
    }
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older ERANGE would
    // refuse a good number.
    errno = 0;
    out = std::strtoll(p, &end, 10);
    if (errno == ERANGE)
    {
        return false;
    }
    // strtoll stops at the first character it cannot use: "12a" leaves end at the "a" and is
    // refused.
    return OnlyBlanksAfter(value, end);
}

bool ParseUnsigned(const CString& value, unsigned long long& out)
{
    const char* p = SkipBlanks(value.GetString());
    // A minus sign must be caught here, because strtoull accepts "-1" and wraps it to the largest
    // value.
    if (!((*p >= '0' && *p <= '9') || (*p == '+' && p[1] >= '0' && p[1] <= '9')))
    {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(p, &end, 10);
    if (errno == ERANGE)
    {
        return false;
    }
    return OnlyBlanksAfter(value, end);
}

bool ParseReal(const CString& value, double& out)
{
    const char* p = SkipBlanks(value.GetString());
    // Plain decimal numbers only: no hexadecimal, infinity or not-a-number.
    const char* q = (*p == '-' || *p == '+') ? p + 1 : p;
    // ".5" and "-.5" pass; a lone "." or "-" does not.
    if (!((*q >= '0' && *q <= '9') || (*q == '.' && q[1] >= '0' && q[1] <= '9')))
    {
        return false;
    }
    // strtod would read "0x10" as 16, so the prefix is refused before it gets there.
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X'))
    {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    out = std::strtod(p, &end);
    // ERANGE can mean overflow or underflow. "1e999" gives infinity and is refused, while "1e-400"
    // comes out as zero or nearly so and is accepted.
    if (end == p || !std::isfinite(out) || (errno == ERANGE && std::fabs(out) > 1.0))
    {
        return false;
    }
    return OnlyBlanksAfter(value, end);
}

// Moves a signed number between a control and a member, in the direction given by
// m_bSaveAndValidate. On refusal the member keeps its old value, because Refuse does not return.
template <class T>
void ExchangeSigned(CDataExchange* dx, int idc, T& value)
{
    HWND control = dx->PrepareEditCtrl(idc);
    if (!dx->m_bSaveAndValidate)
    {
        CString out;
        out.Format("%lld", static_cast<long long>(value));
        SetTextIfChanged(control, out);
        return;
    }
    long long parsed = 0;
    // The text is parsed in the widest type and then held against the limits of T: for a short,
    // 40000 parses but is above 32767 and is refused.
    if (!ParseSigned(WindowText(control), parsed) || parsed < static_cast<long long>(std::numeric_limits<T>::min()) ||
        parsed > static_cast<long long>(std::numeric_limits<T>::max()))
    {
        Refuse(dx, text::ParseInteger);
    }
    value = static_cast<T>(parsed);
}

// The unsigned form; only the upper limit needs a test, since ParseUnsigned lets no sign below
// zero through. The caller supplies the message so that a BYTE can have its own.
template <class T>
void ExchangeUnsigned(CDataExchange* dx, int idc, T& value, LPCSTR message)
{
    HWND control = dx->PrepareEditCtrl(idc);
    if (!dx->m_bSaveAndValidate)
    {
        CString out;
        out.Format("%llu", static_cast<unsigned long long>(value));
        SetTextIfChanged(control, out);
        return;
    }
    unsigned long long parsed = 0;
    if (!ParseUnsigned(WindowText(control), parsed) ||
        parsed > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
    {
        Refuse(dx, message);
    }
    value = static_cast<T>(parsed);
}

// The same exchange for float and double. digits is the number of significant digits shown, so
// that a float of 0.1 appears as 0.1 and not as 0.100000001.
template <class T>
void ExchangeReal(CDataExchange* dx, int idc, T& value, int digits)
{
    HWND control = dx->PrepareEditCtrl(idc);
    if (!dx->m_bSaveAndValidate)
    {
        CString out;
        out.Format("%.*g", digits, static_cast<double>(value));
        SetTextIfChanged(control, out);
        return;
    }
    double parsed = 0;
    // The size is tested before the cast, because converting a double beyond the range of a float
    // is undefined.
    if (!ParseReal(WindowText(control), parsed) ||
        std::fabs(parsed) > static_cast<double>(std::numeric_limits<T>::max()))
    {
        Refuse(dx, text::ParseNumber);
    }
    value = static_cast<T>(parsed);
}

// Both limits are allowed values. Nothing is checked when the dialog is being filled, so a member
// out of range is still shown. A floating value that is not a number fails both comparisons and is
// refused.
template <class T>
void CheckRange(CDataExchange* dx, T value, T minVal, T maxVal)
{
    if (!dx->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
    {
        return;
    }
    CString message;
    // The branch is chosen at compile time. Each one widens the limits to the single type its
    // format text goes with, because Format cannot check its arguments.
    if constexpr (std::is_floating_point_v<T>)
    {
        message.Format(text::NumberRange, static_cast<double>(minVal), static_cast<double>(maxVal));
    }
    else if constexpr (std::is_signed_v<T>)
    {
        message.Format(text::IntegerRange, static_cast<long long>(minVal), static_cast<long long>(maxVal));
    }
    else
    {
        message.Format(text::UnsignedRange, static_cast<unsigned long long>(minVal),
                       static_cast<unsigned long long>(maxVal));
    }
    Refuse(dx, message);
}

// Reads an item from a combo box or list box; the caller passes the matching pair of CB_ or LB_
// messages. An error and an empty item both give an empty string.
CString ListText(HWND control, UINT lengthMessage, UINT textMessage, int index)
{
    CString out;
    const LRESULT length = ::SendMessageA(control, lengthMessage, static_cast<WPARAM>(index), 0);
    if (length > 0)
    {
        // One more than the length, for the terminating zero that the control writes.
        std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
        const LRESULT got =
            ::SendMessageA(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
        if (got > 0)
        {
            // The count is held to the measured length, so the string never takes more than the
            // buffer was sized for.
            out = CString(buffer.data(), static_cast<int>(std::min<LRESULT>(got, length)));
        }
    }
    return out;
}

} // namespace

// -------------------------------------------------------- CDataExchange
CDataExchange::CDataExchange(CWnd* dlgWnd, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dlgWnd), m_idLastControl(0), m_bEditLastControl(FALSE)
{
}

// Finds the control and remembers it as the last one. Fail and DDV_MaxChars act on that memory, so
// a check has to follow the exchange of its own control directly.
HWND CDataExchange::PrepareCtrl(int idc)
{
    HWND control = ::GetDlgItem(AfxGetSafeHwnd(m_pDlgWnd), idc);
    if (control == nullptr)
    {
        // A missing control is a mistake in the dialog and not in the user's input, so it does not
        // go through Fail. The last control is left unchanged.
        AfxThrowNotSupportedException();
    }
    m_idLastControl = idc;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int idc)
{
    HWND control = PrepareCtrl(idc);
    // Has to come after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return control;
}

// Does not return. While saving, it first puts the focus on the offending control and, for an
// edit, selects the whole text so that typing replaces it; then it throws the user exception that
// ends the exchange.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_idLastControl != 0)
    {
        HWND control = ::GetDlgItem(AfxGetSafeHwnd(m_pDlgWnd), m_idLastControl);
        if (control != nullptr)
        {
            ::SetFocus(control);
            if (m_bEditLastControl)
            {
                ::SendMessageA(control, EM_SETSEL, 0, -1);
            }
        }
    }
    AfxThrowUserException();
}

// ------------------------------------------------------------------ DDX
void AFXAPI DDX_Text(CDataExchange* dx, int idc, CString& value)
{
    HWND control = dx->PrepareEditCtrl(idc);
    if (dx->m_bSaveAndValidate)
    {
        // Text is taken as it is; a length limit needs DDV_MaxChars after this call.
        value = WindowText(control);
    }
    else
    {
        SetTextIfChanged(control, value);
    }
}

// The overloads differ only in the type handed to the template, which sets the accepted range.
void AFXAPI DDX_Text(CDataExchange* dx, int idc, int& value)
{
    ExchangeSigned(dx, idc, value);
}

void AFXAPI DDX_Text(CDataExchange* dx, int idc, short& value)
{
    ExchangeSigned(dx, idc, value);
}

void AFXAPI DDX_Text(CDataExchange* dx, int idc, long& value)
{
    ExchangeSigned(dx, idc, value);
}

void AFXAPI DDX_Text(CDataExchange* dx, int idc, LONGLONG& value)
{
    ExchangeSigned(dx, idc, value);
}

void AFXAPI DDX_Text(CDataExchange* dx, int idc, UINT& value)
{
    ExchangeUnsigned(dx, idc, value, text::ParseUnsigned);
}

void AFXAPI DDX_Text(CDataExchange* dx, int idc, unsigned long& value)
{
    ExchangeUnsigned(dx, idc, value, text::ParseUnsigned);
}

void AFXAPI DDX_Text(CDataExchange* dx, int idc, ULONGLONG& value)
{
    ExchangeUnsigned(dx, idc, value, text::ParseUnsigned);
}

// The member is treated as a number and not as a character: "65" stores 65, and "256" is refused
// with the message for bytes.
void AFXAPI DDX_Text(CDataExchange* dx, int idc, BYTE& value)
{
    ExchangeUnsigned(dx, idc, value, text::ParseByte);
}

void AFXAPI DDX_Text(CDataExchange* dx, int idc, float& value)
{
    // FLT_DIG is 6, the decimal digits that a float is sure to keep; the double overload uses
    // DBL_DIG, which is 15.
    ExchangeReal(dx, idc, value, FLT_DIG);
}

void AFXAPI DDX_Text(CDataExchange* dx, int idc, double& value)
{
    ExchangeReal(dx, idc, value, DBL_DIG);
}

// maxLength is the size of the array including the terminating zero, so 10 allows 9 characters.
// When filling the control, value must already be zero-terminated.
void AFXAPI DDX_Text(CDataExchange* dx, int idc, LPSTR value, int maxLength)
{
    HWND control = dx->PrepareEditCtrl(idc);
    if (value == nullptr || maxLength <= 0)
    {
        AfxThrowInvalidArgException();
    }
    if (dx->m_bSaveAndValidate)
    {
        const CString typed = WindowText(control);
        // The array holds maxLength - 1 characters and the zero: a longer
        // text is refused rather than cut.
        if (typed.GetLength() > maxLength - 1)
        {
            CString message;
            message.Format(text::MaxChars, maxLength - 1);
            Refuse(dx, message);
        }
        // Reached only when the text fits, so nothing is cut; the copy includes the zero.
        lstrcpynA(value, typed, maxLength);
    }
    else
    {
        SetTextIfChanged(control, value);
    }
}

void AFXAPI DDX_Check(CDataExchange* dx, int idc, int& value)
{
    HWND control = dx->PrepareCtrl(idc);
    if (dx->m_bSaveAndValidate)
    {
        value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    }
    else
    {
        // The valid states are 0 to 2. Another value, such as 5, is reset in the member too, so
        // that member and control agree.
        if (value < BST_UNCHECKED || value > BST_INDETERMINATE)
        {
            value = BST_UNCHECKED;
        }
        ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

// idc must be the first radio button of its group. value is the position among the radio buttons,
// counted from 0, with -1 for none: with three buttons and the second checked, it becomes 1.
void AFXAPI DDX_Radio(CDataExchange* dx, int idc, int& value)
{
    HWND control = dx->PrepareCtrl(idc);
    if (dx->m_bSaveAndValidate)
    {
        value = -1;
    }
    int button = 0;
    do
    {
        // Other controls between the buttons, such as a label, are passed over and not counted.
        if (::SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
        {
            if (dx->m_bSaveAndValidate)
            {
                // The test for -1 keeps the first checked button if more than one is checked.
                if (::SendMessageA(control, BM_GETCHECK, 0, 0) != 0 && value == -1)
                {
                    value = button;
                }
            }
            else
            {
                ::SendMessageA(control, BM_SETCHECK, button == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++button;
        }
        // Follows the dialog's control order. The test for WS_GROUP comes after the step because
        // the first button normally has that style itself and would otherwise end the loop at
        // once.
        control = ::GetWindow(control, GW_HWNDNEXT);
    } while (control != nullptr && !(::GetWindowLongA(control, GWL_STYLE) & WS_GROUP));
}

// -1 stands for no selection in both directions, matching CB_ERR.
void AFXAPI DDX_CBIndex(CDataExchange* dx, int idc, int& index)
{
    HWND control = dx->PrepareCtrl(idc);
    if (dx->m_bSaveAndValidate)
    {
        index = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
    }
    else
    {
        ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

namespace
{

// An empty result can mean that nothing is typed or selected, or that the selected item is empty.
CString ComboValue(HWND control)
{
    // The edit part's text; a drop-down list answers its selection.
    if (::GetWindowTextLengthA(control) > 0)
    {
        return WindowText(control);
    }
    const LRESULT selected = ::SendMessageA(control, CB_GETCURSEL, 0, 0);
    if (selected == CB_ERR)
    {
        return CString();
    }
    return ListText(control, CB_GETLBTEXTLEN, CB_GETLBTEXT, static_cast<int>(selected));
}

} // namespace

// Filling the control selects the first item that begins with value, so "Re" would select "Red".
// Use DDX_CBStringExact where one item can be the start of another.
void AFXAPI DDX_CBString(CDataExchange* dx, int idc, CString& value)
{
    HWND control = dx->PrepareCtrl(idc);
    if (dx->m_bSaveAndValidate)
    {
        value = ComboValue(control);
        return;
    }
    if (::SendMessageA(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR)
    {
        // Not in the list: the edit part shows it (a drop-down list has none).
        SetTextIfChanged(control, value);
    }
}

void AFXAPI DDX_CBStringExact(CDataExchange* dx, int idc, CString& value)
{
    HWND control = dx->PrepareCtrl(idc);
    if (dx->m_bSaveAndValidate)
    {
        value = ComboValue(control);
        return;
    }
    // Looks for a whole item from the top of the list, ignoring case. This message only finds, so
    // the selection is set separately below.
    const LRESULT found = ::SendMessageA(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(value.GetString()));
    if (found == CB_ERR)
    {
        SetTextIfChanged(control, value);
    }
    else
    {
        ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    }
}

// As with a combo box, -1 means that no item is selected.
void AFXAPI DDX_LBIndex(CDataExchange* dx, int idc, int& index)
{
    HWND control = dx->PrepareCtrl(idc);
    if (dx->m_bSaveAndValidate)
    {
        index = static_cast<int>(::SendMessageA(control, LB_GETCURSEL, 0, 0));
    }
    else
    {
        ::SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

// Saving without a selection gives an empty string. Filling selects the first item that begins
// with value and clears the selection when there is none, so an old choice cannot remain.
void AFXAPI DDX_LBString(CDataExchange* dx, int idc, CString& value)
{
    HWND control = dx->PrepareCtrl(idc);
    if (dx->m_bSaveAndValidate)
    {
        const LRESULT selected = ::SendMessageA(control, LB_GETCURSEL, 0, 0);
        value =
            selected == LB_ERR ? CString() : ListText(control, LB_GETTEXTLEN, LB_GETTEXT, static_cast<int>(selected));
        return;
    }
    if (::SendMessageA(control, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(value.GetString())) == LB_ERR)
    {
        ::SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
}

void AFXAPI DDX_LBStringExact(CDataExchange* dx, int idc, CString& value)
{
    HWND control = dx->PrepareCtrl(idc);
    if (dx->m_bSaveAndValidate)
    {
        const LRESULT selected = ::SendMessageA(control, LB_GETCURSEL, 0, 0);
        value =
            selected == LB_ERR ? CString() : ListText(control, LB_GETTEXTLEN, LB_GETTEXT, static_cast<int>(selected));
        return;
    }
    // The whole item must match here, and a result of LB_ERR is passed on as -1 to clear the
    // selection.
    const LRESULT found = ::SendMessageA(control, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(value.GetString()));
    ::SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(found == LB_ERR ? -1 : found), 0);
}

// Ties the dialog's control to the member window, in either direction of the exchange. PrepareCtrl
// runs only on the first attachment, so a later pass leaves the last control as it was.
void AFXAPI DDX_Control(CDataExchange* dx, int idc, CWnd& control)
{
    // The exchange runs again each time the dialog is filled or saved, and a window must not be
    // subclassed twice.
    if (control.m_hWnd != nullptr)
    {
        return;
    }
    HWND hwnd = dx->PrepareCtrl(idc);
    if (!control.SubclassWindow(hwnd))
    {
        AfxThrowNotSupportedException();
    }
}

// ------------------------------------------------------------------ DDV
void AFXAPI DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    if (dx->m_bSaveAndValidate)
    {
        if (value.GetLength() > maxChars)
        {
            CString message;
            message.Format(text::MaxChars, maxChars);
            Refuse(dx, message);
        }
        return;
    }
    // Works on the control remembered by the last exchange and only if PrepareEditCtrl marked it
    // as an edit.
    if (dx->m_idLastControl != 0 && dx->m_bEditLastControl)
    {
        // The same limit on the control: an edit takes EM_LIMITTEXT, a
        // combo box CB_LIMITTEXT, each ignores the other's.
        HWND control = ::GetDlgItem(AfxGetSafeHwnd(dx->m_pDlgWnd), dx->m_idLastControl);
        ::SendMessageA(control, EM_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
        ::SendMessageA(control, CB_LIMITTEXT, static_cast<WPARAM>(maxChars), 0);
    }
}

// The range checks test the member, not the control, so they have to follow the DDX call that
// stored it. A refusal therefore comes after the member has already changed.
void AFXAPI DDV_MinMaxInt(CDataExchange* dx, int value, int minVal, int maxVal)
{
    CheckRange(dx, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minVal, UINT maxVal)
{
    CheckRange(dx, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxLong(CDataExchange* dx, long value, long minVal, long maxVal)
{
    CheckRange(dx, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxShort(CDataExchange* dx, short value, short minVal, short maxVal)
{
    // short and BYTE keep their own type in the template and are widened only for the message.
    CheckRange(dx, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minVal, BYTE maxVal)
{
    CheckRange(dx, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxLongLong(CDataExchange* dx, LONGLONG value, LONGLONG minVal, LONGLONG maxVal)
{
    CheckRange(dx, value, minVal, maxVal);
}

// The limits appear in the message as double, so a float limit such as 0.1 is passed with its
// float rounding.
void AFXAPI DDV_MinMaxFloat(CDataExchange* dx, float value, float minVal, float maxVal)
{
    CheckRange(dx, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxDouble(CDataExchange* dx, double value, double minVal, double maxVal)
{
    CheckRange(dx, value, minVal, maxVal);
}
