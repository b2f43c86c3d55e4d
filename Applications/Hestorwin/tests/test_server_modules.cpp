// Module loading and the binding of instances, on real server processes
// with test modules in their program folders.

#include "ServerProcess.h"

#include "ProjectVersion.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace hestor_test;

namespace
{

// Joins the two sections of hestor.ini; callers end each record with its own newline.
// Settings("7001=instance.ini\n") gives [General] with DebugLevel=10, an empty line, then
// [Instances] with that record. Tests that look for the listener's "Initialize server" lines pass
// DebugLevel=250 instead.
std::string Settings(const std::string& instances, const std::string& general = "DebugLevel=10\n")
{
    return "[General]\n" + general + "\n[Instances]\n" + instances;
}

// The extra text follows the keys of [connect] directly, so it has to open with a section header
// of its own or its keys would fall into [connect]. The name Main is what the listener's messages
// show as ServerName=[Main].
std::string Instance(const std::string& extra = "")
{
    return "[connect]\nName=Main\ncheck_tmo=30\n" + extra;
}

// Starts the folder's server in console mode and waits until it bound its
// instances; the caller stops it.
struct ConsoleServer
{
    // Nothing in this type waits for the server: a test goes on once WaitForText has seen the line
    // it needs, and ends the process with StopWithTerm.
    explicit ConsoleServer(const ProgramFolder& folder) : process(folder, Options()) {}
    // Static, because the constructor calls it while the process member is still to be built.
    static ServerProcess::Options Options()
    {
        ServerProcess::Options options;
        options.args = {"-debug"};
        return options;
    }
    ServerProcess process;
};

// Returns the exit code; callers expect 0, which shows that the server handled the signal and
// ended in an orderly way.
int StopWithTerm(ServerProcess& process)
{
    process.Signal(SIGTERM);
    return process.WaitExit();
}

// Tells whether something listens on the port of 127.0.0.1. The system completes the connection by
// itself, so true does not show that the server has accepted or answered anything. Used both ways:
// true while a server runs, false after it has stopped.
bool CanConnect(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

} // namespace

TEST(HestorModules, EmptyModulesFolderEndsWithExitCode1)
{
    // With false the modules folder stays empty. Both settings files are valid, so the missing
    // library is the one reason to fail.
    ProgramFolder folder(false);
    folder.Write("hestor.ini", Settings("7001=instance.ini\n"));
    folder.Write("instance.ini", Instance());
    std::string all;
    EXPECT_EQ(RunToEnd(folder, {"-debug"}, &all), 1);
    EXPECT_NE(all.find("ERROR: can't load library [" + folder.Path() + "/modules/libvanmoor.so] error="),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("ERROR: module libvanmoor.so is missing."), std::string::npos) << all;
    // Exit code 1 also stands for a start without active instances; the absence of that message
    // shows that the run ended earlier, at the missing main module.
    EXPECT_EQ(all.find("No active instances"), std::string::npos) << all;
}

TEST(HestorModules, ModuleWithoutResetIsNoModule)
{
    ProgramFolder folder(false);
    // Unlike in the test above, a library is found and loaded under the expected name; the server
    // turns it down for lacking Reset, yet ends with the same "is missing" error.
    folder.AddModule("noreset/libvanmoor.so");
    folder.Write("hestor.ini", Settings("7001=instance.ini\n"));
    folder.Write("instance.ini", Instance());
    std::string all;
    EXPECT_EQ(RunToEnd(folder, {"-debug"}, &all), 1);
    EXPECT_NE(all.find("ERROR: module libvanmoor.so is missing."), std::string::npos) << all;
    // Skipped without a message of its own, and never initialised.
    EXPECT_EQ(all.find("can't load library [" + folder.Path() + "/modules/libvanmoor.so]"), std::string::npos) << all;
    EXPECT_EQ(all.find("test module MIVO: ModuleInit"), std::string::npos) << all;
}

TEST(HestorModules, MissingInstanceFileLeavesNoInstance)
{
    ProgramFolder folder;
    folder.Write("hestor.ini", Settings("7001=missing.ini\n"));
    std::string all;
    EXPECT_EQ(RunToEnd(folder, {"-debug"}, &all), 1);
    const auto warning = all.find("WARNING: File [missing.ini] for port [7001] not exist. Skip.");
    const auto error = all.find("ERROR: No active instances started. Exiting.");
    // Both positions are asserted before they are compared: npos is the largest value, so a
    // missing error line would otherwise pass as coming after the warning.
    ASSERT_NE(warning, std::string::npos) << all;
    ASSERT_NE(error, std::string::npos) << all;
    EXPECT_LT(warning, error);
    // The stop before the exit uninitialises the modules.
    EXPECT_NE(all.find("test module MIVO: ModuleUnInit"), std::string::npos) << all;
}

TEST(HestorModules, ConsoleModeWithoutInstancesEndsWithExitCode1)
{
    // Console mode does not test [Instances] first.
    ProgramFolder folder;
    // The first settings of DaemonNeedsInstances have no [Instances] either, but there the run
    // ends with 0 and names the section; here the end comes after the attempt to bind, with 1.
    folder.Write("hestor.ini", "[General]\nDebugLevel=1\n");
    std::string all;
    EXPECT_EQ(RunToEnd(folder, {"-d"}, &all), 1);
    EXPECT_NE(all.find("ERROR: No active instances started. Exiting."), std::string::npos) << all;
}

TEST(HestorModules, FailedBindingSkipsTheInstance)
{
    ProgramFolder folder;
    // A free port lets the listener start, so that the refusal of the module's InitDB, asked for
    // by InitDB=0 below, is what fails.
    const int port = FreePort();
    folder.Write("hestor.ini", Settings(std::to_string(port) + "=instance.ini\n"));
    folder.Write("instance.ini", Instance("[TestModule]\nInitDB=0\n"));
    std::string all;
    EXPECT_EQ(RunToEnd(folder, {"-debug"}, &all), 1);
    EXPECT_NE(all.find("ERROR: failed to establish a connection to the database [instance.ini]."), std::string::npos)
        << all;
    EXPECT_NE(all.find("ERROR: No active instances started. Exiting."), std::string::npos) << all;
}

TEST(HestorModules, BadPortRecordsAreSkipped)
{
    ProgramFolder folder;
    // A word, the value just below the range and one above it. 70000 cut to 16 bits would be 4464,
    // a valid port, so the range has to be tested on the whole number.
    folder.Write("hestor.ini", Settings("main=instance.ini\n0=instance.ini\n70000=instance.ini\n"));
    folder.Write("instance.ini", Instance());
    std::string all;
    EXPECT_EQ(RunToEnd(folder, {"-debug"}, &all), 1);
    for (const char* key : {"main", "0", "70000"})
        EXPECT_NE(all.find(std::string("ERROR: [Instances] record [") + key +
                           "] does not name a port from 1 to 65535. Skip."),
                  std::string::npos)
            << all;
    // A skipped record must not reach the module at all.
    EXPECT_EQ(all.find("test module MIVO: InitDB"), std::string::npos) << all;
}

TEST(HestorModules, BusyPortIsLoggedAndSkipped)
{
    // The test holds the port; the listener cannot bind it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof(address);
    // The port in the zeroed address is 0, so the system picks a free one; getsockname below reads
    // back which.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Listening matters, not just binding: on Linux a listening socket keeps the port from others
    // even if they set SO_REUSEADDR.
    ASSERT_EQ(::listen(fd, 1), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string port = std::to_string(ntohs(address.sin_port));

    ProgramFolder folder;
    folder.Write("hestor.ini", Settings(port + "=instance.ini\n", "DebugLevel=250\n"));
    folder.Write("instance.ini", Instance());
    std::string all;
    // RunToEnd returns after the server has ended, so the port is held for the whole run and
    // closed only then.
    EXPECT_EQ(RunToEnd(folder, {"-debug"}, &all), 1);
    ::close(fd);
    EXPECT_NE(all.find("Can't initialize server: ServerName=[Main] port=[" + port + "]"), std::string::npos) << all;
    // The listener is tried before the module is bound, so a busy port must leave no InitDB call
    // behind.
    EXPECT_EQ(all.find("test module MIVO: InitDB"), std::string::npos) << all;
    EXPECT_NE(all.find("ERROR: No active instances started. Exiting."), std::string::npos) << all;
}

TEST(HestorModules, StartsBindsAndStopsOnSigterm)
{
    ProgramFolder folder;
    const int port = FreePort();
    folder.Write("hestor.ini", Settings(std::to_string(port) + "=instance.ini\n", "DebugLevel=250\n"));
    folder.Write("instance.ini", Instance());
    ConsoleServer server(folder);
    ServerProcess& process = server.process;

    const std::string bound =
        "test module MIVO: InitDB [instance.ini] [" + folder.Path() + "/hestor.ini] " + std::to_string(port) + " -> 1";
    // The "-> 1" at the end of the awaited line is the result of InitDB: the wait ends on a
    // successful binding, not on a mere attempt.
    ASSERT_TRUE(process.WaitForText(bound)) << process.AllText();
    const std::string all = process.AllText();
    EXPECT_NE(all.find("Debugging hestor."), std::string::npos) << all;
    EXPECT_NE(all.find(std::string("Service Hestorwin start. Version[") + HESTOR_VERSION_TEXT + "]"), std::string::npos)
        << all;
    EXPECT_NE(all.find(std::string("Module [MIVO] init. Version [") + HESTOR_VERSION_TEXT + "]"), std::string::npos)
        << all;
    EXPECT_NE(all.find("Initialize server: ServerName=[Main] port=[" + std::to_string(port) + "]"), std::string::npos)
        << all;
    // Only the main module: nothing else is bound.
    EXPECT_EQ(all.find("Module [TESSARY]"), std::string::npos) << all;
    EXPECT_EQ(all.find("Module [MIVO_AUDIT]"), std::string::npos) << all;
    EXPECT_TRUE(CanConnect(port));

    EXPECT_EQ(StopWithTerm(process), 0) << process.AllText();
    // Read again, since the earlier copy was taken before the stop and lacks its messages.
    const std::string end = process.AllText();
    const auto got = end.find("Got signal SIGTERM[15]");
    const auto stopping = end.find("Stopping hestor.");
    const auto uninit = end.find("test module MIVO: ModuleUnInit");
    ASSERT_NE(got, std::string::npos) << end;
    ASSERT_NE(stopping, std::string::npos) << end;
    ASSERT_NE(uninit, std::string::npos) << end;
    // The required order of the stop: the signal is reported, the service stops, then the modules
    // are uninitialised.
    EXPECT_LT(got, stopping);
    EXPECT_LT(stopping, uninit);
    // Exactly one: the stop must not uninitialise a module twice. The log files are searched here
    // because the console shows the same lines again.
    EXPECT_EQ(Occurrences(folder.Logs(), "test module MIVO: ModuleUnInit"), 1u) << end;
    EXPECT_FALSE(CanConnect(port));
}

TEST(HestorModules, BindsEveryModuleAsTheInstanceAsks)
{
    ProgramFolder folder;
    folder.AddModule("libtessary.so");
    folder.AddModule("libostrel.so");
    folder.AddModule("libkivrun.so");
    const std::string port = std::to_string(FreePort());
    folder.Write("hestor.ini", Settings(port + "=instance.ini\n"));
    // Gate names are compared in upper case, so "first" and "First" are both GATES\FIRST and the
    // second one is refused as existing. The value "fail" makes the test module's InitDB return 0.
    // The file dl.ini is not written; its name is just handed to the dealer library.
    folder.Write("instance.ini", Instance("[DealerLibraryOptions]\nMivoIni=dl.ini\n"
                                          "[GateOptions]\nfirst=one\nFirst=two\nsecond=fail\n"));
    ConsoleServer server(folder);
    ServerProcess& process = server.process;
    // Written once every module of the port is bound: what a client of the
    // port, and a test that starts the server, waits for.
    const std::string started = "Instance of port [" + port + "] started";
    ASSERT_TRUE(process.WaitForText(started)) << process.AllText();
    const std::string settings = folder.Path() + "/hestor.ini";

    // In binding order: main module, dealer library, audit, then the gates.
    const std::string expected[] = {
        "Module [MIVO] init. Version [",
        "test module MIVO: InitDB [instance.ini] [" + settings + "] " + port + " -> 1",
        "Module [TESSARY] init. Version [",
        "test module TESSARY: InitDB [dl.ini] [" + settings + "] " + port + " -> 1",
        "Module [MIVO_AUDIT] init. Version [",
        "test module MIVO_AUDIT: InitDB [instance.ini] [" + settings + "] " + port + " -> 1",
        "test module GATES: InitDB [one] [GATES\\FIRST] " + port + " -> 1",
        "INFO: Accepted [GATES\\FIRST] module",
        "WARNING: Module [GATES\\FIRST] already exist",
        "test module GATES: InitDB [fail] [GATES\\SECOND] " + port + " -> 0",
        "ERROR: Can't init module [GATES\\SECOND]",
        started,
    };
    const std::string all = process.AllText();
    // Each search starts where the last match ended, so the texts must come in this order, with
    // other lines allowed between them. A text that appears only before that point gives npos and
    // fails.
    std::size_t at = 0;
    for (const auto& text : expected)
    {
        const auto found = all.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << all;
        at = found + text.size();
    }
    // The refused duplicate must not get as far as InitDB with its value "two".
    EXPECT_EQ(all.find("test module GATES: InitDB [two]"), std::string::npos) << all;

    EXPECT_EQ(StopWithTerm(process), 0) << process.AllText();
    // Counted in the events log alone (the console repeats every line).
    const std::string end = folder.Logs();
    // Every table entry with ModuleUnInit is uninitialised: the gate copies
    // share the gates module's.
    EXPECT_EQ(Occurrences(end, "test module MIVO: ModuleUnInit"), 1u) << end;
    EXPECT_EQ(Occurrences(end, "test module TESSARY: ModuleUnInit"), 1u) << end;
    EXPECT_EQ(Occurrences(end, "test module MIVO_AUDIT: ModuleUnInit"), 1u) << end;
    // Three entries: the gates module itself, GATES\FIRST and GATES\SECOND. The one whose InitDB
    // failed is still counted, the refused duplicate is not.
    EXPECT_EQ(Occurrences(end, "test module GATES: ModuleUnInit"), 3u) << end;
}

TEST(HestorModules, GateOptionsNeedRecordsAndTheGatesModule)
{
    const struct
    {
        // The two halves of the condition, one missing at a time: a gate record without the gates
        // module, then the module without a record. Both must end in the same message.
        bool withGates;
        const char* gateOptions;
    } cases[] = {
        {false, "[GateOptions]\nfirst=one\n"},
        {true, "[GateOptions]\n; nothing\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.gateOptions);
        ProgramFolder folder;
        if (c.withGates)
            folder.AddModule("libkivrun.so");
        folder.Write("hestor.ini", Settings(std::to_string(FreePort()) + "=instance.ini\n"));
        folder.Write("instance.ini", Instance(c.gateOptions));
        ConsoleServer server(folder);
        ASSERT_TRUE(server.process.WaitForText("Nothing specified in [GateOptions] section"))
            << server.process.AllText();
        EXPECT_EQ(server.process.AllText().find("test module GATES: InitDB"), std::string::npos);
        // Missing gates do not fail the instance: the server was still running and stops with 0.
        EXPECT_EQ(StopWithTerm(server.process), 0) << server.process.AllText();
    }
}

TEST(HestorModules, TheLaterRecordOfAPortReplacesTheListener)
{
    ProgramFolder folder;
    const std::string port = std::to_string(FreePort());
    // Two records with the same key: both must be processed, in file order, rather than one hiding
    // the other when the file is read.
    folder.Write("hestor.ini", Settings(port + "=first.ini\n" + port + "=second.ini\n", "DebugLevel=250\n"));
    folder.Write("first.ini", Instance());
    folder.Write("second.ini", Instance());
    ConsoleServer server(folder);
    ServerProcess& process = server.process;
    // The main module refuses a second binding of the same port.
    ASSERT_TRUE(process.WaitForText("ERROR: failed to establish a connection to the database [second.ini]."))
        << process.AllText();
    // The refusal of the second binding must leave the port served.
    EXPECT_TRUE(CanConnect(std::stoi(port)));
    EXPECT_EQ(StopWithTerm(process), 0) << process.AllText();
    // Counted in the complete events log once the server has ended.
    EXPECT_EQ(Occurrences(folder.Logs(), "Initialize server: ServerName=[Main] port=[" + port + "]"), 2u)
        << process.AllText();
}
