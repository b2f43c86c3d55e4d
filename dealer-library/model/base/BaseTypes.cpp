/*
 * Converts setting texts to typed values and back, and defines how the records of a parsed line
 * are compared and collected. Integer texts pass through one shared reader, and direction values
 * pass one shared check before a cast or a text is produced. A ParsedSetting gathers arguments in
 * order, then hands out its names with ids and its values as two parallel lists. Nothing here
 * holds state between calls, and failures come back as result codes or false.
 */
#include "BaseTypes.h"

#include <cerrno>
#include <cstdlib>

#include "Rounding.h"
#include "StringUtils.h"
#include "Tolerance.h"

namespace
{
// The low 32 bits of the base-10 integer at the start of the text, read as
// a signed value; 0 without digits.
int32_t leadingInt32(const std::string& text)
{
    // Going through unsigned types keeps the low 32 bits instead of clamping: "4294967297" is 2^32
    // + 1 and reads as 1, "2147483648" reads as -2147483648. Text after the digits is ignored, so
    // "12abc" reads 12.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
}

// The two directions are -1 and 1; 0 is rejected, so it cannot serve as an unset direction.
bool isTrend(long long value)
{
    return value == -1 || value == 1;
}
} // namespace

TypeErrorCode ConvertStringToPrimitive(const std::string& text, std::string& target)
{
    if (&text != &target)
    {
        target = text;
    }
    return teOk;
}

TypeErrorCode ConvertStringToPrimitive(const std::string& text, double& target)
{
    target = DL::StrToDouble(text.c_str());
    return teOk;
}

TypeErrorCode ConvertStringToPrimitive(const std::string& text, int& target)
{
    target = leadingInt32(text);
    return teOk;
}

TypeErrorCode ConvertStringToPrimitive(const std::string& text, unsigned int& target)
{
    const int32_t value = leadingInt32(text);
    // The signed reading is what reveals a minus sign. Unlike the direction conversions, this
    // failure overwrites the target.
    if (value < 0)
    {
        target = 0;
        return teOutOfRange;
    }
    target = static_cast<unsigned int>(value);
    return teOk;
}

TypeErrorCode ConvertStringToPrimitive(const std::string& text, Enum_TrendToBaseBoard& target)
{
    char* end = nullptr;
    std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str())
    {
        return teOutOfRange;
    }
    return ConvertIntToPrimitive(leadingInt32(text), target);
}

TypeErrorCode ConvertIntToPrimitive(int value, Enum_TrendToBaseBoard& target)
{
    // Checking before the cast keeps other numbers out of the enumeration; on failure the target
    // keeps its earlier value.
    if (!isTrend(value))
    {
        return teOutOfRange;
    }
    target = static_cast<Enum_TrendToBaseBoard>(value);
    return teOk;
}

TypeErrorCode ConvertPrimitiveToInt(Enum_TrendToBaseBoard value, int& target)
{
    if (!isTrend(value))
    {
        return teOutOfRange;
    }
    target = static_cast<int>(value);
    return teOk;
}

std::string ConvertPrimitiveToString(double value)
{
    return DL::DoubleToString(value, 13);
}

std::string ConvertPrimitiveToString(int value)
{
    return DL::IntToString(value);
}

std::string ConvertPrimitiveToString(unsigned int value)
{
    return std::to_string(value);
}

std::string ConvertPrimitiveToString(const std::string& value)
{
    return value;
}

TypeErrorCode ConvertPrimitiveToString(Enum_TrendToBaseBoard value, std::string& target)
{
    if (!isTrend(value))
    {
        return teOutOfRange;
    }
    target = value == trendOpposite ? "-1" : "1";
    return teOk;
}

bool SettingParameter::operator==(const SettingParameter& other) const
{
    return name == other.name && id == other.id;
}

bool SettingParameter::operator==(const std::pair<std::string, SettingParameterID>& other) const
{
    return name == other.first && id == other.second;
}

bool SettingParameter::operator!=(const SettingParameter& other) const
{
    return !(*this == other);
}

bool SettingParameter::operator!=(const std::pair<std::string, SettingParameterID>& other) const
{
    return !(*this == other);
}

bool SettingArgs::operator==(const std::vector<SettingParameter>& other) const
{
    // The cast selects the vector's own comparison, element by element in order. Without it this
    // operator would call itself endlessly.
    return static_cast<const std::vector<SettingParameter>&>(*this) == other;
}

bool SettingArgs::operator==(const SettingArgs& other) const
{
    // Casting the right side picks the vector overload above; comparing the two objects directly
    // would recurse.
    return *this == static_cast<const std::vector<SettingParameter>&>(other);
}

bool SettingArgs::operator!=(const SettingArgs& other) const
{
    return !(*this == other);
}

bool SettingArgs::operator!=(const std::vector<SettingParameter>& other) const
{
    return !(*this == other);
}

std::string SettingArgs::AsString(const std::vector<std::string>& values) const
{
    std::string text;
    for (size_t i = 0; i < size(); ++i)
    {
        text += (*this)[i].name;
        text += '<';
        text += i < values.size() ? values[i] : std::string("<DF>");
        text += '>';
    }
    return text;
}

bool SimpleSettingSyntax::operator==(const SimpleSettingSyntax& other) const
{
    return name == other.name && args == other.args;
}

bool SimpleSettingSyntax::operator<(const SimpleSettingSyntax& other) const
{
    return name < other.name;
}

bool ComplexSettingSyntax::operator==(const ComplexSettingSyntax& other) const
{
    return keyArgs == other.keyArgs && valueArgs == other.valueArgs;
}

bool ComplexSettingSyntax::operator<(const ComplexSettingSyntax& other) const
{
    // In an ordered set, two syntaxes with the same number of key parameters count as duplicates
    // even when operator== tells them apart.
    return keyArgs.size() < other.keyArgs.size();
}

bool Argument::operator==(const Argument& other) const
{
    return name == other.name && id == other.id;
}

bool Argument::operator!=(const Argument& other) const
{
    return !(*this == other);
}

bool ParsedSetting::Empty() const
{
    return arguments.empty();
}

void ParsedSetting::Clean()
{
    arguments.clear();
}

bool ParsedSetting::Add(const Argument& argument)
{
    if (argument.name.empty() || argument.id == SettingParameterID::Undefined)
    {
        return false;
    }
    for (const Argument& held : arguments)
    {
        // Equality ignores the value, so the first one stays: after adding a=1, adding a=2 under
        // the same id returns false.
        if (held == argument)
        {
            return false;
        }
    }
    arguments.push_back(argument);
    return true;
}

ParsedSetting& ParsedSetting::Merge(const ParsedSetting& other)
{
    // Appends without the checks of Add, so an argument present in both settings appears twice
    // afterwards.
    arguments.insert(arguments.end(), other.arguments.begin(), other.arguments.end());
    return *this;
}

SettingArgs ParsedSetting::AsSettingArgs() const
{
    SettingArgs args;
    for (const Argument& a : arguments)
    {
        args.push_back(SettingParameter{a.name, a.id});
    }
    return args;
}

// Values come in the same order as the parameters of AsSettingArgs, so index i in both lists means
// the same argument, as AsString expects.
std::vector<std::string> ParsedSetting::AsSettingPartText() const
{
    std::vector<std::string> texts;
    for (const Argument& a : arguments)
    {
        texts.push_back(a.value);
    }
    return texts;
}

// Upper-casing once here makes later comparisons ignore case; code that assigns text directly must
// keep it upper case.
TemplateKey::TemplateKey(TemplateSectionNamePart part, const std::string& text, bool flag)
    : part(part), text(DL::StrUpper(text)), flag(flag)
{
}

bool TemplateKey::operator==(const TemplateKey& other) const
{
    return part == other.part && text == other.text;
}

// Orders by part, then text. The flag is left out, as in operator==, so keys differing only there
// are one map key.
bool TemplateKey::operator<(const TemplateKey& other) const
{
    return part < other.part || (part == other.part && text < other.text);
}

size_t FindNextWord(const std::string& text, size_t pos)
{
    if (pos >= text.size())
    {
        return std::string::npos;
    }
    // A position already on a word is returned unchanged, so callers must first step past the
    // current word: in "EUR, USD" 0 gives 0 and 3 gives 5.
    return text.find_first_not_of(", ", pos);
}

namespace BT
{
bool LeverageComparer::operator()(double a, double b) const
{
    return DL::MIsLT(a, b, 0.001);
}
} // namespace BT
