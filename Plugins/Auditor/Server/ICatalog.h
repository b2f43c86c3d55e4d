// The base of the audit module's catalogs: one object per group of tables,
// a member of the plug-in object of one port, answering the table requests
// the plug-in object hands it. Every default answers "not supported".
//
// A catalog keeps no state besides its plug-in pointer, so the request
// threads of its port share it freely. Catalogs are members of the plug-in
// object and never destroyed through the base.
#pragma once

#include "Alert.h"

#include <string>

class OstrelPlugin;

class ICatalog
{
public:
    // plugin: the owner, which outlives the catalog.
    explicit ICatalog(OstrelPlugin* plugin) : m_plugin(plugin) {}
    ICatalog(const ICatalog&) = delete;
    ICatalog& operator=(const ICatalog&) = delete;

    // Each answers in the reply alert and returns true for a success reply.
    virtual bool GetTableImpl(CAlert& reply, const std::string& connectionName, int forced,
                              const std::string& filterName, CAlert& filterParams);
    virtual bool InsertIntoTableImpl(CAlert& request, CAlert& reply, const std::string& connectionName);
    virtual bool UpdateTableImpl(CAlert& request, CAlert& reply, const std::string& connectionName);
    virtual bool ReplaceTableImpl(CAlert& request, CAlert& reply, const std::string& connectionName);
    virtual bool DeleteFromTableImpl(CAlert& payload, const std::string& connectionName);
    virtual bool CommandOnTableImpl(const std::string& commandName, const std::string& connectionName, CAlert& request,
                                    CAlert& reply);

    // Clears the reply and writes the not-supported reply for name:
    // "GetTable", "", 4, "Command [<name>] is not supported".
    static void CreateCommonError(CAlert& reply, const std::string& name);
    // Clears the reply and writes the successful command result: the table
    // name, 0, "", "", -1, -1 and data (an empty alert for null).
    static void CreateSuccessfulModifyResult(CAlert& reply, const std::string& tableName, const CAlert* data);

protected:
    ~ICatalog() = default;

    OstrelPlugin* m_plugin;
};

// Reads the first two fields of the payload as texts (counting them off)
// and rewinds it: the next read starts at the first field again, with a
// field count two less than before. Throws CAlertException on a payload
// that does not start with two texts.
void ExtractHeader(CAlert& payload, std::string& first, std::string& second);
