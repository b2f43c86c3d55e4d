// A server module loaded the way the administration server loads it: the
// library by path, its entry points by name. The probe and the tests drive
// the module through it as a client's requests would.
//
// The library stays loaded for the rest of the process: a module may have
// handed out objects (texts, alerts, exceptions) whose code lives in it.
#pragma once

#include "Alert.h"
#include "Domain/ChangeNotification.h"

#include <stdexcept>
#include <string>

class ModuleLoader
{
public:
    typedef int (*PFN_ModuleInit)(std::string& key, int* flag);
    typedef int (*PFN_ModuleUnInit)();
    typedef int (*PFN_InitDB)(const std::string& first, const std::string& second, int port);
    typedef int (*PFN_Execute)(const std::string& function, CAlert& data, int userId, int port,
                               std::string address);
    typedef int (*PFN_Execute2)(const std::string& function, CAlert& data, int userId, int port,
                                const std::string& address, ChangeNotificationSet& changes);
    typedef int (*PFN_Reset)(int userId, int port, std::string address);

    // Loads the library; throws std::runtime_error with the loader's text,
    // or when one of ModuleInit, InitDB, Execute and Reset is missing.
    explicit ModuleLoader(const std::string& path);
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    const std::string& Path() const { return m_path; }
    // The address of any other export, or null.
    void* Symbol(const char* name) const;

    int ModuleInit(std::string& key, int* flag) const { return m_moduleInit(key, flag); }
    // 1 when the module has no ModuleUnInit (the server then calls nothing).
    int ModuleUnInit() const { return m_moduleUnInit != nullptr ? m_moduleUnInit() : 1; }
    int InitDB(const std::string& instance, const std::string& settings, int port) const
    {
        return m_initDB(instance, settings, port);
    }
    // Execute2, or Execute when the module has none (as the server does).
    int Execute2(const std::string& function, CAlert& data, int user, int port, const std::string& address,
                 ChangeNotificationSet& changes) const;
    int Execute(const std::string& function, CAlert& data, int user, int port, const std::string& address) const
    {
        return m_execute(function, data, user, port, address);
    }
    int Reset(int user, int port, const std::string& address) const { return m_reset(user, port, address); }

private:
    std::string m_path;
    void* m_handle = nullptr;
    PFN_ModuleInit m_moduleInit = nullptr;
    PFN_ModuleUnInit m_moduleUnInit = nullptr;
    PFN_InitDB m_initDB = nullptr;
    PFN_Execute m_execute = nullptr;
    PFN_Execute2 m_execute2 = nullptr;
    PFN_Reset m_reset = nullptr;
};
