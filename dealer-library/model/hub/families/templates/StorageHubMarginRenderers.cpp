// The margin-body settings of client margin sections and margin templates
// written back from the parsed bodies, one line a setting in its canonical
// form. A renderer that writes nothing leaves the line the section holds to
// the section writer, which keeps it as read.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "CodeLists.h"
#include "TIniSettingCacheMargin.h"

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

// The lines of a list assigned to limit kinds: prefix + kind + "=" + codes.
void WriteKindLists(std::string* text, const std::string& prefix,
                    const std::map<int32_t, std::vector<std::string>>& lists)
{
    for (const auto& [kind, codes] : lists)
        *text += prefix + std::to_string(kind) + "=" + CommaJoined(codes) + "\n";
}

// The settle-code lines as the reader takes them back: the kind and the
// classes in the key, the settle codes in the value.
void WriteSettleCodeRows(std::string* text, const std::string& prefix,
                         const std::map<std::pair<int32_t, std::vector<std::string>>, std::vector<std::string>>& rows)
{
    for (const auto& [key, settleCodes] : rows)
        *text +=
            prefix + std::to_string(key.first) + "," + CommaJoined(key.second) + "=" + CommaJoined(settleCodes) + "\n";
}

// A margin section's own prefix of a limit-kind key; the global sections
// carry the bare kind.
std::string KindPrefix(TIniParser::ESectType sectType, TIniParser::EIniParamCodeNum key)
{
    return sectType == TIniParser::estGlobal ? std::string() : TIniParser::GetIniParamCode(key);
}

// The text of one setting of a record: emptied first (nothing for a null
// text); write(record) fills it when there is a record and the section
// carries the setting.
template <class Write>
void RenderCarried(std::string* text, const TClientMarginRestrictionsBody* record, bool carries, Write write)
{
    if (text == nullptr)
        return;
    text->clear();
    if (record != nullptr && carries)
        write(*record);
}

bool IsMarginSection(TIniParser::ESectType sectType)
{
    return sectType == TIniParser::estMargin || sectType == TIniParser::estMarginTemplate;
}
} // namespace

#define HUB_MARGIN_INT_RENDER(member, key, field, rule, lowestType)                                                    \
    void TStorageHub::member(std::string* text, TIniParser::ESectType sectType,                                        \
                             const TClientMarginRestrictionsBody* base, const TClientMarginRestrictionsBody* record,   \
                             bool isMainLimitKind) const                                                               \
    {                                                                                                                  \
        RenderCarried(                                                                                                 \
            text, record, CarriesSetting(sectType, TIniParser::lowestType),                                            \
            [&](const TClientMarginRestrictionsBody& body)                                                             \
            {                                                                                                          \
                if (!IsLeftOut(ELeftOut::rule, body.field, base, base == nullptr ? -1 : base->field, isMainLimitKind)) \
                    WriteInt(text, key, body.field);                                                                   \
            });                                                                                                        \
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
    RenderCarried(text, record, sectType == TIniParser::estMarginTemplate && isMainLimitKind,
                  [&](const TClientMarginRestrictionsBody& body)
                  {
                      const int32_t stored = body.m_mdPlusDefaultNettingType;
                      if (stored == 1 || stored == 2)
                          WriteInt(text, TIniParser::ipcMDPlusDefaultNettingType, stored - 1);
                  });
}

void TStorageHub::SettingToStrDoNotUseGlobalDiscounts(std::string* text, TIniParser::ESectType sectType,
                                                      const TClientMarginRestrictionsBody*,
                                                      const TClientMarginRestrictionsBody* record, bool) const
{
    RenderCarried(text, record, CarriesSetting(sectType, TIniParser::estMargin),
                  [&](const TClientMarginRestrictionsBody& body)
                  {
                      if (body.m_discountParams.m_doNotUseGlobalDiscounts)
                          WriteInt(text, TIniParser::ipcDoNotUseGlobalDiscounts, 1);
                  });
}

void TStorageHub::SettingToStrBaseDiscCoeff(std::string* text, TIniParser::ESectType sectType,
                                            const TClientMarginRestrictionsBody*,
                                            const TClientMarginRestrictionsBody* record, bool) const
{
    RenderCarried(text, record, CarriesSetting(sectType, TIniParser::estGlobal),
                  [&](const TClientMarginRestrictionsBody& body)
                  {
                      // A section without the line holds none of the three.
                      const double* coeffs = body.m_discountParams.m_baseDiscCoeff;
                      if (coeffs[0] == -1 && coeffs[1] == -1 && coeffs[2] == -1)
                          return;
                      *text = TIniParser::GetIniParamCode(TIniParser::ipcBaseDiscCoeff) + "=" +
                              MarginCoefficientText(coeffs[0]) + "," + MarginCoefficientText(coeffs[1]) + "," +
                              MarginCoefficientText(coeffs[2]) + "\n";
                  });
}
// The classes in ascending order, each once, as the body holds them.
void TStorageHub::SettingToStrNegDealClasses(std::string* text, TIniParser::ESectType sectType,
                                             const TClientMarginRestrictionsBody*,
                                             const TClientMarginRestrictionsBody* record, bool) const
{
    RenderCarried(text, record, CarriesSetting(sectType, TIniParser::estMargin),
                  [&](const TClientMarginRestrictionsBody& body)
                  {
                      if (body.m_negDealClasses.empty())
                          return;
                      std::string classes;
                      for (const std::string& code : body.m_negDealClasses)
                          classes += (classes.empty() ? "" : ",") + code;
                      *text = TIniParser::GetIniParamCode(TIniParser::ipcNegDealClasses) + "=" + classes + "\n";
                  });
}

// ---- Lists assigned to limit kinds ----

// A list assigned to limit kinds is written from the record by its writer
// under the prefix of the section's type; the global forms write the
// global record's lists the same way.
#define HUB_KIND_RENDERER(name, writer, prefix, field)                                                                 \
    void TStorageHub::name(std::string* text, TIniParser::ESectType sectType, const TClientMarginRestrictionsBody*,    \
                           const TClientMarginRestrictionsBody* record, bool) const                                    \
    {                                                                                                                  \
        if (text == nullptr)                                                                                           \
            return;                                                                                                    \
        text->clear();                                                                                                 \
        if (record != nullptr)                                                                                         \
            writer(text, KindPrefix(sectType, TIniParser::prefix), record->field);                                     \
    }
#define HUB_GLOBAL_RENDERER(name, renderer)                                                                            \
    void TStorageHub::name(const TSection*, std::string* text) const                                                   \
    {                                                                                                                  \
        if (text == nullptr)                                                                                           \
            return;                                                                                                    \
        text->clear();                                                                                                 \
        renderer(text, TIniParser::estGlobal, nullptr, GlobalBaseBody(), true);                                        \
    }
HUB_KIND_RENDERER(SettingToStrClassToLimitKindToMarginTemplate, WriteKindLists, ipcClassToLimitKind_,
                  m_classLimitKinds.second)
HUB_KIND_RENDERER(SettingToStrSecurityToLimitKind, WriteKindLists, ipcSecurityToLimitKind_, m_securityLimitKinds.second)
HUB_KIND_RENDERER(SettingToStrSettleCodeToLimitKind, WriteSettleCodeRows, ipcSettleCodeToLimitKind_, m_settleCodeRows)
HUB_GLOBAL_RENDERER(SettingToStrClassToLimitKindGlob, SettingToStrClassToLimitKindToMarginTemplate)
HUB_GLOBAL_RENDERER(SettingToStrSecurityToLimitKindGlob, SettingToStrSecurityToLimitKind)
HUB_GLOBAL_RENDERER(SettingToStrSettleCodeToLimitKindGlob, SettingToStrSettleCodeToLimitKind)
#undef HUB_GLOBAL_RENDERER
#undef HUB_KIND_RENDERER

// ---- Board tags ----

// The global tags with their codes and, marked by "*", their prefixes, so
// that a prefix the reader keeps is written back too.
void TStorageHub::SettingToStrBoardTagGlob(const TSection*, std::string* text) const
{
    if (text == nullptr)
        return;
    text->clear();
    for (const auto& [tag, codes] : m_boardTags.GetStorage())
        *text += tag + "=" + codes.AsString() + "\n";
}

void TStorageHub::SettingToStrBoardTag(std::string* text, TIniParser::ESectType sectType,
                                       const TClientMarginRestrictionsBody*,
                                       const TClientMarginRestrictionsBody* record, bool) const
{
    if (text == nullptr)
        return;
    if (sectType == TIniParser::estGlobal)
    {
        SettingToStrBoardTagGlob(nullptr, text);
        return;
    }
    text->clear();
    if (record == nullptr || !IsMarginSection(sectType))
        return;
    const std::string& suffix = TIniParser::GetPartIniParamCodeUp(TIniParser::pipc_TAG);
    for (const auto& [tag, classes] : record->m_boardTags)
        *text += tag + suffix + "=" + CommaJoined(classes) + "\n";
}

// ---- Security discounts ----

void TStorageHub::SettingToStrSecurityDiscountsForSectType(std::string* text, const TSecurityDiscountsMap& exact,
                                                           const TSecurityDiscountsMap& prefixes,
                                                           const std::string& suffix)
{
    // The reader keeps no entry without a code or without a value; a line
    // it skipped stays in the section as read.
    for (const auto& [code, discounts] : exact)
    {
        const std::string value = SecurityDiscountsText(discounts);
        if (!code.empty() && !value.empty())
            *text += code + suffix + "=" + value + "\n";
    }
    for (const auto& [prefix, discounts] : prefixes)
    {
        const std::string value = SecurityDiscountsText(discounts);
        if (!prefix.empty() && !value.empty())
            *text += prefix + "*" + suffix + "=" + value + "\n";
    }
}

void TStorageHub::SettingToStrGlobalSecurityDiscounts(std::string* text,
                                                      const TClientMarginRestrictionsBody* record) const
{
    text->clear();
    if (record != nullptr)
        SettingToStrSecurityDiscountsForSectType(text, record->m_securityDiscounts, record->m_securityDiscountsByPrefix,
                                                 std::string());
}

void TStorageHub::SettingToStrSecurityDiscounts(std::string* text, TIniParser::ESectType sectType,
                                                const TClientMarginRestrictionsBody*,
                                                const TClientMarginRestrictionsBody* record, bool) const
{
    if (text == nullptr)
        return;
    text->clear();
    if (sectType == TIniParser::estGlobal)
    {
        SettingToStrGlobalSecurityDiscounts(text, record);
        return;
    }
    if (record == nullptr || !IsMarginSection(sectType))
        return;
    SettingToStrSecurityDiscountsForSectType(text, record->m_securityDiscounts, record->m_securityDiscountsByPrefix,
                                             TIniParser::GetPartIniParamCodeUp(TIniParser::pipc_DISC));
}
} // namespace DL
