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
    m_moduleInit = reinterpret_cast<PFN_ModuleInit>(Symbol("ModuleInit"));
    m_moduleUnInit = reinterpret_cast<PFN_ModuleUnInit>(Symbol("ModuleUnInit"));
    m_initDB = reinterpret_cast<PFN_InitDB>(Symbol("InitDB"));
    m_execute = reinterpret_cast<PFN_Execute>(Symbol("Execute"));
    m_execute2 = reinterpret_cast<PFN_Execute2>(Symbol("Execute2"));
    m_reset = reinterpret_cast<PFN_Reset>(Symbol("Reset"));
    if (m_moduleInit == nullptr || m_initDB == nullptr || m_execute == nullptr || m_reset == nullptr)
        throw std::runtime_error(path + " lacks one of ModuleInit, InitDB, Execute, Reset");
}

void* ModuleLoader::Symbol(const char* name) const
{
    return ::dlsym(m_handle, name);
}

int ModuleLoader::Execute2(const std::string& function, CAlert& data, int user, int port, const std::string& address,
                           ChangeNotificationSet& changes) const
{
    if (m_execute2 != nullptr)
        return m_execute2(function, data, user, port, address, changes);
    return m_execute(function, data, user, port, address);
}
