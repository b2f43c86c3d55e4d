// The rest-order-volume setting of the storage hub: entries that limit
// resting orders to a percentage of the average turnover, in a main and an
// additional ("Soft_") variant, kept as lines of the variant's global
// section and behind the variant's key prefix in restriction templates.
// Every edit is followed by a new restriction cache, which the engine reads.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "CodeLists.h"
#include "HubOrderLimits.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"

#include <cstdio>
#include <cstdlib>

namespace DL
{
namespace
{
// The longest class or security code in characters. Buffers handed out are one larger, for the
// terminating zero.
constexpr std::size_t kCodeLength = 12;
// Shifts both ends of the range in InRange: 0 falls out, and exactly 100 stays in although the
// upper comparison is a strict one.
constexpr double kPercentTolerance = 1e-7;

// GlobalSectionOf and PrefixOf take any scope but the soft one for the main variant, so each
// public call has to pass this check before it uses them.
bool IsVariant(MDL_SettingsScope scope)
{
    return scope == MDL_SCOPE_MAIN || scope == MDL_SCOPE_SOFT;
}

const std::string& GlobalSectionOf(MDL_SettingsScope scope)
{
    return TIniParser::GetIniSectCode(scope == MDL_SCOPE_SOFT ? iscSoft_RestOrdVolumeByAvgTurnover
                                                              : iscRestOrdVolumeByAvgTurnover);
}

const std::string& PrefixOf(MDL_SettingsScope scope)
{
    return ParamKey(scope == MDL_SCOPE_SOFT ? TIniParser::ipcSoft_RestOrdVolumeByAvgTurnover_
                                            : TIniParser::ipcRestOrdVolumeByAvgTurnover_);
}

// The base period shares the global section with the entries, so readers and writers have to tell
// its key from a class code, in any case of letters.
bool IsBasePeriodKey(const std::string& key)
{
    return StrUpper(key) == TIniParser::GetIniParamCodeUp(TIniParser::ipcBasePeriod);
}

// A NaN fails the first comparison and is out of range too.
bool InRange(double percent)
{
    return percent >= kPercentTolerance && percent < 100 + kPercentTolerance;
}

// The size is checked first so that a key shorter than the prefix is not compared; only the
// leading part is put in upper case.
bool StartsWithAnyCase(const std::string& key, const std::string& prefix)
{
    return key.size() >= prefix.size() && StrUpper(key.substr(0, prefix.size())) == StrUpper(prefix);
}

std::string PercentText(double percent)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", 13, percent);
    return buffer;
}

// A filter handed in: null is no filter; a list without codes, or a null
// code, is refused.
int32_t FilterOf(const MDL_Array<char*>* list, std::set<std::string>& codes)
{
    // codes stays empty here, and an empty filter is contained in any line.
    if (list == nullptr)
        return MDL_OK;
    if (list->count == 0 || list->items == nullptr)
        return MDL_INVALID_ARGUMENT;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        if (list->items[i] == nullptr)
            return MDL_INVALID_ARGUMENT;
        codes.insert(list->items[i]);
    }
    return MDL_OK;
}

// The keys of a variant's global section that hold one class and no
// securities ("BasePeriod" excepted).
bool IsClassKey(const std::string& key)
{
    // "AAA" is such a key; "AAA,BBB" names two classes and is not, nor is a key with the mark that
    // leads in the securities.
    return key.find(ParamKey(TIniParser::ipc_INSTR_)) == std::string::npos && key.find(',') == std::string::npos &&
           !IsBasePeriodKey(key);
}
} // namespace

// The line of an entry of a list under key, into lines: the value's
// refusal, or 16 for two entries of one key (in any case), which could not
// both be stored.
#define HUB_REST_ORD_VOLUME_LINE_OR_RETURN(key, entry, valuation)                                                      \
    {                                                                                                                  \
        std::string value;                                                                                             \
        if (const int32_t refused =                                                                                    \
                BuildValueForRestOrdVolume(entry.restPercent, entry.alertPercent, valuation.c_str(), &value);          \
            refused != MDL_OK)                                                                                         \
            return refused;                                                                                            \
        if (!keys.emplace(key, value).second)                                                                          \
            return MDL_ALREADY_EXISTS;                                                                                 \
        lines.emplace_back(key, value);                                                                                \
    }
// Every call works on one of the two variants only.
#define HUB_VARIANT_OR_RETURN(scope)                                                                                   \
    if (!IsVariant(scope))                                                                                             \
    {                                                                                                                  \
        return MDL_NOT_ALLOWED;                                                                                        \
    }
// The section of a restriction template named name; 15 when it is not there.
#define HUB_RESTRICTION_TEMPLATE_SECTION_OR_RETURN(name)                                                               \
    const auto section = m_parser->FindIniSection(RestrictionTemplateSectionName(name));                               \
    if (!m_parser->IsSectionExist(section))                                                                            \
    {                                                                                                                  \
        return MDL_TEMPLATE_MISSING;                                                                                   \
    }

// Joins the classes with commas and, if there are securities, appends the mark and their list. The
// codes keep the order they were handed in: classes A,B and B,A make different keys, so a later
// add or remove finds an entry only by the same order. key is written last and stays untouched on
// a refusal.
int32_t TStorageHub::BuildKeyForRestOrdVolume(const MDL_Array<char*>* classes, const MDL_Array<char*>* securities,
                                              std::string* key)
{
    if (key == nullptr || classes == nullptr || classes->count == 0 || classes->items == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::vector<std::string> classCodes;
    const int32_t taken = ForEachCode(classes,
                                      [&](const char* code) -> int32_t
                                      {
                                          // Length is checked before readability, so a code that
                                          // fails both is answered as too long.
                                          if (IsClassCodeLengthGreaterMaxLength(code))
                                              return MDL_CLASS_CODE_TOO_LONG;
                                          if (IsUnreadablePartCode(code))
                                              return MDL_INVALID_ARGUMENT;
                                          classCodes.emplace_back(code);
                                          return MDL_OK;
                                      });
    if (taken != MDL_OK)
        return taken;
    std::string text = ListToString(classCodes, ",");
    // A key the reader passes over as the base period is no entry.
    if (IsBasePeriodKey(text))
        return MDL_INVALID_ARGUMENT;
    // No securities, by null or by count 0, is valid and makes an entry for the classes as a
    // whole.
    if (securities != nullptr && securities->count != 0)
    {
        if (securities->items == nullptr || securities->items[0] == nullptr)
            return MDL_INVALID_ARGUMENT;
        std::vector<std::string> securityCodes;
        for (uint64_t i = 0; i < securities->count; ++i)
        {
            const char* code = securities->items[i];
            if (code == nullptr)
                return MDL_INVALID_ARGUMENT;
            if (IsSecCodeLengthGreaterMaxLength(code))
                return MDL_SECURITY_CODE_TOO_LONG;
            // An empty security code is let through, unlike an empty class. If the joined text is
            // empty, the mark is left out and the key is that of the classes alone.
            if (*code != '\0' && IsUnreadablePartCode(code))
                return MDL_INVALID_ARGUMENT;
            securityCodes.emplace_back(code);
        }
        const std::string joined = ListToString(securityCodes, ",");
        if (!joined.empty())
            text += ParamKey(TIniParser::ipc_INSTR_) + joined;
    }
    *key = text;
    return MDL_OK;
}

// Builds the three fields of a value with both commas in place, so each field keeps its position:
// 50, 80.5 and "AAA" give "50,80.5,AAA", while 50 with an alert of 0 and no class gives "50,,". An
// alert out of range is not refused; its field stays empty. The rest percentage has to be in
// range.
int32_t TStorageHub::BuildValueForRestOrdVolume(double restPercent, double alertPercent, const char* valuationClass,
                                                std::string* out)
{
    // The null check stands before strlen, which must not get a null. A valuation class that is
    // too long is answered here as an invalid argument; calls that answer MDL_CLASS_CODE_TOO_LONG
    // for it check the length themselves beforehand.
    if (out == nullptr || !InRange(restPercent) || valuationClass == nullptr ||
        std::strlen(valuationClass) > kCodeLength || (*valuationClass != '\0' && IsUnreadableKeyCode(valuationClass)))
        return MDL_INVALID_ARGUMENT;
    *out = PercentText(restPercent) + "," + (InRange(alertPercent) ? PercentText(alertPercent) : std::string()) + "," +
           valuationClass;
    return MDL_OK;
}

// Turns the lines of a section into entries, passing over those that are not entries or that the
// filters do not want. The values stay as text, so it is left to the caller to count and convert
// the fields.
void TStorageHub::ParseSettingsToDataRestOrdVolumeByAvgTurnover(const TSection& lines, const std::string& keyPrefix,
                                                                const std::set<std::string>& classFilter,
                                                                const std::set<std::string>* securityFilter,
                                                                std::vector<TRestOrdVolumeLine>& out)
{
    for (const auto& [key, value] : lines)
    {
        if (!keyPrefix.empty() && !StartsWithAnyCase(key, keyPrefix))
            continue;
        // The check above has made sure that the key is at least as long as the prefix, so substr
        // cannot throw.
        const std::string rest = key.substr(keyPrefix.size());
        if (IsBasePeriodKey(rest))
            continue;
        TRestOrdVolumeLine line;
        line.items = SpacelessFieldsOf(value);
        // A line without a rest percentage, such as ",80,", is no entry. Reading items[0] relies
        // on SpacelessFieldsOf giving at least one field.
        if (line.items[0].empty())
            continue;
        // Without the mark, at is npos and substr takes the whole rest as classes.
        const std::size_t at = rest.find(ParamKey(TIniParser::ipc_INSTR_));
        line.classes = KeyPartCodes(rest.substr(0, at));
        if (at != std::string::npos)
            line.securities = KeyPartCodes(rest.substr(at + ParamKey(TIniParser::ipc_INSTR_).size()));
        if (line.classes.empty())
            continue;
        // The line must name each class of the filter but may name more: filter {A} keeps "A,B",
        // filter {A,C} does not. An empty filter keeps every line. std::includes needs both sides
        // sorted in the same order; the filter is a set, and the codes of the line have to come
        // sorted as well.
        if (!std::includes(line.classes.begin(), line.classes.end(), classFilter.begin(), classFilter.end()))
            continue;
        // Null means no filter. A filter that is there also drops the lines without securities, so
        // an empty set would not be the same as null.
        if (securityFilter != nullptr &&
            (line.securities.empty() || !std::includes(line.securities.begin(), line.securities.end(),
                                                       securityFilter->begin(), securityFilter->end())))
            continue;
        out.push_back(std::move(line));
    }
}

// The shared reader behind the global and the template call. missingSection is the answer when
// there is no section, since that means nothing found for the one and a missing template for the
// other. out is written only on MDL_OK.
int32_t TStorageHub::GetSettingListRestOrdVolumeByAvgTurnover(const std::string& sectionName,
                                                              const std::string& keyPrefix,
                                                              const MDL_Array<char*>* classFilter,
                                                              const MDL_Array<char*>* securityFilter,
                                                              MDL_Array<MDL_VolumeRestrictionByAvgTurnover>** out,
                                                              int32_t missingSection) const
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::set<std::string> classes;
    std::set<std::string> securities;
    if (FilterOf(classFilter, classes) != MDL_OK || FilterOf(securityFilter, securities) != MDL_OK)
        return MDL_INVALID_ARGUMENT;
    const TSection* section = FindSection(sectionName.c_str());
    if (section == nullptr)
        return missingSection;
    std::vector<TRestOrdVolumeLine> lines;
    // The pointer is passed as null when the caller gave no security filter; the address of the
    // empty set would drop every entry made for whole classes.
    ParseSettingsToDataRestOrdVolumeByAvgTurnover(*section, keyPrefix, classes,
                                                  securityFilter == nullptr ? nullptr : &securities, lines);
    // An empty result is answered as not found, both for a section without entries and for filters
    // that match none of them.
    if (lines.empty())
        return MDL_NOT_FOUND;
    // A value of more items than the setting has is no entry of it: the
    // list is refused as a whole and nothing is handed out.
    for (const TRestOrdVolumeLine& line : lines)
        if (line.items.size() > 3)
            return MDL_NOT_COMPLETED;
    MDL_Array<MDL_VolumeRestrictionByAvgTurnover>* list =
        m_memory.ConstructArrayVolumeRestrictionByAvgTurnover(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        MDL_VolumeRestrictionByAvgTurnover& item = list->items[i];
        FillCodeBuffers(m_memory, lines[i].classes, item.classList, kCodeLength + 1);
        FillCodeBuffers(m_memory, lines[i].securities, item.instrList, kCodeLength + 1);
        item.restPercent = std::strtod(lines[i].items[0].c_str(), nullptr);
        // A missing alert field and an empty one both give 0, since strtod finds no number in an
        // empty text: "50" and "50,," read the same.
        item.alertPercent = lines[i].items.size() >= 2 ? std::strtod(lines[i].items[1].c_str(), nullptr) : 0;
        strncpy_0(item.valuationClass, lines[i].items.size() >= 3 ? lines[i].items[2] : std::string(),
                  sizeof item.valuationClass);
    }
    *out = list;
    return MDL_OK;
}

// Builds key and value for each entry without touching the settings, so the callers can refuse a
// bad list before they replace anything. After a refusal lines may be half filled and must not be
// used.
int32_t TStorageHub::RestOrdVolumeLinesOf(const MDL_Array<MDL_VolumeRestrictionByAvgTurnover>* list,
                                          std::vector<std::pair<std::string, std::string>>& lines)
{
    if (list == nullptr || (list->count != 0 && list->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // Serves only to find duplicates. It has the type of the section that will take the lines, so
    // two keys clash here exactly when they would clash there; lines keeps the order of the list.
    TSection keys;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        const MDL_VolumeRestrictionByAvgTurnover& entry = list->items[i];
        std::string key;
        if (const int32_t refused = BuildKeyForRestOrdVolume(&entry.classList, &entry.instrList, &key);
            refused != MDL_OK)
            return refused;
        // The field has a fixed size and may be full without a terminating zero; strnlen keeps the
        // read inside it.
        const std::string valuation(entry.valuationClass, strnlen(entry.valuationClass, sizeof entry.valuationClass));
        // The macro may return from this method and fills keys and lines by name, so both have to
        // be declared under these names.
        HUB_REST_ORD_VOLUME_LINE_OR_RETURN(key, entry, valuation)
    }
    return MDL_OK;
}

// Adds one entry under a new key. The key is tested before the value is built, so an entry that is
// there already is answered with MDL_ALREADY_EXISTS even if the percentages are bad as well.
int32_t TStorageHub::AddSettingsToGlobalRestOrdVolumeByAvgTurnover(MDL_SettingsScope scope,
                                                                   const MDL_Array<char*>* classes,
                                                                   const MDL_Array<char*>* securities,
                                                                   double restPercent, double alertPercent,
                                                                   const char* valuationClass)
{
    HUB_VARIANT_OR_RETURN(scope)
    std::string key;
    std::string value;
    if (const int32_t refused = BuildKeyForRestOrdVolume(classes, securities, &key); refused != MDL_OK)
        return refused;
    // A pure lookup: the section is created further down, after the last check, so that a refused
    // call does not leave a new empty section behind.
    const TSection* section = FindSection(GlobalSectionOf(scope).c_str());
    if (section != nullptr && section->count(key) != 0)
        return MDL_ALREADY_EXISTS;
    if (const int32_t refused = BuildValueForRestOrdVolume(restPercent, alertPercent, valuationClass, &value);
        refused != MDL_OK)
        return refused;
    m_parser->FindOrCreateIniSection(GlobalSectionOf(scope))->second.emplace(key, value);
    RebuildRestrictionsCache();
    return MDL_OK;
}

// The template must exist and is not created here. Its section also holds other settings, so the
// entry is stored behind the prefix of the variant.
int32_t TStorageHub::AddSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover(
    MDL_SettingsScope scope, const char* name, const MDL_Array<char*>* classes, const MDL_Array<char*>* securities,
    double restPercent, double alertPercent, const char* valuationClass)
{
    // Has to come before the template lookup, which builds the section name from it.
    if (name == nullptr || *name == '\0')
        return MDL_INVALID_ARGUMENT;
    HUB_VARIANT_OR_RETURN(scope)
    HUB_RESTRICTION_TEMPLATE_SECTION_OR_RETURN(name)
    std::string key;
    std::string value;
    if (const int32_t refused = BuildKeyForRestOrdVolume(classes, securities, &key); refused != MDL_OK)
        return refused;
    // Added after the key is built, because BuildKeyForRestOrdVolume compares the bare key with
    // the name of the base period.
    key = PrefixOf(scope) + key;
    if (section->second.count(key) != 0)
        return MDL_ALREADY_EXISTS;
    if (const int32_t refused = BuildValueForRestOrdVolume(restPercent, alertPercent, valuationClass, &value);
        refused != MDL_OK)
        return refused;
    section->second.emplace(key, value);
    RebuildRestrictionsCache();
    return MDL_OK;
}

// The form for a single class, whose code is the whole key. It makes its own checks instead of
// calling BuildKeyForRestOrdVolume, and here the value is checked before the duplicate.
int32_t TStorageHub::AddClassSettingsToGlobalRestOrdVolumeByAvgTurnover(MDL_SettingsScope scope, const char* classCode,
                                                                        double restPercent, double alertPercent,
                                                                        const char* valuationClass)
{
    if (!InRange(restPercent) || classCode == nullptr || *classCode == '\0')
        return MDL_INVALID_ARGUMENT;
    HUB_VARIANT_OR_RETURN(scope)
    if (IsClassCodeLengthGreaterMaxLength(classCode) ||
        (valuationClass != nullptr && std::strlen(valuationClass) > kCodeLength))
        return MDL_CLASS_CODE_TOO_LONG;
    // A class named like the base period would be stored as a key that the readers do not take for
    // an entry.
    if (IsUnreadablePartCode(classCode) || IsBasePeriodKey(classCode))
        return MDL_INVALID_ARGUMENT;
    std::string value;
    // A null valuation class has passed the length check above and is refused here.
    if (const int32_t refused = BuildValueForRestOrdVolume(restPercent, alertPercent, valuationClass, &value);
        refused != MDL_OK)
        return refused;
    const TSection* section = FindSection(GlobalSectionOf(scope).c_str());
    if (section != nullptr && section->count(classCode) != 0)
        return MDL_ALREADY_EXISTS;
    m_parser->FindOrCreateIniSection(GlobalSectionOf(scope))->second.emplace(classCode, value);
    RebuildRestrictionsCache();
    return MDL_OK;
}

// Replaces all entries of the variant, those with securities included; of the old lines only a
// filled base period stays. An empty list thus clears the entries.
int32_t TStorageHub::SetSettingToGlobalRestOrdVolumeByAvgTurnoverEx(MDL_SettingsScope scope,
                                                                    MDL_Array<MDL_VolumeRestrictionByAvgTurnover>* list)
{
    HUB_VARIANT_OR_RETURN(scope)
    std::vector<std::pair<std::string, std::string>> lines;
    // Has to come before FindOrCreateIniSection, so that a refused list neither creates the
    // section nor changes it.
    if (const int32_t refused = RestOrdVolumeLinesOf(list, lines); refused != MDL_OK)
        return refused;
    const auto section = m_parser->FindOrCreateIniSection(GlobalSectionOf(scope));
    TSection written;
    const std::string& basePeriod = ParamKey(TIniParser::ipcBasePeriod);
    // Put in first. No new line can take its place, since BuildKeyForRestOrdVolume refuses a key
    // that reads as the base period.
    if (const auto kept = section->second.find(basePeriod); kept != section->second.end() && !kept->second.empty())
        written.emplace(kept->first, kept->second);
    for (const auto& [key, value] : lines)
        written.emplace(key, value);
    section->second = std::move(written);
    RebuildRestrictionsCache();
    return MDL_OK;
}

// Replaces the entries of one variant in a template; its other settings and the entries of the
// other variant stay. An empty name is not refused as such but looked up like any other.
int32_t TStorageHub::SetSettingsToRestrictionTemplateRestOrdVolumeByAvgTurnover(
    MDL_SettingsScope scope, const char* name, MDL_Array<MDL_VolumeRestrictionByAvgTurnover>* list)
{
    HUB_VARIANT_OR_RETURN(scope)
    if (name == nullptr)
        return MDL_INVALID_ARGUMENT;
    HUB_RESTRICTION_TEMPLATE_SECTION_OR_RETURN(name)
    std::vector<std::pair<std::string, std::string>> lines;
    if (const int32_t refused = RestOrdVolumeLinesOf(list, lines); refused != MDL_OK)
        return refused;
    // The reader takes the prefix in any case, so the lines it would read
    // as the variant's go, whatever their case.
    const std::string& prefix = PrefixOf(scope);
    // The new section is put together aside and moved in at the end, so a refusal on the way
    // leaves the template as it was.
    TSection written;
    for (const auto& line : section->second)
        if (!StartsWithAnyCase(line.first, prefix))
            written.insert(line);
    for (const auto& [key, value] : lines)
        if (!written.emplace(prefix + key, value).second)
            return MDL_ALREADY_EXISTS;
    section->second = std::move(written);
    RebuildRestrictionsCache();
    return MDL_OK;
}

// Replaces only the entries that stand for one class. The list is checked before the scope, so a
// bad list in a wrong scope gets the answer for the list.
int32_t TStorageHub::SetSettingListToGlobalRestOrdVolumeByAvgTurnover(MDL_SettingsScope scope,
                                                                      MDL_Array<MDL_VolumeRestriction>* list)
{
    if (list == nullptr || (list->count != 0 && list->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    std::vector<std::pair<std::string, std::string>> lines;
    TSection keys;
    for (uint64_t i = 0; i < list->count; ++i)
    {
        const MDL_VolumeRestriction& entry = list->items[i];
        // Both codes are fields of fixed size that may lack a terminating zero, so strnlen limits
        // the read.
        const std::string classCode(entry.classCode, strnlen(entry.classCode, sizeof entry.classCode));
        const std::string valuation(entry.valuationClass, strnlen(entry.valuationClass, sizeof entry.valuationClass));
        if (classCode.empty() || !InRange(entry.restPercent))
            return MDL_INVALID_ARGUMENT;
        // Checked here because BuildValueForRestOrdVolume would answer an overlong valuation class
        // as an invalid argument.
        if (valuation.size() > kCodeLength || classCode.size() > kCodeLength)
            return MDL_CLASS_CODE_TOO_LONG;
        if (IsUnreadablePartCode(classCode) || IsBasePeriodKey(classCode))
            return MDL_INVALID_ARGUMENT;
        // The class code is the key as it stands; one class given twice ends the call with
        // MDL_ALREADY_EXISTS.
        HUB_REST_ORD_VOLUME_LINE_OR_RETURN(classCode, entry, valuation)
    }
    HUB_VARIANT_OR_RETURN(scope)
    const auto section = m_parser->FindOrCreateIniSection(GlobalSectionOf(scope));
    // Keeps the lines this list cannot express. A section with "A", "A,B" and the base period,
    // given a list with C alone, ends with "A,B", the base period and "C".
    TSection written;
    for (const auto& line : section->second)
        if (!IsClassKey(line.first))
            written.insert(line);
    for (const auto& [key, value] : lines)
        written.emplace(key, value);
    section->second = std::move(written);
    RebuildRestrictionsCache();
    return MDL_OK;
}

// A period above 0 is stored and any other removes the line, so 0 is the way to clear it.
int32_t TStorageHub::SetBasePeriodToGlobalRestOrdVolumeByAvgTurnover(MDL_SettingsScope scope, int period)
{
    HUB_VARIANT_OR_RETURN(scope)
    const std::string& key = ParamKey(TIniParser::ipcBasePeriod);
    auto section = m_parser->FindIniSection(GlobalSectionOf(scope));
    if (period > 0)
    {
        // The section is created only when there is a period to store; clearing a period does not
        // bring an empty section into being.
        if (!m_parser->IsSectionExist(section))
            section = m_parser->FindOrCreateIniSection(GlobalSectionOf(scope));
        // Capped at 365: 400 is stored as 365, without an error.
        m_parser->SetIniParam(section, key, std::to_string(std::min(period, 365)));
    }
    else if (m_parser->IsSectionExist(section))
    {
        section->second.erase(key);
    }
    // Runs also when there was nothing to erase, unlike in the remove calls, which answer
    // MDL_NOT_FOUND before they get here.
    RebuildRestrictionsCache();
    return MDL_OK;
}

int32_t TStorageHub::GetSettingListFromGlobalRestOrdVolumeByAvgTurnoverEx(
    MDL_SettingsScope scope, const MDL_Array<char*>* classFilter, const MDL_Array<char*>* securityFilter,
    MDL_Array<MDL_VolumeRestrictionByAvgTurnover>** out)
{
    // The empty prefix makes the reader take each key whole, as the global section stores it.
    HUB_VARIANT_OR_RETURN(scope)
    return GetSettingListRestOrdVolumeByAvgTurnover(GlobalSectionOf(scope), std::string(), classFilter, securityFilter,
                                                    out, MDL_NOT_FOUND);
}

int32_t TStorageHub::GetSettingListFromRestrictionTemplateRestOrdVolumeByAvgTurnover(
    MDL_SettingsScope scope, const char* name, const MDL_Array<char*>* classFilter,
    const MDL_Array<char*>* securityFilter, MDL_Array<MDL_VolumeRestrictionByAvgTurnover>** out)
{
    HUB_VARIANT_OR_RETURN(scope)
    if (name == nullptr)
        return MDL_INVALID_ARGUMENT;
    // A missing section means a missing template, so that is the answer passed along. An empty
    // name is looked up and not refused.
    return GetSettingListRestOrdVolumeByAvgTurnover(RestrictionTemplateSectionName(name), PrefixOf(scope), classFilter,
                                                    securityFilter, out, MDL_TEMPLATE_MISSING);
}

// Tells two cases of 0 apart by the answer: MDL_NOT_FOUND when the section is missing, MDL_OK when
// the section is there without a period. A refused scope leaves out unwritten.
int32_t TStorageHub::GetBasePeriodFromGlobalRestOrdVolumeByAvgTurnover(MDL_SettingsScope scope, int* out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    HUB_VARIANT_OR_RETURN(scope)
    const TSection* section = FindSection(GlobalSectionOf(scope).c_str());
    if (section == nullptr)
    {
        *out = 0;
        return MDL_NOT_FOUND;
    }
    // The stored text is converted as it is: the cap of 365 belongs to the setter and is not
    // applied on reading.
    const DL::TIniFound value = TIniParser::FindParam(section, TIniParser::ipcBasePeriod);
    *out = value == nullptr ? 0 : static_cast<int>(std::strtol(value->c_str(), nullptr, 10));
    return MDL_OK;
}

// Hands out the entries of single classes only; those for several classes or with securities come
// from the Ex call. This is the reading side of SetSettingListToGlobalRestOrdVolumeByAvgTurnover.
int32_t TStorageHub::GetSettingListFromGlobalRestOrdVolumeByAvgTurnover(MDL_SettingsScope scope,
                                                                        MDL_Array<MDL_VolumeRestriction>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    HUB_VARIANT_OR_RETURN(scope)
    const TSection* section = FindSection(GlobalSectionOf(scope).c_str());
    if (section == nullptr || section->empty())
        return MDL_NOT_FOUND;
    // Collected before the array is built, so its size is known and a bad line further on ends the
    // call before anything is constructed.
    std::vector<std::pair<std::string, std::vector<std::string>>> entries;
    for (const auto& [key, value] : *section)
    {
        if (!IsClassKey(key))
            continue;
        std::vector<std::string> items = BoardListToVector(value.c_str(), ',', false);
        // One class line with no items or more than three refuses the list as a whole. At least
        // one item is also what lets items[0] be read below.
        if (items.empty() || items.size() > 3)
            return MDL_NOT_COMPLETED;
        entries.emplace_back(key, std::move(items));
    }
    // The section may hold lines and still have none for a single class, such as the base period
    // alone.
    if (entries.empty())
        return MDL_NOT_FOUND;
    MDL_Array<MDL_VolumeRestriction>* list = m_memory.ConstructArrayVolumeRestriction(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        MDL_VolumeRestriction& item = list->items[i];
        const std::vector<std::string>& items = entries[i].second;
        strncpy_0(item.classCode, entries[i].first, sizeof item.classCode);
        item.restPercent = std::strtod(items[0].c_str(), nullptr);
        // The alert and the valuation class may be missing from a short line; they are then handed
        // out as 0 and as an empty text.
        item.alertPercent = items.size() >= 2 ? std::strtod(items[1].c_str(), nullptr) : 0;
        strncpy_0(item.valuationClass, items.size() >= 3 ? items[2] : std::string(), sizeof item.valuationClass);
    }
    *out = list;
    return MDL_OK;
}

// Builds the key just as the add call does and erases that one line. The codes therefore have to
// come in the order in which they were added; this is no filter, and classes A do not remove
// "A,B".
int32_t TStorageHub::RemoveSettingsFromGlobalRestOrdVolumeByAvgTurnover(MDL_SettingsScope scope,
                                                                        const MDL_Array<char*>* classes,
                                                                        const MDL_Array<char*>* securities)
{
    HUB_VARIANT_OR_RETURN(scope)
    const auto section = m_parser->FindIniSection(GlobalSectionOf(scope));
    // Without the section the answer is MDL_NOT_FOUND even if the codes are bad, since the key is
    // built afterwards.
    if (!m_parser->IsSectionExist(section))
        return MDL_NOT_FOUND;
    std::string key;
    if (const int32_t refused = BuildKeyForRestOrdVolume(classes, securities, &key); refused != MDL_OK)
        return refused;
    if (section->second.erase(key) == 0)
        return MDL_NOT_FOUND;
    // Reached only after a line has really gone, so a call that finds nothing does not cost a
    // rebuild.
    RebuildRestrictionsCache();
    return MDL_OK;
}

// The template counterpart: the key is built in the same way and looked up behind the prefix of
// the variant, so the other variant's entry for the same codes stays.
int32_t TStorageHub::RemoveSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover(MDL_SettingsScope scope,
                                                                                     const char* name,
                                                                                     const MDL_Array<char*>* classes,
                                                                                     const MDL_Array<char*>* securities)
{
    if (name == nullptr || *name == '\0')
        return MDL_INVALID_ARGUMENT;
    HUB_VARIANT_OR_RETURN(scope)
    HUB_RESTRICTION_TEMPLATE_SECTION_OR_RETURN(name)
    std::string key;
    if (const int32_t refused = BuildKeyForRestOrdVolume(classes, securities, &key); refused != MDL_OK)
        return refused;
    // Erases by the prefix as the add and set calls write it, and does not search for prefixes in
    // other letter cases as the replacing call does.
    if (section->second.erase(PrefixOf(scope) + key) == 0)
        return MDL_NOT_FOUND;
    RebuildRestrictionsCache();
    return MDL_OK;
}

// Removes the line whose key is the class code alone; entries that name the class among others, or
// with securities, stay.
int32_t TStorageHub::RemoveClassSettingsFromGlobalRestOrdVolumeByAvgTurnover(MDL_SettingsScope scope,
                                                                             const char* classCode)
{
    if (classCode == nullptr || *classCode == '\0')
        return MDL_INVALID_ARGUMENT;
    if (IsClassCodeLengthGreaterMaxLength(classCode))
        return MDL_CLASS_CODE_TOO_LONG;
    HUB_VARIANT_OR_RETURN(scope)
    const auto section = m_parser->FindIniSection(GlobalSectionOf(scope));
    // The order matters: the iterator may be used only once the section is known to exist, and ||
    // stops before erase when it does not.
    if (!m_parser->IsSectionExist(section) || section->second.erase(classCode) == 0)
        return MDL_NOT_FOUND;
    RebuildRestrictionsCache();
    return MDL_OK;
}

// Drops the entries but keeps the section itself and a filled base period. When there were no
// entries the answer is still MDL_OK.
int32_t TStorageHub::RemoveAllSettingsFromGlobalRestOrdVolumeByAvgTurnover(MDL_SettingsScope scope)
{
    HUB_VARIANT_OR_RETURN(scope)
    const auto section = m_parser->FindIniSection(GlobalSectionOf(scope));
    if (!m_parser->IsSectionExist(section))
        return MDL_NOT_FOUND;
    TSection kept;
    // The line is copied before the section is overwritten, as the iterator leads into the old
    // contents.
    if (const auto basePeriod = section->second.find(ParamKey(TIniParser::ipcBasePeriod));
        basePeriod != section->second.end() && !basePeriod->second.empty())
        kept.insert(*basePeriod);
    section->second = std::move(kept);
    RebuildRestrictionsCache();
    return MDL_OK;
}

// Clears one variant in a template and leaves its other lines. A template without such entries is
// answered with MDL_OK, and only a missing template is an error.
int32_t TStorageHub::RemoveAllSettingsFromRestrictionTemplateRestOrdVolumeByAvgTurnover(MDL_SettingsScope scope,
                                                                                        const char* name)
{
    HUB_VARIANT_OR_RETURN(scope)
    if (name == nullptr)
        return MDL_INVALID_ARGUMENT;
    HUB_RESTRICTION_TEMPLATE_SECTION_OR_RETURN(name)
    const std::string& prefix = PrefixOf(scope);
    // The loop header has no step of its own: erase returns the next line, and an erased iterator
    // must not be advanced. Keys are matched in any case, as the reader does.
    for (auto line = section->second.begin(); line != section->second.end();)
        line = StartsWithAnyCase(line->first, prefix) ? section->second.erase(line) : std::next(line);
    RebuildRestrictionsCache();
    return MDL_OK;
}
#undef HUB_RESTRICTION_TEMPLATE_SECTION_OR_RETURN
#undef HUB_VARIANT_OR_RETURN
#undef HUB_REST_ORD_VOLUME_LINE_OR_RETURN
} // namespace DL
