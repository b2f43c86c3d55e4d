// The engine's questions about the kind of a trade account under a main
// tag, and the common trade accounts and securities it may trade through.
#include "StorageHub.h"

#include "StringUtils.h"
#include "TIniSettingCacheMargin.h"

namespace DL
{
namespace
{
// The trade-account kinds the engine tells apart.
enum ETrdAccTypes : int
{
    // Answered for an empty tag or account, for a tag the settings do not name, and for an account
    // that no list names when flag is not 0.
    tatNone = 0,
    tatOwn = 1,
    tatLimit = 2,
    tatRepo = 3,
    tatCommon = 4,
    tatLocked = 5,
    tatIgnored = 6
};

// The list of a tag holds the code itself; a pattern with "*" counts not.
bool IsCodeOfTag(const TTagToStrListStorage& storage, const std::string& tag, const std::string& code)
{
    const auto list = storage.GetStorage().find(tag);
    return list != storage.GetStorage().end() && list->second.GetData().count(code) != 0;
}

// Takes the body of the asked kind and falls back to kind 0: a record with kinds 0 and 1 asked for
// kind 2 gives the body of kind 0. Null means that neither is there. The pointer leads into the
// record, so it lasts no longer than the record's entry.
const TClientMarginRestrictionsBody* BodyOfKind(const TClientMarginRestrictions& record, int limitKind)
{
    auto body = record.find(limitKind);
    if (body == record.end())
        body = record.find(0);
    return body == record.end() ? nullptr : &body->second;
}

// Looks at kind 0 alone, so that GetTypeOfTrdAcc can tell whether BodyOfKind has already fallen
// back to it.
const TClientMarginRestrictionsBody* KindZeroBody(const TClientMarginRestrictions& record)
{
    const auto body = record.find(0);
    return body == record.end() ? nullptr : &body->second;
}
} // namespace

// Looks for the tag in the body first and in the global sections second. searchedGlobally reports
// that the second search was made, not that it found something; the caller needs it to decide on a
// look at kind 0.
bool TStorageHub::IsMainTagFoundInSettings(const std::string& mainTag, const TClientMarginRestrictionsBody& body,
                                           const TClientMarginRestrictions* record, bool* searchedGlobally) const
{
    if (searchedGlobally != nullptr)
        *searchedGlobally = false;
    const bool inBody = body.m_boardTags.count(mainTag) != 0 || body.m_secToBoard.count(mainTag) != 0;
    // The body's answer is final when clients are not checked on their own settings, or when the
    // record is the global one itself.
    if (inBody || !m_checkClient || record == m_clientMarginCache->GetGlobalSettings())
        return inBody;
    if (searchedGlobally != nullptr)
        *searchedGlobally = true;
    for (const EIniSectCodeNum section : {iscBoardTag, iscSecToBoard})
    {
        const auto lists = m_tagListsBySection.find(TIniParser::GetIniSectCode(section));
        if (lists != m_tagListsBySection.end() && lists->second.count(mainTag) != 0)
            return true;
    }
    return false;
}

// The first check that matches decides, so the order below is the precedence: own, limit, repo,
// common, locked, ignored, registered. An account listed for a tag both as limit and as repo is
// answered as tatLimit.
int TStorageHub::GetTypeOfTrdAcc(TClientSettingsData& context, const std::string& mainTag, const char* mainTrdAcc,
                                 const std::string& trdAcc, int limitKind, int flag) const
{
    if (mainTag.empty() || trdAcc.empty())
        return tatNone;
    // Needs no settings: the main account is own even for a client without a record or under a tag
    // nobody has configured.
    if (mainTrdAcc != nullptr && trdAcc == mainTrdAcc)
        return tatOwn;
    const TClientMarginRestrictions* record = GetPClientMarginRestrictions(context);
    if (record == nullptr || record->begin() == record->end())
        return tatNone;
    const TClientMarginRestrictionsBody* body = BodyOfKind(*record, limitKind);
    if (body == nullptr)
        return tatNone;
    bool searchedGlobally = false;
    bool known = IsMainTagFoundInSettings(mainTag, *body, record, &searchedGlobally);
    const TClientMarginRestrictionsBody* kindZero = KindZeroBody(*record);
    // A second look, at kind 0, is taken only if the first went as far as the global sections and
    // used another body. For kind 2 with a body of its own that lacks the tag, a tag named under
    // kind 0 still counts as known.
    if (!known && searchedGlobally && kindZero != nullptr && kindZero != body)
        known = IsMainTagFoundInSettings(mainTag, *kindZero, record, nullptr);
    if (!known)
        return tatNone;

    if (IsCodeOfTag(m_addLimitTrdaccTags, mainTag, trdAcc))
        return tatLimit;
    if (IsCodeOfTag(m_addRepoTrdaccTags, mainTag, trdAcc))
        return tatRepo;

    // A client's own common trade accounts take the place of the firm-wide
    // list only where the client is checked on its own settings; a client
    // that names none falls back to the firm-wide list.
    const bool ownSettings = m_checkClient && record != m_clientMarginCache->GetGlobalSettings();
    // An entry for the tag settles the question of common accounts: if it lacks the account, the
    // firm-wide list is not asked. That list is asked only when the body names no common accounts
    // under any tag, so accounts under another tag are enough to shut it out.
    const auto own = body->m_commonTradeAccounts.find(mainTag);
    if (own != body->m_commonTradeAccounts.end())
    {
        if (own->second.count(trdAcc) != 0)
            return tatCommon;
    }
    else if (ownSettings && body->m_commonTradeAccounts.empty() && IsCodeOfTag(m_addCommonTrdaccTags, mainTag, trdAcc))
        return tatCommon;

    if (m_addLockedTrdaccTags.IsInSettings(mainTag, trdAcc))
        return tatLocked;
    const auto ignored = m_ignoreTrdAcc.find(mainTag);
    if (ignored != m_ignoreTrdAcc.end() && ignored->second.count(trdAcc) != 0)
        return tatIgnored;
    // The section name plays no part: an account registered for the tag in any section is own.
    for (const auto& [section, tags] : m_addedAccounts)
    {
        const auto registered = tags.find(mainTag);
        if (registered != tags.end() && registered->second.count(trdAcc) != 0)
            return tatOwn;
    }
    // Under a known tag, flag 0 takes an account that no list names as own; any other flag leaves
    // it without a kind.
    return flag == 0 ? tatOwn : tatNone;
}

bool TStorageHub::UseCommonTrdAcc(TClientSettingsData& context) const
{
    const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);
    return body != nullptr && body->m_useCommonTradeAccount;
}

bool TStorageHub::IsAnySecurityRestricted(TClientSettingsData& context) const
{
    const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);
    return body != nullptr && (!body->m_limitSecuritiesByClass.empty() || !body->m_limitSecuritiesBySecurity.empty());
}

bool TStorageHub::IsAnySecurityShortRestricted(TClientSettingsData& context) const
{
    const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);
    return body != nullptr &&
           (!body->m_restShortSecuritiesByClass.empty() || !body->m_restShortSecuritiesBySecurity.empty());
}

// The first record with this main security wins. The pointer leads into m_commonSecRecs and must
// not be kept across a change of that container.
const TCommonSecRec* TStorageHub::FindBySingleSec(const std::string& code) const
{
    for (const TCommonSecRec& common : m_commonSecRecs)
    {
        if (common.m_mainSecurity == code)
            return &common;
    }
    return nullptr;
}

// A null trdAcc stands for any account, so the first entry of the security is taken.
const TAdditionalSecTrdaccRec* TStorageHub::FindByLeftSec(const std::string& secCode, const char* trdAcc) const
{
    for (const TAdditionalSecTrdaccRec& entry : m_addCommonSecTrdAccRecs)
    {
        if (entry.m_first == secCode && (trdAcc == nullptr || entry.m_second == trdAcc))
            return &entry;
    }
    return nullptr;
}

bool TStorageHub::IsAddCommonSecTrdAcc(const char* secCode1, const char* trdAcc1, const char* secCode2,
                                       const char* trdAcc2) const
{
    // Every comparison below is of exact bytes; a missing code matches no
    // entry, since entries always carry both of theirs.
    if (m_addCommonSecTrdAccEmpty || secCode1 == nullptr || secCode2 == nullptr || trdAcc2 == nullptr)
        return false;
    // An entry matches when both its security and its account do. except is compared by address
    // and leaves out one particular entry, not others equal to it.
    const auto memberOf =
        [](const TCommonSecRec& group, const char* secCode, const char* trdAcc, const TAdditionalSecTrdaccRec* except)
    {
        for (const TAdditionalSecTrdaccRec* entry : group.m_entries)
        {
            if (entry != except && entry->m_first == secCode && entry->m_second == trdAcc)
                return true;
        }
        return false;
    };
    // Once secCode1 is the main security of a group, that group's answer is final, even when it is
    // false; trdAcc1 is not looked at here.
    if (const TCommonSecRec* group = FindBySingleSec(secCode1))
        return memberOf(*group, secCode2, trdAcc2, nullptr);
    if (const TCommonSecRec* group = FindBySingleSec(secCode2))
        return memberOf(*group, secCode1, trdAcc2, nullptr);
    const TAdditionalSecTrdaccRec* found = FindByLeftSec(secCode1, trdAcc1);
    if (found == nullptr || found->m_common == nullptr)
        return false;
    return memberOf(*found->m_common, secCode1, trdAcc2, found);
}

bool TStorageHub::GetCommonTrdAccParams(TClientSettingsData& context, const char* secCode, const char* trdAcc,
                                        const char* commonKey, std::string& out) const
{
    if (IsNullOrEmpty(secCode) || IsNullOrEmpty(trdAcc) || IsNullOrEmpty(commonKey))
        return false;
    // Cleared only after the argument check: a missing argument leaves out as it was, while a
    // later false leaves it empty.
    out.clear();
    const TClientMarginRestrictionsBody* body = GetPClientMarginRestrictionsBody(context);
    if (body == nullptr || !body->m_useCommonTradeAccount)
        return false;
    const auto patterns = body->m_commonTradeAccounts.find(commonKey);
    if (patterns == body->m_commonTradeAccounts.end())
        return false;
    const std::string account(trdAcc);
    bool matches = false;
    for (const std::string& pattern : patterns->second)
    {
        // back() on an empty string is undefined, so an empty pattern has to be passed over first.
        if (pattern.empty())
            continue;
        // A trailing "*" makes the rest a prefix: "AB*" takes "AB1" but not "CAB1", and "*" alone
        // takes every account. Without it the whole account must be equal.
        if (pattern.back() == '*')
            matches = account.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
        else
            matches = pattern == account;
        // Leaving at the first match keeps the result, which the next pattern would overwrite.
        if (matches)
            break;
    }
    if (!matches)
        return false;
    std::string security(secCode);
    // The answer is the security itself unless its entry for this account belongs to a group; then
    // the main security of the group stands in for it.
    if (!m_addCommonSecTrdAccEmpty)
    {
        const TAdditionalSecTrdaccRec* entry = FindByLeftSec(security, trdAcc);
        if (entry != nullptr && entry->m_common != nullptr)
            security = entry->m_common->m_mainSecurity;
    }
    out = security;
    return true;
}
} // namespace DL
