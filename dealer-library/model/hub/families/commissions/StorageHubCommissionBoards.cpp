// The lot boards of "SecLotBoard" and the engine's questions about the
// additional non-marginal boards of a class and about the boards the
// margin settings name.
#include "StorageHub.h"

namespace DL
{
void TStorageHub::ParseSectionSecLotBoard(const TSection& section)
{
    // The lines read as the trade-account lists are: a key's first line
    // with a value counts, its codes trimmed.
    ReadTrdAccLines(section, m_secLotBoards);
}

const std::set<std::string>& TStorageHub::GetBaseCursString(const std::string& code) const
{
    static const std::set<std::string> kNone;
    const auto found = m_secLotBoards.find(code);
    return found == m_secLotBoards.end() ? kNone : found->second;
}

void TStorageHub::SettingToStrSecLotBoard(const TSection*, std::string* text) const
{
    text->clear();
    for (const auto& [key, codes] : m_secLotBoards)
    {
        *text += key + "=";
        const char* separator = "";
        for (const std::string& code : codes)
        {
            *text += separator + code;
            separator = ",";
        }
        *text += "\n";
    }
}

const TFastStrAndPrefixList* TStorageHub::GetAddNonMarginalBoard(const char* classCode) const
{
    if (classCode == nullptr)
        return nullptr;
    const auto& lists = m_addNonMarginalBoardTags.GetStorage();
    const auto found = lists.find(classCode);
    return found == lists.end() ? nullptr : &found->second;
}

bool TStorageHub::IsMarketBoardApplicable(const char* board) const
{
    if (board == nullptr)
        return false;
    // Each owner's boards are keyed as its margin settings name them, and
    // that map compares them without regard to case.
    const std::string code(board);
    for (const auto& [owner, boards] : GetTagBoards())
        if (boards.count(code) != 0)
            return true;
    return false;
}
} // namespace DL
