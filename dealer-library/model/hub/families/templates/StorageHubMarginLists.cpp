// The negotiated-deal classes and the tags of trading modes of the global
// settings, a client's own margin section and a margin template. An edit of
// a client or template writes the keys of its limit-kind-0 section in the
// form the reader takes back and has the section's settings read again; an
// edit of the global settings replaces the hub's lists (and the global
// margin body's tags), from which the global sections are written. So the
// getters, the bodies the margin engine reads and the saved text agree at
// once.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "CodeLists.h"
#include "HubRowHelpers.h"
#include "StringUtils.h"
#include "TIniSettingCacheMargin.h"

#include <cstring>

namespace DL
{
namespace
{
constexpr std::size_t kCodeLength = 12;
constexpr std::size_t kTagField = 5;

bool StartsWith(const std::string& text, const std::string& head)
{
    return text.compare(0, head.size(), head) == 0;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A code of a comma list in a margin section: 0, or 3 for a null, empty
// or unstorable code (the reader drops blanks).
int32_t CheckListCode(const char* code)
{
    if (IsNullOrEmpty(code) || !IsStorableText(code) || std::strchr(code, ' ') != nullptr)
        return MDL_INVALID_ARGUMENT;
    return MDL_OK;
}

// Each class of codes, checked (a list code of the code length at most),
// handed to take, which may refuse it; 3 for a list whose items are
// missing, otherwise the first refusal, or 0.
template <class Take>
int32_t TakeClassCodes(const MDL_Array<char*>* codes, Take take)
{
    if (codes == nullptr || (codes->count != 0 && codes->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    for (uint64_t i = 0; i < codes->count; ++i)
    {
        if (const int32_t checked = CheckListCode(codes->items[i]); checked != MDL_OK)
            return checked;
        if (std::strlen(codes->items[i]) > kCodeLength)
            return MDL_CLASS_CODE_TOO_LONG;
        if (const int32_t refused = take(codes->items[i]); refused != MDL_OK)
            return refused;
    }
    return MDL_OK;
}

} // namespace

// ---- Negotiated-deal classes ----

int32_t TStorageHub::GetNegDealClasses_Body(const char* code, int scope, MDL_Array<char*>** out)
{
    HUB_MARGIN_OUT_BODY_OR_RETURN(out, code, scope)
    return HandOutCodes(body->m_negDealClasses, out, MDL_NOT_FOUND);
}

int32_t TStorageHub::SetNegDealClasses_Body(const char* code, int scope, const MDL_Array<char*>* codes)
{
    // The reader takes the classes in upper case, each once, sorted.
    std::set<std::string> classes;
    if (const int32_t refused = TakeClassCodes(codes,
                                               [&](const char* code)
                                               {
                                                   classes.insert(StrUpper(code));
                                                   return MDL_OK;
                                               });
        refused != MDL_OK)
        return refused;
    HUB_MARGIN_SECTION_OR_RETURN(code, scope)
    // Every key the reader adds to the classes goes, so that none of the old
    // classes comes back on a reload.
    const std::string& key = TIniParser::GetIniParamCode(TIniParser::ipcNegDealClasses);
    const std::string& keyUp = TIniParser::GetIniParamCodeUp(TIniParser::ipcNegDealClasses);
    erase_if(section->second, [&keyUp](const auto& entry) { return StartsWith(StrUpper(entry.first), keyUp); });
    if (!classes.empty())
        m_parser->SetIniParam(section, key, CommaJoined(classes));
    MarginSectionEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::GetNegDealClassesFromClientSettings(const char* clientCode, MDL_Array<char*>** out)
{
    return GetNegDealClasses_Body(clientCode, 1, out);
}

int32_t TStorageHub::GetNegDealClassesFromMarginTemplate(const char* templateName, MDL_Array<char*>** out)
{
    return GetNegDealClasses_Body(templateName, 2, out);
}

int32_t TStorageHub::SetNegDealClassesToClientSettings(const char* clientCode, const MDL_Array<char*>* codes)
{
    return SetNegDealClasses_Body(clientCode, 1, codes);
}

int32_t TStorageHub::SetNegDealClassesToMarginTemplate(const char* templateName, const MDL_Array<char*>* codes)
{
    return SetNegDealClasses_Body(templateName, 2, codes);
}

// ---- Tags of trading modes ----

int32_t TStorageHub::GetTagForTradingModeFromBody(const char* code, int scope, MDL_Array<MDL_StringListToTag>** out)
{
    HUB_MARGIN_OUT_BODY_OR_RETURN(out, code, scope)
    const std::map<std::string, std::set<std::string>> tags(body->m_boardTags.begin(), body->m_boardTags.end());
    return HandOutTagLists(tags, out);
}

int32_t TStorageHub::SetTagForTradingModeToBody(const char* code, int scope, const MDL_Array<MDL_StringListToTag>* tags)
{
    if (tags == nullptr || (tags->count != 0 && tags->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // Every record is checked first. The reader takes a tag in upper case
    // and skips one without classes; two records of a tag would be one key.
    std::map<std::string, std::set<std::string>> written;
    for (uint64_t i = 0; i < tags->count; ++i)
    {
        const MDL_StringListToTag& record = tags->items[i];
        const std::string tag = StrUpper(std::string(record.tag, strnlen(record.tag, kTagField)));
        if (CheckListCode(tag.c_str()) != MDL_OK || record.list.count == 0 || record.list.items == nullptr)
            return MDL_INVALID_ARGUMENT;
        std::set<std::string> classes;
        for (uint64_t k = 0; k < record.list.count; ++k)
        {
            if (const int32_t checked = CheckListCode(record.list.items[k]); checked != MDL_OK)
                return checked;
            classes.insert(record.list.items[k]);
        }
        if (!written.emplace(tag, std::move(classes)).second)
            return MDL_INVALID_ARGUMENT;
    }
    HUB_MARGIN_BODY_OR_RETURN(code, scope)
    HUB_MARGIN_SECTION_OR_RETURN(code, scope)
    // The keys the reader took as tags go (a "_TAG" key it read as another
    // setting stays), then the new ones are written.
    const std::string& suffix = TIniParser::GetPartIniParamCodeUp(TIniParser::pipc_TAG);
    const std::string upperName = StrUpper(section->first);
    const std::size_t marginAt = upperName.find(TIniParser::GetPartIniSectCodeUp(TIniParser::pisc_Margin));
    const std::string owner =
        marginAt == std::string::npos || marginAt < 2 ? std::string() : section->first.substr(2, marginAt - 2);
    auto& ownerBoards = m_tagBoards[owner];
    erase_if(section->second,
             [&](const auto& entry)
             {
                 const std::string upper = StrUpper(entry.first);
                 if (!EndsWith(upper, suffix) ||
                     body->m_boardTags.count(upper.substr(0, upper.size() - suffix.size())) == 0)
                     return false;
                 ownerBoards.erase(entry.first.substr(0, upper.find(suffix)));
                 return true;
             });
    for (const auto& [tag, classes] : written)
    {
        m_parser->SetIniParam(section, tag + suffix, CommaJoined(classes));
        ownerBoards[tag] = classes;
        m_allTags.insert(tag);
    }
    MarginSectionEdited(code, scope);
    return MDL_OK;
}

int32_t TStorageHub::GetTagForTradingModeFromClientSettings(const char* clientCode,
                                                            MDL_Array<MDL_StringListToTag>** out)
{
    return GetTagForTradingModeFromBody(clientCode, 1, out);
}

int32_t TStorageHub::GetTagForTradingModeFromMarginTemplate(const char* templateName,
                                                            MDL_Array<MDL_StringListToTag>** out)
{
    return GetTagForTradingModeFromBody(templateName, 2, out);
}

int32_t TStorageHub::SetTagForTradingModeClientSettings(const char* clientCode, MDL_Array<MDL_StringListToTag>* tags)
{
    return SetTagForTradingModeToBody(clientCode, 1, tags);
}

int32_t TStorageHub::SetTagForTradingModeMarginTemplate(const char* templateName, MDL_Array<MDL_StringListToTag>* tags)
{
    return SetTagForTradingModeToBody(templateName, 2, tags);
}

// ---- The global settings ----

int32_t TStorageHub::SetNegDealClassesToGlobal(const MDL_Array<char*>* codes)
{
    // Each class is a key of the global section: two spellings of one key
    // would be one line.
    std::set<std::string> classes;
    std::set<std::string> keys;
    if (const int32_t refused = TakeClassCodes(codes,
                                               [&](const char* code) {
                                                   return classes.insert(code).second &&
                                                                  !keys.insert(StrUpper(code)).second
                                                              ? MDL_INVALID_ARGUMENT
                                                              : MDL_OK;
                                               });
        refused != MDL_OK)
        return refused;
    m_negDealClasses = std::move(classes);
    return MDL_OK;
}

int32_t TStorageHub::GetTagForTradingModeFromGlobal(MDL_Array<MDL_StringListToTag>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    // The codes with the prefixes ("SM*") a tag lists.
    std::map<std::string, std::set<std::string>> tags;
    for (const auto& [tag, codes] : m_boardTags.GetStorage())
    {
        const std::vector<std::string> items = BoardListToVector(codes.AsString().c_str(), ',', false);
        tags[tag].insert(items.begin(), items.end());
    }
    return HandOutTagLists(tags, out);
}

int32_t TStorageHub::SetTagForTradingModeToGlobal(MDL_Array<MDL_StringListToTag>* tags)
{
    if (tags == nullptr || (tags->count != 0 && tags->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // Every record is checked first, its tag before its classes. A tag is a
    // key of the global section, so two spellings of it would be one line.
    std::map<std::string, std::set<std::string>> written;
    std::set<std::string> keys;
    for (uint64_t i = 0; i < tags->count; ++i)
    {
        const MDL_StringListToTag& record = tags->items[i];
        const std::string tag(record.tag, strnlen(record.tag, kTagField));
        if (tag.size() > 4)
            return MDL_TAG_TOO_LONG;
        if (CheckListCode(tag.c_str()) != MDL_OK || (record.list.count != 0 && record.list.items == nullptr))
            return MDL_INVALID_ARGUMENT;
        std::set<std::string> classes;
        for (uint64_t k = 0; k < record.list.count; ++k)
        {
            if (const int32_t checked = CheckListCode(record.list.items[k]); checked != MDL_OK)
                return checked;
            if (std::strlen(record.list.items[k]) > kCodeLength)
                return MDL_CLASS_CODE_TOO_LONG;
            classes.insert(record.list.items[k]);
        }
        if (!keys.insert(StrUpper(tag)).second)
            return MDL_INVALID_ARGUMENT;
        written.emplace(tag, std::move(classes));
    }
    // The hub's storage, the lists by section and the global margin body
    // take the tags as a reload reads them.
    const std::string section = TIniParser::GetIniSectCode(iscBoardTag);
    m_boardTags = TTagToStrListStorage();
    auto& lists = m_tagListsBySection[section];
    lists.clear();
    TClientMarginRestrictionsBody* global = GlobalBaseBody();
    if (global != nullptr)
        global->m_boardTags.clear();
    for (const auto& [tag, classes] : written)
    {
        const std::string joined = CommaJoined(classes);
        std::string parsedTag;
        m_boardTags.ParseSettingsString(std::make_pair(tag, joined), std::string(), parsedTag);
        lists[tag] = m_boardTags.GetStorage().at(tag).GetData();
        if (global != nullptr && !classes.empty())
            global->m_boardTags[tag] = classes;
    }
    TagListsEdited();
    MarginRecordsEdited();
    return MDL_OK;
}
} // namespace DL
