#include "velcore/ReferenceRecords.h"

#include "win32ui/winuser.h"

#include <utility>

namespace
{
constexpr LCID RussianLocale = 1049;
}

// ---- CInfoMarket

CInfoMarket::CInfoMarket() = default;
CInfoMarket::CInfoMarket(int id) : m_id(id)
{
}
CInfoMarket::CInfoMarket(const CInfoMarket& other) = default;
CInfoMarket::~CInfoMarket() = default;

CInfoMarket& CInfoMarket::operator=(const CInfoMarket& other)
{
    if (!(*this == other))
    {
        m_id = other.m_id;
        m_name = other.m_name;
        m_defFirmId = other.m_defFirmId;
    }
    return *this;
}

VEL_RECORD_EQUALITY(CInfoMarket, VEL_CINFOMARKET_FIELDS)

// ---- CInfoNews

CInfoNews::CInfoNews() = default;
CInfoNews::CInfoNews(int)
{
}
CInfoNews::CInfoNews(const CInfoNews& other) = default;
CInfoNews::~CInfoNews() = default;
CInfoNews& CInfoNews::operator=(const CInfoNews& other) = default;

// ---- CInfoSecClass

CInfoSecClass::CInfoSecClass() = default;
CInfoSecClass::CInfoSecClass(int id) : m_id(id)
{
}
CInfoSecClass::CInfoSecClass(const CInfoSecClass& other) = default;
CInfoSecClass::CInfoSecClass(CInfoSecClass&& other) noexcept = default;

CInfoSecClass::CInfoSecClass(const CInfoSecClassInternal& other)
{
    VEL_CINFOSECCLASS_FIELDS(VEL_COPY_FIELD);
}

CInfoSecClass::~CInfoSecClass() = default;
CInfoSecClass& CInfoSecClass::operator=(const CInfoSecClass& other) = default;
CInfoSecClass& CInfoSecClass::operator=(CInfoSecClass&& other) noexcept = default;

bool CInfoSecClass::isStringsEqual(const CInfoSecClass& other) const
{
    return true VEL_EQUAL_TERMS(VEL_CINFOSECCLASS_FIELDS);
}

bool CInfoSecClass::operator<(const CInfoSecClass& other) const
{
    return m_id < other.m_id;
}

std::string CInfoSecClass::GetClassInfoLang() const
{
    if (GetThreadLocale() == RussianLocale)
        return m_info.empty() ? m_infoEng : m_info;
    return m_infoEng.empty() ? m_info : m_infoEng;
}

// ---- CInfoSecClassInternal

CInfoSecClassInternal::CInfoSecClassInternal() = default;
CInfoSecClassInternal::CInfoSecClassInternal(int id) : m_id(id)
{
}
CInfoSecClassInternal::CInfoSecClassInternal(const CInfoSecClassInternal& other) = default;
CInfoSecClassInternal::CInfoSecClassInternal(CInfoSecClassInternal&& other) noexcept = default;
CInfoSecClassInternal::~CInfoSecClassInternal() = default;
CInfoSecClassInternal& CInfoSecClassInternal::operator=(const CInfoSecClassInternal& other) = default;
CInfoSecClassInternal& CInfoSecClassInternal::operator=(CInfoSecClassInternal&& other) noexcept = default;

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

_DATA_CLASS_PARAMS::_DATA_CLASS_PARAMS(const _DATA_CLASS_PARAMS& other) = default;
_DATA_CLASS_PARAMS::_DATA_CLASS_PARAMS(_DATA_CLASS_PARAMS&& other) noexcept = default;
_DATA_CLASS_PARAMS::~_DATA_CLASS_PARAMS() = default;
_DATA_CLASS_PARAMS& _DATA_CLASS_PARAMS::operator=(const _DATA_CLASS_PARAMS& other) = default;
_DATA_CLASS_PARAMS& _DATA_CLASS_PARAMS::operator=(_DATA_CLASS_PARAMS&& other) noexcept = default;

// ---- CInfoDataSource

CInfoDataSource::CInfoDataSource(int baseId) : m_baseId(baseId)
{
}
CInfoDataSource::CInfoDataSource(const CInfoDataSource& other) = default;
CInfoDataSource::~CInfoDataSource() = default;

VEL_RECORD_COMPARE_FIRST(CInfoDataSource, VEL_CINFODATASOURCE_FIELDS)

VEL_RECORD_EQUALITY(CInfoDataSource, VEL_CINFODATASOURCE_FIELDS)

// ---- CInfoMivoModule

CInfoMivoModule::CInfoMivoModule() = default;
CInfoMivoModule::CInfoMivoModule(int userId) : m_userId(userId)
{
}
CInfoMivoModule::CInfoMivoModule(const CInfoMivoModule& other) = default;
CInfoMivoModule::~CInfoMivoModule() = default;
CInfoMivoModule& CInfoMivoModule::operator=(const CInfoMivoModule& other) = default;

bool CInfoMivoModule::operator==(const CInfoMivoModule& other) const
{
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

VEL_RECORD_INEQUALITY(CInfoMivoModule)

bool CInfoMivoModule::operator<(const CInfoMivoModule& other) const
{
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
    const auto found = m_perms.find(permId);
    return found == m_perms.end() ? nullptr : &found->second;
}

// ---- CInfoRestrictVENDLE

CInfoRestrictVENDLE::CInfoRestrictVENDLE() = default;
CInfoRestrictVENDLE::CInfoRestrictVENDLE(int userId) : m_userId(userId)
{
}
CInfoRestrictVENDLE::CInfoRestrictVENDLE(const CInfoRestrictVENDLE& other) = default;
CInfoRestrictVENDLE::~CInfoRestrictVENDLE() = default;
CInfoRestrictVENDLE& CInfoRestrictVENDLE::operator=(const CInfoRestrictVENDLE& other) = default;

// ---- CInfoRestrictOrg

CInfoRestrictOrg::CInfoRestrictOrg() = default;
CInfoRestrictOrg::CInfoRestrictOrg(int orgId) : m_orgId(orgId)
{
}
CInfoRestrictOrg::CInfoRestrictOrg(const CInfoRestrictOrg& other) = default;
CInfoRestrictOrg::CInfoRestrictOrg(CInfoRestrictOrg&& other) noexcept = default;
CInfoRestrictOrg::~CInfoRestrictOrg() = default;
CInfoRestrictOrg& CInfoRestrictOrg::operator=(const CInfoRestrictOrg& other) = default;
CInfoRestrictOrg& CInfoRestrictOrg::operator=(CInfoRestrictOrg&& other) noexcept = default;

// ---- CInfoSendMsg

CInfoSendMsg::CInfoSendMsg() = default;
CInfoSendMsg::CInfoSendMsg(int client) : m_client(client)
{
}
CInfoSendMsg::CInfoSendMsg(const CInfoSendMsg& other) = default;
CInfoSendMsg::~CInfoSendMsg() = default;

VEL_RECORD_COMPARE_FIRST(CInfoSendMsg, VEL_CINFOSENDMSG_FIELDS)

VEL_RECORD_EQUALITY(CInfoSendMsg, VEL_CINFOSENDMSG_FIELDS)

void CInfoSendMsg::Clear()
{
    m_client = -1;
    m_traderOrgs.clear();
    m_backRights = 0;
}

// ---- DATE_INFO and CInfoAuthorityValidity

VEL_RECORD_EQUALITY(DATE_INFO, VEL_DATE_INFO_FIELDS)

CInfoAuthorityValidity::CInfoAuthorityValidity() = default;
CInfoAuthorityValidity::CInfoAuthorityValidity(const CInfoAuthorityValidity& other) = default;
CInfoAuthorityValidity::~CInfoAuthorityValidity() = default;

CInfoAuthorityValidity CInfoAuthorityValidity::operator=(const CInfoAuthorityValidity& other)
{
    if (!(*this == other))
    {
        VEL_CINFOAUTHORITYVALIDITY_FIELDS(VEL_COPY_FIELD)
    }
    return *this;
}

VEL_RECORD_EQUALITY(CInfoAuthorityValidity, VEL_CINFOAUTHORITYVALIDITY_FIELDS)

// ---- CInfoRefresh

CInfoRefresh::CInfoRefresh() = default;
CInfoRefresh::CInfoRefresh(const CInfoRefresh& other) = default;
CInfoRefresh::~CInfoRefresh() = default;
CInfoRefresh& CInfoRefresh::operator=(const CInfoRefresh& other) = default;

void CInfoRefresh::SetUID(int uid)
{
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
