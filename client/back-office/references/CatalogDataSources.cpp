#include "references/CatalogDataSources.h"

#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/RequestInfo.h"
#include "velcore/rights/MyRolePerms.h"

#include <utility>

namespace
{
_COLUMN_PARAM g_columns[] = {
    {0, 0, 30, 1},
    {1, CCatalogDataSources::TEXT_PLUGIN_TYPE, 500, 6},
    {2, CCatalogDataSources::TEXT_AVAILABLE, 250, 6},
};

using korrin::refcat::CopyCell;
using korrin::refcat::Pair;

CInfoDataSource ReadSource(CAlert& row)
{
    CInfoDataSource source;
    std::string storedPassword;
    row >> source.m_baseId >> source.m_enabled >> source.m_dataType >> source.m_baseType >> source.m_connType >>
        source.m_maxConn >> source.m_authType >> source.m_login >> storedPassword >> source.m_useCoding >>
        source.m_serverName >> source.m_baseName >> source.m_filePath >> source.m_param1 >> source.m_param2 >>
        source.m_param3 >> source.m_param4;
    // The panel never shows a stored password and an empty one keeps it on
    // the server: the catalog has no use for it, so it does not keep it.
    std::fill(storedPassword.begin(), storedPassword.end(), '\0');
    source.m_password.clear();
    return source;
}
// Every field, in place (the list points at the stored source): the
// record's own assignment copies nothing when the two differ only in the
// key or the four parameters, which would lose a change of a parameter.
void CopyFields(const CInfoDataSource& from, CInfoDataSource& to)
{
#define KORRIN_COPY_FIELD(type, name, ...) to.name = from.name;
    VEL_CINFODATASOURCE_FIELDS(KORRIN_COPY_FIELD)
#undef KORRIN_COPY_FIELD
    to.m_password.clear();
}
} // namespace

CCatalogDataSources::CCatalogDataSources(CGlobalInfo* globalInfo, bool queryNow)
    : TRecordMapCatalog(globalInfo, TABLE_NAME, TEXT_TITLE, queryNow)
{
}

bool CCatalogDataSources::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr || request->GetFrom() != Sender())
        return false;
    // Read aside first: a reply that breaks off leaves the map as it was.
    RecordMap read;
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        CInfoDataSource source = ReadSource(row);
        // A repeated identifier: the later row counts.
        read.insert_or_assign(source.m_baseId, std::move(source));
    }
    ClearListRows();
    m_records.swap(read);
    SetDataLoaded(true);
    return true;
}

void CCatalogDataSources::Fill()
{
    FillList(m_records, true, false);
}

CAlert CCatalogDataSources::SourceRow(const CInfoDataSource& source)
{
    CAlert row;
    row << Pair("BASE_ID", source.m_baseId) << Pair("ENABLED", source.m_enabled) << Pair("DATA_TYPE", source.m_dataType)
        << Pair("BASE_TYPE", source.m_baseType) << Pair("CONN_TYPE", source.m_connType)
        << Pair("MAX_CONN", source.m_maxConn) << Pair("AUTH_TYPE", source.m_authType) << Pair("LOGIN", source.m_login)
        << Pair("PASSWORD", source.m_password) << Pair("USECODING", source.m_useCoding)
        << Pair("SERVER_NAME", source.m_serverName) << Pair("BASE_NAME", source.m_baseName)
        << Pair("FILE_PATH", source.m_filePath) << Pair("PARAM1", source.m_param1) << Pair("PARAM2", source.m_param2)
        << Pair("PARAM3", source.m_param3) << Pair("PARAM4", source.m_param4);
    return row;
}

CAlert CCatalogDataSources::SaveAlert(const CInfoDataSource& source)
{
    const std::string function = m_request->GetFunction();
    CAlert key;
    const bool update = function == korrin::catalog::FUNCTION_UPDATE;
    if (update)
        key << Pair("BASE_ID", source.m_baseId);
    return korrin::catalog::BuildModifyAlert(m_request->GetDatabaseName(), function, m_request->GetRequestID(),
                                             m_request->GetTableName(), SourceRow(source), update ? &key : nullptr);
}

void CCatalogDataSources::OnModifyReply(const IRequestInfo* reply)
{
    if (reply == nullptr)
        return;
    const auto* record = static_cast<const CInfoDataSource*>(reply->GetData());
    if (record == nullptr)
        return;
    const std::string function = reply->GetFunction();
    if (function == korrin::catalog::FUNCTION_UPDATE)
    {
        auto found = m_records.find(record->m_baseId);
        if (found == m_records.end())
            return;
        CopyFields(*record, found->second);
        AfterUpdateInfo(reply, &found->second);
    }
    else if (function == korrin::catalog::FUNCTION_INSERT)
    {
        CInfoDataSource copy(*record);
        copy.m_password.clear();
        copy.m_baseId = reply->GetNewRowID();
        const auto inserted = m_records.emplace(copy.m_baseId, copy);
        if (inserted.second)
            AfterUpdateInfo(reply, &inserted.first->second);
    }
    else if (function == korrin::catalog::FUNCTION_DELETE)
        EraseStored(m_records, record->m_baseId, reply);
}

void CCatalogDataSources::OnRowAdd()
{
    // The menu's rule also for the Insert key, which asks no menu.
    if (!IsEnableMenuItem(CATALOG_COMMAND_ADD))
        return;
    AddThroughPanel(CInfoDataSource(NEW_SOURCE));
}

std::string CCatalogDataSources::DeleteQuestion(const CInfoDataSource& source)
{
    return korrin::refcat::FormatQuestion(TEXT_CONFIRM_DELETE, source.m_dataType);
}

void CCatalogDataSources::OnRowDelete(int row)
{
    if (!m_wndTable || !m_request || !m_globalInfo)
        return;
    const auto* source = static_cast<const CInfoDataSource*>(m_wndTable->GetObjectA(row));
    if (source == nullptr || IsEmptyRow(source))
        return;
    // The menu's rule also for the Delete key of a list that asks none.
    if (!MyRolePerms::Instance().CanDelete(GetCatalogPermId()))
        return;
    if (!Confirmed(DeleteQuestion(*source)))
        return;
    // The row's own source for both the key and the reply's record: the
    // selection may be another row.
    m_request->SetKey("BASE_ID", source->m_baseId);
    m_request->SetRequestID(GetUniqueRequestNumber());
    m_request->SetFunction(korrin::catalog::FUNCTION_DELETE);
    m_request->SetFrom(Sender());
    m_request->SetData(source);
    CAlert keys;
    m_request->KeysToAlert(keys);
    const CAlert alert = korrin::catalog::BuildKeyDeleteAlert(m_request->GetDatabaseName(), m_request->GetRequestID(),
                                                              m_request->GetTableName(), keys);
    korrin::catalog::SendModifyRequest(m_globalInfo, *m_request, alert, false, nullptr);
}

int CCatalogDataSources::GetColumnParams(_COLUMN_PARAM** columns)
{
    if (columns == nullptr)
        return 0;
    *columns = g_columns;
    return static_cast<int>(sizeof g_columns / sizeof g_columns[0]);
}

int CCatalogDataSources::CompareRows(long first, long second, int, _SORTFIELD*)
{
    return CompareRowKeys<CInfoDataSource>(first, second,
                                           [](const CInfoDataSource& source) { return source.m_baseId; });
}

double CCatalogDataSources::GetCellData(const void* row, int columnId, char* buffer, unsigned size)
{
    korrin::catalog::ClearCell(buffer, size);
    const auto* source = static_cast<const CInfoDataSource*>(row);
    if (source == nullptr || source->m_baseId == NEW_SOURCE)
        return 0;
    if (columnId == 1)
        CopyCell(source->m_dataType, buffer, size);
    else if (columnId == 2)
        CopyCell(korrin::Text(source->m_enabled != 0 ? TEXT_YES : TEXT_NO), buffer, size);
    return 0;
}
