// The settings-update tools of the server program (-u and -p) on real
// processes: which settings files lose which [DB] keys, that every other
// byte stays, and what the operator sees on the console.

#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace hestor_test;

namespace
{

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the folder's hestor with the arguments to its end; the exit code,
// with the console output and everything logged.
int RunTool(const ProgramFolder& folder, const std::vector<std::string>& args, std::string& console, std::string& all)
{
    ServerProcess::Options options;
    options.args = args;
    ServerProcess process(folder, options);
    const int code = process.WaitExit();
    console = process.Console();
    all = process.AllText();
    return code;
}

// An instance file with CR LF and LF lines, odd spacing, a comment, the same
// keys in other sections and a second [DB] section (which readers never
// see and the tool leaves alone).
const std::string kInstanceA = "; the first instance\r\n"
                               "[connect]\r\n"
                               "Name=Main\r\n"
                               "Type=kept\r\n"
                               "\r\n"
                               "[DB]\r\n"
                               "Type = MSSQL\r\n"
                               "Server=dbhost \r\n"
                               "  Provider=SQLOLEDB\n"
                               ";Driver=commented\r\n"
                               "Driver={SQL Server Native Client 11.0}\r\n"
                               "Base=mivo\r\n"
                               "[GateOptions]\r\n"
                               "news=gates/news.ini\r\n"
                               "[DB]\r\n"
                               "Provider=second section\r\n";
const std::string kInstanceACleaned = "; the first instance\r\n"
                                      "[connect]\r\n"
                                      "Name=Main\r\n"
                                      "Type=kept\r\n"
                                      "\r\n"
                                      "[DB]\r\n"
                                      "Server=dbhost \r\n"
                                      ";Driver=commented\r\n"
                                      "Base=mivo\r\n"
                                      "[GateOptions]\r\n"
                                      "news=gates/news.ini\r\n"
                                      "[DB]\r\n"
                                      "Provider=second section\r\n";

// A PostgreSQL driver in any letter case stays; an empty Provider goes
// without a message.
const std::string kInstanceB = "[db]\n"
                               "Driver=postgresql Unicode\n"
                               "Provider=\n"
                               "type=ODBC\n"
                               "Port=5432\n";
const std::string kInstanceBCleaned = "[db]\n"
                                      "Driver=postgresql Unicode\n"
                                      "Port=5432\n";

// Nothing to remove.
const std::string kInstanceC = "[DB]\nDriver=PostgreSQL ANSI\nServer=other\n";

// A gate settings file of a kind, and what the update leaves of it.
std::string Gate(const std::string& moduleType)
{
    return "[General]\r\nModuleType=" + moduleType +
           "\r\n[DB]\r\nType=MSSQL\r\nServer=gatehost\r\nProvider=SQLOLEDB\r\nDriver=SQL Server\r\n";
}
std::string GateCleaned(const std::string& moduleType)
{
    return "[General]\r\nModuleType=" + moduleType + "\r\n[DB]\r\nServer=gatehost\r\n";
}

const char* const kHelpLines[] = {
    "Specify a list of plugins separated by space.",
    "Possible plugins are: accounts backofficegate clearinggate currencygate depositorygate derivativesgate "
    "limits marketdatagate newsgate orderroutergate reportinggate riskcontrolgate settlementgate",
    "Specify 'ALL' - to update settings for all plugins",
};

} // namespace

TEST(HestorSettingsUpdate, CleansTheDbSectionOfEveryInstanceAndNothingElse)
{
    for (const char* option : {"-u", "/UPDATE", "-Update"})
    {
        SCOPED_TRACE(option);
        ProgramFolder folder;
        // The server's own settings file has a [DB] section too: not touched.
        const std::string settings = "[General]\nDebugLevel=1\n[DB]\nType=server-own\n[Instances]\n"
                                     "7001=inst-a.ini\n7002=sub/inst-b.ini\n7003=" +
                                     folder.Path() + "/inst-c.ini\n7004=missing.ini\n";
        folder.Write("hestor.ini", settings);
        folder.Write("inst-a.ini", kInstanceA);
        folder.Write("sub/inst-b.ini", kInstanceB);
        folder.Write("inst-c.ini", kInstanceC);
        // A gate file of an instance is no instance file.
        folder.Write("gates/news.ini", Gate("NewsGate"));

        std::string console, all;
        EXPECT_EQ(RunTool(folder, {option}, console, all), 0) << all;

        EXPECT_EQ(ReadBytes(folder.Path() + "/inst-a.ini"), kInstanceACleaned);
        EXPECT_EQ(ReadBytes(folder.Path() + "/sub/inst-b.ini"), kInstanceBCleaned);
        EXPECT_EQ(ReadBytes(folder.Path() + "/inst-c.ini"), kInstanceC);
        EXPECT_EQ(ReadBytes(folder.Path() + "/hestor.ini"), settings);
        EXPECT_EQ(ReadBytes(folder.Path() + "/gates/news.ini"), Gate("NewsGate"));

        // The operator sees every step on the console.
        for (const std::string& line : {
                 std::string("Update settings mode activated."),
                 "Processing file " + folder.Path() + "/inst-a.ini ...",
                 std::string("Erasing [DB/Type][MSSQL]: SUCCESS."),
                 std::string("Erasing [DB/Provider][SQLOLEDB]: SUCCESS."),
                 std::string("Erasing [DB/Driver][{SQL Server Native Client 11.0}]: SUCCESS."),
                 "Processing file " + folder.Path() + "/sub/inst-b.ini ...",
                 std::string("Erasing [DB/Type][ODBC]: SUCCESS."),
                 "Processing file " + folder.Path() + "/inst-c.ini ...",
                 "Processing file " + folder.Path() + "/missing.ini ...",
             })
            EXPECT_NE(console.find(line), std::string::npos) << line << "\n" << console;
        EXPECT_EQ(all.find("Erasing [DB/Provider][]"), std::string::npos) << all;
        EXPECT_EQ(all.find("Erasing [DB/Driver][postgresql"), std::string::npos) << all;
        // One-shot: no server was started.
        EXPECT_EQ(all.find("Service Hestorwin start"), std::string::npos) << all;
    }
}

TEST(HestorSettingsUpdate, PluginUpdateCleansTheChosenGateKinds)
{
    // Gate file → ModuleType. "odd" differs from a known kind in letter case
    // only: only "all" reaches it.
    const std::map<std::string, std::string> gates = {
        {"news", "NewsGate"}, {"limits", "LimitsLoaderGate"}, {"odd", "newsgate"}, {"accounts", "AccountSyncGate"}};
    const struct
    {
        std::vector<std::string> args;
        std::set<std::string> cleaned;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    } cases[] = {
        {{"-p"}, {}, {kHelpLines[0], kHelpLines[1], kHelpLines[2]}, {"Plugins settings will be updated"}},
        {{"/P", "nosuchgate", "gates"}, {}, {kHelpLines[0], kHelpLines[1], kHelpLines[2]}, {"Processing file"}},
        // Typed names in any case; one given twice is listed once.
        {{"-updateplugins", "NewsGate", "LIMITS", "newsgate", "unknown"},
         {"news", "limits"},
         {"Plugins settings will be updated: limits, newsgate."},
         {kHelpLines[0], "All plugins settings will be updated."}},
        // "all" ends the list; what comes before it does not matter.
        {{"-p", "accounts", "All", "newsgate"},
         {"news", "limits", "odd", "accounts"},
         {"All plugins settings will be updated."},
         {"Plugins settings will be updated:", kHelpLines[0]}},
        {{"-UpdatePlugins", "bogus", "ALL"},
         {"news", "limits", "odd", "accounts"},
         {"All plugins settings will be updated."},
         {kHelpLines[0]}},
    };
    for (const auto& c : cases)
    {
        std::string trace;
        for (const auto& arg : c.args)
            trace += arg + " ";
        SCOPED_TRACE(trace);
        ProgramFolder folder;
        const std::string settings = "[General]\nDebugLevel=1\n[Instances]\n7001=inst-a.ini\n7002=inst-b.ini\n";
        folder.Write("hestor.ini", settings);
        // The instances' own [DB] sections are not the plug-in update's.
        const std::string instanceA = "[DB]\r\nType=MSSQL\r\n[GateOptions]\r\nnews=gates/news.ini\r\n"
                                      "limits=gates/limits.ini\r\nodd=gates/odd.ini\r\n";
        const std::string instanceB = "[GateOptions]\nacc=" + folder.Path() + "/gates/accounts.ini\n[DB]\nProvider=X\n";
        folder.Write("inst-a.ini", instanceA);
        folder.Write("inst-b.ini", instanceB);
        for (const auto& [file, type] : gates)
            folder.Write("gates/" + file + ".ini", Gate(type));

        std::string console, all;
        EXPECT_EQ(RunTool(folder, c.args, console, all), 0) << all;

        EXPECT_NE(console.find("Update plugins settings mode activated."), std::string::npos) << console;
        for (const auto& line : c.lines)
            EXPECT_NE(console.find(line), std::string::npos) << line << "\n" << console;
        for (const auto& line : c.absent)
            EXPECT_EQ(all.find(line), std::string::npos) << line << "\n" << all;
        for (const auto& [file, type] : gates)
        {
            SCOPED_TRACE(file);
            const std::string path = folder.Path() + "/gates/" + file + ".ini";
            const bool cleaned = c.cleaned.count(file) != 0;
            EXPECT_EQ(ReadBytes(path), cleaned ? GateCleaned(type) : Gate(type));
            EXPECT_EQ(all.find("Processing file " + path + " ...") != std::string::npos, cleaned) << all;
        }
        EXPECT_EQ(ReadBytes(folder.Path() + "/inst-a.ini"), instanceA);
        EXPECT_EQ(ReadBytes(folder.Path() + "/inst-b.ini"), instanceB);
        EXPECT_EQ(ReadBytes(folder.Path() + "/hestor.ini"), settings);
        EXPECT_EQ(all.find("Service Hestorwin start"), std::string::npos) << all;
    }
}
