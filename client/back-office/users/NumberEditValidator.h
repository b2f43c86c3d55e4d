// Keeps an edit control holding a valid number while the administrator
// types: every text change is checked, the last text that passed is kept,
// and a change that breaks a rule is put back (or clamped to the maximum).
// It answers result codes and never shows a message. Window thread only.
#pragma once

#include "windows.h"

#include "NullableValue.h"

#include <cstdint>
#include <string>

namespace korrin
{
// What the validator is attached with; the run-time type selects its kind.
struct ValidateSettings
{
    ValidateSettings() = default;
    ValidateSettings(HWND edit, int maxDigits, bool negative)
        : window(edit), maxDigits(maxDigits), negativeAllowed(negative)
    {
    }
    virtual ~ValidateSettings() = default;
    HWND window = nullptr;
    int maxDigits = 0;
    bool negativeAllowed = false;
};

struct ValidateInteger : ValidateSettings
{
    using ValidateSettings::ValidateSettings;
};

struct ValidateScalable : ValidateSettings
{
    using ValidateSettings::ValidateSettings;
    int scale = 0;
    bool keepTrailingZeros = false;
    bool adaptScale = false;
    int maxFractionDigits = 0;
};

// A kind no validator accepts (its form is not settled).
struct ValidateFloat : ValidateSettings
{
    using ValidateSettings::ValidateSettings;
};

// A number as typed: value holds every digit (integer and fraction part)
// as one integer; digits count neither sign nor separator.
struct ValidatedNumber
{
    bool empty = false;
    std::string text;
    std::int64_t value = 0;
    int digits = 0;
    int scale = 0;
};

enum ValidateResult : int
{
    VALIDATE_DONE = 0,
    VALIDATE_NOT_ATTACHED = 1,
    VALIDATE_ALREADY_ATTACHED = 2,
    VALIDATE_NO_WINDOW = 3,
    VALIDATE_NOT_EDIT = 4,
    VALIDATE_NOT_ALLOWED = 5,
    VALIDATE_SET_TEXT_FAILED = 6,
    VALIDATE_GET_TEXT_FAILED = 7,
    VALIDATE_EMPTY = 8,
    VALIDATE_NOT_CONVERTED = 9,
    VALIDATE_LEFT_OVER = 10,
    VALIDATE_TOO_MANY_DIGITS = 13,
    VALIDATE_SCALE_EXCEEDED = 14,
    VALIDATE_ABOVE_MAXIMUM = 15,
    VALIDATE_BELOW_MINIMUM = 16,
};

// Parses a decimal text with an optional leading minus and one separator
// ("." or ","), blanks at both ends dropped: leading integer zeros and
// trailing fraction zeros go, an empty integer part is one zero.
int ParseValidatedNumber(const std::string& text, ValidatedNumber& out);

class NumberEditValidator
{
public:
    enum Kind : int
    {
        KIND_NONE = 0,
        KIND_INTEGER = 1,
        KIND_FLOAT = 2,
        KIND_SCALABLE = 3,
    };
    static constexpr const char* kEditClass = "EDIT";

    NumberEditValidator();

    int Attach(const ValidateSettings& settings);
    // For every text-change notice of the edit (others are ignored). A text
    // that cannot be read as a number is put back and answers its reading
    // code; one that breaks a digit, sign or fraction rule is put back and
    // answers 0, as the edit holds a good text again; one out of range is
    // replaced by the maximum and answers 15 or 16.
    int OnChange(HWND window);
    int GetInteger(std::int64_t& value);
    int SetInteger(std::int64_t value);
    int Clear();
    int SetText(const std::string& text);
    int SetMaximum(std::int64_t value);
    int SetScale(int scale);
    void SetMinimum(const TNullableValue<std::int64_t>& minimum) { m_minimum = minimum; }

    HWND Window() const { return m_window; }
    int GetKind() const { return m_kind; }
    const ValidatedNumber& Maximum() const { return m_maximum; }
    const ValidatedNumber& LastGood() const { return m_lastGood; }
    const TNullableValue<std::int64_t>& Minimum() const { return m_minimum; }

private:
    int ReadText(std::string& text);
    int ReadNumber(ValidatedNumber& number);
    int ReadInteger(const std::string& text, ValidatedNumber& number);
    int ToScale(const ValidatedNumber& number, std::int64_t& scaled) const;
    int Examine(const ValidatedNumber& number);
    void Revert();
    int WriteText(const std::string& text);
    void SetMaximumValue(std::int64_t value);

    HWND m_window = nullptr;
    int m_kind = KIND_NONE;
    int m_maxDigits = 0;
    int m_scale = 0;
    int m_maxFractionDigits = 0;
    bool m_negativeAllowed = false;
    bool m_keepTrailingZeros = false;
    bool m_adaptScale = false;
    ValidatedNumber m_maximum;
    ValidatedNumber m_lastGood;
    TNullableValue<std::int64_t> m_minimum;
};

// The two-factor "days" edit: at most three digits, never negative, at
// most 365.
int AttachDaysValidator(NumberEditValidator& validator, HWND edit);
} // namespace korrin
