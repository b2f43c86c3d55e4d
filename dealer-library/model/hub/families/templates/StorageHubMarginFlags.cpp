// The switches of margin bodies that client margin sections and margin
// templates set, "DoNotUseGlobalDiscounts", and the base discount
// coefficients of the global settings, clients and templates.
//
// A setter writes the key of the limit-kind-0 section and has the section's
// settings read again, so the stored text, the getters and the values the
// margin engine derives from them agree at once.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "HubRowHelpers.h"

#include "StringUtils.h"
#include "TIniSettingCacheMargin.h"
#include "TUniversalParser.h"
#include "Tolerance.h"

#include <cstdio>

namespace DL
{
namespace
{
// A coefficient is -1 (not set) or above 0 and at most 100.
bool IsBaseDiscCoeff(double value)
{
    // Zero fits neither half: it isn't -1 and isn't above 0. So 0, -0.5 and 100.5 are refused,
    // while -1, 0.5 and 100 pass. The comparisons go through the tolerance helpers, so a value has
    // to clear a bound by more than the tolerance to count as past it.
    return MIsEqual(value, -1) || (MIsGTZero(value) && !MIsGT(value, 100));
}

// "BaseDiscCoeff" as stored: each item in order kept when above 0 and at
// most 100, else -1; missing items -1.
MDL_BaseDiscCoeff ReadCoeffs(const DL::TIniFound value)
{
    // The array starts as "not set", so a null value, which skips the loop, and a list that ends
    // early both leave -1 in the unread places. For "50,,120" the items are "50", "" and "120",
    // and the result is 50, -1, -1, since 120 is above the limit.
    double coeffs[3] = {-1, -1, -1};
    std::size_t from = 0;
    // The null test must stay first because the last condition dereferences value. The bound is <=
    // and not <: after a trailing comma, as in "50,", from equals size() and substr still returns
    // an empty item there, but one position further it would throw. Items after the third are
    // ignored.
    for (int i = 0; value != nullptr && i < 3 && from <= value->size(); ++i)
    {
        const std::size_t at = value->find(',', from);
        const std::string item(Trim(value->substr(from, at == std::string::npos ? std::string::npos : at - from)));
        // An empty item never reaches ReadDouble; it counts as not set and keeps its place, so the
        // items after it don't shift.
        const double number = item.empty() ? -1 : TIniParser::ReadDouble(item);
        // Reading is more lenient than setting: an out-of-range stored number becomes -1 here,
        // while SetBaseDiscCoeffBody refuses it with an error.
        coeffs[i] = MIsGTZero(number) && !MIsGT(number, 100) ? number : -1;
        // When no comma is left, from moves past size(), which ends the loop; otherwise it moves
        // to the character after the comma.
        from = at == std::string::npos ? value->size() + 1 : at + 1;
    }
    return MDL_BaseDiscCoeff{coeffs[0], coeffs[1], coeffs[2]};
}
} // namespace

// Finds the stored section for a client (scope 1) or a margin template (scope 2). The section
// iterator may be used only when the result is MDL_OK: on an earlier failure it is left as the
// caller passed it, and on a missing section it doesn't point at a usable entry.
int32_t TStorageHub::MarginBaseSection(const char* code, int scope, TIniParser::TSectionIt& section)
{
    // The body is only received because the lookup needs somewhere to put it; what counts here is
    // the return code, which tells whether the code is known.
    TClientMarginRestrictionsBody* body = nullptr;
    const int32_t found = GetMarginTemplateSettings(code, scope == 2, body);
    if (found != MDL_OK)
        return found;
    section = m_parser->FindIniSection(MarginSectionName(code, scope));
    // A template added after load has parsed settings before its section
    // holds anything; the section is there all the same.
    return m_parser->IsSectionExist(section) ? MDL_OK
                                             : (scope == 2 ? MDL_TEMPLATE_MISSING : MDL_CLIENT_SECTION_MISSING);
}

// To be called after the section text has changed, never before, because the settings are parsed
// again from that text. The setters and the remover for scopes 1 and 2 end with it; the boolean
// tells the cache whether the code names a template.
void TStorageHub::MarginSectionEdited(const char* code, int scope)
{
    m_clientMarginCache->ReparseSettings(code, scope == 2);
    SectionIndexesEdited();
}

// ---- Switches ----

int32_t TStorageHub::GetMarginFlagBody(const char* code, int scope, TIniParser::EIniParamCodeNum key, int* out)
{
    // The value is read from the stored text and not from the parsed settings. A missing key and
    // an empty value both give -1, so the caller can tell "not set" from an explicit 0. On an
    // error return *out is left unchanged.
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    HUB_MARGIN_SECTION_OR_RETURN(code, scope)
    const DL::TIniFound value = TIniParser::FindParam(&section->second, key);
    *out = value == nullptr || value->empty() ? -1 : TIniParser::ReadInt(*value);
    return MDL_OK;
}

// Passing -1 removes the key and any other accepted value is written as decimal text. Setting 0
// therefore stores "0" and reads back as 0, while setting -1 leaves no key and reads back as -1.
int32_t TStorageHub::SetMarginFlagBody(const char* code, int scope, TIniParser::EIniParamCodeNum key, int value,
                                       bool onlyMinusOneToOne)
{
    // The range is checked before the section is looked up, so a bad value gives
    // MDL_INVALID_ARGUMENT even for an unknown code. Without onlyMinusOneToOne any int is
    // accepted, and -1 still means removal.
    if (onlyMinusOneToOne && (value < -1 || value > 1))
        return MDL_INVALID_ARGUMENT;
    HUB_MARGIN_SECTION_OR_RETURN(code, scope)
    if (value == -1)
        section->second.erase(ParamKey(key));
    else
        m_parser->SetIniParam(section, ParamKey(key), std::to_string(value));
    // Needed after the erase as well as after the write, or the parsed settings would go on
    // holding the removed value.
    MarginSectionEdited(code, scope);
    return MDL_OK;
}

// The getter and the setter of a flag on one target (1 a client, 2 a
// margin template).
#define HUB_MARGIN_FLAG_PAIR(stem, Target, scope, key, onlyMinusOneToOne)                                              \
    int32_t TStorageHub::Get##stem##From##Target(const char* code, int* out)                                           \
    {                                                                                                                  \
        return GetMarginFlagBody(code, scope, key, out);                                                               \
    }                                                                                                                  \
    int32_t TStorageHub::Set##stem##To##Target(const char* code, int value)                                            \
    {                                                                                                                  \
        return SetMarginFlagBody(code, scope, key, value, onlyMinusOneToOne);                                          \
    }
// The clientCalls argument is pasted onto this macro's name, so the table has to spell it as the
// bare word true or false. With true, the flag gets a client pair besides its template pair.
#define HUB_MARGIN_FLAG_CLIENT_true(stem, key, onlyMinusOneToOne)                                                      \
    HUB_MARGIN_FLAG_PAIR(stem, ClientSettings, 1, key, onlyMinusOneToOne)
// Expands to nothing, so a flag marked false has methods for margin templates only.
#define HUB_MARGIN_FLAG_CLIENT_false(stem, key, onlyMinusOneToOne)
#define HUB_MARGIN_FLAG(stem, key, onlyMinusOneToOne, clientCalls)                                                     \
    HUB_MARGIN_FLAG_CLIENT_##clientCalls(stem, key, onlyMinusOneToOne)                                                 \
        HUB_MARGIN_FLAG_PAIR(stem, MarginTemplate, 2, key, onlyMinusOneToOne)
#include "HubMarginFlags.def"
#undef HUB_MARGIN_FLAG
#undef HUB_MARGIN_FLAG_CLIENT_false
#undef HUB_MARGIN_FLAG_CLIENT_true
#undef HUB_MARGIN_FLAG_PAIR

// "DoNotUseGlobalDiscounts" is on or absent.
#define HUB_DO_NOT_USE_GLOBAL_DISCOUNTS(target, scope)                                                                 \
    int32_t TStorageHub::GetDoNotUseGlobalDiscountsFrom##target(const char* code, bool* out)                           \
    {                                                                                                                  \
        int value = -1;                                                                                                \
        if (out == nullptr)                                                                                            \
            return MDL_INVALID_ARGUMENT;                                                                               \
        const int32_t found = GetMarginFlagBody(code, scope, TIniParser::ipcDoNotUseGlobalDiscounts, &value);          \
        if (found == MDL_OK)                                                                                           \
            *out = value == 1;                                                                                         \
        return found;                                                                                                  \
    }                                                                                                                  \
    int32_t TStorageHub::SetDoNotUseGlobalDiscountsTo##target(const char* code, bool value)                            \
    {                                                                                                                  \
        return SetMarginFlagBody(code, scope, TIniParser::ipcDoNotUseGlobalDiscounts, value ? 1 : -1, true);           \
    }
// Turning the switch off passes -1, which erases the key instead of storing "0". The getter
// reports true only for a stored 1; a missing key or another number reads as false, and *out is
// written only on MDL_OK.
HUB_DO_NOT_USE_GLOBAL_DISCOUNTS(ClientSettings, 1)
HUB_DO_NOT_USE_GLOBAL_DISCOUNTS(MarginTemplate, 2)
#undef HUB_DO_NOT_USE_GLOBAL_DISCOUNTS

// ---- Base discount coefficients ----

int32_t TStorageHub::GetBaseDiscCoeffBody(const char* code, int scope, MDL_BaseDiscCoeff* out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The values are gathered in a local first so that the caller's structure stays unchanged when
    // the result is MDL_NOT_FOUND or a section error.
    MDL_BaseDiscCoeff coeffs{};
    if (scope == 0)
    {
        // The global coefficients are held as numbers in a member, so this branch needs no section
        // and never looks at code.
        const TSecurityDiscountsExParams& params = m_securityDiscountsExParams;
        coeffs = MDL_BaseDiscCoeff{params.KLong, params.KShort, params.KThird};
    }
    else
    {
        HUB_MARGIN_SECTION_OR_RETURN(code, scope)
        coeffs = ReadCoeffs(TIniParser::FindParam(&section->second, TIniParser::ipcBaseDiscCoeff));
    }
    // One set coefficient is enough for success: "50,," gives 50, -1, -1 with MDL_OK. A stored
    // "0,-1,150" comes back from ReadCoeffs as three times -1 and counts as not found.
    if (!MIsGTZero(coeffs.coeff1) && !MIsGTZero(coeffs.coeff2) && !MIsGTZero(coeffs.coeff3))
        return MDL_NOT_FOUND;
    *out = coeffs;
    return MDL_OK;
}

int32_t TStorageHub::SetBaseDiscCoeffBody(const char* code, int scope, const MDL_BaseDiscCoeff& value)
{
    // The three values are checked before the first one is stored, so a refused call changes
    // nothing.
    if (!IsBaseDiscCoeff(value.coeff1) || !IsBaseDiscCoeff(value.coeff2) || !IsBaseDiscCoeff(value.coeff3))
        return MDL_INVALID_ARGUMENT;
    // A value within the tolerance of -1 is stored as -1 itself.
    const auto kept = [](double coeff) { return MIsGTZero(coeff) ? coeff : -1.0; };
    if (scope == 0)
    {
        // The scope 0 getter reads these same fields, so the new values are visible without any
        // section being parsed again.
        m_securityDiscountsExParams.KLong = kept(value.coeff1);
        m_securityDiscountsExParams.KShort = kept(value.coeff2);
        m_securityDiscountsExParams.KThird = kept(value.coeff3);
        return MDL_OK;
    }
    HUB_MARGIN_SECTION_OR_RETURN(code, scope)
    const std::string text = MarginCoefficientText(kept(value.coeff1)) + "," +
                             MarginCoefficientText(kept(value.coeff2)) + "," +
                             MarginCoefficientText(kept(value.coeff3));
    // Only the two commas remain when the three item texts are empty. The key is then dropped, and
    // the getter answers MDL_NOT_FOUND. If just some items are empty, the commas stay and keep the
    // others in position for ReadCoeffs.
    if (text == ",,")
        section->second.erase(ParamKey(TIniParser::ipcBaseDiscCoeff));
    else
        m_parser->SetIniParam(section, ParamKey(TIniParser::ipcBaseDiscCoeff), text);
    MarginSectionEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::RemoveBaseDiscCoeffBody(const char* code, int scope)
{
    // The result is the same as setting the three coefficients to -1. For scope 0 the fields are
    // reset directly; for the other scopes the key is erased. Whether a value was there is not
    // reported: removing an absent one also returns MDL_OK.
    if (scope == 0)
    {
        m_securityDiscountsExParams.KLong = m_securityDiscountsExParams.KShort = -1;
        m_securityDiscountsExParams.KThird = -1;
        return MDL_OK;
    }
    HUB_MARGIN_SECTION_OR_RETURN(code, scope)
    section->second.erase(ParamKey(TIniParser::ipcBaseDiscCoeff));
    MarginSectionEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::GetBaseDiscCoeffFromGlobal(MDL_BaseDiscCoeff* out)
{
    // A null code is fine here and in the two functions below, because with scope 0 the shared
    // bodies return without using it.
    return GetBaseDiscCoeffBody(nullptr, 0, out);
}

int32_t TStorageHub::SetBaseDiscCoeffToGlobal(MDL_BaseDiscCoeff value)
{
    return SetBaseDiscCoeffBody(nullptr, 0, value);
}

int32_t TStorageHub::RemoveBaseDiscCoeffFromGlobal()
{
    return RemoveBaseDiscCoeffBody(nullptr, 0);
}

#define HUB_BASE_DISC_COEFF(target, scope)                                                                             \
    int32_t TStorageHub::GetBaseDiscCoeffFrom##target(const char* code, MDL_BaseDiscCoeff* out)                        \
    {                                                                                                                  \
        return GetBaseDiscCoeffBody(code, scope, out);                                                                 \
    }                                                                                                                  \
    int32_t TStorageHub::SetBaseDiscCoeffTo##target(const char* code, MDL_BaseDiscCoeff value)                         \
    {                                                                                                                  \
        return SetBaseDiscCoeffBody(code, scope, value);                                                               \
    }                                                                                                                  \
    int32_t TStorageHub::RemoveBaseDiscCoeffFrom##target(const char* code)                                             \
    {                                                                                                                  \
        return RemoveBaseDiscCoeffBody(code, scope);                                                                   \
    }
// Each line generates the getter, setter and remover for one target. The global versions are
// written out above because they take no code.
HUB_BASE_DISC_COEFF(ClientSettings, 1)
HUB_BASE_DISC_COEFF(MarginTemplate, 2)
#undef HUB_BASE_DISC_COEFF

// ---- Firm-wide flags ----

TClientMarginRestrictionsBody* TStorageHub::GlobalBaseBody() const
{
    // Returns the entry under key 0 of the cached global settings, or null when there are no
    // global settings or no such entry. The pointer leads into the cache's own data: callers don't
    // own it, and the global setters change the engine's value through it.
    TClientMarginRestrictions* global = m_clientMarginCache->GetGlobalSettings();
    if (global == nullptr)
        return nullptr;
    const auto body = global->find(0);
    return body == global->end() ? nullptr : &body->second;
}

// The getter reads the parsed body, not the text, and reports true only for 1. The setter looks up
// the body before writing, so MDL_NOT_FOUND means nothing was changed, and a failed parser write
// returns before the body or the line is touched. Off is stored as 0 here, not by removing a key.
#define HUB_MARGIN_FLAG_GLOBAL(stem, slot, bodyField, key)                                                             \
    int32_t TStorageHub::Get##stem##FromGlobal(bool* out)                                                              \
    {                                                                                                                  \
        if (out == nullptr)                                                                                            \
            return MDL_INVALID_ARGUMENT;                                                                               \
        const TClientMarginRestrictionsBody* body = GlobalBaseBody();                                                  \
        if (body == nullptr)                                                                                           \
            return MDL_NOT_FOUND;                                                                                      \
        *out = body->bodyField == 1;                                                                                   \
        return MDL_OK;                                                                                                 \
    }                                                                                                                  \
    int32_t TStorageHub::Set##stem##ToGlobal(bool value)                                                               \
    {                                                                                                                  \
        TClientMarginRestrictionsBody* body = GlobalBaseBody();                                                        \
        if (body == nullptr)                                                                                           \
            return MDL_NOT_FOUND;                                                                                      \
        const int32_t code = m_universalParser->SetIntParamToGlobalSection(value ? 1 : 0, iscGeneral, slot);           \
        if (code != MDL_OK)                                                                                            \
            return code;                                                                                               \
        /* The engine's flag is read from the General line: the line */                                                \
        /* follows, and the records that inherit from it are read again. */                                            \
        body->bodyField = value ? 1 : 0;                                                                               \
        GeneralLineEdited(key, value ? "1" : "0");                                                                     \
        return code;                                                                                                   \
    }
#include "HubMarginFlags.def"
#undef HUB_MARGIN_FLAG_GLOBAL

int32_t TStorageHub::GetInformClientsAboutShortPosFromGlobal(bool* out)
{
    return CopyOut(out, m_informClientsAboutShortPos);
}

int32_t TStorageHub::SetInformClientsAboutShortPosToGlobal(bool value)
{
    // The flag itself is a member of the hub, not a field of the body. The body is looked up only
    // so that, as with the generated global setters, the call returns MDL_NOT_FOUND when there are
    // no base global settings.
    if (GlobalBaseBody() == nullptr)
        return MDL_NOT_FOUND;
    m_informClientsAboutShortPos = value;
    return MDL_OK;
}

// ---- Engine queries ----

bool TStorageHub::RstrNMBuy(const TClientSettingsData& context, const char* classCode) const
{
    // A context without a body is not restricted. With the flag on, a class in the ignore list
    // gives false and another class gives true; a null classCode skips the list and asks about the
    // flag alone.
    const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);
    if (body == nullptr || !body->m_rstrNMBuy)
        return false;
    return classCode == nullptr || !body->m_classesWithIgnoreRstrNMBuy.IsStringInList(classCode);
}

// Each line ties a query name to the body field it answers from. RstrNMBuy is written out above
// because it also depends on the class.
HUB_CONTEXT_BODY_FLAG(IsRestrictMarginalBuys, m_restrictMarginalBuys)
HUB_CONTEXT_BODY_FLAG(IsNettingOfCurrRiskInCorrMargin, m_nettingOfCurrRiskInCorrMargin)
HUB_CONTEXT_BODY_FLAG(ShortMoneyToBuyLong, m_shortMoneyToBuyLong)
HUB_CONTEXT_BODY_FLAG(LongMoneyToSellShort, m_longMoneyToSellShort)
HUB_CONTEXT_BODY_FLAG(UseCorrelation, m_useCorrelation)
} // namespace DL
