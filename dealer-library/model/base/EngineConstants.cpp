/*
 * Turns the rows of EngineConstants.def into class lists, character sets and parameter names, and
 * answers lookups against them. The .def is included once per table: the row macro that table
 * needs is defined just before the include and undefined right after it. The checks only read the
 * finished tables.
 */
#include "EngineConstants.h"

#include <cstring>

#include "StringUtils.h"

namespace DL
{
namespace
{
std::unordered_set<char> charSet(std::initializer_list<const char*> groups)
{
    std::unordered_set<char> set;
    for (const char* group : groups)
    {
        // strlen leaves the closing zero byte out of the set, and a character repeated across
        // groups is kept once.
        set.insert(group, group + std::strlen(group));
    }
    return set;
}

// Token pasting names one pointer per row: SetName gives allowedSetName and SecurityExtra gives
// allowedSecurityExtra, which the sets below are built from.
#define ALLOWED_CHARS(set, characters) const char* const allowed##set = characters;
#include "EngineConstants.def"
#undef ALLOWED_CHARS
} // namespace

const std::set<std::string> classesWithTSCommConversionInSUR = {
#define CLASS_TS_COMM_IN_SUR(code) code,
#include "EngineConstants.def"
#undef CLASS_TS_COMM_IN_SUR
};

const std::set<std::string> classWithMinTSCommConvertedFromSUR = {
#define CLASS_MIN_TS_COMM_FROM_SUR(code) code,
#include "EngineConstants.def"
#undef CLASS_MIN_TS_COMM_FROM_SUR
};

const std::unordered_set<char> allowedSymbForSetName = charSet({allowedSetName});
const std::unordered_set<char> allowedSymbForSecurity = charSet({allowedSetName, allowedSecurityExtra});

// More rows than RISK_PARAM_COUNT stop the build, while fewer would leave empty strings at the
// end, so the count and the rows must change together.
const std::string RiskParamNames[RISK_PARAM_COUNT] = {
#define RISK_PARAM_NAME(name) name,
#include "EngineConstants.def"
#undef RISK_PARAM_NAME
};

bool IsClassWithTSCommConvertedInSUR(const std::string& classCode)
{
    return classesWithTSCommConversionInSUR.count(classCode) != 0;
}

bool IsClassWithMinTSCommConvertedFromSUR(const std::string& classCode)
{
    return classWithMinTSCommConvertedFromSUR.count(classCode) != 0;
}

int32_t IsItemNameValid(const char* name, size_t maxSize, int32_t tooLongCode, const std::unordered_set<char>& allowed)
{
    if (IsNullOrEmpty(name))
    {
        return MDL_INVALID_ARGUMENT;
    }
    const size_t length = std::strlen(name);
    // Length is judged before content, so an overlong name with a bad byte gets tooLongCode. With
    // maxSize 13, 12 bytes pass (12 + 1 = 13) and 13 do not.
    if (length + 1 > maxSize)
    {
        return tooLongCode;
    }
    for (size_t i = 0; i < length; ++i)
    {
        if (allowed.count(name[i]) == 0)
        {
            return MDL_INVALID_ARGUMENT;
        }
    }
    return MDL_OK;
}

int32_t IsSetNameValid(const char* name)
{
    return IsItemNameValid(name, 256, MDL_NAME_TOO_LONG, allowedSymbForSetName);
}

int32_t IsSecNameValid(const char* code)
{
    return IsItemNameValid(code, 13, MDL_SECURITY_CODE_TOO_LONG, allowedSymbForSecurity);
}

// Only the key is upper-cased, so paramName must come in upper case to match; riskId is written on
// success alone. For "x1_rate" and "RATE", 7 >= 4 + 2 holds, the underscore index is 7 - 4 - 1 =
// 2, and riskId becomes "x1".
bool GetRiskIdFromKey(const std::string& key, const std::string& paramName, std::string& riskId)
{
    if (key.size() < paramName.size() + 2 || !StringFinishesCaseSens(StrUpper(key), paramName))
    {
        return false;
    }
    const size_t underscore = key.size() - paramName.size() - 1;
    if (key[underscore] != '_')
    {
        return false;
    }
    riskId = key.substr(0, underscore);
    return true;
}

} // namespace DL
