// Sets with dependent prices of the firm and of its margin templates: the
// lists of sets, the sets themselves and their member instruments. The
// set sections are edited in the reader and written back as it holds
// them; the typed model follows every edit.
#include "EngineConstants.h"
#include "MdlTypes.h"
#include "Rounding.h"
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "StorageHubSetsSnapshot.h"
#include "StringUtils.h"
#include "Tolerance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace DL
{
namespace
{
const char kBaseIndicator[] = "BaseIndicator";
// The keys of a set section that are no member instruments.
const char* const kSetParameterKeys[] = {"BaseIndicator", "NettingType", "ThresMarginCoeff",
                                         "VolatilityChangeScenarios", "DerivativesAutoInclusion"};

// Both sides are upper-cased, so nettingtype in a file is a parameter too and is not taken for a
// member instrument.
bool IsSetParameterKey(const std::string& key)
{
    for (const char* parameter : kSetParameterKeys)
        if (StrUpper(key) == StrUpper(parameter))
            return true;
    return false;
}

// A fixed field's text, and whether it is terminated within the field.
std::string FieldText(const char* field, std::size_t size, bool& terminated)
{
    // strnlen reads no further than size, so a full field is no overrun. In a field of 4, ABC
    // gives length 3 and terminated, ABCD gives 4 and not terminated.
    const std::size_t length = strnlen(field, size);
    terminated = length < size;
    return std::string(field, length);
}

// Cuts a text to fit and zeroes the rest, so the field ends up terminated: ABCDE in a field of 4
// becomes ABC and a zero. size must be at least 1, as size - 1 would wrap at 0.
void CopyField(const std::string& text, char* field, std::size_t size)
{
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, size - length);
}

// The instrument code of a record: 3 for an empty code or a byte outside
// the alphabet, 13 for a code that fills or overruns its field.
int32_t CheckInstrumentCode(const char* field, std::size_t size, std::string& code)
{
    bool terminated = false;
    code = FieldText(field, size, terminated);
    if (!terminated)
        return code.empty() ? MDL_INVALID_ARGUMENT : MDL_SECURITY_CODE_TOO_LONG;
    return IsSecNameValid(code.c_str());
}

// The set name of a record, checked as IsSetNameValid does.
int32_t CheckSetName(const char* field, std::size_t size, std::string& name)
{
    // A name that fills its field is refused first, because IsSetNameValid gets a terminated copy
    // and could not tell that the field had no end.
    bool terminated = false;
    name = FieldText(field, size, terminated);
    if (!terminated)
        return MDL_NAME_TOO_LONG;
    return IsSetNameValid(name.c_str());
}

bool IsTrend(int32_t trend)
{
    return trend == -1 || trend == 1;
}

// A relative risk rate from 0 to 1; NaN is none.
bool IsRiskRate(double rate)
{
    // NaN needs its own test: plain comparisons with it are false, so negated ones would let it
    // through.
    return !std::isnan(rate) && !MIsLTZero(rate) && !MIsGT(rate, 1.0);
}

// Rounds down to 8 decimals, so 0.123456789 is kept as 0.12345678. With 0.0 as the first argument
// std::max also turns a negative zero into a plain one, which keeps a minus sign out of the
// written text.
double StoredRate(double rate)
{
    return std::max(0.0, RoundDoubleDown(rate, 8));
}

// The value of a member's line, whose key is the instrument code. The layout has to stay as the
// reader of the section expects it.
std::string MemberValue(double rate, int32_t trend)
{
    return "RelativeRiskRate<" + DoubleToString(rate, 13) + ">,DependencyTrend<" + std::to_string(trend) + ">";
}

// The set as it would read back with the members it holds, less drop and
// with add (each optional); its parameters stay.
DLTypes::SetOfInstruments WithMembers(const DLTypes::SetOfInstruments& set, const std::string* drop,
                                      const ComplexKeyVal* add)
{
    // Builds a new set instead of editing the old one: base indicator and parameters first, then
    // the members that stay.
    DLTypes::SetOfInstruments fresh(set.GetBaseIndicator());
    fresh.CopySetParams(set);
    // A member with add's code is skipped here and set anew below, so with members A and B an add
    // of B keeps A and gives B the new values. Codes are compared exactly.
    for (const auto& [code, riskAndTrend] : set.GetAllDependedInstruments())
        if ((drop == nullptr || code != *drop) && (add == nullptr || code != add->code))
            fresh.SetRiskAndTrendByInstrument(code, riskAndTrend.first, riskAndTrend.second);
    if (add != nullptr)
        fresh.SetRiskAndTrendByInstrument(add->code, add->relativeRisk, add->trend);
    return fresh;
}

// A set the model gains: the given base indicator, no members and no
// parameters, as a section holding only "BaseIndicator" reads.
DLTypes::SetOfInstruments EmptySet(const std::string& baseIndicator)
{
    // Sets the two scenarios to -1.0 explicitly, the state of a set whose section has no scenario
    // line.
    DLTypes::SetOfInstruments set(baseIndicator);
    set.SetVolatilityChangeScenarios(-1.0, -1.0);
    return set;
}
} // namespace

// ---- The model and the sections ----

std::map<std::string, DLTypes::SetOfInstruments> NamedSetSnapshot(const Storage& model, const char* templateName,
                                                                  const char* setName)
{
    // Holds one set or none. The empty result covers a null name, an unknown template and an
    // unknown set alike, and the bodies below answer it with MDL_NOT_FOUND.
    std::map<std::string, DLTypes::SetOfInstruments> sets;
    if (setName == nullptr)
        return sets;
    const DLTypes::SetOfInstruments* set = nullptr;
    // A null templateName means the firm's own sets. For a template the model is asked first
    // whether it holds it, so an unknown one is not passed on to the set lookup.
    if (templateName == nullptr)
        set = model.GetSetOfInstruments(setName);
    else if (model.GetMarginTemplateByName(templateName) != nullptr)
        set = model.GetSetOfInstrumentsByTemplate(templateName, setName);
    // The key is the name as the caller spelled it, so the later find with the same name succeeds
    // even if the model's spelling differs. The set is copied, so it keeps its values while the
    // model is edited.
    if (set != nullptr)
        sets.emplace(setName, *set);
    return sets;
}

// Gives the model that the set calls work on: m_setModel if there is one, else an own one built
// from the parser on first use and kept. As that one is built once, later section edits must be
// repeated on it, which the edit bodies do.
Storage& TStorageHub::SetModel() const
{
    if (m_setModel != nullptr)
        return *m_setModel;
    if (m_ownSetModel == nullptr)
        m_ownSetModel = std::make_unique<Storage>(m_parser.get());
    return *m_ownSetModel;
}

TStorageHub::TSetSnapshot TStorageHub::GlobalSetSnapshot() const
{
    return SetModel().GetSetOfInstruments();
}

// A null name becomes an empty one, since a std::string must not be made from null.
TStorageHub::TSetSnapshot TStorageHub::TemplateSetSnapshot(const char* templateName) const
{
    return SetModel().GetSetOfInstrumentsByTemplateEx(templateName == nullptr ? std::string() : templateName);
}

// An empty owner stands for the firm, otherwise it is the margin template's name. The result
// points into the model, so assigning through it changes the model itself; callers test it for
// null.
DLTypes::SetOfInstruments* TStorageHub::ModelSet(const std::string& owner, const std::string& setName) const
{
    return SetModel().EditSetOfInstruments(owner, setName);
}

std::string TStorageHub::GlobalSetSection(const std::string& setName)
{
    return TIniParser::GetPartIniSectCode(TIniParser::piscSetOfInstruments_) + setName;
}

// Template name and set name are joined between fixed parts of the parser's table. Reading, adding
// and removing all take the name from here, so they meet the same section.
std::string TStorageHub::TemplateSetSection(const std::string& templateName, const std::string& setName)
{
    return TIniParser::GetPartIniSectCode(TIniParser::pisccl) + templateName +
           TIniParser::GetPartIniSectCode(TIniParser::pisc_SetOfInstruments_) + setName +
           TIniParser::GetPartIniSectCode(TIniParser::pisc_Template);
}

std::string TStorageHub::MarginTemplateSection(const std::string& templateName)
{
    return TIniParser::GetPartIniSectCode(TIniParser::pisccl) + templateName +
           TIniParser::GetPartIniSectCode(TIniParser::pisc_Margin_Template);
}

// ---- Lists of sets ----

int32_t TStorageHub::GetSetWithDependentPricesListBody(const TSetSnapshot& sets,
                                                       MDL_Array<MDL_SetOfDependentInstruments>** out)
{
    return HandOutEach(
        out, sets, [&](std::size_t count) { return m_memory.ConstructArraySets(count); },
        [](MDL_SetOfDependentInstruments& item, const auto& entry)
        {
            CopyField(entry.first, item.name, sizeof item.name);
            CopyField(entry.second.GetBaseIndicator(), item.baseAsset, sizeof item.baseAsset);
        });
}

int32_t TStorageHub::GetSetWithDependentPricesListFromGlobal(MDL_Array<MDL_SetOfDependentInstruments>** out)
{
    return GetSetWithDependentPricesListBody(GlobalSetSnapshot(), out);
}

int32_t TStorageHub::GetSetWithDependentPricesListFromMarginTemplate(const char* templateName,
                                                                     MDL_Array<MDL_SetOfDependentInstruments>** out)
{
    // Checked first, so that an unknown template answers MDL_TEMPLATE_MISSING and not as a
    // template without sets.
    if (const int32_t code = CheckMarginTemplate(templateName); code != MDL_OK)
        return code;
    return GetSetWithDependentPricesListBody(TemplateSetSnapshot(templateName), out);
}

int32_t TStorageHub::CheckMarginTemplate(const char* templateName) const
{
    if (IsNullOrEmpty(templateName))
        return MDL_INVALID_ARGUMENT;
    return m_parser->IsSectionExist(MarginTemplateSection(templateName)) ? MDL_OK : MDL_TEMPLATE_MISSING;
}

// nameFirst decides which error wins when several things are wrong. With an invalid set name and
// an unknown template it answers the name's code if true and MDL_TEMPLATE_MISSING if false. An
// empty template name comes before both.
int32_t TStorageHub::CheckTemplateSetCall(const char* templateName, const char* setName, bool nameFirst) const
{
    if (IsNullOrEmpty(templateName))
        return MDL_INVALID_ARGUMENT;
    if (nameFirst)
        if (const int32_t code = IsSetNameValid(setName); code != MDL_OK)
            return code;
    if (const int32_t code = CheckMarginTemplate(templateName); code != MDL_OK)
        return code;
    return nameFirst ? MDL_OK : IsSetNameValid(setName);
}

// ---- Whole sets ----

int32_t TStorageHub::AddSetWithDependentPricesBody(const TSetSnapshot& sets, const std::string& owner,
                                                   const std::string& section, const MDL_SetOfDependentInstruments* set,
                                                   bool replace)
{
    // All checks come before the first change, so a refused call leaves the file and the model as
    // they were. set must not be null; EditDependentSet has seen to that.
    std::string base;
    const int32_t baseCode = CheckInstrumentCode(set->baseAsset, sizeof set->baseAsset, base);
    if (baseCode != MDL_OK)
        return baseCode;
    bool terminated = false;
    const std::string name = FieldText(set->name, sizeof set->name, terminated);
    // A section of that name the model does not hold (another spelling)
    // is another set's: it is not taken over.
    if (!replace && (sets.count(name) != 0 || m_parser->IsSectionExist(section)))
        return MDL_ALREADY_EXISTS;
    // An instrument that is the base or a member of a set in the snapshot cannot become the base
    // of this one.
    for (const auto& [otherName, other] : sets)
    {
        if (other.GetBaseIndicator() == base || other.GetAllInstruments().count(base) != 0)
            return MDL_ALREADY_EXISTS;
    }
    // A replacement takes the old members and parameters away too, since the new section starts
    // with the base indicator alone.
    if (replace)
        m_parser->RemoveIniSection(section);
    TSettingsSection keys;
    keys[kBaseIndicator] = base;
    m_parser->AddIniSection(section, keys);
    Storage& model = SetModel();
    // Removed and added again, so nothing of an old set of that name is left in the model.
    if (owner.empty())
    {
        model.RemoveSetOfInstruments(name);
        model.AddSetOfInstruments(name);
    }
    else
    {
        model.RemoveSetOfInstrumentsByTemplate(owner, name);
        model.AddSetOfInstrumentsByTemplate(owner, name);
    }
    // Gives the new set its base indicator and the parameters of a bare section, so the model
    // matches the lines just written.
    if (DLTypes::SetOfInstruments* added = ModelSet(owner, name))
        *added = EmptySet(base);
    return MDL_OK;
}

namespace
{
// The null test must come before the fields are read. name is filled for the caller, who builds
// the section name from it.
int32_t CheckedSetRecord(const MDL_SetOfDependentInstruments* set, std::string& name)
{
    if (set == nullptr)
        return MDL_INVALID_ARGUMENT;
    return CheckSetName(set->name, sizeof set->name, name);
}

int32_t CheckedTemplateSetRecord(const char* templateName, const MDL_SetOfDependentInstruments* set, std::string& name)
{
    if (set == nullptr || IsNullOrEmpty(templateName))
        return MDL_INVALID_ARGUMENT;
    return CheckSetName(set->name, sizeof set->name, name);
}
} // namespace

// The one entry of the four add and set calls. It checks the record, picks snapshot, owner and
// section for the firm or the template, and leaves the edit to AddSetWithDependentPricesBody.
int32_t TStorageHub::EditDependentSet(bool isTemplate, const char* templateName, MDL_SetOfDependentInstruments* set,
                                      bool replace)
{
    std::string name;
    if (!isTemplate)
    {
        const int32_t code = CheckedSetRecord(set, name);
        if (code != MDL_OK)
            return code;
        return AddSetWithDependentPricesBody(GlobalSetSnapshot(), std::string(), GlobalSetSection(name), set, replace);
    }
    const int32_t code = CheckedTemplateSetRecord(templateName, set, name);
    if (code != MDL_OK)
        return code;
    // Tested after the record, so an invalid set name wins over a missing template.
    if (!m_parser->IsSectionExist(MarginTemplateSection(templateName)))
        return MDL_TEMPLATE_MISSING;
    return AddSetWithDependentPricesBody(TemplateSetSnapshot(templateName), templateName,
                                         TemplateSetSection(templateName, name), set, replace);
}

int32_t TStorageHub::AddSetWithDependentPricesToGlobal(MDL_SetOfDependentInstruments* set)
{
    return EditDependentSet(false, nullptr, set, false);
}

int32_t TStorageHub::SetGroupWithDependentPricesToGlobal(MDL_SetOfDependentInstruments* set)
{
    return EditDependentSet(false, nullptr, set, true);
}

int32_t TStorageHub::AddSetWithDependentPricesToMarginTemplate(const char* templateName,
                                                               MDL_SetOfDependentInstruments* set)
{
    return EditDependentSet(true, templateName, set, false);
}

int32_t TStorageHub::SetGroupWithDependentPricesToMarginTemplate(const char* templateName,
                                                                 MDL_SetOfDependentInstruments* set)
{
    return EditDependentSet(true, templateName, set, true);
}

// Works on the file alone; the callers have already dropped the set from the model.
int32_t TStorageHub::RemoveSetWithDependentPricesBody(const std::string& section)
{
    if (!m_parser->IsSectionExist(section))
        return MDL_NOT_FOUND;
    m_parser->RemoveIniSection(section);
    return MDL_OK;
}

int32_t TStorageHub::RemoveSetWithDependentPricesFromGlobal(const char* setName)
{
    // The model drops the set whatever the file answers: it holds a set
    // only while the file does.
    if (setName != nullptr)
        SetModel().RemoveSetOfInstruments(setName);
    const int32_t code = IsSetNameValid(setName);
    if (code != MDL_OK)
        return code;
    return RemoveSetWithDependentPricesBody(GlobalSetSection(setName));
}

int32_t TStorageHub::RemoveSetWithDependentPricesFromMarginTemplate(const char* templateName, const char* setName)
{
    if (templateName != nullptr && setName != nullptr)
        SetModel().RemoveSetOfInstrumentsByTemplate(templateName, setName);
    if (const int32_t code = CheckTemplateSetCall(templateName, setName, false); code != MDL_OK)
        return code;
    return RemoveSetWithDependentPricesBody(TemplateSetSection(templateName, setName));
}

// ---- Member instruments ----

int32_t TStorageHub::AddInstrumentToSetWithDependentPricesBody(const TSetSnapshot& sets, const std::string& owner,
                                                               const std::string& setName,
                                                               MDL_InstrumentOfDependentSet* instrument,
                                                               const std::string& section, bool replace)
{
    // The order of the checks fixes which error a caller sees: first the record and its code, then
    // an empty snapshot or a missing section, then trend and rate, then a set the model does not
    // hold, and last the duplicate.
    if (instrument == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::string code;
    const int32_t codeCheck = CheckInstrumentCode(instrument->name, sizeof instrument->name, code);
    if (codeCheck != MDL_OK)
        return codeCheck;
    if (sets.empty())
        return MDL_NOT_FOUND;
    const auto it = m_parser->FindIniSection(section);
    if (!m_parser->IsSectionExist(it))
        return MDL_NOT_FOUND;
    if (!IsTrend(instrument->trend) || !IsRiskRate(instrument->risk))
        return MDL_INVALID_ARGUMENT;
    const auto set = sets.find(setName);
    if (set == sets.end())
        return MDL_NOT_FOUND;
    if (!replace && set->second.GetAllInstruments().count(code) != 0)
        return MDL_ALREADY_EXISTS;
    const double rate = StoredRate(instrument->risk);
    // The caller's record gets the rounded rate back, so it shows what was stored.
    instrument->risk = rate;
    const std::string value = MemberValue(rate, instrument->trend);
    it->second[code] = value;
    // The model gets the same member, so a later snapshot agrees with the section.
    if (DLTypes::SetOfInstruments* held = ModelSet(owner, setName))
    {
        // The rate as the written text reads back.
        const ComplexKeyVal member{code, StrToDouble(DoubleToString(rate, 13).c_str()),
                                   static_cast<Enum_TrendToBaseBoard>(instrument->trend)};
        *held = WithMembers(*held, nullptr, &member);
    }
    return MDL_OK;
}

int32_t TStorageHub::EditSetInstrument(bool isTemplate, const char* templateName, const char* setName,
                                       MDL_InstrumentOfDependentSet* instrument, bool replace)
{
    if (!isTemplate)
    {
        const int32_t code = IsSetNameValid(setName);
        if (code != MDL_OK)
            return code;
        return AddInstrumentToSetWithDependentPricesBody(GlobalSetSnapshot(), std::string(), setName, instrument,
                                                         GlobalSetSection(setName), replace);
    }
    // The name goes first here, unlike in the remove and list calls, which report a missing
    // template before an invalid set name.
    if (const int32_t code = CheckTemplateSetCall(templateName, setName, true); code != MDL_OK)
        return code;
    return AddInstrumentToSetWithDependentPricesBody(TemplateSetSnapshot(templateName), templateName, setName,
                                                     instrument, TemplateSetSection(templateName, setName), replace);
}

int32_t TStorageHub::AddInstrumentToSetWithDependentPricesGlobal(const char* setName,
                                                                 MDL_InstrumentOfDependentSet* instrument)
{
    return EditSetInstrument(false, nullptr, setName, instrument, false);
}

int32_t TStorageHub::SetInstrumentToSetWithDependentPricesGlobal(const char* setName,
                                                                 MDL_InstrumentOfDependentSet* instrument)
{
    return EditSetInstrument(false, nullptr, setName, instrument, true);
}

int32_t TStorageHub::AddInstrumentToSetWithDependentPricesMarginTemplate(const char* templateName, const char* setName,
                                                                         MDL_InstrumentOfDependentSet* instrument)
{
    return EditSetInstrument(true, templateName, setName, instrument, false);
}

int32_t TStorageHub::SetInstrumentToSetWithDependentPricesMarginTemplate(const char* templateName, const char* setName,
                                                                         MDL_InstrumentOfDependentSet* instrument)
{
    return EditSetInstrument(true, templateName, setName, instrument, true);
}

int32_t TStorageHub::RemoveInstrumentFromSetWithDependentPricesBody(const std::string& owner,
                                                                    const std::string& setName, const char* code,
                                                                    const std::string& section)
{
    const int32_t codeCheck = IsSecNameValid(code);
    if (codeCheck != MDL_OK)
        return codeCheck;
    const auto it = m_parser->FindIniSection(section);
    // The order matters: the iterator may be followed only when the section exists. A code that is
    // not in it answers MDL_NOT_FOUND and leaves the model alone.
    if (!m_parser->IsSectionExist(it) || it->second.erase(code) == 0)
        return MDL_NOT_FOUND;
    if (DLTypes::SetOfInstruments* held = ModelSet(owner, setName))
    {
        const std::string dropped = code;
        *held = WithMembers(*held, &dropped, nullptr);
    }
    return MDL_OK;
}

int32_t TStorageHub::RemoveInstrumentFromSetWithDependentPricesGlobal(const char* setName, const char* code)
{
    const int32_t nameCheck = IsSetNameValid(setName);
    if (nameCheck != MDL_OK)
        return nameCheck;
    return RemoveInstrumentFromSetWithDependentPricesBody(std::string(), setName, code, GlobalSetSection(setName));
}

int32_t TStorageHub::RemoveInstrumentFromSetWithDependentPricesMarginTemplate(const char* templateName,
                                                                              const char* setName, const char* code)
{
    // This code is the check's result and hides the parameter of the same name within the if; the
    // call below passes the instrument code again.
    if (const int32_t code = CheckTemplateSetCall(templateName, setName, false); code != MDL_OK)
        return code;
    return RemoveInstrumentFromSetWithDependentPricesBody(templateName, setName, code,
                                                          TemplateSetSection(templateName, setName));
}

// ---- Instrument lists ----

int32_t TStorageHub::GetInstrumentListFromSetWithDependentBody(const TSetSnapshot& sets, const char* setName,
                                                               const std::string& section,
                                                               MDL_Array<MDL_InstrumentOfDependentSet>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (!m_parser->IsSectionExist(section))
        return MDL_NOT_FOUND;
    // The set must be in the section and in the model; the instruments are read from the model.
    const auto set = sets.find(setName);
    if (set == sets.end())
        return MDL_NOT_FOUND;
    return HandOutEach(
        out, set->second.GetAllDependedInstruments(),
        [&](std::size_t count) { return m_memory.ConstructArrayInstruments(count); },
        [](MDL_InstrumentOfDependentSet& item, const auto& entry)
        {
            CopyField(entry.first, item.name, sizeof item.name);
            item.risk = entry.second.first;
            item.trend = entry.second.second;
        });
}

int32_t TStorageHub::GetInstrumentListFromSetWithDependentPricesGlobal(const char* setName,
                                                                       MDL_Array<MDL_InstrumentOfDependentSet>** out)
{
    const int32_t code = IsSetNameValid(setName);
    if (code != MDL_OK)
        return code;
    return GetInstrumentListFromSetWithDependentBody(NamedSetSnapshot(SetModel(), nullptr, setName), setName,
                                                     GlobalSetSection(setName), out);
}

int32_t TStorageHub::GetInstrumentListFromSetWithDependentMarginTemplate(const char* templateName, const char* setName,
                                                                         MDL_Array<MDL_InstrumentOfDependentSet>** out)
{
    if (const int32_t code = CheckTemplateSetCall(templateName, setName, false); code != MDL_OK)
        return code;
    return GetInstrumentListFromSetWithDependentBody(NamedSetSnapshot(SetModel(), templateName, setName), setName,
                                                     TemplateSetSection(templateName, setName), out);
}

int32_t TStorageHub::SetInstrumentListToSetWithDependentBody(const TSetSnapshot& sets, const std::string& owner,
                                                             const char* setName, const std::string& section,
                                                             const MDL_Array<MDL_InstrumentOfDependentSet>* items)
{
    // A count of 0 is a valid call and empties the set; null items are an error only with a count
    // above 0.
    if (items == nullptr || (items->count != 0 && items->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    std::vector<std::string> codes(items->count);
    // The whole list is checked before the first line is changed, so one bad item leaves the set
    // as it was. Trend and rate are tested before the section is looked up, the reverse of the
    // single-instrument call.
    for (uint64_t i = 0; i < items->count; ++i)
    {
        const MDL_InstrumentOfDependentSet& item = items->items[i];
        const int32_t code = CheckInstrumentCode(item.name, sizeof item.name, codes[i]);
        if (code != MDL_OK)
            return code;
        if (!IsTrend(item.trend) || !IsRiskRate(item.risk))
            return MDL_INVALID_ARGUMENT;
    }
    const auto it = m_parser->FindIniSection(section);
    if (!m_parser->IsSectionExist(it))
        return MDL_NOT_FOUND;
    const auto set = sets.find(setName);
    if (set == sets.end())
        return MDL_NOT_FOUND;
    // The members are replaced; the set's base indicator and parameters
    // stay as they are.
    for (auto key = it->second.begin(); key != it->second.end();)
        key = IsSetParameterKey(key->first) ? std::next(key) : it->second.erase(key);
    // Puts the model's base indicator back into the section, so the line is there even if the
    // section had none.
    it->second[kBaseIndicator] = set->second.GetBaseIndicator();
    DLTypes::SetOfInstruments* held = ModelSet(owner, setName);
    // rebuilt starts without members, with the base of the snapshot and the parameters of the held
    // set; it is filled aside and assigned at the end.
    DLTypes::SetOfInstruments rebuilt(set->second.GetBaseIndicator());
    if (held != nullptr)
        rebuilt.CopySetParams(*held);
    // Ordered by StringMapComparerFunc, so codes it takes for equal share one slot and become one
    // member.
    std::map<std::string, ComplexKeyVal, StringMapComparerFunc> members;
    for (uint64_t i = 0; i < items->count; ++i)
    {
        const MDL_InstrumentOfDependentSet& item = items->items[i];
        // Rounded as for a single instrument, but items is const, so here the caller's record
        // keeps the rate it came with.
        const double rate = StoredRate(item.risk);
        it->second[codes[i]] = MemberValue(rate, item.trend);
        // The rate goes through its written text, so the model holds what a later read of the
        // section gives.
        const ComplexKeyVal member{codes[i], StrToDouble(DoubleToString(rate, 13).c_str()),
                                   static_cast<Enum_TrendToBaseBoard>(item.trend)};
        // emplace does not overwrite. For a code given twice, with 0.2 and then 0.3, the slot
        // keeps the first spelling and takes the later rate and trend, as assigning to an existing
        // key of a map does.
        const auto [slot, added] = members.emplace(codes[i], member);
        if (!added)
            slot->second = ComplexKeyVal{slot->second.code, member.relativeRisk, member.trend};
    }
    if (held != nullptr)
    {
        for (const auto& [key, member] : members)
            rebuilt.SetRiskAndTrendByInstrument(member.code, member.relativeRisk, member.trend);
        *held = rebuilt;
    }
    return MDL_OK;
}

int32_t TStorageHub::SetInstrumentListToSetWithDependentPricesGlobal(const char* setName,
                                                                     MDL_Array<MDL_InstrumentOfDependentSet>* items)
{
    const int32_t code = IsSetNameValid(setName);
    if (code != MDL_OK)
        return code;
    return SetInstrumentListToSetWithDependentBody(NamedSetSnapshot(SetModel(), nullptr, setName), std::string(),
                                                   setName, GlobalSetSection(setName), items);
}

int32_t TStorageHub::SetInstrumentListToSetWithDependentPricesMarginTemplate(
    const char* templateName, const char* setName, MDL_Array<MDL_InstrumentOfDependentSet>* items)
{
    if (const int32_t code = CheckTemplateSetCall(templateName, setName, false); code != MDL_OK)
        return code;
    return SetInstrumentListToSetWithDependentBody(NamedSetSnapshot(SetModel(), templateName, setName), templateName,
                                                   setName, TemplateSetSection(templateName, setName), items);
}
} // namespace DL
