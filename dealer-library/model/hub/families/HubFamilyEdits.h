// The helpers that the edit bodies of several hub families run through: a
// list handed in walked item by item, the comma lists of a line cut into
// codes, code buffers filled from a set, and a family's lines of a section
// replaced as a whole. Each call keeps its own checks and codes; these only
// carry the walk that is the same for all of them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CodeLists.h"
#include "HubRowHelpers.h"
#include "HubTextLists.h"
#include "MdlTypes.h"
#include "Memory.h"
#include "ShortestNumber.h"
#include "StringUtils.h"
#include "TIniParser.h"
#include "TIniSettingCacheMargin.h"
#include "Tolerance.h"

namespace DL
{
// The library's spelling of a key.
inline const std::string& ParamKey(TIniParser::EIniParamCodeNum code)
{
    return TIniParser::GetIniParamCode(code);
}

// Whether a list handed in can be walked: not null, and its items there
// whenever it counts any.
template <class T>
bool IsWalkable(const MDL_Array<T>* list)
{
    return list != nullptr && (list->count == 0 || list->items != nullptr);
}

// Runs each on the items of a list in order: 3 for a list that cannot be
// walked, else the first answer of each that is not 0 (the items after it
// are not seen), else 0.
template <class T, class Each>
int32_t ForEachItem(const MDL_Array<T>* list, Each each)
{
    if (!IsWalkable(list))
        return MDL_INVALID_ARGUMENT;
    for (uint64_t i = 0; i < list->count; ++i)
        if (const int32_t refused = each(list->items[i]); refused != MDL_OK)
            return refused;
    return MDL_OK;
}

// A code handed in alone: 3 for a null or empty code or one that storable
// refuses, tooLong for one over 12 characters.
template <class Storable>
int32_t CheckStorableCode(const char* code, int32_t tooLong, Storable storable)
{
    if (code == nullptr || *code == '\0')
        return MDL_INVALID_ARGUMENT;
    if (std::strlen(code) > 12)
        return tooLong;
    return storable(code) ? MDL_OK : MDL_INVALID_ARGUMENT;
}

// ForEachItem over a list of codes: a null or empty code is refused with 3
// before each sees it.
template <class Each>
int32_t ForEachCode(const MDL_Array<char*>* list, Each each)
{
    return ForEachItem(list,
                       [&](const char* code) -> int32_t
                       { return code == nullptr || *code == '\0' ? MDL_INVALID_ARGUMENT : each(code); });
}

// Hands out one item an entry of what the hub holds: 3 for a null out, 4
// when it holds nothing; else a list of construct(count) whose items
// fill(item, entry) fills in order.
template <class Item, class Held, class Construct, class Fill>
int32_t HandOutEach(MDL_Array<Item>** out, const Held& held, Construct construct, Fill fill)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (held.empty())
        return MDL_NOT_FOUND;
    MDL_Array<Item>* list = construct(held.size());
    std::size_t i = 0;
    for (const auto& entry : held)
        fill(list->items[i++], entry);
    *out = list;
    return MDL_OK;
}

// The items of text between separators, trimmed, the empty ones dropped.
inline std::set<std::string> TrimmedItemsOf(std::string_view text, char separator)
{
    std::set<std::string> codes;
    std::size_t from = 0;
    while (from <= text.size())
    {
        const std::size_t at = std::min(text.find(separator, from), text.size());
        const std::string_view item = Trim(text.substr(from, at - from));
        if (!item.empty())
            codes.emplace(item);
        from = at + 1;
    }
    return codes;
}

// The codes of a comma list as a board list reads it (every space dropped),
// trimmed, the empty ones dropped.
inline std::set<std::string> BoardCodesOf(const std::string& value)
{
    const std::vector<std::string> items = TrimmedItems(value);
    return std::set<std::string>(items.begin(), items.end());
}

// Takes code out of the comma list of a line (read by codesOf): 4 when the
// list does not hold it; a list left empty takes its line with it.
template <class Section, class Line, class CodesOf>
int32_t RemoveCodeFromLine(Section& section, Line line, const std::string& code, CodesOf codesOf)
{
    std::set<std::string> codes = codesOf(line->second);
    if (codes.erase(code) == 0)
        return MDL_NOT_FOUND;
    if (codes.empty())
        section.erase(line);
    else
        section.assign(line, ListToString(codes, ","));
    return MDL_OK;
}

// A value cut at every comma with every space dropped; the empty fields
// stay, so an empty value is one empty field.
inline std::vector<std::string> SpacelessFieldsOf(const std::string& value)
{
    std::vector<std::string> fields(1);
    for (const char c : value)
    {
        if (c == ',')
            fields.emplace_back();
        else if (c != ' ')
            fields.back() += c;
    }
    return fields;
}

// Makes list hold the codes in order, each in a buffer of width bytes cut
// to width - 1 characters.
template <class Codes>
void FillCodeBuffers(TMemory& memory, const Codes& codes, MDL_Array<char*>& list, std::size_t width)
{
    memory.ConstructArrayStringsByRef(list, codes.size(), width);
    if (list.count != 0)
        StdContainerToMdlContainer(codes, list.items, list.items + list.count, width - 1);
}

// A code the settings text keeps as written inside a comma list: not
// empty, not padded, no control character and none of ";,[]=".
inline bool IsCommaListCode(const char* code)
{
    const std::string text = code;
    return !text.empty() && Trim(text) == std::string_view(text) &&
           std::none_of(text.begin(), text.end(),
                        [](char c) {
                            return static_cast<unsigned char>(c) < 0x20 || c == ';' || c == ',' || c == '[' ||
                                   c == ']' || c == '=';
                        });
}

// The same with each code in a zeroed buffer of length + 1 bytes, cut to
// length characters.
template <class Codes>
int32_t HandOutZeroedCodes(TMemory& memory, const Codes& codes, MDL_Array<char*>** out, std::size_t length)
{
    return HandOutCodeBuffers(memory, codes, out, length + 1,
                              [length](char* buffer, const std::string& code)
                              {
                                  std::memset(buffer, 0, length + 1);
                                  std::memcpy(buffer, code.data(), std::min(code.size(), length));
                              });
}

// The body of a client's margin restrictions for a limit kind, or for kind
// 0 when that kind has none; null when neither is there.
inline const TClientMarginRestrictionsBody* BodyOfLimitKind(const TClientMarginRestrictions& record, int limitKind)
{
    auto found = record.find(limitKind);
    if (found == record.end())
        found = record.find(0);
    return found == record.end() ? nullptr : &found->second;
}

// The codes in order joined by ",", as the section's lists are written.
template <class Range>
std::string CommaJoined(const Range& codes)
{
    std::string text;
    GetRowWithDelimsFromListRows(text, codes.begin(), codes.end(), ",");
    return text;
}

// A margin coefficient in its shortest exact form, or nothing for one that
// is not set (-1). A margin section reads every other value as written, a
// value within the tolerance of zero too, so each must read back as held.
inline std::string MarginCoefficientText(double value)
{
    return value == -1 ? std::string() : DoubleToShortestText(value);
}

// The name of the margin section of a client (scope 1) or a margin
// template (scope 2).
inline std::string MarginSectionName(const char* code, int scope)
{
    std::string name;
    if (scope == 2)
        TIniParser::GetMarginTemplateSectionCode(&name, code, 0);
    else
        TIniParser::GetMarginClientSettingsSectionCode(&name, code, 0);
    return name;
}

// Renames a section, taking it out of its group of sections under the old
// name and putting it back under the new one.
inline void MoveSection(TIniParser& parser, const std::string& from, const std::string& to)
{
    parser.RemoveSectionFromSectionsGroup(parser.FindIniSection(from));
    parser.RenameIniSection(from, to);
    parser.AddSectionIntoSectionsGroup(parser.FindIniSection(to));
}

// Whether key is one of a family's keys: the family's prefix and more.
inline bool BelongsTo(const std::string& key, const std::string& prefix)
{
    return key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0;
}

// The section an edit in scope works on: 0 with it; 1 in the soft scope,
// where nothing is written; missing when the section is not there.
inline int32_t OpenEditedSection(TIniParser& parser, MDL_SettingsScope scope, const std::string& sectionName,
                                 int32_t missing, TIniParser::TSectionIt& section)
{
    if (scope == MDL_SCOPE_SOFT)
        return MDL_NOT_ALLOWED;
    section = parser.FindIniSection(sectionName);
    return parser.IsSectionExist(section) ? MDL_OK : missing;
}

// In a hub call: the security-restrictions record of the client or client
// template named by code, as record; a lookup that fails answers its code.
#define HUB_CLIENT_RECORD_OR_RETURN(code, isTemplate)                                                                  \
    TClientSecurityRestrictions* record = nullptr;                                                                     \
    if (const int32_t found = GetClientTemplateSettings(code, isTemplate, record); found != MDL_OK)                    \
    {                                                                                                                  \
        return found;                                                                                                  \
    }

// Answers the refusal of a check (anything but 0) at once.
#define HUB_RETURN_IF_REFUSED(check)                                                                                   \
    if (const int32_t refused = (check); refused != MDL_OK)                                                            \
    {                                                                                                                  \
        return refused;                                                                                                \
    }

// In a hub call editing a client template: its security-restrictions
// record as record and its section as section; a failed lookup answers its
// code, a missing section 15.
#define HUB_CLIENT_TEMPLATE_FOR_EDIT_OR_RETURN(name)                                                                   \
    TClientSecurityRestrictions* record = nullptr;                                                                     \
    TIniParser::TSectionIt section;                                                                                    \
    if (const int32_t found = ClientTemplateForEdit(name, record, section); found != MDL_OK)                           \
    {                                                                                                                  \
        return found;                                                                                                  \
    }

// In a hub call on a margin body: the body of code in scope as body; a
// failed lookup answers its code (in result).
#define HUB_MARGIN_BODY_OR_RETURN(code, scope)                                                                         \
    int32_t result = MDL_OK;                                                                                           \
    const TClientMarginRestrictionsBody* body = LimitKindsBody(code, scope, result);                                   \
    if (body == nullptr)                                                                                               \
    {                                                                                                                  \
        return result;                                                                                                 \
    }

// The same after a null out is refused with 3.
#define HUB_MARGIN_OUT_BODY_OR_RETURN(out, code, scope)                                                                \
    if (out == nullptr)                                                                                                \
    {                                                                                                                  \
        return MDL_INVALID_ARGUMENT;                                                                                   \
    }                                                                                                                  \
    HUB_MARGIN_BODY_OR_RETURN(code, scope)

// In a hub call editing a margin section: the section of code in scope as
// section; a failed lookup answers its code.
#define HUB_MARGIN_SECTION_OR_RETURN(code, scope)                                                                      \
    TIniParser::TSectionIt section;                                                                                    \
    if (const int32_t found = MarginBaseSection(code, scope, section); found != MDL_OK)                                \
    {                                                                                                                  \
        return found;                                                                                                  \
    }

// An engine query that answers a flag of the context's margin body (false
// without a body).
#define HUB_CONTEXT_BODY_FLAG(query, field)                                                                            \
    bool TStorageHub::query(const TClientSettingsData& context) const                                                  \
    {                                                                                                                  \
        const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);                         \
        return body != nullptr && body->field;                                                                         \
    }

// In a hub getter of a firm-wide "General" setting: 3 for a null out, 4
// while no "General" section has been written.
#define HUB_GENERAL_OUT_OR_RETURN(out)                                                                                 \
    if (out == nullptr)                                                                                                \
    {                                                                                                                  \
        return MDL_INVALID_ARGUMENT;                                                                                   \
    }                                                                                                                  \
    if (!IsGeneralWritten())                                                                                           \
    {                                                                                                                  \
        return MDL_NOT_FOUND;                                                                                          \
    }

// Sets the lines in the section, in order.
inline void SetLines(TIniParser& parser, TIniParser::TSectionIt section, const TFamilyLines& lines)
{
    for (const auto& [key, value] : lines)
        parser.SetIniParam(section, key, value);
}

// The edit of a family of lines of a section as a whole: 3 for a null
// list, missing when the section is not there, else what linesOf(*list,
// lines) refuses; else the lines whose keys isFamilyKey takes go and the
// new lines are set.
template <class List, class LinesOf, class IsFamilyKey>
int32_t ReplaceSectionFamily(TIniParser& parser, const std::string& sectionName, int32_t missing, const List* list,
                             LinesOf linesOf, IsFamilyKey isFamilyKey)
{
    if (list == nullptr)
        return MDL_INVALID_ARGUMENT;
    const auto section = parser.FindIniSection(sectionName);
    if (!parser.IsSectionExist(section))
        return missing;
    TFamilyLines lines;
    if (const int32_t refused = linesOf(*list, lines); refused != MDL_OK)
        return refused;
    for (auto key = section->second.begin(); key != section->second.end();)
        key = isFamilyKey(key->first) ? section->second.erase(key) : std::next(key);
    SetLines(parser, section, lines);
    return MDL_OK;
}

// Sets in a section every line of a text of "key=value" lines.
inline void SetLinesOfText(TIniParser& parser, TIniParser::TSectionIt section, const std::string& text)
{
    SetLines(parser, section, LinesOfText(text));
}

// Gives a section the family's new lines in place of its old ones: the
// lines whose keys begin with keyPrefix go (every line when keepOthers is
// false) and lines come in. 16, with the section as it was, when a new key
// equals (in any case) a key that stays or another new one; a missing
// section is made.
inline int32_t ReplaceFamilyLines(TIniParser& parser, const std::string& sectionName, const std::string& keyPrefix,
                                  bool keepOthers, const TFamilyLines& lines)
{
    auto section = parser.FindIniSection(sectionName);
    TSettingsSection written;
    if (parser.IsSectionExist(section) && keepOthers)
        for (const auto& line : section->second)
            if (!BelongsTo(line.first, keyPrefix))
                written.insert(line);
    for (const auto& [key, value] : lines)
        if (!written.emplace(key, value).second)
            return MDL_ALREADY_EXISTS;
    if (!parser.IsSectionExist(section))
        section = parser.FindOrCreateIniSection(sectionName);
    section->second = std::move(written);
    return MDL_OK;
}
} // namespace DL
