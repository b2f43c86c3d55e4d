// The field checks of the edit dialogs and the typing filters of numbers.
#include "velcore/dialogs/Validator.h"
#include "velcore/dialogs/Dlg.h"
#include "velcore/helpers/InlineHelpers.h"
#include "velcore/plugin/CoreTextIds.h"

#include "../plugin/PluginText.h"

#include "Utils/Numbers.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>

namespace
{

// Room for a message with a field name of any reasonable length.
constexpr std::size_t kMessageLimit = 1023;

// The dialog reads its numbers with its own rule; the validator asks it
// through the member, which stays protected for the plug-ins' code.
struct DlgNumbers : CDlg
{
    // Reaches the protected reader through a member pointer. The pointer has to be taken as a
    // member of DlgNumbers, because naming it through CDlg would be refused here. Its type still
    // belongs to CDlg, so it works on any dialog without a cast.
    static bool ReadDouble(CDlg* dialog, int id, double* value)
    {
        bool (CDlg::*read)(int, double*) = &DlgNumbers::GetDlgItemDouble;
        return (dialog->*read)(id, value);
    }
};

std::string WindowText(HWND window)
{
    if (window == nullptr)
        return {};
    // The reported length may exceed what is really copied, so the buffer is sized by it plus the
    // terminator and then cut to the count GetWindowTextA returns.
    const int length = std::max(0, GetWindowTextLengthA(window));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(std::max(0, GetWindowTextA(window, text.data(), length + 1))));
    return text;
}

bool IsBlank(const std::string& text)
{
    // An empty text has nothing to refuse and counts as blank. The cast matters because isspace
    // takes no negative values, which letters above 0x7F would give where char is signed.
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

CDlgValidator::CDlgValidator(CDlg* dialog, bool show, bool throwOnError)
    : m_dialog(dialog), m_show(show), m_throw(throwOnError)
{
}

// Null without a dialog, without its window or without such a control. WindowText turns that null
// into an empty text, so the checks need no test of their own.
HWND CDlgValidator::Control(int id) const
{
    return m_dialog != nullptr && m_dialog->GetHwnd() != nullptr ? ::GetDlgItem(m_dialog->GetHwnd(), id) : nullptr;
}

std::string CDlgValidator::ControlText(int id) const
{
    return WindowText(Control(id));
}

void CDlgValidator::ShowMsg(const std::string& text)
{
    MessageBoxA(m_dialog != nullptr ? m_dialog->GetHwnd() : nullptr, text.c_str(),
                velcore::CoreText(TEXT_PLEASE_NOTE).c_str(), MB_ICONWARNING);
}

// The common end of a failed check. The message box is modal, so the focus moves once the user has
// closed it, and the exception leaves last. Without throwing, the result is false, so callers can
// return it directly.
bool CDlgValidator::Fail(int id, const std::string& message)
{
    if (m_show)
    {
        ShowMsg(message);
        if (HWND control = Control(id))
            SetFocus(control);
    }
    if (m_throw)
        throw ValidationException(message);
    return false;
}

bool CDlgValidator::CheckEmpty(const int& id, const char* label)
{
    // A control that doesn't exist reads as empty and fails here too.
    if (!IsBlank(ControlText(id)))
        return true;
    return Fail(id, velcore::FormatText(kMessageLimit, velcore::CoreText(TEXT_EMPTY_FIELD).c_str(),
                                        label != nullptr ? label : ""));
}

bool CDlgValidator::CheckDouble(const int& id, const char* label)
{
    // Only the success of the reading counts; the number itself is dropped.
    double value = 0;
    if (m_dialog != nullptr && DlgNumbers::ReadDouble(m_dialog, id, &value))
        return true;
    return Fail(id, velcore::FormatText(kMessageLimit, velcore::CoreText(TEXT_BAD_REAL).c_str(),
                                        label != nullptr ? label : ""));
}

bool CDlgValidator::CheckDoubleMinMax(const int& id, const char* label, const double& min, const double& max,
                                      const int& decimals, const bool& required)
{
    // Each step reports its own failure, so returning at once keeps it to one message. When the
    // field isn't required, a blank one still goes on to CheckDouble, whose reading decides.
    if (required && !CheckEmpty(id, label))
        return false;
    if (!CheckDouble(id, label))
        return false;
    double value = 0;
    // CheckDouble has just read this field, so the dialog is known to be there.
    DlgNumbers::ReadDouble(m_dialog, id, &value);
    // Both bounds are allowed values. A NaN would fail both comparisons and be refused.
    if (value >= min && value <= max)
        return true;
    const std::string low = Library::Utils::DoubleToStr(min, decimals, false);
    const std::string high = Library::Utils::DoubleToStr(max, decimals, false);
    return Fail(id, velcore::FormatText(kMessageLimit, velcore::CoreText(TEXT_REAL_RANGE).c_str(),
                                        label != nullptr ? label : "", low.c_str(), high.c_str()));
}

bool CDlgValidator::CheckInt(const int& id, const bool& isSigned, const char* label)
{
    // GetDlgItemInt returns 0 for a failure as well as for an entered 0, so only this flag tells
    // them apart. It stays FALSE without a window, which leads to the failure below.
    BOOL translated = FALSE;
    if (m_dialog != nullptr && m_dialog->GetHwnd() != nullptr)
        ::GetDlgItemInt(m_dialog->GetHwnd(), id, &translated, isSigned ? TRUE : FALSE);
    if (translated)
        return true;
    // The message has a place for this word, filled only when a minus sign isn't accepted.
    const std::string word = isSigned ? std::string() : velcore::CoreText(TEXT_NON_NEGATIVE);
    return Fail(id, velcore::FormatText(kMessageLimit, velcore::CoreText(TEXT_BAD_INTEGER).c_str(),
                                        label != nullptr ? label : "", word.c_str()));
}

bool CDlgValidator::CheckIntMinMax(const int& id, const char* label, const int& min, const int& max,
                                   const bool& required)
{
    // The lower bound decides whether a minus may be entered. With min 0 an entry of -5 already
    // fails in CheckInt, with its message and not the range one; with min -10 it is read as a
    // signed number.
    const bool isSigned = min < 0;
    if (required)
    {
        if (!CheckEmpty(id, label))
            return false;
    }
    else if (IsBlank(ControlText(id)))
    {
        // A blank optional field has to pass here, since CheckInt would refuse it as no number.
        return true;
    }
    if (!CheckInt(id, isSigned, label))
        return false;
    BOOL translated = FALSE;
    // Taken as signed 32 bits: an unsigned entry above INT_MAX counts as
    // below min.
    const int value = static_cast<int>(::GetDlgItemInt(m_dialog->GetHwnd(), id, &translated, isSigned ? TRUE : FALSE));
    // For instance, with min 0 and max 100 an entry of 4294967295 arrives as -1 and gets the range
    // message.
    if (value >= min && value <= max)
        return true;
    return Fail(id, velcore::FormatText(kMessageLimit, velcore::CoreText(TEXT_INT_RANGE).c_str(),
                                        label != nullptr ? label : "", min, max));
}

bool CDlgValidator::CheckUint64List(const int& id, const int& labelId, const char* separators)
{
    // Filled by the parser but not used further; the check asks only whether the text parses.
    std::set<std::uint64_t> values;
    const std::string text = ControlText(id);
    if (ParseUint64List(text.c_str(), separators, values))
        return true;
    // Here the field's name is the text of another control, read only when the message needs it.
    const std::string label = ControlText(labelId);
    return Fail(id, velcore::FormatText(kMessageLimit, velcore::CoreText(TEXT_BAD_UINT64_LIST).c_str(), label.c_str(),
                                        separators != nullptr ? separators : ""));
}

// Like Fail, but the condition is the caller's and the focus is optional: -1 leaves it where it
// is. A null message becomes an empty text.
bool CDlgValidator::CheckExpression(bool condition, const char* message, int focusId)
{
    if (condition)
        return true;
    const std::string text = message != nullptr ? message : "";
    if (m_show)
    {
        ShowMsg(text);
        if (focusId != -1)
            if (HWND control = Control(focusId))
                SetFocus(control);
    }
    if (m_throw)
        throw ValidationException(text);
    return false;
}

// ---------------------------------------------------------------- typing

namespace Validation
{

// Judges the whole text and goes on after a refused character, so that cleaned covers all of it.
// With digits 5 and decimals 2, "1.234" gives false and "1.23". A null text counts as empty and
// good.
bool GetValidDoubleStr(const char* text, int digits, int decimals, bool minus, std::string* cleaned)
{
    bool good = true;
    bool fraction = false;
    bool minusSeen = false;
    int integerDigits = 0;
    int fractionDigits = 0;
    std::string copy;
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p)
    {
        const char c = *p;
        // A minus that isn't allowed ends here, so the branch for '-' below runs only when minus
        // is true.
        if (!ValidateCharForDoubleInput(c, minus))
        {
            good = false;
        }
        else if (c == ',' || c == '.')
        {
            if (fraction)
                good = false;
            else
            {
                // The separator is kept as typed, comma or point; a second one of either kind is
                // refused.
                fraction = true;
                copy += c;
            }
        }
        else if (c == '-')
        {
            if (minusSeen)
                good = false;
            else
            {
                minusSeen = true;
                copy += c;
            }
        }
        else if (fraction)
        {
            if (fractionDigits < decimals)
            {
                ++fractionDigits;
                copy += c;
            }
            else
                good = false;
        }
        else
        {
            copy += c;
            // Unlike other refused characters, a digit too many stays in the copy. With digits 5
            // and decimals 2, "1234" is refused yet copied whole.
            if (++integerDigits > digits - decimals)
                good = false;
        }
    }
    if (cleaned != nullptr)
        *cleaned = copy;
    return good;
}

// Takes back the last change when it made the text invalid. The cleaned text is never written to
// the control; only its length helps to place the caret.
void CheckForValidDoubleStrCtrl(HWND edit, int digits, int decimals, bool minus)
{
    if (edit == nullptr)
        return;
    const std::string text = WindowText(edit);
    std::string cleaned;
    if (!GetValidDoubleStr(text.c_str(), digits, decimals, minus, &cleaned))
    {
        // The caret stands behind the character just typed.
        DWORD start = 0;
        DWORD caret = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&caret));
        // For "12a" with the caret at 3 the cleaned "12" is shorter, so the caret goes to 2. For a
        // surplus digit the copy has the full length, and a caret at the end stays there.
        std::size_t index = caret;
        if (index != 0 && !cleaned.empty() && cleaned.size() != index)
            --index;
        SendMessageA(edit, EM_SETSEL, index, static_cast<LPARAM>(index));
        if (SendMessageA(edit, EM_CANUNDO, 0, 0) != 0)
            SendMessageA(edit, EM_UNDO, 0, 0);
    }
    // Emptied after good text as well, so a later undo can't reach back past a state already
    // checked.
    SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
}

void CheckForValidDoubleStr(HWND dialog, int id, int digits, int decimals, bool minus)
{
    CheckForValidDoubleStrCtrl(dialog != nullptr ? GetDlgItem(dialog, id) : nullptr, digits, decimals, minus);
}

void CheckForValidDoubleStr(HWND dialog, int id, int decimals, bool minus)
{
    // The 38 digits include the decimals: with 2 decimals, 36 remain for the integer part.
    CheckForValidDoubleStr(dialog, id, 38, decimals, minus);
}

void CheckForValidDoubleStr(HWND edit, unsigned digits)
{
    if (edit == nullptr)
        return;
    const std::string text = WindowText(edit);
    const int budget = static_cast<int>(digits);
    const std::size_t separator = text.find_first_of(",.");
    // The separator's position splits the budget. For digits 5 and "12.345" it stands at 2, giving
    // 2 integer digits and 3 decimals. Without a separator the whole budget goes to the integer
    // part.
    const int p = separator == std::string::npos || separator > digits ? budget : static_cast<int>(separator);
    // A leading separator costs one digit: with digits 5, ".123" may grow to 4 decimals.
    const int d = p == 0 ? budget - 1 : budget;
    CheckForValidDoubleStrCtrl(edit, d, d - p, false);
}

bool ValidateCharForDoubleInput(char c, bool minus)
{
    // Looks at one character alone; repeated separators and digit counts are GetValidDoubleStr's
    // concern.
    return ValidateNumbersChar(c) || c == ',' || c == '.' || (minus && c == '-');
}

bool ValidateNumbersChar(char c)
{
    return c >= '0' && c <= '9';
}

bool ValidateRomanCharLowerCase(char c)
{
    return c >= 'a' && c <= 'z';
}

bool ValidateRomanCharUpperCase(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool ValidateRusianCharLowerCase(char c)
{
    // Letters of code page 1251 are negative where char is signed, so the ranges need the unsigned
    // byte. The small yo, 0xB8, lies outside the block of the others.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0xE0 || byte == 0xB8;
}

bool ValidateRusianCharUpperCase(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // The capital yo, 0xA8, also stands apart from its block.
    return (byte >= 0xC0 && byte <= 0xDF) || byte == 0xA8;
}

bool ValidateDashUnderscoreChar(char c)
{
    return c == '-' || c == '_';
}

} // namespace Validation
