// The maximum position limits of security groups in the global section
// "MaxPositionLimit" and in restriction templates ("MaxPositionLimit_"
// keys). The lines stay in the reader; the restriction cache, which reads
// them for the engine, is built anew after every edit.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "CodeLists.h"
#include "HubOrderLimits.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"

#include <cstdlib>

namespace DL
{
namespace
{
// The longest code in characters; the buffers handed out get one more for the terminating zero.
constexpr std::size_t kCodeLength = 12;

// The result is a set, so two groups of the same codes compare equal whatever the order of the
// codes in the key.
std::set<std::string> GroupOf(const std::string& codes)
{
    return BoardCodesOf(codes);
}

// The value cut at "," with every space dropped, empty fields kept: one
// field sets the long limit when not empty, two fields each limit when its
// field is not empty; any other count sets neither.
void ReadLimits(const std::string& value, MDL_MaxPositionLimit& limit)
{
    // fields[0] is read below without a check, which relies on SpacelessFieldsOf giving at least
    // one field even for an empty value.
    const std::vector<std::string> fields = SpacelessFieldsOf(value);
    limit.isLongPosLimit = limit.isShortPosLimit = false;
    limit.longPosLimit = limit.shortPosLimit = 0;
    if (fields.size() > 2)
        return;
    // The flag is kept apart from the number, so a limit of 0 differs from no limit: "0" sets a
    // long limit of 0, ",50" sets only a short limit of 50, and "100," sets only a long limit of
    // 100.
    limit.isLongPosLimit = !fields[0].empty();
    if (limit.isLongPosLimit)
        limit.longPosLimit = std::strtoll(fields[0].c_str(), nullptr, 10);
    if (fields.size() == 2)
    {
        limit.isShortPosLimit = !fields[1].empty();
        if (limit.isShortPosLimit)
            limit.shortPosLimit = std::strtoll(fields[1].c_str(), nullptr, 10);
    }
}

// The counterpart of ReadLimits. The comma is written even when a side is off, so the side that is
// on keeps its place: a short limit of 50 alone gives ",50", and no limits at all give ",".
std::string LimitsText(const MDL_MaxPositionLimit& limit)
{
    return (limit.isLongPosLimit ? std::to_string(limit.longPosLimit) : std::string()) + "," +
           (limit.isShortPosLimit ? std::to_string(limit.shortPosLimit) : std::string());
}

// The codes of a group handed in: 0, 3 for a null or empty code (or a
// code the key would not read back), 13 for one over 12 characters;
// repeated reports whether a code came twice.
int32_t CollectGroup(const MDL_Array<char*>& list, std::set<std::string>& codes, bool& repeated)
{
    // A repeat is only reported, since the callers treat it differently: setting answers
    // MDL_ALREADY_EXISTS, removing answers MDL_INVALID_ARGUMENT, and reading passes over it.
    repeated = false;
    return ForEachCode(&list,
                       [&](const char* item) -> int32_t
                       {
                           if (IsSecCodeLengthGreaterMaxLength(item))
                               return MDL_SECURITY_CODE_TOO_LONG;
                           if (!codes.insert(item).second)
                               repeated = true;
                           return MDL_OK;
                       });
}
} // namespace

// Fills sectionName before the section is looked up, so the name is set even when the answer is
// MDL_TEMPLATE_MISSING. The template calls go on only after MDL_OK.
int32_t TStorageHub::FindRestrictionTemplateSection(const char* name, std::string& sectionName) const
{
    if (name == nullptr || *name == '\0')
        return MDL_INVALID_ARGUMENT;
    if (IsTemplateCodeLengthGreaterMaxLength(name))
        return MDL_TEMPLATE_CODE_TOO_LONG;
    sectionName = RestrictionTemplateSectionName(name);
    return FindSection(sectionName.c_str()) == nullptr ? MDL_TEMPLATE_MISSING : MDL_OK;
}

// Checks the whole list and turns it into lines before the parser is touched, so a refusal at any
// item leaves the stored limits as they were. An empty list is accepted and goes on with no lines.
int32_t TStorageHub::SetMaxPositionLimit(const MDL_Array<MDL_MaxPositionLimit>* limits, const std::string& keyPrefix,
                                         const std::string& sectionName)
{
    if (limits == nullptr || (limits->count != 0 && limits->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // Spans all groups of the list, since a code may stand in one group only: {A,B} with {B,C} is
    // refused with MDL_ALREADY_EXISTS because of B.
    std::set<std::string> seen;
    std::vector<std::pair<std::string, std::string>> lines;
    for (uint64_t i = 0; i < limits->count; ++i)
    {
        const MDL_MaxPositionLimit& limit = limits->items[i];
        std::set<std::string> group;
        bool repeated = false;
        if (const int32_t refused = CollectGroup(limit.lsInstruments, group, repeated); refused != MDL_OK)
            return refused;
        // A group without codes would be a key the reader does not take
        // for a group; a code the key would not read back is refused too.
        if (group.empty())
            return MDL_INVALID_ARGUMENT;
        for (const std::string& code : group)
            if (IsUnreadableKeyCode(code))
                return MDL_INVALID_ARGUMENT;
        // Adds to what CollectGroup has found: repeated is true for a code that came twice in this
        // group or once in an earlier one.
        for (const std::string& code : group)
            if (!seen.insert(code).second)
                repeated = true;
        if (repeated)
            return MDL_ALREADY_EXISTS;
        // The set hands out its codes sorted, so the key does not depend on the order of the
        // caller: B,A and A,B both end as "A,B" behind the prefix.
        lines.emplace_back(keyPrefix + ListToString(group, ","), LimitsText(limit));
    }
    // A group key equal but for case to a key that stays would not be
    // stored beside it.
    const int32_t done = ReplaceFamilyLines(*m_parser, sectionName, keyPrefix, !keyPrefix.empty(), lines);
    // The engine reads the limits from the cache, so it is rebuilt once the lines are in; a
    // refused edit has changed nothing it would need to pick up.
    if (done == MDL_OK)
        RebuildRestrictionsCache();
    return done;
}

// Finds the line by comparing sets of codes, not key texts, so a key whose codes stand in another
// order is found too. The first line that fits is removed and the search ends.
int32_t TStorageHub::RemoveMaxPositionLimit(const MDL_Array<char*>* group, const std::string& keyPrefix,
                                            const std::string& sectionName)
{
    // Unlike a read, a removal needs a group: none at all is refused, not taken for all groups.
    if (group == nullptr || group->items == nullptr || group->count == 0)
        return MDL_INVALID_ARGUMENT;
    std::set<std::string> wanted;
    bool repeated = false;
    if (const int32_t refused = CollectGroup(*group, wanted, repeated); refused != MDL_OK)
        return refused;
    if (repeated)
        return MDL_INVALID_ARGUMENT;
    const auto section = m_parser->FindIniSection(sectionName);
    if (!m_parser->IsSectionExist(section))
        return MDL_NOT_FOUND;
    for (auto line = section->second.begin(); line != section->second.end(); ++line)
    {
        // Other settings share a template's section, so keys outside the family are passed over.
        // In the global section the prefix is empty and the whole key is the group.
        if (!keyPrefix.empty() && !BelongsTo(line->first, keyPrefix))
            continue;
        // The groups must be equal: asking for {A} does not remove the line of "A,B".
        if (GroupOf(line->first.substr(keyPrefix.size())) == wanted)
        {
            // erase ends the life of the iterator, so the loop has to be left without another
            // step.
            section->second.erase(line);
            RebuildRestrictionsCache();
            return MDL_OK;
        }
    }
    return MDL_NOT_FOUND;
}

// Hands out the groups with their limits, or the one that equals the filter. A section that is not
// there gives an empty list and MDL_OK. out is written at the very end, so a refusal leaves it
// untouched.
int32_t TStorageHub::GetMaxPositionLimit(const MDL_Array<char*>* filter, MDL_Array<MDL_MaxPositionLimit>** out,
                                         const std::string& keyPrefix, const std::string& sectionName) const
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    std::set<std::string> wanted;
    bool repeated = false;
    if (filter != nullptr)
        if (const int32_t refused = CollectGroup(*filter, wanted, repeated); refused != MDL_OK)
            return refused;
    // Holds pointers to the values inside the section, which must therefore stay unchanged until
    // ReadLimits has read them below. The lines are gathered first because the array is built with
    // its final size.
    std::vector<std::pair<std::set<std::string>, DL::TIniFound>> kept;
    if (const TSection* section = FindSection(sectionName.c_str()))
    {
        for (const auto& [key, value] : *section)
        {
            if (!keyPrefix.empty() && !BelongsTo(key, keyPrefix))
                continue;
            std::set<std::string> group = GroupOf(key.substr(keyPrefix.size()));
            // An empty wanted, as a null filter leaves it, keeps every group. group is moved only
            // after the comparison has used it.
            if (wanted.empty() || group == wanted)
                kept.emplace_back(std::move(group), &value);
        }
    }
    MDL_Array<MDL_MaxPositionLimit>* list = m_memory.ConstructArrayMaxPositionLimit(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
    {
        MDL_MaxPositionLimit& item = list->items[i];
        FillCodeBuffers(m_memory, kept[i].first, item.lsInstruments, kCodeLength + 1);
        ReadLimits(*kept[i].second, item);
    }
    *out = list;
    return MDL_OK;
}

// The template calls work in the main scope on a template that is there;
// a failed check answers before the worker runs.
#define HUB_MAIN_SCOPE_TEMPLATE_SECTION(name)                                                                          \
    if (scope != MDL_SCOPE_MAIN)                                                                                       \
        return MDL_NOT_ALLOWED;                                                                                        \
    std::string sectionName;                                                                                           \
    if (const int32_t refused = FindRestrictionTemplateSection(name, sectionName); refused != MDL_OK)                  \
    {                                                                                                                  \
        return refused;                                                                                                \
    }

int32_t TStorageHub::SetMaxPositionLimitToGlobal(MDL_SettingsScope scope, MDL_Array<MDL_MaxPositionLimit>* limits)
{
    if (scope != MDL_SCOPE_MAIN)
        return MDL_NOT_ALLOWED;
    // The empty prefix tells the worker that each key of this section is a bare list of codes.
    return SetMaxPositionLimit(limits, std::string(), TIniParser::GetIniSectCode(iscMaxPositionLimit));
}

int32_t TStorageHub::SetMaxPositionLimitToRestrictionTemplate(MDL_SettingsScope scope, const char* name,
                                                              MDL_Array<MDL_MaxPositionLimit>* limits)
{
    // The macro uses scope by name, declares sectionName and may return, so it has to stand as a
    // statement of its own before sectionName is used.
    HUB_MAIN_SCOPE_TEMPLATE_SECTION(name)
    return SetMaxPositionLimit(limits, TIniParser::GetIniParamCode(TIniParser::ipcMaxPositionLimit_), sectionName);
}

int32_t TStorageHub::RemoveMaxPositionLimitFromGlobal(MDL_SettingsScope scope, const MDL_Array<char*>* group)
{
    if (scope != MDL_SCOPE_MAIN)
        return MDL_NOT_ALLOWED;
    // Comes before the group is looked at: without the section even a null group is answered with
    // MDL_NOT_FOUND.
    if (FindSection(TIniParser::GetIniSectCode(iscMaxPositionLimit).c_str()) == nullptr)
        return MDL_NOT_FOUND;
    return RemoveMaxPositionLimit(group, std::string(), TIniParser::GetIniSectCode(iscMaxPositionLimit));
}

int32_t TStorageHub::RemoveMaxPositionLimitFromRestrictionTemplate(MDL_SettingsScope scope, const char* name,
                                                                   const MDL_Array<char*>* group)
{
    // The scope is checked first, then the template, and the group last, inside the worker.
    HUB_MAIN_SCOPE_TEMPLATE_SECTION(name)
    return RemoveMaxPositionLimit(group, TIniParser::GetIniParamCode(TIniParser::ipcMaxPositionLimit_), sectionName);
}

int32_t TStorageHub::GetMaxPositionLimitFromGlobal(MDL_SettingsScope scope, const MDL_Array<char*>* filter,
                                                   MDL_Array<MDL_MaxPositionLimit>** out)
{
    if (scope != MDL_SCOPE_MAIN)
        return MDL_NOT_ALLOWED;
    // No check for the section here: the worker answers a missing one with an empty list.
    return GetMaxPositionLimit(filter, out, std::string(), TIniParser::GetIniSectCode(iscMaxPositionLimit));
}

int32_t TStorageHub::GetMaxPositionLimitFromRestrictionTemplate(MDL_SettingsScope scope, const char* name,
                                                                const MDL_Array<char*>* filter,
                                                                MDL_Array<MDL_MaxPositionLimit>** out)
{
    // A missing template is refused here with MDL_TEMPLATE_MISSING and does not reach the worker,
    // which would give an empty list for it.
    HUB_MAIN_SCOPE_TEMPLATE_SECTION(name)
    return GetMaxPositionLimit(filter, out, TIniParser::GetIniParamCode(TIniParser::ipcMaxPositionLimit_), sectionName);
}
#undef HUB_MAIN_SCOPE_TEMPLATE_SECTION
} // namespace DL
