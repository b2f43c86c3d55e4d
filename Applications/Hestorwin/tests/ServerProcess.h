// Test support: throwaway program folders of the server and the server run
// as a real process, with bounded waits.
//
// A ProgramFolder is a fresh temporary folder holding a copy of hestor,
// libravek.so, the security-provider dispatcher libsecprov.so and the
// password store libkevra.so.3 with an empty entries file "kevra.entries"
// (and, when asked, the test main module in modules/); it is
// removed with the object. A ServerProcess starts the folder's hestor with
// its standard output and error captured and KEVRA_ENTRIES_FILE naming the
// folder's entries file unless its options set the variable; every wait
// has a limit, and a process still running when the object goes is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace hestor_test
{

class ProgramFolder
{
public:
    // withMainModule: put the test libvanmoor.so into modules/.
    explicit ProgramFolder(bool withMainModule = true);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Program() const { return m_path + "/hestor"; }
    // Writes a file relative to the folder (folders are created).
    void Write(const std::string& name, const std::string& content) const;
    // Copies a built test module (relative to the test modules folder) into
    // modules/ under its file name.
    void AddModule(const std::string& builtModule) const;
    // The events and errors logs as they stand (empty when missing).
    std::string Logs() const;
    // Removes both logs, so that a repeated run's logs stand alone.
    void ClearLogs() const;
    // The password store's entries file of the folder, and its new content
    // (written with mode 0600, as the store demands).
    std::string StoreEntriesFile() const { return m_path + "/kevra.entries"; }
    void WriteStoreEntries(const std::string& entries) const;

private:
    std::string m_path;
};

class ServerProcess
{
public:
    struct Options
    {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> env;
        // Run as this user and group instead of the test's own (-1: no change).
        uid_t uid = static_cast<uid_t>(-1);
        gid_t gid = static_cast<gid_t>(-1);
    };

    ServerProcess(const ProgramFolder& folder, const Options& options);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Waits until the console output or the logs contain the text; false
    // when the process ended or the limit passed first (it ends by itself or
    // is killed later).
    bool WaitForText(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60));
    // As WaitForText for the first of several texts to appear: its index, or
    // -1.
    int WaitForAny(const std::vector<std::string>& texts, std::chrono::milliseconds limit = std::chrono::seconds(60));
    // Waits for the process to end; kills it when the limit passes. Answers
    // the exit code, or -1 when it was killed or ended by a signal.
    int WaitExit(std::chrono::seconds limit = std::chrono::seconds(60));
    void Signal(int sig) const;

    pid_t Pid() const { return m_pid; }
    // What the process wrote to its standard output and error so far.
    const std::string& Console() const { return m_console; }
    // Console output and both logs, for searches and failure messages.
    std::string AllText() const;

private:
    void Drain(int timeoutMs);

    const ProgramFolder& m_folder;
    pid_t m_pid = -1;
    int m_output = -1;
    bool m_exited = false;
    int m_status = 0;
    std::string m_console;
};

// Runs the folder's hestor to its end; the exit code (-1 when killed).
int RunToEnd(const ProgramFolder& folder, const std::vector<std::string>& args, std::string* all = nullptr);

// A TCP port that nothing listens on at the moment.
int FreePort();

// Whether the server's output tells that a port of its settings was taken
// between the probe (FreePort) and its bind: a test of another process may
// take it. A run that shows it is to be repeated with fresh ports.
bool PortWasTaken(const std::string& output);

// Number of occurrences of text in all.
std::size_t Occurrences(const std::string& all, const std::string& text);

} // namespace hestor_test
