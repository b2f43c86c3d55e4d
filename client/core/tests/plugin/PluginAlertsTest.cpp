// Replies reaching the plug-in base: the handler map, pending requests, the
// table and modify replies fanned out to catalogs, error display, "Init"
// refusals and the relay of the catalogs.
#include "PluginTestSupport.h"

#include "velcore/helpers/TarvelException.h"
#include "velcore/records/ReportRecords.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <functional>

using namespace plugin_test;
using win32ui::testing::ExpectMessageBox;

namespace
{
class PluginAlerts : public PluginModelTest
{
protected:
    void SetUp() override
    {
        PluginModelTest::SetUp();
        plugin.SetProgram(RecordingProgram());
        plugin.GetPluginModule().programHandle = 31;
    }

    void* Handle() { return static_cast<CPluginInterface*>(&plugin); }

    // Through the program's entry, as the program hands alerts in.
    long Deliver(std::string bytes)
    {
        return plugin.Table().AlertRecieved(Handle(), bytes.data(), static_cast<int>(bytes.size()));
    }

    bool Parse(std::string bytes, int* result = nullptr)
    {
        return plugin.ParseAlert(bytes.data(), static_cast<int>(bytes.size()), result);
    }

    // A registered request of the table, answered later by number.
    int Register(_CATALOG_TYPE type, const std::string& table, const std::string& function, const void* from)
    {
        CRequestInfo request(type, "MIVO", function, table, from);
        plugin.RegisterAlert(&request);
        return request.GetRequestID();
    }

    static CAlert ErrorBody(const std::string& type, const std::string& catalog, int code, const std::string& text)
    {
        CAlert body;
        body << type << catalog << code << text;
        return body;
    }

    static CAlert ModifyBody(const std::string& table, int success, const std::string& error,
                             const std::string& dbError, int newRow)
    {
        CAlert body;
        body << table << success << error << dbError << 0 << newRow;
        return body;
    }

    static CAlert TableBody(const std::string& table, int rows)
    {
        CAlert list;
        for (int i = 0; i < rows; ++i)
        {
            CAlert row;
            row << i;
            list << row;
        }
        CAlert body;
        body << table << 0 << rows << 0 << list;
        return body;
    }

    TestCatalog* AddCatalog(_CATALOG_TYPE type, const std::string& table)
    {
        auto* catalog = new TestCatalog(plugin.GetPluginGlobalInfo(), type, table);
        plugin.AddCatalog(catalog);
        return catalog;
    }

    void InitSkipped()
    {
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = RecordingProgram();
        _MODULE module;
        module.programHandle = 31;
        plugin.Init(&out, &program, &module, nullptr, true);
    }

    TestPlugin plugin;
};

TEST_F(PluginAlerts, HandlerNamesAreMatchedInAnyLetterCase)
{
    CPluginZNT::FunctionHandler handler = nullptr;
    EXPECT_TRUE(plugin.GetFunctionHandler("gEtTaBlE", handler));
    EXPECT_NE(handler, nullptr);
    EXPECT_FALSE(plugin.GetFunctionHandler("TableChanged", handler));

    EXPECT_FALSE(plugin.AddFunctionHandler("Null", nullptr));
    EXPECT_FALSE(plugin.ReplaceFunctionHandler("Echo", TestPlugin::EchoHandler()));
    EXPECT_TRUE(plugin.AddFunctionHandler("Echo", TestPlugin::EchoHandler()));
    // A name already there keeps its handler.
    EXPECT_FALSE(plugin.AddFunctionHandler("ECHO", TestPlugin::EchoHandler()));
    EXPECT_TRUE(plugin.ReplaceFunctionHandler("GetTable", TestPlugin::EchoHandler()));

    int result = 0;
    EXPECT_TRUE(Parse(Reply("mivo", "GETTABLE", 12, 0, CAlert()), &result));
    EXPECT_EQ(result, 12);
    EXPECT_TRUE(Parse(Reply("MIVO", "echo", 13, 0, CAlert()), &result));
    EXPECT_EQ(plugin.calls["OnEcho"], 2);

    plugin.DeleteFunctionHandler("eCHO");
    EXPECT_FALSE(plugin.GetFunctionHandler("Echo", handler));
    EXPECT_FALSE(Parse(Reply("MIVO", "Echo", 14, 0, CAlert())));
}

// The handlers are the plug-in's: another plug-in of the process has its
// own map, and a plug-in that is gone leaves none behind.
TEST_F(PluginAlerts, EachPluginHasItsOwnHandlers)
{
    CPluginZNT::FunctionHandler handler = nullptr;
    {
        TestPlugin other;
        EXPECT_TRUE(other.AddFunctionHandler("Echo", TestPlugin::EchoHandler()));
        EXPECT_FALSE(plugin.GetFunctionHandler("Echo", handler));
    }
    TestPlugin again;
    EXPECT_FALSE(again.GetFunctionHandler("Echo", handler));
}

TEST_F(PluginAlerts, AReplyForAnotherDatabaseIsRefused)
{
    plugin.AddFunctionHandler("Echo", TestPlugin::EchoHandler());
    EXPECT_FALSE(Parse(Reply("AUDIT", "Echo", 1, 0, CAlert())));
    EXPECT_EQ(plugin.calls["OnEcho"], 0);
}

TEST_F(PluginAlerts, TheFirstRegistrationStays)
{
    CRequestInfo first(3, "MIVO", "GetTable", "NEWS", nullptr);
    CRequestInfo second(3, "MIVO", "GetTable", "MARKETS", nullptr);
    second.SetRequestID(first.GetRequestID());
    plugin.RegisterAlert(&first);
    plugin.RegisterAlert(&second);
    plugin.RegisterAlert(nullptr);
    ASSERT_NE(plugin.FindRegisteredAlert(first.GetRequestID()), nullptr);
    EXPECT_EQ(plugin.FindRegisteredAlert(first.GetRequestID())->GetTableName(), "NEWS");
    plugin.UnRegisterAlert(static_cast<unsigned>(first.GetRequestID() + 1000));
    EXPECT_EQ(plugin.PendingCount(), 1u);
    plugin.UnRegisterAlert(static_cast<unsigned>(first.GetRequestID()));
    EXPECT_EQ(plugin.PendingCount(), 0u);
}

// A table reply goes to the catalog of its request, then by table name in
// list order until one accepts; a "MIVO.USERS" catalog is offered every
// reply.
TEST_F(PluginAlerts, ATableReplyReachesCatalogsInListOrder)
{
    InitSkipped();
    TestCatalog* refusing = AddCatalog(2, "MARKETS");
    refusing->accepts = false;
    TestCatalog* users = AddCatalog(9, "MIVO.USERS");
    users->accepts = false;
    TestCatalog* taking = AddCatalog(2, "MARKETS");
    TestCatalog* after = AddCatalog(2, "MARKETS");
    TestCatalog* other = AddCatalog(3, "NEWS");

    const int number = Register(2, "MARKETS", "GetTable", other);
    EXPECT_EQ(Deliver(Reply("MIVO", "GetTable", number, 0, TableBody("MARKETS", 3))), 1);

    EXPECT_EQ(refusing->offered, 1);
    EXPECT_EQ(users->offered, 1);
    EXPECT_EQ(taking->offered, 1);
    EXPECT_EQ(taking->filled, 1);
    EXPECT_EQ(taking->lastCount, 3);
    EXPECT_EQ(taking->lastReplyNumber, number);
    // Each catalog read the rows from the start.
    EXPECT_EQ(taking->rowsFirstType, CAlert::FT_ALERT);
    EXPECT_EQ(after->offered, 0);
    // The walk ended at the catalog that took the reply, before the
    // request's own catalog came up.
    EXPECT_EQ(other->offered, 0);
    EXPECT_EQ(plugin.PendingCount(), 0u);
    // A reply that is no longer pending is refused.
    EXPECT_EQ(Deliver(Reply("MIVO", "GetTable", number, 0, TableBody("MARKETS", 3))), 0);
}

// Catalogs that read the rows and refuse them leave them whole for the
// next: each one offered, the last among them too, reads every row.
TEST_F(PluginAlerts, EveryCatalogOfferedATableReplyReadsAllItsRows)
{
    InitSkipped();
    TestCatalog* refusing = AddCatalog(2, "MARKETS");
    TestCatalog* users = AddCatalog(9, "MIVO.USERS");
    TestCatalog* taking = AddCatalog(2, "MARKETS");
    AddCatalog(3, "NEWS");
    for (TestCatalog* catalog : {refusing, users, taking})
        catalog->readsRows = true;
    refusing->accepts = false;
    users->accepts = false;

    const int number = Register(2, "MARKETS", "GetTable", nullptr);
    EXPECT_EQ(Deliver(Reply("MIVO", "GetTable", number, 0, TableBody("MARKETS", 4))), 1);
    for (TestCatalog* catalog : {refusing, users, taking})
    {
        EXPECT_EQ(catalog->offered, 1);
        EXPECT_EQ(catalog->rowsRead, 4);
    }
    EXPECT_EQ(taking->filled, 1);
    EXPECT_EQ(plugin.PendingCount(), 0u);
}

// A page of rows the program hands in reaches the catalog that reads it
// last without a copy: the rows it reads lie in the bytes the program keeps
// for the call, and those bytes are left as they came for the next plug-in
// the program hands them to. Bytes handed straight to ParseAlert, as a
// synchronous reply's are, are copied: their owner may go during the call.
TEST_F(PluginAlerts, TheLastCatalogOfferedReadsTheRowsInTheReceivedBytes)
{
    InitSkipped();
    TestCatalog* refusing = AddCatalog(2, "MARKETS");
    TestCatalog* taking = AddCatalog(2, "MARKETS");
    for (TestCatalog* catalog : {refusing, taking})
        catalog->readsRows = true;
    refusing->accepts = false;

    const int number = Register(2, "MARKETS", "GetTable", nullptr);
    std::string bytes = Reply("MIVO", "GetTable", number, 0, TableBody("MARKETS", 500));
    const std::string received = bytes;
    EXPECT_EQ(plugin.Table().AlertRecieved(Handle(), bytes.data(), static_cast<int>(bytes.size())), 1);
    EXPECT_EQ(bytes, received);
    const std::less_equal<const char*> le;
    ASSERT_NE(taking->rowsData, nullptr);
    EXPECT_TRUE(le(bytes.data(), taking->rowsData) && le(taking->rowsData, bytes.data() + bytes.size()));
    // The catalog before it read all of them from a copy of its own.
    EXPECT_FALSE(le(bytes.data(), refusing->rowsData) && le(refusing->rowsData, bytes.data() + bytes.size()));
    EXPECT_EQ(refusing->rowsRead, 500);
    EXPECT_EQ(taking->rowsRead, 500);
    EXPECT_EQ(taking->filled, 1);

    const int again = Register(2, "MARKETS", "GetTable", nullptr);
    std::string direct = Reply("MIVO", "GetTable", again, 0, TableBody("MARKETS", 500));
    EXPECT_TRUE(plugin.ParseAlert(direct.data(), static_cast<int>(direct.size()), nullptr));
    EXPECT_FALSE(le(direct.data(), taking->rowsData) && le(taking->rowsData, direct.data() + direct.size()));
    EXPECT_EQ(taking->rowsRead, 500);
    EXPECT_EQ(taking->filled, 2);
}

TEST_F(PluginAlerts, TheUsersTableRefillsEveryCatalogShowingIt)
{
    InitSkipped();
    TestCatalog* first = AddCatalog(9, "MIVO.USERS");
    TestCatalog* second = AddCatalog(9, "MIVO.USERS");
    TestCatalog* markets = AddCatalog(2, "MARKETS");
    const int number = Register(9, "MIVO.USERS", "GetTable", first);
    EXPECT_EQ(Deliver(Reply("MIVO", "GetTable", number, 0, TableBody("MIVO.USERS", 2))), 1);
    EXPECT_EQ(first->filled, 1);
    EXPECT_EQ(second->offered, 0);
    EXPECT_EQ(second->filled, 1);
    EXPECT_TRUE(second->IsDataLoaded());
    EXPECT_EQ(markets->filled, 0);
}

TEST_F(PluginAlerts, ASuccessfulModifyUpdatesTheCatalogsOfItsTable)
{
    InitSkipped();
    TestCatalog* firms = AddCatalog(4, "MIVO.ORGANIZATIONS");
    TestCatalog* news = AddCatalog(3, "NEWS");
    const int number = Register(4, "MIVO.ORGANIZATIONS", "InsertIntoTable", news);
    int result = 0;
    EXPECT_TRUE(
        Parse(Reply("MIVO", "InsertIntoTable", number, 0, ModifyBody("MIVO.ORGANIZATIONS", 1, "", "", 77)), &result));
    EXPECT_EQ(result, 77);
    EXPECT_EQ(firms->modifiedRows, std::vector<int>{77});
    EXPECT_EQ(news->modifiedRows, std::vector<int>{77}) << "its own request";
    EXPECT_EQ(firms->dialogUpdates, std::vector<int>{4});
    EXPECT_TRUE(news->dialogUpdates.empty());
    EXPECT_EQ(plugin.PendingCount(), 0u);
}

TEST_F(PluginAlerts, AFailedModifyShowsOneBoxAndUpdatesNothing)
{
    InitSkipped();
    TestCatalog* firms = AddCatalog(4, "MIVO.ORGANIZATIONS");
    const int number = Register(4, "MIVO.ORGANIZATIONS", "UpdateTable", nullptr);
    ExpectMessageBox(IDOK, "Error", "Error saving changes in catalog.\nMIVO.ORGANIZATIONS: bad name: duplicate key");
    EXPECT_FALSE(Parse(
        Reply("MIVO", "UpdateTable", number, 0, ModifyBody("MIVO.ORGANIZATIONS", 0, "bad name", "duplicate key", -1))));
    EXPECT_TRUE(firms->modifiedRows.empty());
    EXPECT_EQ(plugin.PendingCount(), 0u);
}

TEST_F(PluginAlerts, ACommandErrorHasItsOwnFirstLine)
{
    CRequestInfo request(4, "MIVO", "CommandOnTable", "CRYPTO_KEY", nullptr);
    request.SetErrorDesc("refused");
    std::string text;
    EXPECT_TRUE(plugin.IsError(&request, text));
    EXPECT_EQ(text, "Error executing the command\nCRYPTO_KEY: refused");
    request.SetSuccess(1);
    EXPECT_FALSE(plugin.IsError(&request, text));
    EXPECT_EQ(text, "");
}

// An error reply shows one box of four lines and ends its request.
TEST_F(PluginAlerts, AnErrorReplyShowsTheRequestAndCatalog)
{
    const int number = Register(3, "NEWS", "InsertIntoTable", nullptr);
    ExpectMessageBox(IDOK, "Error");
    EXPECT_EQ(
        Deliver(Reply("MIVO", "InsertIntoTable", number, 1,
                      ErrorBody("InsertIntoTable", "NEWS", 2, "sufficient permission to perform this operation"))),
        0);
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, kRefusedNewsInsertBox);
    EXPECT_EQ(log[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(plugin.PendingCount(), 0u);
    EXPECT_TRUE(ProgramLog::Instance().reportedErrors.empty());
}

TEST_F(PluginAlerts, AReportErrorHasThreeLines)
{
    ExpectMessageBox(IDOK, "Error");
    EXPECT_EQ(Deliver(Reply("MIVO", "GetReport", 5, 1, ErrorBody("GetReport", "STAT", 9, "no data"))), 0);
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, "Error #9 occured while executing request.\n\"\"no data\"\"\nRequest Type: GetReport.");
}

// Codes 161, 5 and 123 are no box: the request ends and the program is
// told; 255 is shown nowhere.
TEST_F(PluginAlerts, SomeCodesGoToTheProgramAndOneNowhere)
{
    for (int code : {161, 5, 123})
    {
        ProgramLog::Instance().Reset();
        const int number = Register(3, "NEWS", "DeleteFromTable", nullptr);
        EXPECT_EQ(Deliver(Reply("MIVO", "DeleteFromTable", number, 1, ErrorBody("DeleteFromTable", "NEWS", code, "x"))),
                  0);
        EXPECT_EQ(plugin.PendingCount(), 0u) << code;
        ASSERT_EQ(ProgramLog::Instance().reportedErrors.size(), 1u) << code;
        EXPECT_EQ(ProgramLog::Instance().reportedErrors[0].rfind("Error #" + std::to_string(code) + " occured", 0), 0u);
    }
    const int number = Register(3, "NEWS", "DeleteFromTable", nullptr);
    EXPECT_EQ(Deliver(Reply("MIVO", "DeleteFromTable", number, 1, ErrorBody("DeleteFromTable", "NEWS", 255, "x"))), 0);
    EXPECT_EQ(plugin.PendingCount(), 0u);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

// An error reply to "Init" asks the program to unload the plug-in; the
// base never asks it to disconnect.
TEST_F(PluginAlerts, AnInitErrorUnloadsThePlugin)
{
    EXPECT_EQ(Deliver(Reply("MIVO", "init", 1, 1, ErrorBody("Init", "", 1, "no"))), 0);
    ASSERT_EQ(ProgramLog::Instance().notices.size(), 1u);
    const auto& notice = ProgramLog::Instance().notices[0];
    EXPECT_EQ(notice.handle, 31u);
    EXPECT_EQ(notice.code, 9);
    EXPECT_EQ(notice.a + notice.b + notice.c, 0u);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

// The body of the "Init" reply.
CAlert InitBody(int versionAccepted, int access, int user, const std::string& userText,
                const std::string& serverVersion, int fatal, const std::string& moduleName)
{
    CAlert body;
    body << versionAccepted << access << user << userText << serverVersion << fatal;
    CAlert list;
    CAlert format;
    format << "INIT_FORMAT_VERSION"
           << "2";
    list << format;
    if (!moduleName.empty())
    {
        CAlert name;
        name << "MODULE_NAME" << moduleName;
        list << name;
    }
    body << list;
    return body;
}

std::string InitOutcome(TestPlugin& plugin, CAlert written)
{
    // Read as a received body is: from its first field.
    CAlert body(written.get_data(), written.get_size());
    try
    {
        return plugin.OnInit(&body) ? "accepted" : "refused";
    }
    catch (const Library::Utils::CTarvelException& error)
    {
        return error.what();
    }
}

TEST_F(PluginAlerts, OnlyAccessOneIsAccepted)
{
    plugin.SetModuleVersion("1.2.3");
    EXPECT_EQ(InitOutcome(plugin, InitBody(1, 1, 7, "adm", "9.9.9", 0, "MIVO")), "accepted");
    for (int access : {0, 3, 4, 2})
        EXPECT_EQ(InitOutcome(plugin, InitBody(1, access, 7, "adm", "9.9.9", 0, "MIVO")),
                  "Don't have permission for the useradm [ 7].")
            << access;
    // A refused version that is not fatal is accepted as far as access goes.
    EXPECT_EQ(InitOutcome(plugin, InitBody(0, 1, 7, "adm", "9.9.9", 0, "")), "accepted");
    EXPECT_EQ(InitOutcome(plugin, InitBody(0, 1, 7, "adm", "9.9.9", 1, "")),
              "Module version 1.2.3 is not supported by server module version 9.9.9");
    EXPECT_EQ(InitOutcome(plugin, InitBody(0, 1, 7, "adm", "9.9.9", 1, "MIVO")),
              "Module version 1.2.3 is not supported by server module MIVO version 9.9.9");
    // Without the list of keys.
    CAlert bare;
    bare << 1 << 1 << 7 << std::string("adm") << std::string("1.0") << 0;
    EXPECT_EQ(InitOutcome(plugin, std::move(bare)), "accepted");
}

TEST_F(PluginAlerts, TheTextsFollowTheThreadsLanguage)
{
    SetThreadLocale(MAKELCID(1049, SORT_DEFAULT));
    const std::string text = InitOutcome(plugin, InitBody(1, 0, 7, "adm", "9.9.9", 0, ""));
    EXPECT_NE(text.find("adm [ 7]"), std::string::npos);
    EXPECT_EQ(text.find("Don't"), std::string::npos);
}

TEST_F(PluginAlerts, NothingIsAskedForWhileDisconnectedOrForType42)
{
    CRequestInfo request(2, "MIVO", "", "MARKETS", nullptr);
    EXPECT_FALSE(plugin.QueryCatalog(&request, false, nullptr, 1));
    plugin.SetConnected(true);
    CRequestInfo never(42, "MIVO", "", "SOMETHING", nullptr);
    EXPECT_FALSE(plugin.QueryCatalog(&never, false, nullptr, 1));
    EXPECT_EQ(plugin.PendingCount(), 0u);
    EXPECT_EQ(request.GetFunction(), "");
}

TEST_F(PluginAlerts, AQueryRegistersItsRequestUnderAFreshNumber)
{
    plugin.SetConnected(true);
    CRequestInfo request(2, "MIVO", "", "MARKETS", nullptr);
    const int before = request.GetRequestID();
    EXPECT_TRUE(plugin.QueryCatalog(&request, false, nullptr, 1));
    EXPECT_NE(request.GetRequestID(), before);
    EXPECT_EQ(request.GetFunction(), "GetTable");
    ASSERT_NE(plugin.FindRegisteredAlert(request.GetRequestID()), nullptr);
    // A synchronous query without an answer ends its request.
    CRequestInfo sync(2, "MIVO", "", "MARKETS", nullptr);
    EXPECT_FALSE(plugin.QueryCatalog(&sync, true, nullptr, 1));
    EXPECT_EQ(plugin.FindRegisteredAlert(sync.GetRequestID()), nullptr);
}

TEST_F(PluginAlerts, DisconnectingDropsEveryPendingRequest)
{
    Register(2, "MARKETS", "GetTable", nullptr);
    Register(3, "NEWS", "GetTable", nullptr);
    plugin.OnConnect();
    plugin.OnDisconnect();
    EXPECT_EQ(plugin.PendingCount(), 0u);
}

TEST_F(PluginAlerts, OptionsRepliesAreAlwaysTaken)
{
    const int number = Register(2, "OPTIONS", "GetOptions", nullptr);
    EXPECT_TRUE(Parse(Reply("MIVO", "GetOptions", number, 0, CAlert())));
    EXPECT_EQ(plugin.PendingCount(), 0u);
    EXPECT_TRUE(Parse(Reply("MIVO", "GetOptions", number, 0, CAlert())));
}

TEST_F(PluginAlerts, TheRelayReachesThePluginAndTheProgram)
{
    InitSkipped();
    CRequestInfo request(2, "MIVO", "GetTable", "MARKETS", nullptr);
    void* handle = plugin.GetPluginGlobalInfo()->GetPluginHandle();
    EXPECT_EQ(CPluginZNT::PluginCallback(handle, 1, 0, 0, &request, 0), 0);
    EXPECT_NE(plugin.FindRegisteredAlert(request.GetRequestID()), nullptr);

    _MODULE copy;
    EXPECT_EQ(CPluginZNT::PluginCallback(handle, 9, reinterpret_cast<WPARAM>(&copy), 0, nullptr, 0), 0);
    EXPECT_EQ(copy.programHandle, 31u);

    HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    _MSG_ON_SET_FOCUS focus{0, owner};
    EXPECT_EQ(CPluginZNT::PluginCallback(handle, 11, 4, 0, &focus, 0), 0);
    // Alert errors are now owned by that window.
    ExpectMessageBox(IDOK);
    CAlert bad;
    bad << 1;
    EXPECT_EQ(CPluginZNT::PluginCallback(nullptr, 1, 0, 0, &request, 0), 0);
    EXPECT_EQ(CPluginZNT::PluginCallback(handle, 77, 0, 0, nullptr, 0), 0);
    // A body the handler cannot read ends in a box owned by the kept window.
    plugin.ReplaceFunctionHandler("CheckBase", TestPlugin::ThrowingHandler());
    EXPECT_FALSE(Parse(Reply("MIVO", "CheckBase", 1, 0, bad)));
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].owner, owner);

    // A local store that failed while any handler filled it ends the same
    // way, under "Error" with the error icon; the request stays pending
    // until the disconnect drops it.
    plugin.ReplaceFunctionHandler("CheckBase", TestPlugin::StoreFullHandler());
    ExpectMessageBox(IDOK, "Error", "The store is full");
    const int pending = Register(2, "MARKETS", "CheckBase", nullptr);
    EXPECT_FALSE(Parse(Reply("MIVO", "CheckBase", pending, 0, bad)));
    const auto boxes = win32ui::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].owner, owner);
    EXPECT_EQ(boxes[1].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_NE(plugin.FindRegisteredAlert(pending), nullptr);

    // Other failures are not the base's to answer.
    plugin.ReplaceFunctionHandler("CheckBase", TestPlugin::OtherFailureHandler());
    EXPECT_THROW(Parse(Reply("MIVO", "CheckBase", 1, 0, bad)), std::logic_error);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 2u);
    DestroyWindow(owner);
}
// A report that reads its reply's name and data as the reports do.
class ReadingReport : public CReportInterface
{
public:
    ReadingReport(CGlobalInfo* info, bool* deleted) : CReportInterface(info), m_deleted(deleted) {}
    ~ReadingReport() override { *m_deleted = true; }
    bool PrepareRequest(CAlert*, unsigned int) override { return true; }
    bool TakeReply(CAlert* reply) override
    {
        std::string name;
        CAlert data;
        int hasData = 0;
        *reply >> name >> data;
        data >> hasData;
        return hasData != 0;
    }

private:
    bool* m_deleted;
};

TEST_F(PluginAlerts, AReportReplyTheReportCannotReadEndsTheReportAndIsToldOnce)
{
    InitSkipped();
    bool deleted = false;
    auto* report = new ReadingReport(plugin.GetPluginGlobalInfo(), &deleted);
    plugin.ReportAdd(report);
    const int number = report->m_info.m_requestNumber;
    CAlert body;
    body << std::string("STAT");
    ExpectMessageBox(IDOK, "Error");
    EXPECT_FALSE(Parse(Reply("MIVO", "GetReport", number, 0, body)));
    EXPECT_TRUE(deleted) << "the report waits for a reply that came";
    EXPECT_EQ(plugin.ReportFind(number), nullptr);
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
}
} // namespace
