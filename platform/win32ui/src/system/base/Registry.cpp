// The registry calls over the hives of RegistryStore.h.
//
// A key handle names its key by hive and path, not by a node of the tree:
// the tree is read again whenever another process changed the file, and a
// handle must outlive that. Every call holds the one registry lock.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ThreadSafety.h"
#include "system/base/RegistryStore.h"
#include "system/base/SystemBase.h"
#include "win32ui/SystemSettings.h"
#include "winreg.h"

using namespace win32ui::internal;
using namespace win32ui::internal::registry;

namespace
{

constexpr std::size_t kMaxKeyNameLength = 255;

enum class HiveId
{
    CurrentUser,
    LocalMachine,
    Empty // the predefined keys that hold nothing here
};

struct OpenKey
{
    HiveId hive = HiveId::Empty;
    std::vector<std::string> path; // folded parts below the hive's root
    REGSAM access = 0;
};

struct Registry
{
    hestor::Mutex lock;
    Hive user HESTOR_GUARDED_BY(lock){"registry-user.dat"};
    Hive machine HESTOR_GUARDED_BY(lock){"registry-machine.dat"};
    std::map<std::uintptr_t, OpenKey> handles HESTOR_GUARDED_BY(lock);
    std::uintptr_t lastHandle HESTOR_GUARDED_BY(lock) = 0x1000;

    Hive* hiveOf(HiveId id) HESTOR_REQUIRES(lock)
    {
        switch (id)
        {
        case HiveId::CurrentUser:
            return &user;
        case HiveId::LocalMachine:
            return &machine;
        default:
            return nullptr;
        }
    }
};

Registry& theRegistry()
{
    static Registry* r = new Registry; // used until exit
    return *r;
}

const Key& emptyKey()
{
    static const Key empty;
    return empty;
}

// The open key a handle stands for; false for a handle that is not open.
bool resolve(Registry& r, HKEY key, OpenKey& out) HESTOR_REQUIRES(r.lock)
{
    constexpr REGSAM all = KEY_ALL_ACCESS;
    if (key == HKEY_CURRENT_USER)
        out = OpenKey{HiveId::CurrentUser, {}, all};
    else if (key == HKEY_LOCAL_MACHINE)
        out = OpenKey{HiveId::LocalMachine, {}, all};
    else if (key == HKEY_CLASSES_ROOT || key == HKEY_USERS || key == HKEY_CURRENT_CONFIG)
        out = OpenKey{HiveId::Empty, {}, all};
    else
    {
        const auto found = r.handles.find(reinterpret_cast<std::uintptr_t>(key));
        if (found == r.handles.end())
            return false;
        out = found->second;
    }
    return true;
}

bool predefined(HKEY key)
{
    return key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT || key == HKEY_USERS ||
           key == HKEY_CURRENT_CONFIG;
}

// The parts of a subkey path; ERROR_SUCCESS or the error of a bad path.
LONG splitPath(LPCSTR subKey, std::vector<std::string>& parts)
{
    parts.clear();
    if (subKey == nullptr || *subKey == '\0')
        return ERROR_SUCCESS;
    if (*subKey == '\\')
        return ERROR_BAD_PATHNAME;
    const std::string path(subKey);
    std::size_t start = 0;
    while (start < path.size())
    {
        std::size_t slash = path.find('\\', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
        {
            if (slash - start > kMaxKeyNameLength)
                return ERROR_INVALID_PARAMETER;
            parts.push_back(path.substr(start, slash - start));
        }
        start = slash + 1;
    }
    return ERROR_SUCCESS;
}

const Key* walk(const Key& root, const std::vector<std::string>& path)
{
    const Key* key = &root;
    for (const std::string& part : path)
    {
        key = key->Child(part);
        if (key == nullptr)
            return nullptr;
    }
    return key;
}

Key* walk(Key& root, const std::vector<std::string>& path)
{
    return const_cast<Key*>(walk(static_cast<const Key&>(root), path));
}

// The node of an open key in the tree as the file holds it now.
const Key* nodeOf(Registry& r, const OpenKey& open) HESTOR_REQUIRES(r.lock)
{
    Hive* hive = r.hiveOf(open.hive);
    return hive ? walk(hive->Current(), open.path) : &emptyKey();
}

// The open key of a handle and its node in the tree as the file holds it
// now, when the handle was opened with the access need (0: any).
LONG openNode(Registry& r, HKEY key, REGSAM need, OpenKey& open, const Key*& node) HESTOR_REQUIRES(r.lock)
{
    if (!resolve(r, key, open))
        return ERROR_INVALID_HANDLE;
    if (need != 0 && (open.access & need) == 0)
        return ERROR_ACCESS_DENIED;
    node = nodeOf(r, open);
    return node == nullptr ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

// Runs change on the node of a key opened with KEY_SET_VALUE, in the tree
// as the file holds it, and writes what it changed; noHive is the answer
// for the predefined keys that hold nothing here.
LONG changeValues(Registry& r, HKEY key, LONG noHive, const std::function<LONG(Key& node, bool& changed)>& change)
    HESTOR_REQUIRES(r.lock)
{
    OpenKey open;
    if (!resolve(r, key, open))
        return ERROR_INVALID_HANDLE;
    if ((open.access & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    Hive* hive = r.hiveOf(open.hive);
    if (hive == nullptr)
        return noHive;
    return hive->Update(
        [&](Key& root, bool& changed) -> LONG
        {
            Key* node = walk(root, open.path);
            return node == nullptr ? ERROR_KEY_DELETED : change(*node, changed);
        });
}

// What opening and creating a key begin with: the result cleared, the
// subkey's parts and the open key they are below, with its node.
LONG startOpen(Registry& r, HKEY key, LPCSTR subKey, PHKEY result, std::vector<std::string>& parts, OpenKey& base,
               const Key*& node) HESTOR_REQUIRES(r.lock)
{
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    if (const LONG error = splitPath(subKey, parts); error != ERROR_SUCCESS)
        return error;
    return openNode(r, key, 0, base, node);
}

HKEY addHandle(Registry& r, OpenKey open) HESTOR_REQUIRES(r.lock)
{
    r.lastHandle += 4;
    r.handles.emplace(r.lastHandle, std::move(open));
    return reinterpret_cast<HKEY>(r.lastHandle);
}

std::vector<std::string> foldedPath(const std::vector<std::string>& base, const std::vector<std::string>& parts)
{
    std::vector<std::string> out = base;
    for (const std::string& part : parts)
        out.push_back(Fold(part));
    return out;
}

// Copies a name for the enumeration calls: *size is the buffer in
// characters, the length out.
LONG copyName(const std::string& name, LPSTR buffer, LPDWORD size)
{
    if (name.size() + 1 > *size)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Copies data for the query calls: a null buffer asks the size; a small one
// is told the size with ERROR_MORE_DATA.
LONG copyData(const std::string& data, LPBYTE buffer, LPDWORD size)
{
    if (size == nullptr)
        return ERROR_SUCCESS;
    const DWORD needed = static_cast<DWORD>(data.size());
    if (buffer == nullptr)
    {
        *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed)
    {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (needed)
        std::memcpy(buffer, data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

} // namespace

namespace win32ui
{

void SetRegistryDirectory(const std::string& folder)
{
    Registry& r = theRegistry();
    hestor::ExclusiveLock<hestor::Mutex> guard(r.lock);
    SetRegistryFolder(folder);
}

std::string GetRegistryDirectory()
{
    return RegistryFolder();
}

} // namespace win32ui

LSTATUS RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result)
{
    Registry& r = theRegistry();
    hestor::ExclusiveLock<hestor::Mutex> guard(r.lock);
    std::vector<std::string> parts;
    OpenKey base;
    const Key* node = nullptr;
    if (const LONG error = startOpen(r, key, subKey, result, parts, base, node); error != ERROR_SUCCESS)
        return error;
    if (walk(*node, parts) == nullptr)
        return ERROR_FILE_NOT_FOUND;
    *result = addHandle(r, OpenKey{base.hive, foldedPath(base.path, parts), access});
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES,
                        PHKEY result, LPDWORD disposition)
{
    Registry& r = theRegistry();
    hestor::ExclusiveLock<hestor::Mutex> guard(r.lock);
    std::vector<std::string> parts;
    OpenKey base;
    const Key* node = nullptr;
    if (const LONG error = startOpen(r, key, subKey, result, parts, base, node); error != ERROR_SUCCESS)
        return error;
    Hive* hive = r.hiveOf(base.hive);
    DWORD made = REG_OPENED_EXISTING_KEY;
    if (walk(*node, parts) == nullptr)
    {
        if (hive == nullptr || (base.access & KEY_CREATE_SUB_KEY) == 0)
            return ERROR_ACCESS_DENIED;
        const LONG answer = hive->Update(
            [&](Key& root, bool& changed) -> LONG
            {
                Key* at = walk(root, base.path);
                if (at == nullptr)
                    return ERROR_KEY_DELETED;
                const unsigned long long now = NowTicks();
                for (const std::string& part : parts)
                {
                    Key* next = at->Child(part);
                    if (next == nullptr)
                    {
                        at->lastWrite = now;
                        next = at->MakeChild(part, now);
                        changed = true;
                        made = REG_CREATED_NEW_KEY;
                    }
                    at = next;
                }
                return ERROR_SUCCESS;
            });
        if (answer != ERROR_SUCCESS)
            return answer;
    }
    if (disposition)
        *disposition = made;
    *result = addHandle(r, OpenKey{base.hive, foldedPath(base.path, parts), access});
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key)
{
    if (predefined(key))
        return ERROR_SUCCESS;
    Registry& r = theRegistry();
    hestor::ExclusiveLock<hestor::Mutex> guard(r.lock);
    return r.handles.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (reserved != nullptr || (data != nullptr && size == nullptr))
        return ERROR_INVALID_PARAMETER;
    Registry& r = theRegistry();
    hestor::ExclusiveLock<hestor::Mutex> guard(r.lock);
    OpenKey open;
    const Key* node = nullptr;
    if (const LONG error = openNode(r, key, KEY_QUERY_VALUE, open, node); error != ERROR_SUCCESS)
        return error;
    const Value* value = node->FindValue(name ? name : "");
    if (value == nullptr)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value->type;
    return copyData(value->data, data, size);
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (data == nullptr && size != 0)
        return ERROR_INVALID_PARAMETER;
    const std::string valueName = name ? name : "";
    const std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
    Registry& r = theRegistry();
    hestor::ExclusiveLock<hestor::Mutex> guard(r.lock);
    return changeValues(r, key, ERROR_ACCESS_DENIED,
                        [&](Key& node, bool& changed) -> LONG
                        {
                            if (Value* existing = node.FindValue(valueName))
                            {
                                existing->type = type;
                                existing->data = bytes;
                            }
                            else
                                node.values.push_back(Value{valueName, type, bytes});
                            node.lastWrite = NowTicks();
                            changed = true;
                            return ERROR_SUCCESS;
                        });
}

LSTATUS RegDeleteValueA(HKEY key, LPCSTR name)
{
    const std::string folded = Fold(name ? name : "");
    Registry& r = theRegistry();
    hestor::ExclusiveLock<hestor::Mutex> guard(r.lock);
    return changeValues(r, key, ERROR_FILE_NOT_FOUND,
                        [&](Key& node, bool& changed) -> LONG
                        {
                            for (auto it = node.values.begin(); it != node.values.end(); ++it)
                                if (Fold(it->name) == folded)
                                {
                                    node.values.erase(it);
                                    node.lastWrite = NowTicks();
                                    changed = true;
                                    return ERROR_SUCCESS;
                                }
                            return ERROR_FILE_NOT_FOUND;
                        });
}

LSTATUS RegDeleteKeyA(HKEY key, LPCSTR subKey)
{
    if (subKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    std::vector<std::string> parts;
    if (const LONG error = splitPath(subKey, parts); error != ERROR_SUCCESS)
        return error;
    Registry& r = theRegistry();
    hestor::ExclusiveLock<hestor::Mutex> guard(r.lock);
    OpenKey base;
    if (!resolve(r, key, base))
        return ERROR_INVALID_HANDLE;
    Hive* hive = r.hiveOf(base.hive);
    if (hive == nullptr)
        return ERROR_FILE_NOT_FOUND;
    const std::vector<std::string> target = foldedPath(base.path, parts);
    if (target.empty())
        return ERROR_ACCESS_DENIED; // the root of a hive stays
    return hive->Update(
        [&](Key& root, bool& changed) -> LONG
        {
            if (walk(root, base.path) == nullptr)
                return ERROR_KEY_DELETED;
            Key* parent = walk(root, std::vector<std::string>(target.begin(), target.end() - 1));
            Key* node = parent ? parent->Child(target.back()) : nullptr;
            if (node == nullptr)
                return ERROR_FILE_NOT_FOUND;
            if (!node->children.empty())
                return ERROR_ACCESS_DENIED;
            parent->children.erase(Fold(target.back()));
            parent->lastWrite = NowTicks();
            changed = true;
            return ERROR_SUCCESS;
        });
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                      LPDWORD classSize, PFILETIME lastWriteTime)
{
    if (name == nullptr || nameSize == nullptr || reserved != nullptr)
        return ERROR_INVALID_PARAMETER;
    Registry& r = theRegistry();
    hestor::ExclusiveLock<hestor::Mutex> guard(r.lock);
    OpenKey open;
    const Key* node = nullptr;
    if (const LONG error = openNode(r, key, KEY_ENUMERATE_SUB_KEYS, open, node); error != ERROR_SUCCESS)
        return error;
    if (index >= node->children.size())
        return ERROR_NO_MORE_ITEMS;
    auto it = node->children.begin();
    std::advance(it, index);
    const Key& child = *it->second;
    if (const LONG answer = copyName(child.name, name, nameSize); answer != ERROR_SUCCESS)
        return answer;
    if (keyClass != nullptr && classSize != nullptr)
    {
        if (*classSize > 0)
            keyClass[0] = '\0';
        *classSize = 0;
    }
    if (lastWriteTime)
        *lastWriteTime = FileTimeOfTicks(child.lastWrite);
    return ERROR_SUCCESS;
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size)
{
    if (name == nullptr || nameSize == nullptr || reserved != nullptr || (data != nullptr && size == nullptr))
        return ERROR_INVALID_PARAMETER;
    Registry& r = theRegistry();
    hestor::ExclusiveLock<hestor::Mutex> guard(r.lock);
    OpenKey open;
    const Key* node = nullptr;
    if (const LONG error = openNode(r, key, KEY_QUERY_VALUE, open, node); error != ERROR_SUCCESS)
        return error;
    if (index >= node->values.size())
        return ERROR_NO_MORE_ITEMS;
    const Value& value = node->values[index];
    if (const LONG answer = copyName(value.name, name, nameSize); answer != ERROR_SUCCESS)
        return answer;
    if (type)
        *type = value.type;
    return copyData(value.data, data, size);
}

LSTATUS RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                         LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values, LPDWORD maxValueNameLength,
                         LPDWORD maxValueLength, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime)
{
    if (reserved != nullptr)
        return ERROR_INVALID_PARAMETER;
    Registry& r = theRegistry();
    hestor::ExclusiveLock<hestor::Mutex> guard(r.lock);
    OpenKey open;
    const Key* node = nullptr;
    if (const LONG error = openNode(r, key, KEY_QUERY_VALUE, open, node); error != ERROR_SUCCESS)
        return error;
    if (keyClass != nullptr && classSize != nullptr && *classSize > 0)
        keyClass[0] = '\0';
    if (classSize)
        *classSize = 0;
    if (subKeys)
        *subKeys = static_cast<DWORD>(node->children.size());
    if (maxSubKeyLength)
    {
        std::size_t longest = 0;
        for (const auto& [folded, child] : node->children)
            longest = std::max(longest, child->name.size());
        *maxSubKeyLength = static_cast<DWORD>(longest);
    }
    if (maxClassLength)
        *maxClassLength = 0;
    if (values)
        *values = static_cast<DWORD>(node->values.size());
    std::size_t longestName = 0;
    std::size_t longestData = 0;
    for (const Value& v : node->values)
    {
        longestName = std::max(longestName, v.name.size());
        longestData = std::max(longestData, v.data.size());
    }
    if (maxValueNameLength)
        *maxValueNameLength = static_cast<DWORD>(longestName);
    if (maxValueLength)
        *maxValueLength = static_cast<DWORD>(longestData);
    if (securityDescriptorSize)
        *securityDescriptorSize = 0;
    if (lastWriteTime)
        *lastWriteTime = FileTimeOfTicks(node->lastWrite);
    return ERROR_SUCCESS;
}
