// The engine's questions about trade accounts: exempt from checks,
// non-margin, add-locked, and the registration of trade accounts under the
// tags whose boards they trade on.
#include "StorageHub.h"

#include "CodeLists.h"
#include "StringUtils.h"

namespace DL
{
bool TStorageHub::IsIgnoreTrdAcc(const char* key, const char* code) const
{
    if (key == nullptr || code == nullptr)
        return false;
    const auto entry = m_ignoreTrdAcc.find(key);
    return entry != m_ignoreTrdAcc.end() && entry->second.count(code) != 0;
}

bool TStorageHub::IsNonMarginTrdAcc(const std::string& mainTag, const std::string& trdAcc) const
{
    return m_specialTradingAccountsTags.IsInSettings(mainTag, trdAcc);
}

bool TStorageHub::IsAddLockedTrdAcc(const std::string& mainTag, const std::string& trdAcc) const
{
    return m_addLockedTrdaccTags.IsInSettings(mainTag, trdAcc);
}

void TStorageHub::FillAddedAccounts(const char* trdAcc, const char* codes)
{
    if (trdAcc == nullptr || *trdAcc == '\0' || codes == nullptr || *codes == '\0')
        return;
    std::set<std::string> given;
    std::size_t from = 0;
    const std::string text(codes);
    while (from <= text.size())
    {
        const std::size_t at = std::min(text.find('|', from), text.size());
        const std::string_view code = Trim(std::string_view(text).substr(from, at - from));
        if (!code.empty())
            given.emplace(code);
        from = at + 1;
    }
    for (const auto& [section, tags] : m_tagListsBySection)
    {
        for (const auto& [tag, members] : tags)
        {
            for (const std::string& code : members)
            {
                if (given.count(code) != 0)
                {
                    m_addedAccounts[section][tag].insert(trdAcc);
                    break;
                }
            }
        }
    }
}
} // namespace DL
