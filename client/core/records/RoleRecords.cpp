/*
 * Compares, orders and searches the records that hold roles, permission templates and market
 * rights. Rights are compared by content and not by order: the role test runs a one-way cover
 * check in both directions, and the market tests look for the elements of one list in the other.
 * Lookups return a pointer into the record's own container, or null when nothing matches, so a
 * caller must not keep it across changes to that container. Client rights get their ids from one
 * counter that all their holders share.
 */
#include "velcore/records/RoleRecords.h"

#include <algorithm>
#include <strings.h>

#include "RecordMembers.h"

using CLASS_PERMS_FIRMID = CInfoTemplate::CLASS_PERMS_FIRMID;
using MARKET_PERMS_FIRMID = CInfoTemplate::MARKET_PERMS_FIRMID;

#include "RoleRecordMembers.def"

namespace
{
// Equal user, equal length, and each element of a found somewhere in b.
template <class Record, class Member>
bool SameElements(const Record& a, const Record& b, Member member)
{
    // Order does not matter: lists 1, 2 and 2, 1 match for the same user. Each element is searched
    // for linearly, so the cost grows with the product of the two lengths.
    const auto& mine = a.*member;
    const auto& theirs = b.*member;
    if (a.m_userId != b.m_userId || mine.size() != theirs.size())
        return false;
    return std::all_of(mine.begin(), mine.end(),
                       [&](const auto& element)
                       { return std::find(theirs.begin(), theirs.end(), element) != theirs.end(); });
}

// A right of value 0 counts as absent: every right of a must be matched
// by an equal one in b unless its value is 0.
bool RightsCovered(const VelRolePerms& a, const VelRolePerms& b)
{
    for (const auto& [permId, data] : a)
    {
        const auto found = b.find(permId);
        // If b lacks right 7, a value of 0 in a passes and a value of 1 fails. A right found in
        // both must be equal as a whole, even when its value is 0.
        if (found == b.end() ? data.m_value != 0 : !(found->second == data))
            return false;
    }
    return true;
}
} // namespace

// ---- CInfoUsersRole

CInfoUsersRole::CInfoUsersRole(int roleId) : m_roleId(roleId)
{
}

bool CInfoUsersRole::operator==(const CInfoUsersRole& other) const
{
    if (!(true VEL_EQUAL_TERMS(VEL_CINFOUSERSROLE_FIELDS)))
        return false;
    // -2 and -1 cover classes without a list.
    if (m_classScope != -2 && m_classScope != -1 && m_classes != other.m_classes)
        return false;
    // Both directions are needed: one pass would miss a right that only the other role holds. Map
    // sizes cannot be compared instead, since rights of value 0 may be stored on one side only.
    return RightsCovered(m_perms, other.m_perms) && RightsCovered(other.m_perms, m_perms);
}

bool CInfoUsersRole::IsSubbroker() const
{
    // Just the lowest bit is read: flags 5 (binary 101) give true, flags 4 give false.
    return (m_flags & 1) != 0;
}

void CInfoUsersRole::SetRoleIdAndUpdateItInPerms(int roleId)
{
    // Each right carries its own copy of the role id. Changing m_roleId alone would leave the
    // rights with the old role.
    m_roleId = roleId;
    for (auto& entry : m_perms)
        entry.second.m_roleId = roleId;
}

// ---- CInfoTemplate

bool CLASS_PERMS_FIRMID::operator<(const CLASS_PERMS_FIRMID& other) const
{
    // Codes that differ only in case rank as equal: "ab" sorts neither before nor after "AB".
    return strcasecmp(m_class.c_str(), other.m_class.c_str()) < 0;
}

bool MARKET_PERMS_FIRMID::operator<(const MARKET_PERMS_FIRMID& other) const
{
    return m_market < other.m_market;
}

CInfoTemplate::CInfoTemplate(const std::string& name) : m_name(name)
{
}

const CLASS_PERMS_FIRMID* CInfoTemplate::FindClass(const std::string& code) const
{
    // The search needs a whole element as its key, but the ordering reads only m_class, so nothing
    // else is filled in.
    CLASS_PERMS_FIRMID key;
    key.m_class = code;
    const auto found = m_classPerms.find(key);
    return found == m_classPerms.end() ? nullptr : &*found;
}

const MARKET_PERMS_FIRMID* CInfoTemplate::FindMarket(int market) const
{
    MARKET_PERMS_FIRMID key;
    key.m_market = market;
    const auto found = m_marketPerms.find(key);
    return found == m_marketPerms.end() ? nullptr : &*found;
}

int CInfoTemplate::GetStateOfWebMivoAndMivoPerms(int state)
{
    // Folds a state into three values: 0 and 1 stay, and anything else, negative numbers included,
    // becomes 2, so both -1 and 5 give 2.
    return state == 0 || state == 1 ? state : 2;
}

int CInfoTemplate::GetCheckStateForWebMivo() const
{
    return GetStateOfWebMivoAndMivoPerms(m_webState);
}

int CInfoTemplate::GetCkeckStateForMivo() const
{
    return GetStateOfWebMivoAndMivoPerms(m_mivoState);
}

// ---- CClassRights

CClassRights::CClassRights(const std::string* classCode, const std::string* perms, const std::string* firmId)
    : m_class(classCode ? *classCode : std::string()), m_perms(perms ? *perms : std::string()),
      m_firmId(firmId ? *firmId : std::string())
{
}

// ---- CMarketPerm

// ---- CInfoMarketsPerm

bool CInfoMarketsPerm::operator==(const CInfoMarketsPerm& other) const
{
    return SameElements(*this, other, &CInfoMarketsPerm::m_markets);
}

CMarketPerm* CInfoMarketsPerm::GetMarketPerm(int market)
{
    const auto found =
        std::find_if(m_markets.begin(), m_markets.end(), [&](const CMarketPerm& e) { return e.m_marketId == market; });
    return found == m_markets.end() ? nullptr : &*found;
}

bool CInfoMarketsPerm::DeleteMarketPerm(int market)
{
    const auto found =
        std::find_if(m_markets.begin(), m_markets.end(), [&](const CMarketPerm& e) { return e.m_marketId == market; });
    // Takes out the first match only; a market that is not in the list gives false and leaves the
    // list alone.
    if (found == m_markets.end())
        return false;
    m_markets.erase(found);
    return true;
}

// ---- CMarketClientPerm

CMarketClientPerm::CMarketClientPerm(int marketId) : m_marketId(marketId)
{
}

CMarketClientPerm& CMarketClientPerm::operator=(const CMarketClientPerm& other)
{
    // Self-assignment alone is skipped; an equal but separate source is still copied.
    if (this != &other)
    {
        VEL_CMARKETCLIENTPERM_FIELDS(VEL_COPY_FIELD)
    }
    return *this;
}

// ---- CInfoMarketsClientsPerm

int CInfoMarketsClientsPerm::m_counter = 0;

CInfoMarketsClientsPerm& CInfoMarketsClientsPerm::operator=(const CInfoMarketsClientsPerm& other)
{
    if (this != &other)
    {
        VEL_CINFOMARKETSCLIENTSPERM_FIELDS(VEL_COPY_FIELD)
    }
    return *this;
}

bool CInfoMarketsClientsPerm::operator==(const CInfoMarketsClientsPerm& other) const
{
    return SameElements(*this, other, &CInfoMarketsClientsPerm::m_clientPerms);
}

CMarketClientPerm* CInfoMarketsClientsPerm::AddMarketClientPerm(CMarketClientPerm& element)
{
    // The id is set before the copy is stored, so the caller's element carries it too. Numbering
    // starts at 0 and runs on across all holders; deleting an element does not give its id back.
    element.m_id = m_counter++;
    m_clientPerms.push_back(element);
    // This is the stored copy: later changes to the caller's element do not reach it.
    return &m_clientPerms.back();
}

bool CInfoMarketsClientsPerm::DeleteMarketClientPerm(const CMarketClientPerm& element)
{
    // The match is on market and client code, not on m_id, so the caller's element needs just
    // those two fields filled.
    const auto found =
        std::find_if(m_clientPerms.begin(), m_clientPerms.end(),
                     [&](const CMarketClientPerm& e)
                     { return e.m_marketId == element.m_marketId && e.m_clientCode == element.m_clientCode; });
    if (found == m_clientPerms.end())
        return false;
    m_clientPerms.erase(found);
    return true;
}

void CInfoMarketsClientsPerm::DeleteMarketClientPermForMarket(int market)
{
    // Unlike the single delete, this takes out all elements of the market, and finding none is no
    // error.
    std::erase_if(m_clientPerms, [&](const CMarketClientPerm& e) { return e.m_marketId == market; });
}

CMarketClientPerm* CInfoMarketsClientsPerm::GetMarketClientPerm(int id)
{
    // Goes by the id that AddMarketClientPerm gave out; 0 is a valid one.
    const auto found = std::find_if(m_clientPerms.begin(), m_clientPerms.end(),
                                    [&](const CMarketClientPerm& e) { return e.m_id == id; });
    return found == m_clientPerms.end() ? nullptr : &*found;
}

CMarketClientPerm* CInfoMarketsClientsPerm::GetMarketClientPerm(int market, const std::string& code)
{
    const auto found =
        std::find_if(m_clientPerms.begin(), m_clientPerms.end(),
                     [&](const CMarketClientPerm& e) { return e.m_marketId == market && e.m_clientCode == code; });
    return found == m_clientPerms.end() ? nullptr : &*found;
}
