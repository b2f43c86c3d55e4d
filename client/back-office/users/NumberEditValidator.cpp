#include "users/NumberEditValidator.h"

#include "Utils/Numbers.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace korrin
{
namespace
{
constexpr const char* kBlanks = " \t\n\v\f\r";
constexpr int kInt64Digits = 19;

bool IsBlank(char c)
{
    return c != '\0' && std::strchr(kBlanks, c) != nullptr;
}

bool IsSeparator(char c)
{
    return c == '.' || c == ',';
}

// A decimal text as a 64-bit integer: 9 when out of range or no number at
// all, 10 when characters follow the number.
int ToInt64(const std::string& text, std::int64_t& value)
{
    errno = 0;
    char* end = nullptr;
    const long long read = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE)
        return VALIDATE_NOT_CONVERTED;
    if (*end != '\0')
        return VALIDATE_LEFT_OVER;
    value = read;
    return VALIDATE_DONE;
}
} // namespace

int ParseValidatedNumber(const std::string& typed, ValidatedNumber& out)
{
    const std::size_t first = typed.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return VALIDATE_EMPTY;
    const std::string text = typed.substr(first, typed.find_last_not_of(kBlanks) - first + 1);
    bool negative = false;
    bool separated = false;
    std::string integer;
    std::string fraction;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '-' && i == 0)
            negative = true;
        else if (IsSeparator(c) && !separated)
            separated = true;
        else if (c >= '0' && c <= '9')
            (separated ? fraction : integer) += c;
        else
            return VALIDATE_LEFT_OVER;
    }
    integer.erase(0, integer.find_first_not_of('0'));
    if (integer.empty())
        integer = '0';
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::int64_t value = 0;
    const int converted = ToInt64((negative ? "-" : "") + integer + fraction, value);
    if (converted != VALIDATE_DONE)
        return converted;
    // The text stays as typed, so that putting it back shows what passed.
    out.empty = false;
    out.text = text;
    out.value = value;
    out.digits = static_cast<int>(integer.size() + fraction.size());
    out.scale = static_cast<int>(fraction.size());
    return VALIDATE_DONE;
}

NumberEditValidator::NumberEditValidator() = default;

int NumberEditValidator::Attach(const ValidateSettings& settings)
{
    if (m_window != nullptr)
        return VALIDATE_ALREADY_ATTACHED;
    if (settings.window == nullptr || !IsWindow(settings.window))
        return VALIDATE_NO_WINDOW;
    char className[256] = {};
    GetClassNameA(settings.window, className, sizeof className);
    if (strcasecmp(className, kEditClass) != 0)
        return VALIDATE_NOT_EDIT;

    if (dynamic_cast<const ValidateInteger*>(&settings) != nullptr)
    {
        m_window = settings.window;
        m_maxDigits = settings.maxDigits;
        m_negativeAllowed = settings.negativeAllowed;
        m_kind = KIND_INTEGER;
        SetMaximumValue(2147483647);
        m_scale = 0;
        m_keepTrailingZeros = false;
        return VALIDATE_DONE;
    }
    if (const auto* scalable = dynamic_cast<const ValidateScalable*>(&settings))
    {
        m_window = settings.window;
        m_maxDigits = settings.maxDigits;
        m_negativeAllowed = settings.negativeAllowed;
        m_kind = KIND_SCALABLE;
        SetMaximumValue(INT64_MAX);
        m_scale = scalable->scale;
        m_keepTrailingZeros = scalable->keepTrailingZeros;
        m_adaptScale = scalable->adaptScale;
        m_maxFractionDigits = scalable->maxFractionDigits;
        return VALIDATE_DONE;
    }
    m_window = nullptr;
    m_maxDigits = 0;
    m_negativeAllowed = false;
    return VALIDATE_NOT_ALLOWED;
}

void NumberEditValidator::SetMaximumValue(std::int64_t value)
{
    ValidatedNumber maximum;
    maximum.text = Library::Utils::ConvertScaledInt64ToStr(static_cast<long>(value), static_cast<unsigned>(m_scale),
                                                           m_keepTrailingZeros);
    maximum.value = value;
    maximum.scale = m_scale;
    int digits = static_cast<int>(maximum.text.size());
    if (maximum.text.find_first_of(".,") != std::string::npos)
        --digits;
    if (value < 0)
        --digits;
    maximum.digits = digits;
    m_maximum = maximum;
}

int NumberEditValidator::SetMaximum(std::int64_t value)
{
    if (m_kind != KIND_INTEGER && m_kind != KIND_SCALABLE)
        return VALIDATE_NOT_ALLOWED;
    SetMaximumValue(value);
    return VALIDATE_DONE;
}

int NumberEditValidator::SetScale(int scale)
{
    if (m_window == nullptr)
        return VALIDATE_NOT_ATTACHED;
    if (m_kind != KIND_SCALABLE || scale < 0)
        return VALIDATE_NOT_ALLOWED;
    m_scale = scale;
    return VALIDATE_DONE;
}

int NumberEditValidator::ReadText(std::string& text)
{
    if (!IsWindow(m_window))
        return VALIDATE_GET_TEXT_FAILED;
    const int length = GetWindowTextLengthA(m_window);
    if (length < 0)
        return VALIDATE_GET_TEXT_FAILED;
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(m_window, buffer.data(), length + 1);
    buffer.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    text = buffer;
    return VALIDATE_DONE;
}

int NumberEditValidator::ReadInteger(const std::string& text, ValidatedNumber& number)
{
    number = ValidatedNumber{};
    number.text = text;
    if (text == "-")
        return VALIDATE_DONE;
    if (text.empty())
        return VALIDATE_EMPTY;
    if (IsBlank(text.front()) || IsBlank(text.back()))
        return VALIDATE_LEFT_OVER;
    const int converted = ToInt64(text, number.value);
    if (converted != VALIDATE_DONE)
        return converted;
    number.digits = static_cast<int>(text.size()) - (text.front() == '-' ? 1 : 0);
    return VALIDATE_DONE;
}

int NumberEditValidator::ReadNumber(ValidatedNumber& number)
{
    std::string text;
    const int read = ReadText(text);
    if (read != VALIDATE_DONE)
        return read;
    if (m_kind == KIND_INTEGER)
        return ReadInteger(text, number);
    number = ValidatedNumber{};
    number.text = text;
    return ParseValidatedNumber(text, number);
}

int NumberEditValidator::ToScale(const ValidatedNumber& number, std::int64_t& scaled) const
{
    if (number.scale > m_scale)
        return VALIDATE_SCALE_EXCEEDED;
    const int fill = m_scale - number.scale;
    if (number.digits + fill > kInt64Digits)
        return VALIDATE_TOO_MANY_DIGITS;
    std::string text = std::to_string(number.value);
    text.append(static_cast<std::size_t>(fill), '0');
    const int converted = ToInt64(text, scaled);
    // Nineteen digits may still lie beyond the 64-bit range.
    if (converted == VALIDATE_NOT_CONVERTED && number.digits + fill == kInt64Digits)
        return VALIDATE_TOO_MANY_DIGITS;
    return converted;
}

int NumberEditValidator::WriteText(const std::string& text)
{
    if (!IsWindow(m_window) || !SetWindowTextA(m_window, text.c_str()))
        return VALIDATE_SET_TEXT_FAILED;
    return VALIDATE_DONE;
}

void NumberEditValidator::Revert()
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(m_window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const DWORD caret = end > 0 ? end - 1 : 0;
    // The notice this write causes checks the last good text again, which
    // passes.
    WriteText(m_lastGood.empty ? std::string() : m_lastGood.text);
    SendMessageA(m_window, EM_SETSEL, caret, caret);
}

int NumberEditValidator::Examine(const ValidatedNumber& number)
{
    const bool negative = number.value < 0 || (!number.text.empty() && number.text.front() == '-');
    if (!m_negativeAllowed && negative && m_lastGood.value >= 0)
    {
        Revert();
        return VALIDATE_DONE;
    }
    if (m_kind == KIND_SCALABLE && m_adaptScale && number.digits <= m_maxDigits && number.scale <= m_maxFractionDigits)
        m_scale = number.scale;

    bool decided = false;
    if (number.scale > m_scale)
    {
        if (number.scale > m_lastGood.scale)
        {
            Revert();
            return VALIDATE_DONE;
        }
        decided = number.scale < m_lastGood.scale;
    }
    const int integerDigits = number.digits - number.scale;
    const int lastIntegerDigits = m_lastGood.digits - m_lastGood.scale;
    if (!decided && integerDigits > m_maxDigits - m_scale)
    {
        if (integerDigits > lastIntegerDigits)
        {
            Revert();
            return VALIDATE_DONE;
        }
        decided = integerDigits < lastIntegerDigits;
    }
    if (!decided)
    {
        int outOfRange = VALIDATE_DONE;
        if (m_kind == KIND_INTEGER)
        {
            if (number.value > m_maximum.value)
                outOfRange = VALIDATE_ABOVE_MAXIMUM;
            else if (!m_minimum.IsNull() && number.value < m_minimum.GetValue())
                outOfRange = VALIDATE_BELOW_MINIMUM;
        }
        else
        {
            std::int64_t scaled = 0;
            if (ToScale(number, scaled) != VALIDATE_DONE || scaled > m_maximum.value)
                outOfRange = VALIDATE_ABOVE_MAXIMUM;
        }
        if (outOfRange != VALIDATE_DONE)
        {
            // The maximum stands in for any value out of range; it is the
            // last good value even when the owner does not pass the notice
            // its writing causes.
            WriteText(m_maximum.text);
            ValidatedNumber maximum = m_maximum;
            maximum.empty = false;
            m_lastGood = maximum;
            return outOfRange;
        }
    }
    m_lastGood = number;
    return VALIDATE_DONE;
}

int NumberEditValidator::OnChange(HWND window)
{
    if (m_window == nullptr)
        return VALIDATE_NOT_ATTACHED;
    if (window != m_window)
        return VALIDATE_DONE;
    ValidatedNumber number;
    const int read = ReadNumber(number);
    if (m_lastGood.empty)
    {
        if (read == VALIDATE_DONE || read == VALIDATE_EMPTY)
            m_lastGood = number;
        return read;
    }
    if (read == VALIDATE_EMPTY)
    {
        m_lastGood = ValidatedNumber{};
        return VALIDATE_DONE;
    }
    if (read != VALIDATE_DONE)
    {
        Revert();
        return read;
    }
    return Examine(number);
}

int NumberEditValidator::GetInteger(std::int64_t& value)
{
    if (m_window == nullptr)
        return VALIDATE_NOT_ATTACHED;
    if (m_kind != KIND_INTEGER)
        return VALIDATE_NOT_ALLOWED;
    ValidatedNumber number;
    const int read = ReadNumber(number);
    if (read == VALIDATE_DONE)
        value = number.value;
    return read;
}

int NumberEditValidator::SetInteger(std::int64_t value)
{
    if (m_window == nullptr)
        return VALIDATE_NOT_ATTACHED;
    if (m_kind != KIND_INTEGER)
        return VALIDATE_NOT_ALLOWED;
    return WriteText(std::to_string(value));
}

int NumberEditValidator::Clear()
{
    if (m_window == nullptr)
        return VALIDATE_NOT_ATTACHED;
    return WriteText(std::string());
}

int NumberEditValidator::SetText(const std::string& text)
{
    if (m_window == nullptr)
        return VALIDATE_NOT_ATTACHED;
    return WriteText(text);
}

int AttachDaysValidator(NumberEditValidator& validator, HWND edit)
{
    const int attached = validator.Attach(ValidateInteger(edit, 3, false));
    if (attached != VALIDATE_DONE)
        return attached;
    const auto& minimum = validator.Minimum();
    if ((validator.GetKind() == NumberEditValidator::KIND_INTEGER ||
         validator.GetKind() == NumberEditValidator::KIND_SCALABLE) &&
        (minimum.IsNull() || minimum.GetValue() < 366))
        return validator.SetMaximum(365);
    return VALIDATE_DONE;
}
} // namespace korrin
