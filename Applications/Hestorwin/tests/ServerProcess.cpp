#include "ServerProcess.h"

#include "TestPorts.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace hestor_test
{

namespace
{

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Copy(const std::string& from, const std::string& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::status(from).permissions());
}

} // namespace

ProgramFolder::ProgramFolder(bool withMainModule)
{
    char pattern[] = "/tmp/hestor-test-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    fs::permissions(m_path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const std::string prog = HESTOR_TEST_PROG_DIR;
    Copy(prog + "/hestor", m_path + "/hestor");
    Copy(prog + "/libravek.so", m_path + "/libravek.so");
    Copy(prog + "/libsecprov.so", m_path + "/libsecprov.so");
    // The server asks the password store at start-up and stops when it
    // cannot: a program folder has one, without entries.
    if (fs::exists(prog + "/libkevra.so.3"))
        Copy(prog + "/libkevra.so.3", m_path + "/libkevra.so.3");
    WriteStoreEntries(std::string());
    fs::create_directory(m_path + "/modules");
    if (withMainModule)
        Copy(prog + "/modules/libvanmoor.so", m_path + "/modules/libvanmoor.so");
}

ProgramFolder::~ProgramFolder()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

void ProgramFolder::Write(const std::string& name, const std::string& content) const
{
    const fs::path path = fs::path(m_path) / name;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

void ProgramFolder::AddModule(const std::string& builtModule) const
{
    const fs::path from = fs::path(HESTOR_TEST_MODULES_DIR) / builtModule;
    Copy(from.string(), m_path + "/modules/" + from.filename().string());
}

void ProgramFolder::WriteStoreEntries(const std::string& entries) const
{
    Write("kevra.entries", entries);
    fs::permissions(StoreEntriesFile(), fs::perms::owner_read | fs::perms::owner_write);
}

std::string ProgramFolder::Logs() const
{
    return ReadFile(m_path + "/hestor.log") + ReadFile(m_path + "/hestor.err");
}

void ProgramFolder::ClearLogs() const
{
    std::error_code ignored;
    fs::remove(m_path + "/hestor.log", ignored);
    fs::remove(m_path + "/hestor.err", ignored);
}

ServerProcess::ServerProcess(const ProgramFolder& folder, const Options& options) : m_folder(folder)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    std::vector<std::string> args{folder.Program()};
    args.insert(args.end(), options.args.begin(), options.args.end());
    // The folder's password store unless the options name another.
    const std::string storeEntries = folder.StoreEntriesFile();

    m_pid = ::fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0)
    {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::setpgid(0, 0);
        // Start outside the program folder: the program must find it itself.
        if (::chdir("/") != 0)
            ::_exit(126);
        ::setenv("KEVRA_ENTRIES_FILE", storeEntries.c_str(), 1);
        for (const auto& [name, value] : options.env)
            ::setenv(name.c_str(), value.c_str(), 1);
        if (options.gid != static_cast<gid_t>(-1) && ::setgid(options.gid) != 0)
            ::_exit(126);
        if (options.uid != static_cast<uid_t>(-1) && ::setuid(options.uid) != 0)
            ::_exit(126);
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    m_output = fds[0];
    ::fcntl(m_output, F_SETFL, ::fcntl(m_output, F_GETFL) | O_NONBLOCK);
}

ServerProcess::~ServerProcess()
{
    if (!m_exited && m_pid > 0)
    {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &m_status, 0);
    }
    if (m_output >= 0)
        ::close(m_output);
}

void ServerProcess::Drain(int timeoutMs)
{
    pollfd entry{m_output, POLLIN, 0};
    if (m_output < 0)
    {
        ::poll(nullptr, 0, timeoutMs);
        return;
    }
    if (::poll(&entry, 1, timeoutMs) <= 0)
        return;
    char buffer[4096];
    for (;;)
    {
        const ssize_t got = ::read(m_output, buffer, sizeof(buffer));
        if (got > 0)
        {
            m_console.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        if (got == 0)
        {
            ::close(m_output);
            m_output = -1;
        }
        return;
    }
}

std::string ServerProcess::AllText() const
{
    return m_console + m_folder.Logs();
}

bool ServerProcess::WaitForText(const std::string& text, std::chrono::seconds limit)
{
    return WaitForAny({text}, limit) == 0;
}

int ServerProcess::WaitForAny(const std::vector<std::string>& texts, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const auto found = [&]
    {
        const std::string all = AllText();
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (all.find(texts[i]) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    };
    for (;;)
    {
        if (const int index = found(); index >= 0)
            return index;
        if (m_exited || std::chrono::steady_clock::now() >= deadline)
            return -1;
        Drain(50);
        if (!m_exited && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
        {
            m_exited = true;
            // Whatever it wrote last.
            while (m_output >= 0)
                Drain(0);
            return found();
        }
    }
}

int ServerProcess::WaitExit(std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!m_exited)
    {
        Drain(50);
        if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid)
        {
            m_exited = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &m_status, 0);
            m_exited = true;
            return -1;
        }
    }
    for (int i = 0; m_output >= 0 && i < 100; ++i)
        Drain(10);
    return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

void ServerProcess::Signal(int sig) const
{
    if (!m_exited)
        ::kill(m_pid, sig);
}

int RunToEnd(const ProgramFolder& folder, const std::vector<std::string>& args, std::string* all)
{
    ServerProcess::Options options;
    options.args = args;
    ServerProcess process(folder, options);
    const int code = process.WaitExit();
    if (all != nullptr)
        *all = process.AllText();
    return code;
}

int FreePort()
{
    return hestor_testing::ClaimFreePort();
}

bool PortWasTaken(const std::string& output)
{
    return output.find("bind() failed with error " + std::to_string(EADDRINUSE)) != std::string::npos;
}

std::size_t Occurrences(const std::string& all, const std::string& text)
{
    std::size_t count = 0;
    for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size()))
        ++count;
    return count;
}

} // namespace hestor_test
