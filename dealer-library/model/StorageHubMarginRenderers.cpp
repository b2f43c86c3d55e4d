// The margin-body settings of client margin sections and margin templates
// written back from the parsed bodies, one line a setting in its canonical
// form. A renderer that writes nothing leaves the line the section holds to
// the section writer, which keeps it as read.
#include "StorageHub.h"

#include "TIniSettingCacheMargin.h"
#include "Tolerance.h"

#include <cstdio>

namespace DL
{
namespace
{
// Margin sections of clients and margin templates, from the lowest type
// a setting is written in (the global section is type 2).
bool CarriesSetting(TIniParser::ESectType sectType, TIniParser::ESectType lowestType)
{
    return sectType >= lowestType && sectType <= TIniParser::estMarginTemplate;
}

enum class ELeftOut
{
    Set,
    Inherited,
    InheritedSet,
};

bool IsLeftOut(ELeftOut rule, int32_t value, const TClientMarginRestrictionsBody* base, int32_t baseValue,
               bool isMainLimitKind)
{
    if (value == -1 && (rule != ELeftOut::Inherited || isMainLimitKind))
        return true;
    if (rule == ELeftOut::Set || isMainLimitKind)
        return false;
    return base != nullptr && value == baseValue;
}

void WriteInt(std::string* text, TIniParser::EIniParamCodeNum key, int32_t value)
{
    TIniParser::SettingIntValueToStr(text, key, value);
    *text += "\n";
}

// 13 significant digits, or nothing for a coefficient that is not set.
std::string CoeffText(double value)
{
    if (!MIsGTZero(value))
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%.*G", 13, value);
    return text;
}
} // namespace

#define HUB_MARGIN_INT_RENDER(member, key, field, rule, lowestType)                                                    \
    void TStorageHub::member(std::string* text, TIniParser::ESectType sectType,                                        \
                             const TClientMarginRestrictionsBody* base, const TClientMarginRestrictionsBody* record,   \
                             bool isMainLimitKind) const                                                               \
    {                                                                                                                  \
        if (text == nullptr)                                                                                           \
            return;                                                                                                    \
        text->clear();                                                                                                 \
        if (record == nullptr || !CarriesSetting(sectType, TIniParser::lowestType))                                    \
            return;                                                                                                    \
        if (!IsLeftOut(ELeftOut::rule, record->field, base, base == nullptr ? -1 : base->field, isMainLimitKind))      \
            WriteInt(text, key, record->field);                                                                        \
    }
#include "HubMarginRenderers.def"
#undef HUB_MARGIN_INT_RENDER

// The body keeps the written value plus one; only 0 and 1 are values of the
// key, and only a margin template's limit-kind-0 section takes it.
void TStorageHub::SettingToStrMDPlusDefaultNettingType(std::string* text, TIniParser::ESectType sectType,
                                                       const TClientMarginRestrictionsBody*,
                                                       const TClientMarginRestrictionsBody* record,
                                                       bool isMainLimitKind) const
{
    if (text == nullptr)
        return;
    text->clear();
    if (record == nullptr || sectType != TIniParser::estMarginTemplate || !isMainLimitKind)
        return;
    const int32_t stored = record->m_mdPlusDefaultNettingType;
    if (stored == 1 || stored == 2)
        WriteInt(text, TIniParser::ipcMDPlusDefaultNettingType, stored - 1);
}

void TStorageHub::SettingToStrDoNotUseGlobalDiscounts(std::string* text, TIniParser::ESectType sectType,
                                                      const TClientMarginRestrictionsBody*,
                                                      const TClientMarginRestrictionsBody* record, bool) const
{
    if (text == nullptr)
        return;
    text->clear();
    if (record == nullptr || !CarriesSetting(sectType, TIniParser::estMargin))
        return;
    if (record->m_discountParams.m_doNotUseGlobalDiscounts)
        WriteInt(text, TIniParser::ipcDoNotUseGlobalDiscounts, 1);
}

void TStorageHub::SettingToStrBaseDiscCoeff(std::string* text, TIniParser::ESectType sectType,
                                            const TClientMarginRestrictionsBody*,
                                            const TClientMarginRestrictionsBody* record, bool) const
{
    if (text == nullptr)
        return;
    text->clear();
    if (record == nullptr || !CarriesSetting(sectType, TIniParser::estGlobal))
        return;
    const double* coeffs = record->m_discountParams.m_baseDiscCoeff;
    if (!MIsGTZero(coeffs[0]) && !MIsGTZero(coeffs[1]) && !MIsGTZero(coeffs[2]))
        return;
    *text = TIniParser::GetIniParamCode(TIniParser::ipcBaseDiscCoeff) + "=" + CoeffText(coeffs[0]) + "," +
            CoeffText(coeffs[1]) + "," + CoeffText(coeffs[2]) + "\n";
}
// The classes in ascending order, each once, as the body holds them.
void TStorageHub::SettingToStrNegDealClasses(std::string* text, TIniParser::ESectType sectType,
                                             const TClientMarginRestrictionsBody*,
                                             const TClientMarginRestrictionsBody* record, bool) const
{
    if (text == nullptr)
        return;
    text->clear();
    if (record == nullptr || !CarriesSetting(sectType, TIniParser::estMargin) || record->m_negDealClasses.empty())
        return;
    std::string classes;
    for (const std::string& code : record->m_negDealClasses)
        classes += (classes.empty() ? "" : ",") + code;
    *text = TIniParser::GetIniParamCode(TIniParser::ipcNegDealClasses) + "=" + classes + "\n";
}
} // namespace DL
