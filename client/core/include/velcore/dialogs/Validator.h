// Checks of a dialog's fields before the dialog saves, and the typing
// filters that keep an edit's text a well-formed decimal number.
// User-interface thread only.
#pragma once

#include "velcore/records/RecordShape.h"

#include "windows.h"

#include <string>

class CDlg;

// Checks one control of a dialog at a time. On failure, as it was set up:
// the message in a box on the dialog and the focus on the control (show),
// and/or a ValidationException carrying the message (throw); with neither
// the check just answers false.
class VELCORE_API CDlgValidator
{
public:
    // Deliberately no std::exception: a handler of std::runtime_error around
    // a Save command must not swallow it.
    class VELCORE_API ValidationException
    {
    public:
        explicit ValidationException(std::string message) : m_message(std::move(message)) {}
        const std::string& GetMessage() const { return m_message; }

    private:
        std::string m_message;
    };

    CDlgValidator(CDlg* dialog, bool show, bool throwOnError);

    // The text, trimmed of white space, is not empty.
    bool CheckEmpty(const int& id, const char* label);
    // The text is a real number, as the dialog reads one.
    bool CheckDouble(const int& id, const char* label);
    // A real number within min..max (inclusive); an empty optional field
    // fails as no real number.
    bool CheckDoubleMinMax(const int& id, const char* label, const double& min, const double& max, const int& decimals,
                           const bool& required);
    // An integer by the dialog manager's rules, with a minus only when signed.
    bool CheckInt(const int& id, const bool& isSigned, const char* label);
    // An integer within min..max (signed when min is negative); an empty
    // optional field passes.
    bool CheckIntMinMax(const int& id, const char* label, const int& min, const int& max, const bool& required);
    // Non-negative 64-bit integers separated by any of the separators; the
    // field's name in the message is the text of the label control.
    bool CheckUint64List(const int& id, const int& labelId, const char* separators);
    // Any condition the dialog computed; focusId -1 moves no focus.
    bool CheckExpression(bool condition, const char* message, int focusId);
    // The message on the dialog, caption "Please note", warning icon.
    void ShowMsg(const std::string& text);

private:
    bool Fail(int id, const std::string& message);
    HWND Control(int id) const;
    std::string ControlText(int id) const;

    CDlg* m_dialog;
    bool m_show;
    bool m_throw;
};

// Typing filters: called by dialogs when an edit's text changes, they undo
// the keystroke that broke the number, and single-character tests for key
// filters. Texts are code page 1251.
namespace Validation
{
// Walks the text once: foreign characters, a second separator or minus and
// fraction digits beyond decimals are dropped from the cleaned copy; the
// verdict is also bad once the integer part has more than digits - decimals
// digits. The cleaned copy goes to cleaned when it is not null.
VELCORE_API bool GetValidDoubleStr(const char* text, int digits, int decimals, bool minus, std::string* cleaned);
// A bad text: the caret steps back over the refused character and the last
// change is undone. The undo buffer is emptied in every case, so the next
// bad keystroke undoes only itself.
VELCORE_API void CheckForValidDoubleStrCtrl(HWND edit, int digits, int decimals, bool minus);
VELCORE_API void CheckForValidDoubleStr(HWND dialog, int id, int digits, int decimals, bool minus);
// 38 digits in all.
VELCORE_API void CheckForValidDoubleStr(HWND dialog, int id, int decimals, bool minus);
// The integer part held at its present length; the fraction may use the
// rest of the digits; no minus.
VELCORE_API void CheckForValidDoubleStr(HWND edit, unsigned digits);

VELCORE_API bool ValidateCharForDoubleInput(char c, bool minus);
VELCORE_API bool ValidateNumbersChar(char c);
VELCORE_API bool ValidateRomanCharLowerCase(char c);
VELCORE_API bool ValidateRomanCharUpperCase(char c);
// Code page 1251: 0xE0-0xFF and 0xB8 (yo).
VELCORE_API bool ValidateRusianCharLowerCase(char c);
// Code page 1251: 0xC0-0xDF and 0xA8 (Yo).
VELCORE_API bool ValidateRusianCharUpperCase(char c);
VELCORE_API bool ValidateDashUnderscoreChar(char c);
} // namespace Validation
