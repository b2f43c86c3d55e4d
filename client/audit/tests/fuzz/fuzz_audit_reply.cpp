// Replies of the server as the program hands them to the audit plug-in: the
// alert decoder of the plug-in's entry, then the reader the reply's request
// names (the log window's count, a page of its events, the full entry the
// details panel asked for, the definitions of the action types, a table
// nobody asked for). The first byte picks the request and the error flag;
// the rest is the reply's body, under the number the request waits on.
// Whatever the body holds, the entry answers and the program goes on; the
// window's rows point only at events of their own row number, and painting
// the list reads every one of them.
#include "CatalogActionDef.h"
#include "CatalogLog.h"
#include "DlgLogDetails.h"
#include "PluginAuditor.h"

#include "velcore/plugin/PluginModule.h"
#include "velcore/plugin/RequestCounter.h"
#include "velcore/requests/DomainRequestInfo.h"

#include <win32ui/Resources.h>

#include "Alert.h"
#include "Domain/CInfoAuditLog.h"
#include "Domain/CInfoAuditLogFilter.h"

#include "ClientFuzz.h"
#include "PluginFuzz.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
using namespace Maudit;

HINSTANCE Module()
{
    return win32ui::ModuleOf(reinterpret_cast<const void*>(&Module));
}

class FuzzAuditor : public CPluginAuditor
{
public:
    FuzzAuditor() : CPluginAuditor(Module()) {}

    void* Start(HWND window) { return clientfuzz::StartOffline(*this, table, window); }

    _CLIENT2PL_FUNC table{};
};

// The log window as it stands after the pane's Request: counting, its
// request registered under the number the reply answers.
class FuzzLog : public CCatalogLog
{
public:
    using CCatalogLog::CCatalogLog;
    HWND List() const { return ListWindow(); }
    const void* From() { return Sender(); }
    // Every row that holds an event holds one of its own number, kept by
    // the window.
    bool RowsConsistent() const
    {
        for (int number = 1;; ++number)
        {
            const LOG_ROW* row = RowAt(number);
            if (row == nullptr)
                return static_cast<std::size_t>(number - 1) == static_cast<std::size_t>(GetTotal()) ||
                       GetTotal() == 0;
            if (row->record != nullptr && row->record->GetRowNum() != number)
                return false;
        }
    }
};

struct World
{
    World()
    {
        clientfuzz::AnswerEveryBox();
        host = clientfuzz::MakeHost(Module(), "AuditReplyHost", "Log", 1000, 700);
        handle = plugin.Start(host);
        // Two definitions the rows and the details name.
        CCatalogActionDef* definitions = plugin.GetActionDefCatalog();
        for (int id : {36, 112})
        {
            CInfoAuditActionDef definition;
            definition.ID = id;
            definition.Description = "Action " + std::to_string(id);
            definition.ParameterNames = {{5, "Code"}, {6, "Kind"}};
            definitions->GetObjectsMap()[id] = definition;
        }
        definitions->SetDataLoaded(true);
        log = new FuzzLog(plugin.Info());
        plugin.AddCatalog(log);
        _SHOW_CATALOG_PARAMS params;
        params.parent = host;
        params.title = "Log";
        log->ShowWndCatalog(&params, nullptr);
        log->GetDlgEdit();
    }

    FuzzAuditor plugin;
    void* handle = nullptr;
    HWND host = nullptr;
    FuzzLog* log = nullptr;
};

// A request of the sender's own, registered as the plug-in's reads register
// one.
int Register(FuzzAuditor& plugin, int type, const char* table, const void* sender, const char* filter)
{
    CDomainRequestInfo request(type, plugin.GetDataBaseName(), "GetTable", table, sender);
    if (filter != nullptr)
        request.SetKey(KEY_FILTER, filter);
    plugin.RegisterAlert(&request);
    return request.GetRequestID();
}

// The count of a fresh filter, answered with a total of 40 events, so that a
// page reply has rows to fill.
void Counted(World& world)
{
    world.log->ApplyLogFilter(CInfoAuditLogFilter(), true);
    const int number = world.log->PendingCount();
    if (number < 0)
        return;
    CAlert total;
    total << 40;
    CAlert body;
    body << std::string(CInfoAuditLogShort::TABLE_NAME) << 0 << 1 << 0 << total;
    CAlert reply;
    reply << world.plugin.GetDataBaseName() << std::string("GetTable") << number << 0 << body;
    std::string bytes(reinterpret_cast<const char*>(reply.get_data()), reply.get_size());
    (void)world.plugin.table.AlertRecieved(world.handle, bytes.data(), static_cast<int>(bytes.size()));
}

// A count the window takes makes a row for each event, as many as the
// total says: a total in the millions is taken, only slowly. Such a body
// is left out here so that a bounded run is not spent on one of them.
bool HugeCount(const std::uint8_t* data, std::size_t size)
{
    try
    {
        CAlert body(data, static_cast<unsigned>(size));
        std::string table;
        int first = 0;
        int count = 0;
        int third = 0;
        CAlert rows;
        body >> table >> first >> count >> third >> rows;
        int total = 0;
        rows >> total;
        return total > 100000;
    }
    catch (const std::exception&)
    {
        return false;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Never destroyed: the window model's state of the thread goes first at
    // exit.
    static World& world = *new World;
    if (size < 1)
        return 0;
    const int kind = (data[0] & 0x7F) % 5;
    const int errorFlag = (data[0] & 0x80) != 0 ? 1 : 0;
    ++data;
    --size;
    if (kind == 0 && errorFlag == 0 && HugeCount(data, size))
        return 0;
    // A reply before that could not be read left the window waiting (the
    // base disconnects then): the connection is back for this one.
    if (world.log->GetLoadState() != CCatalogLog::STATE_IDLE && world.log->GetLoadState() != CCatalogLog::STATE_COUNTED)
        world.log->OnConnectionEvent(1);

    int number = -1;
    switch (kind)
    {
    case 0: // the count of a fresh filter
        world.log->ApplyLogFilter(CInfoAuditLogFilter(), true);
        number = world.log->PendingCount();
        break;
    case 1: // a page of the counted events
        Counted(world);
        number = Register(world.plugin, CATALOG_LOG, CInfoAuditLogShort::TABLE_NAME, world.log->From(),
                          CInfoAuditLogFilter::GET_LOG_PAGE_FILTER);
        break;
    case 2: // the full entry the details panel asked for
        if (CDlgLogDetails* details = world.log->Details())
            number = Register(world.plugin, CATALOG_LOG_EVENT, CInfoAuditLog::TABLE_NAME, details->Sender(),
                              CInfoAuditLogByIdFilter::TABLE_NAME);
        break;
    case 3: // the definitions of the action types
    {
        IRequestInfo* request = world.plugin.GetActionDefCatalog()->GetCatalogReqInfo();
        if (request != nullptr)
        {
            request->SetRequestID(GetUniqueRequestNumber());
            request->SetFunction("GetTable");
            world.plugin.RegisterAlert(request);
            number = request->GetRequestID();
        }
        break;
    }
    default: // a table of the window's that no reader takes
        number = Register(world.plugin, CATALOG_LOG, "NO_SUCH_TABLE", world.log->From(), nullptr);
        break;
    }
    if (number < 0)
        number = GetUniqueRequestNumber();

    CAlert body(data, static_cast<unsigned>(size));
    CAlert reply;
    reply << world.plugin.GetDataBaseName() << std::string("GetTable") << number << errorFlag << body;
    std::string bytes(reinterpret_cast<const char*>(reply.get_data()), reply.get_size());
    (void)world.plugin.table.AlertRecieved(world.handle, bytes.data(), static_cast<int>(bytes.size()));
    world.plugin.UnRegisterAlert(static_cast<unsigned>(number));

    clientfuzz::Require(world.log->RowsConsistent(), "a row of the log holds an event of another row");
    if (HWND list = world.log->List())
        UpdateWindow(list);
    clientfuzz::TakeBoxes();
    return 0;
}
