#include "PasswordsStorage.h"

#include "FileUtils.h"

#include <ravek/events.h>

#include <dlfcn.h>
#include <strings.h>

#include <cstring>
#include <mutex>

namespace
{
constexpr unsigned int PasswordBufferSize = 1024;
constexpr unsigned int ErrorTextSize = 1025;

typedef int (*StoreLookUp)(const char*, const char*, const char*, const char*, const char*, char*, unsigned int*);
typedef unsigned int (*StoreLastError)(unsigned int*, char*, unsigned int);

// The store's calls, resolved once per process. The library stays loaded to
// the end of the process.
struct Store
{
    StoreLookUp lookUp = nullptr;
    StoreLastError lastError = nullptr;
    std::string failure; // why the store could not be loaded
};

const Store& GetStore()
{
    static Store store;
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       const std::string folder = Library::FileUtils::GetCurrentDirectory();
                       if (folder.empty())
                       {
                           store.failure = "the program's folder is unknown";
                           return;
                       }
                       const std::string path = folder + "/" + PasswordsStorage::StoreFileName;
                       void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
                       if (handle == nullptr)
                       {
                           const char* text = ::dlerror();
                           store.failure = text ? text : path;
                           return;
                       }
                       store.lookUp = reinterpret_cast<StoreLookUp>(::dlsym(handle, "fn_4"));
                       store.lastError = reinterpret_cast<StoreLastError>(::dlsym(handle, "fn_1"));
                       if (store.lookUp == nullptr || store.lastError == nullptr)
                       {
                           store.lookUp = nullptr;
                           store.lastError = nullptr;
                           store.failure = path + " does not export fn_4 and fn_1";
                       }
                   });
    return store;
}
} // namespace

PasswordsStorage::PasswordsStorage(Library::Ini::CIniFile* ini, const std::string& section, const std::string& key)
    : m_ini(ini), m_section(section), m_key(key)
{
}

unsigned int PasswordsStorage::GetErrorCode(unsigned int* extended) const
{
    if (extended != nullptr)
        *extended = m_extendedErrorCode;
    return m_errorCode;
}

int PasswordsStorage::Ask(const std::string& application, const std::string& entry, std::string& password)
{
    const Store& store = GetStore();
    char buffer[PasswordBufferSize] = {};
    unsigned int size = PasswordBufferSize;
    const std::string path = m_ini != nullptr ? m_ini->GetPath() : std::string();
    const int result =
        store.lookUp(application.c_str(), entry.c_str(), path.c_str(), m_section.c_str(), m_key.c_str(), buffer, &size);
    int answer = 0;
    if (result == 1 || result == 2)
    {
        password.assign(buffer, size < PasswordBufferSize ? size : PasswordBufferSize);
        answer = 1;
    }
    else if (result != 0)
    {
        devent(0, "Unknown result from fn_4()");
        answer = -1;
    }
    ::explicit_bzero(buffer, sizeof buffer);
    return answer;
}

bool PasswordsStorage::GetPassword(std::string& password)
{
    const Store& store = GetStore();
    if (store.lookUp == nullptr)
    {
        m_errorCode = ErrorStoreNotLoaded;
        m_extendedErrorCode = 0;
        std::snprintf(m_errorText, sizeof m_errorText, "password store cannot be loaded: %s", store.failure.c_str());
        devent(0, "Could not get value of setting [%s.%s]: %s", m_section.c_str(), m_key.c_str(), m_errorText);
        return false;
    }

    const std::string entry = m_section + "." + m_key;
    int answer = Ask(Library::FileUtils::GetModuleName(), entry, password);
    if (answer == 0)
    {
        std::string application = DefaultFallbackApplication;
        std::string fallbackEntry = DefaultFallbackEntry;
        if (m_ini != nullptr)
        {
            application = m_ini->GetValue(FallbackSection, FallbackApplicationKey, application);
            fallbackEntry = m_ini->GetValue(FallbackSection, FallbackEntryKey, fallbackEntry);
        }
        answer = Ask(application, fallbackEntry, password);
    }
    if (answer == 1)
        return true;
    if (answer < 0)
        return false;

    unsigned int extended = 0;
    char text[ErrorTextSize] = {};
    m_errorCode = store.lastError(&extended, text, ErrorTextSize);
    m_extendedErrorCode = extended;
    std::memcpy(m_errorText, text, sizeof m_errorText);
    m_errorText[sizeof m_errorText - 1] = '\0';
    if (m_errorCode != ErrorNoEntry)
        devent(0, "Could not get value of setting [%s] from kevra <ec=%d><ext_ec=%d><desc=%s>", entry.c_str(),
               static_cast<int>(m_errorCode), static_cast<int>(m_extendedErrorCode), m_errorText);
    return false;
}
