/*
 * Runs a program as a child process with a time limit and hands back its output and the way it
 * ended. RunChild prepares the arguments and environment, forks, polls until the child ends or the
 * limit passes, then reads back what it wrote. Both output streams go to temporary files, not
 * pipes, so a child that writes a lot cannot block on a full pipe while the parent only polls.
 */
#include "ChildProcess.h"

#include <boost/filesystem.hpp>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace ravek_test
{

namespace
{

std::string TempCapture(const char* what)
{
    // mkstemp replaces the X's in this string, so it ends up holding the real name. The file is
    // left in place, closed, for the child to open by path.
    std::string pattern = (boost::filesystem::temp_directory_path() / "ravek-child-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw std::runtime_error(std::string("mkstemp for ") + what);
    ::close(fd);
    return pattern;
}

} // namespace

std::string ReadWholeFile(const std::string& path)
{
    // A file that cannot be opened yields an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void CopyExecutable(const std::string& from, const std::string& to)
{
    boost::filesystem::copy_file(from, to, boost::filesystem::copy_options::overwrite_existing);
    ::chmod(to.c_str(), 0755);
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& environment, const std::string& workingDir,
                     int limitSeconds)
{
    const std::string outPath = TempCapture("stdout");
    const std::string errPath = TempCapture("stderr");

    // Everything the child needs is built before fork: the child only calls
    // what is safe after fork in a threaded process.
    std::vector<std::string> envText;
    // Inherited entries that the caller overrides are left out, so the child sees one value for
    // each. Comparing with the "=" included keeps an override of PATH from removing PATHEXT=...
    for (char** e = environ; *e; ++e)
    {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& [name, value] : environment)
            if (entry.compare(0, name.size() + 1, name + "=") == 0)
                replaced = true;
        if (!replaced)
            envText.push_back(entry);
    }
    for (const auto& [name, value] : environment)
        envText.push_back(name + "=" + value);
    // These pointers lead into the strings of envText, so they are collected only once that vector
    // is complete: growing it later could move the strings.
    std::vector<char*> envp;
    for (std::string& entry : envText)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText{program};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argText)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    // Exit code 126 means the redirection or the folder change failed, 127 that execve did. The
    // folder changes first, so a relative program path is resolved from workingDir.
    if (pid == 0)
    {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_TRUNC);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_TRUNC);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::chdir(workingDir.c_str()) != 0)
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    ChildResult result;
    int status = 0;
    const long limitMs = static_cast<long>(limitSeconds) * 1000;
    // Time is counted in 20 ms pauses, not read from a clock: a limit of 2 seconds allows 100
    // pauses. The child is polled before the limit is tested, so a limit of 0 still polls once.
    for (long waited = 0;; waited += 20)
    {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid)
        {
            result.finished = true;
            break;
        }
        if (waited >= limitMs)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            // finished stays false here, which tells a timeout apart from a child that ended by
            // itself. The blocking wait after the kill reaps the child and fills status for the
            // checks below.
            break;
        }
        const timespec pause{0, 20 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    if (WIFEXITED(status))
    {
        result.exited = true;
        result.exitCode = WEXITSTATUS(status);
    }
    else if (WIFSIGNALED(status))
    {
        result.signaled = true;
        result.signal = WTERMSIG(status);
    }
    // Read only after the child has been reaped, so its own writes are complete.
    result.out = ReadWholeFile(outPath);
    result.err = ReadWholeFile(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return result;
}

} // namespace ravek_test
