// Input checks of edit controls: run on EN_CHANGE, they take back what the
// person just typed when it breaks the field's rule.
#include "velcore/helpers/Helpers.h"
#include "velcore/helpers/InlineHelpers.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <string>

namespace
{

namespace msg
{
#define INPUT_MESSAGE(name, text) constexpr char name[] = text;
#include "InputMessages.def"
#undef INPUT_MESSAGE
} // namespace msg

// Texts longer than this are not read whole; the checks work on the part read.
constexpr int kEditTextLimit = 1023;
// is_valid_input works on a copy of at most this many characters.
constexpr std::size_t kJudgeCopyLimit = 2047;
// The error-text buffer of the callback holds this many characters.
constexpr std::size_t kErrorTextLimit = 127;

std::string EditText(HWND edit)
{
    char buffer[kEditTextLimit + 1] = {};
    GetWindowTextA(edit, buffer, sizeof(buffer));
    return buffer;
}

// The caret is the end of the selection, the place the last character was
// typed before.
int CaretOf(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end);
}

void SetCaret(HWND edit, int caret)
{
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(caret), static_cast<LPARAM>(caret));
}

void UndoLastEdit(HWND edit)
{
    if (SendMessageA(edit, EM_CANUNDO, 0, 0) != 0)
        SendMessageA(edit, EM_UNDO, 0, 0);
}

// A refused text loses the character just typed, the one before the caret
// (home removed the one after it when the caret was not at the end, which
// kept the wrong digit); when the rest passes it is written back, else the
// last edit is undone. Either way the caret stands where the character was.
void RepairText(HWND edit, std::string text, int caret, const std::function<bool(const std::string&)>& passes,
                const std::function<std::string(const std::string&)>& shown)
{
    const int length = static_cast<int>(text.size());
    bool repaired = false;
    if (caret > 0 && caret <= length)
    {
        text.erase(static_cast<std::size_t>(caret - 1), 1);
        repaired = passes(text);
    }
    const int newCaret = caret > 0 ? caret - 1 : 0;
    if (repaired)
        SetWindowTextA(edit, shown(text).c_str());
    else
        UndoLastEdit(edit);
    SetCaret(edit, newCaret);
}

void CopyError(char* errorText, const char* message)
{
    if (errorText == nullptr)
        return;
    std::strncpy(errorText, message, kErrorTextLimit);
    errorText[kErrorTextLimit] = '\0';
}

int Refuse(char* errorText, const char* message)
{
    CopyError(errorText, message);
    return 0;
}

} // namespace

int CALLBACK is_valid_input(const char* text, int decimals, int maxLength, int numeric, long /*reserved*/,
                            char* errorText)
{
    if (decimals < 0)
        return 0;
    std::string copy = text != nullptr ? std::string(text) : std::string();
    if (copy.size() > kJudgeCopyLimit)
        copy.resize(kJudgeCopyLimit);
    const char decimal = GetLocaleSettings()->decimalSeparator[0];
    for (char& c : copy)
        if (c == decimal)
            c = '.';
    const int length = static_cast<int>(copy.size());
    if (numeric == 0)
        return length > maxLength ? Refuse(errorText, msg::TooLong) : 1;

    int dot = -1;
    for (int i = 0; i < length; ++i)
    {
        const char c = copy[static_cast<std::size_t>(i)];
        if (c == '.')
        {
            if (decimals == 0)
                return Refuse(errorText, msg::NoDecimals);
            if (dot >= 0)
                return Refuse(errorText, msg::BadCharacter);
            dot = i;
            if (length - dot - 1 > decimals)
                return Refuse(errorText, msg::TooManyDecimals);
        }
        else if (c == '-')
        {
            if (i != 0)
                return Refuse(errorText, msg::BadCharacter);
        }
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return Refuse(errorText, msg::BadCharacter);
    }
    const int fraction = dot >= 0 ? length - dot - 1 : 0;
    const int digits = dot >= 0 ? length - 1 : length;
    // Never negative: too many decimals were refused at the separator.
    const int room = decimals - fraction;
    // The integer part may use maxLength - decimals characters however many
    // decimals are typed.
    if (digits + room > maxLength)
        return Refuse(errorText, msg::TooLong);
    return 1;
}

// Only the length counts of what the callback is given besides the text.
int CALLBACK IsValidHexInput(const char* text, int /*decimals*/, int maxLength, int /*numeric*/, long reserved,
                             char* errorText)
{
    if (is_valid_input(text, 0, maxLength, 0, reserved, errorText) == 0)
        return 0;
    for (const char* p = text; p != nullptr && *p != '\0'; ++p)
        if (!std::isxdigit(static_cast<unsigned char>(*p)))
            return Refuse(errorText, msg::BadCharacter);
    return 1;
}

bool IsValidAddressIPPart(const char* text)
{
    if (text == nullptr)
        return true;
    const std::size_t length = std::strlen(text);
    bool star = false;
    for (std::size_t i = 0; i < length; ++i)
    {
        if (text[i] == '*')
            star = true;
        else if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    if (star)
        return length == 1;
    // Leading zeros are allowed however many there are.
    unsigned value = 0;
    for (std::size_t i = 0; i < length; ++i)
    {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value > 255)
            return false;
    }
    return true;
}

void CheckInput(HWND edit, WORD notify, int decimals, int integerDigits, int reserved)
{
    if (notify != EN_CHANGE || edit == nullptr)
        return;
    const LocaleSettings* locale = GetLocaleSettings();
    const char thousands = locale->thousandSeparator[0];
    const char decimal = locale->decimalSeparator[0];
    std::string text = EditText(edit);
    const int caret = CaretOf(edit);

    // The text is judged in the neutral form: '.' for the decimal separator,
    // a space (never allowed) for the thousands separator, and without its
    // sign, which the judge would count as a digit.
    for (char& c : text)
    {
        if (thousands != '\0' && c == thousands)
            c = ' ';
        else if (c == decimal)
            c = '.';
    }
    const auto passes = [&](const std::string& candidate)
    {
        std::string body = candidate;
        if (!body.empty() && body[0] == '-')
            body.erase(0, 1);
        return body.find(' ') == std::string::npos &&
               is_valid_input(body.c_str(), decimals, decimals + integerDigits, 1, reserved, nullptr) != 0;
    };
    // The repaired text keeps its sign (home wrote it back without one).
    const auto shown = [&](const std::string& candidate)
    {
        std::string out = candidate;
        for (char& c : out)
            if (c == '.')
                c = decimal;
        return out;
    };
    if (!passes(text))
        RepairText(edit, text, caret, passes, shown);
    SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
}

void CheckInput(HWND dialog, int controlId, WORD notify, int decimals, int integerDigits, int reserved)
{
    if (notify != EN_CHANGE)
        return;
    CheckInput(GetDlgItem(dialog, controlId), notify, decimals, integerDigits, reserved);
}

void CheckInputText(HWND edit, WORD notify, int maxLength, CheckInputCallback callback)
{
    if (notify != EN_CHANGE || edit == nullptr || callback == nullptr)
        return;
    const std::string text = EditText(edit);
    if (callback(text.c_str(), 0, maxLength, 0, 1, nullptr) == 0)
    {
        const int caret = CaretOf(edit);
        UndoLastEdit(edit);
        SetCaret(edit, caret > 0 ? caret - 1 : 0);
    }
    SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
}

void CheckInputHexText(HWND edit, WORD notify, int maxLength)
{
    CheckInputText(edit, notify, maxLength, IsValidHexInput);
}

void CheckInputAddressIP(HWND edit, char* buffer, int bufferSize, unsigned notify)
{
    if (edit == nullptr || notify != EN_CHANGE || buffer == nullptr || bufferSize <= 0)
        return;
    GetWindowTextA(edit, buffer, bufferSize);
    if (!IsValidAddressIPPart(buffer))
    {
        const auto passes = [](const std::string& candidate) { return IsValidAddressIPPart(candidate.c_str()); };
        const auto shown = [](const std::string& candidate) { return candidate; };
        RepairText(edit, buffer, CaretOf(edit), passes, shown);
    }
    SendMessageA(edit, EM_EMPTYUNDOBUFFER, 0, 0);
}
