/*
 * Gives small reference and settings records their comparison, ordering, copying and lookup. Many
 * comparisons and copies run over a record's field list, so a field left out of the list is left
 * out of them too, while members written by hand name their fields and have to be kept up
 * separately. Where assignment compares first, the record's own equality decides whether anything
 * is copied. One small record ties a refresh flag to a single id.
 */
#include "velcore/records/ReferenceRecords.h"

#include "win32ui/winuser.h"

#include <utility>

#include "RecordMembers.h"

#include "ReferenceRecordMembers.def"

namespace
{
constexpr LCID RussianLocale = 1049;
}

// ---- CInfoMarket

CInfoMarket::CInfoMarket(int id) : m_id(id)
{
}

CInfoMarket& CInfoMarket::operator=(const CInfoMarket& other)
{
    // An equal source is skipped. The fields are copied by name here, so a field added to the
    // record needs its own line.
    if (!(*this == other))
    {
        m_id = other.m_id;
        m_name = other.m_name;
        m_defFirmId = other.m_defFirmId;
    }
    return *this;
}

// ---- CInfoNews

CInfoNews::CInfoNews(int)
{
}

// ---- CInfoSecClass

CInfoSecClass::CInfoSecClass(int id) : m_id(id)
{
}

CInfoSecClass::CInfoSecClass(const CInfoSecClassInternal& other)
{
    VEL_CINFOSECCLASS_FIELDS(VEL_COPY_FIELD);
}

bool CInfoSecClass::isStringsEqual(const CInfoSecClass& other) const
{
    // The leading true gives the list's first term something to join on to.
    return true VEL_EQUAL_TERMS(VEL_CINFOSECCLASS_FIELDS);
}

bool CInfoSecClass::operator<(const CInfoSecClass& other) const
{
    return m_id < other.m_id;
}

std::string CInfoSecClass::GetClassInfoLang() const
{
    // Each language falls back to the other: with the Russian locale and an empty m_info,
    // m_infoEng is returned. The result is empty only when both texts are.
    if (GetThreadLocale() == RussianLocale)
        return m_info.empty() ? m_infoEng : m_info;
    return m_infoEng.empty() ? m_info : m_infoEng;
}

// ---- CInfoSecClassInternal

CInfoSecClassInternal::CInfoSecClassInternal(int id) : m_id(id)
{
}

bool CInfoSecClassInternal::isStringsEqual(const CInfoSecClassInternal& other) const
{
    return true VEL_EQUAL_TERMS(VEL_CINFOSECCLASSINTERNAL_FIELDS);
}

bool CInfoSecClassInternal::operator<(const CInfoSecClassInternal& other) const
{
    return m_id < other.m_id;
}

// ---- _DATA_CLASS_PARAMS

_DATA_CLASS_PARAMS::_DATA_CLASS_PARAMS(const std::string& text, VEL_CLASS_CALLBACK callback, void* context)
    : m_text(text), m_callback(callback), m_context(context), m_result(0)
{
}

// ---- CInfoDataSource

CInfoDataSource::CInfoDataSource(int baseId) : m_baseId(baseId)
{
}

// ---- CInfoMivoModule

CInfoMivoModule::CInfoMivoModule(int userId) : m_userId(userId)
{
}

bool CInfoMivoModule::operator==(const CInfoMivoModule& other) const
{
    // With equal sizes, finding each key of this map in the other one is enough, so no second pass
    // the other way is needed.
    if (!(true VEL_EQUAL_TERMS(VEL_CINFOMIVOMODULE_FIELDS)) || m_perms.size() != other.m_perms.size())
        return false;
    for (const auto& [permId, perm] : m_perms)
    {
        // A key the other map lacks makes them differ; it is looked up, never
        // dereferenced past the end.
        const auto found = other.m_perms.find(permId);
        if (found == other.m_perms.end() || found->second.m_userId != perm.m_userId ||
            found->second.m_value != perm.m_value)
            return false;
    }
    return true;
}

bool CInfoMivoModule::operator<(const CInfoMivoModule& other) const
{
    // The type only breaks ties: id 3 with type 9 sorts before id 4 with type 1.
    if (m_moduleId != other.m_moduleId)
        return m_moduleId < other.m_moduleId;
    return m_moduleType < other.m_moduleType;
}

const std::string& CInfoMivoModule::GetDesc() const
{
    return m_desc.empty() ? m_name : m_desc;
}

void CInfoMivoModule::SetDesc(const std::string& desc)
{
    m_desc = desc;
}

void CInfoMivoModule::SetUserIDAndValue(int userId, int value)
{
    m_userId = userId;
    m_value = value;
}

PLUGIN_PERM* CInfoMivoModule::FindPerm(int permId)
{
    // A lookup by find adds no entry for an unknown id. The pointer leads into the map, so it must
    // not be used after that entry is removed.
    const auto found = m_perms.find(permId);
    return found == m_perms.end() ? nullptr : &found->second;
}

// ---- CInfoRestrictVENDLE

CInfoRestrictVENDLE::CInfoRestrictVENDLE(int userId) : m_userId(userId)
{
}

// ---- CInfoRestrictOrg

CInfoRestrictOrg::CInfoRestrictOrg(int orgId) : m_orgId(orgId)
{
}

// ---- CInfoSendMsg

CInfoSendMsg::CInfoSendMsg(int client) : m_client(client)
{
}

void CInfoSendMsg::Clear()
{
    m_client = -1;
    m_traderOrgs.clear();
    m_backRights = 0;
}

// ---- DATE_INFO and CInfoAuthorityValidity

CInfoAuthorityValidity CInfoAuthorityValidity::operator=(const CInfoAuthorityValidity& other)
{
    if (!(*this == other))
    {
        VEL_CINFOAUTHORITYVALIDITY_FIELDS(VEL_COPY_FIELD)
    }
    return *this;
}

// ---- CInfoRefresh

void CInfoRefresh::SetUID(int uid)
{
    // Setting the same id again keeps the flag. After SetUID(5) and SetRefreshByUid(5) the flag is
    // true; SetUID(7) clears it, and a late SetRefreshByUid(5) then changes nothing.
    if (uid != m_uid)
    {
        m_uid = uid;
        m_refresh = false;
    }
}

void CInfoRefresh::SetRefreshByUid(int uid)
{
    if (uid == m_uid)
        m_refresh = true;
}

bool CInfoRefresh::GetRefresh() const
{
    return m_refresh;
}
