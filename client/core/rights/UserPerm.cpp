/*
 * Keeps a role's value for one permission as a bit mask and tells what a permission id stands for:
 * its category, parent module and display name. Lookups by id ask three static maps first, which
 * InitPerm fills and all objects share. An id not found there falls back on the ranges in
 * PermissionTables.def, or on the string table for its name. InitPerm therefore has to run before
 * the first lookup of an id it registers, or that lookup gives the built-in answer.
 */
#include "velcore/rights/UserPerm.h"

#include "velcore/helpers/InlineHelpers.h"

#include "Alert.h"
#include "Utils/StringUtils.h"
#include "win32ui/Resources.h"

#include <stdexcept>

namespace
{
constexpr int IDS_CATEGORY_BASE = 50000;
constexpr int IDS_UNSUPPORTED_PERMISSION = 50231;

_PermissionCategory FixedCategory(int permId)
{
// Each PERM_CATEGORY row of the table expands to a range test with both ends included, so the
// first matching row wins where ranges overlap.
#define PERM_CATEGORY(first, last, category)                                                                           \
    if (permId >= (first) && permId <= (last))                                                                         \
        return PERMISSION_CATEGORY_##category;
#include "PermissionTables.def"
#undef PERM_CATEGORY
    return PERMISSION_CATEGORY_NONE;
}

void AppendNamed(CAlert& alert, const char* name, int value)
{
    // The name and value go into a CAlert of their own, so they arrive in the outer one as a
    // single nested element.
    CAlert pair;
    pair << name << value;
    alert << pair;
}
} // namespace

std::map<int, int> UserPerm::m_mapParentPerm;
std::map<int, std::string> UserPerm::m_mapPermName;
std::map<int, _PermissionCategory> UserPerm::m_mapPermCategory;

UserPerm::UserPerm() = default;

UserPerm::UserPerm(int roleId, int permId, int value) : m_roleId(roleId), m_permId(permId), m_value(value)
{
}

UserPerm::UserPerm(const UserPerm& other) = default;
UserPerm& UserPerm::operator=(const UserPerm& other) = default;

bool UserPerm::operator==(const UserPerm& other) const
{
    return m_roleId == other.m_roleId && m_permId == other.m_permId && m_value == other.m_value;
}

bool UserPerm::operator!=(const UserPerm& other) const
{
    return !(*this == other);
}

int UserPerm::GetRoleId() const
{
    return m_roleId;
}

int UserPerm::GetPermId() const
{
    return m_permId;
}

int UserPerm::GetValue() const
{
    return m_value;
}

int UserPerm::SetValue(int value)
{
    const int previous = m_value;
    m_value = value;
    return previous;
}

void UserPerm::AddPerm(_PermissionLevel level)
{
    m_value |= level;
}

void UserPerm::RemovePerm(_PermissionLevel level)
{
    // Clears only the bits of level: value 7 without level 2 becomes 5, and bits not set stay
    // clear.
    m_value &= ~static_cast<int>(level);
}

bool UserPerm::CheckPerms(int level) const
{
    return CheckPermsIn(level, m_value);
}

bool UserPerm::CheckPermsIn(int level, int value)
{
    // Every bit of level must be present: level 3 against value 1 leaves 1 and fails. Level 0 asks
    // for nothing and passes with any value.
    return (level & value) == level;
}

_PermissionCategory UserPerm::GetPermCategory() const
{
    return GetPermCategoryById(m_permId);
}

std::string UserPerm::GetPermCategoryName() const
{
    return GetPermCategoryNameByCategoryId(GetPermCategory());
}

std::string UserPerm::GetPermName() const
{
    return GetPermNameById(m_permId);
}

int UserPerm::GetModulePermIdByPermId(int permId)
{
    const auto own = m_mapParentPerm.find(permId);
    if (own != m_mapParentPerm.end())
        return own->second;
    // Marks table ranges whose permissions are their own module; for these the id itself is
    // returned instead of a shared module id.
    constexpr int SELF = -1;
#define PERM_MODULE(first, last, module)                                                                               \
    if (permId >= (first) && permId <= (last))                                                                         \
        return (module) == SELF ? permId : (module);
#include "PermissionTables.def"
#undef PERM_MODULE
    return 0;
}

_PermissionCategory UserPerm::GetPermCategoryById(int permId)
{
    const auto own = m_mapPermCategory.find(permId);
    if (own != m_mapPermCategory.end())
        return own->second;
    return FixedCategory(permId);
}

std::string UserPerm::GetPermCategoryNameByCategoryId(int category)
{
    // The category becomes an offset into the string ids, so a number outside the range would load
    // an unrelated text; it throws instead.
    if (category < PERMISSION_CATEGORY_MODULE || category > PERMISSION_CATEGORY_OPTIONS)
        throw std::runtime_error(Format(LoadStringResource(IDS_UNSUPPORTED_PERMISSION).c_str(), category,
                                        "UserPerm::GetPermCategoryNameByCategoryId"));
    return LoadStringResource(IDS_CATEGORY_BASE + category);
}

std::string UserPerm::GetPermNameById(int permId)
{
    // A registered name wins even when it is empty; the string table is not asked then.
    const auto own = m_mapPermName.find(permId);
    if (own != m_mapPermName.end())
        return own->second;
    // The names sit in the string table under the permission's own id, among
    // the library's other texts: only ids that are permissions are looked up.
    if (FixedCategory(permId) == PERMISSION_CATEGORY_NONE)
        return {};
    return LoadStringResource(permId);
}

std::string UserPerm::LoadStringResource(int textId)
{
    return LoadStringLang(win32ui::ModuleOf(&IDS_UNSUPPORTED_PERMISSION), textId);
}

void UserPerm::InitPerm(int permId, const char* name, _PermissionCategory category, int modulePermId)
{
    // emplace leaves an existing entry alone, so the first registration of an id stands. A null
    // name is stored as an empty string, since std::string cannot be built from null.
    m_mapParentPerm.emplace(permId, modulePermId);
    m_mapPermName.emplace(permId, name != nullptr ? name : "");
    m_mapPermCategory.emplace(permId, category);
}

void UserPerm::ToAlert(CAlert& alert) const
{
    AppendNamed(alert, "ROLE_ID", m_roleId);
    AppendNamed(alert, "PERM_ID", m_permId);
    AppendNamed(alert, "VALUE", m_value);
}

void UserPerm::FromAlert(CAlert& alert)
{
    alert >> m_roleId >> m_permId >> m_value;
}
