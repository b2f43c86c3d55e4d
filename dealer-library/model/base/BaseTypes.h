// The vocabulary of the typed settings model: result codes, the schema's
// enumerations, conversions between setting texts and values, the syntax
// records that describe what a setting line may carry, and the records of
// one parsed line. Plain values and free functions without state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "EnumRows.h"

#include "BaseEnums.def"

// Text to value. Texts that do not begin with a number read 0 and succeed;
// only the unsigned and direction forms check a range (code 8).
TypeErrorCode ConvertStringToPrimitive(const std::string& text, std::string& target);
TypeErrorCode ConvertStringToPrimitive(const std::string& text, double& target);
TypeErrorCode ConvertStringToPrimitive(const std::string& text, int& target);
// A negative number stores 0 and answers 8.
TypeErrorCode ConvertStringToPrimitive(const std::string& text, unsigned int& target);
TypeErrorCode ConvertStringToPrimitive(const std::string& text, Enum_TrendToBaseBoard& target);
TypeErrorCode ConvertIntToPrimitive(int value, Enum_TrendToBaseBoard& target);
TypeErrorCode ConvertPrimitiveToInt(Enum_TrendToBaseBoard value, int& target);

// Value to text: doubles with "%.*G" at 13 digits, integers in decimal.
std::string ConvertPrimitiveToString(double value);
std::string ConvertPrimitiveToString(int value);
std::string ConvertPrimitiveToString(unsigned int value);
std::string ConvertPrimitiveToString(const std::string& value);
TypeErrorCode ConvertPrimitiveToString(Enum_TrendToBaseBoard value, std::string& target);

struct SettingParameter
{
    std::string name;
    SettingParameterID id = SettingParameterID::Undefined;

    bool operator==(const SettingParameter& other) const;
    bool operator==(const std::pair<std::string, SettingParameterID>& other) const;
    bool operator!=(const SettingParameter& other) const;
    bool operator!=(const std::pair<std::string, SettingParameterID>& other) const;
};

class SettingArgs : public std::vector<SettingParameter>
{
public:
    using std::vector<SettingParameter>::vector;

    bool operator==(const SettingArgs& other) const;
    bool operator==(const std::vector<SettingParameter>& other) const;
    bool operator!=(const SettingArgs& other) const;
    bool operator!=(const std::vector<SettingParameter>& other) const;

    // name<value> for each parameter without separators; "<DF>" stands in
    // for a missing value.
    std::string AsString(const std::vector<std::string>& values) const;
};

struct SimpleSettingSyntax
{
    std::string name;
    SettingArgs args;

    bool operator==(const SimpleSettingSyntax& other) const;
    // By name alone, so a map holds one syntax per setting name.
    bool operator<(const SimpleSettingSyntax& other) const;
};

struct ComplexSettingSyntax
{
    SettingArgs keyArgs;
    SettingArgs valueArgs;

    bool operator==(const ComplexSettingSyntax& other) const;
    // By the number of key parameters alone.
    bool operator<(const ComplexSettingSyntax& other) const;
};

struct Argument
{
    std::string name;
    std::string value;
    SettingParameterID id = SettingParameterID::Undefined;

    // Names and ids; the values take no part.
    bool operator==(const Argument& other) const;
    bool operator!=(const Argument& other) const;
};

class ParsedSetting
{
public:
    bool Empty() const;
    void Clean();
    // False for an empty name, an undefined id or an argument already held.
    bool Add(const Argument& argument);
    ParsedSetting& Merge(const ParsedSetting& other);
    SettingArgs AsSettingArgs() const;
    std::vector<std::string> AsSettingPartText() const;
    const std::list<Argument>& Arguments() const { return arguments; }

private:
    std::list<Argument> arguments;
};

struct TemplateKey
{
    TemplateKey(TemplateSectionNamePart part, const std::string& text, bool flag);

    TemplateSectionNamePart part;
    std::string text; // upper case
    bool flag;

    bool operator==(const TemplateKey& other) const;
    bool operator<(const TemplateKey& other) const;
};

// The first index at or after pos that is neither a comma nor a space, or
// npos.
size_t FindNextWord(const std::string& text, size_t pos);

namespace BT
{
// Leverages less than 0.001 apart are one key.
struct LeverageComparer
{
    bool operator()(double a, double b) const;
};
} // namespace BT
