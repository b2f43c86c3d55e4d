/*
 * Keeps a user's addresses, client codes, firms and class permissions in maps and gives the calls
 * to add, find and remove entries. Most of the maps are keyed by class id, while addresses are
 * keyed by a running number and searched by their text. Lookups return a null pointer or the end
 * iterator when there is no entry, and do not create one. The pointers and iterators lead into the
 * record's own map, so removing the entry ends their use.
 */
#include "velcore/records/UserRecords.h"

#include <algorithm>
#include <utility>

#include "RecordMembers.h"

using CLASS_FIRMID_CLIENT_CODE = CInfoUserSecFirm::CLASS_FIRMID_CLIENT_CODE;

#include "UserRecordMembers.def"

namespace
{
// Equal sizes and the entries, taken in key order, pairwise equal.
template <class Map>
bool EntriesEqual(const Map& a, const Map& b)
{
    // The size test has to come first: std::equal gets no end for b and would read past it if b
    // were shorter.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) { return x.second == y.second; });
}
} // namespace

// ---- CInfoAddressIP

std::uint32_t CInfoAddressIP::m_forID = 0;

std::uint32_t CInfoAddressIP::GetNextID()
{
    // The counter steps before it is returned, so the first id is 1. It is static, so all records
    // draw from the same sequence.
    return ++m_forID;
}

bool CInfoAddressIP::AddStringToMap(const std::string& text)
{
    // The whole text must match exactly, case included. A text that is already there uses up no
    // id.
    if (GetConstItByString(text) != m_addresses.end())
        return false;
    m_addresses[GetNextID()] = text;
    return true;
}

bool CInfoAddressIP::AddString(const std::string& text)
{
    return AddStringToMap(text);
}

VelAddressMap::iterator CInfoAddressIP::GetItByString(const std::string& text)
{
    // The map is keyed by id, so finding a text means walking through all entries.
    return std::find_if(m_addresses.begin(), m_addresses.end(), [&](const auto& e) { return e.second == text; });
}

VelAddressMap::const_iterator CInfoAddressIP::GetConstItByString(const std::string& text) const
{
    return std::find_if(m_addresses.begin(), m_addresses.end(), [&](const auto& e) { return e.second == text; });
}

VelAddressMap& CInfoAddressIP::GetMapAddressIP()
{
    return m_addresses;
}

const VelAddressMap& CInfoAddressIP::GetMapAddressIP() const
{
    return m_addresses;
}

void CInfoAddressIP::SetMapAddressIP(const VelAddressMap& addresses)
{
    // The ids come along with the texts; no new ones are drawn from the counter.
    m_addresses = addresses;
}

void CInfoAddressIP::ClearMap()
{
    // The id counter is not reset, so entries added afterwards continue the numbering.
    m_addresses.clear();
}

int CInfoAddressIP::MapEmpty() const
{
    return m_addresses.empty() ? 1 : 0;
}

// ---- CInfoClientCode

CInfoClientCode::CInfoClientCode(CInfoClientCode& other) : m_codes(other.m_codes)
{
}

CInfoClientCode& CInfoClientCode::operator=(const CInfoClientCode& other)
{
    if (!(*this == other))
        m_codes = other.m_codes;
    return *this;
}

void CInfoClientCode::AddClientCode(int classId, const std::string& code)
{
    // The first code of a class creates its set; adding a code that is already there changes
    // nothing.
    m_codes[classId].insert(code);
}

void CInfoClientCode::AddClientCodes(int classId, std::set<std::string>&& codes)
{
    // This replaces the class's whole set and does not merge: with A and B stored, passing C
    // leaves C alone. The caller's set is moved from.
    m_codes[classId] = std::move(codes);
}

void CInfoClientCode::DelClientCode(int classId, const std::string& code)
{
    const auto found = m_codes.find(classId);
    // Removing the last code leaves an empty set behind, so GetVecOfClientCodesForClassID still
    // returns a pointer for the class. ClearClientCodes removes the entry itself, after which the
    // result is null.
    if (found != m_codes.end())
        found->second.erase(code);
}

void CInfoClientCode::ClearClientCodes(int classId)
{
    m_codes.erase(classId);
}

void CInfoClientCode::ClearContainer()
{
    m_codes.clear();
}

std::set<std::string>* CInfoClientCode::GetVecOfClientCodesForClassID(int classId)
{
    const auto found = m_codes.find(classId);
    return found == m_codes.end() ? nullptr : &found->second;
}

const VelClientCodeMap& CInfoClientCode::GetMapOfClientCodes() const
{
    return m_codes;
}

// ---- CInfoUserSecClient

CInfoUserSecClient::CInfoUserSecClient(CInfoUserSecClient& other)
    : m_userId(other.m_userId), m_clientCodes(other.m_clientCodes)
{
}

CInfoUserSecClient& CInfoUserSecClient::operator=(const CInfoUserSecClient& other)
{
    m_userId = other.m_userId;
    // Unconditional: the codes' own assignment skips an equal source anyway.
    m_clientCodes = other.m_clientCodes;
    return *this;
}

// ---- CInfoUserSecFirm

CLASS_FIRMID_CLIENT_CODE::CLASS_FIRMID_CLIENT_CODE(int classId, const std::string& firmId,
                                                   const std::string& clientCode)
    : m_classId(classId), m_firmId(firmId), m_clientCode(clientCode)
{
}
CLASS_FIRMID_CLIENT_CODE::CLASS_FIRMID_CLIENT_CODE(int classId, std::string&& firmId, std::string&& clientCode)
    : m_classId(classId), m_firmId(std::move(firmId)), m_clientCode(std::move(clientCode))
{
}

bool CInfoUserSecFirm::operator==(const CInfoUserSecFirm& other) const
{
    return EntriesEqual(m_firms, other.m_firms) VEL_EQUAL_TERMS(VEL_CINFOUSERSECFIRM_FIELDS);
}

void CInfoUserSecFirm::AddClientCode(int classId, const std::string& code)
{
    // Changes an existing entry only: a class without one is passed over silently, because there
    // is no firm to go with the code. AddInfoFirmIdClientCode is the call that creates entries.
    if (auto* entry = GetFirmIdClientCode(classId))
        entry->m_clientCode = code;
}

void CInfoUserSecFirm::AddInfoFirmIdClientCode(int classId, const std::string& firmId, const std::string& code)
{
    // An existing entry is changed in place, so pointers handed out by GetFirmIdClientCode stay
    // good and see the new values.
    if (auto* entry = GetFirmIdClientCode(classId))
    {
        entry->m_firmId = firmId;
        entry->m_clientCode = code;
    }
    else
        m_firms.emplace(classId, CLASS_FIRMID_CLIENT_CODE(classId, firmId, code));
}

void CInfoUserSecFirm::DelFirmIdClientCode(int classId)
{
    m_firms.erase(classId);
}

CLASS_FIRMID_CLIENT_CODE* CInfoUserSecFirm::GetFirmIdClientCode(int classId)
{
    const auto found = m_firms.find(classId);
    return found == m_firms.end() ? nullptr : &found->second;
}

void CInfoUserSecFirm::Clear()
{
    // The cleared user id is -1, not 0.
    m_userId = -1;
    m_firms.clear();
}

// ---- CLASS_PERMS and CInfoUserSecPerm

CLASS_PERMS::CLASS_PERMS(int classId, const std::string& perms) : m_classId(classId), m_perms(perms)
{
}

bool CInfoUserSecPerm::operator==(const CInfoUserSecPerm& other) const
{
    return EntriesEqual(m_classPerms, other.m_classPerms) VEL_EQUAL_TERMS(VEL_CINFOUSERSECPERM_FIELDS);
}

void CInfoUserSecPerm::AddInfoSecPerm(int classId, const std::string& perms)
{
    // The class id is stored twice, as the key and inside the value, and the two must stay the
    // same. An earlier permission text for the class is overwritten.
    m_classPerms[classId] = CLASS_PERMS(classId, perms);
}

void CInfoUserSecPerm::DelClassPerm(int classId)
{
    m_classPerms.erase(classId);
}

CLASS_PERMS* CInfoUserSecPerm::GetClassPerm(int classId)
{
    const auto found = m_classPerms.find(classId);
    return found == m_classPerms.end() ? nullptr : &found->second;
}

_TEMPLATE_PERMS_TYPE CInfoUserSecPerm::GetType(int classId) const
{
    const auto found = m_classPerms.find(classId);
    // A class without an entry and one with an empty text give the same answer.
    if (found == m_classPerms.end() || found->second.m_perms.empty())
        return TEMPLATE_PERMS_NONE;
    const std::string& perms = found->second.m_perms;
    // "S" outranks "C": a text holding both is of the "S" kind.
    if (perms.find('S') != std::string::npos)
        return TEMPLATE_PERMS_SUPER;
    if (perms.find('C') != std::string::npos)
        return TEMPLATE_PERMS_CLIENT;
    // Some text, but neither capital letter. The search is case-sensitive, so "s" ends up here
    // while "CS" has already returned TEMPLATE_PERMS_SUPER.
    return TEMPLATE_PERMS_OTHER;
}

void CInfoUserSecPerm::Clear()
{
    m_state = 0;
    m_userId = -1;
    m_classPerms.clear();
}

// ---- CInfoUserPermNews

bool CInfoUserPermNews::NewsPermExist(const std::string& code) const
{
    return m_agencies.count(code) != 0;
}

// ---- CInfoMivo2Auth and CInfoUser2Auth

bool CInfoMivo2Auth::IsParamEmpty() const
{
    // One filled field out of the three is enough to make this false.
    return m_email.empty() && m_smsPhone.empty() && m_codeWord.empty();
}
