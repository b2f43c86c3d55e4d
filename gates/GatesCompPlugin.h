// The registry of the gates module: the gate sub-modules found in
// "modules/gates/" of the program folder (one library per module type, the
// newest by file version), and the gate instances bound to them, one per
// (module name, port), with at most one instance per database.
//
// Made by ModuleInit (which scans the folder) and freed by ModuleUnInit.
// InitDB binds instances on the server's start-up thread while requests of
// earlier ports may already run, so the tables are guarded; a command runs
// on its own copy of the instance's entry, without the lock.
#pragma once

#include "gatebo/gatebo.h"

#include <map>
#include <shared_mutex>
#include <string>
#include <utility>

class CAlert;

// One sub-module's entry points as bound for one instance, with the
// instance's display names.
struct GateModuleFunc
{
    PFN_GateModuleInit ModuleInit = nullptr;
    PFN_GateModuleType ModuleType = nullptr;
    PFN_GateModuleUnInit ModuleUnInit = nullptr;
    PFN_GateInitDB InitDB = nullptr;
    PFN_GateExecute Execute = nullptr;
    PFN_GateReset Reset = nullptr;
    PFN_GateGetUnique GetUnique = nullptr;
    PFN_GateCheckUnique CheckUnique = nullptr;
    std::string NameEng;
    std::string NameRus;
};

class CGatesCompPlugin
{
public:
    // The sub-modules' folder relative to the program folder, and their
    // file names.
    static constexpr const char* GATES_FOLDER = "modules/gates/";
    static constexpr const char* GATE_DLL_PREFIX = "libbo";
    static constexpr const char* GATE_DLL_SUFFIX = ".so";

    // Scans the folder; a missing, empty or unsafe folder leaves no module
    // types.
    CGatesCompPlugin();
    CGatesCompPlugin(const CGatesCompPlugin&) = delete;
    CGatesCompPlugin& operator=(const CGatesCompPlugin&) = delete;

    // Binds one gate instance; 1 when bound, 0 (logged) otherwise.
    int InitDB(const std::string& settingsPath, const std::string& moduleName, int port);
    // Routes "<module name>\<function>" of the port to the instance's
    // sub-module; its result, or 0 (logged) for an instance not bound.
    int Execute(const std::string& name, CAlert& alert, int userId, int port);
    // The sub-modules' ModuleUnInit, once per bound instance.
    void UnInit();

    // Module type to the library's path relative to the program folder.
    std::map<std::string, std::string> ModuleTypes() const;

private:
    void Scan();

    std::string m_programFolder;
    mutable std::shared_mutex m_lock;
    std::map<std::string, std::string> m_moduleTypes;
    std::map<std::pair<std::string, int>, GateModuleFunc> m_instances;
    // (database server, database) to the instance that uses it.
    std::map<std::pair<std::string, std::string>, std::string> m_databases;
};
