/*
 * Folds a reply of administrator and server pairs into one record per administrator, and shows,
 * filters, saves and deletes those records. OnGetTableReply builds the new set through ReadRow and
 * swaps it in whole. A save goes out from SendAlert, and OnModifyReply then updates m_records
 * according to the function name the reply carries. List rows are pointers to the stored records,
 * so a record's lines must be dealt with before the record is destroyed.
 */
#include "common/catalogs/CatalogVENDLE.h"

#include "Protocol/RequestVocabulary.h"
#include "velcore/rights/MyRolePerms.h"

#include <stdexcept>

namespace
{
constexpr unsigned TEXT_ALL = 25342;
constexpr unsigned TEXT_PERMISSION_REMOVED = 340;
constexpr unsigned TEXT_TARVEL_ADMINISTRATOR = 2123;
constexpr const char* FUNCTION_REPLACE = Requests::ReplaceTable;
// The server entry that stands for every access server.
constexpr int ALL_SERVERS = 0;
constexpr int NO_SERVER = -1;
constexpr std::size_t SHOWN_SERVERS = 5;

// The first number of each entry is the column id that CellText switches on; id 0 has no case
// there and stays blank.
_COLUMN_PARAM g_columns[] = {{0, 0, 30, LDT_INT32},    {1, 24506, 200, LDT_TEXT3}, {2, 25377, 250, LDT_TEXT3},
                             {3, 333, 150, LDT_TEXT3}, {4, 25374, 200, LDT_TEXT3}, {5, 25375, 300, LDT_TEXT3}};

const korrin::refcat::MemberShape SHAPE{CCatalogVENDLE::TABLE_NAME, "ADMIN_ID", 103, 2326, 25343, false};

template <class Describe>
std::string ServersText(const Mivo::CInfoVendle* record, Describe describe)
{
    if (record == nullptr)
        return {};
    // The entry for all servers wins even when others stand beside it: OnGetTableReply reduces
    // such a record to that one entry, but OnModifyReply stores a saved record as it comes.
    if (record->Servers.count(ALL_SERVERS) != 0)
        return korrin::catalog::Text(TEXT_ALL);
    std::string text;
    std::size_t written = 0;
    for (const auto& [id, server] : record->Servers)
    {
        // Tested before writing, so the dots appear only when a sixth server exists: 3, 7, 8, 9,
        // 12, 15 gives "3, 7, 8, 9, 12, ...", while the first five alone end without dots.
        if (written == SHOWN_SERVERS)
        {
            text += ", ...";
            break;
        }
        if (written != 0)
            text += ", ";
        text += describe(server);
        ++written;
    }
    return text;
}
} // namespace

CCatalogVENDLE::CCatalogVENDLE(CGlobalInfo* globalInfo, bool queryNow)
    : TReferenceCatalog(globalInfo, SHAPE, g_columns, static_cast<int>(std::size(g_columns)), queryNow)
{
}

std::string CCatalogVENDLE::ServerIdsText(const Mivo::CInfoVendle* record)
{
    return ServersText(record, [](const Mivo::CInfoVendleServer& server) { return std::to_string(server.ServerId); });
}

std::string CCatalogVENDLE::ServerNamesText(const Mivo::CInfoVendle* record)
{
    return ServersText(record, [](const Mivo::CInfoVendleServer& server) { return server.Name.GetFullName(); });
}

// Yields a record with at most one server; joining the rows of one administrator is left to
// OnGetTableReply. The extractions follow the order of the fields in the row, so moving one shifts
// every value after it.
void CCatalogVENDLE::ReadRow(CAlert& row, Mivo::CInfoVendle& record)
{
    // One administrator-server pair: the server (-1: none) with its user's
    // name and organisation, then the administrator, then the pair's
    // permissions and the administration flag.
    Mivo::CInfoVendleServer server;
    row >> server.ServerId;
    korrin::refcat::ReadName(row, server.Name);
    row >> server.OrgId >> record.AdminId;
    korrin::refcat::ReadName(row, record.Name);
    short mode = 0;
    row >> record.OrgId >> record.OrgName >> server.Perms >> mode;
    record.Mode = mode != 0;
    // An administrator without servers still gets a record, with Servers left empty.
    if (server.ServerId != NO_SERVER)
        record.Servers[server.ServerId] = server;
}

bool CCatalogVENDLE::OnGetTableReply(const IRequestInfo* request, CAlert& rows, int count)
{
    if (request == nullptr || !IsOwnSender(request->GetFrom()))
        return false;
    // Collected apart from m_records, so the current records stay whole until every row has been
    // read.
    Records read;
    for (int i = 0; i < count; ++i)
    {
        CAlert row;
        rows >> row;
        Mivo::CInfoVendle pair;
        ReadRow(row, pair);
        // A later row of a held administrator adds its server only.
        auto [stored, inserted] = read.emplace(pair.AdminId, pair);
        // emplace leaves a held record alone, so name, organisation and Mode come from the
        // administrator's first row. Rows (5, server 2) and (5, server 7) end as one record 5 with
        // servers 2 and 7; a repeated pair overwrites its own entry.
        if (!inserted)
            for (const auto& [id, server] : pair.Servers)
                stored->second.Servers[id] = server;
    }
    // An administrator of all servers keeps only that entry.
    for (auto& [id, administrator] : read)
    {
        auto all = administrator.Servers.find(ALL_SERVERS);
        if (all != administrator.Servers.end() && administrator.Servers.size() > 1)
        {
            // Copied out first, because clear() destroys the element that the iterator points to.
            const Mivo::CInfoVendleServer kept = all->second;
            administrator.Servers.clear();
            administrator.Servers.emplace(ALL_SERVERS, kept);
        }
    }
    // The lines go before the swap: afterwards the old records belong to the local map and die on
    // return, which would leave lines pointing at freed memory.
    if (HWND list = ListWindow())
        DelLines(list, 1, -1);
    m_records.swap(read);
    SetDataLoaded(true);
    return true;
}

void CCatalogVENDLE::OnModifyReply(const IRequestInfo* reply)
{
    // A reply without a record changes nothing, and is no error of the
    // reply's handling either.
    if (reply == nullptr || reply->GetCatalogType() != CATALOG_TYPE)
        return;
    const auto* record = static_cast<const Mivo::CInfoVendle*>(reply->GetData());
    if (record == nullptr)
        return;
    const std::string function = reply->GetFunction();
    if (function == FUNCTION_REPLACE)
    {
        // Serves a new administrator and a changed one alike, since both are saved under the same
        // function. AfterUpdateInfo is given the stored copy, not the reply's record.
        auto stored = m_records.insert_or_assign(record->AdminId, *record).first;
        AfterUpdateInfo(reply, &stored->second);
        return;
    }
    if (function == korrin::catalog::FUNCTION_DELETE)
    {
        // An administrator no longer held ends the handling here, without any update of the
        // window.
        auto found = m_records.find(record->AdminId);
        if (found == m_records.end())
            return;
        // Must precede the erase, as it is handed the record's address; after the erase there is
        // no record left to pass on, hence the null below.
        UpdateObject(&found->second, UPDATE_OPERATION_DELETE);
        m_records.erase(found);
        AfterUpdateInfo(reply, nullptr);
    }
}

bool CCatalogVENDLE::IsObjectInFilter(const void* row, const char* pattern, const void* information)
{
    if (row == nullptr)
        return false;
    const auto* record = static_cast<const Mivo::CInfoVendle*>(row);
    // No filter bar of its own yet: no information is the undetermined state.
    const int state = information != nullptr ? *static_cast<const int*>(information) : FILTER_EVERYONE;
    // The flag is checked before the text pattern: in state 1 a record without Mode is refused
    // whatever the pattern, and in state 0 one with Mode is. Any other state leaves the decision
    // to the base class.
    if (state == FILTER_WITH_FLAG && !record->Mode)
        return false;
    if (state == FILTER_WITHOUT_FLAG && record->Mode)
        return false;
    return CCatalog::IsObjectInFilter(row, pattern, information);
}

bool CCatalogVENDLE::IsEnableMenuItem(int command)
{
    if (command != CATALOG_COMMAND_ADD && command != CATALOG_COMMAND_EDIT)
        return CCatalog::IsEnableMenuItem(command);
    if (m_globalInfo == nullptr || !m_globalInfo->Connected())
        return false;
    const void* selected = SelectedObject();
    if (IsEmptyRow(selected))
        return false;
    // Only editing needs a selected row; adding is allowed with nothing selected, though not while
    // the empty row is selected.
    if (command == CATALOG_COMMAND_EDIT && selected == nullptr)
        return false;
    const MyRolePerms& perms = MyRolePerms::Instance();
    // Either the edit right for this catalog or IsTarvel() is enough; the second argument tells
    // CanEdit whether a record is being added.
    return perms.CanEdit(m_shape.permId, command == CATALOG_COMMAND_ADD) || perms.IsTarvel();
}

void CCatalogVENDLE::OnRowDelete(int row)
{
    if (!m_wndTable || !m_request)
        return;
    const auto* record = static_cast<const Mivo::CInfoVendle*>(m_wndTable->GetObjectA(row));
    if (record == nullptr || IsEmptyRecord(*record))
        return;
    std::string servers = ServerNamesText(record);
    // Without servers the question shows the "no" text in brackets instead of a gap.
    if (servers.empty())
        servers = "[" + korrin::catalog::Text(korrin::refcat::TEXT_NO) + "]";
    std::string question = korrin::refcat::FormatQuestion(m_shape.deleteQuestion, servers, record->GetAdminName());
    // The extra line about the lost permission appears only to a user for whom IsTarvel() holds,
    // the same condition under which CellText shows the flag.
    if (MyRolePerms::Instance().IsTarvel() && record->Mode)
        question += "\n" + korrin::refcat::FormatQuestion(TEXT_PERMISSION_REMOVED,
                                                          korrin::catalog::Text(TEXT_TARVEL_ADMINISTRATOR));
    if (!korrin::refcat::AskYesNo(m_wndTable->GetHwnd(), question))
        return;
    // The key goes onto the request before the base class carries on with the deletion; a refused
    // question leaves the request untouched.
    m_request->SetKey(m_shape.keyField, record->AdminId);
    CCatalogPluginBase::OnRowDelete(row);
}

void CCatalogVENDLE::SendAlert(const void* row)
{
    if (row == nullptr || m_request == nullptr)
        return;
    m_request->SetFrom(Sender());
    // Set before the alert is built, because the alert carries the same number and function name
    // as the request.
    m_request->SetRequestID(GetUniqueRequestNumber());
    m_request->SetFunction(FUNCTION_REPLACE);
    const auto* record = static_cast<const Mivo::CInfoVendle*>(row);
    CAlert alert;
    alert << (m_globalInfo != nullptr ? m_globalInfo->GetDataBaseName() : std::string())
          << std::string(FUNCTION_REPLACE) << m_request->GetRequestID() << record->ToAlert();
    m_request->SetData(record);
    // A failed send is raised as an exception, since the method has no return value to report it;
    // m_records is not changed here in either case.
    if (!korrin::catalog::SendModifyRequest(m_globalInfo, *m_request, alert, false, nullptr))
        throw std::runtime_error(korrin::catalog::Text(korrin::catalog::TEXT_SAVE_FAILED));
}

void CCatalogVENDLE::WriteModify(CAlert&, const Mivo::CInfoVendle&, const std::string&)
{
    // The record writes its own request data (SendAlert).
}

// The numeric output is left untouched, so every column delivers text only.
std::string CCatalogVENDLE::CellText(const Mivo::CInfoVendle& record, int columnId, double&)
{
    switch (columnId)
    {
    case 1:
        return record.OrgName;
    case 2:
        return record.GetAdminName();
    case 3:
        // Other users see an empty cell rather than "no", so the column does not tell them the
        // flag is unset.
        return MyRolePerms::Instance().IsTarvel() ? korrin::refcat::YesNoText(record.Mode) : std::string();
    case 4:
        return ServerIdsText(&record);
    case 5:
        return ServerNamesText(&record);
    default:
        return {};
    }
}
