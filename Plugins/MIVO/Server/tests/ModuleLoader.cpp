#include "ModuleLoader.h"

#include <dlfcn.h>

ModuleLoader::ModuleLoader(const std::string& path) : m_path(path)
{
    m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr)
    {
        const char* text = ::dlerror();
        throw std::runtime_error(text != nullptr ? text : "cannot load " + path);
    }
    m_entry.path = path;
    ResolveModuleEntryPoints(m_entry, [this](const char* name) { return Symbol(name); });
    if (!HasRequiredModuleEntryPoints(m_entry))
        throw std::runtime_error(path + " lacks one of ModuleInit, InitDB, Execute, Reset");
}

void* ModuleLoader::Symbol(const char* name) const
{
    return ::dlsym(m_handle, name);
}

int ModuleLoader::Execute2(const std::string& function, CAlert& data, int user, int port, const std::string& address,
                           ChangeNotificationSet& changes) const
{
    if (m_entry.Execute2 != nullptr)
        return m_entry.Execute2(function, data, user, port, address, changes);
    return m_entry.Execute(function, data, user, port, address);
}
