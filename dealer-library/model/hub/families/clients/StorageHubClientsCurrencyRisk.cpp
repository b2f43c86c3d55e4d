// The instruments that the currency-risk calculation leaves out, as a
// margin template or a client's own margin section lists them under keys
// "InstrumentsWithoutCurrencyRisk_" + class (or "<ALL>"). The section text
// is the setting: every edit changes it, and the margin settings the
// engine reads are read again from it, so a listed class without
// instruments exempts nothing, as it reads back.
#include "StorageHub.h"

#include "CodeLists.h"
#include "HubRestrictionEdits.h"
#include "HubRowHelpers.h"
#include "HubTextLists.h"
#include "StringUtils.h"

#include <cstring>

namespace DL
{
namespace
{
constexpr std::size_t kCodeLength = 12;
const std::string kAll = "<ALL>";

// Edits and listings all take the prefix from here, so the keys written and the keys recognized
// cannot drift apart.
std::string KeyPrefix()
{
    return TIniParser::GetIniParamCode(TIniParser::ipcInstrumentsWithoutCurrencyRisk_);
}

// The key of a class; the all-classes entry whatever the case it is given
// in.
std::string ExemptionKey(const std::string& classCode)
{
    // "<all>" and "<All>" both lead to the one "<ALL>" key, while any other class code goes into
    // the key with its case unchanged.
    return KeyPrefix() + (StrUpper(classCode) == kAll ? kAll : classCode);
}

// Returning a set drops repeated names and sorts the rest, so a list that is read and written back
// may change its order though not its members.
std::set<std::string> InstrumentsOf(const std::string& value)
{
    std::set<std::string> instruments;
    ParseRowWithDelimsToListRows(&instruments, value, ",");
    return instruments;
}
} // namespace

// Finds the section that the edits and getters below work on. The scope chooses between a margin
// template and a client's own section, and the iterator may be used only after MDL_OK.
int32_t TStorageHub::ExemptionSectionOf(const char* owner, int scope, TIniParser::TSectionIt& section) const
{
    if (IsEmptyText(owner))
        return MDL_INVALID_ARGUMENT;
    return MarginSectionOf(owner, scope, section);
}

// Creates the class line that AddInstrumentForClassToInstrumentsWithoutCurrencyRiskSection needs
// to find before it can add anything.
int32_t TStorageHub::AddClassToInstrumentsWithoutCurrencyRiskSection(const char* owner, int scope,
                                                                     const char* classCode)
{
    if (IsEmptyText(owner) || IsEmptyText(classCode))
        return MDL_INVALID_ARGUMENT;
    // The class becomes part of a key in the section text, so it is tested before any section is
    // looked up.
    if (!IsStorableText(classCode))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = ExemptionSectionOf(owner, scope, section); found != MDL_OK)
        return found;
    // A class listed already keeps its instruments: adding it again would
    // lose them.
    const std::string key = ExemptionKey(classCode);
    // A null result means the class has no line at all; a line with an empty value is still found
    // and counts as listed. The methods below depend on the same distinction.
    if (TIniParser::FindParam(&section->second, key) != nullptr)
        return MDL_ALREADY_EXISTS;
    // Listed, and exempting nothing until instruments are given.
    m_parser->SetIniParam(section, key, std::string());
    // Called after the section has changed and not on the paths that return early, so a refused
    // call does not cause the margin settings to be read again. The scope must be the one the
    // section was found with.
    MarginSectionEdited(owner, scope);
    return MDL_OK;
}

// Drops the whole line with whatever instruments it holds. Given "<ALL>", it removes only the
// all-classes entry, and lines of single classes stay.
int32_t TStorageHub::RemoveClassFromInstrumentsWithoutCurrencyRiskSection(const char* owner, int scope,
                                                                          const char* classCode)
{
    if (IsEmptyText(owner) || IsEmptyText(classCode))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = ExemptionSectionOf(owner, scope, section); found != MDL_OK)
        return found;
    // The erased count doubles as the existence test, so a class without a line is reported and
    // nothing is marked as edited.
    if (section->second.erase(ExemptionKey(classCode)) == 0)
        return MDL_NOT_FOUND;
    MarginSectionEdited(owner, scope);
    return MDL_OK;
}

// Extends a class that is already listed and never creates one: without a line for the class the
// answer is MDL_NOT_FOUND, even if an all-classes entry stands.
int32_t TStorageHub::AddInstrumentForClassToInstrumentsWithoutCurrencyRiskSection(const char* owner, int scope,
                                                                                  const char* classCode,
                                                                                  const char* instrument)
{
    if (IsEmptyText(owner) || IsEmptyText(classCode) || IsEmptyText(instrument))
        return MDL_INVALID_ARGUMENT;
    // Only the instrument is tested here. The class must match an existing line, so it brings no
    // new text into the section.
    if (!IsStorableText(instrument))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = ExemptionSectionOf(owner, scope, section); found != MDL_OK)
        return found;
    const std::string key = ExemptionKey(classCode);
    const DL::TIniFound value = TIniParser::FindParam(&section->second, key);
    if (value == nullptr)
        return MDL_NOT_FOUND;
    // A class already exempt with every instrument stays so.
    if (*value == kAll)
        return MDL_OK;
    std::set<std::string> instruments;
    // For "<ALL>" the current names are not even read, since the single mark replaces them all.
    // Otherwise the name joins the set: adding "C" to "B,A" writes "A,B,C", and adding "A" again
    // leaves the same members and still returns MDL_OK.
    if (instrument != kAll)
    {
        instruments = InstrumentsOf(*value);
        instruments.insert(instrument);
    }
    m_parser->SetIniParam(section, key, instrument == kAll ? kAll : ListToString(instruments, ","));
    MarginSectionEdited(owner, scope);
    return MDL_OK;
}

// Takes one name out of an explicit list. The change is made on a parsed copy, and the section is
// touched only once the name is known to have been there.
int32_t TStorageHub::RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskSection(const char* owner, int scope,
                                                                                       const char* classCode,
                                                                                       const char* instrument)
{
    if (IsEmptyText(owner) || IsEmptyText(classCode) || IsEmptyText(instrument))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = ExemptionSectionOf(owner, scope, section); found != MDL_OK)
        return found;
    const std::string key = ExemptionKey(classCode);
    const DL::TIniFound value = TIniParser::FindParam(&section->second, key);
    // "<ALL>" is a mark, not a list, so no single instrument can be taken out of it. To exempt all
    // but a few, the class has to be given an explicit list first.
    if (value == nullptr || *value == kAll)
        return MDL_NOT_FOUND;
    std::set<std::string> instruments = InstrumentsOf(*value);
    // A name that is not listed ends the call here, before the line is rewritten or the settings
    // are read again.
    if (instruments.erase(instrument) == 0)
        return MDL_NOT_FOUND;
    // Without instruments the line would read as a listed class; it leaves
    // the section instead, so no removal ever widens an exemption.
    if (instruments.empty())
        section->second.erase(key);
    else
        m_parser->SetIniParam(section, key, ListToString(instruments, ","));
    MarginSectionEdited(owner, scope);
    return MDL_OK;
}

// Replaces the whole value of the class instead of merging into it. This also overwrites an
// "<ALL>" value, so unlike adding one instrument it can turn a full exemption into a short list.
int32_t TStorageHub::SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskSection(const char* owner, int scope,
                                                                                      const char* classCode,
                                                                                      const MDL_Array<char*>* list)
{
    std::set<std::string> instruments;
    // The list is read in full before the section is looked up, so a bad element fails the call
    // with nothing changed.
    if (IsEmptyText(owner) || IsEmptyText(classCode) || ReadStorableTexts(list, false, instruments) != MDL_OK)
        return MDL_INVALID_ARGUMENT;
    if (!IsStorableText(classCode))
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = ExemptionSectionOf(owner, scope, section); found != MDL_OK)
        return found;
    const std::string key = ExemptionKey(classCode);
    // Any class may be set while an all-classes entry stands.
    if (TIniParser::FindParam(&section->second, key) == nullptr &&
        TIniParser::FindParam(&section->second, ExemptionKey(kAll)) == nullptr)
        return MDL_NOT_FOUND;
    m_parser->SetIniParam(section, key, ListToString(instruments, ","));
    MarginSectionEdited(owner, scope);
    return MDL_OK;
}

// Recovers the classes from the keys alone, whatever their values, so a class listed without
// instruments is included, and the all-classes entry appears as "<ALL>".
int32_t TStorageHub::GetClassListFromInstrumentsWithoutCurrencyRiskSection(const char* owner, int scope,
                                                                           MDL_Array<char*>** out)
{
    if (IsEmptyText(owner) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = ExemptionSectionOf(owner, scope, section); found != MDL_OK)
        return found;
    // Keys are compared in upper case, so a line whose prefix is written in another case is still
    // found. The class is cut from the original key and keeps its own case. Requiring a key longer
    // than the prefix leaves out a bare prefix, which names no class.
    const std::string prefix = StrUpper(KeyPrefix());
    std::vector<std::string> classes;
    for (const auto& [key, value] : section->second)
        if (key.size() > prefix.size() && StrUpper(key.substr(0, prefix.size())) == prefix)
            classes.push_back(key.substr(prefix.size()));
    // The count must be known before the array is built, which is why the classes are gathered
    // first. With no classes the status of this call is the answer and there is nothing to copy.
    const int32_t made = m_memory.ConstructArrayStrings(out, classes.size(), kCodeLength + 1);
    if (made != MDL_OK || classes.empty())
        return made;
    // The size given here must match the one the strings were constructed with: 12 characters and
    // the terminator.
    for (std::size_t i = 0; i < classes.size(); ++i)
        strncpy_0((*out)->items[i], classes[i], kCodeLength + 1);
    return MDL_OK;
}

// Reports what the class's own line says. A class covered only by the "<ALL>" entry has no line
// and gives MDL_NOT_FOUND, so the result alone does not tell whether the class is exempt.
int32_t TStorageHub::GetInstrumentListForClassFromInstrumentsWithoutCurrencyRiskSection(const char* owner, int scope,
                                                                                        const char* classCode,
                                                                                        MDL_Array<char*>** out)
{
    if (IsEmptyText(owner) || IsEmptyText(classCode) || out == nullptr)
        return MDL_INVALID_ARGUMENT;
    TIniParser::TSectionIt section;
    if (const int32_t found = ExemptionSectionOf(owner, scope, section); found != MDL_OK)
        return found;
    // Needed later to tell two equal values apart: "<ALL>" under class "C1" comes back as one
    // element, while "<ALL>" under the all-classes entry comes back as an empty array.
    const bool allClasses = StrUpper(classCode) == kAll;
    const DL::TIniFound value = TIniParser::FindParam(&section->second, ExemptionKey(classCode));
    if (value == nullptr)
        return MDL_NOT_FOUND;
    if (*value == kAll)
    {
        // A whole class is shown as the single "<ALL>"; the all-classes
        // entry with every instrument lists none.
        if (allClasses)
            return m_memory.ConstructArrayStringsWithZeroElems(out);
        const std::set<std::string> every{kAll};
        return ConstructAndFillArrayStringsFromElemList(m_memory, out, every, every.size(), kCodeLength + 1);
    }
    // An explicit list is returned in sorted order with repeats dropped. A listed class without
    // instruments gives an empty array with its own status, not MDL_NOT_FOUND.
    const std::set<std::string> instruments = InstrumentsOf(*value);
    if (instruments.empty())
        return m_memory.ConstructArrayStringsWithZeroElems(out);
    return ConstructAndFillArrayStringsFromElemList(m_memory, out, instruments, instruments.size(), kCodeLength + 1);
}

// The calls of the margin templates (scope 2) and of clients' own margin
// sections (scope 1).
#define HUB_EXEMPTION_CALLS(Scope, scope)                                                                              \
    int32_t TStorageHub::AddClassToInstrumentsWithoutCurrencyRisk##Scope(const char* owner, const char* classCode)     \
    {                                                                                                                  \
        return AddClassToInstrumentsWithoutCurrencyRiskSection(owner, scope, classCode);                               \
    }                                                                                                                  \
    int32_t TStorageHub::RemoveClassFromInstrumentsWithoutCurrencyRisk##Scope(const char* owner,                       \
                                                                              const char* classCode)                   \
    {                                                                                                                  \
        return RemoveClassFromInstrumentsWithoutCurrencyRiskSection(owner, scope, classCode);                          \
    }                                                                                                                  \
    int32_t TStorageHub::AddInstrumentForClassToInstrumentsWithoutCurrencyRisk##Scope(                                 \
        const char* owner, const char* classCode, const char* instrument)                                              \
    {                                                                                                                  \
        return AddInstrumentForClassToInstrumentsWithoutCurrencyRiskSection(owner, scope, classCode, instrument);      \
    }                                                                                                                  \
    int32_t TStorageHub::RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRisk##Scope(                            \
        const char* owner, const char* classCode, const char* instrument)                                              \
    {                                                                                                                  \
        return RemoveInstrumentForClassFromInstrumentsWithoutCurrencyRiskSection(owner, scope, classCode, instrument); \
    }                                                                                                                  \
    int32_t TStorageHub::SetInstrumentListForClassToInstrumentsWithoutCurrencyRisk##Scope(                             \
        const char* owner, const char* classCode, const MDL_Array<char*>* list)                                        \
    {                                                                                                                  \
        return SetInstrumentListForClassToInstrumentsWithoutCurrencyRiskSection(owner, scope, classCode, list);        \
    }                                                                                                                  \
    int32_t TStorageHub::GetClassListFromInstrumentsWithoutCurrencyRisk##Scope(const char* owner,                      \
                                                                               MDL_Array<char*>** out)                 \
    {                                                                                                                  \
        return GetClassListFromInstrumentsWithoutCurrencyRiskSection(owner, scope, out);                               \
    }                                                                                                                  \
    int32_t TStorageHub::GetInstrumentListForClassFromInstrumentsWithoutCurrencyRisk##Scope(                           \
        const char* owner, const char* classCode, MDL_Array<char*>** out)                                              \
    {                                                                                                                  \
        return GetInstrumentListForClassFromInstrumentsWithoutCurrencyRiskSection(owner, scope, classCode, out);       \
    }
// Each use defines seven public methods that differ only in the name ending and the scope passed
// on, so the two arguments must agree: ClientTemplate with 2, ClientSettings with 1. Swapped
// numbers would still compile, but each call would then work on the other kind of section. A new
// shared operation needs its wrapper in the macro to exist for both.
HUB_EXEMPTION_CALLS(ClientTemplate, 2)
HUB_EXEMPTION_CALLS(ClientSettings, 1)
#undef HUB_EXEMPTION_CALLS
} // namespace DL
