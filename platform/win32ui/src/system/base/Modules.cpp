// Modules by their Windows names, and the machine's and the user's names.
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include "system/base/SystemBase.h"

using namespace win32ui::internal;

namespace
{

constexpr const char* kSystemModules[] = {
#define WIN32UI_SYSTEM_MODULE(name) name,
#include "system/base/SystemModules.def"
#undef WIN32UI_SYSTEM_MODULE
};

std::string lowerAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool endsWithDll(const std::string& lowerName)
{
    return lowerName.size() > 4 && lowerName.compare(lowerName.size() - 4, 4, ".dll") == 0;
}

// The name without folder and without ".dll", in lower case.
std::string stemOf(const std::string& name)
{
    std::string base = lowerAscii(name.substr(name.find_last_of("/\\") + 1));
    if (endsWithDll(base))
        base.resize(base.size() - 4);
    return base;
}

bool isSystemModule(const std::string& name)
{
    const std::string stem = stemOf(name);
    for (const char* system : kSystemModules)
        if (stem == system)
            return true;
    return false;
}

// This library, opened by its own file name: the handle the loader has
// for it, with a reference counted (the caller gives it back).
HMODULE openSelf()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&openSelf), &info) == 0 || info.dli_fname == nullptr)
    {
        SetWin32Error(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* handle = ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr)
        SetWin32Error(ERROR_MOD_NOT_FOUND);
    return handle;
}

std::string programFolder()
{
    char path[MAX_PATH];
    if (GetModuleFileName(nullptr, path, sizeof path) == 0)
        return std::string();
    return GetDirFromFullPath(path);
}

// The file names a client library's Windows name stands for, in the order
// they are tried: "Name.dll" is "libname.so", in the folder given with it,
// else in the program's folder first and then where the loader looks.
std::vector<std::string> candidatesOf(const std::string& name)
{
    const std::string native = NativePath(name.c_str());
    std::vector<std::string> out;
    if (endsWithDll(lowerAscii(native)))
    {
        const std::string file = "lib" + stemOf(native) + ".so";
        const std::size_t slash = native.find_last_of('/');
        if (slash != std::string::npos)
            out.push_back(native.substr(0, slash + 1) + file);
        else
        {
            const std::string folder = programFolder();
            if (!folder.empty())
                out.push_back(folder + "/" + file);
            out.push_back(file);
        }
    }
    out.push_back(native);
    return out;
}

} // namespace

HMODULE GetModuleHandleA(LPCSTR name)
{
    if (name == nullptr)
    {
        // The program itself; asking takes no reference.
        void* self = ::dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
        if (self != nullptr)
            ::dlclose(self);
        return self;
    }
    if (isSystemModule(name))
    {
        HMODULE self = openSelf();
        if (self != nullptr)
            ::dlclose(self); // the library stays: it holds this code
        return self;
    }
    for (const std::string& file : candidatesOf(name))
        if (HMODULE module = GetModuleHandle(file.c_str()))
            return module;
    SetWin32Error(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE LoadLibraryA(LPCSTR name)
{
    if (name == nullptr || *name == '\0')
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (isSystemModule(name))
        return openSelf();
    for (const std::string& file : candidatesOf(name))
        if (HMODULE module = LoadLibrary(file.c_str()))
            return module;
    SetWin32Error(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size)
{
    if (buffer == nullptr || size == 0)
    {
        SetWin32Error(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::vector<char> full(MAX_PATH + 1);
    const DWORD length = GetModuleFileName(module, full.data(), static_cast<DWORD>(full.size()));
    if (length == 0)
    {
        buffer[0] = '\0';
        SetWin32Error(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (length >= size)
    {
        std::memcpy(buffer, full.data(), size - 1);
        buffer[size - 1] = '\0';
        SetWin32Error(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, full.data(), length + 1);
    return length;
}

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size)
{
    if (size == nullptr)
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
    {
        SetErrnoError(errno);
        return FALSE;
    }
    const std::size_t length = std::strlen(host);
    if (buffer == nullptr || length + 1 > *size)
    {
        *size = static_cast<DWORD>(length + 1);
        SetWin32Error(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::memcpy(buffer, host, length + 1);
    *size = static_cast<DWORD>(length);
    return TRUE;
}

BOOL GetUserNameA(LPSTR buffer, LPDWORD size)
{
    if (size == nullptr)
    {
        SetWin32Error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<char> scratch(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, scratch.data(), scratch.size(), &found) != 0 || found == nullptr ||
        found->pw_name == nullptr)
    {
        SetWin32Error(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    const std::size_t length = std::strlen(found->pw_name);
    if (buffer == nullptr || length + 1 > *size)
    {
        *size = static_cast<DWORD>(length + 1);
        SetWin32Error(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, found->pw_name, length + 1);
    *size = static_cast<DWORD>(length + 1);
    return TRUE;
}
