// The editor's callbacks over the shared catalogs: the security classes,
// the users and the two selection dialogs.
#include "plugin/SettingsEditor.h"

#include "common/catalogs/CatalogMivoUsers.h"
#include "plugin/PluginMivo.h"

#include "velcore/plugin/PluginModule.h"
#include "velcore/records/ReferenceRecords.h"

#include "Domain/CInfoOrg.h"
#include "Domain/CInfoUser.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace korrin::editor
{
namespace
{
// The classes of the shared catalog, the disabled ones left out.
std::vector<CInfoSecClass> LoadedClasses(CPluginMivo& plugin)
{
    std::vector<CInfoSecClass> classes;
    plugin.GetSecClassesCatalog(&classes);
    return classes;
}

HWND OwnerOrMainWindow(CPluginMivo& plugin, HWND owner)
{
    return owner != nullptr ? owner : plugin.GetPluginModule().firstWindow;
}

template <class Record, class Fill>
int HandOutClasses(Record** buffer, int* count, void (*registerBuffer)(Record**, void*), Fill fill)
{
    CPluginMivo* plugin = ThePlugin();
    if (plugin == nullptr || buffer == nullptr || count == nullptr)
        return 0;
    const std::vector<CInfoSecClass> classes = LoadedClasses(*plugin);
    // An empty catalog gets a buffer of its own all the same, so that
    // FreeMemory of the variable answers true.
    void* memory = std::calloc(classes.empty() ? 1 : classes.size(), sizeof(Record));
    if (memory == nullptr)
        return 0;
    auto* records = static_cast<Record*>(memory);
    for (std::size_t i = 0; i < classes.size(); ++i)
        fill(classes[i], records[i]);
    *count = static_cast<int>(classes.size());
    *buffer = records;
    registerBuffer(buffer, memory);
    return *count;
}
} // namespace

static int GetClassesUnguarded(DL_CLASS_INFO** buffer, int* count)
{
    return HandOutClasses<DL_CLASS_INFO>(buffer, count, &RegisterClassBuffer, &FillClassInfo);
}

static int GetClassesExUnguarded(DL_CLASS_INFO_EX** buffer, int* count)
{
    return HandOutClasses<DL_CLASS_INFO_EX>(buffer, count, &RegisterClassBufferEx, &FillClassInfoEx);
}

static int SelectClassUnguarded(HWND owner, char* code)
{
    CPluginMivo* plugin = ThePlugin();
    CPluginMivo::SelectionDialog dialog = CPluginMivo::ClassSelectionDialog();
    if (plugin == nullptr || code == nullptr || dialog == nullptr)
        return 0;
    // The code the editor holds, at most 12 characters: of several classes
    // with that code the last one is preselected.
    const std::string current(code, strnlen(code, sizeof DL_CLASS_INFO::code - 1));
    int preselected = -1;
    if (!current.empty())
        for (const CInfoSecClass& secClass : LoadedClasses(*plugin))
            if (secClass.m_code == current)
                preselected = secClass.m_id;
    int chosen = -1;
    if (!dialog(*plugin, OwnerOrMainWindow(*plugin, owner), preselected, chosen))
        return 0;
    CInfoSecClass found;
    if (!plugin->FindSecClassById(chosen, &found))
        return 0;
    const std::size_t length = std::min(found.m_code.size(), sizeof DL_CLASS_INFO::code - 1);
    std::memcpy(code, found.m_code.data(), length);
    code[length] = '\0';
    return 1;
}

static int SelectUserUnguarded(HWND owner, DL_USER_INFO* user)
{
    CPluginMivo* plugin = ThePlugin();
    CPluginMivo::SelectionDialog dialog = CPluginMivo::UserSelectionDialog();
    if (plugin == nullptr || user == nullptr || dialog == nullptr)
        return 0;
    int chosen = -1;
    if (!dialog(*plugin, OwnerOrMainWindow(*plugin, owner), user->userId, chosen))
        return 0;
    const Mivo::CInfoUser* found = plugin->FindUser(chosen, false);
    if (found == nullptr)
        return 0;
    // The organization's name as the organizations catalog has it; none
    // when it does not know the organization.
    Mivo::CInfoOrg organization(found->Person.OrgId);
    const std::string orgName = plugin->FindOrganization(&organization) ? organization.OrgName : std::string();
    FillUserInfo(*found, *user, &orgName);
    if (orgName.empty())
        std::memset(user->orgName, 0, sizeof user->orgName);
    return 1;
}

static int FindUserUnguarded(int userId, DL_USER_INFO* user)
{
    CPluginMivo* plugin = ThePlugin();
    if (plugin == nullptr || user == nullptr)
        return 0;
    const Mivo::CInfoUser* found = plugin->FindUser(userId, false);
    if (found == nullptr)
        return 0;
    FillUserInfo(*found, *user);
    return 1;
}

static int FindUserExUnguarded(int count, const int* userIds, DL_USER_INFO** users)
{
    CPluginMivo* plugin = ThePlugin();
    if (plugin == nullptr || userIds == nullptr || users == nullptr || count <= 0)
        return 0;
    // The users missing from the store come in one request; after it every
    // lookup is local.
    CCatalogMivoUsers* catalog = plugin->GetUsersCatalog(1);
    if (catalog == nullptr || !catalog->RequestMissingUsers(std::vector<int>(userIds, userIds + count)))
        return 0;
    for (int i = 0; i < count; ++i)
    {
        if (users[i] == nullptr)
            continue;
        const Mivo::CInfoUser* found = plugin->FindUser(userIds[i], false);
        if (found != nullptr)
            FillUserInfo(*found, *users[i]);
        else
            users[i] = nullptr;
    }
    return 1;
}

// Nothing may leave the host into the editor.
int GetClasses(DL_CLASS_INFO** buffer, int* count)
{
    return Guarded<int>(0, [&] { return GetClassesUnguarded(buffer, count); });
}

int GetClassesEx(DL_CLASS_INFO_EX** buffer, int* count)
{
    return Guarded<int>(0, [&] { return GetClassesExUnguarded(buffer, count); });
}

int SelectClass(HWND owner, char* code)
{
    return Guarded<int>(0, [&] { return SelectClassUnguarded(owner, code); });
}

int SelectUser(HWND owner, DL_USER_INFO* user)
{
    return Guarded<int>(0, [&] { return SelectUserUnguarded(owner, user); });
}

int FindUser(int userId, DL_USER_INFO* user)
{
    return Guarded<int>(0, [&] { return FindUserUnguarded(userId, user); });
}

int FindUserEx(int count, const int* userIds, DL_USER_INFO** users)
{
    return Guarded<int>(0, [&] { return FindUserExUnguarded(count, userIds, users); });
}
} // namespace korrin::editor
