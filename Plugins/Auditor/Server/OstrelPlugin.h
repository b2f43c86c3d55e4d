// The audit module's object for one server port: its database connection
// (the instance's [DB] settings), the version check of that database, the
// requests "Init" and "CheckBase", and the table requests it hands to its
// two catalogs.
//
// Threads: the server's request threads of the port call the handlers at
// once; connection checks of one port are serialised by m_Lock, the user
// locales by their own lock, and the catalogs keep no state of their own.
// Initialize runs once, on the server's start-up thread, before any
// request reaches the object.
#pragma once

#include "Catalogs/01_AUDIT_ACTION_DEFINITIONS.h"
#include "Catalogs/02_AUDIT_LOG.h"
#include "ICatalog.h"

#include "Alert.h"
#include "DBInitialize.h"
#include "Domain/ChangeNotification.h"
#include "SrvPluginBase.h"

#include <map>
#include <mutex>
#include <string>

class OstrelPlugin : public SrvPluginBase
{
public:
    // The module's key in the server's module table.
    static constexpr const char* DB_NAME_MIVO_AUDIT = "MIVO_AUDIT";
    // The right that opens the audit log to an administrator, and the level
    // (bit) of it that reading needs.
    static constexpr int AUDIT_LOG_PERMISSION = 7;
    static constexpr int READ_LEVEL = 1;
    // The reply to a request of an administrator without that right.
    static constexpr int NO_PERMISSION_CODE = 2;
    static constexpr const char* NO_PERMISSION_TEXT = "sufficient permission to perform this operation";
    // Oldest major version of the database the module works with.
    static constexpr int MIN_DB_MAJOR_VERSION = 6;
    static constexpr int MIN_DB_MINOR_VERSION = 0;
    // The locale of a user who never sent "Init".
    static constexpr int DEFAULT_LOCALE = 1049;

    OstrelPlugin();
    ~OstrelPlugin() override;

    // Reads the instance's [DB] settings and passwords, connects once and
    // checks the database version; true when the database is usable.
    bool Initialize(const std::string& instanceIni, const std::string& serverIni, int port);
    bool IsInitialized() const { return m_Initialized != 0; }

    // The connection name every catalog call gets; false when the
    // connection is lost and could not be restored.
    bool CheckConnection(std::string& name);

    // The request handlers; each returns 1 for a success reply, 0 for an
    // error reply.
    int Init(CAlert& payload, int userId, const std::string& address);
    int CheckBase(CAlert& payload);
    int GetTable(CAlert& payload, int userId);
    int CommandOnTable(CAlert& payload, const std::string& function, int userId);
    // Modify operations and reports are not served: the not-supported reply.
    int NotSupported(CAlert& payload, const std::string& function);
    int Reset(int userId, const std::string& address);

    // The locale the user's "Init" named; 1049 (recorded) for a user
    // without one.
    int UserLocale(int userId);

    // Whether the user's administrative roles give the audit log's right
    // at read level: the largest value any of the user's roles gives the
    // right (none or negative counts as 0) has the read bit. False, with
    // the failure logged, when the roles cannot be read.
    bool MayReadAuditLog(int userId, const std::string& connectionName);

    // Clears the reply and writes the common error reply: function, table,
    // code, message.
    static void CreateCommonError(CAlert& reply, const std::string& tableName, const std::string& functionName,
                                  const std::string& message, int code);

private:
    bool ReadSettings(const std::string& instanceIni);
    bool CheckDBVersion();
    // The catalog of a table request after the connection and rights
    // checks; null with the error reply written.
    ICatalog* PrepareTableRequest(CAlert& payload, const std::string& function, const std::string& tableName,
                                  int userId, std::string& connectionName);

    std::map<std::string, ICatalog*> m_Catalogs;
    Cat01_AUDIT_ACTION_DEFINITIONS m_ActionDefinitions;
    Cat02_AUDIT_LOG m_AuditLog;
    int m_Initialized = 0;
    stDBInitialize m_DBSettings;
    std::recursive_mutex m_Lock;
    std::mutex m_LocalesLock;
    std::map<int, int> m_UserLocales;
};
