// The engine's questions about tags: which boards a tag adds, how a tag
// relates to the main tag of a client's limit, whether a class uses the
// additional locked boards, and the commitment tags of the firm.
#include "StorageHub.h"

#include "HubRowHelpers.h"
#include "StringUtils.h"
#include "TIniSettingCacheMargin.h"

#include <cstring>

namespace DL
{
namespace
{
using TTagBoards = std::map<std::string, std::set<std::string>, StringMapComparerFunc>;

constexpr std::size_t kTagTextSize = 5;

const std::set<std::string>& BoardsOf(const TTagBoards& boards, const std::string& tag)
{
    static const std::set<std::string> kNone;
    const auto found = boards.find(tag);
    return found == boards.end() ? kNone : found->second;
}

// A tag or a code of a comma list of the section: the reader drops blanks
// and would split at a comma.
bool IsStorableListCode(const char* code)
{
    return !IsNullOrEmpty(code) && IsStorableText(code) && std::strchr(code, ' ') == nullptr;
}

bool ListsCode(const TTagToStrListStorage& storage, const std::string& tag, const std::string& code)
{
    const auto list = storage.GetStorage().find(tag);
    return list != storage.GetStorage().end() && list->second.GetData().count(code) != 0;
}
} // namespace

bool TStorageHub::IsAddREPOBoards(const std::string& tag, const std::string& board) const
{
    return BoardsOf(m_addRepoBoards, tag).count(board) != 0;
}

const std::set<std::string>& TStorageHub::GetAddREPOBoards(const std::string& tag) const
{
    return BoardsOf(m_addRepoBoards, tag);
}

const std::set<std::string>& TStorageHub::GetAddLockedBoards(const std::string& tag) const
{
    return BoardsOf(m_addLockedBoards, tag);
}

const std::set<std::string>& TStorageHub::GetAddZadolgBoards(const std::string& tag) const
{
    return BoardsOf(m_addZadolgBoards, tag);
}

bool TStorageHub::IsAddNonMarginalBoard(const std::string& tag, const std::string& board) const
{
    return m_addNonMarginalBoardTags.IsInSettings(tag, board);
}

bool TStorageHub::UseAddLockedBoards(TClientSettingsData& context, const char* classCode) const
{
    const std::string upper = classCode == nullptr ? std::string() : StrUpper(classCode);
    const TClientMarginRestrictions* record = GetPClientMarginRestrictions(context);
    if (record != nullptr)
    {
        const auto base = record->find(0);
        if (base != record->end() && !base->second.m_lockedBoardsClasses.IsEmpty())
            return base->second.m_lockedBoardsClasses.IsStringInList(upper);
    }
    // No list names any class: every class uses the additional boards.
    return m_addLockedBoardsClasses.IsEmpty() || m_addLockedBoardsClasses.IsStringInList(upper);
}

int TStorageHub::GetTypeOfTag(TClientSettingsData& context, const std::string& mainTag, const char* tag,
                              int limitKind) const
{
    if (IsNullOrEmpty(tag) || mainTag.empty())
        return 0;
    const TClientMarginRestrictions* record = GetPClientMarginRestrictions(context);
    if (record == nullptr || record->begin() == record->end())
        return 0;
    auto taken = record->find(limitKind);
    const auto base = record->find(0);
    if (taken == record->end())
        taken = base;
    if (taken == record->end())
        return 0;
    bool searchedGlobally = false;
    bool known = IsMainTagFoundInSettings(mainTag, taken->second, record, &searchedGlobally);
    if (!known && searchedGlobally && base != record->end() && taken != base)
        known = IsMainTagFoundInSettings(mainTag, base->second, record, nullptr);
    if (!known)
        return 0;
    const std::string code(tag);
    if (StrUpper(code) == StrUpper(mainTag))
        return 1;
    if (ListsCode(m_addLimitBoardsTags, mainTag, code))
        return 2;
    if (BoardsOf(m_addRepoBoards, mainTag).count(code) != 0)
        return 3;
    if (BoardsOf(m_addLockedBoards, mainTag).count(code) != 0)
        return 4;
    if (BoardsOf(m_addZadolgBoards, mainTag).count(code) != 0)
        return 5;
    if (m_addNonMarginalBoardTags.IsInSettings(mainTag, code))
        return m_brokerCommissionTags.count(code) != 0 ? 7 : 6;
    return 0;
}

int32_t TStorageHub::GetCommitmentTagsFromGlobal(MDL_Array<MDL_StringListToTag>** out)
{
    if (out == nullptr)
        return MDL_INVALID_ARGUMENT;
    if (m_addZadolgBoards.empty())
        return MDL_NOT_FOUND;
    MDL_Array<MDL_StringListToTag>* list = m_memory.ConstructArrayClassListToTag(m_addZadolgBoards.size());
    std::size_t i = 0;
    for (const auto& [tag, tags] : m_addZadolgBoards)
    {
        MDL_StringListToTag& item = list->items[i++];
        strncpy_0(item.tag, tag, sizeof item.tag);
        m_memory.ConstructArrayStringsByRef(item.list, tags.size(), kTagTextSize);
        if (item.list.count != 0)
            StdContainerToMdlContainer(tags, item.list.items, item.list.items + item.list.count, kTagTextSize - 1);
    }
    *out = list;
    return MDL_OK;
}

int32_t TStorageHub::SetCommitmentTagsToGlobal(MDL_Array<MDL_StringListToTag>* tags)
{
    if (tags == nullptr || (tags->count != 0 && tags->items == nullptr))
        return MDL_INVALID_ARGUMENT;
    // Every record is checked before the map is touched. A tag is a key of
    // the section and its codes a comma list the reader trims, so a text it
    // would not read back as given is refused, and so is a tag written twice
    // (in any case), which the reader would take once.
    TTagBoards written;
    for (uint64_t i = 0; i < tags->count; ++i)
    {
        const MDL_StringListToTag& record = tags->items[i];
        const std::string tag(record.tag, strnlen(record.tag, sizeof record.tag));
        if (tag.size() >= kTagTextSize)
            return MDL_TAG_TOO_LONG;
        if (record.list.count != 0 && record.list.items == nullptr)
            return MDL_INVALID_ARGUMENT;
        std::set<std::string> codes;
        for (uint64_t k = 0; k < record.list.count; ++k)
        {
            const char* code = record.list.items[k];
            if (code == nullptr)
                return MDL_INVALID_ARGUMENT;
            if (std::strlen(code) >= kTagTextSize)
                return MDL_TAG_TOO_LONG;
            if (!IsStorableListCode(code))
                return MDL_INVALID_ARGUMENT;
            codes.insert(code);
        }
        if (!IsStorableListCode(tag.c_str()) || !written.emplace(tag, std::move(codes)).second)
            return MDL_INVALID_ARGUMENT;
    }
    m_addZadolgBoards = std::move(written);
    // The tags of the firm are derived from the sections and this map.
    SectionIndexesEdited();
    return MDL_OK;
}
} // namespace DL
