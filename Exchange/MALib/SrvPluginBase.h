// The base of a server module's object for one server port: it knows the
// module's own file name and version and owns the module's database
// connector.
//
// The module's handle is one value per process (one module file, one
// handle), stored once by the module's load-time entry before any object is
// made; objects made without it have an empty name and version.
#pragma once

#include "ConnectorODBC.h"

#include <memory>
#include <string>

class SrvPluginBase
{
public:
    // Messages of the modules' checks of the database version.
    static constexpr const char* IDS_CANT_CHECK_DB_VERSION =
        "Most likely the [%s] database version is not supported by the plugin[%s] of version[%s]";
    static constexpr const char* IDS_UNSUPPORTED_SCRIPT_VERSION =
        "Detected the attempt to connect plugin[%s] to the database with unsupported script version: MIVO Script "
        "version[%d] <> Database script version[%d]";
    static constexpr const char* IDS_UNSUPPORTED_DB_VERSION =
        "Detected the attempt to connect plugin[%s] to the database with unsupported version : Plugin Database "
        "version[%s] <> Database version[%s]";

    // Stores the module's own handle. A second call throws
    // std::runtime_error("Current DLL module handler already set.") and
    // keeps the first handle.
    static void SetCurrentDllModule(void* handle);
    static void* GetCurrentDllModule();

    // Reads the module's file name (after its last "/" or "\") and its
    // three-part version from the stored handle, then makes an empty
    // connector.
    SrvPluginBase();
    SrvPluginBase(const SrvPluginBase&) = delete;
    SrvPluginBase& operator=(const SrvPluginBase&) = delete;
    virtual ~SrvPluginBase();

    // Owned by this object; valid for its life.
    CConnectorODBC* GetConnector() const { return m_connector.get(); }
    bool IsDBPostGres() const { return m_connector->IsPostgres(); }

    const std::string& GetModuleName() const { return m_moduleName; }
    const std::string& GetModuleVersion() const { return m_moduleVersion; }

private:
    std::string m_moduleName;
    std::string m_moduleVersion;
    std::unique_ptr<CConnectorODBC> m_connector;
};
