// The parameters of the sets with dependent prices: the threshold margin
// coefficient and the volatility change scenarios (firm-wide, and per
// set), the automatic inclusion of derivatives, the General flag for
// clients without a template, and the sets that apply to a client.
#include "MdlTypes.h"
#include "Rounding.h"
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "StorageHubSetsSnapshot.h"
#include "StringUtils.h"
#include "Tolerance.h"

#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>

namespace DL
{
namespace
{
// These keys are what the setters write or erase in a set's section, and the coefficient key is
// also what the getter looks up. The spellings are part of the stored format, so a changed one no
// longer matches sections already written.
const char kThresMarginCoeff[] = "ThresMarginCoeff";
const char kScenarios[] = "VolatilityChangeScenarios";
const char kAutoInclusion[] = "DerivativesAutoInclusion";
// Both limits are inclusive: the checks use a strict greater-than, so a set name of 255 characters
// and a code of 12 still pass.
constexpr std::size_t kMaxSetName = 255;
constexpr std::size_t kMaxCode = 12;

// Building a std::string from a null pointer is undefined, so optional C strings pass through
// here. After this, null and empty are the same case for the caller.
std::string Text(const char* text)
{
    return text == nullptr ? std::string() : std::string(text);
}

// A value of -1 marks "not given" for the coefficient and for each scenario. The comparison goes
// through the tolerance helper, so a computed -1 need not be bit-exact.
bool IsUnset(double value)
{
    return MIsEqual(value, -1.0);
}

// A coefficient as a standard stream writes it (six significant digits).
std::string CoefficientText(double value)
{
    // The classic locale keeps the decimal separator a point and adds no digit grouping, whatever
    // global locale the host process has set. For example, 33.333333 becomes "33.3333".
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

std::string ScenarioText(double value)
{
    // An unset scenario becomes an empty field, which keeps its place beside the comma when the
    // pair is written.
    return IsUnset(value) ? std::string() : DoubleToString(value, 13);
}

// A scenario as its written text reads back; -1 for none.
double ScenarioReadBack(double value)
{
    // The model is given what the stored text parses to, not the caller's raw double, so the value
    // in memory and the one in the section cannot differ by formatting.
    return IsUnset(value) ? -1.0 : StrToDouble(DoubleToString(value, 13).c_str());
}

// The model's set rebuilt with a coefficient it cannot take through its
// setter (-1, not given), its other values kept.
DLTypes::SetOfInstruments WithoutCoefficient(const DLTypes::SetOfInstruments& set)
{
    // The coefficient is the one value deliberately not copied. Any other property later added to
    // the set has to be copied here as well, or clearing a coefficient would silently drop it.
    DLTypes::SetOfInstruments fresh(set.GetBaseIndicator());
    fresh.SetNettingType(set.GetNettingType());
    fresh.SetDerivativesAutoInclusion(set.GetDerivativesAutoInclusion() ? 1 : 0);
    const auto [first, second] = set.GetVolatilityChangeScenariosSettings();
    fresh.SetVolatilityChangeScenarios(first, second);
    for (const auto& [code, riskAndTrend] : set.GetAllDependedInstruments())
        fresh.SetRiskAndTrendByInstrument(code, riskAndTrend.first, riskAndTrend.second);
    return fresh;
}
} // namespace

// The section name is put together from optional pieces. With the prefix it is client prefix,
// code, underscore, set part and template suffix; without it the code is ignored and just the set
// part remains. No prefix and an empty set name give an empty string, which the coefficient and
// scenario-removal bodies take to mean the firm-wide value.
std::string TStorageHub::SetParameterSection(const std::string& code, const std::string& setName, bool withPrefix)
{
    std::string name;
    if (withPrefix)
        name = TIniParser::GetPartIniSectCodeUp(TIniParser::pisccl) + code + "_";
    if (!setName.empty())
        name += TIniParser::GetPartIniSectCode(TIniParser::piscSetOfInstruments_) + setName;
    if (withPrefix)
        name += TIniParser::GetPartIniSectCodeUp(TIniParser::pisc_Template);
    return name;
}

// ---- Automatic inclusion of derivatives ----

int32_t TStorageHub::SetDerivativesAutoInclusionToSetWithDependentPricesBody(const char* code, const char* setName,
                                                                             int32_t kind, bool value)
{
    // The null checks come before the length checks because std::strlen must not receive a null
    // pointer.
    if (IsNullOrEmpty(setName))
        return MDL_INVALID_ARGUMENT;
    // For the global kind the code is neither checked nor used, so the wrapper can pass an empty
    // one.
    const bool global = kind == egmcGlobal;
    if (!global && IsNullOrEmpty(code))
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(setName) > kMaxSetName)
        return MDL_NAME_TOO_LONG;
    // Client and template share the same limit and the same section form; here the kind decides
    // just which error is reported.
    if (!global && std::strlen(code) > kMaxCode)
        return kind == egmcClient ? MDL_CLIENT_CODE_TOO_LONG : MDL_TEMPLATE_CODE_TOO_LONG;
    const std::string owner = global ? std::string() : std::string(code);
    const auto it =
        m_parser->FindIniSection(global ? GlobalSetSection(setName) : SetParameterSection(owner, setName, true));
    // The setter changes existing sets and never creates a section, so an unknown set is reported
    // and nothing is written.
    if (!m_parser->IsSectionExist(it))
        return MDL_NOT_FOUND;
    // False is stored as an explicit "0" rather than by dropping the key.
    m_parser->SetIniParam(it, kAutoInclusion, std::string(value ? "1" : "0"));
    // The parameter is held twice, as text in the section and as a value in the model's set, and
    // the getter answers from a snapshot of the model. Both have to change together. A null result
    // means the model holds no such set, and then the section alone is updated.
    if (DLTypes::SetOfInstruments* held = ModelSet(owner, setName))
        held->SetDerivativesAutoInclusion(value ? 1 : 0);
    return MDL_OK;
}

int32_t TStorageHub::GetDerivativesAutoInclusionFromSetWithDependentPricesBody(const TSetSnapshot& sets,
                                                                               const char* code, const char* setName,
                                                                               int32_t kind, bool* out)
{
    // The code is required for a non-global kind but does not take part in the lookup: the caller
    // has already chosen the owner when it built the snapshot. On every error return the output is
    // left untouched.
    if (IsNullOrEmpty(setName) || (kind != egmcGlobal && IsNullOrEmpty(code)) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(setName) > kMaxSetName)
        return MDL_NAME_TOO_LONG;
    const auto set = sets.find(setName);
    if (set == sets.end())
        return MDL_NOT_FOUND;
    *out = set->second.GetDerivativesAutoInclusion();
    return MDL_OK;
}

int32_t TStorageHub::SetDerivativesAutoInclusionToSetWithDependentPricesGlobal(const char* setName, bool value)
{
    return SetDerivativesAutoInclusionToSetWithDependentPricesBody("", setName, egmcGlobal, value);
}

int32_t TStorageHub::GetDerivativesAutoInclusionFromSetWithDependentPricesGlobal(const char* setName, bool* out)
{
    // A null owner selects the sets that belong to no template. The snapshot is an argument, so it
    // is built before the body has checked the set name.
    return GetDerivativesAutoInclusionFromSetWithDependentPricesBody(NamedSetSnapshot(SetModel(), nullptr, setName), "",
                                                                     setName, egmcGlobal, out);
}

int32_t TStorageHub::SetDerivativesAutoInclusionToSetWithDependentPricesMarginTemplate(const char* templateName,
                                                                                       const char* setName, bool value)
{
    return SetDerivativesAutoInclusionToSetWithDependentPricesBody(templateName, setName, egmcMarginTemplate, value);
}

int32_t TStorageHub::GetDerivativesAutoInclusionFromSetWithDependentPricesMarginTemplate(const char* templateName,
                                                                                         const char* setName, bool* out)
{
    // Text turns a null template name into an empty one, so it is not passed on as the null owner
    // used for global sets; the body then refuses the raw null. The temporary string lives until
    // the end of the full expression, which keeps its c_str pointer valid during the call.
    return GetDerivativesAutoInclusionFromSetWithDependentPricesBody(
        NamedSetSnapshot(SetModel(), Text(templateName).c_str(), setName), templateName, setName, egmcMarginTemplate,
        out);
}

// The setter writes "1" or drops the key, so any other value was written by
// hand and is not taken as either answer.
int32_t TStorageHub::GetUseSetsForNonTemplateClientsFromGlobal(bool* out)
{
    HUB_GENERAL_OUT_OR_RETURN(out)
    const TSection* general = FindSection("General");
    // A missing General section and a missing key are treated alike: both mean the flag is off,
    // and the call succeeds with false.
    const DL::TIniFound value =
        general == nullptr ? nullptr : TIniParser::FindParam(general, TIniParser::ipcUseSetsForNonTemplateClients);
    if (value == nullptr)
    {
        *out = false;
        return MDL_OK;
    }
    if (*value != "1")
        return MDL_NOT_COMPLETED;
    *out = true;
    return MDL_OK;
}

// ---- Threshold margin coefficient ----

int32_t TStorageHub::GetThresMarginCoeffBody(const TSetSnapshot& sets, const char* setName, const char* templateCode,
                                             int32_t kind, double* out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // Client and template requests need both names. For the other kinds the set name is optional,
    // and leaving it empty asks for the firm-wide value.
    const bool prefixed = kind == egmcClient || kind == egmcMarginTemplate;
    if (prefixed && (IsNullOrEmpty(setName) || IsNullOrEmpty(templateCode)))
        return MDL_INVALID_ARGUMENT;
    const std::string set = Text(setName);
    if (set.size() > kMaxSetName)
        return MDL_NAME_TOO_LONG;
    const std::string section = SetParameterSection(Text(templateCode), set, prefixed);
    // The key in the section decides whether a coefficient was given at all; its value is then
    // taken from the model's snapshot. A set without the key is reported as not found instead of
    // returning -1. The firm-wide request has an empty section name and skips this test.
    if (!section.empty() &&
        TIniParser::FindParam(m_parser->SectionOf(section), std::string(kThresMarginCoeff)) == nullptr)
        return MDL_NOT_FOUND;
    const auto found = sets.find(set);
    if (found != sets.end())
    {
        *out = found->second.GetThresMarginCoeff();
        return MDL_OK;
    }
    // A prefixed request ends here, so a client or template set is never answered with the
    // firm-wide coefficient.
    if (prefixed)
        return MDL_NOT_FOUND;
    *out = m_thresMarginCoeff;
    return MDL_OK;
}

int32_t TStorageHub::SetThresMarginCoeffBody(const char* setName, const char* templateCode, int32_t kind, double value)
{
    const std::string set = Text(setName);
    // Clearing with -1 is possible for a named set alone. The firm-wide coefficient must always
    // have a value, so there -1 fails the lower bound below.
    const bool unset = !set.empty() && IsUnset(value);
    // The accepted range is 10 to 100 inclusive, within tolerance: 10 passes, 5 does not, and -1
    // passes for a named set. NaN is tested by itself because ordinary comparisons with it are
    // false and would let it through a range check.
    if (std::isnan(value) || (MIsLT(value, 10.0) && !unset) || MIsGT(value, 100.0))
        return MDL_INVALID_ARGUMENT;
    const bool prefixed = kind == egmcClient || kind == egmcMarginTemplate;
    if (prefixed)
    {
        if (IsNullOrEmpty(templateCode) || set.empty())
            return MDL_INVALID_ARGUMENT;
        if (set.size() > kMaxSetName)
            return MDL_NAME_TOO_LONG;
        if (std::strlen(templateCode) > kMaxCode)
            return kind == egmcClient ? MDL_CLIENT_CODE_TOO_LONG : MDL_TEMPLATE_CODE_TOO_LONG;
    }
    else if (set.size() > kMaxSetName)
        return MDL_NAME_TOO_LONG;
    // Outside the prefixed kinds the owner is forced to empty, so a template code passed along
    // with them has no effect on the section or the model lookup.
    const std::string owner = prefixed ? Text(templateCode) : std::string();
    const std::string section = SetParameterSection(owner, set, prefixed);
    // The name is empty just for an unprefixed request without a set. The firm-wide value is kept
    // in the member at full precision, not rounded through text as a set's coefficient is.
    if (section.empty())
    {
        m_thresMarginCoeff = value;
        return MDL_OK;
    }
    const auto it = m_parser->FindIniSection(section);
    if (!m_parser->IsSectionExist(it))
        return MDL_NOT_FOUND;
    DLTypes::SetOfInstruments* held = ModelSet(owner, set);
    if (unset)
    {
        // Removing the key is what makes the getter report "not found". Clearing a coefficient
        // that is already absent also succeeds.
        it->second.erase(kThresMarginCoeff);
        // The set is assigned over in place, so its entry in the model stays where it is and just
        // its contents change.
        if (held != nullptr)
            *held = WithoutCoefficient(*held);
        return MDL_OK;
    }
    // The rounded text is the reference value: 33.333333 is stored as "33.3333", and the model
    // then receives 33.3333 parsed from that same text.
    const std::string text = CoefficientText(value);
    m_parser->SetIniParam(it, kThresMarginCoeff, text);
    if (held != nullptr)
        held->SetThresMarginCoeff(StrToDouble(text.c_str()));
    return MDL_OK;
}

int32_t TStorageHub::GetThresMarginCoeffFromGlobal(double* out)
{
    // No set carries the empty name, so the firm-wide value answers.
    return GetThresMarginCoeffBody(TSetSnapshot(), "", "", egmcGlobal, out);
}

int32_t TStorageHub::SetThresMarginCoeffToGlobal(double value)
{
    // The empty set name with the global kind yields an empty section name, which leads the body
    // to the member.
    return SetThresMarginCoeffBody("", "", egmcGlobal, value);
}

// The per-set members refuse an empty set name rather than reach the
// firm-wide value through it.
int32_t TStorageHub::GetThresMarginCoeffFromSetWithDependentPricesGlobal(const char* setName, double* out)
{
    if (IsNullOrEmpty(setName))
        return MDL_INVALID_ARGUMENT;
    return GetThresMarginCoeffBody(NamedSetSnapshot(SetModel(), nullptr, setName), setName, "", egmcGlobal, out);
}

int32_t TStorageHub::SetThresMarginCoeffToSetWithDependentPricesGlobal(const char* setName, double value)
{
    if (IsNullOrEmpty(setName))
        return MDL_INVALID_ARGUMENT;
    return SetThresMarginCoeffBody(setName, "", egmcGlobal, value);
}

int32_t TStorageHub::GetThresMarginCoeffFromSetWithDependentPricesMarginTemplate(const char* setName,
                                                                                 const char* templateName, double* out)
{
    return GetThresMarginCoeffBody(NamedSetSnapshot(SetModel(), Text(templateName).c_str(), setName), setName,
                                   templateName, egmcMarginTemplate, out);
}

int32_t TStorageHub::SetThresMarginCoeffToSetWithDependentPricesMarginTemplate(const char* setName,
                                                                               const char* templateName, double value)
{
    // The coefficient body takes the set name before the template code, while the scenario and
    // auto-inclusion setter bodies take the code first. Both are plain C strings, so the compiler
    // will not notice a swap.
    return SetThresMarginCoeffBody(setName, templateName, egmcMarginTemplate, value);
}

// ---- Volatility change scenarios ----

int32_t TStorageHub::GetVolatilityChangeScenariosBody(const TSetSnapshot& sets, const char* setName, int32_t kind,
                                                      MDL_VolatilityChangeScenarios* out)
{
    const std::string set = Text(setName);
    // The kind matters here for an empty set name alone: the global kind then reads the firm-wide
    // pair, and any other kind is refused.
    if (out == nullptr || (kind != egmcGlobal && set.empty()))
        return MDL_INVALID_ARGUMENT;
    if (set.size() > kMaxSetName)
        return MDL_NAME_TOO_LONG;
    if (!set.empty())
    {
        const auto found = sets.find(set);
        if (found == sets.end())
            return MDL_NOT_FOUND;
        const auto [first, second] = found->second.GetVolatilityChangeScenariosSettings();
        // A pair counts as absent when both halves are unset. If one is given, the call succeeds
        // and the other half comes back as -1, so (25, -1) is returned as it stands.
        if (IsUnset(first) && IsUnset(second))
            return MDL_NOT_FOUND;
        *out = {first, second};
        return MDL_OK;
    }
    // For the firm-wide pair, 100 and 100 is the "none" state, so a pair set explicitly to those
    // values also reads as not found.
    if (MIsEqual(m_volatilityChangeScenarios[0], 100.0) && MIsEqual(m_volatilityChangeScenarios[1], 100.0))
        return MDL_NOT_FOUND;
    *out = {m_volatilityChangeScenarios[0], m_volatilityChangeScenarios[1]};
    return MDL_OK;
}

int32_t TStorageHub::SetVolatilityChangeScenariosBody(const char* templateCode, const char* setName, int32_t kind,
                                                      MDL_VolatilityChangeScenarios value)
{
    const double first = value.scenario1;
    const double second = value.scenario2;
    // The first scenario may be 0 to 1000 and the second 0 to 100, each with -1 also allowed for
    // "not given". A value such as -0.5 is refused because it is neither in range nor the marker.
    if (std::isnan(first) || std::isnan(second) || (MIsLTZero(first) && !IsUnset(first)) ||
        (MIsLTZero(second) && !IsUnset(second)) || MIsGT(first, 1000.0) || MIsGT(second, 100.0))
        return MDL_INVALID_ARGUMENT;
    const std::string set = Text(setName);
    if (kind == egmcGlobal && set.empty())
    {
        // The firm-wide pair has no unset half, so the -1 that passed the general check is refused
        // here. RemoveVolatilityChangeScenariosFromGlobal is the way to reset it.
        if (MIsLTZero(first) || MIsLTZero(second))
            return MDL_INVALID_ARGUMENT;
        m_volatilityChangeScenarios[0] = first;
        m_volatilityChangeScenarios[1] = second;
        return MDL_OK;
    }
    const bool prefixed = kind == egmcMarginTemplate;
    if ((kind == egmcClient || prefixed) && IsNullOrEmpty(templateCode))
        return MDL_INVALID_ARGUMENT;
    if (set.size() > kMaxSetName)
        return MDL_NAME_TOO_LONG;
    const std::string code = Text(templateCode);
    // A given code must have its margin template section first. This separates a missing template
    // from a template that exists but lacks the set, which is reported as not found below.
    if (!code.empty() && !m_parser->IsSectionExist(TIniParser::GetPartIniSectCodeUp(TIniParser::pisccl) + code +
                                                   TIniParser::GetPartIniSectCodeUp(TIniParser::pisc_Margin_Template)))
        return MDL_TEMPLATE_MISSING;
    const auto it = m_parser->FindIniSection(SetParameterSection(code, set, prefixed));
    if (!m_parser->IsSectionExist(it))
        return MDL_NOT_FOUND;
    // Two unset halves remove the key instead of storing a lone comma. With one half given the
    // comma stays and marks the position: a missing first scenario gives text that starts with the
    // comma, a missing second one gives text that ends with it.
    if (IsUnset(first) && IsUnset(second))
        it->second.erase(kScenarios);
    else
        m_parser->SetIniParam(it, kScenarios, ScenarioText(first) + "," + ScenarioText(second));
    // When both halves are unset this passes -1 and -1, the same state the removal leaves in the
    // model.
    if (DLTypes::SetOfInstruments* held = ModelSet(prefixed ? code : std::string(), set))
        held->SetVolatilityChangeScenarios(ScenarioReadBack(first), ScenarioReadBack(second));
    return MDL_OK;
}

int32_t TStorageHub::RemoveVolatilityChangeScenariosBody(const char* templateCode, const char* setName, int32_t kind)
{
    const std::string set = Text(setName);
    const bool prefixed = kind == egmcClient || kind == egmcMarginTemplate;
    if (prefixed && (set.empty() || IsNullOrEmpty(templateCode)))
        return MDL_INVALID_ARGUMENT;
    if (set.size() > kMaxSetName)
        return MDL_NAME_TOO_LONG;
    const std::string code = Text(templateCode);
    if (code.size() > kMaxCode)
        return MDL_TEMPLATE_CODE_TOO_LONG;
    const bool withPrefix = kind == egmcMarginTemplate;
    const std::string section = SetParameterSection(code, set, withPrefix);
    if (!section.empty())
    {
        const auto it = m_parser->FindIniSection(section);
        // The existence test must come first, since the iterator may not be dereferenced when the
        // section is missing. An erase count of zero means there was no pair to remove, which is
        // an error here, whereas setting (-1, -1) on such a set succeeds.
        if (!m_parser->IsSectionExist(it) || it->second.erase(kScenarios) == 0)
            return MDL_NOT_FOUND;
        if (DLTypes::SetOfInstruments* held = ModelSet(withPrefix ? code : std::string(), set))
            held->SetVolatilityChangeScenarios(-1.0, -1.0);
        return MDL_OK;
    }
    // The firm-wide pair cannot be erased, so removal puts it back to 100 and 100. A second
    // removal finds that state and reports not found.
    if (MIsEqual(m_volatilityChangeScenarios[0], 100.0) && MIsEqual(m_volatilityChangeScenarios[1], 100.0))
        return MDL_NOT_FOUND;
    m_volatilityChangeScenarios[0] = 100.0;
    m_volatilityChangeScenarios[1] = 100.0;
    return MDL_OK;
}

int32_t TStorageHub::GetVolatilityChangeScenariosFromGlobal(MDL_VolatilityChangeScenarios* out)
{
    // The empty set name sends the body straight to the members, so the empty snapshot is never
    // searched.
    return GetVolatilityChangeScenariosBody(TSetSnapshot(), "", egmcGlobal, out);
}

int32_t TStorageHub::SetVolatilityChangeScenariosToGlobal(MDL_VolatilityChangeScenarios value)
{
    return SetVolatilityChangeScenariosBody("", "", egmcGlobal, value);
}

int32_t TStorageHub::RemoveVolatilityChangeScenariosFromGlobal()
{
    return RemoveVolatilityChangeScenariosBody("", "", egmcGlobal);
}

int32_t TStorageHub::GetVolatilityChangeScenariosFromSetWithDependentPricesGlobal(const char* setName,
                                                                                  MDL_VolatilityChangeScenarios* out)
{
    // The set's own pair: an empty set name is refused as for a template.
    return GetVolatilityChangeScenariosBody(NamedSetSnapshot(SetModel(), nullptr, setName), setName, egmcMarginTemplate,
                                            out);
}

int32_t TStorageHub::SetVolatilityChangeScenariosToSetWithDependentPricesGlobal(const char* setName,
                                                                                MDL_VolatilityChangeScenarios value)
{
    // With the global kind, an empty name would make the body overwrite the firm-wide pair, so it
    // has to be stopped here.
    if (IsNullOrEmpty(setName))
        return MDL_INVALID_ARGUMENT;
    return SetVolatilityChangeScenariosBody("", setName, egmcGlobal, value);
}

int32_t TStorageHub::RemoveVolatilityChangeScenariosFromSetWithDependentPricesGlobal(const char* setName)
{
    // Without this check an empty name would reset the firm-wide pair to 100 and 100.
    if (IsNullOrEmpty(setName))
        return MDL_INVALID_ARGUMENT;
    return RemoveVolatilityChangeScenariosBody("", setName, egmcGlobal);
}

int32_t TStorageHub::GetVolatilityChangeScenariosFromSetWithDependentPricesMarginTemplate(
    const char* setName, const char* templateName, MDL_VolatilityChangeScenarios* out)
{
    return GetVolatilityChangeScenariosBody(NamedSetSnapshot(SetModel(), Text(templateName).c_str(), setName), setName,
                                            egmcMarginTemplate, out);
}

int32_t TStorageHub::SetVolatilityChangeScenariosToSetWithDependentPricesMarginTemplate(
    const char* setName, const char* templateName, MDL_VolatilityChangeScenarios value)
{
    // The public call takes the set name first and the body takes the template first, so the
    // arguments are exchanged on purpose. The matching removal already takes the template first
    // and passes its arguments straight on.
    return SetVolatilityChangeScenariosBody(templateName, setName, egmcMarginTemplate, value);
}

int32_t TStorageHub::RemoveVolatilityChangeScenariosFromSetWithDependentPricesMarginTemplate(const char* templateName,
                                                                                             const char* setName)
{
    return RemoveVolatilityChangeScenariosBody(templateName, setName, egmcMarginTemplate);
}

// ---- The firm-wide section and the sets of a client ----

void TStorageHub::SettingToStrThresMarginCoeffGlob(const TSection* section, std::string* text) const
{
    // Clearing first means a null section yields an empty text and not whatever the caller's
    // string held before.
    text->clear();
    // The firm-wide value lives in General; a library without the section
    // does not gain one. The line ends so the next section starts anew.
    if (section != nullptr)
        *text = std::string(kThresMarginCoeff) + "=" + DoubleToString(m_thresMarginCoeff, 13) + "\n";
}

// Starts from the sets the model picks for the client and fills the gaps with firm-wide values.
// The work is done on a local map, so the unset markers in the model stay, and a later change of a
// firm-wide value shows in the next call.
std::map<std::string, DLTypes::SetOfInstruments> TStorageHub::GetEffectiveSetOfInstrumentsByClient(
    const std::string& clientCode, double leverage, const unsigned short* templateId) const
{
    std::map<std::string, DLTypes::SetOfInstruments> sets =
        SetModel().GetEffectiveSetOfInstruments(clientCode, leverage, templateId);
    for (auto& [name, set] : sets)
    {
        if (IsUnset(set.GetThresMarginCoeff()))
            set.SetThresMarginCoeff(m_thresMarginCoeff);
        // The two values are local copies, so the result has to be written back to the set at the
        // end of the loop.
        auto [first, second] = set.GetVolatilityChangeScenariosSettings();
        // The firm-wide pair replaces the set's pair as a whole or not at all. With a firm-wide
        // pair of (40, 60), a set with (-1, -1) gets (40, 60), while a set with (-1, 25) gets
        // (100, 25): a single missing half becomes 100 and does not take the firm-wide 40.
        if (IsUnset(first) && IsUnset(second))
        {
            first = m_volatilityChangeScenarios[0];
            second = m_volatilityChangeScenarios[1];
        }
        else
        {
            first = IsUnset(first) ? 100.0 : first;
            second = IsUnset(second) ? 100.0 : second;
        }
        set.SetVolatilityChangeScenarios(first, second);
    }
    return sets;
}
} // namespace DL
