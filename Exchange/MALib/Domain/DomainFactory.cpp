#include "DomainFactory.h"

#include "CInfo2AuthProvider.h"
#include "CInfoActiveUser.h"
#include "CInfoAuditActionDef.h"
#include "CInfoAuditLog.h"
#include "CInfoAuditLogFilter.h"
#include "CInfoCalendar.h"
#include "CInfoExpiredUsers.h"
#include "CInfoFirm.h"
#include "CInfoGroupClasses.h"
#include "CInfoOrg.h"
#include "CInfoRolePerm.h"
#include "CInfoSecurityTag.h"
#include "CInfoUser.h"

#include <dlfcn.h>

#include <mutex>

namespace
{
template <class T>
IDomain* Make(const IDomain* source)
{
    if (!source)
        return new T();
    const T* same = dynamic_cast<const T*>(source);
    return same ? new T(*same) : nullptr;
}

// The process-wide "done" flag of the binding.
std::once_flag g_bindOnce;

// The entry point of the client core library when that library is already
// in the process: loaded (looked up by its file name without loading it)
// or linked (the global scope).
void* FindLoadedEntry(const char* name)
{
    if (void* library = dlopen(DomainFactory::CLIENT_CORE_LIBRARY, RTLD_NOW | RTLD_NOLOAD))
    {
        void* entry = dlsym(library, name);
        // Drops only the reference that this lookup took; the library stays.
        dlclose(library);
        if (entry)
            return entry;
    }
    return dlsym(RTLD_DEFAULT, name);
}
} // namespace

DomainFactory* DomainFactory::get()
{
    static DomainFactory factory;
    return &factory;
}

DomainFactory::DomainFactory()
{
    InitDomainFactory();
}

void DomainFactory::InitDomainFactory()
{
    std::call_once(g_bindOnce,
                   [this]
                   {
                       m_register = reinterpret_cast<RegisterEntry>(FindLoadedEntry("RegisterDomainFactory"));
                       m_deregister = reinterpret_cast<DeRegisterEntry>(FindLoadedEntry("DeRegisterDomainFactory"));
                       m_find = reinterpret_cast<FindEntry>(FindLoadedEntry("FindDomainFactory"));
                   });
}

IDomain* DomainFactory::Create(const std::string& tableName, const IDomain* source) const
{
    return CreateThrough(m_find, tableName, source);
}

IDomain* DomainFactory::CreateThrough(FindEntry find, const std::string& tableName, const IDomain* source)
{
    if (find)
    {
        if (IDomainFactoryObject* registered = find(tableName.c_str()))
        {
            try
            {
                return registered->Create(source);
            }
            catch (...)
            {
                return nullptr;
            }
        }
    }
    return CreateObjectInternal(tableName, source);
}

IDomain* DomainFactory::CreateObjectInternal(const std::string& tableName, const IDomain* source)
{
#define DOMAIN_TABLE(ns, cls, name)                                                                                    \
    if (tableName == ns::cls::TABLE_NAME)                                                                              \
        return Make<ns::cls>(source);
#include "DomainTables.def"
#undef DOMAIN_TABLE
    return nullptr;
}
