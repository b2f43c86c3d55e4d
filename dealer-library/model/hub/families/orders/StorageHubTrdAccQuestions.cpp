// The engine's questions about trade accounts: exempt from checks,
// non-margin, add-locked, and the registration of trade accounts under the
// tags whose boards they trade on.
#include "StorageHub.h"

#include "../HubFamilyEdits.h"
#include "CodeLists.h"
#include "StringUtils.h"

namespace DL
{
bool TStorageHub::IsIgnoreTrdAcc(const char* key, const char* code) const
{
    // A null key or code answers false here, before either is used as text for the lookups below.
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

// Registers the account under the tags that share at least one code with the given list. With
// codes "A|B", a tag whose members are B and C gets the account, while a tag holding only C gets
// no entry. A null or empty argument changes nothing.
void TStorageHub::FillAddedAccounts(const char* trdAcc, const char* codes)
{
    if (trdAcc == nullptr || *trdAcc == '\0' || codes == nullptr || *codes == '\0')
        return;
    const std::set<std::string> given = TrimmedItemsOf(codes, '|');
    for (const auto& [section, tags] : m_tagListsBySection)
    {
        for (const auto& [tag, members] : tags)
        {
            for (const std::string& code : members)
            {
                if (given.count(code) != 0)
                {
                    m_addedAccounts[section][tag].insert(trdAcc);
                    // One shared code is enough. The break leaves only the walk over this tag's
                    // members, so the tags after it are still tested.
                    break;
                }
            }
        }
    }
}
} // namespace DL
