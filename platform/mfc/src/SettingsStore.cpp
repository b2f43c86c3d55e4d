// The settings store over the registry, and the extended application's
// section path.
#include "Internal.h"

#include <cstring>
#include <vector>

#include "afxwinappex.h"

IMPLEMENT_DYNAMIC(CSettingsStore, CObject)
IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

namespace
{

// The path without its trailing separators: the registry names keys by
// their parts.
CString KeyPath(LPCSTR path)
{
    CString out(path);
    out.TrimRight('\\');
    return out;
}

LSTATUS DeleteTree(HKEY parent, LPCSTR subKey)
{
    HKEY key = nullptr;
    LSTATUS status = ::RegOpenKeyExA(parent, subKey, 0, KEY_ALL_ACCESS, &key);
    if (status != ERROR_SUCCESS)
    {
        return status;
    }
    for (;;)
    {
        char name[256];
        DWORD size = sizeof name;
        if (::RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
            DeleteTree(key, name) != ERROR_SUCCESS)
        {
            break;
        }
    }
    ::RegCloseKey(key);
    return ::RegDeleteKeyA(parent, subKey);
}

} // namespace

CSettingsStore::CSettingsStore() : CSettingsStore(FALSE, FALSE)
{
}

CSettingsStore::CSettingsStore(BOOL admin, BOOL readOnly)
    : m_hKey(nullptr), m_hRoot(admin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER), m_bReadOnly(readOnly), m_bAdmin(admin)
{
}

CSettingsStore::~CSettingsStore()
{
    Close();
}

BOOL CSettingsStore::Open(LPCSTR path)
{
    Close();
    if (path == nullptr)
    {
        return FALSE;
    }
    const REGSAM access = m_bReadOnly ? KEY_READ : KEY_ALL_ACCESS;
    return ::RegOpenKeyExA(m_hRoot, KeyPath(path), 0, access, &m_hKey) == ERROR_SUCCESS;
}

BOOL CSettingsStore::CreateKey(LPCSTR path)
{
    Close();
    if (path == nullptr || m_bReadOnly)
    {
        return FALSE;
    }
    DWORD disposition = 0;
    return ::RegCreateKeyExA(m_hRoot, KeyPath(path), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                             &m_hKey, &disposition) == ERROR_SUCCESS;
}

void CSettingsStore::Close()
{
    if (m_hKey != nullptr)
    {
        ::RegCloseKey(m_hKey);
        m_hKey = nullptr;
    }
}

BOOL CSettingsStore::Read(LPCSTR valueName, DWORD& value)
{
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    if (m_hKey == nullptr ||
        ::RegQueryValueExA(m_hKey, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(&data), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data)
    {
        return FALSE;
    }
    value = data;
    return TRUE;
}

BOOL CSettingsStore::Read(LPCSTR valueName, int& value)
{
    DWORD data = 0;
    if (!Read(valueName, data))
    {
        return FALSE;
    }
    value = static_cast<int>(data);
    return TRUE;
}

BOOL CSettingsStore::Read(LPCSTR valueName, CString& value)
{
    DWORD type = 0;
    DWORD size = 0;
    if (m_hKey == nullptr || ::RegQueryValueExA(m_hKey, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
    {
        return FALSE;
    }
    std::vector<BYTE> data(static_cast<std::size_t>(size) + 1, 0);
    if (::RegQueryValueExA(m_hKey, valueName, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
    {
        return FALSE;
    }
    value = reinterpret_cast<LPCSTR>(data.data());
    return TRUE;
}

BOOL CSettingsStore::Read(LPCSTR valueName, BYTE** data, UINT* bytes)
{
    if (data == nullptr || bytes == nullptr)
    {
        return FALSE;
    }
    *data = nullptr;
    *bytes = 0;
    DWORD type = 0;
    DWORD size = 0;
    if (m_hKey == nullptr || ::RegQueryValueExA(m_hKey, valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_BINARY)
    {
        return FALSE;
    }
    std::vector<BYTE> out(size);
    if (size > 0 && ::RegQueryValueExA(m_hKey, valueName, nullptr, &type, out.data(), &size) != ERROR_SUCCESS)
    {
        return FALSE;
    }
    *data = new BYTE[out.empty() ? 1 : out.size()];
    if (!out.empty())
    {
        std::memcpy(*data, out.data(), out.size());
    }
    *bytes = static_cast<UINT>(out.size());
    return TRUE;
}

BOOL CSettingsStore::Write(LPCSTR valueName, DWORD value)
{
    return m_hKey != nullptr && !m_bReadOnly &&
           ::RegSetValueExA(m_hKey, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
               ERROR_SUCCESS;
}

BOOL CSettingsStore::Write(LPCSTR valueName, int value)
{
    return Write(valueName, static_cast<DWORD>(value));
}

BOOL CSettingsStore::Write(LPCSTR valueName, LPCSTR value)
{
    if (value == nullptr)
    {
        value = "";
    }
    return m_hKey != nullptr && !m_bReadOnly &&
           ::RegSetValueExA(m_hKey, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                            static_cast<DWORD>(std::strlen(value) + 1)) == ERROR_SUCCESS;
}

BOOL CSettingsStore::Write(LPCSTR valueName, const BYTE* data, UINT bytes)
{
    if (data == nullptr && bytes != 0)
    {
        return FALSE;
    }
    return m_hKey != nullptr && !m_bReadOnly &&
           ::RegSetValueExA(m_hKey, valueName, 0, REG_BINARY, data, bytes) == ERROR_SUCCESS;
}

BOOL CSettingsStore::DeleteValue(LPCSTR valueName)
{
    return m_hKey != nullptr && !m_bReadOnly && ::RegDeleteValueA(m_hKey, valueName) == ERROR_SUCCESS;
}

BOOL CSettingsStore::DeleteKey(LPCSTR path, BOOL admin)
{
    if (path == nullptr || m_bReadOnly)
    {
        return FALSE;
    }
    return DeleteTree(admin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, KeyPath(path)) == ERROR_SUCCESS;
}

CSettingsStoreSP::~CSettingsStoreSP()
{
    delete m_pRegistry;
}

CSettingsStore& CSettingsStoreSP::Create(BOOL admin, BOOL readOnly)
{
    delete m_pRegistry;
    m_pRegistry = new CSettingsStore(admin, readOnly);
    return *m_pRegistry;
}

// ------------------------------------------------------------ CWinAppEx
CWinAppEx::CWinAppEx(BOOL) : m_strRegSection("Workspace")
{
}

BOOL CWinAppEx::SetRegistryBase(LPCSTR sectionName)
{
    m_strRegSection = sectionName != nullptr ? sectionName : "Workspace";
    return TRUE;
}

CString CWinAppEx::GetRegSectionPath(LPCSTR sectionAdd)
{
    CString path = AFXGetRegPath(m_strRegSection);
    if (sectionAdd != nullptr && *sectionAdd != '\0')
    {
        path += sectionAdd;
        path += "\\";
    }
    return path;
}

CString AFXAPI AFXGetRegPath(LPCSTR postfix, LPCSTR profileName)
{
    if (profileName != nullptr && *profileName != '\0')
    {
        return profileName;
    }
    CString path("Software\\");
    CWinApp* app = AfxGetApp();
    if (app != nullptr)
    {
        app->SetCurrentHandles();
        if (app->m_pszRegistryKey != nullptr && *app->m_pszRegistryKey != '\0')
        {
            path += app->m_pszRegistryKey;
            path += "\\";
        }
        if (app->m_pszProfileName != nullptr)
        {
            path += app->m_pszProfileName;
            path += "\\";
        }
    }
    path += postfix;
    path += "\\";
    return path;
}
