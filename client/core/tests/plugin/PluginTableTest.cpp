// The plug-in's table: its size and words, the null-handle answers of every
// entry, the exported names, and that no exception leaves an entry.
#include "PluginTestSupport.h"

#include "velcore/helpers/TarvelException.h"

#include <afxstr.h>

#include <win32ui/testing/TestKit.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace plugin_test;

namespace
{
class PluginTable : public win32ui::testing::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // ProgramLog is one shared instance, so entries of an earlier test would otherwise be
        // counted in this one.
        ProgramLog::Instance().Reset();
        SetThreadLocale(MAKELCID(1033, SORT_DEFAULT));
    }
};

// These are declared by hand, and C linkage puts no parameter types into the names. A declaration
// that differs from its definition would still link, so a changed signature has to be changed here
// too.
extern "C" long PLUGIN_SetFonts(void*, ZNT_FONT_SETTINGS*, int);
extern "C" long PLUGIN_CheckDataBase(void*);
extern "C" long PLUGIN_AlertRecieved(void*, char*, int);
extern "C" long PLUGIN_CreateMenu(void*, HMENU, char*, int);
extern "C" long PLUGIN_OnCommand(void*, HWND, unsigned, HWND, unsigned);
extern "C" long PLUGIN_GetMivoOptiopnsTitle(void*, char*, unsigned);
extern "C" long PLUGIN_OnKeyPush(void*, HWND, unsigned, long);
extern "C" long PLUGIN_LoadCatalog(void*, _SHOW_CATALOG_PARAMS*);
extern "C" HMENU PLUGIN_GetSettingsMenu(void*);

TEST_F(PluginTable, WordZeroIsTheSizeOf27Words)
{
    TestPlugin plugin;
    // With words of 8 bytes, 27 words make 216 bytes and the program's 23 words make 184. An entry
    // added to or removed from either table changes these sizes, and with them what the two sides
    // copy from each other.
    EXPECT_EQ(plugin.Table().size, 216u);
    EXPECT_EQ(sizeof(_CLIENT2PL_FUNC), 216u);
    EXPECT_EQ(sizeof(_PL2CLIENT_FUNC), 184u);
    // The table is viewed as an array of pointers to find an entry left unset. Word 0 holds the
    // size and is no pointer, so the loop runs from 1 to 26.
    const void* const* words = reinterpret_cast<const void* const*>(&plugin.Table());
    for (int word = 1; word < 27; ++word)
        EXPECT_NE(words[word], nullptr) << "word " << word;
}

// Init copies the whole table out and exactly the program's 23 words in.
TEST_F(PluginTable, InitCopiesTheTablesAndSkipsTheRequest)
{
    TestPlugin plugin;
    // One word longer than the table. The 0xAB pattern in out[27] must survive Init, which shows
    // that the copy stops after 216 bytes.
    void* out[28];
    std::memset(out, 0xAB, sizeof out);
    _PL2CLIENT_FUNC program = RecordingProgram();
    _MODULE module;
    module.programHandle = 77;
    std::snprintf(module.exeName, sizeof module.exeName, "%s", "Tarvel");
    CZntPluginNameInfo names;
    names.SetInternalDBName("GATES\\ONE");

    void* handle = plugin.Init(reinterpret_cast<_CLIENT2PL_FUNC*>(out), &program, &module, &names, true);

    // The handle the program gets is the plug-in's CPluginInterface address, and the same pointer
    // must come back from the global info below. Entries turn it back into the object, so each
    // handle given to them in these tests is cast this way first.
    EXPECT_EQ(handle, static_cast<CPluginInterface*>(&plugin));
    EXPECT_EQ(std::memcmp(out, &plugin.Table(), 216), 0);
    void* guard;
    std::memset(&guard, 0xAB, sizeof guard);
    EXPECT_EQ(out[27], guard) << "nothing written past the table";
    EXPECT_EQ(plugin.GetPlugin2ClientAPI().CLIENT_Notify, program.CLIENT_Notify);
    EXPECT_EQ(plugin.GetPluginModule().programHandle, 77u);
    EXPECT_EQ(plugin.GetDataBaseName(), "GATES\\ONE");
    ASSERT_NE(plugin.GetPluginGlobalInfo(), nullptr);
    EXPECT_EQ(plugin.GetPluginGlobalInfo()->GetPluginHandle(),
              static_cast<void*>(static_cast<CPluginInterface*>(&plugin)));
    EXPECT_EQ(plugin.GetPluginGlobalInfo()->GetPluginInfo(), static_cast<CPluginInterface*>(&plugin));
    EXPECT_FALSE(plugin.GetPluginGlobalInfo()->GetConnectEmulation());
}

// Without a connection the "Init" exchange fails with the start-up text.
TEST_F(PluginTable, InitWithoutAnAnswerThrowsTheStartUpError)
{
    TestPlugin plugin;
    _CLIENT2PL_FUNC out{};
    _PL2CLIENT_FUNC program = RecordingProgram();
    _MODULE module;
    try
    {
        // The last argument is false, so Init really tries the exchange, and the fixture has made
        // no connection for it.
        plugin.Init(&out, &program, &module, nullptr, false);
        FAIL() << "Init returned";
    }
    catch (const Library::Utils::CTarvelException& error)
    {
        // Only the start and the closing full stop are fixed. The reason between them depends on
        // how the exchange failed and is left open.
        EXPECT_EQ(std::string(error.what()).rfind("Plugin initialization error: ", 0), 0u) << error.what();
        EXPECT_EQ(std::string(error.what()).back(), '.');
    }
}

// One table entry called with a null handle: its name for the failure message, the call, and the
// answer expected.
struct NullCase
{
    const char* entry;
    std::function<long(const _CLIENT2PL_FUNC&)> call;
    long answer;
};

TEST_F(PluginTable, EveryEntryAnswersItsValueForANullHandleAndCallsNothing)
{
    TestPlugin plugin;
    const _CLIENT2PL_FUNC& t = plugin.Table();
    _SHOW_CATALOG_PARAMS catalogParams;
    _SHOW_TOOL_PARAMS toolParams;
    MSG message{};
    CString text;
    char buffer[16] = {};
    void* data = nullptr;
    int size = 0;
    // There is no common answer for a null handle: some entries give -1 and others 0, so each one
    // is listed with its own. A new table entry needs a line here to be covered.
    const std::vector<NullCase> cases = {
        {"SetFonts", [&](const _CLIENT2PL_FUNC& t) { return t.SetFonts(nullptr, nullptr, 0); }, -1},
        {"CheckDataBase", [&](const _CLIENT2PL_FUNC& t) { return t.CheckDataBase(nullptr); }, -1},
        {"AlertRecieved", [&](const _CLIENT2PL_FUNC& t) { return t.AlertRecieved(nullptr, buffer, 4); }, -1},
        {"CreateMenu", [&](const _CLIENT2PL_FUNC& t) { return t.CreateMenu(nullptr, nullptr, buffer, 16); }, -1},
        {"OnCommand", [&](const _CLIENT2PL_FUNC& t) { return t.OnCommand(nullptr, nullptr, 1, nullptr, 0); }, 0},
        {"OnMenuCommand", [&](const _CLIENT2PL_FUNC& t) { return t.OnMenuCommand(nullptr, nullptr, 1, false); }, 0},
        {"DlgProcessMessage", [&](const _CLIENT2PL_FUNC& t) { return t.DlgProcessMessage(nullptr, &message); }, -1},
        {"OnChangeLocale", [&](const _CLIENT2PL_FUNC& t) { return t.OnChangeLocale(nullptr); }, -1},
        {"OnDestroy", [&](const _CLIENT2PL_FUNC& t) { return t.OnDestroy(nullptr); }, -1},
        {"OnKeyPush", [&](const _CLIENT2PL_FUNC& t) { return t.OnKeyPush(nullptr, nullptr, 1, 0); }, 0},
        {"EventNotify", [&](const _CLIENT2PL_FUNC& t) { return t.EventNotify(nullptr, EVENT_NOTIFY_CONNECT, 0, 0, 0); },
         0},
        {"LoadCatalog", [&](const _CLIENT2PL_FUNC& t) { return t.LoadCatalog(nullptr, &catalogParams); }, 0},
        {"LoadTool", [&](const _CLIENT2PL_FUNC& t) { return t.LoadTool(nullptr, nullptr, &toolParams); }, 0},
        {"GetCatalogData", [&](const _CLIENT2PL_FUNC& t) { return t.GetCatalogData(nullptr, nullptr, &data, &size); },
         0},
        {"GetDialogData", [&](const _CLIENT2PL_FUNC& t) { return t.GetDialogData(nullptr, nullptr, &data, &size); }, 0},
        {"GetSettingsMenu", [&](const _CLIENT2PL_FUNC& t) { return t.GetSettingsMenu(nullptr) ? 1L : 0L; }, 0},
        {"LoadToolBar", [&](const _CLIENT2PL_FUNC& t) { return t.LoadToolBar(nullptr, nullptr, nullptr); }, 0},
        {"GetTextByID", [&](const _CLIENT2PL_FUNC& t) { return t.GetTextByID(nullptr, 1, text); }, 0},
        {"GetDlgSettingsParams",
         [&](const _CLIENT2PL_FUNC& t) { return t.GetDlgSettingsParams(nullptr, nullptr, nullptr, nullptr); }, 0},
        {"GetInternalData", [&](const _CLIENT2PL_FUNC& t) { return t.GetInternalData(nullptr, 0, &data); }, 0},
        {"GetMivoOptiopnsTitle", [&](const _CLIENT2PL_FUNC& t) { return t.GetMivoOptiopnsTitle(nullptr, buffer, 16); },
         0},
        {"PluginRun", [&](const _CLIENT2PL_FUNC& t) { return t.PluginRun(nullptr); }, -1},
        {"IsToolBarButtonEnable",
         [&](const _CLIENT2PL_FUNC& t) { return t.IsToolBarButtonEnable(nullptr, nullptr, 0); }, -1},
        {"IsCommandEnabled", [&](const _CLIENT2PL_FUNC& t) { return t.IsCommandEnabled(nullptr, 1000); }, -1},
        {"OnCloseApp", [&](const _CLIENT2PL_FUNC& t) { return t.OnCloseApp(nullptr); }, -1},
    };
    for (const NullCase& c : cases)
        EXPECT_EQ(c.call(t), c.answer) << c.entry;
    // No operation of the plug-in was recorded and no error was reported, so the entries turned
    // the null handle away themselves and did not get their answer from a caught exception.
    EXPECT_TRUE(plugin.calls.empty());
    EXPECT_TRUE(ProgramLog::Instance().reportedErrors.empty());

    // The exported names answer the same.
    EXPECT_EQ(PLUGIN_SetFonts(nullptr, nullptr, 0), -1);
    EXPECT_EQ(PLUGIN_CheckDataBase(nullptr), -1);
    EXPECT_EQ(PLUGIN_AlertRecieved(nullptr, buffer, 4), -1);
    EXPECT_EQ(PLUGIN_CreateMenu(nullptr, nullptr, buffer, 16), -1);
    EXPECT_EQ(PLUGIN_OnCommand(nullptr, nullptr, 1, nullptr, 0), 0);
    EXPECT_EQ(PLUGIN_GetMivoOptiopnsTitle(nullptr, buffer, 16), 0);
    EXPECT_EQ(PLUGIN_OnKeyPush(nullptr, nullptr, 1, 0), 0);
    EXPECT_EQ(PLUGIN_GetSettingsMenu(nullptr), nullptr);
}

TEST_F(PluginTable, LoadCatalogWithoutParametersAnswersZero)
{
    TestPlugin plugin;
    // The handle is valid this time and only the parameters are missing. The entry answers 0 by
    // itself, and the plug-in's count for LoadCatalog stays at 0.
    EXPECT_EQ(plugin.Table().LoadCatalog(static_cast<CPluginInterface*>(&plugin), nullptr), 0);
    EXPECT_EQ(plugin.calls["LoadCatalog"], 0);
    _SHOW_CATALOG_PARAMS params;
    // With parameters the call goes through and answers 1, which shows that the 0 above was due to
    // the null pointer alone.
    EXPECT_EQ(PLUGIN_LoadCatalog(static_cast<CPluginInterface*>(&plugin), &params), 1);
}

TEST_F(PluginTable, AnUnmappedProgramIdIsNotAskedAbout)
{
    TestPlugin plugin;
    void* handle = static_cast<CPluginInterface*>(&plugin);
    // The plug-in has no command mapped to 1234. The answer, -1, is the same as for a null handle,
    // so the call count below is what shows that the plug-in was not asked.
    EXPECT_EQ(plugin.Table().IsCommandEnabled(handle, 1234), -1);
    EXPECT_EQ(plugin.calls["IsCommandEnabled"], 0);
}

// An exception inside an entry reaches the program as a report, and the
// entry answers 0.
TEST_F(PluginTable, NoExceptionLeavesAnEntry)
{
    TestPlugin plugin;
    // Gives the plug-in the program's callbacks without running Init. Without them the report
    // expected below would have nowhere to go.
    plugin.SetProgram(RecordingProgram());
    plugin.throwInLoadCatalog = true;
    _SHOW_CATALOG_PARAMS params;
    void* handle = static_cast<CPluginInterface*>(&plugin);
    EXPECT_EQ(plugin.Table().LoadCatalog(handle, &params), 0);
    ASSERT_EQ(ProgramLog::Instance().reportedErrors.size(), 1u);
    // The report carries the exception's own text, and beside it the plug-in that raised it.
    EXPECT_EQ(ProgramLog::Instance().reportedErrors[0], "catalog broke");
    EXPECT_EQ(ProgramLog::Instance().reportedBy[0], static_cast<void*>(&plugin));
}

// An alert whose header cannot be read is reported once, with at most 340
// bytes of it in hexadecimal.
TEST_F(PluginTable, AnUnreadableHeaderIsReportedOnceWithItsDump)
{
    TestPlugin plugin;
    plugin.SetProgram(RecordingProgram());
    CAlert alert;
    alert << std::string("MIVO");
    // The first field is valid, so the report can name the base. Reading then breaks off at the
    // next field, which is why the function's name is empty in the expected text.
    std::string bytes(alert.get_data(), alert.get_size());
    bytes.append(2000, '\x7F'); // no further field reads from this
    EXPECT_EQ(plugin.Table().AlertRecieved(static_cast<CPluginInterface*>(&plugin), bytes.data(),
                                           static_cast<int>(bytes.size())),
              0);
    ASSERT_EQ(ProgramLog::Instance().reportedErrors.size(), 1u);
    const std::string& text = ProgramLog::Instance().reportedErrors[0];
    // The heading is the same whatever the alert's length; the 1024 in it is not the number of
    // bytes dumped.
    const std::string head = "Error parse alert: Base: MIVO;\tFunction: ;\tAlertData[1024]: \r\n ";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    const std::string dump = text.substr(head.size());
    // Each byte takes two digits and a colon, and the last colon is missing: 340 * 3 - 1 = 1019
    // characters. The alert is longer than 2000 bytes, so the limit does apply.
    EXPECT_EQ(dump.size(), 340u * 3 - 1);
    EXPECT_EQ(dump.substr(dump.size() - 3), ":7F");
    char first[3];
    // The first two digits must be those of the alert's first byte, so the dump starts at the
    // beginning and not where reading failed. The cast to unsigned char keeps a byte of 0x80 or
    // more from being widened to a negative number and printed with more than two digits.
    std::snprintf(first, sizeof first, "%02X", static_cast<unsigned char>(bytes[0]));
    EXPECT_EQ(dump.substr(0, 2), first);
}

TEST_F(PluginTable, AShortAlertIsDumpedWhole)
{
    TestPlugin plugin;
    plugin.SetProgram(RecordingProgram());
    // Three bytes are too few for even the first field. They lie far below the dump's limit, so
    // all of them appear, as "01:00:00" with no colon after the last.
    char bytes[] = {1, 0, 0};
    EXPECT_EQ(plugin.Table().AlertRecieved(static_cast<CPluginInterface*>(&plugin), bytes, 3), 0);
    ASSERT_EQ(ProgramLog::Instance().reportedErrors.size(), 1u);
    EXPECT_NE(ProgramLog::Instance().reportedErrors[0].find(" 01:00:00"), std::string::npos)
        << ProgramLog::Instance().reportedErrors[0];
}

TEST_F(PluginTable, OptionsTitleIsCopiedWithinTheBuffer)
{
    TestPlugin plugin;
    void* handle = static_cast<CPluginInterface*>(&plugin);
    // Room for five characters and the terminator. Before a title is set the entry answers 0. The
    // 12 characters of "Options page" are then cut to "Optio", and the answer is still 1, so a
    // caller cannot tell from it that the title was shortened.
    char buffer[6] = "xxxxx";
    EXPECT_EQ(plugin.Table().GetMivoOptiopnsTitle(handle, buffer, sizeof buffer), 0);
    plugin.SetOptionsTitle("Options page");
    EXPECT_EQ(plugin.Table().GetMivoOptiopnsTitle(handle, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "Optio");
}

TEST_F(PluginTable, EventsRunTheirOperations)
{
    TestPlugin plugin;
    void* handle = static_cast<CPluginInterface*>(&plugin);
    const _CLIENT2PL_FUNC& t = plugin.Table();
    EXPECT_EQ(t.EventNotify(handle, EVENT_NOTIFY_CONNECT, 0, 0, 0), 1);
    EXPECT_EQ(plugin.Connected(), 1);
    EXPECT_EQ(t.EventNotify(handle, EVENT_NOTIFY_UPDATE_MENU, 42, 0, 0), 1);
    // The number that follows the event's id is handed on as the menu state.
    EXPECT_EQ(plugin.lastMenuState, 42);
    // Zero stands for a null settings pointer, and the plug-in is not called. The event answers 0
    // with valid settings as well, so only the call count tells the two cases apart.
    EXPECT_EQ(t.EventNotify(handle, EVENT_NOTIFY_SET_FONTS, 0, 0, 0), 0);
    EXPECT_EQ(plugin.calls["SetFonts"], 0);
    ZNT_FONT_SETTINGS fonts;
    // The pointer travels as a long, which works only where a long is as wide as a pointer.
    EXPECT_EQ(t.EventNotify(handle, EVENT_NOTIFY_SET_FONTS, reinterpret_cast<long>(&fonts), 0, 0), 0);
    EXPECT_EQ(plugin.calls["SetFonts"], 1);
    // An id outside the known events is answered with 0 and raises no error.
    EXPECT_EQ(t.EventNotify(handle, static_cast<_EVENT_NOTIFY_ID>(99), 0, 0, 0), 0);
    EXPECT_EQ(t.EventNotify(handle, EVENT_NOTIFY_DISCONNECT, 0, 0, 0), 1);
    EXPECT_EQ(plugin.Connected(), 0);
}

// The request creator is asked with the plug-in's current database name.
TEST_F(PluginTable, RequestsCarryTheCurrentDatabaseName)
{
    class Creator : public IRequestCreator
    {
    public:
        IRequestInfo* CreateRequestInfo(_CATALOG_TYPE type, const std::string& database) override
        {
            // The caller owns the new request; the test below keeps it in a unique_ptr.
            return new CRequestInfo(type, database, "", "", nullptr);
        }
    };
    TestPlugin plugin;
    // Built before Init has given the plug-in its database name. The request made later still
    // carries "GATES\TWO", so the name is looked up when a request is created and not when the
    // global info is.
    CGlobalInfo info(&plugin, new Creator);
    CZntPluginNameInfo names;
    names.SetInternalDBName("GATES\\TWO");
    _CLIENT2PL_FUNC out{};
    _PL2CLIENT_FUNC program = RecordingProgram();
    _MODULE module;
    plugin.Init(&out, &program, &module, &names, true);
    std::unique_ptr<IRequestInfo> request(info.CreateRequest(7));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetCatalogType(), 7);
    EXPECT_EQ(request->GetDatabaseName(), "GATES\\TWO");
    // Without a creator there is nothing to make a request with, and the answer is null.
    CGlobalInfo without(&plugin, nullptr);
    EXPECT_EQ(without.CreateRequest(7), nullptr);
}

TEST(PluginBase, GatesNamesJoinWithABackslash)
{
    EXPECT_EQ(CPluginZNT::BuildGatesDbName("LSE"), "GATES\\LSE");
}
} // namespace

#include "velcore/plugin/CoreConstants.h"

namespace
{
struct PathGroupCase
{
    int group;
    const char* key;
};

TEST(CoreConstants, EveryPathGroupHasItsKey)
{
    // Groups 1 and 6 are the ends of the numbered keys, and 7 has a key of its own. The numbers
    // just outside, 8 and -1, fall back to the key of group 0, so no group number gives a null key
    // here.
    for (const PathGroupCase& c :
         {PathGroupCase{0, "Default"}, PathGroupCase{1, "PathGR1"}, PathGroupCase{6, "PathGR6"},
          PathGroupCase{7, "PATH_FOR_AUDIT_EXPORT"}, PathGroupCase{8, "Default"}, PathGroupCase{-1, "Default"}})
        EXPECT_STREQ(PathGroupKey(c.group), c.key) << c.group;
}
} // namespace

#include "velcore/plugin/RequestCounter.h"

namespace
{
// Factories are only compared and handed back, never called, here.
TEST(DomainFactoryRegistry, FindsTheLowestLiveFactoryOfAName)
{
    // Two elements of one array have different addresses in a known order, factories[0] below
    // factories[1], which is what "lowest" is measured by. Their contents do not matter.
    static char factories[2][8];
    EXPECT_EQ(FindDomainFactory("REGISTRY_TEST_NEVER"), nullptr);
    EXPECT_EQ(FindDomainFactory(nullptr), nullptr);

    // The higher address is registered first, so a search that simply returned the first one
    // registered would give factories[1] and fail.
    RegisterDomainFactory("REGISTRY_TEST", factories[1]);
    RegisterDomainFactory("REGISTRY_TEST", factories[0]);
    EXPECT_EQ(FindDomainFactory("REGISTRY_TEST"), factories[0]);
    EXPECT_EQ(FindDomainFactory("registry_test"), nullptr) << "names are compared exactly";

    // The same factory twice is kept once: one deregistration removes it.
    RegisterDomainFactory("REGISTRY_TEST", factories[0]);
    // Had the repeated registration been stored twice, factories[0] would still be found after
    // this single removal.
    DeRegisterDomainFactory("REGISTRY_TEST", factories[0]);
    EXPECT_EQ(FindDomainFactory("REGISTRY_TEST"), factories[1]);
    // The last factory goes, and the name with it, so the registry keeps nothing that points to
    // this test's array.
    DeRegisterDomainFactory("REGISTRY_TEST", factories[1]);
    EXPECT_EQ(FindDomainFactory("REGISTRY_TEST"), nullptr);
    // Removing a factory under a name that was never registered must be accepted quietly.
    DeRegisterDomainFactory("REGISTRY_TEST_NEVER", factories[1]);
}
} // namespace
