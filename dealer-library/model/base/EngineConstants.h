// The engine's fixed values (texts, class lists, allowed name characters,
// portfolio-risk parameter names, typed-setting defaults)
// and the checks that read them. Every value is built while the module
// loads and never changes afterwards, so request threads read them without
// a lock.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>

namespace DL
{
// No template identifier read yet; no leverage given.
constexpr uint16_t UNDEF_TEMPLATE_ID = 0;
constexpr int32_t UNDEF_LEVERAGE = -1;

#define DL_TEXT(name, value) inline const std::string name = value;
#include "EngineConstants.def"
#undef DL_TEXT

// Classes whose trading-system commission is converted into roubles, and
// those whose minimum is converted from roubles; compared exactly.
extern const std::set<std::string> classesWithTSCommConversionInSUR;
extern const std::set<std::string> classWithMinTSCommConvertedFromSUR;
bool IsClassWithTSCommConvertedInSUR(const std::string& classCode);
bool IsClassWithMinTSCommConvertedFromSUR(const std::string& classCode);

// Single bytes allowed in set names (letters and digits) and in instrument
// codes (also "-", "_", ".", "/", "<", ">").
extern const std::unordered_set<char> allowedSymbForSetName;
extern const std::unordered_set<char> allowedSymbForSecurity;

// 3 for a null or empty name; tooLongCode when its length plus one exceeds
// maxSize; 3 for a byte outside the set; else 0.
int32_t IsItemNameValid(const char* name, size_t maxSize, int32_t tooLongCode, const std::unordered_set<char>& allowed);
// A set name of 1 to 255 letters and digits (24 when longer).
int32_t IsSetNameValid(const char* name);
// An instrument code of 1 to 12 allowed bytes (13 when longer).
int32_t IsSecNameValid(const char* code);

constexpr size_t RISK_PARAM_COUNT = 26;
extern const std::string RiskParamNames[RISK_PARAM_COUNT];
// A key declares a risk identifier with a parameter name when its
// upper-cased form ends with the name, is at least two bytes longer and
// has "_" just before it; the identifier is the key's text before that "_",
// as written.
bool GetRiskIdFromKey(const std::string& key, const std::string& paramName, std::string& riskId);

namespace MDPLUS
{
// The currency risk pair of the portfolio margin model.
struct TCUR
{
    double CURmax = 0;
    double CURmin = 0;
};
inline constexpr TCUR ZERO_CUR{0.0, 0.0};
} // namespace MDPLUS
} // namespace DL

namespace DLConst
{
// Stands for an empty client code in cache keys and per-client lookups.
inline const std::string EMPTY_CLIENT_INI_CODE = "<EMPTY>";
} // namespace DLConst

// The text of a section-name part that a section does not carry.
inline const std::string EMPTY_STRING;

// Typed values of the settings model; a new value holds its kind's
// defaultValue until it is set.
#define TYPED_KIND(kind, valueType, defaultText)                                                                       \
    struct kind                                                                                                        \
    {                                                                                                                  \
        using value_type = valueType;                                                                                  \
        static inline const valueType defaultValue = defaultText;                                                      \
        valueType value = defaultValue;                                                                                \
    };
#include "EngineConstants.def"
#undef TYPED_KIND
