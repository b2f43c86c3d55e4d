// The catalog of audit action definitions: the actions the audit log
// records, with their texts in one language, read through the database
// function audit.AUDIT_GET_LANG_ACTION_DEFINITIONS. Four internal actions
// never reach a client.
#pragma once

#include "ICatalog.h"

#include "Command.h"

#include <vector>

// One row of audit.AUDIT_GET_LANG_ACTION_DEFINITIONS and its language.
struct Cget_AuditActionDefenitionsAccessor
{
    static constexpr int PARAMETER_COUNT = 20;
    static constexpr const char* SqlServerCommand = "SELECT * FROM audit.AUDIT_GET_LANG_ACTION_DEFINITIONS(?)";
    static constexpr const char* PostgresCommand = SqlServerCommand;

    std::vector<CODBC::ParamEntry> GetParamEntries();
    std::vector<CODBC::ColumnEntry> GetColumnEntries();

    int ID = 0;
    char Name[51] = {};
    char Column3Text[51] = {};
    int Column27Value = 0;
    char Description[4001] = {};
    char Column5Text[2001] = {};
    char ParameterNames[PARAMETER_COUNT][101] = {};
    char BlobName[101] = {};
    int LanguageId = 0;
};

class Cat01_AUDIT_ACTION_DEFINITIONS : public ICatalog
{
public:
    explicit Cat01_AUDIT_ACTION_DEFINITIONS(OstrelPlugin* plugin) : ICatalog(plugin) {}

    bool GetTableImpl(CAlert& reply, const std::string& connectionName, int forced, const std::string& filterName,
                      CAlert& filterParams) override;

    // True for the internal actions that are never listed.
    bool IsExcludedAction(int actionId) const;
};
