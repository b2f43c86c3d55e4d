// Commission scales of a storage hub: the global scale held by the
// commission-scale cache, its use and jump switches, and the scale
// sections of clients and client templates kept as text.
#include "StorageHub.h"

#include "HubCommissionEdits.h"
#include "HubRowHelpers.h"
#include "Rounding.h"
#include "ShortestNumber.h"
#include "StringUtils.h"
#include "TCommScaleParser.h"
#include "Tolerance.h"

#include <cstring>
#include <type_traits>

namespace DL
{
namespace
{
using P = TIniParser;

// An empty key passes, because the loop never runs, so both callers test for emptiness themselves.
// A sign or a decimal point fails: "1000" is accepted, "-1" and "10.5" are not.
bool IsDigitsOnly(const std::string& key)
{
    for (const char c : key)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The three limits of a scale section, in the order they are written.
struct TScaleLimit
{
    P::EIniParamCodeNum key;
    // The pointer to member lets the section getter and setter walk one table, so a limit added
    // there is both read and written without touching either loop.
    double MDL_ScaleCommExParams::*field;
};
const TScaleLimit kScaleLimits[] = {
    {P::ipcMaxValue, &MDL_ScaleCommExParams::maxValue},
    {P::ipcMinValue, &MDL_ScaleCommExParams::minValue},
    {P::ipcMinVolume, &MDL_ScaleCommExParams::minTurnover},
};

// Steps handed in: 3 for a null or empty array, a first volume that is not
// zero or volumes that do not rise; exactFirst asks for a first volume of
// exactly 0.
int32_t CheckScaleSteps(const MDL_ArrayOfScaleRates* rates, bool exactFirst)
{
    // These tests come first because the next statement reads items[0].
    if (rates == nullptr || rates->count == 0 || rates->items == nullptr)
        return MDL_INVALID_ARGUMENT;
    const double first = rates->items[0].volume;
    if (exactFirst ? first != 0.0 : !MIsZero(first))
        return MDL_INVALID_ARGUMENT;
    // Neighbours are compared only in the tolerant mode, which the global scale uses. There
    // volumes 0, 100, 100 are refused at i = 2, since equal volumes do not rise.
    if (!exactFirst)
        for (uint64_t i = 1; i < rates->count; ++i)
            if (!MIsGT(rates->items[i].volume, rates->items[i - 1].volume))
                return MDL_INVALID_ARGUMENT;
    return MDL_OK;
}
} // namespace

std::string TStorageHub::CommClientSection(const std::string& code)
{
    return P::GetPartIniSectCode(P::pisccl) + code;
}

// The template name is the client name with one more part at the end, so a client and a template
// sharing a code still have separate sections.
std::string TStorageHub::CommTemplateSection(const std::string& code)
{
    return P::GetPartIniSectCode(P::pisccl) + code + P::GetPartIniSectCode(P::pisc_Client_Template);
}

std::string TStorageHub::CommClientScaleSection(const std::string& code)
{
    return P::GetPartIniSectCode(P::pisccl) + code + P::GetPartIniSectCode(P::pisc_CommissionScale);
}

std::string TStorageHub::CommTemplateScaleSection(const std::string& code)
{
    return P::GetPartIniSectCode(P::pisccl) + code + P::GetPartIniSectCode(P::pisc_CommissionScale_Template);
}

// The caller supplies the answer for an overlong code because clients and templates report
// different ones. A code of 12 bytes passes and one of 13 gives tooLong; strlen counts bytes, not
// characters.
int32_t TStorageHub::CheckCommCode(const char* code, int32_t tooLong)
{
    if (code == nullptr || *code == '\0')
        return MDL_INVALID_ARGUMENT;
    return std::strlen(code) > 12 ? tooLong : MDL_OK;
}

// The result points into the parser's own section, not at a copy, so it must not be kept past the
// removal of that section.
TStorageHub::TSection* TStorageHub::CommSection(const std::string& name) const
{
    const auto it = m_parser->FindIniSection(name);
    return m_parser->IsSectionExist(it) ? &it->second : nullptr;
}

// Each method here that edits a client or template section ends with this call once its edit
// succeeds; otherwise scales and settings worked out from the old text could still be served. The
// setters of the global scale change the cached record directly instead.
void TStorageHub::ForgetCommScales()
{
    m_commScalesCache->ForgetClientScales();
    ForgetClientCommSettings();
}

// ---- Global scale ----

void TStorageHub::SettingsToStrSectionCommissionScale(const TSection* section, std::string* text) const
{
    // Cleared before the null test, so that a missing section yields an empty text and not
    // whatever the caller's string held.
    text->clear();
    // A library without the section (or whose section was removed) has no
    // global scale to write.
    if (section == nullptr)
        return;
    // The scale's own keys come from the cached record, not from the section, as the global
    // setters change the record and leave the section's keys alone. The loop below skips those
    // keys, or they would be written twice.
    m_commScalesCache->MakeSettingsString(text);
    // Keys the scale does not hold go back as they were read.
    for (const auto& [key, value] : *section)
        if (!TCommScaleParser::IsScaleKey(key))
            *text += key + "=" + value + "\n";
}

int32_t TStorageHub::GetUseCommissionScaleFromGlobal(bool* out)
{
    return CopyOut(out, m_useCommissionScale);
}

int32_t TStorageHub::SetUseCommissionScaleToGlobal(bool on)
{
    if (FindSection("General") == nullptr || m_commScalesCache->GetGlobalRecord() == nullptr)
        return MDL_NOT_FOUND;
    // Only switching on needs steps; switching off is accepted with an empty scale too.
    if (on && m_commScalesCache->GetGlobalRecord()->scale.empty())
        return MDL_COMMISSION_SCALE_EMPTY;
    m_useCommissionScale = on;
    GeneralLineEdited(P::ipcUseCommissionScale, on ? "1" : nullptr);
    return MDL_OK;
}

int32_t TStorageHub::GetCommissionScaleJumpFromGlobal(bool* out)
{
    HUB_GENERAL_OUT_OR_RETURN(out)
    *out = m_commissionScaleJump;
    return MDL_OK;
}

int32_t TStorageHub::SetCommissionScaleJumpToGlobal(bool on)
{
    // Unlike the use switch, this one asks for no scale record or steps, only for the General
    // section.
    if (FindSection("General") == nullptr)
        return MDL_NOT_FOUND;
    m_commissionScaleJump = on;
    GeneralLineEdited(P::ipcCommissionScaleJump, on ? "1" : nullptr);
    return MDL_OK;
}

int32_t TStorageHub::GetCommissionScaleRestrictionsFromGlobal(MDL_ScaleCommExParams** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const TCommScale* scale = m_commScalesCache->GetGlobalRecord();
    // Both halves must exist: the section shows that the library has a global scale, the cached
    // record holds its numbers.
    if (FindSection(P::GetIniSectCode(iscCommissionScale).c_str()) == nullptr || scale == nullptr)
        return MDL_NOT_FOUND;
    MDL_ScaleCommExParams* record = m_memory.ConstructScaleCommExParams();
    // The record keeps its limits a hundred times larger than callers see them: a stored 2500 is
    // handed out as 25. The section getters further down do no such division.
    record->minValue = scale->minValue / 100;
    record->maxValue = scale->maxValue / 100;
    record->minTurnover = scale->minVolume / 100;
    *out = record;
    return MDL_OK;
}

int32_t TStorageHub::SetCommissionScaleRestrictionsToGlobal(MDL_ScaleCommExParams* params)
{
    if (params == nullptr)
        return MDL_INVALID_ARGUMENT;
    // Tested before the section is made, so that a refused call does not leave a new section
    // behind.
    if (m_commScalesCache->GetGlobalRecord() == nullptr)
        return MDL_NOT_FOUND;
    // The section is what the writer renders the record under.
    m_parser->FindOrCreateIniSection(P::GetIniSectCode(iscCommissionScale));
    m_commScalesCache->SetMinMaxTurnover(params);
    return MDL_OK;
}

int32_t TStorageHub::GetCommissionScaleRatesFromGlobal(MDL_ArrayOfScaleRates** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    const TCommScale* scale = m_commScalesCache->GetGlobalRecord();
    if (FindSection(P::GetIniSectCode(iscCommissionScale).c_str()) == nullptr || scale == nullptr ||
        scale->scale.empty())
        return MDL_NOT_FOUND;
    // A scale without steps has already been answered with MDL_NOT_FOUND, so the array made here
    // has at least one item, and its size matches the loop that fills it.
    MDL_ArrayOfScaleRates* rates = m_memory.ConstructArrayOfScaleRates(scale->scale.size());
    uint64_t i = 0;
    for (const auto& [threshold, rate] : scale->scale)
    {
        // Only the threshold is scaled, the rate is passed on as it stands: a stored threshold of
        // 10000 with rate 0.5 becomes volume 100 with rate 0.5.
        rates->items[i].volume = threshold / 100;
        rates->items[i].rate = rate;
        ++i;
    }
    *out = rates;
    return MDL_OK;
}

int32_t TStorageHub::SetCommissionScaleRatesToGlobal(MDL_ArrayOfScaleRates* rates)
{
    if (m_commScalesCache->GetGlobalRecord() == nullptr)
        return MDL_NOT_FOUND;
    // The tolerant form of the check: the first volume may differ from zero within the tolerance,
    // but each later one must be greater than the one before it.
    if (const int32_t code = CheckScaleSteps(rates, false); code != MDL_OK)
        return code;
    m_parser->FindOrCreateIniSection(P::GetIniSectCode(iscCommissionScale));
    m_commScalesCache->SetScaleRates(rates);
    return MDL_OK;
}

int32_t TStorageHub::RemoveCommissionScaleFromGlobal(const char* /*unused*/)
{
    if (FindSection(P::GetIniSectCode(iscCommissionScale).c_str()) == nullptr)
        return MDL_NOT_FOUND;
    m_parser->RemoveIniSection(P::GetIniSectCode(iscCommissionScale));
    // The record goes with its section, so that a scale set later starts
    // empty and the switch sees no steps.
    m_commScalesCache->ClearGlobalSettings();
    return MDL_OK;
}

// ---- Section bodies ----

int32_t TStorageHub::GetCommissionScaleJumpFromSection(const std::string& section, int* out, bool isTemplate)
{
    // The macro brings in keys, which the lines below search; it also returns early from the
    // method with the answer given as its last argument.
    HUB_COMM_KEYS_OR_RETURN(out, section, MissingCommSection(isTemplate))
    const DL::TIniFound value = P::FindParam(keys, P::ipcCommissionScaleJump);
    *out = value == nullptr || value->empty() ? -1 : P::ReadInt(*value);
    return MDL_OK;
}

int32_t TStorageHub::SetCommissionScaleJumpToSection(const std::string& section, int jump, bool isTemplate)
{
    // -1 stands for "not set" and is never written: it erases the key, and the getter reports -1
    // for a missing or empty one. 0 and 1 are stored as text.
    if (jump < -1 || jump > 1)
        return MDL_INVALID_ARGUMENT;
    HUB_COMM_SECTION_OR_RETURN(section, MissingCommSection(isTemplate))
    if (jump == -1)
    {
        it->second.erase(ParamKey(P::ipcCommissionScaleJump));
        // Runs after the erase, because it looks at what is left of the section. Since the section
        // may be dropped, the iterator is not used again after this call.
        DropEmptiedClientSection(*m_parser, it, isTemplate);
    }
    else
        m_parser->SetIniParam(it, ParamKey(P::ipcCommissionScaleJump), std::to_string(jump));
    ForgetCommScales();
    return MDL_OK;
}

int32_t TStorageHub::GetCommissionScaleRestrictionsFromSection(const std::string& section, MDL_ScaleCommExParams** out,
                                                               bool isTemplate)
{
    HUB_COMM_KEYS_OR_RETURN(out, section, MissingCommSection(isTemplate))
    bool any = false;
    // Values are gathered in a local first, so that no record is constructed when none of the
    // limits is present. Limits without a key stay 0: a section with only a maximum of 50 gives
    // 50, 0 and 0.
    MDL_ScaleCommExParams values{};
    for (const TScaleLimit& limit : kScaleLimits)
    {
        const DL::TIniFound value = P::FindParam(keys, limit.key);
        if (value == nullptr)
            continue;
        // It is the presence of the key that counts, not its value, so a limit written as 0 still
        // makes the call succeed.
        any = true;
        values.*limit.field = P::ReadDouble(*value);
    }
    if (!any)
        return MDL_NOT_FOUND;
    MDL_ScaleCommExParams* record = m_memory.ConstructScaleCommExParams();
    *record = values;
    return CopyOut(out, record);
}

int32_t TStorageHub::SetCommissionScaleRestrictionsToSection(const std::string& section,
                                                             const MDL_ScaleCommExParams* params, bool isTemplate)
{
    if (params == nullptr)
        return MDL_INVALID_ARGUMENT;
    HUB_COMM_SECTION_OR_RETURN(section, MissingCommSection(isTemplate))
    for (const TScaleLimit& limit : kScaleLimits)
    {
        // A limit that is not above zero is erased, not stored. Passing three zeros therefore
        // removes all the limits, and the getter then answers MDL_NOT_FOUND.
        const double value = params->*limit.field;
        if (MIsGTZero(value))
            m_parser->SetIniParam(it, ParamKey(limit.key), DoubleToShortestText(value));
        else
            it->second.erase(ParamKey(limit.key));
    }
    ForgetCommScales();
    return MDL_OK;
}

int32_t TStorageHub::GetCommissionScaleRatesFromSection(const std::string& section, MDL_ArrayOfScaleRates** out,
                                                        bool isTemplate)
{
    HUB_COMM_KEYS_OR_RETURN(out, section, MissingCommSection(isTemplate))
    std::vector<MDL_ScaleRate> steps;
    // Steps are collected in a vector first because the array needs its size up front and the
    // section mixes steps with other keys. Keys "0" and "1000" beside a limit give two steps, in
    // the order the section holds them.
    for (const auto& [key, value] : *keys)
    {
        // Limits and the other named keys are no steps; only whole numbers
        // are thresholds.
        if (key.empty() || !IsDigitsOnly(key))
            continue;
        steps.push_back(MDL_ScaleRate{P::ReadDouble(key), P::ReadDouble(value)});
    }
    if (steps.empty())
        return MDL_NOT_FOUND;
    MDL_ArrayOfScaleRates* rates = m_memory.ConstructArrayOfScaleRates(steps.size());
    std::copy(steps.begin(), steps.end(), rates->items);
    *out = rates;
    return MDL_OK;
}

// The owner iterator must point at an existing section, as it is dereferenced without a test when
// the scale section has to be created.
int32_t TStorageHub::SetCommissionScaleRatesToSection(const std::string& name, TIniParser::TSectionIt owner,
                                                      const MDL_ArrayOfScaleRates* rates, bool /*isTemplate*/)
{
    // Checked before the section is made, so that a refused list leaves
    // the library as it was.
    if (const int32_t code = CheckScaleSteps(rates, true); code != MDL_OK)
        return code;
    auto it = m_parser->FindIniSection(name);
    if (!m_parser->IsSectionExist(it))
    {
        TSection keys;
        // A new scale section takes over the owner's client list, if there is one. An existing
        // scale section keeps the list it has.
        if (const DL::TIniFound clients = P::FindParam(&owner->second, P::ipcClients); clients != nullptr)
            keys.emplace(ParamKey(P::ipcClients), *clients);
        it = m_parser->AddIniSection(name, keys);
    }
    // The old steps go first, since writing alone would only add or replace: with 0, 1000 and 5000
    // stored, a new list of 0 and 2000 would leave 1000 and 5000 in force. Limits and other named
    // keys survive. Taking the iterator that erase returns keeps the loop valid.
    for (auto key = it->second.begin(); key != it->second.end();)
        key = key->first.empty() || IsDigitsOnly(key->first) ? it->second.erase(key) : std::next(key);
    for (uint64_t i = 0; i < rates->count; ++i)
        m_parser->SetIniParam(it, DoubleToShortestText(rates->items[i].volume),
                              DoubleToShortestText(rates->items[i].rate));
    ForgetCommScales();
    return MDL_OK;
}

int32_t TStorageHub::RemoveCommissionScaleFromSection(const std::string& base, const std::string& ownerSuffix,
                                                      bool isTemplate)
{
    // The base is passed apart from the suffix because both names grow from it: the suffix gives
    // the owner's section, the scale part gives the scale's.
    const auto owner = m_parser->FindIniSection(base + ownerSuffix);
    if (!m_parser->IsSectionExist(owner))
        return MDL_NOT_FOUND;
    std::string scale = base + P::GetPartIniSectCode(P::pisc_CommissionScale);
    if (isTemplate)
        scale += P::GetPartIniSectCode(P::pisc_Template);
    const bool hasScale = CommSection(scale) != nullptr;
    // Either trace of a scale is enough to go on: the scale section itself, or just a jump setting
    // on the owner. MDL_NOT_FOUND means that neither is there.
    if (!hasScale && P::FindParam(&owner->second, P::ipcCommissionScaleJump) == nullptr)
        return MDL_NOT_FOUND;
    if (hasScale)
        m_parser->RemoveIniSection(scale);
    // The owner iterator is used after another section was removed, so this relies on the parser
    // keeping iterators to the remaining sections valid. The jump key must go before the next
    // call, which tests whether the owner has become empty.
    owner->second.erase(ParamKey(P::ipcCommissionScaleJump));
    DropEmptiedClientSection(*m_parser, owner, isTemplate);
    ForgetCommScales();
    return MDL_OK;
}

// ---- Clients and client templates ----

std::string TStorageHub::CommOwnerSection(const std::string& code, bool isTemplate)
{
    return isTemplate ? CommTemplateSection(code) : CommClientSection(code);
}

std::string TStorageHub::CommOwnerScaleSection(const std::string& code, bool isTemplate)
{
    return isTemplate ? CommTemplateScaleSection(code) : CommClientScaleSection(code);
}

// The order decides which answer wins: a missing argument first, then a bad code, and the absent
// owner last. The section name is thus built only from a code that is not null, not empty and not
// too long.
int32_t TStorageHub::CheckCommScaleCall(bool given, const char* code, bool isTemplate, bool withOwner) const
{
    if (!given)
        return MDL_INVALID_ARGUMENT;
    if (const int32_t answer = CheckCommCode(code, isTemplate ? MDL_TEMPLATE_CODE_TOO_LONG : MDL_CLIENT_CODE_TOO_LONG);
        answer != MDL_OK)
        return answer;
    if (withOwner && CommSection(CommOwnerSection(code, isTemplate)) == nullptr)
        return MissingCommSection(isTemplate);
    return MDL_OK;
}

// type_identity_t keeps the value argument out of deduction, so Value comes from the member
// pointer alone. Without it, a plain pointer passed to a member taking a pointer to const would
// deduce two different types and fail to compile.
template <class Value>
int32_t TStorageHub::CommScaleOwnerCall(const char* code, std::type_identity_t<Value> value, bool isTemplate,
                                        bool onScale, int32_t (TStorageHub::*member)(const std::string&, Value, bool))
{
    // An int setting has no pointer to miss.
    bool given = true;
    // The test must be resolved at compile time, because comparing an int with nullptr would not
    // compile.
    if constexpr (std::is_pointer_v<Value>)
        given = value != nullptr;
    // onScale doubles as the request to check the owner: a member working on the scale section
    // looks up only that one, while for the others the section they look up is the owner itself.
    if (const int32_t answer = CheckCommScaleCall(given, code, isTemplate, onScale); answer != MDL_OK)
        return answer;
    const std::string section = onScale ? CommOwnerScaleSection(code, isTemplate) : CommOwnerSection(code, isTemplate);
    return (this->*member)(section, value, isTemplate);
}

// Rates need their own overload because their member also takes the owner's iterator, from which a
// newly made scale section is filled.
int32_t TStorageHub::CommScaleOwnerCall(const char* code, const MDL_ArrayOfScaleRates* rates, bool isTemplate,
                                        bool onScale, TCommScaleRatesMember member)
{
    if (const int32_t answer = CheckCommScaleCall(rates != nullptr, code, isTemplate, onScale); answer != MDL_OK)
        return answer;
    const auto owner = m_parser->FindIniSection(CommOwnerSection(code, isTemplate));
    return (this->*member)(CommOwnerScaleSection(code, isTemplate), owner, rates, isTemplate);
}

// Each entry of the included list becomes one method that forwards its two parameters, a1 and a2.
// The type of the named member selects the overload: the one for rates or the template for the
// other values.
#define COMM_SCALE_OWNER_CALL(name, isTemplate, onScale, member, ...)                                                  \
    int32_t TStorageHub::name(HUB_CALL_PARAMS(__VA_ARGS__))                                                            \
    {                                                                                                                  \
        return CommScaleOwnerCall(a1, a2, isTemplate, onScale, &TStorageHub::member);                                  \
    }
#include "HubCommissionScaleOwnerCalls.def"
#undef COMM_SCALE_OWNER_CALL

// Only a null or empty code is refused here; length is not tested, and a code without a section
// ends as MDL_NOT_FOUND.
int32_t TStorageHub::RemoveCommissionScaleFromClientSettings(const char* client)
{
    if (client == nullptr || *client == '\0')
        return MDL_INVALID_ARGUMENT;
    return RemoveCommissionScaleFromSection(CommClientSection(client), "", false);
}

int32_t TStorageHub::RemoveCommissionScaleFromClientTemplate(const char* name)
{
    if (name == nullptr || *name == '\0')
        return MDL_INVALID_ARGUMENT;
    // The base is the plain client name even for a template. Passing the full template name would
    // put the template part ahead of the scale part in the scale's section name.
    return RemoveCommissionScaleFromSection(CommClientSection(name), P::GetPartIniSectCode(P::pisc_Client_Template),
                                            true);
}
} // namespace DL

namespace DL
{
int32_t TStorageHub::SetParamToAllLimitKindsInClientAndCommissionScaleTemplates(ETemplateType type,
                                                                                const std::string& name,
                                                                                TIniParser::EIniParamCodeNum param,
                                                                                const std::string& value)
{
    // Other template types stop after this call, as does a failure, so scale templates are touched
    // only once the client templates have accepted the value.
    const int32_t first = m_parser->SetTemplateParamToAllLimitKinds(type, name, param, value);
    if (first != MDL_OK || type != ettClientTemplate)
        return first;
    const int32_t second = m_parser->SetTemplateParamToAllLimitKinds(ettCommissionScaleTemplate, name, param, value);
    // Done whatever the second call answers, since the first one has already changed the client
    // templates.
    ForgetCommScales();
    return second;
}
} // namespace DL
