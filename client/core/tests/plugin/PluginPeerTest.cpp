// The plug-in base over the real connection library, against the
// connection library's test peer answering "Init", "CheckBase" and
// "GetTable" from a script.
#include "PluginTestSupport.h"

#include "velcore/helpers/TarvelException.h"
#include "velcore/plugin/RequestCounter.h"

#include "FileUtils.h"
#include "PeerTestSupport.h"

#include <win32ui/Presenter.h>
#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>

using namespace plugin_test;

namespace
{
// What the peer was sent in the body of "Init".
struct InitRequest
{
    std::string exeVersion;
    int locale = 0;
    std::string file;
    std::string version3;
    std::string version4;
};

// Tests call Connect with a script, run a plug-in against it and then look at ProgramLog or
// m_seen. The script's answers hold a pointer to the fixture, so a peer must be gone before the
// fixture's members are.
class PluginPeer : public PluginModelTest
{
protected:
    void SetUp() override
    {
        PluginModelTest::SetUp();
        // The keys are made in m_dir, which exists already because members are constructed before
        // SetUp runs. Connect needs both.
        m_keys = std::make_unique<peer_test::Keys>(m_dir);
    }

    void TearDown() override
    {
        // The connection ends before the peer it leads to. The peer is reset here and not left to
        // the destructor: m_mutex and m_seen are declared after m_server and would be destroyed
        // first, while an InitAnswer still refers to them. A test may already have done both
        // steps, so they must bear being repeated.
        MA_Destroy();
        m_server.reset();
        PluginModelTest::TearDown();
    }

    // Starts the peer with the script and connects to it.
    void Connect(std::map<std::string, parlink_test::ScriptedAnswer> script)
    {
        m_server = peer_test::StartPeer(m_dir, *m_keys, std::move(script));
        // ASSERT_TRUE can only stand in a function returning void, so Connect reports a failed
        // connection through the test result and not through a return value.
        ASSERT_TRUE(peer_test::ConnectTo(m_dir, *m_keys, *m_server));
    }

    // An "Init" answer: the body the server module sends.
    parlink_test::ScriptedAnswer InitAnswer(int errorFlag, int versionAccepted, int access, int user,
                                            const std::string& userText, const std::string& serverVersion, int fatal,
                                            const std::string& moduleName)
    {
        // The values are captured by copy because the answer is called long after InitAnswer has
        // returned. Only the fixture is captured by pointer, for m_mutex and m_seen.
        return [=, this](const std::string& target, std::int32_t number, CAlert& data)
        {
            {
                // The test reads m_seen under the same mutex. The inner block releases it before
                // the reply is built.
                std::lock_guard<std::mutex> lock(m_mutex);
                InitRequest& seen = m_seen;
                // Fields come out in the order they were put in, so this sequence is the layout of
                // the request: program version, locale, then a list whose first item holds the
                // file name and its two versions. Reading one field too few or in another order
                // would shift all that follow.
                data >> seen.exeVersion >> seen.locale;
                CAlert list;
                data >> list;
                CAlert item;
                list >> item;
                item >> seen.file >> seen.version3 >> seen.version4;
            }
            CAlert body;
            // An error body has a different layout from an accepted one: function name, an empty
            // field, an error number and a text. The flag also goes to Reply below, so that header
            // and body agree. The other arguments of InitAnswer are then ignored.
            if (errorFlag)
                body << "Init"
                     << "" << 1 << "refused";
            else
            {
                // The six plain fields come first, in this order, and then a list of name and
                // value pairs, here only MODULE_NAME.
                body << versionAccepted << access << user << userText << serverVersion << fatal;
                CAlert list;
                CAlert name;
                name << "MODULE_NAME" << moduleName;
                list << name;
                body << list;
            }
            return Reply(target, "Init", number, errorFlag, body);
        };
    }

    // Init of a plug-in that is this library: it has the project's version.
    void* Init(TestPlugin& plugin)
    {
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = RecordingProgram();
        _MODULE module;
        module.programHandle = 55;
        return plugin.Init(&out, &program, &module, nullptr, false);
    }

    // Folds the three ways Init can end into one string: "handle", "null" or the text of the
    // exception. When Init throws, the assignment never happens and *handle keeps the caller's
    // value. Exceptions of other types pass through and fail the test.
    static std::string Outcome(TestPlugin& plugin, void** handle)
    {
        _CLIENT2PL_FUNC out{};
        _PL2CLIENT_FUNC program = RecordingProgram();
        _MODULE module;
        // A recognisable number: the test of the "Init" error expects it back in the notice the
        // program gets.
        module.programHandle = 55;
        try
        {
            *handle = plugin.Init(&out, &program, &module, nullptr, false);
            return *handle ? "handle" : "null";
        }
        catch (const Library::Utils::CTarvelException& error)
        {
            return error.what();
        }
    }

    // The expected version is read from the library's file at run time, so the tests need no
    // change when the project's version does. The address of GetUniqueRequestNumber only serves to
    // find the module that contains it; the function is not called.
    static std::string LibraryVersion3()
    {
        char path[1024] = {};
        GetModuleFileNameA(win32ui::ModuleOf(reinterpret_cast<const void*>(&GetUniqueRequestNumber)), path,
                           sizeof path);
        return Library::FileUtils::GetFileVersion(path, Library::FileUtils::VERSION_NUMBER_3);
    }

    // Declared before the keys and the server, so the directory is constructed first and destroyed
    // last.
    crypto_test::TempDir m_dir{"velcore-peer"};
    std::unique_ptr<peer_test::Keys> m_keys;
    std::unique_ptr<parlink_test::TestServer> m_server;
    std::mutex m_mutex;
    InitRequest m_seen;
};

// A plug-in whose module is the client core library itself, so that its
// file carries the project's version.
class LibraryPlugin : public TestPlugin
{
public:
    LibraryPlugin() { m_instance = win32ui::ModuleOf(reinterpret_cast<const void*>(&GetUniqueRequestNumber)); }
};

// Init as the program makes it, without the start-up exchange; answers the
// plug-in's handle.
void* StartWithoutExchange(LibraryPlugin& plugin)
{
    _CLIENT2PL_FUNC out{};
    _PL2CLIENT_FUNC program = RecordingProgram();
    _MODULE module;
    // The last argument, true, leaves out the request, so a script without an "Init" answer is
    // enough.
    return plugin.Init(&out, &program, &module, nullptr, true);
}

TEST_F(PluginPeer, AnAcceptedInitGivesTheHandleAndTellsTheVersions)
{
    Connect({{"Init", InitAnswer(0, 1, 1, 7, "adm", "9.9.9", 0, "MIVO")}});
    LibraryPlugin plugin;
    void* handle = nullptr;
    EXPECT_EQ(Outcome(plugin, &handle), "handle");
    // The handle is the address of the CPluginInterface part. The inner cast matters because a
    // base class part may lie at another address than the whole object.
    EXPECT_EQ(handle, static_cast<void*>(static_cast<CPluginInterface*>(&plugin)));
    std::lock_guard<std::mutex> lock(m_mutex);
    EXPECT_EQ(m_seen.file, "libvelcore.so");
    EXPECT_FALSE(LibraryVersion3().empty());
    EXPECT_EQ(m_seen.version3, LibraryVersion3());
    EXPECT_EQ(m_seen.version4.rfind(m_seen.version3 + ".", 0), 0u) << m_seen.version4;
    EXPECT_EQ(m_seen.locale, static_cast<int>(MAKELCID(1033, SORT_DEFAULT)));
}

TEST_F(PluginPeer, RefusedAccessIsTheExceptionWithTheUser)
{
    // Both values are refused although the version is accepted, while the accepted test above uses
    // 1. So a non-zero access value alone does not let the user in.
    for (int access : {0, 3})
    {
        Connect({{"Init", InitAnswer(0, 1, access, 7, "adm", "9.9.9", 0, "MIVO")}});
        LibraryPlugin plugin;
        void* handle = nullptr;
        EXPECT_EQ(Outcome(plugin, &handle), "Don't have permission for the useradm [ 7].") << access;
        // Each round starts its own peer, so the old connection and then the old peer must go
        // before the next Connect.
        MA_Destroy();
        m_server.reset();
    }
}

TEST_F(PluginPeer, AFatalVersionRefusalNamesBothVersions)
{
    // Access is granted here, so the exception can only come from the version fields: not
    // accepted, and fatal. The first version in the text is the plug-in file's own, the second is
    // the one the answer carries.
    Connect({{"Init", InitAnswer(0, 0, 1, 7, "adm", "9.9.9", 1, "")}});
    LibraryPlugin plugin;
    void* handle = nullptr;
    EXPECT_EQ(Outcome(plugin, &handle),
              "Module version " + LibraryVersion3() + " is not supported by server module version 9.9.9");
}

TEST_F(PluginPeer, AnInitErrorUnloadsWithoutABox)
{
    Connect({{"Init", InitAnswer(1, 0, 0, 0, "", "", 0, "")}});
    LibraryPlugin plugin;
    void* handle = nullptr;
    // An error answer makes Init return null where the refusals above throw. The program learns of
    // it from a single notice with its own handle, 55, and code 9.
    EXPECT_EQ(Outcome(plugin, &handle), "null");
    ASSERT_EQ(ProgramLog::Instance().notices.size(), 1u);
    EXPECT_EQ(ProgramLog::Instance().notices[0].handle, 55u);
    EXPECT_EQ(ProgramLog::Instance().notices[0].code, 9);
    EXPECT_TRUE(win32ui::MessageBoxLog().empty());
}

TEST_F(PluginPeer, CheckBaseEndsAtTheProgram)
{
    auto checkBase = [](const std::string& target, std::int32_t number, CAlert&)
    {
        CAlert body;
        // The two numbers reach the program as the last two values of its checkBase record,
        // checked below.
        body << 1 << "" << 1 << "";
        CAlert list;
        CAlert name;
        name << "ENG_LOCALE_NAME"
             << "Gate";
        list << name;
        body << list;
        return Reply(target, "CheckBase", number, 0, body);
    };
    Connect({{"Init", InitAnswer(0, 1, 1, 7, "adm", "9.9.9", 0, "MIVO")}, {"CheckBase", checkBase}});
    LibraryPlugin plugin;
    void* handle = nullptr;
    ASSERT_EQ(Outcome(plugin, &handle), "handle");
    EXPECT_EQ(plugin.Table().CheckDataBase(handle), 1);
    ASSERT_EQ(ProgramLog::Instance().checkBase.size(), 1u);
    // The program has its answer by the time CheckDataBase returns, so the test needs no waiting.
    EXPECT_EQ(ProgramLog::Instance().checkBase[0], std::make_tuple(static_cast<void*>(&plugin), 1, 1));
    EXPECT_EQ(plugin.PendingCount(), 0u);
    char title[16] = {};
    plugin.CreateMenu(nullptr, title, sizeof title);
    EXPECT_STREQ(title, "Gate") << "the view name from the reply";
}

TEST_F(PluginPeer, ASynchronousTableReadFillsTheCatalog)
{
    std::string table;
    int forced = -1;
    auto getTable = [&](const std::string& target, std::int32_t number, CAlert& data)
    {
        CAlert first;
        CAlert second;
        // The request's body starts with two name and value pairs, the table's name and the forced
        // flag. Both land in the test's locals, which are read only after QueryCatalog has
        // returned.
        data >> first >> second;
        std::string key;
        first >> key >> table;
        second >> key >> forced;
        CAlert rows;
        for (int i = 0; i < 4; ++i)
        {
            CAlert row;
            row << i;
            rows << row;
        }
        CAlert body;
        // The third field is the row count and has to match the rows appended last; the catalog
        // sees it as lastCount.
        body << table << 0 << 4 << 0 << rows;
        return Reply(target, "GetTable", number, 0, body);
    };
    Connect({{"GetTable", getTable}});
    LibraryPlugin plugin;
    StartWithoutExchange(plugin);
    auto* markets = new TestCatalog(plugin.GetPluginGlobalInfo(), 2, "MARKETS");
    plugin.AddCatalog(markets);
    // Nothing goes out while disconnected, nor for type 42.
    plugin.SetConnected(false);
    EXPECT_FALSE(plugin.QueryCatalog(markets->GetCatalogReqInfo(), true, nullptr, 1));
    plugin.SetConnected(true);
    CRequestInfo never(42, "MIVO", "", "MARKETS", nullptr);
    EXPECT_FALSE(plugin.QueryCatalog(&never, true, nullptr, 1));
    // The empty log proves that both refusals happened before anything was sent, and not because
    // of a bad reply.
    EXPECT_TRUE(m_server->ReceivedLog().empty());

    EXPECT_TRUE(plugin.QueryCatalog(markets->GetCatalogReqInfo(), true, nullptr, 1));
    EXPECT_EQ(table, "MARKETS");
    EXPECT_EQ(forced, 1);
    EXPECT_EQ(markets->lastCount, 4);
    EXPECT_EQ(markets->filled, 1);
    EXPECT_EQ(plugin.PendingCount(), 0u);
}
namespace
{
// A catalog that, as a reconnect in a modal loop of its reply would, ends
// the connection object and connects a new one before it reads the rows;
// then notes the count their bytes hold. Rows read where they lie in the
// reply keep the count they came with (their reads count off in the object
// only); a copy of them counts off in its bytes.
constexpr int kRows = 300;

class ReconnectingCatalog : public TestCatalog
{
public:
    using TestCatalog::TestCatalog;
    bool OnGetTableReply(const IRequestInfo* reply, CAlert& rows, int count) override
    {
        if (reconnect)
            reconnect();
        // The base class reads the rows only now, after the reconnect, so each read happens when
        // the connection that delivered them is gone.
        const bool taken = TestCatalog::OnGetTableReply(reply, rows, count);
        // The count is taken from the first four bytes of the rows' data. memcpy is used because
        // that address need not be aligned for a 32-bit read.
        std::memcpy(&countInBytes, rows.get_data(), sizeof countInBytes);
        return taken;
    }
    std::function<void()> reconnect;
    std::uint32_t countInBytes = 0;
};
} // namespace

TEST_F(PluginPeer, ASynchronousTableReplyIsReadWhereItCameAndOutlivesAReconnectWhileItIsRead)
{
    auto getTable = [](const std::string& target, std::int32_t number, CAlert&)
    {
        CAlert rows;
        for (int i = 0; i < kRows; ++i)
        {
            CAlert row;
            // Each row carries its index and 200 equal letters, cycling through the alphabet: row
            // 27 is filled with 'b'. The 300 rows hold 60,000 characters of text.
            row << i << std::string(200, static_cast<char>('a' + i % 26));
            rows << row;
        }
        CAlert body;
        body << std::string("MARKETS") << 0 << kRows << 0 << rows;
        return Reply(target, "GetTable", number, 0, body);
    };
    Connect({{"GetTable", getTable}});
    LibraryPlugin plugin;
    StartWithoutExchange(plugin);
    plugin.SetConnected(true);
    auto* markets = new ReconnectingCatalog(plugin.GetPluginGlobalInfo(), 2, "MARKETS");
    plugin.AddCatalog(markets);
    markets->readsRows = true;
    // Runs inside QueryCatalog, in the middle of handling the reply. The peer itself stays the
    // same; only the client's end is destroyed and connected again.
    markets->reconnect = [this]
    {
        MA_Destroy();
        // The peer lets the user in again once it has seen her go.
        ASSERT_TRUE(parlink_test::TestServer::WaitFor([this] { return m_server->Established() == 0; }, 20000));
        ASSERT_TRUE(peer_test::ConnectTo(m_dir, *m_keys, *m_server));
    };
    EXPECT_TRUE(plugin.QueryCatalog(markets->GetCatalogReqInfo(), true, nullptr, 1));
    EXPECT_EQ(markets->lastCount, kRows);
    EXPECT_EQ(markets->rowsRead, kRows) << "every row read after the reconnect";
    EXPECT_EQ(markets->countInBytes, static_cast<std::uint32_t>(kRows)) << "the rows were copied";
    EXPECT_EQ(markets->filled, 1);
    EXPECT_EQ(plugin.PendingCount(), 0u);
}

// A refused modify request, as the server refuses a sub-broker: one box of
// four lines; code 161 goes to the program instead, and neither leaves the
// request pending.
TEST_F(PluginPeer, ARefusedModifyIsShownOrReported)
{
    // Atomic because the answer reads it while the test sets it; changing it between two sends
    // alters the refusal without a new peer.
    std::atomic<int> code{2};
    auto refuse = [&](const std::string& target, std::int32_t number, CAlert&)
    {
        CAlert body;
        body << "InsertIntoTable"
             << "NEWS" << code.load() << "sufficient permission to perform this operation";
        return Reply(target, "InsertIntoTable", number, 1, body);
    };
    Connect({{"InsertIntoTable", refuse}});
    LibraryPlugin plugin;
    void* handle = StartWithoutExchange(plugin);
    auto send = [&]
    {
        CRequestInfo request(3, "MIVO", "InsertIntoTable", "NEWS", nullptr);
        // Registering comes before sending, so that the reply, which carries the same request
        // number back, finds its request pending.
        plugin.RegisterAlert(&request);
        CAlert alert;
        alert << std::string("MIVO") << "InsertIntoTable" << request.GetRequestID() << CAlert();
        void* reply = nullptr;
        std::int32_t size = 0;
        EXPECT_EQ(MA_SendRecv(alert.get_data(), static_cast<std::int32_t>(alert.get_size()), &reply, &size, 30000), 1);
        const long taken = plugin.Table().AlertRecieved(handle, static_cast<char*>(reply), size);
        // The reply belongs to the connection library and is released only after AlertRecieved has
        // finished with it.
        MA_FreeRdata(reply);
        return taken;
    };

    // The expected box must be announced before the send, because it appears while the refusal is
    // being handled.
    win32ui::testing::ExpectMessageBox(IDOK, "Error");
    EXPECT_EQ(send(), 0);
    const auto log = win32ui::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, kRefusedNewsInsertBox);
    EXPECT_EQ(plugin.PendingCount(), 0u);

    code = 161;
    EXPECT_EQ(send(), 0);
    // The log is not cleared between the sends, so a count still at 1 means that code 161 opened
    // no second box.
    EXPECT_EQ(win32ui::MessageBoxLog().size(), 1u);
    EXPECT_EQ(plugin.PendingCount(), 0u);
    ASSERT_EQ(ProgramLog::Instance().reportedErrors.size(), 1u);
    EXPECT_EQ(ProgramLog::Instance().reportedErrors[0].rfind("Error #161 occured while executing request.", 0), 0u);
}
} // namespace
