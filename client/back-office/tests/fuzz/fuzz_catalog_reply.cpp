// Replies of the server as the program hands them to the back-office
// plug-in: the alert decoder of the plug-in's entry, then the reader of the
// reply's function (the table rows of a catalog, a modify result, a command
// result, a report's data, an error). The first byte picks the function and
// the error flag, a report reply's second byte the report; the rest is the
// reply's body, under the request number the catalog or the report is
// waiting on. Whatever the body holds, the entry answers and the program
// goes on; a catalog either takes every row of a reply or keeps what it
// had, and its list never points at rows that are gone (repainting reads
// them).
#include "reports/AuthorityReport.h"
#include "CatalogFuzzWorld.h"
#include "keys/DlgTransactions.h"
#include "common/export/ExportTrans.h"
#include "reports/NewAdminsReport.h"

#include "Alert.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace
{
using namespace catalogfuzz;

const char* const kFunctions[] = {"GetTable",        "InsertIntoTable", "UpdateTable", "ReplaceTable",
                                  "DeleteFromTable", "CommandOnTable",  "GetReport",   "GetOptions",
                                  "CheckBase",       "TableChanged",    "NoSuchReply"};

// Two rows the catalog holds before every reply.
void Reset(World& world)
{
    CAlert rows;
    for (int id = 1; id <= 2; ++id)
    {
        Mivo::CInfoFirm firm;
        firm.FirmId = id;
        firm.FirmName = "F" + std::to_string(id);
        rows << AlertOf(firm);
    }
    CAlert read(rows.get_data(), rows.get_size());
    world.catalog->OnGetTableReply(world.catalog->GetCatalogReqInfo(), read, 2);
    world.catalog->Fill();
}

std::map<int, std::string> Names(const FirmCatalog& catalog)
{
    std::map<int, std::string> names;
    for (const auto& [key, firm] : catalog.GetObjectsMap())
        names[key] = firm.FirmName;
    return names;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Never destroyed: the window model's state of the thread goes first at
    // exit.
    static World& world = *new World;
    if (size < 1)
        return 0;
    Reset(world);
    const std::map<int, std::string> before = Names(*world.catalog);

    const std::size_t functions = sizeof kFunctions / sizeof kFunctions[0];
    const char* function = kFunctions[(data[0] & 0x7F) % functions];
    const int errorFlag = (data[0] & 0x80) != 0 ? 1 : 0;
    ++data;
    --size;
    // The catalog's own request waits for the reply under a fresh number.
    IRequestInfo* request = world.catalog->GetCatalogReqInfo();
    request->SetRequestID(GetUniqueRequestNumber());
    request->SetFunction(function);
    world.plugin.RegisterAlert(request);
    int number = request->GetRequestID();
    if (std::string(function) == "GetReport" && size > 0)
    {
        CGlobalInfo* info = world.plugin.GetPluginGlobalInfo();
        CReportInterface* report = nullptr;
        switch (data[0] % 5)
        {
        case 0:
            report = new NewAdminsReport(info);
            break;
        case 1:
            report = new CZntAuthorityAndCertificate(info, data[0] / 5 % 2, true, true);
            break;
        case 2:
            report = new CExportTrans(info, 7, data[0] / 5 % 4, clientfuzz::Folder() + "/trans");
            break;
        case 3:
            report = new CVerifierTrans(info, 7, 1, "", "", nullptr, false, false, clientfuzz::Folder());
            break;
        default:
            break;
        }
        ++data;
        --size;
        if (report != nullptr)
        {
            world.plugin.ReportAdd(report);
            number = report->m_info.m_requestNumber;
        }
    }

    CAlert body(data, static_cast<unsigned>(size));
    CAlert reply;
    reply << world.plugin.GetDataBaseName() << std::string(function) << number << errorFlag << body;
    std::string bytes(reinterpret_cast<const char*>(reply.get_data()), reply.get_size());
    (void)world.plugin.table.AlertRecieved(world.handle, bytes.data(), static_cast<int>(bytes.size()));
    world.plugin.UnRegisterAlert(static_cast<unsigned>(request->GetRequestID()));
    // A report the reply did not reach (the error flag, a broken reply) is
    // the plug-in's until the connection closes; here it goes at once.
    if (CReportInterface* left = world.plugin.ReportFind(number))
        world.plugin.ReportRemove(left);

    // Only a table reply that read whole replaces the rows; an error reply
    // or one of another function leaves them.
    if (errorFlag == 1 || std::string(function) != "GetTable")
        clientfuzz::Require(Names(*world.catalog) == before, "a reply that is no table reply changed the rows");
    // The list shows the catalog's rows: repainting reads every one.
    world.catalog->Fill();
    UpdateWindow(world.catalog->List());
    clientfuzz::TakeBoxes();
    return 0;
}
