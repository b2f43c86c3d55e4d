// Security weights of the global settings ("SecurityWeight"), margin
// templates and client margin sections: whole weights, the coefficients
// of one security, the global coefficient list, and the removers.
//
// Weights are read from the section text at every request, so a read
// always answers what the text holds; an edit of a template's or client's
// weights has its margin settings read again.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"
#include "TIniSettingCacheMargin.h"
#include "Tolerance.h"

#include <algorithm>
#include <cstring>

namespace DL
{
namespace
{
// One limit for security, client and template codes alike; the setters refuse longer ones with a
// separate code for each kind.
constexpr std::size_t kCodeLength = 12;
const char kCoef[] = "_COEF";
// sizeof counts the ending zero of the array, hence the minus one: 5 characters.
constexpr std::size_t kCoefLength = sizeof kCoef - 1;

// The comparison is exact, so the suffix counts in upper case only. For "ABC_COEF" it starts at 8
// - 5 = 3; the size test keeps that subtraction from wrapping round for shorter keys.
bool IsCoefKey(const std::string& key)
{
    return key.size() >= kCoefLength && key.compare(key.size() - kCoefLength, kCoefLength, kCoef) == 0;
}

// The five fields of a stored weight: spaces dropped, empty fields 0;
// false for another number of fields.
bool ReadWeight(const std::string& value, double (&fields)[5])
{
    std::string text;
    for (const char c : value)
        if (c != ' ')
            text += c;
    std::vector<std::string> items;
    std::size_t from = 0;
    // The part behind the last comma is always added, even when empty: "0.5,1.5,,," gives five
    // items and is read as 0.5, 1.5, 0, 0, 0, while an empty value gives one item and is refused.
    while (true)
    {
        const std::size_t at = text.find(',', from);
        items.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    if (items.size() != 5)
        return false;
    for (std::size_t i = 0; i < 5; ++i)
        fields[i] = items[i].empty() ? 0 : TIniParser::ReadDouble(items[i]);
    return true;
}

// Refuses control characters and the signs with a meaning in section headers, keys or lists, since
// the code becomes part of a key in the settings text. An empty text passes; callers test for that
// themselves.
bool IsCodeText(const char* code)
{
    for (const char* c = code; *c != '\0'; ++c)
    {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || byte == 0x7f || *c == ';' || *c == '[' || *c == ']' || *c == '=' || *c == ',')
            return false;
    }
    return true;
}

} // namespace

// Whole weights need a long coefficient from 0 to 1, a short one of at least 1 and no negative
// limits, all within the tolerance of the M comparisons. The -1 that SetInstrumentCoefficients
// uses for an absent field would fail here, which is why that method checks the coefficients by
// itself.
bool TStorageHub::IsSecurityWeightIncorrect(const MDL_SecWithWeightAndRestrictions& weight)
{
    return MIsLTZero(weight.longCoeff) || MIsGT(weight.longCoeff, 1) || MIsLT(weight.shortCoeff, 1) ||
           MIsLTZero(weight.longRestriction) || MIsLTZero(weight.shortRestriction) ||
           MIsLTZero(weight.maxVariancePerscent);
}

// Scope is 0 for the global section, 1 for a client and 2 for a margin template throughout these
// methods. Global keys are the bare security code; the other two share their section with other
// settings and mark weights by the suffix, so "ABC" becomes "ABC_COEF".
std::string TStorageHub::WeightKey(const std::string& security, int scope)
{
    return scope == 0 ? security : security + kCoef;
}

// Finds the section that holds the weights of a scope and sets section only when the result comes
// from the lookup at the end. The missing argument rules an absent section: ewsRefuse gives
// MDL_NOT_FOUND, ewsMissing gives the template's or client's own code, and ewsCreate makes the
// section. Code and limit kind are ignored for scope 0.
int32_t TStorageHub::WeightSection(const char* code, int limitKind, int scope, EWeightSection missing,
                                   TIniParser::TSectionIt& section)
{
    std::string name = TIniParser::GetIniSectCode(iscSecurityWeight);
    if (scope != 0)
    {
        if (IsNullOrEmpty(code) || limitKind < 0)
            return MDL_INVALID_ARGUMENT;
        if (std::strlen(code) > kCodeLength)
            return scope == 2 ? MDL_TEMPLATE_CODE_TOO_LONG : MDL_CLIENT_CODE_TOO_LONG;
        const int32_t absent = scope == 2 ? MDL_TEMPLATE_MISSING : MDL_CLIENT_SECTION_MISSING;
        std::string main;
        if (scope == 2)
            TIniParser::GetMarginTemplateSectionCode(&main, code, 0);
        else
            TIniParser::GetMarginClientSettingsSectionCode(&main, code, 0);
        // A section of a higher limit kind counts only beside the one of limit kind 0. This holds
        // for ewsCreate too: asking for kind 2 without a kind 0 section fails and creates nothing.
        if (limitKind > 0 && !m_parser->IsSectionExist(main))
            return absent;
        if (scope == 2)
            TIniParser::GetMarginTemplateSectionCode(&name, code, static_cast<unsigned long>(limitKind));
        else
            TIniParser::GetMarginClientSettingsSectionCode(&name, code, static_cast<unsigned long>(limitKind));
        // With the two other modes the absent section is left to the lookup below, which refuses
        // or creates it.
        if (!m_parser->IsSectionExist(name) && missing == ewsMissing)
            return absent;
    }
    section = m_parser->FindIniSection(name);
    if (m_parser->IsSectionExist(section))
        return MDL_OK;
    if (missing == ewsRefuse)
        return MDL_NOT_FOUND;
    if (missing == ewsMissing)
        return MDL_NOT_FOUND;
    // The new section is empty when it is handed back; the caller fills it and reports that edit
    // through WeightsEdited.
    section = m_parser->FindOrCreateIniSection(name);
    TemplatesEdited();
    return MDL_OK;
}

// To be called after the text has changed, because the margin settings of the client or template
// are read again from it. The code is not used for scope 0, so global callers may pass null.
void TStorageHub::WeightsEdited(const char* code, int scope)
{
    SectionIndexesEdited();
    if (scope != 0)
        m_clientMarginCache->ReparseSettings(code, scope == 2);
}

// ---- Reading ----

int32_t TStorageHub::GetSecurityWeight(TIniParser::TSectionIt section, int scope,
                                       MDL_Array<MDL_SecWithWeightAndRestrictions>** out)
{
    // Collected in a vector first, because the array is built with its final size and lines can be
    // skipped on the way.
    std::vector<MDL_SecWithWeightAndRestrictions> found;
    for (const auto& [key, value] : section->second)
    {
        // Client and template sections hold other settings as well, so keys without the suffix are
        // passed over; in the global section each key is taken for a security.
        if (scope != 0 && !IsCoefKey(key))
            continue;
        double fields[5];
        // A line without exactly five fields is skipped and does not fail the whole request.
        if (!ReadWeight(value, fields))
            continue;
        const std::string security = scope == 0 ? key : key.substr(0, key.size() - kCoefLength);
        MDL_SecWithWeightAndRestrictions weight{};
        // At most 12 characters are copied into the zeroed record, so a longer key is listed under
        // its first 12.
        std::memcpy(weight.secCode, security.data(), std::min(security.size(), kCodeLength));
        weight.longCoeff = fields[0];
        weight.shortCoeff = fields[1];
        weight.longRestriction = fields[2];
        weight.shortRestriction = fields[3];
        weight.maxVariancePerscent = fields[4];
        found.push_back(weight);
    }
    MDL_Array<MDL_SecWithWeightAndRestrictions>* list =
        m_memory.ConstructSecsWithWeightAndRestrictionsList(found.size());
    std::copy(found.begin(), found.end(), list->items);
    *out = list;
    // The list is handed out even when it is empty; a caller that gets MDL_NOT_FOUND from here
    // still has a valid array with no elements.
    return found.empty() ? MDL_NOT_FOUND : MDL_OK;
}

int32_t TStorageHub::GetSecurityWeightFromGlobal(MDL_Array<MDL_SecWithWeightAndRestrictions>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    // A missing global section ends here with out untouched, unlike a section without readable
    // weights, which yields an empty list.
    if (const int32_t found = WeightSection(nullptr, 0, 0, ewsRefuse, section); found != MDL_OK)
        return found;
    return GetSecurityWeight(section, 0, out);
}

int32_t TStorageHub::GetSecurityWeightFromMarginTemplate(const char* name, int limitKind,
                                                         MDL_Array<MDL_SecWithWeightAndRestrictions>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    // ewsMissing tells an absent template section (MDL_TEMPLATE_MISSING) apart from one that has
    // no weights (MDL_NOT_FOUND).
    if (const int32_t found = WeightSection(name, limitKind, 2, ewsMissing, section); found != MDL_OK)
        return found;
    return GetSecurityWeight(section, 2, out);
}

int32_t TStorageHub::GetSecurityWeightFromClientSettings(const char* client, int limitKind,
                                                         MDL_Array<MDL_SecWithWeightAndRestrictions>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = WeightSection(client, limitKind, 1, ewsMissing, section); found != MDL_OK)
        return found;
    return GetSecurityWeight(section, 1, out);
}

int32_t TStorageHub::GetInstrumentListWithCoefficientsFromGlobalSecurityWeight(MDL_Array<MDL_SecWithCoeffs>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    MDL_Array<MDL_SecWithWeightAndRestrictions>* weights = nullptr;
    const int32_t found = GetSecurityWeightFromGlobal(&weights);
    // Without any weight the caller gets MDL_NOT_FOUND and out is not written; when weights exist
    // but all have coefficients 1 and 1, the code is the same and out holds an empty list.
    if (found != MDL_OK)
        return found;
    return GetInstrumentListWithCoefficientsFromInstrumentListWithWeightAndRestrictions(weights, out);
}

// ---- Listings of a template's or client's weights ----

int32_t TStorageHub::GetWeightListing(const char* code, int limitKind, int scope, bool emptyNamePasses,
                                      MDL_Array<MDL_SecWithWeightAndRestrictions>** weights)
{
    // Shared entry of the listings below. The coefficient listing passes false for emptyNamePasses
    // and so refuses an empty code, while the restriction and variance listings let it through to
    // the branch that follows.
    if (code == nullptr || limitKind < 0 || (*code == '\0' && !emptyNamePasses))
        return MDL_INVALID_ARGUMENT;
    // An empty code needs its own path, since WeightSection answers it with MDL_INVALID_ARGUMENT.
    // The section name is built directly and looked up without the test for a limit kind 0
    // section.
    if (*code == '\0')
    {
        // No section is named for an empty code but by the text itself.
        TIniParser::TSectionIt section = m_parser->FindIniSection(DiscountSectionName(code, limitKind, scope));
        if (!m_parser->IsSectionExist(section))
            return scope == 2 ? MDL_TEMPLATE_MISSING : MDL_CLIENT_SECTION_MISSING;
        return GetSecurityWeight(section, scope, weights);
    }
    TIniParser::TSectionIt section;
    if (const int32_t found = WeightSection(code, limitKind, scope, ewsMissing, section); found != MDL_OK)
        return found;
    return GetSecurityWeight(section, scope, weights);
}

// Copies the weights that pass keep into an array of another record type. The construct argument
// picks the builder in TMemory, and fill writes the fields besides the security code, which is
// copied here for each record type.
template <class Record>
int32_t TStorageHub::FilterWeights(const MDL_Array<MDL_SecWithWeightAndRestrictions>& weights,
                                   MDL_Array<Record>* (TMemory::*construct)(uint64_t),
                                   bool (*keep)(const MDL_SecWithWeightAndRestrictions&),
                                   void (*fill)(const MDL_SecWithWeightAndRestrictions&, Record&),
                                   MDL_Array<Record>** out)
{
    // Room for every weight is made at once; count is lowered to the number kept afterwards, so
    // items past it are not part of the result.
    MDL_Array<Record>* list = (m_memory.*construct)(weights.count);
    uint64_t kept = 0;
    for (uint64_t i = 0; i < weights.count; ++i)
    {
        const MDL_SecWithWeightAndRestrictions& weight = weights.items[i];
        if (!keep(weight))
            continue;
        Record& target = list->items[kept++];
        std::memcpy(target.secCode, weight.secCode, sizeof target.secCode);
        fill(weight, target);
    }
    list->count = kept;
    *out = list;
    return kept == 0 ? MDL_NOT_FOUND : MDL_OK;
}

// Defines three listings for one target: coefficients, position restrictions, and the variance
// limit. Each reads the weights through GetWeightListing and drops those that say nothing for its
// purpose: coefficients 1 and 1, both restrictions 0, or a variance of 0. An empty field reads as
// 0, so a weight stored as "0.5,1.5,,," appears in the first listing only.
#define HUB_WEIGHT_LISTINGS(target, scope)                                                                             \
    int32_t TStorageHub::GetInstrumentListWithCoefficientsFrom##target##SecurityWeight(                                \
        const char* code, int limitKind, MDL_Array<MDL_SecWithCoeffs>** out)                                           \
    {                                                                                                                  \
        if (out == nullptr)                                                                                            \
            return MDL_INVALID_ARGUMENT;                                                                               \
        MDL_Array<MDL_SecWithWeightAndRestrictions>* weights = nullptr;                                                \
        if (const int32_t found = GetWeightListing(code, limitKind, scope, false, &weights); found != MDL_OK)          \
            return found;                                                                                              \
        return GetInstrumentListWithCoefficientsFromInstrumentListWithWeightAndRestrictions(weights, out);             \
    }                                                                                                                  \
    int32_t TStorageHub::GetInstrumentListWithPositionRestrictionFrom##target##SecurityWeight(                         \
        const char* code, int limitKind, MDL_Array<MDL_SecWithRestrictions>** out)                                     \
    {                                                                                                                  \
        if (out == nullptr)                                                                                            \
            return MDL_INVALID_ARGUMENT;                                                                               \
        MDL_Array<MDL_SecWithWeightAndRestrictions>* weights = nullptr;                                                \
        if (const int32_t found = GetWeightListing(code, limitKind, scope, true, &weights); found != MDL_OK)           \
            return found;                                                                                              \
        return FilterWeights<MDL_SecWithRestrictions>(                                                                 \
            *weights, &TMemory::ConstructSecsWithRestrictionsList,                                                     \
            [](const MDL_SecWithWeightAndRestrictions& weight)                                                         \
            { return !MIsEqual(weight.longRestriction, 0) || !MIsEqual(weight.shortRestriction, 0); },                 \
            [](const MDL_SecWithWeightAndRestrictions& weight, MDL_SecWithRestrictions& record)                        \
            {                                                                                                          \
                record.longRestriction = weight.longRestriction;                                                       \
                record.shortRestriction = weight.shortRestriction;                                                     \
            },                                                                                                         \
            out);                                                                                                      \
    }                                                                                                                  \
    int32_t TStorageHub::GetInstrumentListWithRepoDiscountRestrictionFrom##target##SecurityWeight(                     \
        const char* code, int limitKind, MDL_Array<MDL_SecWithVariance>** out)                                         \
    {                                                                                                                  \
        if (out == nullptr)                                                                                            \
            return MDL_INVALID_ARGUMENT;                                                                               \
        MDL_Array<MDL_SecWithWeightAndRestrictions>* weights = nullptr;                                                \
        if (const int32_t found = GetWeightListing(code, limitKind, scope, true, &weights); found != MDL_OK)           \
            return found;                                                                                              \
        return FilterWeights<MDL_SecWithVariance>(                                                                     \
            *weights, &TMemory::ConstructSecsWithVarianceList,                                                         \
            [](const MDL_SecWithWeightAndRestrictions& weight) { return !MIsEqual(weight.maxVariancePerscent, 0); },   \
            [](const MDL_SecWithWeightAndRestrictions& weight, MDL_SecWithVariance& record)                            \
            { record.maxVariancePerscent = weight.maxVariancePerscent; },                                              \
            out);                                                                                                      \
    }
// The numbers are the scopes used by WeightKey and WeightSection, and have to match the target's
// name.
HUB_WEIGHT_LISTINGS(MarginTemplate, 2)
HUB_WEIGHT_LISTINGS(ClientSettings, 1)
#undef HUB_WEIGHT_LISTINGS

// ---- Whole weights ----

int32_t TStorageHub::SetSecurityWeight(const char* code, int limitKind, int scope,
                                       const MDL_Array<MDL_SecWithWeightAndRestrictions>* weights)
{
    // Replaces all weights of the scope by the given ones. A count of 0 is accepted, with or
    // without items, and clears them; items may be null in that case only.
    if (weights == nullptr || (weights->count != 0 && weights->items == nullptr) || (scope != 0 && limitKind < 0))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (scope != 0)
    {
        // Looked up before the items are checked, so an absent section is reported ahead of a bad
        // weight. No section is made here: a client or template must already have one.
        if (const int32_t found = WeightSection(code, limitKind, scope, ewsRefuse, section); found != MDL_OK)
            return found;
    }
    // Every item is checked before anything changes.
    for (uint64_t i = 0; i < weights->count; ++i)
    {
        const MDL_SecWithWeightAndRestrictions& weight = weights->items[i];
        // The length is bounded by the field, so a code that fills it without an ending zero is
        // still read within the record and then refused as too long.
        const std::string security(weight.secCode, strnlen(weight.secCode, sizeof weight.secCode));
        if (security.size() > kCodeLength)
            return MDL_SECURITY_CODE_TOO_LONG;
        if (security.empty() || !IsCodeText(security.c_str()) || IsSecurityWeightIncorrect(weight))
            return MDL_INVALID_ARGUMENT;
    }
    if (scope == 0)
    {
        // The global section holds nothing but weights, so it is dropped as a whole and made anew.
        m_parser->RemoveIniSection(TIniParser::GetIniSectCode(iscSecurityWeight));
        section = m_parser->FindOrCreateIniSection(TIniParser::GetIniSectCode(iscSecurityWeight));
    }
    else
    {
        // Only the weights go; the other settings of the client or template share this section and
        // have to stay.
        std::erase_if(section->second, [](const auto& entry) { return IsCoefKey(entry.first); });
    }
    for (uint64_t i = 0; i < weights->count; ++i)
    {
        const MDL_SecWithWeightAndRestrictions& weight = weights->items[i];
        const std::string security(weight.secCode, strnlen(weight.secCode, sizeof weight.secCode));
        SetIniParam(*m_parser, section, WeightKey(security, scope), weight);
    }
    // An empty list would otherwise leave a bare global section behind, and
    // GetSecurityWeightFromGlobal would no longer end at its section lookup.
    if (scope == 0 && section->second.empty())
        m_parser->RemoveIniSection(section);
    // Both notices come after the last change to the text, so that whatever is read again sees the
    // new weights.
    TemplatesEdited();
    WeightsEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::SetSecurityWeightToGlobal(const MDL_Array<MDL_SecWithWeightAndRestrictions>* weights)
{
    return SetSecurityWeight(nullptr, 0, 0, weights);
}

int32_t TStorageHub::SetSecurityWeightToMarginTemplate(const char* name, int limitKind,
                                                       const MDL_Array<MDL_SecWithWeightAndRestrictions>* weights)
{
    return SetSecurityWeight(name, limitKind, 2, weights);
}

int32_t TStorageHub::SetSecurityWeightToClientSettings(const char* client, int limitKind,
                                                       const MDL_Array<MDL_SecWithWeightAndRestrictions>* weights)
{
    return SetSecurityWeight(client, limitKind, 1, weights);
}

// ---- Coefficients of one security ----

int32_t TStorageHub::SetInstrumentCoefficients(const char* code, int limitKind, int scope,
                                               const MDL_SecWithCoeffs* coeffs)
{
    // Changes the two coefficients of one security and carries its other three fields over from
    // the stored weight. All arguments are checked before WeightSection, which may already create
    // a section.
    if (coeffs == nullptr || (scope != 0 && limitKind < 0))
        return MDL_INVALID_ARGUMENT;
    const std::string security(coeffs->secCode, strnlen(coeffs->secCode, sizeof coeffs->secCode));
    if (scope != 0)
    {
        if (IsNullOrEmpty(code))
            return MDL_INVALID_ARGUMENT;
        // WeightSection makes the same test, but only later; here it puts a fault in the client or
        // template code ahead of one in the security.
        if (std::strlen(code) > kCodeLength)
            return scope == 2 ? MDL_TEMPLATE_CODE_TOO_LONG : MDL_CLIENT_CODE_TOO_LONG;
    }
    if (security.size() > kCodeLength)
        return MDL_SECURITY_CODE_TOO_LONG;
    if (security.empty() || !IsCodeText(security.c_str()))
        return MDL_INVALID_ARGUMENT;
    if (MIsLTZero(coeffs->longCoeff) || MIsGT(coeffs->longCoeff, 1) || MIsLT(coeffs->shortCoeff, 1))
        return MDL_INVALID_ARGUMENT;
    MDL_SecWithWeightAndRestrictions weight{};
    std::memcpy(weight.secCode, security.data(), security.size());
    weight.longCoeff = coeffs->longCoeff;
    weight.shortCoeff = coeffs->shortCoeff;
    // -1 stands for a field without a value; it remains in all three when the security has no
    // weight yet.
    weight.longRestriction = weight.shortRestriction = weight.maxVariancePerscent = -1;
    // The fields this setter does not set come from a stored weight; a
    // missing section is made (only a stored value can refuse the edit,
    // and a new section holds none).
    TIniParser::TSectionIt section;
    if (const int32_t found = WeightSection(code, limitKind, scope, ewsCreate, section); found != MDL_OK)
        return found;
    if (const std::string* stored = TIniParser::FindParam(&section->second, WeightKey(security, scope)))
    {
        double fields[5];
        // A stored value that cannot be split into five fields refuses the edit, and the line
        // stays as it was.
        if (!ReadWeight(*stored, fields))
            return MDL_INVALID_ARGUMENT;
        // A field the text leaves empty stays empty.
        const std::vector<std::string> items = BoardListToVector(stored->c_str(), ',', false);
        // ReadWeight turns an empty field into 0, so the raw items are needed to tell it from a
        // written 0. With "0.5,1.5,100,,20" stored, the long restriction stays 100, the short one
        // becomes -1 and the variance stays 20.
        const auto kept = [&items](std::size_t i, double value)
        { return i < items.size() && Trim(items[i]).empty() ? -1.0 : value; };
        weight.longRestriction = kept(2, fields[2]);
        weight.shortRestriction = kept(3, fields[3]);
        weight.maxVariancePerscent = kept(4, fields[4]);
    }
    SetIniParam(*m_parser, section, WeightKey(security, scope), weight);
    // TemplatesEdited is not called for a changed line; WeightSection has called it if the section
    // is new, and the list setter calls it once after its loop.
    WeightsEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::SetInstrumentCoefficientsToGlobalSecurityWeight(const MDL_SecWithCoeffs* coeffs)
{
    return SetInstrumentCoefficients(nullptr, 0, 0, coeffs);
}

int32_t TStorageHub::SetInstrumentCoefficientsToMarginTemplateSecurityWeight(const char* name, int limitKind,
                                                                             const MDL_SecWithCoeffs* coeffs)
{
    return SetInstrumentCoefficients(name, limitKind, 2, coeffs);
}

int32_t TStorageHub::SetInstrumentCoefficientsToClientSettingsSecurityWeight(const char* client, int limitKind,
                                                                             const MDL_SecWithCoeffs* coeffs)
{
    return SetInstrumentCoefficients(client, limitKind, 1, coeffs);
}

int32_t TStorageHub::SetInstrumentListWithCoefficientsToGlobalSecurityWeight(const MDL_Array<MDL_SecWithCoeffs>* list)
{
    // An empty list is refused here, whereas SetSecurityWeightToGlobal takes one as the order to
    // clear the weights.
    if (list == nullptr || list->count == 0 || list->items == nullptr)
        return MDL_INVALID_ARGUMENT;
    // Every item is checked before the weights go, so a refusal keeps them.
    for (uint64_t i = 0; i < list->count; ++i)
    {
        const MDL_SecWithCoeffs& coeffs = list->items[i];
        const std::string security(coeffs.secCode, strnlen(coeffs.secCode, sizeof coeffs.secCode));
        if (security.size() > kCodeLength)
            return MDL_SECURITY_CODE_TOO_LONG;
        // These are the tests SetInstrumentCoefficients makes for each item. They have to stay in
        // step with it, because the loop that writes the items ignores its result.
        if (security.empty() || !IsCodeText(security.c_str()) || MIsLTZero(coeffs.longCoeff) ||
            MIsGT(coeffs.longCoeff, 1) || MIsLT(coeffs.shortCoeff, 1))
            return MDL_INVALID_ARGUMENT;
    }
    // With the old section gone, no stored weight is found for the securities, so their former
    // restrictions and variance limits are not carried over. The first item written creates the
    // section again.
    m_parser->RemoveIniSection(TIniParser::GetIniSectCode(iscSecurityWeight));
    for (uint64_t i = 0; i < list->count; ++i)
        SetInstrumentCoefficients(nullptr, 0, 0, &list->items[i]);
    TemplatesEdited();
    return MDL_OK;
}

// ---- Removers ----

int32_t TStorageHub::RemoveSecurityWeightForInstrument(const char* code, int limitKind, int scope, const char* security)
{
    // Only the security's presence is tested, not its length or characters: a code that could not
    // have been stored simply is not found.
    if (IsNullOrEmpty(security) || (scope != 0 && limitKind < 0))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    // The global scope answers a missing section with MDL_NOT_FOUND, the same code as for a
    // missing security; the others name the absent template or client section.
    if (const int32_t found = WeightSection(code, limitKind, scope, scope == 0 ? ewsRefuse : ewsMissing, section);
        found != MDL_OK)
        return found;
    const auto key = section->second.find(WeightKey(security, scope));
    if (key == section->second.end())
        return MDL_NOT_FOUND;
    // Erases this one entry. The section remains even if it was the last, also in the global
    // scope.
    section->second.erase(key);
    WeightsEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::RemoveSecurityWeightForInstrumentFromGlobal(const char* security)
{
    return RemoveSecurityWeightForInstrument(nullptr, 0, 0, security);
}

int32_t TStorageHub::RemoveSecurityWeightForInstrumentFromMarginTemplate(const char* name, int limitKind,
                                                                         const char* security)
{
    return RemoveSecurityWeightForInstrument(name, limitKind, 2, security);
}

int32_t TStorageHub::RemoveSecurityWeightForInstrumentFromClientSettings(const char* client, int limitKind,
                                                                         const char* security)
{
    return RemoveSecurityWeightForInstrument(client, limitKind, 1, security);
}

int32_t TStorageHub::RemoveAllSecurityWeight(const char* code, int limitKind, int scope)
{
    if (scope != 0 && limitKind < 0)
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = WeightSection(code, limitKind, scope, scope == 0 ? ewsRefuse : ewsMissing, section);
        found != MDL_OK)
        return found;
    // The whole global section goes, including lines that could not be read as weights. Its
    // removal is reported through TemplatesEdited alone, as no single client or template has to be
    // read again.
    if (scope == 0)
    {
        m_parser->RemoveIniSection(section);
        TemplatesEdited();
        return MDL_OK;
    }
    // Succeeds also when the section held no weight, unlike the removal of a single security.
    // Entries go by their key, whether or not their value could be read.
    std::erase_if(section->second, [](const auto& entry) { return IsCoefKey(entry.first); });
    WeightsEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::RemoveAllSecurityWeightFromGlobal()
{
    return RemoveAllSecurityWeight(nullptr, 0, 0);
}

int32_t TStorageHub::RemoveAllSecurityWeightFromMarginTemplate(const char* name, int limitKind)
{
    return RemoveAllSecurityWeight(name, limitKind, 2);
}

int32_t TStorageHub::RemoveAllSecurityWeightFromClientSettings(const char* client, int limitKind)
{
    return RemoveAllSecurityWeight(client, limitKind, 1);
}
} // namespace DL
