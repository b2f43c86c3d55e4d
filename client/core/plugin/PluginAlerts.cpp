// Replies from the server: the header check, the handler map, pending
// requests, the built-in handlers, the two requests the base sends itself
// ("GetTable", "GetReport"), error display and the relay of the catalogs.
#include "velcore/plugin/CoreTextIds.h"
#include "velcore/plugin/PluginZNT.h"

#include "Connection.h"
#include "HandlerMap.h"
#include "PluginEntries.h"
#include "PluginText.h"
#include "ReportBridge.h"

#include "velcore/catalog/Catalog.h"
#include "velcore/helpers/TarvelException.h"
#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/RequestFailure.h"
#include "velcore/requests/RequestInfo.h"

#include "Alert.h"
#include "Protocol/RequestVocabulary.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace
{
// Bounds only the synchronous branch of QueryCatalog; an asynchronous query returns straight after
// sending.
constexpr std::int32_t SYNC_TIMEOUT_MS = 60000;
// QueryCatalog refuses a request of this type before giving it a number, so nothing is sent or
// left pending.
constexpr int NEVER_FETCHED_CATALOG_TYPE = 42;
constexpr std::size_t ERROR_TEXT_LIMIT = 1023;
// The hexadecimal dump of an unreadable header stays within this many
// characters: at most 340 bytes.
constexpr std::size_t HEADER_DUMP_LIMIT = 1021;
// With a dump of full length, about 1000 characters remain for the fixed words and the base and
// function names.
constexpr std::size_t HEADER_MESSAGE_LIMIT = 2023;
// A catalog on this table is offered the rows of every table reply, and when it takes them the
// other catalogs on the table are refilled too.
constexpr const char* USERS_TABLE = "MIVO.USERS";

// Shared by the plug-ins of the process, made at load.
std::map<const CPluginZNT*, std::map<std::string, CPluginZNT::FunctionHandler>> commonStoreFunctionHandlers;

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // letters above 127 have where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsModifyFunction(const std::string& function)
{
    // Compares in any letter case, as the handler map does. CommandOnTable is not among these
    // names, so such a request never leads to UpdateCatalogInfo.
    for (const char* name :
         {Requests::UpdateTable, Requests::InsertIntoTable, Requests::DeleteFromTable, Requests::ReplaceTable})
        if (strcasecmp(function.c_str(), name) == 0)
            return true;
    return false;
}

// A nested {key, value} pair of a request body.
template <class T>
CAlert Pair(const char* key, const T& value)
{
    CAlert pair;
    pair << key << value;
    return pair;
}

std::string HexDump(const char* data, int length)
{
    std::string dump;
    static const char digits[] = "0123456789ABCDEF";
    // Null data or a length of 0 or less gives an empty dump, so a reply that was refused as empty
    // can still be reported.
    for (int i = 0; data && i < length; ++i)
    {
        // The first byte takes two characters and each later one three with its colon, so n bytes
        // take 3n - 1: 340 bytes make 1019, and one more would make 1022, over the limit of 1021.
        const std::size_t added = dump.empty() ? 2 : 3;
        if (dump.size() + added > HEADER_DUMP_LIMIT)
            break;
        if (!dump.empty())
            dump += ':';
        // Unsigned, so that the shift gives an index from 0 to 15; the byte 0x9C becomes "9C".
        const unsigned char byte = static_cast<unsigned char>(data[i]);
        dump += digits[byte >> 4];
        dump += digits[byte & 15];
    }
    return dump;
}

// The first entry of the list the key function maps to key, or null.
template <class T, class Key>
T* FirstWithKey(const std::vector<T*>& list, Key key, Key (*keyOf)(T*))
{
    // keyOf is called on the items without a null test; ReportAdd and AddReportData keep null out
    // of the lists searched here. Where two items share a key, the one added first wins.
    auto found = std::find_if(list.begin(), list.end(), [&](T* item) { return keyOf(item) == key; });
    return found != list.end() ? *found : nullptr;
}

// The plug-in's stored handler of the function (in any letter case), or
// null.
CPluginZNT::FunctionHandler* StoredHandler(const CPluginZNT* plugin, const std::string& function)
{
    // Looked up with find, since operator[] would create an empty map for a plug-in that has none.
    // The pointer returned leads into the map and is good only until that entry or the plug-in's
    // whole map is erased.
    auto handlers = commonStoreFunctionHandlers.find(plugin);
    if (handlers == commonStoreFunctionHandlers.end())
        return nullptr;
    auto entry = handlers->second.find(Lower(function));
    return entry != handlers->second.end() ? &entry->second : nullptr;
}
} // namespace

namespace velcore::handlers
{
void Drop(const CPluginZNT* plugin)
{
    // The map is keyed by the object's address, so entries left behind would be taken over by a
    // later plug-in created at the same address.
    commonStoreFunctionHandlers.erase(plugin);
}
} // namespace velcore::handlers

// ------------------------------------------------------------ handler map

void CPluginZNT::InitMapFunctionHandlers()
{
    // AddFunctionHandler never overwrites, so a handler stored before this call stays in force.
    // The four functions that change rows share one handler, because their replies are read in the
    // same layout.
    AddFunctionHandler(Requests::Init, &CPluginZNT::OnInitWrapper);
    AddFunctionHandler(Requests::CheckBase, &CPluginZNT::OnCheckBaseWrapper);
    AddFunctionHandler(Requests::InsertIntoTable, &CPluginZNT::OnTableModifyReplyWrapper);
    AddFunctionHandler(Requests::UpdateTable, &CPluginZNT::OnTableModifyReplyWrapper);
    AddFunctionHandler(Requests::ReplaceTable, &CPluginZNT::OnTableModifyReplyWrapper);
    AddFunctionHandler(Requests::DeleteFromTable, &CPluginZNT::OnTableModifyReplyWrapper);
    AddFunctionHandler(Requests::CommandOnTable, &CPluginZNT::OnCommandOnTableWrapper);
    AddFunctionHandler(Requests::GetTable, &CPluginZNT::OnGetCatalogWrapper);
    AddFunctionHandler(Requests::GetReport, &CPluginZNT::OnGetReportWrapper);
    AddFunctionHandler(Requests::GetOptions, &CPluginZNT::OnGetOptionsWrapper);
}

bool CPluginZNT::AddFunctionHandler(const std::string& function, FunctionHandler handler)
{
    if (!handler)
        return false;
    // Creates the plug-in's map on first use. emplace keeps a handler that is already there and
    // the answer is then false; changing one takes ReplaceFunctionHandler.
    return commonStoreFunctionHandlers[this].emplace(Lower(function), handler).second;
}

bool CPluginZNT::ReplaceFunctionHandler(const std::string& function, FunctionHandler handler)
{
    // A null handler counts as not found, so the stored one stays and ParseAlert never calls
    // through a null pointer.
    FunctionHandler* stored = handler ? StoredHandler(this, function) : nullptr;
    if (!stored)
        return false;
    *stored = handler;
    return true;
}

void CPluginZNT::DeleteFunctionHandler(const std::string& function)
{
    auto plugin = commonStoreFunctionHandlers.find(this);
    // Only the one entry goes; the plug-in's own map stays, even when empty, until Drop.
    // ParseAlert then answers false for that function.
    if (plugin != commonStoreFunctionHandlers.end())
        plugin->second.erase(Lower(function));
}

bool CPluginZNT::GetFunctionHandler(const std::string& function, FunctionHandler& handler)
{
    const FunctionHandler* stored = StoredHandler(this, function);
    if (!stored)
        return false;
    // Handed out as a copy, so a handler may replace or delete its own entry while ParseAlert is
    // running it. On a miss the caller's variable is left untouched.
    handler = *stored;
    return true;
}

// -------------------------------------------------------- pending requests

void CPluginZNT::RegisterAlert(const IRequestInfo* request)
{
    if (!request)
        return;
    const int number = request->GetRequestID();
    // The first request registered under a number stays. The test comes before CreateCopy, because
    // a copy that emplace then refused would have no owner.
    if (m_pending.count(number))
        return;
    // The map owns its copy until UnRegisterAlert, so the caller may free or reuse its own request
    // at once.
    m_pending.emplace(number, request->CreateCopy());
}

void CPluginZNT::UnRegisterAlert(unsigned number)
{
    auto found = m_pending.find(static_cast<int>(number));
    // An unknown number is ignored, so ending a request twice does no harm.
    if (found == m_pending.end())
        return;
    // Pointers that FindRegisteredAlert gave out for this number dangle from here on, which is why
    // the handlers unregister as their last step.
    delete found->second;
    m_pending.erase(found);
}

IRequestInfo* CPluginZNT::FindRegisteredAlert(int number)
{
    auto found = m_pending.find(number);
    return found == m_pending.end() ? nullptr : found->second;
}

IRequestInfo* CPluginZNT::CreateMergedRequest(int number, CAlert* body)
{
    IRequestInfo* registered = FindRegisteredAlert(number);
    if (!registered)
        return nullptr;
    // The reply is written into a second copy, so the pending request stays as it was sent. The
    // unique_ptr frees that copy when the body cannot be read and throws; on success the caller
    // owns it.
    std::unique_ptr<IRequestInfo> merged(registered->CreateCopy());
    if (body)
        ExtractRequestData(*body, merged.get());
    return merged.release();
}

CAlert CPluginZNT::ReplyBody(const char* data, int length)
{
    // A view needs the received bytes to stay in place while the body is used; only a
    // HeldForTheCall covering them promises that, otherwise the body is copied. The 4 steps over
    // the header fields: database, function, number and error flag.
    if (velcore::entries::HeldForTheCall::Holds(data, length))
        return CAlert::nested_view(data, static_cast<unsigned>(length), 4);
    return CAlert::nested_of(data, static_cast<unsigned>(length), 4);
}

void CPluginZNT::ExtractRequestData(CAlert& body, IRequestInfo* request)
{
    std::string tableName;
    int success = 0;
    std::string errorText;
    std::string databaseErrorText;
    int skipped = 0;
    int newRow = 0;
    // The order is the reply's layout. The value called skipped is read merely to reach the new
    // row number behind it, and a null request still has the body read, so an unreadable one
    // throws either way.
    body >> tableName >> success >> errorText >> databaseErrorText >> skipped >> newRow;
    if (!request)
        return;
    request->SetTableName(tableName);
    request->SetSuccess(success);
    request->SetErrorDesc(errorText);
    request->SetDatabaseErrorDesc(databaseErrorText);
    request->SetNewRowID(newRow);
}

// ------------------------------------------------------------ reply entry

bool CPluginZNT::ParseAlert(char* data, int length, int* result)
{
    // Runs before the try below, so an unreadable header and the codes that ShowError throws go on
    // to the caller. False means that the reply belongs to another base or was an error already
    // dealt with.
    if (!CheckAllertForError(data, length))
        return false;
    // Only the head is copied from the received bytes; the body, which may
    // hold a whole page of records, is read where it lies among them when
    // the program holds them for the call. No handler keeps the body or
    // what is taken out of it; whatever it moves elsewhere is copied then.
    CAlert reply = CAlert::head_of(data, static_cast<unsigned>(length), 4);
    std::string database;
    std::string function;
    int number = 0;
    int errorFlag = 0;
    reply >> database >> function >> number >> errorFlag;
    CAlert body = ReplyBody(data, length);
    if (!CheckBaseName(database))
        return false;
    FunctionHandler handler = nullptr;
    if (!GetFunctionHandler(function, handler))
        return false;
    // Only a reply that cannot be read and a failure of the store end here, with a box and a
    // disconnect; other exceptions of a handler pass through to the caller.
    try
    {
        return (this->*handler)(number, &body, result);
    }
    catch (const CAlertException& error)
    {
        // A reply the handler cannot read: the connection is out of step.
        ShowReplyFailure(error.what());
        return false;
    }
    catch (const Library::Utils::CStoreException& error)
    {
        // Whichever handler or catalog filled the store, the same end.
        ShowReplyFailure(error.what());
        return false;
    }
}

void CPluginZNT::ShowReplyFailure(const char* text)
{
    // The box is modal, so the connection is dropped only after it has been closed.
    MessageBoxA(m_errorOwner, text != nullptr ? text : "", velcore::CoreText(TEXT_ERROR).c_str(), MB_OK | MB_ICONERROR);
    velcore::connection::Disconnect();
}

bool CPluginZNT::CheckAllertForError(char* data, int length)
{
    std::string database;
    std::string function;
    int number = 0;
    int errorFlag = 0;
    CAlert body;
    try
    {
        if (!data || length <= 0)
            throw CAlertException("Empty alert");
        // The base name is read and compared before the other fields, so a reply for another base
        // is turned away without its remaining header being read or reported.
        CAlert alert = CAlert::head_of(data, static_cast<unsigned>(length), 4);
        alert >> database;
        if (!CheckBaseName(database))
            return false;
        alert >> function >> number >> errorFlag;
        // The body is copied only for an error to show; otherwise it is
        // only checked.
        if (errorFlag == 1)
            body = CAlert::nested_of(data, static_cast<unsigned>(length), 4);
        else
            CAlert::check_nested(data, static_cast<unsigned>(length), 4);
    }
    catch (const std::exception&)
    {
        // The names are declared outside the try, so the message shows whatever was read before
        // the failure; a name not reached appears empty.
        const std::string message = velcore::FormatText(
            HEADER_MESSAGE_LIMIT, "Error parse alert: Base: %s;\tFunction: %s;\tAlertData[1024]: \r\n %s",
            database.c_str(), function.c_str(), HexDump(data, length).c_str());
        // The callback is optional, but the exception is passed on whether or not the program
        // offers it.
        if (m_programTable.CLIENT_ReportError)
            m_programTable.CLIENT_ReportError(this, 0, message.c_str());
        velcore::entries::MarkReported();
        throw;
    }
    // Only the value 1 marks an error; replies with any other flag go on to their handler.
    if (errorFlag != 1)
        return true;
    // A refused Init shows no error text here: the plug-in unloads and disconnects instead.
    if (strcasecmp(function.c_str(), Requests::Init) == 0)
    {
        DoUnloadAndDisconnect();
        return false;
    }
    try
    {
        ShowError(&body);
    }
    catch (...)
    {
        // The request is over whether the error was shown or thrown.
        UnRegisterAlert(static_cast<unsigned>(number));
        throw;
    }
    UnRegisterAlert(static_cast<unsigned>(number));
    return false;
}

// -------------------------------------------------------- built-in handlers

bool CPluginZNT::OnInitWrapper(int, CAlert* body, int*)
{
    // The wrappers give handlers with different parameters the one signature the map can store,
    // dropping the arguments a handler has no use for.
    return OnInit(body);
}

bool CPluginZNT::OnCheckBaseWrapper(int number, CAlert* body, int*)
{
    return OnCheckBase(number, body);
}

bool CPluginZNT::OnTableModifyReplyWrapper(int number, CAlert* body, int* result)
{
    // Of the wrappers here only this one passes result on, since a table change may answer with
    // the number of a new row.
    return OnTableModifyReply(number, body, result);
}

bool CPluginZNT::OnCommandOnTableWrapper(int number, CAlert* body, int*)
{
    return OnCommandOnTable(number, body);
}

bool CPluginZNT::OnGetCatalogWrapper(int number, CAlert* body, int*)
{
    return OnGetCatalog(number, body);
}

bool CPluginZNT::OnGetReportWrapper(int number, CAlert* body, int*)
{
    // Freed however the report's reading ends: a reply it cannot read throws.
    const std::unique_ptr<CReportInfo, void (*)(CReportInfo*)> info(velcore::reports::MakeInfo(number),
                                                                    &velcore::reports::DeleteInfo);
    // The answer is not used: a reply for which no report is waiting still counts as handled.
    OnGetReport(info.get(), body);
    return true;
}

bool CPluginZNT::OnGetOptionsWrapper(int number, CAlert* body, int*)
{
    // Called while the request is still pending, because OnGetOptions looks it up by number;
    // unregistering first would make it fail.
    OnGetOptions(number, body);
    UnRegisterAlert(static_cast<unsigned>(number));
    return true;
}

bool CPluginZNT::OnGetOptions(int number, CAlert*)
{
    return FindRegisteredAlert(number) != nullptr;
}

IRequestInfo* CPluginZNT::ReadCatalogReply(int number, CAlert* body, CatalogReply& reply)
{
    IRequestInfo* registered = FindRegisteredAlert(number);
    if (!registered || !body)
        return nullptr;
    // The fields must be taken in this order, the last of them only to get past it, since the rows
    // stand behind them at the end of the body.
    int unused = 0;
    *body >> reply.table >> reply.first >> reply.count >> unused;
    body->take_last(reply.rows);
    return registered;
}

bool CPluginZNT::OnGetCatalog(int number, CAlert* body)
{
    CatalogReply reply;
    // Null means that nobody is waiting for this number, for instance because a synchronous query
    // has given up. Otherwise the pointer belongs to the pending map and is used until the end of
    // the method.
    IRequestInfo* registered = ReadCatalogReply(number, body, reply);
    if (!registered)
        return false;
    const std::string& tableName = reply.table;
    const int count = reply.count;
    CAlert& rows = reply.rows;

    auto offeredTo = [&](ICatalog* catalog, std::string& ownTable)
    {
        if (!catalog)
            return false;
        IRequestInfo* own = catalog->GetCatalogReqInfo();
        ownTable = own ? own->GetTableName() : std::string();
        // A catalog is offered the reply when the request is its own, when it shows the same
        // table, or when it is on the users table. ownTable is filled on the way for the test
        // after the reading.
        return catalog->IsOwnRequest(registered) || ownTable == tableName || ownTable == USERS_TABLE;
    };
    for (std::size_t i = 0; i < m_catalogs.size(); ++i)
    {
        ICatalog* catalog = m_catalogs[i];
        std::string ownTable;
        if (!offeredTo(catalog, ownTable))
            continue;
        // Each catalog reads the rows from their start, whatever the one
        // before it read and refused: a copy, but for the last one offered,
        // which reads the rows themselves.
        bool offeredLater = false;
        // A separate string, so that looking ahead does not overwrite ownTable, which is still
        // needed once this catalog has taken the rows.
        std::string laterTable;
        // If the first and third of three catalogs match, the first reads a copy and the third the
        // rows themselves. With a single match nothing is copied, which matters for a large page.
        for (std::size_t k = i + 1; k < m_catalogs.size() && !offeredLater; ++k)
            offeredLater = offeredTo(m_catalogs[k], laterTable);
        CAlert copy;
        if (offeredLater)
            copy = CAlert(rows.get_data(), rows.get_size());
        CAlert& offered = offeredLater ? copy : rows;
        // A catalog that answers false has refused the rows, and the next match gets its turn; the
        // first to accept ends the search.
        if (!catalog->OnGetTableReply(registered, offered, count))
            continue;
        catalog->Fill();
        if (ownTable == USERS_TABLE)
        {
            // Fill runs over a copy of the list, so a catalog added to or removed from m_catalogs
            // meanwhile does not upset the loop.
            std::vector<ICatalog*> others = m_catalogs;
            for (ICatalog* other : others)
            {
                CCatalog* same = dynamic_cast<CCatalog*>(other);
                if (!same || other == catalog || !same->GetCatalogReqInfo() ||
                    same->GetCatalogReqInfo()->GetTableName() != ownTable)
                    continue;
                // These catalogs are not given the rows; they are marked as loaded and then
                // filled.
                same->SetDataLoaded(true);
                same->Fill();
            }
        }
        break;
    }
    // The request is over even if every catalog refused the rows, and the method still answers
    // true.
    UnRegisterAlert(static_cast<unsigned>(number));
    return true;
}

bool CPluginZNT::OnTableModifyReply(int number, CAlert* body, int* result)
{
    std::unique_ptr<IRequestInfo> merged(CreateMergedRequest(number, body));
    if (!merged)
        return false;
    // Set before the success test, so the caller receives the reply's row number for a failed
    // change as well.
    if (result)
        *result = merged->GetNewRowID();
    std::string text;
    // A failed change is shown and ended here without the catalogs hearing of it.
    if (IsError(merged.get(), text))
    {
        MessageBoxA(m_module->secondWindow, text.c_str(), velcore::CoreText(TEXT_ERROR).c_str(), MB_ICONERROR);
        UnRegisterAlert(static_cast<unsigned>(number));
        return false;
    }
    // The function name comes from the request as sent, as the reply does not overwrite it.
    // UpdateCatalogInfo looks the request up among the pending ones, so it must run before
    // UnRegisterAlert.
    if (IsModifyFunction(merged->GetFunction()))
        UpdateCatalogInfo(merged.get());
    UnRegisterAlert(static_cast<unsigned>(number));
    return true;
}

void CPluginZNT::UpdateCatalogInfo(const IRequestInfo* merged)
{
    if (!merged)
        return;
    IRequestInfo* registered = FindRegisteredAlert(merged->GetRequestID());
    if (!registered)
        return;
    // The catalogs are handed the registered request, not the merged one, so the outcome has to be
    // copied across first.
    registered->SetNewRowID(merged->GetNewRowID());
    registered->SetSuccess(merged->GetSuccess());
    // This is the table name that was sent; the name in the reply reaches only the merged copy.
    const std::string tableName = registered->GetTableName();
    std::vector<ICatalog*> catalogs = m_catalogs;
    for (ICatalog* catalog : catalogs)
    {
        if (!catalog)
            continue;
        IRequestInfo* own = catalog->GetCatalogReqInfo();
        if (catalog->IsOwnRequest(registered) || (own && own->GetTableName() == tableName))
            catalog->OnModifyReply(registered);
    }
    // A second pass, so that dialogs refresh only after every catalog concerned has taken the
    // change. It goes by catalog type, not by table, and may reach other catalogs than the first
    // pass.
    const _CATALOG_TYPE type = registered->GetCatalogType();
    for (ICatalog* catalog : catalogs)
        if (catalog && catalog->IsCatalogType(type))
            catalog->UpdateDlgEditData(type);
}

// --------------------------------------------------------------- requests

bool CPluginZNT::QueryCatalog(IRequestInfo* request, bool synchronous, const _CATALOG_FILTER* filter, int forced)
{
    if (!m_connected || !request || request->GetCatalogType() == NEVER_FETCHED_CATALOG_TYPE)
        return false;
    // The number goes into the caller's request before RegisterAlert copies it, so the pending
    // copy and the alert carry the same one.
    request->SetRequestID(GetUniqueRequestNumber());
    request->SetFunction(Requests::GetTable);

    CAlert body;
    body << Pair("TABLENAME", request->GetTableName()) << Pair("FORCED", forced);
    if (filter)
        body << Pair("FILTER", filter->name) << Pair("FILTERPARAMS", filter->params);
    CAlert alert;
    // The header a reply brings back in the same order, except that a request has no error flag
    // before its body.
    alert << GetDataBaseName() << request->GetFunction() << request->GetRequestID() << body;

    // Registered before sending, because the handler accepts only a reply whose number is pending.
    RegisterAlert(request);
    const int number = request->GetRequestID();
    if (!synchronous)
    {
        // The reply comes later through ParseAlert, so true here says nothing about the catalog
        // having been filled.
        velcore::connection::SendAlert(alert.get_data(), static_cast<std::int32_t>(alert.get_size()));
        return true;
    }
    void* reply = nullptr;
    std::int32_t replySize = 0;
    if (!velcore::connection::SendRecv(alert.get_data(), static_cast<std::int32_t>(alert.get_size()), &reply,
                                       &replySize, SYNC_TIMEOUT_MS))
    {
        // If the reply was lost or late, the entry must go; OnGetCatalog then refuses anything
        // that still arrives under this number.
        UnRegisterAlert(static_cast<unsigned>(number));
        return false;
    }
    bool result = false;
    try
    {
        // A reply of our own is read where it lies, the page of records in
        // its body among it, as an alert the program hands in is.
        std::optional<velcore::entries::HeldForTheCall> held;
        // Only a reply the library keeps for us may be read in place. Otherwise a reconnect during
        // a message box could free it, so held stays empty and ReplyBody copies the body. held
        // ends with the try block, before the buffer is freed.
        if (velcore::connection::RepliesKept())
            held.emplace(static_cast<const char*>(reply), replySize);
        result = ParseAlert(static_cast<char*>(reply), replySize, nullptr);
    }
    catch (...)
    {
        velcore::connection::FreeReply(reply);
        throw;
    }
    velcore::connection::FreeReply(reply);
    return result;
}

bool CPluginZNT::QueryReport(CReportInfo* report, CAlert* parameters)
{
    if (!report)
        return false;
    // Reports do not use the pending map: their replies are matched by number against m_reports,
    // so a report with this number must have been added with ReportAdd for its reply to be taken.
    velcore::reports::SetFunction(report, Requests::GetReport);
    CAlert body;
    body << Pair("REPORTNAME", velcore::reports::Name(report));
    // Without parameters an empty alert takes their place, so the body has two parts in either
    // case.
    if (parameters)
        body << *parameters;
    else
        body << CAlert();
    CAlert alert;
    alert << GetDataBaseName() << Requests::GetReport << velcore::reports::RequestNumber(report) << body;
    velcore::connection::SendAlert(alert.get_data(), static_cast<std::int32_t>(alert.get_size()));
    return true;
}

bool CPluginZNT::OnGetReport(CReportInfo* report, CAlert* body)
{
    if (!report)
        return false;
    CReportInterface* found = ReportFind(velcore::reports::RequestNumber(report));
    if (!found)
        return false;
    // The request is over once its reply came, read or not: a reply the
    // report cannot read leaves no report waiting for ever.
    try
    {
        if (body)
            velcore::reports::TakeReply(found, *body);
    }
    catch (...)
    {
        ReportRemove(found);
        throw;
    }
    // This also deletes the report, so found must not be used afterwards.
    ReportRemove(found);
    return true;
}

void CPluginZNT::ReportAdd(CReportInterface* report)
{
    if (!report)
        return;
    // The number is drawn from the same source as those of catalog queries and replaces any the
    // report had. From here on the list owns the report, as ReportRemove deletes it.
    velcore::reports::SetRequestNumber(report, GetUniqueRequestNumber());
    m_reports.push_back(report);
}

CReportInterface* CPluginZNT::ReportFind(int number)
{
    return FirstWithKey(m_reports, number, velcore::reports::RequestNumber);
}

void CPluginZNT::ReportRemove(CReportInterface* report)
{
    if (!report)
        return;
    // The entry is found by number, not by pointer. A report whose number is not in the list is
    // left alone and not deleted.
    const int number = velcore::reports::RequestNumber(report);
    for (auto it = m_reports.begin(); it != m_reports.end(); ++it)
    {
        if (velcore::reports::RequestNumber(*it) == number)
        {
            // Erased before the deletion, so the list never holds a dead pointer; the return is
            // needed because erase has invalidated the iterator.
            m_reports.erase(it);
            velcore::reports::Delete(report);
            return;
        }
    }
}

void CPluginZNT::AddReportData(CZntReportData* data)
{
    if (data)
        m_reportData.push_back(data);
}

CZntReportData* CPluginZNT::FindReportData(_REPORT_TYPE type)
{
    // When several entries have the same type, the one added first is found.
    return FirstWithKey(m_reportData, type, velcore::reports::Type);
}

// ----------------------------------------------------------------- errors

void CPluginZNT::ShowError(CAlert* body)
{
    if (!body)
        return;
    std::string requestType;
    std::string catalogName;
    int code = 0;
    std::string errorText;
    *body >> requestType >> catalogName >> code >> errorText;
    // Tested before anything else is done with the code, so a suppressed code neither shows a box
    // nor throws, even one of those thrown below.
    if (m_suppressedErrors.count(code))
        return;
    // The arguments must match the placeholders of the translated text: code, error text and
    // request type for a report, and the catalog name as a fourth for other requests.
    const std::string text =
        requestType == Requests::GetReport
            ? velcore::FormatText(ERROR_TEXT_LIMIT, velcore::CoreText(TEXT_REPORT_ERROR).c_str(), code,
                                  errorText.c_str(), requestType.c_str())
            : velcore::FormatText(ERROR_TEXT_LIMIT, velcore::CoreText(TEXT_REQUEST_ERROR).c_str(), code,
                                  errorText.c_str(), requestType.c_str(), catalogName.c_str());
    // These codes are the caller's to handle, not the person's to read.
    if (code == 161 || code == 5 || code == 123)
        throw std::runtime_error(text);
    MessageBoxA(m_module->secondWindow, text.c_str(), velcore::CoreText(TEXT_ERROR).c_str(), MB_ICONERROR);
}

bool CPluginZNT::IsError(const IRequestInfo* request, std::string& text)
{
    // Cleared first, so text is empty whenever the answer is false. A null request is no error,
    // and only a success value of 0 is one.
    text.clear();
    if (!request || request->GetSuccess() != 0)
        return false;
    text = velcore::FailedRequestText(
        *request,
        velcore::CoreText(request->GetFunction() == Requests::CommandOnTable ? TEXT_COMMAND_ERROR : TEXT_SAVE_ERROR));
    return true;
}

void CPluginZNT::ProcessPluginError(const char* text, HWND owner)
{
    // Without an owner the box belongs to the module's second window; a null text shows an empty
    // box.
    MessageBoxA(owner ? owner : m_module->secondWindow, text ? text : "", velcore::CoreText(TEXT_ERROR).c_str(),
                MB_ICONERROR);
}

void CPluginZNT::ProcessPluginError(const unsigned& textId)
{
    ProcessPluginError(velcore::CoreText(textId).c_str(), nullptr);
}

// ------------------------------------------------------------------ relay

int CPluginZNT::PluginCallback(void* plugin, unsigned message, WPARAM wparam, LPARAM lparam, const void* data,
                               int extra)
{
    if (!plugin)
        return 0;
    // The pointer must have been turned into void* from a CPluginInterface pointer. Casting it
    // straight to CPluginZNT could give a wrong address if that base does not lie at the start of
    // the object.
    CPluginZNT* self = static_cast<CPluginZNT*>(static_cast<CPluginInterface*>(plugin));
    const _PL2CLIENT_FUNC& program = self->m_programTable;
    // Messages 10, 12 and 13 return the program's answer, or 0 where it offers no such callback;
    // all others, unknown ones included, answer 0.
    switch (message)
    {
    case 1:
        // RegisterAlert copies the request, so the sender keeps ownership of the one it passed.
        self->RegisterAlert(static_cast<const IRequestInfo*>(data));
        return 0;
    case 3:
        if (program.CLIENT_OnChildClosed)
            program.CLIENT_OnChildClosed(wparam, lparam, data);
        return 0;
    case 6:
        self->GetUsersInfo(static_cast<long>(lparam));
        return 0;
    case 7:
        self->ActivateChildWnd(wparam, lparam);
        return 0;
    case 8:
        self->SetPreviewInfo(static_cast<_PREVIEW_ROW_INFO*>(const_cast<void*>(data)), extra);
        return 0;
    case 9:
        // Here wparam carries the address of the sender's own _MODULE, which receives a copy; 0 is
        // ignored.
        if (wparam)
            *reinterpret_cast<_MODULE*>(wparam) = *self->m_module;
        return 0;
    case 10:
        return program.CLIENT_Relay10 ? program.CLIENT_Relay10(wparam, lparam, data) : 0;
    case 11:
        self->SetFocusToolbar(static_cast<_TOOLBAR_TYPE>(wparam), reinterpret_cast<HINSTANCE>(lparam),
                              static_cast<_MSG_ON_SET_FOCUS*>(const_cast<void*>(data)), extra);
        return 0;
    case 12:
        return program.CLIENT_OnNotify ? program.CLIENT_OnNotify(wparam, lparam) : 0;
    case 13:
        return program.CLIENT_Relay13 ? program.CLIENT_Relay13(wparam, lparam, data) : 0;
    default:
        return 0;
    }
}
