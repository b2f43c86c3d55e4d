// The command rows through the dispatcher on the real function layer: the
// frame's checks and codes, the golden change-log lines of every family's
// rows, the getters' replies, and a table case for every row.
#include "CommandFirms.h"
#include "ExecDealerAPI.h"
#include "FirmManager.h"
#include "handlers/Converters.h"

#include "ModuleInterface.h"

#include <platform_test/PlatformTest.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

// The commands whose cases test_command_families.cpp and
// test_command_settings_rows.cpp run.
std::set<std::string> FamilyRowCases();
std::set<std::string> SettingsRowCases();
// The commands whose cases test_risk_commands.cpp runs.
std::set<std::string> RiskRowCases();
// The commands whose cases test_list_commands.cpp runs.
std::set<std::string> ListRowCases();
// The commands whose cases test_instrument_restriction_commands.cpp runs.
std::set<std::string> InstrumentRestrictionRowCases();
// The commands whose cases test_template_scoped_commands.cpp runs.
std::set<std::string> TemplateScopedRowCases();
// The commands whose cases test_facade_commands.cpp runs.
std::set<std::string> FacadeRowCases();
// The commands whose cases test_dependent_price_commands.cpp runs.
std::set<std::string> DependentPriceRowCases();
// The commands whose cases test_trading_mode_commands.cpp runs.
std::set<std::string> TradingModeRowCases();

namespace
{
// User ids on the test port. The fixture gives kEditor the rights to read and edit, and kReader
// the right to read alone.
constexpr int kEditor = 41;
constexpr int kReader = 42;
constexpr int kPort = 7263;

// Tests rely on these values: the rate of 0.3 is what a refused change must leave in place, and
// TQBR stands before EQBR so that a list read back as EQBR, TQBR shows the sorted order.
const char kLibrary[] =
    "[General]\nAcceptClosePeriodOrders=0\nInformClientsAboutShortPos=1\nMDPlusMinMarginCalcRate=0.3\n"
    "SecPricePrior=1\n"
    "[NegDealClasses]\nTQBR=\nEQBR=\n";

template <class R>
std::vector<unsigned char> Payload(const R& record)
{
    std::vector<unsigned char> payload;
    DLRecords::WritePayload(record, payload);
    return payload;
}

// A payload that cannot be read fails the test but does not stop it, so the checks after it then
// run on a record that may be partly filled.
template <class R>
R Reply(const std::vector<unsigned char>& payload)
{
    R record;
    EXPECT_TRUE(DLRecords::ReadPayload(record, payload));
    return record;
}

TDL_StringAndBool Flag(const std::string& firm, bool value)
{
    return TDL_StringAndBool{.firmCode = firm, .boolParam1 = value};
}

// Every row's command name.
const std::vector<std::string>& RowNames()
{
    // Each kind of row is defined as the same macro, which turns the first argument into a string
    // and drops the rest, so including the table yields one name per row. A new kind of row in
    // CommandRows.inc needs its define and undef here too.
    static const std::vector<std::string> names = {
#define DL_ROW_NAME(name, ...) #name,
#define DL_ADAPTER DL_ROW_NAME
#define DL_CHANGE DL_ROW_NAME
#define DL_GET DL_ROW_NAME
#define DL_GET_CHECKED DL_ROW_NAME
#include "handlers/CommandRows.inc"
#undef DL_ADAPTER
#undef DL_CHANGE
#undef DL_GET
#undef DL_GET_CHECKED
#undef DL_ROW_NAME
    };
    return names;
}

// The command each row serves, by the row's handler: its own name, but
// for the rows whose handler bears a word other than the command's.
std::string CommandOfRow(const std::string& row)
{
    // The command table is read the other way round, from handler to command. A row Foo is looked
    // up as MA_Foo, and an empty result means that no command names that handler, which
    // EveryRowHasItsCase reports as a failure.
    static const std::map<std::string, std::string> commands = {
#define DL_COMMAND(name, handler) {#handler, #name},
#include "DealerCommands.def"
#undef DL_COMMAND
    };
    const auto found = commands.find("MA_" + row);
    return found == commands.end() ? std::string() : found->second;
}

// Gives each test two firms, F1 and F2, and two users on one port. The work state is found by port
// and not owned by the fixture, so whatever a test opens has to be undone in the destructor or the
// next test would start with it.
class Handlers : public ::testing::Test
{
protected:
    Handlers()
    {
        library = dir.Write("libs/f1.ini", kLibrary);
        dir.Write("libs/f2.ini", "[General]\nSecPricePrior=0\n");
        // The library files have to be written before this call, and the state is looked up after
        // it. The ini names the libraries with the ending .lib, while the values the tests read
        // are those of the .ini texts written above.
        InitDB(dir.Write("dl.ini", "[dealer-library]\nF1=libs/f1.lib\nF2=libs/f2.lib\n"), dir.File("none.ini"), kPort);
        state = FindDLWork(kPort);
        state->mapUserRights[kEditor] = DealLibRight::Read | DealLibRight::Edit;
        state->mapUserRights[kReader] = DealLibRight::Read;
    }
    ~Handlers() override
    {
        // Both users are reset before the firms are forgotten. The directory is a member and is
        // destroyed after this body, so its files still exist while the libraries are let go.
        for (int user : {kEditor, kReader})
            Reset(user, kPort, "h");
        command_tests::ForgetFirms(*state);
    }

    // The payload goes both ways: an accepted getter replaces the request with its reply, and a
    // refused call leaves the bytes alone. Tests that compare the two therefore keep a copy of
    // what they sent.
    int Run(const std::string& name, std::vector<unsigned char>& payload, int user = kEditor)
    {
        return ExecDealerAPI().ExecuteDealerAPI(name, payload, *state, user, 1, "127.0.0.1", kPort);
    }
    // For calls where the code alone matters: the record is written to a local payload, and any
    // reply is lost with it. To read a reply, build the payload first and use the other overload.
    template <class R>
    int Run(const std::string& name, const R& record, int user = kEditor)
    {
        auto payload = Payload(record);
        return Run(name, payload, user);
    }
    // Mode 0 opens the library for changing and mode 1 for reading, as the tests below use them.
    int Open(const std::string& firm, int mode, int user = kEditor)
    {
        TDL_DLOpenFile record;
        record.firmCode = firm;
        record.nMode = mode;
        return Run("DLOpenFile", record, user);
    }
    // The lines logged for F1 since the last call, each followed by CR LF.
    static std::string Lines(const char* firm = "F1")
    {
        return ExecDealerAPI().m_DEALLIB_PACKET_CHANGE_map_To_Str(firm);
    }

    platform_test::TempDir dir{"tessary-handlers"};
    std::string library;
    tagDL_work* state = nullptr;
};
} // namespace

TEST_F(Handlers, TheFrameRefusesBeforeItCalls)
{
    // F1 is held for changing and F2 merely opened for reading, so the 11 below comes from a
    // request that names a firm other than the one held, although that firm is open as well.
    ASSERT_EQ(Open("F1", 0), 0);
    ASSERT_EQ(Open("F2", 1), 0);
    const auto other = Payload(Flag("F2", true));
    auto payload = other;
    EXPECT_EQ(Run("SetCalcNegDealToGlobal", payload), 11) << "another firm";
    EXPECT_EQ(payload, other) << "payload unchanged";

    std::vector<unsigned char> garbage{0xde, 0xad, 0xbe, 0xef, 0x01};
    EXPECT_EQ(Run("SetCalcNegDealToGlobal", garbage), 1003) << "a payload not read whole";
    std::vector<unsigned char> none;
    EXPECT_EQ(Run("SetSecPricePriorityToGlobal", none), 1003);
    // A change-log line ends with CR LF, so a break inside a text would split one line into two. A
    // lone LF is refused as well.
    EXPECT_EQ(Run("SetCalcNegDealToGlobal", Flag("F1\r\n", true)), 1003) << "a line break in a text";
    EXPECT_EQ(Run("SetCalcNegDealToGlobal", Flag("F1\n", true)), 1003);
    EXPECT_EQ(Lines(), "") << "no refusal logs a line";

    // kLibrary has no entry for this flag, and each refused request that could be read carried
    // true. Reading false therefore shows that none of them reached the library.
    TDL_StringAndBool probe;
    probe.firmCode = "F1";
    auto ask = Payload(probe);
    ASSERT_EQ(Run("GetCalcNegDealFromGlobal", ask), 0);
    EXPECT_FALSE(Reply<TDL_StringAndBool>(ask).boolParam1) << "nothing was set";

    // A refused value changes nothing and logs nothing.
    TDL_SetMDPlusMinMarginCalcRateToGlobal rate;
    rate.firmCode = "F1";
    rate.value = 1.5;
    // The value 1.5 is refused with the same 1003 as an unreadable payload. The getter then has to
    // return the 0.3 that was loaded.
    EXPECT_EQ(Run("SetMDPlusMinMarginCalcRateToGlobal", rate), 1003);
    EXPECT_EQ(Lines(), "");
    TDL_GetMDPlusMinMarginCalcRateFromGlobal stored;
    stored.firmCode = "F1";
    auto read = Payload(stored);
    ASSERT_EQ(Run("GetMDPlusMinMarginCalcRateFromGlobal", read), 0);
    EXPECT_DOUBLE_EQ(Reply<TDL_GetMDPlusMinMarginCalcRateFromGlobal>(read).value, 0.3);
}

TEST_F(Handlers, ReadingNeedsTheLibraryOpenedOnThePort)
{
    TDL_StringAndBool probe;
    probe.firmCode = "F1";
    const auto request = Payload(probe);
    // One payload serves all the attempts, which works because a refused getter leaves it as sent;
    // the comparisons after each refusal check just that.
    auto payload = request;
    EXPECT_EQ(Run("GetCalcNegDealFromGlobal", payload, kReader), 1002) << "nothing opened";
    EXPECT_EQ(payload, request);
    ASSERT_EQ(Open("F2", 1, kReader), 0);
    EXPECT_EQ(Run("GetCalcNegDealFromGlobal", payload, kReader), 1002) << "another firm opened";
    EXPECT_EQ(payload, request);
    ASSERT_EQ(Open("F1", 1, kReader), 0);
    EXPECT_EQ(Run("GetCalcNegDealFromGlobal", payload, kReader), 0) << "opened for reading";
    // The flag reads false, which is also what the probe holds, so the reply equals the whole
    // request.
    EXPECT_EQ(Reply<TDL_StringAndBool>(payload), probe);

    // A getter reads any firm the caller opened, also one he does not hold.
    ASSERT_EQ(Open("F1", 0), 0);
    TDL_GetSecPricePriorityFromGlobal priority;
    priority.firmCode = "F2";
    auto other = Payload(priority);
    EXPECT_EQ(Run("GetSecPricePriorityFromGlobal", other, kReader), 0);
    EXPECT_EQ(Reply<TDL_GetSecPricePriorityFromGlobal>(other).secPricePrior, 0);
    // A failing getter leaves the request bytes.
    TDL_GetAdditionalSubClientDelimiterFromGlobal delimiter;
    delimiter.firmCode = "F2";
    const auto asked = Payload(delimiter);
    auto failed = asked;
    // The text of F2 sets no delimiter, and the test accepts either outcome. What it fixes is the
    // rule for a failure: a code other than 0 must come with the request bytes unchanged.
    const int code = Run("GetAdditionalSubClientDelimiterFromGlobal", failed, kReader);
    if (code != 0)
    {
        EXPECT_EQ(failed, asked);
    }
    // Changing needs the library held for writing: the change rule answers
    // first, then the firm check.
    EXPECT_EQ(Run("SetCalcNegDealToGlobal", Flag("F1", true), kReader), 12);
}

// These setters have line forms of their own, so each is written out in full. Unlike the flag
// rows, they put main in quotes; the rate is logged with six decimals, as 0.250000, and the other
// two values as short quoted texts.
TEST_F(Handlers, GoldenLinesOfTheBespokeRows)
{
    ASSERT_EQ(Open("F1", 0), 0);
    TDL_SetSecPricePriorityToGlobal priority;
    priority.firmCode = "F1";
    priority.secPricePrior = 0;
    EXPECT_EQ(Run("SetSecPricePriorityToGlobal", priority), 0);
    TDL_SetMDPlusMinMarginCalcRateToGlobal rate;
    rate.firmCode = "F1";
    rate.value = 0.25;
    EXPECT_EQ(Run("SetMDPlusMinMarginCalcRateToGlobal", rate), 0);
    TDL_SetAdditionalSubClientDelimiterToGlobal delimiter;
    delimiter.firmCode = "F1";
    delimiter.newValue = '/';
    EXPECT_EQ(Run("SetAdditionalSubClientDelimiterToGlobal", delimiter), 0);
    EXPECT_EQ(Lines(), "SetSecPricePriorityToGlobal,\"main\",,1,\"0\",\r\n"
                       "SetMDPlusMinMarginCalcRateToGlobal,\"main\",(\"F1\",\"0.250000\",),,\r\n"
                       "SetAdditionalSubClientDelimiterToGlobal,\"main\",,1,\"/\",\r\n")
        << "in the order of the calls";

    TDL_GetSecPricePriorityFromGlobal readPriority;
    readPriority.firmCode = "F1";
    // The request carries 7 while the library holds 0, so a getter that merely echoed its request
    // would fail here.
    readPriority.secPricePrior = 7;
    auto payload = Payload(readPriority);
    ASSERT_EQ(Run("GetSecPricePriorityFromGlobal", payload), 0);
    EXPECT_EQ(Reply<TDL_GetSecPricePriorityFromGlobal>(payload).secPricePrior, 0);
    TDL_GetMDPlusMinMarginCalcRateFromGlobal readRate;
    readRate.firmCode = "F1";
    payload = Payload(readRate);
    ASSERT_EQ(Run("GetMDPlusMinMarginCalcRateFromGlobal", payload), 0);
    EXPECT_DOUBLE_EQ(Reply<TDL_GetMDPlusMinMarginCalcRateFromGlobal>(payload).value, 0.25);
    TDL_GetAdditionalSubClientDelimiterFromGlobal readDelimiter;
    readDelimiter.firmCode = "F1";
    payload = Payload(readDelimiter);
    ASSERT_EQ(Run("GetAdditionalSubClientDelimiterFromGlobal", payload), 0);
    EXPECT_EQ(Reply<TDL_GetAdditionalSubClientDelimiterFromGlobal>(payload).value, '/');

    TDL_TwoStrings full;
    full.firmCode = "F1";
    payload = Payload(full);
    ASSERT_EQ(Run("GetFullDealerLibrarySettings", payload), 0);
    const auto text = Reply<TDL_TwoStrings>(payload);
    EXPECT_EQ(text.firmCode, "F1");
    // The rendered settings must show the values set above, 0.25 in place of the loaded 0.3, which
    // proves that the setters changed the library itself and not just the log.
    EXPECT_NE(text.strParam.find("AddSubClientDelimiter=/"), std::string::npos) << text.strParam;
    EXPECT_NE(text.strParam.find("MDPlusMinMarginCalcRate=0.25"), std::string::npos) << text.strParam;
}

// Every global flag row: the setter's line with true and false, the getter
// echoing the request with the value; and no row without its case.
TEST_F(Handlers, EveryRowHasItsCase)
{
    ASSERT_EQ(Open("F1", 0), 0);
    // These are the commands that GoldenLinesOfTheBespokeRows runs. The list is kept by hand: a
    // name in it counts as covered whether or not a test calls it, so it has to change together
    // with that test.
    std::set<std::string> covered = {"SetSecPricePriorityToGlobal",
                                     "SetMDPlusMinMarginCalcRateToGlobal",
                                     "SetAdditionalSubClientDelimiterToGlobal",
                                     "GetSecPricePriorityFromGlobal",
                                     "GetMDPlusMinMarginCalcRateFromGlobal",
                                     "GetAdditionalSubClientDelimiterFromGlobal",
                                     "GetFullDealerLibrarySettings"};
    // The functions share one signature, so the braces form a list of function pointers. A new
    // test file with rows needs its function declared above and added here, or its rows are
    // reported as having no case.
    for (const auto cases :
         {FamilyRowCases, SettingsRowCases, RiskRowCases, ListRowCases, InstrumentRestrictionRowCases,
          TemplateScopedRowCases, FacadeRowCases, DependentPriceRowCases, TradingModeRowCases})
    {
        const std::set<std::string> names = cases();
        covered.insert(names.begin(), names.end());
    }
    for (const std::string& name : RowNames())
    {
        // Picks the rows named Set...ToGlobal that no other test has claimed. The length is
        // checked first because size() - 8 is unsigned and would wrap round for a shorter name.
        if (name.compare(0, 3, "Set") != 0 || name.size() < 8 || name.compare(name.size() - 8, 8, "ToGlobal") != 0 ||
            covered.count(name) != 0)
            continue;
        // Takes off three characters in front and eight behind. SetCalcNegDealToGlobal has 22, so
        // 11 remain, CalcNegDeal, and the getter becomes GetCalcNegDealFromGlobal.
        const std::string flag = name.substr(3, name.size() - 11);
        const std::string getter = "Get" + flag + "FromGlobal";
        for (bool value : {true, false})
        {
            ASSERT_EQ(Run(name, Flag("F1", value)), 0) << name;
            EXPECT_EQ(Lines(), name + ",main,,,\"" + (value ? "true" : "false") + "\"\r\n") << name;
            // The request holds the opposite of the value just set, so the expected reply can come
            // only from the library and not from an echo.
            auto payload = Payload(Flag("F1", !value));
            ASSERT_EQ(Run(getter, payload), 0) << getter;
            EXPECT_EQ(Reply<TDL_StringAndBool>(payload), Flag("F1", value)) << getter;
        }
        covered.insert(name);
        covered.insert(getter);
    }
    // Covered names are command names, while a row may be called after its handler, so each row is
    // translated before the lookup. A row that no command serves stops the test, as the checks
    // after it would have no name to work with.
    for (const std::string& row : RowNames())
    {
        const std::string name = CommandOfRow(row);
        ASSERT_FALSE(name.empty()) << row << " serves no command of the table";
        EXPECT_EQ(covered.count(name), 1u) << name << " has no case";
        EXPECT_NE(ExecDealerAPI().FindCommand(name), nullptr) << name << " is no command of the table";
    }
}

TEST_F(Handlers, ListsHandedOutAreAppendedAndHandedBack)
{
    ASSERT_EQ(Open("F1", 1), 0);
    std::vector<std::string> classes{"X"};
    // The function layer is called directly here, on the library that DLOpenFile loaded. The
    // temporary OutList lives until the end of this statement, so the list is checked in a later
    // one. The item X, present before the call, must survive in front of the new ones.
    const int code = MDL_GetNegDealClassesFromGlobal("F1", DLHandlers::OutList(classes, std::string("F1")));
    ASSERT_EQ(code, 0);
    EXPECT_EQ(classes, (std::vector<std::string>{"X", "EQBR", "TQBR"})) << "after the items as loaded";
    std::string text;
    ASSERT_EQ(MDL_SaveSettingsToMemory("F1", DLHandlers::Out(text, std::string("F1"))), 0);
    EXPECT_NE(text.find("[NegDealClasses]"), std::string::npos);
}

TEST_F(Handlers, ConcurrentChangesEachLogTheirLine)
{
    ASSERT_EQ(Open("F1", 0), 0);
    std::vector<std::thread> threads;
    // One counter per thread: each thread writes its own element and the vector is read after the
    // joins, so no lock is needed. The vector must not be resized while the threads run.
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [this, t, &failures]
            {
                // Threads 0 and 2 set one flag, 1 and 3 the other, so calls compete both on the
                // same setting and on the shared log. Values repeat between threads, and a call
                // that sets what is already stored still counts as a change to log.
                for (int i = 0; i < 25; ++i)
                    if (Run(t % 2 == 0 ? "SetCalcNegDealToGlobal" : "SetWriteDebugInfoToGlobal",
                            Flag("F1", i % 2 == 0)) != 0)
                        ++failures[t];
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
    // Four threads with 25 calls each give 100 lines; a lost or doubled line would show in the
    // count. Opening the library adds none.
    EXPECT_EQ(ExecDealerAPI().ChangeLogSize("F1"), 100u);
}
