// REPO commission lines read into the per-day and the scale storages, and
// the rates they answer for a class and a term.
#include "TIniSettingCacheRepo.h"

#include "CodeLists.h"
#include "Rounding.h"
#include "StringUtils.h"
#include "TIniParser.h"

bool ParseSettingRepoPerDayAndScaleCommission(const std::string& value, int32_t type, double& first, double& second)
{
    const size_t comma = value.find(',');
    // The type test relies on the enum values from erctRepoFixed to erctRepoTradeSum lying in one
    // unbroken range. The comma is required even when the type needs one rate: "5" is refused for
    // erctRepoFixed, "5," is read.
    if (comma == std::string::npos || type < DL::erctRepoFixed || type > DL::erctRepoTradeSum)
    {
        return false;
    }
    const std::string before = value.substr(0, comma);
    const std::string after = value.substr(comma + 1);
    const bool needFirst = type != DL::erctRepoTrade;
    const bool needSecond = type != DL::erctRepoFixed;
    // Both parts are tested before either output is written, so a refused value changes neither.
    // With erctRepoFixed "0.5," sets first and leaves second alone; with erctRepoTrade the same
    // text is refused because its second part is empty.
    if ((needFirst && before.empty()) || (needSecond && after.empty()))
    {
        return false;
    }
    if (needFirst)
    {
        first = DL::StrToDouble(before.c_str());
    }
    if (needSecond)
    {
        second = DL::StrToDouble(after.c_str());
    }
    return true;
}

namespace DL
{
namespace
{
std::string markOf(TIniParser::EIniParamCodeNum code)
{
    return TIniParser::GetIniParamCodeUp(code);
}

// Takes its own copy because TrimStr works in place.
std::string trimmed(std::string text)
{
    TrimStr(text);
    return text;
}

// The rates of the type text after the rate-type mark and of the value.
bool ratesOf(const std::string& typeText, const std::string& value, TRepoCommRates& rates)
{
    const EREPOCommType type = StrToEnumREPOCommType(trimmed(typeText));
    if (type == erctOther)
    {
        return false;
    }
    // The type is set before the value is read, so rates may be half filled when this returns
    // false. Callers pass a local record and store it only on true.
    rates.m_type = TREPOCommTypeEnum(static_cast<int32_t>(type));
    return ParseSettingRepoPerDayAndScaleCommission(value, type, rates.m_first, rates.m_second);
}

std::vector<std::string> classesOf(const std::string& text)
{
    return BoardListToVector(trimmed(text).c_str(), ',', false);
}

bool isAll(const std::vector<std::string>& classes)
{
    // "<ALL>" counts only as the sole item of the list.
    return classes.size() == 1 && classes[0] == TIniParser::GetIniParamCode(TIniParser::ipcALL);
}
} // namespace

bool TRepoPerDayCommissionStorage::ParseSettingString(const std::string& key, const std::string& value)
{
    const std::string upper = StrUpper(key);
    const std::string classesMark = markOf(TIniParser::ipcClasses) + "_";
    const std::string typeMark = markOf(TIniParser::ipc_RateType_);
    const size_t classesAt = upper.find(classesMark);
    const size_t typeAt = upper.find(typeMark);
    // The type mark must lie beyond the end of the classes mark; this also keeps the length typeAt
    // - from from wrapping.
    if (classesAt == std::string::npos || typeAt == std::string::npos || typeAt < classesAt + classesMark.size())
    {
        return false;
    }
    const size_t from = classesAt + classesMark.size();
    const std::vector<std::string> classes = classesOf(upper.substr(from, typeAt - from));
    TRepoCommRates rates;
    if (classes.empty() || !ratesOf(upper.substr(typeAt + typeMark.size()), value, rates))
    {
        return false;
    }
    if (isAll(classes))
    {
        m_default = rates;
        return true;
    }
    for (const std::string& classCode : classes)
    {
        // A later line for the same class replaces the earlier rates, unlike the scale storage,
        // which keeps the first.
        m_byClass[classCode] = rates;
    }
    return true;
}

int32_t TRepoPerDayCommissionStorage::GetCommissionRates(const std::string& classCode, TRepoCommRates* out) const
{
    const auto it = m_byClass.find(classCode);
    const TRepoCommRates* rates = it != m_byClass.end() ? &it->second : nullptr;
    // ratesOf refuses erctOther, so that type in m_default means no default line has been read.
    if (rates == nullptr && m_default.m_type.code != erctOther)
    {
        rates = &m_default;
    }
    // A null out answers 0 even when rates were found.
    if (rates == nullptr || out == nullptr)
    {
        return 0;
    }
    *out = *rates;
    return 1;
}

bool TRepoScaleCommissionStorage::ParseSettingString(const std::string& key, const std::string& value)
{
    const std::string upper = StrUpper(key);
    const std::string classesMark = "_" + markOf(TIniParser::ipcClasses) + "_";
    const std::string termMark = markOf(TIniParser::ipc_RepoTerm_);
    const std::string typeMark = markOf(TIniParser::ipc_RateType_);
    const size_t scaleAt = upper.find(markOf(TIniParser::ipcRepoScale_));
    const size_t classesAt = upper.find(classesMark);
    const size_t termAt = upper.find(termMark);
    const size_t typeAt = upper.find(typeMark);
    // The classes, term and type marks must follow each other without overlap, since the texts
    // between them are cut by subtracting positions. The scale mark is only tested for being
    // present.
    if (scaleAt == std::string::npos || classesAt == std::string::npos || termAt == std::string::npos ||
        typeAt == std::string::npos || termAt < classesAt + classesMark.size() || typeAt < termAt + termMark.size())
    {
        return false;
    }
    const size_t from = classesAt + classesMark.size();
    const std::vector<std::string> classes = classesOf(upper.substr(from, termAt - from));
    if (classes.empty())
    {
        return false;
    }
    const size_t termFrom = termAt + termMark.size();
    const auto term = static_cast<int16_t>(TIniParser::ReadInt(trimmed(upper.substr(termFrom, typeAt - termFrom))));
    TRepoCommRates rates;
    if (!ratesOf(upper.substr(typeAt + typeMark.size()), value, rates))
    {
        return false;
    }
    if (isAll(classes))
    {
        // emplace keeps the first rates read for a term; a repeated line still returns true but
        // changes nothing.
        m_default.emplace(term, rates);
        return true;
    }
    for (const std::string& classCode : classes)
    {
        m_byClass[classCode].emplace(term, rates);
    }
    return true;
}

int32_t TRepoScaleCommissionStorage::GetCommissionScaleRates(const std::string& classCode, int16_t term,
                                                             TRepoCommRates* out) const
{
    const auto it = m_byClass.find(classCode);
    // A class with a scale of its own uses only that scale; the default is not consulted for terms
    // it lacks.
    const TScale& scale = it != m_byClass.end() ? it->second : m_default;
    if (scale.empty())
    {
        return 0;
    }
    // upper_bound finds the first term above the one asked for, and the entry before it is the
    // answer. With terms 1, 7 and 30, asking 10 finds 30 and steps back to 7, asking 45 finds the
    // end and steps back to 30, and asking 0 finds 1, which is the beginning and stays. The scale
    // must not be empty here, or there would be no entry to step to.
    auto entry = scale.upper_bound(term);
    entry = entry == scale.begin() ? entry : std::prev(entry);
    if (entry->second.m_type.code == erctOther || out == nullptr)
    {
        return 0;
    }
    *out = entry->second;
    return 1;
}
} // namespace DL
