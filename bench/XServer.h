// An X server of a benchmark's own for the client program's runs: Xvfb on
// the first display without a lock file, 1600x1000 in 24 bits, started at
// the first ask and stopped by its process id when the benchmark ends.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace benchx
{

class XServer
{
public:
    ~XServer()
    {
        if (pid_ > 0)
        {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // ":N", or empty when no X server could be started.
    const std::string& Display()
    {
        if (!tried_)
            Start();
        return display_;
    }

private:
    void Start()
    {
        tried_ = true;
        // The first display with no lock file; another may take it between
        // the look and the start (the machine is shared), then the next.
        for (int display = kFirstDisplay; display < kFirstDisplay + kDisplaysTried; ++display)
        {
            if (access(("/tmp/.X" + std::to_string(display) + "-lock").c_str(), F_OK) == 0)
                continue;
            if (StartOn(display))
            {
                display_ = ":" + std::to_string(display);
                return;
            }
        }
    }

    // Xvfb on :display; true once it takes connections.
    bool StartOn(int display)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        std::string program = "Xvfb";
        std::string name = ":" + std::to_string(display);
        std::string screen = "-screen";
        std::string zero = "0";
        std::string size = "1600x1000x24";
        std::string nolisten = "-nolisten";
        std::string tcp = "tcp";
        std::string displayfd = "-displayfd";
        std::string fd = std::to_string(fds[1]);
        char* argv[] = {program.data(),  name.data(), screen.data(),    zero.data(), size.data(),
                        nolisten.data(), tcp.data(),  displayfd.data(), fd.data(),   nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0)
        {
            close(fds[0]);
            return false;
        }
        // Xvfb writes the display's number once it takes connections; the
        // pipe ends without it when it gave up (the display was taken).
        char number[16] = {};
        std::size_t got = 0;
        while (got + 1 < sizeof number)
        {
            const ssize_t n = read(fds[0], number + got, sizeof number - 1 - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
            if (number[got - 1] == '\n')
                break;
        }
        close(fds[0]);
        if (got == 0 || std::atoi(number) != display)
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            return false;
        }
        pid_ = pid;
        return true;
    }

    static constexpr int kFirstDisplay = 100;
    static constexpr int kDisplaysTried = 100;
    pid_t pid_ = 0;
    bool tried_ = false;
    std::string display_;
};

inline XServer& Xvfb()
{
    static XServer server;
    return server;
}

} // namespace benchx
