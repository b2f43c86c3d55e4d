// A server module loaded the way the administration server loads it: the
// library by path, its entry points by name. The probe and the tests drive
// the module through it as a client's requests would.
//
// The library stays loaded for the rest of the process: a module may have
// handed out objects (texts, alerts, exceptions) whose code lives in it.
#pragma once

#include "Alert.h"
#include "Domain/ChangeNotification.h"
#include "ModuleInterface.h"

#include <stdexcept>
#include <string>

class ModuleLoader
{
public:
    // Loads the library; throws std::runtime_error with the loader's text,
    // or when one of ModuleInit, InitDB, Execute and Reset is missing.
    explicit ModuleLoader(const std::string& path);
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    const std::string& Path() const { return m_path; }
    // The address of any other export, or null.
    void* Symbol(const char* name) const;

    int ModuleInit(std::string& key, int* flag) const { return m_entry.ModuleInit(key, flag); }
    // 1 when the module has no ModuleUnInit (the server then calls nothing).
    int ModuleUnInit() const { return m_entry.ModuleUnInit != nullptr ? m_entry.ModuleUnInit() : 1; }
    int InitDB(const std::string& instance, const std::string& settings, int port) const
    {
        return m_entry.InitDB(instance, settings, port);
    }
    // Execute2, or Execute when the module has none (as the server does).
    int Execute2(const std::string& function, CAlert& data, int user, int port, const std::string& address,
                 ChangeNotificationSet& changes) const;
    int Execute(const std::string& function, CAlert& data, int user, int port, const std::string& address) const
    {
        return m_entry.Execute(function, data, user, port, address);
    }
    int Reset(int user, int port, const std::string& address) const { return m_entry.Reset(user, port, address); }

private:
    std::string m_path;
    void* m_handle = nullptr;
    tagModuleFunc m_entry;
};
