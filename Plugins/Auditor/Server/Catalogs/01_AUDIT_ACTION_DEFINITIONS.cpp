// The catalog of audit action definitions: see 01_AUDIT_ACTION_DEFINITIONS.h.
#include "Catalogs/01_AUDIT_ACTION_DEFINITIONS.h"

#include "OstrelPlugin.h"

#include "Domain/AlertVisitors.h"
#include "Domain/CInfoAuditActionDef.h"
#include "Protocol/RequestVocabulary.h"
#include "Utils/StringUtils.h"

#include <ravek/events.h>

#include <algorithm>
#include <iterator>

namespace
{
const char kSourceFile[] = "Plugins/Auditor/Server/Catalogs/01_AUDIT_ACTION_DEFINITIONS";
// The query still returns these actions. GetTableImpl drops their rows after the fetch, so they
// are missing from both the list and its count.
const int arrExcludedActions[] = {76, 103, 114, 129};

// Column entry positions of the texts and of the last integer.
constexpr std::size_t kNameColumn = 1;
constexpr std::size_t kColumn3Column = 2;
constexpr std::size_t kDescriptionColumn = 3;
constexpr std::size_t kColumn5Column = 4;
// Parameter name i is entry 5 + i, so the twenty names take entries 5 to 24 and the blob name
// follows at 25. Entries count from zero, the SQL ordinals from one.
constexpr std::size_t kFirstParameterColumn = 5;
constexpr std::size_t kBlobNameColumn = 25;
constexpr std::size_t kColumn27Column = 26;
} // namespace

std::vector<CODBC::ParamEntry> Cget_AuditActionDefenitionsAccessor::GetParamEntries()
{
    return {CODBC::Param(1, LanguageId)};
}

// IsColumnNull is asked by position in this list, so a column added or moved here shifts the
// k...Column constants as well as the ordinals.
std::vector<CODBC::ColumnEntry> Cget_AuditActionDefenitionsAccessor::GetColumnEntries()
{
    std::vector<CODBC::ColumnEntry> columns = {CODBC::Column(1, ID), CODBC::Column(2, Name),
                                               CODBC::Column(3, Column3Text), CODBC::Column(4, Description),
                                               CODBC::Column(5, Column5Text)};
    // Ordinals 6 to 25 for i from 0 to 19. The fixed 26 and 27 after the loop hold only while
    // PARAMETER_COUNT is 20.
    for (int i = 0; i < PARAMETER_COUNT; ++i)
        columns.push_back(CODBC::Column(static_cast<SQLUSMALLINT>(6 + i), ParameterNames[i]));
    columns.push_back(CODBC::Column(26, BlobName));
    columns.push_back(CODBC::Column(27, Column27Value));
    return columns;
}

bool Cat01_AUDIT_ACTION_DEFINITIONS::IsExcludedAction(int actionId) const
{
    return std::find(std::begin(arrExcludedActions), std::end(arrExcludedActions), actionId) !=
           std::end(arrExcludedActions);
}

bool Cat01_AUDIT_ACTION_DEFINITIONS::GetTableImpl(CAlert& reply, const std::string& connectionName, int forced,
                                                  const std::string& filterName, CAlert& filterParams)
{
    const char* table = Maudit::CInfoAuditActionDef::TABLE_NAME;
    devent(10, "GetTable %s", table);
    CAlert rows;
    int count = 0;
    int byLanguage = 0;
    reply.clear();

    CCommand<Cget_AuditActionDefenitionsAccessor> command(m_plugin->GetConnector());
    // The filter name matches in any letter case. With another name the query still runs, with
    // LanguageId left at 0 and byLanguage reported as 0.
    if (Library::Utils::StringNoCaseEq(filterName, Maudit::CInfoAuditActionDef::FILTER_BY_LANGID))
    {
        byLanguage = 1;
        // The language is the query's one parameter, so it has to be taken from the filter before
        // Open.
        filterParams >> command.LanguageId;
    }
    std::string error;
    if (command.QueryFailed(command.Open(connectionName), error, kSourceFile, 31))
    {
        OstrelPlugin::CreateCommonError(reply, table, Requests::GetTable, error, 255);
        return false;
    }
    // The driver leaves the buffers of a null column as they were: only
    // the indicators tell whether a row has a text.
    auto text = [&command](const char* buffer, std::size_t entry)
    { return command.IsColumnNull(entry) ? std::string() : std::string(buffer); };
    SQLRETURN rc;
    // rc outlives the loop because the code after it must tell the end of the rows from a failed
    // fetch.
    while (SQL_SUCCEEDED(rc = SQLFetch(command.GetStatement())))
    {
        if (IsExcludedAction(command.ID))
            continue;
        // A new definition for each row: parameter names are stored only when present, so a reused
        // one would keep names of the row before.
        Maudit::CInfoAuditActionDef definition;
        definition.ID = command.ID;
        definition.Name = text(command.Name, kNameColumn);
        definition.Column3Text = text(command.Column3Text, kColumn3Column);
        definition.Description = text(command.Description, kDescriptionColumn);
        definition.Column5Text = text(command.Column5Text, kColumn5Column);
        for (int i = 0; i < Cget_AuditActionDefenitionsAccessor::PARAMETER_COUNT; ++i)
        {
            // An empty name is left out but the others keep their index: names at 0 and 2 give the
            // keys 0 and 2, not 0 and 1.
            std::string name = text(command.ParameterNames[i], kFirstParameterColumn + static_cast<std::size_t>(i));
            if (!name.empty())
                definition.ParameterNames[static_cast<unsigned>(i)] = std::move(name);
        }
        definition.BlobName = text(command.BlobName, kBlobNameColumn);
        // A null becomes -1, so it stays distinct from a stored 0.
        definition.Column27Value = command.IsColumnNull(kColumn27Column) ? -1 : command.Column27Value;
        rows << AlertOf(definition);
        ++count;
    }
    // A list cut short by a failed read is no list: the client would take
    // it for the whole catalog.
    if (rc != SQL_NO_DATA)
    {
        const std::string diagnostics = command.GetError();
        devent(0, "Error MoveNext: %d. %s", static_cast<int>(rc), diagnostics.c_str());
        OstrelPlugin::CreateCommonError(reply, table, Requests::GetTable, diagnostics, 255);
        return false;
    }
    // The reply is filled only once all rows are read. count is the number of definitions in rows,
    // without the excluded ones, and forced is passed back as it came.
    reply << std::string(table) << forced << count << byLanguage << rows << CAlert();
    return true;
}
