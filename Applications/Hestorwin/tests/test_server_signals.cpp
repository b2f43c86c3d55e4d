// Signals of the running server: the stop signals of both modes and the
// dump request, on real server processes.

#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>

using namespace hestor_test;

namespace
{

void WriteServerFiles(const ProgramFolder& folder, const std::string& general = "")
{
    folder.Write("hestor.ini", "[General]\nDebugLevel=10\n" + general + "[Instances]\n" + std::to_string(FreePort()) +
                                   "=instance.ini\n");
    folder.Write("instance.ini", "[connect]\nName=Main\n");
}

} // namespace

TEST(HestorSignals, StopSignalsOfConsoleMode)
{
    const struct
    {
        int sig;
        const char* logged;
    } cases[] = {
        {SIGTERM, "Got signal SIGTERM[15]"},
        {SIGINT, "Got signal SIGINT[2]"},
        {SIGTSTP, "Got signal SIGTSTP[20]"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.logged);
        ProgramFolder folder;
        WriteServerFiles(folder);
        ServerProcess::Options options;
        options.args = {"-debug"};
        ServerProcess process(folder, options);
        ASSERT_TRUE(process.WaitForText("test module MIVO: InitDB")) << process.AllText();
        process.Signal(c.sig);
        EXPECT_EQ(process.WaitExit(), 0) << process.AllText();
        const std::string all = process.AllText();
        EXPECT_NE(all.find(c.logged), std::string::npos) << all;
        EXPECT_NE(all.find("Stopping hestor."), std::string::npos) << all;
        EXPECT_NE(all.find("test module MIVO: ModuleUnInit"), std::string::npos) << all;
    }
}

TEST(HestorSignals, DaemonModeStopsOnSigterm)
{
    ProgramFolder folder;
    WriteServerFiles(folder);
    ServerProcess::Options options;
    ServerProcess process(folder, options);
    ASSERT_TRUE(process.WaitForText("test module MIVO: InitDB")) << process.AllText();
    process.Signal(SIGTERM);
    EXPECT_EQ(process.WaitExit(), 0) << process.AllText();
    const std::string logs = folder.Logs();
    EXPECT_NE(logs.find("Started as: " + std::to_string(::getpid())), std::string::npos) << logs;
    EXPECT_NE(logs.find("Stopping hestor."), std::string::npos) << logs;
    EXPECT_NE(logs.find("test module MIVO: ModuleUnInit"), std::string::npos) << logs;
    // A daemon writes only to its log files.
    EXPECT_EQ(process.Console().find("Stopping hestor."), std::string::npos) << process.Console();
}

TEST(HestorSignals, DumpRequestKeepsTheServerRunning)
{
    ProgramFolder folder;
    WriteServerFiles(folder, "MiniDump=1\nCompressDump=0\n");
    ServerProcess::Options options;
    options.args = {"-debug"};
    ServerProcess process(folder, options);
    ASSERT_TRUE(process.WaitForText("test module MIVO: InitDB")) << process.AllText();
    // The dump request is subscribed a second after the stop signals.
    ASSERT_TRUE(process.WaitForText("Service Hestorwin start.")) << process.AllText();

    process.Signal(SIGUSR1);
    ASSERT_TRUE(process.WaitForText("Ready to create dump.")) << process.AllText();
    // Whether the dump could be written depends on the machine (the writer
    // traces the process); either way it is reported and the server goes on.
    const int outcome =
        process.WaitForAny({"Dump has been created: " + folder.Path() + "/dmp/hestor_", "Couldn't create dump."},
                           std::chrono::seconds(300));
    EXPECT_GE(outcome, 0) << process.AllText();
    if (outcome == 0)
    {
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() + "/dmp"))
            found = found || (entry.path().filename().string().rfind("hestor_", 0) == 0 &&
                              entry.path().filename().string().find(".core") != std::string::npos);
        EXPECT_TRUE(found);
    }
    EXPECT_NE(process.AllText().find("Got signal Unknown signal: 10[10]"), std::string::npos) << process.AllText();

    // Still serving: the stop works as ever.
    process.Signal(SIGTERM);
    EXPECT_EQ(process.WaitExit(), 0) << process.AllText();
    EXPECT_NE(process.AllText().find("Stopping hestor."), std::string::npos) << process.AllText();
}

TEST(HestorSignals, DumpFolderThatIsAFileIsReported)
{
    ProgramFolder folder;
    WriteServerFiles(folder);
    folder.Write("dmp", "not a folder");
    ServerProcess::Options options;
    options.args = {"-debug"};
    ServerProcess process(folder, options);
    ASSERT_TRUE(process.WaitForText("test module MIVO: InitDB")) << process.AllText();
    ASSERT_TRUE(process.WaitForText("Service Hestorwin start.")) << process.AllText();
    process.Signal(SIGUSR1);
    ASSERT_TRUE(process.WaitForText("Couldn't create dump dir.")) << process.AllText();
    const std::string all = process.AllText();
    EXPECT_LT(all.find("Creating dump dir."), all.find("Couldn't create dump dir."));
    EXPECT_EQ(all.find("Ready to create dump."), std::string::npos) << all;
    process.Signal(SIGTERM);
    EXPECT_EQ(process.WaitExit(), 0) << process.AllText();
}

TEST(HestorSignals, CrashSignalWritesADumpAndHandsOn)
{
    ProgramFolder folder;
    WriteServerFiles(folder, "MiniDump=1\nCompressDump=0\n");
    ServerProcess::Options options;
    options.args = {"-debug"};
    ServerProcess process(folder, options);
    ASSERT_TRUE(process.WaitForText("test module MIVO: InitDB")) << process.AllText();

    // Sent, not a fault: after the dump the handler hands the signal on to
    // the previous action and returns, so the process is still there.
    process.Signal(SIGSEGV);
    ASSERT_TRUE(process.WaitForText("Got signal SIGSEGV[11]")) << process.AllText();
    EXPECT_GE(process.WaitForAny({"Dump has been created: ", "Couldn't create dump."}, std::chrono::seconds(300)), 0)
        << process.AllText();

    // The repeated signal meets the previous action and ends the process
    // without the stop sequence.
    process.Signal(SIGSEGV);
    EXPECT_NE(process.WaitExit(), 0) << process.AllText();
    EXPECT_EQ(process.AllText().find("Stopping hestor."), std::string::npos) << process.AllText();
    EXPECT_EQ(process.AllText().find("test module MIVO: ModuleUnInit"), std::string::npos) << process.AllText();
}
