// The engine's questions about tags: which boards a tag adds, how a tag
// relates to the main tag of a client's limit, whether a class uses the
// additional locked boards, and the commitment tags of the firm.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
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
    return HandOutEach(
        out, m_addZadolgBoards, [&](std::size_t count) { return m_memory.ConstructArrayClassListToTag(count); },
        [&](MDL_StringListToTag& item, const auto& entry)
        {
            strncpy_0(item.tag, entry.first, sizeof item.tag);
            FillCodeBuffers(m_memory, entry.second, item.list, kTagTextSize);
        });
}

int32_t TStorageHub::SetCommitmentTagsToGlobal(MDL_Array<MDL_StringListToTag>* tags)
{
    // Every record is checked before the map is touched. A tag is a key of
    // the section and its codes a comma list the reader trims, so a text it
    // would not read back as given is refused, and so is a tag written twice
    // (in any case), which the reader would take once.
    TTagBoards written;
    const auto takeCode = [](const char* code) -> int32_t
    {
        if (code == nullptr)
            return MDL_INVALID_ARGUMENT;
        if (std::strlen(code) >= kTagTextSize)
            return MDL_TAG_TOO_LONG;
        return IsStorableListCode(code) ? MDL_OK : MDL_INVALID_ARGUMENT;
    };
    const int32_t taken =
        ForEachItem(tags,
                    [&](const MDL_StringListToTag& record) -> int32_t
                    {
                        const std::string tag(record.tag, strnlen(record.tag, sizeof record.tag));
                        if (tag.size() >= kTagTextSize)
                            return MDL_TAG_TOO_LONG;
                        std::set<std::string> codes;
                        const int32_t listed = ForEachItem(&record.list,
                                                           [&](const char* code)
                                                           {
                                                               const int32_t refused = takeCode(code);
                                                               if (refused == MDL_OK)
                                                                   codes.insert(code);
                                                               return refused;
                                                           });
                        if (listed != MDL_OK)
                            return listed;
                        if (!IsStorableListCode(tag.c_str()) || !written.emplace(tag, std::move(codes)).second)
                            return MDL_INVALID_ARGUMENT;
                        return MDL_OK;
                    });
    if (taken != MDL_OK)
        return taken;
    m_addZadolgBoards = std::move(written);
    // The tags of the firm are derived from the sections and this map.
    SectionIndexesEdited();
    return MDL_OK;
}
} // namespace DL
